// The pages of the reorder and assembly wizards: where Next and Back go
// for each choice, the buttons each page shows, Next held back while no
// criterion is ticked or the quantity is 0, the summary's texts, and
// Finish that asks first, runs and lists what was written.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>

#include "business/documents/CTQtemp.h"
#include "management/wizards/CAssemblageDlg.h"
#include "management/wizards/CWizAssemblage.h"
#include "management/wizards/CWizReappro.h"
#include "tests/management/wizards/WizardsDossier.h"
#include "business/catalogue/CArticle.h"
#include "framework/orvasse/controls/EEditCombo.h"
#include "framework/orvasse/controls/EWindowMessage.h"
#include "tests/fixtures/QtWindows.h"
#include "ui/GHelp.h"
#include "ui/browse/CBrowseDlgTralon.h"
#include "ui/browse/CBrowseGridMethod.h"
#include "ui/controls/EComboDefaultDate.h"
#include "ui/controls/GEditCombo.h"

namespace wizards_test {
namespace {

template <class T>
T* Ctl(QWidget* parent, int id) {
  T* found = parent->findChild<T*>(QString("ctl%1").arg(id));
  EXPECT_TRUE(found) << id;
  return found;
}

class WizardPagesTest : public WizardsFixture {
 protected:
  unsigned Page(CWizPropertySheet& w) { return w.GetActivePage()->GetTemplateId(); }
  // Closes the next modal dialog named `name` once it shows (its contents
  // read first).
  void FermerModal(const char* name, std::function<void(QDialog*)> lire = {}) {
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, name, lire] {
      auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (!d || d->objectName() != QString(name) || !d->isVisible()) return;
      timer->stop();
      timer->deleteLater();
      if (lire) lire(d);
      d->reject();
    });
    timer->start();
  }
};

TEST_F(WizardPagesTest, TheReorderWizardWalksTheTickedRangesBothWays) {
  CWizReappro wizard(nullptr, true);
  wizard.show();
  QApplication::processEvents();
  ASSERT_EQ(Page(wizard), 4236u);
  QWidget* page = wizard.GetActivePage();
  EXPECT_TRUE(Ctl<QRadioButton>(page, 25540)->isChecked());
  EXPECT_TRUE(Ctl<QWidget>(page, 28073)->isHidden()) << "one depot: no depot combo";
  EXPECT_EQ(wizard.GetWizardButtons(), CWizPropertySheet::kBack | CWizPropertySheet::kNext);
  // A selection without a criterion holds Next back.
  Ctl<QRadioButton>(page, 25532)->click();
  EXPECT_EQ(wizard.GetWizardButtons(), CWizPropertySheet::kBack);
  EXPECT_FALSE(Ctl<QCheckBox>(page, 25539)->isChecked());
  Ctl<QCheckBox>(page, 25537)->click();  // families
  Ctl<QCheckBox>(page, 25541)->click();  // collections
  EXPECT_EQ(wizard.GetWizardButtons(), CWizPropertySheet::kBack | CWizPropertySheet::kNext);
  std::vector<unsigned> aller, retour;
  aller.push_back(Page(wizard));
  while (Page(wizard) != 4237u && wizard.PressNext()) aller.push_back(Page(wizard));
  EXPECT_EQ(aller, (std::vector<unsigned>{4236, 4239, 4712, 4237}));
  EXPECT_EQ(wizard.GetWizardButtons(), CWizPropertySheet::kBack | CWizPropertySheet::kFinish);
  while (Page(wizard) != 4236u && wizard.PressBack()) retour.push_back(Page(wizard));
  EXPECT_EQ(retour, (std::vector<unsigned>{4712, 4239, 4236}));
  // All articles: straight to the options.
  Ctl<QRadioButton>(page, 25540)->click();
  ASSERT_TRUE(wizard.PressNext());
  EXPECT_EQ(Page(wizard), 4237u);
  ASSERT_TRUE(wizard.PressBack());
  EXPECT_EQ(Page(wizard), 4236u);
}

