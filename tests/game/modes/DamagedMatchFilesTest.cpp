// Damaged match files on the demo data, each case a whole headless match (or mission) through
// the game's own match code: every bad value is reported with its file, line and element and
// the match plays on with the safe value (never one that switches a rule off: its keepers give
// the ball back), moving and ending with its result; a map, pitch or model that cannot be read,
// or a map on which no ball could count in a goal, is not played but reported with its reason;
// a mission whose actor or scene script is damaged still reaches its result. The documents are read from the
// folder's files, whose reports name their lines (a data pack keeps none: its reports name the element's
// place in its document instead, as one case here shows).

#include <algorithm>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "Object/OrvoScene.h"
#include "actor/ActorList.h"
#include "actor/Ball.h"
#include "actor/ItemBox.h"
#include "ai/AIAgent.h"
#include "ai/AIMatchAI.h"
#include "data/SystemInfo.h"
#include "demo/DemoData.h"
#include "match/MatchAI.h"
#include "match/MatchMode.h"
#include "match/MissionTable.h"
#include "match/StageData.h"
#include "modes/HeadlessMatch.h"
#include "modes/MissionMode.h"
#include "modes/StageActors.h"
#include "support/DemoFolder.h"
#include "support/ReportCapture.h"
#include "support/TempFolder.h"
#include "system/GameClient.h"
#include "xdbwriter/XdbWriter.h"

