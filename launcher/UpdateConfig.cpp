/*
 * Turns the launcher's XML documents, and the news board's HTML or plain text, into the simple
 * structures of the header. The XML readers share one path: ParseDocument yields an owned tree or
 * nothing, the reader walks the children of the root, and Attribute copies values out before the
 * tree is freed. Ports, sizes, digests and the local paths of files, packs and boards pass through
 * the Parse and Normalise helpers. Strictness differs by document: a bad server or board is left
 * out of a configuration, while one bad entry refuses a whole file list. DeleteDiscardedFiles is
 * the one function that changes the disk.
 */
#include "launcher/UpdateConfig.h"

#include <libxml/tree.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/ConfinedFolder.h"
#include "platform/Report.h"
#include "xml/OrvoXmlDocument.h"

namespace {

// A libxml2 tree has to be released with xmlFreeDoc rather than delete. With this deleter the
// early returns below free it too; node pointers taken from the tree are valid only while its
// DocPtr lives.
struct DocFree {
    void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};
using DocPtr = std::unique_ptr<xmlDoc, DocFree>;

// Whether the prolog of a document in an 8-bit encoding (after a byte order mark, blanks,
// processing instructions and comments) goes on with a document type declaration.
bool DeclaresDocumentType(const std::string& document) {
    // Three bytes are skipped when the text starts with the UTF-8 byte order mark, which would
    // otherwise hide the first '<'.
    size_t at = document.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    for (;;) {
        at = document.find_first_not_of(" \t\r\n", at);
        if (at == std::string::npos) return false;
        if (document.compare(at, 2, "<?") == 0) {
            at = document.find("?>", at + 2);
        } else if (document.compare(at, 4, "<!--") == 0) {
            at = document.find("-->", at + 4);
        } else {
            // A comparison with a length limit stops at the end of the text, so a remainder
            // shorter than the keyword is simply unequal. The keyword is matched in capitals, as
            // XML requires.
            return document.compare(at, 9, "<!DOCTYPE") == 0;
        }
        // An instruction or comment that is never closed is left for the parser to refuse as
        // malformed.
        if (at == std::string::npos) return false;
    }
}

// Parses a document that may come from a server, through the one guarded reader: nothing
// outside the document is loaded, and its bounds on size, depth and attributes are held in
// time linear in the document. A document type declaration is refused as well: none of the
// launcher's documents has one, and entities are never expanded into a value read here.
DocPtr ParseDocument(const std::string& document, std::string* refusal = nullptr) {
    static const char* const kDeclarations = "a document with a document type or entity declarations";
    // Refused before its declarations are read, where the prolog shows it.
    if (DeclaresDocumentType(document)) {
        if (refusal != nullptr) *refusal = kDeclarations;
        return DocPtr();
    }
    OrvoXmlDocument reader;
    const OrvoXmlResult result = reader.ParseMemory(document.data(), document.size());
    if (result != OrvoXmlResult::Parsed) {
        // Malformed and missing input leave `refusal` empty on purpose: ParseConfiguration and
        // ParseFileList then fall back to their general "cannot be parsed" text. Only the other
        // results, which name a specific reason, are put into words here.
        if (refusal != nullptr && result != OrvoXmlResult::Malformed && result != OrvoXmlResult::NoInput)
            *refusal = std::string("a document that ") + OrvoXmlResultText(result);
        return DocPtr();
    }
    // From here the DocPtr owns the tree, so the refusal below frees it as well.
    DocPtr doc(reader.Release());
    // The parsed tree is asked too, because the look at the text compares single bytes: a
    // declaration in UTF-16, for example, does not match those patterns and shows up only as a
    // subset of the document.
    if (doc->intSubset != nullptr || doc->extSubset != nullptr) {
        if (refusal != nullptr) *refusal = kDeclarations;
        return DocPtr();
    }
    return doc;
}

// The type is tested first because libxml2 gives text and comment nodes names as well; without it
// a text node could pass for an element called "text".
bool NameIs(const xmlNode* node, const char* name) {
    return node->type == XML_ELEMENT_NODE &&
           std::strcmp(reinterpret_cast<const char*>(node->name), name) == 0;
}

bool NameIs(const xmlNode* node, const std::string& name) {
    return NameIs(node, name.c_str());
}

// An attribute's value; false when the element has no such attribute.
bool Attribute(const xmlNode* node, const char* name, std::string& value) {
    xmlChar* text = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
    if (text == nullptr) return false;
    // xmlGetProp returns a copy that belongs to the caller, so it is copied into the string and
    // then released with xmlFree.
    value = reinterpret_cast<const char*>(text);
    xmlFree(text);
    return true;
}

// A port, the whole text one; false, with the value reported, for one that names no port
// (0, above 65535, a sign, blanks or anything after the digits), which is never wrapped into
// another port or read as the digits in front.
bool ParsePort(const std::string& text, const char* what, uint16_t& port) {
    uint64_t value = 0;
    // ParseWholeNumber accepts 0, which is a valid size but no port, hence the separate test.
    if (!ParseWholeNumber(text, 65535, value) || value == 0) {
        platform::Reportf(
            platform::ReportLevel::Warning, platform::ReportChannel::Debug,
            "launch.conf: %s has the port \"%s\", which is not a port (1 to 65535): it is left out\n", what,
            text.c_str());
        return false;
    }
    port = uint16_t(value);
    return true;
}

bool CaseEquals(const std::string& a, const char* b) {
    if (a.size() != std::strlen(b)) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // The casts matter: tolower is undefined for negative values, which a plain char above
        // 0x7F can be.
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

// Only Host is required; a missing Path stays empty. Protocol and Port belong together: with a
// Protocol the Port must be there and valid, and without one a Port attribute is not even looked
// at.
bool ReadServer(const xmlNode* node, CServerInfo& server) {
    std::string protocol, port;
    if (!Attribute(node, "Host", server.m_strHost)) return false;
    Attribute(node, "Path", server.m_strPath);
    if (Attribute(node, "Protocol", protocol)) {
        if (!Attribute(node, "Port", port)) return false;
        // Anything but "ftp", in whatever case, is taken as HTTP, so an unknown protocol does not
        // drop the server.
        server.m_nService = CaseEquals(protocol, "ftp") ? SERVICE_FTP : SERVICE_HTTP;
        if (!ParsePort(port, ("the server " + server.m_strHost).c_str(), server.m_nPort)) return false;
    } else {
        server.m_nService = SERVICE_HTTP;
        server.m_nPort = 80;
    }
    return true;
}

// The path is normalised before the digest and size are checked, so that the later error texts can
// name the file by its cleaned path. On failure `item` may already be partly filled and must not
// be used.
bool ReadFileItem(const xmlNode* node, CFileItem& item, std::string& error) {
    std::string path, md5, size;
    if (!Attribute(node, "Path", path) || !Attribute(node, "Md5", md5) || !Attribute(node, "Size", size)) {
        error = "a file without Path, Md5 or Size";
        return false;
    }
    if (!NormaliseRelativePath(path, item.m_strPath)) {
        error = "a path outside the installation: " + path;
        return false;
    }
    // ParseHexDigest looks at 32 characters and no further, so the length has to be checked here;
    // otherwise 32 digits followed by more text would pass.
    if (md5.size() != 32 || !ParseHexDigest(md5.c_str(), item.m_Digest)) {
        error = "a digest that is not 32 hexadecimal digits: " + item.m_strPath;
        return false;
    }
    uint64_t n = 0;
    // The bound is the largest value m_nSize can hold, so the cast below loses nothing.
    if (!ParseWholeNumber(size, 0xFFFFFFFFu, n)) {
        error = "a size that is not a number of bytes (0 to 4294967295): " + item.m_strPath;
        return false;
    }
    item.m_nSize = uint32_t(n);
    return true;
}

}  // namespace

std::string ServerElementName(const std::string& suffix) {
    return suffix + "Server";
}
std::string BoardElementName(const std::string& suffix) {
    return suffix + "Board";
}

bool ParseWholeNumber(const std::string& text, uint64_t max, uint64_t& value) {
    // Twenty digits are enough for the largest 64-bit number, 18446744073709551615. Longer texts
    // are refused even if they are only padded with leading zeros.
    if (text.empty() || text.size() > 20) return false;
    uint64_t n = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
        const uint64_t digit = uint64_t(c - '0');
        // Tests n * 10 + digit <= max without computing it, so the multiplication cannot overflow.
        // With max 65535 and the text "65536", n is 6553 at the last digit and (65535 - 6) / 10 is
        // 6552, so it is refused; for "65535" the limit is 6553 and it passes.
        if (n > (max - digit) / 10) return false;
        n = n * 10 + digit;
    }
    value = n;
    return true;
}

