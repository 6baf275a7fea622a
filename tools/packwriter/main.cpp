// Writes a new ".ovp" pack holding every file below a folder, under its path relative to the
// folder ('/' between folders). Used to make fixture and demo packs.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "support/ArchiveFiles.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <pack.ovp> <folder>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder(argv[2]);
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) {
        std::fprintf(stderr, "%s is not a folder\n", argv[2]);
        return 1;
    }
    std::vector<std::string> files;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        if (it->is_regular_file(error))
            files.push_back(std::filesystem::relative(it->path(), folder).generic_string());
    }
    if (error) {
        std::fprintf(stderr, "cannot read %s: %s\n", argv[2], error.message().c_str());
        return 1;
    }
    std::sort(files.begin(), files.end());
    orvotest::PackBuilder pack;
    for (const std::string& file : files) {
        const orvotest::Bytes data = orvotest::ReadFileBytes((folder / file).string());
        if (data.size() > 0x7FFFFFFFu) {
            std::fprintf(stderr, "%s is too large for a pack\n", file.c_str());
            return 1;
        }
        // One block per entry, its length a whole multiple of 512 as the pack writers make them.
        const uint32_t length = std::max(512u, (uint32_t(data.size()) + 511u) / 512u * 512u);
        if (pack.area.size() + length > 0xF0000000u) {
            std::fprintf(stderr, "the files do not fit one pack\n");
            return 1;
        }
        pack.Add(file, data, length);
    }
    const orvotest::Bytes bytes = pack.Build();
    FILE* out = std::fopen(argv[1], "wb");
    if (out == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        if (out != nullptr) std::fclose(out);
        return 1;
    }
    std::fclose(out);
    std::printf("%s: %zu entries, %zu bytes\n", argv[1], files.size(), bytes.size());
    return 0;
}
