#pragma once
// The save of a record view whose AfterSave writes side records (a memo, a
// description): the record and those records in one transaction. When the
// side records could not be written, everything is undone and the window
// keeps what was typed, still modified, with the failure told.
// User-interface thread.
#include <functional>

class CFichiersView;

// `save` runs the base view's save (which calls AfterSave); `annexes`
// answers, after it, whether AfterSave wrote the side records. The answer
// of the whole.
bool EnregistrerAvecAnnexes(CFichiersView& view, const std::function<bool()>& save,
                            const std::function<bool()>& annexes);
