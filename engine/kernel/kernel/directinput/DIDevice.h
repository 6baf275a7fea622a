#pragma once

// The kernel's polled input devices: the mouse, the keyboard and the first attached joystick,
// owned by one manager and read once per logic frame.
//
// Each poll reads a device's whole state, derives for every code (key, button or virtual
// joystick button) a trigger, pressed (2) or released (1) since the previous poll, lists the
// codes that are down in ascending order, runs the click and double-click recognisers
// registered with the device (clicks first) and fills the host's optional state and trigger
// buffers. Events are posted afterwards by the service routines (kernel/input.h), which take
// the triggers kept here.
//
// A device is wanted acquired from its creation; a read that fails acquires it again and yields
// nothing for that poll. A device that keeps reporting its input lost is asked again a bounded
// number of times per poll, then left for the next poll; that is reported once, when the loss
// begins, not on every poll while it lasts.
//
// The joystick's virtual buttons are 0-127 its buttons, 128-135 the eight directions of its main
// stick, 136-143 those of its rotation pair, 144-175 those of its four direction pads; an axis
// counts in a direction once it passes the axis valve.

#include <cstdint>
#include <memory>

#include "common/LinkList.h"
#include "common/ORVO_Export.h"

namespace platform {
class InputDevice;
class JoystickDevice;
class VideoSession;
class Window;
struct MouseDeviceState;
}  // namespace platform

class CClickManagerBase;
struct CClickUnit;
struct CDoubleClickUnit;

constexpr unsigned ORVO_KEYBOARD_STATE_BUF_SIZE = 256;
constexpr unsigned ORVO_KEYBOARD_TRIGGER_BUF_SIZE = 256;
constexpr unsigned ORVO_MOUSE_STATE_BUF_SIZE = 8;
constexpr unsigned ORVO_MOUSE_TRIGGER_BUF_SIZE = 8;
constexpr unsigned ORVO_JOYSTICK_STATE_BUF_SIZE = 176;
constexpr unsigned ORVO_JOYSTICK_TRIGGER_BUF_SIZE = 176;

enum ORVO_ETrigger { ORVO_TRIGGER_NONE = 0, ORVO_TRIGGER_UP = 1, ORVO_TRIGGER_DOWN = 2 };
constexpr uint8_t ORVO_KB_TRIGGER_NONE = 0, ORVO_KB_TRIGGER_UP = 1, ORVO_KB_TRIGGER_DOWN = 2;
constexpr uint8_t ORVO_MB_TRIGGER_NONE = 0, ORVO_MB_TRIGGER_UP = 1, ORVO_MB_TRIGGER_DOWN = 2;
constexpr uint8_t ORVO_JB_TRIGGER_NONE = 0, ORVO_JB_TRIGGER_UP = 1, ORVO_JB_TRIGGER_DOWN = 2;

enum ORVO_EMouseButton { E_MOUSE_BTN_LEFT = 0, E_MOUSE_BTN_RIGHT = 1, E_MOUSE_BTN_MIDDLE = 2 };

enum ORVO_EDIJoystick {
    E_DIJ_AXIS_UP = 128,
    E_DIJ_AXIS_DOWN,
    E_DIJ_AXIS_LEFT,
    E_DIJ_AXIS_RIGHT,
    E_DIJ_AXIS_UP_LEFT,
    E_DIJ_AXIS_UP_RIGHT,
    E_DIJ_AXIS_DOWN_LEFT,
    E_DIJ_AXIS_DOWN_RIGHT,
    E_DIJ_AXIS_R_UP,
    E_DIJ_AXIS_R_DOWN,
    E_DIJ_AXIS_R_LEFT,
    E_DIJ_AXIS_R_RIGHT,
    E_DIJ_AXIS_R_UP_LEFT,
    E_DIJ_AXIS_R_UP_RIGHT,
    E_DIJ_AXIS_R_DOWN_LEFT,
    E_DIJ_AXIS_R_DOWN_RIGHT,
    E_DIJ_POV_0_UP,
    E_DIJ_POV_0_DOWN,
    E_DIJ_POV_0_LEFT,
    E_DIJ_POV_0_RIGHT,
    E_DIJ_POV_0_UP_LEFT,
    E_DIJ_POV_0_UP_RIGHT,
    E_DIJ_POV_0_DOWN_LEFT,
    E_DIJ_POV_0_DOWN_RIGHT,
    E_DIJ_POV_3_DOWN_RIGHT = E_DIJ_POV_0_UP + 31,
    E_DIJ_LAST_VALUE = 176,
};

