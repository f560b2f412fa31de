// Machine facts from the kernel (uname), /proc/cpuinfo and the processor
// count, and the early alert.
#include "platform/system_info.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <sstream>

#include <SDL.h>

#include "base/international_strings.h"
#include "base/msglog.h"
#include "host/alert.h"
#include "host/mac_roman.h"
#include "platform/screen_access.h"
#include "platform/platform_hooks.h"

namespace platform {

// Reads up to three numbers separated by dots and stops at the first other character.
// "6.1.0-13-amd64" gives 6, 1 and 0, packed as 0x060100; missing parts count as 0, so "6.12" gives
// 0x060C00.
int versionOfRelease(const std::string& release)
{
    int parts[3] = {0, 0, 0};
    int n = 0;
    size_t i = 0;
    while (n < 3 && i < release.size() && std::isdigit(static_cast<unsigned char>(release[i]))) {
        long value = 0;
        while (i < release.size() && std::isdigit(static_cast<unsigned char>(release[i]))) {
            // Limiting at every digit keeps each part within its byte and stops a long run of
            // digits from overflowing. "4.19.300" becomes 0x0413FF instead of carrying into the
            // minor number.
            value = std::min(255L, value * 10 + (release[i] - '0'));
            ++i;
        }
        parts[n++] = static_cast<int>(value);
        if (i < release.size() && release[i] == '.')
            ++i;
        else
            break;
    }
    // Text that does not start with a digit, including the empty result of a failed uname, gives
    // the 0 that SYS_GetOSSystemVersion logs as an error.
    if (n == 0)
        return 0;
    return parts[0] << 16 | parts[1] << 8 | parts[2];
}

std::string kernelRelease()
{
    utsname name{};
    if (uname(&name) != 0)
        return {};
    return name.release;
}

std::string cpuNameOf(const std::string& cpuinfo)
{
    static const char* const keys[] = {"model name", "Processor", "cpu model"};
    // The keys form the outer loop, so a "model name" anywhere in the text wins over a "Processor"
    // line above it. Each key needs a fresh stream, as the last one was read to its end.
    for (const char* key : keys) {
        std::istringstream in(cpuinfo);
        std::string line;
        while (std::getline(in, line)) {
            // The comparison is case-sensitive and starts at the line's first character, so the
            // "processor : 0" index lines do not pass for "Processor".
            if (line.compare(0, std::char_traits<char>::length(key), key) != 0)
                continue;
            size_t colon = line.find(':');
            if (colon == std::string::npos)
                continue;
            size_t start = line.find_first_not_of(" \t", colon + 1);
            // A key with nothing after its colon is passed over, and the search goes on with the
            // next line.
            if (start == std::string::npos)
                continue;
            size_t end = line.find_last_not_of(" \t\r");
            return line.substr(start, end - start + 1);
        }
    }
    return {};
}

std::string cpuName()
{
    std::ifstream in("/proc/cpuinfo");
    std::stringstream text;
    // Copies the stream to its end because files under /proc report a size of 0. If the file
    // cannot be opened, the text stays empty and so does the name.
    text << in.rdbuf();
    return cpuNameOf(text.str());
}

} // namespace platform

int SYS_GetOSSystemVersion()
{
    int version = platform::versionOfRelease(platform::kernelRelease());
    if (version == 0)
        MSGLOG_AddErrorMsg("SYS_GetOSSystemVersion: can't get OS version", nullptr, -1);
    return version;
}

bool SYS_RunningOSX()
{
    // Worked out once and kept, so a failed read is logged only once through here. Any release
    // from 1.0 up packs to at least 0x10000 and passes; the 0 of a failed read does not.
    static const bool modern = SYS_GetOSSystemVersion() > 0x0FFF;
    return modern;
}

// Settled by the target the program is built for, not by asking the processor at run time.
bool SYS_isIntelCPUType()
{
#if defined(__x86_64__) || defined(__i386__)
    return true;
#else
    return false;
#endif
}

bool SYS_isPPCCPUType()
{
#if defined(__powerpc__) || defined(__powerpc64__)
    return true;
#else
    return false;
#endif
}

short SYS_GetCPUType() { return SYS_isIntelCPUType() ? 25 : 0; }

const char* processorType()
{
    if (SYS_isIntelCPUType())
        return "i386";
    if (SYS_isPPCCPUType())
        return "ppc";
    return "?";
}

int SYS_GetCountOfCPUs()
{
    long count = sysconf(_SC_NPROCESSORS_ONLN);
    // sysconf returns -1 when it cannot tell; callers still get at least 1.
    return count > 0 ? static_cast<int>(count) : 1;
}

int SYS_CountMonitors(int& count)
{
    count = 1;
    return 0;
}

