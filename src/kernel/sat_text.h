// Inside the kernel bridge: SAT text, the kernel exchange form of solids,
// sheets, curves and points, read into bodies and written from them by a
// translator of our own. The GEI_ functions of the file layer sit on these.
// Included by src/kernel and its tests only.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "kernel/kernel.h"

namespace kernel::sat {

// The numbered messages of the translator (texts in the strings file).
enum SatMessage : short {
    STR_SatHeader = 6480,         // no header, or a malformed one
    STR_SatCut = 6481,            // the file ends inside a record
    STR_SatUnknownRecord = 6482,  // a record type the reader does not know
    STR_SatUnknownAttribute = 6483,
    STR_SatBadPointer = 6484,     // a pointer past the last record
    STR_SatWrongKind = 6485,      // a pointer to a record of another kind
    STR_SatOpenChain = 6486,      // a chain of records that never closes
    STR_SatBadCount = 6487,       // a count larger than the file can hold
    STR_SatBadNumber = 6488,      // a number malformed or out of range
    STR_SatGeometry = 6489,       // a curve or surface that cannot be read
    STR_SatBodyLeftOut = 6490,    // a body that could not be built whole
    STR_SatTopCount = 6491,       // top-level entities other than announced
    STR_SatOldVersion = 6492,     // a version below 7.0 asked of the writer
    STR_SatWriteFailed = 6493,
    STR_SatRecordNumber = 6494,   // a record number that does not fit its place
    STR_SatSubtype = 6495,        // a sub-type block the reader cannot read
    STR_SatSpline = 6496,         // B-spline data that are not valid
    STR_SatNoEnd = 6497,          // a save without its end line
    STR_SatInvalidBody = 6498,    // a body that fails the kernel's check
};

// The text of a message number.
const char* MessageText(short number);

// One save of a file: its header and what it held, in file order (bodies,
// free edges as bodies of one edge, free points).
struct Save {
    int version = 0;        // 100 × major + minor
    double units = 25.4;    // millimetres per unit, -1 when not given
    long declaredTop = 0;   // the header's count of top-level entities
    std::string product;
    std::vector<std::unique_ptr<ENTITY>> entities;
};

struct ReadResult {
    std::vector<Save> saves;
    // Log lines of what was skipped or left out ("<text> (record n)").
    std::vector<std::string> log;
    // Why the save after the last one read failed; 0 when the text simply
    // ended (or held nothing but whitespace after a save).
    short failure = 0;
    std::string failureText;
    size_t EntityCount() const;
};

// Reads every save of the text, one after another, until the text ends or
// a save fails. Bad input never throws and never crashes: what cannot be
// read is logged and left out.
ReadResult ReadText(std::string_view text);

struct WriteOptions {
    int version = 700;       // the header's version (the layout is that of 7.0)
    double scale = 1;        // applied to the geometry of copies
    double units = 25.4;     // the header's millimetres per unit
    std::string product = "Kestro";
    std::string modeller = "Kestro OCCT bridge";
    std::string date;        // 24 characters; empty: now
};

// Writes one save of the listed kernel entities (a face or edge stands for
// its body, each body once) as SAT text of version 7.0 layout. False with
// `error` set (a message number) when there is nothing to write or a body
// cannot be written; `out` is then left as it was.
bool WriteText(const std::vector<ENTITY*>& list, const WriteOptions& options, std::string& out, short* error);

}  // namespace kernel::sat
