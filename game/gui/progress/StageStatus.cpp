/*
 * Shows the profile of the selected character and compares its body parts with a star's on a
 * second radar chart. Entering runs Reset: LoadState picks the character, computes the eight
 * attribute lines and reads the saved view mode, then Draw fills the windows from that state. The
 * order matters because the part texts and the player's chart read m_Lines. The click handlers for
 * mode, editing and star change only set members, and Update turns those members into visible
 * windows and the star's chart. Close destroys the charts and the model and saves the view mode;
 * Release and the way to the quest screen go through it.
 */
#include "gui/progress/StageStatus.h"

#include <cmath>

#include "Math/OrvoColor.h"
#include "Object/Orvo2DView.h"
#include "api/ZuriRURICommon.h"
#include "api/ZuriRURIWidgets.h"
#include "data/GameSettings.h"
#include "data/SystemInfo.h"
#include "gui/shared/GUICharacter.h"
#include "gui/shared/GuiStateView.h"
#include "gui/shared/GuiText.h"
#include "gui/shared/GuiWidgets.h"
#include "gui/shared/ItemScreenTools.h"
#include "gui/shared/ProfileFile.h"
#include "gui/shared/ProgressAccount.h"
#include "gui/shared/ScreenViews.h"
#include "platform/TextCodec.h"
#include "system/GameApp.h"
#include "system/GameClient.h"
#include "system/ShakeCamera.h"

namespace {

using gui::Exists;
using gui::IsLeftClick;
using gui::MessageFont;
using gui::Named;
using gui::SetImage;
using gui::SetText;

constexpr uint32_t kChineseLanguage = 2052;
constexpr unsigned kShortComment = 13, kLongComment = 23;
constexpr int32_t kWaitingRoom = 4;
// Serves two purposes: the character level at which the progress bar stays full, and the highest
// record ComputeLines asks for.
constexpr int kTopLevel = 50;
constexpr int kMaxPartLevel = 10;
constexpr uint32_t kChartRadius = 110;
constexpr float kChartX = 376.0f, kChartY = -139.0f;
constexpr uint32_t kPlayerChartLayer = 825, kStarChartLayer = 824, kModelLayer = 825;
constexpr float kPartBarWidth = 0.2575f, kPartBarHeight = 0.013333334f;
constexpr float kBarPixels = 206.0f, kPixelToRelative = 0.00125f;
// A hundred percent gives 0.2575, the same length as a full part bar.
constexpr float kGradeBarHeight = 0.043333333f, kGradeBarPerPercent = 0.002575f;
constexpr float kLevelBarWidth = 0.1675f, kLevelBarHeight = 0.016666668f;
constexpr const char* kDefaultImage = "set:Default image:image";
constexpr const char* kIniSection = "Status";

// The attribute lines: level byte, bonus kind and value column.
struct CLineInfo {
    int levelByte;
    int bonusKind;
    const char* column;
};
// Rows come in pairs: rows 2p and 2p + 1 belong to body part p in the order of kPartNames.
// DrawParts and BuildPlayerChart index m_Lines by that rule, so a row moved here shows up under
// another part.
constexpr CLineInfo kLineInfo[CStageStatus::kLines] = {
    {1, 2, "KICKPOWER"},    {9, 10, "FURYINC"},     {0, 1, "STARPOINTUP"}, {2, 3, "KICKPREISION"},
    {5, 6, "RUNNINGSPEED"}, {3, 4, "DRIBBLESPEED"}, {4, 5, "KEEPING"},     {6, 7, "BALANCE"},
};

// The four body parts' windows, in the order heart, brain, leg, foot.
const char* const kPartNames[progress::kBodyParts] = {"heart", "brain", "leg", "foot"};

// A share in tenths of a percent, cut to the tenth below (3 in 7 is 42.8), as the player cards
// show a win rate: one record reads the same on both; 0 without a total.
float Share(int32_t count, int32_t total) {
    // The product is formed in double because count * 1000 would overflow an int32_t from about
    // 2.1 million on.
    if (total <= 0) return 0.0f;
    return float(std::floor(double(count) * 1000.0 / double(total))) * 0.1f;
}

// A per-game average; a small one that is not nothing shows as 0.01.
float Average(int32_t count, int32_t total) {
    // Zero is sorted out first so that it still prints as 0.00, while 1 goal in 400 games (0.0025)
    // is raised to 0.01 instead of vanishing in the rounding to two digits.
    if (total <= 0 || count == 0) return 0.0f;
    const float average = float(count) / float(total);
    return average <= 0.01f ? 0.01f : average;
}

bool IsKqEdition() {
    return GameApp() != nullptr && GameApp()->m_Edition == 4;
}

// The view mode's file.
std::u16string InfoIniPath(CGuiStateView& view) {
    return std::u16string(view.GetInfoIniPath());
}

// The emblem of an item on a picture window and its name on name windows; an item without
// record changes neither, an icon scheme that does not load leaves the picture.
void ShowEmblem(int32_t itemId, const char* picture, std::initializer_list<const char*> names) {
    CItemInfo* item = SYSTEMINFO != nullptr ? SYSTEMINFO->GetItemInfo(itemId) : nullptr;
    if (item == nullptr) return;
    if (item->LoadIconScheme()) SetImage(picture, itemscreen::IconImage(*item));
    for (const char* name : names) SetText(name, platform::Utf8ToUtf16(item->Name.c_str()));
}

// An emblem slot's picture: the item's icon, or the default picture.
void ShowSlot(const std::string& window, int32_t itemId) {
    // Item 0 stands for an empty slot and is not looked up; it gets the default picture, as does
    // an item without a record or a loadable icon.
    CItemInfo* item = SYSTEMINFO != nullptr && itemId != 0 ? SYSTEMINFO->GetItemInfo(itemId) : nullptr;
    if (item == nullptr || !item->LoadIconScheme()) {
        SetImage(window, kDefaultImage);
        return;
    }
    SetImage(window, itemscreen::IconImage(*item));
}

}  // namespace

