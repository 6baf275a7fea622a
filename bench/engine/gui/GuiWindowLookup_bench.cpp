// Windows found by name, as screens and scripts find them every frame: the window manager's
// look-up among a GUI of 3,000 windows whose names share long prefixes (as layouts name them:
// "gui_menu_button_big_0"), against the baseline in the same iteration, the same names found in
// an ordered map of them (the registry's earlier look-up). "ns_per_lookup" is the manager's,
// "map_ns_per_lookup" the map's and "speedup" the map's time over the manager's.

#include <chrono>
#include <string>
#include <vector>

#include "engine/gui/GuiBenchSupport.h"

using namespace guibench;

namespace {

using Clock = std::chrono::steady_clock;

std::vector<CString> LayoutNames(int count) {
    static const char* const kScreens[] = {"gui_menu", "gui_roomlist", "gui_itemstore", "gui_cloth",
                                           "gui_option"};
    static const char* const kParts[] = {"_button", "_list_item", "_panel_text", "_mbu_confirm"};
    std::vector<CString> names;
    names.reserve(size_t(count));
    for (int i = 0; i < count; ++i)
        names.push_back(
            S((std::string(kScreens[i % 5]) + kParts[(i / 5) % 4] + "_" + std::to_string(i)).c_str()));
    return names;
}

void BM_WindowLookupByName(benchmark::State& state) {
    CNullRenderer* renderer = new CNullRenderer();
    CSystem* system = new CSystem(renderer);
    CWindowManager& windows = CWindowManager::GetSingleton();
    const std::vector<CString> names = LayoutNames(int(state.range(0)));
    CMap<CString, CWindow*> ordered;
    for (const CString& name : names) ordered.emplace(name, windows.CreateWindow(S("DefaultWindow"), name));
    // Every name in a scattered order, as a frame asks for its windows.
    std::vector<size_t> order(names.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = (i * 7919) % order.size();
    double manager = 0.0, map = 0.0;
    size_t found = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        for (size_t i : order) found += windows.GetWindow(names[i]) != nullptr;
        const Clock::time_point middle = Clock::now();
        for (size_t i : order) found += ordered.find(names[i])->second != nullptr;
        const Clock::time_point end = Clock::now();
        manager += std::chrono::duration<double>(middle - start).count();
        map += std::chrono::duration<double>(end - middle).count();
        state.SetIterationTime(std::chrono::duration<double>(middle - start).count());
    }
    benchmark::DoNotOptimize(found);
    const double lookups = double(state.iterations()) * double(order.size());
    state.counters["ns_per_lookup"] = 1e9 * manager / lookups;
    state.counters["map_ns_per_lookup"] = 1e9 * map / lookups;
    state.counters["speedup"] = manager > 0.0 ? map / manager : 0.0;
    windows.DestroyAllWindows();
    windows.CleanDeadPool();
    delete system;
}
BENCHMARK(BM_WindowLookupByName)
    ->ArgName("windows")
    ->Arg(3000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
