// orvo_server: the local game server.
//
//   orvo_server [--port N] [--front-port N] [--data FOLDER] [--listen ADDRESS] [--proxy]
//               [--frames-per-package N] [--udp-port N | --no-udp] [--peer-to-peer] [--log FILE]
//               [--database FILE] [--period-time SECONDS] [--max-players N]
//   orvo_server --hash-password      reads a password from standard input and prints the form
//                                     the data folder stores it in
//
// It listens on loopback unless --listen names another address (one the clients can reach: the
// login server hands that address on, so 0.0.0.0 is refused), serves the data folder (by
// default "server-data" beside the program) and logs each message it handles to standard error
// or to the log file. SIGINT and SIGTERM end it. Its UDP endpoint (any free port unless
// --udp-port names one) takes the clients' UDP log-on; without it (--no-udp) every peer transfer
// goes through the server. With --peer-to-peer, matches whose players all logged on over UDP run
// peer to peer. With --database, what players do is kept in that SQLite file (made and
// written with the data folder's accounts when it is new), so that a restart, or a kill, loses
// nothing; without it, only while the server runs. A database that cannot be read stops the
// server with the reason, the file left as it is. At most --max-players players are on line at
// once (500 unless told otherwise); the log-ons beyond are answered that the server is full. A room match is
// paid once its periods could have been played: the seconds of a period are the data's (server.xml), or those
// --period-time or else the environment variable ORVO_PERIOD_TIME gives, the one the game reads for shorter
// matches (1 to 3600).

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "platform/ProgramInfo.h"
#include "platform/Report.h"
#include "platform/Socket.h"
#include "server/GameServer.h"
#include "server/PasswordHash.h"
#include "server/ServerDatabase.h"

