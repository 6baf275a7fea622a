#include "hud/OptionPanel.h"

#include <cmath>

#include "api/ZuriRURIWidgets.h"
#include "data/GameSettings.h"
#include "data/SystemInfo.h"
#include "gui/GUIState.h"
#include "gui/ProfileFile.h"
#include "gui/StageKit.h"
#include "gui/StageOption.h"
#include "kernel/print.h"
#include "lockstep/FrameSync.h"
#include "match/MatchMode.h"
#include "match/MissionControl.h"
#include "platform/TextCodec.h"
#include "system/GameApp.h"
#include "system/GameClient.h"
#include "system/SoundManager.h"

namespace {

constexpr const char* kRoot = "gui_game_option";
constexpr const char* kMain = "game_option_main";
constexpr const char* kHideLayer = "game_option_hidelayer";
constexpr const char* kBox = "game_option_msgbox_hidelayer";
constexpr const char* kBoxText = "game_option_msgbox_text";
constexpr const char* kAntialiasing = "game_option_optiontype1_scrollbar";
constexpr const char* kCartoon = "game_option_optiontype1_cartoon_v";
constexpr const char* kShadow = "game_option_optiontype1_shadow_v";
constexpr const char* kMusic = "game_option_optiontype2_scrollbar0";
constexpr const char* kEffects = "game_option_optiontype2_scrollbar1";
constexpr const char* kMusicMute = "game_option_optiontype2_bgmmute";
constexpr const char* kEffectsMute = "game_option_optiontype2_semute";
constexpr const char* kQuitItem = "game_option_main_optiontype4_button";
constexpr const char* kSection = "Short Message";
constexpr uint32_t kButtonOk = 1;
constexpr uint32_t kButtonsYesNo = 6;
constexpr int32_t kContextQuit = 1;
constexpr size_t kShortMessageBuffer = 100;

// The settings' default of a value, the built-in one without settings.
int32_t Default(int index) {
    if (SETTINGS == nullptr) {
        static const int32_t kBuiltIn[6] = {0, 0, 5, 5, 1, 0};
        return index >= 0 && index < 6 ? kBuiltIn[index] : 0;
    }
    switch (index) {
        case CGameOptionPanel::VALUE_CONTROL:
            return int32_t(SETTINGS->GetControlType());
        case CGameOptionPanel::VALUE_SHADOW:
            return int32_t(SETTINGS->GetGraphicShadow());
        case CGameOptionPanel::VALUE_BGM:
            return int32_t(SETTINGS->GetBGMSound());
        case CGameOptionPanel::VALUE_SE:
            return int32_t(SETTINGS->GetSESound());
        case CGameOptionPanel::VALUE_CARTOON:
            return int32_t(SETTINGS->GetGraphicCartoonRendering());
        default:
            return int32_t(SETTINGS->GetGraphicAntialiasing());
    }
}

int32_t Option(int index) {
    return SYSTEMINFO != nullptr ? SYSTEMINFO->GetOption(index) : 0;
}

std::string Page(int page) {
    return stagekit::Named("game_option_optiontype%d", page);
}

std::string ControlTypeBox(int type) {
    return stagekit::Named("game_option_optiontype%d_type%d", 0, type);
}

std::string ShortMessageBox(int k) {
    return stagekit::Named("game_option_shortmsg_text%d", k);
}

void SetSelected(const char* name, bool selected) {
    if (stagekit::Exists(name)) ZURIRURI::CCheckboxWidget(ZURIRURI::GetWidget(name)).SetSelected(selected);
}

bool IsSelected(const char* name) {
    return stagekit::Exists(name) && ZURIRURI::CCheckboxWidget(ZURIRURI::GetWidget(name)).IsSelected();
}

void SetScroll(const char* name, int32_t position) {
    if (stagekit::Exists(name))
        ZURIRURI::CScrollbarWidget(ZURIRURI::GetWidget(name)).SetScrollPosition(float(position));
}

void SetUpScrollbar(const char* name, float documentSize, uintptr_t userData) {
    ZURIRURI::CScrollbarWidget bar(ZURIRURI::GetWidget(name));
    bar.SetProperty("ThumbTrackAreaImage", "set:Default image:smallx_stick");
    bar.SetProperty("NormalThumbImage", "set:Default image:small_blue_ball_normal");
    bar.SetProperty("HoverThumbImage", "set:Default image:small_blue_ball_on");
    bar.SetProperty("PushedThumbImage", "set:Default image:small_blue_ball_on");
    bar.SetDocumentSize(documentSize);
    bar.SetPageSize(1.0f);
    bar.SetStepSize(1.0f, ZURIRURI::E_SBT_BOTH);
    bar.SetUserData(reinterpret_cast<void*>(userData));
}

void ShowAndEnable(const char* name, bool on) {
    stagekit::Show(name, on);
    stagekit::Enable(name, on);
}

CMatchMode* Mode() {
    return CMatchMode::Current();
}

bool InMission() {
    const CMatchMode* mode = Mode();
    return mode != nullptr && mode->GetModeType() == MODE_MISSION;
}

}  // namespace

