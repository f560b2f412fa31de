// A temporary stream that the tests write, rewind and read, and the file
// kinds of both forms. Apart from the entity model's fixture so that tests
// that also include OCCT (whose Log clashes with ours) can use it.
#pragma once

#include <cstdio>
#include <string>

#include "base/fileio.h"

namespace entity_testing {

// A temporary stream: written, rewound, read.
class Stream {
  public:
    // A fresh stream starts outside every group, as an opened file does.
    Stream() : m_file(std::tmpfile()) { ASC_ResetDepth(); }
    ~Stream()
    {
        if (m_file != nullptr) std::fclose(m_file);
    }
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;

    FileStream get() const { return m_file; }
    void rewind()
    {
        std::fflush(m_file);
        std::rewind(m_file);
        ASC_ResetDepth();
    }
    std::string bytes()
    {
        long at = std::ftell(m_file);
        std::fflush(m_file);
        std::rewind(m_file);
        std::string all;
        int c;
        while ((c = std::fgetc(m_file)) != EOF)
            all.push_back(static_cast<char>(c));
        std::fseek(m_file, at, SEEK_SET);
        return all;
    }
    // A stream holding the given bytes, ready to read.
    static void fill(Stream& s, const std::string& bytes)
    {
        std::fwrite(bytes.data(), 1, bytes.size(), s.get());
        s.rewind();
    }

  private:
    FileStream m_file;
};

// The file kinds of both forms: text 10 and 1, binary 11 and 2.
inline constexpr char kAllKinds[] = {10, 1, 11, 2};

} // namespace entity_testing
