/*
 * Samples morph key frames by time and blends the samples, along two routes. One makes a vertex
 * key per track with GetInterpolatedVertexKey and combines the keys with the operators. The other
 * calls AccumulateVertexKey once per track on one key, with first set for the opening step only,
 * and then FinishBlend. On both routes a key group finds the two frames around the time, locks
 * their buffers and mixes them. Whether a buffer may be overwritten is decided by its use count,
 * so an extra handle held elsewhere leads to a new buffer.
 */
#include "Animation/OrvoVertexAnimationTrack.h"

#include <cmath>
#include <cstring>

#include "Math/OrvoMath.h"

namespace {

// Elements of four bytes per vertex, by key type. A colour counts as one element, its four channel
// bytes, so the vertex sizes are 12, 12, 4 and 8 bytes.
const unsigned int kDimensions[4] = {3, 3, 1, 2};

OrvoVertexBufferPtr NewSoftwareBuffer(unsigned int vertexSize, unsigned int vertexCount) {
    return OrvoVertexBufferPtr(
        new OrvoSoftwareVertexBuffer(vertexSize, vertexCount, OrvoBuffer::USAGE_STATIC));
}

// Uses the buffer manager when there is one and plain new otherwise. OrvoVertexKey::destroy makes
// the same choice when it frees the binding, so the two must be changed together.
OrvoVertexBufferBinding* NewBinding() {
    OrvoBufferManager* manager = OrvoBufferManager::GetSingletonPtr();
    return manager != nullptr ? manager->CreateVertexBufferBinding() : new OrvoVertexBufferBinding();
}

// Unit length by the engine's reciprocal square root (two refinement steps); zero stays zero.
inline __attribute__((always_inline)) void Normalize3(float* v) {
    const float lengthSqr = v[0] * v[0] + v[1] * v[1] + v[2] * v[2];
    // Written as a negated comparison so that a NaN length returns here too, as zero does, with
    // the vector untouched.
    if (!(lengthSqr > 0.0f)) return;
    const float f = OrvoMath::InvSqrt(lengthSqr);
    v[0] *= f;
    v[1] *= f;
    v[2] *= f;
}

// Locks a (read-only) and b (for writing) for one operation; one lock when they are the same.
struct LockPair {
    // The output is locked first so that src can borrow its pointer when both are one buffer; the
    // destructor compares the same addresses and then unlocks once.
    LockPair(OrvoBuffer& input, OrvoBuffer& output, OrvoBuffer::LOCK outputMode) : in(input), out(output) {
        dst = output.Lock(outputMode);
        src = &input == &output ? dst : input.Lock(OrvoBuffer::LOCK_READ_ONLY);
    }
    ~LockPair() {
        if (&in != &out) in.Unlock();
        out.Unlock();
    }
    OrvoBuffer& in;
    OrvoBuffer& out;
    void* src;
    void* dst;
};

// The smaller of the two counts, so that a loop over it stays inside both buffers.
unsigned int VertexCount(const OrvoVertexBuffer& a, const OrvoVertexBuffer& b) {
    return a.GetNumVertices() < b.GetNumVertices() ? a.GetNumVertices() : b.GetNumVertices();
}

// The result points into the binding's own list, so it must not be kept across a Bind or Unbind on
// that binding. Null means the stream is not bound; a bound stream can still hold a null buffer,
// which callers test separately.
const OrvoVertexBufferPtr* FindStream(const OrvoVertexBufferBinding* binding, unsigned int stream) {
    if (binding == nullptr) return nullptr;
    for (const OrvoVertexBufferBinding::BindingList::value_type& entry : binding->GetBindings())
        if (entry.first == stream) return &entry.second;
    return nullptr;
}

}  // namespace

// ---- vertex keys ----

OrvoVertexKey::OrvoVertexKey() : OrvoSharedPtr<OrvoVertexBufferBinding>(NewBinding()), m_fWeight(1.0f) {}

