// The local server's rounds under load, wall time: the real program on worlds of N made accounts
// (the data folder's own beside them, each made one with a character, items, records and coins
// enough), with C clients logged on, each keeping one request in flight. Two loads: pings only,
// and changes (each client in turn buys a shirt, drops it again and writes a new self comment,
// each change followed by a ping, which ends the cycle). For each world the programs without a
// database and with one, with 100 clients and with 1,000, run side by side from the start; each
// repetition gives every program each load for a window, one program after the other, so that
// whatever else the machine does falls on all of them alike, and each figure is the median of its
// windows. The table at the end gives, per world and clients, the cycles a second and their
// median round trip, the ratio of changes with the database to changes without it, and of pings
// with 1,000 clients to pings with 100. The log-ons, the programs' starts and their first writes
// of the world are outside the clock. Every figure is wall time of several processes: say the
// machine's load beside it, and compare only figures of one run.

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

#include "net/KOGRequests.h"
#include "net/KOGWireMirror.h"
#include "net/PackageCodec.h"
#include "platform/ByteOrder.h"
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

constexpr int kRepetitions = 5;
constexpr double kWindowSeconds = 2.0;
constexpr double kSettleSeconds = 0.25;  // the start of each window, not counted
constexpr uint32_t kFirstCharacter = 100000;
constexpr uint32_t kShirt = 10000;
constexpr char16_t kPassword[] = u"bench";
constexpr int kClientCounts[] = {100, 1000};

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The shipped data folder with `made` more accounts: "bench<n>", password "bench", each with a
// character wearing and owning a few of the shops' items and with a mission's and a quest's
// record, and coins for a run's purchases. Their passwords are hashed with few iterations, so
// that the log-ons are quick.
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
                "\" value=\"1\" balance=\"2000000000\" lastSlot=\"0\">\n"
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

// Reads what arrived on the links (those the poll found readable) until `done` holds; false
// after `seconds`.
template <class Done>
bool Await(std::vector<std::unique_ptr<RawLink>>& links, Done done, int seconds = 30) {
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(seconds);
    std::vector<pollfd> fds;
    for (const auto& link : links) fds.push_back({link->Handle(), POLLIN, 0});
    while (!done()) {
        if (Clock::now() > deadline) return false;
        poll(fds.data(), fds.size(), 10);
        for (size_t i = 0; i < fds.size(); ++i)
            if (fds[i].revents) links[i]->Poll();
    }
    return true;
}

// One program on the world with its clients logged on.
struct Party {
    bool database = false;
    int clients = 0;
    std::unique_ptr<orvotest::Program> server;
    std::vector<std::unique_ptr<RawLink>> links;
    std::vector<uint32_t> users;
    std::vector<uint32_t> characters;
    std::vector<uint64_t> counters;  // each client's ping counter and comment number
};

// The program on the world (its files in `folder`), `clients` of its accounts logged on; false
// with the reason.
bool StartParty(const orvotest::TempFolder& folder, const std::string& name, Party& party, std::string& why) {
    std::vector<std::string> args = {
        "--port", "0", "--data", folder.Path(), "--log", folder / (name + ".log"), "--max-players", "5000"};
    if (party.database) args.insert(args.end(), {"--database", folder / (name + ".db")});
    party.server = std::make_unique<orvotest::Program>(args);
    unsigned port = 0, front = 0;
    // A big world's first write may take a while on a loaded machine.
    const std::string first = party.server->FirstLine(120000);
    if (std::sscanf(first.c_str(), "orvo_server listening on 127.0.0.1 port %u (front end %u)", &port,
                    &front) != 2) {
        why = "the server did not start: " + orvotest::Program::ReadAll(party.server->err);
        return false;
    }
    // A few at a time: the server lets only so many links of one address wait for their log-on.
    constexpr int kBatch = 5;
    for (int first = 0; first < party.clients; first += kBatch) {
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
            party.characters.push_back(kFirstCharacter + uint32_t(n));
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
        for (size_t n = 0; n < fronts.size(); ++n)
            fronts[n]->Request(0x3020,
                               {V(party.users[size_t(first) + n]), V(party.characters[size_t(first) + n])});
        if (!Await(fronts, [&] {
                return std::all_of(fronts.begin(), fronts.end(),
                                   [](const auto& l) { return l->Find(0x3028); });
            })) {
            why = "the characters were not taken into play";
            return false;
        }
        for (auto& link : fronts) {
            link->received.clear();
            party.links.push_back(std::move(link));
        }
    }
    party.counters.assign(size_t(party.clients), 0);
    return true;
}

