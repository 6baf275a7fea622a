/*
 * Computes the scale, rotation and translation of a node at a given time from stored keys. A track
 * starts with neutral channels and lets its groups overwrite them in turn; each group finds the
 * keys around the time, blends them and spreads the packed result over its channel through a slot
 * table. Tracks own their groups and groups own their keys, so a pointer handed out is valid only
 * while its owner keeps the object.
 */
#include "Animation/OrvoAnimationTrack.h"

#include <cmath>

#include "Math/OrvoQuat.h"

namespace {

// Which of the four value slots feed which channel components, per key type: component c of
// the channel takes slot kSlots[type][c] (-1: not written).
const signed char kSlots[20][4] = {
    {0, -1, -1, -1}, {-1, 0, -1, -1}, {-1, -1, 0, -1}, {0, 1, -1, -1},  {-1, 0, 1, -1},
    {0, -1, 1, -1},  {0, 1, 2, -1},   {0, -1, -1, -1}, {-1, 0, -1, -1}, {-1, -1, 0, -1},
    {0, 1, 2, -1},   {0, 1, 2, -1},   {0, 1, 2, 3},    {0, -1, -1, -1}, {-1, 0, -1, -1},
    {-1, -1, 0, -1}, {0, 1, -1, -1},  {-1, 0, 1, -1},  {0, -1, 1, -1},  {0, 1, 2, -1},
};

// Equals the number of entries other than -1 in the same row of kSlots, so both tables must change
// together, along with the limit of 20 in the checks below.
const unsigned int kDimensions[20] = {1, 1, 1, 2, 2, 2, 3, 1, 1, 1, 3, 3, 4, 1, 1, 1, 2, 2, 2, 3};

// Relies on x, y, z and w lying next to each other as floats. The slot must be 0 to 3, so callers
// filter out -1 first.
float Slot(const OrvoVec4& v, int slot) {
    return (&v.x)[slot];
}

void SetSlot(OrvoVec4& v, int slot, float value) {
    (&v.x)[slot] = value;
}

// A unit quaternion from its x, y and z; w is implied and never negative.
OrvoQuat QuatFromXYZ(const OrvoVec4& v) {
    // For (0.6, 0, 0) w is the root of 0.64, 0.8. The absolute value keeps the root real when
    // rounding lifts the sum of squares slightly above 1.
    return OrvoQuat(v.x, v.y, v.z, std::sqrt(std::fabs(1.0f - v.x * v.x - v.y * v.y - v.z * v.z)));
}

OrvoQuat QuatOf(const OrvoVec4& v) {
    return OrvoQuat(v.x, v.y, v.z, v.w);
}

}  // namespace

// ---- key frames ----

OrvoKeyFrame::OrvoKeyFrame(const OrvoKeyGroup* group, float time)
    : m_pKeyGroup(group), m_fTime(time), m_vValue(0.0f, 0.0f, 0.0f, 0.0f) {}

void OrvoKeyFrame::SetTransform(float value) {
    m_vValue = OrvoVec4(value, 0.0f, 0.0f, 0.0f);
}

void OrvoKeyFrame::SetTransform(const OrvoVec2& value) {
    m_vValue = OrvoVec4(value.x, value.y, 0.0f, 0.0f);
}

void OrvoKeyFrame::SetTransform(const OrvoVec3& value) {
    m_vValue = OrvoVec4(value.x, value.y, value.z, 0.0f);
}

void OrvoKeyFrame::SetTransform(const OrvoVec4& value) {
    m_vValue = value;
}

void OrvoKeyFrame::GetTransform(OrvoVec2& out) const {
    out = OrvoVec2(m_vValue.x, m_vValue.y);
}

void OrvoKeyFrame::GetTransform(OrvoVec3& out) const {
    out = OrvoVec3(m_vValue.x, m_vValue.y, m_vValue.z);
}

// ---- key groups ----

