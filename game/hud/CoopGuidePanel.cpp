/*
 * Turns match events and the half-time list into one guide at a time and steps it on screen.
 * m_GuideId is the shared state: 0 means that no guide runs, and the event handler and the
 * half-time draw start one only then. Both set m_GuideId and m_Kind and call StartGuide, which
 * shows step 0 or clears the id again when the table has no usable record. Update then counts
 * m_Frames, moves m_Step on and ends the guide after its last step. Load must have filled the
 * tables and chosen the guide player first.
 */
#include "hud/CoopGuidePanel.h"

#include <cstdlib>
#include <iterator>

#include "actor/Player.h"
#include "data/BlockField.h"
#include "data/SystemInfo.h"
#include "gui/shared/GuiWidgets.h"
#include "hud/HudText.h"
#include "kernel/event.h"
#include "match/ChatBubble.h"
#include "match/MatchActors.h"
#include "match/MatchMode.h"
#include "state/GameContext.h"

namespace {

using gui::SetImage;

// Whether the guide takes the match's event codes: on while a guide panel of the game stands.
struct CGuideEvents {
    bool m_bOn = false;
};

// The key-help pictures by control layout: the count, then images 1 and 2.
struct CLeftLabels {
    // The number of states Q runs through, the blank one included: 3 is blank, picture 1, picture
    // 2, and 1 stays blank.
    int32_t count;
    const char* images[2];
};
constexpr CLeftLabels kLeftLabels[3] = {{3, {"set:coop_02 image:bg_0", "set:coop_03 image:bg_1"}},
                                        {3, {"set:coop_04 image:bg_2", "set:coop_03 image:bg_1"}},
                                        {1, {nullptr, nullptr}}};

// Gives 1 to 100, so a ratio of 0 fails each draw and a ratio of 100 passes each.
int Chance() {
    return std::rand() % 100 + 1;
}

void SetText(const char* window, int32_t id) {
    gui::SetTextW(gui::Widget(window), hudtext::Text(id));
}

}  // namespace

// ---- Button animations ----

void CButtonAnimPlayer::ShowPicture() {
    if (m_pPlayer == nullptr) return;
    const CButtonAnimInfo& info = m_Data.ButtonAnim(m_strName);
    const int s = m_Step >= 0 && m_Step < 5 ? m_Step : 0;
    m_pPlayer->Bubble().SetTexture(OrvoString(info.File[s].c_str()));
    m_pPlayer->Bubble().SetUV(info.U1[s], info.V1[s], info.U2[s], info.V2[s]);
    // The UV span times 256 gives the size in pixels, shifted by -50 in height: U 0 to 0.5 and V 0
    // to 0.25 make the rectangle 0, 14, 128, -50.
    m_pPlayer->Bubble().SetRect(0.0f, (info.V2[s] - info.V1[s]) * 256.0f - 50.0f,
                                (info.U2[s] - info.U1[s]) * 256.0f, -50.0f);
}

// The first attach only stores the player. A change from one player to another hides the old
// bubble and shows the current picture on the new one at once, and null detaches.
void CButtonAnimPlayer::Attach(CPlayer* player) {
    if (m_pPlayer != nullptr) {
        m_pPlayer->Bubble().Show(false);
        if (player != nullptr) {
            m_pPlayer = player;
            ShowPicture();
            player->Bubble().SetCountdown(0xFFFF);
            player->Bubble().SetText(OrvoWString());
            player->Bubble().Show(true);
        }
    }
    m_pPlayer = player;
}

void CButtonAnimPlayer::Play(const std::string& name) {
    m_strName = name;
    m_State = PLAYING;
    m_Step = 0;
    m_Countdown = m_Data.ButtonAnim(name).Delay[0];
    ShowPicture();
    if (m_pPlayer != nullptr) {
        m_pPlayer->Bubble().SetCountdown(0xFFFF);
        m_pPlayer->Bubble().SetText(OrvoWString());
        m_pPlayer->Bubble().Show(true);
    }
}

