/*
 * Reads and writes a table of numbered UTF-8 texts kept as a line-based file: a header line, lines
 * of id, tab and escaped text, and an end line. Loading reads the whole file into memory and hands
 * it to the parser, which fills a separate map and swaps it in only once everything has been
 * accepted. A failed load thus keeps the earlier texts and leaves a message with source and line.
 * Lookups then work on that map and treat an unknown id as an empty text or a null pointer. The
 * writer produces the same format, with escapes that the parser undoes.
 */
#include "platform/StringTable.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/Path.h"
#include "platform/TextCodec.h"

namespace platform {

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// Ten digits are enough for 4294967295 and keep the 64-bit sum from overflowing; 4294967296 has
// ten digits too and is caught by the range check. Leading zeros are accepted, so "007" and "7"
// are the same id. id is written only on success.
bool ParseId(std::string_view digits, std::uint32_t& id) {
    if (digits.empty() || digits.size() > 10) return false;
    std::uint64_t value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    }
    if (value > 0xFFFFFFFFu) return false;
    id = static_cast<std::uint32_t>(value);
    return true;
}

// Undoes the escapes of one entry's text; false on an unknown or unfinished escape.
bool Unescape(std::string_view raw, std::string& out) {
    out.clear();
    out.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] != '\\') {
            out += raw[i];
            continue;
        }
        // Steps onto the character after the backslash; a backslash that ends the text has none
        // and is refused.
        if (++i == raw.size()) return false;
        switch (raw[i]) {
            case '\\':
                out += '\\';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
            default:
                return false;
        }
    }
    return true;
}

// The end of a UTF-8 text cut to at most `limit` bytes without splitting a character.
std::size_t WholeCharactersWithin(std::string_view text, std::size_t limit) {
    std::size_t end = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        // DecodeUtf8 moves pos past one character. For "aé" (three bytes) and a limit of 2, pos
        // goes 1, then 3, so the result is 1 and the "é" is dropped whole.
        DecodeUtf8(text, pos);
        if (pos > limit) break;
        end = pos;
    }
    return end;
}

}  // namespace

bool StringTable::Load(std::string_view path) {
    const std::string name(path);
    FilePtr file(OpenFile(path, "rb"));
    if (!file) {
        m_strError = name + ": cannot open: " + std::strerror(errno);
        return false;
    }
    std::string content;
    char buf[65536];
    std::size_t n = 0;
    while ((n = std::fread(buf, 1, sizeof buf, file.get())) > 0) {
        // Checked before appending, so an oversized file is given up without being held in memory.
        if (content.size() + n > kStringTableMaxFileSize) {
            m_strError = name + ": larger than " + std::to_string(kStringTableMaxFileSize) + " bytes";
            return false;
        }
        content.append(buf, n);
    }
    // fread returns 0 at the end of the file and on an error alike; only ferror tells a complete
    // read from a broken one.
    if (std::ferror(file.get())) {
        m_strError = name + ": read error";
        return false;
    }
    return Parse(content, name);
}

bool StringTable::Parse(std::string_view content, std::string_view source) {
    const std::string where(source);
    auto fail = [&](std::size_t line, const std::string& why) {
        m_strError = where + ":" + std::to_string(line) + ": " + why;
        return false;
    };
    if (content.size() > kStringTableMaxFileSize)
        return fail(0, "larger than " + std::to_string(kStringTableMaxFileSize) + " bytes");
    if (content.substr(0, 3) == "\xEF\xBB\xBF") content.remove_prefix(3);

    std::map<std::uint32_t, std::string> texts;
    std::string text;
    std::size_t lineNumber = 0;
    bool sawHeader = false;
    bool sawEnd = false;
    while (!content.empty()) {
        const std::size_t lf = content.find('\n');
        std::string_view line = content.substr(0, lf);
        // The last line may lack its line feed; then everything left is taken and the loop ends.
        content.remove_prefix(lf == std::string_view::npos ? content.size() : lf + 1);
        ++lineNumber;
        // Accepts files with CR LF line ends. A carriage return that belongs to a text is escaped,
        // so it is not lost here.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

        if (line.find('\0') != std::string_view::npos) return fail(lineNumber, "zero byte");
        if (!IsValidUtf8(line)) return fail(lineNumber, "not UTF-8 text");
        if (!sawHeader) {
            if (line != kStringTableHeader)
                return fail(lineNumber, std::string("expected the header \"") + kStringTableHeader + "\"");
            sawHeader = true;
            continue;
        }
        // After the end line only empty lines may follow.
        if (sawEnd) {
            if (line.empty()) continue;
            return fail(lineNumber, std::string("text after the end line \"") + kStringTableEnd + "\"");
        }
        if (line == kStringTableEnd) {
            sawEnd = true;
            continue;
        }
        if (line.empty() || line[0] == '#') continue;

        // Only the first tab separates, so a further raw tab stays in the text. "5" followed by a
        // tab and nothing more is a valid empty text.
        const std::size_t tab = line.find('\t');
        if (tab == std::string_view::npos) return fail(lineNumber, "expected an id, a tab and a text");
        std::uint32_t id = 0;
        if (!ParseId(line.substr(0, tab), id))
            return fail(lineNumber, "bad id \"" + std::string(line.substr(0, tab)) + "\"");
        if (!Unescape(line.substr(tab + 1), text)) return fail(lineNumber, "bad escape in the text");
        // emplace does not overwrite, so a repeated id shows up as a failed insert and rejects the
        // table.
        if (!texts.emplace(id, text).second)
            return fail(lineNumber, "id " + std::to_string(id) + " repeated");
    }
    // Reached without a header only when the content was empty and the loop did not run.
    if (!sawHeader) return fail(1, std::string("expected the header \"") + kStringTableHeader + "\"");
    // The end line is what reveals a truncated file, since one cut between two entries would
    // otherwise look complete.
    if (!sawEnd)
        return fail(lineNumber, std::string("the table ends before its end line \"") + kStringTableEnd +
                                    "\": it is cut short");

    // The old texts are destroyed on return, so pointers obtained from Find() before a successful
    // parse must not be used after it.
    m_mapTexts.swap(texts);
    m_strError.clear();
    return true;
}

