// The GUI's Python module driven by a plain python3 process, as a script host drives it.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "support/TempFolder.h"

namespace {

std::string RunPython(const std::string& scriptPath, int* status) {
    std::string command = "PYTHONPATH='" ORVO_BIN_DIR "' PYTHONDONTWRITEBYTECODE=1 ";
#ifdef ORVO_ASAN_RUNTIME
    // The interpreter is not built with the sanitizers: their run time must come first, and the
    // C++ run time right after it, so that the sanitizer finds the exception functions it wraps
    // (the GUI throws and catches inside the module).
    command += "LD_PRELOAD='" ORVO_ASAN_RUNTIME " libstdc++.so.6' ASAN_OPTIONS=detect_leaks=0 ";
#endif
    command += "'" ORVO_PYTHON3_EXECUTABLE "' '" + scriptPath + "' 2>&1";
    std::string output;
    std::FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        *status = -1;
        return output;
    }
    char buffer[4096];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0) output.append(buffer, got);
    *status = pclose(pipe);
    return output;
}

TEST(ZuriPython, AScriptBuildsAScreenDrivesInputAndOutlivesItsWindows) {
    orvotest::TempFolder dir;
    const std::string script = dir.Write("screen.py", std::string(R"PY(
import _orvogui as gui
lines = []
assert gui.Version() == '0.2.2.0102'
assert gui.InitSystem(printer=lines.append, groups=2)
root = gui.CWidget('DefaultWindow', 'root')
root.SetRoot()
panel = gui.CWidget('Orvo/Button', 'panel')
root.AddChild(panel)
panel.SetPosition(100, 100, True)
panel.SetSize(200, 100, True)
assert panel.GetPosition(True) == (100.0, 100.0)
clicks = []
def on_click(args):
    clicks.append((gui.GetMouseButton(args), gui.GetEventWidget(args).GetName()))
    gui.SetEventHandled(args, True)
    return True
panel.SubscribeEvent('MouseClick', on_click)
def broken(args):
    raise RuntimeError('handler failed')
panel.SubscribeEvent('MouseClick', broken)
gui.InjectMouseButton(True, 0, 150, 150)
gui.InjectMouseButton(False, 0, 150, 150)
assert gui.InjectMouseClick(0, 150, 150)
assert clicks == [(0, 'panel')], clicks
panel.SubscribeEvent('NoSuchEvent', on_click)
assert panel.IsErr() and 'No event named' in panel.GetErr()
panel.SetUserData(1 << 40)
assert gui.GetWidget('panel').GetUserData() == 1 << 40
box = gui.CCheckboxWidget('Orvo/Checkbox', 'box')
root.AddChild(box)
box.SetSelected(True)
assert box.IsSelected()
bar = gui.CScrollbarWidget('Orvo/Scrollbar', 'bar')
bar.SetDocumentSize(100)
bar.SetPageSize(30)
bar.SetScrollPosition(500)
assert bar.GetScrollPosition() == 70.0
wrong = gui.CCheckboxWidget(bar)
assert not wrong.IsSelected() and wrong.GetErr() == 'Unknown Exception'
edit = gui.CEditboxWidget('Orvo/Editbox', 'edit')
edit.SetText('abc')
edit.SetCaratIndex(1000)
assert edit.GetCaratIndex() == 3
missing = gui.GetWidget('missing')
assert not missing.IsValid()
assert any("'missing'" in line for line in lines)
kept = gui.GetWidget('panel')
assert kept.GetHandle() != 0
assert panel.Destroy() == 1
gui.Render()
assert not kept.IsValid()
assert kept.GetName() is None and kept.GetErr() == 'Unknown Exception'
kept.SetText('stale')
gui.TermSystem()
assert not gui.IsInitialized()
assert not box.IsSelected()
assert 'GUI: TermSystem Finished.' in lines
print('gui module fine')
)PY"));
    int status = 0;
    const std::string output = RunPython(script, &status);
    EXPECT_EQ(status, 0) << output;
    EXPECT_NE(output.find("gui module fine"), std::string::npos) << output;
    EXPECT_NE(output.find("handler failed"), std::string::npos) << output;
}

}  // namespace
