#pragma once
// UpgradeWindow: the progress window of a data upgrade step of the dossier
// opening. User-interface thread.
#include <QApplication>
#include <memory>

#include "base/Chaine.h"
#include "ui/controls/CProgressDlg.h"

// The progress window of a step: its title, two lines of text and a bar
// that steps once per record; no cancellation. With `attente` the wait
// cursor stays on for the whole step.
class UpgradeWindow {
 public:
  UpgradeWindow(const Chaine& titre, bool attente) : m_attente(attente && qApp) {
    if (m_attente) QApplication::setOverrideCursor(Qt::WaitCursor);
    m_fenetre = std::make_unique<CProgressClient>(titre);
    m_fenetre->Create(nullptr);
    m_fenetre->SetCaption(titre);
    m_titre = titre;
  }
  ~UpgradeWindow() {
    m_fenetre->DestroyWindow();
    if (m_attente) QApplication::restoreOverrideCursor();
  }
  void Etendue(long nombre) { m_fenetre->ShowProgress(true, static_cast<int32_t>(nombre)); }
  // The caption of a pass: the title followed by `suffixe`.
  void Passe(const char* suffixe) { m_fenetre->SetCaption(m_titre + suffixe); }
  void Montrer(const Chaine& premiere, const Chaine& seconde) {
    m_fenetre->SetActionText(premiere, false);
    m_fenetre->SetDetailText(seconde, false);
    m_fenetre->StepIt();
  }

 private:
  bool m_attente;
  Chaine m_titre;
  std::unique_ptr<CProgressClient> m_fenetre;
};
