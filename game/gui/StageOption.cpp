/*
 * Runs the option screen as a cycle of load, edit and apply. OnEnter resets the screen and puts
 * into the windows' user data the numbers their handlers read back later. OpenPage hides the main
 * panel, and ShowPage copies the page's options into the m_n members. Clicks and scroll events
 * change those members and call FillControls, which redraws the page from them. ApplyPage then
 * stores the current page's members in SYSTEMINFO. Questions share one box, whose user data
 * carries the action a yes will run.
 */
#include "gui/StageOption.h"

#include <cmath>

#include "api/ZuriRURIWidgets.h"
#include "data/GameSettings.h"
#include "data/SystemInfo.h"
#include "gui/GUIState.h"
#include "gui/ProfileFile.h"
#include "gui/StageKit.h"
#include "gui/Stages.h"
#include "kernel/print.h"
#include "platform/TextCodec.h"
#include "system/GameApp.h"
#include "system/GameClient.h"
#include "system/SoundManager.h"

namespace {

constexpr const char* kMain = "gui_option_main";
constexpr const char* kHideLayer = "gui_option_hidelayer";
constexpr const char* kBox = "gui_option_msgbox_hidelayer";
constexpr const char* kBoxText = "gui_option_msgbox_text";
constexpr const char* kAntialiasing = "gui_option_optiontype1_scrollbar";
constexpr const char* kCartoon = "gui_option_optiontype1_cartoon_v";
constexpr const char* kShadow = "gui_option_optiontype1_shadow_v";
constexpr const char* kMusic = "gui_option_optiontype2_scrollbar0";
constexpr const char* kEffects = "gui_option_optiontype2_scrollbar1";
constexpr const char* kMusicMute = "gui_option_optiontype2_bgmmute";
constexpr const char* kEffectsMute = "gui_option_optiontype2_semute";
constexpr const char* kSection = "Short Message";
// Bits as SetMessageButtons tests them: 1 is ok, 2 is yes and 4 is no, so 6 = 2 | 4 shows yes and
// no without ok.
constexpr uint32_t kButtonsYesNo = 6;
constexpr uint32_t kButtonOk = 1;
// Counted in UTF-16 units. SaveShortMessages cuts a text to one unit less, 99, before it filters
// and writes it.
constexpr size_t kShortMessageBuffer = 100;

// Calls the given getter on the global settings, or falls back to builtIn while SETTINGS is null.
// The parameter type admits getters of the form uint32_t() const, so one with another signature
// needs its own path.
int32_t Default(uint32_t (CGameSettings::*getter)() const, uint32_t builtIn) {
    return int32_t(SETTINGS != nullptr ? (SETTINGS->*getter)() : builtIn);
}
int32_t ControlTypeDefault() {
    return Default(&CGameSettings::GetControlType, 0);
}
int32_t ShadowDefault() {
    return Default(&CGameSettings::GetGraphicShadow, 0);
}
int32_t BgmDefault() {
    return Default(&CGameSettings::GetBGMSound, 5);
}
int32_t SeDefault() {
    return Default(&CGameSettings::GetSESound, 5);
}
// Its caller uses the result as a yes or no: the built-in 1 ends up as 2 in m_nCartoon.
int32_t CartoonDefault() {
    return Default(&CGameSettings::GetGraphicCartoonRendering, 1);
}
int32_t AntialiasingDefault() {
    return Default(&CGameSettings::GetGraphicAntialiasing, 0);
}

// Gives 0 while SYSTEMINFO is missing. Zero is within the range of every option read here, so a
// page then opens on zeros and not on the settings' defaults.
int32_t Option(int index) {
    return SYSTEMINFO != nullptr ? SYSTEMINFO->GetOption(index) : 0;
}

std::string Page(int page) {
    return stagekit::Named("gui_option_optiontype%d", page);
}

// The page number is fixed at 0 because these boxes belong to the control type page: type 1 gives
// "gui_option_optiontype0_type1".
std::string ControlTypeBox(int type) {
    return stagekit::Named("gui_option_optiontype%d_type%d", 0, type);
}

// k counts from 0, while the file's keys and the default texts count from 1: box 0 goes with key
// "1" and text 3701.
std::string ShortMessageBox(int k) {
    return stagekit::Named("gui_option_shortmsg_text%d", k);
}

void SetSelected(const char* name, bool selected) {
    if (stagekit::Exists(name)) ZURIRURI::CCheckboxWidget(ZURIRURI::GetWidget(name)).SetSelected(selected);
}

// A missing box reads as not selected, so without a silence box ApplyPage stores the level itself.
bool IsSelected(const char* name) {
    return stagekit::Exists(name) && ZURIRURI::CCheckboxWidget(ZURIRURI::GetWidget(name)).IsSelected();
}

void SetScroll(const char* name, int32_t position) {
    if (stagekit::Exists(name))
        ZURIRURI::CScrollbarWidget(ZURIRURI::GetWidget(name)).SetScrollPosition(float(position));
}

// The small blue scroll bar of a level: its images, the sizes of its document and steps.
void SetUpScrollbar(const char* name, float documentSize, uintptr_t userData) {
    // The name is not tested here, so the caller must know that the window exists, as OnEnter
    // does. The document sizes passed in, 10 and 5, equal the number of levels SetControlValue
    // accepts, 0 to 9 and 0 to 4, with one level to a step.
    ZURIRURI::CScrollbarWidget bar(ZURIRURI::GetWidget(name));
    bar.SetProperty("ThumbTrackAreaImage", "set:Default image:smallx_stick");
    bar.SetProperty("NormalThumbImage", "set:Default image:small_blue_ball_normal");
    bar.SetProperty("HoverThumbImage", "set:Default image:small_blue_ball_on");
    bar.SetProperty("PushedThumbImage", "set:Default image:small_blue_ball_on");
    bar.SetDocumentSize(documentSize);
    bar.SetPageSize(1.0f);
    bar.SetStepSize(1.0f, ZURIRURI::E_SBT_INC);
    bar.SetStepSize(1.0f, ZURIRURI::E_SBT_DEC);
    // The pointer is just a carrier for the number and must not be followed. OnScrollbarPosChanged
    // reads it back as the index for SetControlValue.
    bar.SetUserData(reinterpret_cast<void*>(userData));
}

void ShowAndEnable(const char* name, bool on) {
    stagekit::Show(name, on);
    stagekit::Enable(name, on);
}

}  // namespace