namespace {

typedef std::map<std::string, std::string> CDocuments;
typedef std::function<void(CDocuments& docs, demo::FileSet& files)> CDamage;

const char* const kLevels[] = {"2", "3", "4", "5"};

std::string MapFile(const char* level) {
    return std::string(demo::kStageFolder) + "xml/map_" + level + ".xml";
}

// The first `from` in the text becomes `to`.
void Replace(std::string& text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
}

// The same change in the map description of every level (a room match draws its level).
void InEveryMap(CDocuments& docs, const std::string& from, const std::string& to) {
    for (const char* level : kLevels) Replace(docs[MapFile(level)], from, to);
}

// The element that starts with `head` cut out of every level's map, up to its end tag.
void CutFromEveryMap(CDocuments& docs, const std::string& head, const std::string& end) {
    for (const char* level : kLevels) {
        std::string& map = docs[MapFile(level)];
        const size_t from = map.find(head), to = map.find(end);
        ASSERT_TRUE(from != std::string::npos && to != std::string::npos) << head;
        map.erase(from, to + end.size() - from);
    }
}

void InEveryKeeperFile(CDocuments& docs, const std::string& from, const std::string& to) {
    for (const char* level : kLevels)
        Replace(docs[std::string("Resource/goalkeeper/xml/keeper_") + level + ".xml"], from, to);
}

// Every attribute value of the AI's tuning entries but their ids becomes `value`.
void EveryTuningValue(CDocuments& docs, const std::string& value) {
    std::string& xml = docs["Resource/xml/AIConfig.xml"];
    for (size_t at = xml.find("<AIPlayer"); at != std::string::npos; at = xml.find("<AIPlayer", at + 1)) {
        const size_t end = xml.find('>', at);
        for (size_t q = xml.find("=\"", at); q != std::string::npos && q < end; q = xml.find("=\"", q + 1)) {
            const size_t close = xml.find('"', q + 2);
            if (xml.compare(q - 2, 2, "Id") != 0) xml.replace(q + 2, close - q - 2, value);
        }
    }
}

// The demo data with the case's damage, its documents as files of the folder (or in its pack).
void WriteDamagedFolder(const std::string& folder, const CDamage& damage, bool pack) {
    orvotest::WriteDemoFolder(folder, [&](demo::FileSet& files) {
        CDocuments docs = demo::PackDocuments();
        damage(docs, files);
        if (pack) {
            xdbwriter::XdbWriter writer;
            for (const auto& [path, xml] : docs) ASSERT_TRUE(writer.AddDocument(path, xml)) << path;
            files[demo::kDataPack] = writer.Build(xdbwriter::Payload::Deflated);
            return;
        }
        for (const auto& [path, xml] : docs) files[path] = demo::Bytes(xml.begin(), xml.end());
        files.erase(demo::kDataPack);
    });
}

demo::Bytes Garbage() {
    return demo::Bytes(200, 0x5A);
}

// What a case's match showed frame by frame: how long a keeper kept the ball in his hands at
// most, the shortest period an item box waited between its items, and the players' start places
// of each half as the stage was built.
struct CSeen {
    int32_t longestKeeperHold = 0;
    int32_t leastBoxPeriod = std::numeric_limits<int32_t>::max();
    std::map<std::string, std::vector<OrvoVec3>> startPlaces;
    std::vector<float> cameraDistances;  // of the stage's fixed cameras
};

// No two start places of a half are on one spot: their players would start inside each other.
void StartPlacesStandApart(const CSeen& seen) {
    ASSERT_FALSE(seen.startPlaces.empty());
    for (const auto& [half, places] : seen.startPlaces)
        for (size_t a = 0; a < places.size(); ++a)
            for (size_t b = a + 1; b < places.size(); ++b) {
                const float dx = places[a].x - places[b].x, dz = places[a].z - places[b].z;
                EXPECT_GE(dx * dx + dz * dz, 1.0f) << half << ": places " << a << " and " << b;
            }
}

struct CMatchCase {
    const char* name;
    CDamage damage;
    // What is reported, each a part of one line; the first names the damaged place.
    std::vector<std::string> reports;
    // False: the match is not played, and the reason the player is told holds `reason`.
    bool played;
    const char* reason;
    // What the safe value keeps of the match, beyond its being played (none: nothing more).
    std::function<void(const CHeadlessResult&, const CSeen&)> kept = nullptr;
};

// The item box rule every demo map's boxes use.
constexpr char kItemBoxRule[] = "Resource/xml/ItemBox/common.xml";

void InTheItemBoxRule(CDocuments& docs, const std::string& from, const std::string& to) {
    Replace(docs[kItemBoxRule], from, to);
}

// The box waits its ordinary ten seconds between its items (one of no frames would put out the
// next the frame after a player took one: some twenty times the items of a room match).
void BoxWaitsItsPeriod(const CHeadlessResult&, const CSeen& seen) {
    EXPECT_EQ(seen.leastBoxPeriod, 600);
}

// The map's player places and keepers as the demo writes them (line numbers are the files').
const CMatchCase kMatchCases[] = {
    {"PlayerModel",
     [](CDocuments&, demo::FileSet& f) { f[demo::kPlayerModel] = Garbage(); },
     {"Stage: map 1 is not played: the players' model player.ovm cannot be read"},
     false,
     "the players' model player.ovm cannot be read"},
    {"PitchCollision",
     [](CDocuments&, demo::FileSet& f) { f[demo::kPitchCollision] = Garbage(); },
     {"Stage: map 1 is not played: the pitch's collision map pitch.ovc cannot be read"},
     false,
     "collision map pitch.ovc"},
    {"PitchModel",
     [](CDocuments&, demo::FileSet& f) { f[demo::kPitchMap] = Garbage(); },
     {"is not played: the pitch's model pitch.ovt cannot be read"},
     false,
     "the pitch's model pitch.ovt"},
    {"MapFileNotXml",
     [](CDocuments& d, demo::FileSet&) {
         for (const char* level : kLevels)
             d[MapFile(level)] = "<MAP Info=\"Resource/map/pitch/xml/scene.xml\"";
     },
     {"fail to parse XML file[Resource/map/pitch/xml/map_",
      "cannot be read (missing, or not well-formed XML)", "gives no scene to build"},
     false,
     ""},
    {"NoPlayers",
     [](CDocuments& d, demo::FileSet&) { CutFromEveryMap(d, "  <Players>", "</Players>\n"); },
     {"Resource/map/pitch/xml/map_", ":1: MAP: has no Players; no player has a start place",
      "gives the home team 0 start places, too few for its players"},
     false,
     "start places"},
    {"NoGoalKeeper",
     [](CDocuments& d, demo::FileSet&) { CutFromEveryMap(d, "  <GoalKeeper ", "</GoalKeeper>\n"); },
     {":1: MAP: has no GoalKeeper; the stage has no goalkeeper", "places no goalkeeper"},
     false,
     "places no goalkeeper"},
    {"KeeperFileOfAnotherKind",
     [](CDocuments& d, demo::FileSet&) {
         for (const char* level : kLevels)
             d[std::string("Resource/goalkeeper/xml/keeper_") + level + ".xml"] = "<Keeper/>";
     },
     {"keeper_", ".xml: the root element is not GoalKeeper; the goalkeepers have no model",
      "gives no goalkeeper model"},
     false,
     "gives no goalkeeper model"},
    {"PositionsNotNumbers",
     [](CDocuments& d, demo::FileSet&) { InEveryMap(d, "<First Value=\"-3 0 -4\"", "<First Value=\"abc\""); },
     {":47: First: Value \"abc\" is not a usable point; (0, 0, 0) is taken"},
     true,
     ""},
    {"LightNotAColour",
     [](CDocuments& d, demo::FileSet&) {
         InEveryMap(d, "AmbientLight=\"110 110 120 255\"", "AmbientLight=\"dim\"");
     },
     {":1: MAP: AmbientLight \"dim\" is not a colour of four numbers from 0 to 255; white is taken"},
     true,
     ""},
    {"StageGravityNotANumber",
     [](CDocuments& d, demo::FileSet&) {
         Replace(d[demo::kStageSettingFile], "<Gravity value=\"9.8\"/>", "<Gravity value=\"abc\"/>");
     },
     {"Resource/map/pitch/xml/setting.xml:2: Gravity: value \"abc\" is not a usable number; gravity stays as "
      "it is"},
     true,
     ""},
    {"StageGravityNegative",
     [](CDocuments& d, demo::FileSet&) {
         Replace(d[demo::kStageSettingFile], "<Gravity value=\"9.8\"/>", "<Gravity value=\"-9.8\"/>");
     },
     {"setting.xml:2: Gravity: value \"-9.8\" lies outside 0.1 to 100000; gravity stays as it is"},
     true,
     ""},
    {"SettingsGravityNotANumber",
     [](CDocuments& d, demo::FileSet&) {
         Replace(d[demo::kSettingDocument], "<Setting>\n",
                 "<Setting>\n  <Item name=\"gravity\" value=\"abc\"/>\n");
     },
     {"Resource\\xml\\setting.xml:2: Item: gravity \"abc\" is not a usable number; 0.00272222 stays"},
     true,
     ""},
    {"KeeperValuesNotNumbers",
     [](CDocuments& d, demo::FileSet&) {
         InEveryKeeperFile(d, "CatchRadius=\"1.3\"", "CatchRadius=\"abc\"");
         InEveryKeeperFile(d, "DefaultAnimSpeed=\"1\"", "DefaultAnimSpeed=\"nan\"");
     },
     {"keeper_", ".xml:2: General: CatchRadius \"abc\" is not a usable number; 1.3 is taken",
      ".xml:2: General: DefaultAnimSpeed \"nan\" is not a usable number; 1 is taken"},
     true,
     ""},
    // Values that would switch a rule off take an ordinary keeper's: a reach of nothing saves
    // nothing standing, a hold of half an hour never gives the ball back.
    {"KeeperReachOfNothing",
     [](CDocuments& d, demo::FileSet&) { InEveryKeeperFile(d, "CatchRadius=\"1.3\"", "CatchRadius=\"0\""); },
     {".xml:2: General: CatchRadius \"0\" lies outside 0.1 to 5; 1.3 is taken"},
     true,
     ""},
    {"KeeperHoldsForHalfAnHour",
     [](CDocuments& d, demo::FileSet&) { InEveryKeeperFile(d, "HoldTime=\"60\"", "HoldTime=\"100000\""); },
     {".xml:2: General: HoldTime \"100000\" lies outside 0 to 360; 60 is taken"},
     true,
     ""},
    {"KeeperWithoutReach",
     [](CDocuments& d, demo::FileSet&) { InEveryKeeperFile(d, "CatchRadius=\"1.3\" ", ""); },
     {".xml:2: General: has no CatchRadius; 1.3 is taken"},
     true,
     ""},
    {"KeeperChanceBelowNothing",
     [](CDocuments& d, demo::FileSet&) { InEveryKeeperFile(d, "Catching=\"95\"", "Catching=\"-50\""); },
     {".xml:4: Action: Catching \"-50\" lies outside 0 to 100; 100 is taken"},
     true,
     ""},
    {"KeeperThrowsWithoutPower",
     [](CDocuments& d, demo::FileSet&) { InEveryMap(d, "ThrowMaxPower=\"45\"", "ThrowMaxPower=\"0\""); },
     {":26: GoalKeeper: ThrowMaxPower \"0\" lies outside 1 to 1000; 45 is taken"},
     true,
     ""},
    {"KeeperPassesNowhere",
     [](CDocuments& d, demo::FileSet&) { InEveryMap(d, "PassRadiusMax=\"15\"", "PassRadiusMax=\"abc\""); },
     {": First: PassRadiusMax \"abc\" is not a usable number; 15 is taken"},
     true,
     ""},
    // A map on which no ball could count in a goal is not played.
    {"NoGoalGate",
     [](CDocuments& d, demo::FileSet&) { CutFromEveryMap(d, "  <GoalGate>", "</GoalGate>\n"); },
     {":1: MAP: has no GoalGate; no goal can count",
      "gives the home team no goal to defend in the first half"},
     false,
     "gives the home team no goal to defend in the first half"},
    {"EveryGoalDeleted",
     [](CDocuments& d, demo::FileSet&) {
         for (const char* level : kLevels) {
             std::string& map = d[MapFile(level)];
             for (size_t at = map.find("    <Goal "); at != std::string::npos; at = map.find("    <Goal "))
                 map.erase(at, map.find('\n', at) + 1 - at);
         }
     },
     {": GoalGate: has no Goal; no goal can count",
      "gives the home team no goal to defend in the first half"},
     false,
     "no goal to defend"},
    {"GoalPositionNotAPoint",
     [](CDocuments& d, demo::FileSet&) {
         InEveryMap(d, "<Goal Position=\"20 0 0\"", "<Goal Position=\"abc\"");
     },
     {": Goal: Position \"abc\" is not a usable point; the goal is left out",
      "gives the away team no goal to defend in the first half"},
     false,
     "gives the away team no goal to defend in the first half"},
    {"GoalFacingNowhere",
     [](CDocuments& d, demo::FileSet&) { InEveryMap(d, "Direction=\"1 0 0\"", "Direction=\"0 1 0\""); },
     {": Goal: Direction \"0 1 0\" does not point along the ground; the goal is left out",
      "gives the home team no goal to defend in the first half"},
     false,
     "home team no goal"},
    {"GoalOfNoTeam",
     [](CDocuments& d, demo::FileSet&) { InEveryMap(d, "SecondTeam=\"0\"", "SecondTeam=\"7\""); },
     {": Goal: SecondTeam 7 is neither 0 nor 1; the goal is left out",
      "gives the away team no goal to defend in the first half"},
     false,
     "away team no goal to defend in the first half"},
    {"GoalOffThePitch",
     [](CDocuments& d, demo::FileSet&) {
         InEveryMap(d, "<Goal Position=\"20 0 0\"", "<Goal Position=\"200 0 0\"");
     },
     {"is not played: Resource/map/pitch/xml/map_", ".xml puts goal 2 at (200, 0, 0), off the pitch"},
     false,
     "puts goal 2 at (200, 0, 0), off the pitch"},
    // A ball spot or start places off the pitch: the ball would fall through the world, the
    // players stand where nobody reaches the ball.
    {"BallSpotOffThePitch",
     [](CDocuments& d, demo::FileSet&) {
         InEveryMap(d, "<Ball Position=\"0 0.11 0\"", "<Ball Position=\"300 0.2 0\"");
     },
     {":2: Ball: Position (300, 0.2, 0) has no ground under it, off the pitch; the centre spot (0, 0.2, 0) "
      "is "
      "taken"},
     true,
     "",
     [](const CHeadlessResult& r, const CSeen&) { EXPECT_GE(r.m_Statistics.m_fLowestBall, -0.2f); }},
    {"StartPlacesOffThePitch",
     [](CDocuments& d, demo::FileSet&) {
         // Every half's place 400 further along the pitch.
         for (const char* level : kLevels) {
             std::string& map = d[MapFile(level)];
             for (const std::string head : {"<First Value=\"", "<Second Value=\""})
                 for (size_t at = map.find(head); at != std::string::npos; at = map.find(head, at + 1)) {
                     const size_t x = at + head.size(), end = map.find(' ', x);
                     map.replace(x, end - x, std::to_string(int(std::stof(map.substr(x, end - x))) + 400));
                 }
         }
     },
     {": First: Value (397, 0, -4) has no ground under it, off the pitch; (-10, 0, 0), the free place "
      "nearest "
      "to halfway between the centre spot and the team's goal, is taken"},
     true,
     "",
     [](const CHeadlessResult& r, const CSeen& seen) {
         EXPECT_GT(r.m_Statistics.m_PossessionChanges, 0);
         StartPlacesStandApart(seen);
     }},
    // A fixed camera on the point it looks at, or in front of it: it shows nothing of the play.
    {"CameraDistanceNotANumber",
     [](CDocuments& d, demo::FileSet&) {
         Replace(d[demo::kStageSceneFile], "Distance=\"-30\"", "Distance=\"nan\"");
         Replace(d[demo::kStageSceneFile], "Distance=\"-15\"", "Distance=\"0\"");
     },
     {"scene.xml:", ": CAMERA: Distance \"nan\" is not a usable number; -20 is taken",
      ": CAMERA: Distance \"0\" lies outside -1000 to -1; -20 is taken"},
     true,
     "",
     [](const CHeadlessResult&, const CSeen& seen) {
         EXPECT_EQ(seen.cameraDistances, (std::vector<float>{-20.0f, -20.0f, -15.0f, 0.0f, 0.0f}));
     }},
    // The pitch's crowd cannot be read: the match is played without it.
    {"SpectatorsCutInHalf",
     [](CDocuments& d, demo::FileSet&) {
         std::string& xml = d[std::string(demo::kStageFolder) + "xml/CommonSpectators.xml"];
         xml.resize(xml.size() / 2);
     },
     {"\"Resource/map/pitch/xml/CommonSpectators.xml\" cannot be used (the file cannot be read as XML) and "
      "is "
      "left out"},
     true,
     ""},
    // Items the players cannot use: held for good, never used.
    {"UnknownItemIds",
     [](CDocuments& d, demo::FileSet&) {
         InEveryMap(d, "<ItemDropList Distance=\"1.5\">\n",
                    "<ItemDropList Distance=\"1.5\">\n    <Item Ratio=\"50\" ID=\"9999\"/>\n");
         InTheItemBoxRule(d, "\">\n", "\">\n  <ITEM ID=\"9998\" Ratio=\"50\"/>\n");
     },
     {":4: Item: ID 9999 is no item the players can use; skipped",
      "Resource/xml/ItemBox/common.xml:2: ITEM: ID 9998 is no item the players can use; skipped"},
     true,
     "",
     [](const CHeadlessResult& r, const CSeen&) {
         EXPECT_EQ(r.m_Statistics.m_ItemsUsed, r.m_Statistics.m_ItemsTaken);
     }},
    {"ItemBoxWithoutPeriod",
     [](CDocuments& d, demo::FileSet&) { InTheItemBoxRule(d, "Freq=\"600\"", "Freq=\"0\""); },
     {"Resource/xml/ItemBox/common.xml:1: Transport: Freq \"0\" lies outside 60 to 216000; 600 is taken"},
     true,
     "",
     BoxWaitsItsPeriod},
    {"ItemBoxPeriodBelowNothing",
     [](CDocuments& d, demo::FileSet&) { InTheItemBoxRule(d, "Freq=\"600\"", "Freq=\"-1\""); },
     {"common.xml:1: Transport: Freq \"-1\" lies outside 60 to 216000; 600 is taken"},
     true,
     "",
     BoxWaitsItsPeriod},
    {"ItemBoxPeriodAWord",
     [](CDocuments& d, demo::FileSet&) { InTheItemBoxRule(d, "Freq=\"600\"", "Freq=\"often\""); },
     {"common.xml:1: Transport: Freq \"often\" is not a usable number; 600 is taken"},
     true,
     "",
     BoxWaitsItsPeriod},
    // An AI that decides again every frame shoots every frame; one whose shoot zone is lost runs
    // to the centre spot to shoot.
    {"ShootingWaitBelowNothing",
     [](CDocuments& d, demo::FileSet&) {
         Replace(d["Resource/xml/AIConfig.xml"], "nSelfShootingWaitFrames=\"45\"",
                 "nSelfShootingWaitFrames=\"-5\"");
     },
     {"AIPlayer: nSelfShootingWaitFrames -5 lies outside 0 to 3600 frames; 20 is taken"},
     true,
     "",
     [](const CHeadlessResult& r, const CSeen&) {
         EXPECT_LE(r.m_Statistics.m_AICommands[CAIAgent::COMMAND_SHOOT_WITH_NOISE], 10);
     }},
    {"ShootZoneWithoutComma",
     [](CDocuments& d, demo::FileSet&) {
         std::string& xml = d["Resource/xml/AIConfig.xml"];
         for (size_t at = xml.find("ShootZoneLT=\"14,3\""); at != std::string::npos;
              at = xml.find("ShootZoneLT=\"14,3\"", at + 1))
             xml.replace(at, std::strlen("ShootZoneLT=\"14,3\""), "ShootZoneLT=\"14 3\"");
     },
     {"AIConfig.xml:2: MapInfo: ShootZoneLT \"14 3\" is not a usable point \"x,z\"; the corner of the zone "
      "in "
      "front of the goal (14, 2) is taken"},
     true,
     ""},
    {"TuningEmptied",
     [](CDocuments& d, demo::FileSet&) { d["Resource/xml/AIConfig.xml"] = "<AIConfig/>\n"; },
     {"Resource/xml/AIConfig.xml:1: AIConfig: has no AIPlayer of Id 1001, the default tuning; the AI plays "
      "with "
      "its built-in one",
      "AIConfig.xml:1: AIConfig: has no MapInfo of Id 1; the AI has no zones on this map"},
     true,
     ""},
    {"TuningNotNumbers",
     [](CDocuments& d, demo::FileSet&) { EveryTuningValue(d, "nan"); },
     {"AIPlayer: nUseKiciProbability \"nan\" is not a usable number; 1 stays",
      "AIPlayer: fSelfShirkMoveDis \"nan\" is not a usable number; 3 stays"},
     true,
     ""},
};

void PrintTo(const CMatchCase& c, std::ostream* out) {
    *out << c.name;
}

class DamagedMatchFiles : public ::testing::TestWithParam<CMatchCase> {
protected:
    void TearDown() override {
        SetMatchAI(nullptr);
        m_pEngine.reset();
    }
    // Half a minute of six computer players on the damaged data.
    void Play(CHeadlessResult& result, bool pack = false) {
        ASSERT_NO_FATAL_FAILURE(WriteDamagedFolder(m_Dir.Path(), GetParam().damage, pack));
        m_pEngine.reset(new CHeadlessEngine(m_Dir.Path(), pack ? demo::kDataPack : nullptr));
        ASSERT_TRUE(m_pEngine->IsReady()) << m_pEngine->GetError();
        AI_InstallMatchAI();
        CHeadlessOptions options;
        options.m_Seconds = 30;
        // How long a keeper keeps the ball in his hands at most; the item boxes' periods.
        int32_t held = 0;
        options.m_BeforeFrame = [&](int32_t, GameMode& mode) {
            if (m_Seen.startPlaces.empty() && mode.m_pStageData != nullptr)
                for (CPlayerLocationTable* table :
                     {&mode.m_pStageData->m_HomePlayers, &mode.m_pStageData->m_AwayPlayers})
                    for (int i = 0; i < table->Num(); ++i)
                        for (const auto& [half, place] : table->At(i).m_Value.m_Properties)
                            m_Seen.startPlaces[half.c_str()].push_back(place.GetPosition());
            if (m_Seen.cameraDistances.empty() && mode.m_pStageData != nullptr)
                for (const CCameraPreset& preset : mode.m_pStageData->m_CameraPresets)
                    m_Seen.cameraDistances.push_back(preset.m_Distance);
            const CStageActors* actors = static_cast<const CStageActors*>(mode.m_pStageActors);
            const CActor* holder =
                actors != nullptr && actors->m_pBall != nullptr ? actors->m_pBall->m_pHolder : nullptr;
            held = holder != nullptr && holder->GetType() == ACTORTYPE_KEEPER ? held + 1 : 0;
            m_Seen.longestKeeperHold = std::max(m_Seen.longestKeeperHold, held);
            const CActorList* items = actors != nullptr ? actors->m_pItems.get() : nullptr;
            for (int32_t i = 0; items != nullptr && i < items->GetCount(); ++i)
                if (const CItemBox* box = dynamic_cast<const CItemBox*>(items->Get(i)))
                    m_Seen.leastBoxPeriod = std::min(m_Seen.leastBoxPeriod, box->m_Period);
        };
        result = HeadlessMatch_Play(options);
    }
    // How many report lines hold the text.
    size_t Count(const std::string& part) const {
        const std::string text = m_Reports.Text();
        size_t count = 0;
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
        return count;
    }

