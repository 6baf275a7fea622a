/*
 * Stores keys as one block of raw bytes, stepped by GetKeyFrameSize(), and turns a time into a
 * value. GetValue folds an out-of-range time back with ProcessTime, finds the neighbouring keys
 * with FindKeyFrame, then hands them to an Interpolate overload; the base overloads only report an
 * error. The search and the end tests rely on keys in ascending time, which InsertKeyFrame
 * maintains but the append and overwrite methods leave to the caller. A description must be
 * attached before keys are added, because it decides their size. The cubic kinds rebuild their
 * table by sampling another interpolator, and the easing curves at the end are independent
 * functions of one float.
 */
#include "Math/OrvoInterpolator.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>

#include "Common/OrvoAssert.h"
#include "Common/OrvoHeap.h"
#include "Math/OrvoInterpolatorController.h"
#include "Math/OrvoMath.h"

namespace {

const char* const kSourceName = ".\\Math\\OrvoInterpolator";

// The line number is a parameter because __LINE__ has to expand at the failing check, not inside
// this wrapper.
void Report(const char* expression, const char* description, const char* function, unsigned int line) {
    OrvoAssert::Report(expression, description, kSourceName, function, line);
}

}  // namespace

// ---- run-time class records ----

ORVO_IMPLEMENT_DYNAMIC(OrvoInterpolator, OrvoObject)
ORVO_IMPLEMENT_DYNAMIC(OrvoInterpolatorCubic, OrvoInterpolator)

// ---- key table ----

OrvoInterpolator::OrvoInterpolator()
    : m_pDescription(nullptr), m_pKeyFrames(nullptr), m_nCapacity(0), m_nKeyFrameCount(0) {}

// The table fields must start out empty because the assignment reads them to decide what to free
// and whether to grow. The description is already equal by then, so SetDescription returns at
// once.
OrvoInterpolator::OrvoInterpolator(const OrvoInterpolator& o)
    : OrvoObject(o),
      m_pDescription(o.m_pDescription),
      m_pKeyFrames(nullptr),
      m_nCapacity(0),
      m_nKeyFrameCount(0) {
    *this = o;
}

// Existing keys survive only when both descriptions have the same m_nDataSize, since the bytes
// would otherwise be read with the wrong stride. Going from step_1d to linear_1d (4 bytes each)
// keeps the keys, while going to hermite_1d (12 bytes) frees the table. The pointer is stored but
// never freed here, so the description must outlive its use.
void OrvoInterpolator::SetDescription(const OrvoInterpolatorDescription* description) {
    if (description == m_pDescription) return;
    if (m_pKeyFrames &&
        (!description || !m_pDescription || description->m_nDataSize != m_pDescription->m_nDataSize)) {
        OrvoMem_Free(m_pKeyFrames);
        m_pKeyFrames = nullptr;
        m_nCapacity = 0;
        m_nKeyFrameCount = 0;
    }
    m_pDescription = description;
}

OrvoInterpolator& OrvoInterpolator::operator=(const OrvoInterpolator& o) {
    if (this == &o) return *this;
    // Each copy owns its own key table, sized for the copied type's keys.
    m_nKeyFrameCount = 0;
    SetDescription(o.m_pDescription);
    // The count is already zero, so growing the table here copies none of the old keys.
    SetCapacity(o.m_nKeyFrameCount);
    if (o.m_nKeyFrameCount > 0)
        std::memcpy(m_pKeyFrames, o.m_pKeyFrames, size_t(o.m_nKeyFrameCount) * GetKeyFrameSize());
    m_nKeyFrameCount = o.m_nKeyFrameCount;
    return *this;
}

OrvoInterpolator::~OrvoInterpolator() {
    if (m_pKeyFrames) OrvoMem_Free(m_pKeyFrames);
}

// With no keys the minimum is FLT_MAX and the maximum -FLT_MAX, an inverted range that has no
// effect when merged with others through min and max. Otherwise only the end keys are read, which
// is right only while the keys are sorted.
float OrvoInterpolator::GetMinTime() const {
    return m_nKeyFrameCount > 0 ? GetKeyFrame(0)->GetTime() : FLT_MAX;
}

float OrvoInterpolator::GetMaxTime() const {
    return m_nKeyFrameCount > 0 ? GetKeyFrame(m_nKeyFrameCount - 1)->GetTime() : -FLT_MAX;
}

