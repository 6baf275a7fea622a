// The contents of the mission screen's pages: the list with its medals, icons and kinds, the page
// of one mission, the description, the result page, the server-best cache, and the formatting of
// result values, medals and rewards.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "data/GameShellServices.h"
#include "data/ItemInfo.h"
#include "data/MissionImageTables.h"
#include "data/MissionInfo.h"
#include "data/SystemInfo.h"
#include "gui/inmatch/StageMission.h"
#include "gui/shared/GuiStateView.h"
#include "gui/shared/GuiText.h"
#include "gui/shared/GuiWidgets.h"
#include "gui/shared/ItemScreenTools.h"
#include "gui/shared/SocialWidgets.h"
#include "match/MissionTable.h"
#include "system/GameClient.h"

using namespace social;

namespace {

using gui::Exists;
using gui::SetImageAnew;
using gui::SetText;

// The list shows seven rows of two columns, while cell numbers count five columns to a row: cell =
// row * 5 + column. Row 2, column 1 is therefore cell 11, and cell / 5 and cell % 5 lead back to
// row and column.
constexpr int kRows = 7;
constexpr int kColumns = 2;
const char* const kKindWords[kRows] = {"move", "shoot", "pass", "skill", "item", "defence", "challenge"};
// The description text of each mission id 0 to 34.
constexpr int32_t kDescriptionTexts[35] = {19001, 19008, 19001, 19001, 19001, 19002, 19009, 19009, 19009,
                                           19009, 19003, 19010, 19010, 19010, 19010, 19004, 19011, 19018,
                                           19025, 19025, 19005, 19012, 19019, 19019, 19019, 19006, 19013,
                                           19013, 19013, 19013, 19007, 19014, 19014, 19014, 19014};

// Takes the OrvoString texts of the mission records; text that is already UTF-16 goes straight to
// gui::SetText.
void SetText(const std::string& name, const OrvoString& text) {
    gui::SetText(name, std::u16string(text.ToWString().c_str()));
}

bool Edition4() {
    return GameShell().GetEdition() == 4;
}

}  // namespace

// The result goes to ScaleRewardNumber as its divisor. Tier 1 halves the shown reward, tier 2
// gives 0, which stands for no reward and not for a division, and other tiers leave the number
// whole.
int32_t MissionPanel_RewardDivisor(int32_t onlineTier) {
    return onlineTier == 1 ? 2 : onlineTier == 2 ? 0 : 1;
}

// Medals are numbered 0 gold, 1 silver, 2 bronze, the same numbers GetMedal returns. Any other
// value, such as the -1 for no medal, gets the default image, so callers need no check of their
// own.
const char* MissionPanel_MedalImage(int32_t medal, bool large) {
    static const char* const kLarge[] = {"set:mission_01 image:pai_g_b", "set:mission_01 image:pai_s_b",
                                         "set:mission_01 image:pai_b_b"};
    static const char* const kSmall[] = {"set:mission_01 image:pai_g_s", "set:mission_01 image:pai_s_s",
                                         "set:mission_01 image:pai_b_s"};
    if (medal < 0 || medal > 2) return "set:Default image:image";
    return large ? kLarge[medal] : kSmall[medal];
}

// Column 0 and the other columns draw from different image sets, and an unavailable cell adds
// "_g". Row 3, column 1, unavailable, outside edition 4 gives "set:mission_15 image:icon_a_3_g".
std::string MissionPanel_IconImage(bool edition4, bool available, int32_t row, int32_t column) {
    const char* prefix = column == 0
                             ? (edition4 ? "set:mission_16 image:icon_" : "set:mission_02 image:icon_")
                             : (edition4 ? "set:mission_20 image:icon_a_" : "set:mission_15 image:icon_a_");
    return prefix + std::to_string(row) + (available ? "" : "_g");
}

