#pragma once

// The GUI's host API: starting and stopping the GUI, the frame and input, resources by name,
// and the widget handle. A handle never owns its window; it names it by a generation-checked
// slot, so once the window is destroyed every handle on it is empty: each call then records
// "Unknown Exception" on the handle and returns its neutral value. Every GUI failure is printed
// through the host's printer and never leaves the call as an exception.

#include <cstdint>

#include "OrvoGUIFont.h"
#include "OrvoGUIInputEvent.h"
#include "api/ZuriRURICommon.h"

namespace ORVOGUI {
class CWindow;
}  // namespace ORVOGUI

namespace ZURIRURI {

enum EWidgetSpecialZ { E_WSZ_DOWN_Z = 0, E_WSZ_ELEM_UP_Z = 1, E_WSZ_ELEM_SET_UP_Z = 2 };

// Enumeration callback: item (a UTF-8 name, or an STypeInfo*), running index; false stops.
typedef bool (*ENUM_CB_FUNCP)(void* item, unsigned index);
typedef bool (*EVENT_FUNCP)(const ORVOGUI::CEventArgs& args);

class ORVOGUI_EXPORT CWidget : public CError {
public:
    CWidget() = default;
    CWidget(const char* type, const char* name);
    CWidget(const CWidget& other);
    CWidget& operator=(const CWidget& other);
    ~CWidget() override;

    // The handle value the script binding and the host may carry: pointer-sized, 0 when empty.
    std::uintptr_t GetHandle() const { return m_hWindow; }
    static CWidget FromHandle(std::uintptr_t handle);

    bool IsValid();
    void SetWindow(ORVOGUI::CWindow* window);

    // Creation, lookup and tree.
    bool Create(const char* type, const char* name);
    unsigned Destroy();
    bool Rename(const char* name);
    const char* GetName();
    const char* GetWidgetType();
    const char* GetTargetType();
    bool IsActive();
    CWidget GetParent();
    unsigned GetChildCount();
    unsigned GetAllChildCount();
    CWidget GetChildByIndex(unsigned index);
    void AddChild(CWidget* child);
    void RemoveChild(CWidget* child);
    void SetRoot();
    void SetModal();
    void* GetUserData();
    void SetUserData(void* data);

    // Text, font, properties and look.
    void SetText(const char* text, bool append = false);
    void SetTextW(const unsigned short* text, bool append = false);
    void SetTextWU(const unsigned short* text, bool append = false) { SetTextW(text, append); }
    void InsertText(unsigned position, const char* text);
    void InsertTextW(unsigned position, const unsigned short* text);
    void InsertTextWU(unsigned position, const unsigned short* text) { InsertTextW(position, text); }
    const char* GetText();
    const unsigned short* GetTextW();
    const unsigned short* GetTextWU() { return GetTextW(); }
    unsigned GetTextLen();
    float GetTextExtent();
    void SetFont(const char* name);
    const char* GetFontName();
    void SetProperty(const char* name, const char* value);
    const char* GetProperty(const char* name);
    unsigned GetDynamicPropertyNum(ENUM_CB_FUNCP callback = nullptr);
    void* GetTextureByProperty(const char* property, STexUV* uv = nullptr);
    CTexImage GetTextureImageByProperty(const char* property);
    bool SetImgCompAreaOfs(const ORVOGUI::CVector2& offset, char* section, unsigned index);
    bool SetTxtCompAreaOfs(const ORVOGUI::CVector2& offset, char* section, unsigned index);
    void ClearCompAreaOfs();
    void SetMandatoryStateImagery(const char* name);

    // Event subscriptions. The GUI keeps the functor by address: the host keeps it alive.
    void SubscribeEvent(const char* event, const ORVOGUI::CEventFunctor& functor);
    void SubscribeEvent(const char* event, EVENT_FUNCP function);
    void SubscribeEvent(const char* event, const char* scriptSet, const char* script, const char* function);

