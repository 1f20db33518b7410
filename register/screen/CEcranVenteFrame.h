#pragma once
// CEcranVenteFrame: the one sales screen of the register, a frameless
// window laid over the program's main window. It owns the sale in progress
// (m_Ticket) for its whole life and hosts it (ITicketHost), and lays out
// the nine docking panes 6527 to 6535: the ticket grid, the family, article
// and department pads, the function keys, the banner, the numeric pad, the
// customer-display preview and the touch article list. Its layout is kept
// in the settings store; in layout-edit mode the panes move and the grid
// shows sample rows. It listens to the configured devices and to the
// session's lock. At most one frame exists; Instance() designates it.
// User-interface thread.
#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <memory>
#include <vector>

#include "base/Chaine.h"
#include "framework/palvik/ERegKey.h"
#include "register/payment/CPaveNum.h"
#include "register/screen/TouchesFonctions.h"
#include "register/settings/CFichierBoutons.h"
#include "register/ticket/CLigneRecord.h"
#include "register/ticket/CTicket.h"
#include "register/ticket/ITicketHost.h"
#include "register/ticket/dialogs/IEcranVente.h"

class CAfficheurForm;
class CBandeau;
class CButtonFormArticle;
class CButtonFormDivers;
class CButtonFormFamille;
class CButtonFormRayon;
class CCashDro;
class CDevice;
class CIDCaisse;
class CLignesTicketModel;
class CRegisterSettings;
class CReglementsEcran;
class CScanner;
class CVerrouillageSession;
class CXTPDockingPaneCaisse;
class CXTPDockingPaneManagerCaisse;
class CXTPReportControlCaisse;
class QMenu;
class QTimer;
struct SDeviceNotification;

// The sale's dialogs that the register's dialog library gives the screen
// (the salesperson lock and prompts, the variant and linked-article
// choosers, the loyalty gift). Without them the screen answers as if the
// cashier had cancelled.
class IDialoguesVente {
 public:
  virtual ~IDialoguesVente() = default;
  virtual bool SaisirPrixUnitaire(QWidget* parent, const Chaine& designation, double& prix) = 0;
  virtual bool ChoisirGamme(QWidget* parent, CTicket& ticket, const Chaine& codeGenerique, bool signalerAbsent) = 0;
  virtual std::vector<SArticleLie> ChoisirArticlesLies(QWidget* parent, const Chaine& code,
                                                       const std::vector<SArticleLie>& lies) = 0;
  virtual bool SaisirMotDePasseVendeur(QWidget* parent, const Chaine& code) = 0;
  virtual bool ChoisirArticleFidelite(QWidget* parent, CTicket& ticket, const uint8_t* programme, int fois) = 0;
  virtual bool SaisirVendeur(QWidget* parent, CTicket& ticket) = 0;
  // The screen lock, which ends only on an accepted salesperson: his code.
  virtual Chaine VerrouillerEcran(QWidget* parent) { return VerrouDuRegistre(parent); }
  // The register's own lock dialog.
  static Chaine VerrouDuRegistre(QWidget* parent);
};

// What the screen reaches of the program and of the open dossier.
struct SContexteEcranVente {
  QMainWindow* principale = nullptr;         // the main window; null: none
  // The register's settings file; the screen writes its print and
  // unit-price switches back to it when it goes.
  CRegisterSettings* settings = nullptr;
  const CIDCaisse* caisse = nullptr;         // the register table on this register
  Chaine titre;                              // the application title
  // The folder of the register's theme file; empty: the parent of the
  // dossier's data folder.
  Chaine dossierTheme;
  bool skinApplique = false;                 // the main window shows a skin
  IDialoguesVente* dialogues = nullptr;      // not owned; null: none
};

class CEcranVenteFrame : public QMainWindow, public ITicketHost, public IHotePaveNum, public IEcranVente {
  Q_OBJECT

 public:
  // Panes.
  enum : int {
    kPaneTicket = 6527,
    kPaneFamilles = 6528,
    kPaneArticles = 6529,
    kPaneFonctions = 6530,
    kPaneBandeau = 6531,
    kPanePaveNum = 6532,
    kPaneAfficheur = 6533,
    kPaneRayons = 6534,
    kPaneListeArticles = 6535,
    kParametrages = 6536,
  };
  // Commands and ids.
  enum : int {
    kCmdNouvelleVente = 20271,
    kCmdParametrage = 20272,
    kMenuPanes = 4801,
    kIdGrille = 3001,
    kAideVente = 4599,
    kAideParametrage = 4600,
    kTimerSeconde = 4599,
    kTypeTicket = 24,
  };
  // Function keys whose data the frame completes.
  enum : int {
    kModeReglement1 = 6557,
    kModeReglement2 = 6558,
    kModeReglement3 = 6559,
    kTarif1 = 6613,
    kTarif2 = 7114,
    kTarif3 = 7115,
    kTarif4 = 28108,
    kTarif5 = 28109,
  };
  // Column menu commands.
  enum : int { kCmdAlignerGauche = 201, kCmdAlignerDroite = 202, kCmdCentrer = 203, kCmdColonne = 500 };

