#include "register/till/ImpressionRecus.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <initializer_list>
#include <string>

#include "base/StringText.h"
#include "business/company/CInfos.h"
#include "business/company/CSociete.h"
#include "business/catalogue/CArticle.h"
#include "business/catalogue/CCatalogueTables.h"
#include "business/catalogue/RecordBytes.h"
#include "business/catalogue/CPromo.h"
#include "business/documents/CLigne.h"
#include "business/documents/CLigneComp.h"
#include "business/documents/CPaiement.h"
#include "business/documents/CPiece.h"
#include "business/documents/CReservArt.h"
#include "business/parties/CAbonnement.h"
#include "business/parties/CBonAchats.h"
#include "business/parties/CClient.h"
#include "business/parties/CCouponSupp.h"
#include "business/parties/CFidelite.h"
#include "device/CDeviceReport.h"
#include "data/EAppServices.h"
#include "dict/Article.h"
#include "dict/Client.h"
#include "dict/LigneComp.h"
#include "dict/Piece.h"
#include "dict/Ligne.h"
#include "dict/NaturesOffres.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/plandor/Plandor.h"
#include "base/NumberText.h"
#include "register/settings/CRegisterSettings.h"
#include "reports/framework/ReportAppServices.h"
#include "trace/Vistrel.h"

namespace impression_recus {

constexpr char kRubriqueRecus[] = "Pieces de Vente";

unsigned long IdTableRecu(EDataTable* table) {
  return table && table->GetRubric() ? table->GetRubric()->GetAccelerator() : 0;
}

char* BufferRecu(EDataTable* table) { return static_cast<char*>(table->GetBuffer()); }

// `table` declared to the device template under its dictionary id.
void DeclarerRecu(CDeviceReport* report, EDataTable* table) {
  if (report && table) report->AddCollec(IdTableRecu(table), BufferRecu(table), table);
}

// `table` as a rubric of the page report, under its dictionary name.
void RubriqueRecu(SPrintBase* provider, EDataTable* table) {
  if (!provider || !table || !table->GetRubric()) return;
  AddRubricToReport(table->GetRubric()->GetName(), table->GetBuffer(), provider->GetEngineParams());
}

// A table opened for a device rendering: kept by the request, its links read.
template <class T>
EDataTable* OuvrirPourDevice(SPrintTicket& requete, T*& place) {
  auto table = std::make_unique<T>();
  place = table.get();
  table->AddLinks(false);
  requete.tables.push_back(std::move(table));
  return place;
}

// The information and company records, kept by the request.
void InfosEtSociete(SPrintTicket& requete) {
  requete.infos = std::make_unique<CInfos>();
  if (requete.infos->RePos(CInfos::kPosition) < 0) requete.infos->InitBuffer();
  requete.societe = std::make_unique<CSociete>();
  requete.societe->AddLinks(false);
  requete.societe->GetFirst(0);
  requete.societe->ReadLinks();
}

// The ticket with the tables it holds, its links read.
void LiensPiece(CPiece* piece) {
  if (!piece) return;
  piece->AddLinks(false);
  for (EDataTable* t : {static_cast<EDataTable*>(piece->GetLignes()), static_cast<EDataTable*>(piece->GetLignesComp()),
                        static_cast<EDataTable*>(piece->GetPaiements())})
    if (t) t->AddLinks(false);
  piece->ReadLinks();
}

// The ticket, "Infos", its lines and component lines, its payments when
// asked, the company, then `tables`, declared in that order to the device
// template; 0.
uint32_t DeclarerTicket(SPrintTicket& r, bool paiements, std::initializer_list<EDataTable*> tables) {
  CDeviceReport* report = r.report;
  LiensPiece(r.piece);
  InfosEtSociete(r);
  DeclarerRecu(report, r.piece);
  DeclarerRecu(report, r.infos.get());
  DeclarerRecu(report, r.piece->GetLignes());
  DeclarerRecu(report, r.piece->GetLignesComp());
  if (paiements) DeclarerRecu(report, r.piece->GetPaiements());
  DeclarerRecu(report, r.societe.get());
  for (EDataTable* t : tables) DeclarerRecu(report, t);
  return 0;
}

bool TexteRempli(const uint8_t* coupon, int offset) { return coupon[offset] != 0; }

// A receipt report on the device request, or on the report engine's run.
template <class R>
R& SurDeviceRecu(R& report, SDeviceReportBase* request) {
  report.report = request->report;
  report.data = request;
  report.isDevice = 1;
  return report;
}

template <class R>
R& SurPageRecu(R& report, SReport* handle) {
  report.report = handle->pReport;
  report.data = handle->pProvider;
  report.isDevice = 0;
  return report;
}

}  // namespace impression_recus

namespace IR = impression_recus;

SPrintTicket::SPrintTicket() = default;
SPrintTicket::~SPrintTicket() = default;

// ---- the receipt reports -------------------------------------------------------

CDeviceMixedReceiptsReport::CDeviceMixedReceiptsReport(int sectionBase)
    : CDeviceMixedReport(sectionBase, IR::kRubriqueRecus) {}

CDeviceMixedReceiptsReport::~CDeviceMixedReceiptsReport() = default;

SDonneesRecu* CDeviceMixedReceiptsReport::Donnees() const {
  if (!data) return nullptr;
  if (isDevice) return static_cast<SPrintTicket*>(static_cast<SDeviceReportBase*>(data));
  return dynamic_cast<SPrintTicketQuilvex*>(static_cast<SPrintBase*>(data));
}

template <class T>
T* CDeviceMixedReceiptsReport::Ouvrir(T*& place) {
  auto table = std::make_unique<T>();
  place = table.get();
  m_ouvertes.push_back(std::move(table));
  return place;
}

