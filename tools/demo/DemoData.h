#pragma once

// The demo data that `make run` starts the game on, made by code: the resource groups, the data
// pack with the settings and the GUI documents, the string tables, the server list, pictures
// drawn here and saved as PNG, generated sounds (WAV and Ogg Vorbis), Debian's DejaVu font, a
// pitch with its collision layers, a player figure with its clips, a ball, the screens'
// layouts, the login window's pictures (bitmaps) and the opening movie (MPEG-1 through
// libavcodec). Every output is a pure function of the
// options: no time stamps, fixed seeds, so a build writes the same bytes each time.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace demo {

typedef std::vector<uint8_t> Bytes;

struct Options {
    // The folder of the plug-ins, as Resources.xml names it (relative to the data folder); the
    // build fills it with links to the plug-ins it made.
    std::string pluginFolder = "Plugins/";
    // The TrueType file copied in as the GUI's font.
    std::string fontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    // Where the local game server listens.
    std::string serverAddress = "127.0.0.1";
    int serverPort = 9300;
};

// Paths below the data folder, '/'-separated.
inline constexpr char kResourcesFile[] = "Resources.xml";
inline constexpr char kDataPack[] = "data00.dll";
inline constexpr char kServerList[] = "server.cfg";
inline constexpr char kLanguageTable[] = "language.strings";
inline constexpr char kSettingsTable[] = "Settings.strings";
inline constexpr char kFilterTable[] = "RegFilter.strings";
inline constexpr char kSchemeDocument[] = "Resource/xml/GUI_scheme_sys.xml";
inline constexpr char kFacadeDocument[] = "gui/facade_demo.xml";
inline constexpr char kSettingDocument[] = "Resource/xml/setting.xml";
inline constexpr char kBgmDocument[] = "Resource/xml/bgm.xml";
inline constexpr char kMouseDocument[] = "Resource/xml/mouse.xml";
inline constexpr char kSkinImage[] = "Resource/gui/demo_skin.png";
inline constexpr char kCursorImage[] = "Resource/gui/demo_cursor.png";
// What a drag carries beside the pointer while the left button drags, unless a screen gives
// a picture of its own.
inline constexpr char kDragImage[] = "Resource/gui/demo_drag.png";
inline constexpr char kLogoImage[] = "Resource/image/logo.png";
// The desktop entry's icon (an installation puts it among the desktop's icons), square.
inline constexpr char kGameIcon[] = "icons/orvo.png";
inline constexpr uint32_t kGameIconSize = 256;
inline constexpr char kFontCopy[] = "Resource/font/DejaVuSans.ttf";
inline constexpr char kPitchMap[] = "Resource/map/pitch.ovt";
inline constexpr char kPitchCollision[] = "Resource/map/pitch.ovc";
inline constexpr char kGuiMusic[] = "Resource/sound/BGM_GUI.ogg";
inline constexpr char kPlayerModel[] = "Resource/model/Common/player.ovm";
// The match goalkeeper's figure (the keeper file names it).
inline constexpr char kKeeperModel[] = "Resource/model/Common/keeper.ovm";
// The crate an item box puts on the pitch (its thrown items' model, "eff_box").
inline constexpr char kItemCrateModel[] = "Resource/model/Common/eff_box.ovm";
// The skeleton a room match's field players (and the character screens) are built on, by the
// name "PlayerOrigin": the whole figure, with the nodes the look items' models hang from.
inline constexpr char kPlayerSkeletonModel[] = "Resource/model/Common/PlayerOrigin.ovm";
inline constexpr char kBallModel[] = "Resource/model/Common/ball.ovm";
inline constexpr char kPlayerClips[] = "Resource/animation/player.ova";
// The login window's pictures, which it reads below its working folder (the game's folder).
inline constexpr char kLoginBackground[] = "login_images/background.bmp";
inline constexpr char kLoginDialogButtons[] = "login_images/dialog_button.bmp";
inline constexpr char kLoginButtons[] = "login_images/login_button.bmp";
inline constexpr char kLoginRegisterButtons[] = "login_images/register_button.bmp";

