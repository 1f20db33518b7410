#include "reports/payments/PrintRelances.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string>

#include "base/LocaleCollator.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CDevises.h"
#include "business/company/CHistDev.h"
#include "business/documents/CEchLink.h"
#include "business/documents/CPaiement.h"
#include "data/EAppServices.h"
#include "data/Rounding.h"
#include "dict/Client.h"
#include "dict/GEcheance.h"
#include "dict/LettresRelance.h"
#include "reports/payments/DueDates.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/tervil/CCondition.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "framework/plandor/CompositeDoc.h"
#include "reports/payments/PaymentsText.h"

namespace {

namespace E = dict::GEcheance;
namespace LR = dict::LettresRelance;

constexpr unsigned kStringOccupes = 47930;
constexpr unsigned kStringSansTaux = 47931;
constexpr int kEcheancesParLecture = 64;

Chaine Texte(const uint8_t* record, const DFieldLayout& field) {
  return Chaine(reinterpret_cast<const char*>(record + field.offset), field.width, true);
}

template <size_t N>
void Copier(char (&to)[N], const Chaine& text) {
  std::memset(to, 0, N);
  std::strncpy(to, text.GetString(), N - 1);
}

// The due date's currency (that of its document when it has none).
Chaine DeviseSocieteCourante() {
  char code[CHistDev::kTailleCode] = {};
  CHistDev::GetDeviseDossier(code);
  return Chaine(code);
}

int DecimalesMontants() { return EAppServices::CurrentDecimals().amounts; }

Chaine Liste(const std::vector<Chaine>& names) {
  Chaine list;
  for (const Chaine& name : names) list += (list.IsEmpty() ? "" : "\n") + name;
  return list;
}

}  // namespace

// --- the options ------------------------------------------------------------------------------

void DunningOptions::WriteRecord(uint8_t* r) const {
  std::memset(r, 0, LR::kSize);
  r[LR::DeviseLocale.offset] = deviseLocale;
  const ClientFilter& c = criteres;
  auto text = [r](const DFieldLayout& field, const char* value) {
    RecordPutText(r, field.offset, field.width, value);
  };
  text(LR::CodeClientDe, c.codeDe);
  text(LR::CodeClientA, c.codeA);
  text(LR::NomDe, c.nomDe);
  text(LR::NomA, c.nomA);
  text(LR::CPDe, c.cpDe);
  text(LR::CPA, c.cpA);
  text(LR::RepresentantDe, c.representantDe);
  text(LR::RepresentantA, c.representantA);
  text(LR::FamilleDe, c.familleDe);
  text(LR::FamilleA, c.familleA);
  RecordPut<int16_t>(r, LR::Statut.offset, c.statut);
  RecordPut<int32_t>(r, LR::NbJoursMini.offset, joursMini);
  RecordPut<double>(r, LR::MontantMini.offset, montantMini);
  RecordPut<EDate>(r, LR::DateReference.offset, dateReference);
  RecordPut<int32_t>(r, LR::ModeNiveau.offset, mode);
  r[LR::NiveauLePlusHaut.offset] = niveauLePlusHaut;
  r[LR::Renvoyer.offset] = renvoyer;
  RecordPut<int32_t>(r, LR::PositionClient.offset, positionClient);
  r[LR::SeuilAutomatique.offset] = seuilAuto;
  RecordPut<int32_t>(r, LR::NiveauAtteint.offset, niveauAtteint);
  RecordPut<int32_t>(r, LR::Commande.offset, commande);
  r[LR::NiveauFixe.offset] = niveauFixe;
  RecordPut<int32_t>(r, LR::JoursNiveau1.offset, joursNiveau[0]);
  RecordPut<int32_t>(r, LR::JoursNiveau2.offset, joursNiveau[1]);
  RecordPut<int32_t>(r, LR::JoursNiveau3.offset, joursNiveau[2]);
}

// --- the provider -----------------------------------------------------------------------------

CPrintRelances::CPrintRelances() {
  m_tableId = kTableClient;
  InitOptions(nullptr);
  LoadOptions();
}

CPrintRelances::~CPrintRelances() = default;

CClient& CPrintRelances::Clients() {
  if (!m_clients) m_clients = std::make_unique<CClient>();
  return *m_clients;
}

