// The action coach: its offer by tab, the page of twelve slots, the details and the price of
// the selected action, learning it as a purchase and the results, the movie and the character.

#include "gui/items/StageActionCoach.h"

#include <cmath>
#include <cstdio>

#include "Common/OrvoStringUtil.h"
#include "Object/Orvo2DEntity.h"
#include "Object/OrvoNode.h"
#include "api/ZuriRURIWidgets.h"
#include "data/GameSettings.h"
#include "data/SystemInfo.h"
#include "gui/shared/GUICharacter.h"
#include "gui/shared/GuiStateView.h"
#include "gui/shared/GuiText.h"
#include "gui/shared/ItemScreenTools.h"
#include "gui/shared/ScreenViews.h"
#include "gui/shared/ShopPrice.h"
#include "gui/shared/TipsPanel.h"
#include "kernel/event.h"
#include "kernel/print.h"
#include "platform/TextCodec.h"
#include "system/GameClient.h"
#include "system/GameScreens.h"
#include "system/OrvoMovieTexture.h"
#include "system/PendingRequests.h"

using namespace itemscreen;

namespace {

// The item types the coach offers: 14 fills tab 0 and 13 fills tab 1. SetShopInfo leaves out goods
// of other types.
constexpr int32_t kActionType = 14;
constexpr int32_t kUltraType = 13;
constexpr int kErrorTexts = 17;  // error ids 0 to 16 have texts 1316 to 1332
constexpr char kScrollbar[] = "actioncoach_big_blue_scrollbar";

std::string Slot(int i) {
    return gui::Named("actioncoach_select%d", i);
}
// Besides the icon, the label carries the shown item's id as its user data, or -1 for an empty
// slot. Selecting and tips read the item from there.
std::string Label(int i) {
    return gui::Named("actioncoach_select_label%d", i);
}
std::string Learned(int i) {
    return gui::Named("actioncoach_learned_label%d", i);
}
std::string Lock(int i) {
    return gui::Named("actioncoach_select_lock%d", i);
}

// A null text becomes an empty one before the conversion.
std::u16string Wide(const OrvoString& text) {
    return platform::Utf8ToUtf16(text.c_str() != nullptr ? text.c_str() : "");
}

// Rounds to the nearest whole number, halves upward: 2.4 gives 2 and 2.5 gives 3. A plain cast
// would turn a scroll position of 1.99 into 1.
int32_t Rounded(float value) {
    return int32_t(std::floor(value + 0.5f));
}

}  // namespace

// ---- Construction ----

CStageActionCoach::CStageActionCoach() {
    // The names are those by which the handlers are bound, so each has to match its spelling in
    // the layout. The table is shared by all instances; Bind ties it to this one.
    static const CStageHandlerEntry<CStageActionCoach> kHandlers[] = {
        {"OnClothIconSlotsButtonUp", &CStageActionCoach::OnSlotButtonUp},
        {"OnMouseEnterClothIconSlot", &CStageActionCoach::OnSlotMouseEnter},
        {"OnMouseLeaveClothIconSlot", &CStageActionCoach::OnSlotMouseLeave},
        {"OnMouseMoveClothIconSlot", &CStageActionCoach::OnSlotMouseMove},
        {"OnClothIconSlotsButtonDown", &CStageActionCoach::OnSlotButtonDown},
        {"MBU_Done", &CStageActionCoach::OnDone},
        {"MBU_Learn", &CStageActionCoach::OnLearn},
        {"MSG_Learn", &CStageActionCoach::OnLearnConfirmed},
        {"MSG_No", &CStageActionCoach::OnConfirmationNo},
        {"OnTabChanged", &CStageActionCoach::OnTabChanged},
    };
    m_Handlers.Bind(this, kHandlers, m_HandlerMap);
    // Owned by the stage because ResetScreen hands the bare pointer to the scrollbar.
    m_pScrollFunctor = std::make_unique<TStageEventHandler<CStageActionCoach>>(
        this, &CStageActionCoach::OnScrollPositionChanged);
}

CStageActionCoach::~CStageActionCoach() = default;

const char* CStageActionCoach::GetLayoutFile() {
    return MakeLayoutPath("actioncoach");
}

// One flag for the whole run of the program, not for each visit. LoadMovie uses it to put off the
// first movie by one update.
bool& CStageActionCoach::FirstMovieDone() {
    static bool done = false;
    return done;
}

