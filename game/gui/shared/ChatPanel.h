#pragma once

// The chat panel, layer 0 of the global layer: the chat window over the lobby side, the room,
// the club screen and, compact, a running match.
//
// Message types name both a sending channel and the kind of a received line: 1 normal, 2 team,
// 3 whisper, 4 club, 5 official, 6 yelling, 7 system notice, 8 GM message, 9 warning, 10 plain,
// 11 match short message, 12 system; bit n of the tab and options masks stands for type n.
//
// The placement mode adapts the panel to the screen that shows it (0 room list, 1 room, 2
// match, 3 club, 4 after construction); enabling the layer resets the panel for it. The view
// update compares every wanted state with its applied copy and touches the GUI only on a
// change. In a match the panel starts compact (the fading in-match output); Enter opens the
// full view with the input, sending, Enter on an empty input or Escape closes it. The input
// takes the keyboard only while its view is shown: a view that goes out of sight gives it up.
//
// Sending (ChatSend.cpp) reads the typed-command words of "Export/ChatCmd.xml", turns emotion
// tokens into their characters, checks the allowed channels, the cooldown and the block
// counters, filters the words and goes out through the network client. Received lines
// (ChatOutput.cpp) are formatted by type into the output boxes, yells through a two-slot
// display with a bounded queue, whispers into the list of recent partners.

#include <cstdint>
#include <deque>
#include <list>
#include <string>
#include <vector>

#include "gui/shared/GlobalGUI.h"

namespace ORVOGUI {
class CEventArgs;
}

class CChatPanel : public CGlobalLayer {
public:
    static constexpr int kEmotions = 27;
    static constexpr int kEmotionCells = 30;
    static constexpr int kChannelSlots = 5;
    static constexpr int kFunctionSlots = 6;
    static constexpr int kWhisperPartners = 5;
    static constexpr int kHistoryLines = 20;
    static constexpr int kYellFrames = 90;
    // Yells waiting for a display slot; the oldest waiting one goes when a further one comes.
    static constexpr size_t kYellQueueLimit = 32;
    static constexpr uint32_t kWarnings = 0x200;
    static constexpr uint32_t kAllTabs = 0xFFFF;
    static constexpr uint16_t kEmotionBase = 0xE000;
    static constexpr uint32_t kYellingCard = 8504;

    enum EType {
        TYPE_NORMAL = 1,
        TYPE_TEAM = 2,
        TYPE_WHISPER = 3,
        TYPE_CLUB = 4,
        TYPE_OFFICIAL = 5,
        TYPE_YELL = 6,
        TYPE_NOTICE = 7,
        TYPE_GM = 8,
        TYPE_WARNING = 9,
        TYPE_PLAIN = 10,
        TYPE_SHORT_MESSAGE = 11,
        TYPE_SYSTEM = 12,
    };
    // Results of SendChat.
    enum ESendResult { SEND_OK = 0, SEND_COOLDOWN = 1, SEND_BLOCKED = 2, SEND_UNKNOWN_TYPE = 7 };

    explicit CChatPanel(CChatLimits& limits);
    ~CChatPanel() override;

    // ---- The layer ----
    void OnCreate() override;
    void ResetState() override;
    void Update() override;
    int OnKeyUp(ORVO_UEvent* event) override;
    const char* GetLayoutFile() override { return MakeLayoutPath("/GlobalGUI/gui_layout_chatting.xml"); }
    const char* GetName() override { return "gui_chatting"; }
    // Also the full view, which the club screen holds while its chat shows.
    void TakeBackFrom(ZURIRURI::CWidget window, ZURIRURI::CWidget root) override;

    // ---- For other code ----
    void SetPlacementMode(int32_t mode) { m_nPlacement = mode; }
    int32_t GetPlacementMode() const { return m_nPlacement; }
    void SetWhisperTarget(const std::u16string& name);
    void SetInputOpen(bool open);
    // In a match (placement 2): the line put away at once, its view hidden with its keyboard,
    // also where no view update follows (the match's end, Escape), and what was typed in it
    // given up; elsewhere nothing.
    void CloseInput();
    // The input line takes the keyboard at the next update (the screens' Enter key).
    void RequestInputFocus() { m_bFocusInput = true; }
    // -1 when no emotion is hovered, else its number from 1.
    int32_t GetHoveredEmotion() const;

    // ---- Sending ----
    bool SubmitInput();
    int32_t ParseChatCommand(const std::u16string& input, std::u16string& out);
    int32_t SendChat(int32_t type, const std::u16string& text, uint8_t bytes, const uint32_t recipients[6]);
    void AddHistory(const std::u16string& text);
    void ResetHistory();
    std::u16string GetSendErrorText(int32_t result) const;
    std::u16string FormatWhisperTo(const std::u16string& target, const std::u16string& text) const;

    // ---- Receiving ----
    void AddMessage(int32_t sender, const std::u16string& name, const std::u16string& text, uint32_t length,
                    int32_t type, uint32_t scope);
    void ClearOutputs();
    void NotifyWhisperTargetOffline();
    // The formatted line, or false for a line of another channel or club.
    bool FormatLine(const std::u16string& name, const std::u16string& text, int32_t type, uint32_t scope,
                    std::u16string& line);
    std::u16string FormatWhisperFrom(const std::u16string& name, const std::u16string& text) const;
    void AddWhisperPartner(const std::u16string& name);
    void ShowShortMessageBubble(int32_t sender, const std::u16string& text);

