// The Help menu's commands: help documents, web pages, programs of the
// installation and the support mail, each read from "help.ini" when it runs.
// Every address, document and program goes to the desktop through the
// openers below, which tests replace so that nothing is ever really opened.
#pragma once

#include <string>
#include <vector>

class IniFile;

// The ways a Help command reaches the desktop. The defaults are the
// platform's; each answers true when the request was handed on.
struct HelpOpeners {
    // A web address (only http and https reach it).
    bool (*openWebAddress)(const std::string& url) = nullptr;
    // A "mailto:" address, percent-encoded.
    bool (*openMailAddress)(const std::string& url) = nullptr;
    // A document of the Help or installation folder.
    bool (*openDocument)(const std::string& path) = nullptr;
    // A program of the installation, with its argument vector (argv[0] the
    // program's path); never a shell.
    bool (*startProgram)(const std::vector<std::string>& argv) = nullptr;
    // Tells the user why a command did nothing (a message box).
    void (*showMessage)(const std::string& text) = nullptr;
    // Opens the About window (modal).
    void (*showAbout)() = nullptr;
};
// The openers in use; HELP_ResetOpeners puts the platform's back.
HelpOpeners& HELP_Openers();
void HELP_ResetOpeners();

// Runs the Help entry with that number (command entries count from 1); 128
// opens the About window. 1 when something was handed on, 0 otherwise.
short menu_Help(short item);

// Whether an address may be opened as a web page: "http://" or "https://"
// followed by a host, nothing that the opener could read as another scheme,
// no blanks or control characters.
bool HELP_IsWebAddress(const std::string& url);
// Opens a web address that passes the check; otherwise tells the user and
// answers false.
bool HELP_OpenWebAddress(const std::string& url);

// Every occurrence of `search` replaced, resuming after each inserted
// replacement; an empty search text leaves the text unchanged.
std::string StringReplace(std::string text, std::string search, std::string replacement);
// The version tag "%CURRENT%" stands for in "url" entries.
std::string HELP_VersionTag();

// The path a "file" entry opens: backslashes made slashes, resolved against
// the folder of "help.ini"; empty when it leaves the Help and installation
// folders or is not a document (a program, a desktop entry, a folder).
std::string HELP_ResolveDocument(const std::string& value, const std::string& helpIniPath);
// The path of an "exe" entry's program: a regular executable file whose real
// path lies inside the installation; empty otherwise.
std::string HELP_ResolveProgram(const std::string& value);
// The words of a "cmdline" text as an argument vector: blanks separate words,
// double quotes group them; nothing else is special (no shell).
std::vector<std::string> HELP_SplitCommandLine(const std::string& text);

// The support ticket of an "item" entry.
struct Ticket {
    Ticket() = default;
    // Reads the recipient, the subject and the body lines of the section.
    Ticket(const IniFile& ini, const char* section);

    std::string recipient;
    std::string subject;
    std::string body;
    std::string userName;
    std::string company;
    std::string product;
    std::string version;
    std::string platform;
    std::string cpu;
    std::string admin;
    std::string currentUserFolder;
    std::string allUsersFolder;
    std::string totalMemory;
    std::string availableMemory;
    std::string video;
    std::string videoDetail;
};
// The user's name and company (preferences), the product and its version.
void Get_UserProductInformation(Ticket& ticket);
// The platform, processor, admin and folder rows.
void HELP_GetSystemInformation(Ticket& ticket);
// Percent-encodes a component of a "mailto:" address: everything but the
// unreserved characters of RFC 3986 becomes %XX, so no text of the ticket
// can add a header, a recipient or end the body.
std::string HELP_PercentEncode(const std::string& text);
// The mail's whole text (the body and the ticket's rows) and the "mailto:"
// address that carries it, every component encoded.
std::string HELP_MailText(const Ticket& ticket);
std::string HELP_MailAddress(const Ticket& ticket);
// The longest "mailto:" address handed to the mail program; a longer mail
// is refused with a message rather than cut.
constexpr size_t kMaxMailAddressLength = 32000;
// Composes the mail and hands it to the mail program: 1 done, 0 refused
// (no recipient, too long) or not started.
short BuildEmailTicket(const Ticket& ticket);

// Installs the Help commands in the hook slots below.
void HELP_InstallHooks();
