#pragma once
// CDossierAcces: what guards a dossier against the programs: its password
// and its users. The parameter file keeps the password's hash; the
// dossier's identity record (CInfos) keeps it as well, with the mark that
// the dossier has had users. Once the record keeps the password, its copy
// holds whatever parameter file names the data, so that another parameter
// file asks the same password; and a dossier that had users and lost their
// list is refused instead of granting every right. Neither copy guards the
// files on disk. User-interface thread.
#include <string>

#include "base/Chaine.h"

class CDossierAcces {
 public:
  // The identity record keeps the only one of its table, at its first
  // position.
  static constexpr long kInfosPosition = 1;

  // What guards the dossier of parameter file `path` whose data folder is
  // `dataFolder`, read before the dossier opens: its identity record as its
  // database stores it, through the dossier's own dictionary, and the users
  // list of the data folder. A record that cannot be read leaves the
  // parameter file's copy to hold.
  CDossierAcces(const Chaine& path, const Chaine& dataFolder);

  // The password's hash that holds (empty: none).
  const std::string& GetHash() const { return m_hash; }
  bool HasPassword() const { return !m_hash.empty(); }
  // The hash that holds is none this program writes: the file keeping it
  // is damaged, and no password opens the dossier.
  bool IsDamaged() const;
  // True when the dossier has no password or `password` is its password.
  bool CheckPassword(const char* password) const;
  // The dossier has had users, and their list is missing, empty or
  // unreadable.
  bool HasLostUsers() const;

  // Once the dossier is open on the current schema: makes its identity
  // record keep the password that held at the opening, and the mark of
  // users when the list holds some, where it does not yet; a password the
  // record keeps already is never replaced, and no record is made for a
  // dossier without password or users. A write that fails is made again
  // at the next opening.
  void Settle() const;

  // The password's hash that holds for the dossier of parameter file
  // `path` whose identity record is `record` (of the program's layout;
  // null when it has none).
  static std::string HashOf(const void* record, const Chaine& path);

 private:
  std::string m_hash;
  bool m_hadUsers = false;
  bool m_hasUsers = false;  // the list holds users
};
