#pragma once

// One match command and the two local gates of the own input.
//
// CNetCommand: what a player does (type), which player does it (room slot), an optional
// position and a flag; 9 bytes on the wire through the kernel's serialiser:
//   type (u8), target slot (u8), x, y, z (i16 each, v x 327.67 truncated, low 16 bits), flag (u8)
// Read back, a position is packed x 0.0030518507; type and target are the bytes; the running
// number is the sender's own and does not travel.
//
// CCommandState: which command types the own input may start now (states 0-4, state 4 a
// cool-down of fps x fps / 60 frames). CButtonCooldown: two frame windows per button that tell
// short presses from held buttons and double presses. Both run on the own peer only: what they
// allow travels as commands.

#include <cstdint>

#include "kernel/serialize.h"
#include "state/GameContext.h"

class CNetCommand : public ORVO_CSerialObject {
public:
    static constexpr uint32_t kWireSize = 9;
    static constexpr float kPackScale = 327.67f;
    static constexpr float kUnpackScale = 0.0030518507f;

    CNetCommand();
    CNetCommand(const CNetCommand& other);
    CNetCommand& operator=(const CNetCommand& other);
    ~CNetCommand() override = default;

    void Set(int32_t seq, int32_t type, int32_t target, const float pos[3], uint8_t flag);
    void Set(int32_t seq, int32_t type, int32_t target);

    bool Serialize() override;
    bool Unserialize() override;
    unsigned SelfSize() override { return 56; }

    // The 9 bytes without a serialiser (what Serialize writes).
    void Pack(uint8_t out[kWireSize]);
    void Unpack(const uint8_t in[kWireSize]);
    static int16_t PackCoordinate(float value);
    static float UnpackCoordinate(int16_t packed);

    int32_t m_Seq;
    int32_t m_Type;
    uint8_t m_WireType;
    int32_t m_Target;
    uint8_t m_WireTarget;
    float m_Pos[3];
    int16_t m_PackedPos[3];
    uint8_t m_Flag;
};

class CCommandStateBase {
public:
    virtual ~CCommandStateBase() = default;
};

class CCommandState : public CCommandStateBase {
public:
    // Becomes the current command state.
    CCommandState();
    ~CCommandState() override;

    bool CanAccept(uint32_t type) const;
    void Accept(uint32_t type);
    // Once per logic frame: the cool-down of state 4 runs down; below 0 the state is 0 again.
    void Tick();

    uint8_t m_CmdState;
    int32_t m_CoolDown;

private:
    CGameEntry m_ContextEntry;
};

// `COMMANDSTATE` (a member of the game's context, state/GameContext.h) is the current command state; null
// while none exists.

class CButtonCooldown {
public:
    explicit CButtonCooldown(int32_t duration);
    virtual ~CButtonCooldown() = default;

    // Window 0 or 1 (other indexes are ignored).
    void Reset(int32_t index);
    bool IsReady(int32_t index) const;
    void Start(int32_t index);
    // Once per logic frame: window 0 when open, else window 1 when open; an open window closes
    // on the tick after it reached its duration.
    void Tick();

    int32_t m_Duration;
    int32_t m_Counter[2];
    bool m_Open[2];
};
