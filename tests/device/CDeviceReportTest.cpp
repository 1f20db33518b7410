// Ticket templates rendered to device text: the callbacks, copies and the
// training banner, the joins of printers and displays, commands, the system
// fields, the records of a dossier, the preview and the bound on the text.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "base/sDate.h"
#include "data/EAppServices.h"
#include "data/ErBuffer.h"
#include "data/ErFieldLocal.h"
#include "device/CDeviceReport.h"
#include "dict/Article.h"
#include "dict/Ligne.h"
#include "dict/Promo.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/quenti/SpecialZelkPath.h"
#include "tests/data/TralonDossier.h"
#include "tests/device/TemplateFiles.h"

namespace c_device_report_test {

namespace {

// A request of the tests: what the callbacks do and how often they ran.
struct Request : SDeviceReportBase {
  std::function<void(CDeviceReport&)> fill;  // in the data callback
  std::function<void(CDeviceReport&)> play;  // in the print callback
  uint32_t answer = 0;
  int datas = 0, prints = 0;
};

uint32_t DataCallback(SDeviceReportBase* base) {
  auto* request = static_cast<Request*>(base);
  ++request->datas;
  if (request->fill) request->fill(*request->report);
  return 0;
}

uint32_t PrintCallback(SDeviceReportBase* base) {
  auto* request = static_cast<Request*>(base);
  ++request->prints;
  if (request->play) request->play(*request->report);
  return request->answer;
}

// Sections 0 "Entete", 1 "Ligne", 2 "Pied" of the family "Ticket".
const char kPlan[] =
    "# Plan of the tests\r\n"
    "{Ticket : receipts\r\n"
    ">Entete\r\nArticle\r\n"
    ">Ligne\r\nArticle\r\nLigne\r\n"
    ">Pied\r\nPromo\r\n"
    "}\r\n";

class Rendering : public ::testing::Test {
 protected:
  void SetUp() override {
    SpecialZelkPath::Set(SpecialZelkPath::kSystemTemplates, m_folder / "Modeles");
    WriteFile(m_folder / "Modeles/Caisse.msv", kPlan);
  }
  void TearDown() override { SpecialZelkPath::Reset(); }

  // A template of the family "Ticket" with `sections` ("[Name]\r\n*line..."),
  // the training banner as `training` says.
  Chaine Template(const std::string& sections, bool training = true) {
    std::string text = TemplateText("Ticket", "Essai", sections);
    if (!training) text.replace(text.find("PrintFormation=1"), 16, "PrintFormation=0");
    const Chaine path = m_folder / "Modeles/Ticket # Essai.krd";
    WriteFile(path, text);
    return path;
  }
  // Renders `request` of the template at `path`: Init then GetResult.
  static std::string Render(Request& request, const Chaine& path) {
    request.modelePath = path;
    CDeviceReport report;
    report.Init(&request, &PrintCallback, &DataCallback);
    return report.GetResult().GetString();
  }
  static std::function<void(CDeviceReport&)> Plays(std::vector<int> sections) {
    return [sections](CDeviceReport& report) {
      for (int n : sections) report.Play(n);
    };
  }

