// The painted updater dialog: frames painted from the dialog's state and checked by pixel, the
// window (SDL's dummy driver: no screen, the pixels kept) showing them, and a whole update run
// in the window ended by a click.

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "LauncherTestSupport.h"
#include "launcher/MessageWindow.h"
#include "launcher/QuitSignal.h"
#include "launcher/UpdateDlgPainter.h"
#include "launcher/UpdateWindow.h"
#include "platform/Clock.h"
#include "platform/Report.h"
#include "platform/SettingsStore.h"
#include "support/DisplayEnv.h"

namespace {

using launcher_test::HttpServer;
using launcher_test::MakeZip;
using orvotest::TempFolder;

const char* const kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// SDL's dummy video driver for one scope (the test program may run outside ctest).
class DummyVideo {
public:
    DummyVideo() {
        const char* old = std::getenv("SDL_VIDEODRIVER");
        m_bHad = old != nullptr;
        if (m_bHad) m_strOld = old;
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    }
    ~DummyVideo() {
        if (m_bHad) {
            ::setenv("SDL_VIDEODRIVER", m_strOld.c_str(), 1);
        } else {
            ::unsetenv("SDL_VIDEODRIVER");
        }
    }

private:
    bool m_bHad = false;
    std::string m_strOld;
};

bool IsDark(uint32_t c) {
    return ((c >> 16) & 0xFF) < 0x80 && ((c >> 8) & 0xFF) < 0x80 && (c & 0xFF) < 0x80;
}

// Whether any pixel of the rectangle is dark (text drawn in it).
bool HasDarkPixel(const CDlgBitmap& bitmap, const CDlgRect& rect) {
    for (int y = rect.m_nY; y < rect.Bottom(); ++y) {
        for (int x = rect.m_nX; x < rect.Right(); ++x) {
            if (IsDark(bitmap.GetPixel(x, y))) return true;
        }
    }
    return false;
}

int Brightness(uint32_t c) {
    return int((c >> 16) & 0xFF) + int((c >> 8) & 0xFF) + int(c & 0xFF);
}

class UpdateDlgPainterTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_Font.Load(kFont, 12);
        m_Bold.Load(kFont, 12);
        if (!m_Font.IsLoaded())
            GTEST_SKIP() << "no font at " << kFont << " (Debian package fonts-dejavu-core)";
        CUpdateDlg dialog("", nullptr, nullptr, nullptr);  // the controls as the dialog starts
        m_State.m_mapControls = dialog.GetControls();
    }
    CDlgBitmap Paint() const {
        CDlgBitmap frame;
        m_Painter.Paint(m_State, frame);
        return frame;
    }
    CDlgRect Rect(int id) const { return CUpdateDlgPainter::ControlRect(id, m_State.m_bFileRowShown); }

    CDlgSkin m_Skin;
    CDlgFont m_Font, m_Bold;
    CUpdateDlgPainter m_Painter{m_Skin, m_Font, m_Bold};
    CDlgPaintState m_State;
};

