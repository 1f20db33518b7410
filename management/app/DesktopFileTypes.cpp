#include "management/app/DesktopFileTypes.h"

#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

namespace fs = std::filesystem;

// The mark of the files the program wrote.
constexpr const char* kMimeMark = "<!-- Written by the program: rewritten at each start. -->";
constexpr const char* kDesktopMark = "X-Tralon-Generated=true";

std::string XmlEscaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

// A value of a desktop entry: one line, without its escapes taken as such.
std::string DesktopValue(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\n' || c == '\r') out += ' ';
    else if (c == '\\') out += "\\\\";
    else out += c;
  }
  return out;
}

// Writes `content` to `path` unless the file is someone else's; the whole
// file through a temporary one beside it.
DesktopFileTypes::Outcome WriteOwnFile(const fs::path& path, const std::string& content, const char* mark) {
  std::error_code error;
  if (fs::exists(path, error) || fs::is_symlink(path, error)) {
    if (!fs::is_regular_file(fs::symlink_status(path, error))) return DesktopFileTypes::notOurs;
    std::ifstream in(path, std::ios::binary);
    const std::string current((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (current.find(mark) == std::string::npos) return DesktopFileTypes::notOurs;
    if (current == content) return DesktopFileTypes::unchanged;
  }
  fs::create_directories(path.parent_path(), error);
  const fs::path temporary = path.string() + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << content;
    out.flush();
    if (!out.good()) {
      fs::remove(temporary, error);
      return DesktopFileTypes::failed;
    }
  }
  fs::rename(temporary, path, error);
  if (error) {
    fs::remove(temporary, error);
    return DesktopFileTypes::failed;
  }
  return DesktopFileTypes::written;
}

// Runs `tool` with `arguments` when it is installed, for a few seconds at
// most; false when it did not run to its end. The files it writes are done
// when it returns; its output goes to `output` when given.
bool RunIfInstalled(const char* tool, const QStringList& arguments, QByteArray* output = nullptr) {
  const QString program = QStandardPaths::findExecutable(tool);
  if (program.isEmpty()) return false;
  QProcess process;
  process.start(program, arguments);
  if (!process.waitForFinished(5000)) {
    process.kill();
    process.waitForFinished(1000);
    return false;
  }
  if (output) *output = process.readAllStandardOutput();
  return process.exitStatus() == QProcess::NormalExit;
}

}  // namespace

std::string DesktopFileTypes::DataHome() const {
  if (!dataHome.empty()) return dataHome;
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && *xdg == '/') return xdg;
  const char* home = std::getenv("HOME");
  return home && *home == '/' ? std::string(home) + "/.local/share" : std::string();
}

std::string DesktopFileTypes::QuoteExecArgument(const std::string& path) {
  std::string quoted = "\"";
  for (char c : path) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
    if (c == '%') quoted += '%';
    quoted += c;
  }
  return quoted + "\"";
}

std::string DesktopFileTypes::MimeXml() const {
  return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n") + kMimeMark +
         "\n<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
         "  <mime-type type=\"" + XmlEscaped(mimeType) + "\">\n"
         "    <comment>" + XmlEscaped(comment) + "</comment>\n"
         "    <glob pattern=\"*" + XmlEscaped(extension) + "\"/>\n"
         "  </mime-type>\n"
         "</mime-info>\n";
}

std::string DesktopFileTypes::DesktopEntry() const {
  return "[Desktop Entry]\n"
         "Type=Application\n"
         "Name=" + DesktopValue(displayName) + "\n"
         "Exec=" + DesktopValue(QuoteExecArgument(executable)) + " %f\n"
         "MimeType=" + DesktopValue(mimeType) + ";\n"
         "Terminal=false\n"
         "NoDisplay=true\n" +
         kDesktopMark + "\n";
}

DesktopFileTypes::Result DesktopFileTypes::Install() const {
  Result result;
  const std::string home = DataHome();
  if (home.empty() || name.empty() || name.find('/') != std::string::npos) return result;
  const fs::path mimeFolder = fs::path(home) / "mime";
  const fs::path applications = fs::path(home) / "applications";
  result.mime = WriteOwnFile(mimeFolder / "packages" / (name + "-dossier.xml"), MimeXml(), kMimeMark);
  result.desktop = WriteOwnFile(applications / (name + ".desktop"), DesktopEntry(), kDesktopMark);
  if (result.mime == written) RunIfInstalled("update-mime-database", {QString::fromStdString(mimeFolder.string())});
  if (result.desktop == written) {
    RunIfInstalled("update-desktop-database", {QString::fromStdString(applications.string())});
    // The program opens the type only when the user chose no other.
    QByteArray current;
    if (RunIfInstalled("xdg-mime", {"query", "default", QString::fromStdString(mimeType)}, &current) &&
        current.trimmed().isEmpty())
      RunIfInstalled("xdg-mime", {"default", QString::fromStdString(name + ".desktop"),
                                  QString::fromStdString(mimeType)});
  }
  return result;
}
