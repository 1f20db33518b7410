// The advanced reminders' window: one at most, the days that follow each
// other, the refusals that change nothing, the list of the retained
// customers and the viewer of their due dates, the kept display currency.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <sstream>
#include <string>

#include "business/company/CHistDev.h"
#include "dict/Client.h"
#include "management/reminders/CRelanceView.h"
#include "management/reminders/ListeRelances.h"
#include "reports/framework/ReportHelpers.h"
#include "tests/reports/ReportBench.h"
#include "ui/grid/CClientListe.h"

namespace relance_view_test {

using report_bench::Fields;

Chaine EDateToText(const EDate& date) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.GetYear(), date.GetMonth(), date.GetDay());
  return Chaine(text);
}

class RelanceView : public report_bench::DialogTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(DialogTest::SetUp());
    char company[CHistDev::kTailleCode] = {};
    ASSERT_TRUE(CHistDev::GetDeviseDossier(company));
    m_company = company;
  }
  void Customer(const char* code, const Fields& fields = {}) {
    Fields all{{"CAVentes", 1000}};
    all.insert(all.end(), fields.begin(), fields.end());
    m_dossier.Customer(code, code, all);
  }
  void Due(const char* customer, int number, int days, double amount) {
    m_dossier.Add("GEcheance", {{"TypePiece", 23}, {"PrefixePiece", "FA"}, {"NumeroPiece", number}, {"NumEcheance", 1},
                                {"DatePiece", Today() - days - 30}, {"DateEcheance", Today() - days},
                                {"CodeTiers", customer}, {"Montant", amount}, {"CodeDevise", m_company.c_str()},
                                {"CodeDevisePiece", m_company.c_str()}});
  }
  template <class W>
  static W* Find(QWidget* window, int id) {
    W* w = window->findChild<W*>(QStringLiteral("ctl%1").arg(id));
    EXPECT_NE(w, nullptr) << id;
    return w;
  }
  static std::vector<std::string> Listed(CRelanceView& view) {
    std::vector<std::string> codes;
    CClientListe* list = view.GetListe();
    CClient clients;
    for (int row = 0; row < list->GetRowCount(); ++row)
      if (clients.RePos(list->GetPosition(row)) >= 0)
        codes.emplace_back(static_cast<const char*>(clients.GetBuffer()) + CClient::kCode);
    return codes;
  }

  std::string m_company;
};

TEST_F(RelanceView, OneWindowOnly) {
  QMdiArea area;
  CRelanceView* first = CRelanceView::Ouvrir(&area);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(CRelanceView::Ouvrir(&area), first);
  EXPECT_EQ(area.subWindowList().size(), 1);
  area.closeAllSubWindows();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(CRelanceView::Ouverte(), nullptr);
  CRelanceView* again = CRelanceView::Ouvrir(&area);
  EXPECT_NE(again, nullptr);
  EXPECT_EQ(area.subWindowList().size(), 1);
}

