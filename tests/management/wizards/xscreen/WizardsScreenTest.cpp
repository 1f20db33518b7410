// The reorder and assembly wizards on a real X server: each page fits the
// screen and shows its texts whole; a person walks them with clicks and
// keys: the reorder's options by its Next button, Finish answered Yes,
// the orders listed and the list closed by its button; an assembly of 2
// typed in the quantity, Next and Finish, the stock moved.
#include <gtest/gtest.h>

#include <functional>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QRadioButton>
#include <QTimer>
#include <QMainWindow>
#include <QMdiArea>
#include <QWizard>

#include "business/documents/CTQtemp.h"
#include "business/documents/TypePiece.h"
#include "data/EAppServices.h"
#include "business/documents/CLigne.h"
#include "management/stock/CPieceStockMultiDocTemplate.h"
#include "management/stock/CStockDoc.h"
#include "management/stock/CStockMDIChildWnd.h"
#include "management/stock/CStockTabbedView.h"
#include "management/stock/CStockView.h"
#include "management/wizards/CAssemblageDlg.h"
#include "management/wizards/CWizAssemblage.h"
#include "business/catalogue/CFamille.h"
#include "business/company/CHistDev.h"
#include "business/documents/CGEcheance.h"
#include "business/documents/CModeRegl.h"
#include "business/parties/CClient.h"
#include "management/wizards/CValiderRegDlg.h"
#include "management/wizards/CWizGenererRegl.h"
#include "management/wizards/CWizMajFamArticles.h"
#include "management/wizards/CWizMiseEnSommeil.h"
#include "management/wizards/CWizReappro.h"
#include "ui/controls/EComboDefaultDate.h"
#include "ui/controls/GEditCombo.h"
#include "tests/management/accounting/xscreen/DialogAtScreen.h"
#include "tests/fixtures/FrenchFormats.h"
#include "tests/management/wizards/WizardsDossier.h"

