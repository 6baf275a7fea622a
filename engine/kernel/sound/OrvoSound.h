/*
 * Gives a game its sound calls as plain functions that work on integer handles. An effect is
 * addressed by group id, effect index and, where one sounding copy is meant, the buffer index that
 * a play call returned; music needs only its own index. For effects, the group manager
 * CSeWavFileGrpMgr fixes the order of calls: create a group, set up its slots, choose 3D, register
 * sounds, then play.
 */
#pragma once

// The kernel's exported sound interface: the module, suspension, the 3D listener, sound-effect
// groups and background music. Volumes are hundredths of a decibel (-10000..0), linear volumes
// 0..ORVO_MAX_DS_LINEAR_VOLUME (the Ex forms), pans -10000..10000, frequencies 100..200000 Hz or
// -1 for a sound's own rate.

#include "Common/OrvoExport.h"
#include "sound/OrvoSoundTypes.h"

// window: the game window.
ORVO_EXPORT void ORVO_InitSoundModule(void* window, bool with3DListener);
ORVO_EXPORT void ORVO_TerminateSoundModule();
ORVO_EXPORT void ORVO_SoundServiceRoutine();
ORVO_EXPORT void ORVO_SoundSuspend(bool pseudo);
ORVO_EXPORT void ORVO_SoundResume(bool pseudo);
// The group manager has two ways to suspend. With pseudo false the copies are stopped but stay
// listed; with pseudo true they are recorded, ended and later played anew. Its resume must get the
// same flag, because each way looks only at its own state.
ORVO_EXPORT bool ORVO_SeSystemSuspend(bool pseudo);
ORVO_EXPORT bool ORVO_SeSystemResume(bool pseudo);
ORVO_EXPORT bool ORVO_BgmSystemSuspend(bool pseudo);
ORVO_EXPORT bool ORVO_BgmSystemResume(bool pseudo);
ORVO_EXPORT bool ORVO_SeSystemRestore();
ORVO_EXPORT void ORVO_SetSndFileFromRes(bool value);
ORVO_EXPORT void ORVO_SetSndStreamCtlByPosNotify(bool value);

ORVO_EXPORT bool ORVO_SetDS3DListenerPosition(float x, float y, float z);
ORVO_EXPORT bool ORVO_SetDS3DListenerVelocity(float x, float y, float z);
ORVO_EXPORT bool ORVO_SetDS3DListenerOrientFront(float x, float y, float z);
ORVO_EXPORT bool ORVO_SetDS3DListenerOrientTop(float x, float y, float z);
ORVO_EXPORT bool ORVO_SetDS3DListenerDistanceFactor(float value);
ORVO_EXPORT bool ORVO_SetDS3DListenerRolloffFactor(float value);
ORVO_EXPORT bool ORVO_SetDS3DListenerDopplerFactor(float value);
ORVO_EXPORT bool ORVO_CommitDS3DListenerPara(bool now);
ORVO_EXPORT bool ORVO_GetDS3DListenerPosition(ORVO_SVector* out, bool readBack);
ORVO_EXPORT bool ORVO_GetDS3DListenerVelocity(ORVO_SVector* out, bool readBack);
ORVO_EXPORT bool ORVO_GetDS3DListenerOrientFront(ORVO_SVector* out, bool readBack);
ORVO_EXPORT bool ORVO_GetDS3DListenerOrientTop(ORVO_SVector* out, bool readBack);
ORVO_EXPORT bool ORVO_GetDS3DListenerFactor(ORVO_SDS3DListenerFactor* out, bool readBack);

