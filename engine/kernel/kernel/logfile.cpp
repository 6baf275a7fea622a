/*
 * Writes a log as an HTML page: LogStart opens the file and writes the head, the log calls append
 * styled text, and LogEnd closes the page. The plain calls write their formatted text as it
 * stands, while those ending in X split it at line feeds and convert each piece to HTML. Both go
 * through WriteStyled, which first writes any time stamp that a line break left due. Each write is
 * flushed, so the file keeps up with the program.
 */
#include "kernel/logfile.h"

#include <cstring>
#include <ctime>
#include <string>

#include "common/ORVO_KernelReport.h"
#include "kernel/Console.h"
#include "kernel/KernelSeams.h"
#include "platform/Clock.h"

namespace {

const char* const kVersion = "0.5.1.0103";

// Indexed by EStyle, as is kAfter, so both lists must keep the order of that enum and close the
// tags they open.
const char* const kBefore[] = {
    ("<TABLE width=\"100%\" bgcolor=\"#000000\">\n  <TBODY>\n    <TR>\n      <TD align=\"center\">\n"
     "        <B>\n          <FONT color=\"WHITE\">"),
    "<B><FONT color=\"BLUE\">",
    "<B><FONT color=\"RED\">",
    "<B><FONT color=\"GREEN\">",
    "<B>",
    "",
};
const char* const kAfter[] = {
    "          </FONT>\n        </B>\n      </TD>\n    </TR>\n  </TBODY>\n</TABLE>\n",
    "</FONT></B>",
    "</FONT></B>",
    "</FONT></B>",
    "</B>",
    "",
};

// The C library's date and time of now: "Www Mmm dd hh:mm:ss yyyy\n".
std::string DateLine() {
    const std::time_t now = static_cast<std::time_t>(platform::SystemClock().CalendarSeconds());
    std::tm local{};
    localtime_r(&now, &local);
    char text[64];
    // This fallback has no colon, so ShortTime treats it as fatal.
    if (asctime_r(&local, text) == nullptr) return "\n";
    return text;
}

// "hh:mm:ss", cut out of the date line from two characters before its first colon.
std::string ShortTime() {
    const std::string line = DateLine();
    const size_t colon = line.find(':');
    // The cut needs two characters before the colon and six from it on. In asctime's layout the
    // first colon is at index 13, so characters 11 to 18 are taken.
    if (colon == std::string::npos || colon < 2 || colon + 6 > line.size()) ORVO_KERNEL_FATAL();
    return line.substr(colon - 2, 8);
}

// Appends the HTML form of one piece: spaces and tabs become non-breaking spaces, angle
// brackets their entities. Stops when the next character would not fit.
void ConvertPiece(const char* piece, size_t length, unsigned tabSize, std::string& out) {
    static const std::string kSpace = "&nbsp;";
    // Leaves room for a terminating zero in a buffer of ORVO_PRINT_BUFFER_SIZE.
    const size_t limit = ORVO_PRINT_BUFFER_SIZE - 1;
    for (size_t i = 0; i < length; ++i) {
        std::string add;
        switch (piece[i]) {
            case ' ':
                add = kSpace;
                break;
            case '\t':
                // With a tab size of 4 this adds 24 characters; with 0 the tab vanishes.
                for (unsigned t = 0; t < tabSize; ++t) add += kSpace;
                break;
            case '<':
                add = "&lt;";
                break;
            case '>':
                add = "&gt;";
                break;
            default:
                add.assign(1, piece[i]);
                break;
        }
        // The check covers the whole replacement, so an entity is never cut in half. The rest of
        // the piece is dropped.
        if (out.size() + add.size() > limit) return;
        out += add;
    }
}

}  // namespace

// Reset does not touch the file pointer, so it is set here.
ORVO_CLogFile::ORVO_CLogFile() : m_pFile(nullptr) {
    Reset();
}

ORVO_CLogFile::~ORVO_CLogFile() {
    LogEnd();
}

void ORVO_CLogFile::Reset() {
    // The highest value an unsigned char level can have, so by default LogStart turns no level
    // away.
    m_nActiveMaxLevel = 255;
    m_nCurLevel = 0;
    m_bOutputTime = true;
    m_eLineStyle = STYLE_PLAIN;
    m_nTabSize = 4;
    m_bStampDue = false;
}

bool ORVO_CLogFile::LogStart(const char* path, unsigned char level, unsigned char fontSize,
                             const char* fontFamily) {
    if (m_pFile != nullptr || path == nullptr || fontSize == 0 || fontFamily == nullptr) return false;
    // Stored before the level test, so a start refused by that test still changes the current
    // level.
    m_nCurLevel = level;
    if (m_nActiveMaxLevel < static_cast<int>(level) || path[0] == '\0') return false;
    // Mode "w" empties a log already at this path.
    m_pFile = std::fopen(path, "w");
    if (m_pFile == nullptr) return false;
    std::fprintf(
        m_pFile,
        "<HTML>\n<HEAD>\n<META http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\">\n"
        "<TITLE>%s%s%s%s%s%s</TITLE>\n<STYLE type=\"text/css\">\n<!--\nBODY{\n  font-size : %dpx;\n"
        "  font-family : \"%s\";\n}\n-->\n</STYLE>\n</HEAD>\n<BODY bgcolor=\"#ffffff\" text=\"#000000\" "
        "link=\"#444444\" vlink=\"#444444\" alink=\"#444444\">\n",
        KernelGetWindowCaption(), " < ORVO ", kVersion, " > [ ", DateLine().c_str(), " ]",
        static_cast<int>(fontSize), fontFamily);
    std::fflush(m_pFile);
    return true;
}

