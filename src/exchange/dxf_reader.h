// The DXF import: one drawing read into the active document. Its line
// types, layers and blocks become patterns, layers and symbols, its
// entities program entities scaled from the drawing's units to inches and
// appended to the document; the layers the import left empty are removed,
// and the problems of the run go to "Import.txt", which the user is offered
// to open.
#pragma once

#include <memory>
#include <string>

#include "dxf/database.h"

struct FileNameSpec;
class EntData;
class qozList;

class DxfReader {
public:
    DxfReader() = default;
    ~DxfReader() = default;

    // Reads the file into the active document. `units` is the program's
    // unit code the drawing's lengths are in (1 inches, 2 feet, 3 feet and
    // inches, 4 millimetres, 5 centimetres, 6 metres), or -1 for the
    // drawing's own units. True when the drawing was read and its entities
    // appended; false when it could not be read (a DWG file, a binary or
    // broken DXF), an error ended the import or the drawing gave nothing,
    // and then nothing of it is appended and the offer of the log says,
    // naming the file, that nothing of it was imported and why.
    bool StartImport(const FileNameSpec* file, short units, bool createLayers, bool keepEmptyLayers,
                     bool displayAllLayers, bool isDwg);
    // The same for a drawing already read (the steps after reading the file).
    bool ImportDatabase(const dxf::Database& database, short units, bool createLayers, bool keepEmptyLayers,
                        bool displayAllLayers, bool isDwg);

    // With `collect` the ids of the document's user layers that hold no
    // entity go into `keep`; without, every user layer that holds none and
    // is not in `keep` is deleted.
    static void DeleteEmptyLayers(bool collect, qozList& keep);
    // Scales the entity about the origin; 0.
    static int ScaleEntity(EntData* entity, double factor);
    // Inches per drawing unit for the unit code and the drawing's
    // insertion units ($INSUNITS).
    static double UnitFactor(short units, int insUnits);

    // Whether the dimension converters' display units and the progress
    // dialog are shown; tests and benchmarks switch the dialog off.
    bool showProgress = true;

private:
    // The steps after reading; with `owned`, the drawing it holds (the
    // same as `database`) is freed as soon as its entities are converted.
    bool importDrawing(const dxf::Database& database, std::unique_ptr<dxf::Database>* owned, short units,
                       bool createLayers, bool keepEmptyLayers, bool displayAllLayers, bool isDwg);
    bool readAndImport(const FileNameSpec* file, short units, bool createLayers, bool keepEmptyLayers,
                       bool displayAllLayers, bool isDwg);
    // Why the last import gave nothing: a sentence for the user.
    std::string refusal_;
};
