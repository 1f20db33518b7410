#include "register/payment/CCashDro.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QSaveFile>
#include <cmath>

#include "framework/qt/QtText.h"
#include "register/payment/CCaisseMessageBox.h"
#include "register/payment/CashDroAnswer.h"
#include "register/settings/CRegisterSettings.h"
#include "register/settings/ProgrammesPoste.h"
#include "ui/controls/CProgressDlg.h"

namespace {

const char kSection[] = "CashDro";

// Writes `content` under a temporary name in the folder, then renames it, so
// that the machine never reads half a file.
bool Ecrire(const QString& path, const QByteArray& content) {
  QSaveFile file(path);
  file.setDirectWriteFallback(false);
  if (!file.open(QIODevice::WriteOnly)) return false;
  if (file.write(content) != content.size()) {
    file.cancelWriting();
    return false;
  }
  return file.commit();
}

// Deletes every file of the folder named `name` whatever its case.
void Supprimer(const QString& folder, const QString& name) {
  for (const QString& entry : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System))
    if (entry.compare(name, Qt::CaseInsensitive) == 0) QFile::remove(QDir(folder).filePath(entry));
}

int64_t Centimes(double montant) {
  if (!std::isfinite(montant) || std::fabs(montant) > 1e13) return 0;
  // The amount rounded to 2 decimals, half away from zero: a tiny nudge
  // keeps 0.125 from reading as 0.12499999.
  const double scaled = montant * 100.0;
  return std::llround(scaled + (scaled < 0 ? -1e-7 : 1e-7));
}

}  // namespace

CCashDro::CCashDro(const CRegisterSettings& settings, IAttente* attente, IProgrammes* programmes)
    : m_attente(attente ? attente : &m_attenteBoucle), m_programmes(programmes ? programmes : &m_programmesSysteme) {
  m_actif = settings.GetNumber(kSection, "Actif") != 0;
  m_requetes = settings.GetText(kSection, "CheminImport");
  m_reponses = settings.GetText(kSection, "CheminTraite");
  m_programme = settings.GetText(kSection, "CheminExe");
  const int seconds = settings.GetNumber(kSection, "SleepLaunchCashDroExe");
  m_delai = seconds > 0 && seconds <= 600 ? seconds * 1000 : 10000;
}

Chaine CCashDro::TexteMontant(double montant) { return Chaine(QByteArray::number(qlonglong(Centimes(montant))).constData()); }

void CCashDro::Lancer() {
  const QString folder = ToQString(m_programme);
  if (!m_actif || folder.isEmpty() || !QFileInfo(folder).isDir()) return;
  if (m_programmes->EstLance(QString::fromLatin1(kProgramme))) {
    m_lance = true;
    return;
  }
  // What runs is the workstation's program, never a file of the dossier's
  // folder, started by itself with no shell between; without one set,
  // nothing is started.
  const QString program = programmes_poste::Executable(programmes_poste::Lien::kCashDro);
  if (program.isEmpty()) return;
  const QFileInfo info(program);
  if (m_programmes->EstLance(info.fileName())) {
    m_lance = true;
    return;
  }
  m_lance = m_programmes->Lancer(program, folder);
  m_attente->Attendre(m_delai);
}

bool CCashDro::IsDisponible() const {
  return m_actif && m_lance && !m_requetes.IsEmpty() && !m_reponses.IsEmpty() && !m_programme.IsEmpty();
}

int CCashDro::Encaisser(double montant, double& pris, QWidget* parent) {
  pris = -1;
  if (m_enCours || !IsDisponible()) return kRien;
  const QString requetes = ToQString(m_requetes), reponses = ToQString(m_reponses);
  if (!QFileInfo(requetes).isDir() || !QFileInfo(reponses).isDir()) return kRien;
  m_enCours = true;
  const int64_t cents = Centimes(montant);
  Supprimer(reponses, QString::fromLatin1(kReponseOK));
  Supprimer(reponses, QString::fromLatin1(kReponseKO));
  if (!Ecrire(QDir(requetes).filePath(QString::fromLatin1(kRequete)), QByteArray::number(qlonglong(cents)))) {
    m_enCours = false;
    return kRien;
  }

  CProgressPrintDlg attente(true);
  attente.Create(parent);
  Chaine caption;
  caption.LoadString(7433);
  attente.SetCaption(caption);
  attente.setWindowTitle(ToQString(caption));
  attente.ShowProgress(true, 100);
  if (QWidget* cancel = attente.findChild<QPushButton*>(QStringLiteral("ctl2"))) cancel->hide();

  QString reponse;
  for (;;) {
    const QString ko = FichierSansCasse(reponses, QString::fromLatin1(kReponseKO));
    const QString ok = FichierSansCasse(reponses, QString::fromLatin1(kReponseOK));
    if (!ok.isEmpty()) {
      reponse = ok;
      break;
    }
    if (!ko.isEmpty()) {
      reponse = ko;
      break;
    }
    m_attente->Attendre(100);
    attente.StepIt();
    if (attente.IsCancelled()) {
      const bool written = Ecrire(QDir(requetes).filePath(QString::fromLatin1(kAnnulation)), QByteArray());
      attente.DestroyWindow();
      m_enCours = false;
      return written ? kAnnule : kRien;
    }
  }
  attente.DestroyWindow();
  // OK wins over KO when both are there.
  const QString ok = FichierSansCasse(reponses, QString::fromLatin1(kReponseOK));
  const bool accepte = !ok.isEmpty();
  if (accepte) reponse = ok;
  std::optional<int64_t> taken;
  QFile file(reponse);
  if (file.open(QIODevice::ReadOnly) && file.size() <= qint64(cashdro::kMaxAnswerSize)) {
    const QByteArray text = file.read(qint64(cashdro::kMaxAnswerSize) + 1);
    taken = cashdro::AmountTaken(std::string_view(text.constData(), size_t(text.size())), cents);
  }
  m_enCours = false;
  if (taken) pris = double(*taken) / 100.0;
  // An OK without a readable amount cannot be recorded: the cashier says
  // what was taken, as after a refusal.
  return accepte && taken ? kOK : kKO;
}

CCashDro::Suite CCashDro::EncaisserTicket(double du, int decimales, double& montant, QWidget* parent) {
  double pris = -1;
  const int result = Encaisser(du, pris, parent);
  if (result == kOK) {
    montant = pris;
    return kPaye;
  }
  if (result == kAnnule) {
    montant = 0;
    return kAbandon;
  }
  Chaine text;
  text.LoadString(result == kKO ? 7431 : 7432);
  MessageBoxCaisse(parent, text, Chaine(), EMessageBoxDlg::kOk | EMessageBoxDlg::kIconError);
  const double factor = std::pow(10.0, qBound(0, decimales, 6));
  montant = pris >= 0 ? pris : std::round(du * factor) / factor;
  return kSaisir;
}