OrvoInterpolatorController* OrvoInterpolator::GetController() {
    return nullptr;
}

void OrvoInterpolator::ConvertFrom(const OrvoInterpolator*, const float*) {}

// An index outside the table gives null. The neighbour lookups depend on this: index -1 or one
// past the last key becomes "no neighbour" without a check of their own.
OrvoInterpolatorKeyFrame* OrvoInterpolator::GetKeyFrame(int index) {
    if (index < 0 || index >= m_nKeyFrameCount) return nullptr;
    return reinterpret_cast<OrvoInterpolatorKeyFrame*>(m_pKeyFrames + size_t(index) * GetKeyFrameSize());
}

const OrvoInterpolatorKeyFrame* OrvoInterpolator::GetKeyFrame(int index) const {
    if (index < 0 || index >= m_nKeyFrameCount) return nullptr;
    return reinterpret_cast<const OrvoInterpolatorKeyFrame*>(m_pKeyFrames +
                                                             size_t(index) * GetKeyFrameSize());
}

// The index is recovered from the byte distance to the table start, so the key must point into
// this object's current table. A pointer kept across a call that reallocates the table no longer
// qualifies.
const OrvoInterpolatorKeyFrame* OrvoInterpolator::GetPrevKeyFrame(const OrvoInterpolatorKeyFrame* key) const {
    if (!key || !m_pKeyFrames) return nullptr;
    long offset = reinterpret_cast<const unsigned char*>(key) - m_pKeyFrames;
    return GetKeyFrame(int(offset / GetKeyFrameSize()) - 1);
}

const OrvoInterpolatorKeyFrame* OrvoInterpolator::GetNextKeyFrame(const OrvoInterpolatorKeyFrame* key) const {
    if (!key || !m_pKeyFrames) return nullptr;
    long offset = reinterpret_cast<const unsigned char*>(key) - m_pKeyFrames;
    return GetKeyFrame(int(offset / GetKeyFrameSize()) + 1);
}

// Only ever grows. If the allocation fails, the old table and capacity stay as they were, so
// callers learn of the failure by comparing against m_nCapacity afterwards.
void OrvoInterpolator::SetCapacity(int capacity) {
    if (capacity <= m_nCapacity) return;
    const size_t keySize = GetKeyFrameSize();
    unsigned char* table = static_cast<unsigned char*>(OrvoMem_Alloc(int(size_t(capacity) * keySize)));
    if (!table) return;
    if (m_nKeyFrameCount > 0) std::memcpy(table, m_pKeyFrames, size_t(m_nKeyFrameCount) * keySize);
    if (m_pKeyFrames) OrvoMem_Free(m_pKeyFrames);
    m_pKeyFrames = table;
    m_nCapacity = capacity;
}

// Shrinking lowers the count and keeps the memory. When growth fails, the count stays unchanged.
void OrvoInterpolator::SetKeyFrameCount(int count) {
    if (count < 0) count = 0;
    if (count > m_nCapacity) SetCapacity(count);
    if (count > m_nCapacity) return;
    // Keys beyond the old count start zeroed, ready for the caller to fill.
    if (count > m_nKeyFrameCount)
        std::memset(m_pKeyFrames + size_t(m_nKeyFrameCount) * GetKeyFrameSize(), 0,
                    size_t(count - m_nKeyFrameCount) * GetKeyFrameSize());
    m_nKeyFrameCount = count;
}

// Appends without looking at the order, so the time should not be earlier than the last key's. A
// full table is reallocated for a single extra key; calling SetCapacity first avoids a copy per
// key in long runs. Returns the new index, or -1 if there is no room.
int OrvoInterpolator::AddKeyFrame(float time, const void* data) {
    if (m_nKeyFrameCount == m_nCapacity) SetCapacity(m_nKeyFrameCount + 1);
    if (m_nKeyFrameCount >= m_nCapacity) return -1;
    int index = m_nKeyFrameCount++;
    OrvoInterpolatorKeyFrame* key = GetKeyFrame(index);
    key->SetTime(time);
    key->SetData(data, GetDataSize());
    return index;
}

