/*
 * Makes playable buffers from wave and Ogg sources and controls them through the platform's mixer.
 * One class owns the audio device and builds the buffers: a reader opens the source, the format is
 * checked, and the sound is either decoded whole into a mixer buffer or handed to a stream that
 * decodes while it plays. The other class, which is also the base of the stream, plays a sound
 * over one or more mixer buffers and owns the reader. Listener and 3D settings gather in pending
 * copies and reach the mixer when they are committed, at once or deferred until
 * CommitDS3DSettings.
 */
#include "sound/DirectSound.h"

#include <cstring>

#include "sound/DSStreamBuffer.h"
#include "sound/SoundReport.h"

namespace {

// A volume outside -10000 to 0 is reported and moved to the nearer end instead of failing the
// call: 300 becomes 0 and -10500 becomes -10000.
long ClampVolume(long value) {
    if (value < -10000 || value > 0) {
        SndConsolePrint("ORVO: volume is invalid.\n");
        return value < -10000 ? -10000 : 0;
    }
    return value;
}

// Pan runs both ways from 0, so 12000 becomes 10000 and -12000 becomes -10000.
long ClampPan(long value) {
    if (value < -10000 || value > 10000) {
        SndConsolePrint("ORVO: pan is invalid.\n");
        return value < -10000 ? -10000 : 10000;
    }
    return value;
}

// There is no value here for "leave it alone": -1 would become 100. A caller that has such a value
// must test for it first, as Play does.
long ClampFrequency(long value) {
    if (value < 100 || value > 200000) {
        SndConsolePrint("ORVO: frequence is invalid.\n");
        return value < 100 ? 100 : 200000;
    }
    return value;
}

// The tag and blockAlign are not carried over, so MixableWave has to look at the tag itself.
platform::AudioFormat ToAudioFormat(const SndWaveFormat& format) {
    platform::AudioFormat out;
    out.channels = format.channels;
    out.sampleRate = static_cast<int>(format.samplesPerSec);
    out.bitsPerSample = format.bitsPerSample;
    return out;
}

// The extensible wave format carries PCM as a sub-format: a GUID whose first two bytes are the
// classic tag, found 6 bytes into the extra bytes.
bool IsExtensiblePcm(const SndWaveFormat& format) {
    // The 22 extra bytes are two for the valid bits, four for the channel mask and sixteen for the
    // GUID, hence the offset of 6. The frame must also be packed: two channels of 16 bits need a
    // blockAlign of 4.
    return format.formatTag == 0xFFFE && format.extra.size() >= 22 && format.extra[6] == 1 &&
           format.extra[7] == 0 && format.blockAlign == uint32_t(format.channels) * format.bitsPerSample / 8;
}

// The rate limit matches the upper end of ClampFrequency. Channels and bit depth are left to the
// mixer's own test.
bool MixableWave(const SndWaveFormat& format) {
    return (format.formatTag == kSndFormatPcm || IsExtensiblePcm(format)) && format.samplesPerSec <= 200000 &&
           platform::IsMixableFormat(ToAudioFormat(format));
}

}  // namespace

// =============================================================================================
// CDirectSound

CDirectSound::CDirectSound() = default;

CDirectSound::~CDirectSound() {
    m_pDevice.reset();
}

bool CDirectSound::Initialize(void* window, bool with3D) {
    // The device belongs to the game window; without one it cannot be taken and the sound
    // module goes on without sound.
    if (m_pDevice || !window) return false;
    m_pDevice = std::make_unique<platform::AudioDevice>();
    if (!SetPrimaryBufferFormat(2, 22050, 16)) return false;
    if (with3D && !CreateListener()) return false;
    // Sounds still load and play into the mixer, so the game runs alike; the player is told
    // once why nothing is heard.
    if (!m_pDevice->OutputProblem().empty())
        SndWarningPrint("ORVO: no sound device (%s): the game plays without sound.\n",
                        m_pDevice->OutputProblem().c_str());
    else
        SndDetailPrint("ORVO: DirectSound - enable interface DSB8.\n");
    return true;
}

bool CDirectSound::SetPrimaryBufferFormat(int channels, int rate, int bits) {
    if (!m_pDevice) return false;
    return m_pDevice->SetOutputFormat(channels, rate, bits);
}

