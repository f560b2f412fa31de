// The two small displays of the prompt line module: the progress of a long
// operation (a progress dialog, a bar in the prompt line or the animated busy
// cursor) and the coordinate read-out in the lower row of the status window
// (the cursor or snap point in work-plane coordinates, boxes "X=", "Y=", "Z=").
#pragma once

class qozProgressDlgC;

// Progress kinds.
enum PromptStatusKind : short {
    kStatusDialog = 1,
    kStatusPromptBar = 2,
    kStatusBusyCursor = 3,
};

// Read-out kinds of PROMPT_UpdateLocation.
enum PromptLocationKind : short {
    kLocationCursor = 1,   // a window position, mapped through the view and the work plane
    kLocationLabels = 2,   // the labels drawn again first; (0, 0) draws only them
    kLocationSnap = 10,    // the snap engine's current snap point
};

// Reports progress: `current` from 0 towards `total`; `step` thins out the
// prompt-line bar's updates; `label` (may be null) names the operation in the
// dialog. The busy cursor uses no other argument.
void PROMPT_ShowStatus(short kind, const char* label, long total, long step, long current);
// Ends the dialog (hidden, kept for the next report) or the prompt-line bar.
void PROMPT_ClearStatus(short kind);
// What an ended operation left on the prompt line goes: its progress (the
// dialog or the bar) and a passing text, so that the line shows the running
// tool's instruction again. Run before every menu command, so that no
// operation's report stays through the next.
void PROMPT_EndOperation();
// 0 switches every progress report off.
void PROMPT_EnableStatus(short on);
// The progress dialog (null before the first dialog report) and its
// deletion (PROMPT_CleanUp).
qozProgressDlgC* PROMPT_ProgressDialog();
// Deletes the progress dialog, forgets a running prompt-line bar and the
// read-out's last position (PROMPT_CleanUp).
void PROMPT_ReleaseStatus();

// Lays out the read-out's boxes and draws their labels.
void PROMPT_DrawLocationInfo();
// Shows a window position of the current drawing window in the read-out.
void PROMPT_UpdateLocation(short kind, short x, short y);
