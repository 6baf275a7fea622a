/*
 * Runs background music over a table of slots that are named by index. A slot is registered with a
 * file path or a memory image and then opened into a stream; the play, stop and setting calls
 * reach that stream by way of OpenSlot, which refuses an index without one. Two index lists, of
 * opened and of playing slots, serve the calls that act on many slots. Service has to be called
 * regularly: it takes ended music off the playing list and counts the passes of a limited loop.
 * Suspending either keeps the playing list or empties it into a mailbox of play records.
 */
#include "sound/BgmStmWavFile.h"

#include <algorithm>

#include "sound/DSStreamBuffer.h"
#include "sound/SoundModule.h"
#include "sound/SoundReport.h"

namespace {

// Needs low not above high. For a volume, 500 becomes 0 and -12000 becomes -10000.
long ClampRange(long value, long low, long high) {
    return value < low ? low : (value > high ? high : value);
}

}  // namespace

CBgmStmWavFileMgr::CBgmStmWavFileMgr() = default;

CBgmStmWavFileMgr::~CBgmStmWavFileMgr() {
    ReleaseBgm();
}

// The bound is the count of registered slots, not the table's size, so an index is refused until
// RegisterBgm has handed it out. The pointer stays good until ReleaseBgm, because the table is not
// resized in between.
CBgmStmWavFile* CBgmStmWavFileMgr::Slot(int bgm) {
    if (bgm < 0 || static_cast<unsigned>(bgm) >= m_nCount) return nullptr;
    return &m_vecSlots[static_cast<size_t>(bgm)];
}

CBgmStmWavFile* CBgmStmWavFileMgr::OpenSlot(int bgm) {
    CBgmStmWavFile* slot = Slot(bgm);
    return slot && slot->stream ? slot : nullptr;
}

// A second call is refused until ReleaseBgm has emptied the table. Marking the mailbox valid is
// what lets the pseudo suspend and resume run.
bool CBgmStmWavFileMgr::SetupBgm(unsigned slots) {
    if (!m_vecSlots.empty() || slots == 0) return false;
    m_vecSlots.assign(slots, CBgmStmWavFile());
    m_nCount = 0;
    m_mailbox.valid = true;
    return true;
}

// Takes the next free slot and returns its index, or -1. The count goes up in the last step, so a
// failure uses up no slot: with 2 registered, a bad call leaves 2 and the next good one returns
// index 2.
int CBgmStmWavFileMgr::RegisterBgm(const void* source, const char* type, long length) {
    if (m_vecSlots.empty() || !source || m_nCount >= m_vecSlots.size()) return -1;
    bool isOgg = false;
    bool fromFile = true;
    if (!SndParseSourceType(static_cast<const char*>(source), type, length, &isOgg, &fromFile)) return -1;
    CBgmStmWavFile& slot = m_vecSlots[m_nCount];
    slot = CBgmStmWavFile();
    if (fromFile) {
        const char* path = static_cast<const char*>(source);
        if (*path == '\0') return -1;
        slot.path = path;
    } else {
        // The pointer is kept as it is, so the caller's memory has to stay in place for as long as
        // the slot is used.
        slot.image = source;
        slot.length = length;
    }
    slot.ogg = isOgg;
    slot.fromFile = fromFile;
    return static_cast<int>(m_nCount++);
}

// Makes the stream and clears the counters of an earlier use, since a slot can be closed and
// opened again. When no stream can be made, the slot stays closed and is not listed.
bool CBgmStmWavFileMgr::OpenBgm(int bgm, bool globalFocus) {
    CBgmStmWavFile* slot = Slot(bgm);
    if (!slot || slot->stream) return false;
    const void* source = slot->fromFile ? static_cast<const void*>(slot->path.c_str()) : slot->image;
    slot->stream =
        SndGetDirectSound()->CreateStreamBuffer(source, slot->ogg, slot->fromFile, slot->length, globalFocus);
    if (!slot->stream) return false;
    slot->opened = true;
    m_vecOpened.push_back(bgm);
    slot->ownIndex = bgm;
    slot->inPlaying = false;
    slot->loop = false;
    slot->playedBytes = 0;
    slot->lastPosition = 0;
    slot->remainingPlays = 0;
    if (!slot->stream->GetSize(&slot->bufferSize) || !slot->stream->GetDataSize(&slot->totalSize))
        SND_FATAL(ORVO_SND_SRC_MGR);
    return true;
}

