// fontconfig keeps its configuration and pattern caches for the life of the process and
// never frees them; the leak checker of sanitized builds is told so here. Linked into
// every executable that draws text.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig\n";
}
