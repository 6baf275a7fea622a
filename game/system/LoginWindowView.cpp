// The window view: the dialog in a borderless SDL2 window of its own, drawn in software (the
// engine and its renderer do not run yet). The controls sit where the dialog's layout puts
// them; the background is "login_images/background.bmp" when it can be read, else a plain
// fill with the labels drawn in. Texts are drawn with FreeType. There is no web control: the
// server group's start page is shown as its address in a text panel. Message boxes and the
// wait dialog are panels inside the window; every message also goes to the report path.
//
// Keys: Enter logs on, Escape closes (or dismisses a message, or cancels the wait), Tab moves
// between account and password. The window is dragged by any point outside its controls.

#include <SDL.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "platform/Path.h"
#include "platform/Report.h"
#include "platform/Terminal.h"
#include "platform/TextCodec.h"
#include "platform/VideoDriver.h"
#include "system/LoginBitmap.h"
#include "system/LoginView.h"

namespace {

// Window and canvas share this size: the canvas holds kWidth * kHeight pixels, and pixel (x, y)
// sits at y * kWidth + x. The panel and its button are centred from the same two values, so a
// change here moves them, while the controls laid out by Units stay where they are.
constexpr int kWidth = 569;
constexpr int kHeight = 506;
// Colours are 0xAARRGGBB. The top byte is the opacity that CCanvas::Fill uses: 0xFF replaces what
// is there, and a lower one such as the 0xE0 of kPanel lets the form show through.
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kField = 0xFFF4F4F4u;
constexpr uint32_t kFrame = 0xFF8090A0u;
constexpr uint32_t kButton = 0xFF2C5C8Cu;
constexpr uint32_t kButtonHover = 0xFF3A74AEu;
constexpr uint32_t kButtonDown = 0xFF1E4266u;
constexpr uint32_t kPanel = 0xE0202830u;

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
    // Half-open on the right and bottom: x = 5 with w = 10 holds 5 to 14. Rectangles that touch
    // therefore share no pixel, and an empty one contains nothing.
    bool Contains(int px, int py) const { return px >= x && py >= y && px < x + w && py < y + h; }
};

// A rectangle of the layout in dialog units, in pixels of the window.
Rect Units(int x, int y, int w, int h) {
    // The product is taken before the division, so only the final fraction is dropped. The account
    // field's Units(140, 231, 100, 12) gives x 210, y 375 (from 375.375), width 150 and height 19
    // (from 19.5).
    return Rect{x * 3 / 2, y * 13 / 8, w * 3 / 2, h * 13 / 8};
}

// The order carries meaning. HitControl walks from CONTROL_ACCOUNT up to, but not including,
// CONTROL_PANEL_BUTTON, so a new clickable control of the form belongs between those two. The four
// servers must stay consecutive, because their index is found by subtracting CONTROL_SERVER0.
enum EControl {
    CONTROL_NONE,
    CONTROL_ACCOUNT,
    CONTROL_PASSWORD,
    CONTROL_LOGIN,
    CONTROL_RESOLUTION,
    CONTROL_REMEMBER,
    CONTROL_MOVIE,
    CONTROL_WINDOWED,
    CONTROL_SERVER0,
    CONTROL_SERVER1,
    CONTROL_SERVER2,
    CONTROL_SERVER3,
    CONTROL_FORGOT,
    CONTROL_REGISTER,
    CONTROL_MINIMIZE,
    CONTROL_CLOSE,
    CONTROL_PANEL_BUTTON,  // OK of a message, Cancel of the wait
    CONTROL_COUNT
};

// `wideFields`: the edition whose account and password fields are larger and lower.
Rect ControlRect(int control, bool wideFields = false) {
    // Both drawing and hit testing take their rectangles from here, which keeps a control
    // clickable exactly where it is painted. An unlisted control gets the empty rectangle, which
    // can neither be hit nor drawn.
    switch (control) {
        case CONTROL_ACCOUNT:
            return wideFields ? Rect{230, 375, 131, 18} : Units(140, 231, 100, 12);
        case CONTROL_PASSWORD:
            return wideFields ? Rect{230, 404, 131, 18} : Units(139, 248, 102, 12);
        case CONTROL_LOGIN:
            return Units(156, 269, 88, 15);
        case CONTROL_RESOLUTION:
            return Units(306, 239, 61, 12);
        case CONTROL_REMEMBER:
            return Units(111, 272, 11, 10);
        case CONTROL_MOVIE:
            return Units(313, 257, 8, 8);
        case CONTROL_WINDOWED:
            return Units(313, 267, 8, 8);
        case CONTROL_SERVER0:
            return Units(17, 238, 78, 10);
        case CONTROL_SERVER1:
            return Units(17, 249, 79, 10);
        case CONTROL_SERVER2:
            return Units(17, 260, 77, 10);
        case CONTROL_SERVER3:
            return Units(17, 270, 82, 10);
        case CONTROL_FORGOT:
            return Units(252, 246, 44, 16);
        case CONTROL_REGISTER:
            return Units(252, 228, 44, 15);
        case CONTROL_MINIMIZE:
            return Units(348, 3, 13, 12);
        case CONTROL_CLOSE:
            return Units(362, 3, 13, 12);
        case CONTROL_PANEL_BUTTON:
            // In window pixels, not dialog units: x 244, y 267, 80 by 24. That lies inside the
            // panel DrawPanel paints, which spans x 134 to 434 and y 203 to 303, so the two have
            // to be changed together.
            return Rect{kWidth / 2 - 40, kHeight / 2 + 14, 80, 24};
        default:
            return Rect{};
    }
}