void CStageActionCoach::OnCreate() {
    CStageBase::OnCreate();
    ShowScreen(false);
    MakeGreyPanel();
    m_bMovieRequested = false;
}

// Puts a textured rectangle into the 2D view where the placeholder widget lies. Without the
// widget, the view or the settings there is no panel. The placeholder itself is hidden by
// ResetScreen.
void CStageActionCoach::MakeGreyPanel() {
    const std::string placeholder = "actioncoach_gray_temp";
    if (!gui::Exists(placeholder) || Get2DView() == nullptr || SETTINGS == nullptr) return;
    const ORVOGUI::CSize size = gui::Widget(placeholder).GetSize(false);
    const ORVOGUI::CVector2 at = gui::Widget(placeholder).GetPosition(false);
    const float w = float(SETTINGS->GetScreenWidth()), h = float(SETTINGS->GetScreenHeight());
    // Widget positions are fractions of the screen with y running down, while the 2D view works in
    // pixels with y negative downward. On a 1000 by 800 screen, the position 0.5, 0.25 becomes
    // 500, -200.
    const float left = w * at.x, top = -(h * at.y);
    m_pGreyPanel = std::make_unique<Orvo2DRect>();
    // The view gets the bare pointer; the node stays owned by m_pGreyPanel and is deleted in
    // Release.
    Get2DView()->AddChild(m_pGreyPanel.get());
    m_pGreyPanel->SetTexture(OrvoString("gui_kuang_temp.png"));
    m_pGreyPanel->SetXY(left, top, left + w * size.width + 5.0f, top - h * size.height);
    m_pGreyPanel->SetRenderPriority(50);
    m_pGreyPanel->SetUV(0.69921875f, 0.81640625f, 0.71875f, 0.8359375f);
}

void CStageActionCoach::Release() {
    DeleteMovie();
    m_pGreyPanel.reset();
    CStageItemGrid::Release();
}

void CStageActionCoach::DeleteMovie() {
    m_pMovie.reset();
}

// ---- Entering, showing and leaving ----

void CStageActionCoach::OnEnter(int argument) {
    CStageBase::OnEnter(argument);
    // What is particular to this screen goes along as three callbacks: dropping the movie,
    // rebuilding the page, and letting go of the icons and the stage.
    EnterWithCamera(
        argument, [this] { DeleteMovie(); }, [this] { ResetScreen(); },
        [this] {
            ReleaseIcons();
            View().SetStageActive(STAGE_ACTION_COACH, false);
        });
}

void CStageActionCoach::OnCameraAnimaionOver(int flag) {
    ArriveFromList(flag);
}

int CStageActionCoach::OnKeyUp(ORVO_UEvent* event) {
    // Escape does nothing while a purchase awaits its answer.
    if (!IsEscapeWhileOpen(event) || m_bPurchasePending) return 1;
    // The question is closed before the options open, so the two are not open together.
    if (m_bConfirmationOpen) CloseConfirmation();
    OpenOptions();
    return 1;
}

void CStageActionCoach::RenderView(bool on) {
    if (Get2DView() == nullptr) return;
    Get2DView()->EnableRender(on);
}

void CStageActionCoach::SetShown(bool shown, bool active) {
    CStageBase::SetShown(shown, active);
    // The 2D view with the movie and the grey panel is drawn only in the two states where the
    // screen stands open. In any other state the movie is deleted as well, not just hidden.
    const int state = GetEnterArgument();
    if (state == STAGEENTER_SHOWN || state == STAGEENTER_DIRECT) {
        RenderView(shown);
        return;
    }
    RenderView(false);
    DeleteMovie();
}

// Carries out the movie request left by ShowItemInfo and then brings the 2D view in line with the
// enter state, on every update.
void CStageActionCoach::Update() {
    if (m_bMovieRequested) {
        const int result = LoadMovie();
        CGuiStateView& gui = View();
        if (result == 0) {
            // The first request of the run only raises the wait overlay here and stays set, so the
            // loading itself happens on the next update, with the overlay already up.
            gui.SetOverlayBits(CGuiStateView::kWaitAnswer);
        } else {
            // Loaded and failed end the request alike; a missing movie is not tried again until an
            // item is shown anew.
            m_bMovieRequested = false;
            gui.EndWait();
        }
    }
    const int state = GetEnterArgument();
    if (state == STAGEENTER_SHOWN || state == STAGEENTER_DIRECT) {
        RenderView(View().IsStageActive(STAGE_ACTION_COACH));
        return;
    }
    RenderView(false);
    DeleteMovie();
}

