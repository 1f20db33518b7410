// The payments windows of a customer and of a supplier without a screen:
// their tabs and period, their totals and what these allow, the question
// of a new payment that one due date matches, the refusals of a deletion,
// and the customer or the remittance held on another station.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QMdiArea>
#include <QMessageBox>
#include <QPointer>
#include <QTabBar>
#include <QTimer>
#include <QtTest/QTest>
#include <algorithm>
#include <memory>

#include "base/ELockFile.h"
#include "business/documents/CModeRegl.h"
#include "business/documents/SaisieReglements.h"
#include "business/parties/CFourn.h"
#include "business/payments/CReglementsTiers.h"
#include "data/EAppServices.h"
#include "dict/Paiement.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "framework/qt/QtText.h"
#include "framework/quenti/EIBAN.h"
#include "framework/wistral/EWistral.h"
#include "management/payments/CReglementsClientView.h"
#include "management/payments/CRemiseBqView.h"
#include "tests/business/company/CurrencyFixtures.h"
#include "tests/business/company/OffscreenApp.h"
#include "tests/management/payments/PaymentsWindowsFixture.h"
#include "ui/controls/CDateEdit.h"
#include "ui/controls/GEditCombo.h"
#include "ui/views/CFichiersDoc.h"
#include "ui/views/CFichiersDocTemplate.h"

namespace {

class ReglementsVue : public ::testing::Test {
 protected:
  // The period combo's custom period, in its list without "Toutes".
  static constexpr unsigned kPersonnalisee = 16;
  void SetUp() override {
    OffscreenApp();
    m_zone = std::make_unique<QMdiArea>();
    ASSERT_TRUE(dossier.IsReady());
    ModeRegl("CHQ", 1);
    ModeRegl("ECA", CModeRegl::natEcart);
    ERegKey(Chaine("Règlements Clients")).Delete();
    ERegKey(Chaine("Règlements Fourn.")).Delete();
  }
  static void ModeRegl(const char* code, uint8_t type) {
    CModeRegl modes;
    modes.InitBuffer();
    auto* m = static_cast<uint8_t*>(modes.GetBuffer());
    std::strcpy(reinterpret_cast<char*>(m + CModeRegl::kCode), code);
    m[CModeRegl::kNature] = type;
    modes.Insert();
  }
  static long Client() {
    CClient clients;
    char code[CClient::kCodeSize] = "C1";
    return clients.GetEqual(0, code, sizeof code);
  }
  // The window opened on customer C1 (or supplier F1), as its list opens it.
  // `tours`: the turns of the event loop given to it once open.
  template <class Vue>
  Vue* Ouvrir(uint32_t table, long position, int tours = 10) {
    m_fiches = std::make_unique<CFichiersDocTemplate>(
        CFichiersDocTemplate::IDR_FICHES, m_zone.get(),
        [](uint32_t t) -> std::unique_ptr<GDataTable> {
          if (t == CFourn::kTableId) return std::make_unique<CFourn>();
          return std::make_unique<CClient>();
        },
        CViewFactory());
    CFichiersDoc* document = m_fiches->OpenFiche(table, [] { return new Vue; }, position);
    for (int i = 0; i < tours; ++i) QApplication::processEvents();
    return document ? document->FindView<Vue>() : nullptr;
  }
  static void Modifier(long pos, const std::function<void(uint8_t*)>& changer) {
    CPaiement paiements;
    ASSERT_GE(paiements.RePos(pos), 0);
    changer(static_cast<uint8_t*>(paiements.GetBuffer()));
    ASSERT_GE(paiements.Update(pos), 0);
  }
  // The period (and the tab, when given) the window opens on, as saved:
  // the dates and the period combo's choice "Personnalisée" that keeps them.
  static void Periode(const char* debut, const char* fin, int filtre = -1) {
    ERegKey cle(Chaine("Règlements Clients"));
    cle["Date Début"].Set(Chaine(debut));
    cle["Date Fin"].Set(Chaine(fin));
    cle["Période"].Set(kPersonnalisee);
    if (filtre >= 0) cle["Filtre"].Set(static_cast<unsigned>(filtre));
  }
  static int Lignes(CReglementsClientView& vue) {
    // The grid's rows but its new line.
    return vue.GetGrid().GetNbRows() - (vue.GetGrid().IsModeInsert() ? 1 : 0);
  }

  void TearDown() override {
    m_fiches.reset();
    m_zone.reset();
  }

