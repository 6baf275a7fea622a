/*
 * Decodes a GIF held in memory into a list of full-screen BGRA frames with durations. giflib pulls
 * bytes through a read callback, and the record loop handles what it finds: a graphic control
 * block sets the state for the next image, and an image is drawn over a canvas that persists
 * between frames. Each finished canvas is copied out as a frame, then changed as the disposal mode
 * asks. Errors go through fail, which drops whatever was decoded so far.
 */
#include "gif/OrvoGIFDecoder.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

// The read cursor giflib gets back as UserData. position never passes size, so the subtraction in
// ReadSource cannot wrap.
struct Source {
    const uint8_t* data;
    size_t size;
    size_t position;
};

// Copies what is left when fewer bytes remain than were asked for: with 3 left and 10 wanted it
// returns 3, and giflib takes the short count as a read error.
int ReadSource(GifFileType* gif, GifByteType* out, int count) {
    Source* source = static_cast<Source*>(gif->UserData);
    if (count <= 0) return 0;
    const size_t n = std::min(size_t(count), source->size - source->position);
    std::memcpy(out, source->data + source->position, n);
    source->position += n;
    return int(n);
}

// Lets the unique_ptr in Decode close the giflib handle on every return path; the error code of
// the close is dropped.
struct GifCloser {
    void operator()(GifFileType* gif) const {
        int error = 0;
        DGifCloseFile(gif, &error);
    }
};

// giflib's text of an error code; it has none for some codes its decoder sets.
const char* ErrorText(int code, const char* fallback = "broken GIF data") {
    const char* text = GifErrorString(code);
    return text ? text : fallback;
}

// The state the next frame's graphic control block sets.
struct Control {
    int disposal = DISPOSAL_UNSPECIFIED;
    int transparent = NO_TRANSPARENT_COLOR;
    unsigned int durationMs = 0;
};

}  // namespace

// Clears size and frames so that a failed decode leaves no partial result, and returns false so
// that callers can write return fail(...).
bool OrvoGIFDecoder::fail(const std::string& reason) {
    m_nWidth = m_nHeight = 0;
    m_vecFrames.clear();
    m_strError = reason;
    return false;
}

