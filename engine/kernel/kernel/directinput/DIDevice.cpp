/*
 * Keeps per-device input state and turns it into triggers, a list of pressed codes and calls to
 * the click recognisers. CDIManager walks the selected devices. For each, CDIDevice::Poll resets
 * the pressed count, has the subclass read its raw bytes and pass them with the previous ones to
 * Derive, then runs the registered recognisers on the result. The devices share one CDirectInput,
 * which has to be created before them and released after them. Raw state and triggers outlive a
 * poll, so service code can query them until the next one.
 */
#include "kernel/directinput/DIDevice.h"

#include <cstring>

#include "common/Utility.h"
#include "kernel/Console.h"
#include "kernel/directinput/ClickManager.h"
#include "platform/InputDevice.h"
#include "platform/Window.h"

// =============================================================================================
// The input layer

CDirectInput::CDirectInput() : m_pWindow(nullptr), m_nRate(0) {}

// Defined here rather than in the header, because the header only forward-declares VideoSession
// and unique_ptr needs the complete type to destroy it.
CDirectInput::~CDirectInput() = default;

// IsCreated tests only the session, so the session is kept in a local until it has started. After
// a failed start the window and rate are set but the layer still counts as not created, and Create
// can be called again.
int32_t CDirectInput::Create(platform::Window* window, unsigned rate) {
    if (m_pSession != nullptr) return 1;
    m_pWindow = window;
    m_nRate = rate > 1000 ? 1000 : rate;
    // A window timer at this rate would only keep a message loop awake; the pump here
    // never sleeps in the queue, so no timer is started.
    std::unique_ptr<platform::VideoSession> session(new platform::VideoSession);
    if (!session->IsStarted()) return platform::kDeviceFail;
    m_pSession = std::move(session);
    return 0;
}

void CDirectInput::Release() {
    m_pSession.reset();
    m_pWindow = nullptr;
    m_nRate = 0;
}

// The caller gets an untyped view of the session, null before Create or after Release. Ownership
// stays here.
void* CDirectInput::GetInterface() const {
    return m_pSession.get();
}

// =============================================================================================
// The common device

CDIDevice::CDIDevice(CDirectInput* directInput, unsigned codeCount, const char* name)
    : m_pDirectInput(directInput),
      m_bAcquireWanted(false),
      m_nPressedCount(0),
      m_nPrevPressedCount(0),
      m_bStateBufferEnabled(true),
      m_bTriggerBufferEnabled(true),
      m_pHostState(nullptr),
      m_pHostTrigger(nullptr),
      m_nCodeCount(codeCount),
      m_pName(name),
      m_bLossReported(false) {
    std::memset(m_PressedCodes, 0, sizeof(m_PressedCodes));
    std::memset(m_Triggers, 0, sizeof(m_Triggers));
}

// Release is not virtual and calls none of the pure virtual hooks, so it can run here after the
// derived part is gone.
CDIDevice::~CDIDevice() {
    Release();
}

// ClearState runs before the new device is made, so the first Derive compares against nothing
// held. If creation fails, m_bAcquireWanted stays false and Poll then returns 0 for this device
// instead of an error.
int32_t CDIDevice::Create() {
    if (!m_pDirectInput->IsCreated() || m_pDevice != nullptr) return 1;
    ClearState();
    m_bLossReported = false;
    const int32_t result = CreateDevice();
    if (result >= 0 && m_pDevice != nullptr) m_bAcquireWanted = true;
    return result;
}

void CDIDevice::Release() {
    if (m_pDevice != nullptr) m_pDevice->Unacquire();
    m_pDevice.reset();
    // The recognisers belong to their groups, so they are only marked inactive and unlinked, not
    // deleted. A group that unregisters later finds its link no longer a member, which
    // RemoveClickManager allows for.
    while (m_clickManagers.GetFirstNode() != nullptr) {
        static_cast<CClickManagerBase*>(m_clickManagers.GetFirstNode()->GetValue())->m_bActive = false;
        m_clickManagers.PopFrontNode();
    }
    while (m_dclickManagers.GetFirstNode() != nullptr) {
        static_cast<CClickManagerBase*>(m_dclickManagers.GetFirstNode()->GetValue())->m_bActive = false;
        m_dclickManagers.PopFrontNode();
    }
    m_bAcquireWanted = false;
    m_nPressedCount = m_nPrevPressedCount = 0;
    std::memset(m_Triggers, 0, sizeof(m_Triggers));
    m_pHostState = nullptr;
    m_pHostTrigger = nullptr;
    m_bStateBufferEnabled = m_bTriggerBufferEnabled = true;
}

