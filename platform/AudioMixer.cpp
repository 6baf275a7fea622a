/*
 * Mixes any number of PCM voices into one 16-bit stream, driven by whoever calls Mix. Buffers
 * register with the mixer on creation and leave its list on destruction, so the mixer holds raw
 * pointers to objects the caller owns and must outlive them. A pull runs in slices: refill hooks
 * first, then each playing voice is resampled and added to a stereo accumulator, then the sums are
 * clipped and written out. Two locks order this work: the pull lock covers a whole Mix call, the
 * mixer's lock covers shared state and one slice of mixing. Where both are needed, the pull lock
 * is taken first.
 */
#include "platform/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "platform/ByteOrder.h"

namespace platform {

namespace {

// Pulls are cut into slices so that streaming buffers are refilled often enough even when a
// caller asks for more output than a stream's ring holds.
constexpr unsigned kSliceFrames = 256;

long Clamp(long value, long low, long high) {
    return value < low ? low : (value > high ? high : value);
}

float Dot(const AudioVector& a, const AudioVector& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

AudioVector Cross(const AudioVector& a, const AudioVector& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// A zero vector gives zero instead of a division by zero, so a degenerate listener axis yields
// coordinates of 0 along it.
AudioVector Normalised(const AudioVector& v) {
    const float length = std::sqrt(Dot(v, v));
    if (length <= 0.0f) return {0.0f, 0.0f, 0.0f};
    return {v.x / length, v.y / length, v.z / length};
}

}  // namespace

// CreateBuffer relies on this check before dividing by BlockAlign: the smallest accepted frame,
// 8-bit mono, is 1 byte, so the divisor is not zero.
bool IsMixableFormat(const AudioFormat& format) {
    return (format.channels == 1 || format.channels == 2) &&
           (format.bitsPerSample == 8 || format.bitsPerSample == 16) &&
           format.sampleRate >= kAudioFrequencyMin && format.sampleRate <= kAudioFrequencyMax;
}

// 2000 units are a factor of ten in amplitude: -2000 gives 0.1 and -602 about 0.5. Positive
// volumes do not amplify.
float AudioVolumeToGain(long volume) {
    if (volume <= kAudioVolumeMin) return 0.0f;
    if (volume >= 0) return 1.0f;
    return static_cast<float>(std::pow(10.0, static_cast<double>(volume) / 2000.0));
}

// ---------------------------------------------------------------------------------------------
// AudioBuffer

AudioBuffer::AudioBuffer(AudioMixer* mixer, const AudioFormat& format, std::shared_ptr<SharedData> data,
                         unsigned controls)
    : m_pMixer(mixer),
      m_format(format),
      m_data(std::move(data)),
      m_nSize(static_cast<unsigned>(m_data->bytes.size())),
      m_nFrames(m_nSize / static_cast<unsigned>(format.BlockAlign())),
      m_nControls(controls),
      m_nFrequency(format.sampleRate) {}

AudioBuffer::~AudioBuffer() {
    // A pull in progress may be about to call this buffer's hook.
    std::unique_lock<std::mutex> pull(m_pMixer->m_pullMutex, std::defer_lock);
    // Only a buffer with a hook can be in the list RunRefills walks without the mixer's lock, so
    // only then is the pull lock needed. Taking it regardless would deadlock a hook that destroys
    // a buffer without one, since its own thread already holds that lock.
    if (m_refill) pull.lock();
    // Mixing walks the list under this lock, so the removal falls between slices.
    std::lock_guard<std::recursive_mutex> lock(m_pMixer->m_mutex);
    auto& list = m_pMixer->m_vecBuffers;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

// The position is left alone. A voice that ran to its end was already rewound by MixBuffer, so
// playing it again starts at the first frame.
void AudioBuffer::Play(bool loop) {
    std::lock_guard<std::recursive_mutex> lock(m_pMixer->m_mutex);
    m_bPlaying = true;
    m_bLoop = loop;
}

void AudioBuffer::Stop() {
    std::lock_guard<std::recursive_mutex> lock(m_pMixer->m_mutex);
    m_bPlaying = false;
}

bool AudioBuffer::IsPlaying() const {
    std::lock_guard<std::recursive_mutex> lock(m_pMixer->m_mutex);
    return m_bPlaying;
}

bool AudioBuffer::IsLooping() const {
    std::lock_guard<std::recursive_mutex> lock(m_pMixer->m_mutex);
    return m_bLoop;
}

unsigned AudioBuffer::GetPlayCursor() const {
    std::lock_guard<std::recursive_mutex> lock(m_pMixer->m_mutex);
    // The upper 32 bits are whole frames and the fraction is dropped: position 10.75 in 16-bit
    // stereo, 4 bytes a frame, reads as byte 40.
    return static_cast<unsigned>(m_nPosition >> 32) * static_cast<unsigned>(m_format.BlockAlign());
}

void AudioBuffer::SetPlayCursor(unsigned byteOffset) {
    std::lock_guard<std::recursive_mutex> lock(m_pMixer->m_mutex);
    // Rounds down to a frame, so with 4-byte frames byte 43 becomes frame 10. An offset at or past
    // the end goes to the start. Moving the cursor this way signals no position notification.
    unsigned frame = byteOffset / static_cast<unsigned>(m_format.BlockAlign());
    if (frame >= m_nFrames) frame = 0;
    m_nPosition = static_cast<uint64_t>(frame) << 32;
}

bool AudioBuffer::SetVolume(long volume) {
    // The controls are fixed at construction, so they are read without the lock.
    if (!(m_nControls & kAudioControlVolume)) return false;
    std::lock_guard<std::recursive_mutex> lock(m_pMixer->m_mutex);
    m_nVolume = Clamp(volume, kAudioVolumeMin, kAudioVolumeMax);
    return true;
}

bool AudioBuffer::SetPan(long pan) {
    if (!(m_nControls & kAudioControlPan)) return false;
    std::lock_guard<std::recursive_mutex> lock(m_pMixer->m_mutex);
    m_nPan = Clamp(pan, kAudioPanLeft, kAudioPanRight);
    return true;
}

bool AudioBuffer::SetFrequency(long hertz) {
    if (!(m_nControls & kAudioControlFrequency)) return false;
    std::lock_guard<std::recursive_mutex> lock(m_pMixer->m_mutex);
    // Zero or a negative value restores the data's own rate; it is not clamped up to the minimum.
    m_nFrequency = hertz <= 0 ? m_format.sampleRate : Clamp(hertz, kAudioFrequencyMin, kAudioFrequencyMax);
    return true;
}

long AudioBuffer::GetVolume() const {
    std::lock_guard<std::recursive_mutex> lock(m_pMixer->m_mutex);
    return m_nVolume;
}

long AudioBuffer::GetPan() const {
    std::lock_guard<std::recursive_mutex> lock(m_pMixer->m_mutex);
    return m_nPan;
}

long AudioBuffer::GetFrequency() const {
    std::lock_guard<std::recursive_mutex> lock(m_pMixer->m_mutex);
    return m_nFrequency;
}

// Treats the data as a ring. With 1000 bytes, offset 900 and length 300, the first region is 100
// bytes at 900 and the second is 200 bytes at 0. Duplicates share these bytes, so a write is heard
// through them too.
bool AudioBuffer::Lock(unsigned offset, unsigned bytes, void** first, unsigned* firstBytes, void** second,
                       unsigned* secondBytes) {
    if (!first || !firstBytes || bytes == 0 || bytes > m_nSize || offset >= m_nSize) return false;
    // A span that wraps needs somewhere to report its second region; without one the call fails
    // before any output is written.
    if (offset + bytes > m_nSize && (!second || !secondBytes)) return false;
    unsigned char* base = m_data->bytes.data();
    const unsigned head = std::min(bytes, m_nSize - offset);
    *first = base + offset;
    *firstBytes = head;
    if (second && secondBytes) {
        *second = head < bytes ? base : nullptr;
        *secondBytes = bytes - head;
    }
    return true;
}

// Lock hands out plain pointers into the shared data and takes no mutex, so there is nothing to
// release.
void AudioBuffer::Unlock() {}

bool AudioBuffer::Set3D(const Audio3DParams& params, bool deferred) {
    if (!(m_nControls & kAudioControl3D)) return false;
    std::lock_guard<std::recursive_mutex> lock(m_pMixer->m_mutex);
    if (deferred) {
        m_pending3D = params;
        m_bPending3D = true;
    } else {
        m_3D = params;
        // An immediate setting drops an earlier deferred one; otherwise the next CommitDeferred
        // would replace the newer values with the older.
        m_bPending3D = false;
    }
    return true;
}

// Reports the placement in effect; a deferred one is not visible until it is committed.
bool AudioBuffer::Get3D(Audio3DParams* params) const {
    if (!(m_nControls & kAudioControl3D) || !params) return false;
    std::lock_guard<std::recursive_mutex> lock(m_pMixer->m_mutex);
    *params = m_3D;
    return true;
}

void AudioBuffer::SetRefillHook(std::function<void()> hook) {
    // RunRefills calls hooks with the mixer's lock free, so only the pull lock keeps a hook from
    // being replaced while it runs.
    std::lock_guard<std::mutex> pull(m_pMixer->m_pullMutex);
    m_refill = std::move(hook);
}

void AudioBuffer::SetPositionNotify(std::vector<unsigned> offsets, std::function<void()> signal) {
    // SignalPositions works modulo the size, so an offset past the end would fire at a wrong
    // place: 1200 in a 1000-byte buffer would act as 200.
    offsets.erase(std::remove_if(offsets.begin(), offsets.end(), [this](unsigned o) { return o >= m_nSize; }),
                  offsets.end());
    std::lock_guard<std::recursive_mutex> lock(m_pMixer->m_mutex);
    m_vecNotify = std::move(offsets);
    // With no offset left the signal goes too, so the buffer no longer shortens slices through
    // SliceFrames.
    m_notify = m_vecNotify.empty() ? nullptr : std::move(signal);
}

float AudioBuffer::SampleAt(unsigned frame, int channel) const {
    const unsigned char* p = m_data->bytes.data() + static_cast<size_t>(frame) * m_format.BlockAlign();
    // Brings unsigned 8-bit samples to the 16-bit scale: 128 becomes 0, 0 becomes -32768 and 255
    // becomes 32512.
    if (m_format.bitsPerSample == 8) return (static_cast<float>(p[channel]) - 128.0f) * 256.0f;
    const unsigned char* s = p + channel * 2;
    return static_cast<float>(static_cast<int16_t>(LoadU16LE(s)));
}

// ---------------------------------------------------------------------------------------------
// AudioMixer

AudioMixer::AudioMixer() : m_vecAccumulator(kSliceFrames * 2) {}

AudioMixer::~AudioMixer() = default;

bool AudioMixer::SetOutputFormat(int channels, int sampleRate) {
    if ((channels != 1 && channels != 2) || sampleRate < kAudioFrequencyMin ||
        sampleRate > kAudioFrequencyMax)
        return false;
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_output.channels = channels;
    m_output.sampleRate = sampleRate;
    m_output.bitsPerSample = 16;
    return true;
}

AudioFormat AudioMixer::OutputFormat() const {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_output;
}

std::unique_ptr<AudioBuffer> AudioMixer::CreateBuffer(const AudioFormat& format, unsigned bytes,
                                                      unsigned controls) {
    if (!IsMixableFormat(format)) return nullptr;
    // 3D placement makes the left and right levels itself, so the source must be a single channel.
    if ((controls & kAudioControl3D) && format.channels != 1) return nullptr;
    const unsigned align = static_cast<unsigned>(format.BlockAlign());
    // With 4-byte frames, 1003 bytes become 1000.
    const unsigned whole = bytes - bytes % align;
    if (whole == 0) return nullptr;
    auto data = std::make_shared<AudioBuffer::SharedData>();
    // Silence in unsigned 8-bit data is the midpoint 0x80, which SampleAt maps to 0; a zero byte
    // would be full negative.
    data->bytes.assign(whole, format.bitsPerSample == 8 ? 0x80 : 0);
    std::unique_ptr<AudioBuffer> buffer(new AudioBuffer(this, format, std::move(data), controls));
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_vecBuffers.push_back(buffer.get());
    return buffer;
}

// Copies volume, pan, frequency and the committed 3D placement. The new voice starts stopped at
// frame 0, without the loop flag, pending 3D values, refill hook or notifications.
std::unique_ptr<AudioBuffer> AudioMixer::Duplicate(const AudioBuffer& original) {
    std::unique_ptr<AudioBuffer> buffer(
        new AudioBuffer(this, original.m_format, original.m_data, original.m_nControls));
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    buffer->m_nVolume = original.m_nVolume;
    buffer->m_nPan = original.m_nPan;
    buffer->m_nFrequency = original.m_nFrequency;
    buffer->m_3D = original.m_3D;
    m_vecBuffers.push_back(buffer.get());
    return buffer;
}

void AudioMixer::SetListener(const AudioListenerParams& params, bool deferred) {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (deferred) {
        m_pendingListener = params;
        m_bPendingListener = true;
    } else {
        m_listener = params;
        m_bPendingListener = false;
    }
}

AudioListenerParams AudioMixer::GetListener() const {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_listener;
}

// Everything is applied under one hold of the lock, so no slice is mixed with the listener moved
// and the buffers not yet.
void AudioMixer::CommitDeferred() {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (m_bPendingListener) m_listener = m_pendingListener;
    m_bPendingListener = false;
    for (AudioBuffer* buffer : m_vecBuffers) {
        if (buffer->m_bPending3D) buffer->m_3D = buffer->m_pending3D;
        buffer->m_bPending3D = false;
    }
}

// Needs the mixer's lock held, and the pull lock for the hooks it looks at.
unsigned AudioMixer::SliceFrames() const {
    // A refilled or notified buffer must not wrap within one slice, or its refill would miss a
    // whole ring.
    unsigned sliceFrames = kSliceFrames;
    for (const AudioBuffer* buffer : m_vecBuffers) {
        if (!buffer->m_bPlaying || (!buffer->m_refill && !buffer->m_notify) || buffer->m_nFrequency <= 0)
            continue;
        // Half the ring, converted from buffer frames to output frames: 400 frames played at 44100
        // Hz into a 22050 Hz output allow 200 * 22050 / 44100 = 100 frames a slice.
        const uint64_t most = static_cast<uint64_t>(buffer->m_nFrames / 2) *
                              static_cast<uint64_t>(m_output.sampleRate) /
                              static_cast<uint64_t>(buffer->m_nFrequency);
        // At least 1, because a slice of 0 would keep the loop in Mix from ever finishing. The
        // upper bound stays at kSliceFrames, which is what the accumulator has room for.
        sliceFrames = static_cast<unsigned>(std::max<uint64_t>(1, std::min<uint64_t>(sliceFrames, most)));
    }
    return sliceFrames;
}

// Runs inside a pull, with the mixer's lock not held. The buffers are chosen before the first hook
// runs, so one that an earlier hook stops is still refilled this round.
void AudioMixer::RunRefills() {
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        m_vecRefills.clear();
        for (AudioBuffer* buffer : m_vecBuffers)
            if (buffer->m_bPlaying && buffer->m_refill) m_vecRefills.push_back(buffer);
    }
    // The pull lock keeps these buffers and their hooks alive; the mixer's lock is free, so a
    // hook may decode while other threads use the mixer.
    for (AudioBuffer* buffer : m_vecRefills) buffer->m_refill();
}

void AudioMixer::Mix(int16_t* out, unsigned frames) {
    if (!out) return;
    // This mutex is not recursive, so neither a refill hook nor a position signal may call Mix.
    std::lock_guard<std::mutex> pull(m_pullMutex);
    unsigned channels = 2;
    unsigned sliceFrames = kSliceFrames;
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        // Read once per pull, so the layout of the samples written to `out` cannot change halfway
        // through.
        channels = static_cast<unsigned>(m_output.channels);
        sliceFrames = SliceFrames();
    }
    std::vector<int32_t>& accumulator = m_vecAccumulator;
    while (frames > 0) {
        const unsigned slice = std::min(frames, sliceFrames);
        // Must come before the lock below: hooks would otherwise run under it and hold up other
        // threads while they decode.
        RunRefills();
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        std::fill(accumulator.begin(), accumulator.end(), 0);
        for (AudioBuffer* buffer : m_vecBuffers) {
            if (buffer->m_bPlaying) MixBuffer(*buffer, accumulator.data(), slice);
        }
        for (unsigned i = 0; i < slice; ++i) {
            int32_t left = accumulator[i * 2];
            int32_t right = accumulator[i * 2 + 1];
            if (channels == 1) {
                // Mono output is the average of both sides, not the sum: 30000 and 10000 give
                // 20000.
                const int32_t mono = (left + right) / 2;
                *out++ = static_cast<int16_t>(std::clamp<int32_t>(mono, -32768, 32767));
            } else {
                *out++ = static_cast<int16_t>(std::clamp<int32_t>(left, -32768, 32767));
                *out++ = static_cast<int16_t>(std::clamp<int32_t>(right, -32768, 32767));
            }
        }
        frames -= slice;
    }
}

// The gains arrive holding the volume and are scaled in place; a disabled 3D mode leaves them as
// they are.
void AudioMixer::Gains3D(const AudioBuffer& buffer, float* left, float* right) const {
    const Audio3DParams& p = buffer.m_3D;
    if (p.mode == Audio3DMode::Disable) return;
    float x = p.position.x;
    float y = p.position.y;
    float z = p.position.z;
    // Normal positions are in world coordinates and are turned into the listener's right, up and
    // front axes. Head-relative positions are already in those axes.
    if (p.mode == Audio3DMode::Normal) {
        const AudioVector rel{x - m_listener.position.x, y - m_listener.position.y,
                              z - m_listener.position.z};
        const AudioVector front = Normalised(m_listener.front);
        // The order of the operands sets the side: top (0,1,0) and front (0,0,1) give right
        // (1,0,0). Up is then derived again, so a top that is not square to the front still gives
        // perpendicular axes.
        const AudioVector rightAxis = Normalised(Cross(m_listener.top, front));
        const AudioVector up = Cross(front, rightAxis);
        x = Dot(rel, rightAxis);
        y = Dot(rel, up);
        z = Dot(rel, front);
    }
    float distance = std::sqrt(x * x + y * y + z * z);
    const float minimum = p.minDistance > 0.0f ? p.minDistance : 0.0f;
    if (distance > p.maxDistance) {
        // Past the maximum distance the voice is silent with this control; without it, the level
        // stops falling and stays at its value for that distance.
        if (buffer.m_nControls & kAudioControlMuteAtMaxDistance) {
            *left = 0.0f;
            *right = 0.0f;
            return;
        }
        distance = p.maxDistance;
    }
    float attenuation = 1.0f;
    if (distance > minimum) {
        // With minimum 1 and rolloff 1, distance 4 gives 1 / (1 + 3) = 0.25. The check on the next
        // line covers a denominator of 0, as when minimum and rolloff are both 0.
        const float denominator = minimum + m_listener.rolloffFactor * (distance - minimum);
        attenuation = denominator > 0.0f ? minimum / denominator : 1.0f;
    }
    // A source on the right lowers only the left gain: x 3 and z 4 give distance 5 and side 0.6,
    // so left is scaled by 0.4 and right by 1. At distance 0 there is no direction and both sides
    // stay equal.
    const float side = distance > 0.0f ? x / distance : 0.0f;
    *left *= attenuation * std::min(1.0f, 1.0f - side);
    *right *= attenuation * std::min(1.0f, 1.0f + side);
}

// Needs the mixer's lock held. Adds to the accumulator without clipping, so loud voices can still
// cancel out before Mix limits the sum.
void AudioMixer::MixBuffer(AudioBuffer& buffer, int32_t* accumulator, unsigned frames) {
    if (buffer.m_nFrames == 0) {
        buffer.m_bPlaying = false;
        return;
    }
    const float gain = AudioVolumeToGain(buffer.m_nVolume);
    float left = gain;
    float right = gain;
    if (buffer.m_nControls & kAudioControl3D) {
        Gains3D(buffer, &left, &right);
    } else {
        // Pan only turns down the opposite side: 2000 scales left by 0.1 and leaves right
        // untouched. 3D buffers ignore it.
        if (buffer.m_nPan > 0) left *= AudioVolumeToGain(-buffer.m_nPan);
        if (buffer.m_nPan < 0) right *= AudioVolumeToGain(buffer.m_nPan);
    }
    // Buffer frames advanced per output frame, in 32.32 fixed point: 44100 Hz into 22050 Hz steps
    // by 2.0, 11025 Hz by 0.5.
    const uint64_t step =
        (static_cast<uint64_t>(buffer.m_nFrequency) << 32) / static_cast<uint64_t>(m_output.sampleRate);
    const uint64_t end = static_cast<uint64_t>(buffer.m_nFrames) << 32;
    const bool stereo = buffer.m_format.channels == 2;
    const uint64_t start = buffer.m_nPosition;
    bool ended = false;
    for (unsigned i = 0; i < frames; ++i) {
        if (buffer.m_nPosition >= end) {
            if (!buffer.m_bLoop) {
                ended = true;
                break;
            }
            // The remainder is kept rather than reset to 0, so a loop loses no fraction of a frame
            // and its pitch stays even.
            buffer.m_nPosition %= end;
        }
        const unsigned frame = static_cast<unsigned>(buffer.m_nPosition >> 32);
        unsigned next = frame + 1;
        // The last frame blends into the first when looping; a voice that plays once holds its
        // last frame.
        if (next >= buffer.m_nFrames) next = buffer.m_bLoop ? 0 : frame;
        const float t = static_cast<float>(buffer.m_nPosition & 0xFFFFFFFFu) / 4294967296.0f;
        const float l0 = buffer.SampleAt(frame, 0);
        const float l1 = buffer.SampleAt(next, 0);
        const float sl = l0 + (l1 - l0) * t;
        float sr = sl;
        if (stereo) {
            const float r0 = buffer.SampleAt(frame, 1);
            const float r1 = buffer.SampleAt(next, 1);
            sr = r0 + (r1 - r0) * t;
        }
        accumulator[i * 2] += static_cast<int32_t>(std::lround(sl * left));
        accumulator[i * 2 + 1] += static_cast<int32_t>(std::lround(sr * right));
        buffer.m_nPosition += step;
    }
    // The last step can reach the end just as the slice is full. Settling it here keeps the stored
    // position inside the data and stops the voice now instead of one slice later.
    if (!ended && buffer.m_nPosition >= end) {
        if (buffer.m_bLoop)
            buffer.m_nPosition %= end;
        else
            ended = true;
    }
    if (buffer.m_notify) SignalPositions(buffer, start, ended);
    if (ended) {
        buffer.m_bPlaying = false;
        // Unlike Stop, which keeps the position, reaching the end rewinds.
        buffer.m_nPosition = 0;
    }
}

void AudioMixer::SignalPositions(AudioBuffer& buffer, uint64_t start, bool ended) const {
    // The bytes played in this slice run from `from` forward, wrapping at the end of the data;
    // a slice never plays a whole ring (SliceFrames), so each offset is passed at most once.
    const uint64_t align = static_cast<uint64_t>(buffer.m_format.BlockAlign());
    const uint64_t size = static_cast<uint64_t>(buffer.m_nFrames) * align;
    const uint64_t from = (start >> 32) * align;
    const uint64_t to = (buffer.m_nPosition >> 32) * align;
    // With size 1000, from 900 and to 100, the slice played (100 + 1000 - 900) % 1000 = 200 bytes.
    // A voice that ended did not wrap, so it counts everything up to the end of the data.
    const uint64_t played = ended ? size - from : (to + size - from) % size;
    for (unsigned offset : buffer.m_vecNotify) {
        // Distance of the offset ahead of `from`: in that example 950 gives 50 and 50 gives 150,
        // both below 200, while 500 gives 600 and does not fire. The start is included and the end
        // is not, so an offset on the border of two slices fires once. Adding the size first keeps
        // the unsigned subtraction from going below zero.
        if ((offset + size - from) % size < played) buffer.m_notify();
    }
}

}  // namespace platform
