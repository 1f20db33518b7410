// The combination tree record window on a real X server at the sizes of the
// window walks (tools/x-screens.sh): it fits the screen and shows its texts
// whole; a person finds the code read-only, clicks a node of the tree and
// deletes it with the Delete key, types a new label and leaves with Escape, saving,
// and gets the tree stored without that node's combinations.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QTest>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "business/catalogue/RecordBytes.h"
#include "business/company/CSociete.h"
#include "data/EAppServices.h"
#include "data/GDataTable.h"
#include "dict/ArbreRepartition.h"
#include "dict/CombiGammes.h"
#include "dict/Gamme1.h"
#include "dict/Gamme2.h"
#include "framework/orvasse/controls/EEdit.h"
#include "framework/wistral/EWistral.h"
#include "management/variants/CArbreView.h"
#include "tests/business/catalogue/CatalogueDossier.h"
#include "tests/register/touch/xscreen/OnScreen.h"
#include "tests/ui/VariantRecords.h"
#include "tests/walk/Checks.h"
#include "ui/browse/CBrowseViewTralon.h"
#include "ui/controls/gammes/GGammeDataTreeCtrl.h"
#include "ui/views/CFichiersDoc.h"
#include "ui/views/CFichiersDocTemplate.h"

namespace arbre_on_screen_test {

namespace {

namespace AR = dict::ArbreRepartition;

std::unique_ptr<GDataTable> NewTable(uint32_t id) { return std::make_unique<GDataTable>(static_cast<int>(id)); }

void Cliquer(QWidget* widget, QPoint point) {
  QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, point);
  QApplication::processEvents();
}

bool Attendre(const std::function<bool()>& condition) {
  for (int i = 0; i < 300 && !condition(); ++i) QTest::qWait(10);
  return condition();
}

TEST(ArbreOnScreen, ANodeDeletedByKeysAndTheLabelTypedAreSavedOnEscape) {
  const std::string display = ScreenDisplay();
  if (display.empty()) GTEST_SKIP() << "no X server of " << ScreenSize() << " (tools/x-screens.sh)";
  OnScreen ecran(display);
  CatalogueDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  EWistral::SetCurrentUser("ADMIN", {}, true);
  auto* s = static_cast<uint8_t*>(dossier.Societe().GetBuffer());
  RecordPut<int16_t>(s, CSociete::kNbGammes, 2);
  RecordPut<int16_t>(s, CSociete::kLgGamme, 1);
  RecordPut<int16_t>(s, CSociete::kLgGamme + 2, 1);
  using variant_records::AddValue;
  ASSERT_GE(AddValue(dict::Gamme1::kTableId, "R", "Rouge"), 0);
  ASSERT_GE(AddValue(dict::Gamme1::kTableId, "B", "Bleu"), 0);
  ASSERT_GE(AddValue(dict::Gamme2::kTableId, "M", "Moyen"), 0);
  const long position = variant_records::AddTree("ETE", "Été", 2 | 4);
  ASSERT_GE(position, 0);
  for (const variant_records::Combi& c : {variant_records::Combi{"ETE", "R", "M", ""}, variant_records::Combi{"ETE", "B", "M", ""}})
    ASSERT_GE(variant_records::AddCombi(c), 0);

  QMdiArea zone;
  zone.setWindowTitle(QStringLiteral("Korvane"));
  zone.showMaximized();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&zone));
  Attendre([&] { return zone.frameGeometry() != zone.geometry(); });
  CFichiersDocTemplate modele{CFichiersDocTemplate::IDR_FICHES, &zone, &NewTable, [] { return new CBrowseViewTralon; }};
  CFichiersDoc* document = modele.OpenFiche(AR::kTableId, [] { return new CArbreView; }, position);
  ASSERT_NE(document, nullptr);
  CArbreView* vue = document->FindView<CArbreView>();
  ASSERT_NE(vue, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(vue));
  QTest::qWait(50);

  const QRect bureau = QApplication::primaryScreen()->availableGeometry();
  EXPECT_TRUE(bureau.contains(vue->window()->frameGeometry()));
  const std::set<QString> identifiants = walk::DictionaryIdentifiers(
      QStringLiteral(TRALON_SOURCE_DIR "/resources/dictionary"), QStringLiteral(TRALON_SOURCE_DIR "/resources/strings"));
  walk::Inspector inspecteur(bureau, &identifiants);
  for (const walk::Fault& faute : inspecteur.Inspect(vue->window()))
    ADD_FAILURE() << walk::CheckName(faute.check) << ": " << faute.detail.toStdString();

  // The code of a stored tree takes nothing typed.
  EEdit* code = vue->GetCodeEdit();
  Cliquer(code, code->rect().center());
  QTest::keyClicks(QApplication::focusWidget(), "X");
  EXPECT_EQ(code->text(), QStringLiteral("ETE"));

  // The tree shows the colours below its root.
  GGammeDataTreeCtrl* arbre = vue->GetArbre();
  ASSERT_TRUE(Attendre([&] { return arbre->model()->rowCount(arbre->model()->index(0, 0)) == 2; }));
  const QModelIndex racine = arbre->model()->index(0, 0);
  QModelIndex bleu;
  for (int i = 0; i < 2; ++i)
    if (arbre->model()->index(i, 0, racine).data().toString().contains(QStringLiteral("B"))) bleu = arbre->model()->index(i, 0, racine);
  ASSERT_TRUE(bleu.isValid());
  arbre->scrollTo(bleu);
  Cliquer(arbre->viewport(), arbre->visualRect(bleu).center());
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
  ASSERT_TRUE(Attendre([&] { return vue->IsModified(); }));

  EEdit* libelle = vue->GetLibelleEdit();
  Cliquer(libelle, libelle->rect().center());
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(QApplication::focusWidget(), "Printemps");
  // Escape asks whether to save: "Oui".
  EMessageRecorder messages;
  messages.QueueAnswer(CFichiersView::kYes);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  GDataTable arbres(static_cast<int>(AR::kTableId));
  ASSERT_TRUE(Attendre([&] {
    return arbres.RePos(position) >= 0 &&
           std::string(static_cast<const char*>(arbres.GetBuffer()) + AR::Libelle.offset) == "Printemps";
  }));
  GDataTable combis(static_cast<int>(dict::CombiGammes::kTableId));
  int n = 0;
  for (long p = combis.GetFirst(0); p >= 0; p = combis.GetNext(), ++n)
    EXPECT_STREQ(static_cast<const char*>(combis.GetBuffer()) + dict::CombiGammes::Gamme1.offset, "R");
  EXPECT_EQ(n, 1);
  modele.CloseAllDocuments(true);
  EWistral::ResetCurrentUser();
}

}  // namespace

}  // namespace arbre_on_screen_test
