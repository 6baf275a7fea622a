#include "GL/OrvoGLSurveyCost.h"

#include <algorithm>

double OrvoGLSurveyCost::Recent::UpperQuartile() const {
    std::array<double, kKept> sorted = seconds;
    const auto end = sorted.begin() + std::min(count, kKept);
    std::sort(sorted.begin(), end);
    return sorted[size_t(end - sorted.begin()) * 3 / 4];
}

bool OrvoGLSurveyCost::Wanted() {
    if (m_nRest == 0) return true;
    --m_nRest;
    return false;
}

void OrvoGLSurveyCost::Note(Frame frame, double took) {
    const double seconds = took + std::max(0.0, took - m_fLastSeconds);
    m_fLastSeconds = took;
    if (frame == Frame::Whole) {
        m_Whole.Add(seconds);
        m_nSinceWhole = 0;
        return;
    }
    ++m_nSinceWhole;
    if (frame == Frame::FirstSurveyed) return;
    m_Surveyed.Add(seconds);
    if (m_Surveyed.count < kTrialFrames) return;
    if (m_Whole.count < kRecheckFrames || m_nSinceWhole >= kRecheckEvery) {
        // Frames drawn whole on what the window shows now, not on an earlier screen.
        m_Whole = Recent();
        m_nRest = kRecheckFrames;
        return;
    }
    if (m_Surveyed.UpperQuartile() > m_Whole.UpperQuartile()) {
        // A new trial is judged by its own frames.
        m_nRest = m_nRestLength;
        m_nRestLength = std::min(2 * m_nRestLength, kLongestRest);
        m_Surveyed = Recent();
    } else {
        m_nRestLength = kShortestRest;
    }
}
