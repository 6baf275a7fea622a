#pragma once

// Vertex (morph) animation: whole vertex streams per key frame. A track is named after the
// entity whose mesh it deforms and declares the vertex count it was made for; it holds one key
// group per stream kind (positions, normals, colours, texture coordinates), each with key
// frames sorted by time that own a buffer of that stream at that time. Evaluating a track gives
// a vertex key: a binding of one interpolated buffer per stream (bound under the key type as
// stream index) and a weight. Entities blend the keys of their controllers with the key
// arithmetic and copy the result into their mesh.
//
// Besides the evaluation that makes new buffers every time, tracks can evaluate into a key
// whose buffers are reused when they fit and are held by that key alone, so a playing morph
// needs no allocation per frame.

#include <map>

#include "Animation/OrvoKeyFrameList.h"
#include "Buffer/OrvoBuffer.h"
#include "Buffer/OrvoVertexDeclaration.h"
#include "Common/OrvoExport.h"
#include "Common/OrvoHeap.h"
#include "Common/OrvoSharedPtr.h"
#include "Common/OrvoString.h"

class OrvoAnimation;
class OrvoVertexAnimationTrack;
class OrvoVertexKeyGroup;

enum ORVOVERTEXKEYTYPE {
    ORVOVERTEXKEYTYPE_POSITION = 0,  // three floats
    ORVOVERTEXKEYTYPE_NORMAL = 1,    // three floats, kept unit length
    ORVOVERTEXKEYTYPE_COLOR = 2,     // four bytes
    ORVOVERTEXKEYTYPE_TEXCOORD = 3,  // two floats
};

// A counted handle on a binding of blended streams, with the weight the blend has gathered.
class ORVO_EXPORT OrvoVertexKey : public OrvoSharedPtr<OrvoVertexBufferBinding> {
public:
    // A new empty binding, weight 1.
    OrvoVertexKey();
    // Share the binding, copy the weight.
    OrvoVertexKey(const OrvoVertexKey& other);
    OrvoVertexKey& operator=(const OrvoVertexKey& other);
    ~OrvoVertexKey() override;

    float GetWeight() const { return m_fWeight; }
    void SetWeight(float weight) { m_fWeight = weight; }
    // No stream bound.
    bool IsEmpty() const { return IsNull() || m_pRep->GetBufferCount() == 0; }

    // With factor 1 a key sharing the binding; otherwise new buffers, scaled.
    OrvoVertexKey operator*(float factor) const;
    // Scales every stream in place.
    OrvoVertexKey& operator*=(float factor);
    // Sums into new buffers where both keys have a stream.
    OrvoVertexKey operator+(const OrvoVertexKey& other) const;
    // Sums into this key's buffers.
    OrvoVertexKey& operator+=(const OrvoVertexKey& other);

    // Multiplies the components of one stream (by its index: 0 and 1 three floats, 2 four
    // bytes, 3 two floats) into output, made when null; input and output may be one buffer.
    static void scaleVertex(unsigned int stream, const OrvoVertexBufferPtr& input, float factor,
                            OrvoVertexBufferPtr& output);

protected:
    void destroy() override;

private:
    static void addInto(unsigned int stream, OrvoVertexBuffer& target, OrvoVertexBuffer& source,
                        bool normalize);
    float m_fWeight;
};

// One key frame: its time and the buffer of its stream (made by the constructor).
class ORVO_EXPORT OrvoVertexKeyFrame {
public:
    ORVO_HEAP_OPERATORS

    OrvoVertexKeyFrame(const OrvoVertexKeyGroup* group, float time);

    float GetTime() const { return m_fTime; }
    const OrvoVertexBufferPtr& GetBuffer() const { return m_pBuffer; }
    const OrvoVertexKeyGroup* GetKeyGroup() const { return m_pKeyGroup; }

private:
    const OrvoVertexKeyGroup* m_pKeyGroup;
    float m_fTime;
    OrvoVertexBufferPtr m_pBuffer;
};

class ORVO_EXPORT OrvoVertexKeyGroup {
public:
    ORVO_HEAP_OPERATORS

    OrvoVertexKeyGroup(OrvoVertexAnimationTrack* track, ORVOVERTEXKEYTYPE type);
    ~OrvoVertexKeyGroup();
    OrvoVertexKeyGroup(const OrvoVertexKeyGroup&) = delete;
    OrvoVertexKeyGroup& operator=(const OrvoVertexKeyGroup&) = delete;