// The source keys are copied as raw bytes and must be contiguous, with the same stride as this
// table. Returns the index of the first one added.
int OrvoInterpolator::AddKeyFrame(const OrvoInterpolatorKeyFrame* keys, int count) {
    if (count <= 0 || !keys) return -1;
    if (m_nKeyFrameCount + count > m_nCapacity) SetCapacity(m_nKeyFrameCount + count);
    if (m_nKeyFrameCount + count > m_nCapacity) return -1;
    int first = m_nKeyFrameCount;
    std::memcpy(m_pKeyFrames + size_t(first) * GetKeyFrameSize(), keys, size_t(count) * GetKeyFrameSize());
    m_nKeyFrameCount += count;
    return first;
}

// Scans for the first key that is not earlier than the given time. An equal time has its data
// replaced, so no duplicate arises; a later key is shifted up to make room. With keys at 0, 1 and
// 3, inserting 2 stops at index 2, moves the key at 3 to index 3 and returns 2.
int OrvoInterpolator::InsertKeyFrame(float time, const void* data) {
    if (m_nKeyFrameCount == 0) return AddKeyFrame(time, data);
    const size_t keySize = GetKeyFrameSize();
    for (int i = 0; i < m_nKeyFrameCount; ++i) {
        OrvoInterpolatorKeyFrame* key = GetKeyFrame(i);
        // The match is exact, so times differing by the last float bit become separate keys.
        if (key->GetTime() == time) {
            key->SetData(data, GetDataSize());
            return i;
        }
        if (key->GetTime() > time) {
            // Bytes on either side of the gap: with three keys and i = 1, one key lies before it
            // and two after.
            const size_t before = size_t(i) * keySize;
            const size_t after = size_t(m_nKeyFrameCount - i) * keySize;
            if (m_nKeyFrameCount == m_nCapacity) {
                // A full table grows by exactly one key, copied around the gap.
                unsigned char* table =
                    static_cast<unsigned char*>(OrvoMem_Alloc(int((m_nCapacity + 1) * keySize)));
                if (!table) return -1;
                std::memcpy(table, m_pKeyFrames, before);
                std::memcpy(table + before + keySize, m_pKeyFrames + before, after);
                OrvoMem_Free(m_pKeyFrames);
                m_pKeyFrames = table;
                ++m_nCapacity;
            } else {
                // Source and destination overlap by all but one key, which memcpy does not allow.
                std::memmove(m_pKeyFrames + before + keySize, m_pKeyFrames + before, after);
            }
            ++m_nKeyFrameCount;
            // Looked up again because key may point into the table that was just freed.
            OrvoInterpolatorKeyFrame* gap = GetKeyFrame(i);
            gap->SetTime(time);
            gap->SetData(data, GetDataSize());
            return i;
        }
    }
    return AddKeyFrame(time, data);
}

// The key stays at its index whatever its new time, so a time beyond a neighbour's breaks the
// sorted order. A bad index is ignored.
void OrvoInterpolator::SetKeyFrame(int index, float time, const void* data) {
    OrvoInterpolatorKeyFrame* key = GetKeyFrame(index);
    if (!key) return;
    key->SetTime(time);
    key->SetData(data, GetDataSize());
}

// A range running past the end is reported and nothing is removed; a negative index or a
// non-positive count that passes those checks is ignored silently. Removing two keys at index 1
// from five moves keys 3 and 4 down to 1 and 2 and leaves a count of 3. The capacity does not
// change.
void OrvoInterpolator::RemoveKeyFrame(int index, int count) {
    if (!(index < m_nKeyFrameCount)) {
        Report("nIndex < m_nKeyFrameCount", "Invalid key frame index", "OrvoInterpolator::RemoveKeyFrame",
               __LINE__);
        return;
    }
    if (!(index + count <= m_nKeyFrameCount)) {
        Report("nIndex + nCount <= m_nKeyFrameCount", "Invalid key frame count",
               "OrvoInterpolator::RemoveKeyFrame", __LINE__);
        return;
    }
    if (index < 0 || count <= 0) return;
    const size_t keySize = GetKeyFrameSize();
    std::memmove(m_pKeyFrames + size_t(index) * keySize, m_pKeyFrames + size_t(index + count) * keySize,
                 size_t(m_nKeyFrameCount - index - count) * keySize);
    m_nKeyFrameCount -= count;
}

