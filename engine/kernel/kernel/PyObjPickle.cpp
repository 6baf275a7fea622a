/*
 * Turns pickled text into Python objects that native code can read, taking plain data only, and
 * converts those objects to C values. ORVO_InitParsePyPickle must first set up two shared
 * callables, a stream maker and the restricted loader. An ORVO_CPyObjPickle then goes through
 * Setup, CreateObj, reads and DestroyObj or Release. GetObj lends an object while the
 * CloneObjMember overloads give a new reference that the caller hands back through
 * ReleaseObjMember. Unusable input shows as false, null or a short count, with the Python error
 * cleared, while broken internal state is fatal.
 */
#include "kernel/PyInternal.h"
// (the interpreter's header comes first, as it asks)

#include <climits>
#include <cstring>

#include "common/ORVO_KernelReport.h"
#include "kernel/Console.h"
#include "kernel/PyObjPickle.h"

namespace {

// Owned references shared by all pickle objects: the BytesIO type and the "load" function of the
// source below. Both are null until ORVO_InitParsePyPickle succeeds, and CreateObj refuses to work
// while either is.
PyObject* g_pStream = nullptr;
PyObject* g_pLoad = nullptr;

// The loader: an unpickler whose every global lookup is refused except the few builders of
// plain data, each taking only what plain data needs. Text pickles keep their byte strings as
// bytes. It is the interpreter's unpickler written in Python, which reads a counted item only
// as far as the data go, where the native one would first make room for whatever length the
// data claim; byte arrays (the one item it makes room for first) and outside buffers are not
// plain data and are refused, and so is every way of setting an attribute (BUILD), which could
// change the builders themselves and so what later loads give.
//
// Nesting is bounded: a tuple is refused as it is made once it nests more than kMaxDepth
// tuples (hashing one, as a dict key or a set item, recurses through every level on the
// processor's stack), and the whole result once anything in it nests deeper. What is returned
// is checked to be plain data through and through, without recursion and visiting each shared
// object once.
const char kLoaderSource[] =
    "import pickle\n"
    "_MAX_DEPTH = 100\n"
    "def _plain_bytes(text=None, encoding=None):\n"
    "    if text is None and encoding is None:\n"
    "        return b''\n"
    "    if type(text) is not str or encoding not in ('latin1', 'latin-1'):\n"
    "        raise pickle.UnpicklingError('bytes are built only from latin-1 text')\n"
    "    return text.encode('latin-1')\n"
    "def _plain_set(items=()):\n"
    "    if type(items) not in (list, tuple):\n"
    "        raise pickle.UnpicklingError('a set is built only from a list or a tuple')\n"
    "    return set(items)\n"
    "_BUILDERS = {\n"
    "    ('builtins', 'set'): _plain_set, ('__builtin__', 'set'): _plain_set,\n"
    "    ('builtins', 'bytes'): _plain_bytes, ('__builtin__', 'bytes'): _plain_bytes,\n"
    "    ('_codecs', 'encode'): _plain_bytes,\n"
    "}\n"
    "_LEAVES = frozenset((type(None), bool, int, float, str, bytes))\n"
    "_CONTAINERS = frozenset((tuple, list, dict, set))\n"
    "def _too_deep():\n"
    "    return pickle.UnpicklingError('pickled data may nest at most %d deep' % _MAX_DEPTH)\n"
    "def _refuse(unpickler):\n"
    "    raise pickle.UnpicklingError('pickled data may hold only plain data')\n"
    "def _refuse_build(unpickler):\n"
    "    raise pickle.UnpicklingError('pickled data may not set attributes')\n"
    "def _bounded_tuple(load):\n"
    "    def load_bounded(unpickler):\n"
    "        load(unpickler)\n"
    "        unpickler._tuple_made(unpickler.stack[-1])\n"
    "    return load_bounded\n"
    "def _children(obj):\n"
    "    return (*obj.keys(), *obj.values()) if type(obj) is dict else obj\n"
    "def _check_plain(root):\n"
    "    heights = {}\n"
    "    on_path = set()\n"
    "    todo = [(root, False)]\n"
    "    while todo:\n"
    "        obj, leaving = todo.pop()\n"
    "        kind = type(obj)\n"
    "        if kind in _LEAVES:\n"
    "            continue\n"
    "        if kind not in _CONTAINERS:\n"
    "            raise pickle.UnpicklingError('pickled data may hold only plain data, not %s' % "
    "kind.__name__)\n"
    "        key = id(obj)\n"
    "        if leaving:\n"
    "            on_path.discard(key)\n"
    "            height = 1 + max((heights.get(id(c), 0) for c in _children(obj)), default=0)\n"
    "            if height > _MAX_DEPTH:\n"
    "                raise _too_deep()\n"
    "            heights[key] = height\n"
    "        elif key not in heights and key not in on_path:\n"
    "            on_path.add(key)\n"
    "            todo.append((obj, True))\n"
    "            todo.extend((c, False) for c in _children(obj))\n"
    "    return root\n"
    "class PlainUnpickler(pickle._Unpickler):\n"
    "    dispatch = dict(pickle._Unpickler.dispatch)\n"
    "    dispatch[pickle.BYTEARRAY8[0]] = _refuse\n"
    "    dispatch[pickle.NEXT_BUFFER[0]] = _refuse\n"
    "    dispatch[pickle.READONLY_BUFFER[0]] = _refuse\n"
    "    dispatch[pickle.FROZENSET[0]] = _refuse\n"
    "    dispatch[pickle.BUILD[0]] = _refuse_build\n"
    "    for _code in (pickle.TUPLE, pickle.TUPLE1, pickle.TUPLE2, pickle.TUPLE3):\n"
    "        dispatch[_code[0]] = _bounded_tuple(dispatch[_code[0]])\n"
    "    del _code\n"
    "    def __init__(self, stream):\n"
    "        super().__init__(stream, encoding='bytes')\n"
    "        self._tuple_depths = {}\n"
    "    def _tuple_made(self, made):\n"
    "        depth = 1\n"
    "        for item in made:\n"
    "            if type(item) is tuple:\n"
    "                depth = max(depth, self._tuple_depths.get(id(item), (None, 1))[1] + 1)\n"
    "        if depth > _MAX_DEPTH:\n"
    "            raise _too_deep()\n"
    "        # The tuple is kept with its depth, so that its address names no other object.\n"
    "        self._tuple_depths[id(made)] = (made, depth)\n"
    "    def find_class(self, module, name):\n"
    "        builder = _BUILDERS.get((module, name))\n"
    "        if builder is None:\n"
    "            raise pickle.UnpicklingError('pickled data may hold only plain data, not %s.%s' % (module, "
    "name))\n"
    "        return builder\n"
    "    def persistent_load(self, pid):\n"
    "        raise pickle.UnpicklingError('pickled data may not refer to outside objects')\n"
    "def load(stream):\n"
    "    return _check_plain(PlainUnpickler(stream).load())\n";

// The longest pickled text taken. Objects made from it stay within a few hundred times its
// size, so the bound keeps a hostile text from taking memory without limit.
constexpr size_t kMaxPickleText = size_t(1) << 20;

// Gives a new reference whichever way the name is found. The dict lookup lends its result, so that
// branch adds a reference, while the attribute lookup already returns one of its own. An owner
// that is not a module, a missing name and a value that cannot be called all end as null with no
// Python error pending.
PyObject* CallableOf(PyObject* owner, const char* name, bool fromDict) {
    PyObject* found = nullptr;
    if (fromDict) {
        found = PyDict_GetItemString(owner, name);
        Py_XINCREF(found);
    } else if (PyModule_Check(owner)) {
        found = PyObject_GetAttrString(owner, name);
    }
    if (found == nullptr || !PyCallable_Check(found)) {
        Py_XDECREF(found);
        PyErr_Clear();
        return nullptr;
    }
    return found;
}

// Converts one object by a single format unit; out must point to the C type which that unit
// writes. A failed conversion clears the Python error, since a pending one would surface in some
// later, unrelated interpreter call. With "i", 3000000000 does not fit and gives false.
bool ParseOne(PyObject* object, const char* format, void* out) {
    if (object == nullptr || out == nullptr) return false;
    if (PyArg_Parse(object, format, out)) return true;
    PyErr_Clear();
    return false;
}

// Single units (at most two, one per output) that write plain values; "#" forms are handled
// apart since their length is an int here.
bool IsSimpleFormat(const char* format) {
    const size_t length = std::strlen(format);
    if (length == 0 || length > 2) return false;
    // Modifiers are missing from the list on purpose of the check: "O&" would make the parser call
    // the first output as a converter function, and "es" would expect further arguments, so both
    // are refused here.
    for (size_t i = 0; i < length; ++i)
        if (std::strchr("bBhHiIlkLKnfdpszyOC", format[i]) == nullptr) return false;
    return true;
}

}  // namespace

