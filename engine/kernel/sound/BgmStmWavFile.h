/*
 * Declares the music manager and the record it keeps for a slot, which joins the source, the
 * stream and the counters that end a limited loop. An index keeps its meaning from registration
 * until the release. The calls have an order: set up the table, register, open, play, with Service
 * called while music plays.
 */
#pragma once

// Background music: a fixed table of slots, each registered with a source, opened into a
// streaming buffer and played; a looped stream can be stopped after a number of passes.

#include <string>
#include <vector>

#include "Common/OrvoExport.h"
#include "sound/SndCmdSystem.h"

class CDSStreamBuffer;

struct CBgmStmWavFile {
    bool opened = false;
    bool inPlaying = false;
    int ownIndex = -1;
    std::string path;             // a file's path, owned
    const void* image = nullptr;  // a memory image, the caller's
    bool fromFile = true;
    long length = -1;
    CDSStreamBuffer* stream = nullptr;
    bool ogg = false;
    bool loop = false;
    // Bytes played in the present pass; kept up for loops with a limit.
    unsigned playedBytes = 0;
    // The ring cursor that Service saw last.
    unsigned lastPosition = 0;
    // Passes left of a limited loop; 0 means no limit.
    int remainingPlays = 0;
    // The size of the ring, while totalSize is the decoded length of the music.
    unsigned bufferSize = 0;
    unsigned totalSize = 0;
};

class ORVO_EXPORT CBgmStmWavFileMgr {
public:
    CBgmStmWavFileMgr();
    virtual ~CBgmStmWavFileMgr();

    bool SetupBgm(unsigned slots);
    int RegisterBgm(const void* source, const char* type, long length);
    bool OpenBgm(int bgm, bool globalFocus);
    bool CloseBgm(int bgm);
    void ReleaseBgm();
    bool SetBgmPlayTimes(unsigned times);
    bool PlayBgm(int bgm, long volume, bool loop, long pan, long frequency);
    bool PlayBgmEx(int bgm, unsigned char linear, bool loop, long pan, long frequency);
    bool PlayBgmS(int bgm, bool loop);
    bool StopBgm(int bgm);
    bool IsPlayingBgm(int bgm);
    bool ResetBgm(int bgm);
    int GetBgmVolEx(int bgm);
    long GetBgmVol(int bgm);
    long GetBgmPan(int bgm);
    long GetBgmFreq(int bgm);
    bool SetBgmVolEx(unsigned char linear, int bgm);
    bool SetBgmVol(long value, int bgm);
    bool SetBgmPan(long value, int bgm);
    bool SetBgmFreq(long value, int bgm);
    int GetBgmVolAllEx() const { return m_nLinearVolume; }
    long GetBgmVolAll() const { return m_nVolume; }
    long GetBgmPanAll() const { return m_nPan; }
    long GetBgmFreqAll() const { return m_nFrequency; }
    bool SetBgmVolAllEx(unsigned char linear);
    bool SetBgmVolAll(long value);
    bool SetBgmPanAll(long value);
    bool SetBgmFreqAll(long value);
    bool StopBgmAll();
    bool ResetBgmAll();

    void Service(bool forced);
    bool SystemSuspend(bool pseudo);
    bool SystemResume(bool pseudo);

    // The slot of an index, or null.
    CBgmStmWavFile* Slot(int bgm);

private:
    CBgmStmWavFile* OpenSlot(int bgm);
    void LeavePlaying(CBgmStmWavFile* slot);

    // Sized by SetupBgm and not resized before the release, so pointers to slots stay good.
    std::vector<CBgmStmWavFile> m_vecSlots;
    unsigned m_nCount = 0;
    std::vector<int> m_vecOpened;
    // Indexes in the order of play; a slot's inPlaying tells whether it is listed here.
    std::vector<int> m_vecPlaying;
    unsigned char m_nLinearVolume = 255;
    long m_nVolume = 0;
    long m_nPan = 0;
    // -1 leaves a stream at the frequency it has.
    long m_nFrequency = -1;
    // Taken by the next PlayBgm, then 0 again.
    unsigned m_nPendingPlayTimes = 0;
    // While set, Service does nothing unless forced.
    bool m_bSuspended = false;
    // Music paused by a pseudo suspend, waiting to be played again.
    CSndMailbox m_mailbox;
};
