#pragma once
// The report bench: what the tests of the reports share.
//
// - A dossier made in a few calls (report_bench::Dossier): depots,
//   articles and their stock figures, suppliers, customers, families,
//   statistics, documents and their lines, each record written through the
//   data framework with its fields named as the dictionary names them, so
//   that a test says what the report reads and nothing else. Sort orders
//   are made from the dictionary's variables as a report dialog's sort
//   combo hands them on, their key built at once.
// - A report run (report_bench::Run) into a model of the test's own, whose
//   sections print the fields the test chose: the engine's trace of the
//   sections played (SPrintBase::SetTraceOutput) is read back as a stream
//   of played sections, each with its fields by name. A provider made a
//   Stopping one has its run cancelled, as a user's cancel does, once the
//   sections marked `stop` have played a number of times.
// - The text of a PDF written with a model that comes with the program.
// - A base for the tests of report dialogs (report_bench::DialogTest): the
//   dossier, and the program's settings in a folder of the test's own, so
//   that a dialog opens with no saved criteria and saves them there.
//
//   report_bench::Dossier d;
//   d.AddDepot("2", "Annexe");
//   d.Article("A1", {{"CodeFam", "FRUITS"}, {"StockMini", 10}, {"SeuilReappro", 5}});
//   d.Stock("A1", "1", 3);
//   report_bench::Run run("Articles!Réappro", {{1, {"Article.CodeArt", "Article.QteACommander"}}});
//   run.Play(provider, &Callback, &index);
//   EXPECT_EQ(run.Sections(), (std::vector<int>{1}));
//   EXPECT_EQ(run.Stream()[0].Number("Article.QteACommander"), 7);
#include <gtest/gtest.h>

#include <QString>
#include <QTemporaryDir>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "framework/orvasse/EDate.h"
#include "framework/plandor/Plandor.h"
#include "framework/plandor/PlandorRun.h"
#include "framework/yelbrin/EIxIndex.h"
#include "tests/business/documents/DocumentsDossier.h"
#include "tests/fixtures/FrenchFormats.h"

class DRubricTable;
class QWidget;
class ScopedEnv;
class SPrintOption;

namespace report_bench {

// A field's value: a text, a number (written as the field's type holds
// it; a time as minutes since midnight) or a date.
class Value {
 public:
  Value(const char* text) : m_value(std::string(text)) {}
  Value(const std::string& text) : m_value(text) {}
  Value(double number) : m_value(number) {}
  Value(int number) : m_value(static_cast<double>(number)) {}
  Value(const EDate& date) : m_value(date) {}
  const std::variant<std::string, double, EDate>& Get() const { return m_value; }

 private:
  std::variant<std::string, double, EDate> m_value;
};

// A field by its dictionary variable name; "Name[n]" is occurrence n
// (from 0) of a repeated variable.
struct Field {
  std::string name;
  Value value;
};
using Fields = std::vector<Field>;

// The table `name` of the open dossier's dictionary; the test fails
// without it.
const DRubricTable& Table(const char* name);
// Writes `fields` into `record`, a buffer of `table`; a name the table does
// not have fails the test.
void Put(const DRubricTable& table, uint8_t* record, const Fields& fields);

// A document's identity, as its lines and the report sections show it.
struct Document {
  uint8_t type = 0;
  std::string prefix;
  int32_t number = 0;
  EDate date;
  std::string party;
};

// A dossier for report tests: its company record, the main depot "1" in
// the depot cache, an application that shows nothing, the French formats
// of the program (dates day first, ',' as decimal mark).
class Dossier : public DocumentsDossier {
 public:
  // A record of the table of that dictionary name: cleared, the fields
  // written, inserted as it is (no table class's rules). Its position; the
  // test fails when the insertion does.
  long Add(const char* table, const Fields& fields);
  // A depot, in the depot cache at once.
  long AddDepot(const char* code, const char* name);
  // An active simple article managed in stock, designated by its code.
  long Article(const char* code, const Fields& fields = {});
  long Family(const char* code, const char* label = "");
  long Supplier(const char* code, const char* name = "", const Fields& fields = {});
  long Customer(const char* code, const char* name = "", const Fields& fields = {});
  long Location(const char* code, const char* label = "");
  // A currency and its rate against the company's.
  long Currency(const char* code, const char* label, double rate);
  // The supplier record of an article with its reorder multiple.
  long SupplierPrice(const char* article, const char* supplier, double multiple, const Fields& fields = {});
  // The reorder quantities of an article in a depot.
  long DepotReorder(const char* article, const char* depot, double target, double alert, double multiple);
  // The stock figures of an article as the stock movements leave them:
  // those of its record, and with several depots those of its entry of
  // `depot` too (the other entries kept).
  void Stock(const char* article, const char* depot, double stock, double customerOrders = 0,
             double supplierOrders = 0);
  // One month (1 to 12) of the article's statistics in the depot: the
  // quantities of month families named as the dictionary names them
  // ("VentesMois", "EntreesMois", "SortiesMois"), added to the year's
  // record, made when missing.
  void Statistic(const char* article, const char* depot, int year, int month,
                 std::initializer_list<std::pair<const char*, double>> quantities);
  // A line of document type `type` moving `quantity` of `article` at
  // `unitCost` in `depot` on `date`, through the article's stock update as
  // a document's save runs it: the article's figures and its statistics
  // booked.
  void Movement(uint8_t type, const char* article, double quantity, const EDate& date, const char* depot = "1",
                double unitCost = 0);
  // A document header (its party code, date and the company currency).
  Document AddDocument(uint8_t type, const char* prefix, int32_t number, const EDate& date, const char* party,
                       const Fields& fields = {});
  // An article line of `document` at the next position, in depot "1"
  // unless a field says, with its remaining quantity as the document's
  // save leaves it (ordered less delivered and settled), written as it is.
  long Line(const Document& document, const char* article, double quantity, const Fields& fields = {});
  // A component line under the line of `document` at `position` (the
  // line's 21-byte key), with its remaining quantity.
  long ComponentLine(const Document& document, double position, const char* article, double quantity,
                     const Fields& fields = {});
  // The order of `table` by the variables named, as the sort combo of a
  // report dialog gives it, its key built in the table when it has none.
  EIxIndex Sort(const char* table, std::initializer_list<const char*> fields);

