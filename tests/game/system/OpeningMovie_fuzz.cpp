// Fuzz target: the opening movie's reader. The input is the clip file, opened by the movie
// texture as the game opens "Resource/movie/Opening.mpg" (libavformat's probing and demuxers,
// libavcodec's decoders, the scaling into the texture's surface), then played frame by frame to
// its end or a frame limit, on a clock the target moves, into a texture of the headless back
// end. A clip that cannot be read is refused with a report; nothing ends the program.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "Backend/OrvoHeadlessBackend.h"
#include "Common/OrvoString.h"
#include "Engine/OrvoRenderManager.h"
#include "platform/Clock.h"
#include "platform/Report.h"
#include "support/FuzzFolder.h"
#include "system/OrvoMovieTexture.h"

namespace {

struct Engine {
    Engine() { backend.Register(); }
    platform::ReportSilencer quiet;
    OrvoRenderManager manager{nullptr};
    OrvoHeadlessBackend backend;
    platform::FakeClock clock{1000000};
    platform::ScopedSystemClock useClock{clock};
    std::string path;
};

Engine& TheEngine() {
    static Engine* engine = [] {
        auto* made = new Engine();
        if (orvotest::FuzzFolder() == nullptr) std::abort();
        made->path = *orvotest::FuzzFolder() / "Opening.mpg";
        return made;
    }();
    return *engine;
}

constexpr int kFrameLimit = 40;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Engine& engine = TheEngine();
    if (!orvotest::WriteFuzzFile(engine.path, data, size)) return 0;

    OrvoMovieTextureCore core;
    if (!core.Load(OrvoString(engine.path.c_str()))) return 0;
    if (core.GetMovieWidth() == 0 || core.GetMovieWidth() > core.GetSurfaceWidth()) __builtin_trap();
    if (core.GetMovieHeight() == 0 || core.GetMovieHeight() > core.GetSurfaceHeight()) __builtin_trap();
    core.Play(false);
    for (int i = 0; i < kFrameLimit && core.IsPlaying(); ++i) {
        engine.clock.Advance(40000);
        core.RequestFrame();
        core.UpdateTexture();
    }
    core.Release();
    return 0;
}
