// One print routine on a ticket template and on a page report: the parts
// and sections each target plays, the end, and the options buffer given
// back by Release alone.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "device/CDeviceMixedReport.h"
#include "device/CDeviceReport.h"
#include "framework/plandor/Plandor.h"
#include "framework/qt/QtText.h"
#include "framework/quenti/SpecialZelkPath.h"
#include "tests/data/TralonDossier.h"
#include "tests/device/TemplateFiles.h"
#include "tests/fixtures/QtWindows.h"
#include "tests/fixtures/ScopedEnv.h"

namespace {

// The routine of the tests: Begin, parts 0 and 3, End.
class Receipt : public CDeviceMixedReport {
 public:
  Receipt() : CDeviceMixedReport(3, "Pieces de Vente") {}
  int Begin() override {
    if (isDevice) return static_cast<CDeviceReport*>(report)->Play(0) ? 1 : 0;
    return 1;
  }
  void Print() {
    Begin();
    answers.push_back(Play(0));
    answers.push_back(Play(3));
    answers.push_back(Play(7));  // a part the template lacks
    answers.push_back(End());
    Release();
  }
  std::vector<int> answers;
};

Receipt* g_receipt = nullptr;

uint32_t PrintOnDevice(SDeviceReportBase* request) {
  Receipt receipt;
  receipt.report = request->report;
  receipt.data = request;
  receipt.isDevice = 1;
  receipt.Print();
  g_receipt->answers = receipt.answers;
  return 0;
}

TEST(MixedReport, PartsAreTheTemplatesSectionsAfterTheFirst) {
  TemplateFolder folder;
  SpecialZelkPath::Set(SpecialZelkPath::kSystemTemplates, folder / "Modeles");
  std::string plan = "{Recu\r\n";
  std::string sections;
  for (int n = 0; n <= 5; ++n) {
    plan += ">S" + std::to_string(n) + "\r\n";
    sections += "[S" + std::to_string(n) + "]\r\n*s" + std::to_string(n) + "\r\n";
  }
  WriteFile(folder / "Modeles/Caisse.msv", plan + "}\r\n");
  const Chaine path = folder / "Modeles/Recu # Essai.krd";
  WriteFile(path, TemplateText("Recu", "Essai", sections));
  Receipt seen;
  g_receipt = &seen;
  SDeviceReportBase request;
  request.modelePath = path;
  CDeviceReport report;
  report.Init(&request, &PrintOnDevice, nullptr);
  EXPECT_EQ(std::string(report.GetResult().GetString()), "s0\r\ns1\r\ns4\r\ns5");
  EXPECT_EQ(seen.answers, (std::vector<int>{1, 1, 0, 1}));
  SpecialZelkPath::Reset();
}

// A provider that notes the buffers it is asked to give back.
class Provider : public SPrintBase {
 public:
  void DeleteRubricBuffer(const Chaine& rubric) override { released->push_back(rubric.GetString()); }
  std::vector<std::string>* released = nullptr;
};

TEST(MixedReport, OnAPageReportPartsAreTheModelsSections) {
  EnsureQt();
  QTemporaryDir dir;
  ScopedEnv settings("TRALON_SETTINGS_ROOT", dir.filePath(QStringLiteral("reglages")).toUtf8());
  TralonDossier dossier;
  ASSERT_TRUE(dossier.IsOpen());
  const QString model = dir.filePath(QStringLiteral("recu.xml"));
  {
    QFile file(model);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    QByteArray text = "<model family=\"Recu\" name=\"Recu\" margin=\"10\">\n";
    for (int n = 0; n <= 5; ++n)
      text += "<section number=\"" + QByteArray::number(n) + "\" height=\"7\"><text x=\"0\" y=\"0\" w=\"90\" h=\"6\">p" +
              QByteArray::number(n) + "</text></section>\n";
    file.write(text + "</model>\n");
  }
  std::vector<std::string> released;
  auto* provider = new Provider;
  provider->released = &released;
  provider->SetModelPath(FromQString(model));
  provider->SetOutputKind(SPrintBase::kOutputPdf);
  provider->SetPrefOutputPathName(FromQString(dir.filePath(QStringLiteral("recu.pdf"))));
  provider->SetTraceOutput(FromQString(dir.filePath(QStringLiteral("trace.txt"))));
  std::vector<int> answers;
  std::vector<std::string> releasedInside;
  const int result = CreateReport(nullptr, dossier.Dico()->GetDico(), 0, true, "Recu", [&](SReport* handle) {
    handle->pReport->Start();
    Receipt receipt;
    receipt.report = handle->pReport;
    receipt.data = handle->pProvider;
    receipt.Print();
    answers = receipt.answers;
    releasedInside = released;
    // A copy shares the targets; destroying it gives nothing back.
    {
      Receipt copy(receipt);
      EXPECT_EQ(copy.report, receipt.report);
      EXPECT_EQ(copy.data, receipt.data);
      EXPECT_EQ(std::string(copy.rubricName.GetString()), "Pieces de Vente");
    }
    {
      Receipt unnamed;
      unnamed.rubricName.Empty();
      unnamed.data = handle->pProvider;
      unnamed.Release();
    }
    return 1;
  }, provider, nullptr, 1);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(answers, (std::vector<int>{1, 1, 1, 1}));
  EXPECT_EQ(releasedInside, (std::vector<std::string>{"Pieces de Vente"}));
  EXPECT_EQ(released, (std::vector<std::string>{"Pieces de Vente"}));
  QFile trace(dir.filePath(QStringLiteral("trace.txt")));
  ASSERT_TRUE(trace.open(QIODevice::ReadOnly));
  EXPECT_EQ(trace.readAll(), QByteArray("0\tp0\n3\tp3\n7\t-\n"));
}

}  // namespace
