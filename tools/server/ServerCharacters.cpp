// The account's characters as the character screen makes and ends them: the creation of one from the 200-byte
// record the client sends, its deletion, and the two log-on lists the screens wait for (the club list, the
// club commands).

#include <algorithm>
#include <cctype>
#include <ctime>

#include "platform/TextCodec.h"
#include "server/GameServerState.h"

namespace orvoserver {

namespace {

constexpr uint32_t kNewCharacterSize = 200;
constexpr uint32_t kRecordOffset = 12;
constexpr size_t kNameBytes = 64;
constexpr size_t kSexOffset = 64;
constexpr size_t kPartsOffset = 68;
constexpr size_t kMaxCharacters = 3;
constexpr size_t kMaxNameUnits = 16;

// Refusals of a creation and a deletion.
constexpr int32_t kCreateBadRecord = 0;
constexpr int32_t kCreateNameTaken = 1;
constexpr int32_t kCreateFull = 2;
constexpr int32_t kDeleteRefused = 1;

uint32_t ReadU32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// A name in the form it is kept in (UTF-8, read back: a unit that is half of no pair becomes
// U+FFFD), its Latin letters in lower case.
std::u16string Lowered(const std::u16string& name) {
    const bool surrogates =
        std::any_of(name.begin(), name.end(), [](char16_t c) { return c >= 0xD800 && c <= 0xDFFF; });
    std::u16string text = surrogates ? Wide(Narrow(name)) : name;
    for (char16_t& c : text)
        if (c < 0x80) c = char16_t(std::tolower(int(c)));
    return text;
}

// The marks that turn the direction of the text after them: a name holding one shows as
// another name ("\u202EeeL" as "Lee").
bool IsDirectionControl(char16_t c) {
    return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069);
}

}  // namespace

bool AcceptableNameUnits(const std::u16string& name) {
    if (std::any_of(name.begin(), name.end(),
                    [](char16_t c) { return c < 0x20 || c == 0x7F || IsDirectionControl(c); }))
        return false;
    // Every surrogate in its pair, so that the name is kept as it was sent.
    for (size_t i = 0; i < name.size(); ++i) {
        if (name[i] < 0xD800 || name[i] > 0xDFFF) continue;
        if (name[i] > 0xDBFF || i + 1 == name.size() || name[i + 1] < 0xDC00 || name[i + 1] > 0xDFFF)
            return false;
        ++i;
    }
    return true;
}

bool AcceptableCharacterName(const std::u16string& name) {
    if (name.empty() || name.size() > kMaxNameUnits || name.front() == u' ' || name.back() == u' ')
        return false;
    return AcceptableNameUnits(name);
}

bool SameName(const std::u16string& a, const std::u16string& b) {
    return Lowered(a) == Lowered(b);
}

const GameServer::Route GameServer::kCharacterRoutes[] = {
    {0x301E, Serve<&GameServer::OnCreateCharacter>, Gate::Session, 0},
    {0x301F, Serve<&GameServer::OnDeleteCharacter>, Gate::Session, 0},
};
const size_t GameServer::kCharacterRouteCount = sizeof kCharacterRoutes / sizeof kCharacterRoutes[0];

bool GameServer::IsNameTaken(const std::u16string& name) const {
    for (const auto& [id, c] : m_characters)
        if (SameName(Wide(c->info.name), name)) return true;
    return false;
}

