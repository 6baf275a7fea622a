/*
 * Builds the data of one match stage and answers lookups on it. The constructor draws a level,
 * then has LoadMap fill the tables the other methods read. BuildPlayerList turns participants into
 * start places: PlaceIndexes adds up a formation code per team, GetFormationSlots maps it to a
 * mask of places, and a place is an index into the team's location table. Unplayable uses the same
 * PlaceIndexes, so its check matches what BuildPlayerList will place. SetHalf copies a half's
 * positions and goal teams into the current fields, so it must run after the list is built and
 * before goals are looked up by team.
 */
#include "match/StageData.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "data/GameDataReport.h"
#include "data/SystemInfo.h"
#include "kernel/print.h"
#include "match/MatchRandom.h"
#include "net/KOGClient.h"
#include "platform/Report.h"

namespace {

const OrvoString kFirst("First");
const OrvoString kSecond("Second");
const OrvoString kHalf("Half");
// Lives as long as the program, so the goal getters can return a reference to it when they find
// nothing.
const OrvoVec3 kZero(0.0f, 0.0f, 0.0f);

int32_t CurrentModeType() {
    // Without system info the mode counts as none, so DrawLevel goes by the channel.
    return SYSTEMINFO != nullptr ? SYSTEMINFO->m_ModeType : MODE_NONE;
}

// The team's mask restricted to a role's bits.
uint32_t RoleBits(uint32_t mask, int32_t role) {
    // Nine places, three bits per role: 0-2 attackers, 3-5 helpers, 6-8 defenders. A role outside
    // 0-2 may take a place from the whole mask.
    switch (role) {
        case 0:
            return mask & 0x007u;
        case 1:
            return mask & 0x038u;
        case 2:
            return mask & 0x1C0u;
        default:
            return mask;
    }
}

// One decimal digit per role, so two attackers and one defender sum to 201. An unknown role adds
// nothing to the code.
int32_t RoleWeight(int32_t role) {
    return role == 0 ? 100 : role == 1 ? 10 : role == 2 ? 1 : 0;
}

int LowestBit(uint32_t mask) {
    for (int i = 0; i < 32; ++i)
        if (mask & (1u << i)) return i;
    return -1;
}

}  // namespace

// Unsigned arithmetic lets long names wrap without overflow, and the signed char cast gives the
// same hash where plain char is unsigned. "AB" gives 119 x 65 + 120 x 66 = 15655; a null name
// gives 0.
int32_t StageData_NameHash(const char* name) {
    uint32_t hash = 0;
    for (uint32_t i = 0; name != nullptr && name[i] != '\0'; ++i)
        hash += (i + 119u) * uint32_t(int32_t(static_cast<signed char>(name[i])));
    return int32_t(hash);
}

// Keeps the low 16 bits, so results run from -32768 to 32767; 0xFFFF becomes -1.
int32_t StageData_Draw16() {
    return int32_t(int16_t(uint16_t(Match_Random())));
}

int32_t StageData_GameModeDigit(int32_t gameModeIndex) {
    // Checked before the cast, which would turn a negative index into a huge unsigned one.
    if (gameModeIndex < 0) return 0;
    return GetGameModeCode(uint32_t(gameModeIndex)) & 0x0F;
}

// ---- Construction ----

CStageData::CStageData(const CStageSetup& setup) {
    // Must stay ahead of LoadMap, which draws from the same generator for the map's NPCs; swapping
    // them would change both results.
    m_Level = DrawLevel(setup);
    m_MapId = setup.m_MapId;
    m_GameModeIndex = setup.m_GameModeIndex;
    m_BgmFile = "";
    LoadMap();
    m_CameraExtentA = 22;
    m_CameraExtentB = 13;
    m_GoalHalfWidth = 2.0f;
}

CStageData::~CStageData() = default;

// The limits are inclusive: on channel 4 a draw of 10 gives level 2, 11 gives 3 and 81 gives 5.
int32_t CStageData::LevelOfDraw(int32_t channel, int32_t r) {
    switch (channel) {
        case 3:
            return r <= 30 ? 2 : r <= 90 ? 3 : 4;
        case 4:
            return r <= 10 ? 2 : r <= 40 ? 3 : r <= 80 ? 4 : 5;
        case 5:
            return r <= 20 ? 3 : r <= 70 ? 4 : 5;
        default:
            return r <= 10 ? 2 : r <= 50 ? 3 : r <= 90 ? 4 : 5;
    }
}

int32_t CStageData::DrawLevel(const CStageSetup& setup) {
    // Tested first, so quest mode overrides the fixed level of channel 2 too.
    if (CurrentModeType() == MODE_QUEST) return setup.m_LevelOverride;
    if (setup.m_ChannelId == 2) return 2;
    if (setup.m_ChannelId == 6) return setup.m_LevelOverride;
    const int32_t r = StageData_Draw16() % 100;
    return LevelOfDraw(setup.m_ChannelId, r);
}

