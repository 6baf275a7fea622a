/*
 * Turns clicks and scroll events on the option windows into edits of m_Values and carries the
 * result to SYSTEMINFO, the owner and the sound manager. ShowPage loads the options through
 * SetValue, the handlers change the working values, FillControls redraws from them and Apply
 * stores them. m_nPage selects the branch in these methods and keeps its number after the page is
 * closed. Reset has to run before events arrive, because it puts on each control the user data by
 * which the handlers know which value was touched.
 */
#include "gui/shared/OptionPages.h"

#include <cmath>

#include "api/ZuriRURIWidgets.h"
#include "data/GameSettings.h"
#include "data/SystemInfo.h"
#include "gui/shared/GuiWidgets.h"
#include "gui/shared/StageBase.h"
#include "gui/shared/StageKit.h"
#include "kernel/print.h"
#include "lockstep/FrameSync.h"
#include "platform/TextCodec.h"
#include "system/GameApp.h"
#include "system/GameClient.h"
#include "system/ShortMessages.h"
#include "system/SoundManager.h"

namespace {

// Size of a short message with its terminator, so SaveShortMessages keeps at most 99 units of
// text.
constexpr size_t kShortMessageBuffer = 100;

// Reads 0 when there is no SYSTEMINFO, so a page can still be opened then; Apply returns without
// storing in that case.
int32_t Option(int index) {
    return SYSTEMINFO != nullptr ? SYSTEMINFO->GetOption(index) : 0;
}

void SetSelected(const std::string& name, bool selected) {
    gui::SetChecked(name, selected);
}

bool IsSelected(const std::string& name) {
    return gui::IsChecked(name);
}

void SetScroll(const std::string& name, int32_t position) {
    gui::SetScrollPosition(name, float(position));
}

// The small blue scroll bar of a level: its images, the sizes of its document and steps.
void SetUpScrollbar(const std::string& name, float documentSize, uintptr_t userData) {
    // With a page and step of 1 one step is one level, so the document size is the number of
    // levels: 10 for the volumes (0 to 9), 5 for anti-aliasing (0 to 4). These sizes have to agree
    // with the limits in SetValue and OnScrollbarPosChanged. The user data is the EValue index
    // that the scroll handler passes to SetValue.
    ZURIRURI::CScrollbarWidget bar(gui::Widget(name));
    gui::SmallScrollbarLook(bar, true);
    bar.SetDocumentSize(documentSize);
    bar.SetPageSize(1.0f);
    bar.SetStepSize(1.0f, ZURIRURI::E_SBT_BOTH);
    bar.SetUserData(reinterpret_cast<void*>(userData));
}

// A box's value, on the box and on the words beside it where the layout has them, so that a
// click on the words does what a click on the box does.
void TagBox(const std::string& box, uintptr_t userData) {
    gui::SetUserData(box, userData);
    if (const std::string words = box + "_word"; gui::Exists(words)) gui::SetUserData(words, userData);
}

void ShowAndEnable(const std::string& name, bool on) {
    gui::Show(name, on);
    gui::Enable(name, on);
}

}  // namespace

// The owner is kept as a plain pointer and called without a null check, so it must be given and
// must outlive the pages.
COptionPages::COptionPages(const char* prefix, int32_t cartoonOn, bool enablePages, COwner* owner)
    : m_strPrefix(prefix), m_nCartoonOn(cartoonOn), m_bEnablePages(enablePages), m_pOwner(owner) {}

