// What an IMAP server answers the exchange's mailbox, read from its byte
// stream as it comes (the first byte of the input chooses how many bytes
// each read hands over): the greeting, then the answers of three commands.
// The reader keeps to its bounds, and what the exchange takes out of the
// answers too.
#include <algorithm>
#include <string>
#include <vector>

#include "framework/zephal/ZephalImapReader.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const size_t chunk = 1 + data[0] % 64;
  const std::string stream(reinterpret_cast<const char*>(data + 1), size - 1);
  size_t position = 0;
  ZephalImapReader reader([&](char* buffer, size_t room, size_t& got) {
    if (position >= stream.size()) return false;
    got = std::min({chunk, room, stream.size() - position});
    stream.copy(buffer, got, position);
    position += got;
    return true;
  });
  std::vector<ZephalImapResponse> responses;
  if (reader.Read("", responses) == ZephalImapReader::kFailed) return 0;
  for (const char* tag : {"Z1", "Z2", "Z3"}) {
    responses.clear();
    const ZephalImapReader::Status status = reader.Read(tag, responses);
    FuzzCheck(responses.size() <= ZephalImapReader::kReponsesMax, "more responses than the bound");
    size_t bytes = 0;
    for (const ZephalImapResponse& response : responses) {
      FuzzCheck(response.text.size() <= stream.size(), "a response larger than the stream");
      for (const std::string& literal : response.literals) bytes += literal.size();
    }
    FuzzCheck(bytes <= stream.size(), "literals larger than the stream");
    std::vector<uint32_t> numbers;
    zephal_imap::SearchResult(responses, 100, numbers);
    FuzzCheck(numbers.size() <= 100, "more search results than asked for");
    for (uint32_t uid : numbers) {
      FuzzCheck(uid > 0, "a UID of 0");
      std::string body;
      if (zephal_imap::FetchedBody(responses, uid, body)) FuzzCheck(body.size() <= bytes, "a body that no literal held");
    }
    zephal_imap::UidValidity(responses);
    zephal_imap::HasCapability(responses, "UIDPLUS");
    if (status == ZephalImapReader::kFailed) break;
  }
  return 0;
}
