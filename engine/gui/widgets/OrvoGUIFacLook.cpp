/*
 * Keeps the records of a widget look, finds them by name and applies them to windows. Imagery
 * sections, states and areas sit in maps, where a later record replaces one of the same name;
 * children, initialisers and definitions sit in vectors and are used in the order they were added.
 * InitialiseWidget drives the applying, and a global list of look names stops looks that nest in a
 * circle or too deep. Layout and renaming find the children again by owner name plus suffix, so
 * both must match what Create used.
 */
#include "widgets/OrvoGUIFacLook.h"

#include <algorithm>

#include "OrvoGUIException.h"
#include "OrvoGUIUtility.h"
#include "OrvoGUIWindow.h"
#include "OrvoGUIWindowManager.h"

namespace ORVOGUI {

// --- the look ---

CWidgetLookFeel::CWidgetLookFeel(const CString& name)
    : m_strName(name), m_pRecords(NewObject<SWidgetLookRecords>()) {}

// The copy gets its own records object, but the property definitions inside are held by reference
// pointers and stay shared with the other look.
CWidgetLookFeel::CWidgetLookFeel(const CWidgetLookFeel& other)
    : m_strName(other.m_strName), m_pRecords(NewObject<SWidgetLookRecords>(*other.m_pRecords)) {}

// The new records are built before the old ones are deleted, so a copy that throws leaves this
// look as it was. References got earlier from the Get functions end here, because they point into
// the deleted records.
CWidgetLookFeel& CWidgetLookFeel::operator=(const CWidgetLookFeel& other) {
    if (this == &other) return *this;
    SWidgetLookRecords* copy = NewObject<SWidgetLookRecords>(*other.m_pRecords);
    delete m_pRecords;
    m_pRecords = copy;
    m_strName = other.m_strName;
    return *this;
}

CWidgetLookFeel::~CWidgetLookFeel() {
    delete m_pRecords;
}

// Written out field by field: a field added to the struct must be added here too, or copies of a
// look would silently start with it empty.
SWidgetLookRecords::SWidgetLookRecords(const SWidgetLookRecords& other)
    : m_Children(other.m_Children),
      m_Sections(other.m_Sections),
      m_States(other.m_States),
      m_Areas(other.m_Areas),
      m_Properties(other.m_Properties),
      m_Definitions(other.m_Definitions),
      m_Links(other.m_Links) {}

SWidgetLookRecords::~SWidgetLookRecords() = default;

namespace {

// Works for a record type that carries its key in m_strName. The text in what must end with an
// opening quote, because the message closes it after the name.
template <typename Record>
void Store(CMap<CString, Record>& map, const Record& record, const char* what) {
    if (map.count(record.m_strName) != 0) {
        CString message = ConcatTextString(what, record.m_strName);
        message += StringFromUTF8("' already exists.  Replacing previous definition.");
        DebugPrintString(message);
    }
    map[record.m_strName] = record;
}

// The reference points into the look's own map, so it must not outlive the look or an assignment
// to it. A missing name raises an exception that gives both the name and the look.
template <typename Record>
const Record& Find(const CMap<CString, Record>& map, const CString& name, const CWidgetLookFeel& look,
                   const char* head) {
    auto it = map.find(name);
    if (it == map.end()) {
        CString message = MakeMessage(head, name, "' in look '");
        throw CUnknownObjectException(message + look.GetName() + StringFromUTF8("'."));
    }
    return it->second;
}

}  // namespace

void AddImagerySection(CWidgetLookFeel& look, const CImagerySection& section) {
    Store(look.Records().m_Sections, section,
          "CWidgetLookFeel::AddImagerySection - Defintion for imagery section '");
}

void AddStateSpecification(CWidgetLookFeel& look, const CStateImagery& state) {
    Store(look.Records().m_States, state, "CWidgetLookFeel::AddStateSpecification - Defintion for state '");
}

void AddNamedArea(CWidgetLookFeel& look, const CNamedArea& area) {
    Store(look.Records().m_Areas, area, "CWidgetLookFeel::AddNamedArea - Defintion for area '");
}

// Suffixes must be unique within a look, since the suffix is all that tells the window names of
// one owner's children apart.
void AddWidgetComponent(CWidgetLookFeel& look, const CWidgetComponent& component) {
    look.Records().m_Children.push_back(component);
}

// Repeats are kept and applied in order, so of two initialisers for one property the one added
// last wins.
void AddPropertyInitialiser(CWidgetLookFeel& look, const CFacPropertyInitialiser& initialiser) {
    look.Records().m_Properties.push_back(initialiser);
}

void AddPropertyDefinition(CWidgetLookFeel& look, const CString& name, const CString& initial, bool redraw,
                           bool layout) {
    look.Records().m_Definitions.emplace_back(new CPropertyDefinition(name, initial, redraw, layout));
}

void AddPropertyLinkDefinition(CWidgetLookFeel& look, const CString& name, const CString& suffix,
                               const CString& target, const CString& initial, bool redraw, bool layout) {
    look.Records().m_Links.emplace_back(
        new CPropertyLinkDefinition(name, suffix, target, initial, redraw, layout));
}

const CImagerySection& GetImagerySection(const CWidgetLookFeel& look, const CString& name) {
    return Find(look.Records().m_Sections, name, look,
                "CWidgetLookFeel::GetImagerySection - unknown imagery section '");
}

const CStateImagery& GetStateImagery(const CWidgetLookFeel& look, const CString& name) {
    return Find(look.Records().m_States, name, look, "CWidgetLookFeel::GetStateImagery - unknown state '");
}

const CNamedArea& GetNamedArea(const CWidgetLookFeel& look, const CString& name) {
    return Find(look.Records().m_Areas, name, look, "CWidgetLookFeel::GetNamedArea - unknown named area: '");
}

// Lets a caller test first, as GetNamedArea throws for a name the look does not have.
bool IsNamedAreaDefined(const CWidgetLookFeel& look, const CString& name) {
    return look.Records().m_Areas.count(name) != 0;
}

bool IsStateImageryDefined(const CWidgetLookFeel& look, const CString& name) {
    return look.Records().m_States.count(name) != 0;
}

const CWidgetLookFeel* WindowLook(const CWindow& window) {
    return window.GetLook();
}

// A window without a look is passed over quietly, but a look without this state still raises the
// exception from GetStateImagery.
void DrawLookState(CWindow& window, const CString& state) {
    if (const CWidgetLookFeel* look = WindowLook(window)) GetStateImagery(*look, state).Render(window);
}

// Needs m_Layers sorted already, so layers should come in through here. The search stops at the
// first greater priority: with 0, 1, 1, 2 stored, a new 1 goes in at index 3, after its equals.
void CStateImagery::AddLayer(const CFacLayer& layer) {
    auto at = std::upper_bound(
        m_Layers.begin(), m_Layers.end(), layer,
        [](const CFacLayer& a, const CFacLayer& b) { return a.m_nPriority < b.m_nPriority; });
    m_Layers.insert(at, layer);
}

// --- applying a look ---

namespace {

// Looks whose initialisation is running, outermost first: a look may make child widgets with
// looks of their own, but never, at any depth, one that uses a look already being applied, and
// never deeper than kMaxLookNesting.
constexpr std::size_t kMaxLookNesting = 16;
// One list for the whole process and without a lock, so looks have to be applied from one thread
// at a time.
CVector<CString> g_LooksBeingApplied;

// Scope guard for one running initialisation: the constructor adds the look's name and the
// destructor takes it off, also when an exception leaves the scope.
class CLookNesting {
public:
    CLookNesting(const CString& look, const CWindow& window) {
        const bool cycle = std::find(g_LooksBeingApplied.begin(), g_LooksBeingApplied.end(), look) !=
                           g_LooksBeingApplied.end();
        // Tested before the name is added, so a refused look leaves the list unchanged, and no
        // destructor runs for it. If look A makes a child with look B and B makes one with A, the
        // list holds A, B and the second A is refused. With 16 names listed, the next look is
        // refused too.
        if (cycle || g_LooksBeingApplied.size() >= kMaxLookNesting) {
            CString message = MakeMessage("CWidgetLookFeel::InitialiseWidget - the look '", look,
                                          cycle ? "' contains a widget that uses it again (window '"
                                                : "' nests child widgets too deep (window '");
            throw CInvalidRequestException(message + window.GetName() + StringFromUTF8("')."));
        }
        g_LooksBeingApplied.push_back(look);
    }
    ~CLookNesting() { g_LooksBeingApplied.pop_back(); }
    // A copy would take a second name off the list when it ended.
    CLookNesting(const CLookNesting&) = delete;
    CLookNesting& operator=(const CLookNesting&) = delete;
};

// A definition that does not notify its writes while it lives, whatever leaves the scope: other
// windows share the definition.
class CQuietDefinition {
public:
    explicit CQuietDefinition(const CPropertyDefinitionBase& definition) : m_Definition(definition) {
        m_Definition.SetNotify(false);
    }
    // Switches notifying on rather than restoring the earlier setting, so two of these must not
    // overlap on one definition.
    ~CQuietDefinition() { m_Definition.SetNotify(true); }
    CQuietDefinition(const CQuietDefinition&) = delete;
    CQuietDefinition& operator=(const CQuietDefinition&) = delete;

private:
    const CPropertyDefinitionBase& m_Definition;
};

}  // namespace

void CWidgetLookFeel::InitialiseWidget(CWindow& window) const {
    // Has to come before the children are made, because their looks are checked against this name.
    const CLookNesting nesting(m_strName, window);
    const SWidgetLookRecords& records = *m_pRecords;
    for (const CWidgetComponent& child : records.m_Children) child.Create(window);
    // The window holds the look's definitions: they stay while it does, though the look may be
    // replaced or erased meanwhile.
    for (const CRefPtr<CPropertyDefinition>& definition : records.m_Definitions) {
        // The property is shared with the window before it is set, as the write goes by name and
        // the window must know that name.
        window.ShareProperty(definition.Get(), definition.Get());
        const CQuietDefinition quiet(*definition);
        window.SetProperty(definition->GetName(), definition->GetDefault(&window));
    }
    // Writes the defaults a second time with notifying on. By now the window has all the
    // definitions, so whatever reacts to one write can read the others.
    for (const CRefPtr<CPropertyDefinition>& definition : records.m_Definitions)
        window.SetProperty(definition->GetName(), definition->GetDefault(&window));
    for (const CRefPtr<CPropertyLinkDefinition>& link : records.m_Links) {
        window.ShareProperty(link.Get(), link.Get());
        window.SetProperty(link->GetName(), link->GetDefault(&window));
    }
    // Applied last so that a look's initialiser overrides the default of a definition or link with
    // the same name.
    for (const CFacPropertyInitialiser& initialiser : records.m_Properties) initialiser.Apply(window);
}

void CWidgetLookFeel::LayoutChildWidgets(const CWindow& window) const {
    for (const CWidgetComponent& child : m_pRecords->m_Children) child.Layout(window);
}

// Must run while the window still has its old name, from which the children's present names are
// built. With window "A", new name "B" and suffix "_x", child "A_x" becomes "B_x".
void CWidgetLookFeel::RenameChildWidgets(const CWindow& window, const CString& newName) const {
    CWindowManager& windows = CWindowManager::GetSingleton();
    for (const CWidgetComponent& child : m_pRecords->m_Children)
        windows.RenameWindow(window.GetName() + child.m_strSuffix, newName + child.m_strSuffix);
}

// Only an unknown property is swallowed, so the remaining initialisers still run; other exceptions
// go on to the caller.
void CFacPropertyInitialiser::Apply(CWindow& window) const {
    try {
        window.SetProperty(m_strName, m_strValue);
    } catch (const CUnknownObjectException& e) {
        DebugPrintString(e.GetMessage());
    }
}

void CWidgetComponent::Create(CWindow& parent) const {
    CWindowManager& windows = CWindowManager::GetSingleton();
    CWindow* child = windows.CreateWindow(m_strType, parent.GetName() + m_strSuffix);
    try {
        if (!m_strLook.empty()) child->SetLookNFeel(CString(), m_strLook);
        parent.AddChildWindow(child);
    } catch (...) {
        // The child is not its parent's yet: nothing else would ever destroy it.
        windows.DestroyWindow(child);
        throw;
    }
    // From here the parent has the child, so an exception in these steps no longer destroys it.
    child->SetVerticalAlignment(std::int32_t(m_nVertAlign));
    child->SetHorizontalAlignment(std::int32_t(m_nHorzAlign));
    // These come after the child's look was set, so they override what that look gave the child.
    for (const CFacPropertyInitialiser& initialiser : m_Properties) initialiser.Apply(*child);
}

void CWidgetComponent::Layout(const CWindow& owner) const {
    try {
        // The area is worked out for the owner's present size and stored as plain pixel offsets,
        // so the child does not follow a resize until the next layout.
        const CRect rect = m_Area.GetPixelRect(owner);
        CWindow* child = CWindowManager::GetSingleton().GetWindow(owner.GetName() + m_strSuffix);
        child->SetArea(CURect(CUVector2(CUDim(0, rect.left), CUDim(0, rect.top)),
                              CUVector2(CUDim(0, rect.right), CUDim(0, rect.bottom))));
    } catch (const CUnknownObjectException&) {
        DebugPrint("CWidgetComponent::Layout - unknown object exception.");
        throw;
    }
}

}  // namespace ORVOGUI
