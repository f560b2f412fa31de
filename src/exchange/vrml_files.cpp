// VRML worlds.
#include "exchange/vrml_files.h"

#include <cmath>

#include "base/edition.h"
#include "base/international_strings.h"
#include "base/math/facet.h"
#include "base/math/pt3d.h"
#include "base/prefs.h"
#include "base/units.h"
#include "commands/progress.h"
#include "commands/prompt.h"
#include "document/file_commands.h"
#include "entities/core/entity.h"
#include "entities/core/entity_list.h"
#include "entities/surfaces/facet_data.h"
#include "exchange/mesh_text_locale.h"
#include "exchange/vrml_filter.h"

// Writes the document's faceted objects to a text file as VRML 1.0 or 2.0. VRML_Write first counts
// the objects that pass the filter, then writes the header and sends each passing object through
// writeObject, which fetches its facets and calls the colour, node, normal and index writers. They
// all read the shared vrml_Version to choose syntax and indentation, so it must be settled before
// the header and stay unchanged until the file is closed. The two forms also differ in block
// order, because 1.0 nodes act on those after them while 2.0 nests them as fields.
short vrml_Version = 0;

namespace {

constexpr unsigned kNothingSelectedText = 696;
constexpr unsigned kNothingTitle = 843;
constexpr unsigned kProgressTitle = 844;
constexpr unsigned kHeaderText = 845;
constexpr unsigned kObjectsText = 846;
constexpr unsigned kWrittenText = 847;

// Both passes of VRML_Write use this test, so the count behind the progress total matches the
// objects visited. Only mode 3 looks at the selection; other modes take whatever CheckFlags
// accepts.
bool written(EntData* e, short mode) { return e->CheckFlags() && (mode != 3 || e->m_flags.selected != 0); }

// The separator between items of a list: a comma, a line feed and tabs.
void separator(std::FILE* f, int tabs)
{
    std::fputs(",\n", f);
    for (int i = 0; i < tabs; ++i) std::fputc('\t', f);
}

void writeXYZ(std::FILE* f, const DPt3D& p, double scale)
{
    // Each scaled coordinate is rounded to single precision before printing, then widened again
    // for printf. A value of 1.5 comes out as " 1.50000", padded to eight characters.
    std::fprintf(f, "%8.5f %8.5f %8.5f", double(float(double(p.x) * scale)), double(float(double(p.y) * scale)),
                 double(float(double(p.z) * scale)));
}

void writeNormal(std::FILE* f, const DPt3D& n) { std::fprintf(f, "%8.5f %8.5f %8.5f", double(n.x), double(n.y), double(n.z)); }

void writeHeader(std::FILE* f)
{
    char title[128] = {};
    BASE_EditionInfo().AppTitle(title, sizeof title);
    // The signature has to be the very first line of the file, since VRML readers identify the
    // format by it.
    std::fputs(vrml_Version != 0 ? "#VRML V1.0 ascii\n" : "#VRML V2.0 utf8\n", f);
    std::fprintf(f, "#\n# created by: Tovrel Sarnix %s\n#\n", title);
    if (vrml_Version != 0) {
        // A 1.0 file holds a single root node, so every object goes inside this Separator.
        // VRML_Write prints the matching closing brace after the last object.
        std::fputs("Separator\n{\n", f);
        return;
    }
    // The sky stays black when there are no preferences or no colour group. The 0 to 255 channels
    // become 0 to 1 below, so 51 is written as 0.200000.
    RGB8 sky{};
    if (prefs != nullptr && prefs->colorGroup != nullptr) sky = prefs->colorGroup->GetBackground();
    std::fprintf(f, "Background\n{\n\tskyColor [ %f %f %f ]\n}\n", double(float(sky.red) / 255.0f),
                 double(float(sky.green) / 255.0f), double(float(sky.blue) / 255.0f));
}

void writeObject(std::FILE* f, EntData* e)
{
    FacetStruct* facets = nullptr;
    DPt3D *vertices = nullptr, *normals = nullptr;
    long nv = 0, nf = 0, nn = 0;
    // An object without facets, vertices or normals leaves no trace in the file. The test comes
    // before any output, so no half-open block can result.
    if (SURFU_GetFacetPtr(e, &facets, &nv, &nf, &nn, &vertices, &normals, 0) == 0 || nf <= 0 || facets == nullptr ||
        vertices == nullptr || normals == nullptr)
        return;
    const bool concave = VRML_HasConcaveQuad(facets, nf, vertices, nv);
    if (vrml_Version != 0) {
        // The object's own Separator keeps its material, coordinates and normals from leaking into
        // the next object.
        std::fputs("\tSeparator\n\t{\n", f);
        vrml_WriteColor(f, e);
        // A face set of concave faces is split by the viewer, not drawn as fans.
        if (concave) std::fputs("\t\tShapeHints\n\t\t{\n\t\t\tfaceType UNKNOWN_FACE_TYPE\n\t\t}\n", f);
        // In 1.0 the face set uses the coordinates and normals current when it is reached, so both
        // must be written before IndexedFaceSet.
        vrml_WriteNodes(f, nv, vertices);
        vrml_WriteNormals(f, nn, normals);
        std::fputs("\t\tIndexedFaceSet\n\t\t{\n\t\t\tcoordIndex [", f);
        vrml_WriteIndices(f, facets, nf, false);
        std::fputs("]\n\t\t\tnormalIndex [", f);
        vrml_WriteIndices(f, facets, nf, true);
        std::fputs("]\n\t\t}\n\t}\n", f);
        return;
    }
    std::fputs("Shape\n{\n", f);
    vrml_WriteColor(f, e);
    // With solid FALSE viewers draw both sides of each face, so an open surface stays visible from
    // behind. With convex FALSE they triangulate the faces properly instead of assuming a simple
    // fan works.
    std::fprintf(f, "\tgeometry IndexedFaceSet \n\t{\n\t\tccw    TRUE\n\t\tconvex %s\n\t\tsolid  FALSE\n",
                 concave ? "FALSE" : "TRUE");
    std::fputs("\t\tcoordIndex\n\t\t[\n\t\t\t", f);
    vrml_WriteIndices(f, facets, nf, false);
    std::fputs("\n\t\t]\n\t\tnormalIndex\n\t\t[\n\t\t\t", f);
    vrml_WriteIndices(f, facets, nf, true);
    std::fputs("\n\t\t]\n", f);
    vrml_WriteNodes(f, nv, vertices);
    vrml_WriteNormals(f, nn, normals);
    std::fputs("\t}\n}\n", f);
}

}  // namespace