void CPrintRelances::InitOptions(const CPrintRelances* source) {
  if (source) {
    m_options = source->m_options;
    return;
  }
  m_options = DunningOptions{};
  m_options.dateReference.Today();
}

void CPrintRelances::LoadOptions() {
  const ERegKey key(kCleOptions);
  const Chaine amount = key["fMontantEncours"].Get(Chaine("0"));
  m_options.montantMini = amount.ToDouble();
  m_options.mode = static_cast<int32_t>(key["eMode"].Get(0u));
  if (m_options.mode < DunningOptions::modeFixe || m_options.mode > DunningOptions::modeJours)
    m_options.mode = DunningOptions::modeAuto;
  m_options.seuilAuto = key["bAuto"].GetBool(true) ? 1 : 0;
  m_options.niveauFixe = static_cast<uint8_t>(std::clamp<uint32_t>(key["iNumRelance"].Get(1u), 0, 255));
  m_options.joursMini = static_cast<int32_t>(key["iNbJours"].Get(0u));
  m_options.joursNiveau[0] = static_cast<int32_t>(key["iNbJoursRel1"].Get(0u));
  m_options.joursNiveau[1] = static_cast<int32_t>(key["iNbJoursRel2"].Get(0u));
  m_options.joursNiveau[2] = static_cast<int32_t>(key["iNbJoursRel3"].Get(0u));
  m_options.renvoyer = key["bDoItAgain"].GetBool(true) ? 1 : 0;
}

void CPrintRelances::SaveOptions() const {
  const ERegKey key(kCleOptions);
  Chaine amount;
  amount.SetDouble(m_options.montantMini, -1);
  key["fMontantEncours"].Set(amount);
  key["eMode"].Set(static_cast<uint32_t>(m_options.mode));
  key["bAuto"].SetBool(m_options.seuilAuto != 0);
  key["iNumRelance"].Set(static_cast<uint32_t>(m_options.niveauFixe));
  key["iNbJours"].Set(static_cast<uint32_t>(m_options.joursMini));
  key["iNbJoursRel1"].Set(static_cast<uint32_t>(m_options.joursNiveau[0]));
  key["iNbJoursRel2"].Set(static_cast<uint32_t>(m_options.joursNiveau[1]));
  key["iNbJoursRel3"].Set(static_cast<uint32_t>(m_options.joursNiveau[2]));
  key["bDoItAgain"].SetBool(m_options.renvoyer != 0);
}

int CPrintRelances::CalcNiveau(const uint8_t* e, const uint8_t* client, bool niveauLePlusHaut) const {
  const DunningOptions& o = m_options;
  RegleNiveauRelance regle;
  regle.dateReference = o.dateReference;
  regle.joursMini = o.joursMini;
  regle.mode = o.mode;
  regle.niveauLePlusHaut = o.niveauLePlusHaut;
  regle.niveauAtteint = o.niveauAtteint;
  regle.niveauIndique = o.niveauFixe;
  std::copy(std::begin(o.joursNiveau), std::end(o.joursNiveau), regle.joursNiveau);
  return NiveauRelance(regle, e, client, niveauLePlusHaut);
}

bool CPrintRelances::PlayNiveau(TReportTralon& report, int niveau, bool fermeture) const {
  if (m_telephone) return true;
  if (niveau < 1 || niveau > 3) return false;
  return report.StartAndPlay(niveau - 1 + (fermeture ? 4 : 0)) != 0;
}

void CPrintRelances::CopyRunFrom(const CPrintRelances& run) {
  SetModelPath(run.GetModelPath());
  SetModelFamily(run.GetModelFamily());
  SetModelName(run.GetModelName());
  SetMarking(run.GetMarking());
  SetOutputKind(run.GetOutputKind());
  SetPrinterId(run.GetPrinterId());
  SetCopies(run.GetCopies());
  SetPrefOutputPathName(run.GetPrefOutputPathName());
  SetTraceOutput(run.GetTraceOutput());
  SetDocumentTitle(run.GetDocumentTitle());
  SetTitle(run.GetTitle());
  m_printEuro = run.m_printEuro;
  m_silent = run.m_silent;
  m_outputCommand = run.m_outputCommand;
  InitOptions(&run);
  m_deviseDe = run.m_deviseDe;
  m_deviseA = run.m_deviseA;
  m_telephone = run.m_telephone;
  m_criteresFiltre = run.m_criteresFiltre;
  m_filtreDerniereRelance = run.m_filtreDerniereRelance;
  m_joursDerniereRelance = run.m_joursDerniereRelance;
  m_filtreType = run.m_filtreType;
}

