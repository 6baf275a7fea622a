#pragma once

// The signals that ask a program to end (SIGTERM, SIGINT, SIGHUP), for the launcher. Installed
// once as the program starts, before any display library can put its own handler in (which
// would turn the signal into a window's close and the question "Quit the update program?").
// While a loop listens (the updater dialog and its questions) a signal is a request the loop
// carries out as an Exit without asking: the engine stops and the program ends cleanly. At any
// other time the signal ends the program at once, as it would without a handler.

class CQuitSignal {
public:
    static void Install();
    // The signal that asked to end while a loop listened, or 0.
    static int GetRequest();
    // Forgets a request (for a program that goes on, and for tests).
    static void Clear();
    // Ends the process with the signal requested, as its default action does; returns when
    // there was no request.
    static void EndByRequest();

    // A loop that carries out requests: requests count while one exists.
    class CListening {
    public:
        CListening();
        ~CListening();
        CListening(const CListening&) = delete;
        CListening& operator=(const CListening&) = delete;
    };
};
