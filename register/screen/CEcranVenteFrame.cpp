#include "register/screen/CEcranVenteFrame.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHeaderView>
#include <QLayout>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "business/catalogue/RecordBytes.h"
#include "business/company/CIDCaisse.h"
#include "business/company/CSociete.h"
#include "business/documents/CModeRegl.h"
#include "business/parties/CBonAchats.h"
#include "business/parties/CRepresentant.h"
#include "data/EAppServices.h"
#include "data/GDataTable.h"
#include "dict/Representant.h"
#include "dict/Societe.h"
#include "framework/dravik/EMessageBoxDlg.h"
#include "framework/orvasse/EDate.h"
#include "framework/orvasse/ESchema.h"
#include "framework/palvik/ERegValue.h"
#include "framework/qt/QtText.h"
#include "framework/wistral/EWistral.h"
#include "register/payment/CCaisseMessageBox.h"
#include "register/payment/CCashDro.h"
#include "register/screen/CAfficheurForm.h"
#include "register/screen/CCaisseTheme.h"
#include "register/screen/keys/CReglementsEcran.h"
#include "register/screen/keys/CTouchesCaisse.h"
#include "register/screen/keys/CTouchesVente.h"
#include "register/screen/pads/CBandeau.h"
#include "register/screen/pads/CButtonFormArticle.h"
#include "register/screen/pads/CButtonFormFamille.h"
#include "register/screen/pads/CButtonFormRayon.h"
#include "register/ticket/CLienBalanceOpenScale.h"
#include "register/screen/CLignesTicketModel.h"
#include "register/settings/CParamBtnsXML.h"
#include "register/settings/CRegisterSettings.h"
#include "register/settings/RegisterTheme.h"
#include "register/settings/ScreenSettingsStore.h"
#include "register/till/CVerrouillageSession.h"
#include "register/till/TQLineDisplay.h"
#include "register/touch/CXTCaptionCaisse.h"
#include "register/touch/CXTPDockingPaneCaisse.h"
#include "register/touch/CXTPReportControlCaisse.h"
#include "trace/Vistrel.h"
#include "ui/ScreenSettingsNames.h"

namespace {

CEcranVenteFrame* g_frame = nullptr;
SContexteEcranVente g_contexte;

constexpr uint16_t kTraceEcran = 0x08;
// Refused theme file: "Le fichier de thème %s est refusé ; ...".
constexpr unsigned kMsgThemeRefuse = 29601;
// The right to enter unit prices.
constexpr int kDroitPrixUnitaire = 256;

Chaine TexteRecord(const uint8_t* r, int offset, int taille) {
  return Chaine(reinterpret_cast<const char*>(r + offset),
                static_cast<int>(strnlen(reinterpret_cast<const char*>(r + offset), static_cast<size_t>(taille))));
}

}  // namespace

// --- opening ------------------------------------------------------------------

void CEcranVenteFrame::SetContexte(const SContexteEcranVente& contexte) { g_contexte = contexte; }
const SContexteEcranVente& CEcranVenteFrame::GetContexte() { return g_contexte; }
CEcranVenteFrame* CEcranVenteFrame::Instance() { return g_frame; }

