#pragma once

// The scene of a match mode and the nodes of it the match uses: the world root the cameras
// carry, the 2D layer with its roots (the 2D effects, the front effects, the HUD's root), the
// two effect roots of the world, the three scene roots the replay stepper switches, the four
// guide markers, the four groups of transparent scripted objects, and the node the camera
// animations move. Whether the mode's stage build made the scene, and so deletes it, is kept
// here too.
//
// Owned by a match mode; the nodes belong to the scene, these are pointers into it. Main
// thread only.

#include <cstdint>
#include <vector>

#include "match/TrackedNode.h"

class CGameEffectNode;
class CSceneObject;
class OrvoHierarchy;
class OrvoNode;
class OrvoRenderable;
class OrvoScene;

inline constexpr int kObjectGroupCount = 4;

class CMatchScene {
public:
    CMatchScene() = default;
    CMatchScene(const CMatchScene&) = delete;
    CMatchScene& operator=(const CMatchScene&) = delete;

    OrvoNode* Get2DLayer() const { return m_p2DLayer; }
    OrvoNode* Get2DEffectRoot() const { return m_p2DEffectRoot; }
    OrvoNode* GetFrontEffectRoot() const { return m_pFrontEffectRoot; }
    OrvoNode* Get2DRoot() const { return m_p2DRoot; }
    OrvoNode* GetCameraNull() const { return m_pCameraNull; }

    // The scene this part's build made goes with its roots (a scene it did not make stays).
    void ReleaseOwnScene();
    // One of the four guide markers drawn or not.
    void ShowGuideMarker(int32_t index, bool shown);
    // Every effect of the two effect roots of the world goes.
    void ClearEffectRoots();
    // A transparent scripted object of the stage joins the four object groups.
    void AddTransparentObject(CSceneObject* object);
    // The world stops or goes on updating (and the replay's effects with it); going on also
    // clears the command state's state and cool-down.
    void FreezeScene();
    void UnfreezeScene();
    // A goal's sequence holds the third scene root and the replay's effects; its steps let them
    // go on.
    void BeginGoalSequence();
    void StepGoalSequence();
    // A one-shot effect at the screen centre of a 2D view (strength 80), the node named as its
    // effect; null without a view or an effect.
    static CGameEffectNode* PlaceScreenEffect(OrvoNode* view, const char* effect);
    // The stencil shadows on (1), off (0) or toggled (-1); the process keeps the flag.
    void ToggleShadows(int32_t value);
    static bool ShadowFlag();

    // The build made m_pScene (and its roots): the release deletes them.
    bool m_bOwnsScene = false;
    OrvoScene* m_pScene = nullptr;
    OrvoNode* m_pWorldRoot = nullptr;
    OrvoNode* m_p2DLayer = nullptr;
    OrvoNode* m_p2DEffectRoot = nullptr;
    OrvoNode* m_pFrontEffectRoot = nullptr;
    OrvoNode* m_p2DRoot = nullptr;
    OrvoNode* m_pEffectRoots[2] = {};
    // The first, second and third scene roots the replay stepper switches.
    OrvoHierarchy* m_pSceneRoots[3] = {};
    OrvoRenderable* m_pGuideMarkers[4] = {};
    std::vector<CSceneObject*> m_ObjectGroups[kObjectGroupCount];
    // The node the camera animations move ("camera_Null"). Made by the enter step under the
    // mode's scene; a scene destroyed first takes it along.
    CTrackedNode<OrvoNode>* m_pCameraNull = nullptr;
};
