/*
 * Asks the kernel through uname, sysinfo and /proc/cpuinfo, afresh on each call. A failed system
 * call gives an empty optional, while an unreadable cpuinfo leaves the processor fields at their
 * defaults.
 */
#include "platform/SystemInfo.h"

#include <sys/sysinfo.h>
#include <sys/utsname.h>

#include <cstdlib>
#include <fstream>

namespace platform {

std::optional<OperatingSystemInfo> GetOperatingSystemInfo() {
    utsname name;
    if (::uname(&name) != 0) return std::nullopt;
    return OperatingSystemInfo{name.sysname, name.release};
}

ProcessorInfo GetProcessorInfo() {
    ProcessorInfo info;
    std::ifstream in("/proc/cpuinfo");
    std::string line;
    while (std::getline(in, line)) {
        const size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        // Drops the padding before the colon, so that "cpu MHz\t\t: 2400" gives the key "cpu MHz".
        const std::string key = line.substr(0, line.find_last_not_of(" \t", colon - 1) + 1);
        std::string value = line.substr(colon + 1);
        value.erase(0, value.find_first_not_of(" \t"));
        if (key == "processor") ++info.processors;
        // A "processor" line opens each block, so a count of 1 means the first processor's block.
        if (info.processors == 1 && key == "model name") info.model = value;
        if (info.processors == 1 && key == "cpu MHz") info.clockMhz = std::strtod(value.c_str(), nullptr);
    }
    return info;
}

std::optional<std::uint64_t> GetTotalMemoryBytes() {
    struct sysinfo info;
    if (::sysinfo(&info) != 0) return std::nullopt;
    return std::uint64_t(info.totalram) * std::uint64_t(info.mem_unit);
}

}  // namespace platform
