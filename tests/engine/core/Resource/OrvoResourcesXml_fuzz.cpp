// Fuzz target: "Resources.xml" as the resource group manager parses it (plug-in root,
// groups and their locations).

#include <cstdint>

#include "Resource/OrvoResourceGroupManager.h"
#include "support/ReportCapture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static orvotest::ReportCapture* quiet = new orvotest::ReportCapture();
    quiet->Clear();
    if (size > 1 << 20) return 0;
    OrvoResourceGroupManager::Configuration configuration;
    OrvoResourceGroupManager::ParseConfiguration(reinterpret_cast<const char*>(data), int(size),
                                                 configuration);
    return 0;
}
