/*
 * Turns an XML layout into GUI windows in one pass over its controls, in document order.
 * Layout_Build makes the root, then hands each control to BuildControl, which creates, attaches
 * and places the window before the helpers apply its child elements. The helpers address a control
 * by its index in the list, so the same index must be used for the element and its children. The
 * handler map has to be filled before the build, since names are resolved to functors while each
 * control is made.
 */
#include "gui/shared/StageLayout.h"

#include <cstdlib>

#include "Common/OrvoStringUtil.h"
#include "gui/shared/GuiWidgets.h"
#include "kernel/parsexml.h"

namespace {

// The types created with rise-on-click; the last two only on screens.
const char* const kRisingTypes[] = {
    "DefaultWindow",
    "Orvo/FacButton",
    "Orvo/FacButton2Img",
    "Orvo/FacCheckbox",
    "Orvo/FacCheckButton",
    "Orvo/FacVScrollbarBigBlue",
    "Orvo/FacVScrollbarSmallBlue",
    "Orvo/FacHScrollbarSmallBlue",
    "Orvo/FacEditbox",
    "Orvo/FacCombobox",
    "Orvo/FacListbox",
    "Orvo/FacMultiLineEditbox",
    "Orvo/FacMultiLineEditboxH",
    "Orvo/FacMultiLineEditbox2",
};
// Cut from the end of the table, so a new type goes before the last two. Appended after them, it
// would push one of the two into the part that applies under both rules.
constexpr size_t kTallEditboxTypes = 2;
const char kZOrderedType[] = "Orvo/FacEditbox";

// An attribute copied at once (the element's text lives only until its next read).
std::string Attribute(ORVO_CXmlElem& element, const char* name) {
    // An absent attribute comes back as null, which must not reach the std::string constructor.
    const char* value = element[name];
    return value != nullptr ? value : "";
}

float FloatOf(const std::string& text) {
    return OrvoStringConverter::ToFloat(OrvoString(text.c_str()));
}

int IntOf(const std::string& text) {
    return OrvoStringConverter::ToInt(OrvoString(text.c_str()));
}

// The first child element of a tag, as its attribute; empty when there is none.
bool FirstChildAttribute(const ORVO_CXmlElemList& controls, unsigned index, const char* tag, const char* name,
                         std::string& value) {
    // The value is written only on success, so callers test the result first. A child element that
    // lacks the attribute still succeeds, with an empty text.
    ORVO_CXmlElemList children;
    ORVO_CXmlElem child;
    if (!controls.GetChildElemList(index, tag, children) || !children.GetElem(0u, child)) return false;
    value = Attribute(child, name);
    return true;
}

void ApplyProperties(const ORVO_CXmlElemList& controls, unsigned index, ZURIRURI::CWidget& window) {
    ORVO_CXmlElemList properties;
    if (!controls.GetChildElemList(index, "property", properties)) return;
    for (unsigned i = 0; i < properties.GetElemNum(); ++i) {
        ORVO_CXmlElem property;
        if (!properties.GetElem(i, property)) continue;
        const std::string name = Attribute(property, "name");
        const std::string value = Attribute(property, "value");
        window.SetProperty(name.c_str(), value.c_str());
    }
}

void SubscribeHandlers(const ORVO_CXmlElemList& controls, unsigned index, ZURIRURI::CWidget& window,
                       CStageHandlerMap& handlers) {
    ORVO_CXmlElemList events;
    if (!controls.GetChildElemList(index, "subscribeEvent", events)) return;
    for (unsigned i = 0; i < events.GetElemNum(); ++i) {
        ORVO_CXmlElem event;
        if (!events.GetElem(i, event)) continue;
        const std::string name = Attribute(event, "name");
        const std::string function = Attribute(event, "function");
        // A name nobody registered stays in the map as a null entry and subscribes nothing.
        CStageEventHandler* functor = handlers[function];
        // Controls that name the same function share one functor, which is passed by reference and
        // therefore has to outlive these subscriptions.
        if (functor != nullptr) window.SubscribeEvent(name.c_str(), *functor);
    }
}

void BuildControl(const ORVO_CXmlElemList& controls, unsigned index, CStageHandlerMap& handlers,
                  const CLayoutRules& rules) {
    ORVO_CXmlElem element;
    if (!controls.GetElem(index, element)) return;
    const std::string type = Attribute(element, "type");
    const std::string name = Attribute(element, "name");
    const std::string parent = Attribute(element, "parent");
    const float x = FloatOf(Attribute(element, "posX")), y = FloatOf(Attribute(element, "posY"));
    const float w = FloatOf(Attribute(element, "sizeX")), h = FloatOf(Attribute(element, "sizeY"));

    ZURIRURI::CWidget window(type.c_str(), name.c_str());
    window.SetRiseOnClick(Layout_RisesOnClick(type, rules), false);
    // Set for every type, not just the edit box: all others have z-ordering switched off
    // explicitly.
    window.SetZOrderingEnabled(type == kZOrderedType);
    // The parent is looked up by name among the GUI's existing windows, not in the document, so it
    // may be the root, an earlier control or a window made before this build.
    if (gui::Exists(parent)) {
        ZURIRURI::CWidget parentWindow = gui::Widget(parent);
        parentWindow.AddChild(&window);
    }
    window.SetRelativePosition(x, y);
    window.SetRelativeSize(w, h);
    std::string value;
    if (FirstChildAttribute(controls, index, "font", "name", value)) window.SetFont(value.c_str());
    // The rule is tested first, so panels never look for the element. A successful read overwrites
    // the font name left in the variable, and a failed one skips the call, so the font name is
    // never parsed as a group.
    if (rules.readRenderGroups && FirstChildAttribute(controls, index, "renderGroup", "index", value))
        window.SetRenderGroup(IntOf(value));
    // Properties come after position, size, font and render group, so one that sets the same state
    // has the last word.
    ApplyProperties(controls, index, window);
    SubscribeHandlers(controls, index, window, handlers);
}

}  // namespace

