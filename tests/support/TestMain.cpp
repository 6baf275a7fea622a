// The main of every test program: GoogleTest's, with --help and --version answered as the
// project's programs answer them (the help goes on with GoogleTest's own list of its options),
// so that a program run to ask what it is runs no test and writes nothing.
// Compiled into each test program (cmake/OrvoTargets.cmake), as TestHome.cpp is.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <string_view>

#include "platform/ProgramInfo.h"

int main(int argc, char** argv) {
    const std::string_view self = argc > 0 && argv[0] != nullptr ? argv[0] : "test";
    const size_t slash = self.find_last_of('/');
    const std::string name(slash == std::string_view::npos ? self : self.substr(slash + 1));
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i] != nullptr ? argv[i] : "";
        if (argument == "--version") {
            std::printf("%s %.*s\n", name.c_str(), int(platform::ProductVersion().size()),
                        platform::ProductVersion().data());
            return 0;
        }
        if (argument == "--help") {
            std::printf(
                "usage: %s [GoogleTest options]\n       %s --help | --version\n"
                "Runs the tests of one module. GoogleTest's options:\n\n",
                name.c_str(), name.c_str());
            break;
        }
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
