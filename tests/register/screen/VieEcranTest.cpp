// The sales screen's life around the sale: the one-second tick and the
// salesperson asked at the first, the inactivity lock and what restarts its
// wait, the refused and accepted closings, and the files the closing
// leaves (the button layout, the theme), whole or not at all.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QTemporaryDir>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <csignal>
#include <filesystem>
#include <fstream>

#include "business/parties/CRepresentant.h"
#include "dict/Societe.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "register/screen/CEcranVenteFrame.h"
#include "register/screen/TouchesFonctions.h"
#include "register/settings/CFichierBoutons.h"
#include "register/settings/RegisterSettingsNames.h"
#include "register/settings/RegisterTheme.h"
#include "register/settings/ScreenSettingsStore.h"
#include "register/till/DevicesCaisse.h"
#include "register/touch/CXTPReportControlCaisse.h"
#include "tests/register/screen/EcranVenteFixture.h"
#include "tests/register/payment/FakePeers.h"
#include "tests/register/till/TillDevices.h"

namespace VieEcranTest {

namespace fs = std::filesystem;

// The sale's dialogs: the salesperson entry and the lock answer as told,
// and are counted.
class DialoguesVie : public IDialoguesVente {
 public:
  bool SaisirPrixUnitaire(QWidget*, const Chaine&, double&) override { return false; }
  bool ChoisirGamme(QWidget*, CTicket&, const Chaine&, bool) override { return false; }
  std::vector<SArticleLie> ChoisirArticlesLies(QWidget*, const Chaine&, const std::vector<SArticleLie>&) override {
    return {};
  }
  bool SaisirMotDePasseVendeur(QWidget*, const Chaine&) override { return true; }
  bool ChoisirArticleFidelite(QWidget*, CTicket&, const uint8_t*, int) override { return false; }
  bool SaisirVendeur(QWidget*, CTicket&) override {
    ++vendeurs;
    return vendeurAccepte;
  }
  Chaine VerrouillerEcran(QWidget*) override {
    ++verrous;
    // The wait is held while the screen is locked.
    const CEcranVenteFrame* frame = CEcranVenteFrame::Instance();
    attenteTenue = frame && !frame->IsTimerVerrouActif() && !frame->GetTimerVerrou()->isActive();
    return codeVerrou;
  }
  int vendeurs = 0;
  bool vendeurAccepte = true;
  int verrous = 0;
  bool attenteTenue = false;
  Chaine codeVerrou = "VD";
};

class VieEcran : public EcranVenteFixture::EcranVente {
 protected:
  void SetUp() override {
    EcranVente::SetUp();
    Dialogues(&dialogues);
  }
  void Reglages(const char* verrous, int delai, int saisirVendeur = 0) {
    CRegisterSettings::Writer w(settings);
    ASSERT_TRUE(w.Set(register_settings::kVentes, register_settings::kVerrousEdv, verrous));
    ASSERT_TRUE(w.SetNumber(register_settings::kVentes, register_settings::kTimerVerrousEdv, delai));
    ASSERT_TRUE(w.SetNumber(register_settings::kVentes, register_settings::kSaisirCodeVendeur, saisirVendeur));
    ASSERT_TRUE(w.SetFlag(register_settings::kVentes, register_settings::kEcranParametre, true));
    ASSERT_TRUE(w.Commit());
  }
  static Chaine CodeVendeur(const std::vector<uint8_t>& v) {
    return Chaine(reinterpret_cast<const char*>(v.data() + CRepresentant::kCode));
  }
  // Whether a message recorded names `texte`.
  bool Message(const Chaine& texte) {
    for (const ERecordedMessage& m : dossier.Messages().Messages())
      if (Chaine(m.instruction).Find(texte) != -1 || Chaine(m.content).Find(texte) != -1) return true;
    return false;
  }
  static void Envoyer(QWidget* cible, QEvent::Type type) {
    if (type == QEvent::KeyPress) {
      QKeyEvent touche(type, Qt::Key_Shift, Qt::NoModifier);
      QApplication::sendEvent(cible, &touche);
      return;
    }
    const QPointF point(5, 5);
    QMouseEvent souris(type, point, cible->mapToGlobal(point), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                       type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(cible, &souris);
  }
  static std::string Lire(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
  }
  std::string Affichage() const { return DossierData() + "/affichage007.xml"; }
  std::string Theme() const { return Themes() + "/007.theme"; }

  DialoguesVie dialogues;
};

TEST_F(VieEcran, TheLockWaitsOnlyWithADelayAndTheLockKeyOn) {
  struct Cas {
    const char* verrous;
    int delai;
    bool attente;
  };
  for (const Cas& c : {Cas{"0", 30, false}, Cas{"1", 0, false}, Cas{"1", -5, false}, Cas{"1", 30, true}}) {
    Reglages(c.verrous, c.delai);
    CEcranVenteFrame* frame = Ouvrir();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetTimerVerrou()->isActive(), c.attente) << c.verrous << c.delai;
    // Input and a dialog's end start nothing without a delay.
    Envoyer(frame->GetReportArticles()->viewport(), QEvent::MouseMove);
    frame->ReprendreTimerVerrou(true, true);
    EXPECT_EQ(frame->GetTimerVerrou()->isActive(), c.attente) << c.verrous << c.delai;
    if (c.attente) {
      EXPECT_EQ(frame->GetTimerVerrou()->interval(), 30000);
      // Held by a dialog: input does not start it again; its end does.
      frame->RelancerTimerVerrou(false);
      EXPECT_FALSE(frame->GetTimerVerrou()->isActive());
      Envoyer(frame->GetReportArticles()->viewport(), QEvent::MouseMove);
      EXPECT_FALSE(frame->GetTimerVerrou()->isActive());
      frame->ReprendreTimerVerrou(true, true);
      EXPECT_TRUE(frame->GetTimerVerrou()->isActive());
    }
    delete frame;
  }
  EXPECT_EQ(dialogues.verrous, 0);
}

TEST_F(VieEcran, AfterTheDelayWithoutInputTheScreenLocksAndInputRestartsTheWait) {
  Reglages("1", 2);
  CEcranVenteFrame* frame = Ouvrir();
  ASSERT_NE(frame, nullptr);
  const QTimer* attente = frame->GetTimerVerrou();
  QWidget* grille = frame->GetReportArticles()->viewport();
  for (QEvent::Type type : {QEvent::MouseMove, QEvent::MouseButtonPress, QEvent::KeyPress}) {
    QTest::qWait(400);
    const int avant = attente->remainingTime();
    Envoyer(type == QEvent::KeyPress ? static_cast<QWidget*>(frame) : grille, type);
    EXPECT_GT(attente->remainingTime(), avant + 150) << type;
  }
  EXPECT_EQ(dialogues.verrous, 0);
  // No input: the lock after the delay; with an empty grid the salesperson
  // who unlocked becomes the ticket's at once.
  QTRY_COMPARE_WITH_TIMEOUT(dialogues.verrous, 1, 5000);
  EXPECT_TRUE(dialogues.attenteTenue);
  EXPECT_TRUE(attente->isActive());
  EXPECT_TRUE(frame->IsTimerVerrouActif());
  EXPECT_STREQ(CodeVendeur(frame->GetVendeur()), "VD");
  EXPECT_TRUE(frame->GetEtat().vendeurSuivant.IsEmpty());
}

TEST_F(VieEcran, AnotherSalespersonAtTheLockWaitsForTheNextTicketWhenTheGridHasRows) {
  AjouterArticle("PAIN", 1.5);
  // Message 7437 when the salesperson is asked at each ticket, else 7436.
  for (int saisir : {1, 0}) {
    Reglages("0", 0, saisir);
    CEcranVenteFrame* frame = Ouvrir();
    ASSERT_NE(frame, nullptr);
    dialogues.codeVerrou = "VD";
    frame->VerrouillerEcran();
    ASSERT_STREQ(CodeVendeur(frame->GetVendeur()), "VD");
    ASSERT_NE(frame->GetTicket().AjouterArticle("PAIN", 0, false, 0, 0, 0, 0), nullptr);
    dossier.Messages().Clear();
    // The same salesperson: nothing said.
    frame->VerrouillerEcran();
    EXPECT_TRUE(dossier.Messages().Messages().empty());
    EXPECT_TRUE(frame->GetEtat().vendeurSuivant.IsEmpty());
    dialogues.codeVerrou = "NR";
    frame->VerrouillerEcran();
    EXPECT_STREQ(frame->GetEtat().vendeurSuivant, "NR");
    EXPECT_STREQ(CodeVendeur(frame->GetVendeur()), "VD");
    ASSERT_EQ(dossier.Messages().Messages().size(), 1u);
    EXPECT_STREQ(dossier.Messages().Messages()[0].instruction, Chaine(saisir == 1 ? 7437u : 7436u, nullptr)) << saisir;
    // The next lock forgets it; the next ticket takes it.
    dialogues.codeVerrou = "VD";
    frame->VerrouillerEcran();
    EXPECT_TRUE(frame->GetEtat().vendeurSuivant.IsEmpty());
    dialogues.codeVerrou = "NR";
    frame->VerrouillerEcran();
    frame->GetTicket().NouveauTicket(false, false);
    EXPECT_STREQ(CodeVendeur(frame->GetVendeur()), "NR");
    delete frame;
  }
}

TEST_F(VieEcran, TheFirstTickHidesTheMainWindowAndAsksTheSalespersonWhenTheSettingsSaySo) {
  struct Cas {
    int saisir;
    bool parametrage;
    bool accepte;
    int demandes;
    bool reste;
  };
  for (const Cas& c : {Cas{0, false, true, 0, true}, Cas{1, false, true, 1, true}, Cas{2, false, false, 1, false},
                       Cas{1, true, false, 0, true}}) {
    Reglages("0", 0, c.saisir);
    dialogues.vendeurs = 0;
    dialogues.vendeurAccepte = c.accepte;
    principale->show();
    CEcranVenteFrame* frame = Ouvrir(c.parametrage);
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->GetTimerSeconde()->isActive());
    EXPECT_EQ(frame->GetTimerSeconde()->interval(), 1000);
    frame->OnTimerSeconde();
    EXPECT_FALSE(principale->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (c.reste) {
      ASSERT_EQ(CEcranVenteFrame::Instance(), frame) << c.saisir;
      EXPECT_TRUE(frame->isVisible());
      // Only the first tick asks.
      frame->OnTimerSeconde();
      delete frame;
    }
    EXPECT_EQ(CEcranVenteFrame::Instance(), nullptr) << c.saisir;
    EXPECT_EQ(dialogues.vendeurs, c.demandes) << c.saisir << c.parametrage;
    // The main window comes back with the screen gone.
    EXPECT_TRUE(principale->isVisible()) << c.saisir;
  }
}

// "Quitter" touched before the first tick, the salesperson login off: the
// tick that comes before the closed screen is gone neither shows it again
// nor hides the main window, and the screen goes.
TEST_F(VieEcran, QuitBeforeTheFirstTickClosesTheScreen) {
  Reglages("0", 0, 0);
  principale->show();
  QPointer<CEcranVenteFrame> frame = Ouvrir();
  ASSERT_NE(frame, nullptr);
  ASSERT_TRUE(frame->isVisible());
  frame->EnvoyerCommande(touches_fonctions::kQuitter);
  EXPECT_EQ(CEcranVenteFrame::Instance(), nullptr);
  ASSERT_FALSE(frame.isNull());
  EXPECT_FALSE(frame->isVisible());
  // The tick already due runs before the deferred deletion.
  frame->OnTimerSeconde();
  EXPECT_FALSE(frame->isVisible());
  EXPECT_TRUE(principale->isVisible());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QApplication::processEvents();
  EXPECT_TRUE(frame.isNull());
  EXPECT_EQ(CEcranVenteFrame::Instance(), nullptr);
  EXPECT_TRUE(principale->isVisible());
  EXPECT_TRUE(QApplication::topLevelWidgets().indexOf(frame.data()) < 0);
}

// Over a main window maximised (or full screen) that the window manager
// has yet to size, the screen opens at the screen's size at once, its
// keys where they stay; over a window of its own size, over that window.
TEST_F(VieEcran, TheScreenOpensAtItsFinalSizeOverAMainWindowStillToBeMaximised) {
  const QRect ecran = QGuiApplication::primaryScreen()->geometry();
  const QRect utile = QGuiApplication::primaryScreen()->availableGeometry();
  struct Cas {
    Qt::WindowState etat;
    QRect attendu;
  };
  for (const Cas& c : {Cas{Qt::WindowNoState, QRect()}, Cas{Qt::WindowMaximized, utile},
                       Cas{Qt::WindowFullScreen, ecran}}) {
    principale->hide();
    principale->setWindowState(Qt::WindowNoState);
    principale->setGeometry(40, 30, 1000, 700);
    // The state asked, the size not given yet.
    principale->setWindowState(c.etat);
    CEcranVenteFrame* frame = CEcranVenteFrame::OuvrirEcranVente(false, true);
    ASSERT_NE(frame, nullptr);
    const QRect attendu = c.attendu.isNull() ? principale->frameGeometry() : c.attendu;
    EXPECT_EQ(frame->geometry().size(), attendu.adjusted(4, 4, -4, -4).size()) << int(c.etat);
    Fermer();
  }
  principale->setWindowState(Qt::WindowNoState);
  principale->setGeometry(40, 30, 1000, 700);
  principale->show();
}

TEST_F(VieEcran, ASaleWithLinesKeepsTheScreenAnEmptyTicketIsClosedFirst) {
  AjouterArticle("PAIN", 1.5);
  CEcranVenteFrame* frame = Ouvrir();
  ASSERT_NE(frame, nullptr);
  CTicket& ticket = frame->GetTicket();
  ASSERT_NE(ticket.AjouterArticle("PAIN", 0, false, 0, 0, 0, 0), nullptr);
  dossier.Messages().Clear();
  EXPECT_FALSE(frame->close());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_EQ(CEcranVenteFrame::Instance(), frame);
  EXPECT_TRUE(ticket.IsTicketEnCours());
  EXPECT_EQ(ticket.GetNbLignes(), 1);
  ASSERT_EQ(dossier.Messages().Messages().size(), 1u);
  EXPECT_STREQ(dossier.Messages().Messages()[0].instruction, Chaine(4590u, nullptr));
  // A ticket taken back closes, lines or not.
  frame->SetTicketRepris(true);
  EXPECT_FALSE(frame->TicketEnCours(false));
  EXPECT_FALSE(ticket.IsTicketEnCours());
  frame->SetTicketRepris(false);
  // An open ticket without a line closes, then the screen.
  ticket.DemarrerTicket();
  ASSERT_TRUE(ticket.IsTicketEnCours());
  dossier.Messages().Clear();
  Fermer();
  EXPECT_TRUE(dossier.Messages().Messages().empty());
}

// A scale on this workstation: its program's folder, with the port the
// fake scale listens on, the register's settings and the company's option.
// The scale program is this one, which runs already.
struct BalanceDuPoste {
  FakeScale balance;
  QTemporaryDir dossierBalance;
  template <class Dossier>
  BalanceDuPoste(CRegisterSettings& settings, Dossier& dossier) {
    balance.answer = [](const QByteArray&) -> QByteArray { return "OK\r\n"; };
    EXPECT_TRUE(dossierBalance.isValid());
    SettingsFile::Touch(dossierBalance.filePath(QStringLiteral("bal.exe")));
    SettingsFile::Touch(dossierBalance.filePath(QStringLiteral("porttcp.cfg")), QByteArray::number(balance.Port()));
    namespace N = register_settings;
    CRegisterSettings::Writer w(settings);
    EXPECT_TRUE(w.SetFlag(N::kOpenScale, N::kActif, true));
    EXPECT_TRUE(w.Set(N::kOpenScale, N::kChemin, FromQString(dossierBalance.path())));
    // The delay the scale's program is given to start and to quit.
    EXPECT_TRUE(w.SetNumber(N::kOpenScale, N::kSleepLaunchBalExe, 1));
    EXPECT_TRUE(w.Commit());
    option = &DocumentsDossier::Record(dossier.Societe())[dict::Societe::BalanceOpenScale.offset];
    *option = 1;
    ERegValue(ERegKey(Chaine("Caisse\\Programmes"), EREG_ROOT_PROGRAM_MACHINE), Chaine("Balance"))
        .Set(Chaine(fs::read_symlink("/proc/self/exe").c_str()));
  }
  ~BalanceDuPoste() { *option = 0; }
  uint8_t* option = nullptr;
};

// A close asked while the opening screen waits for its scale (the link
// starts in a local event loop) is carried out once the link is up: the
// screen does not go from under its own opening. Going, it tells the
// scale's program to quit.
TEST_F(VieEcran, AScreenClosedWhileItsScaleStartsClosesOnceTheStartIsOver) {
  BalanceDuPoste poste(settings, dossier);
  QTimer::singleShot(0, [] {
    if (CEcranVenteFrame* ouvert = CEcranVenteFrame::Instance()) ouvert->close();
  });
  EXPECT_EQ(CEcranVenteFrame::OuvrirEcranVente(false, true), nullptr);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(CEcranVenteFrame::Instance(), nullptr);
  // The link had started in full, then was stopped.
  EXPECT_EQ(poste.balance.received, (std::vector<QByteArray>{"EPLCMD063\r\n", "EPLCMD018\r\n", "EPLCMD099\r\n"}));
}

// The scale's program is told to quit once, when the screen goes.
TEST_F(VieEcran, TheScaleProgramIsToldToQuitOnceWhenTheScreenGoes) {
  BalanceDuPoste poste(settings, dossier);
  CEcranVenteFrame* ecran = CEcranVenteFrame::OuvrirEcranVente(false, true);
  ASSERT_NE(ecran, nullptr);
  ASSERT_NE(ecran->GetTicket().GetBalance(), nullptr);
  const size_t demarrage = poste.balance.received.size();
  QPointer<CEcranVenteFrame> garde(ecran);
  ecran->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(garde.isNull());
  ASSERT_EQ(poste.balance.received.size(), demarrage + 1);
  EXPECT_EQ(poste.balance.received.back(), "EPLCMD099\r\n");
}

TEST_F(VieEcran, TheCustomerDisplayShowsTheClosingTextWhenASalesScreenGoes) {
  RegisterTillDevices();
  {
    CRegisterSettings::Writer w(settings);
    ASSERT_TRUE(w.Set(register_settings::kPeripheriques, register_settings::kAfficheur,
                      KeyText(kEssaiDisplay, "A").c_str()));
    ASSERT_TRUE(w.Commit());
  }
  ASSERT_NE(Ouvrir(), nullptr);
  auto* afficheur = static_cast<TillDisplay*>(GetLineDisplay(settings, true));
  ASSERT_NE(afficheur, nullptr);
  const int bienvenue = afficheur->shown;
  EXPECT_GE(bienvenue, 1);
  Fermer();
  EXPECT_EQ(afficheur->shown, bienvenue + 1);
  // The layout-edit mode leaves the display alone.
  ASSERT_NE(Ouvrir(true), nullptr);
  Fermer();
  EXPECT_EQ(afficheur->shown, bienvenue + 1);
}

TEST_F(VieEcran, TheLayoutFileAtClosingReadOnlySkippedUnwritableSaid) {
  Reglages("0", 0);
  // Written at the closing of the layout-edit mode.
  ASSERT_NE(Ouvrir(true), nullptr);
  Fermer();
  ASSERT_TRUE(fs::is_regular_file(Affichage()));
  ASSERT_TRUE(fs::is_regular_file(Theme()));

  // Read-only: left as it was, without a word.
  std::ofstream(Affichage(), std::ios::binary) << "<root><Divers/></root>";
  fs::permissions(Affichage(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  ASSERT_NE(Ouvrir(true), nullptr);
  dossier.Messages().Clear();
  Fermer();
  EXPECT_EQ(Lire(Affichage()), "<root><Divers/></root>");
  EXPECT_EQ(fs::status(Affichage()).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  EXPECT_TRUE(dossier.Messages().Messages().empty());
  fs::permissions(Affichage(), fs::perms::owner_write, std::filesystem::perm_options::add);

  // Not a file that can be written: message 6647 with its path.
  CEcranVenteFrame* frame = Ouvrir(true);
  ASSERT_NE(frame, nullptr);
  fs::remove(Affichage());
  fs::create_directory(Affichage());
  dossier.Messages().Clear();
  Fermer();
  EXPECT_TRUE(fs::is_directory(Affichage()));
  EXPECT_TRUE(Message(Chaine(Affichage().c_str())));
  fs::remove(Affichage());
  // Outside layout-edit mode nothing is written.
  ASSERT_NE(Ouvrir(), nullptr);
  Fermer();
  EXPECT_FALSE(fs::exists(Affichage()));
  frame = Ouvrir();
  EXPECT_FALSE(frame->EnregistrerFichierAffichage(false, Chaine(Affichage().c_str())));
  EXPECT_TRUE(frame->EnregistrerFichierAffichage(true, Chaine(Affichage().c_str())));
  EXPECT_TRUE(fs::is_regular_file(Affichage()));
}

TEST_F(VieEcran, AWriteFailingMidwayLeavesTheLayoutAndThemeFilesWhole) {
  Reglages("0", 0);
  ASSERT_NE(Ouvrir(true), nullptr);
  Fermer();
  const std::string affichage = Lire(Affichage()), theme = Lire(Theme());
  ASSERT_GT(affichage.size(), 16u);
  ASSERT_GT(theme.size(), 16u);
  ASSERT_NE(Ouvrir(true), nullptr);
  dossier.Messages().Clear();
  // No file may grow past 16 bytes while the screen closes.
  struct rlimit avant;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &avant), 0);
  void (*signal)(int) = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit limite = avant;
  limite.rlim_cur = 16;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limite), 0);
  CEcranVenteFrame::Instance()->close();
  setrlimit(RLIMIT_FSIZE, &avant);
  std::signal(SIGXFSZ, signal);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(Lire(Affichage()), affichage);
  EXPECT_EQ(Lire(Theme()), theme);
  EXPECT_TRUE(Message(Chaine(Affichage().c_str())));
  // No half-written file left beside them.
  for (const std::string& dossierFichier : {DossierData(), Themes()})
    for (const fs::directory_entry& e : fs::directory_iterator(dossierFichier))
      EXPECT_NE(e.path().filename().string()[0], '.') << e.path();
}

