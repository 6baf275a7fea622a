#pragma once

// The XML element API through which the host reads its XML data: a list of elements and one
// element with its attributes. Two modes, chosen by one process-wide switch that the host sets
// before it creates any element or list:
//   file mode: documents are parsed from files with libxml2 the guarded way of
//              xml/OrvoXmlDocument.h (no network access, no DTD loading, no entity
//              substitution; a document larger or nested deeper than it allows, or with an
//              element of more than ORVO_XML_MAX_ATTRIBUTES attributes, declared ones
//              included, is refused);
//   pack mode: documents come, already parsed, from the Xdb packs loaded into the kernel.
// Attribute values are text only; callers convert them.

#include <cstdint>

#include "common/ORVO_Export.h"

struct _xmlDoc;
struct _xmlNode;
struct _xmlAttr;
class XdbElemCursor;
class XdbListCursor;
class ORVO_CXmlElemList;

// The most attributes an element of a parsed file may have: the bound of the one guarded XML
// reader (xml/OrvoXmlDocument.h), which also bounds a file's size and nesting.
inline constexpr unsigned ORVO_XML_MAX_ATTRIBUTES = 4096;

ORVO_KERNEL_EXPORT void ORVO_SetLoadXmlFromPack(bool fromPack);
ORVO_KERNEL_EXPORT bool ORVO_IsLoadXmlFromPack();

// wait true: loads the pack now; true when it was loaded. wait false: queues a background load
// and returns false; its outcome is learned through ORVO_IsLoadingXdbPack.
ORVO_KERNEL_EXPORT bool ORVO_LoadXdbPack(const char* path, bool wait);
// Consumes at most one completion record: true while none exists (still loading, also when
// nothing was queued), false for a loaded pack or a failed load (which is printed).
ORVO_KERNEL_EXPORT bool ORVO_IsLoadingXdbPack();
ORVO_KERNEL_EXPORT void ORVO_UnloadAllXdbPack();

class ORVO_KERNEL_EXPORT ORVO_CXmlElem {
public:
    ORVO_CXmlElem();
    ~ORVO_CXmlElem();
    // Copies would share the element's arrays and cursors.
    ORVO_CXmlElem(const ORVO_CXmlElem&) = delete;
    ORVO_CXmlElem& operator=(const ORVO_CXmlElem&) = delete;

    // File mode: the text stays valid until the next Attr or operator[] on this element, until
    // it is refilled or destroyed. Pack mode: until the pack is unloaded. Null when missing.
    const char* Attr(unsigned index);
    const char* Attr(const char* name);
    const char* operator[](unsigned index) { return Attr(index); }
    const char* operator[](const char* name) { return Attr(name); }
    // So that a literal index (Attr(0)) is not ambiguous with the name forms.
    const char* Attr(int index) { return Attr(unsigned(index)); }
    const char* operator[](int index) { return Attr(unsigned(index)); }
    unsigned AttrNum() const;
    // The line of the document on which the element starts, for reports; 0 when it is not
    // known (pack mode: packs keep no lines).
    unsigned GetLine() const;

private:
    friend class ORVO_CXmlElemList;

    void GetAttrList();
    static unsigned GetAttrNum(_xmlNode* node);
    _xmlAttr* GetAttrByIndex(unsigned index) const;
    _xmlAttr* GetAttrByName(const char* name) const;
    const char* TakeValue(_xmlAttr* attr);
    void FreeVal();
    void Release();

    _xmlNode* m_pNode;
    _xmlAttr** m_ppAttrs;
    uint32_t m_nCount;
    char* m_pValue;
    XdbElemCursor* m_pCursor;
};

class ORVO_KERNEL_EXPORT ORVO_CXmlElemList {
public:
    ORVO_CXmlElemList();
    ~ORVO_CXmlElemList();
    ORVO_CXmlElemList(const ORVO_CXmlElemList&) = delete;
    ORVO_CXmlElemList& operator=(const ORVO_CXmlElemList&) = delete;

    bool ParseFile(const char* path);
    unsigned GetElemNum() const;
    bool GetElem(unsigned index, ORVO_CXmlElem& elem) const;
    bool GetElem(const char* name, ORVO_CXmlElem& elem) const;
    bool GetChildElemList(unsigned index, const char* tag, ORVO_CXmlElemList& out) const;
    bool GetChildElemList(const char* name, const char* tag, ORVO_CXmlElemList& out) const;
    // So that a literal index (GetElem(0, e)) is not ambiguous with the name forms.
    bool GetElem(int index, ORVO_CXmlElem& elem) const { return GetElem(unsigned(index), elem); }
    bool GetChildElemList(int index, const char* tag, ORVO_CXmlElemList& out) const {
        return GetChildElemList(unsigned(index), tag, out);
    }

private:
    _xmlNode* GetElemByIndex(unsigned index) const;
    _xmlNode* GetElemByName(const char* name) const;
    static _xmlNode* FirstChildElement(_xmlNode* node);
    static _xmlNode* NextSiblingElement(_xmlNode* node);
    static unsigned GetChildElemNum(_xmlNode* node, const char* tag);
    bool GetChildElemListByNode(_xmlNode* node, const char* tag, ORVO_CXmlElemList& out) const;
    void Fill(_xmlNode* elem, ORVO_CXmlElem& out) const;
    void Release();

    _xmlDoc* m_pDoc;
    _xmlNode** m_ppElems;
    uint32_t m_nCount;
    XdbListCursor* m_pCursor;
};