// Binary search that returns a key on an exact hit, or null with the bracketing indices in lower
// and upper. After an exact hit the two indices are just where the search stood and must not be
// used as a bracket. For keys at 0, 1, 2, 3 and time 1.5, the bounds go from 0 and 4 to 0 and 2,
// then 1 and 2.
const OrvoInterpolatorKeyFrame* OrvoInterpolator::FindKeyFrame(float time, int& lower, int& upper) const {
    if (!(m_nKeyFrameCount > 2)) {
        Report("m_nKeyFrameCount > 2", "", "OrvoInterpolator::FindKeyFrame", __LINE__);
        lower = 0;
        upper = m_nKeyFrameCount > 1 ? 1 : 0;
        return nullptr;
    }
    lower = 0;
    // Starts one past the last key so that the last key can be probed too. Key 0 is never probed,
    // so a time equal to it returns null; GetValue handles that time before searching.
    upper = m_nKeyFrameCount;
    for (;;) {
        int step = (upper - lower) / 2;
        if (step == 0) break;
        int mid = lower + step;
        float t = GetKeyFrame(mid)->GetTime();
        if (time < t)
            upper = mid;
        else if (time > t)
            lower = mid;
        else
            return GetKeyFrame(mid);
    }
    // Keys out of order could leave the upper bound past the table.
    if (upper >= m_nKeyFrameCount) upper = m_nKeyFrameCount - 1;
    return nullptr;
}

// Leaves the value untouched when there are no keys, which lets Sample preload defaults.
// Descriptions flagged FLAG_WHOLE_TIME bypass the table entirely.
void OrvoInterpolator::GetValue(void* value, float time, INFINITY_MODE after, INFINITY_MODE before) const {
    if (m_pDescription && (m_pDescription->m_nFlags & OrvoInterpolatorDescription::FLAG_WHOLE_TIME)) {
        Interpolate(value, time);
        return;
    }
    if (m_nKeyFrameCount <= 0) return;
    const OrvoInterpolatorKeyFrame* first = GetKeyFrame(0);
    if (m_nKeyFrameCount == 1) {
        Interpolate(value, first);
        return;
    }
    const OrvoInterpolatorKeyFrame* last = GetKeyFrame(m_nKeyFrameCount - 1);
    // Only this copy is folded into the key range; the original time is still needed for the
    // shared-time test and for Extrapolate.
    float t = time;
    bool extrapolate = false;
    if (t < first->GetTime() || t > last->GetTime())
        extrapolate = ProcessTime(t, first->GetTime(), last->GetTime(), after, before);

    // Keys that all share one time: after them the last key holds, before them the first.
    const bool afterSharedTime = first->GetTime() == last->GetTime() && time > last->GetTime();
    // If all keys sit at 1 and the time is 5, a clamped t equals both the first and the last time;
    // without the flag the first key would win.
    if (t <= first->GetTime() && !afterSharedTime) {
        Interpolate(value, first);
    } else if (t >= last->GetTime()) {
        Interpolate(value, last);
    } else {
        const OrvoInterpolatorKeyFrame* lo = first;
        const OrvoInterpolatorKeyFrame* hi = last;
        if (m_nKeyFrameCount > 2) {
            int lower, upper;
            const OrvoInterpolatorKeyFrame* exact = FindKeyFrame(t, lower, upper);
            if (exact) {
                Interpolate(value, exact);
                // Clearing both pointers skips the blend below, as the exact key has already
                // supplied the value.
                lo = hi = nullptr;
            } else {
                lo = GetKeyFrame(lower);
                hi = GetKeyFrame(upper);
            }
        }
        if (lo && hi) {
            // The blend factor is the fraction of the way between the keys: t = 2.5 between keys
            // at 2 and 4 gives 0.25. Two keys at one time have no span to divide by, so the lower
            // one is held.
            float span = hi->GetTime() - lo->GetTime();
            if (span > 0.0f)
                Interpolate(value, (t - lo->GetTime()) / span, lo, hi);
            else
                Interpolate(value, lo);
        }
    }
    if (extrapolate) Extrapolate(value, time, first, last, after, before);
}

