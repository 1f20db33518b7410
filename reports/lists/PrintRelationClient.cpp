#include "reports/lists/PrintRelationClient.h"

#include <algorithm>
#include <cstring>

#include "business/catalogue/RecordBytes.h"
#include "business/parties/CAffaire.h"
#include "business/parties/CHistAction.h"
#include "framework/orvasse/EDbEngine.h"
#include "framework/orvasse/ESchema.h"
#include "dict/TQstat.h"
#include "data/EAppServices.h"
#include "framework/plandor/Plandor.h"
#include "framework/wistral/EWistral.h"
#include "reports/framework/COptionCRM.h"
#include "reports/framework/COptionClient.h"
#include "reports/framework/COptionRanges.h"
#include "reports/framework/COptionReferenceRanges.h"
#include "reports/framework/ReportCommand.h"
#include "ui/controls/CProgressDlg.h"
#include "reports/framework/SPrintOption.h"
#include "framework/qt/QtText.h"
#include "reports/framework/ReportHelpers.h"

using relationprint::LigneRelation;

namespace {

enum { kPrintRelationNoRight = 5805 };

// The level captions, by kind.
constexpr unsigned kPrintRelationCaptions[relationprint::niveauCount] = {5406, 5879, 5877, 5407, 4806};

std::string PrintRelationTexte(const char* p, size_t largeur) { return std::string(p, strnlen(p, largeur)); }

// The record of a code read by key 0 into its table's buffer (cleared when
// there is none); the rows of a group share their deal, customer and
// representative: one read serves them while the code stays the same.
class PrintRelationLecture {
 public:
  PrintRelationLecture(EDataTable& table, int largeur) : m_table(table), m_largeur(largeur) {}
  void Lire(const std::string& code) {
    if (m_lu && code == m_code) return;
    m_code = code;
    m_lu = true;
    std::vector<char> cle(static_cast<size_t>(m_largeur), 0);
    std::memcpy(cle.data(), code.data(), std::min<size_t>(code.size(), cle.size() - 1));
    if (code.empty() || m_table.GetEqual(0, cle.data(), m_largeur) < 0) m_table.InitBuffer();
  }

 private:
  EDataTable& m_table;
  int m_largeur;
  std::string m_code;
  bool m_lu = false;
};

// Writes a row into the work row the models read.
void PrintRelationEcrire(uint8_t* r, const LigneRelation& l) {
  namespace Q = dict::TQstat;
  std::memset(r, 0, Q::kSize);
  RecordPutText(r, Q::CodeAffaire.offset, Q::CodeAffaire.width, l.affaire.c_str());
  RecordPut<uint16_t>(r, Q::TypeAction.offset, l.type);
  RecordPut<sDate>(r, Q::Date.offset, l.date);
  RecordPutText(r, Q::CodeFourn.offset, Q::CodeFourn.width, l.client.c_str());
  RecordPutText(r, Q::CodeVendeur.offset, Q::CodeVendeur.width, l.commercial.c_str());
  RecordPut<int32_t>(r, Q::NumeroDateEch.offset, l.numero);
  RecordPut<double>(r, Q::PositionDateEch.offset, l.sousCle);
  RecordPut<int32_t>(r, Q::DureeTotale.offset, l.duree);
  RecordPut<double>(r, Q::MontantAction.offset, l.montant);
  RecordPut<double>(r, Q::NbActions.offset, l.nombre);
  RecordPutText(r, Q::LibelleType.offset, Q::LibelleType.width, l.texteType.GetString());
  RecordPutText(r, Q::TexteDuree.offset, Q::TexteDuree.width, l.texteDuree.GetString());
}

}  // namespace

SPrintRelationClient::SPrintRelationClient() = default;
SPrintRelationClient::~SPrintRelationClient() = default;

