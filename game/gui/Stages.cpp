#include "gui/Stages.h"

#include <cstring>

CEmptyStage::CEmptyStage(EStageId id, const char* sceneFile)
    : m_eId(id), m_strName(std::string("gui_") + StageInfo(id).layout), m_pSceneFile(sceneFile) {}

void CStageRoom::GetInviteInfo(uint8_t record[kInviteRecordSize]) {
    std::memset(record, 0, kInviteRecordSize);
}
