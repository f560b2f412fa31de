// The Help menu's commands, read from "help.ini" each time one runs: help
// documents, web pages, programs of the installation and the support mail.
// What reaches the desktop is checked first: web pages only over http and
// https, documents only from the Help and installation folders, programs
// only from the installation and started with an argument vector, and the
// mail address percent-encoded so that no text of the ticket changes what
// the address does.
#include "app/help_commands.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include "app/product.h"
#include "app/splash.h"
#include "base/app_folders.h"
#include "base/edition.h"
#include "base/file_system.h"
#include "base/ini_file.h"
#include "base/international_strings.h"
#include "base/prefs.h"
#include "base/string_utils.h"
#include "commands/help_menu.h"
#include "platform/launching.h"
#include "platform/platform_hooks.h"
#include "platform/system_info.h"
#include "ui/message_box.h"

namespace {

constexpr unsigned kHelpTitleString = 1834;
constexpr unsigned kNoUserNameString = 5814;
constexpr unsigned kAddressRefusedString = 5818;
constexpr unsigned kDocumentRefusedString = 5756;
constexpr unsigned kProgramRefusedString = 5829;
constexpr unsigned kMailTooLongString = 5828;
constexpr unsigned kDocumentMissingString = 6098;
constexpr unsigned kNoOpenerString = 6099;

// Value sizes of "help.ini" (a value is cut to one character less).
constexpr int kValueSize = 512;
constexpr int kCommandLineSize = 256;
constexpr int kTicketTextSize = 1024;
// The user's name and company are reported up to this length.
constexpr size_t kUserTextSize = 256;
// Body lines "str1", "str2", ... are read up to the first missing one, and
// never more than these.
constexpr int kMaxBodyLines = 200;

const char* const kSeparator = "-------------------------------------------\n";

// Documents that "file" entries may open: what the desktop shows, never
// what it runs.
const char* const kDocumentExtensions[] = {".pdf", ".txt", ".html", ".htm", ".png", ".jpg", ".jpeg", ".svg",
                                           ".ke",  ".dr",  ".mi",   ".mp4", ".webm", ".ogv", ".md"};

void tell(unsigned stringId, const std::string& detail = std::string());

// The desktop's openers; one that fails says so (a desktop without a
// browser or a document viewer would otherwise leave the command silent).
bool told(bool opened, const std::string& what)
{
    if (!opened)
        tell(kNoOpenerString, what);
    return opened;
}
bool platformWeb(const std::string& url) { return told(SYS_OpenURL(url.c_str()) == 0, url); }
bool platformMail(const std::string& url) { return told(SYS_OpenMailAddress(url.c_str()) == 0, url); }
bool platformDocument(const std::string& path) { return told(SYS_FinderLaunch(path.c_str()), path); }
bool platformProgram(const std::vector<std::string>& argv)
{
    return told(SYS_LaunchProgram(argv), argv.empty() ? std::string() : argv[0]);
}
void platformMessage(const std::string& text)
{
    DLG_MessageBox(text.c_str(), ISTR_Text(kHelpTitleString).c_str(), 1);
}

HelpOpeners platformOpeners()
{
    HelpOpeners o;
    o.openWebAddress = platformWeb;
    o.openMailAddress = platformMail;
    o.openDocument = platformDocument;
    o.startProgram = platformProgram;
    o.showMessage = platformMessage;
    o.showAbout = [] { DLG_SplashSetUp(1); };
    return o;
}

void tell(unsigned stringId, const std::string& detail)
{
    std::string text = ISTR_Text(stringId);
    if (!detail.empty())
        text += " " + detail;
    if (auto show = HELP_Openers().showMessage)
        show(text);
}

std::string lower(std::string text)
{
    STR_ToLower(text);
    return text;
}

std::string readValue(const IniFile& ini, const char* section, const char* entry, int size)
{
    std::vector<char> buffer(static_cast<size_t>(size));
    ini.GetStr(section, entry, "", buffer.data(), size);
    return buffer.data();
}

std::string realPath(const std::string& path)
{
    char resolved[PATH_MAX];
    return !path.empty() && realpath(path.c_str(), resolved) ? std::string(resolved) : std::string();
}

// Whether a real path lies inside a real folder (the folder itself is not
// inside).
bool inside(const std::string& path, const std::string& folder)
{
    if (path.empty() || folder.empty())
        return false;
    std::string root = folder;
    if (root.back() != '/')
        root += '/';
    return path.size() > root.size() && path.compare(0, root.size(), root) == 0;
}

std::string installFolder() { return realPath(SYS_QueryInstallFolder(nullptr, 0)); }

bool isDocumentName(const std::string& path)
{
    const std::string name = lower(path.substr(path.rfind('/') + 1));
    return std::any_of(std::begin(kDocumentExtensions), std::end(kDocumentExtensions), [&](const char* extension) {
        const size_t n = std::strlen(extension);
        return name.size() > n && name.compare(name.size() - n, n, extension) == 0;
    });
}

bool isPlainAddress(const std::string& address)
{
    const size_t at = address.find('@');
    if (at == std::string::npos || at == 0 || at + 1 >= address.size() || address.find('@', at + 1) != std::string::npos)
        return false;
    return std::all_of(address.begin(), address.end(), [](unsigned char c) {
        return std::isalnum(c) || std::strchr("@._+-", c) != nullptr;
    });
}

// Opens a web address after the scheme check; false (with a message) when
// refused.
bool openWeb(const std::string& url)
{
    if (!HELP_IsWebAddress(url)) {
        tell(kAddressRefusedString, url);
        return false;
    }
    auto open = HELP_Openers().openWebAddress;
    return open && open(url);
}

// Whether a "file" entry's document is there at all, wherever it points.
bool documentFound(const std::string& value, const std::string& iniPath)
{
    const std::string relative = StringReplace(value, "\\", "/");
    const std::string folder = iniPath.substr(0, iniPath.rfind('/') + 1);
    struct stat info{};
    return stat((folder + (relative[0] == '/' ? relative.substr(1) : relative)).c_str(), &info) == 0;
}

short runEntry(const IniFile& ini, const std::string& iniPath, const char* section)
{
    const HelpOpeners& openers = HELP_Openers();
    if (qozMenuCmdTypeIs(ini, section, "chm")) {
        const std::string value = readValue(ini, section, "chm", kValueSize);
        // Compiled help files are not shown on this platform; nothing else
        // matches such an entry.
        if (!value.empty())
            SYS_DisplayCompiledHelpFile(FILE_BuildAppFile(4, value).c_str(), ini.GetBool(section, "opentoc", true));
        return 0;
    }
    if (qozMenuCmdTypeIs(ini, section, "www")) {
        const std::string value = readValue(ini, section, "www", kValueSize);
        return !value.empty() && openWeb(value) ? 1 : 0;
    }
    if (qozMenuCmdTypeIs(ini, section, "url")) {
        const std::string value =
            StringReplace(readValue(ini, section, "url", kValueSize), "%CURRENT%", HELP_VersionTag());
        return !value.empty() && openWeb(value) ? 1 : 0;
    }
    if (qozMenuCmdTypeIs(ini, section, "file")) {
        const std::string value = readValue(ini, section, "file", kValueSize);
        if (value.empty())
            return 0;
        const std::string path = HELP_ResolveDocument(value, iniPath);
        if (path.empty()) {
            tell(documentFound(value, iniPath) ? kDocumentRefusedString : kDocumentMissingString, value);
            return 0;
        }
        return openers.openDocument && openers.openDocument(path) ? 1 : 0;
    }
    if (qozMenuCmdTypeIs(ini, section, "exe")) {
        const std::string value = readValue(ini, section, "exe", kValueSize);
        if (value.empty())
            return 0;
        const std::string program = HELP_ResolveProgram(value);
        if (program.empty()) {
            tell(kProgramRefusedString, value);
            return 0;
        }
        std::vector<std::string> argv{program};
        for (std::string& word : HELP_SplitCommandLine(readValue(ini, section, "cmdline", kCommandLineSize)))
            argv.push_back(std::move(word));
        return openers.startProgram && openers.startProgram(argv) ? 1 : 0;
    }
    if (qozMenuCmdTypeIs(ini, section, "item")) {
        Ticket ticket(ini, section);
        HELP_GetSystemInformation(ticket);
        Get_UserProductInformation(ticket);
        if (ticket.userName.empty() || ticket.company.empty())
            tell(kNoUserNameString);
        return BuildEmailTicket(ticket);
    }
    return 0;
}

} // namespace

