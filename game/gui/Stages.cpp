#include "gui/Stages.h"

#include <cstring>

namespace {

// The mail partners a session can come to know: bounded, so that a flood of senders cannot
// grow the table without end.
constexpr size_t kMaxChatPartners = 4096;

}  // namespace

CEmptyStage::CEmptyStage(EStageId id, const char* sceneFile)
    : m_eId(id), m_strName(std::string("gui_") + StageInfo(id).layout), m_pSceneFile(sceneFile) {}

void CStageRoom::GetInviteInfo(uint8_t record[kInviteRecordSize]) {
    std::memset(record, 0, kInviteRecordSize);
}

uint32_t CStageMailbox::RecordChatPartner(const std::u16string& name, uint32_t id) {
    if (id == 0) {
        const auto found = m_Partners.find(name);
        return found != m_Partners.end() ? found->second : 0;
    }
    if (m_Partners.size() >= kMaxChatPartners && m_Partners.count(name) == 0)
        m_Partners.erase(m_Partners.begin());
    m_Partners[name] = id;
    return id;
}
