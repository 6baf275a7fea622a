// The start-up and shut-down around the game window, the window procedure with the host's hook,
// the window operations and modes, and the engine started on the window.

#include "Render/OrvoRenderWindow.h"
#include "Shader/OrvoTexture.h"
#include "engine/kernel/kernel/WindowFixture.h"
#include "kernel/OrvoGLExt/OrvoGLBridge.h"
#include "kernel/ime.h"
#include "kernel/winmsg.h"
#include "platform/MessagePump.h"
#include "platform/WindowMessage.h"

namespace kerneltest {
namespace {

namespace wm = platform::wm;

// Gives npos when the part is missing, which callers have to rule out before they compare
// positions.
size_t Find(const std::string& text, const std::string& part) {
    return text.find(part);
}

// Checks the order of the start-up through the positions of its reports in one text, then that
// window, engine and input services exist. After the shut-down the window procedure is called
// directly to show that it posts nothing more.
TEST_F(WindowTest, StartUpBringsTheServicesUpInOrderAndShutDownStopsThem) {
    ORVO_InitForCppUser();
    StartWindow();
    const std::string text = m_reports.Text();
    const size_t version = Find(text, "ORVO <cpp user> Version: 0.5.1.0103");
    const size_t created = Find(text, "ORVO: OnCreate.");
    const size_t swap = Find(text, "ORVO: No swapping mouse button.");
    // npos is the largest size_t, so a missing later report would pass the order checks below.
    // These assertions have to come first.
    ASSERT_NE(version, std::string::npos);
    ASSERT_NE(created, std::string::npos);
    ASSERT_NE(swap, std::string::npos);
    EXPECT_LT(version, created);
    EXPECT_LT(created, swap);
    EXPECT_TRUE(KernelIsSystemReady());

    // The window, its placement at (0, 0) 500 x 500, the default title, the engine on it.
    platform::Window* window = KernelGamePlatformWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetTitle(), "Untitled");
    // The start values differ from the expected ones, so a call that wrote nothing would be
    // noticed.
    int x = -1, y = -1, w = 0, h = 0;
    ASSERT_TRUE(window->GetRect(x, y, w, h));
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(w, 500);
    EXPECT_EQ(h, 500);
    EXPECT_EQ(KernelGetWindowMode(), E_WM_WINDOW);
    // The function returns the address of the handle variable, hence the cast to a pointer to a
    // pointer. The engine's handle must be the same and lead to the same SDL window.
    void* handle = *static_cast<void**>(ORVO_GetGameWinHWNDP());
    auto* renderWindow = static_cast<OrvoRenderWindow*>(ORVO_GetMainRenderWindow());
    ASSERT_NE(renderWindow, nullptr);
    EXPECT_EQ(static_cast<void*>(renderWindow->GetHandle()), handle);
    EXPECT_EQ(static_cast<OrvoNativeWindow*>(handle)->GetSDLWindow(), window->GetSDLWindow());
    EXPECT_NE(ORVO_GetResourceGroupManager(), nullptr);
    EXPECT_NE(CIME::GetInstancePtr(), nullptr);
    EXPECT_NE(ORVO_GetDirectInputDevice(), nullptr);