HelpOpeners& HELP_Openers()
{
    static HelpOpeners openers = platformOpeners();
    return openers;
}

void HELP_ResetOpeners() { HELP_Openers() = platformOpeners(); }

bool HELP_OpenWebAddress(const std::string& url) { return openWeb(url); }

short menu_Help(short item)
{
    const std::string path = HELP_IniPath();
    // The file is read afresh for every command: edits made while the
    // program runs take effect.
    IniFile::ForgetCopy(path);
    const IniFile ini(path, false);
    for (const HelpMenuEntry& entry : HELP_MenuEntries(ini))
        if (entry.kind == HelpMenuEntry::Command && entry.number == item)
            return runEntry(ini, path, entry.key.c_str());
    if (item == kAboutItem && HELP_Openers().showAbout) {
        HELP_Openers().showAbout();
        return 1;
    }
    return 0;
}

bool HELP_IsWebAddress(const std::string& url)
{
    const size_t colon = url.find(':');
    if (colon == std::string::npos)
        return false;
    const std::string scheme = lower(url.substr(0, colon));
    if ((scheme != "http" && scheme != "https") || url.compare(colon, 3, "://") != 0)
        return false;
    // Only the characters an address may hold; anything else comes
    // percent-encoded.
    const bool clean = std::all_of(url.begin(), url.end(), [](unsigned char c) {
        return c > ' ' && c < 0x7F && std::strchr("\"<>\\^`{|}", c) == nullptr;
    });
    if (!clean)
        return false;
    const size_t hostStart = colon + 3;
    const size_t hostEnd = url.find_first_of("/?#", hostStart);
    std::string authority = url.substr(hostStart, hostEnd == std::string::npos ? std::string::npos : hostEnd - hostStart);
    const size_t at = authority.rfind('@');
    const std::string host = at == std::string::npos ? authority : authority.substr(at + 1);
    return !host.empty() && host[0] != ':';
}

