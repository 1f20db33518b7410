#pragma once
// UpgradeWindow: the progress window of a data upgrade step of the dossier
// opening. User-interface thread.
#include <QApplication>
#include <QPointer>
#include <QProgressBar>
#include <QWidget>
#include <algorithm>
#include <memory>

#include "base/Chaine.h"
#include "ui/controls/CProgressDlg.h"

// The progress window of a step: its title, two lines of text and a bar
// that steps once per record; no cancellation. With `attente` the wait
// cursor stays on for the whole step. The window paints itself without
// letting other events through: nothing else runs inside the step's
// transaction.
class UpgradeWindow {
 public:
  UpgradeWindow(const Chaine& titre, bool attente) : m_attente(attente && qApp) {
    if (m_attente) QApplication::setOverrideCursor(Qt::WaitCursor);
    m_actif = QApplication::activeWindow();
    m_fenetre = std::make_unique<CProgressClient>(titre);
    // Shown without taking the activation from the window the user had.
    m_fenetre->setAttribute(Qt::WA_ShowWithoutActivating);
    m_fenetre->Create(nullptr);
    m_fenetre->SetCaption(titre);
    m_titre = titre;
  }
  ~UpgradeWindow() {
    m_fenetre->DestroyWindow();
    m_fenetre.reset();
    // The window that was active before the step is again.
    if (m_actif) m_actif->activateWindow();
    if (m_attente) QApplication::restoreOverrideCursor();
  }
  void Etendue(long nombre) {
    m_fenetre->SetRange(0, static_cast<int32_t>(std::max(nombre, 0L)));
    m_position = 0;
    if (QProgressBar* barre = m_fenetre->GetBar()) {
      barre->setValue(0);
      barre->show();
    }
    m_fenetre->repaint();
  }
  // The caption of a pass: the title followed by `suffixe`.
  void Passe(const char* suffixe) { m_fenetre->SetCaption(m_titre + suffixe); }
  void Montrer(const Chaine& premiere, const Chaine& seconde) {
    m_fenetre->SetActionText(premiere, false);
    m_fenetre->SetDetailText(seconde, false);
    ++m_position;
    if (QProgressBar* barre = m_fenetre->GetBar())
      barre->setValue(std::clamp(m_position / std::max(m_fenetre->GetDivisor(), 1), barre->minimum(), barre->maximum()));
    if (m_position % 64 == 0) m_fenetre->repaint();
  }

 private:
  bool m_attente;
  Chaine m_titre;
  QPointer<QWidget> m_actif;
  int32_t m_position = 0;
  std::unique_ptr<CProgressClient> m_fenetre;
};
