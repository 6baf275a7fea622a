// The headless back end through the engine's render system interface: the base operations,
// windows and their framebuffers, projections and the capability settings.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "Archive/OrvoDataStream.h"
#include "Backend/OrvoHeadlessBackend.h"
#include "Backend/OrvoHeadlessRenderSystem.h"
#include "Backend/OrvoHeadlessRenderWindow.h"
#include "Backend/OrvoHeadlessTexture.h"
#include "Engine/OrvoRenderManager.h"
#include "Object/OrvoScene.h"
#include "Resource/OrvoResourceGroupManager.h"
#include "platform/Module.h"
#include "platform/Report.h"

namespace {

using Trace = std::vector<std::string>;

// Installs an in-memory window system of the test's own for its lifetime.
struct ScopedWindowSystem {
    // Tests declare this ahead of the render system they use, so the render system and its windows
    // are destroyed while the window system still exists.
    OrvoMemoryWindowSystem system;
    ScopedWindowSystem() { OrvoWindowSystem::SetCurrent(&system); }
    // Runs before the member is destroyed, so the current pointer does not outlive its object. It
    // goes back to null and not to an earlier window system, so these scopes must not be nested.
    ~ScopedWindowSystem() { OrvoWindowSystem::SetCurrent(nullptr); }
};

// Stages run from 0 to 7. Starting at 3, the walk covers 3 to 7 and for each stage disables it and
// then clears its texture. A start of 8 or more leaves just the record of the call itself.
TEST(HeadlessBaseOperations, DisableTextureStagesFromWalksUpToTheLastStage) {
    struct Case {
        unsigned int first;
        Trace expected;
    };
    const Case cases[] = {
        {3,
         {"DisableTextureStagesFrom(3)", "DisableTextureStage(3)", "SetTexture(3,null)",
          "DisableTextureStage(4)", "SetTexture(4,null)", "DisableTextureStage(5)", "SetTexture(5,null)",
          "DisableTextureStage(6)", "SetTexture(6,null)", "DisableTextureStage(7)", "SetTexture(7,null)"}},
        {7, {"DisableTextureStagesFrom(7)", "DisableTextureStage(7)", "SetTexture(7,null)"}},
        {8, {"DisableTextureStagesFrom(8)"}},
        {100, {"DisableTextureStagesFrom(100)"}},
    };
    for (const Case& c : cases) {
        // A new render system per case, so that a trace holds nothing from the case before.
        OrvoHeadlessRenderSystem rs;
        rs.EnableTrace(true);
        rs.DisableTextureStagesFrom(c.first);
        EXPECT_EQ(rs.GetTrace(), c.expected) << c.first;
    }
    OrvoHeadlessRenderSystem rs;
    rs.EnableTrace(true);
    rs.DisableTextureStagesFrom(0);
    // One entry for the call, then two for each of the 8 stages, 17 in all.
    EXPECT_EQ(rs.GetTrace().size(), 1u + 8 * 2);
}

// The combined call is broken up into three single ones. In their trace the second number is the
// filter slot, 0 for mag, 1 for min and 2 for mip, and the third is the filter: linear 2, point 1,
// none 0.
TEST(HeadlessBaseOperations, StageFilteringSetsMagMinMipInOrder) {
    OrvoHeadlessRenderSystem rs;
    rs.EnableTrace(true);
    rs.SetTextureStageFiltering(2, ORVOFTTYPE_LINEAR, ORVOFTTYPE_POINT, ORVOFTTYPE_NONE);
    const Trace expected = {"SetTextureStageFiltering(2,2,1,0)", "SetTextureFiltering(2,0,2)",
                            "SetTextureFiltering(2,1,1)", "SetTextureFiltering(2,2,0)"};
    EXPECT_EQ(rs.GetTrace(), expected);
    // The trace shows the calls that were made; the sampler state shows that they also reached
    // what the rasterizer reads.
    const OrvoRaster::Sampler& s = rs.GetState().stages[2].sampler;
    EXPECT_EQ(s.magFilter, OrvoRaster::kFilterLinear);
    EXPECT_EQ(s.minFilter, OrvoRaster::kFilterPoint);
    EXPECT_EQ(s.mipFilter, OrvoRaster::kFilterNone);
}

// Calls made before tracing is switched on are not recorded later: the same SetBlending call runs
// twice and leaves one entry. Clearing empties the list again.
TEST(HeadlessBaseOperations, TraceIsOffUntilSwitchedOn) {
    OrvoHeadlessRenderSystem rs;
    rs.SetBlending(ORVOBLEND_SRC_ALPHA, ORVOBLEND_ONE_MINUS_SRC_ALPHA, ORVOBLENDOP_ADD);
    EXPECT_TRUE(rs.GetTrace().empty());
    rs.EnableTrace(true);
    rs.SetBlending(ORVOBLEND_SRC_ALPHA, ORVOBLEND_ONE_MINUS_SRC_ALPHA, ORVOBLENDOP_ADD);
    EXPECT_EQ(rs.GetTrace(), Trace{"SetBlending(4,5,0)"});
    rs.ClearTrace();
    EXPECT_TRUE(rs.GetTrace().empty());
}

// With no windows, rendering is a quiet no-op and the lookups answer null. BeginScene reports
// failure by its return value, so a caller has to check it before drawing.
TEST(HeadlessBaseOperations, RenderingWithoutWindowsOrWithAnUnknownName) {
    OrvoHeadlessRenderSystem rs;
    rs.RenderAllWindows();
    rs.RenderWindow("missing");
    EXPECT_EQ(rs.GetCurrentRenderTarget(), nullptr);
    EXPECT_EQ(rs.GetRenderWindow("missing"), nullptr);
    EXPECT_EQ(rs.GetPrimaryRenderWindow(), nullptr);
    EXPECT_FALSE(rs.BeginScene());  // nothing to draw into
}

// Imports a file as a 1 x 1 texture whose red channel is the file's first byte.
class ByteTextureSerializer : public OrvoTextureSerializer {
public:
    bool Import(OrvoTexturePtr& texture) override {
        const OrvoDataStreamPtr& stream = texture->GetDataStream();
        // Refuses a missing or empty stream, because the first byte is read below without another
        // check.
        if (stream.IsNull() || stream->Size() == 0) return false;
        texture->SetWidth(1);
        texture->SetHeight(1);
        texture->SetNumMipmaps(0);
        texture->SetPixelFormat(ORVOPF_A8R8G8B8);
        // Size, mipmap count and format are set first, because the level buffer fetched next is
        // made to fit them.
        texture->CreateInternalResources();
        OrvoSharedPtr<OrvoPixelBuffer> level = texture->GetBuffer(0, 0);
        // One texel of four bytes, so the lock covers the whole level.
        uint8_t* p = static_cast<uint8_t*>(level->Lock(0, 4, OrvoBuffer::LOCK_DISCARD));
        p[0] = 0;
        p[1] = 0;
        // In memory A8R8G8B8 runs blue, green, red, alpha, so byte 2 is red. A file that starts
        // with 'A' (0x41) becomes the texel 0xFF410000.
        p[2] = static_cast<const uint8_t*>(stream->Buffer())[0];
        p[3] = 255;
        level->Unlock();
        // Comes after the unlock, when the written bytes are complete, and before the texture is
        // used.
        texture->UpdateContents();
        // Counts successful imports alone, which lets the test tell how many load steps have
        // really done work.
        ++imports;
        return true;
    }
    unsigned int Export(OrvoTexturePtr&, OrvoDataStreamPtr&) override { return 0; }
    int imports = 0;
};

// Loading the group does not import its textures at once. They wait, and one is imported per call
// that renders windows, so two files need two calls. The first call must not finish both.
TEST(HeadlessBaseOperations, EveryRenderOfWindowsRunsOneBackgroundLoadStep) {
    platform::ReportCapture capture;  // no Resources.xml here
    // The process id in the name keeps test processes that run side by side out of each other's
    // folder.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("orvo-render-load-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    // The stream is a temporary, closed at the end of the statement, so the byte is on disk before
    // the group is loaded.
    std::ofstream(folder / "a.tex") << "A";
    std::ofstream(folder / "b.tex") << "B";
    {
        // The inner block ends the lives of the managers and the serializer before the folder is
        // removed.
        OrvoRenderManager manager(nullptr);
        OrvoHeadlessBackend backend;  // its texture manager registers under "Texture"
        ByteTextureSerializer serializer;
        OrvoTextureManager::GetSingleton().RegisterSerializer("*.tex", &serializer);
        OrvoResourceGroupManager& groups = OrvoResourceGroupManager::GetSingleton();
        groups.AddResourceLocation((folder.string() + "/").c_str(), "Load", false);
        groups.LoadResourceGroup("Load", 0xF0000);
        OrvoTexturePtr a(OrvoTextureManager::GetSingleton().Get("a.tex", ""));
        OrvoTexturePtr b(OrvoTextureManager::GetSingleton().Get("b.tex", ""));
        ASSERT_FALSE(a.IsNull());
        ASSERT_FALSE(b.IsNull());
        EXPECT_FALSE(a->IsLoaded());
        OrvoHeadlessRenderSystem* rs = backend.GetRenderSystem();
        rs->RenderAllWindows();  // no windows, still one step
        // Checks the number of imports and not which file came first, so the test does not depend
        // on the loading order.
        EXPECT_EQ(serializer.imports, 1);
        rs->RenderWindow("missing");  // likewise
        EXPECT_EQ(serializer.imports, 2);
        EXPECT_TRUE(a->IsLoaded());
        EXPECT_TRUE(b->IsLoaded());
        // The imported texel is what the device samples.
        const OrvoRaster::TextureView* view = static_cast<OrvoHeadlessTexture*>(a.Get())->GetView();
        ASSERT_NE(view, nullptr);
        // 'A' is 0x41, so the expected texel is 0xFF410000: opaque, with the file's byte in red.
        EXPECT_EQ(view->levels[0].texels[0], 0xFF000000u | ('A' << 16));
        // The serializer lives on the stack and was registered by address, so it is taken out
        // before its scope ends.
        OrvoTextureManager::GetSingleton().UnregisterSerializer("*.tex");
        groups.DestroyAllResourceGroups();
    }
    std::filesystem::remove_all(folder);
}

// A record that no device has filled in reports 0 stages. One built from settings repeats their
// numbers, and the stage limit is also enforced on calls.
TEST(HeadlessCapabilities, SettingsReachTheCapabilityRecord) {
    OrvoRenderCapability empty;
    EXPECT_EQ(empty.GetMaxNumTexStage(), 0);

    OrvoHeadlessSettings settings;
    settings.nMaxTextureStages = 2;
    settings.nMaxSkinBones = 0;
    settings.nVertexVersion = 0x0101;
    settings.nPixelVersion = 0x0104;
    OrvoHeadlessRenderSystem rs(settings);
    EXPECT_EQ(rs.GetCap()->GetMaxNumTexStage(), 2);
    EXPECT_EQ(rs.GetCap()->GetMaxNumSkinBones(), 0);
    EXPECT_EQ(rs.GetCap()->GetVertexVersion(), 0x0101u);
    EXPECT_EQ(rs.GetCap()->GetPixelVersion(), 0x0104u);
    // Stages past the limit are refused like a device without them.
    OrvoTextureStageOperation op;
    // With a limit of 2 the valid stages are 0 and 1. Stage 2 is the first one past it, and its
    // state stays disabled.
    rs.SetTextureOperation(2, op);
    EXPECT_FALSE(rs.GetState().stages[2].enabled);
    rs.SetTextureOperation(1, op);
    EXPECT_TRUE(rs.GetState().stages[1].enabled);
}

// FromEnvironment reads the variables at the time of the call, so each case sets both and then
// builds new settings.
TEST(HeadlessCapabilities, EnvironmentOverridesOnlyValidNumbers) {
    struct Case {
        const char* stages;
        const char* bones;
        int expectedStages;
        int expectedBones;
    };
    // The defaults are 8 stages and 0 bones. "4" is taken as it is, "0x20" is read as hexadecimal
    // and gives 32, while "9", "-1", "two" and an empty text all end at the defaults.
    const Case cases[] = {{"4", "0", 4, 0}, {"9", "-1", 8, 0}, {"two", "0x20", 8, 32}, {"", "", 8, 0}};
    for (const Case& c : cases) {
        setenv("ORVO_RENDER_MAX_TEXTURE_STAGES", c.stages, 1);
        setenv("ORVO_RENDER_MAX_SKIN_BONES", c.bones, 1);
        const OrvoHeadlessSettings s = OrvoHeadlessSettings::FromEnvironment();
        EXPECT_EQ(s.nMaxTextureStages, c.expectedStages) << c.stages;
        EXPECT_EQ(s.nMaxSkinBones, c.expectedBones) << c.bones;
    }
    // The environment belongs to the whole process, so the variables are removed before other
    // tests build their settings.
    unsetenv("ORVO_RENDER_MAX_TEXTURE_STAGES");
    unsetenv("ORVO_RENDER_MAX_SKIN_BONES");
}

TEST(HeadlessProjection, ModesMapTheirCornersAsDocumented) {
    OrvoHeadlessRenderSystem rs;
    // Multiplies the matrix by a column vector and divides by w, which gives the coordinates after
    // projection. Points must be chosen so that w is not zero.
    auto project = [](const OrvoMat4A16& m, float x, float y, float z, float out[3]) {
        const OrvoVec4A16 p = m * OrvoVec4(x, y, z, 1);
        out[0] = p.x / p.w;
        out[1] = p.y / p.w;
        out[2] = p.z / p.w;
    };
    OrvoMat4A16 m;
    float p[3];
    // The 2D view's own settings: its entities lie at z = 0, which must be inside the depth
    // range (from -near to far), just behind its front. Mode 3 is the same 2D mapping, whatever
    // field of view and aspect the screens give.
    struct Corner {
        float x, y, z, px, py, pz;
    };
    // x from 0 to 1 maps to -1 to 1, and y from 0 down to -1 maps to 1 down to -1. Depth is (z +
    // 0.1) / 100.1: z = 0 gives about 0.001, z = -0.1 gives 0 and z = 100 gives 1.
    const Corner corners[] = {{0, 0, 0, -1, 1, 0.1f / 100.1f},
                              {1, -1, 0, 1, -1, 0.1f / 100.1f},
                              {0.5f, -0.5f, -0.1f, 0, 0, 0},
                              {0, -1, 100, -1, -1, 1}};
    // The two modes get different fields of view and aspects but share one table of expected
    // corners, so either value having an influence would show.
    for (int mode : {2, 3}) {
        if (mode == 2)
            rs.MakeProjectionMatrix2(m, 90, 1, 0.1f, 100);
        else
            rs.MakeProjectionMatrix3(m, 40, 4.0f / 3.0f, 0.1f, 100);
        for (const Corner& c : corners) {
            project(m, c.x, c.y, c.z, p);
            const std::string at = "mode " + std::to_string(mode) + " at " + std::to_string(c.x) + "," +
                                   std::to_string(c.y) + "," + std::to_string(c.z);
            EXPECT_NEAR(p[0], c.px, 1e-6f) << at;
            EXPECT_NEAR(p[1], c.py, 1e-6f) << at;
            EXPECT_NEAR(p[2], c.pz, 1e-6f) << at;
        }
    }

    // A perspective view that looks along positive z. Half of 90 degrees has tangent 1, so at z =
    // 1 the top edge is y = 1. At z = 10 with aspect 2 the right edge is x = 10 * 2 = 20.
    rs.MakeProjectionMatrix0(m, 90, 2, 1, 10);
    project(m, 0, 1, 1, p);  // top of the 90 degree view at the near plane
    EXPECT_NEAR(p[1], 1, 1e-5f);
    EXPECT_NEAR(p[2], 0, 1e-5f);
    project(m, 20, 0, 10, p);  // right edge at the far plane, aspect 2
    EXPECT_NEAR(p[0], 1, 1e-5f);
    EXPECT_NEAR(p[2], 1, 1e-5f);
    // Here x and y do not shrink with distance: x = 1 at z = 5 stays 1, where a perspective view
    // would give 0.2. Depth is linear over 0 to 10, so 5 gives 0.5, and a near plane of 0 is
    // allowed.
    rs.MakeProjectionMatrix1(m, 90, 1, 0, 10);
    project(m, 1, -1, 5, p);
    EXPECT_NEAR(p[0], 1, 1e-6f);
    EXPECT_NEAR(p[1], -1, 1e-6f);
    EXPECT_NEAR(p[2], 0.5f, 1e-6f);
}

TEST(HeadlessWindows, EngineMadeWindowClearsToItsBackground) {
    ScopedWindowSystem windows;
    OrvoHeadlessRenderSystem rs;
    OrvoRenderWindow* w = rs.CreateRenderWindow("test", 800, 600, false, nullptr, nullptr);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(rs.GetRenderWindow("test"), w);
    EXPECT_TRUE(w->IsPrimary());
    EXPECT_FALSE(w->IsExternal());
    // The stored size of a windowed engine-made window is the outer size, and the image has the
    // target's size.
    EXPECT_EQ(w->GetWidth(), 806u);
    EXPECT_EQ(w->GetHeight(), 625u);
    EXPECT_EQ(w->GetSavedStyle(), 0x16CA0000u);
    unsigned int clientWidth = 0, clientHeight = 0;
    ASSERT_TRUE(w->GetHandle()->GetClientSize(clientWidth, clientHeight));
    EXPECT_EQ(clientWidth, 800u);
    EXPECT_EQ(clientHeight, 600u);
    auto* hw = static_cast<OrvoHeadlessRenderWindow*>(w);
    rs.RenderAllWindows();
    EXPECT_EQ(hw->GetFramebuffer().width, 806u);
    EXPECT_EQ(hw->GetFramebuffer().height, 625u);
    EXPECT_EQ(hw->ReadPixel(0, 0), 0xFF0000FFu);  // opaque blue by default
    // The last pixel of an 806 by 625 image, so the clear covers the outer size and not just the
    // client area.
    EXPECT_EQ(hw->ReadPixel(805, 624), 0xFF0000FFu);

    w->SetBackgroundColor(OrvoColor(1, 0, 0, 1));
    rs.RenderWindow("test");
    EXPECT_EQ(hw->ReadPixel(400, 300), 0xFFFF0000u);
    // RenderAllWindows and RenderWindow each finished one frame of this window.
    EXPECT_EQ(hw->GetFrameCount(), 2u);
    // Each finished frame is presented to the native window.
    unsigned int presentedWidth = 0, presentedHeight = 0;
    uint32_t presentedPixel = 0;
    OrvoMemoryWindowSystem::GetPresented(w->GetHandle(), presentedWidth, presentedHeight, presentedPixel);
    EXPECT_EQ(presentedWidth, 806u);
    EXPECT_EQ(presentedHeight, 625u);
    EXPECT_EQ(presentedPixel, 0xFFFF0000u);

    // Full screen keeps the given size and the popup style.
    OrvoRenderWindow* full = rs.CreateRenderWindow("full", 320, 240, true, nullptr, nullptr);
    EXPECT_EQ(full->GetWidth(), 320u);
    EXPECT_EQ(full->GetSavedStyle(), 0x96000000u);
    // A primary window already exists, so the second one made does not become primary.
    EXPECT_FALSE(full->IsPrimary());
}

TEST(HeadlessWindows, RenderAllWindowsVisitsEveryWindowAsCurrentTarget) {
    ScopedWindowSystem windows;
    OrvoHeadlessRenderSystem rs;
    std::vector<std::string> order;
    // Created out of alphabetical order on purpose: the windows are visited by name, so a, b, c is
    // expected and not b, c, a.
    for (const char* name : {"b", "c", "a"}) {
        auto* w =
            static_cast<OrvoHeadlessRenderWindow*>(rs.CreateRenderWindow(name, 8, 8, true, nullptr, nullptr));
        // The presenter runs while its window is still the current target. The window pointer is
        // captured by value because it is a new variable on each pass of the loop.
        w->SetPresenter([&order, &rs, w](const OrvoRaster::Framebuffer&) {
            EXPECT_EQ(rs.GetCurrentRenderTarget(), w);
            order.push_back(w->GetName().c_str());
        });
    }
    rs.RenderAllWindows();
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "c"}));
    // The target is put back to null once the round is over.
    EXPECT_EQ(rs.GetCurrentRenderTarget(), nullptr);
    order.clear();
    rs.RenderWindow("c");
    EXPECT_EQ(order, std::vector<std::string>{"c"});
}

