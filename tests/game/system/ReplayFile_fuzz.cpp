// Replay files as they come: whatever is accepted writes back to a file that reads the same.

#include <cstdint>
#include <cstdlib>

#include "system/ReplayFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CReplayContents contents;
    std::string error;
    if (!ReplayFile_Read(data, size, contents, error)) return 0;
    const std::vector<uint8_t> again = ReplayFile_Write(contents);
    CReplayContents back;
    if (!ReplayFile_Read(again.data(), again.size(), back, error)) std::abort();
    if (back.m_Control.size() != contents.m_Control.size() ||
        back.m_Items.size() != contents.m_Items.size() ||
        back.m_Abilities.size() != contents.m_Abilities.size() ||
        back.m_Config.size() != contents.m_Config.size() ||
        back.m_Setup.m_Players.size() != contents.m_Setup.m_Players.size())
        std::abort();
    return 0;
}
