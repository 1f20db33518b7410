// The sheet of the company's information on a dossier the test opens: what
// it reads from the identity record, what OK writes back, and the checks of
// its security page.
#include "management/app/CInfosSociete.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QApplication>
#include <QComboBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QTabWidget>
#include <QtTest/QTest>
#include <cstring>
#include <string>

#include "business/company/CInfos.h"
#include "business/company/CPays.h"
#include "framework/mosgarn/EFolder.h"
#include "framework/qt/QtText.h"
#include "framework/quenti/EPasswordHash.h"
#include "management/app/CSocietePages.h"
#include "tests/data/TralonDossier.h"
#include "tests/fixtures/ChildProcess.h"
#include "tests/fixtures/TabOrder.h"
#include "tests/management/app/DossierFixture.h"

namespace {

enum { kAdresse = 2, kSecurite = 3 };

class InfosSheet : public dossier_fixture::Dossier {
 protected:
  void SetUp() override {
    Dossier::SetUp();
    ASSERT_TRUE(Open());
    CPays pays;
    pays.InitBuffer();
    auto* p = static_cast<char*>(pays.GetBuffer());
    const int16_t id = 1;
    std::memcpy(p + CPays::kIDPays, &id, sizeof id);
    std::strcpy(p + CPays::kNom, "France");
    std::strcpy(p + CPays::kCodeISO, "FR");
    ASSERT_GE(pays.Insert(), 0);
  }

  // The identity record as the dossier holds it; empty when none.
  std::string Stored(int offset, int size) {
    CInfos infos;
    if (infos.RePos(1) < 0) return "<none>";
    return std::string(static_cast<const char*>(infos.GetBuffer()) + offset, size).c_str();
  }
  void Store(const std::vector<std::pair<int, const char*>>& fields) {
    CInfos infos;
    infos.InitBuffer();
    for (const auto& [offset, text] : fields) std::strcpy(static_cast<char*>(infos.GetBuffer()) + offset, text);
    ASSERT_EQ(infos.Insert(), 1);
  }

  template <class W>
  static W* Control(QWidget* page, int id) {
    return page->findChild<W*>(QStringLiteral("ctl%1").arg(id));
  }
  static QWidget* Page(CInfosSociete& sheet, int index) { return sheet.GetTabs()->widget(index); }

