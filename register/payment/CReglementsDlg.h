#pragma once
// CReglementsDlg ("Règlements"): the payment dialog of the ticket, on a
// touch screen. It shows the ticket's totals, the amount being keyed on its
// own digit keys, the payment-mode buttons page by page and the list of
// payments, and leads its keys, the keyboard's keys and the register's
// function keys to its model (CReglementsModele) and to the vouchers,
// gift cheques and credit notes (CTitresReglement). The sale screen hands
// it its host (the customer, the loyalty benefit, the customer display);
// the dialog itself runs the payment terminal, the scanner and the sale's
// postal-code question. Results: 1, 26637 ("Facturette") or 2.
// User-interface thread.
#include <QPointer>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "base/Chaine.h"
#include "register/payment/CPaveNumModele.h"
#include "register/payment/CReglementsModele.h"
#include "register/payment/CTitresReglement.h"
#include "register/payment/LigneMontant.h"
#include "register/touch/CCaisseDialog.h"

class CCreditAuthorizationTerminal;
class CPiece;
class CRegisterSettings;
class CScanner;
class QKeyEvent;
class QLabel;
class QTreeWidget;

class CReglementsDlg : public CCaisseDialog, public IReglementsHote {
  Q_OBJECT

 public:
  enum : int {
    IDD = 4558,
    IDC_CLIENT = 26681,
    IDC_VENDEUR = 26661,
    IDC_BRUT_HT = 26702,
    IDC_TAUX_REMISE_HT = 26651,
    IDC_REMISE_HT = 26646,
    IDC_TAUX_REMISE_TTC = 26654,
    IDC_REMISE_TTC = 26647,
    IDC_NET_HT = 26643,
    IDC_TAXES = 26644,
    IDC_DEEE = 28038,
    IDC_ECO_MOBILIER = 28039,
    IDC_TOTAL_TTC = 26645,
    IDC_NET_A_PAYER = 26648,
    IDC_RENDU = 27324,
    IDC_SAISIE = 26649,
    IDC_CHIFFRE_0 = 26610,  // to 26619
    IDC_VIRGULE = 26626,
    IDC_EFFACER = 26630,
    IDC_RESTE = 26629,
    IDC_CALC = 28222,
    IDC_MODE_1 = 26631,  // to 26634
    IDC_PAGE_PRECEDENTE = 26638,
    IDC_PAGE_SUIVANTE = 26420,
    IDC_LISTE = 25939,
    IDC_LIGNE_PRECEDENTE = 26621,
    IDC_LIGNE_SUIVANTE = 26628,
    IDC_SUPPRIMER = 26625,
    IDC_AVOIRS = 27318,
    IDC_CHEQUES_CADEAU = 27320,
    IDC_BONS_ACHAT = 27370,
    IDC_REMISE_HT_TAUX = 25507,
    IDC_REMISE_TTC_TAUX = 25508,
    IDC_REMISE_TTC_MONTANT = 5533,
    IDC_OFFRIR = 5532,
    IDC_PARTAGE = 26627,
    IDC_TICKET_ECHANGE = 26659,
    IDC_FACTURETTE = 26637,
  };
  // The labels of the totals, beside their values (the currency symbols
  // are 26022 to 26031).
  enum : int {
    IDC_LIBELLE_TAXES = 26412,
    IDC_LIBELLE_DEEE = 26413,
    IDC_LIBELLE_ECO_MOBILIER = 26414,
    IDC_LIBELLE_NET_A_PAYER = 25909,
    IDC_LIBELLE_RENDU = 27323,
    IDC_DEVISE_TAXES = 26025,
  };
  static constexpr int kModesParPage = 4;
  // The rights of the operations.
  enum : int { kDroitSupprimer = 240, kDroitTitres = 214, kDroitOffrir = 216, kDroitRemiseHT = 215 };
  static constexpr unsigned kMsgSansDroit = 5805;
  // The function types the dialog runs.
  enum : int {
    kFonctionSupprimer = 3,
    kFonctionAvoirs = 5,
    kFonctionOffrir = 11,
    kFonctionMode1 = 18,
    kFonctionMode2 = 19,
    kFonctionMode3 = 20,
    kFonctionChequesCadeau = 25,
    kFonctionBonsAchat = 26,
    kFonctionRemiseHT = 31,
  };
  // The register settings' command of the "Calc" key ([Reglements]); the
  // key is hidden when none is set.
  static constexpr const char* kCleCalculatrice = "Calculatrice";
  // That command (empty: none), and its start without a shell; the bill
  // split's "Calc" runs it too.
  static Chaine CommandeCalculatrice(const CRegisterSettings* settings);
  static void LancerCalculatrice(const CRegisterSettings* settings);
  // The longest amount keyed.
  static constexpr int kMaxSaisie = 15;

  // What the dialog reaches of the register; every part may be left empty.
  struct Contexte {
    const CRegisterSettings* settings = nullptr;
    // The sale screen; null: a register without it (IReglementsHote's
    // defaults).
    IReglementsHote* hote = nullptr;
    // The terminal and the scanner; by default the register's (silent).
    std::function<CCreditAuthorizationTerminal*()> terminal;
    std::function<CScanner*()> scanner;
    // The sale's postal-code dialog for a customer; by default the one
    // installed by SetCodePostal.
    std::function<void(QWidget* parent, const Chaine& client)> codePostal;
    // The sale screen is in its layout mode: the voucher keys do nothing.
    std::function<bool()> miseEnPage;
    // The payment mode of the function keys "Mode de règlement 1" to 3
    // (function types 18 to 20); by default the first mode of kind bank
    // card, cheque and cash.
    std::function<Chaine(int fonction)> modeTouche;
    // The bill split: the payments it brings back; false when cancelled.
    // Without it the "Partage" key is hidden.
    std::function<bool(QWidget* parent, std::vector<SReglementPartage>& entrees)> partage;
    // The print options can print an invoice slip.
    bool facturePossible = false;
    // The offer nature choice of an offered ticket.
    std::function<bool(int& nature)> natureOffre;
  };
  // The postal-code dialog that the ticket's library installs.
  using CodePostal = std::function<void(QWidget* parent, const Chaine& client)>;
  static void SetCodePostal(CodePostal codePostal);

