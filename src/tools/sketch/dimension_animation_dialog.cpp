// The dimension animation dialog and its frame timer.
#include "tools/sketch/dimension_animation_dialog.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "annotation/text.h"
#include "base/ini_file.h"
#include "base/international_strings.h"
#include "dimensions/dimension.h"
#include "dimensions/dimension_text.h"
#include "display/render_options.h"
#include "display/view.h"
#include "document/undo.h"
#include "entities/core/document_context.h"
#include "entities/core/link_regen.h"
#include "sketch/empty_operations.h"
#include "sketch/equation_dialog.h"
#include "sketch/sketch_geometry.h"
#include "sketch/sketch_mode.h"
#include "sketch/variables.h"
#include "ui/edit_controls.h"
#include "ui/message_box.h"
#include "ui/standard_controls.h"

namespace {

// The ids from kGroupId to kReboundBox must stay consecutive: the init event loops from 101 to 111
// to switch off the settings controls when there is no timer.
constexpr unsigned kGroupId = 101, kStartLabel = 102, kStartField = 103, kEndLabel = 104, kEndField = 105,
                   kStepsLabel = 106, kStepsField = 107, kDelayLabel = 108, kDelayField = 109, kLoopBox = 110,
                   kReboundBox = 111;
constexpr unsigned kTitle = 4883, kGroupText = 4884, kNoText = 4907, kNotInSketch = 4910, kMessageTitle = 4908;
constexpr unsigned kGroupFlags = 0x20000000u, kCheckFlags = 0x10000000u;
constexpr unsigned kTicksPerTenth = 6;
constexpr const char* kSection = "DcmVcr";
constexpr const char* kNoTimer = "ERROR: _pVcrTimer == NIL";

// One table row per control. In kFields a text of 0 marks an edit field, which takes a tooltip; a
// label has a text entry and its tooltip is not used. In kButtons a text of 0 means that literal
// holds the caption.
struct Row {
    unsigned id;
    unsigned text;  // strings-file entry, 0 for a literal or a field
    const char* literal;
    unsigned tooltip;
    qozRect bounds;
};
// The labels and fields stand in one row inside the group box.
constexpr Row kFields[] = {
    {kStartLabel, 4885, nullptr, 0, {10, 23, 48, 36}},     {kStartField, 0, nullptr, 4886, {50, 19, 104, 42}},
    {kEndLabel, 4887, nullptr, 0, {110, 23, 138, 36}},     {kEndField, 0, nullptr, 4888, {140, 19, 194, 42}},
    {kStepsLabel, 4889, nullptr, 0, {200, 23, 238, 36}},   {kStepsField, 0, nullptr, 4890, {240, 19, 284, 42}},
    {kDelayLabel, 4891, nullptr, 0, {290, 23, 326, 36}},   {kDelayField, 0, nullptr, 4892, {328, 19, 376, 42}},
};
// Play and Pause have the same bounds on purpose. _ConfigDlgByState shows Pause while playing and
// Play otherwise, so the two never cover each other.
constexpr Row kButtons[] = {
    {qozDcmVcrDlgC::eGotoStart, 0, "<<", 4893, {142, 55, 174, 78}},
    {qozDcmVcrDlgC::eStepPrev, 0, "<", 4894, {176, 55, 208, 78}},
    {qozDcmVcrDlgC::ePlay, 4895, nullptr, 4896, {210, 55, 258, 78}},
    {qozDcmVcrDlgC::ePause, 4897, nullptr, 4898, {210, 55, 258, 78}},
    {qozDcmVcrDlgC::eStop, 4899, nullptr, 4900, {260, 55, 308, 78}},
    {qozDcmVcrDlgC::eStepNext, 0, ">", 4901, {310, 55, 342, 78}},
    {qozDcmVcrDlgC::eGotoEnd, 0, ">>", 4902, {344, 55, 376, 78}},
};

// Returns by value. A c_str() taken from the result is good only until the end of the statement
// that makes it, so don't keep such a pointer in a variable.
std::string text(unsigned n) { return ISTR_Text(n); }

// The whole field must be one finite number; trailing spaces are allowed. "12 " gives 12, while
// "", "12mm" and "inf" fail. On failure *out keeps its old value, which lets evtField pass the
// settings members in directly.
bool parseReal(const qozEditControl* field, double* out)
{
    if (field == nullptr) return false;
    char buffer[256] = {};
    field->GetText(buffer, 255);
    char* end = nullptr;
    const double v = std::strtod(buffer, &end);
    if (end == buffer) return false;
    while (*end == ' ') ++end;
    if (*end != 0 || !std::isfinite(v)) return false;
    *out = v;
    return true;
}

// Works like parseReal for a decimal count up to 65535. A number too long for strtoul comes back
// as the largest unsigned long and fails the range test. 0 and 1 do parse; _SettingsOK is what
// refuses them.
bool parseSteps(const qozEditControl* field, unsigned short* out)
{
    if (field == nullptr) return false;
    char buffer[256] = {};
    field->GetText(buffer, 255);
    char* end = nullptr;
    const unsigned long v = std::strtoul(buffer, &end, 10);
    if (end == buffer || buffer[0] == '-') return false;
    while (*end == ' ') ++end;
    if (*end != 0 || v > 65535ul) return false;
    *out = static_cast<unsigned short>(v);
    return true;
}

void repaintCurrentView()
{
    if (curview != nullptr) curview->Repaint(RenderOptions != nullptr ? RenderOptions->drawMode : 1, 1, 1, nullptr);
}

// The regeneration after a value change: the dimension's variable, then the
// sketch and everything it drives. 1 when there is a sketch.
short _ResolveAnimation(DimenClass* dim, EntData* sketchSurface)
{
    DCM_UpdateVarFromDim(dim);
    if (sketchSurface == nullptr) return 0;
    // When DCM_SketchRegen gives 0, the other sketches, the links and the constraint colours are
    // left alone, yet the result is still 1: it tells only that a sketch was passed in.
    if (DCM_SketchRegen(sketchSurface, 1) != 0) {
        DCM_UpdateAllSketches(dim);
        LINKUIO_RegenAll(0);
        qozList none;
        DCM_UpdateConstraintColors(none);
    }
    return 1;
}

}  // namespace