OrvoVertexKey::OrvoVertexKey(const OrvoVertexKey& other)
    : OrvoSharedPtr<OrvoVertexBufferBinding>(other), m_fWeight(other.m_fWeight) {}

OrvoVertexKey& OrvoVertexKey::operator=(const OrvoVertexKey& other) {
    Assign(other);
    m_fWeight = other.m_fWeight;
    return *this;
}

OrvoVertexKey::~OrvoVertexKey() {
    // The base destructor could no longer reach this class's destroy.
    release();
    // Leaves null pointers to the base destructor, which runs next, instead of a binding that was
    // already released.
    m_pRep = nullptr;
    m_pUseCount = nullptr;
}

// Gives the binding back by the route NewBinding uses, then frees the use count, which is an
// allocation of its own.
void OrvoVertexKey::destroy() {
    OrvoBufferManager* manager = OrvoBufferManager::GetSingletonPtr();
    if (manager != nullptr)
        manager->DestroyVertexBufferBinding(m_pRep);
    else
        delete m_pRep;
    OrvoMem_Free(m_pUseCount);
}

void OrvoVertexKey::scaleVertex(unsigned int stream, const OrvoVertexBufferPtr& input, float factor,
                                OrvoVertexBufferPtr& output) {
    if (input.IsNull()) return;
    if (output.IsNull()) output = NewSoftwareBuffer(input->GetVertexSize(), input->GetNumVertices());
    if (output.IsNull()) return;
    const unsigned int count = VertexCount(*input, *output);
    // Scaling in place has to read the old contents, so it takes a normal lock; a separate output
    // is overwritten and its contents may be discarded.
    LockPair locks(*input, *output, &*input == &*output ? OrvoBuffer::LOCK_NORMAL : OrvoBuffer::LOCK_DISCARD);
    if (locks.src == nullptr || locks.dst == nullptr) return;
    if (stream == ORVOVERTEXKEYTYPE_COLOR) {
        const unsigned char* s = static_cast<const unsigned char*>(locks.src);
        unsigned char* d = static_cast<unsigned char*>(locks.dst);
        // The cast drops the fraction: 255 at factor 0.25 is 63.75 and is stored as 63.
        for (unsigned int i = 0; i < count * 4; ++i) d[i] = static_cast<unsigned char>(float(s[i]) * factor);
        return;
    }
    // A stream index outside the four kinds gives 0 components, so the loop below writes nothing.
    const unsigned int components = stream == ORVOVERTEXKEYTYPE_POSITION || stream == ORVOVERTEXKEYTYPE_NORMAL
                                        ? 3
                                        : (stream == 3 ? 2 : 0);
    const float* s = static_cast<const float*>(locks.src);
    float* d = static_cast<float*>(locks.dst);
    for (unsigned int i = 0; i < count * components; ++i) d[i] = s[i] * factor;
}

// Adds source to target over the vertices both have; further vertices in target keep their values.
// Normals are made unit length only when the caller says the weights are complete, because until
// then their length carries the weight gathered so far.
void OrvoVertexKey::addInto(unsigned int stream, OrvoVertexBuffer& target, OrvoVertexBuffer& source,
                            bool normalize) {
    const unsigned int count = VertexCount(target, source);
    LockPair locks(source, target, OrvoBuffer::LOCK_NORMAL);
    if (locks.src == nullptr || locks.dst == nullptr) return;
    if (stream == ORVOVERTEXKEYTYPE_COLOR) {
        // Byte sums saturate at the top of the byte's range.
        const unsigned char* s = static_cast<const unsigned char*>(locks.src);
        unsigned char* d = static_cast<unsigned char*>(locks.dst);
        for (unsigned int i = 0; i < count * 4; ++i) {
            // The sum is clamped in a wider type before it is stored: 200 + 100 gives 300 and is
            // stored as 255, where a bare store would wrap to 44.
            const unsigned int sum = unsigned(d[i]) + unsigned(s[i]);
            d[i] = static_cast<unsigned char>(sum > 255u ? 255u : sum);
        }
        return;
    }
    const unsigned int components = stream <= ORVOVERTEXKEYTYPE_NORMAL ? 3 : (stream == 3 ? 2 : 0);
    const float* s = static_cast<const float*>(locks.src);
    float* d = static_cast<float*>(locks.dst);
    for (unsigned int i = 0; i < count * components; ++i) d[i] += s[i];
    if (stream == ORVOVERTEXKEYTYPE_NORMAL && normalize)
        for (unsigned int v = 0; v < count; ++v) Normalize3(d + 3 * v);
}

