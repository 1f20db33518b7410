// The settings sheet of the customer classification: what its pages show
// and write, the checks of OK, a cancelled sheet or wizard that leaves the
// dossier as it was, a write that fails; and the classification update at
// the dossier's opening, from the customer list and from the main menu.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "business/catalogue/RecordBytes.h"
#include "business/company/CSociete.h"
#include "business/documents/CPiece.h"
#include "business/parties/CClient.h"
#include "business/parties/CStatut.h"
#include "business/parties/CStrat.h"
#include "data/GDataTable.h"
#include "framework/qt/QtText.h"
#include "framework/wistral/EWistral.h"
#include "management/app/CStratTiers.h"
#include "management/app/CWizStatut.h"
#include "tests/business/catalogue/CatalogueDossier.h"
#include "tests/management/app/DossierFixture.h"
#include "ui/controls/GSpinButton.h"

namespace {

template <class W>
W* Control(QWidget* in, int id) {
  return in->findChild<W*>(QString("ctl%1").arg(id));
}

// Acts on the classification's modal windows as they show, each once: the
// step of its turn, or Cancel when none is left. Each shown window is
// named in `shown`: "sheet", or the wizard's first page.
class Modals {
 public:
  using Step = std::function<void(QWidget*)>;
  explicit Modals(std::vector<Step> steps = {}) : m_steps(std::move(steps)) {
    QObject::connect(&m_timer, &QTimer::timeout, [this] { Poll(); });
    m_timer.start(10);
  }
  std::vector<std::string> shown;

 private:
  void Poll() {
    QWidget* w = QApplication::activeModalWidget();
    if (!w || !w->isVisible() || w->property("handled").toBool()) return;
    auto* wizard = dynamic_cast<CWizStatut*>(w);
    if (!wizard && !dynamic_cast<CStratTiers*>(w)) return;
    w->setProperty("handled", true);
    shown.push_back(wizard ? std::to_string(wizard->GetActivePage()->GetTemplateId()) : "sheet");
    Step step = m_next < m_steps.size() ? m_steps[m_next++] : Step([](QWidget* d) {
      static_cast<QDialog*>(d)->reject();
    });
    // Out of the timer's slot: the step may run a modal window of its own.
    QTimer::singleShot(0, w, [step, w] { step(w); });
  }

