// How entity readers tell that a record was cut short. A read past the end
// gives 0, so the readers look at the stream's end flag: a value is missing
// when the stream had ended before it was read; a binary read that falls
// short sets the flag itself. A text read outside a record takes a whole
// line and looks one character past it, so it may set the flag at the true
// end of the stream: then the last byte tells, since the writer ends every
// such value with a line end.
#pragma once

#include <cstdint>
#include <cstdio>

#include "base/fileio.h"

// A record read aside: on another thread, ahead of the calling one, with a
// result that may be thrown away. Such a read must leave everything outside
// its own entity as it was, so the few places where a record's read reaches
// further look here first: an id taken (counted, the counter untouched), the
// standing noted (counted), a points mark (none taken), an error (noted,
// not logged; the record is then read again on the calling thread, which
// logs it), and any step with effects beyond the entity (refused: see
// ENT_ReadMayReachOut).
struct ENT_AsideRead {
    bool active = false;
    // The record met something it may not do aside: it is read again.
    bool refused = false;
    int idsTaken = 0;
    int standingsNoted = 0;
    // Points marks come from a range the calling thread set apart for this
    // read (ENT_ReserveShapeMarks): the last one given and the range's end.
    uint64_t lastMark = 0;
    uint64_t endMark = 0;
};
// This thread's state (inactive on a thread reading for real).
extern thread_local constinit ENT_AsideRead tEntAsideRead;
inline ENT_AsideRead& ENT_Aside() { return tEntAsideRead; }

// Logs an error of a record's reader; aside, refuses the record instead.
void ENT_ReadError(const char* text, const char* source, int line);
// Whether a reader may go on to a step whose effects reach beyond its
// entity (a regeneration, a hook, a message): always on a real read;
// aside never, and the record is refused.
bool ENT_ReadMayReachOut();

inline bool ENT_StreamEnded(FileStream file) { return feof_unlocked(file) || ferror_unlocked(file); }

inline bool ENT_ReadFellShort(FileStream file, char kind)
{
    if (ferror_unlocked(file)) return true;
    if (!feof_unlocked(file)) return false;
    if (kind == 2 || kind == 11) return true;
    if (std::fseek(file, -1, SEEK_END) != 0) return true;
    const int last = std::fgetc(file);
    std::fgetc(file);  // at the end again, with the end flag set
    return last != '\n' && last != '\r';
}

// A record block that carries its size in the sized kinds (1 and 2): where
// it starts and how long it is, so that a reader can pass over what it does
// not know and keep the stream in step.
struct ENT_SizedBlock {
    long start = -1;
    long size = 0;
    bool sized = false;
    // The text form's nesting where the block began.
    int depth = 0;
    long End() const { return start + size; }
    // Moves to the block's end (in the sized kinds only); false when that
    // fails. The groups the reader opened inside the block end with it, so
    // the nesting goes back to where it was: the next record is read at its
    // own depth.
    bool SkipToEnd(FileStream file) const
    {
        if (!sized) return true;
        if (FILEIO_Seek(file, 0, End()) != 0) return false;
        fileio_SetTextDepth(depth);
        return true;
    }
};

// Reads the size field at the start of a block; false when it is damaged.
inline bool ENT_BeginSizedBlock(FileStream file, char kind, ENT_SizedBlock& block)
{
    block.size = FILEIO_GetDataSize(file, kind, &block.start);
    block.sized = (kind == 1 || kind == 2) && block.start >= 0;
    block.depth = ASC_Depth();
    return block.size >= 0;
}

// Bytes a reader may still take: what is left of the record in the sized
// kinds (never below 0, so that a size field shorter than the fields read
// so far refuses every length) and of the stream; -1 outside sized records
// when the stream cannot tell.
inline long ENT_RoomLeft(FileStream file, const ENT_SizedBlock& block)
{
    const long inStream = FILEIO_BytesLeft(file);
    if (!block.sized) return inStream;
    long inBlock = block.End() - FILEIO_Tell(file);
    if (inBlock < 0) inBlock = 0;
    return inStream >= 0 && inStream < inBlock ? inStream : inBlock;
}
