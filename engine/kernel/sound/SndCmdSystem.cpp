/*
 * Keeps a fixed pool of records addressed by index: free indices sit on a stack, and a used flag
 * per slot guards returns. The record vector is sized once, so pointers handed out stay valid.
 * Drain feeds a mailbox's records back one at a time.
 */
#include "sound/SndCmdSystem.h"

CSndCmdSystem::CSndCmdSystem() = default;

CSndCmdSystem::~CSndCmdSystem() = default;

bool CSndCmdSystem::Setup() {
    if (IsSetup()) return false;
    m_vecRecords.resize(kRecordCount);
    m_vecUsed.assign(kRecordCount, false);
    m_vecFree.clear();
    // Pushed from 255 down to 0, so the first Take pops index 0.
    for (unsigned i = kRecordCount; i-- > 0;) m_vecFree.push_back(i);
    return true;
}

CSndCmdUnit* CSndCmdSystem::Take() {
    if (m_vecFree.empty()) return nullptr;
    const unsigned index = m_vecFree.back();
    m_vecFree.pop_back();
    m_vecUsed[index] = true;
    m_vecRecords[index] = CSndCmdUnit();
    m_vecRecords[index].poolId = index;
    return &m_vecRecords[index];
}

bool CSndCmdSystem::GiveBack(CSndCmdUnit* record) {
    if (!record || m_vecRecords.empty()) return false;
    const unsigned index = record->poolId;
    if (index >= m_vecRecords.size() || &m_vecRecords[index] != record || !m_vecUsed[index]) return false;
    m_vecUsed[index] = false;
    record->Released();
    // With this id a second return of the same record fails the range test above.
    record->poolId = 0xFFFFFFFFu;
    m_vecFree.push_back(index);
    return true;
}

void CSndCmdSystem::Drain(CSndMailbox& mailbox) {
    for (CSndCmdUnit* record : mailbox.events) GiveBack(record);
    mailbox.events.clear();
}