  std::vector<Step> m_steps;
  size_t m_next = 0;
  QTimer m_timer;
};

// The wizard's every customer, their status too, then Finish.
void FinishWizard(QWidget* w) {
  auto* wizard = static_cast<CWizStatut*>(w);
  if (wizard->HasIntro() || !wizard->IsForced()) Control<QCheckBox>(wizard, 26456)->setChecked(true);
  wizard->m_reelle = true;
  wizard->PressFinish();
}

class ClassificationSettings : public dossier_fixture::Dossier {
 protected:
  void SetUp() override {
    Dossier::SetUp();
    ASSERT_TRUE(Open());
    SetByte(CSociete::kModeStatuts, 2);
    SetByte(CSociete::kStatutsClientsPrets, 1);
    SetByte(CSociete::kStatutsProspectInactif, 1);
    // Two statuses of the user's, a strategy on both criteria.
    CStatut statuts;
    for (const auto& [code, name] : {std::pair<int16_t, const char*>{1, "Fidèle"}, {2, "Occasionnel"}}) {
      statuts.InitBuffer();
      auto* r = static_cast<uint8_t*>(statuts.GetBuffer());
      RecordPut<int16_t>(r, CStatut::kCodeStatut, code);
      std::strcpy(reinterpret_cast<char*>(r) + CStatut::kLibelle, name);
      ASSERT_GE(statuts.Insert(), 0);
    }
    uint8_t image[CStrat::kImageSize] = {};
    image[CStrat::kAvecSeuils] = image[CStrat::kAvecPeriodes] = 1;
    RecordPut<double>(image, CStrat::kSeuilCA, 1000);
    RecordPut<double>(image, CStrat::kSeuilCA + 8, 5000);
    RecordPut<uint16_t>(image, CStrat::kNbMoisPeriode, 3);
    RecordPut<uint16_t>(image, CStrat::kNbMoisPeriode + 2, 6);
    RecordPut<int16_t>(image, CStrat::kStatutGrille, 1);
    ASSERT_GE(CStrat().EcrireStrategie(image), 0);
    CClient clients;
    clients.InitBuffer();
    std::strcpy(static_cast<char*>(clients.GetBuffer()) + CClient::kCode, "A1");
    ASSERT_GE(clients.Insert(), 0);
    m_before = Stored();
  }
  void TearDown() override {
    EWistral::ResetCurrentUser();
    Dossier::TearDown();
  }
  static void SetByte(int offset, uint8_t value) { ASSERT_TRUE(CStratTiers::EcrireOctetSociete(offset, value)); }
  static int StoredByte(int offset) {
    GDataTable company(CSociete::kTableId);
    return company.GetFirst(0) >= 0 ? static_cast<const uint8_t*>(company.GetBuffer())[offset] : -1;
  }
  // What the sheet may write: the statuses, the strategy and the mode.
  struct Settings {
    std::vector<std::pair<int, std::string>> statuts;
    std::vector<uint8_t> strategie;
    int mode;
    bool operator==(const Settings&) const = default;
  };
  static Settings Stored() {
    Settings s;
    CStatut statuts;
    for (long p = statuts.GetFirst(0); p >= 0; p = statuts.GetNext()) {
      const auto* r = static_cast<const uint8_t*>(statuts.GetBuffer());
      s.statuts.emplace_back(RecordGet<int16_t>(r, CStatut::kCodeStatut),
                             reinterpret_cast<const char*>(r) + CStatut::kLibelle);
    }
    CStrat strat;
    if (strat.LireStrategie() >= 0)
      s.strategie.assign(static_cast<const uint8_t*>(strat.GetBuffer()),
                         static_cast<const uint8_t*>(strat.GetBuffer()) + CStrat::kImageSize);
    s.mode = StoredByte(CSociete::kModeStatuts);
    return s;
  }
  std::vector<std::string> Texts() {
    std::vector<std::string> texts;
    for (const ERecordedMessage& m : m_messages.Messages())
      texts.emplace_back((m.instruction.IsEmpty() ? m.content : m.instruction).GetString());
    return texts;
  }
  static void Type(QLineEdit* edit, const char* text) {
    edit->selectAll();
    QTest::keyClicks(edit, QString::fromLatin1(text));
  }
  static QString MonthsAgo(int months) {
    EDate date;
    date.Today();
    date.SetNbMonths(-months);
    return QLocale(QLocale::French, QLocale::France)
        .toString(QDate(date.GetYear(), date.GetMonth(), date.GetDay()), u"MMMM yyyy"_qs);
  }
  static QStringList Items(QComboBox* combo) {
    QStringList items;
    for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
    return items;
  }
  static bool InTransaction() { return GDataTable(CSociete::kTableId).IsInTransaction(); }

  Settings m_before;
};

}  // namespace