// The manager hands out the lowest unused id, so the id of a freed group can come back for a new
// one.
ORVO_EXPORT unsigned int ORVO_CreateSeGroup();
ORVO_EXPORT bool ORVO_FreeSeGroup(unsigned int group);
ORVO_EXPORT void ORVO_FreeAllSeGroup();
// In the manager this works once per group and needs at least one slot; until then every
// registration in the group fails.
ORVO_EXPORT bool ORVO_SetupSeGroup(unsigned int group, unsigned int slots);
// The manager reads this setting when a sound is registered, so it has to be made before the
// registrations it should affect.
ORVO_EXPORT bool ORVO_SetSeEnable3D(unsigned int group, bool enable, ORVO_EDSGuid3DAlgorithm algorithm);
// A char pointer selects this overload and a void pointer the one below, so sound data held in a
// char buffer must be cast to reach that one. duplicates counts the extra copies; the manager caps
// it at 15.
ORVO_EXPORT int ORVO_RegisterSe(unsigned int group, char* path, char* type, long length,
                                unsigned int duplicates, bool globalFocus);
ORVO_EXPORT int ORVO_RegisterSe(unsigned int group, void* data, char* type, long length,
                                unsigned int duplicates, bool globalFocus);
// The manager stores mode, position, velocity and distances as pending values until
// ORVO_CommitSe3DPara. These calls fail on an effect that was registered without 3D.
ORVO_EXPORT bool ORVO_SetSe3DProcMode(unsigned int group, int effect, ORVO_E3DSndProcMode mode);
ORVO_EXPORT bool ORVO_SetSe3DPosition(unsigned int group, int effect, float x, float y, float z);
ORVO_EXPORT bool ORVO_SetSe3DVelocity(unsigned int group, int effect, float x, float y, float z);
ORVO_EXPORT bool ORVO_SetSe3DDistance(unsigned int group, int effect, float minimum, float maximum);
ORVO_EXPORT bool ORVO_SetSePlay3D(unsigned int group, int effect, bool value);
ORVO_EXPORT bool ORVO_CommitSe3DPara(unsigned int group, int effect, int buffer, bool now);
// Counts for the next successful play in the group, and the manager applies it only if that play
// loops: 3 ends the loop after three passes, 0 sets no limit.
ORVO_EXPORT bool ORVO_SetSePlayTimes(unsigned int group, unsigned int times);
// The manager returns the index of the copy that started, which the per-copy calls take as buffer,
// or a negative value on failure.
ORVO_EXPORT int ORVO_PlaySe(unsigned int group, int effect, long volume, bool loop, long pan, long frequency);
ORVO_EXPORT int ORVO_PlaySeEx(unsigned int group, int effect, unsigned char linear, bool loop, long pan,
                              long frequency);
ORVO_EXPORT int ORVO_PlaySeS(unsigned int group, int effect, bool loop);
ORVO_EXPORT bool ORVO_StopSe(unsigned int group, int effect, int buffer);
ORVO_EXPORT bool ORVO_IsPlayingSe(unsigned int group, int effect, int buffer);
ORVO_EXPORT bool ORVO_ResetSe(unsigned int group, int effect, int buffer);
// The manager's failure values lie outside the valid ranges: -1 for linear volume, -20000 for
// volume and pan, -9900 for frequency, where -1 already means the sound's own rate.
ORVO_EXPORT int ORVO_GetSeVolEx(unsigned int group, int effect, int buffer);
ORVO_EXPORT long ORVO_GetSeVol(unsigned int group, int effect, int buffer);
ORVO_EXPORT long ORVO_GetSePan(unsigned int group, int effect, int buffer);
ORVO_EXPORT long ORVO_GetSeFreq(unsigned int group, int effect, int buffer);
ORVO_EXPORT bool ORVO_SetSeVolEx(unsigned char linear, unsigned int group, int effect, int buffer);
ORVO_EXPORT bool ORVO_SetSeVol(long value, unsigned int group, int effect, int buffer);
ORVO_EXPORT bool ORVO_SetSePan(long value, unsigned int group, int effect, int buffer);
ORVO_EXPORT bool ORVO_SetSeFreq(long value, unsigned int group, int effect, int buffer);
ORVO_EXPORT bool ORVO_StopSeGroupAll(unsigned int group);
ORVO_EXPORT bool ORVO_ResetSeGroupAll(unsigned int group);
ORVO_EXPORT bool ORVO_StopSeAll();
ORVO_EXPORT bool ORVO_ResetSeAll();
ORVO_EXPORT int ORVO_GetSeVolGroupAllEx(unsigned int group);
ORVO_EXPORT long ORVO_GetSeVolGroupAll(unsigned int group);
ORVO_EXPORT long ORVO_GetSePanGroupAll(unsigned int group);
ORVO_EXPORT long ORVO_GetSeFreqGroupAll(unsigned int group);
ORVO_EXPORT bool ORVO_SetSeVolGroupAllEx(unsigned char linear, unsigned int group);
ORVO_EXPORT bool ORVO_SetSeVolGroupAll(long value, unsigned int group);
ORVO_EXPORT bool ORVO_SetSePanGroupAll(long value, unsigned int group);
ORVO_EXPORT bool ORVO_SetSeFreqGroupAll(long value, unsigned int group);
ORVO_EXPORT bool ORVO_SetSeVolAllEx(unsigned char linear);
ORVO_EXPORT bool ORVO_SetSeVolAll(long value);
ORVO_EXPORT bool ORVO_SetSePanAll(long value);
ORVO_EXPORT bool ORVO_SetSeFreqAll(long value);