  // The texts of the messages said, in order.
  std::vector<std::string> Said() {
    std::vector<std::string> texts;
    for (const ERecordedMessage& m : m_messages.Messages()) texts.push_back(m.content.GetString());
    m_messages.Clear();
    return texts;
  }
  // Whether the dossier's identity record keeps a password, and which.
  static bool KeptPassword(std::string& hash) {
    CInfos infos;
    return infos.RePos(1) >= 0 && CInfos::GetMotDePasse(infos.GetBuffer(), hash);
  }
  static std::string String(unsigned id) {
    Chaine text;
    text.LoadString(id);
    return text.GetString();
  }
};

TEST_F(InfosSheet, ShowsTheIdentityAndWritesWhatTheUserChanged) {
  Store({{infos::kNomSociete, "Boulangerie Martin"},
         {infos::kTvaIntra, "FR12345678901"},
         {infos::kSiret, "12345678900012"},
         {infos::kCiviliteSociete, "SARL"},
         {infos::kCiviliteContact, "Mme"},
         {infos::kStatutLegal, "Coopérative"},
         {CInfos::kAdresse, "3 rue du Four"}});
  CInfosSociete sheet(nullptr);
  EXPECT_EQ(FromQString(sheet.windowTitle()), Chaine("Propriétés de la Société"));
  ASSERT_EQ(sheet.GetTabs()->count(), 5);
  QWidget* ident = Page(sheet, 0);
  // 13 characters: the country's code, the key, then the SIREN.
  EXPECT_EQ(Control<QComboBox>(ident, 26864)->currentText(), "France");
  EXPECT_EQ(Control<QLineEdit>(ident, 26801)->text(), "12");
  EXPECT_EQ(Control<QLabel>(ident, 26818)->text(), "345678901");
  EXPECT_EQ(FromQString(Control<QComboBox>(ident, 26798)->currentText()), Chaine("Coopérative"));
  EXPECT_FALSE(Control<QWidget>(ident, 28187)->isVisibleTo(ident));
  EXPECT_FALSE(Control<QWidget>(ident, 26810)->isVisibleTo(ident));

  // A SIRET of 14 digits gives its first 9 to the SIREN; a key of one
  // character is stored followed by a blank.
  QLineEdit* siret = Control<QLineEdit>(ident, 26799);
  siret->clear();
  QTest::keyClicks(siret, "98765432100011");
  EXPECT_EQ(Control<QLabel>(ident, 26818)->text(), "987654321");
  QLineEdit* cle = Control<QLineEdit>(ident, 26801);
  cle->setText("7");
  QLineEdit* capital = Control<QLineEdit>(ident, 26809);
  capital->clear();
  QTest::keyClicks(capital, "1500");

  sheet.GetTabs()->setCurrentIndex(kAdresse);
  QWidget* adresse = Page(sheet, kAdresse);
  EXPECT_EQ(Control<QComboBox>(adresse, 26816)->currentText(), "SARL");
  EXPECT_EQ(Control<QLineEdit>(adresse, 25125)->text(), "3 rue du Four");
  QLineEdit* nom = Control<QLineEdit>(adresse, 26793);
  ASSERT_EQ(nom->text(), "Boulangerie Martin");
  nom->clear();
  QTest::keyClicks(nom, "Martin et Fils");
  Control<QComboBox>(adresse, 26816)->setEditText("Nom propre");  // cut to 7 characters
  QLineEdit* tel = Control<QLineEdit>(adresse, 26824);
  QTest::keyClicks(tel, "0102030405");

  sheet.accept();
  EXPECT_EQ(sheet.result(), QDialog::Accepted);
  EXPECT_EQ(Stored(infos::kNomSociete, infos::kNomSocieteSize), "Martin et Fils");
  EXPECT_EQ(Stored(infos::kTvaIntra, infos::kTvaIntraSize), "FR7 987654321");
  EXPECT_EQ(Stored(infos::kSiret, infos::kSiretSize), "98765432100011");
  EXPECT_EQ(Stored(infos::kCiviliteSociete, infos::kCiviliteSize), "Nom pro");
  EXPECT_EQ(Stored(infos::kCiviliteContact, infos::kCiviliteSize), "Mme");
  EXPECT_EQ(Stored(infos::kStatutLegal, infos::kStatutLegalSize), "Coopérative");
  EXPECT_EQ(Stored(216, 20), "0102030405");
  CInfos stored;
  ASSERT_GE(stored.RePos(1), 0);
  double value = 0;
  std::memcpy(&value, static_cast<const char*>(stored.GetBuffer()) + 848, sizeof value);
  EXPECT_EQ(value, 1500.0);
  EXPECT_TRUE(Said().empty());
}

// The labels' "&" are shortcuts to their fields, and Tab goes through each
// page as it reads, top to bottom, then left to right.
TEST_F(InfosSheet, LabelsLeadToTheirFieldsAndTabFollowsThePage) {
  CInfosSociete sheet(nullptr);
  for (int index = 0; index < sheet.GetTabs()->count(); ++index) {
    QWidget* page = Page(sheet, index);
    SCOPED_TRACE(page->objectName().toStdString());
    for (QLabel* label : page->findChildren<QLabel*>())
      if (label->text().contains(u'&') && label->isVisibleTo(page)) {
        EXPECT_NE(label->buddy(), nullptr) << label->text().toStdString();
      }
    EXPECT_EQ(OutOfOrder(page, TabChain(page)), "");
  }
  std::vector<std::string> names;
  for (QWidget* control : TabChain(Page(sheet, 0))) names.push_back(control->objectName().toStdString());
  EXPECT_EQ(names, (std::vector<std::string>{"ctl26798", "ctl26797", "ctl26809", "ctl26803", "ctl26799",
                                             "ctl26864", "ctl26801"}));

  // Alt and the underlined letter reach the field.
  sheet.show();
  QApplication::setActiveWindow(&sheet);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&sheet));
  QTest::keyClick(&sheet, Qt::Key_I, Qt::AltModifier);
  EXPECT_EQ(QApplication::focusWidget(), Control<QWidget>(Page(sheet, 0), 26799));  // "S&iret"
  QTest::keyClick(&sheet, Qt::Key_F, Qt::AltModifier);
  EXPECT_EQ(QApplication::focusWidget(), Control<QWidget>(Page(sheet, 0), 26803));  // "NA&F"
}

