#pragma once
// CWizMajGrilleTarifs: the price-grid update wizard. Its pages fill a
// CMajGrilles (what changes, on which grids, articles and families, and
// how); Finish asks for confirmation, then the command runs the update.
// User-interface thread.
#include <QWizard>
#include <memory>

#include "management/app/prices/CMajGrilles.h"

class CPageBornes;
namespace controles_tarifs {
struct ControlesValeur;
}
class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;
class QWidget;

class CWizMajGrilleTarifs : public QWizard {
 public:
  enum {
    IDD_MODE = 4537,
    IDD_ETENDUE = 4538,
    IDD_GRILLES = 4539,
    IDD_ARTICLES = 4560,
    IDD_FAMILLES = 4561,
    IDD_VALEUR = 4562,
    IDD_TVA = 4816
  };
  enum : unsigned { kTitre = 6010, kConfirmer = 5654, kNbMaj = 5503, kAucun = 5502 };

  explicit CWizMajGrilleTarifs(QWidget* parent);
  ~CWizMajGrilleTarifs() override;

  CMajGrilles& GetParametres() { return m_maj; }
  int nextId() const override;
  // Stores the page's choices; on the last pages, asks for confirmation.
  bool validateCurrentPage() override;

 private:
  void CreerPages();
  void MettreAJourValeur();
  bool IsTVA() const { return m_maj.ModeMaj >= CMajGrilles::modeTVAGarderTTC; }
  // The page after the range pages that `depuis` leaves out.
  int Suivante(int depuis) const;

  CMajGrilles m_maj;
  QRadioButton *m_ht, *m_ttc, *m_tva;
  QCheckBox *m_grilles, *m_articles, *m_familles;
  QComboBox *m_filtreTVA, *m_nouvelleTVA;
  QWidget* m_libelleFiltre;
  QRadioButton *m_garderHT, *m_garderTTC;
  std::unique_ptr<controles_tarifs::ControlesValeur> m_valeurs;
  CPageBornes *m_bornesGrilles, *m_bornesArticles, *m_bornesFamilles;
};

// Command 20282: the wizard, then the update and its count (5503, or 5502
// when nothing was written). Checks the right of the price updates.
void LancerMajGrilles(QWidget* parent);
