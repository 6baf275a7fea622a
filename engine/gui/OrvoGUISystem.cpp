/*
 * Builds the GUI's root object, tears it down, and drives its frames and its reactions to size
 * changes. The constructor fills the handler table, then makes the node pool, the managers and the
 * sheet factory; a failure inside its try block undoes that and rethrows. Afterwards Update
 * advances fonts, images and the sheet, while Render rebuilds the quads only after SignalRedraw.
 * The renderer's display size and the host's client size meet in UpdatePixelFactor, whose result
 * scales injected mouse positions. Windows are held as raw pointers, so NotifyWindowDestroyed has
 * to be told when one goes.
 */
#include "OrvoGUISystem.h"

#include <cstring>
#include <new>

#include "OrvoGUIException.h"
#include "OrvoGUIFont.h"
#include "OrvoGUIImage.h"
#include "OrvoGUIListNodePool.h"
#include "OrvoGUIMouseCursor.h"
#include "OrvoGUIRenderer.h"
#include "OrvoGUIScheme.h"
#include "OrvoGUIScriptModule.h"
#include "OrvoGUISingleton.inl"
#include "OrvoGUIWidgetLook.h"
#include "OrvoGUIWindow.h"
#include "OrvoGUIWindowFactory.h"
#include "OrvoGUIWindowManager.h"
#include "OrvoGUIXmlParser.h"

