/*
 * Drives the members of an owner class through type-erased records, so one controller
 * implementation serves unrelated classes. A context reaches its value through an address function
 * plus offset, or through a setter and getter, and all of these take the owner as a void pointer.
 * OrvoInterpolatorController keeps the bindings as a list of entries and declares each owner
 * operation twice, once pure virtual and once with an explicit owner. OrvoInterpolatorControllerT
 * joins the two: its overrides pass its own object, converted to Owner, to the explicit overloads.
 * Callers can therefore work through a plain controller pointer.
 */
#pragma once

// Interpolator controllers: an owner class publishes a static list of parameter contexts (name,
// size, components, and where the value lies in the owner or which accessors set and get it);
// the controller binds interpolators to those parameters by name and, on every update, writes
// the interpolated values into the owner.

#include <cstdint>

#include "Common/OrvoExport.h"
#include "Common/OrvoSharedPtr.h"
#include "Common/OrvoStdContainers.h"
#include "Math/OrvoInterpolator.h"
#include "pack/OrvoHashString.h"

// One parameter of an owner class, or a link to the next list, or the end of a list.
struct ORVO_EXPORT OrvoInterpolatorContext {
    // One flag word packs four things: the kind in bits 28 to 31, the update flag in bit 16, the
    // channel index in bits 8 to 15 and the ID in bits 0 to 7. The kind is a number, not a set of
    // bits, and KIND_PARAMETER is zero, so mask the word and compare for equality.
    enum {
        KIND_PARAMETER = 0u << 28,
        KIND_LINK = 1u << 28,
        KIND_END = 2u << 28,
        KIND_MASK = 0xFu << 28,
        FLAG_UPDATE = 1u << 16,
        ID_MASK = 0xFFu,
    };

    // Address of the parameter's member inside an owner (before the byte offset is added).
    typedef void* (*AddressFunc)(void* owner);
    typedef void (*SetterFunc)(void* owner, const void* value);
    typedef const void* (*GetterFunc)(const void* owner);

    unsigned int m_nFlags;
    unsigned char m_nUsage;
    unsigned char m_nComponents;
    unsigned short m_nSize;
    const char* m_pName;
    uint32_t m_nHash0;
    uint32_t m_nHash1;
    unsigned int m_nTarget;  // byte offset added to the member's address
    AddressFunc m_pfnAddress;
    const OrvoInterpolatorContext* m_pLink;
    SetterFunc m_pfnSetter;
    GetterFunc m_pfnGetter;
    OrvoInterpolator::INFINITY_MODE m_eBefore;
    OrvoInterpolator::INFINITY_MODE m_eAfter;

    unsigned int GetKind() const { return m_nFlags & KIND_MASK; }
    // Only the low four bits count, so the result lies between 0 and 15; a stored 0x13 gives 3.
    int GetComponentCount() const { return m_nComponents & 0x0F; }
    int GetID() const { return static_cast<int>(m_nFlags & ID_MASK); }
    // Reads back what FLAG_INDEX stored: flags of 0x10300 give 3.
    unsigned int GetChannelIndex() const { return (m_nFlags >> 8) & 0xFFu; }

    // Where the value lies in owner, for a parameter without accessors.
    void* GetAddress(void* owner) const {
        // A null address function means the offset counts from the owner itself. The cast to
        // unsigned char makes m_nTarget a count of bytes, so 8 reaches the third float of a float
        // array.
        return static_cast<unsigned char*>(m_pfnAddress ? m_pfnAddress(owner) : owner) + m_nTarget;
    }

    static OrvoInterpolatorContext Member(const char* name, unsigned int flags, unsigned char usage,
                                          unsigned char components, AddressFunc address, unsigned int offset,
                                          OrvoInterpolator::INFINITY_MODE before,
                                          OrvoInterpolator::INFINITY_MODE after);
    static OrvoInterpolatorContext Accessor(const char* name, unsigned int flags, unsigned char usage,
                                            unsigned char components, SetterFunc setter, GetterFunc getter,
                                            OrvoInterpolator::INFINITY_MODE before,
                                            OrvoInterpolator::INFINITY_MODE after);
    static OrvoInterpolatorContext Link(const OrvoInterpolatorContext* next);
    static OrvoInterpolatorContext End();
};

