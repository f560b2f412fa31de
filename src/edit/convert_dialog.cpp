// The "Change Type" dialog and command, the table of its choices, and the
// steps that every conversion shares.
#include "edit/convert_dialog.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "base/globals.h"
#include "base/ini_file.h"
#include "base/international_strings.h"
#include "base/string_utils.h"
#include "display/drawing_windows.h"
#include "display/window_hooks.h"
#include "document/undo.h"
#include "edit/convert_curves.h"
#include "edit/convert_solids.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list.h"
#include "entities/core/layers.h"
#include "entities/core/links.h"
#include "entities/core/pen.h"
#include "input/selection.h"
#include "ui/dialog_buttons.h"
#include "ui/message_box.h"
#include "ui/standard_controls.h"

// Lets the user turn selected entities into another type, driven by a table that ties each source
// kind and radio button to a conversion function. CONVERT_Entity shows the dialog; its opening
// step collects the entities of one kind and labels the radios, and its OK step reads the controls
// and passes the choice to CONVERT_Run, which runs the function inside one undo list. The
// conversions hand their results back through CONVERT_TakeResult. The work-layer option travels in
// this global rather than as an argument of CONVERT_Run, so it has to be set before a conversion
// starts.
short fUseConstLayer = 0;
// CONVERT_Run clears this before each mesh conversion, so an answer kept from an earlier command
// does not carry over.
short bApplyValuesToAll = 0;

