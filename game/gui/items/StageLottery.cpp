// The prize draw: its price, the draw request, the rolling ball and blinking arrows, the answer
// with its bonuses and rarity, taking the prize, and the failure path.

#include "gui/items/StageLottery.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "Animation/OrvoAnimation.h"
#include "Common/OrvoStringUtil.h"
#include "Math/OrvoMath.h"
#include "Object/OrvoModelNode.h"
#include "api/ZuriRURIWidgets.h"
#include "data/SystemInfo.h"
#include "gui/shared/GUICharacter.h"
#include "gui/shared/GuiStateView.h"
#include "gui/shared/GuiText.h"
#include "gui/shared/ItemPreview.h"
#include "gui/shared/ItemScreenTools.h"
#include "gui/shared/ScreenViews.h"
#include "kernel/event.h"
#include "kernel/print.h"
#include "platform/TextCodec.h"
#include "system/GameApp.h"
#include "system/GameClient.h"
#include "system/GameScreens.h"
#include "system/PendingRequests.h"

using namespace itemscreen;

namespace {

// Index of the byte in the prize object's record that OnLotteryResult reads as the number of
// bonuses. The value found there is clamped before use.
constexpr size_t kBonusCountOffset = 137;
// BlinkArrows indexes these by its frame count and shows one at a time, so their order here is the
// order of the blinking.
const char* const kArrows[3] = {"lottery_arrow_yellow_01", "lottery_arrow_yellow_02",
                                "lottery_arrow_yellow_03"};
// The order matters: ShowPrizeInfo picks a word by an index that rises with the sum of the
// bonuses' pluses, 0 being a prize without bonuses.
const char* const kWords[4] = {"lottery_words_normal", "lottery_words_rare", "lottery_words_v_rare",
                               "lottery_words_e_rare"};

// Converts a name held as UTF-8 to the UTF-16 the widgets take. A string without a buffer becomes
// an empty text instead of a null pointer handed to the converter.
std::u16string Wide(const OrvoString& text) {
    return platform::Utf8ToUtf16(text.c_str() != nullptr ? text.c_str() : "");
}

}  // namespace

// ---- Construction ----

CStageLottery::CStageLottery() {
    // The table holds just names and member pointers, so one static copy serves every instance.
    // Bind is what ties the entries to this object.
    static const CStageHandlerEntry<CStageLottery> kHandlers[] = {
        {"OnTakePR", &CStageLottery::OnTakePR},
        {"OnRotatePR", &CStageLottery::OnRotatePR},
        {"OnPageChange", &CStageLottery::OnPageChange},
        {"OnBackButtonMouseUp", &CStageLottery::OnBackButtonMouseUp},
        {"OnMouseOverCharacter", &CStageLottery::OnMouseOverCharacter},
        {"OnMouseLeaveCharacter", &CStageLottery::OnMouseLeaveCharacter},
    };
    m_Handlers.Bind(this, kHandlers, m_HandlerMap);
}

CStageLottery::~CStageLottery() {
    DestroyScene();
}

const char* CStageLottery::GetLayoutFile() {
    return MakeLayoutPath("lottery");
}

// Runs the base's release first, then frees what this screen added: the ball, and the icon scheme
// of a prize that has not been cleared yet.
void CStageLottery::Release() {
    CStageItemGrid::Release();
    // The ball hangs in the GUI state's scene, which is deleted after the screens' releases,
    // with whatever still hangs in it: it goes now, as the base's preview does.
    DestroyScene();
    if (m_nPrizeItem != 0)
        if (CItemInfo* item = Item(m_nPrizeItem)) item->UnloadIconScheme();
}

// Can be called repeatedly, because resetting an empty pointer does nothing. Release, the
// destructor and BuildScene rely on that. Code that uses the ball or the preview has to test for
// null, since both are gone after this.
void CStageLottery::DestroyScene() {
    m_pPreview.reset();
    m_pBall.reset();
}

// Chooses between two ways of ending a draw: when true a closing clip is played as the prize is
// taken, otherwise the draw ends without one. Without an application object the answer is false.
bool CStageLottery::IsTwoZeroFiveTwo() const {
    return GameApp() != nullptr && GameApp()->GetLanguageId() == 2052;
}

