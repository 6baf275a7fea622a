#include "OrvoGUIXmlParser.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <map>
#include <sstream>
#include <string>

#include "OrvoGUIException.h"
#include "OrvoGUIMouseCursor.h"
#include "OrvoGUIUtility.h"
#include "platform/Path.h"
#include "xdb/XdbPack.h"

namespace ORVOGUI {

CXmlAttributes::CXmlAttributes() = default;
CXmlAttributes::~CXmlAttributes() = default;

void CXmlAttributes::Add(const CString& name, const CString& value) {
    m_Attributes[name] = value;
}

bool CXmlAttributes::IsAttributePresent(const CString& name) const {
    return m_Attributes.count(name) != 0;
}

const CString& CXmlAttributes::GetValue(const CString& name) const {
    auto it = m_Attributes.find(name);
    if (it == m_Attributes.end())
        throw CUnknownObjectException(
            MakeMessage("CXMLAttributes::GetValue - no value exists for an attribute named '", name, "'."));
    return it->second;
}

CString CXmlAttributes::GetValueAsString(const CString& name, const CString& defaultValue) const {
    auto it = m_Attributes.find(name);
    return it == m_Attributes.end() ? defaultValue : it->second;
}

namespace {

[[noreturn]] void ThrowConversion(const char* head, const CString& name, const CString& value,
                                  const char* tail) {
    CString message = MakeMessage(head, name, "' with value '");
    message += value;
    message += StringFromUTF8(tail);
    throw CInvalidRequestException(message);
}

}  // namespace

bool CXmlAttributes::GetValueAsBool(const CString& name, bool defaultValue) const {
    if (!IsAttributePresent(name)) return defaultValue;
    const CString& value = GetValue(name);
    if (StringEqualsText(value, "false") || StringEqualsText(value, "0")) return false;
    if (StringEqualsText(value, "true") || StringEqualsText(value, "1")) return true;
    ThrowConversion("CXMLAttributes::GetValueAsBool - failed to convert attribute '", name, value,
                    "' to bool.");
}

std::int32_t CXmlAttributes::GetValueAsInteger(const CString& name, std::int32_t defaultValue) const {
    if (!IsAttributePresent(name)) return defaultValue;
    const CString& value = GetValue(name);
    std::istringstream stream(StringToUTF8(value));
    std::int32_t result = 0;
    if (!(stream >> result))
        ThrowConversion("CXMLAttributes::GetValueAsInteger - failed to convert attribute '", name, value,
                        "' to integer.");
    return result;
}

float CXmlAttributes::GetValueAsFloat(const CString& name, float defaultValue) const {
    if (!IsAttributePresent(name)) return defaultValue;
    const CString& value = GetValue(name);
    std::istringstream stream(StringToUTF8(value));
    float result = 0.0f;
    if (!(stream >> result))
        ThrowConversion("CXMLAttributes::GetValueAsFloat - failed to convert attribute '", name, value,
                        "' to float.");
    return result;
}

CXmlHandler::~CXmlHandler() = default;
void CXmlHandler::ElementStart(const CString&, const CXmlAttributes&) {}
void CXmlHandler::ElementEnd(const CString&) {}

CXmlParser::CXmlParser() : m_strIdentifier(StringFromUTF8("Unknown XML parser")) {}
CXmlParser::~CXmlParser() = default;

const CString& CXmlParser::PointerGroup() {
    static const CString group = StringFromUTF8("__sys_ptr_mgr__");
    return group;
}

bool CXmlParser::Initialize() {
    if (!m_bInitialised) {
        m_bInitialised = InitializeImpl();
        if (!m_bInitialised) return false;
    }
    DebugPrint("GUI: CXmlParser::Initialize - finished to initialize<%s>.", StringToUTF8(m_strIdentifier));
    return m_bInitialised;
}

void CXmlParser::Cleanup() {
    if (!m_bInitialised) return;
    CleanupImpl();
    m_bInitialised = false;
    DebugPrint("GUI: CXmlParser::Cleanup - finished to clean up<%s>.", StringToUTF8(m_strIdentifier));
}

namespace {

// Documents come from packs and from the host: no network, no external entities or DTDs, and
// libxml2's own limits on entity expansion stay in force.
constexpr int kParseOptions = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;

// Frees the document however the walk ends.
struct SDocGuard {
    xmlDoc* m_pDoc;
    ~SDocGuard() {
        if (m_pDoc != nullptr) xmlFreeDoc(m_pDoc);
    }
};

CString FromXml(const xmlChar* text) {
    return StringFromUTF8(reinterpret_cast<const char*>(text));
}

constexpr const char* kLibxml2Head = "CLibxml2Parser: ParseXmlFile[";

[[noreturn]] void ThrowNotParsed(const char* head, const CString& fileName) {
    throw CXmlException(MakeMessage(head, fileName, "] - Document not parsed successfully."));
}

[[noreturn]] void ThrowTooManyAttributes(const CString& fileName) {
    static const std::string tail =
        "] - An element has more than " + std::to_string(CXmlParser::MAX_ATTRIBUTES) + " attributes.";
    throw CXmlException(MakeMessage(kLibxml2Head, fileName, tail.c_str()));
}

// ---------------------------------------------------------------------------------------------
// Parsing with the attributes of each element bounded. libxml2's duplicate check is quadratic
// in the attributes of one element, in those it reads and in those the document declares with
// defaults, so the bound is kept on the way in:
//   - the document is read through a callback that watches the parser's attribute table, which
//     grows with the element being read (five entries an attribute, doubled as it grows), and
//     ends the input once it has room for more attributes than allowed;
//   - declarations are counted per element as they are made;
//   - the replacement text of an entity, which the parser reads apart when it is referenced,
//     may hold no more '=' than an element may have attributes;
// and the finished tree is checked exactly, before the handler sees any of it.

// Where the document comes from: an open file or a block of memory.
struct SGuardedInput {
    std::FILE* m_pFile = nullptr;
    const char* m_pData = nullptr;
    std::size_t m_nSize = 0;
    std::size_t m_nOffset = 0;