void GameServer::OnCreateCharacter(Client& client, const Request& request) {
    Session& session = *client.session;
    AccountState& account = *session.account;
    auto refuse = [&](int32_t code, const char* why) {
        m_log.Line("user %u: character refused: %s", session.userId, why);
        Send(client, 0x3029, {I(code)});
    };
    // The record is the client's: its length and its name are checked before anything is kept.
    if (request.U32(1) != kNewCharacterSize || request.length < kRecordOffset + kNewCharacterSize)
        return refuse(kCreateBadRecord, "the record is not 200 bytes");
    const uint8_t* record = request.body + kRecordOffset;
    const std::u16string name = TextOfBytes(record, uint32_t(kNameBytes));
    if (!AcceptableCharacterName(name))
        return refuse(kCreateBadRecord, "the name is not one a character may take");
    if (IsNameTaken(name)) return refuse(kCreateNameTaken, "the name is taken");
    AccountInfo* info = nullptr;
    for (AccountInfo& a : m_data.accounts)
        if (&a == account.info) info = &a;
    if (info == nullptr || info->characters.size() >= kMaxCharacters)
        return refuse(kCreateFull, "the account has three characters");
    CharacterInfo character;
    // Never the id of a character that was deleted: what named that one must not name this one.
    const uint32_t id = m_nextCharacterId++;
    character.id = id;
    character.name = Narrow(name);
    const uint32_t sex = ReadU32(record + kSexOffset);
    character.sex = sex == 2 ? 2 : 1;
    // A new character is born the day it is made.
    const std::time_t now = std::time(nullptr);
    std::tm day{};
    char birthday[16] = "";
    if (gmtime_r(&now, &day) != nullptr) std::strftime(birthday, sizeof birthday, "%Y-%m-%d", &day);
    character.birthday = birthday;
    // The twelve parts are the look the character is made with, its outfit where it wears
    // nothing; they give it no objects. Only the looks the game's default characters wear, each
    // in the slot of its kind, are to be had for nothing; any other part (one the shops sell, a
    // prize of the draw, an item this server does not know) is left out.
    for (int i = 0; i < kEquipSlots; ++i) {
        const uint32_t item = ReadU32(record + kPartsOffset + 4 * size_t(i));
        const auto known = m_data.items.find(item);
        const bool free =
            item == 0 || (known != m_data.items.end() && known->second.look && known->second.tab == i);
        character.outfit[size_t(i)] = free ? item : 0;
        if (!free)
            m_log.Line("user %u: the new character's part %u in slot %d is left out", session.userId, item,
                       i);
    }
    auto state = std::make_unique<CharacterState>();
    state->info = character;
    state->account = &account;
    info->characters.push_back(character);
    account.characters.push_back(state.get());
    m_characters[id] = std::move(state);
    Keep(account);
    KeepCharacter(id);
    m_log.Line("user %u: new character %u '%s'", session.userId, id, character.name.c_str());
    Send(client, 0x3026, {I(id)});
    OnAccountData(client, request);
}

void GameServer::OnDeleteCharacter(Client& client, const Request& request) {
    Session& session = *client.session;
    AccountState& account = *session.account;
    const uint32_t id = request.U32(1);
    const auto owned = std::find_if(account.characters.begin(), account.characters.end(),
                                    [id](const CharacterState* c) { return c->info.id == id; });
    if (owned == account.characters.end() || session.character == *owned) {
        m_log.Line("user %u: deletion of character %u refused", session.userId, id);
        Send(client, 0x302A, {I(id), I(kDeleteRefused)});
        return;
    }
    // Its own rows go, and so does whatever of the others' names it; the characters after it
    // move up a slot.
    Keep(account);
    for (const CharacterState* c : account.characters) Keep(*c);
    ForgetCharacter(id);
    account.characters.erase(owned);
    for (AccountInfo& a : m_data.accounts) {
        if (&a != account.info) continue;
        a.characters.erase(std::remove_if(a.characters.begin(), a.characters.end(),
                                          [id](const CharacterInfo& c) { return c.id == id; }),
                           a.characters.end());
    }
    m_characters.erase(id);
    m_log.Line("user %u: character %u deleted", session.userId, id);
    Send(client, 0x3027, {I(id)});
    OnAccountData(client, request);
}

// What the world holds that names a character that goes: the others' friend and block lists
// lose it, the mail it sent stays with its words but from nobody, its club loses a member (a
// leader's club passes to the next in rank, or ends with it), and mail to the game masters no
// longer names it. Its id is never given again.
void GameServer::ForgetCharacter(uint32_t id) {
    for (auto& [otherId, other] : m_characters) {
        if (otherId == id) continue;
        bool named = other->relations.erase(id) != 0;
        for (Mail& mail : other->mails)
            if (mail.sender == int32_t(id)) {
                mail.sender = -1;
                named = true;
            }
        if (named) Keep(*other);
    }
    m_clubPart->ForgetMember(id);
    for (GameMasterMail& mail : m_gameMasterMail)
        if (mail.sender == id) {
            mail.sender = 0;
            KeepGameMasterMail();
        }
}

}  // namespace orvoserver