// How many times a poll asks a device that reports its input lost to be acquired again.
constexpr int ORVO_DI_ACQUIRE_RETRIES = 8;

// The link to the input layer that every device shares.
class ORVO_KERNEL_EXPORT CDirectInput {
public:
    CDirectInput();
    virtual ~CDirectInput();
    CDirectInput(const CDirectInput&) = delete;
    CDirectInput& operator=(const CDirectInput&) = delete;

    // 1 when made already; else takes the window and the polling rate (at most 1000 a second)
    // and starts the input layer; a negative code when it cannot start.
    int32_t Create(platform::Window* window, unsigned rate);
    void Release();
    bool IsCreated() const { return m_pSession != nullptr; }
    platform::Window* GetWindow() const { return m_pWindow; }
    unsigned GetRate() const { return m_nRate; }
    void* GetInterface() const;

private:
    std::unique_ptr<platform::VideoSession> m_pSession;
    platform::Window* m_pWindow;
    unsigned m_nRate;
};

class ORVO_KERNEL_EXPORT CDIDevice {
public:
    typedef void (*ClickUnitCallback)(CClickUnit* unit, void* context);
    typedef void (*DClickUnitCallback)(CDoubleClickUnit* unit, void* context);

    CDIDevice(CDirectInput* directInput, unsigned codeCount, const char* name);
    virtual ~CDIDevice();
    CDIDevice(const CDIDevice&) = delete;
    CDIDevice& operator=(const CDIDevice&) = delete;

    // 1 when the input layer is missing or the device exists; else the device's own creation,
    // after which it is wanted acquired.
    int32_t Create();
    // Unacquires and releases the device and empties its recogniser lists.
    void Release();
    bool HasDevice() const { return m_pDevice != nullptr; }
    int32_t Poll();
    void SetAcquire(bool acquire);
    bool IsAcquireWanted() const { return m_bAcquireWanted; }
    void ApplyAcquire();

    void AddClickManager(CClickManagerBase* manager);
    void AddDClickManager(CClickManagerBase* manager);
    bool RemoveClickManager(CClickManagerBase* manager);
    bool RemoveDClickManager(CClickManagerBase* manager);
    void ForEachClickUnit(ClickUnitCallback callback, void* context);
    void ForEachDClickUnit(DClickUnitCallback callback, void* context);

    uint8_t TakeTrigger(unsigned code);
    bool IsDown(unsigned code) const;
    const uint8_t* GetPressedCodes() const { return m_PressedCodes; }
    int32_t GetPressedCount() const { return m_nPressedCount; }
    int32_t GetPrevPressedCount() const { return m_nPrevPressedCount; }
    unsigned GetCodeCount() const { return m_nCodeCount; }

    void SetStateBuffer(bool* buffer);
    void SetTriggerBuffer(uint8_t* buffer);
    bool ResetStateBuffer();
    bool ResetTriggerBuffer();
    void SetEnableStateBuffer(bool enabled) { m_bStateBufferEnabled = enabled; }
    void SetEnableTriggerBuffer(bool enabled) { m_bTriggerBufferEnabled = enabled; }

protected:
    virtual int32_t CreateDevice() = 0;
    // Forgets what an earlier device of this kind read, so that a device made again (the next
    // start of the kernel) begins with nothing held rather than releasing what was held before.
    virtual void ClearState() = 0;
    virtual int32_t UpdateState() = 0;
    virtual uint8_t RawState(unsigned code) const = 0;

    // After a failed read: acquire again, asking again while the input is lost, a bounded
    // number of times; a loss that outlasts them is reported once, until an acquire succeeds.
    // Always 0: the poll yields nothing.
    int32_t Reacquire();
    // Triggers, pressed codes and host buffers from the current and previous states.
    void Derive(const uint8_t* now, const uint8_t* before);
    void CheckCode(unsigned code) const;

    CDirectInput* m_pDirectInput;
    std::unique_ptr<platform::InputDevice> m_pDevice;
    bool m_bAcquireWanted;
    uint8_t m_PressedCodes[256];
    int32_t m_nPressedCount;
    int32_t m_nPrevPressedCount;
    uint8_t m_Triggers[256];
    CLinkList m_clickManagers;
    CLinkList m_dclickManagers;
    bool m_bStateBufferEnabled;
    bool m_bTriggerBufferEnabled;
    bool* m_pHostState;
    uint8_t* m_pHostTrigger;
    unsigned m_nCodeCount;
    const char* m_pName;
    bool m_bLossReported;
};

