/*
 * Exercises how resources are created, looked up, loaded, linked and destroyed, with small manual
 * loaders that decide at which step a load completes. A loader's begin step answers loaded or
 * loading, and its continue step is asked until it reports loaded. The dependency tests flip a
 * loader's ready flag and then call Load again, so the order of those calls drives the states. The
 * fixture supplies a manager for text resources and a capture of reported messages, which some
 * tests search for expected wording.
 */
#include <gtest/gtest.h>

#include "Common/OrvoCoreInit.h"
#include "Common/OrvoStringInterface.h"
#include "Resource/OrvoResource.h"
#include "Resource/OrvoResourceGroupManager.h"
#include "ResourceTestTypes.h"
#include "support/ArchiveFiles.h"
#include "support/ReportCapture.h"

namespace {

using orvotest::Text;
using orvotest::TextManager;
using orvotest::TextResource;

// A loader that builds the resource itself.
class InstantLoader : public OrvoManualResourceLoader {
public:
    // Reporting loaded from the begin step completes the data stage at once, so loadingImpl is not
    // called and the counter stays at 0.
    OrvoResource::STATE loadBeginImpl(OrvoResource*, unsigned int) override {
        return OrvoResource::STATE_LOADED;
    }
    OrvoResource::STATE loadingImpl(OrvoResource*) override {
        ++m_nContinueCalls;
        return OrvoResource::STATE_LOADED;
    }
    int m_nContinueCalls = 0;
};

// A loader whose data is there as soon as the load begins.
class ReadyLoader : public OrvoManualResourceLoader {
public:
    OrvoResource::STATE loadBeginImpl(OrvoResource*, unsigned int) override {
        return OrvoResource::STATE_LOADING;
    }
    OrvoResource::STATE loadingImpl(OrvoResource*) override { return OrvoResource::STATE_LOADED; }
};

// A loader whose data never arrives.
class NeverReadyLoader : public OrvoManualResourceLoader {
public:
    OrvoResource::STATE loadBeginImpl(OrvoResource*, unsigned int) override {
        return OrvoResource::STATE_LOADING;
    }
    OrvoResource::STATE loadingImpl(OrvoResource*) override {
        // The flag is read on each call, so a test can hold a load open and release it later,
        // though only when something asks the loader again.
        return m_bReady ? OrvoResource::STATE_LOADED : OrvoResource::STATE_LOADING;
    }
    bool m_bReady = false;
};

// A resource kind tuned by named parameters: the list it is created with is the very list its
// parameters are applied from.
class TunedText : public TextResource, public OrvoStringInterface {
public:
    ORVO_HEAP_OPERATORS

