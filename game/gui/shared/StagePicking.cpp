/*
 * Finds and switches scene nodes, plays their clips and tests what a screen point hits. A CPickRay
 * is cast once from the view's camera 0 and can then be tried against many nodes. Each test works
 * down to mesh entities and compares the ray with their bounding boxes, not their triangles, so a
 * near miss can count as a hit. When no ray could be cast, Hits answers false.
 */
#include "gui/shared/StagePicking.h"

#include "Animation/OrvoAnimation.h"
#include "Math/OrvoAABB.h"
#include "Mesh/OrvoMesh.h"
#include "Object/OrvoEntity.h"
#include "Object/OrvoNode.h"
#include "Object/OrvoView.h"
#include "api/ZuriRURIMain.h"
#include "data/SystemInfo.h"
#include "gui/shared/GuiStateView.h"
#include "gui/shared/GuiWidgets.h"

namespace stagekit {

namespace {

// The reference screen the picking coordinates are taken on.

}  // namespace

OrvoHierarchy* Below(OrvoHierarchy* node, const std::string& name) {
    return node != nullptr ? node->GetSubHierarchy(OrvoString(name.c_str())) : nullptr;
}

// Rendering and updating are switched together, so a hidden node stops updating too. An element
// that is not an OrvoNode is left alone.
void Render(OrvoHierarchy* node, bool on) {
    if (OrvoNode* n = OrvoNode::DynamicCast(node)) {
        n->EnableRender(on);
        n->EnableUpdate(on);
    }
}

OrvoNode* CameraNode(OrvoHierarchy* scene, int camera) {
    if (scene == nullptr) return nullptr;
    const OrvoString name = OrvoString("camera") + OrvoStringConverter::ToString(camera) + "_node";
    return OrvoNode::DynamicCast(scene->GetSubHierarchy(name));
}

// The old animations go first so that the new clip runs alone. They are gone even when the result
// is false, so a failed call leaves the node without any animation.
bool PlayAnimation(OrvoNode* node, const char* animation, bool fromEnd, float speed) {
    if (node == nullptr) return false;
    node->RemoveAllAnimations();
    OrvoAnimationController* controller =
        node->CreateAnimation(OrvoString(animation != nullptr ? animation : ""));
    // A name no loaded clip has gives a controller that waits for it: the clips are loaded with
    // their group, so it would wait for ever (and a camera flight never end).
    if (controller == nullptr || controller->GetAnimationPtr() == nullptr) {
        node->RemoveAllAnimations();
        return false;
    }
    controller->Play(fromEnd ? controller->GetTimeMax() : 0.0f).Speed(speed);
    return true;
}

// A clip of length 2 runs from 0 to 2 at speed 0.5, or from 2 back to 0 at -0.5. The start must
// match the sign: played backwards from 0, it would have nothing left to run.
bool PlayMove(OrvoNode* node, const char* animation, bool forward) {
    return PlayAnimation(node, animation, !forward, forward ? 0.5f : -0.5f);
}

CPickRay::CPickRay(const CGuiStateView& view, float x, float y) {
    const OrvoCamera* camera = view.GetCamera(0);
    if (camera == nullptr) return;
    const ORVOGUI::CVector2 share = gui::ScreenShare(x, y);
    // The vertical share is flipped for the camera: 0.25 from the screen helper becomes 0.75 here.
    m_bValid = camera->CaptureRay(OrvoVec2(share.x, 1.0f - share.y), m_Start, m_Direction);
}

// The matrix node counts only when the mesh node is itself an entity, and a missing one then means
// no hit. Otherwise it is ignored and each mesh below uses its own world matrix.
bool CPickRay::Hits(OrvoHierarchy* meshNode, OrvoHierarchy* matrixNode) const {
    if (!m_bValid || meshNode == nullptr) return false;
    OrvoEntity* entity = OrvoEntity::DynamicCast(meshNode);
    OrvoNode* placed = OrvoNode::DynamicCast(matrixNode);
    if (entity != nullptr) return placed != nullptr && HitsMesh(*entity, placed->GetWorldMatrix());
    // A model placed by name (a marker, a garment) holds its meshes below the named node: each
    // stands where the scene puts it.
    for (OrvoHierarchy* child = meshNode->GetChild(0u); child != nullptr; child = child->GetSibling()) {
        OrvoEntity* below = OrvoEntity::DynamicCast(child);
        if (below != nullptr && HitsMesh(*below, below->GetWorldMatrix())) return true;
        // Only a child that is no entity is searched further down; an entity is judged by its own
        // box alone.
        if (below == nullptr && Hits(child, child)) return true;
    }
    return false;
}

bool CPickRay::HitsMesh(OrvoEntity& entity, const OrvoMat4A16& world) const {
    if (entity.GetMesh().IsNull()) return false;
    OrvoAABB box;
    // The box stays axis-aligned after the transform, so it grows around a turned mesh: a square
    // of side 1 turned by 45 degrees gets a box about 1.41 wide.
    box.FromTransformedAABB(entity.GetMesh()->GetAABB(), world);
    float scale = 0.0f;
    return box.RayIntersection(m_Start, m_Direction, scale);
}

// The items are item ids indexed by part, with 0 for an empty part. Each id leads to a model name,
// and the node of that name below the character is what the ray is tried against.
bool HitsCharacterParts(const CPickRay& ray, OrvoHierarchy* character, const uint32_t items[12]) {
    if (character == nullptr) return false;
    static const int kPickedParts[] = {0, 2, 3, 5};
    bool attached = false;
    for (int part : kPickedParts) {
        if (part == 5 && items[part] == 0) continue;
        const CItemInfo* item = SYSTEMINFO != nullptr && items[part] != 0
                                    ? SYSTEMINFO->GetItemInfo(int32_t(items[part]))
                                    : nullptr;
        OrvoHierarchy* node = item != nullptr ? Below(character, item->Model.c_str()) : nullptr;
        attached = attached || node != nullptr;
        if (ray.Hits(node, node)) return true;
    }
    // The whole character is tried only when none of the picked parts was found below it. With one
    // part found but missed, the answer stays false.
    return !attached && ray.Hits(character, character);
}

}  // namespace stagekit
