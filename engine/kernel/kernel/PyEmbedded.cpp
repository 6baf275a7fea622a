/*
 * Starts and ends the Python interpreter, calls script functions from C++, and lets scripts call
 * C++ functions through numbered entries. Calls into Python go through a module holder whose
 * address serves as the handle. Calls from Python arrive at MultiCall, which unpacks the arguments
 * into slots, runs the chosen entry and builds the answer from further slots. C++ exceptions met
 * below the interpreter are set aside per thread and thrown again once it has returned. An
 * extension module must be set up and filled before it is registered, and registering needs a
 * running interpreter.
 */
#include "kernel/PyInternal.h"
// (the interpreter's header comes first, as it asks)

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "common/ORVO_KernelReport.h"
#include "common/Utility.h"
#include "kernel/Console.h"
#include "kernel/PyEmbedded.h"
#include "kernel/PyScriptHost.h"
#include "platform/Module.h"
#include "platform/Path.h"

extern "C" PyObject* PyInit__orvo();

namespace {

// The C++ exception set aside by KernelPyDeferException. It is kept per thread, so a thread
// rethrows only what was caught on it.
thread_local std::exception_ptr g_deferred;

// The holders behind the handles given out. A handle is looked up here by address before it is
// used, so an unknown one is never dereferenced.
std::vector<CPyEmbeddedModule*> g_holders;

CPyEmbeddedModule* HolderOf(ORVO_HPyModule handle) {
    for (CPyEmbeddedModule* holder : g_holders)
        if (reinterpret_cast<ORVO_HPyModule>(holder) == handle) return holder;
    return nullptr;
}

// The folder that holds the kernel library, where its package "halm" lies beside it.
std::string KernelFolder() {
    const std::string file = platform::ModuleFileOf(reinterpret_cast<const void*>(&ORVO_InitPython));
    const std::size_t slash = file.rfind('/');
    // Without a slash the folder is unknown, and the empty answer makes AddKernelFolderToPath
    // leave the search path alone.
    return slash == std::string::npos ? std::string() : file.substr(0, slash);
}

void AddKernelFolderToPath() {
    const std::string folder = KernelFolder();
    // A borrowed reference: it must not be released here.
    PyObject* path = PySys_GetObject("path");
    if (folder.empty() || path == nullptr || !PyList_Check(path)) return;
    PyRef entry(PyUnicode_DecodeFSDefault(folder.c_str()));
    // The chain ends early when the folder cannot be decoded, is already listed or cannot be
    // inserted. Clearing the error is harmless when there is none. The front position makes this
    // folder win over later entries of the path.
    if (!entry || PySequence_Contains(path, entry.get()) == 1 || PyList_Insert(path, 0, entry.get()) != 0)
        PyErr_Clear();
}

// Method tables and definitions of extension modules released while the interpreter still held
// them: the interpreter's modules point into them until it ends, so they are freed only then.
struct RetiredModule {
    PyMethodDef* methods;
    int methodCount;
    PyModuleDef* definition;
};
std::vector<RetiredModule>& RetiredModules() {
    static std::vector<RetiredModule> s_retired;
    return s_retired;
}

// Frees what AddMethod and Register allocated: the copied names and texts of the filled entries,
// then the table, then the definition. A null table or definition is allowed, as for a module that
// was never set up.
void FreeModuleTables(PyMethodDef* methods, int methodCount, PyModuleDef* definition) {
    for (int i = 0; methods != nullptr && i < methodCount; ++i) {
        OrvoMem_Free(const_cast<char*>(methods[i].ml_name));
        OrvoMem_Free(const_cast<char*>(methods[i].ml_doc));
    }
    OrvoMem_Free(methods);
    delete definition;
}

void OnInterpreterEnd() {
    // The interpreter is gone: what the kernel held of it is forgotten, never released.
    KernelPyForgetTypes();
    KernelPythonForgetObjects();
    // No module object can read these tables any more, so the memory that Release held back can go
    // now.
    for (const RetiredModule& retired : RetiredModules())
        FreeModuleTables(retired.methods, retired.methodCount, retired.definition);
    RetiredModules().clear();
}

// Must be asked before the slot check, because the word itself contains letters that are no units
// and would be refused as a format.
bool IsDynamicFormat(const char* format) {
    return format != nullptr && strcasecmp(format, "dynamic") == 0;
}

// Units a slot holds: integers, floats, texts (arguments take a text's address; results make
// a str of UTF-8 or, for "y", bytes).
const char kArgumentUnits[] = "bBhHiIlkLKnfdpszy";
// Each letter here needs a case in ResultObject; a letter added only to this list would pass the
// check and then fail at the call.
const char kResultUnits[] = "bBhHiIlkLKnfdpszy";

template <typename T>
T SlotAs(const uint64_t& slot) {
    T value;
    // Copies the bytes from the start of the slot, where the called function wrote them through
    // its own type. An int32_t 666 stored in a slot is thus read back as 666, whatever the byte
    // order.
    std::memcpy(&value, &slot, sizeof(T));
    return value;
}

// The interpreter object for one result slot; null (with an error) when it cannot be made.
PyObject* ResultObject(char unit, const uint64_t& slot) {
    switch (unit) {
        // As in the interpreter's own argument parsing, this unit is an unsigned char, so a byte
        // of 255 comes out as 255 and not as -1.
        case 'b':
            return PyLong_FromLong(SlotAs<unsigned char>(slot));
        case 'B':
            return PyLong_FromLong(SlotAs<unsigned char>(slot));
        case 'h':
            return PyLong_FromLong(SlotAs<short>(slot));
        case 'H':
            return PyLong_FromLong(SlotAs<unsigned short>(slot));
        case 'i':
            return PyLong_FromLong(SlotAs<int32_t>(slot));
        case 'I':
            return PyLong_FromUnsignedLong(SlotAs<uint32_t>(slot));
        case 'l':
            return PyLong_FromLong(SlotAs<long>(slot));
        case 'k':
            return PyLong_FromUnsignedLong(SlotAs<unsigned long>(slot));
        case 'L':
            return PyLong_FromLongLong(SlotAs<long long>(slot));
        case 'K':
            return PyLong_FromUnsignedLongLong(SlotAs<unsigned long long>(slot));
        case 'n':
            return PyLong_FromSsize_t(SlotAs<Py_ssize_t>(slot));
        case 'f':
            return PyFloat_FromDouble(SlotAs<float>(slot));
        case 'd':
            return PyFloat_FromDouble(SlotAs<double>(slot));
        case 'p':
            return PyBool_FromLong(SlotAs<int>(slot));
        case 's':
        case 'z':
        case 'y': {
            const char* text = SlotAs<const char*>(slot);
            // A null text becomes None for all three text units. Since slots start zeroed, a
            // result that the function never wrote ends here too.
            if (text == nullptr) Py_RETURN_NONE;
            // Both calls copy the text, so the scratch memory it may lie in can vanish afterwards.
            // Text that is not valid UTF-8 gives null with an error set.
            return unit == 'y' ? PyBytes_FromString(text) : PyUnicode_FromString(text);
        }
        default:
            PyErr_SetString(PyExc_SystemError, "unknown result unit");
            return nullptr;
    }
}

// What the interpreter calls for multi_call. There is a single static module object, so self is
// not needed to find it.
PyObject* OrvoEEGenMultiCall(PyObject* /*self*/, PyObject* args) {
    ORVO_PY_GUARD_BEGIN
    return KernelOrvoEEGen().MultiCall(args);
    ORVO_PY_GUARD_END
}

}  // namespace

