// Gathers the string numbers that the program's sources read from the
// strings table, so that a test can check that the shipped strings file has
// a text for each of them.
//
// A number is gathered where it reaches a strings function (ISTR_Text, Str,
// KERNEL_NumberedString, the kernel's call that reads the table through its
// upcall, or a helper that passes one of its parameters straight to one of them or
// to another such helper, as a message helper over a text helper does; every
// such parameter of a helper counts, a message's and a title's alike; a
// helper of a header is followed into the files that include it, directly or
// through other headers, and a helper of a file that its own header declares
// into the files that include that header; a template helper's arguments
// `render<&H::slot>(28, 6039)` are passed over):
// - as a literal: ISTR_Text(605);
// - through a constant of the file or of a header: `constexpr unsigned
//   kTitle = 813;` (one of several on a line too), an enumerator
//   `STR_Title = 813,`, or a table of numbers `kLabels[] = {4010, 4011}`
//   read as kLabels[i] or as the variable of `for (unsigned n : kLabels)`;
// - through a column of a table of rows: `row.name` or `n->created`, where
//   a struct of the file declares the member and an array of that struct
//   gives each row; `row.*which` takes the columns named `&Row::member` in
//   the file;
// - through a row maker: a function that puts its parameter into such a
//   member of a row of its struct (`MenuRow r; r.label = label;`), read where
//   the struct is seen, is a helper: `menuItem(6, 3162)` gives 3162.
// A constant plus an offset (kFirst + k) gives the constant only. Numbers
// that are computed otherwise are not seen.
//
// A string number holds one text, so two parts of the program that read it
// must want the same text. The scan refuses a number read in two source
// folders unless the data declares it shared: a new feature that takes a
// number another one already shows stops the build, instead of showing the
// other's text.
//
// Usage: string_ids SOURCE_DIR DATA OUTPUT
// DATA ("#" starts a comment) holds lines "empty N reason" for numbers left
// empty on purpose, which are left out of OUTPUT, "read N-M reason" for
// numbers that the code computes (a first number plus an offset), which are
// added, and "shared N-M reason" for texts that several folders show.
// OUTPUT gets one "number<TAB>where" per use, sorted by number. Exits with 1
// when the data is malformed or a number is claimed twice.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Source {
    std::string path;  // relative to the source folder
    std::string text;  // comments, string and character literals blanked
    std::set<std::string> includes;  // the "..." includes, as written
};

// The quoted includes of a file, read before its literals are blanked.
std::set<std::string> quotedIncludes(const std::string& text)
{
    std::set<std::string> found;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        const size_t hash = line.find_first_not_of(" \t");
        if (hash == std::string::npos || line[hash] != '#') continue;
        const size_t word = line.find_first_not_of(" \t", hash + 1);
        if (word == std::string::npos || line.compare(word, 7, "include") != 0) continue;
        const size_t open = line.find('"', word + 7);
        const size_t close = open == std::string::npos ? open : line.find('"', open + 1);
        if (close != std::string::npos) found.insert(line.substr(open + 1, close - open - 1));
    }
    return found;
}

struct Use {
    unsigned id;
    std::string where;
};

bool isIdentChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Comments and literals become blanks (line ends kept), so that neither a
// number in a comment nor a parenthesis in a text misleads the scan.
std::string blankCommentsAndLiterals(const std::string& in)
{
    std::string out = in;
    for (size_t i = 0; i < in.size(); ++i) {
        const char c = in[i];
        const auto blankTo = [&](size_t end) {
            for (size_t k = i; k < end && k < in.size(); ++k)
                if (out[k] != '\n') out[k] = ' ';
            i = end - 1;
        };
        if (c == '/' && i + 1 < in.size() && in[i + 1] == '/') {
            const size_t end = in.find('\n', i);
            blankTo(end == std::string::npos ? in.size() : end);
        } else if (c == '/' && i + 1 < in.size() && in[i + 1] == '*') {
            const size_t end = in.find("*/", i + 2);
            blankTo(end == std::string::npos ? in.size() : end + 2);
        } else if (c == '"' || (c == '\'' && !(i > 0 && std::isxdigit(static_cast<unsigned char>(in[i - 1]))))) {
            size_t k = i + 1;
            while (k < in.size() && in[k] != c && in[k] != '\n') k += in[k] == '\\' ? 2 : 1;
            // Keep the quotes so that a blanked literal still reads as one argument.
            blankTo(std::min(k + 1, in.size()));
            out[i] = c;
            if (k < in.size()) out[k] = c;
        }
    }
    return out;
}

std::string trim(const std::string& s)
{
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return s.substr(b, e - b);
}