    orvotest::TempFolder m_Dir;
    orvotest::ReportCapture m_Reports;
    std::unique_ptr<CHeadlessEngine> m_pEngine;
    CSeen m_Seen;
};

TEST_P(DamagedMatchFiles, AreReportedWithTheirPlaceAndTheMatchPlaysSafelyOrIsNotPlayed) {
    const CMatchCase& c = GetParam();
    CHeadlessResult result;
    ASSERT_NO_FATAL_FAILURE(Play(result));
    for (const std::string& part : c.reports)
        EXPECT_TRUE(m_Reports.Contains(part)) << part << "\n" << m_Reports.Text();
    // The files' own reports say it all: no engine check fails on the way (a resource group or
    // a folder that the damaged map does not name).
    EXPECT_FALSE(m_Reports.Contains("<<ASSERT>>")) << m_Reports.Text();
    if (!c.played) {
        // Nothing is played on it, and the reason is there to tell the player.
        EXPECT_FALSE(result.m_bBuilt);
        EXPECT_EQ(result.m_Frames, 0);
        EXPECT_NE(result.m_strBuildFailure.find(c.reason), std::string::npos) << result.m_strBuildFailure;
        return;
    }
    // The match runs through its halves to a result, its players run and the ball travels.
    ASSERT_TRUE(result.m_bBuilt) << result.m_strBuildFailure;
    EXPECT_TRUE(result.m_bFinished);
    EXPECT_EQ(result.m_EndReason, END_RESULT);
    EXPECT_EQ(result.m_Phases,
              (std::vector<int32_t>{PHASE_PLAYING, PHASE_HALF_TIME, PHASE_SECOND_HALF, PHASE_ENDED}));
    EXPECT_GT(result.m_fPlayerRange, 5.0f);
    // The ball leaves its spot: an AI on its built-in tuning and without zones plays a slow 30 s
    // (some 2.5 m of the ball's travel from kick-off), a still match none.
    EXPECT_GT(result.m_fBallRange, 2.0f);
    // A keeper gives the ball back within the six seconds a keeper may keep it (and the throw).
    EXPECT_LE(m_Seen.longestKeeperHold, 7 * 60);
    // A file the twelve agents or the two keepers read in turn is reported once.
    EXPECT_EQ(Count(c.reports.back()), 1u) << m_Reports.Text();
    if (c.kept) c.kept(result, m_Seen);
}

INSTANTIATE_TEST_SUITE_P(Case, DamagedMatchFiles, ::testing::ValuesIn(kMatchCases),
                         [](const ::testing::TestParamInfo<CMatchCase>& info) { return info.param.name; });

// From a data pack the reports name the element's place in its document.
class DamagedMatchFilesInAPack : public DamagedMatchFiles {};

TEST_P(DamagedMatchFilesInAPack, NameTheirPlaceInTheDocument) {
    CHeadlessResult result;
    ASSERT_NO_FATAL_FAILURE(Play(result, true));
    ASSERT_TRUE(result.m_bBuilt);
    EXPECT_TRUE(result.m_bFinished);
    const std::string place =
        "Resource/xml/AIConfig.xml: AIConfig 0, AIPlayer 0: nUseKiciProbability \"nan\"";
    EXPECT_EQ(Count(place), 1u) << m_Reports.Text();
}

INSTANTIATE_TEST_SUITE_P(Case, DamagedMatchFilesInAPack,
                         ::testing::Values(kMatchCases[std::size(kMatchCases) - 1]),
                         [](const ::testing::TestParamInfo<CMatchCase>& info) { return info.param.name; });

// A mission whose guide scripts are damaged: each damage is reported (with its line where the
// script could be read), the guide ends and the mission reaches its result and the hub.
struct CMissionCase {
    const char* name;
    // The mission (1 the warm-up, 10 the targets on the pitch's training balls) and the file
    // below its script folder: a guide of its coach or helper, or its scene objects' script.
    int32_t mission;
    const char* script;
    std::string text;  // empty: the file is missing
    const char* report;
};

const CMissionCase kMissionCases[] = {
    {"GuideOfAnotherKind", 1, "demo_warmup/coach_guide_0.xml", "<Broken/>",
     "coach_guide_0.xml: the root element is not scripts; the actor has no script"},
    {"GuideNotXml", 1, "demo_warmup/coach_guide_0.xml", "<scripts><script command=\"LOOKATACTOR\"",
     "fail to parse XML file[Resource/map/mission/script/demo_warmup/coach_guide_0.xml]"},
    {"GuideMissing", 1, "demo_warmup/coach_guide_0.xml", "", "demo_warmup/coach_guide_0.xml]"},
    {"GuideOfAnUnknownWordWithoutEnd", 1, "demo_warmup/coach_guide_0.xml",
     "<scripts>\n<script command=\"LOOKATACTR\" parameter=\"REALPLAYER\"/>\n</scripts>\n",
     "coach_guide_0.xml:2: script: command \"LOOKATACTR\" is no word of the script language; the line does "
     "nothing"},
    {"HelperPointNotNumbers", 1, "demo_warmup/helper_guide_0.xml",
     "<scripts>\n<script command=\"LOOKATPOS\" parameter=\"abc\"/>\n<script command=\"END\"/>\n</scripts>\n",
     "helper_guide_0.xml:2: script: LOOKATPOS takes 3 numbers, not \"abc\"; 0 is taken"},
    // The pitch's training balls run their scene script in the missions that name them.
    {"SceneScriptNotXml", 10, "demo_targets/target.xml", "<scripts><script command=\"PLAYANIMATION\"",
     "fail to parse XML file[Resource/map/mission/script/demo_targets/target.xml]"},
    {"SceneScriptOfAnUnknownWord", 10, "demo_targets/target.xml",
     "<scripts>\n<script command=\"LABEL\" parameter=\"loop\"/>\n<script command=\"SPINN\" "
     "parameter=\"\"/>\n<script command=\"GOTO\" parameter=\"loop\"/>\n</scripts>\n",
     "demo_targets/target.xml:3: script: command SPINN is not a script command; it does nothing"},
};

void PrintTo(const CMissionCase& c, std::ostream* out) {
    *out << c.name;
}

// A mission mode on demo data damaged as a case says.
template <class Case>
class OnDamagedMissionData : public ::testing::TestWithParam<Case> {
protected:
    void TearDown() override {
        m_pMode.reset();
        SetMatchAI(nullptr);
        m_pEngine.reset();
    }

