// The local player's mouse, keyboard and pass keys made into the frame's outgoing commands, and
// the quick messages of the number keys. Commands act on the player only when they come back
// through the lockstep (MatchCommands.cpp); the pad is read in MatchPadInput.cpp.

#include <algorithm>
#include <cmath>
#include <string>

#include "data/SystemInfo.h"
#include "kernel/input.h"
#include "lockstep/FrameSync.h"
#include "match/MatchActors.h"
#include "match/MatchMode.h"
#include "match/MatchSound.h"
#include "state/GameContext.h"
#include "system/GameSystem.h"
#include "system/InputMap.h"
#include "system/NetCommand.h"
#include "system/ShortMessages.h"

namespace {

enum EKey : int32_t {
    KEY_SPACE = 57,
    KEY_LEFT = 203,
    KEY_RIGHT = 205,
    KEY_DOWN = 208,
    KEY_UP = 200,
    KEY_LEFT_ALT = 56,
    KEY_RIGHT_ALT = 184,
};

// The game system's key table and the kernel's device states.
// Mouse buttons take the codes 0x100 + button.
class CSystemKeys : public CMatchKeySource {
public:
    int32_t Trigger(int32_t code) const override {
        CGameSystem* system = GameSystem();
        if (system == nullptr) return 0;
        if (code >= 0x100 && code < 0x108) return system->m_MouseTrigger[code - 0x100];
        return code >= 0 && code < 256 ? system->m_KeyboardTrigger[code] : 0;
    }
    bool IsHeld(int32_t code) const override {
        if (code >= 0x100 && code < 0x108) return ORVO_CheckMousePress(unsigned(code - 0x100));
        return ORVO_CheckKeyboardPress(code);
    }
};

// A direction's vector: left and right along the input map's first basis vector (the screen's
// right), down and up along its second (up the screen).
OrvoVec3 DirectionVector(const CInputMap* map, int32_t code) {
    if (map == nullptr) return OrvoVec3(0.0f, 0.0f, 0.0f);
    const float* right = map->m_Forward;
    const float* up = map->m_Side;
    switch (code) {
        case KEY_LEFT:
            return OrvoVec3(-right[0], -right[1], -right[2]);
        case KEY_RIGHT:
            return OrvoVec3(right[0], right[1], right[2]);
        case KEY_DOWN:
            return OrvoVec3(-up[0], -up[1], -up[2]);
        default:
            return OrvoVec3(up[0], up[1], up[2]);
    }
}

const float kZero[3] = {0.0f, 0.0f, 0.0f};

const CMatchKeySource& Keys(const CMatchKeySource* source) {
    static const CSystemKeys systemKeys;
    if (source != nullptr) return *source;
    return systemKeys;
}

}  // namespace

int32_t MatchInput_FramesSinceLastRead(int64_t& lastCut) {
    CFrameSync* sync = GAMECLIENT != nullptr ? GAMECLIENT->FrameSync() : nullptr;
    const bool cutting = sync != nullptr && sync->GetRunState() == CFrameSync::STATE_RUNNING;
    const int64_t cut = cutting ? int64_t(sync->GetLocalFrame()) : -1;
    const int64_t last = lastCut;
    lastCut = cut;
    if (cut < 0 || last < 0 || cut < last) return 1;
    return int32_t(std::min<int64_t>(cut - last, kRunPeriod));
}

const CMatchKeySource& CMatchControls::KeySource() const {
    return Keys(m_pKeySource);
}

void CMatchControls::Tick() {
    m_KickWindow.Tick();
    m_ButtonWindow.Tick();
}

CKeyboardRunState& MatchMode_KeyboardState() {
    return OrvoGameContext().Part<CKeyboardRunState>();
}