TEST_F(UpdateDlgPainterTest, BackgroundTextsAndButtonsComeFromTheSkin) {
    const CDlgBitmap frame = Paint();
    ASSERT_EQ(frame.GetWidth(), 628);
    ASSERT_EQ(frame.GetHeight(), 579 - CUpdateDlgPainter::kRowHeight);  // the file row starts hidden
    EXPECT_EQ(frame.GetPixel(300, 2), m_Skin.Get(BMP_TOP).GetPixel(300, 2) | 0xFF000000u);
    EXPECT_EQ(frame.GetPixel(300, frame.GetHeight() - 1),
              m_Skin.Get(BMP_BOTTOM).GetPixel(300, 7) | 0xFF000000u);
    // Headings on the tint, other texts on white, each with its text.
    const CDlgRect heading = Rect(IDC_LEFT_HEADING), speed = Rect(IDC_SPEED);
    EXPECT_EQ(frame.GetPixel(heading.Right() - 2, heading.m_nY + 2), DLG_TINT);
    EXPECT_EQ(frame.GetPixel(speed.Right() - 2, speed.m_nY + 2), 0xFFFFFFFFu);
    EXPECT_TRUE(HasDarkPixel(frame, heading));
    EXPECT_TRUE(HasDarkPixel(frame, Rect(IDC_STATUS)));
    EXPECT_FALSE(HasDarkPixel(frame, Rect(IDC_OVERALL_PERCENT)));  // no percentage yet
    // Play is disabled, Exit normal: inner pixels of their images.
    const CDlgBitmap& buttons = m_Skin.Get(BMP_BUTTONS);
    const CDlgRect play = Rect(IDC_PLAY), exit = Rect(IDC_EXIT);
    EXPECT_EQ(play.m_nY, 510 - CUpdateDlgPainter::kRowHeight);
    EXPECT_EQ(frame.GetPixel(play.m_nX + 8, play.m_nY + 26), buttons.GetPixel(2 * 125 + 8, 26) | 0xFF000000u);
    EXPECT_EQ(frame.GetPixel(exit.m_nX + 8, exit.m_nY + 26), buttons.GetPixel(7 * 125 + 8, 26) | 0xFF000000u);
    // Hovering and pressing change Exit's image; a hidden verdict shows nothing.
    m_State.m_nHover = IDC_EXIT;
    EXPECT_EQ(Paint().GetPixel(exit.m_nX + 8, exit.m_nY + 26),
              buttons.GetPixel(4 * 125 + 8, 26) | 0xFF000000u);
    m_State.m_nPressed = IDC_EXIT;
    EXPECT_EQ(Paint().GetPixel(exit.m_nX + 8, exit.m_nY + 26),
              buttons.GetPixel(5 * 125 + 8, 26) | 0xFF000000u);
    const CDlgRect verdict = Rect(IDC_VERDICT_NOT_MET);
    const uint32_t red = m_Skin.Get(BMP_VERDICT_NOT_MET).GetPixel(4, 9) | 0xFF000000u;
    EXPECT_NE(frame.GetPixel(verdict.m_nX + 4, verdict.m_nY + 9), red);
    m_State.m_mapControls[IDC_VERDICT_NOT_MET].m_bVisible = true;
    EXPECT_EQ(Paint().GetPixel(verdict.m_nX + 4, verdict.m_nY + 9), red);
    // News, when there is some, is written on the board.
    const CDlgRect news = CUpdateDlgPainter::NewsRect();
    EXPECT_FALSE(HasDarkPixel(frame, news));
    m_State.m_vecNews = {"Season three opens on Friday."};
    EXPECT_TRUE(HasDarkPixel(Paint(), news));
}

TEST_F(UpdateDlgPainterTest, BarsFillToTheirValueAndTheGlintRunsInEvenSeconds) {
    m_State.m_mapControls[IDC_OVERALL_BAR].m_nValue = 500;
    m_State.m_nOverallPhaseMs = 1500;  // an odd second: no glint
    const CDlgRect bar = Rect(IDC_OVERALL_BAR);
    const CDlgBitmap still = Paint();
    const int middle = bar.m_nY + bar.m_nHeight / 2;
    const uint32_t filled = still.GetPixel(bar.m_nX + bar.m_nWidth / 4, middle);
    const uint32_t empty = still.GetPixel(bar.m_nX + bar.m_nWidth * 3 / 4, middle);
    EXPECT_GT(int(filled & 0xFF), int((filled >> 16) & 0xFF) + 60);          // the fill is blue
    EXPECT_LT(std::abs(int(empty & 0xFF) - int((empty >> 16) & 0xFF)), 20);  // the trough is grey
    // Both ends follow the value: at 0 the left end is trough, at 1000 the right end is fill.
    m_State.m_mapControls[IDC_OVERALL_BAR].m_nValue = 1000;
    EXPECT_EQ(Paint().GetPixel(bar.Right() - 20, middle), filled);
    m_State.m_mapControls[IDC_OVERALL_BAR].m_nValue = 0;
    EXPECT_EQ(Paint().GetPixel(bar.m_nX + 20, middle), empty);

    // Half way through an even second the glint's head stands at (width + 128) / 2; it trails
    // 128 pixels behind and is cut where the fill ends.
    m_State.m_mapControls[IDC_OVERALL_BAR].m_nValue = 500;
    m_State.m_nOverallPhaseMs = 2500;
    const CDlgBitmap glinting = Paint();
    const int head = (bar.m_nWidth + 128) / 2, fillEnd = bar.m_nWidth / 2;
    const int at = (head - 128 + fillEnd) / 2;
    EXPECT_GT(Brightness(glinting.GetPixel(bar.m_nX + at, bar.m_nY + 8)),
              Brightness(still.GetPixel(bar.m_nX + at, bar.m_nY + 8)));
    EXPECT_EQ(glinting.GetPixel(bar.m_nX + bar.m_nWidth * 3 / 4, middle), empty);
    EXPECT_TRUE(CUpdateDlgPainter::IsGlintVisible(2500));
    EXPECT_FALSE(CUpdateDlgPainter::IsGlintVisible(1500));
}

