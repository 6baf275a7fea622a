#pragma once

// The GUI's reports, kept line by line for the test. The GUI keeps the printer it was started
// with after it stops, so a test program shares one that lives as long as the process: every
// start of the GUI is handed GuiReportLines::Get(). Header-only, for programs that link the GUI.

#include <string>
#include <vector>

#include "api/ZuriRURIMain.h"

namespace orvotest {

class GuiReportLines : public ZURIRURI::CPrinter {
public:
    static GuiReportLines& Get() {
        static GuiReportLines printer;
        return printer;
    }
    int Execute(void* text, void*) override {
        lines.emplace_back(static_cast<const char*>(text));
        return 0;
    }
    bool Saw(const std::string& piece) const { return Count(piece) > 0; }
    int Count(const std::string& piece) const {
        int n = 0;
        for (const std::string& line : lines) n += line.find(piece) != std::string::npos;
        return n;
    }

    std::vector<std::string> lines;
};

}  // namespace orvotest
