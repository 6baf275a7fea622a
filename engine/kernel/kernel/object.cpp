/*
 * Provides a base object with an id and an owned name, a table that maps message numbers to
 * function objects, the storage for two GUI hooks, and a file loader. The table is set up once
 * with a size and an offset, filled by Bind and used by Call; it owns its array but not the
 * objects bound in it. Names, tables and file buffers all come from the engine allocator and must
 * go back to it.
 */
#include "kernel/object.h"

#include <climits>
#include <cstdio>
#include <cstring>

#include "common/Utility.h"
#include "kernel/Console.h"
#include "kernel/KernelSeams.h"
#include "kernel/MessageBox.h"

namespace {

ORVO_CGUIUpdate* g_pGUIUpdate = nullptr;
ORVO_CGUIRenderer* g_pGUIRenderer = nullptr;

const char* const kUnknown = "Unknown";

bool IsAcceptableName(const char* name) {
    if (name == nullptr) return false;
    const size_t length = std::strlen(name);
    return length != 0 && length <= ORVO_CObject::MAX_NAME_LENGTH;
}

char* CopyName(const char* name) {
    char* copy = OrvoMem_CopyString(name);
    // Failure is fatal, so a constructed object never has a null name.
    if (copy == nullptr) ORVO_KERNEL_FATAL();
    return copy;
}

}  // namespace

// =============================================================================================
// ORVO_CObject

ORVO_CObject::ORVO_CObject() : m_nId(0), m_pName(CopyName(kUnknown)) {}

// An unusable name becomes "Unknown" here, whereas SetName refuses it and keeps the old one.
ORVO_CObject::ORVO_CObject(uint32_t id, const char* name)
    : m_nId(id), m_pName(CopyName(IsAcceptableName(name) ? name : kUnknown)) {}

ORVO_CObject::ORVO_CObject(const ORVO_CObject& other)
    : m_nId(other.m_nId), m_pName(CopyName(other.m_pName)) {}

ORVO_CObject& ORVO_CObject::operator=(const ORVO_CObject& other) {
    if (this != &other) {
        m_nId = other.m_nId;
        SetName(other.m_pName);
    }
    return *this;
}

ORVO_CObject::~ORVO_CObject() {
    OrvoMem_Free(m_pName);
}

bool ORVO_CObject::SetName(const char* name) {
    if (!IsAcceptableName(name)) return false;
    // Copied before the old name is freed, so the argument may point into the current name.
    char* copy = CopyName(name);
    OrvoMem_Free(m_pName);
    m_pName = copy;
    return true;
}

// =============================================================================================
// ORVO_CFuncBind

ORVO_CFuncBind::ORVO_CFuncBind(uint32_t id, const char* name)
    : ORVO_CObject(id, name), m_pTable(nullptr), m_nCount(0), m_nOffset(0) {}

ORVO_CFuncBind::ORVO_CFuncBind(const ORVO_CFuncBind& other)
    : ORVO_CObject(other), m_pTable(nullptr), m_nCount(0), m_nOffset(0) {
    CopyFrom(other);
}

ORVO_CFuncBind& ORVO_CFuncBind::operator=(const ORVO_CFuncBind& other) {
    if (this != &other) {
        ORVO_CObject::operator=(other);
        // Setup refuses while a table exists, so the old one has to go before the copy.
        Release();
        CopyFrom(other);
    }
    return *this;
}

ORVO_CFuncBind::~ORVO_CFuncBind() {
    Release();
}

// Copies the pointers, not the objects: both tables then call the same function objects. An empty
// source leaves this one empty.
void ORVO_CFuncBind::CopyFrom(const ORVO_CFuncBind& other) {
    if (other.m_pTable != nullptr && Setup(other.m_nCount, other.m_nOffset))
        std::memcpy(m_pTable, other.m_pTable, sizeof(ORVO_CFuncObj*) * m_nCount);
}

bool ORVO_CFuncBind::Setup(uint32_t count, int32_t offset) {
    if (m_pTable != nullptr || count == 0) return false;
    // The allocator takes an int, so the byte size must fit one; with 8-byte pointers the limit is
    // 268435455 slots.
    if (count > INT_MAX / sizeof(ORVO_CFuncObj*)) ORVO_KERNEL_FATAL();
    m_pTable =
        static_cast<ORVO_CFuncObj**>(OrvoMem_ClearedAlloc(static_cast<int>(count * sizeof(ORVO_CFuncObj*))));
    if (m_pTable == nullptr) ORVO_KERNEL_FATAL();
    m_nCount = count;
    m_nOffset = offset;
    return true;
}

