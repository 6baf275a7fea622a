#include "platform/AudioDevice.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>

namespace platform {

namespace {

void SDLCALL PullMixer(void* user, Uint8* stream, int length) {
    AudioMixer* mixer = static_cast<AudioMixer*>(user);
    const int channels = mixer->OutputFormat().channels;
    mixer->Mix(reinterpret_cast<int16_t*>(stream), static_cast<unsigned>(length / (2 * channels)));
}

}  // namespace

bool AudioDevice::HeadlessByEnvironment() {
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    return driver && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "disk") == 0);
}

AudioDevice::AudioDevice() {
    if (!HeadlessByEnvironment()) m_bSubsystem = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
}

AudioDevice::~AudioDevice() {
    CloseOutput();
    if (m_bSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioDevice::CloseOutput() {
    if (m_nDevice != 0) SDL_CloseAudioDevice(m_nDevice);
    m_nDevice = 0;
}

bool AudioDevice::SetOutputFormat(int channels, int sampleRate, int bitsPerSample) {
    if (bitsPerSample != 16) return false;
    CloseOutput();
    if (!m_mixer.SetOutputFormat(channels, sampleRate)) return false;
    if (!m_bSubsystem) return true;
    SDL_AudioSpec want;
    SDL_zero(want);
    want.freq = sampleRate;
    want.format = AUDIO_S16SYS;
    want.channels = static_cast<Uint8>(channels);
    want.samples = 1024;
    want.callback = PullMixer;
    want.userdata = &m_mixer;
    SDL_AudioSpec have;
    m_nDevice = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    // A machine without a usable output keeps the mixer, headless.
    if (m_nDevice != 0) SDL_PauseAudioDevice(m_nDevice, 0);
    return true;
}

}  // namespace platform
