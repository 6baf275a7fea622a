// The club screen's power tab (the club's attribute levels and the members' bonus levels), the
// uniforms for boys and girls with the try-on, and the club emblem.

#include <cstring>

#include "data/SystemInfo.h"
#include "gui/shared/GuiStateView.h"
#include "gui/shared/SocialWidgets.h"
#include "gui/social/StageClub.h"
#include "gui/social/StageClubPanels.h"
#include "system/GameClient.h"

using namespace social;

namespace {

// Byte offset into the record. The eight levels take one byte each, which is why they are copied
// and compared as raw bytes.
constexpr size_t kPowerLevels = 300;  // the club's eight attribute levels in its record
// Byte offset of 24 item ids of four bytes: twelve slots for the first sex, then twelve for the
// second. The block ends at 204 + 96 = 300, exactly where the attribute levels begin.
constexpr size_t kBoyUniform = 204;
// Bar width for one level, so a level of 10 gives a bar 137 wide.
constexpr float kBarStep = 13.7f;
constexpr float kBarHeight = 8.0f;
constexpr int32_t kLeaderClass = 4;

// The shift binds tighter than the mask, so this tests a single bit of the rights; `bit` has to
// stay within 0 to 31.
bool Right(uint32_t rights, int bit) {
    return (rights >> bit & 1u) != 0;
}

// Price of one single level, not the sum of the levels up to it. Level 0, an unknown attribute and
// a level without a price all count as 0, so callers can add the results without checks.
int32_t PowerPrice(int attribute, int level, bool club) {
    if (SYSTEMINFO == nullptr || level <= 0) return 0;
    const auto row = SYSTEMINFO->m_GuildPowerTable.find(attribute);
    if (row == SYSTEMINFO->m_GuildPowerTable.end()) return 0;
    const std::map<int32_t, int32_t>& prices = club ? row->second.CLevels : row->second.PLevels;
    const auto price = prices.find(level);
    return price != prices.end() ? price->second : 0;
}

// Hands out a reference into the system table. The static empty list gives the failure cases
// something that outlives the call, so callers can pass the result straight on.
const std::vector<int32_t>& ChoiceList(int32_t type) {
    static const std::vector<int32_t> none;
    if (SYSTEMINFO == nullptr) return none;
    const auto found = SYSTEMINFO->m_CreateClubTable.find(type);
    return found != SYSTEMINFO->m_CreateClubTable.end() ? found->second : none;
}

// Maps sex and clothing kind to a list number: sex 1 uses 0 to 2 and sex 2 uses 3 to 5, so sex 2
// with kind 3 gives 4. The emblem lists follow at 6 and 7, and another kind falls to 8, apart from
// both.
int32_t UniformListType(int32_t sex, int32_t kind) {
    const int32_t base = sex == 2 ? 3 : 0;
    if (kind == 2) return base;
    if (kind == 3) return base + 1;
    if (kind == 5) return base + 2;
    return 8;
}

// A kind is also the slot index into the twelve-slot uniform arrays, so this check comes before a
// kind is used as an index or sent as a slot.
bool SlotKind(int32_t kind) {
    return kind == 2 || kind == 3 || kind == 5;
}

std::string ImageOrDefault(uint32_t item) {
    return item != 0 ? ItemImage(int32_t(item)) : kDefaultImage;
}

}  // namespace

// ---- Power ----

void CClubPowerPanel::LoadPowerValues() {
    // Refills the edit buffers from the stored data, which drops unsaved clicks. The answer
    // handlers therefore have to write the new values into the record or the character before they
    // call this.
    const CClubRecord& record = m_Stage.OwnRecord();
    if (m_Stage.m_pCharacter != nullptr)
        std::memcpy(m_Stage.m_PersonalEdit, m_Stage.m_pCharacter->m_Data + kPowerLevelsOffset, 8);
    std::memcpy(m_Stage.m_ClubEdit, record.At(kPowerLevels), 8);
    // Cleared first, so a club level without a table row leaves caps of 0 and the plus buttons of
    // the club editor stay disabled.
    std::memset(m_Stage.m_Caps, 0, sizeof m_Stage.m_Caps);
    if (SYSTEMINFO == nullptr) return;
    // The row is looked up by the club's level, a 16-bit value in the record.
    const auto level = SYSTEMINFO->m_GuildLevelTable.find(record.U16(152));
    if (level != SYSTEMINFO->m_GuildLevelTable.end())
        std::memcpy(m_Stage.m_Caps, level->second.GUILD_Prop_max, 8);
}

