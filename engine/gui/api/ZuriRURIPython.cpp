// The GUI's Python module "_orvogui": the host API for scripts. Widget handles are objects
// holding a generation-checked handle (GetHandle gives its pointer-sized value); event handlers
// are Python callables given the address of the event arguments as an integer, which the
// module's event readers take. A Python error raised by a handler or the printer is printed by
// Python and counts as "not handled"; nothing thrown inside the GUI reaches the interpreter.

#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include <cstring>
#include <memory>
#include <vector>

#include "OrvoGUIEvent.h"
#include "api/ZuriRURIMain.h"
#include "api/ZuriRURIWidgets.h"

namespace {

using namespace ZURIRURI;

// ---- Printer and handlers ----

class CPyPrinter : public CPrinter {
public:
    int Execute(void* first, void*) override {
        if (m_pCallable == nullptr || first == nullptr) return 0;
        PyObject* result = PyObject_CallFunction(m_pCallable, "s", static_cast<const char*>(first));
        if (result == nullptr)
            PyErr_Clear();
        else
            Py_DECREF(result);
        return 0;
    }
    void SetCallable(PyObject* callable) {
        Py_XINCREF(callable);
        Py_XDECREF(m_pCallable);
        m_pCallable = callable;
    }

private:
    PyObject* m_pCallable = nullptr;
};

CPyPrinter g_Printer;

class CPyHandler : public ORVOGUI::CEventFunctor {
public:
    explicit CPyHandler(PyObject* callable) : m_pCallable(callable) { Py_INCREF(callable); }
    ~CPyHandler() override { Py_DECREF(m_pCallable); }
    bool operator()(const ORVOGUI::CEventArgs& args) override {
        PyObject* result = PyObject_CallFunction(
            m_pCallable, "K", static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(&args)));
        if (result == nullptr) {
            PyErr_Print();
            return false;
        }
        const bool handled = PyObject_IsTrue(result) == 1;
        Py_DECREF(result);
        return handled;
    }

private:
    PyObject* m_pCallable;
};

// Handlers live until the GUI stops: subscriptions last as long as their windows.
std::vector<std::unique_ptr<CPyHandler>> g_Handlers;

// ---- Widget objects ----

enum EKind { E_PLAIN, E_CHECKBOX, E_EDITBOX, E_SCROLLBAR, E_LISTBOX, E_COMBOBOX, E_MULTILINE };

struct SPyWidget {
    PyObject_HEAD CWidget* widget;
};

PyTypeObject* g_Types[7] = {};

CWidget* MakeHandle(EKind kind, const CWidget& from) {
    switch (kind) {
        case E_CHECKBOX:
            return new CCheckboxWidget(from);
        case E_EDITBOX:
            return new CEditboxWidget(from);
        case E_SCROLLBAR:
            return new CScrollbarWidget(from);
        case E_LISTBOX:
            return new CListboxWidget(from);
        case E_COMBOBOX:
            return new CComboboxWidget(from);
        case E_MULTILINE:
            return new CMultiLineEditboxWidget(from);
        default:
            return new CWidget(from);
    }
}

EKind KindOf(PyTypeObject* type) {
    for (int kind = E_MULTILINE; kind > E_PLAIN; --kind)
        if (PyType_IsSubtype(type, g_Types[kind])) return EKind(kind);
    return E_PLAIN;
}

PyObject* Wrap(const CWidget& widget, EKind kind = E_PLAIN) {
    SPyWidget* object = PyObject_New(SPyWidget, g_Types[kind]);
    if (object == nullptr) return nullptr;
    object->widget = MakeHandle(kind, widget);
    return reinterpret_cast<PyObject*>(object);
}

int WidgetInit(PyObject* self, PyObject* args, PyObject*) {
    const char* type = nullptr;
    const char* name = nullptr;
    PyObject* from = nullptr;
    SPyWidget* object = reinterpret_cast<SPyWidget*>(self);
    if (PyTuple_Size(args) == 1) {
        if (!PyArg_ParseTuple(args, "O!", g_Types[E_PLAIN], &from)) return -1;
        delete object->widget;
        object->widget = MakeHandle(KindOf(Py_TYPE(self)), *reinterpret_cast<SPyWidget*>(from)->widget);
        return 0;
    }
    if (!PyArg_ParseTuple(args, "|zz", &type, &name)) return -1;
    delete object->widget;
    object->widget = MakeHandle(KindOf(Py_TYPE(self)), CWidget());
    if (type != nullptr) object->widget->Create(type, name);
    return 0;
}

