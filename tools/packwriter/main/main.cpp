// Writes a new ".ovp" pack holding every file below a folder, under its path relative to the
// folder ('/' between folders). Used to make fixture and demo packs.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "packwriter/PackWriter.h"
#include "platform/ProgramInfo.h"

namespace {

// Replaces what the vector held. Binary mode keeps line endings as they are on disk; an empty file
// gives true and an empty vector, which still becomes an entry.
bool ReadWhole(const std::filesystem::path& path, std::vector<uint8_t>& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

}  // namespace

constexpr char kUsage[] =
    "usage: orvo_packwriter <pack.ovp> <folder>\n"
    "       orvo_packwriter --help | --version\n"
    "Writes the files of a folder into an .ovp pack of the engine's pack format.\n";

// Exits with 0 when the pack is written or the program information was answered, 2 for arguments
// it does not accept, and 1 when the folder, a file or the pack fails.
int main(int argc, char** argv) {
    // Comes before the argument count, since a lone --help would otherwise end as a usage error.
    if (platform::AnswerProgramInfo(argc, argv, "orvo_packwriter", kUsage)) return 0;
    if (argc != 3) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    if (!platform::IsOutputPath("orvo_packwriter", "pack", argv[1])) return 2;
    const std::filesystem::path folder(argv[2]);
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) {
        std::fprintf(stderr, "%s is not a folder\n", argv[2]);
        return 1;
    }
    std::vector<std::string> files;
    // A folder that cannot be read sets the error and ends the loop instead of throwing.
    for (auto it = std::filesystem::recursive_directory_iterator(folder, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        if (it->is_regular_file(error))
            files.push_back(std::filesystem::relative(it->path(), folder).generic_string());
    }
    // Stops here so that a partial listing is not packed as if it were whole.
    if (error) {
        std::fprintf(stderr, "cannot read %s: %s\n", argv[2], error.message().c_str());
        return 1;
    }
    // Directory iteration has no fixed order; sorting by bytes makes the same files give the same
    // pack.
    std::sort(files.begin(), files.end());
    packwriter::PackWriter pack;
    for (const std::string& file : files) {
        std::vector<uint8_t> data;
        if (!ReadWhole(folder / file, data)) {
            std::fprintf(stderr, "cannot read %s\n", file.c_str());
            return 1;
        }
        // Refuses a file above the largest signed 32-bit value, before Add narrows its size.
        if (data.size() > 0x7FFFFFFFu) {
            std::fprintf(stderr, "%s is too large for a pack\n", file.c_str());
            return 1;
        }
        if (!pack.Add(file, data)) {
            std::fprintf(stderr, "the files do not fit one pack\n");
            return 1;
        }
    }
    const std::vector<uint8_t> bytes = pack.Build();
    // Opened only once the whole pack is built, because "wb" empties an existing file: a failure
    // while reading leaves an older pack untouched.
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
