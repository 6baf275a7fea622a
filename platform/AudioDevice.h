#pragma once

// The audio output: a mixer and, when the machine has one, the SDL audio device that pulls it.
// With SDL_AUDIODRIVER set to "dummy" or "disk", or when SDL audio cannot start, the device is
// headless: everything works the same and the mixer is pulled by hand (Mixer().Mix).

#include "platform/AudioMixer.h"

namespace platform {

class AudioDevice {
public:
    AudioDevice();
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // Sets the output format (16-bit only) and, when not headless, (re)opens the device with it.
    bool SetOutputFormat(int channels, int sampleRate, int bitsPerSample);

    bool IsHeadless() const { return m_nDevice == 0; }
    AudioMixer& Mixer() { return m_mixer; }

    // True when the environment asks for no audio output.
    static bool HeadlessByEnvironment();

private:
    void CloseOutput();

    AudioMixer m_mixer;
    unsigned m_nDevice = 0;
    bool m_bSubsystem = false;
};

}  // namespace platform
