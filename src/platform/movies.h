// Movies of the program's windows and of rendered animations: recording into
// ".mov" files (Motion-JPEG or raw video, through FFmpeg's libavformat and
// libavcodec) and playing them back in a window of their own. One recording
// runs at a time; its state lives in this module.
#pragma once

#include <cstdint>
#include <string>

#include "base/fileio.h"

namespace host {
class Port;
class Window;
}
struct FileNameSpec;

// Four-character codec codes of the compression settings.
constexpr uint32_t kMovieCodecMotionJpeg = 0x6d6a7061; // 'mjpa'
constexpr uint32_t kMovieCodecRaw = 0x57524157;        // 'WRAW'
// Media time units a second.
constexpr long kMovieTimeScale = 600;

// The compression settings: they live for the program's run and are written
// into documents and render jobs.
struct QTMovieParams {
    long flags = 1;
    uint32_t codecType = kMovieCodecMotionJpeg;
    long codec = 0;
    long spatialQuality = 512;
    long temporalQuality = 512;
    short depth = 24;
    int frameRate = 10 << 16; // 16.16 fixed point
    long keyFrameRate = 100;
    long reserved[2] = {0, 0};
    // The long written after a non-zero codec (a reader consumes it).
    long codecData = 0;
};

QTMovieParams& QTMOV_Params();

// Calls up to the dialogs: the save dialog for movie files (kind 39,
// ".mov"), giving the chosen full path; false when cancelled. Empty: no
// movie can be begun.
struct MovieHooks {
    bool (*chooseMovieFile)(std::string& path) = nullptr;
};
MovieHooks& QTMOV_Hooks();

// 1 when movies can be recorded and played (the Motion-JPEG encoder and the
// ".mov" writer are there), else 0. FFmpeg's libraries are opened when a
// movie is first made or played; until then the answer is 1.
short QTMOV_QuickTimeInstalled();
// Why FFmpeg's libraries could not be opened ("" while they could, or
// before the first movie); making or playing a movie shows it.
const std::string& QTMOV_MissingLibraryText();
// Tests and tools that need the menus of a machine with or without movies.
void QTMOV_SetInstalled(bool installed);

// The integer part of the current frame rate.
long QTMOV_FramesPerSec();

// Starts a recording of width x height frames. Mode 1 takes rendered images,
// mode 2 captures (journal movies: raw video at best speed). A rate above 0
// replaces the settings' rate. path receives the chosen movie file's name.
// True when the movie is ready for frames.
bool QTMOV_BeginMovie(long width, long height, std::string& path, long framesPerSec, unsigned mode);

// A rendered image: bitsPerPixel 8 (red only), 24 (red, green, blue) or 32
// (red, green, blue, ignored), rows of rowBytes.
struct MovieImage {
    long width = 0;
    long height = 0;
    short bitsPerPixel = 24;
    long rowBytes = 0;
    const uint8_t* pixels = nullptr;
};
// Adds a rendered image as the next frame, lasting one frame at the current
// rate; a preview port (a dialog's) shows it scaled into its preview box.
bool QTMOV_AddMovieFrame(const MovieImage& image, long frame, host::Port* preview);
// Captures the current drawing window (mode 1 and 2) or the top-left
// frame-sized area of the screen (mode 3) as the next frame. A captured
// frame lasts until the next one, so the movie plays as long as the capture
// took.
bool QTMOV_AddMovieFrame(unsigned captureMode, long frame);
// Finishes the movie and puts it under its chosen name; true when no error
// remained.
bool QTMOV_EndMovie();
// Whether a recording is under way.
bool QTMOV_Recording();

// The preview box's rectangle for a frame size: scaled to fit 125 x 90 at
// (65, 60), centred.
struct MoviePreviewRect {
    int left, top, width, height;
};
MoviePreviewRect QTMOV_PreviewRect(long width, long height);

// The temporary name a movie is written under while it is recorded: only the
// file name's ".mov" ending becomes ".xyz" (a name without one gets ".xyz"
// added), and a name in use is passed over for ".xyz1", ".xyz2", ...
std::string QTMOV_TemporaryName(const std::string& path);

// Plays a movie file in a window titled "Movie", each frame at its time,
// until the window's close box is clicked (or the program is asked to
// quit); the last frame stays shown. shown, when given, hears of each frame
// drawn (its index, and whether it is the last). False when the file cannot
// be read as a movie.
using MovieFrameShown = void (*)(host::Window& window, long frame, bool last, void* data);
bool QTMOV_PlayMovie(const FileNameSpec& spec);
bool QTMOV_PlayMovie(const std::string& path, MovieFrameShown shown = nullptr, void* data = nullptr);

// The settings record of documents.
void QTMOV_WriteParams(FileStream stream, char kind);
void QTMOV_ReadParams(FileStream stream, char kind);
// The working file name (at most 255 characters).
void QTMOV_SetFileName(const char* name);
const std::string& QTMOV_FileName();

// Reports a non-zero library result of an operation in a note.
void CheckError(int code, const char* operation);
// The note's text for a result: "<operation>  (<code>) <message>".
std::string QTMOV_ErrorText(int code, const char* operation);
