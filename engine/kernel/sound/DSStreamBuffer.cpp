/*
 * Plays a sound through a looping ring that is refilled from the reader as it is played out. Both
 * ways of refilling end in FillRegion, which reads on from where the reader stands and writes
 * silence once the source has ended. The write offset marks where the next refill goes, and a
 * count of played bytes tells when the source has been heard to its end, which is later than when
 * it was read to its end. A recursive lock guards this state; a separate mutex guards the signals
 * to the notification thread.
 */
#include "sound/DSStreamBuffer.h"

#include <atomic>
#include <cstring>

#include "sound/SoundReport.h"

namespace {

// Shared by the streams of the process, hence atomic. The number just marks a stream in the log
// messages.
std::atomic<unsigned> g_nextTimerId{1};

// An initializer list copies its elements and a unique_ptr cannot be copied, so the list of one is
// built by hand.
std::vector<std::unique_ptr<platform::AudioBuffer>> One(std::unique_ptr<platform::AudioBuffer> ring) {
    std::vector<std::unique_ptr<platform::AudioBuffer>> list;
    list.push_back(std::move(ring));
    return list;
}

}  // namespace

CDSStreamBuffer::CDSStreamBuffer(CDirectSound* device, std::unique_ptr<platform::AudioBuffer> ring,
                                 CSoundRes* reader, unsigned blockSize, bool notifyMode)
    : CDSBuffer(device, One(std::move(ring)), reader, false),
      m_bNotifyMode(notifyMode),
      m_nBlockSize(blockSize) {
    platform::AudioBuffer* buffer = m_vecBuffers.front().get();
    // Filled before the hook or the thread exists, so nothing else uses the reader yet.
    Fill(buffer);
    if (!m_bNotifyMode) {
        buffer->SetRefillHook([this] { SoundStreamTimeFunc(); });
        return;
    }
    // The last byte of each block: passing it means the block has been played.
    buffer->SetPositionNotify({blockSize - 1, 2 * blockSize - 1, 3 * blockSize - 1}, [this] { Signal(); });
    m_thread = std::thread(&CDSStreamBuffer::NotifyThreadProc, this);
}

// Playback stops, the source of refills is removed, and the thread is told to quit and joined.
// This has to be over before the base destructor frees the ring and the reader, which a refill
// would still use.
CDSStreamBuffer::~CDSStreamBuffer() {
    Stop(0);
    platform::AudioBuffer* buffer = m_vecBuffers.front().get();
    if (m_bNotifyMode) {
        buffer->SetPositionNotify({}, nullptr);
        {
            // Setting the flag under the mutex keeps the thread from testing it and then going to
            // sleep after the wake-up has passed.
            std::lock_guard<std::mutex> lock(m_eventMutex);
            m_bQuit = true;
        }
        m_event.notify_all();
        if (m_thread.joinable()) m_thread.join();
    } else {
        buffer->SetRefillHook(nullptr);
    }
}

int CDSStreamBuffer::Play(long volume, bool loop, long pan, long frequency) {
    const int result = CDSBuffer::Play(volume, loop, pan, frequency);
    // Bytes played between the start and this mark are not lost, as the first refill step measures
    // from the write offset.
    if (result >= 0 && !m_bNotifyMode) InstallTimer();
    return result;
}

bool CDSStreamBuffer::PlayBuffer(platform::AudioBuffer* buffer, bool loop) {
    (void)loop;  // the ring always loops; the loop flag only steers the refill at the source's end
    if (!buffer) return false;
    buffer->Play(true);
    return true;
}

bool CDSStreamBuffer::Resume(int index, bool* restored) {
    const bool result = CDSBuffer::Resume(index, restored);
    if (result && !m_bNotifyMode) InstallTimer();
    return result;
}

bool CDSStreamBuffer::Stop(int index) {
    if (!m_bNotifyMode) UninstallTimer();
    return CDSBuffer::Stop(index);
}

bool CDSStreamBuffer::Pause(int index) {
    return Stop(index);
}

// Brings the stream back to its first state and leaves it stopped; the caller has to play it
// again.
bool CDSStreamBuffer::Reset(int index) {
    (void)index;
    if (m_vecBuffers.empty() || !m_pReader) return false;
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    Pause(0);
    ++m_nResets;  // a notification still on its way belongs to the play before
    m_nWriteOffset = 0;
    m_bEndReached = false;
    m_nLastPlayPosition = 0;
    m_nPlayedBytes = 0;
    m_nPasses = 0;
    Fill(m_vecBuffers.front().get());
    m_vecBuffers.front()->SetPlayCursor(0);
    return true;
}