OrvoKeyGroup::OrvoKeyGroup(OrvoAnimationTrack* track, ORVOKEYTYPE type)
    : m_pTrack(track), m_eKeyType(type), m_nKeyDimension(GetKeyTypeDimension(type)) {}

OrvoKeyGroup::~OrvoKeyGroup() {
    RemoveAllKeyFrames();
}

unsigned int OrvoKeyGroup::GetKeyTypeDimension(ORVOKEYTYPE type) {
    const unsigned int index = unsigned(type);
    // A negative type turns into a large unsigned number, so it also gets 4 instead of reading
    // outside the table.
    return index < 20 ? kDimensions[index] : 4u;
}

OrvoKeyFrame* OrvoKeyGroup::CreateKeyFrame(float time) {
    OrvoKeyFrame* key = new OrvoKeyFrame(this, time);
    // The list owns the key from here and deletes it itself if it cannot grow, so it must not be
    // deleted again on null. The time is passed to the constructor because Add sorts by it.
    return key != nullptr ? m_listKeyFrames.Add(key) : nullptr;
}

void OrvoKeyGroup::RemoveKeyFrame(float time) {
    // The comparison is exact, so a time that differs only by rounding removes nothing.
    m_listKeyFrames.Remove(time);
}

void OrvoKeyGroup::RemoveAllKeyFrames() {
    m_listKeyFrames.Clear();
}

float OrvoKeyGroup::GetKeyFramesAtTime(float time, OrvoKeyFrame*& first, OrvoKeyFrame*& second) const {
    return m_listKeyFrames.Around(time, first, second);
}

void OrvoKeyGroup::writeKey(const OrvoVec4& value, OrvoVec4& out) const {
    const unsigned int type = unsigned(m_eKeyType);
    if (type >= 20) return;
    // A SCALE_XZ value packed as (2, 3, 0, 0) sets x to 2 and z to 3; y keeps what the caller or
    // an earlier group put there.
    for (int c = 0; c < 4; ++c)
        if (kSlots[type][c] >= 0) SetSlot(out, c, Slot(value, kSlots[type][c]));
}

void OrvoKeyGroup::writeBlend(const OrvoVec4& a, const OrvoVec4& b, float t, OrvoVec4& out) const {
    OrvoVec4 blended(0.0f, 0.0f, 0.0f, 0.0f);
    switch (m_eKeyType) {
        case ORVOKEYTYPE_ROTATE_XYZ:
            return;  // written on keys only
        case ORVOKEYTYPE_ROTATE_QUAT3: {
            OrvoQuat q;
            // These keys hold three values, so w is rebuilt for both before the spherical blend.
            q.SLerp(QuatFromXYZ(a), QuatFromXYZ(b), t);
            blended = OrvoVec4(q.x, q.y, q.z, 0.0f);
            break;
        }
        case ORVOKEYTYPE_ROTATE_QUAT: {
            OrvoQuat q;
            q.SLerp(QuatOf(a), QuatOf(b), t);
            blended = OrvoVec4(q.x, q.y, q.z, q.w);
            break;
        }
        default:
            // Linear blend: 2 and 6 at t = 0.25 give 0.75 * 2 + 0.25 * 6 = 3.
            if (m_nKeyDimension == 1) {
                blended.x = (1.0f - t) * a.x + t * b.x;
            } else if (m_nKeyDimension == 2) {
                OrvoVec2 v;
                v.Lerp(OrvoVec2(a.x, a.y), OrvoVec2(b.x, b.y), t);
                blended = OrvoVec4(v.x, v.y, 0.0f, 0.0f);
            } else {
                OrvoVec3 v;
                v.Lerp(OrvoVec3(a.x, a.y, a.z), OrvoVec3(b.x, b.y, b.z), t);
                blended = OrvoVec4(v.x, v.y, v.z, 0.0f);
            }
            break;
    }
    // The blend is still packed in the leading slots, like a stored key, so the same table places
    // it.
    writeKey(blended, out);
}