PyObject* WidgetNew(PyTypeObject* type, PyObject*, PyObject*) {
    SPyWidget* object = reinterpret_cast<SPyWidget*>(type->tp_alloc(type, 0));
    if (object != nullptr) object->widget = nullptr;
    return reinterpret_cast<PyObject*>(object);
}

void WidgetDealloc(PyObject* self) {
    delete reinterpret_cast<SPyWidget*>(self)->widget;
    Py_TYPE(self)->tp_free(self);
}

CWidget& W(PyObject* self) {
    return *reinterpret_cast<SPyWidget*>(self)->widget;
}

template <typename T>
T& As(PyObject* self) {
    return *static_cast<T*>(reinterpret_cast<SPyWidget*>(self)->widget);
}

PyObject* Bool(bool value) {
    return PyBool_FromLong(value ? 1 : 0);
}

PyObject* Text(const char* text) {
    if (text == nullptr) Py_RETURN_NONE;
    return PyUnicode_DecodeUTF8(text, Py_ssize_t(std::strlen(text)), "replace");
}

// ---- Generic widget methods ----

PyObject* W_IsValid(PyObject* self, PyObject*) {
    return Bool(W(self).IsValid());
}
PyObject* W_IsErr(PyObject* self, PyObject*) {
    return Bool(W(self).IsErr());
}
PyObject* W_GetErr(PyObject* self, PyObject*) {
    return Text(W(self).GetErr());
}
PyObject* W_GetHandle(PyObject* self, PyObject*) {
    return PyLong_FromUnsignedLongLong(W(self).GetHandle());
}
PyObject* W_Create(PyObject* self, PyObject* args) {
    const char *type, *name = nullptr;
    if (!PyArg_ParseTuple(args, "s|z", &type, &name)) return nullptr;
    return Bool(W(self).Create(type, name));
}
PyObject* W_Destroy(PyObject* self, PyObject*) {
    return PyLong_FromUnsignedLong(W(self).Destroy());
}
PyObject* W_GetName(PyObject* self, PyObject*) {
    return Text(W(self).GetName());
}
PyObject* W_GetText(PyObject* self, PyObject*) {
    return Text(W(self).GetText());
}
PyObject* W_SetText(PyObject* self, PyObject* args) {
    const char* text;
    int append = 0;
    if (!PyArg_ParseTuple(args, "z|p", &text, &append)) return nullptr;
    W(self).SetText(text, append != 0);
    Py_RETURN_NONE;
}
PyObject* W_GetTextLen(PyObject* self, PyObject*) {
    return PyLong_FromUnsignedLong(W(self).GetTextLen());
}
PyObject* W_SetPosition(PyObject* self, PyObject* args) {
    float x, y;
    int absolute = 0;
    if (!PyArg_ParseTuple(args, "ff|p", &x, &y, &absolute)) return nullptr;
    W(self).SetPosition(x, y, absolute != 0);
    Py_RETURN_NONE;
}
PyObject* W_GetPosition(PyObject* self, PyObject* args) {
    int absolute = 0;
    if (!PyArg_ParseTuple(args, "|p", &absolute)) return nullptr;
    const ORVOGUI::CVector2 position = W(self).GetPosition(absolute != 0);
    return Py_BuildValue("(ff)", position.x, position.y);
}
PyObject* W_SetSize(PyObject* self, PyObject* args) {
    float w, h;
    int absolute = 0;
    if (!PyArg_ParseTuple(args, "ff|p", &w, &h, &absolute)) return nullptr;
    W(self).SetSize(w, h, absolute != 0);
    Py_RETURN_NONE;
}
PyObject* W_GetSize(PyObject* self, PyObject* args) {
    int absolute = 0;
    if (!PyArg_ParseTuple(args, "|p", &absolute)) return nullptr;
    const ORVOGUI::CSize size = W(self).GetSize(absolute != 0);
    return Py_BuildValue("(ff)", size.width, size.height);
}
PyObject* W_SetVisible(PyObject* self, PyObject* args) {
    int visible;
    if (!PyArg_ParseTuple(args, "p", &visible)) return nullptr;
    W(self).SetVisible(visible != 0);
    Py_RETURN_NONE;
}
PyObject* W_IsVisible(PyObject* self, PyObject* args) {
    int local = 0;
    if (!PyArg_ParseTuple(args, "|p", &local)) return nullptr;
    return Bool(W(self).IsVisible(local != 0));
}
PyObject* W_SetEnabled(PyObject* self, PyObject* args) {
    int enabled;
    if (!PyArg_ParseTuple(args, "p", &enabled)) return nullptr;
    W(self).SetEnabled(enabled != 0);
    Py_RETURN_NONE;
}
PyObject* W_IsDisabled(PyObject* self, PyObject* args) {
    int local = 0;
    if (!PyArg_ParseTuple(args, "|p", &local)) return nullptr;
    return Bool(W(self).IsDisabled(local != 0));
}
PyObject* W_AddChild(PyObject* self, PyObject* args) {
    PyObject* child;
    if (!PyArg_ParseTuple(args, "O!", g_Types[E_PLAIN], &child)) return nullptr;
    W(self).AddChild(&W(child));
    Py_RETURN_NONE;
}
PyObject* W_GetChildCount(PyObject* self, PyObject*) {
    return PyLong_FromUnsignedLong(W(self).GetChildCount());
}
PyObject* W_GetChildByIndex(PyObject* self, PyObject* args) {
    unsigned index;
    if (!PyArg_ParseTuple(args, "I", &index)) return nullptr;
    return Wrap(W(self).GetChildByIndex(index));
}
PyObject* W_GetParent(PyObject* self, PyObject*) {
    return Wrap(W(self).GetParent());
}
PyObject* W_SetRoot(PyObject* self, PyObject*) {
    W(self).SetRoot();
    Py_RETURN_NONE;
}
PyObject* W_Rise(PyObject* self, PyObject*) {
    W(self).Rise();
    Py_RETURN_NONE;
}
PyObject* W_SetProperty(PyObject* self, PyObject* args) {
    const char *name, *value;
    if (!PyArg_ParseTuple(args, "ss", &name, &value)) return nullptr;
    W(self).SetProperty(name, value);
    Py_RETURN_NONE;
}
PyObject* W_GetProperty(PyObject* self, PyObject* args) {
    const char* name;
    if (!PyArg_ParseTuple(args, "s", &name)) return nullptr;
    return Text(W(self).GetProperty(name));
}
PyObject* W_SetUserData(PyObject* self, PyObject* args) {
    unsigned long long data;
    if (!PyArg_ParseTuple(args, "K", &data)) return nullptr;
    W(self).SetUserData(reinterpret_cast<void*>(std::uintptr_t(data)));
    Py_RETURN_NONE;
}
PyObject* W_GetUserData(PyObject* self, PyObject*) {
    return PyLong_FromUnsignedLongLong(reinterpret_cast<std::uintptr_t>(W(self).GetUserData()));
}
PyObject* W_SubscribeEvent(PyObject* self, PyObject* args) {
    const char* event;
    PyObject* callable;
    if (!PyArg_ParseTuple(args, "zO", &event, &callable)) return nullptr;
    if (!PyCallable_Check(callable)) {
        PyErr_SetString(PyExc_TypeError, "SubscribeEvent needs a callable");
        return nullptr;
    }
    g_Handlers.push_back(std::make_unique<CPyHandler>(callable));
    W(self).SubscribeEvent(event, *g_Handlers.back());
    // A refused subscription keeps no handler.
    if (W(self).IsErr()) g_Handlers.pop_back();
    Py_RETURN_NONE;
}

