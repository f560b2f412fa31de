// The W3D export filter's options.
#include "exchange/w3d_filter.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "base/app_folders.h"
#include "base/draw_records.h"
#include "base/ini_file.h"
#include "base/international_strings.h"
#include "base/math/facet.h"
#include "base/math/pt3d.h"
#include "base/private_files.h"
#include "commands/prompt.h"
#include "display/view.h"
#include "document/file_types.h"
#include "document/save.h"
#include "entities/core/entity_list.h"
#include "entities/surfaces/facet_data.h"
#include "exchange/io_files_dialog.h"
#include "platform/clipboard.h"
#include "platform/launching.h"
#include "ui/control_pages.h"
#include "ui/dialog.h"
#include "ui/standard_controls.h"

namespace {

// Exports a W3D file in two stages: the scene is written to a binary intermediate file, then a
// separate converter is launched to turn it into the final file. Export first writes a small
// hand-over file that tells the converter where the intermediate file is, then calls WriteScene,
// which writes a header, the meshes, two lights and an end tag. The write helpers return false on
// failure and are chained with &&, so the first failure stops the rest. The page controls feed
// quality and logFile, which WriteScene puts in the header.
constexpr unsigned kQualityText = 4485;
constexpr unsigned kMeshText = 4487;
constexpr unsigned kLightText = 4488;
constexpr unsigned kWritingText = 4489;
constexpr unsigned kDoneText = 4491;
constexpr unsigned kConvertingText = 4492;
constexpr unsigned kLogFileText = 4493;
constexpr short kW3DType = 47;
constexpr const char* kHandOverName = "shocktemp";

bool writeBytes(const void* data, size_t size, std::FILE* f) { return std::fwrite(data, 1, size, f) == size; }

// Numbers go out little-endian whatever the machine.
bool writeInt(int32_t v, std::FILE* f)
{
    // Going through an unsigned value makes the shifts well defined for negative numbers. 258 is
    // written as the bytes 2, 1, 0, 0, and -1 as four bytes of 255.
    const uint32_t u = uint32_t(v);
    const unsigned char b[4] = {uint8_t(u), uint8_t(u >> 8), uint8_t(u >> 16), uint8_t(u >> 24)};
    return writeBytes(b, 4, f);
}

bool writeFloat(float v, std::FILE* f)
{
    int32_t bits;
    // The float's bits are copied unchanged, not converted to a whole number, so it takes the same
    // four-byte path as an integer.
    std::memcpy(&bits, &v, sizeof bits);
    return writeInt(bits, f);
}

bool writeDouble(double v, std::FILE* f)
{
    uint64_t u;
    std::memcpy(&u, &v, sizeof u);
    unsigned char b[8];
    // Shifting by 8 * i sends the lowest byte first, matching writeInt on any machine.
    for (int i = 0; i < 8; ++i) b[i] = uint8_t(u >> (8 * i));
    return writeBytes(b, 8, f);
}

void prompt(unsigned text) { PROMPT_Message(kPromptInformation, 0, ISTR_Text(text).c_str()); }

void promptItem(unsigned text, const char* name)
{
    char line[400];
    // snprintf cuts a long name to fit the line, which affects only the prompt and not the name in
    // the file.
    std::snprintf(line, sizeof line, "%s [%s]...", ISTR_Text(text).c_str(), name);
    PROMPT_Message(kPromptInformation, 0, line);
}

// One light record from plain values.
struct SceneLight {
    const char* name;
    RGB8 colour;
    const char* type;
    const char* attenuation;
    Pt3D location;
    Pt3D target;
    double intensity;
    double cone;
};

bool writeLight(const SceneLight& light, std::FILE* f)
{
    promptItem(kLightText, light.name);
    // The fields carry no labels or lengths apart from the zero byte ending each text, so a reader
    // depends on exactly this order.
    return _WriteStr(">>LIGHT<<", f) && _WriteStr(light.name, f) && _WriteRGB8(light.colour, f) &&
           _WriteStr(light.type, f) && _WriteStr(light.attenuation, f) && _WritePt(light.location, f) &&
           _WritePt(light.target, f) && writeDouble(light.intensity, f) && writeDouble(light.cone, f);
}

bool writeMesh(EntData* e, std::FILE* f)
{
    FacetStruct* facets = nullptr;
    DPt3D *vertices = nullptr, *normals = nullptr;
    long nv = 0, nf = 0, nn = 0;
    // An object without facets counts as success, since returning false would abandon the whole
    // scene. Nothing has been written for it yet.
    if (SURFU_GetFacetPtr(e, &facets, &nv, &nf, &nn, &vertices, &normals, 0) == 0) return true;
    char name[256] = {};
    // Passing 255 for a 256-byte buffer that starts zeroed leaves room for the closing zero byte.
    const char* given = e->GetName(name, 255);
    if (given == nullptr) given = "";
    promptItem(kMeshText, given);
    // The face count precedes the faces, as the vertex and normal counts precede their lists,
    // because the reader has no other way to know where a list ends.
    bool ok = _WriteStr(">>MESH<<", f) && _WriteStr(given, f) && _WriteRGB8(e->Color(), f) && writeInt(int32_t(nf), f);
    for (long i = 0; ok && i < nf; ++i) {
        // Each face takes eight integers, 32 bytes: four vertex indices, then four normal indices.
        // A triangle's negative fourth index is written as it is, so all faces have the same size.
        for (int k = 0; ok && k < 4; ++k) ok = writeInt(facets[i].vIndex[k], f);
        for (int k = 0; ok && k < 4; ++k) ok = writeInt(facets[i].nIndex[k], f);
    }
    ok = ok && writeInt(int32_t(nv), f);
    // Points are widened to doubles, so each vertex or normal takes 24 bytes.
    for (long i = 0; ok && i < nv; ++i) ok = _WritePt(Pt3D(vertices[i]), f);
    ok = ok && writeInt(int32_t(nn), f);
    for (long i = 0; ok && i < nn; ++i) ok = _WritePt(Pt3D(normals[i]), f);
    return ok;
}

// The hand-over file holds the intermediate file's path and a zero byte. An
// old one is removed first and the new one made exclusively, never through
// a link planted in its place.
bool writeHandOver(const std::string& intermediate)
{
    const int fd = PrivateTempFile::openFresh(FILE_BuildUserTempFile(kHandOverName));
    if (fd < 0) return false;
    // The extra byte is the zero that ends the path.
    const size_t n = intermediate.size() + 1;
    // A partial write counts as failure, because a cut-off path would send the converter to the
    // wrong file.
    const bool ok = ::write(fd, intermediate.c_str(), n) == ssize_t(n);
    // close comes first in the expression so that the descriptor is released even when the write
    // failed.
    return ::close(fd) == 0 && ok;
}

}  // namespace

