// The small code windows offscreen: activity and customs codes,
// transaction natures, transport modes and locations (code typed once, in
// capitals where the window asks it, an empty code refused, a copy with an
// empty code and the copied label), the cash-movement types' kind and bank
// box, the standard texts' and offer natures' rich text kept whole, and
// each window's right.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextCursor>
#include <cstring>
#include <functional>
#include <string>

#include "business/catalogue/RecordBytes.h"
#include "business/company/CTextes.h"
#include "business/documents/CTypeMvtCaisse.h"
#include "data/EAppServices.h"
#include "data/GDataTable.h"
#include "dict/CNC8.h"
#include "dict/Localisation.h"
#include "dict/ModeTransport.h"
#include "dict/NAF.h"
#include "dict/NatTrans.h"
#include "dict/NaturesOffres.h"
#include "dict/Textes.h"
#include "dict/TypeMvtCaisse.h"
#include "framework/orvasse/controls/EEdit.h"
#include "framework/orvasse/controls/ERichEditCtrl.h"
#include "framework/qt/QtText.h"
#include "framework/wistral/EWistral.h"
#include "management/recordviews/CCodeLibelleView.h"
#include "management/recordviews/CLocalisationView.h"
#include "management/recordviews/CTexteRtfView.h"
#include "management/recordviews/CTypeMvtCaisseView.h"
#include "tests/management/recordviews/RecordViewFixture.h"
#include "ui/views/CFichiersDoc.h"

