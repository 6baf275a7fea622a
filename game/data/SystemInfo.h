#pragma once

// The game's data object, SYSTEMINFO: the game's data tables, the account of the logged-on
// player with its three characters, the six player options with their file, and the current
// game mode. It is built once at start-up, after SETTINGS (the constructor reads its tables in
// one fixed order), and deleted once at exit, before SETTINGS. All members are public data that
// screens, the match and the network client's handlers read in place; after construction the
// tables stay as loaded, while the account, the options, the reference tables and the flags
// change. The object is large (the item table alone holds 100000 pointers): make it with new.
//
// Data files are read through the kernel's XML element API, from the folder or from the data
// packs. A missing or unreadable file leaves its table empty. Every number of a file that names
// a place in a table is checked before it is used: a bad entry is reported with its file and
// left out, and loading goes on.
//
// Options (file "RZKOption.dat" in the working folder: six signed 32-bit little-endian values,
// 24 bytes, nothing else; bytes beyond are ignored):
//   0 control type           0 to 1, else the ControlType setting
//   1 shadow mode            0 and up; from the file a negative value becomes GraphicShadow
//   2 music volume           0 to 9, else the BGMSound setting
//   3 effect volume          0 to 9, else the SESound setting
//   4 cartoon rendering      the low two bits; from the file a negative value becomes
//                            GraphicCartoonRendering first; without a file 0 (2 in edition 4)
//   5 anti-aliasing level    0 to 4, else 0; mirrored as "FSAA" ("off", "2x" ... "8x") in the
//                            render window's parameters
// A setting used as a fall-back that is itself out of range gives the option's built-in
// default instead (0 for option 0 and 1, 5 for the volumes). The file is replaced whole
// (written beside it, flushed, renamed) whenever an option changes and at exit, so a crash
// loses nothing; a missing or damaged file (shorter than 24 bytes) gives the defaults, with a
// report.

#include <cstdint>
#include <map>

#include "Common/OrvoHeap.h"
#include "Common/OrvoString.h"
#include "data/AccountInfo.h"
#include "data/ItemInfo.h"
#include "data/NamedRefTable.h"

inline constexpr int kItemTableSize = 100000;
inline constexpr int kOptionCount = 6;
inline constexpr int kOptionFileSize = 4 * kOptionCount;
inline constexpr const char* kOptionFile = "RZKOption.dat";
inline constexpr const char* kModelGroup = "Model";

enum EOption {
    OPTION_CONTROL_TYPE = 0,
    OPTION_SHADOW = 1,
    OPTION_BGM_VOLUME = 2,
    OPTION_SE_VOLUME = 3,
    OPTION_CARTOON = 4,
    OPTION_FSAA = 5,
};

// Game modes of m_ModeType.
enum EModeType { MODE_NONE = 0, MODE_NORMAL = 1, MODE_PRACTICE = 2, MODE_MISSION = 3, MODE_QUEST = 4 };

class CSystemInfoBase {
public:
    virtual ~CSystemInfoBase() = default;
};

class CSystemInfo : public CSystemInfoBase {
public:
    ORVO_HEAP_OPERATORS

    // Sets SYSTEMINFO first, then builds the account and the tables, creates the resource group
    // of item models and runs the table loaders.
    CSystemInfo();
    // Writes the option file, destroys the resource group, the items, the tables and the
    // account; clears SYSTEMINFO when it points here.
    ~CSystemInfo() override;
    CSystemInfo(const CSystemInfo&) = delete;
    CSystemInfo& operator=(const CSystemInfo&) = delete;

    // Table loaders, run by the constructor.
    void LoadItemInfo();
    void LoadItemPriceInfo();
    void LoadOptions();
    void SaveOptions();

    // The item of a number; null for no such item and for numbers outside the table.
    CItemInfo* GetItemInfo(int32_t number) const;

    // Options (see the table above). GetOption gives 0 for an index outside 0 to 5; SetOption
    // changes nothing for an index above 5 and writes the file when the stored value changed;
    // for option 5 it also sets "FSAA" and re-applies the video options.
    int32_t GetOption(int index) const;
    void SetOption(uint32_t index, uint32_t value);
    // Only for index 4 and only when option 4 has a bit of the mask: option 4 becomes the new
    // bits OR (option 4 XOR mask).
    void ReplaceOptionBits(uint32_t index, uint32_t bits, uint32_t mask);
    // Screen size, full-screen state and the parameters again to the primary render window;
    // then the GUI takes the new display area. Nothing without a primary render window.
    void ApplyVideoOptions();

    // Icon id of a level 1 to 50; 0 for any other level.
    static int32_t GetLevelIconId(int level);
    // The level of experience points through the network client's level table, then its icon
    // id into out[0] (also returned); out[1] becomes 3 from level 15 on and is left otherwise.
    int32_t GetLevelIcon(uint32_t points, int32_t* out) const;
    // Emblem of a 464-byte player record: kind 1 its own emblem, kind 2 its club's, else 0.
    int32_t GetPlayerEmblem(int kind, const uint8_t* player) const;
    // Character number of the selected character; -1 when none is selected.
    int32_t GetLocalCharacterId() const;

    CAccountInfo m_Account;
    int32_t m_ModeType;  // EModeType
    bool m_IsReplay;
    bool m_IsCoop;
    bool m_CoopNoticePending;
    CItemInfo* m_ItemTable[kItemTableSize];
    int32_t m_Options[kOptionCount];
    CNamedRefTable m_ModelRefs;
    CNamedRefTable m_IconRefs;
    // The render window's parameters (the map type its Reset takes).
    std::map<OrvoString, OrvoString> m_OptionStrings;

private:
    void CreateModelGroup();
    void DestroyModelGroup();
    int32_t OptionFromFile(int index, int32_t value) const;
    int32_t OptionStartValue(int index) const;
    void SetFsaaString();
    // The render window part of ApplyVideoOptions, kept in a file of its own: the render
    // window's parameter map and the parameter dictionaries of the settings are two different
    // map types of the same name, which cannot meet in one file.
    void ResetRenderWindow(int32_t width, int32_t height);
    bool m_bModelGroup;
};

// The one data object; null while none exists.
extern CSystemInfo* SYSTEMINFO;

// The "FSAA" text of an anti-aliasing level 0 to 4 ("off" for any other).
const char* SystemInfo_FsaaText(int32_t level);
