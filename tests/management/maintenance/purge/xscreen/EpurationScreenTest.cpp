// The purge command on a real X server, walked by clicks and keys: the
// wizard's pages each fit the screen and show their texts whole; the
// sales group and its invoices ticked, the period typed, Next to the
// warning, Finish; the transferred invoices of the period go, the others
// stay, and the report is told.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QTimer>
#include <QDateTimeEdit>
#include <QWizard>
#include <cstring>
#include <fstream>
#include <string>

#include "base/AppIdentity.h"
#include "base/ELoc.h"
#include "business/catalogue/RecordBytes.h"
#include "business/documents/CPiece.h"
#include "data/GDataTable.h"
#include "dict/Piece.h"
#include "framework/quenti/SpecialZelkPath.h"
#include "management/maintenance/purge/CEpurationDlg.h"
#include "management/maintenance/purge/CWizEpuration.h"
#include "tests/management/accounting/xscreen/DialogAtScreen.h"
#include "tests/management/app/DossierFixture.h"
#include "ui/controls/CDateEdit.h"

namespace epuration_screen_test {
namespace {

namespace P = dict::Piece;
using A = EAppServices;

void EpurScreenAdd(int32_t number, const EDate& date, uint8_t state) {
  GDataTable pieces(P::kTableId);
  pieces.InitBuffer();
  auto* r = static_cast<uint8_t*>(pieces.GetBuffer());
  r[P::TypePiece.offset] = 23;
  RecordPutText(r, P::PrefixePiece.offset, P::PrefixePiece.width, "FA");
  RecordPut<int32_t>(r, P::NumeroPiece.offset, number);
  RecordPut<EDate>(r, P::DatePiece.offset, date);
  r[P::Cloture.offset] = state;
  ASSERT_GE(pieces.Insert(), 0);
}

bool EpurScreenExists(int32_t number) {
  CPiece pieces;
  return pieces.GetPiece(23, "FA", number) >= 0;
}

// Types the day (two digits) of the date edit over the one shown, then
// sets its month and year by its arrows, each section reached from the day
// by Tab, as a person does. A click leaves the caret in the day, whose
// digits a typed one would join: Tab and Shift+Tab come back to the day
// with it selected.
void EpurScreenDate(CDateEdit* edit, const QString& day, int month, int year) {
  ASSERT_TRUE(e2e::ClickAt(edit, QPoint(6, edit->height() / 2)));
  for (int i = 0; i < 3 && edit->currentSection() != QDateTimeEdit::DaySection; ++i)
    e2e::PressKey(Qt::Key_Backtab, Qt::ShiftModifier);
  ASSERT_EQ(edit->currentSection(), QDateTimeEdit::DaySection);
  e2e::PressKey(Qt::Key_Tab);
  ASSERT_TRUE(e2e::WaitFor([&] { return edit->currentSection() == QDateTimeEdit::MonthSection; }, 3000));
  e2e::PressKey(Qt::Key_Backtab, Qt::ShiftModifier);
  ASSERT_TRUE(e2e::WaitFor([&] { return edit->currentSection() == QDateTimeEdit::DaySection; }, 3000));
  e2e::TypeKeys(day);
  ASSERT_TRUE(e2e::WaitFor([&] { return edit->GetDate().GetDay() == day.toInt(); }, 3000)) << edit->text().toStdString();
  // A day typed whole may already have moved on to the month.
  const auto step = [&](QDateTimeEdit::Section section, int target) {
    if (edit->currentSection() != section) e2e::PressKey(Qt::Key_Tab);
    ASSERT_TRUE(e2e::WaitFor([&] { return edit->currentSection() == section; }, 3000));
    const auto value = [&] {
      return section == QDateTimeEdit::MonthSection ? edit->GetDate().GetMonth() : edit->GetDate().GetYear();
    };
    for (int i = 0; i < 20 && value() != target; ++i) {
      const int before = value();
      e2e::PressKey(before < target ? Qt::Key_Up : Qt::Key_Down);
      e2e::WaitFor([&] { return value() != before; }, 1000);
    }
    EXPECT_EQ(value(), target) << edit->text().toStdString();
  };
  // The edit shows the day, the month, then the year.
  step(QDateTimeEdit::MonthSection, month);
  step(QDateTimeEdit::YearSection, year);
}

class EpurationAtScreen : public dossier_fixture::Dossier {
 protected:
  void SetUp() override {
    size = accounting_screen::OpenScreen();
    if (size.isEmpty()) GTEST_SKIP() << "no X server of this size (tools/x-screens.sh)";
    Dossier::SetUp();
    ASSERT_TRUE(Open());
    m_lcid = ELoc::GetFormatLCID();
    ELoc::SetFormatLCID(0x040C);
    SetAppShortName("DF");
    SpecialZelkPath::Set(SpecialZelkPath::kBackups, (m_root + "/sauvegardes").c_str());
    SpecialZelkPath::Set(SpecialZelkPath::kArchives, (m_root + "/archives").c_str());
    CEpurationDlg::Services::Get().ecrirePdf = [](long position, const Chaine& folder) {
      const std::string path = std::string(folder.GetString()) + "/" + std::to_string(position) + ".pdf";
      std::ofstream(path) << "%PDF-1.4";
      return Chaine(path.c_str());
    };
    CEpurationDlg::Services::Get().recalcul = [](QWidget*) { return true; };
  }
  void TearDown() override {
    if (!m_app) return;
    CEpurationDlg::Services::Get() = CEpurationDlg::Services();
    ELoc::SetFormatLCID(m_lcid);
    SpecialZelkPath::Reset();
    Dossier::TearDown();
  }
  QString size;
  uint32_t m_lcid = 0;
};

TEST_F(EpurationAtScreen, InvoicesOfAPeriodArePurgedByClicksAndKeys) {
  EpurScreenAdd(1, EDate(2018, 3, 1), 2);
  EpurScreenAdd(2, EDate(2018, 6, 1), 0);
  EpurScreenAdd(3, EDate(2025, 6, 15), 2);
  for (const int answer : {A::kIdYes, A::kIdOk, A::kIdOk, A::kIdYes}) m_messages.QueueAnswer(answer);
  // The backup's window lets the events through before the wizard shows:
  // the person acts once the wizard is there.
  const std::function<void(CWizEpuration&)> act = [&](CWizEpuration& w) {
    const auto next = [&](QWidget* page) {
      ASSERT_TRUE(e2e::ClickAt(w.button(QWizard::CustomButton2)));
      ASSERT_TRUE(e2e::WaitFor([&] { return w.GetActivePage() == page; }, 3000));
      e2e::Settle();
      accounting_screen::MeasureAtScreen(&w);
    };
    CWizEpurationGroupe* ventes = w.GetGroupe(CWizEpurationGroupe::ventes);
    next(ventes);
    ASSERT_TRUE(e2e::ClickAt(ventes->GetGroupe(), QPoint(6, ventes->GetGroupe()->height() / 2)));
    QCheckBox* factures = ventes->GetSorte(25746);
    ASSERT_TRUE(e2e::WaitFor([&] { return factures->isEnabled(); }, 3000));
    ASSERT_TRUE(e2e::ClickAt(factures, QPoint(6, factures->height() / 2)));
    ASSERT_TRUE(e2e::WaitFor([&] { return w.m_selection.m_sortes[EpurationSelection::factures]; }, 3000));
    // The start first, then the end (never before the start on the way).
    CDateEdit* au = ventes->GetAu();
    EpurScreenDate(ventes->GetDu(), QStringLiteral("01"), 1, 2018);
    EpurScreenDate(au, QStringLiteral("31"), 12, 2018);
    ASSERT_TRUE(e2e::WaitFor([&] { return au->GetDate() == EDate(2018, 12, 31); }, 3000))
        << au->GetDate().DateToString().GetString();
    EXPECT_EQ(ventes->GetDu()->GetDate(), EDate(2018, 1, 1));
    next(w.GetGroupe(CWizEpurationGroupe::achats));
    next(w.GetGroupe(CWizEpurationGroupe::stock));
    next(w.GetGroupe(CWizEpurationGroupe::paiements));
    next(w.GetAvertissement());
    ASSERT_TRUE(e2e::ClickAt(w.button(QWizard::CustomButton3)));
  };
  QTimer watch;
  watch.setInterval(20);
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (!dynamic_cast<CWizEpuration*>(QApplication::activeModalWidget())) return;
    watch.stop();
    accounting_screen::WhenShown<CWizEpuration>(size, act);
  });
  watch.start();
  m_app->ExecuteCommand(CTralonApp::ID_SUPPRESSION_DONNEES);
  EXPECT_FALSE(EpurScreenExists(1));
  EXPECT_TRUE(EpurScreenExists(2));
  EXPECT_TRUE(EpurScreenExists(3));
  bool reported = false;
  for (const auto& m : m_messages.Messages())
    reported = reported || std::string(m.content.GetString()).rfind("1 Facture(s) Client", 0) == 0;
  EXPECT_TRUE(reported);
}

}  // namespace
}  // namespace epuration_screen_test