CStageOption::CStageOption() {
    // Static, so the table stays valid after the constructor has returned and is shared by all
    // instances; Bind ties its entries to this one.
    static const CStageHandlerEntry<CStageOption> kHandlers[] = {
        {"OnMouseClickMainMenu", &CStageOption::OnMouseClickMainMenu},
        {"OnMouseClickConfirm", &CStageOption::OnMouseClickConfirm},
        {"OnMouseClickCancel", &CStageOption::OnMouseClickCancel},
        {"OnMouseClickDefault", &CStageOption::OnMouseClickDefault},
        {"OnMouseClickCheckBox", &CStageOption::OnMouseClickCheckBox},
        {"OnMouseClickOptionType", &CStageOption::OnMouseClickOptionType},
        {"OnMouseEnterOptionType", &CStageOption::OnMouseEnterOptionType},
        {"OnMouseLeaveOptionType", &CStageOption::OnMouseLeaveOptionType},
        {"OnMouseClickMsgBoxYes", &CStageOption::OnMouseClickMsgBoxYes},
        {"OnMouseClickMsgBoxNo", &CStageOption::OnMouseClickMsgBoxNo},
        {"OnSmallBlueScrollbarPosChanged", &CStageOption::OnScrollbarPosChanged},
        {"DefaultMessage", &CStageOption::OnDefaultMessage},
        {"CloseMessage", &CStageOption::OnCloseMessage},
        {"ConfirmMessage", &CStageOption::OnConfirmMessage},
        {"IMEOn", &CStageOption::OnImeOn},
        {"IMEOff", &CStageOption::OnImeOff},
    };
    m_Handlers.Bind(this, kHandlers, m_HandlerMap);
}

