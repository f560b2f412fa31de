// The Claris CAD import (file type 98): the file read and parsed, one layer
// made per Claris CAD layer, and the records converted into lines, points,
// circles, ellipses, arcs, texts and groups with their layer, colour and
// pen width, handed to the active document at the end.
#pragma once

#include <cstdint>
#include <vector>

#include "base/draw_records.h"
#include "exchange/claris_reader.h"

class EntData;
class qozFileFilterC;

class ClarisCadReader {
public:
    // Imports the file at the full path into the active document; the
    // filter is not used. 1 once the file was read, parsed and converted
    // (also when nothing resulted), 0 when reading or parsing failed.
    short Read(const char* path, qozFileFilterC* filter);
};

class ClarisToQozConverter {
public:
    using EntityList = std::vector<EntData*>;
    // The indexes of the layer records, the last first: 1 when there is one.
    int ConvertLayerList(const ClarisCad::DBaseRec& document, std::vector<int>* indexes);
    // Converts the records, the last first, onto the end of the list.
    void ConvertList(const ClarisCad::OwningList& records, EntityList& entities);
    // One record by its kind, with its attributes; null when nothing was
    // made. Entities made inside a group are put on the list here; the
    // entity answered is the caller's.
    EntData* ConvertEntity(const ClarisCad::EntBase* record, EntityList& entities);
    void CopyAttributes(const ClarisCad::EntBase& record, EntData* entity);

    EntData* ConvertToLine(const ClarisCad::EntLine& record, EntityList& entities);
    EntData* ConvertToRect(const ClarisCad::EntRect& record, EntityList& entities);
    EntData* ConvertToText(const ClarisCad::EntText& record, EntityList& entities);
    EntData* ConvertToGroup(const ClarisCad::EntGroup& record, EntityList& entities);
    EntData* ConvertToOval(const ClarisCad::EntOval& record, EntityList& entities);
    EntData* ConvertToPoint(const ClarisCad::EntPoint& record, EntityList& entities);
    EntData* ConvertToArc(const ClarisCad::EntArc& record, EntityList& entities);
    EntData* ConvertToPoly(const ClarisCad::EntPoly& record, EntityList& entities);
    EntData* ConvertToFree(const ClarisCad::EntFree& record, EntityList& entities);
    EntData* ConvertToRoundGroup(const ClarisCad::EntRoundRect& record, EntityList& entities);

    // The colour of a record's colour index.
    static RGB8 Colour(int index);
private:
    // The document layer of each Claris CAD layer number met so far.
    std::vector<uint16_t> m_layers;

public:
    // The justification of a text record's code (0 left, 1 centre, 2
    // right); false for a code with no meaning (left).
    static bool Justification(int code, short* just);
    // The start and end angles, in radians, that a circular arc record
    // gives the kernel.
    static void ArcRadians(const ClarisCad::EntArc& record, double* start, double* end);
};

// The lines-only import: 1 when the file was read and parsed.
short ClarisRead(const char* path);