void CBgmStmWavFileMgr::LeavePlaying(CBgmStmWavFile* slot) {
    m_vecPlaying.erase(std::remove(m_vecPlaying.begin(), m_vecPlaying.end(), slot->ownIndex),
                       m_vecPlaying.end());
    slot->inPlaying = false;
}

// Pausing first makes the forced Service see the stream as ended and drop it from the playing
// list; it has to be off that list before it is deleted. The slot stays registered.
bool CBgmStmWavFileMgr::CloseBgm(int bgm) {
    CBgmStmWavFile* slot = OpenSlot(bgm);
    if (!slot) return false;
    slot->stream->Pause(0);
    Service(true);
    if (slot->inPlaying) LeavePlaying(slot);
    delete slot->stream;
    slot->stream = nullptr;
    slot->opened = false;
    m_vecOpened.erase(std::remove(m_vecOpened.begin(), m_vecOpened.end(), bgm), m_vecOpened.end());
    return true;
}

// The mailbox is drained and marked invalid first, so that a pseudo resume cannot start music
// while the slots are being closed. The loop also meets slots that are not open; CloseBgm refuses
// those and its result is ignored.
void CBgmStmWavFileMgr::ReleaseBgm() {
    SndGetCmdSystem()->Drain(m_mailbox);
    m_mailbox.valid = false;
    StopBgmAll();
    for (unsigned i = 0; i < m_nCount; ++i) CloseBgm(static_cast<int>(i));
    // An index left on a list would name a slot that the next step removes.
    if (!m_vecOpened.empty() || !m_vecPlaying.empty()) SND_FATAL(ORVO_SND_SRC_MGR);
    m_vecSlots.clear();
    m_nCount = 0;
}

// The number holds for the next PlayBgm on an open slot, which takes it and puts it back to 0.
// With 2 and a looped play the music stops after the second pass; 0 loops without end, and without
// looping the number has no effect.
bool CBgmStmWavFileMgr::SetBgmPlayTimes(unsigned times) {
    m_nPendingPlayTimes = times;
    return true;
}

bool CBgmStmWavFileMgr::PlayBgm(int bgm, long volume, bool loop, long pan, long frequency) {
    CBgmStmWavFile* slot = OpenSlot(bgm);
    if (!slot) return false;
    slot->remainingPlays = static_cast<int>(m_nPendingPlayTimes);
    m_nPendingPlayTimes = 0;
    // Music that is already playing keeps its volume, pan and frequency; just its number of passes
    // has been replaced above.
    if (slot->stream->IsPlaying(0)) return true;
    // A stream that ended by itself may still be on the playing list. Service takes it off, or the
    // test of inPlaying below would be fatal for a simple replay.
    Service(true);
    // Play returns the index of the buffer it started, and a stream has one buffer, so success is
    // 0.
    if (slot->stream->Play(volume, loop, pan, frequency) != 0) return false;
    slot->loop = loop;
    if (slot->inPlaying) {
        SND_FATAL(ORVO_SND_SRC_MGR);
        return false;
    }
    slot->inPlaying = true;
    m_vecPlaying.push_back(bgm);
    return true;
}

bool CBgmStmWavFileMgr::PlayBgmEx(int bgm, unsigned char linear, bool loop, long pan, long frequency) {
    return PlayBgm(bgm, SndLinearToVolume(linear), loop, pan, frequency);
}

