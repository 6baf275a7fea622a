#pragma once

// The handle-member convention, shared by the sources of the widget handles.

#include <string>

#include "api/ZuriRURIMain.h"
#include "api/ZuriRURIPrivate.h"

namespace ZURIRURI {

template <typename R, typename F>
R CWidget::Run(int line, R neutral, F&& work) {
    ClearErr();
    ORVOGUI::CWindow* window = Window();
    if (window == nullptr) {
        Refuse();
        return neutral;
    }
    internal::EReportKind kind;
    std::string text;
    try {
        return work(*window);
    } catch (const ORVOGUI::CUnknownCallbackException& e) {
        kind = internal::E_REPORT_CALLBACK;
        text = e.what();
    } catch (const ORVOGUI::CException& e) {
        kind = internal::E_REPORT_GUI;
        text = e.what();
    } catch (const std::exception& e) {
        kind = internal::E_REPORT_STD;
        text = e.what();
    } catch (...) {
        kind = internal::E_REPORT_FOREIGN;
        text = "GUI: Unknown exception was caught!";
    }
    // The work may have destroyed the window: report its type and name only while it lives.
    internal::ReportMember(kind, text.c_str(), line, Window());
    Error(text.c_str());
    return neutral;
}

template <typename T, typename R, typename F>
R CWidget::RunAs(int line, R neutral, F&& work) {
    bool wrongKind = false;
    R result = Run(line, neutral, [&](ORVOGUI::CWindow& window) {
        T* element = dynamic_cast<T*>(&window);
        if (element == nullptr) {
            wrongKind = true;
            return neutral;
        }
        return work(*element);
    });
    if (wrongKind) Refuse();
    return result;
}

}  // namespace ZURIRURI
