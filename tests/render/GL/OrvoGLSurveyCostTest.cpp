#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "GL/OrvoGLSurveyCost.h"

namespace {

using Frame = OrvoGLSurveyCost::Frame;

// Frames as a window makes them: surveyed while the survey is wanted (the first of a run of
// surveys has nothing to compare with), else drawn whole; each costs what `cost` gives for its
// number and way. Returns the ways, 'S' surveyed and 'W' whole, frame by frame (and what each took).
std::string Play(OrvoGLSurveyCost& choice, int frames, const std::function<double(int, bool)>& cost,
                 std::vector<double>* took = nullptr) {
    std::string ways;
    bool lastSurveyed = false;
    for (int i = 0; i < frames; ++i) {
        const bool surveyed = choice.Wanted();
        const Frame frame = !surveyed ? Frame::Whole : lastSurveyed ? Frame::Surveyed : Frame::FirstSurveyed;
        const double seconds = cost(i, surveyed);
        choice.Note(frame, seconds);
        if (took) took->push_back(seconds);
        ways += surveyed ? 'S' : 'W';
        lastSurveyed = surveyed;
    }
    return ways;
}

size_t Count(const std::string& ways, char way) {
    return size_t(std::count(ways.begin(), ways.end(), way));
}

// The lengths of the runs of one way, in order.
std::vector<size_t> Runs(const std::string& ways, char way) {
    std::vector<size_t> runs;
    for (size_t i = 0; i < ways.size(); ++i) {
        if (ways[i] != way) continue;
        if (i == 0 || ways[i - 1] != way) runs.push_back(0);
        ++runs.back();
    }
    return runs;
}

// The frames that took more than the one before by the slack: at 60 frames a second, they end over
// 20 ms after it.
size_t LateFrames(const std::vector<double>& took) {
    size_t late = 0;
    for (size_t i = 1; i < took.size(); ++i)
        late += took[i] - took[i - 1] > OrvoGLSurveyCost::kRiseSlack ? 1 : 0;
    return late;
}

size_t LongestRun(const std::string& ways, char way) {
    const std::vector<size_t> runs = Runs(ways, way);
    return runs.empty() ? 0 : *std::max_element(runs.begin(), runs.end());
}

}  // namespace

TEST(GLSurveyCost, ASurveyThatPaysGoesOnWithAFewWholeFramesNowAndThen) {
    OrvoGLSurveyCost choice;
    const std::string ways = Play(choice, 2400, [](int, bool surveyed) { return surveyed ? 0.002 : 0.010; });
    // Whole frames only to know and to recheck what they cost: five every 240 surveyed frames.
    EXPECT_LE(Count(ways, 'W'), size_t(2400 / OrvoGLSurveyCost::kRecheckEvery + 1) * 5) << ways;
    EXPECT_LE(LongestRun(ways, 'W'), size_t(OrvoGLSurveyCost::kRecheckFrames));
    EXPECT_GE(LongestRun(ways, 'S'), size_t(OrvoGLSurveyCost::kRecheckEvery) - 10);
}

TEST(GLSurveyCost, ASurveyThatCostsMoreRestsLongerEachTimeUpToTheLongestRest) {
    OrvoGLSurveyCost choice;
    const std::string ways = Play(choice, 6000, [](int, bool surveyed) { return surveyed ? 0.012 : 0.008; });
    // Each trial is its first survey and the trial's frames; the rests between grow to the longest.
    EXPECT_LT(Count(ways, 'S'), size_t(6000 / 20)) << ways;
    EXPECT_EQ(LongestRun(ways, 'W'), size_t(OrvoGLSurveyCost::kLongestRest));
    EXPECT_LE(LongestRun(ways, 'S'), size_t(OrvoGLSurveyCost::kTrialFrames + 1));
    // Still tried now and then: a screen may change to one where it pays.
    EXPECT_NE(ways.substr(ways.size() - 1000).find('S'), std::string::npos);
}

// A screen that changes on every third frame: the survey spares the frames in between but makes
// each frame that changes slower than a whole one, and those frames come late.
TEST(GLSurveyCost, ASurveyThatSlowsTheFramesThatChangeLosesThoughMostAreSpared) {
    OrvoGLSurveyCost choice;
    const std::string ways = Play(
        choice, 3000, [](int i, bool surveyed) { return surveyed ? (i % 3 == 0 ? 0.014 : 0.001) : 0.010; });
    EXPECT_LT(Count(ways, 'S'), size_t(3000 / 20)) << ways;
}

// A sky that moves on every other frame behind still windows: each frame that changes costs less
// than a whole one, but it follows a spared frame that took next to nothing, so it ends well over
// a frame's pace after it; whole frames that each take as long keep the pace.
TEST(GLSurveyCost, ASurveyWhoseChangingFramesFollowSparedOnesLosesToEvenWholeFrames) {
    OrvoGLSurveyCost choice;
    const std::string ways = Play(choice, 3000, [](int i, bool surveyed) {
        return surveyed ? (i % 2 == 0 ? 0.0038 : 0.0008) : 0.0040;
    });
    EXPECT_LT(Count(ways, 'S'), size_t(3000 / 20)) << ways;
    // Where the frames that change take little more than the spared ones, the survey pays.
    OrvoGLSurveyCost even;
    const std::string evenWays = Play(
        even, 3000, [](int i, bool surveyed) { return surveyed ? (i % 2 == 0 ? 0.0012 : 0.0008) : 0.0040; });
    EXPECT_GT(Count(evenWays, 'S'), size_t(3000 * 9 / 10)) << evenWays;
}

