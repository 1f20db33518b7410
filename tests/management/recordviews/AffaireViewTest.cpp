// The business-deal record view offscreen: the default states seeded once,
// a typed state created at the save, and the closing date's check.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "business/catalogue/RecordBytes.h"
#include "business/parties/CAffaire.h"
#include "business/parties/CEtatAffaire.h"
#include "data/EAppServices.h"
#include "data/GDataTable.h"
#include "dict/Affaire.h"
#include "framework/orvasse/controls/EEdit.h"
#include "framework/qt/QtText.h"
#include "framework/wistral/EWistral.h"
#include "management/recordviews/CAffaireView.h"
#include "tests/business/catalogue/CatalogueDossier.h"
#include "tests/fixtures/QtWindows.h"
#include "tests/fixtures/ScopedEnv.h"
#include "tests/management/recordviews/RecordViewFixture.h"
#include "ui/views/CFichiersDoc.h"
#include "ui/views/CFichiersDocTemplate.h"

namespace {

namespace F = dict::Affaire;

std::vector<QString> States() {
  CEtatAffaire etats;
  std::vector<QString> labels;
  for (long p = etats.GetFirst(CEtatAffaire::cleNumero); p >= 0; p = etats.GetNext())
    labels.push_back(ToQString(Chaine(static_cast<const char*>(etats.GetBuffer()) + CEtatAffaire::kLibelle,
                                      CEtatAffaire::kLibelleSize, true)));
  return labels;
}

class AffaireView : public RecordViewFixture<CAffaireView, CAffaire> {
 protected:
};

TEST_F(AffaireView, TheDefaultStatesAreSeededOnceAndATypedStateIsCreated) {
  ASSERT_TRUE(States().empty());
  CAffaireView* view = Open(-1);
  ASSERT_NE(view, nullptr);
  const std::vector<QString> seeded = {ToQString(Chaine("En cours")), ToQString(Chaine("Gagnée")),
                                       ToQString(Chaine("Perdue"))};
  EXPECT_EQ(States(), seeded);
  EXPECT_EQ(view->GetEtat()->count(), 4);
  EXPECT_EQ(view->GetEtat()->currentIndex(), 0);

  RecordPutText(view->GetBuffer(), F::CodeAffaire.offset, F::CodeAffaire.width, "AF1");
  view->SetModified(true);
  view->GetEtat()->setEditText(QStringLiteral("Relance"));
  ASSERT_TRUE(view->Save());
  std::vector<QString> now = seeded;
  now.push_back(QStringLiteral("Relance"));
  EXPECT_EQ(States(), now);
  CAffaire affaires;
  char key[F::CodeAffaire.width] = "AF1";
  ASSERT_GE(affaires.GetEqual(0, key, sizeof key), 0);
  EXPECT_EQ(RecordGet<uint16_t>(static_cast<const uint8_t*>(affaires.GetBuffer()), F::NumEtat.offset), 4);
  EXPECT_EQ(view->GetEtat()->currentText(), QStringLiteral("Relance"));
  TearDown();

  // A second opening seeds nothing more.
  EWistral::SetCurrentUser("ADMIN", {}, true);
  ASSERT_NE(Open(-1), nullptr);
  EXPECT_EQ(States(), now);
}

TEST_F(AffaireView, AClosingDateBeforeTheCreationDateIsRefused) {
  CAffaireView* view = Open(-1);
  ASSERT_NE(view, nullptr);
  RecordPutText(view->GetBuffer(), F::CodeAffaire.offset, F::CodeAffaire.width, "AF2");
  view->GetDate(false)->setDate(QDate(2024, 3, 10));
  view->GetDate(true)->setDate(QDate(2024, 3, 9));
  EMessageRecorder recorder;
  EXPECT_FALSE(view->Save());
  ASSERT_EQ(recorder.Messages().size(), 1u);
  EXPECT_EQ(ToQString(recorder.Messages()[0].content),
            ToQString(Chaine("Attention, La date de clôture est inférieure à la date de création...")));
  CAffaire affaires;
  EXPECT_LT(affaires.GetFirst(0), 0);
  view->GetDate(true)->setDate(QDate(2024, 3, 10));
  EXPECT_TRUE(view->Save());
  EXPECT_GE(affaires.GetFirst(0), 0);
}

TEST_F(AffaireView, TheChanceTurnoverAndNotesAreSavedWithTheDeal) {
  CAffaireView* view = Open(-1);
  ASSERT_NE(view, nullptr);
  const struct {
    int id;
    const char* text;
  } typed[] = {{CAffaireView::IDC_CODE, "AFF1"}, {CAffaireView::IDC_POURCENTAGE, "40"}, {CAffaireView::IDC_CA, "1250.5"}};
  for (const auto& t : typed) {
    auto* edit = view->findChild<QLineEdit*>(QStringLiteral("ctl%1").arg(t.id));
    ASSERT_NE(edit, nullptr) << t.id;
    edit->setFocus();
    QTest::keyClicks(edit, t.text);
  }
  auto* notes = view->findChild<QPlainTextEdit*>(QStringLiteral("ctl%1").arg(CAffaireView::IDC_NOTES));
  ASSERT_NE(notes, nullptr);
  notes->setPlainText(QStringLiteral("Rappeler\nen mars"));
  ASSERT_TRUE(view->Save());
  CAffaire affaires;
  char key[dict::Affaire::CodeAffaire.width] = "AFF1";
  ASSERT_GE(affaires.GetEqual(0, key, sizeof key), 0);
  const auto* r = static_cast<const uint8_t*>(affaires.GetBuffer());
  EXPECT_DOUBLE_EQ(RecordGet<double>(r, dict::Affaire::PourcentageReussite.offset), 40);
  EXPECT_DOUBLE_EQ(RecordGet<double>(r, dict::Affaire::CAPrevu.offset), 1250.5);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(r) + dict::Affaire::Notes.offset), "Rappeler\r\nen mars");
}

}  // namespace
