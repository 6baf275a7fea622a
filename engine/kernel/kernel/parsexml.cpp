/*
 * Serves XML elements and attribute texts from one of two sources, a libxml2 document or a pack
 * cursor, and the reading calls test one process-wide flag to choose between them. In file mode a
 * list parses a file, owns the document and holds its root as the only entry. Child lists and
 * elements filled from it keep bare node pointers into that document, so the parsing list must
 * outlive them and must not parse again while they are in use. Cursors are made only in the
 * constructors, so the flag has to be set before the objects exist.
 */
#include "kernel/parsexml.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <atomic>
#include <cstdio>
#include <new>
#include <string>

#include "Common/OrvoHeap.h"
#include "common/ORVO_KernelReport.h"
#include "platform/Path.h"
#include "xdb/XdbPack.h"
#include "xml/OrvoXmlDocument.h"

namespace {

// The report about too many attributes prints the public constant, so the build stops if it ever
// differs from the reader's own bound.
static_assert(ORVO_XML_MAX_ATTRIBUTES == kOrvoXmlMaxAttributes, "one bound for every XML reader");

std::atomic<bool> g_bLoadXmlFromPack{false};

// The memory comes from OrvoMem_Alloc and the object is built in place, so a plain delete would
// give it to the wrong allocator. DeleteCursor is the matching end.
template <typename T>
T* NewCursor() {
    void* memory = OrvoMem_Alloc(int(sizeof(T)));
    ORVO_KERNEL_CHECK(memory != nullptr);
    return new (memory) T();
}

// Runs the destructor by hand before freeing the raw memory. Null is accepted because objects made
// in file mode have no cursor.
template <typename T>
void DeleteCursor(T* cursor) {
    if (cursor == nullptr) return;
    cursor->~T();
    OrvoMem_Free(cursor);
}

// The entries start uninitialised, so a caller must fill each slot before the array is read. Both
// variable-size callers return early on a count of 0.
template <typename T>
T** NewArray(unsigned count) {
    T** array = static_cast<T**>(OrvoMem_Alloc(int(sizeof(T*) * count)));
    ORVO_KERNEL_CHECK(array != nullptr);
    return array;
}

// The match is exact and case-sensitive: "Item" does not find "item".
bool NameIs(const xmlChar* name, const char* wanted) {
    return xmlStrcmp(name, reinterpret_cast<const xmlChar*>(wanted)) == 0;
}

}  // namespace

void ORVO_SetLoadXmlFromPack(bool fromPack) {
    g_bLoadXmlFromPack = fromPack;
}

bool ORVO_IsLoadXmlFromPack() {
    return g_bLoadXmlFromPack;
}

bool ORVO_LoadXdbPack(const char* path, bool wait) {
    if (wait) return XdbLoadPackFile(path, false, nullptr, 0) != nullptr;
    XdbLoadPackFile(path, true, nullptr, 0);
    return false;
}

bool ORVO_IsLoadingXdbPack() {
    const uintptr_t result = XdbPollLoadedPack(nullptr);
    // False means only that the wait is over. A failed load returns false as well, and the printed
    // line is what sets it apart.
    if (result == 0) return true;
    if (result == XDB_LOAD_ERROR) ORVO_KernelPrint("ORVO: ORVO_IsLoadingXdbPack - XDB_LOAD_ERROR.\n");
    return false;
}

void ORVO_UnloadAllXdbPack() {
    XdbUnloadAllPacks();
}

// ---------------------------------------------------------------------------------------------
// ORVO_CXmlElem

ORVO_CXmlElem::ORVO_CXmlElem()
    : m_pNode(nullptr), m_ppAttrs(nullptr), m_nCount(0), m_pValue(nullptr), m_pCursor(nullptr) {
    // Without this cursor an element made in file mode answers null, 0 or false if the flag is
    // switched on later.
    if (ORVO_IsLoadXmlFromPack()) m_pCursor = NewCursor<XdbElemCursor>();
}

ORVO_CXmlElem::~ORVO_CXmlElem() {
    Release();
    DeleteCursor(m_pCursor);
}

// The text was allocated by libxml2, hence xmlFree and not OrvoMem_Free. Resetting the pointer
// makes a second call harmless.
void ORVO_CXmlElem::FreeVal() {
    if (m_pValue != nullptr) xmlFree(m_pValue);
    m_pValue = nullptr;
}

