#include "kernel/PyInternal.h"
// (the interpreter's header comes first, as it asks)

// The kernel's Python module, "_orvo" and, under the package path, "halm.orvo": the print and
// console log, the frame controller, tasks that scripts derive from (with their user
// registers) and the scheduler that runs them, the frame-condition breakpoints, the
// interpreter and PE functions, the code buffers and redirections, pickled data and the XML
// element API.
//
// Making the module needs no running kernel, so a plain interpreter can import it; what needs
// the kernel raises RuntimeError while it does not run. Handles are Python integers of the
// pointer's width. The constants are read-only.

#include <climits>
#include <cstring>
#include <memory>
#include <string>

#include "common/Utility.h"
#include "kernel/Console.h"
#include "kernel/FrameController.h"
#include "kernel/FrmCondBrkPt.h"
#include "kernel/MessageBox.h"
#include "kernel/PyCodeBuf.h"
#include "kernel/PyEmbedded.h"
#include "kernel/PyObjPickle.h"
#include "kernel/PyScriptHost.h"
#include "kernel/parsexml.h"
#include "kernel/print.h"
#include "kernel/scheduler.h"

namespace {

// =============================================================================================
// Helpers

PyObject* Bool(bool value) {
    return PyBool_FromLong(value ? 1 : 0);
}

PyObject* NotRunning() {
    PyErr_SetString(PyExc_RuntimeError, "the kernel is not running");
    return nullptr;
}

bool ParseHandle(PyObject* object, uintptr_t* handle) {
    const unsigned long long value = PyLong_AsUnsignedLongLong(object);
    if (PyErr_Occurred()) return false;
    *handle = static_cast<uintptr_t>(value);
    return true;
}

bool ParseU32(PyObject* object, uint32_t* out) {
    const unsigned long value = PyLong_AsUnsignedLong(object);
    if (PyErr_Occurred()) return false;
    if (value > UINT32_MAX) {
        PyErr_SetString(PyExc_OverflowError, "the value does not fit in 32 bits");
        return false;
    }
    *out = static_cast<uint32_t>(value);
    return true;
}

// printf-style texts of scripts are formatted by the interpreter's own % operator, so a script
// never reaches a C format with arguments it made up.
bool FormatText(PyObject* format, PyObject* arguments, std::string* text) {
    if (!PyUnicode_Check(format)) {
        PyErr_SetString(PyExc_TypeError, "the format must be a str");
        return false;
    }
    PyRef formatted;
    if (arguments != nullptr && PyTuple_GET_SIZE(arguments) > 0) {
        formatted = PyRef(PyUnicode_Format(format, arguments));
        if (!formatted) return false;
    } else {
        PyRef empty(PyTuple_New(0));
        formatted = PyRef(empty ? PyUnicode_Format(format, empty.get()) : nullptr);
        if (!formatted) {
            PyErr_Clear();
            formatted = PyRef(Py_NewRef(format));
        }
    }
    const char* utf8 = PyUnicode_AsUTF8(formatted.get());
    if (utf8 == nullptr) return false;
    *text = utf8;
    return true;
}

PyObject* OrNone(PyObject* owned) {
    return owned != nullptr ? owned : Py_NewRef(Py_None);
}

// A slot being executed, or the render slot, cannot be released at once (the kernel would end
// on it): refused with RuntimeError.
bool CannotEndAtOnce(unsigned handle) {
    CScheduler* scheduler = CScheduler::GetInstancePtr();
    const CTaskSlot* slot = scheduler != nullptr ? scheduler->SlotOf(handle) : nullptr;
    if (slot == nullptr || slot->m_nStatus == E_TASK_INVALID || slot->m_nListHandle >= 0) return false;
    PyErr_SetString(PyExc_RuntimeError, "a task being executed, or the render task, cannot end at once");
    return true;
}

// =============================================================================================
// Tasks

struct PyTaskObject;

PyTypeObject* g_pTaskType = nullptr;
PyTypeObject* g_pUDataType = nullptr;
PyTypeObject* g_pPickleType = nullptr;
PyTypeObject* g_pXmlListType = nullptr;
PyTypeObject* g_pXmlElemType = nullptr;
PyTypeObject* g_pModuleType = nullptr;

// A task whose operations a script may override: the object's own methods are called. The
// object owns the task; the scheduler keeps the object alive while the task is scheduled. A
// Python error in Execute is thrown as CPyEmbeddedException with the error left pending, for
// the caller to print and report; one in Initial or Final is printed and reported here.
class CPyTask : public ORVO_CTask {
public:
    CPyTask(PyObject* self, uint32_t id, const char* name) : ORVO_CTask(id, name), m_pSelf(self) {}

    void Initial() override { CallHook("Initial", "ORVO: ORVO_CTask=>Initial Exception [%d][%s]\n"); }
    void Final() override { CallHook("Final", "ORVO: ORVO_CTask=>Final Exception [%d][%s]\n"); }

    // Execute(handle, time, data): data is None for no data, else the address as an integer.
    // The result is an integer of 32 bits, or None for 0.
    unsigned Execute(unsigned handle, unsigned time, void* data) override {
        if (!Py_IsInitialized()) return 0;
        PyRef argument(data != nullptr ? PyLong_FromVoidPtr(data) : Py_NewRef(Py_None));
        PyRef result(argument ? PyObject_CallMethod(m_pSelf, "Execute", "IIO", handle, time, argument.get())
                              : nullptr);
        if (result && result.get() == Py_None) return 0;
        if (result) {
            int overflow = 0;
            const long long value =
                PyLong_Check(result.get()) ? PyLong_AsLongLongAndOverflow(result.get(), &overflow) : 0;
            if (PyLong_Check(result.get()) && overflow == 0 && value >= INT32_MIN &&
                value <= static_cast<long long>(UINT32_MAX))
                return static_cast<unsigned>(value);
            PyErr_SetString(PyExc_TypeError, "Execute must return an integer of 32 bits or None");
        }
        KernelPyRethrowDeferred();
        throw CPyEmbeddedException("ORVO_CTask.Execute raised an exception.");
    }

    PyObject* GetPyObject() const { return m_pSelf; }

private:
    void CallHook(const char* method, const char* report) {
        if (!Py_IsInitialized()) return;
        PyRef result(PyObject_CallMethod(m_pSelf, method, nullptr));
        KernelPyRethrowDeferred();
        if (result) return;
        ORVO_CheckPyError();
        KernelMessageBox(report, GetId(), GetName());
    }

    PyObject* m_pSelf;  // the object owns the task
};

struct PyTaskObject {
    PyObject_HEAD CPyTask* task;
};

struct PyUDataObject {
    PyObject_HEAD PyObject* owner;
    ORVO_UData* reg;
};

CPyTask* TaskOf(PyObject* self) {
    CPyTask* task = reinterpret_cast<PyTaskObject*>(self)->task;
    if (task == nullptr) PyErr_SetString(PyExc_RuntimeError, "ORVO_CTask.__init__ was not called");
    return task;
}

int Task_init(PyObject* self, PyObject* args, PyObject* kwargs) {
    ORVO_PY_GUARD_BEGIN
    static const char* keywords[] = {"id", "name", nullptr};
    unsigned int id = 0;
    const char* name = nullptr;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "|Iz", const_cast<char**>(keywords), &id, &name))
        return -1;
    PyTaskObject* object = reinterpret_cast<PyTaskObject*>(self);
    if (object->task == nullptr) {
        object->task = new CPyTask(self, id, name);
    } else {
        object->task->SetId(id);
        if (name != nullptr) object->task->SetName(name);
    }
    return 0;
}
catch (...) {
    KernelPyDeferException();
    return -1;
}
}

void Task_dealloc(PyObject* self) {
    PyTypeObject* type = Py_TYPE(self);
    delete reinterpret_cast<PyTaskObject*>(self)->task;
    reinterpret_cast<PyTaskObject*>(self)->task = nullptr;
    type->tp_free(self);
    Py_DECREF(type);
}

PyObject* Task_Execute(PyObject* self, PyObject* args) {
    ORVO_PY_GUARD_BEGIN
    unsigned int handle = 0, time = 0;
    PyObject* data = nullptr;
    if (!PyArg_ParseTuple(args, "|IIO", &handle, &time, &data)) return nullptr;
    CPyTask* task = TaskOf(self);
    if (task == nullptr) return nullptr;
    return PyLong_FromUnsignedLong(task->ORVO_CTask::Execute(handle, time, nullptr));
    ORVO_PY_GUARD_END
}

PyObject* Task_Hook(PyObject* self, PyObject*) {
    if (TaskOf(self) == nullptr) return nullptr;
    Py_RETURN_NONE;
}

PyObject* Task_GetRefCounter(PyObject* self, PyObject*) {
    CPyTask* task = TaskOf(self);
    return task != nullptr ? PyLong_FromUnsignedLong(task->GetRefCounter()) : nullptr;
}

PyObject* Task_GetSelfHandle(PyObject* self, PyObject*) {
    CPyTask* task = TaskOf(self);
    return task != nullptr ? PyLong_FromUnsignedLong(task->GetSelfHandle()) : nullptr;
}

PyObject* Task_GetStatus(PyObject* self, PyObject*) {
    CPyTask* task = TaskOf(self);
    return task != nullptr ? PyLong_FromLong(task->GetStatus()) : nullptr;
}

PyObject* Task_GetPyObjectData(PyObject* self, PyObject*) {
    ORVO_PY_GUARD_BEGIN
    CPyTask* task = TaskOf(self);
    if (task == nullptr) return nullptr;
    if (task->GetSelfHandle() == 0) Py_RETURN_NONE;
    return OrNone(task->GetPyObjectData());
    ORVO_PY_GUARD_END
}

