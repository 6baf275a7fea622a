/*
 * Runs the match's broadcast banners: goal notices from the right, achievements from the left and
 * bonuses in the middle. Match events only fill queues; Update then steps a small state machine
 * for each area through parked, sliding in, holding and leaving. Showing an achievement also
 * queues its bonuses, so the left banners feed the middle one. OnEnter has to run first, because
 * it loads the achievement tables and brings the stored positions in line with the windows. Slides
 * and holds are counted in updates, not in seconds.
 */
#include "hud/BroadcastPanel.h"

#include "data/SystemInfo.h"
#include "gui/shared/GuiWidgets.h"
#include "match/MatchMode.h"
#include "system/GameApp.h"
#include "system/SoundManager.h"

namespace {

using gui::SetImage;

// These windows always move together; ShowGoalNotice decides which of them can be seen.
const char* const kRightGroup[] = {"game_broadcast_right_top", "game_broadcast_right_top_special",
                                   "game_broadcast_right_top_common", "game_broadcast_right_bottom",
                                   "game_broadcast_right_bottom_common"};
// Index 0 is the upper banner and 1 the lower one, the same as in m_fLeft.
const char* const kLeftBanners[2] = {"game_broadcast_left_top", "game_broadcast_left_bottom"};
const char* const kBonusBanner = "game_broadcast_middel_bottom";

// The current y is read back and kept, so only the horizontal place changes. A window that does
// not exist is skipped.
void PlaceX(const char* name, float x) {
    ZURIRURI::CWidget window = gui::Widget(name);
    if (!window.IsValid()) return;
    const ORVOGUI::CVector2 at = window.GetPosition(false);
    window.SetRelativePosition(x, at.y);
}

void PlaceY(const char* name, float y) {
    ZURIRURI::CWidget window = gui::Widget(name);
    if (window.IsValid()) window.SetRelativePosition(0.0f, y);
}

// The same three modes for which CAchievementTables::Load loads nothing; the two lists have to
// stay in step. Without a current mode the index is 0, which counts as a mode with career numbers.
bool IsNoCareerMode() {
    const CMatchMode* mode = CMatchMode::Current();
    const int32_t index = mode != nullptr ? mode->m_Setup.m_ModeCodeIndex : 0;
    return index == 8 || index == 9 || index == 10;
}

// Without SYSTEMINFO nobody is selected, so the achievement checks queue nothing.
bool IsSelected(int32_t character) {
    return SYSTEMINFO != nullptr && character == SYSTEMINFO->GetLocalCharacterId();
}

}  // namespace

void CGameBroadcastPanel::OnCreate() {
    CStageBase::OnCreate();
    gui::Widget("gui_game_broadcast").SetAlwaysOnTop(true);
}

void CGameBroadcastPanel::OnEnter(int argument) {
    m_nEnterArg = argument;
    m_Notices.clear();
    m_Bonuses.clear();
    const CMatchMode* mode = CMatchMode::Current();
    CAchievementMatch match;
    if (mode != nullptr) {
        match.m_MapId = mode->m_Setup.m_MapId;
        match.m_GameModeIndex = mode->m_Setup.m_ModeCodeIndex;
        // Only human players count, less one in mode 16 and less two in modes 17 and 18. Eight
        // humans in mode 17 give 6, which fits achievements with vs_mode 5.
        int32_t players = 0;
        for (const auto& [slot, entry] : mode->m_Setup.m_Players) players += entry.m_bComputer ? 0 : 1;
        if (match.m_GameModeIndex == 16) players -= 1;
        if (match.m_GameModeIndex == 17 || match.m_GameModeIndex == 18) players -= 2;
        match.m_PlayerCount = players;
    }
    const char* folder = GameApp() != nullptr ? GameApp()->GetLanguageFolder() : "./Resource/1033";
    // The result is not needed: if the achievement file cannot be read, its tables stay empty and
    // the checks find nothing.
    m_Achievements.Load(folder, match);
    m_bPair = false;
    m_bLeftOrder = true;
    // States, stored positions and windows are reset together. The steps work from the stored
    // positions and never read the windows' x back, so a mismatch would last until the next move.
    // The holds need no reset, since Announce sets them at each show.
    for (int32_t& state : m_States) state = PARKED;
    m_fRight = kSidePark;
    m_fLeft[0] = m_fLeft[1] = -kSidePark;
    m_fBonus = kBonusPark;
    for (const char* name : kRightGroup) PlaceX(name, kSidePark);
    for (const char* name : kLeftBanners) PlaceX(name, -kSidePark);
    ZURIRURI::CWidget bonus = gui::Widget(kBonusBanner);
    if (bonus.IsValid()) bonus.SetRelativePosition(bonus.GetPosition(false).x, kBonusPark);
}