// A second, hand-kept list of the names in the constructor's table. Nothing ties the two together,
// so a handler that is added, renamed or removed has to be changed in both.
std::vector<std::string> CStageOption::HandlerNames() {
    return {"OnMouseClickMainMenu",
            "OnMouseClickConfirm",
            "OnMouseClickCancel",
            "OnMouseClickDefault",
            "OnMouseClickCheckBox",
            "OnMouseClickOptionType",
            "OnMouseEnterOptionType",
            "OnMouseLeaveOptionType",
            "OnMouseClickMsgBoxYes",
            "OnMouseClickMsgBoxNo",
            "OnSmallBlueScrollbarPosChanged",
            "DefaultMessage",
            "CloseMessage",
            "ConfirmMessage",
            "IMEOn",
            "IMEOff"};
}

// ---- Entry and keys ----

void CStageOption::OnEnter(int) {
    // -1 stands for no page: ShowPage returns at once, and a scroll or control type event arriving
    // during the set-up below is refused by its handler instead of editing a value.
    m_nPage = -1;
    for (int p = 0; p < kPages; ++p) {
        // The buttons of the main panel get the numbers 0 to 6, by which OnMouseClickMainMenu
        // chooses between opening a page, asking a question and closing the screen.
        stagekit::SetUserData(stagekit::Named("gui_option_main_optiontype%d_button", p), uintptr_t(p));
        if (stagekit::Exists(Page(p))) stagekit::Show(Page(p), false);  // not every page has windows
    }
    for (int t = 0; t < 2; ++t) stagekit::SetUserData(ControlTypeBox(t), uintptr_t(t));
    const struct {
        const char* bar;
        const char* mute;
        uintptr_t data;
    } sound[] = {{kMusic, kMusicMute, 2}, {kEffects, kEffectsMute, 3}};
    // A level and its silence box share one number, 2 for music and 3 for effects. If either
    // window is missing, the pair is skipped whole.
    for (const auto& s : sound) {
        if (!stagekit::Exists(s.bar) || !stagekit::Exists(s.mute)) continue;
        SetUpScrollbar(s.bar, 10.0f, s.data);
        stagekit::SetUserData(s.mute, s.data);
        SetSelected(s.mute, false);
    }
    if (stagekit::Exists(kAntialiasing) && stagekit::Exists(kMusicMute)) {
        // The numbers 5, 4 and 1 reach SetControlValue as option indices, so they must agree with
        // the OPTION_ values. OnMouseClickCheckBox also compares with 4 and 1 literally; a change
        // here has to be made there too.
        SetUpScrollbar(kAntialiasing, 5.0f, 5);
        ZURIRURI::GetWidget(kAntialiasing).SetProperty("ThumbWidthRatio", "0.05");
        SetSelected(kCartoon, false);
        stagekit::SetUserData(kCartoon, 4);
        SetSelected(kShadow, false);
        stagekit::SetUserData(kShadow, 1);
    }
    HideMessageBox();
    stagekit::Raise(kHideLayer);
    // The three bars are switched by their own names, apart from the page windows. ShowPage turns
    // on those that belong to the page it opens.
    for (const char* bar : {kAntialiasing, kMusic, kEffects}) ShowAndEnable(bar, false);
}

int CStageOption::OnKeyUp(ORVO_UEvent* event) {
    const int code = stagekit::KeyCode(event);
    // OpenPage hides the main panel, so its visibility doubles as the sign that no page is open. A
    // missing event gives code 0, which matches neither key.
    if ((code == stagekit::kKeyEscape || code == stagekit::kKeyEnter) && IsMainPanelShown() &&
        GUIState() != nullptr)
        GUIState()->CloseOptions();
    return 0;
}

// ---- Pages ----

void CStageOption::ShowMainPanel(bool show) {
    stagekit::Show(kMain, show);
}