// The emblem packs two item ids into one value, the front in the upper 16 bits and the back in the
// lower. 0x00120034 gives front item 18 and back item 52.
void CClubPowerPanel::ShowPowerEmblem() {
    m_Stage.m_nWorkingEmblem = m_Stage.OwnRecord().U32(148);
    gui::SetImage("gui_club_club_right_power_player_emblem_label2",
                  ImageOrDefault(m_Stage.m_nWorkingEmblem >> 16));
    gui::SetImage("gui_club_club_right_power_player_emblem_label1",
                  ImageOrDefault(m_Stage.m_nWorkingEmblem & 0xFFFF));
}

// Serves two panels: `withClub` adds the leader's part beside the player's own. The values are
// loaded before the dirty flag is set, so the next update draws the stored levels and not
// leftovers of an earlier edit.
void CClubPowerPanel::ShowPersonalPower(bool withClub) {
    m_Stage.m_pOwnPanel->ShowOwnPanel("gui_club_club_right_power_root", 2);
    gui::Show("gui_club_club_right_power_player_root", true);
    gui::Show("gui_club_club_right_power_leader_root", withClub);
    gui::Show("gui_club_club_right_power_leader_strong_root", false);
    LoadPowerValues();
    m_Stage.m_bDirty = true;
    ShowPowerEmblem();
}

// Opens the leader's editor on the same tab root as the personal view, so the two other sub-roots
// have to be hidden here.
void CClubPowerPanel::ShowClubPowerEdit() {
    m_Stage.m_pOwnPanel->ShowOwnPanel("gui_club_club_right_power_root", 2);
    gui::Show("gui_club_club_right_power_player_root", false);
    gui::Show("gui_club_club_right_power_leader_root", false);
    gui::Show("gui_club_club_right_power_leader_strong_root", true);
    LoadPowerValues();
    m_Stage.m_bDirty = true;
}

void CClubPowerPanel::SetPowerBar(const std::string& bar, uint8_t level) {
    gui::Widget(bar).SetSize(float(level) * kBarStep, kBarHeight, true);
}

// Draws three bars per attribute from the same step width: the cap of the club's level, the club's
// level and the member's own level. A member can raise a bonus up to the club's level in that
// attribute, not up to the cap.
void CClubPowerPanel::UpdatePersonalPower() {
    if (!m_Stage.m_bDirty) return;
    int32_t price = 0;
    for (int i = 0; i < 8; ++i) {
        SetPowerBar(gui::Named("gui_coop_club_right_power_exp%d_w", i), m_Stage.m_Caps[i]);
        SetPowerBar(gui::Named("gui_coop_club_right_power_exp%d_1", i), m_Stage.m_ClubEdit[i]);
        SetPowerBar(gui::Named("gui_coop_club_right_power_exp%d_0", i), m_Stage.m_PersonalEdit[i]);
        gui::Enable(gui::Named("gui_coop_club_right_power_plus%d", i),
                    m_Stage.m_PersonalEdit[i] < m_Stage.m_ClubEdit[i]);
        gui::Enable(gui::Named("gui_coop_club_right_power_minus%d", i), m_Stage.m_PersonalEdit[i] != 0);
        gui::SetTextA(gui::Named("gui_club_club_right_power_exp%d_lv", i),
                      "LV." + std::to_string(m_Stage.m_PersonalEdit[i]));
        // Adds the price of the chosen level alone. A bonus at level 3 costs the price listed for
        // 3, without those for 1 and 2; the club's levels are priced step by step instead.
        price += PowerPrice(i, m_Stage.m_PersonalEdit[i], false);
    }
    // Without a character the expiry is 0.0. A value up to 1.0 counts as no running bonus and
    // selects the text without a date.
    const double expiry =
        m_Stage.m_pCharacter != nullptr ? ReadF64(m_Stage.m_pCharacter->m_Data, kBonusExpiryOffset) : 0.0;
    const std::u16string time = expiry > 1.0 ? TextWith(6113, {DayText(expiry)}) : Text(6114);
    gui::SetText("gui_coop_club_right_power_player_text_time1", time);
    gui::SetText("gui_coop_club_right_power_player_text_time0", time);
    const std::u16string cost = TextWith(6115, {price});
    gui::SetText("gui_coop_club_right_power_player_text_price1", cost);
    gui::SetText("gui_coop_club_right_power_player_text_price0", cost);
}

