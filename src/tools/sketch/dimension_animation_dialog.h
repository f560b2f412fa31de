// The dimension animation dialog: steps a driving dimension of a sketch from
// a start value to an end value, one frame per tick of its one-shot timer,
// regenerating the features the sketch drives after each frame, like a
// video recorder (go to start, step back, play or pause, stop, step
// forward, go to end; loop and rebound). When the animation stops, the
// dimension's text and the sketch's geometry are put back exactly as they
// were; the document's undo list is never touched, so its last command
// stays the user's. The settings live in the dialogs' ini file, section
// "DcmVcr".
#pragma once

#include <memory>
#include <string>

#include "ui/dialog.h"
#include "ui/timers.h"

class DimenClass;
class EntData;
class TextClass;
class UndoList;
class qozDcmVcrDlgC;
class qozEditControl;
class qozCheckBtnControl;

// The frame timer: one-shot, it disables itself when it fires and asks the
// dialog for the next frame.
class qozTimerDcmVcr : public qozTimer {
public:
    explicit qozTimerDcmVcr(qozDcmVcrDlgC& dialog);
    void Trigger(unsigned code) override;

private:
    qozDcmVcrDlgC& _dlg;
};

class qozDcmVcrDlgC : public qozDialog {
public:
    // The states are the ids of the seven buttons; only play, pause, stop
    // and initial are ever current, the others are commands.
    enum _enumStates : unsigned {
        eGotoStart = 112,
        eStepPrev = 113,
        ePlay = 114,
        ePause = 115,
        eStop = 116,
        eStepNext = 117,
        eGotoEnd = 118,
        eInitial = 119,
    };

    qozDcmVcrDlgC(DimenClass* dim, unsigned b, unsigned d);
    // Stops, saves the position and the settings.
    ~qozDcmVcrDlgC() override;

    void DispatchEvent(unsigned id, qozEvent& event) override;
    // Stops any animation and makes dim the dimension; with autoPlay and
    // valid settings it starts playing. The previous dimension.
    DimenClass* SetDimToAnimate(DimenClass* dim, short autoPlay);

    _enumStates State() const { return _state; }
    unsigned short Frame() const { return _frame; }
    double CurrentValue() const { return _curVal; }
    qozTimerDcmVcr* Timer() const { return _pVcrTimer.get(); }
    // The settings: start, end, steps, delay in seconds, loop, rebound.
    double StartValue() const { return _startVal; }
    double EndValue() const { return _endVal; }
    unsigned short Steps() const { return _steps; }
    double Delay() const { return _delay; }
    short Loop() const { return _loop; }
    short Rebound() const { return _rebound; }

    // Requests a state (a button's id): the state the dialog is in after.
    _enumStates _SetState(unsigned requested);
    // The next frame, on each tick while playing.
    void _NextFrame();
    bool _SettingsOK() const;

private:
    friend class qozTimerDcmVcr;
    void evtDLG_DcmVcr(qozEvent& event);
    void evtField(unsigned id, qozEvent& event);
    void evtCheck(unsigned id, qozEvent& event);
    void evtBTN_SetState(unsigned id, qozEvent& event);

    _enumStates _SetStateFromPlay(unsigned requested);
    _enumStates _SetStateFromPause(unsigned requested);
    _enumStates _SetStateFromStop(unsigned requested);
    void _ConfigDlgByState();
    short _EnableVCRBtns(short on);
    void _StartPlaying();
    void _CalcFrame();
    void _DoStop();
    void _ShowSettings();
    void _ReadSettings();
    void _WriteSettings();
    bool _FieldsValid() const;

    qozEditControl* _pStartES = nullptr;
    qozEditControl* _pEndES = nullptr;
    qozEditControl* _pStepsES = nullptr;
    qozEditControl* _pDelayES = nullptr;
    qozCheckBtnControl* _pLoopCHK = nullptr;
    qozCheckBtnControl* _pReboundCHK = nullptr;
    double _startVal = 1.0;
    double _endVal = 10.0;
    unsigned short _steps = 20;
    double _delay = 0.0;
    short _loop = 0;
    short _rebound = 0;
    _enumStates _state = eInitial;
    unsigned short _frame = 0;
    short _direction = 1;
    double _stepVal = 0.0;
    double _curVal = 0.0;
    DimenClass* _pDim = nullptr;
    TextClass* _pDimText = nullptr;
    EntData* _pSketchSurf = nullptr;
    std::string _savedText;
    // Whether the dimension showed its automatic text before the frames.
    uint8_t _savedAutoText = 0;
    // The sketch's geometry and the dimension's data as they were when
    // playing started, kept in a list of the dialog's own.
    std::unique_ptr<UndoList> _saved;
    std::unique_ptr<qozTimerDcmVcr> _pVcrTimer;
};