// The main window's title names the company, and follows a new name.
TEST_F(InfosSheet, TheTitleNamesTheCompanyAndFollowsItsName) {
  Store({{infos::kNomSociete, "Boulangerie Martin"}});
  ASSERT_TRUE(m_app->MakeMainFrame());
  QMainWindow* frame = m_app->GetMainWnd();
  EXPECT_EQ(frame->windowTitle(), u"Korvane - Boulangerie Martin"_qs);
  CInfosSociete sheet(nullptr);
  sheet.GetTabs()->setCurrentIndex(kAdresse);
  QLineEdit* nom = Control<QLineEdit>(Page(sheet, kAdresse), 26793);
  nom->clear();
  QTest::keyClicks(nom, "Fournil du Port");
  sheet.accept();
  EXPECT_EQ(frame->windowTitle(), u"Korvane - Fournil du Port"_qs);
  m_app->CloseAllFiles();
  EXPECT_EQ(frame->windowTitle(), u"Korvane"_qs);
}

TEST_F(InfosSheet, TheCommandOpensTheSheet) {
  QString title;
  OnNextModal([&](QWidget* dialog) {
    title = dialog->objectName();
    QMetaObject::invokeMethod(dialog, "reject");
  });
  EXPECT_TRUE(m_app->ExecuteCommand(5757));
  EXPECT_EQ(title, "CInfosSociete");
}

TEST_F(InfosSheet, CancelWritesNothing) {
  Store({{infos::kNomSociete, "Boulangerie Martin"}});
  {
    CInfosSociete sheet(nullptr);
    sheet.GetTabs()->setCurrentIndex(kAdresse);
    QTest::keyClicks(Control<QLineEdit>(Page(sheet, kAdresse), 26793), " SA");
    sheet.reject();
  }
  EXPECT_EQ(Stored(infos::kNomSociete, infos::kNomSocieteSize), "Boulangerie Martin");
}

TEST_F(InfosSheet, ADossierWithoutIdentityGetsOne) {
  CInfosSociete sheet(nullptr);
  sheet.GetTabs()->setCurrentIndex(kAdresse);
  QTest::keyClicks(Control<QLineEdit>(Page(sheet, kAdresse), 26793), "Nouvelle");
  sheet.accept();
  EXPECT_EQ(Stored(infos::kNomSociete, infos::kNomSocieteSize), "Nouvelle");
}

TEST_F(InfosSheet, NothingIsWrittenWhileAnotherProgramHasTheDossier) {
  Store({{infos::kNomSociete, "Boulangerie Martin"}});
  Pipe toParent, toChild;
  const pid_t child = fork();
  if (child == 0) {
    {
      TralonDossier other(m_data, false);
      toParent.Send(other.IsOpen() ? 'y' : 'n');
      toChild.Receive();
    }
    _exit(0);
  }
  ASSERT_EQ(toParent.Receive(), 'y');
  CInfosSociete sheet(nullptr);
  sheet.GetTabs()->setCurrentIndex(kAdresse);
  QTest::keyClicks(Control<QLineEdit>(Page(sheet, kAdresse), 26793), " SA");
  sheet.accept();
  EXPECT_NE(sheet.result(), QDialog::Accepted);
  EXPECT_EQ(Stored(infos::kNomSociete, infos::kNomSocieteSize), "Boulangerie Martin");
  KillAndWait(child);
  // Once the other program is gone, the same sheet writes.
  sheet.accept();
  EXPECT_EQ(sheet.result(), QDialog::Accepted);
  EXPECT_EQ(Stored(infos::kNomSociete, infos::kNomSocieteSize), "Boulangerie Martin SA");
  EXPECT_FALSE(CInfos().IsInTransaction());
}