// =============================================================================================
// Module functions

bool ORVO_InitParsePyPickle() {
    if (!Py_IsInitialized()) return false;
    // Each callable is made only when it is still null, so a repeated call costs nothing and a
    // call after a failure resumes at the part that failed.
    if (g_pStream == nullptr) {
        PyRef io(PyImport_ImportModule("io"));
        if (!io || (g_pStream = CallableOf(io.get(), "BytesIO", false)) == nullptr) {
            PyErr_Clear();
            return false;
        }
    }
    if (g_pLoad == nullptr) {
        PyRef globals(PyDict_New());
        // The builtins are lent by the interpreter and the dict takes its own reference. They must
        // be there before the source runs, as it uses names such as set, type and super.
        if (!globals || PyDict_SetItemString(globals.get(), "__builtins__", PyEval_GetBuiltins()) != 0) {
            PyErr_Clear();
            return false;
        }
        // One dict serves as both globals and locals, so the functions and classes the source
        // defines can find each other by name when they run later.
        PyRef ran(PyRun_String(kLoaderSource, Py_file_input, globals.get(), globals.get()));
        // The function keeps its globals dict alive, so holding "load" alone is enough to keep the
        // builders and the unpickler class after the local reference goes.
        if (!ran || (g_pLoad = CallableOf(globals.get(), "load", true)) == nullptr) {
            ORVO_CheckPyError();
            return false;
        }
    }
    return true;
}