// Notes what the window's image holds when the scene draws it.
class PixelProbe : public OrvoRenderable {
public:
    OrvoHeadlessRenderWindow* pWindow = nullptr;
    // One entry per draw, so its length tells how often the scene was drawn as well as what was
    // seen.
    std::vector<uint32_t> seen;

protected:
    bool isVisible() const override { return true; }
    void Render() override { seen.push_back(pWindow->ReadPixel(0, 0)); }
};

TEST(HeadlessWindows, WindowDrawsItsSceneAfterClearing) {
    ScopedWindowSystem windows;
    platform::ReportCapture capture;  // no Resources.xml here
    OrvoHeadlessRenderSystem rs;
    OrvoRenderManager manager(&rs);
    auto* w =
        static_cast<OrvoHeadlessRenderWindow*>(rs.CreateRenderWindow("test", 4, 4, true, nullptr, nullptr));
    OrvoScene scene;
    PixelProbe* probe = new PixelProbe();
    probe->pWindow = w;
    scene << probe;
    rs.RenderAllWindows();
    // Without a scene the window is still cleared and finished, but nothing asks the probe to
    // draw.
    EXPECT_TRUE(probe->seen.empty());  // no scene attached
    w->SetScene(&scene);
    rs.RenderAllWindows();
    // The image is already cleared when the scene draws.
    EXPECT_EQ(probe->seen, std::vector<uint32_t>{0xFF0000FFu});
    // The scene is declared after the render system and so is destroyed first. Detaching it keeps
    // the window from holding a pointer to a dead scene.
    w->SetScene(nullptr);
}

