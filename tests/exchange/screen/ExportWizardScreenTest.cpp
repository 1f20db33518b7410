// The register export wizard at a real screen (an X server of the size
// TRALON_TOUCH_SCREEN names, with a window manager), driven as a person
// drives it: the register chosen in its list, the sections ticked, a range
// of customers typed, the file typed, each page measured as the window
// walk measures windows; then the export of what it chose. The sending
// wizard of sales documents and the recipient dialog of the lists, driven
// the same way.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QStyleOptionViewItem>
#include <QTreeWidget>
#include <QLineEdit>
#include <QRadioButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest/QTest>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "data/GDataTable.h"
#include "dict/Client.h"
#include "dict/IDCaisse.h"
#include "exchange/ui/CImportSynchroDlg.h"
#include "exchange/ui/CListeMailsImportDlg.h"
#include "exchange/ui/CListeSynchroImportDlg.h"
#include "exchange/ui/CReceptionPiecesXML.h"
#include "exchange/ui/CEnvoiZephalDlg.h"
#include "exchange/ui/CImportCommandeChoixClient.h"
#include "dict/Client.h"
#include "exchange/ui/CWizEnvoiCommandes.h"
#include "exchange/ui/CWizExportBO2FO.h"
#include "dict/Piece.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "framework/qt/QtText.h"
#include "framework/stelmo/EFileNameEdit.h"
#include "tests/business/catalogue/CatalogueDossier.h"
#include "tests/e2e/Driver.h"
#include "tests/fixtures/ScopedEnv.h"
#include "tests/fixtures/XScreen.h"
#include "tests/walk/Checks.h"

namespace export_wizard_screen_test {

template <class W>
W* Control(CWizPropertySheet& sheet, int id) {
  return sheet.GetActivePage()->findChild<W*>(QString("ctl%1").arg(id));
}

class ExportWizardAtScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* size = std::getenv("TRALON_TOUCH_SCREEN");
    m_size = size ? size : "1366x768";
    const std::string display = XScreenDisplay(m_size);
    if (display.empty()) GTEST_SKIP();
    setenv("DISPLAY", display.c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    static int argc = 1;
    static char name[] = "test";
    static char* argv[] = {name, nullptr};
    if (!QApplication::instance()) new QApplication(argc, argv);
    m_settings = std::make_unique<ScopedEnv>("TRALON_SETTINGS_ROOT", m_dir.filePath(u"reglages"_qs).toUtf8());
    m_identifiers = walk::DictionaryIdentifiers(QStringLiteral(TRALON_SOURCE_DIR "/resources/dictionary"),
                                                QStringLiteral(TRALON_SOURCE_DIR "/resources/strings"));
    e2e::WorkAtScreen();
    m_dossier = std::make_unique<CatalogueDossier>();
    ASSERT_TRUE(m_dossier->IsReady());
  }
  void Measure(QWidget* window, unsigned page) {
    walk::Inspector inspector(window->screen()->availableGeometry(), &m_identifiers);
    for (const walk::Fault& fault : inspector.Inspect(window))
      ADD_FAILURE() << "page " << page << ": " << walk::CheckName(fault.check) << ": " << fault.detail.toStdString();
  }
  // A click on the box's text, where a person clicks it: the button
  // spans the page, its text does not.
  static bool Tick(QAbstractButton* button) { return e2e::ClickAt(button, QPoint(8, button->height() / 2)); }
  static bool OnPage(CWizExportBO2FO& w, unsigned page) {
    return e2e::WaitFor([&] { return w.GetActivePage()->GetTemplateId() == page && w.GetActivePage()->isVisible(); });
  }

  std::string m_size;
  QTemporaryDir m_dir;
  ScopedEnv m_noKeyring{"DBUS_SESSION_BUS_ADDRESS", nullptr};
  std::unique_ptr<ScopedEnv> m_settings;
  std::set<QString> m_identifiers;
  std::unique_ptr<CatalogueDossier> m_dossier;
};

