// Batch printing: order files read, queued, dispatched to the print
// routine and removed once every ordered document's job has ended.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <fcntl.h>
#include <utime.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstring>
#include <string>
#include <vector>

#include "framework/plandor/Plandor.h"
#include "framework/qt/QtText.h"
#include "reports/batch/CPrintBatchEngine.h"
#include "reports/documents/PrintDocumentList.h"

namespace {

CPrintBatchFile Read(const char* xml) {
  CPrintBatchFile file;
  file.ReadBatchPrintBytes(xml, std::strlen(xml), Chaine("/x/order.xml"));
  return file;
}

TEST(BatchOrderFile, AttributesDefaultsAndRanges) {
  {
    const CPrintBatchFile file = Read(R"(<tqprintbatch><doc type="20" prefixe="ABCD"/></tqprintbatch>)");
    ASSERT_TRUE(file.IsValid());
    ASSERT_EQ(file.GetDocs().size(), 1u);
    const CPrintBatchFile::Doc& doc = file.GetDocs()[0];
    EXPECT_EQ(doc.type, 20);
    EXPECT_STREQ(doc.prefix, "ABC");
    EXPECT_EQ(doc.number, 0u);
    EXPECT_EQ(doc.copies, -1);
    EXPECT_EQ(doc.printerId, 0);
    EXPECT_TRUE(doc.IsValid());
    EXPECT_FALSE(file.IsCloseOrder());
    EXPECT_EQ(file.GetRemaining(), 1);
  }
  {
    const CPrintBatchFile file = Read(R"(<tqprintbatch><doc numero="7"/></tqprintbatch>)");
    ASSERT_EQ(file.GetDocs().size(), 1u);
    EXPECT_EQ(file.GetDocs()[0].type, 255);
    EXPECT_FALSE(file.GetDocs()[0].IsValid());
    EXPECT_EQ(file.GetRemaining(), 0);
  }
  EXPECT_TRUE(Read(R"(<tqprintbatch action="CLOSE"><doc type="23" numero="1"/></tqprintbatch>)").IsCloseOrder());
  // The root's name counts its case; a broken file is no order file.
  EXPECT_FALSE(Read(R"(<TQPrintBatch><doc type="23" numero="1"/></TQPrintBatch>)").IsValid());
  EXPECT_FALSE(Read(R"(<tqprintbatch><doc type="23")").IsValid());
  // Values out of range: the doc is kept but never printed.
  struct Case {
    const char* xml;
    bool printable;
  };
  const Case cases[] = {
      {R"(<tqprintbatch><doc type="23" numero="2147483647" nbex="99" printerid="-1"/></tqprintbatch>)", true},
      {R"(<tqprintbatch><doc type="23" numero="2147483648"/></tqprintbatch>)", false},
      {R"(<tqprintbatch><doc type="23" numero="4294967297"/></tqprintbatch>)", false},
      {R"(<tqprintbatch><doc type="23" numero="-1"/></tqprintbatch>)", false},
      {R"(<tqprintbatch><doc type="23" numero="1" nbex="0"/></tqprintbatch>)", false},
      {R"(<tqprintbatch><doc type="23" numero="1" nbex="100"/></tqprintbatch>)", false},
      {R"(<tqprintbatch><doc type="256" numero="1"/></tqprintbatch>)", false},
      {R"(<tqprintbatch><doc type="23" numero="1" printerid="99999999999"/></tqprintbatch>)", false},
  };
  for (const Case& c : cases) {
    const CPrintBatchFile file = Read(c.xml);
    ASSERT_TRUE(file.IsValid()) << c.xml;
    EXPECT_EQ(file.GetDocs()[0].IsValid(), c.printable) << c.xml;
    EXPECT_EQ(file.GetRefused().empty(), c.printable) << c.xml;
  }
}

class BatchEngine : public ::testing::Test {
 protected:
  struct Printed {
    int type;
    std::string prefix;
    int32_t number;
    int copies;
    std::string model;
    int printer;
  };

