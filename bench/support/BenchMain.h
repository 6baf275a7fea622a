#pragma once

// The one main of every benchmark program. A program whose benchmarks need the process set up
// first (the engine heap, say) registers that from a static initialiser:
//     const orvobench::ProcessSetUp kHeap(&OrvoMem_Init, &OrvoMem_Shutdown);
// The set-ups run before the first benchmark and the tear-downs after the last, in reverse.

namespace orvobench {

class ProcessSetUp {
public:
    typedef void (*Function)();
    ProcessSetUp(Function setUp, Function tearDown);
};

}  // namespace orvobench