// ---- Entering and leaving ----

void CStageLottery::OnEnter(int argument) {
    CStageBase::OnEnter(argument);
    EnterWithCamera(
        argument, [] {}, [this] { Open(); }, [this] { DestroyScene(); });
}

// Flag 2 makes the ball visible, which BuildScene left hidden. Any other flag is offered to
// ArriveFromList first, and LeftForList gets it only if that declines.
void CStageLottery::OnCameraAnimaionOver(int flag) {
    if (flag == 2) {
        if (m_pBall != nullptr) m_pBall->EnableRender(true);
        return;
    }
    if (!ArriveFromList(flag)) LeftForList(flag, STAGE_LOTTERY);
}

int CStageLottery::OnMouseDragMove(ORVO_UEvent* event) {
    if (event == nullptr || event->mdrag.btn != 0 || !m_bOverCharacter || m_pCharacter == nullptr) return 1;
    // A horizontal drag of one pixel turns the character by one degree, so 90 pixels give a
    // quarter turn. The sign follows the direction of the drag.
    m_pCharacter->RotateY(float(event->mdrag.new_x - event->mdrag.old_x) * OrvoMath::M_DEG2RAD);
    ORVO_Print("OnMouseDragMove.\n");
    return 1;
}

// Leaving is refused while a draw is in flight, so the scene and the draw's state are still there
// when the answer comes and the ball runs out. The click counts as handled either way.
bool CStageLottery::OnBackButtonMouseUp(const ORVOGUI::CEventArgs& args) {
    if (gui::MouseButton(args) != 0 || m_bInFlight) return true;
    ReturnToShopList(View(), CRoomlistView::STATE_FROM_LOTTERY);
    OnEnter(STAGEENTER_LEAVING);
    return true;
}

bool CStageLottery::OnMouseOverCharacter(const ORVOGUI::CEventArgs&) {
    m_bOverCharacter = true;
    return true;
}

bool CStageLottery::OnMouseLeaveCharacter(const ORVOGUI::CEventArgs&) {
    m_bOverCharacter = false;
    return true;
}

// ---- Opening ----

void CStageLottery::Open() {
    // Order matters from here on: the draw state is reset before the panels are set up, and the
    // page labels come last because they follow m_nPage.
    View().SetShopKind(kShopKind);
    m_nBallPhase = BALL_IDLE;
    m_nPage = 0;
    m_nDrawState = DRAW_IDLE;
    m_bOverCharacter = m_bInFlight = m_bFinished = false;
    m_nPrizeItem = 0;
    m_nBonusCount = 0;
    SetupPanels();
    BuildScene();
    BuildPlayerModel();
    ShowPageLabels();
}

// Walks the price items upward and stops at the first one with a non-empty price list for the
// character's membership flag, or flag 0 without a character. When none is found the outputs are
// left untouched, so the caller must initialise them.
bool CStageLottery::FindDrawPrice(int32_t& paymentKind, std::string& amount, uint16_t& value) const {
    const CAccountChar* own = OwnChar();
    const int vip = own != nullptr ? MemberFlag(*own) : 0;
    for (int32_t id = kFirstPriceItem; id < kItemTableSize; id += kPriceItemStep) {
        const CItemInfo* item = Item(id);
        const CItemPriceList* prices =
            item != nullptr ? item->GetPriceList(CItemInfo::PriceListNumber(vip, 0)) : nullptr;
        if (prices == nullptr || prices->empty()) continue;
        const CItemPriceEntry& first = prices->front();
        paymentKind = first.PAYMENT;
        amount.clear();
        value = 0;
        // Pairs of an amount and a value; the last one counts.
        const std::string text = first.PRICE.c_str() != nullptr ? first.PRICE.c_str() : "";
        std::vector<std::string> fields;
        std::string field;
        // The added ";" closes the last field. Empty fields are dropped, so doubled separators or
        // a trailing line break do not shift the pairs. For example "1/100;7/3000" gives the
        // fields 1, 100, 7, 3000, and so the amount "7" and the value 3000.
        for (char c : text + ";") {
            if (c == '/' || c == ';' || c == '\n' || c == '\r') {
                if (!field.empty()) fields.push_back(field);
                field.clear();
            } else {
                field += c;
            }
        }
        // With fewer than two fields the amount stays empty and the value 0, yet the result is
        // still true. SetupPanels then leaves the draw button disabled.
        if (fields.size() >= 2) {
            amount = fields[fields.size() - 2];
            const unsigned long parsed = std::strtoul(fields.back().c_str(), nullptr, 10);
            // The value is sent as 16 bits, so a larger number is capped instead of wrapping:
            // 70000 becomes 65535. Text that is not a number parses as 0.
            value = uint16_t(std::min<unsigned long>(parsed, UINT16_MAX));
        }
        return true;
    }
    return false;
}