// The name is the row's word, the column counted from 1 and a colour suffix. Row 1, column 0,
// available and completed, outside edition 4 gives "set:mission_09 image:shoot1_b". In column 0 an
// unavailable cell has the same "_y" as an available uncompleted one; in the other column it has
// "_g".
std::string MissionPanel_KindImage(bool edition4, bool available, bool completed, int32_t row,
                                   int32_t column) {
    if (row < 0 || row >= kRows) return kDefaultImage;
    const std::string base = std::string(edition4 ? "set:mission_17 image:" : "set:mission_09 image:") +
                             kKindWords[row] + std::to_string(column + 1);
    if (available) return base + (completed ? "_b" : "_y");
    return base + (column == 0 ? "_y" : "_g");
}

// The letter is the row and the digit the column counted from 1: cell 7 is row 1, column 2, so
// "B3". Nothing is checked here; cells 0 to 34 give A1 to G5.
OrvoString CMissionPanel::GetCellName(int32_t cell) {
    const char name[3] = {char('A' + cell / 5), char('1' + cell % 5), '\0'};
    return OrvoString(name);
}

// The part carries its own leading underscore: row 2, column 1 and "_pai" give
// "gui_mission_list_advance_pai2".
std::string CMissionPanel::GetListCellWidget(int32_t row, int32_t column, const char* part) {
    return std::string(column == 0 ? "gui_mission_list_basic" : "gui_mission_list_advance") + part +
           std::to_string(row);
}

// The two columns form one chain: a cell is available when its mission is opened and the one
// before it in the chain is cleared. Without a host or a table no cell is available.
bool CMissionPanel::IsCellAvailable(int32_t row, int32_t column) const {
    const MissionTable* table = m_pHost != nullptr ? m_pHost->GetMissionTable() : nullptr;
    if (table == nullptr) return false;
    const MissionInfo& mission = table->GetMissionByCell(row, column);
    if (!mission.Opened) return false;
    // The head of the chain has nothing before it, so being opened is enough.
    if (column == 0 && row == 0) return true;
    // Row 0 of column 1 follows the last row of column 0, which is row 6; elsewhere the cell
    // before is one row up in the same column. For row 4, column 1 that is row 3, column 1.
    const int32_t before = column == 0 ? row - 1 : row == 0 ? 6 : row - 1;
    const int32_t beforeColumn = column == 0 ? 0 : row == 0 ? 0 : 1;
    return table->GetMissionByCell(before, beforeColumn).m_Cleared;
}

// Goes down each column before moving to the next and takes the first mission that is opened and
// not cleared; 0 is the answer when there is none. The chain of IsCellAvailable is not asked.
// FillList stores the returned mission id as the selected cell, which relies on the two numberings
// agreeing.
int32_t CMissionPanel::FindFirstOpenMission() const {
    const MissionTable* table = m_pHost != nullptr ? m_pHost->GetMissionTable() : nullptr;
    if (table == nullptr) return 0;
    for (int32_t column = 0; column < 5; ++column)
        for (int32_t row = 0; row < kRows; ++row) {
            const MissionInfo& mission = table->GetMissionByCell(row, column);
            if (!Mission_IsNull(mission) && mission.Opened && !mission.m_Cleared) return mission.MISSIONID;
        }
    return 0;
}

// Searches from the selected cell onward and returns the selection unchanged when nothing fits.
// The search starts at the selected cell itself, so a mission that is still uncleared there stays
// selected.
int32_t CMissionPanel::FindNextMission() const {
    const MissionTable* table = m_pHost != nullptr ? m_pHost->GetMissionTable() : nullptr;
    if (table == nullptr || m_SelectedCell < 0) return m_SelectedCell;
    // Only the first column starts at the selected row; the step to the next column sets row back
    // to 0. From cell 10 the search begins at row 2 of column 0, then takes column 1 from its top.
    for (int32_t column = m_SelectedCell % 5, row = m_SelectedCell / 5; column < kColumns; ++column, row = 0)
        for (; row <= kRows; ++row) {
            const MissionInfo& mission = table->GetMissionByCell(row, column);
            if (Mission_IsNull(mission) || !mission.Opened || mission.m_Cleared) continue;
            if (column > 0) {
                // Beyond column 0 a mission also needs its neighbour on the left in the same row
                // to be opened and cleared. This differs from IsCellAvailable, which looks one row
                // up.
                const MissionInfo& left = table->GetMissionByCell(row, column - 1);
                if (!left.m_Cleared || !left.Opened) continue;
            }
            return mission.MISSIONID;
        }
    return m_SelectedCell;
}