TEST(HeadlessWindows, PrimaryWindowIsTheFirstByName) {
    ScopedWindowSystem windows;
    OrvoHeadlessRenderSystem rs;
    auto* z =
        static_cast<OrvoHeadlessRenderWindow*>(rs.CreateRenderWindow("zeta", 8, 8, true, nullptr, nullptr));
    auto* a =
        static_cast<OrvoHeadlessRenderWindow*>(rs.CreateRenderWindow("alpha", 8, 8, true, nullptr, nullptr));
    // The window made first is primary, although alpha sorts before zeta. Being first by name does
    // not count until alpha is marked as well.
    EXPECT_EQ(rs.GetPrimaryRenderWindow(), z);
    a->SetPrimary(true);
    EXPECT_EQ(rs.GetPrimaryRenderWindow(), a);
    // With no window being rendered, drawing goes to the primary window.
    EXPECT_EQ(rs.GetDrawTarget(), a);
}

TEST(HeadlessWindows, DuplicateNameIsReportedAndKeepsTheFirst) {
    ScopedWindowSystem windows;
    platform::ReportCapture capture;
    OrvoHeadlessRenderSystem rs;
    OrvoRenderWindow* first = rs.CreateRenderWindow("test", 8, 8, true, nullptr, nullptr);
    // The second request gets the existing window back and not null, and its 16 by 16 size is not
    // used to make another one.
    EXPECT_EQ(rs.CreateRenderWindow("test", 16, 16, true, nullptr, nullptr), first);
    EXPECT_EQ(rs.GetRenderWindows().size(), 1u);
    // Must hold before the first box is read below.
    ASSERT_EQ(capture.Boxes().size(), 1u);
    EXPECT_NE(capture.Boxes()[0].text.find("already exists"), std::string::npos);
}

