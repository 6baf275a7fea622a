#pragma once

// Inside the host API only: the module state, the three print paths, the guards that keep
// every exception inside the library, and the table of window slots behind the widget handles.

#include <cstdint>
#include <exception>
#include <string>
#include <unordered_map>
#include <vector>

#include "OrvoGUIException.h"
#include "api/ZuriRURICommon.h"

namespace ORVOGUI {
class CWindow;
}

namespace ZURIRURI {
namespace internal {

struct SModuleState {
    CPrinter* printer = nullptr;
    bool protectedMode = true;
    bool initialised = false;
};
SModuleState& State();

// Direct print through the host printer (nothing without one).
void DirectPrint(const char* text);
void BracketOpen();
void BracketClose();
// "ASSERT: <source>, <line>", printed directly.
void SoftCheck(const char* source, int line);
// Tells the host's printer that an address handed back as event arguments names none the GUI
// gave out (or whose firing has ended).
void RefuseEventArgs(std::uintptr_t address);

enum EReportKind { E_REPORT_CALLBACK, E_REPORT_GUI, E_REPORT_STD, E_REPORT_FOREIGN };
// The report of an exception caught by a free entry point; extra, when set, is the entry
// point's own added line.
void ReportFree(EReportKind kind, const char* text, int line, const char* extra = nullptr);
// The report of an exception caught by a handle member on window (may be null).
void ReportMember(EReportKind kind, const char* text, int line, const ORVOGUI::CWindow* window);

// Runs work; an exception of any kind is reported and the neutral value returned. Nothing is
// passed on: the host never sees an exception of this library.
template <typename R, typename F>
R GuardFree(int line, R neutral, F&& work, const char* extra = nullptr) noexcept {
    try {
        return work();
    } catch (const ORVOGUI::CUnknownCallbackException& e) {
        ReportFree(E_REPORT_CALLBACK, e.what(), line, extra);
    } catch (const ORVOGUI::CException& e) {
        ReportFree(E_REPORT_GUI, e.what(), line, extra);
    } catch (const std::exception& e) {
        ReportFree(E_REPORT_STD, e.what(), line, extra);
    } catch (...) {
        ReportFree(E_REPORT_FOREIGN, "GUI: Unknown exception was caught!", line, extra);
    }
    return neutral;
}

// Slots of windows the host holds handles on. A handle value is (generation << 32) | (slot + 1);
// 0 is no window. When a window is destroyed (or deleted) its slot's generation moves on, so
// every handle still carrying the old value resolves to nothing.
class CHandleTable {
public:
    static CHandleTable& Get();

    std::uintptr_t Acquire(ORVOGUI::CWindow* window);
    ORVOGUI::CWindow* Resolve(std::uintptr_t handle) const;
    void Forget(const ORVOGUI::CWindow* window);
    void ForgetAll();
    // The UTF-16 copy of a window's text that GetTextW hands out (kept with the slot).
    std::u16string& WideText(std::uintptr_t handle);
    std::size_t LiveCount() const { return m_Index.size(); }

private:
    struct SSlot {
        ORVOGUI::CWindow* window = nullptr;
        std::uint32_t generation = 1;
        std::u16string wide;
    };
    std::vector<SSlot> m_Slots;
    std::vector<std::uint32_t> m_Free;
    std::unordered_map<const ORVOGUI::CWindow*, std::uint32_t> m_Index;
};

void InstallWindowObserver();

}  // namespace internal
}  // namespace ZURIRURI

// A soft check of this source file.
#define ZURI_SOFT_CHECK(source) ::ZURIRURI::internal::SoftCheck(source, __LINE__)
