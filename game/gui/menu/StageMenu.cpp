// The main menu: its buttons and their commands, the command hub, the tabs and their slide, the
// parts the overlay mask shows, the help panel, Escape, and the menu's part of a match's start
// and end. The status displays are in StageMenuStatus.cpp, the invitations in
// StageMenuInvite.cpp.

#include "gui/menu/StageMenu.h"

#include "Object/OrvoEffectNode.h"
#include "Object/OrvoModelNode.h"
#include "Object/OrvoNode.h"
#include "Object/OrvoView.h"
#include "data/SystemInfo.h"
#include "gui/menu/NoticeBoard.h"
#include "gui/shared/GlobalGUI.h"
#include "gui/shared/GuiStateView.h"
#include "gui/shared/GuiWidgets.h"
#include "gui/shared/ScreenViews.h"
#include "gui/shared/StageKit.h"
#include "gui/shared/StagePicking.h"
#include "gui/shared/TipsPanel.h"
#include "kernel/print.h"
#include "platform/PixelWindow.h"
#include "platform/TextCodec.h"
#include "system/GameClient.h"

namespace {

// Bits 0 to 16. While one of them is set, UpdateParts covers the button bar and turns the menu's
// keys off.
constexpr uint32_t kLowBits = 0x1FFFF;  // waits and overlays
// The overlays among them: a screen over the menu (a wait or a slide, bits 0 to 3, is over in a
// moment).
constexpr uint32_t kOverlayBits = kLowBits & ~0xFu;
constexpr uint32_t kPartBits = 0x1FF00000;  // bits 20 to 28, the menu's parts
// Bit 2, one of the low bits but not one of the overlay bits: a tab slide covers the buttons
// without making them look disabled.
constexpr uint32_t kAnimationBit = 0x4;
constexpr uint32_t kButtonBarBit = 1u << 21;
constexpr uint32_t kAchievementBit = 1u << 28;
// The slide counter grows by 12 per frame up to 120, which makes ten moves. At 0.00125 per unit, a
// move is 0.015 and the whole way 0.15.
constexpr int32_t kTabStep = 12;
constexpr int32_t kTabSlide = 120;
constexpr float kSlideUnit = 0.00125f;
constexpr int kTextBlocked = 1101;
constexpr int kTextTopUpPage = 619;

// Indexed by tab number. Tabs 0 to 3 are the ordinary row, and 4 to 6 the panels reached from the
// social, mystuff and shop buttons.
const char* const kTabPanels[CStageMenu::kTabs] = {
    "gui_menu_button_main",      "gui_menu_button_data",     "gui_menu_button_equip", "gui_menu_button_buy",
    "gui_menu_button_kq_social", "gui_menu_button_kq_equip", "gui_menu_button_kq_buy"};

// The commands of the tab panels' seven buttons.
struct CPanelCommands {
    // Takes the button's place, 0 to 6, which is also the index into the commands.
    const char* format;
    uint32_t commands[7];
};
const CPanelCommands kPanelCommands[] = {
    {"gui_menu_button0_%d",
     {STAGE_STATUS, MENU_MISSION, MENU_PRACTICE, STAGE_FRIEND_LIST, STAGE_REPLAY, STAGE_CLUB,
      MENU_EMPTY_PLACE}},
    // The sixth place of the equipment tab opens the training screen, which no other command reaches.
    {"gui_menu_button1_%d",
     {STAGE_EMBLEM, STAGE_SKILL, MENU_WARDROBE_CLOTHES, MENU_WARDROBE_ACCESSORIES, STAGE_BACKPACK, STAGE_TC,
      MENU_EMPTY_PLACE}},
    {"gui_menu_button2_%d",
     {STAGE_ACTION_COACH, MENU_SHOP_CLOTHES, MENU_SHOP_EXTRAS, MENU_SHOP_MOVES, STAGE_LOTTERY,
      STAGE_ITEM_STORE, MENU_TOP_UP}},
    {"gui_menu_button_kq_social_%d",
     {STAGE_PLAYER_LIST, STAGE_FRIEND_LIST, STAGE_CLUB, MENU_EMPTY_PLACE, MENU_EMPTY_PLACE, MENU_EMPTY_PLACE,
      MENU_EMPTY_PLACE}},
    {"gui_menu_button_kq_equip_%d",
     {STAGE_EMBLEM, STAGE_SKILL, MENU_WARDROBE_CLOTHES, MENU_WARDROBE_ACCESSORIES, STAGE_BACKPACK,
      STAGE_STATUS, MENU_EMPTY_PLACE}},
    {"gui_menu_button_kq_buy_%d",
     {STAGE_ACTION_COACH, MENU_SHOP_CLOTHES, MENU_SHOP_EXTRAS, MENU_SHOP_MOVES, STAGE_LOTTERY,
      STAGE_ITEM_STORE, MENU_TOP_UP}},
};

// Buttons of fixed names: their user data (command or tab, and the tip id above).
struct CButtonData {
    const char* name;
    // The low 16 bits hold the command or tab, the high 16 bits the tip id. The click handlers cut
    // the tip off with 0xFFFF, so commands and tabs must stay below 65536.
    uint32_t data;
};
constexpr uint32_t Tip(uint32_t tip) {
    return tip << 16;
}
// Every command button tells what it opens: tip 220 + its command (text 20220 + command), but
// the empty places.
constexpr uint32_t kCommandTips = 220;
// Command(3) gives tip 223 above command 3, that is 0xDF0003. An empty place carries its command
// alone.
constexpr uint32_t Command(uint32_t command) {
    return command == MENU_EMPTY_PLACE ? command : command | Tip(kCommandTips + command);
}
// The tabs tell what they hold, and the way back to the first row says so: tip 261 + the tab
// (text 20261 + tab); the help button, what its panel offers (tip 268).
constexpr uint32_t kTabTips = 261, kHelpTip = 268;
// Tab(2) gives tip 263 above tab 2, that is 0x1070002.
constexpr uint32_t Tab(uint32_t tab) {
    return tab | Tip(kTabTips + tab);
}
// Several buttons may share a command and still differ in their tip, as the mail buttons do: all
// carry 26, with tip 70 or 71. The help button and the empty places of the star, coin and box
// displays carry a tip and no command.
const CButtonData kButtons[] = {
    {"gui_menu_button0_sp0", Tab(2)},
    {"gui_menu_button0_sp1", Tab(3)},
    {"gui_menu_button1_sp0", Tab(3)},
    {"gui_menu_button1_sp1", Tab(1)},
    {"gui_menu_button2_sp0", Tab(2)},
    {"gui_menu_button2_sp1", Tab(1)},
    {"gui_menu_button_social", Tab(4)},
    {"gui_menu_button_mystuff", Tab(5)},
    {"gui_menu_button_shop", Tab(6)},
    {"gui_menu_button_help", Tip(kHelpTip)},
    {"gui_menu_button0", 24 | Tip(79)},
    {"gui_menu_button1", 25 | Tip(80)},
    {"gui_menu_button_replay", Command(19)},
    {"gui_menu_button_maily", 26 | Tip(70)},
    {"gui_menu_button_mailr", 26 | Tip(71)},
    {"gui_menu_mail_normal", 26 | Tip(70)},
    {"gui_menu_mail_new", 26 | Tip(71)},
    {"gui_menu_button_back", Command(3)},
    {"gui_menu_button_back_kq", Command(3)},
    {"gui_menu_button_sp_0", Command(17)},
    {"gui_menu_button_sp_1", Command(MENU_ROOM_CLOTHES)},
    {"gui_menu_button_sp_2", Command(22)},
    {"gui_menu_button_sp_3", Command(23)},
    {"gui_menu_button_sp_4", Command(MENU_ROOM_ACCESSORIES)},
    {"gui_menu_empty_bigstar", Tip(0)},
    {"gui_menu_empty_star", Tip(1)},
    {"gui_menu_empty_coin", Tip(2)},
    {"gui_menu_empty_box", Tip(3)},
};

// Holds the one replaceable function that opens web pages. It is a local static, so it is ready at
// its first use, whether that is SetPageOpener or ChangeStage.
CStageMenu::PageOpener& Opener() {
    static CStageMenu::PageOpener opener = [](const std::string& address) {
        return platform::PixelWindow::OpenAddress(address);
    };
    return opener;
}

}  // namespace

