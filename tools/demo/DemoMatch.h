#pragma once

// What a match draws over its scene in the demo data (DemoMatchPictures.cpp): the head-up
// display's textures, in a folder of the match's "Interface" resource group, and the image
// sets of the in-match panels over one picture of the GUI group, named by the schemes the
// match modes load ("gamegui/GUI_<mode>_scheme.xml" of the language folder).

#include <cstdint>
#include <map>
#include <string>

#include "demo/DemoData.h"

namespace demo {

inline constexpr char kHudTextureFolder[] = "Resource/interface/common/";
inline constexpr char kMatchPanelPictureName[] = "demo_match.png";
inline constexpr const char* kMatchSchemes[] = {"Game", "Coop", "Practise", "Quest"};
// The window type of the in-match panels' pictures: it draws its "Image" property and nothing
// else (the system scheme's, DemoScreensItems.cpp).
inline constexpr char kPictureType[] = "Orvo/ItemScreenImage";

// The texts of the language table the in-match panels and their tips show, by id.
std::map<uint32_t, std::string> MatchPanelTexts();
// The player tags', chat bubbles' and notice banner's textures (in the GUI group, for the
// screens and the match alike) by file name.
std::map<std::string, Picture> TagPictures();
// The display's textures by file name.
std::map<std::string, Picture> HudPictures();
// The panels' image sets and the modes' schemes, by their path in the data pack.
void AddMatchPanelDocuments(std::map<std::string, std::string>& docs);
// The textures and the panels' picture; false with the reason when the PNG encoder fails.
bool AddMatchPanelFiles(FileSet& files, std::string& error);

}  // namespace demo