bool ORVO_CLogFile::LogEnd() {
    // Lets the destructor run after an explicit LogEnd without closing the file twice.
    if (m_pFile == nullptr) return false;
    std::fputs("</BODY>\n</HTML>\n", m_pFile);
    std::fflush(m_pFile);
    std::fclose(m_pFile);
    m_pFile = nullptr;
    // Levels, tab size and time output return to their defaults, so a host must set them again for
    // its next log.
    Reset();
    return true;
}

void ORVO_CLogFile::WriteDueStamp() {
    if (!m_bStampDue) return;
    // One stamp per line: later pieces of the same line find the flag cleared.
    m_bStampDue = false;
    std::fprintf(m_pFile, "[ %s ]  ", ShortTime().c_str());
}

bool ORVO_CLogFile::WriteStyled(EStyle style, const char* text) {
    if (!CanWrite()) return false;
    WriteDueStamp();
    std::fputs(kBefore[style], m_pFile);
    std::fputs(text, m_pFile);
    std::fputs(kAfter[style], m_pFile);
    std::fflush(m_pFile);
    return true;
}

bool ORVO_CLogFile::LogNewLine(bool withTime) {
    if (!CanWrite()) return false;
    // A line that got no text still receives its stamp before it is broken.
    WriteDueStamp();
    std::fputs("<BR>\n", m_pFile);
    // Only noted here and written with the next output, so a break at the very end of the log
    // leaves no lone stamp.
    m_bStampDue = withTime;
    std::fflush(m_pFile);
    return true;
}

bool ORVO_CLogFile::WriteLines(EStyle style, const char* format, va_list args) {
    m_eLineStyle = style;
    if (!IsActiveCurLevel() || format == nullptr) return false;
    std::string text(ORVO_PRINT_BUFFER_SIZE, '\0');
    // Longer text is cut to ORVO_PRINT_BUFFER_SIZE - 1 characters; only a formatting error gives a
    // negative length.
    const int length = std::vsnprintf(&text[0], text.size(), format, args);
    if (length < 0) return false;
    // Drops the zero padding, so that size() is the text's real length in the loop below.
    text.resize(std::strlen(text.c_str()));

    std::string converted;
    size_t start = 0;
    // For "a\n\nb" this writes a, two breaks, then b; the empty piece in the middle writes no
    // tags. When the text ends in a line feed, start equals the size and the last pass just leaves
    // the loop.
    while (start <= text.size()) {
        const size_t feed = text.find('\n', start);
        const size_t end = feed == std::string::npos ? text.size() : feed;
        if (end > start) {
            converted.clear();
            ConvertPiece(text.data() + start, end - start, m_nTabSize, converted);
            WriteStyled(m_eLineStyle, converted.c_str());
        }
        if (feed == std::string::npos) break;
        LogNewLine(m_bOutputTime);
        start = feed + 1;
    }
    return true;
}

// Formats once and writes in a single style. Line feeds stay bare in the file, which a browser
// shows as spaces, so breaks need LogNewLine.
#define ORVO_LOG_SINGLE(Name, style)                                            \
    bool ORVO_CLogFile::Name(const char* format, ...) {                         \
        if (!CanWrite() || format == nullptr) return false;                     \
        std::string text(ORVO_PRINT_BUFFER_SIZE, '\0');                         \
        va_list args;                                                           \
        va_start(args, format);                                                 \
        const int length = std::vsnprintf(&text[0], text.size(), format, args); \
        va_end(args);                                                           \
        if (length < 0) return false;                                           \
        return WriteStyled(style, text.c_str());                                \
    }

// The result is kept in a variable because va_end must run before the return.
#define ORVO_LOG_LINES(Name, style)                          \
    bool ORVO_CLogFile::Name(const char* format, ...) {      \
        va_list args;                                        \
        va_start(args, format);                              \
        const bool result = WriteLines(style, format, args); \
        va_end(args);                                        \
        return result;                                       \
    }

ORVO_LOG_SINGLE(LogMainCategory, STYLE_MAIN_CATEGORY)
ORVO_LOG_SINGLE(LogKeyword, STYLE_KEYWORD)
ORVO_LOG_SINGLE(LogError, STYLE_ERROR)
ORVO_LOG_SINGLE(LogGood, STYLE_GOOD)
ORVO_LOG_SINGLE(LogStrong, STYLE_STRONG)
ORVO_LOG_SINGLE(Log, STYLE_PLAIN)

ORVO_LOG_LINES(LogMainCategoryX, STYLE_MAIN_CATEGORY)
ORVO_LOG_LINES(LogKeywordX, STYLE_KEYWORD)
ORVO_LOG_LINES(LogErrorX, STYLE_ERROR)
ORVO_LOG_LINES(LogGoodX, STYLE_GOOD)
ORVO_LOG_LINES(LogStrongX, STYLE_STRONG)
ORVO_LOG_LINES(LogX, STYLE_PLAIN)

ORVO_CLogFile& ORVO_GetConsoleLogFile() {
    // Made on first use and destroyed at normal program exit, where its destructor ends a log
    // still open.
    static ORVO_CLogFile log;
    return log;
}
