// The editor's settings dialog, offscreen: the OK rule, the folders a
// dictionary remembers, the country combo.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <filesystem>

#include "editor/ui/CCountryCombo.h"
#include "editor/ui/CParamsDlg.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "framework/qt/QtText.h"
#include "framework/stelmo/EButtonEdit.h"
#include "tests/editor/EditorFixture.h"

namespace params_dlg_test {

using editor_fixture::EditorTest;
using editor_fixture::WriteText;

class ParamsDlgTest : public EditorTest {
 protected:
  static EButtonEdit* Edit(CParamsDlg& dialog, int id) {
    return dialog.findChild<EButtonEdit*>(QStringLiteral("ctl%1").arg(id));
  }
  static QPushButton* Ok(CParamsDlg& dialog) { return dialog.findChild<QPushButton*>(QStringLiteral("ctl1")); }
  static CCountryCombo* Countries(CParamsDlg& dialog) {
    return dialog.findChild<CCountryCombo*>(QStringLiteral("ctl%1").arg(CParamsDlg::IDC_COUNTRY));
  }
  // What a user types into the edit, over what it held.
  static void Type(EButtonEdit* edit, const Chaine& text) {
    edit->GetEdit()->selectAll();
    QTest::keyClick(edit->GetEdit(), Qt::Key_Delete);
    QTest::keyClicks(edit->GetEdit(), ToQString(text));
  }
  static Chaine Text(CParamsDlg& dialog, int id) { return Edit(dialog, id)->GetText(); }
  static Chaine Remembered(const char* name) { return ERegKey(CParamsDlg::kSection)[name].Get(Chaine()); }
};

TEST_F(ParamsDlgTest, ADictionaryBringsBackTheFoldersConfirmedWithIt) {
  const Chaine otherDico = Path("autre/tralon.dic");
  WriteText(otherDico, "");
  WriteText(Path("jamais.dic"), "");
  {
    CParamsDlg dialog;
    dialog.m_dicoPath = m_dico;
    dialog.m_systemFolder = m_system;
    dialog.m_userFolder = m_shared;
    dialog.show();
    ASSERT_TRUE(Ok(dialog)->isEnabled());
    QTest::mouseClick(Ok(dialog), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
  }
  EXPECT_EQ(Remembered("SysMod(tralon)"), m_system);
  EXPECT_EQ(Remembered("UsrMod(tralon)"), m_shared);

  CParamsDlg dialog;
  dialog.m_systemFolder = "/avant/systeme";
  dialog.m_userFolder = "/avant/partages";
  dialog.show();
  // Opening takes the members as they are.
  EXPECT_EQ(Text(dialog, CParamsDlg::IDC_SYSTEM), "/avant/systeme");
  // A dictionary never confirmed leaves the folders as they are.
  Type(Edit(dialog, CParamsDlg::IDC_DICO), Path("jamais.dic"));
  EXPECT_EQ(Text(dialog, CParamsDlg::IDC_SYSTEM), "/avant/systeme");
  EXPECT_EQ(Text(dialog, CParamsDlg::IDC_USER), "/avant/partages");
  EXPECT_FALSE(Ok(dialog)->isEnabled());
  // Another dictionary of the same file title, in another folder, shares
  // the folders confirmed with the first.
  Type(Edit(dialog, CParamsDlg::IDC_DICO), otherDico);
  EXPECT_EQ(Text(dialog, CParamsDlg::IDC_SYSTEM), m_system);
  EXPECT_EQ(Text(dialog, CParamsDlg::IDC_USER), m_shared);
  EXPECT_TRUE(Ok(dialog)->isEnabled());

  // Cancel writes nothing.
  Type(Edit(dialog, CParamsDlg::IDC_USER), Path("ailleurs"));
  dialog.reject();
  EXPECT_EQ(Remembered("UsrMod(tralon)"), m_shared);
}

TEST_F(ParamsDlgTest, AnEmptyRememberedFolderLeavesItsEdit) {
  ERegKey(CParamsDlg::kSection)["SysMod(tralon)"].Set(m_system);
  CParamsDlg dialog;
  dialog.m_userFolder = "/avant/partages";
  dialog.show();
  Type(Edit(dialog, CParamsDlg::IDC_DICO), m_dico);
  EXPECT_EQ(Text(dialog, CParamsDlg::IDC_SYSTEM), m_system);
  EXPECT_EQ(Text(dialog, CParamsDlg::IDC_USER), "/avant/partages");
}

TEST_F(ParamsDlgTest, OkOnlyWithTheDictionaryFileAndTheSystemFolderHoldingThePlan) {
  WriteText(Path("sans-plan/x.krd"), "");
  WriteText(Path("minuscules/caisse.msv"), editor_fixture::kPlan);
  WriteText(Path("dossier/.dic"), "");
  const struct {
    Chaine dico, system;
    bool enabled;
    const char* why;
  } cases[] = {
      {m_dico, m_system, true, "both there"},
      {Chaine(), m_system, false, "no dictionary"},
      {m_dico, Chaine(), false, "no system folder"},
      {Path("dossier/absent.dic"), m_system, false, "a dictionary that does not exist"},
      {Path("dossier"), m_system, false, "a folder for a dictionary"},
      {m_dico, CombinePath(m_system, "Caisse.msv"), false, "a file for the system folder"},
      {m_dico, Path("absent"), false, "a system folder that does not exist"},
      {m_dico, Path("sans-plan"), false, "a system folder without the plan"},
      {m_dico, Path("minuscules"), false, "a plan named in other letters"},
      {Path("dossier/.dic"), m_system, true, "a dictionary without file title"},
  };
  for (const auto& c : cases) {
    CParamsDlg dialog;
    dialog.m_dicoPath = c.dico;
    dialog.m_systemFolder = c.system;
    dialog.show();
    EXPECT_EQ(Ok(dialog)->isEnabled(), c.enabled) << c.why;
  }
  // Each change of an edit runs the rule again.
  CParamsDlg dialog;
  dialog.m_dicoPath = m_dico;
  dialog.m_systemFolder = Path("sans-plan");
  dialog.show();
  EXPECT_FALSE(Ok(dialog)->isEnabled());
  Type(Edit(dialog, CParamsDlg::IDC_SYSTEM), m_system);
  EXPECT_TRUE(Ok(dialog)->isEnabled());
  Type(Edit(dialog, CParamsDlg::IDC_USER), Path("absent"));
  EXPECT_TRUE(Ok(dialog)->isEnabled()) << "the user folder takes no part";
  Type(Edit(dialog, CParamsDlg::IDC_DICO), Path("dossier/absent.dic"));
  EXPECT_FALSE(Ok(dialog)->isEnabled());
  // The plan's folder confirmed with a dictionary without file title.
  Type(Edit(dialog, CParamsDlg::IDC_DICO), Path("dossier/.dic"));
  QTest::mouseClick(Ok(dialog), Qt::LeftButton);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(Remembered("SysMod()"), m_system);
}

TEST_F(ParamsDlgTest, TheCountryComesBackInThreeLettersOrEmptyForEveryCountry) {
  for (const auto& [given, chosen, returned] :
       {std::tuple{"ES", "France", "FRA"}, {"FRA", "<Tous les pays>", ""}, {"", "Suisse", "CHE"}}) {
    CParamsDlg dialog;
    dialog.m_dicoPath = m_dico;
    dialog.m_systemFolder = m_system;
    dialog.m_country = given;
    dialog.show();
    CCountryCombo* countries = Countries(dialog);
    EXPECT_EQ(countries->count(), 4);
    countries->setCurrentIndex(countries->findText(QString::fromUtf8(chosen)));
    QTest::mouseClick(Ok(dialog), Qt::LeftButton);
    EXPECT_EQ(dialog.m_country, returned) << given << " then " << chosen;
  }
}

TEST_F(ParamsDlgTest, TheCountryComboSelectsByTheCodesWrittenSo) {
  CCountryCombo combo;
  combo.Fill();
  QStringList texts;
  for (int i = 0; i < combo.count(); ++i) texts << combo.itemText(i);
  EXPECT_EQ(texts, (QStringList{u"<Tous les pays>"_qs, u"Espagne"_qs, u"France"_qs, u"Suisse"_qs}));
  const struct {
    const char* code;
    const char* selected;  // null: none
    const char* two;
  } cases[] = {{"GP", "France", "FR"},  {"REU", "France", "FR"}, {"FR", "France", "FR"},     {"fra", "France", "FR"},
               {"fr", nullptr, ""},     {" CH ", "Suisse", "CH"}, {"ES", "Espagne", "ES"}, {"BE", nullptr, ""},
               {"", "<Tous les pays>", ""}};
  for (const auto& c : cases) {
    const int row = combo.SelectCountry(c.code);
    EXPECT_EQ(row, combo.currentIndex()) << c.code;
    EXPECT_EQ(row < 0 ? std::string() : combo.currentText().toStdString(), c.selected ? c.selected : "") << c.code;
    EXPECT_EQ(combo.GetCountry(false), c.two) << c.code;
  }
  EXPECT_EQ(CCountryCombo::UnpackCode(CCountryCombo::PackCode("CHE")), "CHE");
  EXPECT_EQ(CCountryCombo::PackCode("FRA"), 'F' | 'R' << 8 | 'A' << 16);
}

}  // namespace params_dlg_test
