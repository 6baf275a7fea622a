// orvo_demogen <folder> [--font FILE] [--plugins FOLDER] [--port N]: writes the demo data into
// the folder.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "demo/DemoData.h"
#include "platform/ProgramInfo.h"

// Turns the command line into demo options, builds the whole file set in memory and only then
// writes it to the folder. Exit status 2 means a refused command line, 1 a failure to make or
// write the data.
constexpr char kUsage[] =
    "usage: orvo_demogen <folder> [--font FILE] [--plugins FOLDER] [--port N]\n"
    "       orvo_demogen --help | --version\n"
    "Writes the demo data (packs, tables, pictures, sounds, models, the pitch) into a folder.\n";

int main(int argc, char** argv) {
    if (platform::AnswerProgramInfo(argc, argv, "orvo_demogen", kUsage)) return 0;
    // Program name, folder and option pairs make argc even: "out --port 80" gives 4, while "out
    // --port" gives 3 and is refused.
    if (argc < 2 || argc % 2 != 0) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    if (!platform::IsOutputPath("orvo_demogen", "folder", argv[1])) return 2;
    demo::Options options;
    // A repeated option overwrites the earlier value.
    for (int i = 2; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--font") == 0) {
            options.fontFile = argv[i + 1];
        } else if (std::strcmp(argv[i], "--plugins") == 0) {
            options.pluginFolder = argv[i + 1];
        } else if (std::strcmp(argv[i], "--port") == 0) {
            char* end = nullptr;
            const long port = std::strtol(argv[i + 1], &end, 10);
            // An empty value leaves end at its start, "80x" stops at the x, and an overflowing
            // number is clamped by strtol and fails the range test.
            if (end == argv[i + 1] || *end != '\0' || port < 1 || port > 65535) {
                std::fprintf(stderr, "orvo_demogen: bad port \"%s\"\n", argv[i + 1]);
                return 2;
            }
            options.serverPort = int(port);
        } else {
            std::fprintf(stderr, "orvo_demogen: unknown option \"%s\"\n", argv[i]);
            return 2;
        }
    }
    demo::FileSet files;
    std::string error;
    if (!demo::MakeAll(options, files, error) || !demo::WriteAll(argv[1], files, error)) {
        std::fprintf(stderr, "orvo_demogen: %s\n", error.c_str());
        return 1;
    }
    size_t bytes = 0;
    for (const auto& file : files) bytes += file.second.size();
    std::printf("orvo_demogen: %zu files, %zu bytes in %s\n", files.size(), bytes, argv[1]);
    return 0;
}
