#pragma once
// CPartageNoteModele: what the bill split of a ticket knows and decides,
// without its widgets: the units still to share (a ticket's article lines
// cut into units carrying their share of what is left to pay), the parts
// paid, the shared array of payment entries, the amount left to share and
// the overpayment carried to the next payer, the page of payment modes of
// the keys, the units marked for the part being built, and the order the
// entries are handed back in. The dialog (CPartageNoteDlg) shows it.
// User-interface thread.
#include <QImage>
#include <cstdint>
#include <map>
#include <vector>

#include "base/Chaine.h"
#include "base/FDictionnary.h"
#include "base/PTableau.h"
#include "register/payment/CPartageRecord.h"

class CPiece;

// One payment taken in the split, of any part.
struct sReglementPartage {
  double montantCompte = 0;  // what it counts against the ticket, after change
  double montantPartie = 0;  // what the part owed when it was taken
  double montantRecu = 0;    // handed over
  double rendu = 0;          // change given back
  char codeModeRegl[8] = {}; // the payment mode, zero-terminated
  int32_t quantite = 0;      // 0: one payment; n identical vouchers
  const CPartageRecord* partie = nullptr;  // the part's row, once it exists

  Chaine GetCode() const { return Chaine(codeModeRegl, static_cast<int>(sizeof codeModeRegl) - 1, true); }
  void SetCode(const Chaine& code);
};
using CReglementsPartage = PTableau<sReglementPartage>;

// One payment of the multi-payment dialog.
struct sReglementMultiple {
  char codeModeRegl[8] = {};  // the payment mode, zero-terminated
  double montant = 0;         // the whole amount handed over
  int32_t quantite = 0;       // 0: one payment; n identical vouchers

  Chaine GetCode() const { return Chaine(codeModeRegl, static_cast<int>(sizeof codeModeRegl) - 1, true); }
  void SetCode(const Chaine& code);
};

// What one paid part took: its payments and its units by the row each unit
// had in the units grid when the part was paid.
struct sDetailsVentilation {
  int32_t numero = 0;
  std::vector<Chaine> codes;
  std::vector<double> montants;    // received
  std::vector<double> unitaires;   // received / quantity, or received
  std::vector<int32_t> quantites;  // the quantity keyed, or 1
  std::map<int, Chaine> libelles, codesArticles;
  std::map<int, double> montantsUnites;
  std::map<int, bool> partages;
  double tropPercu = 0;  // the overpayment it left to the next payer

  void Vider() { *this = sDetailsVentilation(); }
};

// What paying a part reaches outside the model. Each answer by default is
// that of a register without the peer: no question answered yes, no cash,
// no drawer, no terminal, no dialog.
class IPartageHote {
 public:
  enum { kSansTerminal = -1, kAnnule = 2 };
  virtual ~IPartageHote() = default;
  // A Yes/No question; true on Yes.
  virtual bool Demander(const Chaine& /*texte*/) { return false; }
  virtual void Avertir(const Chaine& /*texte*/) {}
  // The cash in the drawer: the register's last float plus the cash taken
  // since.
  virtual double EspecesEnCaisse() { return 0; }
  virtual void OuvrirTiroir() {}
  // The card payment through the terminal: kSansTerminal when none is
  // configured, kAnnule when its wait was cancelled.
  virtual int AutoriserCarte(double /*montant*/) { return kSansTerminal; }
  // The multi-payment dialog for `total`, its first line `montant` x
  // `quantite` in `code` when `montant` is above 0: false when cancelled.
  virtual bool MultiReglements(double /*total*/, double /*montant*/, int /*quantite*/, const Chaine& /*code*/,
                               std::vector<sReglementMultiple>& /*lignes*/) {
    return false;
  }
  // A part's breakdown: true when the cashier asked to cancel the part.
  virtual bool DetailsPartie(const sDetailsVentilation& /*details*/, int /*annulationPossible*/) { return false; }
};

// The register's settings that paying a part follows.
struct SReglesPartage {
  bool monnaieTR = false;        // change on meal and holiday vouchers
  bool tropPercu = false;        // every overpayment carried to the next payer
  bool chequeSuperieur = false;  // cheques above what is due allowed
  bool carteSuperieur = false;   // cards above what is due allowed
  // The drawer opens on change for cash, meal vouchers, other kinds.
  bool tiroirEspeces = false, tiroirTR = false, tiroirChequeVacances = false;
};

