/*
 * Builds widget looks from the start and end events of an XML parser. ElementStart puts each
 * object in a slot of its own, and the elements nested inside fill it in; ElementEnd hands the
 * finished object to the enclosing one and empties the slot, until a complete look reaches the
 * manager. Dimensions can nest in each other, so they use a stack instead of a slot. The open
 * slots are thus the whole parse state, and they decide what shared elements such as Colors, Area
 * or Property apply to. ParseLookNFeelSpecification runs one handler over one file.
 */
#include "widgets/OrvoGUIXmlFacadeHandler.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "OrvoGUIException.h"
#include "OrvoGUIImage.h"
#include "OrvoGUISystem.h"
#include "OrvoGUIUtility.h"

namespace ORVOGUI {

namespace {

bool Is(const CString& element, const char* name) {
    return StringEqualsText(element, name);
}

CString Text(const CXmlAttributes& a, const char* name) {
    return a.GetValueAsString(name);
}

// Hexadecimal ARGB; what does not read as hexadecimal is opaque black.
CColor Colour(const CXmlAttributes& a, const char* name) {
    // The start value survives when sscanf converts nothing. All eight digits matter: "FFFF8000"
    // is opaque, while "FF8000" reads as 0x00FF8000, whose alpha is 0.
    unsigned value = 0xFF000000u;
    std::sscanf(StringToUTF8(a.GetValueAsString(name)), "%x", &value);
    return CColor(std::uint32_t(value));
}

// A required object under construction.
template <typename T>
T& Need(const std::unique_ptr<T>& object) {
    // This is the nesting check of the handler: an element that arrives outside the parent it
    // depends on is caught here, before the empty slot is dereferenced.
    ORVOGUI_ASSERT(object != nullptr);
    return *object;
}

// Fills an empty slot. An occupied one means the same kind of element was opened twice without an
// end between, which the assertion catches. The object gets a local owner first, so it is freed if
// the assertion leaves by an exception.
template <typename T>
void Fresh(std::unique_ptr<T>& slot, T* object) {
    std::unique_ptr<T> made(object);
    ORVOGUI_ASSERT(slot == nullptr);
    slot = std::move(made);
}

// The attributes each element reads; others are reported and skipped.
const CMap<std::string, std::vector<std::string>>& KnownAttributes() {
    // Built once, on the first call. An attribute newly read in ElementStart needs its name here
    // as well, or it is reported as ignored although it is used.
    static const CMap<std::string, std::vector<std::string>> table = {
        {"Facade", {}},
        {"WidgetLook", {"name"}},
        {"Child", {"type", "look", "nameSuffix"}},
        {"ImagerySection", {"name"}},
        {"StateImagery", {"name", "clipped"}},
        {"Layer", {"priority"}},
        {"Section", {"look", "section", "controlProperty"}},
        {"ImageryComponent", {}},
        {"TextComponent", {}},
        {"FrameComponent", {}},
        {"Area", {}},
        {"Dim", {"type"}},
        {"UnifiedDim", {"scale", "offset", "type"}},
        {"AbsoluteDim", {"value"}},
        {"ImageDim", {"imageSet", "image", "dimension"}},
        {"WidgetDim", {"widget", "dimension"}},
        {"FontDim", {"widget", "font", "string", "type", "padding"}},
        {"PropertyDim", {"widget", "name"}},
        {"DimOperator", {"op"}},
        {"Image", {"imageSet", "image", "type"}},
        {"Colors", {"topLeft", "topRight", "bottomLeft", "bottomRight"}},
        {"ColorProperty", {"name"}},
        {"ColorRectProperty", {"name"}},
        {"VertFormat", {"type"}},
        {"HorzFormat", {"type"}},
        {"VertFormatProperty", {"name"}},
        {"HorzFormatProperty", {"name"}},
        {"VertAlignment", {"type"}},
        {"HorzAlignment", {"type"}},
        {"Property", {"name", "value"}},
        {"Text", {"string", "font"}},
        {"NamedArea", {"name"}},
        {"PropertyDefinition", {"name", "initialValue", "redrawOnWrite", "layoutOnWrite"}},
        {"PropertyLinkDefinition",
         {"name", "widget", "targetProperty", "initialValue", "redrawOnWrite", "layoutOnWrite"}},
        {"AreaProperty", {"name"}},
        {"ImageProperty", {"name"}},
        {"TextProperty", {"name"}},
    };
    return table;
}

// Only writes a debug message for each attribute not in the table; parsing goes on. An element
// missing from the table is passed over here, because ElementStart throws for a name it does not
// handle.
void ReportUnknownAttributes(const CString& element, const CXmlAttributes& attributes) {
    const auto known = KnownAttributes().find(StringToUTF8(element));
    if (known == KnownAttributes().end()) return;
    for (const auto& attribute : attributes.GetAll()) {
        const std::string name = StringToUTF8(attribute.first);
        if (std::find(known->second.begin(), known->second.end(), name) != known->second.end()) continue;
        CString message = MakeMessage("Facade::CXmlHandler::ElementStart - The unknown attribute '",
                                      attribute.first, "' of the XML element '");
        DebugPrintString(message + element + StringFromUTF8("' was ignored."));
    }
}

}  // namespace

CXmlFacadeHandler::CXmlFacadeHandler(CWidgetLookManager& manager) : m_Manager(manager) {}

CXmlFacadeHandler::~CXmlFacadeHandler() {
    // The stack holds owning raw pointers. Dimensions are left on it when parsing stops between
    // their start and end, for instance through an exception; the slots free their objects
    // themselves.
    for (CBaseDim* dim : m_DimStack) delete dim;
}

// The component now open, or null outside one. Callers ask for it before they look at m_pSection,
// because the section around a component is open at the same time and would otherwise take the
// component's settings.
CFacComponentBase* CXmlFacadeHandler::FirstComponent() const {
    if (m_pFrame) return m_pFrame.get();
    if (m_pImagery) return m_pImagery.get();
    if (m_pText) return m_pText.get();
    return nullptr;
}

// Takes ownership of the dimension, which stays on the stack until its end element, so that an
// operator or operand nested inside it can find it at the back.
void CXmlFacadeHandler::DimensionStart(CBaseDim* dimension) {
    m_DimStack.push_back(dimension);
}

// Closes the innermost dimension. If another is still open, this one becomes its operand;
// otherwise it is the outermost and goes to the area. For an AbsoluteDim holding a WidgetDim, the
// WidgetDim ends first and becomes the operand, then the AbsoluteDim is assigned with that operand
// in place. The popped object is deleted on return, so neither receiver may rely on the pointer
// afterwards.
void CXmlFacadeHandler::DimensionEnd() {
    if (m_DimStack.empty()) return;
    std::unique_ptr<CBaseDim> top(m_DimStack.back());
    m_DimStack.pop_back();
    if (!m_DimStack.empty())
        m_DimStack.back()->SetOperand(top.get());
    else
        AssignAreaDimension(*top, m_nDimType);
}

// Stores a finished dimension in one of the four parts of the open area; without an open area it
// is dropped. A later dimension for the same part replaces the earlier one.
void CXmlFacadeHandler::AssignAreaDimension(const CBaseDim& dimension, std::uint32_t type) {
    if (!m_pArea) return;
    // Depends on E_DT_HEIGHT being the highest type an area accepts. As larger values throw here,
    // the default case below cannot take in an invalid type.
    if (type > E_DT_HEIGHT)
        throw CInvalidRequestException(
            StringFromUTF8("Facade::CXmlHandler::AssignAreaDimension - Invalid DimensionType specified for "
                           "area component."));
    // The type is stored along with the dimension because two types share each part:
    // m_RightOrWidth may hold a right edge or a width, and only the type tells which.
    CFacDimension slot(&dimension, type);
    switch (type) {
        case E_DT_LEFT_EDGE:
        case E_DT_X_POSITION:
            m_pArea->m_Left = slot;
            break;
        case E_DT_TOP_EDGE:
        case E_DT_Y_POSITION:
            m_pArea->m_Top = slot;
            break;
        case E_DT_RIGHT_EDGE:
        case E_DT_WIDTH:
            m_pArea->m_RightOrWidth = slot;
            break;
        default:
            m_pArea->m_BottomOrHeight = slot;
            break;
    }
}

// Tests the element name against one branch after another; each branch returns, so reaching the
// end means the name is unknown. Branches that open an object only fill its slot, and ElementEnd
// must have a matching branch that empties it, or the next element of that kind fails in Fresh.
void CXmlFacadeHandler::ElementStart(const CString& e, const CXmlAttributes& a) {
    ReportUnknownAttributes(e, a);
    if (Is(e, "Facade")) return;
    if (Is(e, "WidgetLook")) return Fresh(m_pLook, NewObject<CWidgetLookFeel>(Text(a, "name")));
    if (Is(e, "Child"))
        return Fresh(m_pChild, new CWidgetComponent(Text(a, "type"), Text(a, "look"), Text(a, "nameSuffix")));
    if (Is(e, "ImagerySection")) {
        Fresh(m_pSection, new CImagerySection());
        m_pSection->m_strName = Text(a, "name");
        return;
    }
    if (Is(e, "StateImagery")) {
        Fresh(m_pState, new CStateImagery());
        m_pState->m_strName = Text(a, "name");
        // The flag is the reverse of the attribute: clipped="false" sets it to true, and leaving
        // the attribute out gives false.
        m_pState->m_bClipToDisplay = !a.GetValueAsBool(StringFromUTF8("clipped"), true);
        return;
    }
    if (Is(e, "Layer")) {
        Fresh(m_pLayer, new CFacLayer());
        m_pLayer->m_nPriority = std::uint32_t(a.GetValueAsInteger(StringFromUTF8("priority"), 0));
        return;
    }
    if (Is(e, "Section")) {
        const CWidgetLookFeel& look = Need(m_pLook);
        Fresh(m_pSectionSpec, new CFacDefinitionEntry());
        // A section without a look attribute refers to the look being built, so inside the look
        // "A" an entry with only section="label" gets the owner "A". This is why a look must
        // already be open.
        const CString owner = Text(a, "look");
        m_pSectionSpec->m_strOwner = owner.empty() ? look.GetName() : owner;
        m_pSectionSpec->m_strSection = Text(a, "section");
        m_pSectionSpec->m_strControlProperty = Text(a, "controlProperty");
        // Opaque black is only a starting value: m_bOverrideColours is set later, by a Colors or
        // colour property element inside this Section.
        m_pSectionSpec->m_Colours = CColorRect(CColor(0xFF000000u));
        return;
    }
    if (Is(e, "ImageryComponent")) return Fresh(m_pImagery, new CImageryComponent());
    if (Is(e, "TextComponent")) return Fresh(m_pText, new CTextComponent());
    if (Is(e, "FrameComponent")) return Fresh(m_pFrame, new CFrameComponent());
    if (Is(e, "Area")) return Fresh(m_pArea, new CFacArea());
    if (Is(e, "Dim")) {
        // Only remembers which part of the area comes next; the dimension elements inside create
        // the object. The value is read in DimensionEnd when the outermost dimension closes, and
        // it stays until the next Dim.
        m_nDimType = FacText::DimensionType(Text(a, "type"));
        return;
    }
    // The type read here belongs to the dimension itself and is separate from m_nDimType, which
    // picks the part of the area.
    if (Is(e, "UnifiedDim"))
        return DimensionStart(NewObject<CUnifiedDim>(
            CUDim(a.GetValueAsFloat(StringFromUTF8("scale")), a.GetValueAsFloat(StringFromUTF8("offset"))),
            FacText::DimensionType(Text(a, "type"))));
    if (Is(e, "AbsoluteDim"))
        return DimensionStart(NewObject<CAbsoluteDim>(a.GetValueAsFloat(StringFromUTF8("value"))));
    if (Is(e, "ImageDim"))
        return DimensionStart(NewObject<CImageDim>(Text(a, "imageSet"), Text(a, "image"),
                                                   FacText::DimensionType(Text(a, "dimension"))));
    if (Is(e, "WidgetDim"))
        return DimensionStart(
            NewObject<CWidgetDim>(Text(a, "widget"), FacText::DimensionType(Text(a, "dimension"))));
    if (Is(e, "FontDim"))
        return DimensionStart(NewObject<CFontDim>(Text(a, "widget"), Text(a, "font"), Text(a, "string"),
                                                  FacText::FontMetric(Text(a, "type")),
                                                  a.GetValueAsFloat(StringFromUTF8("padding"))));
    if (Is(e, "PropertyDim"))
        return DimensionStart(NewObject<CPropertyDim>(Text(a, "widget"), Text(a, "name")));
    if (Is(e, "DimOperator")) {
        // The back of the stack is the dimension enclosing this operator. The operand nested in
        // the operator element is pushed after this and joined to the same dimension when it ends.
        // With no dimension open the operator is ignored.
        if (!m_DimStack.empty()) m_DimStack.back()->SetOperator(FacText::DimOperator(Text(a, "op")));
        return;
    }
    if (Is(e, "Image")) {
        // The type attribute counts only for a frame, where it chooses which of the frame's images
        // is set; an imagery component has a single one. Outside both, the element has no effect.
        if (m_pImagery)
            m_pImagery->SetImage(Text(a, "imageSet"), Text(a, "image"));
        else if (m_pFrame) {
            m_pFrame->SetImage(FacText::FrameImage(Text(a, "type")), Text(a, "imageSet"), Text(a, "image"));
        }
        return;
    }
    if (Is(e, "Colors")) {
        const CColorRect colours(Colour(a, "topLeft"), Colour(a, "topRight"), Colour(a, "bottomLeft"),
                                 Colour(a, "bottomRight"));
        // Goes from the innermost holder outwards: an open component first, then the section
        // definition, then a reference to a section. Only the reference needs the override flag.
        if (CFacComponentBase* component = FirstComponent())
            component->m_Colours = colours;
        else if (m_pSection)
            m_pSection->m_MasterColours = colours;
        else if (m_pSectionSpec) {
            m_pSectionSpec->m_Colours = colours;
            m_pSectionSpec->m_bOverrideColours = true;
        }
        return;
    }
    if (Is(e, "ColorProperty") || Is(e, "ColorRectProperty")) {
        const bool rect = Is(e, "ColorRectProperty");
        const CString name = Text(a, "name");
        if (CFacComponentBase* component = FirstComponent()) {
            component->m_strColourProperty = name;
            component->m_bColourPropertyIsRect = rect;
        } else if (m_pSection) {
            m_pSection->m_strColourProperty = name;
            m_pSection->m_bColourPropertyIsRect = rect;
        } else if (m_pSectionSpec) {
            m_pSectionSpec->m_strColourProperty = name;
            m_pSectionSpec->m_bColourPropertyIsRect = rect;
            m_pSectionSpec->m_bOverrideColours = true;
        }
        return;
    }
    // The same element is read with different vocabularies: frames and imagery components use the
    // image formats, text components the alignment and text formats. The value therefore cannot be
    // converted before the open component is known.
    if (Is(e, "VertFormat") || Is(e, "HorzFormat")) {
        const bool vertical = Is(e, "VertFormat");
        const CString type = Text(a, "type");
        if (m_pFrame)
            (vertical ? m_pFrame->m_nVertFormat : m_pFrame->m_nHorzFormat) =
                vertical ? FacText::VertImageFormat(type) : FacText::HorzImageFormat(type);
        else if (m_pImagery)
            (vertical ? m_pImagery->m_nVertFormat : m_pImagery->m_nHorzFormat) =
                vertical ? FacText::VertImageFormat(type) : FacText::HorzImageFormat(type);
        else if (m_pText)
            (vertical ? m_pText->m_nVertFormat : m_pText->m_nHorzFormat) =
                vertical ? FacText::VertAlignment(type) : FacText::HorzTextFormat(type);
        return;
    }
    // Records the name of a property and not a format, so one branch serves all three kinds of
    // component. Outside a component it does nothing.
    if (Is(e, "VertFormatProperty") || Is(e, "HorzFormatProperty")) {
        if (CFacComponentBase* component = FirstComponent())
            (Is(e, "VertFormatProperty") ? component->m_strVertFormatProperty
                                         : component->m_strHorzFormatProperty) = Text(a, "name");
        return;
    }
    if (Is(e, "VertAlignment")) {
        Need(m_pChild).m_nVertAlign = FacText::VertAlignment(Text(a, "type"));
        return;
    }
    if (Is(e, "HorzAlignment")) {
        Need(m_pChild).m_nHorzAlign = FacText::HorzAlignment(Text(a, "type"));
        return;
    }
    if (Is(e, "Property")) {
        CWidgetLookFeel& look = Need(m_pLook);
        const CFacPropertyInitialiser initialiser{Text(a, "name"), Text(a, "value")};
        // The look is open in both cases, so the child has to be tested first; otherwise a
        // property meant for a child window would become one of the look itself.
        if (m_pChild)
            m_pChild->m_Properties.push_back(initialiser);
        else
            AddPropertyInitialiser(look, initialiser);
        return;
    }
    if (Is(e, "Text")) {
        CTextComponent& text = Need(m_pText);
        text.m_strText = Text(a, "string");
        text.m_strFont = Text(a, "font");
        return;
    }
    if (Is(e, "NamedArea")) {
        Fresh(m_pNamedArea, new CNamedArea());
        m_pNamedArea->m_strName = Text(a, "name");
        return;
    }
    // Goes straight into the look at the start element, so it needs no slot and no branch in
    // ElementEnd. The same holds for the link definition below.
    if (Is(e, "PropertyDefinition")) {
        AddPropertyDefinition(Need(m_pLook), Text(a, "name"), Text(a, "initialValue"),
                              a.GetValueAsBool(StringFromUTF8("redrawOnWrite")),
                              a.GetValueAsBool(StringFromUTF8("layoutOnWrite")));
        return;
    }
    if (Is(e, "PropertyLinkDefinition")) {
        AddPropertyLinkDefinition(Need(m_pLook), Text(a, "name"), Text(a, "widget"),
                                  Text(a, "targetProperty"), Text(a, "initialValue"),
                                  a.GetValueAsBool(StringFromUTF8("redrawOnWrite")),
                                  a.GetValueAsBool(StringFromUTF8("layoutOnWrite")));
        return;
    }
    if (Is(e, "AreaProperty")) {
        // Written into the open area, so it travels with the copy that ElementEnd gives to the
        // area's holder.
        Need(m_pArea).m_strAreaProperty = Text(a, "name");
        return;
    }
    if (Is(e, "ImageProperty")) {
        Need(m_pImagery).m_strImageProperty = Text(a, "name");
        return;
    }
    if (Is(e, "TextProperty")) {
        Need(m_pText).m_strTextProperty = Text(a, "name");
        return;
    }
    // An unknown element ends the whole parse, unlike an unknown attribute. The exception passes
    // through ParseLookNFeelSpecification, which logs the file name and throws it on.
    CString message = MakeMessage("Facade::CXmlHandler::ElementStart - The unknown XML element '", e,
                                  "' was encountered while processing the look and feel file.");
    throw CXmlException(message);
}

// Passes the closed object to its parent and then resets the slot, so a following sibling can use
// it. Inner elements end before outer ones, so the parent's slot is still filled. Elements that
// keep no object open, such as Dim or Colors, match no branch and need no work.
void CXmlFacadeHandler::ElementEnd(const CString& e) {
    if (Is(e, "WidgetLook")) {
        // A look reaches the manager only when complete. If parsing fails inside the second look
        // of a file, the first has already been added and the second is discarded with the
        // handler. The handler's own object is destroyed on the next line.
        if (m_pLook) m_Manager.AddWidgetLook(*m_pLook);
        m_pLook.reset();
    } else if (Is(e, "Child")) {
        AddWidgetComponent(Need(m_pLook), Need(m_pChild));
        m_pChild.reset();
    } else if (Is(e, "ImagerySection")) {
        AddImagerySection(Need(m_pLook), Need(m_pSection));
        m_pSection.reset();
    } else if (Is(e, "StateImagery")) {
        AddStateSpecification(Need(m_pLook), Need(m_pState));
        m_pState.reset();
    } else if (Is(e, "Layer")) {
        Need(m_pState).AddLayer(Need(m_pLayer));
        m_pLayer.reset();
    } else if (Is(e, "Section")) {
        Need(m_pLayer).m_Sections.push_back(Need(m_pSectionSpec));
        m_pSectionSpec.reset();
    } else if (Is(e, "ImageryComponent")) {
        Need(m_pSection).m_Images.push_back(Need(m_pImagery));
        m_pImagery.reset();
    } else if (Is(e, "TextComponent")) {
        Need(m_pSection).m_Texts.push_back(Need(m_pText));
        m_pText.reset();
    } else if (Is(e, "FrameComponent")) {
        Need(m_pSection).m_Frames.push_back(Need(m_pFrame));
        m_pFrame.reset();
    } else if (Is(e, "Area")) {
        // One area object serves five kinds of holder, and the first one open in this order
        // receives a copy. An area outside all of them fails the assertion.
        const CFacArea& area = Need(m_pArea);
        if (m_pFrame)
            m_pFrame->m_Area = area;
        else if (m_pChild)
            m_pChild->m_Area = area;
        else if (m_pImagery)
            m_pImagery->m_Area = area;
        else if (m_pText)
            m_pText->m_Area = area;
        else if (m_pNamedArea)
            m_pNamedArea->m_Area = area;
        else
            ORVOGUI_ASSERT(false);
        m_pArea.reset();
    } else if (Is(e, "NamedArea")) {
        CWidgetLookFeel& look = Need(m_pLook);
        if (m_pNamedArea) AddNamedArea(look, *m_pNamedArea);
        m_pNamedArea.reset();
    } else if (Is(e, "UnifiedDim") || Is(e, "AbsoluteDim") || Is(e, "ImageDim") || Is(e, "WidgetDim") ||
               Is(e, "FontDim") || Is(e, "PropertyDim")) {
        DimensionEnd();
    }
}

void ParseLookNFeelSpecification(CWidgetLookManager& manager, const CString& fileName,
                                 const CString& resourceGroup) {
    // Checked before the try block, so an empty name throws without the loading failure message.
    if (fileName.empty())
        throw CInvalidRequestException(
            StringFromUTF8("CWidgetLookManager::ParseLookNFeelSpecification - Filename supplied for look & "
                           "feel file must be valid."));
    // A new handler for each file starts with empty slots, and its destructor releases whatever an
    // aborted parse left open.
    CXmlFacadeHandler handler(manager);
    try {
        CSystem::GetSingleton().GetXmlParser()->ParseXmlFile(handler, fileName, StringFromUTF8("Facade.xsd"),
                                                             resourceGroup);
    } catch (...) {
        CString message = MakeMessage(
            "CWidgetLookManager::ParseLookNFeelSpecification - loading of look and feel data from file '",
            fileName, "' has failed.");
        DebugPrintString(message);
        // Rethrows the exception in flight with its type unchanged, so callers can still tell an
        // XML error from another failure.
        throw;
    }
}

void CWidgetLookManager::ParseLookNFeelSpecification(const CString& fileName, const CString& resourceGroup) {
    // The namespace qualifier is needed: without it the name would resolve to this two-parameter
    // member and hide the free function that takes the manager.
    ORVOGUI::ParseLookNFeelSpecification(*this, fileName, resourceGroup);
}

}  // namespace ORVOGUI