// ---- Construction and names ----

CStageMenu::CStageMenu() {
    // The names are keys and are matched as spelled, "OnMenuChage" included. HandlerNames repeats
    // them, so a change has to be made in both places.
    static const CStageHandlerEntry<CStageMenu> kHandlers[] = {
        {"OnMouseClickMenu", &CStageMenu::OnMouseClickMenu},
        {"OnMenuChage", &CStageMenu::OnMenuChange},
        {"OnInviteEnter", &CStageMenu::OnInviteEnter},
        {"OnInviteCancel", &CStageMenu::OnInviteCancel},
        {"TipsEnter", &CStageMenu::OnTipsEnter},
        {"TipsLeave", &CStageMenu::OnTipsLeave},
        {"TipsMove", &CStageMenu::OnTipsMove},
        {"AchieveOpen", &CStageMenu::OnAchieveOpen},
        {"AchieveCancel", &CStageMenu::OnAchieveCancel},
        {"OnTutorialOn", &CStageMenu::OnTutorialOn},
        {"OnGMMailOn", &CStageMenu::OnGMMailOn},
        {"OnMenuHelpOpen", &CStageMenu::OnMenuHelpOpen},
        {"OnMenuHelpClose", &CStageMenu::OnMenuHelpClose},
    };
    m_Handlers.Bind(this, kHandlers, m_HandlerMap);
    // Edition 4 uses the kq panels. The flag decides the first tab in OnEnter and which of the
    // paired windows UpdateParts shows.
    m_bKqEdition = stagekit::Edition() == 4;
    m_nTab = 0;
}

