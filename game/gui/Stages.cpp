#include "gui/Stages.h"

#include <cstring>

#include "platform/TextCodec.h"

CEmptyStage::CEmptyStage(EStageId id, const char* sceneFile)
    : m_eId(id), m_strName(std::string("gui_") + StageInfo(id).layout), m_pSceneFile(sceneFile) {}

void CStageMessage::SetText(const std::u16string& text, const char* font) {
    m_strText = text;
    m_strFont = font != nullptr ? font : "";
}

void CStageMessage::SetTextA(const char* text, const char* font) {
    SetText(platform::Utf8ToUtf16(text != nullptr ? text : ""), font);
}

void CStageRoom::GetInviteInfo(uint8_t record[kInviteRecordSize]) {
    std::memset(record, 0, kInviteRecordSize);
}
