#pragma once

// The built-in widget set: the classes the factories "Orvo/Button", "Orvo/Checkbox",
// "Orvo/Editbox", "Orvo/Thumb", "Orvo/Scrollbar", "Orvo/Listbox", "Orvo/ComboDropList",
// "Orvo/Combobox" and "Orvo/MultiLineEditbox" make, and the module that registers those
// factories. A compound widget whose look did not make its child windows gets default ones
// when it is initialised, laid out along its edges, so it works before any look is loaded.

#include "widgets/OrvoGUICheckbox.h"
#include "widgets/OrvoGUICombobox.h"
#include "widgets/OrvoGUIEditbox.h"
#include "widgets/OrvoGUIMultiLineEditbox.h"

namespace ORVOGUI {

class CWindowFactory;
class CSchemeWidgetHooks;

// A state imagery name drawn instead of the one the flags give, while the look has it.
class ORVOGUI_EXPORT COrvoButton : public CPushButton {
public:
    COrvoButton(const CString& type, const CString& name) : CPushButton(type, name) {}
    void SetMandatoryStateImagery(const CString& state) override;
    void PopulateRenderCache() override;
    const CString& GetMandatoryStateImagery() const { return m_strMandatoryState; }

private:
    CString m_strMandatoryState;
};

// States as the button's, each prefixed "Selected" while the box is selected.
class ORVOGUI_EXPORT COrvoCheckbox : public CCheckbox {
public:
    COrvoCheckbox(const CString& type, const CString& name) : CCheckbox(type, name) {}
    void SetMandatoryStateImagery(const CString& state) override;
    void PopulateRenderCache() override;

private:
    CString m_strMandatoryState;
};

class ORVOGUI_EXPORT COrvoThumb : public CThumb {
public:
    COrvoThumb(const CString& type, const CString& name) : CThumb(type, name) {}
    void PopulateRenderCache() override;
};

class ORVOGUI_EXPORT COrvoEditbox : public CEditbox {
public:
    COrvoEditbox(const CString& type, const CString& name) : CEditbox(type, name) {}
    std::size_t GetTextIndexFromPosition(const CVector2& position, float* offset) const override;
    void PopulateRenderCache() override;
    // The horizontal text scroll that keeps the caret inside the text area.
    float GetTextScroll() const { return m_fLastTextOffset; }
    void SetFollowCaret(bool follow) { m_bFollowCaret = follow; }

private:
    CString DisplayText() const;
    CRect TextArea() const;
    void CacheTextParts(const CFont& font, const CString& text, const CRect& area, float left, float top);

    float m_fLastTextOffset = 0.0f;
    float m_fTextAreaLeft = 0.0f;
    bool m_bFollowCaret = false;
};

class ORVOGUI_EXPORT COrvoMultiLineEditbox : public CMultiLineEditbox {
public:
    COrvoMultiLineEditbox(const CString& type, const CString& name);
    ~COrvoMultiLineEditbox() override;

    void Initialise() override;
    CRect GetTextRenderArea() const override;
    void PopulateRenderCache() override;
    void OnSized(CWindowEventArgs& e) override;

    void SetVScrollbarStepLine(bool byLine);
    bool IsVScrollbarStepLine() const { return m_bStepByLine; }
    float GetLineSpacingByIndex(std::size_t line) const;
    std::int32_t GetFirstVisibleLine() const { return m_nFirstVisibleLine; }
    std::int32_t GetLastVisibleLine() const { return m_nLastVisibleLine; }
    float GetHiddenTop() const { return m_fHiddenTop; }
    float GetHiddenBottom() const { return m_fHiddenBottom; }

private:
    void CacheTextLines(const CRect& area);
    void CacheLine(const SLineInfo& line, const CFont& font, const CString& text, float top, float height,
                   const CRect& draw, const CRect& area, const CColorRect& normal, const CColorRect& selected,
                   const CColorRect& brush);
    void CacheCaret(const CRect& area);
    void TrackFirstVisibleLine(std::size_t line, double position);
    void TrackLastVisibleLine(std::size_t line, double position, float areaHeight);
    void RecomputeSteps();

    bool m_bStepByLine = true;
};

// What a scheme's window set registers: the built-in factories, by type or all at once.
// Registration never replaces a factory the manager already has for a type.
class ORVOGUI_EXPORT CFactoryModule {
public:
    ORVO_HEAP_OPERATORS
    explicit CFactoryModule(const CString& name) : m_strName(name) {}
    virtual ~CFactoryModule();

    const CString& GetName() const { return m_strName; }
    // An unknown type throws CUnknownObjectException.
    void RegisterFactory(const CString& type) const;
    // Returns the number of built-in factories, whether or not any was new.
    std::uint32_t RegisterAllFactories() const;

private:
    CString m_strName;
};

// The widget set while it runs: registers the nine factories when it starts and keeps its
// scheme hooks installed until it stops, when it takes back the factories still its own.
class ORVOGUI_EXPORT CWidgetSetModule {
public:
    ORVO_HEAP_OPERATORS
    CWidgetSetModule();
    ~CWidgetSetModule();
    CWidgetSetModule(const CWidgetSetModule&) = delete;
    CWidgetSetModule& operator=(const CWidgetSetModule&) = delete;

private:
    CSchemeWidgetHooks* m_pSchemeHooks;
};

// Makes the window owner name + suffix of the type unless it exists; returns it.
ORVOGUI_EXPORT CWindow* EnsureChildWindow(const CWindow& owner, const char* suffix, const char* type);

}  // namespace ORVOGUI
