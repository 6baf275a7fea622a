/*
 * Answers the help and version options, and refuses output paths that look like options, for
 * programs that pass in their name and texts.
 */
#include "platform/ProgramInfo.h"

#include <cstdio>
#include <string>

#ifndef ORVO_PRODUCT_VERSION
#define ORVO_PRODUCT_VERSION "0.0.0"
#endif

namespace platform {

std::string_view ProductVersion() {
    return ORVO_PRODUCT_VERSION;
}

bool AnswerProgramInfo(int argc, char** argv, std::string_view program, std::string_view usage) {
    for (int i = 1; i < argc; ++i) {
        // A null entry counts as an empty argument, since a string_view must not be built from
        // null.
        const std::string_view argument = argv[i] != nullptr ? argv[i] : "";
        std::string text;
        if (argument == "--help") {
            text.assign(usage);
        } else if (argument == "--version") {
            text = std::string(program) + " " + std::string(ProductVersion()) + "\n";
        } else {
            continue;
        }
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fflush(stdout);
        // The first match decides: "--version --help" prints the version only.
        return true;
    }
    return false;
}

bool IsOutputPath(std::string_view program, std::string_view what, const char* path) {
    // An empty path passes; "-x" is refused and the message suggests "./-x".
    if (path != nullptr && path[0] != '-') return true;
    std::fprintf(stderr,
                 "%.*s: \"%s\" is an option, not the %.*s to write (./%s names a file of that name)\n",
                 int(program.size()), program.data(), path != nullptr ? path : "", int(what.size()),
                 what.data(), path != nullptr ? path : "");
    return false;
}

}  // namespace platform
