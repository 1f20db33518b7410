#pragma once
// CDlgSearchArtMvt: the "Rechercher" dialog of a stock document window: a
// text (40 characters at most) and the criterion it is compared with:
// article code, designation, article family, location or barcode.
#include <QDialog>

#include "base/Chaine.h"

class QLineEdit;
class QRadioButton;

class CDlgSearchArtMvt : public QDialog {
 public:
  enum { IDD = 4082, IDC_TEXTE = 26115 };
  enum Critere { critCode = 25433, critDesignation = 25994, critFamille = 26114, critLocalisation = 28046,
                 critCodeBarre = 28047 };
  enum { kTailleTexte = 40 };

  // The dialog showing `texte` and `critere`.
  CDlgSearchArtMvt(const Chaine& texte, Critere critere, QWidget* parent);

  Chaine GetTexte() const;
  Critere GetCritere() const;

 private:
  QLineEdit* m_texte;
  QRadioButton* m_boutons[5] = {};
};