CEcranVenteFrame* CEcranVenteFrame::OuvrirEcranVente(bool parametrage, bool nouvelleVente) {
  if (!parametrage && nouvelleVente) {
    EAppServices* app = EAppServices::Get();
    auto* societe = app ? dynamic_cast<CSociete*>(app->GetSociete()) : nullptr;
    EDate aujourdhui;
    aujourdhui.Today();
    if (!societe || !societe->CheckChronologiePiece(g_contexte.principale, kTypeTicket, aujourdhui, "NEW", nullptr,
                                                    false))
      return nullptr;
  }
  if (g_frame) return g_frame;
  auto* frame = new CEcranVenteFrame(parametrage, nouvelleVente);
  if (!parametrage && nouvelleVente) {
    frame->m_bDemarrageBalance = true;
    frame->m_Ticket.InitBalance();
    frame->m_bDemarrageBalance = false;
    // Closed while the scale link started: closed now.
    if (frame->m_bFermetureDifferee) {
      frame->m_bFermetureDifferee = false;
      if (frame->close()) return nullptr;
    }
    if (frame->m_cashDro && frame->m_cashDro->IsActif()) frame->m_cashDro->Lancer();
  }
  QMainWindow* principale = frame->m_ctx.principale;
  if (principale) {
    frame->setWindowIcon(principale->windowIcon());
    frame->setWindowTitle(principale->windowTitle());
  }
  // Laid over the main window, 4 pixels in from each side, without taking
  // the activation from it.
  QRect dessous = principale ? principale->frameGeometry()
                             : (QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry()
                                                                  : QRect(0, 0, 1024, 768));
  // A main window maximised or full screen whose window manager has yet to
  // give it that size: the screen's size at once, so that the panes and
  // keys do not move under the cashier's first touch when it comes.
  if (principale && principale->screen()) {
    if (principale->windowState() & Qt::WindowFullScreen)
      dessous = principale->screen()->geometry();
    else if (principale->windowState() & Qt::WindowMaximized)
      dessous = principale->screen()->availableGeometry();
  }
  frame->setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
  frame->setAttribute(Qt::WA_ShowWithoutActivating);
  frame->setGeometry(dessous.adjusted(4, 4, -4, -4));
  // The main window may still take its place on the screen: the frame
  // follows it.
  if (principale) principale->installEventFilter(frame);
  // The screen's mode (its separators, its pads), which its construction
  // left to the event loop, given before the first map; then the built-in
  // sizes, or the saved layout's shares of the frame, once the panes have
  // their places, before the map reaches the screen's events. So no pane,
  // and no key, moves or is made again under a touch that comes at once.
  QCoreApplication::sendPostedEvents(frame, QEvent::MetaCall);
  const auto disposer = [frame] {
    if (frame->m_dispositionDefaut)
      frame->AppliquerProportions();
    else
      frame->m_PaneManager->ReapplyLoadedLayout();
  };
  frame->show();
  // The panes laid out again at what their contents ask (the laying out
  // the showing posted), then given their sizes on it.
  for (int fois = 0; fois < 2; ++fois) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    disposer();
    if (QLayout* disposition = frame->layout()) disposition->activate();
  }
  return frame;
}

