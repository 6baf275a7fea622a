/*
 * Checks the run-time class records of OrvoObject with a small hierarchy that is registered anew
 * before each test. Registration links a record into a global list and sets its base; Load
 * searches by name, CreateObject makes an instance from the record found, and IsKindOf and
 * DynamicCast follow base records. The list is shared by the whole process and stays filled
 * between tests, so records put on it must outlive the test that adds them. The last tests cover
 * records that share a name, both on the list and across two copies of one class.
 */
#include <gtest/gtest.h>

#include <string>

#include "Common/OrvoCoreInit.h"
#include "Common/OrvoObject.h"
#include "platform/Report.h"
#include "support/FreshProcess.h"

namespace {

// A small tree of classes shaped like the scene classes: a creatable node with a creatable
// subclass, a sibling that cannot be created by name, and an unrelated branch.
class TestHierarchy : public OrvoObject {
    ORVO_DECLARE_DYNAMIC(TestHierarchy)
};

class TestNode : public TestHierarchy {
    ORVO_DECLARE_DYNCREATE(TestNode)
public:
    // The default of 7 tells an object made from nothing apart from a copy, whose source is set to
    // 42 first.
    int m_nValue = 7;
};

class TestBone : public TestNode {
    ORVO_DECLARE_DYNCREATE(TestBone)
};

class TestLight : public TestNode {
    ORVO_DECLARE_DYNAMIC(TestLight)
};

class TestScene : public TestHierarchy {
    ORVO_DECLARE_DYNAMIC(TestScene)
};

}  // namespace

// The second argument is the direct base and must agree with the class declaration above. TestBone
// names TestNode, so its chain runs TestBone, TestNode, TestHierarchy, OrvoObject.
ORVO_IMPLEMENT_DYNAMIC(TestHierarchy, OrvoObject)
ORVO_IMPLEMENT_DYNCREATE(TestNode, TestHierarchy)
ORVO_IMPLEMENT_DYNCREATE(TestBone, TestNode)
ORVO_IMPLEMENT_DYNAMIC(TestLight, TestNode)
ORVO_IMPLEMENT_DYNAMIC(TestScene, TestHierarchy)

