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
//
// A frame ends late (over 20 ms after the one before at 60 frames a second) when it takes about
// kRiseSlack more than the frame before it. A survey makes such frames where a frame that changes
// follows one it spared (a list that scrolls, a caret that blinks): the spared frame takes next to
// nothing, the next one the survey, its pieces and the present. So each frame also notes whether it
// rose so (a frame that takes several times what a whole frame takes waited for something else, a
// program made or the processor busy, and is late either way: it is not counted), and a survey
// whose kept frames rose so more often than the whole frames' loses at once, within its trial too:
// a trial costs at most the one frame that ends it. And a way starts after a frame that took about
// what its first frame will (a rest or a recheck waits, at most kTrialFrames frames, for a surveyed
// frame that took within kRiseSlack of what whole frames take), so that the change of way does not
// itself make a frame late.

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
    static constexpr double kRiseSlack = 0.003;
    // Over this many times what whole frames take, a frame waited for something else.
    static constexpr double kSpikeFactor = 3.0;

    // Whether the next frame is surveyed; a frame that is not counts down a rest.
    bool Wanted();
    // The frame just shown: how it was made and how long it took, in seconds.
    void Note(Frame frame, double seconds);

private:
    // The times of the last kKept frames of one way.
    struct Recent {
        std::array<double, kKept> seconds{};
        std::array<bool, kKept> rose{};  // whether the frame took kRiseSlack more than the one before
        int count = 0;                   // frames noted, the last kKept of them kept
        void Add(double time, bool late) {
            rose[std::size_t(count % kKept)] = late;
            seconds[std::size_t(count++ % kKept)] = time;
        }
        // The time three quarters of the kept frames take at most.
        double UpperQuartile() const;
        // How many of the kept frames rose.
        int Rises() const;
    };

    // Rests (or rechecks) for `frames` frames, once a surveyed frame took about what a whole one does.
    void rest(int frames);
    // The survey lost: it rests, longer than the last time.
    void lose();
    // Whether a frame that took this long waited for something else.
    bool spike(double took) const { return m_fWholeTakes > 0.0 && took > kSpikeFactor * m_fWholeTakes; }

    // The surveyed frames' and the whole frames' times with their rises, and the whole frames' own.
    Recent m_Surveyed, m_Whole, m_WholeTook;
    double m_fWholeTakes = 0.0;   // what whole frames take (the upper quartile), 0 while unknown
    int m_nRestPending = 0;       // the rest to begin once a frame took about what whole ones do
    int m_nPendingFrames = 0;     // surveyed frames it has waited
    double m_fLastSeconds = 0.0;  // what the frame before took
    int m_nRest = 0;              // frames still drawn whole before the survey is tried again
    int m_nRestLength = kShortestRest;
    int m_nSinceWhole = 0;  // surveyed frames since the last frame drawn whole
};