  // The screen's context; held for every later opening.
  static void SetContexte(const SContexteEcranVente& contexte);
  static const SContexteEcranVente& GetContexte();

  // Opens the sales screen (commands 20271: false, true; 20272: true,
  // true). A new sale whose ticket may not be dated today opens nothing;
  // an existing screen is left as it is. The screen, or null.
  static CEcranVenteFrame* OuvrirEcranVente(bool parametrage, bool nouvelleVente);
  // The screen while its window exists; null otherwise.
  static CEcranVenteFrame* Instance();

  ~CEcranVenteFrame() override;

  // --- the register's message boxes ---------------------------------------
  // The touch message box (`type`: button set and icon of EMessageBoxDlg),
  // over `parent` or the screen, captioned `caption` or the application
  // title; when it cannot be shown, the plain one with the same text.
  int MessageBoxCaisse(const Chaine& texte, const Chaine& caption, int type, QWidget* parent = nullptr);
  // The change-due box, captioned with the application title.
  void AfficherRenduMonnaie(double rendu) override;
  bool ImprimerTicket() override { return m_bImprimerTicket; }

  // --- modes ---------------------------------------------------------------
  bool IsModeParametrage() const { return m_bModeParametrage; }
  bool IsSaisiePrixUnitaire() const { return m_bSaisiePrixUnitaire; }
  // Messages 2363 and 2364. Leaving layout mode saves the layout, unless
  // `enregistrer` is false (the screen opened in sales mode).
  void OnModeVente(bool enregistrer = true);
  void OnModeParametrage();
  // Message 2365: every pane reads its settings again and repaints.
  void OnParametresModifies();
  void SetTicketRepris(bool repris) { m_etat.ticketRepris = repris; }
  int GetAide() const { return m_nAide; }

  // --- panes and layout ----------------------------------------------------
  CXTPDockingPaneManagerCaisse* GetPaneManager() const { return m_PaneManager; }
  CXTPDockingPaneCaisse* GetPane(int id) const;
  // Shows a closed pane or closes an open one (commands 6527 to 6535);
  // the ticket and the function keys stay.
  void OnAfficherPane(int id);
  // Whether the pane's command is checked and enabled.
  bool IsPaneOuvert(int id) const;
  bool IsPaneCommandeActive(int id) const;
  // The popup of a right click on a pane in layout-edit mode (menu 4801);
  // null in sales mode. Owned by the caller.
  std::unique_ptr<QMenu> MenuPanes();
  // The pane layout saved under "DockingPaneLayouts\EditorLayout".
  bool EnregistrerDisposition();
  // The column settings of the grid written under "Ticket".
  void EnregistrerParametrage();

  // --- the grid --------------------------------------------------------------
  CXTPReportControlCaisse* GetReportArticles() const { return m_ReportArticles; }
  CLignesTicketModel* GetModeleLignes() const { return m_modeleLignes.get(); }
  // The grid's header menu in layout-edit mode (null otherwise) for the
  // column `colonne`. Owned by the caller.
  std::unique_ptr<QMenu> MenuColonnes(int colonne);
  // A command of that menu for column `colonne`.
  void AppliquerCommandeColonne(int colonne, int commande);
  // The sub-total row below a row just added (message 2362).
  void MajSousTotal(int index);
  // The grid's colours read again from the settings.
  void LireCouleursGrille();

  // --- the button layout -----------------------------------------------------
  CFichierBoutons& GetFichierAffichage() { return m_XmlAffichage; }
  const Chaine& GetCheminAffichage() const { return m_strFichierAffichage; }
  void OuvrirFichierAffichage(const Chaine& path);