relationprint::CriteresAction SPrintRelationClient::Criteres() const {
  relationprint::CriteresAction c;
  c.debut = m_criteres.debut;
  c.fin = m_criteres.fin;
  c.clientDe = PrintRelationTexte(m_criteres.client.codeDe, sizeof m_criteres.client.codeDe);
  c.clientA = PrintRelationTexte(m_criteres.client.codeA, sizeof m_criteres.client.codeA);
  c.type = m_typeAction;
  c.executees = m_actionsExecutees;
  c.priorite = m_priorite;
  return c;
}

long SPrintRelationClient::Rassembler(const relationprint::ProgressionRelation& progression) {
  m_rassemblement = std::make_unique<relationprint::RassemblementRelation>(m_ordre, m_affairesUniquement);
  CHistAction actions;
  return relationprint::RassemblerActions(actions, Criteres(), m_clientsSelection, *m_rassemblement, progression,
                                          m_pages);
}

int PrintRelationClientCallback(SReport* handle) {
  auto* provider = static_cast<SPrintRelationClient*>(handle->pProvider);
  TReportTralon report(handle);
  // The level captions in the order used.
  RelationClientCriteres& bloc = provider->m_criteres;
  std::memset(bloc.niveaux, 0, sizeof bloc.niveaux);
  const std::vector<int> ordre = relationprint::OrdreNiveaux(provider->m_ordre);
  for (size_t i = 0; i < ordre.size(); ++i) {
    const Chaine caption = FromQString(LoadText(kPrintRelationCaptions[ordre[i]]));
    RecordPutText(reinterpret_cast<uint8_t*>(bloc.niveaux[i]), 0, sizeof bloc.niveaux[i], caption.GetString());
  }
  provider->AddOptionsRubric(nullptr, 0);
  AddRubricToReport(provider->m_baseModelName, &bloc, provider->GetEngineParams());
  provider->AddInfosRubrics();
  // The rows' records read on one view of the dossier, without a lock
  // taken and given back at each read.
  ESchema* schema = ESchema::GetCurrent();
  const EDbReadSnapshot vue(schema ? schema->GetDatabase() : nullptr);
  CHistAction actions;
  CClient clients;
  CAffaire affaires;
  CRepresentant commerciaux;
  actions.InitBuffer();
  clients.InitBuffer();
  affaires.InitBuffer();
  commerciaux.InitBuffer();
  std::vector<uint8_t> row(dict::TQstat::kSize, 0);
  provider->AddTableRubric(actions);
  provider->AddTableRubric(clients);
  provider->AddTableRubric(affaires);
  provider->AddTableRubric(commerciaux);
  AddRubricToReport("TQstat", row.data(), provider->GetEngineParams());

  const relationprint::RassemblementRelation* r = provider->Rassemblement();
  const bool affairesSeules = provider->m_affairesUniquement;
  relationprint::RupturesRelation ruptures(provider->m_ordre, provider->m_rupture, affairesSeules);
  PrintRelationLecture lectureAffaire(affaires, CAffaire::kCodeAffaireSize), lectureClient(clients, CClient::kCodeSize),
      lectureCommercial(commerciaux, CRepresentant::kCodeSize);
  auto jouer = [&](int section, const LigneRelation& l) {
    PrintRelationEcrire(row.data(), l);
    lectureAffaire.Lire(l.affaire);
    lectureClient.Lire(l.client);
    lectureCommercial.Lire(l.commercial);
    actions.InitBuffer();
    if (section == relationprint::sectionDetail && !affairesSeules) {
      // The action itself, by its customer, number and sub-key: at the
      // place the gathering read it when it is still that action there.
      std::vector<uint8_t> cle(CHistAction::kCodeTiersSize + sizeof(int32_t) + sizeof(double), 0);
      std::memcpy(cle.data(), l.client.data(), std::min<size_t>(l.client.size(), CHistAction::kCodeTiersSize - 1));
      std::memcpy(cle.data() + CHistAction::kCodeTiersSize, &l.numero, sizeof l.numero);
      std::memcpy(cle.data() + CHistAction::kCodeTiersSize + sizeof l.numero, &l.sousCle, sizeof l.sousCle);
      static_assert(CHistAction::kNumAction == CHistAction::kCodeTiers + CHistAction::kCodeTiersSize &&
                    CHistAction::kPosAction == CHistAction::kNumAction + sizeof(int32_t));
      const bool trouvee =
          l.position >= 0 && actions.RePos(l.position) >= 0 &&
          std::memcmp(static_cast<const uint8_t*>(actions.GetBuffer()) + CHistAction::kCodeTiers, cle.data(),
                      cle.size()) == 0;
      if (!trouvee && actions.GetEqual(CHistAction::cleNumero, cle.data(), static_cast<int>(cle.size())) < 0)
        actions.InitBuffer();
    }
    return report.StartAndPlay(section) != 0;
  };
  if (r && ruptures.Jouer(r->Details(), r->TypesDates(), r->Types(), jouer) != 0) return 1;
  // Nothing gathered still ends the run.
  if (!report.EnsureStarted()) return 1;
  report.End();
  return 0;
}

