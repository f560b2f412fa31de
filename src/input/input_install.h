// Start-up of input, selection and snapping: makes the selection and the
// drafting assistant and puts every function of this folder into the slots
// the lower folders call.
#pragma once

void INPUT_Install();
