// The result screen's numbers: the pages filled from the result record, the player table and
// the current character; the split of the star points over the award steps; the star gauge and
// the experience bar.

#include <algorithm>
#include <cmath>

#include "Animation/OrvoAnimation.h"
#include "Object/OrvoNode.h"
#include "data/BlockField.h"
#include "data/GameSettings.h"
#include "data/SystemInfo.h"
#include "gui/shared/GuiAccount.h"
#include "gui/shared/GuiWidgets.h"
#include "gui/shared/StageKit.h"
#include "gui/shared/StagePicking.h"
#include "kernel/print.h"
#include "loading/LoadingState.h"
#include "loading/MatchSetup.h"
#include "loading/ResultPanel.h"
#include "match/MatchMode.h"
#include "system/GameClient.h"
#include "system/GameEffectNode.h"
#include "system/SoundManager.h"

namespace {

// Turns the result record into what the pages, the star gauge and the experience bar show.
// FillResult comes first: it copies the record into m_Slot by slot, sets m_bBest and finds the
// local slot and character, all of which ComputeStarPoints then reads. ComputeStarPoints splits
// the gained stars into shares and sets the gauge to the total before the match. From there
// AddToGauge raises m_nStars and UpdateStarGauge, called repeatedly, lets the animation catch up.
// The experience bar depends on m_nExpShown and m_nExpFinal and can be redrawn at any time after
// FillResult.
constexpr uint16_t kTopLevel = 50;
// One full run of the gauge animation stands for this many stars; a higher total starts over from
// the beginning, see GaugeTime.
constexpr uint32_t kStarsPerGauge = 30000;
constexpr const char* kGaugeAnimation = "08_roomlist_xingxing_in";
// The bar's measures are in units of an 800 by 600 layout and become fractions in PlaceBar. Its
// left edge is 562 - 355 = 207.
constexpr float kBarWidth = 355.0f;
constexpr float kBarRight = 562.0f;
constexpr float kBarTop = 187.0f;
constexpr float kBarHeight = 23.0f;

bool EventLobby() {
    return gui::CurrentLobbyId() == gui::kEventLobby;
}

// Gives 0 without a game client, which is not the top level, so the callers then take their
// ordinary branch.
uint16_t Level(uint32_t experience) {
    return GAMECLIENT != nullptr ? GAMECLIENT->GetLevel(experience) : 0;
}

// A number in digit images "set:result_03 image:d" into the windows of the given numbers, units
// first.
void Digits(const char* format, std::initializer_list<int> windows, uint32_t value) {
    for (int w : windows) {
        // Takes the lowest digit off in each round: 123 with the windows 3, 2, 1 puts 3 in window
        // 3, 2 in window 2 and 1 in window 1. Spare windows show 0, and digits beyond the last
        // window are dropped.
        gui::SetImage(gui::Named(format, w), "set:result_03 image:" + std::to_string(value % 10));
        value /= 10;
    }
}

void SetNumber(const std::string& window, int32_t value) {
    gui::SetTextA(window, std::to_string(value));
}

void PlaceBar(const char* name, float fraction) {
    // The strip spans the part of the bar that is not reached, and its right edge stays at 562. A
    // fraction of 0.25 gives a width of 266.25 starting at 295.75; a fraction of 1 gives width 0.
    const float w = (1.0f - fraction) * kBarWidth;
    ZURIRURI::CWidget bar = gui::Widget(name);
    bar.SetPosition((kBarRight - w) / 800.0f, kBarTop / 600.0f, false);
    bar.SetSize(w / 800.0f, kBarHeight / 600.0f, false);
    bar.SetVisible(true);
}

// The fractional part of a level progress, with an exact level boundary giving 1.
float Fraction(float progress) {
    // 4.25 comes down to 0.25, but 4.0 stops at 1 because the loop ends at 1 and does not go on to
    // 0.
    float f = progress;
    while (f > 1.0f) f -= 1.0f;
    return f;
}

// Tier 1 halves star figures and tier 2 sets them to 0; any other value, like the 0 given without
// a loading state, leaves them whole.
int32_t OnlineTier() {
    return LoadingState() != nullptr ? LoadingState()->m_nOnlineTimeTier : 0;
}

}  // namespace

// ---- Filling the pages ----