CStageMenu::~CStageMenu() = default;

std::vector<std::string> CStageMenu::HandlerNames() {
    return {"OnMouseClickMenu", "OnMenuChage",    "OnInviteEnter",  "OnInviteCancel", "TipsEnter",
            "TipsLeave",        "TipsMove",       "AchieveOpen",    "AchieveCancel",  "OnTutorialOn",
            "OnGMMailOn",       "OnMenuHelpOpen", "OnMenuHelpClose"};
}

void CStageMenu::SetPageOpener(PageOpener opener) {
    // An empty function brings the default back, so the opener can be called without a test.
    Opener() = opener ? std::move(opener) : [](const std::string& address) {
        return platform::PixelWindow::OpenAddress(address);
    };
}

// ---- Stage operations ----

void CStageMenu::OnCreate() {
    CStageBase::OnCreate();
    InitButtons();
}

void CStageMenu::InitButtons() {
    for (int i = 0; i < 3; ++i) {
        // The three big buttons lead to tabs 1 to 3, and the three arrows back to tab 0.
        gui::SetUserData(gui::Named("gui_menu_button_big_%d", i), Tab(uint32_t(i) + 1));
        gui::SetUserData(gui::Named("gui_menu_button%d_arrow", i), Tab(0));
    }
    for (const CButtonData& button : kButtons) gui::SetUserData(button.name, button.data);
    // This one button depends on the edition: topping up in edition 1, the status screen
    // elsewhere.
    gui::SetUserData("gui_menu_button2",
                     Command(stagekit::Edition() == 1 ? uint32_t(MENU_TOP_UP) : uint32_t(STAGE_STATUS)));
    for (const CPanelCommands& panel : kPanelCommands)
        for (int i = 0; i < 7; ++i) gui::SetUserData(gui::Named(panel.format, i), Command(panel.commands[i]));
    gui::Show("gui_menu_anime_cover", false);
    gui::Widget("gui_menu_help_select").SetRenderGroup(0);
    for (int i = 0; i < kInviteSlots; ++i) {
        const std::string panel = gui::Named("gui_menu_invite%d", i);
        gui::Widget(panel).SetPosition(-0.205f, 0.0f, false);
        // Both buttons of an invitation carry its slot number, which tells the slots apart
        // although they share their handlers.
        gui::SetUserData(gui::Named("gui_playerlist_invite_enter%d", i), uintptr_t(i));
        gui::SetUserData(gui::Named("gui_playerlist_invite_no%d", i), uintptr_t(i));
    }
    // The panels are parked at 1.0, well outside the 0 to 0.15 range of the slide, until
    // SetTabPanelX moves the current one.
    for (const char* panel : kTabPanels) gui::Widget(panel).SetPosition(1.0f, 0.0f, false);
    ShowBackButton(false);
}

// Puts the displays and animations back to their start. The remembered "shown" values are set to
// differ from the real ones, so that the update methods take them for changed and draw them
// afresh.
void CStageMenu::OnEnter(int) {
    m_nShownFullStars = 10000;
    m_nShownEmptyStars = 10000;
    m_nShownCoins = 100000000;
    m_nTabAnim = TAB_IDLE;
    m_nNoticeState = NOTICE_IDLE;
    m_nShownMask = 0xFFFFFFFFu;
    m_nMailState = 3;
    m_nWaitFrames = 0;
    m_nQuietWaitFrames = 0;
    m_nTabProgress = 0;
    m_nMailBlink = 0;
    m_nBigStarTimer = 300;
    // The opposite of what the effect must show, so that the next gauge tick sets it.
    m_bDoubleShown = stagekit::LobbyStarRate() < 2.0f;
    m_bHelpOpen = false;
    // Deliberately the opposite of m_bHelpOpen: UpdateParts sees a difference and hides the help
    // panel at once.
    m_bHelpShown = true;
    // In the kq edition no panel is open at first, which is tab -1.
    m_nTab = m_nNextTab = m_bKqEdition ? -1 : 0;
    // Differs from both possible start tabs, 0 and -1, so the next UpdateParts sets the visibility
    // of every panel.
    m_nShownTab = -2;
    for (int i = 0; i < kInviteSlots; ++i) {
        m_aInviteProgress[i] = 0;
        m_aInviteState[i] = INVITE_FREE;
        ReleaseInvite(i);
    }
    InitStarGauge();
    // Has to follow the resets above, since it compares with m_nShownMask, m_nShownTab and
    // m_bHelpShown.
    UpdateParts();
    // The displays are drawn at once: a GUI entered again after a match shows frames before its
    // screens' first update, and those must not show the digits blank.
    if (View().IsLoaded()) {
        UpdateCoins();
        UpdateFullStars();
        UpdateEmptyStars();
    }
}

