/*
 * Turns a CReplayContents into the bytes of a replay file and back. Writing builds four raw
 * sections (names, match setup, commands, configuration), compresses each and puts a header with
 * their sizes in front; reading takes the header, inflates the sections one after another and then
 * parses them. The format holds no field names, so the reading side must take the same fields in
 * the same order and widths as the writing side puts them. Reading fills a local object and moves
 * it to the caller at the very end, so a failure on the way leaves the caller's contents as they
 * were.
 */
#include "system/ReplayFile.h"

#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "platform/ByteOrder.h"

namespace {

using platform::ByteReader;
using platform::ByteWriter;

constexpr uint32_t kSections = 4;
// Bytes of the fixed record after the player list: eight 32-bit fields and four flag bytes make
// 36, the block 352 and the room title 48 (24 units of two bytes), 436 together. A field added to
// EachTrailingField changes this number too.
constexpr uint32_t kSetupTail = 436;
constexpr uint32_t kPlayerEntry = 4 + CReplayMatchSetup::kPlayerRecordSize;
constexpr int32_t kMaxPlayers = 6;

std::vector<uint8_t> Compress(const std::vector<uint8_t>& data) {
    // compressBound gives the worst-case size, so compress cannot run out of room, and the buffer
    // is cut to the real length afterwards. An empty section still becomes a short valid stream,
    // which Inflate turns back into zero bytes.
    uLongf length = compressBound(uLong(data.size()));
    std::vector<uint8_t> out(length);
    if (compress(out.data(), &length, data.data(), uLong(data.size())) != Z_OK) return {};
    out.resize(length);
    return out;
}

// Inflates a whole zlib stream of at most `limit` bytes; false when the stream is broken,
// ends early, has bytes after its end or inflates to more.
bool Inflate(const uint8_t* data, size_t size, uint32_t limit, std::vector<uint8_t>& out,
             std::string& error) {
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) {
        error = "the inflater could not start";
        return false;
    }
    out.clear();
    stream.next_in = const_cast<Bytef*>(data);
    stream.avail_in = uInt(size);
    // Output comes in chunks of 16 KiB, and each is checked against the limit before it is kept,
    // so a small stream that would grow huge is stopped within one chunk of the limit.
    uint8_t chunk[16384];
    int result = Z_OK;
    while (result == Z_OK) {
        stream.next_out = chunk;
        stream.avail_out = sizeof chunk;
        result = inflate(&stream, Z_NO_FLUSH);
        const size_t produced = sizeof chunk - stream.avail_out;
        if (out.size() + produced > limit) {
            inflateEnd(&stream);
            error = "a section inflates beyond its limit";
            return false;
        }
        out.insert(out.end(), chunk, chunk + produced);
        if (result == Z_BUF_ERROR && stream.avail_in == 0) break;
    }
    // Both conditions count: without Z_STREAM_END the stream is broken or ended early, and input
    // left over means that other bytes follow it.
    const bool ended = result == Z_STREAM_END && stream.avail_in == 0;
    inflateEnd(&stream);
    if (!ended) error = "a section is not a whole zlib stream";
    return ended;
}

// The setup's fixed fields before the player list and after it, in file order: the writer and
// the reader walk the same lists, so that the two cannot drift apart.
template <class Field, class... Value>
void ForEach(Field& field, Value&... values) {
    (field(values), ...);
}

// Setup is deduced as const when writing and as mutable when reading, so one list serves both. The
// comma fold in ForEach visits the fields from left to right; reordering the list changes the file
// format.
template <class Setup, class Field>
void EachLeadingField(Setup& s, Field field) {
    ForEach(field, s.m_Seeds[0], s.m_Seeds[1], s.m_OwnSeat, s.m_MapId, s.m_RoomSetup, s.m_MapId2);
}

template <class Setup, class Field>
void EachTrailingField(Setup& s, Field field) {
    ForEach(field, s.m_GameModeIndex, s.m_Field1, s.m_GameInitValue, s.m_Field2, s.m_Flag1, s.m_RedZone,
            s.m_Flag2, s.m_Field3, s.m_Field4, s.m_HalfTime, s.m_Field5, s.m_Field6);
}

