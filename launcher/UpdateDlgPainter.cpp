/*
 * Paints one frame of the dialog from a state into a bitmap, and tells which control or question
 * button lies at a point. Paint lays down background, title and news, then walks the layout table
 * and picks a paint routine by the entry's kind, and puts an open question over the result.
 * Painting, ControlRect and HitTest take their rectangles from the same table through Place, so
 * what is drawn and what is clicked agree. The question works the same way: its panel and buttons
 * are measured afresh from the state by both painting and hit testing. Nothing is kept between
 * frames.
 */
#include "launcher/UpdateDlgPainter.h"

#include <algorithm>
#include <cmath>

namespace {

// The kind chooses the branch in Paint's switch, so a new kind needs a branch there or its
// controls stay unpainted.
enum EKind { TEXT, HEADING, PERCENT, BAR, BUTTON, SMALL_BUTTON, CHECK, ANIMATION, VERDICT, STRIP };

// The layout with the file-progress row shown; controls marked `below` sit under the row and
// move up by its height when it is hidden.
struct Layout {
    int m_nId;
    EKind m_eKind;
    // Left, top, width and height in client pixels.
    CDlgRect m_Rect;
    bool m_bBelow;
};

// The order is the painting order. The two verdict marks share one place inside the right heading,
// so they must follow it: the heading fills its whole rectangle and would cover them. Which mark
// shows is decided by the visibility in the state. Ids must be unique, because Find stops at the
// first match.
const Layout kLayout[] = {
    {IDC_MINIMISE, SMALL_BUTTON, {578, 7, 19, 19}, false},
    {IDC_CLOSE, SMALL_BUTTON, {601, 7, 19, 19}, false},
    {IDC_LEFT_HEADING, HEADING, {16, 250, 292, 20}, false},
    {IDC_SPEED_IMAGE, ANIMATION, {20, 277, 20, 20}, false},
    {1013, TEXT, {46, 278, 110, 18}, false},
    {IDC_SPEED, TEXT, {160, 278, 148, 18}, false},
    {1039, TEXT, {46, 300, 110, 18}, false},
    {IDC_REMAINING, TEXT, {160, 300, 148, 18}, false},
    {IDC_FILES_IMAGE, ANIMATION, {20, 321, 20, 20}, false},
    {1028, TEXT, {46, 322, 110, 18}, false},
    {IDC_FILES, TEXT, {160, 322, 148, 18}, false},
    {1040, TEXT, {46, 344, 110, 18}, false},
    {IDC_MEGABYTES, TEXT, {160, 344, 148, 18}, false},
    {IDC_RIGHT_HEADING, HEADING, {320, 250, 292, 20}, false},
    {IDC_VERDICT_MET, VERDICT, {592, 251, 18, 18}, false},
    {IDC_VERDICT_NOT_MET, VERDICT, {592, 251, 18, 18}, false},
    {1091, TEXT, {324, 278, 120, 18}, false},
    {IDC_DETECT_OS, TEXT, {448, 278, 164, 18}, false},
    {1092, TEXT, {324, 300, 120, 18}, false},
    {IDC_DETECT_CPU, TEXT, {448, 300, 164, 18}, false},
    {1093, TEXT, {324, 322, 120, 18}, false},
    {IDC_DETECT_MEMORY, TEXT, {448, 322, 164, 18}, false},
    {1096, TEXT, {324, 344, 120, 18}, false},
    {IDC_DETECT_VIDEO, TEXT, {448, 344, 164, 18}, false},
    {1094, TEXT, {324, 366, 120, 18}, false},
    {IDC_DETECT_DIRECTX, TEXT, {448, 366, 164, 18}, false},
    {IDC_DETECT_NETWORK, TEXT, {448, 388, 164, 18}, false},
    {IDC_STATUS, TEXT, {16, 412, 520, 18}, false},
    {IDC_OVERALL_PERCENT, PERCENT, {540, 412, 72, 18}, false},
    {IDC_OVERALL_BAR, BAR, {16, 434, 596, 22}, false},
    {IDC_FILE_LABEL, TEXT, {16, 462, 300, 18}, false},
    {IDC_FILE_PERCENT, PERCENT, {540, 462, 72, 18}, false},
    {IDC_FILE_BAR, BAR, {16, 482, 596, 16}, false},
    {IDC_AUTOPLAY, CHECK, {16, 526, 150, 20}, true},
    {IDC_PLAY, BUTTON, {340, 510, 125, 52}, true},
    {IDC_EXIT, BUTTON, {480, 510, 125, 52}, true},
    {IDC_BOTTOM_STRIP, STRIP, {0, 571, 628, 8}, true},
};

const uint32_t kWhite = 0xFFFFFFFFu;
const uint32_t kBlack = 0xFF000000u;
const uint32_t kGrey = 0xFF8A9099u;

const Layout* Find(int id) {
    for (const Layout& layout : kLayout) {
        if (layout.m_nId == id) return &layout;
    }
    return nullptr;
}

// With the row hidden the Play button goes from y 510 to 468 and the bottom strip from 571 to 529,
// where it still ends at the client height of 537. The row's own label, percentage and bar are not
// dropped here: the state must mark them invisible, or they are painted where the moved buttons
// now sit.
CDlgRect Place(const Layout& layout, bool fileRowShown) {
    CDlgRect rect = layout.m_Rect;
    if (layout.m_bBelow && !fileRowShown) rect.m_nY -= CUpdateDlgPainter::kRowHeight;
    return rect;
}

// A control's text as shown: the mnemonic marks go.
std::string Shown(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // "&Play" becomes "Play". In "A && B" the first mark is kept because another follows it,
        // and the second is dropped, which leaves "A & B". A single mark at the very end has
        // nothing after it and stays.
        if (text[i] == '&' && i + 1 < text.size() && text[i + 1] != '&') continue;
        out += text[i];
    }
    return out;
}

