#pragma once

// Screen-space drawables. An Orvo2DEntity is an entity with a mesh of its own whose vertices
// the caller fills directly: positions, colours and texture coordinates, each in a stream of
// its own, sized by the primitive type and count. It is anchored inside its parent (a 2D view
// or another 2D entity) at one of nine alignment points, and the parent's width and height say
// where those points lie. Orvo2DRect is the textured rectangle on top of it: setters only mark
// what changed, and the next update rebuilds the four vertices.
//
// The y axis points up: under a 2D view in pixel units the visible area runs from (0, 0) at the
// top-left to (width, -height) at the bottom-right.

#include "Math/OrvoVector.h"
#include "Object/OrvoEntity.h"
#include "Object/OrvoView.h"
#include "Shader/OrvoTexture.h"

class ORVO_EXPORT Orvo2DEntity : public OrvoEntity {
    ORVO_DECLARE_DYNCREATE(Orvo2DEntity)

public:
    // Stream of each element the entity makes; further texture-coordinate sets take the next
    // free stream.
    enum { STREAM_POSITION = 0, STREAM_COLOR = 1, STREAM_TEXCOORD = 2 };

    Orvo2DEntity();
    explicit Orvo2DEntity(const OrvoString& name);
    // Shares the source's mesh, so both draw the same vertex buffers.
    Orvo2DEntity(const Orvo2DEntity& other);
    Orvo2DEntity& operator=(const Orvo2DEntity& other);
    ~Orvo2DEntity() override;

    void SetAlignment(ORVOALIGNMENT alignment) { m_eAlignment = alignment; }
    ORVOALIGNMENT GetAlignment() const { return m_eAlignment; }
    void SetWidth(float width) { m_fWidth = width; }
    void SetHeight(float height) { m_fHeight = height; }
    float GetWidth() const override { return m_fWidth; }
    float GetHeight() const override { return m_fHeight; }

    // The type must be set before the count, which sizes the buffers by it.
    void SetPrimitiveType(ORVOPRIMITIVETYPE type);
    ORVOPRIMITIVETYPE GetPrimitiveType() const;
    // A new non-zero count rebuilds every stream with fresh buffers (colours white again); 0
    // frees the declaration and the binding.
    void SetPrimitiveCount(unsigned int count);
    unsigned int GetPrimitiveCount() const { return m_nPrimitiveCount; }
    unsigned int GetNumVertices() const;

    // Each copies GetNumVertices() elements; the arrays are the caller's to size.
    void SetPositions(const OrvoVec3* positions);
    void SetColors(const unsigned int* colors);
    void SetTextureCoords(unsigned int set, const OrvoVec2* coords);

    void SetShader(const OrvoShaderPtr& shader);
    void SetShader(const OrvoString& name);
    void SetShader(unsigned int handle);
    const OrvoShaderPtr& GetShader() const;
    // A one-pass shader "Orvo2DEntity/<texture name>" drawing the texture, shared by every
    // entity that shows it. An unknown name or handle leaves the shader as it was.
    void SetTexture(const OrvoTexturePtr& texture);
    void SetTexture(const OrvoString& name);
    void SetTexture(unsigned int handle);

    // Anchors the entity in its parent, then the entity's own transform.
    void RenderBegin() override;
    void RenderEnd() override;

    float GetAlignmentOffsetX() const { return m_fAlignOffsetX; }
    float GetAlignmentOffsetY() const { return m_fAlignOffsetY; }

    // The texture shader under `prefix` + the texture's name: found in the shader manager, else
    // made (lighting off, texels with alpha 0 discarded, alpha blending, no culling, one clamped
    // stage). Null without a texture or a shader manager.
    static OrvoShaderPtr TextureShader(const char* prefix, const OrvoTexturePtr& texture);

protected:
    bool isVisible() const override;

    // The buffer bound to a stream, or null.
    OrvoVertexBuffer* streamBuffer(unsigned int stream) const;
    // A new buffer of `vertexSize` bytes per vertex for every vertex.
    OrvoVertexBufferPtr newBuffer(unsigned int vertexSize) const;
    void write(unsigned int stream, const void* data, unsigned int vertexSize);
    bool checkCount(const char* message, const char* function) const;

    ORVOALIGNMENT m_eAlignment;
    float m_fWidth;
    float m_fHeight;
    unsigned int m_nPrimitiveCount;
    float m_fAlignOffsetX;
    float m_fAlignOffsetY;

private:
    void makeMesh();
};

class ORVO_EXPORT Orvo2DRect : public Orvo2DEntity {
    ORVO_DECLARE_DYNCREATE(Orvo2DRect)

public:
    Orvo2DRect();
    explicit Orvo2DRect(const OrvoString& name);
    Orvo2DRect(const Orvo2DRect& other);
    Orvo2DRect& operator=(const Orvo2DRect& other);
    ~Orvo2DRect() override;

    // The rectangle from (left, top) to (right, bottom); bottom lies below top.
    void SetXY(float left, float top, float right, float bottom);
    // Also mark the position changed.
    void SetWidth(float width);
    void SetHeight(float height);
    void SetLeft(float left);
    void SetTop(float top);
    float GetLeft() const { return m_fLeft; }
    float GetTop() const { return m_fTop; }
    // Texture coordinates of the top-left corner, then of the bottom-right corner.
    void SetUV(float left, float top, float right, float bottom);
    float GetTexLeft() const { return m_fTexLeft; }
    float GetTexTop() const { return m_fTexTop; }
    float GetTexRight() const { return m_fTexRight; }

    // Writes what changed since the last update, then the entity's update.
    int Update(float time, bool originOnly, bool descend) override;

protected:
    void init();

    float m_fLeft;
    float m_fTop;
    float m_fTexLeft;
    float m_fTexTop;
    float m_fTexRight;
    float m_fTexBottom;
    bool m_bPositionChanged;
    bool m_bTexCoordChanged;
};
