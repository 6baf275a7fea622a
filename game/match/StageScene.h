#pragma once

// The scene-graph root of one match stage, the node "map". Built once per match from the stage
// data: it takes the stage's collision map from the physics resources, creates the shared
// model and effect templates (under its hidden child "Resource"), loads the optional main model
// and places every scene object of the scene description at the named sub-node of the layout
// model ("Template"), which it needs only while it builds. Afterwards it answers lookups of
// objects and templates by name and hands out the collision map with a chosen collide layer.
//
// A collision file that names no physics resource the manager knows (or one that holds no
// collision map) is reported, and the stage goes on without a collision map: GetCollisionMap
// then gives an empty handle.

#include <cstdint>
#include <map>

#include "Common/OrvoString.h"
#include "Object/OrvoNode.h"
#include "Physics/OrvoPhyTriListMesh.h"

class CSceneEffectTemplate;
class CSceneModelTemplate;
class CSceneObject;
class CStageData;
class OrvoScene;

class CStageScene : public OrvoNode {
public:
    CStageScene(const OrvoString& layoutModel, const OrvoString& collisionFile, const CStageData& stage);
    ~CStageScene() override;
    CStageScene(const CStageScene&) = delete;
    CStageScene& operator=(const CStageScene&) = delete;

    CSceneObject* FindObject(const OrvoString& name) const;
    CSceneModelTemplate* FindTemplate(const OrvoString& name) const;
    // Sets the map's collide layer to the mask first (each query sets its own).
    OrvoSharedPtr<OrvoPhyMap> GetCollisionMap(uint32_t layerMask);
    const std::map<OrvoString, CSceneObject*>& GetObjects() const { return m_Objects; }
    OrvoNode* GetResourceRoot() const { return m_pResourceRoot; }
    // Frame hash of the scripted objects, in name order.
    uint64_t HashState(uint64_t hash) const;

private:
    void LoadCollisionMap(const OrvoString& collisionFile);
    void LoadMainModel(const CStageData& stage, OrvoNode& layout);
    void CreateTemplates(const CStageData& stage);
    void PlaceObjects(const CStageData& stage, OrvoNode& layout);

    OrvoSharedPtr<OrvoPhyMap> m_CollisionMap;
    std::map<OrvoString, CSceneObject*> m_Unused;
    std::map<OrvoString, CSceneObject*> m_Objects;
    std::map<OrvoString, CSceneModelTemplate*> m_ModelTemplates;
    std::map<OrvoString, CSceneEffectTemplate*> m_EffectTemplates;
    OrvoNode* m_pResourceRoot = nullptr;
};

// The stage's light on the match scene it is linked into: the scene's light takes the stage's
// diffuse colour and turns from its rest (shining along +z) about Y by the second of the light
// angles, then about X by the first and last about Y by `viewTurn` (radians); the scene takes the
// stage's ambient colour and the render window "test" its background colour. Nothing without a
// light in the scene.
void StageScene_Light(OrvoScene& scene, const CStageData& stage, float viewTurn = 0.0f);

// Shows or hides a part of a stage: the sub-node of that name below the node gets the own flag
// for its update and rendering, each of its direct children the children flag.
void ShowSubHierarchy(OrvoNode* node, const OrvoString& name, bool own, bool children);
