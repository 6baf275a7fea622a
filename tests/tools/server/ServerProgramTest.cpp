// The program itself: started as `make run` starts it, it names its port on its first line,
// serves the real client from the shipped data folder, logs each message it handles (never a
// password), and ends cleanly on SIGTERM. A broken data folder stops it with the reason.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <sstream>

#include "platform/Report.h"
#include "server/PasswordHash.h"
#include "support/ServerTestSupport.h"

extern char** environ;

namespace {

struct Program {
    pid_t pid = -1;
    int out = -1;
    int err = -1;

    explicit Program(const std::vector<std::string>& args, const std::string& input = "") {
        int o[2], e[2], in[2];
        if (pipe(o) || pipe(e) || pipe(in)) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_adddup2(&actions, o[1], 1);
        posix_spawn_file_actions_adddup2(&actions, e[1], 2);
        for (int fd : {o[0], e[0], in[1]}) posix_spawn_file_actions_addclose(&actions, fd);
        std::vector<char*> argv;
        std::string program = ORVO_SERVER_PROGRAM;
        argv.push_back(program.data());
        std::vector<std::string> copies = args;
        for (std::string& a : copies) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) != 0) pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(o[1]);
        close(e[1]);
        close(in[0]);
        if (!input.empty()) (void)!write(in[1], input.data(), input.size());
        close(in[1]);
        out = o[0];
        err = e[0];
    }
    ~Program() {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        close(out);
        close(err);
    }
    // The first line on standard output, waiting at most ten seconds.
    std::string FirstLine() {
        std::string line;
        char c;
        pollfd p{out, POLLIN, 0};
        while (poll(&p, 1, 10000) > 0 && read(out, &c, 1) == 1 && c != '\n') line.push_back(c);
        return line;
    }
    static std::string ReadAll(int fd) {
        std::string text;
        char buffer[4096];
        ssize_t n;
        while ((n = read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, size_t(n));
        return text;
    }
    int Wait() {
        int status = 0;
        waitpid(pid, &status, 0);
        pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
    }
};

TEST(ServerProgram, ServesTheClientFromTheShippedDataAndStopsOnSigterm) {
    orvotest::TempFolder folder;
    const std::string log = folder.Path() + "/server.log";
    Program server({"--port", "0", "--data", ORVO_SERVER_DATA_DIR, "--log", log});
    ASSERT_GT(server.pid, 0);
    const std::string first = server.FirstLine();
    unsigned port = 0;
    ASSERT_EQ(std::sscanf(first.c_str(), "orvo_server listening on 127.0.0.1 port %u", &port), 1) << first;

    platform::ReportSilencer silencer;
    KOGRecordingClient client(nullptr);
    client.SetServer("127.0.0.1", uint16_t(port), 0, 3, 0, 0.7f);
    client.Login(u"player1", u"orvo", nullptr, 0);
    auto pump = [&](const std::function<bool()>& done) {
        return orvotest::Until(
            [&] {
                client.UpdateFrame();
                usleep(1000);
            },
            done);
    };
    ASSERT_TRUE(pump([&] { return client.Last("OnMSG_Login_OK"); })) << client.Names();
    client.SendSelectCharacter(5001);
    ASSERT_TRUE(pump([&] { return client.Last("OnMSG_Character_SelectOK"); }));
    client.Disconnect();

    kill(server.pid, SIGTERM);
    EXPECT_EQ(server.Wait(), 0);
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    const std::string lines = text.str();
    EXPECT_NE(lines.find("0x3000 hello answer"), std::string::npos) << lines;
    EXPECT_NE(lines.find("0x3001 log-on, 776 bytes"), std::string::npos) << lines;
    EXPECT_NE(lines.find("0x3020 SendSelectCharacter"), std::string::npos) << lines;
    EXPECT_NE(lines.find("stopped"), std::string::npos);
    EXPECT_EQ(lines.find("orvo'"), std::string::npos);  // the password is never logged
    EXPECT_EQ(lines.find("pbkdf2"), std::string::npos);
}

TEST(ServerProgram, ABrokenDataFolderStopsItWithTheReason) {
    orvotest::TempFolder folder;
    orvotest::WriteTestData(folder);
    folder.Write("accounts.xml", "<accounts><account name='a' password='secret'/></accounts>");
    Program server({"--port", "0", "--data", folder.Path()});
    EXPECT_EQ(server.Wait(), 1);
    EXPECT_NE(
        Program::ReadAll(server.err).find("accounts.xml:1: the password of 'a' is not in its hashed form"),
        std::string::npos);

    Program wrong({"--port", "70000"});
    EXPECT_EQ(wrong.Wait(), 2);
}

TEST(ServerProgram, HashesAPasswordFromStandardInput) {
    Program hash({"--hash-password"}, "pitch side\n");
    const std::string stored = hash.FirstLine();
    EXPECT_EQ(hash.Wait(), 0);
    EXPECT_TRUE(orvoserver::VerifyPassword(stored, "pitch side")) << stored;
}

}  // namespace
