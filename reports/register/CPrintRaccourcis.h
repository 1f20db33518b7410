#pragma once
// The list of the register's keyboard shortcuts (command 20376): each
// shortcut in the order of its article, with the article it calls, through
// the report dialog and the report engine. Sections: 0 a shortcut without
// an article, 1 a shortcut with its article. User-interface thread.
#include <functional>

#include "reports/framework/CDlgPrintDefault.h"
#include "reports/framework/SPrintOption.h"

class CPrintRaccourcisDlg : public CDlgPrintDefault {
 public:
  enum { IDD = 4670 };
  explicit CPrintRaccourcisDlg(SPrintOption* provider, QWidget* parent = nullptr);
};

// What one report plays.
int ImprimerRaccourcis(SReport* handle);

enum { ID_RACCOURCIS_CLAVIER = 20376, IDS_TITRE_RACCOURCIS = 6827 };
// The model family of the list.
inline constexpr const char* kFamilleRaccourcis = "Raccourcis clavier";

// How the dialog is run: modally by default; tests answer in its place.
// The output command the dialog ended with.
using ExecuteurRaccourcis = std::function<int(CPrintRaccourcisDlg& dialog)>;
// The command: the dialog, then the report for the output it ended with;
// false when nothing was printed (cancelled, or a failure).
bool CommandeRaccourcisClavier(QWidget* parent = nullptr, const ExecuteurRaccourcis& executeur = {});
