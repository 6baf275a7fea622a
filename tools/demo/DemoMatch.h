#pragma once

// What a match draws over its scene in the demo data (DemoMatchPictures.cpp): the head-up
// display's textures, in a folder of the match's "Interface" resource group, and the image
// sets of the in-match panels over one picture of the GUI group, named by the schemes the
// match modes load ("gamegui/GUI_<mode>_scheme.xml" of the language folder).

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "demo/DemoData.h"

namespace demo {

inline constexpr char kHudTextureFolder[] = "Resource/interface/common/";
inline constexpr char kMatchPanelPictureName[] = "demo_match.png";
inline constexpr const char* kMatchSchemes[] = {"Game", "Coop", "Practise", "Quest"};
// The window type of the in-match panels' pictures: it draws its "Image" property and nothing
// else (the system scheme's, DemoScreensItems.cpp).
inline constexpr char kPictureType[] = "Orvo/ItemScreenImage";

// One image of an image set: its size and how it is drawn at its place (x, y) of the set's
// picture, which the images of a picture share, packed in rows.
struct PanelImage {
    std::string set, name;
    int w, h;
    std::function<void(Picture&, int, int)> draw;
};

// The tutorial book (DemoTutorial.cpp): its layout, which the book builds with its own reader,
// and the images of its set over a picture of its own; the practice's scheme and the one the
// GUI state loads with the book ("gui/GUI_schemeSP.xml") name it.
struct ScreenEntry;
ScreenEntry TutorialScreen();
inline constexpr char kTutorialPictureName[] = "demo_tutorial.png";
inline constexpr char kTutorialImageSet[] = "tutorial_01";
std::vector<PanelImage> TutorialImages();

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
