// The GUI's Python module driven by a plain python3 process, as a script host drives it.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "support/PythonProcess.h"
#include "support/TempFolder.h"

namespace {

// The GUI throws and catches inside the module: the sanitizer must find the C++ run time's
// exception functions it wraps right after its own run time.
std::string RunPython(const std::string& scriptPath, int* status) {
    // The three tests below all start their scripts through this wrapper, so the library is named
    // in one place. The script's exit status goes to the caller's variable and its output is
    // returned.
    return orvotest::RunPython(scriptPath, status, "libstdc++.so.6");
}

// The script checks itself: a failed assert ends the process with a non-zero status, which the C++
// side reads. The button spans x 100 to 300 and y 100 to 200, so input at (150, 150) hits it. A
// separate press and release add nothing to the click list; InjectMouseClick adds the one entry
// expected. Three bad argument numbers times seven calls give the 21 refusals counted.
TEST(ZuriPython, AScriptBuildsAScreenDrivesInputAndOutlivesItsWindows) {
    // The folder has to outlive the python process, which is handed a path inside it.
    orvotest::TempFolder dir;
    // Several numbers in the script show clamping. A document of 100 with a page of 30 leaves 70
    // as the last scroll position, so asking for 500 gives 70, and a carat index of 1000 in "abc"
    // gives 3. The user data 1 << 40 does not fit in 32 bits, so it proves that the wider value
    // survives the crossing. The second handle to the panel is taken before Destroy and goes empty
    // by the Render that follows.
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
# Arguments are read only while their firing runs: a number kept after it, or made up, is
# refused with a word to the printer, and the readers answer as for no arguments.
kept = []
def keep(args):
    kept.append(args)
    return False
panel.SubscribeEvent('MouseClick', keep)
assert gui.InjectMouseClick(0, 150, 150)
assert len(kept) == 1
del lines[:]
for bogus in (kept[0], 12345, 0):
    assert gui.GetMouseButton(bogus) == 0xFFFFFFFF
    assert gui.GetKeyScanCode(bogus) == 0xFFFFFFFF
    assert gui.GetMousePosition(bogus) == (-1.0, -1.0)
    assert not gui.CheckSysKeys(bogus, 0xFFFFFFFF)
    assert not gui.GetEventWidget(bogus).IsValid()
    assert not gui.IsEventHandled(bogus)
    gui.SetEventHandled(bogus, True)
assert sum('were not given out by the GUI' in line for line in lines) >= 21, lines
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
    // The output is attached because the assertion fails in another process; without it a failure
    // here would show nothing but a number.
    EXPECT_EQ(status, 0) << output;
    // This line is the script's last statement, so finding it shows that the script ran to its
    // end, past TermSystem.
    EXPECT_NE(output.find("gui module fine"), std::string::npos) << output;
    // The text comes from the handler that raises. Found together with status 0, it shows that a
    // Python exception in a handler is written out and does not end the script or the click.
    EXPECT_NE(output.find("handler failed"), std::string::npos) << output;
}

// Every typed handle and the calls of the generic handle and the module that scripts use, in
// one process: a scheme with a static font read from files, then each kind of widget.
TEST(ZuriPython, EveryTypedHandleAndTheWidgetSurfaceAreBound) {
    // The script loads a scheme from files, then makes one widget of each kind under an 800 x 600
    // root. The files have to be written before the script runs, since LoadScheme follows their
    // paths from the scheme document onwards.
    orvotest::TempFolder dir;
    // The documents refer to each other by full path, so the test does not depend on the directory
    // python starts in.
    const std::string at = dir.Path() + "/";
    dir.Write("glyphs.xml",
              "<ImageSet Name=\"Glyphs\" Imagefile=\"glyphs.tex\"><Image Name=\"G\" Width=\"8\" "
              "Height=\"16\"/></ImageSet>");
    // The offset makes the image's area tell its edges apart: left 2, right 2 + 8 = 10, top 0,
    // bottom 16, which is the (2, 10, 0, 16) the script expects from GetTexture.
    dir.Write("skin.xml",
              "<ImageSet Name=\"Skin\" Imagefile=\"skin.tex\"><Image Name=\"S\" XPos=\"2\" Width=\"8\" "
              "Height=\"16\"/></ImageSet>");
    std::string mappings;
    // Codepoints 32 to 126 are the printable ASCII characters, 95 in all. They share one image, so
    // a text in this range has a width although a single glyph is defined.
    for (int cp = 32; cp < 127; ++cp)
        mappings += "<Mapping Codepoint=\"" + std::to_string(cp) + "\" Image=\"G\"/>";
    // A static font's Filename is an image set document, and each mapping ties a codepoint to an
    // image of that set.
    dir.Write("mono.xml", "<Font Name=\"Mono\" Type=\"Static\" Filename=\"" + at + "glyphs.xml\">" +
                              mappings + "</Font>");
    // The scheme lists the skin as its image set; the glyph set comes in through the font. That is
    // why the script counts one image set for "Demo".
    const std::string scheme = dir.Write(
        "scheme.xml", "<GUIScheme Name=\"Demo\"><ImageSet Name=\"Skin\" Filename=\"" + at +
                          "skin.xml\"/><Font Name=\"Mono\" Filename=\"" + at +
                          "mono.xml\"/><FacadeMapping WindowType=\"Demo/Panel\" TargetType=\"DefaultWindow\" "
                          "LookNFeel=\"Demo/Panel\"/></GUIScheme>");
    // The path is pasted into a single-quoted Python literal, so it must hold no quote or
    // backslash. In the script, SetSelection(5, 1) gives (4, 1): the ends are put in order, then
    // length and start are returned. A relative size of 0.5 gives 400 x 300. The list sorts b, a,
    // c, so item 0 is "a". The image walk counts 1 because the refusing callback is counted too.
    const std::string script = dir.Write("typed.py", "SCHEME = '" + scheme + "'\n" + R"PY(
import _orvogui as gui
lines = []
assert gui.InitSystem(printer=lines.append, groups=2)
assert gui.LoadScheme(SCHEME) == 'Demo', lines
assert gui.IsExistentScheme('Demo') and gui.LoadScheme(SCHEME + '.missing') is None
seen = []
assert gui.GetSchemeNum(lambda name, i: seen.append((name, i)) or True) == 1 and seen == [('Demo', 0)]
assert gui.GetFontNum() == 1 and gui.GetImageSetNum('Demo') == 1
types = []
assert gui.GetTypeNum('Demo', lambda info, i: types.append(info)) == 1
assert types == [('Demo/Panel', 'DefaultWindow', 'Demo/Panel')], types
assert gui.GetImageNum(None, lambda name, i: False) == 1
texture, uv = gui.GetTexture('Skin', 'S')
assert texture != 0 and uv == (2.0, 10.0, 0.0, 16.0), uv
assert gui.GetTexture('Skin') == (texture, (0.0, 256.0, 0.0, 256.0))
assert gui.PreLoadText('Mono', 'ab') and gui.SetFontLinePad('Mono', 2.0, 1.0)
assert gui.GetFontUserCodepoint('Mono') is not None
assert gui.GetCurrentPixelFactor() == (1.0, 1.0)
assert gui.SetOrvoGLLayerForRenderGrpEx(1, 830) and not gui.SetOrvoGLLayerForRenderGrpEx(2, 840)

root = gui.CWidget('DefaultWindow', 'root')
root.SetRoot()
def make(kind, type_name, name, x, y, w, h):
    widget = kind(type_name, name)
    root.AddChild(widget)
    widget.SetSize(w, h, True)
    widget.SetPosition(x, y, True)
    return widget

# The generic handle: tree, text, properties, geometry and state.
panel = make(gui.CWidget, 'DefaultWindow', 'panel', 10, 10, 100, 50)
assert panel.GetParent().GetName() == 'root' and root.GetChildCount() == 1
assert panel.Rename('frame') and gui.IsExistentWidget('frame') and panel.GetTargetType() == 'DefaultWindow'
panel.SetText('hello')
panel.InsertText(0, '>')
assert panel.GetText() == '>hello' and panel.GetTextLen() == 6
panel.SetText('!', True)
assert panel.GetText() == '>hello!'
panel.SetFont('Mono')
assert panel.GetFontName() == 'Mono' and panel.GetTextExtent() > 0
minimum = panel.GetProperty('UnifiedMinSize')
assert minimum is not None and panel.GetProperty('NoSuchProperty') is None and panel.IsErr()
panel.SetProperty('UnifiedMinSize', minimum)
assert not panel.IsErr()
panel.SetAlpha(0.25)
assert panel.GetAlpha() == 0.25, panel.GetAlpha()
names = []
panel.GetDynamicPropertyNum(lambda name, i: names.append(name) or True)
panel.SetAlwaysOnTop(True)
assert panel.IsAlwaysOnTop()
panel.SetRiseOnClick(False)
assert not panel.IsRiseOnClick()
panel.SetClippedByParent(False)
assert not panel.IsClippedByParent()
panel.SetRenderGroup(1)
assert panel.GetRenderGroup() == 1
panel.SetRelativeSize(0.5, 0.5)
assert panel.GetSize(True) == (400.0, 300.0), panel.GetSize(True)
assert panel.GetPosition() == panel.GetPosition(False)
assert gui.GetWidget(20.0, 20.0).GetName() in ('root', 'frame')
panel.SetVisible(False)
assert not panel.IsVisible() and panel.IsVisible(True) is False
panel.SetEnabled(False)
assert panel.IsDisabled()
try:
    panel.SetVisible()
    raise AssertionError('a missing argument must be refused')
except TypeError:
    pass
try:
    panel.SetAlpha('x')
    raise AssertionError('a wrong argument type must be refused')
except TypeError:
    pass

# Each typed handle.
box = make(gui.CCheckboxWidget, 'Orvo/Checkbox', 'box', 0, 0, 50, 20)
box.SetSelected(True)
assert box.IsSelected()

edit = make(gui.CEditboxWidget, 'Orvo/Editbox', 'edit', 0, 30, 200, 20)
edit.SetText('abcdef')
edit.SetSelection(5, 1)
assert edit.GetSelectionLen() == (4, 1)
edit.SetMaxTextLen(4)
assert edit.GetMaxTextLen() == 4
edit.SetTextMasked(True)
edit.SetMaskChar('*')
assert edit.IsTextMasked() and edit.GetMaskChar() == '*'
edit.SetReadOnly(True)
assert edit.IsReadOnly()

bar = make(gui.CScrollbarWidget, 'Orvo/Scrollbar', 'bar', 0, 60, 20, 200)
bar.SetDocumentSize(100)
bar.SetPageSize(30)
bar.SetStepSize(5, 1)
bar.SetScrollPosition(500)
assert bar.GetScrollPosition() == 70.0 and bar.GetStepSize(True) == 5.0 and bar.GetDocumentSize() == 100.0

items = make(gui.CListboxWidget, 'Orvo/Listbox', 'items', 100, 0, 200, 200)
items.SetSortEnabled(True, True)
for text in ('b', 'a', 'c'):
    items.AddItem(text)
assert items.GetItemCount() == 3 and items.GetItemText(0) == 'a' and items.IsSortEnabled()
items.SetItemText(0, 'z')
assert not items.IsItemSelected(0) and not items.IsErr()
assert items.GetItemText(9) is None and items.IsErr()
items.RemoveAllItems()
assert items.GetItemCount() == 0

combo = make(gui.CComboboxWidget, 'Orvo/Combobox', 'combo', 100, 210, 200, 20)
combo.AddItem('one')
combo.SetReadOnly(True)
combo.SetSortEnabled(True)
assert combo.IsReadOnly() and combo.IsSortEnabled()
assert gui.CListboxWidget(gui.GetWidget('combo__auto_droplist__')).GetItemCount() == 1

chat = make(gui.CMultiLineEditboxWidget, 'Orvo/MultiLineEditbox', 'chat', 300, 0, 300, 200)
chat.SetText('one\ntwo')
assert chat.GetLineCount() == 2 and chat.GetLineText(1) == 'two\n'
chat.SetScrollbarStatus(1, True)
assert chat.GetScrollbarStatus(True) == 1
chat.SetWordWrapped(False)
assert not chat.IsWordWrapped()
assert chat.EraseLine(0) and chat.GetText() == 'two\n'
line, offset = chat.GetLineIndexByPos((0.0, 0.0))
assert line == 0

# A handle of the wrong kind, and handles outliving their windows, answer neutrally.
assert not gui.CComboboxWidget(chat).IsReadOnly() and chat.IsValid()
assert chat.Destroy() >= 1  # with its scroll bars
gui.Render()
assert chat.GetLineCount() == 0 and chat.GetErr() == 'Unknown Exception'
assert gui.UnloadScheme('Demo')
gui.TermSystem()
print('typed handles fine')
)PY");
    int status = 0;
    const std::string output = RunPython(script, &status);
    // The script puts the printer's lines or the odd value behind some of its asserts, so this
    // output often tells the cause directly.
    EXPECT_EQ(status, 0) << output;
    // The marker is printed after UnloadScheme and TermSystem, so an orderly stop is part of what
    // it proves.
    EXPECT_NE(output.find("typed handles fine"), std::string::npos) << output;
}

}  // namespace

