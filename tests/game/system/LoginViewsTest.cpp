// The terminal and window views through RunLoginDialog: the terminal's answers come from a pipe
// on standard input, the window's input from events put into SDL's queue on the dummy video
// driver. And the window's background pictures.

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "game/system/LoginTestSupport.h"
#include "system/LoginBitmap.h"
#include "system/LoginDialog.h"

namespace {

using logintest::LoginFolder;
using logintest::Script;

// What the login callback saw, and the answer it is to give: a test sets result before the dialog
// runs and reads logins and colours afterwards.
struct Seen {
    std::vector<std::string> logins;
    int32_t result = 0;
    std::set<uint32_t> colours;
};
// The callbacks are plain function pointers without access to the fixture, so they reach its
// record through this pointer. It is valid only while a LoginViews object lives.
Seen* g_pSeen = nullptr;

// The colours the login window shows while the login callback runs (0xRRGGBB).
std::set<uint32_t> WindowColours() {
    // The dialog's window is not handed to the test, so the low SDL window ids are tried in turn
    // and the first window with a four-byte pixel surface is taken.
    for (Uint32 id = 1; id < 64; ++id) {
        SDL_Window* window = SDL_GetWindowFromID(id);
        SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : nullptr;
        if (!surface || surface->format->BytesPerPixel != 4) continue;
        std::set<uint32_t> colours;
        // Every third pixel in both directions is enough: an area of 19 x 19 pixels still gets at
        // least six samples each way.
        for (int y = 0; y < surface->h; y += 3) {
            // The pitch counts bytes and may exceed the width times four, so the row is found by
            // bytes before the cast.
            const uint32_t* row = reinterpret_cast<const uint32_t*>(static_cast<uint8_t*>(surface->pixels) +
                                                                    y * surface->pitch);
            for (int x = 0; x < surface->w; x += 3) colours.insert(row[x] & 0xFFFFFFu);
        }
        return colours;
    }
    // Without a window, as in the terminal view, the set is empty.
    return {};
}

int32_t Connect(const char16_t* account, const char16_t* password, const char16_t*, const char* address,
                int32_t port, uintptr_t) {
    g_pSeen->logins.push_back(logintest::Narrow(account) + "/" + logintest::Narrow(password) + "@" + address +
                              ":" + std::to_string(port));
    // Overwritten at each login, so after several attempts the colours are those of the last one.
    g_pSeen->colours = WindowColours();
    return g_pSeen->result;
}

// Posts a result and a queue info from within the call itself, so no server or second thread is
// needed.
int32_t Poll(uintptr_t) {
    CLoginWaitDialog::PostResult(-1, 0, 0);
    CLoginWaitDialog::PostQueueInfo(-1);
    return 0;
}

class LoginViews : public ::testing::Test {
protected:
    LoginViews() {
        g_pSeen = &m_Seen;
        m_Params.m_pfnLogin = Connect;
        m_Params.m_pfnPoll = Poll;
        // Members are built before this body runs, so m_Folder exists already and the list lands
        // in the temporary folder. Beta, with port 9301, is the second server that the tests
        // choose.
        m_Folder.WriteServers("http://start/\nAlpha 127.0.0.1 9300\nBeta 10.0.0.2 9301\n");
    }
    ~LoginViews() override { g_pSeen = nullptr; }