CStageStatus::CStageStatus() : CProgressStage(STAGE_STATUS, "./Resource/gui/3D/scn_status.xml") {
    // The strings are the keys the methods are bound under, so odd spellings such as "EditCencal"
    // are part of the key and must not be tidied here alone. OnImeOn and OnImeOff are not declared
    // in this class but come from its base.
    static const CStageHandlerEntry<CStageStatus> kHandlers[] = {
        {"ModeChange", &CStageStatus::OnModeChange},
        {"Close", &CStageStatus::OnClose},
        {"Edit", &CStageStatus::OnEdit},
        {"Change", &CStageStatus::OnChange},
        {"EditComfirm", &CStageStatus::OnConfirm},
        {"EditCencal", &CStageStatus::OnCancel},
        {"IMEOn", &CStageStatus::OnImeOn},
        {"IMEOff", &CStageStatus::OnImeOff},
        {"GotoQuest", &CStageStatus::OnGotoQuest},
    };
    m_Handlers.Bind(this, kHandlers, m_HandlerMap);
}

// Defined here rather than in the header, where the chart and model classes are only declared:
// unique_ptr needs the complete types to delete them.
CStageStatus::~CStageStatus() {
    DestroySceneObjects();
}

// The 2D view and the scene are given plain pointers to these objects, while the unique_ptr
// members own them. Resetting a member that is already empty does nothing, so Close followed by
// the destructor is fine.
void CStageStatus::DestroySceneObjects() {
    m_pPlayerChart.reset();
    m_pStarChart.reset();
    m_pModel.reset();
}

// ---- Stage operations ----

void CStageStatus::Reset() {
    LoadState();
    Draw();
}

void CStageStatus::OnEnter(int) {
    Reset();
}

void CStageStatus::Release() {
    // Acts only while this stage's bit is set in the overlay mask, so releasing a screen that is
    // already closed does not write the view mode a second time.
    if ((View().OverlayMask() & StageInfo(STAGE_STATUS).maskBit) != 0) Close();
}