// The field's type picks the overload and with it the width in the file: int32_t takes four bytes,
// uint8_t one. Changing a member's type in CReplayMatchSetup therefore changes the format.
void Put(ByteWriter& w, int32_t v) {
    w.WriteI32(v);
}
void Put(ByteWriter& w, uint8_t v) {
    w.WriteU8(v);
}
void Take(ByteReader& r, int32_t& v) {
    v = r.ReadI32();
}
void Take(ByteReader& r, uint8_t& v) {
    v = r.ReadU8();
}

constexpr char kSettingsTag[4] = {'M', 'S', 'E', 'T'};
// More would be no settings table of this game.
constexpr uint32_t kMaxSettings = 4096;

void WriteSettings(ByteWriter& w, const std::vector<CSettingRecord>& settings) {
    // Without settings not even the tag is written, and ReadSettings takes a section that ends
    // here as an empty list.
    if (settings.empty()) return;
    w.WriteBytes(kSettingsTag, sizeof kSettingsTag);
    w.WriteU32(uint32_t(settings.size()));
    for (const CSettingRecord& setting : settings) {
        // The name's length prefix is one byte, so the name is cut at 255 characters; the value
        // has a 16-bit prefix and is cut at 65535 bytes. The prefix and the bytes after it use the
        // same cut length, which keeps the following records readable.
        const size_t name = std::min<size_t>(setting.m_Name.size(), 255);
        w.WriteU8(uint8_t(name));
        w.WriteBytes(setting.m_Name.data(), name);
        w.WriteU8(setting.m_Kind);
        const size_t value = std::min<size_t>(setting.m_Value.size(), 65535);
        w.WriteU16(uint16_t(value));
        w.WriteBytes(setting.m_Value.data(), value);
    }
}

bool ReadSettings(ByteReader& r, std::vector<CSettingRecord>& settings, std::string& error) {
    settings.clear();
    if (r.Remaining() == 0) return true;
    char tag[sizeof kSettingsTag] = {};
    r.ReadBytes(tag, sizeof tag);
    const uint32_t count = r.ReadU32();
    if (!r.Ok() || std::memcmp(tag, kSettingsTag, sizeof tag) != 0 || count > kMaxSettings) {
        error = "the match setup has bytes after its record that are no settings";
        return false;
    }
    for (uint32_t i = 0; i < count; ++i) {
        CSettingRecord setting;
        const uint8_t name = r.ReadU8();
        const uint8_t* text = r.ReadSpan(name);
        setting.m_Kind = r.ReadU8();
        const uint16_t size = r.ReadU16();
        const uint8_t* value = r.ReadSpan(size);
        // One check covers the five reads above it. It must come before the assigns, which use the
        // pointers of the two spans.
        if (!r.Ok() || text == nullptr || value == nullptr) {
            error = "the match's settings are cut off";
            return false;
        }
        setting.m_Name.assign(reinterpret_cast<const char*>(text), name);
        setting.m_Value.assign(value, value + size);
        settings.push_back(std::move(setting));
    }
    if (r.Remaining() != 0) {
        error = "the match's settings are followed by bytes of nothing";
        return false;
    }
    return true;
}

void WriteSetup(ByteWriter& w, const CReplayMatchSetup& s) {
    const auto put = [&w](auto v) { Put(w, v); };
    EachLeadingField(s, put);
    w.WriteI32(int32_t(s.m_Players.size()));
    for (const auto& [slot, record] : s.m_Players) {
        w.WriteI32(slot);
        w.WriteBytes(record.data(), record.size());
    }
    EachTrailingField(s, put);
    w.WriteBytes(s.m_Block.data(), s.m_Block.size());
    for (char16_t unit : s.m_RoomTitle) w.WriteU16(unit);
    WriteSettings(w, s.m_Settings);
}

