/*
 * Parses XML with libxml2 from memory or an open file and keeps the tree only when it stays within
 * the limits. ParseMemory and ParseFile each fill an Input and hand it to Parse, which creates a
 * parser fed by ReadGuarded and puts guards in front of two of its declaration handlers. Those
 * callbacks share the Input and leave their verdict in its refusal field. After parsing, Parse
 * weighs that verdict, then well-formedness, then CheckTree's walk of the finished tree.
 */
#include "xml/OrvoXmlDocument.h"

#include <libxml/parser.h>

#include <algorithm>
#include <cstring>
#include <map>

namespace {

// Always on: no network, and libxml2's diagnostics kept rather than printed.
constexpr int kGuardedOptions = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
// Never taken: loading a DTD or entity, substituting entities, validating, XInclude, lifting
// libxml2's limits.
constexpr int kRefusedOptions = XML_PARSE_NOENT | XML_PARSE_DTDLOAD | XML_PARSE_DTDATTR | XML_PARSE_DTDVALID |
                                XML_PARSE_XINCLUDE | XML_PARSE_HUGE | XML_PARSE_RECOVER;

}  // namespace

// Where the document comes from, what has been read, and the guard's state.
struct OrvoXmlDocument::Input {
    // A non-null file is the source; otherwise data, size and offset describe the memory still to
    // be read.
    std::FILE* file = nullptr;
    const char* data = nullptr;
    std::size_t size = 0;
    std::size_t offset = 0;
    // Bytes handed to the parser so far, counted for both sources because a file's size is not
    // known beforehand.
    std::size_t read = 0;

    xmlParserCtxtPtr ctxt = nullptr;
    // Parsed stands for "nothing refused yet" while the parser runs.
    OrvoXmlResult refusal = OrvoXmlResult::Parsed;
    std::map<std::string, unsigned> declared;  // attribute declarations by element name
    attributeDeclSAXFunc attributeDecl = nullptr;
    entityDeclSAXFunc entityDecl = nullptr;
    std::string firstError;
    int firstLine = 0;
};