// Helpers that turn an owner's members and accessors into the functions a context stores.
template <class Owner, class Member, Member Owner::*Field>
void* OrvoContextMemberAddress(void* owner) {
    // Field is a template argument, so each member gets a plain function of its own that fits
    // AddressFunc. The void pointer must have been made from an Owner pointer, because the cast
    // back adjusts nothing.
    return &(static_cast<Owner*>(owner)->*Field);
}
// The cast to Value is unchecked: value has to point to a live object of exactly the type the
// setter takes.
template <class Owner, class Value, void (Owner::*Set)(const Value&)>
void OrvoContextCallSetter(void* owner, const void* value) {
    (static_cast<Owner*>(owner)->*Set)(*static_cast<const Value*>(value));
}
template <class Owner, class Value, const Value& (Owner::*Get)() const>
const void* OrvoContextCallGetter(const void* owner) {
    // Takes the address of the reference that the getter returns, which is why Get must return a
    // reference and not a value. The pointer stays good only as long as the object referred to.
    return &(static_cast<const Owner*>(owner)->*Get)();
}

// One bound parameter of one controller.
struct ORVO_EXPORT OrvoInterpolatorEntry {
    // Points at a record and does not own it, so the record must outlive the entry. The static
    // lists of the owner classes meet this.
    const OrvoInterpolatorContext* m_pContext;
    OrvoSharedPtr<OrvoInterpolator> m_pInterpolator;
    // Held per binding beside the modes in the context, so one binding can differ without touching
    // the constant list that all owners of the class share.
    OrvoInterpolator::INFINITY_MODE m_eBefore;
    OrvoInterpolator::INFINITY_MODE m_eAfter;
};

class ORVO_EXPORT OrvoInterpolatorController {
public:
    typedef OrvoStdList<OrvoInterpolatorEntry> EntryList;

    // The list that holds only the end record; every owner list ends with a link to it.
    static const OrvoInterpolatorContext s_sInterpolatorContext[1];
    static const uint32_t* const s_listHashBuffer;

    // Keep i at 255 or less: GetChannelIndex reads eight bits, and a value of 256 would land on
    // FLAG_UPDATE.
    static unsigned int FLAG_INDEX(unsigned int i) { return (i & 0xFFFFFFu) << 8; }
    // The ID is not shifted or masked, so it must fit in the low eight bits that GetID reads.
    static unsigned int FLAG_ID(unsigned int id) { return id; }
    static uint32_t HashString(int type, const char* name) { return OrvoHashString(type, name); }
    static const OrvoInterpolatorContext* GetClassInterpolatorContextList() { return s_sInterpolatorContext; }

    OrvoInterpolatorController();
    OrvoInterpolatorController(const OrvoInterpolatorController& o);
    OrvoInterpolatorController& operator=(const OrvoInterpolatorController& o);
    virtual ~OrvoInterpolatorController();

    virtual OrvoInterpolatorEntry* SetInterpolator(const char* name, const char* typeName);
    virtual OrvoInterpolatorEntry* SetInterpolator(const char* name,
                                                   const OrvoSharedPtr<OrvoInterpolator>& handle);
    // The result is a reference, so copy the handle before a call that may change the binding it
    // came from.
    virtual const OrvoSharedPtr<OrvoInterpolator>& GetInterpolator(const char* name) const;
    virtual void RemoveAllInterpolators();
    virtual void UpdateData(float time, int flags) = 0;
    virtual void UpdateDataManual(void* value, int id, float time) = 0;
    virtual void GetInterpolatorData(const OrvoInterpolatorContext* context, void* value) const = 0;
    virtual void GetInterpolatorData(const char* name, void* value) const = 0;
    virtual void SetInterpolatorData(const OrvoInterpolatorContext* context, const void* value) = 0;
    virtual void SetInterpolatorData(const char* name, const void* value) = 0;
    virtual const OrvoInterpolatorContext* GetInterpolatorContextList() const = 0;

    const EntryList& GetInterpolatorEntryList() const { return m_listInterpolatorEntry; }
    OrvoInterpolatorEntry* GetInterpolatorEntry(const char* name);
    const OrvoInterpolatorEntry* GetInterpolatorEntry(const char* name) const;
    OrvoInterpolatorEntry* GetInterpolatorEntry(const OrvoInterpolatorContext* context);
    const OrvoInterpolatorEntry* GetInterpolatorEntry(const OrvoInterpolatorContext* context) const;
    const OrvoInterpolatorContext* GetInterpolatorContext(const char* name) const;

