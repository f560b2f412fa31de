// The main program: start-up in a fixed order, the tool mode loop, the close
// and quit requests after each tool, and shutdown. main() only calls
// APP_Main; the tests run the same start-up and shutdown headless.
#pragma once

#include <string>
#include <vector>

#include "app/product.h"

// The Window menu's builders ask whether the mechanical parts add-in is
// installed; it never is here.
extern short bVeruRaruInstalled;

// What the command line asks besides the documents.
struct AppCommandLine {
    bool help = false;
    bool version = false;
    // A journal to play once the program is up (--journal FILE).
    std::string journal;
    // A journal to record the session into (--record FILE).
    std::string record;
    // The rest, for SYS_HandleCommandLine (the documents, "--print", "--").
    std::vector<std::string> rest;
    // A fault in the arguments (an option without its value): the text.
    std::string error;
};
AppCommandLine APP_ParseCommandLine(int argc, const char* const* argv);
// The texts of --help and --version ("Kestro 0.1.0 (build 877)").
std::string APP_HelpText();
std::string APP_VersionText();

// How start-up ended: the program runs, or it must end with the code.
struct AppStartResult {
    bool running = false;
    int exitCode = 0;
};

// Start-up, in the program's order (see main_program.cpp). `redirectOutputs`
// reopens the standard output and error on "KXOUT.LOG" and "KXERR.LOG" of
// the temporary folder (the program does; tests keep their own).
AppStartResult APP_StartUp(const AppCommandLine& commandLine, bool redirectOutputs = true);
// The tool mode loop, until the user quits.
void APP_MainLoop();
// One turn of the loop (the tests drive it).
void APP_MainLoopTurn();
// Shutdown after the loop; the exit code (0).
int APP_ShutDown();
// The whole program.
int APP_Main(int argc, char** argv);

// Acts on globals->closeRequest: 1 closes the current drawing window, 2
// quits (every drawing window closes, each asking to save; a refusal ends
// the quit); then no request is pending and the arrow cursor is back.
void CheckFileClose();

// Documents handed to the program (its command line, a desktop request):
// mode 1 opens each in a window of its own, 2 opens them to print.
void APP_OpenDocuments(const std::vector<std::string>& paths, short mode);

// The steps of the last start-up and shutdown, in the order they ran, by
// the names of the functions that made them (the start-up order test).
const std::vector<std::string>& APP_StartUpTrace();
// The resident size of the process (KB) as each of those steps began.
const std::vector<long>& APP_StartUpResidentKb();
// The monotonic clock (ms) as each of those steps began.
const std::vector<double>& APP_StartUpMs();