TEST_F(ClassificationSettings, ThePagesShowTheSettingsAndTheirEnablingFollowsTheModeAndCriteria) {
  CStratTiers sheet(nullptr);
  sheet.show();
  QApplication::processEvents();
  EXPECT_EQ(sheet.windowTitle(), u"Classification des clients"_qs);
  EXPECT_EQ(sheet.GetTabs()->tabText(0), u"Paramétrage de la classification"_qs);
  EXPECT_EQ(sheet.GetTabs()->tabText(1), u"Définition des classifications (Avancée)"_qs);
  auto* simple = Control<QCheckBox>(&sheet, 27578);
  auto* advanced = Control<QCheckBox>(&sheet, 26540);
  EXPECT_TRUE(advanced->isChecked());
  EXPECT_FALSE(simple->isChecked());
  EXPECT_EQ(Control<QLineEdit>(&sheet, 26363)->text(), u"1000.00"_qs);
  EXPECT_EQ(Control<QLineEdit>(&sheet, 26376)->text(), u"5000.00"_qs);
  EXPECT_EQ(Control<QLineEdit>(&sheet, 26020)->text(), u"3"_qs);
  EXPECT_EQ(Control<QLabel>(&sheet, 26433)->text(), MonthsAgo(3));
  EXPECT_EQ(Control<QLabel>(&sheet, 26434)->text(), MonthsAgo(6));
  auto* cell = Control<QComboBox>(&sheet, 26243);
  EXPECT_EQ(Items(cell), (QStringList{u"Aucun"_qs, u"Fidèle"_qs, u"Occasionnel"_qs}));
  EXPECT_EQ(cell->currentText(), u"Fidèle"_qs);
  EXPECT_EQ(Items(Control<QComboBox>(&sheet, 26286)), Items(cell));
  EXPECT_EQ(Items(Control<QComboBox>(&sheet, 26282)),
            (QStringList{u"Aucun"_qs, u"Fidèle"_qs, u"Occasionnel"_qs, u"Prospect"_qs, u"Inactif"_qs}));
  // A spin's step moves the period's start date.
  Control<GSpinButton>(&sheet, 26782)->Step(1);
  EXPECT_EQ(Control<QLineEdit>(&sheet, 26020)->text(), u"4"_qs);
  EXPECT_EQ(Control<QLabel>(&sheet, 26433)->text(), MonthsAgo(4));
  EXPECT_EQ(RecordGet<uint16_t>(sheet.GetStrategie(), CStrat::kNbMoisPeriode), 4);

  // Advanced mode: what each criterion enables.
  auto* turnover = Control<QCheckBox>(&sheet, 26441);
  auto* period = Control<QCheckBox>(&sheet, 26440);
  QPushButton* ok = sheet.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
  const int watched[] = {26363, 26020, 26243, 26251, 26262, 26266, 26282};
  const struct {
    bool t, p;
    std::vector<bool> enabled;  // the watched controls, then OK
  } cases[] = {
      {true, true, {true, true, true, true, true, true, true, true}},
      {true, false, {true, false, true, true, false, false, true, true}},
      {false, true, {false, true, true, false, true, false, true, true}},
      {false, false, {false, false, false, false, false, false, false, false}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.t) + std::to_string(c.p));
    turnover->setChecked(c.t);
    period->setChecked(c.p);
    std::vector<bool> enabled;
    for (int id : watched) enabled.push_back(sheet.findChild<QWidget*>(QString("ctl%1").arg(id))->isEnabled());
    enabled.push_back(ok->isEnabled());
    EXPECT_EQ(enabled, c.enabled);
    EXPECT_EQ(sheet.GetStrategie()[CStrat::kAvecSeuils], c.t ? 1 : 0);
  }
  // The modes exclude each other; simplified turns the grid off.
  simple->click();
  EXPECT_FALSE(advanced->isChecked());
  EXPECT_EQ(sheet.GetMode(), 1);
  EXPECT_TRUE(ok->isEnabled());
  EXPECT_FALSE(cell->isEnabled());
  EXPECT_FALSE(turnover->isEnabled());
  EXPECT_TRUE(Control<QLabel>(&sheet, 27040)->isEnabled());
  simple->click();
  EXPECT_EQ(sheet.GetMode(), 0);
  advanced->click();
  EXPECT_EQ(sheet.GetMode(), 2);
  EXPECT_FALSE(Control<QLabel>(&sheet, 27040)->isEnabled());

  // Before the status feature is there: no simplified mode, nothing beside
  // the grid.
  SetByte(CSociete::kStatutsClientsPrets, 0);
  CStratTiers early(nullptr);
  for (int id : {27578, 27040, 27041, 27042, 26282, 28045})
    EXPECT_TRUE(early.findChild<QWidget*>(QString("ctl%1").arg(id))->isHidden()) << id;
  EXPECT_FALSE(Control<QCheckBox>(&early, 26540)->isHidden());
  EXPECT_EQ(Stored(), m_before);
}