std::string StringReplace(std::string text, std::string search, std::string replacement)
{
    if (search.empty())
        return text;
    size_t from = 0;
    while ((from = text.find(search, from)) != std::string::npos) {
        text.replace(from, search.size(), replacement);
        from += replacement.size();
    }
    return text;
}

std::string HELP_VersionTag()
{
    std::string extension = BASE_DocumentExtension();
    if (!extension.empty() && extension[0] == '.')
        extension.erase(0, 1);
    return extension + "v" + StringReplace(kProductVersion, ".", "_");
}

std::string HELP_ResolveDocument(const std::string& value, const std::string& helpIniPath)
{
    if (value.empty())
        return {};
    const std::string relative = StringReplace(value, "\\", "/");
    const size_t slash = helpIniPath.rfind('/');
    if (slash == std::string::npos)
        return {};
    // Every value, absolute-looking or not, is taken from the folder of
    // "help.ini"; the real path then has to stay in the Help folder or the
    // installation.
    const std::string helpFolder = helpIniPath.substr(0, slash + 1);
    const std::string path = realPath(helpFolder + (relative[0] == '/' ? relative.substr(1) : relative));
    const std::string helpReal = realPath(helpFolder);
    if (!inside(path, helpReal) && !inside(path, installFolder()))
        return {};
    struct stat info{};
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || (info.st_mode & 0111) != 0 ||
        !isDocumentName(path))
        return {};
    return path;
}

std::string HELP_ResolveProgram(const std::string& value)
{
    if (value.empty())
        return {};
    const std::string path = realPath(FILE_BuildAppFile(4, StringReplace(value, "\\", "/")));
    struct stat info{};
    if (!inside(path, installFolder()) || stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) ||
        access(path.c_str(), X_OK) != 0)
        return {};
    return path;
}

