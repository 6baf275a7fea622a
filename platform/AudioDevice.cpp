#include "platform/AudioDevice.h"

#include <SDL.h>
#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "platform/Clock.h"
#include "platform/Report.h"

namespace platform {

namespace {

// The headless timer pulls in chunks of this many frames.
constexpr unsigned kPullChunkFrames = 1024;

void SDLCALL PullMixer(void* user, Uint8* stream, int length) {
    AudioMixer* mixer = static_cast<AudioMixer*>(user);
    const int channels = mixer->OutputFormat().channels;
    mixer->Mix(reinterpret_cast<int16_t*>(stream), static_cast<unsigned>(length / (2 * channels)));
}

// ALSA, which SDL opens, writes its errors to standard error itself: on a machine without a
// sound card nine lines of configuration failures at every start. Its error handler is one per
// process, so setting it on the library SDL is about to use routes those lines to the detail
// level. The library stays loaded for the process (SDL finds this same copy).
void AlsaError(const char* file, int line, const char* function, int error, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const std::string text = FormatBounded(512, format != nullptr ? format : "", args).value_or("");
    va_end(args);
    Reportf(ReportLevel::Detail, ReportChannel::Debug, "ALSA lib %s:%d:(%s) %s%s%s\n", file ? file : "", line,
            function ? function : "", text.c_str(), error != 0 ? ": " : "",
            error != 0 ? std::strerror(-error) : "");
}

void QuietAlsa() {
    static std::once_flag once;
    std::call_once(once, [] {
        void* alsa = ::dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
        if (alsa == nullptr) return;
        using SetHandler = int (*)(void (*)(const char*, int, const char*, int, const char*, ...));
        if (auto set = reinterpret_cast<SetHandler>(::dlsym(alsa, "snd_lib_error_set_handler")))
            set(AlsaError);
    });
}

}  // namespace

bool AudioDevice::HeadlessByEnvironment() {
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    return driver && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "disk") == 0);
}

AudioDevice::AudioDevice() {
    if (HeadlessByEnvironment()) return;
    QuietAlsa();
    m_bSubsystem = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (!m_bSubsystem)
        m_strOutputProblem = *SDL_GetError() != '\0' ? SDL_GetError() : "no audio driver starts";
}

AudioDevice::~AudioDevice() {
    StopTimer();
    CloseOutput();
    if (m_bSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioDevice::CloseOutput() {
    if (m_nDevice != 0) SDL_CloseAudioDevice(m_nDevice);
    m_nDevice = 0;
}

bool AudioDevice::SetOutputFormat(int channels, int sampleRate, int bitsPerSample) {
    if (bitsPerSample != 16) return false;
    StopTimer();
    CloseOutput();
    if (!m_mixer.SetOutputFormat(channels, sampleRate)) return false;
    if (m_bSubsystem) OpenOutput(channels, sampleRate);
    // A machine without a usable output keeps the mixer, pulled by the timer.
    if (m_nDevice == 0) StartTimer();
    return true;
}

void AudioDevice::OpenOutput(int channels, int sampleRate) {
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
    if (m_nDevice != 0) {
        SDL_PauseAudioDevice(m_nDevice, 0);
        m_strOutputProblem.clear();
    } else {
        m_strOutputProblem = SDL_GetError();
        if (m_strOutputProblem.empty()) m_strOutputProblem = "no audio device opens";
    }
}

void AudioDevice::StartTimer() {
    {
        std::lock_guard<std::mutex> lock(m_pullMutex);
        m_bPulling = true;
        m_pClock = &SystemClock();
        m_nBaseUs = m_pClock->NowMicroseconds();
        m_nFramesPulled = 0;
        m_vecScratch.assign(kPullChunkFrames * 2, 0);
    }
    {
        std::lock_guard<std::mutex> lock(m_timerMutex);
        m_bTimerStop = false;
    }
    m_timer = std::thread(&AudioDevice::TimerLoop, this);
}

void AudioDevice::StopTimer() {
    if (m_timer.joinable()) {
        {
            std::lock_guard<std::mutex> lock(m_timerMutex);
            m_bTimerStop = true;
        }
        m_timerWake.notify_all();
        m_timer.join();
    }
    std::lock_guard<std::mutex> lock(m_pullMutex);
    m_bPulling = false;
}

void AudioDevice::TimerLoop() {
    // Waits in real time: sleeping on a fake clock would move it for everyone.
    std::unique_lock<std::mutex> lock(m_timerMutex);
    while (!m_bTimerStop) {
        m_timerWake.wait_for(lock, std::chrono::milliseconds(kTimerPeriodMs),
                             [this] { return m_bTimerStop; });
        if (m_bTimerStop) break;
        lock.unlock();
        PullDue();
        lock.lock();
    }
}

unsigned AudioDevice::PullDue() {
    std::lock_guard<std::mutex> lock(m_pullMutex);
    if (!m_bPulling) return 0;
    const Clock& clock = SystemClock();
    const uint64_t now = clock.NowMicroseconds();
    // Another clock was installed (a test's fake one, or the real one back): time starts again.
    if (&clock != m_pClock || now < m_nBaseUs) {
        m_pClock = &clock;
        m_nBaseUs = now;
        m_nFramesPulled = 0;
        return 0;
    }
    const AudioFormat format = m_mixer.OutputFormat();
    const uint64_t rate = static_cast<uint64_t>(format.sampleRate);
    const uint64_t due = (now - m_nBaseUs) * rate / 1000000u;
    if (due <= m_nFramesPulled) return 0;
    uint64_t frames = due - m_nFramesPulled;
    if (frames > rate) {
        m_nFramesPulled = due - rate;
        frames = rate;
    }
    const unsigned total = static_cast<unsigned>(frames);
    for (unsigned left = total; left > 0;) {
        const unsigned n = std::min(left, kPullChunkFrames);
        m_mixer.Mix(m_vecScratch.data(), n);
        left -= n;
    }
    m_nFramesPulled += frames;
    return total;
}

}  // namespace platform