    ORVO_TerminateSystem();
    EXPECT_TRUE(KernelIsSystemTerminated());
    EXPECT_EQ(CIME::GetInstancePtr(), nullptr);
    // The engine and the window stay until the process ends; the handlers do nothing now.
    EXPECT_NE(ORVO_GetMainRenderWindow(), nullptr);
    // Drops what the shut-down left in the queue, so that the check below sees just the events of
    // the two messages.
    TakeEvents();
    KernelGameWndProc(window, wm::Activate, 1, 0);
    KernelGameWndProc(window, wm::Size, 0, platform::MakeLParam(10, 10));
    EXPECT_TRUE(TakeEvents().empty());
}

TEST_F(WindowTest, ARegisteredTitleAndStylesShapeTheWindow) {
    ORVO_CCrWinArg windowArgs(nullptr, platform::style::OverlappedWindow, 0, nullptr);
    ORVO_CInitArg initArgs(nullptr);
    initArgs.SetCrWinArg(&windowArgs);
    // The second flag asks for fake full screen. Register therefore writes popup and topmost
    // styles into the host's arguments and keeps the host's own style aside for the return to
    // window mode.
    ASSERT_TRUE(initArgs.Register(true, true));
    EXPECT_EQ(windowArgs.m_WinStyle, platform::style::Popup);
    EXPECT_EQ(windowArgs.m_WinStyleEx, platform::style::ExTopmost);
    EXPECT_NE(windowArgs.m_hParentWin, nullptr);
    EXPECT_TRUE(initArgs.IsRequestFakeFullScreen());
    // The styles that window mode restores are the host's, with the topmost bit.
    EXPECT_EQ(KernelGetSavedStyle(), platform::style::OverlappedWindow);
    EXPECT_EQ(KernelGetSavedExStyle(), platform::style::ExTopmost);

    ORVO_InitSystem(true, E_CSA_ALL_INFO, false, 800, 600, u"Orvo – 测试");
    // This test starts the system directly, because it needs its own title, so it sets the flag
    // itself.
    m_bStarted = true;
    // The title goes in as UTF-16 and is read back as a narrow string, so its non-ASCII characters
    // must survive the conversion.
    EXPECT_EQ(KernelGamePlatformWindow()->GetTitle(), "Orvo – 测试");
    EXPECT_EQ(KernelGetWindowMode(), E_WM_FAKE_FULL_SCREEN);
    // Fake full screen covers the desktop; switching back gives 640 x 480 and the saved styles.
    int desktopW = 0, desktopH = 0;
    ASSERT_TRUE(platform::GetDesktopSize(desktopW, desktopH));
    int x, y, w, h;
    KernelGamePlatformWindow()->GetRect(x, y, w, h);
    EXPECT_EQ(w, desktopW);
    EXPECT_EQ(h, desktopH);
    ASSERT_TRUE(ORVO_SwitchWinFakeFullScr());
    EXPECT_EQ(KernelGetWindowMode(), E_WM_WINDOW);
    KernelGamePlatformWindow()->GetRect(x, y, w, h);
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);
    // The saved style comes back with the visible bit added, as the window is on screen.
    EXPECT_EQ(KernelGamePlatformWindow()->GetStyle(),
              platform::style::OverlappedWindow | platform::style::Visible);
    EXPECT_EQ(KernelGamePlatformWindow()->GetExStyle(), platform::style::ExTopmost);
    EXPECT_TRUE(m_reports.Contains("ORVO: Switch to window mode."));
}

TEST_F(WindowTest, RegisteringWithoutWindowArgumentsFailsButRegisters) {
    ORVO_CInitArg initArgs(nullptr);
    // The result is false because there are no window arguments to fill in, but the object is
    // registered all the same. A caller cannot take false to mean that nothing was stored.
    EXPECT_FALSE(initArgs.Register(true, false));
    EXPECT_EQ(KernelGetRegisteredInitArg(), &initArgs);
    EXPECT_FALSE(initArgs.Register(false, true));
    EXPECT_FALSE(initArgs.IsRequestFakeFullScreen());
}

TEST_F(WindowTest, TitlesAreCheckedAndCopiedIntoTheCaption) {
    // There is no window yet, so the title is refused.
    EXPECT_FALSE(ORVO_SetGameWinTitle("before the window"));
    StartWindow();
    // The limit lies between these two calls: 254 characters are refused and 253 are accepted.
    EXPECT_FALSE(ORVO_SetGameWinTitle(std::string(254, 'x').c_str()));
    EXPECT_TRUE(ORVO_SetGameWinTitle(std::string(253, 'x').c_str()));
    EXPECT_TRUE(ORVO_SetGameWinTitle("orvo < ver.0.5.1.0103 > output"));
    EXPECT_STREQ(KernelGetWindowCaption(), "orvo < ver.0.5.1.0103 > output~1");
    EXPECT_EQ(KernelGamePlatformWindow()->GetTitle(), "orvo < ver.0.5.1.0103 > output~1");
    // The cast picks the overload, as a bare nullptr would fit both. A null narrow title succeeds
    // and empties the caption, while a null wide title is refused further down.
    EXPECT_TRUE(ORVO_SetGameWinTitle(static_cast<const char*>(nullptr)));
    EXPECT_STREQ(KernelGetWindowCaption(), "");
    // The wide title leaves the caption alone.
    EXPECT_TRUE(ORVO_SetGameWinTitle(u"宽"));
    EXPECT_STREQ(KernelGetWindowCaption(), "");
    EXPECT_FALSE(ORVO_SetGameWinTitle(static_cast<const char16_t*>(nullptr)));
}

