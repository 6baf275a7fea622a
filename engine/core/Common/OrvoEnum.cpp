/*
 * Looks up named integer values by scanning a table up to the item whose name is null. The public
 * queries all go through one of two file-local scans, so the first match wins when a table repeats
 * a name or a value.
 */
#include "Common/OrvoEnum.h"

#include <cstring>

static const OrvoEnumType::Item* FindName(const OrvoEnumType::Item* items, const char* name) {
    // Tested before the scan because strcmp needs two real strings.
    if (items == nullptr || name == nullptr) {
        return nullptr;
    }
    for (const OrvoEnumType::Item* item = items; item->m_strName != nullptr; ++item) {
        if (std::strcmp(item->m_strName, name) == 0) {
            return item;
        }
    }
    return nullptr;
}

static const OrvoEnumType::Item* FindValue(const OrvoEnumType::Item* items, int value) {
    if (items == nullptr) {
        return nullptr;
    }
    for (const OrvoEnumType::Item* item = items; item->m_strName != nullptr; ++item) {
        if (item->m_nValue == value) {
            return item;
        }
    }
    return nullptr;
}

const char* OrvoEnumType::GetName(int value) const {
    const Item* item = FindValue(m_pItems, value);
    return item != nullptr ? item->m_strName : nullptr;
}

bool OrvoEnumType::GetValue(int& value, const char* name) const {
    const Item* item = FindName(m_pItems, name);
    if (item == nullptr) {
        return false;
    }
    // Reached only on a match, so OrvoEnum::Parse can pass its own current value here and keep it
    // on failure.
    value = item->m_nValue;
    return true;
}

bool OrvoEnumType::IsValidName(const char* name) const {
    return FindName(m_pItems, name) != nullptr;
}

bool OrvoEnumType::IsValidValue(int value) const {
    return FindValue(m_pItems, value) != nullptr;
}
