// The currency record view offscreen: rates typed at a date go to the
// working history; the save writes the currency and its history in one
// transaction, the current rate being the first entry's (0 without
// history); a history that cannot be written undoes the currency's write
// and keeps what was typed.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMdiArea>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <cstring>
#include <memory>

#include "business/catalogue/RecordBytes.h"
#include "business/company/CDevises.h"
#include "business/company/CHistDev.h"
#include "data/EAppServices.h"
#include "data/GDataTable.h"
#include "dict/Devises.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/orvasse/controls/EEdit.h"
#include "framework/qt/QtText.h"
#include "framework/wistral/EWistral.h"
#include "management/recordviews/CDevisesView.h"
#include "tests/business/catalogue/CatalogueDossier.h"
#include "tests/fixtures/QtWindows.h"
#include "tests/fixtures/ScopedEnv.h"
#include "tests/management/recordviews/RecordViewFixture.h"
#include "ui/views/CFichiersDoc.h"
#include "ui/views/CFichiersDocTemplate.h"

namespace {

namespace V = dict::Devises;

class DevisesView : public RecordViewFixture<CDevisesView, CDevises> {
 protected:
  static void Type(QLineEdit* edit, const char* text) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
  }
  // The stored rates of `code`, in key order.
  static std::vector<double> Stored(const char* code) {
    CHistDev hist;
    hist.SetRangeDevise(code);
    std::vector<double> rates;
    for (long p = hist.GetFirst(); p >= 0; p = hist.GetNext())
      rates.push_back(RecordGet<double>(static_cast<const uint8_t*>(hist.GetBuffer()), CHistDev::kTaux));
    return rates;
  }
  static long Find(CDevises& devises, const char* code) {
    char key[CDevises::kTailleCode] = {};
    std::strncpy(key, code, sizeof key - 1);
    return devises.GetEqual(0, key, sizeof key);
  }
};

TEST_F(DevisesView, ACurrencyIsSavedWithItsHistoryAndTheFirstEntrysRate) {
  CDevisesView* view = Open(-1);
  ASSERT_NE(view, nullptr);
  // Without a code no rate is kept.
  Type(view->GetValeurEdit(), "2");
  EXPECT_EQ(view->GetHistorique()->rowCount(), 0);
  Type(view->GetCodeEdit(), "XAU");
  Type(view->GetValeurEdit(), "1.5");
  EXPECT_EQ(view->GetHistorique()->rowCount(), 1);
  // A rate of 0 writes nothing.
  view->SetDateTaux(EDate(2024, 1, 15));
  EXPECT_DOUBLE_EQ(RecordGet<double>(view->GetBuffer(), V::Taux.offset), 0);
  Type(view->GetValeurEdit(), "0");
  EXPECT_EQ(view->GetHistorique()->rowCount(), 1);
  Type(view->GetValeurEdit(), "1.25");
  EXPECT_EQ(view->GetHistorique()->rowCount(), 2);
  // Nothing is stored before the save.
  EXPECT_TRUE(Stored("XAU").empty());
  ASSERT_TRUE(view->Save());
  EXPECT_FALSE(view->IsModified());
  const std::vector<double> stored = Stored("XAU");
  ASSERT_EQ(stored.size(), 2u);
  CDevises devises;
  ASSERT_GE(Find(devises, "XAU"), 0);
  const auto* r = static_cast<const uint8_t*>(devises.GetBuffer());
  EXPECT_DOUBLE_EQ(RecordGet<double>(r, V::TauxCourant.offset), stored.front());
  EXPECT_DOUBLE_EQ(RecordGet<double>(r, V::Taux.offset), stored.front());

  // Choosing a row shows its date and rate; a day without an entry shows 0.
  view->ChoisirLigne(1);
  EXPECT_DOUBLE_EQ(RecordGet<double>(view->GetBuffer(), V::Taux.offset), stored[1]);
  view->SetDateTaux(EDate(2024, 1, 16));
  EXPECT_DOUBLE_EQ(RecordGet<double>(view->GetBuffer(), V::Taux.offset), 0);

  // Deleting every entry: the saved currency has no history and rate 0.
  view->GetHistorique()->selectRow(0);
  view->OnDelete();
  view->GetHistorique()->selectRow(0);
  view->OnDelete();
  EXPECT_EQ(view->GetHistorique()->rowCount(), 0);
  EXPECT_EQ(view->GetDateTaux(), [] { EDate d; d.Today(); return d; }());
  EXPECT_TRUE(view->IsModified());
  EXPECT_EQ(Stored("XAU").size(), 2u);
  ASSERT_TRUE(view->Save());
  EXPECT_TRUE(Stored("XAU").empty());
  ASSERT_GE(Find(devises, "XAU"), 0);
  EXPECT_DOUBLE_EQ(RecordGet<double>(static_cast<const uint8_t*>(devises.GetBuffer()), V::TauxCourant.offset), 0);
}