CGameOptionPanel::CGameOptionPanel() {
    static const CStageHandlerEntry<CGameOptionPanel> kHandlers[] = {
        {"OnMouseClickMainMenu", &CGameOptionPanel::OnMouseClickMainMenu},
        {"OnMouseClickConfirm", &CGameOptionPanel::OnMouseClickConfirm},
        {"OnMouseClickCancel", &CGameOptionPanel::OnMouseClickCancel},
        {"OnMouseClickDefault", &CGameOptionPanel::OnMouseClickDefault},
        {"OnMouseClickCheckBox", &CGameOptionPanel::OnMouseClickCheckBox},
        {"OnMouseClickOptionType", &CGameOptionPanel::OnMouseClickOptionType},
        {"OnMouseEnterOptionType", &CGameOptionPanel::OnMouseEnterOptionType},
        {"OnMouseLeaveOptionType", &CGameOptionPanel::OnMouseLeaveOptionType},
        {"OnMouseClickMsgBoxYes", &CGameOptionPanel::OnMouseClickMsgBoxYes},
        {"OnMouseClickMsgBoxNo", &CGameOptionPanel::OnMouseClickMsgBoxNo},
        {"OnSmallBlueScrollbarPosChanged", &CGameOptionPanel::OnScrollbarPosChanged},
        {"DefaultMessage", &CGameOptionPanel::OnDefaultMessage},
        {"CloseMessage", &CGameOptionPanel::OnCloseMessage},
        {"ConfirmMessage", &CGameOptionPanel::OnConfirmMessage},
        {"IMEOff", &CGameOptionPanel::OnImeOff},
        {"IMEOn", &CGameOptionPanel::OnImeOn},
    };
    m_Handlers.Bind(this, kHandlers, m_HandlerMap);
}

void CGameOptionPanel::OnCreate() {
    CStageBase::OnCreate();
    ZURIRURI::GetWidget(kRoot).SetBasePointAlignment(ORVOGUI::EBasePoint(5));
}

void CGameOptionPanel::OnEnter(int argument) {
    m_nEnterArg = argument;
    m_OpenPage = -1;
    for (int p = 0; p < kPages; ++p) {
        stagekit::SetUserData(stagekit::Named("game_option_main_optiontype%d_button", p), uintptr_t(p));
        if (stagekit::Exists(Page(p))) stagekit::Show(Page(p), false);  // not every page has windows
    }
    for (int t = 0; t < 2; ++t) stagekit::SetUserData(ControlTypeBox(t), uintptr_t(t));
    const struct {
        const char* bar;
        const char* mute;
        uintptr_t data;
    } sound[] = {{kMusic, kMusicMute, VALUE_BGM}, {kEffects, kEffectsMute, VALUE_SE}};
    for (const auto& s : sound) {
        if (!stagekit::Exists(s.bar) || !stagekit::Exists(s.mute)) continue;
        SetUpScrollbar(s.bar, 10.0f, s.data);
        SetSelected(s.mute, false);
        stagekit::SetUserData(s.mute, s.data);
    }
    if (stagekit::Exists(kAntialiasing) && stagekit::Exists(kMusicMute)) {
        SetUpScrollbar(kAntialiasing, 5.0f, VALUE_ANTIALIASING);
        ZURIRURI::GetWidget(kAntialiasing).SetProperty("ThumbWidthRatio", "0.05");
        SetSelected(kCartoon, false);
        stagekit::SetUserData(kCartoon, VALUE_CARTOON);
        SetSelected(kShadow, false);
        stagekit::SetUserData(kShadow, VALUE_SHADOW);
    }
    stagekit::Show(kBox, false);
    stagekit::Raise(kHideLayer);
    for (const char* bar : {kAntialiasing, kMusic, kEffects}) ShowAndEnable(bar, false);
    if (!InMission()) stagekit::Enable(kQuitItem, false);
}

