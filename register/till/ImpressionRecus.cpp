#include "register/till/ImpressionRecus.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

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
#include "business/parties/CAbonnement.h"
#include "business/parties/CBonAchats.h"
#include "business/parties/CClient.h"
#include "business/parties/CCouponSupp.h"
#include "business/parties/CFidelite.h"
#include "device/CDeviceReport.h"
#include "dict/Article.h"
#include "dict/Ligne.h"
#include "dict/NaturesOffres.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/plandor/Plandor.h"
#include "reports/framework/ReportAppServices.h"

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
  requete.infos->GetFirst(0);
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

// Whether the article of line `l` may be printed: a missing article prints.
bool ArticleImprimable(CArticle& articles, const uint8_t* l) {
  char code[dict::Ligne::CodeArticle.width] = {};
  std::memcpy(code, l + CLigne::kCodeArticle, sizeof code - 1);
  if (articles.GetEqual(0, code, sizeof code) < 0) return true;
  return static_cast<const uint8_t*>(articles.GetBuffer())[dict::Article::NonImprimableVentes.offset] == 0;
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
  report.report = request->report;
  report.data = request;
  report.isDevice = 1;
  return static_cast<uint32_t>(report.Resultat(PrintTicketEchangeCbk(report)));
}

int PrintTicketEchangeReportCbk(SReport* handle) {
  CDeviceMixedReceiptReport report(CDeviceMixedReceiptReport::kEchange);
  report.report = handle->pReport;
  report.data = handle->pProvider;
  report.isDevice = 0;
  return report.Resultat(PrintTicketEchangeCbk(report));
}
