#pragma once

// A small concrete resource kind for the resource tests: text files whose content the end
// step keeps, with switches for the ways a load can go wrong.

#include <string>

#include "Resource/OrvoResource.h"
#include "Resource/OrvoResourceManager.h"

namespace orvotest {

class TextResource : public OrvoResource {
public:
    using OrvoResource::OrvoResource;

    std::string m_strText;
    int m_nEndCalls = 0;
    int m_nSaveCalls = 0;
    bool m_bRestartForever = false;  // the end step always asks to start again
    OrvoString m_strSavedName, m_strSavedGroup;

protected:
    void loadEndImpl() override {
        ++m_nEndCalls;
        if (m_bRestartForever) {
            m_eState = STATE_UNLOADED;
            return;
        }
        if (!m_pDataStream.IsNull() && m_pDataStream->Buffer() != nullptr) {
            m_strText.assign(static_cast<const char*>(m_pDataStream->Buffer()), m_pDataStream->Size());
        }
    }
    unsigned int calculateSize() override { return unsigned(m_strText.size()); }
    void saveImpl(const OrvoString& name, const OrvoString& group) override {
        ++m_nSaveCalls;
        m_strSavedName = name;
        m_strSavedGroup = group;
    }
};

class TextManager : public OrvoResourceManager {
public:
    explicit TextManager(const char* pattern = "*.txt") {
        if (pattern != nullptr) m_vecPatterns.push_back(pattern);
    }
    ~TextManager() override { RemoveAll(); }
    void AddPattern(const char* pattern) { m_vecPatterns.push_back(pattern); }

protected:
    OrvoResource* createImpl(const OrvoString& name, unsigned int handle, const OrvoString& group,
                             OrvoManualResourceLoader* loader, const OrvoNameValuePairList* params) override {
        return new TextResource(this, name.c_str(), group.c_str(), handle, loader, params);
    }
};

inline TextResource* Text(const OrvoResourcePtr& resource) {
    return static_cast<TextResource*>(resource.Get());
}

}  // namespace orvotest