// As a one-shot, the timer needs a new Enable for each frame; _NextFrame does that on the paths
// that go on playing.
qozTimerDcmVcr::qozTimerDcmVcr(qozDcmVcrDlgC& dialog) : qozTimer(nullptr, 0), _dlg(dialog) { oneShot = 1; }

void qozTimerDcmVcr::Trigger(unsigned code)
{
    if (code != TIMER_FIRED) return;
    // The base class handles the firing first, since _NextFrame may arm the timer again before it
    // returns.
    qozTimer::Trigger(TIMER_FIRED);
    _dlg._NextFrame();
}

// The order matters: the settings are read before they are shown, the controls exist before
// _ShowSettings uses their pointers, and the timer exists before the last _SetState, because
// _SettingsOK refuses to enable Play without one.
qozDcmVcrDlgC::qozDcmVcrDlgC(DimenClass* dim, unsigned b, unsigned d)
    : qozDialog(SYS_OID_DIALOG, text(kTitle).c_str(), {50, 50, 434, 136}, d, b, kSection), _pDim(dim)
{
    _ReadSettings();
    AddControl(new qozGroupControl(this, kGroupId, kGroupFlags, text(kGroupText).c_str(), {5, 3, 379, 47}));
    // Filled in the order of the edit rows in kFields: Start, End, Steps, Delay. Reordering those
    // rows without this array would swap the settings, and a fifth edit row would run past its
    // end.
    qozEditControl** fields[] = {&_pStartES, &_pEndES, &_pStepsES, &_pDelayES};
    int field = 0;
    for (const Row& row : kFields) {
        if (row.text != 0) {
            AddControl(new qozTextControl(this, row.id, 0, text(row.text).c_str(), row.bounds));
            continue;
        }
        auto* edit = new qozEditControl(this, row.id, 0, "", row.bounds);
        AddControl(edit);
        edit->SetToolTipTxt(text(row.tooltip).c_str(), 0);
        *fields[field++] = edit;
    }
    for (const Row& row : kButtons) {
        auto* button = new qozPushBtnControl(this, row.id, 0,
                                             row.literal != nullptr ? row.literal : text(row.text).c_str(), row.bounds);
        AddControl(button);
        button->SetToolTipTxt(text(row.tooltip).c_str(), 0);
    }
    _pLoopCHK = new qozCheckBtnControl(this, kLoopBox, kCheckFlags, text(4903).c_str(), {10, 52, 140, 68});
    AddControl(_pLoopCHK);
    _pLoopCHK->SetToolTipTxt(text(4904).c_str(), 0);
    _pReboundCHK = new qozCheckBtnControl(this, kReboundBox, kCheckFlags, text(4905).c_str(), {10, 69, 140, 85});
    AddControl(_pReboundCHK);
    _pReboundCHK->SetToolTipTxt(text(4906).c_str(), 0);
    RestorePosition(0x10000000u, 0);
    _pVcrTimer = std::make_unique<qozTimerDcmVcr>(*this);
    // The fields show the settings from the start; the init event shows
    // them again when the dialog opens.
    _ShowSettings();
    _SetState(eStop);
}

