/*
 * Drives the ADV_ functions from initialization to release and checks their answers, the log and
 * the objects behind them. Zones and their objects are registered first; entering a zone creates
 * the engine instances, leaving it destroys them, and entering again makes new ones. The system is
 * one global, so the Advertising fixture releases it after each test. StartedEngine is put in
 * through the engine factory to make the start fail.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "AdvertisementSystem.h"
#include "platform/Report.h"

namespace {

std::vector<std::string> g_Log;
void Log(const char* message) {
    g_Log.push_back(message);
}
// Does nothing, but registering an object requires a callback that is not null.
void Copy(const char*, int32_t, CAdvertObject*, void*) {}

// An engine whose start fails as already started.
class StartedEngine final : public IDFEngine {
public:
    int32_t Start(uint32_t, const void*) override { return -5; }
    void Release() override { delete this; }
    int32_t CreateObject(const char*, IDFObject**) override { return -1; }
    int32_t DestroyObject(IDFObject*) override { return 0; }
    int32_t DestroyZoneObjects(const char*) override { return 0; }
    void Update(float) override {}
    int32_t EnterZone(const char*) override { return 0; }
    int32_t LeaveZone(const char*) override { return 0; }
    void SetNetworkParameterA(int32_t) override {}
    void SetNetworkParameterB(int32_t) override {}
    void EnableNetwork(bool) override {}
};
StartedEngine* g_pStarted = nullptr;
// Keeps the pointer as well as returning it, because the system drops an engine that fails to
// start and the test then has to delete it.
IDFEngine* MakeStarted() {
    return g_pStarted = new StartedEngine;
}

class Advertising : public ::testing::Test {
protected:
    void SetUp() override { g_Log.clear(); }
    // Runs even when a test stops at a failed ASSERT, so neither a live system nor the failing
    // factory carries over to the next test.
    void TearDown() override {
        ADV_Release();
        SetDFEngineFactory(nullptr);
    }
    platform::ReportCapture m_Reports;
};

// With the last argument false, initialization succeeds but creates no system. The calls after it
// must cope with that and answer false, 0 or null.
TEST_F(Advertising, OffAnswersNothing) {
    EXPECT_TRUE(ADV_Initialize(Log, u"DFRoot", u"DFUserRoot", 0, false));
    EXPECT_EQ(AdvertSystem(), nullptr);
    EXPECT_FALSE(ADV_RegisterZone("Zone_UI_0"));
    EXPECT_EQ(ADV_RegisterObjectToZone("Zone_UI_0", "a", Copy, nullptr), 0);
    EXPECT_FALSE(ADV_EnterZone("Zone_UI_0", 0));
    EXPECT_EQ(ADV_GetCurrentZone(), nullptr);
    EXPECT_FALSE(ADV_IsError());
    ADV_Update();
}

TEST_F(Advertising, ZonesObjectsAndInstances) {
    ASSERT_TRUE(ADV_Initialize(Log, u"DFRoot", u"DFUserRoot", 0, true));
    EXPECT_FALSE(ADV_Initialize(Log, u"DFRoot", u"DFUserRoot", 0, true)) << "one system";
    EXPECT_TRUE(ADV_OpenNetwork(500));
    EXPECT_TRUE(ADV_RegisterZone("Zone_GameMap_0"));
    EXPECT_FALSE(ADV_RegisterZone("Zone_GameMap_0"));
    EXPECT_FALSE(ADV_RegisterZone(""));
    // A name may be registered repeatedly: each call returns the next number, and the zone stores
    // the object under the name plus "__auto_" and that number.
    for (int32_t n = 1; n <= 4; ++n)
        EXPECT_EQ(ADV_RegisterObjectToZone("Zone_GameMap_0", "vant_mxg_2d_out-in", Copy, nullptr), n);
    EXPECT_EQ(ADV_RegisterObjectToZone("Zone_GameMap_0", "x", nullptr, nullptr), 0)
        << "a copy callback is required";
    EXPECT_EQ(ADV_RegisterObjectToZone("Zone_None", "x", Copy, nullptr), 0);
    CAdvertZone* zone = AdvertSystem()->FindZone("Zone_GameMap_0");
    ASSERT_NE(zone, nullptr);
    std::vector<std::string> keys;
    for (const auto& entry : zone->m_Objects) keys.push_back(entry.first);
    EXPECT_EQ(keys, (std::vector<std::string>{"vant_mxg_2d_out-in__auto_1", "vant_mxg_2d_out-in__auto_2",
                                              "vant_mxg_2d_out-in__auto_3", "vant_mxg_2d_out-in__auto_4"}));
    // Four objects share this base name, so a last argument of 2 is accepted and 5 is refused.
    EXPECT_TRUE(ADV_SetObjectInfo("Zone_GameMap_0", "vant_mxg_2d_out-in", nullptr, 1, 2));
    EXPECT_FALSE(ADV_SetObjectInfo("Zone_GameMap_0", "vant_mxg_2d_out-in", nullptr, 1, 5));

    // Borrowed from the zone, which owns the object. The object itself stays when the zone is
    // left; its m_pObject is what comes and goes.
    CAdvertObject* object = zone->m_Objects.begin()->second.get();
    EXPECT_FALSE(ADV_SetObjectDisplay(object, 0, 10.0f)) << "no instance before the zone is entered";
    ASSERT_TRUE(ADV_EnterZone("Zone_GameMap_0", 3));
    EXPECT_STREQ(ADV_GetCurrentZone(), "Zone_GameMap_0");
    EXPECT_NE(object->m_pObject, nullptr);
    EXPECT_TRUE(ADV_SetObjectDisplay(object, 0, 10.0f));
    EXPECT_EQ(ADV_RegisterObjectToZone("Zone_GameMap_0", "late", Copy, nullptr), 0) << "not while entered";
    AdvertTextureInfo info;
    EXPECT_TRUE(ADV_GetTextureInfo(object, &info));
    EXPECT_EQ(info.format, 0) << "the stand-in has no creative";
    ADV_Update();
    EXPECT_FALSE(ADV_EnterZone("Zone_GameMap_0", 3)) << "already entered";
    ASSERT_TRUE(ADV_LeaveZone("Zone_GameMap_0"));
    EXPECT_EQ(object->m_pObject, nullptr) << "leaving destroys the instances";
    EXPECT_EQ(ADV_GetCurrentZone(), nullptr);
    ASSERT_TRUE(ADV_EnterZone("Zone_GameMap_0", 3));
    EXPECT_NE(object->m_pObject, nullptr) << "entering again makes them again";
    EXPECT_NE(
        std::find(g_Log.begin(), g_Log.end(),
                  "CAdvertZone::RegisterObject - finish to register object<vant_mxg_2d_out-in__auto_3>[3]."),
        g_Log.end());
    ADV_Release();
    EXPECT_EQ(AdvertSystem(), nullptr);
    EXPECT_EQ(g_Log.back(), "CAdvertSystem::Release - finish to release IDFEngine.");
}

TEST_F(Advertising, AFailedStartRefusesEverything) {
    SetDFEngineFactory(MakeStarted);
    EXPECT_FALSE(ADV_Initialize(Log, u"DFRoot", u"DFUserRoot", 0, true));
    EXPECT_TRUE(ADV_IsError());
    // The system remains after the failed start so that its error can be read, yet it refuses the
    // network and zone calls below.
    ASSERT_NE(AdvertSystem(), nullptr);
    EXPECT_EQ(AdvertSystem()->m_ErrorText, "Engine already started.");
    EXPECT_FALSE(ADV_OpenNetwork(500));
    EXPECT_FALSE(ADV_RegisterZone("Zone_UI_0"));
    delete g_pStarted;  // dropped by the system, never released
    g_pStarted = nullptr;
}

TEST_F(Advertising, ErrorTexts) {
    EXPECT_STREQ(
        AdvertErrorText(-33),
        "Method should only be called from the main thread (from which the Start() method was called).");
    // A code without a text of its own gets this fallback instead of null.
    EXPECT_STREQ(AdvertErrorText(-10), "Unknown error!");
    EXPECT_STREQ(AdvertErrorText(-1), "General error.");
}

}  // namespace
