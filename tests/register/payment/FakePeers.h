#pragma once
// What the link tests share: a register settings file of their own, a clock
// that only notes the waits asked, and a program finder that starts nothing.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QTcpServer>
#include <QTcpSocket>
#include <functional>
#include <vector>

#include "framework/qt/QtText.h"
#include "register/payment/CAttente.h"
#include "register/settings/CRegisterSettings.h"
#include "register/settings/ProgrammesPoste.h"
#include "tests/fixtures/ScopedEnv.h"

struct FakeClock : IAttente {
  std::vector<int> waits;
  std::function<void()> onWait;
  void Attendre(int milliseconds) override {
    waits.push_back(milliseconds);
    QCoreApplication::processEvents();
    if (onWait) onWait();
  }
};

struct FakePrograms : IProgrammes {
  bool running = false;
  bool startable = true;
  std::vector<QString> started;
  bool EstLance(const QString&) override { return running; }
  bool Lancer(const QString& program, const QString&) override {
    started.push_back(program);
    return startable;
  }
};

// A settings file in a folder of its own, written section by section.
class SettingsFile {
 public:
  void Write(const QString& text) {
    QFile file(Path());
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(text.toLatin1());
    file.close();
    settings.Open(FromQString(Path()));
  }
  QString Path() const { return dir.filePath(QStringLiteral("Prefs001.ini")); }
  QString Folder(const QString& name) const {
    QDir(dir.path()).mkpath(name);
    return dir.filePath(name);
  }
  static void Touch(const QString& path, const QByteArray& content = QByteArray()) {
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(content);
  }

  QTemporaryDir dir;
  CRegisterSettings settings;
};

// The workstation's own settings in a folder of their own, and the programs
// it may start, made outside the dossier.
class Workstation {
 public:
  // A program file `name` with `permissions`, set as the program of `lien`.
  QString Program(programmes_poste::Lien lien, const QString& name,
                  QFileDevice::Permissions permissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                         QFileDevice::ExeOwner) {
    const QString path = dir.filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.close();
    QFile::setPermissions(path, permissions);
    programmes_poste::Set(lien, FromQString(path));
    return path;
  }

  QTemporaryDir dir;
  ScopedEnv root{"TRALON_SETTINGS_ROOT", (dir.path() + "/settings").toLocal8Bit().constData()};
};

// A scale on a port of the loopback address: notes every line received and
// answers with what `answer` gives for it (nothing for an empty answer).
class FakeScale {
 public:
  FakeScale() {
    server.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&server, &QTcpServer::newConnection, [this] {
      while (QTcpSocket* peer = server.nextPendingConnection()) {
        QObject::connect(peer, &QTcpSocket::readyRead, [this, peer] {
          pending += peer->readAll();
          int end;
          while ((end = pending.indexOf("\r\n")) >= 0) {
            const QByteArray line = pending.left(end + 2);
            pending.remove(0, end + 2);
            received.push_back(line);
            const QByteArray reply = answer ? answer(line.left(line.size() - 2)) : QByteArray("OK\r\n");
            if (!reply.isEmpty()) peer->write(reply);
          }
        });
      }
    });
  }
  quint16 Port() const { return server.serverPort(); }

  QTcpServer server;
  QByteArray pending;
  std::vector<QByteArray> received;
  std::function<QByteArray(const QByteArray&)> answer;
};
