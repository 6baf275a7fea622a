/*
 * Queues announcements and shows the one at the front. AddEntry appends and calls ShowCurrent,
 * which fills the windows from the front entry; CloseCurrent pops that entry, releases its icon
 * and either shows the next one or closes the stage. The iconHeld flag of an entry pairs one
 * successful LoadIconScheme with one UnloadIconScheme, done in CloseCurrent or in the destructor.
 */
#include "gui/menu/StageMessageAttribute.h"

#include "data/SystemInfo.h"
#include "gui/shared/GuiStateView.h"
#include "gui/shared/GuiWidgets.h"
#include "gui/shared/StageKit.h"
#include "system/SoundManager.h"

namespace {

constexpr const char* kRoot = "gui_message_atrribute";
constexpr const char* kFrame = "gui_message_atrribute1";
constexpr const char* kSecondRow = "gui_message_atrribute2";
constexpr const char* kDefaultImage = "set:Default image:image";
constexpr int kTextCongratulations = 1402;
constexpr float kOneRowOffset = 0.016666668f;

CItemInfo* Item(int32_t id) {
    return SYSTEMINFO != nullptr ? SYSTEMINFO->GetItemInfo(id) : nullptr;
}

// Takes the sum over the shown rows: a level 1 and a level 2 give 3, hence "very", while a single
// level 2 stays "rare".
const char* Rating(uint32_t levels) {
    if (levels == 0) return kDefaultImage;
    if (levels <= 2) return "set:change_cloth_10 image:rare";
    if (levels <= 4) return "set:change_cloth_10 image:very";
    return "set:change_cloth_10 image:extra";
}

}  // namespace

CStageMessageAttribute::CStageMessageAttribute() {
    static const CStageHandlerEntry<CStageMessageAttribute> kHandlers[] = {
        {"MC_ok", &CStageMessageAttribute::OnOkClick}};
    m_Handlers.Bind(this, kHandlers, m_HandlerMap);
}

CStageMessageAttribute::~CStageMessageAttribute() {
    // Entries may still be queued here; those whose icon was loaded carry the flag, and the others
    // have nothing to release.
    for (CAttributeBoxEntry& entry : m_Entries)
        if (entry.iconHeld)
            if (CItemInfo* item = Item(entry.itemId)) item->UnloadIconScheme();
}

std::vector<std::string> CStageMessageAttribute::HandlerNames() {
    return {"MC_ok"};
}

void CStageMessageAttribute::AddEntry(int32_t itemId, int32_t kind, int32_t firstBonus, int32_t secondBonus) {
    if (kind != 1 && kind != 2) return;
    // The shown entry counts towards the limit too, since it stays in the queue until it is
    // closed.
    if (m_Entries.size() >= kMaxEntries) return;
    CAttributeBoxEntry entry;
    entry.itemId = itemId;
    entry.firstBonus = firstBonus;
    entry.secondBonus = kind == 2 ? secondBonus : 0;
    entry.rows = kind;
    m_Entries.push_back(entry);
    // Runs for each accepted entry, even while an older one is on screen: the front entry is then
    // drawn again and the sound requested again.
    ShowCurrent();
}

void CStageMessageAttribute::ShowCurrent() {
    if (m_Entries.empty()) return;
    CAttributeBoxEntry& entry = m_Entries.front();
    if (CSoundManager* sound = SoundManager()) {
        const float origin[3] = {0.0f, 0.0f, 0.0f};
        sound->PlaySe3D(sound->GroupId(CSoundManager::SYSTEM), sound->Index("SYS_MagicOption"), origin,
                        false);
    }
    ZURIRURI::CWidget root = gui::Widget(kRoot);
    root.SetAlwaysOnTop(true);
    root.SetRenderGroup(0);
    gui::SetText("gui_message_atrribute_text", stagekit::Text(kTextCongratulations));
    CItemInfo* item = Item(entry.itemId);
    // The flag keeps a redraw from taking a second reference. A failed load leaves it false, so
    // the default image is used and the next redraw of this entry tries again.
    if (item != nullptr && !entry.iconHeld && item->LoadIconScheme()) entry.iconHeld = true;
    gui::SetImage("gui_message_atrribute_label",
                  entry.iconHeld ? std::string("set:") + item->Icon.c_str() + " image:" + item->Icon.c_str()
                                 : std::string(kDefaultImage));
    uint32_t levels = 0;
    for (int r = 1; r <= entry.rows; ++r) {
        const int32_t id = r == 1 ? entry.firstBonus : entry.secondBonus;
        // A bonus id the table does not hold shows as level 0; the table is not grown by it.
        static const CBonusInfo kNoBonus;
        const CBonusInfo* found = &kNoBonus;
        if (SYSTEMINFO != nullptr) {
            const auto known = SYSTEMINFO->m_BonusInfoTable.find(id);
            if (known != SYSTEMINFO->m_BonusInfoTable.end()) found = &known->second;
        }
        const CBonusInfo& bonus = *found;
        levels += uint32_t(bonus.Plus);
        // Integer division drops the last digit: Index 37 gives 30, and the image name ends in
        // "030".
        const uint32_t icon = uint32_t(bonus.Index) / 10 * 10;
        gui::SetImage(gui::Named("gui_message_atrribute_sx_%02d", r),
                      gui::Named("set:change_cloth_14 image:%03d", int(icon)));
        gui::SetTextA(gui::Named("gui_message_atrribute_lv_%02d", r), std::to_string(bonus.Plus));
    }
    gui::Show(kFrame, true);
    gui::Show(kSecondRow, entry.rows == 2);
    // Set for both row counts, because the frame would otherwise keep the position given for the
    // previous entry.
    gui::Widget(kFrame).SetPosition(0.0f, entry.rows == 1 ? kOneRowOffset : 0.0f, false);
    gui::SetImage("gui_message_atrribute_rate", Rating(levels));
    // Activating the stage here means that AddEntry alone is enough to open the box.
    View().SetStageActive(STAGE_MESSAGE_ATTRIBUTE, true);
    View().ApplyStageVisibility();
}

void CStageMessageAttribute::CloseCurrent() {
    if (!m_Entries.empty()) {
        // Copied, because pop_front destroys the front entry while its item id is still needed for
        // the unload.
        const CAttributeBoxEntry entry = m_Entries.front();
        m_Entries.pop_front();
        if (entry.iconHeld)
            if (CItemInfo* item = Item(entry.itemId)) item->UnloadIconScheme();
    }
    if (!m_Entries.empty()) {
        ShowCurrent();
        return;
    }
    View().CloseStage(STAGE_MESSAGE_ATTRIBUTE);
}

int CStageMessageAttribute::OnKeyUp(ORVO_UEvent* event) {
    const int code = stagekit::KeyCode(event);
    if (code == stagekit::kKeyEscape || stagekit::IsEnterKey(code)) CloseCurrent();
    return 0;
}

bool CStageMessageAttribute::OnOkClick(const ORVOGUI::CEventArgs& args) {
    if (gui::MouseButton(args) == 0) CloseCurrent();
    return true;
}