// One line of the ticket as the split reads it.
struct SLignePartage {
  uint8_t type = 1;  // 1: article line
  Chaine code, libelle;
  double quantite = 1, montant = 0;
};

// The payment-mode keys page by page, as the split and its multi-payment
// dialog show them.
class CPagesModesPartage {
 public:
  // The payment-mode keys (four on the dialogs, six codes kept).
  static constexpr int kModeRegl1 = 26631;
  static constexpr int kCodesModes = 6;
  static constexpr int kModesParPage = 4;
  // The page arrows: none, ">>" only, both, "<<" only; -1 before the first
  // filling.
  enum { kSansFleche = 0, kSuivante = 1, kDeuxFleches = 2, kPrecedente = 3 };

  struct Touche {
    bool visible = false;
    Chaine texte, infobulle;
  };
  struct PageModes {
    Touche touches[kModesParPage];
    int fleches = -1;
  };
  // Fills the four keys for the current page from the payment-mode table
  // and sets the arrows; `afficherCode` shows codes instead of labels. A
  // call made while a filling is under way returns at once (false).
  bool AfficherModesReglement(bool afficherCode, PageModes& page);
  int GetPage() const { return m_nPage; }
  void SetPage(int page) { m_nPage = page < 0 ? 0 : page; }
  int GetFleches() const { return m_nFleches; }
  const Chaine& GetCodeTouche(int id) const;
  // The kind of a payment mode; -1 when unknown.
  static int TypeMode(const Chaine& code);

 protected:
  Chaine m_codes[kCodesModes];

 private:
  int m_nPage = 0;
  std::vector<long> m_debutsPages;
  int m_nFleches = -1;
  bool m_bRemplissage = false;
};

class CPartageNoteModele : public CPagesModesPartage {
 public:
  // The string of a unit's shares: "label (Partage)".
  static constexpr unsigned kPartage = 7370;

  CPartageNoteModele(double resteAPayer, int decimales, const Chaine& devise);

  // --- the units ---------------------------------------------------------------------
  // The ticket's lines in key order.
  static std::vector<SLignePartage> LireLignes(CPiece& piece);
  // The units of the counted lines (kind 1, amount above 0): each line its
  // equal share of the discount, each unit its share of the line, the
  // remainders on the last line and the last unit, so that the units add up
  // to what is left to pay.
  void RemplirUnites(const std::vector<SLignePartage>& lignes);
  // A picture for an article's units: stretched to 32 x 32 when larger,
  // its transparent colour the top-left pixel with `transparente`, else
  // the register's key colour. The first picture of a code is kept.
  void AjouterImage(const Chaine& code, QImage image, bool transparente);
  // The thumbnails of the counted lines' articles from the dossier's
  // pictures; a picture that does not decode gives none.
  void ChargerImages(const std::vector<SLignePartage>& lignes, bool transparente);
  const std::vector<QImage>& GetImages() const { return m_images; }
  FDictionnary<int>& GetDictionnaireImages() { return m_dicoImages; }

  CPartageListe& Unites() { return m_unites; }
  CPartageListe& Parties() { return m_parties; }
  std::unique_ptr<CPartageRecord> NouvelleUnite(const Chaine& code, const Chaine& libelle, double montant);

  // --- sharing one unit --------------------------------------------------------------
  // The last marked unit, -1 when none is marked.
  int UniteMarquee() const;
  // The unit that "Partage Produit" would share: the last marked one,
  // unless it is already a share; -1 when none.
  int UnitePartageable() const;
  // Replaces that unit by `n` equal shares in its place (the last one
  // taking the remainder) and unmarks everything: false, nothing changed,
  // when there is no such unit, n is 0 or a share would be 0 or less.
  bool PartagerProduit(int n);

  // --- marking -----------------------------------------------------------------------
  // Marks or unmarks a unit for the part being built.
  void BasculerArticle(int ligne);

  // --- the keypad ----------------------------------------------------------------------
  static constexpr int kChiffre0 = 26610, kVirgule = 26626, kEffacer = 26630, kQuantiteTouche = 4574,
                       kMultiReglements = 28215;
  // A key of the keypad, a payment-mode key or "Multi-règlements"; false
  // for any other id.
  bool OnTouche(int id);
  void Effacer();
  // The keys of an amount keypad ("0".."9", ".", "Eff", "Qté") over the
  // state they change: false for any other key.
  struct SClavier {
    double& saisie;
    int& decimales;  // -1 before "."
    int& quantite;
    bool& nouvelle;  // the next figure starts a new number
    Chaine& frappe;  // the figures typed
    Chaine& affichage;
  };
  static bool ToucheClavier(int id, int decimalesMax, SClavier clavier);
  // What the keypad display shows.
  const Chaine& GetAffichage() const { return m_strAffichage; }
  // Puts the keyed amount and the part amount back after a refused or
  // cancelled payment, and shows the keyed amount again.
  void RestaurerSaisie(double saisie, double montantPartie);