void ORVO_CFuncBind::Release() {
    if (m_pTable == nullptr) return;
    OrvoMem_Free(m_pTable);
    m_pTable = nullptr;
    m_nCount = 0;
    m_nOffset = 0;
}

bool ORVO_CFuncBind::Slot(int32_t index, uint32_t* slot) const {
    // With an offset of -100 and 10 slots, index 100 lands in slot 0 and 109 in slot 9, while 99
    // and 110 are refused. The 64-bit sum cannot overflow for extreme indexes.
    const int64_t position = static_cast<int64_t>(index) + m_nOffset;
    if (position < 0 || position >= static_cast<int64_t>(m_nCount)) return false;
    *slot = static_cast<uint32_t>(position);
    return true;
}

bool ORVO_CFuncBind::Bind(int32_t index, ORVO_CFuncObj* object) {
    uint32_t slot;
    if (m_pTable == nullptr || !Slot(index, &slot)) return false;
    // Replaces what was there without freeing it; null unbinds the slot. The caller must keep the
    // object alive while it is bound.
    m_pTable[slot] = object;
    return true;
}

ORVO_CFuncObj* ORVO_CFuncBind::GetFuncObj(int32_t index) const {
    if (m_pTable == nullptr) return nullptr;
    uint32_t slot;
    if (!Slot(index, &slot)) {
        ORVO_KERNEL_PRINT("ORVO: ORVO_CFuncBind report a invalid message.\n");
        return nullptr;
    }
    return m_pTable[slot];
}

// Answers 0 without a table, for an index out of range and for an empty slot, so a caller cannot
// tell these from an Execute that returned 0.
int32_t ORVO_CFuncBind::Call(int32_t index, void* a, void* b) {
    if (m_pTable == nullptr) return 0;
    uint32_t slot;
    if (!Slot(index, &slot)) {
        ORVO_KERNEL_PRINT("ORVO: ORVO_CFuncBind report a invalid message.\n");
        return 0;
    }
    ORVO_CFuncObj* object = m_pTable[slot];
    if (object == nullptr) return 0;
    try {
        return object->Execute(a, b);
    } catch (...) {
        ORVO_CheckPyError();
        KernelMessageBox("ORVO: ORVO_CFuncBind==>>Call Exception [%d][%s]\n", object->GetId(),
                         object->GetName());
        // Reported here, then passed on unchanged, so callers must still expect exceptions from a
        // bound object.
        throw;
    }
}

// =============================================================================================
// Hooks and helpers

void ORVO_SetupGUIUpdate(ORVO_CGUIUpdate* hook) {
    // Only the pointer is kept, so the hook must outlive its use or be replaced with null.
    g_pGUIUpdate = hook;
}
void ORVO_SetupGUIRenderer(ORVO_CGUIRenderer* hook) {
    g_pGUIRenderer = hook;
}
ORVO_CGUIUpdate* KernelGetGUIUpdate() {
    return g_pGUIUpdate;
}
ORVO_CGUIRenderer* KernelGetGUIRenderer() {
    return g_pGUIRenderer;
}

// Null comes back for an unopenable, empty, oversized or partly read file, and size is written
// only on success. The bytes have no terminator added; the caller releases them with
// ORVO_FreeArrayBuffer.
void* ORVO_LoadFile(const char* path, uint32_t* size) {
    if (path == nullptr) return nullptr;
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr) {
        ORVO_KERNEL_PRINT("ORVO: can't open file[%s]\n", path);
        return nullptr;
    }
    void* buffer = nullptr;
    // Stays -1 if the seek fails, so the length test below refuses the file.
    long length = -1;
    if (std::fseek(file, 0, SEEK_END) == 0) length = std::ftell(file);
    // The engine allocator takes an int: a longer file cannot be held and is refused.
    if (length > 0 && length <= INT_MAX && std::fseek(file, 0, SEEK_SET) == 0) {
        buffer = OrvoMem_Alloc(static_cast<int>(length));
        if (buffer != nullptr &&
            std::fread(buffer, 1, static_cast<size_t>(length), file) != static_cast<size_t>(length)) {
            // A short read gives up the buffer rather than returning part of a file.
            OrvoMem_Free(buffer);
            buffer = nullptr;
        }
    }
    std::fclose(file);
    if (buffer != nullptr && size != nullptr) *size = static_cast<uint32_t>(length);
    return buffer;
}

bool ORVO_FreeArrayBuffer(void* buffer) {
    if (buffer == nullptr) return false;
    OrvoMem_Free(buffer);
    return true;
}

bool ORVO_IsValidPtr(const void* pointer) {
    // Tells null from non-null only; a dangling pointer also passes.
    return pointer != nullptr;
}

void* ORVO_NullPtr() {
    return nullptr;
}