TEST_F(WizardPagesTest, ListModeShowsTheOptionsAloneWithFinishAndNoBack) {
  CWizReappro wizard(nullptr, false);
  wizard.show();
  QApplication::processEvents();
  EXPECT_EQ(wizard.GetPages().size(), 1u);
  EXPECT_EQ(Page(wizard), 4237u);
  EXPECT_EQ(wizard.GetWizardButtons(), CWizPropertySheet::kFinish);
}

TEST_F(WizardPagesTest, TheSalesPeriodComboFillsWholeMonthsOnceTicked) {
  CWizReappro wizard(nullptr, false);
  wizard.show();
  QApplication::processEvents();
  auto* options = dynamic_cast<CWizReappro2*>(wizard.GetActivePage());
  ASSERT_NE(options, nullptr);
  EComboDefaultMonth* periode = options->GetPeriode();
  ASSERT_NE(periode, nullptr);
  auto* du = Ctl<QDateEdit>(options, CWizReappro2::IDC_DU);
  auto* au = Ctl<QDateEdit>(options, CWizReappro2::IDC_AU);
  auto* ventes = Ctl<QCheckBox>(options, CWizReappro2::IDC_VENTES);
  EXPECT_EQ(Ctl<QComboBox>(options, CWizReappro2::IDC_PERIODE), periode);
  // Off until the sales are ticked, and off again once unticked.
  for (QWidget* w : std::initializer_list<QWidget*>{periode, du, au}) EXPECT_FALSE(w->isEnabled());
  ventes->click();
  for (QWidget* w : std::initializer_list<QWidget*>{periode, du, au}) EXPECT_TRUE(w->isEnabled());
  // At the start: the current month, to its last day.
  const QDate jour = QDate::currentDate();
  EXPECT_EQ(periode->currentIndex(), EComboDefaultMonth::kAnnee + 1);
  CReapproRun::Options o = options->GetOptions();
  EXPECT_TRUE(o.periode);
  EXPECT_EQ(o.debut, EDate(jour.year(), jour.month(), 1));
  EXPECT_EQ(o.fin, EDate(jour.year(), jour.month(), jour.daysInMonth()));
  // The year: January 1st to December 31st.
  periode->SetToday(EDate(2028, 2, 10));
  periode->setCurrentIndex(EComboDefaultMonth::kAnnee);
  o = options->GetOptions();
  EXPECT_EQ(o.debut, EDate(2028, 1, 1));
  EXPECT_EQ(o.fin, EDate(2028, 12, 31));
  // A month: its whole days, February of a leap year to the 29th.
  const int fevrier = periode->findData(2);
  ASSERT_GE(fevrier, 0);
  periode->setCurrentIndex(fevrier);
  o = options->GetOptions();
  EXPECT_EQ(o.debut, EDate(2028, 2, 1));
  EXPECT_EQ(o.fin, EDate(2028, 2, 29));
  // A date typed by hand makes the period a custom one.
  du->setDate(QDate(2027, 11, 1));
  EXPECT_EQ(periode->GetCurrentPeriod(), EComboDefaultMonth::kPersonnalisee);
  EXPECT_EQ(periode->currentIndex(), EComboDefaultMonth::kPersonnalisee);
  o = options->GetOptions();
  EXPECT_EQ(o.debut, EDate(2027, 11, 1));
  EXPECT_EQ(o.fin, EDate(2028, 2, 29));
  ventes->click();
  EXPECT_FALSE(options->GetOptions().periode);
  for (QWidget* w : std::initializer_list<QWidget*>{periode, du, au}) EXPECT_FALSE(w->isEnabled());
}

