#pragma once
// CCmdeClientCmdeFourn "Géneration d'une ou plusieurs commandes
// fournisseur": how the transfer of customer documents builds the supplier
// orders of their articles: grouped into one order per supplier (offered
// for several documents only), the whole quantity or what remains to
// deliver, and the customer lines' labels and long descriptions. OK asks
// for a confirmation. User-interface thread.
#include "management/editor/CCommandesFournisseur.h"
#include "ui/GDialog.h"

class QCheckBox;
class QRadioButton;

class CCmdeClientCmdeFourn : public GDialog {
 public:
  enum {
    IDD = 4083, IDC_REGROUPEMENT = 26124, IDC_QUANTITE_TOTALE = 26122, IDC_RELIQUAT = 26123, IDC_LIBELLES = 28149,
  };

  // `nbPieces`: the number of documents transferred.
  CCmdeClientCmdeFourn(int nbPieces, QWidget* parent = nullptr);

  int DoModal() { return exec(); }
  // Read on OK; the labels flag set by the caller beforehand.
  CCommandesFournisseur::Options m_options;

  QCheckBox* GetRegroupement() const { return m_regroupement; }
  QCheckBox* GetLibelles() const { return m_libelles; }
  QRadioButton* GetReliquat() const { return m_reliquat; }

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  int m_nbPieces;
  QCheckBox* m_regroupement;
  QRadioButton* m_totale;
  QRadioButton* m_reliquat;
  QCheckBox* m_libelles;
};
