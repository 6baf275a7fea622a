/*
 * Builds the tuning object from built-in defaults, the settings file and the text table. The
 * parameter table is expanded several times here: into static commands that convert between text
 * and member, into rules that hold each parameter's kind and bounds, into the defaults and into
 * the dictionary entries. An item of the file is looked up among the rules, checked, and then set
 * by name, which reaches the member through its command. The file and font steps run from the
 * constructor and need the object to be the current SETTINGS already.
 */
#include "data/GameSettings.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Common/OrvoStringUtil.h"
#include "Math/OrvoMath.h"
#include "data/DataTableReader.h"
#include "data/GameDataReport.h"
#include "data/GameShellServices.h"
#include "data/GameTextFormat.h"

namespace {

// One command per parameter, bound to its member (of the parameter's settings group) by the
// template arguments; each is a static object that lives as long as the process, so the
// dictionary keeps plain pointers to them.
template <typename T, auto Member, ESettingKind Kind>
class CSettingCommand final : public OrvoParamCommand {
public:
    void DoSet(void* target, const OrvoString& value) override { Settings(target)->*Member = Convert(value); }
    OrvoString DoGet(const void* target) const override {
        return Format(Settings(const_cast<void*>(target))->*Member);
    }

private:
    // The untyped target is taken as a pointer to the OrvoStringInterface base. CGameSettings has
    // many bases, so the cast goes through that one to let the compiler apply the right offset; a
    // direct cast from void* would skip that adjustment.
    static CGameSettings* Settings(void* target) {
        return static_cast<CGameSettings*>(static_cast<OrvoStringInterface*>(target));
    }
    static T Convert(const OrvoString& text) {
        if constexpr (Kind == SETTING_TEXT) {
            return text;
        } else if constexpr (Kind == SETTING_UNSIGNED) {
            return OrvoStringConverter::ToUInt(text);
        } else if constexpr (Kind == SETTING_BOOL) {
            return OrvoStringConverter::ToBool(text);
        } else if constexpr (Kind == SETTING_ANGLE) {
            // The conversion works one way: "60" stores about 0.5, and reading gives that cosine,
            // not the degrees. Setting the text read back would convert again, to the cosine of
            // half a degree, about 0.99996.
            return Setting_AngleToCosine(OrvoStringConverter::ToFloat(text));
        } else {
            return OrvoStringConverter::ToFloat(text);
        }
    }
    static OrvoString Format(const T& value) {
        if constexpr (Kind == SETTING_TEXT) {
            return value;
        } else if constexpr (Kind == SETTING_UNSIGNED) {
            return OrvoStringConverter::ToString(static_cast<unsigned int>(value), 0, ' ');
        } else if constexpr (Kind == SETTING_BOOL) {
            return OrvoStringConverter::ToString(value);
        } else {
            return OrvoStringConverter::ToString(value, 6, 0, ' ');
        }
    }
};

#define ORVO_SETTING_COMMAND(member, getter, name, code, kind, def) \
    CSettingCommand<SettingValue_##kind, &CGameSettings::member, SETTING_##kind> s_Command_##member;
ORVO_GAME_SETTINGS(ORVO_SETTING_COMMAND)
#undef ORVO_SETTING_COMMAND

struct CSettingRule {
    const char* name;
    ESettingKind kind;
    // The values play can go on with; a file's value beyond them keeps the default.
    double lowest = -1e30;
    double highest = 1e30;
};

// The parameters by name with their kinds, and the bounds of those a wrong value of which would
// stop the ball or the players (or every time in frames).
std::vector<CSettingRule> SettingRules() {
    // Each parameter first gets a rule with the wide default bounds; an entry of the bounds list
    // with the same name then replaces the whole rule, kind included. The kind written there must
    // therefore match the parameter table, and a misspelt name would bound nothing.
    std::vector<CSettingRule> rules;
#define ORVO_SETTING_RULE(member, getter, name, code, kind, def) rules.push_back({name, SETTING_##kind});
    ORVO_GAME_SETTINGS(ORVO_SETTING_RULE)
#undef ORVO_SETTING_RULE
    // clang-format off
    const CSettingRule bounds[] = {
        {"gravity", SETTING_REAL, 0.1 / 3600.0, 1e30},
        {"fps", SETTING_UNSIGNED, 1.0, 1000.0},
        {"ballWeight", SETTING_REAL, 0.01, 1e30},
        {"airFriction", SETTING_REAL, 0.0, 0.99},
        {"KickPowerMax", SETTING_REAL, 0.01, 1e30},
        {"PlayerLowSpeed", SETTING_REAL, 0.01, 100.0},
        {"PlayerHighSpeed", SETTING_REAL, 0.01, 100.0},
    };
    // clang-format on
    for (CSettingRule& rule : rules)
        for (const CSettingRule& bound : bounds)
            if (std::strcmp(rule.name, bound.name) == 0) rule = bound;
    return rules;
}

const CSettingRule* RuleOf(const char* name) {
    // Built on the first call and not changed afterwards, so the returned pointers stay valid.
    static const std::vector<CSettingRule> rules = SettingRules();
    for (const CSettingRule& rule : rules)
        if (std::strcmp(rule.name, name) == 0) return &rule;
    return nullptr;
}

// Whether an item's value can be taken; a number that is none, or lies beyond its parameter's
// bounds, is reported and the parameter keeps the value it has.
bool Acceptable(CDataRow& item, const CSettingRule& rule, const char* value) {
    if (rule.kind == SETTING_TEXT || rule.kind == SETTING_BOOL || value[0] == '\0') return true;
    // Unsigned values are checked after conversion, so a negative text shows up as a huge number:
    // "-1" for fps becomes 4294967295 and fails the upper bound of 1000.
    const double number = rule.kind == SETTING_UNSIGNED
                              ? double(OrvoStringConverter::ToUInt(OrvoString(value)))
                              : double(Data_RealValue(value));
    const OrvoString kept = SETTINGS->GetParameter(OrvoString(rule.name));
    if (!Data_IsNumber(value) || !std::isfinite(number)) {
        item.Report("%s \"%s\" is not a usable number; %s stays", rule.name, value, kept.c_str());
        return false;
    }
    if (number < rule.lowest || number > rule.highest) {
        item.Report("%s \"%s\" lies outside %g to %g; %s stays", rule.name, value, rule.lowest, rule.highest,
                    kept.c_str());
        return false;
    }
    return true;
}

template <typename T>
T DefaultOf(T value, ESettingKind) {
    return value;
}
// For a float argument this overload is preferred to the template, so only float defaults can be
// converted: the 90 degrees of AZoneAngle become a cosine near 0, while REAL defaults pass
// unchanged.
float DefaultOf(float value, ESettingKind kind) {
    return kind == SETTING_ANGLE ? Setting_AngleToCosine(value) : value;
}

}  // namespace