void COptionPages::Bind(CStageHandlers& handlers, CStageHandlerMap& map) {
    // The table holds just names and member pointers, so one static copy serves both menus; the
    // instance comes in through this. The scroll bar entry is bound under a name that differs from
    // its method's.
    static const CStageHandlerEntry<COptionPages> kHandlers[] = {
        {"OnMouseClickMainMenu", &COptionPages::OnMouseClickMainMenu},
        {"OnMouseClickConfirm", &COptionPages::OnMouseClickConfirm},
        {"OnMouseClickCancel", &COptionPages::OnMouseClickCancel},
        {"OnMouseClickDefault", &COptionPages::OnMouseClickDefault},
        {"OnMouseClickCheckBox", &COptionPages::OnMouseClickCheckBox},
        {"OnMouseClickOptionType", &COptionPages::OnMouseClickOptionType},
        {"OnMouseEnterOptionType", &COptionPages::OnMouseEnterOptionType},
        {"OnMouseLeaveOptionType", &COptionPages::OnMouseLeaveOptionType},
        {"OnMouseClickMsgBoxYes", &COptionPages::OnMouseClickMsgBoxYes},
        {"OnMouseClickMsgBoxNo", &COptionPages::OnMouseClickMsgBoxNo},
        {"OnSmallBlueScrollbarPosChanged", &COptionPages::OnScrollbarPosChanged},
        {"DefaultMessage", &COptionPages::OnDefaultMessage},
        {"CloseMessage", &COptionPages::OnCloseMessage},
        {"ConfirmMessage", &COptionPages::OnConfirmMessage},
        {"IMEOn", &COptionPages::OnImeOn},
        {"IMEOff", &COptionPages::OnImeOff},
    };
    handlers.Bind(this, kHandlers, map);
}

std::string COptionPages::Numbered(const char* tail, int n, const char* after) const {
    // With the prefix "gui_option", Numbered("_main_optiontype", 2, "_button") gives
    // "gui_option_main_optiontype2_button".
    return m_strPrefix + tail + std::to_string(n) + after;
}

// ---- Entry ----

void COptionPages::Reset() {
    // With no page selected, CancelPage returns false and ShowPage does nothing until OpenPage
    // sets a number.
    m_nPage = -1;
    for (int p = 0; p < kPages; ++p) {
        // The button's number becomes the item that OnMouseClickMainMenu reads back.
        gui::SetUserData(Numbered("_main_optiontype", p, "_button"), uintptr_t(p));
        if (gui::Exists(Page(p))) gui::Show(Page(p), false);  // not every page has windows
    }
    // The number of the box, 0 or 1, is itself the control type that OnMouseClickOptionType
    // stores.
    for (int t = 0; t < 2; ++t) TagBox(ControlTypeBox(t), uintptr_t(t));
    const std::string music = Name("_optiontype2_scrollbar0"), effects = Name("_optiontype2_scrollbar1");
    const std::string musicMute = Name("_optiontype2_bgmmute"), effectsMute = Name("_optiontype2_semute");
    const std::string antialiasing = Name("_optiontype1_scrollbar");
    // A level's scroll bar and silence box carry the same index, so dragging the one and clicking
    // the other change the same working value. The references point at the strings above, which
    // live until the end of the method.
    const struct {
        const std::string& bar;
        const std::string& mute;
        uintptr_t data;
    } sound[] = {{music, musicMute, VALUE_BGM}, {effects, effectsMute, VALUE_SE}};
    for (const auto& s : sound) {
        // A layout may lack a level's windows; the pair is then skipped as a whole.
        if (!gui::Exists(s.bar) || !gui::Exists(s.mute)) continue;
        SetUpScrollbar(s.bar, 10.0f, s.data);
        TagBox(s.mute, s.data);
        SetSelected(s.mute, false);
    }
    if (gui::Exists(antialiasing) && gui::Exists(musicMute)) {
        SetUpScrollbar(antialiasing, 5.0f, VALUE_ANTIALIASING);
        gui::SetProperty(antialiasing, "ThumbWidthRatio", "0.05");
        SetSelected(Name("_optiontype1_cartoon_v"), false);
        TagBox(Name("_optiontype1_cartoon_v"), VALUE_CARTOON);
        SetSelected(Name("_optiontype1_shadow_v"), false);
        TagBox(Name("_optiontype1_shadow_v"), VALUE_SHADOW);
    }
    HideMessageBox();
    gui::Raise(Name("_hidelayer"));
    // ShowPage shows and enables these bars again when their page opens.
    for (const std::string& bar : {antialiasing, music, effects}) ShowAndEnable(bar, false);
}

