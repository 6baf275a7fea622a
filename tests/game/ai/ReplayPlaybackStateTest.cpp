// The replay playback's states as the replay panel moves them: each operation acts only from the
// states it names, restarts the sub-frame clock when it acts, and answers as the panel reads it.

#include <gtest/gtest.h>

#include "match/ReplayPlayback.h"

namespace {

enum EOp { BEGIN, PAUSE, RESUME, FREEZE, STOP, SPEED4 };

int32_t Apply(CReplayPlayback& playback, EOp op) {
    switch (op) {
        case BEGIN:
            return playback.Begin();
        case PAUSE:
            return playback.Pause();
        case RESUME:
            return playback.Resume();
        case FREEZE:
            return playback.Freeze();
        case STOP:
            playback.Stop();
            return playback.m_PlayState;
        case SPEED4:
            return playback.SetSpeed(4);
    }
    return -1;
}

TEST(ReplayPlaybackState, EachOperationActsOnlyFromItsStates) {
    using P = CReplayPlayback;
    const struct {
        int32_t from, speed;
        EOp op;
        int32_t answer, to, speedAfter;
    } cases[] = {
        {P::PLAY_OFF, 2, PAUSE, P::PLAY_OFF, P::PLAY_OFF, 2},               // pause while idle
        {P::PLAY_PAUSED, 2, SPEED4, P::PLAY_PAUSED, P::PLAY_PAUSED, 2},     // no speed while paused
        {P::PLAY_PLAYING, 2, SPEED4, P::PLAY_PLAYING, P::PLAY_PLAYING, 4},  // the speed while playing
        {P::PLAY_PLAYING, 4, BEGIN, P::PLAY_PLAYING, P::PLAY_PLAYING, 4},   // begin keeps its speed
        {P::PLAY_FROZEN, 4, BEGIN, P::PLAY_PLAYING, P::PLAY_PLAYING, 2},    // begin again: normal
        {P::PLAY_PLAYING, 3, PAUSE, P::PLAY_PAUSED, P::PLAY_PAUSED, 3},
        {P::PLAY_PAUSED, 3, RESUME, P::PLAY_PLAYING, P::PLAY_PLAYING, 3},
        {P::PLAY_OFF, 3, RESUME, P::PLAY_OFF, P::PLAY_OFF, 3},
        {P::PLAY_OFF, 5, FREEZE, P::PLAY_OFF, P::PLAY_OFF, 5},  // freeze while idle
        {P::PLAY_PAUSED, 5, FREEZE, P::PLAY_FROZEN, P::PLAY_FROZEN, 2},
        {P::PLAY_PAUSED, 5, STOP, P::PLAY_OFF, P::PLAY_OFF, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(&c - cases));
        CReplayPlayback playback;
        playback.m_PlayState = c.from;
        playback.m_Speed = c.speed;
        playback.m_SubFrame = 1;
        EXPECT_EQ(Apply(playback, c.op), c.answer);
        EXPECT_EQ(playback.m_PlayState, c.to);
        EXPECT_EQ(playback.m_Speed, c.speedAfter);
        // A state change restarts the clock; nothing else does.
        if (c.op != STOP) {
            EXPECT_EQ(playback.m_SubFrame, c.from != c.to ? 0 : 1);
        }
    }
}

}  // namespace
