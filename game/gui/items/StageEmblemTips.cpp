// The emblem screen's level display (the character's progress with the current and the next
// level emblem) and its own tip box over the grid, drawn when the tips panel's delay runs out.

#include <algorithm>
#include <cstdio>

#include "api/ZuriRURIWidgets.h"
#include "data/SystemInfo.h"
#include "gui/items/StageEmblem.h"
#include "gui/shared/GuiText.h"
#include "gui/shared/ItemScreenTools.h"
#include "gui/shared/TipsPanel.h"
#include "platform/TextCodec.h"
#include "system/GameClient.h"

using namespace itemscreen;

namespace {

// Fills the level display and draws the tip box for the hovered cell. ShowLevel runs once from
// SetupWidgets and turns the experience points into two icons, a percentage and a bar. UpdateTip
// runs each refresh but acts only when the tips panel's delay changes between running and run out,
// using the hovered cell and requested row kept by the grid handlers. Layout is worked out in
// pixels of an 800 by 600 screen and divided by these sizes, because the widgets are given
// fractions.
constexpr float kWidth = 800.0f, kHeight = 600.0f;
constexpr int32_t kTopLevel = 50;
constexpr float kBarPixels = 151.0f;

std::u16string Wide(const OrvoString& text) {
    return platform::Utf8ToUtf16(text.c_str() != nullptr ? text.c_str() : "");
}

void Place(const std::string& name, float x, float y) {
    gui::Widget(name).SetPosition(x, y, false);
}
// Keeps the horizontal place or width and sets the vertical one.
void PlaceY(const std::string& name, float y) {
    gui::Widget(name).SetPosition(gui::Widget(name).GetPosition(false).x, y, false);
}
void SizeY(const std::string& name, float h) {
    gui::Widget(name).SetSize(gui::Widget(name).GetSize(false).width, h, false);
}

}  // namespace

// Without a character, client or system data the display is left as it was.
void CStageEmblem::ShowLevel() {
    const CAccountChar* own = OwnChar();
    CGameClient* client = GAMECLIENT;
    if (own == nullptr || client == nullptr || SYSTEMINFO == nullptr) return;
    const uint32_t points = ExperiencePoints(*own);
    const uint16_t level = client->GetLevel(points);
    uint32_t low = 0, high = 0;
    client->GetLevelRange(level, &low, &high);
    // The top level counts as full, and so does an empty range, which would otherwise divide by
    // zero. Taking the smaller of points and low keeps the unsigned subtraction from wrapping.
    // With low 1000, high 2000 and points 1250 the progress is 0.25.
    const float progress =
        level == kTopLevel || high <= low ? 1.0f : float(points - std::min(points, low)) / float(high - low);
    int32_t icons[2] = {0, 0};
    const int32_t current = SYSTEMINFO->GetLevelIcon(points, icons);
    // At the top level there is no next one, so both places refer to level 50.
    const int32_t next = CSystemInfo::GetLevelIconId(level == kTopLevel ? kTopLevel : level + 1);
    const char* const iconWidgets[2] = {"emblem_now", "emblem_next"};
    const char* const nameWidgets[2] = {"emblem_exp_name0", "emblem_exp_name1"};
    const int32_t ids[2] = {current, next};
    for (int i = 0; i < 2; ++i) {
        CItemInfo* item = Item(ids[i]);
        if (item == nullptr) continue;
        if (item->LoadIconScheme()) {
            m_LoadedIcons.push_back(ids[i]);
            gui::SetImage(iconWidgets[i], IconImage(*item));
        }
        gui::SetText(nameWidgets[i], Wide(item->Name));
    }
    char percent[32];
    std::snprintf(percent, sizeof percent, "%3.1f%%", double(progress * 100.0f));
    gui::SetText("emblem_general_name", platform::Utf8ToUtf16(percent));
    gui::Show("emblem_exp_on_0", progress == 0.0f);
    gui::Show("emblem_exp_on_1", progress < 1.0f);
    gui::Show("emblem_exp_on_2", progress < 1.0f);
    // This widget covers the missing part of the bar, and its right edge stays at pixel 543 while
    // the left edge moves. At progress 0.25 the missing part is 0.75 * 151 = 113.25 pixels, so it
    // starts at 429.75.
    const float missing = (1.0f - progress) * kBarPixels;
    gui::Widget("emblem_exp_on_1").SetPosition((543.0f - missing) / kWidth, 0.13f, false);
    gui::Widget("emblem_exp_on_1").SetSize(missing / kWidth, 0.031666666f, false);
    gui::SetText("emblem_extra_em", GuiText(13));
    gui::SetText("emblem_extra_master", GuiText(14));
}

