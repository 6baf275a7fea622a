// The account's characters as the character screen makes and ends them, through the project's
// client: a new character from its 200-byte record, the refusals (a record of another length,
// a name taken or not one a character may take, a full account), the deletion of one's own
// character only, and the two club lists of the log-on.

#include <gtest/gtest.h>

#include <cstring>

#include "net/KOGFieldLayout.h"
#include "platform/ByteOrder.h"
#include "platform/Report.h"
#include "support/ServerTestSupport.h"

namespace {

using orvotest::LocalServer;

// A new character's record: the name (32 UTF-16 units), the sex, twelve parts.
std::vector<uint8_t> NewCharacter(const std::u16string& name, uint32_t sex = 1, uint32_t hair = 0) {
    std::vector<uint8_t> record(200, 0);
    for (size_t i = 0; i < name.size() && i < 32; ++i)
        platform::StoreU16LE(&record[2 * i], uint16_t(name[i]));
    platform::StoreU32LE(&record[64], sex);
    platform::StoreU32LE(&record[68], hair);
    return record;
}

struct ServerCharacters : ::testing::Test {
    platform::ReportSilencer silencer;  // first made, last gone
    LocalServer server;
    KOGRecordingClient client{nullptr};

    void SetUp() override { client.SetServer("127.0.0.1", server.Port(), 0, 3, 0, 0.7f); }

    bool Pump(const std::function<bool()>& done) { return orvotest::Pump(server, client, done); }
    size_t Count(const std::string& name) const { return client.Count(name); }
    std::string Answer(const std::string& name, const std::function<void()>& send) {
        const size_t before = Count(name);
        send();
        if (!Pump([&] { return Count(name) > before; })) return "(no answer)";
        return client.Last(name)->Text();
    }
    void LogOn() {
        client.Login(u"player1", u"orvo", nullptr, 0);
        ASSERT_TRUE(Pump([&] { return client.Last("OnMSG_Login_OK") != nullptr; })) << client.Names();
    }
    std::string Create(const std::vector<uint8_t>& record, uint32_t length) {
        const size_t ok = Count("OnMSG_Character_CreateOK"), refused = Count("OnMSG_Character_CreateError");
        client.SendCreateCharacter(record.data(), length);
        if (!Pump([&] {
                return Count("OnMSG_Character_CreateOK") > ok ||
                       Count("OnMSG_Character_CreateError") > refused;
            }))
            return "(no answer)";
        return Count("OnMSG_Character_CreateOK") > ok ? client.Last("OnMSG_Character_CreateOK")->Text()
                                                      : client.Last("OnMSG_Character_CreateError")->Text();
    }
};

TEST_F(ServerCharacters, ANewCharacterIsKeptAndRefusalsSayWhy) {
    ASSERT_NO_FATAL_FAILURE(LogOn());
    struct Case {
        std::u16string name;
        uint32_t length;
        const char* answer;
    };
    // player1 has Kim and Mira; the third character fills the account.
    const Case cases[] = {
        {u"Neo", 120, "OnMSG_Character_CreateError(0)"},   // a record of another length
        {u" Neo", 200, "OnMSG_Character_CreateError(0)"},  // a blank at the start
        {u"", 200, "OnMSG_Character_CreateError(0)"},
        {u"kim", 200, "OnMSG_Character_CreateError(1)"},  // taken, in any case
        {u"Lee", 200, "OnMSG_Character_CreateError(1)"},  // taken on another account
        {u"Neo", 200, "OnMSG_Character_CreateOK(5102)"},
        {u"Ana", 200, "OnMSG_Character_CreateError(2)"},  // the account is full
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name.begin(), c.name.end()));
        EXPECT_EQ(Create(NewCharacter(c.name, 2, 77), c.length), c.answer);
    }
    // The account's list comes again with the new character, which can be played.
    EXPECT_TRUE(server.Logged("new character 5102 'Neo'"));
    EXPECT_EQ(Answer("OnMSG_Character_SelectOK", [&] { client.SendSelectCharacter(5102); }),
              "OnMSG_Character_SelectOK(5102)");
}