TEST_F(ClassificationSettings, OkWritesWhatThePagesShowOnceTheWizardFinished) {
  CStratTiers sheet(nullptr);
  sheet.show();
  QApplication::processEvents();
  Type(Control<QLineEdit>(&sheet, 26376), "6000");
  // The statuses page: the first renamed, sixteen more lines (one empty).
  sheet.GetTabs()->setCurrentIndex(1);
  QPushButton* ok = sheet.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
  EXPECT_FALSE(ok->isEnabled()) << "confirmed from the first page";
  QListWidget* list = sheet.GetStatutPage()->GetList();
  list->item(0)->setText(u"Régulier"_qs);
  for (int i = 3; i <= 18; ++i) {
    sheet.GetStatutPage()->findChild<QPushButton*>("nouveau")->click();
    list->currentItem()->setText(i == 10 ? QString() : QString("S%1").arg(i));
  }
  ASSERT_EQ(list->count(), 18);
  sheet.GetTabs()->setCurrentIndex(0);
  EXPECT_TRUE(ok->isEnabled());
  auto* cell = Control<QComboBox>(&sheet, 26243);
  ASSERT_EQ(cell->count(), 17) << "Aucun and the first sixteen lines";
  EXPECT_EQ(cell->itemText(1), u"Régulier"_qs);
  EXPECT_EQ(cell->itemText(16), u"S17"_qs);
  EXPECT_EQ(cell->currentText(), u"Régulier"_qs);
  cell->setCurrentIndex(2);
  emit cell->activated(2);

  Modals modals({FinishWizard});
  ok->click();
  EXPECT_EQ(modals.shown, std::vector<std::string>{"4496"});
  EXPECT_EQ(sheet.result(), QDialog::Accepted);
  const Settings after = Stored();
  EXPECT_EQ(after.mode, 2);
  EXPECT_EQ(RecordGet<double>(after.strategie.data(), CStrat::kSeuilCA + 8), 6000);
  EXPECT_EQ(RecordGet<int16_t>(after.strategie.data(), CStrat::kStatutGrille), 2);
  ASSERT_EQ(after.statuts.size(), 20u);
  EXPECT_EQ(after.statuts[0], (std::pair<int, std::string>{1, "Régulier"}));
  EXPECT_EQ(after.statuts[1], (std::pair<int, std::string>{2, "Occasionnel"}));
  EXPECT_EQ(after.statuts[15], (std::pair<int, std::string>{16, "S17"}));
  EXPECT_EQ(after.statuts[16].first, 50);
  EXPECT_FALSE(InTransaction());
  Chaine told;
  told.Format("%ld Fiche(s) Client traitée(s)", 2L);
  EXPECT_EQ(Texts(), std::vector<std::string>{told.GetString()});
}

TEST_F(ClassificationSettings, ACancelledSheetOrWizardLeavesTheDossierAsItWas) {
  CStratTiers sheet(nullptr);
  sheet.show();
  QApplication::processEvents();
  Type(Control<QLineEdit>(&sheet, 26363), "2000");
  sheet.GetTabs()->setCurrentIndex(1);
  sheet.GetStatutPage()->GetList()->item(1)->setText(u"Autre"_qs);
  sheet.GetTabs()->setCurrentIndex(0);
  Control<QCheckBox>(&sheet, 27578)->click();
  EXPECT_EQ(sheet.GetMode(), 1);
  // The wizard cancelled: the sheet stays open, nothing stored.
  Modals cancelled;
  sheet.accept();
  EXPECT_EQ(cancelled.shown, std::vector<std::string>{"4496"}) << "the mode changed: every customer";
  EXPECT_TRUE(sheet.isVisible());
  EXPECT_EQ(Stored(), m_before);
  EXPECT_TRUE(Texts().empty());
  sheet.reject();
  EXPECT_EQ(Stored(), m_before);
  EXPECT_FALSE(InTransaction());
}