bool ReadSetup(const std::vector<uint8_t>& bytes, CReplayMatchSetup& s, std::string& error) {
    ByteReader r(bytes.data(), bytes.size());
    const auto take = [&r](auto& v) { Take(r, v); };
    EachLeadingField(s, take);
    const int32_t count = r.ReadI32();
    // The 28 bytes are the six leading 32-bit fields and the count, and each player takes 564. Two
    // players need at least 28 + 1128 + 436 = 1592 bytes; more is allowed, as settings can follow.
    // The count's range is tested first, so the product is only formed for 0 to 6 players.
    if (!r.Ok() || count < 0 || count > kMaxPlayers ||
        bytes.size() < 28 + size_t(count) * kPlayerEntry + kSetupTail) {
        error = "the match setup has a wrong player count or length";
        return false;
    }
    s.m_Players.clear();
    // Starting at -1 lets one comparison refuse negative slots as well as repeated ones: the slots
    // 0, 2, 2 fail at the second 2.
    int32_t previous = -1;
    for (int32_t i = 0; i < count; ++i) {
        const int32_t slot = r.ReadI32();
        // Slots come in ascending order, each once, and name a room place.
        if (slot <= previous || slot >= kMaxPlayers) {
            error = "the match setup has a player slot out of order or range";
            return false;
        }
        previous = slot;
        r.ReadBytes(s.m_Players[slot].data(), CReplayMatchSetup::kPlayerRecordSize);
    }
    EachTrailingField(s, take);
    r.ReadBytes(s.m_Block.data(), s.m_Block.size());
    for (char16_t& unit : s.m_RoomTitle) unit = r.ReadU16();
    if (!r.Ok()) {
        error = "the match setup is short";
        return false;
    }
    return ReadSettings(r, s.m_Settings, error);
}

void WriteCommands(ByteWriter& w, const CReplayContents& c) {
    // Records go out by ascending frame, as the map is sorted, and within a frame in the list's
    // order. ReadCommands appends in file order and so gets the same lists back.
    for (const auto& [frame, list] : c.m_Control)
        for (const CNetCommand& command : list) {
            w.WriteI32(0);
            w.WriteI32(frame);
            w.WriteI32(command.m_Seq);
            w.WriteI32(command.m_Type);
            w.WriteI32(command.m_Target);
            for (float v : command.m_Pos) w.WriteF32(v);
            w.WriteU8(command.m_Flag);
        }
    const CReplayCommandMap* maps[2] = {&c.m_Items, &c.m_Abilities};
    // The kind picks the map here and is also written into each record, where it is what the
    // reader tells items (1) and abilities (2) apart by.
    for (int32_t kind = 1; kind <= 2; ++kind)
        for (const auto& [frame, list] : *maps[kind - 1])
            for (const CReplayCommand& command : list) {
                w.WriteI32(kind);
                w.WriteI32(frame);
                w.WriteU8(command.m_Slot);
                w.WriteU8(command.m_Kind);
                w.WriteI32(command.m_Value);
            }
}

bool ReadCommands(const std::vector<uint8_t>& bytes, CReplayContents& c, std::string& error) {
    ByteReader r(bytes.data(), bytes.size());
    c.m_Control.clear();
    c.m_Items.clear();
    c.m_Abilities.clear();
    while (r.Remaining() != 0) {
        const int32_t kind = r.ReadI32();
        const int32_t frame = r.ReadI32();
        if (kind == 0) {
            CNetCommand command;
            command.m_Seq = r.ReadI32();
            command.m_Type = r.ReadI32();
            command.m_Target = r.ReadI32();
            for (float& v : command.m_Pos) v = r.ReadF32();
            command.m_Flag = r.ReadU8();
            // A record cut short leaves the loop before it is stored, and the check after the loop
            // reports it.
            if (!r.Ok()) break;
            c.m_Control[frame].push_back(command);
        } else if (kind == 1 || kind == 2) {
            CReplayCommand command;
            command.m_Slot = r.ReadU8();
            command.m_Kind = r.ReadU8();
            command.m_Value = r.ReadI32();
            if (!r.Ok()) break;
            (kind == 1 ? c.m_Items : c.m_Abilities)[frame].push_back(command);
        } else {
            error = "a command record has an unknown kind";
            return false;
        }
    }
    if (!r.Ok()) {
        error = "the last command record is cut off";
        return false;
    }
    return true;
}

}  // namespace

