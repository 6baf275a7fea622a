#pragma once

// The match tuning of the settings object as records that a file can carry: every parameter of
// the settings table by its name, with its kind and its value's bytes (a number's four,
// little-endian; a text's characters), so that a match played again later (a replay) computes
// its frames with the values it was played with, whatever the watching game's settings are.
// Applying records sets the parameters they name, with the kinds the table gives them; a
// record of a name the table lacks, of another kind, or with bytes of another length changes
// nothing and is counted.

#include <cstdint>
#include <string>
#include <vector>

class CGameSettings;

struct CSettingRecord {
    std::string m_Name;
    uint8_t m_Kind = 0;  // ESettingKind
    std::vector<uint8_t> m_Value;
};

inline bool operator==(const CSettingRecord& a, const CSettingRecord& b) {
    return a.m_Name == b.m_Name && a.m_Kind == b.m_Kind && a.m_Value == b.m_Value;
}

// Every parameter of the table, in its order.
std::vector<CSettingRecord> Settings_Snapshot(const CGameSettings& settings);
// The records set their parameters; the number of records that set none.
size_t Settings_Apply(CGameSettings& settings, const std::vector<CSettingRecord>& records);