namespace {

// Registration as a library does it at load, in base-first order.
void RegisterTestClasses() {
    ORVO_AFX_CLASSINIT(ORVO_RUNTIME_CLASS(TestHierarchy), ORVO_RUNTIME_CLASS(OrvoObject));
    ORVO_AFX_CLASSINIT(ORVO_RUNTIME_CLASS(TestNode), ORVO_RUNTIME_CLASS(TestHierarchy));
    ORVO_AFX_CLASSINIT(ORVO_RUNTIME_CLASS(TestBone), ORVO_RUNTIME_CLASS(TestNode));
    ORVO_AFX_CLASSINIT(ORVO_RUNTIME_CLASS(TestLight), ORVO_RUNTIME_CLASS(TestNode));
    ORVO_AFX_CLASSINIT(ORVO_RUNTIME_CLASS(TestScene), ORVO_RUNTIME_CLASS(TestHierarchy));
}

class RuntimeClassTest : public ::testing::Test {
protected:
    // Runs before every test, so the same records are registered many times in one process; this
    // relies on a repeated registration leaving the list as it is.
    void SetUp() override { RegisterTestClasses(); }
    // Looking a class up by name brings the core up.
    void TearDown() override { OrvoCore_Shutdown(); }
};

TEST_F(RuntimeClassTest, IsKindOfFollowsTheBaseChain) {
    TestNode node;
    TestBone bone;
    TestLight light;
    TestScene scene;
    OrvoObject root;
    struct Case {
        const OrvoObject* object;
        const OrvoRuntimeClass* record;
        bool expected;
    };
    // The scene row for TestNode is false because TestScene climbs to TestHierarchy and then
    // OrvoObject without meeting TestNode. The bone row for TestHierarchy is true after two steps
    // up. The plain root object has no base to climb, so it is only of its own kind.
    const Case cases[] = {
        {&node, ORVO_RUNTIME_CLASS(TestNode), true},       {&bone, ORVO_RUNTIME_CLASS(TestNode), true},
        {&light, ORVO_RUNTIME_CLASS(TestNode), true},      {&scene, ORVO_RUNTIME_CLASS(TestNode), false},
        {&node, ORVO_RUNTIME_CLASS(TestBone), false},      {&bone, ORVO_RUNTIME_CLASS(TestHierarchy), true},
        {&root, ORVO_RUNTIME_CLASS(TestHierarchy), false}, {&node, ORVO_RUNTIME_CLASS(OrvoObject), true},
        {&scene, ORVO_RUNTIME_CLASS(OrvoObject), true},    {&root, ORVO_RUNTIME_CLASS(OrvoObject), true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.object->IsKindOf(c.record), c.expected)
            << c.object->GetRuntimeClass()->m_strClassName << " of " << c.record->m_strClassName;
    }
}

TEST_F(RuntimeClassTest, DynamicCastNarrowsOnlyToTheObjectsOwnLine) {
    TestBone bone;
    TestScene scene;
    OrvoObject* asObject = &bone;
    const OrvoObject* asConst = &bone;
    EXPECT_EQ(TestNode::DynamicCast(asObject), &bone);
    EXPECT_EQ(TestBone::DynamicCast(asConst), &bone);
    // TestLight and TestBone share the base TestNode, but neither lies on the other's chain, so
    // the cast gives null instead of a mistyped pointer.
    EXPECT_EQ(TestLight::DynamicCast(asObject), nullptr);
    EXPECT_EQ(TestNode::DynamicCast(static_cast<OrvoObject*>(&scene)), nullptr);
}

TEST_F(RuntimeClassTest, RecordsCarryNameSizeSchemaAndCreators) {
    const OrvoRuntimeClass& node = TestNode::classTestNode;
    EXPECT_STREQ(node.m_strClassName, "TestNode");
    EXPECT_EQ(node.m_nObjectSize, static_cast<int32_t>(sizeof(TestNode)));
    EXPECT_EQ(node.m_nSchema, 0xFFFFu);
    EXPECT_NE(node.m_pfnCreateObject, nullptr);
    EXPECT_NE(node.m_pfnCopyCreateObject, nullptr);
    // A class declared without DYNCREATE has a null creator; the failure test below uses TestLight
    // for this reason.
    EXPECT_EQ(TestLight::classTestLight.m_pfnCreateObject, nullptr);
    // The null base is where a climb up the chain ends.
    EXPECT_EQ(OrvoObject::classOrvoObject.m_pBaseClass, nullptr);
    EXPECT_STREQ(OrvoObject::classOrvoObject.m_strClassName, "OrvoObject");
}

TEST_F(RuntimeClassTest, LoadThenCreateMakesObjectsByName) {
    OrvoRuntimeClass* record = OrvoRuntimeClass::Load("TestNode");
    // Load hands back the static record itself, not a copy, so records can be compared by address.
    ASSERT_EQ(record, ORVO_RUNTIME_CLASS(TestNode));

    OrvoObject* made = record->CreateObject();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetRuntimeClass(), record);
    EXPECT_EQ(TestNode::DynamicCast(made)->m_nValue, 7);

    TestNode source;
    source.m_nValue = 42;
    // The overload with an argument goes through the copy creator, so the new object holds 42 and
    // not the default 7. The caller owns both objects and deletes them.
    OrvoObject* copy = record->CreateObject(source);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(TestNode::DynamicCast(copy)->m_nValue, 42);
    delete made;
    delete copy;

    OrvoObject* bone = OrvoRuntimeClass::Load("TestBone")->CreateObject();
    EXPECT_EQ(bone->GetRuntimeClass(), ORVO_RUNTIME_CLASS(TestBone));
    delete bone;
}

// Right after load the engine's own classes are not registered yet: the first look-up by name
// brings the core up, which registers them.
TEST_F(RuntimeClassTest, TheEnginesClassesAreFoundByNameBeforeAnythingBroughtTheCoreUp) {
    // The first assertion needs a core that nothing has brought up yet, which cannot be counted on
    // in a process where other tests have already run.
    ORVO_IN_FRESH_PROCESS({
        ASSERT_FALSE(OrvoCore_IsInitialised());
        OrvoRuntimeClass* record = OrvoRuntimeClass::Load("OrvoInterpolatorLinear1D");
        ASSERT_NE(record, nullptr);
        EXPECT_TRUE(OrvoCore_IsInitialised());
        OrvoObject* made = record->CreateObject();
        ASSERT_NE(made, nullptr);
        EXPECT_STREQ(made->GetRuntimeClass()->m_strClassName, "OrvoInterpolatorLinear1D");
        delete made;
    });
}

