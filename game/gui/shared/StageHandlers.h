#pragma once

// Handlers bound by name. A screen or panel keeps one functor per handler name; its layout
// document subscribes GUI events to those names, and the GUI calls the functor's member on the
// screen. The GUI keeps only the functor's address, so the functors live in the screen's own
// binder, made once in its constructor and never moved.
//
// A screen declares its handlers as one table of {name, member} and binds it:
//   static const CStageHandlerEntry<CStageX> kHandlers[] = {{"MC_ok", &CStageX::OnOk}, ...};
//   m_Handlers.Bind(this, kHandlers, m_HandlerMap);

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "OrvoGUIEvent.h"

// The functor the GUI calls. `call` (the GUI's operator()) runs the bound member and answers
// its result; an unbound functor answers false (not handled).
class CStageEventHandler : public ORVOGUI::CEventFunctor {
public:
    bool operator()(const ORVOGUI::CEventArgs& args) override { return Call(args); }
    virtual bool Call(const ORVOGUI::CEventArgs&) { return false; }
};

// Handler name to functor, compared byte by byte and case-sensitively. The map does not own
// the functors; looking up a name nobody registered inserts a null entry.
typedef std::map<std::string, CStageEventHandler*> CStageHandlerMap;

template <class T>
struct CStageHandlerEntry {
    const char* name;
    bool (T::*member)(const ORVOGUI::CEventArgs&);
};

template <class T>
class TStageEventHandler final : public CStageEventHandler {
public:
    TStageEventHandler(T* object, bool (T::*member)(const ORVOGUI::CEventArgs&))
        : m_pObject(object), m_pMember(member) {}
    bool Call(const ORVOGUI::CEventArgs& args) override {
        return m_pObject != nullptr && m_pMember != nullptr && (m_pObject->*m_pMember)(args);
    }

private:
    T* m_pObject;
    bool (T::*m_pMember)(const ORVOGUI::CEventArgs&);
};

// The functors of one screen, in registration order.
class CStageHandlers {
public:
    CStageHandlers() = default;
    CStageHandlers(const CStageHandlers&) = delete;
    CStageHandlers& operator=(const CStageHandlers&) = delete;

    template <class T, size_t N>
    void Bind(T* object, const CStageHandlerEntry<T> (&entries)[N], CStageHandlerMap& map) {
        for (const CStageHandlerEntry<T>& entry : entries) {
            m_Functors.push_back(std::make_unique<TStageEventHandler<T>>(object, entry.member));
            map[entry.name] = m_Functors.back().get();
        }
    }
    // A functor of another shape than a member, registered under a name and kept here.
    void Add(const char* name, std::unique_ptr<CStageEventHandler> functor, CStageHandlerMap& map) {
        m_Functors.push_back(std::move(functor));
        map[name] = m_Functors.back().get();
    }
    size_t GetCount() const { return m_Functors.size(); }

private:
    std::vector<std::unique_ptr<CStageEventHandler>> m_Functors;
};
