// Lists every slot of the program's hook tables for the application's test:
// each struct of src/ whose name ends in Hooks, Upcalls, Makers, Readers or
// Fields, its function-pointer members (written out, as std::function, or
// through a type alias of either) and the accessor that returns the one
// table. Writes a C++ source with one entry per slot that answers
// whether the slot is filled, so that a slot added to a header later is
// checked without anyone adding it to a list.
//   hook_slots <src folder> <output .cpp>
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Table {
    std::string header; // relative to src/
    std::string name;
    std::string accessor;
    std::vector<std::string> slots;
};

bool endsWithTableSuffix(const std::string& name)
{
    for (const char* suffix : {"Hooks", "Upcalls", "Makers", "Readers", "Fields"}) {
        const std::string s = suffix;
        if (name.size() > s.size() && name.compare(name.size() - s.size(), s.size(), s) == 0) return true;
    }
    return false;
}

// The text without comments and string literals, so that braces and
// pointers inside them do not count.
std::string stripComments(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text.compare(i, 2, "//") == 0) {
            while (i < text.size() && text[i] != '\n') ++i;
            out += '\n';
        } else if (text.compare(i, 2, "/*") == 0) {
            const size_t end = text.find("*/", i + 2);
            i = end == std::string::npos ? text.size() : end + 1;
            out += ' ';
        } else if (text[i] == '"') {
            out += '"';
            for (++i; i < text.size() && text[i] != '"'; ++i)
                if (text[i] == '\\') ++i;
            out += '"';
        } else {
            out += text[i];
        }
    }
    return out;
}

bool isNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Names that stand for a callable type, gathered from every header:
// `using X = R (*)(...)`, `typedef R (*X)(...)` and `using X =
// std::function<...>` make a member `X name` a slot; `using X = R(...)`, a
// function type, makes `X* name` one.
struct CallableAliases {
    std::set<std::string> pointers;   // members of the type itself are slots
    std::set<std::string> functions;  // pointers to the type are slots
};

void gatherAliases(const std::string& text, CallableAliases& aliases)
{
    static const std::regex usingAlias(R"(\busing\s+(\w+)\s*=\s*([^;]*);)");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), usingAlias); it != std::sregex_iterator(); ++it) {
        const std::string name = (*it)[1];
        const std::string type = (*it)[2];
        static const std::regex pointer(R"(\(\s*\*\s*\))");
        if (type.find("std::function<") != std::string::npos || std::regex_search(type, pointer))
            aliases.pointers.insert(name);
        else if (type.find('(') != std::string::npos)
            aliases.functions.insert(name);
    }
    static const std::regex typedefPointer(R"(\btypedef\s[^;()]*\(\s*\*\s*(\w+)\s*\)\s*\([^;]*;)");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), typedefPointer); it != std::sregex_iterator(); ++it)
        aliases.pointers.insert((*it)[1]);
}

// A member declaration "Alias name = ...;" or "Alias* name;" whose type is a
// callable alias: the member's name, or "" for anything else.
std::string aliasSlot(std::string declaration, const CallableAliases& aliases)
{
    declaration = declaration.substr(0, std::min(declaration.find('='), declaration.find('{')));
    static const std::regex member(R"(^\s*(?:const\s+)?((?:\w+\s*::\s*)*)(\w+)\s*(\*?)\s*(?:const\s+)?(\w+)\s*$)");
    std::smatch m;
    if (!std::regex_match(declaration, m, member)) return "";
    const std::string type = m[2];
    const bool pointer = m[3].length() > 0;
    if ((!pointer && aliases.pointers.count(type)) || (pointer && aliases.functions.count(type))) return m[4];
    return "";
}

