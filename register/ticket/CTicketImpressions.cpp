// The printouts of the sale ticket: each on the POS printer through its
// device template or through its page model, and the cheques.
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "base/StringText.h"
#include "business/catalogue/RecordBytes.h"
#include "business/documents/CModeRegl.h"
#include "business/documents/CPaiement.h"
#include "business/documents/CPiece.h"
#include "device/CDevice.h"
#include "device/CDeviceFactory.h"
#include "device/CDeviceReportList.h"
#include "device/CPOSPrinter.h"
#include "device/config/CDevicesConfiguration.h"
#include "dict/Piece.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/plandor/ObjLib.h"
#include "framework/plandor/ZelkPrn.h"
#include "register/ticket/CTicket.h"
#include "register/till/DevicesCaisse.h"
#include "register/till/ImpressionRecus.h"
#include "register/till/TQLineDisplay.h"
#include "reports/documents/SPrintPiece.h"
#include "reports/framework/ReportHelpers.h"
#include "reports/framework/SPrintOption.h"
#include "trace/Vistrel.h"

namespace ticket_impressions {

constexpr int kTraceImpression = 4;
constexpr unsigned kTitreImpressionPieces = 4791;
constexpr unsigned kMsgImprimerCheque = 7389;
constexpr unsigned kMsgConfirmerCheque = 7085;
constexpr unsigned kMarqueFormation = 7488;  // "FORMATION"
constexpr uint8_t kNatureCheque = 0;
constexpr uint8_t kTypeFacture = 23;
constexpr uint8_t kTypeTicket = 24;

using Imprimante = CPOSPrinter* (*)(const CRegisterSettings&, const IOptionImpression*, bool);

// What sets one printout apart from the others.
struct SSortie {
  Imprimante imprimante;
  DeviceKey IOptionImpression::*cle;  // its printer in the options
  const char* famille;                // of its device template
  Chaine IOptionImpression::*modeleSpec;
  Chaine IOptionImpression::*modeleWin;
  int16_t IOptionImpression::*copies;  // null: one copy
  bool bandeControle;
  DeviceReportCallback contenu;
  DeviceReportCallback donnees;
  const char* suffixe;                 // of its page model's family
  int (*page)(SReport*);
  bool document;                       // its document is marked printed
};

// In training mode the banner opens each copy, whatever the template says.
template <DeviceReportCallback Donnees>
uint32_t DonneesFormation(SDeviceReportBase* requete) {
  if (requete->trainingMode) requete->printTraining = 1;
  return Donnees(requete);
}

const SSortie kSorties[] = {
    {&GetTicketPrinter, &IOptionImpression::m_imprimanteTicket, "Ticket", &IOptionImpression::m_modeleTicketSpec, &IOptionImpression::m_modeleTicketWin,
     &IOptionImpression::m_exemplaires, true, &PrintTicketDeviceCbk, &DonneesFormation<PrintTicketInitCbk>, "",
     &PrintTicketReportCbk, true},
    {&GetWaitingTicketPrinter, &IOptionImpression::m_imprimanteAttente, "Ticket en attente", &IOptionImpression::m_modeleAttenteSpec,
     &IOptionImpression::m_modeleAttenteWin, &IOptionImpression::m_exemplairesAttente, false,
     &PrintTicketAttenteDeviceCbk, &DonneesFormation<PrintTicketAttenteInitCbk>, " en attente",
     &PrintTicketAttenteReportCbk, true},
    {&GetInvoicePrinter, &IOptionImpression::m_imprimanteFacture, "Ticket", &IOptionImpression::m_modeleFactureSpec, &IOptionImpression::m_modeleFactureWin,
     &IOptionImpression::m_exemplaires, false, &PrintTicketDeviceCbk, &DonneesFormation<PrintTicketInitCbk>, "",
     &PrintTicketReportCbk, true},
    {&GetExchangePrinter, &IOptionImpression::m_imprimanteEchange, "Ticket echange", &IOptionImpression::m_modeleEchangeSpec,
     &IOptionImpression::m_modeleEchangeWin, nullptr, false, &PrintTicketEchangeDeviceCbk,
     &DonneesFormation<PrintTicketInitCbk>, " echange", &PrintTicketEchangeReportCbk, true},
    {&GetReservationsPrinter, &IOptionImpression::m_imprimanteReservations, "Ticket Reservations", &IOptionImpression::m_modeleReservationsSpec,
     &IOptionImpression::m_modeleReservationsWin, &IOptionImpression::m_exemplaires, true,
     &PrintTicketReservationsDeviceCbk, &DonneesFormation<PrintTicketInitCbk>, " reservations",
     &PrintTicketReservationsReportCbk, true},
    {&GetCouponPrinter, &IOptionImpression::m_imprimanteCoupon, "Ticket coupon", &IOptionImpression::m_modeleCouponSpec, &IOptionImpression::m_modeleCouponWin,
     nullptr, false, &PrintCouponDeviceCbk, &DonneesFormation<PrintCouponInitCbk>, " coupon", &PrintCouponReportCbk,
     false},
};

// A printer another station may claim leaves the factory's cache.
void LibererImprimante(CPOSPrinter* imprimante) {
  if (!imprimante) return;
  CDevicesConfiguration configuration(false);
  if (configuration.isPrinterShared(imprimante)) CDeviceFactory::GetFactory().Get()->RemoveDevice(imprimante);
}

uint32_t IdTablePiece(const EDataTable* table) {
  return table && table->GetRubric() ? table->GetRubric()->GetAccelerator() : 0;
}

// The document of position `position` in table `id`: print count 1 and
// printed mark, under its lock, unless it is marked already.
void MarquerImprimePage(uint32_t id, long position) {
  if (position < 0) return;
  GDataTable pieces(static_cast<int>(id ? id : CPiece::kTableId));
  if (pieces.Lock(position, true) < 0 || pieces.RePos(position) < 0) {
    pieces.Unlock();
    return;
  }
  auto* e = static_cast<uint8_t*>(pieces.GetBuffer());
  if (e[dict::Piece::Imprime.offset] == 0) {
    RecordPut<int16_t>(e, dict::Piece::NbImpr.offset, 1);
    e[dict::Piece::Imprime.offset] = 1;
    pieces.Update(position);
  }
  pieces.Unlock();
}

}  // namespace ticket_impressions

