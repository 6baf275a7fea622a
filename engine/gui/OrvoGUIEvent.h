#pragma once

// Publish and subscribe. An event set is a table of named events; subscribing puts a
// reference-counted subscriber on an event under a group, and firing calls every connected
// subscriber in (group, subscriber) order, OR-ing their results into the arguments' handled
// flag. Every firing on an ordinary set first goes to the global event set under
// "<namespace>/<name>". A subscriber may subscribe, unsubscribe or fire from inside its call:
// a firing walks a snapshot of the connections and skips those disconnected meanwhile, so
// subscriptions made during a firing take part only from the next one.
//
// A kind of set may declare events that all its sets hold from the start (the window events):
// they are present, subscribed to and fired as added ones are, but the record of one is made
// only when something first subscribes to it, so that a screen's thousands of windows do not
// each keep dozens of records nobody listens to.

#include <cstdint>
#include <utility>

#include "OrvoGUIGeometry.h"
#include "OrvoGUIString.h"

namespace ORVOGUI {

class CWindow;

class ORVOGUI_EXPORT CEventArgs {
public:
    ORVO_HEAP_OPERATORS
    enum EType { E_PLAIN = 0, E_WINDOW = 1, E_MOUSE = 2, E_KEY = 3, E_ACTIVATION = 4 };

    CEventArgs();
    CEventArgs(const CEventArgs& other);
    CEventArgs& operator=(const CEventArgs& other);
    virtual ~CEventArgs();

    std::uint32_t GetType() const { return m_nType; }
    const char* ClassName() const { return m_szClassName; }
    void SetUserData(void* data) { m_pUserData = data; }
    void* GetUserData() const { return m_pUserData; }

    bool m_bHandled;

protected:
    std::uint32_t m_nType;

private:
    void* m_pUserData;
    char m_szClassName[20];
};

// The event arguments a firing hands out while its subscribers run. The host API and the
// script module pass arguments on by address (a script function gets a number); an address is
// taken back only while it names arguments being delivered, so a number the GUI did not give
// out, or one kept after its firing ended, is refused instead of read. Firings nest; main
// thread only, as every firing.
class ORVOGUI_EXPORT CEventArgsInDelivery {
public:
    explicit CEventArgsInDelivery(CEventArgs& args);
    ~CEventArgsInDelivery();
    CEventArgsInDelivery(const CEventArgsInDelivery&) = delete;
    CEventArgsInDelivery& operator=(const CEventArgsInDelivery&) = delete;

    // The arguments at the address while a firing delivers them; null otherwise.
    static CEventArgs* Find(std::uintptr_t address);
};

class ORVOGUI_EXPORT CWindowEventArgs : public CEventArgs {
public:
    explicit CWindowEventArgs(CWindow* window) : m_pWindow(window) { m_nType = E_WINDOW; }
    CWindow* m_pWindow;
};

class ORVOGUI_EXPORT CMouseEventArgs : public CEventArgs {
public:
    // Button code of "no button".
    enum { E_NO_BUTTON = 6 };
    explicit CMouseEventArgs(CWindow* window) : m_pWindow(window) { m_nType = E_MOUSE; }
    CWindow* m_pWindow;
    CVector2 m_Position;
    CVector2 m_MoveDelta;
    std::uint32_t m_nButton = E_NO_BUTTON;
    std::uint32_t m_nSysKeys = 0;
    float m_fWheelChange = 0.0f;
};

class ORVOGUI_EXPORT CKeyEventArgs : public CEventArgs {
public:
    explicit CKeyEventArgs(CWindow* window) : m_pWindow(window) { m_nType = E_KEY; }
    CWindow* m_pWindow;
    std::uint32_t m_nCodepoint = 0;
    std::uint32_t m_nScanCode = 0;
    std::uint32_t m_nSysKeys = 0;
};

class ORVOGUI_EXPORT CActivationEventArgs : public CEventArgs {
public:
    CActivationEventArgs(CWindow* window, CWindow* other) : m_pWindow(window), m_pOtherWindow(other) {
        m_nType = E_ACTIVATION;
    }
    CWindow* m_pWindow;
    CWindow* m_pOtherWindow;
};

// Base of subscribers and connections: deleted when the last CRefPtr lets go.
class ORVOGUI_EXPORT CReferenced {
public:
    ORVO_HEAP_OPERATORS
    CReferenced() = default;
    // Deleting an object that is still referenced is a broken invariant (source
    // "OrvoGUIReference", line 35); a destructor never throws, so it is only reported.
    virtual ~CReferenced();
    CReferenced(const CReferenced&) = delete;
    CReferenced& operator=(const CReferenced&) = delete;