// An id missing from the state yields one shared default control, so callers need no null check
// and the const map is never added to. Otherwise the reference points into the state and lasts
// only as long as that entry does.
const CControl& ControlOf(const CDlgPaintState& state, int id) {
    static const CControl none;
    const auto found = state.m_mapControls.find(id);
    return found == state.m_mapControls.end() ? none : found->second;
}

// Image indices of the bitmap buttons: normal, pushed, hover, disabled.
struct ButtonImages {
    int m_nNormal, m_nPushed, m_nHover, m_nDisabled;
};
// The indices count images from the left of a strip. Play and Exit share the wide strip as 0 to 3
// and 4 to 7; minimise and close share the small one as 0 to 2 and 3 to 5. The small buttons have
// three images each, so disabled repeats normal.
ButtonImages ImagesOf(int id) {
    switch (id) {
        case IDC_PLAY:
            return {3, 1, 0, 2};
        case IDC_EXIT:
            return {7, 5, 4, 6};
        case IDC_CLOSE:
            return {5, 3, 4, 5};
        default:
            return {2, 0, 1, 2};  // minimise
    }
}

}  // namespace

// The skin and both fonts are held by reference and must outlive the painter.
CUpdateDlgPainter::CUpdateDlgPainter(const CDlgSkin& skin, const CDlgFont& font, const CDlgFont& bold)
    : m_Skin(skin), m_Font(font), m_Bold(bold) {}

CDlgRect CUpdateDlgPainter::ControlRect(int id, bool fileRowShown) {
    const Layout* layout = Find(id);
    return layout != nullptr ? Place(*layout, fileRowShown) : CDlgRect();
}

// The board lies wholly above the file row, so its place does not depend on whether the row is
// shown.
CDlgRect CUpdateDlgPainter::NewsRect() {
    return {16, 44, 596, 196};
}

int CUpdateDlgPainter::HitTest(int x, int y, const CDlgPaintState& state) {
    if (state.m_Question.m_bShown) return 0;  // only the question takes clicks
    for (int id : {int(IDC_PLAY), int(IDC_EXIT), int(IDC_CLOSE), int(IDC_MINIMISE), int(IDC_AUTOPLAY)}) {
        // Only visibility counts here, so a disabled button still returns its id. The five
        // rectangles do not overlap, so the order of the ids does not affect the answer.
        if (!ControlOf(state, id).m_bVisible) continue;
        if (ControlRect(id, state.m_bFileRowShown).Contains(x, y)) return id;
    }
    return 0;
}