namespace TI = ticket_impressions;

void CTicket::ImprimerSpec(SPrintTicket& requete, Sortie sortie) {
  if (!m_settings || (m_bTestAuto && !m_bImprimerEnTest)) return;
  const TI::SSortie& s = TI::kSorties[sortie];
  const DeviceKey cle = m_OptionImpression.*s.cle;
  const Chaine titre = requete.piece ? requete.piece->GetTitrePiece(false) : Chaine();
  // A printer configured and not reached: the cashier is told, with what
  // the device said when it was tried.
  CPOSPrinter* imprimante = nullptr;
  Chaine raison;
  {
    CDeviceErrorScope erreurs;
    imprimante = s.imprimante(*m_settings, &m_OptionImpression, true);
    raison = erreurs.Text();
  }
  if (!imprimante) {
    if (cle.IsUsable()) SignalerNonImprime(titre, cle, raison);
    return;
  }
  {
    const CDeviceReportList modeles(true, true);
    requete.modelePath = modeles.GetModelePathName(s.famille, m_OptionImpression.*s.modeleSpec);
  }
  requete.trainingMode = IsFormation() ? 1 : 0;
  requete.copies = s.copies ? static_cast<uint32_t>(std::max<int16_t>(1, m_OptionImpression.*s.copies)) : 1;
  if (s.bandeControle) requete.controlTape = m_OptionImpression.m_bandeControle != 0 ? 1 : 0;
  bool imprime = false;
  if (sortie == sFacturette) imprime = imprimante->PrintSlip(&requete, s.contenu, s.donnees);
  // The receipt may wait for its printer off the window thread: the next
  // sale goes on, and a receipt that does not print says so when it ends.
  // The sale's receipt answers its line of the receipts' journal when its
  // print ends, whenever the queue writes it.
  if (!imprime) {
    std::function<void()> fin = sortie == sTicket ? std::exchange(m_finRecu, nullptr) : nullptr;
    imprime = imprimante->PrintReceiptQueued(&requete, s.contenu, s.donnees,
                                             [titre, cle, fin](bool imprimee, const Chaine& erreurs) {
                                               if (fin) fin();
                                               if (!imprimee && !erreurs.IsEmpty()) SignalerNonImprime(titre, cle, erreurs);
                                             });
  }
  if (!imprime) {
    Vistrel trace("CTicket::ImprimerSpec", TI::kTraceImpression);
    trace.Print(Chaine("Impression refusée : ") + s.famille);
  }
  TI::LibererImprimante(imprimante);
}

void CTicket::ImprimerTicketSpec(SPrintTicket& requete) { ImprimerSpec(requete, sTicket); }
void CTicket::ImprimerAttenteSpec(SPrintTicket& requete) { ImprimerSpec(requete, sAttente); }
void CTicket::ImprimerFacturetteSpec(SPrintTicket& requete) { ImprimerSpec(requete, sFacturette); }
void CTicket::ImprimerEchangeSpec(SPrintTicket& requete) { ImprimerSpec(requete, sEchange); }
void CTicket::ImprimerReservationsSpec(SPrintTicket& requete) { ImprimerSpec(requete, sReservations); }
void CTicket::ImprimerCouponSpec(SPrintTicket& requete) { ImprimerSpec(requete, sCoupon); }

