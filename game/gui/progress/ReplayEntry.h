#pragma once

// A replay file as the replay browser lists it: the header fields it sorts and shows, the info
// record of section 0 it shows and edits, and the file, held open while listed.
//
//   offset size
//   0      16  version text; a file is listed when the text up to its last "." equals "1.5.3."
//   16     14  saving date and time, "YYYYMMDDhhmmss"
//   30     4   number of players; 34 4 mode index
//   38     4   section count n; 42 4 x n the compressed size of each section
//   42+4n  ... the sections, each a zlib stream; section 0 inflates to the info record
// Info record (1424 bytes, UTF-16 texts zero-terminated in their slots): 0 maker, 62 left
// player 1, 124 right player 1, 186 left player 2, 248 right player 2, 310 left player 3, 372
// right player 3, 434 title, 496 left league, 558 right league (31 units each), 620 the
// description (400 units), 1420 the map id.
//
// A listed file whose section table or section 0 cannot be read is damaged: it is listed with
// its header and can be deleted, but not edited. Every count and size is checked against the
// file before it is used. Rewriting section 0 writes the whole new file beside the old one and
// renames it over it, so an interruption leaves the old file whole.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/File.h"
#include "platform/Path.h"

inline constexpr size_t kReplayInfoSize = 1424;
inline constexpr size_t kReplayHeaderBytes = 38;
// Section 0 holds a compressed 1424-byte record: a larger one is not a sound file.
inline constexpr uint32_t kReplayMaxInfoSection = 64u * 1024u;

class CReplayInfoRecord {
public:
    enum ESlot {
        MAKER = 0,
        LEFT_PLAYER1 = 62,
        RIGHT_PLAYER1 = 124,
        LEFT_PLAYER2 = 186,
        RIGHT_PLAYER2 = 248,
        LEFT_PLAYER3 = 310,
        RIGHT_PLAYER3 = 372,
        TITLE = 434,
        LEFT_LEAGUE = 496,
        RIGHT_LEAGUE = 558,
    };
    static constexpr size_t kNameUnits = 31;
    static constexpr size_t kDescriptionOffset = 620;
    static constexpr size_t kDescriptionUnits = 400;
    static constexpr size_t kMapOffset = 1420;

    void Clear() { m_Bytes.fill(0); }
    std::u16string Text(ESlot slot) const { return Read(size_t(slot), kNameUnits); }
    // Stores at most 30 units, so that the text keeps its terminator.
    void SetText(ESlot slot, const std::u16string& text) { Write(size_t(slot), kNameUnits, text); }
    std::u16string Description() const { return Read(kDescriptionOffset, kDescriptionUnits); }
    void SetDescription(const std::u16string& text) { Write(kDescriptionOffset, kDescriptionUnits, text); }
    int32_t MapId() const;
    void SetMapId(int32_t id);
    // A player of a side (0 left, 1 right), 1 to 3.
    static ESlot Player(int side, int n) { return ESlot(LEFT_PLAYER1 + 62 * (2 * (n - 1) + side)); }

    std::array<uint8_t, kReplayInfoSize> m_Bytes = {};

private:
    std::u16string Read(size_t offset, size_t units) const;
    void Write(size_t offset, size_t units, const std::u16string& text);
};

// The header fields of a listed file.
struct CReplayHeaderFields {
    int64_t date = 0;  // the 14 digits as one decimal number
    uint32_t players = 0;
    uint32_t mode = 0;
};

// Reads `length` bytes at an offset of a replay's bytes; false when they are not all there.
typedef std::function<bool(uint64_t offset, void* out, size_t length)> CReplayReader;

// The version check and header of the first 38 bytes; false for a file that is not listed.
bool ReplayEntry_ReadHeader(const uint8_t* bytes, size_t size, CReplayHeaderFields& out);
// Section 0 of a replay of `fileSize` bytes into the record (cleared first); false when the
// section table or the section is damaged.
bool ReplayEntry_ReadInfo(const CReplayReader& read, uint64_t fileSize, CReplayInfoRecord& out);
// The same over a whole file in memory (what the fuzz target feeds).
bool ReplayEntry_ReadBytes(const uint8_t* data, size_t size, CReplayHeaderFields& header,
                           CReplayInfoRecord& info);

class CReplayEntry {
public:
    // Opens an existing file for reading and writing and reads its header: null when the file
    // cannot be opened or is not listed. The info record is read too, marking a damaged file.
    static std::unique_ptr<CReplayEntry> Examine(const std::string& folder, const std::string& name);

    // Section 0 again (the browser reads it at every page fill); false for a damaged file.
    bool ReadInfo(CReplayInfoRecord& out);
    // The whole file (for the playback); false when it cannot be read or is too large.
    bool ReadAll(std::vector<uint8_t>& out, size_t limit);
    // Replaces section 0 by the record, the other sections kept byte for byte; the file is
    // open again afterwards. False, with the file as it was, when it cannot be rewritten.
    bool RewriteInfo(const CReplayInfoRecord& record, std::string* error);
    void Close() { m_File.Close(); }
    bool IsOpen() const { return m_File.IsOpen(); }
    // The file as this machine opens it (the folder is one of the system's names).
    std::string Path() const { return platform::NativePath(m_strFolder + m_strName); }

    CReplayHeaderFields m_Header;
    bool m_bDamaged = false;
    std::u16string m_FileName;

private:
    CReplayReader Reader();
    uint64_t Size();

    platform::RandomAccessFile m_File;
    std::string m_strFolder;
    std::string m_strName;
};
