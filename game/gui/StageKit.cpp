/*
 * Gives the screens calls on windows by name, readers for handler events, a few program-wide
 * values and the way out of the program. A call by name looks the window up anew through one
 * helper, and a missing window makes it do nothing or return an empty answer. What is kept here
 * between calls is the quit handler, which QuitGame runs after silencing the sound and stopping
 * the frame sync.
 */
#include "gui/StageKit.h"

#include <cstdio>

#include "api/ZuriRURICommon.h"
#include "api/ZuriRURIWidgets.h"
#include "data/GameSettings.h"
#include "data/GameShellServices.h"
#include "gui/GuiText.h"
#include "kernel/event.h"
#include "kernel/window.h"
#include "lockstep/FrameSync.h"
#include "platform/MessagePump.h"
#include "platform/TextCodec.h"
#include "platform/Window.h"
#include "sound/OrvoSound.h"
#include "system/GameApp.h"

namespace stagekit {

namespace {

constexpr int kMessageFontPosition = 6;  // the size-16 font
constexpr uint32_t kWindowClose = 0x10;

// The window's close, posted: the window must outlive the rest of this frame, and the game
// then shuts down in its order.
void CloseGameWindow() {
    if (platform::Window* window = KernelGamePlatformWindow())
        platform::MessagePump::Instance().Post(platform::WindowMessage{window->GetId(), kWindowClose, 0, 0});
}

// Being local to the function, the handler is set up on first use, whatever the order in which
// other globals are initialized. The reference lets SetQuitHandler replace it in place.
std::function<void()>& QuitHandler() {
    static std::function<void()> handler = CloseGameWindow;
    return handler;
}

// Existence is asked first, so an unknown name gives a default handle, which the callers test with
// IsValid before using it.
ZURIRURI::CWidget Window(const std::string& name) {
    return ZURIRURI::IsExistentWidget(name.c_str()) ? ZURIRURI::GetWidget(name.c_str()) : ZURIRURI::CWidget();
}

}  // namespace

uint32_t MouseButton(const ORVOGUI::CEventArgs& args) {
    return ZURIRURI::CWidgetEventArgs(&args).GetMouseButton();
}

ZURIRURI::CWidget EventWindow(const ORVOGUI::CEventArgs& args) {
    return ZURIRURI::GetWidget(args);
}

// The pointer slot carries a plain number, not an address to follow. A result of 0 can mean an
// invalid window or a stored 0.
uintptr_t UserData(ZURIRURI::CWidget window) {
    return window.IsValid() ? reinterpret_cast<uintptr_t>(window.GetUserData()) : 0;
}

void SetUserData(const std::string& name, uintptr_t value) {
    ZURIRURI::CWidget window = Window(name);
    if (window.IsValid()) window.SetUserData(reinterpret_cast<void*>(value));
}

int KeyCode(const ORVO_UEvent* event) {
    return event != nullptr ? int(event->key.scan_code) : 0;
}

bool IsEnterKey(int code) {
    return code == kKeyEnter || code == kKeyPadEnter;
}

bool Exists(const std::string& name) {
    return ZURIRURI::IsExistentWidget(name.c_str());
}

bool IsShown(const std::string& name) {
    ZURIRURI::CWidget window = Window(name);
    return window.IsValid() && window.IsVisible(true);
}

void Show(const std::string& name, bool visible) {
    ZURIRURI::CWidget window = Window(name);
    if (window.IsValid()) window.SetVisible(visible);
}

void Enable(const std::string& name, bool enabled) {
    ZURIRURI::CWidget window = Window(name);
    if (window.IsValid()) window.SetEnabled(enabled);
}

bool IsEnabled(const std::string& name) {
    ZURIRURI::CWidget window = Window(name);
    return window.IsValid() && !window.IsDisabled(true);
}

void SetText(const std::string& name, const std::u16string& text) {
    ZURIRURI::CWidget window = Window(name);
    // The cast only changes the pointer type, as both are 16-bit units. The text ends at its first
    // zero unit, since no length is passed.
    if (window.IsValid()) window.SetTextW(reinterpret_cast<const unsigned short*>(text.c_str()), false);
}

void SetTextA(const std::string& name, const std::string& text) {
    SetText(name, platform::Utf8ToUtf16(text));
}

std::u16string Text(const std::string& name) {
    ZURIRURI::CWidget window = Window(name);
    // The text may be null even for a valid window. It is copied into the result, so callers don't
    // depend on the window's buffer.
    const unsigned short* text = window.IsValid() ? window.GetTextW() : nullptr;
    return text != nullptr ? std::u16string(reinterpret_cast<const char16_t*>(text)) : std::u16string();
}

void SetImage(const std::string& name, const std::string& image) {
    ZURIRURI::CWidget window = Window(name);
    if (window.IsValid()) window.SetProperty("Image", image.c_str());
}

void Rise(const std::string& name) {
    ZURIRURI::CWidget window = Window(name);
    if (window.IsValid()) window.Rise();
}

// The format must take exactly one int: "%02d" with 7 gives "07". A result longer than 95
// characters is cut to fit the buffer.
std::string Named(const char* format, int n) {
    char text[96];
    std::snprintf(text, sizeof text, format, n);
    return text;
}

std::string Named(const char* format, int a, int b) {
    char text[96];
    std::snprintf(text, sizeof text, format, a, b);
    return text;
}

const char* MessageFont() {
    return SETTINGS != nullptr ? SETTINGS->GetFontName(kMessageFontPosition) : "";
}

std::u16string Text(int32_t id) {
    return GuiText(id);
}

int32_t Edition() {
    // The shell's value answers as long as there is no application object.
    return GameApp() != nullptr ? GameApp()->m_Edition : GameShell().GetEdition();
}

int32_t FrameRate() {
    // Missing settings or a rate of zero or less give 60, so callers need no check of their own
    // for an unset rate.
    return SETTINGS != nullptr && SETTINGS->GetFps() > 0 ? int32_t(SETTINGS->GetFps()) : 60;
}

float LobbyStarRate() {
    return 1.0f;
}

void QuitGame() {
    // The sound goes first because the default handler merely posts a close, and the program runs
    // on until that message is handled.
    ORVO_SetSeVolAllEx(0);
    ORVO_SetBgmVolAllEx(0);
    if (FRAMESYNC != nullptr) FRAMESYNC->Stop();
    if (QuitHandler()) QuitHandler()();
}

void SetQuitHandler(std::function<void()> handler) {
    // An empty function brings back the default, so passing nullptr undoes an earlier handler and
    // QuitGame keeps something to call.
    QuitHandler() = handler ? std::move(handler) : std::function<void()>(CloseGameWindow);
}

}  // namespace stagekit