int CDeviceMixedReceiptsReport::Begin() {
  if (!report) return 0;
  if (isDevice) return static_cast<CDeviceReport*>(report)->Play(0) ? 1 : 0;
  auto* provider = dynamic_cast<SPrintTicketQuilvex*>(static_cast<SPrintBase*>(data));
  if (!provider) return 0;
  m_avant = *provider;
  m_debute = true;
  provider->AddOptionsRubric(nullptr, 0);
  // The ticket on a cursor of its own, whoever gave the table.
  const uint32_t id = provider->idTablePiece ? provider->idTablePiece
                                             : (provider->piece ? IR::IdTableRecu(provider->piece) : 0);
  std::unique_ptr<EDataTable> piece;
  if (ReportAppServices* services = ReportAppServices::Get(); services && id && id != CPiece::kTableId)
    piece = services->AllocTable(id);
  if (!dynamic_cast<CPiece*>(piece.get())) piece = std::make_unique<CPiece>();
  provider->piece = static_cast<CPiece*>(piece.get());
  m_ouvertes.push_back(std::move(piece));
  if (provider->positionPiece >= 0) provider->piece->RePosPiece(provider->positionPiece);
  Ouvrir(provider->clients);
  Ouvrir(provider->promos);
  Ouvrir(provider->naturesOffres);
  Ouvrir(provider->familles);
  Ouvrir(provider->abtUsages);
  return static_cast<TReport*>(report)->Start() ? 1 : 0;
}

void CDeviceMixedReceiptsReport::Release() {
  CDeviceMixedReport::Release();
  if (isDevice) return;
  // The caller's data block as it gave it, before the tables go.
  if (auto* provider = dynamic_cast<SPrintTicketQuilvex*>(static_cast<SPrintBase*>(data)); provider && m_debute)
    *static_cast<SDonneesRecu*>(provider) = m_avant;
  m_debute = false;
  m_ouvertes.clear();
}

int CDeviceMixedReceiptReport::Begin() {
  const int debut = CDeviceMixedReceiptsReport::Begin();
  if (isDevice || !debut) return debut;
  auto* provider = static_cast<SPrintTicketQuilvex*>(Donnees());
  Ouvrir(provider->avoirs);
  Ouvrir(provider->fidelites);
  Ouvrir(provider->bonsAchat);
  Ouvrir(provider->abtUsageLignes);
  CPiece* piece = provider->piece;
  for (EDataTable* t :
       {static_cast<EDataTable*>(piece), static_cast<EDataTable*>(piece->GetLignes()),
        static_cast<EDataTable*>(piece->GetLignesComp()), static_cast<EDataTable*>(piece->GetPaiements()),
        static_cast<EDataTable*>(provider->clients), static_cast<EDataTable*>(provider->promos),
        static_cast<EDataTable*>(provider->avoirs), static_cast<EDataTable*>(provider->fidelites),
        static_cast<EDataTable*>(provider->bonsAchat), static_cast<EDataTable*>(provider->naturesOffres),
        static_cast<EDataTable*>(provider->familles), static_cast<EDataTable*>(provider->abtUsages),
        static_cast<EDataTable*>(provider->abtUsageLignes)})
    IR::RubriqueRecu(provider, t);
  return debut;
}

int CDeviceMixedWaitReceiptReport::Begin() {
  const int debut = CDeviceMixedReceiptsReport::Begin();
  if (isDevice || !debut) return debut;
  auto* provider = static_cast<SPrintTicketQuilvex*>(Donnees());
  Ouvrir(provider->abtDescs);
  Ouvrir(provider->abtDescLignes);
  CPiece* piece = provider->piece;
  for (EDataTable* t :
       {static_cast<EDataTable*>(piece), static_cast<EDataTable*>(piece->GetLignes()),
        static_cast<EDataTable*>(piece->GetLignesComp()), static_cast<EDataTable*>(provider->clients),
        static_cast<EDataTable*>(provider->promos), static_cast<EDataTable*>(provider->naturesOffres),
        static_cast<EDataTable*>(provider->familles), static_cast<EDataTable*>(provider->abtDescs),
        static_cast<EDataTable*>(provider->abtDescLignes), static_cast<EDataTable*>(provider->abtUsages)})
    IR::RubriqueRecu(provider, t);
  return debut;
}

// ---- device initialisation ------------------------------------------------------

uint32_t PrintTicketInitCbk(SDeviceReportBase* request) {
  auto& r = *static_cast<SPrintTicket*>(request);
  if (!request->report || !r.piece) return 1;
  return IR::DeclarerTicket(r, true,
                            {IR::OuvrirPourDevice(r, r.clients), IR::OuvrirPourDevice(r, r.promos),
                             IR::OuvrirPourDevice(r, r.avoirs), IR::OuvrirPourDevice(r, r.fidelites),
                             IR::OuvrirPourDevice(r, r.bonsAchat), IR::OuvrirPourDevice(r, r.naturesOffres),
                             IR::OuvrirPourDevice(r, r.familles), IR::OuvrirPourDevice(r, r.abtUsages),
                             IR::OuvrirPourDevice(r, r.abtUsageLignes)});
}

uint32_t PrintTicketAttenteInitCbk(SDeviceReportBase* request) {
  auto& r = *static_cast<SPrintTicket*>(request);
  if (!request->report || !r.piece) return 1;
  return IR::DeclarerTicket(r, false,
                            {IR::OuvrirPourDevice(r, r.clients), IR::OuvrirPourDevice(r, r.promos),
                             IR::OuvrirPourDevice(r, r.naturesOffres), IR::OuvrirPourDevice(r, r.familles),
                             IR::OuvrirPourDevice(r, r.abtDescs), IR::OuvrirPourDevice(r, r.abtDescLignes),
                             IR::OuvrirPourDevice(r, r.abtUsages)});
}

uint32_t PrintCouponInitCbk(SDeviceReportBase* request) {
  auto& r = *static_cast<SPrintTicket*>(request);
  CDeviceReport* report = request->report;
  if (!report) return 1;
  IR::OuvrirPourDevice(r, r.coupons);
  IR::InfosEtSociete(r);
  if (r.piece) IR::LiensPiece(r.piece);
  IR::DeclarerRecu(report, r.piece);
  IR::DeclarerRecu(report, r.infos.get());
  IR::DeclarerRecu(report, r.societe.get());
  IR::DeclarerRecu(report, r.coupons);
  return 0;
}