TEST_F(WizardPagesTest, FinishAsksRunsAndListsTheOrdersInSupplierOrder) {
  for (const char* f : {"F1", "F2"}) Fournisseur(f);
  Article("A", {0, 1, 5, 0});
  Article("B", {0, 1, 5, 0});
  Paire("A", "F2");
  Paire("B", "F1");
  CWizReappro wizard(nullptr, true);
  wizard.show();
  QApplication::processEvents();
  ASSERT_TRUE(wizard.PressNext());
  // No: nothing written, the wizard stays.
  dossier.Messages().QueueAnswer(EAppServices::kIdNo);
  EXPECT_FALSE(wizard.PressFinish());
  EXPECT_TRUE(Pieces(TypePiece::kCommandeFournisseur).empty());
  QStringList entrees;
  bool modifier = true;
  FermerModal("resultatReappro", [&](QDialog* d) {
    auto* liste = Ctl<QListWidget>(d, CResultatReapproDlg::IDC_LISTE);
    for (int i = 0; i < liste->count(); ++i) entrees << liste->item(i)->text();
    modifier = Ctl<QPushButton>(d, CResultatReapproDlg::IDC_IMPRIMER)->isEnabled();
    liste->item(0)->setCheckState(Qt::Checked);
    EXPECT_TRUE(Ctl<QPushButton>(d, CResultatReapproDlg::IDC_IMPRIMER)->isEnabled());
  });
  dossier.Messages().QueueAnswer(EAppServices::kIdYes);
  EXPECT_TRUE(wizard.PressFinish());
  EXPECT_TRUE(wizard.IsFinished());
  ASSERT_EQ(entrees.size(), 2);
  EXPECT_FALSE(modifier) << "nothing ticked: nothing to print";
  const std::vector<Piece> pieces = Pieces(TypePiece::kCommandeFournisseur);
  ASSERT_EQ(pieces.size(), 2u);
  EXPECT_TRUE(entrees[0].contains(QString::number(pieces[0].numero)));
}

TEST_F(WizardPagesTest, TheAssemblyArticleChooserListsComposedArticlesAndTheFamilyOneAll) {
  CWizAssemblage wizard(nullptr);
  wizard.show();
  QApplication::processEvents();
  QWidget* premiere = wizard.GetActivePage();
  // What the chooser opened by a page's combo lists: its filter kind and value.
  auto choisir = [&](int controle) {
    std::pair<int, int> filtre{-1, -1};
    OnNextModal([&](QWidget* modal) {
      auto* choix = dynamic_cast<CBrowseDlgTralon*>(modal);
      if (choix && choix->GetMethod() && choix->GetMethod()->GetTable()) {
        EDataTable* table = choix->GetMethod()->GetTable();
        const auto* valeur = static_cast<const char*>(table->GetFilter());
        filtre = {table->GetFilterKind(), valeur ? valeur[0] : 0};
      }
      if (auto* d = dynamic_cast<QDialog*>(modal)) d->reject();
    });
    auto* combo = Ctl<GEditCombo>(wizard.GetActivePage(), controle);
    EXPECT_EQ(SendWindowMessage(wizard.GetActivePage(), EEditCombo::WM_OPEN_LISTE, controle,
                                reinterpret_cast<intptr_t>(combo)),
              -1);
    return filtre;
  };
  Ctl<QRadioButton>(premiere, CWizAssemblage2::IDC_ARTICLES)->click();
  ASSERT_TRUE(wizard.PressNext());
  ASSERT_EQ(Page(wizard), 4210u);
  EXPECT_EQ(choisir(27054), (std::pair<int, int>{CArticle::filtreTypeArt, CArticle::typeCompose}));
  EXPECT_EQ(choisir(27055), (std::pair<int, int>{CArticle::filtreTypeArt, CArticle::typeCompose}));
  ASSERT_TRUE(wizard.PressBack());
  Ctl<QRadioButton>(premiere, CWizAssemblage2::IDC_FAMILLES)->click();
  ASSERT_TRUE(wizard.PressNext());
  ASSERT_EQ(Page(wizard), 4211u);
  EXPECT_EQ(choisir(27056).first, 0) << "the families unfiltered";
}