// ---- Values ----

int32_t COptionPages::Default(int index) {
    // Without settings the built-in values apply, in EValue order: both volumes 5, cartoon on, the
    // others 0.
    if (SETTINGS == nullptr) {
        static const int32_t kBuiltIn[kValues] = {0, 0, 5, 5, 1, 0};
        return index >= 0 && index < kValues ? kBuiltIn[index] : 0;
    }
    switch (index) {
        case VALUE_CONTROL:
            return int32_t(SETTINGS->GetControlType());
        case VALUE_SHADOW:
            return int32_t(SETTINGS->GetGraphicShadow());
        case VALUE_BGM:
            return int32_t(SETTINGS->GetBGMSound());
        case VALUE_SE:
            return int32_t(SETTINGS->GetSESound());
        case VALUE_CARTOON:
            return int32_t(SETTINGS->GetGraphicCartoonRendering());
        // Serves VALUE_ANTIALIASING, and with settings present also an index outside the enum, so
        // callers should check the index first.
        default:
            return int32_t(SETTINGS->GetGraphicAntialiasing());
    }
}

void COptionPages::SetValue(int index, int32_t value) {
    // An index outside the working values is ignored, which matters because handlers pass on user
    // data read from windows.
    if (index < 0 || index >= kValues) return;
    // The highest value allowed for each index, in EValue order. 0xFFFFFFFF can't be exceeded,
    // which leaves the shadow value unchecked; the cartoon entry is not consulted, as that value
    // has its own branch.
    static const uint32_t kLimit[kValues] = {1, 0xFFFFFFFFu, 9, 9, 0xFFFFFFFFu, 4};
    if (index == VALUE_CARTOON)
        value = value != 0 ? m_nCartoonOn : 0;
    else if (uint32_t(value) > kLimit[index])
        value = Default(index);
    // The comparison above is unsigned, so a negative value counts as too large: a volume of -1 or
    // 12 becomes the default (5 without settings), while 9 is kept. The default is stored without
    // a further check.
    m_Values[index] = value;
}

int32_t COptionPages::GetValue(int index) const {
    return index >= 0 && index < kValues ? m_Values[index] : 0;
}

// ---- Pages ----

void COptionPages::ShowMainMenu(bool show) {
    gui::Show(Name("_main"), show);
}

bool COptionPages::IsMainMenuShown() const {
    return gui::IsShown(Name("_main"));
}

void COptionPages::OpenPage(int32_t page) {
    // m_nPage has to be set before ShowPage, which works on that page. Page 6 gets no values here:
    // its texts must have been loaded by LoadShortMessages beforehand.
    m_strHovered.clear();
    m_nPage = page;
    ShowMainMenu(false);
    ShowPage(true);
}

bool COptionPages::CancelPage() {
    // The page number survives closing, so the main menu being shown is what tells that no page is
    // open any more.
    if (m_nPage < 0 || IsMainMenuShown()) return false;
    BackToMainMenu();
    return true;
}

void COptionPages::BackToMainMenu() {
    // The page is hidden while m_nPage still names it. The working values stay as they were; edits
    // are dropped because the next opening reloads them from the options.
    ShowPage(false);
    ShowMainMenu(true);
}

