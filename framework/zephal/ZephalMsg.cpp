#include "framework/zephal/ZephalMsg.h"

#include <cstdlib>

#include "base/AtomicFile.h"
#include "base/NativePath.h"
#include "base/Path.h"
#include "base/StringText.h"
#include "framework/mailer/EMailSender.h"
#include "framework/palvik/EMailMessage.h"
#include "framework/quenti/QuentiFiles.h"
#include "framework/quenti/QuentiFolders.h"
#include "framework/zephal/ZephalFile.h"
#include "framework/zephal/ZephalHeaders.h"

namespace {

// What failed (resources/strings/zephal.*.txt).
enum { kTropGrand = 64049, kIllisible = 64050 };

}  // namespace

// A folder of the user's own, made for one received message and removed
// with it.
class ZephalMsg::PrivateFolder {
 public:
  PrivateFolder() {
    std::string pattern = ToNativePath(GetTempAppDirectory()) + "zephal-XXXXXX";
    if (::mkdtemp(pattern.data())) m_path = pattern;
  }
  ~PrivateFolder() {
    if (!m_path.empty()) DelTree(FromNativePath(m_path), true);
  }
  PrivateFolder(const PrivateFolder&) = delete;
  PrivateFolder& operator=(const PrivateFolder&) = delete;
  const std::string& Path() const { return m_path; }

 private:
  std::string m_path;
};

bool ZephalMsg::AddFile(const Chaine& path, bool readNow) {
  Outgoing file;
  file.path = path;
  file.name = path.GetFileName();
  if (readNow) {
    if (!ReadExchangeFile(path, false, file.bytes)) return false;
    file.read = true;
  }
  m_outgoing.push_back(std::move(file));
  return true;
}

bool ZephalMsg::ToMail(EMailOutgoing& mail, Chaine& error) const {
  mail = EMailOutgoing();
  for (const Chaine& address : m_recipient.GetAddresses()) mail.to.emplace_back(address.GetString());
  mail.subject = m_subject.GetString();
  mail.text = m_data.GetString();
  mail.headers = {{zephal_headers::kReference, m_reference.GetString()},
                  {zephal_headers::kData, m_data.GetString()},
                  {zephal_headers::kProgram, m_recipient.GetProgram().GetString()},
                  {zephal_headers::kFolder, m_recipient.GetFolder().GetString()}};
  size_t total = 0;
  for (const Outgoing& file : m_outgoing) {
    EMailOutgoingAttachment attachment;
    attachment.name = file.name.GetString();
    if (file.read) {
      attachment.data = file.bytes;
    } else if (!ReadExchangeFile(file.path, false, attachment.data)) {
      error.FormatId(kIllisible, file.name);
      return false;
    }
    total += attachment.data.size();
    if (total > EMailMessage::kTailleMax) {
      error = Texte(kTropGrand);
      return false;
    }
    mail.attachments.push_back(std::move(attachment));
  }
  return true;
}

bool ZephalMsg::FromMsg(const Chaine& id, const EMailMessage& mail, const Chaine& to) {
  *this = ZephalMsg();
  const auto entete = [&mail](const char* name) {
    const Chaine* value = mail.Entete(name);
    return value ? *value : Chaine();
  };
  m_subject = mail.sujet;
  m_reference = entete(zephal_headers::kReference);
  m_data = entete(zephal_headers::kData);
  m_sender.Set(mail.nomExpediteur, mail.adresseExpediteur, Chaine(), Chaine(), entete(zephal_headers::kProgram),
               entete(zephal_headers::kFolder));
  m_recipient.Set(Chaine(), to, Chaine(), Chaine(), Chaine(), Chaine());
  m_message.ID = id;
  if (!mail.pieces.empty()) {
    auto folder = std::make_shared<PrivateFolder>();
    if (folder->Path().empty()) {
      *this = ZephalMsg();
      return false;
    }
    for (size_t i = 0; i < mail.pieces.size(); ++i) {
      const std::string path = folder->Path() + "/piece" + std::to_string(i + 1);
      const std::string& bytes = mail.pieces[i].contenu;
      if (CreateFileContent(path, bytes.data(), bytes.size(), 0600) != 0) {
        *this = ZephalMsg();
        return false;
      }
      m_message.Files.push_back({mail.pieces[i].nom, FromNativePath(path)});
    }
    m_folder = std::move(folder);
  }
  return true;
}