CMatchPlayerTable CResultPanel::MatchPlayers() {
    const CMatchModeSetup& setup = MatchSetup(MODE_NORMAL);
    CMatchPlayerTable players = setup.m_Players;
    // A seat a human holds keeps its human.
    for (const auto& [key, player] : setup.m_Computers) players.insert({key, player});
    return players;
}

CMatchResultRecord CResultPanel::MatchRecord() {
    CMatchResultRecord record = MatchSetup(MODE_NORMAL).m_Result;
    const CMatchMode* mode = CMatchMode::ForType(MODE_NORMAL);
    // The setup's record is the starting point and is replaced by the mode's own bytes when the
    // mode reports a valid result.
    if (mode != nullptr && mode->HasValidResult())
        CMatchResultRecord::Unpack(mode->m_Setup.m_ResultRecord, sizeof mode->m_Setup.m_ResultRecord, record);
    return record;
}

// Clears the state of an earlier result, walks the players once to fill slots, awards and the own
// character's figures, then writes the team sums, the local player's page, scores and music. The
// local page has to wait for the end of the walk, since m_nLocalSlot is found in it. If no player
// matches the own character, m_nLocalSlot keeps its value, 0 at first.
void CResultPanel::FillResult() {
    const CMatchPlayerTable table = MatchPlayers();
    const CMatchResultRecord record = MatchRecord();
    m_pCharacterRecord = SYSTEMINFO != nullptr ? SYSTEMINFO->m_Account.GetSelectedChar() : nullptr;
    // Without a selected character the id is -1, which the search for the own player below rules
    // out.
    const int32_t ownId = m_pCharacterRecord != nullptr ? m_pCharacterRecord->GetCharacterNumber() : -1;
    for (auto& flags : m_bBest) std::fill(std::begin(flags), std::end(flags), false);
    for (bool& present : m_bPresent) present = false;
    for (CSlotValues& values : m_Slot) values = CSlotValues();
    const int32_t players = int32_t(table.size());
    // Stored as the size of a team less one: up to two players give 0, three or four give 1, more
    // give 2. ComputeStarPoints adds the 1 again.
    m_nTeamSize = players <= 2 ? 0 : players <= 4 ? 1 : 2;
    for (const char* award : {"a", "d", "h", "p"})
        for (const char* place : {"_1st", "_2nd"})
            gui::SetText(std::string("gui_result_best_") + award + place, stagekit::Text(10));
    for (const char* award : {"a", "d", "h", "p"})
        for (const char* badge : {"_pai0", "_pai1"})
            gui::Show(std::string("gui_result_best_") + award + badge, false);
    m_bStarBoard = m_bStatusBoard = false;
    m_bExpRolling = false;
    int32_t humans = 0;
    // The computer players' entries are searched from this index on, so the humans have to be
    // counted before the main loop.
    for (const auto& [key, player] : table) humans += player.m_Computer == 0 ? 1 : 0;
    std::fill(std::begin(m_nSmallFigures), std::end(m_nSmallFigures), int16_t(0));

    for (const auto& [key, player] : table) {
        const int32_t slot = player.m_Slot;
        // A slot or result index from outside that selects no player is left out.
        if (slot < 0 || slot >= kSlots) continue;
        int32_t index = -1;
        if (player.m_Computer == 0) {
            index = player.m_PlayerId;
        } else {
            // A computer player's id is looked up among the entries behind the humans. With two
            // humans and two computer players these are the indices 2 and 3; if none fits, the
            // index stays -1 and the player is skipped.
            for (int32_t j = humans; j < players && j < CMatchResultRecord::kPlayers; ++j)
                if (record.playerIds[j] == player.m_PlayerId) index = j;
        }
        if (!CMatchResultRecord::IsIndex(index)) continue;
        // Set after slot and result index have both been checked, so a present slot has its values
        // filled.
        m_bPresent[slot] = true;
        CSlotValues& v = m_Slot[slot];
        v.goals = record.goals[index];
        v.assists = record.assists[index];
        v.starPoints = record.starPoints[index];
        v.specials = record.specials[index];
        v.passes = record.passes[index];
        v.steals = record.steals[index];
        v.pushes = record.pushes[index];
        v.items = record.items[index];
        v.playerPoints = record.playerPoints[index];
        v.playerValue = record.playerValue[index];
        v.rankStars = record.rankStars[index];
        v.baseStars[0] = record.baseStars[0][index];
        v.baseStars[1] = record.baseStars[1][index];
        v.experience = record.experience[index];
        v.levelUp = record.levelUp[index];
        v.grade = record.grade[index];
        for (int k = 0; k < 4; ++k) v.awards[k] = record.awards[k][index];
        v.outcome = record.outcome[index];
        // In the event lobby every player gets position 3, which matches none of the roles 0 to 2
        // that ComputeStarPoints tests, so no role bonus is drawn there.
        v.position = EventLobby() ? 3 : player.m_Position;
        // The record's best fields in its order: attacker, defender, helper, player, then the
        // seconds; the screen's flags in its own.
        static const int kFlagOf[CMatchResultRecord::BEST_COUNT] = {
            FIRST_ATTACKER,  FIRST_DEFENDER,  FIRST_HELPER,  FIRST_PLAYER,
            SECOND_ATTACKER, SECOND_DEFENDER, SECOND_HELPER, SECOND_PLAYER};
        // The record names winners by result index and the screen by slot. If best[1] is 4 and
        // index 4 sits in slot 2, m_bBest[FIRST_DEFENDER][2] becomes true.
        for (int b = 0; b < CMatchResultRecord::BEST_COUNT; ++b)
            if (record.best[b] == index) m_bBest[kFlagOf[b]][slot] = true;

        if (m_pCharacterRecord != nullptr && player.CharacterId() == ownId && ownId != -1) {
            m_nLocalSlot = slot;
            m_nExpFinal = m_pCharacterRecord->GetExperience();
            // The account's experience already includes the match, so the value before it is found
            // by subtracting: 1200 with a gain of 150 starts at 1050. Unsigned wrapping makes a
            // negative gain work too: -20 starts at 1220.
            m_nExpShown = m_nExpFinal - uint32_t(int32_t(v.experience));
            // At the top level the gain is shown as 000.
            const bool top = Level(m_nExpFinal) == kTopLevel;
            Digits("gui_result_rank_num%d", {3, 2, 1}, top ? 0 : uint32_t(uint16_t(v.experience)) % 1000);
            ORVO_Print("VUGE:%d->%d\n", int32_t(m_nExpShown), int32_t(m_nExpFinal));
            // Needs both experience values, so it must follow their assignment.
            UpdateExpBar();
            // Comparing the levels before and after decides on the level page; levelUp from the
            // record supplies just the number on it.
            if (Level(m_nExpFinal) > Level(m_nExpShown)) {
                m_bLevelUp = true;
                const int32_t icon =
                    SYSTEMINFO != nullptr ? SYSTEMINFO->GetLevelIcon(m_nExpFinal, nullptr) : 0;
                CItemInfo* item = SYSTEMINFO != nullptr ? SYSTEMINFO->GetItemInfo(icon) : nullptr;
                // The icon's image set has to be loaded before an image from it is named in a
                // window.
                if (item != nullptr && item->LoadIconScheme()) {
                    gui::SetImage("gui_result_levelup_emblem",
                                  std::string("set:") + item->Icon.c_str() + " image:" + item->Icon.c_str());
                    gui::SetTextA("gui_result_levelup_name", item->Name.c_str());
                }
                // Held between 0 and 999 to fit the three digit windows.
                const int32_t figure = std::min<int32_t>(std::max<int32_t>(v.levelUp, 0), 999);
                Digits("gui_result_levelup_num%d", {2, 1, 0}, uint32_t(figure));
            }
        }
        // Rows run in pairs of first and second per award, unlike EFlag, which lists all firsts
        // before the seconds. The last column is the index into CSlotValues::awards.
        const struct {
            int flag;
            const char* box;
            const char* badge;
            int badgePosition;
            int award;
        } kNamed[] = {
            {FIRST_ATTACKER, "gui_result_best_a_1st", "gui_result_best_a_pai0", 0, 0},
            {SECOND_ATTACKER, "gui_result_best_a_2nd", "gui_result_best_a_pai1", 0, 0},
            {FIRST_HELPER, "gui_result_best_h_1st", "gui_result_best_h_pai0", 1, 1},
            {SECOND_HELPER, "gui_result_best_h_2nd", "gui_result_best_h_pai1", 1, 1},
            {FIRST_DEFENDER, "gui_result_best_d_1st", "gui_result_best_d_pai0", 2, 2},
            {SECOND_DEFENDER, "gui_result_best_d_2nd", "gui_result_best_d_pai1", 2, 2},
            {FIRST_PLAYER, "gui_result_best_p_1st", nullptr, -1, 3},
            {SECOND_PLAYER, "gui_result_best_p_2nd", nullptr, -1, 3},
        };
        for (int n = 0; n < FLAG_COUNT; ++n) {
            if (!m_bBest[kNamed[n].flag][slot]) continue;
            gui::SetText(kNamed[n].box, player.Name());
            // The badge appears when the winner plays the very position the award is for, so a
            // helper who is best attacker gets the name but no badge.
            if (kNamed[n].badge != nullptr && player.m_Position == kNamed[n].badgePosition)
                gui::Show(kNamed[n].badge, true);
            // Indexed by row, not by flag: the second helper is flag 5 but row 3, and the small
            // figure windows below are numbered by row as well.
            m_nSmallFigures[n] = v.awards[kNamed[n].award];
        }
    }

    // Team sums and the local player's page.
    int32_t sums[2][6] = {};
    for (int k = 0; k < kSlots; ++k) {
        const CSlotValues& v = m_Slot[k];
        const int32_t values[6] = {v.assists, v.passes, v.steals, v.pushes, v.specials, v.items};
        // Slot parity is the team: 0, 2 and 4 add to blue, 1, 3 and 5 to red. Goals are missing
        // here because the scores come straight from the record.
        for (int f = 0; f < 6; ++f) sums[k % 2][f] += values[f];
    }
    // A reference on purpose: the cut made to the star components below stays in m_Slot, and
    // ComputeStarPoints reads the reduced values from there.
    CSlotValues& own = m_Slot[m_nLocalSlot];
    const int32_t tier = OnlineTier();
    for (int32_t* component : {&own.rankStars, &own.baseStars[0], &own.baseStars[1]})
        *component = tier == 1 ? *component >> 1 : tier == 2 ? 0 : *component;
    const int32_t rank[7] = {own.goals,  own.assists,  own.passes, own.steals,
                             own.pushes, own.specials, own.items};
    const char* const kRankFields[7] = {"goal", "assist", "pass", "steal", "push", "sa", "item"};
    for (int f = 0; f < 7; ++f) SetNumber(std::string("gui_result_rank_") + kRankFields[f], rank[f]);
    // A grade above 4 counts as 4. Grades 0 to 4 pick a letter from "sabcd", and the last one
    // lives in another image set: grade 1 gives "set:result_05 image:a", grade 4 "set:result_06
    // image:d".
    const uint8_t grade = own.grade <= 4 ? own.grade : 4;
    gui::SetImage("gui_result_rank_grade",
                  gui::Named("set:result_%02d image:", grade == 4 ? 6 : 5) + "sabcd"[grade]);
    const int team = m_nLocalSlot % 2;
    m_nClubCoins = record.clubCoins[team];
    m_nClubPoints = record.clubPoints[team];
    m_nPlayerValue = own.playerValue;
    m_nPlayerPoints = own.playerPoints;

    // Scores, pictures and music.
    const uint32_t blue = std::min<uint32_t>(record.blueScore, 99),
                   red = std::min<uint32_t>(record.redScore, 99);
    SetNumber("gui_result_result_blue_goal", int32_t(blue));
    SetNumber("gui_result_result_red_goal", int32_t(red));
    const char* const kTeamFields[6] = {"assist", "pass", "steal", "push", "sa", "item"};
    for (int f = 0; f < 6; ++f) {
        SetNumber(std::string("gui_result_result_blue_") + kTeamFields[f], sums[0][f]);
        SetNumber(std::string("gui_result_result_red_") + kTeamFields[f], sums[1][f]);
    }
    const char* win = "set:result_01 image:win";
    const char* lose = "set:result_03 image:lose";
    const char* draw = "set:result_02 image:draw";
    gui::SetImage("gui_result_result_blue_winlost", blue > red ? win : blue == red ? draw : lose);
    gui::SetImage("gui_result_result_red_winlost", blue > red ? lose : blue == red ? draw : win);
    const bool blueWins = blue > red, redWins = red > blue;
    const bool localBlue = m_nLocalSlot % 2 == 0;
    // Chosen from the local player's side: at blue 2, red 1 a player in slot 3 hears "Lose" and
    // one in slot 2 "Win".
    const char* music = blue == red ? "Draw" : (localBlue ? blueWins : redWins) ? "Win" : "Lose";
    if (CSoundManager* sound = SoundManager()) {
        sound->OpenBgm(music);
        sound->PlayBgm(true);
    }
    // Two windows each, which is why both scores were capped at 99.
    Digits("gui_result_result_blue_num%d", {2, 1}, blue);
    Digits("gui_result_result_red_num%d", {2, 1}, red);
    for (const char* page : {"gui_result_result", "gui_result_rank", "gui_result_best_a", "gui_result_best_h",
                             "gui_result_best_d", "gui_result_best_p", "gui_result_level"}) {
        ZURIRURI::CWidget window = gui::Widget(page);
        // Puts the page just beyond the right edge, where its slide begins. The height is kept,
        // turned from pixels into a fraction of the screen: 60 on a screen 600 high becomes 0.1.
        window.SetPosition(1.0f, window.GetPosition(true).y / gui::ScreenSize().height, false);
    }
    gui::Show("gui_result_sp", false);
    gui::Show("gui_result_status", false);
    for (int n = 0; n < FLAG_COUNT; ++n) {
        // Negative award scores are shown as 0, since the digits are taken from an unsigned value.
        // Window 1 gets the units, so 20 fills the windows 1 to 4 with 0, 2, 0, 0.
        uint32_t figure = uint32_t(std::max<int32_t>(m_nSmallFigures[n], 0));
        for (int d = 1; d <= 4; ++d) {
            gui::SetImage(gui::Named("gui_result_status_small%d_%d", n, d),
                          "set:result_06 image:" + std::to_string(figure % 10));
            figure /= 10;
        }
    }
    for (int n = 0; n < 4; ++n) gui::Show(gui::Named("gui_result_status_small_root%d", n), true);
    gui::Show("gui_result_rank_normal", !EventLobby());
    gui::Show("gui_result_rank_event", EventLobby());
    ShowPointPair(false, 0, 0, nullptr, nullptr);
}

