#pragma once
// The save of a record view whose AfterSave writes side records (a memo, a
// description): the record and those records in one transaction. When the
// side records could not be written, everything is undone and the window
// keeps what was typed, still modified, with the failure told. And the
// descriptive texts and pictures of a record, read for the record shown
// and written back by that save.
// User-interface thread.
#include <functional>

#include "base/Chaine.h"

class CFichiersView;
class CImages;

// `save` runs the base view's save (which calls AfterSave); `annexes`
// answers, after it, whether AfterSave wrote the side records. The answer
// of the whole.
bool EnregistrerAvecAnnexes(CFichiersView& view, const std::function<bool()>& save,
                            const std::function<bool()>& annexes);

// The descriptive text (RTF) of `kind` of record `code`; empty when none.
Chaine LireDescription(int kind, const Chaine& code);
// The text stored as the record's of `kind`, or deleted when empty.
bool EcrireDescription(int kind, const Chaine& code, const Chaine& rtf);
// The picture of `kind` of record `code` in `images`' buffer (cleared when
// there is none, or no code).
void LireImage(CImages& images, int kind, const Chaine& code);
// The picture in `images`' buffer stored as the record's of `kind`, or the
// stored one deleted when the buffer holds none.
bool EcrireImage(CImages& images, int kind, const Chaine& code);