void CButtonAnimPlayer::Tick() {
    if (m_State != PLAYING) return;
    // A delay of n lasts n ticks: from 3 the count goes to 2, then 1, and the third tick finds 1
    // and moves on. A count that starts at 0 or below is already past this test.
    const bool ends = m_Countdown == 1;
    --m_Countdown;
    if (!ends) return;
    const CButtonAnimInfo& info = m_Data.ButtonAnim(m_strName);
    if (uint32_t(m_Step + 1) < info.StepCount && m_Step + 1 < 5) {
        ++m_Step;
        m_Countdown = info.Delay[m_Step];
        ShowPicture();
    } else {
        m_State = FINISHED;
        if (m_pPlayer != nullptr) m_pPlayer->Bubble().Show(false);
    }
}

// Runs the same animation again; Tick hid the bubble at its end, so it must be shown anew.
void CButtonAnimPlayer::Restart() {
    m_Step = 0;
    m_Countdown = m_Data.ButtonAnim(m_strName).Delay[0];
    m_State = PLAYING;
    ShowPicture();
    if (m_pPlayer != nullptr) m_pPlayer->Bubble().Show(true);
}

// ---- Panel ----

bool CGameCoopGuidePanel::IsEventSwitchOn() {
    const CGuideEvents* events = OrvoGameContext().FindPart<CGuideEvents>();
    return events != nullptr && events->m_bOn;
}

// Kind 5 gives 7 for team 0 and 25 for another team. The 31 equals kEvents, so OnMatchEvent drops
// such a report before it looks at the rules.
int32_t CGameCoopGuidePanel::EventCode(int32_t kind, int32_t team) {
    static const int32_t kTeam0[10] = {1, 3, 2, 4, 5, 7, 8, 31, 31, 6};
    static const int32_t kTeam1[10] = {13, 15, 14, 16, 17, 25, 26, 31, 31, 18};
    if (kind < 0 || kind > 9) return 31;
    return team == 0 ? kTeam0[kind] : kTeam1[kind];
}

// Gives 9 to 12 for team 0 and 27 to 30 otherwise, next to the 25 and 26 of EventCode: kick 3 is
// 11, or 11 + 18 = 29.
int32_t CGameCoopGuidePanel::KickCode(int32_t kick, int32_t team) {
    const int32_t base = kick == 5 ? 9 : kick == 10 ? 10 : kick == 3 ? 11 : kick == 9 ? 12 : 0;
    return base == 0 ? 0 : team == 0 ? base : base + 18;
}

// Tests from the top down, so the ranges must rise: with 2, 4 and 6 a counter of 5 gives level 2.
int32_t CGameCoopGuidePanel::Level(const CCoGuideInfo& rule, int32_t counter) {
    if (counter >= rule.Range3) return 3;
    if (counter >= rule.Range2) return 2;
    if (counter >= rule.Range1) return 1;
    return 0;
}

// m_Anim holds a reference to m_Data, which is declared first and so outlives it.
CGameCoopGuidePanel::CGameCoopGuidePanel() : m_Anim(m_Data) {
    const CMatchMode* mode = CMatchMode::Current();
    OrvoGameContext().Part<CGuideEvents>().m_bOn = mode == nullptr || mode->m_Setup.m_ModeCodeIndex != 7;
}

CGameCoopGuidePanel::~CGameCoopGuidePanel() {
    if (CGuideEvents* events = OrvoGameContext().FindPart<CGuideEvents>()) events->m_bOn = false;
}

int32_t CGameCoopGuidePanel::ControlLayout() const {
    if (m_ControlLayout >= 0) return m_ControlLayout;
    return SYSTEMINFO != nullptr ? SYSTEMINFO->GetOption(0) : 0;
}

uint32_t CGameCoopGuidePanel::CareerStatistic(const CAccountChar* character, int32_t playerInfo) {
    // The statistics block: words 0 to 25 from byte 116 of the record; word 19 is never named.
    constexpr size_t kStatistics = 116;
    if (character == nullptr || playerInfo < 1 || playerInfo > 25) return 0;
    // 19 reads word 18 at byte 188 and 20 reads word 20 at byte 196. The range test above keeps
    // the subtraction from going below zero.
    const size_t word = size_t(playerInfo <= 19 ? playerInfo - 1 : playerInfo);
    return Block_ReadU32(character->m_Data, kStatistics + 4 * word);
}