PyObject* Task_Pause(PyObject* self, PyObject* args) {
    ORVO_PY_GUARD_BEGIN
    int keepTime = 0;
    if (!PyArg_ParseTuple(args, "p", &keepTime)) return nullptr;
    CPyTask* task = TaskOf(self);
    return task != nullptr ? Bool(task->Pause(keepTime != 0)) : nullptr;
    ORVO_PY_GUARD_END
}

PyObject* Task_Resume(PyObject* self, PyObject*) {
    ORVO_PY_GUARD_BEGIN
    CPyTask* task = TaskOf(self);
    return task != nullptr ? Bool(task->Resume()) : nullptr;
    ORVO_PY_GUARD_END
}

PyObject* Task_Terminate(PyObject* self, PyObject* args) {
    ORVO_PY_GUARD_BEGIN
    int immediately = 0;
    if (!PyArg_ParseTuple(args, "p", &immediately)) return nullptr;
    CPyTask* task = TaskOf(self);
    if (task == nullptr) return nullptr;
    if (immediately != 0 && CannotEndAtOnce(task->GetSelfHandle())) return nullptr;
    return Bool(task->Terminate(immediately != 0));
    ORVO_PY_GUARD_END
}

PyObject* Task_GetUserReg(PyObject* self, PyObject* args) {
    ORVO_PY_GUARD_BEGIN
    unsigned int index = 0;
    if (!PyArg_ParseTuple(args, "I", &index)) return nullptr;
    CPyTask* task = TaskOf(self);
    if (task == nullptr) return nullptr;
    ORVO_UData* reg = task->GetUserReg(index);
    if (reg == nullptr) Py_RETURN_NONE;
    PyUDataObject* data = PyObject_GC_New(PyUDataObject, g_pUDataType);
    if (data == nullptr) return nullptr;
    data->owner = Py_NewRef(self);
    data->reg = reg;
    PyObject_GC_Track(data);
    return reinterpret_cast<PyObject*>(data);
    ORVO_PY_GUARD_END
}

PyObject* Task_GetId(PyObject* self, PyObject*) {
    CPyTask* task = TaskOf(self);
    return task != nullptr ? PyLong_FromUnsignedLong(task->GetId()) : nullptr;
}

PyObject* Task_SetId(PyObject* self, PyObject* args) {
    unsigned int id = 0;
    if (!PyArg_ParseTuple(args, "I", &id)) return nullptr;
    CPyTask* task = TaskOf(self);
    if (task == nullptr) return nullptr;
    task->SetId(id);
    Py_RETURN_NONE;
}

PyObject* Task_GetName(PyObject* self, PyObject*) {
    CPyTask* task = TaskOf(self);
    return task != nullptr ? PyUnicode_FromString(task->GetName()) : nullptr;
}

PyObject* Task_SetName(PyObject* self, PyObject* args) {
    const char* name = nullptr;
    if (!PyArg_ParseTuple(args, "s", &name)) return nullptr;
    CPyTask* task = TaskOf(self);
    return task != nullptr ? Bool(task->SetName(name)) : nullptr;
}

PyMethodDef g_taskMethods[] = {
    {"Initial", Task_Hook, METH_NOARGS, "Called when the task is scheduled; the base does nothing."},
    {"Execute", Task_Execute, METH_VARARGS, "Execute(id, time, data) -> int; the base does nothing (0)."},
    {"Final", Task_Hook, METH_NOARGS, "Called when a slot of the task is released; the base does nothing."},
    {"GetRefCounter", Task_GetRefCounter, METH_NOARGS, "The number of slots the task is scheduled in."},
    {"GetSelfHandle", Task_GetSelfHandle, METH_NOARGS, "The handle of its most recent slot, 0 for none."},
    {"GetStatus", Task_GetStatus, METH_NOARGS,
     "E_TASK_INVALID, E_TASK_ACTIVE, E_TASK_PAUSE or E_TASK_DELETE."},
    {"GetPyObjectData", Task_GetPyObjectData, METH_NOARGS,
     "The object given with its most recent scheduling."},
    {"Pause", Task_Pause, METH_VARARGS, "Pause(keepTime) -> bool"},
    {"Resume", Task_Resume, METH_NOARGS, "Resume() -> bool"},
    {"Terminate", Task_Terminate, METH_VARARGS, "Terminate(immediately) -> bool"},
    {"GetUserReg", Task_GetUserReg, METH_VARARGS, "GetUserReg(index) -> ORVO_UData, None for 10 or more."},
    {"GetId", Task_GetId, METH_NOARGS, nullptr},
    {"SetId", Task_SetId, METH_VARARGS, nullptr},
    {"GetName", Task_GetName, METH_NOARGS, nullptr},
    {"SetName", Task_SetName, METH_VARARGS, nullptr},
    {nullptr, nullptr, 0, nullptr},
};

PyType_Slot g_taskSlots[] = {
    {Py_tp_doc, const_cast<char*>("A kernel task; scripts derive from it and override Execute.")},
    {Py_tp_new, reinterpret_cast<void*>(PyType_GenericNew)},
    {Py_tp_init, reinterpret_cast<void*>(Task_init)},
    {Py_tp_dealloc, reinterpret_cast<void*>(Task_dealloc)},
    {Py_tp_methods, g_taskMethods},
    {0, nullptr},
};

PyType_Spec g_taskSpec = {"halm.orvo.ORVO_CTask", sizeof(PyTaskObject), 0,
                          Py_TPFLAGS_DEFAULT | Py_TPFLAGS_BASETYPE, g_taskSlots};

// One user register of a task, read and written in its several forms.
int UData_traverse(PyObject* self, visitproc visit, void* arg) {
    Py_VISIT(reinterpret_cast<PyUDataObject*>(self)->owner);
    Py_VISIT(Py_TYPE(self));
    return 0;
}

int UData_clear(PyObject* self) {
    PyUDataObject* data = reinterpret_cast<PyUDataObject*>(self);
    data->reg = nullptr;
    Py_CLEAR(data->owner);
    return 0;
}

void UData_dealloc(PyObject* self) {
    PyTypeObject* type = Py_TYPE(self);
    PyObject_GC_UnTrack(self);
    UData_clear(self);
    PyObject_GC_Del(self);
    Py_DECREF(type);
}

ORVO_UData* RegOf(PyObject* self) {
    ORVO_UData* reg = reinterpret_cast<PyUDataObject*>(self)->reg;
    if (reg == nullptr) PyErr_SetString(PyExc_RuntimeError, "the register's task is gone");
    return reg;
}

PyObject* UData_get(PyObject* self, void* form) {
    ORVO_UData* reg = RegOf(self);
    if (reg == nullptr) return nullptr;
    switch (reinterpret_cast<intptr_t>(form)) {
        case 0:
            return Bool(reg->b_v);
        case 1:
            return PyLong_FromLong(reg->s32_v);
        case 2:
            return PyLong_FromUnsignedLong(reg->u32_v);
        default:
            return PyFloat_FromDouble(reg->f32_v);
    }
}

int UData_set(PyObject* self, PyObject* value, void* form) {
    ORVO_UData* reg = RegOf(self);
    if (reg == nullptr) return -1;
    if (value == nullptr) {
        PyErr_SetString(PyExc_AttributeError, "a register cannot be deleted");
        return -1;
    }
    switch (reinterpret_cast<intptr_t>(form)) {
        case 0: {
            const int truth = PyObject_IsTrue(value);
            if (truth < 0) return -1;
            reg->b_v = truth != 0;
            return 0;
        }
        case 1: {
            const long number = PyLong_AsLong(value);
            if (PyErr_Occurred()) return -1;
            if (number < INT32_MIN || number > INT32_MAX) {
                PyErr_SetString(PyExc_OverflowError, "the value does not fit in 32 bits");
                return -1;
            }
            reg->s32_v = static_cast<int32_t>(number);
            return 0;
        }
        case 2:
            return ParseU32(value, &reg->u32_v) ? 0 : -1;
        default: {
            const double number = PyFloat_AsDouble(value);
            if (PyErr_Occurred()) return -1;
            reg->f32_v = static_cast<float>(number);
            return 0;
        }
    }
}