PyMethodDef g_WidgetMethods[] = {{"IsValid", W_IsValid, METH_NOARGS, nullptr},
                                 {"IsErr", W_IsErr, METH_NOARGS, nullptr},
                                 {"GetErr", W_GetErr, METH_NOARGS, nullptr},
                                 {"GetHandle", W_GetHandle, METH_NOARGS, nullptr},
                                 {"Create", W_Create, METH_VARARGS, nullptr},
                                 {"Destroy", W_Destroy, METH_NOARGS, nullptr},
                                 {"GetName", W_GetName, METH_NOARGS, nullptr},
                                 {"GetText", W_GetText, METH_NOARGS, nullptr},
                                 {"SetText", W_SetText, METH_VARARGS, nullptr},
                                 {"GetTextLen", W_GetTextLen, METH_NOARGS, nullptr},
                                 {"SetPosition", W_SetPosition, METH_VARARGS, nullptr},
                                 {"GetPosition", W_GetPosition, METH_VARARGS, nullptr},
                                 {"SetSize", W_SetSize, METH_VARARGS, nullptr},
                                 {"GetSize", W_GetSize, METH_VARARGS, nullptr},
                                 {"SetVisible", W_SetVisible, METH_VARARGS, nullptr},
                                 {"IsVisible", W_IsVisible, METH_VARARGS, nullptr},
                                 {"SetEnabled", W_SetEnabled, METH_VARARGS, nullptr},
                                 {"IsDisabled", W_IsDisabled, METH_VARARGS, nullptr},
                                 {"AddChild", W_AddChild, METH_VARARGS, nullptr},
                                 {"GetChildCount", W_GetChildCount, METH_NOARGS, nullptr},
                                 {"GetChildByIndex", W_GetChildByIndex, METH_VARARGS, nullptr},
                                 {"GetParent", W_GetParent, METH_NOARGS, nullptr},
                                 {"SetRoot", W_SetRoot, METH_NOARGS, nullptr},
                                 {"Rise", W_Rise, METH_NOARGS, nullptr},
                                 {"SetProperty", W_SetProperty, METH_VARARGS, nullptr},
                                 {"GetProperty", W_GetProperty, METH_VARARGS, nullptr},
                                 {"SetUserData", W_SetUserData, METH_VARARGS, nullptr},
                                 {"GetUserData", W_GetUserData, METH_NOARGS, nullptr},
                                 {"SubscribeEvent", W_SubscribeEvent, METH_VARARGS, nullptr},
                                 {nullptr, nullptr, 0, nullptr}};