bool CBgmStmWavFileMgr::PlayBgmS(int bgm, bool loop) {
    return PlayBgm(bgm, m_nVolume, loop, m_nPan, m_nFrequency);
}

// The index stays on the playing list until the next Service finds the stream stopped.
bool CBgmStmWavFileMgr::StopBgm(int bgm) {
    CBgmStmWavFile* slot = OpenSlot(bgm);
    return slot ? slot->stream->Pause(0) : false;
}

bool CBgmStmWavFileMgr::IsPlayingBgm(int bgm) {
    CBgmStmWavFile* slot = OpenSlot(bgm);
    return slot ? slot->stream->IsPlaying(0) : false;
}

// The counters go back together with the cursor. Otherwise Service would take the jump to 0 for a
// wrap: from 250 in a ring of 300 it would add 50 bytes that were not played. The stream is left
// stopped.
bool CBgmStmWavFileMgr::ResetBgm(int bgm) {
    CBgmStmWavFile* slot = OpenSlot(bgm);
    if (!slot || !slot->stream->Reset(0)) return false;
    slot->playedBytes = 0;
    slot->lastPosition = 0;
    return true;
}

int CBgmStmWavFileMgr::GetBgmVolEx(int bgm) {
    CBgmStmWavFile* slot = OpenSlot(bgm);
    long value = 0;
    if (!slot || !slot->stream->GetVolume(&value, 0)) return -1;
    return SndVolumeToLinear(value);
}

// The failure value -20000 lies below the lowest volume, -10000, so it cannot be mistaken for a
// setting.
long CBgmStmWavFileMgr::GetBgmVol(int bgm) {
    CBgmStmWavFile* slot = OpenSlot(bgm);
    long value = 0;
    return slot && slot->stream->GetVolume(&value, 0) ? value : -20000;
}

long CBgmStmWavFileMgr::GetBgmPan(int bgm) {
    CBgmStmWavFile* slot = OpenSlot(bgm);
    long value = 0;
    return slot && slot->stream->GetPan(&value, 0) ? value : -20000;
}

long CBgmStmWavFileMgr::GetBgmFreq(int bgm) {
    CBgmStmWavFile* slot = OpenSlot(bgm);
    long value = 0;
    return slot && slot->stream->GetFrequency(&value, 0) ? value : -9900;
}

bool CBgmStmWavFileMgr::SetBgmVolEx(unsigned char linear, int bgm) {
    return SetBgmVol(SndLinearToVolume(linear), bgm);
}

bool CBgmStmWavFileMgr::SetBgmVol(long value, int bgm) {
    CBgmStmWavFile* slot = OpenSlot(bgm);
    return slot ? slot->stream->SetVolume(value, -1) : false;
}

bool CBgmStmWavFileMgr::SetBgmPan(long value, int bgm) {
    CBgmStmWavFile* slot = OpenSlot(bgm);
    return slot ? slot->stream->SetPan(value, -1) : false;
}

bool CBgmStmWavFileMgr::SetBgmFreq(long value, int bgm) {
    CBgmStmWavFile* slot = OpenSlot(bgm);
    return slot ? slot->stream->SetFrequency(value, -1) : false;
}

bool CBgmStmWavFileMgr::SetBgmVolAllEx(unsigned char linear) {
    m_nLinearVolume = linear;
    return SetBgmVolAll(SndLinearToVolume(linear));
}

// Keeps the clamped value for PlayBgmS but passes the caller's value on, so that the buffer
// reports an invalid one. The call stands before "&& ok", so a failure on one slot does not keep
// the others from being set.
bool CBgmStmWavFileMgr::SetBgmVolAll(long value) {
    m_nVolume = ClampRange(value, -10000, 0);
    bool ok = true;
    for (int bgm : m_vecOpened) ok = SetBgmVol(value, bgm) && ok;
    return ok;
}