void CGameBroadcastPanel::Update() {
    if (!m_bActive) return;
    // The order lets things start within one update: StepLeft may hand a double entry to StepPair,
    // and a shown achievement may queue a bonus that StepBonus picks up at once.
    StepRight();
    StepLeft(m_bLeftOrder);
    StepLeft(!m_bLeftOrder);
    StepPair();
    StepBonus();
}

// Takes the area's hold counter by reference and refills it, so it has to be called at each new
// show. A missing sound manager or an unknown sound leaves the banner silent but still shown.
void CGameBroadcastPanel::Announce(int32_t& hold) {
    hold = kHold;
    ++m_Shows;
    if (CSoundManager* sounds = SoundManager()) {
        const float origin[3] = {0.0f, 0.0f, 0.0f};
        const int32_t index = sounds->Index("SYS_Boardcast");
        if (index >= 0) sounds->PlaySe3D(sounds->GroupId(CSoundManager::SYSTEM), index, origin, false);
    }
}

// m_fRight is the position that counts; the five windows just receive it.
void CGameBroadcastPanel::MoveRight(float dx) {
    m_fRight += dx;
    for (const char* name : kRightGroup) PlaceX(name, m_fRight);
}

void CGameBroadcastPanel::MoveLeft(int which, float dx) {
    m_fLeft[which] += dx;
    PlaceX(kLeftBanners[which], m_fLeft[which]);
}

void CGameBroadcastPanel::MoveBonus(float dy) {
    m_fBonus += dy;
    PlaceY(kBonusBanner, m_fBonus);
}

// At most one change of state or one move happens per update. The notice is shown and announced
// before it is popped, because front() refers to the queue's own element.
void CGameBroadcastPanel::StepRight() {
    int32_t& state = m_States[RIGHT];
    switch (state) {
        case PARKED:
            if (m_Notices.empty()) return;
            ShowGoalNotice(m_Notices.front());
            Announce(m_Holds[RIGHT]);
            m_Notices.pop_front();
            state = SLIDE_IN;
            return;
        case SLIDE_IN:
            // The slide stops before it would pass 0, so the banner rests less than one step from
            // it. If the step were 10, a banner at 25 would go to 15, then 5, and hold there.
            if (m_fRight - kSideStep < 0.0f)
                state = HOLD;
            else
                MoveRight(-kSideStep);
            return;
        // Covers both the wait and the unhurried way out: once the counter is at 0 the banner
        // slides back while still in this state. A new notice cuts either short by switching to
        // LEAVE, and it is shown after the banner has parked.
        case HOLD:
            if (m_fRight + kSideStep > kSidePark)
                state = PARKED;
            else if (!m_Notices.empty())
                state = LEAVE;
            else if (m_Holds[RIGHT] > 0)
                --m_Holds[RIGHT];
            else
                MoveRight(kSideStep);
            return;
        default:
            // Leaving moves in the same steps as HOLD but looks at neither the queue nor the
            // counter, so nothing stops it before it parks.
            if (m_fRight + kSideStep > kSidePark)
                state = PARKED;
            else
                MoveRight(kSideStep);
            return;
    }
}