// The pending listener starts from the mixer's values, so a commit after one change sends the
// mixer's own values for the rest. The read-back copy starts with zero factors and keeps them
// until a getter is called with readBack set.
bool CDirectSound::CreateListener() {
    if (!m_pDevice) return false;
    m_pending = m_pDevice->Mixer().GetListener();
    m_readBack = platform::AudioListenerParams();
    m_readBack.front = m_readBack.top = platform::AudioVector();
    m_readBack.distanceFactor = m_readBack.rolloffFactor = m_readBack.dopplerFactor = 0.0f;
    m_bListener = true;
    return true;
}

// Returns an open reader that the caller owns, or null. A source that opens but declares no PCM
// bytes counts as a failure too, so the callers start from a size above zero.
CSoundRes* CDirectSound::MakeReader(const void* source, bool isOgg, bool fromFile, long length) {
    CSoundRes* reader = isOgg ? static_cast<CSoundRes*>(new COggFile) : new CWaveFile;
    reader->SetReadFromRes(m_bFileFromRes);
    if (!reader->Open(source, fromFile, length) || reader->GetPcmSize() == 0) {
        delete reader;
        return nullptr;
    }
    return reader;
}

// Returns a sound with 1 + duplicates mixer buffers, so with duplicates at 3 it can play four
// times at once. The reader belongs to this method until the CDSBuffer takes it over at the end,
// so each early return after MakeReader has to delete it.
CDSBuffer* CDirectSound::CreateBuffer(const void* source, bool isOgg, bool fromFile, long length, bool with3D,
                                      int algorithm, unsigned duplicates, bool globalFocus) {
    (void)globalFocus;  // one mixer plays for the whole process: focus does not silence it
    if (!m_pDevice || !source) return nullptr;
    if (with3D && !m_bListener) {
        SndConsolePrint("ORVO: can't create 3d sound buffer.\n");
        return nullptr;
    }
    CSoundRes* reader = MakeReader(source, isOgg, fromFile, length);
    if (!reader) return nullptr;
    // This refers to data inside the reader and ends with it, which is why the format message
    // below is printed before the delete.
    const SndWaveFormat& format = *reader->GetFormat();
    if (with3D && format.channels > 1) {
        SndMessageBox("ORVO: sound file must be mono for 3D control.\n");
        delete reader;
        return nullptr;
    }
    if (with3D && format.formatTag != kSndFormatPcm) {
        SndMessageBox("ORVO: sound file must be PCM for 3D control.\n");
        delete reader;
        return nullptr;
    }
    if (!MixableWave(format)) {
        SndConsolePrint("ORVO: sound format[tag %d, %dch, %dbit, %uHz] can't be played.\n", format.formatTag,
                        format.channels, format.bitsPerSample, format.samplesPerSec);
        delete reader;
        return nullptr;
    }
    unsigned controls = platform::kAudioControlVolume | platform::kAudioControlFrequency;
    if (with3D) {
        // A number outside the range is reported and the loading goes on.
        if (algorithm < E_DS3DALG_NO_VIRTUALIZATION || algorithm > E_DS3DALG_HRTF_LIGHT)
            SndConsolePrint("ORVO: invalid guid of sound 3d algorithm, system will use default guid.\n");
        // 3D and pan exclude each other: a 3D buffer is made without pan control, so Play skips
        // the pan and SetPan returns false.
        controls |= platform::kAudioControl3D | platform::kAudioControlMuteAtMaxDistance;
    } else {
        controls |= platform::kAudioControlPan;
    }
    // Decoded first, so that the buffer holds what really decodes: a damaged file plays up to
    // where its data ends (the reader reports the damage), as a stream of it does.
    std::vector<unsigned char> pcm;
    if (!DecodeWhole(reader, &pcm)) {
        delete reader;
        return nullptr;
    }
    platform::AudioMixer& mixer = m_pDevice->Mixer();
    std::vector<std::unique_ptr<platform::AudioBuffer>> buffers;
    buffers.push_back(mixer.CreateBuffer(ToAudioFormat(format), static_cast<unsigned>(pcm.size()), controls));
    if (!buffers.front()) {
        SndConsolePrint("ORVO: sound data is shorter than one sample frame.\n");
        delete reader;
        return nullptr;
    }
    void* region = nullptr;
    unsigned bytes = 0;
    // The length to copy comes from locking the buffer's own size, not from pcm.size(), so the
    // copy follows the buffer if the two differ.
    if (buffers.front()->Lock(0, buffers.front()->Size(), &region, &bytes, nullptr, nullptr)) {
        std::memcpy(region, pcm.data(), bytes);
        buffers.front()->Unlock();
    }
    // Duplicates share the first buffer's data.
    for (unsigned i = 0; i < duplicates; ++i) buffers.push_back(mixer.Duplicate(*buffers.front()));
    SndDetailPrint("ORVO: DuplicateSoundBuffer[%d]\n", static_cast<int>(duplicates));
    return new CDSBuffer(this, std::move(buffers), reader, with3D);
}

