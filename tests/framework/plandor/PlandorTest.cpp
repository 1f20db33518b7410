#include "framework/plandor/Plandor.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QCoreApplication>
#include <QBuffer>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QScrollArea>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cstring>
#include <functional>
#include <optional>
#include <string>

#include "framework/ketrine/DDico.h"
#include "framework/ketrine/DDicoHandler.h"
#include "framework/plandor/CApView.h"
#include "framework/plandor/CompositeDoc.h"
#include "framework/plandor/EQuilvex.h"
#include "framework/plandor/ObjLib.h"
#include "framework/plandor/PlandorModel.h"
#include "framework/qt/QtText.h"
#include "framework/plandor/ZelkPrn.h"
#include "tests/fixtures/FrenchFormats.h"
#include "tests/fixtures/QtWindows.h"
#include "tests/fixtures/ScopedEnv.h"

namespace {

// Records of the test dictionary's tables "Family" (Code 0..5, Label
// 6..36) and "Sample" (Code 0..10, Name 11..30).
struct Family {
  char bytes[40] = {};
  Family(const char* code, const char* label) {
    std::strncpy(bytes, code, 5);
    std::strncpy(bytes + 6, label, 30);
  }
};
struct Sample {
  char bytes[120] = {};
  Sample(const char* code, const char* name) {
    std::strncpy(bytes, code, 10);
    std::strncpy(bytes + 11, name, 19);
  }
};

// Model files are UTF-8, whatever the narrow literals' character set.
QByteArray Utf8(const char8_t* text) { return QByteArray(reinterpret_cast<const char*>(text)); }

// A provider that counts its deletions.
class Provider : public SPrintBase {
 public:
  explicit Provider(int* deleted) : m_deleted(deleted) {}
  ~Provider() override { ++*m_deleted; }

 private:
  int* m_deleted;
};

// An end-of-job notification that counts its calls and sees the output.
class Notification : public EIdlePrintMessage {
 public:
  Notification(int* calls, QString output, bool* complete) : m_calls(calls), m_output(output), m_complete(complete) {}
  void OnIdleMessage() override {
    ++*m_calls;
    if (m_complete) {
      QFile file(m_output);
      *m_complete = file.open(QIODevice::ReadOnly) && file.readAll().trimmed().endsWith("%%EOF");
    }
  }

 private:
  int* m_calls;
  QString m_output;
  bool* m_complete;
};

const QByteArray kListModel = Utf8(u8R"(<?xml version="1.0" encoding="UTF-8"?>
<model family="Tests!Liste" name="Liste" margin="10">
  <header height="12"><text x="0" y="0" w="190" h="8" size="14" bold="1">Liste des familles</text></header>
  <footer height="8"><text x="0" y="0" w="190" h="6" align="right">Page {Page}</text></footer>
  <section number="0" height="9"><text x="0" y="0" w="190" h="6">Échantillon {Sample.Code} {Sample.Name}</text></section>
  <section number="1" height="7">
    <text x="0" y="0" w="30" h="6">{Family.Code}</text>
    <text x="60" y="0" w="120" h="6">{Family.Label}</text>
  </section>
  <section number="2" height="7"><text x="0" y="0" w="190" h="6">Fin de liste</text></section>
</model>
)");

class Plandor : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureQt();
    ASSERT_TRUE(m_dir.isValid());
    ASSERT_TRUE(m_dictionary.Load(TEST_DICTIONARY));
    m_settings = std::make_unique<ScopedEnv>("TRALON_SETTINGS_ROOT", m_dir.filePath(QStringLiteral("reglages")).toUtf8());
  }
  void TearDown() override {
    CompositeDoc::SetPreviewOpener(nullptr);
    // A job's end notification comes through the event loop and writes the
    // counter of this test: it is delivered now, not in the next test's
    // loop after this fixture is gone.
    QCoreApplication::sendPostedEvents();
  }

  QString Path(const QString& name) const { return m_dir.filePath(name); }
  QString Write(const QString& name, const QByteArray& bytes) {
    const QString path = Path(name);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    return path;
  }
  // A provider for a PDF of `model` at `pdf`.
  Provider* Pdf(const QString& model, const QString& pdf) {
    auto* provider = new Provider(&m_deleted);
    provider->SetModelPath(FromQString(model));
    provider->SetOutputKind(SPrintBase::kOutputPdf);
    provider->SetPrinterId(4);
    provider->SetPrefOutputPathName(FromQString(pdf));
    return provider;
  }
  int Run(SPrintBase* provider, const ReportCallback& callback, CompositeDoc* composite = nullptr, int mode = 1) {
    return CreateReport(nullptr, m_dictionary.GetDico(), 0, true, "Rapport", callback, provider, composite, mode);
  }
  void Attach(SPrintBase* provider, const QString& output = QString(), bool* complete = nullptr) {
    auto* message = new Notification(&m_notified, output, complete);
    provider->SetPrintEndNotification(message);
    message->Release();
  }

  // The text of a PDF, one trimmed line per text line, spaces collapsed;
  // pages separated by "--".
  static QString PdfText(const QString& pdf) {
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    EXPECT_TRUE(process.waitForFinished(30000));
    QStringList lines;
    const QStringList pages = QString::fromUtf8(process.readAllStandardOutput()).split(u'\f');
    for (qsizetype p = 0; p < pages.size(); ++p) {
      if (p > 0 && p + 1 < pages.size() + 0 && !pages[p].trimmed().isEmpty()) lines << QStringLiteral("--");
      for (QString line : pages[p].split(u'\n')) {
        line = line.simplified();
        if (!line.isEmpty()) lines << line;
      }
    }
    return lines.join(u'\n');
  }
  static QString ReadText(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
  }

  QTemporaryDir m_dir;
  std::unique_ptr<ScopedEnv> m_settings;
  DDicoHandler m_dictionary;
  int m_deleted = 0;
  int m_notified = 0;
};

TEST_F(Plandor, PlaysRegisteredRubricsToPdfAndTrace) {
  const QString model = Write(QStringLiteral("Modeles/liste.xml"), kListModel);
  const QString pdf = Path(QStringLiteral("liste.pdf"));
  Provider* provider = Pdf(model, pdf);
  provider->SetTraceOutput(FromQString(Path(QStringLiteral("trace.txt"))));
  bool complete = false;
  Attach(provider, pdf, &complete);
  int started = -1;
  std::vector<int> played;
  const int result = Run(provider, [&](SReport* handle) {
    EXPECT_EQ(handle->pProvider, provider);
    EXPECT_FALSE(PrnControl::CanCloseFolder());  // a job runs
    TReport& report = *handle->pReport;
    Sample sample("S-01", "Exemple");
    Family family("F1", "Chaises");
    EXPECT_TRUE(AddRubricToReport("Sample", sample.bytes, handle->pProvider->GetEngineParams()));
    EXPECT_TRUE(AddRubricToReport("Family", family.bytes, handle->pProvider->GetEngineParams()));
    started = report.Start();
    played.push_back(report.Play(0));
    played.push_back(report.Play(1));
    family = Family("F2", "Tables");
    played.push_back(report.Play(1));
    played.push_back(report.Play(2));
    return report.End();
  });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(started, 1);
  EXPECT_EQ(played, (std::vector<int>{1, 1, 1, 1}));
  EXPECT_EQ(m_deleted, 1);
  EXPECT_EQ(PdfText(pdf),
            QStringLiteral("Liste des familles\nÉchantillon S-01 Exemple\nF1 Chaises\nF2 Tables\nFin de liste\nPage 1"));
  EXPECT_EQ(ReadText(Path(QStringLiteral("trace.txt"))),
            QStringLiteral("0\tÉchantillon S-01 Exemple\n1\tF1\tChaises\n1\tF2\tTables\n2\tFin de liste\n"));
  // The notification is posted, not called inside the run; once handled,
  // the PDF was complete.
  EXPECT_EQ(m_notified, 0);
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  EXPECT_EQ(m_notified, 1);
  EXPECT_TRUE(complete);
}