TEST_F(DevisesView, AHistoryThatCannotBeWrittenUndoesTheCurrencysSave) {
  CDevisesView* view = Open(-1);
  ASSERT_NE(view, nullptr);
  Type(view->GetCodeEdit(), "XAG");
  Type(view->GetValeurEdit(), "3");
  ASSERT_TRUE(view->Save());
  ASSERT_EQ(Stored("XAG").size(), 1u);
  CDevises devises;
  const long position = Find(devises, "XAG");
  ASSERT_GE(position, 0);
  view->SetModified(false);
  TearDown();

  // Another workstation holds the stored entry: it cannot be replaced.
  OtherStation other(m_dossier.Folder(), [] {
    EDataTable hist(CHistDev::kTableId, nullptr);
    const long pos = hist.GetFirst(0);
    return pos >= 0 && hist.MultipleLock(pos, false) >= 0;
  });
  ASSERT_TRUE(other.IsReady());
  EWistral::SetCurrentUser("ADMIN", {}, true);
  view = Open(position);
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(view->GetHistorique()->rowCount(), 1);
  view->SetDateTaux(EDate(2024, 1, 15));
  Type(view->GetValeurEdit(), "4");
  ASSERT_EQ(view->GetHistorique()->rowCount(), 2);
  auto* libelle = view->findChild<QLineEdit*>(QStringLiteral("ctl%1").arg(CDevisesView::IDC_LIBELLE));
  ASSERT_NE(libelle, nullptr);
  Type(libelle, "Argent");
  EMessageRecorder recorder;
  EXPECT_FALSE(view->Save());
  ASSERT_EQ(recorder.Messages().size(), 1u);
  EXPECT_EQ(ToQString(recorder.Messages()[0].content), ToQString(Chaine("La Mise à jour a échoué")));
  EXPECT_FALSE(devises.IsInTransaction());
  EXPECT_EQ(Stored("XAG"), (std::vector<double>{3}));
  ASSERT_GE(Find(devises, "XAG"), 0);
  EXPECT_DOUBLE_EQ(RecordGet<double>(static_cast<const uint8_t*>(devises.GetBuffer()), V::TauxCourant.offset), 3);
  EXPECT_EQ(Chaine(static_cast<const char*>(devises.GetBuffer()) + V::Libelle.offset, V::Libelle.width, true),
            Chaine());
  // The typed rate is still there, to save again.
  EXPECT_TRUE(view->IsModified());
  EXPECT_EQ(view->GetHistorique()->rowCount(), 2);
  view->SetModified(false);
}

TEST_F(DevisesView, TheDecimalsRunFromZeroToFiveAndAreSaved) {
  CDevisesView* view = Open(-1);
  ASSERT_NE(view, nullptr);
  Type(view->GetCodeEdit(), "JPY");
  QSpinBox* decimales = view->GetDecimales();
  decimales->setValue(9);
  EXPECT_EQ(decimales->value(), 5);
  decimales->setValue(-1);
  EXPECT_EQ(decimales->value(), 0);
  ASSERT_TRUE(view->Save());
  CDevises devises;
  ASSERT_GE(Find(devises, "JPY"), 0);
  EXPECT_EQ(RecordGet<uint16_t>(static_cast<const uint8_t*>(devises.GetBuffer()), V::Decimales.offset), 0);
  decimales->setValue(3);
  ASSERT_TRUE(view->Save());
  ASSERT_GE(Find(devises, "JPY"), 0);
  EXPECT_EQ(RecordGet<uint16_t>(static_cast<const uint8_t*>(devises.GetBuffer()), V::Decimales.offset), 3);
}

}  // namespace
