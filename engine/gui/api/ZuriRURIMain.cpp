#include "api/ZuriRURIMain.h"

#include <strings.h>

#include <cmath>
#include <cstring>
#include <deque>
#include <map>
#include <string>

#include "Engine/OrvoRenderManager.h"
#include "Object/OrvoView.h"
#include "OrvoGUIException.h"
#include "OrvoGUIFont.h"
#include "OrvoGUIImage.h"
#include "OrvoGUIMouseCursor.h"
#include "OrvoGUIOrvoGLRenderer.h"
#include "OrvoGUIOrvoGLTexture.h"
#include "OrvoGUIRenderer.h"
#include "OrvoGUIScheme.h"
#include "OrvoGUISystem.h"
#include "OrvoGUIUtility.h"
#include "OrvoGUIWindow.h"
#include "OrvoGUIWindowFactory.h"
#include "OrvoGUIWindowManager.h"
#include "OrvoGUIXmlParser.h"
#include "Render/OrvoRenderSystem.h"
#include "Render/OrvoRenderWindow.h"
#include "api/ZuriRURIRenderer.h"
#include "api/ZuriRURIRun.h"
#include "widgets/OrvoGUIWidgetSet.h"

namespace ZURIRURI {

using internal::DirectPrint;
using internal::GuardFree;
using internal::State;

namespace {

const char* const kSource = "ZuriRURIMain";

// Hands the GUI core's reports to the host printer.
class CGUIXPrinter : public ORVOGUI::CDebugPrinter {
public:
    void BeginException() override { internal::BracketOpen(); }
    void EndException() override { internal::BracketClose(); }
    void Print(const char* text) override { DirectPrint(text); }
};

// InitSystem hands the core the address of this object, so it has static lifetime rather than
// living in the start-up call.
CGUIXPrinter g_Printer;

// What the API made at start-up and removes at shut-down. The widget set's factories go after
// the system, whose windows they delete.
struct SStartUp {
    ORVOGUI::CSystem* system = nullptr;
    ORVOGUI::CWidgetSetModule* widgets = nullptr;
};
SStartUp g_StartUp;

// Asynchronous pack loads: queued paths, then their results.
std::deque<std::string> g_PendingPacks;
std::deque<bool> g_CompletedPacks;

void TearDown() {
    // This runs before a start, after a failed start and at shut-down, so it must cope with a
    // half-built or empty record. The pointers are nulled after deletion, and deleting a null
    // pointer does nothing, so a second run is harmless. A system must be deleted while the widget
    // set still exists.
    delete g_StartUp.system;
    g_StartUp.system = nullptr;
    delete g_StartUp.widgets;
    g_StartUp.widgets = nullptr;
    internal::CHandleTable::Get().ForgetAll();
}

ORVOGUI::CSystem& System() {
    return ORVOGUI::CSystem::GetSingleton();
}

bool Refused(const char* text) {
    // The answer is the reverse of a readiness test: true means the message was printed and the
    // caller has to return at once with its neutral value.
    if (State().initialised) return false;
    DirectPrint(text);
    return true;
}

// The engine renderer the hooks work on, or null; without an engine the stand-in answers them.
ORVOGUI::COrvoGLRenderer* EngineGL() {
    return dynamic_cast<ORVOGUI::COrvoGLRenderer*>(System().GetRenderer());
}
CStandInRenderer* StandIn() {
    return dynamic_cast<CStandInRenderer*>(System().GetRenderer());
}

// Runs hook on the engine renderer or its stand-in (both answer the same calls); any other
// renderer gets the soft check and the neutral value.
template <typename R, typename F>
R WithEngineRenderer(int line, R neutral, F&& hook) {
    // The hooks are generic lambdas compiled for both renderer classes, so a member used in one
    // must exist in both with matching arguments. Hooks that need a different argument type or
    // different steps for the two, such as SetOrvoGLRenderWin and SetupOrvo2DView, branch by hand
    // instead. The line comes from the caller, so the soft check points at the hook and not at
    // this helper.
    if (ORVOGUI::COrvoGLRenderer* renderer = EngineGL()) return hook(*renderer);
    if (CStandInRenderer* renderer = StandIn()) return hook(*renderer);
    internal::SoftCheck(kSource, line);
    return neutral;
}

// The engine's render system, when the host runs one.
OrvoRenderSystem* EngineRenderSystem() {
    // Null covers two cases, no manager at all and a manager without a render system. MakeRenderer
    // treats both as "no engine".
    OrvoRenderManager* manager = OrvoRenderManager::GetSingletonPtr();
    return manager != nullptr ? manager->GetRenderSystem() : nullptr;
}

// The GUI draws through the engine when the host runs an engine render system; its display
// starts at the size of the render system's primary window (the host may name another target
// later). With no engine the stand-in takes the engine renderer's place.
ORVOGUI::CRenderer* MakeRenderer() {
    // The result belongs to the caller until the core system has taken it. A render system without
    // a primary window is accepted: the engine renderer is then returned with no target set, and
    // SetOrvoGLRenderWin can supply one later.
    OrvoRenderSystem* engine = EngineRenderSystem();
    if (engine == nullptr) return new CStandInRenderer();
    ORVOGUI::COrvoGLRenderer* renderer = new ORVOGUI::COrvoGLRenderer();
    if (OrvoRenderWindow* window = engine->GetPrimaryRenderWindow()) renderer->SetRenderWindow(window);
    return renderer;
}

// The object the host receives for a GUI texture: the address of the engine's texture handle
// behind an engine texture, the stand-in's own texture without an engine; null for anything
// else (or an engine texture holding nothing).
void* HostTexture(ORVOGUI::CTexture* texture) {
    if (auto* engine = dynamic_cast<ORVOGUI::COrvoGLTexture*>(texture)) return engine->GetOrvoTexture();
    if (texture != nullptr && dynamic_cast<CStandInRenderer*>(texture->GetRenderer()) != nullptr)
        return texture;
    return nullptr;
}

ORVOGUI::CString Gui(const char* text) {
    return ORVOGUI::StringFromUTF8(text);
}

ORVOGUI::CString GuiWide(const unsigned short* text) {
    // Null becomes an empty string. Otherwise the text must end in a zero unit; the length is
    // counted in 16-bit units, so a character stored as a surrogate pair counts as two, which is
    // what a UTF-16 view expects.
    if (text == nullptr) return ORVOGUI::CString();
    std::size_t length = 0;
    while (text[length] != 0) ++length;
    return ORVOGUI::StringFromUTF16(std::u16string_view(reinterpret_cast<const char16_t*>(text), length));
}

CWidget Handle(ORVOGUI::CWindow* window) {
    CWidget widget;
    widget.SetWindow(window);
    return widget;
}

}  // namespace

// ---- The widget handle: construction and identity ----

CWidget::CWidget(const char* type, const char* name) {
    Create(type, name);
}

// The handle number is copied but the error state is not: the base is built fresh, so a copy
// starts without the error of its source. Both widgets then name the same window.
CWidget::CWidget(const CWidget& other) : CError(), m_hWindow(other.m_hWindow) {}

CWidget& CWidget::operator=(const CWidget& other) {
    // Assignment follows the copy constructor in leaving the other widget's error behind, and it
    // clears the one held here, since that belonged to the previous window. Assigning a widget to
    // itself therefore clears its error too.
    m_hWindow = other.m_hWindow;
    ClearErr();
    return *this;
}

// Letting go of a widget does not destroy the GUI window it names; that takes a call to Destroy.
// This is what lets widgets be returned by value and dropped freely.
CWidget::~CWidget() = default;

CWidget CWidget::FromHandle(std::uintptr_t handle) {
    CWidget widget;
    // The number comes from the host, so it is kept just when the table can resolve it now.
    // Anything else becomes 0, the same value that Destroy and a failed Create leave behind.
    widget.m_hWindow = internal::CHandleTable::Get().Resolve(handle) != nullptr ? handle : 0;
    return widget;
}

ORVOGUI::CWindow* CWidget::Window() const {
    // The lookup is repeated on every call instead of caching the pointer, so a handle the table
    // no longer resolves gives null here. Callers must test the result before using it.
    return internal::CHandleTable::Get().Resolve(m_hWindow);
}

bool CWidget::IsValid() {
    ClearErr();
    return Window() != nullptr;
}

void CWidget::SetWindow(ORVOGUI::CWindow* window) {
    ClearErr();
    m_hWindow = internal::CHandleTable::Get().Acquire(window);
}

bool CWidget::Create(const char* type, const char* name) {
    ClearErr();
    // A widget that still names a living window is refused rather than pointed at a new one. A
    // stale handle does not count as living, so such a widget can be used for Create again.
    if (Window() != nullptr) {
        Refuse();
        return false;
    }
    std::string report;
    // Run works on a window that already exists, so creation carries its own handlers. The message
    // is copied into a local string because the text from what() is gone once the handler has
    // ended, and Error needs it afterwards.
    try {
        ORVOGUI::CWindow* window = ORVOGUI::CWindowManager::GetSingleton().CreateWindow(Gui(type), Gui(name));
        m_hWindow = internal::CHandleTable::Get().Acquire(window);
        return true;
    } catch (const ORVOGUI::CException& e) {
        internal::ReportMember(internal::E_REPORT_GUI, e.what(), __LINE__, nullptr);
        report = e.what();
    } catch (const std::exception& e) {
        internal::ReportMember(internal::E_REPORT_STD, e.what(), __LINE__, nullptr);
        report = e.what();
    } catch (...) {
        report = "GUI: Unknown exception was caught!";
        internal::ReportMember(internal::E_REPORT_FOREIGN, report.c_str(), __LINE__, nullptr);
    }
    // Reached after a failure only. Any stale handle is dropped so that the widget is plainly
    // empty, and the message stays with the widget for the host to read.
    m_hWindow = 0;
    Error(report.c_str());
    return false;
}

unsigned CWidget::Destroy() {
    return Run(__LINE__, 0u, [&](ORVOGUI::CWindow& window) {
        // A window the manager knows by name is destroyed through the manager, so that its
        // registry is kept in step; one it does not know is told to destroy itself. Both give the
        // count returned to the host. The handle is zeroed after that, so a destruction that
        // throws leaves it in place.
        const unsigned count = ORVOGUI::CWindowManager::GetSingleton().IsWindowPresent(window.GetName())
                                   ? ORVOGUI::CWindowManager::GetSingleton().DestroyWindow(&window)
                                   : window.Destroy();
        m_hWindow = 0;
        return count;
    });
}

bool CWidget::Rename(const char* name) {
    // Null is caught before Run because the name would otherwise be converted to a GUI string. The
    // old error is cleared first, so what the host reads afterwards belongs to this call.
    if (name == nullptr) {
        ClearErr();
        Refuse();
        return false;
    }
    return Run(__LINE__, false, [&](ORVOGUI::CWindow& window) {
        window.Rename(Gui(name));
        return true;
    });
}

const char* CWidget::GetName() {
    return Run(__LINE__, static_cast<const char*>(nullptr),
               [&](ORVOGUI::CWindow& window) { return ORVOGUI::StringToUTF8(window.GetName()); });
}

const char* CWidget::GetWidgetType() {
    return Run(__LINE__, static_cast<const char*>(nullptr),
               [&](ORVOGUI::CWindow& window) { return ORVOGUI::StringToUTF8(window.GetFacadeType()); });
}

const char* CWidget::GetTargetType() {
    return Run(__LINE__, static_cast<const char*>(nullptr),
               [&](ORVOGUI::CWindow& window) { return ORVOGUI::StringToUTF8(window.GetType()); });
}

bool CWidget::IsActive() {
    return Run(__LINE__, false, [&](ORVOGUI::CWindow& window) { return window.IsActive(); });
}

CWidget CWidget::GetParent() {
    return Run(__LINE__, CWidget(), [&](ORVOGUI::CWindow& window) { return Handle(window.GetParent()); });
}

unsigned CWidget::GetChildCount() {
    return Run(__LINE__, 0u, [&](ORVOGUI::CWindow& window) { return unsigned(window.GetChildCount()); });
}

unsigned CWidget::GetAllChildCount() {
    return Run(__LINE__, 0u, [&](ORVOGUI::CWindow& window) { return unsigned(window.GetAllChildCount()); });
}

CWidget CWidget::GetChildByIndex(unsigned index) {
    return Run(__LINE__, CWidget(), [&](ORVOGUI::CWindow& window) {
        // An index past the end gives an empty widget and raises no error, so a host can walk
        // upwards until it gets one. With three children, indices 0 to 2 give a child and index 3
        // gives the empty widget.
        return index < window.GetChildCount() ? Handle(window.GetChildAtIdx(index)) : CWidget();
    });
}

void CWidget::AddChild(CWidget* child) {
    // The child is resolved before Run, which looks after this widget's window and not the
    // argument's. A missing or stale child is recorded as an error on this widget, the one the
    // host called, and the child's own error state is left alone.
    ORVOGUI::CWindow* childWindow = child != nullptr ? child->Window() : nullptr;
    if (childWindow == nullptr) {
        ClearErr();
        Refuse();
        return;
    }
    // The cycle test throws inside Run on purpose, so that the refusal reaches the host in the
    // same way as a failure raised by the core itself. A cycle would leave walks up or down the
    // window tree without an end.
    Run(__LINE__, 0, [&](ORVOGUI::CWindow& window) {
        // A window never becomes a child of itself or of one of its own descendants.
        if (childWindow == &window || window.IsAncestor(childWindow))
            throw ORVOGUI::CInvalidRequestException(
                Gui("CWidget::AddChild - a window can not be added to itself or to its own descendant."));
        window.AddChildWindow(childWindow);
        return 0;
    });
}

void CWidget::RemoveChild(CWidget* child) {
    ORVOGUI::CWindow* childWindow = child != nullptr ? child->Window() : nullptr;
    if (childWindow == nullptr) {
        ClearErr();
        Refuse();
        return;
    }
    Run(__LINE__, 0, [&](ORVOGUI::CWindow& window) {
        window.RemoveChildWindow(childWindow);
        return 0;
    });
}

void CWidget::SetRoot() {
    ClearErr();
    // An empty widget is not refused here, unlike in most methods of this class: its null window
    // is passed on to the system. That is why the call goes through GuardFree and not through Run,
    // which works on an existing window. SetModal follows the same pattern.
    ORVOGUI::CWindow* window = Window();
    GuardFree(__LINE__, 0, [&] {
        System().SetGUISheet(window);
        return 0;
    });
}

void CWidget::SetModal() {
    ClearErr();
    ORVOGUI::CWindow* window = Window();
    GuardFree(__LINE__, 0, [&] {
        System().SetModalTarget(window);
        return 0;
    });
}

void* CWidget::GetUserData() {
    ClearErr();
    ORVOGUI::CWindow* window = Window();
    // Null can mean that nothing was stored or that the widget has no window. The error state
    // tells the two apart, as it is cleared on entry and set in the second case.
    if (window == nullptr) {
        Refuse();
        return nullptr;
    }
    return window->GetUserData();
}

void CWidget::SetUserData(void* data) {
    ClearErr();
    ORVOGUI::CWindow* window = Window();
    if (window == nullptr) {
        Refuse();
        return;
    }
    window->SetUserData(data);
}

// ---- Lifecycle ----

void InitSystem(void* windowHandle, void* device, CPrinter* printer, bool useXdbParser, unsigned renderGroups,
                bool protectedMode) {
    // A second call while the GUI is up changes nothing, not even the printer or the protected
    // mode; the host has to call TermSystem first to start with other settings.
    if (State().initialised) return;
    // The printer and the mode are stored before any work, because a failure during start-up must
    // already find the host's printer.
    State().printer = printer;
    State().protectedMode = protectedMode;
    if (printer != nullptr) DirectPrint("GUI: InitSystem[Development] - start......");
    const bool started = GuardFree(__LINE__, false, [&] {
        // The core gets its printer before the system is constructed, so that reports made during
        // construction have somewhere to go.
        ORVOGUI::SetDebugPrinter(&g_Printer);
        internal::InstallWindowObserver();
        // What a failed earlier start left behind goes first: the core allows one system.
        TearDown();
        if (device != nullptr)
            throw ORVOGUI::CRendererException(Gui(
                "InitSystem - a Direct3D 9 device was given, but only the engine renderer is available."));
        ORVOGUI::CRenderer* renderer = MakeRenderer();
        DirectPrint("GUI: Create OrvoGL Renderer.");
        ORVOGUI::CXmlParser* parser = useXdbParser ? new ORVOGUI::CXdbParser() : nullptr;
        try {
            // Ownership of the renderer and the parser passes to the system when its constructor
            // succeeds; after that nothing here deletes either of them. If it throws, there is no
            // system to own them, so the handler frees both and passes the exception on to the
            // guard.
            g_StartUp.system = new ORVOGUI::CSystem(renderer, nullptr, parser, nullptr, ORVOGUI::CString(),
                                                    Gui("ORVOGUI.log"));
        } catch (...) {
            // A system that did not start keeps nothing it was given.
            delete parser;
            delete renderer;
            throw;
        }
        // Stored in the start-up record at once, so that a later step that throws, such as the
        // renderer's Setup, still lets the failure path delete both the system and the widget set.
        g_StartUp.widgets = new ORVOGUI::CWidgetSetModule();
        renderer->Setup(renderGroups);
        // The kernel's handle of the game window: the engine's view of it.
        const OrvoWindowHandle* host = static_cast<const OrvoWindowHandle*>(windowHandle);
        // The host passes the address of its window handle, not the handle itself, so there are
        // two levels to test. Either one being null skips the size step without failing the start.
        if (host != nullptr && *host != nullptr) {
            unsigned width = 0, height = 0;
            // A client size that can not be read is reported but does not stop the start; the
            // system then simply is not told a host size.
            if (!(*host)->GetClientSize(width, height)) {
                internal::SoftCheck(kSource, __LINE__);
            } else {
                ORVOGUI::DebugPrint("GUI: SetupWinHandle - (%d, %d).", int(width), int(height));
                g_StartUp.system->SetHostClientSize(float(width), float(height));
            }
        }
        return true;
    });
    // Cleaning up runs in a guard of its own because deleting a partly started system can fail as
    // well, and the flag below must be set in either case.
    if (!started) {
        GuardFree(__LINE__, 0, [] {
            TearDown();
            return 0;
        });
    }
    // Set last, so entry points that test the flag keep refusing while start-up is still running.
    // After a failed start it stays false and InitSystem may be tried again.
    State().initialised = started;
}

void TermSystem() {
    if (!State().initialised) return;
    GuardFree(__LINE__, 0, [] {
        // The render entity leaves the host's 2D view, which may go before the engine does.
        if (ORVOGUI::COrvoGLRenderer* renderer = EngineGL()) renderer->Close2DView();
        // The renderer is shut down while the system still exists, since it is reached through the
        // system. Swapping this with TearDown would leave nothing to ask for it.
        System().GetRenderer()->Shut();
        TearDown();
        return 0;
    });
    // Loads that were queued but not run are dropped together with results nobody took, so a later
    // start does not report on packs from this one.
    g_PendingPacks.clear();
    g_CompletedPacks.clear();
    DirectPrint("GUI: TermSystem Finished.");
    // This lies outside the guard, so the GUI counts as down even when part of the shut-down
    // failed.
    State().initialised = false;
}

void Update() {
    GuardFree(__LINE__, 0, [] {
        System().Update();
        return 0;
    });
}

void Render() {
    GuardFree(__LINE__, 0, [] {
        System().Render();
        return 0;
    });
}

// ---- Input ----

bool InjectEvent(const ORVOGUI::UEvent* event) {
    if (Refused("GUI: InjectEvent - InitSystem had not been finished.\n")) return false;
    return GuardFree(__LINE__, false, [&] { return System().InjectEvent(event); });
}

const ORVOGUI::UEvent* GetSysUEvtReg() {
    // The host gets the address of the event the system refers to, not a copy, so it must not hold
    // on to the pointer past TermSystem.
    return GuardFree(__LINE__, static_cast<const ORVOGUI::UEvent*>(nullptr),
                     [] { return &System().GetLastEvent(); });
}

namespace {
// The arguments at an address the GUI gave out for a firing that still runs; anything else is
// refused with a word to the host's printer, never read.
ORVOGUI::CEventArgs* CheckedArgs(std::uintptr_t address, int line) {
    // The number is looked up among the firings in progress before it is used as an object,
    // because calling ClassName on an arbitrary address would already read through it. The class
    // name is compared without regard to case. Callers must handle null, which they get for an
    // argument kept after its firing has ended.
    ORVOGUI::CEventArgs* args = ORVOGUI::CEventArgsInDelivery::Find(address);
    if (args == nullptr || strcasecmp(args->ClassName(), "CEventArgs") != 0) {
        internal::RefuseEventArgs(address);
        internal::SoftCheck(kSource, line);
        return nullptr;
    }
    return args;
}
}  // namespace

bool IsEventHandled(std::uintptr_t address) {
    return GuardFree(__LINE__, false, [&] {
        ORVOGUI::CEventArgs* args = CheckedArgs(address, __LINE__);
        return args != nullptr && args->m_bHandled;
    });
}

void SetEventHandled(std::uintptr_t address, bool handled) {
    GuardFree(__LINE__, 0, [&] {
        if (ORVOGUI::CEventArgs* args = CheckedArgs(address, __LINE__)) args->m_bHandled = handled;
        return 0;
    });
}

CWidget GetWidget(const ORVOGUI::CEventArgs& args) {
    return GuardFree(__LINE__, CWidget(), [&] {
        // The type tag decides the cast, so a tag must match the real class of the arguments. The
        // window is read separately in each derived class; a new kind of arguments that carries a
        // window needs its own case here, or the host gets an empty widget for it.
        switch (args.GetType()) {
            case ORVOGUI::CEventArgs::E_WINDOW:
                return Handle(static_cast<const ORVOGUI::CWindowEventArgs&>(args).m_pWindow);
            case ORVOGUI::CEventArgs::E_MOUSE:
                return Handle(static_cast<const ORVOGUI::CMouseEventArgs&>(args).m_pWindow);
            case ORVOGUI::CEventArgs::E_KEY:
                return Handle(static_cast<const ORVOGUI::CKeyEventArgs&>(args).m_pWindow);
            case ORVOGUI::CEventArgs::E_ACTIVATION:
                return Handle(static_cast<const ORVOGUI::CActivationEventArgs&>(args).m_pWindow);
            default:
                return CWidget();
        }
    });
}

void SetExecReloadSysScp(bool reload) {
    if (Refused("GUI: SetExecReloadSysScp - InitSystem had not been finished.\n")) return;
    GuardFree(__LINE__, 0, [&] {
        System().SetReloadSystemScripts(reload);
        return 0;
    });
}

void SetExecReloadUserScp(bool reload) {
    if (Refused("GUI: SetExecReloadUserScp - InitSystem had not been finished.\n")) return;
    GuardFree(__LINE__, 0, [&] {
        System().SetReloadUserScripts(reload);
        return 0;
    });
}

bool IsExecReloadSysScp() {
    if (Refused("GUI: IsExecReloadSysScp - InitSystem had not been finished.\n")) return false;
    return GuardFree(__LINE__, false, [] { return System().IsReloadSystemScripts(); });
}

bool IsExecReloadUserScp() {
    if (Refused("GUI: IsExecReloadUserScp - InitSystem had not been finished.\n")) return false;
    return GuardFree(__LINE__, false, [] { return System().IsReloadUserScripts(); });
}

// ---- Display and engine renderer hooks ----

void SetDynamicRenderZ(bool dynamic) {
    if (Refused("GUI: SetDynamicRenderZ - InitSystem had not been finished.\n")) return;
    GuardFree(__LINE__, 0, [&] {
        System().GetRenderer()->SetDynamicZ(dynamic);
        return 0;
    });
}

void UpdateDisplayArea(float width, float height) {
    if (Refused("GUI: UpdateDisplayArea - InitSystem had not been finished.\n")) return;
    GuardFree(__LINE__, 0, [&] {
        // The lambda returns a dummy 0 because the helper has to return a value of the same type
        // on its neutral path. The size is given in the order width, height.
        WithEngineRenderer(__LINE__, 0, [&](auto& renderer) {
            renderer.SetDisplaySize(width, height);
            return 0;
        });
        return 0;
    });
}

bool SetOrvoGLLayerForRenderGrpEx(unsigned group, int layer) {
    return GuardFree(__LINE__, false, [&] {
        return WithEngineRenderer(
            __LINE__, false, [&](auto& renderer) { return renderer.SetLayerForRenderGrpEx(group, layer); });
    });
}

// The target is the engine render target (a render window is one) the GUI draws into.
void SetOrvoGLRenderWin(void* target) {
    // Unlike the setters that use Refused, this returns without a message when the GUI is not up.
    if (!State().initialised) return;
    GuardFree(__LINE__, 0, [&] {
        if (ORVOGUI::COrvoGLRenderer* renderer = EngineGL()) {
            // A cast from void* adjusts nothing, so the host must pass a pointer that was
            // converted to OrvoRenderTarget* beforehand. Null is allowed: the display keeps its
            // size and the null is handed to the renderer as its target.
            OrvoRenderTarget* engineTarget = static_cast<OrvoRenderTarget*>(target);
            // The display takes the target's size first, so that the sheet and the image sets
            // hear of a change as they do from UpdateDisplayArea.
            if (engineTarget != nullptr)
                renderer->SetDisplaySize(float(engineTarget->GetWidth()), float(engineTarget->GetHeight()));
            renderer->SetRenderWindow(engineTarget);
        } else if (CStandInRenderer* standIn = StandIn()) {
            standIn->SetRenderWindow(target);
        } else {
            internal::SoftCheck(kSource, __LINE__);
            return 0;
        }
        System().UpdatePixelFactor();
        return 0;
    });
}

// The view is an engine view (an OrvoView, such as a screen's 2D view).
void SetupOrvo2DView(void* view) {
    GuardFree(__LINE__, 0, [&] {
        if (ORVOGUI::COrvoGLRenderer* renderer = EngineGL()) {
            renderer->Setup2DView(static_cast<OrvoView*>(view));
        } else if (CStandInRenderer* standIn = StandIn()) {
            standIn->Close2DView();
            standIn->Setup2DView(view);
        } else {
            internal::SoftCheck(kSource, __LINE__);
        }
        return 0;
    });
}

void CloseOrvo2DView() {
    GuardFree(__LINE__, 0, [] {
        return WithEngineRenderer(__LINE__, 0, [](auto& renderer) {
            renderer.Close2DView();
            return 0;
        });
    });
}

void* GetOrvoGLRenderEntity() {
    return GuardFree(__LINE__, static_cast<void*>(nullptr), [] {
        return WithEngineRenderer(__LINE__, static_cast<void*>(nullptr), [](auto& renderer) {
            return static_cast<void*>(renderer.GetRenderEntity());
        });
    });
}

// ---- Schemes ----

bool LoadScheme(const char* file, char* nameBuffer, const char* group) {
    if (file == nullptr) return false;
    return GuardFree(__LINE__, false, [&]() -> bool {
        // A document naming a loaded scheme fails at its first element, before it creates
        // anything: the loaded scheme and every window using it stay as they are.
        ORVOGUI::CScheme* scheme = ORVOGUI::CSchemeManager::GetSingleton().LoadScheme(Gui(file), Gui(group));
        if (nameBuffer != nullptr) {
            const char* name = ORVOGUI::StringToUTF8(scheme->GetName());
            std::memcpy(nameBuffer, name, std::strlen(name) + 1);
        }
        return true;
    });
}

bool UnloadScheme(const char* name) {
    if (name == nullptr) return false;
    return GuardFree(
        __LINE__, false, [&] { return ORVOGUI::CSchemeManager::GetSingleton().UnloadScheme(Gui(name)); },
        name);
}

bool IsExistentScheme(const char* name) {
    if (name == nullptr) return false;
    return GuardFree(__LINE__, false,
                     [&] { return ORVOGUI::CSchemeManager::GetSingleton().IsSchemePresent(Gui(name)); });
}

// ---- Fonts ----

bool LoadBasicFontEx(const char* font, ORVOGUI::ETextureSize size, bool secondLevel,
                     ORVOGUI::ETextureSize secondSize) {
    if (font == nullptr) return false;
    return GuardFree(__LINE__, false, [&]() -> bool {
        ORVOGUI::CFont* target = ORVOGUI::CFontManager::GetSingleton().GetFont(Gui(font));
        bool done = target->LoadBasicFontLevel1(size);
        // The second level is attempted after the first has succeeded. A false result with
        // secondLevel set can therefore mean that the first level did load and the second did not.
        if (done && secondLevel) done = target->LoadBasicFontLevel2(secondSize);
        return done;
    });
}

bool PreLoadText(const char* font, const unsigned short* text) {
    if (font == nullptr || text == nullptr) return false;
    return GuardFree(__LINE__, false, [&] {
        ORVOGUI::CFont* target = ORVOGUI::CFontManager::GetSingleton().GetFont(Gui(font));
        // Characters that already have glyph data are passed over, so asking for the same text
        // again costs little. True says that the whole text was gone through, not that the font
        // has a glyph for every character.
        for (ORVOGUI::utf32 cp : GuiWide(text))
            if (target->GetGlyphData(cp) == nullptr) target->PreloadCodepoint(cp);
        return true;
    });
}

bool SetFontFileComPath(const char* folder) {
    if (!State().initialised) return false;
    return GuardFree(__LINE__, false, [&] {
        ORVOGUI::CFontManager::GetSingleton().SetCommonFontPath(Gui(folder));
        return true;
    });
}

bool AddFallbackFont(const char* file) {
    if (!State().initialised || file == nullptr) return false;
    return GuardFree(__LINE__, false,
                     [&] { return ORVOGUI::CFontManager::GetSingleton().AddFallbackFont(Gui(file)); });
}

bool GetFontUserCodepoint(const char* font, unsigned* first, unsigned* last) {
    if (font == nullptr || (first == nullptr && last == nullptr)) return false;
    return GuardFree(__LINE__, false, [&] {
        const ORVOGUI::CFont* target = ORVOGUI::CFontManager::GetSingleton().GetFont(Gui(font));
        // Either output may be left out, but not both. If the font lookup fails, neither is
        // written, so the host's variables keep their values.
        if (first != nullptr) *first = target->GetUserCodepointFirst();
        if (last != nullptr) *last = target->GetUserCodepointLast();
        return true;
    });
}

bool SetFontUserCodepoint(const char* font, unsigned first, unsigned last) {
    if (font == nullptr) return false;
    return GuardFree(__LINE__, false, [&] {
        return ORVOGUI::CFontManager::GetSingleton().GetFont(Gui(font))->SetUserCodepointRange(first, last);
    });
}

float GetFontLineSpacing(const char* font) {
    if (font == nullptr) return 0.0f;
    return GuardFree(__LINE__, 0.0f, [&] {
        const ORVOGUI::CFont* target = ORVOGUI::CFontManager::GetSingleton().GetFont(Gui(font));
        // The scale applies to the spacing and the pad together, and just while the override is
        // on. With a spacing of 20, a pad of 2 and a vertical scale of 1.5 the answer is 33; with
        // the override off it is 22.
        return (target->IsGlyphScaleOverride() ? target->GetGlyphScaleY() : 1.0f) *
               (target->GetLineSpacing() + target->GetLinePad());
    });
}

bool SetFontLinePad(const char* font, float linePad, float topPad) {
    if (font == nullptr) return false;
    return GuardFree(__LINE__, false, [&] {
        ORVOGUI::CFont* target = ORVOGUI::CFontManager::GetSingleton().GetFont(Gui(font));
        // A negative (or not-a-number) line pad leaves the top pad as it was.
        if (!(linePad >= 0.0f) || !target->SetLinePad(linePad)) return false;
        // The line pad has been accepted by this point, so false from here concerns the top pad
        // alone. With 2 and -1, for instance, the line pad is set to 2, the top pad is not
        // touched, and the call returns false.
        return topPad >= 0.0f && target->SetTopPad(topPad);
    });
}

bool SetFontGlyphScale(const char* font, bool on, float x, float y) {
    if (font == nullptr) return false;
    return GuardFree(__LINE__, false, [&] {
        ORVOGUI::CFont* target = ORVOGUI::CFontManager::GetSingleton().GetFont(Gui(font));
        // Switching the override off ignores x and y and does not pass them to the font.
        target->SetGlyphScaleOverride(on);
        if (on) target->SetGlyphScale(x, y);
        return true;
    });
}

// ---- Named memory blocks ----

void* SetPointer(const char* name, void* block, unsigned size) {
    if (name == nullptr) return nullptr;
    return GuardFree(__LINE__, static_cast<void*>(nullptr), [&]() -> void* {
        // An empty name is turned down just like a null one. Otherwise the address returned is the
        // one the manager recorded for the name, which is what the host should go on using.
        if (name[0] == '\0') return nullptr;
        return ORVOGUI::CPointerManager::GetSingleton().SetPointer(Gui(name), block, size).m_pAddress;
    });
}

bool DelPointer(const char* name) {
    return GuardFree(__LINE__, false, [&] {
        ORVOGUI::CPointerManager& pointers = ORVOGUI::CPointerManager::GetSingleton();
        // Null does not mean "nothing" here as it does in the neighbouring calls: it deletes every
        // named block and returns true. A host that passes a name it failed to look up would lose
        // them all.
        if (name != nullptr) return pointers.DelPointer(Gui(name));
        pointers.DelAll();
        return true;
    });
}

bool IsExistentPointer(const char* name) {
    if (name == nullptr) return false;
    return GuardFree(__LINE__, false,
                     [&] { return ORVOGUI::CPointerManager::GetSingleton().IsExistentPointer(Gui(name)); });
}

// ---- Textures and display ----

void* GetTexture(const char* imageSet, const char* image, STexUV* uv) {
    if (imageSet == nullptr) return nullptr;
    return GuardFree(__LINE__, static_cast<void*>(nullptr), [&]() -> void* {
        // The output is reset before the lookups, so a failure in one of them leaves default
        // coordinates rather than values from an earlier call.
        if (uv != nullptr) *uv = STexUV();
        const ORVOGUI::CImageSet* set = ORVOGUI::CImageSetManager::GetSingleton().GetImageSet(Gui(imageSet));
        ORVOGUI::CTexture* texture = set->GetTexture();
        void* host = HostTexture(texture);
        if (host == nullptr) {
            internal::SoftCheck(kSource, __LINE__);
            return nullptr;
        }
        // The values are pixel edges, not fractions of the texture. Without an image name the
        // whole texture is given: one of 256 by 128 yields u 0 to 256 and v 0 to 128. When uv is
        // null the image name is never looked up, so a wrong one goes unnoticed.
        if (uv != nullptr && image != nullptr) {
            const ORVOGUI::CRect& area = set->GetImage(Gui(image))->GetSourceArea();
            *uv = STexUV{{area.left, area.right}, {area.top, area.bottom}};
        } else if (uv != nullptr) {
            *uv = STexUV{{0.0f, float(texture->GetWidth())}, {0.0f, float(texture->GetHeight())}};
        }
        return host;
    });
}

bool GetCurrentPixelFactor(ORVOGUI::CVector2& factor) {
    if (!State().initialised) return false;
    return GuardFree(__LINE__, false, [&] {
        factor = System().GetPixelFactor();
        return true;
    });
}

// ---- Global windows ----

bool IsExistentWidget(const char* name) {
    if (!State().initialised || name == nullptr) return false;
    return GuardFree(__LINE__, false,
                     [&] { return ORVOGUI::CWindowManager::GetSingleton().IsWindowPresent(Gui(name)); });
}

CWidget GetRootWidget() {
    if (!State().initialised) return CWidget();
    return GuardFree(__LINE__, CWidget(), [] { return Handle(System().GetGUISheet()); });
}

CWidget GetFocusWidget() {
    if (!State().initialised) return CWidget();
    return GuardFree(__LINE__, CWidget(), [] { return Handle(System().GetKeyTargetWindow()); });
}

CWidget GetModalWidget() {
    if (!State().initialised) return CWidget();
    return GuardFree(__LINE__, CWidget(), [] { return Handle(System().GetModalTarget()); });
}

CWidget GetWidget(float x, float y) {
    if (!State().initialised) return CWidget();
    return GuardFree(__LINE__, CWidget(),
                     [&] { return Handle(System().GetTargetWindow(ORVOGUI::CVector2(x, y))); });
}

CWidget GetWidget(const char* name) {
    if (name == nullptr) return CWidget();
    return GuardFree(__LINE__, CWidget(),
                     [&] { return Handle(ORVOGUI::CWindowManager::GetSingleton().GetWindow(Gui(name))); });
}

// ---- The GUI's Xdb packs ----

namespace {
bool LoadPackNow(const std::string& file) {
    // An exception counts the same as a load that reports failure. The waiting and the queued path
    // share this, so both see a plain true or false.
    try {
        return ORVOGUI::LoadXdbPack(file.c_str());
    } catch (...) {
        return false;
    }
}
}  // namespace

bool LoadXdbPack(const char* file, bool wait) {
    if (file == nullptr) return false;
    // A false result has two meanings: with wait set the load failed, without it the load was
    // merely queued. The host learns the outcome of a queued load from IsLoadingXdbPack, which
    // also does the loading.
    if (!wait) {
        try {
            g_PendingPacks.emplace_back(file);
        } catch (...) {
            // Out of memory: the load is not queued, and its poll finds nothing to wait for.
        }
        return false;
    }
    if (LoadPackNow(file)) return true;
    DirectPrint("\n==>> GUI Exception:");
    DirectPrint("LoadXdbPack - XDB_LOAD_ERROR!\n");
    return false;
}

bool IsLoadingXdbPack() {
    // Queued loads run one per poll; their results are taken by the polls after.
    if (g_CompletedPacks.empty()) {
        // Loading and reporting take turns. With packs A and B queued, the first poll loads A and
        // returns true, the second takes A's result and returns false, the third loads B and the
        // fourth reports on it. The load runs inside the poll, so that call lasts as long as the
        // load does.
        if (!g_PendingPacks.empty()) {
            const bool loaded = LoadPackNow(g_PendingPacks.front());
            g_PendingPacks.pop_front();
            // The path has left its queue already, so if its result can not be stored the load is
            // not repeated. Returning false ends the host's wait.
            try {
                g_CompletedPacks.push_back(loaded);
            } catch (...) {
                return false;
            }
        }
        return true;
    }
    const bool loaded = g_CompletedPacks.front();
    g_CompletedPacks.pop_front();
    if (!loaded) {
        DirectPrint("\n==>> GUI Exception:");
        DirectPrint("IsLoadingXdbPack - XDB_LOAD_ERROR!\n");
    }
    return false;
}

void UnloadAllXdbPack() {
    try {
        ORVOGUI::UnloadAllXdbPacks();
    } catch (...) {
        // Unloading never fails in a way the host could act on.
    }
}

// ---- Enumerations ----

namespace {

// Copies text into a buffer of 256 bytes, cut to 255 with the soft check.
const char* Clip(const ORVOGUI::CString& text, char (&buffer)[256]) {
    // The array reference in the signature fixes the buffer at 256 bytes, so a buffer of another
    // size does not compile. A text of 300 bytes ends up as 255 bytes plus the terminator.
    const char* utf8 = ORVOGUI::StringToUTF8(text);
    std::size_t length = std::strlen(utf8);
    if (length > 255) {
        internal::SoftCheck(kSource, __LINE__);
        length = 255;
    }
    std::memcpy(buffer, utf8, length);
    buffer[length] = '\0';
    return buffer;
}

// Walks names in order, one running index; returns the calls made (the refusing one included).
unsigned EnumerateList(const ORVOGUI::CVector<ORVOGUI::CString>& names, ENUM_CB_FUNCP callback) {
    // Without a callback the function just counts, so a host can ask for the number first. With
    // one, a refusal of the second name out of five returns 2.
    if (callback == nullptr) return unsigned(names.size());
    unsigned index = 0;
    // One buffer serves all the names, so a callback that wants to keep a name has to copy it
    // before returning. Its text may be written to without touching the GUI's own string.
    char buffer[256];
    for (const ORVOGUI::CString& name : names)
        if (!callback(const_cast<char*>(Clip(name, buffer)), index++)) break;
    return index;
}

template <class Map>
unsigned EnumerateNames(const Map& registry, ENUM_CB_FUNCP callback) {
    if (callback == nullptr) return unsigned(registry.size());
    // The keys are copied before the first call, so a callback that adds or removes registry
    // entries does not disturb the walk.
    ORVOGUI::CVector<ORVOGUI::CString> names;
    for (const auto& entry : registry) names.push_back(entry.first);
    return EnumerateList(names, callback);
}

}  // namespace

unsigned GetSchemeNum(ENUM_CB_FUNCP callback) {
    return GuardFree(__LINE__, 0u, [&] {
        return EnumerateNames(ORVOGUI::CSchemeManager::GetSingleton().GetSchemes(), callback);
    });
}

unsigned GetImageSetNum(const char* scheme, ENUM_CB_FUNCP callback) {
    return GuardFree(__LINE__, 0u, [&] {
        if (scheme == nullptr)
            return EnumerateNames(ORVOGUI::CImageSetManager::GetSingleton().GetImageSets(), callback);
        const ORVOGUI::CScheme* found = ORVOGUI::CSchemeManager::GetSingleton().GetScheme(Gui(scheme));
        ORVOGUI::CVector<ORVOGUI::CString> names;
        // With a scheme named, the answer is the list held by that scheme, first the sets declared
        // as such and then those made from single images, under one running index. GetFontNum
        // reads the scheme's own list in the same way.
        for (const auto& entry : found->m_ImageSets) names.push_back(entry.m_strName);
        for (const auto& entry : found->m_ImageSetsFromImage) names.push_back(entry.m_strName);
        return EnumerateList(names, callback);
    });
}

unsigned GetImageNum(const char* imageSet, ENUM_CB_FUNCP callback) {
    return GuardFree(__LINE__, 0u, [&] {
        ORVOGUI::CImageSetManager& sets = ORVOGUI::CImageSetManager::GetSingleton();
        if (imageSet != nullptr)
            return EnumerateNames(sets.GetImageSet(Gui(imageSet))->GetImages(), callback);
        // The index runs on across the sets instead of starting again in each: if the first set
        // has three images, the first image of the second set gets index 3. The inner return
        // leaves both loops when the callback refuses.
        unsigned index = 0;
        if (callback == nullptr) {
            for (const auto& set : sets.GetImageSets()) index += unsigned(set.second->GetImages().size());
            return index;
        }
        char buffer[256];
        for (const auto& set : sets.GetImageSets())
            for (const auto& image : set.second->GetImages())
                if (!callback(const_cast<char*>(Clip(image.first, buffer)), index++)) return index;
        return index;
    });
}

unsigned GetTypeNum(const char* scheme, ENUM_CB_FUNCP callback) {
    return GuardFree(__LINE__, 0u, [&] {
        // The mappings are copied into one common form, whether they come from a scheme or from
        // the factory manager, so that counting and walking need a single piece of code. The copy
        // also keeps the walk apart from changes the callback makes.
        ORVOGUI::CVector<ORVOGUI::CScheme::SMapping> list;
        if (scheme != nullptr) {
            list = ORVOGUI::CSchemeManager::GetSingleton().GetScheme(Gui(scheme))->m_Mappings;
        } else {
            for (const auto& entry : ORVOGUI::CWindowFactoryManager::GetSingleton().GetFacadeMappings())
                list.push_back(ORVOGUI::CScheme::SMapping{
                    entry.second.m_strWindowType, entry.second.m_strTargetType, entry.second.m_strLookName});
        }
        if (callback == nullptr) return unsigned(list.size());
        unsigned index = 0;
        // Three buffers are needed because the three texts must be readable at the same time. The
        // info and the texts live on this stack and are overwritten for the next mapping, so the
        // callback must copy what it wants to keep.
        char type[256], target[256], look[256];
        for (const auto& mapping : list) {
            STypeInfo info;
            info.p_widget_type = Clip(mapping.m_strWindowType, type);
            info.p_target_type = Clip(mapping.m_strTargetType, target);
            info.p_facade_type = Clip(mapping.m_strLook, look);
            if (!callback(&info, index++)) break;
        }
        return index;
    });
}

unsigned GetFontNum(const char* scheme, ENUM_CB_FUNCP callback) {
    return GuardFree(__LINE__, 0u, [&] {
        if (scheme == nullptr)
            return EnumerateNames(ORVOGUI::CFontManager::GetSingleton().GetFonts(), callback);
        const ORVOGUI::CScheme* found = ORVOGUI::CSchemeManager::GetSingleton().GetScheme(Gui(scheme));
        ORVOGUI::CVector<ORVOGUI::CString> names;
        for (const auto& entry : found->m_Fonts) names.push_back(entry.m_strName);
        return EnumerateList(names, callback);
    });
}

// ---- Texture images ----

CTexImage::CTexImage(const char* imageSet, const char* image) {
    Connect(imageSet, image);
}

CTexImage::~CTexImage() {
    // Nothing is released: both pointers are borrowed, the texture from the renderer's side and
    // the image from its set.
    m_pSysTexture = nullptr;
    m_pImage = nullptr;
}

void CTexImage::Connect(const char* imageSet, const char* image) {
    // Before InitSystem the object keeps what it held. Afterwards the old pair is dropped first,
    // so a failed or null Connect leaves the object unconnected and not tied to the previous
    // image.
    if (!State().initialised) return;
    m_pSysTexture = nullptr;
    m_pImage = nullptr;
    if (imageSet == nullptr) return;
    GuardFree(__LINE__, 0, [&] {
        ORVOGUI::CImageSet* set = ORVOGUI::CImageSetManager::GetSingleton().GetImageSet(Gui(imageSet));
        void* host = HostTexture(set->GetTexture());
        if (host == nullptr) {
            internal::SoftCheck(kSource, __LINE__);
            return 0;
        }
        // The texture is stored before the image is looked up, so a wrong image name leaves a
        // usable texture without an image; GetTexUV and SetTexUV then return false. The const is
        // cast away because SetTexUV changes the image's area. The image stays the property of its
        // set, so this object must not be used once the set is gone.
        m_pSysTexture = host;
        if (image != nullptr) m_pImage = const_cast<ORVOGUI::CImage*>(set->GetImage(Gui(image)));
        return 0;
    });
}

bool CTexImage::GetTexUV(STexUV* uv) const {
    // Coordinates exist for a named image only: connecting to a whole set without an image gives
    // false here, whereas the free function GetTexture answers with the full texture size.
    if (m_pImage == nullptr || uv == nullptr) return false;
    const ORVOGUI::CRect& area = m_pImage->GetSourceArea();
    *uv = STexUV{{area.left, area.right}, {area.top, area.bottom}};
    return true;
}

bool CTexImage::SetTexUV(const STexUV& uv) {
    // The image belongs to its set, so the new area applies to everything that draws it, not just
    // to this object. The pairs are regrouped for the rectangle: u of 0 and 32 with v of 16 and 48
    // becomes left 0, top 16, right 32, bottom 48.
    if (m_pImage == nullptr) return false;
    return GuardFree(__LINE__, false, [&] {
        // The image's set scales the new area as it scales all its images (an auto-scaled set
        // made for another display size changes the image's drawn size with it).
        m_pImage->SetArea(ORVOGUI::CRect(uv.u[0], uv.v[0], uv.u[1], uv.v[1]));
        // Windows keep the places they laid their images out at; a window that draws the image at
        // its own size must lay it out again, so every window rebuilds on the next frame.
        ORVOGUI::RedrawAllWindows();
        return true;
    });
}

}  // namespace ZURIRURI