void CStageMenu::Update() {
    // Runs before AnimatePanels. When a slide switches tabs, the next frame first shows the new
    // panel here and then moves it to the first position of its way in, both before that update
    // ends.
    UpdateParts();
    UpdateStarPoints();
    UpdateCoins();
    UpdateFullStars();
    UpdateEmptyStars();
    UpdateWaitIndicator();
    AnimateStarGauge();
    AnimatePanels();
    CountDownInvites();
    UpdateMailIndicator();
}

int CStageMenu::OnKeyUp(ORVO_UEvent* event) {
    // The result is 1 for keys the menu leaves alone and 0 for an Escape it has taken, even if the
    // options do not open.
    if (!m_bMenuEnabled || stagekit::KeyCode(event) != stagekit::kKeyEscape) return 1;
    // The mask is read afresh, because m_bMenuEnabled is brought up to date by UpdateParts and may
    // lag behind an overlay opened since.
    if ((View().OverlayMask() & kButtonBarBit) != 0 && (View().OverlayMask() & kLowBits) == 0)
        View().OpenOptions();
    return 0;
}

void CStageMenu::OnGameStart() {
    const int32_t mode = SYSTEMINFO != nullptr ? SYSTEMINFO->m_ModeType : MODE_NONE;
    const bool replay = SYSTEMINFO != nullptr && SYSTEMINFO->m_IsReplay;
    OrvoCamera* camera = View().GetCamera(0);
    // Saves the camera for the same modes in which ResumeCB puts it back; the two conditions have
    // to stay alike. The range test relies on the modes from MODE_PRACTICE to MODE_QUEST being
    // consecutive.
    if ((mode >= MODE_PRACTICE && mode <= MODE_QUEST) || replay)
        if (camera != nullptr) m_matSavedCamera = camera->GetMatrix();
}

// The covers take the clicks meant for the bar; while a screen lies over the menu its command
// groups are disabled too, so that the bar looks as dead as it is (a disabled window draws its
// look's disabled state, and so do the buttons in it).
void CStageMenu::ShowCovered(bool covered) {
    // Disables the groups and not the single buttons; the cover windows are handled separately by
    // the callers.
    for (const char* group : {"gui_menu_button", "gui_menu_button_sp", "gui_menu_button_mail"})
        gui::Enable(group, !covered);
}

void CStageMenu::ResumeCB() {
    OnEnter(STAGEENTER_ENTERING);
    // Must come after OnEnter, which sets the animation to idle. With the progress at 0, the
    // current panel slides in from 0.135.
    m_nTabAnim = TAB_IN;
    CGuiStateView& state = View();
    state.PlayCameraAnimation(1, "camera_star", true);
    gui::Show("gui_menu_button_cover", false);
    ShowCovered(false);
    m_bMenuEnabled = true;
    // OnEnter has already stored the real mask through UpdateParts. Setting it to all ones again
    // makes the next update go through the windows once more.
    m_nShownMask = 0xFFFFFFFFu;
    const int32_t mode = SYSTEMINFO != nullptr ? SYSTEMINFO->m_ModeType : MODE_NONE;
    const bool replay = SYSTEMINFO != nullptr && SYSTEMINFO->m_IsReplay;
    // Other modes saved no camera in OnGameStart and are not led back to a screen here.
    if (!((mode >= MODE_PRACTICE && mode <= MODE_QUEST) || replay)) return;
    OrvoModelNode* scene = state.GetSceneModel();
    // The matrix is put back before the stage change, so a camera movement begun by the screen
    // starts from the saved view.
    if (OrvoNode* camera = OrvoNode::DynamicCast(stagekit::Below(scene, "camera0_node")))
        camera->SetMatrix(m_matSavedCamera);
    // For a mission or practice started from the menu, this is the screen ChangeStage stored with
    // SetPreviousMainStage. The room list is entered with a state of its own.
    const int32_t previous = state.PreviousMainStage();
    state.ChangeStage(previous, previous == STAGE_ROOMLIST ? int32_t(CRoomlistView::STATE_LIST)
                                                           : int32_t(STAGEENTER_DIRECT));
}