    // For this and the other overloads with an explicit owner, pass the address of the very class
    // whose context list is in use, since the stored functions cast the void pointer straight back
    // to it.
    void UpdateData(void* owner, float time, int flags);
    void UpdateDataManual(void* owner, void* value, int id, float time);
    void GetInterpolatorData(const void* owner, const OrvoInterpolatorContext* context, void* value) const;
    void GetInterpolatorData(const void* owner, const char* name, void* value) const;
    void SetInterpolatorData(void* owner, const OrvoInterpolatorContext* context, const void* value);
    void SetInterpolatorData(void* owner, const char* name, const void* value);

    float GetTime() const { return m_fTime; }
    void SetTime(float time) { m_fTime = time; }
    // Only raises the flag; the time and the bindings stay as they are.
    void Stop() { m_bStop = true; }
    bool IsStop() const { return m_bStop; }
    void Loop(bool loop) { m_bLoop = loop; }
    bool IsLoop() const { return m_bLoop; }
    float GetMinTime() const;
    float GetMaxTime() const;
    void EnableManualUpdate();
    int GetManualReferenceCount() const { return static_cast<int>(m_listInterpolatorRef.size()); }

    // Leaves the time untouched and returns false. Neither this nor ProcessInfinityResult is
    // virtual, so a call through a controller pointer reaches these versions even if a derived
    // class declares its own.
    bool ProcessInfinityTime(float&, const OrvoInterpolatorEntry*, float, float, float) { return false; }
    void ProcessInfinityResult(void*, const OrvoInterpolatorEntry*, float, float, float) {}

protected:
    EntryList m_listInterpolatorEntry;
    // Raw pointers that own nothing, so an entry must not be destroyed while it is still listed
    // here.
    OrvoStdVector<OrvoInterpolatorEntry*> m_listInterpolatorRef;
    float m_fTime;
    bool m_bLoop;
    bool m_bStop;
};

// Supplies the owner-specific operations with this object, seen as Owner, as the owner, and
// Owner's static list s_listInterpolatorContext.
template <class Owner, class Base>
class OrvoInterpolatorControllerT : public Base {
public:
    using OrvoInterpolatorController::GetInterpolatorData;
    using OrvoInterpolatorController::SetInterpolatorData;
    using OrvoInterpolatorController::UpdateData;
    using OrvoInterpolatorController::UpdateDataManual;

    // Hides the base version, which yields just the end record. Being static, it gives the list
    // without an object.
    static const OrvoInterpolatorContext* GetClassInterpolatorContextList() {
        return Owner::s_listInterpolatorContext;
    }

    // The override would hide the overloads with an explicit owner, hence the using declarations
    // above. The extra argument selects such an overload, so the call does not come back here.
    void UpdateData(float time, int flags) override {
        OrvoInterpolatorController::UpdateData(OwnerPtr(), time, flags);
    }
    void UpdateDataManual(void* value, int id, float time) override {
        OrvoInterpolatorController::UpdateDataManual(OwnerPtr(), value, id, time);
    }
    void GetInterpolatorData(const OrvoInterpolatorContext* context, void* value) const override {
        OrvoInterpolatorController::GetInterpolatorData(OwnerPtr(), context, value);
    }
    void GetInterpolatorData(const char* name, void* value) const override {
        OrvoInterpolatorController::GetInterpolatorData(OwnerPtr(), name, value);
    }
    void SetInterpolatorData(const OrvoInterpolatorContext* context, const void* value) override {
        OrvoInterpolatorController::SetInterpolatorData(OwnerPtr(), context, value);
    }
    void SetInterpolatorData(const char* name, const void* value) override {
        OrvoInterpolatorController::SetInterpolatorData(OwnerPtr(), name, value);
    }
    // The virtual counterpart of GetClassInterpolatorContextList, for callers that hold only a
    // controller pointer and do not know Owner.
    const OrvoInterpolatorContext* GetInterpolatorContextList() const override {
        return Owner::s_listInterpolatorContext;
    }

protected:
    // The conversion to Owner must come before the one to void. With several base classes the
    // controller part may start at another address than the Owner object, and a void pointer made
    // from it would send every offset and accessor to the wrong place.
    void* OwnerPtr() { return static_cast<Owner*>(this); }
    const void* OwnerPtr() const { return static_cast<const Owner*>(this); }
};
