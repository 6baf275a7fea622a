// libFuzzer target: the local server's request path, what a hostile client controls: the
// package framing of its links, the dispatch with its gates and sender checks, the request
// layouts and the handlers, on the connections of a login server, a front end before log-on and
// two sessions (input format in support/ServerRequestDriver.h). Seeds: tests/data/fuzz/ServerRequests_fuzz/.

#include <cstddef>
#include <cstdint>

#include "support/ServerRequestDriver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const orvotest::ServerRequestDriver driver;
    driver.Run(data, size);
    return 0;
}
