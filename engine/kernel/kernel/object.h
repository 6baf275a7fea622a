#pragma once

// The small base that the kernel's overridable classes share, and the function objects built
// on it.
//
// ORVO_CObject gives every object an id and a name (1 to 128 characters, "Unknown" otherwise)
// that every report and breakpoint label names. ORVO_CFuncObj adds one overridable call;
// ORVO_CGUIUpdate and ORVO_CGUIRenderer are the two hooks by which a GUI takes part in the
// logic frame and the render frame. ORVO_CFuncBind maps message numbers (shifted by an
// offset) to function objects it does not own and calls them; an exception leaving a call is
// reported with the object's id and name and passed on.

#include <cstdint>

#include "common/ORVO_Export.h"

class ORVO_KERNEL_EXPORT ORVO_CObject {
public:
    ORVO_CObject();
    ORVO_CObject(uint32_t id, const char* name);
    ORVO_CObject(const ORVO_CObject& other);
    ORVO_CObject& operator=(const ORVO_CObject& other);
    virtual ~ORVO_CObject();

    void SetId(uint32_t id) { m_nId = id; }
    uint32_t GetId() const { return m_nId; }
    // False for a null name or one of 0 or more than 128 characters; the old name stays.
    bool SetName(const char* name);
    const char* GetName() const { return m_pName; }

    static constexpr unsigned MAX_NAME_LENGTH = 128;

private:
    uint32_t m_nId;
    char* m_pName;
};

class ORVO_KERNEL_EXPORT ORVO_CFuncObj : public ORVO_CObject {
public:
    ORVO_CFuncObj(uint32_t id = 0, const char* name = nullptr) : ORVO_CObject(id, name) {}
    virtual int32_t Execute(void* a, void* b) = 0;
};

class ORVO_KERNEL_EXPORT ORVO_CGUIUpdate : public ORVO_CFuncObj {
public:
    ORVO_CGUIUpdate(uint32_t id = 0, const char* name = nullptr) : ORVO_CFuncObj(id, name) {}
    void Update() { Execute(nullptr, nullptr); }
};

class ORVO_KERNEL_EXPORT ORVO_CGUIRenderer : public ORVO_CFuncObj {
public:
    ORVO_CGUIRenderer(uint32_t id = 0, const char* name = nullptr) : ORVO_CFuncObj(id, name) {}
    void Render() { Execute(nullptr, nullptr); }
};

class ORVO_KERNEL_EXPORT ORVO_CFuncBind : public ORVO_CObject {
public:
    ORVO_CFuncBind(uint32_t id = 0, const char* name = nullptr);
    ORVO_CFuncBind(const ORVO_CFuncBind& other);
    ORVO_CFuncBind& operator=(const ORVO_CFuncBind& other);
    ~ORVO_CFuncBind() override;

    // False when a table exists or the count is 0.
    bool Setup(uint32_t count, int32_t offset);
    void Release();
    void SetOffset(int32_t offset) { m_nOffset = offset; }
    // False without a table or outside it; a null object clears the slot.
    bool Bind(int32_t index, ORVO_CFuncObj* object);
    ORVO_CFuncObj* GetFuncObj(int32_t index) const;
    int32_t Call(int32_t index, void* a, void* b);
    uint32_t GetCount() const { return m_nCount; }

private:
    bool Slot(int32_t index, uint32_t* slot) const;
    void CopyFrom(const ORVO_CFuncBind& other);

    ORVO_CFuncObj** m_pTable;
    uint32_t m_nCount;
    int32_t m_nOffset;
};

// The GUI hooks (null clears one). The kernel does not own them.
ORVO_KERNEL_EXPORT void ORVO_SetupGUIUpdate(ORVO_CGUIUpdate* hook);
ORVO_KERNEL_EXPORT void ORVO_SetupGUIRenderer(ORVO_CGUIRenderer* hook);
ORVO_KERNEL_EXPORT ORVO_CGUIUpdate* KernelGetGUIUpdate();
ORVO_KERNEL_EXPORT ORVO_CGUIRenderer* KernelGetGUIRenderer();

// A whole file in a buffer of exactly its length (give it back with ORVO_FreeArrayBuffer);
// null for a missing, empty or unreadable file. The size is stored only on success.
ORVO_KERNEL_EXPORT void* ORVO_LoadFile(const char* path, uint32_t* size);
ORVO_KERNEL_EXPORT bool ORVO_FreeArrayBuffer(void* buffer);
ORVO_KERNEL_EXPORT bool ORVO_IsValidPtr(const void* pointer);
ORVO_KERNEL_EXPORT void* ORVO_NullPtr();
