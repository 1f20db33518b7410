#include "reports/accounting/PrintTransfert.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

#include "business/accounting/TransfertCommun.h"
#include "business/company/CDevises.h"
#include "data/EAppServices.h"
#include "data/Rounding.h"
#include "dict/Codejal.h"
#include "dict/Devises.h"
#include "dict/LigGrilles.h"
#include "dict/TransAna.h"
#include "dict/Transfert.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/plandor/ObjLib.h"
#include "framework/wistral/EWistral.h"
#include "reports/accounting/AccountingText.h"
#include "reports/accounting/SPrintTransfert.h"
#include "reports/framework/ReportAppServices.h"
#include "reports/framework/ReportHelpers.h"

using namespace transfert_apercu;
using transfert_commun::Champ;
using transfert_commun::LireParCode;
using transfert_commun::Montant;

namespace {

namespace T = dict::Transfert;
namespace A = dict::TransAna;

// The analytic lines of an entry read at once; more follow in later reads.
constexpr int kLignesLues = 16;

FabriqueDialogueTransfert& Dialogues() {
  static FabriqueDialogueTransfert fabrique;
  return fabrique;
}

// Gives the dossier's exclusive use back when the run ends, whatever way
// it ends: the transfer takes it while it fills the work tables.
class ExclusiviteRendue {
 public:
  ExclusiviteRendue() = default;
  ~ExclusiviteRendue() {
    if (ReportAppServices* services = ReportAppServices::Get()) services->SetDossierExclusive(false);
  }
  ExclusiviteRendue(const ExclusiviteRendue&) = delete;
  ExclusiviteRendue& operator=(const ExclusiviteRendue&) = delete;
};

int ModeExecution() {
  ReportAppServices* services = ReportAppServices::Get();
  return services ? services->GetRunMode() : 0;
}

bool IsLienCompta() {
  EAppServices* app = EAppServices::Get();
  return app && app->IsLienComptaActif();
}

void Message(QWidget* parent, unsigned id) {
  EAppServices::ShowTaskMessage(parent, TexteTransfert(id), EAppServices::kTaskButtonOk, Chaine(),
                                EAppServices::kTaskIconError, 0);
}

// The user holds the right of `commande`; else says so.
bool Droit(int commande, QWidget* parent) {
  if (EWistral::HasRight(commande)) return true;
  Message(parent, kDroitRefuse);
  return false;
}

// What the command that closed the dialog does: the output of the report,
// then the report, which takes the provider; else the provider goes.
void Sortie(SPrintTransfert* provider, int commande, bool dossierLie) {
  const Chaine titre = TexteTransfert(kTitre);
  if (!PrepareTempOutput(*provider, commande, titre)) {
    delete provider;
    return;
  }
  provider->m_dossierLie = dossierLie ? 1 : 0;
  PrintReport(titre, &PrintTransfertCbk, provider, nullptr, commande);
}

void Inscrire(EDataTable& table, SPrintOption& provider) {
  if (table.GetRubric()) AddRubricToReport(table.GetRubric()->GetName(), table.GetBuffer(), provider.GetEngineParams());
}

// The debit and credit totals of a journal or of a currency.
struct Totaux {
  double debit = 0;
  double credit = 0;
  bool Nuls() const { return debit == 0 && credit == 0; }
};

// The preview of the work tables: the entries by journal and currency,
// each with its analytic sections and its grid distribution.
class Apercu {
 public:
  explicit Apercu(SReport* handle)
      : m_provider(*static_cast<SPrintTransfert*>(handle->pProvider)),
        m_report(handle),
        m_ecritures(*m_provider.Ecritures()),
        m_analytiques(*m_provider.Analytiques()) {}

  int Run();