bool CBgmStmWavFileMgr::SetBgmPanAll(long value) {
    m_nPan = ClampRange(value, -10000, 10000);
    bool ok = true;
    for (int bgm : m_vecOpened) ok = SetBgmPan(value, bgm) && ok;
    return ok;
}

// A negative value puts the default back to -1, with which a play leaves the stream's frequency
// alone; streams that are open keep what they have.
bool CBgmStmWavFileMgr::SetBgmFreqAll(long value) {
    if (value < 0) {
        m_nFrequency = -1;
        return true;
    }
    m_nFrequency = ClampRange(value, 100, 200000);
    bool ok = true;
    for (int bgm : m_vecOpened) ok = SetBgmFreq(value, bgm) && ok;
    return ok;
}

// The loop pauses without changing the list it is walking and leaves the removal to Service, after
// which the list has to be empty.
bool CBgmStmWavFileMgr::StopBgmAll() {
    bool ok = true;
    for (int bgm : m_vecPlaying) {
        CBgmStmWavFile* slot = OpenSlot(bgm);
        ok = (slot && slot->stream->Pause(0)) && ok;
    }
    Service(true);
    if (!m_vecPlaying.empty()) {
        SND_FATAL(ORVO_SND_SRC_MGR);
        return false;
    }
    return ok;
}

bool CBgmStmWavFileMgr::ResetBgmAll() {
    bool ok = true;
    const std::vector<int> opened = m_vecOpened;
    for (int bgm : opened) ok = ResetBgm(bgm) && ok;
    return ok;
}

// Drops streams that have stopped and counts passes for loops with a limit. The cursor gives a
// place within the ring and no number of laps, so calls must come more often than one lap lasts; a
// whole lap between two calls would go uncounted.
void CBgmStmWavFileMgr::Service(bool forced) {
    if ((m_bSuspended && !forced) || m_vecPlaying.empty()) return;
    // The index moves on just when an entry stays, because erasing one brings the next into its
    // place.
    for (size_t i = 0; i < m_vecPlaying.size();) {
        CBgmStmWavFile* slot = Slot(m_vecPlaying[i]);
        bool drop = !slot->stream || !slot->stream->IsPlaying(0);
        if (!drop && slot->loop && slot->remainingPlays > 0) {
            // A damaged file's size shrinks to what decodes once the damage has been met.
            slot->stream->GetDataSize(&slot->totalSize);
            unsigned cursor = 0;
            if (!slot->stream->GetCurrentPosition(&cursor, 0) || slot->bufferSize == 0 ||
                slot->totalSize == 0) {
                SND_FATAL(ORVO_SND_SRC_MGR);
                return;
            }
            // A cursor below the last one has wrapped: in a ring of 300 bytes, going from 250 to
            // 30 makes 300 - 250 + 30 = 80 bytes.
            const unsigned moved = cursor >= slot->lastPosition
                                       ? cursor - slot->lastPosition
                                       : slot->bufferSize - slot->lastPosition + cursor;
            slot->playedBytes += moved;
            slot->lastPosition = cursor;
            if (slot->playedBytes >= slot->totalSize) {
                // The remainder belongs to the next pass: 1030 bytes played of 1000 leave 30, and
                // one pass is taken off. At zero the stream is paused and dropped in the same
                // round.
                slot->playedBytes %= slot->totalSize;
                if (--slot->remainingPlays == 0) {
                    slot->stream->Pause(0);
                    drop = true;
                }
            }
        }
        if (drop) {
            slot->inPlaying = false;
            m_vecPlaying.erase(m_vecPlaying.begin() + static_cast<long>(i));
        } else {
            ++i;
        }
    }
}

