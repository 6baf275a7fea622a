#pragma once

// The one reader of the game's XML data tables. Nearly every table is a run of same-named
// elements under a root, each element one record whose attributes fill its fields, stored
// under a key; so a table is described, not coded: the element names, the fields (attribute,
// conversion, member), the key (attribute, conversion, allowed range) and what a repeated key
// does. Data_LoadTable reads a file by such a description, Data_FillTable a run of child
// elements (the nodes of a record). What a table needs beyond that (child sections, lists cut
// from a text, values repeated by a weight) its description's finishing step reads through the
// same row interface.
//
// Conversions of an attribute text (a missing attribute leaves its field at the record's start
// value):
//   decimal   the C library's decimal conversion: leading blanks and a sign, digits up to the
//             first other character, none gives 0; numbers beyond 32 bits saturate;
//   integer   the engine's conversion: hexadecimal after "0x", decimal otherwise;
//   real      a decimal floating-point number;
//   string    the text as it stands (UTF-8);
//   wide      the text converted to UTF-16; at most kDataWideTextLimit units are kept.
//
// Reports: a bad entry (a key or index outside its range, a missing key, a count beyond its
// limit, a text cut) is reported with its file and the line it starts on, or with its place in
// the document when the document came from a data pack (packs keep no lines), and the entry is
// skipped; loading goes on with the next one. Texts of a file only ever reach a report as
// arguments, never as its format.

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <type_traits>
#include <utility>

#include "Common/OrvoArray.h"
#include "Common/OrvoString.h"
#include "Math/OrvoVector.h"
#include "kernel/parsexml.h"

// The shared conversion buffer of wide texts holds 1024 units, its terminator included.
inline constexpr int kDataWideTextLimit = 1023;

// The C library's decimal conversion of a text as a 32-bit value (null gives 0).
int32_t Data_DecimalValue(const char* text);
// Whether a text begins with a number: after blanks, an optional sign and digits (or a point and
// a digit). What follows the number is ignored, as the conversions ignore it: "12abc" is one,
// "abc", "nan", "inf" and "" are not.
bool Data_IsNumber(const char* text);
// Whether a text is a list of at most `count` such numbers separated by blanks, tabs or line
// breaks (an empty text is a list of none).
bool Data_IsNumberList(const char* text, int count);
// The engine's integer conversion (null gives 0).
int32_t Data_IntegerValue(const char* text);
float Data_RealValue(const char* text);
// Every backslash followed by "n" becomes a line break.
OrvoWString Data_WithLineBreaks(const OrvoWString& text);

class CDataRows;

// One element of a data file under reading.
class CDataRow {
public:
    CDataRow() = default;
    CDataRow(const CDataRow&) = delete;
    CDataRow& operator=(const CDataRow&) = delete;

    bool Has(const char* name);
    // Null when missing; valid until the next read of this row.
    const char* Text(const char* name);
    OrvoString String(const char* name);
    OrvoWString Wide(const char* name);
    int32_t Decimal(const char* name) { return Data_DecimalValue(Text(name)); }
    int32_t Integer(const char* name) { return Data_IntegerValue(Text(name)); }
    float Real(const char* name) { return Data_RealValue(Text(name)); }

    // The elements named `tag` under this one (a null tag: every child element, whatever its
    // name); and those under its first child named `section` (none when there is no such
    // child). `out` must be a fresh run.
    void Children(const char* tag, CDataRows& out) const;
    void SectionChildren(const char* section, const char* tag, CDataRows& out) const;

    // Checked numbers. An absent or empty attribute gives false and leaves `value` as it is (the
    // caller's value for a missing one); so does a text that is not a number, or whose value is
    // not finite or lies outside lowest..highest, which is also reported with what is taken
    // instead (`value`): <name> "<text>" is not a usable number; <value> is taken
    //          or   <name> "<text>" lies outside <lowest> to <highest>; <value> is taken
    bool ReadNumber(const char* name, double lowest, double highest, float& value);
    // The same for a vector of three numbers (missing ones 0), each within -limit..limit: "is
    // not a usable point".
    bool ReadPoint(const char* name, double limit, OrvoVec3& value);

