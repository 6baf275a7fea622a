/*
 * Recognises clicks and double clicks from the keys a device reports as down. On each Run a
 * recogniser compares how many of its watched keys are down with the run before, advances its
 * timers by the elapsed milliseconds and marks the matching units, whose fired flag lasts until
 * its next Run. Groups own the key and unit arrays, lend them to their recogniser as linked lists
 * and register it with a device. A group is set up first, then given keys, then units, then
 * registered, as the default mouse groups at the end show.
 */
#include "kernel/directinput/ClickManager.h"

#include <new>

#include "common/Utility.h"
#include "kernel/directinput/DIDevice.h"
#include "kernel/event.h"
#include "platform/Clock.h"

namespace {

uint32_t NowMs() {
    return static_cast<uint32_t>(platform::SystemClock().NowMicroseconds() / 1000);
}

bool IsPressed(const uint8_t* pressed, int32_t count, uint8_t key) {
    for (int32_t i = 0; i < count; ++i)
        if (pressed[i] == key) return true;
    return false;
}

template <typename Unit>
Unit* UnitOf(CLinkNode* node) {
    // The cast is unchecked: Setup pointed the node's value at the unit itself, so Unit must be
    // the type that the list holds.
    return static_cast<Unit*>(node->GetValue());
}

CDIDevice& DeviceOf(int registration) {
    CDIManager& manager = CDIManager::Instance();
    switch (registration) {
        case E_CLICK_REG_MOUSE:
            return manager.Mouse();
        case E_CLICK_REG_KEYBOARD:
            return manager.Keyboard();
        case E_CLICK_REG_JOYSTICK:
            return manager.Joystick();
        default:
            ORVO_KERNEL_FATAL();
    }
}

}  // namespace

// =============================================================================================
// Recogniser base

CClickManagerBase::CClickManagerBase()
    : m_bActive(false),
      m_pPressed(nullptr),
      m_nPressedCount(0),
      m_pCursor(nullptr),
      m_pKeyList(nullptr),
      m_pUnitList(nullptr),
      m_nLastRunTime(NowMs()),
      m_nFrameDelta(0),
      m_nCountNow(0),
      m_nCountBefore(0),
      m_nKeyNow(-1),
      m_nKeyBefore(-1) {
    m_link.m_pValue = this;
}

void CClickManagerBase::RestartClock() {
    m_nLastRunTime = NowMs();
}

void CClickManagerBase::BeginRun() {
    const uint32_t now = NowMs();
    // The 32-bit millisecond clock wraps after about 49.7 days, but unsigned subtraction still
    // gives the true gap: from 0xFFFFFFF0 to 0x10 is 32 ms.
    m_nFrameDelta = now - m_nLastRunTime;
    m_nLastRunTime = now;
    if (m_pPressed == nullptr || m_pKeyList == nullptr) ORVO_KERNEL_FATAL();
    // Last run's figures must move over before the new count overwrites them; the recognisers see
    // presses and releases only as changes between the two.
    m_nKeyBefore = m_nKeyNow;
    m_nKeyNow = -1;
    m_nCountBefore = m_nCountNow;
    m_nCountNow = 0;
    for (CLinkNode* node = m_pKeyList->GetFirstNode(); node != nullptr; node = node->m_pPoolNext) {
        const uint8_t key = UnitOf<CKeyValueUnit>(node)->key;
        // Keys not in the list are ignored. With several down, m_nKeyNow is the last in list
        // order, so it identifies the pressed key only when the count is 1; with none down it
        // stays -1.
        if (IsPressed(m_pPressed, m_nPressedCount, key)) {
            m_nKeyNow = key;
            ++m_nCountNow;
        }
    }
}

ORVO_SPoint CClickManagerBase::Cursor() const {
    return m_pCursor != nullptr ? *m_pCursor : ORVO_SPoint{0, 0};
}

// =============================================================================================
// Clicks

CClickManager::CClickManager()
    : m_bTracking(false),
      m_nTrackedKey(-1),
      m_nAccumulator(0),
      m_nMaxOnTime(0xFFFFFFFFu),
      m_nResultOnTime(0) {}

