// The chat panel as a layer: its widgets and handlers, the placement modes, the view update,
// the emotion picker, the tabs and options, the whisper bar, the player function menu and the
// key hook. Sending is in ChatSend.cpp, received lines in ChatOutput.cpp.

#include "gui/shared/ChatPanel.h"

#include "api/ZuriRURICommon.h"
#include "data/GameSettings.h"
#include "data/SystemInfo.h"
#include "gui/shared/GuiAccount.h"
#include "gui/shared/GuiStateView.h"
#include "gui/shared/GuiText.h"
#include "gui/shared/GuiWidgets.h"
#include "gui/shared/StageBase.h"
#include "gui/shared/TipsPanel.h"
#include "kernel/event.h"
#include "kernel/ime.h"
#include "platform/TextCodec.h"
#include "system/GameApp.h"
#include "system/GameClient.h"

namespace {

using gui::EventUserData;
using gui::MouseButton;
using gui::MousePosition;
using gui::Named;
using gui::SetUserData;

// The two Enter keys have codes of their own, and OnKeyUp treats them alike.
constexpr int kKeyEscape = 1, kKeyReturn = 28, kKeyPadEnter = 156, kKeyUp = 200, kKeyDown = 208;
constexpr uint32_t kLeft = 0, kRight = 1;

// Indexed by chat type, which also makes the button image names: type 2 gives
// "chatting_team_big_normal". Entry 0 is a filler, since a channel slot of 0 means unused.
const char* const kChannelNames[] = {"", "normal", "team", "whisper", "club", "official", "yelling"};
// Indexed by function id. The ids are the ones ResetState puts in m_Functions and OnFunctionList
// switches on, so an order changed here would put the wrong picture on a working button.
const char* const kFunctionWords[] = {"", "add", "block", "info", "invite", "join", "memo", "whisper"};
// One of these six is visible at a time, chosen by the tab mask. The match output is left out
// because it belongs to the other view.
const char* const kTabOutputs[] = {"gui_chat_output",   "gui_chat_output_n", "gui_chat_output_t",
                                   "gui_chat_output_w", "gui_chat_output_c", "gui_chat_output_co"};
const char* const kOutputs[] = {"gui_chat_output",     "gui_chat_output_n", "gui_chat_output_t",
                                "gui_chat_output_w",   "gui_chat_output_c", "gui_chat_output_co",
                                "gui_chat_game_output"};

// While a tab output's thumb is dragged, none keeps its caret in view.
void KeepCaretsVisible(bool keep) {
    for (const char* box : kTabOutputs)
        ZURIRURI::CMultiLineEditboxWidget(gui::Widget(box)).SetEnsureCaratVisible(keep);
}
bool OnThumbTrackStarted(const ORVOGUI::CEventArgs&) {
    KeepCaretsVisible(false);
    return true;
}
bool OnThumbTrackEnded(const ORVOGUI::CEventArgs&) {
    KeepCaretsVisible(true);
    return true;
}

void ScrollToEnd(const char* box) {
    // The cast gives the largest unsigned value, a position past any text, so the caret goes to
    // the end whatever the length.
    ZURIRURI::CMultiLineEditboxWidget(gui::Widget(box)).SetCaratIndex(unsigned(-1));
}

}  // namespace

// ---- Construction and layout ----

CChatPanel::CChatPanel(CChatLimits& limits) : m_Limits(limits) {
    static const CStageHandlerEntry<CChatPanel> kHandlers[] = {
        {"IMEOn", &CChatPanel::OnImeOn},
        {"IMEOff", &CChatPanel::OnImeOff},
        {"ListOff", &CChatPanel::OnListOff},
        {"SelectChatMode", &CChatPanel::OnSelectChatMode},
        {"ChatModeSelect", &CChatPanel::OnChatModeSelect},
        {"FriendSelect", &CChatPanel::OnFriendSelect},
        {"FriendSelectClear", &CChatPanel::OnFriendSelectClear},
        {"ChatListOn", &CChatPanel::OnChatListOn},
        {"SendText", &CChatPanel::OnSendText},
        {"EmotionSelect", &CChatPanel::OnEmotionSelect},
        {"EmotionEnter", &CChatPanel::OnEmotionEnter},
        {"EmotionLeave", &CChatPanel::OnEmotionLeave},
        {"EmotionOn", &CChatPanel::OnEmotionOn},
        {"EmotionPrior", &CChatPanel::OnEmotionPrior},
        {"EmotionNext", &CChatPanel::OnEmotionNext},
        {"OptionOn", &CChatPanel::OnOptionOn},
        {"OptionClose", &CChatPanel::OnOptionClose},
        {"OptionChange", &CChatPanel::OnOptionChange},
        {"LabChange", &CChatPanel::OnLabChange},
        {"NoList", &CChatPanel::OnNoList},
        {"ShowFunctionList", &CChatPanel::OnShowFunctionList},
        {"FunctionList", &CChatPanel::OnFunctionList},
        {"TipsEnter", &CChatPanel::OnTipsEnter},
        {"TipsLeave", &CChatPanel::OnTipsLeave},
        {"TipsMove", &CChatPanel::OnTipsMove},
    };
    m_Handlers.Bind(this, kHandlers, m_HandlerMap);
    // The history starts with one empty entry and must never be empty: m_itCursor needs an entry
    // to point at, and CloseInput takes std::prev of the end, which is undefined on an empty list.
    m_History.emplace_back();
    m_itCursor = m_History.begin();
    // These limits must be set before OnCreate, which hands them to the input boxes.
    const bool shortLimits = GameApp() != nullptr && GameApp()->GetLanguageId() == 2052;
    m_nNormalLimit = shortLimits ? 50 : 90;
    m_nYellLimit = shortLimits ? 30 : 50;
}

CChatPanel::~CChatPanel() = default;

