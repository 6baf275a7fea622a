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
// packs, once each, in one fixed order (the constructor's). A missing or unreadable file leaves
// its table empty. Every number of a file that names a place in a table, and every count, is
// checked before it is used: a bad entry is reported with its file and line and left out, and
// loading goes on (DataTableReader.h). Each table's file, layout and rules are in the header of
// its records: QuestTables.h, LevelUpTables.h, MapInfo.h, MatchTables.h, SocialTables.h. Once
// all are read, the item records' references to the bonus, action-item and map tables are
// checked and dangling ones reported.
//
// Options (file "RZKOption.dat" in the player's configuration folder, read from the working
// folder, the installation, while the player has none: six signed 32-bit little-endian values,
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
#include <string>
#include <vector>

#include "Common/OrvoArray.h"
#include "Common/OrvoHeap.h"
#include "Common/OrvoString.h"
#include "Common/OrvoStringInterface.h"
#include "data/AccountInfo.h"
#include "data/ItemInfo.h"
#include "data/LevelUpTables.h"
#include "data/MapInfo.h"
#include "data/MatchTables.h"
#include "data/NamedRefTable.h"
#include "data/QuestTables.h"
#include "data/SocialTables.h"
#include "state/GameContext.h"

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

    // Table loaders, run by the constructor in this order. Those with a result answer whether
    // their document parsed.
    void LoadExpressionTable();
    void LoadItemDropRatioTypes();
    void LoadItemAutoDropRatioTypes();
    void LoadItemInfo();
    void LoadItemPriceInfo();
    void LoadMapTable();
    void LoadBonusTable();
    void LoadLevelUpTable();
    void LoadOptions();
    void LoadActionItemSettingInfo();
    void LoadAchieveTipsTable();
    void LoadCharTable();
    void LoadSuperStarTable();
    bool LoadQuestList();
    bool LoadAIListTable();
    bool LoadAIAttributeTable();
    bool LoadAIAvatarTable();
    bool LoadAIItemTable();
    bool LoadPlayerAttributeTable();
    bool LoadPlayerAvatarTable();
    bool LoadPlayerItemTable();
    bool LoadPlayerSkillTable();
    bool LoadPlayerFunctionTable();
    bool LoadObjectivesTable();
    bool LoadAIEmblemTable();
    bool LoadAntiAI();
    void LoadBonusStarPoint();
    void LoadCreateClubData();
    void LoadGuildTables();
    void LoadChatCmd();
    void LoadBonusSetGroup();
    void LoadItemSets();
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
    // Every quest's progress back to "none" (-1, flag 0); before the quest records arrive.
    void ResetQuestProgress();

    // Quest profiles by their Index text; null when there is none.
    const CQuestAttributeInfo* FindAIAttribute(const char* index) const;
    const CQuestAvatarInfo* FindAIAvatar(const char* index) const;
    const CQuestItemInfo* FindAIItem(const char* index) const;
    const CQuestAttributeInfo* FindPlayerAttribute(const char* index) const;
    const CQuestAvatarInfo* FindPlayerAvatar(const char* index) const;
    const CQuestItemInfo* FindPlayerItem(const char* index) const;
    const CQuestSkillInfo* FindPlayerSkill(const char* index) const;
    const CQuestEmblemInfo* FindAIEmblem(const char* index) const;
    // Outside quest mode every command is allowed. In quest mode a command kind is allowed by
    // the function profile of that name when its flag is set or the profile's Type is 0; no
    // such profile, or a kind outside 0 to 9, refuses (with the refusal line when notify).
    bool IsQuestFunctionAllowed(const char* profile, int kind, bool notify) const;
    // The refusal line of a command kind (text 45007 + kind, sender text 1206) as a system
    // chat line of the network client; nothing for a kind without a refusal text or without
    // notify.
    void ShowQuestLockMessage(int kind, bool notify) const;

    // The quest of a number; null when there is none.
    CQuestInfo* FindVSMode(int32_t quest);
    // The objective set named by the quest's "Objective"; null without quest or set.
    const CQuestObjectivesInfo* GetQuestObjectives(int32_t quest) const;
    // Whether the achieved statistics meet every used objective of the quest; false without
    // quest or set. flags, when given, receives 25 results (1 met, 0 unmet or unused; all 1
    // without quest or set).
    bool CheckQuestObjectives(int32_t quest, const CQuestObjectivesInfo& statistics, uint8_t* flags) const;
    // Outside quest mode true; in quest mode as the quest's function profile says, refusing
    // every command of a quest the table does not hold.
    bool IsCommandAllowed(int32_t quest, int kind, bool show) const;

    // Goalkeeper tuning rows of a keeper kind into the caller's record, which stays as it was
    // when there is no row: by a human shooter's level, by a computer shooter's level, by the
    // score lead (0 gives nothing; clamped to -11 to 11).
    void GetAntiAIRealPlayer(int32_t keeper, int32_t level, KeeperAntiAIRecord& record) const;
    void GetAntiAIComputer(int32_t keeper, int32_t level, KeeperAntiAIRecord& record) const;
    void GetAntiAIGoals(int32_t keeper, int32_t lead, KeeperAntiAIRecord& record) const;

    // Equipment: twelve slots, slot k taken by items whose Equip mask has bit k. From inventory
    // objects of the account's characters (composed objects, kinds 'd' and 'e', fill the slots
    // of their member items); from item numbers (set items fill the slots of their members).
    // Only slots still 0 are looked at; numbers naming no loaded item fill nothing.
    void ExpandEquipTokens(const uint32_t objectIds[kEquipSlotCount], uint32_t slots[kEquipSlotCount]) const;
    void ExpandItemSets(const uint32_t itemIds[kEquipSlotCount], uint32_t slots[kEquipSlotCount]) const;
    // Kind 1: the item number of the selected character's emblem object; kind 2: its club's
    // emblem; else (and when there is none) 0.
    int32_t GetOwnEmblem(int kind) const;

    // The tips that apply to a character's statistics, in id order, as texts (a tip with a
    // Value fills the first number of its text with Value minus the statistic; the text is
    // never used as a format).
    std::vector<OrvoString> GetAchieveTipTexts(const CAccountChar& character) const;
    // Offset in the character block of the statistic a tip type watches; -1 for none.
    static int AchieveTipStatisticOffset(int32_t type);

    // Text helpers; none changes its input.
    // The text without any occurrence of the character.
    static OrvoWString RemoveCharW(const OrvoWString& text, char16_t c);
    // The text after the last c, or the whole text without c.
    static OrvoString GetTextAfterLast(const OrvoString& text, char c);
    // The text before the first c, or the whole text without c.
    static OrvoString GetTextBeforeFirst(const OrvoString& text, char c);
    // The number of pieces the engine's split at the separator's characters gives.
    static int CountTextParts(const OrvoWString& text, const OrvoWString& separator);
    // Pieces between separators, empty ones kept, except an empty last piece.
    static OrvoArray<OrvoString> SplitText(const OrvoString& text, char separator);

    CAccountInfo m_Account;
    int32_t m_ModeType;  // EModeType
    bool m_IsReplay;
    bool m_IsCoop;
    bool m_CoopNoticePending;
    CItemInfo* m_ItemTable[kItemTableSize];
    int32_t m_Options[kOptionCount];
    ActionItemSettingTable m_ActionItemSettingTable;
    ItemDropRatioTable m_ItemDropRatioTable;
    ItemAutoDropTable m_ItemAutoDropTable;
    CBonusInfoTable m_BonusInfoTable;
    CLevelUpTable m_LevelUpTable;
    CSuperStarTable m_SuperStarTable;
    CNamedRefTable m_ModelRefs;
    CNamedRefTable m_IconRefs;
    CMapInfoTable m_MapInfoTable;
    CMapConfigList m_MapConfigLists[kMapConfigTypeCount];
    CAchieveTipTable m_AchieveTipTable;
    CCharInfoTable m_CharInfoTable;
    CExpressionTable m_ExpressionTable;
    // The render window's parameters (the map type its Reset takes).
    OrvoNameValuePairList m_OptionStrings;
    CQuestMap m_QuestTable;
    CQuestAttributeTable m_AIAttributeTable;
    CQuestAvatarTable m_AIAvatarTable;
    CQuestItemTable m_AIItemTable;
    CQuestAttributeTable m_PlayerAttributeTable;
    CQuestAvatarTable m_PlayerAvatarTable;
    CQuestItemTable m_PlayerItemTable;
    CQuestSkillTable m_PlayerSkillTable;
    CQuestFunctionTable m_PlayerFunctionTable;
    CQuestObjectivesTable m_ObjectivesTable;
    CQuestEmblemTable m_AIEmblemTable;
    AIListTable m_AIListTable;
    BonusStarPointTable m_BonusStarPointTable;
    BonusSetGroupTable m_BonusSetGroupTable;
    KeeperAntiAITable m_AntiAITable;
    CreateClubTable m_CreateClubTable;
    ChatCmdTable m_ChatCmdTable;
    GuildDutyTable m_GuildDutyTable;
    GuildLevelTable m_GuildLevelTable;
    GuildPowerTable m_GuildPowerTable;
    GuildAvatarInfo m_GuildAvatar[2];  // by sex
    ItemSetTable m_ItemSetTable;
    SetCombineTable m_SetCombineTable;

