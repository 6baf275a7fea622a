#pragma once

// The game's one tuning object, SETTINGS: the 99 named parameters of match play (their list,
// kinds and defaults are GameSettingsTable.h, one group per family), two fixed tuning values,
// the current screen size and the game's font names.
//
// Every value starts at its built-in default; while the object is built, the settings file
// (kSettingsFile) of the current data source (a data pack or the folder) sets parameters by
// name through the engine parameter dictionary "setting". After that, the game reads the values
// through the accessors; the stage loader and the shell write some members directly, so the
// members are public. A value of the file that is not a number for a numeric parameter (a text
// that does not begin with one, "nan", "inf"), or one outside the few bounds play needs (a
// gravity, ball weight, kick power or running speed above 0, an air friction below 1, a frame
// rate of 1 to 1000), is reported with the file's line and the parameter keeps its default;
// other values are not bounded here: consumers that need bounds apply them.
//
// Conversions of a value text, by the parameter's kind:
//   UNSIGNED  "0x" and hexadecimal digits, else a signed decimal number from the leading
//             characters, kept as its 32-bit pattern ("-1" stores 4294967295);
//   REAL      a decimal number from the leading characters (none gives 0);
//   BOOL      exactly "true" or "yes" is true, every other text false;
//   TEXT      the text unchanged;
//   ANGLE     a real number of degrees; its cosine is stored and read back.
// Read back as text, unsigned values are decimal, reals have six significant digits.

#include <cstdint>

#include "Common/OrvoString.h"
#include "Common/OrvoStringInterface.h"
#include "data/GameSettingsTable.h"
#include "state/GameContext.h"

// Stage files give accelerations per second squared; the game runs them per frame at 60 fps.
inline constexpr float kPerSecondSquaredToPerFrame = 1.0f / 3600.0f;

inline constexpr const char* kSettingsFile = "Resource\\xml\\setting.xml";
inline constexpr const char* kSettingsDictionary = "setting";
inline constexpr int kSettingCount = 99;
inline constexpr int kFontNameCount = 8;
inline constexpr int kFontNameSize = 48;  // 47 characters and the terminator
inline constexpr int kFontSizes[kFontNameCount] = {6, 8, 10, 12, 14, 15, 16, 18};
inline constexpr int kPlayerAttributeCount = 12;

// Storage and read types of the kinds.
typedef OrvoString SettingValue_TEXT;
typedef uint32_t SettingValue_UNSIGNED;
typedef float SettingValue_REAL;
typedef bool SettingValue_BOOL;
typedef float SettingValue_ANGLE;
typedef const OrvoString& SettingRead_TEXT;
typedef uint32_t SettingRead_UNSIGNED;
typedef float SettingRead_REAL;
typedef bool SettingRead_BOOL;
typedef float SettingRead_ANGLE;

enum ESettingKind { SETTING_TEXT, SETTING_UNSIGNED, SETTING_REAL, SETTING_BOOL, SETTING_ANGLE };

// The settings groups, one per family of the table: each holds the parameters of its family
// and their read accessors, and CGameSettings is all of them (so SETTINGS->GetGravity() and
// SETTINGS->gravity read as before). The members are set while the settings object is built.
#define ORVO_SETTING_READER(member, getter, name, code, kind, def) \
    SettingRead_##kind getter() const {                            \
        return member;                                             \
    }
#define ORVO_SETTING_MEMBER(member, getter, name, code, kind, def) SettingValue_##kind member;

class CMatchSettings {
public:
    ORVO_MATCH_SETTINGS(ORVO_SETTING_READER)
    ORVO_MATCH_SETTINGS(ORVO_SETTING_MEMBER)
};

class CBallSettings {
public:
    ORVO_BALL_SETTINGS(ORVO_SETTING_READER)
    ORVO_BALL_SETTINGS(ORVO_SETTING_MEMBER)
};

class CCameraSettings {
public:
    ORVO_CAMERA_SETTINGS(ORVO_SETTING_READER)
    ORVO_CAMERA_SETTINGS(ORVO_SETTING_MEMBER)
};

class CFurySettings {
public:
    ORVO_FURY_SETTINGS(ORVO_SETTING_READER)
    float GetRushFuryCost() const { return m_RushFuryCost; }
    float GetGoalFuryBonus() const { return m_GoalFuryBonus; }

