/*
 * Drives a resource through the unloaded, loading and loaded states. Load runs the begin step,
 * then the continue step together with the dependencies, then the end step, and leaves early in
 * the loading state when data or a dependency is not ready. A dependency records who waits for it
 * by plain pointer and calls Load on them again once it is loaded. The load and unload steps go to
 * the manual loader when one is set. Exported saves are built in memory before any file is
 * written.
 */
#include "Resource/OrvoResource.h"

#include "Archive/OrvoFolderAccess.h"
#include "Archive/OrvoReport.h"
#include "Resource/OrvoResourceGroupManager.h"
#include "Resource/OrvoResourceManager.h"

namespace {

// An end step that keeps sending the load back to its start gives up after this many rounds.
const int kMaxLoadRounds = 16;

}  // namespace

OrvoResource::OrvoResource()
    : m_pManager(nullptr),
      m_nHandle(0),
      m_nSize(0),
      m_eState(STATE_UNLOADED),
      m_bKeepDataStream(false),
      m_pLoader(nullptr),
      m_bInLoad(false) {}

OrvoResource::OrvoResource(OrvoResourceManager* manager, const char* name, const char* group,
                           unsigned int handle, OrvoManualResourceLoader* loader,
                           const OrvoNameValuePairList* /*params*/)
    : m_pManager(manager),
      m_strName(name != nullptr ? name : ""),
      m_strGroup(group != nullptr ? group : ""),
      m_nHandle(handle),
      m_nSize(0),
      m_eState(STATE_UNLOADED),
      m_bKeepDataStream(false),
      m_pLoader(loader),
      m_bInLoad(false) {}

OrvoString OrvoResource::GetSourceFile() const {
    OrvoFileInfoPtr file = OrvoFileInfoPtr::FromStreamInfo(m_pStreamInfo);
    if (file.IsNull() || file->GetOwner() == nullptr) return m_strName;
    // A file of a folder as it lies on disk (the index holds lower-cased paths); an entry of a
    // pack after the pack's name.
    OrvoString path;
    if (const auto* folder = dynamic_cast<const OrvoFileSystem*>(file->GetOwner())) {
        path = OrvoFolderAccess::Resolve(folder->GetRoot() + file->GetPath());
    } else {
        path = file->GetOwner()->GetName();
        path += "/";
        path += file->GetPath();
    }
    // "./Resource/gui/skin.png" is answered as "Resource/gui/skin.png".
    return path.CmpPrefix("./") == 0 ? OrvoString(path.c_str() + 2) : path;
}

OrvoResource::~OrvoResource() {
    // Dependencies outlive this resource through their handles; make sure none of them will
    // try to resume it.
    for (OrvoResourcePtr& dependency : m_listDependencies) {
        if (!dependency.IsNull()) dependency->removeWaiter(this);
    }
}

// Erasing a resource that never waited does nothing, so callers need not check first.
void OrvoResource::removeWaiter(OrvoResource* waiter) {
    m_setWaiting.erase(waiter);
}

void OrvoResource::Load(unsigned int flags) {
    // The m_bInLoad test also stops a dependency that finishes inside the loop below from
    // restarting this load through its waiting set; the running loop sees the result itself.
    if (m_eState == STATE_LOADED || m_bInLoad) return;
    m_bInLoad = true;
    for (int round = 0;; ++round) {
        // Rounds 0 to 15 run in full; the seventeenth pass only reports and gives up.
        if (round == kMaxLoadRounds) {
            OrvoString description("Resource '");
            description += m_strName;
            description += "' failed to load: its last load step kept asking to start again.";
            ORVO_FILE_REPORT("round < kMaxLoadRounds", description.c_str(), "OrvoResource::Load");
            break;
        }
        // A resumed load is already in the loading state and skips the begin step, so its data is
        // not opened a second time.
        if (m_eState == STATE_UNLOADED) {
            m_eState = m_pLoader != nullptr ? m_pLoader->loadBeginImpl(this, flags) : loadBeginImpl(flags);
        }
        if (m_eState == STATE_LOADING) {
            // This step may run again after it has already answered loaded, because an unfinished
            // dependency puts the state back below. Implementations must therefore stand repeated
            // calls.
            m_eState = m_pLoader != nullptr ? m_pLoader->loadingImpl(this) : loadingImpl();
            for (OrvoResourcePtr& dependency : m_listDependencies) {
                if (dependency.IsNull()) continue;
                if (!dependency->IsLoaded()) {
                    // If A and B depend on each other, loading A loads B, which finds A still in
                    // its Load. B then waits for A and A for B, and both stay in the loading
                    // state.
                    if (dependency->m_bInLoad) {
                        OrvoString description("Resource '");
                        description += m_strName;
                        description += "' depends on '";
                        description += dependency->m_strName;
                        description += "', which is waiting for it: the dependency cycle cannot load.";
                        ORVO_FILE_REPORT("!pDependency->m_bInLoad", description.c_str(),
                                         "OrvoResource::Load");
                    } else {
                        dependency->Load(flags);
                    }
                }
                // Asked again because the Load above may have finished at once. If it did not,
                // this resource is put back to loading and left for the dependency to resume.
                if (!dependency->IsLoaded()) {
                    m_eState = STATE_LOADING;
                    dependency->m_setWaiting.insert(this);
                }
            }
        }
        if (m_eState != STATE_LOADED) break;
        if (m_pLoader != nullptr)
            m_pLoader->loadEndImpl(this);
        else
            loadEndImpl();
        // The end step can take the state back, for example by calling AddDependence, and the next
        // round then loads the new dependency.
        if (m_eState != STATE_LOADED) continue;
        m_nSize = calculateSize();
        if (!m_setWaiting.empty()) {
            OrvoStdSet<OrvoResource*> waiting;
            // Waiters are resumed from a local copy, since their Load can lead to changes in
            // m_setWaiting while the loop runs.
            waiting.swap(m_setWaiting);
            for (OrvoResource* waiter : waiting) waiter->Load(RESUME_FLAGS);
        }
        // Dropped only after the waiters have run. A kind that reads its stream later has to set
        // m_bKeepDataStream.
        if (!m_bKeepDataStream) m_pDataStream.SetNull();
        break;
    }
    m_bInLoad = false;
}

