// The Help menu's commands.
#include "app/help_commands.h"

HelpOpeners& HELP_Openers()
{
    static HelpOpeners openers;
    return openers;
}

void HELP_ResetOpeners() { HELP_Openers() = HelpOpeners(); }

short menu_Help(short) { return 0; }

bool HELP_IsWebAddress(const std::string&) { return false; }

std::string StringReplace(std::string text, std::string, std::string) { return text; }

std::string HELP_VersionTag() { return {}; }

std::string HELP_ResolveDocument(const std::string&, const std::string&) { return {}; }

std::string HELP_ResolveProgram(const std::string&) { return {}; }

std::vector<std::string> HELP_SplitCommandLine(const std::string&) { return {}; }

Ticket::Ticket(const IniFile&, const char*) {}

void Get_UserProductInformation(Ticket&) {}

void HELP_GetSystemInformation(Ticket&) {}

std::string HELP_PercentEncode(const std::string& text) { return text; }

std::string HELP_MailText(const Ticket&) { return {}; }

std::string HELP_MailAddress(const Ticket&) { return {}; }

short BuildEmailTicket(const Ticket&) { return 0; }

void HELP_InstallHooks() {}