const std::string* StringTable::Find(std::uint32_t id) const {
    const auto it = m_mapTexts.find(id);
    return it == m_mapTexts.end() ? nullptr : &it->second;
}

std::string StringTable::Text(std::uint32_t id) const {
    const std::string* text = Find(id);
    return text ? *text : std::string();
}

std::u16string StringTable::WideText(std::uint32_t id) const {
    const std::string* text = Find(id);
    return text ? Utf8ToUtf16(*text) : std::u16string();
}

// Writes at most capacity bytes including the terminator and returns the length without it. A text
// that does not fit is cut at a character boundary; an unknown id gives an empty string. With
// capacity 0 nothing is written, not even the terminator.
std::size_t StringTable::CopyText(std::uint32_t id, char* out, std::size_t capacity) const {
    if (capacity == 0) return 0;
    const std::string* text = Find(id);
    const std::size_t n = text ? WholeCharactersWithin(*text, capacity - 1) : 0;
    if (n) std::memcpy(out, text->data(), n);
    out[n] = 0;
    return n;
}

std::size_t StringTable::CopyWideText(std::uint32_t id, char16_t* out, std::size_t capacity) const {
    const std::string* text = Find(id);
    return Utf8ToUtf16(text ? std::string_view(*text) : std::string_view(), out, capacity);
}

// Refuses what Parse() would reject, namely zero bytes and invalid UTF-8, and then keeps any
// earlier text of that id. A valid text for a known id replaces the old one.
bool StringTableWriter::Set(std::uint32_t id, std::string_view text) {
    if (text.find('\0') != std::string_view::npos || !IsValidUtf8(text)) return false;
    m_mapTexts[id] = std::string(text);
    return true;
}

std::string StringTableWriter::ToText() const {
    std::string out = kStringTableHeader;
    out += '\n';
    for (const auto& [id, text] : m_mapTexts) {
        out += std::to_string(id);
        out += '\t';
        // Escapes exactly the four characters that Unescape() knows. An unescaped line feed would
        // split the entry in two. Working bytewise is fine because the bytes of a multi-byte UTF-8
        // character are never ASCII.
        for (char c : text) {
            switch (c) {
                case '\\':
                    out += "\\\\";
                    break;
                case '\n':
                    out += "\\n";
                    break;
                case '\r':
                    out += "\\r";
                    break;
                case '\t':
                    out += "\\t";
                    break;
                default:
                    out += c;
            }
        }
        out += '\n';
    }
    out += kStringTableEnd;
    out += '\n';
    return out;
}

bool StringTableWriter::Save(std::string_view path, std::string* error) const {
    const std::string text = ToText();
    FilePtr file(OpenFile(path, "wb"));
    if (!file) {
        if (error) *error = std::string(path) + ": cannot create: " + std::strerror(errno);
        return false;
    }
    // The flush belongs to the check: data may still sit in the stream's buffer after fwrite, and
    // the closer ignores what fclose returns. After a failure a partial file may remain; without
    // its end line Parse() refuses it.
    if (std::fwrite(text.data(), 1, text.size(), file.get()) != text.size() || std::fflush(file.get()) != 0) {
        if (error) *error = std::string(path) + ": write error";
        return false;
    }
    return true;
}

}  // namespace platform
