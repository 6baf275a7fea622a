/*
 * Reads one XML description into a tree and hands out its elements as opaque node pointers, and
 * separately builds a tree for saving. Both trees sit in file-level variables, so one description
 * is read and one written at a time, shared by every caller. Reading goes from Begin through
 * lookups by name to the getters that turn an element's text into numbers, vectors or tagged
 * values; writing goes from Begin through AddChild and the Add calls to Save. Node pointers die
 * with their tree, at End or the next Begin of the same side.
 */
#include "PhysicsEx/OrvoPhyXml.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "Common/OrvoAssert.h"
#include "Common/OrvoHeap.h"
#include "platform/Path.h"
#include "platform/Report.h"
#include "xml/OrvoXmlDocument.h"

namespace PhysicsEx {

namespace {

// The description being read, the guarded way (bounded, nothing external); its tree, when parsed.
struct ReaderState {
    OrvoXmlDocument document;
    // Borrowed from document, which releases the tree when cleared; null means that no description
    // is open.
    xmlDocPtr doc = nullptr;
};

ReaderState g_reader;
xmlDocPtr g_writerDoc = nullptr;

// While it lives, libxml2's messages (parse errors of a hostile file, I/O errors of a save)
// come here instead of standard error; the first one is kept for the report that follows.
class XmlErrorScope {
public:
    // The initialisers save the handlers in force before the body replaces them, so nested scopes
    // must end in the reverse order of their start.
    XmlErrorScope()
        : m_pStructured(xmlStructuredError),
          m_pStructuredContext(xmlStructuredErrorContext),
          m_pGeneric(xmlGenericError),
          m_pGenericContext(xmlGenericErrorContext) {
        xmlSetStructuredErrorFunc(this, &XmlErrorScope::OnStructured);
        xmlSetGenericErrorFunc(this, &XmlErrorScope::OnGeneric);
    }
    ~XmlErrorScope() {
        xmlSetStructuredErrorFunc(m_pStructuredContext, m_pStructured);
        xmlSetGenericErrorFunc(m_pGenericContext, m_pGeneric);
    }
    // libxml2 holds this object's address while it lives, and a copy would restore the handlers a
    // second time.
    XmlErrorScope(const XmlErrorScope&) = delete;
    XmlErrorScope& operator=(const XmlErrorScope&) = delete;

    // Reports the description with libxml2's first message, when there was one, on a line of its own.
    void Report(const char* description, const char* function, unsigned line) const {
        std::string text = description;
        if (!m_strFirst.empty()) text += "(" + m_strFirst + ")\n";
        OrvoAssert::Report("0", text.c_str(), __FILE__, function, line);
    }

private:
    // Trailing newlines and spaces are cut so that Report can close its bracket on the same line.
    // A message left empty does not use up the place of the first real one.
    void Keep(std::string message) {
        while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
        if (m_strFirst.empty() && !message.empty()) m_strFirst = message;
    }
    static void OnStructured(void* self, xmlErrorPtr error) {
        if (error == nullptr || error->message == nullptr) return;
        std::string message = error->message;
        if (error->line > 0) message = "line " + std::to_string(error->line) + ": " + message;
        static_cast<XmlErrorScope*>(self)->Keep(message);
    }
    static void OnGeneric(void* self, const char* format, ...) {
        va_list args;
        va_start(args, format);
        const std::string text = platform::FormatBounded(512, format, args).value_or("");
        va_end(args);
        static_cast<XmlErrorScope*>(self)->Keep(text);
    }