  void SetUp() override {
    ASSERT_TRUE(m_dir.isValid());
    m_folder = m_dir.filePath(QStringLiteral("ordres"));
    ASSERT_TRUE(QDir().mkpath(m_folder));
    ::chmod(QFile::encodeName(m_folder).constData(), 0700);
    m_dossier = m_dir.filePath(QStringLiteral("Boutique.fenk"));
    QFile dossier(m_dossier);
    ASSERT_TRUE(dossier.open(QIODevice::WriteOnly));
    m_services.tick = [this] { return m_tick; };
    m_services.now = [this] { return m_now; };
    m_services.isDossierOpen = [this] { return m_open; };
    m_services.currentDossierPath = [this] { return m_open ? FromQString(m_openPath) : Chaine(); };
    m_services.knownDossiers = [this] {
      return std::vector<CPrintBatchEngine::KnownDossier>{{FromQString(m_dossier), 42}};
    };
    m_services.openDossier = [this](const Chaine& path) {
      ++m_opened;
      m_open = true;
      m_openPath = ToQString(path);
      return true;
    };
    m_services.closeDossier = [this] {
      ++m_closed;
      m_open = false;
    };
    m_services.canCloseFolder = [] { return true; };
    m_services.print = [this](int type, const uint8_t* block, int copies, const Chaine& model, int printer,
                              EIdlePrintMessage* notification) {
      int32_t number = 0;
      std::memcpy(&number, block + 4, 4);
      m_printed.push_back({type, std::string(reinterpret_cast<const char*>(block), strnlen(reinterpret_cast<const char*>(block), 4)),
                           number, copies, model.GetString(), printer});
      notification->AddRef();
      m_pending.push_back(notification);
      return true;
    };
    m_services.log = [this](const Chaine& text) { m_log.push_back(text.GetString()); };
    m_services.removeFile = [this](const Chaine& path) {
      return !m_refuseRemoval && QFile::remove(ToQString(path));
    };
  }
  void TearDown() override {
    for (EIdlePrintMessage* notification : m_pending) notification->Release();
  }

  // An order file written `age` milliseconds before the engine's clock.
  QString Order(const char* name, const QByteArray& xml, int64_t age = 5000) {
    const QString path = QDir(m_folder).filePath(QString::fromLatin1(name));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(xml);
    file.close();
    struct timespec times[2];
    times[0].tv_sec = times[1].tv_sec = static_cast<time_t>((m_now - age) / 1000);
    times[0].tv_nsec = times[1].tv_nsec = static_cast<long>(((m_now - age) % 1000) * 1000000);
    utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0);
    return path;
  }
  // The end of the print job of the `i`th dispatched document.
  void End(size_t i) { m_pending[i]->OnIdleMessage(); }
  // One idle step `seconds` later.
  void Step(CPrintBatchEngine& engine, uint32_t seconds = 5) {
    m_tick += seconds * 1000;
    m_now += seconds * 1000;
    engine.OnIdle();
  }

  QTemporaryDir m_dir;
  QString m_folder, m_dossier, m_openPath;
  CPrintBatchEngine::Services m_services;
  uint32_t m_tick = 1000;
  int64_t m_now = 1'800'000'000'000;
  bool m_open = false;
  bool m_refuseRemoval = false;
  int m_opened = 0, m_closed = 0;
  std::vector<Printed> m_printed;
  std::vector<EIdlePrintMessage*> m_pending;
  std::vector<std::string> m_log;
};

