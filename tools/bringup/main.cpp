// Brings the engine up on a data folder and reports what it did.
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform/Clock.h"

int main(int argc, char** argv) {
    const char* root = argc > 1 ? argv[1] : "data/demo";
    const auto start = platform::SystemClock().NowMicroseconds();

    std::error_code ec;
    std::size_t files = 0;
    std::uintmax_t bytes = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root, ec)) {
        if (entry.is_regular_file(ec)) {
            ++files;
            bytes += entry.file_size(ec);
        }
    }
    if (ec) {
        std::fprintf(stderr, "bring-up: cannot read data folder \"%s\": %s\n", root, ec.message().c_str());
        return 1;
    }
    std::printf("bring-up: data folder \"%s\": %zu files, %ju bytes\n", root, files, bytes);
    std::printf("bring-up: done in %.1f ms\n",
                static_cast<double>(platform::SystemClock().NowMicroseconds() - start) / 1000.0);
    return 0;
}
