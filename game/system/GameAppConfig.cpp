// The application object's numeric configuration table and word filters.

#include <cstdlib>
#include <cstring>

#include "Common/OrvoStringUtil.h"
#include "platform/Report.h"
#include "system/GameApp.h"
#include "system/RegDll.h"

namespace {

// The ids the table loads, as ranges of consecutive ids, in loading order.
struct IdRange {
    // Both ends are inclusive: {101, 105} loads five ids and {701, 701} loads one.
    int32_t first;
    int32_t last;
};
// Gaps between ranges are left out on purpose of the table, not of lookups: 806 falls between
// {801, 805} and {807, 812}, so GetConfigValue reads it from the settings module each time.
const IdRange kConfigIds[] = {
    {101, 105}, {111, 116}, {121, 122}, {131, 133},   {201, 207},   {211, 216}, {221, 222},
    {231, 233}, {301, 305}, {311, 316}, {321, 322},   {331, 333},   {401, 402}, {501, 503},
    {511, 516}, {521, 522}, {601, 603}, {611, 616},   {621, 622},   {631, 635}, {701, 701},
    {801, 805}, {807, 812}, {900, 902}, {1000, 1005}, {1101, 1104},
};

// Ids of the texts that hold the first and last string id of each filter list.
const uint32_t kFilterRangeTexts[4][2] = {{101, 102}, {10001, 10002}, {20001, 20002}, {30001, 30002}};

// Four bytes of id, then the four bytes of the float's bit pattern.
constexpr size_t kRecordSize = 8;

// Shifting instead of copying memory fixes the byte order whatever the machine: 0x12345678 is
// stored as 78 56 34 12.
void PutLittleEndian(uint8_t* out, uint32_t value) {
    for (int i = 0; i < 4; ++i) out[i] = uint8_t(value >> (8 * i));
}

uint32_t GetLittleEndian(const uint8_t* in) {
    return uint32_t(in[0]) | uint32_t(in[1]) << 8 | uint32_t(in[2]) << 16 | uint32_t(in[3]) << 24;
}

// Stops at the first match; an empty list matches nothing.
bool MatchesAny(const std::vector<std::u16string>& patterns, const char16_t* text) {
    for (const std::u16string& pattern : patterns) {
        if (RegMatch(text, pattern.c_str()) != 0) return true;
    }
    return false;
}

// A failing pattern is remembered but does not stop the rest. All patterns work on the same
// buffer, so a later one sees the text as earlier ones left it.
bool MaskAll(const std::vector<std::u16string>& patterns, char16_t* text, char16_t replacement) {
    bool ok = true;
    for (const std::u16string& pattern : patterns) {
        if (RegReplace(text, pattern.c_str(), replacement) == 0) ok = false;
    }
    return ok;
}

}  // namespace

// Clearing first makes each lookup go to the settings module instead of returning the old value.
// An id without a text is stored as 0 after its warning, so later lookups of it are silent.
int CGameApp::LoadConfigTable() {
    CConfigTable& table = GameConfigTable();
    table.clear();
    for (const IdRange& range : kConfigIds) {
        // The right side of an assignment is evaluated first (C++17), so GetConfigValue runs
        // before table[id] creates its zero entry; otherwise it would find that entry and return
        // 0.
        for (int32_t id = range.first; id <= range.last; ++id) table[id] = GetConfigValue(id);
    }
    return int(table.size());
}

// A value found only in the module is not added to the table. Such a lookup also overwrites
// m_NarrowText, so no caller may hold text there across it.
float CGameApp::GetConfigValue(int32_t id) {
    const CConfigTable& table = GameConfigTable();
    const auto found = table.find(id);
    if (found != table.end()) return found->second;
    std::memset(m_NarrowText, 0, sizeof m_NarrowText);
    if (m_pSettingsModule && m_pSettingsModule->CopyText(uint32_t(id), m_NarrowText, kTextBufferUnits) != 0)
        return OrvoStringConverter::ToFloat(OrvoString(m_NarrowText));
    platform::ShowMessageBox("Warning", "Error Configuration Type [#" + std::to_string(id) + "].",
                             platform::MessageIcon::Warning, platform::ReportLevel::Warning);
    return 0.0f;
}

