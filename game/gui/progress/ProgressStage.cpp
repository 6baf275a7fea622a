/*
 * Builds the window name once, so GetName returns a lasting pointer.
 */
#include "gui/progress/ProgressStage.h"

CProgressStage::CProgressStage(EStageId id, const char* sceneFile)
    : m_eId(id), m_strName(std::string("gui_") + StageInfo(id).layout), m_pSceneFile(sceneFile) {}