// The collision layers of the pitch, one tree each, in layer order.
inline constexpr const char* kPitchLayers[] = {"ground", "walls", "goal"};
// The Han River map's pitch: the pitch whose +x end opens, beside its goal, into a run-off up to
// kRunOffEndX, walled round, which a road crosses; the road's collision tree is the fourth layer
// (mask 8), the one the Han River cars keep to. The road runs along z, past both places the cars
// start from and across the run-off, just above the ground, so that a car meets whoever stands
// on it (the cars find it from where they start: their ground probe reaches 10 m above and below).
inline constexpr char kRoadLayer[] = "road";
inline constexpr char kHanRiverMap[] = "Resource/map/hanriver/hanriver.ovt";
inline constexpr char kHanRiverCollision[] = "Resource/map/hanriver/hanriver.ovc";
inline constexpr float kRoadX = 33.5f, kRoadHalfWidth = 4.0f, kRoadZ0 = -175.0f, kRoadZ1 = 75.0f,
                       kRoadHeight = 0.02f, kRunOffEndX = 40.0f;
// The pitch: x from -kPitchHalfLength to +kPitchHalfLength, z likewise by width, y up.
inline constexpr float kPitchHalfLength = 20.0f;
inline constexpr float kPitchHalfWidth = 12.0f;
inline constexpr float kWallHeight = 3.0f;
inline constexpr float kGoalHalfWidth = 3.0f;
inline constexpr float kGoalHeight = 2.0f;
inline constexpr float kGoalDepth = 1.5f;
// The strip above the bar that the goal check counts as a miss.
inline constexpr float kGoalBarStrip = 0.5f;

