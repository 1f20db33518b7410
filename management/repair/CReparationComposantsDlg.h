#pragma once
// The command "Réparer les lignes de composants...": after the user's
// agreement, every component line of the dossier is repaired in one
// transaction (ReparerLignesComposants), then the changes are listed in
// CReparationComposantsDlg: document, line, component, article, field, old
// and new value. A failed repair changed nothing and says so.
#include <vector>

#include "business/documents/ReparationComposants.h"
#include "ui/GDialog.h"

class QLabel;
class QPushButton;
class QTableWidget;

class CReparationComposantsDlg : public GDialog {
 public:
  enum { IDD = 20871, ctlListe = 25715, ctlResume = 25716 };
  enum { kColPiece, kColLigne, kColComposant, kColArticle, kColChamp, kColAncienne, kColNouvelle, kColCount };

  CReparationComposantsDlg(const std::vector<CorrectionComposant>& corrections, QWidget* parent);

  QTableWidget* GetListe() const { return m_liste; }
  QPushButton* GetFermer() const { return m_fermer; }

 private:
  QTableWidget* m_liste;
  QPushButton* m_fermer;
};

// The whole command, the maintenance right checked by the caller: the
// question, the repair, then the list of its changes or the message that
// there was nothing to repair. Whether the repair ran and was kept.
bool ReparerComposantsFenetre(QWidget* parent);