uint32_t PrintChequeInitCbk(SDeviceReportBase* request) {
  auto& r = *static_cast<SPrintTicket*>(request);
  CDeviceReport* report = request->report;
  if (!report || !r.piece) return 1;
  IR::LiensPiece(r.piece);
  IR::InfosEtSociete(r);
  IR::DeclarerRecu(report, r.piece);
  IR::DeclarerRecu(report, r.infos.get());
  IR::DeclarerRecu(report, r.piece->GetPaiements());
  IR::DeclarerRecu(report, r.societe.get());
  return 0;
}

// ---- coupon and cheque -----------------------------------------------------------

uint32_t PrintCouponDeviceCbk(SDeviceReportBase* request) {
  auto& r = *static_cast<SPrintTicket*>(request);
  CDeviceReport* report = request->report;
  if (!report || !r.coupons || r.coupons->RePos(r.positionCoupon) < 0) return 1;
  const auto* coupon = static_cast<const uint8_t*>(r.coupons->GetBuffer());
  if (!report->Play(0)) return 1;
  if (IR::TexteRempli(coupon, CCouponSupp::kTexte1) && !report->Play(1)) return 1;
  if (IR::TexteRempli(coupon, CCouponSupp::kTexte2) && !report->Play(2)) return 1;
  return report->Play(3) ? 0 : 1;
}

int PrintCouponReportCbk(SReport* handle) {
  auto* provider = dynamic_cast<SPrintTicketQuilvex*>(handle->pProvider);
  if (!provider) return 0;
  provider->AddInfosRubrics();
  if (provider->piece) IR::RubriqueRecu(provider, provider->piece);
  CCouponSupp coupons;
  IR::RubriqueRecu(provider, &coupons);
  TReport* report = handle->pReport;
  if (coupons.RePos(provider->positionCoupon) < 0 || !report->Start()) return 0;
  const auto* coupon = static_cast<const uint8_t*>(coupons.GetBuffer());
  bool ok = true;
  bool joue = false;
  if (IR::TexteRempli(coupon, CCouponSupp::kTexte1)) {
    ok = report->Play(0) != 0;
    joue = true;
  }
  if ((ok || !joue) && IR::TexteRempli(coupon, CCouponSupp::kTexte2)) ok = report->Play(1) != 0;
  if (ok) ok = report->End() != 0;
  RemoveRubricFromReport(coupons.GetRubric()->GetName(), provider->GetEngineParams());
  return ok ? 1 : 0;
}

uint32_t PrintChequeDeviceCbk(SDeviceReportBase* request) {
  CDeviceReport* report = request->report;
  return report && report->Play(0) ? 0 : 1;
}

// ---- the family sorter --------------------------------------------------------

namespace impression_recus {

constexpr uint8_t kLigneArticleTri = 1, kLigneCommentaireTri = 2, kLigneChequeCadeauTri = 4,
                  kLigneAbonnementTri = 5;
constexpr unsigned kGroupeAbonnement = 7356, kGroupeChequesCadeau = 6648;

Chaine CodeTri(const uint8_t* r, int offset, int taille) {
  return Chaine(reinterpret_cast<const char*>(r + offset), static_cast<int>(strnlen(reinterpret_cast<const char*>(r + offset), taille)));
}

}  // namespace impression_recus

void CFamilleTriTicket::PreparerTri(CLigne& lignes, bool attente) {
  m_groupes.clear();
  m_sansGroupe.clear();
  m_liste = nullptr;
  m_suivante = 0;
  m_total = 0;
  m_dansGroupes = false;
  m_pied = attente ? kPiedAttente : kPiedTicket;
  CArticle articles;
  articles.SetReadLinks(false);
  for (long pos = lignes.GetFirst(); pos >= 0; pos = lignes.GetNext()) {
    const auto* l = static_cast<const uint8_t*>(lignes.GetBuffer());
    switch (l[CLigne::kTypeLigne]) {
      case IR::kLigneCommentaireTri:
        m_sansGroupe.push_back(pos);
        break;
      case IR::kLigneAbonnementTri:
        m_groupes[Texte(IR::kGroupeAbonnement)].push_back(pos);
        break;
      case IR::kLigneChequeCadeauTri:
        m_groupes[Texte(IR::kGroupeChequesCadeau)].push_back(pos);
        break;
      case IR::kLigneArticleTri: {
        char code[dict::Ligne::CodeArticle.width] = {};
        std::memcpy(code, l + CLigne::kCodeArticle, sizeof code - 1);
        Chaine famille;
        if (articles.GetEqual(0, code, sizeof code) >= 0)
          famille = IR::CodeTri(static_cast<const uint8_t*>(articles.GetBuffer()), CArticle::kCodeFam,
                                dict::Article::CodeFam.width);
        if (famille.IsEmpty())
          m_sansGroupe.push_back(pos);
        else
          m_groupes[famille].push_back(pos);
        break;
      }
      default:  // a subtotal line: the groups give their own totals
        break;
    }
  }
}

long CFamilleTriTicket::PremiereLigne(CLigne& lignes, CDeviceMixedReport& report, bool& ok) {
  m_total = 0;
  m_dansGroupes = false;
  m_liste = &m_sansGroupe;
  m_suivante = 0;
  m_groupe = m_groupes.begin();
  return LigneSuivante(lignes, report, ok);
}

long CFamilleTriTicket::LigneSuivante(CLigne& lignes, CDeviceMixedReport& report, bool& ok) {
  while (m_liste) {
    if (m_suivante < m_liste->size()) {
      const long pos = (*m_liste)[m_suivante++];
      if (lignes.RePos(pos) >= 0) return pos;
      continue;
    }
    // The end of a list: its total into its last line, then its footer.
    if (!m_liste->empty() && (m_dansGroupes || m_total != 0)) {
      if (lignes.RePos(m_liste->back()) >= 0)
        RecordPut<double>(static_cast<uint8_t*>(lignes.GetBuffer()), CLigne::kMontantTTC, m_total);
      if (ok) ok = report.Play(m_pied) != 0;
    }
    m_total = 0;
    return Ouvrir(lignes, report, ok);
  }
  return -1;
}