namespace code_tables_views_test {

namespace {

struct Textes : CTextes {};

class CodeTablesViews : public RecordViewFixture<CTextesStdView, Textes> {
 protected:
  template <class View>
  View* OpenView(uint32_t table, long position) {
    CFichiersDoc* document = m_template.OpenFiche(table, [] { return new View; }, position);
    return document && !document->GetViews().empty() ? dynamic_cast<View*>(document->GetViews().back()) : nullptr;
  }
  // A copy of the record the window shows, opened as the list's duplicate
  // command opens it.
  template <class View>
  View* Duplicate(View* view) {
    CFichiersDoc* document = view->GetDocument();
    document->m_bDuplicate = true;
    return dynamic_cast<View*>(m_template.OpenView(document, [] { return new View; }));
  }
  static void Type(QWidget* edit, const QString& text) {
    edit->setFocus();
    if (auto* line = qobject_cast<QLineEdit*>(edit)) line->selectAll();
    if (auto* lines = qobject_cast<QPlainTextEdit*>(edit)) lines->selectAll();
    QTest::keyClicks(edit, text);
  }
  static long Count(uint32_t table) {
    GDataTable records(static_cast<int>(table));
    long n = 0;
    for (long p = records.GetFirst(Key(table)); p >= 0; p = records.GetNext()) ++n;
    return n;
  }
  // A field's text; a numeric code (16 or 32 bits unsigned) in figures.
  static Chaine Text(const uint8_t* r, const DFieldLayout& field) {
    if (field.type == 16 || field.type == 18) {
      uint32_t number = 0;
      std::memcpy(&number, r + field.offset, field.width);
      return Chaine(std::to_string(number).c_str());
    }
    return Chaine(reinterpret_cast<const char*>(r + field.offset), field.width, true);
  }
  // The stored record whose `field` reads `value`; empty when none.
  // Offer natures have no key 0: their list reads them by label (key 1).
  static int Key(uint32_t table) { return table == dict::NaturesOffres::kTableId ? 1 : 0; }
  static std::vector<uint8_t> Stored(uint32_t table, const DFieldLayout& field, const char* value) {
    GDataTable records(static_cast<int>(table));
    for (long p = records.GetFirst(Key(table)); p >= 0; p = records.GetNext()) {
      const auto* r = static_cast<const uint8_t*>(records.GetBuffer());
      if (Text(r, field) == Chaine(value)) return std::vector<uint8_t>(r, r + records.GetSizeBuffer());
    }
    return {};
  }
  static std::string StoredBlob(uint32_t table, uint32_t variable, const DFieldLayout& libelle, const char* value) {
    GDataTable records(static_cast<int>(table));
    std::string blob;
    for (long p = records.GetFirst(Key(table)); p >= 0; p = records.GetNext())
      if (Text(static_cast<const uint8_t*>(records.GetBuffer()), libelle) == Chaine(value)) {
        records.GetBlobValue(variable, blob);
        break;
      }
    return blob;
  }
};

// What the four code windows share, with what each differs in.
struct CodeCase {
  const char* name;
  uint32_t table;
  DFieldLayout code, libelle;
  CViewFactory make;
  const char* typed;      // typed in the code edit
  const char* codeStored;
  const char* label;
  bool disabled;          // an existing code is greyed rather than read-only
};

using CodeWindows = CodeTablesViews;

TEST_F(CodeWindows, ACodeIsTypedOnceInCapitalsAndACopyTakesItsOwn) {
  const CodeCase cases[] = {
      {"NAF", dict::NAF::kTableId, dict::NAF::CodeNAF, dict::NAF::LibelleNAF, [] { return new CNAFView; }, "4711z",
       "4711Z", "Supermarches", true},
      {"NC8", dict::CNC8::kTableId, dict::CNC8::CodeNC, dict::CNC8::Libelle, [] { return new CNC8View; }, "61091000",
       "61091000", "T", false},
      {"natures", dict::NatTrans::kTableId, dict::NatTrans::Code, dict::NatTrans::Libelle,
       [] { return new CNatureTransactionView; }, "1", "1", "A", false},
      {"transports", dict::ModeTransport::kTableId, dict::ModeTransport::Code, dict::ModeTransport::Libelle,
       [] { return new CModeTransportView; }, "3", "3", "R", false},
  };
  for (const CodeCase& c : cases) {
    SCOPED_TRACE(c.name);
    CFichiersDoc* document = m_template.OpenFiche(c.table, c.make, -1);
    ASSERT_TRUE(document && !document->GetViews().empty());
    auto* view = dynamic_cast<CCodeLibelleView*>(document->GetViews().back());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->focusWidget(), view->GetCodeEdit());
    Type(view->GetLibelle(), ToQString(Chaine(c.label)));
    EMessageRecorder recorder;
    EXPECT_FALSE(view->Save());
    ASSERT_EQ(recorder.Messages().size(), 1u);
    EXPECT_EQ(ToQString(recorder.Messages()[0].content), ToQString(Chaine("Vous devez saisir un code...")));
    EXPECT_EQ(view->focusWidget(), view->GetCodeEdit());
    EXPECT_EQ(Count(c.table), 0);
    Type(view->GetCodeEdit(), QString::fromLatin1(c.typed));
    ASSERT_TRUE(view->Save());
    const std::vector<uint8_t> stored = Stored(c.table, c.code, c.codeStored);
    ASSERT_FALSE(stored.empty());
    EXPECT_EQ(Text(stored.data(), c.libelle), Chaine(c.label));
    EXPECT_EQ(view->GetCodeEdit()->isEnabled(), !c.disabled);
    EXPECT_EQ(view->GetCodeEdit()->isReadOnly(), !c.disabled);
    QAction del(nullptr);
    view->OnUpdateDelete(&del);
    EXPECT_FALSE(del.isEnabled());
    // The label of a stored record can be changed.
    Type(view->GetLibelle(), u"Z"_qs);
    ASSERT_TRUE(view->Save());
    EXPECT_EQ(Text(Stored(c.table, c.code, c.codeStored).data(), c.libelle), Chaine("Z"));
    Type(view->GetLibelle(), ToQString(Chaine(c.label)));
    ASSERT_TRUE(view->Save());

    document->m_bDuplicate = true;
    auto* copy = dynamic_cast<CCodeLibelleView*>(m_template.OpenView(document, c.make));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetPosition(), -1);
    // A numeric code left at 0 shows empty or as 0.
    EXPECT_TRUE(copy->GetCodeEdit()->text().isEmpty() || copy->GetCodeEdit()->text() == u"0"_qs)
        << copy->GetCodeEdit()->text().toStdString();
    EXPECT_TRUE(copy->GetCodeEdit()->isEnabled());
    EXPECT_FALSE(copy->GetCodeEdit()->isReadOnly());
    EXPECT_EQ(Text(copy->GetBuffer(), c.libelle), Chaine(c.label));
    m_template.CloseAllDocuments(true);
  }
}

TEST_F(CodeTablesViews, ADuplicatedLocationHasAnEmptyCodeAndTheCopiedLabel) {
  CLocalisationView* view = OpenView<CLocalisationView>(dict::Localisation::kTableId, -1);
  ASSERT_NE(view, nullptr);
  Type(view->GetEdit(CLocalisationView::IDC_LIBELLE), u"Allee B"_qs);
  EMessageRecorder recorder;
  EXPECT_FALSE(view->Save());
  EXPECT_EQ(Count(dict::Localisation::kTableId), 0);
  // Six characters at most.
  Type(view->GetCodeEdit(), u"B-0012X"_qs);
  EXPECT_EQ(view->GetCodeEdit()->text(), u"B-0012"_qs);
  ASSERT_TRUE(view->Save());
  EXPECT_TRUE(view->GetCodeEdit()->isReadOnly());
  auto* copy = Duplicate(view);
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(copy->GetCodeEdit()->text().isEmpty());
  EXPECT_EQ(copy->GetEdit(CLocalisationView::IDC_LIBELLE)->text(), u"Allee B"_qs);
  Type(copy->GetCodeEdit(), u"B-0013"_qs);
  ASSERT_TRUE(copy->Save());
  EXPECT_EQ(Count(dict::Localisation::kTableId), 2);
}

