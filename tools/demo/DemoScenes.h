#pragma once

// The 3D scenes of the screens in the demo data (DemoScreenScenes.cpp): the scene documents of
// the character screen, the room list, the waiting room and the match result, the models they
// copy (node trees that place the characters, tags, markers and previews), the markers' own
// small models, the map preview of the pitch and its goalkeeper's figure.
//
// The GUI cameras rest at the origin looking along +z, so every scene stands a few metres in
// front of them, feet below the eye: the blue seats at the left, the red ones at the right, the
// pitch's preview between them. The cameras follow the nodes of a model of their own
// (kCameraSceneModel), whose flights (in kSceneClips) end at that rest whichever way a screen
// plays them: a flight only ever played forward comes in from a place of its own, one played
// either way goes out and back, and a move between two character slots goes in two legs through
// a place between them.

#include <map>
#include <string>

#include "demo/DemoData.h"

namespace demo {

// The pitch's preview models (room and result: land_map_l/m/r.ovm and room_map_l/r.ovm; the
// create dialog: map.ovm and land_map.ovm) and its goalkeeper's figure, as the map table names
// them.
inline constexpr char kPitchPreviewFolder[] = "Resource/map/pitch/preview/";
inline constexpr char kPitchKeeperFolder[] = "Resource/goalkeeper/demo/";
inline constexpr char kPitchKeeperModel[] = "demo_keeper";

inline constexpr char kCameraSceneModel[] = "scene.ovm";
inline constexpr char kSceneClips[] = "Resource/animation/scenes.ova";

// The scene documents by their path in the data pack.
void AddScreenSceneDocuments(std::map<std::string, std::string>& docs);
// The scenes' models; false with the reason when the model writer refuses one.
bool AddScreenSceneFiles(FileSet& files, std::string& error);

}  // namespace demo
