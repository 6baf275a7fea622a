#pragma once

// The 3D scenes of the screens in the demo data (DemoScreenScenes.cpp): the scene documents of
// the character screen, the room list, the waiting room and the match result, the models they
// copy (node trees that place the characters, tags, markers and previews), the markers' own
// small models, the map preview of the pitch and its goalkeeper's figure.
//
// The GUI cameras stand at the origin looking along +z (there is no camera flight in the demo),
// so every scene stands a few metres in front of them, feet below the eye: the blue seats at the
// left, the red ones at the right, the pitch's preview between them.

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

// The scene documents by their path in the data pack.
void AddScreenSceneDocuments(std::map<std::string, std::string>& docs);
// The scenes' models; false with the reason when the model writer refuses one.
bool AddScreenSceneFiles(FileSet& files, std::string& error);

}  // namespace demo