void CStageStatus::Update() {
    // Each view shows the button that leads to the other one: in the simple view the "complex"
    // button is visible, and the reverse.
    gui::Show("gui_status_normal", !m_bComplex);
    gui::Show("gui_button_mode_complex", !m_bComplex);
    gui::Show("gui_status_advance", m_bComplex);
    gui::Show("gui_button_mode_simple", m_bComplex);
    gui::Show("gui_statue_self_comment_msg", m_bEditing);
    // The windows above are set on every call, but the star's name and chart only when the star
    // number has changed.
    if (m_nStar == m_nStarShown) return;
    // Noted before the lookups below, so a star without a record is not searched for again on each
    // call; the previous name and chart then stay until the number changes.
    m_nStarShown = m_nStar;
    if (SYSTEMINFO == nullptr) return;
    const auto star = SYSTEMINFO->m_SuperStarTable.find(m_nStar);
    if (star == SYSTEMINFO->m_SuperStarTable.end()) return;
    const CSuperStarInfo& s = star->second;
    SetText("gui_change", platform::Utf8ToUtf16(s.name.c_str()));
    // The order brain, leg, foot, heart must match the vertices in BuildPlayerChart, or the two
    // charts compare different parts. Both use the same scale: a star's value of 10 gives (10 + 5)
    // / 30 = 0.5, and 25 reaches 1.
    float values[4] = {float(s.brain + 5) / 30.0f, float(s.leg + 5) / 30.0f, float(s.foot + 5) / 30.0f,
                       float(s.heart + 5) / 30.0f};
    if (m_pStarChart != nullptr) {
        // An existing chart gets new values and is rebuilt in place, keeping its parent, position,
        // layer and colour; only the first star after opening creates the node.
        m_pStarChart->SetValues(values, kChartRadius, "star", "status_star.png", 4);
        m_pStarChart->BuildEntity();
        return;
    }
    m_pStarChart = std::make_unique<CRadarChartNode>(values, kChartRadius, "star", "status_star.png", 4);
    if (Get2DView() != nullptr) Get2DView()->AddChild(m_pStarChart.get());
    m_pStarChart->Translate(kChartX, kChartY, 0.0f);
    m_pStarChart->SetRenderLayer(kStarChartLayer);
    m_pStarChart->SetColor(OrvoColor(1.0f, 1.0f, 1.0f, 0.5f));
}

// ---- State ----

void CStageStatus::LoadState() {
    // The pointer is borrowed and may be null. In that case the lines and the view mode keep their
    // earlier values, and Draw skips the character's fields.
    m_pOwn = progress::SelectedCharacter();
    View().PlayCameraAnimation(2, "camera_friendlist", true);
    if (m_pOwn != nullptr) {
        ComputeLines(*m_pOwn);
        // The key is the character number, the same section and key that Close writes. A missing
        // entry reads as "false", the simple view; "yes" is accepted as well, although Close
        // writes only "true" or "false".
        const std::u16string value = ProfileFile_Read(
            InfoIniPath(View()), kIniSection,
            platform::Utf8ToUtf16(std::to_string(m_pOwn->GetCharacterNumber())), u"false", 40);
        m_bComplex = value == u"true" || value == u"yes";
    }
    m_bEditing = false;
    // Star numbers start at 1, so 0 never equals m_nStar here and the next Update has to load star
    // 1 and build its chart, which Close destroyed.
    m_nStarShown = 0;
    m_nStar = 1;
}

void CStageStatus::ComputeLines(const CAccountChar& own) {
    // One sum per bonus kind, filled in a single call for the whole character and then picked by
    // each line's bonusKind.
    int32_t sums[progress::kBonusKinds];
    progress::BonusByKind(own, sums);
    for (int i = 0; i < kLines; ++i) {
        CLine& line = m_Lines[i];
        line.level = progress::CodeLevel(own, kLineInfo[i].levelByte + 1);
        line.bonus = sums[kLineInfo[i].bonusKind];
        // Level and bonus together choose the record, capped at the last one: level 10 with bonus
        // 45 makes 55 and reads record 50. A sum of 0 or less has no record and gives the value 0.
        const int record = std::min(line.level + line.bonus, kTopLevel);
        line.value =
            record > 0 ? int32_t(progress::LevelValue(progress::ColumnOf(kLineInfo[i].column), record)) : 0;
    }
}