// The player figure: a skeleton named like the actor's origin node, whose clip track moves the
// figure (root motion), over a small tree of bones; one skinned mesh of boxes, each box bound
// wholly to one bone. Bone ids count from 1 in this order.
inline constexpr char kOriginNode[] = "Origin";
inline constexpr const char* kPlayerBones[] = {"Hips", "Spine", "Head", "ArmL", "ArmR", "LegL", "LegR"};
inline constexpr unsigned int kVerticesPerBox = 24;
// The figure's clips in the clip file: name, length in animation frames (60 a second), how far
// the origin travels along +z over one playing (evenly: the track has a key at each end), and
// the motion of the bones. "breathing", "running" and those after them are the clips the match
// actors play, the "GK_" clips and the reactions after them the goalkeepers'. The posed motions
// (from CLIP_CHARGE on, kMoveClipList's) go through key poses of the whole body.
enum ClipMotion {
    CLIP_IDLE,
    CLIP_RUN,
    CLIP_KICK,
    CLIP_CHARGE,
    CLIP_CHARGE_RUN,
    CLIP_FALL_FORWARD,
    CLIP_SIT_DOWN,
    CLIP_SLIP,
    CLIP_TOSSED,
    CLIP_CHEER,
    CLIP_DANCE_M,
    CLIP_DANCE_W,
    CLIP_DANCE_POSE,
    CLIP_FIST_PUMP,
    CLIP_SLUMP,
    CLIP_BRAKE,
    CLIP_HEADER,
    CLIP_FLICK_UP,
    CLIP_HEAD_BALANCE,
    CLIP_BACK_HEEL,
    CLIP_CALL_FOR_BALL,
    CLIP_SIDE_DASH,
    CLIP_PUSH_AWAY,
    CLIP_STOMP
};
struct ClipInfo {
    const char* name;
    float frames;
    float rootTravel;
    ClipMotion motion;
    // A clip that only needs its length and travel (the goalkeeper's, whose actions wait for
    // their clips' ends and moments) moves no bone.
    bool still = false;
    // How far the origin travels to the figure's right (+x) over one playing: the keeper's
    // shuffles and dives along its line.
    float rootSide = 0.0f;
};
inline constexpr ClipInfo kPlayerClipList[] = {{"player_idle", 60.0f, 0.0f, CLIP_IDLE},
                                               {"player_run", 40.0f, 3.0f, CLIP_RUN},
                                               {"player_kick", 30.0f, 0.0f, CLIP_KICK},
                                               {"breathing", 60.0f, 0.0f, CLIP_IDLE},
                                               {"running", 40.0f, 2.4f, CLIP_RUN},
                                               // The players' kicks and passes.
                                               {"kick", 30.0f, 0.0f, CLIP_KICK},
                                               {"pass", 24.0f, 0.0f, CLIP_KICK},
                                               {"leftpass", 24.0f, 0.0f, CLIP_KICK},
                                               {"rightpass", 24.0f, 0.0f, CLIP_KICK},
                                               // The items', abilities' and ultimates' own,
                                               // long enough for their moments (the super
                                               // kick's at 78, the overhead's at 104, the
                                               // tornado's shot at 135, the word of the roar
                                               // at 50 ticks), and a dance.
                                               {"magnet", 60.0f, 0.0f, CLIP_IDLE, true},
                                               {"wall", 60.0f, 0.0f, CLIP_IDLE, true},
                                               {"lionroaring", 90.0f, 0.0f, CLIP_KICK, true},
                                               {"look_here", 60.0f, 0.0f, CLIP_IDLE, true},
                                               {"look_here_fail", 60.0f, 0.0f, CLIP_IDLE, true},
                                               {"superkick", 100.0f, 0.0f, CLIP_KICK, true},
                                               {"over_kick", 120.0f, 0.0f, CLIP_KICK, true},
                                               {"tomado_kick", 160.0f, 0.0f, CLIP_KICK, true},
                                               {"rush_05003", 40.0f, 3.0f, CLIP_RUN, true},
                                               {"dance_m", 30.0f, 0.0f, CLIP_IDLE, true},
                                               // The goalkeeper's: its idles and run, its moves
                                               // along the line and its reactions (the
                                               // shuffles and dives to the side; a shuffle is
                                               // short, as the keeper watches the ball only
                                               // between them).
                                               {"GK_noaction", 60.0f, 0.0f, CLIP_IDLE, true},
                                               {"GK_catchball", 60.0f, 0.0f, CLIP_IDLE, true},
                                               {"GK_running", 40.0f, 2.4f, CLIP_RUN, true},
                                               {"GK_shortmoveL", 6.0f, 0.0f, CLIP_KICK, true, -0.25f},
                                               {"GK_shortmoveR", 6.0f, 0.0f, CLIP_KICK, true, 0.25f},
                                               {"GK_midcatch", 30.0f, 0.0f, CLIP_KICK, true},
                                               {"GK_lowcatch", 30.0f, 0.0f, CLIP_KICK, true},
                                               {"J_jumpcatch", 30.0f, 0.0f, CLIP_KICK, true},
                                               {"C_punching", 30.0f, 0.0f, CLIP_KICK, true},
                                               {"L_punching", 30.0f, 0.0f, CLIP_KICK, true},
                                               {"J_punching", 30.0f, 0.0f, CLIP_KICK, true},
                                               {"SJ_jumpcatch", 30.0f, 0.0f, CLIP_KICK, true},
                                               {"SJ_jumpcatchL", 30.0f, 0.0f, CLIP_KICK, true, -1.4f},
                                               {"SJ_jumpcatchR", 30.0f, 0.0f, CLIP_KICK, true, 1.4f},
                                               {"SJ_lowcatchL", 30.0f, 0.0f, CLIP_KICK, true, -1.4f},
                                               {"SJ_lowcatchR", 30.0f, 0.0f, CLIP_KICK, true, 1.4f},
                                               {"SJ_punchingL", 30.0f, 0.0f, CLIP_KICK, true, -1.4f},
                                               {"SJ_punchingR", 30.0f, 0.0f, CLIP_KICK, true, 1.4f},
                                               {"GK_throwball", 30.0f, 0.0f, CLIP_KICK, true},
                                               {"GK_kickball", 30.0f, 0.0f, CLIP_KICK, true},
                                               {"Losing", 60.0f, 0.0f, CLIP_IDLE, true},
                                               {"hitedkeeper", 200.0f, 0.0f, CLIP_KICK, true},
                                               {"gk_lookhere", 60.0f, 0.0f, CLIP_IDLE, true},
                                               {"GK_halftime", 60.0f, 0.0f, CLIP_IDLE, true},
                                               {"GK_halftime_01", 30.0f, 0.0f, CLIP_IDLE, true},
                                               {"GK_halftime_02", 60.0f, 0.0f, CLIP_IDLE, true},
                                               {"GK_halftime_03", 60.0f, 0.0f, CLIP_IDLE, true},
                                               {"GK_halftime_04", 30.0f, 0.0f, CLIP_IDLE, true}};
