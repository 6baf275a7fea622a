#pragma once

// Shared by the kernel's tests: a temporary folder, reports seen while a test runs, and a small
// set of XML documents written both as files and as an Xdb pack.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/Report.h"
#include "xdbwriter/XdbWriter.h"

namespace kerneltest {

class TempDir {
public:
    TempDir() {
        static int counter = 0;
        m_path = (std::filesystem::temp_directory_path() /
                  ("orvo-kernel-" + std::to_string(getpid()) + "-" + std::to_string(++counter)))
                     .string();
        std::filesystem::remove_all(m_path);
        std::filesystem::create_directories(m_path);
    }
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    std::string operator/(const std::string& relative) const { return m_path + "/" + relative; }

    std::string Write(const std::string& relative, const void* bytes, size_t size) const {
        const std::string full = *this / relative;
        std::filesystem::create_directories(std::filesystem::path(full).parent_path());
        std::FILE* file = std::fopen(full.c_str(), "wb");
        if (file != nullptr) {
            if (size != 0) std::fwrite(bytes, 1, size, file);
            std::fclose(file);
        }
        return full;
    }
    std::string Write(const std::string& relative, const std::vector<uint8_t>& bytes) const {
        return Write(relative, bytes.data(), bytes.size());
    }
    std::string Write(const std::string& relative, const std::string& text) const {
        return Write(relative, text.data(), text.size());
    }

private:
    std::string m_path;
};

// Everything reported (debug output and message boxes) since construction or Clear.
class Reports {
public:
    Reports() : m_capture(new platform::ReportCapture()) {}
    std::string Text() const {
        std::string text = m_capture->DebugOutputText();
        for (const auto& box : m_capture->Boxes()) text += box.text;
        return text;
    }
    bool Contains(const std::string& part) const { return Text().find(part) != std::string::npos; }
    void Clear() {
        m_capture.reset();
        m_capture.reset(new platform::ReportCapture());
    }

private:
    std::unique_ptr<platform::ReportCapture> m_capture;
};

// Documents used by the Xdb and XML element tests.
inline const char* kItemsXml =
    "<?xml version=\"1.0\"?>\n"
    "<items version=\"3\" kind=\"table\">\n"
    "  <item id=\"1\" name=\"Sword\" price=\"100\"/>\n"
    "  <note>first &amp; only</note>\n"
    "  <item id=\"2\" name=\"Shield\" price=\"80\"><tag v=\"x\"/></item>\n"
    "  <!-- a comment between elements -->\n"
    "  <item id=\"3\" name=\"Boots\"/>\n"
    "  <empty/>\n"
    "</items>\n";

inline const char* kOtherXml = "<settings><value key=\"speed\" data=\"7\"/></settings>";

inline xdbwriter::XdbWriter MakeWriter() {
    xdbwriter::XdbWriter writer;
    writer.AddDocument("data/Items/Items.xml", kItemsXml);
    writer.AddDocument("data/Settings.xml", kOtherXml);
    return writer;
}

}  // namespace kerneltest
