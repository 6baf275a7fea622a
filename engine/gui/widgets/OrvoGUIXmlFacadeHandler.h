#pragma once

// Reads facade documents: a "Facade" root holding "WidgetLook" elements, each built element by
// element (sections, states, layers, areas, dimensions, children, properties) and registered
// with the widget look manager when it ends. An element is accepted wherever the object it
// needs is under construction; an unknown element, a missing or doubled object, or an area
// dimension of an invalid type ends the parse with an error.

#include <memory>

#include "OrvoGUIXmlParser.h"
#include "widgets/OrvoGUIFacLook.h"

namespace ORVOGUI {

class CWidgetLookManager;

class ORVOGUI_EXPORT CXmlFacadeHandler : public CXmlHandler {
public:
    explicit CXmlFacadeHandler(CWidgetLookManager& manager);
    ~CXmlFacadeHandler() override;

    void ElementStart(const CString& element, const CXmlAttributes& attributes) override;
    void ElementEnd(const CString& element) override;

private:
    void DimensionStart(CBaseDim* dimension);
    void DimensionEnd();
    void AssignAreaDimension(const CBaseDim& dimension, std::uint32_t type);
    CFacComponentBase* FirstComponent() const;

    CWidgetLookManager& m_Manager;
    std::unique_ptr<CWidgetLookFeel> m_pLook;
    std::unique_ptr<CWidgetComponent> m_pChild;
    std::unique_ptr<CImagerySection> m_pSection;
    std::unique_ptr<CStateImagery> m_pState;
    std::unique_ptr<CFacLayer> m_pLayer;
    std::unique_ptr<CFacDefinitionEntry> m_pSectionSpec;
    std::unique_ptr<CImageryComponent> m_pImagery;
    std::unique_ptr<CFrameComponent> m_pFrame;
    std::unique_ptr<CTextComponent> m_pText;
    std::unique_ptr<CFacArea> m_pArea;
    std::unique_ptr<CNamedArea> m_pNamedArea;
    std::uint32_t m_nDimType = E_DT_INVALID;
    CVector<CBaseDim*> m_DimStack;
};

// Reads one facade document into looks of the manager. An empty file name is refused; any
// error is reported with the file name and raised again; looks finished before it stay.
ORVOGUI_EXPORT void ParseLookNFeelSpecification(CWidgetLookManager& manager, const CString& fileName,
                                                const CString& resourceGroup);

}  // namespace ORVOGUI
