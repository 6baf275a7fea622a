// The program itself: started as `make run` starts it, it names its port on its first line,
// serves the real client from the shipped data folder, logs each message it handles (never a
// password), and ends cleanly on SIGTERM. A broken data folder stops it with the reason.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/Report.h"
#include "server/PasswordHash.h"
#include "support/ServerProgram.h"
#include "support/ServerTestSupport.h"

namespace {

using orvotest::Program;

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
}

// An argument it does not take stops it with status 2 and a line that names the argument and
// what its option takes, then its usage.
TEST(ServerProgram, ARefusedArgumentIsNamed) {
    const struct {
        std::vector<std::string> args;
        const char* line;
    } cases[] = {
        {{"--port", "70000"}, "orvo_server: --port \"70000\" is not a port from 0 to 65535"},
        {{"--max-players"}, "orvo_server: --max-players needs a value: a number of players from 1 to 100000"},
        {{"--listen", "0.0.0.0"},
         "orvo_server: --listen \"0.0.0.0\" is not an IPv4 address other than 0.0.0.0"},
        {{"--data", ORVO_SERVER_DATA_DIR, "--prot", "9450"}, "orvo_server: unknown argument \"--prot\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        Program wrong(c.args);
        EXPECT_EQ(wrong.Wait(), 2);
        const std::string said = Program::ReadAll(wrong.err);
        EXPECT_EQ(said.substr(0, said.find('\n')), c.line);
        EXPECT_NE(said.find("\nusage: orvo_server"), std::string::npos) << said;
    }
}

// A port another server holds stops the second one with one line that says so, in words the
// player reads (not the network library's own box), and everything else it said goes to its
// outputs as before; the database it was given is never made.
TEST(ServerProgram, APortAnotherServerHoldsStopsItWithOneLine) {
    orvotest::TempFolder folder;
    Program first({"--port", "0", "--data", ORVO_SERVER_DATA_DIR});
    ASSERT_GT(first.pid, 0);
    unsigned port = 0;
    const std::string line = first.FirstLine();
    ASSERT_EQ(std::sscanf(line.c_str(), "orvo_server listening on 127.0.0.1 port %u", &port), 1) << line;
    const std::string database = folder / "world.db";
    Program second({"--port", std::to_string(port), "--data", ORVO_SERVER_DATA_DIR, "--database", database});
    EXPECT_EQ(second.Wait(), 1);
    const std::string said = Program::ReadAll(second.err);
    EXPECT_EQ(said, "orvo_server: cannot listen on port " + std::to_string(port) +
                        ": the port is taken (another program listens on it)\n");
    EXPECT_FALSE(std::ifstream(database).good()) << "a server that does not listen writes no database";
}

// Packages out of their sequence, a link after another: each is refused with the network
// library's line, which goes to the server's bounded log and never to standard output, where
// the first line stays the only one.
TEST(ServerProgram, WhatTheLibrariesReportOfAClientGoesToTheBoundedLog) {
    orvotest::TempFolder folder;
    const std::string log = folder.Path() + "/server.log";
    Program server({"--port", "0", "--data", ORVO_SERVER_DATA_DIR, "--log", log});
    unsigned port = 0;
    ASSERT_EQ(std::sscanf(server.FirstLine().c_str(), "orvo_server listening on 127.0.0.1 port %u", &port),
              1);
    const orvotest::Bytes hello = orvotest::MessageBytes(0x3000, {0xDE, 0x26, 0, 0});
    for (int n = 0; n < 100; ++n) {
        orvotest::RawLink link{uint16_t(port)};
        ASSERT_TRUE(link.Connected());
        ONC::PackageCodec codec;
        orvotest::PackageOf(codec, hello);  // the first package is never sent: the second is out of turn
        link.SendRaw(orvotest::PackageOf(codec, hello));
        ASSERT_TRUE(orvotest::Until([] { usleep(500); }, [&] { return link.Poll(); })) << "closed after it";
    }
    kill(server.pid, SIGTERM);
    EXPECT_EQ(server.Wait(), 0);
    const std::string out = Program::ReadAll(server.out);
    EXPECT_EQ(out, "") << "nothing after the first line";
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("RESULT_INDEXERROR: index = 2  OldIndex = 1"), std::string::npos);
}

// The number of players on line at once is an option, its default in the help: with one, the
// second log-on is answered that the server is full.
TEST(ServerProgram, TheLogOnLimitIsAnOption) {
    Program help({"--help"});
    EXPECT_NE(Program::ReadAll(help.out).find(
                  "--max-players N   players on line at once, 1 to 100000 (default 500)"),
              std::string::npos);
    help.Wait();
    orvotest::TempFolder folder;
    orvotest::WriteTestData(folder);
    Program server({"--port", "0", "--data", folder.Path(), "--max-players", "1"});
    unsigned port = 0, front = 0;
    ASSERT_EQ(std::sscanf(server.FirstLine().c_str(),
                          "orvo_server listening on 127.0.0.1 port %u (front end %u)", &port, &front),
              2);
    using orvotest::T;
    using orvotest::V;
    std::vector<std::unique_ptr<orvotest::RawLink>> fronts;
    for (const char16_t* account : {u"player1", u"player2"}) {
        orvotest::RawLink login{uint16_t(port)};
        login.Request(0x3000, {V(9950), V(0)});
        ASSERT_TRUE(orvotest::Until([] { usleep(500); }, [&] { return login.Poll() || login.Find(0x2003); }));
        const uint32_t user = ONC::LoadUInt32(&login.Find(0x2003)->body[20]);
        fronts.push_back(std::make_unique<orvotest::RawLink>(uint16_t(front)));
        fronts.back()->Request(0x3001, {T(account), T(u"orvo"), T(u""), V(0), V(user)});
        orvotest::RawLink& link = *fronts.back();
        ASSERT_TRUE(orvotest::Until([] { usleep(500); },
                                    [&] { return link.Poll() || link.Find(0x200A) || link.Find(0x2007); }));
    }
    EXPECT_NE(fronts[0]->Find(0x200A), nullptr) << "the first is on line";
    EXPECT_NE(fronts[1]->Find(0x2007), nullptr) << "the second is told the server is full";
}

TEST(ServerProgram, HashesAPasswordFromStandardInput) {
    Program hash({"--hash-password"}, "pitch side\n");
    const std::string stored = hash.FirstLine();
    EXPECT_EQ(hash.Wait(), 0);
    EXPECT_TRUE(orvoserver::VerifyPassword(stored, "pitch side")) << stored;
}

}  // namespace
