// The computer players of the co-op rooms: the list a room captain's game draws them from and
// the profiles each names (attributes, looks, items and emblems). Every profile is of type 0,
// which the game reads as its own defaults (the computer players' standard attributes and
// outfit), so the demo's figures need nothing else. The list holds two series (1 and 2, each
// with a partner 100 further on), as the two-against-two room picks a computer team-mate of
// the same series.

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
    docs[std::string(kProfileFolder) + "AI_Avatar.xml"] = Profile("AI_Avatar", 0, " Sex=\"1\"");
    docs[std::string(kProfileFolder) + "AI_Item.xml"] = Profile("AI_Item", 0, "");
    docs[std::string(kProfileFolder) + "AI_Emblem.xml"] = Profile("AI_Emblem", 4, "");
}

}  // namespace demo
