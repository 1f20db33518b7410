// The sales-representative record window on a real X server at the sizes
// of the window walks: its departments page fits and shows its texts; a
// person clicks the "Région" tab, types a department in the grid's new
// line, is refused the same department typed again, then on "Infos."
// chooses "Inactif" with the keys and sees the seven days greyed at once;
// on "Adresse" the telephone's label opens the menu that calls the number,
// and the address book fills the e-mail with the address ticked there.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLocale>
#include <QMdiArea>
#include <QScreen>
#include <QTabBar>
#include <QTimer>
#include <QListWidget>
#include <QMenu>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QUrl>
#include <QTest>
#include <functional>
#include <iostream>
#include <memory>
#include <utility>
#include <set>
#include <string>

#include "business/catalogue/RecordBytes.h"
#include "business/company/CDeptCom.h"
#include "business/company/CSociete.h"
#include "business/parties/CRepresentant.h"
#include "data/EAppServices.h"
#include "data/GDataTable.h"
#include "dict/Depart.h"
#include "dict/DeptCom.h"
#include "dict/Contacts.h"
#include "dict/Representant.h"
#include "framework/orvasse/grid/EGrid.h"
#include "framework/qt/QtText.h"
#include "framework/talquin/EPhonePopupMenu.h"
#include "management/recordviews/PhoneAction.h"
#include "ui/controls/CAttachementsCtrl.h"
#include "framework/wistral/EWistral.h"
#include "management/recordviews/CRepresentantView.h"
#include "tests/business/catalogue/CatalogueDossier.h"
#include "tests/e2e/Driver.h"
#include "tests/register/touch/xscreen/OnScreen.h"
#include "tests/walk/Checks.h"
#include "ui/browse/CBrowseViewTralon.h"
#include "ui/layout/GGridWnd.h"
#include "ui/views/CFichiersDoc.h"
#include "ui/views/CFichiersDocTemplate.h"
#include "ui/views/EPropertySheet.h"

