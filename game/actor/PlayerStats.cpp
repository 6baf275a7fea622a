// The player's match statistics: the events it takes part in are counted, shown on the score
// panel, sent to the server as 12-byte records for the result and the experience, and raised
// as notice codes for the in-match guide and the quests.

#include "actor/ActorWorld.h"
#include "actor/Player.h"
#include "data/SystemInfo.h"

namespace {

// Writes the low byte first whatever the machine's own byte order, so 0x01020304 goes out as 04 03
// 02 01.
void Put32(uint8_t* out, uint32_t value) {
    for (int b = 0; b < 4; ++b) out[b] = uint8_t(value >> (8 * b));
}

void Put16(uint8_t* out, uint16_t value) {
    out[0] = uint8_t(value);
    out[1] = uint8_t(value >> 8);
}

}  // namespace

// SendStatRecord uses the world without testing it, so its callers ask here first; a player
// without a world gets false.
bool CPlayer::SendsStatRecords() const {
    const CActorWorld* world = World();
    if (world == nullptr) return false;
    const int32_t mode = world->GetModeType();
    return mode != MODE_PRACTICE && mode != MODE_MISSION && world->IsInPlay();
}

// The layout is entry id in bytes 0 to 3, value in 4 to 7, frame in 8 and 9, kind in 10 and 11.
// Moving a field changes what the server reads.
void CPlayer::SendStatRecord(int32_t kind, int32_t sent) {
    CActorWorld* world = World();
    uint8_t record[12];
    Put32(record, uint32_t(m_nEntryId));
    Put32(record + 4, uint32_t(sent));
    // Just the low 16 bits of the frame number fit, so frame 65537 is sent as 1.
    Put16(record + 8, uint16_t(uint32_t(world->GetFrameNumber()) & 0xFFFFu));
    Put16(record + 10, uint16_t(kind));
    world->SendStatRecord(record, m_bAI);
}

// Sends the same kind and value as an own goal in OnEvent, but changes no count and no panel.
void CPlayer::ReportGoalAgainst() {
    if (SendsStatRecords()) SendStatRecord(0, 0);
}

void CPlayer::OnEvent(int32_t kind, int32_t value) {
    // The notice is raised ahead of the mode test, so practice and missions still feed the guide
    // although nothing is counted or sent there.
    RaiseMatchEvent(kind, value);
    CActorWorld* world = World();
    if (!SendsStatRecords()) return;
    int32_t sent = 1;
    int32_t panel = -1, count = 0;
    switch (kind) {
        case 0:
            if (value != 0) {
                count = ++m_Stats.m_Counts[STAT_GOALS];
                panel = 0;
            } else {
                // The own-goal banner names the player with the goals it scored for its side.
                ++m_Stats.m_Counts[STAT_OWN_GOALS];
                count = m_Stats.m_Counts[STAT_GOALS];
                panel = 6;
                sent = 0;
            }
            break;
        case 1:
        case 2:
        case 3:
        case 4:
            // Kinds 1 to 4 fill four consecutive counters, kind 3 landing on STAT_KIND1 + 2, so
            // those enumerators must stay adjacent and in order.
            count = ++m_Stats.m_Counts[STAT_KIND1 + (kind - 1)];
            panel = kind;
            break;
        case 5:
            count = ++m_Counters[0];
            panel = 5;
            break;
        case 6:
            ++m_Stats.m_Counts[STAT_KIND6];
            m_Stats.m_fKind6Sum += float(value);
            sent = value;
            break;
        case 7:
            m_Stats.m_Kind7Sum += value;
            sent = value;
            break;
        case 9:
            ++m_Counters[1];
            sent = value;
            break;
        // Kind 8 and unknown kinds end here without a record, though their notice has already gone
        // out.
        default:
            return;
    }
    if (panel >= 0) world->SetScoreCounter(panel, count, m_nCharacterId);
    SendStatRecord(kind, sent);
}

void CPlayer::RaiseMatchEvent(int32_t kind, int32_t value) {
    CActorWorld* world = World();
    if (world == nullptr) return;
    const int32_t side = m_Side == 1 ? 1 : 0;
    // The side credited with a goal: the scorer's, or the other for an own goal.
    const int32_t credited = kind == 0 && value == 0 ? 1 - side : side;
    static const int32_t kCodes[10][2] = {{1, 13}, {3, 15}, {2, 14},  {4, 16},  {5, 17},
                                          {7, 25}, {8, 26}, {31, 31}, {31, 31}, {6, 18}};
    int32_t code = 31, flag = 0;
    if (kind >= 0 && kind <= 9 && kind != 7 && kind != 8) {
        // A goal by side 0 gives code 1; an own goal by side 0 is credited to side 1 and gives 13.
        code = kCodes[kind][kind == 0 ? credited : side];
        flag = 1;
    }
    const bool quest = world->GetModeType() == MODE_QUEST;
    if (quest) world->AddQuestStat(code, flag);
    world->AddGuideEvent(code, flag);
    if (kind != 0) return;
    struct CKickNotice {
        int32_t m_Kick;
        int32_t m_Quest[2];
        int32_t m_Guide[2];
    };
    static const CKickNotice kKickNotices[] = {
        {3, {11, 25}, {11, 29}}, {5, {9, 25}, {9, 27}}, {9, {12, 25}, {12, 30}}, {10, {10, 25}, {10, 28}}};
    // A goal can raise a second notice for the kick behind it: kick 5 credited to side 1 gives
    // quest code 25 and guide code 27. Other kicks add nothing.
    const int32_t kick = world->GetBallKickKind();
    for (const CKickNotice& notice : kKickNotices) {
        if (notice.m_Kick != kick) continue;
        if (quest) world->AddQuestStat(notice.m_Quest[credited], 1);
        world->AddGuideEvent(notice.m_Guide[credited], 1);
    }
}
