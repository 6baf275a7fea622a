/*
 * Gives the lobby screens short calls for windows, events, message boxes and chat lines. Windows
 * are addressed by name and looked up again at each call, so no handle is kept here; event helpers
 * start from the event's own window instead. Message and chat helpers fetch their texts by id, and
 * do nothing while the GUI state or the chat panel is absent.
 */
#include "gui/LobbyWidgets.h"

#include <cstdio>

#include "api/ZuriRURICommon.h"
#include "api/ZuriRURIWidgets.h"
#include "data/GameSettings.h"
#include "data/GameShellServices.h"
#include "gui/ChatPanel.h"
#include "gui/GUIState.h"
#include "gui/GlobalGUI.h"
#include "gui/GuiText.h"

namespace lobbygui {

namespace {

constexpr int kMessageFontPosition = 6;  // the size-16 font of every message box
constexpr unsigned kComboText = 0xff000000, kComboSelectedText = 0xffffffff, kComboBrush = 0xff607fff;

// Without settings the font name is an empty string, not null.
const char* MessageFont() {
    return SETTINGS != nullptr ? SETTINGS->GetFontName(kMessageFontPosition) : "";
}

CChatPanel* Chat() {
    return GlobalGUI() != nullptr ? GlobalGUI()->GetChatPanel() : nullptr;
}

}  // namespace

// The format must take exactly one int: "Row%d" with 3 gives "Row3". The result is cut at 127
// characters, which leaves room for the closing zero.
std::string Numbered(const char* format, int n) {
    char name[128];
    std::snprintf(name, sizeof name, format, n);
    return name;
}

ZURIRURI::CWidget Window(const std::string& name) {
    return ZURIRURI::GetWidget(name.c_str());
}

ZURIRURI::CWidget EventWindow(const ORVOGUI::CEventArgs& args) {
    return ZURIRURI::GetWidget(args);
}

uintptr_t UserData(const ORVOGUI::CEventArgs& args) {
    return reinterpret_cast<uintptr_t>(EventWindow(args).GetUserData());
}

uint32_t Button(const ORVOGUI::CEventArgs& args) {
    return ZURIRURI::CWidgetEventArgs(&args).GetMouseButton();
}

bool IsLeftClick(const ORVOGUI::CEventArgs& args) {
    return Button(args) == kLeftButton;
}

void MousePosition(const ORVOGUI::CEventArgs& args, float& x, float& y) {
    const ORVOGUI::CVector2 at = ZURIRURI::CWidgetEventArgs(&args).GetMousePosition();
    x = at.x;
    y = at.y;
}

void Show(const std::string& name, bool visible) {
    Window(name).SetVisible(visible);
}

// A name without a window counts as not shown; validity is tested first so that an invalid handle
// is not asked for its visibility.
bool IsShown(const std::string& name) {
    ZURIRURI::CWidget window = Window(name);
    return window.IsValid() && window.IsVisible(true);
}

void Enable(const std::string& name, bool enabled) {
    Window(name).SetEnabled(enabled);
}

// A missing window counts as not enabled, so this is not the plain opposite of "disabled".
bool IsEnabled(const std::string& name) {
    ZURIRURI::CWidget window = Window(name);
    return window.IsValid() && !window.IsDisabled(true);
}

// Replaces the old text, because gui::SetTextW appends only when asked to.
void SetText(const std::string& name, const std::u16string& text) {
    gui::SetTextW(Window(name), text);
}

std::u16string Text(const std::string& name) {
    return gui::TextW(Window(name));
}

void SetProperty(const std::string& name, const char* property, const std::string& value) {
    Window(name).SetProperty(property, value.c_str());
}

void SetImage(const std::string& name, const std::string& image) {
    SetProperty(name, "Image", image);
}

// The value is stored in the window's pointer slot as a plain number and comes back unchanged
// through GetUserData or, in an event, UserData. The window does not own anything through it.
void SetUserData(const std::string& name, uintptr_t value) {
    Window(name).SetUserData(reinterpret_cast<void*>(value));
}

uintptr_t GetUserData(const std::string& name) {
    return reinterpret_cast<uintptr_t>(Window(name).GetUserData());
}

void Raise(const std::string& name) {
    Window(name).Rise();
}

// The handle is viewed as a checkbox without a type test here, so the name must belong to one.
bool IsChecked(const std::string& name) {
    return ZURIRURI::CCheckboxWidget(Window(name)).IsSelected();
}

void SetChecked(const std::string& name, bool checked) {
    ZURIRURI::CCheckboxWidget(Window(name)).SetSelected(checked);
}

void SetReadOnlyBox(const std::string& name) {
    ZURIRURI::CMultiLineEditboxWidget(Window(name)).SetReadOnly(true);
}

void SetMaxLength(const std::string& name, unsigned length) {
    ZURIRURI::CEditboxWidget(Window(name)).SetMaxTextLen(length);
}

// Builds the image property's text: "Icons" and "Sword" give "set:Icons image:Sword".
std::string Image(const char* set, const std::string& image) {
    return std::string("set:") + set + " image:" + image;
}

// Empties the list as well as setting the look, so it has to run before AddComboItem fills the
// box. The border widths are passed as text because they are set as window properties.
void ResetCombo(const std::string& name, const char* editBorder, const char* dropBorder) {
    ZURIRURI::CComboboxWidget combo(Window(name));
    combo.SetProperty("EditboxBorderWidthX", editBorder);
    combo.SetProperty("DropListBorderWidthX", dropBorder);
    combo.RemoveAllItems();
    combo.SetReadOnly(true);
    combo.SetCurItemTextCol(kComboText);
    combo.SetCurItemSelBrushImage("Default", "text_select_bg", kComboBrush);
    combo.SetCurItemSelTextCol(kComboSelectedText);
}

// The library takes its own 16-bit character type, hence the cast; the text must end with a zero
// character because no length is passed.
void AddComboItem(const std::string& name, const char16_t* text) {
    ZURIRURI::CComboboxWidget combo(Window(name));
    combo.AddItemW(reinterpret_cast<const unsigned short*>(text));
}

// Shares its name with the window reader above: a number picks the text of that id, a string reads
// the window of that name.
std::u16string Text(int32_t id) {
    return GuiText(id);
}

void ShowMessageText(int32_t textId) {
    if (GUIState() != nullptr) GUIState()->ShowMessage(GuiText(textId), MessageFont());
}

// Takes text that is already composed, where ShowMessageText looks it up by id.
void ShowMessageNarrow(const std::string& text) {
    if (GUIState() != nullptr) GUIState()->ShowMessageA(text.c_str(), MessageFont());
}

// The sender's name is itself a text looked up by id, and the line is shown as a notice.
void AddSystemLine(const std::u16string& text) {
    AddChatLine(GuiText(kSystemSender), text, CChatPanel::TYPE_NOTICE);
}

// The length counts UTF-16 units, not characters, so a character outside the basic plane counts as
// two. The line carries sender id 0, whatever name is given.
void AddChatLine(const std::u16string& sender, const std::u16string& text, int32_t kind) {
    if (CChatPanel* chat = Chat()) chat->AddMessage(0, sender, text, uint32_t(text.size()), kind, 0);
}

int32_t Edition() {
    return GameShell().GetEdition();
}

bool IsKqLook() {
    return Edition() == 4;
}

}  // namespace lobbygui
