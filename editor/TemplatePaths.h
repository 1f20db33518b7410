#pragma once
// Template paths compared as the files they name: both made canonical
// (absolute, "." and ".." resolved, symbolic links followed as far as the
// files exist), then compared exactly, letter case included.
#include "base/Chaine.h"

Chaine CanonicalTemplatePath(const Chaine& path);
bool IsSameTemplatePath(const Chaine& a, const Chaine& b);
