#include "reports/lists/PrintRelationClient.h"

#include <algorithm>
#include <cstring>

#include "business/catalogue/RecordBytes.h"
#include "business/parties/CAffaire.h"
#include "business/parties/CHistAction.h"
#include "dict/TQstat.h"
#include "framework/plandor/Plandor.h"
#include "reports/framework/SPrintOption.h"
#include "framework/qt/QtText.h"
#include "reports/framework/ReportHelpers.h"

using relationprint::LigneRelation;

namespace {

// The level captions, by kind.
constexpr unsigned kPrintRelationCaptions[relationprint::niveauCount] = {5406, 5879, 5877, 5407, 4806};

std::string PrintRelationTexte(const char* p, size_t largeur) { return std::string(p, strnlen(p, largeur)); }

// Reads the record of `code` by key 0 into the table's buffer; the buffer
// cleared when there is none.
void PrintRelationLire(EDataTable& table, const std::string& code, int largeur) {
  std::vector<char> cle(static_cast<size_t>(largeur), 0);
  std::memcpy(cle.data(), code.data(), std::min<size_t>(code.size(), cle.size() - 1));
  if (code.empty() || table.GetEqual(0, cle.data(), largeur) < 0) table.InitBuffer();
}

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
  if (!r) return 0;
  const bool affairesSeules = provider->m_affairesUniquement;
  relationprint::RupturesRelation ruptures(provider->m_ordre, provider->m_rupture, affairesSeules);
  auto jouer = [&](int section, const LigneRelation& l) {
    PrintRelationEcrire(row.data(), l);
    PrintRelationLire(affaires, l.affaire, CAffaire::kCodeAffaireSize);
    PrintRelationLire(clients, l.client, CClient::kCodeSize);
    PrintRelationLire(commerciaux, l.commercial, CRepresentant::kCodeSize);
    actions.InitBuffer();
    if (section == relationprint::sectionDetail && !affairesSeules) {
      // The action itself, by its customer, number and sub-key.
      std::vector<uint8_t> cle(CHistAction::kCodeTiersSize + sizeof(int32_t) + sizeof(double), 0);
      std::memcpy(cle.data(), l.client.data(), std::min<size_t>(l.client.size(), CHistAction::kCodeTiersSize - 1));
      std::memcpy(cle.data() + CHistAction::kCodeTiersSize, &l.numero, sizeof l.numero);
      std::memcpy(cle.data() + CHistAction::kCodeTiersSize + sizeof l.numero, &l.sousCle, sizeof l.sousCle);
      if (actions.GetEqual(CHistAction::cleNumero, cle.data(), static_cast<int>(cle.size())) < 0) actions.InitBuffer();
    }
    return report.StartAndPlay(section) != 0;
  };
  return ruptures.Jouer(r->Details(), r->TypesDates(), r->Types(), jouer);
}
