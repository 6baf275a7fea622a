#pragma once

// The sound device and its static sound buffers. The device owns the software mixer (and the
// audio output, when there is one), sets the output format, keeps the 3D listener and makes
// every buffer. A static buffer holds a whole decoded sound plus duplicates of it (the play
// buffers), so that one sound can sound several times at once.

#include <memory>
#include <vector>

#include "platform/AudioDevice.h"
#include "sound/OrvoSoundTypes.h"
#include "sound/SoundFile.h"

class CDSBuffer;
class CDSStreamBuffer;

class ORVO_EXPORT CDirectSound {
public:
    CDirectSound();
    virtual ~CDirectSound();

    // window: the game window; a null window cannot take the device.
    bool Initialize(void* window, bool with3D);
    bool SetPrimaryBufferFormat(int channels, int rate, int bits);
    bool CreateListener();

    CDSBuffer* CreateBuffer(const void* source, bool isOgg, bool fromFile, long length, bool with3D,
                            int algorithm, unsigned duplicates, bool globalFocus);
    CDSStreamBuffer* CreateStreamBuffer(const void* source, bool isOgg, bool fromFile, long length,
                                        bool globalFocus);

    bool Set3DListenerPosition(float x, float y, float z);
    bool Set3DListenerVelocity(float x, float y, float z);
    bool Set3DListenerOrientFront(float x, float y, float z);
    bool Set3DListenerOrientTop(float x, float y, float z);
    bool Set3DListenerDistanceFactor(float value);
    bool Set3DListenerRolloffFactor(float value);
    bool Set3DListenerDopplerFactor(float value);
    bool SetDS3DListenerParams(bool now);
    void MarkDeferredSettings();
    bool CommitDS3DSettings();

    bool Get3DListenerPosition(ORVO_SVector* out, bool readBack);
    bool Get3DListenerVelocity(ORVO_SVector* out, bool readBack);
    bool Get3DListenerOrientFront(ORVO_SVector* out, bool readBack);
    bool Get3DListenerOrientTop(ORVO_SVector* out, bool readBack);
    bool Get3DListenerFactor(ORVO_SDS3DListenerFactor* out, bool readBack);

    bool IsStreamCtlByPosNotify() const { return m_bStreamCtlByPosNotify; }
    void SetStreamCtlByPosNotify(bool value) { m_bStreamCtlByPosNotify = value; }
    bool IsFileFromRes() const { return m_bFileFromRes; }
    void SetFileFromRes(bool value) { m_bFileFromRes = value; }

    // The mixer and the audio output, null before Initialize made the device. A headless output
    // is pulled by its timer at the output rate.
    platform::AudioMixer* GetMixer() { return m_pDevice ? &m_pDevice->Mixer() : nullptr; }
    platform::AudioDevice* GetAudioDevice() { return m_pDevice.get(); }
    bool HasListener() const { return m_bListener; }

private:
    CSoundRes* MakeReader(const void* source, bool isOgg, bool fromFile, long length);
    static bool DecodeWhole(CSoundRes* reader, std::vector<unsigned char>* pcm);
    bool GetVector(const platform::AudioVector platform::AudioListenerParams::*field, ORVO_SVector* out,
                   bool readBack);

    std::unique_ptr<platform::AudioDevice> m_pDevice;
    bool m_bFileFromRes = false;
    bool m_bListener = false;
    platform::AudioListenerParams m_pending;
    platform::AudioListenerParams m_readBack;
    bool m_bDeferred = false;
    bool m_bStreamCtlByPosNotify = false;
};

class ORVO_EXPORT CDSBuffer {
public:
    CDSBuffer(CDirectSound* device, std::vector<std::unique_ptr<platform::AudioBuffer>> buffers,
              CSoundRes* reader, bool is3D);
    virtual ~CDSBuffer();

    // Index convention: 0..count-1 names one play buffer, anything else all of them (for the
    // operations that act) or the first (for the getters).
    virtual int Play(long volume, bool loop, long pan, long frequency);
    virtual bool Pause(int index);
    virtual bool Reset(int index);
    virtual bool Resume(int index, bool* restored);
    virtual bool Stop(int index);
    virtual bool PlayBuffer(platform::AudioBuffer* buffer, bool loop);
    // Writes the whole sound from its start into the play buffer; false when the data ran short.
    virtual bool Fill(platform::AudioBuffer* buffer);

    bool SetVolume(long value, int index);
    bool SetPan(long value, int index);
    bool SetFrequency(long value, int index);
    bool GetVolume(long* out, int index);
    bool GetPan(long* out, int index);
    bool GetFrequency(long* out, int index);
    bool IsPlaying(int index);
    platform::AudioBuffer* GetIdleBuffer(int* index);
    bool GetCurrentPosition(unsigned* out, int index);
    bool GetBufferCount(unsigned* out) const;
    bool GetSize(unsigned* out) const;
    bool GetDataSize(unsigned* out) const;
    bool GetLoopFlag(int index) const;
    bool IsValidIndex(int index) const { return index >= 0 && index < static_cast<int>(m_vecBuffers.size()); }
    bool RestoreBuffer(platform::AudioBuffer* buffer, bool* restored);
    bool Restore(int index, bool* restored);

    bool Is3D() const { return m_b3D; }
    bool Set3DPlay(bool value);
    bool Commit3D(int index, bool now);
    // Written directly by the sound-effect groups; reaches the buffers at Commit3D or the
    // next Play with the play-3D flag set.
    platform::Audio3DParams& Pending3D() { return m_pending3D; }
    bool HasControl(unsigned control) const { return (m_nControls & control) != 0; }

    int GetUnitId(int index) const { return IsValidIndex(index) ? m_vecUnitIds[index] : -1; }
    void SetUnitId(int index, int id) {
        if (IsValidIndex(index)) m_vecUnitIds[index] = id;
    }
    CSoundRes* GetReader() const { return m_pReader; }
    platform::AudioBuffer* GetPlayBuffer(int index) const {
        return IsValidIndex(index) ? m_vecBuffers[index].get() : nullptr;
    }

protected:
    platform::AudioBuffer* Named(int index) const;

    CDirectSound* m_pDevice;
    std::vector<std::unique_ptr<platform::AudioBuffer>> m_vecBuffers;
    unsigned m_nSize = 0;
    unsigned m_nControls = 0;
    CSoundRes* m_pReader;
    std::vector<unsigned char> m_vecLoopFlags;
    bool m_b3D;
    bool m_b3DPlay = false;
    platform::Audio3DParams m_pending3D;
    std::vector<int> m_vecUnitIds;
};