bool CStageOption::IsMainPanelShown() const {
    return stagekit::IsShown(kMain);
}

void CStageOption::OpenPage(int32_t page) {
    m_strHovered.clear();
    // Must be set before ShowPage, which takes the page from this member and not from an argument.
    m_nPage = page;
    ShowMainPanel(false);
    ShowPage(true);
}

// Showing loads the page's options afresh; hiding leaves m_nPage and the edited members as they
// are. That is how cancel works: nothing is undone, but the next opening overwrites the dropped
// edits.
void CStageOption::ShowPage(bool show) {
    if (m_nPage < 0 || m_nPage >= kPages || !stagekit::Exists(Page(m_nPage))) return;
    ShowAndEnable(Page(m_nPage).c_str(), show);
    if (m_nPage == 2) {
        ShowAndEnable(kMusic, show);
        ShowAndEnable(kEffects, show);
    }
    if (m_nPage == 1) ShowAndEnable(kAntialiasing, show);
    if (!show) return;
    switch (m_nPage) {
        case 0:
            m_nControlType =
                Option(OPTION_CONTROL_TYPE) > 1 ? ControlTypeDefault() : Option(OPTION_CONTROL_TYPE);
            break;
        case 1:
            m_nShadow = Option(OPTION_SHADOW);
            // Any non-zero option becomes 2, the value used here for on, so a stored 1 is written
            // back as 2 when the page is confirmed.
            m_nCartoon = Option(OPTION_CARTOON) != 0 ? 2 : 0;
            m_nAntialiasing = Option(OPTION_FSAA) > 4 ? AntialiasingDefault() : Option(OPTION_FSAA);
            break;
        case 2:
            // The default replaces an out-of-range level in the edited copy only. A stored 12
            // shows as BgmDefault, which is 5 without settings, while SYSTEMINFO keeps 12 until
            // the page is confirmed.
            m_nBgmVolume = Option(OPTION_BGM_VOLUME) > 9 ? BgmDefault() : Option(OPTION_BGM_VOLUME);
            m_nSeVolume = Option(OPTION_SE_VOLUME) > 9 ? SeDefault() : Option(OPTION_SE_VOLUME);
            break;
        // The short message page ends here, having no option values; LoadShortMessages has filled
        // its boxes before the page is opened.
        default:
            return;
    }
    FillControls();
}

// Pages other than 0 to 2 match no case, so this can be called with any m_nPage, even -1, as
// SetCartoonMode may do while no page is open.
void CStageOption::FillControls() {
    switch (m_nPage) {
        case 0:
            for (int t = 0; t < 2; ++t) {
                // Both boxes are set on every pass, so they behave like radio buttons: choosing
                // type 1 also clears type 0 and hides its "_bg" window.
                SetSelected(ControlTypeBox(t).c_str(), t == m_nControlType);
                stagekit::Show(ControlTypeBox(t) + "_bg", t == m_nControlType);
            }
            break;
        case 1:
            SetScroll(kAntialiasing, m_nAntialiasing);
            ORVO_Print("Antialiasing_Scrollbar val=%d\n\n", m_nAntialiasing);
            SetSelected(kCartoon, m_nCartoon != 0);
            SetSelected(kShadow, m_nShadow != 0);
            break;
        case 2:
            SetScroll(kMusic, m_nBgmVolume);
            ORVO_Print("\nBGMSound_ScrollBar val=%d\n\n", m_nBgmVolume);
            SetScroll(kEffects, m_nSeVolume);
            ORVO_Print("\nSESound_ScrollBar val=%d\n\n", m_nSeVolume);
            // The tick follows from the level. Dragging the bar to 0 ticks the silence box, and
            // any other level clears it.
            SetSelected(kMusicMute, m_nBgmVolume == 0);
            SetSelected(kEffectsMute, m_nSeVolume == 0);
            break;
        default:
            break;
    }
}

