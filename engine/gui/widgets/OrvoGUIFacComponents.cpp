/*
 * Turns the frame, image and text parts of a widget's look into entries in the window's render
 * cache. Each Draw overload resolves the component's area to pixels and passes it to the Render of
 * the concrete component. Render settles formatting and colours, where a named window property
 * takes precedence over the component's fixed value, and then queues images or text. Frame
 * backgrounds and single images share one placement routine, so aligning, stretching and tiling
 * behave alike in both. Properties are read at each draw, so a changed value takes effect the next
 * time the component is drawn.
 */
#include "widgets/OrvoGUIFacComponents.h"

#include <algorithm>

#include "OrvoGUIException.h"
#include "OrvoGUIFont.h"
#include "OrvoGUIImage.h"
#include "OrvoGUIUtility.h"
#include "OrvoGUIWindow.h"
#include "widgets/OrvoGUIWidgetText.h"

namespace ORVOGUI {

// Multiplies corner by corner and channel by channel, alpha included: 0.5 times 0.5 gives 0.25,
// and a factor of 1 leaves a channel as it is.
CColorRect ModulateColours(const CColorRect& a, const CColorRect& b) {
    auto times = [](const CColor& x, const CColor& y) {
        return CColor(x.GetRed() * y.GetRed(), x.GetGreen() * y.GetGreen(), x.GetBlue() * y.GetBlue(),
                      x.GetAlpha() * y.GetAlpha());
    };
    return CColorRect(times(a.m_TopLeft, b.m_TopLeft), times(a.m_TopRight, b.m_TopRight),
                      times(a.m_BottomLeft, b.m_BottomLeft), times(a.m_BottomRight, b.m_BottomRight));
}

// isRect must agree with how the property's text is written, since it alone decides whether the
// text is parsed as a colour rect or as one colour.
CColorRect ColoursFromProperty(const CWindow& window, const CString& property, bool isRect) {
    const CString text = window.GetProperty(property);
    return isRect ? CPropertyHelper::StringToColorRect(text)
                  : CColorRect(CPropertyHelper::StringToColor(text));
}

// --- base ---

CFacComponentBase::~CFacComponentBase() = default;

void CFacComponentBase::Draw(CWindow& window, float z, const CColorRect* modColours, const CRect* clipper,
                             bool clipToDisplay) const {
    Render(window, m_Area.GetPixelRect(window), z, modColours, clipper, clipToDisplay);
}

// The same as the overload above, except that the area is resolved against base instead of the
// window alone.
void CFacComponentBase::Draw(CWindow& window, const CRect& base, float z, const CColorRect* modColours,
                             const CRect* clipper, bool clipToDisplay) const {
    Render(window, m_Area.GetPixelRect(window, base), z, modColours, clipper, clipToDisplay);
}

// The caller's colours multiply the component's own rather than replace them, so a fade passed in
// as alpha also scales a colour taken from a property. Null leaves the colours unscaled.
CColorRect CFacComponentBase::InitColorRect(const CWindow& window, const CColorRect* modColours) const {
    CColorRect colours = m_strColourProperty.empty()
                             ? m_Colours
                             : ColoursFromProperty(window, m_strColourProperty, m_bColourPropertyIsRect);
    return modColours != nullptr ? ModulateColours(colours, *modColours) : colours;
}

// convert is supplied by the caller because image and text formats are read from their property
// text by different functions; it is not called when no property is named.
std::uint32_t CFacComponentBase::VertFormat(const CWindow& window, std::uint32_t fixed,
                                            std::uint32_t (*convert)(const CString&)) const {
    return m_strVertFormatProperty.empty() ? fixed : convert(window.GetProperty(m_strVertFormatProperty));
}

std::uint32_t CFacComponentBase::HorzFormat(const CWindow& window, std::uint32_t fixed,
                                            std::uint32_t (*convert)(const CString&)) const {
    return m_strHorzFormatProperty.empty() ? fixed : convert(window.GetProperty(m_strHorzFormatProperty));
}

namespace {

// Tiles queued for one image at most: an area a look makes enormous (or not a number) must not
// make the cache grow without bound.
constexpr int kMaxTilesPerAxis = 16384;
// The limit per axis is not enough by itself: 16384 tiles both ways would be about 268 million, so
// the product is held to 65536 as well.
constexpr long kMaxTiles = 1L << 16;

// Start and count of tiles along one axis; size becomes the length when stretched.
void Place(std::uint32_t format, float start, float end, float& size, float& at, int& count,
           const char* message) {
    const float length = end - start;
    // One tile is right for all formats but the tiled one, which works out its own count.
    count = 1;
    switch (format) {
        case E_IF_NEAR:
            at = start;
            break;
        case E_IF_CENTRE:
            // Only the offset inside the area is rounded, not the start. An image larger than the
            // area gets a negative offset and overhangs both sides: a length of 40 and a size of
            // 100 give -30.
            at = start + RoundHalfAway((length - size) * 0.5f);
            break;
        case E_IF_FAR:
            at = end - size;
            break;
        case E_IF_STRETCHED:
            at = start;
            // size is a reference, so this widens the caller's tile to the full length of the
            // area.
            size = length;
            break;
        case E_IF_TILED:
            at = start;
            {
                // Rounds up so that a partial tile covers the rest: a length of 100 with tiles of
                // 32 gives 131 / 32, about 4.09, hence 4 tiles. A size of zero or less gives none
                // and avoids the division.
                const float tiles = size > 0.0f ? (length + (size - 1.0f)) / size : 0.0f;
                // The comparison is false for a value that is not a number, which yields 0 tiles.
                // The limit is applied while the count is still a float, because converting a
                // float beyond the range of int is undefined.
                count = tiles >= 1.0f ? int(std::min(tiles, float(kMaxTilesPerAxis))) : 0;
            }
            break;
        default:
            // The message comes from the caller, so the exception names the component and the axis
            // with the unknown format.
            throw CInvalidRequestException(StringFromUTF8(message));
    }
}

// Places the image in dest by the two formattings (horizontal checked first) and queues the
// tiles row by row; the last tile of a tiled axis is clipped to dest (and the clipper).
void QueueFormattedImage(CWindow& window, const CImage& image, const CRect& dest, std::uint32_t horz,
                         std::uint32_t vert, float z, const CColorRect& colours, const CRect* clipper,
                         bool clipToDisplay, const char* horzMessage, const char* vertMessage) {
    // Not const, since Place overwrites these sizes when an axis is stretched.
    float w = image.GetWidth(), h = image.GetHeight();
    float x = 0, y = 0;
    int columns = 0, rows = 0;
    Place(horz, dest.left, dest.right, w, x, columns, horzMessage);
    Place(vert, dest.top, dest.bottom, h, y, rows, vertMessage);
    // Drops rows, not columns: 1000 columns by 200 rows exceed the limit and leave 65 rows. Zero
    // columns make the product 0, so the division is not reached, and even 16384 columns leave 4
    // rows.
    if (long(rows) * columns > kMaxTiles) rows = int(kMaxTiles / columns);
    const CRect edgeClip = clipper != nullptr ? clipper->GetIntersection(dest) : dest;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            // Only a tiled axis needs the extra clip: tiles of 32 over a width of 100 put the last
            // one at 96 to 128, and it is cut at 100. Other tiles get the caller's clipper
            // unchanged.
            const bool lastColumn = horz == E_IF_TILED && column == columns - 1;
            const bool lastRow = vert == E_IF_TILED && row == rows - 1;
            // Each tile is placed from the start of the area, not from its neighbour, so rounding
            // errors do not add up along a row.
            const CRect tile(x + column * w, y + row * h, x + column * w + w, y + row * h + h);
            window.GetRenderCache().CacheImage(image, tile, z, colours,
                                               lastColumn || lastRow ? &edgeClip : clipper, clipToDisplay);
        }
    }
}

}  // namespace

