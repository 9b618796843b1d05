// Linked into sanitized programs: the leak checker's own defaults, beneath whatever LSAN_OPTIONS names, so that a
// program run by hand checks as it does under ctest.
//
// intercept_tls_get_addr=0: the checker records each block that holds a thread's copy of a loaded library's
// thread_local variables, but with this C library it can tell the size of one only by a guess made for much older
// ones: a block that begins 16 bytes into a page is taken for theirs, and the allocator's header before it is read as
// the block's start and size. At the exit the checker scans that made-up range, and its tracer crashes ("Tracer caught
// signal 11"). Where the graphics driver's block lands follows from every allocation before it, so a program that
// meets this meets it on every run in the same environment, and another try does not help. Every other block the
// checker records with size 0 and never scans through the record, so the record adds nothing: what the blocks hold is
// seen through the dynamic loader's own tables, which point to them.
// NOLINTNEXTLINE(bugprone-reserved-identifier): the leak checker calls its hook by this name
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_options() {
    return "intercept_tls_get_addr=0:print_suppressions=0";
}

// Caches that system libraries keep until the process ends: the fonts' configuration, the graphics driver and its
// compiler, the session bus, and the vector pictures' library, which keeps blocks of its own on the threads that it
// drew on (seen now and then).
// NOLINTNEXTLINE(bugprone-reserved-identifier): the leak checker calls its hook by this name
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_suppressions() {
    return "leak:libfontconfig\n"
           "leak:libEGL\n"
           "leak:_dri.so\n"
           "leak:libLLVM\n"
           "leak:libdbus\n"
           "leak:librsvg\n";
}