// A negative result from UpdateState ends the poll before any recogniser runs. A lost device that
// went through Reacquire yields 0 instead, so the recognisers do run and see no pressed codes.
int32_t CDIDevice::Poll() {
    if (!m_bAcquireWanted) return 0;
    if (!m_pDirectInput->IsCreated() || m_pDevice == nullptr) return 1;
    // The count must be zero before UpdateState, because Derive appends at m_nPressedCount. It
    // also stays zero when the read fails and Derive is not reached.
    m_nPrevPressedCount = m_nPressedCount;
    m_nPressedCount = 0;
    const int32_t result = UpdateState();
    if (result < 0) return result;
    // The next link is read after Run returns, so a recogniser must not take itself off the list
    // while it runs.
    for (CLinkNode* node = m_clickManagers.GetFirstNode(); node != nullptr; node = node->m_pPoolNext) {
        CClickManagerBase* manager = static_cast<CClickManagerBase*>(node->GetValue());
        if (!manager->m_bActive) continue;
        // The recogniser holds a pointer to the shared code array but its own copy of the count,
        // so the count has to be handed over on every poll.
        manager->m_nPressedCount = m_nPressedCount;
        manager->Run();
    }
    for (CLinkNode* node = m_dclickManagers.GetFirstNode(); node != nullptr; node = node->m_pPoolNext) {
        CClickManagerBase* manager = static_cast<CClickManagerBase*>(node->GetValue());
        if (!manager->m_bActive) continue;
        manager->m_nPressedCount = m_nPressedCount;
        manager->Run();
    }
    return result;
}

// Only records the wish; ApplyAcquire passes it to the device. Poll obeys the flag at once, so
// after SetAcquire(false) the device is no longer read. Without a device the flag cannot become
// true.
void CDIDevice::SetAcquire(bool acquire) {
    if (m_pDevice != nullptr) m_bAcquireWanted = acquire;
    if (!acquire) m_bAcquireWanted = false;
}

void CDIDevice::ApplyAcquire() {
    if (m_pDevice == nullptr) return;
    if (m_bAcquireWanted)
        m_pDevice->Acquire();
    else
        m_pDevice->Unacquire();
}

// Makes one attempt plus up to ORVO_DI_ACQUIRE_RETRIES more, so 9 calls at most with the value 8.
// Any result other than kDeviceInputLost ends the loop and re-arms the loss message.
int32_t CDIDevice::Reacquire() {
    int32_t result = m_pDevice->Acquire();
    for (int attempt = 0; result == platform::kDeviceInputLost && attempt < ORVO_DI_ACQUIRE_RETRIES;
         ++attempt)
        result = m_pDevice->Acquire();
    if (result != platform::kDeviceInputLost) {
        m_bLossReported = false;
    } else if (!m_bLossReported) {
        // An unplugged joystick stays lost for the rest of the run: said once, not every frame.
        ORVO_KERNEL_PRINT("ORVO: the %s keeps reporting its input lost; it is tried again every frame.\n",
                          m_pName);
        m_bLossReported = true;
    }
    return 0;
}

// Bit 0x80 of each byte means down. With now 0x80 and before 0, the code gets ORVO_TRIGGER_DOWN
// and joins the pressed list; with both at 0x80 it gets no trigger but is still listed. Both
// arrays must hold m_nCodeCount bytes, and that count may not exceed 256, since codes are stored
// as uint8_t in 256-entry arrays.
void CDIDevice::Derive(const uint8_t* now, const uint8_t* before) {
    for (unsigned code = 0; code < m_nCodeCount; ++code) {
        const bool isDown = (now[code] & 0x80) != 0;
        const bool wasDown = (before[code] & 0x80) != 0;
        m_Triggers[code] =
            isDown == wasDown ? ORVO_TRIGGER_NONE : (isDown ? ORVO_TRIGGER_DOWN : ORVO_TRIGGER_UP);
        if (isDown) m_PressedCodes[m_nPressedCount++] = static_cast<uint8_t>(code);
    }
    // Clearing the whole buffer first removes codes released since the last poll; only the listed
    // ones are then set. A disabled buffer is left untouched and keeps its old contents.
    if (m_pHostState != nullptr && m_bStateBufferEnabled) {
        std::memset(m_pHostState, 0, m_nCodeCount * sizeof(bool));
        for (int32_t i = 0; i < m_nPressedCount; ++i) m_pHostState[m_PressedCodes[i]] = true;
    }
    if (m_pHostTrigger != nullptr && m_bTriggerBufferEnabled)
        std::memcpy(m_pHostTrigger, m_Triggers, m_nCodeCount);
}

