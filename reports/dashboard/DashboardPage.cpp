#include "reports/dashboard/DashboardPage.h"

#include <sys/stat.h>

#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QString>
#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/ELoc.h"
#include "base/NativePath.h"
#include "base/Path.h"
#include "business/catalogue/RecordBytes.h"
#include "business/documents/CPiece.h"
#include "business/documents/CTQstat.h"
#include "business/documents/TypePiece.h"
#include "data/EAppServices.h"
#include "data/ErBuffer.h"
#include "data/ErFieldLocal.h"
#include "data/GDataTable.h"
#include "data/merge/RemplEngine.h"
#include "data/merge/RemplFieldAccess.h"
#include "dict/ArtMaster.h"
#include "framework/ketrine/DRubricTable.h"
#include "dict/Article.h"
#include "dict/CalendarEvents.h"
#include "dict/CalendarReccurencePatterns.h"
#include "dict/Client.h"
#include "dict/FamCli.h"
#include "dict/Famille.h"
#include "dict/Infos.h"
#include "dict/Piece.h"
#include "dict/Societe.h"
#include "dict/TQstat.h"
#include "framework/qt/QtText.h"
#include "framework/wistral/EWistral.h"
#include "reports/dashboard/DashboardFolders.h"

namespace dashboard {

const BlockMarkers kBlocks[kBlockCount] = {
    {"Priorite", "<!--PriDeb-->", "<!--PriFin-->"},
    {"Relance", "<!--DevisRelanceDeb-->", "<!--DevisRelanceFin-->"},
    {"Rdv", "<!--RdvDeb-->", "<!--RdvFin-->"},
    {"Clients", "<!--CliDeb-->", "<!--CliFin-->"},
    {"FamCli", "<!--FamCliDeb-->", "<!--FamCliFin-->"},
    {"ArtCa", "<!--ArtCaDeb-->", "<!--ArtCaFin-->"},
    {"ArtQte", "<!--ArtQteDeb-->", "<!--ArtQteFin-->"},
    {"ArtMarge", "<!--ArtMargeDeb-->", "<!--ArtMargeFin-->"},
    {"FamArtCa", "<!--FamArtCaDeb-->", "<!--FamArtCaFin-->"},
    {"FamArtQte", "<!--FamArtQteDeb-->", "<!--FamArtQteFin-->"},
    {"FamArtMarge", "<!--FamArtMargeDeb-->", "<!--FamArtMargeFin-->"},
    {"ArtMasterCa", "<!--ArtMasterCaDeb-->", "<!--ArtMasterCaFin-->"},
    {"ArtMasterQte", "<!--ArtMasterQteDeb-->", "<!--ArtMasterQteFin-->"},
    {"ArtMasterMarge", "<!--ArtMasterMargeDeb-->", "<!--ArtMasterMargeFin-->"},
    {"ArtMasterRadio", "<!--ArtMasterRadioDeb-->", "<!--ArtMasterRadioFin-->"},
    {"EchRel", "<!--EchRelDeb-->", "<!--EchRelFin-->"},
    {"Ech", "<!--EchDeb-->", "<!--EchFin-->"},
};

namespace {

// What the merge engine takes as ready-made HTML of the program's own.
constexpr const char* kHtmlRaw = "<!--html-->";
constexpr const char* kSection = "Section";
constexpr const char* kVariable = "Variable";

// An appointment of a series (a pattern named and a recurrence state other
// than 0 and 3, which are their own occurrence) shows at its pattern's
// occurrence time: the pattern's time of day is copied over the event's
// start time, in the buffer only. A pattern the table lacks leaves the
// event as it is.
void ShowOccurrenceTime(GDataTable& event, GDataTable& patterns) {
  namespace E = dict::CalendarEvents;
  namespace P = dict::CalendarReccurencePatterns;
  auto* record = static_cast<uint8_t*>(event.GetBuffer());
  int32_t pattern = 0;
  int32_t state = 0;
  std::memcpy(&pattern, record + E::PatternId.offset, sizeof pattern);
  std::memcpy(&state, record + E::RecurrenceState.offset, sizeof state);
  if (pattern == 0 || state == 0 || state == 3 || patterns.IsError() != 0) return;
  if (patterns.GetEqual(0, &pattern, sizeof pattern) < 0) return;
  static_assert(P::OccurrenceStart2.width == E::StartTime.width);
  std::memcpy(record + E::StartTime.offset,
              static_cast<const uint8_t*>(patterns.GetBuffer()) + P::OccurrenceStart2.offset, E::StartTime.width);
}
constexpr const char* kSysteme = "Systeme";
constexpr int kDateType = 4, kTimeType = 5, kTextType = 0;
constexpr int kNumberWidth = 64;

namespace Q = dict::TQstat;

// Where the label of a ranked item is read: its table, code width and
// label.
struct LabelSource {
  int table;
  int codeWidth;
  int label, labelWidth;
};
const LabelSource kLabels[kFamilyCount] = {
    {dict::Client::kTableId, dict::Client::Code.width, dict::Client::Nom.offset, dict::Client::Nom.width},
    {dict::FamCli::kTableId, dict::FamCli::Code.width, dict::FamCli::Libelle.offset, dict::FamCli::Libelle.width},
    {dict::Article::kTableId, dict::Article::CodeArt.width, dict::Article::Designation.offset,
     dict::Article::Designation.width},
    {dict::Famille::kTableId, dict::Famille::Code.width, dict::Famille::Libelle.offset, dict::Famille::Libelle.width},
    {dict::ArtMaster::kTableId, dict::ArtMaster::CodeArtMaster.width, dict::ArtMaster::Designation.offset,
     dict::ArtMaster::Designation.width},
};

// One generation: the figures, the field accesses and the blocks' texts.
class Generation {
 public:
  explicit Generation(const PageContext& context) : m_context(context) {}
  bool Run(const Chaine& templateText, Chaine& pagePath);

