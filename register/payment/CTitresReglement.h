#pragma once
// CTitresReglement: the vouchers, gift cheques and credit notes that pay a
// ticket in the payment dialog. Each is chosen in a list, scanned or typed
// by its number; its own amount becomes a line of the dialog's model, and
// from then until the line is removed or the dialog cancelled it is
// reserved in its table for the ticket (a voucher in state "Règlement en
// cours", a credit note in use), so that no other register can take it.
// The read, the check and the write of a reservation or a release happen
// in one transaction under the record's lock; a record that another
// register holds locked is refused, with nothing changed.
// User-interface thread.
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "base/Chaine.h"

class CPiece;
class CReglementRecord;
class CReglementsModele;
class QWidget;

class CTitresReglement {
 public:
  enum : unsigned { kMsgBonsPerimes = 7012, kMsgChequesPerimes = 7013, kMsgCodeBarre = 7189 };
  // Notification of the scanner that carries a code.
  enum : int { kNotificationCode = 4 };

  // `piece`: the ticket being paid (its key and its customer); `modele`:
  // the dialog's model that receives the lines.
  CTitresReglement(CPiece& piece, CReglementsModele& modele);
  virtual ~CTitresReglement() = default;

  void SetFenetre(QWidget* fenetre) { m_fenetre = fenetre; }

  // The choice lists: "Avoirs", and "Bons d'achats" (`bons`) or "Chèques
  // cadeau". True when a line was added.
  bool ChoisirAvoirs();
  bool ChoisirBons(bool bons);
  // One voucher (`bons`) or gift cheque by number; `verifier`: ask first
  // when it is expired.
  bool AjouterBon(int64_t numero, bool bons, bool verifier);
  bool AjouterAvoir(int64_t numero);
  // The expired ones among the voucher records at `positions`: true when
  // the choice may go on (nothing expired, expired ones refused anyway, or
  // the cashier said yes).
  bool ConfirmerBonsPerimes(bool bons, const std::vector<long>& positions);
  // A gift cheque, then a voucher, then a credit note of that number.
  bool AjouterTitreParNumero(int64_t numero);
  // A code of the scanner: digits only, at most kMaxChiffres, anything
  // else ignored; a code that adds nothing is told. True when handled.
  bool OnCodeBarre(int notification, const Chaine& code);
  // The document of a line given up (removed, cancelled): back to the
  // state it had before, detached. Lines of other kinds release nothing.
  void Liberer(const CReglementRecord& ligne);

  // Expired vouchers and gift cheques accepted (the company's settings).
  static bool PerimesAcceptes(bool bons);

 protected:
  // The records chosen in the register's list of table `table` (vouchers
  // of `famille`, the ticket's customer `client` when not empty), in
  // selection order; empty when cancelled.
  virtual std::vector<long> Choisir(uint32_t table, int famille, const Chaine& client);

 private:
  Chaine CodeClient() const;
  void LigneAjoutee(const CReglementRecord& ligne);

  CPiece& m_piece;
  CReglementsModele& m_modele;
  QWidget* m_fenetre = nullptr;
  // The state each reserved voucher had, by (family, number).
  std::map<std::pair<int, int32_t>, int32_t> m_etatsAvant;
};