void CStageEmblem::UpdateTip() {
    CTipsPanel* tips = Tips();
    if (tips == nullptr) return;
    const bool due = tips->m_nDelay == 0;
    // Acting only on a change means the box is filled once when the delay runs out and hidden once
    // when the delay starts again, not rebuilt every frame.
    if (due == m_bTipDue) return;
    m_bTipDue = due;
    const std::string box = "gui_emblem_tips";
    // The tips panel serves other tips too, so its id must be the one the grid cells carry, and
    // the mouse must still be over a cell.
    const bool wanted = due && tips->m_nTip == kTipId && m_nHovered >= 0 && m_nHovered < kGridCells + 1;
    // Hidden before any check, so each early return below leaves no box with old content on
    // screen.
    gui::Show(box, false);
    if (!wanted) return;
    const CAccountChar* own = OwnChar();
    const CItemInfo* item = nullptr;
    const CItemObject* object = nullptr;
    bool owned = false;
    if (m_nShownList == 1) {
        const auto entry = m_AllEmblems.find(kColumns * m_nRequestedRow + m_nHovered + 99);
        if (entry == m_AllEmblems.end()) return;
        item = Item(entry->second.itemId);
        owned = entry->second.owned;
    } else {
        const uint32_t objectId = ObjectAt(CellPosition(m_nHovered, m_nRequestedRow));
        const auto it = own != nullptr ? own->m_Inventory.find(objectId) : CItemObjectMap::const_iterator();
        // An empty cell gets no tip. Past this point object is set whenever the character's own
        // list is shown, and the bonus rows below depend on that.
        if (own == nullptr || objectId == 0 || it == own->m_Inventory.end()) return;
        object = &it->second;
        item = Item(object->GetItemId());
    }
    if (item == nullptr) return;
    gui::SetText("emblem_tips_name", Wide(item->Name));
    gui::SetText("emblem_tips_info", Wide(item->Description));
    // Read after the description was set, because the number of lines decides the height of the
    // box.
    const int lines =
        gui::Exists("emblem_tips_info")
            ? int(ZURIRURI::CMultiLineEditboxWidget(gui::Widget("emblem_tips_info")).GetLineCount())
            : 1;
    for (int k = 1; k <= 3; ++k) gui::Show(gui::Named("gui_emblem_tips_atrribute%d", k), false);
    gui::Show("gui_emblem_tips_nomagic", false);
    float h = 0.0f;
    if (m_nShownList == 1) {
        gui::Show("emblem_tips_lockorunlock", true);
        gui::SetText("emblem_tips_lockorunlock", GuiText(owned ? 16 : 15));
        PlaceY("emblem_tips_lockorunlock", 34.0f / kHeight);
        PlaceY("emblem_tips_info", 54.0f / kHeight);
        SizeY("emblem_tips_info", float(lines) * 20.0f / kHeight);
        // From here h is the running height in pixels. In this list the ownership line pushes the
        // description down by 20, so three lines of text give 60 + 54 = 114.
        h = 20.0f * float(lines) + 54.0f;
    } else {
        gui::Show("emblem_tips_lockorunlock", false);
        PlaceY("emblem_tips_info", 34.0f / kHeight);
        SizeY("emblem_tips_info", float(lines) * 20.0f / kHeight);
        h = 20.0f * float(lines) + 34.0f;
        int k = 0;
        // Each bonus is placed at the current height and adds 20 pixels: a three-line description
        // ends at 94 and two bonuses bring h to 134. Only the first three values are shown.
        for (uint16_t value : object->m_Values) {
            if (++k > 3) break;
            const auto bonus = SYSTEMINFO->m_BonusInfoTable.find(value);
            const bool known = bonus != SYSTEMINFO->m_BonusInfoTable.end();
            gui::SetImage(
                gui::Named("gui_emblem_tips_atrribute_sx_%02d", k),
                gui::Named("set:change_cloth_14 image:%03d", (known ? bonus->second.Index : 0) / 10 * 10));
            gui::SetText(gui::Named("gui_emblem_tips_atrribute_lv_%02d", k),
                         platform::Utf8ToUtf16(std::to_string(known ? bonus->second.Plus : 0)));
            gui::Show(gui::Named("gui_emblem_tips_atrribute%d", k), true);
            PlaceY(gui::Named("gui_emblem_tips_atrribute%d", k), h / kHeight);
            h += 20.0f;
        }
        // Without bonuses a single line takes their place, so the box still grows by 20.
        if (object->m_Values.empty()) {
            gui::Show("gui_emblem_tips_nomagic", true);
            PlaceY("gui_emblem_tips_nomagic", h / kHeight);
            h += 20.0f;
        }
    }
    // The frame pieces follow the final height, so this has to come after all rows were added. For
    // h = 134 pieces 3 to 5 become 120 pixels high and 6 to 8 are placed at 134.
    for (int n = 3; n <= 5; ++n) SizeY(gui::Named("emblem_tips_%d", n), (h - 14.0f) / kHeight);
    for (int n = 6; n <= 8; ++n) PlaceY(gui::Named("emblem_tips_%d", n), h / kHeight);
    const float x = tips->m_Mouse.x, y = tips->m_Mouse.y;
    // The box prefers to be left of and above the mouse and is shifted when that would leave the
    // screen. For h = 94, mouse (100, 400) gives left -104 and top 278, so left becomes 100. Mouse
    // (500, 50) gives top -72, so top becomes 50. Mouse (100, 50) fails both ways and the box goes
    // to (132, 50), beside the pointer.
    float left = x - 204.0f, top = y - h - 28.0f;
    if (left < 0.0f && top >= 0.0f) {
        left = x;
    } else if (left < 0.0f) {
        left = x + 32.0f;
        top = y;
    } else if (top < 0.0f) {
        top = y;
    }
    Place(box, left / kWidth, top / kHeight);
    gui::Widget(box).SetRenderGroup(1);
    // Shown last, when text, size and place are complete.
    gui::Show(box, true);
}