// =============================================================================================
// Exceptions and the passage of C++ exceptions across the interpreter

CBasicException::~CBasicException() = default;
const char* CBasicException::what() const {
    return "CBasicException";
}

CPyEmbeddedException::CPyEmbeddedException(const char* message) {
    static const char kPrefix[] = "CPyEmbeddedException: ";
    std::snprintf(m_szMessage, sizeof(m_szMessage), "%s", kPrefix);
    // The prefix takes 22 characters, so a message of up to 233 fits. A longer one is left out
    // whole, and only the prefix remains.
    if (message != nullptr && std::strlen(kPrefix) + std::strlen(message) <= 255)
        std::strncat(m_szMessage, message, sizeof(m_szMessage) - std::strlen(m_szMessage) - 1);
}

const char* CPyEmbeddedException::what() const {
    return m_szMessage;
}

// Call only from inside a catch block, where there is a current exception. The null result
// together with a Python error makes the running script unwind. An error that is already set is
// kept, while an exception deferred earlier on this thread is replaced.
PyObject* KernelPyDeferException() {
    g_deferred = std::current_exception();
    if (!PyErr_Occurred()) PyErr_SetString(PyExc_RuntimeError, "the kernel met a native error");
    return nullptr;
}

bool KernelPyHasDeferred() {
    return static_cast<bool>(g_deferred);
}

