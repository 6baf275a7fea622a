// Server lists as they come: every accepted list holds one or two groups, each with servers
// whose ports are in range and whose tokens keep their limits.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/Report.h"
#include "system/LoginModel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static platform::ReportSilencer silencer;
    std::vector<ServerGroup> groups;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (ParseServerList(text, groups) != ELoginListError::None) return 0;
    if (groups.empty() || groups.size() > 2) std::abort();
    for (const ServerGroup& group : groups) {
        if (group.m_Servers.empty()) std::abort();
        for (const ServerEntry& entry : group.m_Servers)
            if (entry.m_nPort < 1 || entry.m_nPort > 65535 || entry.m_strAddress.size() > 59) std::abort();
    }
    CLoginCommandLine command;
    ParseLoginCommandLine(text, command);
    return 0;
}
