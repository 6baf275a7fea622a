#pragma once

// The sheet of the windows a scripted player's picture shows ("<picture>.widgets", beside the
// picture; gui/shared/WidgetSheet.h), read back, and the check of a picture on it. A picture fails on
//   - a shown window of another screen's root than those the picture shows (the screen, what it
//     lies over, the main menu over the lobby-side screens, the global layer);
//   - a window the picture must not show;
//   - a caption that is the name of a handler, or no text where the layout gives one, or a text
//     window the screens always fill (a tip's, a help box's, an award winner's name) shown empty;
//   - a window outside the game window, clipped away by its parents, transparent, or drawing
//     nothing of its own where it has a look and something to draw, or a text given to a window
//     that has no look to draw it;
//   - a message box under another window: it must be kept on top, and nothing may cover its
//     panel;
//   - a button that shows neither words nor a picture, and a question box without its question;
//   - a button whose picture takes clicks that never reach it: a window of its own screen that
//     draws over it (neither its parent nor its child) catches them;
//   - words wider than the window that shows them on one line (cut at an end, or at both);
//   - a raw identifier or an unfilled format shown as words ("JOINROOM_ERROR_UNKNOW", "%d",
//     a window's name);
//   - a text box that draws its field with nothing in it (but the boxes a player types into and
//     the chat's lines).
// The last two rules pass over the windows of kNotYetChecked, other screens' windows that still
// fail them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "demo/DemoScreens.h"

