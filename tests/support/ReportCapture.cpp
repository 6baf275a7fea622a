#include "support/ReportCapture.h"

namespace orvotest {

ReportCapture::ReportCapture() : m_pCapture(new platform::ReportCapture()) {}

ReportCapture::~ReportCapture() = default;

std::string ReportCapture::Text() const {
    std::string text;
    for (const platform::ReportCapture::Box& box : m_pCapture->Boxes()) text += box.text + "\n";
    text += m_pCapture->DebugOutputText();
    return text;
}

void ReportCapture::Clear() {
    // The new capture takes the sink from the platform's default, not from the old capture.
    m_pCapture.reset();
    m_pCapture.reset(new platform::ReportCapture());
}

}  // namespace orvotest
