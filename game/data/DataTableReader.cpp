/*
 * Turns the attribute texts of XML elements into numbers, strings and points, checking them before
 * they reach a record. A run of elements hands out its rows by index, and a row can open a further
 * run of its own child elements, so nested data is walked by alternating between the two. A row
 * refers back to the run it was read from for its path and tag, so that run must stay alive while
 * the row is in use. A key or checked number that is refused is reported with the row's place and
 * answered with false, which lets the caller go on with the next entry.
 */
#include "data/DataTableReader.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Common/OrvoStringUtil.h"
#include "data/GameDataReport.h"
#include "platform/Report.h"
#include "platform/TextCodec.h"

int32_t Data_DecimalValue(const char* text) {
    if (text == nullptr) return 0;
    // As the C library's conversion with a 32-bit long: out-of-range numbers saturate.
    const long long value = std::strtoll(text, nullptr, 10);
    // strtoll itself stops at the 64-bit limits, so a text with too many digits even for those is
    // caught here as well. "3000000000" gives 2147483647.
    if (value > INT32_MAX) return INT32_MAX;
    if (value < INT32_MIN) return INT32_MIN;
    return int32_t(value);
}

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

}  // namespace

bool Data_IsNumber(const char* text) {
    if (text == nullptr) return false;
    while (IsBlank(*text)) ++text;
    if (*text == '+' || *text == '-') ++text;
    // A digit must still follow the sign and the point: "-.5" passes, while a lone "-" or "." does
    // not.
    if (*text == '.') ++text;
    return *text >= '0' && *text <= '9';
}

bool Data_IsNumberList(const char* text, int count) {
    if (text == nullptr) return false;
    for (int n = 0;; ++n) {
        while (IsBlank(*text)) ++text;
        // The end is tested before the count, so exactly `count` numbers pass. With a count of 3,
        // "1 2 3" reaches the terminator at n = 3 and is accepted, while "1 2 3 4" finds a fourth
        // word there and is refused.
        if (*text == '\0') return true;
        if (n == count || !Data_IsNumber(text)) return false;
        while (*text != '\0' && !IsBlank(*text)) ++text;
    }
}

int32_t Data_IntegerValue(const char* text) {
    return OrvoStringConverter::ToInt(OrvoString(text != nullptr ? text : ""));
}

float Data_RealValue(const char* text) {
    return OrvoStringConverter::ToFloat(OrvoString(text != nullptr ? text : ""));
}

OrvoWString Data_WithLineBreaks(const OrvoWString& text) {
    OrvoWString result;
    for (int i = 0; i < text.Length(); ++i) {
        if (text[i] == u'\\' && text[i + 1] == u'n') {
            result += u'\n';
            // Steps over the "n" too, so the four units a, backslash, n, b become three.
            ++i;
        } else {
            result += text[i];
        }
    }
    return result;
}

// ---------------------------------------------------------------------------------------------
// CDataRow

bool CDataRow::Has(const char* name) {
    return m_Elem.Attr(name) != nullptr;
}

const char* CDataRow::Text(const char* name) {
    return m_Elem.Attr(name);
}

OrvoString CDataRow::String(const char* name) {
    const char* text = Text(name);
    return OrvoString(text != nullptr ? text : "");
}

OrvoWString CDataRow::Wide(const char* name) {
    const char* text = Text(name);
    if (text == nullptr) return OrvoWString();
    char16_t buffer[kDataWideTextLimit + 1];
    bool cut = false;
    const size_t units = platform::Utf8ToUtf16(text, buffer, kDataWideTextLimit + 1, &cut);
    if (cut)
        Report("%s is longer than %d UTF-16 units; only the first %zu are kept", name, kDataWideTextLimit,
               units);
    return OrvoWString(buffer);
}

void CDataRow::Children(const char* tag, CDataRows& out) const {
    out.m_strPath = m_pRows->m_strPath;
    out.m_strTag = tag != nullptr ? tag : "*";
    // The parent's place is copied as text, so reports from the child run do not need this row any
    // more.
    out.m_strParent = Place();
    m_pRows->m_List.GetChildElemList(m_nPosition, tag, out.m_List);
}

void CDataRow::SectionChildren(const char* section, const char* tag, CDataRows& out) const {
    CDataRows sections;
    Children(section, sections);
    CDataRow first;
    if (sections.Count() > 0 && sections.Read(0, first)) {
        first.Children(tag, out);
        return;
    }
    // Without such a section the list is left untouched, which is why a fresh run then counts no
    // elements.
    out.m_strPath = m_pRows->m_strPath;
    out.m_strTag = tag;
}

std::string CDataRow::Place() const {
    const unsigned line = m_Elem.GetLine();
    const std::string& tag = m_pRows->m_strTag;
    if (line > 0) return m_pRows->m_strPath + ":" + std::to_string(line) + ": " + tag;
    std::string place =
        m_pRows->m_strParent.empty() ? m_pRows->m_strPath + ": " : m_pRows->m_strParent + ", ";
    return place + tag + " " + std::to_string(m_nPosition);
}