void CUpdateDlgPainter::paintBackground(CDlgBitmap& target) const {
    const int width = target.GetWidth(), height = target.GetHeight();
    target.Fill({0, 0, width, height}, kWhite);
    // The height of the target sets the split. At 579 the top image takes 441 rows and the bottom
    // one 8; at 537 they take 409 and 7, and the middle fills the 121 rows between.
    const double scale = height * 0.0017271157;  // one 579th of the client height
    const int top = int(std::lround(441 * scale)), bottom = int(std::lround(8 * scale));
    const CDlgBitmap& upper = m_Skin.Get(BMP_TOP);
    const CDlgBitmap& lower = m_Skin.Get(BMP_BOTTOM);
    target.Stretch(upper, {0, 0, upper.GetWidth(), upper.GetHeight()}, {0, 0, width, top});
    target.Stretch(lower, {0, 0, lower.GetWidth(), lower.GetHeight()}, {0, height - bottom, width, bottom});
    if (height - bottom > top) {
        const CDlgBitmap& middle = m_Skin.Get(BMP_MIDDLE);
        // A single row of the middle image is stretched down the gap, so the gap can have any
        // height.
        target.Stretch(middle, {0, 1, middle.GetWidth(), 1}, {0, top, width, height - bottom - top});
    }
}

void CUpdateDlgPainter::paintText(CDlgBitmap& target, const CDlgRect& rect, const std::string& text,
                                  uint32_t background, bool bold, bool right) const {
    target.Fill(rect, background);
    const CDlgFont& font = bold ? m_Bold : m_Font;
    const std::string shown = Shown(text);
    const int inset = background == DLG_TINT ? 6 : 2;
    // Right-aligned text is placed back from the right edge by its measured width: in the
    // percentage's rectangle, which ends at 612, a text 30 pixels wide starts at 580. It is
    // measured after the mnemonic marks are gone, as it is drawn.
    const int x = right ? rect.Right() - inset - font.Measure(shown) : rect.m_nX + inset;
    const int y = rect.m_nY + (rect.m_nHeight - font.GetLineHeight()) / 2;
    font.Draw(target, x, y, shown, kBlack, rect);
}

void CUpdateDlgPainter::paintBar(CDlgBitmap& target, const CDlgRect& rect, int value, int64_t phaseMs) const {
    const CDlgBitmap& skin = m_Skin.Get(BMP_PROGRESS);
    const int x = rect.m_nX, y = rect.m_nY, w = rect.m_nWidth, h = rect.m_nHeight;
    // The value is in thousandths and is clamped, so a wrong count cannot paint past the bar. In a
    // bar 596 wide, 500 gives 298.
    const int fillEnd = int(std::lround(std::clamp(value, 0, 1000) / 1000.0 * w));  // from the bar's left
    // The empty track comes first, over the full width, and the fill is laid on top. The two end
    // caps keep their 14 pixels and only the 2-pixel middle piece is stretched sideways, to 568 in
    // a bar 596 wide. The bar must therefore be wider than 28.
    target.Blend(skin, {32, 0, 14, 24}, {x, y, 14, h}, 255);
    target.Blend(skin, {46, 0, 2, 24}, {x + 14, y, w - 28, h}, 255);
    target.Blend(skin, {50, 0, 14, 24}, {x + w - 14, y, 14, h}, 255);
    if (fillEnd > 0) {
        // Two caps of 14 and at least one pixel between them need 29. A shorter fill has no middle
        // and squeezes both caps: a value of 25 in a bar 596 wide gives 15 pixels, split into 7
        // and 8.
        if (fillEnd < 29) {
            target.Blend(skin, {0, 0, 14, 24}, {x, y, fillEnd / 2, h}, 255);
            target.Blend(skin, {18, 0, 14, 24}, {x + fillEnd / 2, y, fillEnd - fillEnd / 2, h}, 255);
        } else {
            target.Blend(skin, {0, 0, 14, 24}, {x, y, 14, h}, 255);
            target.Blend(skin, {14, 0, 2, 24}, {x + 14, y, fillEnd - 28, h}, 255);
            target.Blend(skin, {18, 0, 14, 24}, {x + fillEnd - 14, y, 14, h}, 255);
        }
    }
    if (!IsGlintVisible(phaseMs)) return;
    // The factor is one 999th, so over the visible second the leading edge runs from 0 to the
    // bar's width plus 128. The extra 128 lets the whole band leave the bar before the second
    // ends.
    const int glint = int(std::lround((w + 128) * double(phaseMs % 1000) * 0.001001001));
    // The band is cut to the filled part. With width 596, phase 500 and a fill of 298 the leading
    // edge is at 362, so the band runs from 234 to 298. The whole glint image is squeezed into
    // what remains, not cropped.
    const int from = std::max(0, glint - 128), to = std::min(glint, fillEnd);
    if (to > from) {
        target.Blend(m_Skin.Get(BMP_GLINT), {0, 0, 15, 15}, {x + from, y + 4, to - from, h * 2 / 3}, 196);
    }
}