void CStageLottery::SetupPanels() {
    // These numbers are the page indices that OnPageChange reads back from the clicked widget.
    SetData("lottery_label_empty", 0);
    SetData("exchange_label_empty", 1);
    gui::Enable("lottery_label_empty", false);
    gui::Enable("exchange_label_empty", false);
    gui::Show("gui_rotate_msg_01", false);
    for (const char* arrow : kArrows) gui::Show(arrow, false);
    gui::SetImage("lottery_emblem", kEmptyImage);
    gui::Show("lottery_ball_bg", false);
    // -1 matches neither payment kind, so both currency icons stay hidden when no price is found.
    int32_t kind = -1;
    std::string amount;
    // Cleared first because FindDrawPrice writes nothing when it fails. A value from an earlier
    // visit would otherwise keep the draw enabled.
    m_nDrawValue = 0;
    FindDrawPrice(kind, amount, m_nDrawValue);
    gui::Show("lottery_coin", kind == 2);
    gui::Show("lottery_star", kind == 1);
    gui::SetText("lottery_left_text_01", platform::Utf8ToUtf16(amount));
    // A draw that would be paid with nothing is not offered.
    gui::Enable("lottery_rotate", m_nDrawValue != 0);
    // The menu's alternative look (edition 4) has pictures of its own.
    const CMenuView* menu = View().GetStageAs<CMenuView>(STAGE_MENU);
    const bool alternative = menu != nullptr && menu->IsKqEdition();
    gui::SetImage("lottery_kuang_lottery_temp", alternative ? "set:kuang_temp_02 image:kuang_lottery_temp"
                                                            : "set:star_temp image:kuang_pr_temp");
    // The page labels in the two looks: the alternative's (04), the standard one's (08).
    const struct {
        const char* label;
        const char* looks[2];
    } kLabels[] = {
        {"lottery_label_01",
         {"set:lottery_04 image:lottery_label_01temp", "set:lottery_08 image:lottery_label_01temp"}},
        {"lottery_label_02",
         {"set:lottery_04 image:lottery_label_02", "set:lottery_08 image:lottery_label_02"}},
        {"lottery_label_03",
         {"set:lottery_04 image:lottery_label_03", "set:lottery_08 image:lottery_label_03"}},
    };
    for (const auto& label : kLabels) gui::SetImage(label.label, label.looks[alternative ? 0 : 1]);
    gui::SetImage("lottery_say0_0", alternative ? "set:lottery_01 image:lottery_say_bg01"
                                                : "set:lottery_09 image:lottery_say_bg01");
}

// Drops the ball and preview of a previous visit before building new ones. The ball is placed at
// its node in scene part 2 and kept invisible until the camera has arrived.
void CStageLottery::BuildScene() {
    DestroyScene();
    ShowPreviewStand(2, "show_shop_node");
    m_pBall = std::make_unique<OrvoModelNode>(OrvoString("lottery_ball"));
    PlaceAtNode(*m_pBall, GetScenePart(2), "lottery_node");
    m_pBall->SetRenderLayer(ORVORENDERLAYER(810));
    m_pBall->Scale(0.4f, 0.4f, 0.4f);
    m_pBall->EnableRender(false);
}