OrvoVertexKey OrvoVertexKey::operator*(float factor) const {
    // This shortcut hands out the same buffers, so a later in-place operation on the result also
    // shows in this key.
    if (factor == 1.0f || IsNull()) return *this;
    OrvoVertexKey result;
    if (result.IsNull()) return result;
    for (const OrvoVertexBufferBinding::BindingList::value_type& entry : m_pRep->GetBindings()) {
        OrvoVertexBufferPtr scaled;
        scaleVertex(entry.first, entry.second, factor, scaled);
        // scaleVertex leaves scaled null when the source buffer is null, and the stream is then
        // bound with a null buffer.
        result->Bind(entry.first, scaled);
    }
    result.m_fWeight = factor * m_fWeight;
    return result;
}

OrvoVertexKey& OrvoVertexKey::operator*=(float factor) {
    if (factor == 1.0f || IsNull()) return *this;
    for (const OrvoVertexBufferBinding::BindingList::value_type& entry : m_pRep->GetBindings()) {
        // A second handle on the same buffer makes input and output one, so scaleVertex writes in
        // place and every key sharing the binding sees the new values.
        OrvoVertexBufferPtr same(entry.second);
        scaleVertex(entry.first, entry.second, factor, same);
    }
    m_fWeight *= factor;
    return *this;
}

OrvoVertexKey& OrvoVertexKey::operator+=(const OrvoVertexKey& other) {
    if (IsEmpty()) {
        // An empty sum takes over other's binding and weight without copying a buffer. From then
        // on the two keys share their buffers.
        if (!other.IsNull()) *this = other;
        return *this;
    }
    if (other.IsEmpty()) return *this;
    const float total = m_fWeight + other.m_fWeight;
    // Makes up for a stream that other lacks. Such a stream was weighted with m_fWeight but has to
    // stand for the total: with weights 0.25 and 0.5, rest is 3 and lifts it from 0.25 to 0.75 of
    // its full value. The division needs a nonzero m_fWeight.
    const float rest = total / m_fWeight;
    // Rounding can keep a sum of weights from hitting 1 exactly, hence the tolerance. Weights 0.25
    // and 0.75 finish the normals here; 0.25 and 0.5 leave them short for the next addend.
    const bool normalize = std::fabs(total - 1.0f) < 0.0001f;
    // A copy of the list, so that binding streams to this key in the loop cannot disturb it, even
    // when both keys share one binding.
    const OrvoVertexBufferBinding::BindingList theirs = other->GetBindings();
    // Counted before the loop, so streams bound during it are not visited as if they had been here
    // from the start.
    const size_t mine = m_pRep->GetBufferCount();
    size_t cursor = 0;
    for (size_t i = 0; i < mine; ++i) {
        const unsigned int stream = m_pRep->GetBindings()[i].first;
        OrvoVertexBufferPtr buffer = m_pRep->GetBindings()[i].second;
        const OrvoVertexBufferPtr* match = nullptr;
        bool boundFromCursor = false;
        if (cursor < theirs.size()) {
            if (theirs[cursor].first == stream) {
                match = &theirs[cursor].second;
            } else {
                match = FindStream(other.Get(), stream);
                const unsigned int extra = theirs[cursor].first;
                if (match == nullptr && !m_pRep->IsBufferBound(extra)) {
                    OrvoVertexBufferPtr own(theirs[cursor].second);
                    scaleVertex(extra, own, rest, own);
                    m_pRep->Bind(extra, own);
                    boundFromCursor = true;
                }
            }
        }
        if (match == nullptr) {
            scaleVertex(stream, buffer, rest, buffer);
        } else if (!buffer.IsNull() && !match->IsNull()) {
            addInto(stream, *buffer, **match, normalize);
        }
        if (cursor < theirs.size() && !boundFromCursor) ++cursor;
    }
    m_fWeight = total;
    return *this;
}

