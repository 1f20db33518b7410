#pragma once
// The dialogs of the furniture eco-participation declaration: the report
// dialog (period, sort, model, eco codes, scales and organisation) and the
// export dialog of one organisation's file (its path, asked in a save
// dialog that asks before replacing a file, and "Afficher résultat"), and
// the three commands that run them. The choices of the export are kept
// under "ExportEcoParticipation": "Regrouper", "Path" and "Resultat".
#include "reports/framework/CPrintDlg.h"

class COptionDeclarationEcoMobilier;
class COptionPrintEcoMobilier;
class QMenu;
class SPrintDeclarationEcoMobilier;

class CPrintDeclarationEcoMobilier : public CPrintDlg {
 public:
  enum { kStringTitle = 7442 };
  CPrintDeclarationEcoMobilier(SPrintDeclarationEcoMobilier* provider, QWidget* parent = nullptr);

  bool OnInitDialog() override;
  bool ApplyOptions() override;

  COptionDeclarationEcoMobilier* GetGeneralPage() const { return m_general; }
  COptionPrintEcoMobilier* GetSelectionPage() const { return m_selection; }
  bool GetDetail() const { return m_detail; }

 protected:
  // The export's path, its label and "Afficher résultat".
  void ShowFileControls(bool shown);

  SPrintDeclarationEcoMobilier* m_provider;
  COptionDeclarationEcoMobilier* m_general = nullptr;
  COptionPrintEcoMobilier* m_selection = nullptr;
  bool m_detail = false;
};

class CExportDeclarationEcoParticipation : public CPrintDeclarationEcoMobilier {
 public:
  // The preview button's menu and its two items.
  enum { kMenuExport = 28194, ID_EXPORT_PREVIEW = 64491, ID_EXPORT_FILE = 64492 };
  enum { kStringFilter = 47918, kStringExport = 47919 };
  // `organisation`: 1 Eco-Mobilier, 0 Valdelia, fixed and not offered.
  CExportDeclarationEcoParticipation(SPrintDeclarationEcoMobilier* provider, int organisation,
                                     QWidget* parent = nullptr);

  bool OnInitDialog() override;
  // Refuses an empty path, the dialog kept open.
  bool ApplyOptions() override;

  QMenu* GetExportMenu() const { return m_menu; }
  const Chaine& GetPath() const { return m_path; }
  bool GetShowResult() const { return m_showResult; }

 private:
  QMenu* m_menu = nullptr;
  Chaine m_path;
  bool m_showResult = false;
};

// Command 20795: the declaration report.
void RunDeclarationEcoMobilier(QWidget* parent);
// Commands 20849 and 20855: the file of Eco-Mobilier (1) or Valdelia (0),
// or the report of that organisation's codes.
void RunExportEcoParticipation(QWidget* parent, int organisation);
