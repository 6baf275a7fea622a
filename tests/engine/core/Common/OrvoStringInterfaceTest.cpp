/*
 * Checks how objects expose parameters that are read and written as text by name. The first object
 * of a class fills a dictionary kept in a global map, and later objects of that class share it.
 * Each parameter is tied to a static command that gets the target object as an untyped pointer and
 * reads or writes one member. The fixture brings the core up and down around every test, so the
 * map starts afresh each time.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Common/OrvoCoreInit.h"
#include "Common/OrvoStringInterface.h"

namespace {

// Records every set it receives, so the order of application can be checked.
std::vector<std::string> g_SetLog;

// Two classes with parameters, one sharing names with the other. The interface is not the
// first base, so the commands must find their objects through it.
struct Padding {
    // The virtual destructor and the double give this base a size, which puts the interface at a
    // non-zero offset inside Emitter.
    virtual ~Padding() = default;
    double m_nPad = 0;
};

class Emitter : public Padding, public OrvoStringInterface {
public:
    Emitter() {
        // True only for the first object under this name, so the parameters are added once.
        // Without the check, every further Emitter would append another four.
        if (createParamDictionary("emitter")) {
            GetParamDictionary()->AddParameter(OrvoParameter("rate", "", ORVOPARAMTYPE(4)), &s_CmdRate);
            GetParamDictionary()->AddParameter(OrvoParameter("name", "text", ORVOPARAMTYPE(0)), &s_CmdName);
            GetParamDictionary()->AddParameter(OrvoParameter("angle", "", ORVOPARAMTYPE(9)), &s_CmdAngle);
            // A parameter with no command shows up in the list but can be neither set nor read.
            GetParamDictionary()->AddParameter(OrvoParameter("broken", "", ORVOPARAMTYPE(1)), nullptr);
        }
    }
    // Lets a test ask for the dictionary a second time on an object that is already built.
    bool Register(const char* name) { return createParamDictionary(name); }

    std::string m_strRate = "1", m_strName = "e", m_strAngle = "0";

private:
    // The untyped pointer holds the address of the interface part, so it must become that type
    // first. The second cast then steps back over Padding; going straight to Emitter would be off
    // by that offset.
    static Emitter* Of(void* target) {
        return static_cast<Emitter*>(static_cast<OrvoStringInterface*>(target));
    }
    static const Emitter* Of(const void* target) {
        return static_cast<const Emitter*>(static_cast<const OrvoStringInterface*>(target));
    }
    // One command type serves all three strings: the member pointer selects the field, and the
    // name is what goes into the log.
    struct Field : OrvoParamCommand {
        explicit Field(std::string Emitter::*member, const char* name) : m_pMember(member), m_strName(name) {}
        void DoSet(void* target, const OrvoString& value) override {
            g_SetLog.push_back(m_strName);
            Of(target)->*m_pMember = value.c_str();
        }
        OrvoString DoGet(const void* target) const override { return (Of(target)->*m_pMember).c_str(); }
        std::string Emitter::*m_pMember;
        const char* m_strName;
    };
    // Commands hold no object state, since the target comes with each call. They are static
    // because the dictionary keeps using them after the Emitter that added them is gone.
    static Field s_CmdRate, s_CmdName, s_CmdAngle;
};
Emitter::Field Emitter::s_CmdRate(&Emitter::m_strRate, "rate");
Emitter::Field Emitter::s_CmdName(&Emitter::m_strName, "name");
Emitter::Field Emitter::s_CmdAngle(&Emitter::m_strAngle, "angle");

// Shares only the name "angle" with Emitter and has a dictionary of its own, which is what the
// copy test needs.
class Affector : public OrvoStringInterface {
public:
    Affector() {
        if (createParamDictionary("affector")) {
            GetParamDictionary()->AddParameter(OrvoParameter("angle", "", ORVOPARAMTYPE(9)), &s_CmdAngle);
            GetParamDictionary()->AddParameter(OrvoParameter("force", "", ORVOPARAMTYPE(9)), &s_CmdForce);
        }
    }
    std::string m_strAngle = "a0", m_strForce = "f0";

private:
    // Here each member has its own command type, where Emitter uses a single type with a member
    // pointer.
    struct Cmdangle : OrvoParamCommand {
        void DoSet(void* target, const OrvoString& value) override {
            static_cast<Affector*>(static_cast<OrvoStringInterface*>(target))->m_strAngle = value.c_str();
        }
        OrvoString DoGet(const void* target) const override {
            return static_cast<const Affector*>(static_cast<const OrvoStringInterface*>(target))
                ->m_strAngle.c_str();
        }
    };
    struct Cmdforce : OrvoParamCommand {
        void DoSet(void* target, const OrvoString& value) override {
            static_cast<Affector*>(static_cast<OrvoStringInterface*>(target))->m_strForce = value.c_str();
        }
        OrvoString DoGet(const void* target) const override {
            return static_cast<const Affector*>(static_cast<const OrvoStringInterface*>(target))
                ->m_strForce.c_str();
        }
    };
    static Cmdangle s_CmdAngle;
    static Cmdforce s_CmdForce;
};
Affector::Cmdangle Affector::s_CmdAngle;
Affector::Cmdforce Affector::s_CmdForce;

class StringInterfaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        OrvoCore_Init();
        // The log is global and would otherwise carry over the sets of the previous test.
        g_SetLog.clear();
    }
    void TearDown() override { OrvoCore_Shutdown(); }
};

TEST_F(StringInterfaceTest, OneDictionaryPerClassSharedByLaterObjects) {
    Emitter first;
    Emitter second;
    ASSERT_NE(first.GetParamDictionary(), nullptr);
    EXPECT_EQ(second.GetParamDictionary(), first.GetParamDictionary());
    // Asking again for a known name reports that nothing was created, which is how the constructor
    // knows to skip adding parameters.
    EXPECT_FALSE(second.Register("emitter"));
    EXPECT_EQ(OrvoStringInterface::ms_pParamDictionaryMap->size(), 1u);

    const OrvoParameterList& list = first.GetParameters();
    // Four and not eight, although two Emitters exist; the entries keep the order in which the
    // constructor added them.
    ASSERT_EQ(list.size(), 4u);
    EXPECT_STREQ(list[0].m_strName.c_str(), "rate");
    EXPECT_STREQ(list[1].m_strDescription.c_str(), "text");
    EXPECT_EQ(list[2].m_nType, ORVOPARAMTYPE(9));

    // Copying does not run the constructor body above, so the shared dictionary has to come across
    // with the interface part.
    Emitter copy(first);
    EXPECT_EQ(copy.GetParamDictionary(), first.GetParamDictionary());
}

TEST_F(StringInterfaceTest, SetAndGetByNameRefuseUnknownNamesAndNullCommands) {
    Emitter e;
    struct Case {
        const char* name;
        bool known;
    };
    // "Rate" fails on case alone, and "broken" fails because its command is null although the name
    // is listed. A failed read gives an empty string.
    const Case cases[] = {{"rate", true}, {"name", true}, {"Rate", false}, {"broken", false}, {"", false}};
    for (const Case& c : cases) {
        EXPECT_EQ(e.SetParameter(c.name, "5"), c.known) << c.name;
        EXPECT_STREQ(e.GetParameter(c.name).c_str(), c.known ? "5" : "") << c.name;
    }
    EXPECT_EQ(e.m_strAngle, "0");

    // An interface that never created a dictionary must take every call quietly: sets are refused,
    // reads and the list are empty.
    OrvoStringInterface bare;
    EXPECT_EQ(bare.GetParamDictionary(), nullptr);
    EXPECT_FALSE(bare.SetParameter("rate", "1"));
    EXPECT_STREQ(bare.GetParameter("rate").c_str(), "");
    EXPECT_TRUE(bare.GetParameters().empty());
    bare.SetParameters(OrvoNameValuePairList{{"rate", "1"}});
}

TEST_F(StringInterfaceTest, SetParametersAppliesInNameOrderAndSkipsUnknownNames) {
    Emitter e;
    const OrvoNameValuePairList values = {{"rate", "3"}, {"angle", "90"}, {"zzz", "x"}, {"name", "n"}};
    e.SetParameters(values);
    // The pairs were given as rate, angle, zzz, name but are applied sorted by name. The unknown
    // "zzz" leaves no log entry and does not stop the others.
    EXPECT_EQ(g_SetLog, (std::vector<std::string>{"angle", "name", "rate"}));
    EXPECT_EQ(e.m_strRate, "3");
    EXPECT_EQ(e.m_strAngle, "90");
    EXPECT_EQ(e.m_strName, "n");
}

TEST_F(StringInterfaceTest, CopyParametersCopiesOnlyNamesBothClassesKnow) {
    Emitter e;
    e.m_strAngle = "45";
    e.m_strRate = "8";
    Affector a;
    // The target makes the call and the source is the argument. "angle" is in both dictionaries
    // and becomes 45, "rate" has no counterpart here, and "force" keeps its default.
    a.CopyParameters(e);
    EXPECT_EQ(a.m_strAngle, "45");
    EXPECT_EQ(a.m_strForce, "f0");

    Emitter other;
    other.CopyParameters(e);
    EXPECT_EQ(other.m_strRate, "8");
    EXPECT_EQ(other.m_strName, "e");

    OrvoStringInterface bare;
    // A source without a dictionary leaves the target as it was.
    a.CopyParameters(bare);
    EXPECT_EQ(a.m_strAngle, "45");
}

TEST_F(StringInterfaceTest, DictionaryCopiesKeepTheListOrder) {
    Emitter e;
    OrvoParamDictionary copy;
    e.GetParamDictionary()->CopyParametersTo(copy);
    // The first copy holds 4 entries, and copying it into itself must append just those 4. A loop
    // that followed the growing list would never end. Index 4 is therefore "rate" again, the start
    // of the second round.
    copy.CopyParametersTo(copy);  // into itself: appends one more round, then stops
    ASSERT_EQ(copy.GetParameters().size(), 8u);
    EXPECT_STREQ(copy.GetParameters()[4].m_strName.c_str(), "rate");

    OrvoParamDictionary assigned;
    assigned = copy;
    EXPECT_EQ(assigned.GetParameters().size(), 8u);
}

TEST_F(StringInterfaceTest, TheGlobalMapIsHandedOverAndDestroyedOnShutdown) {
    { Emitter e; }
    // The only Emitter is already gone, so the map does not depend on any object being alive.
    ASSERT_NE(OrvoStringInterface::ms_pParamDictionaryMap, nullptr);
    OrvoCore_Shutdown();
    EXPECT_EQ(OrvoStringInterface::ms_pParamDictionaryMap, nullptr);

    // A registrar (the render manager) takes the map when one is installed.
    static void* s_pTaken = nullptr;
    static OrvoGlobalDestroy s_pDestroy = nullptr;
    OrvoCore_Init();
    // The lambda captures nothing, so it can reach the two variables only because they are static.
    OrvoCore_SetGlobalRegistrar([](void* object, OrvoGlobalDestroy destroy) {
        s_pTaken = object;
        s_pDestroy = destroy;
    });
    { Affector a; }
    // Removed before the checks, so that an assertion that ends the test early cannot leave the
    // registrar installed for later tests.
    OrvoCore_SetGlobalRegistrar(nullptr);
    EXPECT_EQ(s_pTaken, OrvoStringInterface::ms_pParamDictionaryMap);
    ASSERT_NE(s_pDestroy, nullptr);
    // Whoever took the map destroys it through the function received with it, and that also resets
    // the global pointer to null before TearDown shuts the core down.
    s_pDestroy(s_pTaken);
    EXPECT_EQ(OrvoStringInterface::ms_pParamDictionaryMap, nullptr);
}

}  // namespace
