/*
 * Builds the node tree of one stage in the constructor and afterwards answers from the maps filled
 * there. The order of the build matters: templates need the hidden resource root, and objects need
 * both the templates and the layout model for their places. A resource that fails to load is
 * reported and the build goes on, so later calls have to cope with a missing collision map or an
 * object that was not placed. The two free functions at the end work on nodes handed to them and
 * use no state of the stage.
 */
#include "match/StageScene.h"

#include <memory>

#include "Common/OrvoRenderState.h"
#include "Mesh/OrvoModelManager.h"
#include "Object/OrvoLight.h"
#include "Object/OrvoModelNode.h"
#include "Object/OrvoScene.h"
#include "Physics/OrvoPhyResourceManager.h"
#include "data/GameDataReport.h"
#include "kernel/OrvoGLExt/OrvoGLBridge.h"
#include "match/MatchHash.h"
#include "match/MatchMode.h"
#include "match/SceneObjects.h"
#include "match/StageData.h"

CStageScene::CStageScene(const OrvoString& layoutModel, const OrvoString& collisionFile,
                         const CStageData& stage)
    : OrvoNode(OrvoString("map")) {
    LoadCollisionMap(collisionFile);
    // The layout lives only until the constructor returns, so the steps below copy matrices out of
    // it and must not keep pointers to its nodes.
    const std::unique_ptr<OrvoModelNode> layout = std::make_unique<OrvoModelNode>(layoutModel);
    layout->ModelInstall();
    if (!layout->IsModelInstalled())
        GameData_Report("Stage: the layout model %s cannot be loaded; no scene object is placed",
                        layoutModel.c_str());
    SetRenderState(ORVORENDERSTATE_TOON, 0);
    // CreateTemplates hangs its nodes under this root, so it has to exist first. Rendering is off
    // here because templates serve as sources for placed objects and are not part of the picture.
    m_pResourceRoot = new OrvoNode(OrvoString("Resource"));
    m_pResourceRoot->EnableRender(false);
    AddChild(m_pResourceRoot);
    LoadMainModel(stage, *layout);
    CreateTemplates(stage);
    PlaceObjects(stage, *layout);
}

// The maps hold plain pointers, so clearing them deletes no node; only the collision map is a
// counted handle, and it is released here.
CStageScene::~CStageScene() {
    m_Unused.clear();
    m_Objects.clear();
    m_ModelTemplates.clear();
    m_EffectTemplates.clear();
    m_CollisionMap.SetNull();
}

void CStageScene::LoadCollisionMap(const OrvoString& collisionFile) {
    OrvoPhyResourceManager* physics = OrvoPhyResourceManager::GetSingletonPtr();
    OrvoPhyResourcePtr resource;
    if (physics != nullptr) resource = physics->Get(collisionFile, OrvoString());
    if (resource.IsNull()) {
        GameData_Report(
            "Stage: the collision file %s is no known physics resource; the stage has no collision map",
            collisionFile.c_str());
        return;
    }
    // The resource is loaded before its map is asked for, and the bounding box is brought up to
    // date once the map is known to exist.
    resource->Load(0xFFFFFFFFu);
    m_CollisionMap = resource->GetPhyMap();
    if (m_CollisionMap.IsNull()) {
        GameData_Report("Stage: %s holds no collision map", collisionFile.c_str());
        return;
    }
    m_CollisionMap->UpdateAABB();
}

void CStageScene::LoadMainModel(const CStageData& stage, OrvoNode& layout) {
    const CSceneMainInfo& main = stage.m_SceneMain;
    // An empty name means the stage has no main model, which is not reported; a name that cannot
    // be loaded is.
    if (main.m_Model.IsEmpty()) return;
    OrvoModelManager* models = OrvoModelManager::GetSingletonPtr();
    if (models == nullptr) return;
    OrvoModelPtr model(models->Get(main.m_Model, OrvoString()));
    if (!model.IsNull()) model->Load(0xFFFFFFFFu);
    if (model.IsNull() || model->GetRoot() == nullptr) {
        GameData_Report("Stage: the main model %s cannot be loaded", main.m_Model.c_str());
        return;
    }
    // The manager's model is shared, so a duplicate is renamed, moved and given render states,
    // leaving the original as loaded.
    OrvoNode* copy = OrvoNode::DynamicCast(model->GetRoot()->DuplicateHierarchies());
    if (copy == nullptr) return;
    copy->Rename(main.m_Name);
    // If the layout has no node of that name, the copy keeps the matrix it was duplicated with.
    if (const OrvoNode* place = OrvoNode::DynamicCast(layout.GetSubHierarchy(main.m_Hierarchy)))
        copy->SetMatrix(place->GetWorldMatrix());
    AddChild(copy);
    // Only layers marked for projection get the shadow state; a name that is not found in the
    // copy, or is no renderable, is passed over.
    for (int i = main.m_Layers.Num() - 1; i >= 0; --i) {
        if (!main.m_Layers[i].m_Projection) continue;
        if (OrvoRenderable* part =
                OrvoRenderable::DynamicCast(copy->GetSubHierarchy(main.m_Layers[i].m_Layer)))
            part->SetRenderState(ORVORENDERSTATE_SHADOW, 1);
    }
}

