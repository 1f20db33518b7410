#include "register/till/ImpressionRecus.h"

#include <cstring>

#include "business/company/CInfos.h"
#include "business/company/CSociete.h"
#include "business/catalogue/CCatalogueTables.h"
#include "business/catalogue/CFamille.h"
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
T* OuvrirPourDevice(SPrintTicket& requete, T*& place) {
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
  CDeviceReport* report = request->report;
  if (!report || !r.piece) return 1;
  IR::OuvrirPourDevice(r, r.clients);
  IR::OuvrirPourDevice(r, r.promos);
  IR::OuvrirPourDevice(r, r.avoirs);
  IR::OuvrirPourDevice(r, r.fidelites);
  IR::OuvrirPourDevice(r, r.bonsAchat);
  IR::OuvrirPourDevice(r, r.naturesOffres);
  IR::OuvrirPourDevice(r, r.familles);
  IR::OuvrirPourDevice(r, r.abtUsages);
  IR::OuvrirPourDevice(r, r.abtUsageLignes);
  IR::LiensPiece(r.piece);
  IR::InfosEtSociete(r);
  IR::DeclarerRecu(report, r.piece);
  IR::DeclarerRecu(report, r.infos.get());
  IR::DeclarerRecu(report, r.piece->GetLignes());
  IR::DeclarerRecu(report, r.piece->GetLignesComp());
  IR::DeclarerRecu(report, r.piece->GetPaiements());
  IR::DeclarerRecu(report, r.societe.get());
  for (EDataTable* t : {static_cast<EDataTable*>(r.clients), static_cast<EDataTable*>(r.promos),
                        static_cast<EDataTable*>(r.avoirs), static_cast<EDataTable*>(r.fidelites),
                        static_cast<EDataTable*>(r.bonsAchat), static_cast<EDataTable*>(r.naturesOffres),
                        static_cast<EDataTable*>(r.familles), static_cast<EDataTable*>(r.abtUsages),
                        static_cast<EDataTable*>(r.abtUsageLignes)})
    IR::DeclarerRecu(report, t);
  return 0;
}

uint32_t PrintTicketAttenteInitCbk(SDeviceReportBase* request) {
  auto& r = *static_cast<SPrintTicket*>(request);
  CDeviceReport* report = request->report;
  if (!report || !r.piece) return 1;
  IR::OuvrirPourDevice(r, r.clients);
  IR::OuvrirPourDevice(r, r.promos);
  IR::OuvrirPourDevice(r, r.naturesOffres);
  IR::OuvrirPourDevice(r, r.familles);
  IR::OuvrirPourDevice(r, r.abtDescs);
  IR::OuvrirPourDevice(r, r.abtDescLignes);
  IR::OuvrirPourDevice(r, r.abtUsages);
  IR::LiensPiece(r.piece);
  IR::InfosEtSociete(r);
  IR::DeclarerRecu(report, r.piece);
  IR::DeclarerRecu(report, r.infos.get());
  IR::DeclarerRecu(report, r.piece->GetLignes());
  IR::DeclarerRecu(report, r.piece->GetLignesComp());
  IR::DeclarerRecu(report, r.societe.get());
  for (EDataTable* t : {static_cast<EDataTable*>(r.clients), static_cast<EDataTable*>(r.promos),
                        static_cast<EDataTable*>(r.naturesOffres), static_cast<EDataTable*>(r.familles),
                        static_cast<EDataTable*>(r.abtDescs), static_cast<EDataTable*>(r.abtDescLignes),
                        static_cast<EDataTable*>(r.abtUsages)})
    IR::DeclarerRecu(report, t);
  return 0;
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