namespace {

constexpr const char* kSection = "Change Type";
// The last choice is stored under this key as its label text, not its radio number, because the
// same target sits at different radios: text 2175 is radio 102 for meshes but 104 for solids.
constexpr const char* kKey = "CurSelection";
// The stored label is kept and compared to this many characters.
constexpr int kLabelLength = 63;
constexpr unsigned kTitle = 2164, kDeleteText = 2165, kWorkLayerText = 2166, kGroupText = 3560;
constexpr unsigned kNothingSelected = 696, kNothingConvertible = 2939;
constexpr unsigned kLinkTitle = 2938, kLinkText[3] = {2940, 2941, 2942};
// The radios' texts until the dialog opens and gives them their kind's.
constexpr unsigned kInitialLabels[] = {2167, 2174, 2175, 2177, 2177};
// The group box's noun of each kind, and how its count is written.
enum class Plural { ReplaceLast, AddS, Unchanged };
struct KindText {
    int32_t kind;
    unsigned noun;
    Plural plural;
};
// A kind without a row here gets an empty group text, so a new kind needs a row as well as its
// choices.
constexpr KindText kKindTexts[] = {
    {CONVERT_Curves, 2167, Plural::ReplaceLast},   {CONVERT_Meshes, 2175, Plural::Unchanged},
    {CONVERT_Solids, 2176, Plural::AddS},          {CONVERT_Texts, 2173, Plural::Unchanged},
    {CONVERT_Polygons, 2172, Plural::ReplaceLast}, {CONVERT_Surfaces, 2179, Plural::AddS},
    {CONVERT_Symbols, 2180, Plural::AddS},         {CONVERT_Dimensions, 480, Plural::AddS},
};

using namespace convert;

// While a conversion runs its results are drawn with one redraw of the
// window at its end instead of one by one (a mesh gives one per facet).
bool gDeferDrawing = false;

// Every choice of every kind, in radio order within its kind, with the
// undo name of its command.
constexpr ConvertChoice kChoices[] = {
    {CONVERT_Curves, 102, 2168, _toLines, 1, 2927, true},
    {CONVERT_Curves, 103, 2169, _toLines, 2, 6109, true},
    {CONVERT_Curves, 104, 2170, _toSplines, 1, 2928, false},
    {CONVERT_Curves, 105, 6439, _toSplines, 2, 2928, false},
    {CONVERT_Curves, 106, 399, _toBezierSpline, 0, 2930, false},
    {CONVERT_Meshes, 102, 2175, _toMesh, 0, 2932, true},
    {CONVERT_Meshes, 103, 2178, _toFaces, 0, 2931, true},
    {CONVERT_Meshes, 104, 2177, _toSolid, 0, 2933, true},
    {CONVERT_Solids, 102, 2167, _toCurves, 0, 2929, true},
    {CONVERT_Solids, 103, 2174, _toFaces, 0, 2931, true},
    {CONVERT_Solids, 104, 2175, _toMesh, 0, 2932, true},
    {CONVERT_Solids, 105, 2177, _toSolid, 0, 2933, true},
    {CONVERT_Texts, 102, 2168, _toLines, 1, 2927, true},
    {CONVERT_Texts, 103, 2167, _toCurves, 0, 2929, true},
    {CONVERT_Texts, 104, 2172, _toPolygons, 0, 2934, true},
    {CONVERT_Polygons, 102, 2168, _toLines, 1, 2927, true},
    {CONVERT_Surfaces, 102, 2167, _toCurves, 0, 2929, true},
    {CONVERT_Surfaces, 103, 2174, _toFaces, 0, 2931, true},
    {CONVERT_Surfaces, 104, 2175, _toMesh, 0, 2932, true},
    {CONVERT_Symbols, 102, 2181, _toEntities, 0, 2935, true},
    {CONVERT_Dimensions, 102, 2168, _dimToEntities, 0, 2927, true},
};

// Returns a string by value, so text(n).c_str() is good only until the end of the full expression
// it stands in. Pass it straight to a call, and keep the string itself when the pointer is needed
// longer.
std::string text(unsigned number) { return ISTR_Text(number); }

bool checked(const qozDialog& d, unsigned id)
{
    // Serves check boxes and radios alike. An id with no control, or with a control of another
    // type, fails both casts and reads as not checked.
    qozControl* c = d.FindControl(id);
    if (auto* box = dynamic_cast<qozCheckBtnControl*>(c)) return box->IsChecked() == 1;
    if (auto* radio = dynamic_cast<qozRadioBtnControl*>(c)) return radio->IsChecked() == 1;
    return false;
}

void setChecked(qozDialog& d, unsigned id, bool on)
{
    qozControl* c = d.FindControl(id);
    if (auto* box = dynamic_cast<qozCheckBtnControl*>(c)) box->SetChecked(on ? 1 : 0);
    else if (auto* radio = dynamic_cast<qozRadioBtnControl*>(c)) radio->SetChecked(on ? 1 : 0);
}

std::string label(const qozDialog& d, unsigned id)
{
    char buffer[256] = {};
    // The size passed is one less than the zeroed buffer, so the last byte stays zero and the text
    // is always terminated.
    d.GetControlText(id, buffer, sizeof buffer - 1);
    return buffer;
}

// The count and the kind's noun, as the group box shows them.
std::string groupText(int32_t kind, long count)
{
    for (const KindText& k : kKindTexts) {
        if (k.kind != kind) continue;
        const std::string noun = text(k.noun);
        char buffer[160] = {};
        if (k.plural == Plural::AddS) {
            std::snprintf(buffer, sizeof buffer, "%ld %s%s", count, noun.c_str(), count >= 2 ? "s" : "");
            return buffer;
        }
        std::snprintf(buffer, sizeof buffer, "%ld %s", count, noun.c_str());
        std::string out = buffer;
        // The nouns of these kinds are plurals: one loses its last letter.
        if (k.plural == Plural::ReplaceLast && !noun.empty()) {
            // With a noun such as "Curves", a count of 3 gives "3 Curves" and a count of 1 gives
            // "1 Curve". Writing the s over the last letter changes nothing when the noun already
            // ends in one.
            if (count >= 2) out.back() = 's';
            else out.pop_back();
        }
        return out;
    }
    return {};
}

bool hasLinks(EntData* e)
{
    EntData* partner = nullptr;
    return LINK_GetPLink(e->Links(), 255, 1, &partner) != 0 || LINK_GetCLink(e->Links(), 255, 1, &partner) != 0;
}

} // namespace

std::vector<const ConvertChoice*> CONVERT_Choices(int32_t kind)
{
    // The pointers lead into the constant table, so they stay valid for the whole run and the
    // caller frees nothing.
    std::vector<const ConvertChoice*> out;
    for (const ConvertChoice& c : kChoices)
        if (c.kind == kind) out.push_back(&c);
    return out;
}

const ConvertChoice* CONVERT_Choice(int32_t kind, unsigned radio)
{
    // A radio number means something only together with its kind: 104 makes splines from curves
    // but polygons from texts. Null marks a radio that the kind does not use, and _Open hides it.
    for (const ConvertChoice& c : kChoices)
        if (c.kind == kind && c.radio == radio) return &c;
    return nullptr;
}