// The index just past the bracket that closes the one at `open`.
size_t closing(const std::string& s, size_t open)
{
    const char o = s[open];
    const char c = o == '(' ? ')' : o == '[' ? ']' : '}';
    int depth = 0;
    for (size_t i = open; i < s.size(); ++i) {
        if (s[i] == o) ++depth;
        else if (s[i] == c && --depth == 0) return i + 1;
    }
    return s.size();
}

// Splits at the commas that are not inside brackets.
std::vector<std::string> splitTopLevel(const std::string& s, char sep = ',')
{
    std::vector<std::string> parts;
    int depth = 0;
    std::string part;
    for (char c : s) {
        if (c == '(' || c == '[' || c == '{') ++depth;
        if (c == ')' || c == ']' || c == '}') --depth;
        if (c == sep && depth == 0) {
            parts.push_back(trim(part));
            part.clear();
        } else {
            part += c;
        }
    }
    if (!trim(part).empty() || !parts.empty()) parts.push_back(trim(part));
    return parts;
}

std::optional<unsigned> literal(const std::string& s)
{
    std::string t = trim(s);
    while (!t.empty() && (t.back() == 'u' || t.back() == 'U' || t.back() == 'l' || t.back() == 'L')) t.pop_back();
    if (t.empty() || t.size() > 9 || !std::all_of(t.begin(), t.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
        return std::nullopt;
    return static_cast<unsigned>(std::stoul(t));
}

bool isIdentifier(const std::string& s)
{
    return !s.empty() && !std::isdigit(static_cast<unsigned char>(s[0])) && std::all_of(s.begin(), s.end(), isIdentChar);
}

size_t lineOf(const std::string& text, size_t at) { return 1 + std::count(text.begin(), text.begin() + at, '\n'); }

// The positions where `name` stands as a whole word.
std::vector<size_t> wordsAt(const std::string& text, const std::string& name)
{
    std::vector<size_t> at;
    for (size_t p = text.find(name); p != std::string::npos; p = text.find(name, p + 1)) {
        const bool before = p > 0 && isIdentChar(text[p - 1]);
        const bool after = p + name.size() < text.size() && isIdentChar(text[p + name.size()]);
        if (!before && !after) at.push_back(p);
    }
    return at;
}

class Scanner {
public:
    explicit Scanner(std::vector<Source> sources) : m_sources(std::move(sources))
    {
        for (const Source& s : m_sources) {
            m_byPath[s.path] = &s;
            if (isHeader(s)) m_headers.push_back(&s);
        }
        for (const Source& s : m_sources) m_reached[&s] = includedFrom(s);
        findWrappers();
    }

    std::vector<Use> scan()
    {
        for (const Source& s : m_sources) scanFile(s);
        std::sort(m_uses.begin(), m_uses.end(),
                  [](const Use& a, const Use& b) { return a.id != b.id ? a.id < b.id : a.where < b.where; });
        return m_uses;
    }

private:
    // A strings function, or a function that hands its parameter number
    // `param` to one.
    struct Wrapper {
        std::string name;
        size_t param;
        const Source* file;  // null: callable from every file
    };

    static bool directCall(const std::string& text, size_t at, std::string& name)
    {
        for (const char* f : {"ISTR_Text", "Str", "KERNEL_NumberedString"}) {
            const size_t n = std::char_traits<char>::length(f);
            if (text.compare(at, n, f) != 0 || (at > 0 && isIdentChar(text[at - 1]))) continue;
            size_t k = at + n;
            while (k < text.size() && text[k] == ' ') ++k;
            if (k >= text.size() || text[k] != '(') continue;
            // Str is a member: only SS->Str(...) or table.Str(...).
            if (f[0] == 'S' && !(at >= 1 && (text[at - 1] == '.' || (at >= 2 && text.compare(at - 2, 2, "->") == 0))))
                continue;
            name = f;
            return true;
        }
        return false;
    }

    static bool isHeader(const Source& s) { return s.path.size() > 2 && s.path.compare(s.path.size() - 2, 2, ".h") == 0; }

    // The headers that a file includes, directly or through other headers;
    // an include is written from the source folder or beside the file.
    std::set<std::string> includedFrom(const Source& s) const
    {
        std::set<std::string> seen;
        std::vector<const Source*> open{&s};
        while (!open.empty()) {
            const Source* f = open.back();
            open.pop_back();
            const size_t slash = f->path.rfind('/');
            const std::string folder = slash == std::string::npos ? std::string() : f->path.substr(0, slash + 1);
            for (const std::string& written : f->includes) {
                for (const std::string& path : {written, folder + written}) {
                    const auto found = m_byPath.find(path);
                    if (found == m_byPath.end()) continue;
                    if (seen.insert(path).second) open.push_back(found->second);
                    break;
                }
            }
        }
        return seen;
    }

    // Whether `name(` stands in a file as a whole word: a declaration in a
    // header.
    static bool declares(const Source& h, const std::string& name)
    {
        for (size_t at : wordsAt(h.text, name)) {
            size_t k = at + name.size();
            while (k < h.text.size() && h.text[k] == ' ') ++k;
            if (k < h.text.size() && h.text[k] == '(') return true;
        }
        return false;
    }

    // A file's own helpers are called in the file, a header's also in the
    // files that include it, and a file's helper that its own header (the
    // header of its name beside it) declares in the files that include that
    // header.
    bool reaches(const Wrapper& w, const Source& s) const
    {
        if (w.file == nullptr || w.file == &s) return true;
        const std::set<std::string>& reached = m_reached.at(&s);
        if (reached.count(w.file->path) != 0) return true;
        if (isHeader(*w.file)) return false;
        const std::string own = w.file->path.substr(0, w.file->path.rfind('.')) + ".h";
        const auto header = m_byPath.find(own);
        return header != m_byPath.end() && reached.count(own) != 0 && declares(*header->second, w.name);
    }

    // The wrappers whose call starts at `at` in `s` (one a parameter that
    // reaches a strings call), with the call's opening parenthesis; a
    // template's arguments may stand between the name and it.
    std::vector<const Wrapper*> wrapperCalls(const Source& s, size_t at, size_t& open) const
    {
        const std::string& t = s.text;
        if (at > 0 && isIdentChar(t[at - 1])) return {};
        if (!isIdentChar(t[at]) || std::isdigit(static_cast<unsigned char>(t[at]))) return {};
        size_t end = at;
        while (end < t.size() && isIdentChar(t[end])) ++end;
        const auto named = m_wrapperNames.find(t.substr(at, end - at));
        if (named == m_wrapperNames.end()) return {};
        size_t k = end;
        while (k < t.size() && t[k] == ' ') ++k;
        if (k < t.size() && t[k] == '<') {
            int depth = 0;
            for (; k < t.size(); ++k) {
                if (t[k] == '<') ++depth;
                else if (t[k] == '>' && --depth == 0) break;
                else if (t[k] == ';' || t[k] == '{' || t[k] == '}') return {};
            }
            ++k;
            while (k < t.size() && t[k] == ' ') ++k;
        }
        if (k >= t.size() || t[k] != '(') return {};
        open = k;
        std::vector<const Wrapper*> found;
        for (size_t index : named->second)
            if (reaches(m_wrappers[index], s)) found.push_back(&m_wrappers[index]);
        return found;
    }

    // The member of a row that an argument reads (`row.name`, `n->name`,
    // `rows[i].name`), or empty.
    static std::string memberRead(const std::string& argument)
    {
        const std::string arg = trim(argument);
        size_t k = 0;
        while (k < arg.size() && (isIdentChar(arg[k]) || arg[k] == ':')) ++k;
        if (k == 0) return {};
        std::string rest = arg.substr(k);
        if (!rest.empty() && rest[0] == '[') rest = rest.substr(closing(rest, 0));
        size_t m = rest.rfind("->", 0) == 0 ? 2 : rest.rfind(".", 0) == 0 ? 1 : 0;
        if (m == 0) return {};
        const std::string member = trim(rest.substr(m));
        return isIdentifier(member) ? member : std::string();
    }

    // Functions whose integer parameter goes straight into a strings call,
    // or into a call of such a function: a message helper over a text
    // helper over ISTR_Text is followed to its callers. Repeated until no
    // new function turns up.
    void findWrappers()
    {
        for (const Source& s : m_sources) {
            const std::string& t = s.text;
            for (size_t i = 0; i < t.size(); ++i) {
                std::string direct;
                if (!directCall(t, i, direct)) continue;
                const size_t open = t.find('(', i);
                const std::string arg = trim(t.substr(open + 1, closing(t, open) - open - 2));
                if (!isIdentifier(arg)) continue;
                addWrapperAround(s, i, arg);
            }
        }
        for (size_t known = 0; known != m_wrappers.size();) {
            known = m_wrappers.size();
            for (const Source& s : m_sources) {
                const std::string& t = s.text;
                for (size_t i = 0; i < t.size(); ++i) {
                    size_t open = 0;
                    const std::vector<const Wrapper*> calls = wrapperCalls(s, i, open);
                    if (calls.empty()) continue;
                    const std::vector<std::string> args = splitTopLevel(t.substr(open + 1, closing(t, open) - open - 2));
                    for (const Wrapper* w : calls)
                        if (w->param < args.size()) {
                            const std::string arg = args[w->param];
                            if (isIdentifier(arg)) addWrapperAround(s, i, arg);
                            else if (const std::string member = memberRead(arg); !member.empty())
                                m_readMembers[member].insert(&s);
                        }
                    i = open;
                }
            }
            addRowMakers();
        }
    }

    // The members that the strings calls read (`ISTR_Text(row.label)`).
    void collectReadMembers()
    {
        for (const Source& s : m_sources) {
            const std::string& t = s.text;
            for (size_t i = 0; i < t.size(); ++i) {
                std::string direct;
                if (!directCall(t, i, direct)) continue;
                const size_t open = t.find('(', i);
                const std::string member = memberRead(t.substr(open + 1, closing(t, open) - open - 2));
                if (!member.empty()) m_readMembers[member].insert(&s);
            }
        }
    }

    // The file that declares `struct type { ... }`, or null.
    const Source* structFile(const std::string& type) const
    {
        for (const Source& f : m_sources)
            for (size_t at : wordsAt(f.text, type)) {
                if (at < 7 || f.text.compare(at - 7, 7, "struct ") != 0) continue;
                const size_t open = f.text.find_first_not_of(" \n", at + type.size());
                if (open != std::string::npos && f.text[open] == '{') return &f;
            }
        return nullptr;
    }

    // The type of the variable `name` as declared before `at` in the
    // function body that starts at `body` (`MenuRow r;`, `Row r = *this;`).
    static std::string declaredType(const std::string& t, const std::string& name, size_t body, size_t at)
    {
        for (size_t p : wordsAt(t, name)) {
            if (p <= body || p >= at) continue;
            size_t e = p;
            while (e > body && t[e - 1] == ' ') --e;
            size_t b = e;
            while (b > body && isIdentChar(t[b - 1])) --b;
            const size_t after = t.find_first_not_of(' ', p + name.size());
            if (b == e || after == std::string::npos || std::string(";={(").find(t[after]) == std::string::npos) continue;
            const std::string type = t.substr(b, e - b);
            if (isIdentifier(type) && type != "return") return type;
        }
        return {};
    }

    // A function that puts one of its parameters into a member of a row
    // (`MenuRow r; r.label = label;`, a row maker) that the strings calls
    // read from rows of that type hands that parameter to them as a helper
    // does: its calls give the rows' numbers.
    void addRowMakers()
    {
        if (m_readMembers.empty()) collectReadMembers();
        for (const Source& s : m_sources) {
            const std::string& t = s.text;
            for (const auto& [member, readers] : m_readMembers) {
                for (size_t at : wordsAt(t, member)) {
                    const bool dot = at >= 1 && t[at - 1] == '.';
                    if (!dot) continue;
                    size_t k = at + member.size();
                    while (k < t.size() && t[k] == ' ') ++k;
                    if (k + 1 >= t.size() || t[k] != '=' || t[k + 1] == '=') continue;
                    const size_t end = t.find(';', k);
                    if (end == std::string::npos) continue;
                    const std::string value = trim(t.substr(k + 1, end - k - 1));
                    if (!isIdentifier(value)) continue;
                    size_t o = at - 1;
                    while (o > 0 && isIdentChar(t[o - 1])) --o;
                    const std::string object = t.substr(o, at - 1 - o);
                    const size_t body = t.rfind('{', o);
                    if (object.empty() || body == std::string::npos) continue;
                    const std::string type = declaredType(t, object, body, o);
                    const Source* declaring = type.empty() ? nullptr : structFile(type);
                    if (declaring == nullptr) continue;
                    const bool readAsRow = std::any_of(readers.begin(), readers.end(), [&](const Source* r) {
                        return r == declaring || m_reached.at(r).count(declaring->path) != 0;
                    });
                    if (readAsRow) addWrapperAround(s, at, value);
                }
            }
        }
    }

    // The function definition that holds position `at`, when one of its
    // parameters is `param`.
    void addWrapperAround(const Source& s, size_t at, const std::string& param)
    {
        const std::string& t = s.text;
        // The nearest "name(params) ... {" before the call whose body holds it.
        for (size_t brace = t.rfind('{', at); brace != std::string::npos && brace > 0; brace = t.rfind('{', brace - 1)) {
            if (closing(t, brace) < at) continue;
            size_t close = t.find_last_not_of(" \n\t\r", brace - 1);
            if (close == std::string::npos) return;
            if (t.compare(close > 4 ? close - 4 : 0, 5, "const") == 0) close = t.find_last_not_of(" \n\t\r", close - 5);
            if (t[close] != ')') continue;
            int depth = 0;
            size_t open = close;
            for (; open > 0; --open) {
                if (t[open] == ')') ++depth;
                if (t[open] == '(' && --depth == 0) break;
            }
            size_t nameEnd = open;
            while (nameEnd > 0 && t[nameEnd - 1] == ' ') --nameEnd;
            size_t nameBegin = nameEnd;
            while (nameBegin > 0 && isIdentChar(t[nameBegin - 1])) --nameBegin;
            const std::string name = t.substr(nameBegin, nameEnd - nameBegin);
            if (name.empty() || name == "if" || name == "for" || name == "while" || name == "switch") return;
            const std::vector<std::string> params = splitTopLevel(t.substr(open + 1, close - open - 1));
            for (size_t k = 0; k < params.size(); ++k) {
                // A default value is not part of the name.
                const std::string p = trim(params[k].substr(0, params[k].find('=')));
                const bool integer = p.find("int") != std::string::npos || p.find("unsigned") != std::string::npos ||
                                     p.find("short") != std::string::npos || p.find("long") != std::string::npos;
                if (integer && p.size() > param.size() && p.compare(p.size() - param.size(), param.size(), param) == 0 &&
                    !isIdentChar(p[p.size() - param.size() - 1])) {
                    // Names of the folder's public prefix style reach every file.
                    const bool shared = name.find('_') != std::string::npos && std::isupper(static_cast<unsigned char>(name[0]));
                    const Source* file = shared ? nullptr : &s;
                    const bool known = std::any_of(m_wrappers.begin(), m_wrappers.end(), [&](const Wrapper& w) {
                        return w.name == name && w.param == k && w.file == file;
                    });
                    if (!known) {
                        m_wrapperNames[name].push_back(m_wrappers.size());
                        m_wrappers.push_back({name, k, file});
                    }
                }
            }
            return;
        }
    }

    void scanFile(const Source& s)
    {
        const std::string& t = s.text;
        for (size_t i = 0; i < t.size(); ++i) {
            if (i > 0 && isIdentChar(t[i - 1])) continue;
            std::string name;
            std::vector<size_t> params;
            size_t open = 0;
            if (directCall(t, i, name)) {
                params.push_back(0);
                open = t.find('(', i);
            } else {
                for (const Wrapper* w : wrapperCalls(s, i, open)) params.push_back(w->param);
                if (params.empty()) continue;
            }
            const size_t end = closing(t, open);
            const std::vector<std::string> args = splitTopLevel(t.substr(open + 1, end - open - 2));
            std::set<unsigned> ids;
            for (size_t param : params)
                if (param < args.size()) resolveArgument(s, args[param], ids, 0, open);
            const std::string where = s.path + ":" + std::to_string(lineOf(t, i));
            for (unsigned id : ids)
                if (id != 0) m_uses.push_back({id, where});
            i = open;
        }
    }

    // The range of the range-for whose variable `name` a call at `at` is
    // in (`for (unsigned item : kItems) ISTR_Text(item);`), or empty.
    static std::string rangeOf(const Source& s, const std::string& name, size_t at)
    {
        const std::string& t = s.text;
        std::string range;
        for (size_t p : wordsAt(t, name)) {
            if (p >= at) break;
            size_t k = p + name.size();
            while (k < t.size() && t[k] == ' ') ++k;
            if (k + 1 >= t.size() || t[k] != ':' || t[k + 1] == ':') continue;
            int depth = 0;
            size_t paren = p;
            while (paren > 0) {
                --paren;
                if (t[paren] == ')') ++depth;
                else if (t[paren] == '(' && depth-- == 0) break;
            }
            size_t word = paren;
            while (word > 0 && t[word - 1] == ' ') --word;
            if (word < 3 || t.compare(word - 3, 3, "for") != 0 || (word > 3 && isIdentChar(t[word - 4]))) continue;
            const size_t close = closing(t, paren);
            if (close > at) continue;
            const size_t body = t.find_first_not_of(" \n\t\r", close);
            const size_t bodyEnd = body != std::string::npos && t[body] == '{' ? closing(t, body) : t.find(';', close);
            if (bodyEnd == std::string::npos || bodyEnd < at) continue;
            range = trim(t.substr(k + 1, close - 1 - (k + 1)));
        }
        return range;
    }

    void resolveArgument(const Source& s, std::string arg, std::set<unsigned>& ids, int depth,
                         size_t at = std::string::npos)
    {
        arg = trim(arg);
        if (arg.empty() || depth > 8) return;
        while (arg.front() == '(' && closing(arg, 0) == arg.size()) arg = trim(arg.substr(1, arg.size() - 2));
        if (arg.empty()) return;
        // Both branches of a choice, nested choices included: what follows
        // the first "?" holds the branches, split at the ":" that has no "?"
        // of its own open.
        if (const size_t ask = topLevelAt(arg, '?'); ask != std::string::npos) {
            const std::string branches = arg.substr(ask + 1);
            int open = 0, depthHere = 0;
            for (size_t i = 0; i < branches.size(); ++i) {
                const char c = branches[i];
                if (c == '(' || c == '[' || c == '{') ++depthHere;
                if (c == ')' || c == ']' || c == '}') --depthHere;
                if (depthHere != 0) continue;
                if (c == '?') ++open;
                if (c == ':' && !(i + 1 < branches.size() && branches[i + 1] == ':') && !(i > 0 && branches[i - 1] == ':')) {
                    if (open > 0) {
                        --open;
                        continue;
                    }
                    resolveArgument(s, branches.substr(0, i), ids, depth + 1);
                    resolveArgument(s, branches.substr(i + 1), ids, depth + 1);
                    return;
                }
            }
            return;
        }
        // A cast gives what it casts.
        for (const char* cast : {"static_cast<", "unsigned(", "short(", "int(", "long("}) {
            const size_t n = std::char_traits<char>::length(cast);
            if (arg.compare(0, n, cast) != 0) continue;
            size_t open = cast[n - 1] == '(' ? n - 1 : arg.find('(', n);
            if (open == std::string::npos || closing(arg, open) != arg.size()) break;
            resolveArgument(s, arg.substr(open + 1, arg.size() - open - 2), ids, depth + 1);
            return;
        }
        if (const auto n = literal(arg)) {
            ids.insert(*n);
            return;
        }
        while (arg.front() == '(' && closing(arg, 0) == arg.size()) arg = trim(arg.substr(1, arg.size() - 2));
        // A first number plus an offset gives the first number.
        {
            const std::vector<std::string> terms = splitTopLevel(arg, '+');
            if (terms.size() >= 2) {
                resolveArgument(s, terms[0], ids, depth + 1);
                return;
            }
        }
        // The leading name: a constant, a table, or a row's member.
        size_t k = 0;
        while (k < arg.size() && (isIdentChar(arg[k]) || arg[k] == ':')) ++k;
        std::string head = arg.substr(0, k);
        if (const size_t colons = head.rfind("::"); colons != std::string::npos) head = head.substr(colons + 2);
        if (!isIdentifier(head)) return;
        const std::string rest = trim(arg.substr(k));
        if (rest.rfind("->", 0) == 0 || (rest.rfind(".", 0) == 0)) {
            std::string member = trim(rest.substr(rest[0] == '.' ? 1 : 2));
            if (!member.empty() && member[0] == '*') {
                resolvePointerToMember(s, trim(member.substr(1)), ids, depth);
                return;
            }
            size_t m = 0;
            while (m < member.size() && isIdentChar(member[m])) ++m;
            resolveColumn(s, member.substr(0, m), ids, depth);
            return;
        }
        // A row of a table by index: the column of its member.
        if (!rest.empty() && rest[0] == '[') {
            const std::string after = trim(rest.substr(closing(rest, 0)));
            if (after.rfind(".", 0) == 0 || after.rfind("->", 0) == 0) {
                const std::string member = trim(after.substr(after[0] == '.' ? 1 : 2));
                size_t m = 0;
                while (m < member.size() && isIdentChar(member[m])) ++m;
                const size_t before = ids.size();
                resolveColumn(s, member.substr(0, m), ids, depth);
                if (ids.size() > before) return;
                // A table of an unnamed struct: every number of its rows.
            }
        }
        if (!rest.empty() && rest[0] != '[' && rest[0] != '+' && rest[0] != '-') return;
        if (rest.empty() && at != std::string::npos) {
            if (const std::string range = rangeOf(s, head, at); !range.empty()) {
                resolveArgument(s, range, ids, depth + 1);
                return;
            }
        }
        resolveConstant(s, head, ids, depth);
    }

    // The first place of `c` outside brackets, or npos.
    static size_t topLevelAt(const std::string& text, char c)
    {
        int depth = 0;
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '(' || text[i] == '[' || text[i] == '{') ++depth;
            if (text[i] == ')' || text[i] == ']' || text[i] == '}') --depth;
            if (text[i] == c && depth == 0) return i;
        }
        return std::string::npos;
    }

    // The files a name is looked up in: the file itself, then every header.
    std::vector<const Source*> lookIn(const Source& s) const
    {
        std::vector<const Source*> files{&s};
        for (const Source* h : m_headers)
            if (h != &s) files.push_back(h);
        return files;
    }

    void resolveConstant(const Source& s, const std::string& name, std::set<unsigned>& ids, int depth)
    {
        for (const Source* f : lookIn(s)) {
            const std::string& t = f->text;
            for (size_t at : wordsAt(t, name)) {
                size_t k = at + name.size();
                while (k < t.size() && std::isspace(static_cast<unsigned char>(t[k]))) ++k;
                while (k < t.size() && t[k] == '[') {
                    k = closing(t, k);
                    while (k < t.size() && std::isspace(static_cast<unsigned char>(t[k]))) ++k;
                }
                if (k >= t.size() || t[k] != '=' || (k + 1 < t.size() && t[k + 1] == '=')) continue;
                ++k;
                while (k < t.size() && std::isspace(static_cast<unsigned char>(t[k]))) ++k;
                if (t[k] == '{') {
                    const size_t end = closing(t, k);
                    collectNumbers(*f, t.substr(k, end - k), ids, depth);
                } else {
                    size_t end = k;
                    while (end < t.size() && t[end] != ';' && t[end] != ',' && t[end] != '}' && t[end] != '\n') ++end;
                    resolveArgument(*f, t.substr(k, end - k), ids, depth + 1);
                }
                return;
            }
        }
    }

    // Every number of an initializer, and what its names stand for.
    void collectNumbers(const Source& s, const std::string& init, std::set<unsigned>& ids, int depth)
    {
        for (const std::string& item : splitTopLevel(init.substr(1, init.size() - 2))) {
            if (!item.empty() && item[0] == '{') collectNumbers(s, item, ids, depth);
            else resolveArgument(s, item, ids, depth + 1);
        }
    }

    // The column of `member` in every table of a struct that declares it.
    void resolveColumn(const Source& s, const std::string& member, std::set<unsigned>& ids, int depth)
    {
        const std::string& t = s.text;
        for (size_t at = t.find("struct "); at != std::string::npos; at = t.find("struct ", at + 1)) {
            if (at > 0 && isIdentChar(t[at - 1])) continue;
            size_t k = at + 7;
            while (k < t.size() && t[k] == ' ') ++k;
            size_t e = k;
            while (e < t.size() && isIdentChar(t[e])) ++e;
            const std::string type = t.substr(k, e - k);
            const size_t open = t.find_first_of("{;", e);
            if (type.empty() || open == std::string::npos || t[open] != '{') continue;
            const std::vector<std::string> members = memberNames(t.substr(open + 1, closing(t, open) - open - 2));
            const auto column = std::find(members.begin(), members.end(), member);
            if (column != members.end()) collectColumn(s, type, static_cast<size_t>(column - members.begin()), ids, depth);
        }
    }

    // `row.*which`: the members that the file names as `&Type::member`.
    void resolvePointerToMember(const Source& s, const std::string& pointer, std::set<unsigned>& ids, int depth)
    {
        const std::string& t = s.text;
        for (size_t at : wordsAt(t, pointer)) {
            const size_t star = t.rfind("::*", at);
            if (star == std::string::npos || star + 3 + t.substr(star + 3, at - star - 3).size() != at) continue;
            size_t b = star;
            while (b > 0 && isIdentChar(t[b - 1])) --b;
            const std::string type = t.substr(b, star - b);
            const std::string prefix = "&" + type + "::";
            for (size_t p = t.find(prefix); p != std::string::npos; p = t.find(prefix, p + 1)) {
                size_t e = p + prefix.size();
                while (e < t.size() && isIdentChar(t[e])) ++e;
                resolveColumn(s, t.substr(p + prefix.size(), e - p - prefix.size()), ids, depth);
            }
            return;
        }
    }

    static std::vector<std::string> memberNames(const std::string& body)
    {
        std::vector<std::string> names;
        for (const std::string& decl : splitTopLevel(body, ';')) {
            if (decl.empty() || decl.find('(') != std::string::npos) continue;
            for (std::string d : splitTopLevel(decl)) {
                d = trim(d.substr(0, std::min(d.find('='), d.find('{'))));
                size_t e = d.size();
                while (e > 0 && !isIdentChar(d[e - 1])) --e;
                size_t b = e;
                while (b > 0 && isIdentChar(d[b - 1])) --b;
                names.push_back(d.substr(b, e - b));
            }
        }
        return names;
    }

    void collectColumn(const Source& s, const std::string& type, size_t column, std::set<unsigned>& ids, int depth)
    {
        const std::string& t = s.text;
        for (size_t at : wordsAt(t, type)) {
            size_t k = at + type.size();
            while (k < t.size() && t[k] == ' ') ++k;
            size_t e = k;
            while (e < t.size() && isIdentChar(t[e])) ++e;
            if (e == k) continue;
            size_t b = e;
            while (b < t.size() && t[b] == ' ') ++b;
            if (b >= t.size() || t[b] != '[') continue;
            const size_t eq = t.find_first_not_of(" \n", closing(t, b));
            if (eq == std::string::npos || t[eq] != '=') continue;
            const size_t open = t.find('{', eq);
            const std::string init = t.substr(open + 1, closing(t, open) - open - 2);
            for (const std::string& row : splitTopLevel(init)) {
                if (row.empty() || row[0] != '{') continue;
                const std::vector<std::string> cells = splitTopLevel(row.substr(1, row.size() - 2));
                if (column < cells.size()) resolveArgument(s, cells[column], ids, depth + 1);
            }
        }
    }

    std::vector<Source> m_sources;
    std::vector<const Source*> m_headers;
    std::map<std::string, const Source*> m_byPath;
    std::map<const Source*, std::set<std::string>> m_reached;  // a file -> the headers it includes
    std::map<std::string, std::set<const Source*>> m_readMembers;  // a row's member the strings calls read -> the files
    std::vector<Wrapper> m_wrappers;
    std::map<std::string, std::vector<size_t>> m_wrapperNames;  // name -> its entries of m_wrappers
    std::vector<Use> m_uses;
};

