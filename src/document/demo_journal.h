// The demo dialog, which lists the demonstration journals (and movies)
// installed in the demos folder and plays the chosen one. Movie capture and
// playback wait for the movie layer; the menu's movie item says so.
#pragma once

#include <string>
#include <vector>

#include "base/qoz_list.h"
#include "ui/dialog.h"

// The animation menu's movie item text (menu 202, items 7 to 9): movies come
// with the movie layer, and the item says so.
constexpr unsigned kMovieMenuItemString = 5740;
// Shown when a movie is asked for.
constexpr unsigned kMoviesLaterString = 5741;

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

// Movies wait for the movie layer: a movie chosen in the demo dialog says so.
void PlayOneMovie(const char* name, const char* folder);