// Each window needs its own right: another window's does not do.
TEST_F(CodeTablesViews, WithoutItsRightAWindowRefusesTheFirstKeystrokeAndStoresNothing) {
  struct RightCase {
    const char* name;
    uint32_t table;
    int right;
    std::function<CFicheCodeView*()> open;
    std::function<QWidget*(CFicheCodeView*)> edit;
  };
  const auto libelle = [](CFicheCodeView* v) -> QWidget* { return v->GetEdit(25264); };
  const auto code = [](CFicheCodeView* v) -> QWidget* { return v->GetCodeEdit(); };
  const RightCase cases[] = {
      {"NAF", dict::NAF::kTableId, CNAFView::kRightNAF, [this] { return OpenView<CNAFView>(dict::NAF::kTableId, -1); }, code},
      {"NC8", dict::CNC8::kTableId, CNC8View::kRightNC8, [this] { return OpenView<CNC8View>(dict::CNC8::kTableId, -1); }, code},
      {"natures", dict::NatTrans::kTableId, 98,
       [this] { return OpenView<CNatureTransactionView>(dict::NatTrans::kTableId, -1); }, code},
      {"transports", dict::ModeTransport::kTableId, 98,
       [this] { return OpenView<CModeTransportView>(dict::ModeTransport::kTableId, -1); }, code},
      {"locations", dict::Localisation::kTableId, 86,
       [this] { return OpenView<CLocalisationView>(dict::Localisation::kTableId, -1); }, code},
      {"cash types", dict::TypeMvtCaisse::kTableId, CTypeMvtCaisseView::kRightTypesMvtCaisse,
       [this] { return OpenView<CTypeMvtCaisseView>(dict::TypeMvtCaisse::kTableId, -1); }, libelle},
      {"texts", dict::Textes::kTableId, 92, [this] { return OpenView<CTextesStdView>(dict::Textes::kTableId, -1); },
       libelle},
      {"offers", dict::NaturesOffres::kTableId, 92,
       [this] { return OpenView<CNaturesOffresView>(dict::NaturesOffres::kTableId, -1); }, libelle},
  };
  std::set<int> all;
  for (const RightCase& c : cases) all.insert(c.right);
  for (const RightCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::set<int> others = all;
    others.erase(c.right);
    EWistral::SetCurrentUser("USER", others, false);
    CFicheCodeView* view = c.open();
    ASSERT_NE(view, nullptr);
    const long before = Count(c.table);
    EMessageRecorder recorder;
    QTest::keyClick(c.edit(view), Qt::Key_A);
    ASSERT_FALSE(recorder.Messages().empty());
    EXPECT_EQ(ToQString(recorder.Messages()[0].content),
              ToQString(Chaine("Vous n'avez pas le droit d'utiliser cette fonctionnalité !")));
    EXPECT_FALSE(view->IsModified());
    EXPECT_TRUE(view->Save());
    EXPECT_EQ(Count(c.table), before);
    m_template.CloseAllDocuments(true);

    // With it, the same keystroke changes the record.
    EWistral::SetCurrentUser("USER", {c.right}, false);
    view = c.open();
    ASSERT_NE(view, nullptr);
    EMessageRecorder allowed;
    QTest::keyClick(c.edit(view), Qt::Key_A);
    EXPECT_TRUE(allowed.Messages().empty());
    EXPECT_TRUE(view->IsModified());
    m_template.CloseAllDocuments(true);
  }
}

