// An asset plug-in for the plug-in loading tests: it registers a misc resource factory for
// "*.plug" files when started and unregisters it when stopped.

#include <string>

#include "Common/OrvoExport.h"
#include "Resource/OrvoMiscResource.h"

namespace {

class PlugResource : public OrvoMiscResource {
public:
    using OrvoMiscResource::OrvoMiscResource;

protected:
    // The bytes are copied with their explicit length, so zero bytes inside the file survive.
    // Without a stream or buffer the text is left as it was.
    void loadEndImpl() override {
        if (!m_pDataStream.IsNull() && m_pDataStream->Buffer() != nullptr) {
            m_strText.assign(static_cast<const char*>(m_pDataStream->Buffer()), m_pDataStream->Size());
        }
    }
    unsigned int calculateSize() override { return unsigned(m_strText.size()); }
    unsigned int ProcessCommand(unsigned int a, unsigned int b, unsigned int c) override {
        // Each argument lands in its own decimal place, so 1, 2, 3 gives 123 and swapped arguments
        // show up.
        return a * 100 + b * 10 + c;
    }

private:
    std::string m_strText;
};

class PlugFactory : public OrvoMiscResourceFactory {
public:
    OrvoResource* CreateResource(OrvoResourceManager* manager, const OrvoString& name, unsigned int handle,
                                 const OrvoString& group, OrvoManualResourceLoader* loader,
                                 const OrvoNameValuePairList* params) override {
        return new PlugResource(manager, this, name.c_str(), handle, group.c_str(), loader, params);
    }

protected:
    // A fixed answer tells the factory's command apart from the resource's.
    unsigned int ProcessCommand(unsigned int, unsigned int, unsigned int) override { return 42; }
};

// The manager is handed this object's address, so it has static storage and outlasts the call that
// registers it.
PlugFactory g_factory;

}  // namespace

// Without a misc resource manager nothing is registered.
extern "C" ORVO_EXPORT void DllStartPlugin() {
    if (OrvoMiscResourceManager* misc = OrvoMiscResourceManager::GetSingletonPtr())
        misc->Register("*.plug", &g_factory);
}

// Takes the pattern back while the factory still exists.
extern "C" ORVO_EXPORT void DllStopPlugin() {
    if (OrvoMiscResourceManager* misc = OrvoMiscResourceManager::GetSingletonPtr())
        misc->Unregister("*.plug");
}