// ---- Typed widget methods ----

PyObject* C_IsSelected(PyObject* self, PyObject*) {
    return Bool(As<CCheckboxWidget>(self).IsSelected());
}
PyObject* C_SetSelected(PyObject* self, PyObject* args) {
    int selected;
    if (!PyArg_ParseTuple(args, "p", &selected)) return nullptr;
    As<CCheckboxWidget>(self).SetSelected(selected != 0);
    Py_RETURN_NONE;
}
PyMethodDef g_CheckboxMethods[] = {{"IsSelected", C_IsSelected, METH_NOARGS, nullptr},
                                   {"SetSelected", C_SetSelected, METH_VARARGS, nullptr},
                                   {nullptr, nullptr, 0, nullptr}};

PyObject* E_GetCaratIndex(PyObject* self, PyObject*) {
    return PyLong_FromUnsignedLong(As<CEditboxWidget>(self).GetCaratIndex());
}
PyObject* E_SetCaratIndex(PyObject* self, PyObject* args) {
    unsigned index;
    if (!PyArg_ParseTuple(args, "I", &index)) return nullptr;
    As<CEditboxWidget>(self).SetCaratIndex(index);
    Py_RETURN_NONE;
}
PyObject* E_SetMaxTextLen(PyObject* self, PyObject* args) {
    unsigned length;
    if (!PyArg_ParseTuple(args, "I", &length)) return nullptr;
    As<CEditboxWidget>(self).SetMaxTextLen(length);
    Py_RETURN_NONE;
}
PyObject* E_SetReadOnly(PyObject* self, PyObject* args) {
    int readOnly, drag = 0;
    if (!PyArg_ParseTuple(args, "p|p", &readOnly, &drag)) return nullptr;
    As<CEditboxWidget>(self).SetReadOnly(readOnly != 0, drag != 0);
    Py_RETURN_NONE;
}
PyMethodDef g_EditboxMethods[] = {{"GetCaratIndex", E_GetCaratIndex, METH_NOARGS, nullptr},
                                  {"SetCaratIndex", E_SetCaratIndex, METH_VARARGS, nullptr},
                                  {"SetMaxTextLen", E_SetMaxTextLen, METH_VARARGS, nullptr},
                                  {"SetReadOnly", E_SetReadOnly, METH_VARARGS, nullptr},
                                  {nullptr, nullptr, 0, nullptr}};

