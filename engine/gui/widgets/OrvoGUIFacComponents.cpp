#include "widgets/OrvoGUIFacComponents.h"

#include "OrvoGUIException.h"
#include "OrvoGUIImage.h"
#include "OrvoGUIWindow.h"

namespace ORVOGUI {

CFacComponentBase::~CFacComponentBase() = default;

std::uint32_t CFacComponentBase::VertFormat(const CWindow& window, std::uint32_t fixed,
                                            std::uint32_t (*convert)(const CString&)) const {
    return m_strVertFormatProperty.empty() ? fixed : convert(window.GetProperty(m_strVertFormatProperty));
}

std::uint32_t CFacComponentBase::HorzFormat(const CWindow& window, std::uint32_t fixed,
                                            std::uint32_t (*convert)(const CString&)) const {
    return m_strHorzFormatProperty.empty() ? fixed : convert(window.GetProperty(m_strHorzFormatProperty));
}

void CFrameComponent::SetImage(std::uint32_t position, const CString& imageSet, const CString& image) {
    ORVOGUI_ASSERT(position < E_FIC_COUNT);
    try {
        m_Images[position] = CImageSetManager::GetSingleton().GetImageSet(imageSet)->GetImage(image);
    } catch (const CUnknownObjectException&) {
        m_Images[position] = nullptr;
        throw;
    }
}

const CImage* CFrameComponent::GetImage(std::uint32_t position) const {
    return position < E_FIC_COUNT ? m_Images[position] : nullptr;
}

namespace {

// Start and count of tiles along one axis.
void Place(std::uint32_t format, float start, float end, float& size, float& at, int& count,
           const char* message) {
    const float length = end - start;
    count = 1;
    switch (format) {
        case E_IF_NEAR:
            at = start;
            break;
        case E_IF_CENTRE:
            at = start + RoundHalfAway((length - size) * 0.5f);
            break;
        case E_IF_FAR:
            at = end - size;
            break;
        case E_IF_STRETCHED:
            at = start;
            size = length;
            break;
        case E_IF_TILED:
            at = start;
            count = size > 0.0f ? int((length + (size - 1.0f)) / size) : 0;
            break;
        default:
            throw CInvalidRequestException(StringFromUTF8(message));
    }
}

}  // namespace

void CFrameComponent::DoBackgroundRender(CWindow& window, const CRect& dest, float z,
                                         const CColorRect& colours, const CRect* clipper,
                                         bool clipToDisplay) const {
    const CImage* image = m_Images[E_FIC_BACKGROUND];
    if (image == nullptr) return;
    const std::uint32_t horz = HorzFormat(window, m_nHorzFormat, FacText::HorzImageFormat);
    const std::uint32_t vert = VertFormat(window, m_nVertFormat, FacText::VertImageFormat);
    float w = image->GetWidth(), h = image->GetHeight();
    float x = 0, y = 0;
    int columns = 0, rows = 0;
    Place(horz, dest.left, dest.right, w, x, columns,
          "CFrameComponent::DoBackgroundRender - An unknown Horizontal Formatting value was specified.");
    Place(vert, dest.top, dest.bottom, h, y, rows,
          "CFrameComponent::DoBackgroundRender - An unknown Vertical Formatting value was specified.");
    // The last tile of a tiled axis is clipped to the destination (and the clipper).
    const CRect edgeClip = clipper != nullptr ? clipper->GetIntersection(dest) : dest;
    CRect tile(x, y, x + w, y + h);
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const bool lastColumn = horz == E_IF_TILED && column == columns - 1;
            const bool lastRow = vert == E_IF_TILED && row == rows - 1;
            const CRect* clip = lastColumn || lastRow ? &edgeClip : clipper;
            window.GetRenderCache().CacheImage(*image, tile, z, colours, clip, clipToDisplay);
            tile = tile.Offset(CVector2(w, 0));
        }
        tile = CRect(x, tile.top + h, x + w, tile.top + 2 * h);
    }
}

}  // namespace ORVOGUI