// ---- Drawing ----

void CStageStatus::Draw() {
    CAccountChar* own = m_pOwn;
    // Comes before the single Show calls below and in Update, which then decide about individual
    // windows; run later, it would undo their choices.
    ShowWidgetChildren(View(), OrvoString(GetName()), true);
    gui::Widget("gui_status").Rise();
    // The user data is a flag and not an address: OnModeChange takes null as the simple view and
    // anything else as the complex one.
    gui::Widget("gui_button_mode_simple").SetUserData(reinterpret_cast<void*>(uintptr_t(0)));
    gui::Widget("gui_button_mode_complex").SetUserData(reinterpret_cast<void*>(uintptr_t(1)));
    if (own != nullptr) {
        DrawLevel(*own);
        const std::u16string name = progress::CharacterName(*own);
        SetText("gui_name_player_name", name);
        SetText("gui_name_player_name_shadow", name);
        // The whole date, as the character screen shows it: without its century "2001-04-01"
        // would read as "01-04-01".
        SetText("gui_birthday", platform::Utf8ToUtf16(progress::Birthday(*own).c_str()));
        SetText("gui_disconnect",
                progress::Format("%d", progress::Statistic(*own, progress::STAT_DISCONNECTS)));
        SetText("gui_edit", progress::SelfComment(*own));
        // The limits belong to the lower band: 30 is still bad, 31 to 69 normal, 70 to 99 good,
        // and great starts at 100.
        const int32_t manner = own->m_Manner;
        SetImage("gui_manner", manner <= 0    ? "set:actioncoach_03  image:manner_verybad"
                               : manner <= 30 ? "set:actioncoach_03  image:manner_bad"
                               : manner <= 69 ? "set:actioncoach_03  image:manner_normal"
                               : manner <= 99 ? "set:actioncoach_03  image:manner_good"
                                              : "set:actioncoach_03  image:manner_great");
        // The model and chart are rebuilt on each Draw, so a change of equipment or training
        // appears after the next Reset.
        BuildModel(*own);
        const CClubView* clubs = View().GetStageAs<CClubView>(STAGE_CLUB);
        SetText("gui_status_club_name",
                clubs != nullptr ? clubs->GetClubName(own->GetClubNumber()) : std::u16string());
        DrawStatistics(*own);
        DrawGrades(*own);
        DrawParts(*own);
        BuildPlayerChart();
        // A layout without this window skips the whole group. With it, the role windows are hidden
        // outside this edition, and at most one role's pair is shown.
        if (Exists("gui_status_kq")) {
            const bool kq = IsKqEdition();
            const uint8_t role = progress::Role(*own);
            gui::Show("gui_status_kq", kq);
            gui::Show("gui_status_kq_attacker", kq && role == 1);
            gui::Show("gui_status_kq_iconattacker", kq && role == 1);
            gui::Show("gui_status_kq_helper", kq && role == 2);
            gui::Show("gui_status_kq_iconhelper", kq && role == 2);
            gui::Show("gui_status_kq_defender", kq && role == 3);
            gui::Show("gui_status_kq_icondefender", kq && role == 3);
        }
    }
    const size_t stars = SYSTEMINFO != nullptr ? SYSTEMINFO->m_SuperStarTable.size() : 0;
    // With one star or none there is nothing to change to, so the button is disabled.
    gui::Widget("gui_button_change").SetEnabled(stars > 1);
    const bool chinese = GameApp() != nullptr && uint32_t(GameApp()->GetLanguageId()) == kChineseLanguage;
    // Limits only what can be typed; ConfirmComment cuts the text to its own limit again.
    ZURIRURI::CEditboxWidget(gui::Widget("statue_self_comment_text"))
        .SetMaxTextLen(chinese ? kShortComment : kLongComment);
    const bool waitingRoom = View().CurrentMainStage() == kWaitingRoom;
    gui::Show("gui_button_quest", !waitingRoom);
    gui::Show("gui_button_quest_bg", !waitingRoom);
    // Applies the view mode, the editing state and the first star at once instead of leaving them
    // to the next regular call.
    Update();
}

