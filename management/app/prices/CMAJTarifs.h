#pragma once
// CMAJTarifs: the price update wizard. It only collects the user's choices
// (the operation, the field, the tariff, the articles, how the values
// change) into a CPreparationMAJTarifs; the preparation and the price
// update window do the work. Pages are numbered by their templates; Next
// follows the operation chosen. User-interface thread.
#include <QWizard>
#include <memory>

#include "base/Chaine.h"

class CPageBornes;
namespace controles_tarifs {
struct ControlesValeur;
}
class CPreparationMAJTarifs;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QRadioButton;

class CMAJTarifs : public QWizard {
 public:
  // Page templates.
  enum {
    IDD_OPERATION = 4164,
    IDD_ZONE = 4171,
    IDD_TARIF = 4165,
    IDD_COPIE = 4166,
    IDD_ARTICLES = 4167,
    IDD_SEL_ARTICLES = 4168,
    IDD_SEL_FAMILLES = 4169,
    IDD_SEL_FOURNISSEURS = 4173,
    IDD_SEL_GENERIQUES = 4732,
    IDD_SEL_GAMME1 = 4733,
    IDD_SEL_GAMME2 = 4730,
    IDD_SEL_GAMME3 = 4731,
    IDD_MODE = 4170,
    IDD_FIN = 4172
  };
  // Messages.
  enum : unsigned { kTitre = 4903, kBornesVides = 5678, kBornesInversees = 5679, kArrondi = 6927, kConfirmer = 5654 };

  CMAJTarifs(CPreparationMAJTarifs& preparation, QWidget* parent);
  ~CMAJTarifs() override;

  int nextId() const override;
  // Copies the pages' choices into the preparation.
  void TransfererChoix();
  // The summary texts of the last page (27074, 27076, 27077).
  Chaine GetResume(int texte) const;
  // The variant axes the company uses (0-3).
  int GetNbGammes() const { return m_nbGammes; }
  CPageBornes* GetBornes(int page) const;
  // The checks of the page shown (code bounds, the final confirmation).
  bool validateCurrentPage() override;

 protected:
  // F1: the help of the page shown.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void CreerPages();
  void MettreAJourZone();
  void MettreAJourMode();
  void MettreAJourResume();
  // The article bounds of a composite recomputation hold composite
  // articles only.
  void MettreAJourBornesComposes();
  bool IsMaj() const;
  bool IsCompose() const;
  bool IsCopie() const;
  // The page of the chosen article selection; 0 for all articles.
  int PageSelection() const;
  // The last page of the generic-article path.
  int DernierePageGamme() const;

  CPreparationMAJTarifs& m_preparation;
  int m_nbGammes = 0;
  // Page 1.
  QRadioButton *m_maj, *m_compose, *m_copie;
  QDateEdit* m_date;
  // Page 2.
  QRadioButton *m_ht, *m_ttc, *m_achat, *m_coeff, *m_tva;
  QCheckBox* m_recopieFournisseur;
  // Page 3.
  QComboBox *m_tarif, *m_filtreTVA;
  QLabel* m_libelleFiltreTVA;
  // Page 4.
  QComboBox *m_source, *m_cible;
  // Page 5.
  QRadioButton *m_tous, *m_articles, *m_familles, *m_fournisseurs, *m_generiques;
  // Page 13.
  QRadioButton *m_garderHT, *m_garderTTC;
  QComboBox* m_nouvelleTVA;
  std::unique_ptr<controles_tarifs::ControlesValeur> m_valeurs;
  QWidget *m_groupeValeurs, *m_groupeTVA;
  // Page 14.
  QLabel *m_resume1, *m_resume2, *m_resume3;
};