// The object of the shirt a purchase's answer brings; 0 when it brings none.
uint32_t BoughtObject(const orvotest::Message& m) {
    static KOGFieldValues fields;
    const char* reason = "";
    const KOGMessageRow* row = KOGCatalogueRow(KOGTransport::Tcp, m.id);
    if (!row || !KOGReadFields(row->layout, m.body.data(), uint32_t(m.body.size()), fields, &reason) ||
        !fields.args[5].p)
        return 0;
    return platform::LoadU32LE(static_cast<const uint8_t*>(fields.args[5].p));
}

// One request message (head and body), its body written from its request row.
orvotest::Bytes RequestMessage(uint16_t id, std::initializer_list<KOGValue> visible) {
    const KOGRequestRow* row = KOGFindRequest(id);
    KOGValue all[KOGFieldValues::kMaxFields] = {};
    auto it = visible.begin();
    for (int i = 0; i < row->layout.count; ++i)
        if (!row->layout.fields[i].hidden && it != visible.end()) all[i] = *it++;
    orvotest::Bytes body;
    KOGWriteFields(row->layout, all, body);
    return orvotest::MessageBytes(id, body);
}

enum class Load { Pings, Changes };

struct Window {
    double perSecond = 0, medianMicroseconds = 0;
};

// One window of a load on a party: each client keeps one cycle in flight (a ping, or a change
// and a ping); the cycles that end after the settling part count. False when a link closed.
bool RunWindow(Party& party, Load load, Window& out) {
    const size_t n = party.links.size();
    std::vector<pollfd> fds;
    for (const auto& link : party.links) fds.push_back({link->Handle(), POLLIN, 0});
    std::vector<Clock::time_point> sent(n);
    std::vector<int> step(n, 0);          // the change of the next cycle: buy, drop, comment
    std::vector<uint32_t> bought(n, 0);   // the shirt to drop
    std::vector<bool> waiting(n, false);  // a cycle in flight
    std::vector<double> trips;
    uint64_t counted = 0;
    // A cycle's messages go in one package, as the game sends what it has at once.
    const auto send = [&](size_t c) {
        RawLink& link = *party.links[c];
        const uint32_t user = party.users[c];
        orvotest::Bytes messages;
        if (load == Load::Changes) {
            const int kind = step[c] == 1 && bought[c] == 0 ? 2 : step[c];
            step[c] = (kind + 1) % 3;
            if (kind == 0) {
                messages = RequestMessage(0x8000, {V(user), V(kShirt), V(0), V(100), V(0), V(2)});
            } else if (kind == 1) {
                messages = RequestMessage(0x8002, {V(user), V(bought[c])});
                bought[c] = 0;
            } else {
                const std::u16string text =
                    platform::Utf8ToUtf16("bench " + std::to_string(++party.counters[c]));
                const int64_t bytes = int64_t(2 * text.size());
                messages = RequestMessage(
                    0x802F, {V(user), V(party.characters[c]), V(bytes), T(text.c_str(), bytes)});
            }
        }
        const orvotest::Bytes ping = RequestMessage(0x300F, {V(user), V(++party.counters[c]), V(0)});
        messages.insert(messages.end(), ping.begin(), ping.end());
        link.SendMessages(messages);
        sent[c] = Clock::now();
        waiting[c] = true;
    };
    const Clock::time_point start = Clock::now();
    const Clock::time_point from =
        start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kSettleSeconds));
    const Clock::time_point until =
        start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kWindowSeconds));
    for (size_t c = 0; c < n; ++c) send(c);
    size_t inFlight = n;
    // Past the window no new cycle starts; the ones in flight are awaited, so that none spills
    // into the next window.
    const Clock::time_point drained = until + std::chrono::seconds(30);
    while (inFlight > 0) {
        const Clock::time_point now = Clock::now();
        if (now > drained) return false;
        poll(fds.data(), fds.size(), 100);
        for (size_t c = 0; c < n; ++c) {
            if (!fds[c].revents) continue;
            RawLink& link = *party.links[c];
            if (link.Poll()) return false;
            for (const orvotest::Message& m : link.received) {
                if (m.id == 0x8003) bought[c] = BoughtObject(m);
                if (m.id != 0x300F || !waiting[c]) continue;
                const Clock::time_point at = Clock::now();
                waiting[c] = false;
                --inFlight;
                if (at >= from && at <= until) {
                    trips.push_back(std::chrono::duration<double, std::micro>(at - sent[c]).count());
                    ++counted;
                }
                if (at < until) {
                    send(c);
                    ++inFlight;
                }
            }
            link.received.clear();
        }
    }
    out.perSecond = double(counted) / (kWindowSeconds - kSettleSeconds);
    if (!trips.empty()) {
        std::nth_element(trips.begin(), trips.begin() + long(trips.size() / 2), trips.end());
        out.medianMicroseconds = trips[trips.size() / 2];
    }
    return true;
}