std::vector<Source> readSources(const fs::path& root)
{
    std::vector<Source> sources;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        sources.push_back(
            {fs::relative(entry.path(), root).generic_string(), blankCommentsAndLiterals(text), quotedIncludes(text)});
    }
    std::sort(sources.begin(), sources.end(), [](const Source& a, const Source& b) { return a.path < b.path; });
    return sources;
}

struct Data {
    std::set<unsigned> empty;   // read, left empty on purpose
    std::set<unsigned> shared;  // read in several folders, one text for all
    std::vector<Use> computed;  // read through an offset the scan cannot follow
};

// The tool's data. Every line carries its reason.
bool readData(const std::string& path, Data& data)
{
    std::error_code error;
    std::ifstream in;
    if (fs::is_regular_file(path, error)) in.open(path);
    if (!in) {
        std::cerr << "string_ids: cannot read " << path << "\n";
        return false;
    }
    std::string line;
    for (size_t number = 1; std::getline(in, line); ++number) {
        line = trim(line.substr(0, line.find('#')));
        if (line.empty()) continue;
        std::istringstream fields(line);
        std::string kind, range, reason;
        fields >> kind >> range;
        std::getline(fields, reason);
        unsigned first = 0, last = 0;
        const size_t dash = range.find('-');
        const auto a = literal(range.substr(0, dash));
        const auto b = dash == std::string::npos ? a : literal(range.substr(dash + 1));
        if (a && b) first = *a, last = *b;
        if ((kind != "empty" && kind != "read" && kind != "shared") || first == 0 || last < first ||
            trim(reason).empty()) {
            std::cerr << path << ":" << number
                      << ": expected \"empty N reason\", \"read N-M reason\" or \"shared N-M reason\"\n";
            return false;
        }
        for (unsigned id = first; id <= last; ++id) {
            if (kind == "empty") data.empty.insert(id);
            else if (kind == "shared") data.shared.insert(id);
            else data.computed.push_back({id, path + ":" + std::to_string(number)});
        }
    }
    return true;
}