// Frees what the element itself owns and forgets the node, which belongs to the list's document.
// The cursor stays, so the element can be filled again.
void ORVO_CXmlElem::Release() {
    FreeVal();
    OrvoMem_Free(m_ppAttrs);
    m_ppAttrs = nullptr;
    m_pNode = nullptr;
    m_nCount = 0;
}

unsigned ORVO_CXmlElem::GetAttrNum(xmlNode* node) {
    unsigned count = 0;
    for (xmlAttr* attr = node->properties; attr != nullptr; attr = attr->next) ++count;
    return count;
}

// Expects a node that is set and an array that is not, so Release must come before each refill. It
// counts first and then stores the pointers in document order. With no attributes the array stays
// null, and the lookups test the count before touching it.
void ORVO_CXmlElem::GetAttrList() {
    ORVO_KERNEL_CHECK(m_pNode != nullptr && m_ppAttrs == nullptr);
    m_nCount = GetAttrNum(m_pNode);
    if (m_nCount == 0) return;
    m_ppAttrs = NewArray<xmlAttr>(m_nCount);
    unsigned i = 0;
    for (xmlAttr* attr = m_pNode->properties; attr != nullptr; attr = attr->next) m_ppAttrs[i++] = attr;
    ORVO_KERNEL_CHECK(i == m_nCount);
}

xmlAttr* ORVO_CXmlElem::GetAttrByIndex(unsigned index) const {
    // Also refuses negative indices from the int overloads: -1 arrives as 4294967295.
    if (index >= m_nCount) return nullptr;
    ORVO_KERNEL_CHECK(m_ppAttrs != nullptr);
    return m_ppAttrs[index];
}

xmlAttr* ORVO_CXmlElem::GetAttrByName(const char* name) const {
    if (name == nullptr || m_nCount == 0) return nullptr;
    ORVO_KERNEL_CHECK(m_ppAttrs != nullptr);
    for (unsigned i = 0; i < m_nCount; ++i)
        if (NameIs(m_ppAttrs[i]->name, name)) return m_ppAttrs[i];
    return nullptr;
}

// The attribute's text. References to entities the document declares itself are kept as
// written ("&name;"): entities are never expanded, so a document cannot blow up its values.
const char* ORVO_CXmlElem::TakeValue(xmlAttr* attr) {
    // A missing attribute gives null, while one written as "" gives an allocated empty string, so
    // callers can tell them apart.
    if (attr == nullptr) return nullptr;
    std::string text;
    // libxml2 may split one value into several nodes. With foo declared by the document, "x&foo;y"
    // is a text, a reference and a text, and the loop joins them to "x&foo;y" again.
    for (xmlNode* part = attr->children; part != nullptr; part = part->next) {
        if (part->type == XML_TEXT_NODE || part->type == XML_CDATA_SECTION_NODE) {
            if (part->content) text += reinterpret_cast<const char*>(part->content);
        } else if (part->type == XML_ENTITY_REF_NODE) {
            text += '&';
            if (part->name) text += reinterpret_cast<const char*>(part->name);
            text += ';';
        }
    }
    m_pValue = reinterpret_cast<char*>(xmlCharStrndup(text.data(), int(text.size())));
    ORVO_KERNEL_CHECK(m_pValue != nullptr);
    return m_pValue;
}

const char* ORVO_CXmlElem::Attr(unsigned index) {
    if (ORVO_IsLoadXmlFromPack()) return m_pCursor ? m_pCursor->GetAttrValue(index) : nullptr;
    // The old text goes before the lookup, so an earlier pointer dies even when the new attribute
    // is missing. To compare two attributes of one element, copy the first text.
    FreeVal();
    return TakeValue(GetAttrByIndex(index));
}

const char* ORVO_CXmlElem::Attr(const char* name) {
    if (ORVO_IsLoadXmlFromPack()) return m_pCursor ? m_pCursor->FindAttrValue(name) : nullptr;
    FreeVal();
    return TakeValue(GetAttrByName(name));
}

unsigned ORVO_CXmlElem::AttrNum() const {
    if (ORVO_IsLoadXmlFromPack()) return m_pCursor ? m_pCursor->GetAttrCount() : 0;
    return m_nCount;
}

unsigned ORVO_CXmlElem::GetLine() const {
    if (ORVO_IsLoadXmlFromPack() || m_pNode == nullptr) return 0;
    // libxml2 gives -1 when it has no line for a node, which becomes 0 here.
    const long line = xmlGetLineNo(m_pNode);
    return line > 0 ? unsigned(line) : 0;
}