void CChatPanel::OnCreate() {
    struct {
        const char* name;
        size_t limit;
    } inputs[] = {{"gui_chat_input", m_nNormalLimit},
                  {"gui_chat_yelling_input", m_nYellLimit},
                  {"gui_chat_friend_name", 31}};
    for (const auto& input : inputs) {
        ZURIRURI::CEditboxWidget box = gui::Widget(input.name);
        box.SetMaxTextLen(unsigned(input.limit));
        box.SetFollowCarat(true);
    }
    // All outputs, the match one included, are read-only and coloured by line, so that lines of
    // different chat types keep their own colours in one box.
    for (const char* name : kOutputs) {
        ZURIRURI::CMultiLineEditboxWidget box = gui::Widget(name);
        box.SetReadOnly(true, false);
        box.SetLineColorMode(true);
        box.SetDynamicLineSpacing(true);
        if (std::string(name) != "gui_chat_output_t") box.SetVScrollbarStepLine(true);
    }
    for (const char* box : kTabOutputs) {
        const std::string thumb = std::string(box) + "__auto_vscrollbar____auto_thumb__";
        // The thumb is an automatic child found by its composed name, so a layout without it is
        // skipped.
        if (!gui::Exists(thumb)) continue;
        gui::Widget(thumb).SubscribeEvent("ThumbTrackStarted", &OnThumbTrackStarted);
        gui::Widget(thumb).SubscribeEvent("ThumbTrackEnded", &OnThumbTrackEnded);
    }
    for (const char* name : {"gui_chat_yelling_output01", "gui_chat_yelling_output02"}) {
        ZURIRURI::CMultiLineEditboxWidget box = gui::Widget(name);
        box.SetReadOnly(true, false);
        box.SetLineColorMode(true);
    }
    // The scroll bars are named after their owner plus a suffix. The list gathers those of all
    // outputs and of the partner list, so that they get one look in a single pass.
    std::vector<std::string> bars;
    for (const char* box : kOutputs) bars.push_back(std::string(box) + "__auto_vscrollbar__");
    bars.push_back("gui_chat_friend_list__auto_vscrollbar__");
    for (const std::string& bar : bars) {
        if (!gui::Exists(bar)) continue;
        gui::SmallScrollbarLook(bar);
    }
    if (gui::Exists("gui_chat_friend_list__auto_hscrollbar__")) {
        gui::SmallScrollbarLook(gui::Widget("gui_chat_friend_list__auto_hscrollbar__"), true);
    }
    ZURIRURI::CListboxWidget partners = gui::Widget("gui_chat_friend_list");
    partners.RemoveAllItems();
    partners.SetArmEnabled(true);
    partners.SetCurTextCol(0xFF000000);
    partners.SetCurSelBrushImage("Default", "text_select_bg", 0xFF607FFF);
    // The user data is the bit that OnOptionChange flips, which is 1 shifted by the chat type:
    // check 2 has 8, so type 3, whisper. StepOptionsAndTabs lists the same bits in the same order
    // for the tick marks, and the two must match.
    const uintptr_t checks[] = {2, 8, 0x10, 4};
    for (int i = 0; i < 4; ++i) SetUserData(Named("gui_chat_option_check%d", i + 1), checks[i]);
    for (int i = 0; i < kEmotionCells; ++i)
        SetUserData(Named("gui_chat_emotion_check_%d", i + 1), (uintptr_t(40 + i) << 16) + uintptr_t(i));
    // The low 16 bits are the tab mask that OnLabChange takes. The order is that of the tab
    // widgets, not of the types: the tab with index 3 is club (0x10) and index 4 is team (4), as
    // the highlight numbers in StepOptionsAndTabs expect.
    const uintptr_t labs[] = {0x4AFFFF, 0x4B0002, 0x4C0008, 0x4E0010, 0x4D0004};
    const uintptr_t bigLabs[] = {0x4A0000, 0x4B0000, 0x4C0000, 0x4E0000, 0x4D0000};
    for (int i = 0; i < 5; ++i) {
        SetUserData(Named("gui_chat_lab%d", i), labs[i]);
        SetUserData(Named("gui_chat_biglab%d", i), bigLabs[i]);
    }
    // The club layout has its own row of four, without the normal and team tabs and with one for
    // official (0x20).
    const uintptr_t clubLabs[] = {0x4AFFFF, 0x4C0008, 0x4E0010, 0xD30020};
    const uintptr_t clubBigLabs[] = {0x4A0000, 0x4C0000, 0x4E0000, 0xD30000};
    for (int i = 0; i < 4; ++i) {
        SetUserData(Named("gui_chat_club_lab%d", i), clubLabs[i]);
        SetUserData(Named("gui_chat_club_biglab%d", i), clubBigLabs[i]);
    }
    SetUserData("gui_chat_button_send", 0x480000);
    SetUserData("gui_chat_button_emotion", 0x490000);
    for (const char* name : {"gui_chatting", "gui_chat_out", "gui_chat_output"})
        gui::Widget(name).SetUpdated(true, true);
}

// ---- Reset and placement ----

