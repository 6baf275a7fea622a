#pragma once

// The pieces both dressed figures are made of (a match player and a mission character dressed as
// one): item records by id, copies of the items' model trees hung under named nodes of the figure,
// private copies of the figure's meshes and of the shaders that carry the skin tone, the face and
// the colours, and the texture names those shaders take. An id outside the item table names no
// item; a missing item, model, node, mesh or shader makes each step do nothing.

#include <cstdint>

#include "Common/OrvoString.h"
#include "Mesh/OrvoMesh.h"

class CItemInfo;
class OrvoHierarchy;

namespace avatar {

CItemInfo* Item(int64_t id);
// The item's model name; empty for no item.
OrvoString Model(int64_t id);
// Counts one more user of the item's model group; false for no item or a group that did not load.
bool LoadGroup(int64_t id);
void ReleaseGroup(int64_t id);

// The text put into a printf format with one string.
OrvoString Formatted(const char* format, const OrvoString& text);

// A copy of the item's model tree; null when the item or its model is not there.
OrvoHierarchy* ModelCopy(int64_t id);
// Hangs the part under the node; a part with no node to go under is deleted.
void Attach(OrvoHierarchy* node, OrvoHierarchy* part);

// The private mesh of a named node of the figure.
OrvoMeshPtr MeshCopy(OrvoHierarchy& root, const OrvoString& name);
// The mesh's private copy of a shader, under a new name.
OrvoShaderPtr CloneShader(const OrvoMeshPtr& mesh, const OrvoString& shader, const char* as);
// The texture goes on the copy's first stage (an animated one: ten frames) and the copy leaves the
// shader manager: it stays with the mesh that uses it, and the next figure's copies can take the
// same names.
void SetTexture(const OrvoShaderPtr& shader, const OrvoString& texture, bool animated);

// The skin tone texture named by the last digit of the face model (0 to 3; others: the first).
const char* SkinTexture(const OrvoString& faceModel);
// An item's texture: its model number plus the texture offset, five digits.
OrvoString ItemTexture(const OrvoString& model, int32_t textureOffset);
// The texture of the item with that id; empty for no item.
OrvoString ItemColour(int64_t id);

}  // namespace avatar