// Maps a time outside the range back into it according to the mode for that side. The result says
// whether the caller must also run Extrapolate, which holds for the cycle-offset and linear modes.
bool OrvoInterpolator::ProcessTime(float& time, float minTime, float maxTime, INFINITY_MODE after,
                                   INFINITY_MODE before) const {
    INFINITY_MODE mode;
    bool below;
    if (time < minTime) {
        mode = before;
        below = true;
    } else if (time > maxTime) {
        mode = after;
        below = false;
    } else {
        return false;
    }
    const float range = maxTime - minTime;
    switch (mode) {
        case INFINITY_CYCLE:
        case INFINITY_CYCLE_OFFSET:
            if (!(range > 0.0f)) {
                // No period: the nearer end key.
                time = below ? minTime : maxTime;
            } else if (below) {
                // Measured back from the end: with a range of 1 to 4, time -1 gives 4 - fmod(5, 3)
                // = 2. A whole number of periods below lands on the last key, whereas above the
                // range it lands on the first.
                time = maxTime - std::fmod(float(maxTime - time), range);
            } else {
                time = minTime + std::fmod(float(time - minTime), range);
            }
            return mode == INFINITY_CYCLE_OFFSET;
        case INFINITY_OSCILLATE: {
            if (!(range > 0.0f)) {
                time = below ? minTime : maxTime;
                return false;
            }
            // Measured from the far end, so odd passes run mirrored. With a range of 0 to 2, time
            // 3 gives d = 3, h = 1 and an odd pass, hence 2 - 1 = 1; time -1 also has d = 3 and
            // gives 0 + 1 = 1.
            float d = below ? float(maxTime - time) : float(time - minTime);
            float h = std::fmod(d, range);
            bool odd = std::fmod(std::trunc(float(d / range)), 2.0f) != 0.0f;
            if (below)
                time = odd ? minTime + h : maxTime - h;
            else
                time = odd ? maxTime - h : minTime + h;
            return false;
        }
        case INFINITY_LINEAR:
        case INFINITY_CONSTANT:
            time = below ? minTime : maxTime;
            return mode == INFINITY_LINEAR;
        default:
            // The time stays out of range, and GetValue's end tests then pick the nearer end key.
            return false;
    }
}

// Adds nothing in the base class, so without an override linear acts like constant and
// cycle-offset like a plain cycle.
void OrvoInterpolator::Extrapolate(void*, float, const OrvoInterpolatorKeyFrame*,
                                   const OrvoInterpolatorKeyFrame*, INFINITY_MODE, INFINITY_MODE) const {}

void OrvoInterpolator::Interpolate(void*, float, const OrvoInterpolatorKeyFrame*,
                                   const OrvoInterpolatorKeyFrame*) const {
    Report("false", "Invalid interpolator class", "OrvoInterpolator::Interpolate", __LINE__);
}

void OrvoInterpolator::Interpolate(void*, const OrvoInterpolatorKeyFrame*) const {
    Report("false", "Invalid interpolator class", "OrvoInterpolator::Interpolate", __LINE__);
}

void OrvoInterpolator::Interpolate(void*, float) const {
    Report("false", "Invalid interpolator class", "OrvoInterpolator::Interpolate", __LINE__);
}

// The buffer must hold 16 floats. They are zeroed and up to four defaults laid over them, so
// whatever the source does not write keeps a defined value. Times outside the source's range hold
// its end keys.
void OrvoInterpolator::Sample(const OrvoInterpolator* source, float time, float* buffer,
                              const float* defaults) {
    for (int i = 0; i < 16; ++i) buffer[i] = 0.0f;
    int dim = source->GetDimension();
    if (dim > 4) dim = 4;
    if (defaults)
        for (int i = 0; i < dim; ++i) buffer[i] = defaults[i];
    source->GetValue(buffer, time, INFINITY_CONSTANT, INFINITY_CONSTANT);
}

// Replaces the table with the union of all channel key times, sorted and free of duplicates thanks
// to InsertKeyFrame. Channels with keys at 0, 1, 2 and 0, 2, 3 give 0, 1, 2, 3. Without a
// controller the table ends up empty.
void OrvoInterpolator::CollectChannelTimes(const OrvoInterpolator* source) {
    SetKeyFrameCount(0);
    OrvoInterpolatorController* controller = const_cast<OrvoInterpolator*>(source)->GetController();
    if (!controller) return;
    // Placeholder data, overwritten by ConvertFromController. Its 64 bytes cover the largest key
    // data registered below, 48 bytes.
    static const float kZero[16] = {};
    for (const OrvoInterpolatorEntry& entry : controller->GetInterpolatorEntryList()) {
        const OrvoInterpolator* channel = entry.m_pInterpolator.Get();
        if (!channel) continue;
        for (int i = 0; i < channel->GetKeyFrameCount(); ++i)
            InsertKeyFrame(channel->GetKeyFrame(i)->GetTime(), kZero);
    }
}

// ---- cubic kinds ----