namespace wizards_screen_test {
namespace {

using namespace wizards_test;

// The faults of the window at the screen, as the walk finds them.
void Mesurer(QWidget* window) {
  e2e::Settle();
  const std::set<QString> identifiers =
      walk::DictionaryIdentifiers(QStringLiteral(TRALON_SOURCE_DIR "/resources/dictionary"),
                                  QStringLiteral(TRALON_SOURCE_DIR "/resources/strings"));
  walk::Inspector inspector(window->screen()->availableGeometry(), &identifiers);
  for (const walk::Fault& fault : inspector.Inspect(window))
    ADD_FAILURE() << walk::CheckName(fault.check) << ": " << fault.detail.toStdString();
}

class WizardsAtScreen : public WizardsFixture {
 protected:
  void SetUp() override {
    size = accounting_screen::OpenScreen();
    if (size.isEmpty()) GTEST_SKIP() << "no X server of this size (tools/x-screens.sh)";
    WizardsFixture::SetUp();
  }
  unsigned Page(QWizard& w) { return static_cast<CWizPropertySheet&>(w).GetActivePage()->GetTemplateId(); }
  // The list's assembly of `dialogue` with the availability checked, 4
  // typed, OK clicked and confirmed; `choisir` acts on the shortage dialog
  // once it shows (it opens inside the OK's handling: looked for by a
  // timer of the loop it runs). Returns when the assembly dialog is over.
  void AssemblerEnManque(CAssemblageDlg& dialogue, const std::function<void(CComposantsNonDispo*)>& choisir) {
    accounting_screen::WhenShown<CAssemblageDlg>(size, [&](CAssemblageDlg& d) {
      if (!d.GetControle()->isChecked()) {
        ASSERT_TRUE(e2e::ClickAt(d.GetControle()));
      }
      ASSERT_TRUE(e2e::ClickAt(d.GetQuantite()));
      e2e::TypeKeys(QStringLiteral("4"));
      ASSERT_TRUE(e2e::WaitFor([&] { return d.GetOk()->isEnabled(); }, 3000));
      auto* timer = new QTimer;
      timer->setInterval(50);
      QObject::connect(timer, &QTimer::timeout, [timer, choisir] {
        auto* choix = dynamic_cast<CComposantsNonDispo*>(QApplication::activeModalWidget());
        if (!choix || !choix->isVisible()) return;
        timer->stop();
        timer->deleteLater();
        e2e::Settle();
        choisir(choix);
      });
      timer->start();
      dossier.Messages().QueueAnswer(EAppServices::kIdYes);
      ASSERT_TRUE(e2e::ClickAt(d.GetOk()));
    });
    dialogue.exec();
  }
  QString size;
};

TEST_F(WizardsAtScreen, TheReorderIsWalkedByItsButtonsAndListsItsOrders) {
  Fournisseur("F1");
  Article("A", {2, 3, 10, 0});
  Paire("A", "F1", false, 5);
  CWizReappro wizard(nullptr, true);
  bool liste = false;
  accounting_screen::WhenShown<CWizReappro>(size, [&](CWizReappro& w) {
    EXPECT_EQ(Page(w), 4236u);
    ASSERT_TRUE(e2e::ClickAt(w.button(QWizard::CustomButton2)));
    ASSERT_TRUE(e2e::WaitFor([&] { return Page(w) == 4237u; }, 3000));
    Mesurer(&w);
    // The sales of the year: ticked, then the period chosen in its combo.
    auto* options = static_cast<CWizReappro2*>(w.GetActivePage());
    EComboDefaultMonth* periode = options->GetPeriode();
    EXPECT_FALSE(periode->isEnabled());
    ASSERT_TRUE(e2e::ClickAt(options->findChild<QCheckBox*>(QStringLiteral("ctl%1").arg(CWizReappro2::IDC_VENTES))));
    ASSERT_TRUE(e2e::WaitFor([&] { return periode->isEnabled(); }, 3000));
    ASSERT_TRUE(e2e::ClickComboItem(periode, EComboDefaultMonth::kAnnee));
    ASSERT_TRUE(e2e::WaitFor([&] { return options->GetOptions().debut.GetMonth() == 1; }, 3000));
    const int annee = QDate::currentDate().year();
    EXPECT_EQ(options->GetOptions().debut, EDate(annee, 1, 1));
    EXPECT_EQ(options->GetOptions().fin, EDate(annee, 12, 31));
    // The list of the orders, measured, then closed by its button.
    auto* timer = new QTimer(&w);
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [&, timer] {
      auto* d = dynamic_cast<CResultatReapproDlg*>(QApplication::activeModalWidget());
      if (!d || !d->isVisible()) return;
      timer->stop();
      liste = true;
      Mesurer(d);
      EXPECT_EQ(d->GetListe()->count(), 1);
      e2e::ClickAt(d->findChild<QPushButton*>(QStringLiteral("ctl1")));
    });
    timer->start();
    dossier.Messages().QueueAnswer(EAppServices::kIdYes);
    ASSERT_TRUE(e2e::ClickAt(w.button(QWizard::CustomButton3)));
  });
  wizard.exec();
  EXPECT_TRUE(wizard.IsFinished());
  EXPECT_TRUE(liste);
  const std::vector<Piece> pieces = Pieces(TypePiece::kCommandeFournisseur);
  ASSERT_EQ(pieces.size(), 1u);
  ASSERT_EQ(pieces[0].lignes.size(), 1u);
  EXPECT_DOUBLE_EQ(pieces[0].lignes[0].quantite, 10);
}

TEST_F(WizardsAtScreen, AnAssemblyIsTypedAndFinishedByClicksAndKeys) {
  Article("A", {10, 0, 0, 0});
  Article("B", {10, 0, 0, 0});
  Article("K", {0, 0, 0, 0}, 1);
  Composant("K", "A", 3);
  Composant("K", "B", 1);
  accounting_screen::WhenShown<CWizAssemblage>(size, [&](CWizAssemblage& w) {
    EXPECT_EQ(Page(w), 4209u);
    ASSERT_TRUE(e2e::ClickAt(w.button(QWizard::CustomButton2)));
    ASSERT_TRUE(e2e::WaitFor([&] { return Page(w) == 4213u; }, 3000));
    Mesurer(&w);
    auto* page = static_cast<CWizAssemblage6*>(w.GetActivePage());
    EXPECT_FALSE(w.button(QWizard::CustomButton2)->isEnabled()) << "no quantity yet";
    ASSERT_TRUE(e2e::ClickAt(page->GetQuantite()));
    e2e::TypeKeys(QStringLiteral("2"));
    ASSERT_TRUE(e2e::WaitFor([&] { return w.button(QWizard::CustomButton2)->isEnabled(); }, 3000));
    ASSERT_TRUE(e2e::ClickAt(w.button(QWizard::CustomButton2)));
    ASSERT_TRUE(e2e::WaitFor([&] { return Page(w) == 4214u; }, 3000));
    Mesurer(&w);
    dossier.Messages().QueueAnswer(EAppServices::kIdYes);
    ASSERT_TRUE(e2e::ClickAt(w.button(QWizard::CustomButton3)));
  });
  EXPECT_EQ(CWizAssemblage::Executer(nullptr, {}), 1);
  EXPECT_DOUBLE_EQ(Stock("K"), 2);
  EXPECT_DOUBLE_EQ(Stock("A"), 4);
  EXPECT_DOUBLE_EQ(Stock("B"), 8);
}

// The article sleep wizard: a range of articles chosen by clicks, its
// upper code typed, Finish and the confirmation: only the article of the
// range goes to sleep.
TEST_F(WizardsAtScreen, TheArticleSleepIsChosenByClicksAndKeysAndPutsTheRangeToSleep) {
  Article("A1");
  Article("A2");
  accounting_screen::WhenShown<CWizMiseEnSommeil>(size, [&](CWizMiseEnSommeil& w) {
    EXPECT_EQ(Page(w), 4707u);
    Mesurer(&w);
    QWidget* page = w.GetActivePage();
    // On their box: a wide button takes a click on its box and text only.
    for (const char* id : {"ctl25532", "ctl25539"}) {
      auto* bouton = page->findChild<QAbstractButton*>(QString::fromLatin1(id));
      ASSERT_TRUE(bouton && e2e::ClickAt(bouton, QPoint(8, bouton->height() / 2)));
    }
    ASSERT_TRUE(e2e::WaitFor([&] { return w.button(QWizard::CustomButton2)->isEnabled(); }, 3000));
    ASSERT_TRUE(e2e::ClickAt(w.button(QWizard::CustomButton2)));
    ASSERT_TRUE(e2e::WaitFor([&] { return Page(w) == 4708u; }, 3000));
    Mesurer(&w);
    auto* bornes = static_cast<CWizPageBornes*>(w.GetActivePage());
    ASSERT_TRUE(e2e::ClickAt(bornes->GetTo()));
    e2e::PressKey(Qt::Key_End);
    for (int i = 0; i < 4; ++i) e2e::PressKey(Qt::Key_Backspace);
    e2e::TypeKeys(QStringLiteral("A1"));
    ASSERT_TRUE(e2e::WaitFor([&] { return bornes->GetA() == Chaine("A1"); }, 3000)) << bornes->GetA().GetString();
    dossier.Messages().QueueAnswer(EAppServices::kIdYes);
    ASSERT_TRUE(e2e::ClickAt(w.button(QWizard::CustomButton3)));
  });
  CWizMiseEnSommeil::Executer(nullptr, SommeilArticles::modeSommeil);
  auto statut = [](const char* code) {
    CArticle articles;
    char cle[CArticle::kCodeArtSize] = {};
    std::strncpy(cle, code, sizeof cle - 1);
    return articles.GetEqual(0, cle, sizeof cle) < 0 ? -1 : RecordGet<int16_t>(Rec(articles), CArticle::kStatut);
  };
  EXPECT_EQ(statut("A1"), CArticle::statutSommeil);
  EXPECT_EQ(statut("A2"), CArticle::statutActif);
}

// The family VAT update: the warning answered, every tariff and rate 2
// chosen in their lists by keys, one family typed as the range, rate 3
// chosen, Finish and the confirmation: that family and its article take
// rate 3 where they held 2, the family outside the range keeps it.
TEST_F(WizardsAtScreen, TheFamilyVatUpdateIsChosenByClicksAndKeysAndUpdatesTheRange) {
  dossier.SetTauxTVA(1, 10);
  dossier.SetTauxTVA(2, 20);
  dossier.SetTauxTVA(3, 5.5);
  ASSERT_GE(dossier.Societe().Update(), 0);
  for (const char* code : {"FA", "FB"}) {
    CFamille familles;
    familles.InitBuffer();
    RecordPutText(Rec(familles), CFamille::kCode, CFamille::kCodeSize, code);
    for (int i = 0; i < 5; ++i) Rec(familles)[CFamille::kCodeTVA + i] = i == 1 ? 1 : 2;
    ASSERT_GE(familles.Insert(), 0);
  }
  Article("A1", {}, 0, [](uint8_t* r) {
    RecordPutText(r, CArticle::kCodeFam, CArticle::kCodeFamSize, "FA");
    for (int i = 0; i < 5; ++i) r[CArticle::kCodeTVA + i] = 2;
  });
  // Opens the list of `combo` and moves `bas` lines down from its first.
  auto choisir = [](QComboBox* combo, int bas) {
    ASSERT_TRUE(combo && e2e::ClickAt(combo));
    e2e::PressKey(Qt::Key_Home);
    for (int i = 0; i < bas; ++i) e2e::PressKey(Qt::Key_Down);
    e2e::PressKey(Qt::Key_Return);
  };
  accounting_screen::WhenShown<CWizMajFamArticles>(size, [&](CWizMajFamArticles& w) {
    ASSERT_EQ(Page(w), 4818u);
    Mesurer(&w);
    QWidget* page = w.GetActivePage();
    auto* toutes = page->findChild<QAbstractButton*>(QStringLiteral("ctl27308"));
    ASSERT_TRUE(toutes && e2e::ClickAt(toutes, QPoint(8, toutes->height() / 2)));
    ASSERT_TRUE(e2e::WaitFor([&] { return !toutes->isChecked(); }, 3000));
    auto* tarif = page->findChild<QComboBox*>(QStringLiteral("ctl27045"));
    choisir(tarif, 0);
    ASSERT_TRUE(e2e::WaitFor([&] { return tarif->currentIndex() == 0; }, 3000));
    // "Exo.", 10, 20, 5.5, "Tous": the third line is code 2.
    auto* taux = page->findChild<QComboBox*>(QStringLiteral("ctl26241"));
    choisir(taux, 2);
    ASSERT_TRUE(e2e::WaitFor([&] { return taux->currentData().toInt() == 2; }, 3000)) << taux->currentText().toStdString();
    ASSERT_TRUE(e2e::ClickAt(w.button(QWizard::CustomButton2)));
    ASSERT_TRUE(e2e::WaitFor([&] { return Page(w) == 4821u; }, 3000));
    Mesurer(&w);
    auto* bornes = static_cast<CWizPageBornes*>(w.GetActivePage());
    ASSERT_TRUE(e2e::ClickAt(bornes->GetTo()));
    e2e::PressKey(Qt::Key_End);
    for (int i = 0; i < 4; ++i) e2e::PressKey(Qt::Key_Backspace);
    e2e::TypeKeys(QStringLiteral("FA"));
    ASSERT_TRUE(e2e::WaitFor([&] { return bornes->GetA() == Chaine("FA"); }, 3000)) << bornes->GetA().GetString();
    ASSERT_TRUE(e2e::ClickAt(w.button(QWizard::CustomButton2)));
    ASSERT_TRUE(e2e::WaitFor([&] { return Page(w) == 4823u; }, 3000));
    Mesurer(&w);
    auto* nouveau = w.GetActivePage()->findChild<QComboBox*>(QStringLiteral("ctl26238"));
    choisir(nouveau, 3);
    ASSERT_TRUE(e2e::WaitFor([&] { return nouveau->currentData().toInt() == 3; }, 3000));
    dossier.Messages().QueueAnswer(EAppServices::kIdYes);
    ASSERT_TRUE(e2e::ClickAt(w.button(QWizard::CustomButton3)));
  });
  dossier.Messages().QueueAnswer(EAppServices::kIdYes);  // the warning
  CWizMajFamArticles::Executer(nullptr);
  auto cases = [](int table, int offset, const char* code, int width) {
    GDataTable t(table);
    std::vector<char> cle(static_cast<size_t>(width), 0);
    std::strncpy(cle.data(), code, cle.size() - 1);
    std::vector<int> s;
    if (t.GetEqual(0, cle.data(), width) >= 0)
      for (int i = 0; i < 5; ++i) s.push_back(Rec(t)[offset + i]);
    return s;
  };
  EXPECT_EQ(cases(CFamille::kTableId, CFamille::kCodeTVA, "FA", CFamille::kCodeSize), (std::vector<int>{3, 1, 3, 3, 3}));
  EXPECT_EQ(cases(CFamille::kTableId, CFamille::kCodeTVA, "FB", CFamille::kCodeSize), (std::vector<int>{2, 1, 2, 2, 2}));
  EXPECT_EQ(cases(CArticle::kTableId, CArticle::kCodeTVA, "A1", CArticle::kCodeArtSize), (std::vector<int>{3, 1, 3, 3, 3}));
  ASSERT_FALSE(Texts().empty());
  EXPECT_EQ(Texts().back(), "1 famille(s) d'articles mise(s) à jour\n1 article(s) mis à jour");
}

// The payment generation: the wizard walked by its Next buttons and
// Finish, each page measured; the proposals of today's two due dates
// ticked by the button, OK and the confirmation; two payments written,
// the remittance declined.
TEST_F(WizardsAtScreen, ThePaymentGenerationIsWalkedTickedAndConfirmedByClicks) {
  const FrenchFormats french;
  char devise[CHistDev::kTailleCode + 1] = {};
  CHistDev::GetDeviseDossier(devise);
  {
    CClient clients;
    clients.InitBuffer();
    std::strcpy(static_cast<char*>(clients.GetBuffer()) + CClient::kCode, "C1");
    ASSERT_GE(clients.Insert(), 0);
    CModeRegl modes;
    modes.InitBuffer();
    std::strcpy(static_cast<char*>(modes.GetBuffer()) + CModeRegl::kCode, "ZPR");
    Rec(modes)[CModeRegl::kNature] = 2;
    ASSERT_GE(modes.Insert(), 0);
  }
  EDate aujourdhui;
  aujourdhui.Today();
  for (int numero : {1, 2}) {
    CGEcheance ech;
    ech.InitBuffer();
    uint8_t* e = Rec(ech);
    e[CGEcheance::kTypePiece] = TypePiece::kFacture;
    e[CGEcheance::kPrefixePiece] = 'F';
    RecordPut<int32_t>(e, CGEcheance::kNumeroPiece, numero);
    RecordPut<int32_t>(e, CGEcheance::kNumEcheance, 1);
    RecordPut<double>(e, CGEcheance::kPosEcheance, 1);
    std::strcpy(reinterpret_cast<char*>(e + CGEcheance::kCodeTiers), "C1");
    std::strcpy(reinterpret_cast<char*>(e + CGEcheance::kCodeModeRegl), "ZPR");
    RecordPut<EDate>(e, CGEcheance::kDateEcheance, aujourdhui);
    RecordPut<double>(e, CGEcheance::kMontant, 10.0 * numero);
    RecordPut<double>(e, CGEcheance::kMontantDevise, 10.0 * numero);
    std::strcpy(reinterpret_cast<char*>(e + CGEcheance::kCodeDeviseEcheance), devise);
    std::strcpy(reinterpret_cast<char*>(e + CGEcheance::kCodeDevisePiece), devise);
    ASSERT_GE(ech.Insert(), 0);
  }
  bool valide = false;
  accounting_screen::WhenShown<CWizGenererRegl>(size, [&](CWizGenererRegl& w) {
    for (unsigned page : {4629u, 4630u, 4634u}) {
      ASSERT_TRUE(e2e::WaitFor([&] { return Page(w) == page; }, 3000)) << page;
      Mesurer(&w);
      ASSERT_TRUE(e2e::ClickAt(w.button(QWizard::CustomButton2)));
    }
    ASSERT_TRUE(e2e::WaitFor([&] { return Page(w) == 4631u; }, 3000));
    Mesurer(&w);
    // The validation, once the wizard is gone.
    auto* timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [&, timer] {
      auto* d = dynamic_cast<CValiderRegDlg*>(QApplication::activeModalWidget());
      if (!d || !d->isVisible()) return;
      timer->stop();
      timer->deleteLater();
      valide = true;
      Mesurer(d);
      ASSERT_TRUE(e2e::ClickAt(d->GetBouton(CValiderRegDlg::IDC_POINTER)));
      ASSERT_TRUE(e2e::WaitFor([&] { return d->GetNombre() == 2; }, 3000));
      EXPECT_EQ(d->GetTotalLabel()->text(), QStringLiteral("30,00"));
      dossier.Messages().QueueAnswer(EAppServices::kIdYes);
      dossier.Messages().QueueAnswer(EAppServices::kIdNo);
      ASSERT_TRUE(e2e::ClickAt(d->GetBouton(1)));
    });
    timer->start();
    ASSERT_TRUE(e2e::ClickAt(w.button(QWizard::CustomButton3)));
  });
  std::vector<int> remises;
  CWizGenererRegl::Executer(nullptr, [&remises](int commande) { remises.push_back(commande); });
  EXPECT_TRUE(valide);
  EXPECT_EQ(CPaiement().GetNbTotalDatas(true), 2);
  EXPECT_TRUE(remises.empty()) << "the remittance declined";
}

