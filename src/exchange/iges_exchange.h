// IGES reading and writing: the kind handlers that turn the translator's
// kernel entities into solids, surfaces, curves and points, the conversion
// loop by kernel kind that STEP shares, the list read for callers that keep
// the entities to themselves, the import into the document with healing and
// the results dialog, and the export of the model or the selection.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "base/file_name_spec.h"
#include "kernel/kernel.h"

class EntData;
class qozList;
class qozIGSFilterC;

// The direction of the last translation (1 a read, 0 a write) and the unit
// of the last file read or written as a units index (0 inches, 1 feet, 2
// millimetres, 3 centimetres, 4 metres; -1 another or not known), shown by
// the results dialog.
extern short igesrw_flag;
extern short iges_unit;
// The name of the last read file's unit as its global section gives it
// ("MM", "MI"), empty when not known: what the results dialog shows for a
// unit outside the units list.
std::string& IGES_FileUnitName();

// The unit of an IGES file as its global section gives it: the unit flag
// (parameter 14) and the unit's name (parameter 15).
struct IgesFileUnit {
    int flag = 0;
    std::string name;
    // The units index of the unit, -1 for one outside the units list.
    short UnitsIndex() const;
};
// Reads the global section of the IGES file at `path`; false when the file
// cannot be read or its global section gives no unit.
bool IGES_ReadFileUnit(const std::string& path, IgesFileUnit& unit);
// Parses the text of a global section (its lines' first 72 columns, joined).
bool IGES_ParseGlobalUnit(const std::string& global, IgesFileUnit& unit);
// The layer the last IGES import put its entities on ("" before any).
std::string& IGES_LayerName();

// ---- The kind handlers. Each makes one program entity of a kernel entity,
// gives it the kernel entity's colour and, with a layer name, that layer
// (made when missing, and shown); the entity is appended to `list`, or to
// the document's list without one. None records undo. A body handed to
// igesread_BodyType belongs to the new entity when the result is 1; faces,
// edges, points and vertices are copied.
short igesread_BodyType(ENTITY* body, short unused, qozList* list, const char* layer);
short igesread_FaceType(ENTITY* face, qozList* list, const char* layer);
short igesread_EdgeType(ENTITY* edge, qozList* list, const char* layer);
short igesread_APointType(ENTITY* point, qozList* list, const char* layer);
short igesread_VertexType(ENTITY* vertex, qozList* list, const char* layer);
void igesread_AddAttributes(EntData* entity, ENTITY* source, const char* layer);

// ---- The conversion of a translator's list, by kernel kind.

// The translator calls the readers go through: the kernel's, or a test's double.
struct XlateCalls {
    outcome (*read)(std::vector<ENTITY*>& list, const char* path, const XlateReadOptions& options) = api_xiges_read;
    short (*heal)(const std::vector<BODY*>& bodies, std::vector<BODY*>& result, const StitchOptions& options) =
        GEI_HealBody;
    outcome (*statistics)(long counts[11]) = api_xiges_get_conv_statistics;
};
XlateCalls& IGES_Translator();

// The passes over a list: the first (bodies and faces only without
// healing), the healed list, and the translator's own list after a failed heal.
enum class XlatePass : short { First, Healed, Unhealed };

// What a conversion run is given and what it found.
struct XlateConversion {
    qozList* list = nullptr;         // null: the document's list
    const char* layer = nullptr;     // null or empty: the current layer
    bool autoHeal = false;
    unsigned progressText = 0;       // the progress label; 0 shows none
    bool sawBodyOrFace = false;
    long made = 0;
    // Entities that are not converted, by alert text (wires, lumps, shells,
    // loops, coedges, then vertices of healed bodies).
    long skipped[6] = {};
};
// Converts the entities of the pass; a body taken over by its entity is
// nulled in the list, so that the list can be deleted afterwards.
void EXCH_ConvertKernelList(std::vector<ENTITY*>& entities, XlatePass pass, XlateConversion& run);
// One alert, titled by the string, for every kind that was not converted,
// with its count; nothing when all were.
void EXCH_ReportSkippedKinds(const XlateConversion& run, unsigned titleText);

