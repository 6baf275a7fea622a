#pragma once

#include <type_traits>
#include <utility>

#include "Common/OrvoArray.h"
#include "Common/OrvoHashIndex.h"
#include "Common/OrvoString.h"

// How an OrvoHashArray hashes its keys: integral keys by their value, strings by the
// engine string hash.
template <typename K, typename Enable = void>
struct OrvoHashArrayKey;

template <typename K>
struct OrvoHashArrayKey<K,
                        typename std::enable_if<std::is_integral<K>::value || std::is_enum<K>::value>::type> {
    static int Hash(const K& key) { return static_cast<int>(key); }
};

template <>
struct OrvoHashArrayKey<OrvoString> {
    static int Hash(const OrvoString& key) { return OrvoString::Hash(key.c_str()); }
};

template <>
struct OrvoHashArrayKey<OrvoWString> {
    static int Hash(const OrvoWString& key) { return OrvoWString::Hash(key.c_str()); }
};

// (key, value) entries kept in insertion order and found through a hash index over the
// keys. Keys are unique.
template <typename K, typename V>
class OrvoHashArray {
public:
    ORVO_HEAP_OPERATORS

    struct Entry {
        K key;
        V value;
        // Read-only views of the two fields under the names of a standard pair, for code
        // that walks the entries as it would a map.
        const K& first;
        const V& second;

        Entry() : key(), value(), first(key), second(value) {}
        Entry(const K& k, const V& v) : key(k), value(v), first(key), second(value) {}
        Entry(const Entry& other) : key(other.key), value(other.value), first(key), second(value) {}
        Entry(Entry&& other)
            : key(std::move(other.key)), value(std::move(other.value)), first(key), second(value) {}
        Entry& operator=(const Entry& other) {
            key = other.key;
            value = other.value;
            return *this;
        }
        Entry& operator=(Entry&& other) {
            key = std::move(other.key);
            value = std::move(other.value);
            return *this;
        }
        bool operator==(const Entry& other) const { return key == other.key; }
    };

    explicit OrvoHashArray(int hashSize = 1024, int indexGranularity = 1024, int entryGranularity = 16)
        : m_Index(hashSize, indexGranularity), m_Entries(entryGranularity) {
        m_Index.SetGranularity(indexGranularity);
    }

    using value_type = Entry;

    int Num() const { return m_Entries.Num(); }
    size_t size() const { return size_t(m_Entries.Num()); }
    Entry& operator[](int index) { return m_Entries[index]; }
    const Entry& operator[](int index) const { return m_Entries[index]; }
    const OrvoArray<Entry>& GetEntries() const { return m_Entries; }
    // Entries in insertion order, for range-for.
    Entry* begin() { return m_Entries.begin(); }
    Entry* end() { return m_Entries.end(); }
    const Entry* begin() const { return m_Entries.begin(); }
    const Entry* end() const { return m_Entries.end(); }

    int FindIndex(const K& key) const {
        for (int i = m_Index.First(OrvoHashArrayKey<K>::Hash(key)); i != -1; i = m_Index.Next(i)) {
            if (m_Entries[i].key == key) return i;
        }
        return -1;
    }
    V* Find(const K& key) {
        const int index = FindIndex(key);
        return index >= 0 ? &m_Entries[index].value : nullptr;
    }
    const V* Find(const K& key) const {
        const int index = FindIndex(key);
        return index >= 0 ? &m_Entries[index].value : nullptr;
    }

    // Replaces the value of a known key or appends a new entry; answers the entry's index
    // (-1 when the heap is exhausted).
    int Set(const K& key, const V& value) {
        const int known = FindIndex(key);
        if (known >= 0) {
            m_Entries[known].value = value;
            return known;
        }
        const int index = m_Entries.Append(Entry(key, value));
        if (index >= 0) m_Index.Add(OrvoHashArrayKey<K>::Hash(key), index);
        return index;
    }
    bool Remove(const K& key) {
        const int index = FindIndex(key);
        if (index < 0) return false;
        m_Index.RemoveIndex(OrvoHashArrayKey<K>::Hash(key), index);
        return m_Entries.RemoveIndex(index);
    }
    void Clear() {
        m_Entries.Clear();
        m_Index.Free();
    }

private:
    OrvoHashIndex m_Index;
    OrvoArray<Entry> m_Entries;
};
