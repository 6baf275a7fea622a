#pragma once

// Character code tables: 16-bit character codes (UTF-16 code units) numbered densely as the
// glyph indices of a font. All kinds keep the code -> index mapping in 256 lazily made pages
// of 256 entries, one page per high byte, where 0xFFFF marks a code without an index.

#include <vector>

#include "Common/OrvoExport.h"
#include "Common/OrvoHeap.h"
#include "Common/OrvoSingleton.h"
#include "Resource/OrvoResource.h"
#include "Resource/OrvoResourceHandle.h"
#include "Resource/OrvoResourceManager.h"

// The two-level code -> index mapping shared by every kind of table.
class ORVO_EXPORT OrvoCodePageTable {
public:
    ORVO_HEAP_OPERATORS

    static constexpr unsigned short NO_INDEX = 0xFFFF;

    OrvoCodePageTable();
    OrvoCodePageTable(const OrvoCodePageTable& other);
    OrvoCodePageTable& operator=(const OrvoCodePageTable& other);
    ~OrvoCodePageTable();

    // NO_INDEX when the page or the entry is missing.
    unsigned short Get(unsigned short code) const;
    // The entry of the code, its page made (filled with NO_INDEX) when missing; null only when
    // the page cannot be allocated.
    unsigned short* Entry(unsigned short code);
    bool HasPage(unsigned char high) const { return m_pPages[high] != nullptr; }
    void Free();

private:
    unsigned short* m_pPages[256];
};

typedef std::vector<unsigned short, OrvoAllocator<unsigned short>> OrvoCodeList;

class OrvoCodeTabFile;
typedef OrvoResourceHandleT<OrvoCodeTabFile> OrvoCodeTabFilePtr;

// A code table read from a "*.txt" file (a UTF-16 little-endian list of characters after two
// leading bytes), grown by look-ups of codes it does not hold yet.
class ORVO_EXPORT OrvoCodeTabFile : public OrvoResource {
public:
    ORVO_HEAP_OPERATORS

    // At most this many codes get an index: 0xFFFF itself means "no index".
    static constexpr unsigned int MAX_CODES = 0xFFFF;

    OrvoCodeTabFile(OrvoResourceManager* manager, const OrvoString& name, unsigned int handle,
                    const OrvoString& group, OrvoManualResourceLoader* loader,
                    const OrvoNameValuePairList* params);
    // A table outside its manager's lists with the source's name, handle, group and loader and
    // copies of its pages and codes; assignment copies only the pages and codes.
    OrvoCodeTabFile(const OrvoCodeTabFile& other);
    OrvoCodeTabFile& operator=(const OrvoCodeTabFile& other);
    ~OrvoCodeTabFile() override;

    // Gives every code not yet present the next index, in order.
    void addCodeTable(const unsigned short* codes, unsigned int count);
    // The table's codes are added behind this one's the next time this table finishes loading.
    void addCodeTable(OrvoCodeTabFilePtr table);

    // The code's index; a code not present is appended. 0xFFFF (reported) when the table is full.
    unsigned int GetUniCodeIdx(unsigned short code);
    // The index must be below GetUniCodeCnt().
    unsigned short GetUniCodeChar(int index) const { return m_vecCodes[index]; }
    unsigned int GetUniCodeCnt() const { return static_cast<unsigned int>(m_vecCodes.size()); }
    const OrvoCodeList& GetCodeList() const { return m_vecCodes; }
    const OrvoCodePageTable& GetPages() const { return m_Pages; }

    void freeCodeTable();

protected:
    friend class OrvoManualCodeTabLoader;

    void loadEndImpl() override;
    void unloadImpl() override;
    void saveImpl(const OrvoString&, const OrvoString&) override {}
    unsigned int calculateSize() override { return 0; }

private:
    OrvoCodePageTable m_Pages;
    OrvoCodeList m_vecCodes;
};

// Loads a code table without a file: only the tables attached to it contribute.
class ORVO_EXPORT OrvoManualCodeTabLoader : public OrvoManualResourceLoader {
public:
    OrvoResource::STATE loadBeginImpl(OrvoResource*, unsigned int) override {
        return OrvoResource::STATE_LOADING;
    }
    OrvoResource::STATE loadingImpl(OrvoResource*) override { return OrvoResource::STATE_LOADED; }
    void loadEndImpl(OrvoResource* resource) override { OrvoManualResourceLoader::loadEndImpl(resource); }
    void unloadImpl(OrvoResource* resource) override { OrvoManualResourceLoader::unloadImpl(resource); }
};

// The manager of code-table files, registered under "CodeTab".
class ORVO_EXPORT OrvoCodeTabFileManager : public OrvoResourceManager,
                                           public OrvoSingleton<OrvoCodeTabFileManager> {
public:
    OrvoCodeTabFileManager();
    ~OrvoCodeTabFileManager() override;

protected:
    OrvoResource* createImpl(const OrvoString& name, unsigned int handle, const OrvoString& group,
                             OrvoManualResourceLoader* loader, const OrvoNameValuePairList* params) override;
};

// A TrueType font's private copy of a code table: its indices are that font's glyph numbers.
class ORVO_EXPORT OrvoFontCodeTab {
public:
    ORVO_HEAP_OPERATORS

    explicit OrvoFontCodeTab(const OrvoCodeTabFilePtr& table);
    virtual ~OrvoFontCodeTab() {}

    // As in OrvoCodeTabFile: a code not present is appended (0xFFFF when the table is full).
    unsigned int GetUniCodeIdx(unsigned short code);
    unsigned short GetUniCodeChar(int index) const { return m_vecCodes[index]; }
    unsigned int GetUniCodeCnt() const { return static_cast<unsigned int>(m_vecCodes.size()); }

private:
    OrvoCodePageTable m_Pages;
    OrvoCodeList m_vecCodes;
};

// The fixed mapping of an image font; look-ups never add.
class ORVO_EXPORT OrvoImageFontCodeTab {
public:
    ORVO_HEAP_OPERATORS

    OrvoImageFontCodeTab() {}
    virtual ~OrvoImageFontCodeTab() {}

    // A code already holding another index is reported and keeps its first one.
    void AddUniCodeIdx(unsigned short code, unsigned short index);
    unsigned short GetUniCodeIdx(unsigned short code) const { return m_pCodeTabIdx.Get(code); }
    void Clear() { m_pCodeTabIdx.Free(); }

private:
    OrvoCodePageTable m_pCodeTabIdx;
};