void CChatPanel::ResetState() {
    // Each view setting has a wanted value and an applied one, and the Step methods touch the
    // widgets only where the two differ. A reset therefore has to set both.
    m_bInputOpen = true;
    m_bAppliedInputOpen = false;
    m_bChatModeList = m_bOptions = m_bEmotions = false;
    m_bFunctionMenu = false;
    m_bFocusName = m_bPartnerPick = m_bPartnerClear = false;
    m_bYellActive = true;
    // Set to the opposite of the closed state, so that the next steps really hide these parts,
    // whatever the layout showed before.
    m_bAppliedChatModeList = m_bAppliedWhisperBar = m_bAppliedPartnerList = m_bAppliedOptions =
        m_bAppliedEmotions = true;
    m_nChatMode = TYPE_NORMAL;
    m_nAppliedChatMode = 0;
    m_nEmotionPage = 0;
    m_nAppliedEmotionPage = 1;
    m_nHoveredEmotion = -1;
    m_nAppliedHoveredEmotion = 0;
    m_bTeamTab = m_bClubTab = true;
    m_bInputAllowed = true;
    m_bClubLayout = false;
    m_nAppliedOptionsMask = 0;
    // The placements below start with a mask of 0 or kAllTabs, so 2 counts as a change and the
    // first step sets the tabs and the outputs.
    m_nAppliedTabMask = 2;
    m_nImeState = 3;
    // Counted in updates: 30 seconds at 60 frames per second are 1800 steps of StepGameFade.
    m_nGameFade = (SETTINGS != nullptr ? SETTINGS->GetFps() : 60) * 30;
    m_Channels[0] = TYPE_NORMAL;
    m_Channels[1] = TYPE_WHISPER;
    m_Functions[5] = 0;
    const int32_t memo = 6, block = 2, whisper = 7, invite = 4, add = 1;
    // Every slot is cleared before filling, so a short list leaves zeros behind it, and
    // ApplyPlacement hides those buttons. At most five ids are taken.
    auto functions = [this](std::initializer_list<int32_t> ids) {
        for (int32_t& slot : m_Functions) slot = 0;
        size_t i = 0;
        for (int32_t id : ids)
            if (i < 5) m_Functions[i++] = id;
    };
    switch (m_nPlacement) {
        case 1:
            m_nTabMask = m_nOptionsMask = kAllTabs;
            m_Channels[2] = TYPE_YELL, m_Channels[3] = TYPE_CLUB, m_Channels[4] = TYPE_TEAM;
            functions({memo, block, whisper, invite, add});
            m_fOffsetX = -70.0f, m_fOffsetY = 0.0f;
            m_bInputAllowed = gui::CurrentLobbyId() != gui::kEventLobby;
            break;
        case 2:
            m_nTabMask = 0;
            // All bits but 0x40, the one for type 6. StepYells tests that bit, so yells are not
            // shown in this placement.
            m_nOptionsMask = 0xFFBF;
            m_Channels[2] = TYPE_CLUB, m_Channels[3] = TYPE_TEAM, m_Channels[4] = 0;
            functions({whisper, add, block});
            m_fOffsetX = -302.0f, m_fOffsetY = 279.0f;
            // This placement starts with the input put away. The two flags overturn the values set
            // above and must differ from each other, or ApplyInputView would return without
            // switching the views.
            m_bInputOpen = false;
            m_bAppliedInputOpen = true;
            break;
        case 3:
            m_nTabMask = m_nOptionsMask = kAllTabs;
            m_Channels[2] = TYPE_CLUB, m_Channels[3] = TYPE_OFFICIAL, m_Channels[4] = 0;
            functions({memo, block, whisper, invite, add});
            m_fOffsetX = -280.0f, m_fOffsetY = 313.0f;
            m_bClubLayout = true;
            break;
        default:
            m_nTabMask = m_nOptionsMask = kAllTabs;
            m_Channels[2] = TYPE_YELL, m_Channels[3] = TYPE_CLUB, m_Channels[4] = 0;
            functions({memo, block, whisper, invite, add});
            m_fOffsetX = 0.0f, m_fOffsetY = 0.0f;
            m_bTeamTab = false;
            break;
    }
    ApplyPlacement();
}

void CChatPanel::ApplyPlacement() {
    for (const char* view : {"gui_chat_common", "gui_chat_game"})
        gui::Widget(view).SetRelativePosition(0.0f, 0.0f);
    // Each used channel takes 20 units of the 600-unit height. With four, the background is 40
    // high and starts at 124; with five, it is 60 high and starts at 104. Both end at 164, so the
    // list grows upward from a fixed lower edge.
    int used = 0;
    for (int32_t channel : m_Channels) used += channel != 0 ? 1 : 0;
    ZURIRURI::CWidget bg1 = gui::Widget("gui_chat_list_bg1");
    bg1.SetRelativeSize(bg1.GetSize(false).width, float(used * 20 - 40) / 600.0f);
    bg1.SetRelativePosition(bg1.GetPosition(false).x, float(204 - used * 20) / 600.0f);
    ZURIRURI::CWidget bg0 = gui::Widget("gui_chat_list_bg0");
    bg0.SetRelativePosition(bg0.GetPosition(false).x, float(180 - used * 20) / 600.0f);
    for (int n = 1; n <= kChannelSlots; ++n) {
        const std::string name = Named("gui_chat_list_%d", n);
        const int32_t type = m_Channels[n - 1];
        gui::Show(name, type != 0);
        // An unused slot must be left here: it has no channel to store, and entry 0 of the names
        // would make an image name with no word in it.
        if (type == 0) continue;
        // OnChatModeSelect reads this type back as the new chat mode, so the slot order can differ
        // between placements without any change there.
        SetUserData(name, uintptr_t(type));
        ZURIRURI::CWidget button = gui::Widget(name);
        const std::string stem = std::string("set:roomlist_11 image:chatting_") + kChannelNames[type];
        button.SetProperty("NormalImage", (stem + "_big_normal").c_str());
        button.SetProperty("HoverImage", (stem + "_big_on").c_str());
        button.SetProperty("PushedImage", (stem + "_big_on").c_str());
    }
    for (int n = 1; n <= kFunctionSlots; ++n) {
        const std::string name = Named("gui_chat_function_%d", n);
        const int32_t id = m_Functions[n - 1];
        gui::Show(name, id != 0);
        if (id == 0) continue;
        // OnFunctionList acts on this id, not on the button's position, which is why the
        // placements may order the functions freely.
        SetUserData(name, uintptr_t(id));
        ZURIRURI::CWidget button = gui::Widget(name);
        const std::string stem = std::string("set:chatting_02 image:") + kFunctionWords[id];
        button.SetProperty("NormalImage", (stem + "_normal").c_str());
        button.SetProperty("HoverImage", (stem + "_on").c_str());
        button.SetProperty("PushedImage", (stem + "_on").c_str());
        button.SetProperty("DisabledImage", (stem + "_gray").c_str());
    }
    for (const char* view : {"gui_chat_common", "gui_chat_game"})
        gui::Widget(view).SetRelativePosition(m_fOffsetX / 800.0f, m_fOffsetY / 600.0f);
    gui::Show("gui_chat_input_cover", !m_bInputAllowed);
    ZURIRURI::CWidget common = gui::Widget("gui_chat_common");
    // In the club layout the common part of the panel hangs under the club information window;
    // otherwise it belongs to gui_chatting. TakeBackFrom undoes the first case.
    if (m_bClubLayout) {
        ZURIRURI::CWidget labs = gui::Widget("gui_chat_club_lab");
        labs.SetPosition(24.0f, 296.0f, true);
        labs.SetClippedByParent(false);
        gui::Widget("gui_club_club_common_info_chat_root").AddChild(&common);
    } else {
        gui::Widget("gui_chatting").AddChild(&common);
    }
    // One pass at once, so that the fresh values reach the widgets now. It takes the branch of the
    // view applied before the reset values, then ApplyInputView switches over.
    Update();
}