// Rewinds, reads until the declared size is there or a read gives nothing, and cuts pcm to what
// came. With 1000 bytes declared and 600 decoded, pcm holds 600 and the result is true. Nothing
// decoded, which includes a failed rewind, is a failure.
bool CDirectSound::DecodeWhole(CSoundRes* reader, std::vector<unsigned char>* pcm) {
    const uint32_t declared = reader->GetPcmSize();
    pcm->resize(declared);
    uint32_t done = 0;
    if (reader->Reset()) {
        while (done < declared) {
            const int got = reader->Read(pcm->data() + done, static_cast<int>(declared - done));
            if (got <= 0) break;
            done += static_cast<uint32_t>(got);
        }
    }
    pcm->resize(done);
    if (done == 0) {
        SndConsolePrint("ORVO: no sound data decodes.\n");
        return false;
    }
    return true;
}

// Builds the ring and hands it to the stream together with the reader. The way of refilling is
// fixed here from m_bStreamCtlByPosNotify, so a later change of that flag reaches just the streams
// made afterwards.
CDSStreamBuffer* CDirectSound::CreateStreamBuffer(const void* source, bool isOgg, bool fromFile, long length,
                                                  bool globalFocus) {
    (void)globalFocus;
    if (!m_pDevice || !source) return nullptr;
    CSoundRes* reader = MakeReader(source, isOgg, fromFile, length);
    if (!reader) return nullptr;
    const SndWaveFormat& format = *reader->GetFormat();
    if (!MixableWave(format)) {
        SndConsolePrint("ORVO: sound format[tag %d, %dch, %dbit, %uHz] can't be streamed.\n",
                        format.formatTag, format.channels, format.bitsPerSample, format.samplesPerSec);
        delete reader;
        return nullptr;
    }
    // The bytes-per-second field of a file may lie; the block follows from the fields that play.
    unsigned block =
        static_cast<unsigned>(static_cast<double>(format.samplesPerSec) * format.blockAlign * 0.2);
    // A block has to end on a whole frame, or a refill would begin in the middle of one. 11024 Hz
    // with frames of 4 bytes gives 8819, which is cut to 8816; 44100 Hz gives 35280 and needs no
    // cut.
    block -= block % format.blockAlign;
    const unsigned ring = block * 3;
    SndDetailPrint("ORVO: stream buffer size = %fMB.\n", static_cast<double>(ring) / 1048576.0);
    auto buffer = m_pDevice->Mixer().CreateBuffer(
        ToAudioFormat(format), ring,
        platform::kAudioControlVolume | platform::kAudioControlPan | platform::kAudioControlFrequency);
    // The ring is empty when a fifth of a second holds no whole frame: 4 Hz with frames of 4 bytes
    // gives 3 bytes, which the cut turns into 0.
    if (ring == 0 || !buffer) {
        delete reader;
        return nullptr;
    }
    return new CDSStreamBuffer(this, std::move(buffer), reader, block, m_bStreamCtlByPosNotify);
}

// Like the other listener setters, this changes the pending copy alone; the mixer gets it with the
// next SetDS3DListenerParams. False means that there is no listener.
bool CDirectSound::Set3DListenerPosition(float x, float y, float z) {
    if (!m_bListener) return false;
    m_pending.position = {x, y, z};
    return true;
}

bool CDirectSound::Set3DListenerVelocity(float x, float y, float z) {
    if (!m_bListener) return false;
    m_pending.velocity = {x, y, z};
    return true;
}

