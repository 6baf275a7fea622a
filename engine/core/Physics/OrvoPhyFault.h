#pragma once

// Faults of the collision kernels (not exported). A kernel that fails a check on bad data (a
// body whose position went NaN, say) fails it again at every step for as long as the data stay
// bad. While two bodies' shapes are paired, each such fault is shown once per body; after that
// it is only counted on the bodies (OrvoPhyBaseBody::GetRepeatedFaultCount). Outside a pairing
// of bodies (shapes asked directly) every fault is shown.

class OrvoPhyBaseBody;

class OrvoPhyFaultScope {
public:
    // The pairing of a's shapes with b's; b may be null.
    OrvoPhyFaultScope(OrvoPhyBaseBody* a, OrvoPhyBaseBody* b);
    ~OrvoPhyFaultScope();
    OrvoPhyFaultScope(const OrvoPhyFaultScope&) = delete;
    OrvoPhyFaultScope& operator=(const OrvoPhyFaultScope&) = delete;

    // Shows the fault through the engine's reporter unless every body of the current pairing
    // has shown this one before, in which case it is counted on them.
    static void Report(const char* expression, const char* message, const char* file, const char* function,
                       unsigned int line);

private:
    OrvoPhyBaseBody* m_pBodies[2];
    const OrvoPhyFaultScope* m_pOuter;
};