    // Reports a problem of this entry, after its place ("file:line: tag: ").
    void Report(const char* format, ...) const __attribute__((format(printf, 2, 3)));
    // True when lowest <= value <= highest; otherwise reports "<what> <value> lies outside
    // <lowest> to <highest>; skipped".
    bool InRange(const char* what, int64_t value, int64_t lowest, int64_t highest) const;
    // "file:line: tag" (file mode) or "file: tag n, tag n" (pack mode).
    std::string Place() const;
    // 0-based position among the elements of its run.
    unsigned Position() const { return m_nPosition; }

private:
    friend class CDataRows;

    ORVO_CXmlElem m_Elem;
    const CDataRows* m_pRows = nullptr;
    unsigned m_nPosition = 0;
};

// A run of same-named elements: the rows of a table, or the nodes under one row. Made empty
// and filled once, by CDataFile::Rows or by a row's Children.
class CDataRows {
public:
    CDataRows() = default;
    CDataRows(const CDataRows&) = delete;
    CDataRows& operator=(const CDataRows&) = delete;

    unsigned Count() const { return m_List.GetElemNum(); }
    // Element i into row; false when there is none.
    bool Read(unsigned index, CDataRow& row) const;
    // A whole document as the run of its root element, for files whose root carries values of
    // its own. False when the file is missing or does not parse (the element API logs why; a
    // `required` file is also reported here, with `consequence`, as the packs log nothing) and
    // when its root is not named `root` (reported); the run is then not to be read.
    bool ParseDocument(const std::string& path, const char* root, bool required = false,
                       const char* consequence = "the file is not read");

private:
    friend class CDataRow;
    friend class CDataFile;

    ORVO_CXmlElemList m_List;
    std::string m_strPath;
    std::string m_strTag;
    std::string m_strParent;  // place of the parent row in pack mode, "" at the top
};

// A data file: parsed once, from the folder or from the data packs.
class CDataFile {
public:
    explicit CDataFile(std::string path) : m_strPath(std::move(path)) {}
    CDataFile(const CDataFile&) = delete;
    CDataFile& operator=(const CDataFile&) = delete;

    // False when the file is missing or does not parse (the element API logs why).
    bool Parse() { return m_Document.ParseFile(m_strPath.c_str()); }
    // The elements named `tag` under the root, when the root is named `root`.
    void Rows(const char* root, const char* tag, CDataRows& out) const;
    const std::string& Path() const { return m_strPath; }

private:
    ORVO_CXmlElemList m_Document;
    std::string m_strPath;
};

// ---------------------------------------------------------------------------------------------
// Table descriptions

template <class T>
struct CDataMember;
template <class R, class V>
struct CDataMember<V R::*> {
    typedef R Record;
    typedef V Value;
};
template <auto M>
using DataRecordOf = typename CDataMember<decltype(M)>::Record;

// One field of a record: the attribute it is read from and how.
template <class R>
struct CDataField {
    const char* name;
    void (*read)(R& record, CDataRow& row, const char* name);
};