void CStageStatus::DrawLevel(CAccountChar& own) {
    const uint32_t points = uint32_t(progress::Statistic(own, progress::STAT_POINTS));
    // Without a client the level stays 1 and the range empty, which gives an empty bar below.
    int level = 1;
    uint32_t low = 0, high = 0;
    if (GAMECLIENT != nullptr) {
        level = GAMECLIENT->GetLevel(points);
        GAMECLIENT->GetLevelRange(uint16_t(level), &low, &high);
    }
    // The share of the way through the current level: with 150 points in a range from 100 to 300
    // it is 50 / 200 = 0.25. The min keeps the unsigned subtraction from wrapping when the points
    // lie below the range, and an empty range gives 0 rather than a division by zero. The top
    // level has no next one and shows a full bar.
    float progressShare = 1.0f;
    if (level < kTopLevel)
        progressShare = high > low ? float(points - std::min(points, low)) / float(high - low) : 0.0f;
    if (SYSTEMINFO != nullptr) {
        // Writes into the character itself, which is why the parameter is not const. It must
        // precede the ShowSlot calls, since slot 0 is drawn from this entry.
        own.m_Display[0] = SYSTEMINFO->GetLevelIcon(points, nullptr);
        ShowEmblem(SYSTEMINFO->GetLevelIconId(level), "gui_status_emblum_present",
                   {"gui_level_now", "gui_name_emblem_name"});
        // At the top level the "next" emblem repeats the present one.
        ShowEmblem(SYSTEMINFO->GetLevelIconId(level < kTopLevel ? level + 1 : kTopLevel),
                   "gui_status_emblum_next", {"gui_level_next"});
    }
    ShowSlot("gui_status_emblum0", own.m_Display[0]);
    ShowSlot("gui_status_emblum1", own.m_Display[1]);
    // This entry packs two item numbers: 0x00120034 shows item 0x12 here and item 0x34 in the
    // window 2_1. The cast to unsigned keeps the shift from spreading a sign bit into the upper
    // number.
    ShowSlot("gui_status_emblum2", int32_t(uint32_t(own.m_Display[2]) >> 16));
    ShowSlot("gui_status_emblum2_1", int32_t(uint32_t(own.m_Display[2]) & 0xFFFFu));
    ShowSlot("gui_status_emblum3", own.m_Display[3]);
    gui::Widget("gui_status_bar").SetSize(progressShare * kLevelBarWidth, kLevelBarHeight, false);
}

void CStageStatus::DrawStatistics(const CAccountChar& own) {
    using namespace progress;
    const int32_t games = Statistic(own, STAT_GAMES);
    SetText("gui_total_games", Format("%d", games));
    struct CStatRow {
        const char* name;
        EStatistic field;
        bool average;
    };
    // Each row fills two windows, the count and beside it a figure per game: 3 wins in 7 games
    // show "3" and "(42.8%)", 10 goals in 4 games show "10" and "2.50". The names are parts of
    // window names. Grades are measured against all games here, while DrawGrades measures them
    // against the sum of the grades.
    static const CStatRow kRows[] = {
        {"win", STAT_WINS, false},
        {"lose", STAT_LOSSES, false},
        {"draw", STAT_DRAWS, false},
        {"goals", STAT_GOALS, true},
        {"assists", STAT_ASSISTS, true},
        {"best_attack", STAT_BEST_ATTACK, false},
        {"best_assist", STAT_BEST_ASSIST, false},
        {"best_defence", STAT_BEST_DEFENCE, false},
        {"best_player", STAT_BEST_PLAYER, false},
        {"sabcd_s", STAT_GRADE_S, false},
        {"sabcd_a", STAT_GRADE_A, false},
        {"sabcd_b", STAT_GRADE_B, false},
        {"sabcd_c", STAT_GRADE_C, false},
        {"sabcd_d", STAT_GRADE_D, false},
    };
    for (const CStatRow& row : kRows) {
        const int32_t count = Statistic(own, row.field);
        SetText(Named("gui_%s_games_former", row.name), Format("%d", count));
        SetText(Named("gui_%s_games_later", row.name),
                row.average ? Format("%2.2f", double(Average(count, games)))
                            : Format("(%3.1f%%)", double(Share(count, games))));
    }
}