OrvoVertexKey OrvoVertexKey::operator+(const OrvoVertexKey& other) const {
    if (IsEmpty()) return other.IsNull() ? *this : other;
    if (other.IsEmpty()) return *this;
    const float total = m_fWeight + other.m_fWeight;
    const float rest = total / m_fWeight;
    const bool normalize = std::fabs(total - 1.0f) < 0.0001f;
    OrvoVertexKey result;
    if (result.IsNull()) return result;
    for (const OrvoVertexBufferBinding::BindingList::value_type& entry : m_pRep->GetBindings()) {
        const OrvoVertexBufferPtr* match = FindStream(other.Get(), entry.first);
        OrvoVertexBufferPtr buffer(entry.second);
        if (match == nullptr || match->IsNull() || buffer.IsNull()) {
            scaleVertex(entry.first, buffer, rest, buffer);
            result->Bind(entry.first, buffer);
            continue;
        }
        OrvoVertexBufferPtr sum;
        // Factor 1 turns scaleVertex into a plain copy to a new buffer, so addInto can sum into it
        // and leave both operands' buffers of this stream unchanged.
        scaleVertex(entry.first, buffer, 1.0f, sum);
        if (!sum.IsNull()) addInto(entry.first, *sum, **match, normalize);
        result->Bind(entry.first, sum);
    }
    for (const OrvoVertexBufferBinding::BindingList::value_type& entry : other->GetBindings()) {
        // Streams that both keys bind were handled in the first loop.
        if (m_pRep->IsBufferBound(entry.first)) continue;
        OrvoVertexBufferPtr buffer(entry.second);
        scaleVertex(entry.first, buffer, rest, buffer);
        result->Bind(entry.first, buffer);
    }
    result.m_fWeight = total;
    return result;
}

// ---- key frames and groups ----

OrvoVertexKeyFrame::OrvoVertexKeyFrame(const OrvoVertexKeyGroup* group, float time)
    : m_pKeyGroup(group),
      m_fTime(time),
      m_pBuffer(NewSoftwareBuffer(4 * group->GetKeyDimension(), group->GetTrack()->GetNumVertices())) {}

OrvoVertexKeyGroup::OrvoVertexKeyGroup(OrvoVertexAnimationTrack* track, ORVOVERTEXKEYTYPE type)
    : m_pTrack(track), m_eKeyType(type), m_nKeyDimension(GetKeyTypeDimension(type)) {}

OrvoVertexKeyGroup::~OrvoVertexKeyGroup() {
    RemoveAllKeyFrames();
}

unsigned int OrvoVertexKeyGroup::GetKeyTypeDimension(ORVOVERTEXKEYTYPE type) {
    // A negative type becomes a large unsigned value, so it fails the bound as well and gets 4.
    return unsigned(type) < 4 ? kDimensions[unsigned(type)] : 4u;
}

// The frame's buffer is sized for the track's vertex count, but nothing here fills it; that is
// left to the caller. The pointer to go on with is the one Add returns.
OrvoVertexKeyFrame* OrvoVertexKeyGroup::CreateKeyFrame(float time) {
    OrvoVertexKeyFrame* key = new OrvoVertexKeyFrame(this, time);
    return key != nullptr ? m_listKeyFrames.Add(key) : nullptr;
}

void OrvoVertexKeyGroup::RemoveKeyFrame(float time) {
    m_listKeyFrames.Remove(time);
}

void OrvoVertexKeyGroup::RemoveAllKeyFrames() {
    m_listKeyFrames.Clear();
}