void CStageMenu::Release() {
    m_pDoubleEffect.reset();
    // The notice's effect hangs in the menu's 2D view, which goes with the GUI's scene: it must
    // not outlive it here.
    m_pNoticeEffect.reset();
}

// ---- The hub ----

void CStageMenu::ShowBlockedMessage() {
    View().ShowText(kTextBlocked);
}

// Takes either a screen's number or a menu command. Blocked, external and empty commands are dealt
// with first, then a request for what is already open. The rest is translated into a stage t, and
// the switch handles the screens with special rules. What falls through it replaces the current
// main screen.
void CStageMenu::ChangeStage(uint32_t n) {
    CGuiStateView& state = View();
    const int32_t c = state.CurrentMainStage();
    ORVO_Print("**************ChangeStage %d(main stage id %d)", int32_t(n), c);
    const int32_t edition = stagekit::Edition();
    // Edition 1 has no extras shop, and editions 3 and 4 have no club; the player gets the blocked
    // message instead.
    if ((edition == 1 && n == MENU_SHOP_EXTRAS) || ((edition == 3 || edition == 4) && n == STAGE_CLUB))
        return ShowBlockedMessage();
    if (n == MENU_TOP_UP) {
        // The page's address is a text of the language module: only a web page is opened.
        const std::string address = platform::Utf16ToUtf8(stagekit::Text(kTextTopUpPage));
        if (NoticeBoard_IsWebAddress(address)) Opener()(address);
        return;
    }
    // MENU_PRACTICE is the highest command accepted from here on. A new command above it would end
    // in the blocked message.
    if (n > MENU_PRACTICE) return ShowBlockedMessage();
    // An empty button place names no screen.
    if (n == MENU_EMPTY_PLACE) return;
    CWardrobeView* cloth = state.GetStageAs<CWardrobeView>(STAGE_CLOTH);
    // The shop and wardrobe stages each serve several commands, so the stage number alone does not
    // tell whether the request is already met. Going from the clothes shop to the extras shop
    // keeps the stage but changes the kind, and is let through.
    if (int32_t(n) == c || (c == STAGE_COMMON_SHOP && int32_t(n) == state.ShopKind()) ||
        (c == STAGE_CLOTH && cloth != nullptr && int32_t(n) == cloth->SubPage()))
        return;
    int32_t t = int32_t(n);
    if (n == MENU_WARDROBE_CLOTHES || n == MENU_WARDROBE_ACCESSORIES) {
        // The page is chosen before the stage is entered, so that the entry already finds it.
        if (cloth != nullptr) cloth->SetSubPage(int32_t(n));
        t = STAGE_CLOTH;
    } else if (n >= MENU_SHOP_CLOTHES && n <= MENU_SHOP_MOVES) {
        state.SetShopKind(int32_t(n));
        t = STAGE_COMMON_SHOP;
    }
    // Plain commands such as a mission are no screens and must not be stored as the menu's target.
    // The room's shop commands set theirs further down.
    if (t < STAGE_COUNT) state.SetMenuTargetStage(t);
    CRoomView* room = state.GetStageAs<CRoomView>(STAGE_ROOM);
    switch (t) {
        case STAGE_ROOMLIST:
            // The current screen is given its state and switched off before the room list opens.
            state.ChangeStage(c, STAGEENTER_DEFAULT);
            state.SetStageActive(c, false);
            state.ChangeStage(STAGE_ROOMLIST, CRoomlistView::STATE_FROM_COMMON_SHOP);
            return;
        case STAGE_PLAYER_LIST:
            // The list opens while the current screen stays active, and the argument tells it
            // where it was called from.
            state.ChangeStage(STAGE_PLAYER_LIST, c == STAGE_ROOM ? CPlayerListView::ENTER_FROM_ROOM
                                                                 : CPlayerListView::ENTER_FROM_LIST);
            return;
        case STAGE_FRIEND_LIST:
            state.ChangeStage(STAGE_FRIEND_LIST, c == STAGE_ROOMLIST ? CFriendListView::CONTEXT_ROOMLIST
                                                 : c == STAGE_ROOM   ? CFriendListView::CONTEXT_ROOM
                                                                     : CFriendListView::CONTEXT_ELSEWHERE);
            return;
        case MENU_ROOM_CLOTHES:
        case MENU_ROOM_ACCESSORIES:
            // Both commands lead to the same stage; the shop kind tells them apart. The target is
            // stored here because t was a command when it was tested above.
            state.SetShopKind(t);
            state.SetMenuTargetStage(STAGE_ROOM_CLOTH);
            t = STAGE_ROOM_CLOTH;
            [[fallthrough]];
        case STAGE_STATUS:
        case STAGE_ROOM_CLOTH:
        case STAGE_ROOM_SKILL:
        case STAGE_ROOM_ITEM:
            // From the waiting room, the player's ready mark is withdrawn and automatic ready is
            // switched off before another screen opens.
            if (c == STAGE_ROOM) {
                if (GAMECLIENT != nullptr) GAMECLIENT->SendCancelReady();
                if (room != nullptr) room->EnableAutoReady(false);
            }
            state.ChangeStage(t, STAGEENTER_DEFAULT);
            return;
        case STAGE_REPLAY:
        case STAGE_OPTION:
        case STAGE_GM_MAIL:
            state.ChangeStage(t, STAGEENTER_DEFAULT);
            return;
        case STAGE_MAILBOX:
            if (c == STAGE_ROOM) {
                if (room != nullptr) room->EnableAutoReady(false);
                if (GAMECLIENT != nullptr) GAMECLIENT->SendCancelReady();
            }
            // From the club the mailbox opens on the club's list; from elsewhere, on the ordinary
            // one.
            state.ChangeStage(STAGE_MAILBOX,
                              c == STAGE_CLUB ? CMailboxView::PANEL_CLUB_LIST : CMailboxView::PANEL_LIST);
            return;
        case MENU_MISSION:
        case MENU_PRACTICE:
            // The practice or mission is started from the current screen, which stays the one
            // the GUI comes back to; a command is no screen.
            state.SetPreviousMainStage(c);
            if (GAMECLIENT != nullptr) GAMECLIENT->SendPlayerState(3);
            // The mode must be set before the start is announced, since OnGameStart reads it to
            // decide whether to save the camera.
            if (SYSTEMINFO != nullptr)
                SYSTEMINFO->m_ModeType = t == MENU_MISSION ? MODE_MISSION : MODE_PRACTICE;
            state.NotifyGameStart();
            state.NextStep();
            state.NextStep();
            return;
        default:
            break;
    }
    // The old screen is closed before the new one opens. That order matters when both are the same
    // stage, as between two kinds of shop: switching off last would turn off the screen just
    // opened. The room list and the other screens differ in the states they leave and hand over
    // with.
    if (c == STAGE_ROOMLIST) {
        state.ChangeStage(STAGE_ROOMLIST, STAGEENTER_DEFAULT);
        state.SetStageActive(STAGE_ROOMLIST, false);
        state.ChangeStage(t, STAGEENTER_ENTERING);
    } else {
        state.ChangeStage(c, STAGEENTER_HIDDEN);
        state.SetStageActive(c, false);
        state.ChangeStage(t, STAGEENTER_DIRECT);
    }
}