void OrvoInterpolatorCubic::ConvertFrom(const OrvoInterpolator* source, const float* defaults) {
    if (!source || source == this) return;
    // Controllers are tested first because their key times have to be gathered from the separate
    // channels.
    if (source->IsController())
        ConvertFromController(source, defaults);
    else if (source->IsKindOf(&classOrvoInterpolatorCubic))
        ConvertFromCubic(source);
    else
        ConvertFromKeys(source);
}

// The times must be collected before sampling. The whole source is then evaluated at each of them,
// so a channel without a key there contributes its value at that time.
void OrvoInterpolatorCubic::ConvertFromController(const OrvoInterpolator* source, const float* defaults) {
    CollectChannelTimes(source);
    float sample[16];
    for (int i = 0; i < m_nKeyFrameCount; ++i) {
        OrvoInterpolatorKeyFrame* key = GetKeyFrame(i);
        Sample(source, key->GetTime(), sample, defaults);
        MakeKeyData(key->GetData(), sample);
    }
}

// Makes one key per source key, at the same time. Leftover keys need no clearing because each time
// and its data are rewritten.
void OrvoInterpolatorCubic::ConvertFromKeys(const OrvoInterpolator* source) {
    SetKeyFrameCount(source->GetKeyFrameCount());
    float sample[16];
    for (int i = 0; i < m_nKeyFrameCount; ++i) {
        OrvoInterpolatorKeyFrame* key = GetKeyFrame(i);
        key->SetTime(source->GetKeyFrame(i)->GetTime());
        Sample(source, key->GetTime(), sample, nullptr);
        MakeKeyData(key->GetData(), sample);
    }
}

// ---- registered leaves ----

