#pragma once

// Click and double-click recognition per group of keys or buttons.
//
// A host builds a click group or a double-click group, gives it key units (the codes it
// watches) and click units (what it reports) and registers it with the mouse, the keyboard or
// the joystick. The group's recogniser runs on every poll of that device after its state was
// read; it marks the units that fired, and the input service routines post the click events and
// clear the marks.
//
// A click is one group key going down while no other group key is down and up again before any
// other went down, within the maximum on-time (no limit by default); the on-time is the sum of
// the frame times from the down poll to the poll before the up poll. A double click is such a
// click within the first-key maximum (200 ms) followed, within the maximum idle interval
// (100 ms), by a group key pressed alone; it fires on that second press, and the second press
// starts no new first click. With unremitting hits permitted, one lone key replaced directly by
// another between two polls is a double click at once.
//
// Misuse (zero counts, a second set-up, indexes out of range, a second registration) is fatal.
// Releasing or destroying a group that is still registered unregisters it first, so a device
// never runs a recogniser whose group is gone.

#include <cstdint>

#include "common/LinkList.h"
#include "common/ORVO_Export.h"
#include "kernel/inputtypes.h"

struct CKeyValueUnit {
    CLinkNode link;
    uint8_t key = 0;
};

struct CClickUnit {
    CLinkNode link;
    bool active = false;
    bool fired = false;
    uint8_t key = 0;
    int32_t releaseX = 0, releaseY = 0;
    int32_t pressX = 0, pressY = 0;
    uint32_t onTime = 0;
};

struct CDoubleClickUnit {
    CLinkNode link;
    bool active = false;
    bool fired = false;
    bool secondKeyOn = false;
    int32_t alias = 0;
    uint8_t firstKey = 0;
    uint8_t secondKey = 0;
    int32_t x0 = 0, y0 = 0;
    int32_t x1 = 0, y1 = 0;
};

enum ORVO_EClickRegistration {
    E_CLICK_REG_NONE = 0,
    E_CLICK_REG_MOUSE = 1,
    E_CLICK_REG_KEYBOARD = 2,
    E_CLICK_REG_JOYSTICK = 3
};

// What both recognisers share: the device link, the device's pressed codes and the timing.
class ORVO_KERNEL_EXPORT CClickManagerBase {
public:
    CClickManagerBase();
    virtual ~CClickManagerBase() = default;
    CClickManagerBase(const CClickManagerBase&) = delete;
    CClickManagerBase& operator=(const CClickManagerBase&) = delete;

    // One run on the device's current pressed codes.
    virtual void Run() = 0;
    // The time of the previous run becomes now.
    void RestartClock();

    CLinkNode m_link;
    bool m_bActive;
    const uint8_t* m_pPressed;
    int32_t m_nPressedCount;
    const ORVO_SPoint* m_pCursor;
    CLinkList* m_pKeyList;
    CLinkList* m_pUnitList;
    uint32_t m_nLastRunTime;
    uint32_t m_nFrameDelta;

protected:
    // Frame delta and key matching, at the start of every run.
    void BeginRun();
    ORVO_SPoint Cursor() const;

    int32_t m_nCountNow, m_nCountBefore;
    int32_t m_nKeyNow, m_nKeyBefore;
};

class ORVO_KERNEL_EXPORT CClickManager : public CClickManagerBase {
public:
    CClickManager();
    void Run() override;
    void SetMaxOnTime(uint32_t ms) { m_nMaxOnTime = ms; }

private:
    bool m_bTracking;
    int32_t m_nTrackedKey;
    uint32_t m_nAccumulator;
    uint32_t m_nMaxOnTime;
    uint32_t m_nResultOnTime;
};

class ORVO_KERNEL_EXPORT CDoubleClickManager : public CClickManagerBase {
public:
    CDoubleClickManager();
    void Run() override;
    void SetFirstKeyMaxOnTime(uint32_t ms) { m_nFirstMaxOnTime = ms; }
    void SetMaxInterval(uint32_t ms) { m_nMaxInterval = ms; }
    void SetPermitUnremittingHit(bool permit) { m_bPermitUnremitting = permit; }

private:
    void FirstKeyPhase(bool& firstClick, bool& unremitting);
    bool IntervalPhase();

    bool m_bPermitUnremitting;
    bool m_bFirstTracking;
    bool m_bWaiting;
    bool m_bIntervalTracking;
    int32_t m_nFirstKey, m_nSecondKey;
    uint32_t m_nFirstAccumulator, m_nFirstMaxOnTime;
    uint32_t m_nIntervalAccumulator, m_nMaxInterval;
};

// The internal groups.
class ORVO_KERNEL_EXPORT CClickGrpBase {
public:
    CClickGrpBase(CClickManagerBase* manager) : m_pManager(manager) {}
    virtual ~CClickGrpBase() = default;
    CClickGrpBase(const CClickGrpBase&) = delete;
    CClickGrpBase& operator=(const CClickGrpBase&) = delete;

    void SetKeyUnit(unsigned index, unsigned key);
    void SetActive(bool active) { m_pManager->m_bActive = active; }
    void Register(int device);
    bool Unregister();
    int GetRegistration() const { return m_nRegistration; }

protected:
    void SetupKeys(unsigned keyCount);
    void ReleaseKeys();

    CClickManagerBase* m_pManager;
    int m_nRegistration = E_CLICK_REG_NONE;
    unsigned m_nKeyCount = 0;
    CKeyValueUnit* m_pKeys = nullptr;
    CLinkList m_keyList;
    unsigned m_nUnitCount = 0;
    CLinkList m_unitList;
};

