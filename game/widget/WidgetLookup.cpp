#include "widget/WidgetLookup.h"

#include <mutex>
#include <set>

#include "platform/Report.h"

namespace widget {

namespace {

// A missing name is told once: windows are looked up at every use, and a layout that lacks one
// would otherwise fill the output with the same line every frame.
void ReportMissing(const std::string& name) {
    static std::mutex guard;
    static std::set<std::string> reported;
    {
        const std::lock_guard<std::mutex> lock(guard);
        if (!reported.insert(name).second) return;
    }
    platform::Reportf(platform::ReportLevel::Warning, platform::ReportChannel::Debug,
                      "GUI: the screens use a window \"%s\" that the layout lacks\n", name.c_str());
}

}  // namespace

ZURIRURI::CWidget Find(const std::string& name) {
    if (ZURIRURI::IsExistentWidget(name.c_str())) return ZURIRURI::GetWidget(name.c_str());
    ReportMissing(name);
    return ZURIRURI::CWidget();
}

bool Exists(const std::string& name) {
    return ZURIRURI::IsExistentWidget(name.c_str());
}

ZURIRURI::CWidget OfEvent(const ORVOGUI::CEventArgs& args) {
    return ZURIRURI::GetWidget(args);
}

}  // namespace widget