TEST_F(ClassificationSettings, OkRefusesPeriodsAndThresholdsThatDoNotGrow) {
  const struct {
    std::vector<int> months;
    std::vector<const char*> amounts;
    const char* refused;  // null: the wizard follows
    int focus;
  } cases[] = {
      {{3, 0, 2, 0}, {"1000", "5000", "0", "0"}, nullptr, 0},
      {{3, 2, 0, 0}, {"1000", "5000", "0", "0"}, "Le nombre de mois pour la 2ème période doit être supérieure à 3", 26025},
      {{3, 6, 6, 0}, {"1000", "5000", "0", "0"}, "Le nombre de mois pour la 3ème période doit être supérieure à 6", 26027},
      {{3, 6, 0, 0}, {"1000", "500", "0", "0"}, "Le CA 500.00 doit être supérieur à 1000.00", 26376},
      {{3, 6, 0, 0}, {"1000", "0", "800", "900"}, nullptr, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.refused ? c.refused : "accepted");
    m_messages.Clear();
    CStratTiers sheet(nullptr);
    sheet.show();
    QApplication::processEvents();
    for (int i = 0; i < 4; ++i) {
      Type(sheet.GetDefPage()->GetMois(i), std::to_string(c.months[i]).c_str());
      Type(sheet.GetDefPage()->GetSeuil(i), c.amounts[i]);
    }
    sheet.GetTabs()->setCurrentIndex(1);
    Modals modals;
    sheet.accept();
    QApplication::processEvents();
    if (c.refused) {
      EXPECT_TRUE(modals.shown.empty());
      EXPECT_EQ(Texts(), std::vector<std::string>{c.refused});
      EXPECT_EQ(sheet.GetTabs()->currentIndex(), 0);
      EXPECT_EQ(QApplication::focusWidget(), sheet.findChild<QWidget*>(QString("ctl%1").arg(c.focus)));
    } else {
      EXPECT_EQ(modals.shown, std::vector<std::string>{"4496"});
    }
    EXPECT_TRUE(sheet.isVisible());
    EXPECT_EQ(Stored(), m_before);
  }
}

TEST_F(ClassificationSettings, ModeNoneIsStoredAloneAndAFailedWriteStoresNothing) {
  {
    CStratTiers sheet(nullptr);
    sheet.show();
    Control<QCheckBox>(&sheet, 26540)->click();
    Modals modals;
    sheet.accept();
    EXPECT_TRUE(modals.shown.empty());
    EXPECT_EQ(sheet.result(), QDialog::Accepted);
    Settings expected = m_before;
    expected.mode = 0;
    EXPECT_EQ(Stored(), expected);
    EXPECT_EQ(EAppServices::CurrentSocieteRecord()[CSociete::kModeStatuts], 0);
  }
  SetByte(CSociete::kModeStatuts, 2);
  // The strategy held by another station: the statuses and the mode it
  // would have gone with are not stored either, and nothing is classified.
  const long strategy = CStrat().LireStrategie();
  ASSERT_GE(strategy, 0);
  OtherStation other(m_data, [strategy] { return CStrat().MultipleLock(strategy, false) == strategy; });
  ASSERT_TRUE(other.IsReady());
  CStratTiers sheet(nullptr);
  sheet.show();
  sheet.GetTabs()->setCurrentIndex(1);
  sheet.GetStatutPage()->GetList()->item(0)->setText(u"Autre"_qs);
  sheet.GetTabs()->setCurrentIndex(0);
  Control<QCheckBox>(&sheet, 26440)->setChecked(false);
  Modals modals({FinishWizard});
  sheet.accept();
  EXPECT_EQ(modals.shown, std::vector<std::string>{"4496"});
  EXPECT_EQ(Texts(), std::vector<std::string>{
                         "Les paramètres de la classification n'ont pas pu être enregistrés : rien n'a été modifié."});
  EXPECT_EQ(sheet.result(), QDialog::Accepted) << "the wizard finished";
  EXPECT_EQ(Stored(), m_before);
  EXPECT_EQ(EAppServices::CurrentSocieteRecord()[CSociete::kModeStatuts], 2);
  EXPECT_FALSE(InTransaction());
  EXPECT_TRUE(CStrat().IsLockedElsewhere(strategy));
  // The company record is free for another station.
  const long company = GDataTable(CSociete::kTableId).GetFirst(0);
  OtherStation next(m_data, [company] { return GDataTable(CSociete::kTableId).Lock(company, false) == company; });
  EXPECT_TRUE(next.IsReady());
}

