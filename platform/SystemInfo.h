#pragma once

// What the machine is: operating system, processor and memory, as the launcher shows them
// beside the game's minimum requirements.

#include <cstdint>
#include <optional>
#include <string>

namespace platform {

struct OperatingSystemInfo {
    std::string name;     // "Linux"
    std::string release;  // "6.1.0-18-amd64"
};
// Empty when the system does not tell.
std::optional<OperatingSystemInfo> GetOperatingSystemInfo();

struct ProcessorInfo {
    std::string model;    // of the first processor; may be empty
    double clockMhz = 0;  // of the first processor; 0 when unknown
    int processors = 0;   // logical processors listed
};
ProcessorInfo GetProcessorInfo();

// Bytes of physical memory; empty when the system does not tell.
std::optional<std::uint64_t> GetTotalMemoryBytes();

}  // namespace platform