class ORVO_KERNEL_EXPORT CDIMouse : public CDIDevice {
public:
    explicit CDIMouse(CDirectInput* directInput);
    void SetSwap(bool swap) { m_bSwap = swap; }
    bool IsSwap() const { return m_bSwap; }
    int32_t GetDeltaX() const { return m_nDeltaX; }
    int32_t GetDeltaY() const { return m_nDeltaY; }
    int32_t GetDeltaZ() const { return m_nDeltaZ; }

protected:
    int32_t CreateDevice() override;
    void ClearState() override;
    int32_t UpdateState() override;
    uint8_t RawState(unsigned code) const override { return m_Buttons[code]; }

private:
    int32_t m_nDeltaX, m_nDeltaY, m_nDeltaZ;
    uint8_t m_Buttons[8];
    uint8_t m_PrevButtons[8];
    bool m_bSwap;
};

class ORVO_KERNEL_EXPORT CDIKeyboard : public CDIDevice {
public:
    explicit CDIKeyboard(CDirectInput* directInput);

protected:
    int32_t CreateDevice() override;
    void ClearState() override;
    int32_t UpdateState() override;
    uint8_t RawState(unsigned code) const override { return m_State[code]; }

private:
    uint8_t m_State[256];
    uint8_t m_PrevState[256];
};

class ORVO_KERNEL_EXPORT CDIJoystick : public CDIDevice {
public:
    explicit CDIJoystick(CDirectInput* directInput);

    bool SetAxisValve(int32_t valve);
    int32_t GetAxisValve() const { return m_nAxisValve; }
    int32_t GetButtonCount() const { return m_nButtonCount; }
    int32_t GetSliderCount() const { return m_nSliderCount; }
    int32_t GetPovCount() const { return m_nPovCount; }
    // X, Y, Z, Rx, Ry, Rz of the last poll.
    int32_t GetAxis(unsigned index) const;
    int32_t GetSlider(unsigned index) const;
    uint32_t GetPov(unsigned index) const;
    bool IsAxisPresent(unsigned index) const { return index < 6 && m_bAxisPresent[index]; }

    // The eight direction bytes of an axis pair with the valve (UP, DOWN, LEFT, RIGHT, UP_LEFT,
    // UP_RIGHT, DOWN_LEFT, DOWN_RIGHT), and of a direction pad reading.
    static void ClassifyAxes(int32_t x, int32_t y, int32_t valve, uint8_t* out);
    static void ClassifyPov(uint32_t direction, uint8_t* out);

protected:
    int32_t CreateDevice() override;
    void ClearState() override;
    int32_t UpdateState() override;
    uint8_t RawState(unsigned code) const override { return m_Virtual[code]; }

private:
    int32_t m_Axes[6];
    int32_t m_Sliders[2];
    uint32_t m_Pov[4];
    int32_t m_nButtonCount, m_nSliderCount, m_nPovCount;
    bool m_bAxisPresent[6];
    bool m_bSliderPresent[2];
    bool m_bPovPresent[4];
    uint8_t m_Virtual[176];
    uint8_t m_PrevVirtual[176];
    int32_t m_nAxisValve;
};

class ORVO_KERNEL_EXPORT CDIManager {
public:
    static CDIManager& Instance();

    // Mask bit 0 the mouse, 1 the keyboard, 2 the joystick. 1 at once for a mask of 0; the
    // code of the last device that failed, else 0. Fatal when the input layer cannot start.
    int32_t Init(platform::Window* window, unsigned rate, int32_t mask);
    int32_t Poll();
    void ApplyAcquire();
    // Everything back to the load state (the end of the process, and tests).
    void Release();

    int32_t GetMask() const { return m_nMask; }
    CDirectInput& GetDirectInput() { return m_directInput; }
    CDIMouse& Mouse() { return m_mouse; }
    CDIKeyboard& Keyboard() { return m_keyboard; }
    CDIJoystick& Joystick() { return m_joystick; }

private:
    CDIManager();
    bool Selected(int bit) const { return (m_nMask & (1 << bit)) != 0; }

    CDirectInput m_directInput;
    CDIMouse m_mouse;
    CDIKeyboard m_keyboard;
    CDIJoystick m_joystick;
    int32_t m_nMask;
};
