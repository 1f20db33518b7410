// The bill split's dialog, offscreen, over the sale ticket: the grids and
// the amount left once its set-up has run, "Valider" only without units,
// the payment-mode pages and keys, the sharing of a touched unit with the
// register's entry of the number of shares, and the payment dialog's
// "Partage" key opening it.
#include <stdlib.h>

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QTimer>
#include <QTest>
#include <cstring>
#include <filesystem>

#include "framework/palvik/ERegValue.h"
#include "framework/qt/QtText.h"
#include "register/payment/CDetailsReglementPartageNote.h"
#include "register/payment/CMultiReglementPartageNote.h"
#include "register/payment/CPartageNoteDlg.h"
#include "register/payment/CReglementsDlg.h"
#include "register/settings/ScreenSettingsStore.h"
#include "tests/fixtures/ScopedEnv.h"
#include "tests/register/payment/model/PaymentFixture.h"

namespace PartageNoteDlgTest {

class PartageDlgTest : public PaymentTest {
 protected:
  void SetUp() override {
    char dossierReglages[] = "/tmp/bill-split-XXXXXX";
    ASSERT_NE(mkdtemp(dossierReglages), nullptr);
    reglages = dossierReglages;
    racine = std::make_unique<ScopedEnv>("TRALON_SETTINGS_ROOT", reglages.c_str());
    PaymentTest::SetUp();
    ASSERT_NE(ticket->AjouterArticle("A10", 0, false, 0, 0, 2, 0), nullptr);
  }
  void TearDown() override {
    dialogue.reset();
    PaymentTest::TearDown();
    racine.reset();
    std::filesystem::remove_all(reglages);
  }
  CPartageNoteDlg& Ouvrir() {
    CPartageNoteDlg::Contexte contexte;
    contexte.settings = &settings;
    contexte.hote = &hote;
    contexte.couverts = couverts;
    contexte.nombrePartage = [this](uint8_t initial, const Chaine& produit, QWidget*, int& nombre) {
      demandes.emplace_back(initial, produit.GetString());
      nombre = parts;
      return parts >= 0;
    };
    dialogue = std::make_unique<CPartageNoteDlg>(ticket->GetPiece(), contexte);
    dialogue->open();
    // The grids fill from the set-up timer.
    EXPECT_FALSE(dialogue->GetUnites()->isVisible());
    EXPECT_TRUE(QTest::qWaitFor([this] { return dialogue->GetUnites()->isVisible(); }, 2000));
    return *dialogue;
  }
  void Cliquer(int id) {
    CHoverButtonEx* bouton = dialogue->Bouton(id);
    ASSERT_NE(bouton, nullptr) << id;
    ASSERT_TRUE(bouton->isVisible() && bouton->isEnabled()) << id;
    QTest::mouseClick(bouton, Qt::LeftButton, {}, bouton->rect().center());
  }
  void ToucherUnite(int ligne) {
    QTreeView* grille = dialogue->GetUnites();
    const QRect r = grille->visualRect(grille->model()->index(ligne, 0));
    QTest::mouseClick(grille->viewport(), Qt::LeftButton, {}, r.center());
  }
  QStringList Modes() {
    QStringList textes;
    for (int i = 0; i < CPartageNoteModele::kModesParPage; ++i) {
      CHoverButtonEx* b = dialogue->Bouton(CPartageNoteDlg::IDC_MODE_1 + i);
      if (b->isVisible()) textes << b->text();
    }
    return textes;
  }
  // The payment-mode key of `code` on the page shown.
  int Touche(const char* code) {
    for (int id = CPartageNoteDlg::IDC_MODE_1; id < CPartageNoteDlg::IDC_MODE_1 + 4; ++id)
      if (dialogue->GetModele().GetCodeTouche(id) == code) return id;
    ADD_FAILURE() << code;
    return CPartageNoteDlg::IDC_MODE_1;
  }
  void Taper(const char* touches) {
    for (const char* c = touches; *c; ++c) Cliquer(*c == '.' ? CPartageNoteDlg::IDC_VIRGULE : CPartageNoteDlg::IDC_CHIFFRE_0 + (*c - '0'));
  }
  std::string Affichage() { return dialogue->findChild<QLabel*>(QStringLiteral("ctl26649"))->text().toStdString(); }
  void ToucherPartie(int ligne) {
    QTreeView* grille = dialogue->GetParties();
    const QRect r = grille->visualRect(grille->model()->index(ligne, 0));
    QTest::mouseClick(grille->viewport(), Qt::LeftButton, {}, r.center());
  }
  static void CliquerDans(CCaisseDialog* d, int id) {
    auto* b = d->findChild<CHoverButtonEx*>(QStringLiteral("ctl%1").arg(id));
    ASSERT_NE(b, nullptr) << id;
    ASSERT_TRUE(b->isEnabled()) << id;
    QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
  }
  bool Visible(int id) { return dialogue->Bouton(id)->isVisible(); }
  bool Actif(int id) { return dialogue->Bouton(id)->isEnabled(); }
  std::string Net() { return dialogue->findChild<QLabel*>(QStringLiteral("ctl27040"))->text().toStdString(); }