// The folder of a use ("document" for "document/journal.cpp:12").
std::string folderOf(const Use& u)
{
    const std::string file = u.where.substr(0, u.where.rfind(':'));
    const size_t slash = file.rfind('/');
    return slash == std::string::npos ? std::string() : file.substr(0, slash);
}

// False, with a message per number, when a number that is not declared
// shared is read in two folders.
bool claimedOnce(const std::vector<Use>& uses, const std::set<unsigned>& shared, const std::string& dataPath)
{
    std::map<unsigned, std::map<std::string, std::string>> byFolder;  // number -> folder -> first use
    for (const Use& u : uses)
        if (!shared.count(u.id)) byFolder[u.id].emplace(folderOf(u), u.where);
    bool once = true;
    for (const auto& [id, folders] : byFolder) {
        if (folders.size() < 2) continue;
        const auto first = folders.begin();
        const auto second = std::next(first);
        std::cerr << "string_ids: string " << id << " is read at " << first->second << " and at " << second->second
                  << ": give one of them a number of its own, or declare the text common to both with \"shared "
                  << id << " reason\" in " << dataPath << "\n";
        once = false;
    }
    return once;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::cerr << "usage: string_ids SOURCE_DIR EXCEPTIONS OUTPUT\n";
        return 2;
    }
    std::error_code error;
    if (!fs::is_directory(argv[1], error)) {
        std::cerr << "string_ids: " << argv[1] << " is not a folder\n";
        return 1;
    }
    Data data;
    if (!readData(argv[2], data)) return 1;
    const std::vector<Use> scanned = Scanner(readSources(argv[1])).scan();
    if (!claimedOnce(scanned, data.shared, argv[2])) return 1;
    std::vector<Use> uses = data.computed;
    uses.insert(uses.end(), scanned.begin(), scanned.end());
    std::stable_sort(uses.begin(), uses.end(), [](const Use& a, const Use& b) { return a.id < b.id; });
    std::ostringstream out;
    for (const Use& u : uses)
        if (!data.empty.count(u.id)) out << u.id << '\t' << u.where << '\n';
    const std::string temp = std::string(argv[3]) + ".part";
    {
        std::ofstream file(temp, std::ios::binary | std::ios::trunc);
        file << out.str();
        if (!file.flush()) {
            std::cerr << "string_ids: cannot write " << argv[3] << "\n";
            return 1;
        }
    }
    fs::rename(temp, argv[3], error);
    if (error) {
        std::cerr << "string_ids: cannot write " << argv[3] << "\n";
        return 1;
    }
    return 0;
}