// The pseudo form turns the playing music into records in the mailbox and leaves the playing list
// empty. The other form stops the streams but keeps them listed, and m_bSuspended keeps an
// unforced Service from dropping them in the meantime.
bool CBgmStmWavFileMgr::SystemSuspend(bool pseudo) {
    if (pseudo) {
        // Records of an earlier pseudo suspend that have not been played again block a new one.
        if (!m_mailbox.valid || !m_mailbox.events.empty()) return false;
        Service(true);
        CSndCmdSystem* commands = SndGetCmdSystem();
        for (int bgm : m_vecPlaying) {
            CBgmStmWavFile* slot = OpenSlot(bgm);
            if (!slot) {
                SND_FATAL(ORVO_SND_SRC_MGR);
                return false;
            }
            if (!slot->stream->IsPlaying(0)) {
                SndConsolePrint(
                    "ORVO: PseudoSuspend reports that BGM[%d] had been stopped in playing list.\n", bgm);
                continue;
            }
            if (CSndCmdUnit* record = commands->Take()) {
                record->soundIndex = bgm;
                slot->stream->GetVolume(&record->volume, 0);
                slot->stream->GetPan(&record->pan, 0);
                slot->stream->GetFrequency(&record->frequency, 0);
                record->loop = slot->stream->GetLoopFlag(0);
                m_mailbox.events.push_back(record);
            }
            slot->stream->Pause(0);
        }
        Service(true);
        if (!m_vecPlaying.empty()) {
            SND_FATAL(ORVO_SND_SRC_MGR);
            return false;
        }
        SndDetailPrint("ORVO: BGM PseudoSuspend[%d].\n", static_cast<int>(m_mailbox.events.size()));
        return true;
    }
    if (m_bSuspended) return true;
    // Music that has ended leaves the list first, or the resume would start it again.
    Service(true);
    for (int bgm : m_vecPlaying) {
        CBgmStmWavFile* slot = OpenSlot(bgm);
        if (!slot) {
            SND_FATAL(ORVO_SND_SRC_MGR);
            return false;
        }
        if (slot->stream->IsPlaying(0)) {
            slot->stream->Stop(0);
        } else {
            SndDetailPrint("ORVO: SystemSuspend reports that BGM[%d] had been stopped in playing list.\n",
                           bgm);
        }
    }
    m_bSuspended = true;
    SndDetailPrint("ORVO: BGM SystemSuspend.\n");
    return true;
}

// The pseudo form plays the mailbox's records in the order they were made; the other restarts the
// streams still on the playing list. With nothing suspended both succeed without work, provided
// the mailbox is valid for the pseudo form.
bool CBgmStmWavFileMgr::SystemResume(bool pseudo) {
    if (pseudo) {
        if (!m_mailbox.valid) return false;
        SndDetailPrint("ORVO: BGM PseudoResume...[%d].\n", static_cast<int>(m_mailbox.events.size()));
        CSndCmdSystem* commands = SndGetCmdSystem();
        while (!m_mailbox.events.empty()) {
            CSndCmdUnit* record = m_mailbox.events.front();
            m_mailbox.events.pop_front();
            PlayBgm(record->soundIndex, record->volume, record->loop, record->pan, record->frequency);
            // The record goes back after PlayBgm has read its fields.
            commands->GiveBack(record);
        }
        return true;
    }
    if (!m_bSuspended) return true;
    for (int bgm : m_vecPlaying) {
        CBgmStmWavFile* slot = OpenSlot(bgm);
        if (!slot) {
            SND_FATAL(ORVO_SND_SRC_MGR);
            return false;
        }
        if (slot->stream->IsPlaying(0)) {
            SndDetailPrint("ORVO: SystemResume reports that BGM[%d] had been played in playing list.\n", bgm);
            continue;
        }
        bool restored = false;
        slot->stream->Resume(0, &restored);
        // A restored ring was filled from the start of the source, so the pass counting starts
        // over with it.
        if (restored) {
            SndDetailPrint("ORVO: SystemResume reports that BGM[%d] had been restored.\n", bgm);
            slot->playedBytes = 0;
            slot->lastPosition = 0;
        }
    }
    m_bSuspended = false;
    Service(true);
    SndDetailPrint("ORVO: BGM SystemResume.\n");
    return true;
}
