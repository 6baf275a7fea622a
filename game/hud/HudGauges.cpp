/*
 * Draws the match clock, the fury bar, the kick gauge and the score displays as textured quads and
 * fans hung under HUD nodes. Constructors build the parts once; per-frame updates then read the
 * match state through HudWorld and change positions, texture cells or render switches. The clock
 * counts its own frames from the start frame, while the two bars recompute their fill from current
 * values. The score display instead takes possession as an argument to its own Update and reads
 * the score through a pointer. Kick gauges share one flash index, kept in the current game
 * context.
 */
#include "hud/HudGauges.h"

#include <algorithm>
#include <cmath>

#include "Math/OrvoMath.h"
#include "hud/HudWorld.h"
#include "state/GameContext.h"

namespace {

// The fury fan: the centre and the rim points from the top of the left edge round the bottom
// to the right edge.
constexpr CHudFuryBar::CFanPoint kFan[5] = {{-89, 75, 0.48046875f, 0.48046875f},
                                            {-119, 31, 0.36328125f, 0.65234375f},
                                            {-119, 11, 0.36328125f, 0.73046875f},
                                            {-33, 11, 0.69921875f, 0.73046875f},
                                            {-33, 49, 0.69921875f, 0.58203125f}};
// The bar steps through these one per frame while flashing. The first cell is empty, so the flash
// is blank one frame in three.
constexpr CHudCell kFlashCells[3] = {
    {0, 0, 0, 0}, {0, 0.34375f, 0.671875f, 0.6875f}, {0, 0, 0.671875f, 0.34375f}};

constexpr CHudCell kNoCell{0, 0, 0, 0};
constexpr CHudCell kFirstHalf{0.1875f, 0, 0.34375f, 0.1015625f};
constexpr CHudCell kSecondHalf{0.34375f, 0, 0.5f, 0.1015625f};

// The flash cell every kick gauge of a game shows and steps (0 or 1).
struct CGaugeFlash {
    int32_t m_Index = 1;
};

// Returns a reference into the current game context, so a step made by one gauge is seen by the
// others of that context.
int32_t& GaugeFlash() {
    return OrvoGameContext().Part<CGaugeFlash>().m_Index;
}

}  // namespace

// ---- Clock ----

CHudClock::CHudClock(OrvoNode* parent, const char* name, const char* texture, int32_t alignment, float depth)
    : CHudNode(OrvoString(name != nullptr ? name : "")) {
    const CHudWorld& world = HudWorld();
    // Six seconds in frames, counted down in Update while the match runs. At 30 frames per second
    // the clock holds still for 180 frames.
    m_StartDelay = world.GetFps() * 6;
    TranslateZ(depth);
    m_pDial = Hud_MakeRect("clock_bg", texture, alignment, depth, {-47, 81, 57, -47});
    Hud_SetCell(*m_pDial, {0, 0.1015625f, 0.40625f, 0.6015625f});
    m_pHand = Hud_MakeRect("clock_handle", texture, alignment, depth, {-5, 26, 5, 0});
    Hud_SetCell(*m_pHand, {0.50390625f, 0, 0.54296875f, 0.1015625f});
    Translate(50.0f, -84.0f, 0.0f);
    m_pPeriod = Hud_MakeRect("clock_time", texture, alignment, depth, {13, 62, 53, 36});
    Hud_SetCell(*m_pPeriod, kFirstHalf);
    AddChild(m_pDial);
    AddChild(m_pHand);
    AddChild(m_pPeriod);
    const int32_t half = world.GetHalfLength();
    // One full turn per half, in radians per frame: a half of 5400 frames gives -2π/5400. A match
    // length of -1 or an empty half gives a step of 0, which keeps the hand still and avoids
    // dividing by 0.
    m_fHandStep = world.GetMatchLength() == -1 || half <= 0 ? 0.0f : -2.0f * OrvoMath::PI / float(half);
    if (world.GetModeType() == 4) Hud_SetCell(*m_pPeriod, kNoCell);
    // Starting at a later frame turns the hand at once to where it would stand by then, so the
    // step must be known first.
    m_FrameCounter = world.GetStartFrame();
    TurnHand(m_fHandStep * float(m_FrameCounter));
    if (parent != nullptr) parent->AddChild(this);
}