namespace representant_on_screen_test {

namespace {

std::unique_ptr<GDataTable> NewTable(uint32_t id) {
  if (id == CRepresentant::kTableId) return std::make_unique<CRepresentant>();
  return std::make_unique<GDataTable>(static_cast<int>(id));
}

bool Attendre(const std::function<bool()>& condition) {
  for (int i = 0; i < 300 && !condition(); ++i) QTest::qWait(10);
  return condition();
}

int Onglet(QTabBar* onglets, const QString& texte) {
  for (int i = 0; i < onglets->count(); ++i)
    if (onglets->tabText(i) == texte) return i;
  return -1;
}

// `act` run on the window `find` gives, once it shows: polled from the
// event loop that runs then (a menu's or a dialog's own), for 3 s at most.
void QuandVisible(std::function<QWidget*()> find, std::function<void(QWidget*)> act) {
  auto* timer = new QTimer;
  auto essais = std::make_shared<int>(0);
  QObject::connect(timer, &QTimer::timeout, [timer, essais, find = std::move(find), act = std::move(act)] {
    QWidget* w = find();
    if (!(w && w->isVisible()) && ++*essais < 150) return;
    timer->stop();
    timer->deleteLater();
    if (w && w->isVisible()) act(w);
  });
  timer->start(20);
}

// The main window maximised, then the record window of the representative
// at `position` maximised in it; null, with a failure, when it does not
// open or show.
CRepresentantView* OuvrirAEcran(QMdiArea& zone, CFichiersDocTemplate& modele, long position) {
  zone.setWindowTitle(QStringLiteral("Korvane"));
  zone.showMaximized();
  if (!QTest::qWaitForWindowExposed(&zone)) {
    ADD_FAILURE() << "the main window";
    return nullptr;
  }
  Attendre([&] { return zone.frameGeometry() != zone.geometry(); });
  CFichiersDoc* document = modele.OpenFiche(CRepresentant::kTableId, [] { return new CRepresentantView; }, position);
  CRepresentantView* vue = document ? document->FindView<CRepresentantView>() : nullptr;
  if (!vue) {
    ADD_FAILURE() << "the representative's window";
    return nullptr;
  }
  vue->parentWidget()->showMaximized();
  if (!QTest::qWaitForWindowExposed(vue)) {
    ADD_FAILURE() << "the representative's window shown";
    return nullptr;
  }
  QTest::qWait(50);
  return vue;
}

int Lignes(EGrid& grid) {
  int n = 0;
  for (int row = 0; row < grid.GetNbRows(); ++row) n += grid.GetLine(row) >= 0 ? 1 : 0;
  return n;
}

}  // namespace

TEST(RepresentantOnScreen, ADepartmentIsTypedOnceAndInactiveGreysTheDaysByClicksAndKeys) {
  const std::string display = ScreenDisplay();
  if (display.empty()) GTEST_SKIP() << "no X server of " << ScreenSize() << " (tools/x-screens.sh)";
  OnScreen ecran(display);
  e2e::WorkAtScreen();
  QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
  CatalogueDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  EWistral::SetCurrentUser("ADMIN", {}, true);
  const int16_t pays = RecordGet<int16_t>(EAppServices::CurrentSocieteRecord(), CSociete::kPaysSociete);
  for (const auto& [code, nom] : {std::pair{"33", "Gironde"}, std::pair{"69", "Rhône"}}) {
    GDataTable departements(dict::Depart::kTableId);
    departements.InitBuffer();
    auto* d = static_cast<uint8_t*>(departements.GetBuffer());
    RecordPutText(d, dict::Depart::CodeDepartement.offset, dict::Depart::CodeDepartement.width, code);
    RecordPutText(d, dict::Depart::NomDepartement.offset, dict::Depart::NomDepartement.width, nom);
    RecordPut<int16_t>(d, dict::Depart::IDPays.offset, pays);
    ASSERT_GE(departements.Insert(), 0);
  }
  CRepresentant representants;
  representants.InitBuffer();
  auto* r = static_cast<uint8_t*>(representants.GetBuffer());
  RecordPutText(r, dict::Representant::Code.offset, dict::Representant::Code.width, "REP1");
  RecordPutText(r, dict::Representant::Nom.offset, dict::Representant::Nom.width, "Dupont");
  const long position = representants.Insert();
  ASSERT_GE(position, 0);
  {
    CDeptCom rows;
    rows.InitBuffer();
    auto* row = static_cast<uint8_t*>(rows.GetBuffer());
    RecordPutText(row, dict::DeptCom::CodeRepres.offset, dict::DeptCom::CodeRepres.width, "REP1");
    RecordPutText(row, dict::DeptCom::CodeDepartement.offset, dict::DeptCom::CodeDepartement.width, "33");
    RecordPut<int16_t>(row, dict::DeptCom::CodePays.offset, pays);
    ASSERT_GE(rows.Insert(), 0);
  }

  QMdiArea zone;
  CFichiersDocTemplate modele{CFichiersDocTemplate::IDR_FICHES, &zone, &NewTable, [] { return new CBrowseViewTralon; }};
  CRepresentantView* vue = OuvrirAEcran(zone, modele, position);
  ASSERT_NE(vue, nullptr);

  EPropertySheet* feuille = vue->GetSheet();
  QTabBar* pages = feuille->tabBar();
  const int region = Onglet(pages, QStringLiteral("Région"));
  ASSERT_GE(region, 0);
  ASSERT_TRUE(e2e::ClickAt(pages, pages->tabRect(region).center()));
  GGridWnd* grille = vue->GetDepartementsWnd();
  ASSERT_TRUE(Attendre([&] { return grille->isVisible(); }));
  // The page fits the screen and shows its titles.
  const QRect bureau = QApplication::primaryScreen()->availableGeometry();
  const std::set<QString> identifiants = walk::DictionaryIdentifiers(
      QStringLiteral(TRALON_SOURCE_DIR "/resources/dictionary"), QStringLiteral(TRALON_SOURCE_DIR "/resources/strings"));
  walk::Inspector inspecteur(bureau, &identifiants);
  for (const walk::Fault& faute : inspecteur.Inspect(vue->window())) {
    const bool departements = faute.detail.contains(QStringLiteral("ctl%1").arg(CRepresentantView::IDC_DEPARTEMENTS));
    if (departements || faute.check == walk::kLargerThanScreen || faute.check == walk::kOutsideScreen)
      ADD_FAILURE() << walk::CheckName(faute.check) << ": " << faute.detail.toStdString();
    else
      std::cerr << "[ another page ] " << walk::CheckName(faute.check) << ": " << faute.detail.toStdString() << "\n";
  }

  EGrid& grid = vue->GetDepartements();
  ASSERT_EQ(Lignes(grid), 1);
  // The new line follows the stored department.
  ASSERT_TRUE(e2e::ClickCell(grille, 1, 0));
  e2e::TypeKeys(QStringLiteral("69\n"));
  ASSERT_TRUE(Attendre([&] { return Lignes(grid) == 2; }));
  EXPECT_TRUE(vue->IsModified());
  // The same department again is refused: nothing added.
  {
    EMessageRecorder recorder;
    ASSERT_TRUE(e2e::ClickCell(grille, 2, 0));
    e2e::TypeKeys(QStringLiteral("69\n"));
    ASSERT_TRUE(Attendre([&] { return !recorder.Messages().empty(); }));
    EXPECT_EQ(ToQString(recorder.Messages()[0].content), QStringLiteral("le département : '69 Rhône' existe déjà"));
    e2e::PressKey(Qt::Key_Escape);
    QApplication::processEvents();
  }
  EXPECT_EQ(Lignes(grid), 2);

  // "Inactif" chosen with the keys greys the days at once.
  const int infos = Onglet(pages, QStringLiteral("Infos."));
  ASSERT_GE(infos, 0);
  ASSERT_TRUE(e2e::ClickAt(pages, pages->tabRect(infos).center()));
  QComboBox* etat = vue->GetEtat();
  ASSERT_TRUE(Attendre([&] { return etat->isVisible(); }));
  ASSERT_TRUE(e2e::ClickAt(etat));
  e2e::PressKey(Qt::Key_Down);
  e2e::PressKey(Qt::Key_Return);
  ASSERT_TRUE(Attendre([&] { return etat->currentData().toInt() == 1; }));
  for (int jour = 0; jour < 7; ++jour) EXPECT_FALSE(vue->GetJour(jour)->isEnabled()) << jour;
  vue->SetModified(false);
  modele.CloseAllDocuments(true);
  EWistral::ResetCurrentUser();
}

TEST(RepresentantOnScreen, TheTelephonesLabelCallsTheNumberAndTheBookGivesTheMailByClicksAndKeys) {
  const std::string display = ScreenDisplay();
  if (display.empty()) GTEST_SKIP() << "no X server of " << ScreenSize() << " (tools/x-screens.sh)";
  OnScreen ecran(display);
  e2e::WorkAtScreen();
  QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
  CatalogueDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  EWistral::SetCurrentUser("ADMIN", {}, true);
  namespace C = dict::Contacts;
  namespace R = dict::Representant;
  CRepresentant representants;
  representants.InitBuffer();
  auto* r = static_cast<uint8_t*>(representants.GetBuffer());
  RecordPutText(r, R::Code.offset, R::Code.width, "REP2");
  RecordPutText(r, R::Nom.offset, R::Nom.width, "Martin");
  RecordPutText(r, R::NumeroTel.offset, C::Telephone1.width, "0297000000");
  RecordPutText(r, R::Mail.offset, C::AdresseMail.width, "ancien@example.fr");
  const long position = representants.Insert();
  ASSERT_GE(position, 0);
  // The address book holds the contacts that have an e-mail.
  GDataTable contacts(C::kTableId);
  contacts.InitBuffer();
  auto* c = static_cast<uint8_t*>(contacts.GetBuffer());
  RecordPutText(c, C::NomContact.offset, C::NomContact.width, "Paul Lefort");
  RecordPutText(c, C::AdresseMail.offset, C::AdresseMail.width, "paul@example.org");
  ASSERT_GE(contacts.Insert(), 0);
  // The menu of a telephone button, as the program shows it.
  std::vector<QUrl> appels;
  EPhonePopupMenu::SetUrlOpener([&appels](const QUrl& url) { appels.push_back(url); });
  SetPhoneAction([](QWidget* bouton, const SPhoneCall& call) {
    EPhonePopupMenu menu(call.number, Chaine("FR"), call.partyName, 0);
    menu.Show(bouton->mapToGlobal(QPoint(0, bouton->height())), bouton, true);
  });

  QMdiArea zone;
  CFichiersDocTemplate modele{CFichiersDocTemplate::IDR_FICHES, &zone, &NewTable, [] { return new CBrowseViewTralon; }};
  CRepresentantView* vue = OuvrirAEcran(zone, modele, position);
  ASSERT_NE(vue, nullptr);
  QTabBar* pages = vue->GetSheet()->tabBar();
  const int adresse = Onglet(pages, QStringLiteral("Adresse"));
  ASSERT_GE(adresse, 0);
  ASSERT_TRUE(e2e::ClickAt(pages, pages->tabRect(adresse).center()));
  auto* telephone = vue->findChild<QPushButton*>(QStringLiteral("ctl%1").arg(CRepresentantView::IDC_BOUTON_TELEPHONE));
  ASSERT_NE(telephone, nullptr);
  ASSERT_TRUE(Attendre([&] { return telephone->isVisible(); }));
  EXPECT_EQ(telephone->toolTip(), QStringLiteral("Composer le numéro..."));

  // The menu opens at the label; its first entry, taken with the keys,
  // calls the number.
  bool menuVu = false;
  QuandVisible([] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); },
               [&](QWidget*) {
                 menuVu = true;
                 e2e::PressKey(Qt::Key_Down);
                 e2e::PressKey(Qt::Key_Return);
               });
  ASSERT_TRUE(e2e::ClickAt(telephone, {}, Qt::LeftButton, false, false));
  ASSERT_TRUE(Attendre([&] { return !appels.empty(); }));
  EXPECT_TRUE(menuVu);
  EXPECT_EQ(appels[0].toString(), QStringLiteral("tel:0297000000"));

  // The address book: the contact ticked with the space bar, then "OK".
  CButtonAdrBook* carnet = vue->GetCarnet();
  ASSERT_NE(carnet, nullptr);
  bool carnetVu = false;
  QuandVisible(
      [] {
        QWidget* w = QApplication::activeModalWidget();
        return w && w->objectName() == QStringLiteral("AddressBook") ? w : nullptr;
      },
      [&](QWidget* book) {
        auto* liste = book->findChild<QListWidget*>();
        auto* boutons = book->findChild<QDialogButtonBox*>();
        if (!liste || liste->count() != 1 || !boutons) {
          e2e::PressKey(Qt::Key_Escape);
          return;
        }
        carnetVu = true;
        e2e::ClickAt(liste->viewport(), liste->visualItemRect(liste->item(0)).center());
        e2e::PressKey(Qt::Key_Space);
        e2e::ClickAt(boutons->button(QDialogButtonBox::Ok));
      });
  ASSERT_TRUE(e2e::ClickAt(carnet, {}, Qt::LeftButton, false, false));
  auto* mail = vue->findChild<QLineEdit*>(QStringLiteral("ctl%1").arg(CRepresentantView::IDC_MAIL));
  ASSERT_NE(mail, nullptr);
  ASSERT_TRUE(Attendre([&] { return mail->text() == QStringLiteral("paul@example.org"); })) << mail->text().toStdString();
  EXPECT_TRUE(carnetVu);
  EXPECT_TRUE(vue->IsModified());

  SetPhoneAction(nullptr);
  EPhonePopupMenu::SetUrlOpener(nullptr);
  vue->SetModified(false);
  modele.CloseAllDocuments(true);
  EWistral::ResetCurrentUser();
}

}  // namespace representant_on_screen_test