void CChatPanel::TakeBackFrom(ZURIRURI::CWidget window, ZURIRURI::CWidget root) {
    // In the club layout gui_chat_common may be inside the given window. It is moved home before
    // the base class does its own part. If gui_chatting already holds it, nothing needs moving.
    if (gui::Exists("gui_chat_common") && gui::Exists("gui_chatting")) {
        ZURIRURI::CWidget common = gui::Widget("gui_chat_common");
        if (gui::IsWithin(common, window) && !gui::IsWithin(common, gui::Widget("gui_chatting")))
            gui::Widget("gui_chatting").AddChild(&common);
    }
    CGlobalLayer::TakeBackFrom(window, root);
}

// ---- The view update ----

void CChatPanel::Update() {
    // The branch follows the applied view, not the wanted one. A change of m_bInputOpen therefore
    // shows at the end of this pass, and the steps of the new view start with the next.
    if (m_bAppliedInputOpen) {
        StepModeAndFocus();
        StepChatModeList();
        StepWhisperBar();
        StepOptionsAndTabs();
        StepEmotions();
        StepYells();
        StepFunctionMenu();
    } else {
        // With the input away no menu may stay open. Clearing the wanted flags before the steps
        // run lets them hide whatever is still on screen.
        m_bChatModeList = m_bPartnerList = m_bOptions = m_bEmotions = m_bFunctionMenu = false;
        StepChatModeList();
        StepWhisperBar();
        StepOptionsAndTabs();
        StepEmotions();
        StepFunctionMenu();
        StepGameFade();
    }
    ApplyInputView();
    // Allows one open or close per update. Whatever toggles the input clears this flag, so a
    // second event in the same pass cannot undo the first.
    m_bToggleArmed = true;
}

void CChatPanel::ApplyInputView() {
    // The wanted and the applied view are compared, so the widgets are touched only on a real
    // switch.
    if (m_bInputOpen == m_bAppliedInputOpen) return;
    m_bAppliedInputOpen = m_bInputOpen;
    // The view that goes out of sight takes its input's keyboard with it.
    gui::Show("gui_chat_common", m_bInputOpen);
    gui::Show("gui_chat_game", !m_bInputOpen);
    ZURIRURI::CMultiLineEditboxWidget output = gui::Widget("gui_chat_output");
    output.SetScrollbarStatus(ZURIRURI::EAutoObjStatus(2), false);
    output.SetUpdated(true, false);
    output.ClearSelection();
}

void CChatPanel::StepModeAndFocus() {
    if (m_nChatMode != m_nAppliedChatMode) {
        static const char* const kIndicators[] = {"gui_chat_button_n", "gui_chat_button_t",
                                                  "gui_chat_button_w", "gui_chat_button_c",
                                                  "gui_chat_button_o", "gui_chat_button_y"};
        // Types 2 to 6 map to indicators 1 to 5: whisper, type 3, lights index 2. Any other mode
        // falls back to the normal indicator.
        const int shown = m_nChatMode >= TYPE_TEAM && m_nChatMode <= TYPE_YELL ? m_nChatMode - 1 : 0;
        for (int i = 0; i < 6; ++i) gui::Show(kIndicators[i], i == shown);
        const bool yelling = m_nChatMode == TYPE_YELL;
        gui::Show("gui_chat_input", !yelling);
        gui::Show("gui_chat_yelling_input", yelling);
        if (yelling)
            EnterYellMode();
        else if (m_nAppliedChatMode == TYPE_YELL)
            LeaveYellMode();
        m_bWhisperBar = m_nChatMode == TYPE_WHISPER;
        // A whisper needs a name first, so the keyboard goes to the name field while that is empty
        // and to the text input otherwise. Exactly one of the two focus requests is set.
        m_bFocusName = m_bWhisperBar && gui::Widget("gui_chat_friend_name").GetTextLen() == 0;
        m_bFocusInput = !m_bFocusName;
        m_bPartnerList = false;
        m_nAppliedChatMode = m_nChatMode;
    }
    // The request is used up even where input is not allowed, so it cannot take the keyboard
    // later.
    if (m_bFocusInput) {
        m_bFocusInput = false;
        if (m_bInputAllowed) {
            for (const char* name : {"gui_chat_input", "gui_chat_yelling_input"}) {
                ZURIRURI::CEditboxWidget input = gui::Widget(name);
                // Only one of the two inputs is on show in a given mode, and only that one may get
                // the keyboard. Its caret goes behind the text so that typing carries on there.
                if (!input.IsVisible(true)) continue;
                input.Rise();
                input.SetCaratIndex(input.GetTextLen());
            }
        }
        // Raising the input could put it before these windows, so those on show are raised again
        // after it. The password field counts only while its own panel is visible.
        for (const char* front : {"gui_roomlist_practice", "gui_roomlist_pw_text", "gui_quest"}) {
            if (!gui::Exists(front)) continue;
            if (std::string(front) == "gui_roomlist_pw_text" &&
                !(gui::Exists("gui_roomlist_pw") && gui::Widget("gui_roomlist_pw").IsVisible()))
                continue;
            ZURIRURI::CWidget window = gui::Widget(front);
            if (window.IsVisible()) window.Rise();
        }
    }
    const int32_t ime = int32_t(ORVO_GetImeInputState());
    if (ime != m_nImeState) {
        m_nImeState = ime;
        // Only the layouts of editions with these input methods hold their buttons.
        if (gui::Exists("gui_chat_button_chinese")) gui::Show("gui_chat_button_chinese", ime == 1);
        if (gui::Exists("gui_chat_button_japanese")) gui::Show("gui_chat_button_japanese", ime == 2);
    }
}

