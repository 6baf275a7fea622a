#pragma once

// A slot of the game's context names the current object of one kind. An object enters the slot
// of the context current when it is made, through an entry it keeps as a member, and leaves that
// slot when it goes, whichever context is current by then: an object made under one context and
// freed under another leaves neither naming it. A slot that goes first lets go of its entries,
// so an object that outlives its context (a test's own, kept past its case) has nothing left to
// write into.
//
// A slot may own its object: CGameContext::Make builds it and the slot frees it on Drop or with
// the context. A test may also set an object of its own in a slot without an entry (Set); it then
// takes it out itself.

#include <utility>

class CGameContext;
class CGameSlotBase;

// What an object keeps of the slot it entered.
class CGameEntry {
public:
    CGameEntry() = default;
    ~CGameEntry() { Leave(); }
    CGameEntry(const CGameEntry&) = delete;
    CGameEntry& operator=(const CGameEntry&) = delete;

    // Enters `slot` and makes `object` its current object, in place of the one before; an entry
    // already in a slot leaves that one first.
    template <class Slot, class T>
    void Enter(Slot& slot, T* object);
    // The same, but the object becomes current only where the slot names none; it is in the slot
    // either way, so that the slot never names it once it is gone.
    template <class Slot, class T>
    void EnterIfFree(Slot& slot, T* object);
    // The slot names the object no more (if it did) and forgets the entry; nothing when the entry
    // is in no slot, or its slot has gone.
    void Leave();
    bool Entered() const { return m_pSlot != nullptr; }

private:
    friend class CGameSlotBase;
    CGameSlotBase* m_pSlot = nullptr;
    const void* m_pObject = nullptr;
    CGameEntry* m_pNext = nullptr;
};

// The slot without its type: the current object and the entries of the objects that entered it.
class CGameSlotBase {
public:
    CGameSlotBase() = default;
    ~CGameSlotBase();
    CGameSlotBase(const CGameSlotBase&) = delete;
    CGameSlotBase& operator=(const CGameSlotBase&) = delete;

protected:
    const void* m_pCurrent = nullptr;

private:
    friend class CGameEntry;
    void Add(CGameEntry& entry, const void* object, bool current);
    void Remove(CGameEntry& entry);
    CGameEntry* m_pEntries = nullptr;
};

template <class T>
class CGameSlot : public CGameSlotBase {
public:
    using Object = T;

    CGameSlot() = default;
    ~CGameSlot() { Drop(); }

    T* Get() const { return const_cast<T*>(static_cast<const T*>(m_pCurrent)); }
    // A test's own object (null: none) as the current one, without an entry.
    void Set(T* object) { m_pCurrent = object; }
    bool Owns() const { return m_pOwned != nullptr; }

private:
    friend class CGameContext;
    // Frees the owned object, then makes a T, which enters the slot while it is built (the
    // context makes itself current meanwhile).
    template <class... Args>
    T* Make(Args&&... args) {
        Drop();
        T* made = new T(std::forward<Args>(args)...);
        m_pOwned = made;
        m_pfnDelete = [](T* object) { delete object; };
        return made;
    }
    // Frees the owned object (nothing when there is none); a test's own stays.
    void Drop() {
        T* owned = m_pOwned;
        m_pOwned = nullptr;
        if (owned == nullptr) return;
        m_pfnDelete(owned);
        if (m_pCurrent == owned) m_pCurrent = nullptr;
    }

    T* m_pOwned = nullptr;
    void (*m_pfnDelete)(T*) = nullptr;
};

template <class Slot, class T>
void CGameEntry::Enter(Slot& slot, T* object) {
    using Object = typename Slot::Object;
    Leave();
    slot.Add(*this, static_cast<const Object*>(object), true);
}

template <class Slot, class T>
void CGameEntry::EnterIfFree(Slot& slot, T* object) {
    using Object = typename Slot::Object;
    Leave();
    slot.Add(*this, static_cast<const Object*>(object), slot.Get() == nullptr);
}