// Must run while the interpreter is still up for the references to be given back. Once it has
// ended, the pointers are only dropped, since touching the objects would reach into memory that is
// gone.
void ORVO_TermParsePyPickle() {
    if (Py_IsInitialized()) {
        Py_XDECREF(g_pStream);
        Py_XDECREF(g_pLoad);
    }
    g_pStream = nullptr;
    g_pLoad = nullptr;
}

// Drops the pointers without releasing them, for the case where the interpreter has already ended
// and taken the objects with it. A later ORVO_InitParsePyPickle then makes new ones.
void KernelForgetPyPickle() {
    g_pStream = nullptr;
    g_pLoad = nullptr;
}

// =============================================================================================
// ORVO_CPyObjPickle

ORVO_CPyObjPickle::ORVO_CPyObjPickle() : m_ppObjects(nullptr), m_nCount(0), m_nCapacity(0) {}

// May run after the interpreter has ended: DestroyObj then skips the reference counts and the
// array is still freed.
ORVO_CPyObjPickle::~ORVO_CPyObjPickle() {
    Release();
}

// Works once per life of the array: a second call returns false until Release has run. The slots
// must start as null, because DestroyObj looks at every one of them up to the capacity.
bool ORVO_CPyObjPickle::Setup(unsigned capacity) {
    if (capacity == 0 || m_ppObjects != nullptr) return false;
    m_ppObjects =
        static_cast<PyObject**>(OrvoMem_ClearedAlloc(static_cast<int>(sizeof(PyObject*) * capacity)));
    if (m_ppObjects == nullptr) ORVO_KERNEL_FATAL();
    m_nCapacity = capacity;
    return true;
}

// Reads count pickles that stand back to back in one text and keeps the resulting objects, all or
// none. The object must be empty, so DestroyObj has to come before a second load, and count may
// not exceed the capacity given to Setup.
bool ORVO_CPyObjPickle::CreateObj(const char* data, unsigned count) {
    if (g_pStream == nullptr || g_pLoad == nullptr || m_ppObjects == nullptr || m_nCount != 0) return false;
    if (data == nullptr || count == 0 || count > m_nCapacity || !Py_IsInitialized()) return false;
    // The text ends at its first zero byte, so only pickles without zero bytes come through whole.
    // Looking one byte past the limit tells a text of exactly 1048576 bytes, which is taken, from
    // a longer one, without scanning further.
    const size_t length = strnlen(data, kMaxPickleText + 1);
    if (length > kMaxPickleText) {
        ORVO_KERNEL_PRINT("ORVO: pickled data refused: longer than %u bytes.\n", unsigned(kMaxPickleText));
        return false;
    }
    // The bytes object holds its own copy, so the caller's text is not needed once this call
    // returns.
    PyRef text(PyBytes_FromStringAndSize(data, Py_ssize_t(length)));
    if (!text) ORVO_KERNEL_FATAL();
    PyRef stream(PyObject_CallOneArg(g_pStream, text.get()));
    if (!stream) ORVO_KERNEL_FATAL();
    for (unsigned i = 0; i < count; ++i) {
        // Each call makes a new unpickler on the same stream, which reads up to the end of its
        // pickle and leaves the position there for the next. With count 3, a text holding two
        // pickles fails on the third call; data after the last pickle wanted is not read.
        PyObject* object = PyObject_CallOneArg(g_pLoad, stream.get());
        if (object == nullptr) {
            // Refused or cut short: said, and nothing of it kept.
            ORVO_CheckPyError();
            ORVO_KERNEL_PRINT("ORVO: pickled data refused at object %u of %u.\n", i + 1, count);
            // The objects made so far already sit in slots 0 to i-1, and DestroyObj gives them
            // back.
            m_nCount = i;
            DestroyObj();
            return false;
        }
        m_ppObjects[i] = object;
    }
    // Set only once every slot is filled, so GetObj and CloneObjMember never see a half-loaded
    // set.
    m_nCount = count;
    return true;
}

