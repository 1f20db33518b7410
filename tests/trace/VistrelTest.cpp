#include "trace/Vistrel.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QListWidget>
#include <QPushButton>
#include <filesystem>
#include <fstream>
#include <thread>

#include "TraceTestSupport.h"
#include "trace/CTraceReaderDlg.h"
#include "trace/CTreeListCtrl.h"
#include "trace/ETraceState.h"

namespace {

namespace fs = std::filesystem;

using VistrelTest = TraceTest;

std::string Tid() { return std::to_string(gettid()); }

// A scope reachable from another thread.
class Scope : public Vistrel {
 public:
  using Vistrel::Vistrel;
  static int16_t DepthOf(int32_t thread) {
    int16_t* depth = m_Levels.Lookup(thread);
    return depth ? *depth : 0;
  }
};

TEST_F(VistrelTest, NestedScopesOnTwoThreads) {
  Settings(1, m_TracePath);
  StartTracing(0x04 | 0x08);

  const std::string main = Tid();
  std::string other;
  {
    m_Clock.At(10, 15, 2, 125, 1000);
    Vistrel sale("CCaisse::Encaisser", 0x08);
    m_Clock.At(10, 15, 2, 200, 1075);
    {
      Vistrel print("CTicket::Imprimer", 0x04);
      m_Clock.At(10, 15, 3, 0, 1875);
      print.Print("Tiroir ouvert");
      m_Clock.At(10, 15, 3, 500, 2375);
    }
    std::thread([&] {
      other = Tid();
      Vistrel port("EnumPorts", 0x04);
      Vistrel inner("OpenPort", 0x04);
    }).join();
    m_Clock.At(10, 15, 4, 125, 3000);
  }
  {
    Vistrel again("CCaisse::Encaisser", 0x08);
  }

  const std::vector<std::string> lines = Lines(m_TracePath);
  const std::vector<std::vector<std::string>> expected = {
      {"##", "16/12/26 10:15:02", "test_trace"},
      {"BEGIN", "10:15:02.125", main, "1", "CCaisse::Encaisser"},
      {"BEGIN", "10:15:02.200", main, "2", "CTicket::Imprimer"},
      {"RUN", "10:15:03.000", main, "2", "Tiroir ouvert"},
      {"END", "10:15:03.500", main, "2", "1300", "CTicket::Imprimer"},
      {"BEGIN", "10:15:03.500", other, "1", "EnumPorts"},
      {"BEGIN", "10:15:03.500", other, "2", "OpenPort"},
      {"END", "10:15:03.500", other, "2", "0", "OpenPort"},
      {"END", "10:15:03.500", other, "1", "0", "EnumPorts"},
      {"END", "10:15:04.125", main, "1", "2000", "CCaisse::Encaisser"},
      {"BEGIN", "10:15:04.125", main, "1", "CCaisse::Encaisser"},
      {"END", "10:15:04.125", main, "1", "0", "CCaisse::Encaisser"},
  };
  ASSERT_EQ(lines.size(), expected.size());
  for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(Fields(lines[i]), expected[i]) << i;
  EXPECT_EQ(Scope::DepthOf(gettid()), 0);
  EXPECT_EQ(Scope::DepthOf(std::stoi(other)), 0);

  // The reader shows one node per thread, the scopes nested under them.
  CTraceReaderDlg reader;
  reader.Load(m_TracePath.c_str());
  CTreeListCtrl* tree = reader.GetTree();
  ASSERT_EQ(tree->topLevelItemCount(), 2);
  EXPECT_EQ(tree->topLevelItem(0)->text(0).toStdString(), main);
  EXPECT_EQ(tree->topLevelItem(1)->text(0).toStdString(), other);
  QTreeWidgetItem* sale = tree->topLevelItem(0)->child(0);
  EXPECT_EQ(sale->text(0), QString::fromUtf16(u"CCaisse::Encaisser"));
  EXPECT_EQ(sale->text(1), QString::fromUtf16(u"10:15:02.125"));
  EXPECT_EQ(sale->text(2), QString::fromUtf16(u"10:15:04.125"));
  EXPECT_EQ(sale->text(3), QString::fromUtf16(u"2000"));
  ASSERT_EQ(sale->childCount(), 1);
  EXPECT_EQ(sale->child(0)->text(3), QString::fromUtf16(u"1300"));
  EXPECT_EQ(sale->child(0)->child(0)->text(0), QString::fromUtf16(u"Tiroir ouvert"));
  EXPECT_EQ(tree->topLevelItem(0)->childCount(), 2);
  EXPECT_EQ(tree->topLevelItem(1)->child(0)->child(0)->text(0), QString::fromUtf16(u"OpenPort"));
  EXPECT_TRUE(reader.windowTitle().endsWith(QString::fromUtf16(u" - test_trace 16/12/26 10:15:02")));
}

// Durations come from the monotonic clock: the time of day may pass
// midnight or be set back without skewing them.
TEST_F(VistrelTest, ElapsedTimeAcrossMidnightAndClockChanges) {
  Settings(1, m_TracePath);
  StartTracing(0x08);
  struct Case {
    int h1, m1, s1, ms1;
    int h2, m2, s2, ms2;
    int64_t ticks;
    const char* elapsed;
  } cases[] = {
      {23, 59, 59, 900, 0, 0, 0, 150, 250, "250"},
      {10, 0, 0, 0, 9, 0, 0, 500, 500, "500"},       // clock set back an hour
      {10, 0, 0, 0, 11, 0, 0, 0, 40, "40"},          // clock set forward an hour
      {10, 0, 0, 0, 11, 0, 0, 0, 90000000, "90000000"},  // 25 hours
  };
  for (const Case& c : cases) {
    m_Clock.At(c.h1, c.m1, c.s1, c.ms1, 5000);
    {
      Vistrel scope("Cloture", 0x08);
      m_Clock.At(c.h2, c.m2, c.s2, c.ms2, 5000 + c.ticks);
    }
    EXPECT_EQ(Fields(Lines(m_TracePath).back())[4], c.elapsed);
  }
}

TEST_F(VistrelTest, UntracedScopesWriteNothing) {
  // Tracing off in the settings: no file at all.
  Settings(0, m_TracePath);
  InitTrace(Categories());
  {
    Vistrel scope("CCaisse::Encaisser", 0x08);
    scope.Print("rien");
  }
  EXPECT_FALSE(fs::exists(m_TracePath));

  // A category that was not ticked: no record, no change of depth, even
  // inside a traced scope.
  Settings(1, m_TracePath);
  StartTracing(0x08);
  {
    Vistrel outer("CCaisse::Encaisser", 0x08);
    {
      Vistrel hidden("CTicket::Imprimer", 0x04);
      hidden.Print("rien");
      Vistrel inner("CCaisse::Rendre", 0x08);
      EXPECT_EQ(Scope::DepthOf(gettid()), 2);
    }
  }
  const std::vector<std::string> lines = Lines(m_TracePath);
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(Fields(lines[2])[3], "2");
  EXPECT_EQ(Fields(lines[2])[4], "CCaisse::Rendre");
}

TEST_F(VistrelTest, AScopeOpenedBeforeInitTraceNeverCloses) {
  Settings(1, m_TracePath);
  {
    Vistrel early("main", 0x08);
    StartTracing(0x08);
    early.Print("rien");
  }
  EXPECT_EQ(Lines(m_TracePath).size(), 1u);
  EXPECT_EQ(Scope::DepthOf(gettid()), 0);
}

TEST_F(VistrelTest, CommentsAndCopiesKeepTheirScope) {
  Settings(1, m_TracePath);
  StartTracing(0x01);
  const std::string main = Tid();
  {
    Vistrel outer("EnumPorts", 0x01);
    Vistrel scope("OpenPort", 0x01);
    // Printed from another thread: the scope's thread and depth.
    std::thread([&] { scope.Print("depuis un autre fil"); }).join();
    {
      Vistrel copy(scope);
      Vistrel assigned("autre", 0x02);
      assigned = scope;
    }
    EXPECT_EQ(Scope::DepthOf(gettid()), 1);
  }
  const std::vector<std::string> lines = Lines(m_TracePath);
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(Fields(lines[3]), (std::vector<std::string>{"RUN", "10:15:02.125", main, "2",
                                                        "depuis un autre fil"}));
  EXPECT_EQ(Fields(lines[4])[0], "END");
  EXPECT_EQ(Fields(lines[4])[3], "2");
  EXPECT_EQ(Fields(lines[5])[3], "2");
  EXPECT_EQ(Fields(lines[6])[3], "2");
  EXPECT_EQ(Fields(lines[7])[3], "1");
}

// Payment-terminal exchanges never leave a full card number in the file.
TEST_F(VistrelTest, CardNumbersOfPaymentTerminalScopesAreMasked) {
  Settings(1, m_TracePath);
  StartTracing(0x10 | 0x04);
  {
    Vistrel tpe("CTpe::Payer 4970101234567893", TRACE_LEVEL_PAYMENT_TERMINAL);
    tpe.Print("Reponse: carte 4970.1012.3456.7893 acceptee");
    Vistrel print("CTicket::Imprimer", 0x04);
    print.Print("EAN 3017620422003");
  }
  std::ifstream in(m_TracePath, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text.find("4970101234567893"), std::string::npos);
  EXPECT_EQ(text.find("4970.1012.3456"), std::string::npos);
  const std::vector<std::string> lines = Lines(m_TracePath);
  EXPECT_EQ(Fields(lines[1])[4], "CTpe::Payer ************7893");
  EXPECT_EQ(Fields(lines[2])[4], "Reponse: carte ****.****.****.7893 acceptee");
  EXPECT_EQ(Fields(lines[4])[4], "EAN 3017620422003");
  EXPECT_EQ(Fields(lines.back())[5], "CTpe::Payer ************7893");
}

TEST_F(VistrelTest, InitTraceStartsANewFileReadableByItsOwnerOnly) {
  std::ofstream(m_TracePath, std::ios::binary)
      << "##\xA4" "15/12/26 09:00:00\xA4Tessary\r\nBEGIN\xA4" "09:00:01.000\xA4" "1\xA4" "1\xA4" "old\r\n";
  chmod(m_TracePath.c_str(), 0644);
  Settings(1, m_TracePath);
  StartTracing(0x08);
  const std::vector<std::string> lines = Lines(m_TracePath);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(Fields(lines[0]),
            (std::vector<std::string>{"##", "16/12/26 10:15:02", "test_trace"}));
  struct stat st {};
  ASSERT_EQ(stat(m_TracePath.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// The setting may name any file: one that is not a trace file is neither
// deleted nor written into, and tracing stays off.
TEST_F(VistrelTest, InitTraceLeavesOtherFilesAlone) {
  for (const std::string& content : {std::string("Comptes 2026\r\n"), std::string()}) {
    std::ofstream(m_TracePath, std::ios::binary) << content;
    Settings(1, m_TracePath);
    bool asked = false;
    WhenModal([&](QWidget* dialog) {
      asked = true;
      dialog->close();
    });
    InitTrace(Categories());
    QApplication::processEvents();
    EXPECT_FALSE(asked);
    {
      Vistrel scope("CCaisse::Encaisser", 0x08);
    }
    std::ifstream in(m_TracePath, std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()),
              content);
    EXPECT_TRUE(ETraceState::Get().path.IsEmpty());
  }
}

TEST_F(VistrelTest, TheDefaultFileLiesBesideTheProgram) {
  Settings(0, "");
  InitTrace(Categories());
  const fs::path exe = fs::read_symlink("/proc/self/exe");
  EXPECT_STREQ(ETraceState::Get().path, (exe.parent_path() / "test_trace.txt").c_str());
}

TEST_F(VistrelTest, AHeaderThatCannotBeWrittenLeavesTracingOff) {
  const std::string missing = m_Folder + "/missing/trace.txt";
  Settings(1, missing);
  StartTracing(0x08);
  EXPECT_FALSE(ETraceState::Get().enabled);
  {
    Vistrel scope("CCaisse::Encaisser", 0x08);
  }
  EXPECT_FALSE(fs::exists(missing));
}

TEST_F(VistrelTest, TheLevelDialog) {
  Settings(1, m_TracePath);
  std::vector<std::string> names;
  bool okAtFirst = true, okAfterSelectAll = false, okAfterDeselectAll = true;
  int tickedAfterDeselectAll = -1;
  WhenModal([&](QWidget* dialog) {
    auto* list = dialog->findChild<QListWidget*>("ctl3910");
    auto* ok = dialog->findChild<QPushButton*>("ctl1");
    for (int i = 0; i < list->count(); ++i) names.push_back(list->item(i)->text().toStdString());
    okAtFirst = ok->isEnabled();
    dialog->findChild<QPushButton*>("ctl3911")->click();
    okAfterSelectAll = ok->isEnabled();
    dialog->findChild<QPushButton*>("ctl3912")->click();
    okAfterDeselectAll = ok->isEnabled();
    tickedAfterDeselectAll = 0;
    for (int i = 0; i < list->count(); ++i)
      tickedAfterDeselectAll += list->item(i)->checkState() == Qt::Checked;
    list->item(1)->setCheckState(Qt::Checked);  // Ports d'impression
    list->item(3)->setCheckState(Qt::Checked);  // Tickets
    ok->click();
  });
  InitTrace(Categories());
  EXPECT_EQ(names, (std::vector<std::string>{"Impressions", "Ports d'impression", "T.P.E.",
                                             "Tickets"}));
  EXPECT_FALSE(okAtFirst);
  EXPECT_TRUE(okAfterSelectAll);
  EXPECT_FALSE(okAfterDeselectAll);
  EXPECT_EQ(tickedAfterDeselectAll, 0);
  EXPECT_EQ(ETraceState::Get().mask, 0x09);
  EXPECT_TRUE(ETraceState::Get().active);

  // Closing the dialog otherwise cancels: tracing off, no path.
  WhenModal([](QWidget* dialog) { dialog->close(); });
  InitTrace(Categories());
  EXPECT_FALSE(ETraceState::Get().enabled);
  EXPECT_EQ(ETraceState::Get().mask, 0);
  EXPECT_TRUE(ETraceState::Get().path.IsEmpty());
}

// With "ShowReader" the reader opens first, on the previous run's file
// still in place.
TEST_F(VistrelTest, TheReaderOpensBeforeTheNewFile) {
  std::ofstream(m_TracePath, std::ios::binary) << "##\xA4" "15/12/26 09:00:00\xA4Tessary\r\n";
  Settings(1, m_TracePath, 1);
  bool readerShown = false, fileThere = false;
  WhenModal([&, this](QWidget* reader) {
    readerShown = dynamic_cast<CTraceReaderDlg*>(reader) != nullptr;
    fileThere = fs::exists(m_TracePath);
    WhenModal([](QWidget* dialog) { dialog->close(); });
    static_cast<QDialog*>(reader)->reject();
  });
  InitTrace(Categories());
  EXPECT_TRUE(readerShown);
  EXPECT_TRUE(fileThere);
}

}  // namespace
