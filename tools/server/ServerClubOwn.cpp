// The own club's requests, kept in memory: invitations and their answers, kicking a member,
// handing the leadership over, disbanding and its cancelling, members' classes, the message
// board, the uniform, the club's attributes and its members' bonuses, the emblem and the
// explanation, the club's level and the wish to wear the uniform. Every request is checked
// against the acting member's class (the rights of the shared club rules) and the club's coins.

#include <algorithm>

#include "server/ClubRules.h"
#include "server/GameServerState.h"
#include "server/ServerClubCodes.h"

namespace orvoserver {

namespace {

using namespace clubcodes;

constexpr uint32_t kErrorNotMember = 4;       // "This player is not belong to any club."
constexpr uint32_t kErrorInvited = 10;        // "Your club already sent a invitation to this player."
constexpr uint32_t kErrorComment = 18;        // "The club comment is longer than the limitation, ..."
constexpr uint32_t kErrorCoins = 21;          // "Your club doesn't have enough club coins."
constexpr uint32_t kErrorUniformSlot = 23;    // "The club uniform is equipped on a wrong slot."
constexpr uint32_t kErrorIllegal = 25;        // "ERR_GUILD_OPER_OBJECT_ILLEGAL"
constexpr uint32_t kErrorNotDisbanding = 26;  // "The club is not in the 'Disbanding' status."
constexpr uint32_t kErrorNoItem = 27;         // "You don't have the item which is required ..."
constexpr uint32_t kErrorMembers = 29;        // "Your club don't have enough players to upgrade."
constexpr uint32_t kErrorTopLevel = 30;       // "Your club level is already max."
constexpr uint32_t kErrorOverCap = 38;        // "You can't buy the attribute which exceeded club limitation."
constexpr uint32_t kErrorNothingChosen = 41;  // "Please select the attribute and level you want to buy."

constexpr uint16_t kInviteAccept = 4, kInviteRefuse = 49;
// The kinds a board request carries. A stored message has other numbers: kind 0 for a note, 1 for
// the placard.
constexpr uint8_t kBoardPlacard = 11, kBoardNote = 12, kBoardDelete = 2;
// Counted in UTF-16 units, so a character outside the basic plane takes two of them.
constexpr size_t kNoteUnits = 120, kPlacardUnits = 1000, kExplanationUnits = 200;
constexpr size_t kMaxNotes = 100, kMaxInvitations = 64;
// In an information request a text length of 0xFFFF or 0 says that no explanation comes with it;
// the request is then about the emblem.
constexpr uint16_t kNoExplanation = 0xFFFF;
// Two sets of twelve slots, one for each sex; slot % 12 tells the garment.
constexpr int kUniformSlots = 24;
// OnClubInfo fills two blocks that continue each other: the first holds body offsets 4 to 307, the
// second 308 to 335.
constexpr size_t kInfoSize = 304, kInfoExtraSize = 28;
// AddClubMember writes its last field, two bytes wide, at offset 88, so the body may not be
// shorter than 90.
constexpr size_t kJoinBodySize = 91;

// The club's uniform item of a slot (0 to 23), as the founding record stored it.
uint32_t UniformItem(const Club& club, int slot) {
    // Slot n takes the four bytes from 4n, so slot 23 is bytes 92 to 95. The slot is not checked
    // here; the caller keeps it in range.
    return KOGGet32(&club.uniforms[size_t(slot) * 4]);
}

// Copies up to the terminator or the given number of units. The callers here refuse a longer text
// beforehand with Units, so what they keep is the whole text and no surrogate pair is split at the
// limit.
std::u16string Cut(const char16_t* text, size_t units) {
    std::u16string out;
    for (size_t i = 0; text[i] != 0 && i < units; ++i) out.push_back(text[i]);
    return out;
}

// The length up to the terminating zero, in UTF-16 units. The text must be a terminated string,
// not null.
size_t Units(const char16_t* text) {
    size_t n = 0;
    while (text[n] != 0) ++n;
    return n;
}

// The result points into club.members: adding or erasing a member makes it invalid, so what is
// needed of it later must be read before. Null when the character is not in the list.
ClubMember* MemberOf(Club& club, uint32_t character) {
    auto it = std::find_if(club.members.begin(), club.members.end(),
                           [&](const ClubMember& m) { return m.character == character; });
    return it == club.members.end() ? nullptr : &*it;
}

}  // namespace

// The class falls back to kClassNormal when the character has no club, the club is not found or it
// has no row for the character. That result is therefore no proof of membership.
uint16_t ServerClubs::ClubClassOf(const CharacterState& c) {
    Club* club = c.info.club >= 0 ? FindClub(uint32_t(c.info.club)) : nullptr;
    const ClubMember* m = club ? MemberOf(*club, c.info.id) : nullptr;
    return m ? m->rank : orvoclub::kClassNormal;
}

// The common entry check of the requests that act for a club. It sends the fitting error itself,
// so a caller just returns on null, and it sets found only on success. A right of 0 asks for
// membership alone. The member returned points into the club's list and is valid until that list
// changes.
ClubMember* ServerClubs::ActingMember(Client& client, uint32_t clubId, uint32_t right, Club** found) {
    CharacterState* own = client.session->character;
    // The comma sends the error first and then makes nullptr the value returned; the refusals
    // below work the same way.
    if (!own) return SendClubError(client, kErrorNoCharacter, "no character in play"), nullptr;
    Club* club = FindClub(clubId);
    if (!club) return SendClubError(client, kErrorNoClub, "no such club"), nullptr;
    // Both sides must agree: the character's club field names this club, and the club's list holds
    // the character.
    ClubMember* member = own->info.club == int32_t(club->id) ? MemberOf(*club, own->info.id) : nullptr;
    if (!member) return SendClubError(client, kErrorNotMember, "not a member of the club"), nullptr;
    // The rights are bits, and sharing one with the class is enough to pass.
    if (right != 0 && (orvoclub::RightsOfClass(member->rank) & right) == 0)
        return SendClubError(client, kErrorNoRight, "the member's class lacks the right"), nullptr;
    *found = club;
    return member;
}

// Follows the purchases whose own message does not carry the club's coins, the uniform item and
// the member's bonus. The messages for attributes, information and level name the new amount
// themselves.
void ServerClubs::SendClubFunds(const Club& club) {
    SendToClub(club, 0x80C1, CatalogueBody(0x80C1, {I(club.id), I(0), I(club.funds)}));
}

// A character joins: every member on line, the newcomer too, hears of it.
void ServerClubs::AddClubMember(Club& club, CharacterState& c) {
    // Neither the member limit nor an earlier membership is checked here, so the caller must have
    // done both, as OnClubInviteAnswer does. A newcomer starts in the normal class, dated now.
    const ClubMember member{c.info.id, orvoclub::kClassNormal, OleNow()};
    club.members.push_back(member);
    // The list entry and this field must change together: ActingMember refuses a character that
    // has only one of them.
    c.info.club = int32_t(club.id);
    m_server.KeepClub(club.id);
    m_server.Keep(c);
    Session* session = m_server.SessionOfCharacter(c.info.id);
    std::vector<uint8_t> body(kJoinBodySize, 0);
    KOGPut32(&body[0], club.id);
    KOGPut32(&body[4], c.info.id);
    KOGPut32(&body[8], c.info.experience);
    // The name field has room for 32 units, 64 bytes, from offset 12 to 75; the class follows at
    // 76.
    KOGPutFixedText(&body[12], Wide(c.info.name).c_str(), 32);
    KOGPut16(&body[76], member.rank);
    KOGPut64(&body[80], platform::DoubleBits(member.joined));
    // 1 for a newcomer with a session, 0 for one that joins while it is not playing.
    KOGPut16(&body[88], session ? 1 : 0);
    SendToClub(club, 0x80B6, CatalogueBody(0x80B6, {P(body.data())}));
}

// A character leaves its club (by its own wish, kicked out, or as the club ends): its club's
// fields of the character go with it.
void ServerClubs::LeaveClub(CharacterState& c) {
    // The club's member list is not touched here. OnClubKick erases the entry itself, and
    // DissolveClub drops the whole club.
    m_server.Keep(c);
    c.info.club = -1;
    // Bonus and club value were earned with this club's coins; left standing, they would go along
    // into the next club.
    c.bonusLevels.fill(0);
    c.bonusExpiry = 0;
    c.clubValue = 0;
    c.showUniform = 0;
}

// Ends a club at once. The club object is gone when this returns, so a caller must not touch its
// reference, or a member pointer into it, afterwards. The id is copied first because it is still
// needed for the log and the erase.
void ServerClubs::DissolveClub(Club& club) {
    const uint32_t id = club.id;
    // The second value tells this message from the one OnClubDisband sends: 1 for a club that has
    // ended, 0 for one that is waiting to. It goes out while the member list is still whole.
    SendToClub(club, 0x80BA, CatalogueBody(0x80BA, {I(id), I(1)}));
    // An entry whose character is not found is skipped. LeaveClub changes the character and not
    // the list, so the list can be walked directly.
    for (const ClubMember& m : club.members)
        if (CharacterState* c = m_server.FindCharacter(m.character)) LeaveClub(*c);
    m_server.m_log.Line("club %u dissolved", id);
    m_server.KeepClub(id);
    m_clubs.erase(id);
}

// How far up a class stands when the leadership passes on: officers first, the prisoners last.
static int Standing(uint16_t klass) {
    // Only the order of these numbers counts. The leader's class falls under the default as well,
    // but ForgetMember has erased the old leader's entry before it compares the rest.
    switch (klass) {
        case orvoclub::kClassOfficer:
            return 3;
        case orvoclub::kClassFirstString:
            return 2;
        case orvoclub::kClassNormal:
            return 1;
        default:
            return 0;
    }
}

// Takes a character that is being deleted out of the clubs. It walks through all of them and not
// just the character's own, because applications and invitations naming it can lie in any club.
// LeaveClub is not called for it, as the character itself is about to go.
void ServerClubs::ForgetMember(uint32_t character) {
    for (auto it = m_clubs.begin(); it != m_clubs.end();) {
        Club& club = *it->second;
        ++it;  // the club may end below
        bool named = false;
        for (auto* list : {&club.applications, &club.invitations}) {
            const size_t before = list->size();
            list->erase(std::remove_if(list->begin(), list->end(),
                                       [&](const ClubApplication& a) {
                                           // Invitations it sent go as well as those it received,
                                           // or an entry would name an inviter that no longer
                                           // exists.
                                           return a.character == character || a.inviter == character;
                                       }),
                        list->end());
            named = named || list->size() != before;
        }
        if (ClubMember* member = MemberOf(club, character)) {
            // Read before the erase below, after which the pointer no longer refers to this
            // member.
            const bool leader = member->rank == orvoclub::kClassLeader;
            SendToClub(club, 0x80B8, CatalogueBody(0x80B8, {I(club.id), I(character), I(0)}));
            // Subtracting the start of the list turns the member's pointer into its index, from
            // which the iterator for erase is made.
            club.members.erase(club.members.begin() + (member - club.members.data()));
            named = true;
            // With its last member gone the club ends. It is destroyed in DissolveClub, so the
            // loop has to go on to the next club without reaching the lines below.
            if (club.members.empty()) {
                DissolveClub(club);
                continue;
            }
            if (leader) {
                // The one of the highest class, the longest in the club among equals, leads it.
                auto next = club.members.begin();
                // Only a strictly higher standing replaces the choice, and members are added at
                // the end, so the earlier one wins among equals. With a normal member, officer A
                // and officer B in that order, the standings are 1, 3 and 3, and officer A takes
                // over.
                for (auto m = club.members.begin(); m != club.members.end(); ++m)
                    if (Standing(m->rank) > Standing(next->rank)) next = m;
                next->rank = orvoclub::kClassLeader;
                club.founder = next->character;
                m_server.m_log.Line("club %u: character %u leads it in the place of character %u", club.id,
                                    next->character, character);
                SendToClub(club, 0x80B9,
                           CatalogueBody(0x80B9, {I(0), I(next->character), I(character), I(0)}));
            }
        }
        // Reached with a true condition when the deleted character was still named as founder
        // without being the leader replaced above. The present leader's id takes its place, or 0
        // when no member is of the leader's class.
        if (club.founder == character) {
            club.founder = 0;
            for (const ClubMember& m : club.members)
                if (m.rank == orvoclub::kClassLeader) club.founder = m.character;
            named = true;
        }
        // Clubs that did not name the character are left alone.
        if (named) m_server.KeepClub(club.id);
    }
}

// An invitation by name: the invited character, in no club, finds it among its club entries,
// at once when it plays, else the next time it asks for them.
void ServerClubs::OnClubInvite(Client& client, const Request& request) {
    // The checks run from the acting member to the invited character to the club's room, and
    // nothing is stored until all have passed. The invited character need not be on line.
    Club* club = nullptr;
    ClubMember* own = ActingMember(client, request.U32(1), orvoclub::kRightInvite, &club);
    if (!own) return;
    CharacterState* invited = m_server.FindCharacterByName(request.Text(2));
    if (!invited) return SendClubError(client, kErrorNoCharacter, "no character of that name");
    if (invited->info.club != -1) return SendClubError(client, kErrorInClub, "the invited is in a club");
    // Tested again when the invitation is accepted, since the club may fill up in between. Waiting
    // invitations do not count as members here.
    if (club->members.size() >= club->limit) return SendClubError(client, kErrorFull, "the club is full");
    for (const ClubApplication& a : club->invitations)
        if (a.character == invited->info.id) return SendClubError(client, kErrorInvited, "invited already");
    // Bounds what a club can pile up in unanswered invitations, and answers with the same code as
    // a full club.
    if (club->invitations.size() >= kMaxInvitations)
        return SendClubError(client, kErrorFull, "too many invitations wait");
    ClubApplication invitation;
    // Board messages draw their ids from this counter too, so an invitation and a message do not
    // get the same number.
    invitation.id = m_server.m_nextMailId++;
    invitation.character = invited->info.id;
    invitation.inviter = own->character;
    invitation.text = club->name;
    invitation.date = OleNow();
    club->invitations.push_back(invitation);
    m_server.KeepClub(club->id);
    m_server.m_log.Line("user %u: character %u invited to club %u by character %u", client.session->userId,
                        invited->info.id, club->id, own->character);
    m_server.Send(client, 0x80B3, {I(0)});
    // A session can stand without a client, so both are tested before anything is sent.
    if (Session* s = m_server.SessionOfCharacter(invited->info.id); s && s->client) {
        SendInvitationEntry(*s->client, *club, invitation);
        m_server.Send(*s->client, 0x80C9, {I(0)});
    }
}

// An invitation as a club entry of kind 4: the club, who sent it and the club's name as its text.
void ServerClubs::SendInvitationEntry(Client& client, const Club& club, const ClubApplication& invitation) {
    // An inviter that is not found gives an empty name. The string is a local so that the pointer
    // handed on below stays valid until Send returns.
    const CharacterState* inviter = m_server.FindCharacter(invitation.inviter);
    const std::u16string name = inviter ? Wide(inviter->info.name) : std::u16string();
    m_server.Send(client, 0x80C8,
                  {I(invitation.id), I(club.id), I(invitation.inviter), P(name.c_str()), P(u"4"),
                   D(invitation.date), P(invitation.text.c_str()), I(int64_t(invitation.text.size()))});
}

// The invited character's answer from its mailbox: accepted, it joins; refused, the
// invitation goes.
void ServerClubs::OnClubInviteAnswer(Client& client, const Request& request) {
    CharacterState* own = client.session->character;
    Club* club = FindClub(request.U32(1));
    const uint32_t entry = request.U32(2);
    const uint16_t answer = uint16_t(request.Int(3));
    if (!own) return SendClubError(client, kErrorNoCharacter, "no character in play");
    if (!club) return SendClubError(client, kErrorNoClub, "no such club");
    // Entry and character must both match, so a character can answer only an invitation addressed
    // to itself, even if it names the id of another.
    auto it = std::find_if(club->invitations.begin(), club->invitations.end(), [&](const ClubApplication& a) {
        return a.id == entry && a.character == own->info.id;
    });
    if (it == club->invitations.end())
        return SendClubError(client, kErrorNoApplication, "no such invitation");
    // Tested before the erase, so that an answer of another value leaves the invitation standing.
    if (answer != kInviteAccept && answer != kInviteRefuse)
        return SendClubError(client, kErrorIllegal, "an answer that is neither yes nor no");
    // From here on the invitation is used up, whatever the answer. A yes that then fails because
    // the club is full, or because the character is in a club, needs a new invitation.
    club->invitations.erase(it);
    m_server.KeepClub(club->id);
    if (answer == kInviteRefuse) {
        m_server.m_log.Line("user %u: character %u refuses the invitation of club %u", client.session->userId,
                            own->info.id, club->id);
        return;
    }
    // The character was in no club when it was invited, but it may have joined one since.
    if (own->info.club != -1) return SendClubError(client, kErrorInClub, "already in a club");
    if (club->members.size() >= club->limit) return SendClubError(client, kErrorFull, "the club is full");
    m_server.m_log.Line("user %u: character %u joins club %u, accepting its invitation",
                        client.session->userId, own->info.id, club->id);
    AddClubMember(*club, *own);
}

// Removes another member by the right to kick. The target comes as a character id, and both its
// entry in the club and the character itself must be found, since the name and the character's
// club fields are needed below.
void ServerClubs::OnClubKick(Client& client, const Request& request) {
    Club* club = nullptr;
    ClubMember* own = ActingMember(client, request.U32(1), orvoclub::kRightKick, &club);
    if (!own) return;
    const uint32_t target = request.U32(2);
    ClubMember* member = MemberOf(*club, target);
    CharacterState* c = m_server.FindCharacter(target);
    if (!member || !c) return SendClubError(client, kErrorNotMember, "not a member of the club");
    // Kicking the leader would leave the club without one; leadership changes hands in
    // OnClubNewLeader instead.
    if (member->rank == orvoclub::kClassLeader || member->character == own->character)
        return SendClubError(client, kErrorNoRight, "the leader and the member itself are not kicked");
    const std::u16string name = Wide(c->info.name);
    // Two messages: this one names who kicked whom, the next is the plain removal that
    // ForgetMember sends too. Both go out before the erase, while the target is still in the
    // member list.
    SendToClub(*club, 0x80BE, CatalogueBody(0x80BE, {I(0), I(own->character), I(0), P(name.c_str())}));
    SendToClub(*club, 0x80B8, CatalogueBody(0x80B8, {I(club->id), I(target), I(0)}));
    // After this line neither own nor member may be used, as both point into the list. What
    // follows works with the target's id and with the character.
    club->members.erase(club->members.begin() + (member - club->members.data()));
    m_server.KeepClub(club->id);
    LeaveClub(*c);
    m_server.m_log.Line("user %u: character %u kicked out of club %u", client.session->userId, target,
                        club->id);
}

// The leadership moves by changing two classes in one request, so that the club has one leader
// before and after it. The new leader is given by name and must be a member already; it need not
// be on line.
void ServerClubs::OnClubNewLeader(Client& client, const Request& request) {
    Club* club = nullptr;
    ClubMember* own = ActingMember(client, request.U32(1), orvoclub::kRightNewLeader, &club);
    if (!own) return;
    const CharacterState* c = m_server.FindCharacterByName(request.Text(2));
    ClubMember* member = c ? MemberOf(*club, c->info.id) : nullptr;
    if (!member) return SendClubError(client, kErrorNotMember, "not a member of the club");
    // Without this the two assignments below would hit the same entry, leader first and officer
    // after, and the club would be left without a leader.
    if (member == own) return SendClubError(client, kErrorIllegal, "the leader names itself");
    member->rank = orvoclub::kClassLeader;
    own->rank = orvoclub::kClassOfficer;
    // The club list names its leader where it named the founder.
    club->founder = member->character;
    m_server.KeepClub(club->id);
    SendToClub(*club, 0x80B9, CatalogueBody(0x80B9, {I(0), I(member->character), I(own->character), I(0)}));
    m_server.m_log.Line("user %u: club %u has a new leader, character %u", client.session->userId, club->id,
                        member->character);
}

// Disbanding: a club of other members waits a day for its leader to change its mind; a club
// of its leader alone ends at once, as nobody is there to be told.
void ServerClubs::OnClubDisband(Client& client, const Request& request) {
    Club* club = nullptr;
    ClubMember* own = ActingMember(client, request.U32(1), orvoclub::kRightDisband, &club);
    if (!own) return;
    if (club->members.size() == 1) {
        // Told it would end in a day, its leader would wait for a club that is already gone.
        m_server.m_log.Line("user %u: club %u disbanded by its leader alone", client.session->userId,
                            club->id);
        DissolveClub(*club);
        return;
    }
    // Only a flag is set here; members, coins and rights stay as they are, and OnClubCancelDisband
    // can take it back.
    club->disbanding = true;
    m_server.KeepClub(club->id);
    m_server.m_log.Line("user %u: club %u disbanding", client.session->userId, club->id);
    SendToClub(*club, 0x80BA, CatalogueBody(0x80BA, {I(club->id), I(0)}));
}

// Takes the waiting end back, by the same right that started it. A club that is not waiting gets
// an error and no message to its members.
void ServerClubs::OnClubCancelDisband(Client& client, const Request& request) {
    Club* club = nullptr;
    ClubMember* own = ActingMember(client, request.U32(1), orvoclub::kRightDisband, &club);
    if (!own) return;
    if (!club->disbanding) return SendClubError(client, kErrorNotDisbanding, "the club is not disbanding");
    club->disbanding = false;
    m_server.KeepClub(club->id);
    SendToClub(*club, 0x80BB, CatalogueBody(0x80BB, {I(club->id)}));
}

// Gives a member another class. The member is found by name, and the acting member can change
// neither its own class nor the leader's.
void ServerClubs::OnClubChangeClass(Client& client, const Request& request) {
    Club* club = nullptr;
    ClubMember* own = ActingMember(client, request.U32(1), orvoclub::kRightClass, &club);
    if (!own) return;
    const CharacterState* c = m_server.FindCharacterByName(request.Text(2));
    ClubMember* member = c ? MemberOf(*club, c->info.id) : nullptr;
    const int64_t klass = request.Int(3);
    if (!member) return SendClubError(client, kErrorNotMember, "not a member of the club");
    // The classes that can be given run from 0 to just below the leader's. The leader's own is
    // left to OnClubNewLeader, which lowers the old leader in the same step.
    if (member == own || member->rank == orvoclub::kClassLeader || klass < 0 ||
        klass >= orvoclub::kClassLeader)
        return SendClubError(client, kErrorNoRight, "a class it cannot give");
    // The range was tested on the full 64-bit number. Narrowed before the test, 65536 would have
    // passed as class 0.
    member->rank = uint16_t(klass);
    m_server.KeepClub(club->id);
    SendToClub(*club, 0x80BF, CatalogueBody(0x80BF, {I(0), I(member->character), I(klass)}));
    m_server.m_log.Line("user %u: character %u of club %u is of class %lld now", client.session->userId,
                        member->character, club->id, static_cast<long long>(klass));
}

// A member opens its club's view: the board's messages come to it.
void ServerClubs::OnClubViewEnter(Client& client, const Request& request) {
    Club* club = nullptr;
    // No particular right is asked: a member of whatever class may read the board.
    if (!ActingMember(client, request.U32(1), 0, &club)) return;
    // The same message that OnClubBoard sends for a new entry. Its sixth value is 0 for an entry
    // that stands and 1 for one that is removed.
    for (const ClubBoardMessage& m : club->board)
        m_server.Send(client, 0x80C0,
                      {I(club->id), D(m.date), P(m.author.c_str()), I(m.id), I(m.kind), I(0),
                       P(m.text.c_str()), I(int64_t(m.text.size()))});
}

// OnClubViewEnter keeps no record of who has the view open, so there is nothing to undo.
void ServerClubs::OnClubViewLeave(Client&, const Request&) {}

// Writes a note, sets the placard or deletes a note, depending on the kind in the request. Changes
// go to the whole club, not just to those who have the view open.
void ServerClubs::OnClubBoard(Client& client, const Request& request) {
    const uint8_t kind = uint8_t(request.Int(4));
    // The kind has to be read first because it decides which right ActingMember asks for. An
    // unknown kind is held to the right to delete notes and then refused further down.
    const uint32_t right = kind == kBoardPlacard ? orvoclub::kRightPlacard
                           : kind == kBoardNote  ? orvoclub::kRightWriteNote
                                                 : orvoclub::kRightDeleteNote;
    Club* club = nullptr;
    ClubMember* own = ActingMember(client, request.U32(1), right, &club);
    if (!own) return;
    auto& board = club->board;
    if (kind == kBoardDelete) {
        const uint32_t id = request.U32(2);
        // Only a note can be deleted this way; the id of the placard finds nothing, and the
        // placard goes when another replaces it.
        auto it = std::find_if(board.begin(), board.end(),
                               [&](const ClubBoardMessage& m) { return m.id == id && m.kind == 0; });
        if (it == board.end()) return SendClubError(client, kErrorIllegal, "no such note");
        // Copied because the message below still needs the date, the author and the id after the
        // entry is erased.
        const ClubBoardMessage gone = *it;
        board.erase(it);
        m_server.KeepClub(club->id);
        SendToClub(*club, 0x80C0,
                   CatalogueBody(0x80C0, {I(club->id), D(gone.date), P(gone.author.c_str()), I(gone.id), I(0),
                                          I(1), P(u""), I(0)}));
        return;
    }
    if (kind != kBoardPlacard && kind != kBoardNote)
        return SendClubError(client, kErrorIllegal, "a board kind it has not");
    const char16_t* text = request.Text(5);
    const size_t limit = kind == kBoardNote ? kNoteUnits : kPlacardUnits;
    // An empty text and one over the limit are both refused, not shortened: a note of 120 units
    // passes, one of 121 does not.
    if (Units(text) == 0 || Units(text) > limit)
        return SendClubError(client, kErrorComment, "a text of a wrong length");
    ClubBoardMessage m;
    m.id = m_server.m_nextMailId++;
    m.kind = kind == kBoardNote ? 0 : 1;
    m.date = OleNow();
    m.author = Wide(client.session->character->info.name);
    m.text = Cut(text, limit);
    // A new placard takes the place of the old one, so at most one stands. A note that finds 100
    // others pushes out the first of them, which is the oldest since entries are added at the end.
    // The number of notes therefore stays at 100, and the placard is not counted.
    if (m.kind == 1)
        board.erase(
            std::remove_if(board.begin(), board.end(), [](const ClubBoardMessage& b) { return b.kind == 1; }),
            board.end());
    else if (std::count_if(board.begin(), board.end(),
                           [](const ClubBoardMessage& b) { return b.kind == 0; }) >= int64_t(kMaxNotes))
        board.erase(
            std::find_if(board.begin(), board.end(), [](const ClubBoardMessage& b) { return b.kind == 0; }));
    board.push_back(m);
    m_server.KeepClub(club->id);
    m_server.m_log.Line("user %u: club %u board %s %u", client.session->userId, club->id,
                        m.kind ? "placard" : "note", m.id);
    SendToClub(*club, 0x80C0,
               CatalogueBody(0x80C0, {I(club->id), D(m.date), P(m.author.c_str()), I(m.id), I(m.kind), I(0),
                                      P(m.text.c_str()), I(int64_t(m.text.size()))}));
}

// An item of the uniform (upper garment, pants or the PR item of either sex), paid by the club.
void ServerClubs::OnClubUniformItem(Client& client, const Request& request) {
    Club* club = nullptr;
    ClubMember* own = ActingMember(client, request.U32(1), orvoclub::kRightUniform, &club);
    if (!own) return;
    const uint32_t item = request.U32(2);
    const int64_t slot = request.Int(3);
    // Slots 12 apart hold the same garment: slot 15 gives 15 % 12 = 3, as slot 3 does. The slots
    // that pass are 2, 3, 5, 14, 15 and 17.
    const int64_t kind = slot % 12;
    // The range is tested along with the kind, before the slot is used as an index into the stored
    // uniform.
    if (slot < 0 || slot >= kUniformSlots || (kind != 2 && kind != 3 && kind != 5))
        return SendClubError(client, kErrorUniformSlot, "a slot the uniform has not");
    // Tested before anything is taken, so that the coins cannot fall below zero. The slot was
    // tested earlier, so a wrong one costs nothing.
    if (club->funds < orvoclub::kUniformItemCost)
        return SendClubError(client, kErrorCoins, "not enough coins");
    club->funds -= orvoclub::kUniformItemCost;
    KOGPut32(&club->uniforms[size_t(slot) * 4], item);
    m_server.KeepClub(club->id);
    SendToClub(*club, 0x80C2, CatalogueBody(0x80C2, {I(club->id), I(item), I(own->character), I(slot)}));
    SendClubFunds(*club);
}

// The club's attributes raised: every level up to the new one is paid, none above the cap of the
// club's level.
void ServerClubs::OnClubAttributes(Client& client, const Request& request) {
    Club* club = nullptr;
    ClubMember* own = ActingMember(client, request.U32(1), orvoclub::kRightAttributes, &club);
    if (!own) return;
    // Bit i of the mask chooses attribute i, and byte i of the wanted levels is read only for a
    // chosen one.
    const uint32_t mask = request.U32(2);
    const uint8_t* wanted = request.Bytes(3);
    const orvoclub::Level* level = orvoclub::LevelOf(club->level);
    if (!wanted || !level) return SendClubError(client, kErrorIllegal, "no levels");
    int32_t cost = 0;
    // The new levels are gathered in a copy. A refusal part way through the loop, or for want of
    // coins, thus leaves the club as it was. The copy has eight entries, so kAttributeCount may
    // not exceed that.
    std::array<uint8_t, 8> levels = club->attributes;
    for (int i = 0; i < orvoclub::kAttributeCount; ++i) {
        if ((mask & (1u << i)) == 0) continue;
        // A level equal to the held one passes and costs nothing.
        if (wanted[i] < club->attributes[i] || wanted[i] > level->caps[i])
            return SendClubError(client, kErrorOverCap, "a level above the cap or below the held one");
        // From 2 to 5 the club pays the prices of levels 3, 4 and 5 added together; the levels it
        // already holds are not paid again.
        for (int l = club->attributes[i] + 1; l <= wanted[i]; ++l) cost += orvoclub::ClubPrice(i, l);
        levels[i] = wanted[i];
    }
    // The sum over all chosen attributes is tested at once: either all of them are raised or none
    // is.
    if (club->funds < cost) return SendClubError(client, kErrorCoins, "not enough coins");
    club->funds -= cost;
    club->attributes = levels;
    m_server.KeepClub(club->id);
    m_server.m_log.Line("user %u: club %u attributes raised for %d coins", client.session->userId, club->id,
                        cost);
    SendToClub(*club, 0x80C3, CatalogueBody(0x80C3, {I(club->id), I(club->funds), P(levels.data())}));
}

// The emblem (paid) or the explanation changed.
void ServerClubs::OnClubInformation(Client& client, const Request& request) {
    Club* club = nullptr;
    ClubMember* own = ActingMember(client, request.U32(1), orvoclub::kRightInformation, &club);
    if (!own) return;
    const uint32_t emblem = request.U32(2);
    // One request changes one thing. When a text comes with it, the emblem it also carries is not
    // looked at and no coins are taken.
    const bool withText = uint16_t(request.Int(3)) != kNoExplanation && request.Int(3) != 0;
    if (withText) {
        const char16_t* text = request.Text(4);
        // Checked before the old explanation is overwritten, so a text that is too long leaves the
        // old one in place.
        if (Units(text) > kExplanationUnits)
            return SendClubError(client, kErrorComment, "too long an explanation");
        club->explanation = Cut(text, kExplanationUnits);
    } else if (emblem != club->emblem) {
        if (club->funds < orvoclub::kEmblemChangeCost)
            return SendClubError(client, kErrorCoins, "not enough coins");
        club->funds -= orvoclub::kEmblemChangeCost;
        club->emblem = emblem;
    }
    // A request that repeats the present emblem arrives here too: nothing was paid, yet the club
    // is still told its information.
    m_server.KeepClub(club->id);
    m_server.m_log.Line("user %u: club %u information changed", client.session->userId, club->id);
    SendToClub(*club, 0x80C5,
               CatalogueBody(0x80C5, {I(club->id), I(club->emblem), I(club->funds),
                                      I(int64_t(club->explanation.size())), P(club->explanation.c_str())}));
}

// A member's bonus: each chosen level up to the club's own, paid from the club's coins, for a week.
void ServerClubs::OnClubBonus(Client& client, const Request& request) {
    Club* club = nullptr;
    ClubMember* own = ActingMember(client, request.U32(1), orvoclub::kRightBuyBonus, &club);
    if (!own) return;
    // ActingMember has already refused a session without a character, so there is one here.
    CharacterState& c = *client.session->character;
    const uint32_t mask = request.U32(2);
    uint8_t wanted[8];
    // The eight wanted levels arrive as two numbers of four bytes each. Laid out one after the
    // other, they give byte i for attribute i.
    KOGPut32(wanted, request.U32(3));
    KOGPut32(wanted + 4, request.U32(4));
    // Only the low eight bits can choose an attribute, so higher ones alone count as nothing
    // chosen.
    if ((mask & 0xFF) == 0) return SendClubError(client, kErrorNothingChosen, "no attribute chosen");
    int32_t cost = 0;
    std::array<uint8_t, 8> levels{};
    for (int i = 0; i < orvoclub::kAttributeCount; ++i) {
        if ((mask & (1u << i)) == 0) continue;
        if (wanted[i] > club->attributes[i])
            return SendClubError(client, kErrorOverCap, "above the club's level");
        // PersonalPrice is asked once, for the wanted level itself, where the club's own levels
        // are paid step by step. What the member held before makes no difference to the price.
        cost += orvoclub::PersonalPrice(i, wanted[i]);
        levels[i] = wanted[i];
    }
    if (club->funds < cost) return SendClubError(client, kErrorCoins, "not enough coins");
    club->funds -= cost;
    // The purchase replaces the earlier bonus and does not add to it. A member with attribute 0 at
    // level 3 that now buys only attribute 1 at level 2 is left with 0 and 2.
    c.bonusLevels = levels;
    // OleNow counts in days, so the days are added as they are. The time runs from now, whatever
    // was left of an earlier bonus.
    c.bonusExpiry = OleNow() + orvoclub::kBonusDays;
    // Adds up the club coins spent on this member over its purchases, until LeaveClub sets it back
    // to 0.
    c.clubValue += uint32_t(cost);
    m_server.KeepClub(club->id);
    m_server.Keep(c);
    m_server.m_log.Line("user %u: character %u bought a club bonus for %d coins", client.session->userId,
                        c.info.id, cost);
    // The bonus is the buyer's own, so only the buyer hears of it; the club's remaining coins then
    // go to everybody.
    m_server.Send(client, 0x80C6, {I(club->id), I(c.clubValue), D(c.bonusExpiry), P(levels.data())});
    SendClubFunds(*club);
}

// The next level: enough members and coins (and the item when the level asks for one).
void ServerClubs::OnClubLevelUp(Client& client, const Request& request) {
    Club* club = nullptr;
    ClubMember* own = ActingMember(client, request.U32(1), orvoclub::kRightLevelUp, &club);
    if (!own) return;
    const orvoclub::Level* level = orvoclub::LevelOf(club->level);
    // The conditions of the step stand in the present level's row, the new member limit in the
    // next one's. Without a next row the club is at the top.
    const orvoclub::Level* next = orvoclub::LevelOf(club->level + 1);
    if (!level || !next) return SendClubError(client, kErrorTopLevel, "the top level");
    if (club->members.size() < level->membersForNext)
        return SendClubError(client, kErrorMembers, "too few members");
    if (club->funds < level->coinsForNext) return SendClubError(client, kErrorCoins, "not enough coins");
    if (level->itemForNext != -1) return SendClubError(client, kErrorNoItem, "the level's item is missing");
    club->funds -= level->coinsForNext;
    club->level = next->level;
    // The limit is kept in the club itself, and it is this copy that invitations and their answers
    // are tested against.
    club->limit = next->memberLimit;
    m_server.KeepClub(club->id);
    m_server.m_log.Line("user %u: club %u reaches level %u", client.session->userId, club->id, club->level);
    SendToClub(*club, 0x80C7,
               CatalogueBody(0x80C7, {I(club->id), I(own->character), I(club->level), I(0), I(club->funds)}));
}

// A character's own setting, for which membership is enough and no right is asked. Any number but
// 0 is kept as 1, and the answer carries the value kept.
void ServerClubs::OnClubWearUniform(Client& client, const Request& request) {
    CharacterState* own = client.session->character;
    if (!own || own->info.club == -1) return SendClubError(client, kErrorNotMember, "not in a club");
    own->showUniform = request.Int(1) != 0 ? 1 : 0;
    m_server.Keep(*own);
    m_server.Send(client, 0x80CF, {I(own->showUniform)});
}

// The club's information as the club screen caches it (offsets of the message's body).
void ServerClubs::OnClubInfo(Client& client, const Request& request) {
    // No membership is asked for: the information of any club that exists can be read by its id.
    Club* club = FindClub(request.U32(1));
    if (!club) return SendClubError(client, kErrorNoClub, "no such club");
    // Filled with zeros, so that offsets not written below go out as 0.
    std::vector<uint8_t> info(kInfoSize, 0), extra(kInfoExtraSize, 0);
    // Turns an offset of the message's body into a place in one of the two blocks: 76 is info[72],
    // 312 is extra[4]. The blocks are separate in memory, so a field may not run across offset
    // 308.
    auto at = [&](size_t bodyOffset) {
        return bodyOffset < 308 ? &info[bodyOffset - 4] : &extra[bodyOffset - 308];
    };
    // Stays null when the leader's character is not found, and the name then goes out empty.
    const CharacterState* leader = nullptr;
    for (const ClubMember& m : club->members)
        if (m.rank == orvoclub::kClassLeader) leader = m_server.FindCharacter(m.character);
    const orvoclub::Level* level = orvoclub::LevelOf(club->level);
    KOGPut32(at(4), club->id);
    KOGPutFixedText(at(8), club->name.c_str(), 32);
    KOGPutFixedText(at(76), leader ? Wide(leader->info.name).c_str() : u"", 32);
    KOGPut32(at(140), uint32_t(club->points));
    KOGPut32(at(144), uint32_t(club->funds));
    KOGPut32(at(148), club->emblem);
    KOGPut16(at(152), club->level);
    KOGPut64(at(164), platform::DoubleBits(club->disbanding ? OleNow() + 1.0 : 0.0));
    // 24 items of four bytes fill offsets 204 to 299, right up to the attributes.
    for (int slot = 0; slot < kUniformSlots; ++slot)
        KOGPut32(at(204 + size_t(slot) * 4), UniformItem(*club, slot));
    // The eight levels take offsets 300 to 307, the last bytes of the first block.
    std::copy(club->attributes.begin(), club->attributes.end(), at(300));
    KOGPut16(at(308), uint16_t(club->members.size()));
    KOGPut16(at(310), level ? level->membersForNext : 0);
    KOGPut16(at(312), club->limit);
    // A club whose level has no row in the rules gets -1 here, the value that asks for no item,
    // and 0 in the other fields about the next level.
    KOGPut32(at(316), uint32_t(level ? level->itemForNext : -1));
    KOGPut32(at(320), uint32_t(level ? level->coinsForNext : 0));
    KOGPut16(at(324), level ? level->itemCountForNext : 0);
    const std::u16string& text = club->explanation;
    m_server.Send(client, 0x80CD,
                  {I(club->id), P(info.data()), P(extra.data()), I(int64_t(text.size())), P(text.c_str())});
}

}  // namespace orvoserver
