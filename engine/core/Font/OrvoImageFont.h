#pragma once

// Image fonts: glyphs are cells of prepared textures, laid out by an XML description
// (".txf"). "HankakuFont" blocks hold half-width characters and are numbered first,
// "ZenkakuFont" blocks full-width ones; each block names its texture and lists its
// characters in cell order, row by row from the texture's first row.

#include <vector>

#include "Common/OrvoExport.h"
#include "Font/OrvoCodeTab.h"
#include "Font/OrvoFont.h"
#include "Shader/OrvoTexture.h"

typedef struct _xmlNode xmlNode;
typedef struct _xmlDoc xmlDoc;

typedef std::vector<OrvoTexturePtr, OrvoAllocator<OrvoTexturePtr>> OrvoTextureList;

class ORVO_EXPORT OrvoImageFont : public OrvoFont {
public:
    // The longest text an element of the description may hold, in bytes.
    static constexpr int MAX_TEXT = 1023;

    OrvoImageFont(OrvoResourceManager* manager, const OrvoString& name, unsigned int handle,
                  const OrvoString& group);
    // Duplicate the glyph records and the code table and share the block textures.
    OrvoImageFont(const OrvoImageFont& other);
    OrvoImageFont& operator=(const OrvoImageFont& other);
    ~OrvoImageFont() override;

    void GetWordIndexList(const unsigned short* codes, unsigned short* indices, int count) override;
    int GetCharTexCoord(unsigned short code, float& left, float& top, float& right, float& bottom,
                        float& ratio) override;
    unsigned int GetTextureHandle(unsigned short code) override;
    int GetCharTexCoordByIndex(unsigned short index, float& left, float& top, float& right, float& bottom,
                               float& ratio) override;
    unsigned int GetTextureHandleByIndex(unsigned short index) override;

    // Reads a description held in memory; false (reported) when it is refused, and the font is
    // then empty. Loading calls it with the resource's data.
    bool LoadFromMemory(const void* data, unsigned int size);

    int GetCharTexDataNum() const { return mCharTexDataNum; }
    const OrvoCharTexCoordData* GetCharTexData(int index) const;
    const OrvoTextureList& GetTextures() const { return mFontTexVec; }
    int GetFullWidth() const { return m_nFullWidth; }
    int GetHalfWidth() const { return m_nHalfWidth; }
    int GetHeight() const { return m_nHeight; }

protected:
    void loadEndImpl() override;
    void unloadImpl() override {}
    unsigned int calculateSize() override { return 0; }

    // Element look-up among the element children of a parent, by exact name.
    struct ParseRecord;
    static xmlNode* parseNode(const char* name, xmlNode* parent);
    static ParseRecord* parseFirstNode(const char* name, xmlNode* parent, xmlNode*& out);
    static bool parseNextNode(ParseRecord* record, xmlNode*& out);
    static void parseClose(ParseRecord* record);
    // The element's text; false (reported) when the element is missing or the text is longer
    // than size - 1 bytes.
    bool GetValString(xmlNode* node, char* buffer, int size);
    int GetValInt(xmlNode* node);
    void parseFontSize(xmlNode* root);
    int getFontTableSize(xmlNode* block);
    int parseFontData(xmlNode* block, int cellWidth, int cellHeight, int firstIndex);
    void parseFontXml(xmlDoc* document);

private:
    void clear();
    void copyFrom(const OrvoImageFont& other);
    void fail(const char* expression, const char* message, const char* function, unsigned int line);

    std::vector<OrvoCharTexCoordData, OrvoAllocator<OrvoCharTexCoordData>> mCharTexData;
    int mCharTexDataNum;
    OrvoImageFontCodeTab* m_pCodeTab;
    OrvoTextureList mFontTexVec;
    int m_nFullWidth;
    int m_nHalfWidth;
    int m_nHeight;
    bool m_bParseFailed;
};