// Turns by a relative angle and keeps the running sum in m_fHandAngle; both must change together.
void CHudClock::TurnHand(float angle) {
    if (angle == 0.0f) return;
    m_pHand->RotateZ(angle);
    m_fHandAngle += angle;
}

int CHudClock::Update(float time, bool originOnly, bool descend) {
    const CHudWorld& world = HudWorld();
    if (world.IsMatchRunning()) {
        if (m_StartDelay > 0) {
            --m_StartDelay;
            return CHudNode::Update(time, originOnly, descend);
        }
        const int32_t phase = world.GetMatchPhase();
        // In phases 2 and 4 the hand rests, but the frame counter below goes on, so the period
        // label still changes on time.
        if (phase != 2 && phase != 4) TurnHand(m_fHandStep);
        ++m_FrameCounter;
        const uint32_t half = uint32_t(world.GetHalfLength());
        // A match length of -1 wraps to the start frame minus 1. In modes other than 4 that
        // changes nothing, since the hand step is already 0; mode 4 tests for -1 itself.
        const uint32_t end = world.GetStartFrame() + uint32_t(world.GetMatchLength());
        if (world.GetModeType() != 4) {
            // These tests use equality and work because the counter rises by exactly one per
            // frame. With a half of 5400 frames, a fade of 1 second at 30 frames per second and a
            // break of 300 frames, the label goes blank at 5430 if there is a break and shows the
            // second half at 5700.
            if (m_FrameCounter == half + uint32_t(world.GetFadeTime() * world.GetFps()) &&
                world.HasHalfTimeBreak())
                Hud_SetCell(*m_pPeriod, kNoCell);
            else if (m_FrameCounter == half + uint32_t(world.GetBreakLength()))
                Hud_SetCell(*m_pPeriod, kSecondHalf);
            else if (m_FrameCounter > end)
                m_fHandStep = 0.0f;
        } else if (world.GetMatchLength() != -1 && m_FrameCounter > end) {
            m_fHandStep = 0.0f;
        }
    }
    return CHudNode::Update(time, originOnly, descend);
}

// ---- Fury bar ----

CHudFuryBar::CHudFuryBar(const char* name, const char* texture, int32_t alignment, float depth)
    : CHudNode(OrvoString(name != nullptr ? name : "")) {
    TranslateZ(depth);
    m_pFrame = Hud_MakeRect("furybar_bg", texture, alignment, depth + 0.03f, {-119, 55, -33, 11});
    Hud_SetCell(*m_pFrame, {0.36328125f, 0.73046875f, 0.69921875f, 0.90234375f});
    AddChild(m_pFrame);
    m_pFlash = Hud_MakeRect("furybar_flash", "128psd02.png", alignment, depth + 0.02f, {-119, 55, -33, 11});
    m_pFill = new Orvo2DEntity(OrvoString("fury"));
    m_pFill->SetAlignment(ORVOALIGNMENT(alignment));
    Hud_SetTexture(*m_pFill, texture);
    m_pFill->SetPrimitiveType(ORVOPT_TRIANGLEFAN);
    // Five points, the centre and four on the rim, make three triangles that share the centre.
    m_pFill->SetPrimitiveCount(3);
    m_pFill->TranslateZ(depth + 0.03f);
    AddChild(m_pFill);
    // Rim angles are stored as sweeps from the first rim point, about 9, 75 and 99 degrees, so
    // that the fill can be compared with them directly.
    m_A1 = std::atan2(kFan[1].y - kFan[0].y, kFan[1].x - kFan[0].x);
    for (int k = 2; k <= 4; ++k) m_Sweep[k] = std::atan2(kFan[k].y - kFan[0].y, kFan[k].x - kFan[0].x) - m_A1;
    RefreshFill();
}

CHudFuryBar::~CHudFuryBar() {
    // While the bar is not full the flash hangs under no parent, so the bar must free it here;
    // once attached it is left to the node tree.
    if (!IsFlashAttached()) delete m_pFlash;
}

