/*
 * Hands pictures from callers to one worker thread, which encodes them in the order they came.
 * Queue, counters and stop flag are shared under one mutex, and one condition variable serves both
 * directions: new work or the stop wakes the worker, a finished picture wakes Wait. The mutex is
 * released while a file is written, so callers do not wait for the disk.
 */
#include "system/ScreenshotWriter.h"

#include <png.h>

#include "platform/Report.h"

CScreenshotWriter::~CScreenshotWriter() {
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_bStop = true;
    }
    m_Changed.notify_all();
    // Not joinable when no picture was ever handed over, as the thread was then never started.
    if (m_Thread.joinable()) m_Thread.join();
}

void CScreenshotWriter::Write(std::vector<uint8_t> pixels, uint32_t width, uint32_t height, bool opaque,
                              std::string path) {
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Jobs.push_back(Job{std::move(pixels), width, height, opaque, std::move(path)});
    // Also counts the picture being encoded, which has already left m_Jobs.
    ++m_nPending;
    // The thread starts with the first picture: a game that takes none runs none.
    if (!m_Thread.joinable()) m_Thread = std::thread(&CScreenshotWriter::Run, this);
    m_Changed.notify_all();
}

void CScreenshotWriter::Wait() {
    std::unique_lock<std::mutex> lock(m_Mutex);
    m_Changed.wait(lock, [this] { return m_nPending == 0; });
}

size_t CScreenshotWriter::Pending() const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_nPending;
}

size_t CScreenshotWriter::TakeFailures() {
    std::lock_guard<std::mutex> lock(m_Mutex);
    const size_t failures = m_nFailures;
    m_nFailures = 0;
    return failures;
}

void CScreenshotWriter::Run() {
    std::unique_lock<std::mutex> lock(m_Mutex);
    for (;;) {
        m_Changed.wait(lock, [this] { return m_bStop || !m_Jobs.empty(); });
        if (m_Jobs.empty()) return;  // stopped with nothing left to write
        Job job = std::move(m_Jobs.front());
        m_Jobs.pop_front();
        lock.unlock();
        const bool written = Encode(job);
        lock.lock();
        // Counted before the pending count drops, under the same lock, so TakeFailures after Wait
        // includes this picture.
        if (!written) ++m_nFailures;
        --m_nPending;
        m_Changed.notify_all();
    }
}

bool CScreenshotWriter::Encode(Job& job) {
    // Sets bytes 3, 7, 11 and so on to 255.
    if (job.opaque)
        for (size_t i = 3; i < job.pixels.size(); i += 4) job.pixels[i] = 0xFF;
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    image.width = job.width;
    image.height = job.height;
    image.format = PNG_FORMAT_BGRA;
    if (png_image_write_to_file(&image, job.path.c_str(), 0, job.pixels.data(), 0, nullptr) != 0) return true;
    platform::Reportf(platform::ReportLevel::Warning, platform::ReportChannel::Debug,
                      "Screenshot: '%s' not written: %s\n", job.path.c_str(), image.message);
    return false;
}