void CChatPanel::EnterYellMode() {
    PostNotice(GuiText_Format(GuiText(1164), {YellingCards(), int32_t(m_nYellLimit)}));
    ZURIRURI::CEditboxWidget normal = gui::Widget("gui_chat_input");
    const unsigned caret = normal.GetCaratIndex();
    normal.SetText("");
    normal.SetCaratIndex(0);
    ZURIRURI::CEditboxWidget yell = gui::Widget("gui_chat_yelling_input");
    gui::SetTextW(yell, gui::TextW(normal));
    yell.SetCaratIndex(caret < m_nYellLimit ? caret : unsigned(m_nYellLimit));
}

void CChatPanel::LeaveYellMode() {
    ZURIRURI::CEditboxWidget yell = gui::Widget("gui_chat_yelling_input");
    ZURIRURI::CEditboxWidget normal = gui::Widget("gui_chat_input");
    // The text goes over first and the caret after it, because the caret position refers to the
    // text that was just copied.
    gui::SetTextW(normal, gui::TextW(yell));
    normal.SetCaratIndex(yell.GetCaratIndex());
}

void CChatPanel::StepChatModeList() {
    // The handlers only flip m_bChatModeList; the widget changes here, once for each difference.
    if (m_bChatModeList == m_bAppliedChatModeList) return;
    m_bAppliedChatModeList = m_bChatModeList;
    gui::Show("gui_chat_list", m_bChatModeList);
}

void CChatPanel::StepWhisperBar() {
    if (m_bWhisperBar != m_bAppliedWhisperBar) {
        m_bAppliedWhisperBar = m_bWhisperBar;
        gui::Show("gui_chat_whisper", m_bWhisperBar);
        if (!m_bWhisperBar) m_bPartnerList = false;
        for (size_t i = 1; i < sizeof kTabOutputs / sizeof kTabOutputs[0]; ++i) {
            // The bar takes 15 of the 600 units from the outputs, 148 instead of 163. All six are
            // resized, not only the visible one, and each is scrolled to its end so that the
            // latest line stays in view.
            gui::Widget(kTabOutputs[i]).SetRelativeSize(0.3925f, (m_bWhisperBar ? 148.0f : 163.0f) / 600.0f);
            ScrollToEnd(kTabOutputs[i]);
        }
        gui::Widget(kTabOutputs[0]).SetRelativeSize(0.3925f, (m_bWhisperBar ? 148.0f : 163.0f) / 600.0f);
        ScrollToEnd(kTabOutputs[0]);
    }
    if (m_bWhisperBar) {
        ZURIRURI::CListboxWidget list = gui::Widget("gui_chat_friend_list");
        if (m_bPartnerList) {
            if (m_bPartnerClear) list.ClearAllSelections();
            const unsigned count = list.GetItemCount();
            for (unsigned i = 0; i < count; ++i)
                list.SetItemTextCol(i, list.IsItemSelected(i) ? 0xFFFFFFFF : 0xFF000000, false);
            list.RequestRedraw();
        }
        m_bPartnerClear = false;
        // OnFriendSelect only notes the click, and the name is taken here.
        if (m_bPartnerPick) {
            m_bPartnerPick = false;
            const unsigned count = list.GetItemCount();
            // Counts down with an unsigned index: three items give 2, 1, 0, and an empty list
            // gives no pass at all. A plain i >= 0 test would never end.
            for (unsigned i = count; i-- > 0;) {
                if (!list.IsItemSelected(i)) continue;
                m_bPartnerList = false;
                const unsigned short* text = list.GetItemTextW(i);
                gui::SetTextW(
                    gui::Widget("gui_chat_friend_name"),
                    text != nullptr ? std::u16string(reinterpret_cast<const char16_t*>(text)) : u"");
                break;
            }
        }
        // Comes after a pick has filled the name field. The request was made by StepModeAndFocus,
        // which runs earlier in the same pass.
        if (m_bFocusName) {
            gui::Widget("gui_chat_friend_name").Rise();
            m_bFocusName = false;
        }
    }
    if (m_bPartnerList != m_bAppliedPartnerList) {
        m_bAppliedPartnerList = m_bPartnerList;
        gui::Show("gui_chat_whisper_list", m_bPartnerList);
    }
}

