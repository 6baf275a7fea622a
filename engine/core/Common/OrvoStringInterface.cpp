/*
 * Sets and reads an object's parameters by name, as text, through command objects kept in a
 * dictionary shared under a class name. createParamDictionary has to run before the other calls
 * have any effect: it finds or makes the entry in one global map and stores a pointer to it in the
 * object. When the entry is new, the caller fills it through AddParameter. Later sets and gets
 * look the name up there and hand the object itself to the command.
 */
#include "Common/OrvoStringInterface.h"

#include <new>

#include "Common/OrvoCoreInit.h"

OrvoParameter::OrvoParameter(const OrvoString& name, const OrvoString& description, ORVOPARAMTYPE type)
    : m_strName(name), m_strDescription(description), m_nType(type) {}

OrvoParamDictionary::OrvoParamDictionary() = default;
OrvoParamDictionary::OrvoParamDictionary(const OrvoParamDictionary& other) = default;
OrvoParamDictionary& OrvoParamDictionary::operator=(const OrvoParamDictionary& other) = default;
OrvoParamDictionary::~OrvoParamDictionary() = default;

void OrvoParamDictionary::AddParameter(const OrvoParameter& parameter, OrvoParamCommand* command) {
    m_vecParameters.push_back(parameter);
    // The pointer is stored, not owned, so the command must outlive the dictionary. Adding a name
    // twice leaves two list entries but one command, the later one.
    m_mapCommands[parameter.m_strName] = command;
}

OrvoParamCommand* OrvoParamDictionary::GetParamCommand(const OrvoString& name) const {
    const CommandMap::const_iterator found = m_mapCommands.find(name);
    return found != m_mapCommands.end() ? found->second : nullptr;
}

void OrvoParamDictionary::CopyParametersTo(OrvoParamDictionary& dest) const {
    // Copied from the list first, so that copying a dictionary into itself stays bounded.
    const OrvoParameterList parameters = m_vecParameters;
    for (const OrvoParameter& parameter : parameters) {
        // Commands are looked up by name, so a name listed twice arrives twice with the same
        // command. Copying a dictionary of 3 parameters into itself leaves 6 list entries and the
        // same commands.
        OrvoParamCommand* command = GetParamCommand(parameter.m_strName);
        dest.m_vecParameters.push_back(parameter);
        dest.m_mapCommands[parameter.m_strName] = command;
    }
}

OrvoParamDictionaryMap* OrvoStringInterface::ms_pParamDictionaryMap = nullptr;

static void DestroyParamDictionaryMap(void* object) {
    OrvoParamDictionaryMap* map = static_cast<OrvoParamDictionaryMap*>(object);
    if (OrvoStringInterface::ms_pParamDictionaryMap == map) {
        OrvoStringInterface::ms_pParamDictionaryMap = nullptr;
    }
    // The map was built with placement new in a block from OrvoMem_AllocSize, so it is destroyed
    // by hand before the block is freed.
    map->~OrvoParamDictionaryMap();
    OrvoMem_Free(map);
}

OrvoStringInterface::OrvoStringInterface() : m_pParamDict(nullptr) {}

// A copy shares the source's dictionary; no parameter values are copied here.
OrvoStringInterface::OrvoStringInterface(const OrvoStringInterface& other)
    : m_strParamDictName(other.m_strParamDictName), m_pParamDict(other.m_pParamDict) {}

OrvoStringInterface& OrvoStringInterface::operator=(const OrvoStringInterface& other) {
    m_strParamDictName = other.m_strParamDictName;
    m_pParamDict = other.m_pParamDict;
    return *this;
}

OrvoStringInterface::~OrvoStringInterface() = default;

bool OrvoStringInterface::createParamDictionary(const OrvoString& className) {
    if (ms_pParamDictionaryMap == nullptr) {
        void* block = OrvoMem_AllocSize(sizeof(OrvoParamDictionaryMap));
        // This false means failure, not an existing dictionary: the object keeps its previous name
        // and dictionary pointer.
        if (block == nullptr) {
            return false;
        }
        ms_pParamDictionaryMap = new (block) OrvoParamDictionaryMap;
        OrvoCore_RegisterGlobal(ms_pParamDictionaryMap, &DestroyParamDictionaryMap);
    }
    m_strParamDictName = className;
    const OrvoParamDictionaryMap::iterator found = ms_pParamDictionaryMap->find(className);
    if (found != ms_pParamDictionaryMap->end()) {
        // A std::map does not move its elements when others are inserted, so this address stays
        // good while further classes register.
        m_pParamDict = &found->second;
        return false;
    }
    m_pParamDict = &(*ms_pParamDictionaryMap)[className];
    return true;
}

const OrvoParameterList& OrvoStringInterface::GetParameters() const {
    // Static, because the method returns a reference that has to outlive the call.
    static const OrvoParameterList s_EmptyList;
    return m_pParamDict != nullptr ? m_pParamDict->GetParameters() : s_EmptyList;
}

bool OrvoStringInterface::SetParameter(const OrvoString& name, const OrvoString& value) {
    if (m_pParamDict == nullptr) {
        return false;
    }
    OrvoParamCommand* command = m_pParamDict->GetParamCommand(name);
    if (command == nullptr) {
        return false;
    }
    command->DoSet(this, value);
    // True says that a command was found; DoSet reports nothing about whether it could use the
    // value.
    return true;
}

OrvoString OrvoStringInterface::GetParameter(const OrvoString& name) const {
    if (m_pParamDict == nullptr) {
        return OrvoString();
    }
    const OrvoParamCommand* command = m_pParamDict->GetParamCommand(name);
    if (command == nullptr) {
        // An unknown name reads the same as a parameter whose value is empty.
        return OrvoString();
    }
    return command->DoGet(this);
}

void OrvoStringInterface::SetParameters(const OrvoNameValuePairList& values) {
    if (m_pParamDict == nullptr) {
        return;
    }
    for (const OrvoNameValuePairList::value_type& pair : values) {
        OrvoParamCommand* command = m_pParamDict->GetParamCommand(pair.first);
        if (command != nullptr) {
            command->DoSet(this, pair.second);
        }
    }
}

void OrvoStringInterface::CopyParameters(const OrvoStringInterface& source) {
    const OrvoParamDictionary* sourceDict = source.m_pParamDict;
    if (sourceDict == nullptr || m_pParamDict == nullptr) {
        return;
    }
    for (const OrvoParameter& parameter : sourceDict->GetParameters()) {
        OrvoParamCommand* command = m_pParamDict->GetParamCommand(parameter.m_strName);
        if (command != nullptr) {
            // The value travels as text, read by the source's command and written by this object's
            // own, so the two classes may store it differently.
            command->DoSet(this, source.GetParameter(parameter.m_strName));
        }
    }
}