    TunedText(OrvoResourceManager* manager, const char* name, const OrvoNameValuePairList* params)
        : TextResource(manager, name, "", 0, nullptr, params) {
        // The parameter is added only when createParamDictionary returns true, and this has to
        // happen before SetParameters below, which looks names up in the dictionary.
        if (createParamDictionary("TunedText"))
            GetParamDictionary()->AddParameter(OrvoParameter("text", "", ORVOPARAMTYPE_DEFAULT), &s_CmdText);
        if (params != nullptr) SetParameters(*params);
    }

private:
    struct CmdText : OrvoParamCommand {
        void DoSet(void* target, const OrvoString& value) override {
            // The void pointer holds the address of the OrvoStringInterface base. With two bases
            // that address differs from the one of the whole object, so the cast must go through
            // OrvoStringInterface first; casting straight to TunedText would write to the wrong
            // place.
            static_cast<TunedText*>(static_cast<OrvoStringInterface*>(target))->m_strText = value.c_str();
        }
        OrvoString DoGet(const void* target) const override {
            return static_cast<const TunedText*>(static_cast<const OrvoStringInterface*>(target))
                ->m_strText.c_str();
        }
    };
    static CmdText s_CmdText;
};
TunedText::CmdText TunedText::s_CmdText;

class TunedManager : public OrvoResourceManager {
public:
    // Resources are released while the manager is still a TunedManager, before the base class
    // destructor runs.
    ~TunedManager() override { RemoveAll(); }

protected:
    OrvoResource* createImpl(const OrvoString& name, unsigned int, const OrvoString&,
                             OrvoManualResourceLoader*, const OrvoNameValuePairList* params) override {
        return new TunedText(this, name.c_str(), params);
    }
};

TEST(NameValuePairs, OneListCreatesAResourceAndSetsItsParameters) {
    {
        // The pair "text" reaches CmdText::DoSet and fills m_strText, while "unknown" has no
        // registered parameter and must not disturb the creation.
        const OrvoNameValuePairList params{{"text", "from the list"}, {"unknown", "ignored"}};
        TunedManager manager;
        OrvoResourcePtr resource = manager.Create("a.txt", "", nullptr, &params);
        ASSERT_FALSE(resource.IsNull());
        TunedText* tuned = static_cast<TunedText*>(resource.Get());
        EXPECT_EQ(tuned->m_strText, "from the list");
        EXPECT_STREQ(tuned->GetParameter("text").c_str(), "from the list");
    }
    // The inner block has ended by now, so the resource pointer and the manager are gone before
    // the dictionaries they used.
    OrvoCore_DestroyGlobals();  // the dictionaries
}

class OrvoResourceTest : public ::testing::Test {
protected:
    // Declared before the manager, so it is built first and destroyed last and can still capture
    // what the manager reports while it is torn down.
    orvotest::ReportCapture m_reports;
    TextManager m_manager;
};

TEST_F(OrvoResourceTest, HandlesNamesAndPatterns) {
    m_manager.AddPattern("*.ovs");
    OrvoResourcePtr a = m_manager.Create("Hero.TXT", "g1", nullptr, nullptr);
    OrvoResourcePtr b = m_manager.Create("shader.OVS", "g1", nullptr, nullptr);
    OrvoResourcePtr c = m_manager.Create("other.txt", "g2", nullptr, nullptr);
    EXPECT_EQ(a->GetHandle(), 1u);
    EXPECT_EQ(b->GetHandle(), 2u);
    EXPECT_EQ(c->GetHandle(), 3u);
    struct Case {
        const char* name;
        unsigned int handle;
    };
    const Case cases[] = {
        {"hero.txt", 1}, {"HERO", 1},  {"Shader", 2}, {"shader.ovs", 2},
        {"hero.ovs", 0}, {"other", 3}, {"nobody", 0},
    };
    // A lookup ignores case and may leave the extension out, but a given extension has to fit:
    // "HERO" finds Hero.TXT as 1, while "hero.ovs" yields 0, the answer for not found.
    for (const Case& k : cases) EXPECT_EQ(m_manager.Find(k.name, ""), k.handle) << k.name;
    EXPECT_EQ(m_manager.Get(2).Get(), b.Get());
    EXPECT_TRUE(m_manager.Get(99).IsNull());

    // The name is unique across groups: the second is reachable by handle only.
    OrvoResourcePtr twin = m_manager.Create("hero.txt", "g2", nullptr, nullptr);
    EXPECT_TRUE(m_reports.Contains("Resource with the name hero.txt already exists."));
    // The duplicate is reported yet still created with handle 4. The name keeps leading to handle
    // 1, even when the lookup asks for the twin's group.
    EXPECT_EQ(m_manager.Find("hero.txt", "g2"), 1u);
    EXPECT_EQ(m_manager.Get(4).Get(), twin.Get());

    m_manager.Remove(b);
    // Removal cuts the link to the manager, but the pointer b keeps the object alive, so it can
    // still be questioned.
    EXPECT_EQ(b->GetManager(), nullptr);
    EXPECT_EQ(m_manager.Find("shader", ""), 0u);
    // Handles are not reused: 2 became free with the removal, yet the next resource gets 5.
    EXPECT_EQ(m_manager.Create("new.txt", "g1", nullptr, nullptr)->GetHandle(), 5u);

    m_manager.RemoveGroup("G1");  // groups compare exactly
    EXPECT_EQ(m_manager.Find("hero", ""), 1u);
    m_manager.RemoveGroup("g1");
    EXPECT_EQ(m_manager.Find("hero", ""), 0u);
    EXPECT_EQ(m_manager.Find("other", ""), 3u);
    EXPECT_FALSE(m_manager.Get(4).IsNull());  // the twin is in g2
    m_manager.RemoveAll();
    EXPECT_TRUE(m_manager.GetResources().empty());
}

TEST_F(OrvoResourceTest, ManualLoaderSkipsTheContinueStep) {
    InstantLoader loader;
    OrvoResourcePtr r = m_manager.Create("m.txt", "g", &loader, nullptr);
    r->Load(0);
    EXPECT_TRUE(r->IsLoaded());
    EXPECT_EQ(loader.m_nContinueCalls, 0);
    EXPECT_EQ(Text(r)->m_nEndCalls, 1);
    // Loading a loaded resource does nothing more, so the end step count stays at 1.
    r->Load(0);
    EXPECT_EQ(Text(r)->m_nEndCalls, 1);
    r->Unload();
    EXPECT_EQ(r->GetState(), OrvoResource::STATE_UNLOADED);
    // Saving works on the unloaded resource too. Save passes on the resource's own group, and
    // SaveAs changes the name while the group stays "g".
    r->Save();
    EXPECT_STREQ(Text(r)->m_strSavedGroup.c_str(), "g");
    r->SaveAs("copy.txt", "");
    EXPECT_STREQ(Text(r)->m_strSavedName.c_str(), "copy.txt");
    EXPECT_STREQ(Text(r)->m_strSavedGroup.c_str(), "g");
}

TEST_F(OrvoResourceTest, WaitingDependencyResumesItsDependents) {
    NeverReadyLoader slow;
    ReadyLoader instant;
    OrvoResourcePtr dependency = m_manager.Create("dep.txt", "g", &slow, nullptr);
    OrvoResourcePtr user = m_manager.Create("user.txt", "g", &instant, nullptr);
    user->AddDependence(dependency);
    // Adding the same dependency twice keeps a single entry.
    user->AddDependence(dependency);
    EXPECT_EQ(user->GetDependencies().size(), 1u);
    // The user's own data is ready at once, but it must wait for the dependency. Repeated loads
    // must not enter it in the waiting list again, which is why the size below is 1 and not 3.
    for (int i = 0; i < 3; ++i) user->Load(0);
    EXPECT_EQ(user->GetState(), OrvoResource::STATE_LOADING);
    EXPECT_EQ(dependency->GetWaiting().size(), 1u);
    slow.m_bReady = true;
    // Setting the flag changes no state by itself. This load asks the loader again, and its
    // completion also finishes the user, without a further Load on the user.
    dependency->Load(0);
    EXPECT_TRUE(dependency->IsLoaded());
    EXPECT_TRUE(user->IsLoaded());
    EXPECT_TRUE(dependency->GetWaiting().empty());

    // A loaded resource that gains a dependency goes back to loading.
    OrvoResourcePtr more = m_manager.Create("more.txt", "g", &instant, nullptr);
    user->AddDependence(more);
    EXPECT_EQ(user->GetState(), OrvoResource::STATE_LOADING);
    user->RemoveDependence(more);
    user->RemoveAllDependencies();
    EXPECT_TRUE(user->GetDependencies().empty());
}

TEST_F(OrvoResourceTest, LoadsThatCannotFinishStillReturn) {
    ReadyLoader instant;
    NeverReadyLoader slow;
    // Two resources that wait for each other: the call returns, both stay loading, and they
    // finish together once the data of the first arrives.
    OrvoResourcePtr a = m_manager.Create("a.txt", "g", &slow, nullptr);
    OrvoResourcePtr b = m_manager.Create("b.txt", "g", &instant, nullptr);
    a->AddDependence(b);
    b->AddDependence(a);
    a->Load(0);
    EXPECT_EQ(a->GetState(), OrvoResource::STATE_LOADING);
    EXPECT_EQ(b->GetState(), OrvoResource::STATE_LOADING);
    EXPECT_TRUE(m_reports.Contains("dependency cycle"));
    b->Load(0);
    EXPECT_FALSE(b->IsLoaded());
    slow.m_bReady = true;
    a->Load(0);
    EXPECT_TRUE(a->IsLoaded());
    EXPECT_TRUE(b->IsLoaded());
    // The mutual links are cut before the test ends, so neither resource still lists the other.
    a->RemoveAllDependencies();
    b->RemoveAllDependencies();

    // An end step that always starts over gives up after a bounded number of rounds.
    OrvoResourcePtr stubborn = m_manager.Create("s.txt", "g", &instant, nullptr);
    // Each end step now sets the state back to unloaded, so the load can only stop through its own
    // limit. The checks pin that limit loosely, to between 2 and 99 end steps.
    Text(stubborn)->m_bRestartForever = true;
    m_reports.Clear();
    stubborn->Load(0);
    EXPECT_FALSE(stubborn->IsLoaded());
    EXPECT_GT(Text(stubborn)->m_nEndCalls, 1);
    EXPECT_LT(Text(stubborn)->m_nEndCalls, 100);
    EXPECT_TRUE(m_reports.Contains("kept asking to start again"));

    // Without a group manager the stream cannot be opened: the resource stays loading.
    OrvoResourcePtr lonely = m_manager.Create("l.txt", "g", nullptr, nullptr);
    lonely->Load(0xFFFFFFFFu);
    EXPECT_EQ(lonely->GetState(), OrvoResource::STATE_LOADING);
}

TEST_F(OrvoResourceTest, DestroyedDependentIsForgottenByItsDependency) {
    NeverReadyLoader slow;
    ReadyLoader instant;
    OrvoResourcePtr dependency = m_manager.Create("dep.txt", "g", &slow, nullptr);
    {
        // Built without a manager, so held is the owner that decides its lifetime and the end of
        // the block destroys it.
        TextResource* user = new TextResource(nullptr, "user.txt", "g", 77, &instant, nullptr);
        OrvoResourcePtr held(user);
        held->AddDependence(dependency);
        held->Load(0);
        EXPECT_EQ(dependency->GetWaiting().size(), 1u);
    }
    // The destructor must have taken the user off the waiting list, otherwise the load below would
    // try to resume a destroyed object.
    EXPECT_TRUE(dependency->GetWaiting().empty());
    slow.m_bReady = true;
    dependency->Load(0);
    EXPECT_TRUE(dependency->IsLoaded());
}

}  // namespace
