// The checks a STEP or IGES file passes before OCCT's readers see it. STEP:
// the records' numbers, the references between them, the depth of their
// lists and the values that stand in them. IGES: the sections in order and
// whole as the terminate line counts them, each entry's parameter lines in
// the file, and each parameter a number a reader can hold, a text or empty.
#include "kernel/xlate_screen.h"

#include <cctype>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kernel {

namespace {

// Both kinds of file are text: a control character (other than the line
// ends, a tab, a form feed or the end-of-file mark some writers append) is
// damage, which OCCT's readers take for the end of a line.
std::string controlCharacter(const std::string& text)
{
    size_t line = 1;
    for (const char c : text) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (u == '\n')
            ++line;
        else if ((u < 32 && u != '\r' && u != '\t' && u != '\f' && u != 0x1a) || u == 127)
            return "line " + std::to_string(line) + " holds a control character";
    }
    return std::string();
}

// Lists deeper than any writer nests them (a point's coordinates are two
// deep, a surface's control points three); OCCT's parser recurses per level.
constexpr int kMaxDepth = 64;

// The readers keep numbers and record numbers as 32-bit integers.
constexpr uint64_t kMaxInteger = INT32_MAX;

// The character classes of the C locale, which the files are written in,
// without a call a character.
bool isBlank(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}
bool isWordStart(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
bool isWordChar(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}
bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// A number's text as a reader takes it: an integer that fits, or a finite
// real. `exponent` is the letter that may open the exponent besides E. A
// real whose digits before the point and exponent together stay well inside
// a double's range is finite without being converted.
bool numberFits(std::string_view text, char exponent, std::string& why)
{
    auto notANumber = [&] {
        why = "the value " + std::string(text) + " stands where a number belongs";
        return false;
    };
    size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    const size_t digitsFrom = i;
    while (i < text.size() && isDigit(text[i]))
        ++i;
    const size_t whole = i - digitsFrom;
    bool real = false;
    size_t fraction = 0;
    if (i < text.size() && text[i] == '.') {
        real = true;
        ++i;
        const size_t from = i;
        while (i < text.size() && isDigit(text[i]))
            ++i;
        fraction = i - from;
    }
    if (i == digitsFrom || (i == digitsFrom + 1 && real && fraction == 0)) return notANumber();
    long scale = 0;
    bool scaleKnown = true;
    if (i < text.size() && (text[i] == 'E' || text[i] == 'e' || text[i] == exponent)) {
        real = true;
        ++i;
        const bool negative = i < text.size() && text[i] == '-';
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        const size_t from = i;
        while (i < text.size() && isDigit(text[i])) {
            if (i - from < 6) scale = scale * 10 + (text[i] - '0');
            ++i;
        }
        if (i == from) return notANumber();
        scaleKnown = i - from < 6;
        if (negative) scale = -scale;
    }
    if (i != text.size()) return notANumber();
    if (!real) {
        // Leading zeros aside, more than ten digits never fit.
        size_t from = digitsFrom;
        while (from + 1 < text.size() && text[from] == '0')
            ++from;
        if (text.size() - from > 10 || std::strtoull(std::string(text.substr(from)).c_str(), nullptr, 10) > kMaxInteger) {
            why = "the number " + std::string(text) + " is too large for a reader";
            return false;
        }
        return true;
    }
    if (scaleKnown && static_cast<long>(whole) + scale < 300) return true;
    std::string plain(text);
    for (char& c : plain)
        if (c == exponent) c = 'E';
    if (!std::isfinite(std::strtod(plain.c_str(), nullptr))) {
        why = "the number " + std::string(text) + " is too large for a reader";
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- STEP

struct StepRecord {
    uint32_t id = 0;
    size_t firstRef = 0; // into the references
    size_t refs = 0;
};

// A record number after '#' at `at`: its digits' end, false when it cannot be
// one a reader holds.
bool recordNumber(const std::string& text, size_t& at, uint32_t& id, std::string& why)
{
    const size_t from = at;
    while (at < text.size() && isDigit(text[at]))
        ++at;
    const std::string_view digits = std::string_view(text).substr(from, at - from);
    size_t lead = 0;
    while (lead + 1 < digits.size() && digits[lead] == '0')
        ++lead;
    if (digits.empty()) {
        why = "a '#' stands without a record number";
        return false;
    }
    uint64_t value = 0;
    for (size_t k = lead; k < digits.size() && k - lead <= 10; ++k)
        value = value * 10 + static_cast<uint64_t>(digits[k] - '0');
    if (digits.size() - lead > 10 || value > kMaxInteger) {
        why = "the record number #" + std::string(digits) + " is too large for a reader";
        return false;
    }
    id = static_cast<uint32_t>(value);
    return true;
}

// The records of the text with the records each refers to; empty `why`
// when the text scans.
void scanStep(const std::string& text, std::vector<StepRecord>& records, std::vector<uint32_t>& refs,
              std::string& why)
{
    int depth = 0;
    bool inRecord = false;
    // Between the data section's opening and its end only numbered records
    // stand: OCCT's loader keeps a place for any other statement there and
    // finds no entity in it.
    bool inData = false;
    size_t i = 0;
    const size_t n = text.size();
    auto skipBlanks = [&](size_t at) {
        while (at < n && isBlank(text[at]))
            ++at;
        return at;
    };
    while (i < n) {
        const char c = text[i];
        if (isBlank(c)) {
            ++i;
        } else if (c == '/' && i + 1 < n && text[i + 1] == '*') {
            const size_t end = text.find("*/", i + 2);
            if (end == std::string::npos) {
                why = "a comment is not closed";
                return;
            }
            i = end + 2;
        } else if (c == '\'') {
            // A quote doubled stands for itself.
            for (++i;; i += 2) {
                i = text.find('\'', i);
                if (i == std::string::npos) {
                    why = "a string is not closed";
                    return;
                }
                if (i + 1 >= n || text[i + 1] != '\'') break;
            }
            ++i;
        } else if (c == '"') {
            const size_t end = text.find('"', i + 1);
            if (end == std::string::npos) {
                why = "a binary value is not closed";
                return;
            }
            i = end + 1;
        } else if (c == '#') {
            ++i;
            uint32_t id = 0;
            if (!recordNumber(text, i, id, why)) return;
            if (inRecord) {
                refs.push_back(id);
                ++records.back().refs;
            } else if (depth == 0) {
                const size_t at = skipBlanks(i);
                if (at < n && text[at] == '=') {
                    records.push_back(StepRecord{id, refs.size(), 0});
                    inRecord = true;
                    i = at + 1;
                } else if (inData && at < n) {
                    why = "#" + std::to_string(id) + " in the data section is not followed by =";
                    return;
                }
            }
        } else if (c == '(') {
            if (++depth > kMaxDepth) {
                why =
                    std::string("lists are nested more than ") + std::to_string(kMaxDepth) + " deep" +
                    (records.empty() || !inRecord ? "" : " in record #" + std::to_string(records.back().id));
                return;
            }
            ++i;
        } else if (c == ')') {
            if (--depth < 0) {
                why = "a list is closed that was never opened";
                return;
            }
            ++i;
        } else if (c == ';') {
            if (depth != 0) {
                why = inRecord ? "record #" + std::to_string(records.back().id) + " ends inside a list"
                               : "a statement ends inside a list";
                return;
            }
            inRecord = false;
            ++i;
        } else if (c == '.' && i + 1 < n && isWordStart(text[i + 1])) {
            // An enumeration or a logical: .T., .UNSPECIFIED.
            const size_t end = text.find('.', i + 1);
            if (end == std::string::npos) {
                why = "an enumeration is not closed";
                return;
            }
            i = end + 1;
        } else if (isDigit(c) ||
                   ((c == '+' || c == '-') && i + 1 < n && (isDigit(text[i + 1]) || text[i + 1] == '.'))) {
            size_t end = i + 1;
            while (
                end < n &&
                (isDigit(text[end]) || text[end] == '.' || text[end] == 'E' || text[end] == 'e' ||
                 ((text[end] == '+' || text[end] == '-') && (text[end - 1] == 'E' || text[end - 1] == 'e'))))
                ++end;
            if (inRecord && !numberFits(std::string_view(text).substr(i, end - i), 'E', why)) {
                why += " in record #" + std::to_string(records.back().id);
                return;
            }
            i = end;
        } else if (isWordStart(c)) {
            size_t end = i + 1;
            while (end < n && isWordChar(text[end]))
                ++end;
            // In a record or a list a word names the type of an entity or of
            // a typed value, and its list follows; between records it
            // opens or closes a section, or names a header entity.
            const std::string_view word = std::string_view(text).substr(i, std::min<size_t>(end - i, 40));
            const size_t next = skipBlanks(end);
            if (next >= n) break; // cut short
            if ((inRecord || depth > 0) && text[next] != '(') {
                why = "the word " + std::string(word) + " stands where a value belongs" +
                      (inRecord ? " in record #" + std::to_string(records.back().id) : std::string());
                return;
            }
            if (!inRecord && depth == 0) {
                static const char* const kStatements[] = {
                    "ISO-10303-21",     "HEADER",           "ENDSEC",          "DATA",
                    "END-ISO-10303-21", "FILE_DESCRIPTION", "FILE_NAME",       "FILE_SCHEMA",
                    "FILE_POPULATION",  "SECTION_LANGUAGE", "SECTION_CONTEXT", "SCHEMA_POPULATION"};
                bool known = false;
                for (const char* statement : kStatements)
                    known = known || word == statement;
                if (!known) {
                    why = "the word " + std::string(word) + " stands where a section or a header entity belongs";
                    return;
                }
                if (inData && word != "ENDSEC") {
                    why = "the word " + std::string(word) + " stands in the data section where a record belongs";
                    return;
                }
                if (word == "DATA") inData = true;
                if (word == "ENDSEC") inData = false;
            }
            i = end;
        } else {
            ++i;
        }
    }
    if (inRecord)
        why = "the file is cut short in record #" + std::to_string(records.back().id);
    else if (why.empty() && depth > 0)
        why = "the file is cut short inside a list";
}

} // namespace

std::string xlateScreenStep(const std::string& text)
{
    if (std::string why = controlCharacter(text); !why.empty()) return why;
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos || text.compare(first, 13, "ISO-10303-21;") != 0)
        return "it does not begin as a STEP file (ISO-10303-21;)";
    std::vector<StepRecord> records;
    std::vector<uint32_t> refs;
    std::string why;
    scanStep(text, records, refs, why);
    if (!why.empty()) return why;
    std::unordered_map<uint32_t, size_t> index;
    index.reserve(records.size());
    for (size_t r = 0; r < records.size(); ++r)
        if (!index.emplace(records[r].id, r).second)
            return "two records are numbered #" + std::to_string(records[r].id);
    std::vector<size_t> target(refs.size());
    for (const StepRecord& record : records)
        for (size_t k = record.firstRef; k < record.firstRef + record.refs; ++k) {
            const auto found = index.find(refs[k]);
            if (found == index.end()) {
                // A file that stops between two records is missing the
                // records its last ones refer to: the cut is the cause.
                if (text.rfind("END-ISO-10303-21") == std::string::npos)
                    return "the file is cut short after record #" + std::to_string(records.back().id) +
                           ": its end is missing and record #" + std::to_string(record.id) + " refers to #" +
                           std::to_string(refs[k]) + ", which it does not hold";
                return "record #" + std::to_string(record.id) + " refers to #" + std::to_string(refs[k]) +
                       ", which the file does not hold";
            }
            target[k] = found->second;
        }
    // A record reached again while its own references are being followed
    // refers to itself: the translators would follow it without end.
    enum : uint8_t { kUnseen, kOpen, kDone };
    std::vector<uint8_t> state(records.size(), kUnseen);
    std::vector<std::pair<size_t, size_t>> stack; // record, next reference
    for (size_t start = 0; start < records.size(); ++start) {
        if (state[start] != kUnseen) continue;
        stack.emplace_back(start, records[start].firstRef);
        state[start] = kOpen;
        while (!stack.empty()) {
            auto& [r, k] = stack.back();
            if (k == records[r].firstRef + records[r].refs) {
                state[r] = kDone;
                stack.pop_back();
                continue;
            }
            const size_t next = target[k++];
            if (state[next] == kOpen)
                return next == r ? "record #" + std::to_string(records[r].id) + " refers to itself"
                                 : "record #" + std::to_string(records[next].id) +
                                       " refers to itself through #" + std::to_string(records[r].id);
            if (state[next] == kUnseen) {
                state[next] = kOpen;
                stack.emplace_back(next, records[next].firstRef);
            }
        }
    }
    return std::string();
}

// ---------------------------------------------------------------- IGES

namespace {

// The section letters in the order the file holds them.
constexpr char kSections[] = {'S', 'G', 'D', 'P', 'T'};

int sectionRank(char letter)
{
    for (int k = 0; k < 5; ++k)
        if (kSections[k] == letter) return k;
    return -1;
}

// A fixed-column integer field; false when it is not one.
bool columnInteger(const std::string& line, size_t from, size_t width, long& value)
{
    if (line.size() < from + width) return false;
    std::string field = line.substr(from, width);
    const size_t first = field.find_first_not_of(' ');
    if (first == std::string::npos) {
        value = 0;
        return true;
    }
    field = field.substr(first, field.find_last_not_of(' ') - first + 1);
    size_t at = field[0] == '-' || field[0] == '+' ? 1 : 0;
    if (at == field.size()) return false;
    for (size_t k = at; k < field.size(); ++k)
        if (!isDigit(field[k])) return false;
    value = std::strtol(field.c_str(), nullptr, 10);
    return true;
}

// The delimiters of parameters and records the global section names: its
// first two fields, each empty (a comma and a semicolon) or one character
// as a text (1H,); false when they are anything else.
bool delimiters(const std::string& global, char& parameter, char& record)
{
    parameter = ',';
    record = ';';
    size_t at = 0;
    if (global.compare(0, 2, "1H") == 0 && global.size() > 3) {
        parameter = global[2];
        at = 3;
    }
    if (at >= global.size() || global[at] != parameter) return false;
    ++at;
    if (global.compare(at, 2, "1H") == 0 && global.size() > at + 2) {
        record = global[at + 2];
        at += 3;
    }
    return at < global.size() && (global[at] == parameter || global[at] == record);
}

// The parameters of one entry: each empty, a text (nH and n characters) or a
// number a reader holds, up to the record's end.
bool screenParameters(const std::string& data, char parameter, char record, std::vector<std::string>& fields,
                      std::string& why)
{
    size_t i = 0;
    const size_t n = data.size();
    while (i < n) {
        while (i < n && data[i] == ' ')
            ++i;
        size_t end = i;
        size_t counted = i;
        while (counted < n && isDigit(data[counted]))
            ++counted;
        if (counted > i && counted < n && data[counted] == 'H') {
            // A text: its count, then that many characters, delimiters
            // among them.
            const unsigned long length = std::strtoul(data.c_str() + i, nullptr, 10);
            if (counted - i > 6 || length > n - counted - 1) {
                why = "a text runs past the end of its entry";
                return false;
            }
            end = counted + 1 + length;
            fields.emplace_back("H"); // a text: never a number
        } else {
            while (end < n && data[end] != parameter && data[end] != record)
                ++end;
            std::string field = data.substr(i, end - i);
            field.erase(field.find_last_not_of(' ') + 1);
            if (!field.empty() && !numberFits(field, 'D', why)) return false;
            fields.push_back(field);
        }
        while (end < n && data[end] == ' ')
            ++end;
        if (end >= n || data[end] == record) return true;
        if (data[end] != parameter) {
            why = "a text is followed by more than a delimiter";
            return false;
        }
        i = end + 1;
    }
    return true;
}

// The parameters of the solids' topology, which OCCT's loader follows as it
// reads them: each pointer there must name an entry, each count what
// follows, and a shell, face, loop or edge list holds at least one of its
// members (the loader takes an empty list for none). The fields after the entity type, with the directory's
// lines.
class TopologyFields {
  public:
    TopologyFields(const std::vector<std::string>& fields, long lines) : m_fields(fields), m_lines(lines) {}
    bool integer(long& value)
    {
        if (m_at >= m_fields.size() || m_fields[m_at].empty() ||
            m_fields[m_at].find_first_of(".EeDH") != std::string::npos)
            return false;
        value = std::strtol(m_fields[m_at++].c_str(), nullptr, 10);
        return true;
    }
    bool pointer()
    {
        long value = 0;
        return integer(value) && value > 0 && value <= m_lines && value % 2 == 1;
    }
    // A count of groups of `size` fields that the entry holds.
    bool count(long& value, size_t size)
    {
        return integer(value) && value >= 0 && static_cast<size_t>(value) * size <= m_fields.size() - m_at;
    }
    bool skip(size_t n)
    {
        m_at += n;
        return m_at <= m_fields.size();
    }

  private:
    const std::vector<std::string>& m_fields;
    long m_lines;
    size_t m_at = 1;
};

// Why the topology entity's parameters cannot be followed, null when they
// can (or the type is none of them).
const char* topologyFault(long type, const std::vector<std::string>& fields, long lines)
{
    TopologyFields f(fields, lines);
    long n = 0, k = 0, value = 0;
    switch (type) {
    case 186: // solid: its shell, its orientation, its voids
        if (!f.pointer() || !f.integer(value) || !f.count(n, 2)) return "a solid names no shell";
        for (long i = 0; i < n; ++i)
            if (!f.pointer() || !f.integer(value)) return "a solid names no void";
        return nullptr;
    case 514: // shell: its faces, each with its orientation
        if (!f.count(n, 2) || n < 1) return "a shell counts more faces than it holds, or none";
        for (long i = 0; i < n; ++i)
            if (!f.pointer() || !f.integer(value)) return "a shell names no face";
        return nullptr;
    case 510: // face: its surface, its loops, whether the first is the outer
        if (!f.pointer() || !f.count(n, 1) || !f.integer(value)) return "a face names no surface";
        if (n < 1) return "a face has no loop";
        for (long i = 0; i < n; ++i)
            if (!f.pointer()) return "a face names no loop";
        return nullptr;
    case 508: // loop: each edge's kind, list, index, orientation and curves
        if (!f.count(n, 5) || n < 1) return "a loop counts more edges than it holds, or none";
        for (long i = 0; i < n; ++i) {
            if (!f.integer(value) || (value != 0 && value != 1) || !f.pointer() || !f.integer(value) ||
                !f.integer(value) || !f.count(k, 2))
                return "a loop names no edge";
            for (long j = 0; j < k; ++j)
                if (!f.integer(value) || !f.pointer()) return "a loop names no curve";
        }
        return nullptr;
    case 504: // edge list: each edge's curve and its two vertices
        if (!f.count(n, 5) || n < 1) return "an edge list counts more edges than it holds, or none";
        for (long i = 0; i < n; ++i)
            if (!f.pointer() || !f.pointer() || !f.integer(value) || !f.pointer() || !f.integer(value))
                return "an edge list names no curve or vertex";
        return nullptr;
    default:
        return nullptr;
    }
}

} // namespace

std::string xlateScreenIges(const std::string& text)
{
    if (std::string why = controlCharacter(text); !why.empty()) return why;
    // The lines of each section, columns 1 to 80.
    std::vector<std::string> sections[5];
    int rank = 0;
    size_t lineNumber = 0;
    bool ended = false;
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(at, end - at);
        at = end + 1;
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.find_first_not_of(" \t\x1a") == std::string::npos) continue;
        if (ended) return "line " + std::to_string(lineNumber) + " follows the terminate line";
        if (line.size() < 73)
            return at >= text.size()
                       ? "the file is cut short in line " + std::to_string(lineNumber)
                       : "line " + std::to_string(lineNumber) + " is shorter than its 80 columns";
        const char letter = line[72];
        if (lineNumber == 1 && (letter == 'C' || letter == 'B'))
            return "compressed and binary IGES files are not read";
        const int own = sectionRank(letter);
        if (own < 0) return "line " + std::to_string(lineNumber) + " names no section in column 73";
        if (own < rank)
            return std::string("line ") + std::to_string(lineNumber) + " of the " + letter +
                   " section comes after the " + kSections[rank] + " section";
        rank = own;
        line.resize(80, ' ');
        // Each section numbers its lines from 1 in columns 74 to 80.
        long sequence = 0;
        if (!columnInteger(line, 73, 7, sequence) || sequence != static_cast<long>(sections[own].size()) + 1)
            return "line " + std::to_string(lineNumber) + " is out of its section's order";
        sections[own].push_back(line);
        if (letter == 'T') ended = true;
    }
    if (!ended) return "the file is cut short: its terminate line is missing";
    // The terminate line counts the lines of the sections before it.
    const std::string& terminate = sections[4].front();
    for (int k = 0; k < 4; ++k) {
        long count = 0;
        if (terminate[static_cast<size_t>(8 * k)] != kSections[k] ||
            !columnInteger(terminate, 8 * k + 1, 7, count))
            return "its terminate line cannot be read";
        if (count != static_cast<long>(sections[k].size()))
            return std::string("the file is cut short: its terminate line counts ") + std::to_string(count) +
                   " " + kSections[k] + " lines, the file holds " + std::to_string(sections[k].size());
    }
    const std::vector<std::string>& entries = sections[2];
    const std::vector<std::string>& parameters = sections[3];
    if (entries.size() % 2 != 0) return "its directory ends in the middle of an entry";
    std::string global;
    for (const std::string& line : sections[1])
        global += line.substr(0, 72);
    char parameter = ',', record = ';';
    if (!delimiters(global, parameter, record) || parameter == record || parameter == ' ' || record == ' ')
        return "its global section names no delimiters";
    // A directory pointer: 0 for none, else the odd line of an entry.
    const long lines = static_cast<long>(entries.size());
    auto pointer = [lines](long value) {
        return value == 0 || (value > 0 && value <= lines && value % 2 == 1);
    };
    std::vector<long> transforms(entries.size() / 2, 0);
    for (size_t e = 0; e < entries.size(); e += 2) {
        const std::string entry = "directory entry " + std::to_string(e + 1);
        // The numbers of the entry's two lines, 8 columns each: on the first
        // the type, the parameters' line, the structure, the line font,
        // the level, the view, the transformation, the label display; on
        // the second the type, the line weight, the colour, the number of
        // parameter lines, the form, two reserved fields; its subscript.
        long upper[8] = {}, lower[7] = {}, subscript = 0;
        for (size_t k = 0; k < 8; ++k)
            if (!columnInteger(entries[e], 8 * k, 8, upper[k])) return entry + " cannot be read";
        for (size_t k = 0; k < 7; ++k)
            if (!columnInteger(entries[e + 1], 8 * k, 8, lower[k])) return entry + " cannot be read";
        long status = 0;
        if (!columnInteger(entries[e + 1], 64, 8, subscript) || !columnInteger(entries[e], 64, 8, status) ||
            status < 0)
            return entry + " cannot be read";
        const long type = upper[0], first = upper[1], count = lower[3];
        if (type < 0 || type > 9999 || lower[0] != type) return entry + " names no entity type";
        // Fields that hold a value, or the negated pointer of an entry
        // that holds it; and fields that hold a pointer.
        for (long value : {upper[2], upper[3], upper[4], lower[2]})
            if (value < 0 && !pointer(-value)) return entry + " points at no entry";
        for (long value : {upper[5], upper[6], upper[7]})
            if (!pointer(value)) return entry + " points at no entry";
        transforms[e / 2] = upper[6];
        if (type == 0 && count == 0) continue;
        if (first < 1 || count < 1 || static_cast<size_t>(first) > parameters.size() ||
            static_cast<size_t>(count) > parameters.size() - static_cast<size_t>(first) + 1)
            return entry + " points past the parameter lines";
        // Each parameter line names its entry in columns 66 to 72.
        std::string data;
        for (long k = first; k < first + count; ++k) {
            const std::string& line = parameters[static_cast<size_t>(k - 1)];
            long owner = 0;
            if (!columnInteger(line, 64, 8, owner) || owner != static_cast<long>(e) + 1)
                return "parameter line " + std::to_string(k) + " names another entry than " + entry;
            data += line.substr(0, 64);
        }
        std::string why;
        std::vector<std::string> fields;
        if (!screenParameters(data, parameter, record, fields, why)) return entry + ": " + why;
        if (const char* fault = topologyFault(type, fields, lines)) return entry + ": " + fault;
    }
    // A transformation that is, through others, its own: the chain ends
    // within as many steps as there are entries, or never.
    for (size_t e = 0; e < transforms.size(); ++e) {
        long at = transforms[e];
        for (size_t steps = 0; at != 0; ++steps) {
            if (steps > transforms.size())
                return "directory entry " + std::to_string(2 * e + 1) + " is transformed by itself";
            at = transforms[static_cast<size_t>(at - 1) / 2];
        }
    }
    return std::string();
}

} // namespace kernel