// Settles the selection first, because the drawing below marks the selected cell. A selection of
// -1 means none has been made yet.
void CMissionPanel::FillList() {
    if (m_SelectedCell == -1) m_SelectedCell = FindFirstOpenMission();
    if (m_bAdvanceSelection) {
        // The flag is spent on one fill, so later refreshes leave the selection where it is.
        m_bAdvanceSelection = false;
        m_SelectedCell = FindNextMission();
    }
    const MissionTable* table = m_pHost != nullptr ? m_pHost->GetMissionTable() : nullptr;
    if (table == nullptr) return;
    const bool kq = Edition4();
    for (int32_t row = 0; row < kRows; ++row)
        for (int32_t column = 0; column < kColumns; ++column) {
            const MissionInfo& mission = table->GetMissionByCell(row, column);
            const bool available = IsCellAvailable(row, column);
            const int32_t cell = row * 5 + column;
            SetImageAnew(GetListCellWidget(row, column, "_pai"),
                         MissionPanel_MedalImage(mission.Medal, true));
            const std::string select = GetListCellWidget(row, column, "_select");
            ZURIRURI::CWidget window = gui::Widget(select);
            // The window's user data holds two numbers: the cell in the low 16 bits and 137 + cell
            // above them. Cell 6 gives 143 * 65536 + 6 = 9371654. Code that reads the cell back
            // must mask off the upper part.
            window.SetUserData(reinterpret_cast<void*>(uintptr_t(cell) | uintptr_t(137 + cell) << 16));
            // A cell the chain has not reached shows its icon and kind in the unavailable form,
            // but no select window.
            window.SetVisible(available);
            SetImageAnew(select, cell == m_SelectedCell ? "set:mission_02 image:select_s" : kDefaultImage);
            SetImageAnew(GetListCellWidget(row, column, "_icon"),
                         MissionPanel_IconImage(kq, available, row, column));
            SetImageAnew(GetListCellWidget(row, column, "_mod"),
                         MissionPanel_KindImage(kq, available, mission.m_Cleared, row, column));
        }
    const int edition = GameShell().GetEdition();
    if (edition == 1 || edition == 4) gui::SetText("gui_mission_list_finish_text", GuiText(1365));
    // The count widgets run from bronze to gold while medal numbers run from gold to bronze, hence
    // 2 - i: widget 0 counts medal 2.
    for (int i = 0; i < 3; ++i) {
        gui::SetText("gui_mission_list_pai" + std::to_string(i) + "_text",
                     u"x " + std::u16string(OrvoWString(table->CountByMedal(2 - i)).c_str()));
        // Each count beside its medal, where the layout gives the medal a place of its own.
        const std::string medal = "gui_mission_list_pai" + std::to_string(i);
        if (gui::Exists(medal)) SetImageAnew(medal, MissionPanel_MedalImage(2 - i, false));
    }
}