    // 3, 3, 1, 2 for the four kinds; 4 for any other.
    static unsigned int GetKeyTypeDimension(ORVOVERTEXKEYTYPE type);

    OrvoVertexAnimationTrack* GetTrack() const { return m_pTrack; }
    ORVOVERTEXKEYTYPE GetKeyType() const { return m_eKeyType; }
    unsigned int GetKeyDimension() const { return m_nKeyDimension; }
    unsigned int GetNumKeyFrames() const { return unsigned(m_listKeyFrames.Num()); }
    OrvoVertexKeyFrame* GetKeyFrame(unsigned int index) const { return m_listKeyFrames[int(index)]; }
    float GetKeyFrameTimeMax() const { return m_listKeyFrames.EndTime(); }

    // As the node key groups: sorted insertion, the end raised by appends only.
    OrvoVertexKeyFrame* CreateKeyFrame(float time);
    void RemoveKeyFrame(float time);
    void RemoveAllKeyFrames();
    float GetKeyFramesAtTime(float time, OrvoVertexKeyFrame*& first, OrvoVertexKeyFrame*& second) const;
    // A new buffer with the stream at that time (unfilled without key frames).
    OrvoVertexBufferPtr GetInterpolatedKey(float time) const;
    // The same into out, which is reused when it has this group's size and made otherwise.
    void GetInterpolatedKey(float time, OrvoVertexBufferPtr& out) const;
    // out (first: := ; else +=) weight x the stream at that time, in one pass; normals are
    // made unit length before they are weighted. Out must have this group's size.
    void AccumulateInterpolatedKey(float time, float weight, OrvoVertexBuffer& out, bool first) const;

private:
    OrvoVertexBufferPtr makeBuffer() const;
    void interpolate(float time, OrvoVertexBuffer& out) const;

    OrvoVertexAnimationTrack* m_pTrack;
    ORVOVERTEXKEYTYPE m_eKeyType;
    unsigned int m_nKeyDimension;
    OrvoKeyFrameList<OrvoVertexKeyFrame> m_listKeyFrames;
};

class ORVO_EXPORT OrvoVertexAnimationTrack {
public:
    ORVO_HEAP_OPERATORS
    typedef std::map<ORVOVERTEXKEYTYPE, OrvoVertexKeyGroup*> KeyGroupMap;

    OrvoVertexAnimationTrack(OrvoAnimation* animation, const OrvoString& name, unsigned int vertexCount);
    ~OrvoVertexAnimationTrack();
    OrvoVertexAnimationTrack(const OrvoVertexAnimationTrack&) = delete;
    OrvoVertexAnimationTrack& operator=(const OrvoVertexAnimationTrack&) = delete;

    const OrvoString& GetName() const { return m_strName; }
    OrvoAnimation* GetParent() const { return m_pAnimation; }
    unsigned int GetNumVertices() const { return m_nNumVertices; }
    unsigned int GetNumKeyGroups() const { return unsigned(m_mapKeyGroups.size()); }
    const KeyGroupMap& GetKeyGroups() const { return m_mapKeyGroups; }

    OrvoVertexKeyGroup* CreateKeyGroup(ORVOVERTEXKEYTYPE type);
    OrvoVertexKeyGroup* GetKeyGroup(ORVOVERTEXKEYTYPE type) const;
    void RemoveKeyGroup(ORVOVERTEXKEYTYPE type);
    void RemoveAllKeyGroups();
    // A new key with a new buffer per group, weight 1.
    OrvoVertexKey GetInterpolatedVertexKey(float time) const;
    // Into key: afterwards it binds exactly this track's streams, reusing the buffers it held
    // alone under the same stream with the right size; its weight becomes 1.
    void GetInterpolatedVertexKey(float time, OrvoVertexKey& key) const;
    // A blend step in place: key (first: := ; else +=) weight x this track at that time, with
    // the key's buffers reused. A blend whose weights sum to 1 ends with FinishBlend.
    void AccumulateVertexKey(float time, float weight, OrvoVertexKey& key, bool first) const;
    // Makes the summed normals of a finished blend unit length.
    static void FinishBlend(OrvoVertexKey& key);

private:
    OrvoAnimation* m_pAnimation;
    OrvoString m_strName;
    unsigned int m_nNumVertices;
    KeyGroupMap m_mapKeyGroups;
};