  std::string reglages;
  std::unique_ptr<ScopedEnv> racine;
  std::unique_ptr<CPartageNoteDlg> dialogue;
  uint8_t couverts = 0;
  int parts = 2;
  std::vector<std::pair<int, std::string>> demandes;
};

TEST_F(PartageDlgTest, TheTicketsUnitsAndWhatIsLeft) {
  Ouvrir();
  CPartageNoteModele& m = dialogue->GetModele();
  ASSERT_EQ(m.Unites().GetSize(), 3);
  EXPECT_EQ(dialogue->GetUnites()->model()->data(dialogue->GetUnites()->model()->index(2, 1)).toString().left(5),
            QStringLiteral("10.00"));
  EXPECT_EQ(Net().substr(0, 5), "30.00");
  EXPECT_EQ(dialogue->GetParties()->model()->columnCount(), 4);
  // One unit left: no "Valider", even with nothing left to pay.
  m.Unites().Retirer(0);
  m.Unites().Retirer(0);
  m.m_dResteAPartager = 0;
  dialogue->AfficherResteAPayer();
  EXPECT_FALSE(Actif(1));
  m.Unites().Retirer(0);
  dialogue->AfficherResteAPayer();
  EXPECT_TRUE(Actif(1));
  // No unit: no payment key and no "Multi-règlements".
  dialogue->MAJBoutonsReglement();
  for (int i = 0; i < CPartageNoteModele::kModesParPage; ++i) {
    EXPECT_FALSE(Actif(CPartageNoteDlg::IDC_MODE_1 + i));
  }
  EXPECT_FALSE(Actif(CPartageNoteDlg::IDC_MULTI_REGLEMENTS));
  // "Valider" hands back the entries in their final order.
  sReglementPartage especes, cheque;
  especes.SetCode("ESP");
  especes.rendu = 2;
  cheque.SetCode("CHQ");
  m.Reglements().Add(especes);
  m.Reglements().Add(cheque);
  Cliquer(1);
  EXPECT_EQ(dialogue->result(), QDialog::Accepted);
  const CReglementsPartage entrees = dialogue->GetReglements();
  ASSERT_EQ(entrees.GetSize(), 2);
  EXPECT_EQ(std::string(entrees[0].GetCode().GetString()), "CHQ");
}

TEST_F(PartageDlgTest, SixPaymentModesOnTwoPages) {
  AjouterMode("CV", "Chèque vacances", CModeRegl::natChequeVacances);
  AjouterMode("VIR", "Virement", CModeRegl::natVirement);
  Ouvrir();
  const QStringList premiere = Modes();
  ASSERT_EQ(premiere.size(), 4);
  EXPECT_FALSE(Visible(CPartageNoteDlg::IDC_PAGE_PRECEDENTE));
  EXPECT_TRUE(Visible(CPartageNoteDlg::IDC_PAGE_SUIVANTE));
  // Nothing marked or keyed: the part would take everything left.
  for (int i = 0; i < 4; ++i) {
    EXPECT_TRUE(Actif(CPartageNoteDlg::IDC_MODE_1 + i));
  }
  Cliquer(CPartageNoteDlg::IDC_PAGE_SUIVANTE);
  const QStringList seconde = Modes();
  EXPECT_FALSE(seconde.isEmpty());
  EXPECT_LT(seconde.size(), 4);
  EXPECT_FALSE(seconde.contains(premiere[0]));
  EXPECT_TRUE(Visible(CPartageNoteDlg::IDC_PAGE_PRECEDENTE));
  EXPECT_FALSE(Visible(CPartageNoteDlg::IDC_PAGE_SUIVANTE));
  Cliquer(CPartageNoteDlg::IDC_PAGE_PRECEDENTE);
  EXPECT_EQ(Modes(), premiere);
}

TEST_F(PartageDlgTest, ATouchedUnitIsSharedInTheNumberEntered) {
  couverts = 4;
  Ouvrir();
  EXPECT_FALSE(Actif(CPartageNoteDlg::IDC_PARTAGE_PRODUIT));
  ToucherUnite(1);
  ToucherUnite(2);
  EXPECT_FALSE(Actif(CPartageNoteDlg::IDC_PARTAGE_PRODUIT));
  // Two marked units and nothing keyed: no payment key.
  dialogue->GetModele().m_dSaisie = 0;
  dialogue->MAJBoutonsReglement();
  EXPECT_FALSE(Actif(CPartageNoteDlg::IDC_MODE_1));
  ToucherUnite(2);
  ASSERT_TRUE(Actif(CPartageNoteDlg::IDC_PARTAGE_PRODUIT));
  // The entry cancelled: nothing changes.
  parts = -1;
  Cliquer(CPartageNoteDlg::IDC_PARTAGE_PRODUIT);
  EXPECT_EQ(dialogue->GetModele().Unites().GetSize(), 3);
  parts = 2;
  Cliquer(CPartageNoteDlg::IDC_PARTAGE_PRODUIT);
  ASSERT_EQ(demandes.size(), 2u);
  EXPECT_EQ(demandes[1].first, 4);
  CPartageListe& unites = dialogue->GetModele().Unites();
  ASSERT_EQ(unites.GetSize(), 4);
  EXPECT_DOUBLE_EQ(unites.Get(1)->GetMontant(), 5);
  EXPECT_DOUBLE_EQ(unites.Get(2)->GetMontant(), 5);
  EXPECT_TRUE(unites.Get(2)->m_bPartageProduit);
  EXPECT_EQ(demandes[1].second + " (Partage)", std::string(unites.Get(1)->GetLibelle().GetString()));
  EXPECT_EQ(dialogue->GetUnites()->currentIndex().row(), 2);
  EXPECT_FALSE(Actif(CPartageNoteDlg::IDC_PARTAGE_PRODUIT));
  // "Annuler" keeps nothing.
  Cliquer(2);
  EXPECT_EQ(dialogue->result(), QDialog::Rejected);
}

TEST_F(PartageDlgTest, TheCoversStartAtZeroWithoutThem) {
  Ouvrir();
  ToucherUnite(0);
  Cliquer(CPartageNoteDlg::IDC_PARTAGE_PRODUIT);
  ASSERT_EQ(demandes.size(), 1u);
  EXPECT_EQ(demandes[0].first, 0);
}

TEST_F(PartageDlgTest, CalcIsHiddenWithoutACommand) {
  Ouvrir();
  EXPECT_FALSE(Visible(CPartageNoteDlg::IDC_CALC));
  SetReglements(CReglementsDlg::kCleCalculatrice, "true");
  CPartageNoteDlg::Contexte contexte;
  contexte.settings = &settings;
  CPartageNoteDlg avec(ticket->GetPiece(), contexte);
  EXPECT_FALSE(avec.Bouton(CPartageNoteDlg::IDC_CALC)->isHidden());
}

TEST_F(PartageDlgTest, ThePaymentDialogsKeyBringsTheEntriesBack) {
  CReglementsDlg::Contexte contexte;
  contexte.settings = &settings;
  contexte.hote = &hote;
  contexte.terminal = [] { return nullptr; };
  CReglementsDlg reglements(ticket->GetPiece(), contexte);
  reglements.GetModele().m_strDevise = "EUR";
  reglements.open();
  QCoreApplication::processEvents();
  bool vu = false;
  auto payer = [&vu] {
    auto* partage = qobject_cast<CPartageNoteDlg*>(QApplication::activeModalWidget());
    if (!partage) return;
    vu = QTest::qWaitFor([partage] { return partage->GetUnites()->isVisible(); }, 2000);
    CPartageNoteModele& m = partage->GetModele();
    sReglementPartage entree;
    entree.SetCode("ESP");
    entree.montantCompte = entree.montantRecu = 30;
    m.Reglements().Add(entree);
    m.Unites().Vider();
    partage->AfficherResteAPayer();
    CHoverButtonEx* valider = partage->Bouton(1);
    QTest::mouseClick(valider, Qt::LeftButton, {}, valider->rect().center());
  };
  QTimer::singleShot(50, payer);
  CHoverButtonEx* bouton = reglements.Bouton(CReglementsDlg::IDC_PARTAGE);
  ASSERT_TRUE(bouton->isVisible());
  QTest::mouseClick(bouton, Qt::LeftButton, {}, bouton->rect().center());
  EXPECT_TRUE(vu);
  ASSERT_EQ(reglements.GetModele().GetReglements().size(), 1u);
  EXPECT_DOUBLE_EQ(reglements.GetModele().GetReglements()[0].m_dMontant, 30);
  reglements.reject();
}

TEST_F(PartageDlgTest, KeysPayThePartsAndATouchedPartIsCancelled) {
  Ouvrir();
  CPartageNoteModele& m = dialogue->GetModele();
  Taper("1.5");
  EXPECT_EQ(Affichage(), "1.5");
  Cliquer(CPartageNoteDlg::IDC_EFFACER);
  EXPECT_EQ(Affichage(), "0");
  // The first payer takes one unit, in cash, exactly.
  ToucherUnite(0);
  EXPECT_EQ(Affichage(), "10.00");
  Cliquer(Touche("ESP"));
  ASSERT_EQ(m.Parties().GetSize(), 1);
  EXPECT_EQ(m.Unites().GetSize(), 2);
  EXPECT_EQ(Net().substr(0, 5), "20.00");
  EXPECT_EQ(dialogue->GetParties()->currentIndex().row(), 0);
  EXPECT_FALSE(Actif(1));
  // Touching the part shows its breakdown, without an overpayment; its
  // "Annuler Règlement" cancels it.
  bool vu = false;
  QTimer::singleShot(50, [&vu] {
    auto* details = qobject_cast<CDetailsReglementPartageNote*>(QApplication::activeModalWidget());
    if (!details) return;
    vu = true;
    EXPECT_TRUE(details->GetTropPercu()->isHidden());
    EXPECT_EQ(details->Reglements().GetSize(), 1);
    EXPECT_EQ(details->Unites().GetSize(), 1);
    CliquerDans(details, 1);
  });
  ToucherPartie(0);
  EXPECT_TRUE(vu);
  EXPECT_EQ(m.Parties().GetSize(), 0);
  EXPECT_EQ(m.Unites().GetSize(), 3);
  EXPECT_EQ(m.Reglements().GetSize(), 0);
  EXPECT_EQ(Net().substr(0, 5), "30.00");
  // Everything left, in cash, 50.00 handed over and the change given.
  dossier.Messages().QueueAnswer(EAppServices::kIdYes);
  hote.especes = 100;
  Taper("50");
  Cliquer(Touche("ESP"));
  EXPECT_EQ(m.Unites().GetSize(), 0);
  ASSERT_EQ(m.Reglements().GetSize(), 1);
  EXPECT_DOUBLE_EQ(m.Reglements()[0].rendu, 20);
  EXPECT_DOUBLE_EQ(m.Reglements()[0].montantCompte, 30);
  EXPECT_EQ(Affichage(), "0");
  EXPECT_TRUE(Actif(1));
  Cliquer(1);
  EXPECT_EQ(dialogue->result(), QDialog::Accepted);
}

TEST_F(PartageDlgTest, APartialAmountOpensTheMultiPayments) {
  Ouvrir();
  CPartageNoteModele& m = dialogue->GetModele();
  for (int i = 0; i < 3; ++i) ToucherUnite(i);
  Taper("20");
  // Cancelled: the keypad and the part as they were.
  std::string premiere;
  QTimer::singleShot(50, [&premiere] {
    auto* multi = qobject_cast<CMultiReglementPartageNote*>(QApplication::activeModalWidget());
    if (!multi) return;
    if (multi->GetModele().Lignes().GetSize() == 1)
      premiere = multi->GetModele().Lignes().Get(0)->GetCellule(1).GetString();
    CliquerDans(multi, 2);
  });
  Cliquer(Touche("ESP"));
  EXPECT_EQ(premiere.substr(0, 5), "20.00");
  EXPECT_EQ(Affichage(), "20");
  EXPECT_DOUBLE_EQ(m.m_dSaisie, 20);
  EXPECT_DOUBLE_EQ(m.m_dMontantPartie, 30);
  EXPECT_EQ(m.Reglements().GetSize(), 0);
  // Again, the rest by card (no terminal) and "Valider".
  bool fermee = false;
  QTimer::singleShot(50, [&fermee] {
    auto* multi = qobject_cast<CMultiReglementPartageNote*>(QApplication::activeModalWidget());
    if (!multi) return;
    EXPECT_FALSE(multi->Bouton(1)->isEnabled());
    for (int id = CPagesModesPartage::kModeRegl1; id < CPagesModesPartage::kModeRegl1 + 4; ++id)
      if (multi->GetModele().GetCodeTouche(id) == "CB") CliquerDans(multi, id);
    EXPECT_EQ(multi->GetModele().Lignes().GetSize(), 2);
    for (int id = CPagesModesPartage::kModeRegl1; id < CPagesModesPartage::kModeRegl1 + 4; ++id)
      EXPECT_FALSE(multi->Bouton(id)->isEnabled());
    fermee = true;
    CliquerDans(multi, 1);
  });
  Cliquer(Touche("ESP"));
  EXPECT_TRUE(fermee);
  ASSERT_EQ(m.Reglements().GetSize(), 2);
  EXPECT_EQ(m.Unites().GetSize(), 0);
  EXPECT_TRUE(Actif(1));
}

TEST_F(PartageDlgTest, MultiPaymentsDialog) {
  CMultiReglementPartageNote multi("EUR", 30, nullptr, SReglesPartage());
  multi.open();
  QCoreApplication::processEvents();
  auto label = [&multi](int id) { return multi.findChild<QLabel*>(QStringLiteral("ctl%1").arg(id))->text().toStdString(); };
  EXPECT_EQ(label(CMultiReglementPartageNote::IDC_NET_A_PAYER), "30.00 EUR");
  EXPECT_FALSE(multi.Bouton(1)->isEnabled());
  int especes = -1;
  for (int id = CPagesModesPartage::kModeRegl1; id < CPagesModesPartage::kModeRegl1 + 4; ++id)
    if (multi.GetModele().GetCodeTouche(id) == "ESP") especes = id;
  ASSERT_GE(especes, 0);
  for (int c : {5, 0}) CliquerDans(&multi, CPartageNoteModele::kChiffre0 + c);
  EXPECT_EQ(label(CMultiReglementPartageNote::IDC_SAISIE), "50");
  CliquerDans(&multi, especes);
  EXPECT_EQ(label(CMultiReglementPartageNote::IDC_NET_A_PAYER), "0.00 EUR");
  EXPECT_TRUE(multi.Bouton(1)->isEnabled());
  EXPECT_FALSE(multi.Bouton(especes)->isEnabled());
  CliquerDans(&multi, CMultiReglementPartageNote::IDC_ANNULER_REGLEMENT);
  EXPECT_EQ(label(CMultiReglementPartageNote::IDC_NET_A_PAYER), "30.00 EUR");
  EXPECT_FALSE(multi.Bouton(1)->isEnabled());
  CliquerDans(&multi, especes);
  CliquerDans(&multi, 1);
  EXPECT_EQ(multi.result(), QDialog::Accepted);
  ASSERT_EQ(multi.GetReglements().size(), 1u);
  EXPECT_DOUBLE_EQ(multi.GetReglements()[0].montant, 30);
}

TEST_F(PartageDlgTest, DetailsRefuseToCancelWhileAnOverpaymentIsCarried) {
  struct Hote : IPartageHote {
    std::vector<std::string> avertissements;
    void Avertir(const Chaine& t) override { avertissements.emplace_back(t.GetString()); }
  } h;
  sDetailsVentilation d;
  d.codes = {"ESP"};
  d.montants = d.unitaires = {50};
  d.quantites = {1};
  d.libelles = {{0, "Vin"}};
  d.montantsUnites = {{0, 30}};
  d.tropPercu = 20;
  CDetailsReglementPartageNote details(d, "EUR", 0, 2, &h);
  details.open();
  EXPECT_FALSE(details.GetTropPercu()->isHidden());
  EXPECT_EQ(details.GetTropPercu()->text().toStdString(), "20.00");
  CliquerDans(&details, 1);
  EXPECT_TRUE(details.isVisible());
  ASSERT_EQ(h.avertissements.size(), 1u);
  EXPECT_NE(h.avertissements[0].find("trop perçu est en cours"), std::string::npos);
  CliquerDans(&details, 2);
  EXPECT_EQ(details.result(), QDialog::Rejected);
}

// The screen settings of the sales screen's dialogs and ticket.
void PoserLook() {
  const ERegKey boites = screen_store::PaneKey("Boîtes de dialogue");
  ERegValue(boites, "Afficher Code").Set(1u);
  ERegValue(boites, "Couleur Fond 1").Set(0x102030u);
  ERegValue(boites, "Couleur Fond 2").Set(0x405060u);
  ERegValue(boites, "Bouton Couleur").Set(0x00FF00u);
  screen_store::LogFont police;
  police.height = -19;
  police.weight = 400;
  std::strcpy(police.faceName, "DejaVu Sans");
  screen_store::WriteFont(boites, "Bouton Police", police);
  ERegValue(screen_store::PaneKey("Ticket"), "Couleur ligne").Set(0x332211u);
}

void VerifierGrille(QTreeView* grille) {
  SCOPED_TRACE(grille->objectName().toStdString());
  EXPECT_EQ(grille->palette().color(QPalette::Active, QPalette::Highlight), QColor(0x11, 0x22, 0x33));
  EXPECT_EQ(grille->palette().color(QPalette::Active, QPalette::HighlightedText), QColor(Qt::white));
  const QString entete = grille->header()->styleSheet();
  EXPECT_TRUE(entete.contains(QColor(0x30, 0x20, 0x10).name()) && entete.contains(QColor(0x60, 0x50, 0x40).name()))
      << entete.toStdString();
  EXPECT_EQ(grille->font().pixelSize(), 19);
  EXPECT_EQ(grille->font().weight(), QFont::Bold);
  EXPECT_GT(grille->header()->font().weight(), QFont::Bold);
  EXPECT_FALSE(grille->header()->sectionsMovable());
  EXPECT_FALSE(grille->isSortingEnabled());
}

TEST_F(PartageDlgTest, TheTwoDialogsTakeTheScreenLookAndKeepTheirPlace) {
  PoserLook();
  const QRect place(60, 40, 700, 500);
  {
    CMultiReglementPartageNote multi("EUR", 30, nullptr, SReglesPartage());
    multi.open();
    QCoreApplication::processEvents();
    VerifierGrille(multi.GetGrille());
    auto* saisie = multi.findChild<QLabel*>(QStringLiteral("ctl%1").arg(CMultiReglementPartageNote::IDC_SAISIE));
    EXPECT_EQ(saisie->palette().color(QPalette::WindowText), QColor(0, 0xFF, 0));
    EXPECT_EQ(saisie->palette().color(QPalette::Window), QColor(Qt::black));
    EXPECT_EQ(saisie->font().pixelSize(), saisie->height() - 5);
    for (int id : {CPartageNoteModele::kChiffre0 + 7, int(CPartageNoteModele::kQuantiteTouche), 1, 2})
      EXPECT_EQ(multi.Bouton(id)->GetFont().height, -19) << id;
    // "Afficher Code": the mode keys show their codes.
    QStringList modes;
    for (int id = CPagesModesPartage::kModeRegl1; id < CPagesModesPartage::kModeRegl1 + 4; ++id)
      if (multi.Bouton(id)->isVisible()) modes << multi.Bouton(id)->text();
    EXPECT_TRUE(modes.contains(QStringLiteral("ESP"))) << modes.join(',').toStdString();
    multi.setGeometry(place);
    CliquerDans(&multi, 2);
  }
  {
    CMultiReglementPartageNote multi("EUR", 30, nullptr, SReglesPartage());
    multi.open();
    QCoreApplication::processEvents();
    EXPECT_EQ(multi.geometry(), place);
    multi.reject();
  }
  sDetailsVentilation d;
  d.codes = {"ESP"};
  d.montants = d.unitaires = {30};
  d.quantites = {1};
  d.libelles = {{0, "Vin"}};
  d.montantsUnites = {{0, 30}};
  const QRect autre(80, 50, 640, 420);
  {
    CDetailsReglementPartageNote details(d, "EUR", 1, 2, nullptr);
    details.open();
    QCoreApplication::processEvents();
    for (QTreeView* g : details.findChildren<QTreeView*>()) VerifierGrille(g);
    // Another dialog's place is not this one's.
    EXPECT_NE(details.geometry(), place);
    details.setGeometry(autre);
    CliquerDans(&details, 2);
  }
  CDetailsReglementPartageNote details(d, "EUR", 1, 2, nullptr);
  details.open();
  QCoreApplication::processEvents();
  EXPECT_EQ(details.geometry(), autre);
}

// Space on a grid does what a tap on its current row does: it marks the
// unit, and on a part it opens the part's breakdown.
TEST_F(PartageDlgTest, SpaceOnAGridIsATap) {
  Ouvrir();
  CPartageNoteModele& m = dialogue->GetModele();
  QTreeView* unites = dialogue->GetUnites();
  unites->setFocus();
  unites->setCurrentIndex(m.Unites().index(1, 0));
  QTest::keyClick(unites, Qt::Key_Space);
  ASSERT_NE(m.Unites().Get(1), nullptr);
  EXPECT_TRUE(m.Unites().Get(1)->m_bMarque);
  EXPECT_FALSE(m.Unites().Get(0)->m_bMarque);
  EXPECT_EQ(Affichage(), "10.00");
  QTest::keyClick(unites, Qt::Key_Space);
  EXPECT_FALSE(m.Unites().Get(1)->m_bMarque);
  EXPECT_EQ(Affichage(), "0.00");
  // Held down, the selected unit shows the system's highlight; let go, it
  // is marked and takes the grid's own colours again.
  const QColor systeme = QApplication::palette().color(QPalette::Active, QPalette::Highlight);
  ASSERT_NE(unites->palette().color(QPalette::Active, QPalette::Highlight), systeme);
  QTest::keyPress(unites, Qt::Key_Space);
  EXPECT_EQ(unites->palette().color(QPalette::Active, QPalette::Highlight), systeme);
  EXPECT_FALSE(m.Unites().Get(1)->m_bMarque);
  QTest::keyRelease(unites, Qt::Key_Space);
  EXPECT_NE(unites->palette().color(QPalette::Active, QPalette::Highlight), systeme);
  EXPECT_TRUE(m.Unites().Get(1)->m_bMarque);
  QTest::keyClick(unites, Qt::Key_Space);
  ToucherUnite(0);
  Cliquer(Touche("ESP"));
  ASSERT_EQ(m.Parties().GetSize(), 1);
  bool vu = false;
  QTimer::singleShot(50, [&vu] {
    auto* details = qobject_cast<CDetailsReglementPartageNote*>(QApplication::activeModalWidget());
    if (!details) return;
    vu = true;
    CliquerDans(details, 2);
  });
  QTreeView* parties = dialogue->GetParties();
  parties->setFocus();
  parties->setCurrentIndex(m.Parties().index(0, 0));
  QTest::keyClick(parties, Qt::Key_Space);
  EXPECT_TRUE(vu);
  EXPECT_EQ(m.Parties().GetSize(), 1);
}

// Without a cash drawer of the register's own, the change opens the drawer
// wired to the scale, only when the settings ask for it for cash.
TEST_F(PartageDlgTest, WithoutACashDrawerTheChangeOpensTheScalesDrawer) {
  for (const bool ouvrir : {false, true}) {
    SCOPED_TRACE(ouvrir);
    SetReglements("Especes", ouvrir ? "1" : "0");
    hote.tiroirsBalance = 0;
    Ouvrir();
    ToucherUnite(0);
    Taper("20");
    dossier.Messages().QueueAnswer(EAppServices::kIdYes);
    Cliquer(Touche("ESP"));
    ASSERT_EQ(dialogue->GetModele().Reglements().GetSize(), 1);
    EXPECT_DOUBLE_EQ(dialogue->GetModele().Reglements()[0].rendu, 10);
    EXPECT_EQ(hote.tiroirsBalance, ouvrir ? 1 : 0);
    dialogue.reset();
  }
}

}  // namespace PartageNoteDlgTest