int32_t CONVERT_KindOf(EntType type)
{
    // All the curve types fold into one kind, while each of the others is its own kind, with the
    // type's value as the kind's value. Zero means not convertible, and _Open also uses it for a
    // kind not yet fixed.
    switch (static_cast<int32_t>(type)) {
    case 1: case ENT_LINE: case ENT_CIRCLE: case ENT_CONIC: case ENT_SPLINE: case ENT_ELLIPSE:
    case ENT_KERNEL_CURVE: case ENT_BSPLINE:
        return CONVERT_Curves;
    case ENT_MESH: case ENT_SOLID: case ENT_TEXT: case ENT_POLYGON: case ENT_FREEFORM_SURFACE: case ENT_SYMBOL:
    case ENT_DIMENSION:
        return type;
    default: return 0;
    }
}

bool CONVERT_Fits(int32_t kind, EntType type)
{
    // A spline joins the curves only as the first of them.
    if (kind == CONVERT_Curves) return type != ENT_SPLINE && CONVERT_KindOf(type) == CONVERT_Curves;
    // Outside the curves a kind has a single type of the same value, so equality is enough. Kind 0
    // is turned away first, so an unset kind matches nothing.
    return kind != 0 && type == kind;
}

bool CONVERT_Run(const ConvertChoice& choice, const ConvertSources& sources, short deleteSources, long* converted)
{
    if (converted != nullptr) *converted = 0;
    if (sources.empty()) return true;
    // The question comes before the undo list is opened, so a refusal returns false with nothing
    // recorded. The spline and Bezier choices skip it because they move the links onto the result
    // when the source is deleted.
    if (choice.asksLinks && !OkToConvertDialog(sources, deleteSources)) return false;
    if (choice.run == _toMesh) bApplyValuesToAll = 0;
    if (undo != nullptr) undo->InitList(text(choice.undoText).c_str(), 1);
    // Drawing is put off only when the hook that redraws the window at the end is there; without
    // it each result is drawn as it is taken in.
    gDeferDrawing = ENT_Hooks().invalidRect != nullptr;
    const long n = choice.run(sources, deleteSources, choice.mode);
    if (gDeferDrawing && ENT_Hooks().invalidRect != nullptr) ENT_Hooks().invalidRect(ENT_CurrentWindow(), 0, 0, -1, -1);
    // Must be reset before returning, or later calls of CONVERT_TakeResult would leave their
    // results undrawn.
    gDeferDrawing = false;
    if (undo != nullptr) undo->CloseList();
    if (converted != nullptr) *converted = n;
    return true;
}

// ---------------------------------------------------------------- the dialog

qozConvertDlgC::qozConvertDlgC(unsigned a, unsigned b)
    : qozDialog(SYS_OID_DIALOG, text(kTitle).c_str(), {50, 50, 280, 195}, b, a, kSection)
{
    AddControl(new qozGroupControl(this, kGroup, 0, text(kGroupText).c_str(), {6, 2, 224, 86}));
    for (unsigned i = 0; i < 5; ++i) {
        // Each radio is 13 high and starts where the one above ends: the first spans 16 to 29 and
        // the fifth 68 to 81, which keeps all five inside the group box that ends at 86.
        const short top = static_cast<short>(16 + 13 * i);
        const std::string caption = text(kInitialLabels[i]);
        // The ids run on from kFirstChoice and have to agree with the radio numbers in kChoices,
        // since the lookups join the two by number.
        auto* radio = new qozRadioBtnControl(this, kFirstChoice + i, 0, caption.c_str(), {14, top, 218, short(top + 13)});
        AddControl(radio);
        m_radios.AddRadioBtn(radio);
    }
    AddControl(new qozCheckBtnControl(this, kDeleteSources, 0, text(kDeleteText).c_str(), {10, 90, 224, 105}));
    AddControl(new qozCheckBtnControl(this, kWorkLayer, 0, text(kWorkLayerText).c_str(), {10, 106, 224, 121}));
    AddControl(new qozPushBtnControl(this, SYS_OID_CANCEL, 0, text(129).c_str(), {124, 122, 202, 143}));
    AddControl(new qozPushBtnControl(this, SYS_OID_OK, 1, text(128).c_str(), {30, 122, 108, 143}));
}