void KernelPyRethrowDeferred() {
    if (!g_deferred) return;
    // Taken out and cleared before the throw, so the same exception is not thrown again by the
    // next call. The Python error that carried it through the interpreter is dropped as well.
    std::exception_ptr kept = g_deferred;
    g_deferred = nullptr;
    if (Py_IsInitialized()) PyErr_Clear();
    std::rethrow_exception(kept);
}

// The returned pointer belongs to the object and lasts only as long as it does. Null always comes
// with a Python error set, either for a wrong type or for a string that cannot be encoded.
const char* KernelPyText(PyObject* object) {
    if (object != nullptr && PyUnicode_Check(object)) return PyUnicode_AsUTF8(object);
    if (object != nullptr && PyBytes_Check(object)) return PyBytes_AS_STRING(object);
    PyErr_SetString(PyExc_TypeError, "a text (str or bytes) is required");
    return nullptr;
}

// =============================================================================================
// Interpreter

void ORVO_InitPython() {
    if (Py_IsInitialized()) return;
    // The table of built-in modules outlives the interpreter: the kernel's module goes in once.
    static bool s_bBuiltIn = false;
    if (!s_bBuiltIn) {
        // The interpreter accepts additions to this table only before it starts.
        if (PyImport_AppendInittab("_orvo", &PyInit__orvo) != 0) ORVO_KERNEL_FATAL();
        s_bBuiltIn = true;
    }
    PyConfig config;
    PyConfig_InitPythonConfig(&config);
    // The host keeps its own signal handling; the program's own path lets the interpreter find
    // the standard library that belongs to the library it was linked with.
    config.install_signal_handlers = 0;
    // The host's command line is not to be read as interpreter options.
    config.parse_argv = 0;
    const std::string program = platform::ExecutablePath();
    PyStatus status = PyConfig_SetBytesString(&config, &config.program_name, program.c_str());
    // Goes on only if the program name was accepted, so status keeps the first failure for the
    // message below.
    if (!PyStatus_Exception(status)) status = Py_InitializeFromConfig(&config);
    PyConfig_Clear(&config);
    if (PyStatus_Exception(status)) {
        ORVO_KERNEL_PRINT("ORVO: Python could not start[%s].\n", status.err_msg ? status.err_msg : "");
        ORVO_KERNEL_FATAL();
    }
    AddKernelFolderToPath();
    // Registered at each start, because the ending interpreter calls the function once and then
    // drops it.
    Py_AtExit(&OnInterpreterEnd);
}

void ORVO_TermPython() {
    if (!Py_IsInitialized()) return;
    // References have to be released while the interpreter still lives. Once it has ended,
    // OnInterpreterEnd can only forget them.
    KernelPythonReleaseObjects();
    Py_FinalizeEx();
}

bool KernelIsPythonRunning() {
    return Py_IsInitialized() != 0;
}

bool ORVO_ImportPyModule(const char* name) {
    if (!Py_IsInitialized() || name == nullptr) return false;
    // The reference is dropped on return; the interpreter's module table keeps the imported
    // module.
    PyRef module(PyImport_ImportModule(name));
    KernelPyRethrowDeferred();
    // A failed import is not reported here, and leaves no error behind for the next script.
    if (!module) PyErr_Clear();
    return static_cast<bool>(module);
}

// =============================================================================================
// PE API

bool CPyEmbeddedModule::Load(const char* name) {
    if (name == nullptr) ORVO_KERNEL_FATAL();
    // A holder takes one module; loading again into a filled holder is refused.
    if (!Py_IsInitialized() || m_pModule != nullptr) return false;
    PyObject* module = PyImport_ImportModule(name);
    KernelPyRethrowDeferred();
    if (module == nullptr) {
        ORVO_CheckPyError();
        ORVO_KERNEL_PRINT("PyImport_ImportModule Fail[moudle=%s].\n", name);
        return false;
    }
    // The holder keeps a borrowed pointer, which rests on the module staying in the interpreter's
    // module table.
    Py_DECREF(module);
    m_pModule = module;
    return true;
}

