#pragma once
// EUserList: the users of a dossier, their rights and their passwords, kept
// in the file "Utilisateurs.lst" of the dossier's data folder (readable by
// its owner only). Passwords are kept only as Argon2id hashes: nothing
// gives a password back. A dossier without the file has no users: its
// system user works alone with every right.
//
// The file: one line per user, fields separated by tabs: the code, 1 for an
// administrator (every right) else 0, the rights as numbers separated by
// commas, the hash.
#include <set>
#include <string>
#include <vector>

#include "base/Chaine.h"
#include "framework/wistral/IUser.h"

struct EUser {
  Chaine code;
  bool admin = false;
  std::set<int> rights;
  std::string hash;

  bool HasRight(int right) const { return admin || rights.count(right) != 0; }
};

class EUserList {
 public:
  static constexpr const char* kFileName = "Utilisateurs.lst";
  // A longer file is no users list of a dossier.
  static constexpr long kMaxFileSize = 1 << 20;

  // Reads the users of the data folder `folder`. True when they were read
  // or the dossier has none; false, and no users, when the file cannot be
  // read, is longer than kMaxFileSize or a line is damaged (a hash among
  // them that is not one this program writes, IsPasswordHash).
  bool Load(const Chaine& folder);
  // Writes the users to `folder` through a new file that replaces the old
  // one whole; false, and the old file unchanged, on failure.
  bool Save(const Chaine& folder) const;

  // Adds a user; false when the code is empty, holds a tab or a line break,
  // is taken (whatever the case), or the password cannot be hashed.
  bool Add(const Chaine& code, const char* password, const std::set<int>& rights, bool admin);
  // The user of `code`, whatever its case; null when none.
  const EUser* Find(const Chaine& code) const;
  // True when `code` is a user and `password` is that user's password.
  bool CheckPassword(const Chaine& code, const char* password) const;

  bool IsEmpty() const { return m_users.empty(); }
  const std::vector<EUser>& Users() const { return m_users; }

 private:
  std::vector<EUser> m_users;
};

// The users of a users file seen by the login (IUserList). The list keeps
// a copy of the users it was given.
class EUserListFile : public IUserList, public virtual ECountedUnknown {
 public:
  explicit EUserListFile(EUserList users) : m_users(std::move(users)) {}

  bool IsLoginRequired() override { return !m_users.IsEmpty(); }
  std::vector<Chaine> GetUserCodes() override;
  IUser* GetUser(const Chaine& code) override;
  bool FindUser(Chaine& code) override;
  bool GetAutoLoginUser(Chaine* code) override;

 private:
  ~EUserListFile() override = default;
  EUserList m_users;
};
