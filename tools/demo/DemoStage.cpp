// The stage of the demo pitch: the map table, the map description of each game mode and level,
// the scene description, the stage setting file, the goalkeeper files and a scripted object's
// script. The pitch runs along x (ends at -20 and 20, where the goals stand), z across it.

#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include "demo/DemoData.h"
#include "demo/DemoNpcs.h"
#include "demo/DemoScenes.h"
#include "demo/DemoScreens.h"

namespace demo {

namespace {

std::string Number(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", double(value));
    return text;
}

std::string Vector(float x, float y, float z) {
    return Number(x) + " " + Number(y) + " " + Number(z);
}

// Every map shows the pitch's preview picture, in the room list's rows (its icon) and in the new
// room's, the room's and the replays' panels (its image); the pitch also has the screens' 3D
// preview and goalkeeper (DemoScenes.h).
std::string MapEntry(int id, const std::string& name, const std::string& folder) {
    const bool pitch = id == kStageMapId;
    const std::string preview = pitch ? kPitchPreviewFolder : "";
    return "    <Map Id=\"" + std::to_string(id) + "\" Name=\"" + name + "\" Icon=\"" + kPitchPreviewImage +
           "\" Image=\"" + kPitchPreviewImage + "\" GKModel=\"" + (pitch ? kPitchKeeperModel : "") +
           "\" GKModelDir=\"" + (pitch ? kPitchKeeperFolder : "") + "\" Location=\"" + folder +
           "\" PreViewCreate=\"" + preview + "\" PreViewRoom=\"" + preview + "\" Settings=\"" +
           kStageSettingFile + "\" Igad=\"\"/>\n";
}

// The maps with characters and the mission map stand on the pitch. The normal rooms' list (0),
// from which a match that leaves its map open draws, and the random list (1) offer the pitch and
// every map with characters; the missions (3) are played on the mission map; the practice (2) on
// the training ground, whose coach gives his play tips; the co-op list (4) offers the pitch.
std::string MapTable() {
    std::string xml = "<Maps>\n  <List>\n";
    xml += MapEntry(kStageMapId, "pitch", kStageFolder);
    for (const NpcMap& map : kNpcMaps) xml += MapEntry(map.id, map.name, NpcMapFolder(map));
    xml += MapEntry(kMissionMapId, "mission", kMissionMapFolder);
    xml += "  </List>\n  <Configuration>\n";
    for (int type = 0; type < 5; ++type) {
        xml += "    <Type Id=\"" + std::to_string(type) + "\">";
        const int only = type == 3 ? kMissionMapId : type == 2 ? kTrainingMapId : kStageMapId;
        xml += "<Map Id=\"" + std::to_string(only) + "\"/>";
        if (type == 0 || type == 1)
            for (const NpcMap& map : kNpcMaps) xml += "<Map Id=\"" + std::to_string(map.id) + "\"/>";
        xml += "</Type>\n";
    }
    return xml + "  </Configuration>\n</Maps>\n";
}

// The nine start places of a team: attackers, helpers, defenders, three each across the pitch.
// Team 0 plays towards +x in the first half; the places mirror for the second half.
std::string PlayerLocations(int team) {
    std::string xml;
    const float depth[3] = {3.0f, 8.0f, 13.0f};
    const float across[3] = {-4.0f, 0.0f, 4.0f};
    for (int place = 0; place < 9; ++place) {
        const float first = (team == 0 ? -1.0f : 1.0f) * depth[place / 3];
        const float z = across[place % 3];
        const float angle = team == 0 ? 90.0f : -90.0f;
        xml += "    <Location Team=\"" + std::to_string(team) + "\" ID=\"" + (team == 0 ? "H" : "A") +
               std::to_string(place) + "\">\n";
        xml += "      <First Value=\"" + Vector(first, 0, z) + "\" Angle=\"" + Number(angle) + "\"/>\n";
        xml += "      <Half Value=\"" + Vector(first, 0, z) + "\" Angle=\"" + Number(angle) + "\"/>\n";
        xml += "      <Second Value=\"" + Vector(-first, 0, z) + "\" Angle=\"" + Number(-angle) + "\"/>\n";
        xml += "    </Location>\n";
    }
    return xml;
}

// The keepers of a map: the pitch's are named for their goal; those of the mission map by the
// names the mission mode finds its keepers by. A keeper throws to the nearest team-mate 5 to 15
// away within 30 degrees of his facing: the choice reads ThrowAngleMax as the sector's lower
// bound and ThrowAngleMin as its upper, so ThrowAngleMin is the larger.
std::string KeeperLocation(int team, bool mission) {
    const float line = team == 0 ? -19.0f : 19.0f;
    const float angle = team == 0 ? 90.0f : -90.0f;
    auto half = [&](const char* name, float x, float facing) {
        return std::string("      <") + name + " Value=\"" + Vector(x, 0, 0) + "\" Angle=\"" +
               Number(facing) + "\" ThrowAngleMin=\"" + Number(facing + 30) + "\" ThrowAngleMax=\"" +
               Number(facing - 30) +
               "\" PassRadiusMin=\"5\" PassRadiusMax=\"15\" ThrowKickRadius=\"20\" DefenceRadius=\"4\"/>\n";
    };
    const char* name = mission ? (team == 0 ? kMissionKeeperNames[0] : kMissionKeeperNames[1])
                               : (team == 0 ? "Home Keeper" : "Away Keeper");
    return "    <Location Team=\"" + std::to_string(team) + "\" Texture=\"" + std::to_string(team) +
           "\" Name1033=\"" + name + "\" Name2052=\"" + name + "\">\n" + half("First", line, angle) +
           half("Second", -line, -angle) + "    </Location>\n";
}

// The action items a match's boxes hold: their ids, how often a box holds each, and their
// effects (up to three): the target kind (0 the user, 4 the other team, 9 the nearest opponent,
// 202 the other team's keeper, 30000 a trap behind the user, 50000 the ball), how often one
// target takes it at once, its time in seconds, the fury it gives, the attributes it changes
// ("index_value", in units of the attribute's base value) and, on keepers, the catch, punch and
// miss chances it adds.
struct MatchItemEffect {
    int kind;
    int time;
    const char* attributes;
    int catching, punching;
};
const struct MatchItem {
    int id;
    int ratio;
    MatchItemEffect effects[2];
} kMatchItems[] = {
    {6010, 2, {{9, 3, "", 0, 0}, {-1, 0, "", 0, 0}}},          // freezes the nearest opponent
    {6011, 2, {{9, 5, "", 0, 0}, {-1, 0, "", 0, 0}}},          // inks the nearest opponent
    {6005, 1, {{4, 5, "6_-0.3", 0, 0}, {-1, 0, "", 0, 0}}},    // slows the other team
    {6012, 1, {{202, 8, "", -40, -20}, {-1, 0, "", 0, 0}}},    // unsettles the other keeper
    {6002, 1, {{30000, 15, "", 0, 0}, {-1, 0, "", 0, 0}}},     // drops a trap behind the user
    {6000, 1, {{50000, 5, "", 0, 0}, {0, 5, "4_0.2", 0, 0}}},  // a hot ball, its holder faster
    {6017, 1, {{0, 4, "", 0, 0}, {-1, 0, "", 0, 0}}},          // the user pulls the others
};
// Items that only some maps give (no ratio in the common list): the monk bell, whose use calls
// the chief monk to the user (the call is the item's own, its effects none), and what the maps'
// characters drop on the pitch, each with an effect of its own so that a player who picks one
// up can use it (an item the table lacks cannot be used: the holder would try again every frame).
const MatchItem kMapItems[] = {
    {7001, 0, {{-1, 0, "", 0, 0}, {-1, 0, "", 0, 0}}},
    {7002, 0, {{0, 5, "4_0.2", 0, 0}, {-1, 0, "", 0, 0}}},     // a snack: the user faster
    {7003, 0, {{0, 8, "4_0.1", 0, 0}, {-1, 0, "", 0, 0}}},     // a drink: the user a little faster
    {7004, 0, {{9, 3, "", 0, 0}, {-1, 0, "", 0, 0}}},          // a bell: the nearest opponent stops
    {7005, 0, {{50000, 5, "", 0, 0}, {0, 5, "4_0.2", 0, 0}}},  // a crate: a hot ball
    {7006, 0, {{4, 5, "6_-0.3", 0, 0}, {-1, 0, "", 0, 0}}},    // a net: the other team slower
    {7007, 0, {{0, 4, "", 0, 0}, {-1, 0, "", 0, 0}}},          // flowers: the user pulls the others
    {7008, 0, {{9, 5, "", 0, 0}, {-1, 0, "", 0, 0}}},          // a bag: the nearest opponent inked
    // and what the Shaolin monks and gang and the Mexican dancer give
    {7009, 0, {{0, 6, "4_0.2", 0, 0}, {-1, 0, "", 0, 0}}},   // a sleeper's tea: the user faster
    {7010, 0, {{202, 6, "", -30, -10}, {-1, 0, "", 0, 0}}},  // a training staff: the keeper unsettled
    {7011, 0, {{9, 4, "", 0, 0}, {-1, 0, "", 0, 0}}},        // a gang's stone: the nearest opponent stops
    {7012, 0, {{4, 4, "6_-0.2", 0, 0}, {-1, 0, "", 0, 0}}},  // a sombrero: the other team slower
};

// What the practice's random draw (6000 to 6012), the missions and the shops hand out beside
// the boxes' and the maps' items, each used as the item use of its number does it: the table
// gives the targets and the timed effects, the item's own look comes with its number (the
// dance, the invisibility, the clouds and the crate placed behind the user, the dog set on an
// opponent, the big mama called onto the other keeper).
const MatchItem kHandedItems[] = {
    {6001, 0, {{0, 8, "6_0.2", 0, 0}, {-1, 0, "", 0, 0}}},         // an energy drink: the user faster
    {6003, 0, {{4, 4, "6_-0.4", 0, 0}, {-1, 0, "", 0, 0}}},        // mama calls the other team home
    {6004, 0, {{101, 10, "", 0, 0}, {-1, 0, "", 0, 0}}},           // a bone: the dog after an opponent
    {6006, 0, {{30001, 10, "", 0, 0}, {-1, 0, "", 0, 0}}},         // a red cloud behind the user
    {6007, 0, {{30002, 10, "", 0, 0}, {-1, 0, "", 0, 0}}},         // a blue cloud behind the user
    {6008, 0, {{50000, 3, "", 0, 0}, {0, 3, "4_0.1", 0, 0}}},      // a mild hot ball
    {6009, 0, {{2, 5, "", 0, 0}, {-1, 0, "", 0, 0}}},              // everybody else dances
    {6013, 0, {{0, 10, "2_0.2", 0, 0}, {-1, 0, "", 0, 0}}},        // a power bar: harder kicks
    {6014, 0, {{0, 10, "3_0.3;7_0.3", 0, 0}, {-1, 0, "", 0, 0}}},  // luck: true kicks, dodged rushes
    {6015, 0, {{30003, 20, "", 0, 0}, {-1, 0, "", 0, 0}}},         // a fake item box behind the user
    {6016, 0, {{3, 6, "6_0.15", 0, 0}, {-1, 0, "", 0, 0}}},        // a gust: the user's team faster
    {6018, 0, {{0, 8, "", 0, 0}, {-1, 0, "", 0, 0}}},              // the user unseen by the others
    {7000, 0, {{202, 6, "", -40, -20}, {-1, 0, "", 0, 0}}},        // the big mama at the other keeper
};

std::string ActionItemTable() {
    std::string xml = "<ActionItemSettingInfo>\n";
    std::vector<MatchItem> items(std::begin(kMatchItems), std::end(kMatchItems));
    items.insert(items.end(), std::begin(kMapItems), std::end(kMapItems));
    items.insert(items.end(), std::begin(kHandedItems), std::end(kHandedItems));
    for (const MatchItem& item : items) {
        xml += "  <Item Index=\"" + std::to_string(item.id) +
               "\" GoalReset=\"1\" HalftimeReset=\"1\" SecondReset=\"1\"";
        for (int n = 0; n < 3; ++n) {
            const MatchItemEffect none{-1, 0, "", 0, 0};
            const MatchItemEffect& e = n < 2 ? item.effects[n] : none;
            const std::string d = std::to_string(n);
            xml += " UserTargetType" + d + "=\"" + std::to_string(e.kind) + "\" EffectedAmount" + d +
                   "=\"1\" Time" + d + "=\"" + std::to_string(e.time) + "\" Fury" + d + "=\"0\" Attribute" +
                   d + "=\"" + e.attributes + "\"";
            if (e.kind >= 200 && e.kind <= 202)
                xml += " Catch" + d + "=\"" + std::to_string(e.catching) + "\" Punch" + d + "=\"" +
                       std::to_string(e.punching) + "\" Miss" + d + "=\"0\"";
        }
        xml += "/>\n";
    }
    return xml + "</ActionItemSettingInfo>\n";
}

// The places of the item boxes, one pair per transport group (x, z), across from each other.
const float kItemBoxPlaces[2][2][2] = {{{-7.0f, 5.0f}, {7.0f, -5.0f}}, {{-7.0f, -5.0f}, {7.0f, 5.0f}}};
// An item box waits this long (frames, 10 s) after its item was taken before it puts out the next.
constexpr int kItemBoxPeriod = 600;

// The item box rule of a map: the Shaolin temple's boxes also hold the monk bell.
std::string ItemBoxRule(const NpcMap* map) {
    return map != nullptr && std::string(map->name) == "shaolin" ? "shaolin" : "common";
}

// A rule's file: the box's period and its items by their weights.
std::string ItemBoxFile(bool monkBell) {
    std::string xml = "<Transport Freq=\"" + std::to_string(kItemBoxPeriod) + "\">\n";
    for (const auto& item : kMatchItems)
        xml +=
            "  <ITEM ID=\"" + std::to_string(item.id) + "\" Ratio=\"" + std::to_string(item.ratio) + "\"/>\n";
    if (monkBell) xml += "  <ITEM ID=\"7001\" Ratio=\"3\"/>\n";
    return xml + "</Transport>\n";
}

std::string MapNpcs(const NpcMap* map) {
    if (map == nullptr) return "  <MapNPC/>\n  <MapTask/>\n";
    std::string xml = "  <MapNPC>\n";
    for (size_t i = 0; i < map->count; ++i) {
        const NpcEntry& entry = map->entries[i];
        xml += std::string("    <NPC Name=\"") + entry.type + "\" Model=\"" + kNpcModelName + "\" Group=\"" +
               entry.group + "\" Shadow=\"play_shadow\" Position=\"" + Vector(entry.x, 0.0f, entry.z) +
               "\" Rotate=\"0 0 0\" External=\"" + entry.file + "\"/>\n";
    }
    xml += "  </MapNPC>\n  <MapTask>\n";
    if (map->task[0] != '\0') xml += std::string("    <Task Name=\"") + map->task + "\"/>\n";
    return xml + "  </MapTask>\n";
}

// The maps whose stage has things of its own (the road, the temple gate) have a
// scene description of their own; the others stand on the pitch's.
bool OwnScene(const NpcMap* map) {
    if (map == nullptr) return false;
    const std::string name = map->name;
    return name == "hanriver" || name == "shaolin";
}
std::string SceneFile(const NpcMap* map) {
    return OwnScene(map) ? NpcMapFolder(*map) + "xml/scene.xml" : std::string(kStageSceneFile);
}

// The light stands 50 degrees above the pitch, a third of a turn round from its length (a turn
// about x by a positive angle tips the light's axis down onto the grass).
std::string MapDescription(const NpcMap* map = nullptr, bool mission = false) {
    std::string xml = std::string("<MAP Info=\"") + SceneFile(map) +
                      "\" DiffuseColor=\"255 250 235 255\" BGColor=\"90 140 200 255\" "
                      "AmbientLight=\"110 110 120 255\" LightDirection=\"50 30 0\">\n";
    xml += "  <Ball Position=\"0 0.11 0\"/>\n";
    // The start boxes hold the match's action items (ActionItemTable), freezing and ink most often.
    xml += "  <ItemDropList Distance=\"1.5\">\n";
    for (const auto& item : kMatchItems)
        xml += "    <Item Ratio=\"" + std::to_string(item.ratio) + "\" ID=\"" + std::to_string(item.id) +
               "\"/>\n";
    // On the Shaolin temple's map the boxes also hold the monk bell, which calls the chief monk
    // out of the temple's gate.
    if (map != nullptr && std::string(map->name) == "shaolin") xml += "    <Item Ratio=\"3\" ID=\"7001\"/>\n";
    xml += "  </ItemDropList>\n";
    xml +=
        "  <GoalGate>\n    <Goal Position=\"-20 0 0\" Direction=\"1 0 0\" FirstTeam=\"0\" "
        "SecondTeam=\"1\"/>\n"
        "    <Goal Position=\"20 0 0\" Direction=\"-1 0 0\" FirstTeam=\"1\" SecondTeam=\"0\"/>\n  "
        "</GoalGate>\n";
    xml += "  <AttackArrow>\n";
    const struct {
        int team;
        const char* time;
        float yaw;
    } arrows[] = {{0, "First", 90}, {0, "Second", -90}, {1, "First", -90}, {1, "Second", 90}};
    for (const auto& arrow : arrows)
        xml += "    <Arrow Team=\"" + std::to_string(arrow.team) + "\" Time=\"" + arrow.time +
               "\" Effect=\"eff_attack_arrow\" Rotate=\"0 " + Number(arrow.yaw) +
               " 0\" Translate=\"0 0.05 0\"/>\n";
    xml += "  </AttackArrow>\n";
    // The keepers' dive boxes: the goal's mouth behind the keeper's feet (it stands 1 out, at
    // x = -19 or 19), as high as the goal and as wide. A shot that comes within the keeper's
    // reach on its way meets it standing (a catch, a punch or a miss); one that passes wide of
    // it runs into the box and draws a dive.
    xml +=
        "  <GoalBox>\n"
        "    <Home><First Min=\"-20 0 -3\" Max=\"-19.3 2 3\"/>"
        "<Second Min=\"19.3 0 -3\" Max=\"20 2 3\"/></Home>\n"
        "    <Away><First Min=\"19.3 0 -3\" Max=\"20 2 3\"/>"
        "<Second Min=\"-20 0 -3\" Max=\"-19.3 2 3\"/></Away>\n"
        "  </GoalBox>\n";
    // The keepers' release powers against the ball's weight of 5 (a kick leaves at power / 5 / 60
    // per 1/60 s and, on the demo's grass with no friction, rolls until the air's drag of 0.007 a
    // step has taken its speed): a throw of 15 to 45 leaves the hands at 3 to 9 m/s and rolls 7
    // to 21, past the team-mate it is thrown to and slow enough for him to take; a kick of 25
    // to 50 (a player's hardest) at 5 to 10 m/s rolls 12 to 24, up to the halfway line.
    xml +=
        "  <GoalKeeper HActiveLength=\"3\" VActiveLength=\"2\" AffectRadius=\"4\" ThrowMaxPower=\"45\" "
        "KickMaxPower=\"50\">\n"
        "    <ThrowPower Distance=\"5\" MaxPowerPercent=\"40\"/>\n"
        "    <ThrowPower Distance=\"15\" MaxPowerPercent=\"80\"/>\n"
        "    <Resource File=\"" +
        std::string(kKeeperFileName) + "\"/>\n" + KeeperLocation(0, mission) + KeeperLocation(1, mission) +
        "  </GoalKeeper>\n";
    char spectators[128] = "";
    if (map != nullptr) std::snprintf(spectators, sizeof spectators, kMapSpectatorsPattern, map->name);
    xml += std::string("  <Spectators SettingFile=\"") + spectators + "\">\n";
    // The spectators' places on the first step of the near stand (DemoPitch.cpp), facing the pitch.
    for (int i = 0; i < 4; ++i)
        xml +=
            "    <Location Value=\"" + Vector(-15.0f + 10.0f * float(i), 0, 13.0f) + "\" Angle=\"180\"/>\n";
    xml += "  </Spectators>\n";
    xml += "  <Players>\n" + PlayerLocations(0) + PlayerLocations(1) + "  </Players>\n";
    xml += "  <GoalCeremony value=\"eff_goal_ceremony\"/>\n  <GoalEffect value=\"eff_goal\"/>\n";
    xml += "  <Filter value=\"10003\"/>\n";
    xml += MapNpcs(map);
    // Two item boxes a match, in the play between the halfway line and the goal areas: one
    // pair of places or the other, drawn at the start. Every room's game type has them but the
    // one without items (3).
    const std::string rule = ItemBoxRule(map);
    xml += "  <Transports ModeType=\"012456789\">\n";
    for (const auto& group : kItemBoxPlaces) {
        xml += "    <Define>\n";
        for (const auto& place : group)
            xml += "      <Transport Position=\"" + Vector(place[0], 0, place[1]) + "\" Rule=\"" + rule +
                   "\"/>\n";
        xml += "    </Define>\n";
    }
    xml += "  </Transports>\n";
    xml += "  <BGM File=\"pitch\"/>\n";
    return xml + "</MAP>\n";
}

// A scene object of a model template, placed at a node of the layout.
std::string ObjectNode(const char* hierarchy, const char* name, const char* model, int id, const char* box) {
    return std::string("    <Node Hierarchy=\"") + hierarchy + "\" Parent=\"\" Model=\"" + model +
           "\" ID=\"" + std::to_string(id) + "\" Name=\"" + name +
           "\" Projection=\"yes\" Transparent=\"no\" " + box + " ResType=\"RES_MODEL\"/>\n";
}

// The pitch's scene; the Han River's draws and collides with the road beside the pitch, the
// Shaolin temple's has the gate behind the far wall (its door the object the chief monk opens).
std::string SceneDescription(const NpcMap* map = nullptr) {
    const std::string name = map != nullptr ? map->name : "";
    const bool road = name == "hanriver", gate = name == "shaolin";
    std::string xml = "<ROOT>\n";
    xml += std::string("  <MAP Name=\"pitch\" Template=\"pitch_layout.ovm\" Atari=\"") +
           (road ? "hanriver.ovc" : "pitch.ovc") + "\" Effect=\"\" AtariLevel=\"0\"/>\n";
    xml += std::string("  <MAIN Hierarchy=\"main\" Name=\"pitch_main\" Model=\"") +
           (road ? "hanriver.ovt" : "pitch.ovt") +
           "\">\n"
           "    <Model Layer=\"pitch\" Projection=\"yes\"/>\n  </MAIN>\n";
    xml += "  <TREE>\n";
    for (int i = 0; i < 2; ++i)
        xml += "    <Node Hierarchy=\"obj_ball_" + std::to_string(i) +
               "\" Parent=\"props\" Model=\"training_ball\" ID=\"" + std::to_string(i + 1) +
               "\" Name=\"obj_ball_" + std::to_string(i) +
               "\" Projection=\"yes\" Transparent=\"no\" BoxMin=\"-0.5 0 -0.5\" BoxMax=\"0.5 1 0.5\" "
               "ResType=\"RES_MODEL\"/>\n";
    for (int i = 0; i < 4; ++i)
        xml += "    <Node Hierarchy=\"obj_flag_" + std::to_string(i) +
               "\" Parent=\"\" Model=\"corner_flag\" ID=\"" + std::to_string(i + 3) + "\" Name=\"CornerFlag" +
               std::to_string(i) +
               "\" Projection=\"yes\" Transparent=\"yes\" BoxMin=\"\" BoxMax=\"\" ResType=\"RES_MODEL\"/>\n";
    xml +=
        "    <Node Hierarchy=\"eff_centre\" Parent=\"\" Model=\"\" ID=\"10\" Name=\"CentreSpot\" "
        "BoxMin=\"-1 0 -1\" BoxMax=\"1 0.1 1\" ResType=\"RES_EFFECT\"/>\n";
    if (gate) {
        xml += ObjectNode("obj_gate", "ShaolinGate", "shaolin_gate", 20,
                          "BoxMin=\"-3.2 0 -0.8\" BoxMax=\"3.2 5.1 0.8\"");
        xml += ObjectNode("obj_gate_door", kGateObjectName, "shaolin_door", 21,
                          "BoxMin=\"0 0 -0.2\" BoxMax=\"4 3.6 0.2\"");
    }
    xml += "  </TREE>\n";
    xml +=
        "  <OBJECT>\n    <Resource Name=\"training_ball\" Model=\"ball.ovm\" Animation=\"\" "
        "Projection=\"yes\"/>\n"
        "    <Resource Name=\"corner_flag\" Model=\"corner_flag.ovm\" Animation=\"\" Projection=\"yes\"/>\n";
    if (gate)
        xml +=
            "    <Resource Name=\"shaolin_gate\" Model=\"shaolin_gate.ovm\" Animation=\"\" "
            "Projection=\"yes\"/>\n"
            "    <Resource Name=\"shaolin_door\" Model=\"shaolin_door.ovm\" Animation=\"\" "
            "Projection=\"yes\"/>\n";
    xml += "  </OBJECT>\n";
    xml += "  <EFFECT/>\n";
    xml +=
        "  <AreaList>\n    <Area id=\"0\" min=\"-20 0 -8\" max=\"-14 3 8\" home=\"1\" away=\"0\"/>\n"
        "    <Area id=\"1\" min=\"14 0 -8\" max=\"20 3 8\" home=\"1\" away=\"0\"/>\n  </AreaList>\n";
    xml +=
        "  <CAMERALIST>\n"
        "    <CAMERA index=\"0\" pos=\"0 0 0\" Pitch=\"35\" Yaw=\"0\" Distance=\"-30\" TranY=\"0\"/>\n"
        "    <CAMERA index=\"1\" pos=\"-20 0 0\" Pitch=\"25\" Yaw=\"90\" Distance=\"-15\" TranY=\"1\"/>\n"
        "    <CAMERA index=\"2\" pos=\"20 0 0\" Pitch=\"25\" Yaw=\"-90\" Distance=\"-15\" TranY=\"1\"/>\n"
        "  </CAMERALIST>\n";
    return xml + "</ROOT>\n";
}

// The 38 tuning values of the stage, as the settings' defaults give them (gravity per second
// squared, which the loader turns into per frame at 60 frames a second).
std::string StageSetting() {
    const struct {
        const char* key;
        const char* value;
    } values[] = {
        {"Gravity", "9.8"},
        {"CameraDistance", "-20"},
        {"CameraDistanceMax", "-10"},
        {"CameraDistanceMin", "-30"},
        {"CameraDistanceStep", "2"},
        {"CameraPitch", "25"},
        {"CameraTopDistance", "-60"},
        {"CameraTopPitch", "90"},
        {"CameraTopYaw", "0"},
        {"CameraTopTranY", "0"},
        {"CameraTopDuration", "5000"},
        {"CameraZoomNormal", "-25"},
        {"CameraZoomIn1", "-10"},
        {"CameraZoomIn2", "-15"},
        {"CameraZoomInCeremony1", "-7"},
        {"FuryIncrease", "3"},
        {"AZoneHeight", "0.5"},
        {"AZoneEffectArea", "1"},
        {"AZoneActiveArea", "3"},
        {"BallSpeedCamera", "0.02"},
        {"NearDistance", "0.6"},
        {"FarDistance", "1"},
        {"PlayerLowSpeed", "1.1"},
        {"PlayerSpeedupRate", "0.0367"},
        {"PlayerHighSpeed", "1.4"},
        {"PlayerSpeedupRateHigh", "0.0467"},
        {"KickPowerMax", "50"},
        {"KickPowerMin", "15"},
        {"PassPowerLimit", "60"},
        {"SuddenKickRate", "1"},
        {"LoopKickRate", "1"},
        {"kickYAngleA", "7"},
        {"kickYAngleB", "5"},
        {"BallWeight", "5"},
        {"AirFriction", "0.007"},
        {"Resistence", "0.1"},
        {"MResistence", "3.2"},
        {"RResistence", "4.9"},
    };
    std::string xml = "<Setting>\n";
    for (const auto& item : values)
        xml += std::string("  <") + item.key + " value=\"" + item.value + "\"/>\n";
    return xml + "</Setting>\n";
}

}  // namespace

// A training ball that hides when the own player touches it and sends the ball back to the
// centre when the ball does: the script of the pitch's training balls, which the missions that
// use them as targets name ("target").
std::string TrainingBallScript() {
    return "<scripts>\n"
           "  <script command=\"ADDCOLLISIONACTOR\" parameter=\"1,SelfPlayer\"/>\n"
           "  <script command=\"ADDCOLLISIONACTOR\" parameter=\"2,Ball\"/>\n"
           "  <script command=\"LABEL\" parameter=\"loop\"/>\n"
           "  <script command=\"IF\" parameter=\"TRUE\"/>\n"
           "  <script command=\"PLAYANIMATION\" parameter=\"spin\"/>\n"
           "  <script command=\"ENDIF\" parameter=\"\"/>\n"
           "  <script command=\"GOTO\" parameter=\"loop\"/>\n"
           "  <EVENT ID=\"1\">\n"
           "    <condition type=\"0\" actorType=\"0\" actorName=\"SelfPlayer\" action=\"\"/>\n"
           "    <response>\n"
           "      <script command=\"SCRIPTCOMMAND_RESPONSE_SOUND\" parameter=\"\"/>\n"
           "      <script command=\"SCRIPTCOMMAND_RESPONSE_ADDCOLOBJ\" parameter=\"\"/>\n"
           "      <script command=\"SCRIPTCOMMAND_RESPONSE_HIDE\" parameter=\"\"/>\n"
           "    </response>\n"
           "  </EVENT>\n"
           "  <EVENT ID=\"2\">\n"
           "    <condition type=\"0\" actorType=\"3\" actorName=\"Ball\" action=\"\"/>\n"
           "    <response>\n"
           "      <script command=\"SCRIPTCOMMAND_RESPONSE_MOVEBALLPOS\" parameter=\"0,0.11,0\"/>\n"
           "    </response>\n"
           "  </EVENT>\n"
           "</scripts>\n";
}

namespace {

// The goalkeeper's tuning: its reach (a radius a little over an arm's length and the goal's
// height), its hold, throw and kick times (the hold in 1/60 s, the throw and the kick at the
// middle of their 30-frame clips), and its chances by height zone and ball speed class (0 a
// ball that barely rolls, 9 the hardest shot): slow balls are caught, hard ones are punched or
// go past more often, a dive saves less than a save on its feet, and every class leaves some
// chance of a miss, so shots still score.
std::string KeeperFile() {
    std::string xml =
        "<GoalKeeper Directory=\"Resource/goalkeeper/keeper\" Model=\"keeper.ovm\">\n"
        "  <General Level=\"1\" AttrModifyIndex=\"1\" DefaultAnimSpeed=\"1\" MoveSpeed=\"1.2\" "
        "CatchRadius=\"1.3\" CatchHeight=\"2.2\" HoldTime=\"60\" ThrowTime=\"15\" KickTime=\"15\" "
        "HandPunchRadius=\"0.5\" HeadPunchRadius=\"0.4\" BodyPunchRadius=\"0.6\" FootPunchRadius=\"0.4\"/>\n";
    auto row = [](const char* element, float length, const int(&catching)[10], const int(&punching)[10]) {
        std::string out = std::string("  <") + element + " Length=\"" + Number(length) + "\">\n";
        for (int s = 0; s < 10; ++s)
            out += "    <Action Catching=\"" + std::to_string(catching[s]) + "\" Punching=\"" +
                   std::to_string(punching[s]) + "\" Missing=\"" +
                   std::to_string(100 - catching[s] - punching[s]) + "\"/>\n";
        return out + "  </" + element + ">\n";
    };
    // Height zones: 0 middle (up to 1.2 above the feet), 1 low (up to 0.5), 2 high.
    const int middle[10] = {95, 92, 88, 84, 78, 72, 66, 60, 54, 48};
    const int low[10] = {94, 90, 86, 80, 74, 68, 62, 56, 50, 44};
    const int high[10] = {80, 75, 70, 64, 58, 52, 46, 40, 35, 30};
    const int punches[10] = {3, 5, 7, 10, 14, 18, 20, 22, 24, 26};
    xml += row("CatchAction", 1.2f, middle, punches);
    xml += row("CatchAction", 0.5f, low, punches);
    xml += row("CatchAction", 2.2f, high, punches);
    // Dives: 0 straight up, 1 high left, 2 high right, 3 low left, 4 low right (low up to 0.6).
    const int dive[10] = {60, 56, 52, 46, 40, 34, 28, 24, 20, 16};
    const int divePunches[10] = {20, 22, 24, 26, 28, 30, 32, 32, 32, 32};
    for (int kind = 0; kind < 5; ++kind)
        xml += row("JumpCatchAction", kind >= 3 ? 0.6f : 1.5f, dive, divePunches);
    return xml + "</GoalKeeper>\n";
}

}  // namespace

std::map<std::string, std::string> StageDocuments() {
    std::map<std::string, std::string> docs;
    docs[kMapTable] = MapTable();
    const std::string map = MapDescription();
    docs[std::string(kStageFolder) + "xml/map.xml"] = map;
    const std::string keeper = KeeperFile();
    docs[std::string("Resource/goalkeeper/xml/") + kKeeperFileName + ".xml"] = keeper;
    for (int level = 2; level <= 5; ++level) {
        docs[std::string(kStageFolder) + "xml/map_" + std::to_string(level) + ".xml"] = map;
        docs[std::string("Resource/goalkeeper/xml/") + kKeeperFileName + "_" + std::to_string(level) +
             ".xml"] = keeper;
    }
    for (const NpcMap& npcMap : kNpcMaps) {
        const std::string folder = NpcMapFolder(npcMap);
        const std::string description = MapDescription(&npcMap);
        docs[folder + "xml/map.xml"] = description;
        if (OwnScene(&npcMap)) docs[SceneFile(&npcMap)] = SceneDescription(&npcMap);
        for (int level = 2; level <= 5; ++level)
            docs[folder + "xml/map_" + std::to_string(level) + ".xml"] = description;
    }
    const std::string missionMap = MapDescription(nullptr, true);
    docs[std::string(kMissionMapFolder) + "xml/map.xml"] = missionMap;
    for (int level = 2; level <= 5; ++level)
        docs[std::string(kMissionMapFolder) + "xml/map_" + std::to_string(level) + ".xml"] = missionMap;
    docs[kStageSceneFile] = SceneDescription();
    docs[kStageSettingFile] = StageSetting();
    docs["Resource/xml/AIConfig.xml"] = AIConfigDocument();
    docs["Resource/xml/ItemBox/common.xml"] = ItemBoxFile(false);
    docs["Resource/xml/ItemBox/shaolin.xml"] = ItemBoxFile(true);
    docs["Resource/xml/Export/ActionItemSettingInfo.xml"] = ActionItemTable();
    return docs;
}

}  // namespace demo
