// fontconfig keeps what it read of its configuration files, and the D-Bus
// library that SDL opens under X keeps a buffer, until the end of the
// process; the leak checker of sanitizer builds is told so.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\nleak:libdbus-1.so\n"; }