// Same widgets as the personal view, but here the club's level is the edited one and the limits
// differ: up to the cap, and down no further than the level the record already holds.
void CClubPowerPanel::UpdateClubPower() {
    if (!m_Stage.m_bDirty) return;
    const CClubRecord& record = m_Stage.OwnRecord();
    int32_t cost = 0;
    for (int i = 0; i < 8; ++i) {
        const uint8_t held = record.At(kPowerLevels)[i], edit = m_Stage.m_ClubEdit[i];
        SetPowerBar(gui::Named("gui_coop_club_right_power_exp%d_w", i), m_Stage.m_Caps[i]);
        SetPowerBar(gui::Named("gui_coop_club_right_power_exp%d_1", i), edit);
        SetPowerBar(gui::Named("gui_coop_club_right_power_exp%d_0", i), m_Stage.m_PersonalEdit[i]);
        gui::Enable(gui::Named("gui_coop_club_right_power_plus%d", i), edit < m_Stage.m_Caps[i]);
        gui::Enable(gui::Named("gui_coop_club_right_power_minus%d", i), held < edit);
        gui::SetTextA(gui::Named("gui_club_club_right_power_exp%d_lv", i), "LV." + std::to_string(edit));
        // Sums the steps still to be bought. With 2 held and 5 chosen, the prices of levels 3, 4
        // and 5 are added; with nothing raised the loop does not run and the cost stays 0.
        for (int level = held + 1; level <= edit; ++level) cost += PowerPrice(i, level, true);
    }
    const std::u16string text = TextWith(6116, {cost});
    gui::SetText("gui_coop_club_right_power_leaderstrong_text_price1", text);
    gui::SetText("gui_coop_club_right_power_leaderstrong_text_price0", text);
}

// The shown panel decides which buffer the click changes. The limits come from the enabled state
// of the buttons, which the update steps recompute while the dirty flag is set, so a change has to
// set it.
bool CClubPowerPanel::OnPowerPlus(const ORVOGUI::CEventArgs& args) {
    if (!gui::IsLeftClick(args)) return true;
    const uint32_t i = gui::EventUserData(args);
    // The index is unsigned, so this one comparison rejects everything outside the eight
    // attributes.
    if (i >= 8) return true;
    if (m_Stage.m_Panel.shown == CStageClub::PANEL_POWER ||
        m_Stage.m_Panel.shown == CStageClub::PANEL_POWER_WITH_CLUB)
        ++m_Stage.m_PersonalEdit[i];
    if (m_Stage.m_Panel.shown == CStageClub::PANEL_CLUB_POWER) ++m_Stage.m_ClubEdit[i];
    m_Stage.m_bDirty = true;
    return true;
}

// Counterpart of OnPowerPlus. The lower limit is 0 for personal levels and the held level for the
// club's, again applied through the button state.
bool CClubPowerPanel::OnPowerMinus(const ORVOGUI::CEventArgs& args) {
    if (!gui::IsLeftClick(args)) return true;
    const uint32_t i = gui::EventUserData(args);
    if (i >= 8) return true;
    if (m_Stage.m_Panel.shown == CStageClub::PANEL_POWER ||
        m_Stage.m_Panel.shown == CStageClub::PANEL_POWER_WITH_CLUB)
        --m_Stage.m_PersonalEdit[i];
    if (m_Stage.m_Panel.shown == CStageClub::PANEL_CLUB_POWER) --m_Stage.m_ClubEdit[i];
    m_Stage.m_bDirty = true;
    return true;
}

