// The legacy drawing file's titles, named views, work planes and sheets
// with their views: what the file says of how the drawing was looked at.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct io_buf;

// The class of a work-plane record.
constexpr uint16_t kClassWorkPlane = 58;
// A sheet's view count is taken only up to this.
constexpr int32_t kSarnixMaxSheetViews = 99999;

// One view of a sheet as the file holds it.
struct srView {
    std::string name;
    double window[4] = {};
    int32_t model = 0;
    int32_t filter = 0;
    int16_t words[3] = {};
    double first[3] = {};
    double second[3] = {};
    double reals[2] = {};
    double scale = 1;
    double offset[2] = {};
    double extent[3] = {};  // far corner minus origin
    double origin[3] = {};
    double direction[3] = {};
    double matrices[4][16] = {};
};

struct srSheet {
    std::string name;
    int32_t viewCount = 0;  // as the file counts them
    int16_t second = 0;
    int16_t fourth = 0;
    std::vector<srView> views;
    double corner[3] = {};
    int32_t values[2] = {};
    double resolution = 0;
    double toWindow[16] = {};
    double fromWindow[16] = {};
    double page[4] = {};
    double pageReal = 0;
    unsigned char tail[3] = {};
};

// The version that decides which fields a title, list or sheet holds.
unsigned SARNIX_ViewVersion(io_buf* buf);
// A title: reading stores a new std::malloc string in *title (the caller
// frees it); versions below 10 hold a fixed field of 64 bytes.
void srTitleIO2(char** title, io_buf* buf);
// A named-view list; writing with countOnly writes the count 0 alone.
// Reading makes a view of every name but the five standard ones.
void srDefListIO(io_buf* buf, int countOnly);
// Table section 6.
int srViewDefIO(io_buf* buf, int message);
// A model's work-plane list: 1 writes the one fixed plane, 0 reads and
// skips a list.
void srWPIOList(io_buf* buf, int write);
// Reads one sheet; `last` 1 for the file's last sheet. Null when nothing
// could be read.
srSheet* srReadSheet(io_buf* buf, int* kind, int last);
// Writes the one fixed sheet with its one view.
void srWriteSheet(io_buf* buf);
void srWriteView(io_buf* buf);
void ViewXformIO(io_buf* buf, srView& view);
