#pragma once

// The screens' layout documents, made from what each screen's code relies on: the windows it
// looks up by name and the handler names it registers. A layout is generated from the screen's
// entry below, so it cannot fall out of step with the screen; adding a screen is one entry.
// The game's screen tests build every generated layout into the real screens and check that
// each name a screen looks up exists and each handler it registers is bound.
//
// Generated layouts are plain: the root window "gui_<layout>" fills the screen; each window
// hangs under the longest earlier window whose name followed by '_' begins its own (else under
// the root) unless its entry places it, and is stacked down its parent unless its entry gives
// its place. A handler that no window's event is bound to gets a button only where its entry
// places one (named "<root>_<handler in lower case>", its mouse click bound to the handler,
// captioned with the entry's caption for the handler or else the handler name's last word); a
// handler the layout offers no window for is listed as such, so that none is left out by
// accident.

#include <cstdint>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "demo/DemoData.h"

namespace demo {

// The language folder the game reads its screens from, below the data folder.
inline constexpr char kLanguageFolder[] = "Resource/1033";
// The font every generated window uses.
inline constexpr char kLayoutFont[] = "DemoSans-12";
// The types a generated layout uses: plain windows, buttons (the skin's button look), panels
// (a button-based window that draws the skin's panel picture in every state), edit boxes,
// multi-line texts and lists. The game's own types, as its schemes map them.
inline constexpr char kPlainWindowType[] = "DefaultWindow";
inline constexpr char kButtonType[] = "Orvo/FacButton";
inline constexpr char kPanelType[] = "Orvo/FacImage";
// A text the screens write, drawn over what lies below it (a button-based window without pictures).
inline constexpr char kLabelType[] = "Orvo/FacStaticText";
// An entry of a menu that opens beside a list's line: a light strip with its word in the colour
// the screen gives it ("TextColor"), greyed while it cannot be chosen.
inline constexpr char kMenuEntryType[] = "Orvo/FacMenuEntry";
inline constexpr char kEditboxType[] = "Orvo/FacEditbox";
inline constexpr char kMultiLineTextType[] = "Orvo/FacMultiLineEditbox";
// A multi-line text a player writes, on an edit box's field.
inline constexpr char kMultiLineFieldType[] = "Orvo/FacMultiLineEditbox2";
inline constexpr char kListboxType[] = "Orvo/FacListbox";
inline constexpr char kCheckboxType[] = "Orvo/FacCheckbox";
inline constexpr char kComboboxType[] = "Orvo/FacCombobox";
inline constexpr char kVScrollbarType[] = "Orvo/FacVScrollbarBigBlue";
// A window that draws the picture its "Image" property names ("set:<image set> image:<image>"),
// as the screens set it on digits, marks and icons (the system scheme's image window).
inline constexpr char kImageWindowType[] = "Orvo/ItemScreenImage";
// The result screen's image sets come and go with its screen, and a set that goes takes its
// picture's texture with it: they read a picture of their own (DrawResultMarks), so that the
// menu's digits and the other screens' marks stay drawn after a match.
inline constexpr char kResultMarksFile[] = "demo_result.png";

// The pictures of the room screens' marks (DemoScreensItems.cpp draws them): the pitch's
// preview, which the map table gives the maps, the room's options (items, goalkeepers, each on
// or off, and a stake), the cover over a password that cannot be given and the mark of a
// chosen tab.
inline constexpr char kPitchPreviewImage[] = "set:demo_room image:pitch";
inline constexpr char kOptionImages[5][32] = {"set:demo_room image:items", "set:demo_room image:keeper",
                                              "set:demo_room image:no_items", "set:demo_room image:no_keeper",
                                              "set:demo_room image:stake"};
inline constexpr char kCoverImage[] = "set:demo_room image:cover";
// The mark under the chosen tab.
inline constexpr char kChosenTabImage[] = "set:demo_room image:chosen";
// The main menu's share of the screen's height, which the screens it lies over leave to it.
inline constexpr float kMenuBand = 0.1f;
// A place in the root of a screen under the main menu, given in pixels of the whole 800 x 600
// screen (the layout fits the root's places into the part below the menu's band).
inline std::string UnderMenu(float x, float y, float w, float h) {
    const float body = 600.0f * (1.0f - kMenuBand);
    char text[80];
    std::snprintf(text, sizeof text, "%g %g %g %g", double(x / 800.0f),
                  double((y - 600.0f * kMenuBand) / body), double(w / 800.0f), double(h / body));
    return text;
}
// Windows a layout holds for what a screen writes but this arrangement does not show (a second
// copy of a text, an empty command place) lie in a holder of no size named with this ending.
inline constexpr char kUnshownSuffix[] = "_unshown";

// An event of a listed window bound to a handler.
struct EventBinding {
    std::string window, event, handler;
};

struct ScreenEntry {
    // The layout name: the document "<folder>/gui_layout_<layout>.xml" of the language folder
    // and the root window "gui_<layout>".
    std::string layout;
    // The windows the screen looks up, parents before children (the root may be listed too).
    std::vector<std::string> windows;
    // The handler names the screen registers.
    std::vector<std::string> handlers;
    // Windows of another type than a plain window.
    std::map<std::string, std::string> types;
    // Windows, and handlers' buttons, placed in another window than the naming rule gives.
    std::map<std::string, std::string> parents;
    // The folder of the language folder the document lies in: "gui" for the screens,
    // "GlobalGUI" for the global layer's panels.
    std::string folder = "gui";
    // Events of windows bound to handlers; a handler bound here gets no button of its own.
    std::vector<EventBinding> events;
    // Places of windows (and handlers' buttons), "x y width height" relative to the parent.
    std::map<std::string, std::string> places;
    // Captions (the "Text" property), by window name or, for a handler's own button, by handler.
    std::map<std::string, std::string> captions;
    // Pictures (the "Image" property, "set:<image set> image:<image>") of image windows that
    // show one of their own until the screen sets another, by window name.
    std::map<std::string, std::string> images;
    // The share of the screen's height above the layout, left to the main menu's bar: the
    // places of the root's windows are given in the whole screen and fitted below it.
    float top = 0.0f;
    // Windows of the root that keep their place in the whole screen all the same (a holder whose
    // units the screens take for the screen's).
    std::set<std::string> wholeScreen;
    // Handlers the layout gives no window: what they do has no place on this screen (a tip
    // handler of a screen without tips, a handler the screen calls itself).
    std::set<std::string> unbound;
    // Text windows the screens always fill with words (a tip's text, a help box's, an award
    // winner's name): shown empty, such a box tells the player nothing.
    std::set<std::string> worded;
};

const std::vector<ScreenEntry>& ScreenEntries();
// The social screens' entries (club, mailbox, friend and player lists, achievements, the mail
// to the game masters), made in DemoScreensSocial.cpp and DemoScreensClub.cpp.
std::vector<ScreenEntry> SocialScreens();
// The character screen, the main menu, the option screen, the item-attribute box (in place of
// their empty entries) and the loading and result panels.
std::vector<ScreenEntry> LogonScreenEntries();
// The normal loading screen's pictures (its background in every folder the loading state picks
// from, its front picture and its gauge) and the scheme of the gauge's image set.
inline constexpr char kLoadingGaugeFile[] = "demo_loading_gauge.png";
void AddLoadingScreenDocuments(std::map<std::string, std::string>& docs);
bool AddLoadingScreenFiles(FileSet& files, std::string& error);
// The match result screen's entry and its picture (DemoScreensResult.cpp).
ScreenEntry ResultScreen();
Picture DrawResultMarks();
// The level emblems' picture (the level icons of the tags, the result and the status screen).
Picture DrawLevelEmblem();
// The entries of the progression screens (quests, replays, skills, status, training), and the
// texts of the language table they show, by id.
std::vector<ScreenEntry> ProgressScreens();
// The mission mode's screen (DemoMissions.cpp).
ScreenEntry MissionScreen();
std::map<uint32_t, std::string> ProgressTexts();
// The texts of the language table that the out-of-match screens show (DemoScreenTexts.cpp).
std::map<uint32_t, std::string> ScreenTexts();
// The attribute level table ("Export/Levelup_C.xml"): what each level gives and costs.
std::string LevelUpDocument();
// The quest list and the quests' objectives, for the quests the local server takes part in.
void AddQuestDocuments(std::map<std::string, std::string>& docs);

// The entries of the lobby, the room list, the waiting room and its pickers ("cloth", "skill",
// "item") (DemoScreensLobby.cpp).
ScreenEntry LobbyScreen();
ScreenEntry RoomlistScreen();
ScreenEntry RoomScreen();
ScreenEntry RoomPickerScreen(const char* kind);
// The lobby's image sets (in the system scheme) over its marks picture, which it draws: the
// load lights of its Status column, the lobby kinds' badges and the marks of a chosen lobby.
inline constexpr char kLobbyMarksFile[] = "demo_lobby.png";
void AddLobbyScreenDocuments(std::map<std::string, std::string>& docs);
Picture DrawLobbyMarks();

// The item screens' entries: the backpack, the action coach and the common shop.
std::vector<ScreenEntry> ItemScreenEntries();
// The in-match panels' entries (DemoMatchPanels.cpp).
std::vector<ScreenEntry> MatchPanelScreens();
// The option menu of the screens or of a match (DemoOptionMenu.cpp).
ScreenEntry OptionMenuScreen(bool inMatch);

// One control of a generated layout.
struct LayoutControl {
    std::string name, type, parent, handler;
};
std::string RootWindow(const ScreenEntry& screen);
// The layout's controls in document order.
std::vector<LayoutControl> LayoutControls(const ScreenEntry& screen);
// The document and its path in the data pack.
std::string LayoutPath(const ScreenEntry& screen);
std::string LayoutDocument(const ScreenEntry& screen);
// The caption (the "Text" property) the layout gives a control; empty for none.
std::string ControlCaption(const ScreenEntry& screen, const LayoutControl& control);
// The name of the button a handler without a bound event gets where its entry places it.
std::string HandlerButton(const ScreenEntry& screen, const std::string& handler);

}  // namespace demo