// Returns false only when there was nothing to call: no module, or no callable of that name. A
// function that raised, returned None or gave no usable integer still counts as called, and
// *result then keeps the value the caller preset.
bool CallPyFunction(CPyEmbeddedModule* holder, const char* function, int* result, const char* format, ...) {
    if (function == nullptr) ORVO_KERNEL_FATAL();
    PyObject* module = holder != nullptr ? holder->GetModule() : nullptr;
    if (module == nullptr || !Py_IsInitialized()) {
        ORVO_KERNEL_PRINT("m_pModule is NULL in CallPyFunction.\n");
        return false;
    }
    if (!PyModule_Check(module)) {
        ORVO_KERNEL_PRINT("PyModule_Check Fail in CallPyFunction.\n");
        return false;
    }
    PyRef callable(PyObject_GetAttrString(module, function));
    // A missing function is an ordinary answer here, so the lookup error is cleared without a
    // message.
    if (!callable || !PyCallable_Check(callable.get())) {
        PyErr_Clear();
        return false;
    }
    PyRef arguments;
    if (format != nullptr && format[0] != '\0') {
        va_list list;
        va_start(list, format);
        arguments = PyRef(Py_VaBuildValue(format, list));
        va_end(list);
        // One unit builds a bare value; the call takes a tuple.
        if (arguments && !PyTuple_Check(arguments.get())) arguments = PyRef(PyTuple_Pack(1, arguments.get()));
    }
    PyRef answer;
    // When the arguments could not be built the function is not called at all; it must not run
    // without the arguments it expects. The empty answer leads to the error report below.
    if (format != nullptr && format[0] != '\0' && !arguments)
        answer = PyRef();
    else
        answer = PyRef(arguments ? PyObject_CallObject(callable.get(), arguments.get())
                                 : PyObject_CallNoArgs(callable.get()));
    // Comes before the answer is examined, because a script may have caught the Python error and
    // returned normally while the C++ exception is still waiting.
    KernelPyRethrowDeferred();
    if (!answer) {
        const CPyEmbeddedException failure("PyEval_CallObject Exception in CallPyFunction.");
        ORVO_CheckPyError();
        ORVO_KERNEL_PRINT("%s\n", failure.what());
        return true;
    }
    if (answer.get() == Py_None) {
        ORVO_KERNEL_PRINT("No return in embedded PyFunction\n");
        return true;
    }
    if (result == nullptr) return true;
    int overflow = 0;
    // With an overflow pointer the conversion reports a too large number there instead of raising.
    // Where long has 64 bits, 2147483648 converts without overflow, and the range test below is
    // what refuses it. A Python True passes as 1, since bool is an int.
    const long value = PyLong_Check(answer.get()) ? PyLong_AsLongAndOverflow(answer.get(), &overflow) : 0;
    if (!PyLong_Check(answer.get()) || overflow != 0 || value < INT32_MIN || value > INT32_MAX) {
        // Not an integer of 32 bits: the result stays as preset rather than a cut value.
        PyErr_Format(PyExc_TypeError, "%s() did not return an integer of 32 bits", function);
        ORVO_CheckPyError();
        return true;
    }
    *result = static_cast<int>(value);
    return true;
}

ORVO_HPyModule ORVO_PELoadModule(const char* name) {
    CPyEmbeddedModule* holder = new CPyEmbeddedModule;
    bool loaded = false;
    try {
        loaded = holder->Load(name);
    } catch (...) {
        // Load can rethrow a deferred exception, and the holder is not yet in g_holders, so nobody
        // else could delete it.
        delete holder;
        throw;
    }
    if (!loaded) {
        delete holder;
        return 0;
    }
    g_holders.push_back(holder);
    return reinterpret_cast<ORVO_HPyModule>(holder);
}

bool ORVO_PEReleaseModule(ORVO_HPyModule handle) {
    // A handle that was already released is no longer in the list and gives false.
    CPyEmbeddedModule* holder = HolderOf(handle);
    if (holder == nullptr) return false;
    for (size_t i = 0; i < g_holders.size(); ++i)
        if (g_holders[i] == holder) g_holders.erase(g_holders.begin() + static_cast<long>(i));
    holder->Clear();
    delete holder;
    return true;
}

int ORVO_PERunFunction(ORVO_HPyModule handle, const char* function) {
    CPyEmbeddedModule* holder = HolderOf(handle);
    if (holder == nullptr) {
        ORVO_KERNEL_PRINT("ORVO: p_module is NULL in ORVO_PERunFunction.\n");
        return -10000;
    }
    // This preset survives when the function ran but gave no 32-bit integer. So -9999 means called
    // without a usable result, and -10000 means not called. A script that returns either number
    // itself cannot be told apart from these.
    int result = -9999;
    if (!CallPyFunction(holder, function, &result, nullptr)) return -10000;
    return result;
}

