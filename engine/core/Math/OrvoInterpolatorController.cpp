/*
 * Connects named parameters of an owner object to interpolators and writes the evaluated values
 * into the owner. Static lists of OrvoInterpolatorContext records say which parameters exist and
 * how to reach them; SetInterpolator looks a name up there and adds an entry that pairs the record
 * with an interpolator. UpdateData then runs over the entries, on its own clock or at a given
 * time. A second path reads single parameters by ID: EnableManualUpdate must first fill
 * m_listInterpolatorRef, whose elements point into the entry list, so code that copies or removes
 * entries has to keep the two in step.
 */
#include "Math/OrvoInterpolatorController.h"

#include <cfloat>
#include <cstring>

#include "Common/OrvoAssert.h"
#include "Math/OrvoInterpolatorManager.h"

namespace {

const char* const kSourceName = ".\\Math\\OrvoInterpolatorController";

// Parameters carry at most four float components.
const int kMaxValueSize = 16;

void Report(const char* expression, const char* description, const char* function, unsigned int line) {
    OrvoAssert::Report(expression, description, kSourceName, function, line);
}

OrvoInterpolatorContext Blank(unsigned int kind) {
    OrvoInterpolatorContext c;
    c.m_nFlags = kind;
    c.m_nUsage = 0;
    c.m_nComponents = 0;
    c.m_nSize = 0;
    c.m_pName = nullptr;
    c.m_nHash0 = 0;
    c.m_nHash1 = 0;
    c.m_nTarget = 0;
    c.m_pfnAddress = nullptr;
    c.m_pLink = nullptr;
    c.m_pfnSetter = nullptr;
    c.m_pfnGetter = nullptr;
    c.m_eBefore = OrvoInterpolator::INFINITY_CYCLE;
    c.m_eAfter = OrvoInterpolator::INFINITY_CYCLE;
    return c;
}

OrvoInterpolatorContext Parameter(const char* name, unsigned int flags, unsigned char usage,
                                  unsigned char components, OrvoInterpolator::INFINITY_MODE before,
                                  OrvoInterpolator::INFINITY_MODE after) {
    // The caller's kind bits are masked out so that they cannot turn a parameter into a link or
    // end record. The remaining flags are kept; UpdateData tests them for FLAG_UPDATE.
    OrvoInterpolatorContext c = Blank(flags & ~static_cast<unsigned int>(OrvoInterpolatorContext::KIND_MASK));
    c.m_nUsage = usage;
    c.m_nComponents = components;
    // The low four bits of components are the number of floats, so 3 gives 12 bytes; higher bits
    // do not change the size.
    c.m_nSize = static_cast<unsigned short>((components & 0x0F) * sizeof(float));
    // The pointer is stored, not the text, so the name must live as long as the record.
    c.m_pName = name;
    c.m_nHash0 = OrvoHashString(0, name);
    c.m_nHash1 = OrvoHashString(1, name);
    c.m_eBefore = before;
    c.m_eAfter = after;
    return c;
}

// Two names count as equal when both hashes agree; the text itself is not compared.
bool SameName(const OrvoInterpolatorContext* c, uint32_t h0, uint32_t h1) {
    return c && c->m_nHash0 == h0 && c->m_nHash1 == h1;
}

}  // namespace

OrvoInterpolatorContext OrvoInterpolatorContext::Member(const char* name, unsigned int flags,
                                                        unsigned char usage, unsigned char components,
                                                        AddressFunc address, unsigned int offset,
                                                        OrvoInterpolator::INFINITY_MODE before,
                                                        OrvoInterpolator::INFINITY_MODE after) {
    OrvoInterpolatorContext c = Parameter(name, flags, usage, components, before, after);
    c.m_pfnAddress = address;
    c.m_nTarget = offset;
    return c;
}

OrvoInterpolatorContext OrvoInterpolatorContext::Accessor(const char* name, unsigned int flags,
                                                          unsigned char usage, unsigned char components,
                                                          SetterFunc setter, GetterFunc getter,
                                                          OrvoInterpolator::INFINITY_MODE before,
                                                          OrvoInterpolator::INFINITY_MODE after) {
    OrvoInterpolatorContext c = Parameter(name, flags, usage, components, before, after);
    c.m_pfnSetter = setter;
    c.m_pfnGetter = getter;
    return c;
}

OrvoInterpolatorContext OrvoInterpolatorContext::Link(const OrvoInterpolatorContext* next) {
    OrvoInterpolatorContext c = Blank(KIND_LINK);
    // A link carries no parameter of its own. A walk that reaches it goes on at next and does not
    // return, so records placed after a link in the same array are not reached.
    c.m_pLink = next;
    return c;
}

OrvoInterpolatorContext OrvoInterpolatorContext::End() {
    return Blank(KIND_END);
}

