#pragma once

// The out-of-match GUI as the game brings it up, in this process: a copy of the build's demo
// data as the working folder, the kernel started on its game window (headless) with the engine
// on the data's resource configuration (the headless back end and the plug-ins through the
// data's links) and its render window "test", the data pack in the kernel and the GUI, the GUI
// drawing through the engine as the game system sets it up, the system scheme, SETTINGS and
// SYSTEMINFO, then the global layer and the GUI state made, loaded and entered as the logo
// state does it. A frame runs the state's step, the GUI and the engine.
//
// The data's copy is the test program's, made by the first case that needs it, as no case
// changes it (a case that writes into the data folder writes only files of its own or puts back
// what it changed). The kernel on its window with the kernel's data pack is the suite's
// (GuiProcess): started by its first case and stopped once its last has run, so that a suite of
// another fixture, which may start a kernel of its own, never finds one running. Everything
// above them is the case's: every case runs in a game context of its own, made before anything
// of the case and dropped after its tear-down, so that what a case leaves published (a client,
// a command state, a recorder) is not seen by the next, and brings the GUI up and takes it down
// as the game does, so the tear-down must leave no settings, tables, events or tasks behind.
// So the cases run in one process, in any order.

// The SDL events the kernel pumps; not <SDL.h>, which brings in every processor intrinsic.
#include <SDL_events.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Backend/OrvoHeadlessRenderWindow.h"
#include "Engine/OrvoRenderManager.h"
#include "Object/OrvoScene.h"
#include "Render/OrvoRenderSystem.h"
#include "Resource/OrvoResourceGroupManager.h"
#include "api/ZuriRURIMain.h"
#include "data/GameObjects.h"
#include "data/GameSettings.h"
#include "data/SystemInfo.h"
#include "engine/kernel/kernel/KernelFixture.h"
#include "gui/GUIState.h"
#include "gui/shared/GlobalGUI.h"
#include "kernel/KernelSeams.h"
#include "kernel/event.h"
#include "kernel/framework.h"
#include "kernel/input.h"
#include "kernel/object.h"
#include "kernel/parsexml.h"
#include "kernel/system.h"
#include "platform/Clock.h"
#include "platform/Path.h"
#include "platform/Report.h"
#include "state/GameContext.h"
#include "support/GuiReportLines.h"
#include "support/ReportCapture.h"
#include "support/TempFolder.h"

namespace guitest {

// The GUI's reports (support/GuiReportLines.h).
using GuiLines = orvotest::GuiReportLines;

// The part of the bring-up no case changes, kept from case to case of a suite: the data's copy
// (made once for the program) as the working folder, and the kernel started on its game window
// over a fake clock (its fatal errors thrown, as the kernel's fixture does), with the render
// window "test" and the kernel's data pack.
class GuiProcess {
public:
    static GuiProcess& Get() {
        static GuiProcess process;
        return process;
    }
    ~GuiProcess() { Stop(); }

    const orvotest::TempFolder& Data() const { return m_Data; }
    OrvoHeadlessRenderWindow* Window() const { return m_pWindow; }