TEST(HeadlessWindows, HostWindowGivesItsClientSizeWhenNoSizeIsGiven) {
    ScopedWindowSystem windows;
    OrvoHeadlessRenderSystem rs;
    OrvoWindowHandle host = windows.system.CreateHostWindow(40, 30, 640, 480, 0x16CA0000u);
    // A zero in one dimension is enough to take both from the host: the width is 0, and the 300
    // given as height gives way to the client height of 480.
    OrvoRenderWindow* w = rs.CreateRenderWindow("host", 0, 300, false, host, nullptr);
    EXPECT_TRUE(w->IsExternal());
    EXPECT_EQ(w->GetWidth(), 640u);
    EXPECT_EQ(w->GetHeight(), 480u);
    EXPECT_EQ(w->GetLeft(), 40);
    EXPECT_EQ(w->GetTop(), 30);
    // With both numbers given they win over the host's client size. The same host can carry more
    // than one render window.
    OrvoRenderWindow* sized = rs.CreateRenderWindow("sized", 320, 200, false, host, nullptr);
    EXPECT_EQ(sized->GetWidth(), 320u);
    EXPECT_EQ(sized->GetHeight(), 200u);
    // The host's window outlives the render window.
    rs.DestroyRenderWindow("host");
    EXPECT_FALSE(OrvoMemoryWindowSystem::IsDestroyed(host));
}

