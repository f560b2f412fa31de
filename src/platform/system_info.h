// Facts of the machine the program runs on, as the program reports them (the
// kernel release, the processor's name and family, the number of processors,
// one monitor), the system facts of a support ticket, and the alert used
// before the dialog framework is up.
#pragma once

#include <string>

// The system facts of a support ticket; the application's ticket carries them.
struct TicketSystemFacts {
    std::string operatingSystem;
    std::string processor;
    std::string allUsersAccess;
    std::string allUsersFolder;
    std::string userFolder;
};

// The kernel version packed as major << 16 | minor << 8 | patch (each part
// at most 255); 0, with the error logged, when it cannot be read.
int SYS_GetOSSystemVersion();
bool SYS_RunningOSX();
bool SYS_isIntelCPUType();
bool SYS_isPPCCPUType();
// 25 (x86) on x86 processors, 0 on any other.
short SYS_GetCPUType();
const char* processorType();
int SYS_GetCountOfCPUs();
int SYS_CountMonitors(int& count);
int SYS_GetSystemInformation(TicketSystemFacts& ticket);
short SYS_ModalMessageBox(const char* message, const char* title, const char* cancel, const char* ok, const char* other);
// The button of such an alert that Escape answers: the one labelled with the
// program's Cancel text (1 default, 2 cancel, 3 other), 0 when none is. The
// cancel slot may hold a declining answer ("No", "Don't Save"): Escape never
// chooses that, so that it never discards anything.
short SYS_AlertCancelButton(const char* cancel, const char* ok, const char* other);
void MyMenuHook();
void SYS_DeleteBitmap(long*);

namespace platform {

// The version number of a kernel release text ("6.1.0-13-amd64"), or 0.
int versionOfRelease(const std::string& release);
// The kernel release text (uname), empty when it cannot be read.
std::string kernelRelease();
// The "model name" (or, without one, "Processor" or "cpu model") of a
// /proc/cpuinfo text; empty when it names none.
std::string cpuNameOf(const std::string& cpuinfo);
// The processor's name from /proc/cpuinfo.
std::string cpuName();

} // namespace platform