bool CGameCoopGuidePanel::InHalfTime() const {
    const CMatchMode* mode = CMatchMode::Current();
    return m_bForcedBreak || (mode != nullptr && mode->Clock().m_MatchPhase == PHASE_HALF_TIME);
}

void CGameCoopGuidePanel::Load(const std::string& folder) {
    // A rule's chance follows a career statistic of the selected character.
    const CAccountChar* own = SYSTEMINFO != nullptr ? SYSTEMINFO->m_Account.GetSelectedChar() : nullptr;
    m_Data.LoadAll(folder, [own](int32_t info) { return CareerStatistic(own, info); });
    m_pGuidePlayer = nullptr;
    if (const CMatchMode* mode = CMatchMode::Current()) {
        // The guide speaks through the first player found with an agent, or else through the one
        // in slot 0. With neither, label guides still run their time but show nothing.
        for (const auto& [slot, player] : mode->m_Players) {
            CPlayer* candidate = dynamic_cast<CPlayer*>(player);
            if (candidate != nullptr && candidate->GetAgent() != nullptr) {
                m_pGuidePlayer = candidate;
                break;
            }
        }
        if (m_pGuidePlayer == nullptr) {
            const auto first = mode->m_Players.find(0);
            if (first != mode->m_Players.end()) m_pGuidePlayer = dynamic_cast<CPlayer*>(first->second);
        }
    }
    m_Anim.Attach(m_pGuidePlayer);
}

void CGameCoopGuidePanel::OnCreate() {
    CStageBase::OnCreate();
    Load("Resource/xml/Export");
    gui::Show("gui_coop_right_guide", false);
    gui::Show("gui_coop_middle_guide", false);
    if (m_pGuidePlayer != nullptr) {
        m_pGuidePlayer->Bubble().SetOffset(-60.0f, 25.0f);
        m_pGuidePlayer->Bubble().SetFontSize(18.0f, 18.0f);
    }
    UpdateLeftGuideLabel();
}

void CGameCoopGuidePanel::OnEnter(int argument) {
    m_nEnterArg = argument;
    gui::Widget("gui_game_guide").SetAlwaysOnTop(true);
}

int CGameCoopGuidePanel::OnKeyUp(ORVO_UEvent* event) {
    if (event == nullptr) return 1;
    if (event->key.scan_code == kKeyE) SkipGuide();
    if (event->key.scan_code == kKeyQ) {
        ++m_QCount;
        UpdateLeftGuideLabel();
    }
    return 1;
}

void CGameCoopGuidePanel::UpdateLeftGuideLabel() {
    const int32_t layout = ControlLayout();
    if (layout < 0 || layout > 2) return;
    const CLeftLabels& labels = kLeftLabels[layout];
    // In layout 0 the counts 0, 1, 2, 3 give hidden, picture 1, picture 2 and hidden again.
    const int32_t image = m_QCount % labels.count;
    gui::Show("gui_coop_left_guide_label", image != 0);
    if (image != 0 && labels.images[image - 1] != nullptr)
        SetImage("gui_coop_left_guide_label", labels.images[image - 1]);
}

void CGameCoopGuidePanel::OnMatchEvent(int32_t code, int32_t amount) {
    // Counted before the return below, so events during a guide or the break still raise the level
    // for later ones. The range test also keeps the index inside m_Events.
    if ((code >= 1 && code <= 18) || (code >= 25 && code <= 30)) m_Events[code] += amount;
    if (m_GuideId != 0 || InHalfTime() || code < 0 || code >= kEvents) return;
    const int32_t layout = ControlLayout();
    for (auto& [index, rule] : m_Data.m_CoGuides) {
        (void)index;
        if (rule.Event != code || rule.Oper != layout) continue;
        if (uint32_t(Chance()) > uint32_t(rule.Ratio)) continue;
        const int32_t level = Level(rule, m_Events[code]);
        // Times is the number of starts left; one that begins negative is counted down away from 0
        // and so sets no limit.
        if (level == 0 || rule.Times == 0) continue;
        for (int32_t i = 0; i < rule.ContentCount && i < 5; ++i) {
            // The level picks the column, and each content has its own draw after the earlier ones
            // failed: with 50 and 50 the second is taken in 25 of 100 cases.
            if (Chance() > rule.ContentRatio[i][level - 1]) continue;
            m_GuideId = rule.ContentIndex[i];
            m_Kind = rule.ContentType[i];
            // The start is spent even when StartGuide finds no record; m_GuideId is 0 again then
            // and the loop goes on to the next rule.
            --rule.Times;
            StartGuide();
            break;
        }
        if (m_GuideId != 0) return;
    }
}

