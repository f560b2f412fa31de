// Which edition of the program runs. The application shell sets it at
// start-up from its edition descriptor; the file dialogs read it to choose
// the native document extension.
#pragma once

enum class qozEdition {
    Kestro,      // the flagship edition
    KestroCore,  // its core variant
    KestroShare, // the viewer edition
    Druvo,
    Mirel,
    Other,
};

// Kestro until the shell says otherwise.
qozEdition BASE_Edition();
void BASE_SetEdition(qozEdition edition);

// The native document extension of the running edition: ".ke", ".dr",
// ".mi", or empty for another edition.
const char* BASE_DocumentExtension();