  // --- paying a part -------------------------------------------------------------------
  void SetHote(IPartageHote* hote) { m_hote = hote; }
  void SetRegles(const SReglesPartage& regles) { m_regles = regles; }
  const SReglesPartage& GetRegles() const { return m_regles; }
  // Pays the part being built in the mode `code` with the keyed amount, or
  // with the pending multi-payment lines: true when a part was paid.
  bool ReglerPartie(const Chaine& code);
  // The multi-payment dialog for the part, its first line `montant` in
  // `code` when above 0: true when it was confirmed and the part paid.
  bool SaisirMultiReglements(double montant, const Chaine& code);
  // The change on a payment of kind `type`, at most `plafond`: 0 when none
  // is given; when given, the keyed amount becomes the part amount.
  double RendreMonnaie(int type, double plafond);
  // "Trop perçu": the overpayment being carried, empty when none.
  Chaine TexteTropPercu() const;
  const std::map<const CPartageRecord*, sDetailsVentilation>& Ventilations() const { return m_ventilations; }

  // --- a paid part -------------------------------------------------------------------
  // The breakdown of the part at `ligne`, and its cancelling when the
  // cashier asks: true when the part was cancelled.
  bool OuvrirDetailsPartie(int ligne);
  // Cancels the part at `ligne`: its entries and breakdown go, its units
  // come back at their rows, the later parts are renumbered.
  bool AnnulerPartie(int ligne);

  // --- the payment-mode keys ---------------------------------------------------------
  struct EtatBoutons {
    bool modes[kCodesModes] = {};
    bool multiReglements = false;
    bool partageProduit = false;
  };
  // Which keys may be pressed now.
  EtatBoutons MAJBoutonsReglement() const;

  // --- "Valider" ---------------------------------------------------------------------
  bool ValiderPossible() const { return m_unites.GetSize() == 0; }
  // Puts the entries in their final order: a trailing run of cheques and
  // cards that the company does not let go above the ticket, when the
  // entries count more than the ticket, moves to the end, cheques then
  // cards, latest first; then the entries without change come first, in
  // their order, and the others by increasing change.
  void OrdonnerReglements(bool chequeSuperieur, bool carteSuperieur);
  CReglementsPartage& Reglements() { return m_reglements; }

  int GetDecimales() const { return m_nDecimales; }
  const Chaine& GetDevise() const { return m_strDevise; }
  double GetResteAPayerTicket() const { return m_dResteTicket; }

  // The split's state (the paying of parts and the keypad change it).
  double m_dSaisie = 0;
  int m_nDecimalesSaisies = -1;
  bool m_bNouvelleSaisie = false;
  int m_nQuantite = 0;
  double m_dMontantPartie = 0;
  double m_dTotalMarque = 0;
  int m_nNbMarques = 0;
  double m_dResteAPartager = 0;
  double m_dTropPercu = 0;
  bool m_bTropPercuAffiche = false;
  int m_nAnnulationPossible = 1;
  int m_nNbParties = 0;
  // The lines the multi-payment dialog gave, during one payment only.
  std::vector<sReglementMultiple> m_multiReglements;

 private:
  double Arrondir(double valeur) const;
  void AfficherMontant(double montant);
  void Refuser(int type);
  std::unique_ptr<CPartageRecord> NouvellePartie(int numero, double recu, double rendu, double garde, double du);

  IPartageHote m_hoteDefaut;
  IPartageHote* m_hote = &m_hoteDefaut;
  SReglesPartage m_regles;
  Chaine m_strAffichage = "0";
  Chaine m_strFrappe;  // the figures typed, read once into the keyed amount
  sDetailsVentilation m_ventilation;
  std::map<const CPartageRecord*, sDetailsVentilation> m_ventilations;

  int m_nDecimales;
  Chaine m_strDevise;
  double m_dResteTicket;
  CPartageListe m_unites{2};
  CPartageListe m_parties{4};
  CReglementsPartage m_reglements;
  std::vector<QImage> m_images;
  FDictionnary<int> m_dicoImages;
};
