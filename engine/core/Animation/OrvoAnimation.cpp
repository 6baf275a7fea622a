/*
 * Holds animations as lists of tracks found by name, and controllers that play them. Each track
 * list is paired with a hash index from name key to list position, so creating, finding and
 * removing a track touches both together. A controller takes its animation directly or looks it up
 * by name in the manager singleton, reads its length from the longest track, and then moves its
 * time and weight on each Update call. The setters return the controller itself so that calls can
 * be chained; times, waits and fades are counted in frames.
 */
#include "Animation/OrvoAnimation.h"

#include <cmath>

#include "Common/OrvoStringUtil.h"

namespace {

// Different names may share a key; the lookups settle that by comparing the names themselves.
const int kTrackHashSize = 1024;

int KeyOf(const OrvoString& name) {
    return int(OrvoStringUtil::Hash(name));
}

}  // namespace

// ---- animations ----

OrvoAnimation::OrvoAnimation(OrvoResourceManager* manager, const char* name, unsigned int handle,
                             const char* group, OrvoManualResourceLoader* loader,
                             const OrvoNameValuePairList* params)
    : OrvoResource(manager, name, group, handle, loader, params),
      m_listTracks(16),
      m_TrackIndex(kTrackHashSize, kTrackHashSize),
      m_listVertexTracks(16),
      m_VertexTrackIndex(kTrackHashSize, kTrackHashSize) {}

OrvoAnimation::~OrvoAnimation() {
    RemoveAllTracks();
    RemoveAllVertexTracks();
}

// Nothing is read here: the state is loaded at once, and tracks come from the create calls.
OrvoResource::STATE OrvoAnimation::loadBeginImpl(unsigned int) {
    return STATE_LOADED;
}

// Walks the index entries under the name's key and returns the list position of the track whose
// name matches, or -1. The bound check keeps an index entry beyond the list from being
// dereferenced.
int OrvoAnimation::findTrack(const OrvoString& name) const {
    for (int i = m_TrackIndex.First(KeyOf(name)); i != -1; i = m_TrackIndex.Next(i))
        if (i < m_listTracks.Num() && OrvoString::Cmp(m_listTracks[i]->GetName().c_str(), name.c_str()) == 0)
            return i;
    return -1;
}

int OrvoAnimation::findVertexTrack(const OrvoString& name) const {
    for (int i = m_VertexTrackIndex.First(KeyOf(name)); i != -1; i = m_VertexTrackIndex.Next(i))
        if (i < m_listVertexTracks.Num() &&
            OrvoString::Cmp(m_listVertexTracks[i]->GetName().c_str(), name.c_str()) == 0)
            return i;
    return -1;
}

// A name is kept once: asking again returns the existing track. The animation owns the track and
// deletes it on removal or destruction, so callers must not keep the pointer past that.
OrvoAnimationTrack* OrvoAnimation::CreateTrack(const OrvoString& name) {
    const int found = findTrack(name);
    if (found >= 0) return m_listTracks[found];
    OrvoAnimationTrack* track = new OrvoAnimationTrack(this, name);
    if (track == nullptr) return nullptr;
    const int at = m_listTracks.Append(track);
    // A failed append leaves the track in neither list nor index, so it is freed here.
    if (at < 0) {
        delete track;
        return nullptr;
    }
    m_TrackIndex.Add(KeyOf(name), at);
    return track;
}

OrvoAnimationTrack* OrvoAnimation::GetTrack(const OrvoString& name) const {
    const int found = findTrack(name);
    return found >= 0 ? m_listTracks[found] : nullptr;
}

void OrvoAnimation::RemoveTrack(const OrvoString& name) {
    const int found = findTrack(name);
    if (found < 0) return;
    delete m_listTracks[found];
    m_listTracks.RemoveIndex(found);
    // The entry is taken out with the same key and position it was added under.
    m_TrackIndex.RemoveIndex(KeyOf(name), found);
}

void OrvoAnimation::RemoveAllTracks() {
    for (OrvoAnimationTrack* track : m_listTracks) delete track;
    m_listTracks.Clear();
    m_TrackIndex.Clear();
}

