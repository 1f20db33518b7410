#pragma once
// ITicketHost: what the sale ticket reaches of the sales screen that owns
// it: the screen's state (customer, salesperson, current price list and
// flags), the ticket grid, the display pane, the function keys, the
// numeric pad, the prompts and the message box. The sales screen
// implements it; a ticket without a host (the calculation self-test)
// touches none of it. ILienBalance: the link with the weighing-scale
// program, created by the host. User-interface thread.
#include <cstdint>
#include <memory>
#include <vector>

#include "base/Chaine.h"

class CArticle;
class CGrilleTicket;
class CLigneRecord;

class ILienBalance {
 public:
  virtual ~ILienBalance() = default;
  // Starts the link: 0 ready; 2 no path configured, 3 no scale program in
  // the path, 5 socket failure.
  virtual int Demarrer() = 0;
  // Sends the article (record of `article`) with the price list `tarif`
  // and answers the weighed value; 0 when the weighing failed.
  virtual double Peser(const CArticle& article, int tarif) = 0;
  // Shows the article on the scale's display.
  virtual void AfficherArticle(int quantite, double prixUnitaire, const Chaine& designation) = 0;
  // The ticket is reset for the next sale.
  virtual void RazTicket() = 0;
  // Shows the number of article rows and the amount due on the scale's
  // display.
  virtual void EnvoyerTotal(int /*lignes*/, double /*montant*/) {}
  // Opens the cash drawer through the scale: false when it could not.
  virtual bool OuvrirTiroir() { return false; }
  // The sale is ended on the scale's display (paid or abandoned).
  virtual void FinVente() {}
  // Tares the scale: false when it read no weight and refused.
  virtual bool Tare() { return false; }
  // Ends the link; with `quitter`, the scale's program is told to quit and
  // given its launch delay to do so.
  virtual void Arreter(bool /*quitter*/) {}
};

// The texts of the display pane.
struct SAfficheurTextes {
  Chaine client, chiffreAffaires, passages, vendeur, tarif, resteAPayer;
  // The day's turnover, filled only when the pane shows it.
  bool afficherCAJour = false;
  Chaine caJour;
};

// An article offered with the one just added.
struct SArticleLie {
  Chaine code;
  double quantite = 0;
  bool offert = false;
};

class ITicketHost {
 public:
  // The state of the sales screen the ticket reads and writes.
  struct Etat {
    std::vector<uint8_t> client;   // the customer record of the sale (m_Client)
    std::vector<uint8_t> vendeur;  // the current salesperson's record (m_Vendeur)
    uint8_t tarifCourant = 0;      // m_nTarifCourant, 0 to 4
    bool ticketOuvert = false;     // m_bTicketOuvert
    bool ticketRepris = false;     // m_bTicketRepris: a ticket taken back accepts no new article
    bool modeFormation = false;    // m_bModeFormation
    bool saisiePrixUnitaire = false;  // m_bSaisiePrixUnitaire: the pad gives unit prices
    Chaine vendeurSuivant;         // m_strVendeurSuivant, left by the lock screen
  };

  // Icons of the message box.
  enum Icone { iInformation = 0, iAvertissement = 1, iErreur = 2 };

  virtual ~ITicketHost() = default;

  virtual Etat& GetEtat() = 0;

  // The register's message box: the string number and its text as shown.
  virtual void MessageBoxCaisse(unsigned id, const Chaine& texte, Icone icone) = 0;
  // A command of the function-key pane (4559 choose a customer, 5526
  // training mode).
  virtual void EnvoyerCommande(int commande) = 0;

  // The ticket grid; null when it does not exist.
  virtual CGrilleTicket* GetGrille() = 0;
  // A line was added or the sale changed (message 2362): the focused row
  // or null.
  virtual void OnLigneAjoutee(CLigneRecord* ligne) = 0;
  // Recomputes the enabled function keys.
  virtual void MAJBoutonsFonctions() = 0;

  // The display pane's texts; null when the pane does not exist.
  virtual SAfficheurTextes* GetAfficheur() = 0;
  // The pane shows its texts again.
  virtual void UpdateCaptions() = 0;

  // Function keys: whether the pane has the key, and its checked state.
  virtual bool HasTouche(int commande) = 0;
  virtual void SetToucheCochee(int commande, bool coche) = 0;

  // The numeric pad.
  virtual double GetValeurPave() = 0;
  virtual int GetNbDecimalesPave() = 0;  // negative when none were typed
  virtual void SetValeurPave(double valeur) = 0;
  virtual void EffacerPave() = 0;

  // Prompts. The unit price of an article sold without one: false when
  // cancelled.
  virtual bool SaisirPrixUnitaire(const Chaine& designation, double& prix) = 0;
  // The variant dialog of a generic article: true when a line was added.
  virtual bool ChoisirGamme(const Chaine& codeGenerique, bool signalerAbsent) = 0;
  // The chooser of the articles linked to `code`: the entries kept, in
  // order (none when cancelled).
  virtual std::vector<SArticleLie> ChoisirArticlesLies(const Chaine& code, const std::vector<SArticleLie>& lies) = 0;
  // A yes/no question of the register (string `id`, its text as asked);
  // true for Yes. `nonParDefaut`: No is the default answer.
  virtual bool Demander(unsigned id, const Chaine& texte, Icone icone, bool nonParDefaut) = 0;
  // Asks the salesperson `code` for his password and checks it: false when
  // cancelled.
  virtual bool SaisirMotDePasseVendeur(const Chaine& code) = 0;
  // The loyalty-gift dialog of the programme record `programme`, `fois`
  // gifts: false when cancelled.
  virtual bool ChoisirArticleFidelite(const uint8_t* programme, int fois) = 0;
  // Asks the salesperson of the next sale: false when cancelled.
  virtual bool SaisirVendeur() = 0;
  // Closes the sales screen.
  virtual void Fermer() = 0;

  // Whether the receipt of a saved sale prints (key "A imprimer").
  virtual bool ImprimerTicket() { return true; }
  // The payment dialog of the key "Avoir" for `montant`: false when
  // closed with neither OK nor "Facturette"; else the reference typed,
  // whether "Facturette" closed it and the exchange-ticket choice.
  virtual bool SaisirAvoir(double montant, Chaine& reference, bool& facturette, bool& echange) {
    (void)montant, (void)reference, (void)facturette, (void)echange;
    return false;
  }
  // What to do with the vouchers a sale has earned, shown `texte`: 0
  // generate and print them, 1 generate only, 2 nothing.
  virtual int ChoisirBonsAchat(const Chaine& texte) {
    (void)texte;
    return 1;
  }
  // Shows the change due to the customer.
  virtual void AfficherRenduMonnaie(double rendu) { (void)rendu; }
  // A sale was saved at `position` (-1: nothing stored): the open lists
  // of documents follow.
  virtual void OnPieceEnregistree(long position) { (void)position; }

  // A new link with the scale program; null when none is configured.
  virtual std::unique_ptr<ILienBalance> CreerLienBalance() = 0;
};