bool ReplayFile_DataPackOfVersion(const std::string& version, int32_t* pack) {
    // The standard version is tested first, as by the rule below it would name pack 0.
    if (version == "1.5.3.0") {
        *pack = -1;
        return true;
    }
    // Digits and dots, starting with a digit, ending in a number of at most nine digits.
    if (version.empty() || !std::isdigit(static_cast<unsigned char>(version[0]))) return false;
    for (char c : version)
        if (c != '.' && !std::isdigit(static_cast<unsigned char>(c))) return false;
    const size_t dot = version.rfind('.');
    if (dot == std::string::npos) return false;
    const std::string tail = version.substr(dot + 1);
    if (tail.empty() || tail.size() > 9) return false;
    *pack = std::stoi(tail);
    return true;
}

std::array<uint8_t, CReplayContents::kNamesSize> ReplayFile_BuildNames(const CReplayMatchSetup& setup,
                                                                       const std::u16string& ownName,
                                                                       const std::u16string& roomTitle) {
    std::array<uint8_t, CReplayContents::kNamesSize> names = {};
    auto put = [&names](size_t offset, size_t units, const char16_t* text, size_t length) {
        // At most units - 1 characters, so that a terminator always follows.
        for (size_t i = 0; i < length && i + 1 < units && text[i] != 0; ++i)
            platform::StoreU16LE(names.data() + offset + 2 * i, uint16_t(text[i]));
    };
    // Each name has a place of 62 bytes: the own name at 0, the players at 62, 124 and so on up to
    // 372. The sixth player's place ends at 434, where the room title starts.
    put(0, CReplayContents::kNameUnits, ownName.data(), ownName.size());
    size_t k = 0;
    for (const auto& [slot, record] : setup.m_Players) {
        (void)slot;
        if (k >= 6) break;
        // A computer is skipped without advancing k, so the names stand without gaps: with people
        // in slots 0 and 2 and a computer in slot 1, the name of slot 2 goes to 62 + 62 * 1 = 124.
        if (record[CReplayMatchSetup::kPlayerComputerOffset] != 0) continue;
        char16_t name[CReplayContents::kNameUnits] = {};
        const size_t room = (CReplayMatchSetup::kPlayerRecordSize - CReplayMatchSetup::kPlayerNameOffset) / 2;
        for (size_t i = 0; i < CReplayContents::kNameUnits && i < room; ++i)
            name[i] =
                char16_t(platform::LoadU16LE(record.data() + CReplayMatchSetup::kPlayerNameOffset + 2 * i));
        put(62 + 62 * k, CReplayContents::kNameUnits, name, CReplayContents::kNameUnits);
        ++k;
    }
    // (1420 - 434) / 2 = 493 units, of which put() leaves the last one zero, so a long title
    // cannot reach the map id.
    const size_t titleUnits = (CReplayContents::kMapIdOffset - CReplayContents::kRoomNameOffset) / 2;
    put(CReplayContents::kRoomNameOffset, titleUnits, roomTitle.data(), roomTitle.size());
    platform::StoreU32LE(names.data() + CReplayContents::kMapIdOffset, uint32_t(setup.m_MapId));
    return names;
}

std::vector<uint8_t> ReplayFile_Write(const CReplayContents& c) {
    std::vector<uint8_t> sections[kSections];
    sections[0].assign(c.m_Names.begin(), c.m_Names.end());
    {
        ByteWriter w(sections[1]);
        WriteSetup(w, c.m_Setup);
    }
    {
        ByteWriter w(sections[2]);
        WriteCommands(w, c);
    }
    {
        ByteWriter w(sections[3]);
        for (const auto& [id, value] : c.m_Config) {
            w.WriteI32(id);
            w.WriteF32(value);
        }
    }
    std::vector<uint8_t> compressed[kSections];
    for (uint32_t i = 0; i < kSections; ++i) compressed[i] = Compress(sections[i]);

    std::vector<uint8_t> file;
    ByteWriter w(file);
    // Sixteen bytes, zero-padded; a version of sixteen characters fills them without a terminator.
    char version[16] = {};
    std::memcpy(version, c.m_Version.data(), std::min(c.m_Version.size(), sizeof version));
    w.WriteBytes(version, sizeof version);
    // Clamping keeps each number within its printed width, so the text is exactly the 14
    // characters written below.
    auto part = [](int value, int limit) { return std::clamp(value, 0, limit); };
    char date[40];
    std::snprintf(date, sizeof date, "%04d%02d%02d%02d%02d%02d", part(c.m_Saved.year, 9999),
                  part(c.m_Saved.month, 99), part(c.m_Saved.day, 99), part(c.m_Saved.hour, 99),
                  part(c.m_Saved.minute, 99), part(c.m_Saved.second, 99));
    w.WriteBytes(date, 14);
    w.WriteI32(c.m_HumanPlayers);
    w.WriteI32(c.m_GameModeIndex);
    w.WriteI32(int32_t(kSections));
    for (const auto& section : compressed) w.WriteU32(uint32_t(section.size()));
    for (const auto& section : compressed) w.WriteBytes(section.data(), section.size());
    return file;
}

