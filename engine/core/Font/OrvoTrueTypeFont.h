#pragma once

// TrueType fonts: the font file stays in memory and glyphs are rendered with FreeType when
// first asked for, one per 32 x 32 cell of 256 x 256 glyph textures ("FontTex<n>_<font name>"),
// a further texture being started whenever one is full. Glyph numbers are the indices of the
// font's own code table, and every number has exactly one glyph record.

#include <vector>

#include "Buffer/OrvoPixelBuffer.h"
#include "Common/OrvoExport.h"
#include "Font/OrvoCodeTab.h"
#include "Font/OrvoFont.h"
#include "Font/OrvoImageFont.h"
#include "Shader/OrvoTexture.h"

enum OrvoFontType { ORVOFONTTYPE_BITMAP = 0, ORVOFONTTYPE_TRUETYPE = 1 };

// Glyph textures are filled by their font, never read from a file.
class ORVO_EXPORT OrvoManualFontTexLoader : public OrvoManualResourceLoader {
public:
    OrvoResource::STATE loadBeginImpl(OrvoResource*, unsigned int) override {
        return OrvoResource::STATE_LOADED;
    }
    OrvoResource::STATE loadingImpl(OrvoResource* resource) override {
        return OrvoManualResourceLoader::loadingImpl(resource);
    }
    void loadEndImpl(OrvoResource*) override {}
    void unloadImpl(OrvoResource* resource) override { OrvoManualResourceLoader::unloadImpl(resource); }
};

class ORVO_EXPORT OrvoTrueTypeFont : public OrvoFont {
public:
    // Initialise a whole texture; set the texel (x, y) from a coverage value.
    struct FontImageProc {
        void (*m_pInit)(OrvoTrueTypeFont& font, unsigned char* texels, unsigned int size);
        void (*m_pSet)(OrvoTrueTypeFont& font, unsigned char* texels, int x, int y, unsigned char coverage);
    };
    static const FontImageProc m_sFontImageProc[3];

    OrvoTrueTypeFont(OrvoResourceManager* manager, const OrvoString& name, unsigned int handle,
                     const OrvoString& group, const OrvoCodeTabFilePtr& codeTable, ORVOPIXELFMT format);
    // Duplicate the glyph records and the code table and share the glyph textures and the pen:
    // only one of a font and its copies may add glyphs afterwards, or they fill the same cells.
    OrvoTrueTypeFont(const OrvoTrueTypeFont& other);
    OrvoTrueTypeFont& operator=(const OrvoTrueTypeFont& other);
    ~OrvoTrueTypeFont() override;

    void SetType(OrvoFontType type) { m_eFontType = type; }
    OrvoFontType GetType() const { return m_eFontType; }
    void SetFontSize(float size) { m_fFontSize = size; }
    float GetFontSize() const { return m_fFontSize; }
    void SetAntialiasColor(bool on) { m_bAntialiasColor = on; }
    bool GetAntialiasColor() const { return m_bAntialiasColor; }

    void GetWordIndexList(const unsigned short* codes, unsigned short* indices, int count) override;
    int GetCharTexCoord(unsigned short code, float& left, float& top, float& right, float& bottom,
                        float& ratio) override;
    unsigned int GetTextureHandle(unsigned short code) override;
    int GetGlyphAspectRatio(unsigned short code, float& aspect);
    OrvoTexturePtr GetTexture(unsigned short code);
    int GetCharTexCoordByIndex(unsigned short index, float& left, float& top, float& right, float& bottom,
                               float& ratio) override;
    unsigned int GetTextureHandleByIndex(unsigned short index) override;

    bool IsInitialised() const { return m_bInitialised; }
    int GetImageType() const { return m_nImageType; }
    int GetBytesPerTexel() const { return m_nBytesPerTexel; }
    int GetTextureSize() const { return m_nTexSize; }
    int GetCurrentTexture() const { return m_nCurTex; }
    int GetPenX() const { return m_nPenX; }
    int GetPenY() const { return m_nPenY; }
    int GetSpacing() const { return m_nSpacing; }
    const OrvoTextureList& GetTextures() const { return m_vecTextures; }
    unsigned int GetCharTexDataNum() const { return static_cast<unsigned int>(mCharTexCoordDataVec.size()); }
    const OrvoCharTexCoordData* GetCharTexData(unsigned int index) const;
    const OrvoFontCodeTab* GetCodeTab() const { return m_pCodeTab; }

protected:
    void loadEndImpl() override;
    void unloadImpl() override {}
    unsigned int calculateSize() override { return 0; }

    int AddNewCode(unsigned short code, OrvoCharTexCoordData& record);
    void AddNewCodeList(const unsigned short* codes, unsigned short* indices, int count);
    void InitImageData(unsigned char* texels, unsigned int size);
    void SetImageData(unsigned char* texels, int x, int y, unsigned char coverage);

    static void InitImageA8R8G8B8(OrvoTrueTypeFont& font, unsigned char* texels, unsigned int size);
    static void SetImageA8R8G8B8(OrvoTrueTypeFont& font, unsigned char* texels, int x, int y,
                                 unsigned char c);
    static void InitImageA8L8(OrvoTrueTypeFont& font, unsigned char* texels, unsigned int size);
    static void SetImageA8L8(OrvoTrueTypeFont& font, unsigned char* texels, int x, int y, unsigned char c);
    static void InitImageDXT3(OrvoTrueTypeFont& font, unsigned char* texels, unsigned int size);
    static void SetImageDXT3(OrvoTrueTypeFont& font, unsigned char* texels, int x, int y, unsigned char c);

private:
    class Renderer;
    friend class Renderer;

    // The record of code g, rendered first when g is the next glyph number; null when the
    // code cannot be numbered or rendering failed (reported with the given function name).
    const OrvoCharTexCoordData* recordOf(unsigned short code, const char* function, const char* fatalMessage);
    OrvoCharTexCoordData placeholder() const;
    void copyFrom(const OrvoTrueTypeFont& other);
    bool fontData(const unsigned char*& data, unsigned int& size);

    int m_nImageType;
    OrvoFontType m_eFontType;
    float m_fFontSize;
    unsigned int m_nResolution;
    bool m_bAntialiasColor;
    std::vector<OrvoCharTexCoordData, OrvoAllocator<OrvoCharTexCoordData>> mCharTexCoordDataVec;
    OrvoFontCodeTab* m_pCodeTab;
    OrvoTextureList m_vecTextures;
    int m_nCurTex;
    int m_nPenX;
    int m_nPenY;
    int m_nTexSize;
    int m_nBytesPerTexel;
    int m_nCellHeight;
    int m_nCellWidth;
    int m_nBaseline;
    int m_nSpacing;
    bool m_bInitialised;
    ORVOPIXELFMT m_ePixelFormat;
    // The file, when its stream holds no buffer of its own.
    std::vector<unsigned char, OrvoAllocator<unsigned char>> m_vecFileCopy;
};
