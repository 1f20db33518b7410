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

class CPrintActiviteTrancheHoraire : public CPrintDlg {
 public:
  explicit CPrintActiviteTrancheHoraire(SActiviteTrancheHoraire* provider, QWidget* parent = nullptr);
  bool OnInitDialog() override;
  // The pages shown into the provider: the hours and the three choices,
  // the salespersons' criteria, the register.
  bool ApplyOptions() override;
  COptionPeriodeHoraire* GetPeriode() const { return m_periode; }
  COptionRepresentant* GetVendeurs() const { return m_vendeurs; }
  COptionCaisses* GetCaisses() const { return m_caisses; }

 private:
  SActiviteTrancheHoraire* m_provider;
  COptionPeriodeHoraire* m_periode;
  COptionRepresentant* m_vendeurs;
  COptionCaisses* m_caisses;
};

class CPrintActiviteVendeur : public CPrintDlg {
 public:
  explicit CPrintActiviteVendeur(SActiviteVendeur* provider, QWidget* parent = nullptr);
  bool OnInitDialog() override;
  // The subtotals, the salespersons' criteria, the register.
  bool ApplyOptions() override;
  COptionPeriodeSousTotaux* GetPeriode() const { return m_periode; }
  COptionRepresentant* GetVendeurs() const { return m_vendeurs; }
  COptionCaisses* GetCaisses() const { return m_caisses; }

 private:
  SActiviteVendeur* m_provider;
  COptionPeriodeSousTotaux* m_periode;
  COptionRepresentant* m_vendeurs;
  COptionCaisses* m_caisses;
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
enum class IssueActivite { Refuse, Abandon, Rien, Imprime };
// The command with `caisse` preselected (the register program's own; 0
// for all): the right first (5805 without it), the dialog, the
// computation, then the report for the output chosen.
IssueActivite CommandeActiviteTrancheHoraire(QWidget* parent, uint16_t caisse = 0, const ExecuteurActivite& executeur = {});
IssueActivite CommandeActiviteVendeur(QWidget* parent, uint16_t caisse = 0, const ExecuteurActivite& executeur = {});
