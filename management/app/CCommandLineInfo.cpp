#include "management/app/CCommandLineInfo.h"

void CCommandLineInfo::ParseParam(const char* param, bool isSwitch, bool isLast) {
  if (isSwitch)
    ParseParamFlag(param);
  else
    ParseParamNotFlag(param);
  ParseLast(isLast);
}

void CCommandLineInfo::ParseParamFlag(const char* param) {
  const Chaine flag(param);
  if (flag.EqualsNoCase("pt"))
    m_nShellCommand = FilePrintTo;
  else if (flag.EqualsNoCase("p"))
    m_nShellCommand = FilePrint;
  else if (flag.EqualsNoCase("dde"))
    m_nShellCommand = FileDDE;
  else if (flag.EqualsNoCase("unregister") || flag.EqualsNoCase("unregserver"))
    m_nShellCommand = AppUnregister;
}

void CCommandLineInfo::ParseParamNotFlag(const char* param) {
  if (m_strFileName.IsEmpty())
    m_strFileName = param;
  else if (m_nShellCommand == FilePrintTo && m_strPrinterName.IsEmpty())
    m_strPrinterName = param;
  else if (m_nShellCommand == FilePrintTo && m_strDriverName.IsEmpty())
    m_strDriverName = param;
  else if (m_nShellCommand == FilePrintTo && m_strPortName.IsEmpty())
    m_strPortName = param;
}

void CCommandLineInfo::ParseLast(bool isLast) {
  if (isLast && m_nShellCommand == FileNew && !m_strFileName.IsEmpty()) m_nShellCommand = FileOpen;
}