// The factor returned is the share of second, 0 at first and 1 at second. The callers take a null
// first to mean that there is nothing to sample.
float OrvoVertexKeyGroup::GetKeyFramesAtTime(float time, OrvoVertexKeyFrame*& first,
                                             OrvoVertexKeyFrame*& second) const {
    return m_listKeyFrames.Around(time, first, second);
}

OrvoVertexBufferPtr OrvoVertexKeyGroup::makeBuffer() const {
    return NewSoftwareBuffer(4 * m_nKeyDimension, m_pTrack->GetNumVertices());
}

void OrvoVertexKeyGroup::interpolate(float time, OrvoVertexBuffer& out) const {
    OrvoVertexKeyFrame *first, *second;
    const float t = GetKeyFramesAtTime(time, first, second);
    if (first == nullptr) return;
    // Exactly on a frame the bytes are copied as they are, so normals keep the length they were
    // stored with.
    if (t == 0.0f || t == 1.0f) {
        OrvoVertexBuffer& source = *(t == 0.0f ? first : second)->GetBuffer();
        LockPair locks(source, out, OrvoBuffer::LOCK_DISCARD);
        const unsigned int bytes =
            source.GetSizeInBytes() < out.GetSizeInBytes() ? source.GetSizeInBytes() : out.GetSizeInBytes();
        if (locks.src != nullptr && locks.dst != nullptr) std::memcpy(locks.dst, locks.src, bytes);
        return;
    }
    OrvoVertexBuffer& a = *first->GetBuffer();
    OrvoVertexBuffer& b = *second->GetBuffer();
    const unsigned int count =
        VertexCount(a, b) < out.GetNumVertices() ? VertexCount(a, b) : out.GetNumVertices();
    void* pa = a.Lock(OrvoBuffer::LOCK_READ_ONLY);
    void* pb = b.Lock(OrvoBuffer::LOCK_READ_ONLY);
    void* po = out.Lock(OrvoBuffer::LOCK_DISCARD);
    if (pa != nullptr && pb != nullptr && po != nullptr) {
        if (m_eKeyType == ORVOVERTEXKEYTYPE_COLOR) {
            const unsigned char* ca = static_cast<const unsigned char*>(pa);
            const unsigned char* cb = static_cast<const unsigned char*>(pb);
            unsigned char* co = static_cast<unsigned char*>(po);
            // Channels are mixed as floats and then truncated: 10 and 21 at t 0.5 give 15.5,
            // stored as 15.
            for (unsigned int i = 0; i < count * 4; ++i)
                co[i] = static_cast<unsigned char>(t * float(cb[i]) + (1.0f - t) * float(ca[i]));
        } else if (m_eKeyType <= ORVOVERTEXKEYTYPE_NORMAL || m_eKeyType == ORVOVERTEXKEYTYPE_TEXCOORD) {
            const unsigned int n = m_nKeyDimension;
            const float* fa = static_cast<const float*>(pa);
            const float* fb = static_cast<const float*>(pb);
            float* fo = static_cast<float*>(po);
            for (unsigned int i = 0; i < count * n; ++i) fo[i] = fa[i] + (fb[i] - fa[i]) * t;
            // A straight mix of two unit normals is too short: (1, 0, 0) and (0, 1, 0) at t 0.5
            // give a length of about 0.71.
            if (m_eKeyType == ORVOVERTEXKEYTYPE_NORMAL)
                for (unsigned int v = 0; v < count; ++v) Normalize3(fo + 3 * v);
        }
    }
    out.Unlock();
    b.Unlock();
    a.Unlock();
}

OrvoVertexBufferPtr OrvoVertexKeyGroup::GetInterpolatedKey(float time) const {
    OrvoVertexBufferPtr result = makeBuffer();
    if (!result.IsNull()) interpolate(time, *result);
    return result;
}

