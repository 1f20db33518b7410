#include "tests/reports/ReportBench.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QWidget>
#include <cmath>
#include <cstring>
#include <memory>

#include "business/catalogue/CArticle.h"
#include "business/catalogue/CDepot.h"
#include "base/sTime.h"
#include "business/catalogue/RecordBytes.h"
#include "dict/ArtFourn.h"
#include "dict/ArtReappro.h"
#include "dict/Article.h"
#include "dict/Client.h"
#include "dict/Depot.h"
#include "dict/Devises.h"
#include "dict/Famille.h"
#include "dict/Fourn.h"
#include "dict/Ligne.h"
#include "dict/LigneComp.h"
#include "dict/Localisation.h"
#include "dict/Piece.h"
#include "dict/StatArt.h"
#include "framework/ketrine/DDico.h"
#include "framework/ketrine/DDicoHandler.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/ketrine/DVariable.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/orvasse/ESchema.h"
#include "framework/qt/QtText.h"
#include "framework/yelbrin/EIxIndexer.h"
#include "reports/framework/SPrintOption.h"
#include "tests/fixtures/QtWindows.h"
#include "tests/fixtures/ScopedEnv.h"

namespace report_bench {

namespace {

namespace A = dict::Article;

// The dictionary types of the fields the bench writes as numbers.
enum : int16_t { kInt32 = 1, kDouble = 2, kDate = 4, kTime = 5, kByte = 14, kInt16 = 15, kUInt16 = 16, kUInt32 = 18, kBool = 19, kFloat = 23 };

// "Name[n]": the name and the occurrence.
std::pair<std::string, int> Occurrence(const std::string& name) {
  const size_t open = name.find('[');
  if (open == std::string::npos || name.back() != ']') return {name, 0};
  return {name.substr(0, open), std::stoi(name.substr(open + 1, name.size() - open - 2))};
}

void Write(const DVariable& v, int occurrence, uint8_t* record, const Value& value) {
  uint8_t* at = record + v.GetOffset() + occurrence * v.GetSize();
  const int width = v.GetSize();
  if (const auto* text = std::get_if<std::string>(&value.Get())) {
    std::memset(at, 0, width);
    std::memcpy(at, text->data(), std::min<size_t>(text->size(), width > 1 ? width - 1 : width));
  } else if (const auto* date = std::get_if<EDate>(&value.Get())) {
    ASSERT_EQ(width, 4) << "a date into " << v.GetName().GetString();
    std::memcpy(at, &date->GetSDate(), 4);
  } else {
    const double n = std::get<double>(value.Get());
    switch (v.GetType()) {
      case kFloat: RecordPut<float>(at, 0, static_cast<float>(n)); break;
      case kInt32: RecordPut<int32_t>(at, 0, static_cast<int32_t>(n)); break;
      case kInt16: RecordPut<int16_t>(at, 0, static_cast<int16_t>(n)); break;
      case kUInt16: RecordPut<uint16_t>(at, 0, static_cast<uint16_t>(n)); break;
      case kUInt32: RecordPut<uint32_t>(at, 0, static_cast<uint32_t>(n)); break;
      case kByte:
      case kBool: *at = static_cast<uint8_t>(n); break;
      case kTime: {
        // A time as minutes since midnight.
        const int minutes = static_cast<int>(n);
        RecordPut<sTime>(at, 0, sTime(minutes / 60, minutes % 60, 0));
        break;
      }
      default:
        ASSERT_GE(width, 8) << "a number into " << v.GetName().GetString();
        RecordPut<double>(at, 0, n);
    }
  }
}

DDico* Dico() {
  ESchema* schema = ESchema::GetCurrent();
  return schema && schema->GetDico() ? schema->GetDico()->GetDico() : nullptr;
}

// A key of `length` bytes of the codes given, each zero-filled to its width.
std::vector<uint8_t> Key(std::initializer_list<std::pair<const char*, int>> parts) {
  std::vector<uint8_t> key;
  for (const auto& [text, width] : parts) {
    std::vector<uint8_t> part(static_cast<size_t>(width), 0);
    std::memcpy(part.data(), text, std::min<size_t>(std::strlen(text), static_cast<size_t>(width - 1)));
    key.insert(key.end(), part.begin(), part.end());
  }
  return key;
}

}  // namespace

const DRubricTable& Table(const char* name) {
  DDico* dico = Dico();
  DRubricTable* table = dico ? dico->FindRubric(name) : nullptr;
  if (!table) {
    ADD_FAILURE() << "no table " << name << " in the dictionary";
    static DRubricTable none(0, "");
    return none;
  }
  return *table;
}

void Put(const DRubricTable& table, uint8_t* record, const Fields& fields) {
  for (const Field& field : fields) {
    const auto [name, occurrence] = Occurrence(field.name);
    const DVariable* variable = table.FindVariable(Chaine(name.c_str()));
    if (!variable) {
      ADD_FAILURE() << "no field " << name << " in " << table.GetName().GetString();
      continue;
    }
    EXPECT_LT(occurrence, variable->GetRepetitions()) << field.name;
    Write(*variable, occurrence, record, field.value);
  }
}

// --- the dossier ----------------------------------------------------------

long Dossier::Add(const char* name, const Fields& fields) {
  const DRubricTable& rubric = Table(name);
  EDataTable table(static_cast<int>(rubric.GetAccelerator()), nullptr);
  table.InitBuffer();
  Put(rubric, static_cast<uint8_t*>(table.GetBuffer()), fields);
  const long position = table.Insert();
  EXPECT_GE(position, 0) << "a record of " << name << " not written (" << table.IsError() << ")";
  return position;
}

long Dossier::AddDepot(const char* code, const char* name) {
  const long position = DocumentsDossier::AddDepot(code, name);
  EXPECT_GE(position, 0) << "depot " << code;
  return position;
}

long Dossier::Article(const char* code, const Fields& fields) {
  Fields all{{"CodeArt", code}, {"Designation", code}, {"Statut", CArticle::statutActif}};
  all.insert(all.end(), fields.begin(), fields.end());
  return Add("Article", all);
}

long Dossier::Family(const char* code, const char* label) { return Add("Famille", {{"Code", code}, {"Libelle", label}}); }

long Dossier::Supplier(const char* code, const char* name, const Fields& fields) {
  Fields all{{"Code", code}, {"Nom", name}};
  all.insert(all.end(), fields.begin(), fields.end());
  return Add("Fourn", all);
}

long Dossier::Customer(const char* code, const char* name, const Fields& fields) {
  Fields all{{"Code", code}, {"Nom", name}};
  all.insert(all.end(), fields.begin(), fields.end());
  return Add("Client", all);
}

long Dossier::Location(const char* code, const char* label) {
  return Add("Localisation", {{"Code", code}, {"Libelle", label}});
}

long Dossier::Currency(const char* code, const char* label, double rate) {
  return Add("Devises", {{"Code", code}, {"Libelle", label}, {"Taux", rate}});
}

long Dossier::SupplierPrice(const char* article, const char* supplier, double multiple, const Fields& fields) {
  Fields all{{"CodeArticle", article}, {"CodeFournisseur", supplier}, {"MultipleReappro", multiple}};
  all.insert(all.end(), fields.begin(), fields.end());
  return Add("ArtFourn", all);
}

long Dossier::DepotReorder(const char* article, const char* depot, double target, double alert, double multiple) {
  return Add("ArtReappro", {{"CodeArt", article},
                            {"CodeDepot", depot},
                            {"StockMaxi", target},
                            {"SeuilReappro", alert},
                            {"MultipleReappro", multiple}});
}

void Dossier::Stock(const char* article, const char* depot, double stock, double customerOrders,
                    double supplierOrders) {
  EDataTable articles(A::kTableId, nullptr);
  const std::vector<uint8_t> key = Key({{article, A::CodeArt.width}});
  const long position = articles.GetEqual(0, key.data(), static_cast<int>(key.size()));
  ASSERT_GE(position, 0) << "no article " << article;
  auto* r = static_cast<uint8_t*>(articles.GetBuffer());
  // The figures the stock movements keep, the stock being what came in
  // less what went out: here all came in.
  auto figures = [&](uint8_t* at, int entries, int exits, int inventory, int customer, int supplier) {
    RecordPut<double>(at, entries, stock);
    RecordPut<double>(at, exits, 0.0);
    RecordPut<double>(at, inventory, 0.0);
    RecordPut<double>(at, customer, customerOrders);
    RecordPut<double>(at, supplier, supplierOrders);
  };
  if (!CDepot::IsMultiDepots()) {
    figures(r, CArticle::kQteEntrees, CArticle::kQteSorties, CArticle::kQteInventaire, CArticle::kQteCdeClient,
            CArticle::kQteCdeFourn);
    EXPECT_GE(articles.Update(position), 0) << "stock of " << article;
    return;
  }
  int k = 0;
  for (; k < CArticle::kNbDepots; ++k) {
    const uint8_t* e = r + CArticle::kDepots + CArticle::kTailleDepot * k;
    if (!e[0] || std::strncmp(reinterpret_cast<const char*>(e), depot, CDepot::kCodeSize) == 0) break;
  }
  ASSERT_LT(k, CArticle::kNbDepots) << "five depots at most for " << article;
  uint8_t* e = r + CArticle::kDepots + CArticle::kTailleDepot * k;
  std::memset(e, 0, CDepot::kCodeSize);
  std::strncpy(reinterpret_cast<char*>(e), depot, CDepot::kCodeSize - 1);
  figures(e, CArticle::kDepotQteEntrees, CArticle::kDepotQteSorties, CArticle::kDepotQteInventaire,
          CArticle::kDepotQteCdeClient, CArticle::kDepotQteCdeFourn);
  // The article's own figures: the sums of its depots'.
  for (int offset : {CArticle::kQteEntrees, CArticle::kQteSorties, CArticle::kQteInventaire, CArticle::kQteCdeClient,
                     CArticle::kQteCdeFourn})
    RecordPut<double>(r, offset, 0.0);
  const std::pair<int, int> sums[] = {{CArticle::kQteEntrees, CArticle::kDepotQteEntrees},
                                      {CArticle::kQteSorties, CArticle::kDepotQteSorties},
                                      {CArticle::kQteInventaire, CArticle::kDepotQteInventaire},
                                      {CArticle::kQteCdeClient, CArticle::kDepotQteCdeClient},
                                      {CArticle::kQteCdeFourn, CArticle::kDepotQteCdeFourn}};
  for (int d = 0; d < CArticle::kNbDepots; ++d) {
    const uint8_t* x = r + CArticle::kDepots + CArticle::kTailleDepot * d;
    if (!x[0]) break;
    for (const auto& [whole, part] : sums) RecordPut<double>(r, whole, RecordGet<double>(r, whole) + RecordGet<double>(x, part));
  }
  EXPECT_GE(articles.Update(position), 0) << "stock of " << article;
}

void Dossier::Statistic(const char* article, const char* depot, int year, int month,
                        std::initializer_list<std::pair<const char*, double>> quantities) {
  ASSERT_TRUE(month >= 1 && month <= 12);
  const DRubricTable& rubric = Table("StatArt");
  EDataTable stats(dict::StatArt::kTableId, nullptr);
  std::vector<uint8_t> key = Key({{article, dict::StatArt::CodeArt.width}, {depot, dict::StatArt::CodeDepot.width}});
  key.resize(key.size() + 2);
  RecordPut<uint16_t>(key.data(), dict::StatArt::Annee.offset, static_cast<uint16_t>(year));
  long position = stats.GetEqual(0, key.data(), static_cast<int>(key.size()));
  if (position < 0) {
    stats.InitBuffer();
    std::memcpy(stats.GetBuffer(), key.data(), key.size());
  }
  auto* r = static_cast<uint8_t*>(stats.GetBuffer());
  for (const auto& [family, quantity] : quantities) {
    const DVariable* variable = rubric.FindVariable(Chaine(family));
    ASSERT_TRUE(variable) << "no month family " << family;
    const int at = variable->GetOffset() + variable->GetSize() * (month - 1);
    RecordPut<double>(r, at, RecordGet<double>(r, at) + quantity);
  }
  position = position < 0 ? stats.Insert() : stats.Update(position);
  EXPECT_GE(position, 0) << "statistics of " << article;
}

void Dossier::Movement(uint8_t type, const char* article, double quantity, const EDate& date, const char* depot,
                       double unitCost) {
  namespace L = dict::Ligne;
  GDataTable lines(L::kTableId);
  std::vector<uint8_t> l(static_cast<size_t>(lines.GetSizeBuffer()), 0);
  l[L::TypePiece.offset] = type;
  std::strncpy(reinterpret_cast<char*>(l.data() + L::CodeArticle.offset), article, L::CodeArticle.width - 1);
  std::strncpy(reinterpret_cast<char*>(l.data() + L::CodeDepot.offset), depot, L::CodeDepot.width - 1);
  RecordPut(l.data(), L::DatePiece.offset, date);
  RecordPut(l.data(), L::Quantite.offset, quantity);
  CArticle articles;
  EXPECT_TRUE(articles.MAJStockMouvement(l.data(), quantity, quantity * unitCost, true)) << articles.GetErreurStock().GetString();
}

Document Dossier::AddDocument(uint8_t type, const char* prefix, int32_t number, const EDate& date, const char* party,
                              const Fields& fields) {
  Fields all{{"TypePiece", static_cast<int>(type)}, {"PrefixePiece", prefix}, {"NumeroPiece", number},
             {"DatePiece", date},                  {"CodeTiers", party}};
  if (const uint8_t* company = EAppServices::CurrentSocieteRecord())
    all.push_back({"CodeDevise", std::string(reinterpret_cast<const char*>(company + CSociete::kCodeDevise),
                                             strnlen(reinterpret_cast<const char*>(company + CSociete::kCodeDevise),
                                                     dict::Piece::CodeDevise.width))});
  all.insert(all.end(), fields.begin(), fields.end());
  Add("Piece", all);
  return Document{type, prefix, number, date, party};
}

long Dossier::Line(const Document& d, const char* article, double quantity, const Fields& fields) {
  const std::string id = std::to_string(d.type) + d.prefix + "/" + std::to_string(d.number);
  const double position = (m_positions[id] += 1);
  const DRubricTable& rubric = Table("Ligne");
  CLigne lines;
  lines.InitBuffer();
  auto* r = static_cast<uint8_t*>(lines.GetBuffer());
  Put(rubric, r, {{"TypePiece", static_cast<int>(d.type)}, {"Prefixe", d.prefix},  {"NumPiece", d.number},
                  {"Position", position},                  {"TypeLigne", 1},       {"CodeArticle", article},
                  {"Designation", article},                {"DatePiece", d.date},  {"CodeTiers", d.party},
                  {"CodeDepot", "1"},                      {"Quantite", quantity}, {"QteCommandee", quantity}});
  Put(rubric, r, fields);
  if (const uint8_t* company = EAppServices::CurrentSocieteRecord(); company && !r[dict::Ligne::CodeDevise.offset])
    std::memcpy(r + dict::Ligne::CodeDevise.offset, company + CSociete::kCodeDevise, dict::Ligne::CodeDevise.width);
  // The remaining quantity as the document's save leaves it; the line
  // written as it is (a delivery date left empty stays so, as in the data
  // of an import or an older version).
  lines.CalcExtensionsLigne();
  EDataTable raw(dict::Ligne::kTableId, nullptr);
  raw.InitBuffer();
  std::memcpy(raw.GetBuffer(), lines.GetBuffer(), static_cast<size_t>(std::min(raw.GetSizeBuffer(), lines.GetSizeBuffer())));
  const long written = raw.Insert();
  EXPECT_GE(written, 0) << "line of " << article << " (" << raw.IsError() << ")";
  return written;
}

long Dossier::ComponentLine(const Document& d, double position, const char* article, double quantity,
                            const Fields& fields) {
  const std::string id = std::to_string(d.type) + d.prefix + "/" + std::to_string(d.number) + "@" +
                         std::to_string(position);
  const double number = (m_positions[id] += 1);
  Fields all{{"TypePiece", static_cast<int>(d.type)},
             {"Prefixe", d.prefix},
             {"NumPiece", d.number},
             {"Position", position},
             {"NumComposant", number},
             {"CodeArticle", article},
             {"Designation", article},
             {"DatePiece", d.date},
             {"CodeTiers", d.party},
             {"CodeDepot", "1"},
             {"Quantite", quantity},
             {"QteCommandee", quantity},
             {"QteRestante", quantity}};
  all.insert(all.end(), fields.begin(), fields.end());
  return Add("LigneComp", all);
}

EIxIndex Dossier::Sort(const char* name, std::initializer_list<const char*> fields) {
  const DRubricTable& rubric = Table(name);
  EIxIndex wanted;
  for (const char* field : fields) {
    const DVariable* variable = rubric.FindVariable(Chaine(field));
    EXPECT_TRUE(variable) << "no field " << field << " in " << name;
    if (variable) wanted.AddField(variable->GetAccelerator());
  }
  // Keys are added to a table opened on the dossier's file, as the index
  // builder opens it.
  ESchema* schema = ESchema::GetCurrent();
  EDataTable table;
  EXPECT_TRUE(schema && table.Open(const_cast<DRubricTable*>(&rubric),
                                   schema->GetPathFile() + "/" + ESchema::kDatabaseFile, 0, false, nullptr));
  int status = 0;
  const int key = EIxIndexer::BuildKey(table, wanted, status);
  EXPECT_GE(key, 0) << "the order of " << name << ": status " << status;
  wanted.SetKeyNumber(key);
  return wanted;
}

// --- dialogs --------------------------------------------------------------

DialogTest::DialogTest() = default;
DialogTest::~DialogTest() = default;

void DialogTest::SetUp() {
  EnsureQt();
  ASSERT_TRUE(m_dossier.IsReady());
  ASSERT_TRUE(m_dir.isValid());
  m_settings = std::make_unique<ScopedEnv>("TRALON_SETTINGS_ROOT", m_dir.filePath(QStringLiteral("reglages")).toUtf8());
}

void DialogTest::Show(QWidget& dialog) {
  dialog.show();
  QCoreApplication::processEvents();
}

// --- the run --------------------------------------------------------------

namespace {

QByteArray ModelOf(const std::string& family, const std::vector<Section>& sections) {
  QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<model family=\"%1\" name=\"Banc\" margin=\"5\">\n")
                    .arg(ToQString(Chaine(family.c_str())).toHtmlEscaped());
  for (const Section& s : sections) {
    xml += QStringLiteral("  <section number=\"%1\" height=\"5\">\n").arg(s.number);
    double x = 0;
    for (const std::string& field : s.fields) {
      xml += QStringLiteral("    <text x=\"%1\" y=\"0\" w=\"16\" h=\"4\" size=\"6\">{%2}</text>\n")
                 .arg(x)
                 .arg(QString::fromUtf8(field.c_str()));
      x += 16;
    }
    // A field of no rubric, which the provider is asked for at each play.
    if (s.stop) xml += QStringLiteral("    <text x=\"0\" y=\"0\" w=\"1\" h=\"1\">{Arret.Ici}</text>\n");
    for (const auto& [source, type] : s.charts)
      xml += QStringLiteral("    <chart x=\"0\" y=\"0\" w=\"40\" h=\"4\" type=\"%1\" source=\"%2\"/>\n")
                 .arg(ToQString(Chaine(type.c_str())), ToQString(Chaine(source.c_str())).toHtmlEscaped());
    xml += QStringLiteral("  </section>\n");
  }
  xml += QStringLiteral("</model>\n");
  return xml.toUtf8();
}

}  // namespace