TEST_F(BatchEngine, ThreeDocsPrintedInOneStepAndTheFileDeletedAtTheThirdEnd) {
  m_open = true;
  m_openPath = m_dossier;
  const QString path = Order("a.xml", R"(<tqprintbatch>
      <doc type="23" prefixe="FA" numero="1" nbex="2" printerid="11" modele="Facture@Std"/>
      <doc type="22" prefixe="BL" numero="2"/>
      <doc type="20" prefixe="DE" numero="3"/>
    </tqprintbatch>)");
  CPrintBatchEngine engine(5, FromQString(m_folder), m_services);
  Step(engine);
  ASSERT_EQ(m_printed.size(), 3u);
  EXPECT_EQ(m_printed[0].type, 23);
  EXPECT_EQ(m_printed[0].prefix, "FA");
  EXPECT_EQ(m_printed[0].number, 1);
  EXPECT_EQ(m_printed[0].copies, 2);
  EXPECT_EQ(m_printed[0].model, "Facture@Std");
  EXPECT_EQ(m_printed[0].printer, 11);
  EXPECT_EQ(m_printed[1].copies, -1);
  EXPECT_EQ(m_printed[1].printer, 0);
  EXPECT_FALSE(engine.AreAllJobsEnded());
  // In any order; the file goes at the third end only.
  End(2);
  End(0);
  EXPECT_TRUE(QFile::exists(path));
  End(1);
  EXPECT_FALSE(QFile::exists(path));
  EXPECT_FALSE(QDir(m_folder).exists(QStringLiteral("Erreurs/a.xml")));
  EXPECT_TRUE(engine.AreAllJobsEnded());
  Step(engine);
  EXPECT_EQ(engine.GetQueueSize(), 0);
  EXPECT_EQ(m_printed.size(), 3u);
}

TEST_F(BatchEngine, ADocThatCannotBePrintedKeepsItsOrderInTheErrorFolder) {
  m_open = true;
  m_openPath = m_dossier;
  const QString path = Order("k.xml", R"(<tqprintbatch>
      <doc type="23" prefixe="FA" numero="1"/>
      <doc numero="7"/>
    </tqprintbatch>)");
  CPrintBatchEngine engine(5, FromQString(m_folder), m_services);
  Step(engine);
  ASSERT_EQ(m_printed.size(), 1u);  // the doc without a type is skipped
  End(0);
  EXPECT_FALSE(QFile::exists(path));
  EXPECT_TRUE(QDir(m_folder).exists(QStringLiteral("Erreurs/k.xml")));
}

TEST_F(BatchEngine, AnOrderOfPrintableDocsIsDeletedOnceAllEnded) {
  m_open = true;
  m_openPath = m_dossier;
  const QString path = Order("b.xml", R"(<tqprintbatch><doc type="23" prefixe="FA" numero="1"/></tqprintbatch>)");
  CPrintBatchEngine engine(5, FromQString(m_folder), m_services);
  Step(engine);
  ASSERT_EQ(m_printed.size(), 1u);
  // The dossier closed while the job runs: the order waits for its end.
  m_open = false;
  Step(engine);
  EXPECT_TRUE(QFile::exists(path));
  End(0);
  EXPECT_FALSE(QFile::exists(path));
  EXPECT_FALSE(QDir(m_folder).exists(QStringLiteral("Erreurs/b.xml")));
  // A late second notice of the same job changes nothing.
  End(0);
  Step(engine);
  EXPECT_EQ(engine.GetQueueSize(), 0);
}

TEST_F(BatchEngine, FrequencyDelaysTheFirstReadAndZeroReadsNothing) {
  m_open = true;
  Order("c.xml", R"(<tqprintbatch><doc type="23" prefixe="FA" numero="1"/></tqprintbatch>)");
  CPrintBatchEngine engine(5, FromQString(m_folder), m_services);
  Step(engine, 4);
  EXPECT_EQ(engine.GetQueueSize(), 0);
  Step(engine, 1);
  EXPECT_EQ(engine.GetQueueSize(), 1);

  CPrintBatchEngine off(0, FromQString(m_folder), m_services);
  EXPECT_FALSE(off.IsActive());
  Step(off, 100);
  EXPECT_EQ(off.GetQueueSize(), 0);
  EXPECT_TRUE(off.AreAllJobsEnded());

  // The largest frequency does not overflow into an early poll; a tick
  // that wrapped pulls the last poll back.
  CPrintBatchEngine slow(UINT32_MAX, FromQString(m_folder), m_services);
  Step(slow, 3600);
  EXPECT_EQ(slow.GetQueueSize(), 0);
  m_tick = 10;
  CPrintBatchEngine wrapped(1, FromQString(m_folder), m_services);
  m_tick = 5;
  wrapped.PollBatchPrintFolder();  // pulled back to 5
  EXPECT_EQ(wrapped.GetQueueSize(), 0);
  m_tick = 1005;
  wrapped.PollBatchPrintFolder();
  EXPECT_EQ(wrapped.GetQueueSize(), 1);
}

