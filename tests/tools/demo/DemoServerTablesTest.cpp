// The demo's tables as the game reads them and the local server's own, which must agree so that
// the server pays what the screens promise: each quest's fee, its body part and its reward (and
// twice that with a double reward), its length and the goals its objective asks for; the training each body
// part needs at each level; each mission's rewards by grade and, for a time, its time as the most a result
// can be; and the computer players of a quest's two sides dressed apart.

#include <gtest/gtest.h>
#include <libxml/tree.h>

#include <cstdlib>
#include <map>
#include <set>
#include <string>

#include "demo/DemoCatalogue.h"
#include "demo/DemoData.h"
#include "demo/DemoScreens.h"
#include "match/MissionTable.h"
#include "server/ServerData.h"
#include "support/TempFolder.h"
#include "xml/OrvoXmlDocument.h"

namespace {

orvoserver::ServerData ServerTables() {
    orvoserver::ServerData data;
    std::string error;
    EXPECT_TRUE(orvoserver::LoadServerData(ORVO_SERVER_DATA_DIR, data, &error)) << error;
    return data;
}

std::string Attribute(const xmlNode* node, const char* name) {
    xmlChar* text = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
    const std::string value = text ? reinterpret_cast<const char*>(text) : "";
    xmlFree(text);
    return value;
}

int Number(const xmlNode* node, const char* name) {
    return std::atoi(Attribute(node, name).c_str());
}

bool Is(const xmlNode* node, const char* name) {
    return node->type == XML_ELEMENT_NODE &&
           xmlStrcmp(node->name, reinterpret_cast<const xmlChar*>(name)) == 0;
}

const xmlNode* Child(const xmlNode* node, const char* name) {
    for (const xmlNode* c = node->children; c; c = c->next)
        if (Is(c, name)) return c;
    return nullptr;
}

TEST(DemoServerTables, TheServerKnowsEveryQuestAsTheQuestListGivesIt) {
    std::map<std::string, std::string> docs;
    demo::AddQuestDocuments(docs);
    const auto list = docs.find(std::string(demo::kLanguageFolder) + "/QuestList.xml");
    ASSERT_NE(list, docs.end());
    OrvoXmlDocument document;
    ASSERT_EQ(document.ParseMemory(list->second.data(), list->second.size()), OrvoXmlResult::Parsed);
    const orvoserver::ServerData data = ServerTables();
    size_t quests = 0;
    for (const xmlNode* q = xmlDocGetRootElement(document.GetDocument())->children; q; q = q->next) {
        if (!Is(q, "QuestList")) continue;
        ++quests;
        const int index = Number(q, "QuestIndex");
        SCOPED_TRACE(index);
        ASSERT_EQ(data.quests.count(uint32_t(index)), 1u);
        const orvoserver::QuestInfo& kept = data.quests.at(uint32_t(index));
        EXPECT_EQ(kept.name, Attribute(q, "QuestName"));
        EXPECT_EQ(int(kept.part), Number(q, "Type")) << "the body part it rewards";
        const xmlNode* settings = Child(q, "Settings");
        const xmlNode* grade = settings ? Child(settings, "Node") : nullptr;
        ASSERT_NE(grade, nullptr);
        EXPECT_EQ(Number(grade, "PriceType"), 1) << "a fee in coins";
        EXPECT_EQ(kept.fee, Number(grade, "Price"));
        EXPECT_EQ(int(kept.part), Number(grade, "BonusType"));
        EXPECT_EQ(int(kept.reward), Number(grade, "BonusValue"));
        EXPECT_EQ(2 * int(kept.reward), Number(grade, "BonusEx")) << "a double reward";
        // A quest's match starts short: its 6 s opening comes out of the quest's time.
        EXPECT_EQ(int(kept.length), Number(q, "GameTime") - 6) << "a win needs a match of the quest's length";
        EXPECT_GE(kept.length, 30u) << "time to meet the quest's goals past its 6 s opening";
        const std::string objective = Attribute(q, "Objective");
        EXPECT_EQ(kept.goals, objective == "goals"  ? 2u
                              : objective == "goal" ? 1u
                                                    : 0u)
            << "the goals its objective asks for";
    }
    EXPECT_EQ(data.quests.size(), quests);
}

// Each quest's computer player wears a look of its own (a record of type 1, which the quest
// puts on it) with its side's top, and the two sides' tops differ, so that a quest's sides are
// told apart on the pitch.
TEST(DemoServerTables, AQuestsComputerPlayersWearTheirSidesKit) {
    std::map<std::string, std::string> docs;
    demo::AddQuestDocuments(docs);
    demo::AddComputerPlayerDocuments(docs);
    auto parse = [&](const std::string& path, OrvoXmlDocument& document) {
        const auto doc = docs.find(path);
        ASSERT_NE(doc, docs.end()) << path;
        ASSERT_EQ(document.ParseMemory(doc->second.data(), doc->second.size()), OrvoXmlResult::Parsed);
    };
    OrvoXmlDocument avatars, quests;
    parse("Resource/xml/Quest/AI_Avatar.xml", avatars);
    parse(std::string(demo::kLanguageFolder) + "/QuestList.xml", quests);
    if (HasFatalFailure()) return;
    std::map<std::string, const xmlNode*> looks;
    for (const xmlNode* a = xmlDocGetRootElement(avatars.GetDocument())->children; a; a = a->next)
        if (Is(a, "AI_Avatar")) looks[Attribute(a, "Index")] = a;
    std::map<int, std::set<int>> tops;  // by side
    for (const xmlNode* q = xmlDocGetRootElement(quests.GetDocument())->children; q; q = q->next) {
        const xmlNode* ai = Is(q, "QuestList") ? Child(q, "AI") : nullptr;
        for (const xmlNode* player = ai ? ai->children : nullptr; player; player = player->next) {
            if (!Is(player, "Node")) continue;
            SCOPED_TRACE(Attribute(player, "name"));
            const auto look = looks.find(Attribute(player, "AIAvatar"));
            ASSERT_NE(look, looks.end());
            EXPECT_EQ(Number(look->second, "Type"), 1) << "a look the quest puts on";
            int top = -1;
            for (const xmlNode* part = look->second->children; part; part = part->next)
                if (Is(part, "Node") && Number(part, "Type") == 2) top = Number(part, "value");
            tops[Number(player, "Team")].insert(top);
        }
    }
    ASSERT_EQ(tops.size(), 2u) << "quests with computer players on both sides";
    for (int top : tops[0]) EXPECT_EQ(tops[1].count(top), 0u) << "both sides in top " << top;
}

TEST(DemoServerTables, TheServersTrainingNeedsAreTheLevelTablesBodyValues) {
    const std::string xml = demo::LevelUpDocument();
    OrvoXmlDocument document;
    ASSERT_EQ(document.ParseMemory(xml.data(), xml.size()), OrvoXmlResult::Parsed);
    std::map<int, const xmlNode*> levels;
    for (const xmlNode* l = xmlDocGetRootElement(document.GetDocument())->children; l; l = l->next)
        if (Is(l, "Level")) levels[Number(l, "level")] = l;
    const orvoserver::ServerData data = ServerTables();
    ASSERT_GE(data.training.size(), 10u) << "every level a body part can leave";
    const char* const parts[] = {"heart", "brain", "leg", "foot"};
    for (size_t level = 0; level < data.training.size(); ++level)
        for (int part = 0; part < 4; ++part) {
            SCOPED_TRACE(std::to_string(level) + " " + parts[part]);
            // The level record after a level gives what leaving that level takes.
            ASSERT_EQ(levels.count(int(level) + 1), 1u);
            EXPECT_EQ(int(data.training[level][size_t(part)]), Number(levels[int(level) + 1], parts[part]));
        }
}

// What a trained level adds to an attribute in a match is what the game's level table shows for
// it: the first number of the attribute's column in the level's record, for every attribute the
// training screen and the cards raise (codes 1 to 7 and 10) and every level they reach.
TEST(DemoServerTables, TheServersAttributeLevelsAreTheLevelTablesValues) {
    const std::string xml = demo::LevelUpDocument();
    OrvoXmlDocument document;
    ASSERT_EQ(document.ParseMemory(xml.data(), xml.size()), OrvoXmlResult::Parsed);
    std::map<int, const xmlNode*> levels;
    for (const xmlNode* l = xmlDocGetRootElement(document.GetDocument())->children; l; l = l->next)
        if (Is(l, "Level")) levels[Number(l, "level")] = l;
    const orvoserver::ServerData data = ServerTables();
    const std::vector<uint32_t>& percents = data.attributes.levelPercent;
    ASSERT_EQ(percents.size(), 10u) << "every level an attribute reaches";
    const char* const columns[] = {"PASSPOWER",    "STARPOINTUP", "KICKPOWER",    "KICKPREISION",
                                   "DRIBBLESPEED", "KEEPING",     "RUNNINGSPEED", "BALANCE",
                                   "AZONEEFF",     "AZONEACT",    "FURYINC",      "INITFURY"};
    for (int attribute : {1, 2, 3, 4, 5, 6, 7, 10})
        for (size_t level = 1; level <= percents.size(); ++level) {
            SCOPED_TRACE(std::string(columns[attribute]) + " " + std::to_string(level));
            ASSERT_EQ(levels.count(int(level)), 1u);
            EXPECT_EQ(int(percents[level - 1]),
                      std::atoi(Attribute(levels[int(level)], columns[attribute]).c_str()));
        }
}

TEST(DemoServerTables, EachMissionPaysWhatItsPageShows) {
    orvotest::TempFolder dir;
    for (const auto& [path, xml] : demo::MissionDocuments()) dir.Write(path, xml);
    MissionTable table;
    ASSERT_TRUE(
        table.LoadMissionInfoFile((dir.Path() + "/Resource/1033/map/mission/MissionInfo.xml").c_str()));
    const orvoserver::ServerData data = ServerTables();
    using Kind = orvoserver::MissionReward::Kind;
    const std::map<std::string, Kind> kinds = {{"coin", Kind::Coins},
                                               {"star point", Kind::StarPoints},
                                               {"full star", Kind::FullStars},
                                               {"item", Kind::Item}};
    for (const auto& [id, mission] : table.m_Missions) {
        SCOPED_TRACE(id);
        ASSERT_EQ(data.missions.count(uint32_t(id)), 1u);
        const orvoserver::MissionInfo& kept = data.missions.at(uint32_t(id));
        const struct {
            const OrvoString& type;
            int32_t value;
        } shown[3] = {{mission.GoldRewardType, mission.GoldRewardValue},
                      {mission.SilverRewardType, mission.SilverRewardValue},
                      {mission.BronzeRewardType, mission.BronzeRewardValue}};
        for (int grade = 0; grade < 3; ++grade) {
            SCOPED_TRACE(grade);
            const auto kind = kinds.find(shown[grade].type.c_str());
            ASSERT_NE(kind, kinds.end()) << shown[grade].type.c_str();
            EXPECT_EQ(kept.rewards[grade].kind, kind->second);
            EXPECT_EQ(int32_t(kept.rewards[grade].amount), shown[grade].value);
        }
        // A time runs out at the mission's time, and every grade lies within what a result can
        // be.
        if (mission.TYPE == 1) {
            EXPECT_EQ(kept.most, float(mission.Time));
        }
        for (int grade = 0; grade < 3; ++grade)
            EXPECT_TRUE(kept.realGrades[grade] >= kept.least && kept.realGrades[grade] <= kept.most)
                << "a grade no result can reach";
    }
}

}  // namespace

