/*
 * Gives the entry point a set of start-up helpers that mostly stand alone: each takes its inputs
 * as arguments or from the environment and hands back values or a success flag. Two groups are
 * tied together. The checkpoint reads the floating-point state through one helper and reloads it
 * through another, and the crash reporter's calls share two file-level strings. The launcher and
 * instance checks fill objects owned by the caller.
 */
#include "system/GameStart.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#if defined(__SSE__) || defined(__x86_64__)
#include <xmmintrin.h>
#define ORVO_GAME_HAS_SSE 1
#endif

#include "net/NetReport.h"
#include "platform/Path.h"
#include "platform/Report.h"

namespace {

constexpr const char* kLauncherSemaphore = "vant_game";
constexpr const char* kGameInstance = "vant_game_instance";

// All six exception masks, rounding to nearest, no flush-to-zero, no denormals-are-zero.
constexpr unsigned kGameCsr = 0x1F80;

struct CWindowSize {
    int32_t width, height;
};
constexpr CWindowSize kWindowSizes[] = {{800, 600}, {1024, 768}, {1280, 960}, {1600, 1200}};

// Caption, system menu and minimise box: no sizing border, no maximise box.
constexpr uint32_t kWindowStyle = 0x00CA0000u;

std::string g_Recipient, g_Subject;

}  // namespace

void GameWindowSize(int32_t resolution, int32_t& width, int32_t& height) {
    // The range test comes before the indexing, so a negative index or 4 yields 800x600 instead of
    // reading outside the table.
    const CWindowSize size = resolution >= 1 && resolution <= 3 ? kWindowSizes[resolution] : kWindowSizes[0];
    width = size.width;
    height = size.height;
}

// Because the match is exact, "-debug -window" fits no switch and falls through to the dialog's
// choice. Edition counts only in the last branch, so "-fullscreen" never sets topmost or
// fitMonitor.
CGameWindowMode GameWindowModeFor(const std::string& commandLine, bool dialogWindowed, int32_t edition) {
    CGameWindowMode mode;
    const auto windowed = [&mode] {
        mode.style = kWindowStyle;
        mode.icon = true;
    };
    if (commandLine == "-debug") {
        windowed();
        mode.console = true;
    } else if (commandLine == "-window") {
        windowed();
    } else if (commandLine == "-fullscreen") {
        mode.fullScreen = true;
        mode.fakeFullScreen = true;
    } else if (dialogWindowed) {
        windowed();
    } else {
        mode.fullScreen = true;
        mode.fakeFullScreen = true;
        mode.topmost = edition == 3;
        mode.fitMonitor = true;
    }
    return mode;
}

uint16_t GameFpuControlWord() {
#ifdef ORVO_GAME_HAS_SSE
    const unsigned csr = _mm_getcsr();
    // The six mask bits have the same order in both registers, as do the two rounding bits, so
    // shifting is enough. For 0x1F80 the masks are 0x3F and rounding is 0, giving 0x40 | 0x3F =
    // 127.
    const uint16_t masks = uint16_t((csr >> 7) & 0x3F);
    const uint16_t rounding = uint16_t((csr >> 13) & 3);
    // Bit 6 reads as set on the x87 unit; precision control 0 is 24 bits.
    return uint16_t(0x40 | masks | rounding << 10);
#else
    return 0x7F;
#endif
}

void GameFpuLoad() {
#ifdef ORVO_GAME_HAS_SSE
    // Writes the whole register, so exception flags raised earlier are cleared too. It affects the
    // calling thread only.
    _mm_setcsr(kGameCsr);
#endif
}

void GameFpuCheckpoint() {
    ONC::ReportBounded(
        256, [](std::string_view text) { platform::WriteDebugOutput(text, platform::ReportLevel::Detail); },
        "fpu:%u\n", unsigned(GameFpuControlWord()));
    // Must follow the report: loading first would hide whatever state other code had left behind.
    GameFpuLoad();
}

std::string GameProgramFolder() {
    if (const char* folder = std::getenv("ORVO_GAME_FOLDER"); folder != nullptr && folder[0] != '\0')
        return folder;
    const std::string folder = platform::ExecutableFolder();
    return folder.empty() ? std::string(".") : folder;
}

bool FindSystemFont(int languageId, std::string& folder, std::string& file) {
    // The first name is the one the game was made for; the others are this system's fonts of
    // the same script (Debian's fonts-noto-cjk, fonts-arphic, fonts-dejavu-core).
    static const std::vector<const char*> kJapanese = {"msgothic.ttc", "NotoSansCJK-Regular.ttc",
                                                       "fonts-japanese-gothic.ttf"};
    static const std::vector<const char*> kChinese = {"simsun.ttc", "NotoSansCJK-Regular.ttc", "uming.ttc"};
    static const std::vector<const char*> kLatin = {"times.ttf", "DejaVuSerif.ttf", "DejaVuSans.ttf"};
    const std::vector<const char*>& names = languageId == 1041   ? kJapanese
                                            : languageId == 2052 ? kChinese
                                                                 : kLatin;
    std::vector<std::string> folders;
    // The same folder the engine's font manager reads its fonts from.
    if (const char* own = std::getenv("ORVO_FONT_DIR"); own != nullptr && own[0] != '\0') {
        // The variable replaces the system folders, so a font missing from it is not looked for
        // elsewhere.
        folders.push_back(own);
    } else {
        folders = {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/opentype/noto",
                   "/usr/share/fonts/truetype/noto",   "/usr/share/fonts/truetype/arphic",
                   "/usr/share/fonts/truetype",        "/usr/local/share/fonts"};
    }
    // Folder order outranks name order: for a Latin language, DejaVuSerif.ttf in the first folder
    // wins over times.ttf in a later one.
    for (const std::string& candidate : folders) {
        for (const char* name : names) {
            if (!platform::IsRegularFile(platform::JoinPath(candidate, name))) continue;
            folder = candidate.empty() || candidate.back() == '/' ? candidate : candidate + "/";
            file = name;
            return true;
        }
    }
    // A failed search still fills both outputs, with the first folder and the preferred name, so
    // callers must test the result before using the path.
    folder = folders.empty() ? std::string() : folders.front() + "/";
    file = names.front();
    return false;
}

bool OpenLauncherHandshake(platform::NamedSemaphore& semaphore) {
    if (!semaphore.Open(kLauncherSemaphore)) return false;
    semaphore.Release();
    return true;
}

bool HoldGameInstance(platform::NamedObject& instance) {
    if (platform::NamedObject::Exists(kGameInstance)) return false;
    return instance.Create(kGameInstance);
}

// Keeps a single registration: a second call overwrites the first, and the handle is the constant
// 1, which Uninstall ignores.
int CCrashReporter::Install(const std::string& recipient, const std::string& subject) {
    g_Recipient = recipient;
    g_Subject = subject;
    return 1;
}

void CCrashReporter::Uninstall(int) {
    g_Recipient.clear();
    g_Subject.clear();
}

// Returns a reference to the shared string, so its text changes with the next Install or
// Uninstall; copy it to keep it.
const std::string& CCrashReporter::Recipient() {
    return g_Recipient;
}

const std::string& CCrashReporter::Subject() {
    return g_Subject;
}
