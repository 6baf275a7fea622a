// The computer players of the co-op rooms: the list a room captain's game draws them from and
// the profiles each names (attributes, looks, items and emblems). The profiles the rooms name
// are of type 0, which the game reads as its own defaults (the computer players' standard
// attributes and outfit); the quests' computer players wear their side's kit. The list holds
// two series (1 and 2, each with a partner 100 further on), as the two-against-two room picks a
// computer team-mate of the same series.

#include <string>

#include "demo/DemoData.h"
#include "demo/DemoScreens.h"

namespace demo {

namespace {

const char* const kProfileFolder = "Resource/xml/Quest/";

const struct {
    int index;
    const char* name;
    const char* comment;
    int position;  // 0 attacker, 1 helper, 2 defender
} kComputers[] = {
    {1, "Robo Striker", "Goes for goal.", 0},
    {101, "Robo Keeper", "Stays back.", 2},
    {2, "Tin Winger", "Runs the flanks.", 1},
    {102, "Tin Back", "Clears the ball.", 2},
};

// A profile table of one record "1" whose nodes fill the slots 0 to slots - 1 with `value`.
std::string Profile(const char* tag, int slots, const char* extra) {
    std::string xml = std::string("<") + tag + "Info>\n  <" + tag + " Index=\"1\" Type=\"0\"" + extra + ">\n";
    for (int slot = 0; slot < slots; ++slot)
        xml += "    <Node Type=\"" + std::to_string(slot) + "\" value=\"0\" level=\"1\"/>\n";
    return xml + "  </" + tag + ">\n</" + tag + "Info>\n";
}

// The looks of the computer players: record 1 the game's own outfit; 2 and 3 the quests' kits
// of the blue side (the figure's own blue shirt, no top over it) and of the red side (the red
// and white stripes), so that a quest's two sides are told apart by their shirts. A kit fills the
// slots of the twelve a figure wears: top, bottoms, shoes and socks (2, 3, 4 and 10).
std::string AvatarProfiles() {
    std::string xml = "<AI_AvatarInfo>\n  <AI_Avatar Index=\"1\" Type=\"0\" Sex=\"1\">\n  </AI_Avatar>\n";
    const struct {
        int index;
        int top;
    } kits[] = {{2, 0}, {3, 15000}};
    for (const auto& kit : kits) {
        xml += "  <AI_Avatar Index=\"" + std::to_string(kit.index) + "\" Type=\"1\" Sex=\"1\">\n";
        const int parts[12] = {0, 0, kit.top, 20000, 50000, 0, 0, 0, 0, 0, 60000, 0};
        for (int slot = 0; slot < 12; ++slot)
            xml += "    <Node Type=\"" + std::to_string(slot) + "\" value=\"" + std::to_string(parts[slot]) +
                   "\" level=\"1\"/>\n";
        xml += "  </AI_Avatar>\n";
    }
    return xml + "</AI_AvatarInfo>\n";
}

}  // namespace

void AddComputerPlayerDocuments(std::map<std::string, std::string>& docs) {
    std::string list = "<AI_ListInfo>\n";
    for (const auto& c : kComputers)
        list += "  <AI_List AI_Index=\"" + std::to_string(c.index) + "\" Name=\"" + c.name + "\" Commet=\"" +
                c.comment +
                "\" Attribute_Index=\"1\" Avatar_Index=\"1\" Item_Index=\"1\" Skill_Index=\"1\" "
                "Emblem_Index=\"1\" Style=\"0\" Level=\"1\" Position=\"" +
                std::to_string(c.position) + "\"/>\n";
    docs[std::string(kLanguageFolder) + "/Export/AI_List.xml"] = list + "</AI_ListInfo>\n";
    docs[std::string(kProfileFolder) + "AI_Attribute.xml"] = Profile("AI_Attribute", 0, "");
    docs[std::string(kProfileFolder) + "AI_Avatar.xml"] = AvatarProfiles();
    docs[std::string(kProfileFolder) + "AI_Item.xml"] = Profile("AI_Item", 0, "");
    docs[std::string(kProfileFolder) + "AI_Emblem.xml"] = Profile("AI_Emblem", 4, "");
}

}  // namespace demo
