#pragma once

// The windows each screen's layout document makes, read from the demo data the GUI tests run
// on: the data generator writes a screen's layout from the names that screen looks up, so the
// layout is where the names are kept, and a test reads them there. The list: the screen's root
// ("gui_<layout>"), then every control of the document in its order, each followed by the parts
// the GUI makes for a window of its type (a multi-line text's and a list's scroll bars, a combo
// box's edit box, drop list and button). Read through the kernel's XML elements, so the data
// pack the test loaded must be in the kernel (GuiStage's set-up does that); a document that
// cannot be read gives the root alone.

#include <string>
#include <vector>

#include "kernel/parsexml.h"

namespace screenwidgets {

// The parts the GUI makes under a window of a compound type, by the ending of their names.
struct CompoundType {
    const char* type;
    std::vector<const char*> parts;
};
inline const std::vector<CompoundType>& CompoundTypes() {
    static const std::vector<CompoundType> types = {
        {"Orvo/FacMultiLineEditbox", {"__auto_vscrollbar__", "__auto_hscrollbar__"}},
        {"Orvo/FacMultiLineEditbox2", {"__auto_vscrollbar__", "__auto_hscrollbar__"}},
        {"Orvo/FacListbox", {"__auto_vscrollbar__", "__auto_hscrollbar__"}},
        {"Orvo/FacCombobox", {"__auto_editbox__", "__auto_droplist__", "__auto_button__"}},
    };
    return types;
}

// The controls of the layout document at the path, each with its parts.
inline void AddLayoutWindows(const std::string& path, std::vector<std::string>& names) {
    ORVO_CXmlElemList document, controls;
    if (!document.ParseFile(path.c_str()) || !document.GetChildElemList("layout", "control", controls))
        return;
    for (unsigned i = 0; i < controls.GetElemNum(); ++i) {
        ORVO_CXmlElem control;
        if (!controls.GetElem(i, control) || control["name"] == nullptr) continue;
        const std::string name = control["name"];
        const std::string type = control["type"] != nullptr ? control["type"] : "";
        if (name.empty()) continue;
        names.push_back(name);
        for (const CompoundType& compound : CompoundTypes())
            if (type == compound.type)
                for (const char* part : compound.parts) names.push_back(name + part);
    }
}

// The windows of the layout "gui_layout_<layout>.xml" of a folder of the language folder: "gui"
// for the screens, "GlobalGUI" for the global layer's panels.
inline std::vector<std::string> Layout(const char* layout, const char* folder = "gui") {
    std::vector<std::string> names = {std::string("gui_") + layout};
    AddLayoutWindows(std::string("./Resource/1033/") + folder + "/gui_layout_" + layout + ".xml", names);
    return names;
}

inline std::vector<std::string> Logon() {
    return Layout("login");
}
inline std::vector<std::string> Character() {
    return Layout("character");
}
inline std::vector<std::string> Menu() {
    return Layout("menu");
}
inline std::vector<std::string> Option() {
    return Layout("option");
}
inline std::vector<std::string> Message() {
    return Layout("message");
}
inline std::vector<std::string> MessageAttribute() {
    return Layout("message_atrribute");
}
inline std::vector<std::string> Lobby() {
    return Layout("lobby");
}
inline std::vector<std::string> Roomlist() {
    return Layout("roomlist");
}
inline std::vector<std::string> Room() {
    return Layout("room");
}
inline std::vector<std::string> RoomCloth() {
    return Layout("room_cloth");
}
inline std::vector<std::string> RoomSkill() {
    return Layout("room_skill");
}
inline std::vector<std::string> RoomItem() {
    return Layout("room_item");
}
inline std::vector<std::string> Cloth() {
    return Layout("cloth");
}
inline std::vector<std::string> Emblem() {
    return Layout("emblem");
}
inline std::vector<std::string> CommonShop() {
    return Layout("common_shop");
}
inline std::vector<std::string> Lottery() {
    return Layout("lottery");
}
inline std::vector<std::string> ActionCoach() {
    return Layout("actioncoach");
}
inline std::vector<std::string> ItemStore() {
    return Layout("itemstore");
}
inline std::vector<std::string> Backpack() {
    return Layout("backpack");
}
inline std::vector<std::string> Skill() {
    return Layout("skill");
}
inline std::vector<std::string> TC() {
    return Layout("tc");
}
inline std::vector<std::string> Status() {
    return Layout("status");
}
inline std::vector<std::string> Quest() {
    return Layout("quest");
}
inline std::vector<std::string> Replay() {
    return Layout("replay");
}
inline std::vector<std::string> Club() {
    return Layout("club");
}
inline std::vector<std::string> Mailbox() {
    return Layout("mailbox");
}
inline std::vector<std::string> FriendList() {
    return Layout("friendlist");
}
inline std::vector<std::string> PlayerList() {
    return Layout("playerlist");
}
inline std::vector<std::string> Achievement() {
    return Layout("achievement");
}
inline std::vector<std::string> GMMail() {
    return Layout("gmmail");
}
inline std::vector<std::string> ChatPanel() {
    return Layout("chatting", "GlobalGUI");
}
inline std::vector<std::string> TipsPanel() {
    return Layout("tips", "GlobalGUI");
}

}  // namespace screenwidgets