int ORVO_PERunFunction(ORVO_HPyModule handle, const char* function, int a, int b) {
    CPyEmbeddedModule* holder = HolderOf(handle);
    if (holder == nullptr) return -10000;
    int result = -9999;
    // Two units build a tuple directly, so a and b arrive as two separate arguments.
    if (!CallPyFunction(holder, function, &result, "ii", a, b)) return -10000;
    return result;
}

void KernelForgetPyModuleHolders() {
    // The holders stay in g_holders, so their handles are still recognised and can be released
    // later.
    for (CPyEmbeddedModule* holder : g_holders) holder->Clear();
}

void ORVO_PERegisterOrvoEEGen() {
    if (!KernelOrvoEEGen().Register()) ORVO_KERNEL_FATAL();
}

// =============================================================================================
// Embedded extension modules

bool PyEmbeddedIsSlotFormat(const char* format, bool result) {
    // Each accepted letter fills exactly one slot, so the length of a format is also its number of
    // values: "iisis" stands for five. Modifiers such as # or | are refused because they would
    // break that rule. The empty format is valid.
    if (format == nullptr) return false;
    const size_t length = std::strlen(format);
    if (length > PYEE_FORMAT_MAX) return false;
    const char* units = result ? kResultUnits : kArgumentUnits;
    for (size_t i = 0; i < length; ++i)
        if (std::strchr(units, format[i]) == nullptr) return false;
    return true;
}

// An empty module. A null m_pMethods is what marks it as not set up, and Setup, AddMethod and
// Register all test for it.
CPyEmbeddedExtModule::CPyEmbeddedExtModule()
    : m_bRegistered(false),
      m_szName(),
      m_pMethods(nullptr),
      m_nMethodCapacity(0),
      m_nMethodsAdded(0),
      m_pMultiCalls(nullptr),
      m_nMultiCallCount(0),
      m_pModuleDef(nullptr) {}

CPyEmbeddedExtModule::~CPyEmbeddedExtModule() {
    Release();
}

void CPyEmbeddedExtModule::Release() {
    // A created module points at its method table and definition for as long as the
    // interpreter may keep it: those wait for its end. Otherwise they go.
    PyModuleDef* definition = static_cast<PyModuleDef*>(m_pModuleDef);
    if (m_bRegistered && Py_IsInitialized())
        RetiredModules().push_back({m_pMethods, m_nMethodsAdded, definition});
    else
        FreeModuleTables(m_pMethods, m_nMethodsAdded, definition);
    // The interpreter never points at the entries, so they need not wait for its end.
    KernelDeleteArray(m_pMultiCalls, static_cast<unsigned>(m_nMultiCallCount));
    // Back to the constructed state, which allows a new Setup and makes a second Release find
    // nothing to free.
    m_bRegistered = false;
    m_szName[0] = '\0';
    m_pMethods = nullptr;
    m_nMethodCapacity = 0;
    m_nMethodsAdded = 0;
    m_pMultiCalls = nullptr;
    m_nMultiCallCount = 0;
    m_pModuleDef = nullptr;
}

bool CPyEmbeddedExtModule::Setup(const char* name, int multiCallCount, PyEmbeddedMethod multiCall,
                                 int furtherMethods) {
    if (name == nullptr || name[0] == '\0' || std::strlen(name) > PYEE_NAME_MAX) ORVO_KERNEL_FATAL();
    if (multiCallCount < 0 || furtherMethods < 0) ORVO_KERNEL_FATAL();
    // Already set up: the existing table is kept, and only Release makes room for another one.
    if (m_pMethods != nullptr) return false;
    std::snprintf(m_szName, sizeof(m_szName), "%s", name);
    // multi_call takes one place of its own. With one entry and no further methods the capacity is
    // 1 and the table has 2 places; the last stays zeroed as the end mark that the interpreter
    // looks for.
    m_nMethodCapacity = furtherMethods + (multiCallCount > 0 ? 1 : 0);
    m_pMethods = static_cast<PyMethodDef*>(OrvoMem_ClearedAlloc(
        static_cast<int>(sizeof(PyMethodDef) * static_cast<size_t>(m_nMethodCapacity + 1))));
    if (m_pMethods == nullptr) ORVO_KERNEL_FATAL();
    m_nMethodsAdded = 0;
    // A module without numbered entries gets no multi_call, and its m_pMultiCalls stays null.
    if (multiCallCount == 0) return true;
    if (multiCall == nullptr) ORVO_KERNEL_FATAL();
    if (!AddMethod("multi_call", multiCall, "Default Extended Method.")) ORVO_KERNEL_FATAL();
    m_pMultiCalls = KernelNewArray<CPyEmbeddedMultiCallEntry>(static_cast<unsigned>(multiCallCount));
    m_nMultiCallCount = multiCallCount;
    return true;
}

