// The allocations that system libraries keep until the end of the process,
// named by those libraries' own frames, so that a leak of ours that merely
// passes through them (a pattern we make through fontconfig and never free,
// say) is still reported:
// - fontconfig keeps a little of the configuration files it parsed when it
//   loaded its configuration (FcInit, or cairo's first font look-up);
// - the D-Bus library that SDL opens under X keeps the read buffer of its
//   session bus connection; it keeps no frame pointers, so in the programs
//   that unwind the fast way (those that run Mesa) the stack stops at its
//   first frame and no function name of it matches: it is named by its
//   object instead (our own code never calls D-Bus);
// - cairo's toy font faces (cairo_select_font_face, which the help PDF
//   maker uses) lose the copy of the fontconfig pattern they resolve; we
//   never copy a pattern ourselves;
// - OCCT's IGES file parser leaves the work pages it set up for a file
//   behind when the file ends before its entities (the refused empty and
//   truncated files of the IGES tests); its caller never sees them;
// - the space mouse library keeps what it opened when no daemon answers;
// - the leak checker's own record of a thread that is still starting when
//   the process exits: the thread has just asked the C library for its
//   stack bounds, and the attribute block that call allocates is freed a
//   moment later, but the check at exit can run in between.
// The patterns match any function, source file or object whose name
// contains them.
#if defined(__SANITIZE_ADDRESS__)
#define KESTRO_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KESTRO_ASAN 1
#endif
#endif

#if defined(KESTRO_FAST_UNWIND) && defined(KESTRO_ASAN)
#include <fontconfig/fontconfig.h>
#include <sanitizer/lsan_interface.h>
#endif

extern "C" const char* __lsan_default_suppressions()
{
    return "leak:FcInitLoad\n"           // FcInitLoadConfig, FcInitLoadConfigAndFonts and their Own forms
           "leak:FcConfigParseAndLoad\n" // and FcConfigParseAndLoadFromMemory
           "leak:_dbus_read\n"
           "leak:libdbus-1.so\n"
           "leak:FcPatternDuplicate\n"  // cairo's toy font faces
           "leak:iges_initfile\n"
           // The STEP writer's AP203 context: its product, approval and
           // security records hold each other by handle and outlive the write.
           "leak:STEPControl_ActorWrite\n"
           // The same context's directions, where the stack the checker
           // takes through OCCT stops before the writer's frame.
           "leak:GeomToStep_MakeDirection\n"
           // OCCT's exchange settings and the STEP controller's editors,
           // made once a process when the first STEP or IGES reader or
           // writer starts, are kept where the leak checker cannot see them.
           "leak:Interface_Static::Init\n"
           // The space mouse library keeps the little record it opens its
           // daemon's socket with when no daemon answers.
           "leak:libspnav.so\n"
           "leak:STEPControl_Controller::STEPControl_Controller\n"
           // OCCT's document application, one a process, and its table of
           // presentation drivers.
           "leak:TPrsStd_DriverTable::Get\n"
           // A thread still starting as the process exits; where the stack
           // is unwound the fast way it may stop at the C library's frame
           // (our own code never asks for a thread's attributes).
           "leak:GetThreadStackTopAndBottom\n"
           "leak:pthread_getattr_np\n";
}

#if !defined(KESTRO_FAST_UNWIND)
// Neither library keeps frame pointers: stacks are unwound in full at every
// allocation, or their named frames would be cut off and nothing would match.
extern "C" const char* __asan_default_options() { return "fast_unwind_on_malloc=0"; }
#elif defined(KESTRO_ASAN)
// Programs that run Mesa in the process (the OpenGL tests) make far too many
// allocations to unwind each in full, so their stacks stop at fontconfig's
// first frame and no name could match. There fontconfig loads its
// configuration before anything else, with the leak checker looking away
// from that alone; every later use of fontconfig is checked as usual.
namespace {
[[gnu::constructor]] void loadFontConfiguration()
{
    __lsan_disable();
    FcInit();
    __lsan_enable();
}
} // namespace
#endif