TEST_F(WindowTest, ClientSizeAndPositionFollowTheHost) {
    StartWindow();
    // The position is set first, and the later change of the client size must leave it at (10,
    // 20).
    ASSERT_TRUE(ORVO_SetGameWinPos(10, 20, 300, 200));
    ASSERT_TRUE(ORVO_SetGameWinClientSize(1024, 768));
    int w = 0, h = 0, x = 0, y = 0, ow = 0, oh = 0;
    KernelGamePlatformWindow()->GetClientSize(w, h);
    KernelGamePlatformWindow()->GetRect(x, y, ow, oh);
    EXPECT_EQ(w, 1024);
    EXPECT_EQ(h, 768);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 20);
    // The engine draws at the client size, so a frame (and a picture of it) has the window's
    // size; a size the window system reports later is taken from the window as it is then, and a
    // minimised window keeps its frames' size.
    auto* renderWindow = static_cast<OrvoRenderWindow*>(ORVO_GetMainRenderWindow());
    ASSERT_NE(renderWindow, nullptr);
    EXPECT_EQ(renderWindow->GetWidth(), 1024u);
    EXPECT_EQ(renderWindow->GetHeight(), 768u);
    renderWindow->Render();
    const OrvoTexturePtr picture = renderWindow->CopyToTexture();
    ASSERT_FALSE(picture.IsNull());
    EXPECT_EQ(picture->GetWidth(), 1024u);
    EXPECT_EQ(picture->GetHeight(), 768u);
    // The window is resized to 640 x 480 while the message claims 320 x 200. The engine ends up
    // with 640 x 480, so the numbers in the message are not what counts.
    KernelGamePlatformWindow()->SetClientSize(640, 480);
    KernelGameWndProc(KernelGamePlatformWindow(), wm::Size, 0, platform::MakeLParam(320, 200));
    EXPECT_EQ(renderWindow->GetWidth(), 640u);
    EXPECT_EQ(renderWindow->GetHeight(), 480u);
    // This message carries a size of zero. Taking it over would leave the engine with nothing to
    // draw on.
    KernelGameWndProc(KernelGamePlatformWindow(), wm::Size, platform::size_type::Minimized, 0);
    EXPECT_EQ(renderWindow->GetWidth(), 640u);
}

// The hook is a plain function pointer without a context argument of its own, so its answer and
// its records are globals. A test has to reset them before it installs the hook.
int32_t g_hookAnswer = E_WPR_SYS_PROC;
std::vector<ORVO_SWndProcArg> g_hooked;
int32_t RecordingHook(void* argument) {
    // Stores a copy, so the records stay readable after the window procedure has returned.
    g_hooked.push_back(*static_cast<ORVO_SWndProcArg*>(argument));
    return g_hookAnswer;
}

// Sends three close requests: one without permission, one with permission but stopped by the hook,
// and one that goes through. Just the last destroys the window and ends the loop.
TEST_F(WindowTest, TheHookSeesMessagesAndClosingNeedsPermission) {
    StartWindow();
    g_hooked.clear();
    g_hookAnswer = E_WPR_SYS_PROC;
    ORVO_SetGameWndProcCB(&RecordingHook);
    ORVO_SetPermitCloseWin(false);
    PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
    EXPECT_NE(Pump(), E_PSMR_QUIT);
    ASSERT_FALSE(g_hooked.empty());
    EXPECT_EQ(g_hooked.back().message, wm::Close);
    EXPECT_EQ(g_hooked.back().proc_result, 0);
    EXPECT_NE(KernelGamePlatformWindow(), nullptr);

    // A hook that answers "no system processing" keeps the window even when closing is allowed.
    ORVO_SetPermitCloseWin(true);
    g_hookAnswer = E_WPR_NO_SYS_PROC;
    PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
    Pump();
    // The record is copied before the hook answers, so this 1 does not come from the answer. With
    // closing forbidden the field was 0.
    EXPECT_EQ(g_hooked.back().proc_result, 1);
    EXPECT_NE(KernelGamePlatformWindow(), nullptr);

    // Closing destroys the window; the destruction posts the quit message and reaches no hook.
    g_hookAnswer = E_WPR_SYS_PROC;
    const size_t seen = g_hooked.size();
    PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
    EXPECT_EQ(Pump(), E_PSMR_QUIT);
    EXPECT_EQ(KernelGamePlatformWindow(), nullptr);
    // Exactly one more record, the close message. The destruction that follows it is not passed to
    // the hook.
    EXPECT_EQ(g_hooked.size(), seen + 1);
    for (const ORVO_SWndProcArg& record : g_hooked) EXPECT_NE(record.message, wm::Destroy);
    // With the window gone there is nothing left to quit, so the call reports failure.
    EXPECT_FALSE(ORVO_QuitApp());
    ORVO_SetGameWndProcCB(nullptr);
}