// Changes the edited member alone; the caller redraws with FillControls. The unsigned casts let
// one comparison catch both ends: -1 turns into 4294967295 and gets the default just as 10 does
// for a volume. An unknown index changes nothing.
void CStageOption::SetControlValue(int index, int32_t value) {
    switch (index) {
        case OPTION_CONTROL_TYPE:
            m_nControlType = uint32_t(value) > 1 ? ControlTypeDefault() : value;
            break;
        case OPTION_SHADOW:
            m_nShadow = value;
            break;
        case OPTION_BGM_VOLUME:
            m_nBgmVolume = uint32_t(value) > 9 ? BgmDefault() : value;
            break;
        case OPTION_SE_VOLUME:
            m_nSeVolume = uint32_t(value) > 9 ? SeDefault() : value;
            break;
        case OPTION_CARTOON:
            m_nCartoon = value != 0 ? 2 : 0;
            break;
        case OPTION_FSAA:
            m_nAntialiasing = uint32_t(value) > 4 ? AntialiasingDefault() : value;
            break;
        default:
            break;
    }
}

// Takes the mode as given, without turning it into 0 or 2 as SetControlValue does. The tick is
// redrawn only if page 1 is the current one.
void CStageOption::SetCartoonMode(int32_t mode) {
    m_nCartoon = mode;
    FillControls();
}

// Writes the current page only, because the members of other pages may still hold edits that were
// cancelled.
void CStageOption::ApplyPage() {
    if (SYSTEMINFO == nullptr) return;
    switch (m_nPage) {
        case 0:
            SYSTEMINFO->SetOption(OPTION_CONTROL_TYPE, uint32_t(m_nControlType));
            break;
        case 1:
            SYSTEMINFO->SetOption(OPTION_SHADOW, uint32_t(m_nShadow));
            // With a GUI state the cartoon value goes through it; the direct write to the option
            // is the fallback without one.
            if (GUIState() != nullptr)
                GUIState()->SetCartoonRendering(m_nCartoon);
            else
                SYSTEMINFO->SetOption(OPTION_CARTOON, uint32_t(m_nCartoon));
            SYSTEMINFO->SetOption(OPTION_FSAA, uint32_t(m_nAntialiasing));
            break;
        case 2:
            // Both options are written before the sound manager is called, and it is given the
            // stored values, not the members. A ticked silence box therefore reaches it as 0 too.
            SYSTEMINFO->SetOption(OPTION_BGM_VOLUME, IsSelected(kMusicMute) ? 0u : uint32_t(m_nBgmVolume));
            SYSTEMINFO->SetOption(OPTION_SE_VOLUME, IsSelected(kEffectsMute) ? 0u : uint32_t(m_nSeVolume));
            if (CSoundManager* sound = SoundManager()) {
                sound->SetBgmVolume(unsigned(Option(OPTION_BGM_VOLUME)));
                sound->SetSeVolume(unsigned(Option(OPTION_SE_VOLUME)));
            }
            break;
        default:
            break;
    }
}

// ---- The question box ----

void CStageOption::ShowMessageBox(const std::u16string& text, const char* font, uint32_t buttons,
                                  int32_t action) {
    // A box that is already open wins: the new question is dropped, not queued, so the stored
    // action cannot change beneath the text the player is reading.
    if (!stagekit::Exists(kBox) || stagekit::IsShown(kBox)) return;
    stagekit::Show(kBox, true);
    // The detour through intptr_t extends the sign, so ACTION_NONE, -1, comes back as -1 when
    // OnMouseClickMsgBoxYes reads it and matches no action.
    stagekit::SetUserData(kBox, uintptr_t(intptr_t(action)));
    if (stagekit::Exists(kBoxText)) {
        ZURIRURI::CMultiLineEditboxWidget box(ZURIRURI::GetWidget(kBoxText));
        box.SetReadOnly(true, false);
        if (font != nullptr) box.SetFont(font);
    }
    stagekit::SetText(kBoxText, text);
    SetMessageButtons(buttons);
}