TEST_F(CodeTablesViews, ACashMovementTypeIsMoneyInAtFirstAndOnlyMoneyOutGoesToTheBank) {
  auto* view = OpenView<CTypeMvtCaisseView>(dict::TypeMvtCaisse::kTableId, -1);
  ASSERT_NE(view, nullptr);
  // The default types are there before the first new one.
  EXPECT_GE(Count(dict::TypeMvtCaisse::kTableId), 3);
  const long defauts = Count(dict::TypeMvtCaisse::kTableId);
  QComboBox* genre = view->GetGenre();
  ASSERT_EQ(genre->count(), 2);
  EXPECT_EQ(genre->currentText(), ToQString(Chaine("Entrée")));
  EXPECT_FALSE(view->GetBanque()->isEnabled());
  EXPECT_EQ(view->focusWidget(), view->GetLibelleEdit());

  // The label is required.
  view->SetModified(true);
  EMessageRecorder recorder;
  EXPECT_FALSE(view->Save());
  ASSERT_EQ(recorder.Messages().size(), 1u);
  EXPECT_EQ(ToQString(recorder.Messages()[0].content), ToQString(Chaine("Vous devez saisir un libellé...")));
  EXPECT_EQ(Count(dict::TypeMvtCaisse::kTableId), defauts);

  const auto choose = [genre](int data) {
    const int index = genre->findData(data);
    genre->setCurrentIndex(index);
    emit genre->activated(index);
  };
  choose(CTypeMvtCaisse::gSortie);
  EXPECT_TRUE(view->GetBanque()->isEnabled());
  view->GetBanque()->click();
  EXPECT_TRUE(view->GetBanque()->isChecked());
  choose(CTypeMvtCaisse::gEntree);
  EXPECT_FALSE(view->GetBanque()->isChecked());
  EXPECT_FALSE(view->GetBanque()->isEnabled());
  EXPECT_EQ(view->GetBuffer()[dict::TypeMvtCaisse::Paiement.offset], 0);

  choose(CTypeMvtCaisse::gSortie);
  view->GetBanque()->click();
  Type(view->GetLibelleEdit(), u"Depot banque"_qs);
  ASSERT_TRUE(view->Save());
  const std::vector<uint8_t> stored =
      Stored(dict::TypeMvtCaisse::kTableId, dict::TypeMvtCaisse::Libelle, "Depot banque");
  ASSERT_FALSE(stored.empty());
  EXPECT_EQ(stored[dict::TypeMvtCaisse::Genre.offset], CTypeMvtCaisse::gSortie);
  EXPECT_EQ(stored[dict::TypeMvtCaisse::Paiement.offset], 1);
  EXPECT_NE(RecordGet<int32_t>(stored.data(), dict::TypeMvtCaisse::IdType.offset), 0);
}

// The float type the table made keeps its kind when its label changes.
TEST_F(CodeTablesViews, TheFloatTypeKeepsItsKind) {
  { CTypeMvtCaisse defauts(true); }
  GDataTable types(static_cast<int>(dict::TypeMvtCaisse::kTableId));
  long position = -1;
  for (long p = types.GetFirst(0); p >= 0 && position < 0; p = types.GetNext())
    if (static_cast<const uint8_t*>(types.GetBuffer())[dict::TypeMvtCaisse::Genre.offset] == CTypeMvtCaisse::gInitialisation)
      position = p;
  ASSERT_GE(position, 0);
  auto* view = OpenView<CTypeMvtCaisseView>(dict::TypeMvtCaisse::kTableId, position);
  ASSERT_NE(view, nullptr);
  EXPECT_FALSE(view->GetGenre()->isEnabled());
  EXPECT_EQ(view->GetGenre()->currentIndex(), -1);
  EXPECT_EQ(view->GetGenre()->placeholderText(), ToQString(CTypeMvtCaisse::GetLibelleGenre(CTypeMvtCaisse::gInitialisation)));
  Type(view->GetLibelleEdit(), u"Fond de caisse"_qs);
  EMessageRecorder recorder;
  ASSERT_TRUE(view->Save());
  EXPECT_TRUE(recorder.Messages().empty());
  ASSERT_EQ(types.RePos(position, true), position);
  const auto* r = static_cast<const uint8_t*>(types.GetBuffer());
  EXPECT_EQ(r[dict::TypeMvtCaisse::Genre.offset], CTypeMvtCaisse::gInitialisation);
  EXPECT_EQ(Text(r, dict::TypeMvtCaisse::Libelle), Chaine("Fond de caisse"));
}