    ORVO_FURY_SETTINGS(ORVO_SETTING_MEMBER)
    // Fixed by construction, settable by no file: the fury the "Rush" action needs and spends,
    // and the fury given after a goal to each player of the side that conceded it.
    float m_RushFuryCost;
    float m_GoalFuryBonus;
};

class CPlayerSettings {
public:
    ORVO_PLAYER_SETTINGS(ORVO_SETTING_READER)
    ORVO_PLAYER_SETTINGS(ORVO_SETTING_MEMBER)
};

class CActionSettings {
public:
    ORVO_ACTION_SETTINGS(ORVO_SETTING_READER)
    ORVO_ACTION_SETTINGS(ORVO_SETTING_MEMBER)
};

class CPointSettings {
public:
    ORVO_POINT_SETTINGS(ORVO_SETTING_READER)
    ORVO_POINT_SETTINGS(ORVO_SETTING_MEMBER)
};

class COptionSettings {
public:
    ORVO_OPTION_SETTINGS(ORVO_SETTING_READER)
    ORVO_OPTION_SETTINGS(ORVO_SETTING_MEMBER)
};

class CPracticeSettings {
public:
    ORVO_PRACTICE_SETTINGS(ORVO_SETTING_READER)
    ORVO_PRACTICE_SETTINGS(ORVO_SETTING_MEMBER)
};

class CKeeperSettings {
public:
    ORVO_KEEPER_SETTINGS(ORVO_SETTING_READER)
    ORVO_KEEPER_SETTINGS(ORVO_SETTING_MEMBER)
};
#undef ORVO_SETTING_MEMBER
#undef ORVO_SETTING_READER

// The current screen size and the game's font names.
class CScreenSettings {
public:
    int32_t GetScreenWidth() const { return m_ScreenWidth; }
    int32_t GetScreenHeight() const { return m_ScreenHeight; }
    const char* GetFontFile() const { return m_FontFile; }
    // The font name at a position 0 to 7 (sizes of kFontSizes); empty for other positions.
    const char* GetFontName(int position) const;

    int32_t m_ScreenWidth;
    int32_t m_ScreenHeight;
    char m_FontFile[kFontNameSize];
    char m_FontNames[kFontNameCount][kFontNameSize];
};

class CGameSettings : public OrvoStringInterface,
                      public CMatchSettings,
                      public CBallSettings,
                      public CCameraSettings,
                      public CFurySettings,
                      public CPlayerSettings,
                      public CActionSettings,
                      public CPointSettings,
                      public COptionSettings,
                      public CPracticeSettings,
                      public CKeeperSettings,
                      public CScreenSettings {
public:
    // Sets SETTINGS to this object first, then the defaults, registers the parameters when the
    // dictionary is new, reads the settings file and builds the font names.
    CGameSettings();
    // Clears SETTINGS when it points here.
    ~CGameSettings() override;
    CGameSettings(const CGameSettings&) = delete;
    CGameSettings& operator=(const CGameSettings&) = delete;

    // The settings file step: items of the root "Setting" applied by name, in document order.
    void LoadSettingXml();
    // The font name step: the font file from text 21, the GUI names from text 22 by size.
    void BuildFontNames();

    // The twelve attributes of a player that a mode sets up itself, in attribute order: kick
    // power at the weak-kick limit, 100, KickPowerMax, 100, PlayerLowSpeed, StealBallMissRate,
    // PlayerHighSpeed, PushMissRate, AZoneEffectArea, AZoneActiveArea, furyIncrease, furyInit.
    void GetDefaultPlayerAttributes(float (&attributes)[kPlayerAttributeCount]) const;

private:
    void SetDefaults();
    void RegisterParameters();
    CGameEntry m_ContextEntry;
};

// `SETTINGS` (a member of the game's context, state/GameContext.h) is the one settings object; null
// while none exists.

// The cosine of an angle in degrees, as the ANGLE kind stores it.
float Setting_AngleToCosine(float degrees);

// Formats a text of the string table as a font name of at most kFontNameSize - 1 characters
// (longer results are cut): "%%" gives '%', and with a size of 0 or more the first "%d" (also
// "%i" or "%u", with flags and a width) gives the size; any other '%' is kept as it stands, so
// a text can never make the formatting read an argument that is not there.
void Setting_FormatFontName(const char* format, int size, char (&out)[kFontNameSize]);