TEST_F(ExportWizardAtScreen, ThePersonChoosesARegisterARangeAndAFileThenTheExportWritesIt) {
  GDataTable caisses(dict::IDCaisse::kTableId);
  caisses.InitBuffer();
  auto* c = static_cast<uint8_t*>(caisses.GetBuffer());
  c[dict::IDCaisse::IDCaisse.offset] = 1;
  std::strcpy(reinterpret_cast<char*>(c + dict::IDCaisse::Nom.offset), "Caisse de l'entrée");
  std::strcpy(reinterpret_cast<char*>(c + dict::IDCaisse::NumCaisse.offset), "001");
  c[dict::IDCaisse::Active.offset] = 1;
  ASSERT_GE(caisses.Insert(), 0);
  for (const char* code : {"C1", "C2", "C3"}) {
    GDataTable clients(dict::Client::kTableId);
    clients.InitBuffer();
    std::strcpy(static_cast<char*>(clients.GetBuffer()) + dict::Client::Code.offset, code);
    ASSERT_GE(clients.Insert(), 0);
  }

  CWizExportBO2FO w(nullptr);
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  e2e::Settle();
  ASSERT_TRUE(OnPage(w, 4681));
  Measure(&w, 4681);
  // The sheet's own Back, Next and Finish.
  QAbstractButton* next = w.button(QWizard::CustomButton2);
  EXPECT_FALSE(next->isEnabled());
  auto* combo = Control<QComboBox>(w, CWizExportBO2FO1::IDC_CAISSE);
  ASSERT_TRUE(e2e::ClickComboItem(combo, 0)) << "the register chosen";
  ASSERT_TRUE(Tick(Control<QCheckBox>(w, CWizExportBO2FO1::IDC_CLIENTS)));
  ASSERT_TRUE(e2e::WaitFor([&] { return next->isEnabled(); }));
  ASSERT_TRUE(e2e::ClickAt(next));

  ASSERT_TRUE(OnPage(w, 4682));
  Measure(&w, 4682);
  ASSERT_TRUE(Tick(Control<QRadioButton>(w, CWizExportBO2FOPortee::IDC_SELECTION)));
  EXPECT_TRUE(e2e::WaitFor([&] { return !next->isEnabled(); })) << "a selection of nothing";
  ASSERT_TRUE(Tick(Control<QCheckBox>(w, CWizExportBO2FO2::IDC_CODES)));
  ASSERT_TRUE(e2e::WaitFor([&] { return next->isEnabled(); }));
  ASSERT_TRUE(e2e::ClickAt(next));

  ASSERT_TRUE(OnPage(w, 4683));
  Measure(&w, 4683);
  auto* from = Control<QLineEdit>(w, 26399);
  auto* to = Control<QLineEdit>(w, 26402);
  for (auto [edit, code] : {std::pair{from, u"C2"_qs}, std::pair{to, u"C3"_qs}}) {
    ASSERT_TRUE(e2e::ClickAt(edit));
    e2e::PressKey(Qt::Key_A, Qt::ControlModifier);
    e2e::TypeKeys(code);
  }
  ASSERT_TRUE(e2e::ClickAt(next));

  ASSERT_TRUE(OnPage(w, 4688));
  Measure(&w, 4688);
  ASSERT_TRUE(Tick(Control<QRadioButton>(w, CWizExportBO2FO8::IDC_FICHIER)));
  ASSERT_TRUE(e2e::ClickAt(next));

  ASSERT_TRUE(OnPage(w, 4691));
  Measure(&w, 4691);
  const QString path = m_dir.filePath(u"caisse.b2f"_qs);
  ASSERT_TRUE(e2e::ClickAt(Control<EFileNameEdit>(w, CWizExportBO2FO10::IDC_FICHIER)->GetEdit()));
  e2e::TypeKeys(path);
  ASSERT_TRUE(e2e::ClickAt(w.button(QWizard::CustomButton3)));
  ASSERT_TRUE(e2e::WaitFor([&] { return !w.isVisible(); }));
  ASSERT_TRUE(w.IsFinished());

  const SExportBO2FOChoix& choix = w.Choix();
  EXPECT_EQ(choix.caisse, Chaine("001"));
  EXPECT_TRUE(choix.clients && choix.plageClients && !choix.articles && !choix.parMessage);
  EXPECT_EQ(choix.clientDe, Chaine("C2"));
  EXPECT_EQ(choix.clientA, Chaine("C3"));
  EXPECT_EQ(CSynchroCaisse().ExportToRegisters(choix, nullptr, &w), CSynchroCaisse::exportFait);
  EXPECT_TRUE(std::filesystem::exists(path.toStdString()));
}

