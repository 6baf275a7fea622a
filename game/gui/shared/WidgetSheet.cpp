#include "gui/shared/WidgetSheet.h"

#include <cmath>
#include <cstdio>
#include <map>

#include "Buffer/OrvoPixelBuffer.h"
#include "Engine/OrvoRenderManager.h"
#include "Render/OrvoRenderSystem.h"
#include "Render/OrvoRenderWindow.h"
#include "Resource/OrvoResourceManager.h"
#include "Shader/OrvoTexture.h"
#include "api/ZuriRURIInspect.h"
#include "platform/Report.h"
#include "system/ScreenOverlay.h"

namespace {

struct CFrame {
    uint32_t m_nWidth = 0;
    uint32_t m_nHeight = 0;
    std::vector<uint32_t> m_Pixels;
};

OrvoRenderSystem* RenderSystem() {
    OrvoRenderManager* manager = OrvoRenderManager::GetSingletonPtr();
    return manager != nullptr ? manager->GetRenderSystem() : nullptr;
}

// The GUI's quads committed and every window drawn, then the primary window read back.
bool Draw(CFrame& frame) {
    OrvoRenderSystem* system = RenderSystem();
    OrvoRenderWindow* window = system != nullptr ? system->GetPrimaryRenderWindow() : nullptr;
    if (window == nullptr) return false;
    ZURIRURI::Render();
    system->RenderAllWindows();
    OrvoTexturePtr picture = window->CopyToTexture();
    if (picture.IsNull()) return false;
    OrvoSharedPtr<OrvoPixelBuffer> buffer = picture->GetBuffer(0, 0);
    const size_t count = size_t(picture->GetWidth()) * picture->GetHeight();
    bool read = false;
    if (!buffer.IsNull() && buffer->GetSizeInBytes() >= count * 4) {
        const void* pixels = buffer->Lock(0, buffer->GetSizeInBytes(), OrvoBuffer::LOCK_READ_ONLY);
        if (pixels != nullptr) {
            const uint32_t* first = static_cast<const uint32_t*>(pixels);
            frame.m_Pixels.assign(first, first + count);
            frame.m_nWidth = picture->GetWidth();
            frame.m_nHeight = picture->GetHeight();
            read = true;
        }
        buffer->Unlock();
    }
    if (OrvoResourceManager* owner = picture->GetManager()) owner->Remove(owner->Get(picture->GetHandle()));
    return read;
}

// The unused byte of a window's pixel is not compared.
constexpr uint32_t kColourBits = 0x00FFFFFFu;

// Pixels that differ between two frames inside the rectangle (left, top, right, bottom).
int64_t Differing(const CFrame& a, const CFrame& b, const float rect[4]) {
    if (a.m_nWidth != b.m_nWidth || a.m_nHeight != b.m_nHeight) return -1;
    const auto column = [&](float x) {
        return uint32_t(std::fmin(std::fmax(std::floor(x), 0.0f), float(a.m_nWidth)));
    };
    const auto row = [&](float y) {
        return uint32_t(std::fmin(std::fmax(std::floor(y), 0.0f), float(a.m_nHeight)));
    };
    int64_t count = 0;
    for (uint32_t y = row(rect[1]); y < row(std::ceil(rect[3])); ++y)
        for (uint32_t x = column(rect[0]); x < column(std::ceil(rect[2])); ++x) {
            const size_t at = size_t(y) * a.m_nWidth + x;
            count += ((a.m_Pixels[at] ^ b.m_Pixels[at]) & kColourBits) != 0;
        }
    return count;
}

void Corners(const ZURIRURI::SPixelRect& rect, float out[4]) {
    out[0] = rect.left;
    out[1] = rect.top;
    out[2] = rect.right;
    out[3] = rect.bottom;
}

// A word of the sheet: blanks would split the line.
std::string Word(const std::string& text) {
    std::string word = !text.empty() ? text : "-";
    for (char& c : word)
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') c = '_';
    return word;
}

// Whether a player clicks the window: the looks of buttons and check boxes.
bool Clickable(const std::string& type) {
    return type.find("Button") != std::string::npos || type.find("Checkbox") != std::string::npos;
}

// Where clicks on a window land: the share of a grid of points over its clipped rectangle that
// reach it (or a window inside it), and the other window most of the rest lands on.
void MeasureHits(CSheetWidget& widget) {
    constexpr int kSteps = 5;
    const float* clip = widget.m_Clip;
    int hits = 0, count = 0;
    std::map<std::string, int> covers;
    for (int i = 0; i < kSteps; ++i)
        for (int j = 0; j < kSteps; ++j) {
            const float x = clip[0] + (clip[2] - clip[0]) * (float(i) + 0.5f) / kSteps;
            const float y = clip[1] + (clip[3] - clip[1]) * (float(j) + 0.5f) / kSteps;
            const std::string at = ZURIRURI::GetWidgetNameAt(x, y);
            ++count;
            if (at == widget.m_strName || ZURIRURI::IsWidgetWithin(at.c_str(), widget.m_strName.c_str()))
                ++hits;
            else
                ++covers[at.empty() ? "-" : at];
        }
    widget.m_nHitPercent = count > 0 ? hits * 100 / count : 100;
    int most = 0;
    for (const auto& [name, n] : covers)
        if (n > most) {
            most = n;
            widget.m_strCover = Word(name);
        }
}

// Frames bit for bit while the sheet compares them: a pixel a step off from a picture's
// approximation would count as a window's own.
class CExactFrames {
public:
    CExactFrames() : m_pWindow(PrimaryWindow()) {
        if (m_pWindow != nullptr) m_pWindow->SetExactFrames(true);
    }
    ~CExactFrames() {
        if (m_pWindow != nullptr) m_pWindow->SetExactFrames(false);
    }
    CExactFrames(const CExactFrames&) = delete;
    CExactFrames& operator=(const CExactFrames&) = delete;

private:
    static OrvoRenderWindow* PrimaryWindow() {
        OrvoRenderSystem* system = RenderSystem();
        return system != nullptr ? system->GetPrimaryRenderWindow() : nullptr;
    }
    OrvoRenderWindow* m_pWindow;
};

}  // namespace

