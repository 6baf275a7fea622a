/*
 * Drives a match from recorded commands at a chosen speed. The state operations only change
 * m_PlayState, m_Speed and m_SubFrame; Step reads them and turns them into calls of SimulateFrame,
 * or into a bare scene update while paused or frozen. Scene root 0 is switched on by Step and off
 * again at the end of the first simulated frame, so it moves once per Step even when several
 * frames are run.
 */
#include "match/ReplayPlayback.h"

#include "Object/OrvoScene.h"
#include "data/GameSettings.h"
#include "kernel/print.h"
#include "match/MatchHash.h"
#include "match/MatchMode.h"
#include "system/GameClient.h"

namespace {

float FrameStep() {
    // Missing settings and a rate of 0 both fall back to 60, which keeps the division valid; 60
    // gives about 0.0167 seconds.
    const uint32_t fps = SETTINGS != nullptr ? SETTINGS->GetFps() : 60u;
    return 1.0f / float(fps != 0 ? fps : 60u);
}

void EnableRoot(CMatchMode* mode, int index, bool on) {
    if (mode != nullptr && mode->Scene().m_pSceneRoots[index] != nullptr)
        mode->Scene().m_pSceneRoots[index]->EnableUpdate(on);
}

// The scene's update; the actors step in it only when it is a simulated frame (advance).
void UpdateScene(CMatchMode* mode, bool advance) {
    OrvoScene* scene = mode != nullptr ? mode->Scene().m_pScene : nullptr;
    if (scene == nullptr) return;
    if (GAMECLIENT != nullptr) GAMECLIENT->m_SceneFrameSteps = advance;
    scene->Update(FrameStep(), false, true);
    // Set back to true, not to its earlier value, so the hold covers this update only.
    if (GAMECLIENT != nullptr) GAMECLIENT->m_SceneFrameSteps = true;
}

}  // namespace

CReplayPlayback::CReplayPlayback() {
    m_ContextEntry.EnterIfFree(OrvoGameContext().Slot<CReplayPlayback>(), this);
}

CReplayPlayback::~CReplayPlayback() {
    m_PlayState = PLAY_OFF;
    m_ContextEntry.Leave();
}

int32_t CReplayPlayback::Begin() {
    if (m_PlayState != PLAY_PLAYING) {
        m_PlayState = PLAY_PLAYING;
        m_Speed = 2;
        m_SubFrame = 0;
    }
    return m_PlayState;
}

int32_t CReplayPlayback::Pause() {
    if (m_PlayState == PLAY_PLAYING) {
        m_PlayState = PLAY_PAUSED;
        m_SubFrame = 0;
    }
    return m_PlayState;
}

int32_t CReplayPlayback::Resume() {
    if (m_PlayState == PLAY_PAUSED) {
        m_PlayState = PLAY_PLAYING;
        m_SubFrame = 0;
    }
    return m_PlayState;
}

int32_t CReplayPlayback::Freeze() {
    // Resume accepts only PLAY_PAUSED, so a frozen playback is left through Begin or Stop.
    if (m_PlayState == PLAY_PLAYING || m_PlayState == PLAY_PAUSED) {
        m_PlayState = PLAY_FROZEN;
        m_Speed = 2;
        m_SubFrame = 0;
    }
    return m_PlayState;
}

int32_t CReplayPlayback::SetSpeed(int32_t speed) {
    const int32_t before = m_PlayState;
    if (m_PlayState == PLAY_PLAYING) m_Speed = speed;
    return before;
}

void CReplayPlayback::SimulateFrame(bool advance) {
    CMatchMode* mode = CMatchMode::Current();
    EnableRoot(mode, 1, advance);
    EnableRoot(mode, 2, advance && m_UpdateEffects);
    // Raised before the update, so the tasks, the hash and the commands below all belong to the
    // new index.
    if (advance && GAMECLIENT != nullptr) ++GAMECLIENT->m_FrameIndex;
    if (SCENESTEPTRACE)
        ORVO_Print("===DO SCENE UPDATE===, %d\n", GAMECLIENT != nullptr ? GAMECLIENT->m_FrameIndex : 0);
    UpdateScene(mode, advance);
    if (GAMECLIENT != nullptr) GAMECLIENT->StepMatchTasks(advance);
    // The frame's hash first, then its commands: in a live match the lockstep hands a frame's
    // commands over after its hash was printed (before the next frame's step), so a command
    // queued on a player counts in the next frame's hash on every peer and in every replay.
    if (advance && GAMECLIENT != nullptr) MatchHash_PrintFrame(GAMECLIENT, GAMECLIENT->m_FrameIndex);
    if (advance && mode != nullptr) mode->Commands().DispatchRecordedCommands();
    EnableRoot(mode, 0, false);
}

int32_t CReplayPlayback::Step() {
    if (m_PlayState == PLAY_OFF) return 0;
    CMatchMode* mode = CMatchMode::Current();
    EnableRoot(mode, 0, true);
    if (m_PlayState == PLAY_PLAYING) {
        int n = 1;
        bool advance = true;
        switch (m_Speed) {
            case 0:
            case 1: {
                const int32_t every = m_Speed == 0 ? 3 : 1;
                // At speed 0 the counter is compared as 0, 1, 2, 3 and the fourth call advances;
                // at speed 1 it is compared as 0, 1 and the second call does. The calls between
                // still update the scene, with advance false.
                advance = m_SubFrame++ == every;
                if (advance) m_SubFrame = 0;
                break;
            }
            case 2:
                n = 1;
                break;
            case 3:
                n = 2;
                break;
            case 4:
                n = 4;
                break;
            case 5:
                n = 8;
                break;
            default:
                // SetSpeed stores any value; one outside 0 to 5 keeps the scene updating without
                // advancing the match.
                advance = false;
                break;
        }
        for (int i = 0; i < n; ++i) SimulateFrame(advance);
    } else if (m_PlayState == PLAY_PAUSED || m_PlayState == PLAY_FROZEN) {
        EnableRoot(mode, 1, false);
        EnableRoot(mode, 2, false);
        UpdateScene(mode, false);
    }
    return m_PlayState;
}