// The clips of the figure's moves, in a clip file of their own: each goes through key poses of
// the whole body (the posed motions), the hips lowered and tipped with it.
inline constexpr char kMoveClips[] = "Resource/animation/moves.ova";
inline constexpr char kMoveClipsName[] = "moves.ova";
inline constexpr ClipInfo kMoveClipList[] = {
    // The charge: the charging run after a held attack (half as fast again as the run), the
    // shoulder charge into whom it meets; the falls of the charged ("cutdown"), of one who loses
    // the ball to it ("cutballdown"), of one who slips on a trap ("banana", on his back at 37,
    // where the fall's dust rises) and of one thrown up by a blow ("jumpheight_down"); the
    // mission's cheer.
    {"charging_run", 36.0f, 3.2f, CLIP_CHARGE_RUN},
    {"charging", 36.0f, 0.0f, CLIP_CHARGE},
    {"cutdown", 70.0f, 0.0f, CLIP_FALL_FORWARD},
    {"cutballdown", 60.0f, 0.0f, CLIP_SIT_DOWN},
    {"banana", 80.0f, 0.0f, CLIP_SLIP},
    {"jumpheight_down", 90.0f, 0.0f, CLIP_TOSSED},
    {"win2", 40.0f, 0.0f, CLIP_CHEER},
    // The dance ability's and the dance music's (the men's is the figure's, still).
    {"dance_w", 30.0f, 0.0f, CLIP_DANCE_W},
    {"dance_pose", 40.0f, 0.0f, CLIP_DANCE_POSE},
    // The end of a match (a win, a loss), the run's brake, the moves of the ball abilities (the
    // header, the flick onto the head and the ball balanced there, the back-heel, the call for a
    // pass), the dodge's dash to the side, the gravity's push and the earthquake's stomp (up,
    // down at 37, crouched over the quake from 49 to 79), and the fall the tornado kick's blow
    // throws.
    {"win", 40.0f, 0.0f, CLIP_FIST_PUMP},
    {"loss", 60.0f, 0.0f, CLIP_SLUMP},
    {"brake", 18.0f, 0.0f, CLIP_BRAKE},
    {"heading", 40.0f, 0.0f, CLIP_HEADER},
    {"stir_up_stand", 40.0f, 0.0f, CLIP_FLICK_UP},
    {"breathing_headingball", 60.0f, 0.0f, CLIP_HEAD_BALANCE},
    {"back_pass", 24.0f, 0.0f, CLIP_BACK_HEEL},
    {"pass_sign", 40.0f, 0.0f, CLIP_CALL_FOR_BALL},
    {"rush", 24.0f, 2.4f, CLIP_SIDE_DASH},
    {"gravity", 60.0f, 0.0f, CLIP_PUSH_AWAY},
    {"jumpheight", 90.0f, 0.0f, CLIP_STOMP},
    {"tomado_kick_down", 90.0f, 0.0f, CLIP_TOSSED},
};
inline constexpr float kBallRadius = 0.11f;