void CChatPanel::StepOptionsAndTabs() {
    if (m_bOptions != m_bAppliedOptions) {
        m_bAppliedOptions = m_bOptions;
        gui::Show("gui_chat_option", m_bOptions);
    }
    if (m_nOptionsMask != m_nAppliedOptionsMask) {
        m_nAppliedOptionsMask = m_nOptionsMask;
        const uint32_t bits[] = {0x2, 0x8, 0x10, 0x4};
        for (int i = 0; i < 4; ++i)
            gui::Show(Named("gui_chat_option_v%d", i + 1), (m_nOptionsMask & bits[i]) != 0);
    }
    // Everything below depends on the tab mask alone and would scroll the output to its end, so it
    // must not run in every pass, or the player could not scroll back.
    if (m_nTabMask == m_nAppliedTabMask) return;
    m_nAppliedTabMask = m_nTabMask;
    const bool tabs = m_nTabMask != 0;
    if (tabs) {
        gui::Show("gui_chat_lab", !m_bClubLayout);
        gui::Show("gui_chat_club_lab", m_bClubLayout);
        if (!m_bClubLayout) {
            gui::Show("gui_chat_lab4", m_bTeamTab);
            gui::Show("gui_chat_lab3", m_bClubTab);
        }
    }
    // These starting values stand for the tab with all types: the first tab of each row and the
    // common output. A value of -1 lights no tab, as for normal and team in the club row, which
    // has neither.
    int highlight = 0, clubHighlight = 0;
    const char* output = "gui_chat_output";
    switch (m_nTabMask) {
        case 0:
            highlight = clubHighlight = -1;
            break;
        case 2:
            highlight = 1, clubHighlight = -1, output = "gui_chat_output_n";
            break;
        case 4:
            highlight = 4, clubHighlight = -1, output = "gui_chat_output_t";
            break;
        case 8:
            highlight = 2, clubHighlight = 1, output = "gui_chat_output_w";
            break;
        case 16:
            highlight = 3, clubHighlight = 2, output = "gui_chat_output_c";
            break;
        case 32:
            highlight = 3, clubHighlight = 3, output = "gui_chat_output_co";
            break;
        default:
            break;
    }
    if (tabs) {
        for (int i = 0; i < 5; ++i) gui::Show(Named("gui_chat_biglab%d", i), i == highlight);
        for (int i = 0; i < 4; ++i) gui::Show(Named("gui_chat_club_biglab%d", i), i == clubHighlight);
    }
    for (const char* box : kTabOutputs) {
        // Wrapped in a string so that the names are compared by content; two plain char pointers
        // would be compared by address.
        const bool visible = std::string(box) == output;
        gui::Show(box, visible);
        if (visible) ScrollToEnd(box);
    }
}

void CChatPanel::StepEmotions() {
    if (m_bEmotions != m_bAppliedEmotions) {
        m_bAppliedEmotions = m_bEmotions;
        gui::Show("gui_chat_emotion", m_bEmotions);
    }
    // Page and hover changes wait while the picker is closed. The applied values keep the
    // difference, so it is drawn on the next opening.
    if (!m_bEmotions) return;
    if (m_nEmotionPage != m_nAppliedEmotionPage) {
        m_nAppliedEmotionPage = m_nEmotionPage;
        for (int i = 1; i <= kEmotionCells; ++i) {
            // The number of the cell's emotion, counted from 0 over all pages. Cells behind the
            // last emotion get the empty picture.
            const bool face = (i - 1) + m_nEmotionPage * kEmotionCells <= kEmotions - 1;
            const std::string image =
                face ? Named("set:face_all image:%03d_0", i) : "set:Default image:image";
            gui::SetImage(Named("gui_chat_emotion_text_%d", i), image);
        }
    }
    if (m_nHoveredEmotion != m_nAppliedHoveredEmotion) {
        m_nAppliedHoveredEmotion = m_nHoveredEmotion;
        for (int i = 1; i <= kEmotionCells; ++i)
            gui::Show(Named("gui_chat_emotion_%d", i), i == m_nHoveredEmotion + 1);
    }
}

void CChatPanel::StepFunctionMenu() {
    ZURIRURI::CWidget menu = gui::Widget("gui_chat_function");
    if (m_bFunctionMenu) {
        // The click position is scaled by the 800 by 600 layout, so a click at x 400 gives 0.5.
        menu.SetRelativePosition(m_fMenuX / 800.0f, m_fMenuY / 600.0f);
        // The second background lies behind the fourth function and later ones. The match
        // placement has three functions, so it stays hidden there.
        gui::Show("gui_chat_function2_bg", m_Functions[3] != 0);
    }
    menu.SetVisible(m_bFunctionMenu);
}

// ---- For other code ----

void CChatPanel::SetWhisperTarget(const std::u16string& name) {
    // Only requests are set here; the next open-view update applies them. The name is in its field
    // by then, so StepModeAndFocus finds it filled and gives the keyboard to the text input.
    m_nChatMode = TYPE_WHISPER;
    m_bFocusInput = true;
    gui::SetTextW(gui::Widget("gui_chat_friend_name"), name);
}

void CChatPanel::SetInputOpen(bool open) {
    // A second call before the next Update is dropped, so one key press that reaches two places
    // cannot close the input and open it again.
    if (!m_bToggleArmed) return;
    m_bInputOpen = open;
    m_bFocusInput = open;
    m_bToggleArmed = false;
}

void CChatPanel::CloseInput() {
    if (m_nPlacement != 2) return;
    m_bInputOpen = m_bFocusInput = false;
    // Applied at once and not at the next update, so the input is out of sight when the call
    // returns. Unlike SetInputOpen, this ignores the toggle flag.
    ApplyInputView();
    // A line put away unsent is given up: what was typed in it never starts the next one.
    for (const char* name : {"gui_chat_input", "gui_chat_yelling_input"})
        ZURIRURI::CEditboxWidget(gui::Widget(name)).SetText("");
    // The history cursor returns to the last entry, so recalling starts from the same place on the
    // next opening.
    m_itCursor = std::prev(m_History.end());
}

int32_t CChatPanel::GetHoveredEmotion() const {
    // Counts from 1 over all pages: on page 0 the cell with index 2 gives 3. Without a hover it is
    // -1, so the two cases never mix.
    return m_nHoveredEmotion == -1 ? -1 : m_nEmotionPage * kEmotionCells + m_nHoveredEmotion + 1;
}

// ---- Handlers ----

void CChatPanel::CloseMenus(bool chatModeList, bool partnerList, bool options, bool emotions) {
    // A true argument closes that menu; a false one leaves it as it is. Handlers pass false for
    // the menu they have just toggled, while the player function menu closes in any case.
    if (chatModeList) m_bChatModeList = false;
    if (partnerList) m_bPartnerList = false;
    if (options) m_bOptions = false;
    if (emotions) m_bEmotions = false;
    m_bFunctionMenu = false;
}

bool CChatPanel::OnImeOn(const ORVOGUI::CEventArgs& args) {
    return StateView() == nullptr || Stage_ImeOn(*StateView(), args);
}

