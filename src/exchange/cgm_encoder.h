// The CGM encoder: one binary Computer Graphics Metafile (ISO 8632-3)
// built in memory and written to an open file in one piece. The image
// record holds everything of one metafile (its element buffer, colour
// table, fonts and the attribute values last written, so that an attribute
// element goes out only when its value changes); the operations are plain
// functions on it, 1 for done and 0 for failed unless said otherwise.
//
// The metafile keeps the standard's defaults where no descriptor element
// says otherwise: 16-bit integer VDC, 16-bit integers and indexes, real
// values as 32-bit fixed point. Colours are one byte a component and
// indexes one byte, as the descriptor declares.
#pragma once

#include <cstdio>
#include <string>

// The description a new image carries when its creator gives none.
extern std::string cgm_header;

struct cdPointStruct {
    int x = 0, y = 0;
    // Written by cdPolygonSet only: 0 invisible, 1 visible, 2 close
    // invisible, 3 close visible.
    int e = 0;
};

struct cdImageStruct {
    // The element buffer: `elemlist` holds `bytestoend` bytes of room past
    // `curelemlist`, in a block of `listlen` bytes that doubles as it fills.
    unsigned char* elemlist = nullptr;
    short state = 0; // 0 new, 1 inside a picture, 2 picture ended
    int red[256] = {}, green[256] = {}, blue[256] = {};
    int open[256] = {}; // 1: the slot is free
    int colorsTotal = 0;
    int picnum = 0;
    std::string desc;
    std::string fontlist;
    short numfonts = 0;
    std::FILE* outfile = nullptr;
    // Specification modes: 0 absolute, 1 scaled, 2 reserved.
    int linespec = 1, edgespec = 1, markerspec = 1;
    int sx = 0, sy = 0; // the VDC extent, (0, 0) to (sx, sy)
    int ltype = 1, lwidth = 0, lcolor = 1;
    int shapestyle = 0, shapecolor = 1, shapehatch = 1;
    int edgetype = 1, edgewidth = 1, edgecolor = 1, edgevis = 0;
    int textfont = 1, textcolor = 1, textheight = -1, textpath = 0;
    // The character set the metafile declares for its texts (CgmCharset);
    // the alternate character set index in force, whose upper half carries
    // the accented letters.
    int charset = 0;
    int altcharset = 1;
    int mtype = 0, msize = 0, mcolor = 0;
    long bytestoend = 0, listlen = 0, curelemlist = 0;
};

// The character sets a metafile can declare for its texts: ISO 8859-1
// (ASCII in its lower half, the Latin-1 letters in its upper half, as the
// character set list's second entry selected as alternate set), or plain
// ASCII.
enum CgmCharset : int { CgmCharsetLatin1 = 0, CgmCharsetAscii = 1 };

// A text of the program's own (Mac Roman) in the image's declared set:
// characters the set lacks become "?".
std::string CGM_TextInCharset(const cdImageStruct* im, const char* text);

// A new image of the VDC extent (0, 0) to (sx, sy) with its metafile
// header written and picture 1 open; null when it cannot be made. A null
// description takes cgm_header; at most 250 characters are kept.
cdImageStruct* cdImageCreate(int sx, int sy, const char* description = nullptr);
// A record with no element written: empty colour table, the twelve
// standard fonts, the default attributes, no output file.
cdImageStruct* cdImageStartCgm(const char* description = nullptr);
int cdCgmHeader(cdImageStruct* im);
// Starts the next picture: sticky 0 starts from the default attributes,
// 1 keeps the attributes and colours in force, 2 keeps the attributes and
// frees the colours.
int cdCgmPic(cdImageStruct* im, int sticky);
int cdCgmNewPic(cdImageStruct* im, int sticky);
int cdImageEndPic(cdImageStruct* im);
// Ends the picture and the metafile and writes every byte to the file (the
// one given, else the one set); 0 when a byte could not be written.
int cdImageCgm(cdImageStruct* im, std::FILE* out);
int cdImageEndCgm(cdImageStruct* im);
int cdImageDestroy(cdImageStruct* im);

// The bytes built so far and their count.
const unsigned char* cdImageBytes(const cdImageStruct* im);
long cdImageByteCount(const cdImageStruct* im);