PyObject* S_Set(PyObject* self, PyObject* args, void (CScrollbarWidget::*setter)(float)) {
    float value;
    if (!PyArg_ParseTuple(args, "f", &value)) return nullptr;
    (As<CScrollbarWidget>(self).*setter)(value);
    Py_RETURN_NONE;
}
PyObject* S_SetDocumentSize(PyObject* self, PyObject* args) {
    return S_Set(self, args, &CScrollbarWidget::SetDocumentSize);
}
PyObject* S_SetPageSize(PyObject* self, PyObject* args) {
    return S_Set(self, args, &CScrollbarWidget::SetPageSize);
}
PyObject* S_SetScrollPosition(PyObject* self, PyObject* args) {
    return S_Set(self, args, &CScrollbarWidget::SetScrollPosition);
}
PyObject* S_GetScrollPosition(PyObject* self, PyObject*) {
    return PyFloat_FromDouble(As<CScrollbarWidget>(self).GetScrollPosition());
}
PyMethodDef g_ScrollbarMethods[] = {{"SetDocumentSize", S_SetDocumentSize, METH_VARARGS, nullptr},
                                    {"SetPageSize", S_SetPageSize, METH_VARARGS, nullptr},
                                    {"SetScrollPosition", S_SetScrollPosition, METH_VARARGS, nullptr},
                                    {"GetScrollPosition", S_GetScrollPosition, METH_NOARGS, nullptr},
                                    {nullptr, nullptr, 0, nullptr}};

PyObject* L_AddItem(PyObject* self, PyObject* args) {
    const char* text;
    if (!PyArg_ParseTuple(args, "z", &text)) return nullptr;
    As<CListboxWidget>(self).AddItem(text);
    Py_RETURN_NONE;
}
PyObject* L_GetItemCount(PyObject* self, PyObject*) {
    return PyLong_FromUnsignedLong(As<CListboxWidget>(self).GetItemCount());
}
PyObject* L_GetItemText(PyObject* self, PyObject* args) {
    unsigned index;
    if (!PyArg_ParseTuple(args, "I", &index)) return nullptr;
    return Text(As<CListboxWidget>(self).GetItemText(index));
}
PyObject* L_IsItemSelected(PyObject* self, PyObject* args) {
    unsigned index;
    if (!PyArg_ParseTuple(args, "I", &index)) return nullptr;
    return Bool(As<CListboxWidget>(self).IsItemSelected(index));
}
PyObject* L_SetSortEnabled(PyObject* self, PyObject* args) {
    int sort, ascending = 1;
    if (!PyArg_ParseTuple(args, "p|p", &sort, &ascending)) return nullptr;
    As<CListboxWidget>(self).SetSortEnabled(sort != 0, ascending != 0);
    Py_RETURN_NONE;
}
PyMethodDef g_ListboxMethods[] = {{"AddItem", L_AddItem, METH_VARARGS, nullptr},
                                  {"GetItemCount", L_GetItemCount, METH_NOARGS, nullptr},
                                  {"GetItemText", L_GetItemText, METH_VARARGS, nullptr},
                                  {"IsItemSelected", L_IsItemSelected, METH_VARARGS, nullptr},
                                  {"SetSortEnabled", L_SetSortEnabled, METH_VARARGS, nullptr},
                                  {nullptr, nullptr, 0, nullptr}};

PyObject* B_AddItem(PyObject* self, PyObject* args) {
    const char* text;
    if (!PyArg_ParseTuple(args, "z", &text)) return nullptr;
    As<CComboboxWidget>(self).AddItem(text);
    Py_RETURN_NONE;
}
PyObject* B_SetReadOnly(PyObject* self, PyObject* args) {
    int readOnly;
    if (!PyArg_ParseTuple(args, "p", &readOnly)) return nullptr;
    As<CComboboxWidget>(self).SetReadOnly(readOnly != 0);
    Py_RETURN_NONE;
}
PyObject* B_IsReadOnly(PyObject* self, PyObject*) {
    return Bool(As<CComboboxWidget>(self).IsReadOnly());
}
PyMethodDef g_ComboboxMethods[] = {{"AddItem", B_AddItem, METH_VARARGS, nullptr},
                                   {"SetReadOnly", B_SetReadOnly, METH_VARARGS, nullptr},
                                   {"IsReadOnly", B_IsReadOnly, METH_NOARGS, nullptr},
                                   {nullptr, nullptr, 0, nullptr}};