TEST_F(RuntimeClassTest, FailuresPrintTheirMessageAndGiveNull) {
    // With create false, Load itself must fail. With create true, Load must succeed and the
    // refusal comes from CreateObject.
    struct Case {
        const char* name;
        bool create;
        const char* message;
    };
    // Names match exactly: "testnode" differs only in case and "TestNode " only by a trailing
    // space, and the message repeats the name as it was given.
    const Case cases[] = {
        {"testnode", false, "Error: Class not found: testnode\n"},
        {"TestNode ", false, "Error: Class not found: TestNode \n"},
        {"TestLight", true,
         "Error: Trying to create object which is not ORVO_DECLARE_DYNCREATE \nor DECLARE_SERIAL: "
         "TestLight.\n"},
    };
    for (const Case& c : cases) {
        // A new capture for each case keeps the text of one case out of the next.
        platform::ReportCapture capture;
        OrvoObject* made = nullptr;
        OrvoRuntimeClass* record = OrvoRuntimeClass::Load(c.name);
        if (c.create) {
            ASSERT_NE(record, nullptr);
            made = record->CreateObject();
            // The copying overload must refuse as well. It runs after the plain call, so whatever
            // it prints comes behind the message being checked.
            EXPECT_EQ(record->CreateObject(TestLight()), nullptr);
        } else {
            EXPECT_EQ(record, nullptr);
        }
        std::string printed;
        for (const std::string& text : capture.ConsoleTexts()) printed += text;
        EXPECT_EQ(made, nullptr);
        // Only the start is compared, over the length of the expected text. For "testnode" that is
        // 33 characters, and later output is ignored.
        EXPECT_EQ(printed.substr(0, std::string(c.message).size()), c.message) << c.name;
    }
}

TEST_F(RuntimeClassTest, ListIsNewestFirstEndsAtTheRootAndSurvivesRegisteringTwice) {
    // Both records stay on the global list after the test ends, so they must be static; automatic
    // ones would leave the list pointing into a dead stack frame.
    static OrvoRuntimeClass older = {"TestTwin", 8, 0xFFFF, nullptr, nullptr, nullptr, nullptr, nullptr};
    static OrvoRuntimeClass newer = {"TestTwin", 8, 0xFFFF, nullptr, nullptr, nullptr, nullptr, nullptr};
    ORVO_AFX_CLASSINIT(&older, ORVO_RUNTIME_CLASS(OrvoObject));
    ORVO_AFX_CLASSINIT(&newer, ORVO_RUNTIME_CLASS(TestHierarchy));
    EXPECT_EQ(OrvoRuntimeClass::pFirstClass, &newer);
    // Registering again must neither loop the list nor move the records.
    RegisterTestClasses();
    // If registering again moved a record, older would now be at the head and Load would find it
    // in place of newer.
    ORVO_AFX_CLASSINIT(&older, ORVO_RUNTIME_CLASS(OrvoObject));

    EXPECT_EQ(OrvoRuntimeClass::pFirstClass, &newer);
    EXPECT_EQ(OrvoRuntimeClass::Load("TestTwin"), &newer);
    // The initialiser left the base null; registration filled it in from its second argument.
    EXPECT_EQ(newer.m_pBaseClass, ORVO_RUNTIME_CLASS(TestHierarchy));

    int count = 0;
    const OrvoRuntimeClass* last = nullptr;
    // The limit of 1000 turns a list that loops back on itself into a failed check instead of an
    // endless test.
    for (const OrvoRuntimeClass* r = OrvoRuntimeClass::pFirstClass; r != nullptr && count < 1000;
         r = r->m_pNextClass) {
        last = r;
        ++count;
    }
    EXPECT_LT(count, 1000);
    EXPECT_EQ(last, ORVO_RUNTIME_CLASS(OrvoObject));
}

// An object of a class that one process holds twice, as a program that links a static library
// of classes and loads a plug-in linking the same library does: its record is that of the copy
// that made it.
class TwinObject : public OrvoObject {
public:
    // The record is handed in, so one C++ type can pose as an object made by either copy of the
    // class.
    explicit TwinObject(OrvoRuntimeClass* record) : m_pRecord(record) {}
    OrvoRuntimeClass* GetRuntimeClass() const override { return m_pRecord; }

private:
    OrvoRuntimeClass* m_pRecord;
};