// ---- Halves ----

void CStageData::SetHalf(const OrvoString& half) {
    const bool changeSides = !(half == kHalf);
    if (changeSides) {
        for (CStageGoal& goal : m_Goals) {
            // A half the goal has no entry for is added here as team 0, home.
            goal.m_Team = goal.m_TeamByHalf[half];
            const OrvoVec3& d = goal.m_Direction;
            // The horizontal perpendicular of the goal's direction, scaled to length 1. For
            // direction (1, 0, 0) it is (0, 0, 1), which puts the posts 2 units either side in z.
            // With no horizontal direction the length is 0, the division is skipped and both posts
            // fall on the goal's position.
            OrvoVec3 p(-d.z, 0.0f, d.x);
            const float length = std::sqrt(p.x * p.x + p.z * p.z);
            if (length > 0.0f) p = OrvoVec3(p.x / length, 0.0f, p.z / length);
            const float w = m_GoalHalfWidth;
            goal.m_PostA =
                OrvoVec3(goal.m_Position.x + p.x * w, goal.m_Position.y, goal.m_Position.z + p.z * w);
            goal.m_PostB =
                OrvoVec3(goal.m_Position.x - p.x * w, goal.m_Position.y, goal.m_Position.z - p.z * w);
        }
    }
    // Players are moved for "Half" as well, while goals and keepers keep their sides. Only entries
    // in the list at this moment are updated, so a list rebuilt later needs another call.
    for (CMapLocation& location : m_PlayerList) {
        const CLocationWords10& place = location.Property(half);
        location.m_Position = place.GetPosition();
        location.SetFloat(0, place.GetFloat(3));
    }
    if (!changeSides) return;
    for (CMapLocation& location : m_KeeperLocations) {
        const CLocationWords10& place = location.Property(half);
        location.m_Position = place.GetPosition();
        location.SetFloat(0, place.GetFloat(3));
        // Parameter i comes from word i + 2, since word 3 has already gone to parameter 0.
        // Parameter 1 is left as it was.
        for (int i = 2; i < CMapLocation::kParams; ++i) location.SetFloat(i, place.GetFloat(i + 2));
    }
}

// ---- Player lists ----

int32_t CStageData::GetFormationSlots(int32_t code) {
    // Lists all 20 mixes of up to three players. Code 111 gives bits 1, 3 and 8: one attacker, one
    // helper, one defender.
    static const struct {
        int32_t code;
        uint32_t mask;
    } kFormations[] = {
        {0, 0},
        {1, 1u << 7},
        {2, 1u << 6 | 1u << 8},
        {3, 1u << 6 | 1u << 7 | 1u << 8},
        {10, 1u << 4},
        {11, 1u << 4 | 1u << 8},
        {12, 1u << 4 | 1u << 6 | 1u << 8},
        {20, 1u << 3 | 1u << 5},
        {21, 1u << 3 | 1u << 5 | 1u << 7},
        {30, 1u << 3 | 1u << 4 | 1u << 5},
        {100, 1u << 1},
        {101, 1u << 1 | 1u << 8},
        {102, 1u << 1 | 1u << 6 | 1u << 8},
        {110, 1u << 1 | 1u << 3},
        {111, 1u << 1 | 1u << 3 | 1u << 8},
        {120, 1u << 1 | 1u << 3 | 1u << 5},
        {200, 1u << 0 | 1u << 2},
        {201, 1u << 0 | 1u << 2 | 1u << 7},
        {210, 1u << 0 | 1u << 2 | 1u << 4},
        {300, 1u << 0 | 1u << 1 | 1u << 2},
    };
    for (const auto& formation : kFormations)
        if (formation.code == code) return int32_t(formation.mask);
    // A code outside the table comes back unchanged.
    return code;
}

std::map<int32_t, int32_t> CStageData::PlaceIndexes(const CStageParticipants& participants) {
    std::map<int32_t, int32_t> places;
    int32_t codes[2] = {0, 0};
    for (const auto& [key, participant] : participants) {
        (void)key;
        codes[participant.m_Team == 0 ? 0 : 1] += RoleWeight(participant.m_Role);
    }
    uint32_t masks[2] = {uint32_t(GetFormationSlots(codes[0])), uint32_t(GetFormationSlots(codes[1]))};
    // Runs in ascending key order and clears each place once taken, so the result depends only on
    // the participants. With two attackers (code 200, bits 0 and 2) the lower key gets place 0 and
    // the higher gets place 2.
    for (const auto& [key, participant] : participants) {
        const int team = participant.m_Team == 0 ? 0 : 1;
        const uint32_t m = RoleBits(masks[team], participant.m_Role);
        if (m == 0) continue;
        const int i = LowestBit(m);
        masks[team] &= ~(1u << i);
        places[key] = i;
    }
    return places;
}