long CFamilleTriTicket::Ouvrir(CLigne& lignes, CDeviceMixedReport& report, bool& ok) {
  if (!m_dansGroupes) {
    m_dansGroupes = true;
    m_groupe = m_groupes.begin();
  } else {
    ++m_groupe;
  }
  if (m_groupe == m_groupes.end()) {
    m_liste = nullptr;
    return -1;
  }
  const Chaine& groupe = m_groupe->first;
  char code[CFamille::kCodeSize] = {};
  std::memcpy(code, groupe.GetString(), std::min<int>(groupe.GetLength(), sizeof code - 1));
  if (GetEqual(0, code, sizeof code) < 0) {
    InitBuffer();
    auto* f = static_cast<uint8_t*>(GetBuffer());
    std::memcpy(f + CFamille::kCode, code, sizeof code);
    std::memset(f + CFamille::kLibelle, 0, CFamille::kLibelleSize);
    std::memcpy(f + CFamille::kLibelle, groupe.GetString(), std::min<int>(groupe.GetLength(), CFamille::kLibelleSize - 1));
  }
  if (ok) ok = report.Play(kEntete) != 0;
  m_liste = &m_groupe->second;
  m_suivante = 0;
  return LigneSuivante(lignes, report, ok);
}

// ---- the exchange ticket --------------------------------------------------------

namespace impression_recus {

constexpr uint8_t kLigneSousTotalEchange = 3;

// The article of line `l`, null when it does not exist.
const uint8_t* ArticleDeLigne(CArticle& articles, const uint8_t* l) {
  char code[dict::Ligne::CodeArticle.width] = {};
  std::memcpy(code, l + CLigne::kCodeArticle, sizeof code - 1);
  if (articles.GetEqual(0, code, sizeof code) < 0) return nullptr;
  return static_cast<const uint8_t*>(articles.GetBuffer());
}

// Whether the article of line `l` may be printed: a missing article prints.
bool ArticleImprimable(CArticle& articles, const uint8_t* l) {
  const uint8_t* a = ArticleDeLigne(articles, l);
  return !a || a[dict::Article::NonImprimableVentes.offset] == 0;
}

// The offer nature `ident` made current; false when none.
bool LireNatureOffre(CNaturesOffres* natures, int32_t ident) {
  if (!natures) return false;
  natures->SetKeyRange(1, nullptr, 0, nullptr, 0);
  for (long pos = natures->GetFirst(1); pos >= 0; pos = natures->GetNext())
    if (RecordGet<int32_t>(static_cast<const uint8_t*>(natures->GetBuffer()), dict::NaturesOffres::Ident.offset) == ident)
      return true;
  return false;
}

bool LirePromo(CPromo* promos, const uint8_t* l) {
  if (!promos) return false;
  char code[CPromo::kCodePromoSize] = {};
  std::memcpy(code, l + dict::Ligne::CodePromo.offset, std::min<int>(sizeof code - 1, dict::Ligne::CodePromo.width));
  return promos->GetEqual(0, code, sizeof code) >= 0;
}

}  // namespace impression_recus

bool PrintTicketEchangeCbk(CDeviceMixedReceiptReport& report) {
  const bool debut = report.Begin() != 0;
  SDonneesRecu* d = report.Donnees();
  CPiece* piece = d ? d->piece : nullptr;
  if (!debut || !piece || !piece->GetLignes()) {
    report.Release();
    return true;
  }
  piece->SetKeyRangeLignes();
  CLigne& lignes = *piece->GetLignes();
  CLigneComp* composants = piece->GetLignesComp();
  CArticle articles;
  articles.SetReadLinks(false);
  for (long pos = lignes.GetFirst(); pos >= 0; pos = lignes.GetNext()) {
    const auto* l = static_cast<const uint8_t*>(lignes.GetBuffer());
    const int32_t lien = RecordGet<int32_t>(l, dict::Ligne::NumAbonnement.offset);
    switch (l[CLigne::kTypeLigne]) {
      case IR::kLigneArticleTri:
      case IR::kLigneChequeCadeauTri: {
        if (l[CLigne::kTypeLigne] == IR::kLigneArticleTri && !IR::ArticleImprimable(articles, l)) break;
        if (l[dict::Ligne::FlagFidelite.offset] != 0) {
          if (lien != 0) {
            report.Play(8);
          } else {
            IR::LireNatureOffre(d->naturesOffres, RecordGet<int32_t>(l, dict::Ligne::NatureOffre.offset));
            report.Play(4);
          }
        } else if (l[dict::Ligne::CodePromo.offset] != 0) {
          IR::LirePromo(d->promos, l);
          report.Play(3);
        } else {
          report.Play(0);
        }
        if (composants)
          for (long c = composants->GetFirstComposant(l); c >= 0; c = composants->GetNext()) report.Play(1);
        break;
      }
      case IR::kLigneCommentaireTri:
        report.Play(lien != 0 && d->abtUsages && d->abtUsages->GetEqualId(lien) >= 0 ? 7 : 2);
        break;
      case IR::kLigneAbonnementTri:
        report.Play(5);
        if (d->abtUsageLignes) {
          d->abtUsageLignes->SetRangeAbonnement(lien);
          for (long u = d->abtUsageLignes->GetFirst(0); u >= 0; u = d->abtUsageLignes->GetNext()) report.Play(6);
        }
        break;
      case IR::kLigneSousTotalEchange:
      default:
        break;
    }
  }
  report.End();
  report.Release();
  return true;
}

uint32_t PrintTicketEchangeDeviceCbk(SDeviceReportBase* request) {
  CDeviceMixedReceiptReport report(CDeviceMixedReceiptReport::kEchange);
  return static_cast<uint32_t>(report.Resultat(PrintTicketEchangeCbk(IR::SurDeviceRecu(report, request))));
}

int PrintTicketEchangeReportCbk(SReport* handle) {
  CDeviceMixedReceiptReport report(CDeviceMixedReceiptReport::kEchange);
  return report.Resultat(PrintTicketEchangeCbk(IR::SurPageRecu(report, handle)));
}

