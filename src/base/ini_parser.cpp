// The settings-file lexer and parser.
#include "base/ini_parser.h"

#include "base/log.h"

#include <cctype>
#include <cstring>

namespace Ini {

namespace {

// This set is fixed, while isBlank follows the locale. A form feed at the edge of a line can
// therefore survive trimming and reach the parser as a BlankRun.
const char* const kTrimSet = " \t\r\n";

bool isPunctuation(char c) { return c == '=' || c == ';' || c == '[' || c == ']'; }

// White space as the current character-classification locale sees it.
bool isBlank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

}  // namespace

std::string Trim(const std::string& text)
{
    const auto first = text.find_first_not_of(kTrimSet);
    if (first == std::string::npos) return std::string();
    const auto last = text.find_last_not_of(kTrimSet);
    return text.substr(first, last - first + 1);
}

std::string Parser::Trim(const std::string& text) { return Ini::Trim(text); }

std::string _ComposeMessage(const Lexer& lexer, const std::string& message)
{
    return lexer.GetContextString() + " " + message;
}

void Error(Log::Context& context, const std::string& message)
{
    context.Error(message);
    throw ini_error(message);
}

void Warning(Log::Context& context, const std::string& message) { context.Warning(message); }

// Keeps only a reference, so the stream must outlive the lexer. Nothing is read until the first
// token is asked for.
Lexer::Lexer(std::istream& input) : m_input(input) {}

int Lexer::_GetLine()
{
    std::streambuf* buffer = m_input.rdbuf();
    // sgetc only peeks, so a line end at the very end of the file adds no empty line after it. The
    // old line stays used up, so later calls report EndOfInput again.
    if (!buffer || buffer->sgetc() == std::char_traits<char>::eof()) {
        m_input.setstate(std::ios::eofbit);
        m_text.clear();
        m_kind = EndOfInput;
        return m_kind;
    }
    // CR, LF and CR LF all end a line: CR-only files (the classic form),
    // CR LF files (what the writer produces) and LF-only files (any Linux
    // editor) read alike.
    m_line.clear();
    for (;;) {
        const int c = buffer->sbumpc();
        if (c == std::char_traits<char>::eof() || c == '\n') break;
        if (c == '\r') {
            if (buffer->sgetc() == '\n') buffer->sbumpc();
            break;
        }
        m_line.push_back(static_cast<char>(c));
    }
    const auto last = m_line.find_last_not_of(kTrimSet);
    m_line.erase(last == std::string::npos ? 0 : last + 1);
    m_line.erase(0, m_line.find_first_not_of(kTrimSet));
    m_pos = 0;
    ++m_lineNumber;
    // Columns count from the trimmed text, so indentation is not included.
    m_column = 0;
    m_text.clear();
    m_kind = EndOfLine;
    return m_kind;
}

int Lexer::Token()
{
    // EndOfLine means that the next line is already loaded but still unread, and LineNumber has
    // moved on to it.
    if (m_pos >= m_line.size()) return _GetLine();
    const char c = m_line[m_pos++];
    ++m_column;
    m_text.assign(1, c);
    if (isPunctuation(c)) {
        m_kind = static_cast<unsigned char>(c);
        return m_kind;
    }
    // A text run stops only at punctuation and keeps inner blanks: "a b=c" gives "a b", "=" and
    // "c".
    const std::string::size_type start = m_pos;
    if (isBlank(c)) {
        while (m_pos < m_line.size() && isBlank(m_line[m_pos])) ++m_pos;
        m_kind = BlankRun;
    } else {
        while (m_pos < m_line.size() && !isPunctuation(m_line[m_pos])) ++m_pos;
        m_kind = TextToken;
    }
    m_text.append(m_line, start, m_pos - start);
    m_column += static_cast<int>(m_pos - start);
    return m_kind;
}

int Lexer::RawText()
{
    if (m_pos >= m_line.size()) return _GetLine();
    m_text.assign(m_line, m_pos, std::string::npos);
    m_column += static_cast<int>(m_line.size() - m_pos);
    m_pos = m_line.size();
    m_kind = RawTextToken;
    return m_kind;
}

std::string Lexer::GetContextString() const
{
    return "(Line " + std::to_string(m_lineNumber) + " Col " + std::to_string(m_column) + "):";
}

// Leaves the first token of another kind as the current one, for the caller to check.
std::string Parser::Text(bool readFirst)
{
    if (readFirst) Token();
    std::string text;
    while (GetToken() == TextToken || GetToken() == BlankRun) {
        text += GetString();
        Token();
    }
    return Ini::Trim(text);
}

std::string Parser::RawText(bool trim)
{
    // For "key=" nothing is left, so the lexer has already loaded the next line. Another Token()
    // here would eat into that line.
    if (Lexer::RawText() != RawTextToken) return std::string();
    std::string text = GetString();
    Token();
    return trim ? Ini::Trim(text) : text;
}

void Parser::fail(const std::string& message) const
{
    // The context is opened only here, where something is logged: a
    // context per line would cost more than the parsing itself.
    if (!m_quiet) {
        Log::Context context("ReadLine");
        context.Error(_ComposeMessage(*this, message));
    }
    throw ini_error(message);
}

bool Parser::GetLine(Line& line)
{
    while (GetToken() == EndOfLine || GetToken() == BlankRun) Token();
    // Noted before parsing, because a complete statement looks ahead and advances LineNumber.
    m_statementLine = LineNumber();
    switch (GetToken()) {
    case EndOfInput:
        return false;
    case Semicolon:
        line.kind = Line::Comment;
        line.name.clear();
        line.value = RawText(false);
        break;
    case OpenBracket:
        line.kind = Line::SectionHeader;
        line.name = Text(true);
        line.value.clear();
        if (GetToken() != CloseBracket) fail("']' expected!");
        if (line.name.empty()) fail("Section name is empty!");
        // Steps past the bracket. "[a]" yields EndOfLine here, while "[a]b" yields text and fails
        // the check below.
        Token();
        break;
    case TextToken:
        line.kind = Line::Parameter;
        line.name = Text(false);
        if (GetToken() != Equals) fail("'=' expected!");
        line.value = RawText(false);
        break;
    default:
        fail("Invalid token!");
    }
    if (GetToken() != EndOfLine && GetToken() != EndOfInput) fail("Invalid token!");
    return true;
}

void Parser::SkipBadLine()
{
    // A statement that ran to its line's end has already loaded the next
    // line, which is still unread.
    if (LineNumber() == m_statementLine) DropLine();
}

}  // namespace Ini
