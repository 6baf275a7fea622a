// The local server's rounds under load, wall time: the real program on worlds of N made accounts
// (the data folder's own beside them, each made one with a character, items, records and coins
// enough), with C clients logged on, each keeping one request in flight. Two loads: pings only, and
// changes (each client in turn buys a shirt, drops it again and writes a new self comment, each
// change followed by a ping, which ends the cycle). For each world the programs without a database
// and with one, with 100 clients and with 1,000, run side by side from the start; each repetition
// gives every program each load for a window, one program after the other, so that whatever else
// the machine does falls on all of them alike, and each figure is the median of its windows (of
// every repetition of the run). A few threads drive the clients, each waiting on its share of the
// links with epoll, so that what is measured is the server rather than its clients; on a machine of
// eight processors or more every server runs on the same three and each driver on one of its own,
// so that where the scheduler puts them does not tell two programs apart, and the drivers look at
// their links without sleeping (on loopback the sender's send wakes a sleeping reader, so a server
// whose answers leave in bursts, after a write, would pay its clients' wake-ups; clients on other
// machines cost it none; the load average counts the drivers as four busy threads). The server's
// processor time a cycle (all its threads, from the kernel's accounting) stands beside each figure,
// as a measure that depends less on what else the machine runs. With ORVO_SERVER_BASELINE naming
// another build of orvo_server, that program runs on the same worlds in the same repetitions, for a
// before and after of one run. The table at the end gives, per program, world and clients, the
// cycles a second and their median round trip, the ratio of changes with the database to changes
// without it, and of pings with 1,000 clients to pings with 100. The log-ons, the programs' starts
// and their first writes of the world are outside the clock. Every figure is wall time of several
// processes: the machine's load average stands beside it; compare only figures of one run.

#include <benchmark/benchmark.h>
#include <dirent.h>
#include <poll.h>
#include <sched.h>
#include <sys/epoll.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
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
constexpr size_t kDrivers = 4;  // the threads that drive a party's clients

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
    std::string label;    // "this", or "baseline"
    std::string program;  // the server program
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
    party.server = std::make_unique<orvotest::Program>(args, "", party.program);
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
    thread_local KOGFieldValues fields;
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
    double serverMicroseconds = 0;  // the server's processor time (all its threads) a cycle
    double load = 0;                // the machine's load average at the window's end
};

// The processor time of all threads of a process so far, in nanoseconds (0 when unreadable).
uint64_t ProcessorNanoseconds(pid_t pid) {
    uint64_t total = 0;
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR* folder = opendir(tasks.c_str());
    if (!folder) return 0;
    while (const dirent* entry = readdir(folder)) {
        if (entry->d_name[0] == '.') continue;
        std::ifstream in(tasks + "/" + entry->d_name + "/schedstat");
        uint64_t running = 0;
        if (in >> running) total += running;
    }
    closedir(folder);
    return total;
}

double LoadAverage() {
    std::ifstream in("/proc/loadavg");
    double load = 0;
    in >> load;
    return load;
}

// Where the programs and their clients run: every server on the same few processors, and each
// driver on one of its own, when the machine has enough of them. Left to the scheduler, each
// program's threads and the drivers land where they happen to, and two identical programs of one
// run differed by a quarter in their windows; pinned alike, the programs differ only in what
// they do. Empty lists: nothing is pinned.
struct Placement {
    std::vector<int> servers, drivers;
};
const Placement& ThePlacement() {
    static const Placement placement = [] {
        Placement p;
        cpu_set_t allowed;
        CPU_ZERO(&allowed);
        if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return p;
        std::vector<int> cpus;
        for (int c = 0; c < CPU_SETSIZE; ++c)
            if (CPU_ISSET(c, &allowed)) cpus.push_back(c);
        if (cpus.size() < 3 + kDrivers + 1) return p;
        p.servers.assign(cpus.begin(), cpus.begin() + 3);  // a server's own thread, its store's two
        p.drivers.assign(cpus.begin() + 3, cpus.begin() + 3 + long(kDrivers));
        return p;
    }();
    return placement;
}

