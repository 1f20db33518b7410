#pragma once
// CCommandLineInfo: the standard reading of a program's command line: the
// shell command asked (open a file, print it, nothing), the file and the
// printer. The programs derive their own reading from it and hand it the
// parameters they do not keep.
#include "base/Chaine.h"

class CCommandLineInfo {
 public:
  enum ShellCommand { FileNew, FileOpen, FilePrint, FilePrintTo, FileDDE, AppUnregister, FileNothing };

  CCommandLineInfo() = default;
  virtual ~CCommandLineInfo() = default;

  // One parameter; a switch comes without its leading "/" or "-". Standard
  // switches: "p" print the file, "pt" print it to the printer, driver and
  // port that follow, "dde", "unregister" and "unregserver". The first plain
  // parameter is the file; on the last parameter a file turns FileNew into
  // FileOpen.
  virtual void ParseParam(const char* param, bool isSwitch, bool isLast);

  ShellCommand m_nShellCommand = FileNew;
  Chaine m_strFileName;
  Chaine m_strPrinterName;
  Chaine m_strDriverName;
  Chaine m_strPortName;

 protected:
  void ParseParamFlag(const char* param);
  void ParseParamNotFlag(const char* param);
  void ParseLast(bool isLast);
};