TEST_F(UpdateDlgPainterTest, TheFileRowMovesTheButtonsAndClicksFindTheirControls) {
    m_State.m_bFileRowShown = true;
    for (int id : {int(IDC_FILE_BAR), int(IDC_FILE_LABEL), int(IDC_FILE_PERCENT)})
        m_State.m_mapControls[id].m_bVisible = true;
    m_State.m_mapControls[IDC_FILE_BAR].m_nValue = 1000;
    const CDlgBitmap frame = Paint();
    EXPECT_EQ(frame.GetHeight(), 579);
    const CDlgRect fileBar = Rect(IDC_FILE_BAR), play = Rect(IDC_PLAY);
    EXPECT_EQ(play.m_nY, 510);
    const uint32_t fill =
        frame.GetPixel(fileBar.m_nX + fileBar.m_nWidth / 2, fileBar.m_nY + fileBar.m_nHeight / 2);
    EXPECT_GT(int(fill & 0xFF), int((fill >> 16) & 0xFF) + 60);
    EXPECT_TRUE(HasDarkPixel(frame, Rect(IDC_FILE_LABEL)));

    const auto hit = [&](int id) {
        const CDlgRect r = Rect(id);
        return CUpdateDlgPainter::HitTest(r.m_nX + r.m_nWidth / 2, r.m_nY + r.m_nHeight / 2, m_State);
    };
    for (int id : {int(IDC_PLAY), int(IDC_EXIT), int(IDC_CLOSE), int(IDC_MINIMISE), int(IDC_AUTOPLAY)})
        EXPECT_EQ(hit(id), id);
    EXPECT_EQ(hit(IDC_STATUS), 0);  // texts drag the window
    EXPECT_EQ(CUpdateDlgPainter::HitTest(300, 100, m_State), 0);
    m_State.m_bFileRowShown = false;
    EXPECT_EQ(CUpdateDlgPainter::HitTest(play.m_nX + 5, play.m_nY + 50, m_State), 0);  // moved up
}

// Questions are answered as nobody at a window would; every one is recorded.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_root.Write("launch.conf",
                     "<UpdateConfiguration><Server Protocol='http' Host='127.0.0.1' Path='/up/' Port='" +
                         std::to_string(m_server.Port()) + "'/></UpdateConfiguration>");
        m_server.Put("/up/launch.conf", "<UpdateConfiguration/>");
        m_user.SetNumber("Software/HALM/RZK/AutoPlay", 0);
    }
    void ServeList(const std::string& body) {
        m_server.Put("/up/filelist.zip",
                     MakeZip(m_scratch, {{"filelist.xml", "<List Version='7'>" + body + "</List>"}}));
    }

    DummyVideo m_video;
    platform::FakeClock m_clock;  // retries and the fade pass at once
    platform::ScopedSystemClock m_useClock{m_clock};
    TempFolder m_root;
    TempFolder m_scratch;
    HttpServer m_server;
    platform::SettingsStore m_user{m_root / "config/user.conf"};
};