// Sends the whole wanted set of bonuses, not the difference to the present one. The screen then
// waits until OnBuyGuildBonusOk releases it.
bool CClubPowerPanel::OnPersonalPowerChange(const ORVOGUI::CEventArgs& args) {
    if (!gui::IsLeftClick(args)) return true;
    uint32_t mask = 0;
    // One bit per attribute with a level above 0: levels in attributes 0 and 3 alone give a mask
    // of 9.
    for (int i = 0; i < 8; ++i) mask |= m_Stage.m_PersonalEdit[i] != 0 ? 1u << i : 0u;
    // The eight level bytes travel as two 32-bit words, attributes 0 to 3 in the first and 4 to 7
    // in the second.
    const uint32_t look[2] = {ReadU32(m_Stage.m_PersonalEdit, 0), ReadU32(m_Stage.m_PersonalEdit, 4)};
    if (GAMECLIENT != nullptr) GAMECLIENT->SendGuildBuyBonus(m_Stage.OwnRecord().id, mask, look);
    m_Stage.SetWaiting(true);
    return true;
}

// Unlike the personal mask, this one marks the attributes whose level differs from the record,
// while the full array of eight goes along. The answer arrives in OnBonusOk.
bool CClubPowerPanel::OnClubPowerChangeOk(const ORVOGUI::CEventArgs& args) {
    if (!gui::IsLeftClick(args)) return true;
    const CClubRecord& record = m_Stage.OwnRecord();
    uint32_t mask = 0;
    for (int i = 0; i < 8; ++i) mask |= m_Stage.m_ClubEdit[i] != record.At(kPowerLevels)[i] ? 1u << i : 0u;
    if (GAMECLIENT != nullptr) GAMECLIENT->SendGuildChangeSettings(record.id, mask, m_Stage.m_ClubEdit);
    m_Stage.SetWaiting(true);
    return true;
}

void CStageClub::OnBonusOk(uint32_t club, int32_t coins, const uint8_t* levels) {
    if (!m_bLoggedOn) return;
    // Released before the lookup, so an answer for a club that is not in the cache still ends the
    // wait.
    SetWaiting(false);
    if (CClubRecord* record = Cached(club)) {
        // The coins at this offset are also what the emblem page compares with its cost.
        record->SetU32(144, uint32_t(coins));
        // An answer without levels changes the coins alone; the reload below then puts the edit
        // buffer back to the levels the record holds.
        if (levels != nullptr) std::memcpy(record->At(kPowerLevels), levels, 8);
        m_pPowerPanel->LoadPowerValues();
        m_bDirty = true;
    }
    if (m_pCharacter != nullptr && int8_t(m_pCharacter->m_Data[kClubClassOffset]) == kLeaderClass)
        ShowMessage(View(), 6129);
}

// The bought bonus belongs to the character, so value, expiry and levels go into the character's
// data and not into the club record. An answer for another club ends the wait and changes nothing
// else.
void CStageClub::OnBuyGuildBonusOk(uint32_t club, uint32_t value, double expiry, const uint8_t* levels) {
    if (!m_bLoggedOn) return;
    SetWaiting(false);
    if (!IsOwnClub(club)) return;
    WriteU32(m_pCharacter->m_Data, kClubValueOffset, value);
    WriteF64(m_pCharacter->m_Data, kBonusExpiryOffset, expiry);
    if (levels != nullptr) std::memcpy(m_pCharacter->m_Data + kPowerLevelsOffset, levels, 8);
    ShowMessage(View(), 6130);
    // Has to follow the copy of the levels, because it reads the personal edit buffer back from
    // the character.
    m_pPowerPanel->LoadPowerValues();
    m_bDirty = true;
}

// ---- Uniforms ----

void CClubPowerPanel::LoadClubUniform() {
    // Builds two tables. m_ClubUniforms keeps the record's ids with 0 for an empty slot, which the
    // labels draw as the default image; m_EffectiveUniforms fills empty slots with the default
    // parts, so the avatar is dressed in them.
    const CClubRecord& record = m_Stage.OwnRecord();
    for (int sex = 0; sex < 2; ++sex)
        for (int slot = 0; slot < 12; ++slot) {
            // For the second sex and slot 3 this is 204 + 4 * 15 = 264.
            const uint32_t item = record.U32(kBoyUniform + 4 * size_t(sex * 12 + slot));
            m_Stage.m_ClubUniforms[sex][slot] = item;
            const int32_t fallback = SYSTEMINFO != nullptr ? SYSTEMINFO->m_GuildAvatar[sex].Parts[slot] : 0;
            m_Stage.m_EffectiveUniforms[sex][slot] = item != 0 ? item : uint32_t(fallback);
        }
}