// ---- the paid ticket, the ticket on hold and the reservation ticket ----------------

namespace impression_recus {

constexpr uint16_t kTraceRecus = 8;  // the tickets category of the trace
constexpr uint8_t kNatureAvoirRecu = 16, kNatureBonAchatRecu = 15;
constexpr uint8_t kReserveDansTicket = 3;

using HorlogeRecu = std::chrono::steady_clock;

long MillisecondesDepuis(HorlogeRecu::time_point debut) {
  return static_cast<long>(
      std::chrono::duration_cast<std::chrono::milliseconds>(HorlogeRecu::now() - debut).count());
}

const uint8_t* EnteteRecu(CPiece* piece) { return static_cast<const uint8_t*>(piece->GetBuffer()); }

// The footer discount of a ticket: its rate and its amount both not 0.
bool RemisePiedRecu(const uint8_t* e) {
  return RecordGet<double>(e, dict::Piece::TauxRemiseGlobal.offset) != 0 &&
         RecordGet<double>(e, dict::Piece::MontantRemiseGlobal.offset) != 0;
}

bool TexteNonVideRecu(const uint8_t* r, int offset) { return r[offset] != 0; }

// The ticket's customer made current; false when it has none or is unknown.
bool LireClientRecu(CClient* clients, const uint8_t* e) {
  if (!clients || e[CPiece::kCodeTiers] == 0) return false;
  char code[CClient::kCodeSize] = {};
  std::memcpy(code, e + CPiece::kCodeTiers, std::min<int>(sizeof code, CPiece::kTailleCodeTiers) - 1);
  return clients->GetEqual(0, code, sizeof code) >= 0;
}

// Whether the ticket's lines go sorted by family.
bool TriFamillesRecu(const SDonneesRecu& d, bool attente) {
  if (!d.reglages || !d.familles) return false;
  return attente ? d.reglages->GetTriFamTickAttente() : d.reglages->GetTriFamTick();
}

// The walk of a ticket's lines: sorted by family, or in table order. Each
// line it gives is current in the line table.
class ParcoursLignesRecu {
 public:
  ParcoursLignesRecu(CLigne& lignes, CFamilleTriTicket* tri, CDeviceMixedReport& report, bool& ok)
      : m_lignes(lignes), m_tri(tri), m_report(report), m_ok(ok) {}
  long Premiere() { return m_tri ? m_tri->PremiereLigne(m_lignes, m_report, m_ok) : m_lignes.GetFirst(); }
  long Suivante() { return m_tri ? m_tri->LigneSuivante(m_lignes, m_report, m_ok) : m_lignes.GetNext(); }
  // The amount of the current line, into its family's total.
  void Compter(const uint8_t* l) {
    if (m_tri) m_tri->Ajouter(RecordGet<double>(l, CLigne::kMontantTTC));
  }

 private:
  CLigne& m_lignes;
  CFamilleTriTicket* m_tri;
  CDeviceMixedReport& m_report;
  bool& m_ok;
};

// The key of a credit note or voucher taken or issued by payment `p` of
// the ticket `e`: the ticket's prefix and number, the payment's number and
// position.
std::string CleReglementRecu(const uint8_t* e, const uint8_t* p) {
  std::string cle(CAvoirs::kTailleReference, '\0');
  std::memcpy(cle.data(), e + CPiece::kPrefixePiece, CPiece::kTaillePrefixe);
  std::memcpy(cle.data() + 4, e + CPiece::kNumeroPiece, 4);
  std::memcpy(cle.data() + 8, p + CPaiement::kNumPaiement, 4);
  std::memcpy(cle.data() + 12, p + CPaiement::kPosPaiement, 8);
  return cle;
}

// The sum of the available purchase vouchers of the ticket's customer.
double TotalBonsAchatRecu(CBonAchats* bons, const uint8_t* e) {
  if (!bons || e[CPiece::kCodeTiers] == 0) return 0;
  char code[CBonAchats::kTailleCodeClient] = {};
  std::memcpy(code, e + CPiece::kCodeTiers, std::min<int>(sizeof code, CPiece::kTailleCodeTiers) - 1);
  bons->SetKeyRange(1, code, sizeof code, code, sizeof code);
  double total = 0;
  for (long pos = bons->GetFirst(1); pos >= 0; pos = bons->GetNext()) {
    const auto* b = static_cast<const uint8_t*>(bons->GetBuffer());
    if (b[CBonAchats::kTypeBon] == CBonAchats::kBonAchat &&
        RecordGet<int32_t>(b, CBonAchats::kEtatBon) == CBonAchats::kVendu)
      total += RecordGet<double>(b, CBonAchats::kMontant);
  }
  bons->SetKeyRange(1, nullptr, 0, nullptr, 0);
  return total;
}

// The ticket's printed flag set, on the record read again under its lock,
// and in the ticket's buffer; nothing when it was set already.
void MarquerImprimeRecu(CPiece* piece) {
  auto* e = static_cast<uint8_t*>(piece->GetBuffer());
  const long position = piece->GetCurrent();
  if (e[dict::Piece::Imprime.offset] != 0 || position < 0) return;
  GDataTable tickets(CPiece::kTableId);
  if (tickets.Lock(position, true) < 0 || tickets.RePos(position) < 0) {
    tickets.Unlock();
    return;
  }
  auto* r = static_cast<uint8_t*>(tickets.GetBuffer());
  if (r[dict::Piece::Imprime.offset] == 0) {
    r[dict::Piece::Imprime.offset] = 1;
    tickets.Update(position);
  }
  tickets.Unlock();
  e[dict::Piece::Imprime.offset] = 1;
}

// Whether the print plays its end: always on a page model, on a device when
// the request's end flag is set.
bool FinPermiseRecu(const CDeviceMixedReport& report) {
  return !report.isDevice || static_cast<SPrintTicket*>(static_cast<SDeviceReportBase*>(report.data))->fin != 0;
}

void LeverRapportImprime() {
  if (EAppServices* app = EAppServices::Get()) app->SetRapportImprime(true);
}

}  // namespace impression_recus

