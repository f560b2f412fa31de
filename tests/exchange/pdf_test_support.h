// What the PDF tests share: a folder of the test's own, the file's bytes,
// the second readers (qpdf, pdftotext, pdfdetach) run on it, the objects
// found at the cross-reference table's offsets, and the page streams
// inflated.
#pragma once

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "support/run_program.h"

namespace pdf_testing {

inline std::string readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

// A folder of the test's own, removed with it.
class PdfFolder {
public:
    PdfFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "kestro-pdf-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) m_path = pattern;
    }
    ~PdfFolder()
    {
        std::error_code ec;
        if (!m_path.empty()) std::filesystem::remove_all(m_path, ec);
    }
    std::string path(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

// The program's private temporary folder moved into the test's folder for
// the test's life, so that what a test finds there is its own.
class OwnTemporaryFolder {
public:
    explicit OwnTemporaryFolder(const PdfFolder& folder)
    {
        const char* old = std::getenv("XDG_RUNTIME_DIR");
        m_had = old != nullptr;
        if (m_had) m_old = old;
        const std::string run = folder.path("run");
        std::filesystem::create_directories(run);
        ::setenv("XDG_RUNTIME_DIR", run.c_str(), 1);
    }
    ~OwnTemporaryFolder()
    {
        if (m_had) ::setenv("XDG_RUNTIME_DIR", m_old.c_str(), 1);
        else ::unsetenv("XDG_RUNTIME_DIR");
    }

private:
    bool m_had = false;
    std::string m_old;
};

// The output of a reader run on the file, and its exit status.
struct ToolRun {
    int status = -1;
    std::string output;
};

inline ToolRun runTool(const PdfFolder& folder, std::vector<std::string> args)
{
    const std::string out = folder.path("tool.out");
    ToolRun run;
    run.status = kestro_test::runProgram(std::move(args), out, out);
    run.output = readBytes(out);
    std::filesystem::remove(out);
    return run;
}

// qpdf's verdict; empty when the file is sound.
inline std::string qpdfProblems(const PdfFolder& folder, const std::string& pdf)
{
    const ToolRun run = runTool(folder, {"qpdf", "--check", pdf});
    return run.status == 0 ? std::string() : run.output;
}

inline std::string pdfText(const PdfFolder& folder, const std::string& pdf)
{
    const std::string txt = folder.path("text.txt");
    kestro_test::runProgram({"pdftotext", "-enc", "UTF-8", pdf, txt});
    std::string text = readBytes(txt);
    std::filesystem::remove(txt);
    return text;
}

// The zlib stream inflated; empty when it is not one.
inline std::string inflateBytes(const std::string& packed)
{
    z_stream z {};
    if (inflateInit(&z) != Z_OK) return std::string();
    std::string out;
    char buffer[65536];
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
    z.avail_in = static_cast<uInt>(packed.size());
    int r = Z_OK;
    while (r == Z_OK) {
        z.next_out = reinterpret_cast<Bytef*>(buffer);
        z.avail_out = sizeof buffer;
        r = inflate(&z, Z_NO_FLUSH);
        out.append(buffer, sizeof buffer - z.avail_out);
    }
    inflateEnd(&z);
    return r == Z_STREAM_END ? out : std::string();
}

// The cross-reference table's offsets, object 1 first.
inline std::vector<long> xrefOffsets(const std::string& pdf)
{
    std::vector<long> out;
    const size_t start = pdf.rfind("\nxref\n");
    if (start == std::string::npos) return out;
    size_t at = pdf.find('\n', start + 6) + 1;
    at += 20; // the free entry
    while (at + 20 <= pdf.size() && pdf[at + 17] == 'n') {
        out.push_back(std::stol(pdf.substr(at, 10)));
        at += 20;
    }
    return out;
}

// Objects whose table offset is not at their own "N 0 obj" line.
inline std::vector<int> misplacedObjects(const std::string& pdf)
{
    std::vector<int> bad;
    const std::vector<long> offsets = xrefOffsets(pdf);
    for (size_t k = 0; k < offsets.size(); ++k) {
        const std::string header = std::to_string(k + 1) + " 0 obj\n";
        if (pdf.compare(offsets[k], header.size(), header) != 0) bad.push_back(static_cast<int>(k + 1));
    }
    return bad;
}

// The text of object n (its header to "endobj").
inline std::string objectText(const std::string& pdf, int n)
{
    const std::vector<long> offsets = xrefOffsets(pdf);
    if (n < 1 || n > static_cast<int>(offsets.size())) return std::string();
    const size_t at = offsets[n - 1];
    const size_t end = pdf.find("endobj", at);
    return pdf.substr(at, end == std::string::npos ? std::string::npos : end + 6 - at);
}

// Object n's stream between "stream\n" and its length (the object after
// it), inflated.
inline std::string streamOf(const std::string& pdf, const std::vector<long>& offsets, int n)
{
    const std::string length = objectText(pdf, n + 1);
    const long size = std::stol(length.substr(length.find('\n') + 1));
    const size_t data = pdf.find("stream\n", offsets[n - 1]) + 7;
    return inflateBytes(pdf.substr(data, size));
}

// The inflated content streams of the pages, in page order (each page
// object's /Contents), with the forms each shows in their places.
inline std::vector<std::string> pageContents(const std::string& pdf)
{
    std::vector<std::string> out;
    const std::vector<long> offsets = xrefOffsets(pdf);
    const std::regex contents("/Contents (\\d+) 0 R");
    for (size_t k = 0; k < offsets.size(); ++k) {
        const std::string object = objectText(pdf, static_cast<int>(k + 1));
        if (object.find("<</Type/Page\n") == std::string::npos) continue;
        std::smatch m;
        if (!std::regex_search(object, m, contents)) continue;
        std::string page = streamOf(pdf, offsets, std::stoi(m[1]));
        // Each form the page shows, in its place, bracketed as showing it
        // brackets it.
        const std::regex form("/(Fm\\d+) (\\d+) 0 R");
        for (auto f = std::sregex_iterator(object.begin(), object.end(), form); f != std::sregex_iterator(); ++f) {
            const std::string name = "/" + (*f)[1].str() + " Do\n";
            const std::string shown = "q\n" + streamOf(pdf, offsets, std::stoi((*f)[2])) + "Q\n";
            for (size_t at = page.find(name); at != std::string::npos; at = page.find(name, at + shown.size()))
                page.replace(at, name.size(), shown);
        }
        out.push_back(page);
    }
    return out;
}

inline int countOf(const std::string& text, const std::string& what)
{
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
    return n;
}

} // namespace pdf_testing
