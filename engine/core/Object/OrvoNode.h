#pragma once

// A renderable with a place in space: an optional local matrix relative to its parent, the
// operations that move, turn, scale and aim it, and the world matrix composed from its node
// ancestors. Matrices take row vectors (p' = p x M, translation in the fourth row); operations
// whose names begin with W work in the parent's axes (M = M x T), the others in the node's own
// axes (M = T x M). Angles are in radians.
//
// A node carries no matrix until an operation writes one: a missing matrix stands for the
// identity and costs no multiplication. World matrices are not cached; during the update and
// render passes the matrix stack carries them.
//
// A node also carries key-frame animation: controllers keyed by animation handle (and pending
// ones made by name whose animation has not arrived). During the update pass every node below
// an animated node takes the track named like itself from the nearest animated ancestor's
// controllers (or its own), blends the tracks by weight and writes the result into its local
// matrix; the controllers advance after the children have been updated. An animation-origin
// node turns its per-frame motion along chosen axes into deltas that a model node moves up
// into itself.

#include <list>
#include <map>

#include "Common/OrvoStdContainers.h"
#include "Math/OrvoAngles.h"
#include "Math/OrvoMat4.h"
#include "Math/OrvoQuat.h"
#include "Math/OrvoRotation.h"
#include "Math/OrvoVector.h"
#include "Object/OrvoRenderable.h"

class OrvoAnimationController;
class OrvoAnimationPtr;
class OrvoAnimationTrack;
class OrvoNodeKey;

class ORVO_EXPORT OrvoNode : public OrvoRenderable {
    ORVO_DECLARE_DYNCREATE(OrvoNode)

public:
    // Animation-origin axes (see SetAnimationOrigin).
    enum ORIGIN_FLAG { ORIGIN_X = 1, ORIGIN_Y = 2, ORIGIN_Z = 4, ORIGIN_Q = 8 };

    typedef OrvoStdMap<unsigned int, OrvoAnimationController*> AnimationMap;
    typedef OrvoStdList<OrvoAnimationController*> PendingList;

    OrvoNode();
    explicit OrvoNode(const OrvoString& name);
    // The renderable part, an own copy of the local matrix and the origin flags.
    OrvoNode(const OrvoNode& other);
    // The same onto this node, which keeps its place in its tree; the source is left as it
    // was (it keeps its matrix).
    OrvoNode& operator=(const OrvoNode& other);
    ~OrvoNode() override;

    // Animates the local matrix from the controllers in force, applies it to the top of the
    // matrix stack, visits the children, then advances this node's controllers.
    int Update(float time, bool originOnly, bool descend) override;
    // The renderable's begin, then the local matrix applied to the top of the matrix stack.
    void RenderBegin() override;

    // Sizes: 0 for a plain node; views and 2D objects answer theirs.
    virtual float GetWidth() const;
    virtual float GetHeight() const;
    virtual float GetDepth() const;
    // The local matrix times the world matrix of the nearest node ancestor, computed anew.
    virtual OrvoMat4A16 GetWorldMatrix() const;

    // The local matrix, made the identity first when the node has none.
    OrvoMat4A16& GetMatrix();
    void GetMatrix(OrvoMat4& out) const;
    void GetMatrix(OrvoMat4A16& out) const;
    bool HasMatrix() const { return m_pMatrix != nullptr; }
    void SetMatrix(const OrvoMat4& matrix);
    void SetMatrix(const OrvoMat4A16& matrix);
    // Drops the local matrix: the node stands at its parent's place again.
    void ReleaseMatrix();
    OrvoVec3 GetPosition() const;
    OrvoAngles GetAngles() const;
    // The other node's world transform in this node's frame.
    OrvoMat4A16 GetOffsetMatrix(const OrvoNode& other) const;
    // A point through the world, view and projection matrices of this node's view, divided by
    // w; zero without a view. The four-component form returns w undivided.
    OrvoVec3A16 ProjectVector(const OrvoVec3& point) const;
    OrvoVec4A16 ProjectVector(const OrvoVec4& point) const;