namespace ORVOGUI {

template class CSingleton<CSystem>;

const char* GetVersionText() {
    return "0.2.2.0102";
}

namespace {

// Deleting a null pointer does nothing, so the constructor's failure path can run through the full
// list even when only some of the managers had been made.
template <typename T>
void DeleteSingleton() {
    delete T::GetSingletonPtr();
}

}  // namespace

CSystem::CSystem(CRenderer* renderer, CResourceProvider* resourceProvider, CXmlParser* xmlParser,
                 CScriptModule* scriptModule, const CString&, const CString&)
    : m_pRenderer(renderer),
      m_pResourceProvider(resourceProvider),
      m_pXmlParser(xmlParser),
      m_pScriptModule(scriptModule) {
    // Checked outside the try block: nothing has been created yet, so there is nothing to undo.
    ORVOGUI_ASSERT(renderer != nullptr);
    std::memset(&m_LastEvent, 0, sizeof(m_LastEvent));
    // Kinds that get no entry below stay null, which InjectEvent reports as not handled.
    for (Handler& handler : m_Handlers) handler = nullptr;
    bool ownParser = false;
    try {
        if (m_pResourceProvider == nullptr) m_pResourceProvider = m_pRenderer->CreateResourceProvider();
        if (m_pXmlParser == nullptr) {
            m_pXmlParser = NewObject<CLibxml2Parser>();
            ownParser = true;
        }
        // Without a running interpreter there is no Python to hand scripts to: the system then
        // runs without a script module.
        if (m_pScriptModule == nullptr && CPythonScriptModule::IsInterpreterRunning())
            m_pScriptModule = NewObject<CPythonScriptModule>();
        DebugPrint("\nGUI Version: %s\n", GetVersionText());

        m_pNodePool = new CListNodePool();
        ORVOGUI_ASSERT(m_pNodePool != nullptr);
        // The block is raw memory, so each node is constructed in place with its index. For the
        // same reason every node's destructor is called by hand before OrvoMem_Free.
        m_pNodes = static_cast<SListNode*>(OrvoMem_AllocSize(sizeof(SListNode) * kNodeCount));
        ORVOGUI_ASSERT(m_pNodes != nullptr);
        for (std::uint32_t i = 0; i < kNodeCount; ++i) ::new (&m_pNodes[i]) SListNode(i);
        m_pNodePool->SetNodes(m_pNodes, kNodeCount);

        const CSize display = m_pRenderer->GetDisplaySize();
        // Host and display start out equal, so the initial pixel factor of 1 is right until one of
        // them changes.
        m_HostClientSize = display;

        m_Handlers[E_BE_KB_DOWN] = &CSystem::OnKeyDownEvent;
        m_Handlers[E_BE_KB_UP] = &CSystem::OnKeyUpEvent;
        m_Handlers[E_BE_KB_PRESS] = &CSystem::OnKeyPressEvent;
        m_Handlers[E_BE_K_CHAR] = &CSystem::OnCharEvent;
        m_Handlers[E_BE_MB_DOWN] = &CSystem::OnMouseButtonDownEvent;
        m_Handlers[E_BE_MB_UP] = &CSystem::OnMouseButtonUpEvent;
        m_Handlers[E_BE_M_MOVE] = &CSystem::OnMouseMoveEvent;
        m_Handlers[E_BE_M_WHEELROLL] = &CSystem::OnMouseWheelEvent;
        m_Handlers[E_BE_M_CLICK] = &CSystem::OnMouseClickEvent;
        m_Handlers[E_BE_M_DCLICK] = &CSystem::OnMouseDoubleClickEvent;
        m_Handlers[E_BE_WIN_SIZE] = &CSystem::OnWindowSizeEvent;
        m_Handlers[E_BE_IME] = &CSystem::OnImeEvent;

        // These are the names that SetGUISheet and SetDefaultFont fire.
        AddEvent(StringFromUTF8("GUISheetChanged"));
        AddEvent(StringFromUTF8("DefaultFontChanged"));

        m_pXmlParser->Initialize();

        NewObject<CPointerManager>();
        NewObject<CScriptSetManager>();
        NewObject<CImageSetManager>();
        NewObject<CFontManager>();
        NewObject<CWindowManager>();
        NewObject<CSchemeManager>();
        NewObject<CMouseCursor>();
        NewObject<CWindowFactoryManager>();
        NewObject<CGlobalEventSet>();
        NewObject<CWidgetLookManager>();

        // The factory manager must exist by now, as the factory is registered with it on the next
        // line.
        m_pSheetFactory = NewObject<CSheetFactory>();
        CWindowFactoryManager::GetSingleton().AddFactory(m_pSheetFactory);

        // Subscribing comes last: if an earlier step throws, the renderer, which stays with the
        // caller, holds no binder to a system that was never completed.
        m_pRenderer->SubscribeEvent(
            StringFromUTF8("DisplayModeChanged"),
            NewObject<CMemberFuncBinder<CSystem>>(this, &CSystem::OnDisplayModeChanged));
    } catch (...) {
        // A system that failed to start leaves nothing registered; the caller keeps what it
        // handed in.
        DeleteSingleton<CSchemeManager>();
        DeleteSingleton<CWindowManager>();
        DeleteSingleton<CWindowFactoryManager>();
        DeleteSingleton<CWidgetLookManager>();
        DeleteSingleton<CFontManager>();
        DeleteSingleton<CMouseCursor>();
        DeleteSingleton<CImageSetManager>();
        DeleteSingleton<CScriptSetManager>();
        DeleteSingleton<CGlobalEventSet>();
        DeleteSingleton<CPointerManager>();
        delete m_pSheetFactory;
        // Only a parser made here is deleted. Likewise, a null scriptModule argument means that
        // any module now in the member was made here.
        if (ownParser) delete m_pXmlParser;
        if (scriptModule == nullptr) delete m_pScriptModule;
        if (m_pNodes != nullptr) {
            for (std::uint32_t i = 0; i < kNodeCount; ++i) m_pNodes[i].~SListNode();
            OrvoMem_Free(m_pNodes);
        }
        delete m_pNodePool;
        // The destructor does not run for an object whose constructor throws, which is why the
        // clean-up above has to be complete in itself.
        throw;
    }
}

// Windows go first, while the managers, the sheet factory and the renderer still exist. The
// factory is unregistered before it is deleted because its type name is read from it.
CSystem::~CSystem() {
    if (CWindowManager* windows = CWindowManager::GetSingletonPtr()) {
        windows->DestroyAllWindows();
        windows->CleanDeadPool();
    }
    if (CWindowFactoryManager* factories = CWindowFactoryManager::GetSingletonPtr())
        factories->RemoveFactory(m_pSheetFactory->GetTypeName());
    delete m_pSheetFactory;
    DeleteSingleton<CSchemeManager>();
    DeleteSingleton<CWindowManager>();
    DeleteSingleton<CWindowFactoryManager>();
    DeleteSingleton<CWidgetLookManager>();
    DeleteSingleton<CFontManager>();
    DeleteSingleton<CMouseCursor>();
    DeleteSingleton<CImageSetManager>();
    DeleteSingleton<CScriptSetManager>();
    DeleteSingleton<CGlobalEventSet>();
    DeleteSingleton<CPointerManager>();
    delete m_pScriptModule;
    m_pXmlParser->Cleanup();
    delete m_pXmlParser;
    delete m_pRenderer;
    // The pool was handed these nodes by SetNodes, so it is shut before they are destroyed and
    // their block is freed.
    m_pNodePool->Shut();
    for (std::uint32_t i = 0; i < kNodeCount; ++i) m_pNodes[i].~SListNode();
    OrvoMem_Free(m_pNodes);
    delete m_pNodePool;
}

void CSystem::Update() {
    const std::uint32_t now = m_Timer.GetElapsed();
    CFontManager::GetSingleton().Update(now);
    CImageSetManager::GetSingleton().Update(now);
    if (m_pSheet != nullptr) m_pSheet->Update(0.0f);
}

// Without a redraw request the quads committed earlier are drawn again and no window is visited.
// The dead pool is cleaned on every call, after drawing.
void CSystem::Render() {
    if (m_bRedrawNeeded) {
        m_pRenderer->SetCurrentZ(1.0f);
        m_pRenderer->EnableQueueing(true);
        m_pRenderer->ClearQuads();
        if (m_pSheet != nullptr) m_pSheet->Render(m_pSheet->GetRenderGroup());
        m_pRenderer->CommitQuads();
        m_bRedrawNeeded = false;
    }
    m_pRenderer->DrawQuads();
    CWindowManager::GetSingleton().CleanDeadPool();
}

// The old sheet is returned, not destroyed. The new one is sized before the event fires; the event
// carries the old sheet, and a subscriber gets the new one from GetGUISheet. Null is accepted and
// leaves the GUI without a root window.
CWindow* CSystem::SetGUISheet(CWindow* sheet) {
    CWindow* old = m_pSheet;
    m_pSheet = sheet;
    if (sheet != nullptr) {
        CWindowEventArgs sized(nullptr);
        sheet->OnParentSized(sized);
    }
    CWindowEventArgs args(old);
    FireEvent(StringFromUTF8("GUISheetChanged"), args, StringFromUTF8("System"));
    return old;
}

void CSystem::SetDefaultFont(CFont* font) {
    m_pDefaultFont = font;
    CEventArgs args;
    FireEvent(StringFromUTF8("DefaultFontChanged"), args, StringFromUTF8("System"));
}

CFont* CSystem::GetDefaultFont() const {
    if (m_pDefaultFont == nullptr) DebugPrint("GUI: CSystem::GetDefaultFont - can't get default font.");
    return m_pDefaultFont;
}

bool CSystem::SetHostClientSize(float width, float height) {
    // Written as a negated comparison so that NaN is refused too. After a refusal the previous
    // size and factor stay in force.
    if (!(width > 0.0f) || !(height > 0.0f)) return false;
    m_HostClientSize = CSize(width, height);
    UpdatePixelFactor();
    return true;
}

// A display of 800x600 in a host client area of 1600x1200 gives a factor of 0.5 on both axes. If
// any of the four lengths is not positive, the old factor is kept, which also avoids a division by
// zero.
void CSystem::UpdatePixelFactor() {
    const float displayWidth = m_pRenderer->GetDisplayWidth();
    const float displayHeight = m_pRenderer->GetDisplayHeight();
    if (m_HostClientSize.width > 0.0f && m_HostClientSize.height > 0.0f && displayWidth > 0.0f &&
        displayHeight > 0.0f) {
        m_PixelFactor.x = displayWidth / m_HostClientSize.width;
        m_PixelFactor.y = displayHeight / m_HostClientSize.height;
    }
}

// Clears each window pointer the system holds. With the sheet gone GetTargetWindow returns null,
// and with the modal window gone input is no longer confined.
void CSystem::NotifyWindowDestroyed(const CWindow* window) {
    NotifyWindowGone(window);
    if (m_pMouseWindow == window) m_pMouseWindow = nullptr;
    if (m_pSheet == window) m_pSheet = nullptr;
    if (m_pModalWindow == window) m_pModalWindow = nullptr;
    // A later window may be made at the same address: a press on a destroyed window must not
    // pair with a release on the new one.
    for (CWindow*& down : m_pButtonDownWindows)
        if (down == window) down = nullptr;
}

// The host size is untouched here: going from 800x600 to 1600x1200 with an 800x600 host raises the
// factor from 1 to 2. The image sets hear of the new size before the sheet is laid out again.
bool CSystem::OnDisplayModeChanged(const CEventArgs&) {
    UpdatePixelFactor();
    const CSize display = m_pRenderer->GetDisplaySize();
    CImageSetManager::GetSingleton().NotifyDisplaySize(display);
    if (m_pSheet != nullptr) {
        CWindowEventArgs args(nullptr);
        m_pSheet->OnParentSized(args);
    }
    DebugPrint("\nGUI: The size of renderer display had been changed[%d,%d].\n", int(display.width),
               int(display.height));
    return true;
}

}  // namespace ORVOGUI
