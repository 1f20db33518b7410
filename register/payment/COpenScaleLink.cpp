#include "register/payment/COpenScaleLink.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QNetworkProxy>
#include <QTcpSocket>
#include <cmath>

#include "framework/qt/QtText.h"
#include "register/settings/CRegisterSettings.h"
#include "register/settings/ProgrammesPoste.h"

namespace {

const char kScaleSection[] = "OpenScale";
const char kProgram[] = "bal.exe";
constexpr int kMaxAnswer = 1024;

}  // namespace

COpenScaleLink::COpenScaleLink(const CRegisterSettings& settings, bool balanceSociete, IAttente* attente,
                               IProgrammes* programmes)
    : m_settings(settings),
      m_balanceSociete(balanceSociete),
      m_attente(attente ? attente : &m_attenteBoucle),
      m_programmes(programmes ? programmes : &m_programmesSysteme) {}

COpenScaleLink::~COpenScaleLink() { Fermer(); }

bool COpenScaleLink::EstConnecte() const { return m_socket && m_socket->state() == QAbstractSocket::ConnectedState; }

void COpenScaleLink::Fermer() {
  if (!m_socket) return;
  m_socket->abort();
  m_socket.reset();
}

int COpenScaleLink::Demarrer() {
  if (!m_balanceSociete || !m_settings.GetFlag(kScaleSection, "Actif")) return kNonUtilise;
  m_delai = DelaiReglages();
  m_tiroir = m_settings.GetFlag(kScaleSection, "CashDrawer");
  m_dossier = ToQString(m_settings.GetText(kScaleSection, "Chemin")).trimmed();
  if (m_dossier.isEmpty()) return kSansDossier;
  if (FichierSansCasse(m_dossier, QString::fromLatin1(kProgram)).isEmpty()) return kSansProgramme;
  const int connected = Connecter();
  if (connected != kPret) return connected;
  Envoyer(m_settings.GetFlag(kScaleSection, "UpScale") ? "EPLCMD062" : "EPLCMD063");
  Envoyer("EPLCMD018");
  return kPret;
}

int COpenScaleLink::DelaiReglages() const {
  const int seconds = m_settings.GetNumber(kScaleSection, "SleepLaunchBalExe");
  return seconds > 0 && seconds <= 3600 ? seconds * 1000 : 15000;
}

bool COpenScaleLink::ProgrammeLance() const {
  if (m_programmes->EstLance(QString::fromLatin1(kProgram))) return true;
  const QString program = programmes_poste::Executable(programmes_poste::Lien::kBalance);
  return !program.isEmpty() && m_programmes->EstLance(QFileInfo(program).fileName());
}

int COpenScaleLink::Connecter() {
  Fermer();
  // What runs is the workstation's program, never a file of the dossier's
  // folder; without one set, nothing is started.
  if (!ProgrammeLance()) {
    const QString program = programmes_poste::Executable(programmes_poste::Lien::kBalance);
    if (program.isEmpty() || !m_programmes->Lancer(program, m_dossier)) return kNonLance;
    m_attente->Attendre(m_delai);
  }
  QByteArray port;
  QFile file(QDir(m_dossier).filePath(QStringLiteral("porttcp.cfg")));
  if (file.open(QIODevice::ReadOnly)) port = file.read(64);
  m_socket = std::make_unique<QTcpSocket>();
  // The scale is on this machine: never through a proxy.
  m_socket->setProxy(QNetworkProxy::NoProxy);
  m_socket->connectToHost(QHostAddress(QHostAddress::LocalHost), scale_fields::Port(port));
  QTcpSocket* socket = m_socket.get();
  AttendreQue([socket] { return socket->state() == QAbstractSocket::ConnectedState ||
                                socket->state() == QAbstractSocket::UnconnectedState; },
              m_timeout);
  if (!EstConnecte()) {
    Fermer();
    return kSansConnexion;
  }
  return kPret;
}

bool COpenScaleLink::Envoyer(const QByteArray& command, QByteArray* answer) {
  if (answer) answer->clear();
  if (!EstConnecte() || m_busy) return false;
  m_busy = true;
  QTcpSocket* socket = m_socket.get();
  // A late answer to an earlier command is no answer to this one.
  socket->readAll();
  const QByteArray line = command + "\r\n";
  bool sent = socket->write(line) == line.size();
  if (sent) {
    AttendreQue([socket] { return socket->bytesToWrite() == 0 || socket->state() != QAbstractSocket::ConnectedState; },
                m_timeout);
    sent = socket->bytesToWrite() == 0;
  }
  QByteArray received;
  if (sent) {
    AttendreQue([socket] { return socket->bytesAvailable() > 0 || socket->state() != QAbstractSocket::ConnectedState; },
                m_timeout);
    received = socket->read(kMaxAnswer);
  }
  m_busy = false;
  if (!sent) return false;
  const bool status = scale_fields::Status(received);
  if (answer) *answer = received;
  return status;
}

double COpenScaleLink::Peser(double prixUnitaire, const Chaine& libelle, bool poidsSaisi) {
  QByteArray answer;
  const QByteArray command = QByteArray(poidsSaisi ? "EPLCMD020" : "EPLCMD019") + scale_fields::Amount(prixUnitaire, 6) +
                             scale_fields::Text(libelle, 16) + "00000" + "0";
  if (!Envoyer(command, &answer)) return 0;
  return scale_fields::Weight(answer);
}

void COpenScaleLink::AfficherLigne(int quantite, double montant, const Chaine& libelle) {
  Envoyer("EPLCMD021" + scale_fields::Count(quantite) + scale_fields::Amount(montant, 6) +
          scale_fields::Text(libelle, 16) + "0");
}

void COpenScaleLink::AfficherTotal(int lignes, double total, int decimales) {
  QByteArray count = QByteArray::number(lignes);
  if (count.size() < 8) count = QByteArray(8 - count.size(), ' ') + count;
  QByteArray text = "TOTAL : " + QByteArray::number(std::isfinite(total) ? total : 0, 'f', qBound(0, decimales, 6));
  text = text.size() < 17 ? text + QByteArray(17 - text.size(), ' ') : text.right(17);
  Envoyer("EPLCMD017" + QByteArray("-----  OPER") + count + text);
}

bool COpenScaleLink::Effacer() { return Envoyer("EPLCMD018"); }

void COpenScaleLink::NouveauTicket() { Envoyer("EPLCMD016"); }

bool COpenScaleLink::Tare() {
  QByteArray answer;
  Envoyer("EPLCMD002", &answer);
  if (scale_fields::HasWeight(answer)) return true;
  return Envoyer("EPLCMD008");
}

bool COpenScaleLink::OuvrirTiroir() {
  if (!m_tiroir) return false;
  return Envoyer("EPLCMD009");
}

void COpenScaleLink::Arreter(bool quitter) {
  if (quitter) Envoyer("EPLCMD099");
  Fermer();
  // A program that is not running is not waited for; one that quits ends
  // the wait.
  if (!quitter || !ProgrammeLance()) return;
  const bool cursor = qobject_cast<QApplication*>(qApp) != nullptr;
  if (cursor) QApplication::setOverrideCursor(Qt::WaitCursor);
  // The processes are looked through ten times a second at most.
  QElapsedTimer vu;
  m_attente->AttendreFin(
      [this, &vu] {
        if (vu.isValid() && vu.elapsed() < 100) return false;
        vu.start();
        return !ProgrammeLance();
      },
      DelaiReglages());
  if (cursor) QApplication::restoreOverrideCursor();
}
