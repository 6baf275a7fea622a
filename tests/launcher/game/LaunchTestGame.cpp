// A stand-in for the game program in the launcher's tests: it answers the launcher's handshake
// as the game does, writes the arguments it was given, one a line, to "game.started" beside
// itself, and ends (with 1 when there was no handshake to answer).

#include <fstream>
#include <string>

#include "platform/NamedObject.h"
#include "platform/Path.h"

int main(int argc, char** argv) {
    platform::NamedSemaphore handshake;
    const bool answered = handshake.Open("vant_game") && handshake.Release();
    std::ofstream out(platform::ExecutableFolder() + "/game.started", std::ios::binary);
    for (int i = 1; i < argc; ++i) out << argv[i] << '\n';
    return answered ? 0 : 1;
}