    // Starts what is not running; a failed start fails this case and every later one.
    void Start() {
        ASSERT_FALSE(m_bFailed) << "the GUI process's start failed in an earlier case";
        if (m_bStarted) return;
        m_bFailed = true;
        if (!m_bCopied) {
            std::error_code error;
            std::filesystem::copy(
                ORVO_DEMO_DATA_DIR, m_Data.Path(),
                std::filesystem::copy_options::recursive | std::filesystem::copy_options::copy_symlinks,
                error);
            ASSERT_FALSE(error) << "the demo data " << ORVO_DEMO_DATA_DIR << " cannot be copied ("
                                << error.message() << "): build orvo_demo_data";
            m_bCopied = true;
        }
        m_strPrevious = platform::CurrentFolder();
        ASSERT_TRUE(platform::ChangeCurrentFolder(m_Data.Path()));
        setenv("ORVO_RENDER", "headless", 1);
        OrvoResourceGroupManager::SetConfigurationFile(OrvoString((m_Data / "Resources.xml").c_str()));
        platform::SetSystemClock(&m_Clock);
        KernelSetScriptHost(&m_Script);
        ORVO_SetSysMessageSource(nullptr);  // the platform's own queue of the game window
        m_pFatal = std::make_unique<platform::ScopedFatalErrorHandler>(
            [](std::string_view message) { throw kerneltest::FatalCaught(std::string(message)); });
        ORVO_InitSystem(false, E_CSA_ALL_INFO, false, 800, 600, nullptr);
        m_bStarted = true;
        // The devices are wanted acquired from their creation; the first poll acquires them.
        Settle();
        OrvoRenderSystem* system = OrvoRenderManager::GetSingleton().GetRenderSystem();
        ASSERT_NE(system, nullptr);
        m_pWindow = static_cast<OrvoHeadlessRenderWindow*>(system->GetRenderWindow("test"));
        ASSERT_NE(m_pWindow, nullptr);
        ORVO_SetLoadXmlFromPack(true);
        ASSERT_TRUE(ORVO_LoadXdbPack("data00.dll", true));
        m_bFailed = false;
    }
    // Every pending window message handled, one input step 16 ms on, and no event left queued:
    // what the start leaves and what a case leaves, so that the next begins on empty queues.
    void Settle() {
        if (!m_bStarted) return;
        ORVO_EPumpSysMsgResult result;
        do {
            result = ORVO_PumpSystemMessage();
        } while (result == E_PSMR_BUSY ||
                 (result != E_PSMR_QUIT && SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)));
        m_Clock.Advance(16 * 1000);
        InputServiceRoutine();
        ORVO_RemoveAllEvent();
    }
    // The GUI on the kernel, as the game system brings it up: two render groups over layers 820
    // and 842, the main render window, the font folder (here the data's copy of the font), the
    // GUI's data pack and the system scheme.
    void BringUpGui() {
        ZURIRURI::InitSystem(nullptr, nullptr, &GuiLines::Get(), true, 2, true);
        ZURIRURI::SetOrvoGLLayerForRenderGrpEx(0, 820);
        ZURIRURI::SetOrvoGLLayerForRenderGrpEx(1, 842);
        ZURIRURI::SetOrvoGLRenderWin(m_pWindow);
        ZURIRURI::SetDynamicRenderZ(false);
        ZURIRURI::SetFontFileComPath((m_Data.Path() + "/Resource/font/").c_str());
        ASSERT_TRUE(ZURIRURI::LoadXdbPack("data00.dll", true));
        ASSERT_TRUE(ZURIRURI::LoadScheme("Resource\\xml\\GUI_scheme_sys.xml", nullptr, nullptr));
    }
    void TakeDownGui() {
        ZURIRURI::TermSystem();
        ZURIRURI::UnloadAllXdbPack();
    }
    // Ends the kernel and gives back the working folder; the data's copy stays for a next start.
    void Stop() {
        if (!m_bStarted) return;
        ORVO_UnloadAllXdbPack();
        ORVO_SetLoadXmlFromPack(false);
        if (!KernelIsSystemTerminated()) ORVO_TerminateSystem();
        ORVO_ReleaseKernelResources();
        ORVO_SetupGUIUpdate(nullptr);
        ORVO_SetupGUIRenderer(nullptr);
        KernelSetInput(nullptr);
        KernelSetImeCompositionCount(0);
        KernelSetScriptHost(nullptr);
        platform::SetSystemClock(nullptr);
        m_pFatal.reset();
        platform::ChangeCurrentFolder(m_strPrevious);
        m_bStarted = false;
        m_pWindow = nullptr;
    }

private:
    GuiProcess() = default;

    orvotest::TempFolder m_Data;
    platform::FakeClock m_Clock{1000000};
    kerneltest::CountingScriptHost m_Script;
    std::unique_ptr<platform::ScopedFatalErrorHandler> m_pFatal;
    std::string m_strPrevious;
    OrvoHeadlessRenderWindow* m_pWindow = nullptr;
    bool m_bCopied = false;
    bool m_bStarted = false;
    bool m_bFailed = false;
};

// How often a layout document subscribes each handler name (a control's "subscribeEvent"
// entries), for the screens' check that every handler is bound.
inline std::map<std::string, int> SubscribedHandlers(const char* path) {
    std::map<std::string, int> names;
    ORVO_CXmlElemList document, controls;
    EXPECT_TRUE(document.ParseFile(path)) << path;
    if (!document.GetChildElemList("layout", "control", controls)) return names;
    for (unsigned i = 0; i < controls.GetElemNum(); ++i) {
        ORVO_CXmlElemList events;
        if (!controls.GetChildElemList(i, "subscribeEvent", events)) continue;
        for (unsigned e = 0; e < events.GetElemNum(); ++e) {
            ORVO_CXmlElem event;
            events.GetElem(e, event);
            ++names[event["function"] != nullptr ? event["function"] : ""];
        }
    }
    return names;
}

class GuiStage : public ::testing::Test {
protected:
    static constexpr unsigned kWidth = 800, kHeight = 600;

    // The suite's kernel goes with its last case.
    static void TearDownTestSuite() { GuiProcess::Get().Stop(); }

    void SetUp() override {
        m_pGameState = std::make_unique<CGameContextScope>();
        GuiProcess::Get().Start();
        if (HasFatalFailure()) return;
        m_pWindow = GuiProcess::Get().Window();
        GuiLines::Get().lines.clear();
        MakeCaseGui();
    }
    void TearDown() override {
        DropCaseGui();
        EXPECT_EQ(SETTINGS, nullptr);
        EXPECT_EQ(SYSTEMINFO, nullptr);
        m_pGameState.reset();
    }