TEST_F(VieEcran, TheThemeAndLayoutWrittenAtClosingComeBackAtTheNextOpening) {
  Reglages("0", 0);
  const ERegKey articles = screen_store::PaneKey("Articles");
  CEcranVenteFrame* frame = Ouvrir(true);
  ASSERT_NE(frame, nullptr);
  ASSERT_TRUE(articles["Bouton Couleur"].Set(0x123456u));
  frame->OnAfficherPane(CEcranVenteFrame::kPaneListeArticles);
  frame->OnAfficherPane(CEcranVenteFrame::kPaneRayons);
  Fermer();
  const std::string theme = Lire(Theme());
  ASSERT_EQ(theme.rfind("@", 0), 0u);
  // Only under the register's own name.
  size_t fichiers = 0;
  for (const fs::directory_entry& e : fs::directory_iterator(Themes())) fichiers += e.path().filename() == "007.theme";
  EXPECT_EQ(fichiers, 1u);
  EXPECT_EQ(std::distance(fs::directory_iterator(Themes()), fs::directory_iterator()), 1);

  // The store changed behind the screen: the file is what the next opening
  // applies, through the same checks as any theme file.
  ASSERT_TRUE(articles["Bouton Couleur"].Set(0x654321u));
  ERegKey("DockingPaneLayouts\\EditorLayout").Delete();
  dossier.Messages().Clear();
  frame = Ouvrir();
  ASSERT_NE(frame, nullptr);
  EXPECT_TRUE(dossier.Messages().Messages().empty());
  EXPECT_EQ(articles["Bouton Couleur"].Get(0u), 0x123456u);
  EXPECT_TRUE(frame->IsPaneOuvert(CEcranVenteFrame::kPaneListeArticles));
  EXPECT_FALSE(frame->IsPaneOuvert(CEcranVenteFrame::kPaneRayons));
  // The layout saved is applied again over a change; without one nothing
  // changes.
  frame->OnAfficherPane(CEcranVenteFrame::kPaneRayons);
  EXPECT_TRUE(frame->RestaurerDisposition());
  EXPECT_FALSE(frame->IsPaneOuvert(CEcranVenteFrame::kPaneRayons));
  ERegKey("DockingPaneLayouts\\EditorLayout").Delete();
  frame->OnAfficherPane(CEcranVenteFrame::kPaneRayons);
  EXPECT_FALSE(frame->RestaurerDisposition());
  EXPECT_TRUE(frame->IsPaneOuvert(CEcranVenteFrame::kPaneRayons));
}