TEST_F(WizardPagesTest, TheAssemblyWizardGoesByItsScopeAndHoldsNextForAZeroQuantity) {
  CWizAssemblage wizard(nullptr);
  wizard.show();
  QApplication::processEvents();
  ASSERT_EQ(Page(wizard), 4209u);
  QWidget* premiere = wizard.GetActivePage();
  EXPECT_EQ(wizard.GetWizardButtons(), CWizPropertySheet::kNext);
  ASSERT_TRUE(wizard.PressNext());
  EXPECT_EQ(Page(wizard), 4213u) << "all composed articles";
  EXPECT_EQ(wizard.GetWizardButtons(), CWizPropertySheet::kBack) << "a quantity of 0 holds Next";
  auto* quantite = Ctl<QLineEdit>(wizard.GetActivePage(), CWizAssemblage6::IDC_QUANTITE);
  quantite->setText("2,5");
  EXPECT_DOUBLE_EQ(wizard.m_quantite, 2.5);
  EXPECT_EQ(wizard.GetWizardButtons(), CWizPropertySheet::kBack | CWizPropertySheet::kNext);
  quantite->setText("0");
  EXPECT_EQ(wizard.GetWizardButtons(), CWizPropertySheet::kBack);
  EXPECT_FALSE(wizard.PressNext());
  ASSERT_TRUE(wizard.PressBack());
  EXPECT_EQ(Page(wizard), 4209u);
  // Families: 4209, 4211, 4213 and back the same way.
  Ctl<QRadioButton>(premiere, CWizAssemblage2::IDC_FAMILLES)->click();
  std::vector<unsigned> aller{Page(wizard)};
  ASSERT_TRUE(wizard.PressNext());
  aller.push_back(Page(wizard));
  ASSERT_TRUE(wizard.PressNext());
  aller.push_back(Page(wizard));
  EXPECT_EQ(aller, (std::vector<unsigned>{4209, 4211, 4213}));
  ASSERT_TRUE(wizard.PressBack());
  EXPECT_EQ(Page(wizard), 4211u);
  ASSERT_TRUE(wizard.PressBack());
  EXPECT_EQ(Page(wizard), 4209u);
  // Suppliers.
  Ctl<QRadioButton>(premiere, CWizAssemblage2::IDC_FOURNISSEURS)->click();
  ASSERT_TRUE(wizard.PressNext());
  EXPECT_EQ(Page(wizard), 4212u);
}

TEST_F(WizardPagesTest, TheSummaryOfAnAssemblyOfEveryComposedArticleWithTheCheck) {
  CWizAssemblage wizard(nullptr);
  wizard.show();
  QApplication::processEvents();
  ASSERT_TRUE(wizard.PressNext());
  Ctl<QLineEdit>(wizard.GetActivePage(), CWizAssemblage6::IDC_QUANTITE)->setText("3");
  auto* controle = Ctl<QCheckBox>(wizard.GetActivePage(), CWizAssemblage6::IDC_CONTROLE);
  EXPECT_EQ(controle->text(), QStringLiteral("Contrôler la disponibilité des articles composants"));
  if (!controle->isChecked()) controle->click();
  ASSERT_TRUE(wizard.PressNext());
  ASSERT_EQ(Page(wizard), 4214u);
  auto* fin = static_cast<CWizAssemblage8*>(wizard.GetActivePage());
  EXPECT_EQ(fin->GetLigne(0)->text(), QStringLiteral("L'assemblage de tous les articles composés"));
  EXPECT_EQ(fin->GetLigne(1)->text(),
            QStringLiteral("L'assemblage d'une quantité =    3,000 pour chacun des articles composés à la date du ") +
                ToQString(wizard.m_date.DateToString()));
  EXPECT_EQ(fin->GetLigne(2)->text(), QStringLiteral("Contrôler la disponibilité des articles composants"));
  EXPECT_EQ(wizard.GetWizardButtons(), CWizPropertySheet::kBack | CWizPropertySheet::kFinish);
}