TEST_F(WindowTest, QuitAppEndsTheMainLoop) {
    StartWindow();
    ASSERT_TRUE(ORVO_QuitApp());
    EXPECT_EQ(Pump(), E_PSMR_QUIT);
    // The handle variable keeps the window's handle.
    EXPECT_NE(*static_cast<void**>(ORVO_GetGameWinHWNDP()), nullptr);
}

TEST_F(WindowTest, AFullScreenStartWithoutASizeIsFatal) {
    // A height of 0 is enough to make the resolution invalid, even with a usable width. The
    // fixture turns the fatal error into an exception that the test can catch.
    EXPECT_THROW(ORVO_InitSystem(true, E_CSA_ALL_INFO, true, 1024, 0, nullptr), FatalCaught);
    EXPECT_TRUE(m_reports.Contains("ORVO: Invalid render window resolution."));
}

TEST_F(WindowTest, SizeEventsCarryTheStartSizeInFullScreen) {
    ORVO_InitSystem(true, E_CSA_ALL_INFO, true, 800, 600, nullptr);
    m_bStarted = true;
    EXPECT_EQ(KernelGetWindowMode(), E_WM_FULL_SCREEN);
    // In real full screen the switch to fake full screen is refused.
    EXPECT_FALSE(ORVO_SwitchWinFakeFullScr());
    // Start-up may have queued events of its own. They are dropped here, so that the single size
    // event below belongs to the message sent next.
    TakeEvents();
    KernelGameWndProc(KernelGamePlatformWindow(), wm::Size, 0, platform::MakeLParam(320, 200));
    const auto sizes = OfKind(TakeEvents(), E_BE_WIN_SIZE);
    ASSERT_EQ(sizes.size(), 1u);
    // The message says 320 x 200, but in full screen the event carries the 800 x 600 of the start.
    EXPECT_EQ(sizes[0].wsize.client_width, 800);
    EXPECT_EQ(sizes[0].wsize.client_height, 600);
    // The display's mode has the start size: the engine keeps drawing at it.
    EXPECT_EQ(static_cast<OrvoRenderWindow*>(ORVO_GetMainRenderWindow())->GetWidth(), 800u);
}

TEST_F(WindowTest, TheHeadlessBackEndPresentsIntoTheGameWindow) {
    StartWindow();
    ORVO_SetBackgroundColor("test", 1.0f, 0.0f, 0.0f, 1.0f);
    auto* renderWindow = static_cast<OrvoRenderWindow*>(ORVO_GetMainRenderWindow());
    ASSERT_NE(renderWindow, nullptr);
    EXPECT_EQ(renderWindow->GetBackgroundColor().r, 1.0f);
    // The background has to be set before this call, since the picture just drawn is what the
    // window surface shows below.
    renderWindow->Render();
    SDL_Surface* surface = SDL_GetWindowSurface(KernelGamePlatformWindow()->GetSDLWindow());
    ASSERT_NE(surface, nullptr);
    // SDL asks for a lock before the pixels of some surfaces are read, and 0 means success. The
    // lock is released once the pixel has been taken.
    ASSERT_EQ(SDL_LockSurface(surface), 0);
    Uint8 r = 0, g = 0, b = 0;
    // Reads the top left pixel as one 32-bit value and lets SDL split it by the surface's format,
    // so the order of the colour channels does not matter.
    SDL_GetRGB(static_cast<const Uint32*>(surface->pixels)[0], surface->format, &r, &g, &b);
    SDL_UnlockSurface(surface);
    EXPECT_EQ(r, 255);
    EXPECT_EQ(g, 0);
    EXPECT_EQ(b, 0);
    // Names that no window has change nothing.
    ORVO_SetBackgroundColor("none", 0.0f, 1.0f, 0.0f, 1.0f);
    ORVO_SetScene(nullptr, nullptr);
    EXPECT_EQ(renderWindow->GetBackgroundColor().g, 0.0f);
}

TEST_F(WindowTest, ASoundFileOutsideEveryLocationOpensAsNull) {
    StartWindow();
    // Clears the start-up reports, so the last check proves that the failed calls report nothing.
    m_reports.Clear();
    EXPECT_EQ(KernelOpenSoundStream("nowhere.ogg"), nullptr);
    EXPECT_EQ(KernelOpenSoundStream(nullptr), nullptr);
    // A null stream is accepted and answered with -1, so a failed open can be passed on to close
    // or tell.
    EXPECT_EQ(KernelSoundStreamClose(nullptr), -1);
    EXPECT_EQ(KernelSoundStreamTell(nullptr), -1);
    EXPECT_EQ(m_reports.Text(), "");
}

}  // namespace
}  // namespace kerneltest
