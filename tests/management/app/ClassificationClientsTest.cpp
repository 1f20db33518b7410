// The customer classification wizard: its pages, and its run over a small
// dossier (the customers chosen, their statuses, a cancelled or refused
// run that leaves every customer as it was).
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "business/catalogue/RecordBytes.h"
#include "business/company/CSociete.h"
#include "business/documents/CPiece.h"
#include "business/parties/CClient.h"
#include "business/parties/CStrat.h"
#include "data/GDataTable.h"
#include "framework/qt/QtText.h"
#include "management/app/CWizStatut.h"
#include "tests/business/catalogue/CatalogueDossier.h"
#include "tests/management/app/DossierFixture.h"
#include "ui/controls/CProgressDlg.h"
#include "ui/controls/GEditCombo.h"

namespace {

EDate DaysAgo(int days) {
  EDate date;
  date.Today();
  return date - days;
}

class Classification : public dossier_fixture::Dossier {
 protected:
  void SetUp() override {
    Dossier::SetUp();
    ASSERT_TRUE(Open());
    Societe()[CSociete::kModeStatuts] = 1;
    Societe()[CSociete::kStatutsProspectInactif] = 1;
    // A1 invoiced lately, B1 a quote only, C1 and C2 nothing, D1 invoiced
    // long ago; every status 52 and every computed one 77 to begin with.
    for (const char* code : {"A1", "B1", "C1", "C2", "D1"}) AddClient(code);
    Piece(23, "A1", DaysAgo(10), 1);
    Piece(20, "B1", DaysAgo(10), 2);
    Piece(23, "D1", DaysAgo(100), 3);
    Reset();
  }
  // Every customer (the dossier's own one too) with status 52 and 77 as
  // its computed classification.
  static void Reset() {
    CClient clients;
    for (long p = clients.GetFirst(0); p >= 0; p = clients.GetNext()) {
      ASSERT_GE(clients.Lock(p, true), 0);
      RecordPut<int16_t>(static_cast<uint8_t*>(clients.GetBuffer()), CClient::kStatut, 52);
      RecordPut<int16_t>(static_cast<uint8_t*>(clients.GetBuffer()), CClient::kStatutInitial, 77);
      ASSERT_GE(clients.Update(), 0);
      clients.Unlock();
    }
  }
  static uint8_t* Societe() { return const_cast<uint8_t*>(EAppServices::CurrentSocieteRecord()); }
  static void AddClient(const char* code) {
    CClient clients;
    clients.InitBuffer();
    auto* r = static_cast<uint8_t*>(clients.GetBuffer());
    std::strcpy(reinterpret_cast<char*>(r) + CClient::kCode, code);
    std::strcpy(reinterpret_cast<char*>(r) + CClient::kNom, (std::string("Nom ") + code).c_str());
    RecordPut<int16_t>(r, CClient::kStatut, 52);
    RecordPut<int16_t>(r, CClient::kStatutInitial, 77);
    ASSERT_GE(clients.Insert(), 0);
  }
  static void Piece(uint8_t type, const char* client, const EDate& date, int32_t number) {
    GDataTable pieces(CPiece::kTableId);
    pieces.InitBuffer();
    auto* p = static_cast<uint8_t*>(pieces.GetBuffer());
    p[CPiece::kTypePiece] = type;
    RecordPut(p, CPiece::kNumeroPiece, number);
    RecordPut(p, CPiece::kDatePiece, date);
    std::strcpy(reinterpret_cast<char*>(p) + CPiece::kCodeTiers, client);
    ASSERT_GE(pieces.Insert(), 0);
  }
  // Code: status / computed classification.
  static std::map<std::string, std::pair<int, int>> Statuses() {
    std::map<std::string, std::pair<int, int>> statuses;
    CClient clients;
    for (long p = clients.GetFirst(0); p >= 0; p = clients.GetNext()) {
      const auto* r = static_cast<const uint8_t*>(clients.GetBuffer());
      statuses[reinterpret_cast<const char*>(r)] = {RecordGet<int16_t>(r, CClient::kStatut),
                                                    RecordGet<int16_t>(r, CClient::kStatutInitial)};
    }
    return statuses;
  }
  std::vector<std::string> Texts() {
    std::vector<std::string> texts;
    for (const ERecordedMessage& m : m_messages.Messages())
      texts.emplace_back((m.instruction.IsEmpty() ? m.content : m.instruction).GetString());
    return texts;
  }
  template <class W>
  static W* Control(QWidget* in, int id) {
    return in->findChild<W*>(QString("ctl%1").arg(id));
  }
};

using Map = std::map<std::string, std::pair<int, int>>;

}  // namespace

