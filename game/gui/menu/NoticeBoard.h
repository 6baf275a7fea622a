#pragma once

// The notice board "./Resource/tempboard/TempBoard.xml": a text of elements in a tag syntax of
// its own, read front to back:
//
//   <Data type='1' x='10' y='20' font_size='12' context='Hello\nworld' link='http://...'/>
//
// An element's text runs from the character after "<Data " to the next "/>". Its attributes are
// name='value' pairs, each followed by exactly one separating character; the names are type (0
// image, 1 text, others add no item), x, y, w, h (an image's place and size, a text's place,
// measured down from the top left), lx, ly, lw, lh (the link's clickable rectangle), font_size,
// context (an image's file in the board's folder, or a text's lines, "\n" and "\r\n" written as
// backslash sequences) and link (the element is a link when it is not empty). Every attribute
// starts as "0". An unknown name, a missing quote or "/>", or an image whose file is missing is
// an error: the board loses every item read so far, keeps the links read so far, and reading
// stops.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct CNoticeBoardItem {
    enum EType { IMAGE = 0, TEXT = 1 };
    int type = IMAGE;
    float x = 0, y = 0, w = 0, h = 0;
    int fontSize = 0;
    std::string context;
    bool link = false;
};

struct CNoticeBoardRead {
    float left = 0, top = 0, width = 0, height = 0;
    std::string link;
};

struct CNoticeBoardDocument {
    std::vector<CNoticeBoardItem> items;
    // In reading order, also those read before an error.
    std::vector<CNoticeBoardRead> links;
    bool error = false;
};

// The board's file is read whole, up to this size; a longer file is refused.
inline constexpr size_t kNoticeBoardMaxBytes = 1 << 20;

// Reads a board text; `imageExists` tells whether an image's file (as named by context) opens.
CNoticeBoardDocument NoticeBoard_Parse(std::string_view text,
                                       const std::function<bool(const std::string&)>& imageExists);
// A text item's lines: backslash-r-backslash-n, then backslash-n, become line feeds.
std::string NoticeBoard_TextLines(const std::string& context);
// Whether a link is a web page address the user's browser may open (http or https, no spaces
// or control characters).
bool NoticeBoard_IsWebAddress(const std::string& link);