    // The case's GUI: the GUI brought up, SETTINGS and SYSTEMINFO, and, when the fixture wants
    // it, the global layer and the GUI state made, loaded and entered.
    void MakeCaseGui() {
        m_bGuiUp = true;
        GuiProcess::Get().BringUpGui();
        if (HasFatalFailure()) return;
        GameData_CreateSystemObjects();
        GameData_CreateGameObjects();
        SETTINGS->m_ScreenWidth = int32_t(kWidth);
        SETTINGS->m_ScreenHeight = int32_t(kHeight);
        if (Loaded()) Load();
    }
    // Everything MakeCaseGui made, gone, and no event or task left queued.
    void DropCaseGui() {
        if (m_pWindow != nullptr) m_pWindow->SetScene(nullptr);
        delete GUIState();
        delete GlobalGUI();
        GameData_DestroyGameObjects();
        if (m_bGuiUp) GuiProcess::Get().TakeDownGui();
        m_bGuiUp = false;
        GuiProcess::Get().Settle();
    }

    // Whether SetUp makes, loads and enters the GUI; a test that drives the load itself says no.
    virtual bool Loaded() const { return true; }

    // The objects of the logo state, the layer's load, the state's load and its entry.
    void Load() {
        new CGlobalGUI;
        new CGUIState;
        GlobalGUI()->Load();
        int steps = 0;
        while (GUIState()->LoadStep() != -1) ASSERT_LT(++steps, 200);
        Enter();
    }
    void Enter() {
        GUIState()->ResetStep();
        GUIState()->Execute(0, 0, nullptr);  // InitCB
        GUIState()->Execute(0, 0, nullptr);  // OpenCB, advancing at once
        m_pWindow->SetScene(GUIState()->GetScene());
    }
    // One frame of the state, the GUI and the engine.
    void Frame() {
        GUIState()->Execute(0, 0, nullptr);
        Draw();
    }
    // Frames until `done` says so (a screen reached a state, a camera flight ended), at most
    // `bound` of them; whether it did.
    bool FramesUntil(const std::function<bool()>& done, int bound = 600) {
        for (int i = 0; i < bound && !done(); ++i) Frame();
        return done();
    }
    // The GUI and the engine without the state's step, whose sky moves: still frames, to be
    // compared pixel by pixel.
    void Draw() {
        ZURIRURI::Update();
        ZURIRURI::Render();
        if (GUIState()->GetScene() != nullptr) GUIState()->GetScene()->Update(1.0f / 60.0f, false, true);
        OrvoRenderManager::GetSingleton().GetRenderSystem()->RenderAllWindows();
    }
    // The GUI's reports so far, for failure messages.
    static std::string GuiReports() {
        std::string text;
        for (const std::string& line : GuiLines::Get().lines) text += line + "\n";
        return text;
    }
    uint32_t Pixel(unsigned x, unsigned y) const { return m_pWindow->ReadPixel(x, y); }
    // Where a window lies on the frame, in whole pixels (its layout's place, unclipped).
    struct CPixelBox {
        unsigned x = 0, y = 0, w = 0, h = 0;
    };
    static CPixelBox PixelBox(const char* name) {
        ZURIRURI::CWidget window = ZURIRURI::GetWidget(name);
        const ORVOGUI::CVector2 at = window.GetPosition(true);
        const ORVOGUI::CSize size = window.GetSize(true);
        return {unsigned(at.x + 0.5f), unsigned(at.y + 0.5f), unsigned(size.width + 0.5f),
                unsigned(size.height + 0.5f)};
    }
    // Pixels of [x0, x1) x [y0, y1) whose colour differs from the background's.
    size_t Differing(unsigned x0, unsigned y0, unsigned x1, unsigned y1, uint32_t background) const {
        size_t n = 0;
        for (unsigned y = y0; y < y1 && y < kHeight; ++y)
            for (unsigned x = x0; x < x1 && x < kWidth; ++x) n += Pixel(x, y) != background;
        return n;
    }
    // Keeps the frame where ORVO_TEST_PNG_DIR says, to be looked at.
    void Save(const char* name) const {
        if (const char* folder = std::getenv("ORVO_TEST_PNG_DIR"))
            m_pWindow->SaveImage(std::string(folder) + "/" + name);
    }

    std::unique_ptr<CGameContextScope> m_pGameState;
    const orvotest::TempFolder& m_Data = GuiProcess::Get().Data();
    orvotest::ReportCapture m_Reports;
    OrvoHeadlessRenderWindow* m_pWindow = nullptr;
    bool m_bGuiUp = false;
};

}  // namespace guitest