void CStageLottery::ShowPageLabels() {
    gui::Show("lottery_label_02", m_nPage == 1);
    gui::Show("lottery_label_01", m_nPage != 1);
}

bool CStageLottery::OnPageChange(const ORVOGUI::CEventArgs& args) {
    // The page can change only between draws. A prize on show blocks it too, although nothing is
    // in flight any more by then.
    if (gui::MouseButton(args) != 0 || m_bInFlight || m_nDrawState != DRAW_IDLE) return true;
    m_nPage = int32_t(DataOf(args) & 0xFF);
    ShowPageLabels();
    return true;
}

// ---- Drawing ----

bool CStageLottery::OnRotatePR(const ORVOGUI::CEventArgs& args) {
    if (gui::MouseButton(args) != 0 || m_bInFlight) return true;
    CGameClient* client = GAMECLIENT;
    const CAccountChar* own = OwnChar();
    // No draw for nothing, and none without a character to hold the prize.
    if (m_nDrawValue == 0 || client == nullptr || own == nullptr) return true;
    // The button stays disabled until Update closes the draw, which covers the rolling as well as
    // the time the prize is on show.
    gui::Enable("lottery_rotate", false);
    m_nDrawState = DRAW_ROLLING;
    StartBall();
    // Looks for the first free slot: with 100 and 101 taken, 102 is sent. The upper bound keeps
    // the cast to the map's 16-bit key in range and ends the search.
    int32_t position = 100;
    const CBagSlotMap& bag = own->m_BagTabs[kPrizeBagTab];
    while (position < INT16_MAX && bag.count(int16_t(position)) != 0) ++position;
    client->m_PendingRequests |= PENDING_BUY;
    client->SendBuyItem(uint32_t(kShopKind), 0, uint16_t(position), 0, m_nDrawValue);
    View().SetOverlayBits(CGuiStateView::kWaitAnswer);
    // Stays set until RevealPrize, not just until the answer arrives. Meanwhile the back button,
    // the page labels, a second draw and taking the prize are all ignored.
    m_bInFlight = true;
    // -1 equals no arrow index, so the first BlinkArrows call is sure to show one. The frame count
    // restarts because the minimum rolling time is measured from here.
    m_nArrow = -1;
    m_nFrames = 0;
    return true;
}

bool CStageLottery::OnTakePR(const ORVOGUI::CEventArgs& args) {
    if (gui::MouseButton(args) != 0 || m_bInFlight) return true;
    View().ShowText(702);
    // Without the closing clip the draw is marked finished at once and the next Update clears it.
    // Otherwise StepBall sets m_bFinished once the clip has stopped.
    if (!IsTwoZeroFiveTwo()) {
        m_bFinished = true;
        return true;
    }
    PlayBall("lottery_ball_fin", false);
    m_nBallPhase = BALL_FINISH;
    m_nDrawState = DRAW_TAKING;
    return true;
}

// ---- The ball and the arrows ----

void CStageLottery::PlayBall(const char* clip, bool loop) {
    // The clip name and loop flag are recorded even without a ball, so StepBall can go through its
    // phases when there is no model to animate.
    m_strBallClip = clip;
    m_bBallLooping = loop;
    if (m_pBall == nullptr) return;
    m_pBall->RemoveAllAnimations();
    if (OrvoAnimationController* controller = m_pBall->CreateAnimation(OrvoString(clip)))
        controller->Play(0.0f).Loop(loop);
}

// Looks the controller up by the name PlayBall stored. A missing ball or controller counts as
// stopped, because waiting for it would hold the draw in the same phase for good.
bool CStageLottery::BallStopped() const {
    const OrvoAnimationController* controller =
        m_pBall != nullptr ? m_pBall->GetAnimation(OrvoString(m_strBallClip.c_str())) : nullptr;
    // A clip whose animation never loaded has nothing to play.
    return controller == nullptr || controller->IsStop() || controller->GetAnimationPtr() == nullptr;
}

bool CStageLottery::BallLoops() const {
    // The middle clip loops until the draw's answer and its time are in, also for a ball whose
    // clips never loaded.
    return m_bBallLooping;
}

