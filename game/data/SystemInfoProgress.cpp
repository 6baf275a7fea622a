// Character progress: the level-up block, the super stars, the bonus rows, the achievement tips
// and the character profiles.

#include <string>

#include "Common/OrvoStringUtil.h"
#include "data/BlockField.h"
#include "data/DataTableReader.h"
#include "data/GameShellServices.h"
#include "data/GameTextFormat.h"
#include "data/SystemInfo.h"

namespace {

// Nothing is put between the folder and the name, so the names passed in begin with a slash.
std::string LanguageFile(const char* name) {
    return GameShell().GetLanguageFolder() + name;
}

// "value;cost": the engine's unsigned conversion of each part.
void ReadLevelUpStep(CDataRow& row, const char* name, CLevelUpStep& step) {
    // With "120;35" the step gets Value 120 and Cost 35. With "120" alone it gets Value 120 and
    // Cost 0, and the row is reported.
    const OrvoStringVector parts = OrvoStringUtil::Split(row.String(name), ";");
    // The report does not end the function. Both numbers are still assigned below, each behind its
    // own size check, so a step never keeps a number from an earlier load.
    if (parts.size() < 2)
        row.Report("%s holds %zu of its two numbers; the missing read as 0", name, parts.size());
    step.Value = parts.size() > 0 ? OrvoStringConverter::ToUInt(parts[0]) : 0;
    step.Cost = parts.size() > 1 ? OrvoStringConverter::ToUInt(parts[1]) : 0;
}

const CDataField<CSuperStarInfo> kSuperStarFields[] = {
    {"name", Data_String<&CSuperStarInfo::name>},    {"heart", Data_Decimal<&CSuperStarInfo::heart>},
    {"brain", Data_Decimal<&CSuperStarInfo::brain>}, {"leg", Data_Decimal<&CSuperStarInfo::leg>},
    {"foot", Data_Decimal<&CSuperStarInfo::foot>},
};

const CDataField<CBonusInfo> kBonusFields[] = {
    {"Index", Data_Decimal<&CBonusInfo::Index>},
    {"Type", Data_Decimal<&CBonusInfo::Type>},
    {"Plus", Data_Decimal<&CBonusInfo::Plus>},
    {"Description", Data_String<&CBonusInfo::Description>},
};

// GetAchieveTipTexts uses type to choose a statistic, min and max as an inclusive range for it,
// and Value as the goal the remaining amount is counted from.
const CDataField<CAchieveTip> kAchieveTipFields[] = {
    {"type", Data_Decimal<&CAchieveTip::type>},
    {"min", Data_Decimal<&CAchieveTip::min>},
    {"max", Data_Decimal<&CAchieveTip::max>},
    {"Value", Data_Decimal<&CAchieveTip::Value>},
};

const CDataField<CCharInfo> kCharFields[] = {
    {"Name", Data_String<&CCharInfo::Name>},         {"Sex", Data_String<&CCharInfo::Sex>},
    {"Hobby", Data_String<&CCharInfo::Hobby>},       {"Dream", Data_String<&CCharInfo::Dream>},
    {"Favorite", Data_String<&CCharInfo::Favorite>}, {"Discribe", Data_String<&CCharInfo::Discribe>},
    {"Bonus", Data_Decimal<&CCharInfo::Bonus>},
};

// The position bonus belongs to one edition only.
bool KeepCharBonusOfEdition(CCharInfo& profile, CDataRow&) {
    // Runs as the table's row hook, after the fields have been read; before that, the number set
    // here would be overwritten. The result is true in either case, so the edition affects the
    // number and not the rest of the profile.
    if (GameShell().GetEdition() != 4) profile.Bonus = 0;
    return true;
}

}  // namespace

// Read row by row instead of through Data_LoadTable, because one row is spread over many arrays:
// column k of each attribute and body part. Nothing is cleared first, so a document that fails to
// parse, or a skipped row, leaves the numbers already in the table.
void CSystemInfo::LoadLevelUpTable() {
    CDataFile file(LanguageFile("/Export/Levelup_C.xml"));
    if (!file.Parse()) return;
    CDataRows levels;
    file.Rows("Levelup", "Level", levels);
    CDataRow row;
    for (unsigned k = 0; k < levels.Count(); ++k) {
        // The position of a row decides its level: row 0 is level 1 and is stored in column 0. The
        // range check also keeps k inside the arrays, so rows beyond kLevelUpLevelCount are passed
        // over. Read has to come first, since it fills the row that InRange is called on.
        if (!levels.Read(k, row) || !row.InRange("level", int64_t(k) + 1, 1, kLevelUpLevelCount)) continue;
        for (int a = 0; a < kLevelUpAttributeCount; ++a)
            ReadLevelUpStep(row, kLevelUpAttributeNames[a], m_LevelUpTable.Attributes[a][k]);
        // Body parts hold one plain number per level, with no cost beside it.
        for (int b = 0; b < kBodyPartCount; ++b) m_LevelUpTable.Body[b][k] = row.Decimal(kBodyPartNames[b]);
    }
}

