// The club tables of the demo data, written from the rules the local server enforces: the
// rights of each class, the levels with what the next one needs and the attribute caps, the
// attribute prices, the uniform's default outfit, and the founding screen's choices of uniform
// items and emblem parts (taken from the item catalogue).

#include "demo/DemoCatalogue.h"

#include <cstdio>
#include <string>

#include "demo/DemoData.h"
#include "demo/DemoScreens.h"
#include "server/ClubRules.h"

namespace demo {

namespace {

std::string Choices(int kind, int reqSexLeftOut, int first, int last) {
    std::string list;
    for (const DemoItem& item : kCatalogue) {
        if (item.index < first || item.index > last) continue;
        if (kind >= 0 && (item.type != kind || item.reqSex == reqSexLeftOut)) continue;
        if (!list.empty()) list += "/";
        list += std::to_string(item.index);
    }
    return list;
}

}  // namespace

void AddClubTableDocuments(std::map<std::string, std::string>& docs) {
    const std::string folder = std::string(kLanguageFolder) + "/Export/";
    std::string duty = "<GUILD_Duty>\n";
    for (int klass = 0; klass < orvoclub::kClassCount; ++klass)
        duty += "  <Node GUILD_Duty_id=\"" + std::to_string(klass) + "\" GUILD_Duty_right=\"" +
                std::to_string(orvoclub::kClassRights[klass]) + "\"/>\n";
    docs[folder + "GUILD_Duty.xml"] = duty + "</GUILD_Duty>\n";

    std::string levels = "<GUILD_Level>\n";
    for (const orvoclub::Level& l : orvoclub::kLevels) {
        char line[640];
        int n = std::snprintf(
            line, sizeof line,
            "  <Node GUILD_Level_id=\"%u\" GUILD_Level_name=\"%s\" GUILD_Level_reqnum=\"%u\" "
            "GUILD_Level_reqpoint=\"%d\" GUILD_Level_reqitem=\"%d\" GUILD_Level_reqitemcount=\"%u\" "
            "GUILD_Level_maxnum=\"%u\"",
            unsigned(l.level), l.name, unsigned(l.membersForNext), int(l.coinsForNext), int(l.itemForNext),
            unsigned(l.itemCountForNext), unsigned(l.memberLimit));
        for (int i = 0; i < orvoclub::kAttributeCount && n > 0 && size_t(n) < sizeof line; ++i)
            n += std::snprintf(line + n, sizeof line - size_t(n), " GUILD_Prop_%d_max=\"%u\"", i + 1,
                               unsigned(l.caps[i]));
        levels += std::string(line) + "/>\n";
    }
    docs[folder + "GUILD_Level.xml"] = levels + "</GUILD_Level>\n";

    std::string power = "<GUILD_Power>\n";
    for (int i = 0; i < orvoclub::kAttributeCount; ++i) {
        power += "  <Node id=\"" + std::to_string(i) + "\"";
        for (int l = 1; l <= orvoclub::kAttributeLevels; ++l)
            power += " p_level_" + std::to_string(l) + "=\"" + std::to_string(orvoclub::PersonalPrice(i, l)) +
                     "\" c_level_" + std::to_string(l) + "=\"" + std::to_string(orvoclub::ClubPrice(i, l)) +
                     "\"";
        power += "/>\n";
    }
    docs[folder + "GUILD_Power.xml"] = power + "</GUILD_Power>\n";

    docs[folder + "GUILD_Avatar.xml"] =
        "<GUILD_Avatar>\n"
        "  <Node sex=\"0\" hair=\"0\" face=\"0\" upper=\"10000\" lower=\"20000\" shoe=\"50000\" pr=\"0\" "
        "a_face=\"0\" "
        "a_body=\"0\" a_hand=\"0\" a_arm=\"0\" a_foot=\"60000\" a_back=\"0\"/>\n"
        "  <Node sex=\"1\" hair=\"0\" face=\"0\" upper=\"10000\" lower=\"21000\" shoe=\"50000\" pr=\"0\" "
        "a_face=\"0\" "
        "a_body=\"0\" a_hand=\"0\" a_arm=\"0\" a_foot=\"60000\" a_back=\"0\"/>\n"
        "</GUILD_Avatar>\n";

    // The founding screen's lists: boys' and girls' upper garments, pants and PR items, then the
    // emblem fronts and backs.
    const std::string lists[8] = {Choices(kUpper, 2, 10000, 59999), Choices(kLower, 2, 10000, 59999),
                                  Choices(kPR, 2, 10000, 59999),    Choices(kUpper, 1, 10000, 59999),
                                  Choices(kLower, 1, 10000, 59999), Choices(kPR, 1, 10000, 59999),
                                  Choices(-1, 0, 501, 519),         Choices(-1, 0, 520, 539)};
    std::string create = "<CreateClubData>\n";
    for (int key = 0; key < 8; ++key)
        create += "  <Data type=\"" + std::to_string(key) + "\" data=\"" + lists[key] + "\"/>\n";
    docs["Resource/xml/CreateClubData.xml"] = create + "</CreateClubData>\n";
}

}  // namespace demo
