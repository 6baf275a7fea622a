// The scene of a match mode: its owned release, the markers and effect roots, freezing and the
// shadows, and the goal sequence's hold of the third scene root.

#include "match/MatchScene.h"

#include "Object/OrvoScene.h"
#include "data/GameSettings.h"
#include "match/MatchTasks.h"
#include "match/ReplayPlayback.h"
#include "state/GameContext.h"
#include "system/NetCommand.h"

namespace {

// Whether the matches of a game cast shadows.
struct CShadowSwitch {
    bool m_bOn = false;
};

bool& ShadowsOn() {
    return OrvoGameContext().Part<CShadowSwitch>().m_bOn;
}

}  // namespace

// Clearing the flag first makes a second call do nothing. The pointers below lead into the deleted
// scene, so they are nulled with it.
void CMatchScene::ReleaseOwnScene() {
    if (!m_bOwnsScene) return;
    m_bOwnsScene = false;
    delete m_pScene;
    m_pScene = nullptr;
    m_pWorldRoot = nullptr;
    m_p2DLayer = nullptr;
    m_p2DRoot = nullptr;
    m_p2DEffectRoot = nullptr;
    m_pFrontEffectRoot = nullptr;
    m_pEffectRoots[0] = nullptr;
    m_pEffectRoots[1] = nullptr;
}

bool CMatchScene::ShadowFlag() {
    return ShadowsOn();
}

void CMatchScene::AddTransparentObject(CSceneObject* object) {
    // The object joins all four groups, with no check for duplicates: adding it twice lists it
    // twice in each.
    for (std::vector<CSceneObject*>& group : m_ObjectGroups) group.push_back(object);
}

void CMatchScene::ShowGuideMarker(int32_t index, bool shown) {
    if (index >= 0 && index < 4 && m_pGuideMarkers[index] != nullptr)
        m_pGuideMarkers[index]->EnableRender(shown);
}

// The roots themselves stay for later effects. The stage build sets the second one to the 2D
// effect root, so whatever hangs there, such as the kick gauge, goes too.
void CMatchScene::ClearEffectRoots() {
    for (OrvoNode* root : m_pEffectRoots)
        if (root != nullptr) root->DeleteAllChildren();
}

void CMatchScene::ToggleShadows(int32_t value) {
    bool& on = ShadowsOn();
    // Only -1 flips the flag; any other non-zero value, 2 for example, turns it on. The flag
    // belongs to the game context, so it changes even when there is no scene to apply it to.
    on = value == -1 ? !on : value != 0;
    if (m_pScene != nullptr)
        m_pScene->SetShadowTechnique(on ? ORVOSHADOWTECH_STENCIL_MODULATIVE : ORVOSHADOWTECH_NONE);
}

void CMatchScene::FreezeScene() {
    if (m_pWorldRoot != nullptr) m_pWorldRoot->EnableUpdate(false);
    if (REPLAYPLAYBACK != nullptr) REPLAYPLAYBACK->m_UpdateEffects = false;
}

// Freezes do not nest: one call ends any number of them. The replay's effect flag is shared with
// the goal sequence, so this also releases the effects while that sequence still holds the third
// root.
void CMatchScene::UnfreezeScene() {
    if (m_pWorldRoot != nullptr) m_pWorldRoot->EnableUpdate(true);
    if (REPLAYPLAYBACK != nullptr) REPLAYPLAYBACK->m_UpdateEffects = true;
    if (COMMANDSTATE != nullptr) {
        COMMANDSTATE->m_CmdState = 0;
        COMMANDSTATE->m_CoolDown = 0;
    }
}

void CMatchScene::BeginGoalSequence() {
    if (m_pSceneRoots[2] != nullptr) m_pSceneRoots[2]->EnableUpdate(false);
    if (REPLAYPLAYBACK != nullptr) REPLAYPLAYBACK->m_UpdateEffects = false;
}

// Setting the same values again changes nothing, so every step of the sequence may call this.
void CMatchScene::StepGoalSequence() {
    if (m_pSceneRoots[2] != nullptr) m_pSceneRoots[2]->EnableUpdate(true);
    if (REPLAYPLAYBACK != nullptr) REPLAYPLAYBACK->m_UpdateEffects = true;
}

CGameEffectNode* CMatchScene::PlaceScreenEffect(OrvoNode* view, const char* effect) {
    if (view == nullptr || effect == nullptr || effect[0] == '\0') return nullptr;
    CGameEffectNode* node = new CGameEffectNode(OrvoString(effect), true);
    node->Rename(OrvoString(effect));
    view->AddChild(node);
    node->SetStrength(80.0f);
    const float w = SETTINGS != nullptr ? float(SETTINGS->GetScreenWidth()) : 800.0f;
    const float h = SETTINGS != nullptr ? float(SETTINGS->GetScreenHeight()) : 600.0f;
    // Y runs negative down the screen: the fallback size of 800 by 600 puts the node at (400,
    // -300).
    node->WTranslate(w * 0.5f, -h * 0.5f, 0.0f);
    return node;
}
