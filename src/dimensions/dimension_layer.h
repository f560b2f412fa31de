// The layer a new dimension is put on.
#pragma once

class DimenClass;

// The document's dimension layer when it exists and is shown; otherwise the
// dimension stays on the layer it was made on (the work layer).
void DIMSetDimensionLayer(DimenClass* dim);