void CClickManager::Run() {
    if (m_pUnitList == nullptr) ORVO_KERNEL_FATAL();
    BeginRun();
    if (m_pUnitList->GetNodeCount() == 0) return;
    for (CLinkNode* node = m_pUnitList->GetFirstNode(); node != nullptr; node = node->m_pPoolNext)
        if (UnitOf<CClickUnit>(node)->active) UnitOf<CClickUnit>(node)->fired = false;

    bool fired = false, pressStarted = false;
    // Exactly one watched key may be down: a second one ends the tracking, and the remaining key
    // can't resume it when the second is let go.
    const int32_t n = m_nCountNow, p = m_nCountBefore, k = m_nKeyNow, pk = m_nKeyBefore;
    // Called when the tracked key is let go or replaced by another. It ends the tracking either
    // way, but counts as a click only if the hold stayed within the limit.
    auto finishClick = [&] {
        if (m_nAccumulator <= m_nMaxOnTime) {
            m_nResultOnTime = m_nAccumulator;
            fired = true;
        }
        m_nAccumulator = 0;
        m_bTracking = false;
    };
    if (n == 1 && p == 0) {
        m_nAccumulator = 0;
        m_bTracking = true;
        pressStarted = true;
        m_nTrackedKey = k;
    } else if (n == 1 && p == 1 && m_bTracking) {
        if (k == pk) {
            // Neither the press run nor the release run adds time. With runs 16 ms apart, a press,
            // two held runs and a release give an on time of 32 ms. Under the default limit of
            // 0xFFFFFFFF no hold is too long.
            m_nAccumulator += m_nFrameDelta;
            if (m_nAccumulator > m_nMaxOnTime) {
                m_nAccumulator = 0;
                m_bTracking = false;
            }
        } else {
            finishClick();
        }
    } else if (n == 1 && p == 1 && k != pk) {
        m_nTrackedKey = k;
        m_bTracking = true;
        pressStarted = true;
        m_nAccumulator = 0;
    } else if (n == 0 && p == 1 && m_bTracking) {
        finishClick();
    } else {
        m_bTracking = false;
    }
    // A click can end only while tracking, and tracking lasts only while the same single key is
    // down, so the key of the previous run must be the tracked one.
    if (fired && m_nTrackedKey != pk) ORVO_KERNEL_FATAL();

    if (!pressStarted && !fired) return;
    const ORVO_SPoint cursor = Cursor();
    for (CLinkNode* node = m_pUnitList->GetFirstNode(); node != nullptr; node = node->m_pPoolNext) {
        CClickUnit* unit = UnitOf<CClickUnit>(node);
        if (!unit->active || unit->key != m_nTrackedKey) continue;
        if (pressStarted) {
            unit->pressX = cursor.x;
            unit->pressY = cursor.y;
        }
        if (fired) {
            unit->fired = true;
            unit->releaseX = cursor.x;
            unit->releaseY = cursor.y;
            unit->onTime = m_nResultOnTime;
        }
    }
}

// =============================================================================================
// Double clicks

CDoubleClickManager::CDoubleClickManager()
    : m_bPermitUnremitting(false),
      m_bFirstTracking(false),
      m_bWaiting(false),
      m_bIntervalTracking(false),
      m_nFirstKey(-1),
      m_nSecondKey(-1),
      m_nFirstAccumulator(0),
      m_nFirstMaxOnTime(200),
      m_nIntervalAccumulator(0),
      m_nMaxInterval(100) {}

void CDoubleClickManager::FirstKeyPhase(bool& firstClick, bool& unremitting) {
    // The first key is recorded only when its click completes, and from the previous run, because
    // by then the key is up or replaced.
    const int32_t n = m_nCountNow, p = m_nCountBefore, k = m_nKeyNow, pk = m_nKeyBefore;
    if (n == 1 && p == 0) {
        m_nFirstAccumulator = 0;
        m_bFirstTracking = true;
    } else if (n == 1 && p == 1 && m_bFirstTracking) {
        if (k == pk) {
            m_nFirstAccumulator += m_nFrameDelta;
            if (m_nFirstAccumulator > m_nFirstMaxOnTime) {
                m_nFirstAccumulator = 0;
                m_bFirstTracking = false;
            }
        } else {
            // Going straight from one key to another, with no run in between where none is down,
            // counts only if permitted; Run then takes the new key as the second press at once.
            if (m_bPermitUnremitting && m_nFirstAccumulator <= m_nFirstMaxOnTime) {
                m_nFirstKey = pk;
                firstClick = true;
                unremitting = true;
            }
            m_nFirstAccumulator = 0;
            m_bFirstTracking = false;
        }
    } else if (n == 0 && p == 1 && m_bFirstTracking) {
        if (m_nFirstAccumulator <= m_nFirstMaxOnTime) {
            m_nFirstKey = pk;
            firstClick = true;
        }
        m_nFirstAccumulator = 0;
        m_bFirstTracking = false;
    } else {
        m_bFirstTracking = false;
    }
}

