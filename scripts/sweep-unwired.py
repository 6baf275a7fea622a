#!/usr/bin/env python3
"""Lists what the product computes or declares that no player can see:

  1. virtual operations with a do-nothing default (an empty body, or one that only returns a
     constant) that no product class overrides;
  2. members the product writes that only tests read.

It parses every translation unit of the build's compile_commands.json with clang-query (the
build must have run once) and prints one line per finding. It is a reading aid, not a check:
what it lists needs judging one by one (a neutral default can be the right answer, a test may
read a member the product reads too through a path the matcher does not see), and nothing runs
it in a test or a CI stage.

    scripts/sweep-unwired.py [--build build] [--jobs 4] [--cache FILE]

--cache keeps the findings of each file, so that a second run reads back the files it has
already read (remove it after changing the tree).
"""

import argparse
import collections
import concurrent.futures
import json
import os
import re
import subprocess
import sys
import tempfile

PRODUCT = ("game", "engine", "plugins", "platform", "render", "launcher", "tools")

QUERY = r"""
set output diag
enable output print
set bind-root false
set traversal IgnoreUnlessSpelledInSource
match cxxMethodDecl(isVirtual(), isDefinition(), unless(isPure()), unless(isOverride()), unless(cxxDestructorDecl()), isExpansionInFileMatching("^{root}/"), anyOf(hasBody(compoundStmt(statementCountIs(0))), hasBody(compoundStmt(statementCountIs(1), has(returnStmt(hasReturnValue(anyOf(cxxBoolLiteral(), integerLiteral(), floatLiteral(), cxxNullPtrLiteralExpr(), unaryOperator(hasOperatorName("-"), hasUnaryOperand(integerLiteral())), declRefExpr(to(enumConstantDecl())), cxxTemporaryObjectExpr(argumentCountIs(0)), cxxFunctionalCastExpr(), cxxConstructExpr(argumentCountIs(0)), initListExpr())))))))).bind("empty")
match cxxMethodDecl(isOverride(), isExpansionInFileMatching("^{root}/"), forEachOverridden(cxxMethodDecl().bind("base"))).bind("over")
match memberExpr(member(fieldDecl(isExpansionInFileMatching("^{root}/")).bind("field"))).bind("use")
match binaryOperator(isAssignmentOperator(), hasLHS(anyOf(memberExpr().bind("write"), arraySubscriptExpr(hasBase(memberExpr().bind("write"))))))
match cxxOperatorCallExpr(isAssignmentOperator(), hasArgument(0, anyOf(memberExpr().bind("write"), cxxOperatorCallExpr(hasOverloadedOperatorName("[]"), hasArgument(0, memberExpr().bind("write"))))))
match unaryOperator(anyOf(hasOperatorName("++"), hasOperatorName("--")), hasUnaryOperand(memberExpr().bind("write")))
match cxxMemberCallExpr(on(memberExpr().bind("write")), callee(cxxMethodDecl(unless(isConst()), unless(hasName("operator[]")), unless(hasName("begin")), unless(hasName("end")), unless(hasName("find")), unless(hasName("at")), unless(hasName("Get")))))
"""

NOTE = re.compile(r'^(/[^:]+):(\d+):(\d+): note: "(\w+)" binds here')
MATCH = re.compile(r"^Match #\d+:")
BINDING = re.compile(r'^Binding for "(\w+)":')


def parse(output):
    """Each match as a dict from binding name to its key: the location (file, line, column) and
    the first line of the bound node's text (which tells apart the declarations one macro makes
    at one place)."""
    matches, current, locations, pending = [], None, {}, None
    for line in output.splitlines():
        if MATCH.match(line):
            current, locations, pending = {}, {}, None
            matches.append(current)
            continue
        if current is None:
            continue
        note = NOTE.match(line)
        if note:
            locations[note.group(4)] = (note.group(1), int(note.group(2)), int(note.group(3)))
            continue
        binding = BINDING.match(line)
        if binding:
            pending = binding.group(1)
            continue
        if pending is not None:
            if pending in locations:
                current[pending] = locations[pending] + (line.strip(),)
            pending = None
    return matches


def run_query(entry, root, build, query_file):
    """The findings of one file, compact: the do-nothing defaults, the overridden bases, the
    member uses with their fields, and the uses that write."""
    result = subprocess.run(
        ["clang-query", "-p", build, "-f", query_file, entry["file"]],
        capture_output=True, text=True, cwd=entry["directory"])
    found = {"empty": [], "base": [], "use": [], "write": []}
    for m in parse(result.stdout):
        # Paths as the files are (the build's include folders link to the sources); what lies
        # outside the tree (the system's headers) is not the product's.
        m = {name: (os.path.realpath(value[0]),) + value[1:] for name, value in m.items()}
        m = {name: value for name, value in m.items() if value[0].startswith(root + os.sep)}
        if "empty" in m:
            found["empty"].append(m["empty"])
        if "base" in m and "over" in m:
            found["base"].append([m["base"], m["over"]])
        if "field" in m and "use" in m:
            found["use"].append([m["use"], m["field"]])
        if "write" in m:
            found["write"].append(m["write"])
    return entry["file"], found