TEST_F(RelanceView, TheListShowsWhatTheCriteriaRetainAndARefusalChangesNothing) {
  Customer("C1");
  Due("C1", 1, 40, 100);
  Due("C1", 2, 20, 50);
  Customer("C2");
  Due("C2", 3, 10, 80);
  Customer("C3", {{"CAVentes", 0}});
  Due("C3", 4, 40, 80);
  CRelanceView view;
  view.show();
  EXPECT_EQ(Listed(view), (std::vector<std::string>{"C1", "C2"})) << "the default criteria at once";
  EXPECT_EQ(Find<QComboBox>(&view, CRelanceView::IDC_FILTRE)->count(), 1);
  EXPECT_EQ(Find<QComboBox>(&view, CRelanceView::IDC_FILTRE)->itemText(0), QStringLiteral("Aucun"));

  // Moving either spin moves the other.
  auto* minimum = Find<QSpinBox>(&view, CRelanceView::IDC_JOURS_MINI);
  auto* level1 = Find<QSpinBox>(&view, CRelanceView::IDC_JOURS_1);
  minimum->stepBy(3);
  EXPECT_EQ(level1->value(), 3);
  level1->stepBy(12);
  EXPECT_EQ(minimum->value(), 15);
  ASSERT_TRUE(view.Generer());
  EXPECT_EQ(Listed(view), (std::vector<std::string>{"C1"}));
  EXPECT_EQ(view.GetApplique().joursMini, 15);

  // Mode 4 with days that do not rise: told, nothing applied.
  Find<QRadioButton>(&view, CRelanceView::IDC_MODE_JOURS)->click();
  EXPECT_FALSE(minimum->isEnabled());
  EXPECT_TRUE(level1->isEnabled());
  level1->setValue(30);
  Find<QSpinBox>(&view, CRelanceView::IDC_JOURS_2)->setValue(30);
  Find<QSpinBox>(&view, CRelanceView::IDC_JOURS_3)->setValue(90);
  Chaine told;
  view.onRefus = [&told](const Chaine& text) { told = text; };
  EXPECT_FALSE(view.Generer());
  EXPECT_EQ(told, Chaine(kTexteJoursNiveauxCroissants));
  EXPECT_EQ(view.GetApplique().mode, RegleNiveauRelance::modeAuto);
  EXPECT_EQ(view.GetApplique().joursMini, 15);
  EXPECT_EQ(Listed(view), (std::vector<std::string>{"C1"}));

  level1->setValue(25);
  Find<QSpinBox>(&view, CRelanceView::IDC_JOURS_2)->setValue(35);
  ASSERT_TRUE(view.Generer());
  EXPECT_EQ(view.GetApplique().mode, RegleNiveauRelance::modeJours);
  EXPECT_EQ(view.GetApplique().joursMini, 25) << "the minimum takes the level-1 days";
  EXPECT_EQ(view.GetApplique().niveauAtteint, 2);
  EXPECT_EQ(Listed(view), (std::vector<std::string>{"C1"}));

  // The viewer: the customer's due dates to remind, the one 20 days late
  // dropped by the minimum.
  view.GetListe()->Remplir(view.GetListe()->GetPosition(0));
  CVisuEcheancesDlg viewer(view.GetListe()->GetPosition(0), view.GetApplique());
  EXPECT_EQ(viewer.windowTitle(), QStringLiteral(u"Echéances du client C1 à relancer"));
  EXPECT_EQ(viewer.GetListe()->GetRowCount(), 1);
}

TEST_F(RelanceView, TheLocalCurrencyDisplayIsKept) {
  {
    CRelanceView view;
    auto* local = Find<QCheckBox>(&view, CRelanceView::IDC_DEVISE_LOCALE);
    EXPECT_FALSE(local->isChecked());
    EXPECT_FALSE(local->text().contains(QStringLiteral("%")));
    local->click();
  }
  CRelanceView view;
  EXPECT_TRUE(Find<QCheckBox>(&view, CRelanceView::IDC_DEVISE_LOCALE)->isChecked());
  EXPECT_EQ(view.GetTravail().deviseLocale, 1);
}

TEST_F(RelanceView, TheBatchListingListsWhatTheWindowLists) {
  Customer("C1");
  Due("C1", 1, 40, 100.5);
  Customer("C2", {{"EncoursMax", 500}});  // its own threshold above its due
  Due("C2", 2, 40, 100);
  Customer("C3");
  Due("C3", 3, 5, 30);
  Due("C3", 4, 6, 20);
  CRelanceView view;
  std::ostringstream out, errors;
  ASSERT_EQ(ListerRelances(EDateToText(Today()), out, errors), 0) << errors.str();
  std::vector<std::string> lines;
  std::istringstream in(out.str());
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 3u) << out.str();
  EXPECT_EQ(lines[0], "C1\tC1\t1\t100.50\t1");
  EXPECT_EQ(lines[1], "C3\tC3\t2\t50.00\t1");
  EXPECT_EQ(lines[2], QStringLiteral(u"2 client(s) à relancer").toStdString());
  EXPECT_EQ(Listed(view), (std::vector<std::string>{"C1", "C3"}));

  for (const char* wrong : {"31/02/2024", "demain", ""}) {
    std::ostringstream none, told;
    EXPECT_EQ(ListerRelances(Chaine(wrong), none, told), 5) << wrong;
    EXPECT_TRUE(none.str().empty());
    EXPECT_NE(told.str().find(QStringLiteral(u"Date de référence invalide").toStdString()), std::string::npos);
  }
}

}  // namespace relance_view_test
