#pragma once

// The replay file ".rzk": a match's setup, its two random seeds and the commands of every frame,
// which is all it takes to play the match again.
//
//   offset size
//   0      16  version, ASCII ("1.5.3.0" for the standard data pack; "x.y.z.N" names pack N)
//   16     14  local date and time of saving, "%04d%02d%02d%02d%02d%02d", no terminator
//   30     4   number of human players (1-6)
//   34     4   game-mode index
//   38     4   section count (4)
//   42     16  compressed size of sections 0-3
//   58     ... the four sections, each a zlib stream
// Section 0 names (1424 bytes: own character name, the names of the human players in slot order,
// 62 bytes each, and the room title, UTF-16, zero-padded; the map id in its last four bytes,
// which the title never reaches, so that a list of replays can name the ground); section 1 the
// match setup (below); section 2
// the commands (control records of 33 bytes, item and special-ability records of 14, each
// starting with its kind 0, 1 or 2 and its frame); section 3 the configuration table as
// (int32 id, float value) pairs. All numbers little-endian.
//
// Reading checks every count, size and index against the bytes that are there and refuses a
// damaged or foreign file with a reason; nothing is taken from a file that is refused.

#include <array>
#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <vector>

#include "data/SettingsSnapshot.h"
#include "system/NetCommand.h"

// One item or special-ability command: the player's slot, a kind byte and a value.
struct CReplayCommand {
    uint8_t m_Slot = 0;
    uint8_t m_Kind = 0;
    int32_t m_Value = 0;
};

inline bool operator==(const CReplayCommand& a, const CReplayCommand& b) {
    return a.m_Slot == b.m_Slot && a.m_Kind == b.m_Kind && a.m_Value == b.m_Value;
}

// The normal game mode's match setup as a replay keeps it: what the room set up, the match's
// length in frames (setup field 2; 0 in a file of a game that did not record it), its clock's
// flags (setup flag 1 a short start, the red-zone flag, setup flag 2 a match of one whole
// period, the half-time flag), and every tuning setting its frames depend on. The settings
// follow the record's fixed 436 bytes after the player list (which a reader of the fixed record
// alone leaves unread): the four bytes "MSET", the number of settings (32 bits), and for each
// its name (a length byte and the characters), its kind (a byte) and its value (a 16-bit length
// and the bytes). A file without them is read as one whose settings are not known.
struct CReplayMatchSetup {
    static constexpr uint32_t kPlayerRecordSize = 560;
    // Fields of a player record a playback's set-up reads: the team (32 bits), the name
    // (UTF-16), whether a computer plays (a byte) and its attribute record's id (32 bits).
    static constexpr uint32_t kPlayerTeamOffset = 4;
    static constexpr uint32_t kPlayerNameOffset = 44;
    static constexpr uint32_t kPlayerComputerOffset = 540;
    static constexpr uint32_t kPlayerAIConfigOffset = 552;
    static constexpr uint32_t kSetupBlockSize = 352;
    static constexpr uint32_t kRoomTitleUnits = 24;

    int32_t m_Seeds[2] = {};
    int32_t m_OwnSeat = 0;
    int32_t m_MapId = 0;
    int32_t m_RoomSetup = 0;
    int32_t m_MapId2 = 0;
    // Room player records of the human players by slot (0-5).
    std::map<int32_t, std::array<uint8_t, kPlayerRecordSize>> m_Players;
    int32_t m_GameModeIndex = 0;
    int32_t m_Field1 = 0;
    int32_t m_GameInitValue = 0;
    int32_t m_Field2 = 0;
    uint8_t m_Flag1 = 0;
    uint8_t m_RedZone = 0;
    uint8_t m_Flag2 = 0;
    int32_t m_Field3 = 0;
    int32_t m_Field4 = 0;
    uint8_t m_HalfTime = 0;
    int32_t m_Field5 = 0;
    int32_t m_Field6 = 0;
    std::array<uint8_t, kSetupBlockSize> m_Block = {};
    std::array<char16_t, kRoomTitleUnits> m_RoomTitle = {};
    // The match's settings (empty: not known).
    std::vector<CSettingRecord> m_Settings;

    int32_t MatchLength() const { return m_Field2; }
    void SetMatchLength(int32_t frames) { m_Field2 = frames; }
};

// A calendar date and time of day, local time.
struct CReplayDateTime {
    int year = 1970;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

using CReplayControlMap = std::map<int32_t, std::list<CNetCommand>>;
using CReplayCommandMap = std::map<int32_t, std::list<CReplayCommand>>;

// Everything one replay file holds.
struct CReplayContents {
    static constexpr uint32_t kNamesSize = 1424;
    static constexpr uint32_t kNameUnits = 31;
    static constexpr uint32_t kRoomNameOffset = 434;
    static constexpr uint32_t kMapIdOffset = 1420;

    std::string m_Version = "1.5.3.0";
    CReplayDateTime m_Saved;
    int32_t m_HumanPlayers = 1;
    int32_t m_GameModeIndex = 0;
    std::array<uint8_t, kNamesSize> m_Names = {};
    CReplayMatchSetup m_Setup;
    CReplayControlMap m_Control;
    CReplayCommandMap m_Items;
    CReplayCommandMap m_Abilities;
    std::map<int32_t, float> m_Config;
};

constexpr uint32_t kReplayHeaderSize = 58;
// No section inflates to more than this.
constexpr uint32_t kReplayMaxSection = 16u * 1024u * 1024u;

// The whole file.
std::vector<uint8_t> ReplayFile_Write(const CReplayContents& contents);
// False with the reason when the bytes are not a sound replay; `out` is then untouched.
bool ReplayFile_Read(const uint8_t* data, size_t size, CReplayContents& out, std::string& error);
// The data pack a version names: -1 for "1.5.3.0", else the number after its last dot; false
// when the text is not a version.
bool ReplayFile_DataPackOfVersion(const std::string& version, int32_t* pack);
// Section 0 from a setup: the own name, then the names of the human players (computers are
// left out) from their records in slot order, then the room title (up to 492 units) and the
// setup's map id.
std::array<uint8_t, CReplayContents::kNamesSize> ReplayFile_BuildNames(const CReplayMatchSetup& setup,
                                                                       const std::u16string& ownName,
                                                                       const std::u16string& roomTitle);