    // Geometry, order and state.
    void SetRelativePosition(float x, float y);
    void SetRelativeSize(float w, float h);
    void SetPosition(float x, float y, bool absolute);
    void SetSize(float w, float h, bool absolute);
    // Moves the window back onto the display where it reaches past an edge (a tip beside the
    // pointer); true when it moved.
    bool KeepInsideDisplay();
    ORVOGUI::CVector2 GetPosition(bool absolute);
    ORVOGUI::CSize GetSize(bool absolute);
    void SetBasePointAlignment(ORVOGUI::EBasePoint point);
    ORVOGUI::EBasePoint GetBasePointAlignment();
    void Rise();
    void Fall();
    void SetRiseOnClick(bool rise, bool stopRise = false);
    bool IsRiseOnClick(bool throughParent = false);
    void SetZOrderingEnabled(bool enabled);
    bool IsZOrderingEnabled();
    void SetAlwaysOnTop(bool onTop);
    bool IsAlwaysOnTop();
    void SetClippedByParent(bool clipped);
    bool IsClippedByParent();
    void SetVisible(bool visible);
    bool IsVisible(bool localOnly = false);
    void SetEnabled(bool enabled);
    bool IsDisabled(bool localOnly = false);
    void SetUpdated(bool update, bool localOnly = false);
    bool IsUpdated(bool localOnly = false);
    void SetAlpha(float alpha);
    float GetAlpha();
    void SetRenderGroup(int group);
    int GetRenderGroup();
    void RequestRedraw();
    void SetOptimizeTextRender(bool optimize);
    float GetSpecialZ(EWidgetSpecialZ kind);

protected:
    // The live window, or null (an empty handle, or one whose window is gone).
    ORVOGUI::CWindow* Window() const;
    // The handle-member convention: clears the error, refuses an empty handle (recording
    // "Unknown Exception"), runs work on the window and reports and swallows what it throws.
    template <typename R, typename F>
    R Run(int line, R neutral, F&& work);
    // Run on the element of type T behind the window; a window of another kind is refused
    // like an empty handle.
    template <typename T, typename R, typename F>
    R RunAs(int line, R neutral, F&& work);
    void Refuse() { Error("Unknown Exception"); }

private:
    bool SetCompAreaOfs(const ORVOGUI::CVector2& offset, const char* section, unsigned index, bool text);

