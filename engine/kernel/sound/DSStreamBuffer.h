#pragma once

// A streaming sound buffer: a ring of three blocks (a fifth of a second each) refilled from its
// reader while it plays. The refill runs inside the mixer's pull, so it keeps pace with the
// output whether a device callback or a test pulls; it writes exactly the bytes played since the
// previous refill, under the stream's lock (which is the mixer's).

#include <mutex>

#include "sound/DirectSound.h"

class ORVO_EXPORT CDSStreamBuffer : public CDSBuffer {
public:
    CDSStreamBuffer(CDirectSound* device, std::unique_ptr<platform::AudioBuffer> ring, CSoundRes* reader,
                    unsigned blockSize);
    ~CDSStreamBuffer() override;

    int Play(long volume, bool loop, long pan, long frequency) override;
    bool Pause(int index) override;
    bool Reset(int index) override;
    bool Resume(int index, bool* restored) override;
    bool Stop(int index) override;
    bool PlayBuffer(platform::AudioBuffer* buffer, bool loop) override;
    // The whole ring from the start of the source; a source shorter than the ring repeats.
    bool Fill(platform::AudioBuffer* buffer) override;

    unsigned GetBlockSize() const { return m_nBlockSize; }
    unsigned GetPasses() const { return m_nPasses; }
    bool IsEndReached() const { return m_bEndReached; }

    // One refill step (the timer's tick); the mixer calls it before each slice it renders.
    void SoundStreamTimeFunc();

private:
    bool InstallTimer();
    bool UninstallTimer();
    void FillRegion(unsigned char* region, unsigned bytes);

    // The mixer's lock: the refill runs inside the mixer's pull, so one lock in one order.
    std::recursive_mutex& m_lock;
    unsigned m_nWriteOffset = 0;
    unsigned m_nBlockSize;
    bool m_bEndReached = false;
    unsigned m_nPlayedBytes = 0;
    unsigned m_nPasses = 0;
    bool m_bTimerInstalled = false;
    unsigned m_nTimerId = 0;
};
