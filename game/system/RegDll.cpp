/*
 * Runs one PCRE2 pattern over zero-terminated UTF-16 text, either to ask whether it matches or to
 * mask in place what it matches. Both entry points build a Matcher for the single call, so the
 * pattern is compiled anew each time and nothing is kept between calls. They check Ready() before
 * the first Next(), because Next() hands its pointers to PCRE2 without looking at them again.
 */
#include "system/RegDll.h"

// PCRE2 reads this macro while its header is included, so the define must stay above the include;
// it maps the generic pcre2_ names to the 16-bit library.
#define PCRE2_CODE_UNIT_WIDTH 16
#include <pcre2.h>

#include <memory>
#include <string>

#include "platform/Report.h"
#include "platform/TextCodec.h"

namespace {

// Bounds of one match: enough for any word list, small enough that a pathological pattern ends
// in a fraction of a second.
constexpr uint32_t kMatchLimit = 1000000;
constexpr uint32_t kDepthLimit = 10000;

struct CodeFree {
    void operator()(pcre2_code* code) const { pcre2_code_free(code); }
};
struct MatchDataFree {
    void operator()(pcre2_match_data* data) const { pcre2_match_data_free(data); }
};
struct ContextFree {
    void operator()(pcre2_match_context* context) const { pcre2_match_context_free(context); }
};

size_t Length(const char16_t* text) {
    size_t n = 0;
    while (text[n] != 0) ++n;
    return n;
}

std::string Narrow(const char16_t* text) {
    return platform::Utf16ToUtf8(std::u16string_view(text, Length(text)));
}

std::unique_ptr<pcre2_code, CodeFree> Compile(const char16_t* pattern) {
    int error = 0;
    PCRE2_SIZE offset = 0;
    pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern), Length(pattern),
                                     PCRE2_UTF | PCRE2_MATCH_INVALID_UTF, &error, &offset, nullptr);
    if (code == nullptr) {
        PCRE2_UCHAR message[256];
        pcre2_get_error_message(error, message, 256);
        platform::Reportf(platform::ReportLevel::Warning, platform::ReportChannel::Debug,
                          "Word filter: pattern '%s' refused at %zu: %s\n", Narrow(pattern).c_str(),
                          size_t(offset), Narrow(reinterpret_cast<const char16_t*>(message)).c_str());
    }
    return std::unique_ptr<pcre2_code, CodeFree>(code);
}

// One matcher over a text: the compiled pattern, its match data and the limits.
class Matcher {
public:
    // Keeps the caller's pattern pointer for the failure report in Next(), so the pattern has to
    // outlive the Matcher. When a step fails, its pointer stays null and Ready() is false.
    explicit Matcher(const char16_t* pattern) : m_pCode(Compile(pattern)) {
        if (!m_pCode) return;
        m_pData.reset(pcre2_match_data_create_from_pattern(m_pCode.get(), nullptr));
        m_pContext.reset(pcre2_match_context_create(nullptr));
        if (m_pContext) {
            pcre2_set_match_limit(m_pContext.get(), kMatchLimit);
            pcre2_set_depth_limit(m_pContext.get(), kDepthLimit);
        }
        m_pPattern = pattern;
    }
    bool Ready() const { return m_pCode && m_pData && m_pContext; }

    // > 0 a match (its bounds in start and end), 0 none, < 0 a failure (reported).
    int Next(const char16_t* text, size_t length, size_t from, size_t* start, size_t* end) {
        // The search starts at `from`, but PCRE2 gets the whole text, so lookbehinds, \b and ^
        // still take account of what stands before it.
        const int rc = pcre2_match(m_pCode.get(), reinterpret_cast<PCRE2_SPTR>(text), length, from, 0,
                                   m_pData.get(), m_pContext.get());
        if (rc == PCRE2_ERROR_NOMATCH) return 0;
        if (rc < 0) {
            platform::Reportf(platform::ReportLevel::Warning, platform::ReportChannel::Debug,
                              "Word filter: pattern '%s' failed (%d)\n", Narrow(m_pPattern).c_str(), rc);
            return -1;
        }
        // PCRE2 can give an end before the start when a pattern uses \K in a lookaround. The end
        // is then raised to the start, so the caller sees an empty match and never a negative
        // range.
        const PCRE2_SIZE* bounds = pcre2_get_ovector_pointer(m_pData.get());
        *start = bounds[0];
        *end = bounds[1] < bounds[0] ? bounds[0] : bounds[1];
        return 1;
    }

private:
    std::unique_ptr<pcre2_code, CodeFree> m_pCode;
    std::unique_ptr<pcre2_match_data, MatchDataFree> m_pData;
    std::unique_ptr<pcre2_match_context, ContextFree> m_pContext;
    const char16_t* m_pPattern = nullptr;
};

}  // namespace

int RegMatch(const char16_t* text, const char16_t* pattern) {
    if (text == nullptr || pattern == nullptr) return 0;
    Matcher matcher(pattern);
    if (!matcher.Ready()) return 0;
    size_t start = 0, end = 0;
    return matcher.Next(text, Length(text), 0, &start, &end) > 0 ? 1 : 0;
}

uint8_t RegReplace(char16_t* text, const char16_t* pattern, char16_t replacement) {
    if (text == nullptr || pattern == nullptr) return 0;
    Matcher matcher(pattern);
    if (!matcher.Ready()) return 0;
    const size_t length = Length(text);
    size_t from = 0;
    // The `<=` gives the position after the last unit a try too, where a pattern such as "$"
    // matches empty.
    while (from <= length) {
        size_t start = 0, end = 0;
        const int rc = matcher.Next(text, length, from, &start, &end);
        if (rc < 0) return 0;
        if (rc == 0) break;
        // The matches are found on the text as masked so far; masking never changes its length.
        for (size_t i = start; i < end; ++i) text[i] = replacement;
        if (end > start) {
            from = end;
        } else {  // an empty match: step over one character, a surrogate pair whole
            // Without a step the same empty match would be found for ever. With a surrogate pair
            // in units 3 and 4, a match at 3 moves `from` to 5; with a plain letter there, to 4.
            // At the text's end the pair test is false and `from` becomes length + 1, which ends
            // the loop.
            const bool pair = start + 1 < length && (text[start] & 0xFC00) == 0xD800 &&
                              (text[start + 1] & 0xFC00) == 0xDC00;
            from = start + (pair ? 2 : 1);
        }
    }
    return 1;
}
