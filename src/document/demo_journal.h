// The demo dialog, which lists the demonstration journals and movies
// installed in the demos folder and plays the chosen one; and movie capture:
// the Animation menu records the drawing window or the screen into a movie,
// one frame at each firing of the frame timer, and plays movie files.
#pragma once

#include <string>
#include <vector>

#include "base/qoz_list.h"
#include "ui/dialog.h"
#include "ui/timers.h"


class qozDemoDlgC : public qozDialog {
public:
    enum : unsigned {
        kDialogId = 100,
        kFileList = 101,
        kFilesGroup = 102,
        kProductsGroup = 103,
        kFirstProduct = 104, // 104 to 106: product choices 1 to 3
        kLastProduct = 106,
        kFastReplay = 107,
    };

    explicit qozDemoDlgC(const char* title);
    ~qozDemoDlgC() override;

    void DispatchEvent(unsigned id, qozEvent& event) override;
    void evtDLG_Demo(unsigned id, qozEvent& event);
    void evtRadButton(unsigned id, qozEvent& event);
    void evtSYS_OID_OK(unsigned id, qozEvent& event);
    void evtSYS_OID_CANCEL(unsigned id, qozEvent& event);
    void evtLST(unsigned, qozEvent&) {}
    // Fills the list with the demo files of "Common" and of the product's
    // folder and selects the first.
    void LoadList();

    short product = 1;
    short fastReplay = 0;
    std::string chosenName;
    std::string demosFolder;
    std::vector<std::string> listed;
};

// The folder of a product choice (1 to 3) under the demos folder.
const char* DEMO_ProductFolder(short product);
// Whether a name is a demo file: a journal (".mj", ".wj") or a movie (".mov").
bool DEMO_IsDemoFile(const std::string& name);
// Plays a demo chosen in the dialog: the journal's folder is "Common" when
// the file is there, else the product's folder; 1 when a journal plays.
short DEMO_Run(const std::string& name, short product, bool fastReplay);
// Runs the demo dialog and plays the choice.
void JOURN_DemoDialog();

// Plays a movie file with the windows suspended.
void PlayOneMovie(const char* name, const char* folder);

// The frame timer of movie recording: each firing adds one frame.
class QTFrameTimer : public qozTimer {
public:
    QTFrameTimer() : qozTimer(nullptr, 6) {}
    void Trigger(unsigned code) override;
    void SetPeriodTicks(unsigned ticks) { period = ticks; }
};

// Movie capture state.
extern QTFrameTimer* pQTFrameTimer;
extern bool gRecordQuickTime;
extern long gFps;
// 1 the drawing window, 2 the program window 100, 3 the whole screen.
extern unsigned gQuickTimeRecordOption;

// Makes and drops the frame timer (the journal's start-up and shutdown).
void JOURN_InitMovieTimer();
void JOURN_CleanupMovieTimer();
// The timer's period in ticks for a rate: one frame each 1/fps second,
// rounded to whole ticks, at least one.
unsigned JOURN_MovieTimerTicks(long framesPerSec);
// The Animation menu's movie items: Record (asks what to capture and where
// to save), Stop, and Play (asks for a movie file).
void JOURN_QTStart();
void JOURN_QTStop();
void JOURN_QTPlay();
