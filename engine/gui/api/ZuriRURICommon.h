#pragma once

// What every part of the GUI's host API shares: the value types that cross the library
// boundary, the host-side object classes (the printer through which the GUI reports
// everything), the error holder of the widget handles, and the module state (printer,
// protected mode, initialised flag).
//
// Nothing thrown inside the GUI ever leaves an entry point of this API: every failure is
// printed through the host's printer and the entry point returns its neutral value. Handles
// and the pointers handed to the host are pointer-sized; a widget handle names its window by a
// generation-checked slot, so a handle whose window has been destroyed is simply empty.

#include <cstdint>
#include <string>

#include "OrvoGUIBase.h"
#include "OrvoGUIEvent.h"
#include "OrvoGUIGeometry.h"

namespace ZURIRURI {

enum { ORVO_MAX_INST_NAME_SIZE = 128 };
extern ORVOGUI_EXPORT const char* const ORVO_OBJ_DEF_NAME;

// A named host object; names longer than ORVO_MAX_INST_NAME_SIZE, empty or null become
// ORVO_OBJ_DEF_NAME in the constructor and are refused by SetName.
class ORVOGUI_EXPORT CObject {
public:
    CObject();
    CObject(unsigned id, const char* name);
    CObject(const CObject& other);
    CObject& operator=(const CObject& other);
    virtual ~CObject();

    unsigned GetId() const { return m_nId; }
    void SetId(unsigned id) { m_nId = id; }
    const char* GetName() const { return m_pName; }
    bool SetName(const char* name);

private:
    unsigned m_nId = 0;
    char* m_pName = nullptr;
};

class ORVOGUI_EXPORT CFuncObj : public CObject {
public:
    CFuncObj() = default;
    CFuncObj(unsigned id, const char* name) : CObject(id, name) {}
    // Supplied by the host.
    virtual int Execute(void* first = nullptr, void* second = nullptr) = 0;
};

// The host's printer: Execute prints the UTF-8 text that first points to.
class ORVOGUI_EXPORT CPrinter : public CFuncObj {
public:
    CPrinter() = default;
    CPrinter(unsigned id, const char* name) : CFuncObj(id, name) {}
    virtual void BeforePrintException() {}
    virtual void AfterPrintException() {}
    void Print(const char* text) { Execute(const_cast<char*>(text), nullptr); }
};

// Error flag and the last error text. GetErr is null while the flag is clear.
class ORVOGUI_EXPORT CError {
public:
    CError() = default;
    CError(const CError& other) = default;
    CError& operator=(const CError& other) = default;
    virtual ~CError();

    bool IsErr() const { return m_bError; }
    const char* GetErr() const { return m_bError ? m_strError.c_str() : nullptr; }

protected:
    void Error(const char* text);
    void ClearErr() { m_bError = false; }

private:
    bool m_bError = false;
    std::string m_strError;
};

struct ORVOGUI_EXPORT STexUV {
    float u[2] = {0.0f, 0.0f};
    float v[2] = {0.0f, 0.0f};

    // Indices above 1 print the soft check; reads then answer 0 and writes do nothing.
    float GetU(unsigned index) const;
    float GetV(unsigned index) const;
    void SetU(unsigned index, float value);
    void SetV(unsigned index, float value);
};

struct STypeInfo {
    const char* p_widget_type = nullptr;
    const char* p_target_type = nullptr;
    const char* p_facade_type = nullptr;
};

// The readers of event arguments a host handler is given.
class ORVOGUI_EXPORT CWidgetEventArgs {
public:
    static const unsigned SK_SHIFT = 4;
    static const unsigned SK_CONTROL = 8;
    static const unsigned SK_ALT = 128;

    explicit CWidgetEventArgs(const ORVOGUI::CEventArgs* args = nullptr) : m_pArgs(args) {}

    // (-1, -1) for anything but mouse arguments.
    ORVOGUI::CVector2 GetMousePosition() const;
    // 0xFFFFFFFF for anything but mouse arguments.
    unsigned GetMouseButton() const;
    // 0xFFFFFFFF for anything but key arguments.
    unsigned GetKeyScanCode() const;
    bool CheckSysKeys(unsigned mask) const;

private:
    const ORVOGUI::CEventArgs* m_pArgs;
};

// Module state.
ORVOGUI_EXPORT const char* Version();
ORVOGUI_EXPORT bool IsInitialized();
ORVOGUI_EXPORT void SetProtectedMode(bool on);
ORVOGUI_EXPORT bool IsProtectedMode();

}  // namespace ZURIRURI

namespace ORVOGUI {
class CImage;
}

namespace ZURIRURI {

// One image of an image set in the host's terms: the texture behind the set and the image's
// area on it. Its two pointers are plain references into the GUI (not generation-checked):
// the host connects again after the image set is reloaded.
class ORVOGUI_EXPORT CTexImage {
public:
    CTexImage() = default;
    CTexImage(const char* imageSet, const char* image);
    CTexImage(const CTexImage& other) = default;
    CTexImage& operator=(const CTexImage& other) = default;
    ~CTexImage();

    void Connect(const char* imageSet, const char* image);
    void* GetSysTexture() const { return m_pSysTexture; }
    bool GetTexUV(STexUV* uv) const;
    // Moves the image itself: its set scales the new area, and every window showing the image
    // draws it anew on the next frame.
    bool SetTexUV(const STexUV& uv);

private:
    void* m_pSysTexture = nullptr;
    ORVOGUI::CImage* m_pImage = nullptr;
};

}  // namespace ZURIRURI