void CMatchControls::ReadLocalInput(const int32_t cursor[2]) {
    m_Mode.Commands().m_CommandCount = 0;
    // The directions follow the view the player has now, also while the camera turns.
    m_Mode.View().FollowCameraView();
    ReadPassInput();
    const int32_t scheme = SYSTEMINFO != nullptr ? SYSTEMINFO->GetOption(OPTION_CONTROL_TYPE) : 0;
    if (scheme == 1)
        ReadKeyboardInput(cursor);
    else if (scheme == 2)
        HandlePadControl(cursor);
    else
        ReadMouseInput(cursor);
    m_Mode.HandleHotKeys();
}

void CMatchControls::ReadPassInput() {
    const CMatchKeySource& keys = Keys(m_pKeySource);
    CMatchGuiHooks& hooks = m_Mode.Panels().GuiHooks();
    const CMatchPanels::CPanelEntry& options = m_Mode.Panels().m_Panels[PANEL_OPTION];
    if (hooks.IsChatInputOpen() || !m_Mode.m_bPassEnabled ||
        (options.m_pPanel != nullptr && options.m_bVisible))
        return;
    if (keys.Trigger(KEY_LEFT_ALT) != 1 && keys.Trigger(KEY_RIGHT_ALT) != 1) return;
    CMatchPlayer* self = m_Mode.GetLocalPlayer();
    if (self == nullptr || COMMANDSTATE == nullptr) return;
    CMatchActor* holder = m_Mode.m_pBall != nullptr ? m_Mode.m_pBall->GetHolder() : nullptr;
    if (holder == self) {
        if (!COMMANDSTATE->CanAccept(11)) return;
        const OrvoVec3& at = self->GetPosition();
        const float h = self->GetHeading();
        const OrvoVec3 facing(std::sin(h), 0.0f, std::cos(h));
        int32_t best = -1;
        float bestDot = 0.0f;
        for (const auto& [slot, player] : m_Mode.m_Players) {
            if (player == self || player == nullptr || player->GetTeam() != self->GetTeam()) continue;
            OrvoVec3 d = player->GetPosition() - at;
            d.y = 0.0f;
            const float length = std::sqrt(d.x * d.x + d.z * d.z);
            if (length <= 0.0f) continue;
            const float dot = (d.x * facing.x + d.z * facing.z) / length;
            if (best == -1 || dot > bestDot) {
                best = slot;
                bestDot = dot;
            }
        }
        if (best != -1) {
            const float target[3] = {float(best), float(best), float(best)};
            m_Mode.Commands().QueueCommand(11, target, 1);
        } else {
            const float ahead[3] = {at.x + 5.0f * facing.x, at.y, at.z + 5.0f * facing.z};
            m_Mode.Commands().QueueCommand(11, ahead, 0);
        }
        return;
    }
    if (!COMMANDSTATE->CanAccept(14)) return;
    int32_t holderSlot = -1;
    for (const auto& [slot, player] : m_Mode.m_Players)
        if (player != nullptr && player == holder) holderSlot = slot;
    if (holderSlot >= 0) {
        const float target[3] = {float(holderSlot), float(holderSlot), float(holderSlot)};
        m_Mode.Commands().QueueCommand(14, target, 1, false);
    }
    COMMANDSTATE->Accept(14);
}