    std::uintptr_t m_hWindow = 0;
};

// Lifecycle. windowHandle points to the kernel's handle of the game window, the engine's
// OrvoNativeWindow* (ORVO_GetGameWinHWNDP), or is null; the GUI takes its client size as the
// host's, against which injected mouse positions are scaled.
ORVOGUI_EXPORT void InitSystem(void* windowHandle, void* device, CPrinter* printer = nullptr,
                               bool useXdbParser = false, unsigned renderGroups = 0,
                               bool protectedMode = true);
ORVOGUI_EXPORT void TermSystem();
ORVOGUI_EXPORT void Update();
ORVOGUI_EXPORT void Render();

// Input.
ORVOGUI_EXPORT bool InjectEvent(const ORVOGUI::UEvent* event);
ORVOGUI_EXPORT const ORVOGUI::UEvent* GetSysUEvtReg();
// The arguments are passed by address, as a pointer-sized number (what scripts hold).
ORVOGUI_EXPORT bool IsEventHandled(std::uintptr_t args);
ORVOGUI_EXPORT void SetEventHandled(std::uintptr_t args, bool handled);
ORVOGUI_EXPORT CWidget GetWidget(const ORVOGUI::CEventArgs& args);

ORVOGUI_EXPORT void SetExecReloadSysScp(bool reload);
ORVOGUI_EXPORT void SetExecReloadUserScp(bool reload);
ORVOGUI_EXPORT bool IsExecReloadSysScp();
ORVOGUI_EXPORT bool IsExecReloadUserScp();

// Display and engine renderer hooks.
ORVOGUI_EXPORT void SetDynamicRenderZ(bool dynamic);
ORVOGUI_EXPORT void UpdateDisplayArea(float width = 0.0f, float height = 0.0f);
ORVOGUI_EXPORT bool SetOrvoGLLayerForRenderGrpEx(unsigned group, int layer);
ORVOGUI_EXPORT void SetOrvoGLRenderWin(void* target);
ORVOGUI_EXPORT void SetupOrvo2DView(void* view);
ORVOGUI_EXPORT void CloseOrvo2DView();
ORVOGUI_EXPORT void* GetOrvoGLRenderEntity();

// Schemes.
ORVOGUI_EXPORT bool LoadScheme(const char* file, char* nameBuffer = nullptr, const char* group = nullptr);
ORVOGUI_EXPORT bool UnloadScheme(const char* name);
ORVOGUI_EXPORT bool IsExistentScheme(const char* name);

// Fonts.
ORVOGUI_EXPORT bool LoadBasicFontEx(const char* font, ORVOGUI::ETextureSize size = ORVOGUI::E_TS_256,
                                    bool secondLevel = true,
                                    ORVOGUI::ETextureSize secondSize = ORVOGUI::E_TS_256);
ORVOGUI_EXPORT bool PreLoadText(const char* font, const unsigned short* text);
ORVOGUI_EXPORT bool SetFontFileComPath(const char* folder);
// A font file (a path) whose glyphs stand in for those the fonts' own faces lack, after those
// added before it; false for a file that cannot be opened as a font, or one added already.
ORVOGUI_EXPORT bool AddFallbackFont(const char* file);
ORVOGUI_EXPORT bool GetFontUserCodepoint(const char* font, unsigned* first, unsigned* last);
ORVOGUI_EXPORT bool SetFontUserCodepoint(const char* font, unsigned first, unsigned last);
ORVOGUI_EXPORT float GetFontLineSpacing(const char* font);
ORVOGUI_EXPORT bool SetFontLinePad(const char* font, float linePad, float topPad);
ORVOGUI_EXPORT bool SetFontGlyphScale(const char* font, bool on, float x = 1.0f, float y = 1.0f);

// Named memory blocks.
ORVOGUI_EXPORT void* SetPointer(const char* name, void* block, unsigned size);
ORVOGUI_EXPORT bool DelPointer(const char* name);
ORVOGUI_EXPORT bool IsExistentPointer(const char* name);

// Textures and display.
ORVOGUI_EXPORT void* GetTexture(const char* imageSet, const char* image, STexUV* uv);
ORVOGUI_EXPORT bool GetCurrentPixelFactor(ORVOGUI::CVector2& factor);

// Global windows.
ORVOGUI_EXPORT bool IsExistentWidget(const char* name);
ORVOGUI_EXPORT CWidget GetRootWidget();
ORVOGUI_EXPORT CWidget GetFocusWidget();
ORVOGUI_EXPORT CWidget GetModalWidget();
ORVOGUI_EXPORT CWidget GetWidget(float x, float y);
ORVOGUI_EXPORT CWidget GetWidget(const char* name);

// The GUI's own Xdb packs.
ORVOGUI_EXPORT bool LoadXdbPack(const char* file, bool wait);
ORVOGUI_EXPORT bool IsLoadingXdbPack();
ORVOGUI_EXPORT void UnloadAllXdbPack();

// Enumerations: counts, or calls the callback per item.
ORVOGUI_EXPORT unsigned GetSchemeNum(ENUM_CB_FUNCP callback = nullptr);
ORVOGUI_EXPORT unsigned GetImageSetNum(const char* scheme = nullptr, ENUM_CB_FUNCP callback = nullptr);
ORVOGUI_EXPORT unsigned GetImageNum(const char* imageSet = nullptr, ENUM_CB_FUNCP callback = nullptr);
ORVOGUI_EXPORT unsigned GetTypeNum(const char* scheme = nullptr, ENUM_CB_FUNCP callback = nullptr);
ORVOGUI_EXPORT unsigned GetFontNum(const char* scheme = nullptr, ENUM_CB_FUNCP callback = nullptr);

}  // namespace ZURIRURI
