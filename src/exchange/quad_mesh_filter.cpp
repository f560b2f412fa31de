// The quad-mesh filter.
#include "exchange/quad_mesh_filter.h"

#include "base/app_folders.h"
#include "base/ini_file.h"
#include "base/international_strings.h"
#include "commands/prompt.h"
#include "document/file_commands.h"
#include "document/save.h"
#include "entities/core/entity_list.h"
#include "entities/core/links.h"
#include "entities/surfaces/mesh.h"
#include "exchange/io_files_dialog.h"
#include "exchange/mesh_text_locale.h"
#include "ui/control_pages.h"
#include "ui/dialog.h"
#include "ui/standard_controls.h"

namespace {

// Exports section meshes as text in one of two layouts, with a group of options for the layout and
// the CMARC frame. Export walks the document list, lets _WriteThisEntity pick the meshes and
// QM_SectionCounts settle their sections and points, and passes these on to a writer that relies
// on them when it indexes the vertices. Choices made in the dialog reach quadFormat and
// headerFooter only on OK; SaveSettings stores those two fields and Activate sets the controls
// from them.
constexpr short kQuadMeshType = 17;
constexpr unsigned kWritingText = 763;
constexpr unsigned kWrittenText = 764;
constexpr unsigned kGroupText = 765;
constexpr unsigned kRadioTexts[3] = {766, 767, 768};
constexpr unsigned kHeaderFooterText = 769;
// "The section mesh %s has fewer vertices than its sections ask for; it was left out."
constexpr unsigned kTooFewText = 6401;
constexpr unsigned kTooFewTitle = 6402;
constexpr const char* kFormatKey = "QuadFormat";
constexpr const char* kHeaderFooterKey = "CMARCHdrFtr";

// Copies an installed frame file as it stands.
void copyFrame(const std::string& path, std::FILE* out)
{
    std::FILE* in = std::fopen(path.c_str(), "rb");
    // A frame file that cannot be opened is skipped without a message, and the export goes on
    // without it.
    if (in == nullptr) return;
    char block[4096];
    for (size_t n; (n = std::fread(block, 1, sizeof block, in)) > 0;) std::fwrite(block, 1, n, out);
    std::fclose(in);
}

void writeFormat1(std::FILE* f, MeshClass* mesh, const char* name, long sections, long points)
{
    // The counts line announces how many lines follow: 3 sections of 4 points give "3 4" and 12
    // point lines, one section after the other.
    std::fprintf(f, "%s\n%ld %ld\n", name, sections, points);
    const DPt3D* v = mesh->Vertices();
    for (long i = 0; i < sections * points; ++i)
        std::fprintf(f, "%16.8f %16.8f %16.8f\n", double(v[i].x), double(v[i].y), double(v[i].z));
}

void writeFormat2(std::FILE* f, MeshClass* mesh, const char* name, long sections, long points)
{
    std::fprintf(f, " &PATCH1 IDPAT = 2, IREV = %d, MAKE = 0,\n", mesh->Data().reversed != 0 ? 0 : -1);
    std::fputs("        KCOMP = 0, KASS = 0, IPATSYM = 0, IPATCOMP = 0, &END\n", f);
    std::fprintf(f, " %s\n", name);
    const DPt3D* v = mesh->Vertices();
    for (long s = 0; s < sections; ++s) {
        std::fputs(" &SECT1 STX = 0.0, STY = 0.0, STZ = 0.0, SCALE = 1.0,\n", f);
        std::fputs("      ALF = 0.0, THETA = 0.0, INMODE = 4,\n", f);
        // Only the last section gets TNODS 5: three sections carry 0, 0 and 5.
        std::fprintf(f, "      TNODS = %d, TNPS = 0, TINTS = 0, &END\n", s + 1 == sections ? 5 : 0);
        for (long p = 0; p < points; ++p) {
            // Vertices lie section after section: with 4 points each and counting from 0, point 1
            // of section 2 is v[9].
            const DPt3D& q = v[s * points + p];
            std::fprintf(f, "%10.4f %10.4f %10.4f\n", double(q.x), double(q.y), double(q.z));
        }
        std::fputs(" &BPNODE TNODE = 3, TNPC = 0, TINTC = 0, &END\n", f);
    }
}

}  // namespace

std::string QM_HeaderPath() { return _QueryAppFolderPath(-1) + "resources/cmarc/cmarc_header.txt"; }
std::string QM_FooterPath() { return _QueryAppFolderPath(-1) + "resources/cmarc/cmarc_footer.txt"; }