void CMatchControls::ReadKeyboardInput(const int32_t cursor[2]) {
    const CMatchKeySource& keys = Keys(m_pKeySource);
    CMatchGuiHooks& hooks = m_Mode.Panels().GuiHooks();
    const bool chatOpen = hooks.IsChatInputOpen();
    CMatchPlayer* self = m_Mode.GetLocalPlayer();
    // A direction is its arrow key or any input the key and pad map binds to it (the letter
    // keys W, A, S and D by default).
    const CInputMap* map = m_pInputMap;
    auto trigger = [&keys, map](int32_t code) {
        const int32_t key = keys.Trigger(code);
        if (key != 0 || map == nullptr) return key;
        return map->IsPressed(uint32_t(code)) ? 2 : map->IsDown(uint32_t(code)) ? 1 : 0;
    };
    auto held = [&keys, map](int32_t code) {
        return keys.IsHeld(code) || (map != nullptr && map->GetState(uint32_t(code)) != 0);
    };
    CKeyboardRunState& run = MatchMode_KeyboardState();
    const int32_t inputFrames = MatchInput_FramesSinceLastRead(run.m_InputFrame);
    if (m_Mode.m_bInputEnabled && !chatOpen && self != nullptr) {
        OrvoVec3 point = self->GetPosition();
        // 1. Directions that went down.
        for (int32_t code : {KEY_LEFT, KEY_RIGHT, KEY_DOWN, KEY_UP}) {
            if (trigger(code) != 2) continue;
            run.m_bChanged = true;
            if (run.m_bRunning) {
                ++run.m_HeldCount;
                continue;
            }
            point = point + DirectionVector(m_pInputMap, code);
            run.m_bRunning = true;
            ++run.m_HeldCount;
            m_Mode.Commands().QueueCommand(0, point.ToFloatPtr(), 0);
        }
        // 2. The run goes on at every change and every sixth input frame. A read that comes
        // after several input frames keeps the rest of the period, so the renewals keep their
        // pace in input frames however the frames shown fall.
        if (run.m_bRunning) {
            bool due = run.m_bChanged;
            if (!due && (run.m_FrameCounter += inputFrames) >= kRunPeriod) {
                run.m_FrameCounter %= kRunPeriod;
                due = true;
            }
            if (due) {
                for (int32_t code : {KEY_LEFT, KEY_UP, KEY_DOWN, KEY_RIGHT})
                    if (held(code)) point = point + DirectionVector(m_pInputMap, code);
                m_Mode.Commands().QueueCommand(7, point.ToFloatPtr(), 1);
                run.m_bChanged = false;
            }
        }
        // 3. Directions that came up; the last one stops the run a step further along it.
        for (int32_t code : {KEY_LEFT, KEY_RIGHT, KEY_UP, KEY_DOWN}) {
            if (trigger(code) != 1 || !run.m_bRunning) continue;
            const int32_t held = run.m_HeldCount--;
            run.m_bChanged = true;
            if (held != 1) continue;
            point = point + DirectionVector(m_pInputMap, code);
            m_Mode.Commands().QueueCommand(2, point.ToFloatPtr(), 0);
            run.m_bRunning = false;
        }
        if (run.m_bRunning) {
            bool anyHeld = false;
            for (int32_t code : {KEY_LEFT, KEY_RIGHT, KEY_DOWN, KEY_UP}) anyHeld = anyHeld || held(code);
            if (!anyHeld) {
                m_Mode.Commands().QueueCommand(2, point.ToFloatPtr(), 0);
                run.m_HeldCount = 0;
                run.m_bRunning = false;
            }
        }
        // 4. Quick messages.
        ReadQuickMessages();
    }
    OrvoVec3 ground;
    const bool overChat = chatOpen && cursor[0] > 6 && cursor[0] < 330 && cursor[1] > 254 && cursor[1] < 504;
    if (!overChat && AimPoint(cursor, ground)) m_RingPoint = ground;
    // The shot at the goal (with the ball) or the tackle (without) carries no point, so it does
    // not wait for the pointer to lie over the pitch: a player who steers by the keys leaves the
    // mouse wherever it is, over the sky or off the window.
    if (!chatOpen && keys.Trigger(KEY_SPACE) == 2) m_Mode.Commands().QueueCommand(12, kZero, 0, false);
}