TEST_F(Classification, TheIntroPageTellsOfTheModesAndItsApplyEndsTheWizard) {
  CWizStatut wizard(CWizStatut::IDS_CAPTION, true, nullptr, true);
  wizard.show();
  QApplication::processEvents();
  EXPECT_EQ(wizard.windowTitle(), u"Procédure de classification des clients"_qs);
  ASSERT_EQ(wizard.GetActivePage()->GetTemplateId(), 4744u);
  EXPECT_FALSE(wizard.GetIntroPage()->ShowsNewStatusesOnly());
  auto* finish = wizard.findChild<QPushButton*>("ctl12325");
  ASSERT_TRUE(finish);
  EXPECT_TRUE(finish->isVisible());
  EXPECT_EQ(finish->text(), QString("Appliquer"));
  EXPECT_FALSE(wizard.findChild<QPushButton*>("ctl12324")->isVisible());
  EXPECT_TRUE(wizard.PressFinish());
  EXPECT_TRUE(wizard.IsFinishedFromIntro());
  // With a strategy on turnover and statuses, the page tells of the two
  // statuses beside the grid.
  CStrat strategy;
  uint8_t image[CStrat::kImageSize] = {};
  RecordPut<int16_t>(image, CStrat::kNumStrat, 1);
  image[CStrat::kAvecSeuils] = 1;
  ASSERT_GE(strategy.EcrireStrategie(image), 0);
  CWizStatut again(CWizStatut::IDS_CAPTION, true, nullptr, true);
  again.show();
  QApplication::processEvents();
  EXPECT_TRUE(again.GetIntroPage()->ShowsNewStatusesOnly());
}