// --- the dialog and the builder ----------------------------------------------------------

CPrintCRM::CPrintCRM(SPrintRelationClient* provider, QWidget* parent)
    : CPrintDlg(dict::TQstat::kTableId, provider, 0, parent), m_provider(provider) {
  provider->m_criteres = RelationClientCriteres{};
  m_general = new COptionCRM;
  m_general->SetProvider(provider);
  m_affaires = new COptionAffaire;
  m_commerciaux = new COptionRepresentant;
  m_clients = new COptionClient;
  AddOptionPage(m_general);
  AddOptionPage(m_affaires);
  AddOptionPage(m_commerciaux);
  AddOptionPage(m_clients);
  AddSelectionPage(m_clients);
  SetReportName(FromQString(LoadText(kStringTitle)));
  setWindowTitle(ToQString(GetReportName()));
}

bool CPrintCRM::OnInitDialog() {
  CPrintDlg::OnInitDialog();
  m_general->SetPeriode(&m_provider->m_debut, &m_provider->m_fin, GetWindowKey());
  return true;
}

bool CPrintCRM::ApplyOptions() {
  if (!CPrintDlg::ApplyOptions()) return false;
  if (!CheckSavedCriteria(*this)) return false;
  SPrintRelationClient& p = *m_provider;
  RelationClientCriteres& c = p.m_criteres;
  c = RelationClientCriteres{};
  c.debut = p.m_debut.GetSDate();
  c.fin = p.m_fin.GetSDate();
  p.m_pages = relationprint::FiltresPagesRelation{};
  if (m_clients->IsShown()) {
    c.client = m_clients->GetFilter();
    p.m_conditionClient = m_clients->GetCondition();
    p.m_pages.client = [&p](CClient& t) {
      t.SetFiltre(&p.m_criteres.client);
      t.SetCondition(p.m_conditionClient.get());
      return t.IsInFilter();
    };
  }
  if (m_affaires->IsShown()) {
    const Chaine bornes[4] = {COptionRanges::GetBound(m_affaires->GetFrom(0)),
                              COptionRanges::GetBound(m_affaires->GetTo(0)),
                              COptionRanges::GetBound(m_affaires->GetFrom(1)),
                              COptionRanges::GetBound(m_affaires->GetTo(1))};
    const int offsets[4] = {CAffaire::kFiltreCodeMin, CAffaire::kFiltreCodeMax, CAffaire::kFiltreLibelleMin,
                            CAffaire::kFiltreLibelleMax};
    const int largeurs[4] = {7, 7, 33, 33};
    for (int i = 0; i < 4; ++i)
      RecordPutText(reinterpret_cast<uint8_t*>(c.affaire), offsets[i], largeurs[i], bornes[i].GetString());
    p.m_conditionAffaire = m_affaires->GetCondition();
    p.m_pages.affaire = [&p](CAffaire& t) {
      t.SetFiltre(p.m_criteres.affaire);
      t.SetCondition(p.m_conditionAffaire.get());
      return t.IsInFilter();
    };
  }
  if (m_commerciaux->IsShown()) {
    RepresentantFilter& f = c.commercial;
    RecordPutText(reinterpret_cast<uint8_t*>(f.codeDe), 0, sizeof f.codeDe,
                  COptionRanges::GetBound(m_commerciaux->GetFrom(0)).GetString());
    RecordPutText(reinterpret_cast<uint8_t*>(f.codeA), 0, sizeof f.codeA,
                  COptionRanges::GetBound(m_commerciaux->GetTo(0)).GetString());
    RecordPutText(reinterpret_cast<uint8_t*>(f.nomDe), 0, sizeof f.nomDe,
                  COptionRanges::GetBound(m_commerciaux->GetFrom(1)).GetString());
    RecordPutText(reinterpret_cast<uint8_t*>(f.nomA), 0, sizeof f.nomA,
                  COptionRanges::GetBound(m_commerciaux->GetTo(1)).GetString());
    f.etat = static_cast<int16_t>(m_commerciaux->GetState());
    p.m_conditionCommercial = m_commerciaux->GetCondition();
    p.m_pages.commercial = [&p](CRepresentant& t) {
      t.SetFiltre(&p.m_criteres.commercial);
      t.SetCondition(p.m_conditionCommercial.get());
      return t.IsInFilter();
    };
  }
  return true;
}