bool PrintTicketCbk(CDeviceMixedReceiptReport& report) {
  // On a device the heading plays at the start: the customer it may name is
  // read before it.
  if (report.isDevice)
    if (SDonneesRecu* avant = report.Donnees(); avant && avant->piece)
      IR::LireClientRecu(avant->clients, IR::EnteteRecu(avant->piece));
  bool ok = report.Begin() != 0;
  SDonneesRecu* d = report.Donnees();
  CPiece* piece = d ? d->piece : nullptr;
  if (!piece || !piece->GetLignes()) {
    report.Release();
    return false;
  }
  const bool client = IR::LireClientRecu(d->clients, IR::EnteteRecu(piece));
  piece->RecalcPiece(true);
  piece->CalcExtensions();
  piece->SetKeyRangeLignes();
  CLigne& lignes = *piece->GetLignes();
  CLigneComp* composants = piece->GetLignesComp();
  Vistrel trace("PrintTicketCbk", IR::kTraceRecus);
  {
    long nbLignes = 0, nbComposants = 0;
    for (long p = lignes.GetFirst(); p >= 0; p = lignes.GetNext()) ++nbLignes;
    if (composants)
      for (long p = composants->GetFirst(); p >= 0; p = composants->GetNext()) ++nbComposants;
    Chaine texte;
    texte.Format("Ticket %s - Nombre de lignes: %ld, Nombre de lignes de comp.: %ld, Imprimante ticket: %d",
                 piece->GetTitrePiece(false).GetString(), nbLignes, nbComposants,
                 report.isDevice ? 1 : 0);
    trace.Print(texte);
  }
  auto jouer = [&](int part) {
    if (ok) ok = report.Play(part) != 0;
  };
  const auto debut = IR::HorlogeRecu::now();
  CFamilleTriTicket* tri = IR::TriFamillesRecu(*d, false) ? d->familles : nullptr;
  if (tri) tri->PreparerTri(lignes, false);
  IR::ParcoursLignesRecu parcours(lignes, tri, report, ok);
  CArticle articles;
  articles.SetReadLinks(false);
  std::vector<int32_t> usages;  // the subscription uses the lines name, once each
  int imprimees = 0;
  for (long pos = parcours.Premiere(); pos >= 0; pos = parcours.Suivante()) {
    const auto* l = static_cast<const uint8_t*>(lignes.GetBuffer());
    parcours.Compter(l);
    const int32_t lien = RecordGet<int32_t>(l, CLigne::kNumAbonnement);
    const bool usage = lien != 0 && d->abtUsages && d->abtUsages->GetEqualId(lien) >= 0;
    if (usage && std::find(usages.begin(), usages.end(), lien) == usages.end()) usages.push_back(lien);
    switch (l[CLigne::kTypeLigne]) {
      case CLigne::kLigneArticle:
      case CLigne::kLigneBonAchat: {
        const bool article = l[CLigne::kTypeLigne] == CLigne::kLigneArticle;
        const uint8_t* a = article ? IR::ArticleDeLigne(articles, l) : nullptr;
        if (a && a[dict::Article::NonImprimableVentes.offset] != 0) break;
        const int alternative = a && a[dict::Article::LigneAlternative.offset] != 0 ? 1 : 0;
        if (l[CLigne::kFlagFidelite] != 0) {
          if (lien != 0) {
            jouer(13);
          } else {
            IR::LireNatureOffre(d->naturesOffres, RecordGet<int32_t>(l, dict::Ligne::NatureOffre.offset));
            jouer(9);
          }
        } else if (l[CLigne::kCodePromo] == 0) {
          jouer((RecordGet<double>(l, CLigne::kTauxRemise) == 0 ? 1 : 14) + alternative);
        } else {
          IR::LirePromo(d->promos, l);
          jouer(7 + alternative);
        }
        if (IR::TexteNonVideRecu(l, CLigne::kLibelle)) jouer(3);
        if (article && composants)
          for (long c = composants->GetFirstComposant(l); c >= 0; c = composants->GetNext()) {
            jouer(4);
            if (IR::TexteNonVideRecu(static_cast<const uint8_t*>(composants->GetBuffer()), CLigneComp::kDesignation))
              jouer(5);
          }
        ++imprimees;
        break;
      }
      case CLigne::kLigneTexte:
        jouer(usage ? 12 : 6);
        break;
      case CLigne::kLigneSousTotal:
        jouer(CFamilleTriTicket::kPiedTicket);
        break;
      case CLigne::kLigneAbonnement:
        jouer(10);
        if (d->abtUsageLignes) {
          d->abtUsageLignes->SetRangeAbonnement(lien);
          for (long u = d->abtUsageLignes->GetFirst(0); u >= 0; u = d->abtUsageLignes->GetNext()) jouer(11);
        }
        break;
      default:
        break;
    }
  }
  {
    Chaine texte;
    texte.Format("Fin impression des %d lignes (en %ld ms)", imprimees, IR::MillisecondesDepuis(debut));
    trace.Print(texte);
  }
  const auto debutPied = IR::HorlogeRecu::now();
  // The ticket has no field for the count of its printed lines: the
  // template counts them itself if it shows it.
  auto* e = static_cast<uint8_t*>(piece->GetBuffer());
  if (IR::RemisePiedRecu(e)) jouer(17);
  jouer(18);
  if (RecordGet<double>(e, CPiece::kTotalDEEE) != 0) jouer(19);
  if (RecordGet<double>(e, CPiece::kTotalEcoMobilier) != 0) jouer(20);

  // One tax code at a time in the first entry of the tax arrays.
  {
    const std::vector<uint8_t> sauve(e, e + CPiece::kTailleRecord);
    bool taxes = false;
    for (int code = 0; code < CPiece::kNbCodesTaxe; ++code) {
      const double montant = RecordGet<double>(sauve.data(), CPiece::kMontantTVA + 8 * code);
      if (montant == 0) continue;
      RecordPut<double>(e, CPiece::kBaseHT, RecordGet<double>(sauve.data(), CPiece::kBaseHT + 8 * code));
      RecordPut<double>(e, CPiece::kTauxTVA, RecordGet<double>(sauve.data(), CPiece::kTauxTVA + 8 * code));
      RecordPut<double>(e, CPiece::kMontantTVA, montant);
      if (!taxes) jouer(21);
      taxes = true;
      jouer(22);
    }
    std::memcpy(e, sauve.data(), sauve.size());
    if (taxes) {
      jouer(23);
      if (piece->GetCurrent() >= 0) piece->RePos(piece->GetCurrent());
      e = static_cast<uint8_t*>(piece->GetBuffer());
    }
  }

  bool avoirEmis = false;
  if (CPaiement* paiements = piece->GetPaiements()) {
    piece->SetKeyRangePaiements();
    for (long p = paiements->GetFirst(); ok && p >= 0; p = paiements->GetNext()) {
      const auto* r = static_cast<const uint8_t*>(paiements->GetBuffer());
      const std::string cle = IR::CleReglementRecu(e, r);
      switch (r[CPaiement::kNature]) {
        case IR::kNatureAvoirRecu:
          if (RecordGet<double>(r, CPaiement::kMontant) > 0) {
            if (d->avoirs) d->avoirs->GetEqual(CAvoirs::kCleUtilisation, cle.data(), static_cast<int>(cle.size()));
            jouer(25);
          } else {
            if (d->avoirs) d->avoirs->GetEqual(CAvoirs::kCleEmission, cle.data(), static_cast<int>(cle.size()));
            jouer(34);
            avoirEmis = true;
          }
          break;
        case IR::kNatureBonAchatRecu:
          if (d->bonsAchat) d->bonsAchat->GetEqual(CBonAchats::kCleUtilisation, cle.data(), static_cast<int>(cle.size()));
          jouer(26);
          break;
        default:
          jouer(27);
          break;
      }
    }
  }
  if (!avoirEmis) {
    if (RecordGet<double>(e, CPiece::kRenduMonnaie) != 0) jouer(28);
    if (RecordGet<double>(e, CPiece::kResteAPayer) != 0) jouer(29);
    if (client) {
      const auto* c = static_cast<const uint8_t*>(d->clients->GetBuffer());
      if (c[CClient::kFidelite] != 0) {
        if (IR::TexteNonVideRecu(c, dict::Client::CodeCarteFid.offset)) jouer(30);
        if (RecordGet<int32_t>(c, CClient::kPoints) != 0) jouer(31);
        if (RecordGet<int32_t>(c, CClient::kPassages) != 0) jouer(32);
      }
    }
    if (d->fidelites && ok) {
      std::vector<uint8_t> programme(CFidelite::kTailleRecord, 0);
      Chaine message;
      if (d->fidelites->RechercherGain(e, programme.data(), message) > 0) {
        const int16_t numero = RecordGet<int16_t>(programme.data(), CFidelite::kCodeFidelite);
        if (d->fidelites->GetEqual(0, &numero, sizeof numero) < 0)
          std::memcpy(d->fidelites->GetBuffer(), programme.data(), programme.size());
        jouer(33);
      }
    }
  }
  for (int32_t numero : usages)
    if (d->abtUsages->GetEqualId(numero) >= 0) jouer(35);
  // The voucher total is a figure of the print: no field of the ticket holds it.
  if (IR::TotalBonsAchatRecu(d->bonsAchat, e) != 0) jouer(36);

  if (ok) {
    if (IR::FinPermiseRecu(report)) ok = report.End() != 0;
    if (ok) IR::MarquerImprimeRecu(piece);
  }
  report.Release();
  {
    Chaine texte;
    texte.Format("Fin impression du pied (en %ld ms)", IR::MillisecondesDepuis(debutPied));
    trace.Print(texte);
  }
  return ok;
}