PyObject* M_GetLineCount(PyObject* self, PyObject*) {
    return PyLong_FromUnsignedLong(As<CMultiLineEditboxWidget>(self).GetLineCount());
}
PyObject* M_EraseLine(PyObject* self, PyObject* args) {
    unsigned line;
    if (!PyArg_ParseTuple(args, "I", &line)) return nullptr;
    return Bool(As<CMultiLineEditboxWidget>(self).EraseLine(line));
}
PyObject* M_GetLineText(PyObject* self, PyObject* args) {
    unsigned line;
    if (!PyArg_ParseTuple(args, "I", &line)) return nullptr;
    return Text(As<CMultiLineEditboxWidget>(self).GetLineText(line));
}
PyObject* M_SetWordWrapped(PyObject* self, PyObject* args) {
    int wrapped;
    if (!PyArg_ParseTuple(args, "p", &wrapped)) return nullptr;
    As<CMultiLineEditboxWidget>(self).SetWordWrapped(wrapped != 0);
    Py_RETURN_NONE;
}
PyMethodDef g_MultiLineMethods[] = {{"GetLineCount", M_GetLineCount, METH_NOARGS, nullptr},
                                    {"EraseLine", M_EraseLine, METH_VARARGS, nullptr},
                                    {"GetLineText", M_GetLineText, METH_VARARGS, nullptr},
                                    {"SetWordWrapped", M_SetWordWrapped, METH_VARARGS, nullptr},
                                    {nullptr, nullptr, 0, nullptr}};

// ---- Module functions ----

