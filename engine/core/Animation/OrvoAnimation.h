#pragma once

// An animation: a resource holding node tracks and vertex tracks, found by the name of the
// node or entity they drive. Animations live in the animation manager; animation sources fill
// them (nothing is read when an animation itself loads). Playback state lives outside, in
// controllers: one per node and animation, with time (in frames, 60 per second), speed,
// weight, looping, waiting and fading. Controllers are small values without virtual calls.

#include "Animation/OrvoAnimationTrack.h"
#include "Animation/OrvoVertexAnimationTrack.h"
#include "Common/OrvoArray.h"
#include "Common/OrvoExport.h"
#include "Common/OrvoHashIndex.h"
#include "Common/OrvoHeap.h"
#include "Common/OrvoSingleton.h"
#include "Resource/OrvoResource.h"
#include "Resource/OrvoResourceHandle.h"
#include "Resource/OrvoResourceManager.h"

class ORVO_EXPORT OrvoAnimation : public OrvoResource {
public:
    ORVO_HEAP_OPERATORS

    OrvoAnimation(OrvoResourceManager* manager, const char* name, unsigned int handle, const char* group,
                  OrvoManualResourceLoader* loader, const OrvoNameValuePairList* params);
    ~OrvoAnimation() override;

    // The source that filled it.
    void SetOrigin(const OrvoString& origin) { m_strOrigin = origin; }
    const OrvoString& GetOrigin() const { return m_strOrigin; }

    // The existing track of that name, or a new one.
    OrvoAnimationTrack* CreateTrack(const OrvoString& name);
    OrvoAnimationTrack* GetTrack(const OrvoString& name) const;
    void RemoveTrack(const OrvoString& name);
    void RemoveAllTracks();
    unsigned int GetNumTracks() const { return unsigned(m_listTracks.Num()); }
    OrvoAnimationTrack* GetTrack(unsigned int index) const { return m_listTracks[int(index)]; }

    // The existing vertex track of that name (whatever its vertex count), or a new one.
    OrvoVertexAnimationTrack* CreateVertexTrack(const OrvoString& name, unsigned int vertexCount);
    OrvoVertexAnimationTrack* GetVertexTrack(const OrvoString& name) const;
    void RemoveVertexTrack(const OrvoString& name);
    void RemoveAllVertexTracks();
    unsigned int GetNumVertexTracks() const { return unsigned(m_listVertexTracks.Num()); }

    // The longest node track; vertex tracks do not count.
    float GetTimeMax() const;

protected:
    // Nothing to read: loaded at once.
    STATE loadBeginImpl(unsigned int flags) override;
    void loadEndImpl() override {}
    void unloadImpl() override {}
    void saveImpl(const OrvoString&, const OrvoString&) override {}
    unsigned int calculateSize() override { return 0; }

private:
    int findTrack(const OrvoString& name) const;
    int findVertexTrack(const OrvoString& name) const;

    OrvoString m_strOrigin;
    OrvoArray<OrvoAnimationTrack*> m_listTracks;
    OrvoHashIndex m_TrackIndex;
    OrvoArray<OrvoVertexAnimationTrack*> m_listVertexTracks;
    OrvoHashIndex m_VertexTrackIndex;
};

class ORVO_EXPORT OrvoAnimationPtr : public OrvoResourceHandleT<OrvoAnimation> {
public:
    using OrvoResourceHandleT<OrvoAnimation>::OrvoResourceHandleT;
    using OrvoResourceHandleT<OrvoAnimation>::operator=;
};

// The animations of the engine. It registers no resource type: animation files belong to the
// animation source manager.
class ORVO_EXPORT OrvoAnimationManager : public OrvoResourceManager,
                                         public OrvoSingleton<OrvoAnimationManager> {
public:
    OrvoAnimationManager();
    ~OrvoAnimationManager() override;

protected:
    OrvoResource* createImpl(const OrvoString& name, unsigned int handle, const OrvoString& group,
                             OrvoManualResourceLoader* loader, const OrvoNameValuePairList* params) override;
};

// The playback of one animation on one node.
class ORVO_EXPORT OrvoAnimationController {
public:
    ORVO_HEAP_OPERATORS

    // Frames per second of animation time.
    static constexpr float kFramesPerSecond = 60.0f;

    // By name: the animation is fetched from the manager on the first Update that finds it.
    explicit OrvoAnimationController(const OrvoString& name);
    // Shares the animation; the name becomes its resource name.
    explicit OrvoAnimationController(const OrvoAnimationPtr& animation);

    const OrvoString& GetName() const { return m_strName; }
    OrvoAnimationPtr GetAnimation() const { return m_pAnimation; }
    const OrvoAnimation* GetAnimationPtr() const { return m_pAnimation.Get(); }
    float GetTime() const { return m_fTime; }
    float GetSpeed() const { return m_fSpeed; }
    float GetWeight() const { return m_fWeight; }
    float GetWait() const { return m_fWait; }
    bool IsLoop() const { return m_bLoop; }
    bool IsStop() const { return m_bStop; }
    bool IsFading() const { return m_fFadeDuration > 0.0f; }
    // The cached length, taken from the animation first when it is still 0.
    float GetTimeMax();

    void SetTime(float time) { m_fTime = time; }

    OrvoAnimationController& Play(float startTime);
    OrvoAnimationController& Stop();
    OrvoAnimationController& Pause();
    OrvoAnimationController& Resume();
    OrvoAnimationController& Loop(bool loop);
    // Not limited: a negative speed plays backwards.
    OrvoAnimationController& Speed(float speed);
    // Kept in [0, 1].
    OrvoAnimationController& Weight(float weight);
    // A positive value adds to the wait; any other moves the time forward by its size.
    OrvoAnimationController& Wait(float frames);
    // Each only with a duration above 0; the end flag makes the end of the fade end the
    // controller.
    OrvoAnimationController& Fade(float target, float duration, bool endWithFade);
    OrvoAnimationController& FadeIn(float duration, bool endWithFade);
    OrvoAnimationController& FadeOut(float duration, bool endWithFade);

    // Advances by elapsed seconds; false when the controller has finished and its owner
    // should delete it.
    bool Update(float elapsed);

private:
    void advance(float dt);

    OrvoString m_strName;
    OrvoAnimationPtr m_pAnimation;
    float m_fSpeed;
    float m_fWeight;
    float m_fWait;
    bool m_bLoop;
    bool m_bStop;
    float m_fTime;
    float m_fTimeMax;
    float m_fFadeDuration;
    float m_fFadeTarget;
    bool m_bEndWithFade;
};