bool CDoubleClickManager::IntervalPhase() {
    const int32_t n = m_nCountNow, p = m_nCountBefore;
    bool secondDown = false;
    // The interval starts at any release of a single key, even after a press held too long;
    // m_bWaiting in Run is what ties it to a valid first click.
    if (n == 0 && p == 1) {
        m_nIntervalAccumulator = 0;
        m_bIntervalTracking = true;
    } else if (n == 0 && p == 0 && m_bIntervalTracking) {
        m_nIntervalAccumulator += m_nFrameDelta;
        // With the default 100 ms and runs 16 ms apart, six idle runs add up to 96 and a press on
        // the next still counts; a seventh idle run makes 112 and ends the interval.
        if (m_nIntervalAccumulator > m_nMaxInterval) {
            m_nIntervalAccumulator = 0;
            m_bIntervalTracking = false;
        }
    } else if (n == 1 && p == 0 && m_bIntervalTracking) {
        if (m_nIntervalAccumulator <= m_nMaxInterval) secondDown = true;
        m_nIntervalAccumulator = 0;
        m_bIntervalTracking = false;
    } else {
        m_bIntervalTracking = false;
    }
    return secondDown;
}

void CDoubleClickManager::Run() {
    if (m_pUnitList == nullptr) ORVO_KERNEL_FATAL();
    BeginRun();
    if (m_pUnitList->GetNodeCount() == 0) return;
    const int32_t n = m_nCountNow, p = m_nCountBefore, k = m_nKeyNow;
    for (CLinkNode* node = m_pUnitList->GetFirstNode(); node != nullptr; node = node->m_pPoolNext) {
        CDoubleClickUnit* unit = UnitOf<CDoubleClickUnit>(node);
        if (!unit->active) continue;
        unit->fired = false;
        // Stays true after the double click for as long as the second key is the only watched key
        // down, unlike fired, which lasts one run.
        if (unit->secondKeyOn && !(n == 1 && k == unit->secondKey)) unit->secondKeyOn = false;
    }

    bool firstClick = false, unremitting = false;
    FirstKeyPhase(firstClick, unremitting);
    const bool secondDown = IntervalPhase();

    bool doubleClick = false;
    if (firstClick) {
        // The wait may outlive the interval, since idle runs leave it on; the next press then
        // comes with secondDown false and ends it below.
        m_bWaiting = true;
        if (m_bPermitUnremitting && unremitting) {
            doubleClick = true;
            m_nSecondKey = k;
            m_bWaiting = false;
        }
    } else if (n == 0 && p == 0) {
        // Idle polls keep the wait for the second press.
    } else if (secondDown && m_bWaiting) {
        doubleClick = true;
        m_nSecondKey = k;
        // FirstKeyPhase has just begun tracking this press as a first one. Stopping that keeps the
        // second press from opening another pair, so three quick clicks give one double click.
        m_bFirstTracking = false;
        m_bWaiting = false;
    } else {
        m_bWaiting = false;
    }

    if (!firstClick && !doubleClick) return;
    const ORVO_SPoint cursor = Cursor();
    bool marked = false;
    for (CLinkNode* node = m_pUnitList->GetFirstNode(); node != nullptr; node = node->m_pPoolNext) {
        CDoubleClickUnit* unit = UnitOf<CDoubleClickUnit>(node);
        if (!unit->active) continue;
        // The first position is taken when the first click completes, the second when the second
        // key goes down; for a direct change of keys both fall in this run.
        if (firstClick && unit->firstKey == m_nFirstKey) {
            unit->x0 = cursor.x;
            unit->y0 = cursor.y;
        }
        // If several active units share both keys, only the first in the list fires.
        if (doubleClick && !marked && unit->firstKey == m_nFirstKey && unit->secondKey == m_nSecondKey) {
            unit->fired = true;
            unit->secondKeyOn = true;
            unit->x1 = cursor.x;
            unit->y1 = cursor.y;
            marked = true;
        }
    }
}