int cdImageSetSize(cdImageStruct* im, int sx, int sy);
int cdImageSetOutput(cdImageStruct* im, std::FILE* out);
int cdImageSetDefaults(cdImageStruct* im);
int cdImageSetLineSpec(cdImageStruct* im, int spec);
int cdImageSetEdgeSpec(cdImageStruct* im, int spec);
int cdImageSetMarkerSpec(cdImageStruct* im, int spec);
// Appends a font name; the new count, or 0 when it cannot be added.
int cdImageAddFont(cdImageStruct* im, const char* name);
int cdImageClearFonts(cdImageStruct* im);

// Colours: an index, or -1.
int cdImageColorAllocate(cdImageStruct* im, int r, int g, int b);
int cdImageColorExact(cdImageStruct* im, int r, int g, int b);
int cdImageColorClosest(cdImageStruct* im, int r, int g, int b);
int cdImageColorClear(cdImageStruct* im);
// A COLOUR TABLE element for the slots first to last: 1, or -1.
int cdImageAddColor(cdImageStruct* im, int first, int last);
int cdImageBoundsSafe(cdImageStruct* im, int x, int y);

// Attributes: -1 keeps the value, an unchanged value writes nothing, an
// invalid one fails without output.
int cdSetLineType(cdImageStruct* im, int value);
int cdSetLineWidth(cdImageStruct* im, int value);
int cdSetLineColor(cdImageStruct* im, int value);
int cdSetFillStyle(cdImageStruct* im, int value);
int cdSetFillColor(cdImageStruct* im, int value);
int cdSetFillHatch(cdImageStruct* im, int value);
int cdSetEdgeType(cdImageStruct* im, int value);
int cdSetEdgeWidth(cdImageStruct* im, int value);
int cdSetEdgeColor(cdImageStruct* im, int value);
int cdSetEdgeVis(cdImageStruct* im, int value);
int cdSetTextFont(cdImageStruct* im, int value);
int cdSetTextColor(cdImageStruct* im, int value);
int cdSetTextHeight(cdImageStruct* im, int value);
int cdSetTextPath(cdImageStruct* im, int value);
int cdSetMarkerType(cdImageStruct* im, int value);
int cdSetMarkerSize(cdImageStruct* im, int value);
int cdSetMarkerColor(cdImageStruct* im, int value);
int cdSetLineAttrib(cdImageStruct* im, int type, int width, int colour);
int cdSetShapeFillAttrib(cdImageStruct* im, int style, int colour, int hatch);
int cdSetShapeEdgeAttrib(cdImageStruct* im, int type, int width, int colour, int visibility);
int cdSetTextAttrib(cdImageStruct* im, int font, int colour, int height);
int cdSetMarkerAttrib(cdImageStruct* im, int type, int size, int colour);
int cdSetTextOrient(cdImageStruct* im, int xup, int yup, int xbase, int ybase);

// Primitives: a point outside the VDC extent writes nothing and fails.
int cdLine(cdImageStruct* im, int x1, int y1, int x2, int y2);
int cdCircle(cdImageStruct* im, int cx, int cy, int r);
int cdArc3Pt(cdImageStruct* im, int sx, int sy, int ix, int iy, int ex, int ey);
int cdArc3PtClose(cdImageStruct* im, int sx, int sy, int ix, int iy, int ex, int ey, int close);
int cdEllipse(cdImageStruct* im, int cx, int cy, int d1x, int d1y, int d2x, int d2y);
int cdText(cdImageStruct* im, int x, int y, const char* text);
int cdPolyLine(cdImageStruct* im, const cdPointStruct* points, int n);
int cdPolygon(cdImageStruct* im, const cdPointStruct* points, int n);
int cdPolygonSet(cdImageStruct* im, const cdPointStruct* points, int n);
int cdPolyMarker(cdImageStruct* im, const cdPointStruct* points, int n);
int cdMarker(cdImageStruct* im, int x, int y);
int cdRectangle(cdImageStruct* im, int x1, int y1, int x2, int y2);
int cdImageLine(cdImageStruct* im, int x1, int y1, int x2, int y2, int colour);
int cdImageDashedLine(cdImageStruct* im, int x1, int y1, int x2, int y2, int colour);
int cdImageRectangle(cdImageStruct* im, int x1, int y1, int x2, int y2, int colour);