// ---- Star points ----

float CResultPanel::GaugeTime(uint32_t stars) const {
    const float length = m_pStarAnim != nullptr ? m_pStarAnim->GetTimeMax() : 0.0f;
    // With an animation of length 100, 45000 stars leave 15000 after the modulo and give the time
    // 50. Without an animation the length and so the time are 0.
    return float(stars % kStarsPerGauge) * length / float(kStarsPerGauge);
}

// Changes the total alone; the picture follows through later calls of UpdateStarGauge, which works
// out its target from m_nStars.
void CResultPanel::AddToGauge(uint16_t share) {
    const uint16_t before = m_nStars;
    m_nStars = uint16_t(m_nStars + share);
    ORVO_Print("current star point: %d -> %d\n", int32_t(before), int32_t(m_nStars));
}

// Needs the slots, flags and local slot of FillResult. Amounts are what each award is worth by the
// bonus table, shares are the parts of the stars really gained that the gauge adds step by step.
void CResultPanel::ComputeStarPoints() {
    OrvoNode* in = PartNode(1, "star_in_node");
    OrvoNode* out = PartNode(1, "star_out_node");
    m_pStarAnim = nullptr;
    if (in != nullptr) {
        // Removing the old animations first keeps a repeated call from piling up a second one on
        // the node.
        in->RemoveAllAnimations();
        m_pStarAnim = in->CreateAnimation(OrvoString(kGaugeAnimation));
    }
    std::fill(std::begin(m_nStarAmount), std::end(m_nStarAmount), uint16_t(0));
    std::fill(std::begin(m_nStarShare), std::end(m_nStarShare), uint16_t(0));
    std::fill(std::begin(m_nAwardScore), std::end(m_nAwardScore), int16_t(0));
    m_nRankShare = 0;
    m_nStars = 0;
    // In the event lobby the gauge is hidden and stays at rest.
    if (EventLobby()) {
        // The amounts and shares were zeroed above and stay so after this early return.
        stagekit::Render(in, false);
        stagekit::Render(out, false);
        m_fStarTime = m_fStarTargetTime = GaugeTime(0);
        if (m_pStarAnim != nullptr) m_pStarAnim->SetTime(m_fStarTime);
        return;
    }
    const int s = m_nLocalSlot, p = m_Slot[s].position, t = m_nTeamSize + 1;
    const int32_t mode = MatchSetup(1).m_RoomMode;
    if (SYSTEMINFO != nullptr) {
        const auto row = SYSTEMINFO->m_BonusStarPointTable.find(mode);
        // A room mode without a row gets an empty bonus record rather than the one of an earlier
        // match.
        m_Bonus = row != SYSTEMINFO->m_BonusStarPointTable.end() ? row->second : BonusStarPointInfo();
    }
    // First and second place are tested separately and their values added. The bonus flag is set
    // when the local player's own position is that of the role.
    auto amount = [&](int role, int first, int second, bool bonus) {
        return (m_bBest[first][s] ? m_Bonus.Get(role, t, 0, bonus) : 0) +
               (m_bBest[second][s] ? m_Bonus.Get(role, t, 1, bonus) : 0);
    };
    // The base and rank stars come from the slot, where FillResult has already applied the online
    // tier to them.
    m_nStarAmount[0] = uint16_t(m_Slot[s].baseStars[0] + m_Slot[s].baseStars[1]);
    m_nStarAmount[1] = uint16_t(amount(STARPOINT_ATTACKER, FIRST_ATTACKER, SECOND_ATTACKER, p == 0));
    m_nStarAmount[2] = uint16_t(amount(STARPOINT_HELPER, FIRST_HELPER, SECOND_HELPER, p == 1));
    m_nStarAmount[3] = uint16_t(amount(STARPOINT_DEFENDER, FIRST_DEFENDER, SECOND_DEFENDER, p == 2));
    m_nStarAmount[4] = uint16_t(amount(STARPOINT_PLAYER, FIRST_PLAYER, SECOND_PLAYER, false));
    m_nStarAmount[5] = uint16_t(m_Slot[s].rankStars);
    int64_t sum = 0;
    for (uint16_t a : m_nStarAmount) sum += a;
    const int64_t gained = m_Slot[s].starPoints;
    int64_t shared = 0;
    for (int k = 0; k < 5; ++k) {
        // Each share is rounded down, and the rank share takes what is left. With 100 stars gained
        // and the amounts 10, 10, 0, 0, 0, 10 the first two shares are 33 and the rank share is
        // 34. If all amounts are 0, the shares are 0 and the rank share gets the whole gain.
        m_nStarShare[k] = sum == 0 ? 0 : uint16_t(gained * m_nStarAmount[k] / sum);
        shared += m_nStarShare[k];
    }
    m_nRankShare = uint16_t(gained - shared);
    const int32_t total = m_pCharacterRecord != nullptr ? m_pCharacterRecord->GetStarPoints() : 0;
    // The account total already contains the gain: 5200 with 100 gained starts the gauge at 5100,
    // and adding all shares leads back to 5200.
    m_nStars = uint16_t(total - int32_t(gained));
    ORVO_Print("Star point: %d + %d = %d\n", int32_t(m_nStars), int32_t(gained), total);
    // The gauge starts at rest at the total before the match.
    m_fStarTime = m_fStarTargetTime = GaugeTime(m_nStars);
    if (m_pStarAnim != nullptr) m_pStarAnim->SetTime(m_fStarTime);
    const int32_t tier = OnlineTier();
    // The tier cut for the four awards comes after the split, so the shares above were worked out
    // from the uncut award amounts. Index 0 and 5 are left out because they were cut before.
    for (int k = 1; k <= 4; ++k)
        m_nStarAmount[k] = tier == 1 ? uint16_t(m_nStarAmount[k] >> 1) : tier == 2 ? 0 : m_nStarAmount[k];
    if (stagekit::LobbyStarRate() >= 2.0f && in != nullptr) {
        auto* effect = new CGameEffectNode(OrvoString("eff_2star_point"), false);
        // The strength grows with the screen width: 800 gives 0.2 and 1600 gives 0.4.
        effect->SetStrength((SETTINGS != nullptr ? float(SETTINGS->m_ScreenWidth) : 800.0f) * 0.00025f);
        effect->SetRenderLayer(810);
        in->AddChild(effect);
    }
    for (int k = 0; k < 4; ++k) m_nAwardScore[k] = m_Slot[s].awards[k];
}

