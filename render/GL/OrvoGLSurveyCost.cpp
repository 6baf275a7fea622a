#include "GL/OrvoGLSurveyCost.h"

#include <algorithm>

double OrvoGLSurveyCost::Recent::UpperQuartile() const {
    std::array<double, kKept> sorted = seconds;
    const auto end = sorted.begin() + std::min(count, kKept);
    std::sort(sorted.begin(), end);
    return sorted[size_t(end - sorted.begin()) * 3 / 4];
}

int OrvoGLSurveyCost::Recent::Rises() const {
    return int(std::count(rose.begin(), rose.begin() + std::min(count, kKept), true));
}

bool OrvoGLSurveyCost::Wanted() {
    if (m_nRest == 0) return true;
    --m_nRest;
    return false;
}

void OrvoGLSurveyCost::rest(int frames) {
    // The first whole frame would take what whole frames take: after a frame that took much less,
    // it would end late (a frame that waited for something else tells nothing of that).
    if (m_fLastSeconds + kRiseSlack >= m_fWholeTakes && !spike(m_fLastSeconds)) {
        m_nRest = frames;
        return;
    }
    m_nRestPending = frames;
    m_nPendingFrames = 0;
}

void OrvoGLSurveyCost::lose() {
    rest(m_nRestLength);
    m_nRestLength = std::min(2 * m_nRestLength, kLongestRest);
    // A new trial is judged by its own frames.
    m_Surveyed = Recent();
}

void OrvoGLSurveyCost::Note(Frame frame, double took) {
    const double rise = took - m_fLastSeconds;
    const double seconds = took + std::max(0.0, rise);
    const bool rose = rise > kRiseSlack && !spike(took);
    m_fLastSeconds = took;
    if (frame == Frame::Whole) {
        m_Whole.Add(seconds, rose);
        m_WholeTook.Add(took, false);
        m_fWholeTakes = m_WholeTook.UpperQuartile();
        m_nSinceWhole = 0;
        return;
    }
    ++m_nSinceWhole;
    if (m_nRestPending > 0) {
        if ((took + kRiseSlack >= m_fWholeTakes && !spike(took)) || ++m_nPendingFrames >= kTrialFrames) {
            m_nRest = m_nRestPending;
            m_nRestPending = 0;
        }
        return;
    }
    if (frame == Frame::FirstSurveyed) return;
    m_Surveyed.Add(seconds, rose);
    const bool wholeKnown = m_Whole.count >= kRecheckFrames;
    // Frames that end late where whole frames do not: the survey loses without waiting for its trial.
    const bool lateMore = wholeKnown && m_Surveyed.Rises() > m_Whole.Rises();
    if (m_Surveyed.count < kTrialFrames) {
        if (lateMore) lose();
        return;
    }
    if (!wholeKnown || m_nSinceWhole >= kRecheckEvery) {
        // Frames drawn whole on what the window shows now, not on an earlier screen.
        m_Whole = Recent();
        rest(kRecheckFrames);
        return;
    }
    if (lateMore || m_Surveyed.UpperQuartile() > m_Whole.UpperQuartile())
        lose();
    else
        m_nRestLength = kShortestRest;
}