// ---------------------------------------------------------------------------------------------
// ORVO_CXmlElemList

ORVO_CXmlElemList::ORVO_CXmlElemList()
    : m_pDoc(nullptr), m_ppElems(nullptr), m_nCount(0), m_pCursor(nullptr) {
    if (ORVO_IsLoadXmlFromPack()) m_pCursor = NewCursor<XdbListCursor>();
}

ORVO_CXmlElemList::~ORVO_CXmlElemList() {
    Release();
    DeleteCursor(m_pCursor);
}

// A child list has no document and frees only its array. For the list that parsed the file, this
// ends the life of every node handed out from it.
void ORVO_CXmlElemList::Release() {
    OrvoMem_Free(m_ppElems);
    m_ppElems = nullptr;
    m_nCount = 0;
    if (m_pDoc != nullptr) xmlFreeDoc(m_pDoc);
    m_pDoc = nullptr;
}

bool ORVO_CXmlElemList::ParseFile(const char* path) {
    if (ORVO_IsLoadXmlFromPack())
        return m_pCursor != nullptr && path != nullptr && m_pCursor->ParseFile(path);
    // The old content is dropped before anything can fail, so after a failed parse in file mode
    // the list is empty and does not keep the previous document.
    Release();
    if (path == nullptr) return false;
    // The file is opened here (case-insensitive, '\\' accepted) and read the guarded way
    // (xml/OrvoXmlDocument.h), so the name is never read as a URL.
    std::FILE* file = platform::OpenFile(path, "rb");
    OrvoXmlDocument document;
    if (file != nullptr) {
        // The flag lets libxml2 keep line numbers above 65535, more than a node's 16-bit line
        // field holds, for GetLine to report.
        document.ParseFile(file, XML_PARSE_BIG_LINES);
        std::fclose(file);
    }
    if (document.GetResult() != OrvoXmlResult::Parsed) {
        // These cases print their particular reason first; the general failure line follows for
        // every kind of failure.
        if (document.GetResult() == OrvoXmlResult::TooManyAttributes)
            ORVO_KernelPrint("ORVO: an element of XML file[%s] has more than %u attributes.\n", path,
                             ORVO_XML_MAX_ATTRIBUTES);
        else if (document.GetResult() == OrvoXmlResult::TooLarge ||
                 document.GetResult() == OrvoXmlResult::TooDeep)
            ORVO_KernelPrint("ORVO: XML file[%s] %s.\n", path, OrvoXmlResultText(document.GetResult()));
        ORVO_KernelPrint("ORVO: fail to parse XML file[%s].\n", path);
        return false;
    }
    xmlNode* root = document.GetRoot();
    if (root == nullptr) {
        ORVO_KernelPrint("ORVO: can't get root element from file[%s].\n", path);
        return false;
    }
    // Ownership passes to this list, which frees the document in Release. The root pointer stays
    // valid because it lies inside that document.
    xmlDoc* doc = document.Release();
    m_pDoc = doc;
    m_ppElems = NewArray<xmlNode>(1);
    m_ppElems[0] = root;
    m_nCount = 1;
    return true;
}

unsigned ORVO_CXmlElemList::GetElemNum() const {
    if (ORVO_IsLoadXmlFromPack()) return m_pCursor ? m_pCursor->GetCount() : 0;
    return m_nCount;
}

xmlNode* ORVO_CXmlElemList::GetElemByIndex(unsigned index) const {
    if (index >= m_nCount) return nullptr;
    ORVO_KERNEL_CHECK(m_ppElems != nullptr);
    return m_ppElems[index];
}

// Returns the first match only. Later entries of the same name can be reached by index.
xmlNode* ORVO_CXmlElemList::GetElemByName(const char* name) const {
    if (name == nullptr || m_nCount == 0) return nullptr;
    ORVO_KERNEL_CHECK(m_ppElems != nullptr);
    for (unsigned i = 0; i < m_nCount; ++i)
        if (NameIs(m_ppElems[i]->name, name)) return m_ppElems[i];
    return nullptr;
}

// The element must have been released first, because GetAttrList insists on a null array.
void ORVO_CXmlElemList::Fill(xmlNode* node, ORVO_CXmlElem& out) const {
    out.m_pNode = node;
    out.GetAttrList();
}

