#pragma once

// The effects the game places, as effect description files (".epd") in the folders the game adds
// to its resource groups, each folder with the pictures its effects draw (drawn here):
//   - a match's group "Effect": kMatchEffects, and kMissionEffects or kQuestEffects beside it in
//     a mission or a quest (their result and reward effects);
//   - the screens' group: kMenuEffects (the main menu's star gauge and its notice);
//   - the result screen's group: kResultEffects (the award effects and the doubled star points);
//   - a body accessory's own folder (its model folder): the effect that stands for the item.
// Each effect is small and says what it is: a word that pops up (a banner on the screen, a sign
// above a player), a count-down, a burst of sparks, a ring on the ground, a trail behind the
// ball, an aura round a player. Screen effects are in pixels as their strength scales them;
// effects in the world in metres.

#include <string>

#include "demo/DemoData.h"

namespace demo {

inline constexpr char kMatchEffects[] = "Resource/1033/effect/com/";
inline constexpr char kMissionEffects[] = "Resource/1033/effect/mission/";
inline constexpr char kQuestEffects[] = "Resource/1033/effect/quest/";
inline constexpr char kMenuEffects[] = "Resource/1033/gui/effect/";
inline constexpr char kResultEffects[] = "Resource/1033/loading/Result/";

// The effect files and their pictures; false with the reason in `error` when a picture cannot
// be drawn or encoded.
bool AddEffectFiles(FileSet& files, std::string& error);

}  // namespace demo