// Types are compared exactly, including case. With 14 entries in the table, the rule decides
// whether all 14 or only the first 12 are searched.
bool Layout_RisesOnClick(const std::string& type, const CLayoutRules& rules) {
    const size_t count = sizeof kRisingTypes / sizeof kRisingTypes[0];
    const size_t used = rules.riseOnClickForTallEditboxes ? count : count - kTallEditboxTypes;
    for (size_t i = 0; i < used; ++i)
        if (type == kRisingTypes[i]) return true;
    return false;
}

// True means that the root window exists, not that every control was built: BuildControl reports
// nothing back.
bool Layout_Build(const char* path, ZURIRURI::CWidget parent, CStageHandlerMap& handlers,
                  const CLayoutRules& rules, std::string* layoutName) {
    ORVO_CXmlElemList document;
    ORVO_CXmlElem root;
    if (path == nullptr || !document.ParseFile(path) || !document.GetElem("layout", root)) return false;
    const std::string name = Attribute(root, "name");
    // The name was copied before this second read of the root, and the group is converted before
    // any further one, because a returned text lasts only until the next read. Null is kept apart
    // from zero: a group of "0" is set on the window, an absent one leaves its group untouched.
    const char* group = rules.readRenderGroups ? root["renderGroupIndex"] : nullptr;
    const bool hasGroup = group != nullptr;
    const int groupIndex = hasGroup ? IntOf(group) : 0;
    if (layoutName != nullptr) *layoutName = name;

    ZURIRURI::CWidget window("DefaultWindow", ("gui_" + name).c_str());
    // Hidden before it is attached, so the controls are added under an invisible root. It is still
    // hidden on return, and showing it is left to the caller.
    window.SetVisible(false);
    if (hasGroup) window.SetRenderGroup(groupIndex);
    parent.AddChild(&window);
    if (rules.rootOnly) return true;

    ORVO_CXmlElemList controls;
    // A layout without controls is a valid, empty screen, hence true.
    if (!document.GetChildElemList("layout", "control", controls)) return true;
    for (unsigned i = 0; i < controls.GetElemNum(); ++i) BuildControl(controls, i, handlers, rules);
    return true;
}