double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct Figures {
    Window pings, changes;
};
// By world, clients and database.
using Results = std::map<int, std::map<int, std::map<bool, Figures>>>;
Results& TheResults() {
    static Results results;
    return results;
}

void BM_ServerRounds(benchmark::State& state) {
    const int made = int(state.range(0));
    orvotest::TempFolder folder;
    WriteWorld(folder, made);
    std::vector<std::unique_ptr<Party>> parties;
    for (int clients : kClientCounts)
        for (bool database : {false, true}) {
            if (clients > made) continue;
            auto party = std::make_unique<Party>();
            party->database = database;
            party->clients = clients;
            std::string why;
            const std::string name = std::to_string(clients) + (database ? "-with" : "-without");
            if (!StartParty(folder, name, *party, why)) {
                state.SkipWithError(why.c_str());
                return;
            }
            parties.push_back(std::move(party));
        }
    std::map<const Party*, std::map<Load, std::vector<Window>>> windows;
    double elapsed = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        for (int r = 0; r < kRepetitions; ++r)
            for (const auto& party : parties)
                for (Load load : {Load::Pings, Load::Changes}) {
                    Window w;
                    if (!RunWindow(*party, load, w)) {
                        state.SkipWithError("a client's link was closed or its answer never came");
                        return;
                    }
                    windows[party.get()][load].push_back(w);
                }
        elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(elapsed);
    }
    for (const auto& party : parties) {
        const auto median = [&](Load load) {
            std::vector<double> rates, trips;
            for (const Window& w : windows[party.get()][load]) {
                rates.push_back(w.perSecond);
                trips.push_back(w.medianMicroseconds);
            }
            return Window{Median(rates), Median(trips)};
        };
        Figures& f = TheResults()[made][party->clients][party->database];
        f.pings = median(Load::Pings);
        f.changes = median(Load::Changes);
        const std::string key = std::to_string(party->clients) + (party->database ? "_with" : "_without");
        state.counters["pings_" + key] = f.pings.perSecond;
        state.counters["changes_" + key] = f.changes.perSecond;
    }
}

BENCHMARK(BM_ServerRounds)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->ArgName("accounts")
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

// The table of the runs, once the program's benchmarks are over: cycles a second and their median
// round trip in microseconds, medians of the windows.
void PrintTable() {
    if (TheResults().empty()) return;
    std::printf(
        "\n accounts | clients | pings/s (median us)   without | with db         | changes/s (median us)  "
        "without | with db         | changes with/without\n");
    for (const auto& [made, byClients] : TheResults())
        for (const auto& [clients, runs] : byClients) {
            const auto without = runs.find(false), with = runs.find(true);
            std::printf(" %8d | %7d |", made, clients);
            for (const auto* figures : {&without, &with}) {
                if (*figures == runs.end())
                    std::printf(" %15s |", "-");
                else
                    std::printf(" %7.0f (%5.0f) |", (*figures)->second.pings.perSecond,
                                (*figures)->second.pings.medianMicroseconds);
            }
            for (const auto* figures : {&without, &with}) {
                if (*figures == runs.end())
                    std::printf(" %15s |", "-");
                else
                    std::printf(" %7.0f (%5.0f) |", (*figures)->second.changes.perSecond,
                                (*figures)->second.changes.medianMicroseconds);
            }
            if (without != runs.end() && with != runs.end() && without->second.changes.perSecond > 0)
                std::printf(" %.3fx\n", with->second.changes.perSecond / without->second.changes.perSecond);
            else
                std::printf(" -\n");
        }
    std::printf("\n accounts | pings of 1000 clients / of 100: without | with db\n");
    for (const auto& [made, byClients] : TheResults()) {
        const auto few = byClients.find(100), many = byClients.find(1000);
        if (few == byClients.end() || many == byClients.end()) continue;
        std::printf(" %8d |", made);
        for (bool database : {false, true}) {
            const auto a = few->second.find(database), b = many->second.find(database);
            if (a != few->second.end() && b != many->second.end() && a->second.pings.perSecond > 0)
                std::printf(" %.3fx", b->second.pings.perSecond / a->second.pings.perSecond);
            else
                std::printf(" -");
            std::printf(database ? "\n" : " |");
        }
    }
}

const orvobench::ProcessSetUp kTable([] {}, &PrintTable);

}  // namespace