int SYS_GetSystemInformation(TicketSystemFacts& ticket)
{
    std::string release = platform::kernelRelease();
    ticket.operatingSystem = "Linux " + (release.empty() ? std::string("?") : release);
    std::string cpu = platform::cpuName();
    // Without a name, ticket.processor keeps what the caller put there, and the machine and count
    // are appended to that. With one, the result reads like "Name (x86_64, 8 processors)".
    if (!cpu.empty())
        ticket.processor = cpu;
    utsname name{};
    std::string machine = uname(&name) == 0 ? name.machine : "?";
    ticket.processor += " (" + machine + ", " + std::to_string(SYS_GetCountOfCPUs()) + " processors)";
    const PlatformHooks& hooks = PLATFORM_Hooks();
    // The hooks are optional: a missing one counts as no access or, below, as an empty folder.
    ticket.allUsersAccess = hooks.hasAccessToAllUsers && hooks.hasAccessToAllUsers() ? "yes" : "no";
    const char* allUsers = hooks.allUsersFolder ? hooks.allUsersFolder() : nullptr;
    const char* user = hooks.userFolder ? hooks.userFolder() : nullptr;
    // A std::string must not be assigned a null pointer, hence the empty text.
    ticket.allUsersFolder = allUsers ? allUsers : "";
    ticket.userFolder = user ? user : "";
    return 1;
}

namespace {

// The desktop's own message box, for when the screen cannot be opened at
// all; when even that fails the text goes to the error output and the
// default button answers.
short showSystemMessageBox(const char* message, const char* title, const char* cancel, const char* ok, const char* other)
{
    // These strings and the labels must live until SDL_ShowMessageBox returns, since the SDL
    // structures hold only pointers into them.
    std::string utf8Title = host::macRomanToUtf8(title ? title : "");
    std::string utf8Message = host::macRomanToUtf8(message ? message : "");
    // Indexed by button number less one: default, cancel, other. An empty default label becomes
    // "OK", so the box has at least one button.
    std::string labels[3] = {host::macRomanToUtf8(ok && *ok ? ok : "OK"), host::macRomanToUtf8(cancel ? cancel : ""),
                             host::macRomanToUtf8(other ? other : "")};
    SDL_MessageBoxButtonData buttons[3];
    int count = 0;
    // SDL lays the buttons out in the order given: the other one, cancel, then the default.
    const short cancelling = SYS_AlertCancelButton(cancel, ok, other);
    for (int b : {3, 2, 1}) {
        if (b != 1 && labels[b - 1].empty())
            continue;
        SDL_MessageBoxButtonData& data = buttons[count++];
        data.flags = b == 1 ? SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT : 0;
        // Escape gets a button only when SYS_AlertCancelButton finds one. If the program's word is
        // "Cancel" and the labels are ok "Save", cancel "Don't Save" and other "Cancel", Escape
        // answers 3.
        if (b == cancelling)
            data.flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
        // The id is the button number and not its position, so the layout order does not affect
        // the answer returned.
        data.buttonid = b;
        data.text = labels[b - 1].c_str();
    }
    SDL_MessageBoxData box{};
    box.flags = SDL_MESSAGEBOX_ERROR;
    box.title = utf8Title.c_str();
    box.message = utf8Message.c_str();
    box.numbuttons = count;
    box.buttons = buttons;
    int pressed = 0;
    // SDL returns 0 on success. A box that ends without a button chosen leaves an id outside 1 to
    // 3 and is treated like one that could not be shown.
    if (SDL_ShowMessageBox(&box, &pressed) == 0 && pressed >= 1 && pressed <= 3)
        return static_cast<short>(pressed);
    std::fprintf(stderr, "%s%s%s\n", utf8Title.c_str(), title && message ? ": " : "", utf8Message.c_str());
    return 1;
}

} // namespace

short SYS_AlertCancelButton(const char* cancel, const char* ok, const char* other)
{
    // The strings table's Cancel (string 129), or the English word before
    // the table is loaded.
    constexpr unsigned kCancelString = 129;
    std::string word = ISTR_Text(kCancelString);
    if (word.empty())
        word = "Cancel";
    const char* labels[3] = {ok, cancel, other};
    // Null labels are skipped and the whole label has to match exactly. If two carry the word, the
    // lower button number wins.
    for (short b = 1; b <= 3; ++b)
        if (labels[b - 1] && word == labels[b - 1])
            return b;
    return 0;
}

short SYS_ModalMessageBox(const char* message, const char* title, const char* cancel, const char* ok, const char* other)
{
    std::string text = std::string(title ? title : "") + (title && message ? ": " : "") + (message ? message : "");
    // Logged before anything is shown, so the text is recorded even if the program ends while the
    // alert waits.
    MSGLOG_AddErrorMsg(text.c_str(), nullptr, -1);
    host::Screen& screen = platform::screen();
    if (screen.isOpen()) {
        host::AlertSpec spec;
        spec.headline = title ? title : "";
        spec.message = message ? message : "";
        spec.okLabel = ok ? ok : "";
        spec.cancelLabel = cancel ? cancel : "";
        spec.otherLabel = other ? other : "";
        // The same rule as in showSystemMessageBox, so Escape picks the same button whether or not
        // the screen is open.
        spec.cancelButton = SYS_AlertCancelButton(cancel, ok, other);
        host::Alert alert(screen, spec);
        return static_cast<short>(alert.run());
    }
    return showSystemMessageBox(message, title, cancel, ok, other);
}

void MyMenuHook() {}
void SYS_DeleteBitmap(long*) {}