void COptionPages::ShowPage(bool show) {
    // Does nothing for a page without a window, so no values are loaded for it either.
    if (m_nPage < 0 || m_nPage >= kPages || !gui::Exists(Page(m_nPage))) return;
    if (m_bEnablePages)
        ShowAndEnable(Page(m_nPage), show);
    else
        gui::Show(Page(m_nPage), show);
    // Reset leaves the scroll bars hidden and disabled, so they have to be switched together with
    // their page.
    if (m_nPage == 2) {
        ShowAndEnable(Name("_optiontype2_scrollbar0"), show);
        ShowAndEnable(Name("_optiontype2_scrollbar1"), show);
    }
    if (m_nPage == 1) ShowAndEnable(Name("_optiontype1_scrollbar"), show);
    if (!show) return;
    switch (m_nPage) {
        case 0:
            // Going through SetValue means an option stored out of range shows up as its default
            // instead of reaching the controls.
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
            // The other pages have no working values, so there is nothing to draw for them.
            return;
    }
    FillControls();
}

void COptionPages::FillControls() {
    switch (m_nPage) {
        case 0:
            for (int t = 0; t < 2; ++t) {
                // Drawing both boxes from the one value keeps exactly one selected and
                // highlighted, as the value is 0 or 1.
                SetSelected(ControlTypeBox(t), t == m_Values[VALUE_CONTROL]);
                gui::Show(ControlTypeBox(t) + "_bg", t == m_Values[VALUE_CONTROL]);
            }
            break;
        case 1:
            SetScroll(Name("_optiontype1_scrollbar"), m_Values[VALUE_ANTIALIASING]);
            ORVO_Print("Antialiasing_Scrollbar val=%d\n\n", m_Values[VALUE_ANTIALIASING]);
            SetSelected(Name("_optiontype1_cartoon_v"), m_Values[VALUE_CARTOON] != 0);
            SetSelected(Name("_optiontype1_shadow_v"), m_Values[VALUE_SHADOW] != 0);
            break;
        case 2:
            SetScroll(Name("_optiontype2_scrollbar0"), m_Values[VALUE_BGM]);
            ORVO_Print("\nBGMSound_ScrollBar val=%d\n\n", m_Values[VALUE_BGM]);
            SetScroll(Name("_optiontype2_scrollbar1"), m_Values[VALUE_SE]);
            ORVO_Print("\nSESound_ScrollBar val=%d\n\n", m_Values[VALUE_SE]);
            // Silence has no flag of its own: a level of 0 is silence, so moving the bar to 0
            // ticks the box and moving it up clears it.
            SetSelected(Name("_optiontype2_bgmmute"), m_Values[VALUE_BGM] == 0);
            SetSelected(Name("_optiontype2_semute"), m_Values[VALUE_SE] == 0);
            break;
        default:
            break;
    }
}