void CStageLottery::StartBall() {
    PlayBall("lottery_ball_sta", false);
    m_nBallPhase = BALL_START;
}

// Lets the looping clip run to its end instead of cutting it off. A successful draw goes back to
// DRAW_ROLLING, where Update keeps stepping the ball until it stops. A failed one keeps its state,
// which the later steps need to tell the two apart.
void CStageLottery::EndBallLoop() {
    OrvoAnimationController* controller =
        m_pBall != nullptr ? m_pBall->GetAnimation(OrvoString(m_strBallClip.c_str())) : nullptr;
    if (controller != nullptr) controller->Loop(false);
    m_bBallLooping = false;
    if (m_nDrawState != DRAW_FAILED) m_nDrawState = DRAW_ROLLING;
}

// Moves the ball on by at most one phase per call: start, middle, end, idle. The finish phase is
// entered only from OnTakePR.
void CStageLottery::StepBall() {
    switch (m_nBallPhase) {
        case BALL_START:
            if (!BallStopped()) return;
            PlayBall("lottery_ball_mid", true);
            m_nBallPhase = BALL_MIDDLE;
            return;
        case BALL_MIDDLE:
            if (BallLoops() || !BallStopped()) return;
            PlayBall("lottery_ball_end", false);
            m_nBallPhase = BALL_END;
            return;
        case BALL_END:
            if (!BallStopped()) return;
            if (m_pBall != nullptr) m_pBall->RemoveAllAnimations();
            m_nBallPhase = BALL_IDLE;
            // A successful draw stops here, and the next Update reveals the prize. A failed one
            // has no prize to take, so it sets m_bFinished itself and the screen resets without a
            // click.
            if (m_nDrawState != DRAW_FAILED) {
                m_nDrawState = DRAW_STOPPED;
                return;
            }
            m_nPrizeItem = 0;
            RevealPrize();
            if (IsTwoZeroFiveTwo()) PlayBall("lottery_ball_fin", false);
            m_bFinished = true;
            return;
        case BALL_FINISH:
            if (!BallStopped()) return;
            if (m_pBall != nullptr) m_pBall->RemoveAllAnimations();
            m_nBallPhase = BALL_IDLE;
            m_bFinished = true;
            return;
        default:
            return;
    }
}

void CStageLottery::BlinkArrows() {
    // Each arrow stays for 8 frames and the cycle repeats every 24. At frame 20, 20 / 8 is 2, so
    // the third arrow shows. Widgets are touched only when the index changes.
    const int32_t arrow = (m_nFrames / 8) % 3;
    if (arrow == m_nArrow) return;
    m_nArrow = arrow;
    for (int i = 0; i < 3; ++i) gui::Show(kArrows[i], i == arrow);
}

// Drives the draw once per call. The usual path is rolling, arrived, rolling again once the loop
// is released, stopped, shown, and back to idle after the prize is taken. Handlers and answers
// only set state; the ball, the reveal and the reset are carried out here.
void CStageLottery::Update() {
    ++m_nFrames;
    CGuiStateView& state = View();
    switch (m_nDrawState) {
        case DRAW_ROLLING:
            StepBall();
            BlinkArrows();
            break;
        case DRAW_ARRIVED:
        case DRAW_FAILED:
            // The ball rolls until both the answer is in and its time has passed.
            if (m_nFrames > kRollFrames - 1) EndBallLoop();
            StepBall();
            if (m_nDrawState != DRAW_TAKING) BlinkArrows();
            break;
        case DRAW_STOPPED:
            // Runs once per draw, because RevealPrize moves the state on to DRAW_SHOWN.
            RevealPrize();
            StepBall();
            BlinkArrows();
            break;
        case DRAW_TAKING:
            if (IsTwoZeroFiveTwo())
                StepBall();
            else
                state.EndWait();
            break;
        default:
            state.EndWait();
            break;
    }
    // Shared end of every draw, whether the prize was taken or the draw failed. It restores the
    // draw panel and the button, the latter only if there is a price to pay.
    if (!m_bFinished) return;
    gui::Enable("lottery_rotate", m_nDrawValue != 0);
    gui::Show("gui_rotate_msg_01", false);
    gui::Show("gui_rotate_msg_02", true);
    // Must come before the state is reset: ClearPrize shows the failure text only while the state
    // is still DRAW_FAILED.
    ClearPrize();
    m_nDrawState = DRAW_IDLE;
    m_bFinished = false;
}