void vrml_WriteNodes(std::FILE* f, long count, const DPt3D* vertices)
{
    // The unit factor is fetched once and applied to every coordinate. Normals are directions, so
    // vrml_WriteNormals prints them unscaled.
    const double scale = UNIT_ConvertTo(1.0, -1);
    std::fputs(vrml_Version != 0 ? "\t\tCoordinate3\n\t\t{\n\t\t\tpoint [" : "\t\tcoord Coordinate\n\t\t{\n\t\t\tpoint\n\t\t\t[\n\t\t\t\t", f);
    for (long i = 0; i < count; ++i) {
        // The separator goes before every item but the first, so no comma trails the last one and
        // an empty list prints nothing between its brackets.
        if (i > 0) separator(f, vrml_Version != 0 ? 5 : 4);
        writeXYZ(f, vertices[i], scale);
    }
    std::fputs(vrml_Version != 0 ? "]\n\t\t}\n" : "\n\t\t\t\t]\n\t\t}\n", f);
}

void vrml_WriteNormals(std::FILE* f, long count, const DPt3D* normals)
{
    std::fputs(vrml_Version != 0 ? "\t\tNormal\n\t\t{\n\t\t\tvector [" : "\t\tnormal Normal\n\t\t{\n\t\t\tvector\n\t\t\t[\n\t\t\t", f);
    for (long i = 0; i < count; ++i) {
        if (i > 0) separator(f, vrml_Version != 0 ? 5 : 3);
        writeNormal(f, normals[i]);
    }
    std::fputs(vrml_Version != 0 ? "]\n\t\t}\n" : "\n\t\t\t]\n\t\t}\n", f);
}

void vrml_WriteColor(std::FILE* f, EntData* e)
{
    if (e == nullptr) return;
    const RGB8 c = e->m_flags.pen.GetRGB();
    if (vrml_Version != 0) {
        // Channels are divided by 255, so 128 is written as 0.5020.
        std::fprintf(f, "\t\tMaterial\n\t\t{\n\t\t\tdiffuseColor %6.4f %6.4f %6.4f\n\t\t}\n", c.red / 255.0, c.green / 255.0,
                     c.blue / 255.0);
        return;
    }
    std::fprintf(f,
                 "\tappearance Appearance\n\t{\n\t\tmaterial Material {ambientIntensity 0.5 diffuseColor %f %f %f "
                 "specularColor 0 0 0 emissiveColor 0 0 0 shininess 1 transparency 0}\n\t}\n",
                 double(float(c.red) / 255.0f), double(float(c.green) / 255.0f), double(float(c.blue) / 255.0f));
}

