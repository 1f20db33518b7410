// The commission formulas of a sales representative on a real X server at
// the sizes of the window walks: the page and each page of the wizard fit
// and show their texts; a person clicks "&Nouveau", walks the wizard with
// clicks and keys (the bounds refused once, then mended), finishes, and
// leaves the window with Escape, saving: the formula is stored. The copy
// dialog's OK stays greyed until a representative with formulas is typed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLocale>
#include <QMdiArea>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <functional>
#include <iostream>
#include <memory>
#include <set>
#include <string>

#include "business/catalogue/RecordBytes.h"
#include "business/parties/CFormule.h"
#include "business/parties/CRepresentant.h"
#include "data/GDataTable.h"
#include "dict/Representant.h"
#include "framework/orvasse/controls/EEdit.h"
#include "framework/qt/QtText.h"
#include "framework/wistral/EWistral.h"
#include "management/recordviews/CRecopieFormuleDlg.h"
#include "management/recordviews/CRepFormule.h"
#include "management/recordviews/CRepresentantView.h"
#include "tests/business/catalogue/CatalogueDossier.h"
#include "tests/register/touch/xscreen/OnScreen.h"
#include "tests/walk/Checks.h"
#include "ui/browse/CBrowseViewTralon.h"
#include "ui/controls/GEditCombo.h"
#include "ui/grid/CClientListe.h"
#include "ui/views/CFichiersDoc.h"
#include "ui/views/CFichiersDocTemplate.h"

namespace rep_formule_on_screen_test {

namespace {

namespace R = dict::Representant;

std::unique_ptr<GDataTable> NewTable(uint32_t id) {
  if (id == CRepresentant::kTableId) return std::make_unique<CRepresentant>();
  return std::make_unique<GDataTable>(static_cast<int>(id));
}

void Cliquer(QWidget* widget) {
  QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, QPoint(widget->width() / 2, widget->height() / 2));
  QApplication::processEvents();
}

// A click inside an edit, its text then replaced by what is typed.
void Saisir(QWidget* edit, const char* texte) {
  Cliquer(edit);
  QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(edit, QString::fromLatin1(texte));
  QApplication::processEvents();
}

bool Attendre(const std::function<bool()>& condition) {
  for (int i = 0; i < 300 && !condition(); ++i) QTest::qWait(10);
  return condition();
}

// Runs `step` on the modal window of type W once it shows.
template <typename W>
void SurModal(std::function<void(W&)> step) {
  auto* timer = new QTimer;
  timer->setInterval(20);
  QObject::connect(timer, &QTimer::timeout, [timer, step] {
    auto* modal = dynamic_cast<W*>(QApplication::activeModalWidget());
    if (!modal || !modal->isVisible()) return;
    timer->stop();
    timer->deleteLater();
    QTest::qWait(50);
    step(*modal);
  });
  timer->start();
}

template <typename W>
W* Ctl(QWidget* parent, int id) {
  return parent->findChild<W*>(QStringLiteral("ctl%1").arg(id));
}

void Inspecter(QWidget* fenetre, const std::set<QString>& identifiants, const char* quoi) {
  walk::Inspector inspecteur(QApplication::primaryScreen()->availableGeometry(), &identifiants);
  for (const walk::Fault& faute : inspecteur.Inspect(fenetre))
    ADD_FAILURE() << quoi << ": " << walk::CheckName(faute.check) << ": " << faute.detail.toStdString();
}

long Representant(const char* code) {
  CRepresentant representants;
  representants.InitBuffer();
  auto* r = static_cast<uint8_t*>(representants.GetBuffer());
  RecordPutText(r, R::Code.offset, R::Code.width, code);
  RecordPutText(r, R::Nom.offset, R::Nom.width, code);
  return representants.Insert();
}

}  // namespace