  // --- the pads -----------------------------------------------------------------
  // What the department, family and article pads share, by button index of
  // the page shown: the selected department and family (-1: none), the
  // code of each button and, for the article pad, whether it stands for a
  // generic article.
  struct SPads {
    int nRayon = -1;
    int nFamille = -1;
    std::vector<Chaine> codesRayons, codesFamilles, codesArticles;
    std::vector<uint8_t> articlesGeneriques;
  };
  SPads& GetPads() { return m_pads; }
  CButtonFormRayon* GetPadRayons() const { return m_pRayons; }
  CButtonFormFamille* GetPadFamilles() const { return m_pFamilles; }
  CButtonFormArticle* GetPadArticles() const { return m_pArticles; }
  CButtonFormDivers* GetPadFonctions() const { return m_pFonctions; }
  CBandeau* GetBandeau() const { return m_pBandeau; }
  CAfficheurForm* GetAfficheurForm() const { return m_pAfficheur; }
  // The folder of the welcome text "Accueil.txt".
  static Chaine DossierAccueil();
  // The screen shows the buttons of the layout file ("Ecran paramétré").
  bool IsEcranParametre() const { return m_bEcranParametre; }
  bool IsTicketRepris() const { return m_etat.ticketRepris; }
  // The pads' layouts written into the layout document (layout-edit mode
  // in a customised screen), and the document to its file.
  void EnregistrerPads();

  // --- function keys ---------------------------------------------------------
  // The sale as the function keys see it, and the keys' states computed
  // by the last MAJBoutonsFonctions.
  touches_fonctions::SEtatVente EtatVente();
  const touches_fonctions::SEtatTouches& GetEtatTouches() const { return m_etatTouches; }
  // The one check of a command's right, whichever way the command comes
  // (its key or a shortcut): false, with the login's message shown, when
  // the user lacks it.
  bool AutoriserCommande(int commande);

  // --- input ------------------------------------------------------------------
  // A key for `cible` (the focus widget): true when the screen took it. Keys
  // of edit controls and dialogs, and every key while the ticket is taken
  // back or in layout-edit mode, are left alone.
  bool TraiterClavier(QWidget* cible, class QKeyEvent* event);
  // Shortcut action 1 to 28: its command, when the right is held, with the
  // readers suspended.
  void ExecuterRaccourci(int action);
  // A code typed (source 0), scanned (1) or read from a card (2); the
  // numeric pad is cleared afterwards. True when the code was used.
  bool TraiterCode(const Chaine& code, int source);
  void OnScanner(const Chaine& code);
  void OnCarteMagnetique(const Chaine& donnees);
  void OnErreurPeripherique(const Chaine& peripherique, const Chaine& erreur);

  // --- devices -----------------------------------------------------------------
  // Subscribes to the configured devices' notifications; every earlier
  // subscription ends first.
  void AbonnerPeripheriques();
  void DesabonnerPeripheriques();
  CCashDro* GetCashDro() const { return m_cashDro.get(); }
  // The receipts a stop of the program left unprinted are offered once
  // the screen's opening is over (after the salesperson's login).
  void ProposerRecusApresOuverture() { m_bProposerRecus = true; }

  // --- IEcranVente: what the sale's dialogs reach ------------------------------
  CTicket& GetTicket() override { return m_Ticket; }
  ITicketHost& GetHote() override { return *this; }
  // The inactivity lock's wait: stopped, and started again from its whole
  // delay with `relancer`; nothing without a delay or while it is held.
  void RelancerTimerVerrou(bool relancer) override;
  // Held (false) or allowed again (true), then RelancerTimerVerrou.
  void ReprendreTimerVerrou(bool autoriser, bool relancer) override;
  bool IsTimerVerrouActif() const { return m_bTimerVerrouActif; }
  // The numeric pad, the contents of pane 6532.
  CPaveNum* GetPaveNum() const { return m_pPaveNum; }

  // --- IHotePaveNum ------------------------------------------------------------
  void MAJBoutonsPave() override { MAJBoutonsFonctions(); }
  bool IsLignesVerrouillees() override { return m_bModeParametrage || m_etat.ticketRepris; }
  void AppliquerAuxLignes(int operation, double valeur, int decimales) override;
  void ClicDroitPave(const QPoint& global) override;
  uint8_t GetTarifCourant() const { return m_etat.tarifCourant; }
  const std::vector<uint8_t>& GetVendeur() const { return m_etat.vendeur; }

