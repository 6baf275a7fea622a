// The result screen: construction, its steps of the loading state's script, the page slides
// and the boards. The values are in ResultValues.cpp, the scene in ResultScene.cpp.

#include "loading/ResultPanel.h"

#include <algorithm>

#include "api/ZuriRURIMain.h"
#include "gui/shared/GUICharacter.h"
#include "gui/shared/GuiAccount.h"
#include "gui/shared/GuiWidgets.h"
#include "gui/shared/PlayerTag.h"
#include "kernel/print.h"
#include "loading/LoadingState.h"
#include "system/GameApp.h"
#include "system/SoundManager.h"

namespace {

// X positions on an 800-wide reference screen, and the distance of one move. The way from 800 to
// 188 is 612, so a slide takes 31 moves: 30 reach 200 and the last is cut to 188.
constexpr float kSlideInAt = 188.0f;
constexpr float kSlideFrom = 800.0f;
constexpr float kSlideStep = 20.0f;
constexpr float kReferenceWidth = 800.0f;
constexpr float kReferenceHeight = 600.0f;
constexpr uint32_t kBoardMax = 99999;

// The result characters' clips: {index, animation, next}.
struct CClip {
    int32_t index;
    const char* name;
    int32_t next;
};
// An entry whose next is its own index repeats, and the others lead on: 20 goes to 21, which
// stays. 0 to 5 and 10 to 14 are closed rings.
const CClip kClips[] = {
    {10, "rest_w03", 11},     {11, "rest_w03", 12},   {12, "rest_w03", 13},     {13, "rest_w03", 14},
    {14, "waiting", 10},      {0, "rest_w", 1},       {1, "rest_w", 2},         {2, "rest_w", 3},
    {3, "rest_w", 4},         {4, "rest_w", 5},       {5, "waiting", 0},        {40, "uphead_L", 41},
    {41, "upheading_L", 41},  {45, "uphead_R", 46},   {46, "upheading_R", 46},  {20, "downhead_L", 21},
    {21, "win3", 21},         {25, "downhead_R", 26}, {26, "win3", 26},         {30, "downhead_L", 31},
    {31, "loss2", 31},        {35, "downhead_R", 36}, {36, "loss2", 36},        {50, "downhead_L", 51},
    {51, "best_offense", 51}, {55, "downhead_R", 56}, {56, "best_offense", 56}, {60, "downhead_L", 61},
    {61, "best_defend", 61},  {65, "downhead_R", 66}, {66, "best_defend", 66},  {70, "downhead_L", 71},
    {71, "best_zhugong", 71}, {75, "downhead_R", 76}, {76, "best_zhugong", 76}, {80, "downhead_L", 81},
    {81, "best_mvp", 81},     {85, "downhead_R", 86}, {86, "best_mvp", 86},
};

bool EventLobby() {
    return gui::CurrentLobbyId() == gui::kEventLobby;
}

void SetDigits(const std::string& format, int first, int count, uint32_t value) {
    // The first widget takes the lowest digit and unused places show 0: 305 over widgets 1 to 5
    // gives 5, 0, 3, 0, 0.
    for (int d = first; d < first + count; ++d) {
        gui::SetImage(gui::Named(format.c_str(), d), "set:result_06 image:" + std::to_string(value % 10));
        value /= 10;
    }
}

void PlaceX(const char* name, float relativeX) {
    ZURIRURI::CWidget page = gui::Widget(name);
    // The height is handed back as a fraction of 600 because the new position is given in relative
    // values; only x is meant to change.
    const float y = page.GetPosition(true).y / kReferenceHeight;
    page.SetPosition(relativeX, y, false);
}

}  // namespace

CResultPanel::CResultPanel() {
    for (const CClip& clip : kClips)
        m_AnimList.Append(CGUIAnimEntry(clip.index, OrvoString(clip.name), clip.next));
}

CResultPanel::~CResultPanel() {
    m_AnimList.Clear();
}

const char* CResultPanel::GetLayoutFile() {
    const char* folder = GameApp() != nullptr ? GameApp()->GetLanguageFolder() : "./Resource/1033";
    // The path is kept in a member because the caller gets a pointer into it; the next call
    // replaces the text.
    m_strLayoutPath = std::string(folder) + "/loading/Result/gui_layout_result.xml";
    return m_strLayoutPath.c_str();
}