qozConvertDlgC::~qozConvertDlgC()
{
    SavePosition();
    if (ENT_Hooks().featuresFromSelection != nullptr) ENT_Hooks().featuresFromSelection(0);
}

void qozConvertDlgC::DispatchEvent(unsigned id, qozEvent& event)
{
    switch (id) {
    case SYS_OID_OK: _OK(event); return;
    case SYS_OID_CANCEL:
        // Cancel ends with "done", so that the command shows no message.
        DLG_EndOnPush(*this, event, 1);
        return;
    case SYS_OID_DIALOG:
        if (event.reason == EVT_DLG_INIT) _Open();
        return;
    default:
        // One target kind at a time.
        if (id >= kFirstChoice && id <= kLastChoice && event.reason == EVT_RADIOBTN_HIT) {
            // Sets all the radios, the one just hit included, so the outcome does not depend on
            // what the control did by itself.
            for (unsigned other = kFirstChoice; other <= kLastChoice; ++other) setChecked(*this, other, other == id);
            event.handled = 1;
        }
        return;
    }
}

void qozConvertDlgC::_Open()
{
    m_entities.clear();
    m_sourceKind = 0;
    for (EntListElement* el = thelist != nullptr ? thelist->GetFirst() : nullptr; el != nullptr; el = el->Next()) {
        EntData* e = el->Data();
        // Takes only entities that pass their own flag check and are selected.
        if (e == nullptr || !e->CheckFlags() || e->m_flags.selected == 0) continue;
        if (m_sourceKind == 0) {
            // The first convertible entity in list order fixes the kind, and later ones that do
            // not fit are left out: a line, a text and a circle give the curves kind with the line
            // and the circle. An entity that cannot be converted does not fix the kind.
            m_sourceKind = CONVERT_KindOf(e->m_flags.type);
            if (m_sourceKind == 0) continue;
        } else if (!CONVERT_Fits(m_sourceKind, e->m_flags.type)) {
            continue;
        }
        m_entities.push_back(e);
    }
    if (m_entities.empty()) {
        // Ending with 0 makes CONVERT_Entity show its message that nothing can be converted.
        Terminate(0);
        return;
    }
    SetControlText(kGroup, groupText(m_sourceKind, static_cast<long>(m_entities.size())).c_str());
    const auto choices = CONVERT_Choices(m_sourceKind);
    // Gives the radios the texts of this kind and hides the unused ones. This has to come before
    // the stored choice is looked up, because that search reads the labels back from the controls.
    for (unsigned id = kFirstChoice; id <= kLastChoice; ++id) {
        const ConvertChoice* c = CONVERT_Choice(m_sourceKind, id);
        if (c == nullptr) {
            HideControl(id);
            continue;
        }
        SetControlText(id, text(c->label).c_str());
        ShowControl(id, 1);
    }
    setChecked(*this, kDeleteSources, true);
    setChecked(*this, kWorkLayer, true);
    char stored[kLabelLength + 1] = {};
    const IniFile ini(DLGC_DialogsIniPath(), false);
    ini.GetStr(kSection, kKey, "", stored, sizeof stored);
    // The first radio stands when nothing is stored or when the stored label is not among this
    // kind's choices.
    unsigned chosen = kFirstChoice;
    if (stored[0] != 0) {
        for (const ConvertChoice* c : choices) {
            // Cut to the same length as when it was stored, so that a label longer than 63
            // characters can still match.
            std::string shown = label(*this, c->radio).substr(0, kLabelLength);
            if (STR_ICompare(shown.c_str(), stored, kLabelLength + 1) == 1) {
                chosen = c->radio;
                break;
            }
        }
    }
    for (unsigned id = kFirstChoice; id <= kLastChoice; ++id) setChecked(*this, id, id == chosen);
}