TEST_F(BatchEngine, AFileModifiedInTheLastSecondWaitsForTheNextPoll) {
  m_open = true;
  CPrintBatchEngine engine(1, FromQString(m_folder), m_services);
  Order("d.xml", R"(<tqprintbatch><doc type="23" prefixe="FA" numero="1"/></tqprintbatch>)", -1000);
  Step(engine, 1);  // written "now": left
  EXPECT_EQ(engine.GetQueueSize(), 0);
  Step(engine, 2);
  EXPECT_EQ(engine.GetQueueSize(), 1);
}

TEST_F(BatchEngine, AFolderWritableByOthersOrALinkIsRefused) {
  m_open = true;
  Order("e.xml", R"(<tqprintbatch><doc type="23" prefixe="FA" numero="1"/></tqprintbatch>)");
  ::chmod(QFile::encodeName(m_folder).constData(), 0777);
  CPrintBatchEngine engine(1, FromQString(m_folder), m_services);
  EXPECT_FALSE(engine.IsActive());
  Step(engine);
  EXPECT_EQ(engine.GetQueueSize(), 0);
  EXPECT_TRUE(m_printed.empty());
  ASSERT_FALSE(m_log.empty());
  EXPECT_NE(m_log[0].find("writable by others"), std::string::npos);
  ::chmod(QFile::encodeName(m_folder).constData(), 0720);
  EXPECT_FALSE(engine.IsActive());
  ::chmod(QFile::encodeName(m_folder).constData(), 0700);
  EXPECT_TRUE(engine.IsActive());
  const QString link = m_dir.filePath(QStringLiteral("lien"));
  ASSERT_TRUE(QFile::link(m_folder, link));
  CPrintBatchEngine linked(1, FromQString(link), m_services);
  EXPECT_FALSE(linked.IsActive());
}

TEST_F(BatchEngine, CloseOrderClosesThenCompletesAndPrintsNothing) {
  m_open = true;
  m_openPath = m_dossier;
  const QString path = Order("f.xml", R"(<tqprintbatch action="CLOSE"><doc type="23" prefixe="FA" numero="1"/></tqprintbatch>)");
  CPrintBatchEngine engine(1, FromQString(m_folder), m_services);
  Step(engine);
  EXPECT_EQ(m_closed, 1);
  EXPECT_TRUE(QFile::exists(path));
  Step(engine);
  EXPECT_FALSE(QFile::exists(path));
  EXPECT_TRUE(m_printed.empty());
}

TEST_F(BatchEngine, NoDossierSwitchWhileUnsavedWorkOrJobsRun) {
  m_open = true;
  m_openPath = m_dir.filePath(QStringLiteral("Autre.fenk"));
  bool unsaved = true;
  m_services.hasUnsavedWork = [&unsaved] { return unsaved; };
  const QString path = Order("g.xml", QByteArray("<tqprintbatch folder=\"") + m_dossier.toUtf8() +
                                          "\"><doc type=\"23\" prefixe=\"FA\" numero=\"1\"/></tqprintbatch>");
  CPrintBatchEngine engine(1, FromQString(m_folder), m_services);
  Step(engine);
  EXPECT_EQ(m_closed, 0);
  unsaved = false;
  Step(engine);
  EXPECT_EQ(m_closed, 1);
  Step(engine);
  EXPECT_EQ(m_opened, 1);
  EXPECT_EQ(m_openPath, m_dossier);
  Step(engine);
  ASSERT_EQ(m_printed.size(), 1u);
  End(0);
  EXPECT_FALSE(QFile::exists(path));
}