PyGetSetDef g_udataGetSet[] = {
    {"b_v", UData_get, UData_set, nullptr, reinterpret_cast<void*>(0)},
    {"s32_v", UData_get, UData_set, nullptr, reinterpret_cast<void*>(1)},
    {"u32_v", UData_get, UData_set, nullptr, reinterpret_cast<void*>(2)},
    {"f32_v", UData_get, UData_set, nullptr, reinterpret_cast<void*>(3)},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

PyType_Slot g_udataSlots[] = {
    {Py_tp_doc, const_cast<char*>("One 32-bit user register of a task.")},
    {Py_tp_dealloc, reinterpret_cast<void*>(UData_dealloc)},
    {Py_tp_traverse, reinterpret_cast<void*>(UData_traverse)},
    {Py_tp_clear, reinterpret_cast<void*>(UData_clear)},
    {Py_tp_getset, g_udataGetSet},
    {0, nullptr},
};

PyType_Spec g_udataSpec = {"halm.orvo.ORVO_UData", sizeof(PyUDataObject), 0,
                           Py_TPFLAGS_DEFAULT | Py_TPFLAGS_HAVE_GC | Py_TPFLAGS_DISALLOW_INSTANTIATION,
                           g_udataSlots};

// =============================================================================================
// Pickled data

struct PyPickleObject {
    PyObject_HEAD ORVO_CPyObjPickle* pickle;
};

ORVO_CPyObjPickle& PickleOf(PyObject* self) {
    PyPickleObject* object = reinterpret_cast<PyPickleObject*>(self);
    if (object->pickle == nullptr) object->pickle = new ORVO_CPyObjPickle;
    return *object->pickle;
}

void Pickle_dealloc(PyObject* self) {
    PyTypeObject* type = Py_TYPE(self);
    delete reinterpret_cast<PyPickleObject*>(self)->pickle;
    type->tp_free(self);
    Py_DECREF(type);
}

PyObject* Pickle_Setup(PyObject* self, PyObject* args) {
    ORVO_PY_GUARD_BEGIN
    unsigned int capacity = 0;
    if (!PyArg_ParseTuple(args, "I", &capacity)) return nullptr;
    return Bool(PickleOf(self).Setup(capacity));
    ORVO_PY_GUARD_END
}

PyObject* Pickle_CreateObj(PyObject* self, PyObject* args) {
    ORVO_PY_GUARD_BEGIN
    PyObject* data = nullptr;
    unsigned int count = 0;
    if (!PyArg_ParseTuple(args, "OI", &data, &count)) return nullptr;
    const char* text = KernelPyText(data);
    if (text == nullptr) return nullptr;
    return Bool(PickleOf(self).CreateObj(text, count));
    ORVO_PY_GUARD_END
}

PyObject* Pickle_DestroyObj(PyObject* self, PyObject*) {
    PickleOf(self).DestroyObj();
    Py_RETURN_NONE;
}

PyObject* Pickle_Release(PyObject* self, PyObject*) {
    PickleOf(self).Release();
    Py_RETURN_NONE;
}

PyObject* Pickle_GetCount(PyObject* self, PyObject*) {
    return PyLong_FromUnsignedLong(PickleOf(self).GetCount());
}

PyObject* Pickle_GetObj(PyObject* self, PyObject* args) {
    unsigned int index = 0;
    if (!PyArg_ParseTuple(args, "I", &index)) return nullptr;
    PyObject* object = PickleOf(self).GetObj(index);
    return OrNone(object != nullptr ? Py_NewRef(object) : nullptr);
}

// (index, name), (object, name) or (object, index).
PyObject* Pickle_CloneObjMember(PyObject* self, PyObject* args) {
    ORVO_PY_GUARD_BEGIN
    PyObject* first = nullptr;
    PyObject* second = nullptr;
    if (!PyArg_ParseTuple(args, "OO", &first, &second)) return nullptr;
    ORVO_CPyObjPickle& pickle = PickleOf(self);
    if (PyUnicode_Check(second)) {
        const char* name = PyUnicode_AsUTF8(second);
        if (name == nullptr) return nullptr;
        if (PyLong_Check(first) && !PyBool_Check(first)) {
            uint32_t index = 0;
            if (!ParseU32(first, &index)) return nullptr;
            return OrNone(pickle.CloneObjMember(static_cast<unsigned>(index), name));
        }
        return OrNone(pickle.CloneObjMember(static_cast<void*>(first), name));
    }
    uint32_t index = 0;
    if (!ParseU32(second, &index)) return nullptr;
    return OrNone(pickle.CloneObjMember(static_cast<void*>(first), static_cast<unsigned>(index)));
    ORVO_PY_GUARD_END
}

PyObject* Pickle_GetString(PyObject* self, PyObject* args) {
    PyObject* object = nullptr;
    if (!PyArg_ParseTuple(args, "O", &object)) return nullptr;
    const char* text = PickleOf(self).GetString(object);
    if (text == nullptr) Py_RETURN_NONE;
    return PyBytes_Check(object) ? Py_NewRef(object) : PyUnicode_FromString(text);
}

PyObject* Pickle_GetBuffer(PyObject* self, PyObject* args) {
    PyObject* object = nullptr;
    if (!PyArg_ParseTuple(args, "O", &object)) return nullptr;
    int length = 0;
    const void* data = PickleOf(self).GetBuffer(object, &length);
    if (data == nullptr) Py_RETURN_NONE;
    return PyBytes_FromStringAndSize(static_cast<const char*>(data), length);
}

template <typename T>
PyObject* Scalar(PyObject* self, PyObject* args, bool (ORVO_CPyObjPickle::*get)(void*, T*)) {
    PyObject* object = nullptr;
    if (!PyArg_ParseTuple(args, "O", &object)) return nullptr;
    T value{};
    if (!(PickleOf(self).*get)(object, &value)) Py_RETURN_NONE;
    if constexpr (std::is_same_v<T, float>)
        return PyFloat_FromDouble(value);
    else if constexpr (std::is_same_v<T, uint32_t>)
        return PyLong_FromUnsignedLong(value);
    else
        return PyLong_FromLong(value);
}

PyObject* Pickle_GetS32(PyObject* self, PyObject* args) {
    return Scalar<int32_t>(self, args, &ORVO_CPyObjPickle::GetS32);
}
PyObject* Pickle_GetU32(PyObject* self, PyObject* args) {
    return Scalar<uint32_t>(self, args, &ORVO_CPyObjPickle::GetU32);
}
PyObject* Pickle_GetF32(PyObject* self, PyObject* args) {
    return Scalar<float>(self, args, &ORVO_CPyObjPickle::GetF32);
}

// One value that a single format unit wrote, as a Python value.
PyObject* UnitValue(char unit, const void* out) {
    switch (unit) {
        case 'b':
        case 'B':
            return PyLong_FromLong(*static_cast<const unsigned char*>(out));
        case 'h':
            return PyLong_FromLong(*static_cast<const short*>(out));
        case 'H':
            return PyLong_FromLong(*static_cast<const unsigned short*>(out));
        case 'i':
            return PyLong_FromLong(*static_cast<const int*>(out));
        case 'I':
            return PyLong_FromUnsignedLong(*static_cast<const unsigned int*>(out));
        case 'l':
            return PyLong_FromLong(*static_cast<const long*>(out));
        case 'k':
            return PyLong_FromUnsignedLong(*static_cast<const unsigned long*>(out));
        case 'L':
            return PyLong_FromLongLong(*static_cast<const long long*>(out));
        case 'K':
            return PyLong_FromUnsignedLongLong(*static_cast<const unsigned long long*>(out));
        case 'n':
            return PyLong_FromSsize_t(*static_cast<const Py_ssize_t*>(out));
        case 'f':
            return PyFloat_FromDouble(*static_cast<const float*>(out));
        case 'd':
            return PyFloat_FromDouble(*static_cast<const double*>(out));
        case 'p':
            return PyBool_FromLong(*static_cast<const int*>(out));
        case 'C':
            return PyUnicode_FromOrdinal(*static_cast<const int*>(out));
        case 's':
        case 'z': {
            const char* text = *static_cast<const char* const*>(out);
            return text != nullptr ? PyUnicode_FromString(text) : Py_NewRef(Py_None);
        }
        case 'y':
            return PyBytes_FromString(*static_cast<const char* const*>(out));
        case 'O':
            return Py_NewRef(*static_cast<PyObject* const*>(out));
        default:
            return Py_NewRef(Py_None);
    }
}

// (object, format) -> the value one unit converts; a (data, length) tuple for "s#", "y#" and
// "z#", the data as bytes (None for z# of None); a tuple of both values for a format of two
// units; None when the format is refused or the conversion fails.
PyObject* Pickle_GetSimpleData(PyObject* self, PyObject* args) {
    ORVO_PY_GUARD_BEGIN
    PyObject* object = nullptr;
    const char* format = nullptr;
    if (!PyArg_ParseTuple(args, "Os", &object, &format)) return nullptr;
    ORVO_CPyObjPickle& pickle = PickleOf(self);
    const size_t units = std::strlen(format);
    if (units == 2 && format[1] == '#') {
        const char* data = nullptr;
        int length = 0;
        if (!pickle.GetSimpleData(object, format, static_cast<void*>(&data), &length)) Py_RETURN_NONE;
        PyRef value(data != nullptr ? PyBytes_FromStringAndSize(data, length) : Py_NewRef(Py_None));
        if (!value) return nullptr;
        return Py_BuildValue("(Oi)", value.get(), length);
    }
    // Room for the widest unit (a long long, a double or a pointer) for each output.
    alignas(8) unsigned char out[2][8] = {};
    if (units == 0 || units > 2 || std::strchr(format, '#') != nullptr ||
        !pickle.GetSimpleData(object, format, out[0], units == 2 ? out[1] : nullptr))
        Py_RETURN_NONE;
    PyRef first(UnitValue(format[0], out[0]));
    if (!first || units == 1) return first.release();
    PyRef second(UnitValue(format[1], out[1]));
    if (!second) return nullptr;
    return PyTuple_Pack(2, first.get(), second.get());
    ORVO_PY_GUARD_END
}

// (sequence, count) -> exactly count values as a list, or None when fewer convert.
template <typename T>
PyObject* Sequence(PyObject* self, PyObject* args, bool (ORVO_CPyObjPickle::*get)(void*, T*, unsigned)) {
    ORVO_PY_GUARD_BEGIN
    PyObject* sequence = nullptr;
    unsigned int count = 0;
    if (!PyArg_ParseTuple(args, "OI", &sequence, &count)) return nullptr;
    if (count == 0 || count > (1u << 20)) Py_RETURN_NONE;
    std::unique_ptr<T[]> values(new T[count]());
    if (!(PickleOf(self).*get)(sequence, values.get(), count)) Py_RETURN_NONE;
    PyRef list(PyList_New(count));
    if (!list) return nullptr;
    for (unsigned i = 0; i < count; ++i) {
        PyObject* item;
        if constexpr (std::is_same_v<T, float>)
            item = PyFloat_FromDouble(values[i]);
        else if constexpr (std::is_same_v<T, uint32_t>)
            item = PyLong_FromUnsignedLong(values[i]);
        else
            item = PyLong_FromLong(values[i]);
        if (item == nullptr) return nullptr;
        PyList_SET_ITEM(list.get(), i, item);
    }
    return list.release();
    ORVO_PY_GUARD_END
}

PyObject* Pickle_GetSeqS32(PyObject* self, PyObject* args) {
    return Sequence<int32_t>(self, args, &ORVO_CPyObjPickle::GetSeqS32);
}
PyObject* Pickle_GetSeqU32(PyObject* self, PyObject* args) {
    return Sequence<uint32_t>(self, args, &ORVO_CPyObjPickle::GetSeqU32);
}
PyObject* Pickle_GetSeqF32(PyObject* self, PyObject* args) {
    return Sequence<float>(self, args, &ORVO_CPyObjPickle::GetSeqF32);
}

// (sequence, formats, records) -> the converted values as a list.
PyObject* Pickle_GetSequenceData(PyObject* self, PyObject* args) {
    ORVO_PY_GUARD_BEGIN
    PyObject* sequence = nullptr;
    const char* formats = nullptr;
    unsigned int records = 0;
    if (!PyArg_ParseTuple(args, "OsI", &sequence, &formats, &records)) return nullptr;
    const size_t units = std::strlen(formats);
    if (units == 0 || records == 0 || units * records > (1u << 20)) return PyList_New(0);
    std::unique_ptr<uint32_t[]> fields(new uint32_t[units * records]());
    const unsigned converted = PickleOf(self).GetSequenceData(sequence, formats, fields.get(), records);
    PyRef list(PyList_New(converted));
    if (!list) return nullptr;
    for (unsigned i = 0; i < converted; ++i) {
        const char unit = formats[i % units];
        PyObject* item;
        if (unit == 'f') {
            float value;
            std::memcpy(&value, &fields[i], 4);
            item = PyFloat_FromDouble(value);
        } else if (unit == 'I') {
            item = PyLong_FromUnsignedLong(fields[i]);
        } else {
            item = PyLong_FromLong(static_cast<int32_t>(fields[i]));
        }
        if (item == nullptr) return nullptr;
        PyList_SET_ITEM(list.get(), i, item);
    }
    return list.release();
    ORVO_PY_GUARD_END
}

PyMethodDef g_pickleMethods[] = {
    {"Setup", Pickle_Setup, METH_VARARGS, "Setup(capacity) -> bool"},
    {"CreateObj", Pickle_CreateObj, METH_VARARGS, "CreateObj(data, count) -> bool"},
    {"DestroyObj", Pickle_DestroyObj, METH_NOARGS, nullptr},
    {"Release", Pickle_Release, METH_NOARGS, nullptr},
    {"GetCount", Pickle_GetCount, METH_NOARGS, nullptr},
    {"GetObj", Pickle_GetObj, METH_VARARGS, "GetObj(index) -> the loaded object or None"},
    {"CloneObjMember", Pickle_CloneObjMember, METH_VARARGS,
     "CloneObjMember(index or object, name) or (object, index) -> the member or None"},
    {"GetString", Pickle_GetString, METH_VARARGS, nullptr},
    {"GetBuffer", Pickle_GetBuffer, METH_VARARGS, nullptr},
    {"GetS32", Pickle_GetS32, METH_VARARGS, nullptr},
    {"GetU32", Pickle_GetU32, METH_VARARGS, nullptr},
    {"GetF32", Pickle_GetF32, METH_VARARGS, nullptr},
    {"GetSimpleData", Pickle_GetSimpleData, METH_VARARGS,
     "GetSimpleData(object, format) -> the value, (data, length) for a # unit, a pair for two units, "
     "or None"},
    {"GetSequenceData", Pickle_GetSequenceData, METH_VARARGS,
     "GetSequenceData(sequence, formats, records) -> the converted values"},
    {"GetSeqS32", Pickle_GetSeqS32, METH_VARARGS, "GetSeqS32(sequence, count) -> count integers or None"},
    {"GetSeqU32", Pickle_GetSeqU32, METH_VARARGS,
     "GetSeqU32(sequence, count) -> count unsigned integers or None"},
    {"GetSeqF32", Pickle_GetSeqF32, METH_VARARGS, "GetSeqF32(sequence, count) -> count floats or None"},
    {nullptr, nullptr, 0, nullptr},
};

PyType_Slot g_pickleSlots[] = {
    {Py_tp_doc, const_cast<char*>("Pickled plain data and the values read out of it.")},
    {Py_tp_new, reinterpret_cast<void*>(PyType_GenericNew)},
    {Py_tp_dealloc, reinterpret_cast<void*>(Pickle_dealloc)},
    {Py_tp_methods, g_pickleMethods},
    {0, nullptr},
};

PyType_Spec g_pickleSpec = {"halm.orvo.ORVO_CPyObjPickle", sizeof(PyPickleObject), 0, Py_TPFLAGS_DEFAULT,
                            g_pickleSlots};

// =============================================================================================
// XML element API. An element or a child list keeps the list it came from (and so the
// document its nodes live in) alive; refilling a list that others depend on gives it a fresh
// native list, so theirs stays whole.

struct PyXmlListObject {
    PyObject_HEAD std::shared_ptr<ORVO_CXmlElemList>* list;
    std::shared_ptr<ORVO_CXmlElemList>* source;
};

struct PyXmlElemObject {
    PyObject_HEAD ORVO_CXmlElem* elem;
    std::shared_ptr<ORVO_CXmlElemList>* source;
};

std::shared_ptr<ORVO_CXmlElemList>& ListOf(PyObject* self) {
    PyXmlListObject* object = reinterpret_cast<PyXmlListObject*>(self);
    if (object->list == nullptr) object->list = new std::shared_ptr<ORVO_CXmlElemList>(new ORVO_CXmlElemList);
    return *object->list;
}

// A list about to be refilled: a fresh native list when another object still uses this one.
ORVO_CXmlElemList& FreshListOf(PyObject* self) {
    std::shared_ptr<ORVO_CXmlElemList>& list = ListOf(self);
    if (list.use_count() > 1) list = std::make_shared<ORVO_CXmlElemList>();
    PyXmlListObject* object = reinterpret_cast<PyXmlListObject*>(self);
    delete object->source;
    object->source = nullptr;
    return *list;
}

ORVO_CXmlElem& FreshElemOf(PyObject* self) {
    PyXmlElemObject* object = reinterpret_cast<PyXmlElemObject*>(self);
    delete object->elem;
    object->elem = new ORVO_CXmlElem;
    delete object->source;
    object->source = nullptr;
    return *object->elem;
}

void XmlList_dealloc(PyObject* self) {
    PyTypeObject* type = Py_TYPE(self);
    PyXmlListObject* object = reinterpret_cast<PyXmlListObject*>(self);
    delete object->list;
    delete object->source;
    type->tp_free(self);
    Py_DECREF(type);
}

void XmlElem_dealloc(PyObject* self) {
    PyTypeObject* type = Py_TYPE(self);
    PyXmlElemObject* object = reinterpret_cast<PyXmlElemObject*>(self);
    delete object->elem;
    delete object->source;
    type->tp_free(self);
    Py_DECREF(type);
}

PyObject* XmlList_ParseFile(PyObject* self, PyObject* args) {
    ORVO_PY_GUARD_BEGIN
    const char* path = nullptr;
    if (!PyArg_ParseTuple(args, "s", &path)) return nullptr;
    return Bool(FreshListOf(self).ParseFile(path));
    ORVO_PY_GUARD_END
}

PyObject* XmlList_GetElemNum(PyObject* self, PyObject*) {
    return PyLong_FromUnsignedLong(ListOf(self)->GetElemNum());
}

// (index or name, elem)
PyObject* XmlList_GetElem(PyObject* self, PyObject* args) {
    ORVO_PY_GUARD_BEGIN
    PyObject* key = nullptr;
    PyObject* elem = nullptr;
    if (!PyArg_ParseTuple(args, "OO!", &key, g_pXmlElemType, &elem)) return nullptr;
    std::shared_ptr<ORVO_CXmlElemList>& list = ListOf(self);
    ORVO_CXmlElem& target = FreshElemOf(elem);
    bool found;
    if (PyUnicode_Check(key)) {
        const char* name = PyUnicode_AsUTF8(key);
        if (name == nullptr) return nullptr;
        found = list->GetElem(name, target);
    } else {
        uint32_t index = 0;
        if (!ParseU32(key, &index)) return nullptr;
        found = list->GetElem(static_cast<unsigned>(index), target);
    }
    if (found)
        reinterpret_cast<PyXmlElemObject*>(elem)->source = new std::shared_ptr<ORVO_CXmlElemList>(list);
    return Bool(found);
    ORVO_PY_GUARD_END
}

// (index or name, tag or None, out list)
PyObject* XmlList_GetChildElemList(PyObject* self, PyObject* args) {
    ORVO_PY_GUARD_BEGIN
    PyObject* key = nullptr;
    const char* tag = nullptr;
    PyObject* out = nullptr;
    if (!PyArg_ParseTuple(args, "OzO!", &key, &tag, g_pXmlListType, &out)) return nullptr;
    if (out == self) Py_RETURN_FALSE;
    std::shared_ptr<ORVO_CXmlElemList> list = ListOf(self);
    ORVO_CXmlElemList& target = FreshListOf(out);
    bool found;
    if (PyUnicode_Check(key)) {
        const char* name = PyUnicode_AsUTF8(key);
        if (name == nullptr) return nullptr;
        found = list->GetChildElemList(name, tag, target);
    } else {
        uint32_t index = 0;
        if (!ParseU32(key, &index)) return nullptr;
        found = list->GetChildElemList(static_cast<unsigned>(index), tag, target);
    }
    if (found) reinterpret_cast<PyXmlListObject*>(out)->source = new std::shared_ptr<ORVO_CXmlElemList>(list);
    return Bool(found);
    ORVO_PY_GUARD_END
}

PyObject* XmlElem_Attr(PyObject* self, PyObject* args) {
    ORVO_PY_GUARD_BEGIN
    PyObject* key = nullptr;
    if (!PyArg_ParseTuple(args, "O", &key)) return nullptr;
    PyXmlElemObject* object = reinterpret_cast<PyXmlElemObject*>(self);
    if (object->elem == nullptr) Py_RETURN_NONE;
    const char* value;
    if (PyUnicode_Check(key)) {
        const char* name = PyUnicode_AsUTF8(key);
        if (name == nullptr) return nullptr;
        value = object->elem->Attr(name);
    } else {
        uint32_t index = 0;
        if (!ParseU32(key, &index)) return nullptr;
        value = object->elem->Attr(static_cast<unsigned>(index));
    }
    if (value == nullptr) Py_RETURN_NONE;
    return PyUnicode_DecodeUTF8(value, static_cast<Py_ssize_t>(std::strlen(value)), "surrogateescape");
    ORVO_PY_GUARD_END
}

PyObject* XmlElem_AttrNum(PyObject* self, PyObject*) {
    PyXmlElemObject* object = reinterpret_cast<PyXmlElemObject*>(self);
    return PyLong_FromUnsignedLong(object->elem != nullptr ? object->elem->AttrNum() : 0);
}

PyObject* XmlElem_item(PyObject* self, PyObject* key) {
    PyRef args(PyTuple_Pack(1, key));
    return args ? XmlElem_Attr(self, args.get()) : nullptr;
}

PyMethodDef g_xmlListMethods[] = {
    {"ParseFile", XmlList_ParseFile, METH_VARARGS, "ParseFile(path) -> bool"},
    {"GetElemNum", XmlList_GetElemNum, METH_NOARGS, nullptr},
    {"GetElem", XmlList_GetElem, METH_VARARGS, "GetElem(index or name, elem) -> bool"},
    {"GetChildElemList", XmlList_GetChildElemList, METH_VARARGS,
     "GetChildElemList(index or name, tag or None, out) -> bool"},
    {nullptr, nullptr, 0, nullptr},
};

PyMethodDef g_xmlElemMethods[] = {
    {"Attr", XmlElem_Attr, METH_VARARGS, "Attr(index or name) -> str or None"},
    {"AttrNum", XmlElem_AttrNum, METH_NOARGS, nullptr},
    {nullptr, nullptr, 0, nullptr},
};

PyType_Slot g_xmlListSlots[] = {
    {Py_tp_doc, const_cast<char*>("A list of XML elements.")},
    {Py_tp_new, reinterpret_cast<void*>(PyType_GenericNew)},
    {Py_tp_dealloc, reinterpret_cast<void*>(XmlList_dealloc)},
    {Py_tp_methods, g_xmlListMethods},
    {0, nullptr},
};

PyType_Slot g_xmlElemSlots[] = {
    {Py_tp_doc, const_cast<char*>("One XML element and its attributes.")},
    {Py_tp_new, reinterpret_cast<void*>(PyType_GenericNew)},
    {Py_tp_dealloc, reinterpret_cast<void*>(XmlElem_dealloc)},
    {Py_tp_methods, g_xmlElemMethods},
    {Py_mp_subscript, reinterpret_cast<void*>(XmlElem_item)},
    {0, nullptr},
};

PyType_Spec g_xmlListSpec = {"halm.orvo.ORVO_CXmlElemList", sizeof(PyXmlListObject), 0, Py_TPFLAGS_DEFAULT,
                             g_xmlListSlots};
PyType_Spec g_xmlElemSpec = {"halm.orvo.ORVO_CXmlElem", sizeof(PyXmlElemObject), 0, Py_TPFLAGS_DEFAULT,
                             g_xmlElemSlots};

// =============================================================================================
// The module's own type: its constants are read-only.

const char* const kConstantNames[] = {
    "ORVO_INVALID_INDEX_VALUE",
    "ORVO_FCBP_TASK_REG_IND_ID",
    "ORVO_FCBP_TASK_REG_IND_ACTIVE",
    "ORVO_FCBP_TASK_REG_IND_SELF_ID",
    "ORVO_FCBP_TASK_REG_IND_ONCE",
    "ORVO_FCBP_TASK_REG_IND_DEL_REQ",
    "E_LFT_MAIN_CATEGORY",
    "E_LFT_KEYWORD",
    "E_LFT_ERROR",
    "E_LFT_GOOD",
    "E_LFT_STRONG",
    "E_LFT_NORMAL",
    "E_CSA_PYTHON_INFO",
    "E_CSA_ORVO_INFO",
    "E_CSA_ALL_INFO",
    "ORVO_MAX_CTASK_USER_REG",
    "E_TASK_NONE",
    "E_TASK_TIME",
    "E_TASK_FRAME",
    "E_TASK_RENDER",
    "E_TASK_INVALID",
    "E_TASK_ACTIVE",
    "E_TASK_PAUSE",
    "E_TASK_DELETE",
};

const long kConstantValues[] = {
    static_cast<long>(ORVO_INVALID_INDEX_VALUE),
    ORVO_FCBP_TASK_REG_IND_ID,
    ORVO_FCBP_TASK_REG_IND_ACTIVE,
    ORVO_FCBP_TASK_REG_IND_SELF_ID,
    ORVO_FCBP_TASK_REG_IND_ONCE,
    ORVO_FCBP_TASK_REG_IND_DEL_REQ,
    E_LFT_MAIN_CATEGORY,
    E_LFT_KEYWORD,
    E_LFT_ERROR,
    E_LFT_GOOD,
    E_LFT_STRONG,
    E_LFT_NORMAL,
    E_CSA_PYTHON_INFO,
    E_CSA_ORVO_INFO,
    E_CSA_ALL_INFO,
    ORVO_MAX_CTASK_USER_REG,
    E_TASK_NONE,
    E_TASK_TIME,
    E_TASK_FRAME,
    E_TASK_RENDER,
    E_TASK_INVALID,
    E_TASK_ACTIVE,
    E_TASK_PAUSE,
    E_TASK_DELETE,
};

int Module_setattro(PyObject* self, PyObject* name, PyObject* value) {
    if (PyUnicode_Check(name)) {
        for (const char* constant : kConstantNames) {
            if (PyUnicode_CompareWithASCIIString(name, constant) == 0) {
                PyErr_Format(PyExc_AttributeError, "%s is read-only", constant);
                return -1;
            }
        }
    }
    return PyObject_GenericSetAttr(self, name, value);
}

PyType_Slot g_moduleSlots[] = {
    {Py_tp_setattro, reinterpret_cast<void*>(Module_setattro)},
    {0, nullptr},
};

PyType_Spec g_moduleSpec = {"halm.orvo.module", 0, 0, Py_TPFLAGS_DEFAULT, g_moduleSlots};

// =============================================================================================
// Functions

PyObject* Py_ORVO_Print(PyObject*, PyObject* args) {
    ORVO_PY_GUARD_BEGIN
    const Py_ssize_t count = PyTuple_GET_SIZE(args);
    if (count == 0) {
        PyErr_SetString(PyExc_TypeError, "ORVO_Print takes a value or a format");
        return nullptr;
    }
    PyObject* first = PyTuple_GET_ITEM(args, 0);
    std::string text;
    if (count == 1 && PyFloat_Check(first)) {
        ORVO_Print(static_cast<float>(PyFloat_AS_DOUBLE(first)));
        Py_RETURN_NONE;
    }
    if (PyLong_Check(first) && !PyBool_Check(first) && count == 1) {
        int overflow = 0;
        const long value = PyLong_AsLongAndOverflow(first, &overflow);
        if (overflow == 0 && value >= INT32_MIN && value <= INT32_MAX) {
            ORVO_Print(static_cast<int32_t>(value));
            Py_RETURN_NONE;
        }
        PyRef shown(PyObject_Str(first));
        const char* digits = shown ? PyUnicode_AsUTF8(shown.get()) : nullptr;
        if (digits == nullptr) return nullptr;
        ORVO_Print("%s", digits);
        Py_RETURN_NONE;
    }
    if (PyLong_Check(first) && count >= 2) {
        uint32_t level = 0;
        if (!ParseU32(first, &level)) return nullptr;
        PyRef rest(PyTuple_GetSlice(args, 2, count));
        if (!rest || !FormatText(PyTuple_GET_ITEM(args, 1), rest.get(), &text)) return nullptr;
        ORVO_Print(level, "%s", text.c_str());
        Py_RETURN_NONE;
    }
    PyRef rest(PyTuple_GetSlice(args, 1, count));
    if (!rest || !FormatText(first, rest.get(), &text)) return nullptr;
    ORVO_Print("%s", text.c_str());
    Py_RETURN_NONE;
    ORVO_PY_GUARD_END
}

PyObject* Py_ORVO_MsgBox(PyObject*, PyObject* args) {
    ORVO_PY_GUARD_BEGIN
    const Py_ssize_t count = PyTuple_GET_SIZE(args);
    if (count == 0) {
        PyErr_SetString(PyExc_TypeError, "ORVO_MsgBox takes a format");
        return nullptr;
    }
    std::string text;
    PyRef rest(PyTuple_GetSlice(args, 1, count));
    if (!rest || !FormatText(PyTuple_GET_ITEM(args, 0), rest.get(), &text)) return nullptr;
    ORVO_MsgBox("%s", text.c_str());
    Py_RETURN_NONE;
    ORVO_PY_GUARD_END
}

PyObject* Py_ORVO_SetPrintPermitLevel(PyObject*, PyObject* args) {
    unsigned int lowest = 0, highest = 0;
    if (!PyArg_ParseTuple(args, "II", &lowest, &highest)) return nullptr;
    ORVO_SetPrintPermitLevel(lowest, highest);
    Py_RETURN_NONE;
}

PyObject* Py_ORVO_SetEnabledConsoleLog(PyObject*, PyObject* args) {
    int enabled = 0;
    if (!PyArg_ParseTuple(args, "p", &enabled)) return nullptr;
    ORVO_SetEnabledConsoleLog(enabled != 0);
    Py_RETURN_NONE;
}

PyObject* Py_ORVO_IsEnabledConsoleLog(PyObject*, PyObject*) {
    return Bool(ORVO_IsEnabledConsoleLog());
}

PyObject* Py_ORVO_SetConsoleLogFontType(PyObject*, PyObject* args) {
    int type = 0;
    if (!PyArg_ParseTuple(args, "i", &type)) return nullptr;
    if (type < E_LFT_MAIN_CATEGORY || type > E_LFT_NORMAL) {
        PyErr_SetString(PyExc_ValueError, "unknown font type");
        return nullptr;
    }
    ORVO_SetConsoleLogFontType(static_cast<ORVO_ELogFontType>(type));
    Py_RETURN_NONE;
}

PyObject* Py_ORVO_GetConsoleLogFontType(PyObject*, PyObject*) {
    return PyLong_FromLong(ORVO_GetConsoleLogFontType());
}

PyObject* Py_ORVO_SetMainLoopPause(PyObject*, PyObject* args) {
    ORVO_PY_GUARD_BEGIN
    int paused = 0;
    if (!PyArg_ParseTuple(args, "p", &paused)) return nullptr;
    if (CFrameController::GetInstancePtr() == nullptr) return NotRunning();
    ORVO_SetMainLoopPause(paused != 0);
    Py_RETURN_NONE;
    ORVO_PY_GUARD_END
}

PyObject* Py_ORVO_FrameStep(PyObject*, PyObject* args) {
    ORVO_PY_GUARD_BEGIN
    unsigned int steps = 0;
    if (!PyArg_ParseTuple(args, "I", &steps)) return nullptr;
    if (CFrameController::GetInstancePtr() == nullptr) return NotRunning();
    return Bool(ORVO_FrameStep(steps));
    ORVO_PY_GUARD_END
}

PyObject* Py_ORVO_IsEnabledFrmCtl(PyObject*, PyObject*) {
    ORVO_PY_GUARD_BEGIN
    if (CFrameController::GetInstancePtr() == nullptr) return NotRunning();
    return Bool(ORVO_IsEnabledFrmCtl());
    ORVO_PY_GUARD_END
}

// A task argument: None stands for no task.
bool ParseTask(PyObject* object, ORVO_CTask** task) {
    if (object == Py_None) {
        *task = nullptr;
        return true;
    }
    if (g_pTaskType == nullptr || !PyObject_TypeCheck(object, g_pTaskType)) {
        PyErr_SetString(PyExc_TypeError, "an ORVO_CTask is required");
        return false;
    }
    *task = TaskOf(object);
    return *task != nullptr;
}

PyObject* Py_ORVO_RegisterCBrkPtTask(PyObject*, PyObject* args) {
    ORVO_PY_GUARD_BEGIN
    PyObject* object = nullptr;
    int once = 0;
    ORVO_CTask* task = nullptr;
    if (!PyArg_ParseTuple(args, "Op", &object, &once) || !ParseTask(object, &task)) return nullptr;
    if (!KernelIsFrmCBPStarted()) return NotRunning();
    return Bool(ORVO_RegisterCBrkPtTask(task, once != 0));
    ORVO_PY_GUARD_END
}

PyObject* Py_ORVO_DeleteCBrkPtTask(PyObject*, PyObject* args) {
    ORVO_PY_GUARD_BEGIN
    PyObject* object = nullptr;
    ORVO_CTask* task = nullptr;
    if (!PyArg_ParseTuple(args, "O", &object) || !ParseTask(object, &task)) return nullptr;
    if (!KernelIsFrmCBPStarted()) return NotRunning();
    return Bool(ORVO_DeleteCBrkPtTask(task));
    ORVO_PY_GUARD_END
}

// ---- The scheduler

int ToU32(PyObject* object, void* out) {
    return ParseU32(object, static_cast<uint32_t*>(out)) ? 1 : 0;
}

// The user data of a scheduling: None for none, or an address as an integer.
bool ParseData(PyObject* object, void** data) {
    if (object == Py_None) {
        *data = nullptr;
        return true;
    }
    if (!PyLong_Check(object)) {
        PyErr_SetString(PyExc_TypeError, "the data must be None or an address");
        return false;
    }
    *data = PyLong_AsVoidPtr(object);
    return !PyErr_Occurred();
}

// (type, task, start, duration, interval, data=None[, object=None]) -> handle, 0 on failure.
PyObject* Schedule(PyObject* args, bool withObject) {
    int type = 0;
    PyObject* taskObject = nullptr;
    uint32_t start = 0, duration = 0, interval = 0;
    PyObject* data = Py_None;
    PyObject* object = Py_None;
    const char* format = withObject ? "iOO&O&O&|OO" : "iOO&O&O&|O";
    if (!PyArg_ParseTuple(args, format, &type, &taskObject, ToU32, &start, ToU32, &duration, ToU32, &interval,
                          &data, &object))
        return nullptr;
    ORVO_CTask* task = nullptr;
    void* pointer = nullptr;
    if (!ParseTask(taskObject, &task) || !ParseData(data, &pointer)) return nullptr;
    if (type != E_TASK_TIME && type != E_TASK_FRAME && type != E_TASK_RENDER) {
        PyErr_SetString(PyExc_ValueError, "the type must be E_TASK_TIME, E_TASK_FRAME or E_TASK_RENDER");
        return nullptr;
    }
    if (!CScheduler::IsStarted()) return NotRunning();
    return PyLong_FromUnsignedLong(ORVO_ScheduleTask(static_cast<ORVO_ETaskType>(type), task, start, duration,
                                                     interval, pointer,
                                                     object != Py_None ? object : nullptr));
}

PyObject* Py_ORVO_ScheduleTask(PyObject*, PyObject* args) {
    ORVO_PY_GUARD_BEGIN
    return Schedule(args, true);
    ORVO_PY_GUARD_END
}

PyObject* Py_ORVO_ScheduleTaskS(PyObject*, PyObject* args) {
    ORVO_PY_GUARD_BEGIN
    return Schedule(args, false);
    ORVO_PY_GUARD_END
}

// (handle, flag) for Pause and Terminate, (handle) for Resume.
bool ParseHandleCall(PyObject* args, bool withFlag, uint32_t* handle, int* flag) {
    if (withFlag) return PyArg_ParseTuple(args, "O&p", ToU32, handle, flag) != 0;
    return PyArg_ParseTuple(args, "O&", ToU32, handle) != 0;
}

PyObject* Py_ORVO_PauseTask(PyObject*, PyObject* args) {
    ORVO_PY_GUARD_BEGIN
    uint32_t handle = 0;
    int keepTime = 0;
    if (!ParseHandleCall(args, true, &handle, &keepTime)) return nullptr;
    if (!CScheduler::IsStarted()) return NotRunning();
    return Bool(ORVO_PauseTask(handle, keepTime != 0));
    ORVO_PY_GUARD_END
}

PyObject* Py_ORVO_ResumeTask(PyObject*, PyObject* args) {
    ORVO_PY_GUARD_BEGIN
    uint32_t handle = 0;
    if (!ParseHandleCall(args, false, &handle, nullptr)) return nullptr;
    if (!CScheduler::IsStarted()) return NotRunning();
    return Bool(ORVO_ResumeTask(handle));
    ORVO_PY_GUARD_END
}

PyObject* Py_ORVO_TerminateTask(PyObject*, PyObject* args) {
    ORVO_PY_GUARD_BEGIN
    uint32_t handle = 0;
    int immediately = 0;
    if (!ParseHandleCall(args, true, &handle, &immediately)) return nullptr;
    if (!CScheduler::IsStarted()) return NotRunning();
    if (immediately != 0 && CannotEndAtOnce(handle)) return nullptr;
    return Bool(ORVO_TerminateTask(handle, immediately != 0));
    ORVO_PY_GUARD_END
}

PyObject* Py_ORVO_GetTaskPyObjectData(PyObject*, PyObject* args) {
    ORVO_PY_GUARD_BEGIN
    uint32_t handle = 0;
    if (!ParseHandleCall(args, false, &handle, nullptr)) return nullptr;
    if (!CScheduler::IsStarted()) return NotRunning();
    return OrNone(ORVO_GetTaskPyObjectData(handle));
    ORVO_PY_GUARD_END
}

// The calls on all time or all frame tasks: (flag) or ().
template <void (*Operation)(bool)>
PyObject* AllTasksFlagCall(PyObject*, PyObject* args) {
    ORVO_PY_GUARD_BEGIN
    int flag = 0;
    if (!PyArg_ParseTuple(args, "p", &flag)) return nullptr;
    if (!CScheduler::IsStarted()) return NotRunning();
    Operation(flag != 0);
    Py_RETURN_NONE;
    ORVO_PY_GUARD_END
}

template <void (*Operation)()>
PyObject* AllTasksCall(PyObject*, PyObject*) {
    ORVO_PY_GUARD_BEGIN
    if (!CScheduler::IsStarted()) return NotRunning();
    Operation();
    Py_RETURN_NONE;
    ORVO_PY_GUARD_END
}

template <unsigned (*Operation)()>
PyObject* WaitingCall(PyObject*, PyObject*) {
    if (!CScheduler::IsStarted()) return NotRunning();
    return PyLong_FromUnsignedLong(Operation());
}

PyObject* Py_ORVO_InitPython(PyObject*, PyObject*) {
    // A script runs inside the interpreter, which is therefore running.
    Py_RETURN_NONE;
}

PyObject* Py_ORVO_TermPython(PyObject*, PyObject*) {
    PyErr_SetString(PyExc_RuntimeError, "the interpreter cannot be ended by a script running in it");
    return nullptr;
}

PyObject* Py_ORVO_ImportPyModule(PyObject*, PyObject* args) {
    ORVO_PY_GUARD_BEGIN
    const char* name = nullptr;
    if (!PyArg_ParseTuple(args, "z", &name)) return nullptr;
    const bool imported = ORVO_ImportPyModule(name);
    PyErr_Clear();
    return Bool(imported);
    ORVO_PY_GUARD_END
}

PyObject* Py_ORVO_PELoadModule(PyObject*, PyObject* args) {
    ORVO_PY_GUARD_BEGIN
    const char* name = nullptr;
    if (!PyArg_ParseTuple(args, "s", &name)) return nullptr;
    return PyLong_FromSize_t(ORVO_PELoadModule(name));
    ORVO_PY_GUARD_END
}

PyObject* Py_ORVO_PEReleaseModule(PyObject*, PyObject* args) {
    ORVO_PY_GUARD_BEGIN
    PyObject* object = nullptr;
    uintptr_t handle = 0;
    if (!PyArg_ParseTuple(args, "O", &object) || !ParseHandle(object, &handle)) return nullptr;
    return Bool(ORVO_PEReleaseModule(handle));
    ORVO_PY_GUARD_END
}

PyObject* Py_ORVO_PERunFunction(PyObject*, PyObject* args) {
    ORVO_PY_GUARD_BEGIN
    PyObject* object = nullptr;
    const char* function = nullptr;
    int a = 0, b = 0;
    uintptr_t handle = 0;
    const Py_ssize_t count = PyTuple_GET_SIZE(args);
    if (count != 2 && count != 4) {
        PyErr_SetString(PyExc_TypeError, "ORVO_PERunFunction(handle, name) or (handle, name, a, b)");
        return nullptr;
    }
    if (!PyArg_ParseTuple(args, "Os|ii", &object, &function, &a, &b) || !ParseHandle(object, &handle))
        return nullptr;
    return PyLong_FromLong(count == 2 ? ORVO_PERunFunction(handle, function)
                                      : ORVO_PERunFunction(handle, function, a, b));
    ORVO_PY_GUARD_END
}

PyObject* Py_ORVO_PERegisterOrvoEEGen(PyObject*, PyObject*) {
    ORVO_PY_GUARD_BEGIN
    if (KernelOrvoEEGen().GetMultiCallCount() == 0) return NotRunning();
    ORVO_PERegisterOrvoEEGen();
    Py_RETURN_NONE;
    ORVO_PY_GUARD_END
}

PyObject* Py_ORVO_PECreateCodeBufFromFile(PyObject*, PyObject* args) {
    ORVO_PY_GUARD_BEGIN
    const char* path = nullptr;
    if (!PyArg_ParseTuple(args, "s", &path)) return nullptr;
    if (CPyCodeBufMgr::GetInstancePtr() == nullptr) return NotRunning();
    return PyLong_FromSize_t(ORVO_PECreateCodeBufFromFile(path));
    ORVO_PY_GUARD_END
}

template <bool (*Operation)(ORVO_HCodeBuf)>
PyObject* CodeBufCall(PyObject*, PyObject* args) {
    ORVO_PY_GUARD_BEGIN
    PyObject* object = nullptr;
    uintptr_t handle = 0;
    if (!PyArg_ParseTuple(args, "O", &object) || !ParseHandle(object, &handle)) return nullptr;
    if (CPyCodeBufMgr::GetInstancePtr() == nullptr) return NotRunning();
    return Bool(Operation(handle));
    ORVO_PY_GUARD_END
}

template <void (*Operation)(bool)>
PyObject* RedirectCall(PyObject*, PyObject* args) {
    ORVO_PY_GUARD_BEGIN
    int log = 0;
    if (!PyArg_ParseTuple(args, "p", &log)) return nullptr;
    if (CPyCodeBufMgr::GetInstancePtr() == nullptr) return NotRunning();
    Operation(log != 0);
    Py_RETURN_NONE;
    ORVO_PY_GUARD_END
}

PyObject* Py_ORVO_InitParsePyPickle(PyObject*, PyObject*) {
    ORVO_PY_GUARD_BEGIN
    return Bool(ORVO_InitParsePyPickle());
    ORVO_PY_GUARD_END
}

PyObject* Py_ORVO_TermParsePyPickle(PyObject*, PyObject*) {
    ORVO_TermParsePyPickle();
    Py_RETURN_NONE;
}

PyObject* Py_ORVO_SetLoadXmlFromPack(PyObject*, PyObject* args) {
    int fromPack = 0;
    if (!PyArg_ParseTuple(args, "p", &fromPack)) return nullptr;
    ORVO_SetLoadXmlFromPack(fromPack != 0);
    Py_RETURN_NONE;
}

PyObject* Py_ORVO_IsLoadXmlFromPack(PyObject*, PyObject*) {
    return Bool(ORVO_IsLoadXmlFromPack());
}

PyObject* Py_ORVO_LoadXdbPack(PyObject*, PyObject* args) {
    ORVO_PY_GUARD_BEGIN
    const char* path = nullptr;
    int wait = 1;
    if (!PyArg_ParseTuple(args, "s|p", &path, &wait)) return nullptr;
    return Bool(ORVO_LoadXdbPack(path, wait != 0));
    ORVO_PY_GUARD_END
}

PyObject* Py_ORVO_IsLoadingXdbPack(PyObject*, PyObject*) {
    ORVO_PY_GUARD_BEGIN
    return Bool(ORVO_IsLoadingXdbPack());
    ORVO_PY_GUARD_END
}

PyObject* Py_ORVO_UnloadAllXdbPack(PyObject*, PyObject*) {
    ORVO_PY_GUARD_BEGIN
    ORVO_UnloadAllXdbPack();
    Py_RETURN_NONE;
    ORVO_PY_GUARD_END
}

PyMethodDef g_functions[] = {
    {"ORVO_Print", Py_ORVO_Print, METH_VARARGS,
     "ORVO_Print(value), ORVO_Print(format, *args) or ORVO_Print(level, format, *args)"},
    {"ORVO_MsgBox", Py_ORVO_MsgBox, METH_VARARGS, "ORVO_MsgBox(format, *args)"},
    {"ORVO_SetPrintPermitLevel", Py_ORVO_SetPrintPermitLevel, METH_VARARGS, nullptr},
    {"ORVO_SetEnabledConsoleLog", Py_ORVO_SetEnabledConsoleLog, METH_VARARGS, nullptr},
    {"ORVO_IsEnabledConsoleLog", Py_ORVO_IsEnabledConsoleLog, METH_NOARGS, nullptr},
    {"ORVO_SetConsoleLogFontType", Py_ORVO_SetConsoleLogFontType, METH_VARARGS, nullptr},
    {"ORVO_GetConsoleLogFontType", Py_ORVO_GetConsoleLogFontType, METH_NOARGS, nullptr},
    {"ORVO_SetMainLoopPause", Py_ORVO_SetMainLoopPause, METH_VARARGS, nullptr},
    {"ORVO_FrameStep", Py_ORVO_FrameStep, METH_VARARGS, nullptr},
    {"ORVO_IsEnabledFrmCtl", Py_ORVO_IsEnabledFrmCtl, METH_NOARGS, nullptr},
    {"ORVO_RegisterCBrkPtTask", Py_ORVO_RegisterCBrkPtTask, METH_VARARGS,
     "ORVO_RegisterCBrkPtTask(task, once)"},
    {"ORVO_DeleteCBrkPtTask", Py_ORVO_DeleteCBrkPtTask, METH_VARARGS, "ORVO_DeleteCBrkPtTask(task)"},
    {"ORVO_ScheduleTask", Py_ORVO_ScheduleTask, METH_VARARGS,
     "ORVO_ScheduleTask(type, task, start, duration, interval, data=None, object=None) -> handle"},
    {"ORVO_ScheduleTaskS", Py_ORVO_ScheduleTaskS, METH_VARARGS,
     "ORVO_ScheduleTaskS(type, task, start, duration, interval, data=None) -> handle"},
    {"ORVO_PauseTask", Py_ORVO_PauseTask, METH_VARARGS, "ORVO_PauseTask(handle, keepTime) -> bool"},
    {"ORVO_ResumeTask", Py_ORVO_ResumeTask, METH_VARARGS, "ORVO_ResumeTask(handle) -> bool"},
    {"ORVO_TerminateTask", Py_ORVO_TerminateTask, METH_VARARGS,
     "ORVO_TerminateTask(handle, immediately) -> bool"},
    {"ORVO_GetTaskPyObjectData", Py_ORVO_GetTaskPyObjectData, METH_VARARGS,
     "ORVO_GetTaskPyObjectData(handle)"},
    {"ORVO_PauseFrameTask", AllTasksFlagCall<ORVO_PauseFrameTask>, METH_VARARGS,
     "ORVO_PauseFrameTask(keepTime)"},
    {"ORVO_PauseTimeTask", AllTasksFlagCall<ORVO_PauseTimeTask>, METH_VARARGS,
     "ORVO_PauseTimeTask(keepTime)"},
    {"ORVO_ResumeFrameTask", AllTasksCall<ORVO_ResumeFrameTask>, METH_NOARGS, nullptr},
    {"ORVO_ResumeTimeTask", AllTasksCall<ORVO_ResumeTimeTask>, METH_NOARGS, nullptr},
    {"ORVO_TerminateFrameTask", AllTasksCall<ORVO_TerminateFrameTask>, METH_NOARGS, nullptr},
    {"ORVO_TerminateTimeTask", AllTasksCall<ORVO_TerminateTimeTask>, METH_NOARGS, nullptr},
    {"ORVO_GetWaitingFrameTaskNum", WaitingCall<ORVO_GetWaitingFrameTaskNum>, METH_NOARGS, nullptr},
    {"ORVO_GetWaitingTimeTaskNum", WaitingCall<ORVO_GetWaitingTimeTaskNum>, METH_NOARGS, nullptr},
    {"ORVO_SetFrameTaskActive", AllTasksFlagCall<ORVO_SetFrameTaskActive>, METH_VARARGS, nullptr},
    {"ORVO_SetTimeTaskActive", AllTasksFlagCall<ORVO_SetTimeTaskActive>, METH_VARARGS, nullptr},
    {"ORVO_InitPython", Py_ORVO_InitPython, METH_NOARGS, nullptr},
    {"ORVO_TermPython", Py_ORVO_TermPython, METH_NOARGS, nullptr},
    {"ORVO_ImportPyModule", Py_ORVO_ImportPyModule, METH_VARARGS, nullptr},
    {"ORVO_PELoadModule", Py_ORVO_PELoadModule, METH_VARARGS, nullptr},
    {"ORVO_PEReleaseModule", Py_ORVO_PEReleaseModule, METH_VARARGS, nullptr},
    {"ORVO_PERunFunction", Py_ORVO_PERunFunction, METH_VARARGS, nullptr},
    {"ORVO_PERegisterOrvoEEGen", Py_ORVO_PERegisterOrvoEEGen, METH_NOARGS, nullptr},
    {"ORVO_PECreateCodeBufFromFile", Py_ORVO_PECreateCodeBufFromFile, METH_VARARGS, nullptr},
    {"ORVO_PEFreeCodeBuf", CodeBufCall<ORVO_PEFreeCodeBuf>, METH_VARARGS, nullptr},
    {"ORVO_PERunCodeBuf", CodeBufCall<ORVO_PERunCodeBuf>, METH_VARARGS, nullptr},
    {"ORVO_PECommitCodeBuf", CodeBufCall<ORVO_PECommitCodeBuf>, METH_VARARGS, nullptr},
    {"ORVO_RedirectSysStdOutToDebugWin", RedirectCall<ORVO_RedirectSysStdOutToDebugWin>, METH_VARARGS,
     nullptr},
    {"ORVO_RedirectSysStdErrToDebugWin", RedirectCall<ORVO_RedirectSysStdErrToDebugWin>, METH_VARARGS,
     nullptr},
    {"ORVO_InitParsePyPickle", Py_ORVO_InitParsePyPickle, METH_NOARGS, nullptr},
    {"ORVO_TermParsePyPickle", Py_ORVO_TermParsePyPickle, METH_NOARGS, nullptr},
    {"ORVO_SetLoadXmlFromPack", Py_ORVO_SetLoadXmlFromPack, METH_VARARGS, nullptr},
    {"ORVO_IsLoadXmlFromPack", Py_ORVO_IsLoadXmlFromPack, METH_NOARGS, nullptr},
    {"ORVO_LoadXdbPack", Py_ORVO_LoadXdbPack, METH_VARARGS, "ORVO_LoadXdbPack(path, wait=True) -> bool"},
    {"ORVO_IsLoadingXdbPack", Py_ORVO_IsLoadingXdbPack, METH_NOARGS, nullptr},
    {"ORVO_UnloadAllXdbPack", Py_ORVO_UnloadAllXdbPack, METH_NOARGS, nullptr},
    {nullptr, nullptr, 0, nullptr},
};

PyModuleDef g_orvoModule = {
    PyModuleDef_HEAD_INIT, "_orvo", "The Orvo kernel.", -1, g_functions, nullptr, nullptr, nullptr, nullptr};
PyModuleDef g_packageModule = {PyModuleDef_HEAD_INIT,
                               "halm.orvo",
                               "The Orvo kernel.",
                               -1,
                               g_functions,
                               nullptr,
                               nullptr,
                               nullptr,
                               nullptr};

PyTypeObject* MakeType(PyType_Spec* spec, PyObject* base) {
    return reinterpret_cast<PyTypeObject*>(base != nullptr ? PyType_FromSpecWithBases(spec, base)
                                                           : PyType_FromSpec(spec));
}

// The types are made once per interpreter and shared by both module names.
bool MakeTypes() {
    if (g_pTaskType != nullptr) return true;
    PyRef moduleBases(PyTuple_Pack(1, reinterpret_cast<PyObject*>(&PyModule_Type)));
    g_pTaskType = MakeType(&g_taskSpec, nullptr);
    g_pUDataType = MakeType(&g_udataSpec, nullptr);
    g_pPickleType = MakeType(&g_pickleSpec, nullptr);
    g_pXmlListType = MakeType(&g_xmlListSpec, nullptr);
    g_pXmlElemType = MakeType(&g_xmlElemSpec, nullptr);
    g_pModuleType = moduleBases ? MakeType(&g_moduleSpec, moduleBases.get()) : nullptr;
    if (g_pTaskType && g_pUDataType && g_pPickleType && g_pXmlListType && g_pXmlElemType && g_pModuleType)
        return true;
    KernelPyReleaseTypes();
    return false;
}

bool AddType(PyObject* module, const char* name, PyTypeObject* type) {
    return PyModule_AddObjectRef(module, name, reinterpret_cast<PyObject*>(type)) == 0;
}

}  // namespace

