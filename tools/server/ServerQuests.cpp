// Missions, quests and lobby events: a character's mission results with their grades, the best
// result of a mission, the end of a mission; a quest's fee paid at its start, its win or loss at
// its end and the character's quest record; a lobby's bonus rate and its event's rooms and texts.

#include <algorithm>
#include <cstring>

#include "net/KOGListLayouts.h"
#include "platform/ByteOrder.h"
#include "platform/Clock.h"
#include "server/GameServerState.h"

namespace orvoserver {

using namespace kogf;

namespace {

// One mission result: the mission, the character's best value in it and a mark for each grade
// that value reaches (byte 16 the lowest grade, byte 18 the highest).
constexpr KOGField kMissionResult[] = {Pad(0, 4), U32(4), Pad(8, 4), S32(12),
                                       U8(16),    U8(17), U8(18),    Pad(19, 1)};
constexpr KOGLayout kMissionResultLayout = KOGMakeLayout(kMissionResult);
// A mission's record: its value and who holds it.
constexpr KOGField kMissionRecord[] = {Pad(0, 4), S32(4), Name(8, 68)};
constexpr KOGLayout kMissionRecordLayout = KOGMakeLayout(kMissionRecord);
// The rooms an event lobby opens: game mode, players minus one, map, room name.
constexpr KOGField kEventRoom[] = {U32(0), U32(4), U16(8), Name(10, 74)};
constexpr KOGLayout kEventRoomLayout = KOGMakeLayout(kEventRoom);

constexpr uint8_t kPaid = 1;
constexpr uint32_t kCommonUnknown = 1;  // the common error "unknown" (game text 121)
constexpr const char* kRewardNames[] = {"nothing", "coins", "star points", "full stars", "item"};
constexpr uint8_t kNotPaid = 0;
constexpr size_t kMaxListedMissions = 1000;

bool Reaches(const MissionInfo& mission, int g, int32_t value) {
    return MissionValue_Reaches(mission, g, value);
}

}  // namespace

void ServerProgress::SendMissionResults(Client& client, CharacterState& character,
                                        const std::vector<uint32_t>* only) {
    std::vector<uint8_t> records;
    uint32_t count = 0;
    for (const auto& [id, best] : character.missionBest) {
        if (only && std::find(only->begin(), only->end(), id) == only->end()) continue;
        const MissionInfo& mission = m_server.m_data.missions.at(id);
        AppendFields(records, kMissionResultLayout,
                     {I(0), I(id), I(0), I(best), I(Reaches(mission, 2, best)), I(Reaches(mission, 1, best)),
                      I(Reaches(mission, 0, best)), I(0)});
        ++count;
    }
    m_server.Send(client, 0x8069, {I(character.info.id), I(count), P(count ? records.data() : nullptr)});
}

void ServerProgress::OnMissionResults(Client& client, const Request& request) {
    if (CharacterState* c = OwnCharacter(*client.session, request.U32(1), "the mission results"))
        SendMissionResults(client, *c, nullptr);
}

void ServerProgress::OnMissionList(Client& client, const Request& request) {
    CharacterState* c = OwnCharacter(*client.session, request.U32(1), "the mission list");
    if (!c) return;
    const uint32_t count = std::min<uint32_t>(request.U32(2), kMaxListedMissions);
    const uint8_t* ids = request.Bytes(3);
    std::vector<uint32_t> listed;
    for (uint32_t i = 0; ids && i < count; ++i) listed.push_back(platform::LoadU32LE(ids + 4 * i));
    SendMissionResults(client, *c, &listed);
}

void ServerProgress::OnMissionTop(Client& client, const Request& request) {
    const uint32_t mission = request.U32(1);
    const CharacterState* holder = nullptr;
    int32_t best = 0;
    if (m_server.m_data.missions.count(mission))
        for (const auto& [id, c] : m_server.m_characters) {
            auto it = c->missionBest.find(mission);
            const MissionInfo& info = m_server.m_data.missions.at(mission);
            if (it != c->missionBest.end() && (!holder || MissionValue_Better(info, it->second, best))) {
                holder = c.get();
                best = it->second;
            }
        }
    std::vector<uint8_t> record;
    if (holder) {
        const std::u16string name = Wide(holder->info.name);
        AppendFields(record, kMissionRecordLayout, {I(0), I(best), P(name.c_str())});
    }
    m_server.Send(client, 0x806A, {I(mission), I(holder ? 1 : 0), P(holder ? record.data() : nullptr)});
}

// A mission's result counts only while the character plays the mission mode's room (a match
// the server started), and only as a value the mission can give. A better grade than the
// character had pays that grade's reward, once.
void ServerProgress::OnMissionEnd(Client& client, const Request& request) {
    Session& session = *client.session;
    CharacterState* c = OwnCharacter(session, request.U32(1), "a mission's end");
    const uint32_t mission = request.U32(2);
    const int32_t value = int32_t(request.U32(3));
    if (!c) return;
    const auto known = m_server.m_data.missions.find(mission);
    if (known == m_server.m_data.missions.end()) {
        m_server.m_log.Line("user %u: mission %u is not one of this server; its result is not kept",
                            session.userId, mission);
        return;
    }
    const MissionInfo& info = known->second;
    Room* room = session.room;
    if (c != session.character || !room || !IsMissionRoom(*room) || room->match.phase != MatchState::Running)
        return RefuseMissionEnd(client, *c, mission, "no mission match of the character's runs");
    if (!Mission_IsOpen(mission, c->missionBest))
        return RefuseMissionEnd(client, *c, mission, "a mission not open to the character");
    if (!MissionValue_Possible(info, value))
        return RefuseMissionEnd(client, *c, mission, "a value it cannot give");
    // The match's results stand for no more play than it has run (a second's grace for the
    // messages' way).
    const uint64_t ran = (platform::SystemClock().NowMicroseconds() - room->match.startedAt) / 10000 + 100;
    const uint64_t play = MissionValue_Play(info, value);
    if (room->match.missionPlay + play > ran)
        return RefuseMissionEnd(client, *c, mission, "more play than its match has run");
    room->match.missionPlay += play;
    m_server.Keep(*c);
    const auto before = c->missionBest.find(mission);
    const int formerGrade = before != c->missionBest.end() ? MissionValue_Grade(info, before->second) : -1;
    auto [it, fresh] = c->missionBest.emplace(mission, value);
    if (!fresh && MissionValue_Better(info, value, it->second)) it->second = value;
    m_server.m_log.Line("user %u: character %u ends mission %u with %d (best %d)", session.userId, c->info.id,
                        mission, value, it->second);
    const int grade = MissionValue_Grade(info, value);
    if (grade >= 0 && (formerGrade < 0 || grade < formerGrade))
        PayMissionReward(session, *c, info.rewards[grade]);
    const std::vector<uint32_t> only{mission};
    SendMissionResults(client, *c, &only);
}

// A refused result leaves the record as it was, and the client hears it again.
void ServerProgress::RefuseMissionEnd(Client& client, CharacterState& c, uint32_t mission, const char* why) {
    m_server.m_log.Line("user %u: the result of mission %u is refused: %s", client.session->userId, mission,
                        why);
    m_server.Send(client, 0x80DD, {I(kCommonUnknown)});
    const std::vector<uint32_t> only{mission};
    SendMissionResults(client, c, &only);
}

void ServerProgress::PayMissionReward(Session& session, CharacterState& c, const MissionReward& reward) {
    m_server.Keep(*session.account);
    m_server.Keep(c);
    switch (reward.kind) {
        case MissionReward::Coins:
            session.account->balance =
                int32_t(std::min<int64_t>(int64_t(session.account->balance) + reward.amount, INT32_MAX));
            break;
        case MissionReward::StarPoints:
            AddStarPoints(c, int32_t(reward.amount));
            break;
        case MissionReward::FullStars:
            c.stars = uint16_t(std::min<uint32_t>(c.stars + reward.amount, UINT16_MAX));
            break;
        case MissionReward::Item:
            // It joins the bag on this side; the client has it with its next item list.
            m_server.m_itemPart->GiveItem(c, reward.amount);
            break;
        case MissionReward::None:
            return;
    }
    m_server.m_log.Line("user %u: character %u is paid a mission reward of %u (%s)", session.userId,
                        c.info.id, reward.amount, kRewardNames[reward.kind]);
    m_server.m_itemPart->SendBalance(session);
}

void ServerProgress::SendQuestRecord(Client& client, CharacterState& character) {
    std::vector<uint8_t> records;
    for (const auto& [quest, wins] : character.questWins)
        AppendFields(records, KOGLists::kQuestLine, {I(quest), I(wins)});
    const uint32_t count = uint32_t(character.questWins.size());
    m_server.Send(client, 0x807B,
                  {I(character.info.id), I(character.account->balance), I(character.freeQuests),
                   I(character.doubleRewards), I(count), P(count ? records.data() : nullptr)});
}

void ServerProgress::OnQuestRecord(Client& client, const Request& request) {
    if (CharacterState* c = OwnCharacter(*client.session, request.U32(1), "the quest record"))
        SendQuestRecord(client, *c);
}

void ServerProgress::OnQuestStart(Client& client, const Request& request) {
    Session& session = *client.session;
    const uint32_t id = request.U32(1), questId = request.U32(2);
    CharacterState* c = OwnCharacter(session, id, "a quest's start");
    if (!c) return;
    const auto quest = m_server.m_data.quests.find(questId);
    AccountState& account = *session.account;
    using Play = CharacterState::QuestPlay;
    // A quest paid for whose match never began (or did not outlive the server) is still the
    // character's: started again, its fee pays for it; another quest gives its fee back first.
    const bool paid = c->runningQuest == questId && c->questPlay == Play::None;
    const bool refund = c->runningQuest != 0 && !paid && c->questPlay == Play::None;
    const int32_t back = refund && c->questFee > 0 ? c->questFee : 0;
    const bool free = !paid && (c->freeQuests > 0 || (refund && c->questFee < 0));
    const char* refusal = quest == m_server.m_data.quests.end() ? "no such quest"
                          : c != session.character              ? "the character is not the one in play"
                          : !paid && !free && int64_t(account.balance) + back < quest->second.fee
                              ? "too few coins for its fee"
                              : nullptr;
    if (refusal) {
        m_server.m_log.Line("user %u: quest %u refused: %s", session.userId, questId, refusal);
        m_server.Send(client, 0x8082, {I(id), I(0), I(kNotPaid)});
        return;
    }
    if (c->runningQuest != 0 && !paid && !refund)
        m_server.m_log.Line(
            "user %u: character %u leaves quest %u during its match for quest %u; its fee is spent",
            session.userId, id, c->runningQuest, questId);
    if (refund)
        m_server.m_log.Line("user %u: character %u's quest %u never played; its fee comes back",
                            session.userId, id, c->runningQuest);
    m_server.Keep(account);
    m_server.Keep(*c);
    account.balance += back;
    if (!paid) {
        // A free quest left is spent before any coin (a free quest given back is spent again).
        const int32_t fee = free ? 0 : quest->second.fee;
        if (free && !(refund && c->questFee < 0)) --c->freeQuests;
        account.balance -= fee;
        c->questFee = free ? -1 : fee;
    }
    c->runningQuest = questId;
    c->questWinWaiting = false;
    // The fee is paid as the quest's match is set up: when its lockstep already runs, that match
    // is the quest's; else the next one the server starts for the character in a quest room.
    const Room* room = session.room;
    const bool running = room && IsQuestRoom(*room) && room->match.phase == MatchState::Running;
    c->questPlay = running ? Play::Running : Play::None;
    c->questMatch = running ? room->match.number : 0;
    m_server.m_log.Line("user %u: character %u starts quest %u for %d coins%s", session.userId, id, questId,
                        paid ? 0 : std::max(c->questFee, 0), paid ? " (paid before)" : "");
    m_server.Send(client, 0x8082, {I(id), I(questId), I(kPaid)});
    m_server.m_itemPart->SendBalance(session);
}

// The end of a quest the character paid for. A win counts only for a quest match the server
// started and saw end for the character after the quest's length, with the quest's goals
// counted (one that comes while the match runs waits for its end). A loss or a giving up before
// the match began gives the fee back; giving up while the match runs gives half of the coins
// back, as the game's question says; a loss at the whistle keeps the fee.
void ServerProgress::EndQuest(Client& client, const Request& request, QuestEnd end) {
    Session& session = *client.session;
    const uint32_t questId = request.U32(2);
    CharacterState* c = OwnCharacter(session, request.U32(1), "a quest's end");
    if (!c) return;
    if (c->runningQuest == 0 || c->runningQuest != questId) {
        m_server.m_log.Line("user %u: quest %u ends, but character %u did not start it; ignored",
                            session.userId, questId, c->info.id);
        return;
    }
    using Play = CharacterState::QuestPlay;
    if (end == QuestEnd::Won) {
        if (c->questPlay == Play::Running) {
            c->questWinWaiting = true;
            m_server.m_log.Line("user %u: character %u wins quest %u; the win waits for its match's end",
                                session.userId, c->info.id, questId);
            return;
        }
        if (c->questPlay == Play::Ended) return WinQuest(session, *c);
        if (c->questPlay == Play::None)
            return RefuseQuestWin(session, *c, "played no quest match for it", true);
        return RefuseQuestWin(session, *c,
                              c->questPlay == Play::Left
                                  ? "left its quest match before the end"
                                  : "its quest match ended before the quest's length or without its goals",
                              false);
    }
    m_server.Keep(*session.account);
    m_server.Keep(*c);
    if (c->questPlay == Play::None) {
        // Its match never began: the quest did not take place, and its fee comes back.
        if (c->questFee < 0)
            ++c->freeQuests;
        else
            session.account->balance += c->questFee;
        m_server.m_log.Line("user %u: character %u leaves quest %u before its match; its fee comes back",
                            session.userId, c->info.id, questId);
        m_server.m_itemPart->SendBalance(session);
    } else if (end == QuestEnd::GivenUp && c->questPlay == Play::Running) {
        const int32_t back = c->questFee > 0 ? c->questFee / 2 : 0;
        session.account->balance += back;
        m_server.m_log.Line(
            "user %u: character %u gives quest %u up during its match; %d of its %d coins come back",
            session.userId, c->info.id, questId, back, std::max(c->questFee, 0));
        if (back > 0) m_server.m_itemPart->SendBalance(session);
    } else {
        m_server.m_log.Line("user %u: character %u loses quest %u", session.userId, c->info.id, questId);
    }
    c->runningQuest = 0;
    c->questFee = 0;
    c->questPlay = Play::None;
    c->questWinWaiting = false;
    SendQuestRecord(client, *c);
}

// A refused win is no win, and the client hears the common error and the record as it was. A
// quest whose match was played (left, or ended short) ends as lost, its fee spent; one whose
// match never began is still the character's, its fee kept for that match (or given back when
// the quest is left).
void ServerProgress::RefuseQuestWin(Session& session, CharacterState& c, const char* why, bool keepsQuest) {
    m_server.m_log.Line("user %u: the win of quest %u is refused: character %u %s%s", session.userId,
                        c.runningQuest, c.info.id, why, keepsQuest ? "; the quest keeps its fee" : "");
    if (!keepsQuest) {
        m_server.Keep(c);
        c.runningQuest = 0;
        c.questFee = 0;
        c.questPlay = CharacterState::QuestPlay::None;
        c.questWinWaiting = false;
    }
    if (!session.client) return;
    m_server.Send(*session.client, 0x80DD, {I(kCommonUnknown)});
    SendQuestRecord(*session.client, c);
}

// The reward of a quest's win goes to the training of the quest's body part, twice as much
// while double rewards are left. The win was earned in a match the server saw played: it is the
// character's whatever the store says, and is told as such (a full disk only delays its write).
void ServerProgress::WinQuest(Session& session, CharacterState& c) {
    const QuestInfo& quest = m_server.m_data.quests.at(c.runningQuest);
    const bool doubled = c.doubleRewards > 0;
    const uint32_t gained = doubled ? quest.reward * 2 : quest.reward;
    const uint32_t id = quest.id;
    const int part = quest.part;
    m_server.KeepFact(
        c,
        [this, id, part, gained, doubled](CharacterState& won) {
            if (doubled && won.doubleRewards > 0) --won.doubleRewards;
            ++won.questWins[id];
            AddTraining(won, part, gained);
            won.runningQuest = 0;
            won.questFee = 0;
            won.questPlay = CharacterState::QuestPlay::None;
            won.questWinWaiting = false;
        },
        kKeptRow | kKeptRest);
    m_server.m_log.Line("user %u: character %u wins quest %u: %u training of body part %u", session.userId,
                        c.info.id, id, gained, unsigned(part));
    if (!session.client) return;
    const GameServer::Telling telling(m_server);
    SendQuestRecord(*session.client, c);
    // The trained part's numbers and levels reach the screens at once.
    m_server.SendCharacterData(*session.client, c);
}

void ServerProgress::QuestMatchStarted(Room& room) {
    if (!IsQuestRoom(room)) return;
    for (int slot = 0; slot < 6; ++slot) {
        Session* s = room.members[size_t(slot)];
        if (!room.match.playing[size_t(slot)] || !s || !s->character) continue;
        s->character->questPlay = CharacterState::QuestPlay::Running;
        s->character->questMatch = room.match.number;
    }
}

void ServerProgress::QuestMatchOver(Room& room, int slot, bool ended) {
    Session* s = room.members[size_t(slot)];
    if (!IsQuestRoom(room) || !s || !s->character) return;
    CharacterState& c = *s->character;
    if (c.questPlay != CharacterState::QuestPlay::Running || c.questMatch != room.match.number) return;
    if (!ended) {
        // The player left the match before its end: it brings no win, and its fee is spent.
        c.questPlay = CharacterState::QuestPlay::Left;
        c.questWinWaiting = false;
        return;
    }
    c.questPlay =
        QuestMatchFull(room, slot) ? CharacterState::QuestPlay::Ended : CharacterState::QuestPlay::Short;
    if (!c.questWinWaiting || c.runningQuest == 0) return;
    if (c.questPlay == CharacterState::QuestPlay::Ended)
        WinQuest(*s, c);
    else
        RefuseQuestWin(*s, c, "its quest match ended before the quest's length or without its goals", false);
}

// Whether the quest match of a slot's character ran the quest's length on the server's clock
// (the game's whistle cannot come sooner: its frames come from this server at the match's
// rate), with the quest's goals scored by the character's side as the server counted them, no
// faster than the match's time allows.
bool ServerProgress::QuestMatchFull(const Room& room, int slot) {
    const CharacterState& c = *room.members[size_t(slot)]->character;
    const auto quest = m_server.m_data.quests.find(c.runningQuest);
    if (quest == m_server.m_data.quests.end()) return false;
    const uint64_t ran = (platform::SystemClock().NowMicroseconds() - room.match.startedAt) / 1000;
    uint32_t goals = 0;
    for (size_t seat = 0; seat < room.seats.size(); ++seat)
        if (room.seats[seat].slot == slot) goals = room.match.goals[seat % 2];
    const QuestInfo& info = quest->second;
    // A quarter of a second's grace for the messages' way.
    const bool full = ran + 250 >= uint64_t(info.length) * 1000 && goals >= info.goals;
    m_server.m_log.Line(
        "user %u: character %u's match of quest %u ended after %llu ms with %u goals"
        " (its length %u s, its goals %u)%s",
        room.members[size_t(slot)]->userId, c.info.id, info.id, (unsigned long long)ran, goals, info.length,
        info.goals, full ? "" : ": short");
    return full;
}

void ServerProgress::OnQuestClear(Client& client, const Request& request) {
    EndQuest(client, request, QuestEnd::Won);
}
void ServerProgress::OnQuestFail(Client& client, const Request& request) {
    EndQuest(client, request, QuestEnd::Lost);
}
void ServerProgress::OnQuestQuit(Client& client, const Request& request) {
    EndQuest(client, request, QuestEnd::GivenUp);
}

// A lobby is named by its text word or, failing that, by its id; the answers name it as the
// request did.
static const LobbyEvent* FindEvent(const ServerData& data, uint16_t word) {
    const LobbyInfo* named = nullptr;
    for (const LobbyInfo& l : data.channels.front().lobbies)
        if (l.text == word) named = &l;
    for (const LobbyInfo& l : data.channels.front().lobbies)
        if (!named && l.id == word) named = &l;
    if (!named) return nullptr;
    auto it = data.events.find(named->id);
    return it == data.events.end() ? nullptr : &it->second;
}

void ServerProgress::OnLobbyStarRate(Client& client, const Request& request) {
    const uint16_t word = uint16_t(request.Int(0));
    const LobbyEvent* event = FindEvent(m_server.m_data, word);
    // The rate travels as the bits of a 32-bit float.
    const float rate = event ? event->starRate : 0.0f;
    uint32_t bits = 0;
    std::memcpy(&bits, &rate, sizeof bits);
    m_server.Send(client, 0x8072, {I(word), I(bits)});
}

void ServerProgress::OnLobbyEvent(Client& client, const Request& request) {
    const uint16_t word = uint16_t(request.Int(0));
    const LobbyEvent* event = FindEvent(m_server.m_data, word);
    if (!event || !event->hasRoom) {
        m_server.m_log.Line("user %u: lobby %u holds no event", client.session->userId, unsigned(word));
        return;
    }
    std::vector<uint8_t> room;
    const std::u16string name = Wide(event->room);
    AppendFields(room, kEventRoomLayout,
                 {I(event->mode), I(event->limit - 1), I(event->map), P(name.c_str())});
    m_server.Send(client, 0x8075, {I(word), P(room.data())});
    const std::u16string info = Wide(event->info), rule = Wide(event->rule), join = Wide(event->joinRule);
    m_server.Send(client, 0x8076, {I(word), P(info.c_str())});
    m_server.Send(client, 0x8077, {I(word), P(rule.c_str())});
    m_server.Send(client, 0x8078, {I(word), P(join.c_str())});
}

}  // namespace orvoserver