// Returns 0 when the load is put off, 1 when the movie is in place, and -1 when no item is
// selected or the movie cannot be had.
int CStageActionCoach::LoadMovie() {
    if (!FirstMovieDone()) {
        FirstMovieDone() = true;
        return 0;
    }
    // The old movie goes first, so a failed load does not leave the previous action's movie
    // playing.
    DeleteMovie();
    if (m_nSelectedItem == -1) return -1;
    // The id is filled up to five digits: item 123 plays Resource/movie/00123.mpeg.
    const std::string path = gui::Named("Resource/movie/%05d.mpeg", m_nSelectedItem);
    m_pMovie.reset(View().CreateMovieNode(path.c_str()));
    if (m_pMovie == nullptr || !m_pMovie->IsLoaded()) return -1;
    if (Get2DView() != nullptr) Get2DView()->AddChild(m_pMovie.get());
    // The transform is reset before the move, so the movie is placed from the origin. The
    // conversion from widget fractions to pixels is the one of MakeGreyPanel.
    m_pMovie->Identity();
    const std::string area = "actioncoach_showarea";
    if (gui::Exists(area) && SETTINGS != nullptr) {
        const ORVOGUI::CSize size = gui::Widget(area).GetSize(false);
        const ORVOGUI::CVector2 at = gui::Widget(area).GetPosition(false);
        const float w = float(SETTINGS->GetScreenWidth()), h = float(SETTINGS->GetScreenHeight());
        m_pMovie->WTranslate(w * at.x, -(h * at.y), 0.0f);
        m_pMovie->SetHeight(h * size.height);
        m_pMovie->SetWidth(w * size.width);
    }
    return 1;
}

bool CStageActionCoach::OnDone(const ORVOGUI::CEventArgs& args) {
    // Handlers on this screen act on button 0 only and report other buttons as handled.
    if (gui::MouseButton(args) != 0) return true;
    ReleaseIcons();
    ShowScreen(false);
    OnEnter(STAGEENTER_LEAVING);
    View().ChangeStage(STAGE_ROOMLIST, CRoomlistView::STATE_FROM_ACTION_COACH);
    CloseToShopList(STAGE_ACTION_COACH);
    return true;
}

// ---- The offer ----

void CStageActionCoach::SetShopInfo(const KOGShopRecord& shop) {
    // The shop number is kept because buying sends it back to the server.
    m_nShopNumber = int32_t(shop.shop);
    ORVO_Print("In Shop No %d.\n", m_nShopNumber);
    m_Goods.clear();
    for (const auto& [key, goods] : shop.goods)
        m_Goods[key] = CActionCoachGoods{int32_t(goods.itemId), goods.first, goods.second};
    // Each tab numbers its entries from 0 without gaps, and FillPage finds them by that number.
    // Goods of types 14, 13, 14 in this order get position 0 in tab 0, 0 in tab 1 and 1 in tab 0.
    int32_t next[kTabs] = {0, 0};
    for (auto& list : m_TabLists) list.clear();
    for (const auto& [key, goods] : m_Goods) {
        const CItemInfo* item = Item(goods.itemId);
        // Goods with unknown items or of other types are skipped before a position is taken, so
        // they leave no hole on the page.
        if (item == nullptr) continue;
        const int tab = item->Type == kActionType ? 0 : item->Type == kUltraType ? 1 : -1;
        if (tab < 0) continue;
        CActionCoachTabEntry entry;
        entry.position = next[tab]++;
        entry.itemId = goods.itemId;
        entry.requiredLevel = item->BuyLevel;
        entry.pricePercent = goods.pricePercent;
        m_TabLists[tab].push_back(entry);
    }
}

void CStageActionCoach::FillOwnedLists() {
    for (auto& list : m_OwnedLists) list.clear();
    const CAccountChar* own = OwnChar();
    if (own == nullptr) return;
    // Every inventory item goes into the lists of all tabs, whatever its type. This does no harm,
    // as MarkLearned looks only for ids that are on the tab's offer.
    for (const auto& [id, object] : own->m_Inventory)
        for (auto& list : m_OwnedLists) list.push_back(object.GetItemId());
}

