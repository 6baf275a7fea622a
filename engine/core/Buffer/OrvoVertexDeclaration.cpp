/*
 * Keeps the ordered list of elements that lays a vertex out over streams, and the table of buffers
 * feeding those streams. Assignment, clearing and the renumbering of streams are built on the
 * virtual element operations, so a derived declaration sees those edits one element at a time.
 * Positions count from 0 in list order and shift when an earlier element is inserted or removed.
 * The declaration and the binding share nothing but stream numbers, so a change of numbers in one
 * has to be matched in the other.
 */
#include "Buffer/OrvoVertexDeclaration.h"

#include <algorithm>
#include <iterator>

#include "Archive/OrvoReport.h"

// Size in bytes of one element of the type.
unsigned int OrvoVertexElement::GetTypeSize(ORVODECLTYPE type) {
    switch (type) {
        case ORVODECLTYPE_FLOAT1:
            return 4;
        case ORVODECLTYPE_FLOAT2:
            return 8;
        case ORVODECLTYPE_FLOAT3:
            return 12;
        case ORVODECLTYPE_FLOAT4:
            return 16;
        // Each of these packs into 32 bits: four bytes, two 16-bit values, or three 10-bit values
        // with two bits left over.
        case ORVODECLTYPE_COLOR:
        case ORVODECLTYPE_UBYTE4:
        case ORVODECLTYPE_SHORT2:
        case ORVODECLTYPE_UBYTE4N:
        case ORVODECLTYPE_SHORT2N:
        case ORVODECLTYPE_USHORT2N:
        case ORVODECLTYPE_UDEC3:
        case ORVODECLTYPE_DEC3N:
        case ORVODECLTYPE_FLOAT16_2:
            return 4;
        case ORVODECLTYPE_SHORT4:
        case ORVODECLTYPE_SHORT4N:
        case ORVODECLTYPE_USHORT4N:
        case ORVODECLTYPE_FLOAT16_4:
            return 8;
    }
    // Reached only by a value outside the enum, since the switch handles all its types; such a
    // value counts as 0 bytes.
    return 0;
}

unsigned int OrvoVertexDeclaration::AddElement(unsigned int stream, unsigned int offset, ORVODECLTYPE type,
                                               ORVODECLUSAGE usage, unsigned int index) {
    m_listElements.push_back(OrvoVertexElement(stream, offset, type, usage, index));
    // This is the count after the append, so the new element sits at the result minus one.
    return GetElementCount();
}

unsigned int OrvoVertexDeclaration::InsertElement(unsigned int position, unsigned int stream,
                                                  unsigned int offset, ORVODECLTYPE type, ORVODECLUSAGE usage,
                                                  unsigned int index) {
    // A position at or past the end appends, and the result is then AddElement's count: with 3
    // elements, position 7 puts the new one at 3 and returns 4. A position within the list is
    // returned unchanged.
    if (position >= GetElementCount()) return AddElement(stream, offset, type, usage, index);
    auto it = m_listElements.begin();
    // List iterators cannot jump, so the cost grows with the position.
    std::advance(it, position);
    m_listElements.insert(it, OrvoVertexElement(stream, offset, type, usage, index));
    return position;
}

// Replaces the element as a whole, so the caller passes the unchanged fields too. A position past
// the end is reported and changes nothing.
void OrvoVertexDeclaration::ModifyElement(unsigned int position, unsigned int stream, unsigned int offset,
                                          ORVODECLTYPE type, ORVODECLUSAGE usage, unsigned int index) {
    if (position >= GetElementCount()) {
        ORVO_FILE_REPORT("nPosition < m_listElements.size()",
                         "Element position past the end of the declaration!",
                         "OrvoVertexDeclaration::ModifyElement");
        return;
    }
    auto it = m_listElements.begin();
    std::advance(it, position);
    *it = OrvoVertexElement(stream, offset, type, usage, index);
}

void OrvoVertexDeclaration::RemoveElement(ORVODECLUSAGE usage, unsigned int index) {
    for (auto it = m_listElements.begin(); it != m_listElements.end(); ++it) {
        if (it->GetUsage() == usage && it->GetIndex() == index) {
            // Only the first match goes. The erase invalidates the iterator, so the loop must not
            // advance it afterwards.
            m_listElements.erase(it);
            return;
        }
    }
}

