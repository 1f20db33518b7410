#include "framework/palvik/ESecretStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QSettings>
#include <cstdlib>
#include <filesystem>

#include <qt6keychain/keychain.h>

#include "framework/palvik/ERegKey.h"
#include "framework/qt/QtText.h"

namespace {

const QString kService = QStringLiteral("tralon");

// Runs a keyring job to its end; true when it succeeded.
bool RunJob(QKeychain::Job& job) {
  if (!QCoreApplication::instance()) return false;
  job.setAutoDelete(false);
  QEventLoop loop;
  QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
  job.start();
  loop.exec();
  return job.error() == QKeychain::NoError;
}

// The file made (and kept) readable and writable by its owner only before
// anything is written to it.
bool PrepareFile(const QString& path) {
  const std::filesystem::path file(path.toStdString());
  std::error_code error;
  std::filesystem::create_directories(file.parent_path(), error);
  const int fd = ::open(file.c_str(), O_CREAT | O_WRONLY | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  const bool ok = ::fchmod(fd, 0600) == 0;
  ::close(fd);
  return ok;
}

QString Key(const Chaine& name) { return QStringLiteral("Secrets/") + ToQString(name).toUtf8().toHex(); }

bool WriteFile(const Chaine& name, const std::string& secret) {
  const QString path = ToQString(ESecretStore::GetFilePath());
  if (!PrepareFile(path)) return false;
  QSettings file(path, QSettings::IniFormat);
  if (secret.empty())
    file.remove(Key(name));
  else
    file.setValue(Key(name), QByteArray::fromStdString(secret).toBase64());
  file.sync();
  // QSettings writes a new file in place of the old one: its mode again.
  ::chmod(path.toLocal8Bit().constData(), 0600);
  return file.status() == QSettings::NoError;
}

bool ReadFile(const Chaine& name, std::string& secret) {
  const QString path = ToQString(ESecretStore::GetFilePath());
  if (!QFileInfo::exists(path)) return false;
  QSettings file(path, QSettings::IniFormat);
  const QVariant value = file.value(Key(name));
  if (!value.isValid()) return false;
  secret = QByteArray::fromBase64(value.toByteArray()).toStdString();
  return true;
}

}  // namespace

Chaine ESecretStore::GetFilePath() { return ERegKey::GetSettingsFolder() + "/secrets.ini"; }

bool ESecretStore::HasKeyring() {
  const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  return bus && *bus;
}

bool ESecretStore::Write(const Chaine& name, const std::string& secret) {
  if (secret.empty()) return Remove(name);
  if (HasKeyring()) {
    QKeychain::WritePasswordJob job(kService);
    job.setKey(ToQString(name));
    job.setBinaryData(QByteArray::fromStdString(secret));
    if (RunJob(job)) {
      // The keyring holds it now: no copy stays in the file.
      WriteFile(name, std::string());
      return true;
    }
  }
  return WriteFile(name, secret);
}

bool ESecretStore::Read(const Chaine& name, std::string& secret) {
  secret.clear();
  if (HasKeyring()) {
    QKeychain::ReadPasswordJob job(kService);
    job.setKey(ToQString(name));
    if (RunJob(job)) {
      secret = job.binaryData().toStdString();
      return true;
    }
  }
  return ReadFile(name, secret);
}

bool ESecretStore::Remove(const Chaine& name) {
  if (HasKeyring()) {
    // A keyring without the entry, or without a backend, holds nothing.
    QKeychain::DeletePasswordJob job(kService);
    job.setKey(ToQString(name));
    RunJob(job);
  }
  const QString path = ToQString(GetFilePath());
  return !QFileInfo::exists(path) || WriteFile(name, std::string());
}
