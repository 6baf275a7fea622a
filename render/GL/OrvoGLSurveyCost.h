#pragma once

// What a window's frames cost with the survey and without it, and so whether its next frame is
// surveyed (OrvoGLRenderWindow). A survey spends the main thread to spare a software driver the
// pixels that did not change: it pays on a screen that stands still or changes in a corner, and
// costs more than it spares where the picture moves almost everywhere or the driver draws the
// whole picture quickly. So each frame is timed as the window shows it (survey, drawing and
// present), and the two ways are compared by the upper quartile of their last kKept frames: a
// screen is late by its slow frames (a survey that spares the frames that change nothing but
// makes each frame that changes slower loses), while a few frames that made a program or waited
// for the processor do not decide. Frames begin at the frame rate's pace, so a frame ends after
// the last one by the pace plus what it takes more than the last one took: a frame counts what it
// took and, on top, what it took more than the frame before it (whichever way that was made), so
// that a survey whose spared frames alternate with frames that change (a sky that moves at half
// the frame rate behind still windows) loses to frames drawn whole that each take as long. While surveyed
// frames take longer than frames drawn whole, the survey rests (kShortestRest frames, twice as long each time
// it loses again, up to kLongestRest) and is then tried for kTrialFrames frames; while it pays,
// kRecheckFrames frames are drawn whole every kRecheckEvery frames and stand for the whole frames from then
// on, so that the comparison follows the screen. A survey that had no frame to compare with (the first after
// a rest) draws its frame whole whatever it costs and is left out. The picture is the same either way; only
// what the frames cost differs.

#include <array>
#include <cstddef>

class OrvoGLSurveyCost {
public:
    enum class Frame {
        Surveyed,       // surveyed and compared with the last survey
        FirstSurveyed,  // surveyed with nothing to compare with
        Whole,          // drawn whole without a survey
    };

    static constexpr int kKept = 16;
    static constexpr int kTrialFrames = 8;
    static constexpr int kShortestRest = 16;
    static constexpr int kLongestRest = 480;
    static constexpr int kRecheckEvery = 240;
    static constexpr int kRecheckFrames = 5;

    // Whether the next frame is surveyed; a frame that is not counts down a rest.
    bool Wanted();
    // The frame just shown: how it was made and how long it took, in seconds.
    void Note(Frame frame, double seconds);

private:
    // The times of the last kKept frames of one way.
    struct Recent {
        std::array<double, kKept> seconds{};
        int count = 0;  // frames noted, the last kKept of them kept
        void Add(double time) { seconds[std::size_t(count++ % kKept)] = time; }
        // The time three quarters of the kept frames take at most.
        double UpperQuartile() const;
    };

    Recent m_Surveyed, m_Whole;
    double m_fLastSeconds = 0.0;  // what the frame before took
    int m_nRest = 0;              // frames still drawn whole before the survey is tried again
    int m_nRestLength = kShortestRest;
    int m_nSinceWhole = 0;  // surveyed frames since the last frame drawn whole
};