    orvotest::TempFolder m_Dir;
    orvotest::ReportCapture m_Reports;
    std::unique_ptr<CHeadlessEngine> m_pEngine;
    std::unique_ptr<MissionMode> m_pMode;
};

class DamagedMissionScripts : public OnDamagedMissionData<CMissionCase> {};

TEST_P(DamagedMissionScripts, AreReportedAndTheMissionStillReachesItsResult) {
    const CMissionCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(WriteDamagedFolder(
        m_Dir.Path(),
        [&c](CDocuments& docs, demo::FileSet&) {
            const std::string path = std::string("Resource/map/mission/script/") + c.script;
            if (c.text.empty())
                docs.erase(path);
            else
                docs[path] = c.text;
        },
        false));
    m_pEngine.reset(new CHeadlessEngine(m_Dir.Path(), nullptr));
    ASSERT_TRUE(m_pEngine->IsReady()) << m_pEngine->GetError();
    AI_InstallMatchAI();
    SYSTEMINFO->m_ModeType = MODE_MISSION;
    GAMECLIENT->m_nRandomSeed = 77;
    GAMECLIENT->m_FrameIndex = 0;
    GAMECLIENT->RemoveAllMatchTasks();
    m_pMode.reset(new MissionMode());
    CMatchSetup& setup = m_pMode->m_Setup;
    setup.m_MapId = setup.m_PlayMapId = 1;
    setup.m_Players[0].m_CharacterId = 500;
    setup.m_PlayerCount = 1;
    m_pMode->m_BuildOptions.m_strPlayerModel = OrvoString("player.ovm");
    for (int calls = 0; calls < 20 && m_pMode->BuildStage() != -1; ++calls) {
    }
    ASSERT_EQ(m_pMode->m_BuildStep, -1);
    m_pMode->ResetStep();
    m_pMode->Execute(0, 0, nullptr);
    // A guide, a short wait and the mission's time of play (eight seconds for the warm-up,
    // thirty for the targets), then its result.
    ASSERT_TRUE(m_pMode->StartMission(c.mission));
    std::vector<int32_t> states;
    for (int frame = 0; frame < 60 * 60; ++frame) {
        if (states.empty() || states.back() != m_pMode->m_ProcessState)
            states.push_back(m_pMode->m_ProcessState);
        if (frame > 0 && m_pMode->m_ProcessState == MISSIONSTATE_HUB && m_pMode->m_Script.empty()) break;
        ++GAMECLIENT->m_FrameIndex;
        m_pMode->Execute(0, 0, nullptr);
        if (m_pMode->Scene().m_pScene != nullptr)
            m_pMode->Scene().m_pScene->Update(1.0f / 60.0f, false, true);
        GAMECLIENT->StepMatchTasks(true);
    }
    EXPECT_TRUE(m_Reports.Contains(c.report)) << m_Reports.Text();
    const auto seen = [&states](int32_t state) {
        return std::find(states.begin(), states.end(), state) != states.end();
    };
    EXPECT_TRUE(seen(MISSIONSTATE_GUIDE));
    EXPECT_TRUE(seen(MISSIONSTATE_RUNNING)) << "the guide ended";
    EXPECT_TRUE(seen(MISSIONSTATE_RESULT)) << "the mission reached its result";
    EXPECT_EQ(states.back(), MISSIONSTATE_HUB);
    EXPECT_TRUE(m_pMode->m_Script.empty());
}

INSTANTIATE_TEST_SUITE_P(Case, DamagedMissionScripts, ::testing::ValuesIn(kMissionCases),
                         [](const ::testing::TestParamInfo<CMissionCase>& info) { return info.param.name; });

// A mission script with a command or a WHILE's flag the language lacks: a misspelt result step
// once left the warm-up without its result, a misspelt flag skipped its play and showed a reward
// the server refused. The mission is not started, the report names the file, the element and
// its line (and is what the mission page's box shows), and it neither plays nor reaches a result.
struct CRefusedScript {
    const char* name;
    const char* from;
    const char* to;
    const char* report;
};

const CRefusedScript kRefusedScripts[] = {
    {"ResultStepMisspelt", "command=\"STARTRESULT\"", "command=\"STARTRESLT\"",
     "demo_warmup/demo_warmup.xml, line 13, <script> 12: attribute \"command\" \"STARTRESLT\" is no command "
     "of a mission "
     "script"},
    {"FlagMisspelt", "parameter=\"FLAG_PROCESSOVER\"", "parameter=\"FLAG_PROCESOVER\"",
     "demo_warmup/demo_warmup.xml, line 10, <script> 9: attribute \"parameter\" \"FLAG_PROCESOVER\" is no "
     "flag a WHILE "
     "waits for"},
};

void PrintTo(const CRefusedScript& c, std::ostream* out) {
    *out << c.name;
}

class RefusedMissionScripts : public OnDamagedMissionData<CRefusedScript> {};

TEST_P(RefusedMissionScripts, AreReportedWithTheirLineAndTheMissionIsNotPlayed) {
    const CRefusedScript& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(WriteDamagedFolder(
        m_Dir.Path(),
        [&c](CDocuments& docs, demo::FileSet&) {
            Replace(docs["Resource/map/mission/script/demo_warmup/demo_warmup.xml"], c.from, c.to);
        },
        false));
    m_pEngine.reset(new CHeadlessEngine(m_Dir.Path(), nullptr));
    ASSERT_TRUE(m_pEngine->IsReady()) << m_pEngine->GetError();
    SYSTEMINFO->m_ModeType = MODE_MISSION;
    m_pMode.reset(new MissionMode());
    std::unique_ptr<MissionTable> table(new MissionTable());
    ASSERT_TRUE(table->LoadMissionInfo());
    ASSERT_TRUE(table->LoadMissionLink());
    m_pMode->SetMissionTable(std::move(table));
    EXPECT_FALSE(m_pMode->StartMission(1));
    EXPECT_NE(m_pMode->StartRefusal().find(c.report), std::string::npos) << m_pMode->StartRefusal();
    EXPECT_TRUE(m_Reports.Contains(c.report)) << m_Reports.Text();
    // Nothing of it runs: the hub stays, no step, no result.
    for (int frame = 0; frame < 60 * 20; ++frame) {
        m_pMode->StepMission();
        ASSERT_EQ(m_pMode->m_ProcessState, MISSIONSTATE_HUB) << frame;
    }
    EXPECT_TRUE(m_pMode->m_Script.empty());
}

INSTANTIATE_TEST_SUITE_P(Case, RefusedMissionScripts, ::testing::ValuesIn(kRefusedScripts),
                         [](const ::testing::TestParamInfo<CRefusedScript>& info) {
                             return info.param.name;
                         });

}  // namespace