cpu_set_t SetOf(const std::vector<int>& cpus) {
    cpu_set_t set;
    CPU_ZERO(&set);
    for (int c : cpus) CPU_SET(c, &set);
    return set;
}

// Every thread of the process onto the servers' processors (threads it makes later inherit it).
void PinServer(pid_t pid) {
    if (ThePlacement().servers.empty()) return;
    const cpu_set_t set = SetOf(ThePlacement().servers);
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR* folder = opendir(tasks.c_str());
    if (!folder) return;
    while (const dirent* entry = readdir(folder))
        if (entry->d_name[0] != '.') sched_setaffinity(pid_t(std::atoi(entry->d_name)), sizeof set, &set);
    closedir(folder);
}

// The calling thread onto driver `d`'s processor.
void PinDriver(size_t d) {
    if (ThePlacement().drivers.empty()) return;
    const cpu_set_t set = SetOf({ThePlacement().drivers[d % ThePlacement().drivers.size()]});
    sched_setaffinity(0, sizeof set, &set);
}

// When a window starts, when its counted part starts and when it ends.
struct WindowTimes {
    Clock::time_point start, from, until;
};

// What a driver counted of its share of the clients.
struct Share {
    size_t first = 0, end = 0;
    uint64_t counted = 0;
    std::vector<double> trips;
    bool failed = false;
};

