// The main menu's status displays: coins, full and empty stars, the star gauge with its effects,
// the waiting indicator of the message box, the mail indicator and the achievement notice.

#include <cmath>

#include "Animation/OrvoAnimation.h"
#include "Object/OrvoNode.h"
#include "data/GameSettings.h"
#include "data/SystemInfo.h"
#include "gui/menu/StageMenu.h"
#include "gui/shared/GuiStateView.h"
#include "gui/shared/GuiWidgets.h"
#include "gui/shared/ScreenViews.h"
#include "gui/shared/StageKit.h"
#include "gui/shared/StagePicking.h"
#include "system/GameEffectNode.h"

namespace {

// The largest values that fit the windows: eight digits for coins, four for stars. DrawDigits
// would cut higher digits off, so the counts are held here first.
constexpr int32_t kMaxCoins = 99999999;
constexpr uint16_t kMaxStars = 9999;
constexpr int32_t kStarPoints = 30000;
// This is 1 / kStarPoints, and has to change with it.
constexpr float kStarFraction = 0.000033333334f;
constexpr const char* kGaugeAnimation = "08_roomlist_xingxing_in";
constexpr float kBurstMarks[] = {100.0f, 200.0f, 300.0f, 400.0f, 500.0f};
constexpr int32_t kSparklePeriod = 300;
// Bit 0 is the awaited answer, bits 1 and 3 are the quiet waits, and bit 2 suppresses the waiting
// box altogether.
constexpr uint32_t kWaitAnswer = 0x1, kWaitSecond = 0x2, kAnimating = 0x4, kItemPending = 0x8;
constexpr uint32_t kAchievementBit = 1u << 28;

CAccountChar* Selected() {
    return SYSTEMINFO != nullptr ? SYSTEMINFO->m_Account.GetSelectedChar() : nullptr;
}

// Without settings, or with a size of 0, effects are placed as on an 800 by 600 screen.
float ScreenWidth() {
    return SETTINGS != nullptr && SETTINGS->m_ScreenWidth > 0 ? float(SETTINGS->m_ScreenWidth) : 800.0f;
}

float ScreenHeight() {
    return SETTINGS != nullptr && SETTINGS->m_ScreenHeight > 0 ? float(SETTINGS->m_ScreenHeight) : 600.0f;
}

// A value in digit images, the units in window 1; leading zeros blank, 0 a single "0".
void DrawDigits(const char* format, int count, uint32_t value) {
    // Each window is blanked before its digit is set, which removes digits of a longer earlier
    // value. For 120 window 1 gets 0, window 2 gets 2, window 3 gets 1, and the rest stay blank
    // because the value has run down to 0.
    for (int d = 1; d <= count; ++d) {
        const std::string window = gui::Named(format, d);
        gui::SetImage(window, "set:Default image:image");
        if (d > 1 && value == 0) continue;
        gui::SetImage(window, "set:menu_01 image:" + std::to_string(value % 10));
        value /= 10;
    }
}

// Whether a count, held at its most, differs from the one its windows show; the shown one then
// takes it.
template <class T>
bool TakeShown(T value, T most, T& shown) {
    // Compared before and after the cap: with 99999999 shown, a balance of 100000000 differs at
    // first but is capped to the same number, so the digits are not redrawn every frame.
    if (value == shown) return false;
    if (value > most) {
        if (shown == most) return false;
        value = most;
    }
    shown = value;
    return true;
}

// The star points of the current star, kept within a star.
int32_t StarPoints() {
    // No selected character counts as 0 points. The clamp to 0 to 30000 keeps the gauge target
    // from going negative, where -1 means no target.
    const CAccountChar* own = Selected();
    const int32_t points = own != nullptr ? own->GetStarPoints() : 0;
    return points < 0 ? 0 : points > kStarPoints ? kStarPoints : points;
}

// Whole percent, rounded down: 15050 points give 50%, 29999 give 99%, and only 30000 gives 100%.
// The product is at most 3000000, well within an int.
std::string Percent(int32_t points) {
    return std::to_string(points * 100 / kStarPoints) + "%";
}

// A burst or sparkle: the node it is added to keeps it until its effect has ended.
void Burst(const char* name, OrvoNode* under) {
    if (under != nullptr) under->AddChild(new CGameEffectNode(OrvoString(name), true));
}

}  // namespace

// Can return null, so the callers test the node before using it.
OrvoNode* CStageMenu::StarNode(const char* name) const {
    return OrvoNode::DynamicCast(stagekit::Below(m_Parts[1].m_pRoot, name));
}