void CStageStatus::DrawGrades(const CAccountChar& own) {
    using namespace progress;
    const EStatistic fields[5] = {STAT_GRADE_S, STAT_GRADE_A, STAT_GRADE_B, STAT_GRADE_C, STAT_GRADE_D};
    int32_t counts[5];
    int64_t total = 0;
    // Negative counts are taken as 0 so that no bar gets a negative length, and the 64-bit total
    // holds five full int32_t values without overflow.
    for (int g = 0; g < 5; ++g) total += counts[g] = std::max<int32_t>(0, Statistic(own, fields[g]));
    float shares[5] = {};
    if (total > 0) {
        // Four shares are cut to tenths and the last grade takes the rest, so the five always fill
        // 100 percent. Counts 1, 2, 3, 0 and 1 give 14.2, 28.5, 42.8 and 0, leaving 14.5 for D.
        // Without graded games all shares stay 0.
        for (int g = 0; g < 4; ++g)
            shares[g] = float(std::floor(double(counts[g]) * 1000.0 / double(total))) * 0.1f;
        shares[4] = 100.0f - shares[0] - shares[1] - shares[2] - shares[3];
    }
    const char* const grades[5] = {"s", "a", "b", "c", "d"};
    for (int g = 0; g < 5; ++g) {
        // A grade's bar stacks its own share on those of the grades below it.
        float stacked = 0.0f, below = 0.0f;
        // For shares 20, 30, 30, 10 and 10 the stacked lengths are 100, 80, 50, 20 and 10, so the
        // S bar spans the full width whenever there are grades.
        for (int h = g; h < 5; ++h) stacked += shares[h];
        for (int h = g + 1; h < 5; ++h) below += shares[h];
        const std::string bar = Named("gui_kuang_%s", grades[g]);
        gui::Widget(bar).SetSize(stacked * kGradeBarPerPercent, kGradeBarHeight, false);
        const std::string label = Named("gui_sabcd_%s", grades[g]);
        // A segment of 15 percent or less gets no letter.
        gui::Show(label, shares[g] > 15.0f);
        // Centres the letter in the grade's own segment. With the shares above, A has 30 percent
        // over 50 below it: (15 + 50) * 2.06 + 538 = 671.9 pixels, or about 0.84. The 2.06 pixels
        // per percent match kGradeBarPerPercent, and 538 is where zero percent lies; a change to
        // the bars must be made here too.
        gui::Widget(label).SetPosition(((shares[g] * 0.5f + below) * 2.06f + 538.0f) * 0.00125f, 0.685f,
                                       false);
    }
}

