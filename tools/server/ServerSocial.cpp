// Chat, friends and enemies with their on-line presence, mail and the server's notices, all
// kept in memory only.

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <set>

#include "net/KOGListLayouts.h"
#include "server/GameServerState.h"

namespace orvoserver {

namespace {

constexpr uint32_t kNoSuchCharacter = 1;
constexpr uint32_t kAlreadyListed = 2;
constexpr uint32_t kOneself = 3;
constexpr uint32_t kNoCharacter = 4;
// The mail codes reuse the numbers 2 and 3 of the relation codes. They do not clash, since mail
// refusals go out under 0x8063 and relation refusals under messages of their own.
constexpr uint32_t kMailboxFull = 2;
constexpr uint32_t kNoSuchItem = 3;
// Counted in UTF-16 units, not in letters; a character outside the basic plane takes two.
constexpr size_t kMaxTitleUnits = 64;
constexpr size_t kMaxMailUnits = 2000;
constexpr size_t kMaxChatRecipients = 64;
constexpr uint8_t kLocationLobby = 0;
constexpr uint8_t kLocationGame = 3;
constexpr int16_t kFirstBagPosition = 100;

// What may go with a mail, as the screens offer it: an object in the bag (none that is worn or
// in a slot), a garment or emblem still wrapped, a ticket neither in use nor run out.
bool MayGoWithMail(const ItemObject& object) {
    if (object.position < kFirstBagPosition) return false;
    // Only tabs up to kEmblemTab are held to the started test; an object of a later tab may be
    // started and still go.
    if (object.tab <= kEmblemTab && object.started) return false;
    return !(object.tab == kTicketTab && (object.inUse || object.expired));
}

std::string DateText() {
    // The date is the server's local time. localtime_r fills the caller's own struct, so no buffer
    // is shared with other callers.
    const std::time_t now = std::time(nullptr);
    std::tm t{};
    localtime_r(&now, &t);
    char text[64];
    // tm_year counts from 1900 and tm_mon from 0, so 126 and 0 print as 2026-01.
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.tm_year + 1900, t.tm_mon + 1,
                  t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
    return text;
}

// The text comes by value, so shortening it leaves the caller's string as it was.
std::u16string Cut(std::u16string text, size_t units) {
    if (text.size() > units) text.resize(units);
    return text;
}

}  // namespace

// ---- Chat ----

// A lobby line goes to the lobby's members with the channel word it was sent with, which
// the receivers compare with their own channel.
void ServerSocial::OnChatLobby(Client& client, const Request& request) {
    Session& session = *client.session;
    // Lobby 0 stands for being in none; the line is then dropped without an answer.
    if (!session.lobby) return;
    const std::u16string text = TextOfBytes(request.Bytes(3), request.U32(2));
    const std::u16string name = m_server.DisplayName(session);
    m_server.m_roomPart->SendToLobby(
        session.lobby, 0x304E,
        CatalogueBody(0x304E, {I(session.lobby), I(session.userId), P(name.c_str()), P(text.c_str()),
                               I(uint16_t(request.Int(1)))}));
}

void ServerSocial::OnChatToPlayers(Client& client, const Request& request) {
    Session& session = *client.session;
    const uint32_t count = request.U32(1), textLength = request.U32(2);
    // The tail holds the recipients first, four bytes each, and the text straight after them.
    const uint8_t* tail = request.Bytes(4);
    const uint64_t tailLength = uint64_t(request.Int(5));
    // This must pass before the tail is read, since both the ids and the text are found by lengths
    // the client sent. The sum is made in 64 bits so that a large textLength cannot wrap it: 2
    // recipients and 10 bytes of text need a tail of at least 18.
    if (count > kMaxChatRecipients || uint64_t(4) * count + textLength > tailLength) {
        m_server.m_log.Line("user %u: chat line whose recipients or text run past the body; dropped",
                            session.userId);
        return;
    }
    const std::u16string text = TextOfBytes(tail + 4 * count, textLength);
    const std::u16string name = m_server.DisplayName(session);
    // The body is the same for all recipients, so it is built once and sent as it stands.
    const std::vector<uint8_t> line =
        CatalogueBody(0x303C, {I(session.userId), P(name.c_str()), P(text.c_str()), I(0), I(request.Int(3))});
    // Holds user ids, not the numbers received, so a player named twice, once by each kind of
    // number, still gets one line.
    std::set<uint32_t> sent;
    for (uint32_t i = 0; i < count; ++i) {
        // The id is little-endian: the bytes 01 02 00 00 give 513. The top byte is widened to
        // unsigned before its shift, which keeps it out of a signed int's sign bit.
        const uint32_t to = uint32_t(tail[4 * i] | tail[4 * i + 1] << 8 | tail[4 * i + 2] << 16 |
                                     uint32_t(tail[4 * i + 3]) << 24);
        // The screens name their players by character (the room's seats, the match's entries).
        Session* target = m_server.FindSession(to);
        // A character id is tried only when FindSession knows no such number, so a number that
        // would fit both goes to FindSession's match.
        if (target == nullptr) target = m_server.SessionOfCharacter(to);
        // The insert stands last so that it runs only for a target that can be reached; its result
        // tells whether this user was served before.
        if (target && target->client && sent.insert(target->userId).second)
            m_server.SendBody(*target->client, 0x303C, line);
    }
}

void ServerSocial::OnChatWhisper(Client& client, const Request& request) {
    Session& session = *client.session;
    const std::u16string target = request.Text(1);
    CharacterState* c = m_server.FindCharacterByName(target);
    Session* to = c ? m_server.SessionOfCharacter(c->info.id) : nullptr;
    // An unknown name, a character not in play and a session without a connection all get the same
    // answer, which carries the name as it was asked for.
    if (!to || !to->client) {
        m_server.Send(client, 0x3065, {P(target.c_str())});
        return;
    }
    const std::u16string text = TextOfBytes(request.Bytes(4), request.U32(2));
    const std::u16string name = m_server.DisplayName(session);
    // A whisper uses the same message as a line to chosen players. The sender gets no copy back
    // from here.
    m_server.Send(*to->client, 0x303C,
                  {I(session.userId), P(name.c_str()), P(text.c_str()), I(0), I(request.Int(3))});
}

// A yell reaches everyone on the server; the channel word goes with it, and receivers on
// another channel leave it out.
void ServerSocial::OnChatShout(Client& client, const Request& request) {
    Session& session = *client.session;
    const std::u16string text = TextOfBytes(request.Bytes(3), request.U32(2));
    const std::u16string name = m_server.DisplayName(session);
    const std::vector<uint8_t> line = CatalogueBody(
        0x3048,
        {I(session.lobby), I(session.userId), P(name.c_str()), P(text.c_str()), I(uint16_t(request.Int(1)))});
    // The sender is among the sessions and receives the yell too. A session can be without a
    // client, hence the test.
    for (auto& [id, s] : m_server.m_sessions)
        if (s->client) m_server.SendBody(*s->client, 0x3048, line);
}

// Club lines (and officers' lines, flagged) go to the club's members in play; a sender
// outside the club named gets nothing sent.
void ServerSocial::SendClubLine(Client& client, const Request& request, uint8_t officers) {
    Session& session = *client.session;
    const int32_t club = int32_t(request.U32(1));
    // A club of -1 means none. It is tested apart from the comparison, because a request naming
    // club -1 would otherwise match a character without a club and reach all others without one.
    if (!session.character || session.character->info.club == -1 || session.character->info.club != club) {
        m_server.m_log.Line("user %u: club line for club %d, which is not the sender's; dropped",
                            session.userId, club);
        return;
    }
    const std::u16string text = TextOfBytes(request.Bytes(3), request.U32(2));
    const std::u16string name = m_server.DisplayName(session);
    // The officers word only marks the line; the loop below sends a marked line to the same
    // members as an unmarked one.
    const std::vector<uint8_t> line = CatalogueBody(
        0x3049, {I(club), I(session.userId), I(officers), P(name.c_str()), P(text.c_str()), I(0)});
    for (auto& [id, s] : m_server.m_sessions)
        if (s->client && s->character && s->character->info.club == club)
            m_server.SendBody(*s->client, 0x3049, line);
}

void ServerSocial::OnChatClub(Client& client, const Request& request) {
    SendClubLine(client, request, 0);
}

void ServerSocial::OnChatOfficers(Client& client, const Request& request) {
    SendClubLine(client, request, 1);
}

// ---- Friends and enemies ----

std::vector<uint8_t> ServerSocial::RelationStatus(const Session& session) const {
    // The session must have a character, which is read below without a test. The callers reach
    // this through SessionOfCharacter or with a session whose character they have already used.
    uint32_t lobbyText = 0;
    // Only the first channel's lobbies are searched, and there must be at least one channel. A
    // lobby not found there, or none, leaves the text at 0.
    for (const LobbyInfo& l : m_server.m_data.channels.front().lobbies)
        if (l.id == session.lobby) lobbyText = l.text;
    // Sitting in a room is not enough: while the room's match is idle the player is reported as in
    // the lobby.
    const bool playing = session.room && session.room->match.phase != MatchState::Idle;
    std::vector<uint8_t> status;
    AppendFields(status, KOGLists::kRelationStatus,
                 {I(session.character->info.sex), I(playing ? kLocationGame : kLocationLobby), I(lobbyText),
                  I(0), I(0), I(session.character->info.experience), I(0)});
    return status;
}

void ServerSocial::AddRelation(Session& session, uint32_t target, bool friendList) {
    // Friends and enemies share this code and differ in their message ids, so the flag picks the
    // pair once for all the answers below.
    const uint16_t okId = friendList ? 0x3033 : 0x3037, errorId = friendList ? 0x3032 : 0x3036;
    CharacterState* own = session.character;
    CharacterState* other = m_server.FindCharacter(target);
    // Looked up before the checks so that a refusal can carry the name whenever the character
    // exists.
    const std::u16string otherName = other ? Wide(other->info.name) : std::u16string();
    auto refuse = [&](uint32_t result) {
        m_server.Send(*session.client, errorId, {I(result), P(otherName.c_str())});
    };
    // The order decides which code is sent. A missing own character comes first, as the later
    // checks would read through it or compare with it.
    if (!own) return refuse(kNoCharacter);
    if (!other) return refuse(kNoSuchCharacter);
    if (other == own) return refuse(kOneself);
    // Friends and enemies live in one map keyed by character, so a character is one or the other.
    // A friend has to be removed before it can be blocked.
    if (own->relations.count(target)) return refuse(kAlreadyListed);
    own->relations[target] = Relation{friendList, {}};
    m_server.Keep(*own);
    m_server.m_log.Line("user %u: character %u %s character %u", session.userId, own->info.id,
                        friendList ? "befriends" : "blocks", target);
    // A blocked character's answer ends here without any status, so the player learns nothing of
    // whether that character is on line.
    if (!friendList) {
        m_server.Send(*session.client, okId, {I(target), P(otherName.c_str()), I(0)});
        return;
    }
    Session* online = m_server.SessionOfCharacter(target);
    // A friend who is not on line has an empty status, sent with length 0.
    const std::vector<uint8_t> status = online ? RelationStatus(*online) : std::vector<uint8_t>();
    m_server.Send(*session.client, okId,
                  {I(target), P(otherName.c_str()), I(1), P(status.data()), I(int64_t(status.size()))});
}

void ServerSocial::DeleteRelation(Session& session, uint32_t target, bool friendList) {
    CharacterState* own = session.character;
    // Without a character there is no map to search, so the iterator is a mere placeholder. The
    // condition below tests own first and so does not compare it.
    auto it = own ? own->relations.find(target) : decltype(own->relations.end()){};
    // An entry of the other kind counts as absent: asking to remove a friend who is in fact listed
    // as an enemy removes nothing and is refused.
    if (!own || it == own->relations.end() || it->second.isFriend != friendList) {
        m_server.Send(*session.client, friendList ? 0x3034 : 0x3038,
                      {I(own ? kNoSuchCharacter : kNoCharacter)});
        return;
    }
    own->relations.erase(it);
    m_server.Keep(*own);
    m_server.m_log.Line("user %u: character %u removes %s %u", session.userId, own->info.id,
                        friendList ? "friend" : "blocked", target);
    // The listed character may no longer exist. The entry is removed all the same, and the answer
    // then has an empty name.
    CharacterState* other = m_server.FindCharacter(target);
    const std::u16string name = other ? Wide(other->info.name) : std::u16string();
    m_server.Send(*session.client, friendList ? 0x3035 : 0x3039, {I(target), P(name.c_str())});
}

void ServerSocial::ChangeComment(Session& session, uint32_t target, const char16_t* comment,
                                 bool friendList) {
    CharacterState* own = session.character;
    auto it = own ? own->relations.find(target) : decltype(own->relations.end()){};
    // As in DeleteRelation, the entry must be of the kind the request speaks of, and own is tested
    // before the iterator is used.
    const bool ok = own && it != own->relations.end() && it->second.isFriend == friendList;
    if (ok) it->second.comment = Cut(comment, 31);
    if (ok) m_server.Keep(*own);
    // Four ids tell list and outcome apart, so the answer needs no result code.
    const uint16_t id = friendList ? (ok ? 0x306D : 0x306F) : (ok ? 0x306E : 0x3070);
    m_server.Send(*session.client, id, {I(target), P(comment)});
}

void ServerSocial::OnAddFriend(Client& client, const Request& request) {
    AddRelation(*client.session, request.U32(2), true);
}
void ServerSocial::OnAddEnemy(Client& client, const Request& request) {
    AddRelation(*client.session, request.U32(2), false);
}
void ServerSocial::OnAddFriendByName(Client& client, const Request& request) {
    CharacterState* c = m_server.FindCharacterByName(request.Text(2));
    // A name that fits no one is answered here, with the name as typed, because AddRelation takes
    // an id and would have no name to return.
    if (!c) {
        m_server.Send(client, 0x3032, {I(kNoSuchCharacter), P(request.Text(2))});
        return;
    }
    AddRelation(*client.session, c->info.id, true);
}
void ServerSocial::OnAddEnemyByName(Client& client, const Request& request) {
    CharacterState* c = m_server.FindCharacterByName(request.Text(2));
    // The same answer as for a friend's name, under the enemy list's error id.
    if (!c) {
        m_server.Send(client, 0x3036, {I(kNoSuchCharacter), P(request.Text(2))});
        return;
    }
    AddRelation(*client.session, c->info.id, false);
}
void ServerSocial::OnDeleteFriend(Client& client, const Request& request) {
    DeleteRelation(*client.session, request.U32(2), true);
}
void ServerSocial::OnDeleteEnemy(Client& client, const Request& request) {
    DeleteRelation(*client.session, request.U32(2), false);
}
void ServerSocial::OnFriendComment(Client& client, const Request& request) {
    ChangeComment(*client.session, request.U32(2), request.Text(3), true);
}
void ServerSocial::OnEnemyComment(Client& client, const Request& request) {
    ChangeComment(*client.session, request.U32(2), request.Text(3), false);
}

void ServerSocial::SendRelationList(Session& session) {
    CharacterState* own = session.character;
    std::vector<uint8_t> list;
    // The head announces the number of entries, so the loop must append one for every relation,
    // even where the character is gone and its name stays empty.
    AppendFields(list, KOGLists::kRelationHead, {I(int64_t(own->relations.size()))});
    for (const auto& [id, relation] : own->relations) {
        CharacterState* other = m_server.FindCharacter(id);
        Session* online = m_server.SessionOfCharacter(id);
        // Only friends on line get a status. A blocked character still has its on-line word set
        // below, but with a status of length 0.
        const std::vector<uint8_t> status =
            online && relation.isFriend ? RelationStatus(*online) : std::vector<uint8_t>();
        const std::u16string name = other ? Wide(other->info.name) : std::u16string();
        AppendFields(list, KOGLists::kRelationEntry,
                     {I(id), P(name.c_str()), P(relation.comment.c_str()), I(relation.isFriend ? 1 : 0),
                      I(online ? 1 : 0), I(int64_t(status.size())), P(status.data())});
    }
    m_server.SendBody(*session.client, 0x2033, list);
}

// Needs a session with a character. When one goes off line this has to run before its character is
// cleared, since the id is read from it.
void ServerSocial::AnnouncePresence(Session& session, bool online) {
    m_server.m_clubPart->AnnounceClubPresence(session, online);
    const uint32_t id = session.character->info.id;
    const std::vector<uint8_t> status = online ? RelationStatus(session) : std::vector<uint8_t>();
    for (auto& [user, other] : m_server.m_sessions) {
        if (other.get() == &session || !other->character || !other->client) continue;
        // The search is in the other player's list, not in this one's, because friendship is
        // one-sided: if A lists B and B does not list A, A hears of B but B does not hear of A.
        auto it = other->character->relations.find(id);
        if (it == other->character->relations.end() || !it->second.isFriend) continue;
        if (online)
            m_server.Send(*other->client, 0x2034, {I(id), P(status.data()), I(int64_t(status.size()))});
        else
            m_server.Send(*other->client, 0x2035, {I(id)});
    }
}

// ---- Mail ----

// Whether the recipient's mailbox takes one more mail of the sending account: fewer than its
// limit in all, and fewer than one sender's share from that account (whichever of its
// characters, made or deleted, sent them), so that no one fills another's mailbox.
static bool MailboxTakes(const GameServer::CharacterState& to, const std::string& account,
                         const ServerData& data) {
    // Counted by account name, so changing characters gives no fresh share. With a limit of 50 and
    // a share of 5, a mailbox of 12 mails, 5 of them from this account, takes no more from it.
    const size_t fromSender = size_t(std::count_if(
        to.mails.begin(), to.mails.end(), [&](const Mail& m) { return m.senderAccount == account; }));
    return to.mails.size() < data.mailLimit && fromSender < data.mailPerSender;
}

// The mailbox as the sender sees it: full once it holds the sender's share.
void ServerSocial::OnCheckMailLimit(Client& client, const Request& request) {
    const uint32_t recipient = request.U32(1);
    CharacterState* c = m_server.FindCharacter(recipient);
    const CharacterState* own = client.session->character;
    // An unknown recipient is answered with a limit and a count of 0.
    const int64_t limit = c ? m_server.m_data.mailLimit : 0;
    int64_t held = c ? int64_t(c->mails.size()) : 0;
    // The answer has no word for a used-up share, so the count is raised to the limit instead.
    // With a limit of 50 and 12 mails held, the sender whose share is spent is told 50 of 50.
    if (c && own && !MailboxTakes(*c, client.session->account->info->name, m_server.m_data))
        held = std::max(held, limit);
    m_server.Send(client, 0x3069, {I(recipient), I(limit), I(held)});
}

void ServerSocial::OnSendMail(Client& client, const Request& request) {
    Session& session = *client.session;
    const uint32_t recipient = request.U32(1);
    CharacterState* to = m_server.FindCharacter(recipient);
    auto refuse = [&](uint32_t result) { m_server.Send(client, 0x8063, {I(recipient), I(result)}); };
    // All refusals come before the first change, so a refused mail uses no id and leaves the
    // sender's items alone.
    if (!session.character) return refuse(kNoCharacter);
    if (!to) return refuse(kNoSuchCharacter);
    if (!MailboxTakes(*to, session.account->info->name, m_server.m_data)) {
        m_server.m_log.Line("user %u: the mailbox of character %u takes no more mail of account %s",
                            session.userId, recipient, session.account->info->name.c_str());
        return refuse(kMailboxFull);
    }
    // An attached item leaves the sender's inventory with the mail; one the sender does not
    // hold, or may not give, refuses the mail.
    std::vector<ItemObject>& items = session.character->items;
    const uint32_t objectId = request.U32(2);
    // Object id 0 means no attachment and matches nothing, so the end iterator stands both for
    // none asked and for not found. The next line tells the two apart by the id.
    auto attached = std::find_if(items.begin(), items.end(), [&](const ItemObject& o) {
        return objectId != 0 && o.objectId == objectId;
    });
    if (objectId != 0 && (attached == items.end() || !MayGoWithMail(*attached))) return refuse(kNoSuchItem);
    Mail mail;
    // Ids come from one counter for the whole server, which OnReadMail and OnDeleteMail rely on to
    // find a mail by its id alone.
    mail.id = m_server.m_nextMailId++;
    mail.sender = int32_t(session.character->info.id);
    mail.senderAccount = session.account->info->name;
    mail.senderName = Wide(session.character->info.name);
    mail.title = Cut(request.Text(5), kMaxTitleUnits);
    mail.text = Cut(request.Text(6), kMaxMailUnits);
    mail.date = DateText();
    if (attached != items.end()) {
        // Copied before the erase, which shifts the later items and makes the iterator unusable.
        // From here on the mail is the item's only holder.
        mail.item = *attached;
        items.erase(attached);
    }
    to->mails.push_back(mail);
    // Both characters changed, the one by the mail and the other by the item it may have lost.
    // Keeping one alone could record the item twice or not at all.
    m_server.Keep(*to);
    m_server.Keep(*session.character);
    m_server.m_log.Line("user %u: mail %u to character %u", session.userId, mail.id, recipient);
    if (mail.item.objectId != 0)
        m_server.m_log.Line("character %u gave object %u (item %u) to character %u",
                            session.character->info.id, mail.item.objectId, mail.item.item, recipient);
    m_server.Send(client, 0x8062, {I(recipient), I(mail.id)});
    // Only a recipient in play is told at once; for others the mail waits in the mailbox.
    if (Session* online = m_server.SessionOfCharacter(recipient); online && online->client)
        m_server.Send(*online->client, 0x3066, {I(recipient)});
}

void ServerSocial::SendMail(Session& session, const Mail& mail) {
    // Counted in bytes: two for each UTF-16 unit of the title and two for its closing zero. A
    // title of 5 units puts the body at 12.
    const int64_t bodyOffset = int64_t(2 * (mail.title.size() + 1));
    m_server.Send(
        *session.client, 0x305B,
        {I(mail.id), I(mail.sender), P(mail.senderName.c_str()), P(mail.title.c_str()), P(mail.text.c_str()),
         P(mail.date.c_str()), I(mail.item.objectId), I(mail.item.item), I(mail.flag), I(bodyOffset)});
}

void ServerSocial::OnMailList(Client& client, const Request&) {
    Session& session = *client.session;
    if (!session.character) return;
    // Listing does not mark a mail as read and hands over no item; both happen in OnReadMail.
    for (const Mail& mail : session.character->mails) SendMail(session, mail);
}

void ServerSocial::OnReadMail(Client& client, const Request& request) {
    Session& session = *client.session;
    if (!session.character) return;
    for (Mail& mail : session.character->mails)
        if (mail.id == request.U32(2)) {
            // Remembered before the flag is set, because the item is handed over at the first
            // reading only.
            const bool first = mail.flag == 0;
            mail.flag = 1;
            if (first) m_server.Keep(*session.character);
            // Sent before the delivery, which clears the object id in the mail, so the reader
            // still sees what came with it.
            SendMail(session, mail);
            if (first && mail.item.objectId != 0) DeliverMailItem(session, mail);
        }
}

// A mail's item joins the reader's inventory at the first free place of its bag tab.
void ServerSocial::DeliverMailItem(Session& session, Mail& mail) {
    CharacterState& c = *session.character;
    ItemObject object = mail.item;
    // Clearing the id takes the item out of the mail, so no later reading can deliver it again or
    // show it as attached.
    mail.item.objectId = 0;
    // A place is taken only by an object of the same tab; the same position in another tab does
    // not count.
    auto taken = [&](int position) {
        return std::any_of(c.items.begin(), c.items.end(), [&](const ItemObject& o) {
            return o.tab == object.tab && o.position == position;
        });
    };
    // Starts at the first bag position, below which lie worn objects and slots. With 100 and 102
    // taken the item goes to 101, so gaps are filled first.
    int position = 100;
    while (taken(position)) ++position;
    object.position = int16_t(position);
    c.items.push_back(object);
    m_server.m_log.Line("user %u: item %u (object %u) of mail %u received", session.userId, object.item,
                        object.objectId, mail.id);
    const std::vector<uint8_t> record = ItemObjectRecord(object), values = ItemValues(object);
    // The length given with the values is half their byte count, so it counts two-byte units.
    m_server.Send(*session.client, 0x803E,
                  {I(c.info.id), P(record.data()), P(values.data(), int64_t(values.size() / 2))});
}

void ServerSocial::OnDeleteMail(Client& client, const Request& request) {
    Session& session = *client.session;
    if (!session.character) return;
    auto& mails = session.character->mails;
    const size_t before = mails.size();
    // An item still attached to the mail goes with it; nothing is moved to the inventory here.
    mails.erase(
        std::remove_if(mails.begin(), mails.end(), [&](const Mail& m) { return m.id == request.U32(2); }),
        mails.end());
    // An id that fits no mail leaves the size unchanged and nothing is kept. The client gets no
    // answer in either case.
    if (mails.size() != before) m_server.Keep(*session.character);
}

// ---- Notices ----

void ServerSocial::OnNotice(Client& client, const Request& request) {
    const size_t count = m_server.m_data.notices.size();
    // The requested number wraps round the list: with 3 notices, 4 gives the one at index 1. The
    // test for an empty list comes first, as a remainder by 0 is undefined, and the answer then
    // has an empty text.
    const std::u16string text =
        count ? Wide(m_server.m_data.notices[size_t(request.Int(1)) % count]) : std::u16string();
    m_server.Send(client, 0x2042,
                  {I(int64_t(count)), I(0), P(text.c_str()), I(int64_t(text.size())), I(0), I(0)});
}

}  // namespace orvoserver
