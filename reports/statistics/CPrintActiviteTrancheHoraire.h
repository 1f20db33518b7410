#pragma once
// The dialogs of the two till activity reports (the period with the
// opening hours or the subtotals, the salespersons, the register) and the
// menu commands that run them, in both programs.
#include <cstdint>
#include <functional>

#include "reports/framework/CPrintDlg.h"

class COptionCaisses;
class COptionPeriodeHoraire;
class COptionPeriodeSousTotaux;
class COptionRepresentant;
class IProgressDlg;
class SActiviteTrancheHoraire;
class SActiviteVendeur;

class COptionPeriode;
class SActiviteCaisse;
struct OptionsStatCA;

// What both dialogs share: the period page given, then the salespersons
// and the register pages; the caption, the period under "StatCA".
class CPrintActiviteDlg : public CPrintDlg {
 public:
  bool OnInitDialog() override;
  // The salespersons' criteria, the period page's choices, the register.
  bool ApplyOptions() override;
  COptionRepresentant* GetVendeurs() const { return m_vendeurs; }
  COptionCaisses* GetCaisses() const { return m_caisses; }

 protected:
  CPrintActiviteDlg(SActiviteCaisse* provider, COptionPeriode* periode, unsigned titre, int drapeauFiltre, QWidget* parent);
  // The period page's own choices into the block.
  virtual void LirePeriode(OptionsStatCA& options) = 0;
  COptionPeriode* PeriodeBase() const { return m_periodeBase; }

 private:
  SActiviteCaisse* m_provider;
  COptionPeriode* m_periodeBase;
  COptionRepresentant* m_vendeurs;
  COptionCaisses* m_caisses;
  unsigned m_titre;
  int m_drapeauFiltre;
};

class CPrintActiviteTrancheHoraire : public CPrintActiviteDlg {
 public:
  explicit CPrintActiviteTrancheHoraire(SActiviteTrancheHoraire* provider, QWidget* parent = nullptr);
  COptionPeriodeHoraire* GetPeriode() const;

 protected:
  // The hours and the three choices (those the page read from the
  // registry when it was never shown).
  void LirePeriode(OptionsStatCA& options) override;
};

class CPrintActiviteVendeur : public CPrintActiviteDlg {
 public:
  explicit CPrintActiviteVendeur(SActiviteVendeur* provider, QWidget* parent = nullptr);
  COptionPeriodeSousTotaux* GetPeriode() const;

 protected:
  // The weekly and monthly subtotals.
  void LirePeriode(OptionsStatCA& options) override;
};

// "Activité du magasin par tranche horaire..." (20325) and "Activité du
// magasin par vendeur..." (20326), each under the right of its number.
inline constexpr int kCommandeActiviteTrancheHoraire = 20325;
inline constexpr int kCommandeActiviteVendeur = 20326;

// How a command meets its user; the defaults run the dialog modally and
// show a progress dialog; tests answer in their place.
struct ExecuteurActivite {
  // Runs the dialog; the output command it ended with.
  std::function<int(CPrintDlg& dialog)> dialogue;
  // The progress sink of the computation; null for the progress dialog.
  IProgressDlg* progression = nullptr;
};
// Abandon: the dialog closed without an output; Echec: no work table.
enum class IssueActivite { Refuse, Abandon, Annule, Rien, Imprime, Echec };
// The command with `caisse` preselected (the register program's own; 0
// for all): the right first (5805 without it), the dialog, the
// computation, then the report for the output chosen.
IssueActivite CommandeActiviteTrancheHoraire(QWidget* parent, uint16_t caisse = 0, const ExecuteurActivite& executeur = {});
IssueActivite CommandeActiviteVendeur(QWidget* parent, uint16_t caisse = 0, const ExecuteurActivite& executeur = {});