// The counts are to be used only when the result is true, as they may already be filled in when it
// is false. tooFew separates a mesh worth a note from one that is passed over silently.
bool QM_SectionCounts(MeshClass* mesh, long* sections, long* points, bool* tooFew)
{
    *sections = *points = 0;
    *tooFew = false;
    if (mesh == nullptr || mesh->Vertices() == nullptr) return false;
    const long vertices = mesh->NumVertices();
    switch (mesh->m_flags.subType) {
    case MESH_NODES:
        // A mesh of this kind goes out as 2 sections of 2 points, which fits only four definition
        // points.
        if (mesh->GetNumDefPts() != 4) return false;
        *sections = 2;
        *points = 2;
        break;
    case MESH_CURVES: {
        long curves = 0;
        // Links are counted from 1 until one is missing; parent is cleared on each turn, so that
        // an old pointer cannot keep the loop going. The division below rounds down: 26 vertices
        // over 5 curves give 5 points each, and the last vertex is left out.
        for (EntData* parent = nullptr; LINK_GetPLink(mesh->Links(), LINK_CMESH, curves + 1, &parent) && parent != nullptr;
             parent = nullptr)
            ++curves;
        *sections = curves;
        *points = curves > 0 ? vertices / curves : 0;
        break;
    }
    case MESH_CURVES_COPY: {
        // The range tests are negated so that NaN fails them too, and they come before the casts
        // because converting a real beyond the range of long is undefined. Fractions are cut off:
        // 3.7 rows become 3.
        const double rows = mesh->Data().gridRows, columns = mesh->Data().density;
        // The stored counts are reals: ones beyond any count are no counts.
        if (!(rows >= 0 && rows < 2147483647.0) || !(columns >= 0 && columns < 2147483647.0)) {
            *tooFew = true;
            return false;
        }
        *sections = long(rows);
        *points = long(columns);
        break;
    }
    default: return false;
    }
    // A mesh without curves, or with less than one row, ends here without a note.
    if (*sections <= 0) return false;
    // 4 sections of 6 points ask for 24 vertices: a mesh with 20 is refused, one with 25 passes
    // and its last vertex is not written.
    if (*points < 0 || *points > vertices || *sections * *points > vertices) {
        *tooFew = true;
        return false;
    }
    return true;
}

qozMeshFilterC::qozMeshFilterC(qozIOFilesDlgC* owner, int layout, qozCtlPage* page, const char* tagLine)
    : qozFileFilterC(owner, kQuadMeshType, tagLine, "qm", 0, 1, 1), page(page), layout(layout)
{
}

qozRadioBtnControl* qozMeshFilterC::Radio(unsigned id) const
{
    return id >= kFormat1Radio && id <= kFormat3Radio ? radios[id - kFormat1Radio] : nullptr;
}

bool qozMeshFilterC::_WriteThisEntity(EntData* e) const
{
    // The type test comes first because subType is read as a mesh kind further down, and Export
    // casts to MeshClass on the strength of it.
    if (e == nullptr || e->m_flags.type != ENT_MESH || !e->CheckFlags()) return false;
    if (optionFlag != 0 && e->m_flags.selected == 0) return false;
    const unsigned char kind = e->m_flags.subType;
    return kind == MESH_NODES || kind == MESH_CURVES || kind == MESH_CURVES_COPY;
}

short qozMeshFilterC::Export(FileNameSpec& file)
{
    if (thelist == nullptr) return 0;
    std::FILE* f = std::fopen(file.FullName().c_str(), "w");
    if (f == nullptr) return 0;
    const bool frame = quadFormat == 2 && headerFooter != 0;
    const short mode = optionFlag != 0 ? 3 : 2;
    // Paired with the call with 0 at the end; a return added in between would have to make that
    // call and close the file too.
    FILE_SetSelection(mode, 1);
    PROMPT_Message(kPromptInformation, 0, ISTR_Text(kWritingText).c_str());
    {
        // fprintf takes its decimal separator from the C locale, so this scope has to enclose the
        // writers.
        CLocaleScope cLocale;
        if (frame) copyFrame(QM_HeaderPath(), f);
        for (EntListElement* el = thelist->GetFirst(); el != nullptr; el = el->Next()) {
            if (!_WriteThisEntity(el->Data())) continue;
            auto* mesh = static_cast<MeshClass*>(el->Data());
            long sections = 0, points = 0;
            bool tooFew = false;
            char name[256] = {};
            const char* given = mesh->GetName(name, 255);
            if (given == nullptr) given = "";
            if (!QM_SectionCounts(mesh, &sections, &points, &tooFew)) {
                if (tooFew) {
                    char message[600];
                    std::snprintf(message, sizeof message, ISTR_Text(kTooFewText).c_str(), given);
                    filecmd::note(message, ISTR_Text(kTooFewTitle));
                }
                continue;
            }
            if (quadFormat == 1) writeFormat1(f, mesh, given, sections, points);
            else if (quadFormat == 2) writeFormat2(f, mesh, given, sections, points);
        }
        if (frame) copyFrame(QM_FooterPath(), f);
    }
    PROMPT_Message(kPromptInformation, 0, ISTR_Text(kWrittenText).c_str());
    std::fclose(f);
    FILE_SetSelection(mode, 0);
    return 1;
}