TEST_F(WindowTest, TheWindowShowsThePaintedFrame) {
    CUpdateWindowView view;
    CUpdateDlg dialog("", nullptr, &view, nullptr);
    view.Open(dialog);
    ASSERT_TRUE(view.GetWindow().IsOpen());
    EXPECT_TRUE(view.HasWindow());
    std::vector<uint32_t> shown;
    int width = 0, height = 0;
    ASSERT_TRUE(view.GetWindow().ReadBack(shown, width, height));
    const CDlgBitmap& frame = view.GetFrame();
    ASSERT_EQ(width, frame.GetWidth());
    ASSERT_EQ(height, frame.GetHeight());
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            ASSERT_EQ(shown[size_t(y) * width + x] & 0xFFFFFFu, frame.GetPixel(x, y) & 0xFFFFFFu)
                << x << "," << y;
    }
    view.Close(dialog);
    EXPECT_FALSE(view.GetWindow().IsOpen());
    EXPECT_TRUE(view.HasWindow());  // it was shown
}

void PushClick(int x, int y) {
    for (Uint32 type : {Uint32(SDL_MOUSEBUTTONDOWN), Uint32(SDL_MOUSEBUTTONUP)}) {
        SDL_Event event;
        SDL_zero(event);
        event.type = type;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.button.x = x;
        event.button.y = y;
        SDL_PushEvent(&event);
    }
}

void PushKey(SDL_Scancode scancode) {
    SDL_Event key;
    SDL_zero(key);
    key.type = SDL_KEYDOWN;
    key.key.keysym.scancode = scancode;
    SDL_PushEvent(&key);
}

// Bounded waits of the "user" thread for what the window shows (real time: the dialog runs).
template <class Condition>
bool WaitFor(Condition condition) {
    for (int i = 0; i < 6000; ++i) {
        if (condition()) return true;
        platform::MonotonicClock().SleepMicroseconds(10000);
    }
    return false;
}

// A whole run in the window: the update finishes, Play is enabled and a click on it ends the
// dialog with OK. Before that, Escape asks whether to quit, in a panel over the dialog, and
// Escape again answers No.
TEST_F(WindowTest, AnUpdateInTheWindowEndsWithAClickOnPlay) {
    ServeList("");
    platform::ReportCapture reports;
    CUpdateWindowView view;
    CUpdater updater(m_root.Path());
    CUpdateDlg dialog("", &updater, &view, &m_user);
    std::atomic<bool> asked{false};
    std::thread user([&] {
        if (!WaitFor([&] { return dialog.GetControl(IDC_PLAY).m_bEnabled; })) return;
        PushKey(SDL_SCANCODE_ESCAPE);
        asked = WaitFor([&] { return view.GetQuestionButtons().size() == 2; });
        PushKey(SDL_SCANCODE_ESCAPE);
        WaitFor([&] { return view.GetQuestionButtons().empty(); });
        const CDlgRect play = CUpdateDlgPainter::ControlRect(IDC_PLAY, false);
        PushClick(play.m_nX + play.m_nWidth / 2, play.m_nY + play.m_nHeight / 2);
    });
    EXPECT_EQ(dialog.RunModal(), RESULT_OK);
    user.join();
    EXPECT_TRUE(asked);
    EXPECT_TRUE(view.HasWindow());
    // A question without a caption is logged as its text alone.
    const std::vector<std::string> logged = reports.DebugTexts();
    EXPECT_NE(std::find(logged.begin(), logged.end(), "Quit the update program?\n"), logged.end())
        << reports.DebugOutputText();
    EXPECT_EQ(reports.DebugOutputText().find("[]"), std::string::npos);
    // The last frame shows the finished update: Play enabled (its normal or hover image).
    const CDlgBitmap& frame = view.GetFrame();
    const CDlgRect play = CUpdateDlgPainter::ControlRect(IDC_PLAY, false);
    const uint32_t shown = frame.GetPixel(play.m_nX + 8, play.m_nY + 26);
    const CDlgSkin skin;
    EXPECT_TRUE(shown == (skin.Get(BMP_BUTTONS).GetPixel(3 * 125 + 8, 26) | 0xFF000000u) ||
                shown == (skin.Get(BMP_BUTTONS).GetPixel(0 * 125 + 8, 26) | 0xFF000000u));
    EXPECT_EQ(view.GetPaintedState().m_mapControls.at(IDC_FILES).m_strText, "Has no update");
}

