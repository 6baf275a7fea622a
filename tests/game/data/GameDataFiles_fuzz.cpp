// Feeds arbitrary data files to the settings object and the data object: the input is cut at
// each "@@@" into pieces, each a file whose first byte picks which of the data files it is (the
// settings file, the item tables, the option file beside the program and the player's own, and
// every table of the data object; a later piece for the same file replaces it). The files are
// written to a working folder of the fuzzer's own and to the player's folder of its own home
// (tests/support/TestHome.cpp), both objects are built, looked into and deleted, and the files
// removed again.

#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "data/GameObjects.h"
#include "data/GameSettings.h"
#include "data/SystemInfo.h"
#include "platform/Path.h"
#include "platform/Report.h"
#include "platform/UserFolders.h"
#include "support/FuzzFolder.h"

namespace {

void Write(const char* path, std::string_view content) {
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    std::error_code ignored;
    if (!folder.empty()) std::filesystem::create_directories(folder, ignored);
    if (std::FILE* file = std::fopen(path, "wb")) {
        std::fwrite(content.data(), 1, content.size(), file);
        std::fclose(file);
    }
}

bool Setup() {
    static platform::ReportSilencer quiet;
    // Never the player's own options: the home is the fuzzer's (its folder is not empty).
    return orvotest::EnterFuzzFolder() && !platform::UserConfigFolder().empty();
}

const char* const kInstallationFiles[] = {
    "Resource/xml/setting.xml",
    "Resource/1033/Export/ItemInfo.xml",
    "Resource/1033/Export/ItemPriceInfo.xml",
    kOptionFile,
    "Resource/xml/expression.xml",
    "Resource/xml/ItemDropRatioTypes.xml",
    "Resource/xml/ItemAutoDropRatioTypes.xml",
    "Resource/1033/maps.xml",
    "Resource/1033/Export/Bonus.xml",
    "Resource/1033/Export/Levelup_C.xml",
    "Resource/xml/Export/ActionItemSettingInfo.xml",
    "Resource/1033/Export/AchieveTips.xml",
    "Resource/1033/Export/Char.xml",
    "Resource/1033/Export/SuperStar.xml",
    "Resource/1033/QuestList.xml",
    "Resource/1033/Export/AI_List.xml",
    "Resource/xml/Quest/AI_Attribute.xml",
    "Resource/xml/Quest/AI_Avatar.xml",
    "Resource/xml/Quest/AI_Item.xml",
    "Resource/xml/Quest/Player_Attribute.xml",
    "Resource/xml/Quest/Player_Avatar.xml",
    "Resource/xml/Quest/Player_Item.xml",
    "Resource/xml/Quest/Player_Skill.xml",
    "Resource/xml/Quest/Player_Function.xml",
    "Resource/xml/Quest/Objectives.xml",
    "Resource/xml/Quest/AI_Emblem.xml",
    "Resource/goalkeeper/xml/AntiAI.xml",
    "Resource/xml/BonusStarPoint.xml",
    "Resource/xml/CreateClubData.xml",
    "Resource/1033/Export/GUILD_Duty.xml",
    "Resource/1033/Export/GUILD_Level.xml",
    "Resource/1033/Export/GUILD_Power.xml",
    "Resource/1033/Export/GUILD_Avatar.xml",
    "Resource/1033/Export/ChatCmd.xml",
    "Resource/1033/Export/BonusSetGroup.xml",
    "Resource/xml/Export/ItemSet.xml",
    "Resource/xml/Export/SetCombine.xml",
};

// The installation's files, then the player's option file, which is read first when it is there.
const std::vector<std::string>& Files() {
    static const std::vector<std::string> files = [] {
        std::vector<std::string> all(std::begin(kInstallationFiles), std::end(kInstallationFiles));
        all.push_back(platform::UserConfigFolder() + "/" + kOptionFile);
        return all;
    }();
    return files;
}

// Reads what the operations over the tables read.
size_t LookInto(CSystemInfo& info) {
    size_t seen = 0;
    for (const CItemInfo* item : info.m_ItemTable) {
        if (item == nullptr) continue;
        for (int n = 0; n < kPriceListCount; ++n) seen += item->GetPriceList(n)->size();
    }
    for (int i = 0; i < kOptionCount; ++i) seen += size_t(info.GetOption(i));
    info.m_ModeType = MODE_QUEST;
    for (const auto& [number, quest] : info.m_QuestTable) {
        CQuestObjectivesInfo statistics;
        seen += info.CheckQuestObjectives(number, statistics, nullptr);
        seen += info.IsCommandAllowed(number, QUEST_COMMAND_STEAL, false);
        seen += quest.AIs.size() + quest.Players.size();
    }
    KeeperAntiAIRecord record;
    for (const auto& [keeper, entry] : info.m_AntiAITable) {
        info.GetAntiAIGoals(keeper, 30, record);
        seen += entry.Goals.size();
    }
    for (const CExpressionInfo& expression : info.m_ExpressionTable) seen += size_t(expression.ShaderAt(10));
    uint32_t ids[kEquipSlotCount] = {}, slots[kEquipSlotCount] = {};
    for (const auto& [set, members] : info.m_ItemSetTable) {
        ids[0] = uint32_t(set);
        info.ExpandItemSets(ids, slots);
        seen += members.size() + slots[0];
    }
    CAccountChar character;
    seen += info.GetAchieveTipTexts(character).size();
    return seen;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = Setup();
    if (!ready) return 0;
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    while (!rest.empty()) {
        const size_t cut = rest.find("@@@");
        const std::string_view piece = rest.substr(0, cut);
        rest = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 3);
        if (piece.empty()) continue;
        const size_t file = uint8_t(piece[0]) % Files().size();
        Write(Files()[file].c_str(), piece.substr(1));
    }
    GameData_CreateSystemObjects();
    GameData_CreateGameObjects();
    if (SYSTEMINFO != nullptr) (void)LookInto(*SYSTEMINFO);
    if (SETTINGS != nullptr) (void)SETTINGS->GetParameter("AZoneAngle");
    GameData_DestroyGameObjects();
    // Each input starts from no files at all (the data object also leaves its option file).
    for (const std::string& file : Files()) std::remove(file.c_str());
    return 0;
}
