// Every effect the game's code places is in the demo data, in the folder the game adds to the
// group it is placed from, read by the effect plug-in into emitters whose pictures the folder
// holds; and every clip the game plays and every model it places by name loads from the clip
// and model groups. The names come from the game's sources (each quoted effect name, the
// folder decided by the file that places it; each clip an action or character plays by its quoted
// name; each model node or placed object made from a quoted model name), with a table of the
// names the code builds as it runs, picks from its rows or gives as a parameter, and the names
// the demo's own documents give.

// GCC 12, optimising under the sanitizers, warns of an uninitialised std::function inside
// <regex>'s own automaton (a false alarm in the library's code, not this test's).
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "Animation/OrvoAnimation.h"
#include "Effect/OrvoEffect.h"
#include "Effect/OrvoEffectManager.h"
#include "Engine/OrvoRenderManager.h"
#include "Mesh/OrvoModelManager.h"
#include "Object/OrvoEmitter.h"
#include "Resource/OrvoResourceGroupManager.h"
#include "demo/DemoCatalogue.h"
#include "demo/DemoEffects.h"
#include "platform/Path.h"
#include "support/DemoFolder.h"
#include "support/ReportCapture.h"

namespace {

namespace fs = std::filesystem;

// Quoted names of these forms that name no effect: models, scene nodes, a material file's
// attributes.
const std::set<std::string> kNoEffects = {
    "eff_box",     // the item crate's model
    "eff_banana",  // the banana trap's model
    "eff_centre",  // a node of the stage's layout
    "Eff_Ball",   "Eff_Track",
};

// The folder of the group an effect is placed from, by the file that places it: the mission's
// and the quest's results come with their modes' folders, the menu's with the screens', the
// result screen's with its own; every other with the match's.
std::string FolderOf(const std::string& source) {
    if (source.find("modes/MissionMode.") != std::string::npos) return demo::kMissionEffects;
    if (source.find("modes/QuestMode.") != std::string::npos) return demo::kQuestEffects;
    if (source.find("/gui/") != std::string::npos) return demo::kMenuEffects;
    if (source.find("/loading/") != std::string::npos) return demo::kResultEffects;
    return demo::kMatchEffects;
}

// Effect name -> the folders it must be in.
typedef std::map<std::string, std::set<std::string>> Placements;

Placements QuotedInSources() {
    const std::regex quoted("\"((eff|Eff|palay|play|player)_[A-Za-z0-9_]+)\"");
    Placements placed;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(ORVO_GAME_SOURCE_DIR)) {
        const std::string path = entry.path().generic_string();
        if (!entry.is_regular_file() ||
            (entry.path().extension() != ".cpp" && entry.path().extension() != ".h"))
            continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        const std::string source = text.str();
        for (std::sregex_iterator it(source.begin(), source.end(), quoted), end; it != end; ++it) {
            const std::string name = (*it)[1];
            const bool node = name.size() > 5 && name.compare(name.size() - 5, 5, "_node") == 0;
            if (!node && kNoEffects.count(name) == 0) placed[name].insert(FolderOf(path));
        }
    }
    return placed;
}

// The names the code builds as it runs, and the names the demo's documents give.
void AddBuiltAndDataNames(Placements& placed) {
    const std::string match = demo::kMatchEffects;
    // The pass combo's count, "eff_combo_<n>" up to ten.
    for (int n = 1; n <= 10; ++n) placed["eff_combo_" + std::to_string(n)].insert(match);
    // The second of each pair of attribute arrows, the name with "02".
    for (const char* arrow :
         {"eff_arrow_item_up", "eff_arrow_item_down", "eff_arrow_body_up", "eff_arrow_body_down"})
        placed[std::string(arrow) + "02"].insert(match);
    // A body accessory is worn as the effect of its number, from the item's model folder.
    for (const demo::DemoItem& item : demo::kCatalogue)
        if (item.type == demo::kABody)
            placed[std::to_string(item.index)].insert("Resource/model/" + std::to_string(item.index) + "/");
    // The stage's attack arrows and goal ceremony, a mission's mouse point.
    placed["eff_attack_arrow"].insert(match);
    placed["eff_goal_ceremony"].insert(match);
    placed["eff_mouse_point"].insert(demo::kMissionEffects);
}

