// The reader of what an IMAP server answers, and what the exchange takes
// out of the answers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/zephal/ZephalImapReader.h"

namespace zephal_imap_reader_test {

// A reader over `text`, handed over `chunk` bytes at a time.
ZephalImapReader Over(const std::string& text, size_t chunk = 7) {
  auto position = std::make_shared<size_t>(0);
  return ZephalImapReader([text, chunk, position](char* buffer, size_t size, size_t& got) {
    if (*position >= text.size()) return false;
    got = std::min({chunk, size, text.size() - *position});
    text.copy(buffer, got, *position);
    *position += got;
    return true;
  });
}

TEST(ZephalImapReader, ResponsesWithTheirLiteralsUpToTheTaggedStatus) {
  const std::string body = "From: a@x.org\r\nX-Zephal-Reference: r\r\n\r\n";
  ZephalImapReader reader = Over("* 3 FETCH (FLAGS (\\Seen))\r\n"
                                 "* 4 FETCH (UID 12 BODY[HEADER] {" + std::to_string(body.size()) + "}\r\n" + body +
                                 " FLAGS ())\r\n"
                                 "Z0 OK not ours\r\n"
                                 "Z1 OK FETCH done\r\n"
                                 "Z2 NO next\r\n");
  std::vector<ZephalImapResponse> responses;
  ASSERT_EQ(reader.Read("Z1", responses), ZephalImapReader::kOk);
  ASSERT_EQ(responses.size(), 2u);
  EXPECT_EQ(responses[1].text, "* 4 FETCH (UID 12 BODY[HEADER] {} FLAGS ())");
  std::string fetched;
  EXPECT_TRUE(zephal_imap::FetchedBody(responses, 12, fetched));
  EXPECT_EQ(fetched, body);
  EXPECT_FALSE(zephal_imap::FetchedBody(responses, 13, fetched)) << "another message's UID";
  EXPECT_EQ(reader.GetStatusText(), "FETCH done");
  // The next answer of the same stream.
  responses.clear();
  EXPECT_EQ(reader.Read("Z2", responses), ZephalImapReader::kNo);
}

TEST(ZephalImapReader, SearchValidityAndCapabilities) {
  ZephalImapReader reader = Over("* OK [UIDVALIDITY 3857529045] UIDs valid\r\n"
                                 "* CAPABILITY IMAP4rev1 uidplus IDLE\r\n"
                                 "* SEARCH 2 84 x 0 882\r\n"
                                 "* SEARCHES 5\r\n"
                                 "A OK\r\n");
  std::vector<ZephalImapResponse> responses;
  ASSERT_EQ(reader.Read("A", responses), ZephalImapReader::kOk);
  EXPECT_EQ(zephal_imap::UidValidity(responses), 3857529045u);
  EXPECT_TRUE(zephal_imap::HasCapability(responses, "UIDPLUS"));
  EXPECT_FALSE(zephal_imap::HasCapability(responses, "UID"));
  std::vector<uint32_t> numbers;
  ASSERT_TRUE(zephal_imap::SearchResult(responses, 10, numbers));
  EXPECT_EQ(numbers, (std::vector<uint32_t>{2, 84, 882}));
  numbers.clear();
  zephal_imap::SearchResult(responses, 2, numbers);
  EXPECT_EQ(numbers.size(), 2u) << "at most the limit";
}

TEST(ZephalImapReader, EndsAsAFailureOnWhatItCannotTake) {
  struct Cas {
    const char* name;
    std::string stream;
  } cases[] = {
      {"the stream ends before the status", "* SEARCH 1\r\n"},
      {"a literal longer than what follows", "* 1 FETCH (UID 1 BODY[] {50}\r\nshort"},
      {"a literal above the bound", "* 1 FETCH (UID 1 BODY[] {99999999999}\r\n"},
      {"a continuation request", "+ go ahead\r\nA OK\r\n"},
      {"a line above the bound", std::string(ZephalImapReader::kLigneMax + 10, 'x')},
  };
  for (const Cas& c : cases) {
    ZephalImapReader reader = Over(c.stream, 4096);
    std::vector<ZephalImapResponse> responses;
    EXPECT_EQ(reader.Read("A", responses), ZephalImapReader::kFailed) << c.name;
  }
  // The greeting.
  std::vector<ZephalImapResponse> none;
  EXPECT_EQ(Over("* OK ready\r\n").Read("", none), ZephalImapReader::kOk);
  EXPECT_EQ(Over("* BYE busy\r\n").Read("", none), ZephalImapReader::kNo);
  EXPECT_EQ(Over("HTTP/1.1 200 OK\r\n").Read("", none), ZephalImapReader::kFailed);
}

TEST(ZephalImapReader, QuotedTextsForTheCommands) {
  std::string quoted;
  EXPECT_FALSE(zephal_imap::Quoted("Boîte", quoted)) << "non-ASCII names need an encoding of their own";
  ASSERT_TRUE(zephal_imap::Quoted("INBOX/a \"b\\", quoted));
  EXPECT_EQ(quoted, "\"INBOX/a \\\"b\\\\\"");
  EXPECT_FALSE(zephal_imap::Quoted("INBOX\r\nZ9 DELETE x", quoted)) << "a line break would start a command";
}

}  // namespace zephal_imap_reader_test