void CStageData::BuildPlayerList(const CStageParticipants& participants) {
    m_PlayerList.Clear();
    // Fills all six slots first, so a slot that nobody takes still holds a default location.
    for (int i = 0; i < kPlayerListSlots; ++i) m_PlayerList.Append(CMapLocation());
    for (const auto& [key, i] : PlaceIndexes(participants)) {
        const CStageParticipant& participant = participants.at(key);
        // The slot indexes the list directly, so it is checked before use. The skipped
        // participant's place stays taken and the others do not shift.
        if (participant.m_Slot < 0 || participant.m_Slot >= kPlayerListSlots) {
            GameData_Report("Stage: participant %d names player-list slot %d outside 0 to 5; not placed", key,
                            participant.m_Slot);
            continue;
        }
        const CPlayerLocationTable& table = participant.m_Team == 0 ? m_HomePlayers : m_AwayPlayers;
        // A place beyond the team's listed locations keeps the default location.
        m_PlayerList[participant.m_Slot] = i < table.Num() ? table.At(i).m_Value : CMapLocation();
        ORVO_Print("m_playerList.Append(loc),%d,%d\n", i, participant.m_Team);
    }
}

std::string CStageData::Unplayable(const CStageParticipants& participants) const {
    const std::string map = MapFileName().c_str();
    if (m_SceneTemplate.IsEmpty())
        return map + " (or the scene description it names) gives no scene to build";
    for (const auto& [key, i] : PlaceIndexes(participants)) {
        const int32_t team = participants.at(key).m_Team == 0 ? 0 : 1;
        const int32_t places = (team == 0 ? m_HomePlayers : m_AwayPlayers).Num();
        // Places are indexes, not a head count: a 111 team uses places 1, 3 and 8, so its table
        // needs nine entries for three players.
        if (i < places) continue;
        return map + platform::Formatf(" gives the %s team %d start places, too few for its players",
                                       team == 0 ? "home" : "away", places);
    }
    if (m_KeeperLocations.Num() == 0 || m_KeeperConfigs.Num() == 0) return map + " places no goalkeeper";
    for (const OrvoString* half : {&kFirst, &kSecond})
        for (int32_t team = 0; team < 2; ++team)
            if (!HasGoal(team, *half))
                return map + platform::Formatf(" gives the %s team no goal to defend in the %s half",
                                               team == 0 ? "home" : "away",
                                               half == &kFirst ? "first" : "second");
    return std::string();
}

bool CStageData::HasGoal(int32_t team, const OrvoString& half) const {
    for (const CStageGoal& goal : m_Goals) {
        // Uses find because operator[] would add a missing half as team 0 and make it look like a
        // home goal.
        const auto found = goal.m_TeamByHalf.find(half);
        if (found != goal.m_TeamByHalf.end() && found->second == team) return true;
    }
    return false;
}

// Adds to the list without clearing it, home before away, so after BuildPlayerList these start at
// index 6.
void CStageData::AppendAllPlayerLocations() {
    for (int i = 0; i < m_HomePlayers.Num(); ++i) m_PlayerList.Append(m_HomePlayers.At(i).m_Value);
    for (int i = 0; i < m_AwayPlayers.Num(); ++i) m_PlayerList.Append(m_AwayPlayers.At(i).m_Value);
}

// ---- Items and goals ----

bool CStageData::IsItemExcluded(int32_t itemId) const {
    char text[16];
    // Pads to five digits to match how the names are compared: 42 becomes "00042". Longer ids are
    // not cut.
    std::snprintf(text, sizeof text, "%05d", itemId);
    return IsItemNameExcluded(text);
}

bool CStageData::IsItemNameExcluded(const char* text) const {
    if (text == nullptr) return false;
    for (const OrvoString& entry : m_ExcludedItems)
        if (std::strcmp(entry.c_str(), text) == 0) return true;
    return false;
}

// The first goal with the team wins. The reference is to the goal itself, so one kept across
// SetHalf still names the same goal even if the team has changed sides.
const OrvoVec3& CStageData::GetGoalPosition(int32_t team) const {
    for (const CStageGoal& goal : m_Goals)
        if (goal.m_Team == team) return goal.m_Position;
    return kZero;
}

const OrvoVec3& CStageData::GetGoalDirection(int32_t team) const {
    for (const CStageGoal& goal : m_Goals)
        if (goal.m_Team == team) return goal.m_Direction;
    return kZero;
}

// Goes by array order, so unlike the lookup by team its answer does not change with the half.
const OrvoVec3& CStageData::GetGoalPositionAt(int32_t index) const {
    return index >= 0 && index < m_Goals.Num() ? m_Goals[index].m_Position : kZero;
}

const OrvoVec3& CStageData::GetGoalDirectionAt(int32_t index) const {
    return index >= 0 && index < m_Goals.Num() ? m_Goals[index].m_Direction : kZero;
}