// Mixes each colour channel with weight `alpha` out of 255; the alpha bytes of both inputs are
// ignored and the result is opaque. White at alpha 192 over a red channel of 21 gives (255 * 192 +
// 21 * 63) / 255 = 197.
uint32_t Blend(uint32_t over, uint32_t under, int alpha) {
    auto channel = [&](int shift) {
        const int a = int(over >> shift & 0xFF), b = int(under >> shift & 0xFF);
        return uint32_t((a * alpha + b * (255 - alpha)) / 255) << shift;
    };
    return 0xFF000000u | channel(16) | channel(8) | channel(0);
}

// The picture of the whole window in memory. The drawing code writes here, and Present copies the
// finished picture to the window in one go, so half-drawn states are not shown.
class CCanvas {
public:
    std::vector<uint32_t> pixels = std::vector<uint32_t>(size_t(kWidth) * kHeight, kBlack);

    void Fill(const Rect& r, uint32_t colour) {
        const int alpha = int(colour >> 24);
        // The loop bounds are cut to the canvas, so a rectangle partly or wholly outside it is
        // legal and cannot write beyond `pixels`. An empty or negative size draws nothing.
        for (int y = std::max(r.y, 0); y < std::min(r.y + r.h, kHeight); ++y)
            for (int x = std::max(r.x, 0); x < std::min(r.x + r.w, kWidth); ++x) {
                uint32_t& p = pixels[size_t(y) * kWidth + size_t(x)];
                p = alpha == 255 ? colour : Blend(colour, p, alpha);
            }
    }
    // One-pixel lines just inside the rectangle, so the frame adds nothing to its size. Each
    // corner is filled twice, which would show with a translucent colour; the callers pass opaque
    // ones.
    void Frame(const Rect& r, uint32_t colour) {
        Fill(Rect{r.x, r.y, r.w, 1}, colour);
        Fill(Rect{r.x, r.y + r.h - 1, r.w, 1}, colour);
        Fill(Rect{r.x, r.y, 1, r.h}, colour);
        Fill(Rect{r.x + r.w - 1, r.y, 1, r.h}, colour);
    }
    // Puts down one pixel of a glyph, with its coverage from 0 to 255 as the opacity; the alpha
    // byte of `colour` plays no part. The canvas is checked as well as `clip`, since a clip
    // rectangle may itself reach past the window's edge.
    void Cover(int x, int y, uint32_t colour, int coverage, const Rect& clip) {
        if (coverage <= 0 || !clip.Contains(x, y) || x < 0 || y < 0 || x >= kWidth || y >= kHeight) return;
        uint32_t& p = pixels[size_t(y) * kWidth + size_t(x)];
        p = Blend(colour, p, coverage);
    }
};

