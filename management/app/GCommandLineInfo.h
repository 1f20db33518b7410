#pragma once
// GCommandLineInfo: what the program's command line asks: the run mode (an
// interactive session or one of the batch jobs) and the job's parameters.
// Parameters that no job keeps go to the standard reading (the dossier to
// open, the print switches).
#include <cstdint>
#include <vector>

#include "base/Chaine.h"
#include "management/app/CCommandLineInfo.h"

class GCommandLineInfo : public CCommandLineInfo {
 public:
  // Run modes: 0 interactive, 1 to 7 the jobs on one dossier, 8 and 9 the
  // runs over every dossier of a folder.
  enum {
    RUN_INTERACTIVE = 0,
    RUN_TRANSFER = 1,
    RUN_PRINT = 2,
    RUN_WEB_DOWNLOAD = 3,
    RUN_CREATE_PIECE = 4,
    RUN_EXPORT = 5,
    RUN_OPEN_PIECE = 6,
    RUN_ANALYSE = 7,
    RUN_REORG_FOLDERS = 8,
    RUN_TRANSFER_FOLDERS = 9,
    // "--b2f-export": the register export without its wizard; "--b2f-key":
    // the key that signs a register's archives, read from the standard
    // input. Both under the right of command 20341.
    RUN_B2F_EXPORT = 10,
    RUN_B2F_KEY = 11,
    // "--b2f-import": the register import of a register export file, under
    // the right of command 20342.
    RUN_B2F_IMPORT = 12,
    // "--recalcul": the data recalculation of the dossier named, its
    // summary on the standard output, under the right of command 6191.
    RUN_RECALCUL = 13,
    // "--relances": the customers the advanced reminders retain at the
    // date that follows the dossier, written on the standard output.
    RUN_RELANCES = 14,
  };

  // One parameter, as the standard reading takes it. The switches that
  // choose a run mode also tell the run-mode listener (the application). A parameter that
  // names an existing file, or a ".fenk" file, is always the dossier: no
  // job parameter swallows it.
  void ParseParam(const char* param, bool isSwitch, bool isLast) override;

  // The menu command that run mode `mode` runs once its dossier is open; 0
  // for the interactive mode, mode 8 and any unknown mode.
  static int RunModeCommand(int mode);

  // Whether a command-line argument is a switch: it begins with "-", or
  // with "/" when it names no existing file or folder and no other "/"
  // comes before its first ":" (so "/home/x.fenk" is a path and
  // "/reorgfolders:/home/x" a switch).
  static bool IsSwitch(const Chaine& argument);

  // Told each run mode a switch chooses: the running application sets it
  // while it lives, so that the parser stays free of the application.
  using RunModeListener = void (*)(int mode);
  static void SetRunModeListener(RunModeListener listener);

  int m_nInstall = 2;             // 0 "install", 1 "uninstall", 2 neither
  uint8_t m_bQuiet = 0;           // "Quiet": the dossier opens without showing anything
  uint8_t m_bRecalcul = 0;        // "Recalcul": the opening recalculates the data
  uint8_t m_KindSwitches[8] = {}; // "Devis" 20, "CommandeClient" 21, "BL" 22, "Vente" 23,
                                  // "FactureAcompte" 19, "CommandeFourn" 10, "Reception" 11, "Achat" 12
  int m_nRunMode = 0;
  int m_nNumber1 = 0;
  int m_nNumber2 = 0;
  Chaine m_strFolder;
  uint8_t m_nKind = 0;            // document type of a kind word
  char m_szPrefix[4] = {};        // document prefix, at most 3 characters
  int m_nNumber = 0;              // 0 prefix expected, 1 number expected, then the number
  Chaine m_strParam;              // the parameter of "CreatePiece", the date of "--relances"
  Chaine m_strExtra;              // "/PDF" and the other parameters of "QVExport"
  int m_nPdfSwitch = -1;          // where the last switch "PDF" put its "/PDF" in m_strExtra
  Chaine m_strReorgFolder;        // after "reorgfolders:"
  Chaine m_strTransferFolder;     // after "transfertauto:"
  std::vector<Chaine> m_b2fParams;  // the "name=value" parameters of modes 10 to 12

 private:
  void SetRunMode(int mode);
  bool ParseSwitch(const Chaine& param);
  bool ParsePlain(const Chaine& param);
};