// Only stores the values; the displays change when their update methods next compare them with
// what they show. Coins are written before the character is looked up, so they are kept even when
// none is selected.
void CStageMenu::SetAccountValues(int32_t coins, int32_t starPoints, int32_t fullStars) {
    if (SYSTEMINFO == nullptr) return;
    if (coins != -1) SYSTEMINFO->m_Account.SetBalance(coins);
    CAccountChar* own = Selected();
    if (own == nullptr) return;
    if (starPoints != -1) own->SetStarPoints(starPoints);
    if (fullStars != -1) own->SetStars(uint16_t(fullStars));
}

void CStageMenu::UpdateCoins() {
    int32_t v = SYSTEMINFO != nullptr ? SYSTEMINFO->m_Account.GetBalance() : 0;
    // A balance below zero is no amount the display can hold.
    if (v < 0) v = 0;
    if (TakeShown(v, kMaxCoins, m_nShownCoins)) DrawDigits("gui_menu_money_%d", 8, uint32_t(m_nShownCoins));
}

void CStageMenu::UpdateFullStars() {
    const CAccountChar* own = Selected();
    if (!TakeShown(own != nullptr ? own->GetStars() : uint16_t(0), kMaxStars, m_nShownFullStars)) return;
    DrawDigits("gui_menu_star_%d", 4, m_nShownFullStars);
    DrawDigits("gui_memu_kq_star_%d", 4, m_nShownFullStars);
}

void CStageMenu::UpdateEmptyStars() {
    const CAccountChar* own = Selected();
    // Shows one less than the stored count: 5 reads as 4. The test for 0 keeps the subtraction
    // from wrapping to 65535, which would be displayed as 9999.
    const uint16_t empty = own != nullptr ? own->GetEmptyStars() : 0;
    if (!TakeShown(empty > 0 ? uint16_t(empty - 1) : uint16_t(0), kMaxStars, m_nShownEmptyStars)) return;
    DrawDigits("gui_menu_empty_%d", 4, m_nShownEmptyStars);
    DrawDigits("gui_memu_kq_emptystar_%d", 4, m_nShownEmptyStars);
}

// Sets the gauge up from the current points, with the animation starting at time 0 and running to
// the target at 6 per frame. Later changes go through UpdateStarPoints.
void CStageMenu::InitStarGauge() {
    m_nShownStarPoints = StarPoints();
    m_fGaugeTarget = -1.0f;
    m_fGaugeTime = 0.0f;
    OrvoNode* out = StarNode("star_out_node");
    if (out != nullptr) out->SetRenderPriority(300);
    OrvoNode* in = StarNode("star_in_node");
    // Cleared first, so that a missing node leaves null and not a controller from an earlier call.
    m_pGaugeAnim = nullptr;
    if (in != nullptr) {
        in->RemoveAllAnimations();
        in->SetRenderPriority(200);
        m_pGaugeAnim = in->CreateAnimation(OrvoString(kGaugeAnimation));
    }
    const float length = m_pGaugeAnim != nullptr ? m_pGaugeAnim->GetTimeMax() : 0.0f;
    m_fGaugeSpeed = 6.0f;
    // A full star is taken as 29999, because the remainder below would turn 30000 into 0 and leave
    // the gauge empty.
    const int32_t p = m_nShownStarPoints == kStarPoints ? kStarPoints - 1 : m_nShownStarPoints;
    // The target is a time within the animation: with a length of 600, 15000 points give 300.
    m_fGaugeTarget = length * float(p % kStarPoints) * kStarFraction;
    // The menu keeps ownership through m_pDoubleEffect, and the scene node receives a plain
    // pointer. Bursts differ: they are handed to the node and kept nowhere here.
    m_pDoubleEffect = std::make_unique<CGameEffectNode>(OrvoString("eff_2star_point_normal"), false);
    if (in != nullptr) in->AddChild(m_pDoubleEffect.get());
    m_pDoubleEffect->SetStrength(ScreenWidth() * 0.00025f);
    m_pDoubleEffect->SetRenderLayer(790);
    gui::SetTextA("gui_memu_kq_starpoint", Percent(m_nShownStarPoints));
    gui::SetTextA("gui_memu_kq_starpoint_1", Percent(m_nShownStarPoints));
}