// Walks the whole capacity rather than the count and nulls each slot, so a repeated call finds
// nothing to release. After it, addresses got from GetObj, and texts or buffers inside those
// objects, are valid only if something else holds a reference.
void ORVO_CPyObjPickle::DestroyObj() {
    for (unsigned i = 0; m_ppObjects != nullptr && i < m_nCapacity; ++i) {
        if (m_ppObjects[i] != nullptr && Py_IsInitialized()) Py_DECREF(m_ppObjects[i]);
        m_ppObjects[i] = nullptr;
    }
    m_nCount = 0;
}

// The objects go first because their addresses are stored in the array being freed. With pointer
// and capacity reset, Setup can be called again.
void ORVO_CPyObjPickle::Release() {
    DestroyObj();
    OrvoMem_Free(m_ppObjects);
    m_ppObjects = nullptr;
    m_nCapacity = 0;
}

// The reference is lent: the slot keeps it, so the caller must not pass the result to
// ReleaseObjMember.
PyObject* ORVO_CPyObjPickle::GetObj(unsigned index) const {
    return index < m_nCount ? m_ppObjects[index] : nullptr;
}

PyObject* ORVO_CPyObjPickle::CloneObjMember(unsigned index, const char* name) {
    if (index >= m_nCount || name == nullptr || name[0] == '\0') return nullptr;
    // Every slot below the count was filled by CreateObj, so a null here means broken state, not
    // bad input.
    if (m_ppObjects[index] == nullptr) ORVO_KERNEL_FATAL();
    // The cast picks the overload that takes an object address.
    return CloneObjMember(static_cast<void*>(m_ppObjects[index]), name);
}

// Looks up a dict key, or an attribute for any other object. Despite the name nothing is copied:
// the result is the member itself with one more reference, which the caller gives back with
// ReleaseObjMember.
PyObject* ORVO_CPyObjPickle::CloneObjMember(void* object, const char* name) {
    if (object == nullptr || name == nullptr || name[0] == '\0') return nullptr;
    PyObject* owner = static_cast<PyObject*>(object);
    if (PyDict_Check(owner)) {
        PyObject* item = PyDict_GetItemString(owner, name);
        // The loader keeps the byte strings of text pickles as bytes, so their dict keys are bytes
        // too. In {b'hp': 5} the name "hp" fails as a str key and is found on this second try.
        if (item == nullptr) {
            PyRef key(PyBytes_FromString(name));
            item = key ? PyDict_GetItemWithError(owner, key.get()) : nullptr;
        }
        PyErr_Clear();
        // Both dict lookups only lend the item, so a reference is added to match the attribute
        // branch, which returns one already.
        Py_XINCREF(item);
        return item;
    }
    PyObject* member = PyObject_GetAttrString(owner, name);
    if (member == nullptr) PyErr_Clear();
    return member;
}

// Takes an item by position from a list, tuple or other sequence, as a new reference. A dict or a
// set does not count as a sequence and gives null.
PyObject* ORVO_CPyObjPickle::CloneObjMember(void* object, unsigned index) {
    PyObject* sequence = static_cast<PyObject*>(object);
    if (sequence == nullptr || !PySequence_Check(sequence)) return nullptr;
    const Py_ssize_t length = PySequence_Size(sequence);
    // A length of -1 reports an error and 0 an empty sequence; both end here, as does an index at
    // or past the end, such as 3 in a list of three.
    if (length <= 0 || static_cast<Py_ssize_t>(index) >= length) {
        PyErr_Clear();
        return nullptr;
    }
    PyObject* item = PySequence_GetItem(sequence, static_cast<Py_ssize_t>(index));
    if (item == nullptr) PyErr_Clear();
    return item;
}