void CSystemInfo::LoadSuperStarTable() {
    m_SuperStarTable.clear();
    CDataTable<CSuperStarInfo> table = Data_Table("SuperStar", "SuperStarData", DATA_KEY_POSITION, nullptr,
                                                  DATA_LAST_WINS, kSuperStarFields);
    // The description is kept in a local variable so that its lowest key can be set to 1 before
    // the load. Rows here are keyed by position, not by an attribute.
    table.lowest = 1;
    Data_LoadTable(LanguageFile("/Export/SuperStar.xml"), table, m_SuperStarTable);
}

void CSystemInfo::LoadBonusTable() {
    Data_LoadTable(LanguageFile("/Export/Bonus.xml"),
                   Data_Table("BonusInfo", "Bonus", DATA_KEY_DECIMAL, "Index", DATA_LAST_WINS, kBonusFields),
                   m_BonusInfoTable);
}

// The id is only the key and is not stored in the record. GetAchieveTipTexts needs it again to
// find the text of the tip.
void CSystemInfo::LoadAchieveTipsTable() {
    Data_LoadTable(
        LanguageFile("/Export/AchieveTips.xml"),
        Data_Table("AchieveTips", "Data", DATA_KEY_DECIMAL, "id", DATA_LAST_WINS, kAchieveTipFields),
        m_AchieveTipTable);
}

void CSystemInfo::LoadCharTable() {
    Data_LoadTable(LanguageFile("/Export/Char.xml"),
                   Data_Table("CharInfo", "Char", DATA_KEY_DECIMAL, "Index", DATA_LAST_WINS, kCharFields,
                              &KeepCharBonusOfEdition),
                   m_CharInfoTable);
}

// Type 7 gives 116, while type 17 gives -1 because no statistic belongs to it. Negative types and
// types from 30 up also give -1, so callers have a single value to test before they read the
// block.
int CSystemInfo::AchieveTipStatisticOffset(int32_t type) {
    // Offsets of the career statistics in the character block, by tip type; -1: none.
    static const int kOffsets[] = {
        144, 148, 152, 156, 160, 164, 168, 116, 120, 128,  // types 0 to 9
        124, 196, 200, 204, 208, 212, 140, -1,  -1,  192,  // types 10 to 19
        -1,  -1,  176, 184, 180, 188, -1,  -1,  172, 216,  // types 20 to 29
    };
    return type >= 0 && type < int32_t(std::size(kOffsets)) ? kOffsets[type] : -1;
}

// A character can match several tips, and each match adds one text. Tips whose type has no
// statistic are left out.
std::vector<OrvoString> CSystemInfo::GetAchieveTipTexts(const CAccountChar& character) const {
    std::vector<OrvoString> texts;
    for (const auto& [id, tip] : m_AchieveTipTable) {
        const int offset = AchieveTipStatisticOffset(tip.type);
        if (offset < 0) continue;
        const int32_t statistic = Block_ReadI32(character.m_Data, size_t(offset));
        // Both ends belong to the range: with min 5 and max 9, the statistics 5 and 9 match and 10
        // does not.
        if (statistic < tip.min || statistic > tip.max) continue;
        const std::string text = GameShell().GetTextA(uint32_t(id) + kAchieveTipTextBase);
        // A Value of 0 marks a text without a number to fill in, so it is passed on as it stands.
        if (tip.Value == 0) {
            texts.emplace_back(text.c_str());
        } else {
            // With Value 100 and a statistic of 37 the text receives 63. The subtraction is done
            // in 64 bits because two 32-bit numbers of opposite sign can differ by more than 32
            // bits hold. A statistic beyond Value gives a negative number.
            const int64_t remaining = int64_t(tip.Value) - statistic;
            texts.emplace_back(GameText_FillNumber(text, remaining).c_str());
        }
    }
    return texts;
}
