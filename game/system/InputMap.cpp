/*
 * Resolves logical input codes to physical inputs and reads them from per-frame device buffers. A
 * query finds the code's bindings, DeviceBuffers picks the caller's buffers or the game system's,
 * and an input outside its device's range reads as 0. Separately, UpdateBasis turns the camera's
 * yaw into two ground vectors. The match handler passes events to the receiver registered for the
 * current mode type, in a table shared by all handlers.
 */
#include "system/InputMap.h"

#include <algorithm>

#include "Math/OrvoMath.h"
#include "data/SystemInfo.h"
#include "system/GameSystem.h"

namespace {

// Indexed directly by mode type 1 to 4; slot 0 stays null because SetModeTarget rejects it.
ORVO_COnBasicEvent* g_ModeTargets[5] = {};

struct CDefault {
    uint32_t code;
    // Up to two physical inputs for one code; -1 marks an empty slot, which the binding loops
    // skip.
    int32_t inputs[2];
};

// Logical code -> DirectInput key codes (arrows and W/A/S/D).
const CDefault kKeyboardDefaults[] = {
    {203, {203, 30}},
    {205, {205, 32}},
    {200, {200, 17}},
    {208, {208, 31}},
};

// Logical code -> pad inputs, in the order they are bound.
const CDefault kPadDefaults[] = {
    {8205, {130, -1}}, {8206, {131, -1}}, {8208, {128, -1}},  {8209, {129, -1}},
    {8210, {132, -1}}, {8212, {133, -1}}, {8211, {134, -1}},  {8213, {135, -1}},
    {8193, {6, -1}},   {8195, {7, -1}},   {8203, {146, 147}}, {8204, {144, 145}},
};

}  // namespace

// The held flags are left alone: a trigger describes a single frame, while a held input may last
// over many.
void CInputBuffers::ClearTriggers() {
    std::fill(std::begin(keyTrigger), std::end(keyTrigger), 0);
    std::fill(std::begin(mouseTrigger), std::end(mouseTrigger), 0);
    std::fill(std::begin(padTrigger), std::end(padTrigger), 0);
}

// ---- CInputMap ----

CInputMap::CInputMap(int32_t viewKind, const CInputBuffers* buffers)
    : m_Forward{0.0f, 0.0f, 16.0f},
      m_Side{-16.0f, 0.0f, 0.0f},
      m_ViewKind(viewKind),
      m_Half(0),
      m_Yaw(0.0f),
      m_pBuffers(buffers) {
    // Both tables go into one map. Their codes do not overlap (200 to 208 for keys, 8193 to 8213
    // for the pad), so a new map answers for both devices.
    BindKeyboardTable();
    BindPadTable();
}

// Bindings add up and duplicates are not filtered; a repeated one changes no answer, since the
// queries need just one binding that matches.
bool CInputMap::Bind(uint32_t code, int32_t input, int32_t device) {
    auto it = m_Bindings.find(code);
    if (it != m_Bindings.end()) {
        it->second.push_back(CBinding{input, device});
        return true;
    }
    m_Bindings[code].push_back(CBinding{input, device});
    return false;
}

void CInputMap::BindKeyboardTable() {
    for (const CDefault& d : kKeyboardDefaults)
        for (int32_t input : d.inputs)
            if (input >= 0) Bind(d.code, input, DEVICE_KEYBOARD);
}

void CInputMap::BindPadTable() {
    for (const CDefault& d : kPadDefaults)
        for (int32_t input : d.inputs)
            if (input >= 0) Bind(d.code, input, DEVICE_PAD);
}

// This clears every binding, including pad and mouse ones, so only the keyboard defaults answer
// afterwards. BindPadDefaults does the reverse, and calling both leaves the later one's table.
void CInputMap::BindKeyboardDefaults() {
    m_Bindings.clear();
    BindKeyboardTable();
}

void CInputMap::BindPadDefaults() {
    m_Bindings.clear();
    BindPadTable();
}

namespace {

// A device's buffers: the given ones, else the game system's, which the kernel fills every logic
// frame (none without a game system).
struct CDeviceBuffers {
    // The defaults stand for "no device": with size 0 every index fails the range check, so the
    // null pointers are never read.
    const bool* state = nullptr;
    const uint8_t* trigger = nullptr;
    uint32_t size = 0;
};

CDeviceBuffers DeviceBuffers(const CInputBuffers* buffers, int32_t device) {
    if (buffers != nullptr) {
        switch (device) {
            case CInputMap::DEVICE_MOUSE:
                return {buffers->mouseState, buffers->mouseTrigger, CInputBuffers::kMouseButtons};
            case CInputMap::DEVICE_KEYBOARD:
                return {buffers->keyState, buffers->keyTrigger, CInputBuffers::kKeys};
            case CInputMap::DEVICE_PAD:
                return {buffers->padState, buffers->padTrigger, CInputBuffers::kPadInputs};
            default:
                return {};
        }
    }
    const CGameSystem* system = GameSystem();
    if (system == nullptr) return {};
    // Triggers are one byte per input, so sizeof is the number of inputs. If a system buffer
    // changes its size the build stops, instead of the range checks using a wrong limit.
    static_assert(sizeof system->m_KeyboardTrigger == CInputBuffers::kKeys, "the kernel's keyboard buffer");
    static_assert(sizeof system->m_MouseTrigger == CInputBuffers::kMouseButtons, "the kernel's mouse buffer");
    static_assert(sizeof system->m_JoystickTrigger == CInputBuffers::kPadInputs, "the kernel's pad buffer");
    switch (device) {
        case CInputMap::DEVICE_MOUSE:
            return {system->m_MouseState, system->m_MouseTrigger, CInputBuffers::kMouseButtons};
        case CInputMap::DEVICE_KEYBOARD:
            return {system->m_KeyboardState, system->m_KeyboardTrigger, CInputBuffers::kKeys};
        case CInputMap::DEVICE_PAD:
            return {system->m_JoystickState, system->m_JoystickTrigger, CInputBuffers::kPadInputs};
        default:
            return {};
    }
}

}  // namespace

