// The program and the rest of the desktop: documents and quit requests that
// reach the program (its command line, the screen's close, SIGTERM), opening
// files, folders and web addresses with the desktop's programs, and starting
// the companion programs of the installation. Other programs are started with
// an argument vector, never through a shell; nothing listens on a socket or
// a bus.
#pragma once

#include <cstdint>
#include <string>
#include <sys/types.h>
#include <vector>

// Takes the program's arguments as the desktop's first requests: every
// argument is a document, except "--print" before the documents (they are
// to be printed: the program was started only for that) and the first "--",
// after which "--print" and "--" are documents too. Nothing else is read as
// an option: a file named "-x" is a document.
void SYS_HandleCommandLine(int argc, const char* const* argv);

// Installs the handling of SIGTERM and SIGINT as a quit request (the same
// signal again before the request was handled ends the program at once).
// Returns 0.
short InitAEVTStuff();
// Whether a quit request waits (the screen's window closed, SIGTERM,
// SIGINT), without taking it: modal loops end on it as on Cancel and leave
// it to the main loop.
bool SYS_QuitRequested();
// Turns a pending quit request into HandleQuit; true when there was one.
// The main loop calls it.
bool SYS_CheckQuitRequest();

// The requests themselves.
short HandleOAPP();
short HandleQuit();
short HandleODOC(const std::vector<std::string>& paths);
short HandlePDOC(const std::vector<std::string>& paths);
// Mode 1 open, 2 print (documents to print are opened, and without an open
// request before them the program then quits). Returns 0.
short _HandleDocs(const std::vector<std::string>& paths, short mode);
// Whether the program was started normally rather than only to print.
bool SYS_OpenApplicationRequested();
// Forgets the open-application request and any SIGTERM not yet handled, as
// in a process just started (for tests that start the program again).
void SYS_ResetLaunchRequests();
// Sets the quit flag, the tool's new-option flag and close request 2.
void QuitApp();

// The desktop's opener of files, folders and addresses ("xdg-open", which
// takes no "--": paths go to it absolute, so that none reads as an option).
// Tests and other desktops put in their own; a program that takes "--"
// before its operands gets it.
void SYS_SetDesktopOpener(const std::string& program, bool takesEndOfOptions);

// Starts a program (searched on PATH when it has no "/") with the options,
// then "--", then the operands, each operand beginning with "-" made
// "./-..."; the child is watched and reaped. False, with the error logged,
// when it could not start.
bool SYS_RunProgram(const std::string& program, const std::vector<std::string>& options,
                    const std::vector<std::string>& operands, pid_t* pid);
// Starts argv[0] (searched on PATH when it has no "/") with the rest of argv
// exactly as given, waits for it to end and answers its exit status; -1 when
// it could not start (logged) or did not exit normally.
int SYS_RunProgramAndWait(const std::vector<std::string>& argv);
// Whether a child started here still runs (reaps it when it has ended).
bool SYS_ChildRunning(pid_t pid);

// Opens a file or folder as a double-click would; nothing when it does not
// exist or the opener fails (false).
bool SYS_FinderLaunch(const char* path);
// SYS_FinderLaunch; returns 1.
short SYS_DisplayDataFile(char const* path);
// 0: compiled help files are not supported.
short SYS_DisplayCompiledHelpFile(char const* path, short);
// Opens an "http:" or "https:" address in the user's browser: 0 done, -1
// refused (another scheme, spaces or control characters) or not started.
short SYS_OpenURL(char const* url);
// Hands a "mailto:" address to the user's mail program: 0 done, -1 refused
// (another scheme, a blank or control character: the address must come
// percent-encoded) or not started.
short SYS_OpenMailAddress(char const* address);
// Opens the maker's web site.
short SYS_LaunchApp(char*, char*);
// Shows a folder (false when the path is not a folder).
bool SYS_OpenFolder(char const* path);

// Starts the program at the path (exactly that file, no PATH search) and
// goes on; true when it started. Whether it comes to the front is the
// window manager's choice.
bool SYS_LaunchExeFile(char const* path, char const*, bool front);
// Starts the program at argv[0] (exactly that file, no PATH search) with the
// rest of argv as given, and goes on; true when it started.
bool SYS_LaunchProgram(const std::vector<std::string>& argv);
void SYS_MakeThisProcessFront();

// Companion programs by creator: only the file of their name in the
// installation's "exe/" folder, a regular executable file whose real path
// lies inside the installation, is ever started. 0 launched, -43 not found
// or refused, -1 it would not start.
constexpr uint32_t kCompanionM = 0x4F4C454D; // 'OLEM'
constexpr uint32_t kCompanionV = 0x4F4C4556; // 'OLEV'
short LaunchApp(uint32_t creator, short front);
// The path LaunchApp would start for a creator; empty when refused.
std::string SYS_CompanionPath(uint32_t creator);
// Whether the companion of a creator started here still runs.
bool IsAppRunning(uint32_t creator);
// which 1 and 5 start the companions 'OLEM' and 'OLEV' in the background
// and wait until they quit or the user presses Escape (1); 0 when the start
// failed (two beeps).
short SYS_LaunchApplication(short which, char*);