// =============================================================================================
// Groups

void CClickGrpBase::SetupKeys(unsigned keyCount) {
    m_pKeys = new (std::nothrow) CKeyValueUnit[keyCount];
    if (m_pKeys == nullptr) ORVO_KERNEL_FATAL();
    m_nKeyCount = keyCount;
    for (unsigned i = 0; i < keyCount; ++i) {
        // The list nodes sit inside the array elements, so the array must not be freed while the
        // list still holds them.
        m_pKeys[i].link.m_pValue = &m_pKeys[i];
        m_keyList.AddNode(&m_pKeys[i].link);
    }
    m_pManager->m_pKeyList = &m_keyList;
    m_pManager->m_pUnitList = &m_unitList;
    m_pManager->m_pCursor = KernelRememberedCursor();
}

void CClickGrpBase::ReleaseKeys() {
    // Unregistering comes first: a recogniser still run by its device would stop fatally in
    // BeginRun once its key list is null. The unit links are also taken out here, before the
    // caller frees the array they lie in.
    if (m_nRegistration != E_CLICK_REG_NONE) Unregister();
    while (m_keyList.PopFrontNode() != nullptr) {
    }
    while (m_unitList.PopFrontNode() != nullptr) {
    }
    delete[] m_pKeys;
    m_pKeys = nullptr;
    m_nKeyCount = 0;
    m_nUnitCount = 0;
    m_pManager->m_pKeyList = nullptr;
    m_pManager->m_pUnitList = nullptr;
}

void CClickGrpBase::SetKeyUnit(unsigned index, unsigned key) {
    if (m_pKeys == nullptr || index >= m_nKeyCount || key >= 256) ORVO_KERNEL_FATAL();
    m_pKeys[index].key = static_cast<uint8_t>(key);
}

void CClickGrpBase::Register(int device) {
    if (m_nRegistration != E_CLICK_REG_NONE) ORVO_KERNEL_FATAL();
    // Keeps the first elapsed time from reaching back to the recogniser's construction or to an
    // earlier registration.
    m_pManager->RestartClock();
    CDIDevice& target = DeviceOf(device);
    // Clicks and double clicks are added to the device by separate calls; Unregister makes the
    // same test, so that removal matches what was done here.
    if (dynamic_cast<CClickManager*>(m_pManager) != nullptr)
        target.AddClickManager(m_pManager);
    else
        target.AddDClickManager(m_pManager);
    m_nRegistration = device;
}

bool CClickGrpBase::Unregister() {
    if (m_nRegistration == E_CLICK_REG_NONE) return false;
    CDIDevice& target = DeviceOf(m_nRegistration);
    if (dynamic_cast<CClickManager*>(m_pManager) != nullptr)
        target.RemoveClickManager(m_pManager);
    else
        target.RemoveDClickManager(m_pManager);
    m_nRegistration = E_CLICK_REG_NONE;
    return true;
}

void CClickGrp::Setup(unsigned keyCount, unsigned unitCount) {
    if (keyCount == 0 || unitCount == 0 || m_pKeys != nullptr) ORVO_KERNEL_FATAL();
    SetupKeys(keyCount);
    m_pUnits = new (std::nothrow) CClickUnit[unitCount];
    if (m_pUnits == nullptr) ORVO_KERNEL_FATAL();
    m_nUnitCount = unitCount;
    for (unsigned i = 0; i < unitCount; ++i) {
        m_pUnits[i].link.m_pValue = &m_pUnits[i];
        m_unitList.AddNode(&m_pUnits[i].link);
    }
}

void CClickGrp::SetClickUnit(unsigned unit, unsigned keyIndex) {
    if (m_pUnits == nullptr || unit >= m_nUnitCount || keyIndex >= m_nKeyCount) ORVO_KERNEL_FATAL();
    // Copies the code as it is now, so the key must be set before its units; a later SetKeyUnit
    // doesn't reach them.
    m_pUnits[unit].key = m_pKeys[keyIndex].key;
    m_pUnits[unit].active = true;
}

