// The grammar of the settings files: a lexer that cuts the text into tokens
// line by line, and a parser that turns them into one typed line at a time.
//
// A line ends at a carriage return, a line feed or the pair CR LF, so files
// from any editor read alike. A line is trimmed of " \t\r\n"; empty lines
// are skipped; ";" starts a comment line; "[name]" a section header;
// "key=value" a parameter whose value is everything after the first "="
// unchanged. No quoting, escapes, continuation lines or trailing comments.
#pragma once

#include <istream>
#include <stdexcept>
#include <string>

namespace Log {
class Context;
}

namespace Ini {

// The library's exception; it never leaves the ini-file handle.
class ini_error : public std::runtime_error {
public:
    explicit ini_error(const std::string& message) : std::runtime_error(message) {}
};

// One line of a file: a section header, a parameter or a comment.
struct Line {
    enum Kind { None = 0, SectionHeader = 1, Parameter = 2, Comment = 3 };
    Kind kind = None;
    std::string name;   // section name or key
    std::string value;  // parameter value or comment text
};

class Lexer {
public:
    // Token kinds; the four punctuation tokens carry their character code.
    enum TokenKind {
        BlankRun = 0,
        TextToken = 1,
        RawTextToken = 2,
        EndOfInput = 3,
        EndOfLine = 4,
        Equals = '=',
        Semicolon = ';',
        OpenBracket = '[',
        CloseBracket = ']',
    };

    explicit Lexer(std::istream& input);
    virtual ~Lexer() = default;

    // Loads the next trimmed line; EndOfLine, or EndOfInput at the end.
    int _GetLine();
    // The next token of the current line; loads the next line when this one
    // is used up and returns what _GetLine returns.
    int Token();
    // The rest of the current line as one raw-text token; loads the next
    // line instead when nothing is left.
    int RawText();

    const std::string& GetString() const { return m_text; }
    int GetToken() const { return m_kind; }
    // "(Line n Col m):", lines counted from 0.
    std::string GetContextString() const;
    int LineNumber() const { return m_lineNumber; }
    // Consumes the rest of the current line.
    void DropLine() { m_pos = m_line.size(); m_text.clear(); m_kind = EndOfLine; }

private:
    std::istream& m_input;
    std::string m_line;
    std::string::size_type m_pos = 0;
    std::string m_text;
    int m_kind = EndOfLine;
    int m_lineNumber = -1;
    int m_column = 0;
};

class Parser : public Lexer {
public:
    explicit Parser(std::istream& input) : Lexer(input) {}

    // Concatenated text and blank-run tokens, trimmed; reads a token first
    // when `readFirst` is set.
    std::string Text(bool readFirst);
    // The rest of the line, then reads the next token; "" when nothing was
    // left on the line.
    std::string RawText(bool trim);
    // The next non-empty line; false at the end of the input. A grammar
    // error is logged with its position and thrown as ini_error.
    bool GetLine(Line& line);
    // After GetLine threw: drops what is left of the bad line, so that the
    // next GetLine starts at the line after it (a line the parser already
    // looked ahead to is kept).
    void SkipBadLine();
    // The line, counted from 1, on which the statement of the last GetLine
    // began.
    int StatementLine() const { return m_statementLine + 1; }
    // While quiet, grammar errors are thrown without being logged (a file
    // full of them would otherwise flood the log).
    void SetQuiet(bool quiet) { m_quiet = quiet; }

    static std::string Trim(const std::string& text);

private:
    [[noreturn]] void fail(const std::string& message) const;

    int m_statementLine = 0;
    bool m_quiet = false;
};

std::string Trim(const std::string& text);
// The lexer's position text, a blank and the message.
std::string _ComposeMessage(const Lexer& lexer, const std::string& message);
// Logs the message as an error under the context and throws it.
[[noreturn]] void Error(Log::Context& context, const std::string& message);
void Warning(Log::Context& context, const std::string& message);

}  // namespace Ini