  CReglementsDlg(CPiece& piece, const Contexte& contexte, QWidget* parent = nullptr);
  ~CReglementsDlg() override;

  CReglementsModele& GetModele() { return m_modele; }
  CTitresReglement& GetTitres() { return *m_titres; }
  QWidget* GetControle(int id) const;
  CHoverButtonEx* Bouton(int id) const;
  QTreeWidget* GetListe() const { return m_liste; }
  // The amount being keyed as the caption bar shows it.
  QString GetAffichageSaisie() const;
  int GetPage() const { return m_nPage; }
  int GetEtatPages() const { return m_nEtatPages; }

  // --- keys --------------------------------------------------------------------
  void OnChiffre(int chiffre);
  void OnVirgule();
  void OnEffacer();
  void OnReste();
  void OnCalculatrice();
  void OnModeReglement(int bouton);
  void OnPagePrecedente();
  void OnPageSuivante();
  void OnTicketEchange();
  void OnFacturette();
  void OnPartage();
  // The guarded operations, from their button or their function key: a
  // refused right is told and counts as done. True when handled.
  bool SupprimerReglements();
  bool ChoisirAvoirs();
  bool ChoisirBons(bool bons);
  bool AppliquerRemise(CReglementsModele::Remise remise);
  bool OffrirTicket();
  // A key of the keyboard: true when the dialog used it.
  bool TraiterTouche(QKeyEvent* event);
  // A function of the register's function-key catalogue.
  bool ExecuterFonction(int type);
  // A scanner's notification.
  void OnCodeBarre(int notification, const Chaine& code);

  void AfficherModesReglement();
  void MAJAffichageTotaux();

  // --- IReglementsHote: the sale screen's, and the dialog's own ---------------
  QWidget* Fenetre() override { return this; }
  bool IsTicketRepris() override;
  bool IsModeFormation() override;
  Chaine CodeClient() override;
  int GenreFidelite() override;
  void AbandonnerFidelite() override;
  int AutoriserCarte(double montant, int caisse) override;
  // The card payment of `montant` through the terminal that `terminal`
  // gives (by default the register's, silent), its wait over `parent`:
  // kSansTerminal without one.
  static int AttendreCarte(const std::function<CCreditAuthorizationTerminal*()>& terminal,
                           const CRegisterSettings* settings, double montant, int caisse, QWidget* parent);
  bool ChoisirClientEnCompte(Chaine& code, const CRegisterSettings* settings) override;
  bool ChangerClient(const std::vector<uint8_t>& client) override;
  void DemanderCodePostal() override;
  bool ChoisirNatureOffre(int& nature) override;
  bool OffrirTicket(int nature) override;
  void LibererBon(const CReglementRecord& ligne) override;
  void AfficherTotal() override;
  void AfficherTotalAfficheur() override;
  void AfficherReglement(const CReglementRecord& ligne, double rendu) override;
  CCashDro* GetCashDro() override;
  double EspecesEnCaisse() override;

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void keyPressEvent(QKeyEvent* event) override;
  void done(int resultat) override;

 private:
  using Ligne = SLigneMontant;
  void Construire();
  Ligne AjouterLigne(int y, int idLibelle, const char* libelle, int idValeur, int idDevise, bool grand, int idTaux = 0,
                     int idPourcent = 0);
  CHoverButtonEx* AjouterBouton(int id, const char* legende, const QRect& place, std::function<void()> action);
  void AppliquerAspect();
  // The keyed text given to the model, and shown.
  void SaisieModifiee();
  void AfficherSaisie();
  // Everything the model may have changed: the list, the totals, the keys.
  void Rafraichir();
  void RemplirListe();
  void ActiverTouches();
  void SelectionListeModifiee();
  void Terminer(int resultat);
  bool Autorise(int droit);
  bool MiseEnPage() const;
  Chaine ModeTouche(int fonction) const;
  void Colorer(const Ligne& ligne, double montant);

  CPiece& m_piece;
  Contexte m_ctx;
  CReglementsModele m_modele;
  std::unique_ptr<CTitresReglement> m_titres;
  CRemisesPiedSauvees m_remisesOuverture;
  CPaveNumModele m_saisie;

  int m_nPage = 0;
  int m_nEtatPages = 0;
  bool m_bAffichageModes = false;
  std::vector<Chaine> m_codesBoutons;
  bool m_bRemplissage = false;
  bool m_bTermine = false;
  double m_dTauxRemiseHT = 0, m_dMontantRemiseHT = 0, m_dTauxRemiseTTC = 0, m_dMontantRemiseTTC = 0;
  CScanner* m_scanner = nullptr;
  uint32_t m_abonnementScanner = 0;
  bool m_scannerAvant = false;
  bool m_scannerAbonne = false;

  Ligne m_client, m_vendeur, m_brut, m_remiseHT, m_netHT, m_taxes, m_deee, m_mobilier, m_ttc, m_remiseTTC, m_net,
      m_rendu;
  QLabel* m_affichage = nullptr;
  QTreeWidget* m_liste = nullptr;
};