void CUpdateDlgPainter::paintButton(CDlgBitmap& target, int id, const CDlgRect& rect, const CControl& control,
                                    const CDlgPaintState& state) const {
    const bool small = id == IDC_CLOSE || id == IDC_MINIMISE;
    const CDlgBitmap& strip = m_Skin.Get(small ? BMP_SMALL_BUTTONS : BMP_BUTTONS);
    const ButtonImages images = ImagesOf(id);
    // Pushed needs the mouse to be still over the button it went down on. Dragging off shows the
    // normal image again, and dragging back shows the pushed one.
    const bool hover = state.m_nHover == id, pushed = hover && state.m_nPressed == id;
    // Disabled is tested first, so it wins over hover and pushed.
    const int index = !control.m_bEnabled ? images.m_nDisabled
                      : pushed            ? images.m_nPushed
                      : hover             ? images.m_nHover
                                          : images.m_nNormal;
    const int size = small ? 19 : 125;
    // The index becomes a left edge in the strip: Play's normal image, index 3, starts at 375.
    target.Blend(strip, {index * size, 0, size, strip.GetHeight()}, rect, 255);
    if (small) return;
    const std::string text = Shown(control.m_strText);
    // The caption moves one pixel right and down with the pushed button.
    const int offset = pushed ? 1 : 0;
    const int x = rect.m_nX + (rect.m_nWidth - m_Bold.Measure(text)) / 2 + offset;
    const int y = rect.m_nY + (rect.m_nHeight - m_Bold.GetLineHeight()) / 2 + offset;
    m_Bold.Draw(target, x, y, text, control.m_bEnabled ? kWhite : 0xFFE8E8E8u, rect);
}

void CUpdateDlgPainter::paintCheck(CDlgBitmap& target, const CDlgRect& rect, const CControl& control,
                                   bool hover) const {
    target.Fill(rect, kWhite);
    const CDlgRect box = {rect.m_nX + 2, rect.m_nY + (rect.m_nHeight - 13) / 2, 13, 13};
    // The border is made by filling 13 by 13 and then 11 by 11 in white inside it, which leaves a
    // one-pixel frame.
    target.Fill(box, hover ? 0xFF2E62A0u : kGrey);
    target.Fill({box.m_nX + 1, box.m_nY + 1, 11, 11}, kWhite);
    // Any value other than zero counts as ticked.
    if (control.m_nValue != 0) {
        // A tick of two strokes.
        for (int i = 0; i < 3; ++i) target.Fill({box.m_nX + 3 + i, box.m_nY + 6 + i, 1, 2}, kBlack);
        // The short stroke went down to the right over columns 3 to 5; this one goes on from
        // column 6 and climbs to column 10, rising from row 7 to row 3 of the box.
        for (int i = 0; i < 5; ++i) target.Fill({box.m_nX + 6 + i, box.m_nY + 7 - i, 1, 2}, kBlack);
    }
    const std::string text = Shown(control.m_strText);
    m_Font.Draw(target, box.Right() + 5, rect.m_nY + (rect.m_nHeight - m_Font.GetLineHeight()) / 2, text,
                kBlack, rect);
}

void CUpdateDlgPainter::paintNews(const CDlgPaintState& state, CDlgBitmap& target) const {
    const CDlgRect panel = NewsRect();
    target.Fill(panel, 0xFF9AB4D0u);
    const CDlgRect inside = {panel.m_nX + 1, panel.m_nY + 1, panel.m_nWidth - 2, panel.m_nHeight - 2};
    target.Fill(inside, kWhite);
    // At least 1, so that y moves on with each line even if the font reports no height.
    const int lineHeight = std::max(1, m_Font.GetLineHeight());
    int y = inside.m_nY + 6;
    for (const std::string& paragraph : state.m_vecNews) {
        for (const std::string& line : m_Font.Wrap(paragraph, inside.m_nWidth - 16)) {
            // The first line that does not fit ends the whole board, so no line is cut in half and
            // later paragraphs are left out. Lines may use y 51 to 235: at a line height of 14 one
            // long paragraph shows 13 lines.
            if (y + lineHeight > inside.Bottom() - 4) return;
            m_Font.Draw(target, inside.m_nX + 8, y, line, 0xFF1B2A3Au, inside);
            y += lineHeight;
        }
        y += lineHeight / 3;
    }
}

namespace {

const int kQuestionWidth = 440;
const int kQuestionPadding = 16;
const int kQuestionButtonHeight = 26;
const int kQuestionButtonGap = 10;

}  // namespace