bool CChatPanel::OnImeOff(const ORVOGUI::CEventArgs&) {
    return StateView() == nullptr || Stage_ImeOff(*StateView());
}

bool CChatPanel::OnListOff(const ORVOGUI::CEventArgs&) {
    CloseMenus(true, true, true, false);
    return true;
}

bool CChatPanel::OnSelectChatMode(const ORVOGUI::CEventArgs& args) {
    if (MouseButton(args) != kLeft) return true;
    m_bChatModeList = !m_bChatModeList;
    CloseMenus(false, true, true, true);
    return true;
}

bool CChatPanel::OnChatModeSelect(const ORVOGUI::CEventArgs& args) {
    if (MouseButton(args) != kLeft) return true;
    m_bChatModeList = false;
    // The low byte of the button's user data is the chat type that ApplyPlacement stored there.
    m_nChatMode = int32_t(EventUserData(args) & 0xFF);
    m_bFocusInput = true;
    m_bFunctionMenu = false;
    return true;
}

bool CChatPanel::OnFriendSelect(const ORVOGUI::CEventArgs& args) {
    if (MouseButton(args) != kLeft) return true;
    m_bPartnerPick = true;
    m_bFocusInput = true;
    m_bFunctionMenu = false;
    return true;
}

bool CChatPanel::OnFriendSelectClear(const ORVOGUI::CEventArgs&) {
    m_bPartnerClear = true;
    m_bFunctionMenu = false;
    return true;
}

bool CChatPanel::OnChatListOn(const ORVOGUI::CEventArgs& args) {
    if (MouseButton(args) != kLeft) return true;
    m_bPartnerList = !m_bPartnerList;
    CloseMenus(true, false, true, true);
    return true;
}

bool CChatPanel::OnSendText(const ORVOGUI::CEventArgs& args) {
    if (MouseButton(args) != kLeft) return true;
    m_bFunctionMenu = false;
    // The input closes only when SubmitInput reports success, and only in the match placement;
    // elsewhere it stays open for the next line.
    if (SubmitInput() && m_nPlacement == 2 && m_bToggleArmed)
        m_bInputOpen = m_bFocusInput = m_bToggleArmed = false;
    return true;
}

bool CChatPanel::OnEmotionSelect(const ORVOGUI::CEventArgs& args) {
    if (MouseButton(args) == kLeft) InsertEmotion();
    return true;
}

void CChatPanel::InsertEmotion() {
    const int32_t k = m_nHoveredEmotion + m_nEmotionPage * kEmotionCells;
    // A negative hover must be tested on its own: on page 1 it would still give a valid number,
    // the last emotion of the page before.
    if (m_nHoveredEmotion < 0 || k < 0 || k >= kEmotions) return;
    // An emotion is a single character from kEmotionBase on, so it travels within the text. It is
    // appended to the end of whichever input is on show, not put in at the caret.
    const std::u16string emotion(1, char16_t(kEmotionBase + k));
    ZURIRURI::CWidget yell = gui::Widget("gui_chat_yelling_input");
    gui::SetTextW(yell.IsVisible(true) ? yell : gui::Widget("gui_chat_input"), emotion, true);
    m_bFocusInput = true;
}

bool CChatPanel::OnEmotionEnter(const ORVOGUI::CEventArgs& args) {
    m_nHoveredEmotion = int32_t(EventUserData(args) & 0xFFFF);
    // The last page may be only partly filled, and its empty cells count as no hover, so a click
    // on them inserts nothing.
    if (m_nEmotionPage * kEmotionCells + m_nHoveredEmotion > kEmotions - 1) m_nHoveredEmotion = -1;
    return OnTipsEnter(args);
}

bool CChatPanel::OnEmotionLeave(const ORVOGUI::CEventArgs&) {
    m_nHoveredEmotion = -1;
    Tips_Leave();
    return true;
}

bool CChatPanel::OnEmotionOn(const ORVOGUI::CEventArgs& args) {
    if (MouseButton(args) != kLeft) return true;
    m_bEmotions = !m_bEmotions;
    CloseMenus(true, true, true, false);
    return true;
}

bool CChatPanel::OnEmotionPrior(const ORVOGUI::CEventArgs& args) {
    if (MouseButton(args) == kLeft && m_nEmotionPage > 0) --m_nEmotionPage;
    return true;
}

bool CChatPanel::OnEmotionNext(const ORVOGUI::CEventArgs& args) {
    // The next page must hold at least one emotion. Its first one has the number (page + 1) *
    // kEmotionCells, which has to be below kEmotions.
    if (MouseButton(args) == kLeft && (m_nEmotionPage + 1) * kEmotionCells < kEmotions) ++m_nEmotionPage;
    return true;
}

bool CChatPanel::OnOptionOn(const ORVOGUI::CEventArgs& args) {
    if (MouseButton(args) != kLeft) return true;
    m_bOptions = !m_bOptions;
    CloseMenus(true, true, false, true);
    return true;
}

bool CChatPanel::OnOptionClose(const ORVOGUI::CEventArgs& args) {
    if (MouseButton(args) == kLeft) m_bOptions = false;
    return true;
}

bool CChatPanel::OnOptionChange(const ORVOGUI::CEventArgs& args) {
    if (MouseButton(args) != kLeft) return true;
    const uint32_t bit = uint32_t(EventUserData(args));
    // Flips one bit: mask 0xFFFF with bit 8 becomes 0xFFF7, and a second click brings 0xFFFF back.
    // AddMessage reads this mask to decide what enters the common and match outputs.
    m_nOptionsMask = (m_nOptionsMask & bit) != 0 ? m_nOptionsMask & ~bit : m_nOptionsMask | bit;
    return true;
}

