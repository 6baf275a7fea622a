/*
 * Moves the tips window between the global GUI root and the match's root, and answers the GUI's
 * questions about the running match. Attach and Detach are a pair held together by one flag in the
 * game context, so repeated calls do nothing. The hooks object keeps no state: it looks up the
 * current mode on each call and falls back to neutral values when there is none.
 */
#include "hud/HudTips.h"

#include "actor/Player.h"
#include "api/ZuriRURICommon.h"
#include "api/ZuriRURIMain.h"
#include "gui/shared/GlobalGUI.h"
#include "gui/shared/GuiMatch.h"
#include "gui/shared/GuiWidgets.h"
#include "gui/shared/TipsPanel.h"
#include "hud/HudWorld.h"
#include "hud/MatchChatHooks.h"
#include "match/ChatBubble.h"
#include "match/MatchCamera.h"
#include "match/MatchMode.h"
#include "match/MatchTasks.h"
#include "state/GameContext.h"
#include "system/GameClient.h"

namespace {

using gui::EventUserData;

constexpr const char* kTipsWindow = "gui_tips";
constexpr const char* kMatchRoot = "gui_root";

// Whether the tips window stands in the match's GUI root, for the game in the context.
struct CTipsAttachment {
    bool m_bAttached = false;
};

// The flag lives in the game context, not in a global, so it belongs to the game that is current
// at the call.
bool& Attached() {
    return OrvoGameContext().Part<CTipsAttachment>().m_bAttached;
}

// What the tips ask of the match, read from the current mode.
class CModeMatchHooks final : public CGuiMatchHooks {
public:
    bool IsMatchRunning() override { return Mode() != nullptr && Mode()->m_bLive; }
    int32_t GetFramesLeft() override {
        const CMatchMode* mode = Mode();
        return mode != nullptr && mode->m_pMainTask != nullptr ? mode->m_pMainTask->m_Count : 0;
    }
    float GetLocalFury() override {
        const CPlayer* player = Hud_LocalPlayer();
        return player != nullptr ? player->m_fFury : 0.0f;
    }
    bool IsCameraFollowing() override { return Camera() != nullptr && Camera()->m_bFollow; }
    int32_t GetCameraTarget() override { return Camera() != nullptr ? Camera()->GetTargetType() : 0; }
    // The camera slots of the replay bar's modes: 0 vertical, 1 horizontal, the others automatic.
    int32_t GetCameraViewMode() override {
        const CMatchMode* mode = Mode();
        const int32_t slot = mode != nullptr ? mode->View().m_CurrentCameraSlot : -1;
        // Slots other than 0 and 1 fold into 2, as does the -1 used when there is no mode.
        return slot == 0 || slot == 1 ? slot : 2;
    }

    void FillPlayerIds(uint32_t ids[6]) override {
        // Without a mode the caller's array is left untouched.
        if (const CMatchMode* mode = Mode()) MatchChat_FillRecipients(*mode, ids);
    }
    // The sender is a user of the server: the local player, or the room's slot of that user
    // whose character plays in the match.
    void ShowChatBubble(uint32_t sender, const std::u16string& text) override {
        CMatchMode* mode = Mode();
        CMatchActor* actor = mode != nullptr ? SenderActor(*mode, sender) : nullptr;
        OrvoNode* node = actor != nullptr ? actor->GetNode() : nullptr;
        // A bubble needs both the sender's node to hang over and the scene's 2D root to be drawn
        // under; lacking either, the message shows no bubble.
        if (node == nullptr || mode->Scene().Get2DRoot() == nullptr) return;
        ChatBubbles().Add(OrvoWString(text.c_str()), node, mode->Scene().Get2DRoot(), true, kBubbleLife);
    }

private:
    static constexpr int32_t kBubbleLife = 30;

    static CMatchMode* Mode() { return CMatchMode::Current(); }
    // Goes from user id to room slot, from the slot's secondId to the setup entry with that
    // character, and from that entry's seat to the actor. The local user skips the room. Computer
    // entries are passed over, and a seat without an actor gives null.
    static CMatchActor* SenderActor(const CMatchMode& mode, uint32_t sender) {
        CGameClient* client = GAMECLIENT;
        if (client == nullptr || sender == 0) return nullptr;
        if (sender == client->GetUserID()) return mode.GetLocalPlayer();
        const KOGRoomModel& room = client->Room();
        for (uint32_t n = 0; n < KOGRoomModel::kSlots; ++n) {
            const KOGRoomSlot& slot = room.m_Slots[n];
            if (!slot.inUse || slot.userId != sender) continue;
            for (const auto& [seat, entry] : mode.m_Setup.m_Players)
                if (!entry.m_bComputer && uint32_t(entry.m_CharacterId) == slot.secondId) {
                    const auto player = mode.m_Players.find(seat);
                    return player != mode.m_Players.end() ? player->second : nullptr;
                }
        }
        return nullptr;
    }
    static CMatchCamera* Camera() { return Mode() != nullptr ? Mode()->View().GetCurrentCamera() : nullptr; }
};

CModeMatchHooks g_Hooks;

}  // namespace

namespace hudtips {

void Attach() {
    if (Attached() || Tips() == nullptr || !ZURIRURI::IsInitialized()) return;
    // Both windows must exist before the move. The flag stays false on these returns, so a later
    // call can try again.
    if (!gui::Exists(kTipsWindow) || !gui::Exists(kMatchRoot)) return;
    ZURIRURI::CWidget tips = gui::Widget(kTipsWindow);
    gui::Widget(kMatchRoot).AddChild(&tips);
    tips.SetVisible(true);
    tips.SetAlwaysOnTop(true);
    Tips()->TipsLeave();
    Attached() = true;
}

void Detach() {
    if (!Attached()) return;
    // Cleared before the checks below, so that the next Attach works even if the GUI has already
    // gone.
    Attached() = false;
    CTipsPanel* tips = Tips();
    if (tips == nullptr || !ZURIRURI::IsInitialized() || !gui::Exists(kTipsWindow)) return;
    tips->TipsLeave();
    tips->Update();
    tips->ClearTip();
    ZURIRURI::CWidget window = gui::Widget(kTipsWindow);
    ZURIRURI::CWidget root = GlobalGUI()->GetRootWindow();
    // Without a valid global root the window is not moved.
    if (root.IsValid()) root.AddChild(&window);
}

bool IsAttached() {
    return Attached();
}

bool HasTip(const ORVOGUI::CEventArgs& args) {
    // User data 0x00030002 carries tip id 3; 0x00000002 has nothing in its high half and so no
    // tip.
    return EventUserData(args) > 0xFFFFu;
}

void SetMouseOutside(bool outside) {
    if (CMatchMode* mode = CMatchMode::Current()) mode->m_bInputEnabled = outside;
}

void InstallMatchHooks() {
    SetGuiMatchHooks(&g_Hooks);
}

void UninstallMatchHooks() {
    // Removes the hooks only while these are the ones installed, so a set put in by other code
    // survives.
    if (&GuiMatch() == &g_Hooks) SetGuiMatchHooks(nullptr);
}

}  // namespace hudtips
