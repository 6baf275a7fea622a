#pragma once

// The sound module's five singletons. Each accessor returns its instance; one that does not
// exist (before the module start or after its end) is the kernel's fatal error.

#include "Common/OrvoExport.h"

class CDirectSound;
class CSndCmdSystem;
class CSePlayBufUnitMgr;
class CSeWavFileGrpMgr;
class CBgmStmWavFileMgr;

ORVO_EXPORT CDirectSound* SndGetDirectSound();
ORVO_EXPORT CSndCmdSystem* SndGetCmdSystem();
ORVO_EXPORT CSePlayBufUnitMgr* SndGetPlayBufUnitMgr();
ORVO_EXPORT CSeWavFileGrpMgr* SndGetSeGrpMgr();
ORVO_EXPORT CBgmStmWavFileMgr* SndGetBgmMgr();

// Linear volume 0-255 to hundredths of a decibel and back.
ORVO_EXPORT long SndLinearToVolume(unsigned char linear);
ORVO_EXPORT int SndVolumeToLinear(long volume);

// How a type text and a name choose the reader: Ogg or WAV, file or memory image. False for a
// memory type without a length.
ORVO_EXPORT bool SndParseSourceType(const char* name, const char* type, long length, bool* isOgg,
                                    bool* fromFile);