// Field readers. A missing attribute leaves its field at the record's start value.
template <auto M>
void Data_Decimal(DataRecordOf<M>& record, CDataRow& row, const char* name) {
    if (const char* text = row.Text(name)) record.*M = Data_DecimalValue(text);
}
template <auto M>
void Data_Integer(DataRecordOf<M>& record, CDataRow& row, const char* name) {
    if (const char* text = row.Text(name)) record.*M = Data_IntegerValue(text);
}
template <auto M>
void Data_Real(DataRecordOf<M>& record, CDataRow& row, const char* name) {
    if (const char* text = row.Text(name)) record.*M = Data_RealValue(text);
}
template <auto M>
void Data_String(DataRecordOf<M>& record, CDataRow& row, const char* name) {
    if (const char* text = row.Text(name)) record.*M = text;
}
template <auto M>
void Data_Wide(DataRecordOf<M>& record, CDataRow& row, const char* name) {
    if (row.Has(name)) record.*M = row.Wide(name);
}
// A decimal number that is not 0.
template <auto M>
void Data_Flag(DataRecordOf<M>& record, CDataRow& row, const char* name) {
    if (const char* text = row.Text(name)) record.*M = Data_DecimalValue(text) != 0;
}
// Element I of an array member, by decimal number, cut to the element's type (an 8-bit element
// keeps the low 8 bits).
template <auto M, size_t I>
void Data_DecimalAt(DataRecordOf<M>& record, CDataRow& row, const char* name) {
    auto& values = record.*M;
    static_assert(I < sizeof(values) / sizeof(values[0]), "element outside the array");
    if (const char* text = row.Text(name))
        values[I] = std::remove_reference_t<decltype(values[0])>(Data_DecimalValue(text));
}

// How a table's key is read.
enum EDataKey {
    DATA_KEY_DECIMAL,   // the decimal number of the key attribute
    DATA_KEY_INTEGER,   // its engine integer
    DATA_KEY_TEXT,      // its text
    DATA_KEY_POSITION,  // no attribute: the element's position, counted from `lowest`
    DATA_KEY_NONE,      // no key: records are appended in document order
};

// What a key already present does.
enum EDataRepeat { DATA_FIRST_WINS, DATA_LAST_WINS };

template <class R>
struct CDataTable {
    const char* root;  // null when the rows come from Data_FillTable
    const char* tag;
    EDataKey keyKind;
    const char* key;  // the key attribute
    EDataRepeat repeat;
    const CDataField<R>* fields;
    size_t fieldCount;
    // Allowed keys (numeric keys only); a key outside is reported and its row skipped.
    int64_t lowest = INT32_MIN;
    int64_t highest = INT32_MAX;
    // Optional: reads what the fields cannot; false skips the row (it has reported why).
    bool (*finish)(R& record, CDataRow& row) = nullptr;
    // A row without its key attribute is reported and skipped; when false it reads as 0.
    bool keyRequired = true;
};

template <class R, size_t N>
CDataTable<R> Data_Table(const char* root, const char* tag, EDataKey keyKind, const char* key,
                         EDataRepeat repeat, const CDataField<R> (&fields)[N]) {
    CDataTable<R> table{root, tag, keyKind, key, repeat, fields, N};
    return table;
}
template <class R>
CDataTable<R> Data_Table(const char* root, const char* tag, EDataKey keyKind, const char* key,
                         EDataRepeat repeat) {
    CDataTable<R> table{root, tag, keyKind, key, repeat, nullptr, 0};
    return table;
}

// The same, with a finishing step for what the fields cannot read.
template <class R, size_t N>
CDataTable<R> Data_Table(const char* root, const char* tag, EDataKey keyKind, const char* key,
                         EDataRepeat repeat, const CDataField<R> (&fields)[N],
                         bool (*finish)(R& record, CDataRow& row)) {
    CDataTable<R> table = Data_Table(root, tag, keyKind, key, repeat, fields);
    table.finish = finish;
    return table;
}
template <class R>
CDataTable<R> Data_Table(const char* root, const char* tag, EDataKey keyKind, const char* key,
                         EDataRepeat repeat, bool (*finish)(R& record, CDataRow& row)) {
    CDataTable<R> table = Data_Table<R>(root, tag, keyKind, key, repeat);
    table.finish = finish;
    return table;
}