// The fields of a section are found once for the run, yet a rubric
// registered again is read from its new buffer.
TEST_F(Plandor, ARubricRegisteredAgainIsReadFromItsNewBuffer) {
  const QString model = Write(QStringLiteral("liste.xml"), kListModel);
  const QString pdf = Path(QStringLiteral("familles.pdf"));
  Provider* provider = Pdf(model, pdf);
  provider->SetTraceOutput(FromQString(Path(QStringLiteral("trace.txt"))));
  Attach(provider);
  const int result = Run(provider, [&](SReport* handle) {
    TReport& report = *handle->pReport;
    Family first("F1", "Chaises"), second("F3", "Bancs");
    AddRubricToReport("Family", first.bytes, handle->pProvider->GetEngineParams());
    report.Start();
    report.Play(1);
    AddRubricToReport("Family", second.bytes, handle->pProvider->GetEngineParams());
    report.Play(1);
    return report.End();
  });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(ReadText(Path(QStringLiteral("trace.txt"))), QStringLiteral("1\tF1\tChaises\n1\tF3\tBancs\n"));
}

// A field read again shows its bytes of the moment: one field changed
// alone, then the other, then bytes after a text's end.
TEST_F(Plandor, AFieldPlayedAgainShowsItsCurrentBytes) {
  const QString model = Write(QStringLiteral("liste.xml"), kListModel);
  const QString pdf = Path(QStringLiteral("familles.pdf"));
  Provider* provider = Pdf(model, pdf);
  provider->SetTraceOutput(FromQString(Path(QStringLiteral("trace.txt"))));
  Attach(provider);
  const int result = Run(provider, [&](SReport* handle) {
    TReport& report = *handle->pReport;
    Family family("F1", "Chaises");
    AddRubricToReport("Family", family.bytes, handle->pProvider->GetEngineParams());
    report.Start();
    report.Play(1);
    report.Play(1);
    std::strncpy(family.bytes + 6, "Tables", 30);
    report.Play(1);
    std::strncpy(family.bytes, "F234", 5);
    report.Play(1);
    family.bytes[2] = 0;  // "F2", a '4' left after its end
    report.Play(1);
    return report.End();
  });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(ReadText(Path(QStringLiteral("trace.txt"))),
            QStringLiteral("1\tF1\tChaises\n1\tF1\tChaises\n1\tF1\tTables\n1\tF234\tTables\n1\tF2\tTables\n"));
}

TEST_F(Plandor, PlayAfterCancelStopsAndLeavesNoFile) {
  const QString model = Write(QStringLiteral("liste.xml"), kListModel);
  const QString pdf = Path(QStringLiteral("annule.pdf"));
  Provider* provider = Pdf(model, pdf);
  Attach(provider);
  int afterCancel = -1, end = -1;
  const int result = Run(provider, [&](SReport* handle) {
    TReport& report = *handle->pReport;
    Family family("F1", "Chaises");
    AddRubricToReport("Family", family.bytes, handle->pProvider->GetEngineParams());
    report.Start();
    EXPECT_EQ(report.Play(1), 1);
    report.Cancel();
    EXPECT_TRUE(report.IsCanceled());
    afterCancel = report.Play(1);
    end = report.End();
    return 0;
  });
  EXPECT_EQ(afterCancel, 0);
  EXPECT_EQ(end, 0);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(m_deleted, 1);
  EXPECT_FALSE(QFile::exists(pdf));
  EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("liste.xml")});
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  EXPECT_EQ(m_notified, 1);
}

TEST_F(Plandor, IsUsingFieldOnlyForTheModelsFields) {
  const QString model = Write(QStringLiteral("liste.xml"), kListModel);
  Provider* provider = Pdf(model, Path(QStringLiteral("x.pdf")));
  Run(provider, [&](SReport* handle) {
    TReport& report = *handle->pReport;
    EXPECT_FALSE(report.IsUsingField("Family.Code"));  // before Start: no model yet
    report.Start();
    const std::pair<const char*, bool> cases[] = {
        {"Family.Code", true},   {"family.label", true}, {"Sample.Name", true}, {"Sample.Code", true},
        {"Family.Libelle", false}, {"Article.Code", false}, {"Family", false}, {"Page", false},
    };
    for (const auto& [field, used] : cases) EXPECT_EQ(report.IsUsingField(field), used) << field;
    return 0;
  });
  EXPECT_EQ(m_deleted, 1);
}

// The bytes of a rubric that the model's fields read: Family.Code from 0
// (6 bytes), Family.Label from 6.
TEST_F(Plandor, IsUsingBytesOfTheModelsFields) {
  const QString model = Write(QStringLiteral("liste.xml"), kListModel);
  Provider* provider = Pdf(model, Path(QStringLiteral("x.pdf")));
  Run(provider, [&](SReport* handle) {
    TReport& report = *handle->pReport;
    EXPECT_FALSE(report.IsUsingBytes("Family", 0, 1));  // before Start: no model yet
    report.Start();
    const struct {
      const char* rubric;
      int offset, size;
      bool used;
    } cases[] = {
        {"Family", 0, 1, true},   {"family", 5, 1, true},     {"Family", 6, 1, true},   {"Family", 200, 10, false},
        {"Family", -10, 10, false}, {"Family", -10, 11, true}, {"Article", 0, 100, false}, {"Famil", 0, 100, false},
    };
    for (const auto& c : cases)
      EXPECT_EQ(report.IsUsingBytes(c.rubric, c.offset, c.size), c.used) << c.rubric << " " << c.offset << " " << c.size;
    return 0;
  });
  EXPECT_EQ(m_deleted, 1);
}