TEST_F(BatchEngine, OrdersThatCannotBeCarriedOutGoToTheErrorFolderAtOnce) {
  struct Case {
    const char* name;
    QByteArray xml;
    bool open;
  };
  const QByteArray unknown = QByteArray("<tqprintbatch folder=\"") + m_dir.filePath(QStringLiteral("Inconnu.fenk")).toUtf8() +
                             "\"><doc type=\"23\" numero=\"1\"/></tqprintbatch>";
  const Case cases[] = {
      {"nothing.xml", R"(<tqprintbatch><doc numero="7"/></tqprintbatch>)", true},
      {"unknown.xml", unknown, true},
      {"key.xml", R"(<tqprintbatch folder="43"><doc type="23" numero="1"/></tqprintbatch>)", true},
      {"noopen.xml", R"(<tqprintbatch><doc type="23" numero="1"/></tqprintbatch>)", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m_open = c.open;
    m_openPath = m_dossier;
    const QString path = Order(c.name, c.xml);
    CPrintBatchEngine engine(1, FromQString(m_folder), m_services);
    Step(engine);
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(QDir(m_folder).exists(QStringLiteral("Erreurs/") + QString::fromLatin1(c.name)));
    EXPECT_TRUE(m_printed.empty());
    EXPECT_EQ(m_closed, 0);
    EXPECT_EQ(m_opened, 0);
  }
  // The key of a known dossier is that dossier.
  m_open = false;
  const QString path = Order("bykey.xml", R"(<tqprintbatch folder="42"><doc type="23" numero="1"/></tqprintbatch>)");
  CPrintBatchEngine engine(1, FromQString(m_folder), m_services);
  Step(engine);
  EXPECT_EQ(m_opened, 1);
  Step(engine);
  EXPECT_EQ(m_printed.size(), 1u);
}

TEST_F(BatchEngine, AFailedJobMovesTheOrderAndAnUndeletableFileIsNotPrintedAgain) {
  m_open = true;
  m_openPath = m_dossier;
  const QString path = Order("h.xml", R"(<tqprintbatch><doc type="23" prefixe="FA" numero="1"/></tqprintbatch>)");
  CPrintBatchEngine engine(1, FromQString(m_folder), m_services);
  Step(engine);
  ASSERT_EQ(m_printed.size(), 1u);
  static_cast<EIdlePrintMessageFailable*>(m_pending[0])->SetFailed();
  End(0);
  EXPECT_TRUE(QDir(m_folder).exists(QStringLiteral("Erreurs/h.xml")));

  // The folder refuses the removal: the order is not printed again while
  // the file stays as it is.
  const QString stuck = Order("i.xml", R"(<tqprintbatch><doc type="23" prefixe="FA" numero="2"/></tqprintbatch>)");
  Step(engine);
  ASSERT_EQ(m_printed.size(), 2u);
  m_refuseRemoval = true;
  End(1);
  m_refuseRemoval = false;
  EXPECT_TRUE(QFile::exists(stuck));
  Step(engine);
  Step(engine);
  EXPECT_EQ(m_printed.size(), 2u);
  // Rewritten, it is a new order.
  Order("i.xml", R"(<tqprintbatch><doc type="23" prefixe="FA" numero="3"/></tqprintbatch>)", 2000);
  Step(engine);
  EXPECT_EQ(m_printed.size(), 3u);
}

TEST_F(BatchEngine, ANoticeAfterTheEngineIsGoneDoesNothing) {
  m_open = true;
  m_openPath = m_dossier;
  Order("j.xml", R"(<tqprintbatch><doc type="23" prefixe="FA" numero="1"/></tqprintbatch>)");
  {
    CPrintBatchEngine engine(1, FromQString(m_folder), m_services);
    Step(engine);
  }
  ASSERT_EQ(m_printed.size(), 1u);
  End(0);  // no engine, no queue: nothing read
  SUCCEED();
}

}  // namespace
