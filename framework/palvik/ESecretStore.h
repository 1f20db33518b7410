#pragma once
// ESecretStore: the passwords the program keeps for the user (proxies, web
// shop): in the desktop's keyring when the session has one, else in a file
// of the settings folder that only the user may read or write (0600). They
// never go to the settings files. User-interface thread.
#include <string>

#include "base/Chaine.h"

class ESecretStore {
 public:
  // Stores `secret` under `name`; false when neither the keyring nor the
  // file took it. An empty secret removes the name.
  static bool Write(const Chaine& name, const std::string& secret);
  // The secret of `name`; false, `secret` emptied, when none is stored.
  static bool Read(const Chaine& name, std::string& secret);
  static bool Remove(const Chaine& name);
  // The fallback file: "<settings folder>/secrets.ini".
  static Chaine GetFilePath();
  // Whether a desktop keyring is tried at all: only inside a desktop
  // session (a session bus).
  static bool HasKeyring();
};