class ORVO_KERNEL_EXPORT CClickGrp : public CClickGrpBase {
public:
    CClickGrp() : CClickGrpBase(&m_manager) {}
    ~CClickGrp() override { Release(); }
    void Setup(unsigned keyCount, unsigned unitCount);
    void SetClickUnit(unsigned unit, unsigned keyIndex);
    void SetKeyMaxOnTime(uint32_t ms) { m_manager.SetMaxOnTime(ms); }
    void Release();
    CClickManager& Manager() { return m_manager; }

private:
    CClickManager m_manager;
    CClickUnit* m_pUnits = nullptr;
};

class ORVO_KERNEL_EXPORT CDClickGrp : public CClickGrpBase {
public:
    CDClickGrp() : CClickGrpBase(&m_manager) {}
    ~CDClickGrp() override { Release(); }
    void Setup(unsigned keyCount, unsigned unitCount);
    void SetDClickUnit(unsigned unit, unsigned firstKeyIndex, unsigned secondKeyIndex, int32_t alias);
    void SetFirstKeyMaxOnTime(uint32_t ms) { m_manager.SetFirstKeyMaxOnTime(ms); }
    void SetDClickMaxIntervalTime(uint32_t ms) { m_manager.SetMaxInterval(ms); }
    void SetPermitUnremittingHit(bool permit) { m_manager.SetPermitUnremittingHit(permit); }
    void Release();
    CDoubleClickManager& Manager() { return m_manager; }

private:
    CDoubleClickManager m_manager;
    CDoubleClickUnit* m_pUnits = nullptr;
};

// The host's handles.
class ORVO_KERNEL_EXPORT ORVO_CClickGrp {
public:
    ORVO_CClickGrp();
    virtual ~ORVO_CClickGrp();
    ORVO_CClickGrp(const ORVO_CClickGrp&) = delete;
    ORVO_CClickGrp& operator=(const ORVO_CClickGrp&) = delete;

    void Setup(unsigned keyCount, unsigned unitCount) { m_pGroup->Setup(keyCount, unitCount); }
    void SetKeyUnit(unsigned index, unsigned key) { m_pGroup->SetKeyUnit(index, key); }
    void SetClickUnit(unsigned unit, unsigned keyIndex) { m_pGroup->SetClickUnit(unit, keyIndex); }
    void SetKeyMaxOnTime(uint32_t ms) { m_pGroup->SetKeyMaxOnTime(ms); }
    void SetActive(bool active) { m_pGroup->SetActive(active); }
    void RegisterToMouse() { m_pGroup->Register(E_CLICK_REG_MOUSE); }
    void RegisterToKeyboard() { m_pGroup->Register(E_CLICK_REG_KEYBOARD); }
    void RegisterToJoystick() { m_pGroup->Register(E_CLICK_REG_JOYSTICK); }
    bool Unregister() { return m_pGroup->Unregister(); }
    void Release() { m_pGroup->Release(); }

private:
    CClickGrp* m_pGroup;
};

class ORVO_KERNEL_EXPORT ORVO_CDClickGrp {
public:
    ORVO_CDClickGrp();
    virtual ~ORVO_CDClickGrp();
    ORVO_CDClickGrp(const ORVO_CDClickGrp&) = delete;
    ORVO_CDClickGrp& operator=(const ORVO_CDClickGrp&) = delete;

    void Setup(unsigned keyCount, unsigned unitCount) { m_pGroup->Setup(keyCount, unitCount); }
    void SetKeyUnit(unsigned index, unsigned key) { m_pGroup->SetKeyUnit(index, key); }
    void SetDClickUnit(unsigned unit, unsigned firstKeyIndex, unsigned secondKeyIndex, int32_t alias) {
        m_pGroup->SetDClickUnit(unit, firstKeyIndex, secondKeyIndex, alias);
    }
    void SetFirstKeyMaxOnTime(uint32_t ms) { m_pGroup->SetFirstKeyMaxOnTime(ms); }
    void SetDClickMaxIntervalTime(uint32_t ms) { m_pGroup->SetDClickMaxIntervalTime(ms); }
    void SetPermitUnremittingHit(bool permit) { m_pGroup->SetPermitUnremittingHit(permit); }
    void SetActive(bool active) { m_pGroup->SetActive(active); }
    void RegisterToMouse() { m_pGroup->Register(E_CLICK_REG_MOUSE); }
    void RegisterToKeyboard() { m_pGroup->Register(E_CLICK_REG_KEYBOARD); }
    void RegisterToJoystick() { m_pGroup->Register(E_CLICK_REG_JOYSTICK); }
    bool Unregister() { return m_pGroup->Unregister(); }
    void Release() { m_pGroup->Release(); }

private:
    CDClickGrp* m_pGroup;
};

// The default left and right mouse groups (the default OnEntry sets both up); a second set-up is
// fatal. Releasing them serves the end of the process and tests.
ORVO_KERNEL_EXPORT void ORVO_SetupMouseDefaultClick();
ORVO_KERNEL_EXPORT void ORVO_SetupMouseDefaultDClick();
ORVO_KERNEL_EXPORT void KernelReleaseMouseDefaultGroups();
// The cursor position the last mouse service run read (click units record it).
ORVO_KERNEL_EXPORT const ORVO_SPoint* KernelRememberedCursor();