// A question from the engine's download thread is shown on the window's thread while that
// thread waits; a click on its No ends the dialog.
TEST_F(WindowTest, QuestionsFromTheEngineAreAnsweredInTheWindow) {
    ServeList("<File Path='missing.txt' Md5='" + launcher_test::Md5Hex("x") + "' Size='1'/>");
    platform::ReportCapture reports;
    CUpdateWindowView view;
    CUpdater updater(m_root.Path());
    CUpdateDlg dialog("", &updater, &view, &m_user);
    std::thread user([&] {
        if (!WaitFor([&] { return view.GetQuestionButtons().size() == 2; })) return;
        const CDlgRect no = view.GetQuestionButtons()[1];
        PushClick(no.m_nX + no.m_nWidth / 2, no.m_nY + no.m_nHeight / 2);
    });
    EXPECT_EQ(dialog.RunModal(), RESULT_CANCEL);
    user.join();
    EXPECT_NE(reports.DebugOutputText().find("[Error] Error (404) happens while downloading file "
                                             "'missing.txt'. Do you want to keep on download?"),
              std::string::npos);
}

// A quit signal ends the dialog in the window at once, also while a question is shown over it
// (here "Quit the update program?", which it answers No), as without a display.
TEST_F(WindowTest, AQuitSignalEndsTheWindowWhileItAsks) {
    ServeList("");
    CQuitSignal::Install();
    CQuitSignal::CListening listening;
    CUpdateWindowView view;
    CUpdater updater(m_root.Path());
    CUpdateDlg dialog("", &updater, &view, &m_user);
    std::atomic<bool> asked{false};
    std::thread user([&] {
        if (!WaitFor([&] { return dialog.GetControl(IDC_PLAY).m_bEnabled; })) return;
        PushKey(SDL_SCANCODE_ESCAPE);
        asked = WaitFor([&] { return view.GetQuestionButtons().size() == 2; });
        std::raise(SIGTERM);
    });
    const int result = dialog.RunModal();
    user.join();
    EXPECT_EQ(CQuitSignal::GetRequest(), SIGTERM);
    CQuitSignal::Clear();
    EXPECT_TRUE(asked);
    EXPECT_EQ(result, RESULT_CANCEL);
    EXPECT_TRUE(updater.IsStopped());
    EXPECT_FALSE(view.GetWindow().IsOpen());
}

// A window that cannot show on a screen (no X server on the display named) ends the dialog at
// once with Cancel, said on the console: no update runs that nobody could follow, and no Play
// (Auto Play is off here) waits for a click nobody can give.
TEST_F(WindowTest, ADialogThatCannotShowSaysSoAndEnds) {
    if (std::filesystem::exists("/dev/dri")) GTEST_SKIP() << "a DRM device here: SDL's fallback has a screen";
    orvotest::RefusingDisplay refusing;
    ASSERT_FALSE(refusing.Display().empty());
    orvotest::ScopedEnv driver("SDL_VIDEODRIVER", nullptr);
    orvotest::ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
    orvotest::ScopedEnv display("DISPLAY", refusing.Display().c_str());
    ServeList("");
    platform::ReportCapture reports;
    CUpdateWindowView view;
    CUpdater updater(m_root.Path());
    CUpdateDlg dialog("", &updater, &view, &m_user);
    // A safety net, not part of the behaviour: a dialog that ran anyway is ended by Play.
    std::atomic<bool> ended{false};
    std::thread net([&] {
        for (int i = 0; i < 1000 && !ended; ++i) {
            if (dialog.GetControl(IDC_PLAY).m_bEnabled) dialog.PostCommand(IDC_PLAY);
            platform::MonotonicClock().SleepMicroseconds(10000);
        }
    });
    const int result = dialog.RunModal();
    ended = true;
    net.join();
    EXPECT_EQ(result, RESULT_CANCEL);
    EXPECT_FALSE(view.HasWindow());
    EXPECT_EQ(m_server.Requests("/up/launch.conf"), 0);
    const std::vector<platform::ReportCapture::Box> boxes = reports.Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "The update window cannot be shown (no X server listens on the display " +
                                 refusing.Display() + "): the update ends.");
}