void OrvoVertexKeyGroup::GetInterpolatedKey(float time, OrvoVertexBufferPtr& out) const {
    // The buffer is overwritten only if out is its one holder and its vertex size and count fit.
    // Otherwise out gets a new buffer, and other holders keep the old one with its contents.
    if (out.IsNull() || !out.IsUnique() || out->GetVertexSize() != 4 * m_nKeyDimension ||
        out->GetNumVertices() != m_pTrack->GetNumVertices())
        out = makeBuffer();
    if (!out.IsNull()) interpolate(time, *out);
}

void OrvoVertexKeyGroup::AccumulateInterpolatedKey(float time, float weight, OrvoVertexBuffer& out,
                                                   bool first) const {
    OrvoVertexKeyFrame *firstKey, *second;
    float t = GetKeyFramesAtTime(time, firstKey, second);
    if (firstKey == nullptr) return;
    OrvoVertexBuffer& a = *firstKey->GetBuffer();
    // Read even at t 0, so second must be set whenever first is. Both may be the same frame, whose
    // buffer is then locked and unlocked once.
    OrvoVertexBuffer& b = *second->GetBuffer();
    unsigned int count = VertexCount(a, b);
    if (out.GetNumVertices() < count) count = out.GetNumVertices();
    const void* pa = a.Lock(OrvoBuffer::LOCK_READ_ONLY);
    const void* pb = &b == &a ? pa : b.Lock(OrvoBuffer::LOCK_READ_ONLY);
    // The opening step overwrites out, so its old contents may go; later steps add to them and
    // need a normal lock.
    void* po = out.Lock(first ? OrvoBuffer::LOCK_DISCARD : OrvoBuffer::LOCK_NORMAL);
    if (pa != nullptr && pb != nullptr && po != nullptr) {
        if (m_eKeyType == ORVOVERTEXKEYTYPE_COLOR) {
            const unsigned char* ca = static_cast<const unsigned char*>(pa);
            const unsigned char* cb = static_cast<const unsigned char*>(pb);
            unsigned char* co = static_cast<unsigned char*>(po);
            for (unsigned int i = 0; i < count * 4; ++i) {
                const unsigned char lerped =
                    static_cast<unsigned char>(t * float(cb[i]) + (1.0f - t) * float(ca[i]));
                // The mixed channel is weighted and truncated again before it is added. A channel
                // of 201 at weight 0.5 gives 100, and on top of 200 in out the sum of 300 is
                // stored as 255. On the opening step 0 stands in for out, whose contents were
                // discarded.
                const unsigned int value =
                    unsigned(static_cast<unsigned char>(float(lerped) * weight)) + (first ? 0u : co[i]);
                co[i] = static_cast<unsigned char>(value > 255u ? 255u : value);
            }
        } else if (m_eKeyType <= ORVOVERTEXKEYTYPE_NORMAL || m_eKeyType == ORVOVERTEXKEYTYPE_TEXCOORD) {
            const unsigned int n = m_nKeyDimension;
            // The restrict qualifiers promise that out shares no memory with the frames. fa and fb
            // may be equal, since nothing is written through either.
            const float* __restrict fa = static_cast<const float*>(pa);
            const float* __restrict fb = static_cast<const float*>(pb);
            float* __restrict fo = static_cast<float*>(po);
            const unsigned int total = count * n;
            // At t 0 the normals are the first frame's own, so they go through the plain loops
            // below as stored.
            if (m_eKeyType == ORVOVERTEXKEYTYPE_NORMAL && t != 0.0f) {
                // Unit normals, each weighted: into out at once, or through a small block on the
                // stack when out already holds a sum.
                float block[3 * 64];
                // Works in blocks of 64 vertices: 150 vertices run as 0 to 63, 64 to 127 and 128
                // to 149. The index i counts floats from the start of the stream, so 3 * start is
                // taken off to index the block.
                for (unsigned int start = 0; start < count; start += 64) {
                    const unsigned int end = start + 64 < count ? start + 64 : count;
                    float* lerped = first ? fo + 3 * start : block;
                    for (unsigned int i = 3 * start; i < 3 * end; ++i)
                        lerped[i - 3 * start] = fa[i] + (fb[i] - fa[i]) * t;
                    for (unsigned int v = 0; v < end - start; ++v) Normalize3(lerped + 3 * v);
                    // The weight has to come after the normalising, which would otherwise divide
                    // it out again.
                    if (first)
                        for (unsigned int i = 0; i < 3 * (end - start); ++i) lerped[i] *= weight;
                    else
                        for (unsigned int i = 0; i < 3 * (end - start); ++i)
                            fo[3 * start + i] += lerped[i] * weight;
                }
            } else if (first) {
                // Straight loops over the floats, which the compiler runs four at a time.
                for (unsigned int i = 0; i < total; ++i) fo[i] = (fa[i] + (fb[i] - fa[i]) * t) * weight;
            } else {
                for (unsigned int i = 0; i < total; ++i) fo[i] += (fa[i] + (fb[i] - fa[i]) * t) * weight;
            }
        }
    }
    // Undoes only the locks that succeeded, in reverse order.
    if (po != nullptr) out.Unlock();
    if (pb != nullptr && &b != &a) b.Unlock();
    if (pa != nullptr) a.Unlock();
}