// Sets all three buttons on each call, so none is left over from the previous question.
void CStageOption::SetMessageButtons(uint32_t buttons) {
    stagekit::Show("gui_option_msgbox_ok", (buttons & 1) != 0);
    stagekit::Show("gui_option_msgbox_yes", (buttons & 2) != 0);
    stagekit::Show("gui_option_msgbox_no", (buttons & 4) != 0);
}

void CStageOption::HideMessageBox() {
    stagekit::Show(kBox, false);
}

void CStageOption::BackToCharacterChoice() {
    // The flag is set before the lobby is left, so it is already in place when ExitLobby runs. The
    // GUI state is tested again below because the lobby is left even without one.
    if (GUIState() != nullptr) GUIState()->m_bReturnToCharacterSelection = true;
    if (GAMECLIENT != nullptr) GAMECLIENT->ExitLobby();
    if (GUIState() == nullptr) return;
    for (EStageId id : {STAGE_ACTION_COACH, STAGE_SKILL})
        if (CStageBase* stage = GUIState()->GetStage(id)) stage->OnEnter(4);
}

// ---- The short messages ----

std::u16string CStageOption::ShortMessagePath() {
    const char16_t* folder = GameApp() != nullptr ? GameApp()->GetUserDataFolder() : u"";
    // Without a user data folder there is no file (never one at the root).
    if (folder == nullptr || folder[0] == 0) return std::u16string();
    // Joined without a separator, so the folder or text 0 has to bring it.
    return std::u16string(folder) + stagekit::Text(0);
}

void CStageOption::LoadShortMessages() {
    const std::u16string path = ShortMessagePath();
    for (int k = 1; k <= kShortMessages; ++k) {
        const std::u16string fallback = stagekit::Text(3700 + k);
        const std::u16string key = platform::Utf8ToUtf16(std::to_string(k));
        std::u16string text =
            path.empty() ? fallback : ProfileFile_Read(path, kSection, key, fallback, kShortMessageBuffer);
        // A text that is too long is replaced, not cut: 13 units under key "1" give text 3701.
        // Confirming the page then saves that default over the stored text.
        if (text.empty() || text.size() > size_t(kShortMessageUnits)) text = fallback;
        const std::string box = ShortMessageBox(k - 1);
        stagekit::SetText(box, text);
        if (stagekit::Exists(box))
            ZURIRURI::CEditboxWidget(ZURIRURI::GetWidget(box.c_str())).SetMaxTextLen(kShortMessageUnits);
    }
}

// Works in two passes, filtering all nine texts before writing the first. If the ninth is masked,
// the eight before it stay unwritten as well.
bool CStageOption::SaveShortMessages() {
    std::u16string texts[kShortMessages];
    bool masked = false;
    for (int k = 0; k < kShortMessages; ++k) {
        std::u16string text = stagekit::Text(ShortMessageBox(k));
        if (text.size() > kShortMessageBuffer - 1) text.resize(kShortMessageBuffer - 1);
        // The filter changes the text in place, so this copy is what shows whether anything was
        // masked.
        const std::u16string before = text;
        if (GameApp() != nullptr && !text.empty()) GameApp()->FilterChatText(&text[0], u'*');
        masked = masked || text != before;
        stagekit::SetText(ShortMessageBox(k), text);
        texts[k] = text;
    }
    if (masked) {
        ShowMessageBox(stagekit::Text(2500), stagekit::MessageFont(), kButtonOk, ACTION_NONE);
        return false;
    }
    // The page closes before the path is known, so without a user data folder the screen looks the
    // same and the result is still true.
    ShowPage(false);
    ShowMainPanel(true);
    const std::u16string path = ShortMessagePath();
    if (path.empty()) return true;
    for (int k = 0; k < kShortMessages; ++k)
        ProfileFile_Write(path, kSection, platform::Utf8ToUtf16(std::to_string(k + 1)), texts[k]);
    return true;
}

// ---- Handlers ----

