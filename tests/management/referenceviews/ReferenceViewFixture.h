#pragma once
// What the reference record view tests share: a dossier, a document
// template whose lists are the program's, a new record opened from a list
// with a search text, and a dialog "Appliquer les modifications..." that
// records what it was asked instead of showing itself.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>
#include <vector>

#include "business/catalogue/CEcoMobilier.h"
#include "business/company/CDepart.h"
#include "business/company/CPays.h"
#include "data/EAppServices.h"
#include "data/GDataTable.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/qt/QtText.h"
#include "framework/wistral/EWistral.h"
#include "management/referenceviews/IModifParams.h"
#include "tests/business/catalogue/CatalogueDossier.h"
#include "tests/fixtures/QtWindows.h"
#include "tests/fixtures/ScopedEnv.h"
#include "ui/browse/CBrowseViewTralon.h"
#include "ui/views/CFichiersDoc.h"
#include "ui/views/CFichiersDocTemplate.h"

// What the dialogs were asked, dialog by dialog.
struct ModifParamsJournal {
  struct Dialog {
    IModifParams::Kind kind;
    std::vector<int> coches;
    bool avertissement = false;
    int proposes = 0;
    int appliques = 0;
  };
  std::vector<Dialog> dialogs;
  // What Proposer answers.
  bool accepte = true;
};

class FakeModifParams : public IModifParams {
 public:
  FakeModifParams(ModifParamsJournal& journal, Kind kind) : m_journal(journal), m_index(journal.dialogs.size()) {
    journal.dialogs.push_back({kind, {}, false, 0, 0});
  }
  void Cocher(int groupe) override { Entry().coches.push_back(groupe); }
  void AvertirRecalcul() override { Entry().avertissement = true; }
  bool Proposer(QWidget*) override {
    ++Entry().proposes;
    return m_journal.accepte;
  }
  long Appliquer() override {
    ++Entry().appliques;
    return 0;
  }

 private:
  ModifParamsJournal::Dialog& Entry() { return m_journal.dialogs[m_index]; }
  ModifParamsJournal& m_journal;
  size_t m_index;
};

class ReferenceViewFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_dossier.IsReady());
    EWistral::SetCurrentUser("ADMIN", {}, true);
    IModifParams::SetFactory([this](IModifParams::Kind kind, const uint8_t*) {
      return std::make_unique<FakeModifParams>(m_journal, kind);
    });
    m_area.resize(900, 700);
    m_area.show();
  }
  void TearDown() override {
    m_template.CloseAllDocuments(true);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    IModifParams::SetFactory(nullptr);
    EWistral::ResetCurrentUser();
  }

  // The table classes whose rules the windows rely on; plain tables else.
  static std::unique_ptr<GDataTable> NewTable(uint32_t id) {
    if (id == CPays::kTableId) return std::make_unique<CPays>();
    if (id == CDepart::kTableId) return std::make_unique<CDepart>();
    if (id == CDEEE::kTableId) return std::make_unique<CDEEE>();
    return std::make_unique<GDataTable>(static_cast<int>(id));
  }
  // A new record of `table` opened from its list whose search box holds
  // `text`, the list sorted on `sortField` when given.
  template <typename View>
  View* NewFromList(uint32_t table, const char* text, uint32_t sortField = 0) {
    CFichiersDoc* document = m_template.OpenDocumentFile(NewTable(table)->GetRubric()->GetDDFName());
    auto* list = document ? document->FindView<CBrowseViewTralon>() : nullptr;
    if (list && sortField) list->SortByField(sortField);
    auto* box = list ? qobject_cast<QLineEdit*>(list->GetSearchBox()) : nullptr;
    if (!box) return nullptr;
    box->setText(ToQString(text));
    list->NewFiche();
    return document->FindView<View>();
  }
  template <typename View>
  View* Open(uint32_t table, long position) {
    CFichiersDoc* document = m_template.OpenFiche(table, [] { return new View; }, position);
    if (!document || document->GetViews().empty()) return nullptr;
    return dynamic_cast<View*>(document->GetViews().back());
  }
  static void Type(QLineEdit* edit, const char* text) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Tab);
  }
  static Chaine Text(const uint8_t* record, const DFieldLayout& field) {
    return Chaine(reinterpret_cast<const char*>(record + field.offset), field.width, true);
  }
  // Whether the recorder heard message `id`.
  static bool Heard(const EMessageRecorder& recorder, unsigned id) {
    Chaine text;
    text.LoadString(id);
    for (const ERecordedMessage& message : recorder.Messages())
      if (message.content == text || message.instruction == text) return true;
    return false;
  }
  // Inserts a record of `table` made by `fill`; its position.
  static long Insert(uint32_t table, const std::function<void(uint8_t*)>& fill) {
    std::unique_ptr<GDataTable> records = NewTable(table);
    records->InitBuffer();
    fill(static_cast<uint8_t*>(records->GetBuffer()));
    return records->Insert();
  }

  struct QtFirst {
    QtFirst() { EnsureQt(); }
  } m_qt;
  QTemporaryDir m_settings;
  ScopedEnv m_settingsRoot{"TRALON_SETTINGS_ROOT", m_settings.path().toUtf8().constData()};
  CatalogueDossier m_dossier;
  QMdiArea m_area;
  CFichiersDocTemplate m_template{CFichiersDocTemplate::IDR_FICHES, &m_area, &NewTable,
                                  [] { return new CBrowseViewTralon; }};
  ModifParamsJournal m_journal;
};
