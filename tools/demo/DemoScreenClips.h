#pragma once

// The clips the screens' figures play, in a clip file of their own beside the figure's match
// clips (the "Animation" group loads every clip file of its folder; the screens name clips, not
// files): resting and waiting in the rooms and the menus, ready in the waiting room, cheering
// on the character screen and the creation chooser, and the result's looks at the board, its
// outcomes and its awards.
//
// The clips are small: they key only the upper body (the spine, the head and both arms; the
// hips and legs keep their bind pose), a bone that holds still gets one key, and clips of one
// motion share one set of tracks, so each name costs a record of its own and nothing more.
// A cycle ends in the pose it starts with, so that it loops; the head's turns to and from the
// board end in the pose of the clip they hand over to.

#include <cstddef>
#include <string>
#include <vector>

#include "demo/DemoData.h"

namespace demo {

inline constexpr char kScreenClips[] = "Resource/animation/screens.ova";
inline constexpr char kScreenClipsName[] = "screens.ova";
// The bones the screens' clips key, among kPlayerBones.
inline constexpr const char* kScreenClipBones[] = {"Spine", "Head", "ArmL", "ArmR"};

// The motions, each a set of tracks that several clips share.
enum ScreenMotion {
    MOTION_REST,       // breathing, the arms swaying a little
    MOTION_LOOK,       // looking to either side
    MOTION_READY,      // leaning forward, the arms ready, bobbing
    MOTION_CHEER,      // both arms thrown up and down again
    MOTION_FIST,       // one arm punched up
    MOTION_HEAD_UP,    // lifting the head to the board
    MOTION_HEAD_HELD,  // looking up at it
    MOTION_HEAD_DOWN,  // lowering the head
    MOTION_SLUMP,      // head and shoulders hanging
    MOTION_COUNT
};

struct ScreenClip {
    const char* name;
    ScreenMotion motion;
};
inline constexpr ScreenClip kScreenClipList[] = {
    // The rest cycles of the menus, the rooms and the result, and the look between them.
    {"rest_w", MOTION_REST},
    {"rest_w02", MOTION_REST},
    {"rest_w03", MOTION_REST},
    {"waiting", MOTION_LOOK},
    // The waiting room's ready players (white and blue side).
    {"ready_w", MOTION_READY},
    {"ready_b", MOTION_READY},
    // The character screen's selected figure and the chooser's twelve default characters.
    {"jump_01", MOTION_CHEER},
    {"w001_sp", MOTION_CHEER},
    {"w002_sp", MOTION_CHEER},
    {"w003_sp", MOTION_CHEER},
    {"w004_sp", MOTION_CHEER},
    {"w005_sp", MOTION_CHEER},
    {"w006_sp", MOTION_CHEER},
    {"m001_sp", MOTION_CHEER},
    {"m002_sp", MOTION_CHEER},
    {"m003_sp", MOTION_CHEER},
    {"m004_sp", MOTION_CHEER},
    {"m005_sp", MOTION_CHEER},
    {"m006_sp", MOTION_CHEER},
    // The result: the looks at the board, the outcomes and the awards.
    {"uphead_L", MOTION_HEAD_UP},
    {"uphead_R", MOTION_HEAD_UP},
    {"upheading_L", MOTION_HEAD_HELD},
    {"upheading_R", MOTION_HEAD_HELD},
    {"downhead_L", MOTION_HEAD_DOWN},
    {"downhead_R", MOTION_HEAD_DOWN},
    {"win3", MOTION_CHEER},
    {"loss2", MOTION_SLUMP},
    {"best_offense", MOTION_FIST},
    {"best_defend", MOTION_FIST},
    {"best_zhugong", MOTION_FIST},
    {"best_mvp", MOTION_CHEER},
};

// The clip file; empty on failure.
Bytes ScreenClips();

// Clips that move scene nodes by name, each clip with tracks of its own: a track's translate keys
// (time, x, y, z) and rotation keys (time, then the quaternion x, y, z, w), either of which may
// be empty. Played on a node, a clip moves that node and those below it that its tracks name (the
// screens' camera flights, the creation chooser's arrows).
struct NodeClipTrack {
    std::string node;
    std::vector<std::vector<float>> translate, rotate;
};
struct NodeClip {
    std::string name;
    std::vector<NodeClipTrack> tracks;
};
Bytes NodeClipFile(const std::vector<NodeClip>& clips);

// The star gauge's clip, in a clip file of its own: it grows the gauge's gold star (the entity
// kStarFillEntity of its model) from nothing to full over kStarGaugeLength time units; the
// screens set its time to the share of the current star that the star points fill.
inline constexpr char kGaugeClips[] = "Resource/animation/gauge.ova";
inline constexpr char kStarGaugeClip[] = "08_roomlist_xingxing_in";
inline constexpr char kStarFillEntity[] = "scene_star_fill";
inline constexpr float kStarGaugeLength = 600.0f;
Bytes GaugeClips();

}  // namespace demo
