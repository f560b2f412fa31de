// The legacy drawing file's table sections after the object stream (layer
// table, symbol table, document variables), the named blocks, the two
// record-level codes 'G' (a group of member records) and 'Y' (a symbol
// reference), and the constant tables that map the file's colour, line-type,
// pen and layer-colour codes.
#pragma once

#include <cstdint>
#include <string>

#include "base/draw_records.h"

struct io_buf;

// One record of the layer table.
struct SarnixLayerRecord {
    std::string name;
    uint32_t word = 0;  // bits 24..31 flags (24 hidden, 25 work layer), 16..23 colour code
    int16_t entities = 0;
};
constexpr uint32_t kSarnixLayerHidden = 1u << 24;
constexpr uint32_t kSarnixLayerWork = 1u << 25;
// The most layers an object header's 8-bit layer index names.
constexpr int kSarnixMaxFileLayers = 255;

// Section handlers (the messages of the container); 0, the layer table the
// bytes of its descriptors.
int layerTblIO(io_buf* buf, int message);
int symbTblIO(io_buf* buf, int message);
int docVarIO(io_buf* buf, int message);
// The record-level codes (reading only): the file bytes consumed.
int grpFormatIO(io_buf* buf, int count, void* cursor);
int symbFormatIO(io_buf* buf, int count, void* cursor);

// Writing: the layer index an object header carries for a document layer:
// its position in the written table of user layers, 0 for any other layer.
uint8_t SARNIX_FileLayerIndex(io_buf* buf, uint16_t layerId);

// Named blocks: writing opens a block of the name (close it with
// ioWriteBufA(buf, 1)); reading reads a sequence of blocks up to "$END",
// each skipped by its length. False when a frame cannot be read.
void SARNIX_BeginBlock(io_buf* buf, const char* name);
bool SARNIX_SkipBlocks(io_buf* buf);

// The constant tables.
// The legacy line-type names by index (0..12; null past them, "" for the
// two unused indices).
const char* SARNIX_LineTypeName(unsigned index);
// The program's line pattern for a legacy line-type index: the pattern
// file's name, "" for the solid line (also for the types the pattern file
// lacks, then *missing is set).
std::string SARNIX_PatternOfLineType(unsigned index, bool* missing);
// Pen widths by index (0..7), negative inches; the millimetre table
// negative millimetres.
double SARNIX_PenWidth(unsigned index);
// The line-type index of a pattern of the program (its name), 0 for none.
unsigned SARNIX_LineTypeOfPattern(const char* name);
double SARNIX_PenWidthMM(unsigned index);
// The pen index of an entity's width: the nearest of the eight widths (in
// millimetres when that is the drawing's unit), the lower index on a tie.
// A width of 0 or above (pixels, no physical size) takes the thinnest pen.
unsigned SARNIX_PenOfWidth(double width, bool millimetres);
// The rows of the colour table; row 64 closes it.
constexpr unsigned kSarnixColourCount = 65;
// The colour of a colour index (65..255 give row 0) and the row's name.
RGB8 SARNIX_Colour(unsigned index);
const char* SARNIX_ColourName(unsigned index);
// The document layer colour number of a file layer-colour code (255: no
// colour of its own) and back.
unsigned char SARNIX_LayerColourOfCode(unsigned code);
unsigned SARNIX_CodeOfLayerColour(unsigned char colour);
