// Received chat lines: the scope checks, the line shape of each type, the output boxes with
// their colours and line limits, the yelling display, the recent whisper partners, the match's
// short-message bubbles, the fading in-match output and the whisper-offline notice.
//
// A line is built from its parts as texts: neither the sender's name nor the text is ever
// taken as a format, and the line is as long as its parts (no fixed buffer to run past).

#include "data/GameSettings.h"
#include "gui/shared/ChatPanel.h"
#include "gui/shared/GuiAccount.h"
#include "gui/shared/GuiMatch.h"
#include "gui/shared/GuiStateView.h"
#include "gui/shared/GuiText.h"
#include "gui/shared/GuiWidgets.h"
#include "system/GameApp.h"

namespace {

constexpr uint32_t kTypeColours[] = {0,          0xFF000000, 0xFF000CFF, 0xFFE400E1, 0xFF25BD01,
                                     0xFF006F0A, 0xFFF90000, 0xFF000CFF, 0xFFFF5A00, 0xFFFC7100,
                                     0xFFFFFFFF, 0xFFFFFFFF, 0xFFF90000};
constexpr uint32_t kYellColour = 0xFFF90000;
constexpr uint32_t kErrorColour = 0xFFFC7100;
constexpr unsigned kBoxLines = 100;
constexpr unsigned kGameLines = 10;

const char* const kTabBoxes[] = {"gui_chat_output_n", "gui_chat_output_t", "gui_chat_output_w",
                                 "gui_chat_output_c", "gui_chat_output_co"};

int32_t Fps() {
    return SETTINGS != nullptr && SETTINGS->GetFps() > 0 ? SETTINGS->GetFps() : 60;
}

}  // namespace

// ---- Boxes ----

void CChatPanel::AppendLine(const char* name, const std::u16string& line, uint32_t colour, unsigned lines) {
    // Each entry is a line of its own: one without its line break (a text of the tables that
    // has none) would run on into the next; an empty one (a text the tables lack) shows nothing.
    if (line.empty()) return;
    ZURIRURI::CMultiLineEditboxWidget box = gui::Widget(name);
    box.SetCurTextColor(colour);
    gui::SetTextW(box, line.back() == u'\n' ? line : line + u'\n', true);
    box.SetCaratIndex(unsigned(-1));
    // The excess goes in one erasure (a line of any length wraps into many), a wrapped line
    // whole: the box never begins with the tail of a line whose start is gone. The loop only
    // finishes what a changed scroll bar may have rewrapped.
    while (box.TrimToLines(lines)) {
    }
}

void CChatPanel::AppendToAll(const std::u16string& line, uint32_t colour) {
    for (const char* box : {"gui_chat_output", "gui_chat_output_n", "gui_chat_output_c", "gui_chat_output_co",
                            "gui_chat_output_w", "gui_chat_output_t"})
        AppendLine(box, line, colour, kBoxLines);
    AppendLine("gui_chat_game_output", line, colour, kGameLines);
}

void CChatPanel::ClearOutputs() {
    for (const char* box : {"gui_chat_output", "gui_chat_output_n", "gui_chat_output_t", "gui_chat_output_w",
                            "gui_chat_output_c", "gui_chat_output_co", "gui_chat_game_output"})
        gui::Widget(box).SetText("");
}

// ---- Receiving ----

void CChatPanel::AddMessage(int32_t sender, const std::u16string& name, const std::u16string& text, uint32_t,
                            int32_t type, uint32_t scope) {
    if (sender != 0 && StateView() != nullptr)
        guiview::RecordChatPartner(*StateView(), name, uint32_t(sender));
    if (type == TYPE_SHORT_MESSAGE) {
        ShowShortMessageBubble(sender, text);
        type = TYPE_NORMAL;
    }
    // A type the panel has no shape for (one the server invented) is not shown.
    if (type < TYPE_NORMAL || type > TYPE_SYSTEM) return;
    std::u16string line;
    if (!FormatLine(name, text, type, scope, line)) return;
    if (type == TYPE_YELL) {
        m_bYellActive = true;
        CYell yell;
        yell.line = line;
        if (!m_bYellSlot[0]) {
            m_YellSlots[0] = yell, m_bYellSlot[0] = true;
        } else if (!m_bYellSlot[1]) {
            m_YellSlots[1] = yell, m_bYellSlot[1] = true;
        } else {
            if (m_YellQueue.size() >= kYellQueueLimit) m_YellQueue.pop_front();
            m_YellQueue.push_back(yell);
        }
        return;
    }
    const uint32_t colour = kTypeColours[type];
    if (m_nOptionsMask & (1u << type)) {
        AppendLine("gui_chat_output", line, colour, kBoxLines);
        AppendLine("gui_chat_game_output", line, colour, kGameLines);
        m_nGameFade = Fps() * 30;
    }
    if (type >= TYPE_NORMAL && type <= TYPE_OFFICIAL)
        AppendLine(kTabBoxes[type - 1], line, colour, kBoxLines);
    if (type == TYPE_GM || type == TYPE_WARNING || type == TYPE_PLAIN)
        for (const char* box : kTabBoxes) AppendLine(box, line, colour, kBoxLines);
}