ORVO_EXPORT bool ORVO_SetupBgm(unsigned int slots);
ORVO_EXPORT void ORVO_ReleaseBgm();
ORVO_EXPORT int ORVO_RegisterBgm(char* path, char* type, long length);
ORVO_EXPORT int ORVO_RegisterBgm(void* data, char* type, long length);
ORVO_EXPORT bool ORVO_OpenBgm(int bgm, bool globalFocus);
ORVO_EXPORT bool ORVO_CloseBgm(int bgm);
ORVO_EXPORT bool ORVO_SetBgmPlayTimes(unsigned int times);
// Returns success rather than a copy index as ORVO_PlaySe does: music is addressed by bgm alone.
ORVO_EXPORT bool ORVO_PlayBgm(int bgm, long volume, bool loop, long pan, long frequency);
ORVO_EXPORT bool ORVO_PlayBgmEx(int bgm, unsigned char linear, bool loop, long pan, long frequency);
ORVO_EXPORT bool ORVO_PlayBgmS(int bgm, bool loop);
ORVO_EXPORT bool ORVO_StopBgm(int bgm);
ORVO_EXPORT bool ORVO_IsPlayingBgm(int bgm);
ORVO_EXPORT bool ORVO_ResetBgm(int bgm);
ORVO_EXPORT int ORVO_GetBgmVolEx(int bgm);
ORVO_EXPORT long ORVO_GetBgmVol(int bgm);
ORVO_EXPORT long ORVO_GetBgmPan(int bgm);
ORVO_EXPORT long ORVO_GetBgmFreq(int bgm);
ORVO_EXPORT bool ORVO_SetBgmVolEx(unsigned char linear, int bgm);
ORVO_EXPORT bool ORVO_SetBgmVol(long value, int bgm);
ORVO_EXPORT bool ORVO_SetBgmPan(long value, int bgm);
ORVO_EXPORT bool ORVO_SetBgmFreq(long value, int bgm);
ORVO_EXPORT bool ORVO_StopBgmAll();
ORVO_EXPORT bool ORVO_ResetBgmAll();
ORVO_EXPORT int ORVO_GetBgmVolAllEx();
ORVO_EXPORT long ORVO_GetBgmVolAll();
ORVO_EXPORT long ORVO_GetBgmPanAll();
ORVO_EXPORT long ORVO_GetBgmFreqAll();
ORVO_EXPORT bool ORVO_SetBgmVolAllEx(unsigned char linear);
ORVO_EXPORT bool ORVO_SetBgmVolAll(long value);
ORVO_EXPORT bool ORVO_SetBgmPanAll(long value);
ORVO_EXPORT bool ORVO_SetBgmFreqAll(long value);