// ---- tracks ----

OrvoVertexAnimationTrack::OrvoVertexAnimationTrack(OrvoAnimation* animation, const OrvoString& name,
                                                   unsigned int vertexCount)
    : m_pAnimation(animation), m_strName(name), m_nNumVertices(vertexCount) {}

OrvoVertexAnimationTrack::~OrvoVertexAnimationTrack() {
    RemoveAllKeyGroups();
}

OrvoVertexKeyGroup* OrvoVertexAnimationTrack::CreateKeyGroup(ORVOVERTEXKEYTYPE type) {
    KeyGroupMap::iterator found = m_mapKeyGroups.find(type);
    // A type has at most one group, so asking again returns the existing one with its key frames
    // instead of replacing it.
    if (found != m_mapKeyGroups.end()) return found->second;
    OrvoVertexKeyGroup* group = new OrvoVertexKeyGroup(this, type);
    if (group != nullptr) m_mapKeyGroups[type] = group;
    return group;
}

OrvoVertexKeyGroup* OrvoVertexAnimationTrack::GetKeyGroup(ORVOVERTEXKEYTYPE type) const {
    KeyGroupMap::const_iterator found = m_mapKeyGroups.find(type);
    return found != m_mapKeyGroups.end() ? found->second : nullptr;
}

void OrvoVertexAnimationTrack::RemoveKeyGroup(ORVOVERTEXKEYTYPE type) {
    KeyGroupMap::iterator found = m_mapKeyGroups.find(type);
    if (found == m_mapKeyGroups.end()) return;
    // The map holds plain pointers, so the group is deleted before its entry goes. Pointers that
    // CreateKeyGroup or GetKeyGroup gave out for this type are invalid afterwards.
    delete found->second;
    m_mapKeyGroups.erase(found);
}

void OrvoVertexAnimationTrack::RemoveAllKeyGroups() {
    for (KeyGroupMap::value_type& entry : m_mapKeyGroups) delete entry.second;
    m_mapKeyGroups.clear();
}

OrvoVertexKey OrvoVertexAnimationTrack::GetInterpolatedVertexKey(float time) const {
    OrvoVertexKey key;
    if (key.IsNull()) return key;
    for (const KeyGroupMap::value_type& entry : m_mapKeyGroups)
        key->Bind(unsigned(entry.first), entry.second->GetInterpolatedKey(time));
    return key;
}