float Setting_AngleToCosine(float degrees) {
    // In double, as the x87 floating-point unit works: the cosine of 90 degrees is then
    // about 1.2e-8, not the -4.4e-8 that a float product would give.
    return float(std::cos(double(degrees) * double(OrvoMath::M_DEG2RAD)));
}

void Setting_FormatFontName(const char* format, int size, char (&out)[kFontNameSize]) {
    const std::string text = GameText_Fill(format, size >= 0, size);
    // At most 47 characters are copied, which leaves room for the terminator: a text of 60 keeps
    // its first 47.
    const size_t n = text.size() < size_t(kFontNameSize - 1) ? text.size() : size_t(kFontNameSize - 1);
    std::memcpy(out, text.data(), n);
    out[n] = 0;
}

CGameSettings::CGameSettings() {
    // Must come first: the file step reads and sets parameters through SETTINGS, not through this
    // object. The defaults must precede the file, since a rejected or absent item leaves the
    // member as it is.
    m_ContextEntry.Enter(OrvoGameContext().Slot<CGameSettings>(), this);
    SetDefaults();
    // The commands receive their target on each call and hold no object, so a settings object made
    // later, as on a pack switch, can use the parameters registered earlier.
    if (createParamDictionary(kSettingsDictionary)) RegisterParameters();
    LoadSettingXml();
    BuildFontNames();
}