// The stage of the pitch, as a match loads it: map 1 of the map table, its folder with the map
// description of each game mode ("xml/map.xml", "xml/map_<level>.xml" for levels 2 to 5), the
// scene description, the stage setting file and a scripted object's script (all in the data
// pack), the goalkeeper file of each level, and two models beside them: the layout whose named
// nodes place the scene objects, and a corner flag. The scene's collision file is the pitch's.
inline constexpr int kStageMapId = 1;
// The mission map: the pitch's scene under the folder the mission data lies in, its keepers
// named as the mission mode looks its keepers up.
inline constexpr int kMissionMapId = 6;
inline constexpr char kMissionMapFolder[] = "Resource/map/mission/";
inline constexpr const char* kMissionKeeperNames[2] = {"aaaaa", "bbbbb"};
inline constexpr char kMapTable[] = "Resource/1033/maps.xml";
inline constexpr char kStageFolder[] = "Resource/map/pitch/";
inline constexpr char kStageSceneFile[] = "Resource/map/pitch/xml/scene.xml";
inline constexpr char kStageSettingFile[] = "Resource/map/pitch/xml/setting.xml";
// The script of the pitch's training balls in a mission that names them as its targets: scene
// objects run scripts only where a mission gives them theirs.
inline constexpr char kTargetScriptFile[] = "Resource/map/mission/script/demo_targets/target.xml";
inline constexpr char kStageLayoutModel[] = "Resource/map/pitch/pitch_layout.ovm";
inline constexpr char kStageFlagModel[] = "Resource/map/pitch/corner_flag.ovm";
inline constexpr char kKeeperFileName[] = "keeper";
// The layout's named nodes and where they stand.
struct StageNode {
    const char* name;
    float x, y, z;
};
inline constexpr StageNode kStageLayoutNodes[] = {
    {"main", 0.0f, 0.0f, 0.0f},
    {"obj_ball_0", 3.0f, 0.0f, 4.0f},
    {"obj_ball_1", -3.0f, 0.0f, -4.0f},
    {"obj_flag_0", -19.5f, 0.0f, -11.5f},
    {"obj_flag_1", -19.5f, 0.0f, 11.5f},
    {"obj_flag_2", 19.5f, 0.0f, -11.5f},
    {"obj_flag_3", 19.5f, 0.0f, 11.5f},
    {"eff_centre", 0.0f, 0.0f, 0.0f},
    // The Shaolin temple's gate behind the far wall, where the chief monk waits, its door hung
    // at the opening's left.
    {"obj_gate", 0.0f, 0.0f, -15.5f},
    {"obj_gate_door", -2.0f, 0.0f, -15.5f},
};
inline constexpr float kGateDoorWidth = 4.0f, kGateDoorHeight = 3.6f;
inline constexpr float kGoalBoardWidth = 1.2f, kGoalBoardBottom = 2.0f, kGoalBoardHeight = 0.6f;
// The stage objects of the maps with a scene of their own (DemoStage.cpp): the gate object and
// its clip share the name the chief monk looks for. The Mexico chief's board lies with the
// characters' models, its script and pictures beside it.
inline constexpr char kGateObjectName[] = "bg03_shaolinsi_door";
inline constexpr char kGateFrameModel[] = "Resource/map/shaolin/shaolin_gate.ovm";
inline constexpr char kGateDoorModel[] = "Resource/map/shaolin/shaolin_door.ovm";
inline constexpr char kGoalBoardModel[] = "Resource/model/Common/Nme_goal.ovm";
inline constexpr char kGoalBoardShaders[] = "Resource/model/Common/Nme_goal.ovs";
inline constexpr const char* kGoalBoardPictures[2] = {"Resource/model/Common/goal0.jpg",
                                                      "Resource/model/Common/goal1.jpg"};
// The XML documents of the stage, by their path in the data pack.
std::map<std::string, std::string> StageDocuments();
// The script of the pitch's training balls ("obj_ball_0" and "obj_ball_1").
std::string TrainingBallScript();
// "Resource/xml/AIConfig.xml": the AI's zones of the demo pitch and its players' tuning.
std::string AIConfigDocument();
// The layout model and the corner flag through the model plug-in's writer; empty on failure.
Bytes StageLayoutModel();
Bytes CornerFlagModel();

// One generated file: its path below the data folder and its bytes.
typedef std::map<std::string, Bytes> FileSet;

// The texts.
std::string ResourcesXml(const Options& options);
std::string ServerList(const Options& options);
std::string LanguageTable();
std::string SettingsTable();
std::string FilterTable();
// The XML documents of the data pack, by their path in the pack.
std::map<std::string, std::string> PackDocuments();
// The values the settings document sets, by parameter name.
const std::map<std::string, std::string>& DemoSettings();

