// The map characters' and the spectators' demo files.

#include "demo/DemoNpcs.h"

#include <cstdio>
#include <map>
#include <string>

#include "demo/DemoPaint.h"

namespace demo {

// Builds the demo files of the map characters and spectators: models, clips, the goal board's
// shader and pictures, and the XML documents. The clip list goes to the clip writer, and the
// documents name some of its clips, so a renamed clip has to be renamed in both places.
// NpcDocuments pairs each XML text with its path. AddNpcFiles stores these texts as bytes beside
// the binary files, while AddNpcDocuments copies the same texts into a string map, so both outputs
// carry identical XML. A writer signals failure by returning empty bytes, which AddNpcFiles checks
// before it goes on.
const ClipInfo kNpcClipList[] = {
    {"noaction_P", 60.0f, 0.0f, CLIP_IDLE, true},
    {"fastwalking_P", 60.0f, 0.6f, CLIP_RUN, true},
    {"Nhj08_backwalking", 60.0f, -1.5f, CLIP_RUN, true},
    {"Nhj08_falldown", 60.0f, 0.0f, CLIP_KICK, true},
    {"Nhj05_bicycle", 60.0f, 4.0f, CLIP_RUN, true},
    {"Nhj05_falldown", 60.0f, 0.0f, CLIP_KICK, true},
    {"Nhj07_ship", 60.0f, 2.0f, CLIP_RUN, true},
    {"Nhj06_skateboard", 60.0f, 3.0f, CLIP_RUN, true},
    {"Nhj06_jump", 40.0f, 2.0f, CLIP_KICK, true},
    {"Nhj06_hotbyball", 50.0f, 0.0f, CLIP_KICK, true},
    {"Nhj06_run", 40.0f, 3.0f, CLIP_RUN, true},
    {"Nhj06_wait", 60.0f, 0.0f, CLIP_IDLE, true},
    {"Nhj06_hitplayer", 50.0f, 0.0f, CLIP_KICK, true},
    {"Nhj09_kiss", 90.0f, 0.0f, CLIP_KICK, true},
    {"Nhj09_cry", 60.0f, 0.0f, CLIP_KICK, true},
    {"Nhj09_sitdown", 60.0f, 0.0f, CLIP_IDLE, true},
    {"tr_jiaolianA_1", 60.0f, 0.0f, CLIP_IDLE, true},
    {"tr_jiaolianA_2", 60.0f, 0.0f, CLIP_IDLE, true},
    {"tr_ballmanA", 60.0f, 0.0f, CLIP_IDLE, true},
    {"hitkeeperfirst", 150.0f, 0.0f, CLIP_KICK, true},
    {"hitkeeper_run", 40.0f, 2.0f, CLIP_RUN, true},
    {"hitkeeper", 110.0f, 0.0f, CLIP_KICK, true},
    {"catchball_P", 30.0f, 0.0f, CLIP_KICK, true},
    {"catchball_stop_P", 60.0f, 0.0f, CLIP_IDLE, true},
    {"throwball2_P", 50.0f, 0.0f, CLIP_KICK, true},
    {"cheer_P", 60.0f, 0.0f, CLIP_KICK, true},
    {"boo_P", 60.0f, 0.0f, CLIP_KICK, true},
    {"boring_P", 60.0f, 0.0f, CLIP_KICK, true},
    {"walk_P", 60.0f, 1.5f, CLIP_RUN, true},
    {"dog_sitting", 60.0f, 0.0f, CLIP_IDLE, true},
    {"dog_running", 30.0f, 2.0f, CLIP_RUN, true},
    {"dog_hitting", 60.0f, 0.0f, CLIP_KICK, true},
    {"dog_playball", 60.0f, 0.0f, CLIP_IDLE, true},
    {"sl_qianjin", 40.0f, 3.0f, CLIP_RUN, true},
    {"sl_jiangchan", 60.0f, 0.0f, CLIP_IDLE, true},
    {"sl_xuanfentui", 40.0f, 0.0f, CLIP_KICK, true},
    {"sl_holdball", 60.0f, 0.0f, CLIP_IDLE, true},
    {"sl_throwball", 40.0f, 0.0f, CLIP_KICK, true},
    {"sl_sleep", 60.0f, 0.0f, CLIP_IDLE, true},
    {"kongfu_01", 60.0f, 0.0f, CLIP_IDLE, true},
    {"sl_zhanzhuang", 240.0f, 0.0f, CLIP_IDLE, true},
    {"sl_hitbyball", 50.0f, 0.0f, CLIP_KICK, true},
    {"sl_jump0", 40.0f, 2.0f, CLIP_KICK, true},
    {"sl_jump45", 40.0f, 5.0f, CLIP_KICK, true},
    {"s_02_chief_standard", 60.0f, 0.0f, CLIP_IDLE, true},
    {"s_02_chief_angry", 40.0f, 0.0f, CLIP_KICK, true},
    {"s_02_chief_eyecatch", 40.0f, 0.0f, CLIP_KICK, true},
    {"s_02_chief_goal", 60.0f, 0.0f, CLIP_IDLE, true},
    {"s_02_chief_nogoal", 60.0f, 0.0f, CLIP_IDLE, true},
    {"s_02_sandman_lay", 60.0f, 0.0f, CLIP_IDLE, true},
    {"s_02_sandman_step_f", 30.0f, 0.0f, CLIP_KICK, true},
    {"s_02_sandman_jumpup", 30.0f, 0.0f, CLIP_KICK, true},
    {"s_02_sandman_angry", 30.0f, 0.0f, CLIP_KICK, true},
    {"s_02_sandman_run", 40.0f, 3.0f, CLIP_RUN, true},
    {"s_02_sandman_laydown", 30.0f, 0.0f, CLIP_KICK, true},
    {"s_02_danceman_dance", 90.0f, 0.0f, CLIP_KICK, true},
    {"s_02_dancegirl_dance", 90.0f, 0.0f, CLIP_KICK, true},
    {"s_02_guitarman_guitar", 90.0f, 0.0f, CLIP_KICK, true},
    {"s_02_scubaboy_throwball", 50.0f, 0.0f, CLIP_KICK, true},
    {"s_02_playballman_playball", 60.0f, 0.0f, CLIP_IDLE, true},
    // The cars' drive clips: about 36 km/h, the bus slower.
    {"bg01_iveco", 60.0f, 10.0f, CLIP_RUN, true},
    {"bg01_che", 60.0f, 11.0f, CLIP_RUN, true},
    {"bg01_bus", 60.0f, 8.0f, CLIP_RUN, true},
    {"bg01_santana", 60.0f, 12.0f, CLIP_RUN, true},
};
// The count has to be taken here, below the array: the header declares the list without a size, so
// sizeof cannot measure it in other sources.
const size_t kNpcClipCount = sizeof kNpcClipList / sizeof kNpcClipList[0];

namespace {

// Copies the characters alone, with no terminating zero, so the file is exactly as long as its
// text.
Bytes Text(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

// The pattern must hold exactly one %s and no other conversion, since one argument is passed. With
// "pitch", "Resource/map/%s/xml/Spectators.xml" becomes "Resource/map/pitch/xml/Spectators.xml".
std::string Format(const char* pattern, const char* map) {
    // snprintf never writes past the buffer: a path longer than 255 characters would be cut short
    // and still end in a zero.
    char path[256];
    std::snprintf(path, sizeof path, pattern, map);
    return path;
}

// The position repeats x = -5 and z = 13 of kHanRiverNpcs[0], so moving the aunt means changing
// both.
const char kAunt[] =
    "<Aunt Position=\"-5 0 13\" Rotate=\"0 180 0\">\n"
    "  <Item Ratio=\"2\" ID=\"7002\"/>\n  <Item Ratio=\"1\" ID=\"7003\"/>\n</Aunt>\n";
const char kBicycle[] =
    "<BicycleRider>\n  <Drop><Item Ratio=\"1\" ID=\"7004\"/></Drop>\n  <Move>\n"
    "    <Location Index=\"0\" Position=\"-16 0 -9\"/>\n    <Location Index=\"1\" Position=\"0 0 -10\"/>\n"
    "    <Location Index=\"2\" Position=\"16 0 -9\"/>\n  </Move>\n</BicycleRider>\n";
// The four locations are the corners of a 20 by 20 square around the origin, in order of travel by
// index. Drop is 1 at every corner but index 2.
const char kShip[] =
    "<Ship Start=\"0\" Step=\"1\">\n  <Drop><Item Ratio=\"1\" ID=\"7005\"/><Item Ratio=\"1\" "
    "ID=\"7006\"/></Drop>\n"
    "  <Move>\n    <Location Index=\"0\" Position=\"-10 0 10\" Drop=\"1\"/>\n"
    "    <Location Index=\"1\" Position=\"10 0 10\" Drop=\"1\"/>\n"
    "    <Location Index=\"2\" Position=\"10 0 -10\" Drop=\"0\"/>\n"
    "    <Location Index=\"3\" Position=\"-10 0 -10\" Drop=\"1\"/>\n  </Move>\n</Ship>\n";
// The three clip names are spelled as in kNpcClipList. Rotate is a single number here, unlike the
// aunt's three.
const char kCouple[] =
    "<Couple Kiss=\"Nhj09_kiss\" Cry=\"Nhj09_cry\" Sitdown=\"Nhj09_sitdown\" Position=\"8 0 11\" "
    "Rotate=\"3.14\">\n"
    "  <Item Ratio=\"1\" ID=\"7007\"/>\n</Couple>\n";
const char kSkateBoy[] =
    "<SkateBoy>\n  <Location Position=\"-12 0 6\"/>\n  <Location Position=\"0 0 6\"/>\n"
    "  <Location Position=\"12 0 6\"/>\n  <Location Position=\"0 0 -6\"/>\n</SkateBoy>\n";
// Both ends of the walk share one z, so the path runs straight along x from -14 to 14. The id ends
// up in the Set element and tells the two documents apart.
std::string Passers(int id, float z) {
    // The cast drops the fraction, so -4.0f is written as "-4", where to_string on the float
    // itself would give "-4.000000". A z of 4.5 would become 4, so only whole values survive.
    const std::string zs = std::to_string(int(z));
    return "<Passers>\n  <Location>\n    <Location Position=\"-14,0," + zs +
           "\"/>\n    <Location Position=\"14,0," + zs +
           "\"/>\n  </Location>\n  <Drop><Item Ratio=\"1\" ID=\"7008\"/></Drop>\n  <Set Dropdelay=\"2\" "
           "Ratio=\"50\" "
           "ID=\"" +
           std::to_string(id) + "\"/>\n</Passers>\n";
}

// Vectors are separated by commas from here on, while the aunt, bicycle, ship, couple and
// skateboard texts use spaces.
const char kDefenceMonk[] =
    "<DefenceMonk Name=\"DefenceMonk\">\n  <Path Index=\"0\" Position=\"-14,0,0\" Rotate=\"1,0,0\"/>\n"
    "  <Path Index=\"1\" Position=\"-17,0,0\" Rotate=\"1,0,0\"/>\n  <Material Value=\"goal_sand,mud\"/>\n"
    "</DefenceMonk>\n";
const char kSleepMonk[] =
    "<SleepMonk Position=\"6,0,12\" Rotate=\"0,180,0\">\n  <Item Ratio=\"1\" ID=\"7009\"/>\n"
    "</SleepMonk>\n";
const char kTraningMonk[] =
    "<TraningMonk>\n  <Position Location=\"a\" Value=\"-6,0,-6\" Angle=\"0,0,1\" Path=\"b,c\"/>\n"
    "  <Position Location=\"b\" Value=\"-2,0,-6\" Angle=\"1,0,0\" Path=\"a,,c\"/>\n"
    "  <Position Location=\"c\" Value=\"-4,0,-2\" Angle=\"0,0,-1\" Path=\"a\"/>\n"
    "  <Item Ratio=\"1\" ID=\"7010\"/>\n</TraningMonk>\n";
const char kGang[] =
    "<ShaolinGang Position=\"0,0,-11\">\n  <Item Ratio=\"2\" ID=\"7011\"/>\n</ShaolinGang>\n";

// The start (4, -4) in x and z lies inside the range of -8 to 8 on both axes; keep it so when
// either is changed.
const char kSandMan[] =
    "<SANDMAN>\n  <Position value=\"4,0,-4\"/>\n  <Rotate value=\"0,90,0\"/>\n"
    "  <Range Min=\"-8,0,-8\" Max=\"8,0,8\"/>\n</SANDMAN>\n";
const char kDanceGuy[] =
    "<DanceGuy Position=\"-4,0,4\" Rotate=\"0,0,0\">\n  <Item Ratio=\"1\" ID=\"7012\"/>\n"
    "</DanceGuy>\n";

// The crowd walks the upper steps of the far stand (DemoPitch.cpp), either side of its
// gangway, facing the pitch.
std::string CommonSpectators(const char* map) {
    std::string xml = "<NPCs>\n  <CommonSpectators>\n";
    // Groups and areas run in parallel: entry i of one belongs to entry i of the other.
    const char* groups[] = {"Boy", "Girl", "Man", "Woman"};
    // Each pair is the minimum and maximum corner of an area. The second area ends at x = -5 and
    // the third begins at x = 5, which leaves the gangway free.
    const char* areas[][2] = {{"-17 0 -16", "-11 0 -14"},
                              {"-9 0 -16", "-5 0 -14"},
                              {"5 0 -16", "9 0 -14"},
                              {"11 0 -16", "17 0 -14"}};
    // The bound is written out, so a fifth group needs a fifth area and a new bound.
    for (int i = 0; i < 4; ++i) {
        // The first literal is wrapped in std::string because two plain character pointers cannot
        // be added. For "pitch" and i = 2 this gives crowd_pitch_2 of group Man, an action time of
        // 4, the area from x = 5 to 9, and type 0.
        xml += std::string("    <NPC Name=\"crowd_") + map + "_" + std::to_string(i) + "\" Group=\"" +
               groups[i] + "\" Resource=\"" + kNpcModelName +
               "\" DefaultAngle=\"0\" DefaultAnimation=\"noaction_P\" "
               "DefaultActionTime=\"" +
               std::to_string(2 + i) + "\">\n      <MOVEAREA Min=\"" + areas[i][0] + "\" Max=\"" +
               areas[i][1] + "\" Type=\"" + std::to_string(i % 2) +
               "\"/>\n      <ACTIONLIST>\n        <ACTIONGROUP Group=\"1\">\n"
               "          <ACTION Name=\"MOVING\" Animations=\"walk_P\"/>\n"
               "          <ACTION Name=\"CHEERING\" Animations=\"cheer_P boo_P\"/>\n"
               "          <ACTION Name=\"NOACTION\"/>\n        </ACTIONGROUP>\n      </ACTIONLIST>\n    "
               "</NPC>\n";
    }
    return xml + "  </CommonSpectators>\n</NPCs>\n";
}

// Builds one fan with weighted actions, then the dog. The fan's name carries the map and index, as
// in fan_pitch_0, so it differs from map to map.
std::string MapSpectators(const char* map) {
    std::string xml = "<NPCs>\n  <Spectators>\n";
    const char* people[] = {"Boy"};
    // The bound matches the single entry of people and has to grow with it.
    for (int i = 0; i < 1; ++i) {
        xml += std::string("    <NPC Name=\"fan_") + map + "_" + std::to_string(i) + "\" Group=\"" +
               people[i] + "\" Resource=\"" + kNpcModelName +
               "\">\n"
               "      <Action Ratio=\"2\" Name=\"MOVING\" Animations=\"walk_P\"/>\n"
               "      <Action Ratio=\"1\" Name=\"CHEERING\" Animations=\"cheer_P\"/>\n"
               "      <Action Ratio=\"1\" Name=\"BORING\" Animations=\"boring_P\"/>\n"
               "      <ItemDrop GameModeID=\"2\"><VS ID=\"0\" DropRatioTypeID=\"1\" "
               "AutoDropTypeID=\"1\"/></ItemDrop>\n"
               "    </NPC>\n";
    }
    // The dog stands outside the loop because it has no action list or item drop; its name is the
    // same on every map.
    xml += std::string("    <NPC Name=\"WangWang\" Group=\"Dog\" Resource=\"") + kNpcModelName + "\"/>\n";
    return xml + "  </Spectators>\n</NPCs>\n";
}

// The goal board's two pictures: "NO GOAL" on the board's dark face (goal0), "GOAL!" on green
// (goal1), which the chief shows after a goal.
Picture GoalBoardPicture(bool goal) {
    using namespace paint;
    // The size is tied to the calls below: the box is given the full 256 and 128, and the text is
    // centred on half of each, (128, 64).
    Picture p = Blank(256, 128);
    const Rgba face = goal ? Rgba{30, 150, 60, 255} : Rgba{28, 28, 36, 255};
    Box(p, 0, 0, 256, 128, face, Mix(face, kBlack, 0.4f), Rgba{230, 190, 40, 255}, 6);
    // The longer text gets the smaller number: 5 for the seven characters of "NO GOAL", 8 for the
    // five of "GOAL!".
    CentredText(p, 128, 64, goal ? 8 : 5, goal ? "GOAL!" : "NO GOAL",
                goal ? kWhite : Rgba{200, 200, 210, 255});
    return p;
}

// The goal shader: its picture, unlit, drawn from both sides.
std::string GoalBoardShaders() {
    // Keeps what follows the last slash, since the shader names its texture without a folder. A
    // path with no slash would stay whole, because npos + 1 wraps to 0.
    const std::string picture =
        std::string(kGoalBoardPictures[0]).substr(std::string(kGoalBoardPictures[0]).rfind('/') + 1);
    // Only picture 0 is named in the shader. The text uses CRLF line ends and tabs, and the spaces
    // around the inserted name keep it a separate word.
    return "shader goal/goal\r\n{\r\n\ttechnique\r\n\t{\r\n\t\tpass\r\n\t\t{\r\n\t\t\tlight off\r\n"
           "\t\t\tcull none\r\n\t\t\tstage\r\n\t\t\t{\r\n\t\t\t\ttexture " +
           picture + " 2d none\r\n\t\t\t}\r\n\t\t}\r\n\t}\r\n}\r\n";
}

}  // namespace

namespace {

// Every configuration document of the characters by its path.
std::map<std::string, std::string> NpcDocuments() {
    // Yields 23 documents: 13 for single characters and two for each of the five spectator maps.
    // Every path is distinct, so no assignment replaces an earlier one.
    std::map<std::string, std::string> docs;
    // The indices follow the order of the tables in the header. Inserting or moving an entry there
    // would pair a text with another character's path unless these lines change too.
    docs[kHanRiverNpcs[0].file] = kAunt;
    docs[kHanRiverNpcs[1].file] = kBicycle;
    docs[kHanRiverNpcs[2].file] = kShip;
    docs[kHanRiverNpcs[3].file] = kCouple;
    docs[kHanRiverNpcs[4].file] = kSkateBoy;
    // The two groups of passers walk on opposite sides of the origin, at z = -4 and z = 4, under
    // ids 0 and 1.
    docs[kHanRiverNpcs[5].file] = Passers(0, -4.0f);
    docs[kHanRiverNpcs[6].file] = Passers(1, 4.0f);
    // Entries 0 and 4 are left out because their file is "", and assigning them would add a
    // document with an empty path. The same holds for the Mexico entries other than 1 and 2.
    docs[kShaolinNpcs[1].file] = kDefenceMonk;
    docs[kShaolinNpcs[2].file] = kSleepMonk;
    docs[kShaolinNpcs[3].file] = kTraningMonk;
    docs[kShaolinNpcs[5].file] = kGang;
    docs[kMexicoNpcs[1].file] = kSandMan;
    docs[kMexicoNpcs[2].file] = kDanceGuy;
    for (const char* map : kSpectatorMaps) {
        docs[Format(kCommonSpectatorsPattern, map)] = CommonSpectators(map);
        docs[Format(kMapSpectatorsPattern, map)] = MapSpectators(map);
    }
    return docs;
}

}  // namespace

// Returns false at the first failure, with error naming what failed. The set then keeps everything
// added so far, including the empty entry, so it is not complete. On success error is left
// untouched.
bool AddNpcFiles(FileSet& files, std::string& error) {
    files[kNpcModel] = NpcFigureModel();
    // The temple gate's clip opens its door by a turn of 100 degrees about its hinge, in a
    // second; the chief plays it backwards to close it.
    const NodeMoveClip gate = {kGateObjectName, 60.0f, {-2.0f, 0.0f, -15.5f}, -100.0f};
    // Besides the listed clips the file takes the one gate clip, passed as an array of length 1.
    files[kNpcClips] = RootMotionClips(kNpcClipList, kNpcClipCount, &gate, 1);
    files[kCoachModel] = PlayerModel();
    // All three results are tested together, so the message cannot tell which of them was empty.
    if (files[kNpcModel].empty() || files[kNpcClips].empty() || files[kCoachModel].empty()) {
        error = "the model writer refused the NPC figure, the coach or their clips";
        return false;
    }
    for (const CarModelInfo& car : kCarModels) {
        // The reference points into the set, so the assignment below stores the file directly. For
        // bg01_bus the path is Resource/model/Common/bg01_bus.ovm, and the model shares its name
        // with the drive clip.
        Bytes& model = files[CarModelPath(car)];
        model = CarModel(car.name, car.length, car.width, car.height);
        if (model.empty()) {
            error = std::string("the model writer refused the car ") + car.name;
            return false;
        }
    }
    files[kGateFrameModel] = GateFrameModel();
    files[kGateDoorModel] = GateDoorModel();
    files[kGoalBoardModel] = GoalBoardModel();
    if (files[kGateFrameModel].empty() || files[kGateDoorModel].empty() || files[kGoalBoardModel].empty()) {
        error = "the model writer refused the temple gate or the goal board";
        return false;
    }
    const std::string shaders = GoalBoardShaders();
    files[kGoalBoardShaders] = Bytes(shaders.begin(), shaders.end());
    // The index doubles as the picture's meaning: 0 draws "NO GOAL" and 1 draws "GOAL!", so the
    // order of kGoalBoardPictures matters.
    for (int goal = 0; goal < 2; ++goal) {
        files[kGoalBoardPictures[goal]] = EncodeJpeg(GoalBoardPicture(goal == 1));
        if (files[kGoalBoardPictures[goal]].empty()) {
            error = std::string(kGoalBoardPictures[goal]) + ": the JPEG encoder failed";
            return false;
        }
    }
    // As files for the readers of files, and in the pack for the game, which reads the pack.
    for (const auto& [path, xml] : NpcDocuments()) files[path] = Text(xml);
    return true;
}

// Replaces any text already held under the same path and leaves other entries alone. It builds the
// documents afresh and has no failure to report.
void AddNpcDocuments(std::map<std::string, std::string>& docs) {
    for (const auto& [path, xml] : NpcDocuments()) docs[path] = xml;
}

}  // namespace demo
