// libFuzzer target: the local server's database file as the program finds it at its start, bytes
// of any kind, opened and read into a server on the test data (support/ServerFileDriver.h).
// Seeds: tests/data/fuzz/ServerDatabase_fuzz/, files of the server's own with small pages.

#include <cstddef>
#include <cstdint>

#include "platform/Report.h"
#include "support/ServerFileDriver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const platform::ReportSilencer silencer;
    static const orvotest::ServerFileDriver driver;
    driver.Run(data, size);
    return 0;
}