void CStageMenu::UpdateStarPoints() {
    const int32_t n = StarPoints();
    if (n == m_nShownStarPoints) return;
    gui::SetTextA("gui_memu_kq_starpoint", Percent(n));
    gui::SetTextA("gui_memu_kq_starpoint_1", Percent(n));
    // The direction comes from the old points, so m_nShownStarPoints must not take the new value
    // before this line.
    m_fGaugeSpeed = m_nShownStarPoints > n ? -4.0f : 4.0f;
    // If a run is still going, the time jumps to its end, so the new run starts at the position of
    // the points shown before.
    if (m_fGaugeTarget != -1.0f) {
        m_fGaugeTime = m_fGaugeTarget;
        m_fGaugeTarget = -1.0f;
    }
    if (OrvoNode* out = StarNode("star_out_node")) out->SetRenderPriority(300);
    m_pGaugeAnim = nullptr;
    if (OrvoNode* in = StarNode("star_in_node")) {
        in->RemoveAllAnimations();
        in->SetRenderPriority(200);
        m_pGaugeAnim = in->CreateAnimation(OrvoString(kGaugeAnimation));
    }
    const float length = m_pGaugeAnim != nullptr ? m_pGaugeAnim->GetTimeMax() : 0.0f;
    m_nShownStarPoints = n;
    m_fGaugeTarget = length * float(n % kStarPoints) * kStarFraction;
}

void CStageMenu::AnimateStarGauge() {
    OrvoNode* in = StarNode("star_in_node");
    // A target of -1 means the gauge is at rest; the sparkle and the doubled-star effect below go
    // on regardless.
    if (m_fGaugeTarget != -1.0f) {
        if (in != nullptr) {
            in->EnableRender(true);
        }
        const float d = std::fabs(m_fGaugeTime - m_fGaugeTarget);
        // Only a rising gauge bursts, when this frame's step crosses a mark: at speed 6, time 96
        // moves to 102 and passes 100. The loop stops at the first hit, so a frame adds at most
        // one burst.
        if (m_fGaugeSpeed > 0.0f)
            for (float mark : kBurstMarks)
                if (m_fGaugeTime < mark && m_fGaugeTime + m_fGaugeSpeed > mark) {
                    Burst("eff_big_star02", in);
                    break;
                }
        // The snap range reaches 5 to either side, wider than the largest step of 6, so a run
        // cannot step over its target and miss it.
        if (d < 5.0f) {
            m_fGaugeTime = m_fGaugeTarget;
            m_fGaugeTarget = -1.0f;
        } else {
            m_fGaugeTime += m_fGaugeSpeed;
        }
        const float length = m_pGaugeAnim != nullptr ? m_pGaugeAnim->GetTimeMax() : 0.0f;
        // A time past the end goes on from the start of the animation: with a length of 600, 602
        // becomes 2.
        if (length < m_fGaugeTime) m_fGaugeTime -= length;
        if (m_pGaugeAnim != nullptr) m_pGaugeAnim->SetTime(m_fGaugeTime);
    }
    if (--m_nBigStarTimer <= 0) {
        m_nBigStarTimer = kSparklePeriod;
        Burst("eff_big_star", in);
    }
    const bool doubled = stagekit::LobbyStarRate() >= 2.0f;
    // The effect is switched only when the state changes, not on every frame.
    if (doubled != m_bDoubleShown) {
        m_bDoubleShown = doubled;
        if (m_pDoubleEffect != nullptr) {
            m_pDoubleEffect->EnableRender(doubled);
            m_pDoubleEffect->EnableUpdate(doubled);
        }
    }
}

void CStageMenu::UpdateWaitIndicator() {
    const uint32_t m = View().OverlayMask();
    CGuiStateView& state = View();
    // The box goes when nothing is awaited or bit 2 is set, and both counters restart so that the
    // next quiet wait gets its full delay.
    if ((m & (kWaitAnswer | kWaitSecond | kItemPending)) == 0 || (m & kAnimating) != 0) {
        gui::Show("gui_message_waiting", false);
        m_nWaitFrames = 0;
        m_nQuietWaitFrames = 0;
        // The message screen also carries ordinary messages, so it is closed only when none of
        // them is shown and bit 2 is clear.
        if (!gui::IsShown("gui_message_common") && (m & kAnimating) == 0 &&
            state.IsStageActive(STAGE_MESSAGE)) {
            state.CloseStage(STAGE_MESSAGE);
        }
        return;
    }
    if (!state.IsStageActive(STAGE_MESSAGE)) {
        state.SetStageActive(STAGE_MESSAGE, true);
        state.ApplyStageVisibility();
    }
    gui::Show("gui_message_waiting", true);
    gui::Show("gui_message_common", false);
    gui::Raise("gui_message_waiting_anime");
    // A quiet wait takes the clicks at once and shows itself once it lasts.
    if ((m & kWaitAnswer) == 0 && ++m_nQuietWaitFrames <= kQuietWaitFrames) {
        // Background and animation stay hidden for the first 30 calls of a quiet wait; the 31st
        // shows them. An awaited answer never enters this branch and does not raise the quiet
        // counter.
        gui::Show("gui_message_waiting_bg", false);
        gui::Show("gui_message_waiting_anime", false);
        return;
    }
    ++m_nWaitFrames;
    gui::Show("gui_message_waiting_bg", true);
    gui::Show("gui_message_waiting_anime", true);
    // Frames 1 to 9 show image 0, then each ten frames the next, up to image 3 at 30 to 39. Frame
    // 40 only restarts the count and leaves image 3 standing, so no image 4 is asked for.
    if (m_nWaitFrames >= 40) {
        m_nWaitFrames = 0;
        return;
    }
    gui::SetImage("gui_message_waiting_anime",
                  "set:message_04 image:waiting" + std::to_string(m_nWaitFrames / 10));
}

