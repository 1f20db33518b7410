// The generic article record window on a real X server at the sizes of the
// window walks (tools/x-screens.sh): it fits the screen with each of its
// pages and shows its texts whole; a person types a new designation,
// clicks the "Web" tab and its box, leaves with Escape saving, answers
// "Modification des articles" with OK, and finds the variants sold on the
// web under the designation rebuilt.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QMdiArea>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <cstring>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "business/catalogue/CArtMaster.h"
#include "business/catalogue/CArticle.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CSociete.h"
#include "data/EAppServices.h"
#include "data/GDataTable.h"
#include "dict/Article.h"
#include "dict/Gamme1.h"
#include "dict/Gamme2.h"
#include "framework/orvasse/controls/EEdit.h"
#include "framework/wistral/EWistral.h"
#include "management/variants/CArtMasterPages.h"
#include "management/variants/CArtMasterView.h"
#include "management/variants/CDlgMajArticles.h"
#include "tests/business/catalogue/CatalogueDossier.h"
#include "tests/management/variants/xscreen/TeeOnScreen.h"
#include "tests/register/touch/xscreen/OnScreen.h"
#include "tests/ui/VariantRecords.h"
#include "tests/walk/Checks.h"
#include "ui/browse/CBrowseViewTralon.h"
#include "ui/views/CFichiersDoc.h"
#include "ui/views/CFichiersDocTemplate.h"
#include "ui/views/EPropertySheet.h"