// One frame of the gauge; true means it has arrived. It runs forward by 1 a call and wraps at the
// end of the animation, and a distance under 5 is closed in one jump. With length 100, time 95 and
// target 10 it runs to 100, goes on at 1 and jumps from 6 to 10.
bool CResultPanel::UpdateStarGauge() {
    m_fStarTargetTime = GaugeTime(m_nStars);
    // Exact comparison works because the jump below assigns the target itself. Without an
    // animation both times are 0 and the gauge is at rest at once.
    if (m_fStarTime == m_fStarTargetTime) return true;
    if (std::fabs(m_fStarTime - m_fStarTargetTime) < 5.0f) {
        m_fStarTime = m_fStarTargetTime;
        if (m_pStarAnim != nullptr) m_pStarAnim->SetTime(m_fStarTime);
        return true;
    }
    m_fStarTime += 1.0f;
    const float length = m_pStarAnim != nullptr ? m_pStarAnim->GetTimeMax() : 0.0f;
    if (m_fStarTime > length) m_fStarTime -= length;
    if (m_pStarAnim != nullptr) m_pStarAnim->SetTime(m_fStarTime);
    return false;
}

// ---- Experience ----

float CResultPanel::GetLevelProgress(uint32_t experience) const {
    const uint16_t level = Level(experience);
    // The top level gives a flat 50, so no range is asked for it.
    if (level == kTopLevel) return float(kTopLevel);
    uint32_t low = 0, high = 0;
    if (GAMECLIENT != nullptr) GAMECLIENT->GetLevelRange(level, &low, &high);
    // A level table whose range is empty gives no progress within the level.
    const float within = high > low ? float(int64_t(experience) - int64_t(low)) / float(high - low) : 0.0f;
    // Whole numbers mark level boundaries: level 5 with a range from 1000 to 2000 and 1250
    // experience gives 4.25.
    return float(level) - 1.0f + within;
}

