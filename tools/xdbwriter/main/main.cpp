// orvo_xdbwriter <pack> <folder> [--plain|--deflate]: packs every ".xml" file below the
// folder under its path relative to the folder.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/ProgramInfo.h"
#include "xdbwriter/XdbWriter.h"

// Command-line front end that turns a folder tree into one pack held in memory until the end. Each
// document goes through a single XdbWriter, whose Build then yields the bytes written out. The
// exit code is 2 for bad arguments and 1 for a read, parse or write failure.
constexpr char kUsage[] =
    "usage: orvo_xdbwriter <pack> <folder> [--plain|--deflate]\n"
    "       orvo_xdbwriter --help | --version\n"
    "Writes the XML documents of a folder into an xdb data pack (such as data00.dll).\n";

int main(int argc, char** argv) {
    if (platform::AnswerProgramInfo(argc, argv, "orvo_xdbwriter", kUsage)) return 0;
    if (argc < 3) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    if (!platform::IsOutputPath("orvo_xdbwriter", "pack", argv[1])) return 2;
    // With neither option given, the pack is Stored: version 0x100, not compressed.
    xdbwriter::Payload payload = xdbwriter::Payload::Stored;
    if (argc > 3 && std::string(argv[3]) == "--plain") payload = xdbwriter::Payload::Plain;
    if (argc > 3 && std::string(argv[3]) == "--deflate") payload = xdbwriter::Payload::Deflated;
    const std::filesystem::path folder(argv[2]);
    xdbwriter::XdbWriter writer;
    std::error_code failed;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, failed)) {
        // The extension match is case-sensitive, so "a.XML" is skipped.
        if (!entry.is_regular_file() || entry.path().extension() != ".xml") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        std::string error;
        // For folder "data", "data/ui/a.xml" becomes "ui/a.xml", which the writer's stored form
        // turns into "/ui/a".
        const std::string relative = std::filesystem::relative(entry.path(), folder).generic_string();
        if (!writer.AddDocument(relative, text.str(), &error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
    }
    // A folder that cannot be opened gives an end iterator, so the loop runs zero times and the
    // error surfaces here.
    if (failed) {
        std::fprintf(stderr, "cannot read folder %s\n", argv[2]);
        return 1;
    }
    const auto bytes = writer.Build(payload);
    // Opening truncates an existing pack, so it waits until every document has parsed.
    std::FILE* out = std::fopen(argv[1], "wb");
    if (out == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        if (out) std::fclose(out);
        return 1;
    }
    // Buffered bytes may reach the disk only at close, so a failure here also counts as a failed
    // write.
    return std::fclose(out) == 0 ? 0 : 1;
}
