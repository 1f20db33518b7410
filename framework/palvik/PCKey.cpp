#include "framework/palvik/PCKey.h"

#include <pwd.h>
#include <stdlib.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QByteArray>
#include <fstream>
#include <string>

namespace {

// The machine's identity: the system's machine id, else the host name.
std::string MachineIdentity() {
  for (const char* path : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
    std::ifstream file(path);
    std::string id;
    if (file && std::getline(file, id) && !id.empty()) return id;
  }
  char host[256] = {};
  gethostname(host, sizeof host - 1);
  return std::string("host:") + host;
}

std::string UserIdentity() {
  const uid_t uid = getuid();
  std::string identity = std::to_string(uid);
  if (const passwd* entry = getpwuid(uid)) identity += std::string(":") + entry->pw_name;
  return identity;
}

Chaine KeyOf(int version, const std::string& identity) {
  QByteArray input("tralon-workstation/");
  input += QByteArray::number(version);
  input += '/';
  input += QByteArray::fromStdString(identity);
  const QByteArray hex = QCryptographicHash::hash(input, QCryptographicHash::Sha256).toHex().toUpper();
  return Chaine(hex.constData(), PCKey::kLength);
}

bool HasEnvironment(const char* name) {
  const char* value = getenv(name);
  return value && *value;
}

}  // namespace

Chaine PCKey::Local(int version) { return KeyOf(version, MachineIdentity()); }

Chaine PCKey::LocalUser(int version) { return KeyOf(version, MachineIdentity() + "/" + UserIdentity()); }

bool PCKey::IsRemoteSession() {
  return HasEnvironment("SSH_CONNECTION") || HasEnvironment("SSH_CLIENT") || HasEnvironment("XRDP_SESSION");
}

bool PCKey::GetSessionId(uint32_t& id) {
  // The login manager's session: "7", or "c2" for sessions it numbers apart.
  const char* value = getenv("XDG_SESSION_ID");
  if (!value) return false;
  while (*value && (*value < '0' || *value > '9')) ++value;
  if (!*value) return false;
  char* end = nullptr;
  const unsigned long number = strtoul(value, &end, 10);
  if (*end || number > 0xFFFFFFFFul) return false;
  id = static_cast<uint32_t>(number);
  return true;
}