// Fills the page from the selected mission's record and asks the server for its best result
// without waiting for the answer. What m_ServerBest holds now is shown at the end;
// UpdateServerBest writes the same widgets when it is called with new values.
void CMissionPanel::FillMissionPage() {
    const MissionInfo& mission = SelectedRecord();
    if (Mission_IsNull(mission)) return;
    if (GAMECLIENT != nullptr) GAMECLIENT->SendGetMissionResult(uint32_t(mission.MISSIONID));
    // The selection is taken apart as a cell number for the images, while the texts come from the
    // record.
    const int32_t row = m_SelectedCell / 5, column = m_SelectedCell % 5;
    const bool kq = Edition4();
    SetImageAnew("gui_mission_mission_mode",
                 MissionPanel_KindImage(kq, true, mission.m_Cleared, row, column));
    // The icon is asked for as column 0 whatever the mission's column, so both columns share one
    // icon here.
    SetImageAnew("gui_mission_mission_icon", MissionPanel_IconImage(kq, true, row, 0));
    gui::Widget("gui_mission_mission_text").SetEnabled(false);
    SetText("gui_mission_mission_text", mission.Desc);
    // These arrays run bronze, silver, gold to match the widget numbers 0 to 2. FillResult orders
    // its arrays the other way round, by medal number.
    const OrvoString* goals[] = {&mission.BronzeGoal, &mission.SilverGoal, &mission.GoldGoal};
    const OrvoString* rewards[] = {&mission.BronzeRewardDesc, &mission.SilverRewardDesc,
                                   &mission.GoldRewardDesc};
    const OrvoString* types[] = {&mission.BronzeRewardType, &mission.SilverRewardType,
                                 &mission.GoldRewardType};
    const int32_t values[] = {mission.BronzeRewardValue, mission.SilverRewardValue, mission.GoldRewardValue};
    for (int i = 0; i < 3; ++i) {
        SetRewardImage("gui_mission_mission_rewald" + std::to_string(i), *types[i], values[i]);
        SetText("gui_mission_mission_goal_text" + std::to_string(i), *goals[i]);
        SetText("gui_mission_mission_rewald_text" + std::to_string(i), *rewards[i]);
        // A better medal includes the lesser ones. With silver, Medal is 1: widgets 0 and 1 are
        // ticked, as 1 <= 2 and 1 <= 1, and the gold widget 2 is not, as 1 > 0.
        const bool reached = mission.m_Cleared && mission.Medal >= 0 && mission.Medal <= 2 - i;
        SetImageAnew("gui_mission_mission_down" + std::to_string(i),
                     reached ? "set:mission_12 image:down" : kDefaultImage);
    }
    SetImageAnew("gui_mission_mission_best_pai", MissionPanel_MedalImage(mission.Medal, false));
    if (mission.m_Cleared)
        SetText("gui_mission_mission_best_text", FormatResult(mission.m_OwnBest, -1));
    else
        gui::SetText("gui_mission_mission_best_text", GuiText(1348));
    // The cache has kMissionIds entries; a selection outside it, such as -1, leaves the
    // server-best widgets as they are.
    if (m_SelectedCell >= 0 && m_SelectedCell < kMissionIds) {
        const ServerBestEntry& best = m_ServerBest[m_SelectedCell];
        SetImageAnew("gui_mission_mission_serverbest_pai", MissionPanel_MedalImage(best.m_Medal, false));
        SetText("gui_mission_mission_serverbest_text", best.m_Result);
        gui::SetText("gui_mission_mission_name_text", std::u16string(best.m_Name.c_str()));
    }
}

void CMissionPanel::FillDescriptionText() {
    if (m_pHost == nullptr) return;
    const MissionInfo& mission = m_pHost->GetCurrentMission();
    // The bound is the length of kDescriptionTexts, so a new mission id needs an entry there as
    // well as a higher limit here.
    if (Mission_IsNull(mission) || mission.MISSIONID < 0 || mission.MISSIONID >= 35) return;
    gui::SetText("gui_mission_description_text", GuiText(kDescriptionTexts[mission.MISSIONID]));
}