    void AddRef() { ++m_nRefCount; }
    void Release();
    std::int32_t GetRefCount() const { return m_nRefCount; }

private:
    std::int32_t m_nRefCount = 0;
};

template <typename T>
class CRefPtr {
public:
    CRefPtr() = default;
    CRefPtr(T* object) : m_pObject(object) {  // NOLINT: implicit like a plain pointer
        if (m_pObject != nullptr) m_pObject->AddRef();
    }
    CRefPtr(const CRefPtr& other) : CRefPtr(other.m_pObject) {}
    CRefPtr& operator=(const CRefPtr& other) {
        CRefPtr copy(other);
        std::swap(m_pObject, copy.m_pObject);
        return *this;
    }
    ~CRefPtr() {
        if (m_pObject != nullptr) m_pObject->Release();
    }
    T* Get() const { return m_pObject; }
    T* operator->() const { return m_pObject; }
    T& operator*() const { return *m_pObject; }
    explicit operator bool() const { return m_pObject != nullptr; }

private:
    T* m_pObject = nullptr;
};

class ORVOGUI_EXPORT CSubscriberInterface : public CReferenced {
public:
    virtual bool operator()(const CEventArgs& args) = 0;
};

// The host's handler base.
class ORVOGUI_EXPORT CEventFunctor {
public:
    virtual ~CEventFunctor();
    virtual bool operator()(const CEventArgs& args);
};

// Calls a host functor, which the host keeps alive.
class ORVOGUI_EXPORT CFunctorBinder : public CSubscriberInterface {
public:
    explicit CFunctorBinder(CEventFunctor* functor) : m_pFunctor(functor) {}
    bool operator()(const CEventArgs& args) override;

private:
    CEventFunctor* m_pFunctor;
};

class ORVOGUI_EXPORT CSimpleFuncBinder : public CSubscriberInterface {
public:
    typedef bool (*Function)(const CEventArgs&);
    explicit CSimpleFuncBinder(Function function) : m_pFunction(function) {}
    bool operator()(const CEventArgs& args) override { return m_pFunction(args); }

private:
    Function m_pFunction;
};

// Raises the assertion of a member-function subscriber without an object.
[[noreturn]] ORVOGUI_EXPORT void ThrowMissingMemberObject();

// A member function of an object that outlives the subscription.
template <typename T>
class CMemberFuncBinder : public CSubscriberInterface {
public:
    typedef bool (T::*Function)(const CEventArgs&);
    CMemberFuncBinder(T* object, Function function) : m_pObject(object), m_pFunction(function) {}
    bool operator()(const CEventArgs& args) override {
        if (m_pObject == nullptr) ThrowMissingMemberObject();
        return (m_pObject->*m_pFunction)(args);
    }

private:
    T* m_pObject;
    Function m_pFunction;
};

class CEvent;

class ORVOGUI_EXPORT CConnectionInterface : public CReferenced {
public:
    virtual bool Connected() const = 0;
    virtual void Disconnect() = 0;
};

typedef CRefPtr<CConnectionInterface> CConnection;

class ORVOGUI_EXPORT CConnectionImpl : public CConnectionInterface {
public:
    CConnectionImpl(CEvent* event, std::int32_t group, CSubscriberInterface* subscriber);
    bool Connected() const override { return m_pEvent != nullptr; }
    void Disconnect() override;

    CEvent* m_pEvent;
    std::int32_t m_nGroup;
    CRefPtr<CSubscriberInterface> m_pSubscriber;
};

class ORVOGUI_EXPORT CEvent {
public:
    ORVO_HEAP_OPERATORS
    explicit CEvent(const CString& name);
    virtual ~CEvent();
    CEvent(const CEvent&) = delete;
    CEvent& operator=(const CEvent&) = delete;

    const CString& GetName() const { return m_strName; }
    CConnection Subscribe(CSubscriberInterface* subscriber, std::int32_t group);
    bool Unsubscribe(CSubscriberInterface* subscriber, std::int32_t group);
    void Fire(CEventArgs& args);
    std::size_t GetConnectionCount() const { return m_Connections.size(); }

private:
    typedef std::pair<std::int32_t, CSubscriberInterface*> Key;

    CString m_strName;
    CMap<Key, CRefPtr<CConnectionImpl>> m_Connections;
};

class ORVOGUI_EXPORT CEventSet {
public:
    ORVO_HEAP_OPERATORS
    CEventSet();
    virtual ~CEventSet();
    CEventSet(const CEventSet&) = delete;
    CEventSet& operator=(const CEventSet&) = delete;

    virtual CConnection SubscribeEvent(const CString& name, std::int32_t group,
                                       CSubscriberInterface* subscriber);
    virtual CConnection SubscribeEvent(const CString& name, CSubscriberInterface* subscriber);
    virtual void FireEvent(const CString& name, CEventArgs& args, const CString& eventNamespace);

    void AddEvent(const CString& name);
    bool IsEventPresent(const CString& name) const;
    CEvent* FindEvent(const CString& name) const;
    // True when the set holds no event at all (nothing can be subscribed to it).
    bool HasNoEvents() const { return m_Events.empty(); }

    // UTF-8 conveniences for callers inside the library and for tests.
    CConnection SubscribeEvent(const char* name, CSubscriberInterface* subscriber) {
        return SubscribeEvent(StringFromUTF8(name), subscriber);
    }

protected:
    // Fires this set's own subscribers (after the global set); the unknown-exception message
    // names the owning window, or the namespace for sets that are not windows.
    void FireOwnEvent(const CString& name, CEventArgs& args, const CString& eventNamespace);
    // The number of the declared event of this name; -1 when the set declares none so named.
    virtual int DeclaredEvent(const CString& name) const;
    // The record of a declared event has been made (on its first subscription).
    virtual void DeclaredEventMade(int number);
    // Set by windows, for the unknown-exception message.
    CWindow* m_pOwnerWindow = nullptr;

    CMap<CString, CEvent*> m_Events;

private:
    // The record of an event for a subscription: an added one, or a declared one made now.
    CEvent* EventToSubscribe(const CString& name);
};

// Receives every event fired anywhere, under "<namespace>/<name>"; its events come into being
// on first subscription.
class ORVOGUI_EXPORT CGlobalEventSet : public CSingleton<CGlobalEventSet>, public CEventSet {
public:
    CGlobalEventSet();
    ~CGlobalEventSet() override;

    using CEventSet::SubscribeEvent;
    CConnection SubscribeEvent(const CString& name, std::int32_t group,
                               CSubscriberInterface* subscriber) override;
    CConnection SubscribeEvent(const CString& name, CSubscriberInterface* subscriber) override;
    void FireEvent(const CString& name, CEventArgs& args, const CString& eventNamespace) override;
};

}  // namespace ORVOGUI