bool CStageOption::OnMouseClickMainMenu(const ORVOGUI::CEventArgs& args) {
    ZURIRURI::CWidget window = stagekit::EventWindow(args);
    // The validity test matters because UserData gives 0 for an unknown window, and 0 would open
    // the control type page.
    if (stagekit::MouseButton(args) != 0 || !window.IsValid()) return true;
    const uintptr_t b = stagekit::UserData(window);
    if (b <= 2) OpenPage(int32_t(b));
    if (b == 6) {
        // The boxes must be filled first, since ShowPage loads nothing for page 6.
        LoadShortMessages();
        OpenPage(6);
    }
    if (b == 3)
        ShowMessageBox(stagekit::Text(1901), stagekit::MessageFont(), kButtonsYesNo, ACTION_CHARACTER_CHOICE);
    if (b == 4) ShowMessageBox(stagekit::Text(1900), stagekit::MessageFont(), kButtonsYesNo, ACTION_QUIT);
    if (b == 5 && GUIState() != nullptr) GUIState()->CloseOptions();
    return true;
}

bool CStageOption::OnMouseClickConfirm(const ORVOGUI::CEventArgs& args) {
    if (stagekit::MouseButton(args) != 0) return true;
    ApplyPage();
    ShowPage(false);
    ShowMainPanel(true);
    return true;
}

bool CStageOption::OnMouseClickCancel(const ORVOGUI::CEventArgs& args) {
    if (stagekit::MouseButton(args) != 0 || !stagekit::EventWindow(args).IsValid()) return true;
    ShowPage(false);
    ShowMainPanel(true);
    return true;
}

// Resets the edited copies only; SYSTEMINFO changes when the page is confirmed. The short message
// page gets false here and has its own OnDefaultMessage.
bool CStageOption::OnMouseClickDefault(const ORVOGUI::CEventArgs& args) {
    if (stagekit::MouseButton(args) != 0) return true;
    switch (m_nPage) {
        case 0:
            m_nControlType = ControlTypeDefault();
            break;
        case 1:
            m_nShadow = ShadowDefault();
            m_nCartoon = CartoonDefault() != 0 ? 2 : 0;
            m_nAntialiasing = AntialiasingDefault();
            break;
        case 2:
            m_nBgmVolume = BgmDefault();
            m_nSeVolume = SeDefault();
            break;
        default:
            return false;
    }
    FillControls();
    return true;
}

bool CStageOption::OnMouseClickCheckBox(const ORVOGUI::CEventArgs& args) {
    ZURIRURI::CWidget window = stagekit::EventWindow(args);
    if (stagekit::MouseButton(args) != 0 || !window.IsValid()) return true;
    const uintptr_t u = stagekit::UserData(window);
    // The box's state before this click is the one the page last showed, whichever way the GUI
    // orders its own toggle and this handler.
    if (m_nPage == 1 && u == 1) SetControlValue(1, m_nShadow != 0 ? 0 : 1);
    if (m_nPage == 1 && u == 4) SetControlValue(4, m_nCartoon != 0 ? 0 : 1);
    // The level before silencing is not remembered. From 7, one click gives 0 and the next gives
    // BgmDefault, not 7.
    if (m_nPage == 2 && u == 2) m_nBgmVolume = m_nBgmVolume == 0 ? BgmDefault() : 0;
    if (m_nPage == 2 && u == 3) m_nSeVolume = m_nSeVolume == 0 ? SeDefault() : 0;
    FillControls();
    return true;
}

bool CStageOption::OnMouseClickOptionType(const ORVOGUI::CEventArgs& args) {
    if (m_nPage != 0) return false;
    ZURIRURI::CWidget window = stagekit::EventWindow(args);
    if (stagekit::MouseButton(args) != 0 || !window.IsValid()) return true;
    SetControlValue(OPTION_CONTROL_TYPE, int32_t(stagekit::UserData(window)));
    FillControls();
    return true;
}

bool CStageOption::OnMouseEnterOptionType(const ORVOGUI::CEventArgs& args) {
    ZURIRURI::CWidget window = stagekit::EventWindow(args);
    if (!window.IsValid()) return true;
    // A std::string must not be assigned a null pointer, hence the empty name as a substitute.
    m_strHovered = window.GetName() != nullptr ? window.GetName() : "";
    ORVO_Print("%s Enter....\n", m_strHovered.c_str());
    return true;
}