TEST_F(RuntimeClassTest, TwoCopiesOfAClassAreOneClassWhicheverIsRegistered) {
    // The program's records are never passed to the registration macro here, so their bases are
    // set in the initialisers: programLeaf leads to programNode, then to TestHierarchy.
    static OrvoRuntimeClass programNode = {
        "TwinNode", 8, 0xFFFF, nullptr, nullptr, ORVO_RUNTIME_CLASS(TestHierarchy), nullptr, nullptr};
    static OrvoRuntimeClass programLeaf = {"TwinLeaf",   8,       0xFFFF, nullptr, nullptr,
                                           &programNode, nullptr, nullptr};
    static OrvoRuntimeClass pluginNode = {
        "TwinNode", 8, 0xFFFF, nullptr, nullptr, ORVO_RUNTIME_CLASS(TestHierarchy), nullptr, nullptr};
    static OrvoRuntimeClass pluginLeaf = {"TwinLeaf", 8,           0xFFFF,  nullptr,
                                          nullptr,    &pluginNode, nullptr, nullptr};
    const TwinObject madeByPlugin(&pluginLeaf), madeByProgram(&programLeaf);
    const TestScene other;

    // The plug-in registers its copy when it starts; the program never registers its own.
    ORVO_AFX_CLASSINIT(&pluginNode, ORVO_RUNTIME_CLASS(TestHierarchy));
    ORVO_AFX_CLASSINIT(&pluginLeaf, &pluginNode);
    const struct {
        const OrvoObject* object;
        const OrvoRuntimeClass* record;
        bool expected;
    } cases[] = {
        {&madeByPlugin, &programLeaf, true},
        {&madeByPlugin, &programNode, true},
        {&madeByProgram, &pluginLeaf, true},
        {&madeByProgram, &pluginNode, true},
        {&madeByProgram, ORVO_RUNTIME_CLASS(TestHierarchy), true},
        {&madeByPlugin, ORVO_RUNTIME_CLASS(TestScene), false},
        {&other, &programNode, false},
        {&other, &pluginLeaf, false},
    };
    // The two copies have different addresses, so comparing pointers alone would fail the first
    // four rows. For madeByPlugin against programNode, the climb goes from pluginLeaf to
    // pluginNode, which counts as the same class as programNode. The TestScene object shares only
    // TestHierarchy with the twins, so it matches neither.
    for (const auto& c : cases)
        EXPECT_EQ(c.object->IsKindOf(c.record), c.expected) << c.record->m_strClassName;
    // The registered copy is the canonical one, and an unregistered copy resolves to it.
    EXPECT_EQ(programLeaf.GetCanonical(), &pluginLeaf);

    // The plug-in is unloaded: the program's copy stands for the class on its own.
    OrvoRuntimeClass::Unregister(&pluginLeaf);
    // The leaf goes before its base, the reverse of the order of registration.
    OrvoRuntimeClass::Unregister(&pluginNode);
    EXPECT_EQ(programLeaf.GetCanonical(), &programLeaf);
    EXPECT_TRUE(madeByProgram.IsKindOf(&programNode));
    // Load now finds the program's record by name, although this test never registers it.
    EXPECT_EQ(OrvoRuntimeClass::Load("TwinLeaf"), &programLeaf);

    // Loaded again, its records join the program's.
    ORVO_AFX_CLASSINIT(&pluginNode, ORVO_RUNTIME_CLASS(TestHierarchy));
    ORVO_AFX_CLASSINIT(&pluginLeaf, &pluginNode);
    // The record already standing for the class keeps its place. In the first round that was
    // pluginLeaf; now programLeaf was there first, so the plug-in's copy resolves to it.
    EXPECT_EQ(pluginLeaf.GetCanonical(), &programLeaf);
    EXPECT_TRUE(madeByPlugin.IsKindOf(&programNode));
    EXPECT_TRUE(madeByProgram.IsKindOf(&pluginLeaf));
    // Taking the plug-in's records off again leaves the program's copy standing for the class when
    // the test ends.
    OrvoRuntimeClass::Unregister(&pluginLeaf);
    OrvoRuntimeClass::Unregister(&pluginNode);
}

}  // namespace