// Gives back exactly one reference, so it must be called once for each result of CloneObjMember.
// The object may be destroyed by this call.
bool ORVO_CPyObjPickle::ReleaseObjMember(void* object) {
    if (object == nullptr) return false;
    Py_DECREF(static_cast<PyObject*>(object));
    return true;
}

// Addresses written for texts, buffers or "O" are lent by the object and stay good only as long as
// it lives. The outputs are untyped, so the caller must pass pointers that match the units.
bool ORVO_CPyObjPickle::GetSimpleData(void* object, const char* format, void* out1, void* out2) {
    if (object == nullptr || format == nullptr || format[0] == '\0' || out1 == nullptr) return false;
    PyObject* value = static_cast<PyObject*>(object);
    if (std::strchr(format, '#') != nullptr) {
        // The only forms taken here are "s#", "z#" and "y#", which need both outputs: an address
        // and an int length. "z#" also takes None, giving a null address, length 0 and true.
        if (out2 == nullptr || std::strlen(format) != 2 || std::strchr("szy", format[0]) == nullptr)
            return false;
        const char* data = nullptr;
        // The parser writes a Py_ssize_t for "#", wider than the caller's int on 64-bit builds, so
        // it goes through this local and is narrowed only after the INT_MAX check.
        Py_ssize_t length = 0;
        if (!PyArg_Parse(value, format, &data, &length) || length > INT_MAX) {
            PyErr_Clear();
            return false;
        }
        *static_cast<const char**>(out1) = data;
        *static_cast<int*>(out2) = static_cast<int>(length);
        return true;
    }
    if (!IsSimpleFormat(format) || (std::strlen(format) == 2 && out2 == nullptr)) return false;
    if (PyArg_Parse(value, format, out1, out2)) return true;
    PyErr_Clear();
    return false;
}

// The text belongs to the object: a str caches its UTF-8 form and bytes are read in place, so the
// caller frees nothing and must keep the object alive while using it. None and other types give
// null.
const char* ORVO_CPyObjPickle::GetString(void* object) {
    PyObject* value = static_cast<PyObject*>(object);
    if (value == nullptr || value == Py_None) return nullptr;
    const char* text = nullptr;
    Py_ssize_t length = 0;
    if (PyUnicode_Check(value)) {
        text = PyUnicode_AsUTF8AndSize(value, &length);
    } else if (PyBytes_Check(value)) {
        text = PyBytes_AS_STRING(value);
        length = PyBytes_GET_SIZE(value);
    }
    // A text with a zero byte inside would be read short: refused, as a text conversion does.
    if (text == nullptr || std::strlen(text) != static_cast<size_t>(length)) {
        PyErr_Clear();
        return nullptr;
    }
    return text;
}

// Unlike GetString, this keeps zero bytes, since the length is returned beside the address. None
// gives null with length 0, whereas a failure gives null and leaves the length untouched, so a
// caller can tell them apart by presetting it to -1. A bytearray's address holds only until it is
// resized.
const void* ORVO_CPyObjPickle::GetBuffer(void* object, int* length) {
    PyObject* value = static_cast<PyObject*>(object);
    if (value == nullptr || length == nullptr) return nullptr;
    const char* data = nullptr;
    Py_ssize_t size = 0;
    if (value == Py_None) {
        *length = 0;
        return nullptr;
    }
    if (PyUnicode_Check(value)) {
        data = PyUnicode_AsUTF8AndSize(value, &size);
    } else if (PyBytes_Check(value)) {
        data = PyBytes_AS_STRING(value);
        size = PyBytes_GET_SIZE(value);
    } else if (PyByteArray_Check(value)) {
        data = PyByteArray_AS_STRING(value);
        size = PyByteArray_GET_SIZE(value);
    }
    if (data == nullptr || size > INT_MAX) {
        PyErr_Clear();
        return nullptr;
    }
    *length = static_cast<int>(size);
    return data;
}

// A value outside the signed 32-bit range gives false and leaves the output unwritten.
bool ORVO_CPyObjPickle::GetS32(void* object, int32_t* out) {
    return ParseOne(static_cast<PyObject*>(object), "i", out);
}

