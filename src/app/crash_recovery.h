// Crash recovery: our own handlers of the fatal signals, and the recovery
// copy of the active document that they leave behind. Nothing unsafe runs
// in a signal handler: while the program runs, a copy of the changed active
// document is written now and then to the private temporary folder (the
// prepared copy), together with everything the handler needs (its target
// folder and name, the time-zone offset); the handler only copies those
// bytes with open, read and write to a new file that it never lets
// overwrite another, records that file's path in "BugReporter.tmp" when the
// copy is complete, flushes the log and lets the signal end the program.
// There is no reporter program: the next start says where the copy is.
// The same module copies the application log elsewhere on request.
#pragma once

#include <ctime>
#include <string>

// Installs the handlers of SIGSEGV, SIGBUS, SIGILL, SIGFPE and SIGABRT on an
// alternate stack (so that a stack overflow is caught too). The crash
// callback runs at most once; the signal then takes its default action.
void EnableBugReporter();
void SetBugReporterCrashCallback(void (*callback)());
// Puts the default actions back and deletes the prepared copy.
void DisableBugReporter();

// The crash callback: writes the recovery copy from the prepared one (see
// above). Safe in a signal handler. In the viewer edition nothing is
// prepared, so nothing is written.
void BugReporterCallback();

// A command closed on the active document (it changed).
void CRASH_DocumentChanged();
// Writes the prepared copy when the active document changed since the last
// one (or another document became active); `force` writes it now even if
// the last one is recent. True when a prepared copy is ready afterwards.
bool CRASH_PrepareRecoveryCopy(bool force);
// Registers the timer that prepares the copy at most every ten seconds
// while the program waits for input (start-up), after removing from the
// temporary folder the temporary files of saves whose writer was killed.
void CRASH_StartPreparing();

// The recovery file's name for a document (its name, never-saved flag),
// a local time and the document extension: "CrashRecovery_<stamp>.<ext>"
// for a never-saved document, "<name up to its last point>_CrashRecovery_
// <stamp>.<ext>" otherwise, the stamp being the padded ISO 8601 basic form
// "YYYYMMDDThhmmss".
std::string CRASH_RecoveryName(const std::string& documentName, bool neverSaved, const std::tm& when,
                               const std::string& extension);
// The folder of the recovery copy of a never-saved document: the user's
// desktop as `xdg-user-dir DESKTOP` names it (XDG_DESKTOP_DIR of the user's
// "user-dirs.dirs", else of the environment, else ~/Desktop) when it
// exists, else the home folder. Ends with "/".
std::string CRASH_DesktopFolder();

// The recovery copy that the last crash wrote, read from "BugReporter.tmp"
// of the temporary folder, which is then removed; empty when there is none.
std::string CRASH_TakeLastRecoveryCopy();
// Start-up: tells the user where the last crash's recovery copy is (on the
// desktop, in the home folder, beside the drawing), when there is one, and
// offers to open it (Open, Not Now).
void CRASH_ReportLastRecoveryCopy();

// Copies "AppLog.log" of the temporary folder to `destination` (replacing
// it), after closing the log's file; nothing more goes to the application
// log afterwards. False when there was no open log or the copy failed.
bool SaveCurrentAppLogFile(const char* destination);
// Support tickets are composed by the Help menu; nothing to do here.
void SubmitTicketSupport();

// The application log's file target (start-up makes it): registered here so
// that the log copy can close it.
namespace Log {
class FileAppender;
class Target;
}
void CRASH_SetApplicationLog(Log::Target* target, Log::FileAppender* appender);