SPrintRelationClient* NewRelationClientProvider(const std::vector<int32_t>* selection) {
  auto* provider = new SPrintRelationClient;
  provider->SetModelFamily(provider->m_baseModelName);
  provider->SetDocumentTitle(FromQString(LoadText(CPrintCRM::kStringTitle)));
  for (bool& r : provider->m_rupture) r = true;
  if (selection) provider->Selection() = *selection;
  return provider;
}

bool PrintRelationClient(const std::vector<int32_t>* selection, QWidget* parent,
                         const std::function<int(CPrintCRM&)>& dialogue) {
  if (!EWistral::HasRight(kCommandPrintRelationClient)) {
    EAppServices::ShowTaskMessage(parent, FromQString(LoadText(kPrintRelationNoRight)), EAppServices::kTaskButtonOk,
                                  Chaine(), EAppServices::kTaskIconError, 0);
    return false;
  }
  SPrintRelationClient* provider = NewRelationClientProvider(selection);
  int command = 0;
  {
    CPrintCRM dialog(provider, parent);
    if (dialogue) {
      command = dialogue(dialog);
    } else {
      dialog.exec();
      command = dialog.GetOutputCommand();
    }
  }
  // A PDF goes, unasked, to the private temporary folder under the title.
  if (!PrepareTempOutput(*provider, command, FromQString(LoadText(CPrintCRM::kStringTitle)))) {
    delete provider;
    return false;
  }
  // The selection's customers, when the selection is printed.
  if (provider->m_printSelection) {
    CClient clients;
    for (int32_t position : provider->Selection()) {
      if (clients.RePos(position) < 0) continue;
      provider->m_clientsSelection.push_back(PrintRelationTexte(
          static_cast<const char*>(clients.GetBuffer()) + CClient::kCode, CClient::kCodeSize));
    }
  }
  {
    CProgressPrintDlg progress(true);
    progress.SetCaption(FromQString(LoadText(CPrintCRM::kStringPreparation)));
    progress.Create(parent);
    provider->Rassembler([&](const sDate& date, const std::string& client) {
      progress.SetActionText(EDate(date).DateToString());
      progress.SetDetailText(Chaine(client.c_str()));
      progress.PumpMessages();
      return !progress.IsCancelled();
    });
    progress.DestroyWindow();
  }
  provider->RunReport(nullptr, PrintRelationClientCallback, FromQString(LoadText(CPrintCRM::kStringRelation)));
  return true;
}
