/*
 * Holds the host API's shared state and the ways it reports trouble, and implements its small
 * value classes. Reports go to the host's printer between its before and after calls, and are
 * dropped while no printer is set. Windows are given to the host as numbers made of a table slot
 * and a generation; the observer set by InstallWindowObserver tells the table when a window is
 * gone, which makes its old numbers resolve to null. The event argument readers check the kind of
 * the arguments before casting them, inside GuardFree, and have a neutral answer for the wrong
 * kind.
 */
#include "api/ZuriRURICommon.h"

#include <strings.h>

#include <cstdio>
#include <cstring>

#include "Common/OrvoHeap.h"
#include "OrvoGUISystem.h"
#include "OrvoGUIUtility.h"
#include "OrvoGUIWindow.h"
#include "api/ZuriRURIPrivate.h"

namespace ZURIRURI {

const char* const ORVO_OBJ_DEF_NAME = "Unknown";

namespace internal {

SModuleState& State() {
    static SModuleState state;
    return state;
}

void DirectPrint(const char* text) {
    if (State().printer != nullptr && text != nullptr) State().printer->Print(text);
}

// The address is printed as a number and not followed. The cast fits it to the %llx format
// whatever the width of a pointer.
void RefuseEventArgs(std::uintptr_t address) {
    char text[160];
    std::snprintf(text, sizeof(text),
                  "GUI: the event arguments at 0x%llx were not given out by the GUI: refused.",
                  static_cast<unsigned long long>(address));
    DirectPrint(text);
}

void BracketOpen() {
    if (State().printer != nullptr) State().printer->BeforePrintException();
}

void BracketClose() {
    if (State().printer != nullptr) State().printer->AfterPrintException();
}

// This prints and returns, so the caller still has to deal with the bad case itself, as the STexUV
// accessors do. Text beyond 1023 characters is cut.
void SoftCheck(const char* source, int line) {
    char text[1024];
    std::snprintf(text, sizeof(text), "ASSERT: %s, %d", source, line);
    DirectPrint(text);
}

void ReportFree(EReportKind kind, const char* text, int line, const char* extra) {
    BracketOpen();
    DirectPrint("\n==>> GUI Exception:");
    DirectPrint(text);
    // Standard and foreign exceptions print the text, the source line and then the extra text.
    // Other kinds print no source line, so for them the extra text follows the message directly.
    const bool sourceLine = kind == E_REPORT_STD || kind == E_REPORT_FOREIGN;
    if (!sourceLine && extra != nullptr) ORVOGUI::DebugPrint("%s%s", "UnloadScheme - ", extra);
    if (sourceLine) ORVOGUI::DebugPrint("]==>> %s, %d", "ZuriRURIMain", line);
    if (sourceLine && extra != nullptr) ORVOGUI::DebugPrint("%s%s", "UnloadScheme - ", extra);
    DirectPrint("");
    BracketClose();
}

// Unlike ReportFree, this gives the source line for foreign exceptions alone. The window may be
// null; otherwise its type and name are read here, so it must still be alive.
void ReportMember(EReportKind kind, const char* text, int line, const ORVOGUI::CWindow* window) {
    BracketOpen();
    DirectPrint("\n==>> GUI Exception:");
    DirectPrint(text);
    if (kind == E_REPORT_FOREIGN) ORVOGUI::DebugPrint("]==>> %s, %d", "ZuriRURIMain", line);
    if (window != nullptr) {
        ORVOGUI::DebugPrint("]==>> Type: %s", ORVOGUI::StringToUTF8(window->GetReportedType()));
        ORVOGUI::DebugPrint("]==>> Name: %s", ORVOGUI::StringToUTF8(window->GetName()));
    }
    DirectPrint("");
    BracketClose();
}

CHandleTable& CHandleTable::Get() {
    static CHandleTable table;
    return table;
}

// A window already in the index gets its existing slot back, so repeated calls give the same
// handle until Forget.
std::uintptr_t CHandleTable::Acquire(ORVOGUI::CWindow* window) {
    if (window == nullptr) return 0;
    auto found = m_Index.find(window);
    std::uint32_t slot;
    if (found != m_Index.end()) {
        slot = found->second;
    } else {
        // Slots of forgotten windows are reused before the table grows; their generation was
        // raised when they were freed, which tells the new handle from the old ones.
        if (m_Free.empty()) {
            slot = std::uint32_t(m_Slots.size());
            m_Slots.emplace_back();
        } else {
            slot = m_Free.back();
            m_Free.pop_back();
        }
        m_Slots[slot].window = window;
        m_Index.emplace(window, slot);
    }
    // The upper 32 bits hold the generation and the lower 32 the slot plus one, which leaves 0
    // free to mean no window. Slot 2 with generation 5 gives 0x500000003.
    return (std::uintptr_t(m_Slots[slot].generation) << 32) | (std::uintptr_t(slot) + 1);
}

// Undoes the packing of Acquire: 0x500000003 has low half 3, so entry 2 is compared with
// generation 5. Once that window is forgotten the entry holds 6, and the old handle gives null.
ORVOGUI::CWindow* CHandleTable::Resolve(std::uintptr_t handle) const {
    const std::uint64_t slot = (handle & 0xFFFFFFFFu);
    if (slot == 0 || slot > m_Slots.size()) return nullptr;
    const SSlot& entry = m_Slots[slot - 1];
    return entry.generation == std::uint32_t(handle >> 32) ? entry.window : nullptr;
}

// The pointer serves as a look-up key and is not followed, so the window may already be partly
// destroyed. An unknown window is ignored.
void CHandleTable::Forget(const ORVOGUI::CWindow* window) {
    auto found = m_Index.find(window);
    if (found == m_Index.end()) return;
    SSlot& entry = m_Slots[found->second];
    entry.window = nullptr;
    entry.wide.clear();
    entry.wide.shrink_to_fit();
    // Generation 0 never names a window: skip it when the counter wraps.
    if (++entry.generation == 0) entry.generation = 1;
    m_Free.push_back(found->second);
    // Erased last, because the slot number is read through this iterator up to the line before.
    m_Index.erase(found);
}

// Forget erases the entry it is given, so the loop takes the first one anew each time instead of
// advancing an iterator. The slots remain with raised generations, and handles given out earlier
// stay empty.
void CHandleTable::ForgetAll() {
    while (!m_Index.empty()) Forget(m_Index.begin()->first);
}

// The slot number is used unchecked: pass a handle that Resolve has just answered with a window.
// The buffer belongs to the slot, so all users of one window's handle share it, and Forget empties
// it.
std::u16string& CHandleTable::WideText(std::uintptr_t handle) {
    return m_Slots[(handle & 0xFFFFFFFFu) - 1].wide;
}

namespace {
void OnWindowGone(const ORVOGUI::CWindow* window) {
    CHandleTable::Get().Forget(window);
}
}  // namespace

void InstallWindowObserver() {
    ORVOGUI::SetWindowGoneObserver(&OnWindowGone);
}

}  // namespace internal

namespace {

// The limit counts bytes, not characters, and is inclusive: 128 bytes pass, 129 do not. Multi-byte
// UTF-8 names therefore reach it with fewer characters.
bool IsUsableName(const char* name) {
    return name != nullptr && name[0] != '\0' && std::strlen(name) <= ORVO_MAX_INST_NAME_SIZE;
}

// The copy comes from the Orvo heap and must go back through OrvoMem_Free. When allocation fails
// the result is null, so an object's name can be null as well.
char* CopyName(const char* name) {
    const std::size_t length = std::strlen(name);
    char* copy = static_cast<char*>(OrvoMem_AllocSize(length + 1));
    if (copy == nullptr) {
        ZURI_SOFT_CHECK("ZuriRURICommon");
        return nullptr;
    }
    std::memcpy(copy, name, length + 1);
    return copy;
}

}  // namespace

CObject::CObject() : CObject(0, ORVO_OBJ_DEF_NAME) {}

CObject::CObject(unsigned id, const char* name)
    : m_nId(id), m_pName(CopyName(IsUsableName(name) ? name : ORVO_OBJ_DEF_NAME)) {}

// Each object frees its own name, so the text is duplicated; sharing the pointer would free it
// twice.
CObject::CObject(const CObject& other)
    : m_nId(other.m_nId), m_pName(other.m_pName != nullptr ? CopyName(other.m_pName) : nullptr) {}

CObject& CObject::operator=(const CObject& other) {
    // Without this test, self-assignment would free the name and then copy from the freed text.
    if (this == &other) return *this;
    OrvoMem_Free(m_pName);
    m_nId = other.m_nId;
    m_pName = other.m_pName != nullptr ? CopyName(other.m_pName) : nullptr;
    return *this;
}

CObject::~CObject() {
    OrvoMem_Free(m_pName);
}

bool CObject::SetName(const char* name) {
    // A refused name leaves the old one in place.
    if (!IsUsableName(name)) return false;
    OrvoMem_Free(m_pName);
    m_pName = CopyName(name);
    return true;
}

CError::~CError() = default;

// A null text raises the flag but keeps the previous text, which GetErr then returns.
void CError::Error(const char* text) {
    m_bError = true;
    if (text != nullptr) m_strError = text;
}

float STexUV::GetU(unsigned index) const {
    // The index is unsigned, so a negative argument turns into a huge number and is caught by the
    // same comparison.
    if (index > 1) {
        ZURI_SOFT_CHECK("ZuriRURICommon");
        return 0.0f;
    }
    return u[index];
}

float STexUV::GetV(unsigned index) const {
    if (index > 1) {
        ZURI_SOFT_CHECK("ZuriRURICommon");
        return 0.0f;
    }
    return v[index];
}

void STexUV::SetU(unsigned index, float value) {
    if (index > 1) {
        ZURI_SOFT_CHECK("ZuriRURICommon");
        return;
    }
    u[index] = value;
}

void STexUV::SetV(unsigned index, float value) {
    if (index > 1) {
        ZURI_SOFT_CHECK("ZuriRURICommon");
        return;
    }
    v[index] = value;
}

ORVOGUI::CVector2 CWidgetEventArgs::GetMousePosition() const {
    return internal::GuardFree(__LINE__, ORVOGUI::CVector2(-1.0f, -1.0f), [&] {
        // The kind is tested before the cast, since reading another kind of arguments as mouse
        // arguments would be undefined.
        if (m_pArgs == nullptr || m_pArgs->GetType() != ORVOGUI::CEventArgs::E_MOUSE)
            return ORVOGUI::CVector2(-1.0f, -1.0f);
        return static_cast<const ORVOGUI::CMouseEventArgs*>(m_pArgs)->m_Position;
    });
}

unsigned CWidgetEventArgs::GetMouseButton() const {
    return internal::GuardFree(__LINE__, 0xFFFFFFFFu, [&] {
        if (m_pArgs == nullptr || m_pArgs->GetType() != ORVOGUI::CEventArgs::E_MOUSE) return 0xFFFFFFFFu;
        return unsigned(static_cast<const ORVOGUI::CMouseEventArgs*>(m_pArgs)->m_nButton);
    });
}

unsigned CWidgetEventArgs::GetKeyScanCode() const {
    return internal::GuardFree(__LINE__, 0xFFFFFFFFu, [&] {
        if (m_pArgs == nullptr || m_pArgs->GetType() != ORVOGUI::CEventArgs::E_KEY) return 0xFFFFFFFFu;
        return unsigned(static_cast<const ORVOGUI::CKeyEventArgs*>(m_pArgs)->m_nScanCode);
    });
}

// One matching key is enough, not the whole mask: SK_SHIFT | SK_CONTROL is 12, and with Control
// alone down 12 & 8 is 8, so the answer is true. A mask of 0 gives false.
bool CWidgetEventArgs::CheckSysKeys(unsigned mask) const {
    return internal::GuardFree(__LINE__, false, [&] {
        if (m_pArgs == nullptr) return false;
        if (m_pArgs->GetType() == ORVOGUI::CEventArgs::E_MOUSE)
            return (static_cast<const ORVOGUI::CMouseEventArgs*>(m_pArgs)->m_nSysKeys & mask) != 0;
        if (m_pArgs->GetType() == ORVOGUI::CEventArgs::E_KEY)
            return (static_cast<const ORVOGUI::CKeyEventArgs*>(m_pArgs)->m_nSysKeys & mask) != 0;
        return false;
    });
}

const char* Version() {
    return ORVOGUI::StringToUTF8(ORVOGUI::StringFromUTF8(ORVOGUI::GetVersionText()));
}

bool IsInitialized() {
    return internal::State().initialised;
}

void SetProtectedMode(bool on) {
    internal::State().protectedMode = on;
}

bool IsProtectedMode() {
    return internal::State().protectedMode;
}

}  // namespace ZURIRURI