// Both the panel's height and its painted lines come from this one wrapping, at 408 pixels.
// Wrapping differently in either place would make the text miss the space kept for it.
std::vector<std::string> CUpdateDlgPainter::questionLines(const CDlgQuestion& question) const {
    return m_Font.Wrap(question.m_strText, kQuestionWidth - 2 * kQuestionPadding);
}

CDlgRect CUpdateDlgPainter::QuestionRect(const CDlgPaintState& state) const {
    const int lineHeight = std::max(1, m_Font.GetLineHeight());
    const int caption = state.m_Question.m_strCaption.empty() ? 0 : lineHeight + 8;
    const int lines = int(questionLines(state.m_Question).size());
    // With a line height of 14, a caption and two lines of text this is 16 + 22 + 28 + 16 + 26 +
    // 16 = 124.
    const int height = kQuestionPadding + caption + lines * lineHeight + kQuestionPadding +
                       kQuestionButtonHeight + kQuestionPadding;
    const int clientHeight = ClientHeight(state.m_bFileRowShown);
    // The panel is centred in the current client area, so it moves when the file row comes or
    // goes. A panel taller than the client starts at 0, which keeps its caption in view.
    return {(kWidth - kQuestionWidth) / 2, std::max(0, (clientHeight - height) / 2), kQuestionWidth, height};
}

CDlgRect CUpdateDlgPainter::QuestionButtonRect(const CDlgPaintState& state, int index) const {
    const std::vector<std::string>& buttons = state.m_Question.m_vecButtons;
    // An index without a button gives an empty rectangle, so it is never used to read past the
    // list.
    if (index < 0 || index >= int(buttons.size())) return CDlgRect();
    std::vector<int> widths;
    int total = 0;
    // Every width is needed even for one button, because the row is centred as a whole. Texts 30
    // and 70 wide give buttons of 80 and 94, in all 184 with the gap; the row then starts at x 222
    // and the second button at 312.
    for (const std::string& text : buttons) {
        widths.push_back(std::max(80, m_Font.Measure(Shown(text)) + 24));
        total += widths.back();
    }
    total += kQuestionButtonGap * (int(buttons.size()) - 1);
    const CDlgRect panel = QuestionRect(state);
    int x = panel.m_nX + (panel.m_nWidth - total) / 2;
    for (int i = 0; i < index; ++i) x += widths[size_t(i)] + kQuestionButtonGap;
    return {x, panel.Bottom() - kQuestionPadding - kQuestionButtonHeight, widths[size_t(index)],
            kQuestionButtonHeight};
}

int CUpdateDlgPainter::HitTestQuestion(int x, int y, const CDlgPaintState& state) const {
    for (int i = 0; i < int(state.m_Question.m_vecButtons.size()); ++i) {
        if (QuestionButtonRect(state, i).Contains(x, y)) return i;
    }
    // Not 0 as in HitTest, since 0 is the first button here. Whether the question is shown is not
    // checked, so that is for the caller to do.
    return -1;
}

void CUpdateDlgPainter::paintQuestion(const CDlgPaintState& state, CDlgBitmap& target) const {
    // The dialog behind is dimmed: it takes no input while the question is open.
    const CDlgBitmap shade(1, 1, 0xFF0A1A30u);
    // One pixel is stretched over the whole client area. It blends with what is already there, so
    // the dialog must be fully painted before this.
    target.Blend(shade, {0, 0, 1, 1}, {0, 0, target.GetWidth(), target.GetHeight()}, 110);
    const CDlgRect panel = QuestionRect(state);
    target.Fill(panel, 0xFF2E62A0u);
    target.Fill({panel.m_nX + 1, panel.m_nY + 1, panel.m_nWidth - 2, panel.m_nHeight - 2}, kWhite);
    const int lineHeight = std::max(1, m_Font.GetLineHeight());
    int y = panel.m_nY + kQuestionPadding;
    const CDlgQuestion& question = state.m_Question;
    // The caption is drawn as one unwrapped line, and the step below it must equal the one in
    // QuestionRect. It uses the normal font's line height there and here, though the caption
    // itself is bold.
    if (!question.m_strCaption.empty()) {
        m_Bold.Draw(target, panel.m_nX + kQuestionPadding, y, question.m_strCaption, 0xFF1B3F73u, panel);
        y += lineHeight + 8;
    }
    for (const std::string& line : questionLines(question)) {
        m_Font.Draw(target, panel.m_nX + kQuestionPadding, y, line, kBlack, panel);
        y += lineHeight;
    }
    for (int i = 0; i < int(question.m_vecButtons.size()); ++i) {
        const CDlgRect button = QuestionButtonRect(state, i);
        // These are button indices within the question, with -1 for none, apart from the state's
        // own hover and pressed control ids.
        const bool hover = question.m_nHover == i, pushed = hover && question.m_nPressed == i;
        target.Fill(button, i == 0 ? 0xFF2E62A0u : 0xFF6A86A8u);  // the first is the default
        target.Fill({button.m_nX + 1, button.m_nY + 1, button.m_nWidth - 2, button.m_nHeight - 2},
                    pushed  ? 0xFFB9D2EEu
                    : hover ? 0xFFD6E6F7u
                            : 0xFFEEF3F8u);
        const std::string text = Shown(question.m_vecButtons[size_t(i)]);
        m_Font.Draw(target, button.m_nX + (button.m_nWidth - m_Font.Measure(text)) / 2 + (pushed ? 1 : 0),
                    button.m_nY + (button.m_nHeight - lineHeight) / 2 + (pushed ? 1 : 0), text, kBlack,
                    button);
    }
}