TEST_F(WizardPagesTest, ARangeOfArticlesSetsTheKeyRangeOfTheRun) {
  Article("A", {10, 0, 0, 0});
  Article("K1", {0, 0, 0, 0}, 1);
  Article("K2", {0, 0, 0, 0}, 1);
  Composant("K1", "A", 1);
  Composant("K2", "A", 1);
  CWizAssemblage wizard(nullptr);
  wizard.show();
  QApplication::processEvents();
  Ctl<QRadioButton>(wizard.GetActivePage(), CWizAssemblage2::IDC_ARTICLES)->click();
  ASSERT_TRUE(wizard.PressNext());
  auto* bornes = static_cast<CWizAssemblageBornes*>(wizard.GetActivePage());
  ASSERT_EQ(bornes->GetTemplateId(), 4210u);
  EXPECT_EQ(bornes->GetTo()->text(), QString("K2")) << "the upper combo on the last record";
  bornes->GetFrom()->setText("K2");
  ASSERT_TRUE(wizard.PressNext());
  Ctl<QLineEdit>(wizard.GetActivePage(), CWizAssemblage6::IDC_QUANTITE)->setText("1");
  ASSERT_TRUE(wizard.PressNext());
  EXPECT_EQ(static_cast<CWizAssemblage8*>(wizard.GetActivePage())->GetLigne(0)->text(),
            QStringLiteral("L'assemblage des articles composés dont le code est compris entre K2 et K2"));
  dossier.Messages().QueueAnswer(EAppServices::kIdYes);
  ASSERT_TRUE(wizard.PressFinish());
  CAssemblage run;
  ASSERT_EQ(run.Lancer(wizard.GetParametres(), wizard.m_articles, nullptr), CAssemblage::Resultat::fait);
  EXPECT_EQ(run.GetCount(), 1);
  const std::vector<Piece> pieces = Pieces(TypePiece::kOrdreFabrication);
  ASSERT_EQ(pieces.size(), 1u);
  ASSERT_EQ(pieces[0].lignes.size(), 1u);
  EXPECT_EQ(pieces[0].lignes[0].code, "K2");
}

TEST_F(WizardPagesTest, TheShortagesAreShownAndNothingIsWritten) {
  Article("A", {1, 0, 0, 0});
  Article("K", {0, 0, 0, 0}, 1);
  Composant("K", "A", 3);
  CTQtemp manques;
  manques.Cumulate(0, "A", 2, 6);
  CComposantsNonDispo choix(manques, true, true, nullptr);
  auto* liste = choix.GetListe();
  ASSERT_EQ(liste->rowCount(), 1);
  EXPECT_EQ(liste->item(0, 0)->text(), QString("A"));
  EXPECT_EQ(liste->item(0, 1)->text(), QString("2,000"));
  EXPECT_EQ(liste->item(0, 2)->text(), QString("6,000"));
  // Print ticked first; the reorder offered for components, the stock
  // entry not offered without a stock window to open.
  EXPECT_TRUE(choix.GetChoix(CComposantsNonDispo::IDC_IMPRIMER)->isChecked());
  EXPECT_TRUE(choix.GetChoix(CComposantsNonDispo::IDC_REAPPRO)->isEnabled());
  EXPECT_FALSE(choix.GetChoix(CComposantsNonDispo::IDC_ENTREE)->isEnabled());
  EXPECT_EQ(choix.m_imprimer, 1);
  choix.GetChoix(CComposantsNonDispo::IDC_REAPPRO)->click();
  choix.accept();
  EXPECT_EQ(choix.m_imprimer, 0);
  EXPECT_EQ(choix.m_reappro, 1);
  EXPECT_EQ(choix.m_entree, 0);
  CComposantsNonDispo demontage(manques, false, true, nullptr);
  EXPECT_FALSE(demontage.GetChoix(CComposantsNonDispo::IDC_REAPPRO)->isEnabled()) << "no reorder for composed articles";
  CComposantsNonDispo sansAssistant(manques, true, false, nullptr);
  EXPECT_FALSE(sansAssistant.GetChoix(CComposantsNonDispo::IDC_REAPPRO)->isEnabled());
  // The stock entry, for the components of an assembly when the caller
  // opens stock documents.
  CComposantsNonDispo entree(manques, true, false, nullptr, true);
  EXPECT_TRUE(entree.GetChoix(CComposantsNonDispo::IDC_ENTREE)->isEnabled());
  EXPECT_TRUE(entree.GetChoix(CComposantsNonDispo::IDC_IMPRIMER)->isChecked());
  entree.GetChoix(CComposantsNonDispo::IDC_ENTREE)->click();
  entree.accept();
  EXPECT_EQ(entree.m_imprimer, 0);
  EXPECT_EQ(entree.m_reappro, 0);
  EXPECT_EQ(entree.m_entree, 1);
  CComposantsNonDispo entreeDemontage(manques, false, false, nullptr, true);
  EXPECT_FALSE(entreeDemontage.GetChoix(CComposantsNonDispo::IDC_ENTREE)->isEnabled());
}