void OrvoKeyGroup::GetInterpolatedKey(float time, OrvoVec4& out) const {
    OrvoKeyFrame *first, *second;
    const float t = GetKeyFramesAtTime(time, first, second);
    // Leaves out untouched, so the channel keeps its starting value or an earlier group's.
    if (first == nullptr) return;
    // With keys at 10 and 20, time 15 gives 0.5, while 25 gives the last key with 0. Any other
    // factor means two keys with different times, so second is not null in the blend.
    if (t == 0.0f)
        writeKey(first->GetTransform(), out);
    else
        writeBlend(first->GetTransform(), second->GetTransform(), t, out);
}

// ---- tracks ----

OrvoAnimationTrack::OrvoAnimationTrack(OrvoAnimation* animation, const OrvoString& name)
    : m_pAnimation(animation), m_strName(name) {}

OrvoAnimationTrack::~OrvoAnimationTrack() {
    RemoveAllKeyGroups();
}

OrvoKeyGroup* OrvoAnimationTrack::CreateKeyGroup(ORVOKEYTYPE type) {
    KeyGroupMap::iterator found = m_mapKeyGroups.find(type);
    // Keys added through this pointer join those already in the group.
    if (found != m_mapKeyGroups.end()) return found->second;
    OrvoKeyGroup* group = new OrvoKeyGroup(this, type);
    if (group != nullptr) m_mapKeyGroups[type] = group;
    return group;
}

OrvoKeyGroup* OrvoAnimationTrack::GetKeyGroup(ORVOKEYTYPE type) const {
    KeyGroupMap::const_iterator found = m_mapKeyGroups.find(type);
    return found != m_mapKeyGroups.end() ? found->second : nullptr;
}

void OrvoAnimationTrack::RemoveKeyGroup(ORVOKEYTYPE type) {
    KeyGroupMap::iterator found = m_mapKeyGroups.find(type);
    if (found == m_mapKeyGroups.end()) return;
    // Must come before the erase, which destroys the map entry holding the pointer.
    delete found->second;
    m_mapKeyGroups.erase(found);
}

void OrvoAnimationTrack::RemoveAllKeyGroups() {
    for (KeyGroupMap::value_type& entry : m_mapKeyGroups) delete entry.second;
    m_mapKeyGroups.clear();
}

float OrvoAnimationTrack::GetTimeMax() const {
    // Starting at 0 means groups that end at negative times do not count.
    float end = 0.0f;
    for (const KeyGroupMap::value_type& entry : m_mapKeyGroups)
        if (entry.second->GetKeyFrameTimeMax() > end) end = entry.second->GetKeyFrameTimeMax();
    return end;
}

OrvoNodeKey OrvoAnimationTrack::GetInterpolatedNodeKey(float time) const {
    OrvoVec4 scale(1.0f, 1.0f, 1.0f, 0.0f), rotate(0.0f, 0.0f, 0.0f, 1.0f), translate(0.0f, 0.0f, 0.0f, 0.0f);
    // Later types win where they overlap: SCALE (6) comes after SCALE_X (0) and replaces its x.
    for (const KeyGroupMap::value_type& entry : m_mapKeyGroups) {
        const unsigned int type = unsigned(entry.first);
        // A type above 19 also selects translate here, but the next check keeps it from writing.
        OrvoVec4& channel = type <= 6 ? scale : (type <= 12 ? rotate : translate);
        if (type < 20) entry.second->GetInterpolatedKey(time, channel);
    }
    // The node key takes translation before rotation, unlike the channel order above.
    return OrvoNodeKey(OrvoVec3(scale.x, scale.y, scale.z), OrvoVec3(translate.x, translate.y, translate.z),
                       OrvoQuat(rotate.x, rotate.y, rotate.z, rotate.w));
}