TEST_F(CodeTablesViews, AStandardTextKeepsItsFormattingAndAnOfferNatureItsWholeText) {
  auto* texte = OpenView<CTextesStdView>(dict::Textes::kTableId, -1);
  ASSERT_NE(texte, nullptr);
  Type(texte->GetLibelleEdit(), u"Relance"_qs);
  ERichEditCtrl* rich = texte->GetTexte();
  rich->setFocus();
  QTest::keyClicks(rich, u"Payez vite"_qs);
  rich->selectAll();
  // The format bar's bold, as the main window sends it to the window.
  ASSERT_TRUE(texte->OnFormatCommand(ERichEditCtrl::ID_BOLD));
  ASSERT_TRUE(texte->Save());
  const long position = texte->GetPosition();
  ASSERT_GE(position, 0);
  const std::vector<uint8_t> relance = Stored(dict::Textes::kTableId, dict::Textes::Libelle, "Relance");
  ASSERT_FALSE(relance.empty());
  EXPECT_NE(RecordGet<int32_t>(relance.data(), dict::Textes::ID.offset), 0);
  m_template.CloseAllDocuments(true);
  auto* again = OpenView<CTextesStdView>(dict::Textes::kTableId, position);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->GetTexte()->toPlainText(), u"Payez vite"_qs);
  QTextCursor cursor(again->GetTexte()->document());
  cursor.setPosition(3);
  EXPECT_GE(cursor.charFormat().fontWeight(), QFont::Bold);
  m_template.CloseAllDocuments(true);

  // 200,000 characters go in and come back whole.
  auto* offre = OpenView<CNaturesOffresView>(dict::NaturesOffres::kTableId, -1);
  ASSERT_NE(offre, nullptr);
  Type(offre->GetLibelleEdit(), u"Fidelite"_qs);
  QString longue;
  for (int i = 0; longue.size() < 200000; ++i) longue += QStringLiteral("ligne %1 é\n").arg(i);
  longue.truncate(200000);
  offre->GetTexte()->setPlainText(longue);
  offre->SetModified(true);
  ASSERT_TRUE(offre->Save());
  const std::vector<uint8_t> stored = Stored(dict::NaturesOffres::kTableId, dict::NaturesOffres::Libelle, "Fidelite");
  ASSERT_FALSE(stored.empty());
  EXPECT_EQ(RecordGet<int32_t>(stored.data(), dict::NaturesOffres::Ident.offset), 1);
  const std::string blob =
      StoredBlob(dict::NaturesOffres::kTableId, dict::NaturesOffres::RTF.id, dict::NaturesOffres::Libelle, "Fidelite");
  EXPECT_GT(blob.size(), 200000u);
  const long offrePosition = offre->GetPosition();
  m_template.CloseAllDocuments(true);
  auto* relue = OpenView<CNaturesOffresView>(dict::NaturesOffres::kTableId, offrePosition);
  ASSERT_NE(relue, nullptr);
  EXPECT_EQ(relue->GetTexte()->toPlainText(), longue);

  // A copy opens with identifier 0 and the copied text; saved, it takes
  // the next identifier.
  auto* copie = Duplicate(relue);
  ASSERT_NE(copie, nullptr);
  EXPECT_EQ(RecordGet<int32_t>(copie->GetBuffer(), dict::NaturesOffres::Ident.offset), 0);
  EXPECT_EQ(copie->GetLibelleEdit()->text(), ToQString(Chaine("Fidelite")));
  Type(copie->GetLibelleEdit(), u"Parrainage"_qs);
  ASSERT_TRUE(copie->Save());
  const std::vector<uint8_t> copied = Stored(dict::NaturesOffres::kTableId, dict::NaturesOffres::Libelle, "Parrainage");
  ASSERT_FALSE(copied.empty());
  EXPECT_EQ(RecordGet<int32_t>(copied.data(), dict::NaturesOffres::Ident.offset), 2);
}

// A text that cannot be written takes its record back: nothing stays, the
// window says so and keeps what was typed.
struct NaturesOffresSansTexte : CNaturesOffresView {
  void AfterSave() override {}
};

TEST_F(CodeTablesViews, AnOfferNatureWhoseTextIsNotWrittenLeavesNothing) {
  auto* view = OpenView<NaturesOffresSansTexte>(dict::NaturesOffres::kTableId, -1);
  ASSERT_NE(view, nullptr);
  Type(view->GetLibelleEdit(), u"Echec"_qs);
  view->GetTexte()->setPlainText(u"Texte perdu ?"_qs);
  EMessageRecorder recorder;
  EXPECT_FALSE(view->Save());
  ASSERT_EQ(recorder.Messages().size(), 1u);
  EXPECT_EQ(Count(dict::NaturesOffres::kTableId), 0);
  EXPECT_FALSE(GDataTable(dict::NaturesOffres::kTableId).IsInTransaction());
  EXPECT_TRUE(view->IsModified());
  EXPECT_EQ(view->GetPosition(), -1);
  EXPECT_EQ(view->GetLibelleEdit()->text(), u"Echec"_qs);
  EXPECT_EQ(view->GetTexte()->toPlainText(), u"Texte perdu ?"_qs);
}

}  // namespace

}  // namespace code_tables_views_test