// Shows a finished mission's result and enters it in the mission table: own best, medal and
// cleared flag. The order matters, since the reward is judged by the medal held before this
// result.
void CMissionPanel::FillResult(const CMissionResultBlock& result) {
    MissionTable* table = m_pHost != nullptr ? m_pHost->GetMissionTable() : nullptr;
    if (table == nullptr) return;
    const MissionInfo& current = m_pHost->GetCurrentMission();
    if (Mission_IsNull(current)) return;
    // The record is looked up in the table itself because it is changed below; the current mission
    // from the host is read only for its id. A mission without a record or a position in the table
    // shows no result.
    const auto found = table->m_Missions.find(current.MISSIONID);
    const int32_t cell = table->GetPosIdOfMission(current.MISSIONID);
    if (found == table->m_Missions.end() || cell == -1) return;
    MissionInfo& mission = found->second;
    if (GAMECLIENT != nullptr) GAMECLIENT->SendGetMissionResult(uint32_t(mission.MISSIONID));
    const bool kq = Edition4();
    // Drawn before m_Cleared can change below, so the first clear still shows the mission in its
    // uncompleted colour.
    SetImageAnew("gui_mission_result_mode",
                 MissionPanel_KindImage(kq, true, mission.m_Cleared, cell / 5, cell % 5));
    SetImageAnew("gui_mission_result_icon", MissionPanel_IconImage(kq, true, cell / 5, 0));
    SetText("gui_mission_result_text", FormatResult(result.m_Value, mission.MISSIONID));
    SetImageAnew("gui_mission_result_pai", MissionPanel_MedalImage(result.m_Medal, false));
    // Kept before Medal is overwritten. Compared with the updated medal, a new best would not
    // count as an improvement and would bring no reward.
    const int32_t oldMedal = mission.Medal;
    // Results are compared by size without their sign, as GetMedal does.
    const float v = std::fabs(result.m_Value), own = std::fabs(mission.m_OwnBest);
    if (mission.TYPE == 0 || mission.TYPE == 1) {
        // In TYPE 0 the larger value wins, in TYPE 1 the smaller. An equal value is no new best,
        // so the stored result and medal stay. For other types this block, its widgets included,
        // is skipped.
        const bool best = mission.TYPE == 0 ? v > own : v < own;
        if (best) {
            mission.m_OwnBest = result.m_Value;
            mission.Medal = result.m_Medal;
        }
        SetImageAnew("gui_mission_result_best_pai", MissionPanel_MedalImage(mission.Medal, false));
        SetText("gui_mission_result_best_text", FormatResult(mission.m_OwnBest, mission.MISSIONID));
    }
    // A medal numbered lower is a better one.
    const bool better = oldMedal < 0 ? result.m_Medal >= 0 : result.m_Medal >= 0 && result.m_Medal < oldMedal;
    // Reads as: the medal is better, and the result is a new record or the mission was not cleared
    // before. Since better requires a medal of 0 or more, the arrays below are not indexed with
    // the -1 of no medal.
    const bool reward = !((!result.m_bNewRecord && mission.m_Cleared) || !better);
    if (!reward) {
        SetImageAnew("gui_mission_result_rewald", kDefaultImage);
        gui::SetText("gui_mission_result_rewald_text", std::u16string());
    } else {
        // The mission counts as cleared from the first rewarded result on, which lets the next
        // cell of the chain become available in IsCellAvailable.
        mission.m_Cleared = true;
        // Gold comes first here so that the medal number is the index.
        const OrvoString* descs[] = {&mission.GoldRewardDesc, &mission.SilverRewardDesc,
                                     &mission.BronzeRewardDesc};
        const OrvoString* types[] = {&mission.GoldRewardType, &mission.SilverRewardType,
                                     &mission.BronzeRewardType};
        const int32_t values[] = {mission.GoldRewardValue, mission.SilverRewardValue,
                                  mission.BronzeRewardValue};
        SetRewardImage("gui_mission_result_rewald", *types[result.m_Medal], values[result.m_Medal]);
        const int32_t tier = m_pHost != nullptr ? m_pHost->GetOnlineTimeTier() : 0;
        // Only the number in the text is scaled by the online time tier. The value given to
        // SetRewardImage stays whole, because for items it is an item id.
        SetText("gui_mission_result_rewald_text",
                ScaleRewardNumber(*descs[result.m_Medal], MissionPanel_RewardDivisor(tier)));
    }
    if (m_SelectedCell >= 0 && m_SelectedCell < kMissionIds) {
        const ServerBestEntry& entry = m_ServerBest[m_SelectedCell];
        SetImageAnew("gui_mission_result_serverbest_pai", MissionPanel_MedalImage(entry.m_Medal, false));
        SetText("gui_mission_result_serverbest_text", entry.m_Result);
        gui::SetText("gui_mission_result_name_text", std::u16string(entry.m_Name.c_str()));
    }
}