// One share of a party's clients through a window of a load, on a thread of its own: each client
// keeps one cycle in flight (a ping, or a change and a ping); the cycles that end after the
// settling part count. Failed when a link closed or an answer never came.
void Drive(Party& party, Load load, const WindowTimes& times, Share& share) {
    const size_t n = share.end - share.first;
    const int poller = epoll_create1(EPOLL_CLOEXEC);
    for (size_t i = 0; i < n; ++i) {
        epoll_event watched{};
        watched.events = EPOLLIN;
        watched.data.u64 = i;
        epoll_ctl(poller, EPOLL_CTL_ADD, party.links[share.first + i]->Handle(), &watched);
    }
    std::vector<Clock::time_point> sent(n);
    std::vector<int> step(n, 0);          // the change of the next cycle: buy, drop, comment
    std::vector<uint32_t> bought(n, 0);   // the shirt to drop
    std::vector<bool> waiting(n, false);  // a cycle in flight
    // A cycle's messages go in one package, as the game sends what it has at once.
    const auto send = [&](size_t i) {
        const size_t c = share.first + i;
        RawLink& link = *party.links[c];
        const uint32_t user = party.users[c];
        orvotest::Bytes messages;
        if (load == Load::Changes) {
            const int kind = step[i] == 1 && bought[i] == 0 ? 2 : step[i];
            step[i] = (kind + 1) % 3;
            if (kind == 0) {
                messages = RequestMessage(0x8000, {V(user), V(kShirt), V(0), V(100), V(0), V(2)});
            } else if (kind == 1) {
                messages = RequestMessage(0x8002, {V(user), V(bought[i])});
                bought[i] = 0;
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
        sent[i] = Clock::now();
        waiting[i] = true;
    };
    for (size_t i = 0; i < n; ++i) send(i);
    size_t inFlight = n;
    // Past the window no new cycle starts; the ones in flight are awaited, so that none spills
    // into the next window.
    const Clock::time_point drained = times.until + std::chrono::seconds(30);
    std::vector<epoll_event> ready(256);
    // On a processor of its own a driver never sleeps: the server would pay for waking it.
    const int waitMs = ThePlacement().drivers.empty() ? 100 : 0;
    while (inFlight > 0 && !share.failed) {
        if (Clock::now() > drained) {
            share.failed = true;
            break;
        }
        const int count = epoll_wait(poller, ready.data(), int(ready.size()), waitMs);
        for (int r = 0; r < count && !share.failed; ++r) {
            const size_t i = size_t(ready[size_t(r)].data.u64);
            RawLink& link = *party.links[share.first + i];
            if (link.Poll()) {
                share.failed = true;
                break;
            }
            for (const orvotest::Message& m : link.received) {
                if (m.id == 0x8003) bought[i] = BoughtObject(m);
                if (m.id != 0x300F || !waiting[i]) continue;
                const Clock::time_point at = Clock::now();
                waiting[i] = false;
                --inFlight;
                if (at >= times.from && at <= times.until) {
                    share.trips.push_back(std::chrono::duration<double, std::micro>(at - sent[i]).count());
                    ++share.counted;
                }
                if (at < times.until) {
                    send(i);
                    ++inFlight;
                }
            }
            link.received.clear();
        }
    }
    close(poller);
}

// One window of a load on a party, its clients driven by a few threads so that the clients cost
// the machine little beside the server: the cycles a second, their median round trip and the
// server's processor time a cycle. False when a link closed or an answer never came.
bool RunWindow(Party& party, Load load, Window& out) {
    const size_t n = party.links.size();
    WindowTimes times;
    times.start = Clock::now();
    times.from = times.start +
                 std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kSettleSeconds));
    times.until = times.start +
                  std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kWindowSeconds));
    PinServer(party.server->pid);
    const size_t drivers = std::min<size_t>(kDrivers, n);
    std::vector<Share> shares(drivers);
    std::vector<std::thread> threads;
    for (size_t d = 0; d < drivers; ++d) {
        shares[d].first = n * d / drivers;
        shares[d].end = n * (d + 1) / drivers;
        threads.emplace_back([&, d] {
            PinDriver(d);
            Drive(party, load, times, shares[d]);
        });
    }
    std::this_thread::sleep_until(times.from);
    const uint64_t cpuFrom = ProcessorNanoseconds(party.server->pid);
    std::this_thread::sleep_until(times.until);
    const uint64_t cpuUntil = ProcessorNanoseconds(party.server->pid);
    out.load = LoadAverage();
    for (std::thread& t : threads) t.join();
    uint64_t counted = 0;
    std::vector<double> trips;
    for (const Share& share : shares) {
        if (share.failed) return false;
        counted += share.counted;
        trips.insert(trips.end(), share.trips.begin(), share.trips.end());
    }
    out.perSecond = double(counted) / (kWindowSeconds - kSettleSeconds);
    if (counted > 0) out.serverMicroseconds = double(cpuUntil - cpuFrom) / 1000.0 / double(counted);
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
// By program (this build's, or the baseline's), world, clients and database.
using Results = std::map<std::string, std::map<int, std::map<int, std::map<bool, Figures>>>>;
Results& TheResults() {
    static Results results;
    return results;
}

// The programs measured: this build's, and the baseline's when ORVO_SERVER_BASELINE names one
// (another build of orvo_server, run on the same worlds in the same repetitions).
std::vector<std::pair<std::string, std::string>> Programs() {
    std::vector<std::pair<std::string, std::string>> programs;
    if (const char* baseline = std::getenv("ORVO_SERVER_BASELINE"); baseline && *baseline)
        programs.emplace_back("baseline", baseline);
    programs.emplace_back("this", ORVO_SERVER_PROGRAM);
    return programs;
}

