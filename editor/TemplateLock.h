#pragma once
// The lock of a template open in an editor: a file beside the template,
// named by the template's path without its extension (the whole path when
// its last element has none) followed by ".lck". Its existence is the
// lock.
#include "base/Chaine.h"

Chaine TemplateLockPath(const Chaine& templatePath);
// Whether an editor holds the lock of the template.
bool IsTemplateLocked(const Chaine& templatePath);