// If reads return as much as they can, a ring of 105840 bytes and a source of 50000 take reads of
// 50000, 50000 and 5840 bytes. The reader is left where the ring ended, and FillRegion goes on
// from there.
bool CDSStreamBuffer::Fill(platform::AudioBuffer* buffer) {
    if (!buffer || !m_pReader) return false;
    void* region = nullptr;
    unsigned bytes = 0;
    if (!buffer->Lock(0, buffer->Size(), &region, &bytes, nullptr, nullptr)) return false;
    unsigned char* out = static_cast<unsigned char*>(region);
    m_pReader->Reset();
    unsigned done = 0;
    bool fresh = true;
    while (done < bytes) {
        const int got = m_pReader->Read(out + done, static_cast<int>(bytes - done));
        if (got > 0) {
            done += static_cast<unsigned>(got);
            fresh = false;
            continue;
        }
        // A source shorter than the ring repeats; one that gives nothing right after a rewind
        // leaves the rest silent.
        if (fresh || !m_pReader->Reset()) break;
        fresh = true;
    }
    // 8-bit samples are unsigned, so their silence is the middle value 0x80 and not 0.
    const SndWaveFormat* format = m_pReader->GetFormat();
    std::memset(out + done, format && format->bitsPerSample == 8 ? 0x80 : 0, bytes - done);
    buffer->Unlock();
    return done == bytes;
}

// A looped sound rewinds and goes on within the same region, which leaves no gap at the seam: with
// 1000 bytes to fill and 300 left in the source, 700 come from its start. Once the end is marked
// the reader is left alone, and later regions are silence until Reset.
void CDSStreamBuffer::FillRegion(unsigned char* region, unsigned bytes) {
    const SndWaveFormat* format = m_pReader->GetFormat();
    const unsigned char silence = format && format->bitsPerSample == 8 ? 0x80 : 0;
    unsigned done = 0;
    if (!m_bEndReached) {
        int got = m_pReader->Read(region, static_cast<int>(bytes));
        done = got > 0 ? static_cast<unsigned>(got) : 0;
        if (done < bytes && GetLoopFlag(0)) {
            while (done < bytes) {
                if (!m_pReader->Reset()) break;
                got = m_pReader->Read(region + done, static_cast<int>(bytes - done));
                if (got <= 0) break;
                done += static_cast<unsigned>(got);
            }
        }
        // A source that ran out, or one that can no longer be read, ends in silence.
        if (done < bytes) m_bEndReached = true;
    }
    std::memset(region + done, silence, bytes - done);
}

void CDSStreamBuffer::SoundStreamTimeFunc() {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    // The hook stays set while the stream is stopped, so the timer mark decides whether a step
    // does work.
    if (!m_bTimerInstalled || m_vecBuffers.empty() || !m_pReader) return;
    platform::AudioBuffer* ring = m_vecBuffers.front().get();
    const unsigned size = ring->Size();
    const unsigned cursor = ring->GetPlayCursor();
    if (cursor == m_nWriteOffset) return;
    // Adding the size keeps the unsigned difference from going below zero: with a ring of 105840,
    // an offset of 100000 and a cursor of 4000, the result is 9840.
    const unsigned delta = (cursor + size - m_nWriteOffset) % size;
    m_nPlayedBytes += delta;
    void* first = nullptr;
    void* second = nullptr;
    unsigned firstBytes = 0;
    unsigned secondBytes = 0;
    if (ring->Lock(m_nWriteOffset, delta, &first, &firstBytes, &second, &secondBytes)) {
        FillRegion(static_cast<unsigned char*>(first), firstBytes);
        if (second && secondBytes > 0) FillRegion(static_cast<unsigned char*>(second), secondBytes);
        ring->Unlock();
    }
    m_nWriteOffset = (m_nWriteOffset + delta) % size;
    // The reader's size may shrink while it plays (a damaged file ends where decoding stopped).
    const unsigned total = m_pReader->GetPcmSize();
    // A total of zero must not reach the modulo below. The end mark alone does not stop the
    // stream, because the ring still holds unheard bytes at that time. Pause takes the lock again
    // through UninstallTimer, which is why the mutex is recursive.
    if (total == 0) {
        if (m_bEndReached) Pause(0);
    } else if (m_nPlayedBytes >= total) {
        ++m_nPasses;
        m_nPlayedBytes %= total;
        if (m_bEndReached) Pause(0);
    }
}