// Takes the server's best from the mission record, writes it to the mission page and the result
// page alike, and then keeps it in the cache from which both pages are filled later. Whether the
// mission is the selected one is not checked.
void CMissionPanel::UpdateServerBest(int32_t missionId) {
    const MissionTable* table = m_pHost != nullptr ? m_pHost->GetMissionTable() : nullptr;
    if (table == nullptr) return;
    const MissionInfo& mission = table->FindById(missionId);
    if (Mission_IsNull(mission)) return;
    const int32_t medal = GetMedal(mission, mission.m_ServerBest);
    const OrvoString text = FormatResult(mission.m_ServerBest, missionId);
    for (const char* page : {"mission", "result"}) {
        const std::string prefix = std::string("gui_mission_") + page;
        SetImageAnew(prefix + "_serverbest_pai", MissionPanel_MedalImage(medal, false));
        SetText(prefix + "_serverbest_text", text);
        gui::SetText(prefix + "_name_text", std::u16string(mission.m_ServerBestName.c_str()));
    }
    // An id outside the cache is still shown above but not kept. Entries are stored by mission id
    // and read by m_SelectedCell.
    if (missionId < 0 || missionId >= kMissionIds) return;
    m_ServerBest[missionId].m_Medal = medal;
    m_ServerBest[missionId].m_Name = mission.m_ServerBestName;
    m_ServerBest[missionId].m_Result = text;
}

// Returns 0 to 2 for gold to bronze and -1 for none. The sign is ignored, and a value of
// practically zero counts as no result; without that test it would earn gold in TYPE 1, where less
// is better.
int32_t CMissionPanel::GetMedal(const MissionInfo& mission, float value) {
    const float v = std::fabs(value);
    if (v < 0.00001f) return -1;
    if (mission.TYPE == 1)
        return v <= mission.GOLD ? 0 : v <= mission.SILVER ? 1 : v <= mission.BRONZE ? 2 : -1;
    // The highest threshold is tested first, so the best medal wins. With 10, 7 and 5 for gold,
    // silver and bronze, 8 fails gold, passes silver and gives 1.
    return v >= mission.GOLD ? 0 : v >= mission.SILVER ? 1 : v >= mission.BRONZE ? 2 : -1;
}