void CDataRow::Report(const char* format, ...) const {
    va_list args;
    va_start(args, format);
    // The message is formatted first and then passed on as an argument, so percent signs in a
    // file's text are not interpreted a second time. If formatting fails, the place is still
    // reported with an empty message.
    const std::string text = platform::FormatBounded(512, format, args).value_or("");
    va_end(args);
    GameData_Report("%s: %s", Place().c_str(), text.c_str());
}

bool CDataRow::ReadNumber(const char* name, double lowest, double highest, float& value) {
    const char* text = Text(name);
    if (text == nullptr || text[0] == '\0') return false;
    const float read = Data_RealValue(text);
    // Both tests are needed: the first refuses words that are no number at all, the second a
    // number whose conversion does not end in a finite float.
    if (!Data_IsNumber(text) || !std::isfinite(read)) {
        Report("%s \"%s\" is not a usable number; %g is taken", name, text, double(value));
        return false;
    }
    if (read < lowest || read > highest) {
        Report("%s \"%s\" lies outside %g to %g; %g is taken", name, text, lowest, highest, double(value));
        return false;
    }
    value = read;
    return true;
}

bool CDataRow::ReadPoint(const char* name, double limit, OrvoVec3& value) {
    const char* text = Text(name);
    if (text == nullptr || text[0] == '\0') return false;
    const OrvoVec3 read = OrvoStringConverter::ToVec3(OrvoString(text));
    bool usable = Data_IsNumberList(text, 3);
    // The limits themselves are allowed, and one bad component refuses the whole point.
    for (int i = 0; i < 3; ++i) usable = usable && std::isfinite(read[i]) && std::fabs(read[i]) <= limit;
    if (!usable) {
        Report("%s \"%s\" is not a usable point; (%g, %g, %g) is taken", name, text, double(value.x),
               double(value.y), double(value.z));
        return false;
    }
    // Assigned only after all three components have passed, so the caller's default is never half
    // overwritten.
    value = read;
    return true;
}

bool CDataRow::InRange(const char* what, int64_t value, int64_t lowest, int64_t highest) const {
    if (value >= lowest && value <= highest) return true;
    Report("%s %lld lies outside %lld to %lld; skipped", what, static_cast<long long>(value),
           static_cast<long long>(lowest), static_cast<long long>(highest));
    return false;
}

// ---------------------------------------------------------------------------------------------
// CDataRows, CDataFile

bool CDataRows::Read(unsigned index, CDataRow& row) const {
    if (!m_List.GetElem(index, row.m_Elem)) return false;
    // The row keeps a plain pointer to this run, not a copy; one row object can be reused for
    // successive indexes.
    row.m_pRows = this;
    row.m_nPosition = index;
    return true;
}

bool CDataRows::ParseDocument(const std::string& path, const char* root, bool required,
                              const char* consequence) {
    m_strPath = path;
    m_strTag = root;
    m_strParent.clear();
    if (!m_List.ParseFile(path.c_str())) {
        if (required)
            GameData_Report("%s: cannot be read (%s); %s", path.c_str(),
                            ORVO_IsLoadXmlFromPack() ? "no such document in the data packs"
                                                     : "missing, or not well-formed XML",
                            consequence);
        return false;
    }
    ORVO_CXmlElem element;
    if (m_List.GetElem(root, element)) return true;
    GameData_Report("%s: the root element is not %s; %s", path.c_str(), root, consequence);
    return false;
}

void CDataFile::Rows(const char* root, const char* tag, CDataRows& out) const {
    out.m_strPath = m_strPath;
    out.m_strTag = tag;
    // An empty parent makes a row's place start with the file path when no line is known.
    out.m_strParent.clear();
    m_Document.GetChildElemList(root, tag, out.m_List);
}

namespace data_detail {

// The kind decides how the same text reads: "0x10" is 16 as an engine integer but 0 as a decimal,
// which stops at the "x".
bool ReadNumericKey(CDataRow& row, EDataKey kind, const char* name, bool required, int64_t lowest,
                    int64_t highest, int64_t* key) {
    const char* text = row.Text(name);
    if (text == nullptr && required) {
        row.Report("has no %s; skipped", name);
        return false;
    }
    *key = kind == DATA_KEY_INTEGER ? Data_IntegerValue(text) : Data_DecimalValue(text);
    // An optional key that is missing has become 0 by now and must pass the range as well. The key
    // is already written when the range refuses it, so callers use it only after true.
    return row.InRange(name, *key, lowest, highest);
}

bool ReadTextKey(CDataRow& row, const char* name, OrvoString* key) {
    const char* text = row.Text(name);
    // Only a missing attribute is refused; an empty text counts as a key.
    if (text == nullptr) {
        row.Report("has no %s; skipped", name);
        return false;
    }
    *key = text;
    return true;
}

}  // namespace data_detail
