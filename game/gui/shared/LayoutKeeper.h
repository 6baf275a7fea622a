#pragma once

// Windows kept from one build of the GUI to the next in one process. Building the screens'
// windows from their layouts is most of what bringing the GUI up costs, while the screens'
// own objects are cheap; a host that brings the GUI up again and again (a test program running
// every case on a freshly loaded GUI) installs a keeper, and the GUI state, the global layer
// and the screens are then made anew each time over windows built once.
//
// The first build of a layout (or of a root window) is done as without a keeper, and then the
// keeper takes a record of every window it made: its properties, user strings and user data,
// its children and their order, the subscriptions the window itself made and those the layout
// made (by handler name), its list rows, caret and selection. Dropping the GUI (ParkAll) leaves
// the kept windows alive but detached, with no subscription to a handler of the screens that
// go. The next build of the same layout restores its windows to the record, destroys what was
// made under them since, subscribes the layout's events to the new handlers and attaches the
// root where a build would: the screens then find the windows as a build leaves them. A
// record whose windows were destroyed meanwhile is dropped and the layout is built again.
//
// What else decides how windows come back is put back with them: a multi-line box's lines as
// the build laid them out (putting windows back lays them out again, for sizes and scroll bars
// the build may never have seen), the glyphs the fonts had made (a glyph not yet made measures
// nothing), and only the schemes the kept windows draw with stay loaded.
//
// Without a keeper (the game) every call below builds and destroys as the GUI always does.

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

#include "api/ZuriRURIMain.h"
#include "gui/shared/StageHandlers.h"

struct CLayoutRules;
namespace ORVOGUI {
class CWindow;
}

class CLayoutKeeper {
public:
    CLayoutKeeper();
    ~CLayoutKeeper();
    CLayoutKeeper(const CLayoutKeeper&) = delete;
    CLayoutKeeper& operator=(const CLayoutKeeper&) = delete;

    // The installed keeper, null for none.
    static CLayoutKeeper* Current();
    // Installs a keeper (null: none); the one before goes back to the caller.
    static CLayoutKeeper* Install(CLayoutKeeper* keeper);

    // Restores the kept build of the document under the parent; false when none is kept.
    bool Restore(const std::string& key, ZURIRURI::CWidget parent, CStageHandlerMap& handlers,
                 std::string* layoutName);
    // Takes the record of a build that made `made` (its windows' names, the root first and then
    // one per control of the document, each with what it holds).
    void Keep(const std::string& key, const std::vector<std::string>& made, const std::string& layoutName,
              CStageHandlerMap& handlers);
    // Notes a subscription the build made through a handler name.
    void NoteHandler(const std::string& window, const std::string& event, const std::string& handler);

    // Every kept window detached, its layout's subscriptions dropped, the GUI's sheet, modal
    // target, capture and mouse window let go of them, and every other window the GUI holds
    // (made since the keeper's baseline) destroyed.
    void ParkAll();
    // Destroys every kept window and forgets every record.
    void Clear();
    // The windows the GUI holds now count as the host's own: never kept, never destroyed.
    void TakeBaseline();
    // The scheme stays loaded when the GUI is dropped (Layout_KeepScheme).
    void KeepScheme(const std::string& name) { m_KeptSchemes.insert(name); }

    size_t GetRecordCount() const { return m_Records.size(); }
    int GetRestoreCount() const { return m_nRestores; }

    struct CRecord;

private:
    void Park(CRecord& record);
    bool Valid(const CRecord& record) const;
    void Destroy(CRecord& record);

    std::map<std::string, std::unique_ptr<CRecord>> m_Records;
    std::map<std::string, std::vector<std::pair<std::string, std::string>>> m_PendingHandlers;
    std::vector<std::string> m_Baseline;
    // The schemes loaded at the baseline and those the kept windows draw with.
    std::set<std::string> m_KeptSchemes;
    // Every window of every record.
    std::unordered_set<const ORVOGUI::CWindow*> m_Kept;
    int m_nRestores = 0;
};

// A root window of the GUI (the screens' or the global layer's): made, or restored by the keeper.
ZURIRURI::CWidget Layout_MakeRoot(const char* type, const char* name);
// Destroys a root window, or, with a keeper, parks it with its subtree.
void Layout_DropRoot(ZURIRURI::CWidget& root);
// Whether schemes and resource groups stay loaded when the GUI is dropped (a keeper is there).
bool Layout_KeepsResources();
// With a keeper, the scheme (loaded now or next) is one the kept windows draw with: it stays
// loaded when the GUI is dropped, while every other scheme loaded since the keeper's baseline
// (an item's icons) is unloaded, as the GUI's release would. True when it is loaded already;
// always false without a keeper.
bool Layout_KeepScheme(const char* name);

// A description of every window the GUI holds, one line each, in name order: what the keeper
// restores (type, parent, children in order, draw order, properties, user strings, the number
// of subscribers of each event, list rows, caret and selection). Two GUIs that describe alike
// are alike for every screen.
std::vector<std::string> Layout_DescribeWindows();