void CStageMenu::UpdateMailIndicator() {
    const int32_t indicator = View().MailIndicator();
    // m_nMailState starts at 3, so a first indicator of any other value sets all four windows.
    if (indicator != m_nMailState) {
        m_nMailState = indicator;
        const bool mail = indicator == 2;
        gui::Show("gui_menu_mail_normal", !mail);
        gui::Show("gui_menu_button_maily", !mail);
        gui::Show("gui_menu_mail_new", mail);
        gui::Show("gui_menu_button_mailr", mail);
        if (mail) m_nMailBlink = 0;
    }
    if (m_nMailState != 2 || m_bKqEdition || !gui::Exists("gui_menu_mail_new")) return;
    const int32_t b = ++m_nMailBlink;
    ZURIRURI::CWidget button = gui::Widget("gui_menu_mail_new");
    auto images = [&button](const char* look) {
        button.SetProperty("NormalImage", (std::string("set:menu_05 image:mail_nor_") + look).c_str());
        button.SetProperty("HoverImage", (std::string("set:menu_05 image:mail_on_") + look).c_str());
        button.SetProperty("PushedImage", (std::string("set:menu_05 image:mail_down_") + look).c_str());
    };
    // Bit 3 of the counter flips every 8 frames: 32 to 39 look normal, 40 to 47 down, and so on to
    // 78. At 90 the button returns to its "on" look and keeps it through the first 31 frames of
    // the next round.
    if (b >= 32 && b <= 78) images((b & 8) != 0 ? "down" : "normal");
    if (b >= 90) {
        m_nMailBlink = 0;
        images("on");
    }
}

void CStageMenu::AnimateNotice() {
    switch (m_nNoticeState) {
        case NOTICE_DROP:
            // The state stays at NOTICE_DROP until CheckAchievementNotice changes it; resetting an
            // empty pointer on later frames does nothing.
            m_pNoticeEffect.reset();
            break;
        case NOTICE_CHECK: {
            CGuiStateView& state = View();
            auto* achievements = state.GetStageAs<CAchievementView>(STAGE_ACHIEVEMENT);
            // With no achievement screen or nothing new, the state goes straight to NOTICE_SHOWN,
            // so the check runs once per request and not every frame.
            if (achievements == nullptr || achievements->CheckNewAchievements() == 0) {
                m_nNoticeState = NOTICE_SHOWN;
                break;
            }
            m_nNoticeState = NOTICE_IN;
            m_nNoticeProgress = 0;
            View().SetOverlayBits(kAchievementBit);
            // The cover takes the clicks during the slide and is hidden again when the slide ends.
            gui::Show("gui_menu_anime_cover", true);
            gui::Raise("gui_menu_achive");
            break;
        }
        case NOTICE_IN:
            // Twelve steps of 12 move the notice, from (150 - 12) / 600 = 0.23 towards 0. The
            // thirteenth reaches 156, adds the effect and ends the slide.
            m_nNoticeProgress += 12;
            if (m_nNoticeProgress <= 150) {
                gui::Widget("gui_menu_achive")
                    .SetPosition(0.0f, float(150 - int32_t(m_nNoticeProgress)) * 0.0016666667f, false);
                break;
            }
            m_pNoticeEffect = std::make_unique<CGameEffectNode>(OrvoString("eff_new_tips"), false);
            if (Get2DView() != nullptr) Get2DView()->AddChild(m_pNoticeEffect.get());
            m_pNoticeEffect->SetStrength(ScreenWidth() * 0.125f);
            // Placed in proportion to the screen: at 800 by 600 this is 702 across and -547 in
            // height.
            m_pNoticeEffect->Translate(ScreenWidth() * 0.8775f, ScreenHeight() * -0.9116667f, 0.0f);
            m_pNoticeEffect->SetRenderLayer(810);
            m_nNoticeState = NOTICE_SHOWN;
            gui::Show("gui_menu_anime_cover", false);
            break;
        default:
            break;
    }
}
