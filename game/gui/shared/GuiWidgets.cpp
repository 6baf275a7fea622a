/*
 * Gives screens one set of calls for reading and changing GUI windows, by name or by a handle they
 * already hold. A call by name looks the window up again at every use and keeps no handle; many
 * then pass on to the overload for handles. Writes go to the handle untested, since an empty one
 * ignores them, while queries often test it first to answer false, zero or an empty text. The
 * event helpers start from the event's own window or mouse data.
 */
#include "gui/shared/GuiWidgets.h"

#include <cstdarg>
#include <cstdio>

#include "api/ZuriRURICommon.h"
#include "data/GameSettings.h"
#include "platform/TextCodec.h"
#include "widget/WidgetLookup.h"

namespace gui {

namespace {

constexpr int kMessageFontPosition = 6;  // the size-16 font of the settings' font list
constexpr char kBlankImage[] = "set:Default image:image";

// A scrollbar's stick ("_stick", or "x_stick" for the small horizontal one) and blue ball of one
// size ("small" or "big").
void ScrollbarLook(ZURIRURI::CWidget bar, const std::string& size, const char* stick) {
    // The parts are joined without a separator: "small" with "x_stick" gives "set:Default
    // image:smallx_stick". Hover and pushed share the "_on" image.
    const std::string images = "set:Default image:" + size;
    bar.SetProperty("ThumbTrackAreaImage", (images + stick).c_str());
    bar.SetProperty("NormalThumbImage", (images + "_blue_ball_normal").c_str());
    bar.SetProperty("HoverThumbImage", (images + "_blue_ball_on").c_str());
    bar.SetProperty("PushedThumbImage", (images + "_blue_ball_on").c_str());
}

}  // namespace

ZURIRURI::CWidget Widget(const std::string& name) {
    return widget::Find(name);
}

bool Exists(const std::string& name) {
    return widget::Exists(name);
}

// Climbs the parent chain from the window itself, so a window counts as within itself. Handles are
// compared because the wrapper objects are mere copies.
bool IsWithin(ZURIRURI::CWidget window, ZURIRURI::CWidget ancestor) {
    if (!window.IsValid() || !ancestor.IsValid()) return false;
    for (ZURIRURI::CWidget at = window; at.IsValid(); at = at.GetParent())
        if (at.GetHandle() == ancestor.GetHandle()) return true;
    return false;
}

void Show(const std::string& name, bool visible) {
    Show(Widget(name), visible);
}

bool IsShown(const std::string& name) {
    return IsShown(Widget(name));
}

void Enable(const std::string& name, bool enabled) {
    Enable(Widget(name), enabled);
}

bool IsEnabled(const std::string& name) {
    return IsEnabled(Widget(name));
}

void Raise(const std::string& name) {
    Widget(name).Rise();
}

// Replaces the whole text, since SetTextW appends only when asked to.
void SetText(const std::string& name, const std::u16string& text) {
    SetTextW(Widget(name), text);
}

void SetTextA(const std::string& name, const std::string& text) {
    SetText(name, platform::Utf8ToUtf16(text));
}

std::u16string Text(const std::string& name) {
    ZURIRURI::CWidget window = Widget(name);
    return window.IsValid() ? TextW(window) : std::u16string();
}

void SetImage(const std::string& name, const std::string& image) {
    SetImage(Widget(name), image);
}

// A property may come back null, and building a std::string from null is undefined, so null
// becomes an empty string.
std::string ImageOf(const std::string& name) {
    ZURIRURI::CWidget window = Widget(name);
    const char* image = window.IsValid() ? window.GetProperty("Image") : nullptr;
    return image != nullptr ? image : "";
}

// The order matters: with the blank image written first, the second write is a real change even if
// the window already showed this image. One lookup serves both writes.
void SetImageAnew(const std::string& name, const std::string& image) {
    ZURIRURI::CWidget window = Widget(name);
    window.SetProperty("Image", kBlankImage);
    window.SetProperty("Image", image.c_str());
}

void SetProperty(const std::string& name, const char* property, const std::string& value) {
    SetProperty(Widget(name), property, value);
}

void SetChecked(const std::string& name, bool checked) {
    ZURIRURI::CCheckboxWidget(Widget(name)).SetSelected(checked);
}

bool IsChecked(const std::string& name) {
    return ZURIRURI::CCheckboxWidget(Widget(name)).IsSelected();
}

void SetScrollPosition(const std::string& name, float position) {
    ZURIRURI::CScrollbarWidget(Widget(name)).SetScrollPosition(position);
}

// The two kinds of edit box need different wrappers, so the window's type name decides: one
// containing "MultiLine" takes the multi-line call. A missing window or a null type falls through
// to the single-line call.
void SetMaxLength(const std::string& name, unsigned characters) {
    ZURIRURI::CWidget window = Widget(name);
    const char* type = window.IsValid() ? window.GetTargetType() : nullptr;
    if (type != nullptr && std::string(type).find("MultiLine") != std::string::npos)
        ZURIRURI::CMultiLineEditboxWidget(window).SetMaxTextLen(characters);
    else
        ZURIRURI::CEditboxWidget(window).SetMaxTextLen(characters);
}

void SmallScrollbarLook(const std::string& name) {
    SmallScrollbarLook(Widget(name), false);
}

void BigScrollbarLook(const std::string& name) {
    ScrollbarLook(Widget(name), "big", "_stick");
}

void SetUserData(const std::string& name, uintptr_t value) {
    SetUserData(Widget(name), value);
}

uintptr_t UserData(const std::string& name) {
    return UserData(Widget(name));
}

// Undoes the cast of SetUserData. A result of 0 can mean an empty handle or a stored 0, so callers
// that must tell them apart should not store 0.
uintptr_t UserData(ZURIRURI::CWidget window) {
    return window.IsValid() ? reinterpret_cast<uintptr_t>(window.GetUserData()) : 0;
}

// vsnprintf returns the length the full name would have had, so a name that is too long still
// counts as success and comes back cut to 159 characters. Only a negative result, a formatting
// error, gives an empty name. For example, "gui_club_club_list_%02d_lv" with 3 gives
// "gui_club_club_list_03_lv".
std::string Named(const char* format, ...) {
    char name[kWindowNameLength];
    va_list args;
    va_start(args, format);
    const int length = std::vsnprintf(name, sizeof name, format, args);
    va_end(args);
    return length >= 0 ? std::string(name) : std::string();
}

const char* MessageFont() {
    return SETTINGS != nullptr ? SETTINGS->GetFontName(kMessageFontPosition) : "";
}

// ---- Handles ----

void Show(ZURIRURI::CWidget window, bool visible) {
    window.SetVisible(visible);
}

// Passing true asks for the window's own flag alone, so a window under a hidden parent can still
// count as shown.
bool IsShown(ZURIRURI::CWidget window) {
    return window.IsValid() && window.IsVisible(true);
}

void Enable(ZURIRURI::CWidget window, bool enabled) {
    window.SetEnabled(enabled);
}

// The handle is tested first because the second half is negated: "not disabled" must not make an
// empty handle look enabled.
bool IsEnabled(ZURIRURI::CWidget window) {
    return window.IsValid() && !window.IsDisabled(true);
}

void SetImage(ZURIRURI::CWidget window, const std::string& image) {
    SetProperty(window, "Image", image);
}

void SetProperty(ZURIRURI::CWidget window, const char* property, const std::string& value) {
    window.SetProperty(property, value.c_str());
}

void SmallScrollbarLook(ZURIRURI::CWidget bar, bool horizontal) {
    ScrollbarLook(bar, "small", horizontal ? "x_stick" : "_stick");
}

// The number itself travels as the pointer's value; nothing is allocated here, and this layer
// never follows or frees it.
void SetUserData(ZURIRURI::CWidget window, uintptr_t value) {
    window.SetUserData(reinterpret_cast<void*>(value));
}

// ---- A handler's event ----

ZURIRURI::CWidget EventWindow(const ORVOGUI::CEventArgs& args) {
    return widget::OfEvent(args);
}

uint32_t MouseButton(const ORVOGUI::CEventArgs& args) {
    return ZURIRURI::CWidgetEventArgs(&args).GetMouseButton();
}

// Both sides must be positive, or the whole fallback applies: 1024 x 0 gives 800 x 600, not 1024 x
// 600. ScreenShare divides by this result and relies on it never being zero.
ORVOGUI::CSize ScreenSize() {
    const ORVOGUI::CSize size = ZURIRURI::GetRootWidget().GetSize(true);
    return size.width > 0.0f && size.height > 0.0f ? size : ORVOGUI::CSize(800.0f, 600.0f);
}

// Window pixels are first scaled to GUI pixels, then divided by the screen size: x = 400 with
// factor 1 on a screen 800 wide gives 0.5. The result is not clamped, so a point outside the
// screen falls outside 0 to 1.
ORVOGUI::CVector2 ScreenShare(float x, float y) {
    ORVOGUI::CVector2 factor(1.0f, 1.0f);
    ZURIRURI::GetCurrentPixelFactor(factor);
    const ORVOGUI::CSize screen = ScreenSize();
    return ORVOGUI::CVector2(x * factor.x / screen.width, y * factor.y / screen.height);
}

ORVOGUI::CVector2 MousePosition(const ORVOGUI::CEventArgs& args) {
    return ZURIRURI::CWidgetEventArgs(&args).GetMousePosition();
}

uintptr_t EventUserData(const ORVOGUI::CEventArgs& args) {
    return UserData(EventWindow(args));
}

std::string EventName(const ORVOGUI::CEventArgs& args) {
    ZURIRURI::CWidget window = EventWindow(args);
    const char* name = window.IsValid() ? window.GetName() : nullptr;
    return name != nullptr ? name : "";
}

}  // namespace gui