// ---- The answer ----

void CStageLottery::OnItemEvent(const CItemScreenEvent& event) {
    // A field the event does not carry reads as 0 instead of running past the end of the vector.
    auto field = [&event](size_t i) -> int64_t { return i < event.fields.size() ? event.fields[i] : 0; };
    if (event.type == ITEMEVENT_BUY_ITEM_OK)
        OnLotteryResult(int32_t(field(1)), field(4), event.record, event.values);
    else if (event.type == ITEMEVENT_BUY_ITEM_ERROR)
        OnLotteryError(int32_t(field(1)), int32_t(field(2)));
}

// Stores the new balance, works out the bonuses and fills in the prize's texts, but does not
// reveal anything itself. Setting DRAW_ARRIVED lets Update release the ball once the rolling time
// is over.
void CStageLottery::OnLotteryResult(int32_t moneyKind, int64_t newAmount, const CItemObject* prize,
                                    const std::vector<uint16_t>& bonusIds) {
    CAccountChar* own = OwnChar();
    // Kind 0 updates the star points and kind 1 the stars, both on the character. Any other kind
    // goes to the account's balance.
    if (moneyKind == 0) {
        if (own != nullptr) own->SetStarPoints(int32_t(newAmount));
    } else if (moneyKind == 1) {
        if (own != nullptr) own->SetStars(uint16_t(newAmount));
    } else if (SYSTEMINFO != nullptr) {
        SYSTEMINFO->m_Account.SetBalance(int32_t(newAmount));
    }
    // The object's count of bonuses is only believed as far as its ids and the two shown go.
    const int32_t named = prize != nullptr ? prize->m_Record[kBonusCountOffset] : 0;
    // The smallest of the three counts wins, so neither the id list nor the two-element bonus
    // arrays can be overrun. An object naming 5 bonuses with one id gives 1.
    m_nBonusCount = std::min({named, int32_t(kMaxBonuses), int32_t(bonusIds.size())});
    m_BonusIndex[0] = m_BonusIndex[1] = 0;
    m_BonusPlus[0] = m_BonusPlus[1] = 0;
    if (m_nBonusCount != 0) {
        m_BonusIndex[0] = m_BonusIndex[1] = -1;
        for (int i = 0; i < m_nBonusCount && SYSTEMINFO != nullptr; ++i) {
            const auto found = SYSTEMINFO->m_BonusInfoTable.find(bonusIds[size_t(i)]);
            // An id missing from the table keeps index -1 and plus 0 but still counts as a bonus.
            if (found == SYSTEMINFO->m_BonusInfoTable.end()) continue;
            m_BonusIndex[i] = found->second.Index;
            m_BonusPlus[i] = found->second.Plus;
        }
        // Two bonuses with the same index are shown as one with their pluses added: +1 and +2
        // become a single +3.
        if (m_nBonusCount == 2 && m_BonusIndex[0] == m_BonusIndex[1]) {
            m_BonusPlus[0] += m_BonusPlus[1];
            m_nBonusCount = 1;
        }
    }
    m_nDrawState = DRAW_ARRIVED;
    m_nPrizeItem = prize != nullptr ? prize->GetItemId() : 0;
    ShowPrizeInfo();
    RequestBalance();
}

// Only records the failure. The ball still rolls for its full time, and the player is told when
// ClearPrize runs at the end.
void CStageLottery::OnLotteryError(int32_t itemId, int32_t errorId) {
    m_nDrawState = DRAW_FAILED;
    ORVO_Print("Lottery error!ErrorID:%d ItemID:%d\n", errorId, itemId);
    RequestBalance();
}