void CStageMenu::ShowBackButton(bool show) {
    m_bBackShown = show;
    gui::Show("gui_menu_button_back_root", show);
    if (!show) return;
    gui::Show("gui_menu_button_back", !m_bKqEdition);
    gui::Show("gui_menu_button_back_kq", m_bKqEdition);
    CGuiStateView& state = View();
    CStageBase* current = state.GetStage(state.CurrentMainStage());
    // The current screen names the widget that is to carry the back button. If it names none, or
    // the widget is not loaded, the button keeps its present parent.
    const char* owner = current != nullptr ? current->GetBackButtonName() : nullptr;
    if (owner == nullptr || !gui::Exists(owner) || !gui::Exists("gui_menu_button_back_root")) return;
    ZURIRURI::CWidget back = gui::Widget("gui_menu_button_back_root");
    // Hangs the one shared back button under the current screen's widget, so it follows that
    // screen.
    gui::Widget(owner).AddChild(&back);
}

// ---- Tabs and parts ----

void CStageMenu::SwitchTab(int32_t tab) {
    // Stored even when the tab is already current. Asking for tab 2 and then for tab 1 again
    // during the slide lets panel 1 go out and come back in.
    m_nNextTab = tab;
    if (tab == m_nTab) return;
    m_nTabAnim = TAB_START;
    // Tabs 2 and 3 also open a screen, the wardrobe and the clothes shop; the other tabs change
    // the buttons alone.
    if (tab == 2) ChangeStage(MENU_WARDROBE_CLOTHES);
    if (tab == 3) ChangeStage(MENU_SHOP_CLOTHES);
}

