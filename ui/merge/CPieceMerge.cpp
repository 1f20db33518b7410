#include "ui/merge/CPieceMerge.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QTextDocument>
#include <QUrl>
#include <cerrno>

#include "base/NativePath.h"
#include "framework/qt/QtText.h"
#include "framework/quenti/EIniFile.h"
#include "data/merge/RemplEngine.h"
#include "data/merge/RemplFieldAccess.h"

namespace {

constexpr const char* kDebut = "-Debut-";
constexpr const char* kFin = "-Fin-";
constexpr const char* kDebutLC = "-DebutLC-";
constexpr const char* kFinLC = "-FinLC-";

// The text up to `end`, less its line end (or last character).
Chaine SectionBefore(const Chaine& text, int begin, int end) {
  int cut = end;
  if (cut - begin >= 2 && text[cut - 1] == '\n' && text[cut - 2] == '\r')
    cut -= 2;
  else if (cut > begin)
    cut -= 1;
  return text.Mid(begin, cut - begin);
}

}  // namespace

STemplateSections CutTemplate(const Chaine& text) {
  STemplateSections sections;
  const int debut = text.Find(kDebut);
  if (debut < 0) return sections;
  sections.header = text.Left(debut);
  const int linesBegin = debut + static_cast<int>(strlen(kDebut));
  const int linesEnd = text.Find(kFin, linesBegin);
  if (linesEnd >= 0) sections.lines = SectionBefore(text, linesBegin, linesEnd);

  const int debutLC = text.Find(kDebutLC);
  int finLC = -1;
  if (debutLC >= 0) {
    const int componentsBegin = debutLC + static_cast<int>(strlen(kDebutLC));
    finLC = text.Find(kFinLC, componentsBegin);
    if (finLC >= 0) sections.components = SectionBefore(text, componentsBegin, finLC);
  }
  const int afterFinLC = finLC >= 0 ? finLC + static_cast<int>(strlen(kFinLC)) : -1;
  if (afterFinLC >= 0 && afterFinLC < text.GetLength()) {
    sections.footer = text.MidFrom(afterFinLC);
    sections.withComponents = true;
  } else if (const int fin = text.Find(kFin); fin >= 0) {
    sections.footer = text.MidFrom(fin + static_cast<int>(strlen(kFin)));
  }
  sections.listMode = !sections.header.IsEmpty() && !sections.lines.IsEmpty() && !sections.footer.IsEmpty();
  return sections;
}

bool MergeDocument(const Chaine& text, int mode, RemplFieldAccess& access, IMergeLines& lines, Chaine& out) {
  out.Empty();
  const STemplateSections sections = CutTemplate(text);
  const int options = RemplEngine::kOptionZeroAsNothing;
  if (!sections.listMode) {
    RemplEngine engine(mode, options);
    RemplMergeState state;
    return engine.ParseTemplate(text, access) && engine.Merge(state, out, kMaxMergeOutput);
  }
  // The values of the sections are kept out of the second pass: a value
  // that reads like a variable stays text.
  const int sectionOptions = options | RemplEngine::kOptionProtectValues;
  Chaine merged = sections.header;
  RemplMergeState state;
  RemplEngine lineEngine(mode, sectionOptions);
  if (!lineEngine.ParseTemplate(sections.lines, access)) return false;
  for (bool more = lines.FirstLine(); more; more = lines.NextLine()) {
    if (!lineEngine.Merge(state, merged, kMaxMergeOutput)) return false;
    if (!sections.withComponents) continue;
    RemplEngine componentEngine(mode, sectionOptions);
    if (!componentEngine.ParseTemplate(sections.components, access)) return false;
    for (bool component = lines.FirstComponent(); component; component = lines.NextComponent())
      if (!componentEngine.Merge(state, merged, kMaxMergeOutput)) return false;
  }
  if (merged.GetLength() + sections.footer.GetLength() > kMaxMergeOutput) return false;
  merged += sections.footer;
  RemplEngine wholeEngine(mode, options);
  if (!wholeEngine.ParseTemplate(merged, access)) return false;
  if (!wholeEngine.Merge(state, out, kMaxMergeOutput)) return false;
  RemplEngine::UnprotectValues(out);
  return true;
}