// Pictures: 32-bit RGBA, rows from the top.
struct Picture {
    uint32_t width = 0, height = 0;
    std::vector<uint8_t> rgba;
};
Picture DrawSkin();
Picture DrawCursor();
Picture DrawDrag();
Picture DrawLogo();
Picture DrawGameIcon();
// A PNG of the picture through libpng; empty on failure.
Bytes EncodePng(const Picture& picture);
// A picture as a JPEG file (its alpha dropped); empty on failure.
Bytes EncodeJpeg(const Picture& picture);

// The login window: its background, exactly the window's size, and its button strips, images
// of equal size side by side. The minimize and close buttons share one strip (minimize:
// pressed, hover, normal; close: the same at 3 to 5), the Login button has its own (normal,
// pressed, hover), and the register and forgot-password buttons share one (register at 0 to 2,
// forgot-password at 3 to 5, each normal, pressed, hover). A button shows the top-left part of
// its image at the size it keeps, so each face is drawn at that size over the background.
inline constexpr int kLoginBackgroundWidth = 569;
inline constexpr int kLoginBackgroundHeight = 506;
inline constexpr int kLoginDialogButtonSize = 19;
inline constexpr int kLoginButtonWidth = 133;
inline constexpr int kLoginButtonHeight = 30;
inline constexpr int kLoginRegisterButtonWidth = 70;
inline constexpr int kLoginRegisterButtonHeight = 28;
Picture DrawLoginBackground();
Picture DrawLoginDialogButtons();
Picture DrawLoginButtons();
Picture DrawLoginRegisterButtons();
// An uncompressed 24-bit bitmap file without a colour table, the pixels right behind the
// headers, the bottom row first (the alpha channel is dropped).
Bytes EncodeBmp(const Picture& picture);

// Sounds: 16-bit mono PCM at kSampleRate.
inline constexpr uint32_t kSampleRate = 22050;
// A tone of the given pitches played one after the other, with soft edges.
std::vector<int16_t> Tones(const std::vector<float>& hertz, float secondsEach, float loudness);
Bytes EncodeWav(const std::vector<int16_t>& samples);
// An Ogg Vorbis stream of the samples through libvorbis; empty on failure.
Bytes EncodeOgg(const std::vector<int16_t>& samples);
// The lobby tune (kGuiMusic): two bars of a slow arpeggio.
std::vector<int16_t> GuiMusic();
// The sound files: path -> samples.
std::map<std::string, std::vector<int16_t>> SoundEffects();

// The opening movie the logo state plays: MPEG-1 video in an MPEG program stream, no sound,
// kMovieWidth x kMovieHeight at kMovieFramesPerSecond for kMovieSeconds. Each second has its own
// background (kMovieStageColours) and a white ball of kMovieBallRadius rolls across the middle
// from the left edge to the right one. Empty when the encoder fails.
inline constexpr char kOpeningMovie[] = "Resource/movie/Opening.mpg";
inline constexpr int kMovieWidth = 320;
inline constexpr int kMovieHeight = 240;
inline constexpr int kMovieFramesPerSecond = 25;
inline constexpr int kMovieSeconds = 3;
inline constexpr int kMovieBallRadius = 24;
struct MovieColour {
    uint8_t r, g, b;
};
inline constexpr MovieColour kMovieStageColours[kMovieSeconds] = {
    {20, 40, 160}, {30, 150, 60}, {230, 140, 20}};
Bytes OpeningMovie();

// The pitch as a map file (".ovt" for drawing, ".ovc" with one collision tree per layer);
// empty when the writer refuses. Needs the engine core and a buffer manager.
Bytes PitchMap(bool collision, bool road = false);