// --- frame ---

void CFrameComponent::SetImage(std::uint32_t position, const CString& imageSet, const CString& image) {
    // position is used directly as an index into m_Images, so it has to be below E_FIC_COUNT.
    ORVOGUI_ASSERT(position < E_FIC_COUNT);
    try {
        m_Images[position] = CImageSetManager::GetSingleton().GetImageSet(imageSet)->GetImage(image);
    } catch (const CUnknownObjectException&) {
        // When a name is unknown the slot is left empty, so the previous image does not stay in
        // use, and the caller still receives the exception.
        m_Images[position] = nullptr;
        throw;
    }
}

void CFrameComponent::SetImage(std::uint32_t position, const CImage* image) {
    ORVOGUI_ASSERT(position < E_FIC_COUNT);
    // Only the pointer is kept, so the image must outlive its use by the frame. Null empties the
    // slot, and that piece is then not drawn.
    m_Images[position] = image;
}

const CImage* CFrameComponent::GetImage(std::uint32_t position) const {
    // Null stands both for an empty slot and for a position out of range.
    return position < E_FIC_COUNT ? m_Images[position] : nullptr;
}

void CFrameComponent::DoBackgroundRender(CWindow& window, const CRect& dest, float z,
                                         const CColorRect& colours, const CRect* clipper,
                                         bool clipToDisplay) const {
    const CImage* image = m_Images[E_FIC_BACKGROUND];
    if (image == nullptr) return;
    const std::uint32_t horz = HorzFormat(window, m_nHorzFormat, FacText::HorzImageFormat);
    const std::uint32_t vert = VertFormat(window, m_nVertFormat, FacText::VertImageFormat);
    QueueFormattedImage(
        window, *image, dest, horz, vert, z, colours, clipper, clipToDisplay,
        "CFrameComponent::DoBackgroundRender - An unknown Horizontal Formatting value was specified.",
        "CFrameComponent::DoBackgroundRender - An unknown Vertical Formatting value was specified.");
}