// For a name already present the existing track comes back and vertexCount is ignored.
OrvoVertexAnimationTrack* OrvoAnimation::CreateVertexTrack(const OrvoString& name, unsigned int vertexCount) {
    const int found = findVertexTrack(name);
    if (found >= 0) return m_listVertexTracks[found];
    OrvoVertexAnimationTrack* track = new OrvoVertexAnimationTrack(this, name, vertexCount);
    if (track == nullptr) return nullptr;
    const int at = m_listVertexTracks.Append(track);
    if (at < 0) {
        delete track;
        return nullptr;
    }
    m_VertexTrackIndex.Add(KeyOf(name), at);
    return track;
}

OrvoVertexAnimationTrack* OrvoAnimation::GetVertexTrack(const OrvoString& name) const {
    const int found = findVertexTrack(name);
    return found >= 0 ? m_listVertexTracks[found] : nullptr;
}

void OrvoAnimation::RemoveVertexTrack(const OrvoString& name) {
    const int found = findVertexTrack(name);
    if (found < 0) return;
    delete m_listVertexTracks[found];
    m_listVertexTracks.RemoveIndex(found);
    m_VertexTrackIndex.RemoveIndex(KeyOf(name), found);
}

void OrvoAnimation::RemoveAllVertexTracks() {
    for (OrvoVertexAnimationTrack* track : m_listVertexTracks) delete track;
    m_listVertexTracks.Clear();
    m_VertexTrackIndex.Clear();
}

// The latest end among the ordinary tracks, 0 when there are none; vertex tracks do not count
// towards it.
float OrvoAnimation::GetTimeMax() const {
    float end = 0.0f;
    for (const OrvoAnimationTrack* track : m_listTracks)
        if (track->GetTimeMax() > end) end = track->GetTimeMax();
    return end;
}

// ---- the manager ----

OrvoAnimationManager::OrvoAnimationManager() {}

OrvoAnimationManager::~OrvoAnimationManager() {
    RemoveAll();
}

OrvoResource* OrvoAnimationManager::createImpl(const OrvoString& name, unsigned int handle,
                                               const OrvoString& group, OrvoManualResourceLoader* loader,
                                               const OrvoNameValuePairList* params) {
    return new OrvoAnimation(this, name.c_str(), handle, group.c_str(), loader, params);
}

// ---- controllers ----

OrvoAnimationController::OrvoAnimationController(const OrvoString& name)
    : m_strName(name),
      m_fSpeed(1.0f),
      m_fWeight(1.0f),
      m_fWait(0.0f),
      m_bLoop(false),
      m_bStop(true),
      m_fTime(0.0f),
      m_fTimeMax(0.0f),
      m_fFadeDuration(0.0f),
      m_fFadeTarget(0.0f),
      m_bEndWithFade(false) {}

OrvoAnimationController::OrvoAnimationController(const OrvoAnimationPtr& animation)
    : OrvoAnimationController(animation.IsNull() ? OrvoString() : animation->GetName()) {
    m_pAnimation = animation;
}

// Zero means not known yet. Once read, the length is kept, so tracks added later are noticed only
// when Play reads it again.
float OrvoAnimationController::GetTimeMax() {
    if (m_fTimeMax == 0.0f && !m_pAnimation.IsNull()) m_fTimeMax = m_pAnimation->GetTimeMax();
    return m_fTimeMax;
}

// Leaves waits, fades and weight as they are. To play backwards without looping, startTime must be
// above 0, or the first step ends it.
OrvoAnimationController& OrvoAnimationController::Play(float startTime) {
    m_fTime = startTime;
    m_fTimeMax = m_pAnimation.IsNull() ? 0.0f : m_pAnimation->GetTimeMax();
    m_bStop = false;
    return *this;
}

OrvoAnimationController& OrvoAnimationController::Stop() {
    m_fTime = 0.0f;
    m_bStop = true;
    return *this;
}

// Unlike Stop, keeps the time, so Resume goes on from there.
OrvoAnimationController& OrvoAnimationController::Pause() {
    m_bStop = true;
    return *this;
}

OrvoAnimationController& OrvoAnimationController::Resume() {
    m_bStop = false;
    return *this;
}

OrvoAnimationController& OrvoAnimationController::Loop(bool loop) {
    m_bLoop = loop;
    return *this;
}

OrvoAnimationController& OrvoAnimationController::Speed(float speed) {
    m_fSpeed = speed;
    return *this;
}

OrvoAnimationController& OrvoAnimationController::Weight(float weight) {
    m_fWeight = weight < 0.0f ? 0.0f : (weight > 1.0f ? 1.0f : weight);
    return *this;
}

