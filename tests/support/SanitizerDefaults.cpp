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
//
// The leak check also runs with the tracking of `__tls_get_addr` off. The runtime guesses the
// bounds of a library's thread-local block from the address glibc returns, and when that block
// is a heap chunk that happens to start 16 bytes into a page, it reads a header glibc no longer
// writes and takes garbage for the bounds: the leak check then reads from address 0x830 and
// dies ("Tracer caught signal 11") in about one run in six of a program that loads plug-ins.
// Nothing is lost by it: glibc's thread-local blocks are allocations of the dynamic linker,
// which the leak check counts as reachable and scans on its own.

// Both are found by name at run time (by the sanitizer and by the dynamic linker), so they are
// exported whatever the build's visibility.
#define ORVO_SANITIZER_HOOK extern "C" __attribute__((visibility("default"), used))

ORVO_SANITIZER_HOOK const char* __lsan_default_suppressions() {
    return "leak:libpython3\n"
           "leak:libdbus-1\n";
}

ORVO_SANITIZER_HOOK const char* __asan_default_options() {
    return "intercept_tls_get_addr=0";
}

ORVO_SANITIZER_HOOK int dlclose(void*) {
    return 0;
}
