#pragma once
// CReglementsModele: what the payment dialog of the sale knows and decides,
// without its widgets: the list of payments, the amount being keyed, the
// amount still due and the change, the footer discounts keyed at payment,
// the payments that come back from the bill split, and whether the sale may
// be validated. It works in place on the ticket's document record; the
// dialog shows its state and forwards its keys. What belongs to the sale
// screen or to a device (the customer of the ticket, the loyalty benefit,
// the payment terminal, the customer display) it reaches through its host.
// User-interface thread.
#include <cstdint>
#include <vector>

#include "base/Chaine.h"

class CCashDro;
class CPiece;
class CRegisterSettings;
class QWidget;

// One payment of the list.
class CReglementRecord {
 public:
  CReglementRecord(const Chaine& code, const Chaine& libelle, double montant, int decimales, int type,
                   uint8_t familleBon, int32_t numero, const Chaine& commentaire, int32_t chequeARestituer);

  // The amount as the list shows it: `decimales` decimals, none below 1.
  Chaine TexteMontant() const;

  Chaine m_strCode;  // empty for vouchers and credit notes
  Chaine m_strLibelle;
  Chaine m_strCommentaire;
  double m_dMontant = 0;
  int m_nDecimales = 2;
  int m_nType = 0;           // the payment-mode kind
  uint8_t m_nFamilleBon = 0;  // kind 15: 1 voucher, 2 gift cheque
  int32_t m_nNumero = 0;     // kinds 15 and 16: the voucher's or credit note's number
  int32_t m_nChequeARestituer = -1;
};

// A payment entry of the bill split handed back to the dialog.
struct SReglementPartage {
  Chaine code;        // payment mode
  double recu = 0;    // what the part received
  double rendu = 0;   // the change it gave
  int quantite = 0;   // payments to make of it (0: one)
};

// What the dialog reaches outside itself. Every operation has the answer
// of a register without that peer.
class IReglementsHote {
 public:
  virtual ~IReglementsHote() = default;
  // The window the questions come over.
  virtual QWidget* Fenetre() { return nullptr; }
  // The sale screen edits a ticket taken back.
  virtual bool IsTicketRepris() { return false; }
  virtual bool IsModeFormation() { return false; }
  // The code of the customer the sale screen shows.
  virtual Chaine CodeClient() { return Chaine(); }
  // The kind of the ticket's loyalty benefit (0: none); forgetting it.
  virtual int GenreFidelite() { return 0; }
  virtual void AbandonnerFidelite() {}
  // The card payment of `montant` on register `caisse` through the payment
  // terminal: kSansTerminal when none is configured, kAnnule when the wait
  // was cancelled, anything else when it went through.
  enum { kSansTerminal = -1, kAnnule = 2 };
  virtual int AutoriserCarte(double /*montant*/, int /*caisse*/) { return kSansTerminal; }
  // The customer of a sale on account, starting from `code`: false when
  // cancelled. By default the on-account dialog over Fenetre().
  virtual bool ChoisirClientEnCompte(Chaine& code, const CRegisterSettings* settings);
  // The customer record `client` becomes the ticket's customer (given by
  // code, a blocked account refused, without question, the footer
  // discounts kept). False when refused.
  virtual bool ChangerClient(const std::vector<uint8_t>& /*client*/) { return false; }
  // The sale's postal-code question that ends a validation.
  virtual void DemanderCodePostal() {}
  // The offer nature of an offered ticket among the records of the
  // offer-nature table: false when cancelled. Then the offer itself.
  virtual bool ChoisirNatureOffre(int& /*nature*/) { return false; }
  virtual bool OffrirTicket(int /*nature*/) { return false; }
  // A voucher or credit note of the list is given up (removed, cancelled).
  virtual void LibererBon(const CReglementRecord&) {}
  // The sales screen's preview pane shows what is due.
  virtual void AfficherTotal() {}
  // The customer display: what is due while no payment is in the list,
  // then the payment selected.
  virtual void AfficherTotalAfficheur() {}
  virtual void AfficherReglement(const CReglementRecord&, double /*rendu*/) {}
  // The ticket's cash machine; null when none.
  virtual CCashDro* GetCashDro() { return nullptr; }
  // Opens the drawer wired to the scale, for a register without a cash
  // drawer of its own: false when there is no scale link.
  virtual bool OuvrirTiroirBalance() { return false; }
  // The cash in the drawer: the register's last float plus the cash taken
  // since.
  virtual double EspecesEnCaisse();
};

class CReglementsModele {
 public:
  // Messages.
  enum : unsigned {
    kMsgFondInsuffisant = 6715,
    kMsgSuperieurReste = 6863,
    kMsgMettreEnCompte = 6556,
    kMsgNouvelAvoir = 7017,
    kMsgRemiseFidelite = 6864,
  };
  // Results of the dialog.
  enum : int { kValide = 1, kAnnule = 2, kFacturette = 26637 };
  // Kinds of payment mode the dialog treats apart.
  enum : int {
    kCheque = 0,
    kCarte = 3,
    kEspeces = 4,
    kTitreRestaurant = 14,
    kBonAchat = 15,
    kAvoir = 16,
    kChequeVacances = 18,
  };
  enum class Remise { HT, TTC, MontantTTC };
  static constexpr const char* kRestitutionCheque = "Restitution chèque";
  static constexpr const char* kChequeAuClient = "Chèque au client";

  // `piece`: the ticket's document record, changed in place; `settings`:
  // the register's settings (null: every key at its default); `hote`: may
  // be null.
  CReglementsModele(CPiece& piece, const CRegisterSettings* settings, IReglementsHote* hote);

