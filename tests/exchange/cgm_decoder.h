// A reader of binary CGM element streams for the tests: it walks every
// element from the first byte to the last, checking that each header's
// length (short or long form, one partition) fits in what is left and that
// odd parameter lists carry their pad byte, and hands back the elements in
// order with their offsets and parameter bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace cgm_testing {

struct CgmElement {
    int cls = 0, id = 0;
    size_t offset = 0;  // of the header word
    size_t size = 0;    // header, parameters and pad byte
    bool longForm = false;
    std::vector<unsigned char> params;

    bool is(int c, int i) const { return cls == c && id == i; }
    bool noOp() const { return cls == 0 && id == 0; }
    // The signed 16-bit parameter at word index k.
    int word(size_t k) const
    {
        if (2 * k + 1 >= params.size()) return INT32_MIN;
        return int16_t(uint16_t(params[2 * k] << 8 | params[2 * k + 1]));
    }
    // A string parameter at byte offset k: a count byte (255: a 16-bit
    // count follows) and the characters.
    std::string text(size_t k) const
    {
        if (k >= params.size()) return {};
        size_t n = params[k], at = k + 1;
        if (n == 255) {
            if (k + 2 >= params.size()) return {};
            n = size_t(params[k + 1]) << 8 | params[k + 2];
            at = k + 3;
        }
        if (at + n > params.size()) return {};
        return std::string(params.begin() + long(at), params.begin() + long(at + n));
    }
};

struct CgmStream {
    std::vector<CgmElement> elements;
    std::string error; // empty when every element was whole

    // The elements other than NO-OPs.
    std::vector<CgmElement> real() const
    {
        std::vector<CgmElement> out;
        for (const CgmElement& e : elements)
            if (!e.noOp()) out.push_back(e);
        return out;
    }
    size_t count(int cls, int id) const
    {
        size_t n = 0;
        for (const CgmElement& e : elements) n += e.is(cls, id) ? 1 : 0;
        return n;
    }
    const CgmElement* first(int cls, int id) const
    {
        for (const CgmElement& e : elements)
            if (e.is(cls, id)) return &e;
        return nullptr;
    }
};

inline CgmStream decodeCgm(const std::string& bytes)
{
    CgmStream s;
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t n = bytes.size();
    size_t at = 0;
    while (at < n) {
        if (at + 2 > n) {
            s.error = "a header cut short at " + std::to_string(at);
            return s;
        }
        CgmElement e;
        e.offset = at;
        const unsigned head = unsigned(b[at]) << 8 | b[at + 1];
        e.cls = int(head >> 12);
        e.id = int((head >> 5) & 0x7F);
        size_t length = head & 0x1F;
        at += 2;
        if (length == 31) {
            if (at + 2 > n) {
                s.error = "a long header cut short at " + std::to_string(e.offset);
                return s;
            }
            const unsigned second = unsigned(b[at]) << 8 | b[at + 1];
            if (second & 0x8000) {
                s.error = "a partitioned element at " + std::to_string(e.offset);
                return s;
            }
            length = second & 0x7FFF;
            e.longForm = true;
            at += 2;
        }
        const size_t padded = length + (length % 2);
        if (at + padded > n) {
            s.error = "element " + std::to_string(e.cls) + "/" + std::to_string(e.id) + " at " +
                      std::to_string(e.offset) + " runs past the end";
            return s;
        }
        if (length % 2 != 0 && b[at + length] != 0) {
            s.error = "a pad byte that is not zero at " + std::to_string(at + length);
            return s;
        }
        e.params.assign(b + at, b + at + length);
        at += padded;
        e.size = at - e.offset;
        s.elements.push_back(std::move(e));
    }
    return s;
}

} // namespace cgm_testing
