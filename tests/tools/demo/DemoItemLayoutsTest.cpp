// The layouts of the item screens and the mailbox as the demo data writes them: every button a
// player can press says what it does (a caption of its own, or the words its handler's button
// is given), so that no screen shows a blank button.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "demo/DemoScreens.h"

namespace {

const char* const kLayouts[] = {"backpack", "actioncoach", "common_shop", "itemstore",
                                "lottery",  "emblem",      "cloth",       "mailbox"};

TEST(DemoItemLayouts, EveryButtonOfTheItemScreensAndTheMailboxHasItsWords) {
    std::set<std::string> seen;
    for (const demo::ScreenEntry& screen : demo::ScreenEntries()) {
        bool checked = false;
        for (const char* layout : kLayouts) checked = checked || screen.layout == layout;
        if (!checked) continue;
        seen.insert(screen.layout);
        SCOPED_TRACE(screen.layout);
        size_t buttons = 0;
        for (const std::string& window : screen.windows) {
            const auto type = screen.types.find(window);
            if (type == screen.types.end() || type->second != demo::kButtonType) continue;
            ++buttons;
            const auto caption = screen.captions.find(window);
            EXPECT_TRUE(caption != screen.captions.end() && !caption->second.empty()) << window;
        }
        // A handler's own button (one the layout places) carries the words its entry gives.
        for (const std::string& handler : screen.handlers) {
            if (screen.places.count(handler) == 0) continue;
            ++buttons;
            const auto caption = screen.captions.find(handler);
            EXPECT_TRUE(caption != screen.captions.end() && !caption->second.empty()) << handler;
        }
        EXPECT_GT(buttons, 3u);
    }
    EXPECT_EQ(seen.size(), std::size(kLayouts));
}

}  // namespace
