/*
 * Exposes the sound engine as free functions that keep no state of their own. Each call fetches
 * one of three shared objects, the sound device, the sound-effect group manager or the
 * background-music manager, and forwards to it, so checks on ids, ranges and failures are left to
 * that object and its result comes back unchanged. Listener settings and two global flags go to
 * the device, effects are addressed by group, effect and often play buffer, and music by a single
 * index. The one place where an argument is altered on the way is effect registration, which caps
 * the number of duplicates.
 */
#include "sound/OrvoSound.h"

#include "sound/BgmStmWavFile.h"
#include "sound/DirectSound.h"
#include "sound/SeWavFileGrp.h"
#include "sound/SoundModule.h"

// The device's setter just stores a bool that starts out false. Changing it does no work by itself
// and matters only when other code next reads the flag.
void ORVO_SetSndFileFromRes(bool value) {
    SndGetDirectSound()->SetFileFromRes(value);
}
// Like the flag above, this is a plain store in the device, false until set. It does not itself
// convert or restart a stream that already exists.
void ORVO_SetSndStreamCtlByPosNotify(bool value) {
    SndGetDirectSound()->SetStreamCtlByPosNotify(value);
}
bool ORVO_SetDS3DListenerPosition(float x, float y, float z) {
    return SndGetDirectSound()->Set3DListenerPosition(x, y, z);
}
bool ORVO_SetDS3DListenerVelocity(float x, float y, float z) {
    return SndGetDirectSound()->Set3DListenerVelocity(x, y, z);
}
bool ORVO_SetDS3DListenerOrientFront(float x, float y, float z) {
    return SndGetDirectSound()->Set3DListenerOrientFront(x, y, z);
}
bool ORVO_SetDS3DListenerOrientTop(float x, float y, float z) {
    return SndGetDirectSound()->Set3DListenerOrientTop(x, y, z);
}
bool ORVO_SetDS3DListenerDistanceFactor(float value) {
    return SndGetDirectSound()->Set3DListenerDistanceFactor(value);
}
bool ORVO_SetDS3DListenerRolloffFactor(float value) {
    return SndGetDirectSound()->Set3DListenerRolloffFactor(value);
}
bool ORVO_SetDS3DListenerDopplerFactor(float value) {
    return SndGetDirectSound()->Set3DListenerDopplerFactor(value);
}
// Goes to SetDS3DListenerParams, despite the commit in the name. The device also has a
// CommitDS3DSettings, which is a different method and is not reached through this function.
bool ORVO_CommitDS3DListenerPara(bool now) {
    return SndGetDirectSound()->SetDS3DListenerParams(now);
}
// The result goes into out and the bool is only the status. The readBack flag is handed on because
// the device holds two sets of listener parameters, pending and read back.
bool ORVO_GetDS3DListenerPosition(ORVO_SVector* out, bool readBack) {
    return SndGetDirectSound()->Get3DListenerPosition(out, readBack);
}
bool ORVO_GetDS3DListenerVelocity(ORVO_SVector* out, bool readBack) {
    return SndGetDirectSound()->Get3DListenerVelocity(out, readBack);
}
bool ORVO_GetDS3DListenerOrientFront(ORVO_SVector* out, bool readBack) {
    return SndGetDirectSound()->Get3DListenerOrientFront(out, readBack);
}
bool ORVO_GetDS3DListenerOrientTop(ORVO_SVector* out, bool readBack) {
    return SndGetDirectSound()->Get3DListenerOrientTop(out, readBack);
}
// The distance, rolloff and Doppler factors are set one by one but have no getters of their own;
// they are read through this one struct.
bool ORVO_GetDS3DListenerFactor(ORVO_SDS3DListenerFactor* out, bool readBack) {
    return SndGetDirectSound()->Get3DListenerFactor(out, readBack);
}
unsigned int ORVO_CreateSeGroup() {
    return SndGetSeGrpMgr()->CreateSeGroup();
}
bool ORVO_FreeSeGroup(unsigned int group) {
    return SndGetSeGrpMgr()->FreeSeGroup(group);
}
void ORVO_FreeAllSeGroup() {
    SndGetSeGrpMgr()->FreeAllSeGroup();
}
bool ORVO_SetupSeGroup(unsigned int group, unsigned int slots) {
    return SndGetSeGrpMgr()->SetupSeGroup(group, slots);
}
bool ORVO_SetSeEnable3D(unsigned int group, bool enable, ORVO_EDSGuid3DAlgorithm algorithm) {
    return SndGetSeGrpMgr()->SetSeEnable3D(group, enable, algorithm);
}
// Caps duplicates at ORVO_MAX_SE_DUP_NUM without telling the caller: a request for the limit plus
// 3 is passed on as the limit, and the return value is the manager's alone. Zero goes through
// unchanged. As the parameter is unsigned, -1 arrives as a huge number and is cut to the limit
// too.
int ORVO_RegisterSe(unsigned int group, char* path, char* type, long length, unsigned int duplicates,
                    bool globalFocus) {
    return SndGetSeGrpMgr()->RegisterSe(group, path, type, length,
                                        duplicates > ORVO_MAX_SE_DUP_NUM ? ORVO_MAX_SE_DUP_NUM : duplicates,
                                        globalFocus);
}
// The pointer type alone picks the overload. An unsigned char* converts to void* and lands here,
// but sound data held in a char* would select the path version above, so cast it to void* first.
// The cap must be kept the same in both overloads. No copy of the data is made at this level.
int ORVO_RegisterSe(unsigned int group, void* data, char* type, long length, unsigned int duplicates,
                    bool globalFocus) {
    return SndGetSeGrpMgr()->RegisterSe(group, data, type, length,
                                        duplicates > ORVO_MAX_SE_DUP_NUM ? ORVO_MAX_SE_DUP_NUM : duplicates,
                                        globalFocus);
}
// This and the next 3D setters take no play buffer index, since a CDSBuffer holds one pending 3D
// parameter set for all its duplicates. The index appears only in ORVO_CommitSe3DPara.
bool ORVO_SetSe3DProcMode(unsigned int group, int effect, ORVO_E3DSndProcMode mode) {
    return SndGetSeGrpMgr()->SetSe3DProcMode(group, effect, mode);
}
bool ORVO_SetSe3DPosition(unsigned int group, int effect, float x, float y, float z) {
    return SndGetSeGrpMgr()->SetSe3DPosition(group, effect, x, y, z);
}
bool ORVO_SetSe3DVelocity(unsigned int group, int effect, float x, float y, float z) {
    return SndGetSeGrpMgr()->SetSe3DVelocity(group, effect, x, y, z);
}
bool ORVO_SetSe3DDistance(unsigned int group, int effect, float minimum, float maximum) {
    return SndGetSeGrpMgr()->SetSe3DDistance(group, effect, minimum, maximum);
}
bool ORVO_SetSePlay3D(unsigned int group, int effect, bool value) {
    return SndGetSeGrpMgr()->SetSePlay3D(group, effect, value);
}
bool ORVO_CommitSe3DPara(unsigned int group, int effect, int buffer, bool now) {
    return SndGetSeGrpMgr()->CommitSe3DPara(group, effect, buffer, now);
}
bool ORVO_SetSePlayTimes(unsigned int group, unsigned int times) {
    return SndGetSeGrpMgr()->SetSePlayTimes(group, times);
}
// Returns an int where ORVO_PlayBgm returns a bool, so don't use it directly as a condition: a
// negative value would count as true.
int ORVO_PlaySe(unsigned int group, int effect, long volume, bool loop, long pan, long frequency) {
    return SndGetSeGrpMgr()->PlaySe(group, effect, volume, loop, pan, frequency);
}
// The level is an unsigned char, so it spans 0 to 255 and larger arguments wrap before the call is
// made: 256 becomes 0 and 300 becomes 44. Clamp in the caller.
int ORVO_PlaySeEx(unsigned int group, int effect, unsigned char linear, bool loop, long pan, long frequency) {
    return SndGetSeGrpMgr()->PlaySeEx(group, effect, linear, loop, pan, frequency);
}
int ORVO_PlaySeS(unsigned int group, int effect, bool loop) {
    return SndGetSeGrpMgr()->PlaySeS(group, effect, loop);
}
bool ORVO_StopSe(unsigned int group, int effect, int buffer) {
    return SndGetSeGrpMgr()->StopSe(group, effect, buffer);
}
bool ORVO_IsPlayingSe(unsigned int group, int effect, int buffer) {
    return SndGetSeGrpMgr()->IsPlayingSe(group, effect, buffer);
}
bool ORVO_ResetSe(unsigned int group, int effect, int buffer) {
    return SndGetSeGrpMgr()->ResetSe(group, effect, buffer);
}
// Returns int although the matching setter takes an unsigned char. Look at the result before
// narrowing it, because -1 stored in an unsigned char reads as 255.
int ORVO_GetSeVolEx(unsigned int group, int effect, int buffer) {
    return SndGetSeGrpMgr()->GetSeVolEx(group, effect, buffer);
}
long ORVO_GetSeVol(unsigned int group, int effect, int buffer) {
    return SndGetSeGrpMgr()->GetSeVol(group, effect, buffer);
}
long ORVO_GetSePan(unsigned int group, int effect, int buffer) {
    return SndGetSeGrpMgr()->GetSePan(group, effect, buffer);
}
long ORVO_GetSeFreq(unsigned int group, int effect, int buffer) {
    return SndGetSeGrpMgr()->GetSeFreq(group, effect, buffer);
}
// The setters take the new value first and the ids after it, the reverse of the play calls. All
// the arguments are integers that convert silently, so a wrong order still compiles.
bool ORVO_SetSeVolEx(unsigned char linear, unsigned int group, int effect, int buffer) {
    return SndGetSeGrpMgr()->SetSeVolEx(linear, group, effect, buffer);
}
bool ORVO_SetSeVol(long value, unsigned int group, int effect, int buffer) {
    return SndGetSeGrpMgr()->SetSeVol(value, group, effect, buffer);
}
bool ORVO_SetSePan(long value, unsigned int group, int effect, int buffer) {
    return SndGetSeGrpMgr()->SetSePan(value, group, effect, buffer);
}
bool ORVO_SetSeFreq(long value, unsigned int group, int effect, int buffer) {
    return SndGetSeGrpMgr()->SetSeFreq(value, group, effect, buffer);
}
bool ORVO_StopSeGroupAll(unsigned int group) {
    return SndGetSeGrpMgr()->StopSeGroupAll(group);
}
bool ORVO_ResetSeGroupAll(unsigned int group) {
    return SndGetSeGrpMgr()->ResetSeGroupAll(group);
}
bool ORVO_StopSeAll() {
    return SndGetSeGrpMgr()->StopSeAll();
}
bool ORVO_ResetSeAll() {
    return SndGetSeGrpMgr()->ResetSeAll();
}
// Gives one value for the whole group, with no effect or buffer to choose; how it is picked is up
// to the manager.
int ORVO_GetSeVolGroupAllEx(unsigned int group) {
    return SndGetSeGrpMgr()->GetSeVolGroupAllEx(group);
}
long ORVO_GetSeVolGroupAll(unsigned int group) {
    return SndGetSeGrpMgr()->GetSeVolGroupAll(group);
}
long ORVO_GetSePanGroupAll(unsigned int group) {
    return SndGetSeGrpMgr()->GetSePanGroupAll(group);
}
long ORVO_GetSeFreqGroupAll(unsigned int group) {
    return SndGetSeGrpMgr()->GetSeFreqGroupAll(group);
}
bool ORVO_SetSeVolGroupAllEx(unsigned char linear, unsigned int group) {
    return SndGetSeGrpMgr()->SetSeVolGroupAllEx(linear, group);
}
bool ORVO_SetSeVolGroupAll(long value, unsigned int group) {
    return SndGetSeGrpMgr()->SetSeVolGroupAll(value, group);
}
bool ORVO_SetSePanGroupAll(long value, unsigned int group) {
    return SndGetSeGrpMgr()->SetSePanGroupAll(value, group);
}
bool ORVO_SetSeFreqGroupAll(long value, unsigned int group) {
    return SndGetSeGrpMgr()->SetSeFreqGroupAll(value, group);
}
// The calls without a group argument reach across groups. For effects they cover stop, reset and
// the setters; there is no getter at this level, while music has both.
bool ORVO_SetSeVolAllEx(unsigned char linear) {
    return SndGetSeGrpMgr()->SetSeVolAllEx(linear);
}
bool ORVO_SetSeVolAll(long value) {
    return SndGetSeGrpMgr()->SetSeVolAll(value);
}
bool ORVO_SetSePanAll(long value) {
    return SndGetSeGrpMgr()->SetSePanAll(value);
}
bool ORVO_SetSeFreqAll(long value) {
    return SndGetSeGrpMgr()->SetSeFreqAll(value);
}
bool ORVO_SetupBgm(unsigned int slots) {
    return SndGetBgmMgr()->SetupBgm(slots);
}
void ORVO_ReleaseBgm() {
    SndGetBgmMgr()->ReleaseBgm();
}
// Music registration takes neither duplicates nor a focus flag. The focus choice is made later, in
// ORVO_OpenBgm, and no argument is capped here.
int ORVO_RegisterBgm(char* path, char* type, long length) {
    return SndGetBgmMgr()->RegisterBgm(path, type, length);
}
// The overload rule is the same as for effects: a char* always means the path version, so
// in-memory data must arrive as another pointer type.
int ORVO_RegisterBgm(void* data, char* type, long length) {
    return SndGetBgmMgr()->RegisterBgm(data, type, length);
}
bool ORVO_OpenBgm(int bgm, bool globalFocus) {
    return SndGetBgmMgr()->OpenBgm(bgm, globalFocus);
}
bool ORVO_CloseBgm(int bgm) {
    return SndGetBgmMgr()->CloseBgm(bgm);
}
bool ORVO_SetBgmPlayTimes(unsigned int times) {
    return SndGetBgmMgr()->SetBgmPlayTimes(times);
}
bool ORVO_PlayBgm(int bgm, long volume, bool loop, long pan, long frequency) {
    return SndGetBgmMgr()->PlayBgm(bgm, volume, loop, pan, frequency);
}
bool ORVO_PlayBgmEx(int bgm, unsigned char linear, bool loop, long pan, long frequency) {
    return SndGetBgmMgr()->PlayBgmEx(bgm, linear, loop, pan, frequency);
}
bool ORVO_PlayBgmS(int bgm, bool loop) {
    return SndGetBgmMgr()->PlayBgmS(bgm, loop);
}
bool ORVO_StopBgm(int bgm) {
    return SndGetBgmMgr()->StopBgm(bgm);
}
bool ORVO_IsPlayingBgm(int bgm) {
    return SndGetBgmMgr()->IsPlayingBgm(bgm);
}
bool ORVO_ResetBgm(int bgm) {
    return SndGetBgmMgr()->ResetBgm(bgm);
}
int ORVO_GetBgmVolEx(int bgm) {
    return SndGetBgmMgr()->GetBgmVolEx(bgm);
}
long ORVO_GetBgmVol(int bgm) {
    return SndGetBgmMgr()->GetBgmVol(bgm);
}
long ORVO_GetBgmPan(int bgm) {
    return SndGetBgmMgr()->GetBgmPan(bgm);
}
long ORVO_GetBgmFreq(int bgm) {
    return SndGetBgmMgr()->GetBgmFreq(bgm);
}
// Value first here too. To give music 3 the level 200, call it with (200, 3); with (3, 200) it
// compiles just as well but asks for level 3 on music 200.
bool ORVO_SetBgmVolEx(unsigned char linear, int bgm) {
    return SndGetBgmMgr()->SetBgmVolEx(linear, bgm);
}
bool ORVO_SetBgmVol(long value, int bgm) {
    return SndGetBgmMgr()->SetBgmVol(value, bgm);
}
bool ORVO_SetBgmPan(long value, int bgm) {
    return SndGetBgmMgr()->SetBgmPan(value, bgm);
}
bool ORVO_SetBgmFreq(long value, int bgm) {
    return SndGetBgmMgr()->SetBgmFreq(value, bgm);
}
bool ORVO_StopBgmAll() {
    return SndGetBgmMgr()->StopBgmAll();
}
bool ORVO_ResetBgmAll() {
    return SndGetBgmMgr()->ResetBgmAll();
}
int ORVO_GetBgmVolAllEx() {
    return SndGetBgmMgr()->GetBgmVolAllEx();
}
long ORVO_GetBgmVolAll() {
    return SndGetBgmMgr()->GetBgmVolAll();
}
long ORVO_GetBgmPanAll() {
    return SndGetBgmMgr()->GetBgmPanAll();
}
long ORVO_GetBgmFreqAll() {
    return SndGetBgmMgr()->GetBgmFreqAll();
}
// The same narrowing to 0 to 255 applies as in the other calls with a linear level, while
// ORVO_SetBgmVolAll takes a long and passes it on whole.
bool ORVO_SetBgmVolAllEx(unsigned char linear) {
    return SndGetBgmMgr()->SetBgmVolAllEx(linear);
}
bool ORVO_SetBgmVolAll(long value) {
    return SndGetBgmMgr()->SetBgmVolAll(value);
}
bool ORVO_SetBgmPanAll(long value) {
    return SndGetBgmMgr()->SetBgmPanAll(value);
}
bool ORVO_SetBgmFreqAll(long value) {
    return SndGetBgmMgr()->SetBgmFreqAll(value);
}