// Draws the bar for the step from m_nExpShown to m_nExpFinal: text and emblems follow the shown
// value, and the strips mark what is still unfilled.
void CResultPanel::UpdateExpBar() {
    const float a = GetLevelProgress(m_nExpShown), b = GetLevelProgress(m_nExpFinal);
    const uint16_t level = Level(m_nExpShown);
    uint32_t low = 0, high = 0;
    if (GAMECLIENT != nullptr) GAMECLIENT->GetLevelRange(level, &low, &high);
    if (level == kTopLevel)
        gui::SetTextA("gui_result_rank_exp_rate", "MAX");
    else
        gui::SetTextA("gui_result_rank_exp_rate",
                      std::to_string(int32_t(m_nExpShown - low)) + "/" + std::to_string(int32_t(high - low)));
    // At the top level both emblems are the same, as there is no level beyond it.
    const int next = level == kTopLevel ? kTopLevel : level + 1;
    const struct {
        const char* window;
        int level;
    } emblems[] = {{"gui_result_rank_emblem0", level}, {"gui_result_rank_emblem1", next}};
    for (const auto& emblem : emblems) {
        CItemInfo* item = SYSTEMINFO != nullptr
                              ? SYSTEMINFO->GetItemInfo(CSystemInfo::GetLevelIconId(emblem.level))
                              : nullptr;
        if (item != nullptr && item->LoadIconScheme())
            gui::SetImage(emblem.window,
                          std::string("set:") + item->Icon.c_str() + " image:" + item->Icon.c_str());
    }
    // Both strips are hidden before anything is decided, so the early return at a full bar or a
    // branch not taken leaves no strip from an earlier call.
    gui::Show("gui_result_rank_exp_mid", false);
    gui::Show("gui_result_rank_exp_down1", false);
    const float f = Fraction(a);
    if (f == 1.0f) return;
    PlaceBar("gui_result_rank_exp_mid", f);
    // a + 1 - f is the next level boundary above the shown value, and the second strip is drawn if
    // the final value lies below it. From 4.25 to 4.75 the strips start at 0.25 and 0.75 of the
    // bar, and the gap between them is the gain; for a final value of 5.5 the first strip stands
    // alone.
    if (a + 1.0f - f > b) PlaceBar("gui_result_rank_exp_down1", Fraction(b));
}