void CStageLottery::ShowPrizeInfo() {
    const CItemInfo* item = m_nPrizeItem != 0 ? Item(m_nPrizeItem) : nullptr;
    if (item == nullptr) {
        gui::SetText("lottery_right_text_01_shadow", u"");
        gui::SetText("lottery_right_text_01", u"");
        for (const char* word : kWords) gui::Show(word, false);
        if (m_pPreview != nullptr) m_pPreview->EnableRender(false);
        return;
    }
    gui::SetText("lottery_right_text_01_shadow", Wide(item->Name));
    gui::SetText("lottery_right_text_01", Wide(item->Name));
    const uint32_t sum = m_nBonusCount == 0   ? 0
                         : m_nBonusCount == 1 ? uint32_t(m_BonusPlus[0])
                                              : uint32_t(m_BonusPlus[0]) + uint32_t(m_BonusPlus[1]);
    // No bonus gives word 0, a sum up to 2 word 1, up to 4 word 2, and more word 3. Pluses of 1
    // and 3 add up to 4 and so pick word 2.
    const int word = m_nBonusCount == 0 ? 0 : sum <= 2 ? 1 : sum <= 4 ? 2 : 3;
    for (int w = 0; w < 4; ++w) gui::Show(kWords[w], w == word);
    gui::Show("gui_message_lottery1", m_nBonusCount >= 1);
    gui::Show("gui_message_lottery2", m_nBonusCount == 2);
    const float y = m_nBonusCount == 1 ? 0.016666668f : 0.0f;
    gui::Widget("gui_message_lottery1").SetPosition(0.0f, y, false);
    for (int i = 1; i <= m_nBonusCount; ++i) {
        // Integer division rounds the index down to a multiple of ten to name the icon: 57 uses
        // image 050. An index of -1 yields 000.
        gui::SetImage(gui::Named("gui_message_lottery_sx_%02d", i),
                      gui::Named("set:change_cloth_14 image:%03d", m_BonusIndex[i - 1] / 10 * 10));
        gui::SetText(gui::Named("gui_message_lottery_lv_%02d", i),
                     platform::Utf8ToUtf16(std::to_string(m_BonusPlus[i - 1])));
    }
    if (m_pPreview != nullptr) {
        // The model is set now but kept hidden, so the preview does not give the prize away while
        // the ball still rolls. RevealPrize turns it on.
        m_pPreview->ShowItemById(m_nPrizeItem);
        m_pPreview->EnableRender(false);
    }
}

// Also runs for a failed draw, with the prize item set to 0, and then shows the empty emblem. It
// has to run there too, since it is what clears m_bInFlight.
void CStageLottery::RevealPrize() {
    CItemInfo* item = m_nPrizeItem != 0 ? Item(m_nPrizeItem) : nullptr;
    gui::SetImage("lottery_emblem",
                  item != nullptr && item->LoadIconScheme() ? IconImage(*item) : kEmptyImage);
    gui::Show("gui_rotate_msg_01", true);
    gui::Show("gui_rotate_msg_02", false);
    for (const char* arrow : kArrows) gui::Show(arrow, false);
    if (m_nDrawState != DRAW_FAILED) m_nDrawState = DRAW_SHOWN;
    if (m_pPreview != nullptr) m_pPreview->EnableRender(true);
    m_bInFlight = false;
}

void CStageLottery::ClearPrize() {
    // Unloads the icon scheme that RevealPrize loaded, so it must happen before m_nPrizeItem is
    // zeroed and the item can no longer be found.
    if (m_nPrizeItem != 0)
        if (CItemInfo* item = Item(m_nPrizeItem)) item->UnloadIconScheme();
    gui::SetImage("lottery_emblem", kEmptyImage);
    for (const char* arrow : kArrows) gui::Show(arrow, false);
    m_nPrizeItem = 0;
    m_nBonusCount = 0;
    m_BonusIndex[0] = 0;
    m_BonusPlus[0] = 0;
    if (m_pPreview != nullptr) m_pPreview->EnableRender(false);
    if (m_nDrawState == DRAW_FAILED) View().ShowText(604);
}
