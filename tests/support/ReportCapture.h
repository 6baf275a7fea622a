#pragma once

// Reports (message boxes and debug output) seen while a test runs, over the platform's report
// sink capture: everything reported since construction or the last Clear.

#include <memory>
#include <string>

#include "platform/Report.h"

namespace orvotest {

class ReportCapture {
public:
    ReportCapture();
    ~ReportCapture();

    // The boxes' texts, one a line, then the debug output as it was written.
    std::string Text() const;
    bool Contains(const std::string& part) const { return Text().find(part) != std::string::npos; }
    void Clear();
    const platform::ReportCapture& Platform() const { return *m_pCapture; }

private:
    std::unique_ptr<platform::ReportCapture> m_pCapture;
};

}  // namespace orvotest