const OrvoInterpolatorContext OrvoInterpolatorController::s_sInterpolatorContext[1] = {
    OrvoInterpolatorContext::End()};
const uint32_t* const OrvoInterpolatorController::s_listHashBuffer = g_listOrvoHashBuffer.data();

// ---- construction ----

OrvoInterpolatorController::OrvoInterpolatorController() : m_fTime(0.0f), m_bLoop(true), m_bStop(false) {}

OrvoInterpolatorController::OrvoInterpolatorController(const OrvoInterpolatorController& o)
    : m_fTime(0.0f), m_bLoop(true), m_bStop(false) {
    *this = o;
}

OrvoInterpolatorController& OrvoInterpolatorController::operator=(const OrvoInterpolatorController& o) {
    // Without this check a self-assignment would null the reference list before the loop below
    // reads it.
    if (this == &o) return *this;
    m_listInterpolatorEntry = o.m_listInterpolatorEntry;
    m_listInterpolatorRef.assign(o.m_listInterpolatorRef.size(), nullptr);
    // The references of o point into o's entries, so each is looked up again by context in the
    // copied list. Slots that were null stay null, which keeps every ID at its index.
    for (size_t i = 0; i < o.m_listInterpolatorRef.size(); ++i)
        if (o.m_listInterpolatorRef[i])
            m_listInterpolatorRef[i] = GetInterpolatorEntry(o.m_listInterpolatorRef[i]->m_pContext);
    m_fTime = o.m_fTime;
    m_bLoop = o.m_bLoop;
    m_bStop = o.m_bStop;
    return *this;
}

OrvoInterpolatorController::~OrvoInterpolatorController() {
    RemoveAllInterpolators();
}

// ---- lookup ----

const OrvoInterpolatorContext* OrvoInterpolatorController::GetInterpolatorContext(const char* name) const {
    if (!name) return nullptr;
    const uint32_t h0 = OrvoHashString(0, name), h1 = OrvoHashString(1, name);
    const OrvoInterpolatorContext* c = GetInterpolatorContextList();
    // Lists are static and end in the shared end record; the step bound only guards a broken list.
    for (int guard = 0; c && guard < 65536; ++guard) {
        switch (c->GetKind()) {
            case OrvoInterpolatorContext::KIND_PARAMETER:
                // The first match wins, so a record placed ahead of a link hides one of the same
                // name behind it.
                if (SameName(c, h0, h1)) return c;
                ++c;
                break;
            case OrvoInterpolatorContext::KIND_LINK:
                c = c->m_pLink;
                break;
            default:
                return nullptr;
        }
    }
    return nullptr;
}

OrvoInterpolatorEntry* OrvoInterpolatorController::GetInterpolatorEntry(
    const OrvoInterpolatorContext* context) {
    // Compares the record's address, not its name, so two records with equal names are told apart
    // here.
    for (OrvoInterpolatorEntry& e : m_listInterpolatorEntry)
        if (e.m_pContext == context) return &e;
    return nullptr;
}

const OrvoInterpolatorEntry* OrvoInterpolatorController::GetInterpolatorEntry(
    const OrvoInterpolatorContext* context) const {
    return const_cast<OrvoInterpolatorController*>(this)->GetInterpolatorEntry(context);
}

OrvoInterpolatorEntry* OrvoInterpolatorController::GetInterpolatorEntry(const char* name) {
    if (!name) return nullptr;
    const uint32_t h0 = OrvoHashString(0, name), h1 = OrvoHashString(1, name);
    // Searches the entries, not the context list: a declared parameter without an entry is not
    // found.
    for (OrvoInterpolatorEntry& e : m_listInterpolatorEntry)
        if (SameName(e.m_pContext, h0, h1)) return &e;
    return nullptr;
}

const OrvoInterpolatorEntry* OrvoInterpolatorController::GetInterpolatorEntry(const char* name) const {
    return const_cast<OrvoInterpolatorController*>(this)->GetInterpolatorEntry(name);
}

// ---- binding ----

OrvoInterpolatorEntry* OrvoInterpolatorController::SetInterpolator(const char* name, const char* typeName) {
    OrvoInterpolatorManager* manager = OrvoSingleton<OrvoInterpolatorManager>::GetSingletonPtr();
    if (!manager || !typeName) return nullptr;
    OrvoSharedPtr<OrvoInterpolator> handle = manager->CreateInterpolator(OrvoString(typeName));
    // A failed creation has to stop here, because the other overload takes a null handle as a
    // request to unbind.
    if (handle.IsNull()) return nullptr;
    return SetInterpolator(name, handle);
}