bool CChatPanel::OnLabChange(const ORVOGUI::CEventArgs& args) {
    if (MouseButton(args) != kLeft) return true;
    // A tab sets both what is shown and where the next line is sent. The whisper tab holds
    // 0x4C0008: the mask is 8, which is 1 shifted by 3, so the mode becomes 3.
    m_nTabMask = uint32_t(EventUserData(args) & 0xFFFF);
    if (m_nTabMask == kAllTabs) {
        m_nChatMode = TYPE_NORMAL;
    } else {
        for (int i = 0; i <= 12; ++i)
            if (m_nTabMask == (1u << i)) m_nChatMode = i;
    }
    CloseMenus(true, false, true, true);
    return true;
}

bool CChatPanel::OnNoList(const ORVOGUI::CEventArgs& args) {
    if (MouseButton(args) == kLeft) CloseMenus(true, false, true, true);
    return true;
}

bool CChatPanel::OnShowFunctionList(const ORVOGUI::CEventArgs& args) {
    if (MouseButton(args) != kRight) return true;
    ZURIRURI::CMultiLineEditboxWidget box = gui::EventWindow(args);
    const ORVOGUI::CVector2 mouse = MousePosition(args);
    unsigned index = 0;
    const unsigned line = box.GetLineIndexByPos(mouse, &index);
    if (line == unsigned(-1)) return true;
    const unsigned short* raw = box.GetLineTextW(line);
    const std::u16string text = raw != nullptr ? std::u16string(reinterpret_cast<const char16_t*>(raw)) : u"";
    // The name is what stands between the first pair of brackets, and the click must fall inside
    // them. In "[abc]:>hi" they are at 0 and 4, so positions 1 to 3 open the menu for "abc", while
    // a click on the text does nothing.
    const size_t open = text.find(u'['), close = text.find(u']');
    if (open == std::u16string::npos || close == std::u16string::npos || !(index > open && index < close))
        return true;
    const std::u16string name = text.substr(open + 1, close - open - 1);
    const uint32_t id = StateView() != nullptr ? guiview::RecordChatPartner(*StateView(), name, 0) : 0;
    const int32_t own = SYSTEMINFO != nullptr ? SYSTEMINFO->GetLocalCharacterId() : -1;
    // Rejects a name with no usable id and the player's own character, so the menu always has
    // another character as its target.
    if (id == 0 || id == uint32_t(-1) || int32_t(id) == own) return true;
    // The id and the name are both kept: invitations and relations need the id, a whisper the
    // name, and a mail both.
    m_nMenuTarget = id;
    m_strMenuTarget = name;
    m_fMenuX = mouse.x;
    m_fMenuY = mouse.y;
    m_bFunctionMenu = true;
    return true;
}

bool CChatPanel::OnFunctionList(const ORVOGUI::CEventArgs& args) {
    if (MouseButton(args) != kLeft) return true;
    CGuiStateView* view = StateView();
    switch (int32_t(EventUserData(args))) {
        case 1:
            // Adding and blocking share one call; the last argument is false for the first and
            // true for the second.
            if (view != nullptr) guiview::AddRelation(*view, m_nMenuTarget, false);
            break;
        case 2:
            if (view != nullptr) guiview::AddRelation(*view, m_nMenuTarget, true);
            break;
        case 4:
            if (view != nullptr) guiview::InviteToRoom(*view, m_nMenuTarget, ChannelNumber());
            break;
        case 6:
            if (view != nullptr) guiview::WriteMailTo(*view, m_strMenuTarget, m_nMenuTarget);
            break;
        case 7:
            SetWhisperTarget(m_strMenuTarget);
            break;
        default:
            break;
    }
    m_bFunctionMenu = false;
    return true;
}

bool CChatPanel::OnTipsEnter(const ORVOGUI::CEventArgs& args) {
    Tips_Enter(args);
    return true;
}

bool CChatPanel::OnTipsLeave(const ORVOGUI::CEventArgs&) {
    Tips_Leave();
    return true;
}

bool CChatPanel::OnTipsMove(const ORVOGUI::CEventArgs& args) {
    Tips_Move(args);
    return true;
}

// ---- Keys ----

std::u16string CChatPanel::ActiveInputName() const {
    // Finds which of the three fields has the keyboard. An empty result tells OnKeyUp that the
    // panel is not being typed in.
    for (const char* name : {"gui_chat_yelling_input", "gui_chat_input", "gui_chat_friend_name"})
        if (gui::Widget(name).IsActive()) return platform::Utf8ToUtf16(name);
    return u"";
}

int CChatPanel::OnKeyUp(ORVO_UEvent* event) {
    // A missing event gives key 0, which matches none of the keys handled here.
    const int key = event != nullptr ? event->key.scan_code : 0;
    const bool enter = key == kKeyReturn || key == kKeyPadEnter;
    // In a match Escape puts an open line away, wherever the keyboard is (a click on the pitch
    // or a panel may have taken it), so that it never stays over the match.
    if (key == kKeyEscape && m_nPlacement == 2 && m_bInputOpen) {
        // The output is raised so that the keyboard leaves the input before it is hidden.
        gui::Widget("gui_chat_output").Rise();
        CloseInput();
        return 0;
    }
    const std::u16string active = m_bInputOpen ? ActiveInputName() : u"";
    if (!active.empty()) {
        if (key == kKeyEscape) {
            gui::Widget("gui_chat_output").Rise();
        } else if (enter) {
            // Enter in the name field sends nothing. It moves on to the text input, so a whisper
            // takes one Enter for the name and one for the line.
            if (active == u"gui_chat_friend_name")
                m_bFocusInput = true;
            else if (SubmitInput() && m_nPlacement == 2)
                SetInputOpen(false);
        } else if (key == kKeyUp || key == kKeyDown) {
            RecallHistory(key == kKeyUp);
        }
        // While a field has the keyboard, every key ends here with 0, not only those handled
        // above, so typed letters are kept apart from the keys that return 1.
        return 0;
    }
    // Reached when the line is open but no field has the keyboard: Enter then closes it in the
    // match placement. The flag keeps this from undoing an opening made since the last update.
    if (enter && m_nPlacement == 2 && m_bInputOpen && m_bToggleArmed)
        m_bInputOpen = m_bFocusInput = m_bToggleArmed = false;
    return 1;
}
