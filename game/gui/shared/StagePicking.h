#pragma once

// What the screens need of their scenes: nodes below a node by name, shown and stepped
// together, a node's animation played (the cameras' flights among them), and the picking ray
// of GUI camera 0 through a point of the 800 x 600 reference screen (the GUI's pixel factor
// applied), met with the box of a mesh node's mesh moved by a node's world matrix. A named node
// that is no mesh (a model placed by name) is hit where one of the meshes below it is, each
// where the scene puts it. A missing node or mesh is never hit.

#include <cstdint>
#include <string>

#include "Math/OrvoMat4.h"
#include "Math/OrvoVector.h"

class CGuiStateView;
class OrvoEntity;
class OrvoHierarchy;
class OrvoNode;

namespace stagekit {

OrvoHierarchy* Below(OrvoHierarchy* node, const std::string& name);
// Render and update on or off; nothing for a missing node or one that is no scene node.
void Render(OrvoHierarchy* node, bool on);
// The scene's node of camera `camera` ("camera<n>_node"; null for a null scene or none).
OrvoNode* CameraNode(OrvoHierarchy* scene, int camera);
// Removes the node's animations and plays the named one (null reads as "") from its start or,
// with `fromEnd`, its end, at the speed; false for a null node or one without the animation.
bool PlayAnimation(OrvoNode* node, const char* animation, bool fromEnd, float speed);
// The scenes' moves (the cameras' flights, the character maker's turns): at half speed from the
// start, or backwards from the end.
bool PlayMove(OrvoNode* node, const char* animation, bool forward);

class CPickRay;

// Whether the ray meets a character by the parts a click can hit (the nodes named by the Model
// texts of its hair, upper, lower and, when worn, "pr" items among its twelve part items); a
// character none of whose parts is attached (no such item, or a figure without the garment's
// node) is hit on its whole figure.
bool HitsCharacterParts(const CPickRay& ray, OrvoHierarchy* character, const uint32_t items[12]);

// The ray from the view's GUI camera 0 through a mouse position; invalid without the camera.
class CPickRay {
public:
    CPickRay(const CGuiStateView& view, float x, float y);
    bool IsValid() const { return m_bValid; }
    bool Hits(OrvoHierarchy* meshNode, OrvoHierarchy* matrixNode) const;

private:
    bool HitsMesh(OrvoEntity& entity, const OrvoMat4A16& world) const;

    bool m_bValid = false;
    OrvoVec3 m_Start, m_Direction;
};

}  // namespace stagekit