namespace {

// A printed HTML document finds its pictures in the merge folder alone: a
// plain file directly in it, of a bounded size; nothing else is read.
class FolderDocument : public QTextDocument {
 public:
  explicit FolderDocument(const QString& folder) : m_folder(QDir(folder).canonicalPath()) {}

 protected:
  QVariant loadResource(int type, const QUrl& name) override {
    if (type != QTextDocument::ImageResource || m_folder.isEmpty()) return QVariant();
    const QString path = name.isLocalFile() ? name.toLocalFile() : name.scheme().isEmpty() ? name.path() : QString();
    if (path.isEmpty()) return QVariant();
    const QFileInfo file(QDir(m_folder).filePath(path));
    if (file.isSymLink() || !file.isFile() || file.size() > kMaxPicture ||
        QFileInfo(file.canonicalPath()).canonicalFilePath() != m_folder)
      return QVariant();
    QFile in(file.filePath());
    if (!in.open(QIODevice::ReadOnly)) return QVariant();
    return in.read(kMaxPicture);
  }

 private:
  static constexpr qint64 kMaxPicture = 16 << 20;
  QString m_folder;
};

}  // namespace

bool PrintMerged(const Chaine& merged, int mode, const Chaine& folder, QPrinter& printer) {
  const QString where = QString::fromStdString(ToNativePath(folder));
  FolderDocument document(where);
  if (mode == RemplEngine::kModeHtml) {
    document.setHtml(ToQString(merged));
  } else if (mode == RemplEngine::kModeRtf) {
    Chaine text = merged;
    document.setPlainText(ToQString(text.RtfToPlainText()));
  } else {
    document.setPlainText(ToQString(merged));
  }
  document.print(&printer);
  return printer.printerState() != QPrinter::Error && printer.printerState() != QPrinter::Aborted;
}

bool ReadTemplate(const Chaine& path, bool rtf, Chaine& text) {
  text.Empty();
  QFile file(QString::fromStdString(ToNativePath(path)));
  if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxTemplateSize) return false;
  const QByteArray bytes = file.read(kMaxTemplateSize + 1);
  if (bytes.size() > kMaxTemplateSize || (bytes.isEmpty() && file.error() != QFileDevice::NoError)) return false;
  Chaine read(bytes.constData(), static_cast<int>(bytes.size()), false);
  if (rtf && !read.IsRtf()) return false;
  text = read;
  return true;
}

Chaine HtmlTemplateTitle(const Chaine& text, const Chaine& fileName, bool& listed) {
  const int open = text.Find("<title>");
  const int close = text.Find("</title>");
  listed = open >= 0 && close >= 0;
  if (!listed) return Chaine();
  if (open < close) {
    const Chaine title = text.Mid(open + 7, close - open - 7);
    if (!title.IsEmpty()) return title;
  }
  return fileName;
}

Chaine ZelkVarsText(const Chaine& dictionaryPath, const std::vector<Chaine>& rubrics) {
  Chaine text = "[Dictionnaire]\r\nChemin=" + dictionaryPath + "\r\nSelection=\r\n\r\n[Rubriques]";
  for (const Chaine& rubric : rubrics) text += "\r\n" + rubric;
  text += "\r\nInfos";
  return text;
}

Chaine SafeFileName(const Chaine& name) {
  Chaine safe;
  const int dot = name.ReverseFind(".");
  for (int i = 0; i < name.GetLength(); ++i) {
    const char c = name[i];
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
        (c == '.' && i == dot && i > 0))
      safe += c;
  }
  if (safe.IsEmpty() || safe[0] == '.') return Chaine();
  return safe;
}