PyObject* F_InitSystem(PyObject*, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"printer", "protected", "groups", "xdb", nullptr};
    PyObject* printer = Py_None;
    int protectedMode = 1, xdb = 0;
    unsigned groups = 0;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "|OpIp", const_cast<char**>(keywords), &printer,
                                     &protectedMode, &groups, &xdb))
        return nullptr;
    g_Printer.SetCallable(printer != Py_None ? printer : nullptr);
    InitSystem(nullptr, nullptr, &g_Printer, xdb != 0, groups, protectedMode != 0);
    return Bool(IsInitialized());
}
PyObject* F_TermSystem(PyObject*, PyObject*) {
    TermSystem();
    // The windows are gone, and with them every subscription.
    g_Handlers.clear();
    Py_RETURN_NONE;
}
PyObject* F_Update(PyObject*, PyObject*) {
    ZURIRURI::Update();
    Py_RETURN_NONE;
}
PyObject* F_Render(PyObject*, PyObject*) {
    ZURIRURI::Render();
    Py_RETURN_NONE;
}
PyObject* F_IsInitialized(PyObject*, PyObject*) {
    return Bool(IsInitialized());
}
PyObject* F_Version(PyObject*, PyObject*) {
    return Text(Version());
}
PyObject* F_SetProtectedMode(PyObject*, PyObject* args) {
    int on;
    if (!PyArg_ParseTuple(args, "p", &on)) return nullptr;
    SetProtectedMode(on != 0);
    Py_RETURN_NONE;
}
PyObject* Inject(const ORVOGUI::UEvent& event) {
    return Bool(InjectEvent(&event));
}
PyObject* F_InjectMouseMove(PyObject*, PyObject* args) {
    int x, y;
    if (!PyArg_ParseTuple(args, "ii", &x, &y)) return nullptr;
    ORVOGUI::UEvent event{};
    event.mmove.type = ORVOGUI::E_BE_M_MOVE;
    event.mmove.x = x;
    event.mmove.y = y;
    return Inject(event);
}
PyObject* F_InjectMouseButton(PyObject*, PyObject* args) {
    int down, button, x, y;
    if (!PyArg_ParseTuple(args, "piii", &down, &button, &x, &y)) return nullptr;
    ORVOGUI::UEvent event{};
    event.mbtn.type = down ? ORVOGUI::E_BE_MB_DOWN : ORVOGUI::E_BE_MB_UP;
    event.mbtn.btn = std::uint8_t(button);
    event.mbtn.x = x;
    event.mbtn.y = y;
    return Inject(event);
}
PyObject* F_InjectMouseClick(PyObject*, PyObject* args) {
    int button, x, y;
    if (!PyArg_ParseTuple(args, "iii", &button, &x, &y)) return nullptr;
    ORVOGUI::UEvent event{};
    event.mclick.type = ORVOGUI::E_BE_M_CLICK;
    event.mclick.key = std::uint8_t(button);
    event.mclick.down_x = event.mclick.up_x = x;
    event.mclick.down_y = event.mclick.up_y = y;
    return Inject(event);
}
PyObject* F_InjectKey(PyObject*, PyObject* args) {
    int down, scanCode;
    if (!PyArg_ParseTuple(args, "pi", &down, &scanCode)) return nullptr;
    ORVOGUI::UEvent event{};
    event.key.type = down ? ORVOGUI::E_BE_KB_DOWN : ORVOGUI::E_BE_KB_UP;
    event.key.scan_code = std::uint8_t(scanCode);
    return Inject(event);
}
PyObject* F_InjectChar(PyObject*, PyObject* args) {
    unsigned codepoint;
    if (!PyArg_ParseTuple(args, "I", &codepoint)) return nullptr;
    ORVOGUI::UEvent event{};
    event.key.type = ORVOGUI::E_BE_K_CHAR;
    event.key.unicode = codepoint;
    return Inject(event);
}
PyObject* F_GetWidget(PyObject*, PyObject* args) {
    const char* name;
    if (!PyArg_ParseTuple(args, "z", &name)) return nullptr;
    return Wrap(GetWidget(name));
}
PyObject* F_GetRootWidget(PyObject*, PyObject*) {
    return Wrap(GetRootWidget());
}
PyObject* F_IsExistentWidget(PyObject*, PyObject* args) {
    const char* name;
    if (!PyArg_ParseTuple(args, "z", &name)) return nullptr;
    return Bool(IsExistentWidget(name));
}
PyObject* F_IsEventHandled(PyObject*, PyObject* args) {
    unsigned long long address;
    if (!PyArg_ParseTuple(args, "K", &address)) return nullptr;
    return Bool(IsEventHandled(std::uintptr_t(address)));
}
PyObject* F_SetEventHandled(PyObject*, PyObject* args) {
    unsigned long long address;
    int handled;
    if (!PyArg_ParseTuple(args, "Kp", &address, &handled)) return nullptr;
    SetEventHandled(std::uintptr_t(address), handled != 0);
    Py_RETURN_NONE;
}
// The arguments of the handler now running, from their address (valid only during the call).
const ORVOGUI::CEventArgs* ArgsAt(PyObject* args) {
    unsigned long long address;
    if (!PyArg_ParseTuple(args, "K", &address)) return nullptr;
    if (address == 0) {
        PyErr_SetString(PyExc_ValueError, "no event arguments");
        return nullptr;
    }
    return reinterpret_cast<const ORVOGUI::CEventArgs*>(std::uintptr_t(address));
}
PyObject* F_GetEventWidget(PyObject*, PyObject* args) {
    const ORVOGUI::CEventArgs* eventArgs = ArgsAt(args);
    return eventArgs != nullptr ? Wrap(GetWidget(*eventArgs)) : nullptr;
}
PyObject* F_GetMouseButton(PyObject*, PyObject* args) {
    const ORVOGUI::CEventArgs* eventArgs = ArgsAt(args);
    return eventArgs != nullptr ? PyLong_FromUnsignedLong(CWidgetEventArgs(eventArgs).GetMouseButton())
                                : nullptr;
}
PyObject* F_GetMousePosition(PyObject*, PyObject* args) {
    const ORVOGUI::CEventArgs* eventArgs = ArgsAt(args);
    if (eventArgs == nullptr) return nullptr;
    const ORVOGUI::CVector2 position = CWidgetEventArgs(eventArgs).GetMousePosition();
    return Py_BuildValue("(ff)", position.x, position.y);
}

