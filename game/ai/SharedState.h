#pragma once

// A state that keeps nothing of its own, so one instance serves every agent or team: made at
// its first use and destroyed at exit, as a function's static object is.

template <class State, class Base>
class CSharedState : public Base {
public:
    static State& Instance() {
        static State state;
        return state;
    }
};