// ---- Values and pages ----

void CGameOptionPanel::SetValue(int index, int32_t value) {
    if (index < 0 || index > VALUE_ANTIALIASING) return;
    static const uint32_t kLimit[6] = {1, 0xFFFFFFFFu, 9, 9, 0xFFFFFFFFu, 4};
    if (index == VALUE_CARTOON)
        value = value != 0 ? 1 : 0;
    else if (uint32_t(value) > kLimit[index])
        value = Default(index);
    m_Values[index] = value;
}

int32_t CGameOptionPanel::GetValue(int index) const {
    return index >= 0 && index <= VALUE_ANTIALIASING ? m_Values[index] : 0;
}

void CGameOptionPanel::SetOptionValue(int32_t option, int32_t value) {
    if (option == VALUE_CARTOON) m_Values[VALUE_CARTOON] = value;
}

void CGameOptionPanel::ShowMainMenu(bool show) {
    stagekit::Show(kMain, show);
}

bool CGameOptionPanel::IsMainMenuShown() const {
    return stagekit::Exists(kMain) && stagekit::IsShown(kMain);
}

void CGameOptionPanel::OpenPage(int32_t page) {
    m_strHovered.clear();
    m_OpenPage = page;
    ShowMainMenu(false);
    ShowPage(true);
}

void CGameOptionPanel::BackToMainMenu() {
    ShowPage(false);
    ShowMainMenu(true);
}

void CGameOptionPanel::ShowPage(bool show) {
    if (m_OpenPage < 0 || m_OpenPage >= kPages || !stagekit::Exists(Page(m_OpenPage))) return;
    // In a match the page window is only shown; its enabled state is the layout's.
    stagekit::Show(Page(m_OpenPage), show);
    if (m_OpenPage == 2) {
        ShowAndEnable(kMusic, show);
        ShowAndEnable(kEffects, show);
    }
    if (m_OpenPage == 1) ShowAndEnable(kAntialiasing, show);
    if (!show) return;
    switch (m_OpenPage) {
        case 0:
            SetValue(VALUE_CONTROL, Option(OPTION_CONTROL_TYPE));
            break;
        case 1:
            SetValue(VALUE_SHADOW, Option(OPTION_SHADOW));
            SetValue(VALUE_CARTOON, Option(OPTION_CARTOON));
            SetValue(VALUE_ANTIALIASING, Option(OPTION_FSAA));
            break;
        case 2:
            SetValue(VALUE_BGM, Option(OPTION_BGM_VOLUME));
            SetValue(VALUE_SE, Option(OPTION_SE_VOLUME));
            break;
        default:
            return;
    }
    FillControls();
}

void CGameOptionPanel::FillControls() {
    switch (m_OpenPage) {
        case 0:
            for (int t = 0; t < 2; ++t) {
                SetSelected(ControlTypeBox(t).c_str(), t == m_Values[VALUE_CONTROL]);
                stagekit::Show(ControlTypeBox(t) + "_bg", t == m_Values[VALUE_CONTROL]);
            }
            break;
        case 1:
            SetScroll(kAntialiasing, m_Values[VALUE_ANTIALIASING]);
            ORVO_Print("Antialiasing_Scrollbar val=%d\n\n", m_Values[VALUE_ANTIALIASING]);
            SetSelected(kCartoon, m_Values[VALUE_CARTOON] != 0);
            SetSelected(kShadow, m_Values[VALUE_SHADOW] != 0);
            break;
        case 2:
            SetScroll(kMusic, m_Values[VALUE_BGM]);
            ORVO_Print("\nBGMSound_ScrollBar val=%d\n\n", m_Values[VALUE_BGM]);
            SetSelected(kMusicMute, m_Values[VALUE_BGM] == 0);
            SetScroll(kEffects, m_Values[VALUE_SE]);
            ORVO_Print("\nSESound_ScrollBar val=%d\n\n", m_Values[VALUE_SE]);
            SetSelected(kEffectsMute, m_Values[VALUE_SE] == 0);
            break;
        default:
            break;
    }
}

