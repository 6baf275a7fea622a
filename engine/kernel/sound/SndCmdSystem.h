#pragma once

// The pool of command records by which pseudo-suspension remembers what was playing: each
// playing sound is written into a record that waits in its group's (or the music's) mailbox
// until pseudo-resumption plays it again.

#include <deque>
#include <vector>

#include "Common/OrvoExport.h"

struct CSndCmdUnit {
    unsigned poolId = 0xFFFFFFFFu;
    int soundIndex = -1;
    long volume = 0;
    long pan = 0;
    long frequency = -1;
    bool loop = false;

    void Released() { *this = CSndCmdUnit{poolId}; }
};

// A sound mailbox: the command records posted to it, oldest first.
struct CSndMailbox {
    bool valid = false;
    std::deque<CSndCmdUnit*> events;
};

class ORVO_EXPORT CSndCmdSystem {
public:
    static constexpr unsigned kRecordCount = 256;

    CSndCmdSystem();
    virtual ~CSndCmdSystem();

    // Builds the pool; false when it is built already.
    bool Setup();
    bool IsSetup() const { return !m_vecRecords.empty(); }
    // Null when all records are in use.
    CSndCmdUnit* Take();
    // False for a record that is not in use.
    bool GiveBack(CSndCmdUnit* record);
    // Gives back every record a mailbox holds and empties it.
    void Drain(CSndMailbox& mailbox);

private:
    std::vector<CSndCmdUnit> m_vecRecords;
    std::vector<unsigned> m_vecFree;
    std::vector<bool> m_vecUsed;
};
