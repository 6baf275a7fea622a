#pragma once

// Pictures written as PNG files by a thread of their own, so that a screenshot costs the frame
// only the copy of its pixels: each picture is handed over with its pixels and written after the
// ones before it. A picture that cannot be written is reported (warning, debug channel) and
// counted, for whoever shows the player that it was not saved (TakeFailures). Wait
// returns once every picture handed over so far is written; the writer's end writes those still
// waiting first.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class CScreenshotWriter {
public:
    CScreenshotWriter() = default;
    ~CScreenshotWriter();
    CScreenshotWriter(const CScreenshotWriter&) = delete;
    CScreenshotWriter& operator=(const CScreenshotWriter&) = delete;

    // Pixels of blue, green, red and alpha, byte by byte, rows top to bottom (width x height x 4
    // bytes); `opaque`: the fourth byte is not alpha, the picture is written opaque.
    void Write(std::vector<uint8_t> pixels, uint32_t width, uint32_t height, bool opaque, std::string path);
    void Wait();
    // Pictures handed over and not yet written.
    size_t Pending() const;
    // The pictures that could not be written since the last call.
    size_t TakeFailures();

private:
    struct Job {
        std::vector<uint8_t> pixels;
        uint32_t width;
        uint32_t height;
        bool opaque;
        std::string path;
    };
    void Run();
    // False when the picture could not be written.
    static bool Encode(Job& job);

    mutable std::mutex m_Mutex;
    std::condition_variable m_Changed;
    std::deque<Job> m_Jobs;
    size_t m_nPending = 0;
    size_t m_nFailures = 0;
    bool m_bStop = false;
    std::thread m_Thread;
};