bool CStageOption::OnMouseLeaveOptionType(const ORVOGUI::CEventArgs& args) {
    if (!stagekit::EventWindow(args).IsValid()) return true;
    ORVO_Print("%s Leave____\n", m_strHovered.c_str());
    m_strHovered.clear();
    return true;
}

bool CStageOption::OnMouseClickMsgBoxYes(const ORVOGUI::CEventArgs& args) {
    if (stagekit::MouseButton(args) != 0) return true;
    // UserData gives 0 for an unknown window, and 0 is ACTION_CHARACTER_CHOICE. Without this test,
    // a missing box would count as a yes to that question.
    if (stagekit::IsShown(kBox)) {
        const intptr_t action = intptr_t(stagekit::UserData(ZURIRURI::GetWidget(kBox)));
        if (action == ACTION_CHARACTER_CHOICE) BackToCharacterChoice();
        if (action == ACTION_QUIT) {
            // Disconnects first, because QuitGame begins the end of the game.
            if (GAMECLIENT != nullptr) GAMECLIENT->Disconnect();
            stagekit::QuitGame();
        }
    }
    HideMessageBox();
    return true;
}

bool CStageOption::OnMouseClickMsgBoxNo(const ORVOGUI::CEventArgs& args) {
    if (stagekit::MouseButton(args) == 0) HideMessageBox();
    return true;
}

bool CStageOption::OnScrollbarPosChanged(const ORVOGUI::CEventArgs& args) {
    if (m_nPage != 1 && m_nPage != 2) return false;
    ZURIRURI::CWidget window = stagekit::EventWindow(args);
    if (!window.IsValid()) return true;
    const float p = ZURIRURI::CScrollbarWidget(window).GetScrollPosition();
    if ((m_nPage == 1 && p < 5.0f) || (m_nPage == 2 && p < 10.0f)) {
        // Rounds to the nearest level: 3.4 gives 3 and 3.5 gives 4. FillControls then puts the
        // thumb exactly on that level.
        SetControlValue(int(stagekit::UserData(window)), int32_t(std::floor(p + 0.5f)));
        FillControls();
    }
    return true;
}

// Fills the boxes only; the file keeps its texts until OnConfirmMessage saves.
bool CStageOption::OnDefaultMessage(const ORVOGUI::CEventArgs& args) {
    if (stagekit::MouseButton(args) != 0) return true;
    for (int k = 1; k <= kShortMessages; ++k)
        stagekit::SetText(ShortMessageBox(k - 1), stagekit::Text(3700 + k));
    return true;
}

// What was typed needs no clearing, as LoadShortMessages fills the boxes again before the page
// next opens.
bool CStageOption::OnCloseMessage(const ORVOGUI::CEventArgs& args) {
    if (stagekit::MouseButton(args) != 0) return true;
    ShowPage(false);
    ShowMainPanel(true);
    return true;
}

bool CStageOption::OnConfirmMessage(const ORVOGUI::CEventArgs& args) {
    if (stagekit::MouseButton(args) == 0) SaveShortMessages();
    return true;
}

bool CStageOption::OnImeOn(const ORVOGUI::CEventArgs& args) {
    ZURIRURI::CWidget window = stagekit::EventWindow(args);
    // The address is that of a local variable, so it must not be kept beyond the call.
    if (GUIState() != nullptr) GUIState()->PlaceImeWindow(true, &window);
    for (int k = 0; k < kShortMessages; ++k)
        if (stagekit::Exists(ShortMessageBox(k)))
            ZURIRURI::CEditboxWidget(ZURIRURI::GetWidget(ShortMessageBox(k).c_str())).ClearSelection();
    return true;
}

bool CStageOption::OnImeOff(const ORVOGUI::CEventArgs&) {
    if (GUIState() != nullptr) GUIState()->PlaceImeWindow(false, nullptr);
    return true;
}