// The update at each opening: the wizard on the dossier's settings when
// the update is enabled, the first run (intro, then the sheet) until the
// status feature is there; never in a batch run or with "Quiet".
TEST_F(ClassificationSettings, TheOpeningUpdateRunsWithItsFlagAndNotWithQuiet) {
  const struct {
    const char* why;
    int ready, enabled, runMode;
    std::vector<std::string> arguments;
    std::vector<std::string> shown;
  } cases[] = {
      {"enabled", 1, 1, 0, {}, {"4496"}},
      {"not enabled", 1, 0, 0, {}, {}},
      {"enabled, Quiet", 1, 1, 0, {"-Quiet"}, {}},
      {"enabled, a batch run", 1, 1, 1, {}, {}},
      {"a first run", 0, 0, 0, {}, {"4744"}},
      {"a first run, Quiet", 0, 1, 0, {"-Quiet"}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    SetByte(CSociete::kStatutsClientsPrets, static_cast<uint8_t>(c.ready));
    SetByte(CSociete::kMajClassificationActive, static_cast<uint8_t>(c.enabled));
    m_app->CloseAllFiles();
    m_app = std::make_unique<dossier_fixture::App>();
    m_app->SetRunMode(c.runMode);
    std::vector<Chaine> arguments;
    for (const std::string& a : c.arguments) arguments.emplace_back(a.c_str());
    if (!arguments.empty()) m_app->SetCommandLine(arguments);
    Modals modals;
    ASSERT_TRUE(Open());
    EXPECT_EQ(modals.shown, c.shown);
    EXPECT_EQ(Stored(), m_before);
  }
}

TEST_F(ClassificationSettings, TheListAndMenuCommandsRunTheUpdateAndTheSheet) {
  // The list's update runs the wizard whether the opening's is enabled or
  // not, and tells its count.
  SetByte(CSociete::kMajClassificationActive, 0);
  {
    Modals modals({FinishWizard});
    m_app->ExecuteCommand(CTralonApp::ID_MAJ_CLASSIFICATION);
    EXPECT_EQ(modals.shown, std::vector<std::string>{"4496"});
  }
  Chaine told;
  told.Format("%ld Fiche(s) Client traitée(s)", 2L);
  EXPECT_EQ(Texts(), std::vector<std::string>{told.GetString()});
  // The menu's sheet, with its right.
  {
    Modals modals;
    m_app->ExecuteCommand(CTralonApp::ID_CLASSIFICATION_CLIENTS);
    EXPECT_EQ(modals.shown, std::vector<std::string>{"sheet"});
  }
  EWistral::SetCurrentUser("U1", {});
  m_messages.Clear();
  {
    Modals modals;
    m_app->ExecuteCommand(CTralonApp::ID_CLASSIFICATION_CLIENTS);
    EXPECT_TRUE(modals.shown.empty());
  }
  EXPECT_EQ(Texts(), std::vector<std::string>{"Vous n'avez pas le droit d'utiliser cette fonctionnalité !"});
  EWistral::SetCurrentUser("U1", {CTralonApp::ID_CLASSIFICATION_CLIENTS});
  Modals modals;
  m_app->ExecuteCommand(CTralonApp::ID_CLASSIFICATION_CLIENTS);
  EXPECT_EQ(modals.shown, std::vector<std::string>{"sheet"});
  EXPECT_EQ(Stored().mode, m_before.mode);
}