void OrvoVertexAnimationTrack::AccumulateVertexKey(float time, float weight, OrvoVertexKey& key,
                                                   bool first) const {
    // Other handles on the binding would see it change, so a shared key gets a binding of its own
    // first.
    if (key.IsNull() || !key.IsUnique()) key = OrvoVertexKey();
    if (key.IsNull()) return;
    // Only the opening step drops streams this track lacks; on later steps they hold sums from
    // other tracks of the same blend.
    if (first) {
        // Collected first and unbound afterwards, because Unbind changes the list that is being
        // walked.
        OrvoArray<unsigned int> stale(4);
        for (const OrvoVertexBufferBinding::BindingList::value_type& entry : key->GetBindings())
            if (m_mapKeyGroups.find(ORVOVERTEXKEYTYPE(entry.first)) == m_mapKeyGroups.end())
                stale.Append(entry.first);
        for (unsigned int stream : stale) key->Unbind(stream);
    }
    for (const KeyGroupMap::value_type& entry : m_mapKeyGroups) {
        const unsigned int stream = unsigned(entry.first);
        OrvoVertexBufferPtr buffer;
        if (key->IsBufferBound(stream)) buffer = key->GetBuffer(stream);
        const unsigned int size = 4 * entry.second->GetKeyDimension();
        // A stream this key lacks (or holds in another size) starts from nothing.
        bool fresh = first;
        // Two holders are expected, the binding and the local handle above. A higher count means
        // the buffer is also held elsewhere and must not be written.
        if (buffer.IsNull() || buffer.UseCount() != 2 || buffer->GetVertexSize() != size ||
            buffer->GetNumVertices() != m_nNumVertices) {
            buffer = NewSoftwareBuffer(size, m_nNumVertices);
            if (buffer.IsNull()) continue;
            key->Bind(stream, buffer);
            fresh = true;
        }
        entry.second->AccumulateInterpolatedKey(time, weight, *buffer, fresh);
    }
    // The opening step replaces whatever weight the key had from earlier use; steps of 0.25 and
    // then 0.5 leave it at 0.75.
    key.SetWeight(first ? weight : key.GetWeight() + weight);
}

// Needed because weighted unit normals that point apart sum to less than unit length; the other
// streams are complete as summed. A normal whose parts cancel, such as opposite ones at equal
// weight, stays zero.
void OrvoVertexAnimationTrack::FinishBlend(OrvoVertexKey& key) {
    if (key.IsNull() || !key->IsBufferBound(ORVOVERTEXKEYTYPE_NORMAL)) return;
    OrvoVertexBufferPtr& normals = key->GetBuffer(ORVOVERTEXKEYTYPE_NORMAL);
    float* n = normals.IsNull() ? nullptr : static_cast<float*>(normals->Lock(OrvoBuffer::LOCK_NORMAL));
    if (n == nullptr) return;
    for (unsigned int v = 0; v < normals->GetNumVertices(); ++v) Normalize3(n + 3 * v);
    normals->Unlock();
}

void OrvoVertexAnimationTrack::GetInterpolatedVertexKey(float time, OrvoVertexKey& key) const {
    if (key.IsNull() || !key.IsUnique()) key = OrvoVertexKey();
    if (key.IsNull()) return;
    // Streams this track does not make leave the key.
    OrvoArray<unsigned int> stale(4);
    for (const OrvoVertexBufferBinding::BindingList::value_type& entry : key->GetBindings())
        if (m_mapKeyGroups.find(ORVOVERTEXKEYTYPE(entry.first)) == m_mapKeyGroups.end())
            stale.Append(entry.first);
    for (unsigned int stream : stale) key->Unbind(stream);
    for (const KeyGroupMap::value_type& entry : m_mapKeyGroups) {
        const unsigned int stream = unsigned(entry.first);
        OrvoVertexBufferPtr buffer;
        if (key->IsBufferBound(stream)) buffer = key->GetBuffer(stream);
        // The binding's own handle counts too.
        const bool reusable = buffer.UseCount() == 2;
        if (reusable) {
            // Dropping the binding's handle leaves buffer as the one holder, which the IsUnique
            // test in GetInterpolatedKey requires. Left bound, it would be replaced by a new
            // buffer on each evaluation.
            key->Unbind(stream);
        }
        entry.second->GetInterpolatedKey(time, buffer);
        // Puts a reused buffer back, or binds the new one the group made when the old was missing,
        // shared or of another size.
        key->Bind(stream, buffer);
    }
    key.SetWeight(1.0f);
}
