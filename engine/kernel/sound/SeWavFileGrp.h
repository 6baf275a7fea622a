/*
 * Declares the manager that plays sound effects by group, together with the records it keeps for
 * sounding copies. A group owns its buffers but only borrows units: they sit in its playing list
 * while a copy sounds and go back to the pool when the manager's service finds it finished.
 * ServiceAll therefore has to run regularly, or loops with a pass limit run on and finished units
 * stay out of the pool until some other call services their group.
 */
#pragma once

// Sound-effect groups: fixed tables of static sound buffers, each sounding up to 16 times at
// once, with every play tracked by a unit from one shared pool of 256.

#include <vector>

#include "Common/OrvoExport.h"
#include "sound/SndCmdSystem.h"

class CDSBuffer;

// State of one sounding copy. The default id and effect lie outside the valid ranges, so an idle
// unit cannot be mistaken for copy 0 of effect 0.
struct CSePlayBufUnit {
    unsigned id = 0xFFFFFFFFu;
    int effect = -1;
    unsigned playBuffer = 0xFFFFFFFFu;
    bool loop = false;
    // Passes left of a looping play; 0 means no limit.
    int remainingPlays = 0;
    // Play cursor at the last service, compared with the present one to notice that the loop has
    // wrapped.
    unsigned lastPosition = 0;
    unsigned size = 0;
};

// Units live in a fixed array, so their addresses stay valid for the pool's life. A returned unit
// can be handed out again for a different play, so holders must drop the pointer when they give it
// back.
class ORVO_EXPORT CSePlayBufUnitMgr {
public:
    static constexpr unsigned kUnitCount = 256;

    CSePlayBufUnitMgr();
    virtual ~CSePlayBufUnitMgr();

    CSePlayBufUnit* Take();
    // The used unit of that id, or null.
    CSePlayBufUnit* Find(unsigned id);
    void GiveBack(CSePlayBufUnit* unit);
    unsigned FreeCount() const { return static_cast<unsigned>(m_vecFree.size()); }

private:
    CSePlayBufUnit m_units[kUnitCount];
    // Marks the units handed out; an id is either marked here or listed in m_vecFree, never both.
    bool m_used[kUnitCount] = {};
    std::vector<unsigned> m_vecFree;
};

struct CSeWavFileGrp {
    std::vector<CDSBuffer*> sounds;
    unsigned capacity = 0;
    // Number of effects registered so far and so the index of the next one; at most capacity.
    int count = 0;
    std::vector<CSePlayBufUnit*> playing;
    // The defaults are full volume, centred, at the sound's own rate. PlaySeS plays with volume,
    // pan and frequency.
    unsigned char linearVolume = 255;
    long volume = 0;
    long pan = 0;
    long frequency = -1;
    // Pass limit waiting for the next successful play in the group, which sets it back to 0.
    unsigned pendingPlayTimes = 0;
    bool suspended = false;
    bool enable3D = false;
    int algorithm = 0;
    // Holds the records of a pseudo-suspension until the matching resume plays them.
    CSndMailbox mailbox;
};

class ORVO_EXPORT CSeWavFileGrpMgr {
public:
    CSeWavFileGrpMgr();
    virtual ~CSeWavFileGrpMgr();

    unsigned CreateSeGroup();
    bool SetupSeGroup(unsigned group, unsigned slots);
    bool SetSeEnable3D(unsigned group, bool enable, int algorithm);
    int RegisterSe(unsigned group, const void* source, const char* type, long length, unsigned duplicates,
                   bool globalFocus);
    bool FreeSeGroup(unsigned group);
    void FreeAllSeGroup();

    int PlaySe(unsigned group, int effect, long volume, bool loop, long pan, long frequency);
    int PlaySeEx(unsigned group, int effect, unsigned char linear, bool loop, long pan, long frequency);
    int PlaySeS(unsigned group, int effect, bool loop);
    bool SetSePlayTimes(unsigned group, unsigned times);
    bool StopSe(unsigned group, int effect, int buffer);
    bool IsPlayingSe(unsigned group, int effect, int buffer);
    bool ResetSe(unsigned group, int effect, int buffer);

    int GetSeVolEx(unsigned group, int effect, int buffer);
    long GetSeVol(unsigned group, int effect, int buffer);
    long GetSePan(unsigned group, int effect, int buffer);
    long GetSeFreq(unsigned group, int effect, int buffer);
    bool SetSeVolEx(unsigned char linear, unsigned group, int effect, int buffer);
    bool SetSeVol(long value, unsigned group, int effect, int buffer);
    bool SetSePan(long value, unsigned group, int effect, int buffer);
    bool SetSeFreq(long value, unsigned group, int effect, int buffer);

    int GetSeVolGroupAllEx(unsigned group);
    long GetSeVolGroupAll(unsigned group);
    long GetSePanGroupAll(unsigned group);
    long GetSeFreqGroupAll(unsigned group);
    bool SetSeVolGroupAllEx(unsigned char linear, unsigned group);
    bool SetSeVolGroupAll(long value, unsigned group);
    bool SetSePanGroupAll(long value, unsigned group);
    bool SetSeFreqGroupAll(long value, unsigned group);
    bool SetSeVolAllEx(unsigned char linear);
    bool SetSeVolAll(long value);
    bool SetSePanAll(long value);
    bool SetSeFreqAll(long value);
    bool StopSeGroupAll(unsigned group);
    bool ResetSeGroupAll(unsigned group);
    bool StopSeAll();
    bool ResetSeAll();

    bool SetSe3DProcMode(unsigned group, int effect, int mode);
    bool SetSe3DPosition(unsigned group, int effect, float x, float y, float z);
    bool SetSe3DVelocity(unsigned group, int effect, float x, float y, float z);
    bool SetSe3DDistance(unsigned group, int effect, float minimum, float maximum);
    bool SetSePlay3D(unsigned group, int effect, bool value);
    bool CommitSe3DPara(unsigned group, int effect, int buffer, bool now);

    // The per-frame service of every group that is not suspended.
    void ServiceAll();
    bool SystemSuspend(bool pseudo);
    bool SystemResume(bool pseudo);
    bool SystemRestore();

    // The manager keeps ownership; the pointer is dead once FreeSeGroup has run for that id.
    CSeWavFileGrp* Find(unsigned group);

private:
    void Service(CSeWavFileGrp& group, bool forced);
    CDSBuffer* Effect(CSeWavFileGrp& group, int effect);
    CDSBuffer* Effect3D(unsigned group, int effect);
    bool ResetEffect(CSeWavFileGrp& group, int effect, int buffer);
    bool StopGroup(CSeWavFileGrp& group);
    void ReleaseGroup(CSeWavFileGrp& group);
    bool Suspend(CSeWavFileGrp& group);
    bool Resume(CSeWavFileGrp& group);
    bool PseudoSuspend(CSeWavFileGrp& group);
    bool PseudoResume(CSeWavFileGrp& group);
    bool Restore(CSeWavFileGrp& group);

    std::vector<CSeWavFileGrp*> m_vecGroups;  // by id; null for a free id
    std::vector<unsigned> m_vecOrder;         // ids in creation order
};