 private:
  bool Step(const char* text) { return !m_context.progress || m_context.progress(text); }
  void BindTables();
  void SetPageFields();
  ErField* AddField(const char* group, const char* name, int type, int width);
  // The rows of a block from its row template.
  Chaine BuildBlock(const BlockMarkers& block, const Chaine& rowTemplate);
  using RowSource = std::function<bool(int row)>;  // false: no more rows
  Chaine Rows(const Chaine& rowTemplate, const RemplFieldAccess& access, const RowSource& next);
  // Puts the ranked row into the family's work row; false when the list
  // has no such row.
  bool RankedRow(Family family, const std::vector<RankRow>& rows, int index, double RankRow::*floor);
  bool PrioriteRow(int row);
  bool RelanceRow(int row);

  const PageContext& m_context;
  RemplFieldAccess m_page, m_clients, m_famCli, m_famArt, m_masters, m_empty;
  CTQstat m_qstat;  // gives the work rows their rubric
  std::array<std::vector<uint8_t>, kFamilyCount> m_rows;
  std::array<Ranking, kFamilyCount> m_rankings;
  std::unique_ptr<GDataTable> m_pieces, m_infos, m_societe, m_agenda;
  std::vector<long> m_relances;
  bool m_ttc = false;
  DueTotals m_due;
  DayFigures m_day;
};

ErField* Generation::AddField(const char* group, const char* name, int type, int width) {
  return m_page.RegisterField(group, name, ErFieldLocal(type, width, 0));
}

void Generation::BindTables() {
  m_pieces = std::make_unique<GDataTable>(CPiece::kTableId);
  m_pieces->AddLinks(false);
  m_page.RegisterTableAndLinks(*m_pieces);
  m_infos = std::make_unique<GDataTable>(dict::Infos::kTableId);
  if (m_infos->IsError() == 0) m_infos->GetNextPhysical(-1);
  m_societe = std::make_unique<GDataTable>(dict::Societe::kTableId);
  if (m_societe->IsError() == 0) m_societe->GetNextPhysical(-1);
  for (auto& row : m_rows) row.assign(Q::kSize, 0);
  RemplFieldAccess* accesses[kFamilyCount] = {&m_clients, &m_famCli, &m_page, &m_famArt, &m_masters};
  for (int f = 0; f < kFamilyCount; ++f) {
    if (m_qstat.GetRubric())
      accesses[f]->RegisterTable(m_qstat.GetRubric()->GetDDFName(), m_qstat.GetRubric(), m_rows[f].data());
    if (m_societe->IsError() == 0) accesses[f]->RegisterTableAndLinks(*m_societe);
  }
  if (m_infos->IsError() == 0) m_page.RegisterTableAndLinks(*m_infos);
}

void Generation::SetPageFields() {
  if (ErField* f = AddField(kSysteme, "Date", kDateType, 4)) f->GetBuffer()->SetDate(m_context.today.GetSDate());
  if (ErField* f = AddField(kSysteme, "Heure", kTimeType, 4)) f->GetBuffer()->SetTime(m_context.now);
  // In the dossier's formats: the due totals with the amounts' decimals,
  // the turnovers in whole units.
  const int decimales = EAppServices::CurrentDecimals().amounts;
  const struct {
    const char* name;
    double value;
    int decimals;
  } values[] = {
      {"Retard", m_due.retard, decimales},
      {"AVenir", m_due.aVenir, decimales},
      {"CAJour", m_day.caJour, 0},
      {"CAPrecedent", m_day.caPrecedent, 0},
      {"CAAnnee", m_rankings[kClients].caAnnee, 0},
      {"CAAnneeEnCours", m_rankings[kClients].caAnneeEnCours, 0},
  };
  for (const auto& v : values)
    if (ErField* f = AddField(kVariable, v.name, kTextType, kNumberWidth))
      f->GetBuffer()->SetText(ELoc::FormatNumber(v.value, v.decimals, false));
  if (ErField* f = AddField(kVariable, "DateCAPrecedent", kDateType, 4))
    f->GetBuffer()->SetDate(m_day.datePrecedent.GetSDate());
}

Chaine Generation::Rows(const Chaine& rowTemplate, const RemplFieldAccess& access, const RowSource& next) {
  RemplEngine engine(RemplEngine::kModeHtml, 0);
  if (!engine.ParseTemplate(rowTemplate, access)) return Chaine();
  Chaine text;
  for (int row = 0; row < kMaxRows && next(row); ++row) {
    RemplMergeState state;
    if (!engine.Merge(state, text, kMaxPageBytes / kBlockCount)) break;
  }
  return text;
}

bool Generation::RankedRow(Family family, const std::vector<RankRow>& rows, int index, double RankRow::*floor) {
  if (index >= static_cast<int>(rows.size())) return false;
  const RankRow& row = rows[static_cast<size_t>(index)];
  if (floor && row.*floor < 1) return false;
  uint8_t* r = m_rows[family].data();
  std::fill(m_rows[family].begin(), m_rows[family].end(), uint8_t{0});
  RecordPutText(r, Q::Code.offset, Q::Code.width, row.code.GetString());
  RecordPut<double>(r, Q::Qte.offset, row.qte);
  RecordPut<double>(r, Q::FenetreSurCA.offset, row.ca);
  RecordPut<double>(r, Q::FenetreSurMarge.offset, row.marge);
  const LabelSource& source = kLabels[family];
  GDataTable items(source.table);
  std::vector<char> code(static_cast<size_t>(source.codeWidth), 0);
  std::memcpy(code.data(), row.code.GetString(),
              std::min<size_t>(static_cast<size_t>(row.code.GetLength()), code.size() - 1));
  if (items.IsError() == 0 && items.GetEqual(0, code.data(), source.codeWidth) >= 0) {
    const auto* label = static_cast<const char*>(items.GetBuffer()) + source.label;
    const Chaine text(label, std::min(source.labelWidth, Q::DesignationLigneCapitals.width - 1), true);
    RecordPutText(r, Q::DesignationLigneCapitals.offset, Q::DesignationLigneCapitals.width, text.GetString());
  }
  return true;
}

bool Generation::PrioriteRow(int row) {
  // Open customer orders (not closed) in date order, those of no amount
  // passed over.
  const uint8_t cle[2] = {0, TypePiece::kCommandeClient};
  long pos = row == 0 ? (m_pieces->SetKeyRange(4, cle, 2, cle, 2), m_pieces->GetFirst(4)) : m_pieces->GetNext();
  for (; pos >= 0; pos = m_pieces->GetNext())
    if (RecordGet<double>(static_cast<const uint8_t*>(m_pieces->GetBuffer()), CPiece::kNetAPayer) != 0) return true;
  return false;
}

bool Generation::RelanceRow(int row) {
  if (row == 0) {
    // Quotes whose follow-up date is past, the oldest first.
    std::vector<std::pair<EDate, long>> found;
    const uint8_t type = TypePiece::kDevis;
    m_pieces->SetKeyRange(1, &type, 1, &type, 1);
    for (long pos = m_pieces->GetFirst(1); pos >= 0; pos = m_pieces->GetNext()) {
      const EDate suivi = RecordGet<EDate>(static_cast<const uint8_t*>(m_pieces->GetBuffer()),
                                           dict::Piece::DateFollow.offset);
      if (suivi.IsValid() && suivi < m_context.today) found.emplace_back(suivi, pos);
    }
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    m_relances.clear();
    for (const auto& [date, pos] : found) m_relances.push_back(pos);
  }
  if (row >= static_cast<int>(m_relances.size())) return false;
  return m_pieces->RePos(m_relances[static_cast<size_t>(row)]) >= 0;
}

Chaine Generation::BuildBlock(const BlockMarkers& block, const Chaine& rowTemplate) {
  const Chaine name(block.name);
  const auto ranked = [&](Family family, const std::vector<RankRow>& rows, const RemplFieldAccess& access,
                          double RankRow::*floor) {
    return Rows(rowTemplate, access, [&, family](int row) { return RankedRow(family, rows, row, floor); });
  };
  const auto once = [&](const RemplFieldAccess& access) {
    return Rows(rowTemplate, access, [](int row) { return row == 0; });
  };
  const Ranking& art = m_rankings[kArticles];
  const Ranking& fam = m_rankings[kFamArt];
  const Ranking& master = m_rankings[kArtMaster];
  if (name == "Priorite") return Rows(rowTemplate, m_page, [this](int row) { return PrioriteRow(row); });
  if (name == "Relance") return Rows(rowTemplate, m_page, [this](int row) { return RelanceRow(row); });
  if (name == "Rdv") {
    m_agenda = std::make_unique<GDataTable>(dict::CalendarEvents::kTableId);
    if (m_agenda->IsError() != 0) return Chaine();
    m_agenda->AddLinks(false);
    m_page.RegisterTableAndLinks(*m_agenda);
    // The user's next appointments from now on.
    namespace C = dict::CalendarEvents;
    std::vector<uint8_t> cle(C::Key4.length, 0);
    const Chaine user = EWistral::GetCurrentUserCode();
    std::memcpy(cle.data(), user.GetString(), std::min<size_t>(static_cast<size_t>(user.GetLength()), C::Owner.width - 1));
    std::memcpy(cle.data() + C::Owner.width, &m_context.today.GetSDate(), 4);
    std::memcpy(cle.data() + C::Owner.width + 4, &m_context.now, 4);
    GDataTable patterns(dict::CalendarReccurencePatterns::kTableId);
    const Chaine text = Rows(rowTemplate, m_page, [&](int row) {
      const long pos = row == 0 ? m_agenda->GetGreaterEqual(4, cle.data(), static_cast<int>(cle.size()))
                                : m_agenda->GetNext();
      if (pos < 0 || std::strncmp(static_cast<const char*>(m_agenda->GetBuffer()) + C::Owner.offset,
                                  reinterpret_cast<const char*>(cle.data()), C::Owner.width) != 0)
        return false;
      ShowOccurrenceTime(*m_agenda, patterns);
      return true;
    });
    return text;
  }
  if (name == "Clients") return ranked(kClients, m_rankings[kClients].byCa, m_clients, &RankRow::ca);
  if (name == "FamCli") return ranked(kFamCli, m_rankings[kFamCli].byCa, m_famCli, &RankRow::ca);
  if (name == "ArtCa") return ranked(kArticles, art.byCa, m_page, nullptr);
  if (name == "ArtQte") return ranked(kArticles, art.byQte, m_page, nullptr);
  if (name == "ArtMarge") return ranked(kArticles, art.byMarge, m_page, &RankRow::marge);
  if (name == "FamArtCa") return ranked(kFamArt, fam.byCa, m_famArt, nullptr);
  if (name == "FamArtQte") return ranked(kFamArt, fam.byQte, m_famArt, nullptr);
  if (name == "FamArtMarge") return ranked(kFamArt, fam.byMarge, m_famArt, nullptr);
  if (name == "ArtMasterCa") return ranked(kArtMaster, master.byCa, m_masters, nullptr);
  if (name == "ArtMasterQte") return ranked(kArtMaster, master.byQte, m_masters, nullptr);
  if (name == "ArtMasterMarge") return ranked(kArtMaster, master.byMarge, m_masters, &RankRow::marge);
  if (name == "ArtMasterRadio") return once(m_empty);
  return once(m_page);
}

bool Generation::Run(const Chaine& templateText, Chaine& pagePath) {
  if (!Step("M.A.J. de l'échéancier")) return false;
  m_ttc = DashboardAmountsTTC();
  BindTables();
  m_due = CalcRetardAVenir(m_context.today, m_context.progress);
  m_day = CalcDayFigures(m_context.today, m_ttc);
  static const char* const kSteps[kFamilyCount] = {
      "Statistiques mensuelles par client", "Statistiques mensuelles par famille de clients",
      "Statistiques mensuelles par article", "Statistiques mensuelles par famille d'articles",
      "Statistiques mensuelles par article"};
  for (int f = 0; f < kFamilyCount; ++f) {
    if (!Step(kSteps[f])) return false;
    m_rankings[f] = RankFamily(static_cast<Family>(f), m_context.today, m_ttc, kMaxRows);
  }
  if (!Step("Générer une page HTML...")) return false;
  const Chaine work = m_context.workFolder.IsEmpty() ? DashboardWorkFolder(m_context.company) : m_context.workFolder;
  if (work.IsEmpty()) return false;
  SetPageFields();

  Chaine page = templateText;
  for (const BlockMarkers& block : kBlocks) {
    Chaine rowTemplate;
    Chaine text;
    if (CutBlock(page, block, rowTemplate)) text = Chaine(kHtmlRaw) + BuildBlock(block, rowTemplate);
    if (ErField* f = AddField(kSection, block.name, kTextType, text.GetLength() + 1)) f->GetBuffer()->SetText(text);
    m_page.MarkRich(kSection, block.name);
  }
  RemplEngine engine(RemplEngine::kModeHtml, 0);
  if (!engine.ParseTemplate(page, m_page)) return false;
  Chaine merged;
  RemplMergeState state;
  if (!engine.Merge(state, merged, kMaxPageBytes)) return false;

  return WriteDashboardPage(merged, m_context.templateFolder, work, pagePath);
}

}  // namespace

bool WriteDashboardPage(const Chaine& merged, const Chaine& templateFolder, const Chaine& work, Chaine& pagePath) {
  if (!templateFolder.IsEmpty())
    for (const char* pattern : {"*.jpg", "*.gif", "*.bmp"}) CopyFiles(templateFolder, work, pattern, true);
  const Chaine target = TemplatePage(work);
  QSaveFile file(QString::fromStdString(ToNativePath(target)));
  if (!file.open(QIODevice::WriteOnly)) return false;
  file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  const QByteArray bytes = PageToUtf8(merged);
  if (file.write(bytes) != bytes.size() || !file.commit()) return false;
  pagePath = target;
  return true;
}

bool CutBlock(Chaine& page, const BlockMarkers& block, Chaine& rowTemplate) {
  const int startLength = static_cast<int>(std::strlen(block.start));
  const int endLength = static_cast<int>(std::strlen(block.end));
  const int start = page.Find(block.start);
  if (start < 0) return false;
  const int end = page.Find(block.end, start + startLength);
  if (end < 0) return false;
  rowTemplate = page.Mid(start + startLength, end - start - startLength);
  Chaine placeholder;
  placeholder.Format("${%s.%s}", kSection, block.name);
  page = page.Left(start) + placeholder + page.MidFrom(end + endLength);
  return true;
}

bool ReadDashboardTemplate(const Chaine& path, Chaine& text) {
  text.Empty();
  QFile file(QString::fromStdString(ToNativePath(path)));
  if (!file.open(QIODevice::ReadOnly)) return false;
  const QByteArray bytes = file.read(kMaxTemplateBytes + 1);
  if (bytes.size() > kMaxTemplateBytes) return false;
  text = Chaine(bytes.constData(), static_cast<int>(bytes.size()));
  return true;
}

QByteArray PageToUtf8(const Chaine& page) {
  QString html = ToQString(page);
  static const QRegularExpression kCharset(QStringLiteral(R"(charset\s*=\s*["']?[A-Za-z0-9_\-:.]+)"),
                                           QRegularExpression::CaseInsensitiveOption);
  if (html.contains(kCharset)) {
    html.replace(kCharset, QStringLiteral("charset=utf-8"));
  } else {
    const QString meta = QStringLiteral("<meta charset=\"utf-8\">");
    static const QRegularExpression kHead(QStringLiteral("<head[^>]*>"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch head = kHead.match(html);
    if (head.hasMatch()) html.insert(head.capturedEnd(), meta);
    else html.prepend(meta);
  }
  return html.toUtf8();
}

bool GenerateDashboardPage(const Chaine& templateText, const PageContext& context, Chaine& pagePath) {
  Generation generation(context);
  return generation.Run(templateText, pagePath);
}

bool FillDashboardTemplate(Chaine& path, const PageContext& context, PageGenerator generate) {
  // A missing template folder is made empty: its page then cannot be read.
  if (!context.templateFolder.IsEmpty()) {
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(ToNativePath(context.templateFolder)), error);
  }
  Chaine text;
  if (!ReadDashboardTemplate(path, text)) return false;
  return generate(text, context, path);
}

Chaine TemplateChoice::NextFolder(const Chaine& company) {
  const bool stored = m_stored;
  m_stored = false;
  return GetDashboardTemplateFolder(stored, company);
}

}  // namespace dashboard
