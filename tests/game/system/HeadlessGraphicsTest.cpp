// What a game run loads of the graphics stack, read from its own memory map while it runs: with
// the headless back end chosen on a display that offers OpenGL (an Xvfb of the test's own), the
// game maps no OpenGL library (libepoxy included) and no OpenGL driver, and starts none of the driver's
// threads, while its window still shows its frames; with the OpenGL back end chosen on the same display it
// maps them, which shows that the look at the map sees them when they are there.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>

#include "game/system/GameProcessSupport.h"
#include "support/XvfbServer.h"

namespace {

// The character screen is up: the engine and its back end have started. The game then waits
// until the test has read its map and ends it.
constexpr const char kScript[] = R"(wait stage 1
print graphics started
frames 1000000
)";

// The libraries of the OpenGL stack among the lines of a memory map, one a line; empty when none.
std::string GraphicsLibraries(const std::string& maps) {
    static const char* const kNames[] = {"/libGL.", "/libGLX",     "/libEGL",  "/libLLVM",
                                         "_dri.so", "/libgallium", "/libepoxy"};
    std::istringstream lines(maps);
    std::set<std::string> files;
    for (std::string line; std::getline(lines, line);)
        for (const char* name : kNames)
            if (line.find(name) != std::string::npos) files.insert(line.substr(line.rfind('/') + 1));
    std::string found;
    for (const std::string& file : files) found += file + "\n";
    return found;
}

// Threads of the process whose name begins with `prefix`.
int ThreadsNamed(pid_t pid, const std::string& prefix) {
    int count = 0;
    std::error_code error;
    for (const auto& entry :
         std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
        std::ifstream comm(entry.path() / "comm");
        std::string name;
        std::getline(comm, name);
        count += name.rfind(prefix, 0) == 0 ? 1 : 0;
    }
    return count;
}

struct GameRun {
    std::string libraries;
    int driverThreads = 0;
    std::string output;
    bool seen = false;
};

// Plays the script with the back end on the display and reads the game's map once its engine is
// up.
GameRun Play(const std::string& display, const std::string& backEnd) {
    orvotest::LocalServer server;
    gametest::CGameProcess game(server.Port());
    GameRun run;
    if (!game.Ready() ||
        !game.Start(kScript, "player1",
                    {{"SDL_VIDEODRIVER", "x11"}, {"DISPLAY", display}, {"ORVO_RENDER", backEnd}}))
        return run;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (game.Running() && std::chrono::steady_clock::now() < until) {
        if (!run.seen && game.Printed("graphics started")) {
            std::ifstream maps("/proc/" + std::to_string(game.Pid()) + "/maps");
            std::stringstream text;
            text << maps.rdbuf();
            run.libraries = GraphicsLibraries(text.str());
            run.driverThreads = ThreadsNamed(game.Pid(), "llvmpipe");
            run.seen = true;
            kill(game.Pid(), SIGTERM);
        }
        game.Poll();
        server.Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    run.output = game.Output();
    return run;
}

}  // namespace

TEST(HeadlessGraphics, AHeadlessRunLoadsNoOpenGLOnADisplayThatOffersIt) {
    const orvotest::XvfbServer display("800x600x24");
    if (display.Display().empty()) GTEST_SKIP() << "no Xvfb here (Debian package xvfb)";
    const GameRun headless = Play(display.Display(), "headless");
    ASSERT_TRUE(headless.seen) << headless.output;
    EXPECT_EQ(headless.libraries, "") << headless.output;
    EXPECT_EQ(headless.driverThreads, 0);

    const GameRun gl = Play(display.Display(), "gl");
    ASSERT_TRUE(gl.seen) << gl.output;
    if (gl.output.find("The OpenGL render back end cannot start") != std::string::npos)
        GTEST_SKIP() << "no OpenGL 3.3 here, so the look at the map cannot be shown to see OpenGL";
    EXPECT_NE(gl.libraries, "") << gl.output;
}