Run::Run(const char* family, std::vector<Section> sections) : m_family(family), m_sections(std::move(sections)) {
  EXPECT_TRUE(m_folder.isValid());
  QFile model(m_folder.filePath(QStringLiteral("banc.xml")));
  EXPECT_TRUE(model.open(QIODevice::WriteOnly));
  model.write(ModelOf(m_family, m_sections));
}

int Run::Play(SPrintOption* provider, const ReportCallback& callback, const EIxIndex* sort, const QString& pdf) {
  const QString trace = m_folder.filePath(QStringLiteral("trace.txt"));
  QFile::remove(trace);
  provider->SetModelFamily(Chaine(m_family.c_str()));
  provider->SetModelName("Banc");
  provider->SetModelPath(FromQString(m_folder.filePath(QStringLiteral("banc.xml"))));
  provider->SetTraceOutput(FromQString(trace));
  provider->SetOutputKind(SPrintBase::kOutputPdf);
  provider->SetPrinterId(SPrintOption::kPrinterPdf);
  const QString out = pdf.isEmpty() ? m_folder.filePath(QStringLiteral("banc.pdf")) : pdf;
  QFile::remove(out);
  provider->SetPrefOutputPathName(FromQString(out));
  provider->m_outputCommand = ID_REPORT_PDF;
  int result = -1;
  provider->RunReport(sort, [&](SReport* handle) { return result = callback(handle); }, Chaine("Banc"));
  m_produced = QFileInfo(out).size() > 0;
  Read(trace);
  return result;
}