void CStageActionCoach::MarkLearned() {
    for (int tab = 0; tab < kTabs; ++tab) {
        // Marks are rebuilt from nothing, so the owned lists decide alone, and calling this again
        // changes nothing.
        for (CActionCoachTabEntry& entry : m_TabLists[tab]) entry.learned = false;
        for (int32_t owned : m_OwnedLists[tab]) {
            for (CActionCoachTabEntry& entry : m_TabLists[tab]) {
                if (entry.itemId != owned) continue;
                entry.learned = true;
                // One mark for each owned id: if an item stood twice on a tab, only its first
                // entry would be marked, the same one FindEntry returns.
                break;
            }
        }
    }
}

// Searches the current tab only. Price percentage, level and learned state therefore depend on
// m_nCurrentTab being right for the item; an item of the other tab counts as not found.
const CActionCoachTabEntry* CStageActionCoach::FindEntry(int32_t itemId) const {
    if (m_nCurrentTab < 0 || m_nCurrentTab >= kTabs) return nullptr;
    for (const CActionCoachTabEntry& entry : m_TabLists[m_nCurrentTab])
        if (entry.itemId == itemId) return &entry;
    return nullptr;
}

// ---- The screen ----

void CStageActionCoach::ResetScreen() {
    m_nSelectedItem = -1;
    // Each slot carries its own index, which the mouse handlers read to find the matching label.
    for (int i = 0; i < kSlots; ++i) SetData(Slot(i), i);
    ReleaseIcons();
    m_nCurrentTab = 0;
    gui::Show("actioncoach_label_behind01", false);
    gui::Show("actioncoach_label_behind02", true);
    gui::Enable("actioncoach_message_text", false);
    SetUpScrollbar(kScrollbar, m_pScrollFunctor.get());
    gui::Show("actioncoach_say0", true);
    gui::Show("actioncoach_say1", false);
    SetReadOnly("actioncoach_info_text");
    SetReadOnly("actioncoach_message_text");
    SetData("actioncoach_tap_button01", 0);
    SetData("actioncoach_tap_button02", 1);
    gui::SetText("actioncoach_info_text", GuiText(1359));
    // Level 50 stands in when there is no character or no client; it decides which locks are drawn
    // and whether Learn is enabled.
    m_nCharacterLevel = 50;
    FillOwnedLists();
    if (const CAccountChar* own = OwnChar())
        m_nCharacterLevel =
            GAMECLIENT != nullptr ? int32_t(GAMECLIENT->GetLevel(ExperiencePoints(*own))) : 50;
    gui::Show("actioncoach_gray_temp", false);
    // Needs the owned lists filled above, and must come before SelectTab at the end, which draws
    // the learned marks.
    MarkLearned();
    ShowItemInfo(-1);
    UpdateScrollbar();
    const int32_t slot = SYSTEMINFO != nullptr ? SYSTEMINFO->m_Account.m_SelectedChar : -1;
    // The model is built only when the selected place on the account holds a character.
    if (SYSTEMINFO != nullptr && slot >= 0 && SYSTEMINFO->m_Account.GetCharacterNumber(slot) != -1)
        BuildPlayerModel();
    CloseConfirmation();
    SelectTab(0);
}

// Starts a tab from its first row with nothing selected. Details such as the backgrounds and the
// price icon are left to ShowItemInfo.
void CStageActionCoach::SelectTab(int32_t tab) {
    m_nCurrentTab = tab;
    m_nPage = 0;
    m_nSelectedItem = -1;
    gui::Show("actioncoach_say0", tab == 0);
    gui::Show("actioncoach_say1", tab != 0);
    // m_nPage is already 0 by now, so a scroll event for row 0 would find nothing to redraw.
    ZURIRURI::CScrollbarWidget(gui::Widget(kScrollbar)).SetScrollPosition(0.0f);
    gui::Enable("actioncoach_learn", false);
    for (const char* text : {"actioncoach_name_text", "actioncoach_name_text_shadow", "actioncoach_star_text",
                             "actioncoach_fury_text"})
        gui::SetText(text, u"");
    // FillPage passes over slots without an entry, so the images of the former tab would stay in
    // them if they were not cleared first.
    ClearSlotImages();
    for (int i = 0; i < kSlots; ++i) gui::SetChecked(Slot(i), false);
    UpdateScrollbar();
    FillPage(tab);
}

bool CStageActionCoach::OnTabChanged(const ORVOGUI::CEventArgs& args) {
    if (gui::MouseButton(args) != 0) return true;
    const int32_t tab = int32_t(DataOf(args));
    SelectTab(tab);
    // Comes after SelectTab because the text and background for an empty selection depend on the
    // current tab.
    ShowItemInfo(-1);
    if (tab == 1) {
        gui::Show("actioncoach_label_behind01", true);
        gui::Show("actioncoach_label_behind02", false);
    } else if (tab == 0) {
        gui::Show("actioncoach_label_behind01", false);
        gui::Show("actioncoach_label_behind02", true);
    }
    return true;
}