bool ParseHexDigest(const char* text, uint8_t digest[16]) {
    // The digits are gathered in a local array and copied out only once all 32 are good, which is
    // what leaves the caller's digest untouched on failure.
    uint8_t out[16];
    for (int i = 0; i < 32; ++i) {
        const char c = text[i];
        int v;
        if (c >= '0' && c <= '9') {
            v = c - '0';
        } else if (c >= 'a' && c <= 'f') {
            v = c - 'a' + 10;
        } else if (c >= 'A' && c <= 'F') {
            v = c - 'A' + 10;
        } else {
            return false;  // also the end of a short text
        }
        // An even position starts a byte with its high half and the odd one after it adds the low
        // half: "a5" gives 0xA0, then 0xA5.
        if (i % 2 == 0) {
            out[i / 2] = uint8_t(v << 4);
        } else {
            out[i / 2] = uint8_t(out[i / 2] | v);
        }
    }
    std::memcpy(digest, out, 16);
    return true;
}

bool NormaliseRelativePath(const std::string& path, std::string& safe) {
    std::string p = path;
    for (char& c : p) {
        if (c == '\\') c = '/';
    }
    // A colon is refused anywhere, not just after a drive letter, since on Windows it also
    // separates a file from a named stream. Backslashes are already converted, so a leading one
    // counts as absolute too.
    if (p.empty() || p[0] == '/' || p.find(':') != std::string::npos) return false;
    size_t start = 0;
    // The bound includes p.size() so that a trailing slash is seen: for "data/" the second round
    // starts at 5, finds an empty part and refuses the path.
    while (start <= p.size()) {
        const size_t slash = p.find('/', start);
        const size_t end = slash == std::string::npos ? p.size() : slash;
        const std::string part = p.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        for (unsigned char c : part) {
            if (c < 0x20 || c == 0x7F) return false;
        }
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    // `safe` is written only here, so a refused path leaves it as it was.
    safe = p;
    return true;
}

// Servers and boards are appended to what `config` already holds, in document order, so a caller
// wanting only this document's values passes a fresh one. Unusable servers and boards do not make
// the call fail; only an unreadable document or a wrong root does.
bool ParseConfiguration(const std::string& document, const std::string& suffix, CUpdateConfig& config,
                        std::string& error) {
    std::string refusal;
    DocPtr doc = ParseDocument(document, &refusal);
    const xmlNode* root = doc ? xmlDocGetRootElement(doc.get()) : nullptr;
    if (root == nullptr) {
        error = refusal.empty() ? "the configuration cannot be parsed" : "the configuration is " + refusal;
        return false;
    }
    if (!NameIs(root, "UpdateConfiguration")) {
        error = "the configuration's root is not UpdateConfiguration";
        return false;
    }
    const std::string serverName = ServerElementName(suffix), boardName = BoardElementName(suffix);
    for (const xmlNode* node = root->children; node != nullptr; node = node->next) {
        if (node->type != XML_ELEMENT_NODE) continue;
        if (NameIs(node, serverName)) {
            CServerInfo server;
            if (ReadServer(node, server)) config.m_vecServers.push_back(server);
        } else if (NameIs(node, "Detect")) {
            std::string text;
            // Set for the element itself, even when its address or port is missing or bad;
            // m_nProbePort then keeps its earlier value.
            config.m_bHasDetect = true;
            if (Attribute(node, "NetworkIP", text)) config.m_strProbeAddress = text;
            uint16_t port = 0;
            if (Attribute(node, "NetworkPort", text) && ParsePort(text, "the network probe", port))
                config.m_nProbePort = port;
        } else if (NameIs(node, "Download")) {
            // With several Download elements the last one that has a Url wins, as Attribute does
            // not touch the string when there is none.
            Attribute(node, "Url", config.m_strDownloadUrl);
        } else if (NameIs(node, boardName)) {
            CBoardInfo board;
            std::string port;
            // A board needs every attribute, and its local paths must stay inside the installation.
            if (Attribute(node, "Host", board.m_strHost) &&
                Attribute(node, "RemotePath", board.m_strRemotePath) &&
                Attribute(node, "LocalPath", board.m_strLocalPath) &&
                Attribute(node, "File", board.m_strFile) && Attribute(node, "Port", port)) {
                std::string check;
                // LocalPath and File are joined without a separator, so LocalPath has to bring its
                // own: "news/" and "index.xml" give "news/index.xml". The joined, normalised path
                // serves this test only; the board keeps both parts as written.
                if (NormaliseRelativePath(board.m_strLocalPath + board.m_strFile, check) &&
                    ParsePort(port, ("the board " + board.m_strHost).c_str(), board.m_nPort)) {
                    config.m_vecBoards.push_back(board);
                }
            }
        }
    }
    return true;
}

namespace {

// Expects the name in lower case, as BoardText builds it.
bool IsBlockTag(const std::string& name) {
    static const char* const blocks[] = {"p",  "br", "li", "div", "tr",    "h1",    "h2", "h3", "h4",
                                         "h5", "h6", "ul", "ol",  "table", "title", "hr", "dd", "dt"};
    for (const char* block : blocks) {
        if (name == block) return true;
    }
    return false;
}

// The character a reference such as "amp" or "#233" stands for, appended as UTF-8; false for
// references not known here (they are kept as written).
bool AppendReference(const std::string& name, std::string& out) {
    static const std::pair<const char*, const char*> named[] = {{"amp", "&"},   {"lt", "<"},   {"gt", ">"},
                                                                {"quot", "\""}, {"apos", "'"}, {"nbsp", " "}};
    for (const auto& [key, value] : named) {
        if (name == key) {
            out += value;
            return true;
        }
    }
    // Names are matched with their case, so "&AMP;" ends here and stays as written. A lone "#" is
    // too short to be a number.
    if (name.size() < 2 || name[0] != '#') return false;
    const bool hex = name[1] == 'x' || name[1] == 'X';
    const std::string digits = name.substr(hex ? 2 : 1);
    // Six digits hold the highest code point, 10FFFF in hexadecimal, and keep the conversion far
    // from overflow.
    if (digits.empty() || digits.size() > 6) return false;
    char* end = nullptr;
    const unsigned long code = std::strtoul(digits.c_str(), &end, hex ? 16 : 10);
    // Refuses trailing characters, as in "#12x", as well as a zero, which would put a NUL into the
    // text, and the surrogates D800 to DFFF, which have no valid UTF-8 form.
    if (end == nullptr || *end != '\0' || code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return false;
    // UTF-8 by hand: this file needs nothing else of a codec.
    if (code < 0x80) {
        out += char(code);
    } else if (code < 0x800) {
        // The lead byte carries the top bits and each following byte six more. "#233" is 0xE9:
        // 0xC0 | 3 gives C3 and 0x80 | 0x29 gives A9.
        out += char(0xC0 | (code >> 6));
        out += char(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += char(0xE0 | (code >> 12));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    } else {
        out += char(0xF0 | (code >> 18));
        out += char(0x80 | ((code >> 12) & 0x3F));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    }
    return true;
}

// Empty paragraphs are dropped, so adjoining block tags such as "</p><p>" make one break and not a
// blank entry. Trailing spaces go first, so a paragraph of blanks alone counts as empty.
void EndParagraph(std::string& paragraph, std::vector<std::string>& paragraphs) {
    while (!paragraph.empty() && paragraph.back() == ' ') paragraph.pop_back();
    if (!paragraph.empty()) paragraphs.push_back(paragraph);
    paragraph.clear();
}

}  // namespace

std::vector<std::string> BoardText(const std::string& document) {
    std::vector<std::string> paragraphs;
    std::string paragraph;
    // Without a single '<' the text is not treated as HTML: line ends separate paragraphs, and
    // references such as "&amp;" are not decoded.
    if (document.find('<') == std::string::npos) {  // plain text: a paragraph per line
        for (char c : document) {
            if (c == '\n') {
                EndParagraph(paragraph, paragraphs);
            } else if (c == '\r' || c == '\t' || c == ' ') {
                // The '\r' of a Windows line end becomes a space here, which EndParagraph removes
                // at the '\n' that follows.
                if (!paragraph.empty() && paragraph.back() != ' ') paragraph += ' ';
            } else {
                paragraph += c;
            }
        }
        EndParagraph(paragraph, paragraphs);
        return paragraphs;
    }
    size_t i = 0;
    while (i < document.size()) {
        const char c = document[i];
        if (c == '<') {
            const size_t close = document.find('>', i);
            // A '<' that is never closed ends the reading; the paragraph gathered before it is
            // still delivered after the loop.
            if (close == std::string::npos) break;
            std::string name;
            // Takes the bare tag name in lower case: a slash before it is skipped and the first
            // other character ends it. "</P>" gives "p", "<br/>" gives "br" and "<h1 class=x>"
            // gives "h1".
            for (size_t j = i + 1; j < close; ++j) {
                const char t = document[j];
                if (t == '/' && name.empty()) continue;
                if (!std::isalnum(static_cast<unsigned char>(t))) break;
                name += char(std::tolower(static_cast<unsigned char>(t)));
            }
            const bool closing = i + 1 < close && document[i + 1] == '/';
            i = close + 1;
            // Only an opening tag starts the skip. The position is left on the closing tag, which
            // the next round reads as an ordinary tag; were `closing` not tested, that tag would
            // start another skip.
            if (!closing && (name == "script" || name == "style")) {
                const size_t end = document.find("</" + name, i);
                i = end == std::string::npos ? document.size() : end;
            } else if (IsBlockTag(name)) {
                EndParagraph(paragraph, paragraphs);
            }
            continue;
        }
        if (c == '&') {
            const size_t semicolon = document.find(';', i);
            // The limit leaves room for nine characters between '&' and ';', so a stray '&' does
            // not swallow text up to a distant semicolon. If the reference is unknown, nothing was
            // appended and the '&' is copied below like other text.
            if (semicolon != std::string::npos && semicolon - i <= 10 &&
                AppendReference(document.substr(i + 1, semicolon - i - 1), paragraph)) {
                // Reading resumes after the semicolon, so decoded characters are not interpreted
                // again: "&lt;p&gt;" yields the text "<p>" and no tag, and "&amp;lt;" yields
                // "&lt;".
                i = semicolon + 1;
                continue;
            }
        }
        const bool blank = c == ' ' || c == '\t' || c == '\r' || c == '\n';
        if (blank) {
            // A run of blanks becomes one space, and none is put at the start of a paragraph.
            if (!paragraph.empty() && paragraph.back() != ' ') paragraph += ' ';
        } else {
            paragraph += c;
        }
        ++i;
    }
    EndParagraph(paragraph, paragraphs);
    return paragraphs;
}

// Looks only at Host, without the protocol and port checks of ReadServer, so it can name a server
// that ParseConfiguration leaves out.
bool FindServerHost(const std::string& document, const std::string& suffix, std::string& host) {
    DocPtr doc = ParseDocument(document);
    const xmlNode* root = doc ? xmlDocGetRootElement(doc.get()) : nullptr;
    if (root == nullptr) return false;
    const std::string name = ServerElementName(suffix);
    for (const xmlNode* node = root->children; node != nullptr; node = node->next) {
        if (NameIs(node, name) && Attribute(node, "Host", host)) return true;
    }
    return false;
}

// A file that cannot be opened leaves `data` unchanged; after a read error it holds the part read
// so far, so the result must be checked before using it.
bool ReadWholeFile(const std::string& path, std::string& data) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return false;
    data.clear();
    char buffer[8192];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof(buffer), file)) > 0) data.append(buffer, got);
    // fread returns 0 both at the end and on an error, so ferror tells them apart, and it has to
    // be asked before the file is closed.
    const bool ok = std::ferror(file) == 0;
    std::fclose(file);
    return ok;
}