TEST_F(WizardsAtScreen, TheListsAssemblyDialogIsTypedAndConfirmedByClicksAndKeys) {
  Article("A", {10, 0, 0, 0});
  Article("K", {0, 0, 0, 0}, 1);
  Composant("K", "A", 3);
  Article("S", {5, 0, 0, 0});
  CAssemblageDlg dialogue({Position("K"), Position("S")}, nullptr);
  accounting_screen::WhenShown<CAssemblageDlg>(size, [&](CAssemblageDlg& d) {
    EXPECT_FALSE(d.GetOk()->isEnabled());
    ASSERT_TRUE(e2e::ClickAt(d.GetQuantite()));
    e2e::TypeKeys(QStringLiteral("2"));
    ASSERT_TRUE(e2e::WaitFor([&] { return d.GetOk()->isEnabled(); }, 3000));
    dossier.Messages().QueueAnswer(EAppServices::kIdYes);
    ASSERT_TRUE(e2e::ClickAt(d.GetOk()));
  });
  EXPECT_EQ(dialogue.exec(), QDialog::Accepted);
  EXPECT_EQ(dialogue.GetCount(), 1);
  EXPECT_DOUBLE_EQ(Stock("K"), 2);
  EXPECT_DOUBLE_EQ(Stock("A"), 4);
  EXPECT_DOUBLE_EQ(Stock("S"), 5);
}