ORVO_CTask* KernelPyTaskOf(PyObject* object) {
    if (object == nullptr || g_pTaskType == nullptr || !PyObject_TypeCheck(object, g_pTaskType))
        return nullptr;
    return reinterpret_cast<PyTaskObject*>(object)->task;
}

PyObject* KernelPyObjectOfTask(ORVO_CTask* task) {
    CPyTask* own = dynamic_cast<CPyTask*>(task);
    return own != nullptr ? own->GetPyObject() : nullptr;
}

void KernelPyReleaseTypes() {
    PyTypeObject** types[] = {&g_pTaskType,    &g_pUDataType,   &g_pPickleType,
                              &g_pXmlListType, &g_pXmlElemType, &g_pModuleType};
    for (PyTypeObject** type : types) {
        if (Py_IsInitialized()) Py_XDECREF(*type);
        *type = nullptr;
    }
}

void KernelPyForgetTypes() {
    g_pTaskType = g_pUDataType = g_pPickleType = g_pXmlListType = g_pXmlElemType = g_pModuleType = nullptr;
}

PyObject* KernelPyCreateOrvoModule(const char* name) {
    if (!MakeTypes()) return nullptr;
    PyRef module(PyModule_Create(std::strcmp(name, "_orvo") == 0 ? &g_orvoModule : &g_packageModule));
    if (!module) return nullptr;
    if (PyObject_SetAttrString(module.get(), "__class__", reinterpret_cast<PyObject*>(g_pModuleType)) != 0)
        return nullptr;
    const bool typed = AddType(module.get(), "ORVO_CTask", g_pTaskType) &&
                       AddType(module.get(), "ORVO_UData", g_pUDataType) &&
                       AddType(module.get(), "ORVO_CPyObjPickle", g_pPickleType) &&
                       AddType(module.get(), "ORVO_CXmlElemList", g_pXmlListType) &&
                       AddType(module.get(), "ORVO_CXmlElem", g_pXmlElemType);
    if (!typed) return nullptr;
    for (size_t i = 0; i < sizeof(kConstantValues) / sizeof(kConstantValues[0]); ++i)
        if (PyModule_AddIntConstant(module.get(), kConstantNames[i], kConstantValues[i]) != 0) return nullptr;
    return module.release();
}

// The module's entry points: "_orvo" from the kernel's own file name, "orvo" for the package
// path "halm.orvo" (the package's orvo.so is the same library), and the name the host calls.
extern "C" __attribute__((visibility("default"))) PyObject* PyInit__orvo() {
    return KernelPyCreateOrvoModule("_orvo");
}

extern "C" __attribute__((visibility("default"))) PyObject* PyInit_orvo() {
    return KernelPyCreateOrvoModule("halm.orvo");
}

extern "C" __attribute__((visibility("default"))) void init_orvo() {
    if (!Py_IsInitialized()) return;
    PyRef module(PyImport_ImportModule("_orvo"));
    if (!module) ORVO_CheckPyError();
}