SPreparePrintRelances::SPreparePrintRelances() { m_selectionRun = true; }

SPreparePrintRelances::~SPreparePrintRelances() {
  if (m_composite) {
    m_composite->UnlockAll();
    if (m_composite->IsOpen()) m_composite->Close();
  }
}

CompositeDoc* SPreparePrintRelances::StartComposite(const Chaine& title) {
  m_composite = std::make_unique<CompositeDoc>(title);
  m_composite->StartNew();
  m_composite->LockAll();
  return m_composite.get();
}

// --- the selection pass -----------------------------------------------------------------------

namespace {

// What the selection pass found of one customer.
struct Candidat {
  long position = -1;
  Chaine code, nom;
  int niveau = 0;
  // The due dates counted, locked with the customer before its letter.
  std::vector<long> echeances;
};

class SelectionRelances {
 public:
  SelectionRelances(SPreparePrintRelances& run, TReportTralon* report) : m_run(run), m_report(report) {}

  void Run() {
    CClientEncours clients;
    m_run.ApplyRangeTo(clients);
    clients.SetFiltre(m_run.m_criteresFiltre ? &m_run.m_options.criteres : nullptr);
    m_echeances.SetDevises(m_run.m_deviseDe, m_run.m_deviseA);
    m_echeances.SetResteSeul(true);
    std::vector<Candidat> candidats = Candidats(clients);
    std::vector<Candidat> telephone;
    for (Candidat& c : candidats) {
      if (Canceled()) break;
      if (!Verrouiller(c)) {
        m_run.m_occupes.push_back(c.nom);
        continue;
      }
      if (m_run.m_telephone) {
        m_run.m_positionsTelephone.push_back(static_cast<int32_t>(c.position));
        telephone.push_back(std::move(c));
      } else {
        std::vector<std::pair<long, int>> niveaux;
        const bool printed = Lettre(c, {static_cast<int32_t>(c.position)}, niveaux);
        if (printed) Ecrire(c, niveaux);
        Liberer(c);
      }
      if (m_report) m_report->SetProgressText(Chaine((std::string(c.code) + " / " + c.nom.GetString()).c_str()));
    }
    if (m_run.m_telephone && !telephone.empty()) {
      std::vector<std::pair<long, int>> niveaux;
      const bool printed = !Canceled() && Lettre(telephone.front(), m_run.m_positionsTelephone, niveaux);
      for (Candidat& c : telephone) {
        if (printed) Ecrire(c, niveaux);
        Liberer(c);
      }
    }
    Annoncer(kStringOccupes, m_run.m_occupes);
    Annoncer(kStringSansTaux, m_run.m_sansTaux);
  }

 private:
  bool Canceled() const { return m_report && m_report->IsCanceled(); }

  // The customers that qualify, in the order of the run (names by the
  // locale's collation when the sort is by name).
  std::vector<Candidat> Candidats(CClient& clients) {
    std::vector<Candidat> list;
    CCondition* condition = m_run.GetCondition();
    for (long pos = clients.GetFirst(); pos >= 0 && !Canceled(); pos = clients.GetNext()) {
      const auto* c = static_cast<const uint8_t*>(clients.GetBuffer());
      if (condition && !condition->Evaluate(c)) continue;
      Candidat candidat;
      if (!Qualifie(c, candidat)) continue;
      candidat.position = pos;
      list.push_back(std::move(candidat));
    }
    if (m_run.KeyRange().key == 1) {
      const LocaleCollator collator;
      const bool ascending = m_run.m_ascending != 0;
      std::stable_sort(list.begin(), list.end(), [&](const Candidat& a, const Candidat& b) {
        return ascending ? collator.Compare(a.nom, b.nom) < 0 : collator.Compare(b.nom, a.nom) < 0;
      });
    }
    return list;
  }

