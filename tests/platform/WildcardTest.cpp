#include <gtest/gtest.h>

#include "platform/Wildcard.h"

namespace {

struct Case {
    const char* pattern;
    const char* name;
    bool matches;
};

TEST(Wildcard, FollowsTheFolderSearchRules) {
    const Case cases[] = {
        {"*", "abc", true},
        {"*", ".hidden", true},
        // "*.*" and "x.*" accept names without a dot.
        {"*.*", "readme", true},
        {"*.*", "a.b.c", true},
        {"a.*", "a", true},
        {"a.*", "a.ovm", true},
        {"a.*", "ab", false},
        // "*." accepts only names without a dot.
        {"*.", "readme", true},
        {"*.", "a.b", false},
        // Extensions, letter case and the last dot.
        {"*.xml", "Resources.XML", true},
        {"*.XML", "resources.xml", true},
        {"*.xml", "a.b.xml", true},
        {"*.xml", "a.xml.bak", false},
        {"*.xml", "xml", false},
        {"*.dll", "x.dl", false},
        {"*.t*", "a.txt.bak", true},
        // '?' takes one character, or nothing at the end or before a dot.
        {"?", "a", true},
        {"?", "ab", false},
        {"a?c", "abc", true},
        {"a?c", "ac", false},
        {"a?c", "a.c", false},
        {"ab?", "ab", true},
        {"??.txt", "a.txt", true},
        {"??.txt", "abc.txt", false},
        {"data??.dll", "DATA00.DLL", true},
        {"data??.dll", "data1.dll", true},
        {"data??.dll", "data100.dll", false},
        // Literals and several stars.
        {"ABC", "abc", true},
        {"abc", "abd", false},
        {"abc", "abcd", false},
        {"*a*b", "xaYb", true},
        {"*a*b", "xabc", false},
        {"**", "z", true},
        {"", "a", false},
        // Characters beyond ASCII: '?' takes a whole character; their case is not folded.
        {"?.txt", "\xC3\xA9.txt", true},
        {"\xC3\x89.txt", "\xC3\xA9.txt", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::MatchWildcard(c.pattern, c.name), c.matches)
            << "pattern '" << c.pattern << "' name '" << c.name << "'";
    }
}

}  // namespace
