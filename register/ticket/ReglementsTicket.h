#pragma once
// What the sale ticket exchanges with the payment dialogs: the result of
// the payment dialog as a value (its rows, change and choices), the
// request and the result of the one-payment dialog, the vouchers and
// credit notes the ticket's payments spend, and the host through which the
// ticket opens the dialogs and reaches the sales screen while a payment is
// taken. The sales screen implements the host; without one every dialog
// answers "cancelled". User-interface thread.
#include <cstdint>
#include <vector>

#include "base/Chaine.h"
#include "register/payment/CReglementsModele.h"

class CCashDro;
class CPiece;

// The payment dialog as it closed.
struct SResultatReglements {
  int resultat = CReglementsModele::kAnnule;  // kValide, kFacturette or kAnnule
  std::vector<CReglementRecord> lignes;       // in grid order
  double rendu = 0;                           // the change to give back
  bool avoirReste = false;                    // a credit note for what is paid over
  bool ticketEchange = false;

  bool IsValide() const { return resultat == CReglementsModele::kValide || resultat == CReglementsModele::kFacturette; }
  bool IsFacturette() const { return resultat == CReglementsModele::kFacturette; }
  // The dialog's controller after it closed with `resultat`.
  static SResultatReglements De(const CReglementsModele& modele, int resultat);
};

// The one-payment dialog: what it is opened with, and how it closed.
struct SDemandeReglement {
  Chaine code;                  // the payment mode
  double montant = 0;           // the amount tendered
  long chequeARestituer = -1;   // an earlier cheque given back, or -1
  bool validation = false;      // key "Validation ticket": nothing left to pay
  Chaine devise, client;
};
struct SResultatReglement {
  int resultat = CReglementsModele::kAnnule;
  double montant = 0;
  Chaine commentaire;
  bool ticketEchange = false;

  bool IsValide() const { return resultat == CReglementsModele::kValide || resultat == CReglementsModele::kFacturette; }
};

// A voucher or credit note one of the ticket's payments spends, or the
// credit note a payment asks to issue. The ticket only holds them: the
// save of the document writes their use marks in its own transaction
// (CTicket::LierBonsReglement, then the document's write).
struct SBonReglement {
  long paiement = -1;        // the payment's position in the ticket's payment table
  uint8_t nature = 0;        // 15 voucher, 16 credit note
  uint8_t typeBon = 0;       // vouchers: 1 voucher, 2 gift cheque
  int32_t numero = 0;        // the voucher's or credit note's number; 0: a credit note to issue
  double montant = 0;        // the payment's amount
};

// What the ticket reaches of the sales screen while it takes payments.
class IReglementsTicket {
 public:
  virtual ~IReglementsTicket() = default;
  // The payment dialog over the ticket's document `piece`, opened with the
  // rows `lignes`: how it closed.
  virtual SResultatReglements OuvrirReglements(CPiece& /*piece*/, const std::vector<CReglementRecord>& /*lignes*/) {
    return {};
  }
  // The one-payment dialog.
  virtual SResultatReglement OuvrirReglement(const SDemandeReglement& /*demande*/) { return {}; }
  // The screen's readers are blocked while a dialog of a direct key is open.
  virtual void BloquerLecteurs(bool /*bloquer*/) {}
  // The customer-display preview pane shows the total.
  virtual void AfficherTotal() {}
  // The numeric pad validates its pending entry before it is read.
  virtual void ValiderPave() {}
  // The ticket's cash machine; null when none.
  virtual CCashDro* GetCashDro() { return nullptr; }
  // The cash held by the till: its last float and the cash taken since.
  virtual double EspecesEnCaisse();
};