// Runs one of the two left banners for single entries. Both draw from the same queue, and
// m_bLeftOrder says which of them gets the first chance at the next entry.
void CGameBroadcastPanel::StepLeft(bool top) {
    const int area = top ? UPPER : LOWER;
    const int which = top ? 0 : 1;
    int32_t& state = m_States[area];
    int32_t& hold = m_Holds[area];
    const int32_t other = m_States[top ? LOWER : UPPER];
    std::deque<CAchievementTables::CEntry>& queue = m_Achievements.Queue();
    // Parking the upper banner gives it the first chance again; parking the lower one leaves the
    // order as it is.
    auto park = [&]() {
        state = PARKED;
        if (top) m_bLeftOrder = true;
    };
    switch (state) {
        case PARKED:
            if (m_bPair || queue.empty()) return;
            // An entry with two ids needs both banners. It stays at the front of the queue, and
            // m_bPair keeps parked single banners from taking anything until StepPair has
            // finished.
            if (queue.front().second != 0) {
                m_bPair = true;
                return;
            }
            ShowAchievement(queue.front().first, top);
            Announce(hold);
            queue.pop_front();
            // The other banner gets the next chance, so successive single entries alternate
            // between top and bottom.
            m_bLeftOrder = !top;
            state = SLIDE_IN;
            return;
        case SLIDE_IN:
            if (m_fLeft[which] + kSideStep > 0.0f)
                state = HOLD;
            else
                MoveLeft(which, kSideStep);
            return;
        case HOLD:
            // A waiting entry does not always end the hold. If the other banner is parked or
            // leaving, it can take a single entry and this one stays. If the other is sliding in
            // or holding, or if a double entry waits, this one has to leave to make room.
            if (m_fLeft[which] - kSideStep < -kSidePark)
                park();
            else if (!queue.empty() && (other == SLIDE_IN || other == HOLD || queue.front().second != 0))
                state = LEAVE;
            else if (hold > 0)
                --hold;
            else
                MoveLeft(which, -kSideStep);
            return;
        default:
            if (m_fLeft[which] - kSideStep < -kSidePark)
                park();
            else
                MoveLeft(which, -kSideStep);
            return;
    }
}

// Shows a double entry on both left banners at once. While it runs, the single states of both stay
// PARKED, and m_bPair makes StepLeft return at once for them.
void CGameBroadcastPanel::StepPair() {
    if (!m_bPair) return;
    int32_t& state = m_States[PAIR];
    std::deque<CAchievementTables::CEntry>& queue = m_Achievements.Queue();
    // Both banners move by the same distance, which is why the tests below look at m_fLeft[0]
    // only.
    auto both = [this](float dx) {
        MoveLeft(0, dx);
        MoveLeft(1, dx);
    };
    switch (state) {
        case PARKED:
            // Single banners still on screen have to get home first; a waiting double entry
            // already makes them leave their hold.
            if (m_States[UPPER] != PARKED || m_States[LOWER] != PARKED || queue.empty()) return;
            ShowAchievement(queue.front().first, true);
            ShowAchievement(queue.front().second, false);
            // The pair has no counter of its own and borrows the upper banner's, which is idle
            // while the pair runs.
            Announce(m_Holds[UPPER]);
            queue.pop_front();
            m_bLeftOrder = true;
            state = SLIDE_IN;
            return;
        case SLIDE_IN:
            if (m_fLeft[0] + kSideStep > 0.0f)
                state = HOLD;
            else
                both(kSideStep);
            return;
        case HOLD:
            if (m_fLeft[0] - kSideStep < -kSidePark) {
                state = PARKED;
                // Releases the single banners. Every way back to PARKED has to clear this flag, or
                // the left side would take no further single entries.
                m_bPair = false;
            } else if (!queue.empty()) {
                state = LEAVE;
            } else if (m_Holds[UPPER] > 0) {
                --m_Holds[UPPER];
            } else {
                both(-kSideStep);
            }
            return;
        default:
            if (m_fLeft[0] - kSideStep < -kSidePark) {
                state = PARKED;
                m_bPair = false;
            } else {
                both(-kSideStep);
            }
            return;
    }
}

// The same cycle as on the right, but vertical: y falls on the way in and rises on the way out.
void CGameBroadcastPanel::StepBonus() {
    int32_t& state = m_States[BONUS];
    switch (state) {
        case PARKED:
            if (m_Bonuses.empty()) return;
            ShowBonus(m_Bonuses.front());
            Announce(m_Holds[3]);
            m_Bonuses.pop_front();
            state = SLIDE_IN;
            return;
        case SLIDE_IN:
            // The present position is tested, not the next one, so this banner comes to rest just
            // past kBonusIn, while the side banners stop short of their limit.
            if (m_fBonus < kBonusIn)
                state = HOLD;
            else
                MoveBonus(-kBonusStep);
            return;
        case HOLD:
            if (m_fBonus + kBonusStep > kBonusPark)
                state = PARKED;
            else if (!m_Bonuses.empty())
                state = LEAVE;
            else if (m_Holds[3] > 0)
                --m_Holds[3];
            else
                MoveBonus(kBonusStep);
            return;
        default:
            if (m_fBonus + kBonusStep > kBonusPark)
                state = PARKED;
            else
                MoveBonus(kBonusStep);
            return;
    }
}