PyMethodDef g_ModuleMethods[] = {
    {"InitSystem", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(F_InitSystem)),
     METH_VARARGS | METH_KEYWORDS, nullptr},
    {"TermSystem", F_TermSystem, METH_NOARGS, nullptr},
    {"Update", F_Update, METH_NOARGS, nullptr},
    {"Render", F_Render, METH_NOARGS, nullptr},
    {"IsInitialized", F_IsInitialized, METH_NOARGS, nullptr},
    {"Version", F_Version, METH_NOARGS, nullptr},
    {"SetProtectedMode", F_SetProtectedMode, METH_VARARGS, nullptr},
    {"InjectMouseMove", F_InjectMouseMove, METH_VARARGS, nullptr},
    {"InjectMouseButton", F_InjectMouseButton, METH_VARARGS, nullptr},
    {"InjectMouseClick", F_InjectMouseClick, METH_VARARGS, nullptr},
    {"InjectKey", F_InjectKey, METH_VARARGS, nullptr},
    {"InjectChar", F_InjectChar, METH_VARARGS, nullptr},
    {"GetWidget", F_GetWidget, METH_VARARGS, nullptr},
    {"GetRootWidget", F_GetRootWidget, METH_NOARGS, nullptr},
    {"IsExistentWidget", F_IsExistentWidget, METH_VARARGS, nullptr},
    {"IsEventHandled", F_IsEventHandled, METH_VARARGS, nullptr},
    {"SetEventHandled", F_SetEventHandled, METH_VARARGS, nullptr},
    {"GetEventWidget", F_GetEventWidget, METH_VARARGS, nullptr},
    {"GetMouseButton", F_GetMouseButton, METH_VARARGS, nullptr},
    {"GetMousePosition", F_GetMousePosition, METH_VARARGS, nullptr},
    {nullptr, nullptr, 0, nullptr}};

PyModuleDef g_Module = {PyModuleDef_HEAD_INIT,
                        "_orvogui",
                        "The Orvo GUI's host API.",
                        -1,
                        g_ModuleMethods,
                        nullptr,
                        nullptr,
                        nullptr,
                        nullptr};

PyTypeObject* MakeType(const char* name, PyMethodDef* methods, PyTypeObject* base) {
    PyType_Slot slots[] = {{Py_tp_methods, methods},
                           {Py_tp_init, reinterpret_cast<void*>(WidgetInit)},
                           {Py_tp_new, reinterpret_cast<void*>(WidgetNew)},
                           {Py_tp_dealloc, reinterpret_cast<void*>(WidgetDealloc)},
                           {0, nullptr}};
    PyType_Spec spec = {name, sizeof(SPyWidget), 0, Py_TPFLAGS_DEFAULT | Py_TPFLAGS_BASETYPE, slots};
    PyObject* bases = base != nullptr ? PyTuple_Pack(1, reinterpret_cast<PyObject*>(base)) : nullptr;
    PyObject* type = PyType_FromSpecWithBases(&spec, bases);
    Py_XDECREF(bases);
    return reinterpret_cast<PyTypeObject*>(type);
}

}  // namespace

extern "C" ORVOGUI_EXPORT PyObject* PyInit__orvogui() {
    PyObject* module = PyModule_Create(&g_Module);
    if (module == nullptr) return nullptr;
    struct SType {
        EKind kind;
        const char* name;
        const char* shortName;
        PyMethodDef* methods;
    };
    const SType types[] = {
        {E_PLAIN, "_orvogui.CWidget", "CWidget", g_WidgetMethods},
        {E_CHECKBOX, "_orvogui.CCheckboxWidget", "CCheckboxWidget", g_CheckboxMethods},
        {E_EDITBOX, "_orvogui.CEditboxWidget", "CEditboxWidget", g_EditboxMethods},
        {E_SCROLLBAR, "_orvogui.CScrollbarWidget", "CScrollbarWidget", g_ScrollbarMethods},
        {E_LISTBOX, "_orvogui.CListboxWidget", "CListboxWidget", g_ListboxMethods},
        {E_COMBOBOX, "_orvogui.CComboboxWidget", "CComboboxWidget", g_ComboboxMethods},
        {E_MULTILINE, "_orvogui.CMultiLineEditboxWidget", "CMultiLineEditboxWidget", g_MultiLineMethods}};
    for (const SType& type : types) {
        g_Types[type.kind] =
            MakeType(type.name, type.methods, type.kind == E_PLAIN ? nullptr : g_Types[E_PLAIN]);
        if (g_Types[type.kind] == nullptr ||
            PyModule_AddObject(module, type.shortName, reinterpret_cast<PyObject*>(g_Types[type.kind])) < 0) {
            Py_DECREF(module);
            return nullptr;
        }
        Py_INCREF(g_Types[type.kind]);
    }
    PyModule_AddIntConstant(module, "SK_SHIFT", CWidgetEventArgs::SK_SHIFT);
    PyModule_AddIntConstant(module, "SK_CONTROL", CWidgetEventArgs::SK_CONTROL);
    PyModule_AddIntConstant(module, "SK_ALT", CWidgetEventArgs::SK_ALT);
    return module;
}