  // --- ITicketHost -----------------------------------------------------------
  Etat& GetEtat() override { return m_etat; }
  void MessageBoxCaisse(unsigned id, const Chaine& texte, Icone icone) override;
  void EnvoyerCommande(int commande) override;
  CGrilleTicket* GetGrille() override { return &m_grille; }
  void OnLigneAjoutee(CLigneRecord* ligne) override;
  void MAJBoutonsFonctions() override;
  // The preview pane's texts that the ticket writes; null without the pane.
  SAfficheurTextes* GetAfficheur() override;
  void UpdateCaptions() override;
  bool HasTouche(int commande) override;
  void SetToucheCochee(int commande, bool coche) override;
  double GetValeurPave() override { return m_pPaveNum ? m_pPaveNum->GetValeur() : 0; }
  int GetNbDecimalesPave() override { return m_pPaveNum ? m_pPaveNum->GetNbDecimales() : -1; }
  void SetValeurPave(double valeur) override {
    if (m_pPaveNum) m_pPaveNum->SetValeur(valeur);
  }
  void EffacerPave() override {
    if (m_pPaveNum) m_pPaveNum->Effacer();
  }
  // The operation keyed on the pad before an article was touched, applied
  // to the new line (and forgotten with `oublier`).
  void AppliquerOperationPave(bool oublier) {
    if (m_pPaveNum) m_pPaveNum->AppliquerOperationEnAttente(oublier);
  }
  bool SaisirPrixUnitaire(const Chaine& designation, double& prix) override;
  bool ChoisirGamme(const Chaine& codeGenerique, bool signalerAbsent) override;
  std::vector<SArticleLie> ChoisirArticlesLies(const Chaine& code, const std::vector<SArticleLie>& lies) override;
  bool Demander(unsigned id, const Chaine& texte, Icone icone, bool nonParDefaut) override;
  bool SaisirMotDePasseVendeur(const Chaine& code) override;
  bool ChoisirArticleFidelite(const uint8_t* programme, int fois) override;
  bool SaisirVendeur() override;
  void Fermer() override;
  std::unique_ptr<ILienBalance> CreerLienBalance() override;
  // The voucher offer of a stored sale (CEcranVenteFrameEnregistrement.cpp).
  int ChoisirBonsAchat(const Chaine& texte) override;

  // --- screen settings (CEcranVenteFrameParametrages.cpp) -----------------------
  // Command 6536: the layout saved, then the screen settings sheet over the
  // screen for a user holding its right; each OK and Apply reloads the look.
  void OnParametrages();

  // --- payment and till keys (keys/CTouchesCaisse.cpp, CEcranVenteFrameReglements.cpp)
  // The key "Avoir": the one-payment dialog captioned "Avoir" for `montant`.
  bool SaisirAvoir(double montant, Chaine& reference, bool& facturette, bool& echange) override;
  // The preview pane shows the amount still due of the sale.
  void AfficherTotal();
  // The symbol of the dossier's currency.
  Chaine SymboleDevise() const;
  bool IsImprimerTicket() const { return m_bImprimerTicket; }
  bool IsLecteursBloques() const { return m_bLecteursBloques; }

 signals:
  // The window messages of the sales screen: 2360 the mode changed (true:
  // layout-edit), 2362 a line was added or the sale changed (the row or
  // null), 2363 and 2364 enter sales or layout-edit mode, 2365 the screen
  // settings changed.
  void modeParametrage(bool parametrage);
  void ligneAjoutee(CLigneRecord* ligne);
  void modeVenteDemande();
  void modeParametrageDemande();
  void parametresModifies();
  // Device notifications, on the user-interface thread: an error of any
  // device, a bar code read, a card read.
  void erreurPeripherique(const QString& texte);
  void codeScanne(const QString& code);
  void carteLue(const QString& donnees);
  // The function keys' states were computed again.
  void touchesFonctionsModifiees();
  // The session was locked or unlocked.
  void sessionVerrouillee(bool verrouillee);


