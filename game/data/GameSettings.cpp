#include "data/GameSettings.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "Common/OrvoStringUtil.h"
#include "Math/OrvoMath.h"
#include "data/GameDataReport.h"
#include "data/GameShellServices.h"
#include "data/GameTextFormat.h"
#include "kernel/parsexml.h"

CGameSettings* SETTINGS = nullptr;

namespace {

// One command per parameter, bound to its member by the template arguments; each is a static
// object that lives as long as the process, so the dictionary keeps plain pointers to them.
template <typename T, T CGameSettings::*Member, ESettingKind Kind>
class CSettingCommand final : public OrvoParamCommand {
public:
    void DoSet(void* target, const OrvoString& value) override { Settings(target)->*Member = Convert(value); }
    OrvoString DoGet(const void* target) const override {
        return Format(Settings(const_cast<void*>(target))->*Member);
    }

private:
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

template <typename T>
T DefaultOf(T value, ESettingKind) {
    return value;
}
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
    const size_t n = text.size() < size_t(kFontNameSize - 1) ? text.size() : size_t(kFontNameSize - 1);
    std::memcpy(out, text.data(), n);
    out[n] = 0;
}

CGameSettings::CGameSettings() {
    SETTINGS = this;
    SetDefaults();
    if (createParamDictionary(kSettingsDictionary)) RegisterParameters();
    LoadSettingXml();
    BuildFontNames();
}

CGameSettings::~CGameSettings() {
    if (SETTINGS == this) SETTINGS = nullptr;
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
    ORVO_CXmlElemList document;
    if (!document.ParseFile(kSettingsFile)) return;
    ORVO_CXmlElemList items;
    document.GetChildElemList("Setting", "Item", items);
    ORVO_CXmlElem item;
    for (unsigned i = 0; i < items.GetElemNum(); ++i) {
        if (!items.GetElem(i, item)) continue;
        const char* name = item["name"];
        const OrvoString nameText(name != nullptr ? name : "");
        const char* value = item["value"];
        const OrvoString valueText(value != nullptr ? value : "");
        if (!SETTINGS->SetParameter(nameText, valueText)) {
            GameData_Report("%s: no setting is named \"%s\"; Item %u skipped", kSettingsFile,
                            nameText.c_str(), i);
        }
    }
}

void CGameSettings::BuildFontNames() {
    const std::string file = GameShell().GetTextA(21);
    Setting_FormatFontName(file.c_str(), -1, m_FontFile);
    const std::string name = GameShell().GetTextA(22);
    for (int i = 0; i < kFontNameCount; ++i)
        Setting_FormatFontName(name.c_str(), kFontSizes[i], m_FontNames[i]);
}

const char* CGameSettings::GetFontName(int position) const {
    return position >= 0 && position < kFontNameCount ? m_FontNames[position] : "";
}

void CGameSettings::GetDefaultPlayerAttributes(float (&attributes)[kPlayerAttributeCount]) const {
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