TEST(HeadlessWindows, ClosingWindowsAndTheQuitMessage) {
    ScopedWindowSystem windows;
    OrvoHeadlessRenderSystem rs;
    OrvoRenderWindow* primary = rs.CreateRenderWindow("main", 64, 64, false, nullptr, nullptr);
    OrvoRenderWindow* other = rs.CreateRenderWindow("other", 64, 64, false, nullptr, nullptr);
    // The handles are copied up front, because the render windows are gone once their close
    // messages have been handled.
    OrvoWindowHandle otherHandle = other->GetHandle(), primaryHandle = primary->GetHandle();
    ASSERT_TRUE(primary->IsPrimary());
    EXPECT_EQ(windows.system.WindowCount(), 2);

    // Closing a window that is not primary destroys it and its native window but posts no quit
    // message. Closing the primary one below does both.
    windows.system.SendMessage(otherHandle, ORVO_WM_CLOSE);
    EXPECT_EQ(rs.GetRenderWindow("other"), nullptr);
    EXPECT_TRUE(OrvoMemoryWindowSystem::IsDestroyed(otherHandle));
    EXPECT_FALSE(windows.system.QuitPosted());

    windows.system.SendMessage(primaryHandle, ORVO_WM_CLOSE);
    EXPECT_EQ(rs.GetRenderWindow("main"), nullptr);
    EXPECT_TRUE(windows.system.QuitPosted());
    EXPECT_EQ(windows.system.QuitCode(), 0);
    EXPECT_EQ(windows.system.WindowCount(), 0);
}