    platform::ReportCapture m_Reports;
    Seen m_Seen;
    LoginParams m_Params;
    LoginFolder m_Folder;
};

// Standard input replaced by a pipe holding `answers` for one scope.
class PipedInput {
public:
    // All answers are written before anyone reads, so they must fit the pipe's buffer. With the
    // write end closed, a read past the last answer meets the end of the input instead of waiting
    // for ever.
    explicit PipedInput(const std::string& answers) {
        int ends[2];
        EXPECT_EQ(pipe(ends), 0);
        logintest::WriteAll(ends[1], answers);
        close(ends[1]);
        m_nSaved = dup(0);
        dup2(ends[0], 0);
        close(ends[0]);
    }
    ~PipedInput() {
        // dup2 also closes the pipe's read end, which descriptor 0 held until now.
        dup2(m_nSaved, 0);
        close(m_nSaved);
    }

private:
    int m_nSaved = -1;
};

TEST_F(LoginViews, TheTerminalAsksForEachChoiceAndThePassword) {
    Script script({{"ORVO_LOGIN_VIEW", "terminal"}});
    {
        // Account, password, server 2, resolution kept, windowed, remember and movie kept.
        PipedInput input("kim\nsecret\n2\n\ny\n\n\n");
        EXPECT_TRUE(RunLoginDialog(m_Params));
    }
    EXPECT_EQ(m_Seen.logins, std::vector<std::string>{"kim/secret@10.0.0.2:9301"});
    EXPECT_EQ(m_Params.m_Windowed, 1);
    {
        // The end of the input closes the dialog.
        PipedInput input("kim\n");
        EXPECT_FALSE(RunLoginDialog(m_Params));
    }
    // Still the one login of the first run: the second ended before Connect was reached.
    EXPECT_EQ(m_Seen.logins.size(), 1u);
}

// Fills SDL's queue before the dialog runs; the dialog then takes the events in the order they
// were pushed. SDL counts the starts of a subsystem, so the start made here keeps the queue alive
// even when the code under test starts and quits video itself.
class SdlEvents {
public:
    SdlEvents() {
        const char* driver = std::getenv("SDL_VIDEODRIVER");
        if (driver) m_strDriver = driver;
        m_bHadDriver = driver != nullptr;
        // Has to be set before the start below, since SDL picks its video driver then.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        m_bStarted = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    }
    ~SdlEvents() {
        if (m_bStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
        if (m_bHadDriver) {
            setenv("SDL_VIDEODRIVER", m_strDriver.c_str(), 1);
        } else {
            unsetenv("SDL_VIDEODRIVER");
        }
    }
    bool Started() const { return m_bStarted; }

    void Text(const char* text) {
        SDL_Event event{};
        event.type = SDL_TEXTINPUT;
        // The event is zeroed and the copy stops one byte short of the array, so the text stays
        // terminated; a longer one is cut.
        std::strncpy(event.text.text, text, sizeof event.text.text - 1);
        SDL_PushEvent(&event);
    }
    void Key(SDL_Keycode key) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.keysym.sym = key;
        SDL_PushEvent(&event);
    }
    // SDL_PushEvent copies the event, so the same object serves for press and release at one
    // position.
    void Click(int x, int y) {
        SDL_Event event{};
        event.type = SDL_MOUSEBUTTONDOWN;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.x = x;
        event.button.y = y;
        SDL_PushEvent(&event);
        event.type = SDL_MOUSEBUTTONUP;
        SDL_PushEvent(&event);
    }

private:
    bool m_bStarted = false;
    bool m_bHadDriver = false;
    std::string m_strDriver;
};

// The whole session is queued in advance, so the order of the events must match the dialog's steps
// exactly: one Enter too few or too many would shift everything after it.
TEST_F(LoginViews, TheWindowTakesTypedTextClicksAndKeys) {
    SdlEvents events;
    ASSERT_TRUE(events.Started());
    Script script({{"ORVO_LOGIN_VIEW", "window"}});
    // A wrong password first: its message is dismissed with Enter, then the second server is
    // clicked, the password typed again and the Login button clicked.
    events.Text("kim");
    events.Key(SDLK_TAB);
    events.Text("bad");
    events.Key(SDLK_RETURN);
    events.Key(SDLK_RETURN);
    // Positions are scaled by 3/2 across and 13/8 down in whole numbers, then moved a few pixels
    // to land inside the control: 17 * 3 / 2 + 20 = 45 and 249 * 13 / 8 + 6 = 410.
    events.Click(17 * 3 / 2 + 20, 249 * 13 / 8 + 6);
    events.Click(140 * 3 / 2 + 10, 248 * 13 / 8 + 6);  // the password field
    events.Text("pw");
    events.Click(313 * 3 / 2 + 4, 267 * 13 / 8 + 4);  // windowed
    m_Seen.result = -1;
    // Refuses the first login and accepts the next: the -1 is fetched through Connect before
    // result is set to 0. The leading :: is needed, as a bare Connect would name this member and
    // call itself.
    struct Second {
        static int32_t Connect(const char16_t* a, const char16_t* p, const char16_t* r, const char* s,
                               int32_t port, uintptr_t u) {
            const int32_t result = ::Connect(a, p, r, s, port, u);
            g_pSeen->result = 0;
            return result;
        }
    };
    m_Params.m_pfnLogin = Second::Connect;
    events.Click(156 * 3 / 2 + 30, 269 * 13 / 8 + 10);  // Login
    EXPECT_TRUE(RunLoginDialog(m_Params));
    // The account was typed once and is kept after the refusal, while "bad" has given way to the
    // newly typed "pw".
    EXPECT_EQ(m_Seen.logins, (std::vector<std::string>{"kim/bad@127.0.0.1:9300", "kim/pw@10.0.0.2:9301"}));
    EXPECT_EQ(m_Params.m_Windowed, 1);
    EXPECT_GT(m_Seen.colours.size(), 3u) << "the window shows its controls";
    bool told = false;
    for (const std::string& text : m_Reports.DebugTexts())
        told |= text.find("Your ID or Password is wrong.") != std::string::npos;
    EXPECT_TRUE(told);
}

TEST_F(LoginViews, EscapeClosesTheWindowAndAHeadlessWindowIsNeverChosenBySelf) {
    SdlEvents events;
    ASSERT_TRUE(events.Started());
    {
        Script script({{"ORVO_LOGIN_VIEW", "window"}});
        events.Key(SDLK_ESCAPE);
        EXPECT_FALSE(RunLoginDialog(m_Params));
    }
    {
        // Nothing scripted, standard input not a terminal, no display: the dialog ends at once.
        Script script({});
        PipedInput input("");
        EXPECT_FALSE(RunLoginDialog(m_Params));
    }
    EXPECT_TRUE(m_Seen.logins.empty());
    // Drops events the dialog left unread, so they cannot act on a later window.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

// The installation's font cut short: the window says so by the file's name and draws its texts
// with the system's font, so that no field or name is left without words.
TEST_F(LoginViews, ADamagedFontOfTheInstallationIsToldAndTheSystemFontDrawsTheTexts) {
    const char* const system = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    std::ifstream file(system, std::ios::binary);
    const std::string font((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (font.empty()) GTEST_SKIP() << system << " is not installed";
    SdlEvents events;
    ASSERT_TRUE(events.Started());
    // Two cuts, one at half the file and one after 1000 bytes, so that the damage shows at
    // different depths of the font.
    for (const size_t kept : {font.size() / 2, size_t(1000)}) {
        SCOPED_TRACE(kept);
        m_Folder.Folder().Write("Resource/font/DejaVuSans.ttf", font.substr(0, kept));
        // Forgets the reports of the pass before, so each cut must produce its own message.
        m_Reports.Clear();
        Script script({{"ORVO_LOGIN_VIEW", "window"}});
        // Queued ahead, so that the window closes by itself once it is up.
        events.Key(SDLK_ESCAPE);
        EXPECT_FALSE(RunLoginDialog(m_Params));
        std::string console;
        for (const std::string& text : m_Reports.ConsoleTexts()) console += text;
        EXPECT_NE(console.find("\"Resource/font/DejaVuSans.ttf\" is damaged ("), std::string::npos)
            << console;
        EXPECT_EQ(console.find("no font for the window's texts"), std::string::npos) << console;
    }
}

// Builds a BMP with a 14-byte file header and a 40-byte info header, 54 bytes in all, numbers
// stored low byte first. The pixel bytes count 1, 2, 3 and so on, which makes their order
// traceable. pixelBytes is independent of width and height, so a test can make a header that
// promises more than the data holds. The file size and pixel offset fields stay zero.
std::vector<uint8_t> Bitmap(int32_t width, int32_t height, uint16_t depth, size_t pixelBytes) {
    std::vector<uint8_t> bytes(54 + pixelBytes, 0);
    bytes[0] = 'B';
    bytes[1] = 'M';
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes[at + size_t(i)] = uint8_t(v >> (8 * i));
    };
    put32(14, 40);
    put32(18, uint32_t(width));
    put32(22, uint32_t(height));
    bytes[26] = 1;
    bytes[28] = uint8_t(depth);
    for (size_t i = 0; i < pixelBytes; ++i) bytes[54 + i] = uint8_t(i + 1);
    return bytes;
}

// A 24-bit picture whose pixel (x, y) from the top is `colour(x, y)` (0xRRGGBB).
template <class Colour>
std::string Picture(int width, int height, Colour colour) {
    // BMP rows are padded to a multiple of four bytes: 114 pixels take 342 bytes, so the stride is
    // 344.
    const size_t stride = (size_t(width) * 3 + 3) & ~size_t(3);
    std::vector<uint8_t> bytes = Bitmap(width, height, 24, stride * size_t(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const uint32_t c = colour(x, y);
            // Rows are stored bottom first, so y = 0 goes into the last row; each pixel is written
            // as blue, green, red.
            uint8_t* p = bytes.data() + 54 + size_t(height - 1 - y) * stride + size_t(x) * 3;
            p[0] = uint8_t(c);
            p[1] = uint8_t(c >> 8);
            p[2] = uint8_t(c >> 16);
        }
    return std::string(bytes.begin(), bytes.end());
}

TEST_F(LoginViews, TheWindowShowsTheBackgroundPictureAndTheButtonImages) {
    SdlEvents events;
    ASSERT_TRUE(events.Started());
    m_Folder.Folder().Write("login_images/background.bmp", Picture(600, 520, [](int x, int y) {
                                return x < 569 && y < 506 ? 0x0AC81Eu : 0xFF0000u;
                            }));
    // Six images of 19 x 19: image i is 0x0000F0 + i.
    m_Folder.Folder().Write("login_images/dialog_button.bmp",
                            Picture(114, 19, [](int x, int) { return 0xF0u + uint32_t(x / 19); }));
    Script script({{"ORVO_LOGIN_VIEW", "window"}, {"ORVO_LOGIN_ACTION", "login"}});
    events.Text("kim");
    events.Key(SDLK_TAB);
    events.Text("pw");
    events.Key(SDLK_RETURN);
    EXPECT_TRUE(RunLoginDialog(m_Params));
    // Taken inside Connect, while the window was still open; after RunLoginDialog returns there
    // may be nothing left to sample.
    const std::set<uint32_t>& seen = m_Seen.colours;
    EXPECT_TRUE(seen.count(0x0AC81Eu)) << "the background";
    EXPECT_FALSE(seen.count(0xFF0000u)) << "only its top-left 569 x 506 pixels";
    EXPECT_TRUE(seen.count(0xF2u)) << "minimize: normal image 2";
    EXPECT_TRUE(seen.count(0xF5u)) << "close: normal image 5";
    EXPECT_FALSE(seen.count(0xF0u) || seen.count(0xF3u)) << "no pressed image";
}

TEST(LoginBitmapDecode, RowsBottomUpOrTopDownAndRefusals) {
    CLoginBitmap bitmap;
    // Two rows of one pixel, each padded to four bytes; the file's bottom row comes first.
    std::vector<uint8_t> bytes = Bitmap(1, 2, 24, 8);
    ASSERT_TRUE(DecodeLoginBitmap(bytes.data(), bytes.size(), bitmap));
    ASSERT_EQ(bitmap.m_Pixels.size(), 2u);
    // The file's second row is 5, 6, 7 and a padding 8. It is the top row of the picture, and blue
    // 5, green 6, red 7 with full alpha give 0xFF070605.
    EXPECT_EQ(bitmap.m_Pixels[0], 0xFF070605u);
    EXPECT_EQ(bitmap.m_Pixels[1], 0xFF030201u);
    // A negative height means the rows are stored top first, so the same bytes now give 1, 2, 3 as
    // the first pixel.
    bytes = Bitmap(1, -2, 24, 8);
    ASSERT_TRUE(DecodeLoginBitmap(bytes.data(), bytes.size(), bitmap));
    EXPECT_EQ(bitmap.m_Pixels[0], 0xFF030201u);

    // In turn: one byte short of the 8 needed, 8-bit depth, no width, too wide although all 15000
    // bytes are there, no height, and sides whose product, 2 to the power of 60, would wrap to 0
    // in 32 bits.
    const std::vector<uint8_t> refused[] = {Bitmap(1, 2, 24, 7), Bitmap(1, 2, 8, 8),
                                            Bitmap(0, 2, 24, 8), Bitmap(5000, 1, 24, 15000),
                                            Bitmap(1, 0, 24, 0), Bitmap(0x40000000, 0x40000000, 24, 8)};
    for (const auto& bad : refused) {
        EXPECT_FALSE(DecodeLoginBitmap(bad.data(), bad.size(), bitmap));
        // On the first pass the bitmap still holds the picture decoded above, so this also shows
        // that a refusal empties it.
        EXPECT_TRUE(bitmap.m_Pixels.empty());
    }
    // One byte less than the 54 of the two headers.
    EXPECT_FALSE(DecodeLoginBitmap(bytes.data(), 53, bitmap));
    EXPECT_FALSE(LoadLoginBitmap("/nonexistent/background.bmp", bitmap));
}

}  // namespace
