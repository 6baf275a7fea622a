// Adding a resource location that holds thousands of files (a folder, and a pack).

#include <benchmark/benchmark.h>

#include "Resource/OrvoResourceGroupManager.h"
#include "Resource/OrvoResourceManager.h"
#include "support/ArchiveFiles.h"
#include "support/ReportCapture.h"

namespace {

// A resource with no load work and a size of 0, so that the timing shows the handling of the
// location and not of contents.
class BenchResource : public OrvoResource {
public:
    using OrvoResource::OrvoResource;

protected:
    void loadEndImpl() override {}
    unsigned int calculateSize() override { return 0; }
};

class BenchManager : public OrvoResourceManager {
public:
    BenchManager() { m_vecPatterns.push_back("*.tex"); }
    // Resources are removed here, while this class is still whole, and not left to the base
    // destructor.
    ~BenchManager() override { RemoveAll(); }

protected:
    OrvoResource* createImpl(const OrvoString& name, unsigned int handle, const OrvoString& group,
                             OrvoManualResourceLoader* loader, const OrvoNameValuePairList* params) override {
        return new BenchResource(this, name.c_str(), group.c_str(), handle, loader, params);
    }
};

void AddLocation(benchmark::State& state, bool packed) {
    orvotest::TempFolder dir;
    const int count = int(state.range(0));
    orvotest::PackBuilder pack;
    for (int i = 0; i < count; ++i) {
        // Odd numbers get the extension the manager's pattern matches: of 5000 files, 2500 are
        // .tex. The files are spread over 16 subfolders, so file 17 becomes d1/f17.tex.
        const std::string name = "f" + std::to_string(i) + (i % 2 ? ".tex" : ".dat");
        if (packed)
            pack.Add("d" + std::to_string(i % 16) + "/" + name, orvotest::ToBytes("x"));
        else
            dir.Write("loc/d" + std::to_string(i % 16) + "/" + name, "x");
    }
    if (packed) dir.Write("loc.ovp", pack.Build());
    dir.Write("Resources.xml", "<Resources/>");
    // The configuration path is set before the group manager is constructed.
    OrvoResourceGroupManager::SetConfigurationFile((dir / "Resources.xml").c_str());
    orvotest::ReportCapture quiet;
    OrvoResourceGroupManager groups;
    // Declared after the groups, so it is destroyed before them.
    BenchManager manager;
    groups.RegisterResourceManager("Texture", &manager);
    for (auto _ : state) {
        groups.AddResourceLocation((dir / "loc").c_str(), "G", true);
        // Destroying the group is not timed, and it makes every iteration add the location to a
        // fresh group.
        state.PauseTiming();
        groups.DestroyResourceGroup("G");
        state.ResumeTiming();
    }
    // Counts every file in the location, matching the pattern or not.
    state.SetItemsProcessed(int64_t(state.iterations()) * count);
}

void BM_AddFolderLocation(benchmark::State& state) {
    AddLocation(state, false);
}
void BM_AddPackLocation(benchmark::State& state) {
    AddLocation(state, true);
}

BENCHMARK(BM_AddFolderLocation)->Arg(5000);
BENCHMARK(BM_AddPackLocation)->Arg(5000);

}  // namespace