namespace {

using Input = OrvoXmlDocument::Input;

// Works only once Parse has stored the Input in the context's _private field.
Input* InputOf(void* context) {
    return static_cast<Input*>(static_cast<xmlParserCtxtPtr>(context)->_private);
}

// The first reason is kept, so a later refusal cannot replace it. The context is only stopped
// here; Parse frees it.
void Refuse(Input* input, OrvoXmlResult why) {
    if (input->refusal == OrvoXmlResult::Parsed) input->refusal = why;
    xmlStopParser(input->ctxt);
}

int ReadGuarded(void* context, char* buffer, int length) {
    Input* input = static_cast<Input*>(context);
    // Ending the input here, rather than stopping the parser, leaves the buffer this call fills
    // to the parser: it finds the element cut short and gives up. The table grows by five
    // entries an attribute and doubles as it grows.
    if (input->ctxt != nullptr && input->ctxt->maxatts > 10 * int(kOrvoXmlMaxAttributes + 1)) {
        // With 4096 attributes allowed the threshold is 10 * 4097 = 40970 entries, room for 8194
        // attributes. An element with 5000 can therefore get past this test and is left to
        // CheckTree.
        input->refusal = OrvoXmlResult::TooManyAttributes;
        return -1;
    }
    if (length <= 0) return 0;
    std::size_t got = 0;
    if (input->file != nullptr) {
        got = std::fread(buffer, 1, std::size_t(length), input->file);
        // A read of nothing is the normal end of the file unless the stream reports an error;
        // bytes read before an error are still delivered first.
        if (got == 0 && std::ferror(input->file)) return -1;
    } else {
        // offset never passes size, so the subtraction cannot wrap, and at the end it gives 0,
        // which tells the parser the input is over.
        got = std::min(std::size_t(length), input->size - input->offset);
        if (got > 0) std::memcpy(buffer, input->data + input->offset, got);
        input->offset += got;
    }
    input->read += got;
    // Exactly 64 MiB (67108864 bytes) is accepted and one byte more is refused. ParseMemory tests
    // its size beforehand, so this is what bounds a file.
    if (input->read > kOrvoXmlMaxBytes) {
        input->refusal = OrvoXmlResult::TooLarge;
        return -1;
    }
    return int(got);
}

int CloseGuarded(void*) {
    return 0;  // the caller closes the file
}

void GuardedAttributeDecl(void* context, const xmlChar* element, const xmlChar* name, int type, int def,
                          const xmlChar* defaultValue, xmlEnumerationPtr values) {
    Input* input = InputOf(context);
    const std::string key = element != nullptr ? reinterpret_cast<const char*>(element) : "";
    // The 4096th declaration for an element still goes through and the 4097th is refused.
    // Declarations are counted, not distinct names, so repeating one attribute uses up the
    // allowance too.
    if (++input->declared[key] > kOrvoXmlMaxAttributes) {
        if (values != nullptr) xmlFreeEnumeration(values);  // the handler would have taken it
        Refuse(input, OrvoXmlResult::TooManyAttributes);
        return;
    }
    input->attributeDecl(context, element, name, type, def, defaultValue, values);
}

void GuardedEntityDecl(void* context, const xmlChar* name, int type, const xmlChar* publicId,
                       const xmlChar* systemId, xmlChar* content) {
    Input* input = InputOf(context);
    unsigned equals = 0;
    // Each attribute written in the text needs an '=', so the count is an upper bound; signs in
    // ordinary text count as well. Null content leaves it at 0.
    for (const xmlChar* c = content; c != nullptr && *c != 0; ++c) equals += *c == '=';
    if (equals > kOrvoXmlMaxAttributes) {
        Refuse(input, OrvoXmlResult::TooManyAttributes);
        return;
    }
    input->entityDecl(context, name, type, publicId, systemId, content);
}

void KeepFirstError(void* context, xmlErrorPtr error) {
    Input* input = static_cast<Input*>(context);
    // A message that consisted only of line breaks and spaces was stored as empty, so the next one
    // may still take its place.
    if (!input->firstError.empty() || error == nullptr || error->message == nullptr) return;
    std::string message = error->message;
    while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
    input->firstError = message;
    input->firstLine = error->line;
}

// libxml2's structured error handler (one per thread) points at the input while it parses.
class ErrorScope {
public:
    // The previous handler and its context are saved so that the destructor can put them back, on
    // the same thread.
    explicit ErrorScope(Input& input)
        : m_pHandler(xmlStructuredError), m_pContext(xmlStructuredErrorContext) {
        xmlSetStructuredErrorFunc(&input, &KeepFirstError);
    }
    ~ErrorScope() { xmlSetStructuredErrorFunc(m_pContext, m_pHandler); }
    ErrorScope(const ErrorScope&) = delete;
    ErrorScope& operator=(const ErrorScope&) = delete;

private:
    xmlStructuredErrorFunc m_pHandler;
    void* m_pContext;
};

// Whether some element below the root (the root included) has more attributes than allowed or
// lies deeper than allowed; walked in document order without recursion.
OrvoXmlResult CheckTree(xmlNode* root) {
    xmlNode* node = root;
    unsigned depth = 0;
    while (node != nullptr) {
        // Only elements are descended into. An entity reference's children pointer leads to the
        // entity's declaration, which has another parent, so the climb below could not find its
        // way back.
        if (node->type == XML_ELEMENT_NODE) {
            // The root is at depth 0, so an element at depth 256 passes and one at 257 does not.
            if (depth > kOrvoXmlMaxDepth) return OrvoXmlResult::TooDeep;
            unsigned count = 0;
            for (xmlAttr* attribute = node->properties; attribute != nullptr; attribute = attribute->next)
                if (++count > kOrvoXmlMaxAttributes) return OrvoXmlResult::TooManyAttributes;
            if (node->children != nullptr) {
                node = node->children;
                ++depth;
                continue;
            }
        }
        // Climbs until a node has a following sibling. In <a><b><c/></b><d/></a> the walk goes
        // from c at depth 2 up to b at depth 1, then across to d. Stopping at the root keeps
        // comments after it out of the walk.
        while (node != root && node->next == nullptr) {
            node = node->parent;
            --depth;
        }
        if (node == root) break;
        node = node->next;
    }
    return OrvoXmlResult::Parsed;
}

}  // namespace

