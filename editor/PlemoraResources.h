#pragma once
// The texts of the ticket-template editor, looked up in its own string
// table ("plemora"): other modules use some of the same numbers for other
// texts.
#include "base/Chaine.h"
#include "base/EResources.h"

HRESMODULE PlemoraResourceModule();

// String `id` of the editor; empty when it has none.
Chaine PlemoraText(unsigned id);
