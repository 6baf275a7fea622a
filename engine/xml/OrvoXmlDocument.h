#pragma once

// The one way XML is read: by the engine core, the kernel's XML element API, the GUI's parser
// and the tools that read XML (the local server's data, the xdb writer): libxml2 with the
// network off, no external DTD or entity loaded, entities never substituted into the tree and
// libxml2's own limits on their expansion kept, and these bounds held on the way in, so that a
// caller walks only a tree within them:
// - at most kOrvoXmlMaxBytes of document;
// - elements nested at most kOrvoXmlMaxDepth deep below the root (readers walk the tree
//   recursively);
// - at most kOrvoXmlMaxAttributes attributes on one element. libxml2 compares every attribute
//   it reads with each one before it on the element (and so every default an element's
//   declarations give it), so an element of a few hundred thousand would hold the parser for
//   minutes: the document is read through a callback that ends the input once the parser's
//   attribute table has room for more, declarations are counted per element as they are made,
//   the replacement text of an entity (which the parser reads apart when it is referenced) may
//   hold no more '=' than an element may have attributes, and the finished tree is checked
//   exactly.
// A document comes from memory or from a file the caller opened (read through the callback),
// never from a name libxml2 could take for a URL. libxml2's first message about a document is
// kept instead of printed.

#include <libxml/tree.h>

#include <cstddef>
#include <cstdio>
#include <string>

inline constexpr std::size_t kOrvoXmlMaxBytes = std::size_t(64) << 20;
inline constexpr unsigned kOrvoXmlMaxDepth = 256;
inline constexpr unsigned kOrvoXmlMaxAttributes = 4096;

enum class OrvoXmlResult {
    Parsed,
    NoInput,            // no data, or a file that cannot be read
    TooLarge,           // more than kOrvoXmlMaxBytes
    TooManyAttributes,  // an element with more than kOrvoXmlMaxAttributes, declared or read
    TooDeep,            // an element more than kOrvoXmlMaxDepth below the root
    Malformed,          // not well-formed XML (libxml2's message in FirstError)
};

// What a result says of a document, for reports ("is not well-formed XML").
const char* OrvoXmlResultText(OrvoXmlResult result);

class OrvoXmlDocument {
public:
    OrvoXmlDocument() = default;
    ~OrvoXmlDocument();
    OrvoXmlDocument(const OrvoXmlDocument&) = delete;
    OrvoXmlDocument& operator=(const OrvoXmlDocument&) = delete;

    // Parses `size` bytes, replacing what the document held. `options` adds libxml2 parser
    // options (XML_PARSE_BIG_LINES, XML_PARSE_NOBLANKS); any that would load, substitute or lift
    // a limit is not taken.
    OrvoXmlResult ParseMemory(const void* data, std::size_t size, int options = 0);
    // Parses what is left of an open file; the caller closes it.
    OrvoXmlResult ParseFile(std::FILE* file, int options = 0);

    OrvoXmlResult GetResult() const { return m_eResult; }
    xmlDoc* GetDocument() const { return m_pDoc; }
    // The root element; null without a parsed document or when it has none.
    xmlNode* GetRoot() const;
    // Hands the tree over: the caller frees it with xmlFreeDoc.
    xmlDoc* Release();
    void Clear();

    // libxml2's first message about the document (without its line break) and its line; empty
    // and 0 when it said nothing.
    const std::string& GetFirstError() const { return m_strFirstError; }
    int GetFirstErrorLine() const { return m_nFirstErrorLine; }

    // Where a document is read from, and the guard's state while it is (the source's own).
    struct Input;

private:
    OrvoXmlResult Parse(Input& input, int options);

    xmlDoc* m_pDoc = nullptr;
    OrvoXmlResult m_eResult = OrvoXmlResult::NoInput;
    std::string m_strFirstError;
    int m_nFirstErrorLine = 0;
};
