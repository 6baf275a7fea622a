#pragma once

// The audio output: a mixer and, when the machine has one, the SDL audio device that pulls it.
// With SDL_AUDIODRIVER set to "dummy" or "disk", or when SDL audio cannot start, the device is
// headless: a timer thread then pulls the mixer at the output rate, measured on the platform
// clock, so that plays advance and end as they would with a device. A test that installs a
// FakeClock holds time still (the timer pulls nothing until the clock moves) and may pull the
// mixer by hand (Mixer().Mix) or let the moved clock's frames be pulled at once (PullDue).

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/AudioMixer.h"

namespace platform {

class Clock;

class AudioDevice {
public:
    // How often the headless timer wakes, in real milliseconds.
    static constexpr int kTimerPeriodMs = 10;

    AudioDevice();
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // Sets the output format (16-bit only) and, when not headless, (re)opens the device with it;
    // a headless device (re)starts its timer.
    bool SetOutputFormat(int channels, int sampleRate, int bitsPerSample);

    bool IsHeadless() const { return m_nDevice == 0; }
    // Why the machine's output could not be had (SDL's word for it): empty while a device plays
    // and when the environment asked for none. What ALSA says on the way is detail-level debug
    // output, not lines of its own on standard error.
    const std::string& OutputProblem() const { return m_strOutputProblem; }
    AudioMixer& Mixer() { return m_mixer; }

    // Headless: pulls (and drops) the frames the output would have played since the last pull,
    // by the platform clock; a lag of more than a second is skipped as a device would. Returns
    // the frames pulled. The timer calls it; nothing happens before the output format is set or
    // with a real device.
    unsigned PullDue();

    // True when the environment asks for no audio output.
    static bool HeadlessByEnvironment();

private:
    void OpenOutput(int channels, int sampleRate);
    void CloseOutput();
    void StartTimer();
    void StopTimer();
    void TimerLoop();

    AudioMixer m_mixer;
    unsigned m_nDevice = 0;
    bool m_bSubsystem = false;
    std::string m_strOutputProblem;

    // The headless timer.
    std::thread m_timer;
    std::mutex m_timerMutex;
    std::condition_variable m_timerWake;
    bool m_bTimerStop = false;
    std::mutex m_pullMutex;  // PullDue from the timer and from callers
    bool m_bPulling = false;
    const Clock* m_pClock = nullptr;
    uint64_t m_nBaseUs = 0;
    uint64_t m_nFramesPulled = 0;
    std::vector<int16_t> m_vecScratch;
};

}  // namespace platform
