// Linked into every program of a sanitizer build, never into a product build.
//
// Leaks are checked when a program ends. Two kinds of report would only be noise there:
// - the embedded Python interpreter keeps its own allocations for the life of the process (its
//   interned objects, its type caches), and so does the D-Bus client library that SDL's X11
//   driver opens; they are suppressed by their libraries' names;
// - a library that is unloaded before the end (the OpenGL driver that SDL and EGL open and close,
//   a plug-in) leaves its allocations without a module to name or a global to reach them from,
//   so its static caches read as leaks in "<unknown module>". Libraries stay loaded instead: every
//   dlclose of the process lands here and does nothing, so what they hold stays reachable from
//   their globals and what they really leak is reported with its stack.

// Both are found by name at run time (by the sanitizer and by the dynamic linker), so they are
// exported whatever the build's visibility.
#define ORVO_SANITIZER_HOOK extern "C" __attribute__((visibility("default"), used))

ORVO_SANITIZER_HOOK const char* __lsan_default_suppressions() {
    return "leak:libpython3\n"
           "leak:libdbus-1\n";
}

ORVO_SANITIZER_HOOK int dlclose(void*) {
    return 0;
}