int CHudFuryBar::Update(float time, bool originOnly, bool descend) {
    const CHudWorld& world = HudWorld();
    const uint32_t fps = world.GetFps() > 0 ? uint32_t(world.GetFps()) : 1u;
    // The fill is refreshed once per second's worth of frames, so it can trail the real fury by up
    // to that long. The fallback of 1 above keeps the modulo from dividing by 0.
    if (world.GetFrameIndex() % fps == 0) RefreshFill();
    m_FlashCell = (m_FlashCell + 1) % 3;
    Hud_SetCell(*m_pFlash, kFlashCells[m_FlashCell]);
    return CHudNode::Update(time, originOnly, descend);
}

void CHudFuryBar::RefreshFill() {
    const CHudWorld& world = HudWorld();
    const float F = world.GetFury();
    const float M = world.GetFuryMax();
    if (M > 0.0f && F >= M) {
        if (!IsFlashAttached()) AddChild(m_pFlash);
    } else if (IsFlashAttached()) {
        RemoveChild(m_pFlash);
    }
    // A fury maximum of 0 or below leaves the bar empty rather than dividing by it.
    const float ratio = M > 0.0f ? std::min(std::max(F / M, 0.0f), 1.0f) : 0.0f;
    // The swept angle is the fury ratio times the whole sweep, so equal gains in fury turn the
    // edge by equal angles, not equal lengths along the rim.
    const float E = ratio * m_Sweep[4];
    const float theta = m_A1 + E;
    const CHudFuryBar::CFanPoint &C = kFan[0], &P1 = kFan[1], &P2 = kFan[2], &P3 = kFan[3], &P4 = kFan[4];
    auto set = [this](int i, float x, float y, float u, float v) {
        m_Positions[i] = OrvoVec3(x, y, 0.0f);
        m_TexCoords[i] = OrvoVec2(u, v);
    };
    auto point = [&set](int i, const CHudFuryBar::CFanPoint& p) { set(i, p.x, p.y, p.u, p.v); };
    point(0, C);
    point(1, P1);
    // The edge of the fill lies on the left side here. Points 2 to 4 all fall on the spot where
    // the ray from the centre meets that side, which flattens the spare triangles to nothing.
    if (E < m_Sweep[2]) {
        const float t = std::tan(theta);
        for (int i = 2; i <= 4; ++i) set(i, P2.x, C.y - t * (C.x - P1.x), P2.u, C.v + t * (C.u - P1.u));
    } else if (E < m_Sweep[3]) {
        // The edge is on the bottom side, so the tangent is taken from the vertical. At half fury
        // the sweep is about 49.7 degrees, theta about -74.6 degrees, t about 0.28, and the edge
        // meets the bottom near x = -71.
        const float t = std::tan(theta - OrvoMath::PI / 2.0f);
        point(2, P2);
        for (int i = 3; i <= 4; ++i) set(i, C.x - t * (P3.y - C.y), P3.y, C.u - t * (C.v - P3.v), P3.v);
    } else if (E < m_Sweep[4]) {
        // The edge is climbing the right side: both bottom corners are fixed and point 4 alone
        // moves, up to y = 49 at full fury.
        const float t = std::tan(OrvoMath::PI - theta);
        point(2, P2);
        point(3, P3);
        set(4, P4.x, C.y - t * (P4.x - C.x), P4.u, C.v - t * (C.u - P4.u));
    } else {
        point(2, P2);
        point(3, P3);
        point(4, P4);
    }
    m_pFill->SetPositions(m_Positions);
    m_pFill->SetTextureCoords(0, m_TexCoords);
}

// ---- Kick gauge ----

int32_t CHudGauge::FlashIndex() {
    return GaugeFlash();
}

