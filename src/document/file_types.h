// The readers and writers of the file types other than the native
// document, by file type id: each exchange format registers its own at
// start-up, and the type-driven reader and writer (FILE_ReadExplicit,
// FILE_WriteTheFile) hand a file of that type to it. A type without an
// entry is refused with a message.
#pragma once

#include <vector>

#include "base/file_name_spec.h"

// Reads the file into the current document (mode 101 a document of its
// own, 102 inserted into the current one); 1 when read.
using FileTypeReader = short (*)(FileNameSpec& spec, short mode);
// Writes the current document into the file `spec` names (mode 3 only the
// selection, any other everything); 1 when written and closed. The file is
// a fresh temporary one that the caller renames over the target.
using FileTypeWriter = short (*)(const FileNameSpec& spec, short mode);

// A null function takes the type's entry away.
void FILE_RegisterTypeReader(short type, FileTypeReader reader);
void FILE_RegisterTypeWriter(short type, FileTypeWriter writer);
// The registered function, or null.
FileTypeReader FILE_TypeReader(short type);
FileTypeWriter FILE_TypeWriter(short type);
// The types with a reader or a writer, in ascending order.
std::vector<short> FILE_ReaderTypes();
std::vector<short> FILE_WriterTypes();