void CGameOptionPanel::Apply() {
    if (SYSTEMINFO == nullptr) return;
    CMatchMode* mode = Mode();
    switch (m_OpenPage) {
        case 0:
            SYSTEMINFO->SetOption(OPTION_CONTROL_TYPE, uint32_t(m_Values[VALUE_CONTROL]));
            if (InMission())
                WriteMissionControlType(SYSTEMINFO->GetLocalCharacterId(), m_Values[VALUE_CONTROL]);
            break;
        case 1:
            SYSTEMINFO->SetOption(OPTION_SHADOW, uint32_t(m_Values[VALUE_SHADOW]));
            if (mode != nullptr) {
                mode->ToggleShadows(Option(OPTION_SHADOW));
                mode->SetCartoonOption(m_Values[VALUE_CARTOON]);
            } else {
                SYSTEMINFO->SetOption(OPTION_CARTOON, uint32_t(m_Values[VALUE_CARTOON]));
            }
            SYSTEMINFO->SetOption(OPTION_FSAA, uint32_t(m_Values[VALUE_ANTIALIASING]));
            break;
        case 2:
            SYSTEMINFO->SetOption(OPTION_BGM_VOLUME,
                                  IsSelected(kMusicMute) ? 0u : uint32_t(m_Values[VALUE_BGM]));
            SYSTEMINFO->SetOption(OPTION_SE_VOLUME,
                                  IsSelected(kEffectsMute) ? 0u : uint32_t(m_Values[VALUE_SE]));
            if (CSoundManager* sound = SoundManager()) {
                sound->SetBgmVolume(unsigned(Option(OPTION_BGM_VOLUME)));
                sound->SetSeVolume(unsigned(Option(OPTION_SE_VOLUME)));
            }
            break;
        default:
            break;
    }
}

// ---- The message layer and the short messages ----

void CGameOptionPanel::ShowMessageBox(const std::u16string& text, const char* font, uint32_t buttons,
                                      int32_t context) {
    if (!stagekit::Exists(kBox) || stagekit::IsShown(kBox)) return;
    stagekit::Show(kBox, true);
    stagekit::SetUserData(kBox, uintptr_t(intptr_t(context)));
    if (stagekit::Exists(kBoxText)) {
        ZURIRURI::CMultiLineEditboxWidget box(ZURIRURI::GetWidget(kBoxText));
        box.SetReadOnly(true, false);
        if (font != nullptr) box.SetFont(font);
    }
    stagekit::SetText(kBoxText, text);
    stagekit::Show("game_option_msgbox_ok", (buttons & 1u) != 0);
    stagekit::Show("game_option_msgbox_yes", (buttons & 2u) != 0);
    stagekit::Show("game_option_msgbox_no", (buttons & 4u) != 0);
}

void CGameOptionPanel::LoadShortMessages() {
    const std::u16string path = CStageOption::ShortMessagePath();
    for (int k = 1; k <= kShortMessages; ++k) {
        const std::u16string fallback = stagekit::Text(3700 + k);
        const std::u16string key = platform::Utf8ToUtf16(std::to_string(k));
        std::u16string text =
            path.empty() ? fallback : ProfileFile_Read(path, kSection, key, fallback, kShortMessageBuffer);
        if (text.empty() || text.size() > size_t(kShortMessageUnits)) text = fallback;
        const std::string box = ShortMessageBox(k - 1);
        stagekit::SetText(box, text);
        if (stagekit::Exists(box))
            ZURIRURI::CEditboxWidget(ZURIRURI::GetWidget(box.c_str())).SetMaxTextLen(kShortMessageUnits);
    }
}