bool _WriteStr(const char* text, std::FILE* file)
{
    // Null is written as an empty text, a single zero byte, so the fields after it keep their
    // places.
    if (text == nullptr) text = "";
    return writeBytes(text, std::strlen(text) + 1, file);
}

bool _WritePt(const Pt3D& point, std::FILE* file)
{
    return writeDouble(point.x, file) && writeDouble(point.y, file) && writeDouble(point.z, file);
}

bool _WriteRGB8(const RGB8& colour, std::FILE* file)
{
    // Each channel is widened to a four-byte integer, so a colour takes 12 bytes.
    return writeInt(colour.red, file) && writeInt(colour.green, file) && writeInt(colour.blue, file);
}

// The suffix is added to the full name, extension included: part.w3d gives part.w3dtmp, beside the
// final file.
std::string W3D_IntermediatePath(const FileNameSpec& file) { return file.FullName() + "tmp"; }

qozW3DFilterC::qozW3DFilterC(qozIOFilesDlgC* owner, int layout, qozCtlPage* page)
    : qozFileFilterC(owner, kW3DType, "*.W3D", "w3d", 0, 1, 0), page(page), layout(layout)
{
    // The settings are loaded before the controls are made, because the slider, the value text and
    // the check box start from quality and logFile.
    RestoreSettings();
    if (owner == nullptr || page == nullptr) return;
    // The second layout places the whole group 250 units lower; every other vertical position is
    // derived from top.
    const short top = layout != 0 ? 281 : 31;
    label = new qozTextControl(owner, kQualityLabel, 0, ISTR_Text(kQualityText).c_str(), {160, top, EXCH_OptionRight(15), short(top + 17)});
    page->AddControl(label, 0);
    slider = new qozSliderControl(owner, kQualitySlider, 0, {160, short(top + 21), EXCH_OptionRight(45), short(top + 44)});
    // The range 0 to 1 is cut into 100 steps, matching the 0.01 increment and the two decimals
    // shown beside the slider.
    slider->SetMinMax(0.0, 1.0, 100);
    slider->SetStepIncr(0.01);
    slider->SetPageIncr(0.05);
    // The slider cuts to its steps: half a step more shows the nearest.
    slider->SetValue(std::min(1.0, double(quality) + 0.005));
    page->AddControl(slider, 0);
    char value[16];
    std::snprintf(value, sizeof value, "%.2f", double(quality));
    valueText = new qozTextControl(owner, kQualityValue, 4, "0.9", {EXCH_OptionRight(42), short(top + 24), EXCH_OptionRight(2), short(top + 41)});
    // The text given to the constructor is replaced at once by the loaded quality, so 0.9 is shown
    // as 0.90.
    valueText->SetText(value);
    page->AddControl(valueText, 0);
    // This box is made last, and the other methods test only logBox before using the controls.
    // Once it exists, the label, slider and value text exist too, so a control added later should
    // be made before it.
    logBox = new qozCheckBtnControl(owner, kLogFile, 0, ISTR_Text(kLogFileText).c_str(),
                                    {160, short(top + 67), EXCH_OptionRight(2), short(top + 83)});
    logBox->SetChecked(logFile ? 1 : 0);
    page->AddControl(logBox, 0);
    // The controls start hidden and appear when Activate is called for an export.
    Deactivate();
}

