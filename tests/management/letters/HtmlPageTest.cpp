// HTML pages of articles and customers: which templates are offered, how a
// repeated block is merged over the selected records, where the variables
// file and the page are written.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QComboBox>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/NativePath.h"
#include "framework/palvik/PrivateOutputFolder.h"
#include "framework/qt/QtText.h"
#include "framework/quenti/SpecialZelkPath.h"
#include "management/letters/CGenererHtmlDlg.h"
#include "management/letters/LetterShell.h"
#include "tests/reports/ReportBench.h"

namespace html_page_test {

namespace fs = std::filesystem;

std::string HtmlRead(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}
void HtmlWrite(const std::string& path, const std::string& text) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

class HtmlPage : public report_bench::DialogTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(DialogTest::SetUp());
    m_data = m_dir.filePath(u"donnees"_qs).toStdString();
    SpecialZelkPath::Set(0, FromNativePath(m_data));
    m_shell = LetterShell::Get();
    LetterShell::Get().open = [this](const Chaine& path) {
      m_opened.push_back(ToNativePath(path));
      return 42;
    };
  }
  void TearDown() override {
    LetterShell::Get() = m_shell;
    SpecialZelkPath::Reset();
  }
  std::string Generate(CGenererHtmlDlg& dialog, const QString& title) {
    dialog.OnInitDialog();
    const int index = dialog.GetTemplates()->findText(title);
    EXPECT_GE(index, 0) << title.toStdString();
    dialog.GetTemplates()->setCurrentIndex(index);
    const Chaine page = dialog.Generate();
    return page.IsEmpty() ? std::string() : HtmlRead(ToNativePath(page));
  }

  std::string m_data;
  LetterShell m_shell;
  std::vector<std::string> m_opened;
};

TEST_F(HtmlPage, TemplatesNeedATitlePairAndAnEmptyTitleShowsTheFileName) {
  HtmlWrite(m_data + "/HTML/Client/fiche.htm", "<html><title>Fiche client</title></html>");
  HtmlWrite(m_data + "/HTML/Client/SansTitre.HTML", "<html><title></title></html>");
  HtmlWrite(m_data + "/HTML/Client/brouillon.htm", "<html>pas de titre</html>");
  HtmlWrite(m_data + "/HTML/Client/notes.txt", "<title>x</title>");
  CClientHtml dialog(nullptr, nullptr);
  dialog.OnInitDialog();
  QStringList titles;
  for (int i = 0; i < dialog.GetTemplates()->count(); ++i) titles << dialog.GetTemplates()->itemText(i);
  titles.sort();
  EXPECT_EQ(titles, (QStringList{u"Fiche client"_qs, u"SansTitre"_qs}));
  // The variables file in the user's settings, nothing beside the program.
  EXPECT_TRUE(fs::exists(m_dir.filePath(u"reglages/ZelkVars.ini"_qs).toStdString()));
  EXPECT_FALSE(fs::exists(m_data + "/ZelkVars.ini"));
}

TEST_F(HtmlPage, TheBlockIsRepeatedInSelectionOrderAndTheHeadShowsTheLastRecord) {
  const long a = m_dossier.Customer("C001", "Alpha");
  const long b = m_dossier.Customer("C002", "Bravo");
  const long c = m_dossier.Customer("C003", "Charlie & fils");
  HtmlWrite(m_data + "/HTML/Client/liste.htm",
            "<title>Liste</title>${Client.Code}|-First-<li>${Client.Nom}</li>-End-|${Societe.RaisonSociale}");
  HtmlWrite(m_data + "/HTML/Client/simple.htm", "<title>Simple</title><p>${Client.Nom}</p>");
  HtmlWrite(m_data + "/HTML/Client/debut.htm", "-First-<title>Debut</title>${Client.Nom}-End-fin");
  const std::vector<int32_t> chosen{static_cast<int32_t>(c), static_cast<int32_t>(a), static_cast<int32_t>(b)};
  {
    CClientHtml dialog(nullptr, &chosen);
    const std::string page = Generate(dialog, u"Liste"_qs);
    // In order, the value escaped, the head on the last record.
    EXPECT_NE(page.find("C002|<li>Charlie &amp; fils</li><li>Alpha</li><li>Bravo</li>|"), std::string::npos) << page;
  }
  {
    CClientHtml dialog(nullptr, &chosen);
    const std::string page = Generate(dialog, u"Simple"_qs);
    // Without "-First-": once, whatever the selection.
    size_t paragraphs = 0;
    for (size_t at = page.find("<p>"); at != std::string::npos; at = page.find("<p>", at + 1)) ++paragraphs;
    EXPECT_EQ(paragraphs, 1u) << page;
  }
  {
    // The markers at the very start: merged once as a whole, markers kept.
    CClientHtml dialog(nullptr, &chosen);
    const std::string page = Generate(dialog, u"Debut"_qs);
    EXPECT_EQ(page.rfind("-First-<title>Debut</title>", 0), 0u) << page;
    EXPECT_NE(page.find("-End-fin"), std::string::npos);
  }
  // The pages are the user's alone, in the program's private folder.
  ASSERT_EQ(m_opened.size(), 3u);
  for (const std::string& path : m_opened) {
    EXPECT_TRUE(PrivateOutputFolder::Contains(FromNativePath(path)));
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 077, 0u);
  }
}

TEST_F(HtmlPage, ACustomerTemplateShowsTheCompanysFields) {
  HtmlWrite(m_data + "/HTML/Client/societe.htm", "<title>Societe</title>[${Societe.RaisonSociale}]");
  CClientHtml dialog(nullptr, nullptr);
  const std::string page = Generate(dialog, u"Societe"_qs);
  EXPECT_EQ(page.find("Variable inconnue"), std::string::npos) << page;
  EXPECT_NE(page.find("["), std::string::npos);
}

}  // namespace html_page_test
