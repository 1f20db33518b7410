#include "data/ui/DataUiText.h"

#include "base/EResources.h"

Chaine DataUiText(unsigned id) { return Chaine(id, FindResourceModule("data_ui")); }
