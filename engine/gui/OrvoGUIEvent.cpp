/*
 * Implements named events, their reference-counted subscribers and the connections between them. A
 * set finds or makes an event by name, the event keeps a table of connections keyed by group and
 * subscriber, and firing walks a snapshot of that table. Firing on an ordinary set goes to the
 * global set first and then to its own event, with the same arguments object, so a handled mark
 * carries over. A connection's event pointer is cleared whenever it leaves the table, which is how
 * handles held by callers learn that they are dead.
 */
#include "OrvoGUIEvent.h"

#include <cstring>

#include "OrvoGUIException.h"
#include "OrvoGUISingleton.inl"
#include "OrvoGUIUtility.h"
#include "OrvoGUIWindow.h"

namespace ORVOGUI {

template class CSingleton<CGlobalEventSet>;

CEventArgs::CEventArgs() : m_bHandled(false), m_nType(E_PLAIN), m_pUserData(nullptr) {
    // The whole buffer is cleared because copying takes all of it, not just the text.
    std::memset(m_szClassName, 0, sizeof(m_szClassName));
    std::strcpy(m_szClassName, "CEventArgs");
}

CEventArgs::CEventArgs(const CEventArgs& other)
    : m_bHandled(other.m_bHandled), m_nType(other.m_nType), m_pUserData(other.m_pUserData) {
    std::memcpy(m_szClassName, other.m_szClassName, sizeof(m_szClassName));
}

CEventArgs& CEventArgs::operator=(const CEventArgs& other) {
    m_bHandled = other.m_bHandled;
    m_nType = other.m_nType;
    m_pUserData = other.m_pUserData;
    std::memcpy(m_szClassName, other.m_szClassName, sizeof(m_szClassName));
    return *this;
}

CEventArgs::~CEventArgs() = default;

namespace {

// The arguments of the firings now running, innermost last.
CVector<CEventArgs*>& Delivered() {
    // Allocated once and never destroyed, so events fired during program exit still find the list.
    // It is shared by all events and has no lock.
    static CVector<CEventArgs*>* delivered = new CVector<CEventArgs*>();
    return *delivered;
}

}  // namespace

CEventArgsInDelivery::CEventArgsInDelivery(CEventArgs& args) {
    Delivered().push_back(&args);
}

CEventArgsInDelivery::~CEventArgsInDelivery() {
    // Removes the last entry without checking that it is its own, so these objects must end in
    // reverse order of creation, as scoped locals do.
    Delivered().pop_back();
}

// Compares addresses only and never reads through the given one, so a stale value just yields
// null.
CEventArgs* CEventArgsInDelivery::Find(std::uintptr_t address) {
    if (address == 0) return nullptr;
    const CVector<CEventArgs*>& delivered = Delivered();
    for (auto it = delivered.rbegin(); it != delivered.rend(); ++it)
        if (reinterpret_cast<std::uintptr_t>(*it) == address) return *it;
    return nullptr;
}

CReferenced::~CReferenced() {
    // Reports instead of throwing, since an exception leaving a destructor would end the program.
    if (m_nRefCount != 0) DebugPrint("CAssertException: %s, %d", "OrvoGUIReference", 35);
}

void CReferenced::Release() {
    if (--m_nRefCount <= 0) {
        // The destructor reports any count other than 0.
        m_nRefCount = 0;
        delete this;
    }
}

CEventFunctor::~CEventFunctor() = default;
// The default answer is "not handled".
bool CEventFunctor::operator()(const CEventArgs&) {
    return false;
}

bool CFunctorBinder::operator()(const CEventArgs& args) {
    if (m_pFunctor == nullptr) throw CAssertException("OrvoGUIEvent", 282);
    return (*m_pFunctor)(args);
}

void ThrowMissingMemberObject() {
    throw CAssertException("OrvoGUIEvent", 301);
}

CConnectionImpl::CConnectionImpl(CEvent* event, std::int32_t group, CSubscriberInterface* subscriber)
    : m_pEvent(event), m_nGroup(group), m_pSubscriber(subscriber) {}

void CConnectionImpl::Disconnect() {
    // A second call does nothing, as Unsubscribe clears m_pEvent. That call may also drop the last
    // reference to this connection, so nothing may touch members after it.
    if (m_pEvent != nullptr) m_pEvent->Unsubscribe(m_pSubscriber.Get(), m_nGroup);
}

CEvent::CEvent(const CString& name) : m_strName(name) {}

CEvent::~CEvent() {
    // Connections that callers still hold report not connected from now on.
    for (auto& entry : m_Connections) {
        entry.second->m_pEvent = nullptr;
        // Lets the subscriber go now, even if a caller keeps the connection for longer.
        entry.second->m_pSubscriber = CRefPtr<CSubscriberInterface>();
    }
}

CConnection CEvent::Subscribe(CSubscriberInterface* subscriber, std::int32_t group) {
    CConnectionImpl* connection = NewObject<CConnectionImpl>(this, group, subscriber);
    CRefPtr<CConnectionImpl> held(connection);
    auto it = m_Connections.find(Key(group, subscriber));
    if (it != m_Connections.end()) {
        // The same subscriber in the same group replaces its earlier connection. The old one is
        // detached first; otherwise its Disconnect would remove the new entry, which has the same
        // key.
        it->second->m_pEvent = nullptr;
        it->second = held;
    } else {
        m_Connections.emplace(Key(group, subscriber), held);
    }
    return CConnection(connection);
}

bool CEvent::Unsubscribe(CSubscriberInterface* subscriber, std::int32_t group) {
    auto it = m_Connections.find(Key(group, subscriber));
    if (it == m_Connections.end()) return false;
    // Keeps the connection alive past the erase. The subscriber is dropped last because its
    // destructor may run other code, which then finds the table already consistent.
    CRefPtr<CConnectionImpl> connection = it->second;
    connection->m_pEvent = nullptr;
    m_Connections.erase(it);
    connection->m_pSubscriber = CRefPtr<CSubscriberInterface>();
    return true;
}

void CEvent::Fire(CEventArgs& args) {
    if (m_Connections.empty()) return;
    const CEventArgsInDelivery delivering(args);
    // A snapshot, holding each connection and its subscriber, so that subscribers may change
    // this table (or unsubscribe themselves) while it is being walked.
    CVector<std::pair<CRefPtr<CConnectionImpl>, CRefPtr<CSubscriberInterface>>> snapshot;
    snapshot.reserve(m_Connections.size());
    // The subscriber needs a reference of its own: Unsubscribe empties the connection's one,
    // possibly while that subscriber is running.
    for (const auto& entry : m_Connections) snapshot.emplace_back(entry.second, entry.second->m_pSubscriber);
    for (const auto& entry : snapshot) {
        // Skips connections removed or replaced by an earlier subscriber in this firing. Ones
        // added meanwhile are not in the snapshot and wait for the next firing.
        if (!entry.first->Connected()) continue;
        // Handling does not stop the walk, and the mark is never cleared: answers true, false,
        // false still call all three and leave it true.
        if ((*entry.second)(args)) args.m_bHandled = true;
    }
}

CEventSet::CEventSet() = default;

CEventSet::~CEventSet() {
    for (auto& entry : m_Events) delete entry.second;
}

// A subclass can return an index of 0 or more for names it knows; their events are then made at
// the first subscription.
int CEventSet::DeclaredEvent(const CString&) const {
    return -1;
}

void CEventSet::DeclaredEventMade(int) {}

void CEventSet::AddEvent(const CString& name) {
    // A declared name counts as present even before its event is made, so adding it throws too.
    if (IsEventPresent(name))
        throw CAlreadyExistsException(
            MakeMessage("An event named '", name, "' already exists in the EventSet."));
    CEvent* event = NewObject<CEvent>(name);
    try {
        m_Events.emplace(name, event);
    } catch (...) {
        // The table holds plain pointers, so a failed insert would leak the event.
        delete event;
        throw;
    }
}

bool CEventSet::IsEventPresent(const CString& name) const {
    return m_Events.count(name) != 0 || DeclaredEvent(name) >= 0;
}

// Gives null for a declared event not yet made, although IsEventPresent says true.
CEvent* CEventSet::FindEvent(const CString& name) const {
    auto it = m_Events.find(name);
    return it == m_Events.end() ? nullptr : it->second;
}

namespace {

[[noreturn]] void ThrowNoEvent(const CString& name) {
    throw CUnknownObjectException(MakeMessage("No event named '", name, "' is defined for this EventSet"));
}

}  // namespace

CEvent* CEventSet::EventToSubscribe(const CString& name) {
    if (CEvent* event = FindEvent(name)) return event;
    const int declared = DeclaredEvent(name);
    if (declared < 0) ThrowNoEvent(name);
    CEvent* event = NewObject<CEvent>(name);
    try {
        m_Events.emplace(name, event);
    } catch (...) {
        delete event;
        throw;
    }
    // Called only once the event is in the table, so a failed insert is not recorded as made.
    DeclaredEventMade(declared);
    return event;
}

// Subscribing takes the subscriber over: one that cannot be subscribed is released, not lost.
CConnection CEventSet::SubscribeEvent(const CString& name, std::int32_t group,
                                      CSubscriberInterface* subscriber) {
    const CRefPtr<CSubscriberInterface> held(subscriber);
    return EventToSubscribe(name)->Subscribe(subscriber, group);
}

CConnection CEventSet::SubscribeEvent(const CString& name, CSubscriberInterface* subscriber) {
    const CRefPtr<CSubscriberInterface> held(subscriber);
    CEvent* event = EventToSubscribe(name);
    // The current count serves as the group: the first subscriber gets 0, the next 1. Subscribing
    // the same object twice in a row therefore makes two connections, and it is called twice.
    return event->Subscribe(subscriber, std::int32_t(event->GetConnectionCount()));
}

void CEventSet::FireEvent(const CString& name, CEventArgs& args, const CString& eventNamespace) {
    // GetSingleton raises when there is no global set, so one must exist before any event is
    // fired. Global subscribers run even if the name is unknown here; that error comes from the
    // next call.
    CGlobalEventSet::GetSingleton().FireEvent(name, args, eventNamespace);
    FireOwnEvent(name, args, eventNamespace);
}

namespace {

// Fires one event; a subscriber's exception that is not the GUI's becomes the unknown-callback
// exception naming the owner and the event.
void FireGuarded(CEvent& event, CEventArgs& args, const CString& ownerName, const CString& ownerType) {
    // The GUI's own exceptions pass unchanged, so callers can still catch them by type.
    try {
        event.Fire(args);
    } catch (const CException&) {
        throw;
    } catch (...) {
        CString message = MakeMessage("CEventSet::FireEvent - unknown exception '", ownerName, "' [");
        message += ownerType;
        message += MakeMessage("] <", event.GetName(), ">");
        throw CUnknownCallbackException(message);
    }
}

}  // namespace

void CEventSet::FireOwnEvent(const CString& name, CEventArgs& args, const CString& eventNamespace) {
    CEvent* event = FindEvent(name);
    if (event == nullptr) {
        // A declared event nobody has subscribed to has no subscriber to call.
        if (DeclaredEvent(name) >= 0) return;
        ThrowNoEvent(name);
    }
    // Without an owner window the error text has an empty name, with the namespace in place of the
    // type.
    if (m_pOwnerWindow != nullptr)
        FireGuarded(*event, args, m_pOwnerWindow->GetName(), m_pOwnerWindow->GetReportedType());
    else
        FireGuarded(*event, args, CString(), eventNamespace);
}

CGlobalEventSet::CGlobalEventSet() = default;
CGlobalEventSet::~CGlobalEventSet() = default;

CConnection CGlobalEventSet::SubscribeEvent(const CString& name, std::int32_t group,
                                            CSubscriberInterface* subscriber) {
    const CRefPtr<CSubscriberInterface> held(subscriber);
    // Events are made on demand here. This relies on the set declaring no names, since a declared
    // but unmade one would pass the test and then be null below.
    if (!IsEventPresent(name)) AddEvent(name);
    return FindEvent(name)->Subscribe(subscriber, group);
}

CConnection CGlobalEventSet::SubscribeEvent(const CString& name, CSubscriberInterface* subscriber) {
    // The fixed group 0 means that subscribing the same object again replaces its connection,
    // unlike in CEventSet.
    return SubscribeEvent(name, 0, subscriber);
}

void CGlobalEventSet::FireEvent(const CString& name, CEventArgs& args, const CString& eventNamespace) {
    if (m_Events.empty()) return;
    // Subscribers must use the joined name: namespace "Button" and event "Clicked" look up
    // "Button/Clicked", and an empty namespace still gives "/Clicked". No match is ignored rather
    // than thrown. Calling the CEventSet version from here would recurse, as that one calls this.
    CString composite = eventNamespace;
    composite += U'/';
    composite += name;
    CEvent* event = FindEvent(composite);
    if (event != nullptr) FireGuarded(*event, args, CString(), eventNamespace);
}

}  // namespace ORVOGUI