    // ---- State the screens and tests read ----
    int32_t m_nChatMode = 1;
    uint32_t m_nTabMask = kAllTabs;
    uint32_t m_nOptionsMask = kAllTabs;
    int32_t m_Channels[kChannelSlots] = {};
    int32_t m_Functions[kFunctionSlots] = {};
    bool m_bInputOpen = false;
    bool m_bInputAllowed = true;
    bool m_bClubLayout = false;
    bool m_bToggleArmed = false;
    int32_t m_nEmotionPage = 0;
    int32_t m_nHoveredEmotion = -1;
    int32_t m_nGameFade = 0;
    int32_t m_nTestValue = 0;
    size_t m_nNormalLimit = 90;
    size_t m_nYellLimit = 50;
    std::u16string m_strWhisperTarget;
    std::u16string m_Partners[kWhisperPartners];
    int32_t m_nPartners = 0;
    uint32_t m_nMenuTarget = 0;
    std::u16string m_strMenuTarget;
    float m_fMenuX = 0.0f, m_fMenuY = 0.0f;
    bool m_bFunctionMenu = false;

    // The yelling display: two slots on screen and the yells waiting.
    struct CYell {
        std::u16string line;
        int32_t frames = kYellFrames;
    };
    bool m_bYellSlot[2] = {};
    CYell m_YellSlots[2];
    std::deque<CYell> m_YellQueue;
    bool m_bYellActive = false;

    // The input history: the lines in order with the empty tail last, and the recall cursor.
    std::list<std::u16string> m_History;
    std::list<std::u16string>::iterator m_itCursor;
    int32_t GetHistoryCount() const { return int32_t(m_History.size()) - 1; }

private:
    // Handlers, bound by name.
    bool OnImeOn(const ORVOGUI::CEventArgs& args);
    bool OnImeOff(const ORVOGUI::CEventArgs& args);
    bool OnListOff(const ORVOGUI::CEventArgs& args);
    bool OnSelectChatMode(const ORVOGUI::CEventArgs& args);
    bool OnChatModeSelect(const ORVOGUI::CEventArgs& args);
    bool OnFriendSelect(const ORVOGUI::CEventArgs& args);
    bool OnFriendSelectClear(const ORVOGUI::CEventArgs& args);
    bool OnChatListOn(const ORVOGUI::CEventArgs& args);
    bool OnSendText(const ORVOGUI::CEventArgs& args);
    bool OnEmotionSelect(const ORVOGUI::CEventArgs& args);
    bool OnEmotionEnter(const ORVOGUI::CEventArgs& args);
    bool OnEmotionLeave(const ORVOGUI::CEventArgs& args);
    bool OnEmotionOn(const ORVOGUI::CEventArgs& args);
    bool OnEmotionPrior(const ORVOGUI::CEventArgs& args);
    bool OnEmotionNext(const ORVOGUI::CEventArgs& args);
    bool OnOptionOn(const ORVOGUI::CEventArgs& args);
    bool OnOptionClose(const ORVOGUI::CEventArgs& args);
    bool OnOptionChange(const ORVOGUI::CEventArgs& args);
    bool OnLabChange(const ORVOGUI::CEventArgs& args);
    bool OnNoList(const ORVOGUI::CEventArgs& args);
    bool OnShowFunctionList(const ORVOGUI::CEventArgs& args);
    bool OnFunctionList(const ORVOGUI::CEventArgs& args);
    bool OnTipsEnter(const ORVOGUI::CEventArgs& args);
    bool OnTipsLeave(const ORVOGUI::CEventArgs& args);
    bool OnTipsMove(const ORVOGUI::CEventArgs& args);

    // The view update's steps.
    void ApplyPlacement();
    void StepModeAndFocus();
    void StepChatModeList();
    void StepWhisperBar();
    void StepOptionsAndTabs();
    void StepEmotions();
    void StepYells();
    void StepFunctionMenu();
    void StepGameFade();
    // The full view or the compact one, as the input is wanted open or not (on a change only).
    void ApplyInputView();
    void EnterYellMode();
    void LeaveYellMode();
    void CloseMenus(bool chatModeList, bool partnerList, bool options, bool emotions);
    void InsertEmotion();
    void RecallHistory(bool up);
    void PostNotice(const std::u16string& text);
    // Appends a line in a colour to a box and trims it to `lines`.
    void AppendLine(const char* box, const std::u16string& line, uint32_t colour, unsigned lines);
    void AppendToAll(const std::u16string& line, uint32_t colour);
    int32_t ClubId() const;
    uint32_t ChannelNumber() const;
    int32_t YellingCards() const;
    bool ChannelAllowed(int32_t type) const;
    uint32_t ShowMask() const;
    std::u16string ActiveInputName() const;

    CChatLimits& m_Limits;
    // Popups wanted, and what was last pushed to the windows.
    bool m_bChatModeList = false, m_bWhisperBar = false, m_bPartnerList = false, m_bOptions = false,
         m_bEmotions = false;
    bool m_bAppliedChatModeList = true, m_bAppliedWhisperBar = true, m_bAppliedPartnerList = true,
         m_bAppliedOptions = true, m_bAppliedEmotions = true;
    bool m_bAppliedInputOpen = false;
    bool m_bFocusInput = false, m_bFocusName = false, m_bPartnerPick = false, m_bPartnerClear = false;
    bool m_bTeamTab = true, m_bClubTab = true;
    int32_t m_nAppliedChatMode = 0;
    uint32_t m_nAppliedTabMask = 2, m_nAppliedOptionsMask = 0;
    int32_t m_nAppliedEmotionPage = 1, m_nAppliedHoveredEmotion = 0;
    int32_t m_nImeState = 3;
    float m_fOffsetX = 0.0f, m_fOffsetY = 0.0f;
    int32_t m_nPlacement = 4;
    std::u16string m_YellShown[2];
};
