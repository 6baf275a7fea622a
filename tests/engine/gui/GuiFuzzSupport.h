#pragma once

// Shared by the GUI's fuzz targets: a renderer whose textures keep nothing, a debug printer that
// drops every line, and the GUI system the targets start once per process (over that renderer,
// with the XML parser a target asks for).

#include <cstdint>

#include "OrvoGUIRenderer.h"
#include "OrvoGUISystem.h"
#include "OrvoGUIXmlParser.h"

namespace guifuzz {

using namespace ORVOGUI;

class CFuzzTexture : public CTexture {
public:
    explicit CFuzzTexture(CRenderer* owner) : CTexture(owner) {}
    void LoadFromFile(const CString&, const CString&) override {}
    void LoadFromMemory(const void*, unsigned, unsigned, bool) override {}
    std::uint16_t GetWidth() const override { return 64; }
    std::uint16_t GetHeight() const override { return 64; }
    void* OpenBuffer(std::int32_t*) override { return nullptr; }
    void CloseBuffer() override {}
};

class CFuzzRenderer : public CRenderer {
public:
    void AddQuad(const CRect&, float, const CTexture*, const CRect&, const CColorRect&,
                 std::int32_t) override {}
    void DrawQuads() override {}
    void ClearQuads() override {}
    void EnableQueueing(bool) override {}
    bool IsQueueing() const override { return true; }
    CTexture* CreateBlankTexture(float) override { return new CFuzzTexture(this); }
    CTexture* CreateTextureFromFile(const CString&, const CString&) override {
        return new CFuzzTexture(this);
    }
    CTexture* CreateTexture() override { return new CFuzzTexture(this); }
    void DestroyTexture(CTexture* texture) override { delete texture; }
    void DestroyAllTextures() override {}
    float GetDisplayWidth() const override { return 640; }
    float GetDisplayHeight() const override { return 480; }
    CSize GetDisplaySize() const override { return CSize(640, 480); }
    CRect GetDisplayRect() const override { return CRect(0, 0, 640, 480); }
    unsigned GetMaxTextureSize() const override { return 1024; }
    unsigned GetHorizontalDpi() const override { return 96; }
    unsigned GetVerticalDpi() const override { return 96; }
};

class CQuietPrinter : public CDebugPrinter {
public:
    void BeginException() override {}
    void EndException() override {}
    void Print(const char*) override {}
};

// The process's GUI system, made at the first call with the parser (owned by the system; null
// for the system's own libxml2 parser); later calls return it and ignore their parser.
inline CSystem& FuzzGui(CXmlParser* parser = nullptr) {
    static CQuietPrinter s_Printer;
    static CSystem* s_pSystem = [parser] {
        SetDebugPrinter(&s_Printer);
        return new CSystem(new CFuzzRenderer(), nullptr, parser);
    }();
    return *s_pSystem;
}

}  // namespace guifuzz
