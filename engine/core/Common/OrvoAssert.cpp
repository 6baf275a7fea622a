/*
 * Turns a failed check into a text report and shows it in a message box. The static entry points
 * fetch or create the reporter and then call a virtual method on it, so a derived reporter can
 * handle the failure in its own way. The default handling of a damaged resource ends in the same
 * box as any other failure.
 */
#include "Common/OrvoAssert.h"

#include <cstdio>
#include <cstring>

#include "platform/Report.h"

namespace {

OrvoAssert::OwnerWindowQuery s_pfnOwnerWindow = nullptr;

const int REPORT_BUFFER_SIZE = 4096;
// Limits one FILE, FUNC or LINE entry to 255 characters. After the 8 of "## FILE:" and the line
// break, 246 remain for the path.
const int LINE_BUFFER_SIZE = 256;

// Appends text to a bounded, always terminated buffer.
void AppendBounded(char* buffer, int size, int& length, const char* text) {
    while (*text != 0 && length < size - 1) buffer[length++] = *text++;
    // One byte is kept for this terminator, so size must be at least 1. Length carries over
    // between calls, and once the buffer is full further appends add nothing.
    buffer[length] = 0;
}

}  // namespace

OrvoAssert::OrvoAssert() {}

OrvoAssert::OrvoAssert(const OrvoAssert& other) : OrvoSingleton<OrvoAssert>(other) {}

OrvoAssert::~OrvoAssert() {}

int OrvoAssert::FormatReport(char* buffer, int size, const char* description, const char* file,
                             const char* function, unsigned int line) {
    // Nothing is written in this case; the test also guarantees room for the first terminator
    // below.
    if (buffer == nullptr || size <= 0) return 0;
    int length = 0;
    buffer[0] = 0;
    char lineText[LINE_BUFFER_SIZE];
    AppendBounded(buffer, size, length, "## <<ASSERT>>\n");
    std::snprintf(lineText, sizeof(lineText), "## FILE:%s\n", file ? file : "");
    AppendBounded(buffer, size, length, lineText);
    std::snprintf(lineText, sizeof(lineText), "## FUNC:%s\n", function ? function : "");
    AppendBounded(buffer, size, length, lineText);
    std::snprintf(lineText, sizeof(lineText), "## LINE:%d\n", int(line));
    AppendBounded(buffer, size, length, lineText);
    AppendBounded(buffer, size, length, "## DESCRIPTION:\n");
    // Appended directly, not through lineText, so a long description is cut only by the space left
    // in the report.
    AppendBounded(buffer, size, length, description ? description : "");
    return length;
}

void OrvoAssert::BlueScreen(const char* /*expression*/, const char* description, const char* file,
                            const char* function, unsigned int line) {
    // Lives on the stack, so building the text takes no heap block; at most 4095 characters are
    // shown.
    char report[REPORT_BUFFER_SIZE];
    FormatReport(report, sizeof(report), description, file, function, line);
    // No box is modal here, so the owner window has nothing to hold; the report never waits.
    platform::ShowMessageBox("Orvo Error Report", report, platform::MessageIcon::Information,
                             platform::ReportLevel::Error);
}

void OrvoAssert::DamagedResource(const char* /*resource*/, const char* /*reason*/, const char* expression,
                                 const char* description, const char* file, const char* function,
                                 unsigned int line) {
    BlueScreen(expression, description, file, function, line);
}

OrvoAssert* OrvoAssert::GetOrCreate() {
    OrvoAssert* reporter = GetSingletonPtr();
    // The pointer is not stored here; the next call looks it up through GetSingletonPtr again.
    if (reporter == nullptr) reporter = new OrvoAssert;
    return reporter;
}

void OrvoAssert::Report(const char* expression, const char* description, const char* file,
                        const char* function, unsigned int line) {
    OrvoAssert* reporter = GetOrCreate();
    // With no reporter to be had, the report is dropped and the caller simply goes on.
    if (reporter != nullptr) reporter->BlueScreen(expression, description, file, function, line);
}

void OrvoAssert::ReportDamaged(const char* resource, const char* reason, const char* expression,
                               const char* description, const char* file, const char* function,
                               unsigned int line) {
    OrvoAssert* reporter = GetOrCreate();
    if (reporter != nullptr)
        reporter->DamagedResource(resource, reason, expression, description, file, function, line);
}

void OrvoAssert::SetOwnerWindowQuery(OwnerWindowQuery query) {
    s_pfnOwnerWindow = query;
}
