// libFuzzer target: one data folder file of any kind, read as the server reads it.

#include <cstddef>
#include <cstdint>
#include <string>

#include "server/ServerData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const char* const kFiles[] = {"accounts.xml", "items.xml",  "shops.xml",    "channels.xml",
                                         "server.xml",   "quests.xml", "missions.xml", "events.xml"};
    if (size < 1) return 0;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    orvoserver::ServerData out;
    std::string error;
    orvoserver::ReadServerDataFile(kFiles[data[0] % 8], text, out, &error);
    return 0;
}