CLASS = re.compile(r"^\s*(?:class|struct)\s+(?:[A-Z_]+_EXPORT\s+)?(\w+)\b[^;]*$")
NAME = re.compile(r"(?:(\w+)::)?(~?\w+|operator\s*\S+?)\s*\(")
_lines = {}


def enclosing_class(path, line):
    """The class whose body the line lies in: the nearest class head above it that is no mere
    declaration (a reading aid's guess, good enough for the tree's one-class-per-header style)."""
    if path not in _lines:
        try:
            with open(path, encoding="utf-8", errors="replace") as f:
                _lines[path] = f.readlines()
        except OSError:
            _lines[path] = []
    for text in reversed(_lines[path][: max(line, 0)]):
        match = CLASS.match(text)
        if match:
            return match.group(1)
    return ""


def method_key(binding):
    """(class, operation) of a virtual operation's declaration or out-of-line definition, so
    that a default defined in a source file meets the overrides of its declaration."""
    path, line, _, text = binding
    match = NAME.search(text)
    if not match:
        return (path, line, text)
    owner = match.group(1) or enclosing_class(path, line)
    return (owner, match.group(2))


def is_test(path, root):
    rel = os.path.relpath(path, root)
    return rel.startswith("tests" + os.sep) or rel.startswith("bench" + os.sep)


def is_product(path, root):
    return os.path.relpath(path, root).split(os.sep)[0] in PRODUCT


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default="build")
    parser.add_argument("--jobs", type=int, default=4)
    parser.add_argument("--cache")
    args = parser.parse_args()
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    build = os.path.join(root, args.build)
    with open(os.path.join(build, "compile_commands.json")) as f:
        entries = json.load(f)
    # One entry per source file (a file built into two targets is read once).
    seen, units = set(), []
    for entry in entries:
        rel = os.path.relpath(entry["file"], root)
        if rel.startswith(os.path.join(args.build, "")) or entry["file"] in seen:
            continue
        seen.add(entry["file"])
        units.append(entry)
    cache = {}
    if args.cache and os.path.exists(args.cache):
        with open(args.cache) as f:
            cache = json.load(f)
    with tempfile.NamedTemporaryFile("w", suffix=".query", delete=False) as q:
        q.write(QUERY.replace("{root}", re.escape(root)))
        query_file = q.name
    todo = [e for e in units if e["file"] not in cache]
    try:
        with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
            for source, found in pool.map(lambda e: run_query(e, root, build, query_file), todo):
                cache[source] = found
    finally:
        os.unlink(query_file)
    if args.cache:
        with open(args.cache, "w") as f:
            json.dump(cache, f)

    key = lambda item: tuple(item)
    empty, overridden = {}, set()
    uses = {}  # use -> field
    writes = set()
    for source, found in cache.items():
        if source not in seen:
            continue
        for e in found["empty"]:
            if is_product(e[0], root):
                empty[method_key(e)] = key(e)
        for base, over in found["base"]:
            if not is_test(over[0], root):
                overridden.add(method_key(base))
        for use, field in found["use"]:
            if is_product(field[0], root):
                uses[key(use)] = key(field)
        writes.update(key(w) for w in found["write"])

    print("# Virtual operations with a do-nothing default that no product class overrides")
    for method in sorted(empty, key=lambda m: empty[m]):
        if method in overridden:
            continue
        path, line, _, text = empty[method]
        print("%s:%d: %s" % (os.path.relpath(path, root), line, text))

    counts = collections.defaultdict(lambda: [0, 0, 0])  # product writes, product reads, test reads
    for use, field in uses.items():
        test = is_test(use[0], root)
        if use in writes:
            if not test:
                counts[field][0] += 1
        elif test:
            counts[field][2] += 1
        else:
            counts[field][1] += 1
    print()
    print("# Members the product writes and only tests read (product writes, test reads)")
    for field in sorted(counts):
        w, r, t = counts[field]
        if w > 0 and r == 0 and t > 0:
            path, line, _, text = field
            print("%s:%d: %s  [%d, %d]" % (os.path.relpath(path, root), line, text, w, t))
    return 0


if __name__ == "__main__":
    sys.exit(main())
