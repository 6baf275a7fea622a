// The resource groups of a match, the kick gauge and the known object names.

#include "match/MatchResources.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "Resource/OrvoResourceGroupManager.h"
#include "data/GameShellServices.h"
#include "match/MatchMode.h"
#include "match/MatchTasks.h"
#include "match/StageData.h"
#include "system/SoundManager.h"

OrvoNode* CMatchResources::CreateKickGauge() {
    if (m_Mode.Scene().m_p2DEffectRoot == nullptr) return nullptr;
    Orvo2DRect* gauge = new Orvo2DRect(OrvoString("KickGauge"));
    gauge->SetTexture(OrvoString("KickGauge.png"));
    m_Mode.Scene().m_p2DEffectRoot->AddChild(gauge);
    CGameEffectNode* effect = new CGameEffectNode(OrvoString("eff_coach_shooting"), false);
    m_Mode.Scene().m_p2DEffectRoot->AddChild(effect);
    return effect;
}

void CMatchResources::LoadMatchResourceGroups() {
    OrvoResourceGroupManager* groups = OrvoResourceGroupManager::GetSingletonPtr();
    if (groups == nullptr) return;
    static const char* const kGroups[] = {"Effect", "Player",    "Ball",      "NPC", "Indicator",
                                          "Map",    "Interface", "CommonGUI", "Item"};
    // A group the data's resource list already declares (the maps' folder) is added to.
    for (const char* group : kGroups)
        if (!groups->IsExistsResourceGroup(OrvoString(group))) groups->CreateResourceGroup(OrvoString(group));
    const std::string lang = GameShell().GetLanguageFolder();
    auto add = [&](const char* group, const std::string& location) {
        // A folder a damaged map leaves unnamed is not added; its reader has said why.
        if (location.empty()) return;
        groups->AddResourceLocation(OrvoString(location.c_str()), OrvoString(group), true);
    };
    add("Effect", lang + "/effect/com");
    if (m_Mode.m_pStageData != nullptr && !m_Mode.m_pStageData->m_SceneEffect.IsEmpty())
        add("Effect", m_Mode.m_pStageData->m_SceneEffect.c_str());
    add("Player", "./Resource/character/player");
    add("Ball", "./Resource/character/ball");
    add("NPC", "./Resource/character/npc");
    add("Indicator", "./Resource/character/indicator");
    add("Interface", "./Resource/interface/common");
    add("Interface", lang + "/interface/common");
    add("CommonGUI", lang + "/gamegui/Common");
    add("Item", "./Resource/item");
    if (m_Mode.m_pStageData != nullptr) add("Map", m_Mode.m_pStageData->m_MapFolder.c_str());
    if (!groups->IsExistsResourceGroup(OrvoString("GoalKeeper")) && m_Mode.m_pStageData != nullptr &&
        m_Mode.m_pStageData->m_KeeperLocations.Num() > 0) {
        groups->CreateResourceGroup(OrvoString("GoalKeeper"));
        add("GoalKeeper", "./Resource/goalkeeper/common");
        add("GoalKeeper", m_Mode.m_pStageData->m_KeeperDirectory.c_str());
    }
}

void CMatchResources::UnloadMatchResourceGroups() {
    if (OrvoResourceGroupManager* groups = OrvoResourceGroupManager::GetSingletonPtr()) {
        static const char* const kGroups[] = {"Effect", "Player",    "Ball",      "NPC", "Indicator",
                                              "Map",    "Interface", "CommonGUI", "Item"};
        for (const char* group : kGroups)
            if (groups->IsExistsResourceGroup(OrvoString(group)))
                groups->DestroyResourceGroup(OrvoString(group));
    }
    if (CSoundManager* sounds = SoundManager()) {
        for (uint32_t* group : {&sounds->m_MaterialGroup, &sounds->m_Extra3DGroup, &sounds->m_ExtraFlatGroup})
            *group = CSoundManager::FreeSeGroupId(*group);
    }
}

void CMatchResources::LoadResourceGroup(const char* name, uint32_t argument) {
    OrvoResourceGroupManager* groups = OrvoResourceGroupManager::GetSingletonPtr();
    if (groups == nullptr) return;
    const OrvoString group(name != nullptr ? name : "");
    // A group the stage did not make (a map without goalkeepers makes no keepers' group; its
    // reader has said why) is not there to load.
    if (!groups->IsExistsResourceGroup(group)) return;
    groups->LoadResourceGroup(group, argument);
    // The figures' clips: the data's resource list declares them in a group of their own
    // ("Animation"), which nothing else loads. The players and the characters play their clips
    // by name, and the clips move them (root motion): without them every figure stands still.
    const OrvoString clips("Animation");
    if ((group == "Player" || group == "NPC") && groups->IsExistsResourceGroup(clips))
        groups->LoadResourceGroup(clips, argument);
}

void CMatchResources::AddKnownObjectName(const char* name) {
    if (name != nullptr) m_KnownNames.emplace_back(name);
}

bool CMatchResources::IsKnownObjectName(const char* text) const {
    if (text == nullptr) return false;
    const char* slash = std::strrchr(text, '/');
    const OrvoString name(slash != nullptr ? slash + 1 : text);
    return std::find(m_KnownNames.begin(), m_KnownNames.end(), name) != m_KnownNames.end();
}
