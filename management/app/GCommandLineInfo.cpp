#include "management/app/GCommandLineInfo.h"

#include "base/Chaine.h"

void GCommandLineInfo::ParseParam(const char* param, bool isSwitch, bool) {
  if (isSwitch && Chaine(param).EqualsNoCase("Quiet")) m_bQuiet = true;
}
