// The dictionary tree and its pane (offscreen): the tree's model as Qt's
// model tester checks it; what the country, the macros and the section's
// tables let show; what a variable dragged into the view becomes; the
// search from the pane's box.
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QLineEdit>
#include <QMimeData>
#include <QtTest/QTest>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "editor/CDicoBar.h"
#include "editor/CTemplateEditView.h"
#include "framework/ketrine/DDicoBase.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/ketrine/DVariable.h"
#include "framework/qt/QtText.h"
#include "framework/stelmo/EButtonEdit.h"
#include "tests/fixtures/QtWindows.h"

namespace dico_pane_test {

// A dictionary of a few tables: one for every country and macro, one for
// Switzerland, one per macro, a rubric.
class Dictionary {
 public:
  Dictionary() : m_root(DDicoBase::kindDico, 1, "Dico") {
    DDicoBase* articles = Table("Articles", "", "");
    Variable(articles, "Nom", 26, 20, "Nom de l'article");
    Variable(articles, "Prix", 25, 8, "Prix de vente");
    Variable(articles, "NomCourt", 0, 10, "Nom court")->SetCountry("FR,BE");
    Variable(articles, "Code", 0, 10, "Code")->SetCountry("CH");
    Variable(Table("Clients", "", ""), "Nom", 0, 30, "Nom du client");
    Table("Suisse", "CH", "");
    Table("MacroA", "", "A");
    Table("MacroC", "", "C,D");
    m_root.AddChild(std::make_unique<DRubric>(DDicoBase::kindRubric, ++m_id, "Rubrique"));
  }
  DDicoBase* Root() { return &m_root; }

 private:
  DDicoBase* Table(const char* name, const char* country, const char* macros) {
    auto table = std::make_unique<DRubricTable>(++m_id, name);
    table->SetCountry(country);
    table->SetMacros(macros);
    return m_root.AddChild(std::move(table));
  }
  DVariable* Variable(DDicoBase* table, const char* name, int type, int size, const char* caption) {
    auto variable = std::make_unique<DVariable>(++m_id, name);
    variable->SetType(static_cast<int16_t>(type));
    variable->SetSize(size);
    variable->SetHeader(caption);
    return static_cast<DVariable*>(table->AddChild(std::move(variable)));
  }