void CStageMenu::SetTabPanelX(float x) {
    // Tab -1, no panel open, is a normal state in the kq edition and must not be used as an index.
    if (m_nTab < 0 || m_nTab >= kTabs || !gui::Exists(kTabPanels[m_nTab])) return;
    gui::Widget(kTabPanels[m_nTab]).SetPosition(x, 0.0f, false);
}

// Moves the tab slide on by one step per frame: start, out, switch, in, end, idle. A full change
// takes 25 updates: one to start, eleven out, one to switch, eleven in and one to end. The two
// camera states use the same movement but go straight to idle, without the cover or the animation
// bit.
void CStageMenu::AnimatePanels() {
    switch (m_nTabAnim) {
        case TAB_START:
            m_nTabAnim = TAB_OUT;
            m_nTabProgress = 0;
            // The bit makes the next UpdateParts cover the bar and turn the menu's keys off.
            // TAB_END must clear it again, or the menu would stay blocked.
            View().SetOverlayBits(kAnimationBit);
            gui::Show("gui_menu_anime_cover", true);
            break;
        case TAB_END:
            m_nTabAnim = TAB_IDLE;
            m_nTabProgress = 0;
            View().ClearOverlayBits(kAnimationBit);
            gui::Show("gui_menu_anime_cover", false);
            break;
        case TAB_OUT:
        case TAB_CAMERA_OUT:
            m_nTabProgress += kTabStep;
            // At exactly 120 the panel still moves, to 0.15; the eleventh step, at 132, ends the
            // way out.
            if (m_nTabProgress > uint32_t(kTabSlide)) {
                if (m_nTabAnim == TAB_CAMERA_OUT) {
                    m_nTabAnim = TAB_IDLE;
                    // The camera's way out changes the tab itself, as it does not pass through
                    // TAB_SWITCH.
                    m_nTab = m_nNextTab;
                    m_nTabProgress = 0;
                } else {
                    m_nTabAnim = TAB_SWITCH;
                }
            } else {
                // Outward from 0: the first step gives 12 * 0.00125 = 0.015.
                SetTabPanelX(float(m_nTabProgress) * kSlideUnit);
            }
            break;
        case TAB_IN:
        case TAB_CAMERA_IN:
            // A camera flight that ends before its slide out has switched (one the scene cannot
            // play ends with the next frame) still brings in the tab the player asked for.
            if (m_nTabAnim == TAB_CAMERA_IN) m_nTab = m_nNextTab;
            m_nTabProgress += kTabStep;
            if (m_nTabProgress > uint32_t(kTabSlide)) {
                // The ordinary slide goes on to TAB_END, which clears the animation bit and the
                // progress. The camera's slide set no bit, so it becomes idle here.
                m_nTabAnim = m_nTabAnim == TAB_CAMERA_IN ? TAB_IDLE : TAB_END;
                if (m_nTabAnim == TAB_IDLE) m_nTabProgress = 0;
            } else {
                // Back towards 0: 0.135 at the first step and 0 at the tenth. The counter is
                // unsigned and is cast so that the subtraction is done with signed numbers.
                SetTabPanelX(float(kTabSlide - int32_t(m_nTabProgress)) * kSlideUnit);
            }
            break;
        case TAB_SWITCH:
            // The old panel has finished its way out. Changing the tab here, one frame before the
            // movement, lets UpdateParts show the new panel first.
            m_nTab = m_nNextTab;
            m_nTabAnim = TAB_IN;
            m_nTabProgress = 0;
            break;
        default:
            break;
    }
    AnimateNotice();
    AnimateInvites();
}