CHudGauge::CHudGauge(OrvoNode* parent, const char* texture, int32_t side, int32_t alignment) {
    if (parent != nullptr) parent->AddChild(this);
    m_pBackground = Hud_MakeRect(nullptr, texture, alignment, 0.0f, {-139, 27, 45, 17});
    Hud_SetCell(*m_pBackground, {0, 0.34765625f, 0.71875f, 0.38671875f});
    m_pFill = Hud_MakeRect(nullptr, texture, alignment, 0.0f, {-139, 27, -139, 17});
    Hud_SetCell(*m_pFill, {0, 0.3046875f, 0, 0.34375f});
    m_pFrame = Hud_MakeRect(nullptr, texture, alignment, 0.0f, {-157, 48, 74, 10});
    if (side == 0) Hud_SetCell(*m_pFrame, {0, 0.15234375f, 0.90234375f, 0.30078125f});
    if (side == 1) Hud_SetCell(*m_pFrame, {0, 0, 0.90234375f, 0.1484375f});
    m_pFlash = Hud_MakeRect(nullptr, texture, alignment, 0.0f, {15, 59, 96, 11});
    Hud_SetCell(*m_pFlash, {0.3203125f, 0.390625f, 0.63671875f, 0.578125f});
    AddChild(m_pBackground);
    AddChild(m_pFill);
    AddChild(m_pFrame);
    AddChild(m_pFlash);
}

int CHudGauge::Update(float time, bool originOnly, bool descend) {
    Refresh();
    return CHudNode::Update(time, originOnly, descend);
}

void CHudGauge::Refresh() {
    const CHudWorld& world = HudWorld();
    const float Q = world.GetKickCharge();
    const float R = world.GetFullCharge();
    // Without a full charge (no player, or a player whose attribute is 0) the gauge is empty:
    // the charge is never divided by 0.
    const bool full = R > 0.0f && Q >= R;
    // Once the charge is full the fill grows 3 pixels a frame past its normal end up to the limit;
    // dropping below full resets this at once.
    m_Overflow = full ? std::min(m_Overflow + 3, kOverflowLimit) : 0;
    const float ratio = R > 0.0f ? std::min(std::max(Q / R, 0.0f), 1.0f) : 0.0f;
    m_fFillWidth = ratio * float(kFillPixels) + float(m_Overflow);
    m_pFill->SetXY(-139.0f, 27.0f, -139.0f + m_fFillWidth, 17.0f);
    // The cell's right edge follows the width in pixels of a 256-wide texture, so the picture is
    // uncovered rather than stretched.
    Hud_SetCell(*m_pFill, {0, 0.3046875f, m_fFillWidth / 256.0f, 0.34375f});
    // Full here means the extra growth has ended, not merely that the charge is complete, so
    // flashing starts some frames later.
    if (m_Overflow == kOverflowLimit) {
        m_bFull = true;
        ++m_FullFrames;
    } else {
        m_bFull = false;
        m_FullFrames = 0;
    }
    if (m_bFull) {
        // The flash cell changes on each third full frame. Index 1 gives u from 82/256 to 163/256,
        // the same cell as the resting one below, and index 0 gives the other picture.
        if (m_FullFrames > 2) {
            int32_t& flash = GaugeFlash();
            const float k = float(flash);
            Hud_SetCell(*m_pFlash, {82.0f * k / 256.0f, 0.390625f, (82.0f * k + 81.0f) / 256.0f, 0.578125f});
            m_FullFrames = 0;
            flash = (flash + 1) % 2;
        }
    } else {
        Hud_SetCell(*m_pFlash, {0.3203125f, 0.390625f, 0.63671875f, 0.578125f});
    }
}

// ---- Score display ----

CHudCell CHudQiEffect::DigitCell(uint32_t digit) {
    // Digits stand five to a row, 41 texels apart and 40 wide. Digit 7 is column 2 of the second
    // row, so u = 82/256 and v = 0.21484375.
    const float u = 41.0f * float(digit % 5) / 256.0f;
    const float v = digit < 5 ? 0.0f : 0.21484375f;
    return {u, v, u + 0.15625f, v + 0.2109375f};
}