void CFrameComponent::Render(CWindow& window, const CRect& dest, float z, const CColorRect* modColours,
                             const CRect* clipper, bool clipToDisplay) const {
    const CColorRect colours = InitColorRect(window, modColours);
    const bool mono = colours.IsMonochromatic();
    const float W = dest.Width(), H = dest.Height();
    // A piece's colours are the frame's sampled over the piece, positions from the window's origin.
    auto pieceColours = [&](const CRect& r, const CImage* image) {
        // One colour needs no sampling, and a frame without width or height would cause a division
        // by zero below.
        if (mono || W == 0.0f || H == 0.0f) return colours;
        // For a frame 200 wide at left 0, a piece 50 wide at 150 with no image offset samples the
        // colours from 0.75 to 1.0.
        const float x1 = (r.left + (image ? image->GetOffsetX() : 0.0f)) / W;
        const float y1 = (r.top + (image ? image->GetOffsetY() : 0.0f)) / H;
        return colours.GetSubRectangle(x1, x1 + r.Width() / W, y1, y1 + r.Height() / H);
    };
    // A missing image counts as size 0, so an edge next to a missing corner runs on to the end of
    // the frame.
    auto width = [this](int slot) { return m_Images[slot] ? m_Images[slot]->GetWidth() : 0.0f; };
    auto height = [this](int slot) { return m_Images[slot] ? m_Images[slot]->GetHeight() : 0.0f; };
    auto queue = [&](int slot, const CRect& r) {
        if (m_Images[slot] == nullptr) return;
        window.GetRenderCache().CacheImage(*m_Images[slot], r, z, pieceColours(r, m_Images[slot]), nullptr,
                                           clipToDisplay);
    };
    const float tlw = width(E_FIC_TOP_LEFT_CORNER), tlh = height(E_FIC_TOP_LEFT_CORNER);
    const float trw = width(E_FIC_TOP_RIGHT_CORNER), trh = height(E_FIC_TOP_RIGHT_CORNER);
    const float blw = width(E_FIC_BOTTOM_LEFT_CORNER), blh = height(E_FIC_BOTTOM_LEFT_CORNER);
    const float brw = width(E_FIC_BOTTOM_RIGHT_CORNER), brh = height(E_FIC_BOTTOM_RIGHT_CORNER);
    queue(E_FIC_TOP_LEFT_CORNER, CRect(dest.left, dest.top, dest.left + tlw, dest.top + tlh));
    queue(E_FIC_TOP_RIGHT_CORNER, CRect(dest.right - trw, dest.top, dest.right, dest.top + trh));
    queue(E_FIC_BOTTOM_LEFT_CORNER, CRect(dest.left, dest.bottom - blh, dest.left + blw, dest.bottom));
    queue(E_FIC_BOTTOM_RIGHT_CORNER, CRect(dest.right - brw, dest.bottom - brh, dest.right, dest.bottom));
    // Horizontal edges fill what their own two corners leave: in a frame 200 wide with top corners
    // of 16 and 24, the top edge is 160 wide, from 16 to 176. The bottom edge uses the bottom
    // corners, which may differ.
    queue(E_FIC_TOP_EDGE, CRect(dest.left + tlw, dest.top, dest.left + tlw + (W - tlw - trw),
                                dest.top + height(E_FIC_TOP_EDGE)));
    queue(E_FIC_BOTTOM_EDGE, CRect(dest.left + blw, dest.bottom - height(E_FIC_BOTTOM_EDGE),
                                   dest.left + blw + (W - blw - brw), dest.bottom));
    // The side edges do the same with heights, each taking the corners above and below it.
    queue(E_FIC_LEFT_EDGE, CRect(dest.left, dest.top + tlh, dest.left + width(E_FIC_LEFT_EDGE),
                                 dest.top + tlh + (H - tlh - blh)));
    queue(E_FIC_RIGHT_EDGE, CRect(dest.right - width(E_FIC_RIGHT_EDGE), dest.top + trh, dest.right,
                                  dest.top + trh + (H - trh - brh)));
    if (m_Images[E_FIC_BACKGROUND] == nullptr) return;
    // The background lies inside the edges, each edge's own offset counted.
    CRect back = dest;
    // A left edge 8 wide with an offset of 2 moves the background's left side in by 10. Where an
    // edge is missing, the background reaches the frame's border on that side.
    if (const CImage* l = m_Images[E_FIC_LEFT_EDGE]) back.left = dest.left + l->GetOffsetX() + l->GetWidth();
    if (const CImage* r = m_Images[E_FIC_RIGHT_EDGE])
        back.right = dest.right - (r->GetWidth() - r->GetOffsetX());
    if (const CImage* t = m_Images[E_FIC_TOP_EDGE]) back.top = dest.top + t->GetOffsetY() + t->GetHeight();
    if (const CImage* b = m_Images[E_FIC_BOTTOM_EDGE])
        back.bottom = dest.bottom - (b->GetHeight() - b->GetOffsetY());
    DoBackgroundRender(window, back, z, pieceColours(back, m_Images[E_FIC_BACKGROUND]), clipper,
                       clipToDisplay);
}