TEST(HeadlessWindows, DraggingStopsAtTheMinimumTrackSize) {
    ScopedWindowSystem windows;
    OrvoHeadlessRenderSystem rs;
    OrvoRenderWindow* w = rs.CreateRenderWindow("test", 300, 300, false, nullptr, nullptr);
    struct Case {
        int width, height;
        unsigned int clientWidth, clientHeight;
    };
    // Dragging sets the outer size, which is held at 100 by 100 or more. 50 by 40 becomes 100 by
    // 100, and taking off the frame's 6 and 25 leaves 94 by 75. 506 by 425 leaves 500 by 400.
    const Case cases[] = {{50, 40, 100 - 6, 100 - 25}, {100, 100, 94, 75}, {506, 425, 500, 400}};
    for (const Case& c : cases) {
        windows.system.DragSize(w->GetHandle(), c.width, c.height);
        // Zeros make the window take its size from the native client area.
        w->Resize(0, 0);
        EXPECT_EQ(w->GetWidth(), c.clientWidth) << c.width;
        EXPECT_EQ(w->GetHeight(), c.clientHeight) << c.height;
    }
    // The framebuffer follows the target's size on the next render.
    rs.RenderAllWindows();
    EXPECT_EQ(static_cast<OrvoHeadlessRenderWindow*>(w)->GetFramebuffer().width, 500u);
}