#define ORVO_DEFINE_INTERPOLATOR_LEAF(Name, Base, TypeName, KindName, Dim, DataSize) \
    ORVO_IMPLEMENT_DYNCREATE(Name, Base)                                             \
    OrvoInterpolatorDescription Name::s_Description = {                              \
        0, Dim, 4, 0, DataSize, &Name::class##Name, TypeName, KindName};

namespace Interpolator {
// The last argument is the key data size in bytes: 4 per component for step and linear, 12 per
// component for the cubic kinds, so hermite_3d needs 3 * 12 = 36. It must match what the class
// stores, since table strides and SetDescription depend on it.
ORVO_DEFINE_INTERPOLATOR_LEAF(OrvoInterpolatorStep1D, OrvoInterpolator, "step_1d", "Step", 1, 4)
ORVO_DEFINE_INTERPOLATOR_LEAF(OrvoInterpolatorStep2D, OrvoInterpolator, "step_2d", "Step", 2, 8)
ORVO_DEFINE_INTERPOLATOR_LEAF(OrvoInterpolatorStep3D, OrvoInterpolator, "step_3d", "Step", 3, 12)
ORVO_DEFINE_INTERPOLATOR_LEAF(OrvoInterpolatorStep4D, OrvoInterpolator, "step_4d", "Step", 4, 16)
ORVO_DEFINE_INTERPOLATOR_LEAF(OrvoInterpolatorLinear1D, OrvoInterpolator, "linear_1d", "Linear", 1, 4)
ORVO_DEFINE_INTERPOLATOR_LEAF(OrvoInterpolatorLinear2D, OrvoInterpolator, "linear_2d", "Linear", 2, 8)
ORVO_DEFINE_INTERPOLATOR_LEAF(OrvoInterpolatorLinear3D, OrvoInterpolator, "linear_3d", "Linear", 3, 12)
ORVO_DEFINE_INTERPOLATOR_LEAF(OrvoInterpolatorLinear4D, OrvoInterpolator, "linear_4d", "Linear", 4, 16)
ORVO_DEFINE_INTERPOLATOR_LEAF(OrvoInterpolatorHermite1D, OrvoInterpolatorCubic, "hermite_1d", "Hermite", 1,
                              12)
ORVO_DEFINE_INTERPOLATOR_LEAF(OrvoInterpolatorHermite2D, OrvoInterpolatorCubic, "hermite_2d", "Hermite", 2,
                              24)
ORVO_DEFINE_INTERPOLATOR_LEAF(OrvoInterpolatorHermite3D, OrvoInterpolatorCubic, "hermite_3d", "Hermite", 3,
                              36)
ORVO_DEFINE_INTERPOLATOR_LEAF(OrvoInterpolatorHermite4D, OrvoInterpolatorCubic, "hermite_4d", "Hermite", 4,
                              48)
ORVO_DEFINE_INTERPOLATOR_LEAF(OrvoInterpolatorBezier1D, OrvoInterpolatorCubic, "bezier_1d", "Bezier", 1, 12)
ORVO_DEFINE_INTERPOLATOR_LEAF(OrvoInterpolatorBezier2D, OrvoInterpolatorCubic, "bezier_2d", "Bezier", 2, 24)
ORVO_DEFINE_INTERPOLATOR_LEAF(OrvoInterpolatorBezier3D, OrvoInterpolatorCubic, "bezier_3d", "Bezier", 3, 36)
ORVO_DEFINE_INTERPOLATOR_LEAF(OrvoInterpolatorBezier4D, OrvoInterpolatorCubic, "bezier_4d", "Bezier", 4, 48)
}  // namespace Interpolator

// ---- easing curves ----

namespace {
// Square root as a times 1/sqrt(a). The input must not be negative, and a zero input relies on
// InvSqrt(0) being finite, because zero times infinity is NaN.
inline float RootOf(float a) {
    return a * OrvoMath::InvSqrt(a);
}
}  // namespace

float OrvoInterpolateType::CONSTANT(float) {
    return 0.0f;
}
float OrvoInterpolateType::LINEAR(float x) {
    return x;
}
float OrvoInterpolateType::LINEAR_BACK(float x) {
    return 1.0f - x;
}
// Triangle: 0 at both ends, 1 at x = 0.5, and 0.5 at x = 0.25.
float OrvoInterpolateType::LINEAR_GOBACK(float x) {
    return 1.0f - 2.0f * std::fabs(x - 0.5f);
}
float OrvoInterpolateType::SQUARE(float x) {
    return x * x;
}
float OrvoInterpolateType::CUBIC(float x) {
    return x * x * x;
}
float OrvoInterpolateType::QUARTIC(float x) {
    return x * x * x * x;
}
float OrvoInterpolateType::SQUARE_ROOT(float x) {
    return RootOf(x);
}
// std::pow yields NaN for a negative x with this fractional exponent, so x must be at least 0.
float OrvoInterpolateType::CUBIC_ROOT(float x) {
    return std::pow(x, 0.33333334f);
}
float OrvoInterpolateType::QUARTIC_ROOT(float x) {
    return std::pow(x, 0.25f);
}
float OrvoInterpolateType::PARABOLA(float x) {
    float d = 2.0f * (x - 0.5f);
    return 1.0f - d * d;
}
// Falls from 1 to 0 along a quarter circle, slowly at first: x = 0.6 gives 0.8. Beyond 1 the
// root's argument turns negative.
float OrvoInterpolateType::CIRCLE_1ST(float x) {
    return RootOf(1.0f - x * x);
}
float OrvoInterpolateType::CIRCLE_2ND(float x) {
    return 1.0f - RootOf(1.0f - x * x);
}
// x * (2 - x) equals 1 - (1 - x)^2, the same circle centred on x = 1. This one falls steeply at
// first: x = 0.4 gives 1 - 0.8 = 0.2.
float OrvoInterpolateType::CIRCLE_3RD(float x) {
    return 1.0f - RootOf(x * (2.0f - x));
}
float OrvoInterpolateType::CIRCLE_4TH(float x) {
    return RootOf(x * (2.0f - x));
}
float OrvoInterpolateType::SIN_H1(float x) {
    return std::sin(OrvoMath::PI * x);
}
// Equals 1 - sin(PI * x), so it dips from 1 to 0 at the middle and returns to 1.
float OrvoInterpolateType::SIN_H2(float x) {
    return std::sin(OrvoMath::PI * (x + 1.0f)) + 1.0f;
}
float OrvoInterpolateType::COS_H1(float x) {
    return (std::cos(OrvoMath::PI * x) + 1.0f) * 0.5f;
}
// The half-turn phase shift makes this the rising counterpart of COS_H1, from 0 to 1.
float OrvoInterpolateType::COS_H2(float x) {
    return (std::cos(OrvoMath::PI * (x + 1.0f)) + 1.0f) * 0.5f;
}
// A full period: 1 at both ends and 0 at x = 0.5.
float OrvoInterpolateType::COS(float x) {
    return (std::cos(OrvoMath::TWO_PI * x) + 1.0f) * 0.5f;
}