// Takes a cell number, or -1 for the selected cell. The cell decides only the format, through the
// mission's ResultType. An unknown mission or a value near zero gives an empty text, so a mission
// without a result shows nothing.
OrvoString CMissionPanel::FormatResult(float value, int32_t cell) const {
    const MissionTable* table = m_pHost != nullptr ? m_pHost->GetMissionTable() : nullptr;
    const int32_t at = cell == -1 ? m_SelectedCell : cell;
    if (table == nullptr || at < 0) return OrvoString();
    const MissionInfo& mission = table->GetMissionByCell(at / 5, at % 5);
    if (Mission_IsNull(mission) || std::fabs(value) < 0.0000001f) return OrvoString();
    // Values beyond what a result can be are shown at that limit.
    const long long n = static_cast<long long>(std::min(std::fabs(value), 1e15f));
    char text[64];
    switch (mission.ResultType) {
        case 0: {
            // The value counts hundredths of a second. 7534 is 75 whole seconds and 34 hundredths,
            // shown as 01:15.34. Whole hours fall away through the remainder, so the minutes stay
            // below 60.
            const long long seconds = n / 100 % 3600;
            std::snprintf(text, sizeof(text), "%02lld:%02lld.%02lld", seconds / 60, seconds % 60, n % 100);
            break;
        }
        case 100:
        case 101:
        case 102:
        case 103:
        case 200:
        case 300:
            std::snprintf(text, sizeof(text), "%lld", n);
            break;
        case 400:
            std::snprintf(text, sizeof(text), "+%lld", n);
            break;
        default:
            std::snprintf(text, sizeof(text), "Unknow");
            break;
    }
    return OrvoString(text);
}

// Replaces the first run of digits in the text and keeps everything around it: "x 500" with
// divisor 2 becomes "x 250". The division drops the remainder, so 25 becomes 12. A text without
// digits comes back unchanged.
OrvoString CMissionPanel::ScaleRewardNumber(const OrvoString& text, int32_t divisor) {
    const std::string s = text.c_str();
    const size_t start = s.find_first_of("0123456789");
    if (start == std::string::npos) return text;
    size_t end = start;
    long long value = 0;
    // Reading stops once the value reaches 100000000000, far below an overflow. The loop after it
    // steps over the remaining digits; otherwise they would be left standing behind the scaled
    // number.
    while (end < s.size() && s[end] >= '0' && s[end] <= '9' && value < 100000000000LL)
        value = value * 10 + (s[end++] - '0');
    while (end < s.size() && s[end] >= '0' && s[end] <= '9') ++end;
    // Divisor 0 is the case of no reward and yields 0 without dividing.
    const long long scaled = divisor != 0 ? value / divisor : 0;
    return OrvoString((s.substr(0, start) + std::to_string(scaled) + s.substr(end)).c_str());
}

// An unknown type gives the default image, while an empty string means that an item's icon could
// not be had. SetRewardImage treats the two differently. For "item" and "cloth" the value is an
// item id; for the other types it does not affect the image.
std::string CMissionPanel::RewardImageOf(const OrvoString& type, int32_t value) {
    const char* const word = type.c_str();
    if (std::strcmp(word, "star point") == 0) return "set:mission_09 image:part";
    if (std::strcmp(word, "coin") == 0) return "set:mission_09 image:coin";
    if (std::strcmp(word, "full star") == 0) return "set:mission_09 image:star";
    if (std::strcmp(word, "item") != 0 && std::strcmp(word, "cloth") != 0) return kDefaultImage;
    const CItemInfo* item = SYSTEMINFO != nullptr ? SYSTEMINFO->GetItemInfo(value) : nullptr;
    // The icon scheme has to be loaded before an image from it is named.
    if (item == nullptr || !LoadRewardIcon(value)) return std::string();
    return itemscreen::IconImage(*item);
}

void CMissionPanel::SetRewardImage(const std::string& window, const OrvoString& type, int32_t value) {
    const std::string image = RewardImageOf(type, value);
    // With an empty name the window keeps the image it has.
    if (!image.empty()) SetImageAnew(window, image);
}

// m_RewardIcons records the items whose icon schemes this panel has loaded, so each is loaded and
// entered once. A failed load is not entered and is tried again at the next call.
bool CMissionPanel::LoadRewardIcon(int32_t itemId) {
    if (std::find(m_RewardIcons.begin(), m_RewardIcons.end(), itemId) != m_RewardIcons.end()) return true;
    CItemInfo* item = SYSTEMINFO != nullptr ? SYSTEMINFO->GetItemInfo(itemId) : nullptr;
    if (item == nullptr || !item->LoadIconScheme()) return false;
    m_RewardIcons.push_back(itemId);
    return true;
}
