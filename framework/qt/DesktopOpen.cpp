#include "framework/qt/DesktopOpen.h"

#include <sys/stat.h>

#include <QDesktopServices>
#include <QRegularExpression>
#include <QUrl>

#include "base/NativePath.h"
#include "framework/qt/QtText.h"

namespace {

constexpr int kOpened = 42;
constexpr int kFileNotFound = 2;
constexpr int kPathNotFound = 3;
constexpr int kRefused = 5;
constexpr int kNoAssociation = 31;

// Names that desktops run rather than show.
bool IsProgramName(const QString& name) {
  static const char* const kProgramSuffixes[] = {
      ".desktop", ".sh", ".bash", ".csh", ".zsh", ".py", ".pl", ".rb", ".jar", ".exe", ".com",
      ".bat", ".cmd", ".msi", ".appimage", ".run", ".bin", ".x86_64", ".ps1", ".vbs", ".js", ".lnk",
  };
  for (const char* suffix : kProgramSuffixes)
    if (name.endsWith(QLatin1String(suffix), Qt::CaseInsensitive)) return true;
  return false;
}

}  // namespace

int DesktopOpen(const Chaine& target, const Chaine& verb) {
  if (verb.EqualsNoCase("runas")) return kRefused;  // never elevated
  const bool explore = verb.EqualsNoCase("explore");
  if (!verb.IsEmpty() && !verb.EqualsNoCase("open") && !explore) return kNoAssociation;
  if (target.IsEmpty()) return kFileNotFound;

  const QString text = ToQString(target).trimmed();
  static const QRegularExpression scheme(QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]*):"));
  const QRegularExpressionMatch match = scheme.match(text);
  if (match.hasMatch()) {
    const QString name = match.captured(1).toLower();
    if (explore || (name != u"http" && name != u"https" && name != u"mailto")) return kNoAssociation;
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid()) return kNoAssociation;
    return QDesktopServices::openUrl(url) ? kOpened : kNoAssociation;
  }

  Chaine path(target);
  path.MakeAbsolutePath().NormalizePath();
  struct stat info;
  if (stat(ToNativePath(path).c_str(), &info) != 0)
    return path.GetDirectory().DirectoryExists() ? kFileNotFound : kPathNotFound;
  const bool folder = S_ISDIR(info.st_mode);
  if (explore && !folder) return kNoAssociation;
  if (!folder && (!S_ISREG(info.st_mode) || (info.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) ||
                  IsProgramName(ToQString(path.GetFileName()))))
    return kRefused;
  return QDesktopServices::openUrl(QUrl::fromLocalFile(ToQString(path))) ? kOpened : kNoAssociation;
}