short qozMeshFilterC::Activate(short import)
{
    const short base = qozFileFilterC::Activate(import);
    if (import != 0 || owner == nullptr || page == nullptr) return base;
    if (group == nullptr) {
        group = new qozGroupControl(owner, 0, 0, ISTR_Text(kGroupText).c_str(), EXCH_OptionRect(layout, 160, 31, 300, 135));
        page->AddControl(group, 0);
        for (int i = 0; i < 3; ++i) {
            radios[i] = new qozRadioBtnControl(owner, kFormat1Radio + unsigned(i), 0, ISTR_Text(kRadioTexts[i]).c_str(),
                                               EXCH_OptionRect(layout, 170, short(50 + 20 * i), EXCH_OptionRight(2), short(67 + 20 * i)));
            page->AddControl(radios[i], 0);
        }
        hdrFtrBox = new qozCheckBtnControl(owner, kHeaderFooterBox, 0, ISTR_Text(kHeaderFooterText).c_str(),
                                           EXCH_OptionRect(layout, 170, 112, EXCH_OptionRight(2), 129));
        page->AddControl(hdrFtrBox, 0);
        RestoreSettings();
    }
    // From here on the code runs on each activation for export: the controls are set back to the
    // fields, so a radio click that was not confirmed with OK is dropped.
    group->Show(1);
    for (int i = 0; i < 3; ++i) {
        radios[i]->Show(1);
        radios[i]->SetChecked(quadFormat == i + 1 ? 1 : 0);
    }
    // Export has no writer for the third format, so its button cannot be chosen.
    radios[2]->Enable(0);
    hdrFtrBox->Show(1);
    hdrFtrBox->SetChecked(headerFooter != 0 ? 1 : 0);
    hdrFtrBox->Enable(quadFormat == 2 ? 1 : 0);
    return 1;
}

short qozMeshFilterC::Deactivate()
{
    if (activatedForImport != 0 || group == nullptr) return 0;
    group->Show(0);
    for (auto* r : radios) r->Show(0);
    hdrFtrBox->Show(0);
    return 1;
}

void qozMeshFilterC::DispatchEvent(unsigned id, qozEvent& event)
{
    if (activatedForImport != 0 || group == nullptr) return;
    if (id == SYS_OID_OK && event.reason == EVT_PUSHBTN_HIT) {
        for (int i = 0; i < 3; ++i)
            if (radios[i]->IsChecked() != 0) quadFormat = short(i + 1);
        headerFooter = hdrFtrBox->IsChecked() != 0 ? 1 : 0;
    } else if (id >= kFormat1Radio && id <= kFormat3Radio && event.reason == EVT_RADIOBTN_HIT) {
        // The frame applies to format 2 alone, so the box follows the second radio button at once,
        // before OK.
        hdrFtrBox->Enable(radios[1]->IsChecked() != 0 ? 1 : 0);
        event.handled = 1;
    }
}

void qozMeshFilterC::SaveSettings()
{
    if (owner == nullptr) return;
    IniFile ini(iniPath(), true);
    ini.PutINT16(settingsSection, kFormatKey, quadFormat);
    ini.PutINT16(settingsSection, kHeaderFooterKey, headerFooter != 0 ? 1 : 0);
}

void qozMeshFilterC::RestoreSettings()
{
    if (owner == nullptr) return;
    IniFile ini(iniPath(), false);
    // Only the fields are loaded; Activate passes them on to the controls right afterwards.
    quadFormat = ini.GetINT16(settingsSection, kFormatKey, 1);
    headerFooter = ini.GetINT16(settingsSection, kHeaderFooterKey, 0) != 0 ? 1 : 0;
}
