// The character block a log-on brings, field by field, from what the server keeps: the data
// folder's values, and what the character wore, trained, used and wrote in an earlier session,
// again after a new log-on with the server still running; beside it the manner, the avatar of
// the player card and the item list with the objects' bonuses.

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>

#include "platform/ByteOrder.h"
#include "platform/Report.h"
#include "server/ClubRules.h"
#include "server/PasswordHash.h"
#include "support/ServerTestSupport.h"

namespace {

using orvotest::Bytes;

// Kim with every field of the data folder's character set, wearing an emblem, owning a wrapped
// shirt, a prize with two bonuses, a ticket and a heart training card.
void WriteRecordData(const orvotest::TempFolder& folder) {
    orvotest::WriteTestData(folder);
    const std::string hash = orvoserver::HashPassword("orvo", 1000);
    folder.Write(
        "accounts.xml",
        "<accounts><account name='player1' password='" + hash +
            "' balance='100'>\n"
            "  <character id='5001' name='Kim' sex='2' birthday='2001-04-01' starPoints='1200' stars='3' "
            "emptyStars='7' experience='120' member='1' comment='Left foot only.' games='12' wins='7' "
            "losses='3' draws='2' goals='20' assists='5' disconnects='1' manner='40' friendMode='4' "
            "freeQuests='1' doubleRewards='2' club='1' role='2' privilege='1' "
            "outfit='11000 12000 0 0 0 0 0 0 0 0 0 0'>"
            "<item id='15000'/><item id='501' position='12'/><item id='60001' bonus='11 21'/>"
            "<item id='9007'/><item id='9007'/><item id='8520'/><item id='7001' position='18'/>"
            "<item id='5000' tab='13' position='13'/></character>\n"
            "</account></accounts>\n");
    folder.Write(
        "items.xml",
        "<items><bonus id='11' plus='1'/><bonus id='21' plus='2'/>\n"
        "<item id='15000' name='Striped shirt' tab='2' days='30'><price kind='2' amount='60'/></item>\n"
        "<item id='501' name='Rookie' tab='12'/><item id='60001' name='Lucky cap' tab='5'/>\n"
        "<item id='9007' name='Replay ticket' kind='t' tab='16' days='7'/>\n"
        "<item id='8520' name='Heart card' kind='c' tab='17'/>\n"
        "<item id='7001' name='Monk bell' kind='c' tab='15'/><item id='5000' name='Hawk kick' tab='13'/>\n"
        "</items>\n");
    folder.Write("shops.xml", "<shops><shop id='1' name='Kit'><goods item='15000'/></shop></shops>\n");
    folder.Write("quests.xml", "<quests/>");
    // Leaving level 0 of a body part takes 100, level 1 200, level 2 300.
    folder.Write("server.xml",
                 "<server><training level='0' heart='100' brain='100' leg='100' foot='100'/>"
                 "<training level='1' heart='200' brain='200' leg='200' foot='200'/>"
                 "<training level='2' heart='300' brain='300' leg='300' foot='300'/></server>");
    folder.Write("missions.xml", "<missions/>");
}

// The project's client, keeping the blocks it was given.
class RecordClient final : public KOGRecordingClient {
public:
    RecordClient() : KOGRecordingClient(nullptr) {}
    Bytes block, card;
    std::map<uint32_t, KOGItemObjectRecord> objects;  // by item (the last of each)
    std::multimap<uint32_t, uint32_t> all;            // item -> object id

    void OnMSG_CharacterData(uint32_t charId, uint32_t value, const uint8_t* data, uint32_t flag) override {
        if (data) block.assign(data, data + orvoserver::kCharacterBlockSize);
        KOGRecordingClient::OnMSG_CharacterData(charId, value, data, flag);
    }
    void OnGameOnlinePlayerData(uint32_t flag, uint32_t value, const uint8_t* record) override {
        if (record) card.assign(record, record + orvoserver::kAvatarSize);
        KOGRecordingClient::OnGameOnlinePlayerData(flag, value, record);
    }
    void OnGameAddCharItemObject(uint32_t charId, const KOGItemObjectRecord* object) override {
        if (object) {
            objects[platform::LoadU32LE(&object->bytes[4])] = *object;
            all.insert({platform::LoadU32LE(&object->bytes[4]), platform::LoadU32LE(&object->bytes[0])});
        }
        KOGRecordingClient::OnGameAddCharItemObject(charId, object);
    }
    uint32_t Object(uint32_t item) const {
        const auto it = objects.find(item);
        return it == objects.end() ? 0 : platform::LoadU32LE(&it->second.bytes[0]);
    }
};

struct ServerCharacterRecord : ::testing::Test {
    platform::ReportSilencer silencer;  // first made, last gone
    orvotest::TempFolder folder;
    std::unique_ptr<orvotest::LocalServer> server;
    std::unique_ptr<RecordClient> client;