// The register's import dialog and the back office's list of waiting
// messages at the screen: the file source clicked, the file typed,
// "Importer" clicked; the list measured with two messages, one ticked by a
// click on its box, then OK.
TEST_F(ExportWizardAtScreen, TheImportDialogAndTheListOfWaitingMessagesAtTheScreen) {
  const QString path = m_dir.filePath(u"caisse.b2f"_qs);
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("x");
  file.close();
  {
    CImportSynchroDlg dialog(nullptr);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    e2e::Settle();
    Measure(&dialog, CImportSynchroDlg::IDD);
    auto* source = dialog.findChild<QRadioButton*>(QString("ctl%1").arg(CImportSynchroDlg::IDC_FICHIER));
    ASSERT_TRUE(Tick(source));
    auto* edit = dialog.findChild<EFileNameEdit*>(QString("ctl%1").arg(CImportSynchroDlg::IDC_CHEMIN))->GetEdit();
    ASSERT_TRUE(e2e::WaitFor([&] { return edit->isEnabled(); }));
    ASSERT_TRUE(e2e::ClickAt(edit));
    e2e::PressKey(Qt::Key_A, Qt::ControlModifier);
    e2e::TypeKeys(path);
    QPushButton* importer = nullptr;
    for (QPushButton* button : dialog.findChildren<QPushButton*>())
      if (button->text() == u"&Importer"_qs) importer = button;
    ASSERT_TRUE(importer && e2e::WaitFor([&] { return importer->isEnabled(); }));
    ASSERT_TRUE(e2e::ClickAt(importer));
    ASSERT_TRUE(e2e::WaitFor([&] { return !dialog.isVisible(); }));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(ToQString(dialog.GetFichier()), path);
  }
  std::vector<ZephalMsg> messages(2);
  messages[0].Reference() = "Boutique du port";
  messages[0].Data() = "2026-12-31 10:15:00";
  messages[1].Reference() = "Boutique de la gare";
  messages[1].Data() = "2026-12-31 11:40:00";
  CListeSynchroImportDlg liste(messages, nullptr);
  liste.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&liste));
  e2e::Settle();
  Measure(&liste, CListeSynchroImportDlg::IDD);
  auto* tree = liste.findChild<QTreeWidget*>(QString("ctl%1").arg(CListeSynchroImportDlg::IDC_LISTE));
  ASSERT_EQ(tree->topLevelItemCount(), 2);
  // A click on the row's box, where the style draws it.
  QStyleOptionViewItem option;
  option.initFrom(tree->viewport());
  option.rect = tree->visualItemRect(tree->topLevelItem(1));
  option.features |= QStyleOptionViewItem::HasCheckIndicator;
  const QRect box = tree->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, tree);
  ASSERT_TRUE(e2e::ClickAt(tree->viewport(), box.center()));
  ASSERT_TRUE(e2e::WaitFor([&] { return tree->topLevelItem(1)->checkState(0) == Qt::Checked; }));
  QPushButton* ok = nullptr;
  for (QPushButton* button : liste.findChildren<QPushButton*>())
    if (button->text() == u"OK"_qs) ok = button;
  ASSERT_TRUE(ok && e2e::ClickAt(ok));
  ASSERT_TRUE(e2e::WaitFor([&] { return !liste.isVisible(); }));
  EXPECT_FALSE(liste.IsChoisi(0));
  EXPECT_TRUE(liste.IsChoisi(1));
}