TEST_F(Plandor, SectionMissingFromTheModelPrintsNothing) {
  const QString model = Write(QStringLiteral("liste.xml"), kListModel);
  const QString pdf = Path(QStringLiteral("manque.pdf"));
  Provider* provider = Pdf(model, pdf);
  provider->SetTraceOutput(FromQString(Path(QStringLiteral("trace.txt"))));
  int missing = -1;
  EXPECT_EQ(Run(provider,
                [&](SReport* handle) {
                  TReport& report = *handle->pReport;
                  report.Start();
                  missing = report.Play(7);
                  report.ReplaceSection(9, 2);  // a replaced section plays its replacement
                  report.Play(9);
                  return report.End();
                }),
            1);
  EXPECT_EQ(missing, 1);
  EXPECT_EQ(PdfText(pdf), QStringLiteral("Liste des familles\nFin de liste\nPage 1"));
  EXPECT_EQ(ReadText(Path(QStringLiteral("trace.txt"))), QStringLiteral("7\t-\n2\tFin de liste\n"));
}

TEST_F(Plandor, ThreeRunsInOneCompositeDocumentMakeOnePdf) {
  const QString model = Write(QStringLiteral("liste.xml"), kListModel);
  const QString pdf = Path(QStringLiteral("ensemble.pdf"));
  CompositeDoc composite;
  composite.StartNew();
  composite.LockAll();
  bool complete = false;
  for (int run = 1; run <= 3; ++run) {
    Provider* provider = Pdf(model, pdf);
    Attach(provider, pdf, &complete);
    EXPECT_EQ(Run(
                  provider,
                  [&](SReport* handle) {
                    TReport& report = *handle->pReport;
                    Family family("", "");
                    AddRubricToReport("Family", family.bytes, handle->pProvider->GetEngineParams());
                    report.Start();
                    for (int page = 0; page < run; ++page) {
                      if (page) report.StartPage();
                      family = Family(QStringLiteral("R%1").arg(run).toLatin1().constData(),
                                      QStringLiteral("page %1").arg(page + 1).toLatin1().constData());
                      report.Play(1);
                    }
                    return report.End();
                  },
                  &composite),
              1);
    EXPECT_FALSE(QFile::exists(pdf));
    QCoreApplication::processEvents();
    EXPECT_EQ(m_notified, 0);  // the jobs end with the output
  }
  EXPECT_EQ(m_deleted, 3);
  EXPECT_EQ(composite.GetPageCount(), 6);
  composite.UnlockAll();
  EXPECT_TRUE(composite.Close());
  EXPECT_EQ(PdfText(pdf).count(QStringLiteral("Liste des familles")), 6);
  QStringList rows;
  for (const QString& line : PdfText(pdf).split(u'\n'))
    if (line.startsWith(u'R')) rows << line;
  EXPECT_EQ(rows, (QStringList{"R1 page 1", "R2 page 1", "R2 page 2", "R3 page 1", "R3 page 2", "R3 page 3"}));
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  EXPECT_EQ(m_notified, 3);
  EXPECT_TRUE(complete);
  EXPECT_FALSE(composite.Close());  // closed once
}

TEST_F(Plandor, RunsFailingOrRefusedDeleteTheProviderAndNotifyOnce) {
  const QString model = Write(QStringLiteral("liste.xml"), kListModel);
  struct Case {
    const char* name;
    std::function<void(SPrintBase&)> set;
    ReportCallback callback;
  };
  const ReportCallback complete = [](SReport* handle) {
    handle->pReport->Start();
    handle->pReport->Play(2);
    return handle->pReport->End();
  };
  const Case cases[] = {
      {"fax printer", [](SPrintBase& p) { p.SetOutputKind(0), p.SetPrinterId(2); }, complete},
      {"fax recipient", [](SPrintBase& p) { p.GetFaxRecipients().push_back("0102030405"); }, complete},
      {"no model", [](SPrintBase& p) { p.SetModelPath("/nowhere/model.xml"); }, complete},
      {"nothing played", [](SPrintBase&) {}, [](SReport*) { return 0; }},
      {"no End", [](SPrintBase&) {}, [](SReport* h) { return h->pReport->Start() + h->pReport->Play(2); }},
      {"printer without queue",
       [](SPrintBase& p) {
         p.SetOutputKind(0), p.SetPrinterId(ZelkPrn::kPrinterLabels);
         ZelkPrn::SetDeviceName(ZelkPrn::kPrinterLabels, "plandor-nulle-part");
       },
       complete},
      {"unwritable PDF", [](SPrintBase& p) { p.SetPrefOutputPathName("/proc/plandor/x.pdf"); }, complete},
      {"throwing call-back", [](SPrintBase&) {},
       [](SReport* h) -> int {
         h->pReport->Start();
         throw std::runtime_error("report");
       }},
  };
  for (const Case& test : cases) {
    m_deleted = m_notified = 0;
    Provider* provider = Pdf(model, Path(QStringLiteral("refus.pdf")));
    test.set(*provider);
    Attach(provider);
    EXPECT_EQ(Run(provider, test.callback), 0) << test.name;
    EXPECT_EQ(m_deleted, 1) << test.name;
    EXPECT_FALSE(QFile::exists(Path(QStringLiteral("refus.pdf")))) << test.name;
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    EXPECT_EQ(m_notified, 1) << test.name;
  }
  // A provider already in a run is left to that run.
  m_deleted = 0;
  Provider* provider = Pdf(model, Path(QStringLiteral("interne.pdf")));
  int nested = -1, inner = -1;
  EXPECT_EQ(Run(provider,
                [&](SReport* handle) {
                  nested = Run(handle->pProvider, complete);
                  EXPECT_EQ(m_deleted, 0);
                  // Another provider runs inside this run.
                  inner = Run(Pdf(model, Path(QStringLiteral("autre.pdf"))), complete);
                  EXPECT_EQ(m_deleted, 1);
                  return complete(handle);
                }),
            1);
  EXPECT_EQ(nested, 0);
  EXPECT_EQ(inner, 1);
  EXPECT_EQ(m_deleted, 2);
  EXPECT_TRUE(QFile::exists(Path(QStringLiteral("interne.pdf"))));
  EXPECT_TRUE(QFile::exists(Path(QStringLiteral("autre.pdf"))));
  EXPECT_EQ(Run(nullptr, complete), 0);
  Family family("F", "G");
  EXPECT_FALSE(AddRubricToReport("Family", family.bytes, nullptr));
  SPrintBase idle;
  EXPECT_FALSE(AddRubricToReport("Family", family.bytes, idle.GetEngineParams()));
}

