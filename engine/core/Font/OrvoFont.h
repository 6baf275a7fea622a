#pragma once

// The interface a 2D string draws through: glyph indices for a run of characters, and for a
// glyph its texture rectangle, its width-to-height ratio and the texture that holds it. A glyph
// index of 0xFFFF means "no glyph"; the rectangle queries return 0 and fill all five outputs
// or return -1 and fill nothing; the texture queries return the texture's resource handle or 0.

#include "Common/OrvoExport.h"
#include "Resource/OrvoResource.h"
#include "Resource/OrvoResourceHandle.h"

class ORVO_EXPORT OrvoFont : public OrvoResource {
public:
    static constexpr unsigned short NO_GLYPH = 0xFFFF;

    OrvoFont(OrvoResourceManager* manager, const OrvoString& name, unsigned int handle,
             const OrvoString& group);
    ~OrvoFont() override;

protected:
    // A font outside its manager's lists with the source's name, handle, group, state and file
    // data; assignment leaves the resource part as it is. The kinds copy their glyphs.
    OrvoFont(const OrvoFont& other);
    OrvoFont& operator=(const OrvoFont&) { return *this; }

public:
    virtual void GetWordIndexList(const unsigned short* codes, unsigned short* indices, int count) = 0;
    virtual int GetCharTexCoord(unsigned short code, float& left, float& top, float& right, float& bottom,
                                float& ratio) = 0;
    virtual unsigned int GetTextureHandle(unsigned short code) = 0;
    virtual int GetCharTexCoordByIndex(unsigned short index, float& left, float& top, float& right,
                                       float& bottom, float& ratio) = 0;
    virtual unsigned int GetTextureHandleByIndex(unsigned short index) = 0;

protected:
    void loadEndImpl() override = 0;
    void unloadImpl() override = 0;
    void saveImpl(const OrvoString&, const OrvoString&) override {}
    unsigned int calculateSize() override = 0;
};

class ORVO_EXPORT OrvoFontPtr : public OrvoResourceHandleT<OrvoFont> {
public:
    using OrvoResourceHandleT<OrvoFont>::OrvoResourceHandleT;
    using OrvoResourceHandleT<OrvoFont>::operator=;
};

// One glyph: the texture it lies in, its rectangle in texture coordinates, the rectangle's
// width over height and the ratio the rectangle queries answer.
struct ORVO_EXPORT OrvoCharTexCoordData {
    OrvoCharTexCoordData() {}
    ~OrvoCharTexCoordData() {}

    int m_nTexIndex = 0;
    float m_fLeft = 0.0f;
    float m_fTop = 0.0f;
    float m_fRight = 0.0f;
    float m_fBottom = 0.0f;
    float m_fTexAspect = 0.0f;
    float m_fRatio = 0.0f;
};