void CTicket::ImprimerWin(const SPrintTicketQuilvex& option, Sortie sortie) {
  if (m_bTestAuto && !m_bImprimerEnTest) return;
  const TI::SSortie& s = TI::kSorties[sortie];
  const Chaine nom = m_OptionImpression.*s.modeleWin;
  if (nom.IsEmpty()) return;
  auto provider = std::make_unique<SPrintTicketQuilvex>();
  static_cast<SDonneesRecu&>(*provider) = option;
  provider->idTablePiece = option.idTablePiece ? option.idTablePiece : TI::IdTablePiece(option.piece);
  provider->positionPiece = option.piece ? option.piece->GetCurrent() : option.positionPiece;
  provider->positionCoupon = option.positionCoupon;
  provider->SetPrinterId(option.GetPrinterId());
  provider->SetOutputKind(option.GetOutputKind());
  provider->SetPrefOutputPathName(option.GetPrefOutputPathName());
  const uint8_t* e = option.piece ? static_cast<const uint8_t*>(option.piece->GetBuffer()) : nullptr;
  uint8_t type = e ? e[CPiece::kTypePiece] : TI::kTypeTicket;
  if (sortie == sCoupon || (sortie == sTicket && type == TI::kTypeFacture)) type = TI::kTypeTicket;
  const Chaine famille = DocumentFamilyName(type, true, false) + s.suffixe;
  ObjLib* bibliotheque = GetModelLibrary();
  const Chaine chemin = bibliotheque ? bibliotheque->GetPath(famille, nom) : Chaine();
  if (chemin.IsEmpty()) {
    Vistrel trace("CTicket::ImprimerWin", TI::kTraceImpression);
    trace.Print(Chaine("Modèle introuvable : ") + famille + " / " + nom);
    return;
  }
  provider->SetModelFamily(famille);
  provider->SetModelName(nom);
  provider->SetModelPath(chemin);
  provider->SetCopies(s.copies ? m_OptionImpression.*s.copies : 1);
  if (IsFormation()) provider->SetPageMark(Texte(TI::kMarqueFormation));
  const Chaine titre = option.piece ? option.piece->GetTitrePiece(false) : Chaine();
  // A training sale is stored nowhere: no document to mark.
  if (s.document && e && e[dict::Piece::Imprime.offset] == 0 && !IsFormation())
    TI::MarquerImprimePage(provider->idTablePiece, provider->positionPiece);
  if (option.piece && provider->positionPiece >= 0) option.piece->RePos(provider->positionPiece);
  Vistrel trace("CTicket::ImprimerWin", TI::kTraceImpression);
  trace.Print(Chaine("Impression ") + titre);
  const auto& creer = SPrintOption::GetServices().createReport;
  if (creer) creer(Texte(TI::kTitreImpressionPieces), s.page, provider.release(), nullptr, 1);
  AttendreFinImpression();
}

void CTicket::ImprimerTicketWin(const SPrintTicketQuilvex& option) { ImprimerWin(option, sTicket); }
void CTicket::ImprimerAttenteWin(const SPrintTicketQuilvex& option) { ImprimerWin(option, sAttente); }
void CTicket::ImprimerFacturetteWin(const SPrintTicketQuilvex& option) { ImprimerWin(option, sFacturette); }
void CTicket::ImprimerEchangeWin(const SPrintTicketQuilvex& option) { ImprimerWin(option, sEchange); }
void CTicket::ImprimerReservationsWin(const SPrintTicketQuilvex& option) { ImprimerWin(option, sReservations); }
void CTicket::ImprimerCouponWin(const SPrintTicketQuilvex& option) { ImprimerWin(option, sCoupon); }

void CTicket::AttendreFinImpression(int maxMs) {
  if (!IsFormation()) return;
  const std::function<bool()> peutFermer =
      m_peutFermerImpression ? m_peutFermerImpression : std::function<bool()>(&PrnControl::CanCloseApp);
  if (peutFermer()) return;
  // The screen keeps painting meanwhile; the wait ends at the latest when
  // the limit is reached, whatever the engine answers.
  QEventLoop boucle;
  QTimer sonde, limite;
  QObject::connect(&sonde, &QTimer::timeout, &boucle, [&] {
    if (peutFermer()) boucle.quit();
  });
  limite.setSingleShot(true);
  limite.setTimerType(Qt::PreciseTimer);
  QObject::connect(&limite, &QTimer::timeout, &boucle, &QEventLoop::quit);
  sonde.start(100);
  limite.start(maxMs);
  boucle.exec(QEventLoop::ExcludeUserInputEvents);
}