bool CPyEmbeddedExtModule::AddMethod(const char* name, PyEmbeddedMethod function, const char* doc) {
    if (name == nullptr || function == nullptr) ORVO_KERNEL_FATAL();
    // The table cannot grow: the interpreter will point into it, and its size was settled in
    // Setup.
    if (m_pMethods == nullptr || m_nMethodsAdded >= m_nMethodCapacity) return false;
    if (name[0] == '\0') ORVO_KERNEL_FATAL();
    PyMethodDef& method = m_pMethods[m_nMethodsAdded];
    // Name and text are copied, so the caller's strings need not outlive the call.
    // FreeModuleTables frees the copies.
    method.ml_name = OrvoMem_CopyString(name);
    method.ml_doc = OrvoMem_CopyString(doc != nullptr ? doc : "unknown");
    if (method.ml_name == nullptr || method.ml_doc == nullptr) ORVO_KERNEL_FATAL();
    method.ml_meth = function;
    // The function receives its positional arguments as one tuple, which is what MultiCall takes
    // apart.
    method.ml_flags = METH_VARARGS;
    ++m_nMethodsAdded;
    return true;
}

bool CPyEmbeddedExtModule::SetMultiCallFunc(int index, PyEmbeddedExtFunc function, const char* argFormat,
                                            const char* resultFormat) {
    if (m_pMultiCalls == nullptr) return false;
    if (index < 0 || index >= m_nMultiCallCount || function == nullptr) ORVO_KERNEL_FATAL();
    if (argFormat == nullptr || resultFormat == nullptr) ORVO_KERNEL_FATAL();
    if (std::strlen(argFormat) > PYEE_FORMAT_MAX || std::strlen(resultFormat) > PYEE_FORMAT_MAX)
        ORVO_KERNEL_FATAL();
    // Only the argument format may be dynamic; the result format must always consist of units.
    const bool dynamic = IsDynamicFormat(argFormat);
    if ((!dynamic && !PyEmbeddedIsSlotFormat(argFormat, false)) ||
        !PyEmbeddedIsSlotFormat(resultFormat, true))
        ORVO_KERNEL_FATAL();
    CPyEmbeddedMultiCallEntry& entry = m_pMultiCalls[index];
    entry.func = function;
    std::snprintf(entry.argFormat, sizeof(entry.argFormat), "%s", argFormat);
    std::snprintf(entry.resultFormat, sizeof(entry.resultFormat), "%s", resultFormat);
    // A dynamic entry learns its count from the script at each call, so 0 is only its starting
    // value.
    entry.argCount = dynamic ? 0 : static_cast<int32_t>(std::strlen(argFormat));
    entry.resultCount = static_cast<int32_t>(std::strlen(resultFormat));
    return true;
}

const CPyEmbeddedMultiCallEntry* CPyEmbeddedExtModule::GetMultiCallEntry(int index) const {
    // Asking for an unknown entry is harmless and gives null, whereas calling one in
    // CallMultiCallFunc is fatal.
    if (m_pMultiCalls == nullptr || index < 0 || index >= m_nMultiCallCount) return nullptr;
    return &m_pMultiCalls[index];
}

bool CPyEmbeddedExtModule::Register() {
    if (!Py_IsInitialized() || m_bRegistered || m_pMethods == nullptr) return false;
    // All the places announced in Setup must be filled, so a forgotten AddMethod shows up as a
    // refused registration.
    if (m_nMethodsAdded != m_nMethodCapacity) return false;
    // The size of -1 tells the interpreter that the module keeps its state in globals and not per
    // module object.
    PyModuleDef* definition = new PyModuleDef{
        PyModuleDef_HEAD_INIT, m_szName, nullptr, -1, m_pMethods, nullptr, nullptr, nullptr, nullptr};
    PyRef module(PyModule_Create(definition));
    PyObject* modules = PyImport_GetModuleDict();
    // Creating a module does not make it importable; the entry in the module table does. The table
    // takes a reference of its own, so the local one may go.
    if (!module || modules == nullptr || PyDict_SetItemString(modules, m_szName, module.get()) != 0) {
        PyErr_Clear();
        delete definition;
        return false;
    }
    m_pModuleDef = definition;
    m_bRegistered = true;
    return true;
}

