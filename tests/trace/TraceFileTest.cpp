#include "trace/TraceFile.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "TraceTestSupport.h"
#include "trace/TraceText.h"

namespace {

using TraceFileTest = TraceTest;

void WriteRaw(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

TEST_F(TraceFileTest, RecordsAreWrittenAsTheirLinesAndReadBack) {
  TraceHeader header;
  header.m_Time = m_Clock.time;
  header.m_Text = "Tessary";
  TraceBegin begin;
  begin.m_Time = m_Clock.time;
  begin.m_ThreadId = 4242;
  begin.m_Depth = 2;
  begin.m_Text = "CTicket::Imprimer";
  TraceEnd end;
  end.m_Time = m_Clock.time;
  end.m_Time.wHour = 9;
  end.m_ThreadId = 4242;
  end.m_Depth = 2;
  end.m_Elapsed = 1500;
  end.m_Text = "CTicket::Imprimer";
  TraceComment comment;
  comment.m_Time = m_Clock.time;
  comment.m_ThreadId = 4242;
  comment.m_Depth = -1;
  comment.m_Text = "Tiroir ouvert, 12,50 €";
  {
    TraceFile file(m_TracePath.c_str());
    ASSERT_TRUE(file.Write(header));
    ASSERT_TRUE(file.Write(begin));
    ASSERT_TRUE(file.Write(end));
    ASSERT_TRUE(file.Write(comment));
  }

  std::ifstream in(m_TracePath, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(bytes,
            "##\xA4" "16/12/26 10:15:02\xA4Tessary\r\n"
            "BEGIN\xA4" "10:15:02.125\xA4" "4242\xA4" "2\xA4" "CTicket::Imprimer\r\n"
            "END\xA4" "09:15:02.125\xA4" "4242\xA4" "2\xA4" "1500\xA4" "CTicket::Imprimer\r\n"
            "RUN\xA4" "10:15:02.125\xA4" "4242\xA4-1\xA4Tiroir ouvert, 12,50 \x80\r\n");

  TraceFile file(m_TracePath.c_str());
  std::unique_ptr<TraceBase> r = file.ReadTraceRecord();
  ASSERT_TRUE(r);
  EXPECT_EQ(r->m_Kind, TRACE_HEADER);
  EXPECT_STREQ(r->m_Text, "Tessary");
  EXPECT_EQ(r->m_Time.wYear, 2026);
  EXPECT_EQ(r->m_Time.wMonth, 12);
  EXPECT_EQ(r->m_Time.wSecond, 2);
  r = file.ReadTraceRecord();
  ASSERT_TRUE(r);
  EXPECT_EQ(r->m_Kind, TRACE_BEGIN);
  EXPECT_EQ(r->m_ThreadId, 4242u);
  EXPECT_EQ(r->m_Depth, 2);
  EXPECT_EQ(r->m_Time.wMilliseconds, 125);
  EXPECT_STREQ(r->m_Text, "CTicket::Imprimer");
  r = file.ReadTraceRecord();
  ASSERT_TRUE(r);
  EXPECT_EQ(r->m_Kind, TRACE_END);
  EXPECT_EQ(static_cast<TraceEnd&>(*r).m_Elapsed, 1500);
  EXPECT_EQ(r->m_Time.wHour, 9);
  r = file.ReadTraceRecord();
  ASSERT_TRUE(r);
  EXPECT_EQ(r->m_Kind, TRACE_COMMENT);
  EXPECT_EQ(r->m_Depth, -1);
  EXPECT_STREQ(r->m_Text, "Tiroir ouvert, 12,50 €");
  EXPECT_FALSE(file.ReadTraceRecord());
}

TEST_F(TraceFileTest, ALineThatIsNotARecordGivesNone) {
  struct Case {
    const char* line;
    bool record;
  } cases[] = {
      {"##\xA4" "16/12/26 10:15:02\xA4Tessary", true},
      {"##\xA4" "16/12/26 10:15:02", false},
      {"BEGIN\xA4" "10:15:02.125\xA4" "1\xA4" "1\xA4" "f", true},
      {"BEGIN\xA4" "10:15:02.125\xA4" "1\xA4" "1\xA4" "f\xA4x", false},
      {"begin\xA4" "10:15:02.125\xA4" "1\xA4" "1\xA4" "f", false},
      {"END\xA4" "10:15:02.125\xA4" "1\xA4" "1\xA4" "5\xA4" "f", true},
      {"END\xA4" "10:15:02.125\xA4" "1\xA4" "1\xA4" "f", false},
      {"RUN\xA4" "10:15:02.125\xA4" "1\xA4" "1\xA4", true},
      {"RUN", false},
      {"", false},
  };
  for (const Case& c : cases) {
    WriteRaw(m_TracePath, std::string(c.line) + "\r\n");
    TraceFile file(m_TracePath.c_str());
    EXPECT_EQ(static_cast<bool>(file.ReadTraceRecord()), c.record) << c.line;
  }
}

TEST_F(TraceFileTest, NumbersAreReadAfterBlanksAndOtherTextReadsAsZero) {
  WriteRaw(m_TracePath, "END\xA4junk\xA4  77\xA4-3\xA4" "abc\xA4" "f\n");
  TraceFile file(m_TracePath.c_str());
  std::unique_ptr<TraceBase> r = file.ReadTraceRecord();
  ASSERT_TRUE(r);
  EXPECT_EQ(r->m_ThreadId, 77u);
  EXPECT_EQ(r->m_Depth, -3);
  EXPECT_EQ(static_cast<TraceEnd&>(*r).m_Elapsed, 0);
  EXPECT_EQ(r->m_Time.wHour, 0);
}

// A separator, a line end or a '%' inside a text used to split the record
// or the line; any text now comes back as it was written.
TEST_F(TraceFileTest, AnyCommentComesBackWhole) {
  const char* texts[] = {"prix \xA4 12", "ligne 1\r\nligne 2\n", "100 %A4 %", "%", "%%25", ""};
  TraceFile out(m_TracePath.c_str());
  for (const char* text : texts) {
    TraceComment comment;
    comment.m_ThreadId = 1;
    comment.m_Depth = 1;
    comment.m_Text = text;
    ASSERT_TRUE(out.Write(comment));
  }
  EXPECT_EQ(Lines(m_TracePath).size(), std::size(texts));
  for (const std::string& line : Lines(m_TracePath)) EXPECT_EQ(Fields(line).size(), 5u);

  TraceFile in(m_TracePath.c_str());
  for (const char* text : texts) {
    std::unique_ptr<TraceBase> r = in.ReadTraceRecord();
    ASSERT_TRUE(r) << text;
    EXPECT_STREQ(r->m_Text, text);
  }
}

TEST_F(TraceFileTest, CardNumbersAreMaskedButTheirLastFourDigits) {
  struct Case {
    const char* text;
    const char* masked;
  } cases[] = {
      {"PAN=4970101234567893", "PAN=************7893"},
      {"carte 4970 1012 3456 7893 ok", "carte **** **** **** 7893 ok"},
      {"4970-1012-3456-781", "****-****-***6-781"},
      {"4970101234567893=2812101", "************7893=2812101"},
      // Any separators, repeated or mixed.
      {"4970.1012.3456.7893", "****.****.****.7893"},
      {"4970/1012/3456/7893", "****/****/****/7893"},
      {"4970_1012_3456_7893", "****_****_****_7893"},
      {"4970 1012  3456 7893", "**** ****  **** 7893"},
      {"4970 - 1012\t3456 - 7893", "**** - ****\t**** - 7893"},
      // Followed by its expiry date.
      {"carte 4970 1012 3456 7893 12/28", "carte **** **** **** 7893 12/28"},
      // 13 and 19 digits are card numbers, 12 and 20 are not.
      {"4970101234565", "*********4565"},
      {"4970101234567890127", "***************0127"},
      {"497010123451", "497010123451"},
      {"49701012345678901233", "49701012345678901233"},
      // Figures that fail the check stay.
      {"4970101234567890", "4970101234567890"},
      {"EAN 3017620422003", "EAN 3017620422003"},
      {"montant 000000001250 ref 123456", "montant 000000001250 ref 123456"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_STREQ(MaskCardNumbers(c.text), c.masked) << c.text;
}

TEST_F(TraceFileTest, TheFileIsCreatedForItsOwnerOnly) {
  TraceHeader header;
  ASSERT_TRUE(TraceFile(m_TracePath.c_str()).Write(header));
  struct stat st {};
  ASSERT_EQ(stat(m_TracePath.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(TraceFileTest, FilesThatCannotBeUsed) {
  TraceHeader header;
  // An empty path stands for the library's file, and nothing is traced.
  EXPECT_FALSE(TraceFile().Write(header));
  EXPECT_FALSE(TraceFile((m_Folder + "/missing/trace.txt").c_str()).Write(header));
  EXPECT_FALSE(TraceFile((m_Folder + "/missing.txt").c_str()).ReadTraceRecord());
  // Reading never creates the file.
  EXPECT_FALSE(std::filesystem::exists(m_Folder + "/missing.txt"));
  EXPECT_FALSE(TraceFile(m_Folder.c_str()).ReadTraceRecord());

  WriteRaw(m_TracePath, "##\xA4" "16/12/26 10:15:02\xA4Tessary\r\n");
  EXPECT_TRUE(IsTraceFile(m_TracePath.c_str()));
  EXPECT_TRUE(ReadTraceRecordLine("##\xA4" "16/12/26 10:15:02\xA4Tessary"));
  EXPECT_FALSE(ReadTraceRecordLine("Comptes 2026"));
  WriteRaw(m_TracePath, "Comptes 2026\r\n##\xA4" "16/12/26 10:15:02\xA4Tessary\r\n");
  EXPECT_FALSE(IsTraceFile(m_TracePath.c_str()));
  WriteRaw(m_TracePath, "");
  EXPECT_FALSE(IsTraceFile(m_TracePath.c_str()));
}

}  // namespace