// ---- Handlers ----

bool CGameOptionPanel::OnMouseClickMainMenu(const ORVOGUI::CEventArgs& args) {
    ZURIRURI::CWidget window = stagekit::EventWindow(args);
    if (stagekit::MouseButton(args) != 0 || !window.IsValid()) return true;
    const uintptr_t n = stagekit::UserData(window);
    if (n <= 2) OpenPage(int32_t(n));
    if (n == 6) {
        LoadShortMessages();
        OpenPage(6);
    }
    if (n == 4) ShowMessageBox(stagekit::Text(1900), stagekit::MessageFont(), kButtonsYesNo, kContextQuit);
    if (n == 5)
        if (CMatchMode* mode = Mode()) mode->CloseOptionPanel();
    return true;
}

bool CGameOptionPanel::OnMouseClickConfirm(const ORVOGUI::CEventArgs& args) {
    if (stagekit::MouseButton(args) != 0) return true;
    Apply();
    BackToMainMenu();
    return true;
}

bool CGameOptionPanel::OnMouseClickCancel(const ORVOGUI::CEventArgs& args) {
    if (stagekit::MouseButton(args) == 0) BackToMainMenu();
    return true;
}

bool CGameOptionPanel::OnMouseClickDefault(const ORVOGUI::CEventArgs& args) {
    if (stagekit::MouseButton(args) != 0) return true;
    switch (m_OpenPage) {
        case 0:
            SetValue(VALUE_CONTROL, Default(VALUE_CONTROL));
            break;
        case 1:
            for (int v : {VALUE_SHADOW, VALUE_CARTOON, VALUE_ANTIALIASING}) SetValue(v, Default(v));
            break;
        case 2:
            for (int v : {VALUE_BGM, VALUE_SE}) SetValue(v, Default(v));
            break;
        default:
            return false;
    }
    FillControls();
    return true;
}

bool CGameOptionPanel::OnMouseClickCheckBox(const ORVOGUI::CEventArgs& args) {
    ZURIRURI::CWidget window = stagekit::EventWindow(args);
    if (stagekit::MouseButton(args) != 0 || !window.IsValid()) return true;
    const uintptr_t u = stagekit::UserData(window);
    // The box's state before this click is the one the page last showed, whichever way the GUI
    // orders its own toggle and this handler.
    if (m_OpenPage == 1 && (u == VALUE_SHADOW || u == VALUE_CARTOON))
        SetValue(int(u), m_Values[u] != 0 ? 0 : 1);
    // Unmuting restores the default level, not the one before muting.
    if (m_OpenPage == 2 && (u == VALUE_BGM || u == VALUE_SE))
        m_Values[u] = m_Values[u] == 0 ? Default(int(u)) : 0;
    FillControls();
    return true;
}

bool CGameOptionPanel::OnMouseClickOptionType(const ORVOGUI::CEventArgs& args) {
    if (m_OpenPage != 0) return false;
    ZURIRURI::CWidget window = stagekit::EventWindow(args);
    if (stagekit::MouseButton(args) != 0 || !window.IsValid()) return true;
    SetValue(VALUE_CONTROL, int32_t(stagekit::UserData(window)));
    FillControls();
    return true;
}

bool CGameOptionPanel::OnMouseEnterOptionType(const ORVOGUI::CEventArgs& args) {
    ZURIRURI::CWidget window = stagekit::EventWindow(args);
    if (!window.IsValid()) return true;
    m_strHovered = window.GetName() != nullptr ? window.GetName() : "";
    ORVO_Print("%s Enter....\n", m_strHovered.c_str());
    return true;
}

bool CGameOptionPanel::OnMouseLeaveOptionType(const ORVOGUI::CEventArgs&) {
    ORVO_Print("%s Leave____\n", m_strHovered.c_str());
    m_strHovered.clear();
    return true;
}

