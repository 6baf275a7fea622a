/*
 * Connects a match's keys and short messages to the global chat and layer objects, which are
 * tested for null before use. Two sequences depend on order: OfferKeyUp notes whether the chat
 * line was closed before OpenChatLine may open it, and SendQuickMessage stores a text that Step
 * later retries.
 */
#include "hud/MatchChatHooks.h"

#include "api/ZuriRURIMain.h"
#include "gui/shared/ChatPanel.h"
#include "gui/shared/GlobalGUI.h"
#include "gui/shared/GuiAccount.h"
#include "gui/shared/TipsPanel.h"
#include "kernel/event.h"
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

bool CMatchChatHooks::IsLayerEnabled(int32_t layer) const {
    return GlobalGUI() != nullptr && GlobalGUI()->IsLayerEnabled(layer);
}

// True lets the key go on, which is also the answer when there is no layer or no event.
bool CMatchChatHooks::OfferKeyUp(int32_t layer, ORVO_UEvent* event) {
    CGlobalLayer* panel = GlobalGUI() != nullptr ? GlobalGUI()->GetLayer(layer) : nullptr;
    if (panel == nullptr || event == nullptr) return true;
    // Return closing the line is the panel's own; a closed line opens once no panel took the
    // key (OpenChatLine).
    if (layer == CGlobalGUI::LAYER_CHAT)
        m_bLineWasClosed = GlobalChat() != nullptr && !GlobalChat()->m_bInputOpen;
    // The line's state was noted before this call because the panel may close the line on this
    // very key; noted afterwards, the Return that closed it would open it again.
    return panel->OnKeyUp(event) != 0;
}

bool CMatchChatHooks::OpenChatLine(ORVO_UEvent* event) {
    CChatPanel* chat = GlobalChat();
    // A null event becomes code 0, which matches neither Enter key.
    const uint8_t key = event != nullptr ? event->key.scan_code : 0;
    if (chat == nullptr || !m_bLineWasClosed || (key != kKeyReturn && key != kKeyPadEnter)) return false;
    if (!IsLayerEnabled(CGlobalGUI::LAYER_CHAT)) return false;
    if (gui::CurrentLobbyId() == gui::kEventLobby || m_Mode.Clock().m_MatchPhase == PHASE_ENDED) return false;
    chat->SetInputOpen(true);
    return true;
}

void CMatchChatHooks::TipsLeave() {
    if (CTipsPanel* tips = Tips()) tips->TipsLeave();
}

// Each team steps through its own slots by two: characters 7 and 9 in team 0 and 8 in team 1 give
// {7, 8, 9, 0, 0, 0}. Any team value but 1 counts as team 0, and a fourth player of a team is left
// out.
bool MatchChat_FillRecipients(const CMatchMode& mode, uint32_t ids[6]) {
    int32_t next[2] = {0, 1};
    bool any = false;
    for (int i = 0; i < 6; ++i) ids[i] = 0;
    for (const auto& [slot, entry] : mode.m_Setup.m_Players) {
        const int32_t team = entry.m_Team == 1 ? 1 : 0;
        if (entry.m_bComputer || entry.m_CharacterId == 0 || next[team] >= 6) continue;
        ids[next[team]] = uint32_t(entry.m_CharacterId);
        next[team] += 2;
        any = true;
    }
    return any;
}

bool CMatchChatHooks::FillRecipients(uint32_t ids[6]) const {
    return MatchChat_FillRecipients(m_Mode, ids);
}

void CMatchChatHooks::SendQuickMessage(const std::u16string& text) {
    if (text.empty()) return;
    m_strHeldBack = Send(text) ? std::u16string() : text;
}

void CMatchChatHooks::Step() {
    if (!m_strHeldBack.empty() && Send(m_strHeldBack)) m_strHeldBack.clear();
}

// True means there is nothing to retry, not that the text was delivered: a missing chat or an
// empty recipient list also answers true, so the caller drops the text.
bool CMatchChatHooks::Send(const std::u16string& text) {
    CChatPanel* chat = GlobalChat();
    uint32_t ids[6];
    if (chat == nullptr || !FillRecipients(ids)) return true;
    // The size is in bytes with a terminator, so 5 characters give 12. It fits the uint8_t up to
    // 126 characters (254).
    const int32_t result =
        chat->SendChat(CChatPanel::TYPE_SHORT_MESSAGE, text, uint8_t((text.size() + 1) * 2), ids);
    return result != CChatPanel::SEND_COOLDOWN;
}

// ---- The match's keys ----

CMatchKeyRouter::~CMatchKeyRouter() {
    RequestUnregister(true);
}

unsigned CMatchKeyRouter::OnKeyboardKeyDown(ORVO_UEvent* event) {
    return unsigned(m_Panels.OnKeyboardKeyDown(event));
}

unsigned CMatchKeyRouter::OnKeyboardKeyUp(ORVO_UEvent* event) {
    return unsigned(m_Panels.OnKeyboardKeyUp(event));
}
