/*
 * Turns the settings into named byte records and back. Both directions expand the same
 * ORVO_GAME_SETTINGS list, so a row added there is saved and restored without further code here.
 * The member's type picks the Bytes overload that writes it and the Take overload that reads it,
 * so the two must stay exact inverses for each type.
 */
#include "data/SettingsSnapshot.h"

#include <cstring>

#include "data/GameSettings.h"
#include "platform/ByteOrder.h"

namespace {

std::vector<uint8_t> Bytes(const OrvoString& text) {
    return std::vector<uint8_t>(text.c_str(), text.c_str() + std::strlen(text.c_str()));
}

std::vector<uint8_t> Bytes(uint32_t value) {
    std::vector<uint8_t> bytes(4);
    platform::StoreU32LE(bytes.data(), value);
    return bytes;
}

std::vector<uint8_t> Bytes(float value) {
    uint32_t bits = 0;
    // Copies the bit pattern instead of converting, so the number comes back exactly: 1.0f is
    // stored as 00 00 80 3F.
    std::memcpy(&bits, &value, sizeof bits);
    return Bytes(bits);
}

std::vector<uint8_t> Bytes(bool value) {
    return std::vector<uint8_t>(1, value ? 1 : 0);
}

bool Take(const std::vector<uint8_t>& bytes, OrvoString& value) {
    // Any length is accepted, and no bytes give an empty text; the text ends at the first zero
    // byte, if there is one.
    value = OrvoString(std::string(bytes.begin(), bytes.end()).c_str());
    return true;
}

bool Take(const std::vector<uint8_t>& bytes, uint32_t& value) {
    if (bytes.size() != 4) return false;
    value = platform::LoadU32LE(bytes.data());
    return true;
}

bool Take(const std::vector<uint8_t>& bytes, float& value) {
    uint32_t bits = 0;
    if (!Take(bytes, bits)) return false;
    std::memcpy(&value, &bits, sizeof value);
    return true;
}

bool Take(const std::vector<uint8_t>& bytes, bool& value) {
    // Only a single byte of 0 or 1 counts as a flag; a 2 is refused rather than read as true.
    if (bytes.size() != 1 || bytes[0] > 1) return false;
    value = bytes[0] != 0;
    return true;
}

}  // namespace

std::vector<CSettingRecord> Settings_Snapshot(const CGameSettings& settings) {
    std::vector<CSettingRecord> records;
#define ORVO_SETTING_RECORD(member, getter, name, code, kind, def) \
    records.push_back(CSettingRecord{name, uint8_t(SETTING_##kind), Bytes(settings.member)});
    ORVO_GAME_SETTINGS(ORVO_SETTING_RECORD)
#undef ORVO_SETTING_RECORD
    return records;
}

size_t Settings_Apply(CGameSettings& settings, const std::vector<CSettingRecord>& records) {
    size_t refused = 0;
    for (const CSettingRecord& record : records) {
        // Each table row tests the record in turn until one takes it. The value is decoded into a
        // local copy first, so refused bytes leave the member unchanged. Records apply in order:
        // of two with the same name the later valid one wins, and a refusal undoes nothing set
        // before it.
        bool set = false;
#define ORVO_SETTING_APPLY(member, getter, name, code, kind, def)                    \
    if (!set && record.m_Name == name && record.m_Kind == uint8_t(SETTING_##kind)) { \
        SettingValue_##kind value = settings.member;                                 \
        if (Take(record.m_Value, value)) {                                           \
            settings.member = value;                                                 \
            set = true;                                                              \
        }                                                                            \
    }
        ORVO_GAME_SETTINGS(ORVO_SETTING_APPLY)
#undef ORVO_SETTING_APPLY
        if (!set) ++refused;
    }
    return refused;
}
