#pragma once
// What the register's receipt prints share, whichever output renders them
// (a device template of the ticket printer, or a page model of the report
// engine): the receipt data block, which holds the tables a template reads,
// the receipt reports that open those tables with cursors of their own (so
// that a template moving in them leaves the sales screen's positions
// alone), the initialisation callbacks that declare them to a device
// template, the bodies of the paid, on-hold, exchange and reservation
// tickets with their callbacks for either output, and the coupon and
// cheque printouts.
//
// A coupon plays, on a device template, section 0, section 1 when its
// first text is not empty, section 2 when its second is not, and section
// 3; on a page model part 0 and part 1 for the two texts, then the end.
// A cheque plays the section 0 of its device template.
// User-interface thread.
#include <cstdint>
#include <memory>
#include <vector>

#include <map>

#include "base/Chaine.h"
#include "business/catalogue/CFamille.h"
#include "device/CDeviceMixedReport.h"
#include "device/SDeviceReportBase.h"
#include "reports/framework/SPrintOption.h"

class CAbtDesc;
class CAbtDescLigne;
class CAbtUsage;
class CAbtUsageLigne;
class CAvoirs;
class CBonAchats;
class CClient;
class CCouponSupp;
class CFidelite;
class CInfos;
class CLigne;
class CNaturesOffres;
class CPiece;
class CPromo;
class CRegisterSettings;
class CSociete;
class EDataTable;

// The lines of a ticket sorted by article family for its print: the
// comment lines and the articles without family first, in table order, then
// each group (a family, "Abonnement" for the subscription lines, "Chèques
// cadeau" for the gift cheques) in the order of their texts, each played
// between a header (the family record current in this table) and a footer
// that reads the group's total in the amount of the group's last line. A
// subtotal line is in no group: the groups print their own totals.
class CFamilleTriTicket : public CFamille {
 public:
  enum { kEntete = 0, kPiedTicket = 16, kPiedAttente = 13 };

  // Sorts the lines that `lignes` ranges over; `attente`: the ticket on
  // hold, whose group footer is part 13.
  void PreparerTri(CLigne& lignes, bool attente);
  // The first line to print, its record current in `lignes`, or -1. `ok`
  // says whether the parts so far played; the header and footer parts
  // play only while it is set, and their results go into it.
  long PremiereLigne(CLigne& lignes, CDeviceMixedReport& report, bool& ok);
  long LigneSuivante(CLigne& lignes, CDeviceMixedReport& report, bool& ok);
  // The caller adds the amount of each line the walk returns, printed or not.
  void Ajouter(double montant) { m_total += montant; }
  int Pied() const { return m_pied; }

 private:
  long Ouvrir(CLigne& lignes, CDeviceMixedReport& report, bool& ok);

  std::map<Chaine, std::vector<long>> m_groupes;
  std::vector<long> m_sansGroupe;
  const std::vector<long>* m_liste = nullptr;
  std::map<Chaine, std::vector<long>>::const_iterator m_groupe;
  size_t m_suivante = 0;
  double m_total = 0;
  bool m_dansGroupes = false;
  int m_pied = kPiedTicket;
};

// The tables of a receipt, null when a print does not use one. The ticket
// belongs to the caller; the others to the print that opened them.
struct SDonneesRecu {
  CPiece* piece = nullptr;
  CClient* clients = nullptr;
  CPromo* promos = nullptr;
  CAvoirs* avoirs = nullptr;
  CFidelite* fidelites = nullptr;
  CBonAchats* bonsAchat = nullptr;
  CNaturesOffres* naturesOffres = nullptr;
  CFamilleTriTicket* familles = nullptr;
  CAbtDesc* abtDescs = nullptr;
  CAbtDescLigne* abtDescLignes = nullptr;
  CAbtUsage* abtUsages = nullptr;
  CAbtUsageLigne* abtUsageLignes = nullptr;
  // A coupon print: its table and the record printed.
  CCouponSupp* coupons = nullptr;
  long positionCoupon = -1;
  // The register's settings, whose "Impressions" say whether the lines of
  // a paid ticket or of a ticket on hold go sorted by family; none: they
  // go in table order.
  const CRegisterSettings* reglages = nullptr;
};

// The request of a receipt on a device. The tables the initialisation
// callbacks open are kept here for the rendering.
struct SPrintTicket : public SDeviceReportBase, public SDonneesRecu {
  SPrintTicket();
  ~SPrintTicket();
  SPrintTicket(const SPrintTicket&) = delete;
  SPrintTicket& operator=(const SPrintTicket&) = delete;

  // The paid-ticket and on-hold prints play their end only when set.
  uint8_t fin = 1;
  std::vector<std::unique_ptr<EDataTable>> tables;
  std::unique_ptr<CInfos> infos;
  std::unique_ptr<CSociete> societe;
};

// The provider of a receipt on a page model: the ticket's record position
// and, when the caller gives no ticket table, the dictionary id of the one
// to open.
class SPrintTicketQuilvex : public SPrintOption, public SDonneesRecu {
 public:
  long positionPiece = -1;
  uint32_t idTablePiece = 0;
};

// The receipt reports: "Pieces de Vente" as the options of a page model,
// and each table reached the same way on either output.
class CDeviceMixedReceiptsReport : public CDeviceMixedReport {
 public:
  explicit CDeviceMixedReceiptsReport(int sectionBase);
  ~CDeviceMixedReceiptsReport();

  // On a device section 0. On a page model the options, then the ticket
  // table of its own positioned on the provider's record, customers,
  // promotions, offer natures, families and subscription uses.
  int Begin() override;
  // Deletes the tables Begin opened (page model).
  void Release() override;

  SDonneesRecu* Donnees() const;
  CPiece* Piece() const { return Donnees() ? Donnees()->piece : nullptr; }