void OrvoVertexDeclaration::RemoveElement(unsigned int position) {
    // Ignored without a report, unlike the same case in ModifyElement and GetElement.
    if (position >= GetElementCount()) return;
    auto it = m_listElements.begin();
    std::advance(it, position);
    m_listElements.erase(it);
}

const OrvoVertexElement* OrvoVertexDeclaration::GetElement(unsigned int position) const {
    if (position >= GetElementCount()) {
        ORVO_FILE_REPORT("nPosition < m_listElements.size()",
                         "Element position past the end of the declaration!",
                         "OrvoVertexDeclaration::GetElement");
        return nullptr;
    }
    auto it = m_listElements.begin();
    std::advance(it, position);
    // Points into the list itself: it stays valid while other elements come and go, shows a later
    // ModifyElement at this place, and dangles once this element is removed.
    return &*it;
}

// Gives the first match in list order. A miss is an ordinary answer here, null without a report.
const OrvoVertexElement* OrvoVertexDeclaration::GetElementByUsage(ORVODECLUSAGE usage,
                                                                  unsigned int index) const {
    for (const OrvoVertexElement& element : m_listElements) {
        if (element.GetUsage() == usage && element.GetIndex() == index) return &element;
    }
    return nullptr;
}

// The caller owns the returned list and must delete it, even when no element matched and it is
// empty. It holds copies, so editing it leaves the declaration alone.
OrvoVertexElementList* OrvoVertexDeclaration::GetElementsByStream(unsigned int stream) const {
    OrvoVertexElementList* result = new OrvoVertexElementList();
    for (const OrvoVertexElement& element : m_listElements) {
        if (element.GetStream() == stream) result->push_back(element);
    }
    return result;
}

// An empty declaration gives 0, the same as one that uses only stream 0.
unsigned int OrvoVertexDeclaration::GetMaxStream() const {
    unsigned int highest = 0;
    for (const OrvoVertexElement& element : m_listElements) highest = std::max(highest, element.GetStream());
    return highest;
}

bool OrvoVertexDeclaration::HasFakeElement() const {
    for (const OrvoVertexElement& element : m_listElements) {
        if (element.GetIndex() >= ORVO_FAKE_ELEMENT_INDEX) return true;
    }
    return false;
}

void OrvoVertexDeclaration::RemoveFakeElements() {
    unsigned int position = 0;
    while (position < GetElementCount()) {
        // The position advances only past an element that stays, because a removal moves the next
        // one into the same place. With indexes 0, 32768, 32769, 1, both middle elements are
        // removed at position 1.
        if (GetElement(position)->GetIndex() >= ORVO_FAKE_ELEMENT_INDEX)
            RemoveElement(position);
        else
            ++position;
    }
}

// Removes from the front through the virtual RemoveElement. An override must still shrink the
// list, or the loop does not end.
void OrvoVertexDeclaration::RemoveAllElements() {
    while (!m_listElements.empty()) RemoveElement(0u);
}

// Orders by stream, then by the number of the usage, then by usage index; offset and type take no
// part. In one stream NORMAL (3) comes before TEXCOORD (4).
bool OrvoVertexDeclaration::compare(const OrvoVertexElement& a, const OrvoVertexElement& b) {
    if (a.GetStream() != b.GetStream()) return a.GetStream() < b.GetStream();
    if (a.GetUsage() != b.GetUsage()) return int(a.GetUsage()) < int(b.GetUsage());
    return a.GetIndex() < b.GetIndex();
}

void OrvoVertexDeclaration::Sort() {
    m_listElements.sort(compare);
}  // std::list::sort is stable