const char* CResultPanel::GetSceneFile() {
    const char* folder = GameApp() != nullptr ? GameApp()->GetLanguageFolder() : "./Resource/1033";
    m_strScenePath = std::string(folder) + "/loading/Result/scn_result.xml";
    return m_strScenePath.c_str();
}

// ---- Lifecycle ----

void CResultPanel::OnCreate() {
    CStageBase::OnCreate();
    // A new opening starts from no model and no tag; none is deleted here (an earlier
    // opening's went with Release or with its scene).
    for (auto& preview : m_pMapPreview) (void)preview.release();
    for (int k = 0; k < kSlots; ++k) {
        (void)m_pTags[k].release();
        (void)m_pCharacters[k].release();
    }
    m_bLevelUp = false;
    FillResult();
    ComputeStarPoints();
}

void CResultPanel::OnEnter(int argument) {
    m_nEnterArg = argument;
    if (argument != 0) return;
    BuildMapPreview(false);
    BuildCharacters();
}

void CResultPanel::Release() {
    for (int k = 0; k < kSlots; ++k) {
        // Here the objects are deleted, unlike in OnCreate, which only forgets the pointers.
        m_pCharacters[k].reset();
        m_pTags[k].reset();
    }
    BuildMapPreview(true);
}

// ---- The steps ----

void CResultPanel::Update() {
    m_strPage.clear();
    const int32_t code = LoadingState() != nullptr ? LoadingState()->GetScriptCode() : -1;
    if (!Step(code)) {
        // A code that is not the panel's leaves the slide at -1, the mark by which Step knows the
        // first call of a sliding step.
        m_fSlideTarget = m_fSlideX = -1.0f;
        return;
    }
    // Each result gets its own variable: with the calls joined by && in one condition, an
    // unfinished board would keep the gauge and the slide from moving.
    const bool boards = UpdateCounterBoards();
    const bool gauge = UpdateStarGauge();
    if (m_bExpRolling) {
        // From 0 to a final 12, three Updates show 5, 10 and 12; the cut keeps the roll from
        // passing the final value.
        m_nExpShown += 5;
        if (m_nExpShown >= m_nExpFinal) {
            m_nExpShown = m_nExpFinal;
            m_bExpRolling = false;
        }
        UpdateExpBar();
    }
    const bool rolled = !m_bExpRolling;
    const bool slid = SlidePage(m_strPage.empty() ? nullptr : m_strPage.c_str());
    if (boards && gauge && rolled && slid) {
        // Both marks are cleared before the script advances, so the next step starts as a fresh
        // one.
        m_fSlideTarget = m_fSlideX = -1.0f;
        m_bStepOnce = false;
        if (LoadingState() != nullptr) LoadingState()->NextScriptStep();
    }
}

// The flag has two uses: it tells Step that the effects of a holding step have been started, and
// it makes UpdateCounterBoards count the hold.
void CResultPanel::HoldOnce() {
    m_bStepOnce = true;
}

