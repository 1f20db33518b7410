// The settings sheet of the customer classification: what its pages show
// and write, the checks of OK, a cancelled sheet or wizard that leaves the
// dossier as it was, a write that fails; the classification update at the
// dossier's opening, from the customer list and from the main menu; the
// classification wizards of suppliers and sales representatives.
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
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "business/catalogue/RecordBytes.h"
#include "business/company/CSociete.h"
#include "business/documents/CPiece.h"
#include "business/parties/CClient.h"
#include "business/parties/CFourn.h"
#include "business/parties/CRepresentant.h"
#include "business/parties/CStatut.h"
#include "business/parties/CStrat.h"
#include "data/GDataTable.h"
#include "framework/qt/QtText.h"
#include "framework/wistral/EWistral.h"
#include "management/app/CStratTiers.h"
#include "management/app/CWizStatut.h"
#include "management/app/CWizTiersSommeil.h"
#include "tests/business/catalogue/CatalogueDossier.h"
#include "tests/management/app/DossierFixture.h"
#include "ui/controls/GEditCombo.h"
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
    auto* wizard = dynamic_cast<CWizPropertySheet*>(w);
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
      {{3, 2, 0, 0}, {"1000", "5000", "0", "0"},
       "Le nombre de mois pour la 2ème période doit être supérieure à 3", 26025},
      {{3, 6, 6, 0}, {"1000", "5000", "0", "0"},
       "Le nombre de mois pour la 3ème période doit être supérieure à 6", 26027},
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
  EXPECT_EQ(Texts(),
            std::vector<std::string>{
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
  // A new dossier has the status feature, and its update off: the flag is
  // no byte of the VAT codes' accounts, which every dossier fills.
  GDataTable company(CSociete::kTableId);
  ASSERT_GE(company.GetFirst(0), 0);
  const auto* record = static_cast<const uint8_t*>(company.GetBuffer());
  EXPECT_EQ(record[CSociete::kMajClassificationActive], 0);
  EXPECT_NE(record[CSociete::kComptesTVA + 2 * dict::Societe::CompteAchatCodeTVA.width], 0) << "VAT code 1's account";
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

namespace {

class TiersClassification : public dossier_fixture::Dossier {
 protected:
  void SetUp() override {
    Dossier::SetUp();
    ASSERT_TRUE(Open());
    // F1 ordered lately, F2 invoiced long ago, F3 inactive though it
    // ordered lately, F4 nothing; R1 invoiced lately, R2 only a stock
    // document, the dossier's own VD nothing.
    const struct {
      const char *code, *family;
      int16_t etat;
    } suppliers[] = {{"F1", "FA", 0}, {"F2", "FB", 0}, {"F3", "FB", 1}, {"F4", "FC", 5}};
    for (const auto& f : suppliers) {
      CFourn table;
      table.InitBuffer();
      auto* r = static_cast<uint8_t*>(table.GetBuffer());
      std::strcpy(reinterpret_cast<char*>(r) + CFourn::kCode, f.code);
      std::strcpy(reinterpret_cast<char*>(r) + CFourn::kCodeFamille, f.family);
      RecordPut<int16_t>(r, CFourn::kEtat, f.etat);
      ASSERT_GE(table.Insert(), 0);
    }
    for (const char* code : {"R1", "R2"}) {
      CRepresentant table;
      table.InitBuffer();
      std::strcpy(static_cast<char*>(table.GetBuffer()) + CRepresentant::kCode, code);
      ASSERT_GE(table.Insert(), 0);
    }
    Piece(10, "F1", "", 10, 1);
    Piece(12, "F2", "", 200, 2);
    Piece(10, "F3", "", 10, 3);
    Piece(23, "C1", "R1", 10, 4);
    Piece(13, "", "R2", 10, 5);
  }
  static void Piece(uint8_t type, const char* tiers, const char* representant, int daysAgo, int32_t number) {
    GDataTable pieces(CPiece::kTableId);
    pieces.InitBuffer();
    auto* p = static_cast<uint8_t*>(pieces.GetBuffer());
    p[CPiece::kTypePiece] = type;
    RecordPut(p, CPiece::kNumeroPiece, number);
    EDate date;
    date.Today();
    RecordPut(p, CPiece::kDatePiece, date - daysAgo);
    std::strcpy(reinterpret_cast<char*>(p) + CPiece::kCodeTiers, tiers);
    std::strcpy(reinterpret_cast<char*>(p) + CPiece::kCodeRepresentant, representant);
    std::memcpy(p + CPiece::kCodeDevise, EAppServices::CurrentSocieteRecord() + CSociete::kCodeDevise,
                CPiece::kTailleCodeDevise);
    ASSERT_GE(pieces.Insert(), 0);
  }
  static std::map<std::string, int> EtatsDe(int table, int offset) {
    std::map<std::string, int> etats;
    GDataTable parties(table);
    for (long p = parties.GetFirst(0); p >= 0; p = parties.GetNext())
      etats[static_cast<const char*>(parties.GetBuffer())] =
          RecordGet<int16_t>(static_cast<const uint8_t*>(parties.GetBuffer()), offset);
    return etats;
  }
  static std::map<std::string, int> Fournisseurs() { return EtatsDe(CFourn::kTableId, CFourn::kEtat); }
  std::vector<std::string> Texts() {
    std::vector<std::string> texts;
    for (const ERecordedMessage& m : m_messages.Messages())
      texts.emplace_back((m.instruction.IsEmpty() ? m.content : m.instruction).GetString());
    return texts;
  }
};

using Etats = std::map<std::string, int>;

}  // namespace

TEST_F(TiersClassification, TheSupplierRunFollowsTheDocumentsSinceTheDate) {
  const Etats before = Fournisseurs();
  const struct {
    const char* why;
    int scope;
    const char *from, *to;
    long count;
    Etats expected;
  } cases[] = {
      {"every supplier", CWizTiersSommeil::scopeTous, "", "", 2, {{"F1", 0}, {"F2", 1}, {"F3", 1}, {"F4", 1}}},
      {"codes F2 to F3, both included", CWizTiersSommeil::scopeCodes, "F2", "F3", 1,
       {{"F1", 0}, {"F2", 1}, {"F3", 1}, {"F4", 5}}},
      {"family FC", CWizTiersSommeil::scopeFamilles, "FC", "FC", 1, {{"F1", 0}, {"F2", 0}, {"F3", 1}, {"F4", 1}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    for (const auto& [code, etat] : before) {
      CFourn table;
      const long p = table.GetEqual(0, code.c_str(), 3);
      ASSERT_GE(table.Lock(p, false), 0);
      RecordPut<int16_t>(static_cast<uint8_t*>(table.GetBuffer()), CFourn::kEtat, static_cast<int16_t>(etat));
      ASSERT_GE(table.Update(), 0);
    }
    CWizFournSommeil wizard(nullptr);
    wizard.m_scope = c.scope;
    wizard.m_from = c.from;
    wizard.m_to = c.to;
    EDate date;
    date.Today();
    wizard.m_date = date - 60;
    wizard.LancerClassification();
    EXPECT_FALSE(wizard.HasFailed());
    EXPECT_EQ(wizard.GetCount(), c.count);
    EXPECT_EQ(Fournisseurs(), c.expected);
  }
}

TEST_F(TiersClassification, TheListCommandsRunTheWizardsAndTellTheirCount) {
  // Every supplier: Finish on the first page, without a question.
  {
    Modals modals({[](QWidget* w) { static_cast<CWizPropertySheet*>(w)->PressFinish(); }});
    m_app->ExecuteCommand(CTralonApp::ID_MAJ_CLASSIFICATION_FOURN);
    EXPECT_EQ(modals.shown, std::vector<std::string>{"4789"});
  }
  EXPECT_EQ(Texts(), std::vector<std::string>{"2 fiche(s) fournisseur traitée(s)."});
  EXPECT_EQ(Fournisseurs(), (Etats{{"F1", 0}, {"F2", 1}, {"F3", 1}, {"F4", 1}}));
  // A range of representatives: Next, then Finish asks first; No stays.
  m_messages.Clear();
  m_messages.QueueAnswer(EAppServices::kIdNo);
  m_messages.QueueAnswer(EAppServices::kIdYes);
  std::vector<unsigned> pages;
  {
    Modals modals({[&pages](QWidget* w) {
      auto* wizard = static_cast<CWizPropertySheet*>(w);
      EXPECT_EQ(wizard->windowTitle(), u"Procédure de classification des commerciaux/vendeurs."_qs);
      Control<QRadioButton>(wizard, 26554)->click();
      EXPECT_EQ(wizard->GetWizardButtons(), CWizPropertySheet::kNext);
      wizard->PressNext();
      pages.push_back(wizard->GetActivePage()->GetTemplateId());
      auto* range = static_cast<CWizTiersSommeilBornes*>(wizard->GetActivePage());
      EXPECT_EQ(range->GetTo()->text(), u"VD"_qs) << "the dossier's own, the last one";
      EXPECT_FALSE(wizard->PressFinish());
      pages.push_back(wizard->GetActivePage()->GetTemplateId());
      EXPECT_TRUE(wizard->PressFinish());
    }});
    m_app->ExecuteCommand(CTralonApp::ID_MAJ_CLASSIFICATION_REP);
    EXPECT_EQ(modals.shown, std::vector<std::string>{"4805"});
  }
  EXPECT_EQ(pages, (std::vector<unsigned>{4804, 4804}));
  EXPECT_EQ(Texts(), (std::vector<std::string>{"Confirmez-vous l'opération ?", "Confirmez-vous l'opération ?",
                                               "2 Fiche(s) Vendeur traitée(s)"}));
  EXPECT_EQ(EtatsDe(CRepresentant::kTableId, CRepresentant::kEtat), (Etats{{"R1", 0}, {"R2", 1}, {"VD", 1}}));
  // Nothing left to change: told so.
  m_messages.Clear();
  {
    Modals modals({[](QWidget* w) { static_cast<CWizPropertySheet*>(w)->PressFinish(); }});
    m_app->ExecuteCommand(CTralonApp::ID_MAJ_CLASSIFICATION_FOURN);
  }
  EXPECT_EQ(Texts(), std::vector<std::string>{"Aucune fiche tiers trouvée !"});
  // Cancelled: nothing runs.
  m_messages.Clear();
  const Etats before = Fournisseurs();
  {
    Modals modals;
    m_app->ExecuteCommand(CTralonApp::ID_MAJ_CLASSIFICATION_FOURN);
    EXPECT_EQ(modals.shown.size(), 1u);
  }
  EXPECT_TRUE(Texts().empty());
  EXPECT_EQ(Fournisseurs(), before);
}

TEST_F(TiersClassification, ARunStoppedByAHeldSupplierChangesNone) {
  const Etats before = Fournisseurs();
  const long held = CFourn().GetEqual(0, "F3", 3);
  ASSERT_GE(held, 0);
  OtherStation other(m_data, [held] { return CFourn().MultipleLock(held, false) == held; });
  ASSERT_TRUE(other.IsReady());
  CWizFournSommeil wizard(nullptr);
  wizard.LancerClassification();
  EXPECT_TRUE(wizard.HasFailed());
  EXPECT_EQ(wizard.GetCount(), 0);
  EXPECT_EQ(Fournisseurs(), before) << "F2, before F3, is not kept";
  EXPECT_EQ(Texts(),
            std::vector<std::string>{
                "La fiche F3 est utilisée par un autre poste : la classification n'a pas été enregistrée."});
  EXPECT_FALSE(CFourn().IsInTransaction());
  EXPECT_TRUE(CFourn().IsLockedElsewhere(held));
}
