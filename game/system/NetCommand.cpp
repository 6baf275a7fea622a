/*
 * Converts a match command between its fields and nine wire bytes, and keeps the local state that
 * decides which command may start. Serialize and Unserialize only move the bytes; Pack and Unpack
 * do the conversion and must agree on the layout. A caller asks CanAccept first and then reports
 * the command with Accept, which does not check again. Tick has to follow once per logic frame, or
 * the waits do not end.
 */
#include "system/NetCommand.h"

#include <cmath>

#include "data/GameSettings.h"
#include "platform/ByteOrder.h"

namespace {
// Start divides by the result, so missing settings or a rate of 0 give 60.
uint32_t LogicRate() {
    const uint32_t fps = SETTINGS ? SETTINGS->GetFps() : 60u;
    return fps ? fps : 60u;
}
}  // namespace

// ---- CNetCommand ----

CNetCommand::CNetCommand()
    : m_Seq(0), m_Type(-1), m_WireType(0), m_Target(-1), m_WireTarget(0), m_Pos{}, m_PackedPos{}, m_Flag(0) {}

// The base is default-constructed and operator= leaves it alone, so a copy takes over the
// command's fields but nothing the base class holds.
CNetCommand::CNetCommand(const CNetCommand& other) : ORVO_CSerialObject() {
    *this = other;
}

CNetCommand& CNetCommand::operator=(const CNetCommand& other) {
    if (this == &other) return *this;
    m_Seq = other.m_Seq;
    m_Type = other.m_Type;
    m_WireType = other.m_WireType;
    m_Target = other.m_Target;
    m_WireTarget = other.m_WireTarget;
    for (int i = 0; i < 3; ++i) {
        m_Pos[i] = other.m_Pos[i];
        m_PackedPos[i] = other.m_PackedPos[i];
    }
    m_Flag = other.m_Flag;
    return *this;
}

void CNetCommand::Set(int32_t seq, int32_t type, int32_t target, const float pos[3], uint8_t flag) {
    m_Seq = seq;
    m_Type = type;
    m_Target = target;
    for (int i = 0; i < 3; ++i) m_Pos[i] = pos ? pos[i] : 0.0f;
    m_Flag = flag;
}

void CNetCommand::Set(int32_t seq, int32_t type, int32_t target) {
    Set(seq, type, target, nullptr, 0);
}

int16_t CNetCommand::PackCoordinate(float value) {
    const float product = value * kPackScale;
    // Truncation toward zero of any finite product, keeping the low 16 bits (a far position
    // wraps as on the wire; one past the integer range or not a number packs as 0).
    if (!(std::fabs(product) < 9.0e18f)) return 0;
    // For example 10.0 gives 3276.7, is stored as 3276 and reads back as about 9.998; 101.0 gives
    // 33094, wraps to -32442 and reads back as about -99. The step through int64_t is needed
    // because converting a float straight to a 16-bit type is undefined when the value does not
    // fit.
    return int16_t(uint16_t(uint64_t(int64_t(product))));
}

float CNetCommand::UnpackCoordinate(int16_t packed) {
    return float(packed) * kUnpackScale;
}

void CNetCommand::Pack(uint8_t out[kWireSize]) {
    for (int i = 0; i < 3; ++i) m_PackedPos[i] = PackCoordinate(m_Pos[i]);
    // Only the low byte travels: the default -1 is sent as 255, and Unpack yields 255, not -1.
    m_WireType = uint8_t(m_Type);
    m_WireTarget = uint8_t(m_Target);
    out[0] = m_WireType;
    out[1] = m_WireTarget;
    for (int i = 0; i < 3; ++i) platform::StoreU16LE(out + 2 + 2 * i, uint16_t(m_PackedPos[i]));
    out[8] = m_Flag;
}

void CNetCommand::Unpack(const uint8_t in[kWireSize]) {
    m_WireType = in[0];
    m_WireTarget = in[1];
    for (int i = 0; i < 3; ++i) {
        m_PackedPos[i] = int16_t(platform::LoadU16LE(in + 2 + 2 * i));
        m_Pos[i] = UnpackCoordinate(m_PackedPos[i]);
    }
    m_Flag = in[8];
    m_Type = m_WireType;
    m_Target = m_WireTarget;
    m_Seq = 0;
}

bool CNetCommand::Serialize() {
    uint8_t bytes[kWireSize];
    Pack(bytes);
    return Write(bytes, kWireSize);
}

bool CNetCommand::Unserialize() {
    uint8_t bytes[kWireSize];
    // Reading into a local buffer first leaves the command's fields unchanged when the read fails.
    if (!Read(bytes, kWireSize)) return false;
    Unpack(bytes);
    return true;
}

// ---- CCommandState ----

CCommandState::CCommandState() : m_CmdState(0), m_CoolDown(0) {
    m_ContextEntry.Enter(OrvoGameContext().Slot<CCommandState>(), this);
}

CCommandState::~CCommandState() {
    m_ContextEntry.Leave();
}

bool CCommandState::CanAccept(uint32_t type) const {
    switch (type) {
        case 0:
        case 7:
            return m_CmdState == 0 || m_CmdState == 1;
        case 8:
            return m_CmdState == 2;
        case 2:
            return m_CmdState == 1 || m_CmdState == 2;
        case 3:
        case 4:
        case 10:
        case 11:
        case 12:
        case 14:
            return m_CmdState != 4;
        default:
            return false;
    }
}

void CCommandState::Accept(uint32_t type) {
    switch (type) {
        case 0:
        case 7:
        case 8:
            // CanAccept lets type 8 through only in state 2, where this line changes nothing;
            // types 0 and 7 turn 0 into 1 and leave 1 as it is.
            if (m_CmdState == 0) m_CmdState = 1;
            break;
        case 2:
            if (m_CmdState == 1)
                m_CmdState = 0;
            else if (m_CmdState == 2)
                m_CmdState = 3;
            break;
        case 4:
        case 10:
        case 11:
        case 12:
        case 14: {
            const int32_t rate = int32_t(LogicRate());
            m_CmdState = 4;
            // The count grows with the square of the rate: 60 gives 60 frames, 30 gives 15. The
            // state ends on the tick that takes the counter below 0, so 60 lasts 61 ticks.
            m_CoolDown = rate * rate / 60;
            break;
        }
        default:
            break;
    }
}

void CCommandState::Tick() {
    if (m_CmdState != 4) return;
    if (--m_CoolDown < 0) m_CmdState = 0;
}

// ---- CButtonCooldown ----

CButtonCooldown::CButtonCooldown(int32_t duration)
    : m_Duration(duration), m_Counter{0, 0}, m_Open{false, false} {}

void CButtonCooldown::Reset(int32_t index) {
    if (index != 0 && index != 1) return;
    m_Counter[index] = 0;
    m_Open[index] = true;
}

bool CButtonCooldown::IsReady(int32_t index) const {
    return (index == 0 || index == 1) && m_Open[index];
}

void CButtonCooldown::Start(int32_t index) {
    if (index != 0 && index != 1) return;
    m_Open[index] = false;
    m_Counter[index] = int32_t(60u / LogicRate() + uint32_t(m_Duration));
}

void CButtonCooldown::Tick() {
    const int index = m_Open[0] ? 0 : m_Open[1] ? 1 : -1;
    if (index < 0) return;
    // With a duration of 3 the first three ticks raise the counter from 0 to 3 and the fourth
    // closes the window. Window 1 does not count while window 0 is open.
    if (m_Counter[index]++ >= m_Duration) m_Open[index] = false;
}