    void SetUp() override {
        WriteRecordData(folder);
        server = std::make_unique<orvotest::LocalServer>(folder.Path());
    }
    bool Pump(const std::function<bool()>& done) { return orvotest::Pump(*server, *client, done); }
    size_t Count(const std::string& name) const { return client->Count(name); }
    bool Answer(const std::string& name, const std::function<void()>& send) {
        const size_t before = Count(name);
        send();
        return Pump([&] { return Count(name) > before; });
    }
    // A new log-on of player1 with Kim, her block and her item list: the session before it, if
    // any, has ended.
    void LogOn() {
        client.reset();
        client = std::make_unique<RecordClient>();
        client->SetServer("127.0.0.1", server->Port(), 0, 3, 0, 0.7f);
        client->Login(u"player1", u"orvo", nullptr, 0);
        ASSERT_TRUE(Pump([&] { return client->Last("OnMSG_Login_OK") != nullptr; })) << client->Names();
        ASSERT_TRUE(Answer("OnMSG_Character_SelectOK", [&] { client->SendSelectCharacter(5001); }));
        ASSERT_TRUE(Answer("OnGameMannerUpdate", [&] { client->SendGetCharacterData(5001); }));
        ASSERT_TRUE(Answer("OnGameAddCharItemObjectEnd", [&] { client->SendGetCharacterItems(5001); }));
    }
};

uint32_t U32(const Bytes& b, size_t at) {
    return platform::LoadU32LE(&b.at(at + 3) - 3);
}
float F32(const Bytes& b, size_t at) {
    const uint32_t bits = U32(b, at);
    float value = 0.0f;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}
// The avatar's twelve attributes (floats from 260) and their levels (the bytes from 308).
constexpr size_t kAttributes = 260, kLevels = 308;
uint16_t U16(const Bytes& b, size_t at) {
    return platform::LoadU16LE(&b.at(at + 1) - 1);
}
std::string Text(const Bytes& b, size_t at, size_t bytes) {
    std::string s;
    for (size_t i = at; i + 1 < at + bytes; i += 2) {
        const char16_t c = char16_t(b.at(i) | b.at(i + 1) << 8);
        if (!c) break;
        s.push_back(char(c));
    }
    return s;
}

// Every field of the block, as the data folder gives it.
TEST_F(ServerCharacterRecord, TheBlockCarriesEveryFieldOfTheCharacter) {
    ASSERT_NO_FATAL_FAILURE(LogOn());
    const Bytes& b = client->block;
    ASSERT_EQ(b.size(), orvoserver::kCharacterBlockSize);
    const uint32_t emblem = client->Object(501);
    ASSERT_NE(emblem, 0u);
    struct Field {
        const char* what;
        size_t offset, width;
        uint32_t expected;
    };
    const Field fields[] = {
        {"number", 0, 4, 5001},
        {"sex", 100, 1, 2},
        {"star points", 104, 4, 1200},
        {"empty stars", 108, 2, 7},
        {"stars", 110, 2, 3},
        {"games", 116, 4, 12},
        {"wins", 120, 4, 7},
        {"losses", 124, 4, 3},
        {"draws", 128, 4, 2},
        {"disconnects", 132, 4, 1},
        {"goals", 144, 4, 20},
        {"assists", 148, 4, 5},
        {"experience", 216, 4, 120},
        {"outfit: hair", 220, 4, 11000},
        {"outfit: face", 224, 4, 12000},
        {"outfit: upper", 228, 4, 0},
        {"worn: upper", 268 + 4 * 2, 4, 0},
        {"worn: emblem", 268 + 4 * 12, 4, emblem},
        {"role", 384, 1, 2},
        {"training: heart", 908, 4, 0},
        {"lobby privilege", 944, 1, 1},
        {"friend options", 948, 4, 4},
        {"member", 956, 1, 1},
        {"cards in use", 958, 2, 0},
        {"free quests", 998, 2, 1},
        {"double rewards", 1000, 2, 2},
        {"club", 1056, 4, 1},
        {"club class", 1080, 1, orvoclub::kClassLeader},
    };
    for (const Field& f : fields) {
        SCOPED_TRACE(f.what);
        const uint32_t value = f.width == 4   ? U32(b, f.offset)
                               : f.width == 2 ? U16(b, f.offset)
                                              : b.at(f.offset);
        EXPECT_EQ(value, f.expected);
    }
    EXPECT_EQ(Text(b, 4, 64), "Kim");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[68])), "2001-04-01");
    EXPECT_EQ(Text(b, 320, 64), "Left foot only.");
    EXPECT_EQ(client->Last("OnGameMannerUpdate")->Text(), "OnGameMannerUpdate(5001,40)");
    // The prize keeps its two bonuses in the item list.
    const KOGItemObjectRecord& prize = client->objects.at(60001);
    EXPECT_EQ(prize.bytes[KOGItemObjectRecord::kValueCountOffset], 2);
    EXPECT_EQ(prize.values, (std::set<uint16_t>{11, 21}));
    // Her match record: her body, her ultimate in its slot, the monk bell of her second item
    // slot, and an untrained character's attributes (the percent ones in percent) at level 0.
    ASSERT_TRUE(Answer("OnGameOnlinePlayerData", [&] { client->SendGetOnlinePlayerData(5001); }));
    const Bytes& avatar = client->card;
    EXPECT_EQ(avatar.at(164), 2) << "body kind";
    EXPECT_EQ(U32(avatar, 220), 5000u) << "ultimate";
    for (const auto& [offset, item] : {std::pair{248, 0u}, {252, 7001u}, {256, 0u}})
        EXPECT_EQ(U32(avatar, size_t(offset)), item) << "item slot at " << offset;
    const float untrained[12] = {20, 100, 60, 100, 0.8f, 50, 1, 50, 1.2f, 1, 3, 500};
    for (size_t i = 0; i < 12; ++i) {
        EXPECT_FLOAT_EQ(F32(avatar, kAttributes + 4 * i), untrained[i]) << "attribute " << i;
        EXPECT_EQ(avatar.at(kLevels + i), 0) << "level of attribute " << i;
        EXPECT_EQ(avatar.at(kLevels + 12 + i), 0) << "second flag of attribute " << i;
    }
}