void CStageStatus::DrawParts(const CAccountChar& own) {
    for (int p = 0; p < progress::kBodyParts; ++p) {
        const char* part = kPartNames[p];
        // The first line of the pair also supplies the part's training level further down; the
        // second only fills the "lower" texts.
        const CLine& a = m_Lines[2 * p];
        const CLine& b = m_Lines[2 * p + 1];
        SetText(Named("gui_%s_reward_lv_former", part), progress::Format("%2d", a.level));
        SetText(Named("gui_%s_reward_lv_later", part), progress::Format("%2d(%3d%%)", a.bonus, a.value));
        SetText(Named("gui_%s_reward_lv_former_lower", part), progress::Format("%2d", b.level));
        SetText(Named("gui_%s_reward_lv_later_lower", part),
                progress::Format("%2d(%3d%%)", b.bonus, b.value));

        const int32_t level = a.level;
        const int32_t experience = progress::TrainingExperience(own, p);
        // The part index p goes to the training functions as it is, so their order of parts has to
        // agree with kPartNames.
        const int32_t need = progress::BodyNeed(p, level);
        SetText(Named("gui_%s_lv_l", part), progress::Format("%2d", level));
        const std::string bar = Named("gui_%s_lv_bar", part);
        const bool top = level > kMaxPartLevel - 1;
        gui::Show("max_" + std::to_string(p + 1), top);
        // From level 10 on there is no next step: the experience text is emptied, the bar is full,
        // and the rest of the loop, which writes the next level, is skipped.
        if (top) {
            SetText(Named("gui_%s_lv_number", part), u"");
            gui::Widget(bar).SetSize(kPartBarWidth, kPartBarHeight, false);
            continue;
        }
        SetText(Named("gui_%s_lv_s", part), progress::Format("%2d", level + 1));
        SetText(Named("gui_%s_lv_number", part), progress::Format("%d/%d", experience, need));
        // A level without its requirement shows an empty bar; more experience than needed never
        // runs past the bar's end.
        float width = need > 0 ? float(experience) * kBarPixels / float(need) * kPixelToRelative : 0.0f;
        width = std::max(0.0f, std::min(width, kPartBarWidth));
        gui::Widget(bar).SetSize(width, kPartBarHeight, false);
    }
}

void CStageStatus::BuildModel(const CAccountChar& own) {
    // The old model goes before the new one is built, so a failed build leaves no model rather
    // than an outdated one.
    m_pModel.reset();
    uint32_t objects[CGUICharacter::kSlots], parts[CGUICharacter::kSlots];
    for (int i = 0; i < CGUICharacter::kSlots; ++i) {
        objects[i] = progress::EquippedObject(own, i);
        parts[i] = progress::DefaultPart(own, i);
    }
    const CGUIAnimList animations = IdleClips();
    // The clips are handed over by address and live only until this method returns.
    m_pModel.reset(CGUICharacter::BuildFromObjects(nullptr, objects, parts, &animations));
    if (m_pModel == nullptr) return;
    m_pModel->SetRenderLayer(kModelLayer);
    OrvoNode* root = GetScenePart(2).m_pRoot;
    OrvoNode* place = root != nullptr
                          ? OrvoNode::DynamicCast(root->GetSubHierarchy(OrvoString("status_player_node")))
                          : nullptr;
    // If the scene lacks the node, the model exists but is attached to nothing. The scene receives
    // only the pointer; m_pModel keeps the ownership.
    if (place != nullptr) place->AddChild(m_pModel.get());
}

void CStageStatus::BuildPlayerChart() {
    m_pPlayerChart.reset();
    // Vertices in the order brain, leg, foot, heart.
    float values[4];
    // Turns a vertex number into a body part index of kPartNames, where heart is 0.
    const int order[4] = {1, 2, 3, 0};
    for (int v = 0; v < 4; ++v) {
        const CLine& a = m_Lines[2 * order[v]];
        const CLine& b = m_Lines[2 * order[v] + 1];
        // The level comes from the pair's first line alone, while both bonuses count by half:
        // level 7 with bonuses 4 and 2 gives (7 + 5 + 3) / 30 = 0.5.
        values[v] = (float(a.level) + 5.0f + float(a.bonus + b.bonus) * 0.5f) / 30.0f;
    }
    m_pPlayerChart = std::make_unique<CRadarChartNode>(values, kChartRadius, "statue", "status_self.png", 4);
    if (Get2DView() != nullptr) Get2DView()->AddChild(m_pPlayerChart.get());
    m_pPlayerChart->Translate(kChartX, kChartY, 0.0f);
    m_pPlayerChart->SetRenderLayer(kPlayerChartLayer);
}

// ---- The comment and closing ----

