// The settings-file grammar: tokens, lines, line ends and grammar errors.
#include "base/ini_parser.h"

#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "base/log.h"
#include "support/log_capture.h"

namespace {

// The lines of a text as "[name]", "key=value" and ";text", joined by "|",
// followed by "!message" when a grammar error stopped the parsing.
std::string parse(const std::string& text)
{
    // The lexer reads from this stream through the parser, so the stream has to outlive both.
    std::istringstream input(text);
    Ini::Parser parser(input);
    Ini::Line line;
    std::string result;
    // Lines read before a grammar error stay in the result because the catch only appends to it:
    // "a=1\r[s]\rnovalue\r" gives "a=1|[s]|!'=' expected!".
    try {
        while (parser.GetLine(line)) {
            if (!result.empty()) result += "|";
            switch (line.kind) {
            case Ini::Line::SectionHeader: result += "[" + line.name + "]"; break;
            case Ini::Line::Parameter: result += line.name + "=" + line.value; break;
            case Ini::Line::Comment: result += ";" + line.value; break;
            default: result += "?"; break;
            }
        }
    } catch (const Ini::ini_error& error) {
        // The bar is left out when no line came before the error, so a text that fails at once
        // gives just "!message".
        result += (result.empty() ? "!" : "|!") + std::string(error.what());
    }
    return result;
}

struct GrammarCase {
    const char* text;
    const char* lines;
};

TEST(IniParser, ReadsEveryKindOfLineAsTheGrammarSays)
{
    // Blanks around a name go, but a value loses only those at its end: "key = value" gives the
    // name "key" and the value " value". The first "=" splits the line, so ";", "[" and a later
    // "=" belong to the value. Blank lines give no line at all.
    const GrammarCase cases[] = {
        {"", ""},
        {"key = value\r", "key= value"},
        {"key=\r", "key="},
        {"[  my section ]\r", "[my section]"},
        {"inner key=1\r", "inner key=1"},
        {"k=a;b=c[d]e\r", "k=a;b=c[d]e"},
        {";\r", ";"},
        {"; note\r", "; note"},
        {"\r   \t \r\r[s]\r", "[s]"},
        {"  a=1  \r", "a=1"},
        {"=1\r", "!Invalid token!"},
        {"]x\r", "!Invalid token!"},
        {"[s] ;c\r", "!Invalid token!"},
        {"[s]x\r", "!Invalid token!"},
        {"[]\r", "!Section name is empty!"},
        {"[   ]\r", "!Section name is empty!"},
        {"[s\r", "!']' expected!"},
        {"[a;b]\r", "!']' expected!"},
        {"a[b=1\r", "!'=' expected!"},
        {"novalue\r", "!'=' expected!"},
        {"a=1\r[s]\rnovalue\rb=2\r", "a=1|[s]|!'=' expected!"},
    };
    for (const GrammarCase& c : cases) EXPECT_EQ(parse(c.text), c.lines) << "text: " << c.text;
}

TEST(IniParser, CrLfAndCrAndLfLineEndsAllSeparateLines)
{
    // The fourth text mixes the line ends within one input and closes without any, and its last
    // line "c=3" must still be delivered.
    const GrammarCase cases[] = {
        {"[s]\r\na=1\r\n;c\r\n", "[s]|a=1|;c"},
        {"[s]\ra=1\r;c\r", "[s]|a=1|;c"},
        {"[s]\na=1\n;c\n", "[s]|a=1|;c"},
        {"[s]\na=1\r\nb=2\rc=3", "[s]|a=1|b=2|c=3"},
        {"a=1", "a=1"},
    };
    for (const GrammarCase& c : cases) EXPECT_EQ(parse(c.text), c.lines) << "text: " << c.text;
}

TEST(IniParser, ErrorIsLoggedWithLineAndColumnBeforeItIsThrown)
{
    testing_support::LogCapture log;
    // The fourth line fails at its seventh character.
    EXPECT_EQ(parse("a=1\r\rb=2\r[name] x\r"), "a=1|b=2|!Invalid token!");
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0], "Error:ReadLine/:(Line 3 Col 7): Invalid token!");
}

TEST(IniParser, KeyWithoutEqualsIsReportedAtTheStartOfTheNextLine)
{
    testing_support::LogCapture log;
    EXPECT_EQ(parse("key\r\nx=1\r\n"), "!'=' expected!");
    EXPECT_TRUE(log.contains("(Line 1 Col 0): '=' expected!")) << log.all();
}

TEST(IniParser, LexerStartsBeforeTheFirstLineAndCountsColumns)
{
    std::istringstream input("ab = c\r");
    Ini::Lexer lexer(input);
    // Before any text is read the lexer stands on a line end at line -1, which lets the first line
    // begin like every later one.
    EXPECT_EQ(lexer.GetToken(), Ini::Lexer::EndOfLine);
    EXPECT_EQ(lexer.GetContextString(), "(Line -1 Col 0):");
    EXPECT_EQ(lexer.Token(), Ini::Lexer::EndOfLine);
    EXPECT_EQ(lexer.Token(), Ini::Lexer::TextToken);
    // A text token runs up to the next special character and keeps its trailing blank; trimming is
    // left to the parser.
    EXPECT_EQ(lexer.GetString(), "ab ");
    EXPECT_EQ(lexer.Token(), Ini::Lexer::Equals);
    EXPECT_EQ(lexer.Token(), Ini::Lexer::BlankRun);
    EXPECT_EQ(lexer.RawText(), Ini::Lexer::RawTextToken);
    EXPECT_EQ(lexer.GetString(), "c");
    EXPECT_EQ(lexer.GetContextString(), "(Line 0 Col 6):");
    EXPECT_EQ(lexer.Token(), Ini::Lexer::EndOfInput);
    EXPECT_EQ(lexer.GetContextString(), "(Line 0 Col 6):");
}

TEST(IniParser, TrimRemovesBlanksTabsAndLineEndsAtBothEnds)
{
    EXPECT_EQ(Ini::Trim(" \t\r\na b\n\r\t "), "a b");
    EXPECT_EQ(Ini::Trim(" \t\r\n"), "");
    EXPECT_EQ(Ini::Parser::Trim("x"), "x");
}

TEST(IniParser, ErrorFunctionLogsUnderTheContextAndThrows)
{
    testing_support::LogCapture log;
    Log::Context context("Outer");
    EXPECT_THROW(Ini::Error(context, "bad"), Ini::ini_error);
    // A warning logs in the same form but returns; a throw here would fail the test.
    Ini::Warning(context, "odd");
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_EQ(log.lines()[0], "Error:Outer/:bad");
    EXPECT_EQ(log.lines()[1], "Warning:Outer/:odd");
}

}  // namespace