// What Kim does in one session is in her block at the next log-on, the server still running:
// the shirt unwrapped and worn, a ticket in use, a heart card's 500 of training (two levels of
// the heart's attributes, 200 towards the third), a trained attribute, her new comment; her
// player card shows what she wears.
TEST_F(ServerCharacterRecord, WhatTheCharacterDidComesBackAtTheNextLogOn) {
    ASSERT_NO_FATAL_FAILURE(LogOn());
    const uint32_t shirt = client->Object(15000), card = client->Object(8520);
    const uint32_t ticket = client->all.lower_bound(9007)->second,
                   twin = std::prev(client->all.upper_bound(9007))->second;
    ASSERT_NE(ticket, twin);
    ASSERT_TRUE(Answer("OnGameOpenPackageOK", [&] { client->SendOpenPackage(shirt); }));
    ASSERT_TRUE(Answer("OnGameEquipOK", [&] { client->SendEquipItem(2, shirt); }));
    ASSERT_TRUE(Answer("OnGameUseItemOK", [&] { client->SendUseItem(ticket); }));
    // A second ticket of the kind does not work beside the first.
    ASSERT_TRUE(Answer("OnGameUseItemError", [&] { client->SendUseItem(twin); }));
    EXPECT_EQ(client->Last("OnGameUseItemError")->Text(),
              "OnGameUseItemError(5001," + std::to_string(twin) + ",12)");
    ASSERT_TRUE(Answer("OnGameUseItemOK", [&] { client->SendUseItem(card); }));
    ASSERT_TRUE(Answer("OnGameLevelUpOK", [&] { client->SendTrainAttribute(5001, 5); }));
    client->SendChangeSelfComment(5001, u"Both feet now");

    ASSERT_NO_FATAL_FAILURE(LogOn());
    const Bytes& b = client->block;
    EXPECT_EQ(U32(b, 268 + 4 * 2), shirt) << "the shirt worn in the upper garment's slot";
    EXPECT_EQ(U16(b, 958), 9007) << "the ticket in use";
    EXPECT_EQ(U16(b, 960), 0) << "once";
    EXPECT_EQ(U32(b, 908), 200u) << "the heart card's training";
    EXPECT_EQ(b.at(895 + 1), 2) << "the heart's first attribute, code 2";
    EXPECT_EQ(b.at(895 + 9), 2) << "the heart's second attribute, code 10";
    EXPECT_EQ(b.at(895 + 4), 1) << "attribute code 5 trained";
    EXPECT_EQ(Text(b, 320, 64), "Both feet now");
    EXPECT_EQ(client->objects.count(8520), 0u) << "the card is used up";
    const KOGItemObjectRecord& worn = client->objects.at(15000);
    EXPECT_EQ(int16_t(platform::LoadU16LE(&worn.bytes[20])), 2) << "the object lies in its slot";
    EXPECT_EQ(worn.bytes[35], 1) << "unwrapped";

    ASSERT_TRUE(Answer("OnGameOnlinePlayerData", [&] { client->SendGetOnlinePlayerData(5001); }));
    const Bytes& avatar = client->card;
    EXPECT_EQ(U32(avatar, 168), 11000u) << "the outfit where nothing is worn";
    EXPECT_EQ(U32(avatar, 168 + 4 * 2), 15000u) << "the shirt worn";
    EXPECT_EQ(U32(avatar, 216), 501u) << "the emblem worn";
    EXPECT_EQ(U32(avatar, 428), uint32_t(orvoclub::kClassLeader));
    // The match plays what she trained: the heart's two attributes (kick power, 2, and the fury
    // gained, 10) at level 2, keeping (5) at level 1, each raised by its level's percent (2 a
    // level); the others as they were.
    struct Trained {
        size_t attribute;
        uint8_t level;
        float value;
    };
    for (const Trained& t : {Trained{2, 2, 60 * 1.04f}, Trained{10, 2, 3 * 1.04f}, Trained{5, 1, 50 * 1.02f},
                             Trained{6, 0, 1.0f}, Trained{0, 0, 20.0f}}) {
        EXPECT_FLOAT_EQ(F32(avatar, kAttributes + 4 * t.attribute), t.value) << t.attribute;
        EXPECT_EQ(avatar.at(kLevels + t.attribute), t.level) << t.attribute;
    }
}

}  // namespace