// Sizes the bar by the highest position on the tab, with one scroll step for each row of slots.
void CStageActionCoach::UpdateScrollbar() {
    int32_t highest = 0;
    if (m_nCurrentTab >= 0 && m_nCurrentTab < kTabs)
        for (const CActionCoachTabEntry& entry : m_TabLists[m_nCurrentTab])
            if (entry.position > highest) highest = entry.position;
    // A tab with fewer than nine entries, or none, is measured as if it had nine.
    if (highest < 8) highest = 8;
    const int32_t rows = (highest + 1) / kColumns;
    ZURIRURI::CScrollbarWidget bar(gui::Widget(kScrollbar));
    const int32_t step = Rounded(bar.GetStepSize(true));
    const int32_t document = step * rows + 1;
    bar.SetDocumentSize(float(document));
    bar.SetVisible(document > 3);
}

// Scrolling goes by whole rows: a position of 2.4 becomes row 2 and the bar is set back to 2.0.
// The slots are refilled only when the row has changed.
bool CStageActionCoach::OnScrollPositionChanged(const ORVOGUI::CEventArgs&) {
    ZURIRURI::CScrollbarWidget bar(gui::Widget(kScrollbar));
    const int32_t row = Rounded(bar.GetScrollPosition());
    if (row == int32_t(m_nPage)) {
        bar.SetScrollPosition(float(row));
        return true;
    }
    // The row is stored before the bar is moved, so a scroll event raised by that move sees the
    // row as current and does not refill the page. m_nPage is unsigned, so a negative row is held
    // at 0.
    m_nPage = uint32_t(row < 0 ? 0 : row);
    bar.SetScrollPosition(float(row));
    ClearSlotImages();
    FillPage(m_nCurrentTab);
    ReselectCurrentSlot();
    return true;
}

void CStageActionCoach::ClearSlotImages() {
    for (int i = 0; i < kSlots; ++i) {
        gui::SetImage(Label(i), kEmptyImage);
        gui::SetImage(Learned(i), kEmptyImage);
        // Marks the slot as empty. Without it a click or a tip would still find the item shown
        // there before. The locks are not touched here; FillPage hides them.
        SetData(Label(i), -1);
    }
}

void CStageActionCoach::ReselectCurrentSlot() {
    for (int i = 0; i < kSlots; ++i) gui::SetChecked(Slot(i), false);
    // The selected position counts over the whole tab, so the rows scrolled away are taken off.
    // The sum is signed 64-bit because m_nPage is unsigned, and a selection above the page has to
    // come out negative. Outside the page no slot is checked.
    const int64_t slot = int64_t(m_nSelectedPosition) - int64_t(kColumns) * m_nPage;
    if (slot >= 0 && slot < kSlots) gui::SetChecked(Slot(int(slot)), true);
}

// Draws the entries that fall on the visible rows. The icons of the former page are released
// first; those of this page are gathered again in m_LoadedIcons. Empty slots are left as they are,
// so callers run ClearSlotImages beforehand.
void CStageActionCoach::FillPage(int32_t tab) {
    ReleaseIcons();
    if (tab < 0 || tab >= kTabs) return;
    for (int i = 0; i < kSlots; ++i) {
        const int64_t wanted = int64_t(i) + int64_t(kColumns) * m_nPage;
        // Hidden for every slot, before the empty ones are skipped, so no lock remains over a slot
        // that has no entry.
        gui::Show(Lock(i), false);
        const CActionCoachTabEntry* entry = nullptr;
        for (const CActionCoachTabEntry& candidate : m_TabLists[tab]) {
            if (candidate.position != wanted) continue;
            entry = &candidate;
            break;
        }
        if (entry == nullptr || entry->itemId == 0) continue;
        std::string image = kEmptyImage;
        CItemInfo* item = entry->itemId >= 1 && entry->itemId <= 99999 ? Item(entry->itemId) : nullptr;
        // When the icon cannot be loaded the slot shows the empty image, but still carries its
        // item id and can be selected.
        if (item != nullptr && item->LoadIconScheme()) {
            m_LoadedIcons.push_back(entry->itemId);
            image = IconImage(*item);
        }
        gui::SetImage(Label(i), image);
        SetData(Label(i), entry->itemId);
        if (!gui::Exists(Learned(i))) continue;
        if (entry->learned) {
            gui::SetImage(Learned(i), "set:actioncoach_02 image:gray");
        } else {
            gui::SetImage(Learned(i), kEmptyImage);
            // The lock is for actions not yet learned that ask for more than the character's
            // level. At level 10 a required level of 12 shows it and one of 10 does not.
            if (entry->requiredLevel > m_nCharacterLevel) gui::Show(Lock(i), true);
        }
    }
}

