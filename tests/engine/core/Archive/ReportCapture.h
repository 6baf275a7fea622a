#pragma once

// Reports (error-reporter boxes and debug output) seen while a test runs.

#include <memory>
#include <string>

#include "platform/Report.h"

namespace orvotest {

class ReportCapture {
public:
    ReportCapture() : m_pCapture(new platform::ReportCapture()) {}

    // Everything reported since construction or the last Clear, one report per line.
    std::string Text() const {
        std::string text;
        for (const platform::ReportCapture::Box& box : m_pCapture->Boxes()) text += box.text + "\n";
        for (const std::string& debug : m_pCapture->DebugTexts()) text += debug + "\n";
        return text;
    }
    bool Contains(const std::string& part) const { return Text().find(part) != std::string::npos; }
    void Clear() {
        m_pCapture.reset();
        m_pCapture.reset(new platform::ReportCapture());
    }

private:
    std::unique_ptr<platform::ReportCapture> m_pCapture;
};

}  // namespace orvotest