    xmlStructuredErrorFunc m_pStructured;
    void* m_pStructuredContext;
    xmlGenericErrorFunc m_pGeneric;
    void* m_pGenericContext;
    std::string m_strFirst;
};

// Looks at node and its later siblings, not at their children. The type test matters because
// libxml2 names its text nodes "text", which would otherwise match a search for an element of that
// name.
xmlNodePtr FirstElementNamed(xmlNodePtr node, const char* name) {
    for (; node != nullptr; node = node->next)
        if (node->type == XML_ELEMENT_NODE &&
            std::strcmp(reinterpret_cast<const char*>(node->name), name) == 0)
            return node;
    return nullptr;
}

// The element's text, or null (reported by the caller).
char* NodeText(void* node) {
    if (node == nullptr) return nullptr;
    // This is a fresh copy that includes the text of nested elements; it must be released with
    // xmlFree, not OrvoMem_Free.
    xmlChar* text = xmlNodeGetContent(static_cast<xmlNodePtr>(node));
    return reinterpret_cast<char*>(text);
}

// On true, *text belongs to the caller, who releases it with xmlFree. On false the problem has
// been reported under the getter's name and there is nothing to free.
bool CheckedText(void* node, const char* function, char** text) {
    if (node == nullptr) {
        OrvoAssert::Report("node", "node is null\n", __FILE__, function, __LINE__);
        return false;
    }
    *text = NodeText(node);
    if (*text == nullptr) {
        OrvoAssert::Report("p", "no content is available\n", __FILE__, function, __LINE__);
        return false;
    }
    return true;
}

}  // namespace

// A size of zero or less keeps the kind but holds no data. If the allocation fails, the size stays
// 0 and the kind becomes -1, so m_nSize never promises bytes that are not there.
OrvoPhyXmlValue::OrvoPhyXmlValue(const void* data, int size, int kind)
    : m_pData(nullptr), m_nSize(0), m_nKind(kind) {
    if (size > 0) {
        m_pData = OrvoMem_Alloc(size);
        if (m_pData) {
            m_nSize = size;
            std::memcpy(m_pData, data, size);
        } else {
            m_nKind = -1;
        }
    }
}

OrvoPhyXmlValue::OrvoPhyXmlValue(const OrvoPhyXmlValue& other)
    : OrvoPhyXmlValue(other.m_pData, other.m_nSize, other.m_nKind) {}

OrvoPhyXmlValue& OrvoPhyXmlValue::operator=(const OrvoPhyXmlValue& other) {
    if (this == &other) return *this;
    // The copy is complete before this object changes; after the swaps its destructor frees the
    // old buffer.
    OrvoPhyXmlValue copy(other);
    std::swap(m_pData, copy.m_pData);
    std::swap(m_nSize, copy.m_nSize);
    std::swap(m_nKind, copy.m_nKind);
    return *this;
}

OrvoPhyXmlValue::~OrvoPhyXmlValue() {
    OrvoMem_Free(m_pData);
}

// ---------------------------------------------------------------------------------------

bool OrvoPhyXmlReader::Begin(const char* path) {
    // Closing first means that a failure below leaves the reader closed, even when the file cannot
    // be opened.
    End();
    FILE* file = path ? platform::OpenFile(path, "rb") : nullptr;
    if (file == nullptr) return false;
    const OrvoXmlResult result = g_reader.document.ParseFile(file);
    std::fclose(file);
    if (result != OrvoXmlResult::Parsed) {
        // The report gives the first parse error with its line if there is one; otherwise it gives
        // the result's text, except for Malformed, which gets no detail.
        std::string text = "OrvoPhyXmlReader::Begin: Failed Parse Memory!\n";
        const OrvoXmlDocument& parsed = g_reader.document;
        if (!parsed.GetFirstError().empty())
            text +=
                "(line " + std::to_string(parsed.GetFirstErrorLine()) + ": " + parsed.GetFirstError() + ")\n";
        else if (result != OrvoXmlResult::Malformed)
            text += std::string("(the file ") + OrvoXmlResultText(result) + ")\n";
        OrvoAssert::Report("0", text.c_str(), __FILE__, "PhysicsEx::OrvoPhyXmlReader::Begin", __LINE__);
        End();
        return false;
    }
    g_reader.doc = g_reader.document.GetDocument();
    return true;
}

void OrvoPhyXmlReader::End() {
    g_reader.document.Clear();
    g_reader.doc = nullptr;
}

bool OrvoPhyXmlReader::IsOpen() {
    return g_reader.doc != nullptr;
}

void* OrvoPhyXmlReader::GetRootNode(const char* name) {
    if (g_reader.doc == nullptr || name == nullptr) return nullptr;
    return FirstElementNamed(g_reader.doc->children, name);
}

void* OrvoPhyXmlReader::GetChildNode(const char* name, void* parent) {
    if (g_reader.doc == nullptr || name == nullptr || parent == nullptr) return nullptr;
    return FirstElementNamed(static_cast<xmlNodePtr>(parent)->children, name);
}

// Counts direct children of any name; the whitespace between indented elements is text and is left
// out.
int OrvoPhyXmlReader::CountChildElements(void* parent) {
    if (g_reader.doc == nullptr || parent == nullptr) return 0;
    int n = 0;
    for (xmlNodePtr c = static_cast<xmlNodePtr>(parent)->children; c != nullptr; c = c->next)
        if (c->type == XML_ELEMENT_NODE) ++n;
    return n;
}

// Starts a walk over the children called name. *out receives the first match or null, and a
// returned state must go to ReleaseFind.
OrvoPhyXmlFindState* OrvoPhyXmlReader::FindFirstChild(const char* name, void* parent, void** out) {
    if (name == nullptr || parent == nullptr) return nullptr;
    xmlNodePtr found = FirstElementNamed(static_cast<xmlNodePtr>(parent)->children, name);
    if (out) *out = found;
    if (found == nullptr) return nullptr;
    OrvoPhyXmlFindState* state =
        static_cast<OrvoPhyXmlFindState*>(OrvoMem_Alloc(sizeof(OrvoPhyXmlFindState)));
    if (state == nullptr) return nullptr;
    std::strncpy(state->name, name, sizeof state->name - 1);
    state->name[sizeof state->name - 1] = '\0';
    // The walk resumes after the match: for children a, b, a and the name "a", next is b here, and
    // FindNextChild then finds the second a.
    state->next = found->next;
    return state;
}

bool OrvoPhyXmlReader::FindNextChild(OrvoPhyXmlFindState* state, void** out) {
    if (state == nullptr) return false;
    xmlNodePtr found = FirstElementNamed(static_cast<xmlNodePtr>(state->next), state->name);
    if (out) *out = found;
    if (found == nullptr) {
        // With next null, further calls keep returning false; the state still has to be released.
        state->next = nullptr;
        return false;
    }
    state->next = found->next;
    return true;
}

void OrvoPhyXmlReader::ReleaseFind(OrvoPhyXmlFindState* state) {
    OrvoMem_Free(state);
}

// Reading stops at the first character that is not part of a decimal integer, so "12.7" gives 12.
// Text without a number gives 0, the same as a missing node.
int OrvoPhyXmlReader::GetValInt(void* node) {
    char* text = nullptr;
    if (!CheckedText(node, "PhysicsEx::OrvoPhyXmlReader::GetValInt", &text)) return 0;
    const int value = int(std::strtol(text, nullptr, 10));
    xmlFree(text);
    return value;
}

float OrvoPhyXmlReader::GetValFloat(void* node) {
    char* text = nullptr;
    if (!CheckedText(node, "PhysicsEx::OrvoPhyXmlReader::GetValFloat", &text)) return 0.0f;
    const float value = std::strtof(text, nullptr);
    xmlFree(text);
    return value;
}

OrvoVec3 OrvoPhyXmlReader::GetValVec3(void* node) {
    OrvoVec3 v(0.0f, 0.0f, 0.0f);
    char* text = nullptr;
    if (!CheckedText(node, "PhysicsEx::OrvoPhyXmlReader::GetValVec3", &text)) return v;
    // Components that do not match keep their zero: "1, 2" gives (1, 2, 0), and "1 2 3" gives (1,
    // 0, 0) because the comma is required.
    std::sscanf(text, "%f, %f, %f", &v.x, &v.y, &v.z);
    xmlFree(text);
    return v;
}

// Unlike GetValVec3, a missing node is not reported and yields a default value. Kind 3 marks four
// floats.
OrvoPhyXmlValue OrvoPhyXmlReader::GetValVec4(void* node) {
    char* text = NodeText(node);
    if (text == nullptr) return OrvoPhyXmlValue();
    float f[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    std::sscanf(text, "%f, %f, %f, %f", &f[0], &f[1], &f[2], &f[3]);
    xmlFree(text);
    return OrvoPhyXmlValue(f, sizeof f, 3);
}

OrvoPhyXmlValue OrvoPhyXmlReader::GetValString(void* node) {
    char* text = NodeText(node);
    if (text == nullptr) return OrvoPhyXmlValue();
    // The size counts the terminator, so "abc" is stored as 4 bytes of kind 4.
    OrvoPhyXmlValue value(text, int(std::strlen(text)) + 1, 4);
    xmlFree(text);
    return value;
}

OrvoPhyXmlValue OrvoPhyXmlReader::GetValFloatRecord(void* node) {
    char* text = NodeText(node);
    if (text == nullptr) return OrvoPhyXmlValue();
    const float f = std::strtof(text, nullptr);
    xmlFree(text);
    return OrvoPhyXmlValue(&f, sizeof f, 0);
}

// ---------------------------------------------------------------------------------------

void* OrvoPhyXmlWriter::Begin(const char* rootName) {
    // Discards any tree still being built, saved or not.
    End();
    g_writerDoc = xmlNewDoc(BAD_CAST "1.0");
    if (g_writerDoc == nullptr) return nullptr;
    xmlNodePtr root = xmlNewNode(nullptr, BAD_CAST(rootName ? rootName : "root"));
    xmlDocSetRootElement(g_writerDoc, root);
    return root;
}

// xmlNewTextChild escapes characters such as & and < in text. The new node belongs to the tree, so
// callers must not free it.
void* OrvoPhyXmlWriter::AddChild(void* parent, const char* name, const char* text) {
    if (parent == nullptr || name == nullptr) return nullptr;
    return xmlNewTextChild(static_cast<xmlNodePtr>(parent), nullptr, BAD_CAST name,
                           text ? BAD_CAST text : nullptr);
}

// The digits are appended to the node's content, so adding 1 and then 2 to one node gives "12".
void OrvoPhyXmlWriter::AddInt(void* node, int value) {
    if (node == nullptr) return;
    char text[32];
    std::snprintf(text, sizeof text, "%d", value);
    xmlNodeAddContent(static_cast<xmlNodePtr>(node), BAD_CAST text);
}

void OrvoPhyXmlWriter::AddFloat(void* node, float value) {
    if (node == nullptr) return;
    char text[64];
    std::snprintf(text, sizeof text, "%f", value);
    xmlNodeAddContent(static_cast<xmlNodePtr>(node), BAD_CAST text);
}

void OrvoPhyXmlWriter::AddVec3(void* node, const OrvoVec3& value) {
    if (node == nullptr) return;
    // The largest float takes 47 characters with sign and six decimals, so three of them, two
    // separators and the terminator need 146.
    char text[160];
    std::snprintf(text, sizeof text, "%f, %f, %f", value.x, value.y, value.z);
    xmlNodeAddContent(static_cast<xmlNodePtr>(node), BAD_CAST text);
}

// Returns false when nothing is being written or the write fails. The tree stays open, so it can
// be saved again until End.
bool OrvoPhyXmlWriter::Save(const char* path) {
    if (g_writerDoc == nullptr || path == nullptr) return false;
    XmlErrorScope errors;
    return xmlSaveFile(path, g_writerDoc) != -1;
}

void OrvoPhyXmlWriter::End() {
    // The library-wide xmlCleanupParser is left to process exit: other parts of the
    // process parse XML too.
    if (g_writerDoc) xmlFreeDoc(g_writerDoc);
    g_writerDoc = nullptr;
}

}  // namespace PhysicsEx
