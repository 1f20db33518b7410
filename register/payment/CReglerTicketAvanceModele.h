#pragma once
// CReglerTicketAvanceModele: the settlement of the payments entry's
// selected tickets by several payments, without its widgets: the amount
// keyed on the pad, the payment lines (payment modes, credit notes,
// vouchers and gift cheques), the payments total and what remains to
// settle, and on "Valider" one settlement payment per line spread over the
// tickets it reaches, all of it in one transaction. A surplus stays as
// change on the last ticket or becomes one credit note, deducted once from
// the payment of the last line. Vouchers and credit notes of the lines are
// reserved while the dialog is open and given back when their line goes.
// User-interface thread.
#include <cstdint>
#include <string>
#include <vector>

#include "base/Chaine.h"
#include "base/sDate.h"
#include "register/payment/CReglementsModele.h"

class CSaisieReglementsModele;

// One payment line.
struct SReglementAvance {
  struct STicket {
    std::string prefixe;
    int32_t numero = 0;
  };
  sDate date;
  Chaine mode;          // empty for vouchers and credit notes
  uint8_t nature = 0;   // 15 voucher, 16 credit note, else the mode's kind
  uint8_t typeBon = 0;  // kind 15: 1 purchase voucher, 2 gift cheque
  int32_t numero = 0;   // kinds 15 and 16
  int32_t etatAvant = 0;  // kind 15: the voucher's status before this line took it
  double montant = 0;
  Chaine commentaire;
  Chaine texte;  // the list's second column
  std::vector<STicket> tickets;
};

class CReglerTicketAvanceModele {
 public:
  enum : unsigned { kCommentaire = 7624, kTicket = 7625, kTickets = 7626, kMsgBonsPerimes = 7631, kMsgChequesPerimes = 7632 };
  static constexpr int kTailleCommentaire = 80;
  enum class Excedent { conserver, avoir };

  // Over the view's selection; `hote` gives the cash in the drawer (null:
  // the register's own totals).
  explicit CReglerTicketAvanceModele(CSaisieReglementsModele& vue, IReglementsHote* hote = nullptr);
  ~CReglerTicketAvanceModele();

  // The entry amount.
  void Chiffre(int chiffre);
  void Point();
  void Effacer();
  void Reste();
  void SetSaisie(double montant) { m_saisie = montant; }
  double GetSaisie() const { return m_saisie; }
  Chaine GetTexteSaisie() const;
  void SetDate(const sDate& date) { m_date = date; }

  // A mode button: a line of that mode for the entry. False when no line
  // was added (nothing keyed and nothing remaining, a refusal, no ticket
  // reached).
  bool AjouterMode(const Chaine& code);
  // The chosen credit notes and vouchers, in the chooser's order: a line
  // for each one that could be reserved. The number of lines added.
  int AjouterAvoirs(const std::vector<uint32_t>& numeros);
  int AjouterBons(uint8_t type, const std::vector<int32_t>& numeros);
  // "Annuler le règlement" of line `index`; its voucher or credit note is
  // given back.
  bool AnnulerLigne(int index);
  // "Annuler": every line cancelled from the last one.
  void AnnulerTout();

  // More paid than the selected tickets are due: "Valider" asks first.
  bool IsExcedent() const;
  // "Valider": the settlement written. False, with nothing written, when
  // any write fails.
  bool Valider(Excedent choix);

  const std::vector<SReglementAvance>& GetLignes() const { return m_lignes; }
  double GetTotalReglements() const { return m_totalReglements; }
  double GetResteARegler() const { return m_reste; }
  double GetTotalSelection() const;
  // The mode, credit-note and voucher buttons work while something
  // remains to settle.
  bool IsBoutonsActifs() const { return m_reste > 0; }

 private:
  // Fills the line's reached tickets, comment and date for the entry
  // amount and adds it: false when no ticket is reached.
  bool Ajouter(SReglementAvance ligne);
  bool Liberer(const SReglementAvance& ligne);
  // The lines after the first `garder` dropped (a reservation refused)
  // and the totals made again.
  void RetirerLignes(size_t garder);

  CSaisieReglementsModele& m_vue;
  IReglementsHote m_hoteDefaut;
  IReglementsHote* m_hote;
  double m_saisie = 0;
  int m_decimalesSaisies = -1;
  double m_reste = 0;
  double m_totalReglements = 0;
  sDate m_date;
  std::vector<SReglementAvance> m_lignes;
};
