/*
 * Owns the sound module's global instances and offers the free functions that start, service,
 * suspend, resume and end it. Start creates the instances, builds the record pool and then
 * initializes direct sound; the other entry points reach their manager through accessors that
 * treat a null instance as fatal. Two helpers convert volumes, and one picks a reader from a name
 * and type.
 */
#include "sound/SoundModule.h"

#include <strings.h>

#include <cmath>
#include <cstring>

#include "sound/BgmStmWavFile.h"
#include "sound/DirectSound.h"
#include "sound/OrvoSound.h"
#include "sound/SeWavFileGrp.h"
#include "sound/SndCmdSystem.h"
#include "sound/SoundReport.h"

namespace {

CSndCmdSystem* g_pCmdSystem = nullptr;
CDirectSound* g_pDirectSound = nullptr;
CBgmStmWavFileMgr* g_pBgmMgr = nullptr;
CSePlayBufUnitMgr* g_pUnitMgr = nullptr;
CSeWavFileGrpMgr* g_pGrpMgr = nullptr;

template <typename T>
T* Required(T* instance) {
    // The same file and line are reported whichever instance is null, so the message does not tell
    // which accessor failed.
    if (!instance) SndFatal(ORVO_SND_SRC_UTILITY, 436);
    return instance;
}

}  // namespace

CDirectSound* SndGetDirectSound() {
    return Required(g_pDirectSound);
}
CSndCmdSystem* SndGetCmdSystem() {
    return Required(g_pCmdSystem);
}
CSePlayBufUnitMgr* SndGetPlayBufUnitMgr() {
    return Required(g_pUnitMgr);
}
CSeWavFileGrpMgr* SndGetSeGrpMgr() {
    return Required(g_pGrpMgr);
}
CBgmStmWavFileMgr* SndGetBgmMgr() {
    return Required(g_pBgmMgr);
}

long SndLinearToVolume(unsigned char linear) {
    if (linear == 0) return -10000;
    if (linear == 255) return 0;
    // Gives attenuation relative to 255: linear 128 is about 5.987 dB down and returns -598, the
    // cast cutting toward zero. Zero is handled above, as it has no finite logarithm.
    const double attenuation = 20.0 * std::log10(255.0 / linear);
    return static_cast<long>(-100.0 * attenuation);
}

int SndVolumeToLinear(long volume) {
    if (volume < -10000 || volume > 0) {
        SndFatal(ORVO_SND_SRC_MGR, __LINE__);
        return -1;
    }
    const double attenuation = static_cast<double>(volume) * -0.01;
    if (attenuation == 0.0) return 255;
    // Anything quieter than linear 1, about 48.13 dB down, becomes 0. Above that the formula
    // inverts SndLinearToVolume: -598 gives about 128.1, cut to 128.
    if (attenuation >= 20.0 * std::log10(255.0)) return 0;
    return static_cast<int>(255.0 / std::pow(10.0, attenuation * 0.05));
}

bool SndParseSourceType(const char* name, const char* type, long length, bool* isOgg, bool* fromFile) {
    *isOgg = false;
    *fromFile = true;
    // The name's extension counts only when no type is given. A type other than the three tested
    // below means a WAV file on disk.
    if (!type) {
        const char* dot = std::strrchr(name, '.');
        *isOgg = dot && std::strlen(dot + 1) <= 3 && strcasecmp(dot + 1, "ogg") == 0;
        return true;
    }
    if (strcasecmp(type, "ogg") == 0) {
        *isOgg = true;
    } else if (strcasecmp(type, "m_ogg") == 0 || strcasecmp(type, "m_wav") == 0) {
        *isOgg = strcasecmp(type, "m_ogg") == 0;
        *fromFile = false;
        return length > 0;
    }
    return true;
}

// =============================================================================================
// Module start, end and service

void ORVO_InitSoundModule(void* window, bool with3DListener) {
    if (!g_pCmdSystem) g_pCmdSystem = new CSndCmdSystem;
    if (!g_pDirectSound) g_pDirectSound = new CDirectSound;
    if (!g_pBgmMgr) g_pBgmMgr = new CBgmStmWavFileMgr;
    if (!g_pUnitMgr) g_pUnitMgr = new CSePlayBufUnitMgr;
    if (!g_pGrpMgr) g_pGrpMgr = new CSeWavFileGrpMgr;
    // Setup fails on a pool that is already built, so a second start without
    // ORVO_TerminateSoundModule between them ends in the fatal error, although the null checks
    // above keep the instances.
    if (!g_pCmdSystem->Setup()) {
        SND_FATAL(ORVO_SND_SRC_MGR);
        return;
    }
    if (!g_pDirectSound->Initialize(window, with3DListener))
        SndMessageBox("ORVO: can't initialize direct sound.");
}

void ORVO_TerminateSoundModule() {
    // Deletion runs in reverse order of creation, so direct sound and the record pool outlast the
    // three managers. Each pointer is cleared only after its delete, and a call with nothing
    // started does nothing.
    delete g_pGrpMgr;
    g_pGrpMgr = nullptr;
    delete g_pUnitMgr;
    g_pUnitMgr = nullptr;
    delete g_pBgmMgr;
    g_pBgmMgr = nullptr;
    delete g_pDirectSound;
    g_pDirectSound = nullptr;
    delete g_pCmdSystem;
    g_pCmdSystem = nullptr;
}

void ORVO_SoundServiceRoutine() {
    SndGetSeGrpMgr()->ServiceAll();
    SndGetBgmMgr()->Service(false);
    // Comes last, so the 3D settings are committed after both services have run.
    SndGetDirectSound()->CommitDS3DSettings();
}

void ORVO_SoundSuspend(bool pseudo) {
    SndGetSeGrpMgr()->SystemSuspend(pseudo);
    SndGetBgmMgr()->SystemSuspend(pseudo);
}

void ORVO_SoundResume(bool pseudo) {
    SndGetSeGrpMgr()->SystemResume(pseudo);
    SndGetBgmMgr()->SystemResume(pseudo);
}

bool ORVO_SeSystemSuspend(bool pseudo) {
    return SndGetSeGrpMgr()->SystemSuspend(pseudo);
}
bool ORVO_SeSystemResume(bool pseudo) {
    return SndGetSeGrpMgr()->SystemResume(pseudo);
}
bool ORVO_BgmSystemSuspend(bool pseudo) {
    return SndGetBgmMgr()->SystemSuspend(pseudo);
}
bool ORVO_BgmSystemResume(bool pseudo) {
    return SndGetBgmMgr()->SystemResume(pseudo);
}
bool ORVO_SeSystemRestore() {
    return SndGetSeGrpMgr()->SystemRestore();
}
