// Fuzz target: the launcher's readers of server documents (file list, configuration, board
// index, board files) on arbitrary bytes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "launcher/UpdateConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    CFileList list;
    std::string error;
    if (ParseFileList(text, list, error)) {
        for (const CFileListChild& child : list.m_vecChildren) {
            std::string safe;
            if (!child.m_bPack && !NormaliseRelativePath(child.m_File.m_strPath, safe)) __builtin_trap();
        }
    }
    CUpdateConfig config;
    ParseConfiguration(text, "Internal", config, error);
    CBoardIndex index;
    ParseBoardIndex(text, index);
    for (const std::string& paragraph : BoardText(text)) {
        if (paragraph.empty() || paragraph.size() > text.size() * 4) __builtin_trap();
    }
    return 0;
}
