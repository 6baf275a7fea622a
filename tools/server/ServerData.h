#pragma once

// The server's data folder: what the game's servers would keep in their databases, as a few
// small XML files that a person can read and edit.
//
//   accounts.xml   <accounts><account name="..." password="pbkdf2-sha256$..." value="1"
//                  balance="500" lastSlot="0" [banned="1"]><character id="5001" name="..."
//                  sex="1" birthday="2001-04-01" starPoints="0" stars="3" emptyStars="2"
//                  experience="0" member="0" [comment="..."] [games="0"] [wins="0"] [losses="0"]
//                  [draws="0"] [goals="0"] [assists="0"] [disconnects="0"] [grades="0 0 0 0 0"]
//                  [awards="0 0 0 0"] [manner="0"]
//                  [friendMode="0"] [freeQuests="0"] [doubleRewards="0"] [role="1"]
//                  [privilege="1"] [outfit="11000 12000 ..."]><item id="10000"
//                  [count="1"] [tab="0"] [position="100"] [bonus="11 22"]/>...
//                  <mission id="0" value="120"/> (or real="1.5" for a mission of the mission
//                  mode)... <quest id="1" wins="2"/>...</character>... (at most 3)</account>...
//                  </accounts> (item positions below 100 are worn slots, and 17 to 19 of tab 15
//                  quick slots; an outfit is the item each equipment slot shows where nothing is
//                  worn, 0 for none; grades the matches graded S, A, B, C and D; awards the
//                  matches in which it was best attacker, helper, defender and player; role 1
//                  attacker, 2 helper, 3 defender)
//   items.xml      <items><item id="10000" name="..." kind="a" [tab="0"] [days="30"]><price
//                  kind="2" amount="40"/>... <repair kind="2" amount="20" days="7"/>...</item>...
//                  <bonus id="11" plus="1"/>...</items>  (price kinds: 0 star points, 1 stars, 2
//                  coins; the n-th price is price entry n; days: a ticket's duration; a repair is
//                  what renewing a worn-out object costs before its grade's factor, which the
//                  pluses of its bonuses give)
//   shops.xml      <shops><shop id="1" name="..." [second="..."] [third="..."]><goods item="10000"
//                  [first="1"] [second="0"]/>...</shop>...</shops>
//                  (shop 4 is the prize draw: its goods are the prizes in turn, first and second
//                  their bonus ids; a draw costs the first price of item 60010, 60020, ...)
//   channels.xml   <channels><channel name="..."><lobby id="1" name="..." limit="200"
//                  text="1"/>...</channel>...</channels>
//   server.xml     (optional) <server clientVersion="9950" mailLimit="50" mailPerSender="10">
//                  <level points="100"/>...
//                  <training level="0" heart="100" brain="100" leg="100" foot="100"/>...
//                  <match win="30" draw="20" loss="10" goal="5" assist="3" winStarPoints="300"
//                  drawStarPoints="200" lossStarPoints="100" gradeS="60" gradeA="45" gradeB="30"
//                  gradeC="15" [periods="2"] [periodTime="300"]/>
//                  <attributes base="20 100 60 ..." levels="2 4 6 ..."/> <notice text="..."/>...</server>
//                  (a mailbox holds mailLimit mails, at most mailPerSender of one sender; training:
//                  the experience a
//                  body part needs to leave each level, from level 0 up; match: what a room match
//                  pays each human who played it to its end, experience by its outcome and for
//                  each goal and assist, star points by its outcome, and the least experience
//                  the match brought for each grade, below C a D; what is not given pays nothing
//                  and no grade is reached; a room match's periods and their seconds, as the
//                  game's settings give them: a match ended before its periods could be played
//                  pays nothing; attributes: the twelve values a character's match record
//                  carries untrained, in the game's order, and the percent each trained level, from
//                  1 up, adds to them)
//   quests.xml     (optional) <quests><quest id="1" name="..." fee="10" part="0" reward="20"/>...
//                  </quests>  (a quest's fee, in coins, is paid when it starts; a win of the
//                  quest match brings the reward, twice with a double reward, to the training
//                  of its body part: 0 heart, 1 brain, 2 leg, 3 foot)
//   missions.xml   (optional) <missions><mission id="0" name="..." grade2="100" grade1="200"
//                  grade0="300" [least="0"] [most="500"] [play="3300"] [reward0="coin 300"]
//                  [reward1="star point 200"] [reward2="item 7000"]/>...</missions>  (the best
//                  value a grade needs, 0 the highest; the least and the most a result of the
//                  mission can be; the least play, in hundredths of a second, one result stands
//                  for, a time's own length besides (the wait before its clock, a count's whole
//                  clock as the count is taken at its whistle); what a grade pays the first time
//                  it is reached: coins, star points, full stars or an item. A mission is open to
//                  a character as the game's mission list opens it: id row x 5 + column, a basic
//                  mission (column 0) once the one above it has a result, the first advanced
//                  one once the last basic one (id 30) has, each advanced one below once the one
//                  above it has)
//   events.xml     (optional) <events><lobby id="1" starRate="1.5" [mode="4097" limit="6" map="7"
//                  room="..."] [info="..."] [rule="..."] [joinRule="..."]/>...</events>  (the
//                  lobbies' bonus rates and, for event lobbies, their rooms and texts)
//
// Files are read with libxml2 without network access, entity expansion or document type
// declarations (a file that has one is refused). Every number is checked against its range;
// passwords must be in their hashed form (PasswordHash.h): a password in clear is refused.

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace orvoserver {

enum PriceKind : uint8_t { kPriceStarPoints = 0, kPriceStars = 1, kPriceCoins = 2 };
// The money of a price kind as the log names it.
inline const char* PriceKindName(uint8_t kind) {
    return kind == kPriceCoins ? "coins" : kind == kPriceStars ? "stars" : "star points";
}

struct ItemPrice {
    uint8_t kind = kPriceCoins;
    int32_t amount = 0;
};

// What renewing a worn-out item for a number of days costs, before the client's grade factor.
struct RepairPrice {
    uint8_t kind = kPriceCoins;
    int32_t amount = 0;
    uint16_t days = 0;
};

struct ItemInfo {
    uint32_t id = 0;
    std::string name;
    char kind = 'a';
    uint8_t tab = 0;
    uint16_t days = 0;  // the duration of a time-limited item (a ticket); 0 for none
    // A look a new character may be made with (the game's default characters wear it): its base
    // part for nothing, though the shops sell it as an object.
    bool look = false;
    std::vector<ItemPrice> prices;
    std::vector<RepairPrice> repairs;
    // A coordination set's parts: the items it is composed of, each of another equipment slot
    // (none for an item that is no set).
    std::vector<uint32_t> setParts;
};

struct ShopGoods {
    uint32_t item = 0;
    uint8_t first = 0;
    uint8_t second = 0;
};

struct ShopInfo {
    uint16_t id = 0;
    std::string name, second, third;
    std::vector<ShopGoods> goods;
};

struct LobbyInfo {
    uint16_t id = 0;
    std::string name;
    uint16_t limit = 200;
    uint32_t text = 0;
    uint16_t type = 1;  // the lobby screen's group: 1 all, 2 town ... 6 the event lobby
};

struct ChannelInfo {
    std::string name;
    std::vector<LobbyInfo> lobbies;
};

inline constexpr uint8_t kItemsOwnTab = 0xFF;

struct OwnedItem {
    uint32_t item = 0;
    uint16_t count = 1;
    uint8_t tab = kItemsOwnTab;     // unset: the tab of the item
    int16_t position = -1;          // -1: the first free backpack position; below 100 a worn or quick slot
    uint8_t started = 0;            // unwrapped: its time runs
    uint8_t expired = 0;            // its time has run out
    std::vector<uint16_t> bonuses;  // ids of the bonus table
};

// A character's best value in a mission: a whole number, or for a mission of the game's
// mission mode the 4-byte real the game sends (`real` set, `value` its bits).
struct MissionResult {
    uint32_t mission = 0;
    int32_t value = 0;
    bool real = false;
};

// Equipment slots 0 to 11, one per equipment kind: a garment is worn in the slot of its tab.
inline constexpr int kEquipSlots = 12;

// How often a character has won a quest.
struct QuestWins {
    uint32_t quest = 0;
    uint32_t wins = 0;
};

struct CharacterInfo {
    uint32_t id = 0;
    std::string name;
    uint8_t sex = 1;
    std::string birthday;
    int32_t starPoints = 0;
    uint16_t stars = 0;
    uint16_t emptyStars = 0;
    uint32_t experience = 0;
    uint8_t member = 0;
    std::string comment;  // the self comment its player card shows
    // The match record its player card and status show.
    uint32_t games = 0, wins = 0, losses = 0, draws = 0, goals = 0, assists = 0, disconnects = 0;
    std::array<uint32_t, 5> grades{};  // the matches graded S, A, B, C and D
    // The matches in which it was ranked best attacker, helper, defender and player.
    std::array<uint32_t, 4> awards{};
    int32_t manner = 0;
    uint8_t role = 0;       // 0 none, 1 attacker, 2 helper, 3 defender
    uint8_t privilege = 0;  // may join a lobby that is full
    // The item worn in each equipment slot where no object is: the look it was made with.
    std::array<uint32_t, kEquipSlots> outfit{};
    uint32_t friendMode = 0;    // the friend list's option bits
    int16_t freeQuests = 0;     // quests that start without their fee
    int16_t doubleRewards = 0;  // quest wins that bring twice their experience
    int32_t club = -1;          // the club number, -1 for none
    std::vector<OwnedItem> items;
    std::vector<MissionResult> missions;
    std::vector<QuestWins> quests;
};

struct AccountInfo {
    std::string name;
    std::string passwordHash;
    uint32_t value = 0;
    int32_t balance = 0;
    int8_t lastSlot = 0;
    bool banned = false;
    std::vector<CharacterInfo> characters;  // at most three
};

struct QuestInfo {
    uint32_t id = 0;
    std::string name;
    int32_t fee = 0;      // coins
    uint8_t part = 0;     // the body part a win trains: 0 heart, 1 brain, 2 leg, 3 foot
    uint32_t reward = 0;  // the training experience of a win
    // A win needs a match of the quest's length in seconds, or `goals` goals of the character's
    // side counted by the server (0: the length alone).
    uint32_t length = 0;
    uint32_t goals = 0;
};

// What reaching a mission's grade pays.
struct MissionReward {
    enum Kind : uint8_t { None, Coins, StarPoints, FullStars, Item };
    Kind kind = None;
    uint32_t amount = 0;  // coins, points or stars; the item id of an item
};

struct MissionInfo {
    uint32_t id = 0;
    std::string name;
    // The best value each grade needs: grades[0] the highest grade, grades[2] the lowest; 0 for
    // a grade the mission does not give.
    int32_t grades[3] = {0, 0, 0};
    // Which grades the mission gives (a grade attribute is present); a real grade may be 0 (a
    // goal lead of none, say).
    bool hasGrade[3] = {false, false, false};
    // A mission of the game's mission mode: its values are 4-byte reals as the game sends them,
    // its grades (realGrades) are reals too, and with `lowerIsBetter` a smaller value is the
    // better one (a time).
    bool realValues = false;
    bool lowerIsBetter = false;
    float realGrades[3] = {0.0f, 0.0f, 0.0f};
    // The least and the most a result can be (as the values are read); a result outside is
    // none the mission can give.
    float least = -1e9f, most = 1e9f;
    uint32_t play = 0;         // the least play (hundredths of a second) a result stands for
    MissionReward rewards[3];  // by grade, 0 the highest
};

// How the server compares the values of a mission (ServerMissions.cpp): whether `candidate`
// is better than `best`, and whether a value reaches grade g (0 the highest; a grade without a
// threshold is never reached).
bool MissionValue_Better(const MissionInfo& mission, int32_t candidate, int32_t best);
bool MissionValue_Reaches(const MissionInfo& mission, int g, int32_t value);
// Whether a value is one the mission can give: a number (no real that is none), from its least
// to its most.
bool MissionValue_Possible(const MissionInfo& mission, int32_t value);
// The play (hundredths of a second) a result stands for: the mission's least play and, for a
// time (a mission of real values where less is better), the time itself. The results of one
// mission match together stand for no more play than the match has run.
uint64_t MissionValue_Play(const MissionInfo& mission, int32_t value);
// Whether a character with results in the missions `done` may play `mission`: the list's cell
// of the mission is open (see missions.xml above).
bool Mission_IsOpen(uint32_t mission, const std::map<uint32_t, int32_t>& done);
// The highest grade a value reaches (0 the highest), -1 for none.
int MissionValue_Grade(const MissionInfo& mission, int32_t value);

// What a lobby tells of its event: the bonus rate of its matches and, for an event lobby, the
// rooms its room list makes and its texts.
struct LobbyEvent {
    uint16_t lobby = 0;
    float starRate = 0.0f;
    bool hasRoom = false;
    uint32_t mode = 0;
    uint32_t limit = 2;  // players in one of its rooms
    uint16_t map = 0;
    std::string room, info, rule, joinRule;
};

// What a room match pays each human who played it from its start to its end, by the outcome of
// the result record (0 a win, 1 a loss, 2 a draw).
struct MatchRewards {
    std::array<uint32_t, 3> experience{};
    std::array<uint32_t, 3> starPoints{};
    uint32_t goalExperience = 0, assistExperience = 0;
    // The least experience a match brought for grades S, A, B and C (none reached by default);
    // below them a D.
    std::array<uint32_t, 4> grades{UINT32_MAX, UINT32_MAX, UINT32_MAX, UINT32_MAX};
    // The periods of a room match and the seconds of each, as the game plays them.
    uint32_t periods = 2, periodSeconds = 300;
};

// The playing attributes a character takes into a match, as its match record carries them: the
// twelve values in the game's order (pass power, star point bonus in percent, kick power, kick
// precision in percent, dribble speed, keeping in percent, running speed, balance in percent,
// the reach of a ball contact, the contact radius, the fury gained a second and the fury at
// kick-off), each as an untrained character has it, and the percent a trained level adds to
// its value (entry L - 1 for level L, the last entry for any level above the list). Attribute k
// is the one the training and the cards raise as attribute code k; attribute 0 has no code.
inline constexpr int kMatchAttributes = 12;
struct AttributeRules {
    std::array<float, kMatchAttributes> base{20.0f, 100.0f, 60.0f, 100.0f, 0.8f, 50.0f,
                                             1.0f,  50.0f,  1.2f,  1.0f,   3.0f, 500.0f};
    std::vector<uint32_t> levelPercent{2, 4, 6, 8, 10, 12, 14, 16, 18, 20};
};

struct ServerData {
    std::vector<AccountInfo> accounts;
    std::map<uint32_t, ItemInfo> items;
    std::map<uint16_t, int32_t> bonusPlus;  // the plus of each bonus id
    // The training experience each body part needs to leave a level, from level 0 up.
    std::vector<std::array<uint32_t, 4>> training;
    std::vector<ShopInfo> shops;
    std::vector<ChannelInfo> channels;
    std::vector<uint32_t> levels;  // experience thresholds of the levels
    MatchRewards matchRewards;
    AttributeRules attributes;
    std::vector<std::string> notices;
    std::map<uint32_t, QuestInfo> quests;
    std::map<uint32_t, MissionInfo> missions;
    std::map<uint16_t, LobbyEvent> events;
    uint16_t clientVersion = 9950;
    uint16_t mailLimit = 50;
    uint16_t mailPerSender = 10;  // mails of one sender a mailbox takes
};

// Reads the data folder. False, with the file, line and reason in `error`, when a file is
// missing (accounts.xml and channels.xml must exist), unreadable, malformed, or holds a value out
// of range, a duplicate name or id, a fourth character or a password that is not hashed.
bool LoadServerData(const std::string& folder, ServerData& data, std::string* error);

// The same for one file's text (for tests and fuzzing): `file` is the name that says what the
// text holds ("accounts.xml" ...); the result is merged into `data`.
bool ReadServerDataFile(const std::string& file, const std::string& text, ServerData& data,
                        std::string* error);

}  // namespace orvoserver
