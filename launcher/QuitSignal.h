#pragma once

// The signals that ask a program to end (SIGTERM, SIGINT, SIGHUP), for the launcher. Installed
// once as the program starts, before any display library can put its own handler in (which
// would turn the signal into a window's close and the question "Quit the update program?").
// While a loop listens (the updater dialog, its questions and messages, the wait for the copy)
// a signal is a request the loop carries out as an Exit without asking: the engine stops and
// the program ends cleanly, with the status of an ended update. At any other time (between
// steps, where nothing is half done) the signal ends the program at once with that same
// status, so whoever started it learns one outcome however the signal met it.

class CQuitSignal {
public:
    // `endStatus`: the exit status of a program a signal ends while nothing listens (the
    // launcher's status of an ended update by default).
    static void Install(int endStatus = 1);
    // The signal that asked to end while a loop listened, or 0.
    static int GetRequest();
    // Forgets a request (for a program that goes on, and for tests).
    static void Clear();

    // A loop that carries out requests: requests count while one exists.
    class CListening {
    public:
        CListening();
        ~CListening();
        CListening(const CListening&) = delete;
        CListening& operator=(const CListening&) = delete;
    };
};
