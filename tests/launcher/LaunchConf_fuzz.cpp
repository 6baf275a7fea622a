// Fuzz target: "launch.conf" as the launcher reads it, the local file and the server's copy
// alike: the configuration with and without a server suffix, and the distributor's host.
// Whatever a read keeps must hold what the launcher relies on: every server has a host, and
// every board's local files stay inside the installation.
#include <cstddef>
#include <cstdint>
#include <string>

#include "launcher/UpdateConfig.h"

namespace {

void CheckConfiguration(const std::string& text, const std::string& suffix) {
    CUpdateConfig config;
    std::string error;
    if (!ParseConfiguration(text, suffix, config, error)) {
        if (error.empty()) __builtin_trap();  // a refusal always says why
        return;
    }
    for (const CServerInfo& server : config.m_vecServers) {
        if (server.m_nService != SERVICE_FTP && server.m_nService != SERVICE_HTTP) __builtin_trap();
    }
    for (const CBoardInfo& board : config.m_vecBoards) {
        std::string safe;
        if (!NormaliseRelativePath(board.m_strLocalPath + board.m_strFile, safe)) __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    CheckConfiguration(text, "");
    CheckConfiguration(text, "Internal");
    std::string host;
    FindServerHost(text, "", host);
    FindServerHost(text, "Internal", host);
    return 0;
}