void qozConvertDlgC::_OK(qozEvent& event)
{
    if (event.reason != EVT_PUSHBTN_HIT) return;
    event.handled = 1;
    // The controls are read while the dialog is up.
    const short deleteSources = checked(*this, kDeleteSources) ? 1 : 0;
    // Set before the run because the conversions and CONVERT_TakeResult read this global, not the
    // dialog.
    fUseConstLayer = checked(*this, kWorkLayer) ? 1 : 0;
    const ConvertChoice* choice = nullptr;
    for (unsigned id = kFirstChoice; id <= kLastChoice && choice == nullptr; ++id)
        if (checked(*this, id)) choice = CONVERT_Choice(m_sourceKind, id);
    // The label is copied here, ahead of Unmanage, since it comes from a control.
    const std::string chosen = choice != nullptr ? label(*this, choice->radio).substr(0, kLabelLength) : "";
    Unmanage();
    if (choice != nullptr) {
        IniFile ini(DLGC_DialogsIniPath(), true);
        // Stored before the conversion runs, so the choice is remembered even when the user then
        // refuses the question about links.
        ini.PutStr(kSection, kKey, chosen.c_str());
        ini.Write();
        CONVERT_Run(*choice, m_entities, deleteSources);
    }
    // Ends with 1 whatever CONVERT_Run answered, so a refusal does not bring up the message that
    // nothing can be converted.
    Terminate(1);
}

void CONVERT_Entity()
{
    // Two different messages: here nothing is selected at all, while a dialog result of 0 means
    // that something is selected but none of it can be converted.
    if (ENTSEL_GetFlagCount(1) == 0) {
        DLGC_PromptMessage(1, 0, text(kNothingSelected).c_str());
        return;
    }
    qozConvertDlgC dialog(0, 1);
    if (dialog.Manage() == 0) DLGC_PromptMessage(1, 0, text(kNothingConvertible).c_str());
}

// ---------------------------------------------------------------- shared steps

bool OkToConvertDialog(const ConvertSources& entities, short deleteSources)
{
    // Sources that stay keep their links, so there is nothing to ask.
    if (deleteSources == 0) return true;
    bool linked = false;
    // One linked source is enough, and the question is asked once for the whole set.
    for (EntData* e : entities)
        if (e != nullptr && hasLinks(e)) {
            linked = true;
            break;
        }
    if (!linked) return true;
    const std::string message = text(kLinkText[0]) + " " + text(kLinkText[1]) + " " + text(kLinkText[2]);
    const short yes = SYS_AlertDialog(2, message.c_str(), text(kLinkTitle).c_str());
    // Runs after either answer, to make the drawing window current again once the alert has
    // closed.
    if (globals != nullptr) WINDOW_SetCurrentWindow(globals->curWindowId, 0);
    return yes == 1;
}

void handle_delete(EntData* source, short deleteSources)
{
    if (deleteSources == 0 || source == nullptr) return;
    // Here the links are taken off, unlike in the spline conversions, where they pass to the
    // result. The source is then flagged as deleted through undo rather than freed, so its pointer
    // stays usable.
    if (hasLinks(source)) LINK_RemoveLinks(source, 1, 0);
    source->DrawAllWindows(0);
    source->Undo(UNDO_FLAG, 1);
}

void CONVERT_ToWorkLayer(EntData* result)
{
    // Does nothing without a result or a layer list, so callers need not test for either.
    if (result != nullptr && layerlist != nullptr) result->ChangeLayer(layerlist->GetWork(), nullptr);
}

void CONVERT_TakeResult(EntData* source, EntData* result, unsigned how, UndoFlagType undoFlag)
{
    if (result == nullptr) return;
    // The order matters: the source's layer and pens are copied first, so that the work layer,
    // when the option is on, has the last word. The dimension conversion passes neither flag, and
    // its pieces keep their own layers.
    if ((how & CONVERT_LayerPens) != 0 && source != nullptr) ENTU_CopyLayerFonts(source, result);
    if ((how & CONVERT_WorkOption) != 0 && fUseConstLayer != 0) CONVERT_ToWorkLayer(result);
    if (thelist != nullptr) thelist->Insert(result);
    if ((how & CONVERT_Select) != 0) {
        // Selection goes through the selection object when there is one; otherwise only the
        // entity's own flag is set.
        if (gSelect != nullptr) gSelect->SelectOne(result, 0, 1, 0);
        else result->m_flags.SetSelected(1);
    }
    // Recorded as an addition, so undo takes the result out again. The flag tells a plain addition
    // from other kinds, such as a piece of an explosion.
    result->Undo(UNDO_REMOVE, undoFlag);
    if ((how & CONVERT_Draw) != 0 && !gDeferDrawing) result->DrawAllWindows(1);
}
