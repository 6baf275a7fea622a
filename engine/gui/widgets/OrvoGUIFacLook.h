#pragma once

// The records of a widget look and the operations over them: imagery sections (named groups
// of components), state imagery (layers of section references, by priority), named areas,
// child widgets the look creates, property initialisers and property definitions. Taking a
// look creates the children (named owner name + suffix), adds and sets the look's
// properties, then applies the initialisers; laying out places each child at its area.

#include <cstdint>

#include "OrvoGUIWidgetLook.h"
#include "widgets/OrvoGUIFacComponents.h"

namespace ORVOGUI {

struct ORVOGUI_EXPORT CFacPropertyInitialiser {
    CString m_strName;
    CString m_strValue;
    // An unknown property is reported through the debug printer, not raised.
    void Apply(CWindow& window) const;
};

struct CNamedArea {
    CString m_strName;
    CFacArea m_Area;
};

struct ORVOGUI_EXPORT CWidgetComponent {
    CWidgetComponent() = default;
    CWidgetComponent(const CString& type, const CString& look, const CString& suffix)
        : m_strType(type), m_strLook(look), m_strSuffix(suffix) {}
    void Create(CWindow& parent) const;
    void Layout(const CWindow& owner) const;

    CFacArea m_Area;
    CString m_strType;
    CString m_strLook;
    CString m_strSuffix;
    std::uint32_t m_nVertAlign = 0;
    std::uint32_t m_nHorzAlign = 0;
    CVector<CFacPropertyInitialiser> m_Properties;
};

// A named group of components, drawn frames first, then images, then texts.
struct ORVOGUI_EXPORT CImagerySection {
    CColorRect InitMasterColors(const CWindow& window) const;
    void Render(CWindow& window, float z, const CColorRect* modColours, const CRect* clipper,
                bool clipToDisplay) const;
    void Render(CWindow& window, const CRect& base, float z, const CColorRect* modColours,
                const CRect* clipper, bool clipToDisplay) const;
    // The union of the imagery and text components' areas; all zero when there are none.
    CRect GetBoundingRect(const CWindow& window) const;
    CRect GetBoundingRect(const CWindow& window, const CRect& base) const;
    // By zero-based index; an index past the end fails the check.
    CImageryComponent& GetImageryComponent(std::size_t index);
    CTextComponent& GetTextComponent(std::size_t index);

    CString m_strName;
    CColorRect m_MasterColours{CColor(0xFFFFFFFFu)};
    CVector<CFrameComponent> m_Frames;
    CVector<CImageryComponent> m_Images;
    CVector<CTextComponent> m_Texts;
    CString m_strColourProperty;
    bool m_bColourPropertyIsRect = false;
};

// One section drawn by a layer: an imagery section of a look, tinted, and switched off while
// the control property reads false.
struct ORVOGUI_EXPORT CFacDefinitionEntry {
    CColorRect InitColorRect(const CWindow& window) const;
    void Render(CWindow& window, float z, const CColorRect* modColours, const CRect* clipper,
                bool clipToDisplay) const;
    void Render(CWindow& window, const CRect& base, float z, const CColorRect* modColours,
                const CRect* clipper, bool clipToDisplay) const;

    CString m_strOwner;
    CString m_strSection;
    CColorRect m_Colours;
    bool m_bOverrideColours = false;
    CString m_strColourProperty;
    bool m_bColourPropertyIsRect = false;
    CString m_strControlProperty;
};

struct ORVOGUI_EXPORT CFacLayer {
    void Render(CWindow& window, float z, const CColorRect* modColours, const CRect* clipper,
                bool clipToDisplay) const;
    void Render(CWindow& window, const CRect& base, float z, const CColorRect* modColours,
                const CRect* clipper, bool clipToDisplay) const;

    CVector<CFacDefinitionEntry> m_Sections;
    std::uint32_t m_nPriority = 0;
};

struct ORVOGUI_EXPORT CStateImagery {
    CString m_strName;
    CVector<CFacLayer> m_Layers;  // by priority; equal priorities keep their order
    bool m_bClipToDisplay = false;
    void AddLayer(const CFacLayer& layer);
    // Draws the layers lowest priority first, each a little in front of the one before.
    void Render(CWindow& window, const CColorRect* modColours = nullptr,
                const CRect* clipper = nullptr) const;
    void Render(CWindow& window, const CRect& base, const CColorRect* modColours = nullptr,
                const CRect* clipper = nullptr) const;
};

// The records' other names.
using CFacImagerySection = CImagerySection;
using CFacStateImagery = CStateImagery;
using CFacNamedArea = CNamedArea;
using CFacChild = CWidgetComponent;

// Holds its property definitions, which copies of the records and the windows that take the look
// share: a window keeps those it has after the look is replaced or erased.
struct ORVOGUI_EXPORT SWidgetLookRecords {
    ORVO_HEAP_OPERATORS
    SWidgetLookRecords() = default;
    SWidgetLookRecords(const SWidgetLookRecords& other);
    SWidgetLookRecords& operator=(const SWidgetLookRecords& other) = delete;
    ~SWidgetLookRecords();

    CVector<CWidgetComponent> m_Children;
    CMap<CString, CImagerySection> m_Sections;
    CMap<CString, CStateImagery> m_States;
    CMap<CString, CNamedArea> m_Areas;
    CVector<CFacPropertyInitialiser> m_Properties;
    CVector<CRefPtr<CPropertyDefinition>> m_Definitions;
    CVector<CRefPtr<CPropertyLinkDefinition>> m_Links;
};

// The look's record operations, named as the look's own.
ORVOGUI_EXPORT void AddImagerySection(CWidgetLookFeel& look, const CImagerySection& section);
ORVOGUI_EXPORT void AddStateSpecification(CWidgetLookFeel& look, const CStateImagery& state);
ORVOGUI_EXPORT void AddNamedArea(CWidgetLookFeel& look, const CNamedArea& area);
ORVOGUI_EXPORT void AddWidgetComponent(CWidgetLookFeel& look, const CWidgetComponent& component);
ORVOGUI_EXPORT void AddPropertyInitialiser(CWidgetLookFeel& look, const CFacPropertyInitialiser& initialiser);
ORVOGUI_EXPORT void AddPropertyDefinition(CWidgetLookFeel& look, const CString& name, const CString& initial,
                                          bool redraw, bool layout);
ORVOGUI_EXPORT void AddPropertyLinkDefinition(CWidgetLookFeel& look, const CString& name,
                                              const CString& suffix, const CString& target,
                                              const CString& initial, bool redraw, bool layout);
ORVOGUI_EXPORT const CImagerySection& GetImagerySection(const CWidgetLookFeel& look, const CString& name);
ORVOGUI_EXPORT const CStateImagery& GetStateImagery(const CWidgetLookFeel& look, const CString& name);
ORVOGUI_EXPORT const CNamedArea& GetNamedArea(const CWidgetLookFeel& look, const CString& name);
ORVOGUI_EXPORT bool IsNamedAreaDefined(const CWidgetLookFeel& look, const CString& name);
ORVOGUI_EXPORT bool IsStateImageryDefined(const CWidgetLookFeel& look, const CString& name);

// The look the window names, from the widget look manager: null while it names none or the
// look has been erased (a window of an unloaded scheme draws nothing of it).
ORVOGUI_EXPORT const CWidgetLookFeel* WindowLook(const CWindow& window);
// Draws the look's state imagery of that name for the window (nothing without a look).
ORVOGUI_EXPORT void DrawLookState(CWindow& window, const CString& state);

}  // namespace ORVOGUI