bool ORVO_CXmlElemList::GetElem(unsigned index, ORVO_CXmlElem& elem) const {
    if (ORVO_IsLoadXmlFromPack())
        return m_pCursor != nullptr && elem.m_pCursor != nullptr &&
               m_pCursor->GetElem(index, *elem.m_pCursor);
    // Emptied before the lookup, so an element that is not found does not keep the attributes of
    // the previous one.
    elem.Release();
    xmlNode* node = GetElemByIndex(index);
    if (node == nullptr) return false;
    Fill(node, elem);
    return true;
}

bool ORVO_CXmlElemList::GetElem(const char* name, ORVO_CXmlElem& elem) const {
    if (ORVO_IsLoadXmlFromPack())
        return m_pCursor != nullptr && elem.m_pCursor != nullptr && m_pCursor->GetElem(name, *elem.m_pCursor);
    elem.Release();
    xmlNode* node = GetElemByName(name);
    if (node == nullptr) return false;
    Fill(node, elem);
    return true;
}

// Skips text and comments; the line breaks and indentation between tags are text nodes too.
xmlNode* ORVO_CXmlElemList::FirstChildElement(xmlNode* node) {
    xmlNode* child = node->children;
    while (child != nullptr && child->type != XML_ELEMENT_NODE) child = child->next;
    return child;
}

xmlNode* ORVO_CXmlElemList::NextSiblingElement(xmlNode* node) {
    xmlNode* next = node->next;
    while (next != nullptr && next->type != XML_ELEMENT_NODE) next = next->next;
    return next;
}

unsigned ORVO_CXmlElemList::GetChildElemNum(xmlNode* node, const char* tag) {
    unsigned count = 0;
    for (xmlNode* child = FirstChildElement(node); child != nullptr; child = NextSiblingElement(child))
        if (tag == nullptr || NameIs(child->name, tag)) ++count;
    return count;
}

// Fills the output in two passes over the direct children, with a null tag taking every element.
// For children item, note, item and tag "item" the count is 2 and slots 0 and 1 are filled. The
// output gets no document of its own and so only borrows the nodes.
bool ORVO_CXmlElemList::GetChildElemListByNode(xmlNode* node, const char* tag, ORVO_CXmlElemList& out) const {
    // Emptying a list that owns the document these nodes live in would free them under us.
    if (out.m_pDoc != nullptr && node->doc == out.m_pDoc) return false;
    out.Release();
    const unsigned count = GetChildElemNum(node, tag);
    // No matching child is still a success with an empty list; false is left for a parent that was
    // not found or an output that is refused.
    if (count == 0) return true;
    out.m_ppElems = NewArray<xmlNode>(count);
    unsigned stored = 0;
    for (xmlNode* child = FirstChildElement(node); child != nullptr; child = NextSiblingElement(child)) {
        if (tag != nullptr && !NameIs(child->name, tag)) continue;
        ORVO_KERNEL_CHECK(stored < count);
        out.m_ppElems[stored++] = child;
    }
    ORVO_KERNEL_CHECK(stored == count);
    out.m_nCount = count;
    return true;
}

bool ORVO_CXmlElemList::GetChildElemList(unsigned index, const char* tag, ORVO_CXmlElemList& out) const {
    if (ORVO_IsLoadXmlFromPack())
        return m_pCursor != nullptr && out.m_pCursor != nullptr &&
               m_pCursor->GetChildList(index, tag, *out.m_pCursor);
    // The ownership test in GetChildElemListByNode does not catch a child list passed as its own
    // output, since such a list has no document.
    if (&out == this) return false;
    xmlNode* node = GetElemByIndex(index);
    if (node == nullptr) {
        out.Release();
        return false;
    }
    return GetChildElemListByNode(node, tag, out);
}

// The name selects the parent and the tag its children. If two entries share the name, only the
// first one's children are listed; the second needs the index form.
bool ORVO_CXmlElemList::GetChildElemList(const char* name, const char* tag, ORVO_CXmlElemList& out) const {
    if (ORVO_IsLoadXmlFromPack())
        return m_pCursor != nullptr && out.m_pCursor != nullptr &&
               m_pCursor->GetChildList(name, tag, *out.m_pCursor);
    if (&out == this) return false;
    xmlNode* node = GetElemByName(name);
    if (node == nullptr) {
        out.Release();
        return false;
    }
    return GetChildElemListByNode(node, tag, out);
}