void CClickGrp::Release() {
    ReleaseKeys();
    delete[] m_pUnits;
    m_pUnits = nullptr;
}

void CDClickGrp::Setup(unsigned keyCount, unsigned unitCount) {
    if (keyCount == 0 || unitCount == 0 || m_pKeys != nullptr) ORVO_KERNEL_FATAL();
    SetupKeys(keyCount);
    m_pUnits = new (std::nothrow) CDoubleClickUnit[unitCount];
    if (m_pUnits == nullptr) ORVO_KERNEL_FATAL();
    m_nUnitCount = unitCount;
    for (unsigned i = 0; i < unitCount; ++i) {
        m_pUnits[i].link.m_pValue = &m_pUnits[i];
        m_unitList.AddNode(&m_pUnits[i].link);
    }
}

void CDClickGrp::SetDClickUnit(unsigned unit, unsigned firstKeyIndex, unsigned secondKeyIndex,
                               int32_t alias) {
    if (m_pUnits == nullptr || unit >= m_nUnitCount || firstKeyIndex >= m_nKeyCount ||
        secondKeyIndex >= m_nKeyCount)
        ORVO_KERNEL_FATAL();
    m_pUnits[unit].alias = alias;
    // Both indexes may name the same key, as for an ordinary double click of one button.
    m_pUnits[unit].firstKey = m_pKeys[firstKeyIndex].key;
    m_pUnits[unit].secondKey = m_pKeys[secondKeyIndex].key;
    m_pUnits[unit].active = true;
}

void CDClickGrp::Release() {
    ReleaseKeys();
    delete[] m_pUnits;
    m_pUnits = nullptr;
}

// =============================================================================================
// Handles and the default mouse groups

ORVO_CClickGrp::ORVO_CClickGrp() : m_pGroup(new (std::nothrow) CClickGrp) {
    if (m_pGroup == nullptr) ORVO_KERNEL_FATAL();
}
ORVO_CClickGrp::~ORVO_CClickGrp() {
    delete m_pGroup;
}
ORVO_CDClickGrp::ORVO_CDClickGrp() : m_pGroup(new (std::nothrow) CDClickGrp) {
    if (m_pGroup == nullptr) ORVO_KERNEL_FATAL();
}
ORVO_CDClickGrp::~ORVO_CDClickGrp() {
    delete m_pGroup;
}

namespace {

// The default groups unregister from the mouse when they are destroyed, so they must outlive
// none of the devices: built after the device manager, they are torn down before it at exit,
// whichever way the program ends.
ORVO_CClickGrp* DefaultClicks() {
    CDIManager::Instance();
    static ORVO_CClickGrp groups[2];
    return groups;
}

ORVO_CDClickGrp* DefaultDClicks() {
    CDIManager::Instance();
    static ORVO_CDClickGrp groups[2];
    return groups;
}

}  // namespace

void ORVO_SetupMouseDefaultClick() {
    // Each button gets a group of its own with one key, so holding the other button doesn't
    // disturb its count.
    for (unsigned i = 0; i < 2; ++i) {
        DefaultClicks()[i].Setup(1, 1);
        DefaultClicks()[i].SetKeyUnit(0, i == 0 ? E_MOUSE_BTN_LEFT : E_MOUSE_BTN_RIGHT);
        DefaultClicks()[i].SetClickUnit(0, 0);
        DefaultClicks()[i].RegisterToMouse();
    }
}

void ORVO_SetupMouseDefaultDClick() {
    for (unsigned i = 0; i < 2; ++i) {
        DefaultDClicks()[i].Setup(1, 1);
        DefaultDClicks()[i].SetKeyUnit(0, i == 0 ? E_MOUSE_BTN_LEFT : E_MOUSE_BTN_RIGHT);
        DefaultDClicks()[i].SetDClickUnit(0, 0, 0, i == 0 ? E_MDCEA_LEFT_DCLICK : E_MDCEA_RIGHT_DCLICK);
        DefaultDClicks()[i].RegisterToMouse();
    }
}

// The accessors build their groups on first use, so this also creates any that were not asked for
// earlier, and then releases them with the rest.
void KernelReleaseMouseDefaultGroups() {
    for (unsigned i = 0; i < 2; ++i) {
        DefaultClicks()[i].Release();
        DefaultDClicks()[i].Release();
    }
}