TEST_F(InfosSheet, ThePasswordMustBeConfirmed) {
  const struct {
    const char* password;
    const char* confirmation;
    int answer;  // to the question of an empty password
    std::string said;
    bool accepted;
    bool protectedAfter;
  } cases[] = {
      {"abc", "abd", 0, String(2651), false, false},
      {"", "", EAppServices::kIdYes, String(2654), false, false},
      {"", "", EAppServices::kIdNo, String(2654), true, false},
      {"secret", "secret", 0, "", true, true},
  };
  for (const auto& c : cases) {
    EFolder(m_path.c_str()).SetPassword("");
    CInfosSociete sheet(nullptr);
    sheet.GetTabs()->setCurrentIndex(kSecurite);
    QWidget* page = Page(sheet, kSecurite);
    auto* box = Control<QCheckBox>(page, 25667);
    EXPECT_FALSE(box->isChecked());
    EXPECT_FALSE(Control<QLineEdit>(page, 25668)->isEnabled());
    box->click();
    ASSERT_TRUE(Control<QLineEdit>(page, 25668)->isEnabled());
    QTest::keyClicks(Control<QLineEdit>(page, 25668), c.password);
    QTest::keyClicks(Control<QLineEdit>(page, 25669), c.confirmation);
    if (c.answer) m_messages.QueueAnswer(c.answer);
    sheet.accept();
    const std::vector<std::string> said = Said();
    EXPECT_EQ(said.empty() ? "" : said.front(), c.said) << c.password;
    EXPECT_EQ(sheet.result() == QDialog::Accepted, c.accepted) << c.password;
    if (!c.accepted) {
      EXPECT_EQ(sheet.GetTabs()->currentIndex(), kSecurite);
    }
    EXPECT_EQ(EFolder(m_path.c_str()).HasPassword(), c.protectedAfter) << c.password;
    // What was stored went into the dossier's data too, as the same hash.
    if (c.accepted) {
      std::string kept;
      EXPECT_TRUE(KeptPassword(kept)) << c.password;
      EXPECT_EQ(kept, EFolder(m_path.c_str()).GetPasswordHash()) << c.password;
      EXPECT_EQ(VerifyPassword(kept, c.password), c.protectedAfter) << c.password;
    }
    // Leaving the page runs the same checks.
    if (!c.accepted) {
      if (c.answer) m_messages.QueueAnswer(c.answer);
      sheet.GetTabs()->setCurrentIndex(0);
      EXPECT_EQ(sheet.GetTabs()->currentIndex(), kSecurite);
      Said();
    }
  }
}

TEST_F(InfosSheet, ChangingAPasswordAsksForTheCurrentOne) {
  Store({{infos::kNomSociete, "Boulangerie Martin"}});
  for (const char* given : {"faux", "ancien"}) {
    ASSERT_TRUE(EFolder(m_path.c_str()).SetPassword("ancien"));
    CInfosSociete sheet(nullptr);
    sheet.GetTabs()->setCurrentIndex(kSecurite);
    QWidget* page = Page(sheet, kSecurite);
    auto* box = Control<QCheckBox>(page, 25667);
    EXPECT_TRUE(box->isChecked());
    bool asked = false;
    OnNextModal([&](QWidget* dialog) {
      auto* input = qobject_cast<QInputDialog*>(dialog);
      ASSERT_NE(input, nullptr);
      asked = input->labelText() == ToQString(Chaine(String(5913).c_str()));
      input->setTextValue(given);
      input->accept();
    });
    box->click();  // no password any more
    EXPECT_TRUE(asked);
    // A rename does not lose the password.
    sheet.GetTabs()->setCurrentIndex(kAdresse);
    QTest::keyClicks(Control<QLineEdit>(Page(sheet, kAdresse), 26793), " SA");
    sheet.accept();
    EXPECT_EQ(sheet.result(), QDialog::Accepted);
    const bool right = std::string(given) == "ancien";
    // Given wrong, the stored password stays whatever the page shows.
    EXPECT_EQ(EFolder(m_path.c_str()).HasPassword(), !right) << given;
    EXPECT_EQ(EFolder(m_path.c_str()).CheckPassword("ancien"), true) << given;
    std::string kept = "?";
    EXPECT_EQ(KeptPassword(kept), right) << given;
    if (right) {
      EXPECT_EQ(kept, "") << given;
    }
  }
}