// What a script can do wrong: arguments of the wrong kind raise TypeError, a subclass that
// never calls the base's __init__ holds an empty handle, a text too long for the GUI is reported
// in the call, and a process that exits with handlers subscribed and the GUI still running ends
// cleanly (the handlers let go of their callables while the interpreter lives).
TEST(ZuriPython, MisuseRaisesTypeErrorsAndExitingWithTheGuiRunningEndsCleanly) {
    // In the script an AssertionError is raised inside the try when a bad value gets through. The
    // except clause takes TypeError alone, so that error still ends the process with a non-zero
    // status.
    orvotest::TempFolder dir;
    // The bad offsets fail in different ways: 5 and None are no sequences, 'ab' has two items that
    // are not numbers, and the tuples of one and three have numbers but the wrong length. The text
    // of 70000 characters must leave the earlier 'kept' in place and raise the handle's error
    // flag.
    const std::string script = dir.Write("misuse.py", R"PY(
import _orvogui as gui
lines = []
assert gui.InitSystem(printer=lines.append)
root = gui.CWidget('DefaultWindow', 'root')
root.SetRoot()
for bad in (5, None, 'ab', (1.0,), (1.0, 2.0, 3.0)):
    try:
        root.SetImgCompAreaOfs(bad, 'Frame', 0)
        raise AssertionError('%r must be refused' % (bad,))
    except TypeError:
        pass
class Quiet(gui.CWidget):
    def __init__(self):
        pass
quiet = Quiet()
assert not quiet.IsValid() and quiet.GetName() is None and quiet.GetErr() == 'Unknown Exception'
label = gui.CWidget('DefaultWindow', 'label')
root.AddChild(label)
label.SetText('kept')
label.SetText('a' * 70000)
assert label.IsErr() and label.GetText() == 'kept'
assert any('CAssertException' in line for line in lines)
def handler(args):
    return True
label.SubscribeEvent('MouseClick', handler)
root.SubscribeEvent('TextChanged', lambda args: False)
print('exiting without TermSystem')
)PY");
    int status = 0;
    const std::string output = RunPython(script, &status);
    // This is the check that matters most here. A function and a lambda are still subscribed when
    // the interpreter shuts down, and a crash at that point comes after the last print, so nothing
    // but the status would show it.
    EXPECT_EQ(status, 0) << output;
    // The marker is printed before the shutdown begins. If it is present while the status is bad,
    // the failure lies in the exit and not in the script's own steps.
    EXPECT_NE(output.find("exiting without TermSystem"), std::string::npos) << output;
}