TEST_F(Plandor, DamagedModelsAreRefused) {
  Write(QStringLiteral("Modeles/logo.png"), QByteArray());
  const std::pair<const char*, QByteArray> cases[] = {
      {"truncated", QByteArray(kListModel).left(300)},
      {"not a model", "<report/>"},
      {"script", R"(<model><section number="1" height="5"><script>x()</script></section></model>)"},
      {"unknown attribute value", R"(<model><section number="1" height="-5"/></model>)"},
      {"number not a number", R"(<model page-width="abc"/>)"},
      {"infinite", R"(<model margin="inf"/>)"},
      {"section twice", R"(<model><section number="1"/><section number="1"/></model>)"},
      {"section without number", R"(<model><section height="4"/></model>)"},
      {"field reference", R"(<model><section number="1"><text>{Family}</text></section></model>)"},
      {"blank in a field name", R"(<model><section number="1"><text>{Famille.Code article}</text></section></model>)"},
      {"rubric ending in a blank", R"(<model><section number="1"><text>{X/Z .Code}</text></section></model>)"},
      {"two blanks in a rubric", R"(<model><section number="1"><text>{X  Z.Code}</text></section></model>)"},
      {"unclosed reference", R"(<model><section number="1"><text>{Family.Code</text></section></model>)"},
      {"picture outside", R"(<model><section number="1"><picture src="../logo.png"/></section></model>)"},
      {"picture absolute", R"(<model><section number="1"><picture src="/etc/passwd"/></section></model>)"},
      {"picture not an image", R"(<model><section number="1"><picture src="logo.png"/></section></model>)"},
      {"entity", "<!DOCTYPE model [<!ENTITY x \"y\">]><model name=\"&x;\"/>"},
      {"too deep", "<model>" + QByteArray("<a>").repeated(10) + QByteArray("</a>").repeated(10) + "</model>"},
      {"too large", "<model>" + QByteArray(2 << 20, ' ') + "</model>"},
      {"document type", "<!DOCTYPE model><model/>"},
      {"labels without kind", R"(<model><labels columns="3" rows="8" width="70" height="37"/></model>)"},
      {"labels beyond the page", R"(<model kind="label"><labels columns="4" rows="8" width="70" height="37"/></model>)"},
  };
  for (const auto& [name, bytes] : cases) {
    m_deleted = 0;
    const QString model = Write(QStringLiteral("Modeles/abime.xml"), bytes);
    plandor::Model read;
    QString error;
    EXPECT_FALSE(plandor::ReadModel(model, read, &error)) << name;
    EXPECT_FALSE(error.isEmpty()) << name;
    int started = -1;
    Provider* provider = Pdf(model, Path(QStringLiteral("abime.pdf")));
    EXPECT_EQ(Run(provider,
                  [&](SReport* handle) {
                    started = handle->pReport->Start();
                    EXPECT_EQ(handle->pReport->Play(1), 0);
                    return handle->pReport->End();
                  }),
              0)
        << name;
    EXPECT_EQ(started, 0) << name;
    EXPECT_EQ(m_deleted, 1) << name;
    EXPECT_FALSE(QFile::exists(Path(QStringLiteral("abime.pdf")))) << name;
  }
  // A FIFO in the place of a model is refused without waiting for a writer.
  const QString fifo = Path(QStringLiteral("Modeles/tube.xml"));
  ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  plandor::Model read;
  QString error;
  EXPECT_FALSE(plandor::ReadModel(fifo, read, &error));
  EXPECT_FALSE(plandor::ReadModelHead(fifo, read));
}

// A picture that many items name is decoded once; the model's pictures
// together have a bound of pixels, checked before each is decoded.
TEST_F(Plandor, APictureIsDecodedOncePerModelAndThePicturesHaveABoundOfPixels) {
  const int side = 4096;
  QImage mono(side, side, QImage::Format_Mono);  // 2 MB decoded, 16 M pixels
  mono.fill(1);
  QByteArray png;
  QBuffer buffer(&png);
  ASSERT_TRUE(buffer.open(QIODevice::WriteOnly) && mono.save(&buffer, "PNG"));
  const qint64 fit = plandor::ModelLimits::kMaxPicturePixels / (qint64{side} * side);
  QByteArray items, distinct;
  for (int i = 0; i < 12; ++i) items += R"(<picture src="logo.png" w="10" h="10"/>)";
  for (qint64 i = 0; i <= fit; ++i) {
    Write(QStringLiteral("Modeles/logo%1.png").arg(i), png);
    distinct += QByteArray(R"(<picture src="logo)") + QByteArray::number(i) + R"(.png" w="10" h="10"/>)";
  }
  Write(QStringLiteral("Modeles/logo.png"), png);
  plandor::Model read;
  QString error;
  ASSERT_TRUE(plandor::ReadModel(Write(QStringLiteral("Modeles/douze.xml"),
                                       "<model><section number=\"1\">" + items + "</section></model>"),
                                 read, &error))
      << error.toStdString();
  ASSERT_EQ(read.sections.size(), 1u);
  ASSERT_EQ(read.sections[0].items.size(), 12u);
  for (const plandor::ModelItem& item : read.sections[0].items) {
    ASSERT_NE(item.picture, nullptr);
    EXPECT_EQ(item.picture.get(), read.sections[0].items[0].picture.get());
  }
  // As many pictures as the bound holds, then one more.
  const QByteArray last = R"(<picture src="logo)" + QByteArray::number(fit) + R"(.png" w="10" h="10"/>)";
  plandor::Model all;
  EXPECT_TRUE(plandor::ReadModel(
      Write(QStringLiteral("Modeles/toutes.xml"),
            "<model><section number=\"1\">" + QByteArray(distinct).replace(last, "") + "</section></model>"),
      all, &error))
      << error.toStdString();
  plandor::Model more;
  EXPECT_FALSE(plandor::ReadModel(
      Write(QStringLiteral("Modeles/trop.xml"), "<model><section number=\"1\">" + distinct + "</section></model>"),
      more, &error));
  EXPECT_TRUE(error.contains(QStringLiteral("pictures too large in all"))) << error.toStdString();
}

TEST_F(Plandor, CsvExportNeutralisesFormulaCells) {
  const QString model = Write(QStringLiteral("export.xml"), R"(<model family="Tests" name="Export">
    <section number="1"><text>{Family.Code}</text><text>{Family.Label}</text><text>[[{Family.Label}]]</text></section></model>)");
  const QString csv = Path(QStringLiteral("export.csv"));
  auto* provider = new Provider(&m_deleted);
  provider->SetModelPath(FromQString(model));
  provider->SetOutputKind(SPrintBase::kOutputExport);
  provider->SetPrefOutputPathName(FromQString(csv));
  EXPECT_EQ(Run(
                provider,
                [&](SReport* handle) {
                  Family family("", "");
                  AddRubricToReport("Family", family.bytes, handle->pProvider->GetEngineParams());
                  handle->pReport->Start();
                  const std::pair<const char*, const char*> rows[] = {
                      {"A1", "=HYPERLINK(\"x\")"}, {"+1", "@SUM(A1)"}, {"-2+3", "-12,50"}, {"B;2", "plain"}, {"C3", ""},
                  };
                  for (const auto& [code, label] : rows) {
                    family = Family(code, label);
                    handle->pReport->Play(1);
                  }
                  return handle->pReport->End();
                },
                nullptr, 0),
            1);
  // The third cell, a part printed with its field only, is the label or
  // empty.
  EXPECT_EQ(ReadText(csv), QStringLiteral("A1;\"'=HYPERLINK(\"\"x\"\")\";\"'=HYPERLINK(\"\"x\"\")\"\n'+1;'@SUM(A1);'@SUM(A1)\n"
                                          "'-2+3;-12,50;-12,50\n\"B;2\";plain;plain\nC3;;\n"));
}

TEST_F(Plandor, LabelSheetOfThreeByEight) {
  // 3 x 8 labels of 70 x 37.125 mm on A4.
  const QString model = Write(QStringLiteral("etiquettes.xml"), R"(<model family="Tests" name="Etiq" kind="label">
    <labels columns="3" rows="8" width="70" height="37.125"/>
    <section number="1" height="37.125"><text x="5" y="5" w="60" h="6">L{Family.Code}</text>
      <barcode x="5" y="15" w="50" h="15" type="code128" data="{Family.Code}"/></section></model>)");
  const QString pdf = Path(QStringLiteral("etiquettes.pdf"));
  int pages = 0;
  EXPECT_EQ(Run(Pdf(model, pdf),
                [&](SReport* handle) {
                  Family family("", "");
                  AddRubricToReport("Family", family.bytes, handle->pProvider->GetEngineParams());
                  handle->pReport->Start();
                  for (int i = 0; i < 25; ++i) {
                    family = Family(QByteArray::number(i).constData(), "");
                    handle->pReport->Play(1);
                  }
                  const int end = handle->pReport->End();
                  pages = handle->pReport->GetPageCount();
                  return end;
                }),
            1);
  EXPECT_EQ(pages, 2);
  // Where each label's text is: "pdftotext -bbox" gives the words' boxes in points.
  QProcess process;
  process.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
  ASSERT_TRUE(process.waitForFinished(30000));
  const QString html = QString::fromUtf8(process.readAllStandardOutput());
  const QRegularExpression word(QStringLiteral(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)"[^>]*>L(\d+)</word>)re"));
  int found = 0;
  for (auto match = word.globalMatch(html); match.hasNext();) {
    const auto m = match.next();
    const int label = m.captured(3).toInt();
    const int cell = label % 24;
    const double mm = 72.0 / 25.4;
    EXPECT_NEAR(m.captured(1).toDouble(), ((cell % 3) * 70 + 5) * mm, 2.0) << label;
    EXPECT_NEAR(m.captured(2).toDouble(), ((cell / 3) * 37.125 + 5) * mm, 4.0) << label;
    ++found;
  }
  EXPECT_EQ(found, 25);
  EXPECT_EQ(html.count(QStringLiteral("<page ")), 2);
}