 private:
  uint8_t* Ecriture() { return static_cast<uint8_t*>(m_ecritures.GetBuffer()); }
  // Plays `section`: false, for good, once the report was cancelled.
  bool Play(int section) {
    if (!m_annule && !m_report.StartAndPlay(section)) m_annule = true;
    return !m_annule;
  }
  void LireDevise(const Chaine& code) { LireParCode(m_devises, dict::Devises::Key0, code); }
  // The heading of `journal`: the entry's bytes cleared but for the code
  // and, with the accounting link, the journal's label.
  bool Entete(const Chaine& journal);
  // The current entry with `journal` and `totaux` in place of its own.
  bool Total(int section, const Chaine* journal, const Totaux& totaux);
  bool Analytiques(int32_t numero);
  bool Grilles();

  SPrintTransfert& m_provider;
  TReportTralon m_report;
  CTransfert& m_ecritures;
  CTransAna& m_analytiques;
  CDevises m_devises;
  std::unique_ptr<CCodejal> m_journaux;
  bool m_annule = false;
};

bool Apercu::Entete(const Chaine& journal) {
  uint8_t* e = Ecriture();
  std::memset(e, 0, T::GammeMontantReparti.offset);
  std::memcpy(e + T::CodeJournal.offset, journal.GetString(), std::min(journal.GetLength(), T::CodeJournal.width - 1));
  if (m_journaux) {
    LireParCode(*m_journaux, dict::Codejal::Key0, journal);
    const auto* j = static_cast<const uint8_t*>(m_journaux->GetBuffer());
    static_assert(dict::Codejal::LibelleJournal.width <= T::LibelleCompte.width, "the label fits the account label");
    std::memcpy(e + T::LibelleCompte.offset, j + dict::Codejal::LibelleJournal.offset,
                dict::Codejal::LibelleJournal.width);
    e[T::LibelleCompte.offset + T::LibelleCompte.width - 1] = 0;
  }
  return Play(kSectionEnteteJournal);
}

bool Apercu::Total(int section, const Chaine* journal, const Totaux& totaux) {
  uint8_t* e = Ecriture();
  if (journal) {
    std::memset(e + T::CodeJournal.offset, 0, T::CodeJournal.width);
    std::memcpy(e + T::CodeJournal.offset, journal->GetString(),
                std::min(journal->GetLength(), T::CodeJournal.width - 1));
  }
  std::memcpy(e + T::Debit.offset, &totaux.debit, sizeof totaux.debit);
  std::memcpy(e + T::Credit.offset, &totaux.credit, sizeof totaux.credit);
  return Play(section);
}

bool Apercu::Analytiques(int32_t numero) {
  constexpr int kSection = A::TotalsPreviewTrois.offset;  // the line's own bytes before the totals
  auto* ligne = static_cast<uint8_t*>(m_analytiques.GetBuffer());
  static_assert(A::kSize == kSection + sizeof(double[3]), "the totals end the line");
  std::array<uint8_t, kSection> ouverte;
  std::array<uint8_t, A::kSize> gardee;
  double totaux[3] = {};
  auto code = [](const uint8_t* r) { return Champ(r, A::CodeSection); };
  // The open section with its totals, played in place of the line.
  auto jouerSection = [&] {
    std::memcpy(gardee.data(), ligne, gardee.size());
    std::memcpy(ligne, ouverte.data(), ouverte.size());
    std::memcpy(ligne + kSection, totaux, sizeof totaux);
    const bool suite = Play(kSectionAnalytique);
    std::memcpy(ligne, gardee.data(), gardee.size());
    return suite;
  };
  bool premiere = true;
  m_analytiques.SetKeyRange(A::Key0.number, &numero, sizeof numero, nullptr, 0);
  // An entry has a few lines: they come in one read with the walk's end.
  EDataTable::ReadAhead lecture(m_analytiques, kLignesLues);
  for (long p = m_analytiques.GetFirst(); p >= 0; p = m_analytiques.GetNext()) {
    if (premiere) {
      if (!Play(kSectionEnteteAnalytique)) return false;
      std::memcpy(ouverte.data(), ligne, ouverte.size());
      premiere = false;
    } else if (code(ligne) != code(ouverte.data())) {
      if (!jouerSection()) return false;
      std::memcpy(ouverte.data(), ligne, ouverte.size());
      std::fill(std::begin(totaux), std::end(totaux), 0.0);
    }
    int32_t sorte = 0;
    std::memcpy(&sorte, ligne + A::TypeLigne.offset, sizeof sorte);
    totaux[sorte == 1 ? 0 : sorte == 2 ? 1 : 2] += Montant(ligne, A::Double26.offset);
    // The walk's end clears the buffer: the last line is kept for the end.
    std::memcpy(gardee.data(), ligne, gardee.size());
  }
  if (premiere) return true;
  std::memcpy(ligne, gardee.data(), gardee.size());
  if ((totaux[0] != 0 || totaux[1] != 0 || totaux[2] != 0) && !jouerSection()) return false;
  return Play(kSectionFinAnalytique);
}

bool Apercu::Grilles() {
  CLigGrilles* grilles = m_provider.Grilles();
  if (!grilles) return true;
  uint8_t* e = Ecriture();
  const double debit = Montant(e, T::Debit.offset);
  const double montant = debit != 0 ? debit : Montant(e, T::Credit.offset);
  static constexpr DFieldLayout kCodes[3] = {T::GammeCodeGrilleAnalytique, T::GammeCodeGrilleAnalytique2,
                                             T::GammeCodeGrilleAnalytique3};
  static constexpr DFieldLayout kRepartis[3] = {T::GammeMontantReparti, T::GammeMontantReparti2,
                                                T::GammeMontantReparti3};
  bool ouverte = false;
  for (int axe = 0; axe < 3; ++axe) {
    const Chaine code = Champ(e, kCodes[axe]);
    if (code.IsEmpty()) continue;
    char cle[dict::LigGrilles::Key0.length] = {};
    std::memcpy(cle, code.GetString(), std::min<int>(code.GetLength(), sizeof cle - 1));
    grilles->SetKeyRange(dict::LigGrilles::Key0.number, cle, sizeof cle, nullptr, 0);
    const auto* g = static_cast<const uint8_t*>(grilles->GetBuffer());
    for (long p = grilles->GetFirst(); p >= 0; p = grilles->GetNext()) {
      if (!ouverte) {
        std::memcpy(e + kRepartis[axe].offset, &montant, sizeof montant);
        if (!Play(kSectionEnteteGrille)) return false;
        ouverte = true;
      }
      const double reparti = montant * Montant(g, dict::LigGrilles::Pourc.offset) / 100;
      std::memcpy(e + kRepartis[axe].offset, &reparti, sizeof reparti);
      if (!Play(kSectionGrille + axe)) return false;
    }
  }
  return !ouverte || Play(kSectionFinGrille);
}

int Apercu::Run() {
  const bool lien = IsLienCompta();
  if (lien) {
    m_provider.SetGrilles(std::make_unique<CLigGrilles>());
    m_journaux = std::make_unique<CCodejal>();
  }
  const EDate periode[2] = {m_provider.m_debut, m_provider.m_fin};
  m_provider.AddOptionsRubric(periode, sizeof periode);
  m_provider.AddInfosRubrics();
  Inscrire(m_ecritures, m_provider);
  Inscrire(m_analytiques, m_provider);
  if (m_provider.Grilles()) Inscrire(*m_provider.Grilles(), m_provider);
  Inscrire(m_devises, m_provider);

  const int decimales = EAppServices::CurrentDecimals().amounts;
  Chaine journal, devise;
  Totaux totalJournal, totalDevise;
  uint8_t copie[T::GammeMontantReparti.offset];
  bool premiere = true;
  m_ecritures.SetKeyRange(T::Key1.number, nullptr, 0, nullptr, 0);
  for (long p = m_ecritures.GetFirst(); p >= 0 && !m_annule; p = m_ecritures.GetNext()) {
    uint8_t* e = Ecriture();
    std::memcpy(copie, e, sizeof copie);
    const Chaine code = Champ(e, T::CodeJournal), monnaie = Champ(e, T::CodeDevise);
    if (premiere) {
      devise = monnaie;
      LireDevise(devise);
      premiere = false;
    }
    if (code != journal || monnaie != devise) {
      if (!totalJournal.Nuls()) {
        if (!Total(kSectionTotalJournal, &journal, totalJournal)) break;
        totalJournal = {};
      }
      if (monnaie != devise) {
        if (!totalDevise.Nuls() && !Total(kSectionTotalDevise, nullptr, totalDevise)) break;
        // Each group of a currency shows its own currency, and a journal
        // that goes on in it its heading again, even after a group whose
        // totals were nothing.
        LireDevise(monnaie);
        if (code == journal && !Entete(code)) break;
        totalDevise = {};
        devise = monnaie;
      }
      if (code != journal) {
        if (!Entete(code)) break;
        journal = code;
      }
    }
    std::memcpy(e, copie, sizeof copie);
    if (!Play(kSectionEcriture)) break;
    int32_t numero = 0;
    std::memcpy(&numero, copie + T::ID.offset, sizeof numero);
    if (!Analytiques(numero) || !Grilles()) break;
    double debit = Montant(copie, T::Debit.offset), credit = Montant(copie, T::Credit.offset);
    RoundToDecimals(debit, decimales);
    RoundToDecimals(credit, decimales);
    totalJournal.debit += debit;
    totalJournal.credit += credit;
    totalDevise.debit += debit;
    totalDevise.credit += credit;
  }
  if (!m_annule && !premiere) {
    // The walk's end cleared the buffer: the totals go over the last entry.
    std::memcpy(Ecriture(), copie, sizeof copie);
    if ((totalJournal.Nuls() || Total(kSectionTotalJournal, &journal, totalJournal)) &&
        (totalDevise.Nuls() || Total(kSectionTotalDevise, nullptr, totalDevise)))
      m_report.End();
  }
  return m_annule ? 1 : 0;
}

}  // namespace