// scorer and assister are player slots, not character ids. A slot that is not in the setup leaves
// the name empty. The size returned includes the new notice.
size_t CGameBroadcastPanel::AddGoalNotice(int32_t goals, int32_t assists, int32_t scorer, int32_t assister,
                                          int32_t ownGoal) {
    CBroadcastNotice notice;
    notice.m_Goals = goals;
    notice.m_Assists = assists;
    notice.m_CareerGoals = goals;
    notice.m_CareerAssists = assists;
    if (const CMatchMode* mode = CMatchMode::Current()) {
        // Computer players score and pass too: the banner names them as it names humans.
        for (const auto& [slot, entry] : mode->m_Setup.m_Players) {
            const std::u16string name(entry.m_strName.c_str());
            if (slot == scorer) notice.m_strScorer = name;
            if (slot == assister) notice.m_strAssister = name;
        }
    }
    notice.m_OwnGoal = ownGoal;
    m_Notices.push_back(notice);
    return m_Notices.size();
}

void CGameBroadcastPanel::AddAssistToLastNotice(int32_t assists, int32_t assister) {
    // Only the newest notice still waiting can be completed. Once StepRight has taken it, a late
    // assist is dropped, and so is one for a notice that already has an assist or is an own goal.
    if (m_Notices.empty() || m_Notices.back().m_Assists != 0 || m_Notices.back().m_OwnGoal == 1) return;
    CBroadcastNotice& notice = m_Notices.back();
    notice.m_Assists = assists;
    notice.m_CareerAssists = assists;
    if (const CMatchMode* mode = CMatchMode::Current()) {
        const auto found = mode->m_Setup.m_Players.find(assister);
        if (found != mode->m_Setup.m_Players.end())
            notice.m_strAssister = std::u16string(found->second.m_strName.c_str());
    }
}

// The character id is compared with the local player's, so the counts of other characters never
// reach the queue.
void CGameBroadcastPanel::CheckGoalAchievement(int32_t count, int32_t character) {
    m_Achievements.CheckGoal(count, 0, IsSelected(character));
}

void CGameBroadcastPanel::CheckAssistAchievement(int32_t count, int32_t character) {
    m_Achievements.CheckAssist(count, 0, IsSelected(character));
}

void CGameBroadcastPanel::CheckCountAchievement(int32_t table, int32_t count, int32_t character) {
    m_Achievements.CheckCount(table, count, IsSelected(character));
}

// Works out a number of up to two digits without touching the GUI. A single digit uses the first
// window: 7 gives numbig_7 there. Two digits use the other two, ones before tens: 42 puts 2 in
// "_0" and 4 in "_1". From 100 on it shows 99, and 0 shows nothing.
void CGameBroadcastPanel::BigDigits(const std::string& code, uint32_t n, std::string (&names)[3],
                                    std::string (&images)[3], bool (&shown)[3]) {
    names[0] = "gui_numbig_" + code;
    names[1] = "gui_numbig_" + code + "_0";
    names[2] = "gui_numbig_" + code + "_1";
    const std::string set = "set:broadcast_04 image:numbig_";
    // All outputs are set first, since the caller passes shown uninitialised and reads all three.
    for (int i = 0; i < 3; ++i) {
        images[i].clear();
        shown[i] = false;
    }
    if (n == 0) return;
    if (n <= 9) {
        shown[0] = true;
        images[0] = set + std::to_string(n);
        return;
    }
    const uint32_t shownNumber = n >= 100 ? 99 : n;
    shown[1] = shown[2] = true;
    images[1] = set + std::to_string(shownNumber % 10);
    images[2] = set + std::to_string(shownNumber / 10);
}

// Digit i counts from the right. For 305, i = 0 gives 5, i = 1 gives 0, i = 2 gives 3, and i = 3
// gives the blank image.
std::string CGameBroadcastPanel::LineDigit(int32_t kind, uint32_t n, int i) {
    uint32_t rest = n;
    for (int k = 0; k < i; ++k) rest /= 10;
    // The test is on what remains of the number, not on the digit, so inner zeros are drawn and
    // leading ones are blank. A number of 0 is blank in every place.
    if (rest == 0) return "set:Default image:image";
    const std::string digit = std::to_string(rest % 10);
    return kind == 1 ? "set:broadcast_04 image:numsmall_" + digit : "set:broadcast_09 image:num_" + digit;
}