void CDIDevice::CheckCode(unsigned code) const {
    if (code >= m_nCodeCount) ORVO_KERNEL_FATAL();
}

// The manager is linked through its own node and not owned, so it must be removed before it is
// destroyed. Registering also switches it on, overriding an earlier SetActive(false).
void CDIDevice::AddClickManager(CClickManagerBase* manager) {
    if (manager == nullptr) ORVO_KERNEL_FATAL();
    m_clickManagers.AddNode(&manager->m_link);
    manager->m_pPressed = m_PressedCodes;
    manager->m_bActive = true;
}

void CDIDevice::AddDClickManager(CClickManagerBase* manager) {
    if (manager == nullptr) ORVO_KERNEL_FATAL();
    m_dclickManagers.AddNode(&manager->m_link);
    manager->m_pPressed = m_PressedCodes;
    manager->m_bActive = true;
}

// Returns true for any non-null manager, whether or not it was still linked.
bool CDIDevice::RemoveClickManager(CClickManagerBase* manager) {
    if (manager == nullptr) return false;
    manager->m_bActive = false;
    // A device that was released let its recognisers go already.
    if (m_clickManagers.IsMember(&manager->m_link)) m_clickManagers.RemoveNode(&manager->m_link, false);
    return true;
}

bool CDIDevice::RemoveDClickManager(CClickManagerBase* manager) {
    if (manager == nullptr) return false;
    manager->m_bActive = false;
    if (m_dclickManagers.IsMember(&manager->m_link)) m_dclickManagers.RemoveNode(&manager->m_link, false);
    return true;
}

// Visits every active unit of every active recogniser, fired or not, so the callback has to test
// the fired mark itself. The lists must not be changed from inside the callback.
void CDIDevice::ForEachClickUnit(ClickUnitCallback callback, void* context) {
    if (callback == nullptr) ORVO_KERNEL_FATAL();
    for (CLinkNode* node = m_clickManagers.GetFirstNode(); node != nullptr; node = node->m_pPoolNext) {
        CClickManagerBase* manager = static_cast<CClickManagerBase*>(node->GetValue());
        if (!manager->m_bActive || manager->m_pUnitList == nullptr) continue;
        for (CLinkNode* u = manager->m_pUnitList->GetFirstNode(); u != nullptr; u = u->m_pPoolNext) {
            CClickUnit* unit = static_cast<CClickUnit*>(u->GetValue());
            if (unit->active) callback(unit, context);
        }
    }
}

void CDIDevice::ForEachDClickUnit(DClickUnitCallback callback, void* context) {
    if (callback == nullptr) ORVO_KERNEL_FATAL();
    for (CLinkNode* node = m_dclickManagers.GetFirstNode(); node != nullptr; node = node->m_pPoolNext) {
        CClickManagerBase* manager = static_cast<CClickManagerBase*>(node->GetValue());
        if (!manager->m_bActive || manager->m_pUnitList == nullptr) continue;
        for (CLinkNode* u = manager->m_pUnitList->GetFirstNode(); u != nullptr; u = u->m_pPoolNext) {
            CDoubleClickUnit* unit = static_cast<CDoubleClickUnit*>(u->GetValue());
            if (unit->active) callback(unit, context);
        }
    }
}

// Reading consumes the trigger: a second call for the same code before the next poll returns
// ORVO_TRIGGER_NONE. The copy in the host's trigger buffer is not affected.
uint8_t CDIDevice::TakeTrigger(unsigned code) {
    CheckCode(code);
    const uint8_t trigger = m_Triggers[code];
    m_Triggers[code] = ORVO_TRIGGER_NONE;
    return trigger;
}

// Looks at the raw state, not the pressed list. After a failed read the list is empty, while a key
// held at the last good read still counts as down here.
bool CDIDevice::IsDown(unsigned code) const {
    CheckCode(code);
    return (RawState(code) & 0x80) != 0;
}

