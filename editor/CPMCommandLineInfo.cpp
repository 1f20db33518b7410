#include "editor/CPMCommandLineInfo.h"

#include "base/Path.h"

CPMCommandLineInfo::CPMCommandLineInfo() { m_dicoPath = CombinePath(GetModuleDirectory(), "Dico.dic"); }

bool CPMCommandLineInfo::IsSwitch(const Chaine& argument) { return !argument.IsEmpty() && argument[0] == '-'; }

void CPMCommandLineInfo::ParseCommandLine(const std::vector<Chaine>& arguments) {
  for (size_t i = 0; i < arguments.size(); ++i) {
    const bool isSwitch = IsSwitch(arguments[i]);
    ParseParam(arguments[i].GetString() + (isSwitch ? 1 : 0), isSwitch, i + 1 == arguments.size());
  }
}

void CPMCommandLineInfo::ParseParam(const char* param, bool isSwitch, bool isLast) {
  const Chaine text(param);
  if (m_pending != kPendingNone) {
    SetValue(text);
    m_pending = kPendingNone;
    return;
  }
  if (!isSwitch) {
    m_template = text;
    return;
  }
  static const struct {
    const char* name;
    Pending pending;
  } kSwitches[] = {{"ModelesSys", kPendingSystem}, {"ModelesSha", kPendingShared}, {"ModelesLeg", kPendingLegacy},
                   {"Dico", kPendingDico},         {"Country", kPendingCountry},   {"Macro", kPendingMacro}};
  for (const auto& known : kSwitches)
    if (text.CompareNoCase(known.name) == 0) {
      // Nothing follows the last argument: it is no switch then.
      if (!isLast) m_pending = known.pending;
      return;
    }
}

void CPMCommandLineInfo::SetValue(const Chaine& value) {
  switch (m_pending) {
    case kPendingDico:
      m_dicoPath = value;
      m_hasDico = true;
      break;
    case kPendingSystem:
      Folder(CDeviceReportList::DirSystem) = value;
      m_hasSystem = true;
      break;
    case kPendingShared: Folder(CDeviceReportList::DirShared) = value; break;
    case kPendingLegacy: Folder(CDeviceReportList::DirLegacy) = value; break;
    case kPendingCountry:
      m_country = value;
      m_hasCountry = true;
      break;
    case kPendingMacro: {
      const PTableau<Chaine> names = value.SplitChar(',');
      for (int i = 0; i < names.GetSize() && m_macros.GetSize() < kMaxMacros; ++i) m_macros.Add(names[i]);
      m_hasMacros = true;
      break;
    }
    default: break;
  }
}