  PaymentsWindowsDossier dossier;
  std::unique_ptr<QMdiArea> m_zone;
  std::unique_ptr<CFichiersDocTemplate> m_fiches;
};

// The period bounds the customer's payments whatever the tab and the
// order; "A déposer en banque" hides a difference's payment; the settings'
// tab out of range is the first; without due dates "&Echéances..." is off.
TEST_F(ReglementsVue, TabsAndPeriodFilterTheCustomersPayments) {
  const long dedans = dossier.Paiement(50), dehors = dossier.Paiement(70), ecart = dossier.Paiement(0.5);
  Modifier(dedans, [](uint8_t* p) { RecordPut<EDate>(p, CPaiement::kDatePaiement, EDate(2026, 12, 31)); });
  Modifier(dehors, [](uint8_t* p) { RecordPut<EDate>(p, CPaiement::kDatePaiement, EDate(2027, 1, 1)); });
  Modifier(ecart, [](uint8_t* p) {
    RecordPut<EDate>(p, CPaiement::kDatePaiement, EDate(2026, 12, 1));
    std::strcpy(reinterpret_cast<char*>(p + CPaiement::kCodeModeRegl), "ECA");
  });
  Periode("01/12/2026", "31/12/2026", 7);
  CReglementsClientView* vue = Ouvrir<CReglementsClientView>(CClient::kTableId, Client());
  ASSERT_TRUE(vue);
  EXPECT_EQ(vue->GetFiltre().onglet, 1);
  EXPECT_EQ(vue->GetOnglets()->currentIndex(), 0);
  EXPECT_EQ(vue->windowTitle(), u"Règlements : C1 - "_qs) << vue->windowTitle().toStdString();
  EXPECT_EQ(Lignes(*vue), 2);  // the one of the new year is out
  vue->OnCommande(CReglementsClientView::ID_TRI_DATE);
  EXPECT_TRUE(vue->GetFiltre().triDate);
  EXPECT_EQ(Lignes(*vue), 2);
  vue->GetOnglets()->setCurrentIndex(FiltreReglements::ongletADeposer - 1);
  EXPECT_EQ(Lignes(*vue), 1);
  EXPECT_DOUBLE_EQ(vue->GetTotaux().paiements, 50.5);
  EXPECT_FALSE(vue->GetTotaux().aEcheances);
  EXPECT_FALSE(vue->IsCommandeActive(CReglementsClientView::ID_ECHEANCES));
  EXPECT_FALSE(vue->GetAction(CReglementsClientView::ID_ECHEANCES)->isEnabled());
  // A double click does nothing: no window opens.
  QTimer garde;
  payments_windows::Garder(garde);
  vue->GetGrid().GetMsg()->OnDblClick(0, 0);
  // The difference below 0 drawn blue.
  EXPECT_EQ(vue->GetTotal(CReglementsClientView::IDC_ECART)->palette().color(QPalette::WindowText), QColor(Qt::blue));
  // While the window is open no bank remittance starts.
  EWistral::SetCurrentUser(Chaine("U1"), {CRemiseBqView::ID_COMMANDE});
  dossier.Messages().Clear();
  EXPECT_FALSE(CRemiseBqView::Ouvrir(nullptr));
  ASSERT_EQ(dossier.Messages().Messages().size(), 1u);
  EXPECT_EQ(ToQString(dossier.Messages().Messages()[0].content),
            u"Vous devez quitter la saisie ou la modification des règlements clients..."_qs);
  EWistral::ResetCurrentUser();
  // The payments report of this customer: its dialog, cancelled.
  QString titre;
  payments_windows::Ensuite([&](QDialog* d) {
    titre = d->windowTitle();
    d->reject();
  });
  vue->OnCommande(CReglementsClientView::ID_IMPRIMER_PAIEMENTS);
  EXPECT_FALSE(titre.isEmpty());
  vue->CloseFrame();
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
  EXPECT_EQ(ERegKey(Chaine("Règlements Clients"))["Filtre"].Get(0u), 5u);
}

// A payment on each day from the day before the saved period to the day
// after it, two on its first and on its last day: the window shows those
// of the period, its bounds included, read from the settings in either
// order; a period of February, one of the year's last day alone and one
// across the year's end too.
TEST_F(ReglementsVue, ThePeriodsFirstAndLastDaysAreIn) {
  const EDate veille(2025, 12, 31), lendemain(2027, 1, 1);
  std::vector<EDate> jours;
  for (EDate jour = veille; jour <= lendemain; jour += 1) jours.push_back(jour);
  jours.push_back(EDate(2026, 1, 1));
  jours.push_back(EDate(2026, 12, 31));
  for (const EDate& jour : jours) {
    const long p = dossier.Paiement(1);
    Modifier(p, [&jour](uint8_t* r) { RecordPut<EDate>(r, CPaiement::kDatePaiement, jour); });
  }
  Periode("01/01/2026", "31/12/2026", 1);
  CReglementsClientView* vue = Ouvrir<CReglementsClientView>(CClient::kTableId, Client());
  ASSERT_TRUE(vue);
  ASSERT_EQ(vue->GetFiltre().du, EDate(2026, 1, 1));
  ASSERT_EQ(vue->GetFiltre().au, EDate(2026, 12, 31));
  for (int i = 0; i < 200 && vue->IsPasseEnCours(); ++i) QApplication::processEvents();
  ASSERT_FALSE(vue->IsPasseEnCours());
  // The dates of the rows shown, and of those a walk of its filter reads.
  const auto dates = [](CReglementsClientView& v) {
    std::vector<EDate> vues, lues;
    CPaiement lue;
    for (int row = 0; row < Lignes(v); ++row) {
      EXPECT_GE(lue.RePos(v.GetGrid().GetLine(row)), 0);
      vues.push_back(RecordGet<EDate>(static_cast<const uint8_t*>(lue.GetBuffer()), CPaiement::kDatePaiement));
    }
    CPaiementRegl paiements;
    paiements.SetReadLinks(false);
    paiements.SetFiltre(&v.GetFiltre());
    paiements.Appliquer();
    for (long pos = paiements.GetFirst(); pos >= 0; pos = paiements.GetNext())
      lues.push_back(RecordGet<EDate>(static_cast<const uint8_t*>(paiements.GetBuffer()), CPaiement::kDatePaiement));
    std::sort(vues.begin(), vues.end());
    std::sort(lues.begin(), lues.end());
    EXPECT_EQ(vues, lues);
    return vues;
  };
  const auto attendues = [&jours](const EDate& du, const EDate& au) {
    std::vector<EDate> dedans;
    for (const EDate& jour : jours)
      if (du <= jour && jour <= au) dedans.push_back(jour);
    std::sort(dedans.begin(), dedans.end());
    return dedans;
  };
  for (const bool triDate : {false, true}) {
    SCOPED_TRACE(triDate ? "by date" : "by number");
    if (triDate) vue->OnCommande(CReglementsClientView::ID_TRI_DATE);
    for (int i = 0; i < 200 && vue->IsPasseEnCours(); ++i) QApplication::processEvents();
    ASSERT_EQ(vue->GetFiltre().triDate, triDate);
    const std::vector<EDate> vues = dates(*vue);
    EXPECT_EQ(vues.size(), 365u + 2u);
    EXPECT_EQ(vues, attendues(EDate(2026, 1, 1), EDate(2026, 12, 31)));
  }
  struct Cas {
    const char* nom;
    EDate du, au;
    size_t lignes;
  };
  const Cas cas[] = {{"February", EDate(2026, 2, 1), EDate(2026, 2, 28), 28},
                     {"the year's last day", EDate(2026, 12, 31), EDate(2026, 12, 31), 2},
                     {"across the year's end", EDate(2025, 12, 31), EDate(2026, 1, 1), 3}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    vue->GetDu()->SetDate(c.du);
    vue->GetAu()->SetDate(c.au);
    for (int i = 0; i < 200 && vue->IsPasseEnCours(); ++i) QApplication::processEvents();
    ASSERT_EQ(vue->GetFiltre().du, c.du);
    ASSERT_EQ(vue->GetFiltre().au, c.au);
    const std::vector<EDate> vues = dates(*vue);
    EXPECT_EQ(vues.size(), c.lignes);
    EXPECT_EQ(vues, attendues(c.du, c.au));
  }
}

// The period the combo applies when the window opens, from today and
// whatever dates were saved with it: both bounds its own.
TEST_F(ReglementsVue, ThePeriodTheComboAppliesGivesBothBounds) {
  EDate aujourdhui;
  aujourdhui.Today();
  EDate douzeMois = aujourdhui;
  douzeMois.SetNbMonths(-12);
  struct Cas {
    const char* nom;
    int periode;  // -1: none saved
    EDate du, au;
  };
  const Cas cas[] = {
      {"none saved: the last twelve months", -1, douzeMois, aujourdhui},
      {"the current year", 3, EDate(aujourdhui.GetYear(), 1, 1), EDate(aujourdhui.GetYear(), 12, 31)},
      {"the current month", 4, EDate(aujourdhui.GetYear(), aujourdhui.GetMonth(), 1),
       EDate(aujourdhui.GetYear(), aujourdhui.GetMonth(),
             EDate(aujourdhui.GetYear(), aujourdhui.GetMonth(), 1).GetLastDayOfMonth())},
      {"the saved dates", kPersonnalisee, EDate(2020, 2, 29), EDate(2020, 12, 31)},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    ERegKey(Chaine("Règlements Clients")).Delete();
    Periode("29/02/2020", "31/12/2020", 1);
    if (c.periode >= 0)
      ERegKey(Chaine("Règlements Clients"))["Période"].Set(static_cast<unsigned>(c.periode));
    else
      ERegKey(Chaine("Règlements Clients"))["Période"].Delete();
    CReglementsClientView* vue = Ouvrir<CReglementsClientView>(CClient::kTableId, Client());
    ASSERT_TRUE(vue);
    EXPECT_EQ(vue->GetFiltre().du, c.du);
    EXPECT_EQ(vue->GetFiltre().au, c.au);
    EXPECT_EQ(vue->GetDu()->GetDate(), c.du);
    EXPECT_EQ(vue->GetAu()->GetDate(), c.au);
    vue->CloseFrame();
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
  }
}

// The totals the opening completes are those read from the tables, in
// either order, a payment out of the period or in another currency left
// out.
TEST_F(ReglementsVue, TheTotalsOfTheOpeningAreThoseOfTheTables) {
  dossier.Facture(1, 100, EDate(2026, 12, 31));
  const long dedans = dossier.Paiement(40.25), dehors = dossier.Paiement(70), usd = dossier.Paiement(9);
  Modifier(dedans, [](uint8_t* p) { RecordPut<EDate>(p, CPaiement::kDatePaiement, EDate(2026, 12, 1)); });
  Modifier(dehors, [](uint8_t* p) { RecordPut<EDate>(p, CPaiement::kDatePaiement, EDate(2027, 1, 1)); });
  Modifier(usd, [](uint8_t* p) {
    RecordPut<EDate>(p, CPaiement::kDatePaiement, EDate(2026, 12, 31));
    std::strcpy(reinterpret_cast<char*>(p + dict::Paiement::CodeDevisePiece.offset), "USD");
  });
  Periode("01/12/2026", "31/12/2026", 1);
  CReglementsClientView* vue = Ouvrir<CReglementsClientView>(CClient::kTableId, Client());
  ASSERT_TRUE(vue);
  for (bool triDate : {false, true}) {
    if (triDate) vue->OnCommande(CReglementsClientView::ID_TRI_DATE);
    ASSERT_EQ(vue->GetFiltre().triDate, triDate);
    const TotauxReglements lus = TotauxReglements::Calculer(vue->GetFiltre()), &vus = vue->GetTotaux();
    EXPECT_DOUBLE_EQ(vus.paiements, 40.25);
    EXPECT_DOUBLE_EQ(vus.echeances, 100);
    for (auto [v, l] : {std::pair{vus.paiements, lus.paiements}, {vus.echeances, lus.echeances}, {vus.ecart, lus.ecart},
                        {vus.paiementsPointes, lus.paiementsPointes}, {vus.echeancesPointees, lus.echeancesPointees},
                        {vus.ecartPointe, lus.ecartPointe}})
      EXPECT_DOUBLE_EQ(v, l);
    EXPECT_EQ(vus.globalementPointe, lus.globalementPointe);
    EXPECT_EQ(vus.aEcheances, lus.aEcheances);
  }
}

// The grid reads the payments as stored and computes their texts (amounts,
// words, bank details, what is left to allocate) for the rows it shows:
// each row, cell for cell and byte for byte, as read with them computed;
// the totals read the stored fields only and compute none.
TEST_F(ReglementsVue, ThePaymentsTextsComputedForTheRowsShownAreThoseOfTheirReading) {
  dossier.Facture(1, 100, EDate(2026, 12, 31));
  const long banque = dossier.Paiement(1234.56), affecte = dossier.Paiement(80), devise = dossier.Paiement(9.99);
  dossier.Paiement(5);  // stored without its texts
  Modifier(banque, [](uint8_t* p) {
    EIBAN iban;
    ASSERT_TRUE(iban.SetRIB(Chaine("30006"), Chaine("00001"), Chaine("12345678901"), Chaine("89")));
    RecordPut<EIBAN>(p, CPaiement::kIBAN, iban);
    p[CPaiement::kNature] = 1;
  });
  Modifier(affecte, [](uint8_t* p) { RecordPut<double>(p, CPaiement::kMontantAffecte, 30.5); });
  Modifier(devise, [](uint8_t* p) { std::strcpy(reinterpret_cast<char*>(p + CPaiement::kCodeDevise), "USD"); });
  Periode("01/01/2000", "31/12/2040", 1);
  CReglementsClientView* vue = Ouvrir<CReglementsClientView>(CClient::kTableId, Client());
  ASSERT_TRUE(vue);
  EGrid& grille = vue->GetGrid();
  ASSERT_EQ(Lignes(*vue), 4);
  const int taille = CPaiement().GetSizeBuffer();
  // Every row's cells and record, the row in edition left aside.
  const auto lire = [&] {
    std::vector<std::pair<std::vector<Chaine>, std::vector<uint8_t>>> lignes;
    for (int row = 0; row < Lignes(*vue); ++row) {
      std::vector<Chaine> cellules;
      for (int col = 0; col < grille.GetNbCols(); ++col) cellules.push_back(grille.GetCellText(row, col));
      const auto* r = static_cast<const uint8_t*>(grille.GetRowRecord(row));
      lignes.emplace_back(cellules, std::vector<uint8_t>(r, r + taille));
    }
    return lignes;
  };
  grille.Reset();
  // Before anything showed it, the last payment's row holds its stored
  // record; asked for, its texts.
  ASSERT_NE(grille.GetFocusRow(), 3);
  EXPECT_EQ(static_cast<const uint8_t*>(grille.GetRowStoredRecord(3))[CPaiement::kMontantTexte], 0);
  EXPECT_STREQ(static_cast<const char*>(grille.GetRowRecord(3)) + CPaiement::kMontantTexte, "5.00");
  EXPECT_NE(static_cast<const uint8_t*>(grille.GetRowStoredRecord(3))[CPaiement::kMontantTexte], 0);
  grille.Reset();
  const auto montres = lire();
  grille.SetFieldsWhenShown(false);
  grille.Reset();
  const auto lus = lire();
  ASSERT_EQ(montres.size(), lus.size());
  for (size_t row = 0; row < lus.size(); ++row) {
    EXPECT_EQ(montres[row].first, lus[row].first) << row;
    EXPECT_EQ(montres[row].second, lus[row].second) << row;
  }
  const auto* premier = lus[0].second.data();
  EXPECT_STRNE(reinterpret_cast<const char*>(premier + CPaiement::kMontantTexte), "");
  EXPECT_DOUBLE_EQ(vue->GetTotaux().paiements, 1329.55);
  EXPECT_DOUBLE_EQ(vue->GetTotaux().echeances, 100);
}

// "Tout p&ointer" needs the payments to settle exactly what is due and
// something left to allocate.
TEST_F(ReglementsVue, AllocatingAllNeedsTotalsThatMatchToTheCent) {
  FiltreReglements filtre;
  filtre.tiers = "C1";
  filtre.devise = "EUR";
  filtre.periode = false;
  dossier.Facture(1, 100, EDate(2026, 12, 31));
  const long p = dossier.Paiement(99.99);
  TotauxReglements t = TotauxReglements::Calculer(filtre);
  EXPECT_DOUBLE_EQ(t.ecart, 0.01);
  EXPECT_FALSE(t.PointerToutPossible());
  Modifier(p, [](uint8_t* r) {
    RecordPut<double>(r, CPaiement::kMontant, 100);
    RecordPut<double>(r, CPaiement::kMontantDevise, 100);
  });
  t = TotauxReglements::Calculer(filtre);
  EXPECT_TRUE(t.PointerToutPossible());
  CReglementsClientView* vue = Ouvrir<CReglementsClientView>(CClient::kTableId, Client());
  ASSERT_TRUE(vue);
  ASSERT_TRUE(vue->IsCommandeActive(CReglementsClientView::ID_TOUT_POINTER));
  vue->OnCommande(CReglementsClientView::ID_TOUT_POINTER);
  EXPECT_TRUE(vue->GetDernierMessage().IsEmpty()) << vue->GetDernierMessage().GetString();
  EXPECT_DOUBLE_EQ(vue->GetTotaux().paiementsPointes, 100);
  EXPECT_TRUE(vue->GetTotaux().globalementPointe);
  // Everything allocated: nothing left for it.
  EXPECT_FALSE(vue->IsCommandeActive(CReglementsClientView::ID_TOUT_POINTER));
  EXPECT_TRUE(vue->IsCommandeActive(CReglementsClientView::ID_TOUT_DEPOINTER));
  EXPECT_FALSE(vue->IsCommandeActive(CReglementsClientView::ID_ECHEANCES));
}

// A payment of 80.00 with due dates of 80.00 and 80.01 is asked about the
// first alone; Yes writes it allocated with the customer's balance; then a
// payment tied to an existing invoice is kept with 5045, one whose
// document is gone is deleted.
TEST_F(ReglementsVue, ANewPaymentIsOfferedItsDueDateAndDeletionsAreRefusedByTheRules) {
  const long e1 = dossier.Facture(1, 80, EDate(2026, 12, 31));
  dossier.Facture(2, 80.01, EDate(2026, 12, 30));
  CReglementsClientView* vue = Ouvrir<CReglementsClientView>(CClient::kTableId, Client());
  ASSERT_TRUE(vue);
  EGrid& grille = vue->GetGrid();
  ASSERT_EQ(Lignes(*vue), 0);
  ASSERT_TRUE(grille.SetFocus(grille.GetNbRows() - 1, CLignesReglements::colMontantDevise));
  auto* l = static_cast<uint8_t*>(grille.GetBuffer());
  vue->GetGrid().GetMsg()->BeforeInsertLine(nullptr, nullptr);
  std::strcpy(reinterpret_cast<char*>(l + CPaiement::kCodeModeRegl), "CHQ");
  RecordPut<double>(l, CPaiement::kMontantDevise, 80);
  vue->GetGrid().GetMsg()->OnModifyControl(CLignesReglements::colMontantDevise, 0);
  EXPECT_DOUBLE_EQ(RecordGet<double>(l, CPaiement::kMontant), 80);
  grille.SetModifyLineState(true);
  vue->GetGrid().GetMsg()->SetModifyLine(true);
  Chaine question;
  payments_windows::Ensuite([&](QDialog* d) {
    auto* boite = qobject_cast<QMessageBox*>(d);
    ASSERT_TRUE(boite);
    question = FromQString(boite->informativeText());
    EXPECT_EQ(boite->text(), u"Pointage du règlement"_qs);
    boite->button(QMessageBox::Yes)->click();
  });
  ASSERT_TRUE(grille.SaveCurrent(true));
  EXPECT_TRUE(ToQString(question).contains(u"pièce N° F"_qs)) << ToQString(question).toStdString();
  EXPECT_DOUBLE_EQ(PaymentsWindowsDossier::Regle(e1), 80);
  EXPECT_EQ(Lignes(*vue), 1);
  EXPECT_DOUBLE_EQ(vue->GetTotaux().paiements, 80);
  CClient clients;
  ASSERT_GE(clients.RePos(Client()), 0);
  EXPECT_DOUBLE_EQ(RecordGet<double>(static_cast<const uint8_t*>(clients.GetBuffer()), CClient::kSolde), 80);

  // Tied to invoice F 2: kept with its message; its document gone and
  // not allocated: deleted.
  const long lie = dossier.Paiement(10);
  Modifier(lie, [](uint8_t* p) { p[CPaiement::kTypePiece] = TypePiece::kFacture; });
  ASSERT_TRUE(PaymentsWindowsDossier::Piece(lie, "F", 2));
  const long orphelin = dossier.Paiement(12);
  Modifier(orphelin, [](uint8_t* p) { p[CPaiement::kTypePiece] = TypePiece::kFacture; });
  ASSERT_TRUE(PaymentsWindowsDossier::Piece(orphelin, "F", 99));
  vue->Rafraichir(true);
  ASSERT_EQ(Lignes(*vue), 3);
  for (int row = 0; row < 3; ++row) {
    ASSERT_TRUE(grille.SetFocus(row, CLignesReglements::colMontant));
    const long ligne = grille.GetFocusLine();
    if (ligne == lie) {
      vue->OnCommande(CReglementsClientView::ID_SUPPRIMER);
      EXPECT_TRUE(ToQString(vue->GetDernierMessage()).startsWith(u"Règlement lié à la pièce : "_qs))
          << ToQString(vue->GetDernierMessage()).toStdString();
      break;
    }
  }
  CPaiement paiements;
  EXPECT_GE(paiements.RePos(lie), 0);
  for (int row = 0; row < grille.GetNbRows(); ++row) {
    ASSERT_TRUE(grille.SetFocus(row, CLignesReglements::colMontant));
    if (grille.GetFocusLine() == orphelin) {
      vue->OnCommande(CReglementsClientView::ID_SUPPRIMER);
      break;
    }
  }
  EXPECT_LT(paiements.RePos(orphelin), 0);
  EXPECT_EQ(Lignes(*vue), 2);
  // The Delete key on the new line does nothing.
  ASSERT_TRUE(grille.SetFocus(grille.GetNbRows() - 1, CLignesReglements::colMontant));
  EXPECT_EQ(grille.GetMsg()->OnKeyDown(Qt::Key_Delete, 1, 0), 1);
}

// The grid's own editors: the mode's and the currency's combos on their
// tables, the sequence's list with its empty first item. A former euro-zone
// currency is told with 5823; an unknown mode is refused and the payment
// stays as it was; changed bank parts rebuild its IBAN when written. The
// window gone, the customers' payment entry is over.
TEST_F(ReglementsVue, TheGridsEditorsTheEuroZoneAndTheIbanOfAWrittenLine) {
  saisie_reglements::Demandee(0) = true;
  ASSERT_GE(AjouterDevise("FRF", "Franc français"), 0);
  const long paiement = dossier.Paiement(10);
  CReglementsClientView* vue = Ouvrir<CReglementsClientView>(CClient::kTableId, Client());
  ASSERT_TRUE(vue);
  EXPECT_TRUE(saisie_reglements::Demandee(0));
  auto* msg = static_cast<CGridReglementsClientMsg*>(vue->GetGrid().GetMsg());
  {
    QWidget parent;
    std::unique_ptr<EControl> mode(msg->GetControl(CLignesReglements::colMode, &parent));
    EXPECT_TRUE(dynamic_cast<GEditCombo*>(mode.get()));
    std::unique_ptr<EControl> devise(msg->GetControl(CLignesReglements::colDevise, &parent));
    EXPECT_TRUE(dynamic_cast<GEditCombo*>(devise.get()));
    std::unique_ptr<EControl> sequence(msg->GetControl(CLignesReglements::colSequence, &parent));
    auto* liste = dynamic_cast<QComboBox*>(sequence.get());
    ASSERT_TRUE(liste);
    ASSERT_EQ(liste->count(), 5);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(liste->itemData(i).toInt(), i);
    EXPECT_TRUE(liste->itemText(0).isEmpty());
    EXPECT_EQ(liste->itemText(2), u"Premier prélèvement d’une série (FIRST)"_qs);
  }
  {
    EMessageRecorder messages;
    EXPECT_FALSE(msg->ZoneEuro(Chaine("FRF")));
    ASSERT_EQ(messages.Messages().size(), 1u);
    const QString texte = ToQString(messages.Messages()[0].instruction + messages.Messages()[0].content);
    EXPECT_TRUE(texte.contains(u"contre-valeur en Franc français"_qs)) << texte.toStdString();
    EXPECT_TRUE(msg->ZoneEuro(Chaine("EUR")));
    EXPECT_TRUE(msg->ZoneEuro(Chaine("ZZZ")));
    EXPECT_EQ(messages.Messages().size(), 1u);
  }

  const auto enregistrement = [paiement] {
    CPaiement paiements;
    EXPECT_GE(paiements.RePos(paiement), 0);
    const auto* p = static_cast<const uint8_t*>(paiements.GetBuffer());
    return std::vector<uint8_t>(p, p + paiements.GetSizeBuffer());
  };
  EGrid& grille = vue->GetGrid();
  ASSERT_EQ(Lignes(*vue), 1);
  ASSERT_TRUE(grille.SetFocus(0, CLignesReglements::colMode));
  ASSERT_EQ(grille.GetFocusLine(), paiement);
  const std::vector<uint8_t> avant = enregistrement();
  auto* l = static_cast<uint8_t*>(grille.GetBuffer());
  RecordPutText(l, CPaiement::kCodeModeRegl, CPaiement::kTailleCodeModeRegl, "XXX");
  RecordPutText(l, CPaiement::kCodeBanqueIBAN, CPaiement::kTailleCodeIBAN, "30006");
  msg->SetModifyLine(true);
  EXPECT_FALSE(grille.SaveCurrent(true));
  EXPECT_EQ(enregistrement(), avant);
  grille.CancelCurrent();

  ASSERT_TRUE(grille.SetFocus(0, CLignesReglements::colMode));
  l = static_cast<uint8_t*>(grille.GetBuffer());
  RecordPutText(l, CPaiement::kCodeBanqueIBAN, CPaiement::kTailleCodeIBAN, "30006");
  RecordPutText(l, CPaiement::kCodeGuichetIBAN, CPaiement::kTailleCodeIBAN, "00001");
  RecordPutText(l, CPaiement::kNumeroCompteIBAN, CPaiement::kTailleCompteIBAN, "12345678901");
  RecordPutText(l, CPaiement::kCleIBAN, CPaiement::kTailleCleIBAN, "89");
  msg->SetModifyLine(true);
  ASSERT_TRUE(grille.SaveCurrent(true));
  EIBAN attendu;
  ASSERT_TRUE(attendu.SetRIB(Chaine("30006"), Chaine("00001"), Chaine("12345678901"), Chaine("89")));
  EXPECT_STREQ(RecordGet<EIBAN>(enregistrement().data(), CPaiement::kIBAN).GetText().GetString(),
               attendu.GetText().GetString());

  m_fiches.reset();
  EXPECT_FALSE(saisie_reglements::Demandee(0));
}

// The payment date's cell: a picker with French dates and a calendar of
// 200 pixels. A date typed is written once the cell is left: a month's and
// a year's last day and 29 February of a leap year are taken; a day the
// month lacks is refused with its text, the cell staying in edition and
// the stored payment byte for byte as it was. F4 and the calendar's keys
// pick a date.
TEST_F(ReglementsVue, ThePaymentDateIsTypedInItsCellAndADayTheMonthLacksIsRefused) {
  const long paiement = dossier.Paiement(10);
  Modifier(paiement, [](uint8_t* p) { RecordPut<EDate>(p, CPaiement::kDatePaiement, EDate(2026, 12, 15)); });
  Periode("01/01/2026", "31/12/2028");
  CReglementsClientView* vue = Ouvrir<CReglementsClientView>(CClient::kTableId, Client());
  ASSERT_TRUE(vue);
  m_zone->show();
  m_zone->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(m_zone.get()));
  EGrid& grille = vue->GetGrid();
  const auto enregistrement = [paiement] {
    CPaiement paiements;
    EXPECT_GE(paiements.RePos(paiement), 0);
    const auto* p = static_cast<const uint8_t*>(paiements.GetBuffer());
    return std::vector<uint8_t>(p, p + paiements.GetSizeBuffer());
  };
  // Each typed over the date the case before left.
  const struct {
    const char* tape;
    EDate date;          // invalid: refused
    const char* refus;   // the text the refusal names
  } cas[] = {
      {"31/12/2026", EDate(2026, 12, 31), ""},         {"31/01/2027", EDate(2027, 1, 31), ""},
      {"29/02/2027", EDate(), "29/02/2027"},           {"31/04/2027", EDate(), "31/04/2027"},
      {"29/02/2028", EDate(2028, 2, 29), ""},          {"30/02/2028", EDate(), "30/02/2028"},
      {"31/03/2028", EDate(2028, 3, 31), ""},          {"31/0", EDate(), "31/0/2028"},
      {"01012027", EDate(2027, 1, 1), ""},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.tape);
    ASSERT_EQ(Lignes(*vue), 1);
    ASSERT_TRUE(grille.SetFocus(0, CLignesReglements::colDate));
    ASSERT_EQ(grille.GetFocusLine(), paiement);
    ASSERT_TRUE(grille.EditCurrent());
    auto* cellule = dynamic_cast<CDateCellule*>(grille.GetEditor());
    ASSERT_TRUE(cellule);
    EXPECT_EQ(cellule->displayFormat(), u"dd/MM/yyyy"_qs);
    EXPECT_GE(cellule->calendarWidget()->minimumWidth(), 200);
    const std::vector<uint8_t> avant = enregistrement();
    cellule->setFocus();
    QTest::keyClicks(cellule, QString::fromLatin1(c.tape));
    // Nothing reaches the row while the date is being typed.
    EXPECT_TRUE(RecordGet<EDate>(static_cast<const uint8_t*>(grille.GetBuffer()), CPaiement::kDatePaiement) ==
                RecordGet<EDate>(avant.data(), CPaiement::kDatePaiement));
    EMessageRecorder messages;
    const bool ecrit = grille.SaveCurrent(true);
    if (!c.date.IsValid()) {
      EXPECT_FALSE(ecrit);
      ASSERT_EQ(messages.Messages().size(), 1u);
      const QString texte = ToQString(messages.Messages()[0].instruction + messages.Messages()[0].content);
      EXPECT_EQ(texte, u"Valeur invalide : "_qs + QString::fromLatin1(c.refus));
      EXPECT_EQ(grille.GetEditor(), cellule);
      EXPECT_EQ(enregistrement(), avant);
      grille.CancelCurrent();
      EXPECT_EQ(enregistrement(), avant);
      continue;
    }
    EXPECT_TRUE(ecrit);
    EXPECT_TRUE(messages.Messages().empty());
    EXPECT_TRUE(RecordGet<EDate>(enregistrement().data(), CPaiement::kDatePaiement) == c.date);
  }
  // F4 opens the calendar, whose keys pick the next day, at once the row's.
  ASSERT_TRUE(grille.SetFocus(0, CLignesReglements::colDate));
  ASSERT_TRUE(grille.EditCurrent());
  auto* cellule = dynamic_cast<CDateCellule*>(grille.GetEditor());
  ASSERT_TRUE(cellule);
  QTest::keyClick(cellule, Qt::Key_F4);
  QCalendarWidget* calendrier = cellule->calendarWidget();
  ASSERT_TRUE(calendrier->isVisible());
  EXPECT_EQ(calendrier->firstDayOfWeek(), Qt::Monday);
  QWidget* jours = calendrier->focusWidget() ? calendrier->focusWidget() : calendrier;
  QTest::keyClick(jours, Qt::Key_Right);
  QTest::keyClick(jours, Qt::Key_Return);
  EXPECT_FALSE(calendrier->isVisible());
  EXPECT_TRUE(RecordGet<EDate>(static_cast<const uint8_t*>(grille.GetBuffer()), CPaiement::kDatePaiement) ==
              EDate(2027, 1, 2));
  ASSERT_TRUE(grille.SaveCurrent(true));
  EXPECT_TRUE(RecordGet<EDate>(enregistrement().data(), CPaiement::kDatePaiement) == EDate(2027, 1, 2));
}