qozDcmVcrDlgC::~qozDcmVcrDlgC()
{
    // Closing in mid-animation must still put the dimension and the sketch back, so this comes
    // first, while the timer and the saved undo list exist.
    if (_state == ePlay || _state == ePause) _DoStop();
    SavePosition();
    _pVcrTimer.reset();
    _WriteSettings();
}

void qozDcmVcrDlgC::_ShowSettings()
{
    _pStartES->SetText(_startVal, 0, 16);
    _pEndES->SetText(_endVal, 0, 16);
    _pStepsES->SetText(static_cast<unsigned>(_steps));
    _pDelayES->SetText(_delay, 0, 16);
    _pLoopCHK->SetChecked(_loop);
    _pReboundCHK->SetChecked(_rebound);
}

// Without an ini file the members keep the values they already have. The defaults run from 1 to 10
// in 20 steps, so one step is 0.45. Nothing is range-checked here; _SettingsOK does that before
// Play is enabled.
void qozDcmVcrDlgC::_ReadSettings()
{
    const char* file = QueryIniFolderFile(nullptr, 0);
    if (file == nullptr || *file == 0) return;
    IniFile ini(file, false);
    _startVal = ini.GetDFLOAT(kSection, "StartVal", 1.0);
    _endVal = ini.GetDFLOAT(kSection, "EndVal", 10.0);
    _steps = ini.GetUINT16(kSection, "Steps", 20);
    _delay = ini.GetDFLOAT(kSection, "Delay", 0.0);
    _loop = ini.GetBool(kSection, "Loop", false) ? 1 : 0;
    _rebound = ini.GetBool(kSection, "Rebound", false) ? 1 : 0;
}

// Writes the members, not the field texts. If a field holds something unreadable at the end, the
// last value that parsed is what gets stored.
void qozDcmVcrDlgC::_WriteSettings()
{
    const char* file = QueryIniFolderFile(nullptr, 0);
    if (file == nullptr || *file == 0) return;
    IniFile ini(file, true);
    ini.PutDFLOAT(kSection, "StartVal", _startVal);
    ini.PutDFLOAT(kSection, "EndVal", _endVal);
    ini.PutUINT16(kSection, "Steps", _steps);
    ini.PutDFLOAT(kSection, "Delay", _delay);
    ini.PutBool(kSection, "Loop", _loop != 0);
    ini.PutBool(kSection, "Rebound", _rebound != 0);
}

void qozDcmVcrDlgC::DispatchEvent(unsigned id, qozEvent& event)
{
    switch (id) {
    case SYS_OID_DIALOG: evtDLG_DcmVcr(event); break;
    case kStartField:
    case kEndField:
    case kStepsField:
    case kDelayField: evtField(id, event); break;
    case kLoopBox:
    case kReboundBox: evtCheck(id, event); break;
    default:
        // A button's id is also the state it asks for, so it is handed on unchanged to _SetState.
        if (id >= eGotoStart && id <= eGotoEnd) evtBTN_SetState(id, event);
        break;
    }
}