// The names of a source pattern's first group in every source of the game.
std::set<std::string> NamedInSources(const std::regex& pattern) {
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(ORVO_GAME_SOURCE_DIR)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".cpp") continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        const std::string source = text.str();
        for (std::sregex_iterator it(source.begin(), source.end(), pattern), end; it != end; ++it)
            names.insert((*it)[1]);
    }
    return names;
}

// The clips the code plays by a quoted name, and those it takes from its rows (the reactions'),
// chooses as it runs (by body kind, by the ball on the head) or gives the falls as their
// parameter.
std::set<std::string> ClipsTheMatchPlays() {
    std::set<std::string> clips = NamedInSources(std::regex(
        R"re((?:PlayAnimation|StartClip|Play|CreateAnimation)\((?:OrvoString\()?"([A-Za-z0-9_]+)")re"));
    for (const char* named :
         {"charging", "cutdown", "cutballdown", "banana", "jumpheight_down", "tomado_kick_down",
          "breathing_headingball", "dance_m", "dance_w", "room_arrow_red"})
        clips.insert(named);
    // The loading screen's globe turns only on a scene node of that name, which the demo's
    // loading scene does not have.
    clips.erase("earth");
    return clips;
}

// The models a node or a placed object is made of by a quoted name (and the ones it picks by its
// side or names by a constant).
std::set<std::string> ModelsTheMatchPlaces() {
    std::set<std::string> models = NamedInSources(std::regex(
        R"re((?:OrvoModelNode|CItemActor|CItemTrap|CItemGasCloud|CFakeItemBox|CItemPhysicsActor)>?\(\s*OrvoString\("([A-Za-z0-9_.]+)"\))re"));
    for (const std::string& placed :
         NamedInSources(std::regex(R"re(CItemBox\([^,;]*,\s*OrvoString\("([A-Za-z0-9_]+)"\))re")))
        models.insert(placed);
    for (const char* named : {"room_arrow_blue", "room_arrow_red", "room_arrow_red.ovm"})
        models.insert(named);
    return models;
}

class DemoEffectsTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir.path = orvotest::SharedDemoFolder();
        ASSERT_FALSE(m_dir.path.empty());
        m_strPreviousFolder = platform::CurrentFolder();
        ASSERT_TRUE(platform::ChangeCurrentFolder(m_dir.Path()));
        OrvoResourceGroupManager::SetConfigurationFile(OrvoString("Resources.xml"));
        m_pManager = new OrvoRenderManager();
        ASSERT_TRUE(OrvoResourceGroupManager::GetSingleton().InitializeConfiguration()) << m_Reports.Text();
    }
    void TearDown() override {
        delete m_pManager;
        platform::ChangeCurrentFolder(m_strPreviousFolder);
        EXPECT_EQ(orvotest::SharedDemoFolderChanges(), "") << "a case wrote into the shared demo folder";
    }

    // The effects a group of the folders makes when it loads, each with its emitter count; the
    // group goes again, so that names two folders share (the mission's and the quest's, which
    // never load together) do not meet.
    std::map<std::string, unsigned int> EffectsOf(const std::set<std::string>& folders) {
        OrvoResourceGroupManager& groups = OrvoResourceGroupManager::GetSingleton();
        const OrvoString group("Effect");
        groups.CreateResourceGroup(group);
        for (const std::string& folder : folders)
            groups.AddResourceLocation(OrvoString(("./" + folder).c_str()), group, true);
        groups.LoadResourceGroup(group, 0xFFFFFFFFu);
        std::map<std::string, unsigned int> effects;
        for (const auto& [handle, resource] : OrvoEffectManager::GetSingleton().GetResources()) {
            const OrvoEffect* effect = dynamic_cast<const OrvoEffect*>(resource.Get());
            unsigned int emitters = 0;
            for (unsigned int i = 0;
                 effect != nullptr && effect->GetRoot() != nullptr && i < effect->GetRoot()->GetChildNum();
                 ++i)
                if (OrvoEmitter::DynamicCast(effect->GetRoot()->GetChild(i)) != nullptr) ++emitters;
            effects[resource->GetName().c_str()] = emitters;
        }
        groups.DestroyResourceGroup(group);
        return effects;
    }

    orvotest::DemoFolderPath m_dir;
    orvotest::ReportCapture m_Reports;
    std::string m_strPreviousFolder;
    OrvoRenderManager* m_pManager = nullptr;
};