// The buffer stays the host's and must hold m_nCodeCount entries until it is replaced, set to null
// or dropped by Release. Null turns the copying off.
void CDIDevice::SetStateBuffer(bool* buffer) {
    m_pHostState = buffer;
    if (buffer != nullptr)
        std::memset(buffer, 0, m_nCodeCount * sizeof(bool));
    else
        ORVO_KERNEL_PRINT("ORVO: close %s state buffer.\n", m_pName);
}

void CDIDevice::SetTriggerBuffer(uint8_t* buffer) {
    m_pHostTrigger = buffer;
    if (buffer != nullptr)
        std::memset(buffer, 0, m_nCodeCount);
    else
        ORVO_KERNEL_PRINT("ORVO: close %s trigger buffer.\n", m_pName);
}

// Clears the host's copy only; the next successful poll fills it again from the device state if
// the buffer is enabled.
bool CDIDevice::ResetStateBuffer() {
    if (m_pHostState == nullptr) return false;
    std::memset(m_pHostState, 0, m_nCodeCount * sizeof(bool));
    return true;
}

bool CDIDevice::ResetTriggerBuffer() {
    if (m_pHostTrigger == nullptr) return false;
    std::memset(m_pHostTrigger, 0, m_nCodeCount);
    return true;
}

// =============================================================================================
// Mouse

CDIMouse::CDIMouse(CDirectInput* directInput)
    : CDIDevice(directInput, 8, "mouse"), m_nDeltaX(0), m_nDeltaY(0), m_nDeltaZ(0), m_bSwap(false) {
    // The base constructor cannot do this, as ClearState is pure virtual there, so each device
    // class clears its own state.
    CDIMouse::ClearState();
}

void CDIMouse::ClearState() {
    m_nDeltaX = m_nDeltaY = m_nDeltaZ = 0;
    std::memset(m_Buttons, 0, sizeof(m_Buttons));
    std::memset(m_PrevButtons, 0, sizeof(m_PrevButtons));
}

int32_t CDIMouse::CreateDevice() {
    m_pDevice.reset(new platform::MouseDevice(m_pDirectInput->GetWindow()));
    return 0;
}

int32_t CDIMouse::UpdateState() {
    std::memcpy(m_PrevButtons, m_Buttons, sizeof(m_Buttons));
    platform::MouseDeviceState state;
    if (m_pDevice->GetState(&state, sizeof(state)) < 0) {
        // Deltas are zeroed so the last movement is not reported again. The buttons keep their
        // last good values, so the next successful read is compared with those and a button held
        // throughout gives no false trigger.
        m_nDeltaX = m_nDeltaY = m_nDeltaZ = 0;
        return Reacquire();
    }
    m_nDeltaX = state.x;
    m_nDeltaY = state.y;
    m_nDeltaZ = state.z;
    std::memcpy(m_Buttons, state.buttons, sizeof(m_Buttons));
    // The swap is applied before Derive, so triggers, pressed codes and IsDown all use swapped
    // numbers. Changing it while the physical left button is held shows as code 0 going up and
    // code 1 going down on the next poll.
    if (m_bSwap) {
        const uint8_t left = m_Buttons[0];
        m_Buttons[0] = m_Buttons[1];
        m_Buttons[1] = left;
    }
    Derive(m_Buttons, m_PrevButtons);
    return 0;
}

// =============================================================================================
// Keyboard

CDIKeyboard::CDIKeyboard(CDirectInput* directInput) : CDIDevice(directInput, 256, "keyboard") {
    CDIKeyboard::ClearState();
}

void CDIKeyboard::ClearState() {
    std::memset(m_State, 0, sizeof(m_State));
    std::memset(m_PrevState, 0, sizeof(m_PrevState));
}

int32_t CDIKeyboard::CreateDevice() {
    m_pDevice.reset(new platform::KeyboardDevice(m_pDirectInput->GetWindow()));
    return 0;
}

int32_t CDIKeyboard::UpdateState() {
    std::memcpy(m_PrevState, m_State, sizeof(m_State));
    if (m_pDevice->GetState(m_State, sizeof(m_State)) < 0) {
        // The read goes straight into m_State, so after a failure the previous state is copied
        // back in case some of it was overwritten.
        std::memcpy(m_State, m_PrevState, sizeof(m_State));
        return Reacquire();
    }
    Derive(m_State, m_PrevState);
    return 0;
}

// =============================================================================================
// Joystick