int32_t CPyEmbeddedExtModule::CallMultiCallFunc(int index, char* scratch, void** slots) {
    if (m_pMultiCalls == nullptr || index < 0 || index >= m_nMultiCallCount) ORVO_KERNEL_FATAL();
    const CPyEmbeddedMultiCallEntry& entry = m_pMultiCalls[index];
    // An entry that was counted in Setup but never given a function.
    if (entry.func == nullptr) ORVO_KERNEL_FATAL();
    return entry.func(entry.argCount, entry.resultCount, scratch, slots);
}

// Scripts call multi_call(number, arguments...), or multi_call(number, format, arguments...) for a
// dynamic entry. For example, multi_call(0, "ff", 1.5, 2.25) on OrvoEEGen sums to 3.75 and returns
// the tuple of 3, 555, 666, the first text, 777 and the second text.
PyObject* CPyEmbeddedExtModule::MultiCall(PyObject* args) {
    try {
        const Py_ssize_t count = args != nullptr && PyTuple_Check(args) ? PyTuple_GET_SIZE(args) : 0;
        if (count < 1) throw CPyEmbeddedException("No enough parameter in MultiCall.");
        int number = 0;
        {
            PyRef head(PyTuple_GetSlice(args, 0, 1));
            if (!head || !PyArg_ParseTuple(head.get(), "i", &number))
                throw CPyEmbeddedException("PyArg_ParseTuple raise Exception 1.");
        }
        // Also catches a module without entries, whose count is 0, before the null table is
        // indexed.
        if (number < 0 || number >= m_nMultiCallCount)
            throw CPyEmbeddedException("MultiCall func_no is invalid.");
        CPyEmbeddedMultiCallEntry& entry = m_pMultiCalls[number];
        char format[PYEE_FORMAT_MAX + 1] = {};
        PyRef parameters;
        if (!IsDynamicFormat(entry.argFormat)) {
            // The extra one is the entry number itself.
            if (count != entry.argCount + 1) throw CPyEmbeddedException("MultiCall parameter is invalid.");
            std::snprintf(format, sizeof(format), "%s", entry.argFormat);
            parameters = PyRef(PyTuple_GetSlice(args, 1, count));
        } else {
            const char* given = nullptr;
            PyRef second(PyTuple_GetSlice(args, 1, 2));
            if (!second || !PyArg_ParseTuple(second.get(), "s", &given))
                throw CPyEmbeddedException("PyArg_ParseTuple raise Exception 2.");
            // A format from a script: only units that one slot holds, at most one per slot.
            if (!PyEmbeddedIsSlotFormat(given, false))
                throw CPyEmbeddedException("MultiCall format is invalid.");
            std::snprintf(format, sizeof(format), "%s", given);
            // Stored in the entry because CallMultiCallFunc reads the count from there. In the
            // example "ff" gives 2, and the count of 4 equals 2 + 2: number, format and two
            // floats.
            entry.argCount = static_cast<int32_t>(std::strlen(format));
            if (count != entry.argCount + 2) throw CPyEmbeddedException("MultiCall parameter is invalid.");
            parameters = PyRef(PyTuple_GetSlice(args, 2, count));
        }
        // The first half takes the arguments, the second half the results. Zeroing gives an
        // unwritten result the value 0, or None for a text.
        uint64_t slots[PYEE_SLOT_NUM * 2] = {};
        void* pointers[PYEE_SLOT_NUM * 2];
        for (unsigned i = 0; i < PYEE_SLOT_NUM * 2; ++i) pointers[i] = &slots[i];
        if (!parameters ||
            !PyArg_ParseTuple(parameters.get(), format, pointers[0], pointers[1], pointers[2], pointers[3],
                              pointers[4], pointers[5], pointers[6], pointers[7], pointers[8], pointers[9]))
            throw CPyEmbeddedException("PyArg_ParseTuple raise Exception 3.");
        // Working memory for the function. Result texts may lie in it because they are copied into
        // Python objects before this frame ends.
        char scratch[PYEE_SCRATCH_SIZE] = {};
        const int32_t value = CallMultiCallFunc(number, scratch, pointers);
        const char* units = entry.resultFormat;
        const size_t results = std::strlen(units);
        // Without result units the script gets the bare return value and not a tuple of one.
        if (results == 0) return PyLong_FromLong(value);
        PyRef tuple(PyTuple_New(static_cast<Py_ssize_t>(results + 1)));
        if (!tuple) throw CPyEmbeddedException("Py_BuildValue failed in MultiCall.");
        PyTuple_SET_ITEM(tuple.get(), 0, PyLong_FromLong(value));
        for (size_t i = 0; i < results; ++i) {
            PyObject* item = ResultObject(units[i], slots[PYEE_SLOT_NUM + i]);
            if (item == nullptr) {
                ORVO_CheckPyError();
                throw CPyEmbeddedException("Py_BuildValue failed in MultiCall.");
            }
            // Takes over the reference to item, so it must not be released here as well.
            PyTuple_SET_ITEM(tuple.get(), static_cast<Py_ssize_t>(i + 1), item);
        }
        return tuple.release();
    } catch (const CPyEmbeddedException& failure) {
        // Only this exception type ends here: it is printed and the script gets None, with no
        // Python error. Any other C++ exception passes on to the caller.
        PyErr_Clear();
        ORVO_KERNEL_PRINT("%s\n", failure.what());
    }
    Py_RETURN_NONE;
}