bool ReplayFile_Read(const uint8_t* data, size_t size, CReplayContents& out, std::string& error) {
    ByteReader r(data, size);
    // One byte longer than what is read into it, so a version that fills all sixteen still ends in
    // a zero. The date's buffer has the same spare byte.
    char version[17] = {};
    char date[15] = {};
    r.ReadBytes(version, 16);
    r.ReadBytes(date, 14);
    CReplayContents c;
    c.m_Version = version;
    int32_t pack = 0;
    if (!r.Ok() || !ReplayFile_DataPackOfVersion(c.m_Version, &pack)) {
        error = "not a replay file (no version)";
        return false;
    }
    // The date is informative only: a character that is not a digit reads as 0.
    const int offsets[6] = {0, 4, 6, 8, 10, 12};
    // The year takes four characters and each other part two, built up digit by digit: "47" gives
    // 4, then 4 * 10 + 7 = 47.
    int fields[6] = {};
    for (int i = 0; i < 6; ++i)
        for (int d = offsets[i]; d < (i == 0 ? 4 : offsets[i] + 2); ++d)
            fields[i] =
                fields[i] * 10 + (std::isdigit(static_cast<unsigned char>(date[d])) ? date[d] - '0' : 0);
    c.m_Saved = CReplayDateTime{fields[0], fields[1], fields[2], fields[3], fields[4], fields[5]};
    c.m_HumanPlayers = r.ReadI32();
    c.m_GameModeIndex = r.ReadI32();
    const int32_t sectionCount = r.ReadI32();
    uint32_t sizes[kSections];
    for (uint32_t& s : sizes) s = r.ReadU32();
    if (!r.Ok()) {
        error = "the header is cut off";
        return false;
    }
    if (sectionCount != int32_t(kSections)) {
        error = "the section count is not 4";
        return false;
    }
    if (c.m_HumanPlayers < 1 || c.m_HumanPlayers > kMaxPlayers) {
        error = "the number of human players is not 1 to 6";
        return false;
    }
    std::vector<uint8_t> sections[kSections];
    for (uint32_t i = 0; i < kSections; ++i) {
        const uint8_t* span = r.ReadSpan(sizes[i]);
        if (span == nullptr) {
            error = "a section runs past the end of the file";
            return false;
        }
        // sizes[i] counts compressed bytes, which ReadSpan has just found to be there; the cap
        // applies to what they inflate to.
        if (!Inflate(span, sizes[i], kReplayMaxSection, sections[i], error)) return false;
    }
    if (sections[0].size() != CReplayContents::kNamesSize) {
        error = "the names section has a wrong length";
        return false;
    }
    std::memcpy(c.m_Names.data(), sections[0].data(), CReplayContents::kNamesSize);
    if (!ReadSetup(sections[1], c.m_Setup, error)) return false;
    if (!ReadCommands(sections[2], c, error)) return false;
    ByteReader config(sections[3].data(), sections[3].size());
    // Eight bytes make one pair of id and value; when an id comes twice, the later value stays.
    while (config.Remaining() >= 8) {
        const int32_t id = config.ReadI32();
        c.m_Config[id] = config.ReadF32();
    }
    out = std::move(c);
    return true;
}