CDIJoystick::CDIJoystick(CDirectInput* directInput)
    : CDIDevice(directInput, 176, "joystick"),
      m_nButtonCount(0),
      m_nSliderCount(0),
      m_nPovCount(0),
      m_nAxisValve(100) {
    CDIJoystick::ClearState();
}

// The axis valve is left alone, since it is a setting rather than something read from a device.
void CDIJoystick::ClearState() {
    m_nButtonCount = m_nSliderCount = m_nPovCount = 0;
    std::memset(m_Axes, 0, sizeof(m_Axes));
    std::memset(m_Sliders, 0, sizeof(m_Sliders));
    std::memset(m_Pov, 0, sizeof(m_Pov));
    std::memset(m_bAxisPresent, 0, sizeof(m_bAxisPresent));
    std::memset(m_bSliderPresent, 0, sizeof(m_bSliderPresent));
    std::memset(m_bPovPresent, 0, sizeof(m_bPovPresent));
    std::memset(m_Virtual, 0, sizeof(m_Virtual));
    std::memset(m_PrevVirtual, 0, sizeof(m_PrevVirtual));
}

int32_t CDIJoystick::CreateDevice() {
    std::unique_ptr<platform::JoystickDevice> device;
    // Tries the attached joysticks in order and stops at the first that opens.
    for (int i = 0; i < platform::JoystickDevice::AttachedCount() && device == nullptr; ++i) {
        device = platform::JoystickDevice::Open(i);
        ORVO_KERNEL_PRINT(device != nullptr ? "ORVO: Creating the joystick device.\n"
                                            : "ORVO: Fail to create the joystick device.\n");
    }
    if (device == nullptr) return platform::kDeviceFail;
    const int axes = device->AxisCount();
    // Capped at 128 because codes from 128 up stand for stick and pad directions.
    m_nButtonCount = device->ButtonCount() < 128 ? device->ButtonCount() : 128;
    ORVO_KERNEL_PRINT("ORVO: Joystick capabilities - axes=%d, buttons=%d, point-of-view controllers=%d\n",
                      axes, device->ButtonCount(), device->HatCount());
    m_nSliderCount = m_nPovCount = 0;
    // The first six axes count as axes and later ones as sliders: a device with 8 gives six axes
    // and two sliders. The flag arrays hold 6, 2 and 4 entries, so kJoystickAxesRead must not
    // exceed 8 nor kJoystickHatsRead 4.
    for (int i = 0; i < axes && i < platform::kJoystickAxesRead; ++i) {
        if (i < 6)
            m_bAxisPresent[i] = true;
        else
            m_bSliderPresent[m_nSliderCount++] = true;
    }
    for (int i = 0; i < device->HatCount() && i < platform::kJoystickHatsRead; ++i)
        m_bPovPresent[m_nPovCount++] = true;
    // Handed over last, so an early return leaves m_pDevice null.
    m_pDevice = std::move(device);
    return 0;
}

bool CDIJoystick::SetAxisValve(int32_t valve) {
    if (valve < 1) return false;
    m_nAxisValve = valve;
    return true;
}

int32_t CDIJoystick::GetAxis(unsigned index) const {
    return index < 6 ? m_Axes[index] : 0;
}

int32_t CDIJoystick::GetSlider(unsigned index) const {
    if (index >= 2) ORVO_KERNEL_FATAL();
    return m_Sliders[index];
}

uint32_t CDIJoystick::GetPov(unsigned index) const {
    if (index >= 4) ORVO_KERNEL_FATAL();
    return m_Pov[index];
}

// Sets at most one of the eight bytes at out. The valve itself still counts as centred: with valve
// 100, x = 100 gives nothing and x = 101 with y = 0 sets RIGHT. Negative y is up, so x = -150, y =
// -150 sets UP_LEFT alone.
void CDIJoystick::ClassifyAxes(int32_t x, int32_t y, int32_t valve, uint8_t* out) {
    if (valve <= 0) ORVO_KERNEL_FATAL();
    const int cx = x < -valve ? -1 : (x > valve ? 1 : 0);
    const int cy = y < -valve ? -1 : (y > valve ? 1 : 0);
    const bool on[8] = {cx == 0 && cy < 0, cx == 0 && cy > 0, cx < 0 && cy == 0, cx > 0 && cy == 0,
                        cx < 0 && cy<0, cx> 0 && cy<0, cx<0 && cy> 0, cx> 0 && cy > 0};
    for (int i = 0; i < 8; ++i) out[i] = on[i] ? 0x80 : 0;
}

