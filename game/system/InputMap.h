#pragma once

// The key and pad map of a match and the match's input handler.
//
// CInputMap binds logical input codes to physical inputs (keys, mouse buttons, pad inputs) and
// answers, per logic frame, whether a logical input went down, went up or is held, from the
// per-frame input buffers the game system hands the kernel (or buffers of the caller's). It also keeps the
// two horizontal direction vectors (length 16) from which the modes build movement and scrolling, taken
// from the camera the player looks through, so that every direction runs the way it points on the
// screen: the first toward the screen's right, the second away from the camera, up the screen.
//
// CMatchInputHandler hands raw input events to the current match mode.

#include <cstdint>
#include <list>
#include <map>

#include "kernel/handler.h"

// Per-frame input of the caller's own, laid out as the game system's: for each device one held
// flag and one trigger byte (2 went down this frame, 1 went up this frame, 0 unchanged) per
// input.
struct CInputBuffers {
    static constexpr uint32_t kKeys = 256;
    static constexpr uint32_t kMouseButtons = 8;
    static constexpr uint32_t kPadInputs = 176;
    bool keyState[kKeys] = {};
    uint8_t keyTrigger[kKeys] = {};
    bool mouseState[kMouseButtons] = {};
    uint8_t mouseTrigger[kMouseButtons] = {};
    bool padState[kPadInputs] = {};
    uint8_t padTrigger[kPadInputs] = {};
    void ClearTriggers();
};

class CInputMap {
public:
    enum EDevice : int32_t { DEVICE_MOUSE = 1, DEVICE_KEYBOARD = 2, DEVICE_PAD = 3 };
    struct CBinding {
        int32_t input;
        int32_t device;
    };

    // The keyboard and pad defaults bound; `buffers` null reads the game system's (the buffers
    // the kernel fills; nothing is held without a game system).
    explicit CInputMap(int32_t viewKind, const CInputBuffers* buffers = nullptr);

    // Appends a binding; true when the code already had bindings.
    bool Bind(uint32_t code, int32_t input, int32_t device);
    void BindKeyboardDefaults();
    void BindPadDefaults();
    bool IsPressed(uint32_t code) const;
    bool IsDown(uint32_t code) const;
    uint8_t GetState(uint32_t code) const;
    // The basis of a camera of this yaw (radians about y; the camera looks along (sin, 0, cos) of
    // it, whatever it is pitched): m_Forward to the screen's right, m_Side up the screen, m_Yaw the
    // yaw.
    void UpdateBasis(float viewYaw);

    // The screen's right and its up on the ground (length 16).
    float m_Forward[3];
    float m_Side[3];
    // The kind of the camera in use and the half (0 first, 1 second), as the mode last set them.
    int32_t m_ViewKind;
    std::map<uint32_t, std::list<CBinding>> m_Bindings;
    int32_t m_Half;
    float m_Yaw;

private:
    void BindKeyboardTable();
    void BindPadTable();
    // The trigger byte or held flag of a binding; 0 for an input outside its device's buffer.
    uint8_t Trigger(const CBinding& binding) const;
    uint8_t Held(const CBinding& binding) const;
    const CInputBuffers* m_pBuffers;
};

class CMatchInputHandler : public ORVO_COnBasicEvent {
public:
    CMatchInputHandler();

    // The input receiver of a mode type 1-4 (null: none); the modes enter themselves.
    static void SetModeTarget(int32_t modeType, ORVO_COnBasicEvent* target);

    unsigned OnKeyboardKeyDown(ORVO_UEvent* e) override;
    unsigned OnKeyboardKeyUp(ORVO_UEvent* e) override;
    unsigned OnMouseBtnUp(ORVO_UEvent* e) override;
    unsigned OnMouseMove(ORVO_UEvent* e) override;
    unsigned OnMouseWheelRoll(ORVO_UEvent* e) override;
    unsigned OnMouseDragStart(ORVO_UEvent* e) override;
    unsigned OnMouseDragMove(ORVO_UEvent* e) override;
    unsigned OnMouseDragEnd(ORVO_UEvent* e) override;
    unsigned OnMouseClick(ORVO_UEvent* e) override;
    unsigned OnJoystickKeyDown(ORVO_UEvent* e) override;
    unsigned OnJoystickKeyUp(ORVO_UEvent* e) override;

private:
    // The current mode's receiver, chosen by the mode type of SYSTEMINFO.
    static ORVO_COnBasicEvent* Target();
};