void qozW3DFilterC::SaveSettings()
{
    if (owner == nullptr) return;
    IniFile ini(iniPath(), true);
    ini.PutBool(settingsSection, "CreateLogFile", logFile);
    // Quality is stored as a float under the key that RestoreSettings reads, so the two names must
    // stay the same.
    ini.PutSFLOAT(settingsSection, "GeomQuality", quality);
}

short qozW3DFilterC::Activate(short import)
{
    const short base = qozFileFilterC::Activate(import);
    if (import != 0 || owner == nullptr || logBox == nullptr) return base;
    label->Show(1);
    slider->Show(1);
    valueText->Show(1);
    logBox->Show(1);
    // The box is set from logFile again, dropping a tick that was changed but never confirmed with
    // OK.
    logBox->SetChecked(logFile ? 1 : 0);
    return 1;
}

void qozW3DFilterC::DispatchEvent(unsigned id, qozEvent& event)
{
    if (activatedForImport != 0 || logBox == nullptr) return;
    if (id == SYS_OID_OK && event.reason == EVT_PUSHBTN_HIT) {
        // The log choice is taken only on OK, whereas the quality follows the slider as it moves.
        logFile = logBox->IsChecked() != 0;
    } else if (id == kQualitySlider && event.reason >= EVT_SLIDER_VALCHANGE && event.reason <= EVT_SLIDER_VALCHANGE + 5) {
        double value = 0;
        // The event's own value is preferred; the control is asked only when the event is of
        // another class.
        if (const auto* moved = dynamic_cast<const qozEventSlider*>(&event)) value = moved->value;
        else slider->GetValue(value);
        // Clamping keeps quality within 0 to 1 whatever the event reports.
        quality = float(std::clamp(value, 0.0, 1.0));
        char shown[16];
        std::snprintf(shown, sizeof shown, "%.2f", double(quality));
        valueText->SetText(shown);
        event.handled = 1;
    }
}

bool qozW3DFilterC::_IsExportMesh(EntData* e) const
{
    if (e == nullptr || !e->CheckFlags()) return false;
    // The selection matters only when the option to export selected objects is on.
    if (optionFlag != 0 && e->m_flags.selected == 0) return false;
    const EntType t = e->m_flags.type;
    if (t != ENT_SOLID && t != ENT_MESH && t != ENT_FREEFORM_SURFACE) return false;
    FacetStruct* facets = nullptr;
    DPt3D *vertices = nullptr, *normals = nullptr;
    long nv = 0, nf = 0, nn = 0;
    // Requiring at least one face and all three arrays here lets writeMesh index them without
    // checking again.
    return SURFU_GetFacetPtr(e, &facets, &nv, &nf, &nn, &vertices, &normals, 0) != 0 && nf > 0 && facets != nullptr &&
           vertices != nullptr && normals != nullptr;
}

