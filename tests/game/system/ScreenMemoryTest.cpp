// The real game program cycling through the item screens (the emblems, the skills, the backpack
// and the training, as the menu's item tab switches them) round after round, headless: once the
// first rounds have made what the screens keep, its memory stays where it is. The resident size
// is read from the process at the end of each round. Under AddressSanitizer freed memory waits
// in its quarantine, so there the cycle runs without the measure.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>

#include "game/system/GameProcessSupport.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kMeasure = false;
constexpr int kRounds = 3;
#else
constexpr bool kMeasure = true;
constexpr int kRounds = 24;
#endif
// Rounds before the first measure: the screens' own first visits load what they keep.
constexpr int kSettlingRounds = 4;

std::string CycleScript() {
    std::string script = R"(wait stage 1
click gui_character_info_play
wait stage 2
click gui_lobby_select0 66% 50%
click gui_lobby_join
wait stage 16
wait stage 3
wait shown gui_menu_button
click gui_menu_button_big_0
wait shown gui_menu_button_data
click gui_menu_button0_sp0
wait stage 5
)";
    for (int round = 1; round <= kRounds; ++round) {
        for (const auto& [button, stage] : {std::pair{"gui_menu_button1_0", 6},
                                            {"gui_menu_button1_1", 12},
                                            {"gui_menu_button1_4", 11},
                                            {"gui_menu_button1_5", 13}})
            script +=
                std::string("click ") + button + "\nwait stage " + std::to_string(stage) + "\nframes 5\n";
        script += "print round " + std::to_string(round) + "\n";
    }
    return script + "quit\n";
}

// The process's resident size in kilobytes; 0 when it cannot be read.
long ResidentKilobytes(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return 0;
}

}  // namespace

TEST(ScreenMemory, CyclingTheItemScreensKeepsTheFootprintFlat) {
    orvotest::LocalServer server;
    gametest::CGameProcess game(server.Port());
    ASSERT_TRUE(game.Ready());
    ASSERT_TRUE(game.Start(CycleScript(), "player1"));
    std::map<int, long> resident;  // by round
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(300);
    while (game.Running() && std::chrono::steady_clock::now() < until) {
        const int next = int(resident.size()) + 1;
        if (next <= kRounds && game.Printed("script: round " + std::to_string(next) + "\n"))
            resident[next] = ResidentKilobytes(game.Pid());
        game.Poll();
        server.Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    const std::string output = game.Output();
    ASSERT_FALSE(game.Running()) << "the cycle did not end in time\n" << output;
    EXPECT_EQ(game.Status(), 0) << output;
    EXPECT_NE(output.find("errors reported: 0"), std::string::npos) << output;
    ASSERT_EQ(int(resident.size()), kRounds) << output;
    if (!kMeasure) return;
    std::ostringstream table;
    for (const auto& [round, kilobytes] : resident)
        table << "round " << round << ": " << kilobytes << " kB\n";
    const long settled = resident[kSettlingRounds];
    ASSERT_GT(settled, 0);
    for (int round = kSettlingRounds + 1; round <= kRounds; ++round)
        EXPECT_LE(resident[round] - settled, 1536) << "round " << round << " grew\n" << table.str();
}