bool CDirectSound::Set3DListenerOrientFront(float x, float y, float z) {
    if (!m_bListener) return false;
    m_pending.front = {x, y, z};
    return true;
}

bool CDirectSound::Set3DListenerOrientTop(float x, float y, float z) {
    if (!m_bListener) return false;
    m_pending.top = {x, y, z};
    return true;
}

bool CDirectSound::Set3DListenerDistanceFactor(float value) {
    if (!m_bListener) return false;
    m_pending.distanceFactor = value;
    return true;
}

bool CDirectSound::Set3DListenerRolloffFactor(float value) {
    if (!m_bListener) return false;
    // The range test is negated as a whole so that NaN, for which the comparisons are false, is
    // refused as well. Both 0 and 10 are allowed.
    if (!(value >= 0.0f && value <= 10.0f)) {
        SndConsolePrint("ORVO: Set3DListenerRolloffFactor Fail[%.2f - %.2f]\n", 0.0, 10.0);
        return false;
    }
    m_pending.rolloffFactor = value;
    return true;
}

bool CDirectSound::Set3DListenerDopplerFactor(float value) {
    if (!m_bListener) return false;
    // Same bounds as for the rolloff factor; a refused value leaves the pending one as it was.
    if (!(value >= 0.0f && value <= 10.0f)) {
        SndConsolePrint("ORVO: Set3DListenerDopplerFactor Fail[%.2f - %.2f]\n", 0.0, 10.0);
        return false;
    }
    m_pending.dopplerFactor = value;
    return true;
}

// Sends the whole pending listener, not just the changed fields. Unless now is set, the mixer
// holds it back, and the flag tells CommitDS3DSettings that there is something to release.
bool CDirectSound::SetDS3DListenerParams(bool now) {
    if (!m_bListener) return false;
    m_pDevice->Mixer().SetListener(m_pending, !now);
    if (!now) m_bDeferred = true;
    return true;
}

// Commit3D calls this after leaving deferred settings in the mixer; without the flag
// CommitDS3DSettings would return without releasing them.
void CDirectSound::MarkDeferredSettings() {
    if (m_bListener) m_bDeferred = true;
}

// With nothing deferred this returns true without touching the mixer. Otherwise one call releases
// what the listener and the buffers have left waiting, so that it takes effect together.
bool CDirectSound::CommitDS3DSettings() {
    if (!m_bListener) return false;
    if (!m_bDeferred) return true;
    m_pDevice->Mixer().CommitDeferred();
    m_bDeferred = false;
    return true;
}

// Serves the four vector getters, which differ in the field they name. With readBack the whole
// snapshot is taken anew from the mixer; without it the answer comes from the last one, so changes
// made since then do not show.
bool CDirectSound::GetVector(const platform::AudioVector platform::AudioListenerParams::*field,
                             ORVO_SVector* out, bool readBack) {
    if (!m_bListener || !out) return false;
    if (readBack) m_readBack = m_pDevice->Mixer().GetListener();
    const platform::AudioVector& v = m_readBack.*field;
    *out = {v.x, v.y, v.z};
    return true;
}

bool CDirectSound::Get3DListenerPosition(ORVO_SVector* out, bool readBack) {
    return GetVector(&platform::AudioListenerParams::position, out, readBack);
}
bool CDirectSound::Get3DListenerVelocity(ORVO_SVector* out, bool readBack) {
    return GetVector(&platform::AudioListenerParams::velocity, out, readBack);
}
bool CDirectSound::Get3DListenerOrientFront(ORVO_SVector* out, bool readBack) {
    return GetVector(&platform::AudioListenerParams::front, out, readBack);
}
bool CDirectSound::Get3DListenerOrientTop(ORVO_SVector* out, bool readBack) {
    return GetVector(&platform::AudioListenerParams::top, out, readBack);
}

// Uses the same snapshot as the vector getters: a call with readBack also renews what they return
// without it.
bool CDirectSound::Get3DListenerFactor(ORVO_SDS3DListenerFactor* out, bool readBack) {
    if (!m_bListener || !out) return false;
    if (readBack) m_readBack = m_pDevice->Mixer().GetListener();
    *out = {m_readBack.distanceFactor, m_readBack.rolloffFactor, m_readBack.dopplerFactor};
    return true;
}

// =============================================================================================
// CDSBuffer

