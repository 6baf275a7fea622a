// The start and stop steps every asset plug-in runs, on the engine's real managers, with
// serializers that count how often they are made and deleted.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Common/OrvoAssert.h"
#include "frame/OrvoPluginFrame.h"
#include "support/ReportCapture.h"

namespace {

// Drives OrvoPluginStart() and OrvoPluginStop() on two slots, one for shader sources and one for
// models, and watches both ends: the patterns the managers list and the counters that the
// serializers' constructors and destructors raise. The fixture resets the counters and makes fresh
// managers and slots for each test. Start and stop are handed only the slots, so a test can delete
// a manager in between to see how they cope. The last test stands apart and checks the table of
// libraries and patterns.
int g_nMade = 0;
int g_nDeleted = 0;

// Only its making and deleting matter here; Import() and Export() are the least the base class
// asks for.
class CountedShaderSerializer : public OrvoShaderSerializer {
public:
    ORVO_HEAP_OPERATORS
    CountedShaderSerializer() { ++g_nMade; }
    ~CountedShaderSerializer() override { ++g_nDeleted; }
    bool Import(OrvoShaderSourcePtr&) override { return true; }
    unsigned int Export(OrvoShaderSourcePtr&, OrvoDataStreamPtr&) override { return 0; }
};

class CountedModelSerializer : public OrvoModelSerializer {
public:
    ORVO_HEAP_OPERATORS
    CountedModelSerializer() { ++g_nMade; }
    ~CountedModelSerializer() override { ++g_nDeleted; }
    bool Import(OrvoModelPtr&) override { return true; }
    unsigned int Export(OrvoModelPtr&, OrvoDataStreamPtr&) override { return 0; }
};

// A null pointer ends the list. With two patterns for one serializer, the tests can tell objects
// from registrations.
const char* const kTwoPatterns[] = {"*.aaa", "*.bbb", nullptr};
const char* const kModelPattern[] = {"*.mmm", nullptr};

// Copies the patterns into standard strings, in the manager's order, so they can be compared and
// printed as a whole.
std::vector<std::string> Patterns(const OrvoResourceManager& manager) {
    std::vector<std::string> patterns;
    for (const OrvoString& p : manager.GetPatterns()) patterns.push_back(p.c_str());
    return patterns;
}

class PluginFrame : public ::testing::Test {
protected:
    void SetUp() override {
        g_nMade = g_nDeleted = 0;
        m_pSources.reset(new OrvoShaderSourceManager());
        m_pModels.reset(new OrvoModelManager());
    }
    // Managers first, the reporter last. A manager that a test has already deleted is simply an
    // empty pointer here.
    void TearDown() override {
        m_pModels.reset();
        m_pSources.reset();
        delete OrvoAssert::GetSingletonPtr();
    }