// The list's assembly with the availability checked, 4 to assemble where
// a component needs 3 a unit and has 10: the shortage dialog at the
// screen, the reorder clicked in place of the print, OK: the reorder
// wizard gets the shortage, nothing is assembled.
TEST_F(WizardsAtScreen, AShortageIsOfferedAtTheScreenAndTheReorderClickedTakesIt) {
  Article("A", {10, 0, 0, 0});
  Article("K", {0, 0, 0, 0}, 1);
  Composant("K", "A", 3);
  CAssemblageDlg dialogue({Position("K")}, nullptr);
  std::string reordered;
  dialogue.m_ouvrirReappro = [&](std::unique_ptr<CTQtemp> manques, const Chaine&) {
    manques->SetKeyRange(0, nullptr, 0, nullptr, 0);
    if (manques->GetFirst(0) >= 0)
      reordered = reinterpret_cast<const char*>(static_cast<const uint8_t*>(manques->GetBuffer()) + CTQtemp::kCode);
  };
  AssemblerEnManque(dialogue, [](CComposantsNonDispo* choix) {
    Mesurer(choix);
    EXPECT_TRUE(choix->GetChoix(CComposantsNonDispo::IDC_IMPRIMER)->isChecked());
    ASSERT_TRUE(e2e::ClickAt(choix->GetChoix(CComposantsNonDispo::IDC_REAPPRO)));
    ASSERT_TRUE(e2e::WaitFor([&] { return choix->GetChoix(CComposantsNonDispo::IDC_REAPPRO)->isChecked(); }, 3000));
    if (!e2e::ClickAt(choix->findChild<QPushButton*>(QStringLiteral("ctl1")))) {
      ADD_FAILURE() << "OK not clicked";
      choix->reject();
    }
  });
  EXPECT_EQ(reordered, "A");
  EXPECT_DOUBLE_EQ(Stock("K"), 0);
  EXPECT_DOUBLE_EQ(Stock("A"), 10);
}

