// Start-up of input, selection and snapping: makes the selection and the
// drafting assistant and puts every function of this folder into the slots
// the lower folders call.
#pragma once

void INPUT_Install();
// The pick loop of the dialogs' input sets: the snap engine's masks and
// entity filter, point acquisition with the pick cursor, and the current
// construction plane's coordinates (part of INPUT_Install).
void INPUT_InstallDialogHooks();
