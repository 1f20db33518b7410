#include "framework/opos/OposChannel.h"

#include <QFile>
#include <QTcpSocket>
#include <cstring>

#include "framework/qt/QtText.h"

namespace {

OposPortChannelOpener g_portOpener = nullptr;

// A new connection for each job, closed after it: a network printer takes
// one client at a time, and others (another workstation, the drawer) get
// their turn between jobs.
class CTcpChannel : public IOposChannel {
 public:
  CTcpChannel(QString host, quint16 port) : m_host(std::move(host)), m_port(port) {}

  bool Connect() override {
    QTcpSocket socket;
    socket.connectToHost(m_host, m_port);
    const bool connected = socket.waitForConnected(kOposSocketTimeoutMs);
    socket.abort();
    return connected;
  }

  bool Send(const std::string& bytes) override {
    QTcpSocket socket;
    socket.connectToHost(m_host, m_port);
    if (!socket.waitForConnected(kOposSocketTimeoutMs)) return false;
    qint64 left = static_cast<qint64>(bytes.size());
    const char* data = bytes.data();
    while (left > 0) {
      const qint64 written = socket.write(data, left);
      if (written < 0) return false;
      data += written;
      left -= written;
    }
    while (socket.bytesToWrite() > 0)
      if (!socket.waitForBytesWritten(kOposSocketTimeoutMs)) return false;
    socket.disconnectFromHost();
    if (socket.state() != QAbstractSocket::UnconnectedState) socket.waitForDisconnected(kOposSocketTimeoutMs);
    return true;
  }

  void Disconnect() override {}

 private:
  QString m_host;
  quint16 m_port;
};

// Appends every job to the file.
class CFileChannel : public IOposChannel {
 public:
  explicit CFileChannel(QString path) : m_file(std::move(path)) {}

  bool Connect() override { return m_file.isOpen() || m_file.open(QIODevice::WriteOnly | QIODevice::Append); }

  bool Send(const std::string& bytes) override {
    if (!Connect()) return false;
    const qint64 size = static_cast<qint64>(bytes.size());
    return m_file.write(bytes.data(), size) == size && m_file.flush();
  }

  void Disconnect() override { m_file.close(); }

 private:
  QFile m_file;
};

bool StartsWithNoCase(const Chaine& text, const char* prefix) {
  const int length = static_cast<int>(std::strlen(prefix));
  return text.GetLength() >= length && text.Left(length).EqualsNoCase(prefix);
}

}  // namespace

std::unique_ptr<IOposChannel> OpenOposChannel(const Chaine& connection) {
  if (connection.IsEmpty()) return nullptr;
  if (StartsWithNoCase(connection, "tcp:")) {
    const QString target = ToQString(connection.MidFrom(4)).trimmed();
    QString host = target;
    int port = kOposDefaultTcpPort;
    const int colon = target.lastIndexOf(u':');
    if (colon >= 0 && !target.startsWith(u'[')) {
      bool ok = false;
      port = target.mid(colon + 1).toInt(&ok);
      if (!ok || port <= 0 || port > 65535) return nullptr;
      host = target.left(colon);
    }
    if (host.isEmpty()) return nullptr;
    return std::make_unique<CTcpChannel>(host, static_cast<quint16>(port));
  }
  if (StartsWithNoCase(connection, "fichier:")) {
    const QString path = ToQString(connection.MidFrom(8));
    if (path.isEmpty()) return nullptr;
    return std::make_unique<CFileChannel>(path);
  }
  return g_portOpener ? g_portOpener(connection) : nullptr;
}

void SetOposPortChannelOpener(OposPortChannelOpener opener) { g_portOpener = opener; }