// Every item of the demo that has a price is on sale in the shop its kind names and shown on
// one of that shop's tabs: garments of kinds 0 to 5 in the fashion or luxury shop (1, 2; tabs
// 0 to 5 and the sets' 12), accessories (kinds 6, 7, 8, 10) in the accessory shop 7, moves in
// the action coach's shop 6, quick-slot items, tickets and cards in the item store 3, the
// prize draw's prizes in shop 4 (the draw itself is paid on the draw's screen). A common shop sells nothing
// its tabs hide, and every garment has a tab on one of the wardrobe's two pages.
TEST(DemoServerTables, EveryItemOnSaleIsSoldOnATabOfTheShopItsKindNames) {
    const orvoserver::ServerData data = ServerTables();
    const std::set<int> fashionTabs = {0, 1, 2, 3, 4, 5, 12}, accessoryTabs = {6, 7, 8, 10};
    const std::map<int, std::set<int>> commonShopTabs = {
        {1, fashionTabs}, {2, fashionTabs}, {7, accessoryTabs}};
    std::map<int, int> shopOf;
    for (const orvoserver::ShopInfo& shop : data.shops)
        for (const orvoserver::ShopGoods& goods : shop.goods) {
            const demo::DemoItem* item = demo::CatalogueItem(int(goods.item));
            ASSERT_NE(item, nullptr) << "shop " << shop.id << " sells item " << goods.item;
            const auto tabs = commonShopTabs.find(shop.id);
            if (tabs != commonShopTabs.end()) {
                EXPECT_EQ(tabs->second.count(item->type), 1u)
                    << item->name << " is on no tab of shop " << shop.id;
            }
            if (tabs != commonShopTabs.end() || !shopOf.count(item->index)) shopOf[item->index] = shop.id;
        }
    for (const demo::DemoItem& item : demo::kCatalogue) {
        if (item.payment < 0 || item.index == demo::kPrizeDrawTicket) continue;
        SCOPED_TRACE(item.name);
        const int expected = item.type <= demo::kPR                  ? -1
                             : item.type <= demo::kLastEquipmentKind ? 7
                             : item.type == 13 || item.type == 14    ? 6
                                                                     : 3;
        ASSERT_EQ(shopOf.count(item.index), 1u) << "on sale nowhere";
        if (expected == -1) {
            EXPECT_TRUE(shopOf[item.index] == 1 || shopOf[item.index] == 2) << "shop " << shopOf[item.index];
        } else {
            EXPECT_EQ(shopOf[item.index], expected);
        }
        if (item.type <= demo::kLastEquipmentKind) {
            EXPECT_TRUE(fashionTabs.count(item.type) || accessoryTabs.count(item.type)) << "no wardrobe tab";
        }
    }
}
