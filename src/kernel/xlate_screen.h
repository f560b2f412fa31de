// The checks a STEP or IGES file passes before OCCT's readers see it: the
// damage files from elsewhere come with that makes those readers crash,
// recurse without end or size their tables from a wild number (a reference
// to a record the file does not hold, a record that refers to itself, lists
// nested without end, a file cut short, a number no reader can hold) is
// found here and named, and the file is not read.
#pragma once

#include <string>

namespace kernel {

// Empty when the text may go to the reader, else why not (a sentence
// without the file's name).
std::string xlateScreenStep(const std::string& text);
std::string xlateScreenIges(const std::string& text);

} // namespace kernel