// A message box before the dialog: its text and OK on a panel of the dialog's look, answered by
// Enter or a click on OK; a quit signal closes it at once, unanswered, and stays requested for
// the launcher to end on.
TEST(MessageWindowTest, TheBoxIsAnsweredOrClosedByAQuitSignal) {
    DummyVideo video;
    CDlgFont font;
    if (!font.Load(kFont, 12))
        GTEST_SKIP() << "no font at " << kFont << " (Debian package fonts-dejavu-core)";
    for (const char* answer : {"key", "click"}) {
        SCOPED_TRACE(answer);
        CMessageWindow box;
        ASSERT_TRUE(box.Open("", "Game is running"));
        ASSERT_TRUE(box.GetWindow().IsOpen());
        const CDlgBitmap& frame = box.GetFrame();
        const CDlgRect button = box.GetButton();
        EXPECT_TRUE(HasDarkPixel(frame, {16, 16, frame.GetWidth() - 32, button.m_nY - 16})) << "the text";
        EXPECT_TRUE(HasDarkPixel(frame, button)) << "the button's label";
        if (std::string(answer) == "key") {
            PushKey(SDL_SCANCODE_RETURN);
        } else {
            PushClick(button.m_nX + button.m_nWidth / 2, button.m_nY + button.m_nHeight / 2);
        }
        EXPECT_TRUE(box.Run());
        EXPECT_FALSE(box.GetWindow().IsOpen());
    }
    CQuitSignal::Install();
    CQuitSignal::CListening listening;
    std::raise(SIGTERM);
    CMessageWindow box;
    ASSERT_TRUE(box.Open("", "Game is running"));
    EXPECT_FALSE(box.Run());
    EXPECT_FALSE(box.GetWindow().IsOpen());
    EXPECT_EQ(CQuitSignal::GetRequest(), SIGTERM);
    CQuitSignal::Clear();
}

// A question painted over the dialog dims it and shows its text and buttons.
TEST_F(UpdateDlgPainterTest, AQuestionIsAPanelOverTheDialog) {
    const CDlgBitmap plain = Paint();
    m_State.m_Question.m_bShown = true;
    m_State.m_Question.m_strCaption = "Error";
    m_State.m_Question.m_strText =
        "Error (404) happens while downloading file 'missing.txt'. Do you want to keep on download?";
    m_State.m_Question.m_vecButtons = {"Yes", "No"};
    const CDlgBitmap asking = Paint();
    const CDlgRect panel = m_Painter.QuestionRect(m_State);
    EXPECT_TRUE(HasDarkPixel(asking, panel));
    EXPECT_LT(Brightness(asking.GetPixel(5, 100)), Brightness(plain.GetPixel(5, 100)));  // dimmed
    const CDlgRect yes = m_Painter.QuestionButtonRect(m_State, 0),
                   no = m_Painter.QuestionButtonRect(m_State, 1);
    EXPECT_LT(yes.Right(), no.m_nX);
    EXPECT_EQ(m_Painter.HitTestQuestion(no.m_nX + 3, no.m_nY + 3, m_State), 1);
    EXPECT_EQ(m_Painter.HitTestQuestion(panel.m_nX + 3, panel.m_nY + 3, m_State), -1);
    // The dialog's own controls take no clicks meanwhile.
    const CDlgRect exit = Rect(IDC_EXIT);
    EXPECT_EQ(CUpdateDlgPainter::HitTest(exit.m_nX + 5, exit.m_nY + 5, m_State), 0);
}

}  // namespace