  bool Qualifie(const uint8_t* c, Candidat& candidat) {
    const DunningOptions& o = m_run.m_options;
    if (m_run.m_filtreType != 0 && c[CClient::kModeEnvoi] != m_run.m_filtreType) return false;
    if (m_run.m_filtreDerniereRelance) {
      const EDate last = RecordGet<EDate>(c, dict::Client::DateRappelDernier.offset);
      if (o.dateReference.DateEnJulien() - last.DateEnJulien() < m_run.m_joursDerniereRelance) return false;
    }
    if (RecordGet<double>(c, CClient::kEncours) == 0) return false;
    candidat.code = Texte(c, dict::Client::Code);
    candidat.nom = Texte(c, dict::Client::Nom);
    m_echeances.SetClient(candidat.code.GetString());
    double total = 0;
    bool raised = false, sansTaux = false;
    int highest = 0;
    // A customer's due dates in one read of the engine rather than in
    // batches growing from a few.
    EDataTable::PositionsWalk walk(m_echeances, kEcheancesParLecture);
    for (long pos = m_echeances.GetFirst(); pos >= 0; pos = m_echeances.GetNext()) {
      const auto* e = static_cast<const uint8_t*>(m_echeances.GetBuffer());
      const double reste = RecordGet<double>(e, E::Reste.offset);
      if (reste == 0 || RecordGet<EDate>(e, E::DateEcheance.offset) > o.dateReference) continue;
      if (PaiementLiePerdu(m_liens, m_paiements, e)) continue;
      const int niveau = m_run.CalcNiveau(e, c, false);
      if (niveau > e[E::AtteintNiveauRappel.offset]) raised = true;
      if (niveau <= 0) continue;
      // Each amount in the company currency at its document's rate: the
      // due dates of a customer may be in several currencies.
      double converti = 0;
      char devise[CDevises::kTailleCode] = {};
      Copier(devise, DeviseEcheance(e));
      if (!ConvertirEnDeviseSociete(m_devises, reste, devise, RecordGet<EDate>(e, E::DatePiece.offset), converti))
        sansTaux = true;
      total += converti;
      highest = std::max(highest, niveau);
      candidat.echeances.push_back(pos);
    }
    RoundToDecimals(total, DecimalesMontants());
    const bool candidate = !candidat.echeances.empty() && (raised || o.renvoyer);
    if (candidate && sansTaux) {
      m_run.m_sansTaux.push_back(candidat.nom);
      return false;
    }
    if (!candidate || total <= 0) return false;
    const double threshold = o.seuilAuto ? RecordGet<double>(c, CClient::kEncoursMax) : o.montantMini;
    if (!(total > threshold)) return false;
    candidat.niveau = highest;
    return true;
  }

  // The customer and the due dates counted, held for the run; false (none
  // held) when another station holds one of them.
  bool Verrouiller(const Candidat& c) {
    if (m_verrouClients.MultipleLock(c.position, false) < 0) return false;
    for (size_t i = 0; i < c.echeances.size(); ++i) {
      if (m_verrouEcheances.MultipleLock(c.echeances[i], false) < 0) {
        for (size_t j = 0; j < i; ++j) m_verrouEcheances.UnlockMultiple(c.echeances[j]);
        m_verrouClients.UnlockMultiple(c.position);
        return false;
      }
    }
    return true;
  }
  void Liberer(const Candidat& c) {
    for (long e : c.echeances) m_verrouEcheances.UnlockMultiple(e);
    m_verrouClients.UnlockMultiple(c.position);
  }

  // The letter of the customer (or the telephone list of `positions`);
  // true when it was handed to the engine and went through.
  bool Lettre(const Candidat& c, const std::vector<int32_t>& positions, std::vector<std::pair<long, int>>& niveaux) {
    auto* letter = new CPrintRelances;
    letter->CopyRunFrom(m_run);
    letter->m_options.niveauAtteint = c.niveau;
    letter->m_options.positionClient = static_cast<int32_t>(c.position);
    letter->m_options.commande = m_run.m_outputCommand;
    letter->m_positionsTelephone = positions;
    letter->m_niveaux = &niveaux;
    if (Canceled()) {
      delete letter;
      return false;
    }
    return PrintReport(TextePaiements(CPrintRelances::kStringTitre), PrintLettreRelance, letter, m_run.GetComposite(),
                       m_run.m_outputCommand) != 0;
  }