CHudQiEffect::CHudQiEffect(OrvoNode* parent, const char* texture, int32_t team, int32_t alignment,
                           float depth)
    : m_Team(team) {
    if (parent != nullptr) parent->AddChild(this);
    TranslateZ(depth);
    const bool left = team == 0;
    m_pBackground = Hud_MakeRect("bg", texture, alignment, depth,
                                 left ? CHudRect{-228, -11, -48, -67} : CHudRect{48, -11, 228, -67});
    Hud_SetCell(*m_pBackground, left ? CHudCell{0, 0.4296875f, 0.703125f, 0.6484375f}
                                     : CHudCell{0, 0.65234375f, 0.703125f, 0.87109375f});
    m_pUnits = Hud_MakeRect("number", texture, alignment, depth, {0, 0, 0, 0});
    m_pTens = Hud_MakeRect("Decade", texture, alignment, depth,
                           left ? CHudRect{-122, -11, -82, -65} : CHudRect{43, -11, 83, -65});
    AddChild(m_pBackground);
    AddChild(m_pUnits);
    AddChild(m_pTens);
    SetNumber(0);
    const CHudWorld& world = HudWorld();
    // The effects are placed from the left of the screen, unlike the quads: at a width of 1024
    // they stand at x = 304 and x = 720.
    const float x = world.GetScreenWidth() / 2.0f + (left ? -208.0f : 208.0f);
    m_pAura = new CGameEffectNode(OrvoString(left ? "eff_qi_blue1" : "eff_qi_red1"), false);
    m_pPossession = new CGameEffectNode(OrvoString(left ? "eff_qi_blue" : "eff_qi_red"), false);
    // Both effects are added to the parent, as siblings of this node, so switching this node off
    // does not reach them; SetPossession turns them off by mode.
    for (CGameEffectNode* effect : {m_pAura, m_pPossession}) {
        effect->Translate(x, -28.0f, -100.0f);
        if (parent != nullptr) parent->AddChild(effect);
        effect->SetStrength(70.0f);
    }
    // The score is clamped before the cast, because a negative value would become a huge unsigned
    // one and show as 99.
    SetNumber(uint32_t(std::min(std::max(world.GetScore(team), 0), 99)));
    SetPossession(false);
}

void CHudQiEffect::SetNumber(uint32_t number) {
    m_Number = std::min(number, 99u);
    const bool left = m_Team == 0;
    // A single digit is centred and the tens quad hidden; from 10 on the units move aside. On the
    // left side, 7 spans x -100 to -60, while in 42 the 2 spans -83 to -43 beside the 4.
    if (m_Number <= 9) {
        m_pUnits->SetXY(left ? -100.0f : 58.0f, -11.0f, left ? -60.0f : 98.0f, -65.0f);
        m_pTens->EnableRender(false);
    } else {
        m_pUnits->SetXY(left ? -83.0f : 82.0f, -11.0f, left ? -43.0f : 122.0f, -65.0f);
        m_pTens->EnableRender(true);
        Hud_SetCell(*m_pTens, DigitCell(m_Number / 10));
    }
    Hud_SetCell(*m_pUnits, DigitCell(m_Number % 10));
}

// Stops at 99. When a score pointer is set, the next Update replaces the result with the score it
// points to.
void CHudQiEffect::Increment() {
    if (m_Number < 99) SetNumber(m_Number + 1);
}

// One of the two effects runs at a time, and neither outside modes 1 and 4. Update is switched
// along with render, so a hidden effect does not advance.
void CHudQiEffect::SetPossession(bool held) {
    const int32_t mode = HudWorld().GetModeType();
    const bool shown = mode == 1 || mode == 4;
    if (m_pAura != nullptr) {
        m_pAura->EnableRender(shown && !held);
        m_pAura->EnableUpdate(shown && !held);
    }
    if (m_pPossession != nullptr) {
        m_pPossession->EnableRender(shown && held);
        m_pPossession->EnableUpdate(shown && held);
    }
}

void CHudQiEffect::Update(bool hasBall) {
    // Comparing the clamped score means a score of 120 matches a shown 99 and sets nothing again.
    // Without a pointer the number stays as last set.
    if (m_pScore != nullptr && uint32_t(std::min(std::max(*m_pScore, 0), 99)) != m_Number)
        SetNumber(uint32_t(std::min(std::max(*m_pScore, 0), 99)));
    SetPossession(hasBall);
}