// The same shortage, the stock entry chosen by its key and OK by Return:
// a new stock entry opens in the document area with the component's line
// of what it lacks (12 needed, 10 in stock: 2); F2 and Yes save it, and
// only then does the stock move.
TEST_F(WizardsAtScreen, AShortageTakenAsAStockEntryOpensItsLinesAndF2SavesThem) {
  Article("A", {10, 0, 0, 0});
  Article("K", {0, 0, 0, 0}, 1);
  Composant("K", "A", 3);
  QMainWindow frame;
  auto* area = new QMdiArea;
  frame.setCentralWidget(area);
  frame.resize(900, 600);
  frame.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame, e2e::kTimeout));
  CPieceStockMultiDocTemplate modele;
  modele.SetFenetres(&frame, area);
  CStockDoc* entree = nullptr;
  CAssemblageDlg dialogue({Position("K")}, &frame);
  dialogue.m_ouvrirEntree = [&](std::unique_ptr<CTQtemp> manques) {
    modele.SetLignesEnAttente(std::move(manques));
    modele.SetType(TypePiece::kEntreeStock);
    modele.SetDemanderType(false);
    entree = modele.OpenDocumentFile(nullptr);
  };
  AssemblerEnManque(dialogue, [](CComposantsNonDispo* choix) {
    Mesurer(choix);
    QRadioButton* bouton = choix->GetChoix(CComposantsNonDispo::IDC_ENTREE);
    EXPECT_TRUE(bouton->isEnabled());
    // "Générer un &bon d'entrée...": Alt+B, then Return for OK.
    e2e::PressKey(Qt::Key_B, Qt::AltModifier);
    if (!e2e::WaitFor([&] { return bouton->isChecked(); }, 3000)) {
      ADD_FAILURE() << "the stock entry was not chosen by its key";
      choix->reject();
      return;
    }
    e2e::PressKey(Qt::Key_Return);
    if (!e2e::WaitFor([&] { return !choix->isVisible(); }, 3000)) {
      ADD_FAILURE() << "Return did not close the choice";
      choix->reject();
    }
  });
  ASSERT_NE(entree, nullptr) << "no stock entry opened";
  CStockMDIChildWnd* fenetre = modele.GetFrame(entree);
  ASSERT_TRUE(fenetre);
  ASSERT_TRUE(e2e::WaitFor([&] { return fenetre->isVisible(); }, 3000));
  e2e::Settle();
  // The grid shows the one line; the working copy holds it.
  ASSERT_EQ(fenetre->GetTabbedView()->GetStockView()->GetMsg().GetNbLignes(), 1);
  CLigne& lignes = *entree->GetCopie().GetLignes();
  ASSERT_GE(lignes.GetFirst(CLigne::kCleLigne), 0);
  const auto* ligne = static_cast<const uint8_t*>(lignes.GetBuffer());
  EXPECT_STREQ(reinterpret_cast<const char*>(ligne + CLigne::kCodeArticle), "A");
  EXPECT_DOUBLE_EQ(RecordGet<double>(ligne, CLigne::kQuantite), 2);
  EXPECT_DOUBLE_EQ(Stock("A"), 10) << "nothing stored before the save";
  dossier.Messages().QueueAnswer(EAppServices::kIdYes);
  fenetre->activateWindow();
  ASSERT_TRUE(e2e::ClickAt(fenetre->GetTabbedView()));
  e2e::PressKey(Qt::Key_F2);
  ASSERT_TRUE(e2e::WaitFor([&] { return Stock("A") == 12; }, 5000)) << Stock("A");
  EXPECT_DOUBLE_EQ(Stock("K"), 0) << "the assembly did not run";
  EXPECT_EQ(Pieces(TypePiece::kEntreeStock).size(), 1u);
}

}  // namespace
}  // namespace wizards_screen_test
