// The payments-entry window offscreen over a dossier: its two lists and
// totals, the commands as the selections allow them, "Régler" and
// "Supprimer" run from the window, the refusals at the opening and what
// they leave, the entry command's flag, and the customers with an open
// ticket.
#include "register/payment/CFOSaisieReglements.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <QFile>
#include <QTemporaryDir>

#include "data/CLockDossier.h"
#include "framework/plandor/ObjLib.h"
#include "reports/framework/COptionDocumentPages.h"
#include "reports/payments/PrintPaiements.h"
#include "ui/controls/CTriVariableCombo.h"
#include "tests/fixtures/PdfText.h"
#include "register/payment/CReglerTicket.h"
#include "tests/register/payment/settlement/SettlementDossier.h"
#include "ui/grid/CGridCtrl.h"
#include "ui/grid/CGridData.h"
#include "ui/browse/CBrowseGridMethodTables.h"
#include "ui/browse/CBrowseViewTralon.h"
#include "ui/views/CFichiersDoc.h"
#include "ui/views/CFichiersDocTemplate.h"
#include <QMdiArea>
#include <QMdiSubWindow>
#include <map>
#include <set>
#include "tests/fixtures/ScopedEnv.h"

namespace SaisieReglementsVueTest {

using D = SettlementDossier;
using V = CFOSaisieReglements;

class SaisieReglementsVueTest : public ::testing::Test {
 protected:
  void TearDown() override {
    delete V::Instance();
    V::SetSaisieEnCours(false);
  }
  // Selects `lignes` of `grille`, in that order, as Ctrl+clicks would.
  static void Selectionner(CGridCtrl* grille, std::vector<int> lignes) {
    grille->clearSelection();
    for (int l : lignes) {
      const QModelIndex i = grille->model()->index(l, 0);
      grille->selectionModel()->setCurrentIndex(i, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    QApplication::processEvents();
  }
  static bool Active(V& v, int id) { return v.Action(id)->isEnabled(); }
  static long PositionC1() {
    CClient clients;
    char cle[CClient::kCodeSize] = "C1";
    return clients.GetEqual(0, cle, sizeof cle);
  }
  // Settings of their own: the window placements these tests save would
  // otherwise meet those of tests run at the same time in other processes.
  QTemporaryDir reglagesPropres;
  ScopedEnv racinePropre{"TRALON_SETTINGS_ROOT", reglagesPropres.path().toUtf8().constData()};
  D dossier;
};

TEST_F(SaisieReglementsVueTest, ListsTheCustomersTicketsWithTheTotalsAndEnablesTheCommandsBySelection) {
  D::Ouvert(1, 30);
  D::Ouvert(2, 20);
  D::Ouvert(3, -5);
  D::Ouvert(4, 99, 6000, 0, "C2");
  V* v = V::Ouvrir(Chaine("C1"), nullptr);
  ASSERT_TRUE(v);
  EXPECT_TRUE(V::IsSaisieEnCours());
  EXPECT_EQ(v->windowTitle(), ToQString(v->GetModele().GetTitre()));
  CGridCtrl* tickets = v->GetGrilleTickets();
  ASSERT_EQ(tickets->model()->rowCount(), 3);
  ASSERT_GE(tickets->GetDataSource()->GetColumnCount(), 4);
  EXPECT_EQ(tickets->GetDataSource()->GetColumn(0)->fieldId, 17414u) << "the default columns";
  EXPECT_EQ(v->GetTotalRestant()->text(), QStringLiteral("45.00"));
  EXPECT_EQ(v->GetTotalPointe()->text(), QStringLiteral("0.00"));
  for (int id : {V::cmdRegler, V::cmdAvance, V::cmdSupprimer, V::cmdDetails}) EXPECT_FALSE(Active(*v, id)) << id;
  EXPECT_TRUE(Active(*v, V::cmdProprietesTickets));

  struct Cas {
    std::vector<int> lignes;
    const char* total;
    bool avance;
  } cas[] = {
      {{0}, "30.00", true},
      {{1, 0}, "50.00", true},
      {{0, 1, 2}, "45.00", false},  // a refund among them
      {{2}, "-5.00", false},
  };
  for (const Cas& c : cas) {
    Selectionner(tickets, c.lignes);
    EXPECT_EQ(v->GetTotalPointe()->text(), QString::fromLatin1(c.total)) << c.total;
    EXPECT_TRUE(Active(*v, V::cmdRegler)) << c.total;
    EXPECT_EQ(Active(*v, V::cmdAvance), c.avance) << c.total;
  }
  // The grid's menu follows the same rules.
  Selectionner(tickets, {2});
  emit v->MenuTickets()->aboutToShow();
  std::map<int, bool> menu;
  for (QAction* a : v->MenuTickets()->actions())
    if (!a->isSeparator()) menu[a->data().toInt()] = a->isEnabled();
  EXPECT_EQ(menu, (std::map<int, bool>{{V::cmdRegler, true}, {V::cmdAvance, false}, {V::cmdProprietesTickets, true}}));
}

TEST_F(SaisieReglementsVueTest, SettlesFromTheWindowAndUndoesTheSelectedPayment) {
  const long t1 = D::Ouvert(1, 30), t2 = D::Ouvert(2, 20);
  V* v = V::Ouvrir(Chaine("C1"), nullptr);
  ASSERT_TRUE(v);
  Selectionner(v->GetGrilleTickets(), {0, 1});
  bool vu = false;
  QTimer::singleShot(0, [&vu] {
    auto* d = dynamic_cast<CReglerTicket*>(QApplication::activeModalWidget());
    ASSERT_TRUE(d);
    vu = true;
    d->GetMode()->setCurrentIndex(d->GetMode()->findData(QStringLiteral("CHQ")));
    QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("ctl1")), Qt::LeftButton);
  });
  v->Executer(V::cmdRegler);
  EXPECT_TRUE(vu);
  EXPECT_DOUBLE_EQ(D::Reste(t1), 0);
  EXPECT_DOUBLE_EQ(D::Reste(t2), 0);
  // Refreshed: no ticket left, the payment listed, nothing selected.
  EXPECT_EQ(v->GetGrilleTickets()->model()->rowCount(), 0);
  EXPECT_EQ(v->GetTotalRestant()->text(), QStringLiteral("0.00"));
  ASSERT_EQ(v->GetGrillePaiements()->model()->rowCount(), 1);
  EXPECT_FALSE(Active(*v, V::cmdRegler));
  EXPECT_FALSE(Active(*v, V::cmdSupprimer));
  Selectionner(v->GetGrillePaiements(), {0});
  EXPECT_TRUE(Active(*v, V::cmdSupprimer));
  EXPECT_TRUE(Active(*v, V::cmdDetails));
  // Not confirmed: nothing goes.
  dossier.Messages().QueueAnswer(EAppServices::kIdNo);
  v->Executer(V::cmdSupprimer);
  EXPECT_EQ(D::Paiements().size(), 1u);
  EXPECT_EQ(v->GetGrillePaiements()->model()->rowCount(), 1);
  dossier.Messages().QueueAnswer(EAppServices::kIdYes);
  v->Executer(V::cmdSupprimer);
  EXPECT_TRUE(D::Paiements().empty());
  EXPECT_DOUBLE_EQ(D::Reste(t1), 30);
  EXPECT_DOUBLE_EQ(D::Reste(t2), 20);
  EXPECT_EQ(v->GetGrilleTickets()->model()->rowCount(), 2);
  EXPECT_EQ(v->GetGrillePaiements()->model()->rowCount(), 0);
  EXPECT_EQ(v->GetTotalRestant()->text(), QStringLiteral("50.00"));
}

TEST_F(SaisieReglementsVueTest, TheOpeningIsRefusedWhileTheCustomerOrTheRemittanceIsHeldAndLeavesNothing) {
  D::Ouvert(1, 30);
  const auto client = [] {
    static CClient clients;
    char cle[CClient::kCodeSize] = "C1";
    const long pos = clients.GetEqual(0, cle, sizeof cle);
    return pos >= 0 && clients.Lock(pos, false) >= 0;
  };
  {
    OtherStation autre(dossier.Folder(), client);
    ASSERT_TRUE(autre.IsReady());
    V::SetSaisieEnCours(true);
    EXPECT_FALSE(V::OuvrirSelection({PositionC1()}, nullptr));
    EXPECT_FALSE(V::IsSaisieEnCours());
    EXPECT_FALSE(V::Instance());
    ASSERT_FALSE(dossier.Messages().Messages().empty());
    Chaine attendu;
    attendu.Format(Texte(CSaisieReglementsModele::kMsgFicheUtilisee).GetString(), "C1");
    const ERecordedMessage& dit = dossier.Messages().Messages().back();
    EXPECT_TRUE(dit.instruction == attendu || dit.content == attendu) << dit.instruction.GetString();
  }
  {
    OtherStation remise(dossier.Folder(), [] {
      static std::unique_ptr<CLockDossier> fichier;
      fichier = CSaisieReglementsModele::OuvrirVerrou(CSaisieReglementsModele::kMotRemise);
      return fichier != nullptr;
    });
    ASSERT_TRUE(remise.IsReady());
    V::SetSaisieEnCours(true);
    EXPECT_FALSE(V::OuvrirSelection({PositionC1()}, nullptr));
    EXPECT_FALSE(V::IsSaisieEnCours());
    EXPECT_FALSE(V::Instance());
    EXPECT_EQ(dossier.Messages().Messages().back().content, Texte(CSaisieReglementsModele::kMsgRemiseEnCours));
  }
  // Neither refusal kept a lock: the window opens, and holds the customer
  // and the entry's lock file until it goes.
  V* v = V::Ouvrir(Chaine("C1"), nullptr);
  ASSERT_TRUE(v);
  const auto entree = [] {
    static std::unique_ptr<CLockDossier> fichier;
    fichier = CSaisieReglementsModele::OuvrirVerrou(CSaisieReglementsModele::kMotReglements);
    return fichier != nullptr;
  };
  EXPECT_FALSE(OtherStation(dossier.Folder(), client).IsReady());
  EXPECT_FALSE(OtherStation(dossier.Folder(), entree).IsReady());
  v->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(V::Instance());
  EXPECT_FALSE(V::IsSaisieEnCours());
  EXPECT_TRUE(OtherStation(dossier.Folder(), client).IsReady());
  EXPECT_TRUE(OtherStation(dossier.Folder(), entree).IsReady());
}

// The payments report's models from the program's folder, its PDF in a
// temporary folder of its own (one for the process: the program keeps the
// folder it found first).
struct SortiePaiements {
  SortiePaiements() : bibliotheque(FromQString(modeles.path()), "FR") {
    SPrintOption::GetServices().modelLibrary = [this] { return &bibliotheque; };
    static QTemporaryDir temporaire;
    qputenv("TMPDIR", temporaire.path().toUtf8());
    pdf = ToQString(GetTempPdfPath(Chaine(SPrintPaiement::kTitre)));
    QFile::remove(pdf);
  }
  ~SortiePaiements() {
    SPrintOption::GetServices().modelLibrary = avant;
    qputenv("TMPDIR", tmpAvant);
  }
  QString Texte() const { return QFile::exists(pdf) ? PdfText(pdf) : QString(); }
  QTemporaryDir modeles;
  ObjLib bibliotheque;
  std::function<ObjLib*()> avant = SPrintOption::GetServices().modelLibrary;
  QByteArray tmpAvant = qgetenv("TMPDIR");
  QString pdf;
};

// "Imprimer": the customer's register payments, each with the tickets it
// paid and what it gave each, their total; another customer's
// payment stays out, and a cancelled dialog prints nothing.
TEST_F(SaisieReglementsVueTest, PrintsTheCustomersPaymentsWithTheTicketsTheyPaid) {
  SortiePaiements sortie;
  D::Ouvert(7001, 30);
  D::Ouvert(7002, 20);
  D::Ouvert(7003, 15.5);
  D::Ouvert(7009, 40, 6000, 0, "C2");
  {
    CClient clients;
    clients.InitBuffer();
    RecordPutText(D::Record(clients), CClient::kCode, CClient::kCodeSize, "C2");
    ASSERT_GE(clients.Insert(), 0);
  }
  bool focus = false;
  {
    CSaisieReglementsModele autre(Chaine("C2"));
    autre.Actualiser();
    autre.SelectionnerTickets({0});
    ASSERT_TRUE(autre.Regler(Chaine("ESP"), D::Jour(), Chaine("Autre client"), focus));
  }
  V* v = V::Ouvrir(Chaine("C1"), nullptr);
  ASSERT_TRUE(v);
  v->GetModele().SelectionnerTickets({0, 1});
  ASSERT_TRUE(v->GetModele().Regler(Chaine("CHQ"), D::Jour(), Chaine("Deux tickets"), focus));
  v->GetModele().Actualiser();
  v->GetModele().SelectionnerTickets({0});
  ASSERT_TRUE(v->GetModele().Regler(Chaine("ESP"), D::Jour(), Chaine("Un ticket"), focus));
  v->Actualiser();
  EXPECT_FALSE(Active(*v, V::cmdImprimer)) << "no payment selected";
  Selectionner(v->GetGrillePaiements(), {0});
  ASSERT_TRUE(Active(*v, V::cmdImprimer));

  const auto imprimer = [&](int commande) {
    bool vu = false;
    QTimer::singleShot(0, [&] {
      auto* d = dynamic_cast<CPrintPaiements*>(QApplication::activeModalWidget());
      ASSERT_TRUE(d);
      vu = true;
      if (commande)
        d->OnCommand(commande);
      else
        d->reject();
    });
    v->Executer(V::cmdImprimer);
    EXPECT_TRUE(vu);
  };
  imprimer(0);
  EXPECT_FALSE(QFile::exists(sortie.pdf));
  imprimer(25161);
  const QString texte = sortie.Texte();
  const auto at = [&texte](const char* t) { return texte.indexOf(QString::fromUtf8(t)); };
  EXPECT_GE(at("Paiements"), 0) << texte.toStdString();
  EXPECT_GE(at("Deux tickets"), 0) << texte.toStdString();
  EXPECT_GT(at("7001"), at("Deux tickets"));
  EXPECT_GT(at("7002"), at("7001"));
  EXPECT_GT(at("Un ticket"), at("7002"));
  EXPECT_GT(at("7003"), at("Un ticket"));
  EXPECT_GE(at("50.00"), 0) << texte.toStdString();
  EXPECT_GE(at("65.50"), 0) << "the total: " << texte.toStdString();
  EXPECT_LT(at("7009"), 0) << texte.toStdString();
  EXPECT_LT(at("Autre client"), 0) << texte.toStdString();
}

// Sorted by payment mode, the payments of each mode come together with
// their total after them, then the total of all.
TEST_F(SaisieReglementsVueTest, ThePaymentsReportGroupsByTheModeItIsSortedBy) {
  SortiePaiements sortie;
  D::Ouvert(7001, 30);
  D::Ouvert(7002, 20);
  D::Ouvert(7003, 15.5);
  bool focus = false;
  for (const char* mode : {"CHQ", "ESP", "CHQ"}) {
    CSaisieReglementsModele m(Chaine("C1"));
    m.Actualiser();
    m.SelectionnerTickets({0});
    ASSERT_TRUE(m.Regler(Chaine(mode), D::Jour(), Chaine(mode), focus)) << mode;
  }
  CClient clients;
  char cle[CClient::kCodeSize] = "C1";
  const long client = clients.GetEqual(0, cle, sizeof cle);
  ASSERT_GE(client, 0);
  clients.Unlock();
  ASSERT_TRUE(ImprimerPaiements({static_cast<int32_t>(client)}, nullptr, [](CPrintPaiements& d) {
    d.show();
    QApplication::processEvents();
    // The order the page's sort combo offers by origin and mode.
    CTriVariableCombo* tri = d.GetPagePaiement()->GetSortCombo();
    EXPECT_TRUE(tri);
    for (int i = 0; tri && i < tri->count(); ++i) {
      const EIxIndex* index = tri->GetIndex(i);
      // The customer is fixed by the selection: the mode comes after it.
      if (index && index->Fields().size() >= 3 && index->Fields()[2] == SPrintPaiement::kGroupeMode) {
        tri->setCurrentIndex(i);
        break;
      }
    }
    EXPECT_EQ(tri->GetSelectedIndex() ? tri->GetSelectedIndex()->Fields().at(2) : 0u, SPrintPaiement::kGroupeMode);
    d.OnCommand(25161);
    return d.GetOutputCommand();
  }));
  const QString texte = sortie.Texte();
  const auto at = [&texte](const char* t) { return texte.indexOf(QString::fromUtf8(t)); };
  ASSERT_GE(at("7001"), 0) << texte.toStdString();
  EXPECT_GT(at("7003"), at("7001")) << texte.toStdString();
  EXPECT_GT(at("45.50"), at("7003")) << "the cheques' total: " << texte.toStdString();
  EXPECT_GT(at("7002"), at("45.50")) << texte.toStdString();
  EXPECT_GT(at("65.50"), at("7002")) << texte.toStdString();
}

TEST_F(SaisieReglementsVueTest, TheWindowOpensWhereItWasClosed) {
  D::Ouvert(1, 30);
  V* v = V::Ouvrir(Chaine("C1"), nullptr);
  ASSERT_TRUE(v);
  const QRect ailleurs(37, 41, 700, 380);
  v->setGeometry(ailleurs);
  v->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_FALSE(V::Instance());
  v = V::Ouvrir(Chaine("C1"), nullptr);
  ASSERT_TRUE(v);
  EXPECT_EQ(v->geometry(), ailleurs);
  // Left partly beyond this screen (kept on a larger one): it opens whole
  // on this one.
  const QRect zone = v->screen()->availableGeometry();
  v->setGeometry(zone.right() - 100, zone.bottom() - 50, 700, 380);
  v->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  v = V::Ouvrir(Chaine("C1"), nullptr);
  ASSERT_TRUE(v);
  EXPECT_TRUE(zone.contains(v->geometry())) << v->geometry().x() << "," << v->geometry().y();
  EXPECT_EQ(v->geometry().size(), QSize(700, 380));
}

// The entry command asks the next customers list made for the payments
// entry, opens the list, posts the list's command, and then does nothing
// while the flag holds. A list only brought up (already open) leaves no
// request behind for a later one.
TEST_F(SaisieReglementsVueTest, TheEntryCommandOpensTheListPostsItsCommandAndRunsOnceAtATime) {
  QTemporaryDir reglages;
  ScopedEnv racine("TRALON_SETTINGS_ROOT", reglages.path().toUtf8().constData());
  for (const bool listeFaite : {true, false}) {
    V::SetSaisieEnCours(false);
    int listes = 0, postes = 0;
    bool saisieFO = false;
    const auto liste = [&] {
      ++listes;
      if (listeFaite) saisieFO = CBrowseGridMethodClients(nullptr).IsSaisieFO();
    };
    const auto poster = [&postes] { ++postes; };
    V::Commande(liste, poster);
    EXPECT_EQ(listes, 1) << listeFaite;
    EXPECT_EQ(postes, 1) << listeFaite;
    EXPECT_EQ(saisieFO, listeFaite);
    EXPECT_TRUE(V::IsSaisieEnCours()) << "set even before a window opens";
    EXPECT_FALSE(CBrowseGridMethodClients::SaisieFO().GetBool(true)) << listeFaite;
    EXPECT_FALSE(CBrowseGridMethodClients(nullptr).IsSaisieFO()) << listeFaite;
    V::Commande(liste, poster);
    EXPECT_EQ(listes, 1) << "while the flag holds the command does nothing";
    EXPECT_EQ(postes, 1);
    EXPECT_FALSE(CBrowseGridMethodClients::SaisieFO().GetBool(true));
  }
}

// The list's command opens the window of the one customer selected; none
// or two selected, nothing, and the flag keeps its value.
TEST_F(SaisieReglementsVueTest, TheListsCommandOpensTheWindowOfTheOneCustomerSelected) {
  D::Ouvert(1, 30);
  CClient clients;
  char cle[CClient::kCodeSize] = "C1";
  const long c1 = clients.GetEqual(0, cle, sizeof cle);
  ASSERT_GE(c1, 0);
  clients.InitBuffer();
  RecordPutText(D::Record(clients), CClient::kCode, CClient::kCodeSize, "C2");
  const long c2 = clients.Insert();
  ASSERT_GE(c2, 0);
  clients.Unlock();
  for (const std::vector<long>& choisis : {std::vector<long>{}, std::vector<long>{c1, c2}}) {
    V::SetSaisieEnCours(true);
    EXPECT_FALSE(V::OuvrirSelection(choisis, nullptr)) << choisis.size();
    EXPECT_TRUE(V::IsSaisieEnCours()) << choisis.size();
    EXPECT_FALSE(V::Instance());
  }
  EXPECT_TRUE(dossier.Messages().Messages().empty());
  V* v = V::OuvrirSelection({c1}, nullptr);
  ASSERT_TRUE(v);
  EXPECT_EQ(V::Instance(), v);
  EXPECT_EQ(v->GetModele().GetCodeClient(), Chaine("C1"));
  EXPECT_EQ(v->GetGrilleTickets()->model()->rowCount(), 1);
}

TEST_F(SaisieReglementsVueTest, TheCustomersFilterKeepsThoseWithAnOpenTicket) {
  D::Ouvert(1, 30, 6000, 0, "C2");
  D::Ouvert(2, 0);  // C1: paid
  const long transforme = D::Ouvert(3, 40);
  {
    GDataTable pieces(CPiece::kTableId);
    ASSERT_GE(pieces.RePos(transforme), 0);
    D::Record(pieces)[CPiece::kTypeTransfert] = 23;
    ASSERT_GE(pieces.Update(transforme), 0);
  }
  CClient clients;
  clients.InitBuffer();
  RecordPutText(D::Record(clients), CClient::kCode, CClient::kCodeSize, "C2");
  ASSERT_GE(clients.Insert(), 0);
  int32_t valeur = 1;
  clients.SetFilter(&valeur, CClient::kFiltreEnCompte);
  std::vector<std::string> codes;
  for (long p = clients.GetFirst(0); p >= 0; p = clients.GetNext())
    codes.emplace_back(reinterpret_cast<const char*>(D::Record(clients) + CClient::kCode));
  EXPECT_EQ(codes, std::vector<std::string>{"C2"});
  D::Ouvert(4, -5);  // a refund due is open too
  codes.clear();
  for (long p = clients.GetFirst(0); p >= 0; p = clients.GetNext())
    codes.emplace_back(reinterpret_cast<const char*>(D::Record(clients) + CClient::kCode));
  EXPECT_EQ(codes, (std::vector<std::string>{"C1", "C2"}));
}

// The customers list made for the payments entry shows under "En compte"
// the customers with an open ticket, all of them under "Tous"; the next
// list made is the usual one.
TEST_F(SaisieReglementsVueTest, TheCustomersListOfTheEntryShowsThoseWithAnOpenTicket) {
  QTemporaryDir reglages;
  ScopedEnv racine("TRALON_SETTINGS_ROOT", reglages.path().toUtf8().constData());
  D::Ouvert(1, 30, 6000, 0, "C2");
  D::Ouvert(2, 0);  // C1's only ticket is paid
  std::map<std::string, long> positions;
  for (const char* code : {"C2", "C3"}) {
    CClient clients;
    clients.InitBuffer();
    RecordPutText(D::Record(clients), CClient::kCode, CClient::kCodeSize, code);
    positions[code] = clients.Insert();
    ASSERT_GE(positions[code], 0);
    clients.Unlock();
  }
  QMdiArea zone;
  zone.resize(900, 700);
  zone.show();
  CFichiersDocTemplate listes(
      CFichiersDocTemplate::IDR_FICHES, &zone,
      [](uint32_t id) -> std::unique_ptr<GDataTable> {
        if (id == CClient::kTableId) return std::make_unique<CClient>();
        return std::make_unique<GDataTable>(static_cast<int>(id));
      },
      [] { return new CBrowseViewTralon; });
  const auto ouvrir = [&listes] {
    CFichiersDoc* document = listes.OpenDocumentFile(CClient().GetRubric()->GetDDFName());
    return document ? document->FindView<CBrowseViewTralon>() : nullptr;
  };
  const auto codes = [](CBrowseViewTralon* liste) {
    std::set<std::string> vus;
    CClient clients;
    for (long position : liste->GetGrid()->GetDataSource()->GetRowPositions())
      if (position >= 0 && clients.RePos(position, true) == position)
        vus.insert(reinterpret_cast<const char*>(D::Record(clients) + CClient::kCode));
    return vus;
  };
  CBrowseGridMethodClients::SaisieFO().SetBool(true);
  CBrowseViewTralon* liste = ouvrir();
  ASSERT_TRUE(liste);
  EXPECT_FALSE(CBrowseGridMethodClients::SaisieFO().GetBool(true)) << "the request is taken";
  QComboBox* filtre = liste->GetMethod()->GetFilterCombo();
  ASSERT_TRUE(filtre);
  ASSERT_EQ(filtre->count(), 2);
  EXPECT_EQ(filtre->itemText(0), QStringLiteral("Tous"));
  EXPECT_EQ(filtre->currentText(), QStringLiteral("En compte"));
  EXPECT_EQ(codes(liste), (std::set<std::string>{"C2"}));
  filtre->setCurrentIndex(0);
  EXPECT_EQ(codes(liste), (std::set<std::string>{"C1", "C2", "C3", "DIV001"}));
  filtre->setCurrentIndex(1);
  EXPECT_EQ(codes(liste), (std::set<std::string>{"C2"}));
  for (QMdiSubWindow* fenetre : zone.subWindowList()) fenetre->close();
  for (int i = 0; i < 3; ++i) {
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  ASSERT_TRUE(zone.subWindowList().empty());

  liste = ouvrir();
  ASSERT_TRUE(liste);
  filtre = liste->GetMethod()->GetFilterCombo();
  ASSERT_TRUE(filtre);
  EXPECT_NE(filtre->currentText(), QStringLiteral("En compte"));
  EXPECT_EQ(filtre->findText(QStringLiteral("En compte")), -1);
  EXPECT_EQ(codes(liste), (std::set<std::string>{"C1", "C2", "C3", "DIV001"}));
}

}  // namespace SaisieReglementsVueTest