  // What the run writes of customer `c` (see EcrireRelance); a run that
  // defers its writes keeps them for its caller instead.
  void Ecrire(const Candidat& c, const std::vector<std::pair<long, int>>& niveaux) {
    RelanceEcrite relance{c.position, c.nom, c.echeances, niveaux};
    if (m_run.m_differees) {
      m_run.m_differees->push_back(std::move(relance));
      return;
    }
    if (!EcrireRelance(relance, m_run.m_options.dateReference, m_run.m_outputCommand != ID_REPORT_PREVIEW))
      m_run.m_occupes.push_back(c.nom);
  }

  void Annoncer(unsigned id, const std::vector<Chaine>& names) {
    if (names.empty()) return;
    Chaine text;
    text.Format(TextePaiements(id).GetString(), Liste(names).GetString());
    EAppServices::ShowTaskMessage(nullptr, text, EAppServices::kTaskButtonOk, Chaine(),
                                  EAppServices::kTaskIconWarning, 0);
  }

  SPreparePrintRelances& m_run;
  TReportTralon* m_report;
  CEchancePrintRelance m_echeances;
  CEchLink m_liens;
  CPaiement m_paiements;
  CDevises m_devises;
  CClient m_verrouClients;
  CGEcheance m_verrouEcheances;
};

}  // namespace

bool EcrireRelance(const RelanceEcrite& c, const EDate& dateReference, bool levels) {
  CClient clients;
  CGEcheance echeances;
  if (!clients.StartTransaction()) return false;
  bool ok = clients.RePos(c.position) >= 0;
  if (ok) {
    RecordPut<EDate>(static_cast<uint8_t*>(clients.GetBuffer()), dict::Client::DateRappelDernier.offset, dateReference);
    ok = clients.GDataTable::Update(c.position) >= 0;
  }
  for (const auto& [position, niveau] : c.niveaux) {
    if (!ok || !levels) break;
    if (std::find(c.echeances.begin(), c.echeances.end(), position) == c.echeances.end()) continue;
    ok = echeances.RePos(position) >= 0;
    if (!ok) break;
    static_cast<uint8_t*>(echeances.GetBuffer())[E::AtteintNiveauRappel.offset] = static_cast<uint8_t>(niveau);
    ok = echeances.Update(position) >= 0;
  }
  if (ok) ok = clients.CloseTransaction();
  if (!ok) clients.AbortTransaction();
  return ok;
}

void PrepareRelances(SPreparePrintRelances& run, TReportTralon* report) {
  SelectionRelances selection(run, report);
  selection.Run();
}

int OnPrepareRelances(SReport* handle) {
  auto& run = *static_cast<SPreparePrintRelances*>(handle->pProvider);
  TReportTralon report(handle);
  report.SetProgressText(TextePaiements(CPrintRelances::kStringFiltre));
  PrepareRelances(run, &report);
  return 0;
}

// --- a letter ---------------------------------------------------------------------------------

namespace {

class LettreRelance {
 public:
  explicit LettreRelance(SReport* handle)
      : m_letter(*static_cast<CPrintRelances*>(handle->pProvider)), m_report(handle) {}

  int Run() {
    CClient& clients = m_letter.Clients();
    m_options.assign(LR::kSize, 0);
    m_letter.m_options.WriteRecord(m_options.data());
    AddRubricToReport(CPrintRelances::kFamille, m_options.data(), m_letter.GetEngineParams());
    m_letter.AddInfosRubrics();
    AddRubricToReport(clients.GetRubric()->GetName(), clients.GetBuffer(), m_letter.GetEngineParams());
    AddRubricToReport(m_echeances.GetRubric()->GetName(), m_echeances.GetBuffer(), m_letter.GetEngineParams());
    m_echeances.SetDevises(m_letter.m_deviseDe, m_letter.m_deviseA);
    m_totaux.assign(m_echeances.GetRubric()->GetRecordSize(), 0);
    const std::vector<int32_t> positions =
        m_letter.m_telephone ? m_letter.m_positionsTelephone
                             : std::vector<int32_t>{m_letter.m_options.positionClient};
    for (int32_t position : positions) {
      if (clients.RePos(position) < 0) continue;
      if (!Client(clients, position)) return 1;
    }
    if (!m_printed) return 0;
    if (m_letter.m_telephone && !Pied(clients)) return 1;
    if (!Fermer(clients)) return 1;
    return m_report.End() ? 0 : 1;
  }