void CStageStatus::ConfirmComment() {
    if (m_pOwn == nullptr || !Exists("statue_self_comment_text")) return;
    ZURIRURI::CWidget box = gui::Widget("statue_self_comment_text");
    std::u16string text = gui::TextW(box);
    // Cut before the filter runs, so what is checked is exactly what is stored and sent.
    if (text.size() > size_t(progress::kCommentUnits)) text.resize(size_t(progress::kCommentUnits));
    const bool clean = progress::MaskProhibited(text);
    // The text is stored in the character on both paths, but only one that passed the filter is
    // sent to the server and ends the editing.
    progress::SetSelfComment(*m_pOwn, text);
    if (clean) {
        if (GAMECLIENT != nullptr)
            GAMECLIENT->SendChangeSelfComment(uint32_t(m_pOwn->GetCharacterNumber()), text.c_str());
        SetText("gui_edit", text);
        m_bEditing = false;
        return;
    }
    // After a refusal the box shows the text as the filter left it, with the caret at its end, and
    // m_bEditing stays set so the player can go on typing.
    gui::SetTextW(box, text);
    ZURIRURI::CEditboxWidget(box).SetCaratIndex(unsigned(text.size()));
    View().ShowText(2500);
}

void CStageStatus::Close() {
    // Looked up again because the selection may have changed since LoadState; the view mode is
    // saved for the character selected now, or for none if there is none.
    m_pOwn = progress::SelectedCharacter();
    DestroySceneObjects();
    View().CloseStage(STAGE_STATUS);
    // Without a path to the file the mode is not saved, and the closing itself is already done.
    if (m_pOwn != nullptr && !InfoIniPath(View()).empty())
        ProfileFile_Write(InfoIniPath(View()), kIniSection,
                          platform::Utf8ToUtf16(std::to_string(m_pOwn->GetCharacterNumber())),
                          m_bComplex ? u"true" : u"false");
}

// ---- Handlers ----

bool CStageStatus::OnModeChange(const ORVOGUI::CEventArgs& args) {
    // Sets only the flag; the windows follow in Update. Other mouse buttons are ignored but still
    // reported as handled, as in the handlers below.
    if (IsLeftClick(args)) m_bComplex = gui::EventWindow(args).GetUserData() != nullptr;
    return true;
}

bool CStageStatus::OnClose(const ORVOGUI::CEventArgs& args) {
    if (IsLeftClick(args)) Close();
    return true;
}

bool CStageStatus::OnEdit(const ORVOGUI::CEventArgs& args) {
    if (!IsLeftClick(args) || m_pOwn == nullptr) return true;
    // The box is filled from the stored comment each time, so text abandoned through OnCancel does
    // not come back.
    const std::u16string comment = progress::SelfComment(*m_pOwn);
    SetText("statue_self_comment_text", comment);
    ZURIRURI::CEditboxWidget(gui::Widget("statue_self_comment_text")).SetCaratIndex(unsigned(comment.size()));
    m_bEditing = true;
    return true;
}

bool CStageStatus::OnChange(const ORVOGUI::CEventArgs& args) {
    if (!IsLeftClick(args)) return true;
    const int32_t count = SYSTEMINFO != nullptr ? int32_t(SYSTEMINFO->m_SuperStarTable.size()) : 0;
    // Runs from 1 to the table's size and back: with three stars 1, 2, 3, 1. Update uses the
    // number as the table's key, so the stars need to be numbered from 1 without gaps for each to
    // appear.
    m_nStar = m_nStar + 1 > count ? 1 : m_nStar + 1;
    return true;
}

bool CStageStatus::OnConfirm(const ORVOGUI::CEventArgs& args) {
    if (IsLeftClick(args)) ConfirmComment();
    return true;
}

bool CStageStatus::OnCancel(const ORVOGUI::CEventArgs& args) {
    if (IsLeftClick(args)) m_bEditing = false;
    return true;
}

bool CStageStatus::OnGotoQuest(const ORVOGUI::CEventArgs& args) {
    if (!IsLeftClick(args)) return true;
    // Closing first saves the view mode and takes the overlay down before the main stage changes
    // beneath it.
    Close();
    View().ChangeStage(STAGE_QUEST, STAGEENTER_ENTERING);
    return true;
}
