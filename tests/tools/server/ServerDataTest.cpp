// The data folder: the default one shipped with the server loads and its accounts log on with
// their documented password; faulty files are refused with their file, line and reason.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "demo/DemoCatalogue.h"
#include "server/PasswordHash.h"
#include "server/ServerData.h"
#include "support/ServerTestSupport.h"

namespace {

using orvoserver::ReadServerDataFile;
using orvoserver::ServerData;

// Loads the real folder named by the build's ORVO_SERVER_DATA_DIR, not a test copy, so an edit to
// the shipped XML files can fail here. The checks ask for presence rather than exact content,
// except for the password and the client version, which must be changed here together with the
// data.
TEST(ServerData, TheShippedFolderLoads) {
    ServerData data;
    std::string error;
    // An assertion rather than an expectation: everything below reads the loaded data, and the
    // loader's own message is printed when it refuses.
    ASSERT_TRUE(orvoserver::LoadServerData(ORVO_SERVER_DATA_DIR, data, &error)) << error;
    // The loop below would pass without checking anything if there were no accounts, so the count
    // is settled first.
    ASSERT_GE(data.accounts.size(), 2u);
    for (const orvoserver::AccountInfo& account : data.accounts) {
        SCOPED_TRACE(account.name);
        // The stored hash goes first and the clear password second. One password is expected to
        // open each shipped account, so an account added with another one fails here under its own
        // name.
        EXPECT_TRUE(orvoserver::VerifyPassword(account.passwordHash, "orvo"));
        EXPECT_FALSE(account.characters.empty());
    }
    EXPECT_FALSE(data.shops.empty());
    EXPECT_FALSE(data.channels.front().lobbies.empty());
    EXPECT_EQ(data.clientVersion, 9950);
    EXPECT_FALSE(data.quests.empty());
    EXPECT_FALSE(data.missions.empty());
    // Stops here when there are no events; otherwise the loop would leave eventRoom false and the
    // failure would speak of rooms instead of the empty list.
    ASSERT_FALSE(data.events.empty());
    bool eventRoom = false;
    // The flag only ever goes from false to true, so a single event with a room is enough and
    // lobbies without one are allowed.
    for (const auto& [lobby, event] : data.events) eventRoom = eventRoom || event.hasRoom;
    EXPECT_TRUE(eventRoom) << "an event lobby opens rooms";
}

// Runs a table of small documents through the reader, each with one fault, and compares the
// message with the expected reason. Some cases sit just past a limit: with games='5', the 2 wins,
// 2 losses and 2 draws make 6, one too many although no single count is. A new rule of the reader
// needs only a new row.
TEST(ServerData, FaultyFilesAreRefusedWithTheirReason) {
    // A real hash, made once and shared by the rows. A clear password is itself refused, as the
    // first row shows, and would hide the fault that a later row is about.
    const std::string hash = orvoserver::HashPassword("orvo", 1000);
    // The element is left open on purpose: each row that uses it adds its characters and then
    // closes the account itself.
    const std::string account = "<account name='a' password='" + hash + "'>";
    // Read the guarded way: an element of more attributes than any element may have.
    std::string many;
    // The names run from a0 to a4999 and are all different, because XML forbids the same attribute
    // twice in an element and the text would then be refused for that instead of for the number of
    // attributes.
    for (int i = 0; i < 5000; ++i) many += " a" + std::to_string(i) + "='v'";
    struct Case {
        // Serves twice: it tells the reader which file's rules apply, and it must appear in the
        // error message.
        const char* file;
        // An owning string, since many rows are joined at run time from the hash, the open account
        // or the long attribute list.
        std::string text;
        // A part of the expected message, not the whole of it, so the wording around it may change
        // without touching the row.
        const char* reason;
    } cases[] = {
        {"accounts.xml", "<accounts><account name='a' password='orvo'/></accounts>",
         "not in its hashed form"},
        {"accounts.xml",
         "<accounts><account name='a' password='" + hash + "'/><account name='a' password='" + hash +
             "'/></accounts>",
         "a second account named 'a'"},
        {"accounts.xml",
         "<accounts>" + account +
             "<character id='1' name='x'/><character id='2' name='y'/>"
             "<character id='3' name='z'/><character id='4' name='w'/></account></accounts>",
         "at most three characters"},
        {"accounts.xml", "<accounts>" + account + "<character id='1' name='x' sex='7'/></account></accounts>",
         "'sex' is out of range"},
        {"accounts.xml",
         "<accounts>" + account +
             "<character id='1' name='abcdefghijklmnopqrstuvwxyzabcdefgh'/>"
             "</account></accounts>",
         "longer than 31 characters"},
        {"accounts.xml", "<accounts>" + account + "<character id='x1' name='x'/></account></accounts>",
         "'id' is not a number"},
        {"accounts.xml", "<accounts>" + account + "<character name='x'/></account></accounts>",
         "'id' is missing"},
        {"accounts.xml", "<accounts><account", "not well-formed XML"},
        {"accounts.xml", "<accounts" + many + "/>", "more attributes than an element may have"},
        {"accounts.xml", "<!DOCTYPE a [<!ENTITY e 'x'>]><accounts/>", "document type declaration"},
        {"accounts.xml", "<players/>", "the root element is not <accounts>"},
        {"items.xml", "<items><item id='1'><price kind='5' amount='1'/></item></items>",
         "'kind' is out of range"},
        {"items.xml", "<items><item id='1' kind='AB'/></items>", "'kind' is not one letter"},
        {"items.xml", "<items><item id='1'><repair kind='2' amount='10'/></item></items>",
         "'days' is missing"},
        {"items.xml", "<items><item id='100000'/></items>", "'id' is out of range"},
        {"shops.xml", "<shops><shop id='1' name='a'/><shop id='1' name='b'/></shops>",
         "a second shop with id 1"},
        {"channels.xml",
         "<channels><channel name='c'><lobby id='1' name='a'/><lobby id='1' name='b'/></channel></channels>",
         "a second lobby with id 1"},
        {"server.xml", "<server><level points='5'/><level points='5'/></server>", "levels must rise"},
        {"server.xml", "<server clientVersion='70000'/>", "'clientVersion' is out of range"},
        {"accounts.xml",
         "<accounts>" + account + "<character id='1' name='x' games='1' wins='2'/></account></accounts>",
         "'wins', 'losses' and 'draws' are more than 'games'"},
        {"accounts.xml",
         "<accounts>" + account +
             "<character id='1' name='x' games='5' wins='2' losses='2' draws='2'/></account></accounts>",
         "'wins', 'losses' and 'draws' are more than 'games'"},
        {"accounts.xml",
         "<accounts>" + account +
             "<character id='1' name='x' outfit='1 2 3 4 5 6 7 8 9 10 11 12 13'/></account></accounts>",
         "'outfit' holds more than 12 numbers"},
        {"accounts.xml",
         "<accounts>" + account + "<character id='1' name='x' outfit='11000 hat'/></account></accounts>",
         "'outfit' holds something that is not a number: hat"},
        {"accounts.xml",
         "<accounts>" + account + "<character id='1' name='x' role='4'/></account></accounts>",
         "'role' is out of range"},
        {"accounts.xml",
         "<accounts>" + account +
             "<character id='1' name='x'><item id='1' bonus='0'/></character></account></accounts>",
         "'bonus' holds a number out of range: 0"},
        {"items.xml", "<items><bonus id='1' plus='1'/><bonus id='1' plus='2'/></items>",
         "a second bonus with id 1"},
        {"items.xml", "<items><bonus id='1'/></items>", "'plus' is missing"},
        {"server.xml", "<server><training level='1' heart='1' brain='1' leg='1' foot='1'/></server>",
         "training levels must follow each other from 0"},
        {"server.xml", "<server><training level='0' heart='0' brain='1' leg='1' foot='1'/></server>",
         "'heart' is out of range"},
        {"quests.xml", "<quests><quest id='1' part='4'/></quests>", "'part' is out of range"},
        {"missions.xml", "<missions><mission id='1' reward0='gold 5'/></missions>",
         "'reward0' is not a coin, star point, full star or item reward: gold 5"},
        {"missions.xml", "<missions><mission id='1' reward1='coin'/></missions>", "'reward1' is not a coin"},
        {"missions.xml", "<missions><mission id='1' reward2='star point 40000'/></missions>",
         "'reward2' has no amount in range"},
        {"missions.xml", "<missions><mission id='1' least='5' most='1'/></missions>",
         "'least' is more than 'most'"},
        {"missions.xml", "<missions><mission id='1' most='inf'/></missions>", "'most' is not a number"},
        {"accounts.xml",
         "<accounts>" + account +
             "<character id='1' name='x'><mission id='1' value='1'/><mission id='1' value='2'/>"
             "</character></account></accounts>",
         "a second result of mission 1"},
        {"accounts.xml",
         "<accounts>" + account +
             "<character id='1' name='x'><quest id='0'/></character></account></accounts>",
         "'id' is out of range"},
        {"quests.xml", "<quests><quest id='1'/><quest id='1'/></quests>", "a second quest with id 1"},
        {"quests.xml", "<quests><quest id='1' fee='-5'/></quests>", "'fee' is out of range"},
        {"missions.xml", "<missions><mission id='1' grade0='x'/></missions>", "'grade0' is not a number"},
        {"events.xml", "<events><lobby id='1' starRate='150'/></events>", "'starRate' is out of range"},
        {"events.xml", "<events><lobby id='1' starRate='nan'/></events>", "'starRate' is not a number"},
        {"events.xml", "<events><lobby id='1' starRate='1.5x'/></events>", "'starRate' is not a number"},
        {"events.xml", "<events><lobby id='1' room='abcdefghijklmnopqrstuvwxyzabcdefghijkl'/></events>",
         "longer than 36 characters"},
        {"events.xml", "<events><lobby id='1' limit='9'/></events>", "'limit' is out of range"},
        {"server.xml", "<server><match win='10001'/></server>", "'win' is out of range"},
        {"server.xml", "<server><match goal='x'/></server>", "'goal' is not a number"},
        {"server.xml", "<server><match gradeS='10' gradeB='20'/></server>",
         "'gradeB' asks for more than a grade above it"},
        {"server.xml", "<server><match/><match/></server>", "at most one <match>"},
        {"server.xml", "<server><attributes base='1 2 3'/></server>", "'base' does not hold 12 numbers"},
        {"server.xml", "<server><attributes base='1 1 1 1 1 1 1 1 1 1 1 1 1'/></server>",
         "'base' holds more than 12 numbers"},
        {"server.xml", "<server><attributes base='1 1 1 1 1 1 1 1 1 1 1 nan'/></server>",
         "'base' holds something that is not a number in range: nan"},
        {"server.xml", "<server><attributes base='1 1 1 1 1 1 1 1 1 1 1 -1'/></server>",
         "'base' holds something that is not a number in range: -1"},
        {"server.xml", "<server><attributes levels='2 x'/></server>", "'levels' holds something that is not"},
        {"server.xml", "<server><attributes/><attributes/></server>", "at most one <attributes>"},
        {"accounts.xml",
         "<accounts>" + account + "<character id='1' name='x' grades='1 2 3 4 5 6'/></account></accounts>",
         "'grades' holds more than 5 numbers"},
        {"other.xml", "<other/>", "not a file of the data folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Fresh for each row, so that ids or names read by an earlier one cannot cause a duplicate
        // error in the next.
        ServerData data;
        std::string error;
        // Name and text are handed over directly and nothing is written to disk. An expectation,
        // not an assertion, lets the remaining rows run after a failure.
        EXPECT_FALSE(ReadServerDataFile(c.file, c.text, data, &error));
        EXPECT_NE(error.find(c.file), std::string::npos) << error;
        // Both searches print the full message on failure, which shows whether the text was
        // refused for another reason than the one meant.
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

// What a match pays: by outcome (0 a win, 1 a loss, 2 a draw), per goal and assist, and the
// grades' least experience; what is not given pays nothing and reaches no grade.
TEST(ServerData, TheMatchRuleIsReadAsWritten) {
    ServerData data;
    std::string error;
    ASSERT_TRUE(
        ReadServerDataFile("server.xml",
                           "<server><match win='30' loss='10' draw='20' goal='5' assist='3' "
                           "winStarPoints='300' drawStarPoints='200' gradeS='60' gradeB='30'/></server>",
                           data, &error))
        << error;
    const orvoserver::MatchRewards& m = data.matchRewards;
    // The array follows the outcome numbers, not the size of the rewards: win 30, loss 10 and draw
    // 20 give {30, 10, 20}.
    EXPECT_EQ(m.experience, (std::array<uint32_t, 3>{30, 10, 20}));
    // No star points are written for a loss, so the middle entry stays 0 while the win and the
    // draw keep their places.
    EXPECT_EQ(m.starPoints, (std::array<uint32_t, 3>{300, 0, 200}));
    EXPECT_EQ(m.goalExperience, 5u);
    EXPECT_EQ(m.assistExperience, 3u);
    // gradeS lands at index 0 and gradeB at index 2. The two grades not given hold UINT32_MAX
    // rather than 0, because these are least values: a 0 would be reached by every match.
    EXPECT_EQ(m.grades, (std::array<uint32_t, 4>{60, UINT32_MAX, 30, UINT32_MAX}));
    // A second, untouched object shows what an empty <server/> leaves behind; reading into the
    // first one could show values left from the full rule.
    ServerData none;
    ASSERT_TRUE(ReadServerDataFile("server.xml", "<server/>", none, &error)) << error;
    EXPECT_EQ(none.matchRewards.experience, (std::array<uint32_t, 3>{}));
    EXPECT_EQ(none.matchRewards.grades[0], UINT32_MAX);
}

// What a character plays with: the twelve values untrained and the percent of each level, as
// written; without them the game's own.
TEST(ServerData, TheAttributeRulesAreReadAsWritten) {
    ServerData data;
    std::string error;
    ASSERT_TRUE(ReadServerDataFile(
        "server.xml", "<server><attributes base='1 2 3 4 5 6 7.5 8 9 10 11 0' levels='5 10'/></server>", data,
        &error))
        << error;
    // Exact comparison of floats works here because 7.5 and the small whole numbers have exact
    // binary forms; a value such as 0.1 would need the f suffix to match. The closing 0 shows that
    // zero is accepted, whereas -1 and nan are refused in the table of faults.
    EXPECT_EQ(data.attributes.base, (std::array<float, 12>{1, 2, 3, 4, 5, 6, 7.5f, 8, 9, 10, 11, 0}));
    // The list is as long as what is written, here two entries, unlike the base values, which must
    // be exactly twelve.
    EXPECT_EQ(data.attributes.levelPercent, (std::vector<uint32_t>{5, 10}));
    ServerData none;
    ASSERT_TRUE(ReadServerDataFile("server.xml", "<server/>", none, &error)) << error;
    // Compared with a default-constructed rule set instead of literal numbers, so the defaults can
    // be changed in one place without breaking this test.
    EXPECT_EQ(none.attributes.base, orvoserver::AttributeRules{}.base);
    EXPECT_EQ(none.attributes.levelPercent, orvoserver::AttributeRules{}.levelPercent);
}

// Checks the references between files, which reading one file alone cannot judge. Each step writes
// the complete test data again and then replaces a single file, so that only one reference is
// broken at a time. The first load, with nothing replaced, proves that the later refusals come
// from the replacement.
TEST(ServerData, TheFolderMustHoldWhatItNames) {
    orvotest::TempFolder folder;
    orvotest::WriteTestData(folder);
    ServerData data;
    std::string error;
    ASSERT_TRUE(orvoserver::LoadServerData(folder.Path(), data, &error)) << error;
    EXPECT_EQ(data.levels, (std::vector<uint32_t>{0, 100, 250}));

    // This text is well-formed and valid by itself; only the comparison with items.xml shows that
    // item 777 does not exist.
    folder.Write("shops.xml", "<shops><shop id='1' name='a'><goods item='777'/></shop></shops>");
    // The same data object is used for the failing loads too; after a refusal only the result and
    // the message are looked at, not what the object holds.
    EXPECT_FALSE(orvoserver::LoadServerData(folder.Path(), data, &error));
    EXPECT_NE(error.find("sells item 777, which items.xml does not list"), std::string::npos) << error;

    // Puts the good shops.xml back. Without this the unknown item 777 would still be there and
    // could be reported in place of the missing quest.
    orvotest::WriteTestData(folder);
    // The list is emptied, not the record: the characters of the test data keep their results for
    // quest 1, which now point to nothing.
    folder.Write("quests.xml", "<quests/>");
    EXPECT_FALSE(orvoserver::LoadServerData(folder.Path(), data, &error));
    EXPECT_NE(error.find("has a record of quest 1, which quests.xml does not list"), std::string::npos)
        << error;

    orvotest::WriteTestData(folder);
    // Only mission 0 has a reward, in its third slot, and the message must name that mission and
    // not mission 5.
    folder.Write("missions.xml",
                 "<missions><mission id='0' reward2='item 777'/><mission id='5'/></missions>");
    EXPECT_FALSE(orvoserver::LoadServerData(folder.Path(), data, &error));
    EXPECT_NE(error.find("mission 0 pays item 777, which items.xml does not list"), std::string::npos)
        << error;

    orvotest::WriteTestData(folder);
    folder.Write("events.xml", "<events><lobby id='9'/></events>");
    EXPECT_FALSE(orvoserver::LoadServerData(folder.Path(), data, &error));
    EXPECT_NE(error.find("lobby 9 is not a lobby of the first channel"), std::string::npos) << error;

    // A folder with no files at all: the message must name channels.xml, so this line also depends
    // on which missing file the loader reports first.
    orvotest::TempFolder empty;
    EXPECT_FALSE(orvoserver::LoadServerData(empty.Path(), data, &error));
    EXPECT_NE(error.find("channels.xml: missing"), std::string::npos) << error;
}

}  // namespace

namespace {

// Every item the server sells, hands out or keeps in a character's inventory is one the client's
// table describes alike: its tab (for clothes the slot it is worn in), its first price and the
// way that price is paid; and the common shop shows the server's prices as they are charged.
TEST(ServerData, TheClientsCatalogueDescribesEveryItemAlike) {
    // Compares in one direction only, from the server's data to the client's table. An item that
    // the client lists and the server does not have goes unnoticed here.
    ServerData data;
    std::string error;
    ASSERT_TRUE(orvoserver::LoadServerData(ORVO_SERVER_DATA_DIR, data, &error)) << error;
    for (const auto& [id, item] : data.items) {
        SCOPED_TRACE(std::to_string(id) + " " + item.name);
        const demo::DemoItem* known = demo::CatalogueItem(int(id));
        // Must stop the test, because the lines below read through the pointer. One unknown item
        // therefore also ends the check of the items after it.
        ASSERT_NE(known, nullptr) << "not in the client's table";
        EXPECT_EQ(item.name, known->name);
        EXPECT_EQ(int(item.tab), known->type);
        // Slots apply to kind 'a' items whose tab is an equipment kind; the prize draw ticket is
        // left out although it may meet both conditions. The mask has one bit per slot, so an item
        // of tab 3 must give 1 << 3 = 8 and no other bit.
        if (item.kind == 'a' && item.tab <= demo::kLastEquipmentKind && id != demo::kPrizeDrawTicket) {
            EXPECT_EQ(demo::EquipMask(*known), 1u << item.tab) << "worn in the slot of its tab";
        }
        // An item without a price must carry payment -1 in the client's table. The loop goes on to
        // the next item here, since prices[0] below would not exist.
        if (item.prices.empty()) {
            EXPECT_EQ(known->payment, -1);
            continue;
        }
        EXPECT_EQ(known->payment, int(item.prices[0].kind));
        // The client keeps price and duration in one text, parted by a slash. atoi stops at the
        // first character that is no digit, so a text of "500/7" gives 500 here and 7 when read
        // from behind the slash.
        EXPECT_EQ(std::atoi(known->price), item.prices[0].amount);
        // The duration the shops offer: what a garment or ticket bought lasts, one unit of an item.
        const char* duration = std::strchr(known->price, '/');
        // strchr gives null when there is no slash, and duration + 1 is read next, so the test
        // must stop here.
        ASSERT_NE(duration, nullptr);
        // Kind 'c' is counted in units and must show 1, whatever its days say. Other kinds must
        // show the days of the server's first-hand data, with the prize draw ticket again
        // excepted.
        if (item.kind == 'c') {
            EXPECT_EQ(std::atoi(duration + 1), 1);
        } else if (id != demo::kPrizeDrawTicket) {
            EXPECT_EQ(std::atoi(duration + 1), int(item.days));
        }
    }
    for (const orvoserver::ShopInfo& shop : data.shops)
        for (const orvoserver::ShopGoods& goods : shop.goods) {
            SCOPED_TRACE("shop " + std::to_string(shop.id) + " item " + std::to_string(goods.item));
            // The lookup goes to the server's items, which the loop above has already compared
            // with the client's table, so goods found here are covered on both sides.
            EXPECT_EQ(data.items.count(goods.item), 1u);
            // Only these three shops are held to 100; the first value of goods in other shops is
            // left free.
            if (shop.id == 1 || shop.id == 2 || shop.id == 7) {
                EXPECT_EQ(goods.first, 100) << "the percentage shown";
            }
        }
    // Inventories are asked only for presence in the client's table. The character's name is in
    // the message because no trace is set in these nested loops.
    for (const orvoserver::AccountInfo& account : data.accounts)
        for (const orvoserver::CharacterInfo& c : account.characters)
            for (const orvoserver::OwnedItem& owned : c.items)
                EXPECT_NE(demo::CatalogueItem(int(owned.item)), nullptr) << c.name << " owns " << owned.item;
}

}  // namespace
