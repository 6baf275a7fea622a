#!/usr/bin/env python3
"""Lists the text ids the game's code names against the texts the game can show.

A reading aid, not a gate: it finds the ids that the code passes as literal numbers to the
calls that show a text (GuiText(1234), ShowMessage(604), hudtext::Text(83) ...) and says which
of them neither the demo's language table (build/data/demo/language.strings, made by the
build) nor the program's own tables (game/data/GameShell*.cpp) hold. Ids the code computes
(120 + code, 9000 + map) are not seen; a line per missing id names where the code uses it.

    scripts/text-ids.py [--build build] [--all]

--all lists every id named, with the table that holds it.
"""

import argparse
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# The calls whose first argument is a text id.
CALLS = (r"GuiText|ShowMessage|ShowMessageText|ShowMessageLocked|ShowCommonMessage|"
         r"GUIState_ShowMessageText|GetShownText|GetTextA|GetText|LoginText|TextWith|ShowText|"
         r"hudtext::Text|stagekit::Text|Text")
# An id followed by "+" is the base of a computed id, which is not checked.
CALL = re.compile(r"(?<![A-Za-z_])(?:" + CALLS + r")\(\s*([0-9]{1,6})\b(?!\s*\+)")
# A named id: Text(kTextWaiting) with "constexpr int kTextWaiting = 3801;" in the same file.
NAMED_CALL = re.compile(r"(?<![A-Za-z_])(?:" + CALLS + r")\(\s*(k[A-Za-z0-9_]+)\s*\)")
CONSTANT = re.compile(r"\b(k[A-Za-z0-9_]+)\s*=\s*([0-9]{1,6})\b")
COMPUTED = re.compile(r"(?<![A-Za-z_])(?:" + CALLS + r")\(\s*([0-9]{1,6})\s*\+")
OWN_ROW = re.compile(r"\{\s*([0-9]{1,6})\s*,\s*\"")


def code_ids():
    """The ids named (id -> places) and the bases of computed ids (base -> places)."""
    named, computed = {}, {}
    for folder, _, files in os.walk(os.path.join(ROOT, "game")):
        for name in sorted(files):
            if not name.endswith((".cpp", ".h")):
                continue
            path = os.path.join(folder, name)
            with open(path, encoding="utf-8", errors="replace") as source:
                lines = source.readlines()
            constants = {m.group(1): int(m.group(2)) for line in lines for m in CONSTANT.finditer(line)}
            for number, line in enumerate(lines, 1):
                where = "%s:%d" % (os.path.relpath(path, ROOT), number)
                for match in CALL.finditer(line):
                    named.setdefault(int(match.group(1)), []).append(where)
                for match in NAMED_CALL.finditer(line):
                    if match.group(1) in constants:
                        named.setdefault(constants[match.group(1)], []).append(where)
                for match in COMPUTED.finditer(line):
                    computed.setdefault(int(match.group(1)), []).append(where)
    return named, computed


# The program's own tables: the shell's and the log-on window's.
OWN_TABLES = ("game/data/GameShellServices.cpp", "game/data/GameShellItemTexts.cpp",
              "game/data/GameShellSocialTexts.cpp", "game/system/LoginModel.cpp")


def own_ids():
    ids = set()
    for name in OWN_TABLES:
        with open(os.path.join(ROOT, name), encoding="utf-8") as source:
            ids.update(int(m.group(1)) for m in OWN_ROW.finditer(source.read()))
    return ids


def table_ids(build):
    path = os.path.join(build, "data", "demo", "language.strings")
    if not os.path.exists(path):
        sys.exit("text-ids: %s is missing (build the demo data first)" % path)
    ids = set()
    with open(path, encoding="utf-8") as table:
        for line in table:
            head = line.split("\t", 1)[0]
            if head.isdigit():
                ids.add(int(head))
    return ids


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=os.path.join(ROOT, "build"))
    parser.add_argument("--all", action="store_true")
    options = parser.parse_args()
    (named, computed), own, table = code_ids(), own_ids(), table_ids(options.build)
    missing = 0
    for text_id in sorted(named):
        held = "language" if text_id in table else "own" if text_id in own else None
        if held is None:
            missing += 1
        if held is None or options.all:
            print("%6d  %-8s  %s" % (text_id, held or "MISSING", " ".join(named[text_id][:3])))
    print("text-ids: %d ids named, %d in neither table" % (len(named), missing))
    # A computed id's range is the code's to know: the ten ids from its base are shown.
    for base in sorted(computed):
        held = [i for i in range(base, base + 10) if i in table or i in own]
        print("%6d+ computed at %s; held from it: %s" % (base, " ".join(computed[base][:2]),
                                                      " ".join(str(i) for i in held) or "none"))


if __name__ == "__main__":
    main()
