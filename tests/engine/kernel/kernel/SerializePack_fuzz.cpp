// Fuzz target: a serialize pack in both formats, unpacked with its length; every entry is
// loaded into an object that reads a fixed amount and into one that reads the whole entry.

#include <cstdint>
#include <vector>

#include "kernel/serialize.h"
#include "platform/Report.h"

namespace {

struct Fixed : ORVO_CSerialObject {
    uint32_t a = 0, b = 0;
    unsigned SelfSize() override { return sizeof(ORVO_CSerialObject) + 8; }
};

struct Whole : ORVO_CSerialObject {
    std::vector<uint8_t> bytes;
    bool Unserialize() override { return bytes.empty() || Read(bytes.data(), unsigned(bytes.size())); }
};

template <typename S>
void Drive(const uint8_t* data, size_t size) {
    S serializer;
    const unsigned count = serializer.Unpack(data, unsigned(size));
    for (unsigned i = 0; i < count && i < 64; ++i) {
        Fixed fixed;
        serializer.Load(i, &fixed);
        Whole whole;
        whole.bytes.resize(size % 97);
        serializer.Load(i, &whole);
    }
    serializer.Clear();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A capture per input keeps the reports quiet without piling them up.
    platform::ReportCapture quiet;
    if (size > 0x100000) return 0;
    if (CSerializeSystem::GetSingletonPtr() == nullptr) CSerializeSystem::Create();
    // The pack is copied so that reading past its end is caught.
    std::vector<uint8_t> copy(data, data + size);
    Drive<ORVO_CSerialize>(copy.data(), copy.size());
    Drive<ORVO_CSerializeX>(copy.data(), copy.size());
    return 0;
}