// The print switch comes back at the next screen, through the settings
// file; the unit-price one is written only for a user who may change unit
// prices, and a screen that changed nothing leaves the file as it was.
TEST_F(VieEcran, TheSwitchesComeBackAfterAClose) {
  Reglages("0", 0);
  {
    CRegisterSettings::Writer w(settings);
    ASSERT_TRUE(w.SetBoolean(register_settings::kVentes, register_settings::kSaisiePrixUnitaire, true));
    ASSERT_TRUE(w.Commit());
  }
  const std::string fichier = settings.GetPath().GetString();
  const std::string avant = Lire(fichier);
  ASSERT_TRUE(Ouvrir()->IsImprimerTicket());
  Fermer();
  EXPECT_EQ(Lire(fichier), avant);

  // Without right 256 the screen starts without unit-price entry, and the
  // file keeps the user's choice.
  EWistral::SetCurrentUserAsking("NR", [](int droit) { return droit != 256; }, false);
  CEcranVenteFrame* frame = Ouvrir();
  EXPECT_FALSE(frame->IsSaisiePrixUnitaire());
  frame->EnvoyerCommande(touches_fonctions::kAImprimer);
  ASSERT_FALSE(frame->IsImprimerTicket());
  Fermer();
  EXPECT_FALSE(settings.GetModeImprimerTicket());
  EXPECT_TRUE(settings.GetSaisiePrixUnitaire());
  EWistral::ResetCurrentUser();

  frame = Ouvrir();
  EXPECT_FALSE(frame->IsImprimerTicket());
  EXPECT_TRUE(frame->IsSaisiePrixUnitaire());
  frame->EnvoyerCommande(touches_fonctions::kAImprimer);
  {
    // Another writer while the screen is open: what it stored is kept.
    CRegisterSettings autre;
    ASSERT_TRUE(autre.Open(Chaine(fichier.c_str())));
    CRegisterSettings::Writer w(autre);
    ASSERT_TRUE(w.SetFlag(register_settings::kVentes, register_settings::kCodePostalVente, true));
    ASSERT_TRUE(w.Commit());
  }
  Fermer();
  CRegisterSettings relu;
  ASSERT_TRUE(relu.Open(Chaine(fichier.c_str())));
  EXPECT_TRUE(relu.GetModeImprimerTicket());
  EXPECT_TRUE(relu.GetCodePostalVente());
  EXPECT_TRUE(relu.GetSaisiePrixUnitaire());
  EXPECT_TRUE(Ouvrir()->IsImprimerTicket());
}

}  // namespace VieEcranTest
