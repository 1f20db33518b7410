// The links of the dashboard page, of any bytes, read as the page's
// browser gives them: the reading ends, and what it allows stays within
// its promises (a known document type and a short prefix, a known table,
// http and https only to the desktop, pages only inside the work folder).
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QUrl>

#include "dict/ArtMaster.h"
#include "dict/Article.h"
#include "dict/Client.h"
#include "dict/FamCli.h"
#include "dict/Famille.h"
#include "dict/Representant.h"
#include "reports/dashboard/DashboardLinks.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace dashboard;
  static const QString work = [] {
    const QString folder = QString::fromStdString(WorkFolder()) + QStringLiteral("/travail");
    QDir().mkpath(folder);
    for (const char* name : {"TableauDeBord.htm", "autre.htm"}) {
      QFile file(folder + u'/' + QString::fromLatin1(name));
      file.open(QIODevice::WriteOnly);
    }
    return folder;
  }();
  static const QUrl page = QUrl::fromLocalFile(work + QStringLiteral("/TableauDeBord.htm"));
  const QUrl url(QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<int>(size)));
  for (const bool onRegister : {false, true}) {
    const DashboardLink link = ParseDashboardLink(url, page, work, onRegister);
    switch (link.action) {
      case LinkAction::piece:
        FuzzCheck(link.type >= 20 && link.type <= 24 && link.prefix.GetLength() <= 3, "a document of a known kind");
        break;
      case LinkAction::record: {
        const uint32_t t = link.table;
        FuzzCheck(t == dict::Client::kTableId || t == dict::Representant::kTableId || t == dict::Article::kTableId ||
                      t == dict::Famille::kTableId || t == dict::ArtMaster::kTableId || t == dict::FamCli::kTableId,
                  "a record of a known table");
        FuzzCheck(!onRegister || (t != dict::ArtMaster::kTableId && t != dict::FamCli::kTableId),
                  "the register's records only");
        break;
      }
      case LinkAction::web: {
        const QString scheme = link.url.scheme().toLower();
        FuzzCheck(scheme == QStringLiteral("http") || scheme == QStringLiteral("https"), "the web only");
        break;
      }
      case LinkAction::page:
        FuzzCheck(link.url.isLocalFile() &&
                      QFileInfo(link.url.toLocalFile()).canonicalFilePath().startsWith(QFileInfo(work).canonicalFilePath() + u'/'),
                  "a page of the work folder");
        break;
      case LinkAction::reminders:
      case LinkAction::schedule:
      case LinkAction::dossiers:
      case LinkAction::quoteFollowUp:
      case LinkAction::agenda:
        FuzzCheck(!onRegister, "the back office's links only");
        break;
      default: break;
    }
  }
  return 0;
}
