#pragma once

// Window factories and the registry of window types: factories by type name, type aliases
// (each a stack of targets, the last one current) and facade mappings (a type of its own name
// made by a target type's factory and drawn with a named look). The manager does not own the
// factories; their registrants delete them.

#include "OrvoGUIBase.h"
#include "OrvoGUIString.h"

namespace ORVOGUI {

class CWindow;

class ORVOGUI_EXPORT CWindowFactory {
public:
    ORVO_HEAP_OPERATORS
    explicit CWindowFactory(const CString& type) : m_strType(type) {}
    virtual ~CWindowFactory();
    // Null when the window cannot be allocated.
    virtual CWindow* CreateWindow(const CString& name) = 0;
    virtual void DestroyWindow(CWindow* window) = 0;

    const CString& GetTypeName() const { return m_strType; }

protected:
    CString m_strType;
};

// Makes the root windows of type "DefaultWindow".
class ORVOGUI_EXPORT CSheetFactory : public CWindowFactory {
public:
    CSheetFactory();
    CWindow* CreateWindow(const CString& name) override;
    // Deletes only windows of its own type.
    void DestroyWindow(CWindow* window) override;
};

class ORVOGUI_EXPORT CWindowFactoryManager : public CSingleton<CWindowFactoryManager> {
public:
    ORVO_HEAP_OPERATORS
    struct SFacadeMapping {
        CString m_strWindowType;
        CString m_strLookName;
        CString m_strTargetType;
    };
    typedef CMap<CString, CVector<CString>> AliasMap;
    typedef CMap<CString, SFacadeMapping> MappingMap;

    CWindowFactoryManager();
    ~CWindowFactoryManager() override;

    void AddFactory(CWindowFactory* factory);
    void RemoveFactory(const CString& type);
    CWindowFactory* GetFactory(const CString& type) const;
    bool IsFactoryPresent(const CString& type) const;
    void AddWindowTypeAlias(const CString& alias, const CString& target);
    void RemoveWindowTypeAlias(const CString& alias, const CString& target);
    // Follows aliases to their current target; a chain that leads back to a name already
    // visited stops there.
    CString GetDereferencedAliasType(const CString& type) const;
    void AddFacadeWindowMapping(const CString& windowType, const CString& targetType,
                                const CString& lookName);
    void RemoveFacadeWindowMapping(const CString& windowType);
    bool IsFacadeMappedType(const CString& type) const;
    const CString& GetMappedLookForType(const CString& type) const;

    const CMap<CString, CWindowFactory*>& GetFactories() const { return m_Factories; }
    const AliasMap& GetAliases() const { return m_Aliases; }
    const MappingMap& GetFacadeMappings() const { return m_Mappings; }

private:
    CMap<CString, CWindowFactory*> m_Factories;
    AliasMap m_Aliases;
    MappingMap m_Mappings;
};

}  // namespace ORVOGUI
