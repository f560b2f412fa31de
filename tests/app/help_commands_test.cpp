// The Help commands: what each kind of "help.ini" entry hands to the
// desktop, and what it refuses. The openers are replaced, so no browser,
// mail program or document viewer ever starts; the one program test starts
// a small script of a temporary installation.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <vector>

#include "app/help_commands.h"
#include "base/app_folders.h"
#include "base/edition.h"
#include "base/file_system.h"
#include "base/globals.h"
#include "base/ini_file.h"
#include "base/international_strings.h"
#include "base/prefs.h"
#include "commands/help_menu.h"
#include "platform/launching.h"
#include "support/temp_home.h"

namespace {

// Everything the openers were asked, in order: "web <url>", "mail <url>",
// "document <path>", "program <argv...>", "message <text>", "about".
std::vector<std::string>& requests()
{
    // Built on first use and kept for the whole run, so entries outlive the test that made them.
    // Each SetUp therefore empties the list before its test.
    static std::vector<std::string> r;
    return r;
}

// Every test gets a fresh installation folder, fresh preferences and recording openers. A typical
// test writes "help.ini" with entries(), calls menu_Help with an entry's number, then compares the
// return value and the requests() list. SetUp points process-wide pointers at members of the
// fixture, and TearDown has to undo that before the members are destroyed.
class HelpCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        requests().clear();
        // A failed ASSERT leaves SetUp at once and gtest skips the test body, but TearDown still
        // runs. The delete there then meets the null pointer left by the previous TearDown, which
        // is harmless.
        ASSERT_TRUE(strings.LoadFile(KESTRO_SHIPPED_STRINGS));
        // SS and prefs only borrow these members, while globals is owned through new and released
        // in TearDown.
        SS = &strings;
        globals = new GlobalClass;
        prefs = &userPrefs;
        BASE_SetEdition(qozEdition::Kestro);
        useInstallation(install.path());
        // A reference to the shared table, so these assignments stay in force until
        // HELP_ResetOpeners puts the platform's own openers back.
        HelpOpeners& o = HELP_Openers();
        // The comma expression records the request and then yields true. The openers thus report
        // success each time, and a menu_Help result of 0 in these tests comes from the command's
        // own checks, not from a failed opener.
        o.openWebAddress = [](const std::string& url) { return requests().push_back("web " + url), true; };
        o.openMailAddress = [](const std::string& url) { return requests().push_back("mail " + url), true; };
        o.openDocument = [](const std::string& path) { return requests().push_back("document " + path), true; };
        // Joining with blanks loses the borders between arguments: {"p", "a b"} and {"p", "a",
        // "b"} both give "program p a b". The test with the echoing script checks those borders.
        o.startProgram = [](const std::vector<std::string>& argv) {
            std::string line = "program";
            for (const std::string& a : argv)
                line += " " + a;
            requests().push_back(line);
            return true;
        };
        o.showMessage = [](const std::string& text) { requests().push_back("message " + text); };
        o.showAbout = [] { requests().push_back("about"); };
    }
    void TearDown() override
    {
        // Runs while the fixture's members still exist, so no opener, path or pointer refers to
        // this test's objects once they are gone.
        HELP_ResetOpeners();
        SYS_SetAppPath();
        FILE_ResetFolderState();
        prefs = nullptr;
        delete globals;
        globals = nullptr;
        SS = nullptr;
    }
    // The path is set first and the folder state reset afterwards, so that folders are worked out
    // from the new path and not from an earlier one.
    void useInstallation(const std::string& folder)
    {
        SYS_SetAppPath(folder);
        FILE_ResetFolderState();
    }
    // Creates or overwrites a file below the temporary installation, making its parent folders as
    // needed, and returns its full path. The mode matters to the program tests: the default 0644
    // has no execute bit.
    std::string write(const std::string& relative, const std::string& text, mode_t mode = 0644)
    {
        const std::string path = install.file(relative);
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        // The unnamed stream is destroyed at the end of this statement, so the text is written and
        // the file closed before the mode changes and before anyone reads it.
        std::ofstream(path) << text;
        // Set explicitly because a stream creates files without execute permission and subject to
        // the umask.
        chmod(path.c_str(), mode);
        // Tests rewrite "help.ini" under the same path. Dropping the reader's copy here makes the
        // next read see the new text.
        IniFile::ForgetCopy(path);
        return path;
    }
    void writeHelpIni(const std::string& text) { write("Help/help.ini", text); }
    // One entry of each section given, numbered in order.
    void entries(const std::vector<std::string>& sections)
    {
        // Entry N of the vector becomes menu key EN and section [EN], and is reached with
        // menu_Help(N). For example, entries({"Type=www\nwww=x"}) writes "[MenuText]", "E1=Entry",
        // "[E1]", "Type=www", "www=x". A section's text may hold several lines.
        std::string ini = "[MenuText]\n";
        for (size_t i = 0; i < sections.size(); ++i)
            ini += "E" + std::to_string(i + 1) + "=Entry\n";
        for (size_t i = 0; i < sections.size(); ++i)
            ini += "[E" + std::to_string(i + 1) + "]\n" + sections[i] + "\n";
        writeHelpIni(ini);
    }
    // Expected paths need their links resolved, as the temporary folder may itself lie behind one.
    // canonical throws when the path does not exist, so the file has to be written first.
    std::string real(const std::string& path) { return std::filesystem::canonical(path).string(); }
    // Undoes percent encoding: "a%20b" gives "a b". A percent sign without two characters after it
    // is copied as it stands, and one followed by a non-hexadecimal character makes stoi throw. A
    // plus sign stays a plus sign.
    static std::string decode(const std::string& text)
    {
        std::string out;
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '%' && i + 2 < text.size()) {
                out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
                // Skips the two digits; the loop's own step then passes the percent sign.
                i += 2;
            } else {
                out += text[i];
            }
        }
        return out;
    }

    InternationalString strings;
    UserPrefs userPrefs;
    testing_support::TempHome home;
    testing_support::TempDir install;
};