OrvoInterpolatorEntry* OrvoInterpolatorController::SetInterpolator(
    const char* name, const OrvoSharedPtr<OrvoInterpolator>& handle) {
    if (!name) return nullptr;
    OrvoInterpolatorEntry* entry = GetInterpolatorEntry(name);
    const OrvoInterpolator* interpolator = handle.IsNull() ? nullptr : handle.Get();
    if (!entry) {
        if (!interpolator) return nullptr;
        const OrvoInterpolatorContext* context = GetInterpolatorContext(name);
        if (!context) return nullptr;
        // The interpolator must produce exactly the parameter's components. The size limit is
        // there because UpdateData passes accessor values through a scratch buffer of four floats.
        if (context->GetComponentCount() != interpolator->GetDimension() || context->m_nSize > kMaxValueSize)
            return nullptr;
        m_listInterpolatorEntry.push_back(
            OrvoInterpolatorEntry{context, handle, context->m_eBefore, context->m_eAfter});
        return &m_listInterpolatorEntry.back();
    }
    if (!interpolator) {
        // m_listInterpolatorRef may hold the address of an entry with a nonzero ID, so that entry
        // stays and just loses its interpolator. Entries with ID 0 are not referenced there and
        // can be erased.
        if (entry->m_pContext->GetID() != 0) {
            entry->m_pInterpolator.SetNull();
        } else {
            for (EntryList::iterator it = m_listInterpolatorEntry.begin();
                 it != m_listInterpolatorEntry.end(); ++it) {
                if (&*it == entry) {
                    m_listInterpolatorEntry.erase(it);
                    break;
                }
            }
        }
        // Null is the result of unbinding as well as of a refused binding, so callers cannot tell
        // the two apart by it.
        return nullptr;
    }
    if (entry->m_pContext->GetComponentCount() != interpolator->GetDimension()) return nullptr;
    // Only the interpolator is exchanged; the entry keeps the out-of-range modes it already has.
    if (entry->m_pInterpolator.Get() != interpolator) entry->m_pInterpolator = handle;
    return entry;
}

const OrvoSharedPtr<OrvoInterpolator>& OrvoInterpolatorController::GetInterpolator(const char* name) const {
    // The function returns a reference, so a miss needs an object that outlives the call.
    static const OrvoSharedPtr<OrvoInterpolator> s_empty;
    const OrvoInterpolatorEntry* entry = GetInterpolatorEntry(name);
    return entry ? entry->m_pInterpolator : s_empty;
}

void OrvoInterpolatorController::RemoveAllInterpolators() {
    m_listInterpolatorEntry.clear();
    // The references point into the entries just cleared. Until EnableManualUpdate runs again,
    // UpdateDataManual rejects each ID.
    m_listInterpolatorRef.clear();
}

// ---- update ----

void OrvoInterpolatorController::UpdateData(void* owner, float time, int flags) {
    // Returns before the clock moves, so playback resumes from the time at which it stopped.
    if (m_bStop) return;
    // Without bit 0, time is a step added to the clock: 1.5 plus 0.25 evaluates at 1.75. With bit
    // 0 it is used as it stands, 0.25, and the clock stays at 1.5.
    if (!(flags & 1)) {
        m_fTime += time;
        time = m_fTime;
    }
    for (const OrvoInterpolatorEntry& e : m_listInterpolatorEntry) {
        const OrvoInterpolatorContext* c = e.m_pContext;
        const OrvoInterpolator* interpolator = e.m_pInterpolator.IsNull() ? nullptr : e.m_pInterpolator.Get();
        if (!(c->m_nFlags & OrvoInterpolatorContext::FLAG_UPDATE) || !interpolator) continue;
        // An interpolator without keys is skipped and the owner keeps its value. Controller types
        // pass even so, since their keys belong to their channels.
        if (interpolator->GetKeyFrameCount() <= 0 && !interpolator->IsController()) continue;
        if (c->m_pfnGetter || c->m_pfnSetter) {
            // Loading the current value through the getter first means that components GetValue
            // does not write go back to the setter unchanged; without a getter they would be zero.
            float scratch[kMaxValueSize / sizeof(float)] = {};
            if (c->m_pfnGetter) std::memcpy(scratch, c->m_pfnGetter(owner), c->m_nSize);
            interpolator->GetValue(scratch, time, e.m_eAfter, e.m_eBefore);
            if (c->m_pfnSetter) c->m_pfnSetter(owner, scratch);
        } else {
            interpolator->GetValue(c->GetAddress(owner), time, e.m_eAfter, e.m_eBefore);
        }
    }
}

float OrvoInterpolatorController::GetMinTime() const {
    // With no interpolator bound this comes back as FLT_MAX and GetMaxTime as -FLT_MAX, so a
    // minimum above the maximum means there is no range.
    float t = FLT_MAX;
    for (const OrvoInterpolatorEntry& e : m_listInterpolatorEntry) {
        if (e.m_pInterpolator.IsNull()) continue;
        float m = e.m_pInterpolator.Get()->GetMinTime();
        if (m < t) t = m;
    }
    return t;
}

