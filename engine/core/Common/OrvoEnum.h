#pragma once

// Named integer values: a table of items ends with an item whose name is null, and an enum
// value carries the table it belongs to, so it converts to and from its name.

#include "Common/OrvoExport.h"

class ORVO_EXPORT OrvoEnumType {
public:
    struct Item {
        const char* m_strName;
        int m_nValue;
    };

    OrvoEnumType() = default;
    explicit OrvoEnumType(const Item* items) : m_pItems(items) {}

    bool IsValidType() const { return m_pItems != nullptr; }
    const Item* GetItems() const { return m_pItems; }

    // Name of the first item with that value; null without a table or a match.
    const char* GetName(int value) const;
    // Value of the first item of exactly that name; false (value untouched) otherwise.
    bool GetValue(int& value, const char* name) const;
    bool IsValidName(const char* name) const;
    bool IsValidValue(int value) const;

private:
    const Item* m_pItems = nullptr;
};

struct OrvoEnumData {
    int m_nValue;
    OrvoEnumType m_Type;
};

class ORVO_EXPORT OrvoEnum {
public:
    OrvoEnum() : m_Data{0, OrvoEnumType()} {}
    OrvoEnum(const OrvoEnumType& type, int value) : m_Data{value, type} {}
    OrvoEnum(const OrvoEnumData& data) : m_Data(data) {}

    int GetValue() const { return m_Data.m_nValue; }
    int ToInt() const { return m_Data.m_nValue; }
    void SetValue(int value) { m_Data.m_nValue = value; }
    const OrvoEnumType& GetType() const { return m_Data.m_Type; }
    operator const OrvoEnumData&() const { return m_Data; }

    bool IsValidType() const { return m_Data.m_Type.IsValidType(); }
    bool IsValidName(const char* name) const { return m_Data.m_Type.IsValidName(name); }
    bool IsValidValue(int value) const { return m_Data.m_Type.IsValidValue(value); }

    // Takes the value of the named item; false (value kept) for a name not in the table.
    bool Parse(const char* name) { return m_Data.m_Type.GetValue(m_Data.m_nValue, name); }
    // Name of the current value; null without a table or when no item has the value.
    const char* ToString() const { return m_Data.m_Type.GetName(m_Data.m_nValue); }

private:
    OrvoEnumData m_Data;
};
