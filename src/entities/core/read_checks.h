// How entity readers tell that a record was cut short. A read past the end
// gives 0, so the readers look at the stream's end flag: a value is missing
// when the stream had ended before it was read; a binary read that falls
// short sets the flag itself. A text read may look one character past its
// line and set the flag at the true end, so after the last value only the
// binary form can be judged by the flag.
#pragma once

#include <cstdio>

#include "base/fileio.h"

inline bool ENT_StreamEnded(FileStream file) { return std::feof(file) || std::ferror(file); }

inline bool ENT_ReadFellShort(FileStream file, char kind)
{
    if (std::ferror(file)) return true;
    return (kind == 2 || kind == 11) && std::feof(file);
}
