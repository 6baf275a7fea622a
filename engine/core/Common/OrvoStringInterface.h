#pragma once

// Named parameters set and read as text.
//
// A class derived from OrvoStringInterface publishes its parameters in one dictionary per
// class, registered under the class name the first time an object of the class is made. Each
// parameter has a description and a command object (a static object of the owning class) that
// does the reading and writing, so a data file's attributes can be applied to an object by
// name.

#include <cstdint>
#include <map>
#include <vector>

#include "Common/OrvoExport.h"
#include "Common/OrvoHeap.h"
#include "Common/OrvoString.h"

// The kind of value a parameter holds. It only describes the parameter; how the text is read
// and written is up to its command.
enum ORVOPARAMTYPE : int32_t {
    ORVOPARAMTYPE_DEFAULT = 0,
};

class ORVO_EXPORT OrvoParameter {
public:
    ORVO_HEAP_OPERATORS

    OrvoParameter(const OrvoString& name, const OrvoString& description, ORVOPARAMTYPE type);

    OrvoString m_strName;
    OrvoString m_strDescription;
    ORVOPARAMTYPE m_nType;
};

// Reads and writes one parameter of a target object. The target is handed over as the
// object's OrvoStringInterface part; a command gets its class back with
// static_cast<Class*>(static_cast<OrvoStringInterface*>(target)), which holds wherever the
// interface sits among the class's bases.
class ORVO_EXPORT OrvoParamCommand {
public:
    virtual void DoSet(void* target, const OrvoString& value) = 0;
    virtual OrvoString DoGet(const void* target) const = 0;

protected:
    ~OrvoParamCommand() = default;
};

// Orders parameter names byte by byte, as OrvoString::Cmp does.
struct OrvoStringCmpLess {
    bool operator()(const OrvoString& a, const OrvoString& b) const { return a.Cmp(b) < 0; }
};

typedef std::vector<OrvoParameter, OrvoAllocator<OrvoParameter>> OrvoParameterList;
// Names with their values as text, in name order: what SetParameters applies, and the
// creation parameters a resource manager hands to a new resource.
typedef std::map<OrvoString, OrvoString, OrvoStringCmpLess,
                 OrvoAllocator<std::pair<const OrvoString, OrvoString>>>
    OrvoNameValuePairList;

class ORVO_EXPORT OrvoParamDictionary {
public:
    ORVO_HEAP_OPERATORS

    OrvoParamDictionary();
    OrvoParamDictionary(const OrvoParamDictionary& other);
    OrvoParamDictionary& operator=(const OrvoParamDictionary& other);
    ~OrvoParamDictionary();

    // Appends the description; a command of the same name replaces the earlier one.
    void AddParameter(const OrvoParameter& parameter, OrvoParamCommand* command);
    const OrvoParameterList& GetParameters() const { return m_vecParameters; }
    void CopyParametersTo(OrvoParamDictionary& dest) const;

protected:
    friend class OrvoStringInterface;
    OrvoParamCommand* GetParamCommand(const OrvoString& name) const;

    typedef std::map<OrvoString, OrvoParamCommand*, OrvoStringCmpLess,
                     OrvoAllocator<std::pair<const OrvoString, OrvoParamCommand*>>>
        CommandMap;

    OrvoParameterList m_vecParameters;
    CommandMap m_mapCommands;
};

typedef std::map<OrvoString, OrvoParamDictionary, OrvoStringCmpLess,
                 OrvoAllocator<std::pair<const OrvoString, OrvoParamDictionary>>>
    OrvoParamDictionaryMap;

class ORVO_EXPORT OrvoStringInterface {
public:
    ORVO_HEAP_OPERATORS

    OrvoStringInterface();
    OrvoStringInterface(const OrvoStringInterface& other);
    OrvoStringInterface& operator=(const OrvoStringInterface& other);
    virtual ~OrvoStringInterface();

    OrvoParamDictionary* GetParamDictionary() const { return m_pParamDict; }
    const OrvoParameterList& GetParameters() const;

    bool SetParameter(const OrvoString& name, const OrvoString& value);
    OrvoString GetParameter(const OrvoString& name) const;
    // Applies the pairs in the map's (name) order; names without a command are ignored.
    void SetParameters(const OrvoNameValuePairList& values);
    // Copies every parameter of the source's dictionary that this object's dictionary knows.
    virtual void CopyParameters(const OrvoStringInterface& source);

    // The map of all dictionaries by class name; null before the first registration.
    static OrvoParamDictionaryMap* ms_pParamDictionaryMap;

protected:
    // Points this object at its class's dictionary, creating it on first use. True when the
    // dictionary was created now (the caller then fills it), false when it existed.
    bool createParamDictionary(const OrvoString& className);

private:
    OrvoString m_strParamDictName;
    OrvoParamDictionary* m_pParamDict;
};
