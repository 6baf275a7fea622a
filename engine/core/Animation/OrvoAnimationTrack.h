#pragma once

// Node animation as stored: a track per animated node, named after it, holding one key group
// per key type (scale, rotation or translation, whole or by components); each group holds its
// key frames sorted by time. Evaluating a track at a time (in frames) gives the node key that
// nodes blend by weight and turn into their local matrix. Evaluation allocates nothing.

#include <map>

#include "Animation/OrvoKeyFrameList.h"
#include "Animation/OrvoNodeKey.h"
#include "Common/OrvoExport.h"
#include "Common/OrvoHeap.h"
#include "Common/OrvoString.h"
#include "Math/OrvoVector.h"

class OrvoAnimation;
class OrvoAnimationTrack;
class OrvoKeyGroup;

// What a key group animates; the channel follows from the range (0-6 scale, 7-12 rotation,
// 13-19 translation).
enum ORVOKEYTYPE {
    ORVOKEYTYPE_SCALE_X = 0,
    ORVOKEYTYPE_SCALE_Y = 1,
    ORVOKEYTYPE_SCALE_Z = 2,
    ORVOKEYTYPE_SCALE_XY = 3,
    ORVOKEYTYPE_SCALE_YZ = 4,
    ORVOKEYTYPE_SCALE_XZ = 5,
    ORVOKEYTYPE_SCALE = 6,
    ORVOKEYTYPE_ROTATE_X = 7,
    ORVOKEYTYPE_ROTATE_Y = 8,
    ORVOKEYTYPE_ROTATE_Z = 9,
    ORVOKEYTYPE_ROTATE_XYZ = 10,
    ORVOKEYTYPE_ROTATE_QUAT3 = 11,
    ORVOKEYTYPE_ROTATE_QUAT = 12,
    ORVOKEYTYPE_TRANSLATE_X = 13,
    ORVOKEYTYPE_TRANSLATE_Y = 14,
    ORVOKEYTYPE_TRANSLATE_Z = 15,
    ORVOKEYTYPE_TRANSLATE_XY = 16,
    ORVOKEYTYPE_TRANSLATE_YZ = 17,
    ORVOKEYTYPE_TRANSLATE_XZ = 18,
    ORVOKEYTYPE_TRANSLATE = 19,
};

// One key: a time and up to four components (only the group's dimension counts).
class ORVO_EXPORT OrvoKeyFrame {
public:
    ORVO_HEAP_OPERATORS

    OrvoKeyFrame(const OrvoKeyGroup* group, float time);

    float GetTime() const { return m_fTime; }
    const OrvoKeyGroup* GetKeyGroup() const { return m_pKeyGroup; }
    const OrvoVec4& GetTransform() const { return m_vValue; }
    // The leading slots take the components, the rest become 0.
    void SetTransform(float value);
    void SetTransform(const OrvoVec2& value);
    void SetTransform(const OrvoVec3& value);
    void SetTransform(const OrvoVec4& value);
    void GetTransform(float& out) const { out = m_vValue.x; }
    void GetTransform(OrvoVec2& out) const;
    void GetTransform(OrvoVec3& out) const;
    void GetTransform(OrvoVec4& out) const { out = m_vValue; }

private:
    const OrvoKeyGroup* m_pKeyGroup;
    float m_fTime;
    OrvoVec4 m_vValue;
};

// The key frames of one key type, sorted by time (equal times allowed).
class ORVO_EXPORT OrvoKeyGroup {
public:
    ORVO_HEAP_OPERATORS

    OrvoKeyGroup(OrvoAnimationTrack* track, ORVOKEYTYPE type);
    ~OrvoKeyGroup();
    OrvoKeyGroup(const OrvoKeyGroup&) = delete;
    OrvoKeyGroup& operator=(const OrvoKeyGroup&) = delete;

    static unsigned int GetKeyTypeDimension(ORVOKEYTYPE type);

    OrvoAnimationTrack* GetTrack() const { return m_pTrack; }
    ORVOKEYTYPE GetKeyType() const { return m_eKeyType; }
    unsigned int GetKeyDimension() const { return m_nKeyDimension; }
    unsigned int GetNumKeyFrames() const { return unsigned(m_listKeyFrames.Num()); }
    OrvoKeyFrame* GetKeyFrame(unsigned int index) const { return m_listKeyFrames[int(index)]; }
    // The time of the latest key appended at the end; removing keys does not lower it.
    float GetKeyFrameTimeMax() const { return m_listKeyFrames.EndTime(); }

    // Appended after the end, else inserted before the first key not earlier than time.
    OrvoKeyFrame* CreateKeyFrame(float time);
    // Every key at exactly that time.
    void RemoveKeyFrame(float time);
    void RemoveAllKeyFrames();
    // The keys around time and the blend factor from the first toward the second; both are
    // the first (last) key with 0 before (after) the ends or on a key; null without keys.
    float GetKeyFramesAtTime(float time, OrvoKeyFrame*& first, OrvoKeyFrame*& second) const;
    // Writes this group's components for that time into out; nothing without keys.
    void GetInterpolatedKey(float time, OrvoVec4& out) const;

private:
    void writeKey(const OrvoVec4& value, OrvoVec4& out) const;
    void writeBlend(const OrvoVec4& a, const OrvoVec4& b, float t, OrvoVec4& out) const;

    OrvoAnimationTrack* m_pTrack;
    ORVOKEYTYPE m_eKeyType;
    unsigned int m_nKeyDimension;
    OrvoKeyFrameList<OrvoKeyFrame> m_listKeyFrames;
};

// The key groups that drive one node, by key type in ascending order.
class ORVO_EXPORT OrvoAnimationTrack {
public:
    ORVO_HEAP_OPERATORS
    typedef std::map<ORVOKEYTYPE, OrvoKeyGroup*> KeyGroupMap;

    OrvoAnimationTrack(OrvoAnimation* animation, const OrvoString& name);
    ~OrvoAnimationTrack();
    OrvoAnimationTrack(const OrvoAnimationTrack&) = delete;
    OrvoAnimationTrack& operator=(const OrvoAnimationTrack&) = delete;

    const OrvoString& GetName() const { return m_strName; }
    OrvoAnimation* GetParent() const { return m_pAnimation; }
    unsigned int GetNumKeyGroups() const { return unsigned(m_mapKeyGroups.size()); }
    const KeyGroupMap& GetKeyGroups() const { return m_mapKeyGroups; }

    // The existing group of that type, or a new one.
    OrvoKeyGroup* CreateKeyGroup(ORVOKEYTYPE type);
    OrvoKeyGroup* GetKeyGroup(ORVOKEYTYPE type) const;
    void RemoveKeyGroup(ORVOKEYTYPE type);
    void RemoveAllKeyGroups();
    // The largest end time of the groups; 0 without groups.
    float GetTimeMax() const;
    // Scale 1, rotation (0, 0, 0, 1) and translation 0, overwritten channel by channel by
    // the groups in key type order.
    OrvoNodeKey GetInterpolatedNodeKey(float time) const;

private:
    OrvoAnimation* m_pAnimation;
    OrvoString m_strName;
    KeyGroupMap m_mapKeyGroups;
};