namespace {

volatile std::sig_atomic_t g_Stop = 0;

void OnSignal(int) {
    g_Stop = 1;
}

constexpr char kUsage[] =
    "usage: orvo_server [--port N] [--front-port N] [--data FOLDER] [--listen ADDRESS] [--proxy]\n"
    "                   [--frames-per-package N] [--udp-port N | --no-udp] [--peer-to-peer]\n"
    "                   [--log FILE] [--database FILE] [--period-time SECONDS] [--max-players N]\n"
    "       orvo_server --hash-password < password\n"
    "       orvo_server --help | --version\n"
    "The local game server: log-on, lobbies, rooms, chat, items and the lockstep relay of the\n"
    "game's matches, on loopback (port 9300) unless told otherwise.\n"
    "  --database FILE   keeps what players do in that SQLite file (a new one is written with\n"
    "                    the data folder's world); without it, only while the server runs\n"
    "  --max-players N   players on line at once, 1 to 100000 (default 500); more are refused\n";

// What each option that takes a value takes, for the line that refuses one.
struct ValueOption {
    const char* name;
    const char* takes;
};
constexpr ValueOption kValueOptions[] = {
    {"--port", "a port from 0 to 65535"},
    {"--front-port", "a port from 0 to 65535"},
    {"--udp-port", "a port from 0 to 65535"},
    {"--period-time", "a number of seconds from 1 to 3600"},
    {"--max-players", "a number of players from 1 to 100000"},
    {"--frames-per-package", "a number of frames from 1 to 60"},
    {"--data", "a folder"},
    {"--log", "a file to write (not an option)"},
    {"--database", "a file to write (not an option)"},
    {"--listen", "an IPv4 address other than 0.0.0.0"},
};

// The refused argument by name, and what it should have been, then the usage.
void Refuse(const std::string& arg, const char* value) {
    const ValueOption* option = nullptr;
    for (const ValueOption& o : kValueOptions)
        if (arg == o.name) option = &o;
    if (!option)
        std::fprintf(stderr, "orvo_server: unknown argument \"%s\"\n", arg.c_str());
    else if (!value)
        std::fprintf(stderr, "orvo_server: %s needs a value: %s\n", arg.c_str(), option->takes);
    else
        std::fprintf(stderr, "orvo_server: %s \"%s\" is not %s\n", arg.c_str(), value, option->takes);
    std::fputs(kUsage, stderr);
}

bool ParseNumber(const char* text, unsigned long low, unsigned long high, unsigned long& value) {
    char* end = nullptr;
    errno = 0;
    value = std::strtoul(text, &end, 10);
    return errno == 0 && end != text && *end == '\0' && value >= low && value <= high && text[0] != '-';
}

bool ParseAddress(const std::string& text, uint32_t& address) {
    unsigned a, b, c, d;
    char rest;
    if (std::sscanf(text.c_str(), "%u.%u.%u.%u%c", &a, &b, &c, &d, &rest) != 4 || a > 255 || b > 255 ||
        c > 255 || d > 255)
        return false;
    address = a << 24 | b << 16 | c << 8 | d;
    return true;
}

std::string DefaultDataFolder(const char* argv0) {
    char path[4096];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    std::string self = n > 0 ? std::string(path, size_t(n)) : std::string(argv0);
    const size_t slash = self.rfind('/');
    return (slash == std::string::npos ? std::string(".") : self.substr(0, slash)) + "/server-data";
}

int HashFromInput() {
    std::string password;
    std::getline(std::cin, password);
    const std::string stored = orvoserver::HashPassword(password);
    std::fill(password.begin(), password.end(), '\0');
    if (stored.empty()) {
        std::fprintf(stderr, "orvo_server: no random bytes for a salt\n");
        return 1;
    }
    std::printf("%s\n", stored.c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (platform::AnswerProgramInfo(argc, argv, "orvo_server", kUsage)) return 0;
    orvoserver::ServerOptions options;
    unsigned long period = 0;
    if (const char* own = std::getenv("ORVO_PERIOD_TIME"); own && *own) {
        // As the game takes it: a value that is no such number is reported, and the data's stays.
        if (ParseNumber(own, 1, 3600, period))
            options.periodSeconds = uint32_t(period);
        else
            std::fprintf(
                stderr, "orvo_server: ORVO_PERIOD_TIME \"%s\" is no number of seconds from 1 to 3600\n", own);
    }
    std::string folder = DefaultDataFolder(argv[0]);
    std::string logPath, databasePath;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        unsigned long n = 0;
        if (arg == "--hash-password") return HashFromInput();
        if (arg == "--proxy") {
            options.proxy = true;
        } else if (arg == "--no-udp") {
            options.udp = false;
        } else if (arg == "--peer-to-peer") {
            options.peerToPeer = true;
        } else if (arg == "--udp-port" && hasValue && ParseNumber(argv[i + 1], 0, 65535, n)) {
            options.udpPort = uint16_t(n);
            ++i;
        } else if (arg == "--port" && hasValue && ParseNumber(argv[i + 1], 0, 65535, n)) {
            options.loginPort = uint16_t(n);
            ++i;
        } else if (arg == "--front-port" && hasValue && ParseNumber(argv[i + 1], 0, 65535, n)) {
            options.frontPort = uint16_t(n);
            ++i;
        } else if (arg == "--period-time" && hasValue && ParseNumber(argv[i + 1], 1, 3600, n)) {
            options.periodSeconds = uint32_t(n);
            ++i;
        } else if (arg == "--max-players" && hasValue && ParseNumber(argv[i + 1], 1, 100000, n)) {
            options.maxSessions = uint32_t(n);
            ++i;
        } else if (arg == "--frames-per-package" && hasValue && ParseNumber(argv[i + 1], 1, 60, n)) {
            options.framesPerPackage = uint32_t(n);
            ++i;
        } else if (arg == "--data" && hasValue) {
            folder = argv[++i];
        } else if (arg == "--log" && hasValue && platform::IsOutputPath("orvo_server", "log", argv[i + 1])) {
            logPath = argv[++i];
        } else if (arg == "--database" && hasValue && argv[i + 1][0] != '\0' &&
                   platform::IsOutputPath("orvo_server", "database", argv[i + 1])) {
            databasePath = argv[++i];
        } else if (arg == "--listen" && hasValue && ParseAddress(argv[i + 1], options.bindAddress) &&
                   options.bindAddress != 0) {
            // Clients are told the address they reached the server on.
            options.frontHost = argv[++i];
        } else {
            Refuse(arg, hasValue ? argv[i + 1] : nullptr);
            return 2;
        }
    }

    std::ofstream logFile;
    orvoserver::ServerLog::Sink sink;
    if (!logPath.empty()) {
        logFile.open(logPath, std::ios::app);
        if (!logFile) {
            std::fprintf(stderr, "orvo_server: cannot open the log %s\n", logPath.c_str());
            return 1;
        }
        sink = [&logFile](const std::string& line) { logFile << line << '\n' << std::flush; };
    }
    orvoserver::ServerLog log(sink);
    // The libraries' own reports (a refused package's line, say) go to the bounded log too.
    const orvoserver::ServerLog::Reports libraryReports(log);

    orvoserver::ServerData data;
    std::string error;
    if (!orvoserver::LoadServerData(folder, data, &error)) {
        std::fprintf(stderr, "orvo_server: %s\n", error.c_str());
        return 1;
    }
    orvoserver::GameServer server(std::move(data), options, log);
    // The network library says a port is taken in a box of its own words: a start that fails
    // over it says so here in one line; what else the start reported is shown as it came.
    std::vector<platform::ReportCapture::Entry> reports;
    bool started = false;
    {
        platform::ReportCapture starting;
        started = server.Start(&error);
        reports = starting.Entries();
    }
    bool boxed = false;
    for (const platform::ReportCapture::Entry& entry : reports) {
        if (entry.channel != platform::ReportChannel::MessageBox) {
            platform::Report(entry.level, entry.channel, entry.text);
        } else if (started) {
            platform::ShowMessageBox(entry.caption, entry.text, entry.icon, entry.level);
        } else {
            boxed = true;
        }
    }
    if (!started) {
        if (boxed) error += ": the port is taken (another program listens on it)";
        std::fprintf(stderr, "orvo_server: %s\n", error.c_str());
        return 1;
    }
    // The database is opened (and a new one written) only once the ports are the server's: a
    // start that cannot listen leaves no file behind.
    if (!databasePath.empty()) {
        std::unique_ptr<orvoserver::ServerDatabase> database =
            orvoserver::ServerDatabase::Open(databasePath, &error);
        if (!database || !server.KeepIn(std::move(database), &error)) {
            std::fprintf(stderr, "orvo_server: %s\n", error.c_str());
            return 1;
        }
    }
    // The first line on standard output names the ports, for scripts that start the server.
    std::printf("orvo_server listening on %s port %u (front end %u)\n", options.frontHost.c_str(),
                unsigned(server.LoginPort()), unsigned(server.FrontPort()));
    std::fflush(stdout);
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    server.Run(g_Stop);
    if (!server.Fault().empty()) {
        std::fprintf(stderr, "orvo_server: %s\n", server.Fault().c_str());
        return 1;
    }
    server.Finish();
    log.Line("stopped");
    return 0;
}
