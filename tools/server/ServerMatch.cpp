// Matches: the start once every seated player is ready, the loading reports, the relay of the
// players' lockstep frames and the end.
//
// The relay keeps the lockstep sound by sending every player of the match the same frame
// packages in the same order: whatever arrived from the players since the last step goes out
// as packages of at most `framesPerPackage` frames per player. A player who sent nothing for a
// package is filled with empty frames by every client alike, so a silent player never stalls the
// others and no two clients ever see different frames.
//
// The match also steps at its own rate: when the players' frames fall behind the frames due
// since the lockstep started, packages of empty frames make up the difference. Clients send
// nothing for frames without input, so a match where nobody touches a key still runs.
//
// With peer-to-peer matches allowed (ServerOptions::peerToPeer), a match whose players all logged
// on over UDP starts in peer-to-peer mode: the players exchange their frames themselves (directly
// or through the peer-data relay) and the server only starts and ends the match.

#include <algorithm>
#include <array>
#include <cstdint>

#include "net/KOGListLayouts.h"
#include "platform/Clock.h"
#include "server/GameServerState.h"
#include "server/MatchAwards.h"

namespace orvoserver {

namespace {

constexpr size_t kMaxChunk = 0xFFFF;
constexpr size_t kMaxQueuedFrames = 1200;   // twenty seconds of play at 60 frames a second
constexpr uint8_t kEmptyFrame[2] = {0, 2};  // a frame marker alone

template <class F>
void ForPlayers(GameServer::Room& room, F&& each) {
    for (int slot = 0; slot < 6; ++slot)
        if (room.match.playing[slot] && room.members[slot]) each(slot, *room.members[slot]);
}

bool AllOf(const GameServer::Room& room, const std::array<bool, 6>& flags) {
    for (int slot = 0; slot < 6; ++slot)
        if (room.match.playing[slot] && !flags[slot]) return false;
    return true;
}

// The outcome code of a side: 0 a win, 1 a loss, 2 a draw, by the goals the server counted.
uint8_t OutcomeOf(const MatchState& match, int side) {
    const int own = match.goals[size_t(side)], other = match.goals[size_t(1 - side)];
    return uint8_t(own > other ? 0 : own < other ? 1 : 2);
}

void Put16(uint8_t* at, int64_t value) {
    at[0] = uint8_t(value);
    at[1] = uint8_t(value >> 8);
}

void Put32(uint8_t* at, int64_t value) {
    for (int b = 0; b < 4; ++b) at[b] = uint8_t(value >> (8 * b));
}

// The result record's entries: a human's counts at its room slot, a computer player's at the
// entries after the humans' (skipping any a human holds), each with its id and its side.
struct ResultEntry {
    bool computer = false;
    uint32_t id = 0;
    int side = 0;
    AwardEntry award;
};

std::array<ResultEntry, kResultEntries> ResultEntries(const MatchState& match) {
    std::array<ResultEntry, kResultEntries> entries{};
    int humans = 0;
    for (bool playing : match.playing) humans += playing ? 1 : 0;
    for (int slot = 0; slot < kResultEntries; ++slot)
        entries[size_t(slot)].award.present = match.playing[size_t(slot)];
    int next = humans;
    for (const auto& [entry, player] : match.counts) {
        int index = int(entry);
        if (entry >= uint32_t(kResultEntries)) {
            while (next < kResultEntries && match.playing[size_t(next)]) ++next;
            if (next >= kResultEntries) continue;
            index = next++;
            entries[size_t(index)].computer = true;
            entries[size_t(index)].id = entry;
            entries[size_t(index)].side = player.side;
        }
        entries[size_t(index)].award.present = true;
        entries[size_t(index)].award.counts = player.counts;
    }
    return entries;
}

MatchAwards AwardsOf(const std::array<ResultEntry, kResultEntries>& entries) {
    std::array<AwardEntry, kResultEntries> ranked{};
    for (size_t index = 0; index < entries.size(); ++index) ranked[index] = entries[index].award;
    return RankAwards(ranked);
}

// The result record of a finished match: valid when the match ran, the two sides' goals, and
// for every room slot that played its user id and its outcome by its seat's side, with what the
// match paid it: star points (its outcome's also as the board's first base component, each
// award's on the award's page), experience, the level it rose to and its grade; every entry's
// counts and award scores, and who holds each award.
void WriteResult(const GameServer::Room& room, const std::array<GameServer::MatchPay, 6>& pays,
                 const std::array<ResultEntry, kResultEntries>& entries, const MatchAwards& awards,
                 uint8_t* record) {
    const MatchState& match = room.match;
    record[0] = match.phase == MatchState::Running ? 1 : 0;
    for (int side = 0; side < 2; ++side) Put16(record + 2 + 2 * side, match.goals[size_t(side)]);
    for (int seat = 0; seat < 6; ++seat) {
        const int slot = room.seats[seat].slot;
        if (slot < 0 || !match.playing[size_t(slot)] || !room.members[size_t(slot)]) continue;
        Put32(record + 16 + 4 * slot, room.members[size_t(slot)]->userId);
        record[338 + slot] = OutcomeOf(match, seat % 2);
    }
    for (size_t slot = 0; slot < pays.size(); ++slot) {
        const GameServer::MatchPay& pay = pays[slot];
        if (!pay.counted) continue;
        Put32(record + 64 + 4 * slot, pay.starPoints);
        Put32(record + 196 + 4 * slot, pay.outcomeStarPoints);
        Put16(record + 244 + 2 * slot, pay.experience);
        Put16(record + 256 + 2 * slot, pay.levelUp);
        record[268 + slot] = pay.grade;
    }
    static const size_t kCountOffsets[7] = {40, 52, 88, 100, 112, 124, 136};
    for (size_t index = 0; index < entries.size(); ++index) {
        const ResultEntry& entry = entries[index];
        if (entry.computer) {
            Put32(record + 16 + 4 * index, entry.id);
            record[338 + index] = OutcomeOf(match, entry.side);
        }
        for (size_t k = 0; k < 7; ++k) Put16(record + kCountOffsets[k] + 2 * index, entry.award.counts[k]);
        for (size_t award = 0; award < awards.scores.size(); ++award)
            Put16(record + 274 + 12 * award + 2 * index, awards.scores[award][index]);
    }
    // The record names the winners in its own order: attacker, defender, helper, best player,
    // then the seconds in the same order.
    static const size_t kWinnerOrder[orvoaward::kAwardCount] = {0, 2, 1, 3};
    for (size_t award = 0; award < awards.places.size(); ++award)
        for (size_t place = 0; place < awards.places[award].size(); ++place)
            Put16(record + 322 + 8 * place + 2 * kWinnerOrder[award], awards.places[award][place]);
}

// A count of the records, which are signed 32-bit numbers.
void AddTo(uint32_t& count, uint64_t amount) {
    count = uint32_t(std::min<uint64_t>(uint64_t(count) + amount, INT32_MAX));
}

// The place of the items used among a player's counts (AwardEntry's order).
constexpr size_t kItemsUsed = 6;

}  // namespace

void ServerRooms::TryStartMatch(Room& room) {
    int players = 0;
    for (const Seat& seat : room.seats) {
        if (seat.slot < 0) continue;
        if (!seat.ready) {
            m_server.m_log.Line("room %u: start refused: not every seated player is ready",
                                unsigned(room.number));
            for (Seat& s : room.seats)
                if (s.slot == room.master) s.ready = 0;
            SendSeats(room, nullptr);
            return;
        }
        ++players;
    }
    if (players == 0) return;
    MatchState& match = room.match;
    match = MatchState{};
    match.phase = MatchState::Loading;
    match.seed = m_server.m_random();
    match.number = ++m_matchCount;
    for (int seat = 0; seat < 6; ++seat) {
        const int slot = room.seats[size_t(seat)].slot;
        if (slot < 0) continue;
        match.playing[size_t(slot)] = true;
        match.sides[size_t(slot)] = int8_t(seat % 2);
    }
    // What each human takes into the match: the carried items of the record the room holds of it.
    for (int slot = 0; slot < 6; ++slot) {
        const Session* s = room.members[size_t(slot)];
        if (!match.playing[size_t(slot)] || !s || !s->character) continue;
        match.characters[size_t(slot)] = s->character->info.id;
        for (const ItemObject& object : s->character->items)
            if (IsCarriedSlot(object.tab, object.position))
                match.carried[size_t(slot)][size_t(object.position - kFirstCarriedSlot)] = object.objectId;
    }
    room.status = 2;
    m_server.m_log.Line("room %u: match %u starts with %d players, seed %u", unsigned(room.number),
                        match.number, players, match.seed);
    SendSeats(room, nullptr);
    std::vector<uint8_t> init;
    AppendFields(init, KOGLists::kControlGameInit, {I(KOGLists::kKindGameInit), I(match.seed), I(players)});
    ForPlayers(room, [&](int, Session& s) { SendControl(s, init); });
    SendToLobby(room.lobby, 0x202D, CatalogueBody(0x202D, {I(room.number), I(room.status)}));
}

void ServerRooms::LoadingDone(Room& room, int slot) {
    MatchState& match = room.match;
    if (match.phase != MatchState::Loading || !match.playing[slot] || match.loaded[slot]) return;
    match.loaded[slot] = true;
    std::vector<uint8_t> notify;
    AppendFields(notify, KOGLists::kControlNotify, {I(KOGLists::kKindNotify), I(slot)});
    ForPlayers(room, [&](int, Session& s) { SendControl(s, notify); });
    if (AllOf(room, match.loaded)) StartLockstep(room);
}

void ServerRooms::StartLockstep(Room& room) {
    MatchState& match = room.match;
    match.phase = MatchState::Running;
    match.startedAt = platform::SystemClock().NowMicroseconds();
    match.framesRelayed = 0;
    // Peer to peer only when every player can be reached over UDP; the others go on relayed.
    match.peerToPeer = m_server.m_options.peerToPeer;
    ForPlayers(room, [&](int, Session& s) { match.peerToPeer = match.peerToPeer && s.udpReady; });
    match.humansAtStart = 0;
    ForPlayers(room, [&](int, Session&) { ++match.humansAtStart; });
    m_server.m_log.Line("room %u: every player loaded; lockstep starts (%s)", unsigned(room.number),
                        match.peerToPeer ? "peer to peer" : "relayed");
    std::vector<uint8_t> start;
    AppendFields(start, KOGLists::kControlStart,
                 {I(KOGLists::kKindStart), I(match.seed), I(match.peerToPeer ? 1 : 0)});
    ForPlayers(room, [&](int, Session& s) { SendControl(s, start); });
    m_server.m_progressPart->QuestMatchStarted(room);
}

void ServerRooms::MatchEnded(Room& room, int slot) {
    MatchState& match = room.match;
    if (match.phase == MatchState::Idle || !match.playing[slot]) return;
    match.ended[slot] = true;
    if (match.phase == MatchState::Running) m_server.m_progressPart->QuestMatchOver(room, slot, true);
    if (AllOf(room, match.ended)) FinishMatch(room);
}

void ServerRooms::FinishMatch(Room& room) {
    // The match was played: its end is told to its players whether or not its record can be
    // written at once (the store keeps it for a later write).
    const GameServer::Telling telling(m_server);
    // Frames that came before the last player's end still reach everyone.
    if (room.match.phase == MatchState::Running) RelayFrames(room);
    const std::array<ResultEntry, kResultEntries> entries = ResultEntries(room.match);
    const MatchAwards awards = AwardsOf(entries);
    std::array<MatchPay, 6> pays{};
    CountMatch(room, awards, pays);
    // Every human who started it, those who left too.
    std::array<bool, 6> usedItems{};
    for (int slot = 0; slot < 6; ++slot) usedItems[size_t(slot)] = TakeUsedItems(room, slot);
    std::vector<uint8_t> end;
    AppendFields(end, KOGLists::kControlEnd, {I(KOGLists::kKindEnd), I(0)});
    const size_t result = end.size();
    end.resize(result + kMatchResultSize, 0);
    WriteResult(room, pays, entries, awards, end.data() + result);
    // The running match learns the experience and star points it paid before its result, which
    // its result screen reads them beside; the whole record follows.
    TellMatchPay(room, pays, true);
    ForPlayers(room, [&](int, Session& s) { SendControl(s, end); });
    TellMatchPay(room, pays, false);
    for (int slot = 0; slot < 6; ++slot)
        if (usedItems[size_t(slot)]) TellItemsTaken(room, slot);
    m_server.m_log.Line("room %u: match %u ended", unsigned(room.number), room.match.number);
    for (const auto& [entry, player] : room.match.counts)
        m_server.m_log.Line("room %u: match %u entry %u: goals %u assists %u passes %u steals %u",
                            unsigned(room.number), room.match.number, unsigned(entry),
                            unsigned(player.counts[0]), unsigned(player.counts[1]),
                            unsigned(player.counts[3]), unsigned(player.counts[4]));
    // The winners by result index (-1 nobody): first and second of each award.
    const auto& places = awards.places;
    m_server.m_log.Line(
        "room %u: match %u awards: attacker %d %d, helper %d %d, defender %d %d, player %d %d",
        unsigned(room.number), room.match.number, places[0][0], places[0][1], places[1][0], places[1][1],
        places[2][0], places[2][1], places[3][0], places[3][1]);
    room.match = MatchState{};
    room.status = 0;
    for (Seat& seat : room.seats) seat.ready = 0;
    SendSeats(room, nullptr);
    SendToLobby(room.lobby, 0x202D, CatalogueBody(0x202D, {I(room.number), I(room.status)}));
}

void ServerRooms::DropFromMatch(Room& room, int slot) {
    MatchState& match = room.match;
    if (!match.playing[slot]) return;
    m_server.m_progressPart->QuestMatchOver(room, slot, false);
    CountLeftMatch(room, slot);
    match.playing[slot] = false;
    match.loaded[slot] = match.ended[slot] = false;
    match.frames[slot].clear();
    if (match.phase == MatchState::Running) {
        match.left = true;
        // The events the leaver's game had not reported yet count once the others agree.
        for (auto& [key, report] : match.reports) CountAgreed(room, key);
        // What the leaver used of its items so far is gone with it (the rest at the end).
        if (TakeUsedItems(room, slot)) TellItemsTaken(room, slot);
    }
    if (std::none_of(match.playing.begin(), match.playing.end(), [](bool p) { return p; })) {
        room.match = MatchState{};
        room.status = 0;
        SendToLobby(room.lobby, 0x202D, CatalogueBody(0x202D, {I(room.number), I(room.status)}));
        return;
    }
    // The others may have been waiting only for this player.
    if (match.phase == MatchState::Loading && AllOf(room, match.loaded))
        StartLockstep(room);
    else if (AllOf(room, match.ended))
        FinishMatch(room);
}

void ServerRooms::TakeFrames(Room& room, int slot, const uint8_t* records, uint32_t length) {
    MatchState& match = room.match;
    if (!match.playing[slot] || match.peerToPeer) return;
    auto& frames = match.frames[slot];
    uint32_t pos = 0;
    bool open = false;  // records belong to the frame their marker opened in this batch
    static KOGFieldValues head;
    const char* reason = "";
    while (pos + KOGLists::kRoomDataHeadSize <= length) {
        if (!KOGReadFields(KOGLists::kRoomDataRecord, records + pos, length - pos, head, &reason)) break;
        const uint32_t type = uint32_t(head.args[0].i), recordLength = uint32_t(head.args[1].i);
        if (recordLength < KOGLists::kRoomDataHeadSize || pos + recordLength > length) {
            m_server.m_log.Line("room %u: a broken record ends the frames of slot %d", unsigned(room.number),
                                slot);
            break;
        }
        if (type == 0) {
            if (frames.size() >= kMaxQueuedFrames) {
                m_server.m_log.Line("room %u: slot %d sends frames faster than they can go; dropped",
                                    unsigned(room.number), slot);
                return;
            }
            frames.emplace_back(records + pos, records + pos + recordLength);
            open = true;
        } else if (open && frames.back().size() + recordLength <= kMaxChunk) {
            frames.back().insert(frames.back().end(), records + pos, records + pos + recordLength);
        }
        pos += recordLength;
    }
}

void ServerRooms::RelayFrames(Room& room) {
    MatchState& match = room.match;
    if (match.peerToPeer) return;  // the players exchange their frames themselves
    for (;;) {
        std::vector<uint8_t> package;
        AppendFields(package, KOGLists::kControlFrames, {I(KOGLists::kKindFrames), I(0)});
        uint32_t most = 0;  // every client fills each player up to the most frames of the package
        for (int slot = 0; slot < 6; ++slot) {
            auto& frames = match.frames[slot];
            if (!match.playing[slot] || frames.empty()) continue;
            std::vector<uint8_t> chunk;
            uint32_t taken = 0;
            while (!frames.empty() && taken < m_server.m_options.framesPerPackage &&
                   chunk.size() + frames.front().size() <= kMaxChunk) {
                chunk.insert(chunk.end(), frames.front().begin(), frames.front().end());
                frames.pop_front();
                ++taken;
            }
            AppendFields(package, KOGLists::kFrameBlock,
                         {I(1), I(slot), I(int64_t(chunk.size())), P(chunk.data())});
            most = std::max(most, taken);
        }
        if (most == 0) break;
        ForPlayers(room, [&](int, Session& s) { SendControl(s, package); });
        match.framesRelayed += most;
    }
    StepSilentMatch(room);
}

void ServerRooms::StepSilentMatch(Room& room) {
    MatchState& match = room.match;
    int first = -1;
    for (int slot = 0; slot < 6 && first < 0; ++slot)
        if (match.playing[slot] && room.members[slot]) first = slot;
    if (first < 0) return;
    const uint64_t elapsed = platform::SystemClock().NowMicroseconds() - match.startedAt;
    const uint64_t due = elapsed * m_server.m_options.matchFramesPerSecond / 1000000u;
    while (match.framesRelayed < due) {
        const uint32_t n =
            uint32_t(std::min<uint64_t>(m_server.m_options.framesPerPackage, due - match.framesRelayed));
        std::vector<uint8_t> chunk;
        for (uint32_t i = 0; i < n; ++i) chunk.insert(chunk.end(), kEmptyFrame, kEmptyFrame + 2);
        std::vector<uint8_t> package;
        AppendFields(package, KOGLists::kControlFrames, {I(KOGLists::kKindFrames), I(0)});
        AppendFields(package, KOGLists::kFrameBlock,
                     {I(1), I(first), I(int64_t(chunk.size())), P(chunk.data())});
        ForPlayers(room, [&](int, Session& s) { SendControl(s, package); });
        match.framesRelayed += n;
    }
}

uint16_t ServerRooms::LevelOf(uint32_t experience) const {
    // As the game reads its level from the thresholds it is sent.
    if (experience < 1) return 1;
    uint16_t level = 0;
    for (uint32_t threshold : m_server.m_data.levels) {
        if (threshold > experience) break;
        ++level;
    }
    return level;
}

// A room match pays only what the server can tell was played: by the humans who were in it
// from its kick-off to its end, two of them or more (whose games agreed on every event
// counted), and only once its periods could have been played on the server's clock. A human
// who leaves pays nothing to the others for leaving.
const char* ServerRooms::UnpaidBecause(const Room& room) const {
    const MatchState& match = room.match;
    if (match.humansAtStart < 2) return "one human played it, whose reports nobody confirms";
    int stayed = 0;
    for (int slot = 0; slot < 6; ++slot) stayed += match.playing[size_t(slot)] && room.members[size_t(slot)];
    if (stayed < 2) return "one human played it to its end, whose reports nobody confirms";
    const uint32_t period = m_server.m_options.periodSeconds ? m_server.m_options.periodSeconds
                                                             : m_server.m_data.matchRewards.periodSeconds;
    const uint64_t least = uint64_t(period) * m_server.m_data.matchRewards.periods * 1000000u;
    const uint64_t ran = platform::SystemClock().NowMicroseconds() - match.startedAt;
    if (ran + 1000000u < least) return "it ended before its periods could be played";
    return nullptr;
}

void ServerRooms::CountMatch(const Room& room, const MatchAwards& awards, std::array<MatchPay, 6>& pays) {
    const MatchState& match = room.match;
    if (match.phase != MatchState::Running || !CountsInRecords(room)) return;
    if (const char* why = UnpaidBecause(room)) {
        m_server.m_log.Line("room %u: match %u pays nothing: %s", unsigned(room.number), match.number, why);
        return;
    }
    const MatchRewards& rewards = m_server.m_data.matchRewards;
    for (int seat = 0; seat < 6; ++seat) {
        const int slot = room.seats[seat].slot;
        if (slot < 0 || !match.playing[size_t(slot)] || !room.members[size_t(slot)]) continue;
        CharacterState* c = room.members[size_t(slot)]->character;
        if (!c) continue;
        MatchPay& pay = pays[size_t(slot)];
        pay.counted = true;
        pay.outcome = OutcomeOf(match, seat % 2);
        const auto counts = match.counts.find(uint32_t(slot));
        const uint32_t goals = counts != match.counts.end() ? counts->second.counts[0] : 0;
        const uint32_t assists = counts != match.counts.end() ? counts->second.counts[1] : 0;
        const uint64_t earned = uint64_t(rewards.experience[pay.outcome]) +
                                uint64_t(goals) * rewards.goalExperience +
                                uint64_t(assists) * rewards.assistExperience;
        // The record carries the experience gained as a 16-bit number.
        const uint32_t before = c->info.experience;
        uint32_t after = before;
        AddTo(after, std::min<uint64_t>(earned, INT16_MAX));
        pay.experience = after - before;
        pay.grade = 4;
        for (uint8_t g = 0; g < 4 && pay.grade == 4; ++g)
            if (pay.experience >= rewards.grades[g]) pay.grade = g;
        const uint16_t level = LevelOf(after);
        pay.levelUp = level > LevelOf(before) ? level : 0;
        pay.outcomeStarPoints = int32_t(rewards.starPoints[pay.outcome]);
        pay.starPoints = pay.outcomeStarPoints + AwardStarPoints(room, awards, seat);
        // The awards it was ranked first for, in the record's order of the status screen.
        std::array<bool, 4> first{};
        for (size_t award = 0; award < first.size(); ++award) first[award] = awards.places[award][0] == slot;
        // The match was played: its record is the character's whatever the store says.
        m_server.KeepFact(*c, [pay, goals, assists, first](CharacterState& played) {
            AddTo(played.info.experience, pay.experience);
            AddStarPoints(played, pay.starPoints);
            AddTo(played.info.games, 1);
            AddTo(pay.outcome == 0   ? played.info.wins
                  : pay.outcome == 1 ? played.info.losses
                                     : played.info.draws,
                  1);
            AddTo(played.info.goals, goals);
            AddTo(played.info.assists, assists);
            AddTo(played.info.grades[pay.grade], 1);
            for (size_t award = 0; award < played.info.awards.size() && award < first.size(); ++award)
                if (first[award]) AddTo(played.info.awards[award], 1);
        });
        static const char* const kOutcomes[3] = {"won", "lost", "drawn"};
        m_server.m_log.Line(
            "room %u: match %u %s by character %u: games %u, goals %u, assists %u, experience %u (+%u), "
            "star points +%d, grade %c",
            unsigned(room.number), match.number, kOutcomes[pay.outcome], c->info.id, c->info.games,
            c->info.goals, c->info.assists, c->info.experience, pay.experience, pay.starPoints,
            "SABCD"[pay.grade]);
    }
}

// What the awards the human of `seat` holds pay it, by the match's size (its computer players
// too, as its result screen counts them) and the position the seat played.
int32_t ServerRooms::AwardStarPoints(const Room& room, const MatchAwards& awards, int seat) const {
    const int players = room.match.humansAtStart + int(room.computers.size());
    const int slot = room.seats[size_t(seat)].slot;
    int32_t paid = 0;
    for (int award = 0; award < orvoaward::kAwardCount; ++award)
        for (int place = 0; place < orvoaward::kPlaces; ++place)
            if (awards.places[size_t(award)][size_t(place)] == slot)
                paid += orvoaward::StarPoints(award, place, players, int(room.seats[size_t(seat)].state));
    return paid;
}

void ServerRooms::TellMatchPay(const Room& room, const std::array<MatchPay, 6>& pays, bool beforeResult) {
    for (size_t slot = 0; slot < pays.size(); ++slot) {
        Session* s = room.members[slot];
        if (!pays[slot].counted || !s || !s->client || !s->character) continue;
        CharacterState& c = *s->character;
        if (!beforeResult) {
            m_server.SendCharacterData(*s->client, c);
            m_server.m_itemPart->SendBalance(*s);
            continue;
        }
        if (pays[slot].starPoints != 0)
            m_server.Send(*s->client, 0x8061, {I(c.info.id), I(pays[slot].starPoints)});
        m_server.Send(*s->client, 0x807D, {I(c.info.id), I(pays[slot].experience), I(c.info.experience)});
    }
}

// The items a human used in a room match leave its character: one piece of each object it
// carried in, in the order of its item slots, as many as the uses the humans' games agreed on
// (the result's items used), never more than it carried. A carried object that is no longer
// the character's is not looked for elsewhere. Each use is taken once, whether the human left
// or played to the end. True when an object changed.
bool ServerRooms::TakeUsedItems(Room& room, int slot) {
    MatchState& match = room.match;
    CharacterState* character = match.characters[size_t(slot)] != 0
                                    ? m_server.FindCharacter(match.characters[size_t(slot)])
                                    : nullptr;
    if (match.phase != MatchState::Running || !CountsInRecords(room) || !character) return false;
    const auto counts = match.counts.find(uint32_t(slot));
    const uint16_t used = counts != match.counts.end() ? counts->second.counts[kItemsUsed] : 0;
    CharacterState& c = *character;
    bool changed = false;
    for (uint32_t& objectId : match.carried[size_t(slot)]) {
        if (match.taken[size_t(slot)] >= used) break;
        if (objectId == 0) continue;
        ++match.taken[size_t(slot)];
        const auto object = std::find_if(c.items.begin(), c.items.end(),
                                         [&](const ItemObject& o) { return o.objectId == objectId; });
        objectId = 0;
        if (object == c.items.end()) continue;
        m_server.m_log.Line("room %u: match %u: character %u used object %u (item %u), %u left",
                            unsigned(room.number), match.number, c.info.id, object->objectId, object->item,
                            unsigned(object->count > 1 ? object->count - 1 : 0));
        if (object->count <= 1)
            c.items.erase(object);
        else
            --object->count;
        changed = true;
    }
    if (changed) m_server.Keep(c);
    return changed;
}

// The player's items as they are now, when it is on line; and when it played to the end, its
// record to its room, whose match record of it carries what its item slots hold.
void ServerRooms::TellItemsTaken(Room& room, int slot) {
    CharacterState* c = m_server.FindCharacter(room.match.characters[size_t(slot)]);
    Session* s = c && c->account ? c->account->session : nullptr;
    if (!s || !s->client || s->client->closing || s->character != c) return;
    m_server.SendItemList(*s->client, *c);
    if (s->room == &room && s->slot == slot && room.match.playing[size_t(slot)]) SendPlayerUpdate(*s);
}

void ServerRooms::CountLeftMatch(Room& room, int slot) {
    Session* s = room.members[size_t(slot)];
    if (room.match.phase == MatchState::Idle || !CountsInRecords(room) || !s || !s->character) return;
    CharacterState& c = *s->character;
    // The player left the match: that stays whatever the store says.
    m_server.KeepFact(c, [](CharacterState& left) { AddTo(left.info.disconnects, 1); });
    m_server.m_log.Line("room %u: match %u left by character %u: disconnections %u", unsigned(room.number),
                        room.match.number, c.info.id, c.info.disconnects);
    if (s->client && !s->client->closing) m_server.SendCharacterData(*s->client, c);
}

}  // namespace orvoserver