TEST_F(Classification, TheChoicePageLeadsToTheRangeOfItsScope) {
  CWizStatut wizard(CWizStatut::IDS_CAPTION, false, nullptr, false);
  wizard.show();
  QApplication::processEvents();
  QWidget* page = wizard.GetActivePage();
  ASSERT_EQ(wizard.GetActivePage()->GetTemplateId(), 4496u);
  // Every customer: Finish; a selection: Next; no intro, no Back.
  EXPECT_EQ(wizard.GetWizardButtons(), CWizPropertySheet::kFinish);
  const struct {
    int radio;
    unsigned page;
  } scopes[] = {{26437, 4497}, {26114, 4498}, {26439, 4499}};
  for (const auto& s : scopes) {
    SCOPED_TRACE(s.page);
    Control<QRadioButton>(page, s.radio)->click();
    EXPECT_EQ(wizard.GetWizardButtons(), CWizPropertySheet::kNext);
    ASSERT_TRUE(wizard.PressNext());
    EXPECT_EQ(wizard.GetActivePage()->GetTemplateId(), s.page);
    EXPECT_EQ(wizard.GetWizardButtons(), CWizPropertySheet::kBack | CWizPropertySheet::kFinish);
    ASSERT_TRUE(wizard.PressBack());
    EXPECT_EQ(wizard.GetActivePage()->GetTemplateId(), 4496u);
  }
  // The dates: a month and two months back, their pickers off until their
  // rule is ticked.
  auto* prospect = Control<QDateEdit>(page, 27299);
  auto* inactif = Control<QDateEdit>(page, 27300);
  EXPECT_FALSE(prospect->isEnabled());
  Control<QCheckBox>(page, 27578)->click();
  Control<QCheckBox>(page, 27579)->click();
  EXPECT_TRUE(prospect->isEnabled());
  EXPECT_TRUE(inactif->isEnabled());
  EXPECT_LT(inactif->date(), prospect->date());
  // The Inactif date on the Prospect one: told, and the page stays.
  inactif->setDate(prospect->date());
  m_messages.Clear();
  EXPECT_FALSE(wizard.PressNext());
  EXPECT_EQ(wizard.GetActivePage()->GetTemplateId(), 4496u);
  ASSERT_EQ(m_messages.Messages().size(), 1u);
  EXPECT_NE(Texts()[0].find("la date indiquée pour le statut Inactif ne doit pas être supérieure"), std::string::npos);
  EXPECT_NE(Texts()[0].find(ToQString(wizard.m_dateProspect.DateToString()).toStdString()), std::string::npos);
  inactif->setDate(prospect->date().addDays(-1));
  ASSERT_TRUE(wizard.PressNext());

  // The range of codes: from the first customer to the last, with their
  // names; Finish asks first, and No stays.
  auto* range = static_cast<CWizStatutBornes*>(wizard.GetActivePage());
  ASSERT_EQ(range->GetTemplateId(), 4499u);
  ASSERT_TRUE(wizard.PressBack());
  Control<QRadioButton>(page, 26437)->click();
  ASSERT_TRUE(wizard.PressNext());
  range = static_cast<CWizStatutBornes*>(wizard.GetActivePage());
  EXPECT_EQ(range->GetFrom()->text(), QString("A1"));
  EXPECT_EQ(range->GetTo()->text(), QString("DIV001"));
  EXPECT_EQ(range->GetFromLabel()->text(), QString("Nom A1"));
  EXPECT_FALSE(range->GetToLabel()->text().isEmpty());
  // A record chosen for the upper code.
  range->GetTo()->SetData(CClient().GetEqual(0, "C1", 3));
  EXPECT_EQ(range->GetTo()->text(), QString("C1"));
  EXPECT_EQ(range->GetToLabel()->text(), QString("Nom C1"));
  m_messages.Clear();
  m_messages.QueueAnswer(EAppServices::kIdNo);
  EXPECT_FALSE(wizard.PressFinish());
  EXPECT_FALSE(wizard.IsFinished());
  ASSERT_EQ(Texts(), std::vector<std::string>{"Confirmez-vous l'opération ?"});
  m_messages.QueueAnswer(EAppServices::kIdYes);
  EXPECT_TRUE(wizard.PressFinish());
  EXPECT_TRUE(wizard.IsFinished());
  EXPECT_FALSE(wizard.IsFinishedFromIntro());
  EXPECT_EQ(wizard.m_from, Chaine("A1"));
  EXPECT_EQ(wizard.m_to, Chaine("C1"));
}

TEST_F(Classification, AForcedRunKeepsEveryCustomerAndTheStatusAndTheDateRulesNeedTheirSetting) {
  Societe()[CSociete::kStatutsProspectInactif] = 0;
  CWizStatut wizard(CWizStatut::IDS_CAPTION, false, nullptr, true);
  wizard.show();
  QApplication::processEvents();
  QWidget* page = wizard.GetActivePage();
  for (int radio : {26437, 26114, 26439}) EXPECT_FALSE(Control<QRadioButton>(page, radio)->isEnabled()) << radio;
  auto* reelle = Control<QCheckBox>(page, 26456);
  EXPECT_TRUE(reelle->isChecked());
  EXPECT_FALSE(reelle->isEnabled());
  EXPECT_TRUE(wizard.m_reelle);
  for (int id : {27578, 27579}) EXPECT_FALSE(Control<QCheckBox>(page, id)->isEnabled()) << id;
  for (int id : {27040, 27041}) EXPECT_FALSE(Control<QLabel>(page, id)->isEnabled()) << id;
}