// Texts in one size, drawn from a TrueType file.
class CLoginFont {
public:
    ~CLoginFont() {
        // The face belongs to the library, so it has to be released first.
        if (m_Face) FT_Done_Face(m_Face);
        if (m_Library) FT_Done_FreeType(m_Library);
    }
    // False with the reason when the file gives no face that draws the window's characters (the
    // printable ASCII ones): one cut short or damaged would leave the window without words.
    bool Load(const std::string& path, int pixels, std::string& why) {
        // The library is kept when a file fails, so the same object can be given the next
        // candidate without starting FreeType again.
        if (!m_Library && FT_Init_FreeType(&m_Library) != 0) {
            why = "FreeType cannot be started";
            return false;
        }
        if (FT_New_Face(m_Library, path.c_str(), 0, &m_Face) != 0) {
            // Null means "no font" to Draw, Glyph and the destructor, so a failed load must leave
            // it null.
            m_Face = nullptr;
            why = "no TrueType face can be read from it";
            return false;
        }
        // The size has to be set before glyphs are loaded and before the metrics below are read,
        // as both depend on it.
        FT_Set_Pixel_Sizes(m_Face, 0, FT_UInt(pixels));
        // The characters '!' to '~' are tried once. The space, 0x20, is left out. Nothing is
        // rendered or kept here; Glyph does that when a character is first drawn or measured.
        for (FT_ULong code = 0x21; code < 0x7F; ++code) {
            if (FT_Load_Char(m_Face, code, FT_LOAD_DEFAULT) == 0) continue;
            // Released before the pointer is cleared; otherwise the next Load would overwrite it
            // and the face would stay open until the library is shut down.
            FT_Done_Face(m_Face);
            m_Face = nullptr;
            why = std::string("the glyph of '") + char(code) + "' cannot be read from it";
            return false;
        }
        // FreeType gives these in 1/64 pixel, so the shift by 6 yields whole pixels: 832 becomes
        // 13.
        m_nAscent = int(m_Face->size->metrics.ascender >> 6);
        m_nHeight = int(m_Face->size->metrics.height >> 6);
        return true;
    }
    int Height() const { return m_nHeight; }
    // Sums the advances, the same steps Draw moves by, so a text centred by this width lands where
    // Draw puts it. Without a font each advance is 0 and so is the width.
    int Measure(const std::u16string& text) {
        int width = 0;
        for (char16_t c : text) width += Glyph(c).advance;
        return width;
    }
    // `x` and `y` are the top left of the line of text, not its baseline. Pixels outside `clip`
    // are dropped, so a text too long for its box is cut off rather than wrapped.
    void Draw(CCanvas& canvas, int x, int y, const std::u16string& text, uint32_t colour, const Rect& clip) {
        if (!m_Face) return;
        // Glyphs are placed from the baseline, and `top` counts upwards from it while y grows
        // downwards. With y = 100 and an ascent of 12 the baseline is 112, and a glyph with top 9
        // starts at row 103.
        const int baseline = y + m_nAscent;
        for (char16_t c : text) {
            const CGlyph& g = Glyph(c);
            for (int gy = 0; gy < g.height; ++gy)
                for (int gx = 0; gx < g.width; ++gx)
                    canvas.Cover(x + g.left + gx, baseline - g.top + gy, colour,
                                 g.coverage[size_t(gy) * size_t(g.width) + size_t(gx)], clip);
            x += g.advance;
        }
    }

private:
    // A rendered glyph: `coverage` holds width * height bytes, row after row without padding. All
    // zeros and an empty `coverage` stand for one that draws nothing and takes no room.
    struct CGlyph {
        int width = 0, height = 0, left = 0, top = 0, advance = 0;
        std::vector<uint8_t> coverage;
    };
    // Renders a character on first use and answers from the map afterwards. A std::map keeps its
    // elements in place when others are added, so a returned reference stays valid.
    const CGlyph& Glyph(char16_t code) {
        auto found = m_Glyphs.find(code);
        if (found != m_Glyphs.end()) return found->second;
        // The entry is made before the glyph is loaded, so a failure is remembered as an empty
        // glyph and not tried again. For the same reason the font must be loaded before the first
        // text is measured: a glyph asked for earlier would stay empty.
        CGlyph& g = m_Glyphs[code];
        if (!m_Face || FT_Load_Char(m_Face, FT_ULong(code), FT_LOAD_RENDER) != 0) return g;
        const FT_GlyphSlot slot = m_Face->glyph;
        // Taken before the pixel format is checked, so a glyph whose bitmap cannot be used still
        // leaves its gap in the text.
        g.advance = int(slot->advance.x >> 6);
        if (slot->bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) return g;
        g.width = int(slot->bitmap.width);
        g.height = int(slot->bitmap.rows);
        g.left = slot->bitmap_left;
        g.top = slot->bitmap_top;
        g.coverage.resize(size_t(g.width) * size_t(g.height));
        for (int row = 0; row < g.height; ++row) {
            // Rows are `pitch` bytes apart in FreeType's bitmap, which may be more than the width,
            // so each row is copied on its own. The slot is reused by the next load, which is why
            // the pixels are copied at all.
            const unsigned char* source = slot->bitmap.buffer + row * slot->bitmap.pitch;
            std::copy(source, source + g.width, g.coverage.begin() + size_t(row) * size_t(g.width));
        }
        return g;
    }

    FT_Library m_Library = nullptr;
    FT_Face m_Face = nullptr;
    int m_nAscent = 0;
    int m_nHeight = 0;
    std::map<char16_t, CGlyph> m_Glyphs;
};