CDSBuffer::CDSBuffer(CDirectSound* device, std::vector<std::unique_ptr<platform::AudioBuffer>> buffers,
                     CSoundRes* reader, bool is3D)
    : m_pDevice(device), m_vecBuffers(std::move(buffers)), m_pReader(reader), m_b3D(is3D) {
    // Size and controls are read once from the first buffer and stand for the whole set, so the
    // others have to be of the same kind.
    if (!m_vecBuffers.empty()) {
        m_nSize = m_vecBuffers.front()->Size();
        m_nControls = m_vecBuffers.front()->Controls();
        // Starting from the buffer's own 3D state keeps a later commit of one changed value from
        // altering the rest.
        if (m_b3D) m_vecBuffers.front()->Get3D(&m_pending3D);
    }
    // Each buffer has its own loop flag, since the duplicates can be started with different ones.
    m_vecLoopFlags.assign(m_vecBuffers.size(), 0);
    m_vecUnitIds.assign(m_vecBuffers.size(), -1);
}

// Stops and frees the buffers before the reader, which this object owns since it was made.
CDSBuffer::~CDSBuffer() {
    for (auto& buffer : m_vecBuffers) buffer->Stop();
    m_vecBuffers.clear();
    delete m_pReader;
    m_pReader = nullptr;
}

// Picks the buffer for the getters: an index that is not valid means the first one. Null comes
// back for an empty set, which the getters rule out beforehand.
platform::AudioBuffer* CDSBuffer::Named(int index) const {
    if (m_vecBuffers.empty()) return nullptr;
    return IsValidIndex(index) ? m_vecBuffers[index].get() : m_vecBuffers.front().get();
}

// Starts the sound on the first buffer that is not playing and returns its index, or -1 when there
// is none. With 0 and 1 busy out of four, it takes 2. The settings go in before the start, so the
// sound begins with them, and those the buffer was made without are skipped.
int CDSBuffer::Play(long volume, bool loop, long pan, long frequency) {
    if (m_vecBuffers.empty()) return -1;
    int index = -1;
    platform::AudioBuffer* buffer = GetIdleBuffer(&index);
    if (!buffer) {
        SndConsolePrint("ORVO: CDSBuffer::Play - can't get idle resource.\n");
        return -1;
    }
    // Kept because a stream asks for the flag when its source runs out, and Resume plays with it
    // again.
    m_vecLoopFlags[index] = loop ? 1 : 0;
    bool restored = false;
    RestoreBuffer(buffer, &restored);
    if (restored) Fill(buffer);
    if (HasControl(platform::kAudioControlVolume)) {
        volume = ClampVolume(volume);
        SndDetailPrint("ORVO: CDSBuffer::Play - SetVolume[%ld].\n", volume);
        buffer->SetVolume(volume);
    }
    // Zero or a negative frequency leaves the buffer at the one it has.
    if (HasControl(platform::kAudioControlFrequency) && frequency > 0)
        buffer->SetFrequency(ClampFrequency(frequency));
    if (HasControl(platform::kAudioControlPan)) buffer->SetPan(ClampPan(pan));
    // The request holds for one play; Set3DPlay has to be called again before the next.
    if (m_b3D && m_b3DPlay) {
        buffer->Set3D(m_pending3D, false);
        m_b3DPlay = false;
    }
    PlayBuffer(buffer, loop);
    return index;
}

// Pausing is the same as stopping; going back to the start takes a separate Reset.
bool CDSBuffer::Pause(int index) {
    return Stop(index);
}

// Rewinds one buffer, or the whole set when the index is not valid. A playing buffer is not
// stopped, unlike in the stream's version.
bool CDSBuffer::Reset(int index) {
    if (m_vecBuffers.empty()) return false;
    if (IsValidIndex(index)) {
        m_vecBuffers[index]->SetPlayCursor(0);
    } else {
        for (auto& buffer : m_vecBuffers) buffer->SetPlayCursor(0);
    }
    return true;
}

