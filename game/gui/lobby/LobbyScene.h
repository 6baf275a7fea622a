#pragma once

// The 3D side of the room-list and room screens: nodes of a stage's scene by name, shown or
// hidden, their animations tested (stagekit plays them), the GUI state's camera matrix, and the
// resource groups the map previews and goalkeepers load. Nodes are the scene data's: a node the scene
// lacks is a null node, and every helper takes null for "nothing to do".

#include "Math/OrvoMat4.h"

class CGuiStateView;
class CStageBase;
class OrvoNode;

namespace lobbyscene {

// The node of that name in the stage's scene parts (null when none has it).
OrvoNode* FindNode(const CStageBase& stage, const char* name);
// Rendering and updating of the node together.
void ShowNode(OrvoNode* node, bool shown);
bool IsNodeShown(const OrvoNode* node);
// True when the node's named animation does not run (or does not exist).
bool IsAnimationStopped(const OrvoNode* node, const char* animation);

// The GUI state's scene node "camera0_node" (null without one) and its matrix.
OrvoNode* GuiCameraNode(CGuiStateView& view);
bool SaveGuiCamera(CGuiStateView& view, OrvoMat4& out);
void RestoreGuiCamera(CGuiStateView& view, const OrvoMat4& matrix);

// A resource group made anew over a folder and its subfolders and loaded; and removed.
void LoadGroup(const char* group, const char* const* folders, int count);
void DestroyGroup(const char* group);
bool GroupExists(const char* group);

}  // namespace lobbyscene