// Starts on the character's own sex, and on 1 when there is no character.
void CClubPowerPanel::ShowUniformView() {
    m_Stage.m_pOwnPanel->ShowOwnPanel("gui_club_club_right_cloth_root", 3);
    gui::Show("gui_club_club_right_cloth_member_root", true);
    gui::Show("gui_club_club_right_cloth_leader_root", false);
    const int32_t sex = m_Stage.m_pCharacter != nullptr && m_Stage.m_pCharacter->GetSex() == 2 ? 2 : 1;
    // The two values differ on purpose: the next update sees a pending change and draws the page
    // for the first time.
    m_Stage.m_Sex = {sex, sex - 1};
    gui::Show("gui_club_club_right_cloth_member_changecloth", Right(m_Stage.m_nRights, 11));
}

// Driven by the sex switch alone and not by the dirty flag.
void CClubPowerPanel::UpdateUniformView() {
    if (!m_Stage.m_Sex.Changed()) return;
    m_Stage.m_Sex.shown = m_Stage.m_Sex.requested;
    const int index = m_Stage.m_Sex.shown == 2 ? 1 : 0;
    // The button of the sex being viewed is hidden, which leaves the one that switches to the
    // other.
    gui::Show("gui_club_club_right_cloth_member_boy", m_Stage.m_Sex.shown != 1);
    gui::Show("gui_club_club_right_cloth_member_girl", m_Stage.m_Sex.shown != 2);
    const int slots[3] = {2, 3, 5};
    for (int i = 0; i < 3; ++i)
        gui::SetImage(gui::Named("gui_club_club_right_cloth_member_cloth_label%d", i),
                      ImageOrDefault(m_Stage.m_ClubUniforms[index][slots[i]]));
    m_Stage.ShowMemberAvatar(m_Stage.m_EffectiveUniforms[index]);
}

// Opens on sex 1, the upper part and the first page. The pairs start with unequal values, so the
// first update redraws the buttons, the table and the try-on.
void CClubPowerPanel::ShowUniformEdit() {
    m_Stage.m_pOwnPanel->ShowOwnPanel("gui_club_club_right_cloth_root", 3);
    gui::Show("gui_club_club_right_cloth_leader_root", true);
    gui::Show("gui_club_club_right_cloth_member_root", false);
    m_Stage.m_Sex = {1, 0};
    m_Stage.m_Kind = {2, 1};
    m_Stage.m_Page = {0, -1};
    m_Stage.m_TryOn = {0, 1};
    m_Stage.m_IconTableVisible = {1, 0};
    // Choices are made on a copy, so leaving or resetting the page loses nothing of the club's
    // uniforms. m_ClubUniforms must already have been filled by LoadClubUniform.
    std::memcpy(m_Stage.m_WorkingUniforms, m_Stage.m_ClubUniforms, sizeof m_Stage.m_WorkingUniforms);
}

void CClubPowerPanel::UpdateUniformEdit() {
    static const char* const kLabels[3] = {"gui_club_club_right_cloth_leader_up_label0",
                                           "gui_club_club_right_cloth_leader_up_label1",
                                           "gui_club_club_right_cloth_leader_up_label2"};
    UpdateUniformChoice("gui_club_club_right_cloth_leader_", m_Stage.m_WorkingUniforms, kLabels);
    // The model is redrawn when another item is requested, not on each update.
    if (m_Stage.m_TryOn.Changed()) {
        m_Stage.m_TryOn.shown = m_Stage.m_TryOn.requested;
        m_Stage.ShowTryOn(m_Stage.m_TryOn.shown);
    }
}

// Only files a request; UpdateUniformEdit does the drawing. A kind that is no clothing slot
// requests 0, the same value the page opens with.
bool CClubPowerPanel::OnClothTry(const ORVOGUI::CEventArgs& args) {
    if (!gui::IsLeftClick(args)) return true;
    const int index = m_Stage.m_Sex.shown == 2 ? 1 : 0;
    m_Stage.m_TryOn.requested =
        SlotKind(m_Stage.m_Kind.shown) ? int32_t(m_Stage.m_WorkingUniforms[index][m_Stage.m_Kind.shown]) : 0;
    return true;
}

