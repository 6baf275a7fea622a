#pragma once

// The local player's controls in a match: the frame's keys, mouse buttons and pad read by the
// player's control scheme (option 0: 0 mouse, 1 keyboard, 2 pad) and the pass keys, made into
// the frame's commands (MatchCommands.h); the quick messages of the number keys; the ground
// ring under the cursor, the aim marker and the direction arrow. Nothing here moves the player:
// the commands act when they come back through the lockstep.
//
// Owned by its match mode, whose players, ball, panels, view and command queue it uses. Main
// thread only.

#include <cstdint>
#include <string>

#include "Math/OrvoVector.h"
#include "system/NetCommand.h"

class CInputMap;
class CMatchMode;
class OrvoNode;

// The keys as the match input reads them: the trigger of the frame (2 went down, 1 came up, 0
// neither) and the device state of a DirectInput key code; mouse button n is code 0x100 + n.
class CMatchKeySource {
public:
    virtual ~CMatchKeySource() = default;
    virtual int32_t Trigger(int32_t code) const = 0;
    virtual bool IsHeld(int32_t code) const = 0;
};

// The own player's direction arrow.
class CMatchPlayerArrow {
public:
    virtual ~CMatchPlayerArrow() = default;
    virtual void Refresh(const OrvoVec3& target) = 0;
};

class CMatchControls {
public:
    explicit CMatchControls(CMatchMode& mode) : m_Mode(mode) {}
    CMatchControls(const CMatchControls&) = delete;
    CMatchControls& operator=(const CMatchControls&) = delete;

    // The frame's local input: the outgoing control count starts at 0, the input map follows
    // the view, the pass keys, then the control scheme's reader, then the mode's hot keys.
    void ReadLocalInput(const int32_t cursor[2]);
    // The pass keys (either Alt): a pass to the team mate the player faces most, or ahead; a
    // call for the ball to the mate who holds it.
    void ReadPassInput();
    void ReadKeyboardInput(const int32_t cursor[2]);
    void ReadMouseInput(const int32_t cursor[2]);
    void HandlePadControl(const int32_t cursor[2]);
    // The number keys 1-9: the highest released one's quick message goes to the chat.
    void ReadQuickMessages();
    // The button windows' frame.
    void Tick();

    // Where the keys come from (null: the game system's key table and the kernel's states).
    void SetKeySource(CMatchKeySource* source) { m_pKeySource = source; }
    const CMatchKeySource& KeySource() const;

    CInputMap* m_pInputMap = nullptr;
    CButtonCooldown m_KickWindow{10};
    CButtonCooldown m_ButtonWindow{10};
    OrvoNode* m_pAimMarker = nullptr;
    CMatchPlayerArrow* m_pPlayerArrow = nullptr;
    float m_LastCursor[2] = {};
    // The chat line a quick message sends (tests read it).
    std::u16string m_strLastQuickMessage;
    // Where the ground ring under the cursor stands.
    OrvoVec3 m_RingPoint{0.0f, 0.0f, 0.0f};

private:
    // The point the cursor aims at: the pitch under it, else the ground's level beyond the
    // pitch's edge; it becomes the last point aimed at. False over the sky.
    bool AimPoint(const int32_t cursor[2], OrvoVec3& out);

    CMatchMode& m_Mode;
    CMatchKeySource* m_pKeySource = nullptr;
    // Where a button let go over the sky ends what its press began.
    OrvoVec3 m_LastAim{0.0f, 0.0f, 0.0f};
};

// The pad's control state, shared by every mode: a part of the game's context.
struct CPadControlState {
    bool m_bMoving = false;
    int32_t m_HeldCount = 0;
    // Input frames since the move's point was last renewed, and the own input frames the
    // exchange had cut at the last read (-1: none ran), as the keyboard's run counts them.
    int32_t m_FrameCounter = 0;
    int64_t m_InputFrame = -1;
    bool m_bChanged = false;
    float m_AimTarget[3] = {};
    float m_AimDirection[3] = {};
};
CPadControlState& MatchMode_PadState();

// The keyboard's run state, shared by every mode: a part of the game's context. The run's
// point is renewed every sixth input frame of the match (the frames its exchange cuts, whose
// commands the match takes), not every sixth frame shown, so that the same hold runs the player
// as far at any frame rate.
struct CKeyboardRunState {
    bool m_bRunning = false;
    int32_t m_HeldCount = 0;
    bool m_bChanged = false;
    // Input frames since the run's point was last renewed.
    int32_t m_FrameCounter = 0;
    // The own input frames the exchange had cut at the last read of the keys (-1: none ran).
    int64_t m_InputFrame = -1;
};
CKeyboardRunState& MatchMode_KeyboardState();

// A held direction's point is renewed every this many input frames, by the keys and the pad.
inline constexpr int32_t kRunPeriod = 6;

// The input frames since the last read of the controls, which left `lastCut`: the own frames
// the match's exchange cut meanwhile (none when the read comes again within a frame, several
// when frames are shown slower than it cuts them); one a read where no exchange runs (a relayed
// match takes each read's input as a frame of its own). A jump after a stall counts as a
// period at most.
int32_t MatchInput_FramesSinceLastRead(int64_t& lastCut);