// Returns the bytes written, which capacity may cut short, not the size the whole table needs.
int CGameApp::WriteConfigTable(uint8_t* buffer, int capacity) const {
    if (buffer == nullptr || capacity <= 0) return 0;
    const CConfigTable& table = GameConfigTable();
    const size_t total = table.size() * kRecordSize;
    const size_t written = size_t(capacity) < total ? size_t(capacity) : total;
    size_t offset = 0;
    for (const auto& [id, value] : table) {
        if (offset >= written) break;
        uint8_t record[kRecordSize];
        uint32_t bits = 0;
        std::memcpy(&bits, &value, 4);
        PutLittleEndian(record, uint32_t(id));
        PutLittleEndian(record + 4, bits);
        // The last record may be cut: with two entries and a capacity of 12, the parts are 8 and 4
        // bytes.
        const size_t part = written - offset < kRecordSize ? written - offset : kRecordSize;
        std::memcpy(buffer + offset, record, part);
        offset += part;
    }
    return int(written);
}

// Replaces the whole table, and leaves it empty when there is no input.
int CGameApp::ReadConfigTable(const uint8_t* buffer, int length) {
    CConfigTable& table = GameConfigTable();
    table.clear();
    if (buffer == nullptr || length <= 0) return 0;
    // Rounds down to whole records, so a cut one is ignored: 20 bytes give 16, two entries.
    const size_t taken = size_t(length) / kRecordSize * kRecordSize;
    for (size_t offset = 0; offset < taken; offset += kRecordSize) {
        const uint32_t bits = GetLittleEndian(buffer + offset + 4);
        float value = 0.0f;
        std::memcpy(&value, &bits, 4);
        table[int32_t(GetLittleEndian(buffer + offset))] = value;
    }
    return int(taken);
}

bool CGameApp::ClearTextFilters() {
    for (std::vector<std::u16string>& list : m_FilterLists) list.clear();
    m_pFilterModule.reset();
    return true;
}

// The old lists go before the module is loaded, so after a failed load they are empty and the name
// checks accept every name.
bool CGameApp::LoadTextFilters() {
    ClearTextFilters();
    m_pFilterModule = LoadModule("RegFilter");
    if (!m_pFilterModule) {
        platform::ShowMessageBox("Error", "Error Load RegFilter.dll", platform::MessageIcon::Warning,
                                 platform::ReportLevel::Warning);
        return false;
    }
    bool result = true;
    for (int list = 0; list < 4; ++list) {
        char text[256];
        m_pFilterModule->CopyText(kFilterRangeTexts[list][0], text, sizeof text);
        const uint32_t first = uint32_t(std::atoi(text));
        m_pFilterModule->CopyText(kFilterRangeTexts[list][1], text, sizeof text);
        const uint32_t last = uint32_t(std::atoi(text));
        result = LoadTextFilterRange(*m_pFilterModule, list + 1, first, last);
    }
    return result;
}

// Lists are numbered from 1 here but stored from 0. Patterns are appended, so the caller clears
// the list when it wants a fresh one.
bool CGameApp::LoadTextFilterRange(const platform::StringTable& module, int list, uint32_t first,
                                   uint32_t last) {
    if (list < 1 || list > 4) return false;
    std::vector<std::u16string>& patterns = m_FilterLists[list - 1];
    // The module's own entries bound the walk, so a range up to the largest id costs nothing.
    const auto& entries = module.Entries();
    // With entries 5, 9 and 40, the range 6 to 20 starts at 9 and stops at 40.
    for (auto it = entries.lower_bound(first); it != entries.end() && it->first <= last && first <= last;
         ++it) {
        char16_t pattern[kTextBufferUnits];
        if (module.CopyWideText(it->first, pattern, kTextBufferUnits) != 0) patterns.emplace_back(pattern);
    }
    return true;
}

bool CGameApp::IsNameAllowed(const char16_t* text) const {
    return !MatchesAny(m_FilterLists[0], text);
}

// Only the third list counts here; the one for names has no say.
bool CGameApp::IsRoomNameAllowed(const char16_t* text) const {
    return !MatchesAny(m_FilterLists[2], text);
}

// Changes the caller's buffer in place. False means that at least one pattern failed, though the
// others were still applied.
bool CGameApp::FilterChatText(char16_t* text, char16_t replacement) const {
    return MaskAll(m_FilterLists[1], text, replacement);
}

bool CGameApp::FilterMailText(char16_t* text, char16_t replacement) const {
    return MaskAll(m_FilterLists[3], text, replacement);
}