 public:
  // --- screen life: timers, lock, closing --------------------------------------
  // The one-second tick: the main window hidden, the screen shown; at the
  // first, the salesperson asked for when the settings want it.
  void OnTimerSeconde();
  // The screen lock (timer of the inactivity lock, key 7410).
  void VerrouillerEcran();
  // An open ticket without lines, or taken back, is closed unsaved; one
  // with lines stays and message 4590 says why. Whether a ticket is still
  // open.
  bool TicketEnCours(bool fermeture);
  // The saved pane layout applied again: false, nothing changed, without
  // one that applies.
  bool RestaurerDisposition();
  // The button layout written to `path` with `ecrireXml`: a read-only file
  // is skipped, one that cannot be written gives message 6647.
  bool EnregistrerFichierAffichage(bool ecrireXml, const Chaine& path);
  // The code of a salesperson's record (GetVendeur); empty: none.
  static Chaine CodeVendeur(const std::vector<uint8_t>& vendeur);
  const QTimer* GetTimerVerrou() const { return m_timerVerrou; }
  const QTimer* GetTimerSeconde() const { return m_timerSeconde; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The sale and line keys work on the frame's sale, grid and modes.
  friend class CTouchesVente;

  CEcranVenteFrame(bool parametrage, bool nouvelleVente);
  // Construction steps.
  void InitCheminAffichage();
  // The keyboard filter and the readers' handlers.
  void InitialiserSaisie();
  void CompleterTouchesFonctions();
  void ChargerThemeCaisse();
  void MigrerParametres();
  void LibererAvoirsEtBons();
  // The register's theme file; empty without dossier or register.
  Chaine CheminTheme() const;
  void LireVendeur();
  // Window creation.
  void CreerPanes();
  // The article list pane, over `parent`.
  QWidget* CreerListeArticles(QWidget* parent);
  // The pads' first contents, once every pane exists.
  void InitialiserPads();
  // Every pad built again from its settings (after a change of mode or of
  // the screen settings).
  void ReconstruirePads();
  // The built-in arrangement's sizes, for the frame's size.
  void AppliquerProportions();
  void OnShowPane(CXTPDockingPaneCaisse* pane);
  void CreerGrille();
  void LireParametresColonnes();
  // The columns of numbers never narrower than their texts.
  void AjusterColonnesNombres();
  void RemplirExemples();
  void OnMenuColonnes(const QPoint& point);
  void OnSelectionVue();
  // The grid's selection changed: the preview, the customer display, the
  // keys and the foot follow the first selected line.
  void OnSelectionLigne();
  // The preview's part of a line added or of the sale redrawn.
  void AfficherLigneAjoutee();
  CLigneRecord* PremiereLigneSelectionnee() const;
  void AfficherSelectionGrille();
  void AppliquerMode(bool parametrage);
  void EnregistrerSessions();
  void OnNotification(const SDeviceNotification& notification);
  ERegKey CleTicket() const;

  SContexteEcranVente m_ctx;
  CXTPDockingPaneManagerCaisse* m_PaneManager = nullptr;
  int m_nDelaiVerrou = -1;
  bool m_bTimerVerrouActif = true;
  CXTPReportControlCaisse* m_ReportArticles = nullptr;
  CGrilleTicket m_grille;
  std::unique_ptr<CLignesTicketModel> m_modeleLignes;
  bool m_synchroSelection = false;
  bool m_bModeParametrage = false;
  bool m_bEcranParametre = false;
  bool m_bVenteDepuisMenu = false;
  bool m_bSaisiePrixUnitaire = false;
  bool m_bImprimerTicket = true;
  bool m_bLecteursBloques = false;
  bool m_themeRefuse = false;  // the theme file was refused at the opening
  // The link with the scale starting, which waits in a local event loop:
  // a close asked meanwhile waits for the end of the start.
  bool m_bDemarrageBalance = false;
  bool m_bFermetureDifferee = false;
  bool m_bArretBalance = false;
  bool m_dispositionDefaut = false;  // the built-in arrangement, no saved one
  int m_nAide = kAideVente;
  CFichierBoutons m_XmlAffichage;
  Chaine m_strFichierAffichage;
  Etat m_etat;
  CTicket m_Ticket;
  ERegKey m_RegParametrage;
  std::unique_ptr<CCashDro> m_cashDro;
  std::unique_ptr<CVerrouillageSession> m_session;
  // The devices subscribed to and their subscriptions.
  struct Abonnement {
    CDevice* device;
    int64_t type;  // the device's key, to find it again in the factory
    Chaine nom;
    uint32_t cookie;
  };
  std::vector<Abonnement> m_abonnements;
  CScanner* m_pScanner = nullptr;
  CPaveNum* m_pPaveNum = nullptr;
  SPads m_pads;
  CButtonFormRayon* m_pRayons = nullptr;
  CButtonFormFamille* m_pFamilles = nullptr;
  CButtonFormArticle* m_pArticles = nullptr;
  CButtonFormDivers* m_pFonctions = nullptr;
  CBandeau* m_pBandeau = nullptr;
  CAfficheurForm* m_pAfficheur = nullptr;
  SAfficheurTextes m_textesAfficheur;
  touches_fonctions::SEtatTouches m_etatTouches;
  // The payment and till keys and the screen's side of a payment.
  friend class CTouchesCaisse;
  friend class CReglementsEcran;
  std::unique_ptr<CReglementsEcran> m_reglementsEcran;

  // Screen life.
  void InitialiserMinuteries();
  void TerminerVieEcran();
  void DemanderVendeurOuverture();
  void DesenregistrerSessions();
  void EnregistrerInterrupteurs();
  QTimer* m_timerSeconde = nullptr;
  QTimer* m_timerVerrou = nullptr;
  bool m_bPremierTop = true;
  bool m_bProposerRecus = false;
  bool m_verrouEnCours = false;
  QPointer<QMainWindow> m_principaleSuivie;
};