void CGameBroadcastPanel::SetBannerNumber(const char* code, uint32_t n, int32_t kind) {
    const std::string banner = code != nullptr ? code : "";
    if (kind == 0) {
        std::string names[3], images[3];
        bool shown[3];
        BigDigits(banner, n, names, images, shown);
        for (int i = 0; i < 3; ++i) {
            // A hidden digit keeps its old image, which does no harm, because it gets a new one
            // before it is shown again.
            if (shown[i]) SetImage(names[i], images[i]);
            gui::Show(names[i], shown[i]);
        }
        return;
    }
    const std::string prefix = (kind == 1 ? "gui_numsmall_" : "gui_num_") + banner + "_";
    // All eight places are written each time, so a shorter number leaves no digits of a longer one
    // behind. Digits beyond the eighth are not shown.
    for (int i = 0; i < 8; ++i) SetImage(prefix + std::to_string(i), LineDigit(kind, n, i));
}

// Any type other than 1, 2 or 3 hides all three pictures.
void CGameBroadcastPanel::ShowBonus(int32_t type) {
    gui::Show("gui_new_star", type == 1);
    gui::Show("gui_new_item", type == 2);
    gui::Show("gui_new_emblem", type == 3);
}

void CGameBroadcastPanel::ShowGoalNotice(const CBroadcastNotice& notice) {
    gui::SetTextW(gui::Widget("gui_player_rt"), notice.m_strScorer);
    gui::SetTextW(gui::Widget("gui_player_rb"), notice.m_strAssister);
    const bool blank = IsNoCareerMode();
    gui::Show("game_broadcast_right_top_special", notice.m_OwnGoal == 1);
    gui::Show("game_broadcast_right_top", notice.m_OwnGoal != 1);
    // An own goal uses the special banner, so the normal one is hidden and its numbers need no
    // update.
    if (notice.m_OwnGoal != 1) {
        SetBannerNumber("rt", uint32_t(notice.m_Goals), 0);
        // Passing 0 blanks the whole line in the modes without career numbers.
        SetBannerNumber("rt", blank ? 0u : uint32_t(notice.m_CareerGoals), 1);
    }
    // Without an assist the lower banner is hidden. It still moves along with the group.
    const bool assist = notice.m_Assists != 0;
    gui::Show("game_broadcast_right_bottom", assist);
    gui::Show("game_broadcast_right_bottom_common", assist);
    if (assist) {
        SetBannerNumber("rb", uint32_t(notice.m_Assists), 0);
        SetBannerNumber("rb", blank ? 0u : uint32_t(notice.m_CareerAssists), 1);
    }
}

void CGameBroadcastPanel::ShowAchievement(int32_t id, bool top) {
    const char* banner = kLeftBanners[top ? 0 : 1];
    const CAchievement record = m_Achievements.Find(id);
    // Covers an id that Find does not know. Only the window is hidden: the caller still announces
    // the entry and runs the slide, so the queue moves on as usual.
    if (record.m_Value == 0) {
        gui::Show(banner, false);
        return;
    }
    gui::Show(banner, true);
    // Bonuses are queued when the achievement appears, not when it is reached. Up to five can
    // follow, each with its own turn in the middle banner; ids without a known type are skipped.
    for (int32_t bonus : record.m_Bonus)
        if (bonus != 0 && m_Achievements.BonusType(bonus) != 0)
            m_Bonuses.push_back(m_Achievements.BonusType(bonus));
    const std::string code = top ? "lt" : "lb";
    SetImage("gui_bg_" + code, record.m_strPicture);
    // The special record's picture stands alone, so its number becomes 0 and no digits appear.
    const uint32_t number = record.m_bSpecial ? 0u : uint32_t(record.m_Value);
    // The number goes either to the big digits or to the line, and the other is given 0 to clear
    // what the last achievement left. A value of 50 with relation 1 hides the big digits and
    // writes 50 on the line; with relation 0 it is the other way round.
    SetBannerNumber(code.c_str(), record.m_Relation != 0 ? 0u : number, 0);
    SetBannerNumber(code.c_str(), record.m_Relation != 0 ? number : 0u, 2);
}