    orvotest::ReportCapture m_reports;
    std::unique_ptr<OrvoShaderSourceManager> m_pSources;
    std::unique_ptr<OrvoModelManager> m_pModels;
    // Members and not statics, so every test starts with slots that hold no object.
    OrvoPluginSlot m_Slots[2] = {
        OrvoPluginMakeSlot<CountedShaderSerializer, OrvoShaderSourceCalls>(kTwoPatterns),
        OrvoPluginMakeSlot<CountedModelSerializer, OrvoModelCalls>(kModelPattern)};
};

TEST_F(PluginFrame, StartRegistersEveryPatternAndStopTakesThemBackAndDeletesOnce) {
    OrvoPluginStart(m_Slots);
    // One object for each slot, though three patterns are registered.
    EXPECT_EQ(g_nMade, 2);
    EXPECT_EQ(Patterns(*m_pSources), (std::vector<std::string>{"*.aaa", "*.bbb"}));
    ASSERT_EQ(m_pSources->GetSerializers().size(), 2u);
    // One object serves both of its patterns.
    EXPECT_EQ(m_pSources->GetSerializers().begin()->second, m_pSources->GetSerializers().rbegin()->second);
    EXPECT_EQ(Patterns(*m_pModels), std::vector<std::string>{"*.mmm"});

    OrvoPluginStop(m_Slots);
    EXPECT_TRUE(m_pSources->GetSerializers().empty());
    EXPECT_TRUE(Patterns(*m_pSources).empty());
    EXPECT_TRUE(Patterns(*m_pModels).empty());
    EXPECT_EQ(g_nDeleted, 2);
    // An emptied slot is what lets a later start make a new object, as the next test does.
    EXPECT_EQ(m_Slots[0].pObject, nullptr);
    // With the serializer gone the manager knows no format for the name.
    EXPECT_FALSE(m_pSources->Import(OrvoString("x.aaa")));
    EXPECT_TRUE(m_reports.Contains("Unknown shader format named 'x.aaa'"));
}

TEST_F(PluginFrame, StopLeavesAManagerThatIsGoneAloneAndStillDeletes) {
    OrvoPluginStart(m_Slots);
    // The manager goes while the model serializer is still registered with it. The counts below
    // show that the slot, not the manager, deletes the object.
    m_pModels.reset();
    m_reports.Clear();
    OrvoPluginStop(m_Slots);
    EXPECT_TRUE(Patterns(*m_pSources).empty());
    EXPECT_EQ(g_nDeleted, 2);
    EXPECT_EQ(m_reports.Text(), "");

    // Neither manager at all: nothing is registered, nothing touched, nothing kept.
    m_pSources.reset();
    // The objects are made even with nobody to register them, which brings the count from 2 to 4,
    // and the stop deletes them all the same.
    OrvoPluginStart(m_Slots);
    OrvoPluginStop(m_Slots);
    EXPECT_EQ(g_nMade, 4);
    EXPECT_EQ(g_nDeleted, 4);
}

TEST_F(PluginFrame, ASecondStartKeepsTheObjectsItHas) {
    OrvoPluginStart(m_Slots);
    // Finds both slots filled and makes nothing new, so a single stop is enough to delete
    // everything.
    OrvoPluginStart(m_Slots);
    EXPECT_EQ(g_nMade, 2);
    OrvoPluginStop(m_Slots);
    EXPECT_EQ(g_nDeleted, 2);
}

TEST(PluginTable, NamesEveryLibraryAndItsPatterns) {
    int count = 0;
    const OrvoPluginSerializerInfo* table = OrvoPluginSerializerTable(count);
    std::vector<std::string> libraries;
    for (int i = 0; i < count; ++i) {
        // Rows of one library have to stand next to each other: only a change of name adds an
        // entry, so a library split over the table would show up twice and fail the comparison
        // below.
        if (libraries.empty() || libraries.back() != table[i].pLibrary)
            libraries.push_back(table[i].pLibrary);
        for (const char* const* p = table[i].pPatterns; *p; ++p) {
            const std::string pattern = *p;
            // Searching backwards from position 0 finds the text only at the very start, so this
            // asks for a leading "*.".
            EXPECT_EQ(pattern.rfind("*.", 0), 0u) << pattern;
            for (char c : pattern) EXPECT_FALSE(c >= 'A' && c <= 'Z') << pattern;
        }
    }
    EXPECT_EQ(libraries, (std::vector<std::string>{
                             "OrvoPlugin_OVS_0100", "OrvoPlugin_OVT_0100", "OrvoPlugin_GIF_0100",
                             "OrvoPlugin_PIG_0110", "OrvoPlugin_OVM_0100", "OrvoPlugin_EPD_0109",
                             "OrvoPlugin_OVA_0101", "OrvoPlugin_CxImage_0599", "OrvoPlugin_DevIL_0168"}));
    const char* const* jpg = OrvoPluginPatterns("OrvoJPGSerializer");
    EXPECT_STREQ(jpg[0], "*.jpg");
    EXPECT_STREQ(jpg[1], "*.jpeg");
    EXPECT_EQ(jpg[2], nullptr);
    // An unknown name gives an empty list, not a null pointer, so callers can walk the result
    // without a check.
    EXPECT_EQ(OrvoPluginPatterns("NoSuchSerializer")[0], nullptr);
}

}  // namespace