void CGameCoopGuidePanel::StartGuide() {
    if (m_Kind == RIGHT)
        ShowRightGuide();
    else if (m_Kind == LABEL)
        ShowLabelGuide();
    else
        ShowMiddleGuide();
}

void CGameCoopGuidePanel::ShowRightGuide() {
    const auto found = m_Data.m_CoGuis.find(m_GuideId);
    if (found == m_Data.m_CoGuis.end() || found->second.StepCount == 0) {
        m_GuideId = 0;
        return;
    }
    const CCoGuiInfo& info = found->second;
    // Starts at 1 because the updates raise it after the test: with a delay of 3 they see 1, 2 and
    // 3, and the third one moves on. Later steps are set to 0 and raised to 1 in the same update,
    // so they follow the same count.
    m_Frames = 1;
    m_Step = 0;
    SetText("gui_coop_tital", info.Title);
    SetImage("gui_coop_bg_0", info.Color);
    SetText("gui_coop_text", info.Content[0]);
    SetImage("gui_coop_pic", info.Pic[0]);
    gui::Show("gui_coop_right_guide", true);
    // UpdateRightGuide shows the broadcast again when the guide ends, so a new way to end this
    // guide must do that too.
    gui::Show("game_broadcast_right", false);
}

void CGameCoopGuidePanel::ShowMiddleGuide() {
    const auto found = m_Data.m_CoMidGuis.find(m_GuideId);
    if (found == m_Data.m_CoMidGuis.end()) {
        m_GuideId = 0;
        return;
    }
    m_Frames = 1;
    m_Step = 0;
    SetImage("gui_coop_middle_text_bg", found->second.TextPic);
    SetImage("gui_coop_middle_pic", found->second.Pic);
    gui::Show("gui_coop_middle_guide", true);
    if (CMatchMode* mode = CMatchMode::Current()) mode->Scene().ShowGuideMarker(0, false);
}

void CGameCoopGuidePanel::ShowMarkers(bool on) {
    if (m_pGuidePlayer == nullptr) return;
    for (int32_t marker : {0, 1, 6}) m_pGuidePlayer->ShowMarker(marker, on);
}

void CGameCoopGuidePanel::ShowLabelGuide() {
    const auto found = m_Data.m_CoLabels.find(m_GuideId);
    if (found == m_Data.m_CoLabels.end() || found->second.StepCount == 0) {
        m_GuideId = 0;
        return;
    }
    m_Frames = 1;
    m_Step = 0;
    ShowMarkers(false);
    RunLabelStep();
}

void CGameCoopGuidePanel::RunLabelStep() {
    const CCoLabelInfo& info = m_Data.m_CoLabels.at(m_GuideId);
    if (info.StepType[m_Step] == 1) {
        m_Anim.Play(info.Content[m_Step]);
        return;
    }
    const std::u16string text = hudtext::Text(std::atoi(info.Content[m_Step].c_str()));
    if (m_pGuidePlayer == nullptr) return;
    // The step before may have left a button picture in this bubble, so it is put away before the
    // text comes.
    m_pGuidePlayer->Bubble().Show(false);
    CMatchMode* mode = CMatchMode::Current();
    if (mode != nullptr && mode->Scene().Get2DRoot() != nullptr)
        ChatBubbles().Add(OrvoWString(text.c_str()), m_pGuidePlayer, mode->Scene().Get2DRoot(), true,
                          info.Delay[m_Step]);
}

// Frees the panel for the next guide; widgets, bubble and markers are left to the caller.
void CGameCoopGuidePanel::EndGuide() {
    m_GuideId = 0;
}

// The guide's last step: StepCount - 1, with a count of 0 (which never starts) taken as 0 so
// that the unsigned comparison cannot wrap and run past the record's steps.
static uint32_t LastStep(uint32_t count) {
    return count > 0 ? count - 1 : 0;
}