bool ParseConfigurationFile(const std::string& path, const std::string& suffix, CUpdateConfig& config,
                            std::string& error) {
    std::string data;
    if (!ReadWholeFile(path, data)) {
        error = "the configuration cannot be read";
        return false;
    }
    return ParseConfiguration(data, suffix, config, error);
}

// The first bad entry ends the parsing, and `list` then holds the entries before it; callers must
// discard it when the result is false. Elements with other names are passed over.
bool ParseFileList(const std::string& document, CFileList& list, std::string& error) {
    std::string refusal;
    DocPtr doc = ParseDocument(document, &refusal);
    const xmlNode* root = doc ? xmlDocGetRootElement(doc.get()) : nullptr;
    if (root == nullptr) {
        error = refusal.empty() ? "the file list cannot be parsed" : "the file list is " + refusal;
        return false;
    }
    list.m_bHasVersion = Attribute(root, "Version", list.m_strVersion);
    for (const xmlNode* node = root->children; node != nullptr; node = node->next) {
        if (NameIs(node, "Update")) {
            // Later Update elements are skipped before they are read, so even a faulty one does
            // not refuse the list.
            if (list.m_bHasUpdate) continue;  // only the first one counts
            if (!ReadFileItem(node, list.m_Update, error)) return false;
            list.m_bHasUpdate = true;
        } else if (NameIs(node, "File")) {
            CFileListChild child;
            if (!ReadFileItem(node, child.m_File, error)) return false;
            list.m_vecChildren.push_back(std::move(child));
        } else if (NameIs(node, "Pack")) {
            CFileListChild child;
            child.m_bPack = true;
            std::string name;
            if (!Attribute(node, "Name", name) || !NormaliseRelativePath(name, child.m_Pack.m_strName)) {
                error = "a pack without a safe Name";
                return false;
            }
            // The slash makes the comparison end at a folder boundary: for the pack "data/ui" the
            // entry "data/ui/a.png" fits, while "data/ui2/a.png" does not. Both sides are
            // normalised already, so backslashes in the document make no difference.
            const std::string prefix = child.m_Pack.m_strName + "/";
            for (const xmlNode* file = node->children; file != nullptr; file = file->next) {
                if (!NameIs(file, "File")) continue;
                CFileItem item;
                if (!ReadFileItem(file, item, error)) return false;
                if (item.m_strPath.compare(0, prefix.size(), prefix) != 0 ||
                    item.m_strPath.size() == prefix.size()) {
                    error = "a pack entry outside its pack: " + item.m_strPath;
                    return false;
                }
                child.m_Pack.m_vecFiles.push_back(std::move(item));
            }
            // A pack is kept even when it lists no files.
            list.m_vecChildren.push_back(std::move(child));
        }
    }
    return true;
}