void CStageScene::CreateTemplates(const CStageData& stage) {
    const CSceneMainInfo& main = stage.m_SceneMain;
    // The empty name stands for "no template". PlaceObjects also passes null for a name it cannot
    // find, so the object constructors must accept a null template.
    m_ModelTemplates[OrvoString()] = nullptr;
    // Running from the last entry to the first lets the earliest one win when names repeat: with
    // the same name at 1 and 4, entry 4 is stored first and entry 1 then replaces it in the map.
    // The effects below and the objects in PlaceObjects follow the same rule.
    for (int i = main.m_Objects.Num() - 1; i >= 0; --i) {
        CSceneModelTemplate* model = new CSceneModelTemplate(main.m_Objects[i]);
        m_pResourceRoot->AddChild(model);
        m_ModelTemplates[main.m_Objects[i].m_Name] = model;
    }
    m_EffectTemplates[OrvoString()] = nullptr;
    for (int i = main.m_Effects.Num() - 1; i >= 0; --i) {
        CSceneEffectTemplate* effect = new CSceneEffectTemplate(main.m_Effects[i]);
        m_pResourceRoot->AddChild(effect);
        m_EffectTemplates[main.m_Effects[i].m_Name] = effect;
    }
}

void CStageScene::PlaceObjects(const CStageData& stage, OrvoNode& layout) {
    const CSceneMainInfo& main = stage.m_SceneMain;
    CMatchMode* mode = CMatchMode::Current();
    for (int i = main.m_Nodes.Num() - 1; i >= 0; --i) {
        const CSceneNodeInfo& info = main.m_Nodes[i];
        const OrvoNode* place = OrvoNode::DynamicCast(layout.GetSubHierarchy(info.m_Hierarchy));
        // An entry whose node is not in the layout is left out without a report, so FindObject may
        // return null for a name that the description contains.
        if (place == nullptr) continue;
        CSceneObject* object = nullptr;
        if (info.m_ResType == CSceneNodeInfo::RES_MODEL) {
            auto found = m_ModelTemplates.find(info.m_Model);
            object =
                new CSceneScriptObject(this, found != m_ModelTemplates.end() ? found->second : nullptr, info);
            if (info.m_Transparent && mode != nullptr) mode->Scene().AddTransparentObject(object);
        } else if (info.m_ResType == CSceneNodeInfo::RES_EFFECT) {
            auto found = m_EffectTemplates.find(info.m_Model);
            object = new CSceneEffectObject(this, found != m_EffectTemplates.end() ? found->second : nullptr,
                                            info);
        } else {
            continue;
        }
        // The matrix is copied, as the layout is about to go. The object gets it twice, as its
        // current and as its initial placement.
        const OrvoMat4A16 matrix = place->GetWorldMatrix();
        object->SetMatrix(matrix);
        object->SetInitialMatrix(matrix);
        m_Objects[info.m_Name] = object;
    }
}

// Uses find rather than the index operator, which would insert a null entry for an unknown name;
// HashState dereferences each stored object without a check.
CSceneObject* CStageScene::FindObject(const OrvoString& name) const {
    const auto found = m_Objects.find(name);
    return found != m_Objects.end() ? found->second : nullptr;
}

CSceneModelTemplate* CStageScene::FindTemplate(const OrvoString& name) const {
    const auto found = m_ModelTemplates.find(name);
    return found != m_ModelTemplates.end() ? found->second : nullptr;
}

// The mask is set on the one shared map, so it also changes what handles given out earlier collide
// with. Ask again before each query instead of keeping a handle.
OrvoSharedPtr<OrvoPhyMap> CStageScene::GetCollisionMap(uint32_t layerMask) {
    if (!m_CollisionMap.IsNull()) m_CollisionMap->SetCollideLayer(layerMask);
    return m_CollisionMap;
}

// The name goes in ahead of the state, so equal states under different names still change the
// hash. Scripted objects add their own state, others just their world matrix.
uint64_t CStageScene::HashState(uint64_t hash) const {
    for (const auto& [name, object] : m_Objects) {
        hash = MatchHash_Text(hash, name.c_str());
        if (const CSceneScriptObject* scripted = dynamic_cast<const CSceneScriptObject*>(object))
            hash = scripted->HashState(hash);
        else
            hash = MatchHash_Matrix(hash, object->GetWorldMatrix());
    }
    return hash;
}

void StageScene_Light(OrvoScene& scene, const CStageData& stage, float viewTurn) {
    OrvoLight* light = nullptr;
    // The search stops at the first light among the direct children; deeper lights are not found.
    for (unsigned i = 0; i < scene.GetChildNum() && light == nullptr; ++i)
        light = OrvoLight::DynamicCast(scene.GetChild(i));
    if (light == nullptr) return;
    light->SetDiffuseColor(stage.m_DiffuseColor);
    // Starting from the identity keeps repeated calls from adding up their turns.
    light->Identity();
    light->WRotateY(stage.m_LightAngles[1]);
    light->WRotateX(stage.m_LightAngles[0]);
    light->WRotateY(viewTurn);
    light->Reset();
    scene.SetAmbientLight(stage.m_AmbientColor);
    const float* clear = stage.m_BackgroundColor;
    ORVO_SetBackgroundColor("test", clear[0], clear[1], clear[2], clear[3]);
}

// Grandchildren keep their own flags, and direct children that are no renderables are skipped. A
// missing node or part changes nothing.
void ShowSubHierarchy(OrvoNode* node, const OrvoString& name, bool own, bool children) {
    if (node == nullptr) return;
    OrvoRenderable* part = OrvoRenderable::DynamicCast(node->GetSubHierarchy(name));
    if (part == nullptr) return;
    part->EnableUpdate(own);
    part->EnableRender(own);
    for (unsigned i = 0; i < part->GetChildNum(); ++i) {
        if (OrvoRenderable* child = OrvoRenderable::DynamicCast(part->GetChild(i))) {
            child->EnableUpdate(children);
            child->EnableRender(children);
        }
    }
}