 private:
  bool Client(CClient& clients, long position) {
    const auto* c = static_cast<const uint8_t*>(clients.GetBuffer());
    const DunningOptions& o = m_letter.m_options;
    const bool local = o.deviseLocale != 0;
    m_echeances.SetClient(Texte(c, dict::Client::Code).GetString());
    for (long pos = m_echeances.GetFirst(); pos >= 0; pos = m_echeances.GetNext()) {
      auto* e = static_cast<uint8_t*>(m_echeances.GetBuffer());
      const double reste = RecordGet<double>(e, E::Reste.offset);
      if (reste == 0 || RecordGet<EDate>(e, E::DateEcheance.offset) > o.dateReference) continue;
      const Chaine devise = local ? DeviseSocieteCourante() : DeviseEcheance(e);
      if (!m_printed) {
        m_devise = devise;
      } else if (devise != m_devise) {
        // Another currency: the letter of the last one ends, its page with
        // it, and the next due date printed opens the letter of this one.
        if (!m_ouvrir) {
          if (!Fermer(clients)) return false;
          m_report.StartPage();
          std::fill(m_totaux.begin(), m_totaux.end(), 0);
          m_ouvrir = true;
        }
        m_devise = devise;
      }
      if (PaiementLiePerdu(m_liens, m_paiements, e)) continue;
      const int niveau = m_letter.CalcNiveau(e, c, false);
      if (niveau == 0 || (!o.renvoyer && e[E::AtteintNiveauRappel.offset] >= niveau)) continue;
      if (m_letter.m_telephone && m_telephoneClient != position) {
        if (m_telephoneClient >= 0 && !Pied(clients)) return false;
        if (!m_report.StartAndPlay(0)) return false;
        m_telephoneClient = position;
      }
      if (m_ouvrir || !m_printed) {
        if (!m_letter.PlayNiveau(m_report, m_letter.CalcNiveau(e, c, true), false)) return false;
        m_ouvrir = false;
      }
      if (!m_report.StartAndPlay(m_letter.m_telephone ? 1 : 3)) return false;
      m_printed = true;
      double montant = reste;
      if (local) {
        char code[CDevises::kTailleCode] = {};
        Copier(code, DeviseEcheance(e));
        if (!ConvertirEnDeviseSociete(m_devises, reste, code, RecordGet<EDate>(e, E::DatePiece.offset), montant))
          return false;
      }
      RecordPut<double>(m_totaux.data(), E::Reste.offset, RecordGet<double>(m_totaux.data(), E::Reste.offset) + montant);
      RecordPutText(m_totaux.data(), E::CodeDevise.offset, E::CodeDevise.width, m_devise.GetString());
      RecordPutText(m_totaux.data(), E::CodeDevisePiece.offset, E::CodeDevisePiece.width, m_devise.GetString());
      if (m_letter.m_niveaux && m_letter.m_outputCommand != ID_REPORT_PREVIEW && e[E::AtteintNiveauRappel.offset] != niveau)
        m_letter.m_niveaux->push_back({pos, niveau});
    }
    return true;
  }

  // The telephone list's foot of the customer last printed.
  bool Pied(CClient& clients) {
    const long current = clients.GetCurrent();
    if (clients.RePos(m_telephoneClient) < 0) return false;
    const bool played = m_report.StartAndPlay(2) != 0;
    if (current >= 0) clients.RePos(current);
    return played;
  }

  // The closing of the current letter, with the totals in the due dates'
  // rubric.
  bool Fermer(CClient& clients) {
    m_echeances.SaveBuffer();
    std::memcpy(m_echeances.GetBuffer(), m_totaux.data(), m_totaux.size());
    const int niveau = m_letter.CalcNiveau(m_totaux.data(), static_cast<const uint8_t*>(clients.GetBuffer()), true);
    const bool played = m_letter.PlayNiveau(m_report, niveau, true);
    m_echeances.RestoreBuffer();
    return played;
  }

  CPrintRelances& m_letter;
  TReportTralon m_report;
  CEchancePrintRelance m_echeances;
  CEchLink m_liens;
  CPaiement m_paiements;
  CDevises m_devises;
  std::vector<uint8_t> m_options;
  std::vector<uint8_t> m_totaux;
  Chaine m_devise;
  bool m_printed = false;
  bool m_ouvrir = false;
  long m_telephoneClient = -1;
};

}  // namespace

int PrintLettreRelance(SReport* handle) {
  LettreRelance letter(handle);
  return letter.Run();
}
