#pragma once

// The XML reader and writer of the second physics engine, over libxml2. Both keep one
// process-wide document (one to read, one to write) and are used from one thread. Element
// pointers are libxml2 nodes passed as void*.

#include "Common/OrvoExport.h"
#include "Math/OrvoVector.h"

namespace PhysicsEx {

// A value read from an element: kind -1 nothing, 0 one float, 3 four floats, 4 a text.
class ORVO_EXPORT OrvoPhyXmlValue {
public:
    OrvoPhyXmlValue() : m_pData(nullptr), m_nSize(0), m_nKind(-1) {}
    OrvoPhyXmlValue(const void* data, int size, int kind);
    OrvoPhyXmlValue(const OrvoPhyXmlValue& other);
    OrvoPhyXmlValue& operator=(const OrvoPhyXmlValue& other);
    ~OrvoPhyXmlValue();

    const void* GetData() const { return m_pData; }
    int GetSize() const { return m_nSize; }
    int GetKind() const { return m_nKind; }
    const float* GetFloats() const { return static_cast<const float*>(m_pData); }
    const char* GetText() const { return static_cast<const char*>(m_pData); }

private:
    void* m_pData;
    int m_nSize;
    int m_nKind;
};

// State of one iteration over the child elements of one name.
struct ORVO_EXPORT OrvoPhyXmlFindState {
    char name[80];
    void* next;
};

class ORVO_EXPORT OrvoPhyXmlReader {
public:
    // Reads and parses the file; true when a document is open. Network access and entity
    // expansion are off.
    static bool Begin(const char* path);
    static void End();
    static bool IsOpen();

    static void* GetRootNode(const char* name);
    static void* GetChildNode(const char* name, void* parent);
    // Number of element children of parent (0 without a document).
    static int CountChildElements(void* parent);
    // Null state (and *out null) when there is no match; null state and *out untouched for
    // a null parent or name. The caller releases the state with ReleaseFind.
    static OrvoPhyXmlFindState* FindFirstChild(const char* name, void* parent, void** out);
    static bool FindNextChild(OrvoPhyXmlFindState* state, void** out);
    static void ReleaseFind(OrvoPhyXmlFindState* state);

    // A null element or one without text is reported and gives 0.
    static int GetValInt(void* node);
    static float GetValFloat(void* node);
    static OrvoVec3 GetValVec3(void* node);
    static OrvoPhyXmlValue GetValVec4(void* node);
    static OrvoPhyXmlValue GetValString(void* node);
    static OrvoPhyXmlValue GetValFloatRecord(void* node);
};

class ORVO_EXPORT OrvoPhyXmlWriter {
public:
    // A new document of version "1.0" with that root; returns the root.
    static void* Begin(const char* rootName);
    static void* AddChild(void* parent, const char* name, const char* text);
    static void AddInt(void* node, int value);
    static void AddFloat(void* node, float value);
    static void AddVec3(void* node, const OrvoVec3& value);
    static bool Save(const char* path);
    static void End();
};

}  // namespace PhysicsEx