const char* OrvoXmlResultText(OrvoXmlResult result) {
    switch (result) {
        case OrvoXmlResult::Parsed:
            return "is well-formed XML";
        case OrvoXmlResult::NoInput:
            return "cannot be read";
        case OrvoXmlResult::TooLarge:
            return "is larger than an XML document may be";
        case OrvoXmlResult::TooManyAttributes:
            return "has an element with more attributes than an element may have";
        case OrvoXmlResult::TooDeep:
            return "nests its elements deeper than a document may";
        case OrvoXmlResult::Malformed:
            break;
    }
    return "is not well-formed XML";
}

OrvoXmlDocument::~OrvoXmlDocument() {
    Clear();
}

void OrvoXmlDocument::Clear() {
    if (m_pDoc != nullptr) xmlFreeDoc(m_pDoc);
    m_pDoc = nullptr;
    m_eResult = OrvoXmlResult::NoInput;
    m_strFirstError.clear();
    m_nFirstErrorLine = 0;
}

xmlNode* OrvoXmlDocument::GetRoot() const {
    return m_pDoc != nullptr ? xmlDocGetRootElement(m_pDoc) : nullptr;
}

xmlDoc* OrvoXmlDocument::Release() {
    xmlDoc* doc = m_pDoc;
    m_pDoc = nullptr;
    return doc;
}

OrvoXmlResult OrvoXmlDocument::ParseMemory(const void* data, std::size_t size, int options) {
    // Clearing comes before the checks, so a refused call also discards the earlier document.
    Clear();
    if (data == nullptr) return m_eResult = OrvoXmlResult::NoInput;
    if (size > kOrvoXmlMaxBytes) return m_eResult = OrvoXmlResult::TooLarge;
    Input input;
    input.data = static_cast<const char*>(data);
    input.size = size;
    return m_eResult = Parse(input, options);
}

OrvoXmlResult OrvoXmlDocument::ParseFile(std::FILE* file, int options) {
    Clear();
    if (file == nullptr) return m_eResult = OrvoXmlResult::NoInput;
    Input input;
    input.file = file;
    return m_eResult = Parse(input, options);
}

OrvoXmlResult OrvoXmlDocument::Parse(Input& input, int options) {
    xmlParserCtxtPtr ctxt =
        xmlCreateIOParserCtxt(nullptr, nullptr, ReadGuarded, CloseGuarded, &input, XML_CHAR_ENCODING_NONE);
    if (ctxt == nullptr) return OrvoXmlResult::NoInput;
    // Refused bits are removed before the fixed ones are added: NOBLANKS | NOENT becomes NOBLANKS
    // plus the guarded options.
    xmlCtxtUseOptions(ctxt, (options & ~kRefusedOptions) | kGuardedOptions);
    ctxt->_private = &input;
    input.ctxt = ctxt;
    // The original handlers must be saved before they are replaced, or the guards would forward to
    // themselves.
    input.attributeDecl = ctxt->sax->attributeDecl;
    input.entityDecl = ctxt->sax->entityDecl;
    ctxt->sax->attributeDecl = GuardedAttributeDecl;
    ctxt->sax->entityDecl = GuardedEntityDecl;
    {
        const ErrorScope errors(input);
        xmlParseDocument(ctxt);
    }
    xmlDoc* doc = ctxt->myDoc;
    // From here the tree belongs to this function: each path below either frees it or stores it in
    // m_pDoc.
    ctxt->myDoc = nullptr;
    const bool wellFormed = ctxt->wellFormed != 0;
    xmlFreeParserCtxt(ctxt);
    input.ctxt = nullptr;
    m_strFirstError = input.firstError;
    m_nFirstErrorLine = input.firstLine;
    // The refusal is looked at first because a document cut short by a guard is usually not
    // well-formed either, and would otherwise be reported as Malformed.
    OrvoXmlResult result = input.refusal;
    if (result == OrvoXmlResult::Parsed && (doc == nullptr || !wellFormed)) result = OrvoXmlResult::Malformed;
    if (result == OrvoXmlResult::Parsed) result = CheckTree(xmlDocGetRootElement(doc));
    if (result != OrvoXmlResult::Parsed) {
        if (doc != nullptr) xmlFreeDoc(doc);
        return result;
    }
    m_pDoc = doc;
    return result;
}