CGameSettings::~CGameSettings() {
    m_ContextEntry.Leave();
}

void CGameSettings::SetDefaults() {
#define ORVO_SETTING_DEFAULT(member, getter, name, code, kind, def) \
    member = DefaultOf(SettingValue_##kind(def), SETTING_##kind);
    ORVO_GAME_SETTINGS(ORVO_SETTING_DEFAULT)
#undef ORVO_SETTING_DEFAULT
    m_RushFuryCost = 50.0f;
    m_GoalFuryBonus = 180.0f;
    m_ScreenWidth = 0;
    m_ScreenHeight = 0;
    std::memset(m_FontFile, 0, sizeof(m_FontFile));
    std::memset(m_FontNames, 0, sizeof(m_FontNames));
}

void CGameSettings::RegisterParameters() {
    OrvoParamDictionary* dictionary = GetParamDictionary();
    if (dictionary == nullptr) return;
#define ORVO_SETTING_REGISTER(member, getter, name, code, kind, def) \
    dictionary->AddParameter(OrvoParameter(name, "", ORVOPARAMTYPE(code)), &s_Command_##member);
    ORVO_GAME_SETTINGS(ORVO_SETTING_REGISTER)
#undef ORVO_SETTING_REGISTER
}

void CGameSettings::LoadSettingXml() {
    CDataFile document(kSettingsFile);
    if (!document.Parse()) return;
    CDataRows items;
    document.Rows("Setting", "Item", items);
    CDataRow item;
    for (unsigned i = 0; i < items.Count(); ++i) {
        if (!items.Read(i, item)) continue;
        // Both texts are copied: an element's attribute text lasts until its next read.
        const OrvoString name = item.String("name"), value = item.String("value");
        const CSettingRule* rule = RuleOf(name.c_str());
        if (rule == nullptr) {
            item.Report("no setting is named \"%s\"; skipped", name.c_str());
            continue;
        }
        // Items apply in document order, so the last acceptable one of a repeated name wins. With
        // fps given as 30 and then 5000, the second is reported and 30 stays, not the default 60.
        if (Acceptable(item, *rule, value.c_str())) SETTINGS->SetParameter(name, value);
    }
}

void CGameSettings::BuildFontNames() {
    const std::string file = GameShell().GetTextA(21);
    Setting_FormatFontName(file.c_str(), -1, m_FontFile);
    const std::string name = GameShell().GetTextA(22);
    // Names and sizes share their index: position 3 is formatted with size 12.
    for (int i = 0; i < kFontNameCount; ++i)
        Setting_FormatFontName(name.c_str(), kFontSizes[i], m_FontNames[i]);
}

// The pointer leads into this object's own array, so it must not be kept after the settings are
// re-created.
const char* CScreenSettings::GetFontName(int position) const {
    return position >= 0 && position < kFontNameCount ? m_FontNames[position] : "";
}

void CGameSettings::GetDefaultPlayerAttributes(float (&attributes)[kPlayerAttributeCount]) const {
    // Taken from the current members, so values from the file count; with the defaults the first
    // entry is 50 * 0.5 = 25.
    const float values[kPlayerAttributeCount] = {KickPowerMax * WeakKickLimit,
                                                 100.0f,
                                                 KickPowerMax,
                                                 100.0f,
                                                 PlayerLowSpeed,
                                                 StealBallMissRate,
                                                 PlayerHighSpeed,
                                                 PushMissRate,
                                                 AZoneEffectArea,
                                                 AZoneActiveArea,
                                                 furyIncrease,
                                                 furyInit};
    for (int i = 0; i < kPlayerAttributeCount; ++i) attributes[i] = values[i];
}
