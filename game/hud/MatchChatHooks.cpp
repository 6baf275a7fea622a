#include "hud/MatchChatHooks.h"

#include "api/ZuriRURIMain.h"
#include "gui/shared/ChatPanel.h"
#include "gui/shared/GlobalGUI.h"
#include "match/MatchMode.h"
#include "widget/WidgetLookup.h"

namespace {

const char* const kChatInputs[] = {"gui_chat_input", "gui_chat_yelling_input"};

}  // namespace

bool CMatchChatHooks::IsChatInputOpen() const {
    const CChatPanel* chat = GlobalChat();
    if (chat == nullptr || !chat->m_bInputOpen || !ZURIRURI::IsInitialized()) return false;
    // The panel keeps its input "open" out of a match too; what counts is a line shown that has
    // the keyboard.
    for (const char* name : kChatInputs) {
        if (!widget::Exists(name)) continue;
        ZURIRURI::CWidget input = widget::Find(name);
        if (input.IsVisible() && input.IsActive()) return true;
    }
    return false;
}

bool CMatchChatHooks::FillRecipients(uint32_t ids[6]) const {
    int32_t next[2] = {0, 1};
    bool any = false;
    for (int i = 0; i < 6; ++i) ids[i] = 0;
    for (const auto& [slot, entry] : m_Mode.m_Setup.m_Players) {
        const int32_t team = entry.m_Team == 1 ? 1 : 0;
        if (entry.m_bComputer || entry.m_CharacterId == 0 || next[team] >= 6) continue;
        ids[next[team]] = uint32_t(entry.m_CharacterId);
        next[team] += 2;
        any = true;
    }
    return any;
}

void CMatchChatHooks::SendQuickMessage(const std::u16string& text) {
    CChatPanel* chat = GlobalChat();
    uint32_t ids[6];
    if (chat == nullptr || text.empty() || !FillRecipients(ids)) return;
    chat->SendChat(CChatPanel::TYPE_SHORT_MESSAGE, text, uint8_t((text.size() + 1) * 2), ids);
}