// Renumbers the streams from 0 without holes, keeping their order: 0, 2, 2, 5 becomes 0, 1, 1, 2,
// and 3, 3, 7 becomes 0, 0, 1. Buffers bound under the old numbers are not moved.
void OrvoVertexDeclaration::CloseGapsInStream() {
    if (m_listElements.empty()) return;
    // Brings the elements of a stream together; a stream split in two runs would otherwise get two
    // numbers.
    Sort();
    unsigned int counter = 0;
    unsigned int previous = m_listElements.front().GetStream();
    unsigned int position = 0;
    // The loop walks a snapshot with the old stream numbers, since ModifyElement changes the list
    // meanwhile.
    OrvoStdVector<OrvoVertexElement> elements(m_listElements.begin(), m_listElements.end());
    for (const OrvoVertexElement& element : elements) {
        if (element.GetStream() != previous) {
            ++counter;
            previous = element.GetStream();
        }
        if (counter != element.GetStream()) {
            ModifyElement(position, counter, element.GetOffset(), element.GetType(), element.GetUsage(),
                          element.GetIndex());
        }
        ++position;
    }
}

OrvoVertexDeclaration& OrvoVertexDeclaration::operator=(const OrvoVertexDeclaration& other) {
    // Without this test, clearing the target would also empty the source.
    if (this == &other) return *this;
    while (!m_listElements.empty()) RemoveElement(0u);
    for (const OrvoVertexElement& element : other.m_listElements) {
        AddElement(element.GetStream(), element.GetOffset(), element.GetType(), element.GetUsage(),
                   element.GetIndex());
    }
    return *this;
}

// Order counts: the same elements in another sequence compare unequal.
bool OrvoVertexDeclaration::operator==(const OrvoVertexDeclaration& other) const {
    return m_listElements == other.m_listElements;
}

// Gives null without a buffer manager or when it creates nothing. The assignment fills the copy
// through its own virtual AddElement.
OrvoVertexDeclaration* OrvoVertexDeclaration::Clone() const {
    OrvoBufferManager* manager = OrvoBufferManager::GetSingletonPtr();
    if (manager == nullptr) return nullptr;
    OrvoVertexDeclaration* copy = manager->CreateVertexDeclaration();
    if (copy != nullptr) *copy = *this;
    return copy;
}

// ---------------------------------------------------------------------------------------------
// Binding

void OrvoVertexBufferBinding::Bind(unsigned int index, const OrvoVertexBufferPtr& buffer) {
    m_Bindings.Set(index, buffer);
    // One past the highest stream bound: streams 0 and 3 give 4.
    if (index + 1 > m_nHighIndex) m_nHighIndex = index + 1;
}

void OrvoVertexBufferBinding::Unbind(unsigned int index) {
    if (!m_Bindings.Remove(index)) return;
    // Steps down by one only, without searching for the next bound stream: with 0 and 3 bound,
    // unbinding 3 leaves 3. Take the value as an upper limit for the bound streams.
    if (index + 1 == m_nHighIndex) --m_nHighIndex;
}

void OrvoVertexBufferBinding::UnbindAll() {
    m_Bindings.Clear();
    m_nHighIndex = 0;
}

OrvoVertexBufferPtr& OrvoVertexBufferBinding::GetBuffer(unsigned int index) {
    if (OrvoVertexBufferPtr* bound = m_Bindings.Find(index)) return *bound;
    ORVO_FILE_REPORT("index != -1", "No buffer is bound to that index.",
                     "OrvoVertexBufferBinding::GetBuffer");
    // The handle is given out by writable reference, so it is emptied again on each miss in case
    // an earlier caller assigned to it.
    m_pUnbound.SetNull();
    return m_pUnbound;
}

const OrvoVertexBufferPtr& OrvoVertexBufferBinding::GetBuffer(unsigned int index) const {
    if (const OrvoVertexBufferPtr* bound = m_Bindings.Find(index)) return *bound;
    ORVO_FILE_REPORT("index != -1", "No buffer is bound to that index.",
                     "OrvoVertexBufferBinding::GetBuffer");
    return m_pUnbound;
}

OrvoVertexBufferBinding* OrvoVertexBufferBinding::Clone(bool) const {
    OrvoBufferManager* manager = OrvoBufferManager::GetSingletonPtr();
    // Falls back to a plain binding when there is no manager, where the declaration's Clone gives
    // null.
    OrvoVertexBufferBinding* copy =
        manager != nullptr ? manager->CreateVertexBufferBinding() : new OrvoVertexBufferBinding();
    // Bind also rebuilds the high index from the streams really present, so the copy's may be
    // lower than the source's.
    for (const auto& binding : m_Bindings) copy->Bind(binding.first, binding.second);
    return copy;
}