// The customer held on another station: one message, the window closes
// and reads no payment; a remittance running elsewhere keeps it closed
// with "Opération impossible !".
TEST_F(ReglementsVue, ACustomerOrARemittanceHeldElsewhereClosesTheWindow) {
  dossier.Paiement(40);
  {
    OtherLocks autre(dossier.Folder());
    ASSERT_TRUE(autre.IsReady());
    ASSERT_TRUE(autre->Lock(CClient().GetRubric()->GetFileName(), Client(), false));
    dossier.Messages().Clear();
    CReglementsClientView* vue = Ouvrir<CReglementsClientView>(CClient::kTableId, Client());
    if (vue) {
      EXPECT_TRUE(vue->IsFermeture());
      EXPECT_EQ(vue->GetGrid().GetNbRows(), 0);
    }
    ASSERT_EQ(dossier.Messages().Messages().size(), 1u);
    EXPECT_EQ(std::string(dossier.Messages().Messages()[0].content.GetString()),
              "Fiche 'C1' en cours d'utilisation\nsur un autre poste\n");
    autre->Unlock(CClient().GetRubric()->GetFileName(), Client());
  }
  EAppServices* app = EAppServices::Get();
  ASSERT_TRUE(app);
  std::unique_ptr<ELockFile> remise = app->OpenTypeLockFile(0, CReglementsClientView::kVerrouRemise);
  ASSERT_TRUE(remise);
  dossier.Messages().Clear();
  CReglementsClientView* vue = Ouvrir<CReglementsClientView>(CClient::kTableId, Client());
  if (vue) {
    EXPECT_TRUE(vue->IsFermeture());
  }
  ASSERT_GE(dossier.Messages().Messages().size(), 1u);
  EXPECT_EQ(ToQString(dossier.Messages().Messages()[0].instruction), u"Opération impossible !"_qs);
  EXPECT_EQ(ToQString(dossier.Messages().Messages()[0].content),
            u"La remise en banque est en cours d'exécution sur un autre poste distant !"_qs);
}

