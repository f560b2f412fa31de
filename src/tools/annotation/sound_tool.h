// Sound and movie notes placed in the drawing (SOUND_uio), and the
// platform's sound output that plays a note's sound file.
#pragma once

struct FileNameSpec;

enum : short {
    SOUND_ToolRecorded = 1,  // recorded sound: recording is not available, nothing is made
    SOUND_ToolMovie = 2,     // a movie file
    SOUND_ToolSoundFile = 3, // a sound file
};

// Places a note of the kind at one click in a drawing window: one undo
// command, the document marked changed. Kinds 2 and 3 need a file; without
// one (the text palette's movie option) the click is taken and nothing is
// made.
void SOUND_uio(short kind, FileNameSpec* file);