bool CClubPowerPanel::OnClothReset(const ORVOGUI::CEventArgs& args) {
    if (!gui::IsLeftClick(args)) return true;
    std::memcpy(m_Stage.m_WorkingUniforms, m_Stage.m_ClubUniforms, sizeof m_Stage.m_WorkingUniforms);
    // Needed for the table's marks and the labels to follow the restored choices, since neither
    // kind nor page has changed.
    m_Stage.m_bDirty = true;
    return true;
}

// Buys the item of the kind on display, not all three changed parts. Other choices stay in the
// working copy.
bool CClubPowerPanel::OnClothBuy(const ORVOGUI::CEventArgs& args) {
    if (!gui::IsLeftClick(args) || !SlotKind(m_Stage.m_Kind.shown)) return true;
    const int32_t sex = m_Stage.m_Sex.shown == 2 ? 2 : 1;
    // Slots are numbered 0 to 23 across both sexes: sex 2 with kind 5 gives 12 + 5 = 17. OnEquipOk
    // uses the same number to find the place in the record.
    const uint8_t slot = uint8_t((sex - 1) * 12 + m_Stage.m_Kind.shown);
    if (GAMECLIENT != nullptr)
        GAMECLIENT->SendGuildSetPower(m_Stage.OwnRecord().id, slot,
                                      m_Stage.m_WorkingUniforms[sex - 1][m_Stage.m_Kind.shown]);
    m_Stage.SetWaiting(true);
    return true;
}

// Passes on the checkbox's state as it stands when the event arrives. The screen is not put on
// hold for this option.
bool CClubPowerPanel::OnClothEquip(const ORVOGUI::CEventArgs& args) {
    if (!gui::IsLeftClick(args)) return true;
    const bool selected = ZURIRURI::CCheckboxWidget(gui::EventWindow(args)).IsSelected();
    if (GAMECLIENT != nullptr) GAMECLIENT->SendGuildOption(selected ? 1 : 0);
    return true;
}

void CStageClub::OnEquipOk(uint32_t club, uint32_t item, uint32_t acting, int32_t slot) {
    if (!m_bLoggedOn) return;
    SetWaiting(false);
    CClubRecord* record = Cached(club);
    // The range check keeps the write within the 24 uniform slots, since the next field of the
    // record is the power levels.
    if (record != nullptr && slot >= 0 && slot < 24) record->SetU32(kBoyUniform + 4 * size_t(slot), item);
    // Runs after the record is patched, because LoadClubUniform reads the ids from there.
    if (m_pCharacter != nullptr && ReadU32(m_pCharacter->m_Data, kClubIdOffset) == club)
        m_pPowerPanel->LoadClubUniform();
    // The confirmation goes to the player who made the change; for others the uniform changes
    // without a message.
    if (m_pCharacter != nullptr && ReadU32(m_pCharacter->m_Data, 0) == acting) ShowMessage(View(), 6139);
    m_bDirty = true;
}

// ---- The emblem ----

void CClubPowerPanel::ShowEmblemPage() {
    // Starts with the front symbols and works on a copy of the emblem, so nothing reaches the
    // record until the change is sent.
    m_Stage.m_pOwnPanel->ShowOwnPanel("gui_club_club_right_emblem_root", 2);
    m_Stage.m_Kind = {0, -1};
    m_Stage.m_IconTableVisible = {1, 0};
    m_Stage.m_nWorkingEmblem = m_Stage.OwnRecord().U32(148);
}

void CClubPowerPanel::UpdateEmblemPage() {
    static const char* const kFronts[2] = {"gui_club_club_right_emblem_up_label_front",
                                           "gui_club_club_right_emblem_up_label_final_front"};
    static const char* const kBacks[2] = {"gui_club_club_right_emblem_up_label_back",
                                          "gui_club_club_right_emblem_up_label_final_back"};
    UpdateEmblemChoice(m_Stage.m_nWorkingEmblem, "gui_club_club_right_emblem_lab0_b",
                       "gui_club_club_right_emblem_lab1_b", kFronts, kBacks);
    // Tied to the dirty flag because an answer that alters the coins sets it, and the button has
    // to follow the new balance.
    if (m_Stage.m_bDirty)
        gui::Enable("gui_club_club_right_emblem_change",
                    m_Stage.OwnRecord().U32(144) >= CStageClub::kEmblemChangeCost);
}

// ---- The choice editors of the founding steps and the leader's pages ----