float OrvoInterpolatorController::GetMaxTime() const {
    float t = -FLT_MAX;
    for (const OrvoInterpolatorEntry& e : m_listInterpolatorEntry) {
        if (e.m_pInterpolator.IsNull()) continue;
        float m = e.m_pInterpolator.Get()->GetMaxTime();
        if (m > t) t = m;
    }
    return t;
}

void OrvoInterpolatorController::EnableManualUpdate() {
    const OrvoInterpolatorContext* c = GetInterpolatorContextList();
    for (int guard = 0; c && guard < 65536; ++guard) {
        unsigned int kind = c->GetKind();
        if (kind == OrvoInterpolatorContext::KIND_LINK) {
            c = c->m_pLink;
            continue;
        }
        if (kind != OrvoInterpolatorContext::KIND_PARAMETER) break;
        int id = c->GetID();
        if (id != 0) {
            // IDs count from 1 and index the list at id - 1. If the first ID met is 3, the list
            // grows to three slots and the first two stay null until their parameters turn up.
            if (static_cast<int>(m_listInterpolatorRef.size()) < id)
                m_listInterpolatorRef.resize(id, nullptr);
            OrvoInterpolatorEntry* entry = GetInterpolatorEntry(c);
            if (!entry) {
                // Each parameter with an ID gets an entry even when nothing is bound, so that
                // UpdateDataManual can still read the owner's value. These entries start with
                // constant modes, not the modes of the context.
                m_listInterpolatorEntry.push_back(OrvoInterpolatorEntry{c, OrvoSharedPtr<OrvoInterpolator>(),
                                                                        OrvoInterpolator::INFINITY_CONSTANT,
                                                                        OrvoInterpolator::INFINITY_CONSTANT});
                entry = &m_listInterpolatorEntry.back();
            }
            // The address is kept while later passes append more entries, so EntryList has to be a
            // container whose push_back leaves existing elements in place.
            m_listInterpolatorRef[id - 1] = entry;
        }
        ++c;
    }
}

void OrvoInterpolatorController::UpdateDataManual(void* owner, void* value, int id, float time) {
    if (!(id > 0 && id <= (int)m_listInterpolatorRef.size())) {
        Report("(nID > 0 && nID <= (int)m_listInterpolatorRef.size())",
               "Invalid interpolator ID or Manual Update is disabled",
               "OrvoInterpolatorController::UpdateDataManual", __LINE__);
        return;
    }
    const OrvoInterpolatorEntry* entry = m_listInterpolatorRef[id - 1];
    // A null slot is an ID that no parameter uses; value is left untouched.
    if (!entry) return;
    // Starts from the owner's current value, which is the answer when no interpolator is bound.
    // The owner is not written, and neither the clock nor the stop flag plays a part.
    GetInterpolatorData(owner, entry->m_pContext, value);
    if (!entry->m_pInterpolator.IsNull())
        entry->m_pInterpolator.Get()->GetValue(value, time, OrvoInterpolator::INFINITY_CONSTANT,
                                               OrvoInterpolator::INFINITY_CONSTANT);
}

// ---- direct access ----

void OrvoInterpolatorController::GetInterpolatorData(const void* owner,
                                                     const OrvoInterpolatorContext* context,
                                                     void* value) const {
    if (!context || !value) return;
    // The getter returns a pointer to the value, of which m_nSize bytes are copied. In the other
    // branch the const_cast merely satisfies GetAddress, as the memory is read and not written.
    if (context->m_pfnGetter)
        std::memcpy(value, context->m_pfnGetter(owner), context->m_nSize);
    else
        std::memcpy(value, context->GetAddress(const_cast<void*>(owner)), context->m_nSize);
}

void OrvoInterpolatorController::GetInterpolatorData(const void* owner, const char* name, void* value) const {
    const OrvoInterpolatorContext* context = GetInterpolatorContext(name);
    // An unknown name leaves value as the caller set it, with no report.
    if (context) GetInterpolatorData(owner, context, value);
}

void OrvoInterpolatorController::SetInterpolatorData(void* owner, const OrvoInterpolatorContext* context,
                                                     const void* value) {
    if (!context || !value) return;
    // A setter takes precedence over the direct copy, so the owner can react to the change. A
    // bound parameter may be overwritten again by the next UpdateData.
    if (context->m_pfnSetter)
        context->m_pfnSetter(owner, value);
    else
        std::memcpy(context->GetAddress(owner), value, context->m_nSize);
}

void OrvoInterpolatorController::SetInterpolatorData(void* owner, const char* name, const void* value) {
    const OrvoInterpolatorContext* context = GetInterpolatorContext(name);
    if (context) SetInterpolatorData(owner, context, value);
}