// The stock entry chosen: the shortage table handed over whole, nothing
// written, no print, the assembly not run.
TEST_F(WizardPagesTest, TheStockEntryChoiceHandsTheShortagesOverAndRunsNothing) {
  Article("A", {10, 0, 0, 0});
  Article("K", {0, 0, 0, 0}, 1);
  Composant("K", "A", 3);
  CArticle articles;
  std::vector<long> selection{Position("K")};
  CAssemblage::Parametres p;
  p.quantite = 4;
  std::vector<std::string> recues;
  bool reorder = false;
  OnNextModal([&](QWidget* modal) {
    auto* choix = dynamic_cast<CComposantsNonDispo*>(modal);
    ASSERT_TRUE(choix);
    choix->GetChoix(CComposantsNonDispo::IDC_ENTREE)->click();
    Ctl<QPushButton>(choix, CComposantsNonDispo::IDC_OK)->click();
  });
  EXPECT_EQ(CWizAssemblage::Traiter(
                nullptr, p, true, articles, &selection,
                [&](std::unique_ptr<CTQtemp>, const Chaine&) { reorder = true; },
                [&](std::unique_ptr<CTQtemp> manques) {
                  ASSERT_TRUE(manques);
                  manques->SetKeyRange(0, nullptr, 0, nullptr, 0);
                  for (long pos = manques->GetFirst(0); pos >= 0; pos = manques->GetNext()) {
                    const auto* r = static_cast<const uint8_t*>(manques->GetBuffer());
                    recues.push_back(std::string(reinterpret_cast<const char*>(r + CTQtemp::kCode)) + " " +
                                     std::to_string(static_cast<int>(RecordGet<double>(r, CTQtemp::kMontant2))));
                  }
                }),
            0);
  EXPECT_EQ(recues, std::vector<std::string>{"A 12"});
  EXPECT_FALSE(reorder);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_TRUE(Pieces(TypePiece::kOrdreFabrication).empty());
  EXPECT_DOUBLE_EQ(Stock("A"), 10);
}

// The check of an assembly: the shortage offered, the print chosen and
// its dialog cancelled; of a dismantling: the question, No printing
// nothing. Never anything written, the stock as it was.
TEST_F(WizardPagesTest, AShortageIsPrintedOnRequestAndTheAssemblyIsNotRun) {
  Article("A", {10, 0, 0, 0});
  Article("K", {0, 0, 0, 0}, 1);
  Composant("K", "A", 3);
  CArticle articles;
  std::vector<long> selection{Position("K")};
  CAssemblage::Parametres p;
  p.quantite = 4;
  QString printCaption;
  bool reorder = false;
  OnNextModal([&](QWidget* modal) {
    auto* choix = dynamic_cast<CComposantsNonDispo*>(modal);
    ASSERT_TRUE(choix);
    ASSERT_EQ(choix->GetListe()->rowCount(), 1);
    EXPECT_EQ(choix->GetListe()->item(0, 2)->text(), QString("12,000"));
    OnNextModal([&](QWidget* print) {
      printCaption = print->windowTitle();
      static_cast<QDialog*>(print)->reject();
    });
    Ctl<QPushButton>(choix, CComposantsNonDispo::IDC_OK)->click();
  });
  EXPECT_EQ(CWizAssemblage::Traiter(nullptr, p, true, articles, &selection,
                                    [&](std::unique_ptr<CTQtemp>, const Chaine&) { reorder = true; }),
            0);
  EXPECT_EQ(printCaption, QStringLiteral("Impression des composants dont le stock est indisponible"));
  EXPECT_FALSE(reorder);
  EXPECT_TRUE(Pieces(TypePiece::kOrdreFabrication).empty());
  EXPECT_DOUBLE_EQ(Stock("A"), 10);
  // Cancelled: nothing either.
  OnNextModal([](QWidget* modal) { static_cast<QDialog*>(modal)->reject(); });
  EXPECT_EQ(CWizAssemblage::Traiter(nullptr, p, true, articles, &selection, {}), 0);
  EXPECT_TRUE(Pieces(TypePiece::kOrdreFabrication).empty());
  // A dismantling of 2 K with none in stock: the question; No prints
  // nothing and opens no dialog.
  p.assemblage = false;
  p.quantite = 2;
  dossier.Messages().Clear();
  dossier.Messages().QueueAnswer(EAppServices::kIdNo);
  EXPECT_EQ(CWizAssemblage::Traiter(nullptr, p, true, articles, &selection, {}), 0);
  ASSERT_EQ(dossier.Messages().Messages().size(), 1u);
  EXPECT_EQ(std::string(dossier.Messages().Messages()[0].content.GetString()),
            "Voulez-vous imprimer la liste des articles composés non disponibles ?");
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  // Yes: the print's dialog, captioned for the composed articles.
  dossier.Messages().QueueAnswer(EAppServices::kIdYes);
  printCaption.clear();
  OnNextModal([&](QWidget* print) {
    printCaption = print->windowTitle();
    static_cast<QDialog*>(print)->reject();
  });
  EXPECT_EQ(CWizAssemblage::Traiter(nullptr, p, true, articles, &selection, {}), 0);
  EXPECT_EQ(printCaption, QStringLiteral("Impression des composés dont le stock est indisponible"));
  EXPECT_TRUE(Pieces(TypePiece::kOrdreFabrication).empty());
  EXPECT_DOUBLE_EQ(Stock("K"), 0);
}