void CClubPowerPanel::UpdateEmblemChoice(uint32_t emblem, const char* frontButton, const char* backButton,
                                         const char* const (&fronts)[2], const char* const (&backs)[2]) {
    // The order of the steps matters: a new kind resets the page and sets the dirty flag, which in
    // turn makes the table and the labels below redraw in the same call.
    if (m_Stage.m_Kind.Changed()) {
        m_Stage.m_Kind.shown = m_Stage.m_Kind.requested;
        m_Stage.m_Page = {0, -1};
        m_Stage.m_bDirty = true;
        gui::Show(frontButton, m_Stage.m_Kind.shown == 0);
        gui::Show(backButton, m_Stage.m_Kind.shown == 1);
    }
    if (m_Stage.m_Page.Changed() || m_Stage.m_bDirty) {
        m_Stage.m_Page.shown = m_Stage.m_Page.requested;
        // Kind 0 lists the fronts (6) and kind 1 the backs (7). Both halves of the emblem are
        // passed as marks whichever kind is shown.
        m_Stage.m_pFoundingPanel->FillIconTable(ChoiceList(6 + m_Stage.m_Kind.shown), m_Stage.m_Page.shown,
                                                emblem >> 16, emblem & 0xFFFF);
    }
    if (!m_Stage.m_bDirty) return;
    for (const char* label : fronts) gui::SetImage(label, ImageOrDefault(emblem >> 16));
    for (const char* label : backs) gui::SetImage(label, ImageOrDefault(emblem & 0xFFFF));
}

void CClubPowerPanel::UpdateUniformChoice(const std::string& prefix, const uint32_t (&uniforms)[2][12],
                                          const char* const (&labels)[3]) {
    // The choices cascade from sex to kind to page. A new sex restarts at the upper part with an
    // unequal pair, so the next block runs too and refreshes page, buttons and table.
    if (m_Stage.m_Sex.Changed()) {
        m_Stage.m_Sex.shown = m_Stage.m_Sex.requested;
        m_Stage.m_Kind = {2, 1};
        gui::Show(prefix + "boy", m_Stage.m_Sex.shown != 1);
        gui::Show(prefix + "girl", m_Stage.m_Sex.shown != 2);
    }
    if (m_Stage.m_Kind.Changed()) {
        m_Stage.m_Kind.shown = m_Stage.m_Kind.requested;
        m_Stage.m_Page = {0, -1};
        m_Stage.m_bDirty = true;
        gui::Show(prefix + "upper_b", m_Stage.m_Kind.shown == 2);
        gui::Show(prefix + "pants_b", m_Stage.m_Kind.shown == 3);
        gui::Show(prefix + "pr_b", m_Stage.m_Kind.shown == 5);
    }
    // Computed after the sex has been settled above; taken earlier it would pick the other sex's
    // row on a switch.
    const int index = m_Stage.m_Sex.shown == 2 ? 1 : 0;
    if (m_Stage.m_Page.Changed() || m_Stage.m_bDirty) {
        m_Stage.m_Page.shown = m_Stage.m_Page.requested;
        // A uniform kind has one chosen item, so the same id fills both marks; the kind is checked
        // before it serves as an index.
        const uint32_t chosen = SlotKind(m_Stage.m_Kind.shown) ? uniforms[index][m_Stage.m_Kind.shown] : 0;
        m_Stage.m_pFoundingPanel->FillIconTable(
            ChoiceList(UniformListType(m_Stage.m_Sex.shown, m_Stage.m_Kind.shown)), m_Stage.m_Page.shown,
            chosen, chosen);
    }
    if (!m_Stage.m_bDirty) return;
    const int slots[3] = {2, 3, 5};
    for (int i = 0; i < 3; ++i) gui::SetImage(labels[i], ImageOrDefault(uniforms[index][slots[i]]));
}

// Sends both halves of the working emblem in one value, so changing the front alone still carries
// the present back.
bool CClubPowerPanel::OnEmblemChange(const ORVOGUI::CEventArgs& args) {
    if (!gui::IsLeftClick(args)) return true;
    if (GAMECLIENT != nullptr)
        GAMECLIENT->SendGuildChangeInfo(m_Stage.OwnRecord().id, m_Stage.m_nWorkingEmblem, nullptr);
    m_Stage.SetWaiting(true);
    return true;
}
