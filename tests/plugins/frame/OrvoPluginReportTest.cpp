// A damaged file of every binary asset format, loaded as the game loads it, is reported as a
// damaged file naming the file as its group found it and what is wrong with it, never as a
// failed check (which ends the game).

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Common/OrvoAssert.h"
#include "epd/OrvoEPDSerializer.h"
#include "ova/OrvoOVASerializer.h"
#include "ovm/OrvoOVMSerializer.h"
#include "pig/OrvoPIGSerializer.h"
#include "plugins/PluginFuzzHarness.h"
#include "support/ArchiveFiles.h"

namespace {

typedef std::vector<uint8_t> Bytes;

Bytes Seed(const std::string& path) {
    return orvotest::ReadFileBytes(std::string(ORVO_TEST_DATA_DIR) + "/fuzz/" + path);
}

// What the engine's reporter was told.
struct CReports {
    struct CDamaged {
        std::string resource, reason, description;
    };
    std::vector<std::string> checks;
    std::vector<CDamaged> damaged;
};

// The engine's reporter for one load, made after the engine is up (whose own reports are not the
// file's) and deleted before it goes down; what it is told goes to a record of the test's.
class CReportRecorder : public OrvoAssert {
public:
    explicit CReportRecorder(CReports& reports) : m_Reports(reports) {}
    void BlueScreen(const char*, const char* description, const char*, const char*, unsigned int) override {
        m_Reports.checks.push_back(description != nullptr ? description : "");
    }
    void DamagedResource(const char* resource, const char* reason, const char*, const char* description,
                         const char*, const char*, unsigned int) override {
        m_Reports.damaged.push_back({resource, reason, description});
    }

private:
    CReports& m_Reports;
};

struct CReportCase {
    const char* what;
    const char* name;  // the file, in the group's folder
    const char* seed;
    size_t cutTo;      // the file's length after the damage (0: half its length)
    const char* kind;  // how the report names the resource
    // Loads the damaged file through the serializer that reads it, telling `reports` what the
    // load reports.
    std::function<void(const std::string& name, const Bytes& file, CReports& reports)> load;
};

template <class Serializer, class Calls>
std::function<void(const std::string&, const Bytes&, CReports&)> Through(const char* serializer) {
    return [serializer](const std::string& name, const Bytes& file, CReports& reports) {
        OrvoPluginSlot slots[] = {OrvoPluginMakeSlot<Serializer, Calls>(serializer)};
        plugintest::FuzzHarness harness(slots, {name});
        delete OrvoAssert::GetSingletonPtr();
        new CReportRecorder(reports);
        harness.Load(name, file.data(), file.size())->Unload();
        delete OrvoAssert::GetSingletonPtr();
    };
}

TEST(PluginReport, ADamagedFileOfEveryFormatIsReportedAsDamagedWithItsFile) {
    const CReportCase cases[] = {
        {"model cut", "cut.ovm", "OrvoOVMReader_fuzz/tree_1_01.ovm", 0, "Model",
         Through<OrvoOVMSerializer, OrvoModelCalls>("OrvoOVMSerializer")},
        {"clip cut", "cut.ova", "OrvoOVAReader_fuzz/transform_1_00.ova", 0, "Animation source",
         Through<OrvoOVASerializer, OrvoAnimationSourceCalls>("OrvoOVASerializer")},
        {"effect cut", "cut.epd", "OrvoEPDReader_fuzz/fire.epd", 0, "Effect source",
         Through<OrvoEPDSerializer, OrvoEffectSourceCalls>("OrvoEPDSerializer")},
        {"effect of another scheme cut", "scheme.epd", "OrvoEPDReader_fuzz/fire.epd", 12, "Effect source",
         [](const std::string& name, Bytes file, CReports& reports) {
             file[4] = 8;
             Through<OrvoEPDSerializer, OrvoEffectSourceCalls>("OrvoEPDSerializer")(name, file, reports);
         }},
        {"picture's levels cut", "cut.pig", "OrvoPIGReader_fuzz/rgba32_two_levels.pig", 0, "Texture",
         Through<OrvoPIGSerializer, OrvoTextureCalls>("OrvoPIGSerializer")},
        {"picture's header cut", "head.pig", "OrvoPIGReader_fuzz/rgb16.pig", 40, "Texture",
         Through<OrvoPIGSerializer, OrvoTextureCalls>("OrvoPIGSerializer")},
    };
    for (const CReportCase& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes file = Seed(c.seed);
        ASSERT_FALSE(file.empty()) << c.seed;
        file.resize(c.cutTo != 0 ? c.cutTo : file.size() / 2);
        CReports reports;
        c.load(c.name, file, reports);
        for (const std::string& check : reports.checks) ADD_FAILURE() << "a failed check: " << check;
        ASSERT_EQ(reports.damaged.size(), 1u);
        const CReports::CDamaged& damaged = reports.damaged.front();
        EXPECT_NE(damaged.resource.find(c.name), std::string::npos) << damaged.resource;
        EXPECT_FALSE(damaged.reason.empty());
        EXPECT_EQ(damaged.description.rfind(std::string(c.kind) + " '" + c.name + "' cannot be read: ", 0),
                  0u)
            << damaged.description;
        EXPECT_NE(damaged.description.find(damaged.reason), std::string::npos) << damaged.description;
    }
}

}  // namespace