void OrvoResource::Unload() {
    // A resource still in the loading state is unloaded too. Its dependencies and the resources
    // waiting for it stay recorded.
    if (m_eState == STATE_UNLOADED) return;
    if (m_pLoader != nullptr)
        m_pLoader->unloadImpl(this);
    else
        unloadImpl();
    m_nSize = 0;
    m_eState = STATE_UNLOADED;
}

void OrvoResource::Save() {
    saveImpl(m_strName, m_strGroup);
}

void OrvoResource::SaveAs(const OrvoString& name, const OrvoString& group) {
    // An empty group means the resource's own. The resource keeps its name and group after saving
    // under others.
    saveImpl(name, group.IsEmpty() ? m_strGroup : group);
}

void OrvoResource::AddDependence(OrvoSharedPtr<OrvoResource> resource) {
    // During an end step this makes Load go round once more; outside Load, nothing is loaded until
    // Load is called again.
    if (m_eState == STATE_LOADED) m_eState = STATE_LOADING;
    for (const OrvoResourcePtr& dependency : m_listDependencies) {
        if (dependency.Get() == resource.Get()) return;
    }
    m_listDependencies.push_back(resource);
}

void OrvoResource::RemoveDependence(OrvoSharedPtr<OrvoResource> resource) {
    for (auto it = m_listDependencies.begin(); it != m_listDependencies.end(); ++it) {
        if (it->Get() != resource.Get()) continue;
        // The wait record goes as well, or the former dependency would still resume this resource.
        if (!resource.IsNull()) resource->removeWaiter(this);
        m_listDependencies.erase(it);
        return;
    }
}

void OrvoResource::RemoveAllDependencies() {
    for (OrvoResourcePtr& dependency : m_listDependencies) {
        if (!dependency.IsNull()) dependency->removeWaiter(this);
    }
    m_listDependencies.clear();
}

OrvoResource::STATE OrvoResource::loadBeginImpl(unsigned int flags) {
    OrvoResourceGroupManager* groups = OrvoResourceGroupManager::GetSingletonPtr();
    OrvoDataStreamPtr stream;
    if (groups != nullptr) stream = groups->OpenResource(m_strName, m_strGroup, flags);
    if (stream.Get() != m_pDataStream.Get()) m_pDataStream = stream;
    return STATE_LOADING;
}

OrvoResource::STATE OrvoResource::loadingImpl() {
    // A null stream counts as not ready, so a resource whose file was not opened stays in the
    // loading state.
    return !m_pDataStream.IsNull() && m_pDataStream->IsReady() ? STATE_LOADED : STATE_LOADING;
}

void OrvoResource::unloadImpl() {
    m_pDataStream.SetNull();
}

// Kinds that do not override this save nothing, and Save returns without a report.
void OrvoResource::saveImpl(const OrvoString&, const OrvoString&) {}

bool OrvoResource::saveExported(const OrvoString& name, const OrvoString& group, const Exporter& exporter,
                                const char* function) {
    OrvoResourceGroupManager* groups = OrvoResourceGroupManager::GetSingletonPtr();
    if (groups == nullptr) return false;
    OrvoWriteStream* written = new OrvoWriteStream();
    // `stream` owns the object and `written` is only a plain pointer to it, used after the
    // exporter returns. The exporter must leave the handle pointing at this stream.
    OrvoDataStreamPtr stream(written);
    const unsigned int answered = exporter(stream);
    // The exporter's answer is only tested for 0. If it answers 10 after writing 500 bytes, all
    // 500 are saved, as the length comes from the stream.
    if (answered == 0 || written->Size() == 0 || written->IsCut()) {
        OrvoString description("Resource '");
        description += name;
        description += written->IsCut() ? "' was not saved: its file did not fit in memory"
                                        : "' was not saved: its writer wrote no whole file";
        description += ", so the file is kept as it was";
        ORVO_FILE_REPORT("written", description.c_str(), function);
        return false;
    }
    return groups->WriteResourceFile(name, group, written->Buffer(), written->Size(), function);
}