bool CChatPanel::FormatLine(const std::u16string& name, const std::u16string& text, int32_t type,
                            uint32_t scope, std::u16string& line) {
    const uint32_t channel = gui::CurrentChannelNumber();
    const int32_t club = gui::OwnClubId();
    if (type == TYPE_NORMAL && scope != 0 && scope != channel) return false;
    if ((type == TYPE_CLUB || type == TYPE_OFFICIAL) && scope != 0 && int32_t(scope) != club) return false;
    if (type == TYPE_YELL && scope != channel) return false;
    if (type == TYPE_WHISPER) {
        AddWhisperPartner(name);
        line = FormatWhisperFrom(name, text);
        return true;
    }
    line.clear();
    if (type != TYPE_NORMAL && type != TYPE_YELL && type != TYPE_PLAIN)
        line += u"(" + GuiText(1199 + type) + u")";
    if (type != TYPE_NOTICE && type != TYPE_SYSTEM) line += u"[" + name + u"]";
    // A notice text that ends with its own line break gets no second one: no empty line after it.
    const bool ended = !text.empty() && text.back() == u'\n';
    line += u":>" + text.substr(0, text.size() - (ended ? 1 : 0)) + u"\n";
    return true;
}

std::u16string CChatPanel::FormatWhisperFrom(const std::u16string& name, const std::u16string& text) const {
    std::u16string line = GuiText_Format(GuiText(1135), {name, text});
    if (GameApp() != nullptr && !line.empty()) GameApp()->FilterChatText(&line[0], u'*');
    return line;
}

void CChatPanel::AddWhisperPartner(const std::u16string& name) {
    for (int i = 0; i < kWhisperPartners; ++i)
        if (i < m_nPartners && m_Partners[i] == name) return;
    if (m_nPartners == kWhisperPartners) {
        for (int i = 0; i + 1 < kWhisperPartners; ++i) m_Partners[i] = m_Partners[i + 1];
        m_Partners[kWhisperPartners - 1] = name;
    } else {
        m_Partners[m_nPartners++] = name;
    }
    ZURIRURI::CListboxWidget list = gui::Widget("gui_chat_friend_list");
    list.RemoveAllItems();
    list.SetArmEnabled(true);
    list.SetCurTextCol(0xFF000000);
    list.SetCurSelBrushImage("Default", "text_select_bg", 0xFF607FFF);
    for (const std::u16string& partner : m_Partners)
        list.AddItemW(reinterpret_cast<const unsigned short*>(partner.c_str()));
}

void CChatPanel::ShowShortMessageBubble(int32_t sender, const std::u16string& text) {
    if (GuiMatch().IsMatchRunning()) GuiMatch().ShowChatBubble(uint32_t(sender), text);
}

void CChatPanel::NotifyWhisperTargetOffline() {
    if ((ShowMask() & kWarnings) == 0) return;
    AppendToAll(GuiText(1133), kErrorColour);
}

// ---- The yelling display and the in-match output ----

void CChatPanel::StepYells() {
    if (m_bYellActive) {
        m_bYellActive = false;
        if ((m_nOptionsMask & 0x40) == 0) return;  // frozen while yells are not shown
        for (int slot = 0; slot < 2; ++slot) {
            if (!m_bYellSlot[slot]) continue;
            m_bYellActive = true;
            if (--m_YellSlots[slot].frames <= 0) m_bYellSlot[slot] = false;
        }
        if (!m_bYellSlot[0] && m_bYellSlot[1]) {
            m_YellSlots[0] = m_YellSlots[1];
            m_bYellSlot[0] = true;
            m_bYellSlot[1] = false;
        }
        for (int slot = 0; slot < 2; ++slot) {
            if (m_bYellSlot[slot] || m_YellQueue.empty()) continue;
            m_YellSlots[slot] = m_YellQueue.front();
            m_bYellSlot[slot] = true;
            m_YellQueue.pop_front();
        }
        for (int slot = 0; slot < 2; ++slot) {
            const std::u16string shown = m_bYellSlot[slot] ? m_YellSlots[slot].line : u"";
            const std::string output = "gui_chat_yelling_output0" + std::to_string(slot + 1);
            if (shown != m_YellShown[slot]) {
                m_YellShown[slot] = shown;
                ZURIRURI::CMultiLineEditboxWidget box = gui::Widget(output);
                box.SetCurTextColor(kYellColour);
                gui::SetTextW(box, shown);
            }
            gui::Show("gui_chat_yelling" + std::to_string(slot + 1), m_bYellSlot[slot]);
        }
    }
    gui::Show("gui_chat_yelling", m_bYellActive);
}

void CChatPanel::StepGameFade() {
    ZURIRURI::CMultiLineEditboxWidget box = gui::Widget("gui_chat_game_output");
    const std::string bar = "gui_chat_game_output__auto_vscrollbar__";
    // Lines leave from the top, each whole with its wrapped parts: no cut sentence heads the view.
    while (gui::Exists(bar) && gui::Widget(bar).IsVisible() && box.GetLineCount() > 0 &&
           box.TrimToLines(box.GetLineCount() - 1)) {
    }
    if (m_nGameFade > 0) --m_nGameFade;
    if (m_nGameFade == 0) {
        if (box.GetLineCount() > 0) box.EraseParagraphs(0, 1);
        m_nGameFade = Fps() * 5;
    }
}
