// The strings compiler: turns a master text file of numbered texts into the
// binary strings file that the program reads.
//
// The master holds one text per line; line N is string N. Its first two
// bytes FF FE mark UTF-16 little-endian text (converted to Mac Roman, "?"
// for what has no Mac Roman form); anything else is 8-bit text taken as it
// is. Lines end in CR LF, LF or CR. Every double-quote character is removed,
// then the first "$$DC$$" becomes one double-quote character; an empty line
// becomes the text "N BLANK LINE FOUND" and counts as an error.
//
// The strings file, all integers 32-bit signed big-endian: format number 1,
// the entry count, then per entry its id, its length and its bytes.
//
// Usage: strings_compiler MASTER OUTPUT [LOG]
// Exits with 1 when the master cannot be read or the output written.
#include "base/encodings.h"
#include "base/file_system.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

// UTF-16 little-endian text after the byte-order mark, as Mac Roman bytes.
std::string fromUtf16(const std::string& bytes)
{
    std::string text;
    const auto unitAt = [&bytes](size_t i) -> char32_t {
        return static_cast<unsigned char>(bytes[i]) | static_cast<unsigned char>(bytes[i + 1]) << 8;
    };
    for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
        char32_t unit = unitAt(i);
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 3 < bytes.size()) {
            const char32_t low = unitAt(i + 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
                i += 2;
            }
        }
        const unsigned char byte = UnicodeToMacRoman(unit);
        text += (byte != 0 || unit == 0) ? static_cast<char>(byte) : '?';
    }
    return text;
}

std::vector<std::string> splitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::string line;
    bool open = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            lines.push_back(line);
            line.clear();
            open = false;
        } else {
            line += c;
            open = true;
        }
    }
    if (open) lines.push_back(line);
    return lines;
}

void putBigEndian(std::string& out, int32_t value)
{
    const auto bits = static_cast<uint32_t>(value);
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((bits >> shift) & 0xFF);
}

// The text of one master line.
std::string entryText(const std::string& line)
{
    std::string text;
    for (char c : line)
        if (c != '"') text += c;
    const std::string token = "$$DC$$";
    const auto at = text.find(token);
    if (at == std::string::npos) return text;
    return text.substr(0, at) + '"' + text.substr(at + token.size());
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3 || argc > 4) {
        std::cerr << "usage: strings_compiler MASTER OUTPUT [LOG]\n";
        return 2;
    }
    const std::string masterPath = argv[1];
    std::ofstream logFile;
    if (argc == 4) logFile.open(argv[3], std::ios::binary);
    std::ostream& log = argc == 4 && logFile ? static_cast<std::ostream&>(logFile) : std::cerr;

    std::string bytes, why;
    if (!SYS_ReadFile(masterPath, bytes, &why)) {
        std::cerr << "strings_compiler: cannot read " << masterPath << ": " << why << "\n";
        return 1;
    }
    log << "Parsing file " << masterPath << "\n\n";
    const bool utf16 = bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
                       static_cast<unsigned char>(bytes[1]) == 0xFE;
    const std::vector<std::string> lines = splitLines(utf16 ? fromUtf16(bytes) : bytes);

    std::string out;
    putBigEndian(out, 1);
    putBigEndian(out, static_cast<int32_t>(lines.size()));
    long errors = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        const int32_t id = static_cast<int32_t>(i + 1);
        std::string text;
        if (lines[i].empty()) {
            text = std::to_string(id);
            text += " BLANK LINE FOUND";
            ++errors;
            log << "Line: " << text << "\n";
        } else {
            text = entryText(lines[i]);
        }
        putBigEndian(out, id);
        putBigEndian(out, static_cast<int32_t>(text.size()));
        out += text;
    }
    if (errors == 0) log << "No errors found.\n";
    else log << "\n" << errors << " error" << (errors >= 2 ? "s" : "") << " found.\n";

    // Written through a temporary name, so a failed build never leaves a
    // half-written strings file behind.
    const std::string outputPath = argv[2];
    const std::string temp = outputPath + ".part";
    {
        std::ofstream output(temp, std::ios::binary | std::ios::trunc);
        output.write(out.data(), static_cast<std::streamsize>(out.size()));
        if (!output.flush()) {
            std::cerr << "strings_compiler: cannot write " << outputPath << "\n";
            std::remove(temp.c_str());
            return 1;
        }
    }
    if (std::rename(temp.c_str(), outputPath.c_str()) != 0) {
        std::cerr << "strings_compiler: cannot write " << outputPath << "\n";
        std::remove(temp.c_str());
        return 1;
    }
    return 0;
}
