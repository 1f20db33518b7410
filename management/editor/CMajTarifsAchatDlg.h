#pragma once
// CMajTarifsAchatDlg "Mise à jour du prix d'achat": offered after a receipt
// note or a supplier invoice is saved when its lines change the purchase
// prices of their articles. "Oui" carries the lines' prices into the
// articles (their sale tariffs follow from the coefficients); the check
// box carries them into the articles' main supplier prices. OK is enabled
// once one of the two is chosen.
#include <cstdint>

#include "business/documents/MajPrixAchatPiece.h"
#include "ui/GDialog.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;

class CMajTarifsAchatDlg : public GDialog {
 public:
  enum {
    IDD = 4067, IDC_TEXTE = 25922, IDC_OUI = 25979, IDC_NON = 25980, IDC_FOURNISSEUR = 25919, ID_AIDE = 57670,
    kArticlesModifies = 5083, kMajImpossible = 65404
  };

  // `cle`: the stored document's identity (type, prefix and number).
  CMajTarifsAchatDlg(const uint8_t* cle, QWidget* parent = nullptr);

  // Whether the saved document's lines change their articles.
  bool IsMajNecessaire() { return m_maj.IsMajNecessaire(); }
  int GetNbArticles() const { return m_nbArticles; }

  // After a receipt note or a supplier invoice of that identity is saved:
  // the dialog, shown only when the lines change something.
  static void ProposerApresEnregistrement(const uint8_t* cle, QWidget* parent);

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void MajBoutonOK();

  MajPrixAchatPiece m_maj;
  QLabel* m_texte;
  QRadioButton* m_oui;
  QRadioButton* m_non;
  QCheckBox* m_fournisseur;
  QPushButton* m_ok;
  bool m_articles = false;
  bool m_fournisseurs = false;
  int m_nbArticles = 0;
};
