/*
 * Walks parsed XML and reports it to a handler, from either a libxml2 tree or an Xdb document.
 * Both routes recurse depth first: an element's attributes are gathered into a new CXmlAttributes,
 * ElementStart is called, the child elements follow, then ElementEnd with the same name. Documents
 * that cannot be read or go beyond the bounds end in CXmlException, with the document's name in
 * the text. The Xdb parser owns a libxml2 parser, starts and stops it along with itself, and
 * passes it requests for the pointer group. The typed attribute readers return the caller's
 * default for an absent name and throw for text they cannot convert.
 */
#include "OrvoGUIXmlParser.h"

#include <libxml/tree.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>

#include "OrvoGUIException.h"
#include "OrvoGUIMouseCursor.h"
#include "OrvoGUIUtility.h"
#include "platform/Path.h"
#include "xdb/XdbPack.h"
#include "xml/OrvoXmlDocument.h"

namespace ORVOGUI {

CXmlAttributes::CXmlAttributes() = default;
CXmlAttributes::~CXmlAttributes() = default;

void CXmlAttributes::Add(const CString& name, const CString& value) {
    m_Attributes[name] = value;
}

bool CXmlAttributes::IsAttributePresent(const CString& name) const {
    return m_Attributes.count(name) != 0;
}

// The reference points into this object's map. During a parse that object is a local of the
// element walk and is gone once ElementEnd has returned, so a handler must copy any value it wants
// to keep longer.
const CString& CXmlAttributes::GetValue(const CString& name) const {
    auto it = m_Attributes.find(name);
    if (it == m_Attributes.end())
        throw CUnknownObjectException(
            MakeMessage("CXMLAttributes::GetValue - no value exists for an attribute named '", name, "'."));
    return it->second;
}

// The default stands in for an absent attribute, not for an empty one: an attribute present with
// no text gives back the empty string.
CString CXmlAttributes::GetValueAsString(const CString& name, const CString& defaultValue) const {
    auto it = m_Attributes.find(name);
    return it == m_Attributes.end() ? defaultValue : it->second;
}

namespace {

// The head ends with an opening quote and the tail begins with the closing one, so the pieces must
// be kept in step. Attribute "width" with value "abc" gives "... failed to convert attribute
// 'width' with value 'abc' to integer."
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
    // ThrowConversion is marked noreturn, which is why no return statement follows. An attribute
    // that is present but empty matches none of the four words and ends here too.
    ThrowConversion("CXMLAttributes::GetValueAsBool - failed to convert attribute '", name, value,
                    "' to bool.");
}

std::int32_t CXmlAttributes::GetValueAsInteger(const CString& name, std::int32_t defaultValue) const {
    if (!IsAttributePresent(name)) return defaultValue;
    const CString& value = GetValue(name);
    std::istringstream stream(StringToUTF8(value));
    std::int32_t result = 0;
    // Extraction also fails when the number does not fit: "99999999999" is beyond 32 bits and
    // throws rather than being cut. Reading is decimal, so "12px" gives 12 and "010" gives 10.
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
    // As with integers, reading stops at the end of the first number: "0.5 0.7" gives 0.5.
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

// The string is built on the first call, not at load time, so callers do not depend on the order
// in which static objects are constructed.
const CString& CXmlParser::PointerGroup() {
    static const CString group = StringFromUTF8("__sys_ptr_mgr__");
    return group;
}

// Once InitializeImpl has succeeded, further calls skip it and just print the message again. After
// a failure the flag stays false, so a later call tries again.
bool CXmlParser::Initialize() {
    if (!m_bInitialised) {
        m_bInitialised = InitializeImpl();
        if (!m_bInitialised) return false;
    }
    DebugPrint("GUI: CXmlParser::Initialize - finished to initialize<%s>.", StringToUTF8(m_strIdentifier));
    return m_bInitialised;
}

// The flag is cleared after CleanupImpl, so a second Cleanup does nothing and a later Initialize
// runs InitializeImpl afresh.
void CXmlParser::Cleanup() {
    if (!m_bInitialised) return;
    CleanupImpl();
    m_bInitialised = false;
    DebugPrint("GUI: CXmlParser::Cleanup - finished to clean up<%s>.", StringToUTF8(m_strIdentifier));
}

namespace {

CString FromXml(const xmlChar* text) {
    return StringFromUTF8(reinterpret_cast<const char*>(text));
}

// The limit is applied by the XML reader but quoted from MAX_ATTRIBUTES in the error text; this
// keeps the two numbers equal.
static_assert(CXmlParser::MAX_ATTRIBUTES == kOrvoXmlMaxAttributes, "one bound for every XML reader");

// Heads end with an open bracket that the throwing helpers close after the file name: "a.xml"
// gives "CLibxml2Parser: ParseXmlFile[a.xml] - Document nested too deeply."
constexpr const char* kLibxml2Head = "CLibxml2Parser: ParseXmlFile[";

[[noreturn]] void ThrowNotParsed(const char* head, const CString& fileName) {
    throw CXmlException(MakeMessage(head, fileName, "] - Document not parsed successfully."));
}

[[noreturn]] void ThrowTooManyAttributes(const CString& fileName) {
    static const std::string tail =
        "] - An element has more than " + std::to_string(CXmlParser::MAX_ATTRIBUTES) + " attributes.";
    throw CXmlException(MakeMessage(kLibxml2Head, fileName, tail.c_str()));
}

[[noreturn]] void ThrowTooDeep(const char* head, const CString& fileName) {
    throw CXmlException(MakeMessage(head, fileName, "] - Document nested too deeply."));
}

// Nesting deeper than this is refused rather than walked on the stack (the documents libxml2
// reads are refused before; a pack's are walked here).
constexpr int kMaxDepth = int(kOrvoXmlMaxDepth);

void ProcessElement(CXmlHandler& handler, xmlNode* element, int depth, const CString& fileName) {
    // The root is depth 0, so this check lets a chain of kMaxDepth + 1 elements pass and throws at
    // the next level.
    if (depth > kMaxDepth) ThrowTooDeep(kLibxml2Head, fileName);
    CXmlAttributes attributes;
    for (xmlAttr* attribute = element->properties; attribute != nullptr; attribute = attribute->next) {
        // The last argument makes libxml2 put the content of entity references into the text. The
        // result is a buffer the caller owns, or null; it is converted first and then released
        // with xmlFree.
        xmlChar* value = xmlNodeListGetString(element->doc, attribute->children, 1);
        CString converted = FromXml(value);
        if (value != nullptr) xmlFree(value);
        attributes.Add(FromXml(attribute->name), converted);
    }
    // The name is held in a local because both handler calls need it, one before the children and
    // one after.
    const CString name = FromXml(element->name);
    handler.ElementStart(name, attributes);
    // The child list also holds text, comments and other nodes, which are passed over here.
    for (xmlNode* child = element->children; child != nullptr; child = child->next)
        if (child->type == XML_ELEMENT_NODE) ProcessElement(handler, child, depth + 1, fileName);
    handler.ElementEnd(name);
}

// The handler sees a document only when it was read whole within the bounds (OrvoXmlDocument).
void Walk(CXmlHandler& handler, const OrvoXmlDocument& document, const CString& fileName) {
    // The refusing cases need no break, since their helpers do not return. Any result without a
    // case of its own is reported as not parsed.
    switch (document.GetResult()) {
        case OrvoXmlResult::Parsed:
            break;
        case OrvoXmlResult::TooManyAttributes:
            ThrowTooManyAttributes(fileName);
        case OrvoXmlResult::TooDeep:
            ThrowTooDeep(kLibxml2Head, fileName);
        default:
            ThrowNotParsed(kLibxml2Head, fileName);
    }
    // A document without a root element gives the handler no calls and raises no error.
    if (xmlNode* root = document.GetRoot()) ProcessElement(handler, root, 0, fileName);
}

}  // namespace

CLibxml2Parser::CLibxml2Parser() {
    m_strIdentifier = StringFromUTF8("Libxml2 Parser");
}

// The name serves for error messages alone. A null block is refused before a document is made for
// it.
void CLibxml2Parser::ParseXmlMemory(CXmlHandler& handler, const void* data, std::size_t size,
                                    const CString& name) {
    m_pHandler = &handler;
    if (data == nullptr) ThrowNotParsed(kLibxml2Head, name);
    OrvoXmlDocument document;
    document.ParseMemory(data, size);
    Walk(handler, document, name);
}

void CLibxml2Parser::ParseXmlFile(CXmlHandler& handler, const CString& fileName, const CString&,
                                  const CString& resourceGroup) {
    m_pHandler = &handler;
    if (resourceGroup == PointerGroup()) {
        // For the pointer group the file name is the key of a registered block, and no file is
        // opened.
        const CPointerManager::SEntry& entry = CPointerManager::GetSingleton().GetPointer(fileName);
        ParseXmlMemory(handler, entry.m_pAddress, entry.m_nSize, fileName);
        return;
    }
    // Opened here and read through the guard, so the name is never read as a URL.
    std::FILE* file = platform::OpenFile(StringToUTF8(fileName), "rb");
    if (file == nullptr) ThrowNotParsed(kLibxml2Head, fileName);
    OrvoXmlDocument document;
    document.ParseFile(file);
    // Closed before the walk, so an exception from Walk or from the handler cannot leave the file
    // open.
    std::fclose(file);
    Walk(handler, document, fileName);
}

CXdbParser::CXdbParser() {
    m_strIdentifier = StringFromUTF8("Xdb Parser");
}

// The outcome is that of the embedded parser, so this parser counts as initialised only when the
// one that takes its memory blocks is.
bool CXdbParser::InitializeImpl() {
    return m_Libxml2.Initialize();
}
void CXdbParser::CleanupImpl() {
    m_Libxml2.Cleanup();
}

namespace {

void ProcessXdbElement(CXmlHandler& handler, XdbElemHandle element, int depth, const CString& fileName) {
    // Depth is checked during the walk, not ahead of it. When this throws, the outer elements have
    // already had their ElementStart and get no ElementEnd, so a handler must not rely on balanced
    // calls after an exception.
    if (depth > kMaxDepth) ThrowTooDeep("CXdbParser: ParseFile[", fileName);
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
    // Memory blocks do not come from packs, so the whole request goes to the embedded parser,
    // whose error texts then apply.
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

// A null path answers false without reaching the loader.
bool LoadXdbPack(const char* path) {
    return path != nullptr && XdbLoadPackFile(path, false, nullptr, 0) != nullptr;
}

void UnloadAllXdbPacks() {
    XdbUnloadAllPacks();
}

}  // namespace ORVOGUI