bool CTicket::ImprimerCheque(SPrintTicket& requete) {
  if (m_OptionImpression.m_impressionCheque == 0 || !m_settings || !requete.piece) return true;
  if (m_bTestAuto && !m_bImprimerEnTest) return true;
  CPiece& piece = *requete.piece;
  CPaiement* paiements = piece.GetPaiements();
  if (!paiements) return true;
  for (;;) {
    CPOSPrinter* imprimante = GetChequePrinter(*m_settings, &m_OptionImpression, true);
    if (!imprimante) return true;
    {
      const CDeviceReportList modeles(true, true);
      requete.modelePath = modeles.GetModelePathName("Chèque", m_OptionImpression.m_modeleCheque);
    }
    requete.trainingMode = IsFormation() ? 1 : 0;
    requete.copies = 1;
    // The cheques of the document, in table order.
    piece.SetKeyRangePaiements();
    std::vector<long> cheques;
    CModeRegl modes;
    for (long p = paiements->GetFirst(); p >= 0; p = paiements->GetNext()) {
      const auto* r = static_cast<const uint8_t*>(paiements->GetBuffer());
      if (RecordGet<double>(r, CPaiement::kMontant) <= 0) continue;
      char code[CModeRegl::kTailleCode] = {};
      std::memcpy(code, r + CPaiement::kCodeModeRegl,
                  std::min<int>(CPaiement::kTailleCodeModeRegl, CModeRegl::kTailleCode - 1));
      if (modes.GetEqual(0, code, sizeof code) < 0) continue;
      if (static_cast<const uint8_t*>(modes.GetBuffer())[CModeRegl::kNature] == TI::kNatureCheque) cheques.push_back(p);
    }
    const auto* e = static_cast<const uint8_t*>(piece.GetBuffer());
    const int decimales = EAppServices::CurrentDecimals().amounts;
    int imprimes = 0;
    for (long p : cheques) {
      if (paiements->RePos(p) < 0) continue;
      const auto* r = static_cast<const uint8_t*>(paiements->GetBuffer());
      const double montant = RecordGet<double>(r, CPaiement::kMontant);
      if (m_OptionImpression.m_impressionCheque == 2 && m_host) {
        Chaine texte = Texte(TI::kMsgImprimerCheque), valeur;
        valeur.Format("%.*f", decimales, montant);
        texte += valeur + " ?";
        if (!m_host->Demander(TI::kMsgImprimerCheque, texte, ITicketHost::iInformation, false)) continue;
      }
      SReglementAfficheur afficheur;
      const double rendu = RecordGet<double>(e, CPiece::kRenduMonnaie);
      RecordPut<double>(afficheur.bytes, SReglementAfficheur::kTotal, RecordGet<double>(e, CPiece::kNetAPayer));
      std::memcpy(afficheur.bytes + SReglementAfficheur::kCode, r + CPaiement::kCodeModeRegl,
                  std::min<int>(CPaiement::kTailleCodeModeRegl, SReglementAfficheur::kTailleCode - 1));
      RecordPut<double>(afficheur.bytes, SReglementAfficheur::kMontant, montant);
      RecordPut<double>(afficheur.bytes, SReglementAfficheur::kRendu, rendu > 0 ? rendu : 0);
      if (modes.GetEqual(0, afficheur.bytes + SReglementAfficheur::kCode, SReglementAfficheur::kTailleCode) >= 0)
        std::memcpy(afficheur.bytes + SReglementAfficheur::kLibelle,
                    static_cast<const uint8_t*>(modes.GetBuffer()) + CModeRegl::kLibelle,
                    std::min<int>(CModeRegl::kTailleLibelle, SReglementAfficheur::kTailleLibelle - 1));
      if (m_host) TQLineDisplay(*m_settings).AfficherReglementOuRendu(afficheur);
      paiements->RePos(p);
      if (!imprimante->PrintCheck(&requete, &PrintChequeDeviceCbk, &TI::DonneesFormation<PrintChequeInitCbk>)) {
        TI::LibererImprimante(imprimante);
        return false;
      }
      ++imprimes;
    }
    TI::LibererImprimante(imprimante);
    // "Réimprimer" prints every cheque again.
    if (imprimes > 0 && m_OptionImpression.m_confirmerCheque != 0 && m_host &&
        !m_host->Demander(TI::kMsgConfirmerCheque, Texte(TI::kMsgConfirmerCheque), ITicketHost::iInformation, false))
      continue;
    return true;
  }
}