using Requests = std::vector<std::string>;

TEST_F(HelpCommandsTest, OnlyHttpAndHttpsAddressesCountAsWebPages)
{
    const struct {
        const char* url;
        bool web;
    } cases[] = {
        {"https://www.kestro.org/help/", true},
        {"http://example.org", true},
        {"HTTPS://Example.org/a?b=c&d=%20e#top", true},
        {"https://user@example.org:8080/x", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"mailto:someone@example.org", false},
        {"ftp://example.org/", false},
        {"x-kestro-launch://run", false},
        {"https:example.org", false},
        {"https://", false},
        {"https:///etc/passwd", false},
        {"https://exa mple.org/", false},
        {"https://example.org/\nfile:///etc/passwd", false},
        {"https://example.org/\"onclick", false},
        {"https://example.org/\x7f", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HELP_IsWebAddress(c.url), c.web) << c.url;
}

TEST_F(HelpCommandsTest, WebEntriesOpenWebPagesAndRefuseOtherSchemes)
{
    // The third entry carries both macType=www and Type=file, and the web page is what must open:
    // macType wins over Type. The last entry shows that filling in %CURRENT% does not make another
    // scheme acceptable.
    entries({"Type=www\nwww=https://www.kestro.org/", "Type=www\nwww=file:///etc/passwd",
             "macType=www\nType=file\nwww=https://example.org/mac\nfile=x.pdf",
             "Type=url\nurl=https://k.org/%CURRENT%/p?v=%CURRENT%", "Type=url\nurl=x-help://%CURRENT%"});
    EXPECT_EQ(menu_Help(1), 1);
    EXPECT_EQ(menu_Help(2), 0);
    EXPECT_EQ(menu_Help(3), 1);
    EXPECT_EQ(menu_Help(4), 1);
    EXPECT_EQ(menu_Help(5), 0);
    // Five commands, five requests: a refusal is shown as one message and does not pass silently.
    ASSERT_EQ(requests().size(), 5u);
    EXPECT_EQ(requests()[0], "web https://www.kestro.org/");
    // rfind with position 0 can match only at the very start, so this tests for a prefix.
    EXPECT_EQ(requests()[1].rfind("message ", 0), 0u);
    EXPECT_NE(requests()[1].find("file:///etc/passwd"), std::string::npos);
    EXPECT_EQ(requests()[2], "web https://example.org/mac");
    // Both places marked %CURRENT% take the version tag, not just the first.
    EXPECT_EQ(requests()[3], "web https://k.org/kev0_1_0/p?v=kev0_1_0");
    EXPECT_EQ(requests()[4].rfind("message ", 0), 0u);
}

TEST_F(HelpCommandsTest, FileEntriesOpenDocumentsOfTheHelpAndInstallationFoldersOnly)
{
    const std::string guide = real(write("Help/Guide.pdf", "pdf"));
    const std::string notes = real(write("Docs/Notes.txt", "text"));
    write("Help/run.sh", "#!/bin/sh\n", 0755);
    write("Help/Open.desktop", "[Desktop Entry]\nExec=sh\n");
    // The link's own name ends in ".txt" like an acceptable document, so it is the place it leads
    // to that must cause the refusal.
    std::filesystem::create_symlink("/etc/hostname", install.file("Help/host.txt"));
    std::filesystem::create_directories(install.file("Help/Folder.pdf"));
    const struct {
        const char* value;
        std::string opened; // empty: refused
    } cases[] = {
        {"Guide.pdf", guide},                 // a plain name: from the Help folder (it once opened nothing)
        {"..\\Help\\Guide.pdf", guide},       // backslashes and two dots
        {"../Docs/Notes.txt", notes},         // elsewhere in the installation
        {"/Guide.pdf", guide},                // a leading slash stays inside the Help folder
        {"/etc/passwd", ""},                  // not the system's file
        {"../../../../../../etc/passwd", ""}, // out of the installation
        {"run.sh", ""},                       // a program
        {"Open.desktop", ""},                 // a desktop entry
        {"host.txt", ""},                     // a link that leads outside
        {"Folder.pdf", ""},                   // a folder
        {"Missing.pdf", ""},
    };
    // Values are resolved from the Help folder that holds this file: "../Docs/Notes.txt" climbs
    // out of Help and arrives at Docs/Notes.txt, which is still within the installation.
    const std::string iniPath = install.file("Help/help.ini");
    for (const auto& c : cases)
        EXPECT_EQ(HELP_ResolveDocument(c.value, iniPath), c.opened) << c.value;
    // The same rules once more through the menu command, to show that it hands over the resolved
    // path and turns an empty result into a message.
    entries({"Type=file\nfile=Guide.pdf", "Type=file\nfile=../../../../../../etc/passwd"});
    EXPECT_EQ(menu_Help(1), 1);
    EXPECT_EQ(menu_Help(2), 0);
    ASSERT_EQ(requests().size(), 2u);
    EXPECT_EQ(requests()[0], "document " + guide);
    EXPECT_EQ(requests()[1].rfind("message ", 0), 0u);
}

TEST_F(HelpCommandsTest, ExeEntriesRunOnlyProgramsOfTheInstallation)
{
    write("Help/tool.sh", "#!/bin/sh\n", 0755);
    write("Help/data.txt", "not a program");
    // This script exists and is executable, so only its location outside the installation can be
    // the ground for refusing it.
    const std::string outside = home.file("outside.sh");
    std::ofstream(outside) << "#!/bin/sh\n";
    chmod(outside.c_str(), 0755);
    std::filesystem::create_symlink("/bin/sh", install.file("Help/shell"));
    const struct {
        std::string value;
        bool started;
    } cases[] = {
        {"tool.sh", true},
        {"../Help/tool.sh", true},
        {"data.txt", false},      // not executable
        {"/bin/sh", false},       // read inside the Help folder, where there is none
        {"shell", false},         // a link to a program outside
        {"../../../../../../bin/sh", false},
        {std::filesystem::relative(outside, install.file("Help")).string(), false},
    };
    // An empty result means refused; otherwise the path of the program comes back.
    for (const auto& c : cases)
        EXPECT_EQ(!HELP_ResolveProgram(c.value).empty(), c.started) << c.value;

    entries({"Type=exe\nexe=tool.sh\ncmdline=\"two words\" $(touch pwned) ;rm -x", "Type=exe\nexe=shell\ncmdline=-c id"});
    EXPECT_EQ(menu_Help(1), 1);
    EXPECT_EQ(menu_Help(2), 0);
    ASSERT_EQ(requests().size(), 2u);
    // The program is named by its resolved path. The quotes are gone after splitting, while "$(",
    // ";" and the rest arrive as ordinary text.
    EXPECT_EQ(requests()[0], "program " + real(install.file("Help/tool.sh")) + " two words $(touch pwned) ;rm -x");
    EXPECT_EQ(requests()[1].rfind("message ", 0), 0u);
}

TEST_F(HelpCommandsTest, ExeEntryStartsItsProgramWithAnArgumentVectorNotAShell)
{
    const std::string out = home.file("arguments.txt");
    // The script writes to a ".part" file and then renames it within the same folder. The final
    // name therefore appears only when the content is complete, and the wait below can go by
    // existence alone.
    write("Help/echo-args.sh", "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > \"" + out + ".part\"\nmv \"" +
                                   out + ".part\" \"" + out + "\"\n",
          0755);
    entries({"Type=exe\nexe=echo-args.sh\ncmdline=\"two words\" $(touch pwned) ;id `id` &&x"});
    HELP_ResetOpeners(); // the platform's own program start
    // The reset above restored this opener too. It is replaced again so that a failure is recorded
    // and no message is displayed.
    HELP_Openers().showMessage = [](const std::string& text) { requests().push_back("message " + text); };
    ASSERT_EQ(menu_Help(1), 1);
    // menu_Help does not wait for the program it starts, so the test polls: 500 rounds of 10 ms,
    // about five seconds at most.
    for (int i = 0; i < 500 && !std::filesystem::exists(out); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(std::filesystem::exists(out));
    // One bracketed line per argument. The quoted pair stays one argument, whereas "$(touch
    // pwned)" is split at its blank into two, because only double quotes group words.
    EXPECT_EQ(testing_support::readFile(out), "[two words]\n[$(touch]\n[pwned)]\n[;id]\n[`id`]\n[&&x]\n");
    EXPECT_FALSE(std::filesystem::exists(install.file("Help/pwned")));
    // The real program start records nothing here, so an entry could only be an error message.
    EXPECT_TRUE(requests().empty());
    SYS_CheckQuitRequest(); // reaps the finished child
}

TEST_F(HelpCommandsTest, CommandLinesSplitIntoWordsWithoutAShell)
{
    // Runs of blanks produce no empty words, but a pair of quotes with nothing inside does: "" as
    // text gives one empty word, and no text gives none. Quotes may also open in the middle of a
    // word, so a"b c"d is the single word "ab cd".
    const struct {
        const char* text;
        std::vector<std::string> words;
    } cases[] = {
        {"", {}},
        {"  a  b ", {"a", "b"}},
        {"\"x y\" z", {"x y", "z"}},
        {"a\"b c\"d", {"ab cd"}},
        {"\"\"", {""}},
        {"$HOME; |x", {"$HOME;", "|x"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HELP_SplitCommandLine(c.text), c.words) << c.text;
}

TEST_F(HelpCommandsTest, StringReplaceResumesAfterEachReplacement)
{
    EXPECT_EQ(StringReplace("a%C%b%C%", "%C%", "x"), "axbx");
    // Each original "a" is replaced once, giving four. Searching the inserted text again would
    // find another "a" each time and never end.
    EXPECT_EQ(StringReplace("aa", "a", "aa"), "aaaa");
    // An empty search text matches everywhere, so it has to leave the input unchanged.
    EXPECT_EQ(StringReplace("abc", "", "x"), "abc");
    EXPECT_EQ(HELP_VersionTag(), "kev0_1_0");
}

TEST_F(HelpCommandsTest, SupportMailEncodesEveryTextSoNoneAddsHeadersOrRecipients)
{
    // The name went in as it stood: "&bcc=" added a hidden recipient, "#"
    // cut the body, "?" and "%" changed the address.
    userPrefs.userName = "Eve&bcc=spy@evil.example";
    // The "%41" is a probe: if the percent sign were passed on unencoded, decoding would turn it
    // into "A" and the comparison of the Company line would fail.
    userPrefs.userCompany = "A?b=c#d%41 & Sons";
    entries({"Type=item\nEMailAddress=support@kestro.org\nTicketSubject=Help & more?\nstr1=Line one\nstr2=Line two"});
    ASSERT_EQ(menu_Help(1), 1);
    ASSERT_EQ(requests().size(), 1u);
    // Drops the five characters of "mail " that the recording opener puts in front.
    const std::string address = requests()[0].substr(5);
    ASSERT_EQ(address.rfind("mailto:support@kestro.org?subject=", 0), 0u) << address;
    // Both searches must hit the same position, so the first "bcc" is directly followed by an
    // encoded equals sign. The Name check further down makes sure that the text is there at all.
    EXPECT_EQ(address.find("bcc"), address.find("bcc%3D")) << "only encoded";
    EXPECT_EQ(address.find('#'), std::string::npos);
    // One "?" opens the query and one "&" separates subject from body. Any more would mean that a
    // user's text had added a field.
    EXPECT_EQ(std::count(address.begin(), address.end(), '?'), 1);
    EXPECT_EQ(std::count(address.begin(), address.end(), '&'), 1);
    EXPECT_EQ(address.find_first_of(" \r\n"), std::string::npos);
    const size_t body = address.find("&body=");
    ASSERT_NE(body, std::string::npos);
    EXPECT_EQ(decode(address.substr(34, body - 34)), "Help & more?");
    const std::string text = decode(address.substr(body + 6));
    // The str lines come first, in order and each ended by CR LF, followed by the dashed line that
    // introduces the user's details.
    EXPECT_EQ(text.rfind("Line one\r\nLine two\r\n----", 0), 0u);
    EXPECT_NE(text.find("Name: Eve&bcc=spy@evil.example\r\n"), std::string::npos);
    EXPECT_NE(text.find("Company: A?b=c#d%41 & Sons\r\n"), std::string::npos);
    EXPECT_NE(text.find("Version: 0.1.0\r\n"), std::string::npos);
    EXPECT_NE(text.find("Platform: Linux "), std::string::npos);
}

TEST_F(HelpCommandsTest, SupportMailGoesOnlyToAPlainAddress)
{
    // With name and company filled in, the note about missing details stays away, and the single
    // request counted below can only be the refusal.
    userPrefs.userName = "Ann";
    userPrefs.userCompany = "Works";
    for (const char* recipient : {"support@kestro.org?cc=spy@evil.example", "a@b.org&bcc=c@d.org", "", "a b@c.org"}) {
        // The list would otherwise grow from one recipient to the next and spoil the count.
        requests().clear();
        entries({std::string("Type=item\nEMailAddress=") + recipient + "\nTicketSubject=S"});
        EXPECT_EQ(menu_Help(1), 0) << recipient;
        ASSERT_EQ(requests().size(), 1u) << recipient;
        EXPECT_EQ(requests()[0].rfind("message ", 0), 0u) << recipient;
    }
}

TEST_F(HelpCommandsTest, LongMailsGoWholeOrNotAtAll)
{
    // The mail once went through a 10,000-byte buffer into the opener's
    // 6,255 bytes: cut or overrun. Now it goes whole, or, beyond what a mail
    // program takes, not at all and with a message.
    userPrefs.userName = "Ann";
    userPrefs.userCompany = "Works";
    std::string lines;
    // Line n repeats one letter, from 'b' for 1 to 'l' for 11. That makes 11 x 999 = 10,989
    // characters of text, more than 10,000 even before the rest of the mail.
    for (int n = 1; n <= 11; ++n)
        lines += "str" + std::to_string(n) + "=" + std::string(999, static_cast<char>('a' + n)) + "\n";
    entries({"Type=item\nEMailAddress=support@kestro.org\nTicketSubject=S\n" + lines});
    ASSERT_EQ(menu_Help(1), 1);
    ASSERT_EQ(requests().size(), 1u);
    EXPECT_GT(requests()[0].size(), 10000u);
    // Finding the full run of 'l' with its line end shows that the last line arrived uncut.
    EXPECT_NE(decode(requests()[0]).find(std::string(999, 'l') + "\r\n"), std::string::npos);

    requests().clear();
    std::string many;
    // Each "&" takes three characters once encoded, so these lines grow from 39,960 to 119,880
    // characters in the address.
    for (int n = 1; n <= 40; ++n)
        many += "str" + std::to_string(n) + "=" + std::string(999, '&') + "\n";
    entries({"Type=item\nEMailAddress=support@kestro.org\nTicketSubject=S\n" + many});
    EXPECT_EQ(menu_Help(1), 0);
    ASSERT_EQ(requests().size(), 1u);
    // The message is the only request, so no shortened mail went out beside it.
    EXPECT_EQ(requests()[0], "message " + ISTR_Text(5828));
}

TEST_F(HelpCommandsTest, MissingUserNameShowsTheSupportNoteBeforeTheMail)
{
    // The user name stays at its default; only the company is given. The note does not stop the
    // command: it returns 1 and the mail follows.
    userPrefs.userCompany = "Works";
    entries({"Type=item\nEMailAddress=support@kestro.org\nTicketSubject=S"});
    ASSERT_EQ(menu_Help(1), 1);
    ASSERT_EQ(requests().size(), 2u);
    EXPECT_EQ(requests()[0], "message " + ISTR_Text(5814));
    EXPECT_EQ(requests()[1].rfind("mail mailto:", 0), 0u);
}

TEST_F(HelpCommandsTest, AboutAndUnknownItems)
{
    entries({"Type=www\nwww=https://www.kestro.org/", "Type=unknown\nunknown=x", "Type=www\nwww="});
    // Item 128 is About and does not depend on the entries, of which this "help.ini" has just
    // three.
    EXPECT_EQ(menu_Help(128), 1);
    EXPECT_EQ(menu_Help(2), 0);
    EXPECT_EQ(menu_Help(3), 0);
    EXPECT_EQ(menu_Help(9), 0);
    // An unknown type, an empty address and an item without an entry return 0 without a message,
    // unlike a refused address, which is reported.
    EXPECT_EQ(requests(), Requests{"about"});
}

TEST_F(HelpCommandsTest, HelpIniIsReadAgainForEveryCommand)
{
    // Both versions use the same path and the same item number, so only the file's content can
    // account for the second address.
    entries({"Type=www\nwww=https://one.example/"});
    menu_Help(1);
    entries({"Type=www\nwww=https://two.example/"});
    menu_Help(1);
    EXPECT_EQ(requests(), (Requests{"web https://one.example/", "web https://two.example/"}));
}

TEST_F(HelpCommandsTest, ShippedHelpIniOpensTheGuidesTheWebPageAndTheSupportMail)
{
    // Leaves the temporary installation set up by SetUp and returns to the default application
    // path, where the shipped "help.ini" is looked for.
    SYS_SetAppPath();
    FILE_ResetFolderState();
    userPrefs.userName = "Ann";
    userPrefs.userCompany = "Works";
    for (short item = 1; item <= 5; ++item)
        EXPECT_EQ(menu_Help(item), 1) << item;
    ASSERT_EQ(requests().size(), 5u);
    // Cuts after the last slash and keeps it, so "/x/Help/help.ini" becomes "/x/Help/" and file
    // names can be appended directly.
    const std::string help = HELP_IniPath().substr(0, HELP_IniPath().rfind('/') + 1);
    // Resolving the expected path also requires the guide to exist in the shipped folder, as
    // canonical throws otherwise.
    EXPECT_EQ(requests()[0], "document " + real(help + "Getting Started.pdf"));
    EXPECT_EQ(requests()[1], "document " + real(help + "Users Guide.pdf"));
    EXPECT_EQ(requests()[2], "document " + real(help + "Release Notes.pdf"));
    EXPECT_EQ(requests()[3], "web https://www.kestro.org/help/?version=kev0_1_0");
    // Compared only up to "body=", because the body carries details such as the platform that
    // depend on the machine.
    EXPECT_EQ(requests()[4].rfind("mail mailto:support@kestro.org?subject=Kestro%20support%20request&body=", 0), 0u);
}

// Calls the platform function itself, which the recording openers of SetUp do not replace. The
// addresses fail in different ways: another scheme, no recipient, and a raw blank or line break in
// the body.
TEST_F(HelpCommandsTest, PlatformMailOpenerTakesOnlyEncodedMailtoAddresses)
{
    // Checked before anything starts, so none of these reaches a program.
    for (const char* address : {"https://example.org/", "mailto:", "mailto:a@b.org?body=two words",
                                "mailto:a@b.org?body=line\nend", "file:///etc/passwd"})
        EXPECT_EQ(SYS_OpenMailAddress(address), -1) << address;
}

} // namespace