// One rule of names for the name check and the creation: at most 16 units, no blank at either
// end, no surrogate outside its pair and no mark that turns the text's direction, and a name
// taken in any case is taken, as names are kept. Club names keep the same rule. A hostile
// client's names: two halves of no pair, both of which used to be kept as "\uFFFDx" beside a
// character of that name, and a right-to-left override that showed "\u202EeeL" as "Lee".
TEST_F(ServerCharacters, TheNameCheckTheCreationAndClubsKeepOneRuleOfNames) {
    ASSERT_NO_FATAL_FAILURE(LogOn());
    ASSERT_EQ(Create(NewCharacter(u"\uFFFDx"), 200), "OnMSG_Character_CreateOK(5102)");
    const struct {
        std::u16string name;
        int check;  // 0 free, 1 taken, 2 not a name
    } cases[] = {
        {u"Sixteen units ok", 0},
        {u"Seventeen units!!", 2},
        {u" Neo", 2},
        {u"kIM", 1},
        {u"LEE", 1},
        {u"\uFFFDX", 1},
        {u"\U0001F600x", 0},  // a pair
        {std::u16string{char16_t(0xD800), u'x'}, 2},
        {std::u16string{char16_t(0xDC00), u'x'}, 2},
        {std::u16string{u'x', char16_t(0xDBFF)}, 2},
        {std::u16string{char16_t(0xDC00), char16_t(0xD800)}, 2},
        {u"\u202EeeL", 2},
        {u"Le\u200Fe", 2},
        {u"\u2067Lee\u2069", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name.begin(), c.name.end()));
        const std::string check =
            Answer("OnGameCheckNewNameResult", [&] { client.SendCheckNewName(c.name.c_str()); });
        EXPECT_NE(check.find("," + std::to_string(c.check) + ")"), std::string::npos) << check;
        if (c.check == 0) continue;
        EXPECT_EQ(Create(NewCharacter(c.name), 200),
                  "OnMSG_Character_CreateError(" + std::to_string(c.check == 2 ? 0 : 1) + ")");
    }
    // Mira's founding card, and a club name that differs from the data's club's in case only.
    ASSERT_EQ(Answer("OnMSG_Character_SelectOK", [&] { client.SendSelectCharacter(5002); }),
              "OnMSG_Character_SelectOK(5002)");
    uint8_t record[164] = {};
    KOGPutFixedText(record, u"CLUB 1", 32);
    EXPECT_EQ(Answer("OnGuildError", [&] { client.SendGuildCreate(0, record, u"Same name"); }),
              "OnGuildError(8)");
    KOGPutFixedText(record, u"\u202E1 BULC", 32);
    EXPECT_EQ(Answer("OnGuildError", [&] { client.SendGuildCreate(0, record, u"Turned name"); }),
              "OnGuildError(17)");
}

// On the data `make run` serves: the looks the game's default characters wear are the new
// character's for nothing though the shops sell them; a part of another slot, a prize of the
// draw and an item the server does not know are left out.
TEST(ServerCharacterLooks, TheDefaultCharactersLooksAreKeptAPartOfAnotherSlotIsNot) {
    platform::ReportSilencer silencer;
    LocalServer server(ORVO_SERVER_DATA_DIR);
    KOGRecordingClient client{nullptr};
    client.SetServer("127.0.0.1", server.Port(), 0, 3, 0, 0.7f);
    const auto pump = [&](const char* name) {
        return orvotest::Until(
            [&] {
                server.Step();
                client.UpdateFrame();
            },
            [&] { return client.Last(name) != nullptr; });
    };
    client.Login(u"player2", u"orvo", nullptr, 0);
    ASSERT_TRUE(pump("OnMSG_Login_OK")) << client.Names();
    std::vector<uint8_t> record = NewCharacter(u"Neo", 1, 11000);  // spiky hair, sold in the shop
    platform::StoreU32LE(&record[68 + 4 * 2], 15000);              // the striped shirt as the upper
    platform::StoreU32LE(&record[68 + 4 * 3], 15000);              // and as the lower: another slot's
    platform::StoreU32LE(&record[68 + 4 * 5], 60001);              // the draw's lucky cap
    platform::StoreU32LE(&record[68 + 4 * 6], 77);                 // no item of the server's
    client.SendCreateCharacter(record.data(), 200);
    ASSERT_TRUE(pump("OnMSG_Character_CreateOK")) << client.Names();
    EXPECT_FALSE(server.Logged("part 11000 in slot 0"));
    EXPECT_FALSE(server.Logged("part 15000 in slot 2"));
    for (const char* left : {"part 15000 in slot 3", "part 60001 in slot 5", "part 77 in slot 6"})
        EXPECT_TRUE(server.Logged(std::string("the new character's ") + left + " is left out")) << left;
}

TEST_F(ServerCharacters, OnlyAnOwnCharacterNotInPlayIsDeleted) {
    ASSERT_NO_FATAL_FAILURE(LogOn());
    ASSERT_EQ(Answer("OnMSG_Character_SelectOK", [&] { client.SendSelectCharacter(5001); }),
              "OnMSG_Character_SelectOK(5001)");
    // Another account's character and the one in play are refused; the other own one goes.
    EXPECT_EQ(Answer("OnMSG_Character_DeleteError", [&] { client.SendDeleteCharacter(5101); }),
              "OnMSG_Character_DeleteError(5101,1)");
    EXPECT_EQ(Answer("OnMSG_Character_DeleteError", [&] { client.SendDeleteCharacter(5001); }),
              "OnMSG_Character_DeleteError(5001,1)");
    EXPECT_EQ(Answer("OnMSG_Character_DeleteOK", [&] { client.SendDeleteCharacter(5002); }),
              "OnMSG_Character_DeleteOK(5002)");
    // Gone: a second deletion is refused, and its name is free again.
    EXPECT_EQ(Answer("OnMSG_Character_DeleteError", [&] { client.SendDeleteCharacter(5002); }),
              "OnMSG_Character_DeleteError(5002,1)");
    EXPECT_EQ(Create(NewCharacter(u"Mira"), 200), "OnMSG_Character_CreateOK(5102)");
}

TEST_F(ServerCharacters, TheLogOnsClubListsAreAnswered) {
    ASSERT_NO_FATAL_FAILURE(LogOn());
    EXPECT_EQ(Answer("OnGuildList", [&] { client.SendGetGuildList(); }),
              "OnGuildList(1,ptr)");  // the data's club
    EXPECT_EQ(Answer("OnGuildCommandListEnd", [&] { client.SendGetGuildCommandList(); }),
              "OnGuildCommandListEnd(0)");
}

}  // namespace