// Returns whether the code belongs to the panel. Steps that slide test first, steps that hold test
// once; starting the slide or calling HoldOnce turns the condition off, so later Updates of the
// same step do not start the effects again.
bool CResultPanel::Step(int32_t code) {
    const bool first = m_fSlideX == -1.0f;
    const bool once = !m_bStepOnce;
    switch (code) {
        case 1:
            m_strPage = "gui_result_result";
            if (first) {
                SlideIn();
                PoseLookUp();
            }
            return true;
        case 4:
            if (once) {
                HoldOnce();
                PoseOutcome();
                ShowStarBoard(true, m_nStarAmount[0]);
                ShowClubPoints();
            }
            return true;
        case 5:
            m_strPage = "gui_result_result";
            if (first) {
                AddToGauge(m_nStarShare[0]);
                SlideOut();
                ShowStarBoard(false, 0);
                ShowPointPair(false, 0, 0, nullptr, nullptr);
            }
            return true;
        case 6:
        case 9:
        case 12:
        case 15: {
            static const char* const kAwardPages[] = {"gui_result_best_a", "gui_result_best_h",
                                                      "gui_result_best_d", "gui_result_best_p"};
            const int award = code == 6 ? 0 : code == 9 ? 1 : code == 12 ? 2 : 3;
            m_strPage = kAwardPages[award];
            if (first) {
                if (award > 0) {
                    // The stars of an award go into the gauge when the next page arrives: code 12
                    // is award 2, adds share 2, whose amount was shown at code 10, and hides small
                    // board 1. Share 0 went in at code 5, so code 6 adds none.
                    AddToGauge(m_nStarShare[award]);
                    gui::Show(gui::Named("gui_result_status_small_root%d", award - 1), false);
                }
                SlideIn();
                PoseRoom(award > 0);
            }
            return true;
        }
        case 8:
        case 10:
        case 14:
        case 17: {
            const int kind = code == 8 ? 1 : code == 10 ? 2 : code == 14 ? 3 : 4;
            if (once) {
                HoldOnce();
                PoseAward(kind, kind <= 3 ? kind - 1 : -1);
                ShowStarBoard(true, m_nStarAmount[kind]);
                // A negative score becomes 0, for which ShowStatusBoard shows no board. Kinds
                // count from 1 and scores from 0: code 14 is kind 3 and takes score 2.
                ShowStatusBoard(true, int16_t(kind), uint32_t(std::max<int32_t>(m_nAwardScore[kind - 1], 0)));
            }
            return true;
        }
        case 18:
            m_strPage = "gui_result_best";
            if (first) {
                AddToGauge(m_nStarShare[4]);
                SlideOut();
                // The four award pages go to x 0, and only gui_result_best slides from here on.
                // Its own 0 does not last: SlidePage puts it at 208 of 800 in the same Update.
                for (const char* page : {"gui_result_best", "gui_result_best_a", "gui_result_best_h",
                                         "gui_result_best_d", "gui_result_best_p"})
                    PlaceX(page, 0.0f);
                ShowStarBoard(false, 0);
                gui::Show("gui_result_status_small_root3", false);
            }
            return true;
        case 19:
            m_strPage = "gui_result_rank";
            if (first) {
                SlideIn();
                PoseRoom(true);
            }
            return true;
        case 22:
            if (once) {
                HoldOnce();
                AddToGauge(m_nRankShare);
                // Set within Step, so the roll makes its first move in this same Update, and the
                // step cannot end before the roll does.
                m_bExpRolling = true;
                PoseRank();
                ShowStarBoard(true, m_nStarAmount[5]);
                ShowPlayerPoints();
            }
            return true;
        case 23:
            m_strPage = "gui_result_rank";
            if (first) {
                SlideOut();
                ShowStarBoard(false, 0);
                ShowPointPair(false, 0, 0, nullptr, nullptr);
            }
            return true;
        case 24:
        case 26:
            // Without a level-up no page is named and no hold begins, so codes 24 to 26 add no
            // wait of their own.
            if (m_bLevelUp) {
                m_strPage = "gui_result_level";
                if (first) {
                    if (code == 24)
                        SlideIn();
                    else
                        SlideOut();
                }
            }
            return true;
        case 25:
            if (m_bLevelUp && once) HoldOnce();
            return true;
        default:
            return false;
    }
}

// ---- Slides ----

void CResultPanel::SlideIn() {
    m_fSlideTarget = kSlideInAt;
    m_fSlideX = kSlideFrom;
    if (CSoundManager* sound = SoundManager()) {
        const float origin[3] = {0.0f, 0.0f, 0.0f};
        sound->PlaySe3D(sound->GroupId(CSoundManager::SYSTEM), sound->Index("SYS_ResultBoard"), origin,
                        false);
    }
}

void CResultPanel::SlideOut() {
    // The slide starts from the resting place, wherever the page stands, so it fits a page that
    // has finished sliding in.
    m_fSlideTarget = kSlideFrom;
    m_fSlideX = kSlideInAt;
}

bool CResultPanel::SlidePage(const char* page) {
    // The move that arrives still returns false; the next Update finds both values equal and
    // reports done. They are equal too, both -1, when the step began no slide.
    if (page == nullptr || m_fSlideTarget == m_fSlideX) return true;
    if (m_fSlideX < m_fSlideTarget)
        m_fSlideX = m_fSlideX + kSlideStep > m_fSlideTarget ? m_fSlideTarget : m_fSlideX + kSlideStep;
    else
        m_fSlideX = m_fSlideX - kSlideStep < m_fSlideTarget ? m_fSlideTarget : m_fSlideX - kSlideStep;
    PlaceX(page, m_fSlideX / kReferenceWidth);
    return false;
}

