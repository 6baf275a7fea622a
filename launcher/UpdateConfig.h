#pragma once

// The launcher's small XML documents: the configuration "launch.conf" (local and the server's
// copy), the server's file list, the list of discarded files and the news board's index. Read
// through the one guarded XML reader (nothing external, bounded in size, depth and attributes,
// in linear time); a document with a document type declaration (and so any entity declaration)
// is refused as well, since every one of them may come from a server. Names are compared
// exactly.

#include <cstdint>
#include <string>
#include <vector>

enum EServiceType { SERVICE_FTP = 1, SERVICE_HTTP = 3 };

struct CServerInfo {
    int m_nService = SERVICE_HTTP;
    std::string m_strHost;
    std::string m_strPath;
    uint16_t m_nPort = 80;
};

struct CBoardInfo {
    std::string m_strHost;
    std::string m_strRemotePath;
    std::string m_strLocalPath;
    std::string m_strFile;
    uint16_t m_nPort = 80;
};

// What the configuration documents say; the local one uses servers and the probe, the server's
// copy servers, the full-client address and the boards.
struct CUpdateConfig {
    std::vector<CServerInfo> m_vecServers;
    bool m_bHasDetect = false;
    std::string m_strProbeAddress;
    uint16_t m_nProbePort = 0;
    std::string m_strDownloadUrl;
    std::vector<CBoardInfo> m_vecBoards;
};

struct CFileItem {
    std::string m_strPath;  // relative, '/' separators, checked to stay inside the installation
    uint8_t m_Digest[16] = {};
    uint32_t m_nSize = 0;
};

struct CPackItem {
    std::string m_strName;  // relative path of the pack without ".ovp"
    std::vector<CFileItem> m_vecFiles;
};

struct CFileListChild {
    bool m_bPack = false;
    CPackItem m_Pack;
    CFileItem m_File;
};

struct CFileList {
    bool m_bHasVersion = false;
    std::string m_strVersion;
    bool m_bHasUpdate = false;
    CFileItem m_Update;
    std::vector<CFileListChild> m_vecChildren;  // packs and loose files in document order
};

struct CBoardIndex {
    bool m_bHasVersion = false;
    std::string m_strVersion;
    std::vector<std::string> m_vecFiles;
};

// The element names of a server suffix: suffix + "Server" and suffix + "Board".
std::string ServerElementName(const std::string& suffix);
std::string BoardElementName(const std::string& suffix);

// Parses a configuration document; false (with a reason) when it cannot be parsed or its root
// is not "UpdateConfiguration". Server elements with a Protocol but no Port, and servers, boards
// and a probe whose port is not one (1 to 65535; reported), are left out.
bool ParseConfiguration(const std::string& document, const std::string& suffix, CUpdateConfig& config,
                        std::string& error);
bool ParseConfigurationFile(const std::string& path, const std::string& suffix, CUpdateConfig& config,
                            std::string& error);

// Parses a file list; false (with a reason) for a document that cannot be parsed, a File,
// Update or Pack without its attributes, a digest that is not 32 hexadecimal digits, a size
// that is negative or too large, a path that would leave the installation folder, or a pack
// entry whose path does not lie in its pack.
bool ParseFileList(const std::string& document, CFileList& list, std::string& error);

bool ParseBoardIndex(const std::string& document, CBoardIndex& index);

// The readable text of a news board file (HTML or plain text) as paragraphs: tags removed
// (paragraph, line break, list item, heading, row and division tags end a paragraph; script
// and style contents go), the common character references decoded, blanks run together.
std::vector<std::string> BoardText(const std::string& document);

// The Host of the first element named suffix + "Server" below the root that has one; false
// when the document cannot be parsed or no such element exists.
bool FindServerHost(const std::string& document, const std::string& suffix, std::string& host);

// The digest from the first 32 characters, two per byte, high nibble first. False (digest
// untouched) when the text is shorter or holds a character that is not a hexadecimal digit.
bool ParseHexDigest(const char* text, uint8_t digest[16]);

// A decimal number of the servers' lists and the configuration (ports, sizes): the whole text
// is digits, at least one, and the number is at most `max`. False (value untouched) for
// anything else: blanks, a sign, an empty text, trailing characters ("12ab", "65535x").
bool ParseWholeNumber(const std::string& text, uint64_t max, uint64_t& value);

// A relative path from outside input made safe for joining below the installation folder:
// '\\' becomes '/', and the path is refused (false) when it is empty, absolute, names a drive,
// holds a "..", "." or empty component or a control character.
bool NormaliseRelativePath(const std::string& path, std::string& safe);

// Applies "discarded.xml" in `root`: deletes each listed file or folder (with its contents);
// entries whose path is not a safe relative path, or leads through a symbolic link, are left
// alone, and links are removed themselves, never their targets. Errors are ignored.
void DeleteDiscardedFiles(const std::string& root);

// Reads a whole file; false when it cannot be read.
bool ReadWholeFile(const std::string& path, std::string& data);