namespace art_master_on_screen_test {

namespace {

std::unique_ptr<GDataTable> NewTable(uint32_t id) {
  if (id == CArtMaster::kTableId) return std::make_unique<CArtMaster>();
  return std::make_unique<GDataTable>(static_cast<int>(id));
}

void Cliquer(QWidget* widget, QPoint point) {
  QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, point);
  QApplication::processEvents();
}

bool Attendre(const std::function<bool()>& condition) {
  for (int i = 0; i < 300 && !condition(); ++i) QTest::qWait(10);
  return condition();
}

// The stored variant `code`'s field at `offset`, as text.
std::string Champ(const std::string& code, int offset) {
  CArticle articles;
  std::vector<char> cle(CArticle::kCodeArtSize, 0);
  std::strncpy(cle.data(), code.c_str(), cle.size() - 1);
  if (articles.GetEqual(0, cle.data(), CArticle::kCodeArtSize) < 0) return "<none>";
  return std::string(reinterpret_cast<const char*>(static_cast<const uint8_t*>(articles.GetBuffer()) + offset));
}

TEST(ArtMasterOnScreen, TheDesignationAndWebBoxTypedReachTheVariantsAfterEscape) {
  const std::string display = ScreenDisplay();
  if (display.empty()) GTEST_SKIP() << "no X server of " << ScreenSize() << " (tools/x-screens.sh)";
  OnScreen ecran(display);
  CatalogueDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  EWistral::SetCurrentUser("ADMIN", {}, true);
  long position = -1;
  TeeRougeMoyenLarge(dossier, position);
  ASSERT_FALSE(testing::Test::HasFatalFailure());

  QMdiArea zone;
  zone.setWindowTitle(QStringLiteral("Korvane"));
  zone.showMaximized();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&zone));
  Attendre([&] { return zone.frameGeometry() != zone.geometry(); });
  CFichiersDocTemplate modele{CFichiersDocTemplate::IDR_FICHES, &zone, &NewTable, [] { return new CBrowseViewTralon; }};
  CFichiersDoc* document = modele.OpenFiche(CArtMaster::kTableId, [] { return new CArtMasterView; }, position);
  ASSERT_NE(document, nullptr);
  CArtMasterView* vue = document->FindView<CArtMasterView>();
  ASSERT_NE(vue, nullptr);
  vue->parentWidget()->showMaximized();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(vue));
  QTest::qWait(50);

  // The window and each of its pages fit and show their texts.
  const QRect bureau = QApplication::primaryScreen()->availableGeometry();
  EXPECT_TRUE(bureau.contains(vue->window()->frameGeometry()));
  const std::set<QString> identifiants = walk::DictionaryIdentifiers(
      QStringLiteral(TRALON_SOURCE_DIR "/resources/dictionary"), QStringLiteral(TRALON_SOURCE_DIR "/resources/strings"));
  walk::Inspector inspecteur(bureau, &identifiants);
  EPropertySheet* feuille = vue->GetSheet();
  for (int i = 0; i < feuille->count(); ++i) {
    feuille->setCurrentIndex(i);
    QTest::qWait(20);
    for (const walk::Fault& faute : inspecteur.Inspect(vue->window()))
      ADD_FAILURE() << feuille->tabText(i).toStdString() << ": " << walk::CheckName(faute.check) << ": "
                    << faute.detail.toStdString();
  }

  // A new designation typed.
  EEdit* designation = vue->GetDesignationEdit();
  Cliquer(designation, designation->rect().center());
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(QApplication::focusWidget(), "Polo");
  ASSERT_TRUE(Attendre([&] { return vue->IsModified(); }));
  EXPECT_EQ(vue->GetFiche()->Marques()[MarquesArtMaster::designation], 1);

  // The "Web" tab clicked, then its box.
  QTabBar* onglets = feuille->tabBar();
  int web = -1;
  for (int i = 0; i < onglets->count(); ++i)
    if (onglets->tabText(i) == QStringLiteral("Web")) web = i;
  ASSERT_GE(web, 0);
  Cliquer(onglets, onglets->tabRect(web).center());
  QCheckBox* boite = vue->GetWebPage()->GetWeb();
  ASSERT_TRUE(Attendre([&] { return boite->isVisible(); }));
  Cliquer(boite, QPoint(8, boite->height() / 2));
  ASSERT_TRUE(Attendre([&] { return boite->isChecked(); }));
  ASSERT_TRUE(Attendre([&] { return feuille->count() == 8; })) << "the web description and web infos pages show";
  // The two web pages fit and show their texts too.
  for (int i = feuille->count() - 2; i < feuille->count(); ++i) {
    feuille->setCurrentIndex(i);
    QTest::qWait(20);
    for (const walk::Fault& faute : inspecteur.Inspect(vue->window()))
      ADD_FAILURE() << feuille->tabText(i).toStdString() << ": " << walk::CheckName(faute.check) << ": "
                    << faute.detail.toStdString();
  }
  Cliquer(onglets, onglets->tabRect(web).center());
  ASSERT_TRUE(Attendre([&] { return boite->isVisible(); }));

  // Escape asks whether to save: "Oui"; then "Modification des articles"
  // is answered with its OK button.
  bool dialogue = false;
  QTimer ok;
  ok.setInterval(20);
  QObject::connect(&ok, &QTimer::timeout, [&] {
    auto* dlg = dynamic_cast<CDlgMajArticles*>(QApplication::activeModalWidget());
    if (!dlg) return;
    dialogue = true;
    auto* boutons = dlg->findChild<QDialogButtonBox*>();
    if (QPushButton* bouton = boutons ? boutons->button(QDialogButtonBox::Ok) : nullptr)
      QTest::mouseClick(bouton, Qt::LeftButton);
  });
  ok.start();
  EMessageRecorder messages;
  messages.QueueAnswer(CFichiersView::kYes);
  QTest::keyClick(boite, Qt::Key_Escape);
  ASSERT_TRUE(Attendre([&] { return Champ("TEE0000RM", CArticle::kDesignation) == "Polo (Rouge - Moyen)"; }))
      << Champ("TEE0000RM", CArticle::kDesignation) << " dialog " << dialogue << " messages " << messages.Messages().size();
  ok.stop();
  EXPECT_TRUE(dialogue);
  EXPECT_EQ(Champ("TEE0000RL", CArticle::kDesignation), "Polo (Rouge - Large)");
  for (const char* code : {"TEE0000RM", "TEE0000RL"}) EXPECT_EQ(Champ(code, dict::Article::bWeb.offset), "\x01");
  modele.CloseAllDocuments(true);
  EWistral::ResetCurrentUser();
}

}  // namespace

}  // namespace art_master_on_screen_test