void COptionPages::Apply() {
    // Stores just the values of the page in m_nPage, so it has to run before another page is
    // opened.
    if (SYSTEMINFO == nullptr) return;
    switch (m_nPage) {
        case 0:
            SYSTEMINFO->SetOption(OPTION_CONTROL_TYPE, uint32_t(m_Values[VALUE_CONTROL]));
            m_pOwner->ApplyToScene(0, m_Values);
            break;
        case 1:
            SYSTEMINFO->SetOption(OPTION_SHADOW, uint32_t(m_Values[VALUE_SHADOW]));
            // The owner gets the whole working copy. The cartoon value leaves this method through
            // that array alone, while the shadow and anti-aliasing values are also stored as
            // options here.
            m_pOwner->ApplyToScene(1, m_Values);
            SYSTEMINFO->SetOption(OPTION_FSAA, uint32_t(m_Values[VALUE_ANTIALIASING]));
            break;
        case 2:
            // A ticked silence box wins over the working level and stores 0.
            SYSTEMINFO->SetOption(OPTION_BGM_VOLUME, IsSelected(Name("_optiontype2_bgmmute"))
                                                         ? 0u
                                                         : uint32_t(m_Values[VALUE_BGM]));
            SYSTEMINFO->SetOption(OPTION_SE_VOLUME, IsSelected(Name("_optiontype2_semute"))
                                                        ? 0u
                                                        : uint32_t(m_Values[VALUE_SE]));
            // The volumes are read back from the options just stored, so the silence boxes are
            // already taken into account.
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

void COptionPages::ShowMessageBox(const std::u16string& text, const char* font, uint32_t buttons,
                                  int32_t action) {
    const std::string box = Name("_msgbox_hidelayer"), boxText = Name("_msgbox_text");
    // A box that is already up keeps its question and its action; the new request is dropped, not
    // queued.
    if (!gui::Exists(box) || gui::IsShown(box)) return;
    gui::Show(box, true);
    // The pending action travels as the box's user data until OnMouseClickMsgBoxYes reads it. The
    // cast through intptr_t lets ACTION_NONE, which is -1, come back as -1.
    gui::SetUserData(box, uintptr_t(intptr_t(action)));
    ZURIRURI::CMultiLineEditboxWidget edit(gui::Widget(boxText));
    edit.SetReadOnly(true, false);
    if (font != nullptr) edit.SetFont(font);
    gui::SetText(boxText, text);
    SetMessageButtons(buttons);
}

void COptionPages::SetMessageButtons(uint32_t buttons) {
    // Each button has one bit: 1 for ok, 2 for yes, 4 for no. kButtonsYesNo is 6, that is 2 + 4,
    // and so hides ok.
    gui::Show(Name("_msgbox_ok"), (buttons & 1u) != 0);
    gui::Show(Name("_msgbox_yes"), (buttons & 2u) != 0);
    gui::Show(Name("_msgbox_no"), (buttons & 4u) != 0);
}

void COptionPages::HideMessageBox() {
    gui::Show(Name("_msgbox_hidelayer"), false);
}

void COptionPages::Quit() {
    // The client is checked at each use, since quitting has to work without one as well.
    if (GAMECLIENT != nullptr) GAMECLIENT->Disconnect();
    if (CSoundManager* sound = SoundManager()) {
        sound->SetSeVolume(0);
        sound->SetBgmVolume(0);
    }
    if (GAMECLIENT != nullptr && GAMECLIENT->FrameSync() != nullptr) GAMECLIENT->FrameSync()->Stop();
    stagekit::QuitGame();
}

// ---- The short messages ----

std::u16string COptionPages::ShortMessagePath() {
    return ShortMessages_Path();
}

void COptionPages::LoadShortMessages() {
    // Messages are numbered from 1 in storage but their boxes from 0, so message 1 goes to box 0.
    for (int k = 1; k <= kShortMessages; ++k) {
        const std::string box = ShortMessageBox(k - 1);
        gui::SetText(box, ShortMessages_Read(k));
        ZURIRURI::CEditboxWidget(gui::Widget(box)).SetMaxTextLen(kShortMessageUnits);
    }
}

// Runs in two phases: first all boxes are read, cut and filtered, then the set is written as a
// whole. One masked message therefore keeps the others from being saved too.
bool COptionPages::SaveShortMessages() {
    std::u16string texts[kShortMessages];
    bool masked = false;
    for (int k = 0; k < kShortMessages; ++k) {
        std::u16string text = gui::Text(ShortMessageBox(k));
        // The cut comes before the copy used for comparison, so shortening alone, say from 120
        // units to 99, does not count as masking.
        if (text.size() > kShortMessageBuffer - 1) text.resize(kShortMessageBuffer - 1);
        const std::u16string before = text;
        // The filter gets a bare pointer and overwrites characters in place, so the length stays
        // the same and a changed text is found by comparing it with the copy.
        if (GameApp() != nullptr && !text.empty()) GameApp()->FilterChatText(&text[0], u'*');
        masked = masked || text != before;
        gui::SetText(ShortMessageBox(k), text);
        texts[k] = text;
    }
    if (masked) {
        // ACTION_NONE makes the box a plain notice: answering it does nothing but close it. The
        // page stays open so that the player can change the texts.
        ShowMessageBox(stagekit::Text(2500), gui::MessageFont(), kButtonOk, ACTION_NONE);
        return false;
    }
    BackToMainMenu();
    ShortMessages_Write(texts);
    return true;
}

// ---- Handlers ----

bool COptionPages::OnMouseClickMainMenu(const ORVOGUI::CEventArgs& args) {
    ZURIRURI::CWidget window = gui::EventWindow(args);
    if (gui::MouseButton(args) != 0 || !window.IsValid()) return true;
    const uintptr_t item = gui::UserData(window);
    // Items 0 to 2 are page numbers as they stand. The value is unsigned, so there is no negative
    // case.
    if (item <= 2) OpenPage(int32_t(item));
    if (item == 6) {
        // The texts are loaded before the page is shown, because OpenPage does not fill page 6.
        // Edits left from an earlier cancel are overwritten here.
        LoadShortMessages();
        OpenPage(6);
    }
    if (item == 4) ShowMessageBox(stagekit::Text(1900), gui::MessageFont(), kButtonsYesNo, ACTION_QUIT);
    // The two menus differ in these items, so the owner handles them.
    if (item == 3 || item == 5) m_pOwner->OnMainMenuItem(item);
    return true;
}

bool COptionPages::OnMouseClickConfirm(const ORVOGUI::CEventArgs& args) {
    if (gui::MouseButton(args) != 0) return true;
    // Apply comes first, while the page is still the open one; BackToMainMenu then hides it.
    Apply();
    BackToMainMenu();
    return true;
}

bool COptionPages::OnMouseClickCancel(const ORVOGUI::CEventArgs& args) {
    if (gui::MouseButton(args) == 0 && gui::EventWindow(args).IsValid()) BackToMainMenu();
    return true;
}

bool COptionPages::OnMouseClickDefault(const ORVOGUI::CEventArgs& args) {
    if (gui::MouseButton(args) != 0) return true;
    // Changes the working copy of the open page alone. The options keep their values until
    // confirm, so cancel still undoes a return to the defaults.
    switch (m_nPage) {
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

bool COptionPages::OnMouseClickCheckBox(const ORVOGUI::CEventArgs& args) {
    ZURIRURI::CWidget window = gui::EventWindow(args);
    if (gui::MouseButton(args) != 0 || !window.IsValid()) return true;
    const uintptr_t u = gui::UserData(window);
    // The box's state before this click is the one the page last showed, whichever way the GUI
    // orders its own toggle and this handler.
    if (m_nPage == 1 && (u == VALUE_SHADOW || u == VALUE_CARTOON)) SetValue(int(u), m_Values[u] != 0 ? 0 : 1);
    // Unsilencing restores the default level, not the one before silencing.
    if (m_nPage == 2 && (u == VALUE_BGM || u == VALUE_SE))
        m_Values[u] = m_Values[u] == 0 ? Default(int(u)) : 0;
    // Redrawing settles the look of the box from the working value. For cartoon the 1 passed above
    // is turned into m_nCartoonOn by SetValue.
    FillControls();
    return true;
}

bool COptionPages::OnMouseClickOptionType(const ORVOGUI::CEventArgs& args) {
    if (m_nPage != 0) return false;
    ZURIRURI::CWidget window = gui::EventWindow(args);
    if (gui::MouseButton(args) != 0 || !window.IsValid()) return true;
    // The words beside a box carry the same user data as the box, so a click on either arrives
    // here with the same type.
    SetValue(VALUE_CONTROL, int32_t(gui::UserData(window)));
    FillControls();
    return true;
}

bool COptionPages::OnMouseEnterOptionType(const ORVOGUI::CEventArgs& args) {
    ZURIRURI::CWidget window = gui::EventWindow(args);
    if (!window.IsValid()) return true;
    // The name is copied because the leave handler prints it later; a null name becomes an empty
    // string, as std::string must not be built from null.
    m_strHovered = window.GetName() != nullptr ? window.GetName() : "";
    ORVO_Print("%s Enter....\n", m_strHovered.c_str());
    return true;
}

bool COptionPages::OnMouseLeaveOptionType(const ORVOGUI::CEventArgs& args) {
    if (!gui::EventWindow(args).IsValid()) return true;
    ORVO_Print("%s Leave____\n", m_strHovered.c_str());
    m_strHovered.clear();
    return true;
}

bool COptionPages::OnMouseClickMsgBoxYes(const ORVOGUI::CEventArgs& args) {
    if (gui::MouseButton(args) != 0) return true;
    const std::string box = Name("_msgbox_hidelayer");
    if (gui::IsShown(box)) {
        // ACTION_QUIT is answered here and ACTION_NONE needs no answer; any other number belongs
        // to the owner.
        const intptr_t action = intptr_t(gui::UserData(box));
        if (action == ACTION_QUIT)
            Quit();
        else if (action != ACTION_NONE)
            m_pOwner->OnQuestionYes(action);
    }
    // The box is hidden after the owner has answered. A ShowMessageBox call made inside
    // OnQuestionYes is therefore ignored, because the box still counts as shown.
    HideMessageBox();
    return true;
}

bool COptionPages::OnMouseClickMsgBoxNo(const ORVOGUI::CEventArgs& args) {
    if (gui::MouseButton(args) == 0) HideMessageBox();
    return true;
}

bool COptionPages::OnScrollbarPosChanged(const ORVOGUI::CEventArgs& args) {
    // Page 1 and page 2 are the ones with scroll bars; on another page the event is reported as
    // not handled.
    if (m_nPage != 1 && m_nPage != 2) return false;
    ZURIRURI::CWidget window = gui::EventWindow(args);
    if (!window.IsValid()) return true;
    const float p = ZURIRURI::CScrollbarWidget(window).GetScrollPosition();
    if ((m_nPage == 1 && p < 5.0f) || (m_nPage == 2 && p < 10.0f)) {
        // Rounds to the nearest level: 3.4 gives floor(3.9) = 3 and 3.5 gives floor(4.0) = 4.
        // FillControls then moves the thumb onto that whole level.
        SetValue(int(gui::UserData(window)), int32_t(std::floor(p + 0.5f)));
        FillControls();
    }
    return true;
}

bool COptionPages::OnDefaultMessage(const ORVOGUI::CEventArgs& args) {
    if (gui::MouseButton(args) != 0) return true;
    // Texts 3701 onwards go into boxes 0 onwards. This fills the edit boxes alone; nothing is
    // saved until the messages are confirmed.
    for (int k = 1; k <= kShortMessages; ++k) gui::SetText(ShortMessageBox(k - 1), stagekit::Text(3700 + k));
    return true;
}

bool COptionPages::OnCloseMessage(const ORVOGUI::CEventArgs& args) {
    if (gui::MouseButton(args) == 0) BackToMainMenu();
    return true;
}

bool COptionPages::OnConfirmMessage(const ORVOGUI::CEventArgs& args) {
    // SaveShortMessages itself returns to the main menu when it succeeds, so its result is not
    // needed here.
    if (gui::MouseButton(args) == 0) SaveShortMessages();
    return true;
}

bool COptionPages::OnImeOn(const ORVOGUI::CEventArgs& args) {
    // The owner may have no view; the input method is then left alone, but the selections in the
    // message boxes are still cleared.
    if (CGuiStateView* view = m_pOwner->ImeView()) Stage_ImeOn(*view, args);
    for (int k = 0; k < kShortMessages; ++k)
        ZURIRURI::CEditboxWidget(gui::Widget(ShortMessageBox(k))).ClearSelection();
    return true;
}

bool COptionPages::OnImeOff(const ORVOGUI::CEventArgs&) {
    CGuiStateView* view = m_pOwner->ImeView();
    // Without a view there is nothing to switch off, and the event counts as handled.
    return view == nullptr || Stage_ImeOff(*view);
}
