/*
 * Hands out the state of keyboard, mouse and joystick as one block per read. GetState checks the
 * buffer, the acquired flag and the connection in that order, then calls the derived class's
 * ReadState. Keyboard and mouse read the shared InputState that MessagePump fills, so they depend
 * on the pump being run; the joystick asks SDL directly, and its Poll refreshes what ReadState
 * will see. A lost connection clears the acquired flag, so the caller must acquire again before
 * the next read.
 */
#include "platform/InputDevice.h"

#include <SDL.h>

#include <cstring>

#include "platform/MessagePump.h"
#include "platform/Window.h"

namespace platform {

// Calls OnAcquired on a real change only, so keyboard and mouse switch SetRead on and off in
// matched pairs.
void InputDevice::SetAcquired(bool acquired) {
    if (m_bAcquired == acquired) return;
    m_bAcquired = acquired;
    OnAcquired(acquired);
}

int32_t InputDevice::Acquire() {
    // The connection is tested before the flag: a device still marked acquired after its window
    // went away must report the loss, not kDeviceNoEffect.
    if (!IsConnected()) {
        SetAcquired(false);
        return kDeviceInputLost;
    }
    if (m_bAcquired) return kDeviceNoEffect;
    SetAcquired(true);
    return kDeviceOk;
}

int32_t InputDevice::Unacquire() {
    if (!m_bAcquired) return kDeviceNoEffect;
    SetAcquired(false);
    return kDeviceOk;
}

int32_t InputDevice::Poll() {
    if (!m_bAcquired) return kDeviceNotAcquired;
    if (!IsConnected()) {
        SetAcquired(false);
        return kDeviceInputLost;
    }
    return kDeviceNoEffect;
}

int32_t InputDevice::GetState(void* out, size_t size) {
    if (out == nullptr || size != StateSize()) return kDeviceFail;
    if (!m_bAcquired) return kDeviceNotAcquired;
    if (!IsConnected()) {
        SetAcquired(false);
        return kDeviceInputLost;
    }
    ReadState(out);
    return kDeviceOk;
}

// ---------------------------------------------------------------------------------------------

KeyboardDevice::KeyboardDevice(const Window* window) : m_nWindow(window != nullptr ? window->GetId() : 0) {}

KeyboardDevice::~KeyboardDevice() {
    // Calls OnAcquired here because the base destructor could no longer reach this class's
    // override; without it the shared key state would stay marked as being read.
    if (m_bAcquired) OnAcquired(false);
}

// While the keyboard is read, typed text waits for the keys typed before it.
void KeyboardDevice::OnAcquired(bool acquired) {
    Input().keys.SetRead(acquired);
}

bool KeyboardDevice::IsConnected() const {
    return Window::FromId(m_nWindow) != nullptr;
}

void KeyboardDevice::ReadState(void* out) {
    InputState& input = Input();
    input.keys.Read(static_cast<uint8_t*>(out), input.heldText);
}

MouseDevice::MouseDevice(const Window* window) : m_nWindow(window != nullptr ? window->GetId() : 0) {}

MouseDevice::~MouseDevice() {
    if (m_bAcquired) OnAcquired(false);
}

void MouseDevice::OnAcquired(bool acquired) {
    Input().mouseButtons.SetRead(acquired);
}

bool MouseDevice::IsConnected() const {
    return Window::FromId(m_nWindow) != nullptr;
}

void MouseDevice::ReadState(void* out) {
    InputState& input = Input();
    MouseDeviceState state;
    state.x = input.mouseDx;
    state.y = input.mouseDy;
    state.z = input.mouseWheel;
    input.mouseButtons.Read(state.buttons, input.heldText);
    // Motion adds up in the pump between reads, so a read consumes it: a second read straight
    // after gives zero for x, y and z.
    input.mouseDx = input.mouseDy = input.mouseWheel = 0;
    std::memcpy(out, &state, sizeof(state));
}

// ---------------------------------------------------------------------------------------------

int32_t ScaleJoystickAxis(int16_t value) {
    // Adds half the divisor with the value's own sign, because integer division truncates towards
    // zero. So 16 gives 32383 / 32767 = 0, 17 gives 33383 / 32767 = 1, and -17 gives -1.
    const int32_t scaled = (static_cast<int32_t>(value) * 1000 + (value < 0 ? -16383 : 16383)) / 32767;
    return scaled < -1000 ? -1000 : (scaled > 1000 ? 1000 : scaled);
}

uint32_t HatToPov(uint8_t hat) {
    switch (hat) {
        case SDL_HAT_UP:
            return 0;
        case SDL_HAT_RIGHTUP:
            return 4500;
        case SDL_HAT_RIGHT:
            return 9000;
        case SDL_HAT_RIGHTDOWN:
            return 13500;
        case SDL_HAT_DOWN:
            return 18000;
        case SDL_HAT_LEFTDOWN:
            return 22500;
        case SDL_HAT_LEFT:
            return 27000;
        case SDL_HAT_LEFTUP:
            return 31500;
        // Also catches bit patterns that name no direction, such as up and down together. Zero
        // cannot stand for centred, since it means up.
        default:
            return 0xFFFFFFFFu;
    }
}

int JoystickDevice::AttachedCount() {
    // SDL_NumJoysticks reports errors as a negative number, which is turned into 0 below so that
    // Open's range check holds.
    if (SDL_WasInit(SDL_INIT_JOYSTICK) == 0) return 0;
    const int count = SDL_NumJoysticks();
    return count > 0 ? count : 0;
}

std::unique_ptr<JoystickDevice> JoystickDevice::Open(int index) {
    if (index < 0 || index >= AttachedCount()) return nullptr;
    SDL_Joystick* joystick = SDL_JoystickOpen(index);
    if (joystick == nullptr) return nullptr;
    return std::unique_ptr<JoystickDevice>(new JoystickDevice(joystick));
}

JoystickDevice::~JoystickDevice() {
    // Shutting down SDL's joystick subsystem closes its joysticks, so the handle is closed here
    // only while the subsystem is up.
    if (m_pJoystick != nullptr && SDL_WasInit(SDL_INIT_JOYSTICK) != 0) SDL_JoystickClose(m_pJoystick);
}

bool JoystickDevice::IsConnected() const {
    return m_pJoystick != nullptr && SDL_WasInit(SDL_INIT_JOYSTICK) != 0 &&
           SDL_JoystickGetAttached(m_pJoystick);
}

int32_t JoystickDevice::Poll() {
    const int32_t result = InputDevice::Poll();
    // The failure codes have the top bit set and are negative as int32_t; the base's normal result
    // is 1 and passes on to the update.
    if (result < 0) return result;
    SDL_JoystickUpdate();
    return kDeviceOk;
}

int JoystickDevice::AxisCount() const {
    return IsConnected() ? SDL_JoystickNumAxes(m_pJoystick) : 0;
}
int JoystickDevice::ButtonCount() const {
    return IsConnected() ? SDL_JoystickNumButtons(m_pJoystick) : 0;
}
int JoystickDevice::HatCount() const {
    return IsConnected() ? SDL_JoystickNumHats(m_pJoystick) : 0;
}
std::string JoystickDevice::Name() const {
    const char* name = m_pJoystick != nullptr ? SDL_JoystickName(m_pJoystick) : nullptr;
    return name != nullptr ? name : "";
}

void JoystickDevice::ReadState(void* out) {
    JoystickDeviceState state;
    std::memset(&state, 0, sizeof(state));
    const int axes = SDL_JoystickNumAxes(m_pJoystick);
    for (int i = 0; i < axes && i < kJoystickAxesRead; ++i) {
        const int32_t value = ScaleJoystickAxis(SDL_JoystickGetAxis(m_pJoystick, i));
        if (i < 6)
            state.axes[i] = value;
        else
            state.sliders[i - 6] = value;
    }
    // Must come before the hats are read: the memset left 0, which would report a missing hat as
    // pushed up.
    for (int i = 0; i < 4; ++i) state.pov[i] = 0xFFFFFFFFu;
    const int hats = SDL_JoystickNumHats(m_pJoystick);
    for (int i = 0; i < hats && i < kJoystickHatsRead; ++i)
        state.pov[i] = HatToPov(SDL_JoystickGetHat(m_pJoystick, i));
    const int buttons = SDL_JoystickNumButtons(m_pJoystick);
    for (int i = 0; i < buttons && i < 128; ++i)
        state.buttons[i] = SDL_JoystickGetButton(m_pJoystick, i) ? 0x80 : 0;
    std::memcpy(out, &state, sizeof(state));
}

}  // namespace platform
