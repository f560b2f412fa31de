// A flat kernel sheet for the slope tests, made with OCCT in a source of its
// own: OCCT's names meet some of the fixture's.
#pragma once

class BODY;

// The rectangle 0..4 by 0..2 of the plane z = 0: u runs along X, v along Y.
BODY* poly2SheetBody();