TEST_F(WizardPagesTest, TheDialogOfTheListAssemblesTheComposedArticleAloneAndNamesTheOtherLeftOut) {
  Article("A", {10, 0, 0, 0});
  Article("K", {0, 0, 0, 0}, 1);
  Composant("K", "A", 3);
  Article("S", {5, 0, 0, 0});
  CAssemblageDlg dialogue({Position("K"), Position("S")}, nullptr);
  dialogue.show();
  QApplication::processEvents();
  EXPECT_FALSE(dialogue.GetOk()->isEnabled()) << "no quantity yet";
  // Help asks for the dialog's topic and leaves it as it is.
  std::vector<unsigned> sujets;
  SetHelpHandler([&](unsigned sujet) { sujets.push_back(sujet); });
  Ctl<QPushButton>(&dialogue, CAssemblageDlg::IDC_AIDE)->click();
  SetHelpHandler({});
  EXPECT_EQ(sujets, std::vector<unsigned>{0x20000u + 4011u});
  EXPECT_EQ(Ctl<QPushButton>(&dialogue, CAssemblageDlg::IDC_AIDE)->text(), QStringLiteral("Aide"));
  EXPECT_TRUE(dialogue.isVisible());
  dialogue.GetQuantite()->setText("2");
  ASSERT_TRUE(dialogue.GetOk()->isEnabled());
  // No to the confirmation: nothing written, the dialog stays.
  dossier.Messages().QueueAnswer(EAppServices::kIdNo);
  dialogue.GetOk()->click();
  EXPECT_TRUE(dialogue.isVisible());
  EXPECT_TRUE(Pieces(TypePiece::kOrdreFabrication).empty());
  dossier.Messages().Clear();
  dossier.Messages().QueueAnswer(EAppServices::kIdYes);
  dialogue.GetOk()->click();
  EXPECT_FALSE(dialogue.isVisible());
  EXPECT_EQ(dialogue.GetCount(), 1);
  EXPECT_DOUBLE_EQ(Stock("K"), 2);
  EXPECT_DOUBLE_EQ(Stock("S"), 5);
  const std::vector<ERecordedMessage>& messages = dossier.Messages().Messages();
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(std::string(messages[1].instruction.GetString()), "1 Article(s) Composé(s) ont été assemblés");
  EXPECT_EQ(std::string(messages[1].content.GetString()), "Article(s) non composé(s) laissé(s) de côté : S");
}

}  // namespace
}  // namespace wizards_test