bool CGameOptionPanel::OnMouseClickMsgBoxYes(const ORVOGUI::CEventArgs& args) {
    if (stagekit::MouseButton(args) != 0) return true;
    if (stagekit::IsShown(kBox) && intptr_t(stagekit::UserData(ZURIRURI::GetWidget(kBox))) == kContextQuit) {
        if (GAMECLIENT != nullptr) GAMECLIENT->Disconnect();
        if (CSoundManager* sound = SoundManager()) {
            sound->SetSeVolume(0);
            sound->SetBgmVolume(0);
        }
        if (GAMECLIENT != nullptr && GAMECLIENT->FrameSync() != nullptr) GAMECLIENT->FrameSync()->Stop();
        stagekit::QuitGame();
    }
    stagekit::Show(kBox, false);
    return true;
}

bool CGameOptionPanel::OnMouseClickMsgBoxNo(const ORVOGUI::CEventArgs& args) {
    if (stagekit::MouseButton(args) == 0) stagekit::Show(kBox, false);
    return true;
}

bool CGameOptionPanel::OnScrollbarPosChanged(const ORVOGUI::CEventArgs& args) {
    if (m_OpenPage != 1 && m_OpenPage != 2) return false;
    ZURIRURI::CWidget window = stagekit::EventWindow(args);
    if (!window.IsValid()) return true;
    const float p = ZURIRURI::CScrollbarWidget(window).GetScrollPosition();
    if ((m_OpenPage == 1 && p < 5.0f) || (m_OpenPage == 2 && p < 10.0f)) {
        SetValue(int(stagekit::UserData(window)), int32_t(std::floor(p + 0.5f)));
        FillControls();
    }
    return true;
}

bool CGameOptionPanel::OnDefaultMessage(const ORVOGUI::CEventArgs& args) {
    if (stagekit::MouseButton(args) != 0) return true;
    for (int k = 1; k <= kShortMessages; ++k)
        stagekit::SetText(ShortMessageBox(k - 1), stagekit::Text(3700 + k));
    return true;
}

bool CGameOptionPanel::OnCloseMessage(const ORVOGUI::CEventArgs& args) {
    if (stagekit::MouseButton(args) == 0) BackToMainMenu();
    return true;
}

bool CGameOptionPanel::OnConfirmMessage(const ORVOGUI::CEventArgs& args) {
    if (stagekit::MouseButton(args) != 0) return true;
    std::u16string texts[kShortMessages];
    bool masked = false;
    for (int k = 0; k < kShortMessages; ++k) {
        std::u16string text = stagekit::Text(ShortMessageBox(k));
        if (text.size() > kShortMessageBuffer - 1) text.resize(kShortMessageBuffer - 1);
        const std::u16string before = text;
        if (GameApp() != nullptr && !text.empty()) GameApp()->FilterChatText(&text[0], u'*');
        masked = masked || text != before;
        stagekit::SetText(ShortMessageBox(k), text);
        texts[k] = text;
    }
    if (masked) {
        ShowMessageBox(stagekit::Text(2500), stagekit::MessageFont(), kButtonOk, -1);
        return true;
    }
    BackToMainMenu();
    const std::u16string path = CStageOption::ShortMessagePath();
    if (path.empty()) return true;
    for (int k = 0; k < kShortMessages; ++k)
        ProfileFile_Write(path, kSection, platform::Utf8ToUtf16(std::to_string(k + 1)), texts[k]);
    return true;
}

bool CGameOptionPanel::OnImeOn(const ORVOGUI::CEventArgs& args) {
    ZURIRURI::CWidget window = stagekit::EventWindow(args);
    if (GUIState() != nullptr) GUIState()->PlaceImeWindow(true, &window);
    for (int k = 0; k < kShortMessages; ++k)
        if (stagekit::Exists(ShortMessageBox(k)))
            ZURIRURI::CEditboxWidget(ZURIRURI::GetWidget(ShortMessageBox(k).c_str())).ClearSelection();
    return true;
}

bool CGameOptionPanel::OnImeOff(const ORVOGUI::CEventArgs&) {
    if (GUIState() != nullptr) GUIState()->PlaceImeWindow(false, nullptr);
    return true;
}