  // After the caller loaded the payments of a ticket taken back.
  void SetModificationReglements();
  // The state of the opening: the amount due and the keys.
  void Initialiser();

  // --- the amount being keyed ---------------------------------------------
  // `decimales`: the decimals keyed so far, -1 before the decimal mark.
  void SetSaisie(double montant, int decimales = -1) {
    m_dSaisie = montant;
    m_nDecimalesSaisies = decimales;
  }
  double GetSaisie() const { return m_dSaisie; }
  int GetDecimalesSaisies() const { return m_nDecimalesSaisies; }
  void Effacer() {
    m_dSaisie = 0;
    m_nDecimalesSaisies = -1;
  }
  // "Reste": the amount still due, else minus the change pending.
  void Reste();

  // --- payments --------------------------------------------------------------
  // One payment of the keyed amount in mode `code`.
  void AjouterReglement(const Chaine& code);
  // A line the caller adds as it is (a ticket's recorded payments, a
  // voucher); the amounts follow.
  void AjouterLigne(const CReglementRecord& ligne);
  void SupprimerReglements();
  void AjouterReglementsPartage(const std::vector<SReglementPartage>& entrees);
  // The rows selected, in selection order.
  void Selectionner(const std::vector<int>& lignes);
  void OnSelectionReglement();
  void SelectionnerDernierReglement();

  // --- amounts ---------------------------------------------------------------
  void CalculerResteAPayer();
  void CalculerRenduMonnaie();

  // --- footer discounts and offer --------------------------------------------
  void AppliquerRemise(Remise remise);
  // 0 while the dialog stays open, else its result.
  int OffrirTicket();

  // --- ending ----------------------------------------------------------------
  bool ControlerValidation();
  // `facturette`: "Facturette". The result, 0 when refused.
  int Valider(bool facturette);
  int Annuler();

  // --- state -------------------------------------------------------------------
  const std::vector<CReglementRecord>& GetReglements() const { return m_reglements; }
  const std::vector<int>& GetSelection() const { return m_selection; }
  double GetResteAPayer() const { return m_dResteAPayer; }
  double GetRenduMonnaie() const { return m_dRenduMonnaie; }
  // The result the model reached by itself (a payment the cash machine
  // collected validates the sale); 0 while open.
  int GetResultat() const { return m_nResultat; }
  bool IsRenduVisible() const { return m_bRenduVisible; }
  bool IsLibelleResteVisible() const { return m_bLibelleResteVisible; }
  bool IsOffrirActif() const { return m_bOffrirActif; }
  bool IsPartageActif() const { return m_bPartageActif; }
  bool IsBoutonsModesActifs() const { return m_bBoutonsModesActifs; }
  bool IsModification() const { return m_bModification; }
  bool IsReglementsModifiables() const { return m_bReglementsModifiables; }
  bool IsNouvelAvoir() const { return m_bNouvelAvoir; }
  bool IsMonnaieTR() const { return m_bMonnaieTR; }
  int GetChequeARestituer() const { return m_nChequeARestituer; }
  // The discount display values.
  double GetTauxRemiseHT() const { return m_dTauxRemiseHT; }
  double GetMontantRemiseHT() const { return m_dMontantRemiseHT; }
  double GetTauxRemiseTTC() const { return m_dTauxRemiseTTC; }
  double GetMontantRemiseTTC() const { return m_dMontantRemiseTTC; }

  bool m_bTicketEchange = false;
  Chaine m_strDevise, m_strClient, m_strVendeur;

 private:
  int Decimales() const;
  QWidget* Fenetre() const { return m_hote ? m_hote->Fenetre() : nullptr; }
  int Demander(unsigned id, const Chaine& texte, int type) const;
  // The cash in the drawer is enough to give `montant` back, or the
  // cashier accepts that it is not.
  bool AccepterRendu(double montant) const;
  // The steps of AjouterReglement after the cash machine.
  void AjouterSaisie(const Chaine& code, const uint8_t* mode, bool collecte);

  CPiece& m_piece;
  const CRegisterSettings* m_settings;
  IReglementsHote* m_hote;
  IReglementsHote m_hoteDefaut;
  std::vector<CReglementRecord> m_reglements;
  std::vector<int> m_selection;

  double m_dSaisie = 0;
  int m_nDecimalesSaisies = -1;
  double m_dRenduMonnaie = 0;
  double m_dResteAPayer = 0;
  double m_dTauxRemiseHT = 0, m_dMontantRemiseHT = 0, m_dTauxRemiseTTC = 0, m_dMontantRemiseTTC = 0;
  bool m_bModification = false;
  bool m_bReglementsModifiables = true;
  bool m_bNouvelAvoir = false;
  bool m_bMonnaieTR = false;
  bool m_bReglementsPartage = false;
  bool m_bPartieAvecRendu = false;
  int m_nChequeARestituer = -1;
  int m_nResultat = 0;

  bool m_bRenduVisible = false;
  bool m_bLibelleResteVisible = false;
  bool m_bOffrirActif = true;
  bool m_bPartageActif = true;
  bool m_bBoutonsModesActifs = true;
};

// The footer-discount and loyalty fields of a ticket as they were when the
// payment dialog opened, with the totals computed from them: a cancelled
// dialog puts every one of them back, so that nothing it keyed stays (the
// whole header is kept: the dialog changes nothing else in it). The
// loyalty programme the sale holds is the caller's to keep beside it.
class CRemisesPiedSauvees {
 public:
  explicit CRemisesPiedSauvees(const CPiece& piece);
  // Puts them back, and the lines computed again when the dialog did.
  void Restaurer(CPiece& piece) const;

 private:
  std::vector<uint8_t> m_entete;
};