void vrml_WriteIndices(std::FILE* f, const FacetStruct* facets, long count, bool normals)
{
    for (long i = 0; i < count; ++i) {
        if (i > 0) separator(f, vrml_Version != 0 ? 6 : 3);
        // Both lists take their corner count from vIndex, where a negative fourth entry marks a
        // triangle.
        const int32_t* v = normals ? facets[i].nIndex : facets[i].vIndex;
        // A face's normal list has as many entries as its corners.
        const bool quad = facets[i].vIndex[3] >= 0;
        // A quad whose normal list has only three entries reuses its first normal for the fourth
        // corner, as a -1 there would end the face early. For example, nIndex 7, 8, 9, -1 on a
        // quad is written as 7, 8, 9, 7, -1.
        const long fourth = normals && quad && v[3] < 0 ? long(v[0]) : long(v[3]);
        // For a triangle the fourth number is the -1 that ends the face: 4, 5, 6, -1. A quad
        // prints four indices and gets its -1 from the next statement.
        std::fprintf(f, "%ld, %ld, %ld, %ld", long(v[0]), long(v[1]), long(v[2]), quad ? fourth : -1L);
        if (quad) std::fputs(", -1", f);
    }
}

bool VRML_HasConcaveQuad(const FacetStruct* facets, long count, const DPt3D* vertices, long vertexCount)
{
    for (long i = 0; i < count; ++i) {
        const int32_t* v = facets[i].vIndex;
        if (v[3] < 0) continue;
        bool inside = true;
        // Quads with an index outside the vertex array are passed over, since the corners are read
        // from that array below.
        for (int k = 0; k < 4; ++k) inside = inside && v[k] >= 0 && v[k] < vertexCount;
        if (!inside) continue;
        // Convex when the turn at every corner has the same sense as the
        // face's normal (the sum of the corner turns).
        Pt3D p[4];
        for (int k = 0; k < 4; ++k) p[k] = Pt3D(vertices[v[k]]);
        Pt3D turns[4];
        Pt3D sum;
        for (int k = 0; k < 4; ++k) {
            // Each turn is the cross product of two successive edges. The corners (0,0), (4,0),
            // (1,1), (0,4) give z turns of 4, -8, 4 and 16, with sum 16. The product -8 * 16 is
            // negative, so the quad is concave. A straight corner gives 0 and does not count as
            // concave.
            const Pt3D a = p[(k + 1) % 4] - p[k], b = p[(k + 2) % 4] - p[(k + 1) % 4];
            turns[k] = Pt3D(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
            sum = sum + turns[k];
        }
        for (const Pt3D& t : turns)
            if (t.x * sum.x + t.y * sum.y + t.z * sum.z < 0) return true;
    }
    return false;
}

short VRML_Write(const FileNameSpec& spec, short mode, qozFileFilterC* filter)
{
    const std::string path = spec.FullName();
    std::FILE* f = std::fopen(path.c_str(), "w+");
    // Without a VRML filter the form stays as it was last set.
    if (auto* vrml = dynamic_cast<qozVRMLFilterC*>(filter)) vrml_Version = vrml->exportFormat;
    if (f == nullptr) return 0;
    long count = 0;
    if (thelist != nullptr)
        for (EntListElement* el = thelist->GetFirst(); el != nullptr; el = el->Next())
            if (written(el->Data(), mode)) ++count;
    if (mode == 3 && count == 0) {
        filecmd::note(ISTR_Text(kNothingSelectedText), ISTR_Text(kNothingTitle));
        std::fclose(f);
        return 0;
    }
    // printf takes its decimal mark from the locale, and a decimal comma would be confused with
    // the commas between list items. The scope therefore opens before the header and lasts until
    // the function returns.
    CLocaleScope cLocale;
    // Two steps cover the header and the rest are one per object: with 5 objects the total is 7
    // and the objects show steps 3 to 7.
    PROMPT_ShowStatus(kStatusDialog, ISTR_Text(kProgressTitle).c_str(), count + 2, 1, 1);
    writeHeader(f);
    PROMPT_ShowStatus(kStatusDialog, ISTR_Text(kHeaderText).c_str(), count + 2, 1, 2);
    // VRML 1.0 lights come from the document's light entities, which are
    // not made yet: there is none to write.
    const std::string label = ISTR_Text(kObjectsText);
    PROMPT_Message(kPromptInformation, 0, label.c_str());
    long step = 2;
    if (thelist != nullptr)
        for (EntListElement* el = thelist->GetFirst(); el != nullptr; el = el->Next()) {
            EntData* e = el->Data();
            if (!written(e, mode)) continue;
            PROMPT_ShowStatus(kStatusDialog, label.c_str(), count + 2, 1, ++step);
            writeObject(f, e);
        }
    if (vrml_Version != 0) std::fputs("}\n", f);
    // Closing flushes the last buffered text, so a failure here also makes the result 0.
    const bool ok = std::fclose(f) == 0;
    PROMPT_Message(kPromptInformation, 0, ISTR_Text(kWrittenText).c_str());
    PROMPT_ClearStatus(kStatusDialog);
    return ok ? 1 : 0;
}
