#pragma once

// Password checks away from the server's own thread: deriving a key takes a good part of a
// second by design, and the thread that serves every connection must not stand still for it.
// A check is handed in with a ticket and comes back, with that ticket, from TakeResult on the
// server's thread. The queue is bounded: a full queue refuses further checks at once.
//
// The passwords handed in are wiped once checked (or when the checker goes with them still
// queued).

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace orvoserver {

class PasswordChecker {
public:
    struct Result {
        uint64_t ticket = 0;
        bool match = false;
    };

    PasswordChecker(size_t threads, size_t queueLimit);
    ~PasswordChecker();
    PasswordChecker(const PasswordChecker&) = delete;
    PasswordChecker& operator=(const PasswordChecker&) = delete;

    // Queues the check of `password` against the stored form; the password is taken (and wiped
    // in the caller's string). False when the queue is full.
    bool Submit(uint64_t ticket, const std::string& stored, std::string& password);
    // One finished check, oldest first; false when none is finished.
    bool TakeResult(Result& result);
    // Checks handed in and not taken back yet.
    size_t Outstanding() const;

private:
    struct Job {
        uint64_t ticket;
        std::string stored;
        std::string password;
    };
    void Work();

    size_t m_queueLimit;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Job> m_jobs;
    std::deque<Result> m_results;
    size_t m_running = 0;
    bool m_stopping = false;
    std::vector<std::thread> m_threads;
};

}  // namespace orvoserver
