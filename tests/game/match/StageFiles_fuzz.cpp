// Feeds arbitrary stage files to the stage loaders: the input is cut at each "@@@" into pieces,
// each a file whose first byte picks which it is (the map description, the scene description,
// the stage setting file, the goalkeeper file, a scripted object's script; a later piece for
// the same file replaces it). The stage data is built from them under a game mode the first
// piece's second byte picks, its queries are asked, and a scripted object runs the script for
// some frames with its events. The files are removed again after each input. The target works
// in a folder of its own, so the corpus folders it is given must be absolute paths.

#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "Math/OrvoMath.h"
#include "data/GameObjects.h"
#include "data/GameSettings.h"
#include "data/SystemInfo.h"
#include "match/MatchActors.h"
#include "match/MatchMode.h"
#include "match/ObjectEventSet.h"
#include "match/SceneObjects.h"
#include "match/StageData.h"
#include "platform/Path.h"
#include "platform/Report.h"
#include "support/FuzzFolder.h"
#include "system/GameClient.h"

namespace {

const char* const kFiles[] = {
    "stage/xml/map.xml", "stage/scene.xml", "stage/setting.xml", "Resource/goalkeeper/xml/gk.xml",
    "stage/script.xml",
};
constexpr size_t kFileCount = sizeof(kFiles) / sizeof(kFiles[0]);

void Write(const char* path, std::string_view content) {
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    std::error_code ignored;
    if (!folder.empty()) std::filesystem::create_directories(folder, ignored);
    if (std::FILE* file = std::fopen(path, "wb")) {
        std::fwrite(content.data(), 1, content.size(), file);
        std::fclose(file);
    }
}

// The mission mode a script's events ask, with the own player standing in the script's way.
class FuzzPlayer : public OrvoNode, public CMatchPlayer {
public:
    OrvoNode* GetNode() override { return this; }
    const OrvoVec3& GetPosition() const override { return m_Position; }
    float GetHeading() const override { return 0.0f; }
    int32_t GetTeam() const override { return 0; }
    int32_t GetBallState() const override { return 1; }
    int32_t GetActorType() const override { return ACTOR_PLAYER; }
    OrvoString GetActionName() const override { return OrvoString(); }
    OrvoAABB GetWorldBox() const override {
        return OrvoAABB(OrvoVec3(-1.0f, 0.0f, -1.0f), OrvoVec3(1.0f, 2.0f, 1.0f));
    }
    int32_t GetHeldItemCount() const override { return 0; }
    int32_t GetMaxHeldItems() const override { return 1; }
    void TakeItem(int32_t, int32_t) override {}
    void AddControl(const CNetCommand&) override {}
    void AddAbilityControl(const uint8_t*) override {}
    void AddItemControl(const uint8_t*) override {}
    void UseSpecialAbility(int32_t) override {}
    void UseUltimate(const OrvoVec3&, int32_t) override {}
    bool CanUseItem() const override { return true; }
    bool GetFirstItem(int32_t&, uint8_t&) const override { return false; }
    uint8_t UseItem(int32_t) override { return 0; }
    float GetCharge() const override { return 0.0f; }
    void TakeActionRecord(const CPlayerActionRecord&) override {}
    OrvoVec3 m_Position{0.0f, 0.0f, 0.0f};
};

struct World {
    World() {
        GameData_CreateSystemObjects();
        GameData_CreateGameObjects();
        OrvoMath::Init();
        client = new CGameClient(nullptr, nullptr);
        mission = new CMatchMode(MODE_MISSION);
        CMatchMode::SetModeObject(MODE_MISSION, mission);
        mission->m_bStageActive = true;
        mission->m_Players[0] = &player;
        CMapInfo& entry = SYSTEMINFO->m_MapInfoTable[1];
        entry.Location = "stage/";
        entry.Settings = "stage/setting.xml";
    }
    CGameClient* client = nullptr;
    CMatchMode* mission = nullptr;
    FuzzPlayer player;
};

World* Setup() {
    static platform::ReportSilencer quiet;
    if (!orvotest::EnterFuzzFolder()) return nullptr;
    return new World();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static World* world = Setup();
    if (world == nullptr) return 0;
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    int32_t mode = MODE_PRACTICE;
    bool first = true;
    while (!rest.empty()) {
        const size_t cut = rest.find("@@@");
        const std::string_view piece = rest.substr(0, cut);
        rest = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 3);
        if (piece.empty()) continue;
        const size_t file = uint8_t(piece[0]) % kFileCount;
        if (first && piece.size() > 1) mode = 1 + uint8_t(piece[1]) % 4;
        first = false;
        Write(kFiles[file], piece.substr(1));
    }
    SYSTEMINFO->m_ModeType = mode;
    world->client->m_nRandomSeed = 1;
    CStageSetup setup;
    setup.m_MapId = 1;
    setup.m_ChannelId = 3;
    setup.m_GameModeIndex = 3;
    {
        CStageData stage(setup);
        stage.SetHalf(OrvoString("First"));
        stage.SetHalf(OrvoString("Half"));
        stage.BuildPlayerList({{1, {0, 0, 0}}, {2, {1, 5, 2}}, {3, {0, 1, 1}}});
        stage.AppendAllPlayerLocations();
        (void)stage.IsItemExcluded(10003);
        (void)stage.GetGoalPositionAt(1);
    }
    SYSTEMINFO->m_ModeType = MODE_MISSION;
    OrvoNode scene(OrvoString("map"));
    CSceneNodeInfo info;
    info.m_Name = "fuzzed";
    info.m_BoxMin = "-1 0 -1";
    info.m_BoxMax = "1 1 1";
    CSceneScriptObject* object = new CSceneScriptObject(&scene, nullptr, info);
    object->LoadScript(kFiles[4]);
    object->SetRunning(true);
    for (int frame = 0; frame < 40; ++frame) scene.Update(1.0f / 60.0f, false, true);
    scene.DeleteAllChildren();
    for (const char* path : kFiles) std::remove(path);
    return 0;
}