// Each edit of the contact and address pages shows its own field and
// writes back to it alone: the phone and fax numbers are not crossed.
TEST_F(InfosSheet, EachEditOfTheContactAndAddressPagesHasItsOwnField) {
  enum { kContact = 1 };
  const struct {
    int page, control, offset, size;
    const char *stored, *typed;  // typed in ASCII: the test keyboard has no accents
  } fields[] = {
      {kContact, 26825, 488, 32, "Durand", "Dupont"},
      {kContact, 25133, 520, 32, "Gérant", "Associe"},
      {kContact, 26824, 552, 20, "0100000001", "0100000011"},
      {kContact, 25216, 572, 20, "0100000002", "0100000012"},
      {kContact, 25217, 592, 128, "contact@exemple.fr", "gerant@exemple.fr"},
      {kContact, 26827, 720, 128, "Le matin", "L'apres-midi"},
      {kAdresse, 26793, infos::kNomSociete, infos::kNomSocieteSize, "Martin", "Martin et Fils"},
      {kAdresse, 25125, CInfos::kAdresse, 100, "3 rue du Four", "5 place du Marche"},
      {kAdresse, 26822, 172, 8, "69001", "69002"},
      {kAdresse, 26872, 180, 32, "Lyon", "Villeurbanne"},
      {kAdresse, 26824, 216, 20, "0100000003", "0100000013"},
      {kAdresse, 25216, 236, 20, "0100000004", "0100000014"},
      {kAdresse, 25127, 256, 36, "France", "Belgique"},
      {kAdresse, 25218, 856, 128, "exemple.fr", "exemple.com"},
  };
  std::vector<std::pair<int, const char*>> stored;
  for (const auto& f : fields) stored.emplace_back(f.offset, f.stored);
  Store(stored);
  CInfosSociete sheet(nullptr);
  for (const auto& f : fields) {
    sheet.GetTabs()->setCurrentIndex(f.page);
    auto* edit = Control<QLineEdit>(Page(sheet, f.page), f.control);
    ASSERT_NE(edit, nullptr) << f.control;
    EXPECT_EQ(FromQString(edit->text()), Chaine(f.stored)) << f.control;
    edit->selectAll();
    QTest::keyClicks(edit, ToQString(Chaine(f.typed)));
  }
  sheet.accept();
  EXPECT_EQ(sheet.result(), QDialog::Accepted);
  for (const auto& f : fields) EXPECT_EQ(Stored(f.offset, f.size), f.typed) << f.control;
}

TEST_F(InfosSheet, ThePasswordTheDataKeepsHoldsWhenTheParameterFileLosesIt) {
  Store({{infos::kNomSociete, "Boulangerie Martin"}});
  {
    CInfosSociete sheet(nullptr);
    sheet.GetTabs()->setCurrentIndex(kSecurite);
    QWidget* page = Page(sheet, kSecurite);
    Control<QCheckBox>(page, 25667)->click();
    QTest::keyClicks(Control<QLineEdit>(page, 25668), "nouveau");
    QTest::keyClicks(Control<QLineEdit>(page, 25669), "nouveau");
    sheet.accept();
    ASSERT_EQ(sheet.result(), QDialog::Accepted);
  }
  std::string kept;
  ASSERT_TRUE(KeptPassword(kept));
  EXPECT_TRUE(VerifyPassword(kept, "nouveau"));
  EXPECT_EQ(kept, EFolder(m_path.c_str()).GetPasswordHash());

  // The parameter file loses it: the sheet still shows it, and changes it
  // only for the password the data keeps.
  ASSERT_TRUE(EFolder(m_path.c_str()).SetPassword(""));
  for (const char* given : {"", "nouveau"}) {
    CInfosSociete sheet(nullptr);
    sheet.GetTabs()->setCurrentIndex(kSecurite);
    auto* box = Control<QCheckBox>(Page(sheet, kSecurite), 25667);
    EXPECT_TRUE(box->isChecked()) << given;
    OnNextModal([given](QWidget* dialog) {
      auto* input = qobject_cast<QInputDialog*>(dialog);
      ASSERT_NE(input, nullptr);
      input->setTextValue(given);
      input->accept();
    });
    box->click();  // no password any more
    sheet.accept();
    EXPECT_EQ(sheet.result(), QDialog::Accepted) << given;
    const bool right = *given != 0;
    ASSERT_TRUE(KeptPassword(kept)) << given;
    EXPECT_EQ(kept.empty(), right) << given;
  }
  EXPECT_FALSE(EFolder(m_path.c_str()).HasPassword());
}

}  // namespace
