#pragma once

// A streaming sound buffer: a ring of three blocks (a fifth of a second each) refilled from its
// reader while it plays. Two ways of refilling, chosen by the device when the stream is made:
// - the timer (the default): a refill step inside each slice of the mixer's pull writes exactly
//   the bytes played since the previous step, so it keeps pace with the output whether a device,
//   the headless timer or a test pulls;
// - position notification: the mixer signals when the play cursor passes the last byte of a
//   block, and the stream's own thread refills that block.
// Either way the reader decodes outside the mixer's lock, under the stream's own lock.

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "sound/DirectSound.h"

class ORVO_EXPORT CDSStreamBuffer : public CDSBuffer {
public:
    CDSStreamBuffer(CDirectSound* device, std::unique_ptr<platform::AudioBuffer> ring, CSoundRes* reader,
                    unsigned blockSize, bool notifyMode = false);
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
    bool IsNotifyMode() const { return m_bNotifyMode; }
    // Notification mode: true when every signal so far has been handled by the stream's thread.
    bool AreNotificationsSettled() const;

    // One refill step (the timer's tick); the mixer calls it before each slice it renders.
    void SoundStreamTimeFunc();
    // One notification: refills the block at the write offset and counts what was played. A
    // notification given before the last Reset (`resets` counts them) is stale and does nothing.
    bool HandleWaveStreamNotification(unsigned resets);

private:
    bool InstallTimer();
    bool UninstallTimer();
    void FillRegion(unsigned char* region, unsigned bytes);
    void Signal();
    void NotifyThreadProc();

    std::recursive_mutex m_lock;  // write offset, counters, flags and the reader
    bool m_bNotifyMode;
    unsigned m_nWriteOffset = 0;
    unsigned m_nBlockSize;
    bool m_bEndReached = false;
    unsigned m_nLastPlayPosition = 0;
    unsigned m_nPlayedBytes = 0;
    unsigned m_nPasses = 0;
    bool m_bTimerInstalled = false;
    unsigned m_nTimerId = 0;

    // Notification mode: an auto-reset event and the thread that waits on it.
    mutable std::mutex m_eventMutex;
    std::condition_variable m_event;
    bool m_bSignalled = false;
    bool m_bQuit = false;
    unsigned m_nSignals = 0;
    unsigned m_nSettled = 0;
    std::atomic<unsigned> m_nResets{0};
    unsigned m_nSignalResets = 0;  // m_nResets when the latest signal came
    std::thread m_thread;
};
