#include "management/letters/LetterShell.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include "framework/palvik/PrivateOutputFolder.h"
#include "framework/qt/DesktopOpen.h"
#include "framework/qt/QtText.h"
#include "management/letters/LettersText.h"

namespace {

constexpr int kLetterConversionMs = 120000;
constexpr int kLetterPrintMs = 30000;

bool RunLetterProgram(const QString& program, const QStringList& arguments, int timeout) {
  QProcess process;
  process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  process.start(program, arguments);
  if (!process.waitForStarted(10000)) return false;
  if (!process.waitForFinished(timeout)) {
    process.kill();
    process.waitForFinished(2000);
    return false;
  }
  return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

Chaine LetterMissingProgram(const char* program) {
  Chaine text;
  text.Format(LettersText(kTextProgrammeAbsent).GetString(), program);
  return text;
}

bool LetterPrintWithOffice(const Chaine& path, Chaine& failure) {
  const QString office = QStandardPaths::findExecutable(QStringLiteral("soffice"));
  if (office.isEmpty()) {
    failure = LetterMissingProgram("soffice");
    return false;
  }
  const QString lp = QStandardPaths::findExecutable(QStringLiteral("lp"));
  if (lp.isEmpty()) {
    failure = LetterMissingProgram("lp");
    return false;
  }
  const Chaine folder = PrivateOutputFolder::NewRunFolder();
  if (folder.IsEmpty()) {
    failure = LettersText(kTextImpressionEchec);
    return false;
  }
  const QFileInfo source(ToQString(path));
  if (!RunLetterProgram(office,
                        {QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("pdf"),
                         QStringLiteral("--outdir"), ToQString(folder), source.absoluteFilePath()},
                        kLetterConversionMs)) {
    failure = LettersText(kTextImpressionEchec);
    return false;
  }
  const QString pdf = ToQString(folder) + QLatin1Char('/') + source.completeBaseName() + QStringLiteral(".pdf");
  if (!QFileInfo(pdf).isFile() || !RunLetterProgram(lp, {QStringLiteral("--"), pdf}, kLetterPrintMs)) {
    failure = LettersText(kTextImpressionEchec);
    return false;
  }
  return true;
}

}  // namespace

LetterShell LetterShell::Desktop() {
  return LetterShell{[](const Chaine& path) { return DesktopOpen(path, "open"); }, LetterPrintWithOffice};
}

LetterShell& LetterShell::Get() {
  static LetterShell shell = Desktop();
  return shell;
}
