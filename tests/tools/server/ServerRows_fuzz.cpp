// libFuzzer target: the local server's row reader, what a damaged or hostile database file
// controls: the test data's world as the server writes it, changed value by value, row by row and
// owner by owner, stored in a database in memory and read by a fresh server (input format in
// support/ServerRowsDriver.h). Seeds: tests/data/fuzz/ServerRows_fuzz/.

#include <cstddef>
#include <cstdint>

#include "platform/Report.h"
#include "support/ServerRowsDriver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const platform::ReportSilencer silencer;
    static const orvotest::ServerRowsDriver driver;
    driver.Run(data, size);
    return 0;
}