 private:
  FrenchFormats m_formats;
  std::map<std::string, double> m_positions;  // last line position by document
};

// The base of a report dialog's tests: the Qt application, a Dossier, and
// the program's settings in a folder of the test's own.
class DialogTest : public ::testing::Test {
 protected:
  DialogTest();
  ~DialogTest() override;
  void SetUp() override;
  // Shows `dialog` as the program opens it, its pages laid out.
  static void Show(QWidget& dialog);

  Dossier m_dossier;
  QTemporaryDir m_dir;
  std::unique_ptr<ScopedEnv> m_settings;
};

// A section of the test's model: the fields it prints ("Rubric.Field");
// a section that `stop`s counts its plays for a Stopping provider.
struct Section {
  int number = 0;
  std::vector<std::string> fields;
  bool stop = false;
  // Charts drawn in the section: {source, type ("bar", "line", "pie")}.
  std::vector<std::pair<std::string, std::string>> charts = {};
};

// A provider of class P whose run is cancelled, as a user's cancel does,
// once the model's stopping sections have played `plays` times: the
// section played next fails. The engine asks the provider for the rubric
// "Arret" that those sections name and the dictionary has not.
template <class P>
class Stopping : public P {
 public:
  explicit Stopping(int plays) : m_plays(plays) {}
  const void* FindRubricToReport(const Chaine& name) override {
    if (name == "Arret" && --m_plays == 0 && this->GetEngineParams()->run) this->GetEngineParams()->run->Cancel();
    return P::FindRubricToReport(name);
  }

 private:
  int m_plays;
};

// One section as the engine played it, with its fields' texts.
struct Played {
  int section = 0;
  std::map<std::string, std::string> values;
  // The text of a field of the section; the test fails when the section
  // does not print it.
  std::string operator[](const std::string& field) const;
  double Number(const std::string& field) const;
};

// A report run into a model of the test's own; the stream of the sections
// it played.
class Run {
 public:
  // The model of family `family` (the provider's) with `sections`, in a
  // folder of the run's own.
  Run(const char* family, std::vector<Section> sections);

  // Runs the provider's report through its RunReport with `sort` and
  // `callback` (the provider then belongs to the run), the output to
  // `pdf` when given; the callback's result (-1 when it was not called).
  int Play(SPrintOption* provider, const ReportCallback& callback, const EIxIndex* sort = nullptr,
           const QString& pdf = QString());
  // The sections played, in order.
  const std::vector<Played>& Stream() const { return m_stream; }
  std::vector<int> Sections() const;
  // The plays of one section.
  std::vector<Played> Of(int section) const;
  // The stream as one line for a test's message: "0 D1 | 1 A1 7 | ...".
  std::string Text() const;
  QString Folder() const { return m_folder.path(); }
  // Whether the engine produced its output (a PDF when asked).
  bool Produced() const { return m_produced; }

 private:
  void Read(const QString& trace);

  QTemporaryDir m_folder;
  std::string m_family;
  std::vector<Section> m_sections;
  std::vector<Played> m_stream;
  bool m_produced = false;
};

// The model file of that family and name among those that come with the
// program (build/bin/modeles); empty when there is none.
QString ProgramModel(const QString& family, const QString& name = QStringLiteral("Standard"));
// Runs the provider's report with the model that comes with the program
// for its family into the PDF file `pdf`; the text pdftotext reads of it,
// empty when none was written (the test then fails).
QString PlayProgramModel(SPrintOption* provider, const ReportCallback& callback, const QString& pdf,
                         const EIxIndex* sort = nullptr);
// The text of a PDF as pdftotext lays it out, white space folded.
QString PdfText(const QString& pdf);

}  // namespace report_bench
