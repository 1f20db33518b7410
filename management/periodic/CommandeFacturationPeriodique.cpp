#include "management/periodic/CommandeFacturationPeriodique.h"

#include "business/documents/TypePiece.h"
#include "data/EAppServices.h"
#include "framework/wistral/EWistral.h"
#include "management/editor/CPiecesGenereesDlg.h"
#include "management/periodic/CFacturationPeriodique.h"
#include "management/periodic/PeriodiqueTextes.h"
#include "ui/controls/CProgressDlg.h"

namespace facturation_periodique {

namespace {

constexpr unsigned kDroitRefuseFP = 5805;

}  // namespace

int Executer(QWidget* parent, bool silencieux, bool realigner, const std::function<void(const PieceIdentite&)>& ouvrir) {
  if (!EWistral::HasRight(TypePiece::DroitModification(TypePiece::kFacture))) {
    if (!silencieux)
      EAppServices::ShowTaskMessage(parent, TextePeriodique(kDroitRefuseFP), EAppServices::kTaskButtonOk, Chaine(),
                                    EAppServices::kTaskIconError, 0);
    return 0;
  }
  CFacturationPeriodique dialogue(parent);
  if (realigner) dialogue.RecalculerDates();
  long preparation;
  {
    CProgressClient progression(Chaine("Factures périodiques..."));
    progression.Create(parent);
    preparation = dialogue.PrepareDueInvoices(nullptr, EDate(), Chaine(), Chaine(), false, &progression);
    progression.DestroyWindow();
  }
  CFPeriode& queue = dialogue.GetQueue();
  queue.SetKeyRange(0, nullptr, 0, nullptr, 0);
  if (queue.GetFirst(0) < 0) {
    if (!silencieux)
      EAppServices::ShowTaskMessage(parent, TextePeriodique(CFacturationPeriodique::kAucuneFacture),
                                    EAppServices::kTaskButtonOk, Chaine(), EAppServices::kTaskIconInformation, 0);
    return 0;
  }
  if (preparation < 0 || dialogue.DoModal() != QDialog::Accepted) return 0;
  int creees;
  {
    CProgressFacture progression;
    progression.Create(parent);
    creees = dialogue.GenerateInvoicesFromPeriodicEntries(nullptr, false, &progression);
    progression.DestroyWindow();
  }
  if (creees > 0) {
    Chaine texte;
    texte.Format(TextePeriodique(CFacturationPeriodique::kPiecesGenerees).GetString(), creees);
    if (EAppServices::ShowTaskMessage(parent, texte, EAppServices::kTaskButtonYes | EAppServices::kTaskButtonNo,
                                      Chaine(), EAppServices::kTaskIconInformation, 0) == EAppServices::kIdYes) {
      CPiecesGenereesDlg generees(parent);
      generees.m_titre = TextePeriodique(CFacturationPeriodique::kTitre);
      generees.m_positions = &dialogue.GetFacturesCreees();
      if (ouvrir) generees.m_ouvrir = [&ouvrir](const PieceIdentite& identite, bool) { ouvrir(identite); };
      generees.DoModal();
    }
  }
  return creees;
}

}  // namespace facturation_periodique