// The version is optional and reported through m_bHasVersion. A Data element without a context is
// skipped and does not make the call fail.
bool ParseBoardIndex(const std::string& document, CBoardIndex& index) {
    DocPtr doc = ParseDocument(document);
    const xmlNode* root = doc ? xmlDocGetRootElement(doc.get()) : nullptr;
    if (root == nullptr) return false;
    index.m_bHasVersion = Attribute(root, "ver", index.m_strVersion);
    for (const xmlNode* node = root->children; node != nullptr; node = node->next) {
        std::string context;
        if (NameIs(node, "Data") && Attribute(node, "context", context)) index.m_vecFiles.push_back(context);
    }
    return true;
}

void DeleteDiscardedFiles(const std::string& root) {
    const platform::ConfinedFolder folder(root);
    std::string data;
    // Without a readable list there is nothing to delete, and the function returns quietly.
    if (!folder.ReadFile("discarded.xml", data)) return;
    DocPtr doc = ParseDocument(data);
    const xmlNode* top = doc ? xmlDocGetRootElement(doc.get()) : nullptr;
    if (top == nullptr) return;
    for (const xmlNode* node = top->children; node != nullptr; node = node->next) {
        std::string path, safe;
        // Trailing separators are cut next, because NormaliseRelativePath refuses an empty last
        // part: a folder listed as "old/ui/" becomes "old/ui". A lone "/" is kept by the size test
        // and then refused as absolute.
        if (!NameIs(node, "File") || !Attribute(node, "Path", path)) continue;
        while (path.size() > 1 && (path.back() == '/' || path.back() == '\\')) path.pop_back();
        // An empty path and "." are refused here as well, so an entry cannot name the installation
        // folder itself. A refused entry is skipped and the rest of the list still applies.
        if (!NormaliseRelativePath(path, safe)) continue;
        folder.RemoveTree(safe);  // never through a link: a link named goes itself, not its target
    }
}
