// What one party can make the server write: its log takes at most so many lines a second of a
// source and of all of them, and says what it left out; a mailbox takes at most so many mails of
// one sender, whoever else may still write to it.

#include <gtest/gtest.h>

#include "platform/Clock.h"
#include "platform/Report.h"
#include "server/ServerLog.h"
#include "support/NetTestSupport.h"
#include "support/ServerHostile.h"
#include "support/ServerRequestDriver.h"
#include "support/ServerTestSupport.h"

namespace {

using orvotest::T;
using orvotest::V;
using Driver = orvotest::ServerRequestDriver;

// The log's own books: sources of 100 lines each, in one second and then in the next.
TEST(ServerBounds, TheLogTakesSoManyLinesASecondOfASourceAndOfAllAndCountsTheRest) {
    platform::FakeClock clock(1000000000);
    platform::ScopedSystemClock useClock(clock);
    const struct {
        const char* name;
        int sources;
        size_t written;
        const char* report;
    } cases[] = {
        {"one source", 1, 50, "log: 50 lines left out in the last second: 50 of source 0"},
        {"four sources", 4, 200, "log: 200 lines left out in the last second: 50 of source"},
        {"thirty sources", 30, 400, "log: 2600 lines left out in the last second: 100 of source"},
        {"none over", 0, 0, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> lines;
        orvoserver::ServerLog log([&](const std::string& line) { lines.push_back(line); }, {50, 400});
        for (int s = 0; s < c.sources; ++s) {
            const orvoserver::ServerLog::Source source(log, "source " + std::to_string(s));
            for (int n = 0; n < 100; ++n) log.Line("line %d of %d", n, s);
        }
        EXPECT_EQ(lines.size(), c.written);
        log.Tick();
        EXPECT_EQ(lines.size(), c.written) << "nothing said before the second is over";
        clock.Advance(1000000);
        log.Tick();
        if (!c.report) {
            EXPECT_EQ(lines.size(), c.written);
            continue;
        }
        ASSERT_EQ(lines.size(), c.written + 1);
        EXPECT_EQ(lines.back().rfind(c.report, 0), 0u) << lines.back();
        if (c.sources == 30) {
            EXPECT_NE(lines.back().find(", and of 27 more"), std::string::npos) << lines.back();
        }
        // The next second starts afresh.
        log.Line("a new second");
        EXPECT_EQ(lines.back(), "a new second");
    }
}

// 20,000 datagrams of nobody's in one second write a few hundred lines and one count of the
// rest; a player on line still has its lines written meanwhile.
TEST(ServerBounds, AFloodOfDatagramsWritesABoundedLog) {
    platform::ReportSilencer silencer;
    orvotest::HostileServer server;
    const size_t kim = server.LogOn("player1", Driver::kUserA, 5001);
    const size_t before = server.lines.size();
    ONC::PackageCodec codec;
    const orvotest::Bytes request = Driver::Request(0x1000, {V(12345), T("10.0.0.1"), V(7000)}, true);
    const orvotest::Bytes message =
        orvotest::MessageBytes(0x1000, orvotest::Bytes(request.begin() + 4, request.end()));
    for (int n = 0; n < 20000; ++n) {
        const orvotest::Bytes package = orvotest::PackageOf(codec, message);
        server.Server().FeedDatagram(40000, package.data(), package.size());
    }
    server.Send(kim, 0x3068, {V(Driver::kUserA), V(5101)});
    const size_t during = server.lines.size() - before;
    EXPECT_LE(during, 210u) << "a second's lines of one source, and the player's";
    EXPECT_TRUE(server.Logged("0x3068")) << "the player's request is in the log";
    server.Pass(1);
    EXPECT_TRUE(server.Logged("log: 19800 lines left out in the last second: 19800 of 127.0.0.1"))
        << server.lines.back();
}

// Kim fills her account's share of Lee's mailbox and no more; Mira, of the same account, is
// refused too, while Lee's own account is another sender.
TEST(ServerBounds, AMailboxTakesSoManyMailsOfOneAccount) {
    platform::ReportSilencer silencer;
    orvotest::HostileServer server;
    const size_t kim = server.LogOn("player1", Driver::kUserA, 5001);
    auto mail = [&](const char16_t* title) {
        server.Send(kim, 0x305D, {V(Driver::kUserA), V(5101), V(0), V(10), V(10), T(title), T(u"hello")});
    };
    for (int n = 0; n < 12; ++n) mail(u"Kim's");
    EXPECT_EQ(server.CountLogged("to character 5101"), 10u) << "the server's default share of one account";
    EXPECT_EQ(server.CountLogged("the mailbox of character 5101 takes no more mail of account player1"), 2u);
    server.Send(kim, 0x3020, {V(Driver::kUserA), V(5002)});
    mail(u"Mira's");
    EXPECT_EQ(server.CountLogged("to character 5101"), 10u);
    EXPECT_EQ(server.CountLogged("the mailbox of character 5101 takes no more mail of account player1"), 3u);
    EXPECT_EQ(server.KeptRows(orvoserver::DbTableId::Mails, orvoserver::DbValue::Of(int64_t(5101))).size(),
              10u);
}

}  // namespace