TEST(RepFormuleOnScreen, ANewFormulaIsWalkedThroughWithClicksAndKeysAndStored) {
  const std::string display = ScreenDisplay();
  if (display.empty()) GTEST_SKIP() << "no X server of " << ScreenSize() << " (tools/x-screens.sh)";
  OnScreen ecran(display);
  QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
  CatalogueDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  EWistral::SetCurrentUser("ADMIN", {}, true);
  const long position = Representant("VENDEUR");
  ASSERT_GE(position, 0);
  ASSERT_GE(Representant("AUTRE"), 0);
  const std::set<QString> identifiants = walk::DictionaryIdentifiers(
      QStringLiteral(TRALON_SOURCE_DIR "/resources/dictionary"), QStringLiteral(TRALON_SOURCE_DIR "/resources/strings"));

  QMdiArea zone;
  zone.setWindowTitle(QStringLiteral("Korvane"));
  zone.showMaximized();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&zone));
  CFichiersDocTemplate modele{CFichiersDocTemplate::IDR_FICHES, &zone, &NewTable, [] { return new CBrowseViewTralon; }};
  CFichiersDoc* document = modele.OpenFiche(CRepresentant::kTableId, [] { return new CRepresentantView; }, position);
  ASSERT_NE(document, nullptr);
  auto* vue = document->FindView<CRepresentantView>();
  ASSERT_NE(vue, nullptr);
  vue->parentWidget()->showMaximized();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(vue));
  QTest::qWait(50);
  CRepFormule* page = vue->GetFormules();
  ASSERT_TRUE(page->isVisible());
  Inspecter(vue->window(), identifiants, "page des formules");

  EMessageRecorder messages;
  bool parcouru = false;
  SurModal<CWizRepresFormuleSheet>([&](CWizRepresFormuleSheet& assistant) {
    Inspecter(&assistant, identifiants, "page 1");
    Cliquer(Ctl<QPushButton>(&assistant, 12324));
    auto* base = dynamic_cast<CRepresBaseCalcul*>(assistant.GetPage(CRepresBaseCalcul::IDD));
    ASSERT_TRUE(Attendre([&] { return base->isVisible(); }));
    Inspecter(&assistant, identifiants, "page 2");
    Saisir(base->GetDe(), "2.5");
    Saisir(base->GetA(), "2");
    Cliquer(Ctl<QPushButton>(&assistant, 12324));
    EXPECT_TRUE(base->isVisible());
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(QApplication::focusWidget(), base->GetA());
    QTest::keyClick(base->GetA(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(base->GetA(), QStringLiteral("5"));
    Cliquer(Ctl<QPushButton>(&assistant, 12324));
    auto* resultat = dynamic_cast<CWizRepresResultat*>(assistant.GetPage(CWizRepresResultat::IDD));
    ASSERT_TRUE(Attendre([&] { return resultat->isVisible(); }));
    Inspecter(&assistant, identifiants, "page 3");
    Saisir(resultat->GetMontant(), "4");
    Cliquer(Ctl<QPushButton>(&assistant, 12325));
    parcouru = true;
  });
  Cliquer(page->GetBouton(CRepFormule::ID_NOUVEAU));
  ASSERT_TRUE(Attendre([&] { return parcouru && !QApplication::activeModalWidget(); }));
  EXPECT_EQ(page->GetListe()->GetRowCount(), 1);
  EXPECT_TRUE(vue->IsModified());

  // The copy dialog: OK greyed for a representative without formulas.
  bool vu = false;
  SurModal<CRecopieFormuleDlg>([&](CRecopieFormuleDlg& recopie) {
    Inspecter(&recopie, identifiants, "recopie");
    EXPECT_FALSE(recopie.GetOk()->isEnabled());
    Saisir(recopie.GetCombo(), "AUTRE");
    QTest::keyClick(recopie.GetCombo(), Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_FALSE(recopie.GetOk()->isEnabled());
    QTest::keyClick(&recopie, Qt::Key_Escape);
    vu = true;
  });
  Cliquer(page->GetBouton(CRepFormule::ID_RECOPIER));
  ASSERT_TRUE(Attendre([&] { return vu && !QApplication::activeModalWidget(); }));
  EXPECT_EQ(page->GetListe()->GetRowCount(), 1);

  // Escape: the window asks whether to save; yes.
  messages.QueueAnswer(EAppServices::kIdYes);
  vue->setFocus();
  QTest::keyClick(vue, Qt::Key_Escape);
  QApplication::processEvents();
  CFormule formules;
  formules.SetRangeRepresentant("VENDEUR");
  ASSERT_GE(formules.GetFirst(0), 0);
  const auto* f = static_cast<const uint8_t*>(formules.GetBuffer());
  EXPECT_EQ(RecordGet<double>(f, CFormule::kMinimum), 2.5);
  EXPECT_EQ(RecordGet<double>(f, CFormule::kMaximum), 5);
  EXPECT_EQ(RecordGet<double>(f, CFormule::kValeur), 4);
  EXPECT_EQ(f[CFormule::kBaseCalcul], CFormule::baseQuantite);
  EXPECT_LT(formules.GetNext(), 0);
  modele.CloseAllDocuments(true);
  EWistral::ResetCurrentUser();
}

}  // namespace rep_formule_on_screen_test