// The figure and the ball through the model plug-in's writer, the clips in the animation
// format (which the plug-in reads and has no writer for); empty on failure. Need the engine
// core and a buffer manager (brought up for the call when missing).
Bytes PlayerModel();
// The map characters' figure: the match figure with the skateboarder's board nodes.
Bytes NpcFigureModel();
Bytes KeeperModel();
Bytes ItemCrateModel();
Bytes PlayerSkeletonModel();
Bytes BallModel();
// The look items that have a model of their own (a garment worn changes the figure), the model
// file of one (the folder its Model text names) and its bytes (empty for an item without one).
std::vector<int> GarmentModelItems();
std::string GarmentModelPath(int item);
Bytes GarmentModel(int item);
// Its preview ("<Model>p", in the same folder), which the item screens turn on their try-on stand.
std::string GarmentPreviewPath(int item);
Bytes GarmentPreviewModel(int item);
Bytes PlayerClips();
// The moves' clip file (kMoveClipList).
Bytes MoveClips();
// Where a bone of kPlayerBones stands relative to its parent in the bind pose (for clips of the
// figure made elsewhere).
void PlayerBoneOffset(size_t bone, float offset[3]);
// Clips that move only the figure's origin (by their travel along +z), for other figures, and
// clips that turn one node of their own name about its upright (a scene object's clip: the node
// is the object, which keeps its place in the layout).
struct NodeMoveClip {
    const char* name;
    float frames;
    // The node's place, and how far it turns about its upright over the clip (degrees).
    float place[3];
    float turn;
};
Bytes RootMotionClips(const ClipInfo* clips, size_t count, const NodeMoveClip* moves = nullptr,
                      size_t moveCount = 0);
// The match's intro flight ("bg_camera", played on the match's camera node "camera_Null" for the
// six seconds of the intro at the mode's three-quarter speed): the view circles half round the
// pitch, looking down at its centre, from behind one goal over the long side to behind the other,
// where the side camera takes over.
inline constexpr char kCameraClips[] = "Resource/animation/cameras.ova";
Bytes CameraClips();
// The Shaolin temple's gate: its frame (two pillars and a roof), still, and its door, whose
// clip swings it open about its hinge (the door's origin, at its left edge; the door reaches
// along +x). Both stand on y = 0, their faces across z. The Mexico chief's goal board: a picture
// panel on a pole he holds at his right, facing his front (+z), whose panel has texture
// coordinates and the shader "goal/goal" of the model's own script (a model "Nme_goal.ovm" reads
// "Nme_goal.ovs" beside it).
Bytes GateFrameModel();
Bytes GateDoorModel();
Bytes GoalBoardModel();
// A road car of the given size (metres, its length along +z, standing on y = 0): the root named
// after the model, its node "Origin" (which the car's drive clip moves) holding the body; empty
// on failure.
Bytes CarModel(const char* name, float length, float width, float height);

// The game's own files: the splash pictures (kSplashPictures, 1024 x 1024; the title in the top
// left 800 x 600, the progress gauge's parts below it in the third), "logo.ini" naming them, and
// a small picture in each folder the game adds to a resource group by itself. False with the
// reason in `error` when the PNG encoder fails.
inline constexpr const char* kSplashPictures[] = {
    "Resource/1033/logo/logo_00.png", "Resource/1033/logo/logo_01.png", "Resource/1033/logo/logo_02.png"};
inline constexpr char kLogoSettings[] = "logo.ini";
inline constexpr const char* kGameFolders[] = {
    "Resource/system", "Resource/icon", "Resource/1033/icon", "Resource/model/Common", "Resource/model/img",
    "Resource/goalkeeper/common", "Resource/goalkeeper/keeper",
    // The folders a match's resource groups read.
    "Resource/1033/effect/com", "Resource/character/player", "Resource/character/ball",
    "Resource/character/npc", "Resource/character/indicator", "Resource/interface/common",
    "Resource/1033/interface/common", "Resource/1033/gamegui/Common", "Resource/item",
    // The mission map's folder, which its stage adds as a resource location.
    "Resource/map/mission"};
Picture DrawSplash(int index);
bool AddGameFiles(FileSet& files, std::string& error);
// The map characters' and spectators' files and figures (DemoNpcs.h).
bool AddNpcFiles(FileSet& files, std::string& error);
void AddNpcDocuments(std::map<std::string, std::string>& docs);
// The co-op rooms' computer players: their list and profiles (DemoComputerPlayers.cpp).
void AddComputerPlayerDocuments(std::map<std::string, std::string>& docs);

