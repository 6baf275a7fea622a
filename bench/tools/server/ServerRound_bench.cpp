// The local server's round under load, wall time: the real program on a world of N accounts
// (the data folder's own beside N made for the run, each with a character, items and records),
// with 100 clients logged on that each keep one ping in flight, for three seconds; once without a
// database and once keeping the world in one. A ping changes nothing, so what a round costs the
// store shows as the gap between the two. Arguments: the accounts made, and 0 without the
// database, 1 with it. "pings_per_s" counts the answers, "median_us" is the median round trip;
// once both runs of a world ran, the table at the end gives their ratio (with over without).
// The log-ons, the program's start and its first write of the world are outside the clock.
// Run it on an idle machine: every figure is wall time of two processes.

#include <benchmark/benchmark.h>
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "net/PackageCodec.h"
#include "platform/TextCodec.h"
#include "server/PasswordHash.h"
#include "support/BenchMain.h"
#include "support/ServerProgram.h"
#include "support/ServerTestSupport.h"
#include "support/TempFolder.h"

namespace {

using Clock = std::chrono::steady_clock;
using orvotest::RawLink;
using orvotest::T;
using orvotest::V;

constexpr int kClients = 100;
constexpr double kSeconds = 3.0;
constexpr uint32_t kFirstCharacter = 100000;
constexpr char16_t kPassword[] = u"bench";

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The shipped data folder with `made` more accounts: "bench<n>", password "bench", each with a
// character wearing and owning a few of the shops' items and with a mission's and a quest's
// record. Their passwords are hashed with few iterations, so that the log-ons are quick.
void WriteWorld(const orvotest::TempFolder& folder, int made) {
    for (const char* file :
         {"items.xml", "shops.xml", "channels.xml", "server.xml", "quests.xml", "missions.xml", "events.xml"})
        folder.Write(file, ReadFile(std::string(ORVO_SERVER_DATA_DIR) + "/" + file));
    std::string accounts = ReadFile(std::string(ORVO_SERVER_DATA_DIR) + "/accounts.xml");
    const std::string hash = orvoserver::HashPassword("bench", 1000);
    std::string more;
    for (int n = 0; n < made; ++n) {
        const std::string id = std::to_string(kFirstCharacter + uint32_t(n));
        more += "  <account name=\"bench" + std::to_string(n) + "\" password=\"" + hash +
                "\" value=\"1\" balance=\"500\" lastSlot=\"0\">\n"
                "    <character id=\"" +
                id + "\" name=\"Bench" + std::to_string(n) +
                "\" sex=\"1\" birthday=\"2001-04-01\" stars=\"2\" emptyStars=\"3\" experience=\"80\">\n"
                "      <item id=\"10000\" position=\"2\" started=\"1\"/><item id=\"20000\"/>"
                "<item id=\"8504\" count=\"3\"/><item id=\"7000\" count=\"5\"/>\n"
                "      <mission id=\"0\" real=\"2890\"/><quest id=\"1\" wins=\"1\"/>\n"
                "    </character>\n  </account>\n";
    }
    accounts.insert(accounts.rfind("</accounts>"), more);
    folder.Write("accounts.xml", accounts);
}

// Reads what arrived on the links until `done` holds, waiting on their sockets; false after ten
// seconds.
template <class Done>
bool Await(std::vector<std::unique_ptr<RawLink>>& links, Done done) {
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(10);
    std::vector<pollfd> fds;
    for (const auto& link : links) fds.push_back({link->Handle(), POLLIN, 0});
    while (!done()) {
        if (Clock::now() > deadline) return false;
        poll(fds.data(), fds.size(), 10);
        for (const auto& link : links) link->Poll();
    }
    return true;
}

struct Party {
    std::unique_ptr<orvotest::Program> server;
    std::vector<std::unique_ptr<RawLink>> links;
    std::vector<uint32_t> users;
};

// The program on the world, its clients logged on; false with the reason.
bool StartParty(const orvotest::TempFolder& folder, bool database, Party& party, std::string& why) {
    std::vector<std::string> args = {"--port", "0", "--data", folder.Path(), "--log", folder / "server.log"};
    if (database) args.insert(args.end(), {"--database", folder / "world.db"});
    party.server = std::make_unique<orvotest::Program>(args);
    unsigned port = 0, front = 0;
    const std::string first = party.server->FirstLine();
    if (std::sscanf(first.c_str(), "orvo_server listening on 127.0.0.1 port %u (front end %u)", &port,
                    &front) != 2) {
        why = "the server did not start: " + orvotest::Program::ReadAll(party.server->err);
        return false;
    }
    // A few at a time: the server lets only so many links of one address wait for their log-on.
    constexpr int kBatch = 5;
    for (int first = 0; first < kClients; first += kBatch) {
        std::vector<std::unique_ptr<RawLink>> logins;
        for (int n = first; n < first + kBatch; ++n)
            logins.push_back(std::make_unique<RawLink>(uint16_t(port)));
        for (auto& login : logins) login->Request(0x3000, {V(9950), V(0)});
        if (!Await(logins, [&] {
                return std::all_of(logins.begin(), logins.end(),
                                   [](const auto& l) { return l->Find(0x2003); });
            })) {
            why = "no hand-over from the login server";
            return false;
        }
        std::vector<uint32_t> users;
        for (const auto& login : logins) users.push_back(ONC::LoadUInt32(&login->Find(0x2003)->body[20]));
        logins.clear();
        std::vector<std::unique_ptr<RawLink>> fronts;
        for (int n = first; n < first + kBatch; ++n) {
            const uint32_t user = users[size_t(n - first)];
            party.users.push_back(user);
            fronts.push_back(std::make_unique<RawLink>(uint16_t(front)));
            const std::u16string account = platform::Utf8ToUtf16("bench" + std::to_string(n));
            fronts.back()->Request(0x3001, {T(account.c_str()), T(kPassword), T(u""), V(0), V(user)});
        }
        if (!Await(fronts, [&] {
                return std::all_of(fronts.begin(), fronts.end(),
                                   [](const auto& l) { return l->Find(0x200A); });
            })) {
            why = "the log-ons were not answered";
            return false;
        }
        for (auto& link : fronts) {
            link->received.clear();
            party.links.push_back(std::move(link));
        }
    }
    return true;
}

struct Figures {
    double pingsPerSecond = 0, medianMicroseconds = 0;
};
std::map<int, std::map<bool, Figures>>& Results() {
    static std::map<int, std::map<bool, Figures>> results;
    return results;
}

void BM_ServerPings(benchmark::State& state) {
    const int made = int(state.range(0));
    const bool database = state.range(1) != 0;
    orvotest::TempFolder folder;
    WriteWorld(folder, made);
    Party party;
    std::string why;
    if (!StartParty(folder, database, party, why)) {
        state.SkipWithError(why.c_str());
        return;
    }
    std::vector<pollfd> fds;
    for (const auto& link : party.links) fds.push_back({link->Handle(), POLLIN, 0});
    std::vector<Clock::time_point> sent(kClients);
    std::vector<uint64_t> counters(kClients, 0);
    std::vector<double> trips;
    uint64_t answered = 0;
    double elapsed = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        for (int c = 0; c < kClients; ++c) {
            sent[size_t(c)] = Clock::now();
            party.links[size_t(c)]->Request(0x300F,
                                            {V(party.users[size_t(c)]), V(++counters[size_t(c)]), V(0)});
        }
        while (Clock::now() - start < std::chrono::duration<double>(kSeconds)) {
            poll(fds.data(), fds.size(), 100);
            for (int c = 0; c < kClients; ++c) {
                RawLink& link = *party.links[size_t(c)];
                if (link.Poll()) {
                    state.SkipWithError("a client's link was closed");
                    return;
                }
                for (const orvotest::Message& m : link.received) {
                    if (m.id != 0x300F) continue;
                    const Clock::time_point now = Clock::now();
                    trips.push_back(std::chrono::duration<double, std::micro>(now - sent[size_t(c)]).count());
                    ++answered;
                    sent[size_t(c)] = now;
                    link.Request(0x300F, {V(party.users[size_t(c)]), V(++counters[size_t(c)]), V(0)});
                }
                link.received.clear();
            }
        }
        elapsed += std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
    Figures figures;
    figures.pingsPerSecond = elapsed > 0 ? double(answered) / elapsed : 0;
    if (!trips.empty()) {
        std::nth_element(trips.begin(), trips.begin() + long(trips.size() / 2), trips.end());
        figures.medianMicroseconds = trips[trips.size() / 2];
    }
    state.counters["pings_per_s"] = figures.pingsPerSecond;
    state.counters["median_us"] = figures.medianMicroseconds;
    Results()[made][database] = figures;
}

BENCHMARK(BM_ServerPings)
    ->ArgsProduct({{100, 1000, 3000}, {0, 1}})
    ->ArgNames({"accounts", "database"})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

// The table of the runs, once the program's benchmarks are over.
void PrintTable() {
    if (Results().empty()) return;
    std::printf(
        "\naccounts made | without: pings/s, median us | with the database: pings/s, median us | ratio\n");
    for (const auto& [made, runs] : Results()) {
        const auto without = runs.find(false), with = runs.find(true);
        std::printf("%13d |", made);
        if (without != runs.end())
            std::printf(" %9.0f, %6.0f |", without->second.pingsPerSecond,
                        without->second.medianMicroseconds);
        else
            std::printf(" %17s |", "-");
        if (with != runs.end())
            std::printf(" %9.0f, %6.0f |", with->second.pingsPerSecond, with->second.medianMicroseconds);
        else
            std::printf(" %17s |", "-");
        if (without != runs.end() && with != runs.end() && without->second.pingsPerSecond > 0)
            std::printf(" %.3fx\n", with->second.pingsPerSecond / without->second.pingsPerSecond);
        else
            std::printf(" -\n");
    }
}

const orvobench::ProcessSetUp kTable([] {}, &PrintTable);

}  // namespace