TEST(HeadlessWindows, ResetRepositionAndToggle) {
    ScopedWindowSystem windows;
    OrvoHeadlessRenderSystem rs;
    OrvoRenderWindow* w = rs.CreateRenderWindow("test", 200, 100, false, nullptr, nullptr);
    // The vertical position comes first: 10 is the top and 20 the left.
    w->Reposition(10, 20);
    EXPECT_EQ(w->GetLeft(), 20);
    EXPECT_EQ(w->GetTop(), 10);

    const unsigned int width = w->GetWidth();
    // Without a handle Reset changes the full screen flag and ignores the 1024 by 768.
    w->Reset(1024, 768, true, nullptr, nullptr);
    EXPECT_TRUE(w->IsFullScreen());
    EXPECT_FALSE(w->IsExternal());
    EXPECT_EQ(w->GetWidth(), width);  // nothing else changes without a handle

    OrvoWindowHandle host = windows.system.CreateHostWindow(5, 6, 320, 240, 0);
    // With a host handle Reset moves the render window over to it and, as the size is zero, takes
    // size and position from the host.
    w->Reset(0, 0, false, host, nullptr);
    EXPECT_TRUE(w->IsExternal());
    EXPECT_EQ(w->GetHandle(), host);
    EXPECT_EQ(w->GetWidth(), 320u);
    EXPECT_EQ(w->GetLeft(), 5);

    OrvoRenderWindow* t = rs.CreateRenderWindow("toggle", 64, 64, false, nullptr, nullptr);
    // Reset sets the flag, and the toggle then brings the native style in line with it. It does
    // not flip the flag itself.
    t->Reset(0, 0, true, nullptr, nullptr);
    t->ToggleFullscreenOrWindowed();
    // The mask clears bits of the windowed style and the last term adds the top one: 0x16CA0000
    // becomes 0x16020000 and then 0x96020000. Going back must restore the full windowed style.
    EXPECT_EQ(t->GetHandle()->GetStyle(), (0x16CA0000u & 0xFF33FFFFu) | 0x80000000u);
    t->Reset(0, 0, false, nullptr, nullptr);
    t->ToggleFullscreenOrWindowed();
    EXPECT_EQ(t->GetHandle()->GetStyle(), 0x16CA0000u);
}

TEST(HeadlessWindows, ReadBackSavesAsPng) {
    ScopedWindowSystem windows;
    OrvoHeadlessRenderSystem rs;
    auto* w =
        static_cast<OrvoHeadlessRenderWindow*>(rs.CreateRenderWindow("test", 32, 16, true, nullptr, nullptr));
    w->SetBackgroundColor(OrvoColor(0, 1, 0, 1));
    rs.RenderAllWindows();
    const std::string path =
        (std::filesystem::temp_directory_path() / ("orvo-window-" + std::to_string(::getpid()) + ".png"))
            .string();
    ASSERT_TRUE(w->SaveImage(path));
    uint32_t width = 0, height = 0;
    std::vector<uint32_t> pixels;
    ASSERT_TRUE(OrvoRaster::LoadPng(path, width, height, pixels));
    // The pixels are in memory by now, so the file can go before the checks, which may fail.
    std::remove(path.c_str());
    EXPECT_EQ(width, 32u);
    EXPECT_EQ(height, 16u);
    // Compares all 32 * 16 = 512 pixels exactly, so saving and loading must keep the order, the
    // channels and the alpha.
    EXPECT_EQ(pixels, w->GetFramebuffer().color);
}