std::vector<std::string> HELP_SplitCommandLine(const std::string& text)
{
    std::vector<std::string> words;
    std::string word;
    bool inWord = false, quoted = false;
    for (char c : text) {
        if (c == '"') {
            quoted = !quoted;
            inWord = true;
        } else if (!quoted && (c == ' ' || c == '\t' || c == '\n' || c == '\r')) {
            if (inWord)
                words.push_back(word);
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord)
        words.push_back(word);
    return words;
}

Ticket::Ticket(const IniFile& ini, const char* section)
{
    recipient = readValue(ini, section, "EMailAddress", kTicketTextSize);
    subject = readValue(ini, section, "TicketSubject", kTicketTextSize);
    for (int n = 1; n <= kMaxBodyLines; ++n) {
        const std::string line = readValue(ini, section, ("str" + std::to_string(n)).c_str(), kTicketTextSize);
        if (line.empty())
            break;
        body += line + "\n";
    }
}

void Get_UserProductInformation(Ticket& ticket)
{
    ticket.userName = prefs ? prefs->userName.substr(0, kUserTextSize) : std::string();
    ticket.company = prefs ? prefs->userCompany.substr(0, kUserTextSize) : std::string();
    const char* title = BASE_EditionInfo().AppTitle();
    ticket.product = title ? title : "";
    ticket.version = kProductVersion;
}

void HELP_GetSystemInformation(Ticket& ticket)
{
    TicketSystemFacts facts;
    SYS_GetSystemInformation(facts);
    ticket.platform = facts.operatingSystem;
    ticket.cpu = facts.processor;
    ticket.admin = facts.allUsersAccess;
    ticket.currentUserFolder = facts.userFolder;
    ticket.allUsersFolder = facts.allUsersFolder;
}

std::string HELP_PercentEncode(const std::string& text)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string HELP_MailText(const Ticket& t)
{
    std::string text = t.body;
    text += kSeparator;
    text += "User Information\nName: " + t.userName + "\nCompany: " + t.company + "\n";
    text += kSeparator;
    text += "Product Information\nProduct: " + t.product + "\nVersion: " + t.version + "\n";
    text += kSeparator;
    text += "System Information\nPlatform: " + t.platform + "\nCPU: " + t.cpu + "\nTotal Memory: " + t.totalMemory +
            " MB\nAvailable Memory: " + t.availableMemory + " MB\nVideo: " + t.video + " " + t.videoDetail + "\n";
    text += kSeparator;
    text += "Admin: " + t.admin + "\nCurrent User Dir: " + t.currentUserFolder + "\nAll Users Dir:    " +
            t.allUsersFolder + "\n";
    text += kSeparator;
    return text;
}

std::string HELP_MailAddress(const Ticket& t)
{
    // The recipient goes in as it stands: BuildEmailTicket sends only to a
    // plain address, which holds nothing that needs encoding.
    // Mail line ends are CR LF.
    const std::string body = StringReplace(HELP_MailText(t), "\n", "\r\n");
    return "mailto:" + t.recipient + "?subject=" +
           HELP_PercentEncode(t.subject) + "&body=" + HELP_PercentEncode(body);
}

short BuildEmailTicket(const Ticket& ticket)
{
    if (!isPlainAddress(ticket.recipient)) {
        tell(kAddressRefusedString, ticket.recipient);
        return 0;
    }
    const std::string address = HELP_MailAddress(ticket);
    if (address.size() > kMaxMailAddressLength) {
        tell(kMailTooLongString);
        return 0;
    }
    auto open = HELP_Openers().openMailAddress;
    return open && open(address) ? 1 : 0;
}

namespace {

bool checkedWebAddress(const char* url) { return url && openWeb(url); }
bool helpDocument(const char* path) { return path && SYS_FinderLaunch(path); }

} // namespace

void HELP_InstallHooks()
{
    // The platform's help items open their addresses and documents the way
    // the Help menu does.
    PLATFORM_Hooks().openURL = checkedWebAddress;
    PLATFORM_Hooks().finderLaunch = helpDocument;
}
