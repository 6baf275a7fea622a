#pragma once

// The base of the progress screens (skill, training, status, quests, replays): a stage whose
// root window ("gui_" and the layout name) and layout document come from its row of the stage
// table, with an optional 3D scene document.

#include <string>

#include "gui/shared/StageBase.h"
#include "gui/shared/StageInfo.h"

class CProgressStage : public CStageBase {
public:
    explicit CProgressStage(EStageId id, const char* sceneFile = nullptr);
    const char* GetName() override { return m_strName.c_str(); }
    const char* GetLayoutFile() override { return MakeLayoutPath(StageInfo(m_eId).layout); }
    const char* GetSceneFile() override { return m_pSceneFile; }
    EStageId GetId() const { return m_eId; }

private:
    EStageId m_eId;
    std::string m_strName;
    const char* m_pSceneFile;
};