// ---- Selection and details ----

bool CStageActionCoach::OnSlotButtonDown(const ORVOGUI::CEventArgs& args) {
    if (gui::MouseButton(args) != 0) return true;
    // The slots are checkboxes, so the others have to be cleared by hand for one choice at a time.
    for (int i = 0; i < kSlots; ++i) gui::SetChecked(Slot(i), false);
    ZURIRURI::CCheckboxWidget(gui::EventWindow(args)).SetSelected(true);
    const int32_t slot = int32_t(DataOf(args));
    // The position is stored for the whole tab and not for the page, so the choice can be found
    // again after scrolling.
    m_nSelectedPosition = slot + kColumns * int32_t(m_nPage);
    m_nSelectedItem = slot >= 0 && slot < kSlots ? int32_t(DataOf(Label(slot))) : -1;
    return true;
}

bool CStageActionCoach::OnSlotButtonUp(const ORVOGUI::CEventArgs& args) {
    if (gui::MouseButton(args) != 0) return true;
    ZURIRURI::CCheckboxWidget(gui::EventWindow(args)).SetSelected(true);
    // The press has already taken the item from the slot; the release only brings up its details.
    ShowItemInfo(m_nSelectedItem);
    return true;
}

bool CStageActionCoach::OnSlotMouseEnter(const ORVOGUI::CEventArgs& args) {
    const ORVOGUI::CVector2 mouse = gui::MousePosition(args);
    m_nMouseX = int32_t(mouse.x);
    m_nMouseY = int32_t(mouse.y);
    const intptr_t slot = DataOf(args);
    const intptr_t item = slot >= 0 && slot < kSlots ? DataOf(Label(int(slot))) : -1;
    CTipsPanel* tips = Tips();
    // An empty slot has no tip.
    if (item == -1 || tips == nullptr) return true;
    return tips->ShowItemTip(int32_t(item), mouse.x, mouse.y, nullptr, 0, 0);
}

bool CStageActionCoach::OnSlotMouseMove(const ORVOGUI::CEventArgs& args) {
    const ORVOGUI::CVector2 mouse = gui::MousePosition(args);
    m_nMouseX = int32_t(mouse.x);
    m_nMouseY = int32_t(mouse.y);
    if (CTipsPanel* tips = Tips()) tips->PlaceSecondTip(mouse.x, mouse.y);
    return true;
}

bool CStageActionCoach::OnSlotMouseLeave(const ORVOGUI::CEventArgs&) {
    if (CTipsPanel* tips = Tips()) tips->ClearTip();
    return true;
}

// Kinds 0, 1 and 2 are the payment kinds in the order of the icons; -1 hides all three, and any
// other kind leaves them as they are.
void CStageActionCoach::ShowPriceIcon(int32_t kind) {
    const char* const icons[3] = {"actioncoach_part", "actioncoach_star", "actioncoach_coin"};
    if (kind == -1) {
        for (const char* icon : icons) gui::Show(icon, false);
        return;
    }
    if (kind < 0 || kind > 2) return;
    for (int k = 0; k < 3; ++k) gui::Show(icons[k], k == kind);
}

