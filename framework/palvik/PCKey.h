#pragma once
// PCKey: the key of this workstation, the same whenever the machine asks
// and different on every other machine: a hash of the machine's identity
// (/etc/machine-id), written as 16 upper-case hexadecimal digits. Its
// per-user form also tells apart the users of one machine. The version
// gives a distinct family of keys (0 and 2 are in use). Any thread.
#include <cstdint>

#include "base/Chaine.h"

class PCKey {
 public:
  static constexpr int kLength = 16;

  // The key of this machine.
  static Chaine Local(int version);
  // The key of the current user on this machine.
  static Chaine LocalUser(int version);

  // Whether the program runs in a session opened from another machine
  // (a remote desktop or a secure shell): one machine then serves several
  // workstations.
  static bool IsRemoteSession();
  // The number of the login session; false when the system gives none.
  static bool GetSessionId(uint32_t& id);
};
