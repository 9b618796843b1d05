// Linked into sanitized programs. The leak checker runs at exit, and can tell a graphics driver's own leaks from ours
// only while that driver is still loaded.
extern "C" int dlclose(void*) {
    return 0;
}
