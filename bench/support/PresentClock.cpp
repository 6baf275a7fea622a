// Preloaded (LD_PRELOAD) into a game that the frame-pace benchmark starts, to note when its
// OpenGL window ends each frame. The window asks SDL for its drawable's size once a frame, when
// it presents the frame (SDL_GL_SwapWindow follows) and when it leaves an unchanged frame shown
// without presenting it again; so each of the two calls appends the monotonic time at which it
// returned, and a present also the time at which it began: nanoseconds times four plus the kind
// (0 the size's query, 1 a present begins, 2 it returned), 8 bytes in the machine's order, in the
// file ORVO_BENCH_PRESENT_LOG names. The calls go on to SDL's own.

#include <dlfcn.h>
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

struct SDL_Window;

namespace {

int LogFile() {
    static const int file = [] {
        const char* path = std::getenv("ORVO_BENCH_PRESENT_LOG");
        return path != nullptr ? open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644) : -1;
    }();
    return file;
}

enum Kind { kSizeAsked = 0, kPresentBegins = 1, kPresented = 2 };

void Note(Kind kind) {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const int64_t entry = (int64_t(now.tv_sec) * 1000000000 + now.tv_nsec) * 4 + kind;
    if (LogFile() >= 0 && write(LogFile(), &entry, sizeof entry) != ssize_t(sizeof entry)) {
        // A frame that could not be noted is left out of the figures.
    }
}

template <typename F>
F Real(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" __attribute__((visibility("default"))) void SDL_GL_SwapWindow(SDL_Window* window) {
    static const auto real = Real<void (*)(SDL_Window*)>("SDL_GL_SwapWindow");
    Note(kPresentBegins);
    if (real != nullptr) real(window);
    Note(kPresented);
}

extern "C" __attribute__((visibility("default"))) void SDL_GL_GetDrawableSize(SDL_Window* window, int* w,
                                                                              int* h) {
    static const auto real = Real<void (*)(SDL_Window*, int*, int*)>("SDL_GL_GetDrawableSize");
    if (real != nullptr) real(window, w, h);
    Note(kSizeAsked);
}
