#pragma once

// The GUI's exceptions. They are thrown by value inside the library and caught at the host's
// boundary, which prints the message with the source file and line it carries. Each kind is
// made from its message alone; the assertion kind builds "CAssertException: <file>, <line>".

#include <exception>
#include <string>

#include "OrvoGUIString.h"

namespace ORVOGUI {

class ORVOGUI_EXPORT CException : public std::exception {
public:
    explicit CException(const CString& message, const char* file = "", int line = 0);
    ~CException() override;

    const CString& GetMessage() const { return m_strMessage; }
    const char* GetFileName() const { return m_strFile.c_str(); }
    int GetLine() const { return m_nLine; }
    // The message in UTF-8.
    const char* what() const noexcept override { return m_strUtf8.c_str(); }

private:
    CString m_strMessage;
    std::string m_strUtf8;
    std::string m_strFile;
    int m_nLine;
};

#define ORVOGUI_DECLARE_EXCEPTION(Name)                                            \
    class ORVOGUI_EXPORT Name : public CException {                                \
    public:                                                                        \
        explicit Name(const CString& message, const char* file = "", int line = 0) \
            : CException(message, file, line) {}                                   \
        ~Name() override;                                                          \
    }

ORVOGUI_DECLARE_EXCEPTION(CGenericException);
ORVOGUI_DECLARE_EXCEPTION(CMemoryException);
ORVOGUI_DECLARE_EXCEPTION(CUnknownObjectException);
ORVOGUI_DECLARE_EXCEPTION(CAlreadyExistsException);
ORVOGUI_DECLARE_EXCEPTION(CInvalidRequestException);
ORVOGUI_DECLARE_EXCEPTION(CNullObjectException);
ORVOGUI_DECLARE_EXCEPTION(CRendererException);
ORVOGUI_DECLARE_EXCEPTION(CXmlException);
ORVOGUI_DECLARE_EXCEPTION(CFileIOException);
ORVOGUI_DECLARE_EXCEPTION(CScriptException);
ORVOGUI_DECLARE_EXCEPTION(CUnknownCallbackException);

#undef ORVOGUI_DECLARE_EXCEPTION

class ORVOGUI_EXPORT CAssertException : public CException {
public:
    // source: the file name of the check as reported ("OrvoGUIBase"); line: its line.
    CAssertException(const char* source, int line);
    ~CAssertException() override;
};

// The "Fatal Error [ File:%s, Line:%d ]\n" report of broken invariants, as a generic exception.
ORVOGUI_EXPORT CGenericException MakeFatalError(const char* source, int line);

// The base name of a source path without its extension, as the checks report it.
ORVOGUI_EXPORT std::string SourceName(const char* path);

}  // namespace ORVOGUI

// A failed internal check: CAssertException with this source file and line.
#define ORVOGUI_ASSERT(condition)                                                                 \
    do {                                                                                          \
        if (!(condition))                                                                         \
            throw ::ORVOGUI::CAssertException(::ORVOGUI::SourceName(__FILE__).c_str(), __LINE__); \
    } while (0)
#define ORVOGUI_FATAL() throw ::ORVOGUI::MakeFatalError(::ORVOGUI::SourceName(__FILE__).c_str(), __LINE__)
