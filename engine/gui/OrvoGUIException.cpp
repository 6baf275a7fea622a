/*
 * Gives each exception its text once, when it is made, and keeps it in two forms: the GUI string
 * and a UTF-8 copy that what() returns. Assertion and fatal-error reports also format a source
 * name and line into that text.
 */
#include "OrvoGUIException.h"

#include <cstdio>
#include <cstring>

#include "platform/TextCodec.h"

namespace ORVOGUI {

namespace {

// Encoded apart from the rotating conversion buffers, so that making an exception never
// disturbs texts a caller still holds.
std::string EncodeMessage(const CString& message) {
    std::string out;
    for (utf32 cp : message) platform::AppendUtf8(out, cp);
    return out;
}

}  // namespace

// A null file is stored as an empty name. Encoding here lets what() hand out a stored pointer
// without allocating.
CException::CException(const CString& message, const char* file, int line)
    : m_strMessage(message), m_strUtf8(EncodeMessage(message)), m_strFile(file ? file : ""), m_nLine(line) {}

CException::~CException() = default;

// A kind declared in the header needs its line below, or its destructor does not link.
#define ORVOGUI_DEFINE_EXCEPTION(Name) Name::~Name() = default;
ORVOGUI_DEFINE_EXCEPTION(CGenericException)
ORVOGUI_DEFINE_EXCEPTION(CMemoryException)
ORVOGUI_DEFINE_EXCEPTION(CUnknownObjectException)
ORVOGUI_DEFINE_EXCEPTION(CAlreadyExistsException)
ORVOGUI_DEFINE_EXCEPTION(CInvalidRequestException)
ORVOGUI_DEFINE_EXCEPTION(CNullObjectException)
ORVOGUI_DEFINE_EXCEPTION(CRendererException)
ORVOGUI_DEFINE_EXCEPTION(CXmlException)
ORVOGUI_DEFINE_EXCEPTION(CFileIOException)
ORVOGUI_DEFINE_EXCEPTION(CScriptException)
ORVOGUI_DEFINE_EXCEPTION(CUnknownCallbackException)
#undef ORVOGUI_DEFINE_EXCEPTION

namespace {

CString Formatted(const char* format, const char* source, int line) {
    // snprintf cuts longer text at 511 bytes and still terminates it.
    char text[512];
    std::snprintf(text, sizeof(text), format, source, line);
    return StringFromUTF8(text);
}

}  // namespace

CAssertException::CAssertException(const char* source, int line)
    : CException(Formatted("CAssertException: %s, %d", source, line), source, line) {}

CAssertException::~CAssertException() = default;

CGenericException MakeFatalError(const char* source, int line) {
    return CGenericException(Formatted("Fatal Error [ File:%s, Line:%d ]\n", source, line), source, line);
}

// "engine/gui/OrvoGUIFont.cpp" becomes "OrvoGUIFont"; only the last extension goes, so "a.b.cpp"
// gives "a.b".
std::string SourceName(const char* path) {
    const char* slash = std::strrchr(path, '/');
    std::string name = slash ? slash + 1 : path;
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos) name.erase(dot);
    return name;
}

}  // namespace ORVOGUI