// An index that is not valid resumes buffer 0, whereas Stop then takes the whole set. The loop
// flag is that of the buffer's last Play, and restored tells the caller that the data was filled
// in again.
bool CDSBuffer::Resume(int index, bool* restored) {
    if (m_vecBuffers.empty()) return false;
    const int which = IsValidIndex(index) ? index : 0;
    platform::AudioBuffer* buffer = m_vecBuffers[which].get();
    bool lost = false;
    RestoreBuffer(buffer, &lost);
    if (lost) Fill(buffer);
    PlayBuffer(buffer, m_vecLoopFlags[which] != 0);
    if (restored) *restored = lost;
    return true;
}

bool CDSBuffer::Stop(int index) {
    if (m_vecBuffers.empty()) return false;
    if (IsValidIndex(index)) {
        m_vecBuffers[index]->Stop();
    } else {
        for (auto& buffer : m_vecBuffers) buffer->Stop();
    }
    return true;
}

bool CDSBuffer::PlayBuffer(platform::AudioBuffer* buffer, bool loop) {
    if (!buffer) return false;
    buffer->Play(loop);
    return true;
}

// Loads the source again from its start. False after the lock means that the reader ran short; the
// bytes beyond that point keep what the buffer held before.
bool CDSBuffer::Fill(platform::AudioBuffer* buffer) {
    if (!buffer || !m_pReader) return false;
    void* region = nullptr;
    unsigned bytes = 0;
    const unsigned size = buffer->Size();
    if (!buffer->Lock(0, size, &region, &bytes, nullptr, nullptr)) return false;
    bool whole = m_pReader->Reset();
    unsigned done = 0;
    while (whole && done < bytes) {
        const int got =
            m_pReader->Read(static_cast<unsigned char*>(region) + done, static_cast<int>(bytes - done));
        if (got <= 0)
            whole = false;
        else
            done += static_cast<unsigned>(got);
    }
    buffer->Unlock();
    return whole;
}

// Sets one buffer, or the whole set when the index is not valid. The volume is clamped before it
// is logged and set, so one out of range does not make the call fail by itself.
bool CDSBuffer::SetVolume(long value, int index) {
    if (m_vecBuffers.empty() || !HasControl(platform::kAudioControlVolume)) return false;
    value = ClampVolume(value);
    SndDetailPrint("ORVO: CDSBuffer::SetVol - SetVolume[%ld].\n", value);
    if (IsValidIndex(index)) return m_vecBuffers[index]->SetVolume(value);
    for (auto& buffer : m_vecBuffers) buffer->SetVolume(value);
    return true;
}

// A sound made for 3D has no pan control, so the call ends before the value is looked at or
// reported.
bool CDSBuffer::SetPan(long value, int index) {
    if (m_vecBuffers.empty() || !HasControl(platform::kAudioControlPan)) return false;
    value = ClampPan(value);
    if (IsValidIndex(index)) return m_vecBuffers[index]->SetPan(value);
    for (auto& buffer : m_vecBuffers) buffer->SetPan(value);
    return true;
}

// Unlike in Play, a negative value has no special meaning here: it is clamped to 100.
bool CDSBuffer::SetFrequency(long value, int index) {
    if (m_vecBuffers.empty() || !HasControl(platform::kAudioControlFrequency)) return false;
    value = ClampFrequency(value);
    if (IsValidIndex(index)) return m_vecBuffers[index]->SetFrequency(value);
    for (auto& buffer : m_vecBuffers) buffer->SetFrequency(value);
    return true;
}

// For an index that is not valid this gives the first buffer's volume, which need not be that of
// the others. On failure out is left untouched, so a caller can preset it.
bool CDSBuffer::GetVolume(long* out, int index) {
    if (m_vecBuffers.empty() || !out || !HasControl(platform::kAudioControlVolume)) return false;
    *out = Named(index)->GetVolume();
    return true;
}

bool CDSBuffer::GetPan(long* out, int index) {
    if (m_vecBuffers.empty() || !out || !HasControl(platform::kAudioControlPan)) return false;
    *out = Named(index)->GetPan();
    return true;
}

bool CDSBuffer::GetFrequency(long* out, int index) {
    if (m_vecBuffers.empty() || !out || !HasControl(platform::kAudioControlFrequency)) return false;
    *out = Named(index)->GetFrequency();
    return true;
}

// With an index that is not valid, the answer tells whether at least one buffer is playing.
bool CDSBuffer::IsPlaying(int index) {
    if (IsValidIndex(index)) return m_vecBuffers[index]->IsPlaying();
    for (auto& buffer : m_vecBuffers) {
        if (buffer->IsPlaying()) return true;
    }
    return false;
}

