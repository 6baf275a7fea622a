// The scene module's load-time steps, added at their places in the core's initialisation order
// (Common/OrvoCoreInit.h): the scene classes in their fixed order, then the scene's two tint
// records, then the view classes.

#include "Common/OrvoCoreInit.h"
#include "Common/OrvoObject.h"
#include "Object/Orvo2DEntity.h"
#include "Object/Orvo2DString.h"
#include "Object/Orvo2DView.h"
#include "Object/OrvoEntity.h"
#include "Object/OrvoHierarchy.h"
#include "Object/OrvoLight.h"
#include "Object/OrvoModelNode.h"
#include "Object/OrvoNode.h"
#include "Object/OrvoRenderable.h"
#include "Object/OrvoScene.h"
#include "Object/OrvoView.h"

namespace {

#define ORVO_REGISTER(cls, base) ORVO_AFX_CLASSINIT(ORVO_RUNTIME_CLASS(cls), ORVO_RUNTIME_CLASS(base))

// Scene classes in their fixed order, each with its base: Orvo2DEntity (OrvoEntity),
// Orvo2DRect and Orvo2DString (Orvo2DEntity), Orvo2DView (OrvoView), OrvoBone (OrvoNode),
// OrvoCamera (OrvoView), OrvoEffectNode, OrvoEmitter and OrvoEntity (OrvoNode),
// OrvoHierarchy (OrvoObject), OrvoIndexNode, OrvoLight and OrvoModelNode (OrvoNode), OrvoNode
// (OrvoRenderable), OrvoRenderable (OrvoHierarchy), OrvoScene (OrvoRenderable). The classes
// that do not exist yet take their places in this list as the scene code is built.
void RegisterSceneClasses() {
    ORVO_REGISTER(Orvo2DEntity, OrvoEntity);
    ORVO_REGISTER(Orvo2DRect, Orvo2DEntity);
    ORVO_REGISTER(Orvo2DString, Orvo2DEntity);
    ORVO_REGISTER(Orvo2DView, OrvoView);
    ORVO_REGISTER(OrvoCamera, OrvoView);
    ORVO_REGISTER(OrvoEntity, OrvoNode);
    ORVO_REGISTER(OrvoHierarchy, OrvoObject);
    ORVO_REGISTER(OrvoLight, OrvoNode);
    ORVO_REGISTER(OrvoModelNode, OrvoNode);
    ORVO_REGISTER(OrvoNode, OrvoRenderable);
    ORVO_REGISTER(OrvoRenderable, OrvoHierarchy);
    ORVO_REGISTER(OrvoScene, OrvoRenderable);
}

// After the scene's tint records: OrvoSkeleton (OrvoSkinnedEntity) and OrvoSkinnedEntity
// (OrvoEntity) take their places here when they are built, before OrvoView (OrvoNode).
void ResetTintsThenRegisterViewClasses() {
    OrvoScene::ResetTintRecords();
    ORVO_REGISTER(OrvoView, OrvoNode);
}

const OrvoCoreInitStep kSceneClasses(ORVOINIT_SCENECLASSES, &RegisterSceneClasses);
const OrvoCoreInitStep kSceneTints(ORVOINIT_SCENETINTS, &ResetTintsThenRegisterViewClasses);

}  // namespace