bool qozW3DFilterC::_IsExportLight(EntData*) const
{
    // Light entities are not made yet: the document holds none to write.
    return false;
}

bool qozW3DFilterC::WriteScene(const std::string& path)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return false;
    bool ok = _WriteStr(">>HDRW3D<<", f);
    if (ok) {
        prompt(kWritingText);
        // These two values follow the signature directly: four bytes of quality, then four bytes
        // holding 1 or 0 for the log file.
        ok = writeFloat(quality, f) && writeInt(logFile ? 1 : 0, f);
        if (thelist != nullptr)
            for (EntListElement* el = thelist->GetFirst(); ok && el != nullptr; el = el->Next())
                if (_IsExportMesh(el->Data())) ok = writeMesh(el->Data(), f);
        // The two lights every scene gets: one along the current view from
        // its eye, and a faint ambient one.
        Pt3D eye(0, 0, 1), towards(0, 0, -1);
        // Without a current view the light sits at (0, 0, 1) and points down the z axis.
        if (curview != nullptr) {
            eye = curview->data.eyePt;
            // This is a direction, not a point, and it is not normalized: an eye at (0, 0, 10)
            // looking at the origin gives (0, 0, -10).
            towards = curview->data.refPt - curview->data.eyePt;
        }
        const SceneLight distant{"Light", {255, 255, 255}, "Distant", "None", eye, towards, 0.75, 45};
        const SceneLight ambient{"Light", {255, 255, 255}, "Ambient", "None", Pt3D(0, 0, 0), Pt3D(0, 0, 1), 0.2, 45};
        // The end tag is written only when everything before it succeeded, so its presence marks a
        // complete scene.
        ok = ok && writeLight(distant, f) && writeLight(ambient, f) && _WriteStr(">>EOF<<", f);
    }
    // fclose is called before ok is tested, so the file is closed after a failed write too, and an
    // error while flushing makes the result false.
    ok = std::fclose(f) == 0 && ok;
    return ok;
}

short qozW3DFilterC::Export(FileNameSpec& file)
{
    if (thelist == nullptr) return 0;
    const short mode = optionFlag != 0 ? 3 : 2;
    FILE_SetSelection(mode, 1);
    const std::string intermediate = W3D_IntermediatePath(file);
    // The hand-over file comes first; if it cannot be made, the scene is not written at all.
    const bool handedOver = writeHandOver(intermediate);
    const bool written = handedOver && WriteScene(intermediate);
    // The selection is undone with the same mode on success and failure alike, once the meshes
    // have been tested against it.
    FILE_SetSelection(mode, 0);
    prompt(kConvertingText);
    // The converter reads only a whole scene through the hand-over file.
    if (written) {
        // The intermediate file is removed only after a successful launch; otherwise it stays on
        // disk.
        if (SYS_LaunchApplication(1, nullptr) != 0) {
            std::remove(intermediate.c_str());
            SYS_SetResourceInfo(file, kW3DType);
        }
    }
    prompt(kDoneText);
    return written ? 1 : 0;
}

void qozW3DFilterC::RestoreSettings()
{
    if (owner == nullptr) return;
    IniFile ini(iniPath(), false);
    logFile = ini.GetBool(settingsSection, "CreateLogFile", false);
    // A missing key gives 0.9, the quality used until the user moves the slider.
    quality = ini.GetSFLOAT(settingsSection, "GeomQuality", 0.9f);
}

short qozW3DFilterC::Deactivate()
{
    // With no controls there is nothing to hide, and 0 tells the caller so.
    if (logBox == nullptr) return 0;
    logBox->Show(0);
    label->Show(0);
    slider->Show(0);
    valueText->Show(0);
    return 1;
}

bool qozW3DFilterC::WriterExists() const
{
    // The W3D file is made by the converter from the intermediate file.
    return !SYS_CompanionPath(kCompanionM).empty();
}