bool CDSStreamBuffer::HandleWaveStreamNotification(unsigned resets) {
    if (m_vecBuffers.empty() || !m_pReader) {
        SND_FATAL(ORVO_SND_SRC_DSOUND);
        return false;
    }
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    // Reset raises the count under this same lock, so a signal from before it is recognised here
    // and does not overwrite a block of the freshly filled ring.
    if (resets != m_nResets.load()) return true;
    platform::AudioBuffer* ring = m_vecBuffers.front().get();
    bool lost = false;
    RestoreBuffer(ring, &lost);
    if (lost) {
        Fill(ring);
        return true;
    }
    void* first = nullptr;
    void* second = nullptr;
    unsigned firstBytes = 0;
    unsigned secondBytes = 0;
    // The offset moves by whole blocks in a ring of three, so a block does not cross the ring's
    // end; a second region means that this rule is broken.
    if (!ring->Lock(m_nWriteOffset, m_nBlockSize, &first, &firstBytes, &second, &secondBytes) ||
        secondBytes > 0) {
        SND_FATAL(ORVO_SND_SRC_DSOUND);
        return false;
    }
    FillRegion(static_cast<unsigned char*>(first), firstBytes);
    ring->Unlock();
    const unsigned size = ring->Size();
    const unsigned cursor = ring->GetPlayCursor();
    m_nPlayedBytes +=
        cursor >= m_nLastPlayPosition ? cursor - m_nLastPlayPosition : cursor + size - m_nLastPlayPosition;
    m_nLastPlayPosition = cursor;
    const unsigned total = m_pReader->GetPcmSize();
    if (total == 0 || m_nPlayedBytes >= total) {
        if (total > 0) {
            ++m_nPasses;
            m_nPlayedBytes %= total;
        }
        if (m_bEndReached) ring->Stop();
    }
    m_nWriteOffset = (m_nWriteOffset + m_nBlockSize) % size;
    return true;
}

// Just notes the signal and wakes the thread, so the caller does not wait for decoding. The reset
// count is taken now, to let the handler see whether a Reset came in between.
void CDSStreamBuffer::Signal() {
    {
        std::lock_guard<std::mutex> lock(m_eventMutex);
        m_bSignalled = true;
        ++m_nSignals;
        m_nSignalResets = m_nResets.load();
    }
    m_event.notify_one();
}

// Compares counts because m_bSignalled is already cleared while the refill is still running.
bool CDSStreamBuffer::AreNotificationsSettled() const {
    std::lock_guard<std::mutex> lock(m_eventMutex);
    return m_nSettled == m_nSignals;
}

void CDSStreamBuffer::NotifyThreadProc() {
    std::unique_lock<std::mutex> lock(m_eventMutex);
    for (;;) {
        m_event.wait(lock, [this] { return m_bSignalled || m_bQuit; });
        if (m_bQuit) return;
        // Auto-reset: signals that came before this wake are served by one refill.
        m_bSignalled = false;
        const unsigned seen = m_nSignals;
        const unsigned resets = m_nSignalResets;
        // Released during the refill so that Signal can get in.
        lock.unlock();
        HandleWaveStreamNotification(resets);
        lock.lock();
        // Stores the count seen at the wake-up: with 5 seen and a sixth signal during the refill,
        // the stream stays unsettled for one more round.
        m_nSettled = seen;
    }
}

// No system timer is made; this sets the mark that SoundStreamTimeFunc tests. False means that it
// was already set.
bool CDSStreamBuffer::InstallTimer() {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    if (m_bTimerInstalled) return false;
    m_nTimerId = g_nextTimerId++;
    m_bTimerInstalled = true;
    SndDetailPrint("ORVO: Install timer[%d] for sound stream.\n", static_cast<int>(m_nTimerId));
    return true;
}

bool CDSStreamBuffer::UninstallTimer() {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    if (!m_bTimerInstalled) return false;
    m_bTimerInstalled = false;
    SndDetailPrint("ORVO: Uninstall timer[%d] for sound stream.\n", static_cast<int>(m_nTimerId));
    return true;
}