// The supplier's window: no period (a payment of long ago shows), no
// selection release nor balance recalculation, and a written payment moves
// the grid on.
TEST_F(ReglementsVue, TheSupplierWindowHasNoPeriodAndLacksTheCustomersCommands) {
  CFourn fournisseurs;
  fournisseurs.InitBuffer();
  std::strcpy(static_cast<char*>(fournisseurs.GetBuffer()) + CFourn::kCode, "F1");
  const long f1 = fournisseurs.Insert();
  ASSERT_GE(f1, 0);
  CPaiement paiements;
  paiements.InitBuffer();
  auto* p = static_cast<uint8_t*>(paiements.GetBuffer());
  std::strcpy(reinterpret_cast<char*>(p + CPaiement::kCodeTiers), "F1");
  p[CPaiement::kOrigine] = CPaiement::origineAchat;
  std::strcpy(reinterpret_cast<char*>(p + CPaiement::kCodeModeRegl), "CHQ");
  RecordPut<double>(p, CPaiement::kMontant, 30);
  RecordPut<double>(p, CPaiement::kMontantDevise, 30);
  RecordPut<EDate>(p, CPaiement::kDatePaiement, EDate(2015, 3, 1));
  p[CPaiement::kRemboursement2] = 1;  // ignored: drawn grey, counted for a supplier
  std::strcpy(reinterpret_cast<char*>(p + CPaiement::kCodeDevise), "EUR");
  std::strcpy(reinterpret_cast<char*>(p + dict::Paiement::CodeDevisePiece.offset), "EUR");
  paiements.InitNumeroPaiement(false);
  ASSERT_GE(paiements.Insert(), 0);
  CReglementsFournView* vue = Ouvrir<CReglementsFournView>(CFourn::kTableId, f1);
  ASSERT_TRUE(vue);
  EXPECT_FALSE(vue->GetDu());
  EXPECT_EQ(Lignes(*vue), 1);
  EXPECT_EQ(vue->GetOnglets()->tabText(3), u"Décaissés"_qs);
  EXPECT_FALSE(vue->GetAction(CReglementsClientView::ID_DEPOINTAGE_SELECTION));
  EXPECT_FALSE(vue->GetAction(CReglementsClientView::ID_RECALCUL_SOC));
  EXPECT_FALSE(vue->GetAction(CReglementsClientView::ID_TRI_DATE));
  std::unique_ptr<QMenu> menu(vue->CreerMenu());
  // Shown without a handler: greyed, and nothing happens when triggered.
  int sansEffet = 0;
  for (QAction* a : menu->findChildren<QAction*>())
    if (a->data().toInt() == CReglementsClientView::ID_RECALCUL_SOC ||
        a->data().toInt() == CReglementsClientView::ID_DEPOINTAGE_SELECTION) {
      ++sansEffet;
      EXPECT_FALSE(a->isEnabled()) << a->data().toInt();
      a->trigger();
    }
  EXPECT_EQ(sansEffet, 2);

  EXPECT_DOUBLE_EQ(vue->GetTotaux().paiements, 30);
  EGrid& grille = vue->GetGrid();
  ASSERT_TRUE(grille.SetFocus(0, CLignesReglements::colMontant));
  EXPECT_TRUE(grille.GetMsg()->GetStyleInLineCol(grille.GetFocusLine(), CLignesReglements::colMontant));
  auto* l = static_cast<uint8_t*>(grille.GetBuffer());
  RecordPut<double>(l, CPaiement::kMontantDevise, 35);
  grille.GetMsg()->OnModifyControl(CLignesReglements::colMontantDevise, 0);
  grille.GetMsg()->SetModifyLine(true);
  ASSERT_TRUE(grille.SaveCurrent(true));
  EXPECT_EQ(grille.GetFocusRow(), 1);
  CFourn relu;
  ASSERT_GE(relu.RePos(f1), 0);
  EXPECT_DOUBLE_EQ(RecordGet<double>(static_cast<const uint8_t*>(relu.GetBuffer()), CFourn::kSolde), 5);
}