void qozDcmVcrDlgC::evtDLG_DcmVcr(qozEvent& event)
{
    if (event.group != EVTGRP_DIALOG) return;
    if (event.reason == EVT_DLG_INIT) {
        if (_pVcrTimer == nullptr) {
            if (qozControl* group = FindControl(kGroupId)) group->SetText(kNoTimer);
            for (unsigned id = kGroupId; id <= kReboundBox; ++id) EnableControl(id, 0);
            _EnableVCRBtns(0);
        } else {
            _ShowSettings();
            ShowControl(ePlay, 1);
            ShowControl(ePause, 0);
            // Opening the dialog starts the animation at once when the settings are valid.
            SetDimToAnimate(_pDim, 1);
        }
        event.handled = 1;
    } else if (event.reason == EVT_DLG_CLOSED) {
        // Stop while _pDim is still set, so that the dimension gets its own text and geometry
        // back; only then is it let go.
        _SetState(eStop);
        SetDimToAnimate(nullptr, 0);
        event.handled = 1;
    }
}

void qozDcmVcrDlgC::evtField(unsigned id, qozEvent& event)
{
    if (event.group != EVTGRP_EDIT || event.reason != EVT_EDIT_TEXTCHANGE) return;
    auto* field = dynamic_cast<qozEditControl*>(FindControl(id));
    // Text set by the program itself, as in _ShowSettings, is not an edit and must not be parsed
    // back into the settings.
    if (field == nullptr || field->QryAPISetText()) return;
    bool parsed = false;
    switch (id) {
    case kStartField: parsed = parseReal(field, &_startVal); break;
    case kEndField: parsed = parseReal(field, &_endVal); break;
    case kStepsField: parsed = parseSteps(field, &_steps); break;
    case kDelayField: parsed = parseReal(field, &_delay); break;
    default: break;
    }
    // Parsing and validity are separate: a step count of 1 is stored in _steps, but _SettingsOK
    // then keeps the buttons off.
    _EnableVCRBtns(parsed && _SettingsOK() ? 1 : 0);
    event.handled = 1;
}

void qozDcmVcrDlgC::evtCheck(unsigned id, qozEvent& event)
{
    if (event.group != EVTGRP_CHECKBTN || event.reason != EVT_CHECKBTN_HIT) return;
    // Only the flag changes here; _NextFrame reads it when a run reaches either end.
    if (id == kLoopBox) _loop = _pLoopCHK->IsChecked() ? 1 : 0;
    else _rebound = _pReboundCHK->IsChecked() ? 1 : 0;
    event.handled = 1;
}

void qozDcmVcrDlgC::evtBTN_SetState(unsigned id, qozEvent& event)
{
    if (event.group != EVTGRP_PUSHBTN || event.reason != EVT_PUSHBTN_HIT) return;
    _SetState(id);
    event.handled = 1;
}

// Changes the animated dimension and returns the former one. The stop comes first, so the old
// dimension is restored before its pointers are cleared. Text and sketch are left null because
// _SetStateFromStop looks them up again on Play. The final _ConfigDlgByState is needed since
// _pDim, which decides whether Play is enabled, changed after the stop.
DimenClass* qozDcmVcrDlgC::SetDimToAnimate(DimenClass* dim, short autoPlay)
{
    DimenClass* previous = _pDim;
    _SetState(eStop);
    _pDimText = nullptr;
    _pSketchSurf = nullptr;
    _pDim = dim;
    if (autoPlay != 0 && dim != nullptr && _SettingsOK()) _SetState(ePlay);
    _ConfigDlgByState();
    return previous;
}