// The "I" unit does no overflow check and keeps the low 32 bits, so -1 gives 4294967295. GetSeqU32
// is stricter and stops at an integer wider than 32 bits.
bool ORVO_CPyObjPickle::GetU32(void* object, uint32_t* out) {
    return ParseOne(static_cast<PyObject*>(object), "I", out);
}

// Takes integers as well as floats, while GetSequenceData accepts only real float objects for "f".
bool ORVO_CPyObjPickle::GetF32(void* object, float* out) {
    return ParseOne(static_cast<PyObject*>(object), "f", out);
}

// Flattens a sequence into packed 4-byte fields, going through the formats once per record, and
// returns the number of items converted, not records. The output needs room for 4 bytes times
// units times records. With formats "if", 2 records and [1, 2.5, 3, 4], the last item is no float,
// so 3 is returned and 12 bytes are written.
unsigned ORVO_CPyObjPickle::GetSequenceData(void* sequence, const char* formats, void* out,
                                            unsigned records) {
    PyObject* seq = static_cast<PyObject*>(sequence);
    if (seq == nullptr || out == nullptr || formats == nullptr || records == 0 || formats[0] == '\0')
        return 0;
    if (!PySequence_Check(seq)) return 0;
    const Py_ssize_t length = PySequence_Size(seq);
    if (length <= 0) {
        PyErr_Clear();
        return 0;
    }
    unsigned char* field = static_cast<unsigned char*>(out);
    unsigned converted = 0;
    for (unsigned record = 0; record < records; ++record) {
        for (const char* unit = formats; *unit != '\0'; ++unit) {
            // The count of converted items is also the index of the next one, so a sequence that
            // ends early, even within a record, simply ends the conversion.
            if (static_cast<Py_ssize_t>(converted) >= length) return converted;
            PyRef item(PySequence_GetItem(seq, static_cast<Py_ssize_t>(converted)));
            // The index is below the length just read, so a missing item is treated as broken
            // state.
            if (!item) ORVO_KERNEL_FATAL();
            uint32_t bits = 0;
            bool ok = false;
            // The type is checked before parsing, and a unit other than "i", "I" or "f" matches no
            // branch and stops the conversion. A bool is an integer to Python, so True is stored
            // as 1.
            if (*unit == 'i' && PyLong_Check(item.get())) {
                int32_t value = 0;
                ok = ParseOne(item.get(), "i", &value);
                std::memcpy(&bits, &value, 4);
            } else if (*unit == 'I' && PyLong_Check(item.get())) {
                // An integer of 32 bits, either sign; a wider one stops the conversion.
                int overflow = 0;
                // On overflow the call returns -1, which is also a valid value, so the flag has to
                // be tested as well as the range.
                const long long value = PyLong_AsLongLongAndOverflow(item.get(), &overflow);
                ok = overflow == 0 && value >= INT32_MIN && value <= static_cast<long long>(UINT32_MAX);
                // Both signs share the 32 bits: -1 and 4294967295 are stored alike. For a refused
                // value the bits are computed but not written, as the check below returns first.
                bits = static_cast<uint32_t>(value);
                PyErr_Clear();
            } else if (*unit == 'f' && PyFloat_Check(item.get())) {
                float value = 0.0f;
                ok = ParseOne(item.get(), "f", &value);
                std::memcpy(&bits, &value, 4);
            }
            if (!ok) return converted;
            // Copying bytes lets the same code store integers and floats, and asks no alignment of
            // the output.
            std::memcpy(field, &bits, 4);
            field += 4;
            ++converted;
        }
    }
    return converted;
}

// True only when all count items were converted; a longer sequence is fine and its rest is
// ignored. Zero is refused up front, since 0 converted of 0 would otherwise pass even for a null
// sequence. After false, the leading items may already have been overwritten.
bool ORVO_CPyObjPickle::GetSeqS32(void* sequence, int32_t* out, unsigned count) {
    return count != 0 && GetSequenceData(sequence, "i", out, count) == count;
}

bool ORVO_CPyObjPickle::GetSeqU32(void* sequence, uint32_t* out, unsigned count) {
    return count != 0 && GetSequenceData(sequence, "I", out, count) == count;
}

// One integer among the floats makes this fail: [1.0, 2, 3.0] stops after the first item.
bool ORVO_CPyObjPickle::GetSeqF32(void* sequence, float* out, unsigned count) {
    return count != 0 && GetSequenceData(sequence, "f", out, count) == count;
}