    xmlParserCtxtPtr m_pCtxt = nullptr;
    bool m_bTooManyAttributes = false;
    std::map<std::string, std::size_t> m_Declared;  // attribute declarations by element name
    attributeDeclSAXFunc m_pAttributeDecl = nullptr;
    entityDeclSAXFunc m_pEntityDecl = nullptr;
};

SGuardedInput* InputOf(void* context) {
    return static_cast<SGuardedInput*>(static_cast<xmlParserCtxtPtr>(context)->_private);
}

void Refuse(SGuardedInput* input) {
    input->m_bTooManyAttributes = true;
    xmlStopParser(input->m_pCtxt);
}

int ReadGuarded(void* context, char* buffer, int length) {
    SGuardedInput* input = static_cast<SGuardedInput*>(context);
    // Ending the input here, rather than stopping the parser, leaves the buffer this call fills
    // to the parser: it finds the element cut short and gives up.
    if (input->m_pCtxt != nullptr && input->m_pCtxt->maxatts > 10 * int(CXmlParser::MAX_ATTRIBUTES + 1)) {
        input->m_bTooManyAttributes = true;
        return -1;
    }
    if (length <= 0) return 0;
    if (input->m_pFile != nullptr) {
        const std::size_t got = std::fread(buffer, 1, std::size_t(length), input->m_pFile);
        return got == 0 && std::ferror(input->m_pFile) ? -1 : int(got);
    }
    const std::size_t got = std::min(std::size_t(length), input->m_nSize - input->m_nOffset);
    if (got > 0) std::memcpy(buffer, input->m_pData + input->m_nOffset, got);
    input->m_nOffset += got;
    return int(got);
}

int CloseGuarded(void*) {
    return 0;  // the caller closes the file
}

void GuardedAttributeDecl(void* context, const xmlChar* element, const xmlChar* name, int type, int def,
                          const xmlChar* defaultValue, xmlEnumerationPtr values) {
    SGuardedInput* input = InputOf(context);
    const std::string key = element != nullptr ? reinterpret_cast<const char*>(element) : "";
    if (++input->m_Declared[key] > CXmlParser::MAX_ATTRIBUTES) {
        if (values != nullptr) xmlFreeEnumeration(values);  // the handler would have taken it
        Refuse(input);
        return;
    }
    input->m_pAttributeDecl(context, element, name, type, def, defaultValue, values);
}

void GuardedEntityDecl(void* context, const xmlChar* name, int type, const xmlChar* publicId,
                       const xmlChar* systemId, xmlChar* content) {
    SGuardedInput* input = InputOf(context);
    std::size_t equals = 0;
    for (const xmlChar* c = content; c != nullptr && *c != 0; ++c) equals += *c == '=';
    if (equals > CXmlParser::MAX_ATTRIBUTES) {
        Refuse(input);
        return;
    }
    input->m_pEntityDecl(context, name, type, publicId, systemId, content);
}

// Whether some element below root (root included) has more attributes than allowed; walked in
// document order without recursion.
bool HasTooManyAttributes(xmlNode* root) {
    xmlNode* node = root;
    while (node != nullptr) {
        if (node->type == XML_ELEMENT_NODE) {
            std::size_t count = 0;
            for (xmlAttr* attribute = node->properties; attribute != nullptr; attribute = attribute->next)
                if (++count > CXmlParser::MAX_ATTRIBUTES) return true;
            if (node->children != nullptr) {
                node = node->children;
                continue;
            }
        }
        while (node != root && node->next == nullptr) node = node->parent;
        if (node == root) break;
        node = node->next;
    }
    return false;
}

// The parsed document, or null (with the input's flag set when too many attributes are why).
xmlDoc* ParseGuarded(SGuardedInput& input) {
    xmlParserCtxtPtr ctxt =
        xmlCreateIOParserCtxt(nullptr, nullptr, ReadGuarded, CloseGuarded, &input, XML_CHAR_ENCODING_NONE);
    if (ctxt == nullptr) return nullptr;
    xmlCtxtUseOptions(ctxt, kParseOptions);
    ctxt->_private = &input;
    input.m_pCtxt = ctxt;
    input.m_pAttributeDecl = ctxt->sax->attributeDecl;
    input.m_pEntityDecl = ctxt->sax->entityDecl;
    ctxt->sax->attributeDecl = GuardedAttributeDecl;
    ctxt->sax->entityDecl = GuardedEntityDecl;
    xmlParseDocument(ctxt);
    xmlDoc* doc = ctxt->myDoc;
    ctxt->myDoc = nullptr;
    const bool wellFormed = ctxt->wellFormed != 0;
    xmlFreeParserCtxt(ctxt);
    input.m_pCtxt = nullptr;
    if (!input.m_bTooManyAttributes && doc != nullptr && wellFormed)
        input.m_bTooManyAttributes = HasTooManyAttributes(xmlDocGetRootElement(doc));
    if (input.m_bTooManyAttributes || !wellFormed) {
        xmlFreeDoc(doc);
        doc = nullptr;
    }
    return doc;
}

// Nesting deeper than this is refused rather than walked on the stack.
constexpr int kMaxDepth = 256;

void ProcessElement(CXmlHandler& handler, xmlNode* element, int depth, const CString& fileName) {
    if (depth > kMaxDepth)
        throw CXmlException(MakeMessage(kLibxml2Head, fileName, "] - Document nested too deeply."));
    CXmlAttributes attributes;
    for (xmlAttr* attribute = element->properties; attribute != nullptr; attribute = attribute->next) {
        xmlChar* value = xmlNodeListGetString(element->doc, attribute->children, 1);
        CString converted = FromXml(value);
        if (value != nullptr) xmlFree(value);
        attributes.Add(FromXml(attribute->name), converted);
    }
    const CString name = FromXml(element->name);
    handler.ElementStart(name, attributes);
    for (xmlNode* child = element->children; child != nullptr; child = child->next)
        if (child->type == XML_ELEMENT_NODE) ProcessElement(handler, child, depth + 1, fileName);
    handler.ElementEnd(name);
}

void ParseAndWalk(CXmlHandler& handler, SGuardedInput& input, const CString& fileName) {
    xmlDoc* doc = ParseGuarded(input);
    if (input.m_bTooManyAttributes) ThrowTooManyAttributes(fileName);
    if (doc == nullptr) ThrowNotParsed(kLibxml2Head, fileName);
    SDocGuard guard{doc};
    if (xmlNode* root = xmlDocGetRootElement(doc)) ProcessElement(handler, root, 0, fileName);
}

}  // namespace

CLibxml2Parser::CLibxml2Parser() {
    m_strIdentifier = StringFromUTF8("Libxml2 Parser");
}

void CLibxml2Parser::ParseXmlMemory(CXmlHandler& handler, const void* data, std::size_t size,
                                    const CString& name) {
    m_pHandler = &handler;
    if (data == nullptr || size > std::size_t(INT_MAX)) ThrowNotParsed(kLibxml2Head, name);
    SGuardedInput input;
    input.m_pData = static_cast<const char*>(data);
    input.m_nSize = size;
    ParseAndWalk(handler, input, name);
}

void CLibxml2Parser::ParseXmlFile(CXmlHandler& handler, const CString& fileName, const CString&,
                                  const CString& resourceGroup) {
    m_pHandler = &handler;
    if (resourceGroup == PointerGroup()) {
        const CPointerManager::SEntry& entry = CPointerManager::GetSingleton().GetPointer(fileName);
        ParseXmlMemory(handler, entry.m_pAddress, entry.m_nSize, fileName);
        return;
    }
    // Opened here and read through the guard, so the name is never read as a URL.
    std::FILE* file = platform::OpenFile(StringToUTF8(fileName), "rb");
    if (file == nullptr) ThrowNotParsed(kLibxml2Head, fileName);
    SGuardedInput input;
    input.m_pFile = file;
    try {
        ParseAndWalk(handler, input, fileName);
    } catch (...) {
        std::fclose(file);
        throw;
    }
    std::fclose(file);
}

CXdbParser::CXdbParser() {
    m_strIdentifier = StringFromUTF8("Xdb Parser");
}

bool CXdbParser::InitializeImpl() {
    return m_Libxml2.Initialize();
}
void CXdbParser::CleanupImpl() {
    m_Libxml2.Cleanup();
}

namespace {

void ProcessXdbElement(CXmlHandler& handler, XdbElemHandle element, int depth, const CString& fileName) {
    if (depth > kMaxDepth)
        throw CXmlException(
            MakeMessage("CXdbParser: ParseFile[", fileName, "] - Document nested too deeply."));
    CXmlAttributes attributes;
    for (XdbAttrHandle attribute = XdbElemGetFirstAttr(element); attribute != nullptr;
         attribute = XdbAttrGetNext(attribute))
        attributes.Add(StringFromUTF8(XdbAttrGetName(attribute)), StringFromUTF8(XdbAttrGetValue(attribute)));
    const CString name = StringFromUTF8(XdbElemGetName(element));
    handler.ElementStart(name, attributes);
    for (XdbElemHandle child = XdbElemGetFirstChild(element); child != nullptr;
         child = XdbElemGetNextSibling(child))
        ProcessXdbElement(handler, child, depth + 1, fileName);
    handler.ElementEnd(name);
}

}  // namespace

void CXdbParser::ParseXmlFile(CXmlHandler& handler, const CString& fileName, const CString& schemaName,
                              const CString& resourceGroup) {
    if (resourceGroup == PointerGroup()) {
        m_Libxml2.ParseXmlFile(handler, fileName, schemaName, resourceGroup);
        return;
    }
    m_pHandler = &handler;
    XdbDocument document;
    if (!document.Open(StringToUTF8(fileName))) ThrowNotParsed("CXdbParser: ParseFile[", fileName);
    if (XdbElemHandle root = document.GetRoot()) ProcessXdbElement(handler, root, 0, fileName);
    document.Close();
}

bool LoadXdbPack(const char* path) {
    return path != nullptr && XdbLoadPackFile(path, false, nullptr, 0) != nullptr;
}

void UnloadAllXdbPacks() {
    XdbUnloadAllPacks();
}

}  // namespace ORVOGUI