// =============================================================================================
// OrvoEEGen

CPyEmbeddedExtModule& KernelOrvoEEGen() {
    static CPyEmbeddedExtModule s_module;
    return s_module;
}

// Has to run before ORVO_PERegisterOrvoEEGen, since Register refuses a module without a method
// table. A second call is fatal, because Setup then returns false.
void KernelDefineOrvoEEGen() {
    CPyEmbeddedExtModule& module = KernelOrvoEEGen();
    if (!module.Setup("OrvoEEGen", 1, &OrvoEEGenMultiCall, 0)) ORVO_KERNEL_FATAL();
    if (!module.SetMultiCallFunc(0, &PEME_MultiCall_Test, "dynamic", "iisis")) ORVO_KERNEL_FATAL();
}

// Every argument slot is read as a float, so a script should pass a format made of f units only.
int32_t PEME_MultiCall_Test(int32_t argCount, int32_t resultCount, char* scratch, void** slots) {
    static const char kText1[] = "Return from embedded extfunc 1.\n";
    static const char kText2[] = "Return from embedded extfunc 2.\n";
    float sum = 0.0f;
    for (int32_t i = 0; i < argCount && i < static_cast<int32_t>(PYEE_SLOT_NUM); ++i) {
        float value;
        std::memcpy(&value, slots[i], sizeof(value));
        ORVO_KERNEL_PRINT("args[%d]=%f\n", i, static_cast<double>(value));
        sum += value;
    }
    ORVO_KERNEL_PRINT("PEME_MultiCall_Test result_num=%d\n", resultCount);
    // The cases match the result format "iisis" given in KernelDefineOrvoEEGen, and a format with
    // more units would reach the fatal default. The slot types here and the letters there must be
    // changed together.
    for (int32_t i = 0; i < resultCount; ++i) {
        void* slot = slots[PYEE_SLOT_NUM + static_cast<unsigned>(i)];
        switch (i) {
            case 0:
                *static_cast<int32_t*>(slot) = 555;
                break;
            case 1:
                *static_cast<int32_t*>(slot) = 666;
                break;
            case 2:
                // The text goes into the caller's scratch memory, and the slot receives only its
                // address. The second text starts at 1024, so the two do not overlap.
                std::memcpy(scratch + 512, kText1, sizeof(kText1));
                *static_cast<const char**>(slot) = scratch + 512;
                break;
            case 3:
                *static_cast<int32_t*>(slot) = 777;
                break;
            case 4:
                std::memcpy(scratch + 1024, kText2, sizeof(kText2));
                *static_cast<const char**>(slot) = scratch + 1024;
                break;
            default:
                ORVO_KERNEL_PRINT("PEME_MultiCall_Test i=%d\n", i);
                ORVO_KERNEL_FATAL();
        }
    }
    ORVO_KERNEL_PRINT("embedded test[args_num=%d][sum=%f]\n", argCount, static_cast<double>(sum));
    // Cuts off the fraction: 3.75 becomes 3.
    return static_cast<int32_t>(sum);
}
