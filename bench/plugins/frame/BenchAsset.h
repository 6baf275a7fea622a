#pragma once

// What the asset readers' benchmarks share: a file's bytes as the in-memory stream a resource
// reads from, without the file system in between.

#include <vector>

#include "Archive/OrvoDataStream.h"

namespace assetbench {

class BytesStream : public OrvoDataStream {
public:
    explicit BytesStream(const std::vector<uint8_t>& bytes) : m_Bytes(bytes) {
        m_nSize = static_cast<unsigned int>(m_Bytes.size());
        m_bReady = true;
    }
    void* Buffer() override { return m_Bytes.data(); }
    unsigned int Read(void*, unsigned int) override { return 0; }
    unsigned int ReadLine(char*, unsigned int, const char*) override { return 0; }
    unsigned int Write(const void*, unsigned int) override { return 0; }
    unsigned int Skip(unsigned int) override { return 0; }
    unsigned int SkipLine(const char*) override { return 0; }
    void Seek(int, unsigned int) override {}
    unsigned int Tell() const override { return 0; }
    bool Eof() const override { return true; }

private:
    std::vector<uint8_t> m_Bytes;
};

}  // namespace assetbench