TEST_F(Classification, TheRunClassifiesTheChosenCustomers) {
  struct Case {
    const char* why;
    int scope;
    const char *from, *to;
    bool reelle, prospect, inactif;
    int mode;
    long count;
    Map expected;
  };
  const Case cases[] = {
      {"every customer, the status copied", CWizStatut::scopeTous, "", "", true, false, false, 1, 6,
       {{"A1", {52, 52}}, {"B1", {51, 51}}, {"C1", {51, 51}}, {"C2", {51, 51}}, {"D1", {52, 52}}, {"DIV001", {51, 51}}}},
      {"the status kept", CWizStatut::scopeTous, "", "", false, false, false, 1, 6,
       {{"A1", {52, 52}}, {"B1", {52, 51}}, {"C1", {52, 51}}, {"C2", {52, 51}}, {"D1", {52, 52}}, {"DIV001", {52, 51}}}},
      {"Inactif since two months, quotes included", CWizStatut::scopeTous, "", "", true, false, true, 1, 6,
       {{"A1", {52, 52}}, {"B1", {51, 51}}, {"C1", {53, 53}}, {"C2", {53, 53}}, {"D1", {53, 53}}, {"DIV001", {53, 53}}}},
      {"Prospect since a month, quotes excluded", CWizStatut::scopeTous, "", "", true, true, false, 1, 6,
       {{"A1", {52, 52}}, {"B1", {51, 51}}, {"C1", {51, 51}}, {"C2", {51, 51}}, {"D1", {51, 51}}, {"DIV001", {51, 51}}}},
      {"codes B1 to C1, both included", CWizStatut::scopeClients, "B1", "C1", true, false, false, 1, 2,
       {{"A1", {52, 77}}, {"B1", {51, 51}}, {"C1", {51, 51}}, {"C2", {52, 77}}, {"D1", {52, 77}}, {"DIV001", {52, 77}}}},
      {"advanced mode without a strategy", CWizStatut::scopeTous, "", "", true, false, false, 2, 0,
       {{"A1", {52, 77}}, {"B1", {52, 77}}, {"C1", {52, 77}}, {"C2", {52, 77}}, {"D1", {52, 77}}, {"DIV001", {52, 77}}}},
  };
  const Map before = Statuses();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    Reset();
    ASSERT_EQ(Statuses(), before);
    Societe()[CSociete::kModeStatuts] = static_cast<uint8_t>(c.mode);
    CWizStatut wizard(CWizStatut::IDS_CAPTION, false, nullptr, false);
    wizard.m_scope = c.scope;
    wizard.m_from = c.from;
    wizard.m_to = c.to;
    wizard.m_reelle = c.reelle;
    wizard.m_regleProspect = c.prospect;
    wizard.m_regleInactif = c.inactif;
    wizard.m_dateProspect = DaysAgo(30);
    wizard.m_dateInactif = DaysAgo(60);
    wizard.Classer();
    EXPECT_FALSE(wizard.IsCancelled());
    EXPECT_FALSE(wizard.HasFailed());
    EXPECT_EQ(wizard.GetCount(), c.count);
    EXPECT_EQ(Statuses(), c.expected);
  }
}

TEST_F(Classification, ACancelledOrRefusedRunLeavesEveryCustomerAsItWas) {
  const Map before = Statuses();
  // Cancel once the first customer was written.
  QTimer timer;
  bool cancelled = false;
  QObject::connect(&timer, &QTimer::timeout, [&] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* progress = dynamic_cast<CProgressDlg*>(w);
      auto* detail = progress ? progress->findChild<QLabel*>("ctl25233") : nullptr;
      if (progress && progress->isVisible() && detail && !detail->text().isEmpty() && !cancelled) {
        cancelled = true;
        progress->reject();
      }
    }
  });
  timer.start(0);
  CWizStatut wizard(CWizStatut::IDS_CAPTION, false, nullptr, true);
  wizard.m_reelle = true;
  wizard.Classer();
  timer.stop();
  ASSERT_TRUE(cancelled);
  EXPECT_TRUE(wizard.IsCancelled());
  EXPECT_EQ(wizard.GetCount(), 0);
  EXPECT_EQ(Statuses(), before);
  EXPECT_FALSE(CClient().IsInTransaction());

  // A customer another window holds: the run stops, said, and writes
  // nothing; the other window keeps its lock.
  const long held = CClient().GetEqual(0, "C1", 3);
  ASSERT_GE(held, 0);
  OtherStation other(m_data, [held] { return CClient().MultipleLock(held, false) == held; });
  ASSERT_TRUE(other.IsReady());
  m_messages.Clear();
  wizard.Classer();
  EXPECT_TRUE(wizard.HasFailed());
  EXPECT_FALSE(wizard.IsCancelled());
  EXPECT_EQ(wizard.GetCount(), 0);
  EXPECT_EQ(Statuses(), before);
  EXPECT_EQ(Texts(), std::vector<std::string>{
                         "La fiche client C1 est utilisée par un autre poste : la classification n'a pas été enregistrée."});
  EXPECT_TRUE(CClient().IsLockedElsewhere(held));
  EXPECT_FALSE(CClient().IsInTransaction());
}