void BM_ServerRounds(benchmark::State& state) {
    const int made = int(state.range(0));
    orvotest::TempFolder folder;
    WriteWorld(folder, made);
    std::vector<std::unique_ptr<Party>> parties;
    for (const auto& [label, program] : Programs())
        for (int clients : kClientCounts)
            for (bool database : {false, true}) {
                if (clients > made) continue;
                auto party = std::make_unique<Party>();
                party->label = label;
                party->program = program;
                party->database = database;
                party->clients = clients;
                std::string why;
                const std::string name =
                    label + "-" + std::to_string(clients) + (database ? "-with" : "-without");
                if (!StartParty(folder, name, *party, why)) {
                    state.SkipWithError((label + ": " + why).c_str());
                    return;
                }
                parties.push_back(std::move(party));
            }
    // By program, world, clients and database: the windows of this repetition (its counters),
    // and of every repetition of the run, so that the table's medians are of them all, not of the
    // last repetition's alone.
    using Windows = std::map<std::string, std::map<Load, std::vector<Window>>>;
    Windows windows;
    static Windows allWindows;
    const auto keyOf = [made](const Party& party) {
        return party.label + "_" + std::to_string(made) + "_" + std::to_string(party.clients) +
               (party.database ? "_with" : "_without");
    };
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
                    windows[keyOf(*party)][load].push_back(w);
                    allWindows[keyOf(*party)][load].push_back(w);
                }
        elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(elapsed);
    }
    for (const auto& party : parties) {
        const auto median = [&](Windows& from, Load load) {
            std::vector<double> rates, trips, cpu, loads;
            for (const Window& w : from[keyOf(*party)][load]) {
                rates.push_back(w.perSecond);
                trips.push_back(w.medianMicroseconds);
                cpu.push_back(w.serverMicroseconds);
                loads.push_back(w.load);
            }
            return Window{Median(rates), Median(trips), Median(cpu), Median(loads)};
        };
        Figures& f = TheResults()[party->label][made][party->clients][party->database];
        f.pings = median(allWindows, Load::Pings);
        f.changes = median(allWindows, Load::Changes);
        const std::string key =
            party->label + "_" + std::to_string(party->clients) + (party->database ? "_with" : "_without");
        state.counters["pings_" + key] = median(windows, Load::Pings).perSecond;
        state.counters["changes_" + key] = median(windows, Load::Changes).perSecond;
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

// The tables of the runs, once the program's benchmarks are over, medians of the windows. Each
// cell: cycles a second, their median round trip (microseconds) and the server's processor time
// a cycle (microseconds, all its threads), with the machine's load average over its windows.
// Then the ratios: changes with the database to changes without it (of cycles a second, and of
// the server's processor time a cycle, without over with), and pings of 1,000 clients to pings
// of 100.
void PrintCell(const Window& w) {
    std::printf(" %7.0f %6.0f %5.1f %4.0f |", w.perSecond, w.medianMicroseconds, w.serverMicroseconds,
                w.load);
}

void PrintTable() {
    if (TheResults().empty()) return;
    std::printf(
        "\n cells: cycles/s, median round trip us, server cpu us a cycle, load average\n"
        " program  | accounts | clients | pings without db            | pings with db               "
        "| changes without db          | changes with db             | changes with/without\n");
    for (const auto& [label, byWorld] : TheResults())
        for (const auto& [made, byClients] : byWorld)
            for (const auto& [clients, runs] : byClients) {
                const auto without = runs.find(false), with = runs.find(true);
                if (without == runs.end() || with == runs.end()) continue;
                std::printf(" %-8s | %8d | %7d |", label.c_str(), made, clients);
                PrintCell(without->second.pings);
                PrintCell(with->second.pings);
                PrintCell(without->second.changes);
                PrintCell(with->second.changes);
                const Window& a = without->second.changes;
                const Window& b = with->second.changes;
                if (a.perSecond > 0 && b.serverMicroseconds > 0)
                    std::printf(" %.3fx (cpu %.3fx)\n", b.perSecond / a.perSecond,
                                a.serverMicroseconds / b.serverMicroseconds);
                else
                    std::printf(" -\n");
            }
    std::printf("\n program  | accounts | pings of 1000 clients / of 100: without db | with db\n");
    for (const auto& [label, byWorld] : TheResults())
        for (const auto& [made, byClients] : byWorld) {
            const auto few = byClients.find(100), many = byClients.find(1000);
            if (few == byClients.end() || many == byClients.end()) continue;
            std::printf(" %-8s | %8d |", label.c_str(), made);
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