// Checks the field texts rather than the members, because a bad edit leaves its member at the old
// value: with "abc" typed over an end value of 10, _endVal is still 10 and would look fine. The
// parsed values are thrown away.
bool qozDcmVcrDlgC::_FieldsValid() const
{
    double v = 0;
    unsigned short s = 0;
    return parseReal(_pStartES, &v) && parseReal(_pEndES, &v) && parseSteps(_pStepsES, &s) &&
           parseReal(_pDelayES, &v);
}

bool qozDcmVcrDlgC::_SettingsOK() const
{
    return _pVcrTimer != nullptr && _pDim != nullptr && _steps >= 2 && !(_delay < 0) && _FieldsValid();
}

// The current state picks the helper; the helper does the work and returns the next state. A
// request that a state has no use for leaves the state as it is. The default case covers the time
// before the first stop, and leads to eStop.
qozDcmVcrDlgC::_enumStates qozDcmVcrDlgC::_SetState(unsigned requested)
{
    switch (_state) {
    case ePlay: _state = _SetStateFromPlay(requested); break;
    case ePause: _state = _SetStateFromPause(requested); break;
    case eStop: _state = _SetStateFromStop(requested); break;
    case eGotoStart:
    case eStepPrev:
    case eStepNext:
    case eGotoEnd: break;
    default: _state = _SetStateFromPause(eStop); break;
    }
    _ConfigDlgByState();
    return _state;
}

qozDcmVcrDlgC::_enumStates qozDcmVcrDlgC::_SetStateFromPlay(unsigned requested)
{
    if (requested == ePause) {
        // Pausing only halts the timer. Frame, value, direction and saved geometry stay, so Play
        // can go on from here and Stop can still restore.
        _pVcrTimer->Disable();
        return ePause;
    }
    if (requested == eStop) {
        _DoStop();
        return eStop;
    }
    return ePlay;
}

qozDcmVcrDlgC::_enumStates qozDcmVcrDlgC::_SetStateFromPause(unsigned requested)
{
    // One step in the start-to-end sense, whichever way the run is going. On the way back _stepVal
    // is already negated: with -0.45 and direction -1 this gives +0.45, so the step buttons keep
    // _curVal and _frame moving together.
    const double towardsEnd = _direction > 0 ? _stepVal : -_stepVal;
    switch (requested) {
    case eGotoStart:
        if (_frame != 0) {
            _frame = 0;
            _curVal = _startVal;
            _CalcFrame();
        }
        return ePause;
    case eStepPrev:
        if (_frame != 0) {
            --_frame;
            _curVal -= towardsEnd;
            _CalcFrame();
        }
        return ePause;
    case eStepNext:
        if (_frame < _steps) {
            ++_frame;
            _curVal += towardsEnd;
            _CalcFrame();
        }
        return ePause;
    case eGotoEnd:
        if (_frame < _steps) {
            _frame = _steps;
            // Takes the end value itself instead of adding up the remaining steps, so no rounding
            // error shows on the last frame.
            _curVal = _endVal;
            _CalcFrame();
        }
        return ePause;
    // Nothing is drawn here; the next frame comes when the timer fires.
    case ePlay: _pVcrTimer->Enable(1); return ePlay;
    case eStop: _DoStop(); return eStop;
    default: return _state == eInitial ? eStop : ePause;
    }
}

qozDcmVcrDlgC::_enumStates qozDcmVcrDlgC::_SetStateFromStop(unsigned requested)
{
    // From eStop only Play does anything, and it needs a dimension. Each lookup below that fails
    // shows a message and stays stopped, before anything in the sketch has been touched.
    if (requested != ePlay || _pDim == nullptr) return eStop;
    DIMEN_GetDimensionValue(_pDim, &_pDimText, 0);
    if (_pDimText == nullptr) {
        SYS_AlertDialog(1, text(kNoText).c_str(), text(kMessageTitle).c_str());
        return eStop;
    }
    _pSketchSurf = DCM_GetSketchSurface(_pDim);
    if (_pSketchSurf == nullptr) {
        SYS_AlertDialog(1, text(kNotInSketch).c_str(), text(kMessageTitle).c_str());
        return eStop;
    }
    _StartPlaying();
    return ePlay;
}

