#pragma once
// A code typed, scanned or read from a card on the sales screen, tried in
// turn as an article code, an article bar code, a variant range, a gift
// voucher number, a held ticket, a customer code, a customer card and a
// salesperson code; the first that succeeds ends the search. What each
// try does belongs to the screen (IEssaisCode); this is the order and the
// rules. A card read that holds a payment card number is refused at once:
// it is never looked up, stored or shown in clear.
#include "base/Chaine.h"

namespace saisie_code {

enum Source { kClavier = 0, kScanner = 1, kCarte = 2 };

// Longest code looked at; the rest of longer input is dropped.
constexpr int kTailleMaxCode = 128;
// Longest code that may be a gift voucher number.
constexpr int kTailleMaxBon = 10;

enum : unsigned {
  kMsgCodeInconnu = 6195,
  kMsgCodeBarreInconnu = 7189,
  kMsgCarteInconnue = 7193,
  // The code read and what to do, under "Code inconnu !!!".
  kMsgCodeLuInconnu = 64880,
};

// A typed code that names both a gift voucher and a customer: what the
// cashier chose.
enum Choix { kAucun = 0, kBon = 1, kClient = 2 };

class IEssaisCode {
 public:
  virtual ~IEssaisCode() = default;
  virtual bool Article(const Chaine& code) = 0;
  virtual bool CodeBarre(const Chaine& code) = 0;
  virtual bool Gamme(const Chaine& code) = 0;
  // Whether voucher `numero` exists and may be sold, and its sale.
  virtual bool BonVendable(unsigned numero) = 0;
  virtual bool VendreBon(unsigned numero) = 0;
  virtual bool TicketAttente(const Chaine& code) = 0;
  // Whether `code` names a customer by code or by card, without changing
  // the sale.
  virtual bool ClientExiste(const Chaine& code) = 0;
  virtual bool Client(const Chaine& code) = 0;
  virtual bool CarteClient(const Chaine& code) = 0;
  // The salesperson `code`; `inconnu` stays true when no salesperson has
  // that code (a known one refused sets it false).
  virtual bool Vendeur(const Chaine& code, bool& inconnu) = 0;
  virtual Choix ChoisirBonOuClient(const Chaine& code) = 0;
  // A message of the screen, its text already formatted.
  virtual void Message(unsigned id, const Chaine& texte) = 0;
};

// The number of a gift voucher that `code` may be: its digits alone, at
// most kTailleMaxBon of them; 0 when it is no such number.
unsigned NumeroBon(const Chaine& code);

// Tries `code` from `source`; true when a try succeeded. An unknown code
// gets its source's message.
bool TraiterCode(const Chaine& code, int source, IEssaisCode& essais);

}  // namespace saisie_code