  DDicoBase m_root;
  uint32_t m_id = 1;
};

std::set<std::string> Shown(const EDicoTreeCtrl& tree) {
  std::set<std::string> names;
  for (int t = 0; t < tree.model()->rowCount(); ++t) {
    const QModelIndex table = tree.model()->index(t, 0);
    names.insert(tree.GetItem(table)->GetName().GetString());
    for (int v = 0; v < tree.model()->rowCount(table); ++v)
      names.insert(std::string(tree.GetItem(table)->GetName().GetString()) + "." +
                   tree.GetItem(tree.model()->index(v, 0, table))->GetName().GetString());
  }
  return names;
}

CPMMacros Macros(const std::vector<const char*>& names) {
  CPMMacros macros;
  for (const char* name : names) macros.Add(Chaine(name));
  return macros;
}

TEST(DicoPane, TheCountryTheMacrosAndTheSectionTablesChooseWhatShows) {
  EnsureQt();
  struct Case {
    const char* country;
    std::vector<const char*> macros;
    std::vector<const char*> tables;
    std::set<std::string> shown;
  };
  const std::set<std::string> articles = {"Articles", "Articles.Nom", "Articles.Prix"};
  auto with = [&](std::set<std::string> names, std::initializer_list<const char*> more) {
    for (const char* name : more) names.insert(name);
    return names;
  };
  const std::vector<Case> cases = {
      // No table list: every table of the country and the macros; an empty
      // country is every country's, as the dictionary says.
      {"", {}, {}, with(articles, {"Articles.NomCourt", "Articles.Code", "Clients", "Clients.Nom", "Suisse", "MacroA", "MacroC", "Rubrique"})},
      {"FR", {}, {}, with(articles, {"Articles.NomCourt", "Clients", "Clients.Nom", "MacroA", "MacroC", "Rubrique"})},
      {"ch", {}, {}, with(articles, {"Articles.Code", "Clients", "Clients.Nom", "Suisse", "MacroA", "MacroC", "Rubrique"})},
      // Of the macros "A" and "B": what belongs to one of them or to every
      // macro.
      {"FR", {"A", "B"}, {}, with(articles, {"Articles.NomCourt", "Clients", "Clients.Nom", "MacroA", "Rubrique"})},
      {"FR", {"d"}, {}, with(articles, {"Articles.NomCourt", "Clients", "Clients.Nom", "MacroC", "Rubrique"})},
      // The section's tables, by their names with case; a rubric shows.
      {"FR", {}, {"Articles", "clients", "MacroA"}, with(articles, {"Articles.NomCourt", "MacroA", "Rubrique"})},
  };
  Dictionary dictionary;
  for (const Case& c : cases) {
    CDicoBar bar;
    bar.SetUp(dictionary.Root(), c.country, Macros(c.macros));
    PTableau<Chaine> tables;
    for (const char* name : c.tables) tables.Add(Chaine(name));
    EXPECT_EQ(bar.SetSectionTables(tables), static_cast<int>(c.tables.size()));
    bar.GetTree()->Update();
    EXPECT_EQ(Shown(*bar.GetTree()), c.shown) << c.country << " " << c.macros.size() << " " << c.tables.size();
  }
}

// The tree's model keeps Qt's rules through resets, filters and sorts.
TEST(DicoPane, TheTreeModelPassesTheModelTester) {
  EnsureQt();
  Dictionary dictionary;
  CDicoBar bar;
  QAbstractItemModelTester tester(bar.GetTree()->model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
  bar.SetUp(dictionary.Root(), "FR", CPMMacros());
  PTableau<Chaine> tables;
  tables.Add("Clients");
  tables.Add("Articles");
  bar.SetSectionTables(tables);
  bar.GetTree()->Update();
  bar.GetTree()->SortItems();
  const QAbstractItemModel& model = *bar.GetTree()->model();
  ASSERT_EQ(model.rowCount(), 3);
  // The tables by their captions, the variables in the dictionary's order.
  EXPECT_EQ(model.index(0, 0).data().toString(), u"Articles"_qs);
  EXPECT_EQ(model.index(1, 0).data().toString(), u"Clients"_qs);
  EXPECT_EQ(model.index(2, 0).data().toString(), u"Rubrique"_qs);
  EXPECT_EQ(model.index(2, 0, model.index(0, 0)).data().toString(), u"Nom court"_qs);
  bar.SetSectionTables(PTableau<Chaine>());
  bar.GetTree()->Update();
  EXPECT_EQ(model.rowCount(), 5);
  bar.GetTree()->SetRoot(nullptr, 0);
  EXPECT_EQ(model.rowCount(), 0);
}

// A variable dragged into the view comes in as the format of its type
// category, with its name and width.
TEST(DicoPane, ADraggedVariableBecomesTheFieldOfItsCategory) {
  EnsureQt();
  Dictionary dictionary;
  CDicoBar bar;
  bar.SetUp(dictionary.Root(), "", CPMMacros());
  struct DropView : CTemplateEditView {
    using CTemplateEditView::CTemplateEditView;
    using QPlainTextEdit::insertFromMimeData;
  } view(nullptr);
  CTemplateDicoTreeCtrl& tree = *bar.GetTree();
  const DDicoBase* articles = dictionary.Root()->GetChild(0);
  const std::vector<std::pair<int, QString>> cases = {
      {0, u"${Nom,T:10,A:D}"_qs}, {1, u"${Prix,T:8}"_qs}, {3, u"${Code}"_qs}};
  for (const auto& [child, text] : cases) {
    view.SetSectionText(PTableau<Chaine>());
    std::unique_ptr<QMimeData> data(tree.CreateDragData(tree.GetIndex(articles->GetChild(child))));
    ASSERT_TRUE(data) << text.toStdString();
    view.insertFromMimeData(data.get());
    EXPECT_EQ(view.toPlainText(), text);
  }
  // A table is no field.
  EXPECT_FALSE(std::unique_ptr<QMimeData>(tree.CreateDragData(tree.GetIndex(articles))));
  // The caption goes where a format asks for it, taken as text.
  tree.SetOutputFormat("%3 (%1)", 0);
  dictionary.Root()->GetChild(0)->GetChild(3)->SetHeader("%1 100%");
  EXPECT_EQ(tree.GetOutputText(static_cast<const DVariable&>(*articles->GetChild(3))), Chaine("%1 100% (Code)"));
}

// Enter in the search box selects the next variable of that name, and
// again the next one; the pane stays as it is.
TEST(DicoPane, EnterInTheSearchBoxFindsTheNextVariable) {
  EnsureQt();
  Dictionary dictionary;
  CDicoBar bar;
  bar.SetUp(dictionary.Root(), "FR", CPMMacros());
  bar.resize(300, 400);
  bar.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
  CTemplateDicoTreeCtrl& tree = *bar.GetTree();
  QLineEdit* box = bar.GetSearchBox()->GetEdit();
  box->setFocus();
  QTest::keyClicks(box, "nom");
  const auto selected = [&] {
    const DDicoBase* item = tree.GetItem(tree.currentIndex());
    return item ? std::string(item->GetParent()->GetName().GetString()) + "." + item->GetName().GetString()
                : std::string();
  };
  for (const char* expected : {"Articles.Nom", "Articles.NomCourt", "Clients.Nom", "Articles.Nom"}) {
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(selected(), expected);
    EXPECT_TRUE(bar.isVisible());
    EXPECT_EQ(box->text(), u"nom"_qs);
  }
  // Nothing found: the first table is selected.
  const Chaine none("Zzz");
  bar.Search(&none);
  EXPECT_EQ(tree.currentIndex(), tree.model()->index(0, 0));
}

}  // namespace dico_pane_test