uint8_t CInputMap::Trigger(const CBinding& b) const {
    const CDeviceBuffers device = DeviceBuffers(m_pBuffers, b.device);
    if (b.input < 0 || uint32_t(b.input) >= device.size) return 0;
    return device.trigger[b.input];
}

uint8_t CInputMap::Held(const CBinding& b) const {
    const CDeviceBuffers device = DeviceBuffers(m_pBuffers, b.device);
    if (b.input < 0 || uint32_t(b.input) >= device.size) return 0;
    return device.state[b.input] ? 1 : 0;
}

// True only in the frame an input goes down (trigger 2); a key held since an earlier frame does
// not count. One matching binding is enough.
bool CInputMap::IsPressed(uint32_t code) const {
    auto it = m_Bindings.find(code);
    if (it == m_Bindings.end()) return false;
    for (const CBinding& b : it->second)
        if (Trigger(b) == 2) return true;
    return false;
}

// Answers for the release: trigger 1 marks an input that went up this frame. Use GetState to ask
// whether an input is being held.
bool CInputMap::IsDown(uint32_t code) const {
    auto it = m_Bindings.find(code);
    if (it == m_Bindings.end()) return false;
    for (const CBinding& b : it->second)
        if (Trigger(b) == 1) return true;
    return false;
}

uint8_t CInputMap::GetState(uint32_t code) const {
    auto it = m_Bindings.find(code);
    if (it == m_Bindings.end()) return 0;
    uint8_t state = 0;
    // Held gives 0 or 1, so the result is 1 while at least one binding is held. Code 203, bound to
    // keys 203 and 30, stays 1 when one of the two is let go.
    for (const CBinding& b : it->second) state |= Held(b);
    return state;
}

void CInputMap::UpdateBasis(float viewYaw) {
    // Seen through a camera looking along f = (sin y, 0, cos y), the screen's up on the ground is f
    // and its right is up x f = (cos y, 0, -sin y): the basis of the angle a = y + pi/2,
    // (16 sin a, 0, 16 cos a) and (-16 cos a, 0, 16 sin a).
    const float s = OrvoMath::Sin(viewYaw);
    const float c = OrvoMath::Cos(viewYaw);
    m_Yaw = viewYaw;
    // At yaw 0 (s = 0, c = 1) this gives m_Forward (16, 0, 0) and m_Side (0, 0, 16). At yaw pi/2
    // (s = 1, c = 0) it gives (0, 0, -16) and (16, 0, 0).
    m_Forward[0] = 16.0f * c;
    m_Forward[1] = 0.0f;
    m_Forward[2] = -16.0f * s;
    m_Side[0] = 16.0f * s;
    m_Side[1] = 0.0f;
    m_Side[2] = 16.0f * c;
}

// ---- CMatchInputHandler ----

CMatchInputHandler::CMatchInputHandler() : ORVO_COnBasicEvent(0, "Unknown") {}

void CMatchInputHandler::SetModeTarget(int32_t modeType, ORVO_COnBasicEvent* target) {
    // Other mode types are ignored without notice. The table keeps a plain pointer, so a receiver
    // has to be replaced or set to null before it is destroyed.
    if (modeType >= 1 && modeType <= 4) g_ModeTargets[modeType] = target;
}

ORVO_COnBasicEvent* CMatchInputHandler::Target() {
    // Without SYSTEMINFO the mode counts as 0, which has no receiver, and the event is dropped.
    const int32_t mode = SYSTEMINFO ? SYSTEMINFO->m_ModeType : 0;
    return mode >= 1 && mode <= 4 ? g_ModeTargets[mode] : nullptr;
}

// Each generated method calls the receiver's method of the same name, ignores what it returns and
// answers 1, even when there is no receiver.
#define ORVO_FORWARD_EVENT(name)                                    \
    unsigned CMatchInputHandler::name(ORVO_UEvent* e) {             \
        if (ORVO_COnBasicEvent* target = Target()) target->name(e); \
        return 1;                                                   \
    }
ORVO_FORWARD_EVENT(OnKeyboardKeyDown)
ORVO_FORWARD_EVENT(OnKeyboardKeyUp)
ORVO_FORWARD_EVENT(OnMouseBtnUp)
ORVO_FORWARD_EVENT(OnMouseMove)
ORVO_FORWARD_EVENT(OnMouseWheelRoll)
ORVO_FORWARD_EVENT(OnMouseDragStart)
ORVO_FORWARD_EVENT(OnMouseDragMove)
ORVO_FORWARD_EVENT(OnMouseDragEnd)
ORVO_FORWARD_EVENT(OnMouseClick)
ORVO_FORWARD_EVENT(OnJoystickKeyDown)
ORVO_FORWARD_EVENT(OnJoystickKeyUp)
#undef ORVO_FORWARD_EVENT