void CGameCoopGuidePanel::UpdateRightGuide() {
    if (m_GuideId == 0 || m_Kind != RIGHT) return;
    const CCoGuiInfo& info = m_Data.m_CoGuis.at(m_GuideId);
    if (m_Frames >= uint32_t(info.Delay[m_Step])) {
        if (uint32_t(m_Step) < LastStep(info.StepCount)) {
            m_Frames = 0;
            ++m_Step;
            SetText("gui_coop_text", info.Content[m_Step]);
            SetImage("gui_coop_pic", info.Pic[m_Step]);
        } else {
            EndGuide();
            gui::Show("gui_coop_right_guide", false);
            gui::Show("game_broadcast_right", true);
        }
    }
    ++m_Frames;
}

void CGameCoopGuidePanel::UpdateMiddleGuide() {
    if (m_GuideId == 0 || m_Kind != MIDDLE) return;
    if (m_Frames >= uint32_t(m_Data.m_CoMidGuis.at(m_GuideId).Delay)) {
        EndGuide();
        gui::Show("gui_coop_middle_guide", false);
        if (CMatchMode* mode = CMatchMode::Current()) mode->Scene().ShowGuideMarker(0, true);
    }
    ++m_Frames;
}

void CGameCoopGuidePanel::UpdateLabelGuide() {
    if (m_GuideId == 0 || m_Kind != LABEL) return;
    const CCoLabelInfo& info = m_Data.m_CoLabels.at(m_GuideId);
    if (info.StepType[m_Step] == 1) {
        // The animation starts over for as long as the label step lasts, since the step's own
        // delay decides when it ends.
        if (m_Anim.GetState() == CButtonAnimPlayer::FINISHED) m_Anim.Restart();
        m_Anim.Tick();
    }
    if (m_Frames >= uint32_t(info.Delay[m_Step])) {
        if (uint32_t(m_Step) < LastStep(info.StepCount)) {
            ++m_Step;
            m_Frames = 0;
            RunLabelStep();
        } else {
            EndGuide();
            if (m_pGuidePlayer != nullptr) m_pGuidePlayer->Bubble().Show(false);
            ShowMarkers(true);
        }
    }
    ++m_Frames;
}

void CGameCoopGuidePanel::UpdateHalfTimeGuide() {
    if (!InHalfTime()) return;
    // Draws are made in updates 61 to 541 of the break, as the counter starts at 0 and is raised
    // at the end. The test for an empty list keeps the remainder below from dividing by zero.
    if (m_GuideId == 0 && m_HalfTimeFrames > 59 && m_HalfTimeFrames <= 540 && !m_Data.m_HalfGuides.empty()) {
        auto entry = m_Data.m_HalfGuides.begin();
        std::advance(entry, std::rand() % int(m_Data.m_HalfGuides.size()));
        // An entry for another layout stays in the list, and the next update draws again.
        if (entry->Oper == ControlLayout()) {
            m_Kind = entry->Type;
            m_GuideId = entry->Content;
            // Taken out before the start, so each entry is used once; type and content are copied
            // first because the erase ends the iterator.
            m_Data.m_HalfGuides.erase(entry);
            StartGuide();
        }
    }
    ++m_HalfTimeFrames;
}

void CGameCoopGuidePanel::Update() {
    // Runs first, so that a guide it starts gets its first frame counted in this same update.
    UpdateHalfTimeGuide();
    UpdateRightGuide();
    UpdateMiddleGuide();
    UpdateLabelGuide();
}

void CGameCoopGuidePanel::SkipGuide() {
    if (!InHalfTime() || m_GuideId == 0) return;
    // Does not end the guide here: a large frame count and the last step make the next update take
    // its normal end, which hides the widgets and brings the markers back. With 3 steps m_Step
    // becomes 2.
    m_Frames = 99999999u;
    if (m_Kind == RIGHT) {
        const auto found = m_Data.m_CoGuis.find(m_GuideId);
        if (found != m_Data.m_CoGuis.end()) m_Step = int32_t(LastStep(found->second.StepCount));
    } else if (m_Kind == LABEL) {
        const auto found = m_Data.m_CoLabels.find(m_GuideId);
        if (found != m_Data.m_CoLabels.end()) m_Step = int32_t(LastStep(found->second.StepCount));
    } else {
        m_Step = 0;
    }
}