// The reception of received documents: the file typed, the keep-numbers
// box ticked, "Importer" clicked; then the waiting messages with the
// documents they announce, the first one's box clicked, OK.
TEST_F(ExportWizardAtScreen, TheReceptionDialogAndTheListOfWaitingDocumentsAtTheScreen) {
  const QString path = m_dir.filePath(u"Pieces.xml"_qs);
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("<Zelk_Zephal/>");
  file.close();
  {
    CReceptionPiecesXML dialog(nullptr);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    e2e::Settle();
    Measure(&dialog, CReceptionPiecesXML::IDD);
    auto* edit = dialog.findChild<EFileNameEdit*>(QString("ctl%1").arg(CReceptionPiecesXML::IDC_FICHIER))->GetEdit();
    ASSERT_TRUE(e2e::ClickAt(edit));
    e2e::PressKey(Qt::Key_A, Qt::ControlModifier);
    e2e::TypeKeys(path);
    auto* conserver = dialog.findChild<QAbstractButton*>(QString("ctl%1").arg(CReceptionPiecesXML::IDC_CONSERVER));
    ASSERT_TRUE(Tick(conserver));
    ASSERT_TRUE(e2e::WaitFor([&] { return conserver->isChecked(); }));
    QPushButton* importer = nullptr;
    for (QPushButton* button : dialog.findChildren<QPushButton*>())
      if (button->text() == u"&Importer"_qs) importer = button;
    ASSERT_TRUE(importer && e2e::WaitFor([&] { return importer->isEnabled(); }));
    ASSERT_TRUE(e2e::ClickAt(importer));
    ASSERT_TRUE(e2e::WaitFor([&] { return !dialog.isVisible(); }));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(ToQString(dialog.GetFichier()), path);
    EXPECT_TRUE(dialog.IsConserverNumeros());
  }
  std::vector<ZephalMsg> messages(2);
  messages[0].Reference() = "Agence Nord";
  messages[0].Data() = "Devis N° DE 12| Commande Client N° CC 7";
  messages[1].Reference() = "Agence Sud";
  messages[1].Data() = "Facture N° FC 120";
  CListeMailsImportDlg liste(messages, nullptr);
  liste.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&liste));
  e2e::Settle();
  Measure(&liste, CListeMailsImportDlg::IDD);
  auto* tree = liste.findChild<QTreeWidget*>(QString("ctl%1").arg(CListeMailsImportDlg::IDC_LISTE));
  ASSERT_EQ(tree->topLevelItemCount(), 2);
  EXPECT_EQ(tree->topLevelItem(0)->childCount(), 2);
  QStyleOptionViewItem option;
  option.initFrom(tree->viewport());
  option.rect = tree->visualItemRect(tree->topLevelItem(0));
  option.features |= QStyleOptionViewItem::HasCheckIndicator;
  const QRect box = tree->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, tree);
  ASSERT_TRUE(e2e::ClickAt(tree->viewport(), box.center()));
  ASSERT_TRUE(e2e::WaitFor([&] { return tree->topLevelItem(0)->checkState(0) == Qt::Checked; }));
  QPushButton* ok = nullptr;
  for (QPushButton* button : liste.findChildren<QPushButton*>())
    if (button->text() == u"OK"_qs) ok = button;
  ASSERT_TRUE(ok && e2e::ClickAt(ok));
  ASSERT_TRUE(e2e::WaitFor([&] { return !liste.isVisible(); }));
  EXPECT_TRUE(liste.IsChoisi(0));
  EXPECT_FALSE(liste.IsChoisi(1));
  EXPECT_FALSE(liste.IsConserverNumeros());
}

// Two orders of today: "Aujourd'hui" chosen in the period's list, Next
// through the pages to the count, the file option clicked, the file typed,
// Finish; the file is written and both orders flagged.
TEST_F(ExportWizardAtScreen, ThePersonSendsTodaysOrdersIntoAFile) {
  EDate today;
  today.Today();
  std::vector<long> orders;
  for (int32_t n : {1, 2}) {
    GDataTable pieces(dict::Piece::kTableId);
    pieces.InitBuffer();
    auto* r = static_cast<uint8_t*>(pieces.GetBuffer());
    r[dict::Piece::TypePiece.offset] = 21;
    std::memcpy(r + dict::Piece::PrefixePiece.offset, "CC", 2);
    std::memcpy(r + dict::Piece::NumeroPiece.offset, &n, sizeof n);
    std::memcpy(r + dict::Piece::DatePiece.offset, &today, sizeof today);
    orders.push_back(pieces.Insert());
    ASSERT_GE(orders.back(), 0);
  }
  ERegKey("Zephal").Delete("LastExportXML");
  CWizEnvoiCommandes w(nullptr);
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  e2e::Settle();
  const auto onPage = [&](unsigned page) {
    return e2e::WaitFor([&] { return w.GetActivePage()->GetTemplateId() == page && w.GetActivePage()->isVisible(); });
  };
  ASSERT_TRUE(onPage(CWizEnvoiCommandes1::IDD));
  Measure(&w, CWizEnvoiCommandes1::IDD);
  auto* periode = Control<QComboBox>(w, CWizEnvoiCommandes1::IDC_PERIODE);
  const int aujourdhui = periode->findText(u"Aujourd'hui"_qs);
  ASSERT_GE(aujourdhui, 0);
  ASSERT_TRUE(e2e::ClickComboItem(periode, aujourdhui));
  QAbstractButton* next = w.button(QWizard::CustomButton2);
  for (unsigned page : {unsigned{CWizEnvoiCommandes2::IDD}, unsigned{CWizEnvoiCommandes3::IDD},
                        unsigned{CWizEnvoiCommandes4::IDD}}) {
    ASSERT_TRUE(e2e::ClickAt(next));
    ASSERT_TRUE(onPage(page));
    Measure(&w, page);
  }
  EXPECT_TRUE(Control<QLabel>(w, CWizEnvoiCommandes4::IDC_TEXTE)->text().startsWith(u"Vous avez choisi d'envoyer 2 Commandes Client."_qs));
  ASSERT_TRUE(Tick(Control<QRadioButton>(w, CWizEnvoiCommandes4::IDC_FICHIER)));
  ASSERT_TRUE(e2e::ClickAt(next));
  ASSERT_TRUE(onPage(CWizEnvoiCommandes6::IDD));
  Measure(&w, CWizEnvoiCommandes6::IDD);
  const QString path = m_dir.filePath(u"commandes.xml"_qs);
  ASSERT_TRUE(e2e::ClickAt(Control<EFileNameEdit>(w, CWizEnvoiCommandes6::IDC_FICHIER)->GetEdit()));
  e2e::TypeKeys(path);
  ASSERT_TRUE(e2e::ClickAt(w.button(QWizard::CustomButton3)));
  ASSERT_TRUE(e2e::WaitFor([&] { return !w.isVisible(); }));
  ASSERT_TRUE(w.IsFinished());
  w.Executer(nullptr, nullptr);
  EXPECT_TRUE(std::filesystem::exists(path.toStdString()));
  for (long position : orders) {
    GDataTable pieces(dict::Piece::kTableId);
    ASSERT_GE(pieces.RePos(position), 0);
    EXPECT_EQ(static_cast<const uint8_t*>(pieces.GetBuffer())[dict::Piece::Envoye.offset], 1);
  }
}