  TemplateFolder m_folder;
};

TEST_F(Rendering, CopiesAndTheTrainingBannerEachStartALine) {
  struct Case {
    bool training, banner;
    uint32_t copies;
    std::vector<int> played;
    const char* result;
  } cases[] = {
      {true, true, 2, {0}, "Mode Formation\r\nX\r\nMode Formation\r\nX"},
      {true, true, 1, {0, 1}, "Mode Formation\r\nX\r\nY"},
      {false, true, 2, {0}, "X\r\nX"},
      {true, false, 2, {0}, "X\r\nX"},     // the template asks for no banner
      {true, true, 2, {2}, "Mode Formation\r\nMode Formation"},  // copies that play nothing
      {true, true, 0, {0}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.result);
    Request request;
    request.trainingMode = c.training;
    request.copies = c.copies;
    request.play = Plays(c.played);
    const Chaine path = Template("[Entete]\r\n*X\r\n[Ligne]\r\n*Y\r\n[Pied]\r\n*\"\"\r\n", c.banner);
    EXPECT_EQ(Render(request, path), c.result);
    EXPECT_EQ(request.prints, static_cast<int>(c.copies));
    EXPECT_EQ(request.datas, 1);
    EXPECT_EQ(request.printTraining, c.banner ? 1 : 0);
    EXPECT_EQ(std::string(request.family.GetString()), "Ticket");
  }
}

TEST_F(Rendering, PrintersJoinSectionsByLineBreaksDisplaysRunThemTogether) {
  const Chaine path = Template(
      "[Entete]\r\n*A\r\n*B\r\n"
      "[Ligne]\r\n*${Systeme.Inconnu}\r\n"  // empty once merged
      "[Pied]\r\n*C\r\n");
  struct Case {
    int multiLine;
    std::vector<int> played;
    const char* result;
  } cases[] = {
      {1, {0, 2}, "A\r\nB\r\nC"},
      {1, {0, 1, 2}, "A\r\nB\r\nC"},  // the empty section adds no separator
      {1, {1, 2}, "C"},
      {0, {0, 2}, "ABC"},
      {0, {0, 1, 2}, "ABC"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.result);
    Request request;
    request.multiLine = c.multiLine;
    request.play = Plays(c.played);
    EXPECT_EQ(Render(request, path), c.result);
  }
}

TEST_F(Rendering, PlayAnswersWhetherTheSectionExists) {
  const Chaine path = Template("[Entete]\r\n*X\r\n[Pied]\r\n*\"\"\r\n");
  Request request;
  std::vector<bool> answers;
  request.play = [&](CDeviceReport& report) {
    answers.push_back(report.Play(0));
    answers.push_back(report.Play(1));  // in the plan, missing from the template: empty
    answers.push_back(report.Play(2));  // the empty-line marker alone
    answers.push_back(report.Play(3));  // past the plan's block
    answers.push_back(report.Play(-1));
  };
  EXPECT_EQ(Render(request, path), "X");
  EXPECT_EQ(answers, (std::vector<bool>{true, true, true, false, false}));
}

TEST_F(Rendering, CommandsAndSystemFieldsInPlayAndInPreview) {
  sDate today;
  today.SetToday();
  const std::string date = today.ToText(3).GetString();
  const Chaine path = Template("[Entete]\r\n*${#Gras#}Le ${Systeme.Date}${#}\r\n*${Date,T:3}|${Systeme.Heure}\r\n");
  Request request;
  request.play = Plays({0});
  const std::string text = Render(request, path);
  EXPECT_EQ(text.substr(0, text.find('|')), "{(Gras)}Le " + date + "{()}\r\n" + date);
  const std::string time = text.substr(text.find('|') + 1);
  EXPECT_FALSE(time.empty());
  EXPECT_EQ(time.find_first_not_of("0123456789:"), std::string::npos) << time;

  CDeviceReport editor;
  Request blank;
  blank.family = "Ticket";
  editor.Init(&blank, nullptr, nullptr);
  PTableau<Chaine> lines;
  lines.Add("${#Gras#}Le ${Systeme.Date}");
  editor.AddSection(0, lines);
  lines.RemoveAll();
  lines.Add("${Systeme.Heure}");
  editor.AddSection(2, lines);
  EXPECT_EQ(std::string(editor.DoPreview().GetString()), "Le 99/99/9999\r\n99:99");
  EXPECT_FALSE(editor.Play(1));
  EXPECT_TRUE(editor.Play(0));  // Play works on its own result
  EXPECT_EQ(std::string(editor.DoPreview().GetString()), "Le 99/99/9999\r\n99:99");
}

TEST_F(Rendering, TheLastAnswerOfThePrintCallbackCancelsThePrint) {
  const Chaine path = Template("[Entete]\r\n*X\r\n");
  Request request;
  request.copies = 2;
  request.play = [&](CDeviceReport& report) {
    report.Play(0);
    request.answer = request.prints == 2 ? 1 : 0;
  };
  EXPECT_EQ(Render(request, path), "");
  EXPECT_EQ(request.prints, 2);
}

TEST_F(Rendering, ATemplateThatDoesNotOpenGivesNoSectionAndNoData) {
  for (const char* text : {"", "[krd]\r\nFamille=Ticket\r\n[Entete]\r\n*X\r\n"}) {
    Request request;
    request.trainingMode = 1;
    std::vector<bool> answers;
    request.play = [&](CDeviceReport& report) { answers.push_back(report.Play(0)); };
    const Chaine path = m_folder / "Modeles/Ticket # Vide.krd";
    if (*text) WriteFile(path, text);
    EXPECT_EQ(Render(request, path), "Mode Formation");  // the request's default banner flag
    EXPECT_EQ(request.datas, 0);
    EXPECT_EQ(answers, (std::vector<bool>{false}));
  }
}

TEST_F(Rendering, ATextPastTheBoundIsNotPrinted) {
  const Chaine path = Template("[Entete]\r\n*" + std::string(1000, 'x') + "\r\n");
  EMessageRecorder messages;
  Request request;
  request.copies = 1000000;
  request.play = Plays({0});
  EXPECT_EQ(Render(request, path), "");
  // It stops at the copy that passed the bound.
  EXPECT_EQ(request.prints, CDeviceReport::kMaxResult / 1002 + 1);
  ASSERT_EQ(messages.Messages().size(), 1u);
  EXPECT_NE(std::string(messages.Messages()[0].content.GetString()).find("Ticket # Essai.krd"), std::string::npos);

  // Within the bound the same template prints.
  messages.Clear();
  request.copies = 2;
  request.prints = 0;
  EXPECT_EQ(Render(request, path).size(), 2002u);
  EXPECT_TRUE(messages.Messages().empty());
}

// Records of the dossier: fields by path, links, what the sections see.
class DossierRendering : public Rendering {
 protected:
  static void SetUpTestSuite() { s_dossier = new TralonDossier; }
  static void TearDownTestSuite() {
    delete s_dossier;
    s_dossier = nullptr;
  }
  void SetUp() override {
    Rendering::SetUp();
    ASSERT_TRUE(s_dossier->IsOpen());
    ESchema::SetCurrent(s_dossier->Schema());
  }
  // `editor` as the template editor starts it on the family "Ticket".
  void Editor(CDeviceReport& editor, Request& request) {
    request.family = "Ticket";
    request.planPath = m_folder / "Modeles";
    editor.Init(&request, nullptr, nullptr);
  }
  static TralonDossier* s_dossier;
};
TralonDossier* DossierRendering::s_dossier = nullptr;

TEST_F(DossierRendering, FieldsByPathAsTheDataCallbackGaveThem) {
  char article[dict::Article::kSize] = {};
  std::strcpy(article + dict::Article::Designation.offset, "Chaise pliante");
  std::strcpy(article + dict::Article::CodeArt.offset, "CH01");
  char late[dict::Article::kSize] = {};
  const Chaine path = Template(
      "[Entete]\r\n*${Article.Designation,T:10}|${Designation}|${Article.Inconnu}|${Personne.Nom}|${Article}\r\n"
      "[Ligne]\r\n*${Article.CodeArt}\r\n");
  Request request;
  request.fill = [&](CDeviceReport& report) {
    report.AddCollec(dict::Article::kTableId, article, nullptr);
    report.AddCollec(999999999, late, nullptr);  // no such id
  };
  request.play = [&](CDeviceReport& report) {
    report.Play(0);
    // Fields read the buffer when they merge.
    std::strcpy(article + dict::Article::CodeArt.offset, "CH02");
    report.Play(1);
    // Added after the sections were parsed: not seen.
    report.AddCollec(dict::Ligne::kTableId, late, nullptr);
  };
  EXPECT_EQ(Render(request, path), "Chaise pliante|Chaise pliante|||\r\nCH02");
}

// A field with "N:" gives its text for a value below zero and nothing for
// zero, a value above or an empty field; the value itself never prints.
// The preview shows the text where it would go.
TEST_F(DossierRendering, TheConditionNPrintsItsTextForAValueBelowZeroOnly) {
  char ligne[dict::Ligne::kSize] = {};
  std::strcpy(ligne + dict::Ligne::Designation.offset, "Baguette");
  const Chaine path = Template(
      "[Entete]\r\n*${Ligne.Quantite,N:Retour }${Ligne.Designation}|${Ligne.Quantite,T:3,N:-}|"
      "${Ligne.Inconnu,N:x}\r\n");
  const struct {
    double quantite;
    const char* texte;
  } cas[] = {{-1, "Retour Baguette|-|"}, {-0.001, "Retour Baguette|-|"}, {0, "Baguette||"}, {2, "Baguette||"}};
  for (const auto& c : cas) {
    std::memcpy(ligne + dict::Ligne::Quantite.offset, &c.quantite, sizeof c.quantite);
    Request request;
    request.fill = [&](CDeviceReport& report) { report.AddCollec(dict::Ligne::kTableId, ligne, nullptr); };
    request.play = Plays({0});
    EXPECT_EQ(Render(request, path), c.texte) << c.quantite;
  }
  Request request;
  CDeviceReport editor;
  Editor(editor, request);
  PTableau<Chaine> lines;
  lines.Add("${Ligne.Quantite,N:Retour }${Ligne.CodeArticle}");
  editor.AddSection(1, lines);
  EXPECT_EQ(std::string(editor.DoPreview().GetString()), "Retour  ABCDEFGHI JKLMN");
}

TEST_F(DossierRendering, AddCollecAfterInitLeavesItsFieldsUnseen) {
  char ligne[dict::Ligne::kSize] = {};
  const Chaine path = Template("[Entete]\r\n*<${Ligne.CodeArticle}>\r\n");
  Request request;
  request.modelePath = path;
  request.play = Plays({0});
  CDeviceReport report;
  report.Init(&request, &PrintCallback, &DataCallback);
  std::strcpy(ligne + dict::Ligne::CodeArticle.offset, "CH01");
  report.AddCollec(dict::Ligne::kTableId, ligne, nullptr);
  EXPECT_EQ(std::string(report.GetResult().GetString()), "<>");
}

TEST_F(DossierRendering, TheRecordsATableHasLinked) {
  EDataTable lignes(static_cast<int>(dict::Ligne::kTableId), s_dossier->Schema());
  ASSERT_TRUE(lignes.AddLinks(false));
  EDataTable* promo = lignes.GetLinkedData(1003288);
  ASSERT_NE(promo, nullptr);
  std::strcpy(static_cast<char*>(promo->GetBuffer()) + dict::Promo::Libelle.offset, "Soldes");
  std::strcpy(static_cast<char*>(lignes.GetBuffer()) + dict::Ligne::CodeArticle.offset, "CH01");
  const Chaine path = Template("[Entete]\r\n*${Ligne.CodeArticle} ${Ligne>Promo.Libelle}\r\n");
  Request request;
  request.fill = [&](CDeviceReport& report) {
    report.AddCollec(dict::Ligne::kTableId, static_cast<char*>(lignes.GetBuffer()), &lignes);
  };
  request.play = Plays({0});
  EXPECT_EQ(Render(request, path), "CH01 Soldes");
}

TEST_F(DossierRendering, ThePreviewOfTheEditorShowsThePlansRecordsAsMasks) {
  Request request;
  CDeviceReport editor;
  Editor(editor, request);
  PTableau<Chaine> lines;
  lines.Add("${Article.CodeArt}|${Ligne.CodeArticle}|${Promo.DateDebut}|${#Coupure#}");
  editor.AddSection(1, lines);
  lines.RemoveAll();
  lines.Add("\"\"");
  editor.AddSection(0, lines);  // empty: left out of the preview
  // The masks of the field types: a text of 17 bytes, a date.
  EXPECT_EQ(std::string(editor.DoPreview().GetString()), " ABCDEFGHI JKLMN| ABCDEFGHI JKLMN|99/99/9999|");
}

}  // namespace

}  // namespace c_device_report_test