FabriqueDialogueTransfert SetFabriqueDialogueTransfert(FabriqueDialogueTransfert fabrique) {
  return std::exchange(Dialogues(), std::move(fabrique));
}

void PrepareTransferProvider(SPrintTransfert& provider) {
  provider.SetDocumentTitle(TexteTransfert(kTitre));
  provider.SetModelFamily(kFamille);
  if (ObjLib* library = GetModelLibrary())
    provider.SetModelPath(library->GetPath(provider.GetModelFamily(), provider.GetModelName()));
  provider.m_outputCommand = 0;
}

void RunTransferDialog(ITransfertComptaDlg& dialog) {
  SPrintTransfert* provider = dialog.GetProvider();
  if (!Droit(dialog.GetCommande(), dialog.GetWindow())) {
    delete provider;
    return;
  }
  ExclusiviteRendue exclusivite;
  PrepareTransferProvider(*provider);
  int commande = 0;
  const int mode = ModeExecution();
  if (mode == 1 || mode == 9) {
    const bool lien = IsLienCompta();
    provider->m_dossierLie = lien ? 1 : 0;
    dialog.SetDossierLie(lien);
    if (mode == 1 && !lien) {
      Message(dialog.GetWindow(), kDossierComptaAbsent);
      delete provider;
      return;
    }
    dialog.TransfererSansDialogue(mode);
  } else {
    commande = dialog.DoModal();
  }
  Sortie(provider, commande, dialog.IsDossierLie());
}

void RerunTransferFromHistory(const uint8_t* record, int cible) {
  if (!record || !Droit(cible == kCibleMulvane ? kCmdRelancerMulvane : kCmdRelancer, nullptr)) return;
  auto* provider = new SPrintTransfert(record);
  std::shared_ptr<ITransfertComptaDlg> dialog;
  ExclusiviteRendue exclusivite;
  if (!provider->CreerTablesTravail()) {
    delete provider;
    return;
  }
  PrepareTransferProvider(*provider);
  if (Dialogues()) dialog = Dialogues()(provider, cible);
  if (!dialog) {
    delete provider;
    return;
  }
  const int commande = dialog->DoModal();
  Sortie(provider, commande, dialog->IsDossierLie());
}

int PrintTransfertCbk(SReport* handle) {
  auto* provider = static_cast<SPrintTransfert*>(handle->pProvider);
  if (!provider->Ecritures() || !provider->Analytiques()) return 0;
  return Apercu(handle).Run();
}
