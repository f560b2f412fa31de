// Chain selection (first cut: nothing is chained yet).
#include "input/selection.h"

short SelectClass::ChainSelect() { return 1; }
