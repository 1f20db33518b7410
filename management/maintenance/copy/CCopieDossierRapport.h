#pragma once
// CCopieDossierRapport: what a dossier copy did, one line per kind of
// record copied or deleted, in a read-only text that scrolls when the
// lines do not fit, under the copy's title and the information icon; OK
// closes it. User-interface thread.
#include "base/Chaine.h"
#include "ui/GDialog.h"

class QPlainTextEdit;

class CCopieDossierRapport : public GDialog {
 public:
  enum { IDD = 4048, IDC_RAPPORT = 25716 };
  CCopieDossierRapport(const Chaine& rapport, QWidget* parent);
  QPlainTextEdit* GetTexte() const { return m_texte; }

  // Shows `rapport` modally; while messages are recorded (tests, batch
  // runs) it is recorded as an information message instead.
  static void Montrer(const Chaine& rapport, QWidget* parent);

 private:
  QPlainTextEdit* m_texte = nullptr;
};