void Run::Read(const QString& trace) {
  m_stream.clear();
  QFile file(trace);
  if (!file.open(QIODevice::ReadOnly)) return;
  const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
  for (const QString& line : lines) {
    const QStringList cells = line.split(u'\t');
    Played played;
    played.section = cells.value(0).toInt();
    for (const Section& s : m_sections) {
      if (s.number != played.section) continue;
      for (size_t i = 0; i < s.fields.size(); ++i)
        played.values[s.fields[i]] = cells.value(static_cast<int>(i) + 1).toStdString();
    }
    m_stream.push_back(std::move(played));
  }
}

std::vector<int> Run::Sections() const {
  std::vector<int> numbers;
  for (const Played& p : m_stream) numbers.push_back(p.section);
  return numbers;
}

std::vector<Played> Run::Of(int section) const {
  std::vector<Played> plays;
  for (const Played& p : m_stream)
    if (p.section == section) plays.push_back(p);
  return plays;
}

std::string Run::Text() const {
  std::string text;
  for (const Played& p : m_stream) {
    if (!text.empty()) text += " | ";
    text += std::to_string(p.section);
    for (const Section& s : m_sections)
      if (s.number == p.section)
        for (const std::string& field : s.fields) text += " " + p.values.at(field);
  }
  return text;
}