void qozDcmVcrDlgC::_StartPlaying()
{
    // Text and autoText must be saved before the _CalcFrame below, which overwrites both. The null
    // test is needed because a std::string can't be made from a null pointer.
    _savedText = _pDimText->GetText() != nullptr ? _pDimText->GetText() : "";
    _savedAutoText = _pDim != nullptr ? _pDim->Settings().autoText : 0;
    DCM_SaveSketchStatus(_pSketchSurf);
    // The dimension's data and the sketch's geometry go into a list of our
    // own, closed at once: the document's undo list keeps its last command.
    _saved = std::make_unique<UndoList>();
    UndoList* documentUndo = undo;
    // The undo calls record into whatever the global undo points at, so it is pointed at the
    // private list for the recording and must be set back afterwards.
    undo = _saved.get();
    _saved->InitList("animation");
    _pDim->Undo(UNDO_MISC_DATA, 0);
    qozList curves;
    DCM_GetSketchCurves(_pSketchSurf, &curves);
    HandleUndoPts(curves);
    _saved->CloseList();
    undo = documentUndo;

    _frame = 0;
    _curVal = _startVal;
    // _steps counts intervals, not frames: 1 to 10 in 20 steps moves by 0.45 and shows 21 values,
    // frames 0 to 20. Frame 0 is drawn right here, without waiting for the timer.
    _stepVal = _steps != 0 ? (_endVal - _startVal) / _steps : _endVal - _startVal;
    _direction = 1;
    _CalcFrame();
    _state = ePlay;
    const double tenths = 10.0 * _delay;
    // The value is clamped before the cast, since converting a double outside the range of
    // unsigned is undefined. Fractions are cut off: a delay of 0.25 gives 2 tenths.
    _pVcrTimer->Tenths(tenths >= 4294967295.0 ? 4294967295u : tenths <= 0 ? 0u : static_cast<unsigned>(tenths));
    _pVcrTimer->Enable(1);
}

// Advances value and frame together, then handles the ends. Rebound is tested before loop, so with
// both set the run turns round at the end value and loops only once it is back at frame 0.
void qozDcmVcrDlgC::_NextFrame()
{
    // A firing that arrives after a pause or stop must not move the animation.
    if (_state != ePlay) return;
    _curVal += _stepVal;
    _frame = static_cast<unsigned short>(_frame + _direction);
    if (_direction == -1) {
        if (_frame != 0) {
            _CalcFrame();
        } else if (_loop == 0) {
            // Back at the start without looping, the run ends; frame 0 is not drawn again, because
            // the stop restores the original dimension anyway.
            _SetState(eStop);
            return;
        } else {
            _direction = 1;
            _curVal = _startVal;
            _stepVal = -_stepVal;
            _CalcFrame();
        }
        _pVcrTimer->Enable(1);
        return;
    }
    // Reached one interval after the last frame when neither rebound nor loop is set, for example
    // at frame 21 of 20. The end value thus stays on view for a full interval before the stop puts
    // the sketch back.
    if (_frame > _steps) {
        _SetState(eStop);
        return;
    }
    if (_frame == _steps) {
        // Replaces the sum of the steps, which may have gathered rounding error, with the exact
        // end value.
        _curVal = _endVal;
        _CalcFrame();
        if (_rebound != 0) {
            // The next firing then goes from frame 20 at 10 to frame 19 at 9.55.
            _direction = -1;
            _stepVal = -_stepVal;
        } else if (_loop != 0) {
            // Stands for frame -1: the next firing adds 1, which wraps to 0 in the unsigned short.
            // The value is set back one step to match, so 0.55 plus 0.45 gives the start value 1
            // again.
            _frame = 65535;
            _curVal = _startVal - _stepVal;
        }
    } else {
        _CalcFrame();
    }
    // Re-armed only after the frame was regenerated and drawn, so that a
    // slow frame stretches the interval rather than queueing frames.
    _pVcrTimer->Enable(1);
}