// With -1 the details are emptied and the movie goes. Otherwise price, texts and the Learn button
// are set for the item, and its movie is requested.
void CStageActionCoach::ShowItemInfo(int32_t itemId) {
    if (itemId == -1) {
        ShowEnable("actioncoach_learn", false, false);
        for (const char* text : {"actioncoach_name_text", "actioncoach_name_text_shadow",
                                 "actioncoach_star_text", "actioncoach_fury_text"})
            gui::SetText(text, u"");
        gui::Show("actioncoach_fury", false);
        gui::Show("actioncoach_skill_bg0", m_nCurrentTab == 0);
        gui::Show("actioncoach_skill_bg1", m_nCurrentTab != 0);
        gui::SetText("actioncoach_info_text", GuiText(m_nCurrentTab == 0 ? 1359 : 1360));
        ShowPriceIcon(-1);
        DeleteMovie();
        return;
    }
    const CActionCoachTabEntry* entry = FindEntry(itemId);
    const bool levelOk = entry == nullptr || entry->requiredLevel <= m_nCharacterLevel;
    int32_t payment = 2;
    const OrvoString price = GetPrice(itemId, payment);
    const bool priced = price.Length() > 0;
    if (priced) {
        // A price may hold several parts divided by slashes, of which the first is shown: "120/30"
        // gives "120".
        const OrvoStringVector pieces = OrvoStringUtil::Split(price, OrvoString("/"), 0);
        const OrvoString first = pieces.empty() ? OrvoString() : pieces[0];
        const std::string shown =
            shopprice::ShownText(first.c_str() != nullptr ? first.c_str() : "", payment);
        gui::SetText("actioncoach_star_text", platform::Utf8ToUtf16(shown));
    }
    if (const CItemInfo* item = Item(itemId)) {
        gui::SetText("actioncoach_name_text_shadow", Wide(item->Name));
        gui::SetText("actioncoach_name_text", Wide(item->Name));
        gui::SetText("actioncoach_info_text", Wide(item->Description));
        char fury[32];
        // Shown whole and without its sign: -30 appears as 30.
        std::snprintf(fury, sizeof fury, "%.0f", double(std::fabs(item->Fury)));
        gui::SetText("actioncoach_fury_text", platform::Utf8ToUtf16(fury));
    }
    // An action without a price is not for sale.
    const bool learnable = entry != nullptr && !entry->learned && levelOk && priced;
    ShowEnable("actioncoach_learn", learnable, learnable);
    gui::Show("actioncoach_fury", true);
    gui::Show("actioncoach_skill_bg0", false);
    gui::Show("actioncoach_skill_bg1", false);
    // Only a request: Update loads the movie, so this handler does not wait for the file.
    m_bMovieRequested = true;
    ShowPriceIcon(priced ? payment : -1);
}

// An empty text means there is no price, which callers test before using it. The payment kind is
// then 2, so it has a value in either case.
OrvoString CStageActionCoach::GetPrice(int32_t itemId, int32_t& paymentKind) const {
    paymentKind = 2;
    const CItemPriceEntry* entry = shopprice::FirstOwnPrice(itemId);
    if (entry == nullptr) return OrvoString();
    paymentKind = entry->PAYMENT;
    return ApplyPricePercent(itemId, entry->PRICE);
}

OrvoString CStageActionCoach::ApplyPricePercent(int32_t itemId, const OrvoString& price) const {
    const CActionCoachTabEntry* entry = FindEntry(itemId);
    // The percentage belongs to the shop's offer; an item that is not on the current tab keeps its
    // plain price.
    return entry != nullptr ? OrvoString(shopprice::ScaledText(price, entry->pricePercent).c_str()) : price;
}

// ---- Learning ----

void CStageActionCoach::CloseConfirmation() {
    gui::Show("gui_actioncoach_msg", false);
    m_bConfirmationOpen = false;
}

// Only asks the question; the purchase itself starts in OnLearnConfirmed. Level and learned state
// are judged in ShowItemInfo, which enables the button.
bool CStageActionCoach::OnLearn(const ORVOGUI::CEventArgs& args) {
    if (gui::MouseButton(args) != 0 || m_bPurchasePending || m_nSelectedItem == -1) return true;
    int32_t payment = 2;
    const OrvoString price = GetPrice(m_nSelectedItem, payment);
    // Nothing without a price can be bought: no question is asked.
    if (price.Length() == 0) return true;
    const OrvoStringVector pieces = OrvoStringUtil::Split(price, OrvoString("/"), 0);
    const int32_t amount = pieces.empty() ? 0 : OrvoStringConverter::ToInt(pieces[0]);
    std::u16string text;
    // Payment kind 0 is converted to its shown amount, as in the details; kinds 1 and 2 are shown
    // as they are.
    if (payment == 0)
        text = GuiText_Format(GuiText(1311), {int32_t(shopprice::Shown(amount, payment))});
    else if (payment == 1)
        text = GuiText_Format(GuiText(1310), {amount});
    else if (payment == 2)
        text = GuiText_Format(GuiText(1312), {amount});
    gui::SetText("actioncoach_message_text", GuiText_Cut(text, 256));
    gui::Show("gui_actioncoach_msg", true);
    m_bConfirmationOpen = true;
    return true;
}

