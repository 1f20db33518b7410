#include "reports/dashboard/DashboardLinks.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>
#include <cstring>
#include <vector>

#include "business/documents/CPiece.h"
#include "data/GDataTable.h"
#include "dict/ArtMaster.h"
#include "dict/Article.h"
#include "dict/Client.h"
#include "dict/FamCli.h"
#include "dict/Famille.h"
#include "dict/Representant.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "framework/qt/QtText.h"
#include "reports/dashboard/DashboardFigures.h"
#include "reports/framework/ReportAppServices.h"

namespace dashboard {

namespace {

struct PieceKind {
  const char* name;
  uint8_t type;
};
constexpr PieceKind kPieceKinds[] = {
    {"Facture", 23}, {"Devis", 20}, {"CommandeClient", 21}, {"BL", 22}, {"Ticket", 24}};

struct RecordKind {
  const char* name;
  uint32_t table;
  int keyLength;
  bool backOffice;  // not a link of the register's dashboard
};
constexpr RecordKind kRecordKinds[] = {
    {"Client", dict::Client::kTableId, dict::Client::Key0.length, false},
    {"Representant", dict::Representant::kTableId, dict::Representant::Key0.length, false},
    {"Article", dict::Article::kTableId, dict::Article::Key0.length, false},
    {"Famille", dict::Famille::kTableId, dict::Famille::Key0.length, false},
    {"ArtMaster", dict::ArtMaster::kTableId, dict::ArtMaster::Key0.length, true},
    {"FamCli", dict::FamCli::kTableId, dict::FamCli::Key0.length, true},
};

bool Same(const QString& field, const char* name) { return field.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; }

// The page of the work folder a relative link names: an existing ".htm"
// or ".html" file inside the folder, links resolved.
QUrl WorkFolderPage(const QUrl& link, const QUrl& page, const QString& workFolder) {
  if (workFolder.isEmpty() || !link.scheme().isEmpty() || !link.host().isEmpty() || !page.isLocalFile()) return {};
  QUrl target = page.resolved(link);
  const QString fragment = target.fragment();
  target.setFragment(QString());
  if (!target.isLocalFile()) return {};
  const QFileInfo file(target.toLocalFile());
  const QString suffix = file.suffix().toLower();
  if (!file.isFile() || (suffix != QStringLiteral("htm") && suffix != QStringLiteral("html"))) return {};
  const QString folder = QFileInfo(workFolder).canonicalFilePath();
  const QString path = file.canonicalFilePath();
  if (folder.isEmpty() || path.isEmpty() || !path.startsWith(folder + u'/')) return {};
  QUrl shown = QUrl::fromLocalFile(path);
  if (!fragment.isEmpty()) shown.setFragment(fragment);
  return shown;
}

DashboardLink FicheLink(const QStringList& fields, bool registerProgram) {
  DashboardLink link;
  link.action = LinkAction::nothing;
  if (fields.size() < 2) return link;
  const QString& what = fields[1];
  if (Same(what, "Piece")) {
    if (fields.size() < 5) return link;
    for (const PieceKind& kind : kPieceKinds)
      if (Same(fields[2], kind.name)) link.type = kind.type;
    bool number = false;
    // The number as the page's merge wrote it, its group separators left.
    QString digits = fields[4];
    digits.remove(QRegularExpression(QStringLiteral("[\\s\\x{00A0}\\x{202F}]")));
    const int value = digits.toInt(&number);
    if (!link.type || !number) return link;
    link.action = LinkAction::piece;
    link.prefix = FromQString(fields[3].left(3));
    link.number = value;
    return link;
  }
  if (Same(what, "RelanceDevis")) {
    if (!registerProgram) link.action = LinkAction::quoteFollowUp;
    return link;
  }
  if (Same(what, "Agenda")) {
    if (!registerProgram) link.action = LinkAction::agenda;
    return link;
  }
  for (const RecordKind& kind : kRecordKinds)
    if (Same(what, kind.name)) {
      if (registerProgram && kind.backOffice) return link;
      link.action = LinkAction::record;
      link.table = kind.table;
      link.code = fields.size() > 2 ? FromQString(fields[2]) : Chaine();
      return link;
    }
  return link;
}

int KeyLengthOf(uint32_t table) {
  for (const RecordKind& kind : kRecordKinds)
    if (kind.table == table) return kind.keyLength;
  return 0;
}

// The position of the record of `code` on key 0; -1 when none.
long FindCode(uint32_t table, const Chaine& code) {
  const int length = KeyLengthOf(table);
  if (length <= 0 || code.IsEmpty() || code.GetLength() > length) return -1;
  GDataTable records(static_cast<int>(table));
  if (records.IsError() != 0) return -1;
  records.SetReadLinks(false);
  std::vector<uint8_t> key(static_cast<size_t>(length), 0);
  std::memcpy(key.data(), code.GetString(), static_cast<size_t>(code.GetLength()));
  long position = records.GetEqual(0, key.data(), length);
  // A customer code may have been typed with a trailing blank.
  if (position < 0 && table == dict::Client::kTableId && code.GetLength() < length) {
    key[static_cast<size_t>(code.GetLength())] = ' ';
    position = records.GetEqual(0, key.data(), length);
  }
  return position < 0 ? -1 : position;
}

bool PieceExists(const DashboardLink& link) {
  GDataTable pieces(CPiece::kTableId);
  if (pieces.IsError() != 0) return false;
  pieces.SetReadLinks(false);
  uint8_t key[CPiece::kTailleIdentite] = {};
  key[CPiece::kTypePiece] = link.type;
  std::memcpy(key + CPiece::kPrefixePiece, link.prefix.GetString(), static_cast<size_t>(link.prefix.GetLength()));
  std::memcpy(key + CPiece::kNumeroPiece, &link.number, sizeof link.number);
  return pieces.GetEqual(0, key, sizeof key) >= 0;
}

}  // namespace

DashboardLink ParseDashboardLink(const QUrl& url, const QUrl& page, const QString& workFolder, bool registerProgram) {
  DashboardLink link;
  const QString text = QUrl::fromPercentEncoding(url.toEncoded());
  if (text.isEmpty() || text.size() > kMaxLinkLength) return link;
  const QStringList fields = text.split(u':');
  const QString& first = fields[0];
  if (Same(first, "Fiche")) return FicheLink(fields, registerProgram);
  if (!registerProgram) {
    if (Same(first, "Relances")) link.action = LinkAction::reminders;
    else if (Same(first, "Echeances")) link.action = LinkAction::schedule;
    else if (Same(first, "TableauBord")) link.action = LinkAction::dossiers;
    if (link.action != LinkAction::refused) return link;
  }
  const QString scheme = url.scheme().toLower();
  if ((scheme == QStringLiteral("http") || scheme == QStringLiteral("https")) && !url.host().isEmpty() && url.userInfo().isEmpty()) {
    link.action = LinkAction::web;
    link.url = url;
    return link;
  }
  const QUrl shown = WorkFolderPage(url, page, workFolder);
  if (shown.isValid() && !shown.isEmpty()) {
    link.action = LinkAction::page;
    link.url = shown;
  }
  return link;
}

bool WriteDossiersAmountsTTC(bool ttc) { return ERegValue(ERegKey("Tableau Bord"), "CATTC").SetBool(ttc); }

bool RunDashboardLink(const DashboardLink& link) {
  ReportAppServices* services = ReportAppServices::Get();
  if (!services) return false;
  switch (link.action) {
    case LinkAction::piece:
      return PieceExists(link) && services->OpenDocumentWindow(link.type, link.prefix, link.number);
    case LinkAction::record:
      return services->OpenRecordWindow(link.table, FindCode(link.table, link.code));
    case LinkAction::quoteFollowUp: return services->RunCommand(kCommandQuoteFollowUp);
    case LinkAction::reminders: return services->RunCommand(kCommandReminders);
    case LinkAction::schedule: return services->RunCommand(kCommandSchedule);
    case LinkAction::dossiers:
      WriteDossiersAmountsTTC(DashboardAmountsTTC());
      return services->RunCommand(kCommandDossiers);
    default: return false;
  }
}

}  // namespace dashboard