// Only exact matches count: 9000 sets index 3 (RIGHT), while 9100 sets nothing. The table order
// must stay that of the E_DIJ_POV values.
void CDIJoystick::ClassifyPov(uint32_t direction, uint8_t* out) {
    static const uint32_t kDirections[8] = {0, 18000, 27000, 9000, 31500, 4500, 22500, 13500};
    for (int i = 0; i < 8; ++i) out[i] = direction == kDirections[i] ? 0x80 : 0;
}

int32_t CDIJoystick::UpdateState() {
    std::memcpy(m_PrevVirtual, m_Virtual, sizeof(m_Virtual));
    if (m_pDevice->Poll() < 0) return Reacquire();
    platform::JoystickDeviceState state;
    const int32_t read = m_pDevice->GetState(&state, sizeof(state));
    if (read < 0) return read;
    std::memcpy(m_Axes, state.axes, sizeof(m_Axes));
    std::memcpy(m_Sliders, state.sliders, sizeof(m_Sliders));
    std::memcpy(m_Pov, state.pov, sizeof(m_Pov));
    // Fills codes 0 to 127; the direction codes above are computed below and must be complete
    // before Derive runs.
    std::memcpy(m_Virtual, state.buttons, 128);
    ClassifyAxes(m_Axes[0], m_Axes[1], m_nAxisValve, m_Virtual + E_DIJ_AXIS_UP);
    ClassifyAxes(m_Axes[3], m_Axes[4], m_nAxisValve, m_Virtual + E_DIJ_AXIS_R_UP);
    // An absent pad is skipped because a reading of 0 would otherwise count as UP. Pad 1 at 9000
    // sets code 144 + 8 + 3 = 155.
    for (int i = 0; i < 4; ++i)
        if (m_bPovPresent[i]) ClassifyPov(m_Pov[i], m_Virtual + E_DIJ_POV_0_UP + 8 * i);
    Derive(m_Virtual, m_PrevVirtual);
    return 0;
}

// =============================================================================================
// Manager

CDIManager::CDIManager()
    : m_mouse(&m_directInput), m_keyboard(&m_directInput), m_joystick(&m_directInput), m_nMask(0) {}

// Built on first use. m_directInput is declared before the devices, so it is constructed before
// them and destroyed after them.
CDIManager& CDIManager::Instance() {
    static CDIManager manager;
    return manager;
}

// Mask 5 creates the mouse and the joystick. A device that fails does not stop the rest, so a
// negative result can still leave the others working. A mask above 7 starts the input layer but
// creates no device, and Poll then returns 1.
int32_t CDIManager::Init(platform::Window* window, unsigned rate, int32_t mask) {
    m_nMask = mask;
    if (mask == 0) return 1;
    const int32_t created = m_directInput.Create(window, rate);
    if (created < 0) ORVO_KERNEL_FATAL();
    if (mask > 7) return 1;
    int32_t result = 0;
    CDIDevice* devices[3] = {&m_mouse, &m_keyboard, &m_joystick};
    for (int bit = 0; bit < 3; ++bit) {
        if (!Selected(bit)) continue;
        const int32_t r = devices[bit]->Create();
        if (r < 0) result = r;
    }
    return result;
}

int32_t CDIManager::Poll() {
    if (m_nMask == 0 || m_nMask > 7) return 1;
    int32_t result = 0;
    CDIDevice* devices[3] = {&m_mouse, &m_keyboard, &m_joystick};
    for (int bit = 0; bit < 3; ++bit) {
        if (!Selected(bit)) continue;
        const int32_t r = devices[bit]->Poll();
        // Every selected device is polled even after a failure; the last one with a negative code
        // or 1 decides the result.
        if (r < 0 || r == 1) result = r;
    }
    return result;
}

void CDIManager::ApplyAcquire() {
    CDIDevice* devices[3] = {&m_mouse, &m_keyboard, &m_joystick};
    for (int bit = 0; bit < 3; ++bit)
        if (Selected(bit)) devices[bit]->ApplyAcquire();
}

// The devices go before the input layer they were created on. Swap and valve are reset separately
// because CDIDevice::Release does not touch them.
void CDIManager::Release() {
    m_mouse.Release();
    m_keyboard.Release();
    m_joystick.Release();
    m_mouse.SetSwap(false);
    m_joystick.SetAxisValve(100);
    m_directInput.Release();
    m_nMask = 0;
}