uint32_t PrintTicketDeviceCbk(SDeviceReportBase* request) {
  CDeviceMixedReceiptReport report(CDeviceMixedReceiptReport::kTicket);
  return static_cast<uint32_t>(report.Resultat(PrintTicketCbk(IR::SurDeviceRecu(report, request))));
}

int PrintTicketReportCbk(SReport* handle) {
  CDeviceMixedReceiptReport report(CDeviceMixedReceiptReport::kTicket);
  const int resultat = report.Resultat(PrintTicketCbk(IR::SurPageRecu(report, handle)));
  IR::LeverRapportImprime();
  return resultat;
}

bool PrintTicketAttenteCbk(CDeviceMixedWaitReceiptReport& report) {
  report.Begin();
  SDonneesRecu* d = report.Donnees();
  CPiece* piece = d ? d->piece : nullptr;
  if (!piece || !piece->GetLignes()) {
    report.Release();
    return true;
  }
  IR::LireClientRecu(d->clients, IR::EnteteRecu(piece));
  piece->SetKeyRangeLignes();
  CLigne& lignes = *piece->GetLignes();
  CLigneComp* composants = piece->GetLignesComp();
  bool ok = true;  // the sorter's parts are played whatever they give
  CFamilleTriTicket* tri = IR::TriFamillesRecu(*d, true) ? d->familles : nullptr;
  if (tri) tri->PreparerTri(lignes, true);
  IR::ParcoursLignesRecu parcours(lignes, tri, report, ok);
  CArticle articles;
  articles.SetReadLinks(false);
  for (long pos = parcours.Premiere(); pos >= 0; pos = parcours.Suivante()) {
    ok = true;
    const auto* l = static_cast<const uint8_t*>(lignes.GetBuffer());
    parcours.Compter(l);
    const int32_t lien = RecordGet<int32_t>(l, CLigne::kNumAbonnement);
    switch (l[CLigne::kTypeLigne]) {
      case CLigne::kLigneArticle:
      case CLigne::kLigneBonAchat: {
        if (l[CLigne::kTypeLigne] == CLigne::kLigneArticle && !IR::ArticleImprimable(articles, l)) break;
        if (l[CLigne::kFlagFidelite] != 0) {
          if (lien != 0) {
            if (d->abtUsages) d->abtUsages->GetEqualId(lien);
            report.Play(11);
          } else {
            IR::LireNatureOffre(d->naturesOffres, RecordGet<int32_t>(l, dict::Ligne::NatureOffre.offset));
            report.Play(7);
          }
        } else if (l[CLigne::kCodePromo] == 0) {
          report.Play(RecordGet<double>(l, CLigne::kTauxRemise) == 0 ? 1 : 12);
        } else {
          IR::LirePromo(d->promos, l);
          report.Play(6);
        }
        if (RecordGet<double>(l, CLigne::kMontantTTCNet) != 0) report.Play(2);
        if (composants)
          for (long c = composants->GetFirstComposant(l); c >= 0; c = composants->GetNext()) {
            report.Play(3);
            if (RecordGet<double>(static_cast<const uint8_t*>(composants->GetBuffer()), CLigneComp::kMontantTTC) != 0)
              report.Play(4);
          }
        break;
      }
      case CLigne::kLigneTexte:
        if (lien != 0 && d->abtUsages) d->abtUsages->GetEqualId(lien);
        report.Play(lien != 0 ? 10 : 5);
        break;
      case CLigne::kLigneSousTotal:
        report.Play(CFamilleTriTicket::kPiedAttente);
        break;
      case CLigne::kLigneAbonnement: {
        char code[dict::Ligne::CodeArticle.width] = {};
        std::memcpy(code, l + CLigne::kCodeArticle, sizeof code - 1);
        const bool description = d->abtDescs && d->abtDescs->GetByCode(code) >= 0;
        report.Play(8);
        if (description && d->abtDescLignes) {
          d->abtDescLignes->SetRangeAbtDesc(code);
          for (long u = d->abtDescLignes->GetFirst(0); u >= 0; u = d->abtDescLignes->GetNext()) report.Play(9);
        }
        break;
      }
      default:
        break;
    }
  }
  const auto* e = IR::EnteteRecu(piece);
  if (IR::RemisePiedRecu(e)) report.Play(14);
  report.Play(15);
  if (RecordGet<double>(e, CPiece::kTotalDEEE) != 0) report.Play(16);
  if (RecordGet<double>(e, CPiece::kTotalEcoMobilier) != 0) report.Play(17);
  if (IR::FinPermiseRecu(report)) report.End();
  report.Release();
  return true;
}