bool CStageActionCoach::OnLearnConfirmed(const ORVOGUI::CEventArgs& args) {
    if (gui::MouseButton(args) != 0) return true;
    CloseConfirmation();
    int32_t payment = 2;
    // Selection and price are looked at again, since the question may have stood open for a while.
    // The price also gives the payment kind that is sent.
    const bool priced = m_nSelectedItem != -1 && GetPrice(m_nSelectedItem, payment).Length() > 0;
    CGameClient* client = GAMECLIENT;
    const CAccountChar* own = OwnChar();
    const CItemInfo* item = Item(m_nSelectedItem);
    if (!priced || m_bPurchasePending || client == nullptr || own == nullptr || item == nullptr) return true;
    View().SetShopKind(m_nShopNumber);
    // Looks for a free place in the bag tab of the item's type, from 100 upward. With 100 and 101
    // taken, the purchase is sent with 102. For a type without a bag tab it stays at 100.
    int32_t position = 100;
    if (item->Type >= 0 && item->Type < kBagTabCount) {
        const CBagSlotMap& bag = own->m_BagTabs[item->Type];
        while (position < INT16_MAX && bag.count(int16_t(position)) != 0) ++position;
    }
    // The request is noted before it is sent, so the note is in place when the answer comes.
    client->m_PendingRequests |= PENDING_BUY;
    client->SendBuyItem(uint32_t(m_nShopNumber), uint32_t(m_nSelectedItem), uint16_t(position),
                        uint8_t(payment), 0);
    // Item and tab are remembered because the player can choose something else before the answer
    // arrives; OnBuySuccess enters the purchase by these values and not by the selection.
    m_nPendingItem = m_nSelectedItem;
    m_nPendingTab = m_nCurrentTab;
    m_bPurchasePending = true;
    return true;
}

bool CStageActionCoach::OnConfirmationNo(const ORVOGUI::CEventArgs& args) {
    if (gui::MouseButton(args) == 0) CloseConfirmation();
    return true;
}

// ---- Results ----

void CStageActionCoach::OnItemEvent(const CItemScreenEvent& event) {
    // Fields missing from a short event read as 0 rather than beyond its end.
    auto field = [&event](size_t i) -> int64_t { return i < event.fields.size() ? event.fields[i] : 0; };
    // On success field 1 is the payment kind and field 4 the new balance; on an error field 1 is
    // the item id and field 2 the error id. Other events are ignored.
    if (event.type == ITEMEVENT_BUY_ITEM_OK)
        OnBuySuccess(int32_t(field(1)), field(4));
    else if (event.type == ITEMEVENT_BUY_ITEM_ERROR)
        OnBuyError(int32_t(field(1)), int32_t(field(2)));
}

void CStageActionCoach::ShowResult(int32_t textId) {
    View().ShowText(textId);
}

void CStageActionCoach::OnBuySuccess(int32_t paymentKind, int64_t newBalance) {
    ApplyBalance(paymentKind, newBalance);
    // The bought action is entered in the owned list here, so it shows as learned without the
    // lists being filled again from the inventory.
    if (m_nPendingTab >= 0 && m_nPendingTab < kTabs) m_OwnedLists[m_nPendingTab].push_back(m_nPendingItem);
    // The marks come before the drawing: FillPage and ShowItemInfo both read them, and the latter
    // disables Learn for the action just bought.
    MarkLearned();
    UpdateScrollbar();
    ClearSlotImages();
    FillPage(m_nCurrentTab);
    ShowItemInfo(m_nSelectedItem);
    m_bPurchasePending = false;
    ShowResult(1308);
    RequestBalance();
}

void CStageActionCoach::OnBuyError(int32_t itemId, int32_t errorId) {
    // Cleared whatever the error, so that another purchase can be started.
    m_bPurchasePending = false;
    int32_t payment = 2;
    // Called only for the payment kind, which picks the text for error 1; the price itself is not
    // used.
    GetPrice(itemId, payment);
    if (errorId == 1) {
        const int32_t texts[3] = {1313, 1309, 1314};
        if (payment >= 0 && payment <= 2) ShowResult(texts[payment]);
    } else if (errorId >= 0 && errorId < kErrorTexts) {
        // Error 5 shows text 1321. Ids outside 0 to 16 show no text, but the balance is still
        // requested.
        ShowResult(1316 + errorId);
    }
    RequestBalance();
}
