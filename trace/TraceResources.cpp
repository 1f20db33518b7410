#include "trace/TraceResources.h"

#include "base/Chaine.h"
#include "base/EResources.h"
#include "framework/qt/QtText.h"

QString TraceString(unsigned id) { return ToQString(Chaine(id, FindResourceModule("trace"))); }
