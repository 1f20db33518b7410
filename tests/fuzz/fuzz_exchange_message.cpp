// A received exchange message as the mailbox hands it over: a mail read
// by the bounded reader, then turned into the exchange's message, its
// attached files written into the message's own folder under names of
// their own whatever the sender called them, and that folder removed with
// the message.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "framework/palvik/EMailMessage.h"
#include "framework/zephal/ZephalMsg.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  setenv("TMPDIR", WorkFolder().c_str(), 1);
  EMailMessage mail;
  if (!mail.Lire(data, size)) return 0;
  std::filesystem::path folder;
  {
    ZephalMsg message;
    if (!message.FromMsg("1.eml", mail, mail.destinataires.empty() ? Chaine() : mail.destinataires[0])) return 0;
    const ZephalMessage& received = message.GetMessageA();
    FuzzCheck(received.Files.size() == mail.pieces.size(), "a file left out");
    for (size_t i = 0; i < received.Files.size(); ++i) {
      const std::filesystem::path path = received.Files[i].PathName.GetString();
      FuzzCheck(path.filename() == "piece" + std::to_string(i + 1), "a file written under another name");
      FuzzCheck(path.parent_path().filename().string().rfind("zephal-", 0) == 0, "a file written outside its folder");
      FuzzCheck(std::filesystem::file_size(path) == mail.pieces[i].contenu.size(), "a file cut short");
      folder = path.parent_path();
    }
  }
  FuzzCheck(folder.empty() || !std::filesystem::exists(folder), "the message's folder left behind");
  return 0;
}