bool CEcranVenteFrame::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_ctx.principale && (event->type() == QEvent::Move || event->type() == QEvent::Resize ||
                                      event->type() == QEvent::WindowStateChange))
    QMetaObject::invokeMethod(
        this,
        [this] {
          // Hidden behind the screen, its place is no longer the screen's.
          if (!m_ctx.principale || !m_ctx.principale->isVisible()) return;
          const QSize avant = size();
          setGeometry(m_ctx.principale->frameGeometry().adjusted(4, 4, -4, -4));
          // In sales mode nobody moves the panes: the layout read at the
          // opening, or the built-in proportions when none was read, is
          // given the new size, rather than the panes sharing out the
          // difference.
          if (size() != avant && !m_bModeParametrage && m_PaneManager)
            QMetaObject::invokeMethod(
                this,
                [this] {
                  if (m_bModeParametrage) return;
                  if (m_dispositionDefaut)
                    AppliquerProportions();
                  else
                    m_PaneManager->ReapplyLoadedLayout();
                },
                Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
  return QMainWindow::eventFilter(watched, event);
}

CEcranVenteFrame::CEcranVenteFrame(bool parametrage, bool nouvelleVente)
    : QMainWindow(nullptr),
      m_ctx(g_contexte),
      m_Ticket(this, g_contexte.settings, g_contexte.caisse) {
  setObjectName(QStringLiteral("CEcranVenteFrame"));
  m_reglementsEcran = std::make_unique<CReglementsEcran>(*this);
  m_Ticket.SetHoteReglements(m_reglementsEcran.get());
  setAttribute(Qt::WA_DeleteOnClose);
  const CRegisterSettings* settings = m_ctx.settings;
  if (settings && settings->GetVerrousEdv()) m_nDelaiVerrou = settings->GetTimerVerrousEdv();
  g_frame = this;
  // The sale's dialogs reach this screen while it lives.
  IEcranVente::Set(this);
  m_RegParametrage = screen_settings::ParametrageKey();
  m_bModeParametrage = parametrage;
  m_bVenteDepuisMenu = nouvelleVente;
  if (settings) {
    m_bEcranParametre = settings->GetEcranParametre();
    m_bSaisiePrixUnitaire = settings->GetSaisiePrixUnitaire() && EWistral::HasRight(kDroitPrixUnitaire);
    m_bImprimerTicket = settings->GetModeImprimerTicket();
    m_cashDro = std::make_unique<CCashDro>(*settings);
  }
  m_etat.saisiePrixUnitaire = m_bSaisiePrixUnitaire;
  InitCheminAffichage();
  InitialiserSaisie();
  OuvrirFichierAffichage(m_strFichierAffichage);
  CompleterTouchesFonctions();
  LireVendeur();
  m_etat.tarifCourant = 255;
  if (m_ctx.principale && !m_ctx.skinApplique) ChargerThemeCaisse();
  MigrerParametres();
  LibererAvoirsEtBons();

  // The window: the panes fill it, no client area of their own between them.
  m_PaneManager = new CXTPDockingPaneManagerCaisse(this);
  CreerPanes();
  // A saved arrangement replaces the built-in one.
  if (m_PaneManager->LoadDockingLayout()) m_dispositionDefaut = false;
  InitialiserPads();
  QMetaObject::invokeMethod(
      this, [this] { m_bModeParametrage ? OnModeParametrage() : OnModeVente(false); }, Qt::QueuedConnection);
  if (!m_bModeParametrage) {
    EnregistrerSessions();
    AbonnerPeripheriques();
  }
  InitialiserMinuteries();
}

CEcranVenteFrame::~CEcranVenteFrame() {
  TerminerVieEcran();
  m_Ticket.SetHoteReglements(nullptr);
  if (IEcranVente::Get() == this) IEcranVente::Set(nullptr);
  if (m_ctx.principale) m_ctx.principale->removeEventFilter(this);
  DesabonnerPeripheriques();
  if (m_ReportArticles) m_ReportArticles->setModel(nullptr);
  // The pads go with the window, after the frame's own data.
  delete m_pRayons;
  delete m_pFamilles;
  delete m_pArticles;
  delete m_pBandeau;
  delete m_pAfficheur;
  m_modeleLignes.reset();
  if (g_frame == this) g_frame = nullptr;
}

void CEcranVenteFrame::closeEvent(QCloseEvent* event) {
  // The screen's opening still waits for its scale: it goes once the wait
  // is over, never from under it.
  if (m_bDemarrageBalance) {
    m_bFermetureDifferee = true;
    event->ignore();
    return;
  }
  // The scale is being told to quit: the close under way goes on after.
  if (m_bArretBalance) {
    event->ignore();
    return;
  }
  // A sale in progress keeps the screen.
  if (TicketEnCours(true)) {
    event->ignore();
    return;
  }
  QMainWindow::closeEvent(event);
  if (!event->isAccepted()) return;
  // The scale's program quits with the screen, given its delay to do so.
  if (ILienBalance* balance = m_Ticket.GetBalance()) {
    m_bArretBalance = true;
    balance->Arreter(true);
    m_bArretBalance = false;
  }
  // The register's theme file is the lasting copy of the look, which the
  // next opening loads again. The panes are arranged in layout mode only:
  // a sales screen leaves the saved layout as it found it.
  if (m_bModeParametrage) EnregistrerDisposition();
  EnregistrerParametrage();
  EnregistrerPads();
  // A file refused at the opening is left for whoever put it there.
  if (m_ctx.principale && !m_ctx.skinApplique && !m_themeRefuse) SaveRegisterTheme(CheminTheme());
  // The window is going: the screen no longer answers for the process, nor
  // its tick for the windows.
  if (m_timerSeconde) m_timerSeconde->stop();
  if (g_frame == this) g_frame = nullptr;
}

void CEcranVenteFrame::Fermer() { close(); }

// --- construction steps ---------------------------------------------------------

void CEcranVenteFrame::InitCheminAffichage() {
  ESchema* schema = ESchema::GetCurrent();
  const Chaine dossier = schema ? schema->GetPathFile() : Chaine();
  const Chaine numero = m_ctx.caisse ? m_ctx.caisse->GetNumCaisse() : Chaine();
  m_strFichierAffichage = dossier.IsEmpty() || numero.IsEmpty() ? Chaine() : CFichierBoutons::BuildPath(dossier, numero);
}

void CEcranVenteFrame::OuvrirFichierAffichage(const Chaine& path) {
  m_strFichierAffichage = path;
  m_XmlAffichage.Load(path);
}

void CEcranVenteFrame::CompleterTouchesFonctions() {
  CParamBtnsXML boutons;
  boutons.ReadFromElement(m_XmlAffichage.HolderDivers());
  SBoutonCaisse defauts;
  defauts.faceColour = screen_store::ReadColour(m_RegParametrage, "Bouton Couleur", screen_store::kOrange);
  defauts.captionColour = screen_store::ReadColour(m_RegParametrage, "Bouton Couleur Police", 0);
  if (!screen_store::ReadFont(m_RegParametrage, "Bouton Police", defauts.font))
    defauts.font = screen_store::DefaultKeyLogFont();
  const uint8_t* societe = EAppServices::CurrentSocieteRecord();
  auto premierMode = [](uint8_t nature) {
    CModeRegl modes;
    for (long p = modes.GetFirst(0); p >= 0; p = modes.GetNext()) {
      const uint8_t* m = static_cast<const uint8_t*>(modes.GetBuffer());
      if (m[CModeRegl::kNature] == nature) return TexteRecord(m, CModeRegl::kCode, CModeRegl::kTailleCode);
    }
    return Chaine();
  };
  for (int i = 0; i < boutons.GetNbBoutons("Bouton"); ++i) {
    CBouton* element = boutons.GetBouton("Bouton", i);
    SBoutonCaisse bouton = defauts;
    element->ReadElement(bouton);
    if (!bouton.data.IsEmpty()) continue;
    Chaine donnee;
    switch (bouton.code.ToInt()) {
      case kModeReglement1: donnee = premierMode(CModeRegl::natCarte); break;
      case kModeReglement2: donnee = premierMode(CModeRegl::natCheque); break;
      case kModeReglement3: donnee = premierMode(CModeRegl::natEspeces); break;
      case kTarif1:
      case kTarif2:
      case kTarif3:
      case kTarif4:
      case kTarif5: {
        static const int kTarifs[] = {kTarif1, kTarif2, kTarif3, kTarif4, kTarif5};
        const int index = static_cast<int>(std::find(std::begin(kTarifs), std::end(kTarifs), bouton.code.ToInt()) -
                                           std::begin(kTarifs));
        if (societe)
          donnee = TexteRecord(societe, CSociete::kNomTarif + index * CSociete::kTailleNomTarif,
                               CSociete::kTailleNomTarif);
        break;
      }
      default: break;
    }
    if (donnee.IsEmpty()) continue;
    bouton.data = donnee;
    element->WriteElement(bouton, &defauts);
  }
}

void CEcranVenteFrame::LireVendeur() {
  m_etat.vendeur.assign(dict::Representant::kSize, 0);
  const Chaine code = EWistral::GetCurrentUserCode();
  if (code.IsEmpty()) return;
  CRepresentant vendeurs;
  char cle[CRepresentant::kCodeSize] = {};
  std::strncpy(cle, code.GetString(), sizeof cle - 1);
  if (vendeurs.GetEqual(0, cle, sizeof cle) < 0) return;
  const uint8_t* v = static_cast<const uint8_t*>(vendeurs.GetBuffer());
  m_etat.vendeur.assign(v, v + dict::Representant::kSize);
}

Chaine CEcranVenteFrame::CheminTheme() const {
  ESchema* schema = ESchema::GetCurrent();
  if (!m_ctx.caisse || (!schema && m_ctx.dossierTheme.IsEmpty())) return Chaine();
  const Chaine dossier = m_ctx.dossierTheme.IsEmpty() ? schema->GetPathFile().GetDirectory() : m_ctx.dossierTheme;
  return RegisterThemePath(dossier, m_ctx.caisse->GetNumCaisse());
}

void CEcranVenteFrame::ChargerThemeCaisse() {
  const Chaine chemin = CheminTheme();
  if (chemin.IsEmpty()) return;
  if (ApplyRegisterTheme(chemin) != ThemeResult::kRefused) return;
  m_themeRefuse = true;
  Chaine texte;
  texte.FormatId(kMsgThemeRefuse, chemin.GetString());
  ::MessageBoxCaisse(m_ctx.principale, texte, m_ctx.titre, int(EMessageBoxDlg::kOk) | int(EMessageBoxDlg::kIconWarning));
}

void CEcranVenteFrame::MigrerParametres() {
  // An older version kept the preview's settings beside the screen's.
  const ERegKey ancienne = ERegKey(screen_settings::kEcranDeVentes).SubKey("Afficheur");
  if (!ancienne.Exist()) return;
  const ERegKey nouvelle = m_RegParametrage.SubKey("Afficheur");
  if (!nouvelle.Exist()) {
    // The export names its key by its path: the same values under the new one.
    Chaine texte = ancienne.AsRegFile();
    Chaine de = ancienne.GetPath(), vers = nouvelle.GetPath();
    de.ReplaceChar('\\', '/');
    vers.ReplaceChar('\\', '/');
    if (texte.ReplaceFirst("@" + de + "\n", "@" + vers + "\n") != 0) return;
    if (!ERegKey::LoadRegText(texte, false, {nouvelle})) return;
  }
  ancienne.Delete();
}

void CEcranVenteFrame::LibererAvoirsEtBons() {
  if (!m_ctx.caisse) return;
  const Chaine numero = m_ctx.caisse->GetNumCaisse();
  if (numero.IsEmpty()) return;
  uint8_t caisse[4] = {};
  std::memcpy(caisse, numero.GetString(), std::min<size_t>(3, static_cast<size_t>(numero.GetLength())));
  // The records first, then the writes: the writes move them out of the
  // key they were found by.
  auto trouver = [&](EDataTable& table, int cle, int offsetCaisse, int offsetEtat, int32_t etat) {
    std::vector<long> positions;
    uint8_t valeur[8];
    std::memcpy(valeur, caisse, 4);
    RecordPut<int32_t>(valeur, 4, etat);
    for (long p = table.GetEqual(cle, valeur, sizeof valeur); p >= 0; p = table.GetNext()) {
      const uint8_t* r = static_cast<const uint8_t*>(table.GetBuffer());
      if (std::memcmp(r + offsetCaisse, caisse, 4) != 0 || RecordGet<int32_t>(r, offsetEtat) != etat) break;
      positions.push_back(p);
    }
    return positions;
  };
  // The tables' own records as stored: their reading would put their
  // computed state (an expired voucher) into what is written back.
  GDataTable avoirs(CAvoirs::kTableId);
  GDataTable bons(CBonAchats::kTableId);
  const std::vector<long> enAvoirs =
      trouver(avoirs, CAvoirs::kCleCaisseEtat, CAvoirs::kUtilPrefixe, CAvoirs::kEtatAvoir, CAvoirs::kReglementEnCours);
  const std::vector<long> enBons = trouver(bons, CBonAchats::kCleCaisseEtat, CBonAchats::kReglPrefixe,
                                           CBonAchats::kEtatBon, CBonAchats::kReglementEnCours);
  if (enAvoirs.empty() && enBons.empty()) return;
  if (!avoirs.StartTransaction()) return;
  if (!bons.StartTransaction()) {
    avoirs.AbortTransaction();
    return;
  }
  bool ok = true;
  for (long p : enAvoirs) {
    if (!ok || avoirs.RePos(p) < 0) continue;
    uint8_t* r = static_cast<uint8_t*>(avoirs.GetBuffer());
    RecordPut<int32_t>(r, CAvoirs::kEtatAvoir, CAvoirs::kEmis);
    std::memset(r + CAvoirs::kUtilPrefixe, 0, 4);
    RecordPut<int32_t>(r, CAvoirs::kUtilNumero, 0);
    ok = avoirs.Update(p) >= 0;
  }
  for (long p : enBons) {
    if (!ok || bons.RePos(p) < 0) continue;
    uint8_t* r = static_cast<uint8_t*>(bons.GetBuffer());
    RecordPut<int32_t>(r, CBonAchats::kEtatBon, CBonAchats::kVendu);
    std::memset(r + CBonAchats::kReglPrefixe, 0, 4);
    RecordPut<int32_t>(r, CBonAchats::kReglNumero, 0);
    ok = bons.Update(p) >= 0;
  }
  if (ok && bons.CloseTransaction() && avoirs.CloseTransaction()) return;
  bons.AbortTransaction();
  avoirs.AbortTransaction();
  Vistrel("CEcranVenteFrame::LibererAvoirsEtBons", kTraceEcran)
      .Print("Avoirs et bons d'achat de la caisse non libérés : l'écriture a échoué");
}

void CEcranVenteFrame::EnregistrerSessions() {
  if (!m_ctx.settings) return;
  TQLineDisplay(*m_ctx.settings).AfficherBienvenue();
  m_session = std::make_unique<CVerrouillageSession>(*m_ctx.settings);
  connect(m_session.get(), &CVerrouillageSession::sessionVerrouillee, this, &CEcranVenteFrame::sessionVerrouillee);
}

// --- message boxes --------------------------------------------------------------

int CEcranVenteFrame::MessageBoxCaisse(const Chaine& texte, const Chaine& caption, int type, QWidget* parent) {
  return ::MessageBoxCaisse(parent ? parent : this, texte, caption.IsEmpty() ? m_ctx.titre : caption, type);
}

Chaine CEcranVenteFrame::SymboleDevise() const { return m_Ticket.SymboleDevise(); }

void CEcranVenteFrame::AfficherRenduMonnaie(double rendu) {
  MessageRenduMonnaie(this, rendu, EAppServices::CurrentDecimals().amounts, SymboleDevise(), m_ctx.titre);
}

namespace {
int TypeIcone(ITicketHost::Icone icone) {
  switch (icone) {
    case ITicketHost::iAvertissement: return EMessageBoxDlg::kIconWarning;
    case ITicketHost::iErreur: return EMessageBoxDlg::kIconError;
    default: return EMessageBoxDlg::kIconInformation;
  }
}
}  // namespace

void CEcranVenteFrame::MessageBoxCaisse(unsigned, const Chaine& texte, Icone icone) {
  MessageBoxCaisse(texte, Chaine(), int(EMessageBoxDlg::kOk) | TypeIcone(icone));
}

bool CEcranVenteFrame::Demander(unsigned, const Chaine& texte, Icone icone, bool nonParDefaut) {
  return ::MessageBoxCaisse(this, texte, m_ctx.titre, int(EMessageBoxDlg::kYesNo) | TypeIcone(icone),
                            nonParDefaut ? 1 : 0) == EMessageBoxDlg::kIdYes;
}

// --- the sale's prompts ---------------------------------------------------------

bool CEcranVenteFrame::SaisirPrixUnitaire(const Chaine& designation, double& prix) {
  return m_ctx.dialogues && m_ctx.dialogues->SaisirPrixUnitaire(this, designation, prix);
}
bool CEcranVenteFrame::ChoisirGamme(const Chaine& codeGenerique, bool signalerAbsent) {
  return m_ctx.dialogues && m_ctx.dialogues->ChoisirGamme(this, m_Ticket, codeGenerique, signalerAbsent);
}
std::vector<SArticleLie> CEcranVenteFrame::ChoisirArticlesLies(const Chaine& code,
                                                               const std::vector<SArticleLie>& lies) {
  return m_ctx.dialogues ? m_ctx.dialogues->ChoisirArticlesLies(this, code, lies) : std::vector<SArticleLie>();
}
bool CEcranVenteFrame::SaisirMotDePasseVendeur(const Chaine& code) {
  return m_ctx.dialogues && m_ctx.dialogues->SaisirMotDePasseVendeur(this, code);
}
bool CEcranVenteFrame::ChoisirArticleFidelite(const uint8_t* programme, int fois) {
  return m_ctx.dialogues && m_ctx.dialogues->ChoisirArticleFidelite(this, m_Ticket, programme, fois);
}
bool CEcranVenteFrame::SaisirVendeur() { return CTouchesVente(*this).SaisirVendeur(nullptr); }

std::unique_ptr<ILienBalance> CEcranVenteFrame::CreerLienBalance() {
  if (!m_ctx.settings) return nullptr;
  const uint8_t* societe = EAppServices::CurrentSocieteRecord();
  const bool balance = societe && societe[dict::Societe::BalanceOpenScale.offset] != 0;
  return std::make_unique<CLienBalanceOpenScale>(*m_ctx.settings, balance);
}

void CEcranVenteFrame::EnvoyerCommande(int commande) {
  if (CTouchesVente(*this).Executer(commande)) return;
  CTouchesCaisse(*this).Executer(commande);
}

void CEcranVenteFrame::OnLigneAjoutee(CLigneRecord* ligne) {
  AfficherLigneAjoutee();
  if (ligne && m_grille.IsModeRegroupement()) MajSousTotal(m_grille.IndexOf(ligne));
  emit ligneAjoutee(ligne);
}

// --- modes ----------------------------------------------------------------------

void CEcranVenteFrame::AppliquerMode(bool parametrage) {
  m_bModeParametrage = parametrage;
  m_PaneManager->SetCustomTheme(std::make_unique<CCaisseTheme>(1));
  m_PaneManager->SetLayoutMode(parametrage);
  const uint32_t separateur =
      parametrage ? screen_store::ReadColour(m_RegParametrage, "SéparateurCouleurDesign", 0x0000FF)
                  : screen_store::ReadColour(m_RegParametrage, "SéparateurCouleur", 0xFFFFFF);
  setStyleSheet(QStringLiteral("QMainWindow::separator { background: %1; width: 4px; height: 4px; }")
                    .arg(screen_store::ColorFromRef(separateur).name()));
  if (m_ReportArticles) m_ReportArticles->header()->setSectionsMovable(parametrage);
  ReconstruirePads();
  emit modeParametrage(parametrage);
}

void CEcranVenteFrame::OnModeVente(bool enregistrer) {
  emit modeVenteDemande();
  AppliquerMode(false);
  if (enregistrer) EnregistrerDisposition();
}

void CEcranVenteFrame::OnModeParametrage() {
  emit modeParametrageDemande();
  AppliquerMode(true);
  RemplirExemples();
  m_nAide = kAideParametrage;
}

void CEcranVenteFrame::OnParametresModifies() {
  LireCouleursGrille();
  for (CButtonForm* pad : std::initializer_list<CButtonForm*>{m_pRayons, m_pFamilles, m_pArticles})
    if (pad) pad->Refiltrer();
  ReconstruirePads();
  if (m_pBandeau) {
    m_pBandeau->SetPosition(int(m_RegParametrage.SubKey("Bandeau")["Position"].Get(1u)));
    m_pBandeau->ChargerImage();
  }
  m_PaneManager->RedrawPanes();
  update();
  emit parametresModifies();
}