TEST_F(Plandor, PreviewShowsTheLaidOutPagesWithBarcodesAndCharts) {
  const QString model = Write(QStringLiteral("apercu.xml"), Utf8(u8R"(<model family="Tests" name="Apercu">
    <section number="1" height="100"><text x="0" y="0" w="100" h="6" if="!cache">{Family.Label}</text>
      <text x="0" y="8" w="100" h="6" if="cache">caché</text>
      <barcode x="0" y="16" w="40" h="40" type="qrcode" data="{Family.Code}"/>
      <chart x="50" y="16" w="120" h="60" type="bar" source="ventes"/></section></model>)"));
  std::unique_ptr<CompositeDoc> shown;
  CompositeDoc::SetPreviewOpener([&](std::unique_ptr<CompositeDoc> document) { shown = std::move(document); });
  auto* provider = new Provider(&m_deleted);
  provider->SetModelPath(FromQString(model));
  EXPECT_EQ(Run(
                provider,
                [&](SReport* handle) {
                  TReport& report = *handle->pReport;
                  Family family("F1", "Visible");
                  AddRubricToReport("Family", family.bytes, handle->pProvider->GetEngineParams());
                  report.Start();
                  plandor::ChartData& chart = report.Charts().Chart("ventes");
                  chart.categories = {QStringLiteral("Jan"), QStringLiteral("Fév")};
                  chart.series = {{QStringLiteral("2026"), {3, 5}}};
                  report.AddCondition("cache", false);
                  report.Play(1);
                  report.SetCondition("cache", true);
                  report.Play(1);
                  report.DelCondition("cache");
                  report.Play(1);
                  return report.End();
                },
                nullptr, 0),
            1);
  ASSERT_TRUE(shown);
  ASSERT_EQ(shown->GetPages().size(), 2u);
  QStringList texts;
  int bars = 0, charts = 0;
  for (const plandor::Page& page : shown->GetPages())
    for (const plandor::PageOp& op : page.ops) {
      if (op.kind == plandor::PageOp::Text) texts << op.text;
      if (op.kind == plandor::PageOp::Bars && !op.bars.empty()) ++bars;
      if (op.kind == plandor::PageOp::Chart) ++charts;
    }
  EXPECT_EQ(texts, (QStringList{QStringLiteral("Visible"), QStringLiteral("caché"), QStringLiteral("Visible")}));
  EXPECT_EQ(bars, 3);
  EXPECT_EQ(charts, 3);
  // The preview view shows them and writes them as a PDF.
  CApView view;
  view.SetDocument(shown.get());
  EXPECT_EQ(view.GetPageCount(), 2);
  EXPECT_NE(view.findChild<QWidget*>(QStringLiteral("page2")), nullptr);
  const QString pdf = Path(QStringLiteral("apercu.pdf"));
  EXPECT_TRUE(view.WritePdf(pdf));
  // The texts, with the chart's own (its categories and series) beside them.
  const QStringList lines = PdfText(pdf).split(u'\n');
  QStringList ours;
  for (const QString& line : lines)
    if (line == u"Visible" || line == QStringLiteral("caché") || line == u"--") ours << line;
  EXPECT_EQ(ours, (QStringList{QStringLiteral("Visible"), QStringLiteral("caché"), QStringLiteral("--"),
                               QStringLiteral("Visible")}));
  EXPECT_TRUE(lines.join(u' ').contains(QStringLiteral("Jan"))) << lines.join(u'|').toStdString();
  // The pages fit the view's width: whole in a view narrower than a page,
  // at their real size in a wider one; a zoom chosen stays whatever the
  // view's size.
  auto pageWidth = [&] {
    auto* page = view.findChild<QLabel*>(QStringLiteral("page1"));
    return page ? page->pixmap().width() : -1;
  };
  auto* area = view.findChild<QScrollArea*>(QStringLiteral("pages"));
  ASSERT_NE(area, nullptr);
  const int real = static_cast<int>(shown->GetPages()[0].width * view.logicalDpiX() / 25.4);
  for (int width : {real / 2, real * 2}) {
    SCOPED_TRACE(width);
    view.resize(width, 600);
    view.show();
    QCoreApplication::processEvents();
    EXPECT_LE(pageWidth(), area->viewport()->width());
    EXPECT_GE(pageWidth(), std::min(real, area->viewport()->width()) * 9 / 10);
    EXPECT_EQ(view.GetZoom() == 100, width > real);
  }
  view.SetZoom(150);
  view.resize(real / 2, 600);
  QCoreApplication::processEvents();
  EXPECT_EQ(view.GetZoom(), 150);
  EXPECT_GT(pageWidth(), real);
}

// A chart list has one graph per chart of the model drawn from its name;
// what the list sets goes to each, a graph set alone keeps its own series,
// and each chart draws its own graph.
TEST_F(Plandor, ChartListsHoldOneGraphPerChartOfTheModel) {
  const QString model = Write(QStringLiteral("graphes.xml"), Utf8(u8R"(<model family="Tests" name="Graphes">
    <section number="1" height="140"><text x="0" y="0" w="100" h="6">{Family.Label}</text>
      <chart x="0" y="10" w="90" h="60" type="bar" source="Graphique Article"/>
      <chart x="100" y="10" w="90" h="60" type="line" source="Graphique Article"/></section>
    <section number="2" height="80"><chart x="0" y="0" w="90" h="60" type="pie" source="Graphique Total"/></section>
    </model>)"));
  const QString plain = Write(QStringLiteral("sansgraphe.xml"), Utf8(u8R"(<model family="Tests" name="Sans">
    <section number="1" height="10"><text x="0" y="0" w="100" h="6">{Family.Label}</text></section></model>)"));
  std::unique_ptr<CompositeDoc> shown;
  CompositeDoc::SetPreviewOpener([&](std::unique_ptr<CompositeDoc> document) { shown = std::move(document); });
  struct Seen {
    bool hasCharts = false, hasArticleList = false, hasFamilyList = true, hasAnyByEmptyName = false;
    int articleGraphs = -1, totalGraphs = -1, unknownGraphs = -1;
  };
  auto play = [&](const QString& path, Seen& seen) {
    auto* provider = new Provider(&m_deleted);
    provider->SetModelPath(FromQString(path));
    return Run(
        provider,
        [&](SReport* handle) {
          TReport& report = *handle->pReport;
          Family family("F1", "Vis");
          AddRubricToReport("Family", family.bytes, handle->pProvider->GetEngineParams());
          report.Start();
          seen.hasCharts = report.HasCharts();
          // By name: the list the model draws, not another.
          seen.hasArticleList = report.HasCharts("Graphique Article");
          seen.hasFamilyList = report.HasCharts("Graphique Famille");
          seen.hasAnyByEmptyName = report.HasCharts(Chaine());
          CChartList& article = report.Charts("Graphique Article");
          CChartList& total = report.Charts("Graphique Total");
          seen.articleGraphs = article.Size();
          seen.totalGraphs = total.Size();
          seen.unknownGraphs = report.Charts("Graphique Famille").Size();
          // A first article, then a second one after KillData: nothing of
          // the first stays.
          article.SetHeader(0, "Premier");
          article.SetValue(20, 0, 9);
          article.SetText(20, "vieux");
          article.KillData();
          article.SetHeader(0, "Chiffre d'affaires");
          article.SetGraphTitle("Article A");
          for (int month = 0; month < 12; ++month) {
            article.SetValue(month, 0, 100 + month);
            article.SetText(month, FromQString(QStringLiteral("M%1").arg(month + 1)));
          }
          for (int i = 0; i < article.Size(); ++i)
            if (article[i].type != u"line") {
              article[i].SetSeriesName(1, QStringLiteral("Marge"));
              for (int month = 0; month < 12; ++month) article[i].SetValue(month, 1, month);
            }
          // Out of bounds: refused, nothing grows.
          article.SetValue(-1, 0, 1);
          article.SetValue(plandor::ChartData::kMaxPoints, 0, 1);
          article.SetValue(0, plandor::ChartData::kMaxSeries, 1);
          article.SetText(-1, "x");
          total.SetHeader(0, "Chiffre d'affaires");
          total.SetValue(1, 0, 5);
          total.SetAnnotation(0, "janvier");
          total.SetAnnotation(1, "février");
          if (!report.Play(1) || !report.Play(2)) return 0;
          return report.End();
        },
        nullptr, 0);
  };
  Seen seen;
  ASSERT_EQ(play(model, seen), 1) << LastReportError().GetString();
  EXPECT_TRUE(seen.hasCharts);
  EXPECT_TRUE(seen.hasArticleList);
  EXPECT_FALSE(seen.hasFamilyList);
  EXPECT_TRUE(seen.hasAnyByEmptyName);
  EXPECT_EQ(seen.articleGraphs, 2);
  EXPECT_EQ(seen.totalGraphs, 1);
  EXPECT_EQ(seen.unknownGraphs, 0);
  ASSERT_TRUE(shown);
  std::vector<std::shared_ptr<const plandor::ChartData>> charts;
  for (const plandor::Page& page : shown->GetPages())
    for (const plandor::PageOp& op : page.ops)
      if (op.kind == plandor::PageOp::Chart) charts.push_back(op.chart);
  ASSERT_EQ(charts.size(), 3u);
  const plandor::ChartData& bar = *charts[0];
  const plandor::ChartData& line = *charts[1];
  const plandor::ChartData& pie = *charts[2];
  EXPECT_EQ(bar.type, u"bar");
  EXPECT_EQ(line.type, u"line");
  EXPECT_EQ(pie.type, u"pie");
  for (const plandor::ChartData* graph : {&bar, &line}) {
    EXPECT_EQ(graph->title, u"Article A");
    EXPECT_EQ(graph->PointCount(), 12u);
    EXPECT_EQ(graph->PointLabel(0), u"M1");
    EXPECT_EQ(graph->PointLabel(11), u"M12");
    ASSERT_FALSE(graph->series.empty());
    EXPECT_EQ(graph->series[0].first, QStringLiteral("Chiffre d'affaires"));
    EXPECT_EQ(graph->series[0].second.size(), 12u);
    EXPECT_EQ(graph->series[0].second[11], 111);
  }
  ASSERT_EQ(bar.series.size(), 2u);
  EXPECT_EQ(bar.series[1].first, u"Marge");
  EXPECT_EQ(bar.series[1].second[5], 5);
  EXPECT_EQ(line.series.size(), 1u);
  // Points not set are 0; a point without text is labelled by its annotation.
  EXPECT_EQ(pie.series[0].second, (std::vector<double>{0, 5}));
  EXPECT_EQ(pie.PointLabel(1), QStringLiteral("février"));
  // The chart's labels reach the printed page.
  const QString pdf = Path(QStringLiteral("graphes.pdf"));
  CApView view;
  view.SetDocument(shown.get());
  ASSERT_TRUE(view.WritePdf(pdf));
  const QString text = PdfText(pdf);
  EXPECT_TRUE(text.contains(QStringLiteral("Article A"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("février"))) << text.toStdString();
  // A model without charts: the same calls, every list empty.
  shown.reset();
  Seen none;
  ASSERT_EQ(play(plain, none), 1) << LastReportError().GetString();
  EXPECT_FALSE(none.hasCharts);
  EXPECT_FALSE(none.hasArticleList);
  EXPECT_FALSE(none.hasAnyByEmptyName);
  EXPECT_EQ(none.articleGraphs, 0);
  EXPECT_EQ(none.totalGraphs, 0);
}

TEST_F(Plandor, ModelLibraryKeepsIdsOverRefresh) {
  auto model = [](const char* family, const char* name, const char* extra = "") {
    return QByteArray("<model family=\"") + family + "\" name=\"" + name + "\" " + extra + "/>";
  };
  Write(QStringLiteral("Modeles/a.xml"), model("Articles!Liste", "Standard"));
  Write(QStringLiteral("Modeles/b.xml"), model("Articles!Liste", "Court"));
  Write(QStringLiteral("Modeles/etiq/c.xml"),
        R"(<model family="Articles!Etiquettes" name="Planche" kind="label">
        <labels columns="3" rows="8" width="70" height="37"/></model>)");
  Write(QStringLiteral("Modeles/d.xml"), model("Articles!Liste", "Suisse", "country=\"CH\""));
  Write(QStringLiteral("Modeles/e.xml"), Utf8(u8R"(<model family="Articles!Liste" name="Aperçu" preview-only="1" muid="77"/>)"));
  Write(QStringLiteral("Modeles/f.xml"), "<model family=\"Articles!Liste\" name=\"Abîmé\"");
  ObjLib library(FromQString(m_dir.path()), "FR");
  auto names = library.GetListeModele("articles!liste");
  ASSERT_TRUE(names);
  EXPECT_EQ(*names, (std::vector<Chaine>{"Aperçu", "Court", "Standard"}));
  EXPECT_EQ(library.GetListeModele("Inconnu"), nullptr);
  EXPECT_EQ(library.GetPath("Articles!Liste", "standard"), FromQString(Path(QStringLiteral("Modeles/a.xml"))));
  EXPECT_TRUE(library.GetPath("Articles!Liste", "Suisse").IsEmpty());
  EXPECT_TRUE(library.IsForPreview("Articles!Liste", "Aperçu"));
  EXPECT_TRUE(library.IsEtiquette("Articles!Etiquettes", "Planche"));
  EXPECT_FALSE(library.IsEtiquette("Articles!Liste", "Standard"));
  EXPECT_FALSE(library.IsForPreview("Articles!Liste", "Court"));
  EXPECT_EQ(library.GetMUID("Articles!Liste", "Aperçu"), 77u);
  const uint64_t standard = library.GetMUID("Articles!Liste", "Standard");
  const uint64_t court = library.GetMUID("Articles!Liste", "Court");
  EXPECT_NE(standard, 0u);
  EXPECT_NE(standard, court);

  // Models added, removed and changed: the others keep their ids.
  QFile::remove(Path(QStringLiteral("Modeles/b.xml")));
  Write(QStringLiteral("Modeles/0.xml"), model("Articles!Liste", "Nouveau"));
  Write(QStringLiteral("Modeles/a.xml"), model("Articles!Liste", "Standard", "margin=\"5\""));
  library.Refresh();
  EXPECT_EQ(library.GetMUID("Articles!Liste", "Standard"), standard);
  EXPECT_FALSE(library.MUIDExist(court));
  EXPECT_TRUE(library.MUIDExist(library.GetMUID("Articles!Liste", "Nouveau")));
  Chaine family, name;
  ASSERT_TRUE(library.GetModeleInfos(standard, family, name));
  EXPECT_EQ(family, "Articles!Liste");
  EXPECT_EQ(name, "Standard");
  EXPECT_FALSE(library.GetModeleInfos(court, family, name));
  // The same ids in another library on the same folder.
  EXPECT_EQ(ObjLib(FromQString(m_dir.path()), "FR").GetMUID("Articles!Liste", "Standard"), standard);
}

TEST_F(Plandor, LogicalPrintersMapToQueues) {
  ZelkPrn::DeclarePrinter(ZelkPrn::kPrinterInvoice, "Imprimante Facture");
  ZelkPrn::DeclarePrinter(ZelkPrn::kPrinterPdf, "Convertisseur PDF");
  ASSERT_NE(ZelkPrn::GetEPrinter(ZelkPrn::kPrinterInvoice), nullptr);
  EXPECT_EQ(ZelkPrn::GetEPrinter(ZelkPrn::kPrinterInvoice)->GetDisplayName(), "Imprimante Facture");
  EXPECT_EQ(ZelkPrn::GetEPrinter(99), nullptr);
  const std::vector<int> ids = ZelkPrn::GetPrintersID();
  EXPECT_NE(std::find(ids.begin(), ids.end(), int(ZelkPrn::kPrinterPdf)), ids.end());
  const Chaine fallback = ZelkPrn::GetDeviceName(ZelkPrn::kPrinterInvoice);  // the default printer's, if any
  ZelkPrn::SetDeviceName(ZelkPrn::kPrinterInvoice, "factures");
  EXPECT_EQ(ZelkPrn::GetEPrinter(ZelkPrn::kPrinterInvoice)->GetDeviceName(), "factures");
  ZelkPrn::SetDeviceName(ZelkPrn::kPrinterPdf, "pdf");
  EXPECT_TRUE(ZelkPrn::GetDeviceName(ZelkPrn::kPrinterPdf).IsEmpty());  // the PDF converter has no queue
  // A queue that no longer exists is forgotten: the printer goes back to the default one.
  EXPECT_GE(ZelkPrn::SetupPrinters(-1, nullptr), 2);
  EXPECT_EQ(ZelkPrn::GetDeviceName(ZelkPrn::kPrinterInvoice), fallback);
  EXPECT_FALSE(ZelkPrn::HasOption(ZelkPrn::kOptionAskPrinter));
  ZelkPrn::SetOption(ZelkPrn::kOptionAskPrinter, true);
  EXPECT_TRUE(ZelkPrn::HasOption(ZelkPrn::kOptionAskPrinter));
  ZelkPrn::SetOption(ZelkPrn::kOptionAskPrinter, false);
  EXPECT_FALSE(ZelkPrn::HasOption(ZelkPrn::kOptionAskPrinter));
  EXPECT_TRUE(PrnControl::CanCloseApp());
  EXPECT_TRUE(PrnControl::CanCloseFolder());
}

// The set-up the user opens lists the declared printers (not the PDF
// converter) with their queues; OK keeps the queue chosen, Cancel nothing.
TEST_F(Plandor, PrinterSetupShowsThePrintersAndKeepsTheChoiceOnOk) {
  ZelkPrn::DeclarePrinter(ZelkPrn::kPrinterInvoice, "Imprimante Facture");
  ZelkPrn::DeclarePrinter(ZelkPrn::kPrinterPdf, "Convertisseur PDF");
  ZelkPrn::SetDeviceName(ZelkPrn::kPrinterInvoice, Chaine());
  const Chaine fallback = ZelkPrn::GetDeviceName(ZelkPrn::kPrinterInvoice);
  // Picks a queue as the user would; the print system of the tests may
  // have none, so the choice is added to the list first.
  auto choose = [](QWidget* dialog, bool ok) {
    auto* invoice = dialog->findChild<QComboBox*>(QStringLiteral("ctlQueue11"));
    EXPECT_TRUE(invoice);
    EXPECT_FALSE(dialog->findChild<QComboBox*>(QStringLiteral("ctlQueue4")));
    if (invoice) {
      EXPECT_EQ(invoice->currentIndex(), 0);
      invoice->addItem(QStringLiteral("bureau"), QStringLiteral("bureau"));
      invoice->setCurrentIndex(invoice->count() - 1);
    }
    auto* buttons = dialog->findChild<QDialogButtonBox*>();
    ASSERT_TRUE(buttons);
    buttons->button(ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
  };
  OnNextModal([&](QWidget* dialog) { choose(dialog, false); });
  EXPECT_EQ(ZelkPrn::ShowSetup(nullptr), 0);
  EXPECT_EQ(ZelkPrn::GetDeviceName(ZelkPrn::kPrinterInvoice), fallback);
  OnNextModal([&](QWidget* dialog) { choose(dialog, true); });
  EXPECT_EQ(ZelkPrn::ShowSetup(nullptr), 1);
  EXPECT_EQ(ZelkPrn::GetDeviceName(ZelkPrn::kPrinterInvoice), "bureau");
  ZelkPrn::SetDeviceName(ZelkPrn::kPrinterInvoice, Chaine());
}

TEST_F(Plandor, DesignerIsNotAvailable) {
  EQuilvex designer("Korvane");
  designer.SetDico("dico.dic");
  designer.SetFolder(FromQString(m_dir.path()), -1);
  designer.SetFamille("Articles!Liste");
  designer.SetModele("Standard");
  EXPECT_EQ(designer.Run(), 0);
}

}  // namespace

namespace {

// Numbers written with their decimals, blank when zero with "z", items
// shown on a field that is neither empty nor zero; fields that hold no
// number stay as they are.
TEST_F(Plandor, NumberFormatsAndFieldConditions) {
  const QString model = Write(QStringLiteral("formats.xml"), Utf8(u8R"(<model family="Tests!Formats" name="F" margin="10">
  <section number="1" height="7">
    <text x="0" y="0" w="60" h="6">[{Family.Label:2}]</text>
    <text x="60" y="0" w="60" h="6">[{Family.Label:0z}]</text>
    <text x="120" y="0" w="60" h="6" if="{Family.Label}">shown</text>
    <text x="150" y="0" w="40" h="6" if="!{Family.Label}">hidden</text>
  </section>
  <section number="2" height="7">
    <text x="0" y="0" w="190" h="6">Tralon[[ - Label {Family.Label}]][[ - Code {Family.Code}]] ]]</text>
  </section>
</model>
)"));
  struct Case {
    const char* label;
    const char* line;
  };
  struct FormatCase : Case {
    bool french;
  };
  // A French dossier's numbers print as its screens show them.
  const FormatCase cases[] = {
      {{"3.776", "[3.78] [4] shown"}, false},   {{"0", "[0.00] [] hidden"}, false},
      {{"-0.001", "[0.00] [] shown"}, false},   {{"Chaises", "[Chaises] [Chaises] shown"}, false},
      {{"", "[] [] hidden"}, false},            {{"1234.5", "[1234.50] [1235] shown"}, false},
      {{"3.776", "[3,78] [4] shown"}, true},    {{"-0.001", "[0,00] [] shown"}, true},
      {{"1234.5", "[1234,50] [1235] shown"}, true},
  };
  for (const FormatCase& c : cases) {
    SCOPED_TRACE(std::string(c.label) + (c.french ? " (French formats)" : ""));
    std::optional<FrenchFormats> formats;
    if (c.french) formats.emplace();
    const QString pdf = Path(QStringLiteral("formats.pdf"));
    EXPECT_EQ(Run(Pdf(model, pdf),
                  [&](SReport* handle) {
                    Family family("F1", c.label);
                    AddRubricToReport("Family", family.bytes, handle->pProvider->GetEngineParams());
                    handle->pReport->Start();
                    handle->pReport->Play(1);
                    return handle->pReport->End();
                  }),
              1);
    EXPECT_EQ(PdfText(pdf), QString::fromLatin1(c.line));
  }
  // A "[[...]]" part is printed with its fields only: no label without
  // its value; "]]" outside such a part is a text.
  for (const auto& [label, line] : std::initializer_list<std::pair<const char*, const char*>>{
           {"Chaises", "Tralon - Label Chaises - Code F1 ]]"}, {"", "Tralon - Code F1 ]]"}}) {
    SCOPED_TRACE(label);
    const QString pdf = Path(QStringLiteral("groups.pdf"));
    EXPECT_EQ(Run(Pdf(model, pdf),
                  [&](SReport* handle) {
                    Family family("F1", label);
                    AddRubricToReport("Family", family.bytes, handle->pProvider->GetEngineParams());
                    handle->pReport->Start();
                    handle->pReport->Play(2);
                    return handle->pReport->End();
                  }),
              1);
    EXPECT_EQ(PdfText(pdf), QString::fromLatin1(line));
  }
  // A format or a condition the reader does not know refuses the model.
  for (const char8_t* item : {u8R"(<text x="0" y="0" w="9" h="6">{Family.Label:x}</text>)",
                              u8R"(<text x="0" y="0" w="9" h="6">{Family.Label:12}</text>)",
                              u8R"(<text x="0" y="0" w="9" h="6" if="{Family}">a</text>)",
                              u8R"(<text x="0" y="0" w="9" h="6">[[a [[{Family.Label}]] ]]</text>)",
                              u8R"(<text x="0" y="0" w="9" h="6">[[a {Family.Label}</text>)"}) {
    plandor::Model read;
    QString error;
    EXPECT_FALSE(plandor::ReadModelBytes(Utf8(u8R"(<model family="T" name="F"><section number="1" height="7">)") +
                                             Utf8(item) + "</section></model>",
                                         m_dir.path(), read, &error));
    EXPECT_FALSE(error.isEmpty());
  }
}

// A run that plays no section still prints its page's parts; a run that
// cannot write its file says why, and the next run that succeeds says
// nothing.
TEST_F(Plandor, PagePartsWithoutSectionsAndTheReasonOfAFailure) {
  const QString model = Write(QStringLiteral("page.xml"), Utf8(u8R"(<model family="Tests!Page" name="P" margin="10">
  <header height="10"><text x="0" y="0" w="190" h="8">Haut {Family.Code}</text></header>
  <footer height="8"><text x="0" y="0" w="190" h="6">Bas</text></footer>
</model>
)"));
  auto startAndEnd = [](SReport* handle) {
    Family family("F7", "");
    AddRubricToReport("Family", family.bytes, handle->pProvider->GetEngineParams());
    handle->pReport->Start();
    return handle->pReport->End();
  };
  const QString missing = Path(QStringLiteral("absent/page.pdf"));
  EXPECT_EQ(Run(Pdf(model, missing), startAndEnd), 0);
  EXPECT_FALSE(QFile::exists(missing));
  EXPECT_TRUE(ToQString(LastReportError()).contains(missing)) << LastReportError().GetString();
  const QString pdf = Path(QStringLiteral("page.pdf"));
  EXPECT_EQ(Run(Pdf(model, pdf), startAndEnd), 1);
  EXPECT_EQ(PdfText(pdf), QStringLiteral("Haut F7\nBas"));
  EXPECT_TRUE(LastReportError().IsEmpty());
}

}  // namespace