// --- imagery ---

void CImageryComponent::SetImage(const CString& imageSet, const CString& image) {
    // Cleared first, so a lookup that throws leaves no image instead of the previous one.
    m_pImage = nullptr;
    m_pImage = CImageSetManager::GetSingleton().GetImageSet(imageSet)->GetImage(image);
}

void CImageryComponent::Render(CWindow& window, const CRect& dest, float z, const CColorRect* modColours,
                               const CRect* clipper, bool clipToDisplay) const {
    // A named property decides the image alone; m_pImage is then not used, even if the property
    // yields no image.
    const CImage* image = m_strImageProperty.empty()
                              ? m_pImage
                              : CPropertyHelper::StringToImage(window.GetProperty(m_strImageProperty));
    if (image == nullptr) return;
    const std::uint32_t horz = HorzFormat(window, m_nHorzFormat, FacText::HorzImageFormat);
    const std::uint32_t vert = VertFormat(window, m_nVertFormat, FacText::VertImageFormat);
    QueueFormattedImage(window, *image, dest, horz, vert, z, InitColorRect(window, modColours), clipper,
                        clipToDisplay,
                        "CImageryComponent::Render - An unknown HorizontalFormatting value was specified.",
                        "CImageryComponent::Render - An unknown VerticalFormatting value was specified.");
}

// --- text ---

void CTextComponent::Render(CWindow& window, const CRect& dest, float z, const CColorRect* modColours,
                            const CRect* clipper, bool clipToDisplay) const {
    const CFont* font = nullptr;
    if (m_strFont.empty()) {
        font = window.GetFont(true);
    } else {
        // An unknown font name does not stop the drawing of the window: the exception ends here
        // and this text is left out.
        try {
            font = CFontManager::GetSingleton().GetFont(m_strFont);
        } catch (const CUnknownObjectException&) {
            font = nullptr;
        }
    }
    if (font == nullptr) return;
    const std::uint32_t horz = HorzFormat(window, m_nHorzFormat, FacText::HorzTextFormat);
    const std::uint32_t vert = VertFormat(window, m_nVertFormat, FacText::VertAlignment);
    const CColorRect colours = InitColorRect(window, modColours);
    // The property comes first, then the component's own text, then the window's. A named property
    // is used even when its value is empty; there is no fall back to the other two.
    const CString text = !m_strTextProperty.empty() ? window.GetProperty(m_strTextProperty)
                         : !m_strText.empty()       ? m_strText
                                                    : window.GetText();
    // The line count depends on the horizontal format and the width of dest, so it has to be taken
    // before the text can be placed vertically.
    const float height = float(FormattedLineCount(*font, text, dest, horz)) * LineAdvance(*font);
    CRect area = dest;
    // Only the top edge moves. In an area 100 high, 3 lines of 20 make 60: centring (1) lowers the
    // top by 20, and bottom alignment (2) sets it 60 above the bottom. Other values keep the text
    // at the top. Text taller than the area starts above it when centred or bottom aligned.
    if (vert == 1)
        area.top += ((area.bottom - area.top) - height) * 0.5f;
    else if (vert == 2)
        area.top = area.bottom - height;
    // The shifted area only positions the text; the clipper is passed on as the caller gave it.
    window.GetRenderCache().CacheText(text, font, horz, area, z, colours, clipper, clipToDisplay, -1.0f);
}

}  // namespace ORVOGUI