// The files of the out-of-match GUI outside the data pack: the folders its resource groups
// read (each holds a picture at least), the sky's shader script and cloud pictures, and the
// notice board with a text, a link and a picture.
inline constexpr char kSkyShaders[] = "Resource/1033/gui/sky.ovs";
inline constexpr const char* kCloudPictures[] = {"Resource/1033/gui/gui_cloud0.png",
                                                 "Resource/1033/gui/gui_cloud1.png"};
inline constexpr char kNoticeBoard[] = "Resource/tempboard/TempBoard.xml";
inline constexpr char kNoticeBoardPicture[] = "Resource/tempboard/board_flag.png";
inline constexpr const char* kGuiFolderMarks[] = {
    "Resource/general/general_mark.png", "Resource/1033/GlobalGUI/global_mark.png",
    "Resource/Global/global_mark.png", "Resource/1033/gamegui/Practise/practice_mark.png"};
// The address the demo board links to.
inline constexpr char kNoticeBoardLink[] = "http://127.0.0.1/notice";
Picture DrawCloud(int index);
// The waiting box's animation: four frames side by side, a ring of dots whose bright pair
// goes round a quarter each frame.
inline constexpr char kWaitingPicture[] = "Resource/gui/demo_waiting.png";
inline constexpr int kWaitingFrame = 48;
Picture DrawWaiting();
bool AddGuiFiles(FileSet& files, std::string& error);
// The waiting box's image set "message_04" (its frames "waiting0" to "waiting3"), added to the
// system scheme.
void AddWaitingBoxDocuments(std::map<std::string, std::string>& docs);

// The item screens' documents (their image sets, window types and looks, added to the system
// scheme, and a small item catalogue with prices) and pictures (the marks and the items' icons).
void AddItemScreenDocuments(std::map<std::string, std::string>& docs);
// The club tables (rights, levels, attribute prices, the uniform's defaults, the founding
// screen's choices), from the club rules the local server enforces.
void AddClubTableDocuments(std::map<std::string, std::string>& docs);
// The result screen's scheme and its image sets over the item screens' marks picture.
void AddResultScreenDocuments(std::map<std::string, std::string>& docs);
// The character screen's default characters and their profiles (DemoScreensLogon.cpp).
void AddCharacterScreenDocuments(std::map<std::string, std::string>& docs);
// The missions' documents by their path in the data pack: the mission table and its links in the
// language folder, and each mission's process, completion and script documents.
// The mission screen's documents (with its scheme and image sets) and its pictures
// (DemoMissions.cpp).
std::map<std::string, std::string> MissionDocuments();
// The language table's texts of the missions: the guide page of each.
std::map<uint32_t, std::string> MissionTexts();
bool AddMissionFiles(FileSet& files, std::string& error);
// The mission clock's digit sheet, in the mission map's folder (a resource location of its stage).
inline constexpr char kMissionClockDigits[] = "Resource/map/mission/combo_0_9.png";
// The sheet of the mission's counter of a process's goal, beside it.
inline constexpr char kMissionStatDigits[] = "Resource/map/mission/mission_stat_number.png";
bool AddItemScreenFiles(FileSet& files, std::string& error);
// The social and progress screens' marks: their image sets, added to the system scheme, and
// their sheet (DemoSocialMarks.cpp).
void AddSocialMarkDocuments(std::map<std::string, std::string>& docs);
// The language table's texts of the club screen that tell the local server's rules.
std::map<uint32_t, std::string> ClubTexts();
bool AddSocialMarkFiles(FileSet& files, std::string& error);

// Everything, by path. False with the reason in `error` when a part cannot be made.
bool MakeAll(const Options& options, FileSet& files, std::string& error);
// Writes the files below `folder` (made as needed), replacing what is there.
bool WriteAll(const std::string& folder, const FileSet& files, std::string& error);

}  // namespace demo
