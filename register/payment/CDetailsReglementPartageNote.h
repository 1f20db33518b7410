#pragma once
// CDetailsReglementPartageNote ("Détails du règlement"): the payments and
// the units of one paid part of a bill split, and the cashier's asking to
// cancel that part ("Annuler Règlement", refused while an overpayment is
// carried). It keeps a copy of the breakdown and writes nothing.
// User-interface thread.
#include "register/payment/CPartageNoteModele.h"
#include "register/payment/CPartageRecord.h"
#include "register/touch/CCaisseDialog.h"

class CHoverButtonEx;
class CXTPReportControlPartage;
class QLabel;

class CDetailsReglementPartageNote : public CCaisseDialog {
  Q_OBJECT

 public:
  enum : int {
    IDD = 4798,
    IDC_REGLEMENTS = 25940,
    IDC_UNITES = 25939,
    IDC_LIBELLE_TROP_PERCU = 28208,
    IDC_TROP_PERCU = 27043,
  };

  CDetailsReglementPartageNote(const sDetailsVentilation& details, const Chaine& devise, int annulationPossible,
                               int decimales, IPartageHote* hote, QWidget* parent = nullptr);
  ~CDetailsReglementPartageNote() override;
  CHoverButtonEx* Bouton(int id) const;
  CPartageListe& Reglements() { return m_reglements; }
  CPartageListe& Unites() { return m_unites; }
  QLabel* GetTropPercu() const { return m_tropPercu; }

  // The rows of a breakdown: its payments (code, quantity of vouchers,
  // unit amount of vouchers, amount) and its units (label, amount).
  static void Remplir(const sDetailsVentilation& details, const Chaine& devise, int decimales, CPartageListe& reglements,
                      CPartageListe& unites);

 protected:
  bool OnInitDialog() override;
  void done(int resultat) override;

 private:
  void OnAnnulerReglement();

  sDetailsVentilation m_details;
  int m_nAnnulationPossible;
  IPartageHote* m_hote;
  CPartageListe m_reglements{4};
  CPartageListe m_unites{2};
  CXTPReportControlPartage* m_grilleReglements = nullptr;
  CXTPReportControlPartage* m_grilleUnites = nullptr;
  QLabel* m_libelleTropPercu = nullptr;
  QLabel* m_tropPercu = nullptr;
};