bool CWidgetSheet::Measure() {
    m_Widgets.clear();
    // The frame as a picture taken now shows it: without the notice of an earlier picture.
    if (CScreenOverlay* overlay = ScreenOverlay()) overlay->HideBigNotice();
    const CExactFrames exact;
    CFrame whole, again;
    if (!ZURIRURI::GetRootWidget().IsValid() || !Draw(whole) || !Draw(again)) return false;
    m_nWidth = whole.m_nWidth;
    m_nHeight = whole.m_nHeight;
    const float all[4] = {0.0f, 0.0f, float(m_nWidth), float(m_nHeight)};
    m_nUnsteady = Differing(whole, again, all);
    m_nHash = FrameHash(whole.m_Pixels.data(), whole.m_Pixels.size());
    for (ZURIRURI::SShownWidget& window : ZURIRURI::GetShownWidgets()) {
        CSheetWidget widget;
        widget.m_nDepth = window.depth;
        widget.m_nText = window.textChars;
        widget.m_strName = Word(window.name);
        widget.m_strType = Word(window.type);
        Corners(window.rect, widget.m_Rect);
        Corners(window.clip, widget.m_Clip);
        widget.m_fAlpha = window.alpha;
        widget.m_strText = Word(window.words);
        widget.m_strImage = Word(window.image);
        widget.m_bOnTop = window.onTop;
        widget.m_bDisabled = window.widget.IsDisabled();
        // A text on one line: how wide it is drawn, to be held against the window's width.
        if (widget.m_strType.find("MultiLine") == std::string::npos &&
            widget.m_strType.find("Editbox") == std::string::npos)
            widget.m_fExtent = window.wordsWidth;
        const bool clipped = widget.m_Clip[2] <= widget.m_Clip[0] || widget.m_Clip[3] <= widget.m_Clip[1];
        // A disabled button takes no click while it is so: there is nothing to measure.
        if (!clipped && Clickable(widget.m_strType) && !widget.m_bDisabled) MeasureHits(widget);
        if (!clipped && widget.m_strType != "DefaultWindow") {
            const float alpha = window.widget.GetAlpha();
            window.widget.SetAlpha(0.0f);
            CFrame without;
            widget.m_nOwnPixels = Draw(without) ? Differing(whole, without, widget.m_Clip) : -1;
            window.widget.SetAlpha(alpha);
        }
        m_Widgets.push_back(widget);
    }
    // The last frame drawn is the whole one again.
    Draw(again);
    return true;
}

std::string CWidgetSheet::Text() const {
    std::string text = "frame " + std::to_string(m_nWidth) + " " + std::to_string(m_nHeight) + " " +
                       std::to_string(m_nUnsteady) + " " + std::to_string(m_nHash) + "\n";
    for (const CSheetWidget& widget : m_Widgets) {
        const std::string numbers = platform::Formatf(
            " %.1f %.1f %.1f %.1f %.1f %.1f %.1f %.1f %.3f %zu %lld", widget.m_Rect[0], widget.m_Rect[1],
            widget.m_Rect[2], widget.m_Rect[3], widget.m_Clip[0], widget.m_Clip[1], widget.m_Clip[2],
            widget.m_Clip[3], widget.m_fAlpha, widget.m_nText, static_cast<long long>(widget.m_nOwnPixels));
        text += std::to_string(widget.m_nDepth) + " " + widget.m_strName + " " + widget.m_strType + numbers +
                " " + widget.m_strText + " " + widget.m_strImage + (widget.m_bOnTop ? " 1 " : " 0 ") +
                std::to_string(widget.m_nHitPercent) + " " + widget.m_strCover +
                platform::Formatf(" %.1f", double(widget.m_fExtent)) + (widget.m_bDisabled ? " 1" : " 0") +
                "\n";
    }
    return text;
}

bool CWidgetSheet::Write(const std::string& path) const {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    const std::string text = Text();
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    return std::fclose(file) == 0 && written;
}

uint64_t CWidgetSheet::FrameHash(const uint32_t* pixels, size_t count) {
    uint64_t hash = 14695981039346656037ull;
    for (size_t i = 0; i < count; ++i)
        for (int shift : {16, 8, 0}) {
            hash ^= (pixels[i] >> shift) & 0xFFu;
            hash *= 1099511628211ull;
        }
    return hash;
}
