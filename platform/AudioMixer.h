#pragma once

// A software mixer in place of the sound card's buffers. A buffer holds PCM data (8-bit unsigned
// or 16-bit signed, mono or stereo, any rate) and plays it at a volume in hundredths of a
// decibel, a pan and a frequency; 3D buffers are placed relative to the mixer's listener. The
// mixer renders 16-bit output when pulled: by the audio device's callback, or by hand when
// there is no device (tests pull it and look at the samples).
//
// Threads: every operation takes the mixer's lock, which a pull holds only while it mixes a slice
// (a few hundred frames of sums). Refill hooks run inside the pull but outside that lock, so that
// decoding never keeps another thread waiting; pulls themselves take turns.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace platform {

struct AudioFormat {
    int channels = 2;
    int sampleRate = 22050;
    int bitsPerSample = 16;
    int BlockAlign() const { return channels * bitsPerSample / 8; }
};

// True for the formats the mixer plays: 1 or 2 channels, 8 or 16 bits, 100 to 200000 Hz.
bool IsMixableFormat(const AudioFormat& format);

struct AudioVector {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

enum class Audio3DMode { Disable = 0, HeadRelative = 1, Normal = 2 };

struct Audio3DParams {
    AudioVector position;
    AudioVector velocity;
    float minDistance = 1.0f;
    float maxDistance = 1000000000.0f;
    Audio3DMode mode = Audio3DMode::Normal;
};

struct AudioListenerParams {
    AudioVector position;
    AudioVector velocity;
    AudioVector front{0.0f, 0.0f, 1.0f};
    AudioVector top{0.0f, 1.0f, 0.0f};
    float distanceFactor = 1.0f;
    float rolloffFactor = 1.0f;
    float dopplerFactor = 1.0f;
};

// Which values a buffer can change; a buffer without a control refuses its setter.
enum AudioControl : unsigned {
    kAudioControlVolume = 1u,
    kAudioControlPan = 2u,
    kAudioControlFrequency = 4u,
    kAudioControl3D = 8u,
    kAudioControlMuteAtMaxDistance = 16u,
};

inline constexpr long kAudioVolumeMin = -10000;
inline constexpr long kAudioVolumeMax = 0;
inline constexpr long kAudioPanLeft = -10000;
inline constexpr long kAudioPanRight = 10000;
inline constexpr long kAudioFrequencyMin = 100;
inline constexpr long kAudioFrequencyMax = 200000;

class AudioMixer;

class AudioBuffer {
public:
    ~AudioBuffer();
    AudioBuffer(const AudioBuffer&) = delete;
    AudioBuffer& operator=(const AudioBuffer&) = delete;

    const AudioFormat& Format() const { return m_format; }
    unsigned Size() const { return m_nSize; }
    unsigned Controls() const { return m_nControls; }

    // Starts (or restarts with another loop flag) from the current position; stopping keeps it.
    void Play(bool loop);
    void Stop();
    bool IsPlaying() const;
    bool IsLooping() const;
    // Byte offset of the next frame to play, always on a frame boundary.
    unsigned GetPlayCursor() const;
    void SetPlayCursor(unsigned byteOffset);

    // Values are clamped to their ranges; false without the control.
    bool SetVolume(long volume);
    bool SetPan(long pan);
    bool SetFrequency(long hertz);
    long GetVolume() const;
    long GetPan() const;
    long GetFrequency() const;

    // Writes into the buffer's data: up to two regions when the span wraps. The regions stay
    // valid until Unlock, which must follow. No lock is held in between, so the writer may take
    // its time: it writes only what no pull reads meanwhile (a buffer that is not playing, or,
    // from a refill hook or a position notification, bytes already played).
    bool Lock(unsigned offset, unsigned bytes, void** first, unsigned* firstBytes, void** second,
              unsigned* secondBytes);
    void Unlock();

    // 3D placement; deferred values wait for the mixer's CommitDeferred.
    bool Set3D(const Audio3DParams& params, bool deferred);
    bool Get3D(Audio3DParams* params) const;

    // Called before each slice of a pull while the buffer plays, outside the mixer's lock (it may
    // take other locks, decode and call the buffer's operations, but neither set a hook nor
    // destroy a buffer that has one). Setting a hook, and destroying a buffer that has one, wait
    // for a pull in progress to end.
    void SetRefillHook(std::function<void()> hook);
    // `signal` runs inside a pull, under the mixer's lock, each time the play cursor passes one
    // of the byte offsets: it must only wake someone. An empty list removes it.
    void SetPositionNotify(std::vector<unsigned> offsets, std::function<void()> signal);

private:
    friend class AudioMixer;
    struct SharedData {
        std::vector<unsigned char> bytes;
    };
    AudioBuffer(AudioMixer* mixer, const AudioFormat& format, std::shared_ptr<SharedData> data,
                unsigned controls);
    float SampleAt(unsigned frame, int channel) const;

    AudioMixer* m_pMixer;
    AudioFormat m_format;
    std::shared_ptr<SharedData> m_data;
    unsigned m_nSize;
    unsigned m_nFrames;
    unsigned m_nControls;
    bool m_bPlaying = false;
    bool m_bLoop = false;
    uint64_t m_nPosition = 0;  // frames, 32.32 fixed point
    long m_nVolume = 0;
    long m_nPan = 0;
    long m_nFrequency;
    Audio3DParams m_3D;
    Audio3DParams m_pending3D;
    bool m_bPending3D = false;
    std::function<void()> m_refill;  // changed only under the mixer's pull lock
    std::vector<unsigned> m_vecNotify;
    std::function<void()> m_notify;
};

class AudioMixer {
public:
    AudioMixer();
    ~AudioMixer();
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    // Output: 1 or 2 channels of 16-bit samples at the given rate.
    bool SetOutputFormat(int channels, int sampleRate);
    AudioFormat OutputFormat() const;

    // A silent, stopped buffer of the given size (rounded down to whole frames); null for a
    // format the mixer cannot play or a size of less than one frame.
    std::unique_ptr<AudioBuffer> CreateBuffer(const AudioFormat& format, unsigned bytes, unsigned controls);
    // A second voice over the same data with its own position and values.
    std::unique_ptr<AudioBuffer> Duplicate(const AudioBuffer& original);

    void SetListener(const AudioListenerParams& params, bool deferred);
    AudioListenerParams GetListener() const;
    // Applies every deferred listener and buffer setting.
    void CommitDeferred();

    // Renders frames of interleaved 16-bit output, advancing every playing buffer.
    void Mix(int16_t* out, unsigned frames);

private:
    friend class AudioBuffer;
    unsigned SliceFrames() const;
    void RunRefills();
    void MixBuffer(AudioBuffer& buffer, int32_t* accumulator, unsigned frames);
    void SignalPositions(AudioBuffer& buffer, uint64_t start, bool ended) const;
    void Gains3D(const AudioBuffer& buffer, float* left, float* right) const;

    mutable std::recursive_mutex m_mutex;
    std::mutex m_pullMutex;                  // one pull at a time; guards the refill hooks
    std::vector<AudioBuffer*> m_vecRefills;  // the buffers of one slice's refill, kept between pulls
    AudioFormat m_output;
    std::vector<AudioBuffer*> m_vecBuffers;
    std::vector<int32_t> m_vecAccumulator;  // one slice of stereo sums, kept so a pull never allocates
    AudioListenerParams m_listener;
    AudioListenerParams m_pendingListener;
    bool m_bPendingListener = false;
};

// Gain factor of a volume in hundredths of a decibel; -10000 and below is silence.
float AudioVolumeToGain(long volume);

}  // namespace platform