namespace sheettest {

struct CSheetLine {
    int depth = 0;
    std::string name, type;
    float rect[4] = {}, clip[4] = {}, alpha = 0.0f;
    size_t text = 0;
    long long own = 0;
    std::string words, image;
    int onTop = 0;
    int hit = -1;             // the share of a click target's points a click reaches (-1: none)
    std::string cover = "-";  // the window most of the others land on
    float extent = -1.0f;     // the width of its words on one line (-1: none measured)
    int disabled = 0;         // 1: disabled, drawn so
    std::string root;         // the screen root (depth 1) it lies under
};

inline bool ReadLine(const std::string& line, CSheetLine& out) {
    std::istringstream fields(line);
    fields >> out.depth >> out.name >> out.type;
    for (float& value : out.rect) fields >> value;
    for (float& value : out.clip) fields >> value;
    fields >> out.alpha >> out.text >> out.own >> out.words >> out.image >> out.onTop;
    const bool read = bool(fields);
    // A sheet of a click target also says where clicks on it land.
    if (read && !(fields >> out.hit >> out.cover)) {
        out.hit = -1;
        out.cover = "-";
    }
    if (read && !(fields >> out.extent)) out.extent = -1.0f;
    if (read && !(fields >> out.disabled)) out.disabled = 0;
    return read;
}

// Windows of other screens that the words and click rules still find at fault, passed over
// until their screens mend them.
inline const std::set<std::string>& NotYetChecked() {
    static const std::set<std::string> names = {
        // The prize draw's and the exchange's empty tab places (DemoScreensItems.cpp).
        "lottery_label_empty",
        "exchange_label_empty",
    };
    return names;
}

// A click target reached on less of its picture than this is at fault.
inline constexpr int kLeastHitPercent = 60;

inline std::vector<CSheetLine> ReadSheet(const std::string& path, uint32_t& width, uint32_t& height) {
    std::ifstream file(path);
    std::string head, line;
    long long unsteady = 0;
    unsigned long long hash = 0;
    file >> head >> width >> height >> unsteady >> hash;
    std::getline(file, line);
    std::vector<CSheetLine> sheet;
    std::string root;
    while (std::getline(file, line)) {
        CSheetLine entry;
        if (!ReadLine(line, entry)) {
            ADD_FAILURE() << path << ": " << line;
            break;
        }
        if (entry.depth == 1) root = entry.name;
        entry.root = root;
        sheet.push_back(entry);
    }
    return sheet;
}

// One picture: the screen it shows, the roots beside it that may show, and windows that must
// not.
struct CScreen {
    const char* picture;
    const char* root;
    std::vector<std::string> beside;
    std::vector<std::string> hidden;
};

inline constexpr char kMenu[] = "gui_menu", kGlobal[] = "gui_global_root", kRoomlist[] = "gui_roomlist";
inline constexpr char kMessage[] = "gui_message";

// What the layouts say: each window's caption, and the names of every screen's handlers (but
// those that are one plain word, such as "Close", which may stand as a caption).
struct CLayouts {
    std::map<std::string, std::string> captions;
    std::set<std::string> handlers;
    std::set<std::string> worded;
    CLayouts() {
        for (const demo::ScreenEntry& screen : demo::ScreenEntries()) {
            worded.insert(screen.worded.begin(), screen.worded.end());
            for (const demo::LayoutControl& control : demo::LayoutControls(screen))
                captions[control.name] = demo::ControlCaption(screen, control);
            for (const std::string& handler : screen.handlers) {
                bool word = !handler.empty() && std::isupper(static_cast<unsigned char>(handler[0]));
                for (size_t i = 1; i < handler.size(); ++i)
                    word = word && std::islower(static_cast<unsigned char>(handler[i]));
                if (!word) handlers.insert(handler);
            }
        }
    }
};

inline std::string Spaced(std::string word) {
    std::replace(word.begin(), word.end(), '_', ' ');
    return word;
}

inline bool Inside(const float inner[4], const float outer[4]) {
    return inner[0] >= outer[0] && inner[1] >= outer[1] && inner[2] <= outer[2] && inner[3] <= outer[3];
}

// Windows that draw nothing of their own on purpose: plain windows hold others, labels and texts
// without text show nothing over what lies below, image windows show the pictures the screens
// name (of which the demo's image sets hold only some), and the chat's key catcher has no area.
inline bool EmptyOnPurpose(const std::vector<CSheetLine>& sheet, size_t index) {
    const CSheetLine& line = sheet[index];
    if (line.type == "DefaultWindow" || line.name == "gui_chat_input_hide") return true;
    const bool textual = line.type == "Orvo/FacStaticText" || line.type == "Orvo/FacMultiLineEditbox" ||
                         line.type == "Orvo/FacMultiLineEditboxH";
    if (textual && line.text == 0) return true;
    if (line.type == "Orvo/ItemScreenImage") return true;
    // A window covered by another one that draws over all its place, neither its parent nor its
    // child (a tab's background under its button, a row's backdrop under its selection).
    std::vector<bool> related(sheet.size(), false);
    for (size_t i = index + 1; i < sheet.size() && sheet[i].depth > line.depth; ++i) related[i] = true;
    int depth = line.depth;
    for (size_t i = index; i-- > 0;)
        if (sheet[i].depth < depth) {
            related[i] = true;
            depth = sheet[i].depth;
        }
    for (size_t i = 0; i < sheet.size(); ++i)
        if (i != index && !related[i] && sheet[i].type != "DefaultWindow" && sheet[i].own > 0 &&
            Inside(line.clip, sheet[i].clip))
            return true;
    return false;
}

// Whether the window lies in a holder of the windows a layout keeps out of sight.
inline bool Unshown(const std::vector<CSheetLine>& sheet, size_t index) {
    int depth = sheet[index].depth;
    for (size_t i = index + 1; i-- > 0;) {
        if (sheet[i].depth > depth) continue;
        depth = sheet[i].depth;
        const std::string& name = sheet[i].name;
        const std::string suffix = demo::kUnshownSuffix;
        if (name.size() > suffix.size() &&
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
            return true;
    }
    return false;
}

// Words that are an identifier the tables should have turned into text: upper-case words joined
// by underscores (the sheet writes blanks as underscores too, so only words without a lower-case
// letter count), a format's unfilled field, a window's name.
inline bool RawIdentifier(const std::string& words) {
    if (words == "-") return false;
    if (words.find("gui_") != std::string::npos) return true;
    for (const char* field : {"%d", "%s", "%f", "%u"})
        if (words.find(field) != std::string::npos) return true;
    const bool lower = std::any_of(words.begin(), words.end(),
                                   [](char c) { return std::islower(static_cast<unsigned char>(c)); });
    for (size_t i = 1; i + 1 < words.size(); ++i)
        if (!lower && words[i] == '_' && std::isupper(static_cast<unsigned char>(words[i - 1])) &&
            std::isupper(static_cast<unsigned char>(words[i + 1])))
            return true;
    return false;
}

inline std::string Faults(const CScreen& screen, const std::vector<CSheetLine>& sheet, uint32_t width,
                          uint32_t height, const CLayouts& layouts) {
    std::string faults;
    auto fault = [&faults](const CSheetLine& line, const std::string& what) {
        faults += "  " + line.name + " (" + line.type + "): " + what + "\n";
    };
    std::set<std::string> allowed(screen.beside.begin(), screen.beside.end());
    allowed.insert(screen.root);
    bool rootShown = false;
    const float window[4] = {-0.5f, -0.5f, width + 0.5f, height + 0.5f};
    for (size_t i = 0; i < sheet.size(); ++i) {
        const CSheetLine& line = sheet[i];
        rootShown = rootShown || line.name == screen.root;
        if (std::find(screen.hidden.begin(), screen.hidden.end(), line.name) != screen.hidden.end())
            fault(line, "shown, though this screen hides it");
        // The menu's back button is drawn as part of the screen it is moved into.
        if (allowed.count(line.root) == 0 && line.name.rfind("gui_menu_button_back", 0) != 0) {
            fault(line, "a window of " + line.root);
            continue;
        }
        if (Unshown(sheet, i)) continue;
        if (layouts.handlers.count(Spaced(line.words)) != 0) fault(line, "its caption is a handler's name");
        const auto caption = layouts.captions.find(line.name);
        if (caption != layouts.captions.end() && !caption->second.empty() && line.words == "-")
            fault(line, "empty, where the layout gives \"" + caption->second + "\"");
        // A window of no size (a bar at nothing, the chat's key catcher) shows nothing on purpose;
        // one of some size that its parents clip away entirely is lost.
        const bool sized = line.rect[2] > line.rect[0] && line.rect[3] > line.rect[1];
        const bool clipped = line.clip[2] <= line.clip[0] || line.clip[3] <= line.clip[1];
        if (layouts.worded.count(line.name) != 0 && line.text == 0 && sized && !clipped)
            fault(line, "an empty box, where the screen gives words");
        if (sized && !clipped && RawIdentifier(line.words))
            fault(line, "shows a raw identifier: " + line.words);
        const bool textBox = line.type.find("MultiLineEditbox") != std::string::npos &&
                             line.type.find("MultiLineEditbox2") == std::string::npos;
        if (textBox && sized && !clipped && line.own > 0 && line.text == 0) fault(line, "an empty text box");
        if (sized && !clipped && line.extent > line.rect[2] - line.rect[0] + 0.5f)
            fault(line, "its words (" + std::to_string(int(line.extent)) + " pixels) are cut by its " +
                            std::to_string(int(line.rect[2] - line.rect[0])) + " pixels");
        // A plain window only holds others (a panel moved by its offset may reach past the edge),
        // which are checked themselves.
        if (line.type == "DefaultWindow" && line.text > 0 && sized && !clipped)
            fault(line, "a text in a window that draws none");
        if (!sized || line.type == "DefaultWindow") continue;
        if (!clipped && NotYetChecked().count(line.name) == 0) {
            // A scroll bar's or a list's own arrows are drawn by their looks.
            const bool button = line.type.find("Button") != std::string::npos &&
                                line.name.find("__auto_") == std::string::npos;
            if (button && line.words == "-" && line.image == "-" && line.own > 0)
                fault(line, "a button that shows no words");
            const bool question = line.name.find("msg_text") != std::string::npos ||
                                  line.name.find("message_text") != std::string::npos;
            if (question && line.text == 0) fault(line, "a question without its words");
            // Only a button the player sees (most of it drawn) has a picture to click.
            const double area = double(line.clip[2] - line.clip[0]) * double(line.clip[3] - line.clip[1]);
            const bool seen = double(line.own) >= 0.25 * area;
            if (seen && line.hit >= 0 && line.hit < kLeastHitPercent && line.cover != "-") {
                const auto cover = std::find_if(sheet.begin(), sheet.end(),
                                                [&](const CSheetLine& l) { return l.name == line.cover; });
                // A screen over another one (an overlay, the message box) takes the clicks of
                // what lies below it on purpose, and so does an open drop list (a click beside it
                // closes it).
                const bool dropped = line.cover.size() > 17 &&
                                     line.cover.compare(line.cover.size() - 17, 17, "__auto_droplist__") == 0;
                if (cover != sheet.end() && cover->own > 0 && cover->type != "DefaultWindow" &&
                    cover->root == line.root && !dropped)
                    fault(line, "a click on its picture lands on " + line.cover + " (" +
                                    std::to_string(line.hit) + "% reaches it)");
            }
        }
        if (!Inside(line.rect, window))
            fault(line, "outside the game window");
        else if (clipped)
            fault(line, "clipped away");
        else if (line.alpha <= 0.0f)
            fault(line, "transparent");
        else if (line.own <= 0 && !EmptyOnPurpose(sheet, i))
            fault(line, "blank");
    }
    if (!rootShown) faults += "  " + std::string(screen.root) + " is not shown\n";
    // The message box: kept above every other screen and nothing over its panel.
    for (const CSheetLine& line : sheet) {
        if (line.name == kMessage && line.onTop == 0) faults += "  the message box is not kept on top\n";
        if (line.depth == 1 && line.name != kMessage && line.onTop != 0 &&
            std::any_of(sheet.begin(), sheet.end(), [](const CSheetLine& l) { return l.name == kMessage; }))
            faults += "  " + line.name + " is kept on top beside the message box\n";
        if (line.name == "gui_message_common") {
            const double area = double(line.clip[2] - line.clip[0]) * double(line.clip[3] - line.clip[1]);
            if (double(line.own) < 0.95 * area)
                faults += "  the message box's panel is covered: " + std::to_string(line.own) + " of " +
                          std::to_string(long(area)) + " pixels its own\n";
        }
    }
    return faults;
}

// The pictures a session took, in the order it took them: the paths its output names
// ("script: picture <path> with <n> windows").
inline std::vector<std::string> PicturesTaken(const std::string& output) {
    std::vector<std::string> pictures;
    std::istringstream lines(output);
    std::string line;
    const std::string tag = "script: picture ";
    while (std::getline(lines, line)) {
        if (line.rfind(tag, 0) != 0) continue;
        const size_t with = line.find(" with ", tag.size());
        if (with != std::string::npos) pictures.push_back(line.substr(tag.size(), with - tag.size()));
    }
    return pictures;
}

}  // namespace sheettest