// The recipient dialog: the name and the address typed, "Envoyer" clicked.
TEST_F(ExportWizardAtScreen, ThePersonTypesTheRecipientOfASending) {
  ERegKey("Zephal").Delete("Name");
  ERegKey("Zephal").Delete("Adress");
  CEnvoiZephalDlg dialog(nullptr);
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  e2e::Settle();
  Measure(&dialog, CEnvoiZephalDlg::IDD);
  ASSERT_TRUE(e2e::ClickAt(dialog.findChild<QLineEdit*>(QString("ctl%1").arg(CEnvoiZephalDlg::IDC_NOM))));
  e2e::TypeKeys(u"Agence du port"_qs);
  ASSERT_TRUE(e2e::ClickAt(dialog.findChild<QLineEdit*>(QString("ctl%1").arg(CEnvoiZephalDlg::IDC_ADRESSE))));
  e2e::TypeKeys(u"agence@example.org"_qs);
  QPushButton* envoyer = dialog.findChild<QPushButton*>(u"ctl1"_qs);
  ASSERT_NE(envoyer, nullptr);
  ASSERT_TRUE(e2e::ClickAt(envoyer));
  ASSERT_TRUE(e2e::WaitFor([&] { return !dialog.isVisible(); }));
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.GetMessage().Recipient().GetName(), Chaine("Agence du port"));
  EXPECT_EQ(dialog.GetMessage().Recipient().GetAddress(), Chaine("agence@example.org"));
  EXPECT_EQ(ERegValue(ERegKey("Zephal"), "Adress").Get(Chaine()), Chaine("agence@example.org"));
}

// The import's chooser: Escape leaves it open, a click on the second
// customer and one on OK choose it.
TEST_F(ExportWizardAtScreen, ThePersonChoosesTheCustomerOfAReceivedDocument) {
  std::vector<uint8_t> recu(dict::Piece::kSize, 0);
  recu[0] = 21;
  std::memcpy(recu.data() + 1, "CC", 2);
  std::memcpy(recu.data() + 13, "C9", 2);
  std::memcpy(recu.data() + 24, "Martin", 6);
  CImportCommandeChoixClient choix(IImportChoix::kClient, recu.data(), nullptr);
  for (const char* code : {"MART1", "MART2"}) {
    std::vector<uint8_t> client(dict::Client::kSize, 0);
    std::memcpy(client.data(), code, std::strlen(code));
    std::memcpy(client.data() + dict::Client::Nom.offset, "Martin", 6);
    choix.AjouterClient(client.data());
  }
  choix.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&choix));
  e2e::Settle();
  Measure(&choix, CImportCommandeChoixClient::IDD);
  e2e::PressKey(Qt::Key_Escape);
  e2e::Settle();
  EXPECT_TRUE(choix.isVisible()) << "the person must choose";
  auto* liste = choix.findChild<QTreeWidget*>(QString("ctl%1").arg(CImportCommandeChoixClient::IDC_LISTE));
  ASSERT_NE(liste, nullptr);
  ASSERT_TRUE(e2e::ClickAt(liste->viewport(), liste->visualItemRect(liste->topLevelItem(1)).center()));
  QPushButton* ok = choix.findChild<QPushButton*>(u"ctl1"_qs);
  ASSERT_TRUE(e2e::WaitFor([&] { return ok->isEnabled(); }));
  ASSERT_TRUE(e2e::ClickAt(ok));
  ASSERT_TRUE(e2e::WaitFor([&] { return !choix.isVisible(); }));
  EXPECT_EQ(choix.GetResultat(), Chaine("MART2"));
}

}  // namespace export_wizard_screen_test