 protected:
  // A table opened for the print, given to the data block.
  template <class T>
  T* Ouvrir(T*& place);

 private:
  std::vector<std::unique_ptr<EDataTable>> m_ouvertes;
  SDonneesRecu m_avant;
  bool m_debute = false;
};

// The paid ticket (base section 36), the exchange ticket (8) and the
// reservation ticket (2).
class CDeviceMixedReceiptReport : public CDeviceMixedReceiptsReport {
 public:
  enum { kTicket = 36, kEchange = 8, kReservations = 2 };
  explicit CDeviceMixedReceiptReport(int sectionBase) : CDeviceMixedReceiptsReport(sectionBase) {}
  // The base, then credit notes, loyalty, vouchers and subscription use
  // lines, "Infos" and one rubric per table.
  int Begin() override;
};

// The ticket on hold (base section 17).
class CDeviceMixedWaitReceiptReport : public CDeviceMixedReceiptsReport {
 public:
  enum { kAttente = 17 };
  CDeviceMixedWaitReceiptReport() : CDeviceMixedReceiptsReport(kAttente) {}
  // The base, then subscription descriptions and their lines, "Infos" and
  // one rubric per table.
  int Begin() override;
};

// The paid ticket. Its customer read, the ticket recomputed, each line (by
// family when the settings say so; an article not printable on sales
// plays nothing, its amount still counted in its family) plays its parts:
// an article or gift cheque 13 when offered for a subscription use, 9 when
// offered (its offer nature current), 1 (2 for an article printed on the
// alternative line) without promotion or discount, 14 (15) with a discount,
// 7 (8) with a promotion (current), then 3 when its label is not empty and,
// for an article, 4 for each component, 5 after it when the component's
// designation is not empty; a comment 12 when it records a known
// subscription use, else 6; a subtotal 16; a subscription 10 then 11 for
// each line of its use. Then 17 for a footer discount (rate and amount not
// 0), 18, 19 and 20 for the two eco-contributions, 21 to 23 for the tax
// codes with an amount, the payments (25 a credit note used, 34 one issued
// for the change, 26 a gift voucher, 27 any other), 28 and 29 for the
// change and the amount still due, 30 to 33 for the customer's loyalty and
// the offer the ticket earns (all four left out once a credit note was
// issued), 35 for each subscription use the lines named, 36 when the
// customer holds available purchase vouchers, and the end (on a device only
// with the request's end flag). A part is played only while all before it
// played. Then the ticket's printed flag is set under its lock, unless it
// was. True when everything played.
bool PrintTicketCbk(CDeviceMixedReceiptReport& report);
uint32_t PrintTicketDeviceCbk(SDeviceReportBase* request);
// 1 when everything played; raises the application's report-printed flag.
int PrintTicketReportCbk(SReport* handle);

// The ticket on hold: each line (by family when the settings say so) plays
// 11 offered for a subscription use, 7 offered, 1 without promotion or
// discount, 12 with a discount, 6 with a promotion, then 2 when its net
// amount is not 0 and 3 for each component, 4 after it when the
// component's amount is not 0; a comment 10 with a subscription use, else
// 5; a subtotal 13; a subscription 8 then 9 for each line of its
// description. Then 14 for a footer discount, 15, 16 and 17 for the
// eco-contributions, and the end (on a device only with the end flag).
// Every part is played whatever the ones before gave; true.
bool PrintTicketAttenteCbk(CDeviceMixedWaitReceiptReport& report);
uint32_t PrintTicketAttenteDeviceCbk(SDeviceReportBase* request);
int PrintTicketAttenteReportCbk(SReport* handle);

// The reservation ticket: part 0 for each article line reserved in this
// ticket (its unit price and amount less the footer discount), part 1 with
// their quantity when it or their amount is not 0, part 2 when the ticket
// holds article reservations, then the end. True.
bool PrintTicketReservationsCbk(CDeviceMixedReceiptReport& report);
uint32_t PrintTicketReservationsDeviceCbk(SDeviceReportBase* request);
// 1; raises the application's report-printed flag.
int PrintTicketReservationsReportCbk(SReport* handle);

// The exchange ticket: for each line in table order, an article or gift
// cheque (an article not printable on sales skipped) plays part 8 when
// offered for a subscription use, 4 when offered (its offer nature
// current), 3 with a promotion (current), else 0, then part 1 for each of
// its components; a comment plays 7 when it records a known subscription
// use, else 2; a subscription line plays 5 then 6 for each line of its
// subscription use; a subtotal plays nothing. Then the end. The body
// answers 0 (true) whatever the parts gave.
bool PrintTicketEchangeCbk(CDeviceMixedReceiptReport& report);
uint32_t PrintTicketEchangeDeviceCbk(SDeviceReportBase* request);
int PrintTicketEchangeReportCbk(SReport* handle);

// The initialisation callbacks of a device template: the tables opened,
// kept in the request, and declared to the template with the ticket's.
uint32_t PrintTicketInitCbk(SDeviceReportBase* request);
uint32_t PrintTicketAttenteInitCbk(SDeviceReportBase* request);
uint32_t PrintCouponInitCbk(SDeviceReportBase* request);
uint32_t PrintChequeInitCbk(SDeviceReportBase* request);

// The coupon on a device template (0 when its sections played) and on a
// page model (1 when its parts played, as the engine's callbacks answer).
uint32_t PrintCouponDeviceCbk(SDeviceReportBase* request);
int PrintCouponReportCbk(SReport* handle);
// The cheque: section 0 of its device template, the ticket's payment
// table on the cheque's payment. 0 when it played.
uint32_t PrintChequeDeviceCbk(SDeviceReportBase* request);