namespace data_detail {

// Reads the key of a row; false (reported) when it is missing or outside the range.
bool ReadNumericKey(CDataRow& row, EDataKey kind, const char* name, bool required, int64_t lowest,
                    int64_t highest, int64_t* key);
bool ReadTextKey(CDataRow& row, const char* name, OrvoString* key);

template <class C, class K, class R>
void Store(C& table, const K& key, R&& record, EDataRepeat repeat) {
    if (repeat == DATA_LAST_WINS)
        table[key] = std::move(record);
    else
        table.emplace(key, std::move(record));
}
// Fixed arrays: every key has been checked against the array's extent.
template <class T, size_t N, class R>
void Store(T (&table)[N], int64_t key, R&& record, EDataRepeat repeat) {
    (void)repeat;
    table[key] = std::move(record);
}

// Lists: standard sequences and engine arrays.
template <class C, class R>
void Append(C& list, R&& record) {
    list.push_back(std::move(record));
}
template <class T, class R>
void Append(OrvoArray<T>& list, R&& record) {
    list.Append(record);
}

template <class C>
struct CIsFixedArray {
    static constexpr bool value = false;
    static constexpr size_t size = 0;
};
template <class T, size_t N>
struct CIsFixedArray<T[N]> {
    static constexpr bool value = true;
    static constexpr size_t size = N;
};

// The key type of a map; void for lists and arrays.
template <class C, class = void>
struct CKeyOf {
    typedef void type;
};
template <class C>
struct CKeyOf<C, std::void_t<typename C::key_type>> {
    typedef typename C::key_type type;
};

// The key of row i into *key; false (reported) when the row has none that can be used.
template <class Key, class R>
bool ReadKey(CDataRow& row, unsigned i, const CDataTable<R>& table, int64_t lowest, int64_t highest,
             Key* key) {
    if constexpr (std::is_same_v<Key, OrvoString>) {
        return ReadTextKey(row, table.key, key);
    } else {
        int64_t number = lowest + int64_t(i);
        if (table.keyKind == DATA_KEY_POSITION) {
            if (!row.InRange("entry", number, lowest, highest)) return false;
        } else if (!ReadNumericKey(row, table.keyKind, table.key, table.keyRequired, lowest, highest,
                                   &number)) {
            return false;
        }
        *key = Key(number);
        return true;
    }
}

}  // namespace data_detail

// Reads every row of a run into the container: a std::map from the key to R (a text key for
// DATA_KEY_TEXT), a fixed array indexed by the key, or a list (DATA_KEY_NONE) in document order.
// Records start value-initialised.
template <class R, class C>
void Data_FillTable(const CDataRows& rows, const CDataTable<R>& table, C& out) {
    typedef data_detail::CIsFixedArray<C> Array;
    typedef std::conditional_t<Array::value, int64_t, typename data_detail::CKeyOf<C>::type> Key;
    int64_t lowest = table.lowest, highest = table.highest;
    if constexpr (Array::value) {
        if (lowest < 0) lowest = 0;
        if (highest > int64_t(Array::size) - 1) highest = int64_t(Array::size) - 1;
    }
    CDataRow row;
    for (unsigned i = 0; i < rows.Count(); ++i) {
        if (!rows.Read(i, row)) continue;
        R record{};
        for (size_t f = 0; f < table.fieldCount; ++f) table.fields[f].read(record, row, table.fields[f].name);
        if constexpr (std::is_void_v<Key>) {
            if (table.finish == nullptr || table.finish(record, row))
                data_detail::Append(out, std::move(record));
        } else {
            Key key{};
            if (!data_detail::ReadKey(row, i, table, lowest, highest, &key)) continue;
            if (table.finish != nullptr && !table.finish(record, row)) continue;
            data_detail::Store(out, key, std::move(record), table.repeat);
        }
    }
}

// Parses the file and reads its rows; false when it does not parse (out is left as it was).
template <class R, class C>
bool Data_LoadTable(const std::string& path, const CDataTable<R>& table, C& out) {
    CDataFile file(path);
    if (!file.Parse()) return false;
    CDataRows rows;
    file.Rows(table.root, table.tag, rows);
    Data_FillTable(rows, table, out);
    return true;
}