void qozDcmVcrDlgC::_CalcFrame()
{
    if (_pDimText == nullptr) return;
    char value[64];
    // Six decimals reach the dimension: 1.45 becomes "1.450000", and finer digits are lost from
    // the text but not from _curVal.
    std::snprintf(value, sizeof value, "%lf", _curVal);
    // Each frame's value is typed: the dimension drives to it.
    if (_pDim != nullptr) _pDim->Settings().autoText = 0;
    _pDimText->SetText(value);
    _pDimText->Regen();
    _ResolveAnimation(_pDim, _pSketchSurf);
    repaintCurrentView();
}

// Restores in a fixed order: timer off, then text and autoText, then the regeneration, then the
// saved geometry. If nothing was ever played, the sketch and text pointers are null and only the
// state changes.
void qozDcmVcrDlgC::_DoStop()
{
    if (_pVcrTimer != nullptr) _pVcrTimer->Disable();
    if (_pDim != nullptr && _pSketchSurf != nullptr && _pDimText != nullptr) {
        _pDimText->SetText(_savedText.c_str());
        _pDim->Settings().autoText = _savedAutoText;
        _pDimText->Regen();
        _pDim->Regen();
        _ResolveAnimation(_pDim, _pSketchSurf);
        // The saved geometry goes back exactly, after the regeneration.
        if (_saved != nullptr) {
            UndoList* documentUndo = undo;
            undo = _saved.get();
            _saved->PerformUndo(1);
            undo = documentUndo;
        }
        // Brings the dimension's variable into line once more, now that the undo has put the
        // dimension's data back.
        DCM_UpdateVarFromDim(_pDim);
        repaintCurrentView();
    }
    // Each run records a fresh list, so this one is used for a single restore.
    _saved.reset();
    _state = eStop;
}

short qozDcmVcrDlgC::_EnableVCRBtns(short on)
{
    // Stop is left out: it depends on the state alone, not on the settings, and _ConfigDlgByState
    // handles it.
    for (unsigned id : {eGotoStart, eStepPrev, ePlay, ePause, eStepNext, eGotoEnd}) EnableControl(id, on);
    return on;
}

void qozDcmVcrDlgC::_ConfigDlgByState()
{
    if (_state == eInitial) return;
    const short stopped = _state == eStop ? 1 : 0;
    // The settings are locked outside eStop because a run relies on them: _stepVal is worked out
    // once at the start, while _steps and _endVal are read again on later frames. The casts give
    // the braced list a single element type.
    for (qozUserObj* c : {static_cast<qozUserObj*>(_pStartES), static_cast<qozUserObj*>(_pEndES),
                          static_cast<qozUserObj*>(_pStepsES), static_cast<qozUserObj*>(_pDelayES),
                          static_cast<qozUserObj*>(_pLoopCHK), static_cast<qozUserObj*>(_pReboundCHK)})
        if (c != nullptr) c->Enable(stopped);
    ShowControl(ePlay, _state != ePlay ? 1 : 0);
    ShowControl(ePause, _state == ePlay ? 1 : 0);
    const short ok = _SettingsOK() ? 1 : 0;
    struct Enables {
        short start, prev, play, pause, stop, next, end;
    } e{};
    switch (_state) {
    case ePlay: e = {0, 0, 0, 1, 1, 0, 0}; break;
    case ePause:
        // Paused at frame 5 of 20, all but Pause are enabled. At frame 0 the two backward buttons
        // go off, at frame 20 the two forward ones.
        e = {short(_frame != 0), short(_frame != 0), 1, 0, 1, short(_frame < _steps), short(_frame != _steps)};
        break;
    case eStop: e = {0, 0, ok, ok, 0, 0, 0}; break;
    default: e = {0, 0, 0, 0, 1, 0, 0}; break;
    }
    EnableControl(eGotoStart, e.start);
    EnableControl(eStepPrev, e.prev);
    EnableControl(ePlay, e.play);
    EnableControl(ePause, e.pause);
    EnableControl(eStop, e.stop);
    EnableControl(eStepNext, e.next);
    EnableControl(eGotoEnd, e.end);
}