// Reads the IGES file into `out` (none of it into the document), on the
// current layer; 1, or 0 when the translator failed (reported).
short IGES_ReadList(const FileNameSpec& spec, qozList& out);
// Reads the IGES file into the document with the filter's options (the
// defaults without one) and shows the results dialog: 1 when the file was
// read, also when nothing could be converted; 0 when the translator failed
// (reported), the document unchanged.
short IGES_Read(const FileNameSpec& spec, qozIGSFilterC* filter);
// Writes the eligible entities (mode 3: the selected ones) with the filter's
// options: 1 when written; 0 when the write failed (reported) or there was
// nothing to write. The document is left as it was.
short IGES_Write(const FileNameSpec& spec, short mode, qozIGSFilterC* filter);

// What a write gathers: the kernel entities to write, the free points made
// for point entities and the temporary entities (exploded pieces, polygon
// segments, outline curves) that are deleted after the write.
struct IgesGathering {
    std::vector<ENTITY*> out;
    // The name of the entity each of `out` was gathered for (filled by
    // writers that name what they write).
    std::vector<std::string> names;
    std::vector<ENTITY*> points;
    std::vector<ENTITY*> copies;  // body copies made for the write
    std::vector<EntData*> temporary;
    ~IgesGathering();
};
// Whether an export of the model writes the entity (one whose flags let it
// be written): each part once, as the last solid of its feature chain, so
// not a part's history container (a copy of that solid) nor a solid that a
// later feature was built on; nothing a drawing view makes on its sheet,
// nor what lies on a drawing sheet's layers (its border, title block and
// the dimensions drawn on it); sketches, dimensions, hatches, construction
// lines and the curves and points that solids and surfaces were made from
// only `withCurves` (a wireframe export, or a selection).
bool EXCH_WritesInModel(EntData* entity, bool withCurves);
// Each entity of the document a write of `mode` takes, in the document's
// order: one whose flags let it be written, selected when mode is 3 (a
// selection), and kept by EXCH_WritesInModel with `withCurves`.
void EXCH_ForEachWritten(short mode, bool withCurves, const std::function<void(EntData*)>& take);
// Whether a write of the whole model (`mode` not 3, a selection) leaves out
// every solid and free-form surface it would write because none shows:
// each is hidden or on a hidden layer, as a part is while its drawing sheet
// shows. False when the document has none to write.
bool EXCH_BodiesAllHidden(short mode);
// The note that a write left out every body it would write (string 6508):
// shown when EXCH_BodiesAllHidden, with the title `title`; 1 when shown.
short EXCH_NoteHiddenBodies(short mode, unsigned title);
// The name an entity is written under: its part's for a solid.
std::string EXCH_ExportName(EntData* entity);
// Gathers the entity and names what it added with its export name.
void EXCH_GatherNamed(EntData* entity, IgesGathering& gathering, void (*add)(EntData*, IgesGathering&));

void IGES_AddEnt(EntData* entity, IgesGathering& gathering, short silhouettes, short flavour);
void IGES_AddCurve(EntData* curve, IgesGathering& gathering);
void IGES_AddPoint(EntData* point, IgesGathering& gathering);
void IGES_AddDisplayList(EntData* polygon, IgesGathering& gathering);

// The progress window with the string's label: `total` steps, advanced by a
// tenth of them (by one up to nine), at `current`.
void EXCH_ShowProgress(unsigned text, long total, long current);
// The translator's progress on the progress window.
void ProgressCallBack(double fraction, int& abort);
// The value as a default-formatted output stream writes it (six
// significant digits): 45.1234, 100.
std::string STR_ToString(double value);
// The unit text of a units index ("INCH" for any index outside 0 to 4).
const char* IGES_UnitText(int index);
