#include "framework/wistral/EUserList.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "base/NativePath.h"
#include "base/Path.h"
#include "framework/quenti/EPasswordHash.h"

namespace {

std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream in(text);
  while (std::getline(in, part, separator)) parts.push_back(part);
  if (!text.empty() && text.back() == separator) parts.emplace_back();
  return parts;
}

bool ReadRights(const std::string& text, std::set<int>& rights) {
  for (const std::string& item : Split(text, ',')) {
    if (item.empty() || item.size() > 9 || item.find_first_not_of("0123456789") != std::string::npos) return false;
    rights.insert(std::atoi(item.c_str()));
  }
  return true;
}

}  // namespace

bool EUserList::Load(const Chaine& folder) {
  m_users.clear();
  const std::string path = ToNativePath(CombinePath(folder, kFileName));
  if (access(path.c_str(), F_OK) != 0) return true;
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in || in.tellg() > kMaxFileSize) return false;
  in.seekg(0);
  std::vector<EUser> users;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    const std::vector<std::string> fields = Split(line, '\t');
    EUser user;
    if (fields.size() != 4 || fields[0].empty() || fields[0].find('\0') != std::string::npos ||
        (fields[1] != "0" && fields[1] != "1") ||
        !ReadRights(fields[2], user.rights) || !IsPasswordHash(fields[3]))
      return false;
    user.code = fields[0].c_str();
    user.admin = fields[1] == "1";
    user.hash = fields[3];
    users.push_back(std::move(user));
  }
  if (in.bad()) return false;
  m_users = std::move(users);
  return true;
}

bool EUserList::Save(const Chaine& folder) const {
  std::string text;
  for (const EUser& user : m_users) {
    text += user.code.GetString();
    text += user.admin ? "\t1\t" : "\t0\t";
    bool first = true;
    for (int right : user.rights) {
      if (!first) text += ',';
      text += std::to_string(right);
      first = false;
    }
    text += '\t' + user.hash + '\n';
  }
  const std::string path = ToNativePath(CombinePath(folder, kFileName));
  const std::string temporary = path + ".new";
  const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return false;
  const bool written = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) && fsync(fd) == 0;
  if (close(fd) != 0 || !written || std::rename(temporary.c_str(), path.c_str()) != 0) {
    unlink(temporary.c_str());
    return false;
  }
  return true;
}

bool EUserList::Add(const Chaine& code, const char* password, const std::set<int>& rights, bool admin) {
  std::string hash;
  if (code.IsEmpty() || code.FindOneOf("\t\r\n") >= 0 || Find(code) || !HashPassword(password, hash)) return false;
  EUser user;
  user.code = code;
  user.admin = admin;
  user.rights = rights;
  user.hash = std::move(hash);
  m_users.push_back(std::move(user));
  return true;
}

const EUser* EUserList::Find(const Chaine& code) const {
  for (const EUser& user : m_users)
    if (user.code.EqualsNoCase(code)) return &user;
  return nullptr;
}

bool EUserList::CheckPassword(const Chaine& code, const char* password) const {
  const EUser* user = Find(code);
  return user && VerifyPassword(user->hash, password);
}

namespace {

// One user of a users file.
class EFileUser : public IUser, public virtual ECountedUnknown {
 public:
  explicit EFileUser(EUser user) : m_user(std::move(user)) {}
  Chaine GetCode() const override { return m_user.code; }
  bool IsActive() const override { return true; }
  bool IsAdministrator() const override { return m_user.admin; }
  Chaine GetName() const override { return m_user.code; }
  bool CheckPassword(const char* password) override { return VerifyPassword(m_user.hash, password); }
  bool HasRight(int32_t right) const override { return m_user.HasRight(right); }
  // The file is changed by its own editor only.
  bool SetPassword(const char*) override { return false; }
  bool GetLoginUser(sZelkLoginUser* user) const override {
    if (!user) return false;
    m_user.code.CopyToBuffer(user->code, sizeof user->code);
    m_user.code.CopyToBuffer(user->nom, sizeof user->nom);
    return true;
  }

 private:
  ~EFileUser() override = default;
  EUser m_user;
};

}  // namespace

std::vector<Chaine> EUserListFile::GetUserCodes() {
  std::vector<Chaine> codes;
  for (const EUser& user : m_users.Users()) codes.push_back(user.code);
  return codes;
}

IUser* EUserListFile::GetUser(const Chaine& code) {
  const EUser* user = m_users.Find(code);
  return user ? new EFileUser(*user) : nullptr;
}

bool EUserListFile::FindUser(Chaine& code) {
  const EUser* user = m_users.Find(code);
  if (!user) return false;
  code = user->code;
  return true;
}

bool EUserListFile::GetAutoLoginUser(Chaine* code) {
  if (!m_users.IsEmpty()) return false;
  if (code) code->Empty();
  return true;
}