void CMatchControls::ReadMouseInput(const int32_t cursor[2]) {
    const CMatchKeySource& keys = Keys(m_pKeySource);
    CMatchGuiHooks& hooks = m_Mode.Panels().GuiHooks();
    const bool chatOpen = hooks.IsChatInputOpen();
    OrvoVec3 ground;
    if (chatOpen && cursor[0] > 6 && cursor[0] < 330 && cursor[1] > 254 && cursor[1] < 504) return;
    int32_t left = keys.Trigger(0x100), right = keys.Trigger(0x101);
    if (!AimPoint(cursor, ground)) {
        // Over the sky nothing begins, but a button let go there still ends what its press
        // began (a run, a charged kick), at the last point aimed at: a lost release would leave
        // the player charging with the ball for good.
        if (left != 1 && right != 1) return;
        left = left == 1 ? 1 : 0;
        right = right == 1 ? 1 : 0;
        ground = m_LastAim;
    }
    const float* at = ground.ToFloatPtr();
    CButtonCooldown& a = m_KickWindow;
    CButtonCooldown& b = m_ButtonWindow;
    auto moveRing = [this, &ground] { m_RingPoint = ground; };
    // The left button.
    const bool leftHeld = keys.IsHeld(0x100), rightHeld = keys.IsHeld(0x101);
    if (m_Mode.m_bInputEnabled && left == 2) {
        b.Reset(0);
        MatchSound_Play3DAt("ACA_ClickGround", ground);
        m_Mode.Commands().QueueCommand(0, at, 0);
        a.Reset(0);
    } else if (m_Mode.m_bInputEnabled && leftHeld && left != 1) {
        if (!b.IsReady(0)) {
            m_Mode.Commands().QueueCommand(8, kZero, 0);
        } else {
            m_Mode.Commands().QueueCommand(7, at, 0);
        }
        b.Reset(0);
        moveRing();
    } else if (left == 1) {
        b.Start(0);
        if (a.IsReady(0)) {
            m_Mode.Commands().QueueCommand(7, at, 1);
            a.Start(0);
        } else {
            m_Mode.Commands().QueueCommand(2, kZero, 0);
        }
        moveRing();
    }
    // Right button.
    if (m_Mode.m_bInputEnabled && right == 2) {
        MatchSound_Play3DAt("ACA_ClickGround", ground);
        a.Reset(1);
        m_Mode.Commands().QueueCommand(3, at, 1);
    } else if (rightHeld && right != 1) {
        if (m_pPlayerArrow != nullptr) m_pPlayerArrow->Refresh(ground);
    } else if (right == 1) {
        if (!(a.IsReady(1) && m_Mode.Commands().QueueCommand(10, at, 1)))
            m_Mode.Commands().QueueCommand(4, at, 1);
        a.Start(1);
    }
    if (chatOpen) return;
    const CMatchPanels::CPanelEntry& options = m_Mode.Panels().m_Panels[PANEL_OPTION];
    if (keys.Trigger(KEY_SPACE) == 2 && !(options.m_pPanel != nullptr && options.m_bVisible))
        m_Mode.Commands().QueueCommand(12, kZero, 0, false);
    ReadQuickMessages();
}

bool CMatchControls::AimPoint(const int32_t cursor[2], OrvoVec3& out) {
    if (!m_Mode.View().PickFromScreen(cursor, out) && !m_Mode.View().PickGroundLevel(cursor, out))
        return false;
    m_LastAim = out;
    return true;
}

void CMatchControls::ReadQuickMessages() {
    const CMatchKeySource& keys = Keys(m_pKeySource);
    const CMatchPanels::CPanelEntry& options = m_Mode.Panels().m_Panels[PANEL_OPTION];
    const bool replay = SYSTEMINFO != nullptr && SYSTEMINFO->m_IsReplay;
    if (replay || (options.m_pPanel != nullptr && options.m_bVisible)) return;
    int32_t number = 0;
    for (int32_t n = 1; n <= 9; ++n)
        if (keys.Trigger(n + 1) == 1) number = n;
    if (number == 0) return;
    m_strLastQuickMessage = ShortMessages_Read(number);
    CMatchGuiHooks& hooks = m_Mode.Panels().GuiHooks();
    hooks.SendQuickMessage(m_strLastQuickMessage);
    if (CMatchPlayer* self = m_Mode.GetLocalPlayer())
        MatchSound_Play3DAt("ACA_ClickGround", self->GetPosition());
}