TEST_F(DemoEffectsTest, EveryEffectTheGamePlacesIsInTheFolderItIsPlacedFromAndDrawsItsPictures) {
    Placements placed = QuotedInSources();
    // The sources were read: the half banners, the goal, a result and a mission reward.
    for (const char* name :
         {"eff_1st_half", "eff_321_start", "eff_goal", "eff_you_team_win", "palay_surprise"})
        EXPECT_EQ(placed.count(name), 1u) << name;
    EXPECT_EQ(placed["eff_mission_got_item"], std::set<std::string>{demo::kMissionEffects});
    EXPECT_EQ(placed["eff_mission_completed01"],
              (std::set<std::string>{demo::kMissionEffects, demo::kQuestEffects}));
    AddBuiltAndDataNames(placed);

    std::set<std::string> folders;
    for (const auto& [name, where] : placed) folders.insert(where.begin(), where.end());
    std::map<std::string, std::map<std::string, unsigned int>> made;
    for (const std::string& folder : folders) made[folder] = EffectsOf({folder});
    // A mission's and a quest's match load their folder beside the match's.
    for (const char* mode : {demo::kMissionEffects, demo::kQuestEffects})
        EXPECT_FALSE(EffectsOf({demo::kMatchEffects, mode}).empty());

    std::string missing;
    for (const auto& [name, where] : placed)
        for (const std::string& folder : where) {
            const auto found = made[folder].find(name);
            if (found == made[folder].end() || found->second == 0) missing += " " + folder + name;
        }
    EXPECT_EQ(missing, "") << "effects the game places that the demo data lacks (or that hold no emitter)";
    // The reader took every file, no effect of the match's folder is made again by a mode's, and
    // every emitter's picture lies beside it: a missing picture would have been told as the data
    // lacking it.
    EXPECT_FALSE(m_Reports.Contains("lacks")) << m_Reports.Text();
    EXPECT_FALSE(m_Reports.Contains("Error")) << m_Reports.Text();
    EXPECT_FALSE(m_Reports.Contains("recreated")) << m_Reports.Text();
}

TEST_F(DemoEffectsTest, EveryClipTheGamePlaysAndEveryModelItPlacesLoadsByItsName) {
    const std::set<std::string> clips = ClipsTheMatchPlays(), models = ModelsTheMatchPlaces();
    // The sources were read: the field player's, a map character's and an item's clips, the
    // room arrows, the ice and the item box's stand.
    for (const char* clip : {"running", "Nhj06_skateboard", "magnet", "win2", "charging_run"})
        EXPECT_EQ(clips.count(clip), 1u) << clip;
    for (const char* model : {"eff_ice.ovm", "eff_banana", "Transport", "eff_box", "ahhh"})
        EXPECT_EQ(models.count(model), 1u) << model;

    OrvoResourceGroupManager& groups = OrvoResourceGroupManager::GetSingleton();
    groups.LoadResourceGroup(OrvoString("Animation"), 0xFFFFFFFFu);
    // The game makes the model group at start-up over its two model folders.
    groups.CreateResourceGroup(OrvoString("Model"));
    groups.AddResourceLocation(OrvoString("./Resource/model/Common/"), OrvoString("Model"), true);
    groups.AddResourceLocation(OrvoString("./Resource/model/img/"), OrvoString("Model"), true);
    groups.LoadResourceGroup(OrvoString("Model"), 0xFFFFFFFFu);
    std::string missing;
    OrvoAnimationManager& animations = OrvoAnimationManager::GetSingleton();
    for (const std::string& clip : clips)
        if (animations.Find(OrvoString(clip.c_str()), OrvoString("Animation")) == 0)
            missing += " clip " + clip;
    for (const std::string& model : models) {
        // A screen's own scene is read from its folder, not from the model group.
        if (model == "scene.ovm") continue;
        const OrvoModelPtr loaded(OrvoModelManager::GetSingleton().Load(OrvoString(model.c_str()),
                                                                        OrvoString("Model"), 0xFFFFFFFFu));
        if (loaded.IsNull() || loaded->GetRoot() == nullptr) missing += " model " + model;
    }
    EXPECT_EQ(missing, "") << "clips the game plays or models it places that the demo data lacks";
    EXPECT_FALSE(m_Reports.Contains("lacks")) << m_Reports.Text();
    EXPECT_FALSE(m_Reports.Contains("cannot be read")) << m_Reports.Text();
}

}  // namespace