// The function members at the body's own level: pointers "(*name)",
// "std::function<...> name" and members of a callable alias.
std::vector<std::string> slotsOf(const std::string& body, const CallableAliases& aliases)
{
    std::vector<std::string> slots;
    // Declarations at the body's own level, for the aliases.
    {
        int level = 0;
        std::string declaration;
        for (const char c : body) {
            if (c == '{' || c == '(') ++level;
            if (c == '}' || c == ')') --level;
            if (c == ';' && level == 0) {
                const std::string name = aliasSlot(declaration, aliases);
                if (!name.empty()) slots.push_back(name);
                declaration.clear();
            } else if (c == '}' && level == 0 && declaration.find('(') != std::string::npos) {
                declaration.clear();  // the end of a member function's body
            } else {
                declaration += c;
            }
        }
    }
    int depth = 0;
    static const std::string function = "std::function<";
    for (size_t i = 0; i < body.size(); ++i) {
        const char c = body[i];
        if (c == '{') ++depth;
        else if (c == '}') --depth;
        else if (depth == 0 && body.compare(i, function.size(), function) == 0 && (i == 0 || !isNameChar(body[i - 1]))) {
            size_t j = i + function.size();
            for (int angle = 1; j < body.size() && angle > 0; ++j) {
                if (body[j] == '<') ++angle;
                else if (body[j] == '>') --angle;
            }
            while (j < body.size() && std::isspace(static_cast<unsigned char>(body[j]))) ++j;
            const size_t start = j;
            while (j < body.size() && isNameChar(body[j])) ++j;
            if (j > start) slots.push_back(body.substr(start, j - start));
            i = j;
        } else if (depth == 0 && c == '(' && i + 1 < body.size() && body[i + 1] == '*') {
            size_t j = i + 2;
            while (j < body.size() && std::isspace(static_cast<unsigned char>(body[j]))) ++j;
            const size_t start = j;
            while (j < body.size() && (std::isalnum(static_cast<unsigned char>(body[j])) || body[j] == '_')) ++j;
            while (j < body.size() && std::isspace(static_cast<unsigned char>(body[j]))) ++j;
            if (j > start && j < body.size() && body[j] == ')') {
                std::string name = body.substr(start, j - start);
                name.erase(std::remove_if(name.begin(), name.end(), [](char ch) { return std::isspace(static_cast<unsigned char>(ch)); }),
                           name.end());
                slots.push_back(name);
            }
        }
    }
    return slots;
}

std::string readStripped(const fs::path& file)
{
    std::ifstream in(file);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return stripComments(buffer.str());
}

void scan(const fs::path& root, const fs::path& file, const CallableAliases& aliases, std::vector<Table>& tables)
{
    const std::string text = readStripped(file);
    static const std::regex head(R"((^|\n)\s*struct\s+(\w+)\s*\{)");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), head); it != std::sregex_iterator(); ++it) {
        const std::string name = (*it)[2];
        if (!endsWithTableSuffix(name)) continue;
        size_t i = static_cast<size_t>(it->position(0) + it->length(0));
        const size_t bodyStart = i;
        int depth = 1;
        for (; i < text.size() && depth > 0; ++i) {
            if (text[i] == '{') ++depth;
            else if (text[i] == '}') --depth;
        }
        Table t;
        t.header = fs::relative(file, root).generic_string();
        t.name = name;
        t.slots = slotsOf(text.substr(bodyStart, i - 1 - bodyStart), aliases);
        const std::regex accessor(name + R"(\s*&\s*(\w+)\s*\(\s*\)\s*;)");
        std::smatch m;
        if (std::regex_search(text, m, accessor)) t.accessor = m[1];
        tables.push_back(t);
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: hook_slots <src folder> <output .cpp>\n";
        return 2;
    }
    const fs::path root = argv[1];
    std::vector<fs::path> headers;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file() && entry.path().extension() == ".h") headers.push_back(entry.path());
    std::sort(headers.begin(), headers.end());
    CallableAliases aliases;
    for (const fs::path& h : headers) gatherAliases(readStripped(h), aliases);
    std::vector<Table> tables;
    for (const fs::path& h : headers) scan(root, h, aliases, tables);

    std::ostringstream out;
    out << "// Made at build time by tools/hook_slots from the headers of src/: do not edit.\n";
    out << "#include \"app/hook_slot_list.h\"\n\n";
    for (const Table& t : tables)
        if (!t.accessor.empty()) out << "#include \"" << t.header << "\"\n";
    out << "\nconst std::vector<AppHookSlot>& APP_HookSlots()\n{\n    static const std::vector<AppHookSlot> slots = {\n";
    for (const Table& t : tables) {
        if (t.accessor.empty()) {
            out << "        {\"" << t.name << "\", \"\", \"" << t.header << "\", nullptr, nullptr},\n";
            continue;
        }
        for (const std::string& s : t.slots)
            out << "        {\"" << t.name << "\", \"" << s << "\", \"" << t.header << "\", [] { return "
                << t.accessor << "()." << s << " != nullptr; }, [] { "
                << t.accessor << "()." << s << " = nullptr; }},\n";
    }
    out << "    };\n    return slots;\n}\n";

    // Written only when it changed, so that nothing rebuilds needlessly.
    const std::string text = out.str();
    std::ifstream old(argv[2]);
    std::stringstream oldText;
    oldText << old.rdbuf();
    if (old && oldText.str() == text) return 0;
    old.close();
    std::ofstream file(argv[2]);
    file << text;
    return file ? 0 : 1;
}
