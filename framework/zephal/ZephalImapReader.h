#pragma once
// What an IMAP server answers, read from its byte stream: the untagged
// responses of one command, each with the literals it carries, up to the
// command's tagged status line. The reader is bounded: a line above
// kLigneMax bytes, a literal above kLitteralMax, more than kReponsesMax
// untagged responses or more than kOctetsMax bytes in all for one command
// end the reading as a failure, before the bytes beyond are kept. The
// helpers below take what the exchange needs out of the responses. One
// thread at a time.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct ZephalImapResponse {
  // The response's text, its line breaks and literals left out: each
  // literal is replaced by "{}" where it stood.
  std::string text;
  std::vector<std::string> literals;
};

class ZephalImapReader {
 public:
  static constexpr size_t kLigneMax = 1u << 20;
  static constexpr size_t kLitteralMax = 64u << 20;
  static constexpr size_t kReponsesMax = 100000;
  static constexpr size_t kOctetsMax = (64u << 20) + (4u << 20);

  // `source` fills `buffer` with at most `size` bytes and gives how many
  // (more than 0), or answers false when the stream ended or failed.
  using Source = std::function<bool(char* buffer, size_t size, size_t& got)>;
  explicit ZephalImapReader(Source source) : m_source(std::move(source)) {}

  enum Status { kOk, kNo, kBad, kFailed };
  // Reads up to the status line tagged `tag`: the untagged responses
  // before it go to `responses` (a continuation request "+" ends the
  // reading as a failure, the exchange never sends literals). kFailed when
  // the stream ended, failed, or passed a bound; the server's greeting,
  // when `tag` is empty, is its first line ("* OK" gives kOk).
  Status Read(const std::string& tag, std::vector<ZephalImapResponse>& responses);
  // The text after the status of the last tagged line read.
  const std::string& GetStatusText() const { return m_statusText; }

 private:
  bool Line(std::string& line);
  bool Bytes(size_t count, std::string& out);
  bool Fill();

  Source m_source;
  std::string m_buffer;
  size_t m_position = 0;
  size_t m_total = 0;
  std::string m_statusText;
};

namespace zephal_imap {

// The numbers of "* SEARCH n n ..." responses, in their order, at most
// `limit` of them; false when no response is a search result.
bool SearchResult(const std::vector<ZephalImapResponse>& responses, size_t limit, std::vector<uint32_t>& numbers);
// The first literal of the "FETCH" response that names UID `uid`; false
// when none does.
bool FetchedBody(const std::vector<ZephalImapResponse>& responses, uint32_t uid, std::string& body);
// The value of the response code "[UIDVALIDITY n]"; 0 when none.
uint32_t UidValidity(const std::vector<ZephalImapResponse>& responses);
// Whether "* CAPABILITY" names `capability` (ignoring case).
bool HasCapability(const std::vector<ZephalImapResponse>& responses, const char* capability);
// `text` as an IMAP quoted string; false for a text with a line break, a
// zero byte or a byte above 127.
bool Quoted(const std::string& text, std::string& quoted);

}  // namespace zephal_imap
