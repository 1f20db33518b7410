#pragma once
// The sales result (command 20327): its dialog (the period, the register),
// the summing of the tickets under a progress dialog, then the report of
// one section over the figures. User-interface thread.
#include <cstdint>
#include <functional>

#include "reports/framework/CPrintDlg.h"
#include "reports/statistics/SResultatVentes.h"

class COptionCaisses;
class COptionPeriode1;
class IProgressDlg;

class CPrintResultatVentes : public CPrintDlg {
 public:
  explicit CPrintResultatVentes(SResultatVentes* provider, QWidget* parent = nullptr);
  bool OnInitDialog() override;
  bool ApplyOptions() override;
  COptionPeriode1* GetPeriode() const { return m_periode; }
  COptionCaisses* GetCaisses() const { return m_caisses; }

 private:
  SResultatVentes* m_provider;
  COptionPeriode1* m_periode;
  COptionCaisses* m_caisses;
};

// What the report plays: section 0 once over the figures.
int ResultatVentesCbk(SReport* handle);

enum { ID_RESULTAT_VENTES = 20327, kDroitResultatVentes = 20327, kIconeProgression = 6581 };
inline constexpr char kFamilleResultatVentes[] = "Résultat des ventes";

// How the command meets its user; the defaults run the dialog modally and
// show a progress dialog; tests answer in their place.
struct ExecuteurResultatVentes {
  // Runs the dialog; the output command it ended with.
  std::function<int(CPrintResultatVentes& dialog)> dialogue;
  // The progress sink of the summing; null for the progress dialog.
  IProgressDlg* progression = nullptr;
};
enum class IssueResultatVentes { Refuse, Annule, Rien, Imprime, Echec };
// The till of the register code the application holds (the register
// program's own); 0 when none has that code.
uint16_t CaisseDuPoste();
// The command, with `caisse` preselected (the register program's own; 0
// for all): the right first (5805 without it), then the dialog, the
// summing, and the report for the output chosen.
IssueResultatVentes CommandeResultatVentes(QWidget* parent, uint16_t caisse = 0,
                                           const ExecuteurResultatVentes& executeur = {});
