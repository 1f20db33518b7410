#include "register/payment/CAttente.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>

namespace {

bool g_waiting = false;

// The name of the executable of process `pid`: the last part of its first
// argument, or of its executable link when it has no arguments.
QString ExecutableName(const QString& pid) {
  QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
  if (cmdline.open(QIODevice::ReadOnly)) {
    const QByteArray head = cmdline.read(4096);
    const QByteArray first = head.left(head.indexOf('\0') < 0 ? head.size() : head.indexOf('\0'));
    if (!first.isEmpty()) {
      // A program run by an interpreter keeps its own name in its first
      // argument; a Windows path keeps backslashes.
      QString name = QString::fromLocal8Bit(first);
      name = name.mid(qMax(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\'))) + 1);
      return name;
    }
  }
  return QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(pid))).fileName();
}

}  // namespace

bool AttendreQue(const std::function<bool()>& done, int milliseconds) {
  if (done()) return true;
  if (g_waiting) return false;
  g_waiting = true;
  QElapsedTimer elapsed;
  elapsed.start();
  bool result = false;
  QEventLoop loop;
  QTimer poll;
  poll.setInterval(5);
  QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
    if (done()) {
      result = true;
      loop.quit();
    } else if (elapsed.elapsed() >= milliseconds) {
      loop.quit();
    }
  });
  poll.start();
  loop.exec(QEventLoop::AllEvents);
  g_waiting = false;
  return result;
}

void CAttenteBoucle::Attendre(int milliseconds) {
  if (milliseconds <= 0) return;
  QElapsedTimer elapsed;
  elapsed.start();
  AttendreQue([&] { return elapsed.elapsed() >= milliseconds; }, milliseconds);
}

bool CAttenteBoucle::AttendreFin(const std::function<bool()>& fini, int milliseconds) {
  return AttendreQue(fini, milliseconds);
}

bool CProgrammesSysteme::EstLance(const QString& name) {
  const QStringList pids = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
  for (const QString& pid : pids) {
    bool number = false;
    pid.toLongLong(&number);
    if (number && ExecutableName(pid).compare(name, Qt::CaseInsensitive) == 0) return true;
  }
  return false;
}

bool CProgrammesSysteme::Lancer(const QString& program, const QString& folder) {
  return QProcess::startDetached(program, QStringList(), folder);
}

QString FichierSansCasse(const QString& folder, const QString& name) {
  const QDir dir(folder);
  if (!dir.exists()) return QString();
  if (QFileInfo::exists(dir.filePath(name))) return dir.filePath(name);
  for (const QString& entry : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
    if (entry.compare(name, Qt::CaseInsensitive) == 0) return dir.filePath(entry);
  return QString();
}