// The window shows its first screen at once, the totals "…" and the rows
// before it still to read; the event loop completes them as a reading at
// once gives them, a tab or period changed meanwhile starting again. A
// command used meanwhile acts on complete totals, a payment written
// meanwhile is counted once, and the window closed meanwhile leaves
// nothing running.
TEST_F(ReglementsVue, TheFirstScreenComesFirstAndTheRestIsCompletedAfter) {
  constexpr int kPaiements = 150;
  dossier.Facture(1, kPaiements, EDate(2026, 12, 31));
  for (int i = 0; i < kPaiements; ++i) {
    const long p = dossier.Paiement(1);
    Modifier(p, [i](uint8_t* r) { RecordPut<EDate>(r, CPaiement::kDatePaiement, EDate(2026, 12, 1) + i % 31); });
  }
  const long dehors = dossier.Paiement(70), usd = dossier.Paiement(9);
  Modifier(dehors, [](uint8_t* p) { RecordPut<EDate>(p, CPaiement::kDatePaiement, EDate(2027, 1, 1)); });
  Modifier(usd, [](uint8_t* p) {
    RecordPut<EDate>(p, CPaiement::kDatePaiement, EDate(2026, 12, 31));
    std::strcpy(reinterpret_cast<char*>(p + dict::Paiement::CodeDevisePiece.offset), "USD");
  });
  Periode("01/12/2026", "31/12/2026", 1);
  const auto attendre = [](CReglementsClientView& vue) {
    for (int i = 0; i < 50 && vue.IsPasseEnCours(); ++i) QApplication::processEvents();
    return !vue.IsPasseEnCours();
  };
  // The rows and totals of a reading at once (`ecrite`: a row written
  // through the grid, which keeps it where it was typed until read again).
  const auto commeLus = [](CReglementsClientView& vue, bool ecrite = false) {
    CPaiementRegl paiements;
    paiements.SetReadLinks(false);
    paiements.SetFiltre(&vue.GetFiltre());
    paiements.Appliquer();
    std::vector<long> lignes;
    for (long pos = paiements.GetFirst(); pos >= 0; pos = paiements.GetNext()) lignes.push_back(pos);
    std::vector<long> vues;
    for (int row = 0; row < Lignes(vue); ++row) vues.push_back(vue.GetGrid().GetLine(row));
    if (ecrite) {
      std::sort(vues.begin(), vues.end());
      std::sort(lignes.begin(), lignes.end());
    }
    EXPECT_EQ(vues, lignes);
    const TotauxReglements lus = TotauxReglements::Calculer(vue.GetFiltre()), &vus = vue.GetTotaux();
    for (auto [v, l] : {std::pair{vus.paiements, lus.paiements},
                        {vus.echeances, lus.echeances},
                        {vus.ecart, lus.ecart},
                        {vus.paiementsPointes, lus.paiementsPointes},
                        {vus.echeancesPointees, lus.echeancesPointees},
                        {vus.ecartPointe, lus.ecartPointe}})
      EXPECT_DOUBLE_EQ(v, l);
    EXPECT_EQ(vus.globalementPointe, lus.globalementPointe);
    EXPECT_EQ(vus.aEcheances, lus.aEcheances);
  };
  CReglementsClientView* vue = Ouvrir<CReglementsClientView>(CClient::kTableId, Client(), 0);
  ASSERT_TRUE(vue);
  ASSERT_TRUE(vue->IsTotauxEnCours());
  ASSERT_TRUE(vue->GetGrid().HasEarlierRows());
  EXPECT_LT(Lignes(*vue), kPaiements);
  EXPECT_EQ(vue->GetGrid().GetFocusRow(), vue->GetGrid().GetNbRows() - 1);
  for (int id : {CReglementsClientView::IDC_TOTAL_PAIEMENTS, CReglementsClientView::IDC_ECART_POINTE})
    EXPECT_EQ(vue->GetTotal(id)->text(), u"…"_qs);
  EXPECT_FALSE(vue->GetAction(CReglementsClientView::ID_TOUT_POINTER)->isEnabled());
  ASSERT_TRUE(attendre(*vue));
  EXPECT_EQ(Lignes(*vue), kPaiements);
  EXPECT_NE(vue->GetTotal(CReglementsClientView::IDC_TOTAL_PAIEMENTS)->text(), u"…"_qs);
  EXPECT_TRUE(vue->GetAction(CReglementsClientView::ID_TOUT_POINTER)->isEnabled());
  commeLus(*vue);
  // Tabs, order and period changed, each before the pass of the one before
  // ended.
  vue->GetOnglets()->setCurrentIndex(FiltreReglements::ongletNonPointes - 1);
  vue->OnCommande(CReglementsClientView::ID_TRI_DATE);
  ASSERT_TRUE(vue->IsPasseEnCours());
  ASSERT_TRUE(attendre(*vue));
  commeLus(*vue);
  for (const EDate& fin : {EDate(2026, 12, 30), EDate(2026, 12, 31)}) {
    vue->GetOnglets()->setCurrentIndex(FiltreReglements::ongletADeposer - 1);
    vue->GetAu()->SetDate(fin);
    ASSERT_EQ(vue->GetFiltre().au, fin);
    ASSERT_TRUE(attendre(*vue));
    commeLus(*vue);
  }
  vue->GetOnglets()->setCurrentIndex(FiltreReglements::ongletTous - 1);
  ASSERT_TRUE(attendre(*vue));
  vue->CloseFrame();
  for (int i = 0; i < 5; ++i) QApplication::processEvents();

  // A payment written before the pass ends: in the grid and the totals once.
  Periode("01/12/2026", "31/12/2026", 1);
  vue = Ouvrir<CReglementsClientView>(CClient::kTableId, Client(), 0);
  ASSERT_TRUE(vue);
  ASSERT_TRUE(vue->IsTotauxEnCours());
  EGrid& grille = vue->GetGrid();
  ASSERT_TRUE(grille.HasEarlierRows());
  ASSERT_TRUE(grille.SetFocus(grille.GetNbRows() - 1, CLignesReglements::colMontantDevise));
  auto* l = static_cast<uint8_t*>(grille.GetBuffer());
  grille.GetMsg()->BeforeInsertLine(nullptr, nullptr);
  std::strcpy(reinterpret_cast<char*>(l + CPaiement::kCodeModeRegl), "CHQ");
  RecordPut<double>(l, CPaiement::kMontantDevise, 5);
  RecordPut<EDate>(l, CPaiement::kDatePaiement, EDate(2026, 12, 2));
  grille.GetMsg()->OnModifyControl(CLignesReglements::colMontantDevise, 0);
  grille.SetModifyLineState(true);
  grille.GetMsg()->SetModifyLine(true);
  ASSERT_TRUE(grille.SaveCurrent(true));
  EXPECT_FALSE(vue->IsTotauxEnCours());
  ASSERT_TRUE(attendre(*vue));
  EXPECT_EQ(Lignes(*vue), kPaiements + 1);
  EXPECT_DOUBLE_EQ(vue->GetTotaux().paiements, kPaiements + 5);
  commeLus(*vue, true);
  vue->CloseFrame();
  for (int i = 0; i < 5; ++i) QApplication::processEvents();

  // "Tout p&ointer" before the pass ends: on the complete totals (what is
  // due settled exactly once the payment of 5 goes).
  CPaiement effacer;
  ASSERT_GE(effacer.GetLast(CPaiement::kCleNumero), 0);
  ASSERT_DOUBLE_EQ(RecordGet<double>(static_cast<const uint8_t*>(effacer.GetBuffer()), CPaiement::kMontant), 5);
  ASSERT_TRUE(effacer.DeleteOne());
  Periode("01/12/2026", "31/12/2026", 1);
  vue = Ouvrir<CReglementsClientView>(CClient::kTableId, Client(), 0);
  ASSERT_TRUE(vue);
  ASSERT_TRUE(vue->IsTotauxEnCours());
  vue->OnCommande(CReglementsClientView::ID_TOUT_POINTER);
  EXPECT_TRUE(vue->GetDernierMessage().IsEmpty()) << vue->GetDernierMessage().GetString();
  EXPECT_DOUBLE_EQ(vue->GetTotaux().paiementsPointes, kPaiements);
  EXPECT_DOUBLE_EQ(vue->GetTotaux().echeancesPointees, kPaiements);

  // Closed before the pass ends: the window and its pass go.
  vue->GetOnglets()->setCurrentIndex(FiltreReglements::ongletPointes - 1);
  ASSERT_TRUE(vue->IsPasseEnCours());
  QPointer<CReglementsClientView> ouverte(vue);
  QPointer<QTimer> passe;
  for (QTimer* t : vue->findChildren<QTimer*>())
    if (t->isActive()) passe = t;
  ASSERT_TRUE(passe);
  vue->CloseFrame();
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
  EXPECT_FALSE(ouverte);
  EXPECT_FALSE(passe);
}

}  // namespace
