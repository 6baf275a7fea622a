/*
 * Verifies passwords on worker threads, so that the server's thread only queues checks and
 * collects answers. Submit puts a job in m_jobs and wakes a worker, Work runs it through
 * VerifyPassword into m_results, and TakeResult empties that queue. One mutex guards both queues,
 * m_running and m_stopping, and is released while a key is derived.
 */
#include "server/PasswordChecker.h"

#include <openssl/crypto.h>

#include "server/PasswordHash.h"

namespace orvoserver {

namespace {

// OPENSSL_cleanse, because a plain overwrite of memory that is not read again may be optimised
// away.
void Wipe(std::string& text) {
    if (!text.empty()) OPENSSL_cleanse(&text[0], text.size());
    text.clear();
}

}  // namespace

PasswordChecker::PasswordChecker(size_t threads, size_t queueLimit) : m_queueLimit(queueLimit) {
    if (threads == 0) threads = 1;
    for (size_t i = 0; i < threads; ++i) m_threads.emplace_back([this] { Work(); });
}

PasswordChecker::~PasswordChecker() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
        for (Job& job : m_jobs) Wipe(job.password);
        m_jobs.clear();
    }
    m_wake.notify_all();
    // A worker in the middle of a check finishes it first, for which it needs the lock given up
    // above.
    for (std::thread& thread : m_threads) thread.join();
}

bool PasswordChecker::Submit(uint64_t ticket, const std::string& stored, std::string& password) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Running checks count too: with a limit of 4, three queued and one running refuse the next.
    if (m_stopping || m_jobs.size() + m_running >= m_queueLimit) {
        Wipe(password);
        return false;
    }
    m_jobs.push_back(Job{ticket, stored, password});
    Wipe(password);
    m_wake.notify_one();
    return true;
}

bool PasswordChecker::TakeResult(Result& result) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_results.empty()) return false;
    result = m_results.front();
    m_results.pop_front();
    return true;
}

size_t PasswordChecker::Outstanding() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_jobs.size() + m_running + m_results.size();
}

void PasswordChecker::Work() {
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
        if (m_stopping) return;
        // Copied, never moved: a moved-from short string may keep its bytes.
        Job job = m_jobs.front();
        Wipe(m_jobs.front().password);
        m_jobs.pop_front();
        ++m_running;
        lock.unlock();
        const bool match = VerifyPassword(job.stored, job.password);
        Wipe(job.password);
        lock.lock();
        --m_running;
        m_results.push_back(Result{job.ticket, match});
    }
}

}  // namespace orvoserver