// Finding a buffer does not reserve it: it counts as idle until it is started. A stream has just
// its ring, so a second Play while it runs finds nothing.
platform::AudioBuffer* CDSBuffer::GetIdleBuffer(int* index) {
    for (size_t i = 0; i < m_vecBuffers.size(); ++i) {
        if (!m_vecBuffers[i]->IsPlaying()) {
            if (index) *index = static_cast<int>(i);
            return m_vecBuffers[i].get();
        }
    }
    if (index) *index = -1;
    return nullptr;
}

// For a stream this is a place in the ring, not in the source, and it starts over at the ring's
// end.
bool CDSBuffer::GetCurrentPosition(unsigned* out, int index) {
    if (m_vecBuffers.empty() || !out) return false;
    *out = Named(index)->GetPlayCursor();
    return true;
}

bool CDSBuffer::GetBufferCount(unsigned* out) const {
    if (m_vecBuffers.empty() || !out) return false;
    *out = static_cast<unsigned>(m_vecBuffers.size());
    return true;
}

// The size of one buffer, taken at construction. For a stream that is the ring; the length of the
// sound comes from GetDataSize.
bool CDSBuffer::GetSize(unsigned* out) const {
    if (m_vecBuffers.empty() || !out) return false;
    *out = m_nSize;
    return true;
}

// Asks the reader on each call instead of keeping the number, so a size that shrinks during
// decoding shows up here.
bool CDSBuffer::GetDataSize(unsigned* out) const {
    if (!m_pReader) {
        SND_FATAL(ORVO_SND_SRC_DSOUND);
        return false;
    }
    if (out) *out = m_pReader->GetPcmSize();
    return out != nullptr;
}

bool CDSBuffer::GetLoopFlag(int index) const {
    if (m_vecLoopFlags.empty()) return false;
    return m_vecLoopFlags[IsValidIndex(index) ? index : 0] != 0;
}

// The mixer's memory is never taken away, so a buffer is never lost; the step stays so that
// every caller keeps the same order of work.
bool CDSBuffer::RestoreBuffer(platform::AudioBuffer* buffer, bool* restored) {
    // Cleared before the null test, so the caller's flag is set on both outcomes.
    if (restored) *restored = false;
    if (!buffer) {
        SND_FATAL(ORVO_SND_SRC_DSOUND);
        return false;
    }
    return true;
}

// Handles the named buffer, or the whole set when the index is not valid. True says that there
// were buffers to look at; whether one had to be filled again is told by restored.
bool CDSBuffer::Restore(int index, bool* restored) {
    if (m_vecBuffers.empty()) return false;
    bool any = false;
    for (size_t i = 0; i < m_vecBuffers.size(); ++i) {
        if (IsValidIndex(index) && static_cast<int>(i) != index) continue;
        bool lost = false;
        RestoreBuffer(m_vecBuffers[i].get(), &lost);
        if (lost) {
            Fill(m_vecBuffers[i].get());
            any = true;
        }
    }
    if (restored) *restored = any;
    return true;
}

// Makes the next Play apply the pending 3D settings to the buffer it picks, which is not known
// before that.
bool CDSBuffer::Set3DPlay(bool value) {
    if (!m_b3D) return false;
    m_b3DPlay = value;
    return true;
}

bool CDSBuffer::Commit3D(int index, bool now) {
    if (!m_b3D || m_vecBuffers.empty()) return false;
    if (!IsValidIndex(index)) {
        // The whole set is given its settings deferred even when now is set, and then released in
        // one step, so that the buffers change together. That step also releases whatever else was
        // waiting in the mixer.
        for (auto& buffer : m_vecBuffers) buffer->Set3D(m_pending3D, true);
        if (now) {
            m_pDevice->MarkDeferredSettings();
            m_pDevice->CommitDS3DSettings();
        } else {
            m_pDevice->MarkDeferredSettings();
        }
        return true;
    }
    // One buffer needs no common release: with now set it changes at once, and other deferred
    // settings go on waiting.
    m_vecBuffers[index]->Set3D(m_pending3D, !now);
    if (!now) m_pDevice->MarkDeferredSettings();
    return true;
}