// Positive waits add up: two calls with 5 hold the time for 10 frames. A negative value skips
// ahead instead: -5 moves the time forward by 5.
OrvoAnimationController& OrvoAnimationController::Wait(float frames) {
    if (frames > 0.0f)
        m_fWait += frames;
    else
        m_fTime -= frames;
    return *this;
}

OrvoAnimationController& OrvoAnimationController::Fade(float target, float duration, bool endWithFade) {
    // Written as a negation so that NaN is turned away along with zero and negative durations,
    // leaving any running fade untouched.
    if (!(duration > 0.0f)) return *this;
    m_fFadeTarget = target;
    m_fFadeDuration = duration;
    m_bEndWithFade = endWithFade;
    return *this;
}

OrvoAnimationController& OrvoAnimationController::FadeIn(float duration, bool endWithFade) {
    if (!(duration > 0.0f)) return *this;
    // The weight drops to 0 only once the duration is known to be usable; otherwise a refused fade
    // would leave the animation invisible.
    m_fWeight = 0.0f;
    return Fade(1.0f, duration, endWithFade);
}

OrvoAnimationController& OrvoAnimationController::FadeOut(float duration, bool endWithFade) {
    return Fade(0.0f, duration, endWithFade);
}

// Moves the time by dt frames and handles running past either end: clamp and stop, or wrap when
// looping. A time exactly at an end is not past it.
void OrvoAnimationController::advance(float dt) {
    m_fTime += dt;
    if (dt > 0.0f && m_fTime > m_fTimeMax) {
        if (!m_bLoop) {
            m_fTime = m_fTimeMax;
            m_bStop = true;
        } else if (m_fTimeMax > 0.0f) {
            // A step of many lengths at once is brought near first, so the loop stays short.
            if (m_fTime > m_fTimeMax * 64.0f) m_fTime = std::fmod(m_fTime, m_fTimeMax) + m_fTimeMax;
            while (m_fTime > m_fTimeMax) m_fTime -= m_fTimeMax;
        }
    } else if (dt < 0.0f && m_fTime < 0.0f) {
        if (!m_bLoop) {
            m_fTime = 0.0f;
            m_bStop = true;
        } else if (m_fTimeMax > 0.0f) {
            // fmod keeps the sign of the time, and one more length is taken off so the loop below
            // finishes the wrap. With length 10 and time -1005: -5, then -15, and two additions
            // give 5, as stepping all the way would.
            if (m_fTime < -m_fTimeMax * 64.0f) m_fTime = std::fmod(m_fTime, m_fTimeMax) - m_fTimeMax;
            while (m_fTime < 0.0f) m_fTime += m_fTimeMax;
        }
    }
}

// Returns false only in the update that completes a fade set to end with it; the time is not
// advanced then. A negative speed runs the time backwards, while fades and waits use the step's
// size and still count down.
bool OrvoAnimationController::Update(float elapsed) {
    const float dt = elapsed * m_fSpeed * kFramesPerSecond;
    const float size = std::fabs(dt);
    if (m_pAnimation.IsNull()) {
        if (OrvoAnimationManager* manager = OrvoAnimationManager::GetSingletonPtr()) {
            // Tried again on each update while the animation is null, so a controller may be named
            // before its animation can be found.
            m_pAnimation = manager->Get(m_strName, OrvoString());
            if (!m_pAnimation.IsNull()) m_fTimeMax = m_pAnimation->GetTimeMax();
        }
    }
    if (m_fFadeDuration > 0.0f) {
        // Computed before the duration shrinks, which keeps the fade linear: from 0 to 1 over 10
        // frames in steps of 2, the first adds 1/10*2 = 0.2, the next 0.8/8*2 = 0.2.
        const float step = (m_fFadeTarget - m_fWeight) / m_fFadeDuration * size;
        m_fFadeDuration -= size;
        if (m_fFadeDuration <= 0.0f) {
            // Set exactly, so rounding or a step longer than the rest cannot miss the target.
            m_fWeight = m_fFadeTarget;
            m_fFadeDuration = 0.0f;
            if (m_bEndWithFade) return false;
        } else {
            m_fWeight += step;
        }
    }
    // Tested after the fade, so a stopped or paused controller still fades.
    if (m_bStop) return true;
    if (m_fWait > 0.0f) {
        m_fWait -= size;
        // The part of a step beyond the wait is dropped: with 3 frames left and a step of 5, the
        // time first moves on the next update.
        if (m_fWait < 0.0f) m_fWait = 0.0f;
        return true;
    }
    advance(dt);
    return true;
}
