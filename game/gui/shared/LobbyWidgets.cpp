/*
 * Small helpers through which the screens fill combo boxes, build image strings and send text to
 * the message box or the chat. They keep no state of their own. ResetCombo has to run before
 * AddComboItem, because it empties the list. AddSystemLine goes through AddChatLine, which drops
 * the line when there is no global chat panel.
 */
#include "gui/shared/LobbyWidgets.h"

#include <cstdio>

#include "api/ZuriRURICommon.h"
#include "api/ZuriRURIWidgets.h"
#include "data/GameSettings.h"
#include "data/GameShellServices.h"
#include "gui/shared/ChatPanel.h"
#include "gui/shared/GlobalGUI.h"
#include "gui/shared/GuiStateView.h"
#include "gui/shared/GuiText.h"

namespace lobbygui {

namespace {

constexpr unsigned kComboText = 0xff000000, kComboSelectedText = 0xffffffff, kComboBrush = 0xff607fff;

}  // namespace

void SetReadOnlyBox(const std::string& name) {
    ZURIRURI::CMultiLineEditboxWidget(gui::Widget(name)).SetReadOnly(true);
}

std::string Image(const char* set, const std::string& image) {
    return std::string("set:") + set + " image:" + image;
}

void ResetCombo(const std::string& name, const char* editBorder, const char* dropBorder) {
    ZURIRURI::CComboboxWidget combo(gui::Widget(name));
    combo.SetProperty("EditboxBorderWidthX", editBorder);
    combo.SetProperty("DropListBorderWidthX", dropBorder);
    combo.RemoveAllItems();
    combo.SetReadOnly(true);
    combo.SetCurItemTextCol(kComboText);
    combo.SetCurItemSelBrushImage("Default", "text_select_bg", kComboBrush);
    combo.SetCurItemSelTextCol(kComboSelectedText);
}

void AddComboItem(const std::string& name, const char16_t* text) {
    ZURIRURI::CComboboxWidget combo(gui::Widget(name));
    // The cast changes the pointer type alone: the widget layer takes its UTF-16 text as unsigned
    // short units.
    combo.AddItemW(reinterpret_cast<const unsigned short*>(text));
}

std::u16string Text(int32_t id) {
    return GuiText(id);
}

void ShowMessageText(CGuiStateView& view, int32_t textId) {
    view.ShowText(textId);
}

void ShowMessageNarrow(CGuiStateView& view, const std::string& text) {
    view.ShowMessageA(text.c_str(), gui::MessageFont());
}

void AddSystemLine(const std::u16string& text) {
    AddChatLine(GuiText(kSystemSender), text, CChatPanel::TYPE_NOTICE);
}

void AddChatLine(const std::u16string& sender, const std::u16string& text, int32_t kind) {
    // The length passed is in UTF-16 units, not bytes, so a character outside the basic plane
    // counts as two.
    if (CChatPanel* chat = GlobalChat()) chat->AddMessage(0, sender, text, uint32_t(text.size()), kind, 0);
}

int32_t Edition() {
    return GameShell().GetEdition();
}

bool IsKqLook() {
    return Edition() == 4;
}

}  // namespace lobbygui
