#pragma once

// The match's small models beside the figures, each found by the bare name the game gives it
// (the model group reads "Resource/model/Common/"): the room arrows that hang over the own player
// and over a mission's scene objects, with the clip that bobs and turns them; the item box's
// stand; what items put on the pitch (the banana trap, the gas clouds' warning sign, the fake
// item box), the ice that holds a frozen player, the wall defence's wall and the lion's roar's
// flying word (with its clip); the map characters' props (the skateboarder's board, the
// Mexican sand man's pile of sand); and the ball the prize draw's scene rolls out.
//
// Every actor's model has the node "Origin" its actor links to.

#include "demo/DemoData.h"

namespace demo {

// The arrows, red and blue, their point hanging below the model's origin (the game hangs them
// 2.7 over a player's feet, 1.5 over a scene object): their clip, named as the model, moves the
// node kArrowNode.
inline constexpr const char* kRoomArrows[2] = {"room_arrow_blue", "room_arrow_red"};
inline constexpr char kArrowNode[] = "arrow";
inline constexpr float kArrowTipBelow = 0.45f, kArrowLength = 0.55f, kArrowClipFrames = 60.0f;
inline constexpr char kMarkerClips[] = "Resource/animation/markers.ova";

// The ice round a frozen player: as wide as the block his ball test uses (1.9), standing on the
// grass once the game has put it 0.5 below the player's feet.
inline constexpr char kIceModelName[] = "eff_ice";
inline constexpr float kIceSize = 1.9f, kIceBottom = 0.5f;

// The lion's roar's word: its clip carries the node kShoutWordNode from kShoutFrom (before the
// roaring player's feet) straight ahead to kShoutTo over kShoutFrames.
inline constexpr char kShoutClip[] = "lionroaring_text";
inline constexpr char kShoutWordNode[] = "ahhh";
inline constexpr float kShoutFrom[3] = {0.0f, 0.5f, 1.0f};
inline constexpr float kShoutTo = 15.0f, kShoutFrames = 90.0f;

// The prize draw's ball, its middle at its node "Origin" (without clips: the draw's screen
// takes a clip it cannot play as played out, so the draw goes on at once).
inline constexpr char kLotteryBall[] = "lottery_ball";

// The models and the arrows' clip file into `files`; false with the reason when a writer refuses.
bool AddMatchModelFiles(FileSet& files, std::string& error);

// A model's path by its bare name.
inline std::string MatchModelPath(const std::string& name) {
    return "Resource/model/Common/" + name + ".ovm";
}
// The bare names of every model AddMatchModelFiles writes.
inline constexpr const char* kMatchModels[] = {
    "room_arrow_blue", "room_arrow_red",  "Transport",          "eff_banana", "eff_ice", "sanjiao_O",
    "06015",           "Nhj06_slipboard", "bg02_moxige_shadui", "wall",       "ahhh",    "lottery_ball"};

}  // namespace demo