// ---- Boards ----

void CResultPanel::ShowStarBoard(bool show, uint32_t value) {
    // Only notes what to show; UpdateCounterBoards sets the widgets. Clearing m_bStarDigits makes
    // it write the digits for the new value.
    if (show && !EventLobby()) {
        m_bStarBoard = true;
        m_nStarBoardValue = value > kBoardMax ? kBoardMax : value;
        m_bStarDigits = false;
    } else {
        m_bStarBoard = false;
    }
}

void CResultPanel::ShowStatusBoard(bool show, int16_t kind, uint32_t value) {
    if (show && value != 0 && !EventLobby()) {
        m_bStatusBoard = true;
        m_nStatusBoardValue = value > kBoardMax ? kBoardMax : value;
        m_nStatusKind = kind;
        m_bStatusDigits = false;
    } else {
        m_bStatusBoard = false;
    }
}

void CResultPanel::ShowPointPair(bool show, int32_t first, int32_t second, const char* firstCaption,
                                 const char* secondCaption) {
    gui::Show("gui_result_sp1", false);
    gui::Show("gui_result_sp2", false);
    if (!show) return;
    const struct {
        int32_t value;
        const char* caption;
    } pairs[] = {{first, firstCaption}, {second, secondCaption}};
    int n = 0;
    for (const auto& pair : pairs) {
        // A zero value takes no place and the next one moves up: 0 and 250 show only the first
        // board, with the second caption.
        if (pair.value == 0) continue;
        ++n;
        gui::Show(gui::Named("gui_result_sp%d", n), true);
        gui::SetImage(gui::Named("gui_result_sp%d_name", n), pair.caption != nullptr ? pair.caption : "");
        // Only the lowest five digits show.
        uint32_t value = uint32_t(pair.value);
        for (int d = 1; d <= 5; ++d) {
            gui::SetImage(gui::Named("gui_result_sp%d_num_%d", n, d),
                          "set:result_06 image:" + std::to_string(value % 10));
            value /= 10;
        }
    }
}

void CResultPanel::ShowClubPoints() {
    ShowPointPair(true, m_nClubCoins, m_nClubPoints, "set:result_09 image:clubcoins",
                  "set:result_09 image:clubpoints");
}

void CResultPanel::ShowPlayerPoints() {
    ShowPointPair(true, m_nPlayerValue, m_nPlayerPoints, "set:result_09 image:playervalue",
                  "set:result_09 image:playerpoints");
}

bool CResultPanel::UpdateCounterBoards() {
    gui::Show("gui_result_sp", m_bStarBoard);
    gui::Show("gui_result_status", m_bStatusBoard);
    if (m_bStarBoard && !m_bStarDigits) {
        SetDigits("gui_result_num_%d", 1, 5, m_nStarBoardValue);
        m_bStarDigits = true;
    }
    if (m_bStatusBoard && !m_bStatusDigits) {
        // Indexed by kind less 1. The image numbers run 0, 2, 3, 1, so they cannot be computed
        // from the kind.
        static const char* const kIcons[] = {
            "set:result_06 image:status_icon0", "set:result_06 image:status_icon2",
            "set:result_06 image:status_icon3", "set:result_06 image:status_icon1"};
        gui::SetImage("gui_result_status_icon", m_nStatusKind >= 1 && m_nStatusKind <= 4
                                                    ? kIcons[m_nStatusKind - 1]
                                                    : "set:Default image:image");
        SetDigits("gui_result_status_%d", 1, 5, m_nStatusBoardValue);
        m_bStatusDigits = true;
    }
    if (!m_bStepOnce) return true;
    // False for kHoldFrames Updates, then true once with the count back at 0. If the gauge or the
    // experience roll is still moving then, m_bStepOnce stays set and a new hold is counted, so
    // the step lasts a whole number of holds.
    if (++m_nHoldFrames <= kHoldFrames) return false;
    m_nHoldFrames = 0;
    m_bStarBoard = false;
    m_bStatusBoard = false;
    gui::Show("gui_result_sp", false);
    gui::Show("gui_result_status", false);
    return true;
}