// Brings the windows in line with the overlay mask, the current tab and the help flag, touching
// them where the remembered state differs. Other methods just change those values and leave the
// showing to the next call.
void CStageMenu::UpdateParts() {
    const uint32_t m = View().OverlayMask();
    if (m != m_nShownMask) {
        // The part bits and the low bits are compared separately, so a wait that comes or goes
        // does not set the parts' visibility again.
        if (((m ^ m_nShownMask) & kPartBits) != 0) {
            m_nShownMask = (m_nShownMask & ~kPartBits) | (m & kPartBits);
            auto bit = [m](int n) { return (m & (1u << n)) != 0; };
            if (OrvoNode* root = m_Parts[1].m_pRoot) {
                root->EnableRender(bit(20));
            }
            gui::Show("gui_menu_button", bit(21));
            gui::Show("gui_menu_button_normal", !m_bKqEdition);
            gui::Show("gui_menu_button_kq", m_bKqEdition);
            gui::Show("gui_menu_money", bit(22));
            // The star display exists in two forms, chosen by edition. The empty-star and mail
            // displays stay hidden in the kq edition whatever their bits say.
            gui::Show("gui_menu_star", bit(23) && !m_bKqEdition);
            gui::Show("gui_memu_kq_star", bit(23) && m_bKqEdition);
            gui::Show("gui_menu_empty", bit(24) && !m_bKqEdition);
            gui::Show("gui_menu_button_sp", bit(25));
            gui::Show("gui_menu_invite", bit(26));
            gui::Show("gui_menu_button_mail", bit(27) && !m_bKqEdition);
        }
        if (((m ^ m_nShownMask) & kLowBits) != 0) {
            m_nShownMask = (m_nShownMask & ~kLowBits) | (m & kLowBits);
            const bool covered = (m & kLowBits) != 0;
            gui::Show("gui_menu_button_cover", covered);
            gui::Show("gui_menu_anime_cover", covered);
            // Bit 2, a slide, covers the bar but leaves its look alone. Bit 4 covers it and
            // disables its groups as well.
            ShowCovered((m & kOverlayBits) != 0);
            m_bMenuEnabled = !covered;
        }
        // Takes over the bits outside both groups too, such as 17 to 19, so that they do not count
        // as a change in every frame.
        m_nShownMask = m;
    }
    // Over the shops, the club, the waiting room (its number of players and co-op tips) and the
    // other screens the notice would lie over their own windows: it waits for the room list. The
    // window's own state is compared, not a remembered one: a mode's return makes the windows anew.
    const int32_t current = View().CurrentMainStage();
    const bool achievement = (m & kAchievementBit) != 0 && current == STAGE_ROOMLIST;
    if (gui::IsShown("gui_menu_achive") != achievement) gui::Show("gui_menu_achive", achievement);
    if (m_nTab != m_nShownTab) {
        m_nShownTab = m_nTab;
        // Shows the current tab's panel and hides the rest; with tab -1 all of them are hidden.
        for (int k = 0; k < kTabs; ++k) gui::Show(kTabPanels[k], k == m_nShownTab);
    }
    if (m_bHelpOpen != m_bHelpShown) {
        m_bHelpShown = m_bHelpOpen;
        gui::Show("gui_menu_help_select", m_bHelpShown);
    }
}

// ---- Handlers ----

bool CStageMenu::OnMouseClickMenu(const ORVOGUI::CEventArgs& args) {
    ZURIRURI::CWidget window = gui::EventWindow(args);
    if (gui::MouseButton(args) == 0 && window.IsValid())
        ChangeStage(uint32_t(gui::UserData(window) & 0xFFFF));
    return true;
}

bool CStageMenu::OnMenuChange(const ORVOGUI::CEventArgs& args) {
    ZURIRURI::CWidget window = gui::EventWindow(args);
    // The same split as for commands: the tab is in the low 16 bits, and the tip above them is cut
    // off.
    if (gui::MouseButton(args) == 0 && window.IsValid()) SwitchTab(int32_t(gui::UserData(window) & 0xFFFF));
    return true;
}

bool CStageMenu::OnAchieveOpen(const ORVOGUI::CEventArgs& args) {
    if (gui::MouseButton(args) != 0) return true;
    View().ChangeStage(STAGE_ACHIEVEMENT, STAGEENTER_DEFAULT);
    // Clearing the bit lets UpdateParts hide the notice, and NOTICE_DROP tells the animation that
    // this notice is done with.
    View().ClearOverlayBits(kAchievementBit);
    m_nNoticeState = NOTICE_DROP;
    return true;
}

bool CStageMenu::OnAchieveCancel(const ORVOGUI::CEventArgs& args) {
    if (gui::MouseButton(args) != 0) return true;
    View().ClearOverlayBits(kAchievementBit);
    m_nNoticeState = NOTICE_DROP;
    return true;
}

bool CStageMenu::OnTutorialOn(const ORVOGUI::CEventArgs& args) {
    if (gui::MouseButton(args) != 0) return true;
    m_bHelpOpen = false;
    View().OpenTutorial();
    return true;
}

bool CStageMenu::OnGMMailOn(const ORVOGUI::CEventArgs& args) {
    if (gui::MouseButton(args) != 0) return true;
    m_bHelpOpen = false;
    // Goes through the hub, which opens this screen without closing the current one.
    ChangeStage(STAGE_GM_MAIL);
    return true;
}

bool CStageMenu::OnMenuHelpOpen(const ORVOGUI::CEventArgs& args) {
    // Sets the flag alone; the panel appears with the next UpdateParts.
    if (gui::MouseButton(args) == 0) m_bHelpOpen = true;
    return true;
}

bool CStageMenu::OnMenuHelpClose(const ORVOGUI::CEventArgs& args) {
    if (gui::MouseButton(args) == 0) m_bHelpOpen = false;
    return true;
}