    void Identity();
    void MultMatrix(const OrvoMat4& matrix);
    void MultMatrix(const OrvoMat4A16& matrix);
    void WMultMatrix(const OrvoMat4& matrix);
    void WMultMatrix(const OrvoMat4A16& matrix);
    void RotateX(float angle);
    void RotateY(float angle);
    void RotateZ(float angle);
    // Rz(z) x Ry(y) x Rx(x) x M: RotateX, then RotateY, then RotateZ.
    void RotateXYZ(float x, float y, float z);
    void RotateXYZ(const OrvoVec3& angles) { RotateXYZ(angles.x, angles.y, angles.z); }
    void Rotate(const OrvoAngles& angles);
    void Rotate(const OrvoRotation& rotation);
    void Rotate(const OrvoQuat& rotation);
    void WRotateX(float angle);
    void WRotateY(float angle);
    void WRotateZ(float angle);
    // M x Rx(x) x Ry(y) x Rz(z).
    void WRotateXYZ(float x, float y, float z);
    void WRotateXYZ(const OrvoVec3& angles) { WRotateXYZ(angles.x, angles.y, angles.z); }
    void WRotate(const OrvoAngles& angles);
    void WRotate(const OrvoRotation& rotation);
    void WRotate(const OrvoQuat& rotation);
    // Along the node's own axes: the translation row moves by d times an axis row.
    void TranslateX(float d);
    void TranslateY(float d);
    void TranslateZ(float d);
    void Translate(float x, float y, float z);
    void Translate(const OrvoVec3& offset);
    // Along the parent's axes.
    void WTranslateX(float d);
    void WTranslateY(float d);
    void WTranslateZ(float d);
    void WTranslate(float x, float y, float z);
    void WTranslate(const OrvoVec3& offset);
    // The node's own axis rows scaled.
    void ScaleX(float s);
    void ScaleY(float s);
    void ScaleZ(float s);
    void Scale(float x, float y, float z);
    void Scale(const OrvoVec3& s) { Scale(s.x, s.y, s.z); }
    // One component of every row, the translation included, scaled.
    void WScaleX(float s);
    void WScaleY(float s);
    void WScaleZ(float s);
    // The components of the three axis rows scaled; the translation stays.
    void WScale(float x, float y, float z);
    void WScale(const OrvoVec3& s) { WScale(s.x, s.y, s.z); }
    // Replaces the matrix: the node at eye, its third axis towards target.
    void LookAt(const OrvoVec3& eye, const OrvoVec3& target, const OrvoVec3& up);

    // Clears the origin flags, then, when enabled, sets one for each of the upper-case letters
    // "X", "Y", "Z" and "Q" found in axes.
    void SetAnimationOrigin(bool enable, const OrvoString& axes);
    bool IsAnimationOrigin() const { return m_nOriginFlags != 0; }
    uint32_t GetAnimationOriginFlags() const { return m_nOriginFlags; }

    // The local matrix, the last origin keys and copies of the controllers onto the target
    // (whose own controllers go); the target's name, render settings, origin flags and
    // children stay.
    void CopyNodeTo(OrvoNode& target) const;

    // The node's controller for the animation, made when needed. By handle: null when no
    // animation has it. By name: when the manager has no such animation, the animation source
    // of that name (if any) starts loading and a pending controller is returned, which moves
    // among the others once its animation exists.
    OrvoAnimationController* CreateAnimation(const OrvoAnimationPtr& animation);
    OrvoAnimationController* CreateAnimation(unsigned int handle);
    OrvoAnimationController* CreateAnimation(const OrvoString& name);
    OrvoAnimationController* GetAnimation(unsigned int handle) const;
    OrvoAnimationController* GetAnimation(const OrvoAnimationPtr& animation) const;
    OrvoAnimationController* GetAnimation(const OrvoString& name) const;
    void RemoveAnimation(unsigned int handle);
    void RemoveAnimation(const OrvoAnimationPtr& animation);
    void RemoveAnimation(const OrvoString& name);
    void RemoveAllAnimations();
    const AnimationMap& GetAnimations() const { return m_mapAnimations; }
    const PendingList& GetPendingAnimations() const { return m_listPendingAnimations; }
    // The controllers of the animated node being updated; null outside the update pass.
    static const AnimationMap* GetCurrentAnimationList() { return ms_pCurrentAnimationList; }

protected:
    // The last key an origin node sampled from one animation.
    struct PreviousKey {
        float time;
        OrvoVec3 translate;
        OrvoQuat rotate;
    };
    typedef OrvoStdMap<unsigned int, PreviousKey> PreviousKeyMap;

    // Whether the world matrix is the local matrix times the parent node's, as GetWorldMatrix
    // computes it: a class that answers GetWorldMatrix its own way answers false, so that the
    // nodes below it ask it.
    virtual bool composesWorldMatrix() const { return true; }
    // Blends the tracks named like this node from the controllers in force into its matrix.
    virtual void updateAnimation(const AnimationMap& animations);
    // Advances the controllers after the children's update.
    int updateAfterChildren(float time, bool originOnly, int result) override;
    void advanceAnimations(float time, bool own);
    // The node's own step of the update pass: its local matrix onto the top of the stack.
    void updateNode();
    OrvoMat4A16& matrix();

    OrvoMat4A16* m_pMatrix;
    AnimationMap m_mapAnimations;
    PendingList m_listPendingAnimations;
    uint32_t m_nOriginFlags;
    PreviousKeyMap m_mapPreviousKeys;
    const AnimationMap* m_pSavedAnimationList;
    // This node made its own controllers the map in force for its update.
    bool m_bOwnAnimationList;

    static const AnimationMap* ms_pCurrentAnimationList;

private:
    OrvoAnimationController* addController(const OrvoAnimationPtr& animation);
    OrvoNodeKey originDelta(const OrvoAnimationTrack& track, const OrvoAnimationController& controller,
                            const OrvoNodeKey& key, const PreviousKeyMap& previous);
};
