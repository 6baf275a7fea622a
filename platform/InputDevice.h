#pragma once

// Polled input devices: a device is acquired, then
// its whole state is read at once. The keyboard and the mouse read the input state that the
// message pump keeps (platform/MessagePump.h); a joystick reads SDL's first attached joysticks.
//
// Results are the kernel's device codes, so its device code keeps its checks: 0
// success, 1 nothing to do, and the failures below. A device whose window is gone, or a joystick
// that was unplugged, reports its input as lost on every read and every acquire until it
// returns.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

struct _SDL_Joystick;

namespace platform {

class Window;

constexpr int32_t kDeviceOk = 0;
constexpr int32_t kDeviceNoEffect = 1;
constexpr int32_t kDeviceInputLost = static_cast<int32_t>(0x8007001Eu);
constexpr int32_t kDeviceNotAcquired = static_cast<int32_t>(0x8007000Cu);
constexpr int32_t kDeviceFail = static_cast<int32_t>(0x80004005u);

// The mouse state read at once: motion and wheel since the last read, then the buttons.
struct MouseDeviceState {
    int32_t x, y, z;
    uint8_t buttons[8];
};
static_assert(sizeof(MouseDeviceState) == 20, "mouse state layout");

// The joystick state: six axes and two sliders (-1000..1000), four direction pads in hundredths
// of a degree clockwise from up (0xFFFFFFFF when centred), 128 buttons (0x80 while down), then
// the velocity, acceleration and force fields, which stay zero.
struct JoystickDeviceState {
    int32_t axes[6];
    int32_t sliders[2];
    uint32_t pov[4];
    uint8_t buttons[128];
    int32_t unused[24];
};
static_assert(sizeof(JoystickDeviceState) == 272, "joystick state layout");

class InputDevice {
public:
    virtual ~InputDevice() = default;
    virtual int32_t Acquire();
    int32_t Unacquire();
    bool IsAcquired() const { return m_bAcquired; }
    // Brings the device's state up to date (joysticks); kDeviceNotAcquired while not acquired.
    virtual int32_t Poll();
    // Copies the state into `out`, which must be exactly the device's state size.
    int32_t GetState(void* out, size_t size);
    virtual size_t StateSize() const = 0;

protected:
    virtual bool IsConnected() const = 0;
    virtual void ReadState(void* out) = 0;
    // Told whenever the device becomes acquired or stops being so.
    virtual void OnAcquired(bool) {}
    void SetAcquired(bool acquired);

    bool m_bAcquired = false;
};

class KeyboardDevice final : public InputDevice {
public:
    explicit KeyboardDevice(const Window* window);
    ~KeyboardDevice() override;
    size_t StateSize() const override { return 256; }

private:
    bool IsConnected() const override;
    void ReadState(void* out) override;
    void OnAcquired(bool acquired) override;
    uint32_t m_nWindow;
};

class MouseDevice final : public InputDevice {
public:
    explicit MouseDevice(const Window* window);
    ~MouseDevice() override;
    size_t StateSize() const override { return sizeof(MouseDeviceState); }

private:
    bool IsConnected() const override;
    void ReadState(void* out) override;
    void OnAcquired(bool acquired) override;
    uint32_t m_nWindow;
};

class JoystickDevice final : public InputDevice {
public:
    // The index-th attached joystick (SDL's device index); null when there is none.
    static std::unique_ptr<JoystickDevice> Open(int index);
    ~JoystickDevice() override;
    static int AttachedCount();

    int32_t Poll() override;
    size_t StateSize() const override { return sizeof(JoystickDeviceState); }
    int AxisCount() const;
    int ButtonCount() const;
    int HatCount() const;
    std::string Name() const;

private:
    explicit JoystickDevice(_SDL_Joystick* joystick) : m_pJoystick(joystick) {}
    bool IsConnected() const override;
    void ReadState(void* out) override;
    _SDL_Joystick* m_pJoystick;
};

// How SDL's joystick inputs become the state's: axes 0-5 are X, Y, Z, Rx, Ry, Rz, axes 6 and 7
// the two sliders, hats 0-3 the four direction pads; further ones are not read.
constexpr int kJoystickAxesRead = 8;
constexpr int kJoystickHatsRead = 4;
// SDL's axis value (-32768..32767) on the range -1000..1000.
int32_t ScaleJoystickAxis(int16_t value);
// SDL's hat bits as hundredths of a degree (0xFFFFFFFF centred).
uint32_t HatToPov(uint8_t hat);

}  // namespace platform