std::string Played::operator[](const std::string& field) const {
  const auto found = values.find(field);
  if (found == values.end()) {
    ADD_FAILURE() << "section " << section << " prints no " << field;
    return std::string();
  }
  return found->second;
}

double Played::Number(const std::string& field) const {
  QString text = QString::fromStdString((*this)[field]).trimmed();
  text.replace(u',', u'.');
  bool ok = false;
  const double value = text.isEmpty() ? 0 : text.toDouble(&ok);
  EXPECT_TRUE(ok || text.isEmpty()) << field << " is no number: " << text.toStdString();
  return value;
}

QString ProgramModel(const QString& family, const QString& name) {
  const QDir folder(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("modeles")));
  for (const QString& file : folder.entryList({QStringLiteral("*.xml")}, QDir::Files)) {
    QFile model(folder.filePath(file));
    if (!model.open(QIODevice::ReadOnly)) continue;
    const QString head = QString::fromUtf8(model.read(4096));
    if (head.contains(QStringLiteral("family=\"%1\"").arg(family)) && head.contains(QStringLiteral("name=\"%1\"").arg(name)))
      return folder.filePath(file);
  }
  return QString();
}

QString PlayProgramModel(SPrintOption* provider, const ReportCallback& callback, const QString& pdf,
                         const EIxIndex* sort) {
  const QString model = ProgramModel(ToQString(provider->GetModelFamily()));
  EXPECT_FALSE(model.isEmpty()) << "no model of " << provider->GetModelFamily().GetString();
  provider->SetModelName("Standard");
  provider->SetModelPath(FromQString(model));
  provider->SetOutputKind(SPrintBase::kOutputPdf);
  provider->SetPrinterId(SPrintOption::kPrinterPdf);
  QFile::remove(pdf);
  provider->SetPrefOutputPathName(FromQString(pdf));
  provider->m_outputCommand = ID_REPORT_PDF;
  if (sort) provider->KeyRange().key = sort->KeyNumber();
  provider->RunReport(sort, callback, Chaine("Modele"));
  EXPECT_GT(QFileInfo(pdf).size(), 0) << pdf.toStdString() << " was not written";
  return PdfText(pdf);
}

QString PdfText(const QString& pdf) {
  QProcess process;
  process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
  if (!process.waitForFinished(30000)) return QString();
  return QString::fromUtf8(process.readAllStandardOutput()).simplified();
}

}  // namespace report_bench