CMergeOutput::CMergeOutput()
    : m_folder(std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/tralon-envoi-XXXXXX"))) {
  // QTemporaryDir makes the folder for the user alone (0700).
  if (m_folder->isValid()) m_folder->setAutoRemove(true);
}

Chaine CMergeOutput::GetPath() const { return IsValid() ? FromNativePath(m_folder->path().toStdString()) : Chaine(); }

Chaine CMergeOutput::Write(const Chaine& name, const Chaine& content) {
  return WriteBytes(name, content.GetString(), static_cast<size_t>(content.GetLength()));
}

Chaine CMergeOutput::WriteBytes(const Chaine& name, const char* data, size_t left) {
  const Chaine safe = SafeFileName(name);
  if (!IsValid() || safe.IsEmpty()) return Chaine();
  const Chaine path = GetPath() + "/" + safe;
  const std::string native = ToNativePath(path);
  // The folder is ours alone: what stands under that name is our copy.
  if (unlink(native.c_str()) != 0 && errno != ENOENT) return Chaine();
  const int fd = open(native.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return Chaine();
  bool ok = true;
  while (left > 0) {
    const ssize_t written = ::write(fd, data, left);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      ok = false;
      break;
    }
    data += written;
    left -= static_cast<size_t>(written);
  }
  if (close(fd) != 0) ok = false;
  if (!ok) {
    unlink(native.c_str());
    return Chaine();
  }
  return path;
}

bool CMergeOutput::CopyIn(const Chaine& source) {
  QFile file(QString::fromStdString(ToNativePath(source)));
  if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxTemplateSize) return false;
  const QByteArray bytes = file.readAll();
  return !WriteBytes(source.GetFileName(), bytes.constData(), static_cast<size_t>(bytes.size())).IsEmpty();
}

namespace {

Chaine EncodeLines(const Chaine& text) {
  Chaine out = text;
  out.Replace("\r\n", "\n");
  out.Replace("\n", "\\n");
  out.RemoveChar('\r');
  return out;
}

Chaine DecodeLines(const Chaine& text) {
  Chaine out = text;
  out.Replace("\\n", "\r\n");
  return out;
}

}  // namespace

Chaine SEnvoiSettings::PathFor(const Chaine& folder, const Chaine& typeName) {
  if (typeName.IsEmpty() || typeName.FindChar('/') >= 0 || typeName.FindChar('\\') >= 0 || typeName == "." ||
      typeName == "..")
    return Chaine();
  return folder + "/" + typeName + ".ini";
}

bool SEnvoiSettings::Load(const Chaine& path) {
  *this = SEnvoiSettings();
  if (path.IsEmpty()) return false;
  EIniFile file(path);
  if (file.GetReadError() != 0) return false;
  html = file.GetString("Envoi", "HTML").ToBool();
  rtf = file.GetString("Envoi", "RTF").ToBool();
  txt = file.GetString("Envoi", "TXT").ToBool();
  subject = DecodeLines(file.GetString("Envoi", "Subject"));
  message = DecodeLines(file.GetString("Envoi", "Message"));
  modele = file.GetString("Envoi", "Modele");
  return true;
}

bool SEnvoiSettings::Save(const Chaine& path, const Chaine& caption) const {
  if (path.IsEmpty()) return false;
  EIniFile file(path);
  if (file.GetReadError() != 0 && file.GetReadError() != ENOENT) return false;
  bool ok = file.WritePrivateProfileStringA("Envoi", "HTML", html ? "1" : "0") &&
            file.WritePrivateProfileStringA("Envoi", "RTF", rtf ? "1" : "0") &&
            file.WritePrivateProfileStringA("Envoi", "TXT", txt ? "1" : "0");
  if (ok && subject != caption) ok = file.WritePrivateProfileStringA("Envoi", "Subject", EncodeLines(subject));
  if (ok && message != caption) ok = file.WritePrivateProfileStringA("Envoi", "Message", EncodeLines(message));
  return ok && file.WritePrivateProfileStringA("Envoi", "Modele", EncodeLines(modele));
}