// A list that moves every fourth frame while the processor is busy (whole frames take 4 and 6.5 ms
// by turns): the survey's frames cost less by the upper quartile, but each frame that changes
// follows a spared one by 3.8 ms more and ends late, where whole frames never do. The survey
// loses, each trial at its first such frame.
TEST(GLSurveyCost, ASurveyWhoseChangingFramesEndLateLosesThoughItCostsLess) {
    OrvoGLSurveyCost choice;
    std::vector<double> took;
    const std::string ways = Play(
        choice, 3000,
        [](int i, bool surveyed) {
            return surveyed ? (i % 4 == 0 ? 0.0045 : 0.0007) : (i % 2 == 0 ? 0.0040 : 0.0065);
        },
        &took);
    EXPECT_LT(Count(ways, 'S'), size_t(3000 / 20)) << ways;
    // After the first trial, which learns what whole frames take, each ends within a period.
    const std::vector<size_t> trials = Runs(ways, 'S');
    ASSERT_GT(trials.size(), size_t(2));
    EXPECT_LE(*std::max_element(trials.begin() + 1, trials.end()), size_t(5)) << ways;
    EXPECT_LT(LateFrames(took), size_t(3000 / 100)) << ways;
}

// A survey that pays (its frames take 0.8 and 3 ms by turns, whole ones 5.5 ms) is rechecked now
// and then: the whole frames start after a surveyed frame of 3 ms, never right after one of 0.8,
// which would leave the first whole frame late; so no frame of the way's changes is late.
TEST(GLSurveyCost, AChangeOfWayWaitsForAFrameThatTookAboutWhatTheNextWill) {
    OrvoGLSurveyCost choice;
    std::vector<double> took;
    const std::string ways = Play(
        choice, 2400, [](int i, bool surveyed) { return surveyed ? (i % 2 == 0 ? 0.0030 : 0.0008) : 0.0055; },
        &took);
    EXPECT_GT(Count(ways, 'S'), size_t(2400 * 9 / 10)) << ways;
    EXPECT_GE(Runs(ways, 'W').size(), size_t(2400 / OrvoGLSurveyCost::kRecheckEvery - 1)) << ways;
    EXPECT_EQ(LateFrames(took), size_t(0)) << ways;
}

TEST(GLSurveyCost, TheSurveyComesBackOnceItPaysAgain) {
    OrvoGLSurveyCost choice;
    // Surveys cost more for the first 3000 frames (a match), then less (a screen that stands).
    const auto cost = [](int i, bool surveyed) {
        return i < 3000 ? (surveyed ? 0.012 : 0.008) : (surveyed ? 0.001 : 0.008);
    };
    const std::string ways = Play(choice, 4800, cost);
    const std::string later = ways.substr(3000 + OrvoGLSurveyCost::kLongestRest + 20);
    EXPECT_GT(Count(later, 'S'), later.size() * 9 / 10) << later;
    // Back to the shortest rest: the next loss rests only kShortestRest frames.
    OrvoGLSurveyCost again;
    Play(again, 3000, cost);
    Play(again, 2000, [](int, bool surveyed) { return surveyed ? 0.001 : 0.008; });
    const std::string lost = Play(again, 200, [](int, bool surveyed) { return surveyed ? 0.012 : 0.008; });
    // Its first rest (the runs of whole frames longer than a recheck's).
    size_t rest = 0;
    for (size_t run : Runs(lost, 'W'))
        if (run > size_t(OrvoGLSurveyCost::kRecheckFrames) && rest == 0) rest = run;
    EXPECT_EQ(rest, size_t(OrvoGLSurveyCost::kShortestRest)) << lost;
}

// A survey with nothing to compare with draws its frame whole: what it costs is not the survey's.
// Nor does one slow frame in a trial (a program made, the processor busy) decide it.
TEST(GLSurveyCost, NeitherFirstSurveysNorOneSlowFrameDecide) {
    OrvoGLSurveyCost first;
    std::string ways = Play(first, 600, [](int, bool surveyed) { return surveyed ? 0.002 : 0.010; });
    OrvoGLSurveyCost firstSlow;
    bool lastSurveyed = false;
    std::string slowWays;
    for (int i = 0; i < 600; ++i) {
        const bool surveyed = firstSlow.Wanted();
        const Frame frame = !surveyed ? Frame::Whole : lastSurveyed ? Frame::Surveyed : Frame::FirstSurveyed;
        firstSlow.Note(frame, frame == Frame::FirstSurveyed ? 0.050 : surveyed ? 0.002 : 0.010);
        slowWays += surveyed ? 'S' : 'W';
        lastSurveyed = surveyed;
    }
    EXPECT_EQ(slowWays, ways);
    OrvoGLSurveyCost spike;
    const std::string spiked = Play(
        spike, 600, [](int i, bool surveyed) { return surveyed ? (i % 10 == 3 ? 0.100 : 0.002) : 0.010; });
    EXPECT_EQ(spiked, ways);
}