uint32_t PrintTicketAttenteDeviceCbk(SDeviceReportBase* request) {
  CDeviceMixedWaitReceiptReport report;
  return static_cast<uint32_t>(report.Resultat(PrintTicketAttenteCbk(IR::SurDeviceRecu(report, request))));
}

int PrintTicketAttenteReportCbk(SReport* handle) {
  CDeviceMixedWaitReceiptReport report;
  return report.Resultat(PrintTicketAttenteCbk(IR::SurPageRecu(report, handle)));
}

bool PrintTicketReservationsCbk(CDeviceMixedReceiptReport& report) {
  report.Begin();
  SDonneesRecu* d = report.Donnees();
  CPiece* piece = d ? d->piece : nullptr;
  if (!piece || !piece->GetLignes()) {
    report.Release();
    return true;
  }
  auto* e = static_cast<uint8_t*>(piece->GetBuffer());
  const double remise = RecordGet<double>(e, dict::Piece::TauxRemiseGlobal.offset);
  const EAppServices::Decimals& decimales = EAppServices::CurrentDecimals();
  piece->SetKeyRangeLignes();
  CLigne& lignes = *piece->GetLignes();
  double quantite = 0, montant = 0;
  for (long pos = lignes.GetFirst(); pos >= 0; pos = lignes.GetNext()) {
    auto* l = static_cast<uint8_t*>(lignes.GetBuffer());
    if (l[CLigne::kTypeLigne] != CLigne::kLigneArticle || l[CLigne::kTypeLigneTicket] != IR::kReserveDansTicket)
      continue;
    const double q = RecordGet<double>(l, CLigne::kQuantite);
    quantite += q;
    if (remise != 0) {
      // In the line's buffer only, for its part.
      const double prix =
          RoundToDigits(RecordGet<double>(l, CLigne::kPxUnitTTC) * (100 - remise) / 100, decimales.unitPrices);
      RecordPut<double>(l, CLigne::kPxUnitTTC, prix);
      RecordPut<double>(l, CLigne::kMontantTTC, RoundToDigits(prix * q, decimales.amounts));
    }
    report.Play(0);
    montant += RecordGet<double>(l, CLigne::kMontantTTC);
  }
  // The amount of the reserved lines has no field of the ticket to go into.
  if (quantite != 0 || montant != 0) {
    RecordPut<double>(e, CPiece::kQuantiteTotale, quantite);
    report.Play(1);
  }
  {
    CReservArt reservations;
    std::string cle(dict::ReservArt::Key1.length, '\0');
    std::memcpy(cle.data(), e + CPiece::kPrefixePiece, CPiece::kTaillePrefixe);
    std::memcpy(cle.data() + CPiece::kTaillePrefixe, e + CPiece::kNumeroPiece, 4);
    reservations.SetKeyRange(CReservArt::kCleTicket, cle.data(), static_cast<int>(cle.size()), cle.data(),
                             static_cast<int>(cle.size()));
    if (reservations.GetFirst(CReservArt::kCleTicket) >= 0) report.Play(2);
  }
  report.End();
  report.Release();
  return true;
}

uint32_t PrintTicketReservationsDeviceCbk(SDeviceReportBase* request) {
  CDeviceMixedReceiptReport report(CDeviceMixedReceiptReport::kReservations);
  return static_cast<uint32_t>(report.Resultat(PrintTicketReservationsCbk(IR::SurDeviceRecu(report, request))));
}

int PrintTicketReservationsReportCbk(SReport* handle) {
  CDeviceMixedReceiptReport report(CDeviceMixedReceiptReport::kReservations);
  const int resultat = report.Resultat(PrintTicketReservationsCbk(IR::SurPageRecu(report, handle)));
  IR::LeverRapportImprime();
  return resultat;
}