void CUpdateDlgPainter::Paint(const CDlgPaintState& state, CDlgBitmap& target) const {
    const int height = ClientHeight(state.m_bFileRowShown);
    // The bitmap is replaced only when its size is wrong, as after the file row appears or goes,
    // so a caller can pass the same one for every frame. Old contents do not matter: the
    // background fills all of it.
    if (target.GetWidth() != kWidth || target.GetHeight() != height) target = CDlgBitmap(kWidth, height);
    paintBackground(target);
    m_Bold.Draw(target, 12, 10, state.m_strTitle, kWhite, {0, 0, 560, 32});
    paintNews(state, target);
    for (const Layout& layout : kLayout) {
        const CControl& control = ControlOf(state, layout.m_nId);
        // Visibility is the only filter, applied before any drawing, so a hidden control leaves
        // the background as it was.
        if (!control.m_bVisible) continue;
        const CDlgRect rect = Place(layout, state.m_bFileRowShown);
        switch (layout.m_eKind) {
            case TEXT:
                paintText(target, rect, control.m_strText, kWhite, false, false);
                break;
            case HEADING:
                paintText(target, rect, control.m_strText, DLG_TINT, true, false);
                break;
            case PERCENT:
                paintText(target, rect, control.m_strText, kWhite, false, true);
                break;
            case BAR:
                // Each bar has its own glint clock, so the two glints run independently.
                paintBar(target, rect, control.m_nValue,
                         layout.m_nId == IDC_FILE_BAR ? state.m_nFilePhaseMs : state.m_nOverallPhaseMs);
                break;
            case BUTTON:
            case SMALL_BUTTON:
                paintButton(target, layout.m_nId, rect, control, state);
                break;
            case CHECK:
                paintCheck(target, rect, control, state.m_nHover == layout.m_nId);
                break;
            case ANIMATION: {
                static const int speed[] = {BMP_SPEED_0, BMP_SPEED_1, BMP_SPEED_2};
                static const int files[] = {BMP_FILES_0, BMP_FILES_1, BMP_FILES_2};
                // The value may keep counting up: 7 shows frame 1. The absolute value keeps the
                // index from being negative, so -4 also gives 1.
                const int frame = std::abs(control.m_nValue) % 3;
                const CDlgBitmap& image =
                    m_Skin.Get(layout.m_nId == IDC_SPEED_IMAGE ? speed[frame] : files[frame]);
                target.Stretch(image, {0, 0, image.GetWidth(), image.GetHeight()}, rect);
                break;
            }
            case VERDICT: {
                const CDlgBitmap& image =
                    m_Skin.Get(layout.m_nId == IDC_VERDICT_MET ? BMP_VERDICT_MET : BMP_VERDICT_NOT_MET);
                target.Blend(image, {0, 0, image.GetWidth(), image.GetHeight()}, rect, 255);
                break;
            }
            case STRIP: {
                const CDlgBitmap& image = m_Skin.Get(BMP_BOTTOM);
                target.Stretch(image, {0, 0, image.GetWidth(), image.GetHeight()}, rect);
                break;
            }
        }
    }
    // Last, so that the shade dims every control and the panel lies on top.
    if (state.m_Question.m_bShown) paintQuestion(state, target);
}