bool OrvoGIFDecoder::Decode(const uint8_t* data, size_t size) {
    m_vecFrames.clear();
    m_strError.clear();
    if (!data || size == 0) return fail("no data");
    Source source = {data, size, 0};
    int error = 0;
    std::unique_ptr<GifFileType, GifCloser> gif(DGifOpen(&source, ReadSource, &error));
    if (!gif) return fail(ErrorText(error, "not a GIF file"));
    const int width = gif->SWidth;
    const int height = gif->SHeight;
    if (width <= 0 || height <= 0) return fail("empty logical screen");
    // The product is taken in 64 bits and bounded before the canvas is allocated, since the file
    // alone chooses the screen size.
    if (uint64_t(width) * uint64_t(height) > kMaxPixels) return fail("logical screen too large");
    m_nWidth = unsigned(width);
    m_nHeight = unsigned(height);
    const size_t frameBytes = size_t(width) * size_t(height) * 4;

    // All zero bytes mean transparent black, so pixels that no frame has drawn keep alpha 0.
    std::vector<uint8_t> canvas(frameBytes, 0);
    std::vector<uint8_t> line;
    Control control;
    GifRecordType record = UNDEFINED_RECORD_TYPE;
    do {
        if (DGifGetRecordType(gif.get(), &record) == GIF_ERROR) {
            // A file cut after a whole frame still shows the frames it has.
            if (!m_vecFrames.empty()) break;
            return fail(ErrorText(gif->Error));
        }
        if (record == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* block = nullptr;
            if (DGifGetExtension(gif.get(), &code, &block) == GIF_ERROR) return fail(ErrorText(gif->Error));
            // block[0] is the length of the sub-block and its data starts at block + 1; a control
            // block needs four data bytes.
            if (code == GRAPHICS_EXT_FUNC_CODE && block && block[0] >= 4) {
                GraphicsControlBlock gcb;
                DGifExtensionToGCB(block[0], block + 1, &gcb);
                control.disposal = gcb.DisposalMode;
                control.transparent = gcb.TransparentColor;
                // GIF delays count hundredths of a second, so a delay of 7 becomes 70 ms.
                control.durationMs = unsigned(gcb.DelayTime) * 10;
            }
            // The remaining sub-blocks have to be consumed, whatever the extension was, or the
            // next record type would be read from the middle of this one. giflib sets block to
            // null at the end.
            while (block) {
                if (DGifGetExtensionNext(gif.get(), &block) == GIF_ERROR) return fail(ErrorText(gif->Error));
            }
        } else if (record == IMAGE_DESC_RECORD_TYPE) {
            if (DGifGetImageDesc(gif.get()) == GIF_ERROR) return fail(ErrorText(gif->Error));
            // Counts the frame about to be added, so the limit is tested before its pixels are
            // decoded or stored.
            if ((m_vecFrames.size() + 1) * uint64_t(frameBytes) > kMaxBytes) return fail("too many frames");
            const GifImageDesc& desc = gif->Image;
            // An image's own palette takes precedence over the screen's; with neither, the drawn
            // pixels turn black below.
            const ColorMapObject* colours = desc.ColorMap ? desc.ColorMap : gif->SColorMap;
            if (desc.Width <= 0 || desc.Height <= 0 || desc.Left < 0 || desc.Top < 0)
                return fail("bad image descriptor");
            // Rows are read whole (giflib needs them) into a line buffer of the frame's own
            // width, which the screen bounds; what lies outside the screen is not drawn.
            if (desc.Width > 0xFFFF || desc.Height > 0xFFFF) return fail("bad image descriptor");
            line.resize(size_t(desc.Width));
            std::vector<uint8_t> before;
            // The snapshot must be taken before the first row is drawn, as it is what disposal
            // puts back.
            if (control.disposal == DISPOSE_PREVIOUS) before = canvas;
            // Interlaced rows arrive in four passes. For a height of 10 they come as 0, 8, then 4,
            // then 2, 6, then 1, 3, 5, 7, 9.
            static const int kInterlacedStart[4] = {0, 4, 2, 1};
            static const int kInterlacedStep[4] = {8, 8, 4, 2};
            const int passes = desc.Interlace ? 4 : 1;
            for (int pass = 0; pass < passes; ++pass) {
                const int start = desc.Interlace ? kInterlacedStart[pass] : 0;
                const int step = desc.Interlace ? kInterlacedStep[pass] : 1;
                for (int row = start; row < desc.Height; row += step) {
                    if (DGifGetLine(gif.get(), line.data(), desc.Width) == GIF_ERROR)
                        return fail(ErrorText(gif->Error));
                    const int y = desc.Top + row;
                    // Rows below the screen are skipped only after being read, because the decoder
                    // has to move past their pixels, and later interlace passes may return to
                    // visible rows.
                    if (y >= height) continue;
                    uint8_t* out = &canvas[size_t(y) * width * 4];
                    for (int col = 0; col < desc.Width; ++col) {
                        const int x = desc.Left + col;
                        if (x >= width) break;
                        const int index = line[size_t(col)];
                        // A transparent pixel keeps what earlier frames left on the canvas.
                        // NO_TRANSPARENT_COLOR is negative, so without a transparent index no
                        // pixel matches.
                        if (index == control.transparent) continue;
                        uint8_t* p = out + size_t(x) * 4;
                        if (colours && index < colours->ColorCount) {
                            const GifColorType& c = colours->Colors[index];
                            p[0] = c.Blue;
                            p[1] = c.Green;
                            p[2] = c.Red;
                        } else {
                            p[0] = p[1] = p[2] = 0;  // an index beyond the palette is black
                        }
                        p[3] = 255;
                    }
                }
            }
            OrvoGIFFrame frame;
            frame.bgra = canvas;
            frame.durationMs = control.durationMs;
            m_vecFrames.push_back(std::move(frame));
            // What the frame leaves for the next one.
            if (control.disposal == DISPOSE_BACKGROUND) {
                // Clears the image's rectangle to transparent rather than to a palette colour,
                // clipped to the screen: left 6 and width 8 on a screen 10 wide clear columns 6 to
                // 9.
                for (int row = 0; row < desc.Height && desc.Top + row < height; ++row) {
                    const int x0 = std::min(desc.Left, width);
                    const int x1 = std::min(desc.Left + desc.Width, width);
                    uint8_t* out = &canvas[(size_t(desc.Top + row) * width + size_t(x0)) * 4];
                    std::memset(out, 0, size_t(x1 - x0) * 4);
                }
            } else if (control.disposal == DISPOSE_PREVIOUS) {
                // The frame already has its own copy, so the snapshot can simply be swapped in.
                canvas.swap(before);
            }
            // A control block applies to one image only; without this reset, a following image
            // that has none would inherit its delay, transparency and disposal.
            control = Control();
        }
    } while (record != TERMINATE_RECORD_TYPE);
    // A well-formed file that ends without an image is still a failure, so success guarantees at
    // least one frame.
    if (m_vecFrames.empty()) return fail("no image in the file");
    return true;
}
