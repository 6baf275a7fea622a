/*
 * Turns the notice board's tag text into a document of items and links, and offers two helpers for
 * the strings found in it. NoticeBoard_Parse walks from one "<Data" to the next, and
 * ReadAttributes fills a fresh name-to-value map for each element, so nothing carries over between
 * elements. Both stop at the first fault, which Parse reports through the document's error flag.
 * Context and link are stored as written; line breaks and web addresses are handled only when a
 * caller uses the two helpers.
 */
#include "gui/menu/NoticeBoard.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <map>

namespace {

const char* const kNames[] = {"type", "x",  "y",  "w",         "h",       "lx",
                              "ly",   "lw", "lh", "font_size", "context", "link"};

float FloatOf(const std::string& text) {
    return float(std::atof(text.c_str()));
}

// The attributes of one element's text; false on a name outside the list or a missing quote.
bool ReadAttributes(std::string_view text, std::map<std::string, std::string>& values) {
    // Seeding each listed name also makes the map the list of permitted names: the count() test
    // below refuses a name that was not seeded.
    for (const char* name : kNames) values[name] = "0";
    size_t at = 0;
    while (at < text.size()) {
        const size_t equals = text.find("='", at);
        if (equals == std::string_view::npos) return false;
        const std::string name(text.substr(at, equals - at));
        if (values.count(name) == 0) return false;
        const size_t close = text.find('\'', equals + 2);
        if (close == std::string_view::npos) return false;
        values[name] = std::string(text.substr(equals + 2, close - equals - 2));
        // In "x='10' y='20'" the closing quote is at 5, so the next name starts at 7. After the
        // last value this may pass the end, which simply ends the loop.
        at = close + 2;  // the closing quote and one separator
    }
    return true;
}

}  // namespace

CNoticeBoardDocument NoticeBoard_Parse(std::string_view text,
                                       const std::function<bool(const std::string&)>& imageExists) {
    CNoticeBoardDocument board;
    size_t at = 0;
    for (;;) {
        const size_t start = text.find("<Data", at);
        if (start == std::string_view::npos) return board;
        const size_t body = start + 6;  // the tag and the one character after it
        const size_t end = body <= text.size() ? text.find("/>", body) : std::string_view::npos;
        std::map<std::string, std::string> values;
        if (end == std::string_view::npos || !ReadAttributes(text.substr(body, end - body), values)) break;
        at = end + 2;
        CNoticeBoardItem item;
        item.type = std::atoi(values["type"].c_str());
        item.x = FloatOf(values["x"]);
        item.y = FloatOf(values["y"]);
        item.w = FloatOf(values["w"]);
        item.h = FloatOf(values["h"]);
        item.fontSize = std::atoi(values["font_size"].c_str());
        item.context = values["context"];
        item.link = !values["link"].empty();
        if (item.type == CNoticeBoardItem::IMAGE &&
            (item.context.empty() || !imageExists || !imageExists(item.context)))
            break;
        if (item.type == CNoticeBoardItem::IMAGE || item.type == CNoticeBoardItem::TEXT)
            board.items.push_back(item);
        if (item.link)
            board.links.push_back({FloatOf(values["lx"]), FloatOf(values["ly"]), FloatOf(values["lw"]),
                                   FloatOf(values["lh"]), values["link"]});
    }
    // Reached only by a break, so only on an error; a text that ends normally returns from inside
    // the loop.
    board.error = true;
    board.items.clear();
    return board;
}

std::string NoticeBoard_TextLines(const std::string& context) {
    std::string text = context;
    // The longer sequence goes first. With "\n" first, the text a\r\nb would keep a stray
    // backslash-r before its line feed.
    for (const char* from : {"\\r\\n", "\\n"}) {
        std::string out;
        size_t at = 0, found;
        while ((found = text.find(from, at)) != std::string::npos) {
            out.append(text, at, found - at);
            out += '\n';
            at = found + std::strlen(from);
        }
        out.append(text, at, std::string::npos);
        text = out;
    }
    return text;
}

bool NoticeBoard_IsWebAddress(const std::string& link) {
    std::string lower;
    for (char c : link) {
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7F) return false;
        lower += char(std::tolower(static_cast<unsigned char>(c)));
    }
    for (const char* scheme : {"http://", "https://"}) {
        const std::string prefix = scheme;
        if (lower.size() > prefix.size() && lower.compare(0, prefix.size(), prefix) == 0) return true;
    }
    return false;
}
