/*
 * Wraps the engine's node tree, camera matrices and resource groups in calls that do their own
 * null tests, so a screen can pass the result of FindNode straight on to ShowNode, IsNodeShown or
 * IsAnimationStopped. SaveGuiCamera and RestoreGuiCamera are a pair on the same node, with the
 * caller keeping the matrix in between. The group calls work by name alone; the engine's manager
 * holds what they create.
 */
#include "gui/lobby/LobbyScene.h"

#include "Animation/OrvoAnimation.h"
#include "Object/OrvoModelNode.h"
#include "Object/OrvoNode.h"
#include "Resource/OrvoResourceGroupManager.h"
#include "gui/shared/GuiStateView.h"
#include "gui/shared/StageBase.h"
#include "gui/shared/StagePicking.h"

namespace lobbyscene {

// Parts are searched in index order, so of two nodes with the same name the one in the lower part
// wins. In a part the root is compared first, then what lies below it. A match that is not an
// OrvoNode fails the cast, and the search goes on with the next part.
OrvoNode* FindNode(const CStageBase& stage, const char* name) {
    if (name == nullptr) return nullptr;
    const OrvoString key(name);
    for (int k = 0; k < CStageBase::kSceneParts; ++k) {
        OrvoNode* root = stage.GetScenePart(k).m_pRoot;
        if (root == nullptr) continue;
        if (root->GetName() == key) return root;
        if (OrvoNode* node = OrvoNode::DynamicCast(root->GetSubHierarchy(key))) return node;
    }
    return nullptr;
}

void ShowNode(OrvoNode* node, bool shown) {
    if (node == nullptr) return;
    node->EnableUpdate(shown);
    node->EnableRender(shown);
}

// Both flags must be set: a node that renders but does not update counts as hidden.
bool IsNodeShown(const OrvoNode* node) {
    return node != nullptr && node->IsRender() && node->IsUpdate();
}

bool IsAnimationStopped(const OrvoNode* node, const char* animation) {
    // Code that waits for an animation's end would wait forever on a scene without the node, so a
    // missing node counts as stopped.
    if (node == nullptr) return true;
    const OrvoAnimationController* controller = node->GetAnimation(OrvoString(animation));
    return controller == nullptr || controller->IsStop();
}

OrvoNode* GuiCameraNode(CGuiStateView& view) {
    CGuiStateView& state = view;
    return stagekit::CameraNode(state.GetSceneModel(), 0);
}

bool SaveGuiCamera(CGuiStateView& view, OrvoMat4& out) {
    OrvoNode* node = GuiCameraNode(view);
    // The matrix is left untouched on false, so it should be restored only after a true result.
    if (node == nullptr) return false;
    node->GetMatrix(out);
    return true;
}

void RestoreGuiCamera(CGuiStateView& view, const OrvoMat4& matrix) {
    if (OrvoNode* node = GuiCameraNode(view)) node->SetMatrix(matrix);
}

void LoadGroup(const char* group, const char* const* folders, int count) {
    OrvoResourceGroupManager* groups = OrvoResourceGroupManager::GetSingletonPtr();
    if (groups == nullptr) return;
    const OrvoString name(group);
    // An existing group is removed first; otherwise its earlier folders would stay in it beside
    // the new ones.
    if (groups->IsExistsResourceGroup(name)) groups->DestroyResourceGroup(name);
    groups->CreateResourceGroup(name);
    for (int i = 0; i < count; ++i) groups->AddResourceLocation(OrvoString(folders[i]), name, true);
    groups->LoadResourceGroup(name, ~0u);
}

void DestroyGroup(const char* group) {
    OrvoResourceGroupManager* groups = OrvoResourceGroupManager::GetSingletonPtr();
    if (groups != nullptr && groups->IsExistsResourceGroup(OrvoString(group)))
        groups->DestroyResourceGroup(OrvoString(group));
}

bool GroupExists(const char* group) {
    OrvoResourceGroupManager* groups = OrvoResourceGroupManager::GetSingletonPtr();
    return groups != nullptr && groups->IsExistsResourceGroup(OrvoString(group));
}

}  // namespace lobbyscene