#ifdef ORVO_RENDER_PLUGIN_PATH
TEST(HeadlessPlugin, ModuleStartsAndStopsItsRenderSystem) {
    // Declared first and so destroyed last: the manager and the window system are gone before the
    // module object is.
    platform::Module module;
    ASSERT_TRUE(module.Load(ORVO_RENDER_PLUGIN_PATH)) << module.Error();
    EXPECT_NE(std::string(ORVO_RENDER_PLUGIN_PATH).find(std::string(platform::kRenderModulePath)),
              std::string::npos);
    auto start = module.FindFunction<void (*)()>("DllStartPlugin");
    auto stop = module.FindFunction<void (*)()>("DllStopPlugin");
    auto get = module.FindFunction<OrvoRenderSystem* (*)()>("OrvoRenderPluginGetSystem");
    // The three are called through plain pointers, so none may be null from here on.
    ASSERT_TRUE(start && stop && get);
    // Has to exist before the start routine runs, because that routine registers its system with
    // it.
    OrvoRenderManager manager(nullptr);
    start();
    OrvoRenderSystem* rs = get();
    ASSERT_NE(rs, nullptr);
    // The start routine registered its system with the engine's render manager.
    EXPECT_EQ(manager.GetRenderSystem(), rs);
    EXPECT_EQ(manager.GetRenderSystems().Num(), 1);
    EXPECT_EQ(rs->GetCap()->GetMaxNumTexStage(), 8);
    ScopedWindowSystem windows;
    OrvoRenderWindow* w = rs->CreateRenderWindow("test", 16, 16, true, nullptr, nullptr);
    ASSERT_NE(w, nullptr);
    rs->RenderAllWindows();
    // Called while the manager and the window system still exist. The render system and its window
    // must not be used after this, which is why the checks below go through get and the manager.
    stop();
    EXPECT_EQ(get(), nullptr);
    EXPECT_EQ(manager.GetRenderSystem(), nullptr);
    EXPECT_EQ(manager.GetRenderSystems().Num(), 0);
}
TEST(HeadlessPlugin, RenderManagerLoadsItFromThePluginRoot) {
    // "Resources.xml" names the build's program folder as the plug-in root; the manager appends
    // the render module's path to it.
    const std::string pluginPath = ORVO_RENDER_PLUGIN_PATH;
    // Cuts the module path off the end of the full path. This needs the path to end in exactly
    // that text: a path of 50 characters with a module path of 20 keeps its first 30.
    const std::string root =
        pluginPath.substr(0, pluginPath.size() - std::strlen(platform::kRenderModulePath));
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("orvo-render-plugin-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string config = (folder / "Resources.xml").string();
    {
        // The inner block closes the stream, so the configuration is completely written before a
        // manager reads it.
        std::ofstream out(config);
        out << "<?xml version=\"1.0\"?>\n<Resources><Plugins><Location>" << root
            << "</Location></Plugins></Resources>\n";
    }
    // The configuration file name is shared by the whole process, so the old one is kept and put
    // back at the end for the tests that follow.
    const OrvoString previous = OrvoResourceGroupManager::GetConfigurationFile();
    OrvoResourceGroupManager::SetConfigurationFile(config.c_str());
    {
        ScopedWindowSystem windows;
        // Built without an argument, unlike the managers given null above, and it has a render
        // system straight away with no call to the start routine here.
        OrvoRenderManager manager;
        OrvoRenderSystem* rs = manager.GetRenderSystem();
        ASSERT_NE(rs, nullptr);
        OrvoRenderWindow* w = rs->CreateRenderWindow("test", 32, 24, false, nullptr, nullptr);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(rs->GetRenderWindow("test"), w);
        EXPECT_EQ(rs->GetPrimaryRenderWindow(), w);
        rs->RenderAllWindows();
    }
    OrvoResourceGroupManager::SetConfigurationFile(previous);
    std::filesystem::remove_all(folder);
}
#endif

}  // namespace