private:
    void CreateModelGroup();
    void DestroyModelGroup();
    int32_t OptionFromFile(int index, int32_t value) const;
    int32_t OptionStartValue(int index) const;
    void SetFsaaString();
    // Item fields naming rows of other tables, once every table is read.
    void CheckItemReferences() const;
    // The render window part of ApplyVideoOptions, kept in a file of its own: the render
    // window's parameter map and the parameter dictionaries of the settings are two different
    // map types of the same name, which cannot meet in one file.
    void ResetRenderWindow(int32_t width, int32_t height);
    bool m_bModelGroup;
    CGameEntry m_ContextEntry;
};

// `SYSTEMINFO` (a member of the game's context, state/GameContext.h) is the one data object; null
// while none exists.

// The "FSAA" text of an anti-aliasing level 0 to 4 ("off" for any other).
const char* SystemInfo_FsaaText(int32_t level);

// ---------------------------------------------------------------------------------------------
// Program helpers beside the data object (main thread only; their buffers are shared by every
// caller, so a result is used or copied before the next call of the same function).

// The folder of the program file: its path cut at the last '/' or '\' (never at the first
// character; a path without one stays whole). Returns the size the text needs (its length plus
// one); with a buffer and a non-zero size it also copies the text when the size is at least
// that, and answers 0 with the buffer untouched when it is smaller. Computed once and cached.
uint32_t GetProgramFolder(char* buffer, uint32_t size);
// Makes the program folder the process's current folder (the first step of the start-up).
bool SetWorkingFolderToProgram();
// Forgets the cached folder; a non-empty path then stands for the program file's own (tests).
void SystemInfo_ResetProgramFolder(const char* programPath);

// The program's file version. The program registers the version its build embeds (standing for
// the version resource of the program file); ReadFileVersion copies that block, once, into the
// static storage the four parts are read from. Without a registered version all parts are 0.
void SystemInfo_RegisterFileVersion(uint16_t major, uint16_t minor, uint16_t build, uint16_t revision);
void SystemInfo_ClearFileVersion();
void ReadFileVersion();
uint16_t GetVersionMajor();
uint16_t GetVersionMinor();
uint16_t GetVersionBuild();
uint16_t GetVersionRevision();

// UTF-16 to UTF-8 into a shared buffer of 1024 bytes (terminator included; a longer text is cut
// after the last whole character that fits); a null text gives the empty text.
const char* WideToUtf8(const char16_t* text);
// UTF-8 to UTF-16 into a shared buffer of 1024 units; null for a null text and for a text that
// does not fit (as the system's conversion fails on a short buffer).
const char16_t* Utf8ToWide(const char* text);