// The fonts the window's texts may be drawn with, in the order they are tried: the one the
// environment names, else the installation's and then the system's.
std::vector<std::string> FontCandidates() {
    // A font named by the variable is the only candidate: if it is absent or damaged, the other
    // paths are not tried. A variable set to nothing counts as not set.
    if (const char* chosen = std::getenv("ORVO_LOGIN_FONT"); chosen && *chosen) return {chosen};
    return {"Resource/font/DejaVuSans.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};
}

// Loads the first candidate there that can be used; one that is there but damaged is told by its
// name and left out.
bool LoadFont(CLoginFont& font, int pixels) {
    for (const std::string& path : FontCandidates()) {
        // A missing file is passed over without a word, since not every path is expected to exist;
        // only one that exists and fails is reported.
        if (!platform::PathExists(path)) continue;
        std::string why;
        if (font.Load(path, pixels, why)) return true;
        platform::Reportf(platform::ReportLevel::Warning, platform::ReportChannel::Console,
                          "Game: \"%s\" is damaged (%s) and is left out\n", path.c_str(), why.c_str());
    }
    return false;
}

// The images of an image button: a strip of equal images cut from a picture left to right.
struct CStrip {
    CLoginBitmap bitmap;
    int width = 0;
    int height = 0;
    bool Load(const char* path, int imageWidth, int imageHeight) {
        // The picture must hold at least one whole image. On failure `width` stays 0, which makes
        // Has refuse every image, so callers need not keep the result of Load.
        if (!LoadLoginBitmap(path, bitmap) || bitmap.m_nWidth < imageWidth || bitmap.m_nHeight < imageHeight)
            return false;
        width = imageWidth;
        height = imageHeight;
        return true;
    }
    // Images count from 0, so image 5 of a strip 19 pixels wide needs a picture at least 6 * 19 =
    // 114 pixels wide.
    bool Has(int image) const { return width > 0 && (image + 1) * width <= bitmap.m_nWidth; }
};

// Each image button's strip and its normal, pressed and hover images.
struct CButtonImages {
    int strip;  // 0 dialog buttons, 1 Login, 2 register and forgot-password
    int normal, pressed, hover;
};

// False for a control without pictures, which leaves `images` untouched. The order of the states
// differs between strips: the first has pressed, hover, normal, the others normal, pressed, hover.
bool ButtonImages(int control, CButtonImages& images) {
    switch (control) {
        case CONTROL_MINIMIZE:
            images = {0, 2, 0, 1};
            return true;
        case CONTROL_CLOSE:
            images = {0, 5, 3, 4};
            return true;
        case CONTROL_LOGIN:
            images = {1, 0, 1, 2};
            return true;
        case CONTROL_REGISTER:
            images = {2, 0, 1, 2};
            return true;
        case CONTROL_FORGOT:
            images = {2, 3, 4, 5};
            return true;
        default:
            return false;
    }
}

class CLoginWindowView final : public CLoginView {
public:
    // Also undoes an Open that stopped halfway: the window and the video subsystem are each
    // released only if they were obtained, the window first because it needs the subsystem.
    ~CLoginWindowView() override {
        if (m_pWindow) {
            SDL_StopTextInput();
            SDL_DestroyWindow(m_pWindow);
        }
        if (m_bVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    // `headlessToo`: open it also where nobody can see it (SDL's dummy and offscreen drivers),
    // where nobody can answer it either.
    bool Open(bool headlessToo) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            // Without a display named, the terminal's prompt is the view: nothing went wrong.
            const bool named = std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr;
            platform::Reportf(named ? platform::ReportLevel::Error : platform::ReportLevel::Detail,
                              platform::ReportChannel::Debug, "login: no window can be opened: %s\n",
                              SDL_GetError());
            return false;
        }
        // Set as soon as the subsystem runs, so that every later return of false still has it shut
        // down by the destructor.
        m_bVideo = true;
        // SDL may return null here, and a std::string must not be built from null.
        const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
        if (!headlessToo && (driver == "dummy" || driver == "offscreen")) {
            // Not an error where no display is named or a driver without a screen was asked for:
            // the terminal's prompt is the view. A display named that does not answer is said.
            const std::string fallback = platform::DescribeScreenlessFallback();
            if (!fallback.empty() && !platform::NamedDisplay().empty()) {
                platform::Reportf(platform::ReportLevel::Warning, platform::ReportChannel::Debug,
                                  "login: %s: no login window\n", fallback.c_str());
            } else {
                platform::Report(platform::ReportLevel::Detail, platform::ReportChannel::Debug,
                                 "login: there is no display to show the login window on\n");
            }
            return false;
        }
        SDL_DisplayMode mode{};
        // When the desktop's size cannot be read, both values stay 0 and ScreenWidth and
        // ScreenHeight report that.
        if (SDL_GetDesktopDisplayMode(0, &mode) == 0) {
            m_nScreenWidth = mode.w;
            m_nScreenHeight = mode.h;
        }
        m_pWindow = SDL_CreateWindow("", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth, kHeight,
                                     SDL_WINDOW_BORDERLESS | SDL_WINDOW_SHOWN);
        if (!m_pWindow) {
            platform::Reportf(platform::ReportLevel::Error, platform::ReportChannel::Debug,
                              "login: no window can be opened: %s\n", SDL_GetError());
            return false;
        }
        // SDL keeps `this` for the callback, so the view must stay at one address while the window
        // exists. MakeLoginWindowView holds it by pointer, which ensures that.
        SDL_SetWindowHitTest(m_pWindow, DragTest, this);
        // Typed characters arrive as SDL_TEXTINPUT events, which SDL sends only while text input
        // is on. Key handles just the editing and command keys.
        SDL_StartTextInput();
        // Neither a missing font nor a missing picture stops the window: texts are then left out,
        // and plain fills take the place of pictures.
        if (!LoadFont(m_Font, 13))
            platform::Report(platform::ReportLevel::Warning, platform::ReportChannel::Console,
                             "login: no font for the window's texts (ORVO_LOGIN_FONT names one)\n");
        m_bBackground = LoadLoginBitmap("login_images/background.bmp", m_Background);
        m_Strips[0].Load("login_images/dialog_button.bmp", 19, 19);
        m_Strips[1].Load("login_images/login_button.bmp", 133, 30);
        m_Strips[2].Load("login_images/register_button.bmp", 70, 28);
        return true;
    }

    int ScreenWidth() const override { return m_nScreenWidth; }
    int ScreenHeight() const override { return m_nScreenHeight; }

    ELoginCommand NextCommand(CLoginForm& form) override {
        // Kept after the return, because a message or the wait shown later draws the form beneath
        // its panel. The form must therefore outlive any further use of the view.
        m_pForm = &form;
        // Title and first focus are set on the first call only. Later calls, after a message for
        // instance, find the focus where the user left it.
        if (!m_bTitled) {
            m_bTitled = true;
            SDL_SetWindowTitle(m_pWindow, platform::Utf16ToUtf8(form.m_strTitle).c_str());
            m_nFocus = form.m_bFocusOnResolution ? CONTROL_RESOLUTION : CONTROL_ACCOUNT;
        }
        for (;;) {
            // Redrawn before each wait, so the effect of the last event shows at once, and at
            // least about every 100 ms when no event comes.
            Present();
            SDL_Event event;
            if (!SDL_WaitEventTimeout(&event, 100)) continue;
            int command = -1;
            if (Handle(event, form, command)) return ELoginCommand(command);
        }
    }

    // Runs its own event loop and returns only once the panel is answered. The form's Handle gets
    // no events meanwhile, so nothing beneath the panel can be edited or clicked.
    void ShowMessage(const std::u16string& text) override {
        platform::WriteDebugOutput("login: " + platform::Utf16ToUtf8(text) + "\n");
        m_strPanelText = text;
        m_strPanelButton = u"OK";
        m_bPanel = true;
        while (m_bPanel) {
            Present();
            SDL_Event event;
            if (!SDL_WaitEventTimeout(&event, 100)) continue;
            if (PanelEvent(event)) m_bPanel = false;
        }
    }

    // Unlike ShowMessage this returns at once. The caller then calls WaitForCancel repeatedly, and
    // WaitClosed at the end; the panel stays up in between, even after a cancel.
    void WaitOpened(const std::u16string& caption, const std::u16string& text,
                    const std::u16string& button) override {
        m_strPanelCaption = caption;
        m_strPanelText = text;
        m_strPanelButton = button;
        m_bPanel = true;
        Present();
    }
    void WaitTextChanged(const std::u16string& text) override {
        m_strPanelText = text;
        Present();
    }
    bool WaitForCancel(int milliseconds) override {
        const uint64_t until = platform::NowMicroseconds() + uint64_t(milliseconds) * 1000u;
        for (;;) {
            // The time is read once per round and compared first, so `until - now` below is above
            // zero and cannot wrap round. Events that do not answer the panel only shorten the
            // remaining wait.
            const uint64_t now = platform::NowMicroseconds();
            if (now >= until) return false;
            SDL_Event event;
            // Rounded up to whole milliseconds: with 300 microseconds left, (300 + 999) / 1000
            // waits 1 ms. Rounding down would wait 0 ms and spin until the time is over.
            if (SDL_WaitEventTimeout(&event, int((until - now + 999u) / 1000u)) && PanelEvent(event))
                return true;
        }
    }
    void WaitClosed() override {
        m_bPanel = false;
        // ShowMessage sets no caption of its own, so one left here would appear above the next
        // message.
        m_strPanelCaption.clear();
        Present();
    }

private:
    static SDL_HitTestResult DragTest(SDL_Window*, const SDL_Point* point, void* data) {
        const CLoginWindowView* view = static_cast<const CLoginWindowView*>(data);
        // SDL asks this for points in the window. Anything that is not a visible control drags it,
        // but while a panel is up nothing does, so that the panel's button receives its clicks.
        return view->HitControl(point->x, point->y) == CONTROL_NONE && !view->m_bPanel ? SDL_HITTEST_DRAGGABLE
                                                                                       : SDL_HITTEST_NORMAL;
    }

    // Before the first NextCommand there is no form, and the usual field positions apply.
    Rect RectOf(int control) const { return ControlRect(control, m_pForm && m_pForm->m_bWideFields); }

    // Reads the form without a check, so callers make sure there is one. HitControl uses it to
    // keep controls that are not drawn from being clicked; with two server names, only
    // CONTROL_SERVER0 and CONTROL_SERVER1 count.
    bool Shown(int control) const {
        const CLoginForm& f = *m_pForm;
        if (control >= CONTROL_SERVER0 && control <= CONTROL_SERVER3)
            return size_t(control - CONTROL_SERVER0) < f.m_ServerNames.size();
        if (control == CONTROL_MOVIE) return f.m_bMovieShown;
        if (control == CONTROL_WINDOWED) return f.m_bWindowedShown;
        if (control == CONTROL_FORGOT || control == CONTROL_REGISTER) return f.m_bLinksShown;
        return control != CONTROL_PANEL_BUTTON;
    }

    int HitControl(int x, int y) const {
        if (!m_pForm) return CONTROL_NONE;
        for (int control = CONTROL_ACCOUNT; control < CONTROL_PANEL_BUTTON; ++control)
            if (Shown(control) && RectOf(control).Contains(x, y)) return control;
        return CONTROL_NONE;
    }

    // Appends up to `limit` UTF-16 units, counting those already in the field; a limit of 0 means
    // 255. What does not fit is dropped. The text may be part of a password, so the converted copy
    // is wiped before it is released.
    static void Type(std::u16string& field, const char* utf8, size_t limit) {
        std::u16string added = platform::Utf8ToUtf16(utf8);
        for (char16_t c : added)
            if (field.size() < (limit ? limit : 255)) field.push_back(c);
        platform::EraseSecret(added);
    }

    // One event of the editing state; true with `command` set when it ends the state.
    bool Handle(const SDL_Event& event, CLoginForm& form, int& command) {
        switch (event.type) {
            case SDL_QUIT:
                command = int(ELoginCommand::Close);
                return true;
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
                    command = int(ELoginCommand::Close);
                    return true;
                }
                return false;
            case SDL_KEYDOWN:
                return Key(event.key.keysym.sym, form, command);
            case SDL_TEXTINPUT:
                // Focus alone does not allow typing: a disabled field can still be focused by a
                // click or Tab, so the enabled flag is checked here and again for Backspace.
                if (m_nFocus == CONTROL_ACCOUNT && form.m_bAccountEnabled)
                    Type(form.m_strAccount, event.text.text, 0);
                if (m_nFocus == CONTROL_PASSWORD && form.m_bPasswordEnabled)
                    Type(form.m_strPassword, event.text.text, form.m_nPasswordLimit);
                return false;
            case SDL_MOUSEMOTION:
                m_nHover = HitControl(event.motion.x, event.motion.y);
                return false;
            case SDL_MOUSEBUTTONDOWN:
                if (event.button.button == SDL_BUTTON_LEFT)
                    m_nPressed = HitControl(event.button.x, event.button.y);
                return false;
            case SDL_MOUSEBUTTONUP: {
                if (event.button.button != SDL_BUTTON_LEFT) return false;
                const int control = HitControl(event.button.x, event.button.y);
                // A click needs press and release on the same control, so moving off before
                // letting go calls it off. The pressed control is forgotten at any release of the
                // left button, which also returns the button to its normal look.
                const bool clicked = control != CONTROL_NONE && control == m_nPressed;
                m_nPressed = CONTROL_NONE;
                return clicked && Click(control, form, command);
            }
            default:
                return false;
        }
    }

    bool Key(SDL_Keycode key, CLoginForm& form, int& command) {
        if (key == SDLK_ESCAPE) {
            command = int(ELoginCommand::Close);
            return true;
        }
        if (key == SDLK_RETURN || key == SDLK_KP_ENTER) {
            command = int(ELoginCommand::Login);
            return true;
        }
        // Tab from the resolution also leads to the account, as does Tab from the password.
        if (key == SDLK_TAB) m_nFocus = m_nFocus == CONTROL_ACCOUNT ? CONTROL_PASSWORD : CONTROL_ACCOUNT;
        if (key == SDLK_BACKSPACE) {
            if (m_nFocus == CONTROL_ACCOUNT && form.m_bAccountEnabled && !form.m_strAccount.empty())
                form.m_strAccount.pop_back();
            if (m_nFocus == CONTROL_PASSWORD && form.m_bPasswordEnabled && !form.m_strPassword.empty())
                form.m_strPassword.pop_back();
        }
        if (m_nFocus == CONTROL_RESOLUTION && (key == SDLK_DOWN || key == SDLK_UP))
            StepResolution(form, key == SDLK_DOWN ? 1 : -1);
        return false;
    }

    static void StepResolution(CLoginForm& form, int step) {
        const int count = int(form.m_Resolutions.size());
        if (count == 0) return;
        // Wraps at both ends. Of 4 entries, 3 + 1 gives 4 % 4 = 0. Going up from 0, -1 % 4 is -1
        // in C++, and adding the count before the second remainder makes it 3. With nothing chosen
        // yet (a negative index) either direction picks entry 0.
        form.m_nResolution =
            ((form.m_nResolution < 0 ? 0 : form.m_nResolution + step) % count + count) % count;
    }

    // Returns true, with `command` set, only for controls that end the editing state; the others
    // change the form or the focus and let NextCommand carry on.
    bool Click(int control, CLoginForm& form, int& command) {
        switch (control) {
            case CONTROL_ACCOUNT:
            case CONTROL_PASSWORD:
                m_nFocus = control;
                return false;
            case CONTROL_RESOLUTION:
                m_nFocus = control;
                StepResolution(form, 1);
                return false;
            case CONTROL_REMEMBER:
                form.m_bRemember = !form.m_bRemember;
                return false;
            case CONTROL_MOVIE:
                form.m_bMovie = !form.m_bMovie;
                return false;
            case CONTROL_WINDOWED:
                form.m_bWindowed = !form.m_bWindowed;
                return false;
            case CONTROL_MINIMIZE:
                SDL_MinimizeWindow(m_pWindow);
                return false;
            case CONTROL_LOGIN:
                command = int(ELoginCommand::Login);
                return true;
            case CONTROL_CLOSE:
                command = int(ELoginCommand::Close);
                return true;
            case CONTROL_FORGOT:
                command = int(ELoginCommand::ForgotPassword);
                return true;
            case CONTROL_REGISTER:
                command = int(ELoginCommand::Register);
                return true;
            default:
                if (control >= CONTROL_SERVER0 && control <= CONTROL_SERVER3)
                    form.m_nServer = control - CONTROL_SERVER0;
                return false;
        }
    }

    // A message or the wait: Enter, Escape, the close box or the panel's button answer it.
    bool PanelEvent(const SDL_Event& event) {
        if (event.type == SDL_QUIT) return true;
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE) return true;
        if (event.type == SDL_KEYDOWN)
            return event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_RETURN ||
                   event.key.keysym.sym == SDLK_KP_ENTER;
        // The rectangle is tested directly, because HitControl leaves the panel's button out.
        if (event.type == SDL_MOUSEBUTTONUP && event.button.button == SDL_BUTTON_LEFT)
            return ControlRect(CONTROL_PANEL_BUTTON).Contains(event.button.x, event.button.y);
        return false;
    }

    // Centres the line vertically and either centres it across or starts it 3 pixels in. `r` is
    // also the clip, so a centred text wider than the box loses both ends.
    void Text(const Rect& r, const std::u16string& text, uint32_t colour, bool centre = false) {
        const int width = m_Font.Measure(text);
        const int x = centre ? r.x + (r.w - width) / 2 : r.x + 3;
        m_Font.Draw(m_Canvas, x, r.y + (r.h - m_Font.Height()) / 2, text, colour, r);
    }

    void Button(int control, const std::u16string& label) {
        const Rect r = RectOf(control);
        CButtonImages images{};
        // The highest of the three image numbers is checked, so a strip too short for any state is
        // not used at all and the button does not change style between states.
        if (ButtonImages(control, images) &&
            m_Strips[images.strip].Has(std::max({images.normal, images.pressed, images.hover}))) {
            const CStrip& strip = m_Strips[images.strip];
            const int image = m_nPressed == control ? images.pressed
                              : m_nHover == control ? images.hover
                                                    : images.normal;
            // The button keeps its own size: the image is cut to it.
            for (int y = 0; y < std::min(r.h, strip.height); ++y)
                for (int x = 0; x < std::min(r.w, strip.width); ++x)
                    m_Canvas.Fill(Rect{r.x + x, r.y + y, 1, 1},
                                  strip.bitmap.m_Pixels[size_t(y) * size_t(strip.bitmap.m_nWidth) +
                                                        size_t(image * strip.width + x)]);
            return;
        }
        const uint32_t colour = m_nPressed == control ? kButtonDown
                                : m_nHover == control ? kButtonHover
                                                      : kButton;
        m_Canvas.Fill(r, colour);
        Text(r, label, kWhite, true);
    }

    void Check(int control, bool checked, const char16_t* label) {
        const Rect r = RectOf(control);
        m_Canvas.Fill(r, kField);
        m_Canvas.Frame(r, kFrame);
        if (checked) m_Canvas.Fill(Rect{r.x + 3, r.y + 3, r.w - 6, r.h - 6}, kButton);
        // With a background picture no label is drawn in. The null check matters because a
        // std::u16string cannot be built from null.
        if (m_bBackground || !label) return;
        // Remember account sits left of the Login button: its label goes to its left.
        const int width = m_Font.Measure(label) + 8;
        const int x = control == CONTROL_REMEMBER ? r.x - width : r.x + r.w + 4;
        // The label's box is 4 pixels taller than the check box at top and bottom, as Text clips
        // to it and the small box could cut the letters.
        Text(Rect{x, r.y - 4, width, r.h + 8}, label, kWhite);
    }

    void Field(int control, const std::u16string& shown, bool enabled, const char16_t* label) {
        const Rect r = RectOf(control);
        m_Canvas.Fill(r, enabled ? kField : 0xFFC8C8C8u);
        m_Canvas.Frame(r, m_nFocus == control ? kButton : kFrame);
        Text(r, shown, kBlack);
        if (!m_bBackground) Text(Rect{r.x - 80, r.y, 76, r.h}, label, kWhite);
    }

    void DrawForm() {
        const CLoginForm& f = *m_pForm;
        if (m_bBackground) {
            // The top-left 569 x 506 pixels of the picture over the whole window.
            for (int y = 0; y < kHeight; ++y)
                for (int x = 0; x < kWidth; ++x) {
                    // A picture smaller than the window has its last column and row repeated, so
                    // no read goes past its pixels.
                    const int sx = std::min(x, m_Background.m_nWidth - 1),
                              sy = std::min(y, m_Background.m_nHeight - 1);
                    m_Canvas.pixels[size_t(y) * kWidth + size_t(x)] =
                        m_Background.m_Pixels[size_t(sy) * size_t(m_Background.m_nWidth) + size_t(sx)];
                }
        } else {
            m_Canvas.Fill(Rect{0, 0, kWidth, kHeight}, 0xFF15324Fu);
            Text(Rect{8, 4, 400, 20}, f.m_strTitle, kWhite);
        }
        const Rect page = Units(2, 69, 374, 143);
        m_Canvas.Fill(page, 0xC0FFFFFFu);
        Text(Rect{page.x + 6, page.y + 6, page.w - 12, 20}, f.m_strStartPage, kBlack);
        Field(CONTROL_ACCOUNT, f.m_strAccount, f.m_bAccountEnabled, u"ID");
        // Only the length of the password reaches the canvas, one asterisk for each UTF-16 unit.
        Field(CONTROL_PASSWORD, std::u16string(f.m_strPassword.size(), u'*'), f.m_bPasswordEnabled,
              u"Password");
        Button(CONTROL_LOGIN, u"Login");
        const Rect resolution = ControlRect(CONTROL_RESOLUTION);
        m_Canvas.Fill(resolution, kField);
        m_Canvas.Frame(resolution, m_nFocus == CONTROL_RESOLUTION ? kButton : kFrame);
        // The index may be negative or the list empty; the box is then left blank.
        if (f.m_nResolution >= 0 && size_t(f.m_nResolution) < f.m_Resolutions.size())
            Text(resolution, f.m_Resolutions[size_t(f.m_nResolution)], kBlack);
        Check(CONTROL_REMEMBER, f.m_bRemember, u"Remember");
        if (f.m_bMovieShown) Check(CONTROL_MOVIE, f.m_bMovie, u"Movie");
        if (f.m_bWindowedShown) Check(CONTROL_WINDOWED, f.m_bWindowed, u"Window");
        // There are four server controls, so further names are neither drawn nor selectable. For
        // the first, a rectangle 117 by 16 at x 25, the marker is 12 by 12 and the name starts at
        // x 41.
        for (size_t i = 0; i < f.m_ServerNames.size() && i < 4; ++i) {
            const Rect r = ControlRect(CONTROL_SERVER0 + int(i));
            m_Canvas.Fill(Rect{r.x, r.y + 2, r.h - 4, r.h - 4}, int(i) == f.m_nServer ? kButton : kField);
            Text(Rect{r.x + r.h, r.y, r.w - r.h, r.h}, f.m_ServerNames[i], kWhite);
        }
        if (f.m_bLinksShown) {
            Button(CONTROL_REGISTER, u"Register");
            Button(CONTROL_FORGOT, u"Password?");
        }
        Button(CONTROL_MINIMIZE, u"_");
        Button(CONTROL_CLOSE, u"x");
    }

    void DrawPanel() {
        const Rect panel{kWidth / 2 - 150, kHeight / 2 - 50, 300, 100};
        m_Canvas.Fill(panel, kPanel);
        m_Canvas.Frame(panel, kFrame);
        if (!m_strPanelCaption.empty())
            Text(Rect{panel.x, panel.y + 4, panel.w, 18}, m_strPanelCaption, kWhite, true);
        Text(Rect{panel.x + 6, panel.y + 26, panel.w - 12, 30}, m_strPanelText, kWhite, true);
        // HitControl does not return this control, so it is never hovered or pressed and keeps its
        // plain colour.
        Button(CONTROL_PANEL_BUTTON, m_strPanelButton);
    }

    // Draws everything anew: the form, or a plain fill before there is one, then the panel on top.
    // The order matters, since the panel is translucent and mixes with what is already on the
    // canvas.
    void Present() {
        if (!m_pWindow) return;
        if (m_pForm) {
            DrawForm();
        } else {
            m_Canvas.Fill(Rect{0, 0, kWidth, kHeight}, 0xFF15324Fu);
        }
        if (m_bPanel) DrawPanel();
        // Asked for each time rather than kept, because SDL may replace the window's surface.
        SDL_Surface* surface = SDL_GetWindowSurface(m_pWindow);
        if (!surface) return;
        // This surface borrows the canvas's memory without copying it; the row length is kWidth *
        // 4 bytes. Freeing it leaves the pixels alone, and the blit converts them to the window's
        // own format.
        SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(m_Canvas.pixels.data(), kWidth, kHeight, 32,
                                                                 kWidth * 4, SDL_PIXELFORMAT_ARGB8888);
        if (source) {
            SDL_BlitSurface(source, nullptr, surface, nullptr);
            SDL_FreeSurface(source);
            SDL_UpdateWindowSurface(m_pWindow);
        }
    }

    SDL_Window* m_pWindow = nullptr;
    bool m_bVideo = false;
    int m_nScreenWidth = 0, m_nScreenHeight = 0;
    CLoginFont m_Font;
    CLoginBitmap m_Background;
    bool m_bBackground = false;
    CStrip m_Strips[3];
    CCanvas m_Canvas;
    // Set by NextCommand and not owned. It is const because it serves drawing and hit testing;
    // edits go through the reference handed to NextCommand.
    const CLoginForm* m_pForm = nullptr;
    bool m_bTitled = false;
    int m_nFocus = CONTROL_ACCOUNT;
    int m_nHover = CONTROL_NONE;
    int m_nPressed = CONTROL_NONE;
    bool m_bPanel = false;
    std::u16string m_strPanelCaption, m_strPanelText, m_strPanelButton;
};

}  // namespace

std::unique_ptr<CLoginView> MakeLoginWindowView(bool headlessToo) {
    auto view = std::make_unique<CLoginWindowView>();
    // On failure the view is destroyed here, which releases whatever Open had obtained. The null
    // result tells the caller that there is no window to use.
    if (!view->Open(headlessToo)) return nullptr;
    return view;
}
