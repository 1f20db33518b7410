// The commission page's two periods, the declaration of exchanges of goods
// (flow and models) and the eco-participation declaration's sort.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <memory>

#include "framework/plandor/ObjLib.h"
#include "framework/qt/QtText.h"
#include "reports/framework/COptionCommission.h"
#include "reports/framework/COptionDEB.h"
#include "reports/framework/COptionDeclarationEcoMobilier.h"
#include "reports/framework/CPrintDlg.h"
#include "reports/framework/ReportKeys.h"
#include "reports/framework/SPreparePrintAllDEB.h"
#include "tests/reports/framework/PageTestBase.h"
#include "ui/controls/CDateEdit.h"
#include "ui/controls/EComboDefaultDate.h"

namespace {

constexpr const char* kSimplified = "D.E.B. Simplifiée";
constexpr const char* kDetailed = "D.E.B. Détaillée";

class DeclarationPages : public PageTestBase {
 protected:
  void SetUp() override {
    PageTestBase::SetUp();
    AddModel("s1", kSimplified, "Alpha");
    AddModel("s2", kSimplified, "Beta");
    AddModel("d1", kDetailed, "Complet");
    m_library = std::make_unique<ObjLib>(FromQString(m_dir.path()), "FR");
    m_savedLibrary = SPrintOption::GetServices().modelLibrary;
    SPrintOption::GetServices().modelLibrary = [this] { return m_library.get(); };
  }
  void TearDown() override { SPrintOption::GetServices().modelLibrary = m_savedLibrary; }

  void AddModel(const char* file, const char* family, const char* name) {
    const QString path = m_dir.filePath(QStringLiteral("Modeles/%1.xml").arg(QString::fromLatin1(file)));
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(QStringLiteral("<model family=\"%1\" name=\"%2\"/>")
                  .arg(ToQString(Chaine(family)), QString::fromLatin1(name))
                  .toUtf8());
  }
  static QStringList Items(const QComboBox* combo) {
    QStringList items;
    for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
    return items;
  }
  // The declaration's page on `provider`, in its dialog.
  std::unique_ptr<CPrintDlg> OpenDeb(SPreparePrintAllDEB& provider, COptionDEB*& page) {
    provider.m_familleSimplifie = kSimplified;
    provider.m_familleDetaille = kDetailed;
    auto dialog = std::make_unique<CPrintDlg>(0, &provider);
    dialog->SetReportName("Impression de la D.E.B.");
    page = new COptionDEB;
    page->SetProvider(&provider);
    page->SetPeriode(&provider.m_dateDebut, &provider.m_dateFin, dialog->GetReportName());
    dialog->AddOptionPage(page);
    dialog->show();
    QCoreApplication::processEvents();
    return dialog;
  }

  std::unique_ptr<ObjLib> m_library;
  std::function<ObjLib*()> m_savedLibrary;
};

TEST_F(DeclarationPages, SalesAndCollectionPeriodsAreKeptApart) {
  const Chaine key("Impression Commissions Commerciaux");
  const EDate salesStart(2024, 1, 1), salesEnd(2024, 3, 31), collectionStart(2024, 2, 1), collectionEnd(2024, 6, 30);
  {
    EDate s, e, cs, ce;
    COptionCommission page;
    page.SetPeriodes(&s, &e, &cs, &ce, key);
    QCoreApplication::processEvents();
    // Typed as the user would: both combos turn to "Personnalisée".
    page.GetStartEdit()->setDate(QDate(2024, 1, 1));
    page.GetEndEdit()->setDate(QDate(2024, 3, 31));
    page.GetCollectionStartEdit()->setDate(QDate(2024, 2, 1));
    page.GetCollectionEndEdit()->setDate(QDate(2024, 6, 30));
    page.OnApplyPrintOptions();
    EXPECT_EQ(s, salesStart);
    EXPECT_EQ(e, salesEnd);
    EXPECT_EQ(cs, collectionStart);
    EXPECT_EQ(ce, collectionEnd);
  }
  EXPECT_EQ(ToQString(ReportKey(key)["Date Début"].Get(Chaine())), QStringLiteral("01/01/2024"));
  EXPECT_EQ(ToQString(ReportKey(COptionCommission::CollectionKey(key))["Date Début"].Get(Chaine())),
            QStringLiteral("01/02/2024"));
  EDate s, e, cs, ce;
  COptionCommission page;
  page.SetPeriodes(&s, &e, &cs, &ce, key);
  QCoreApplication::processEvents();
  EXPECT_EQ(page.GetStartEdit()->GetDate(), salesStart);
  EXPECT_EQ(page.GetEndEdit()->GetDate(), salesEnd);
  EXPECT_EQ(page.GetCollectionStartEdit()->GetDate(), collectionStart);
  EXPECT_EQ(page.GetCollectionEndEdit()->GetDate(), collectionEnd);

  // Without a key nothing is read or written.
  EDate a(2020, 5, 5), b(2020, 5, 6), c(2020, 5, 7), d(2020, 5, 8);
  COptionCommission unnamed;
  unnamed.SetPeriodes(&a, &b, &c, &d, Chaine());
  EXPECT_EQ(c, EDate(2020, 5, 7));
  EXPECT_EQ(d, EDate(2020, 5, 8));
}

TEST_F(DeclarationPages, ArrivalsOpenWithNeitherFlowCheckedAndStayArrivals) {
  SPreparePrintAllDEB provider;
  provider.m_flux = SPreparePrintAllDEB::kFlowArrivals;
  COptionDEB* page = nullptr;
  auto dialog = OpenDeb(provider, page);
  EXPECT_FALSE(page->GetDispatchesButton()->isChecked());
  EXPECT_FALSE(page->GetArrivalsButton()->isChecked());
  dialog->OnCommand(ID_REPORT_PREVIEW);
  EXPECT_EQ(provider.m_flux, SPreparePrintAllDEB::kFlowArrivals);
  page->GetDispatchesButton()->click();
  EXPECT_EQ(provider.m_flux, SPreparePrintAllDEB::kFlowDispatches);
  page->GetArrivalsButton()->click();
  EXPECT_EQ(provider.m_flux, SPreparePrintAllDEB::kFlowArrivals);
  EXPECT_FALSE(page->GetDispatchesButton()->isChecked());

  SPreparePrintAllDEB dispatches;
  COptionDEB* other = nullptr;
  auto second = OpenDeb(dispatches, other);
  EXPECT_TRUE(other->GetDispatchesButton()->isChecked());
}

TEST_F(DeclarationPages, ModelsOfEachFamilyWithTheProvidersOrTheFirst) {
  ReportKey(kDetailed)["Modele"].Set(Chaine("Complet"));
  SPreparePrintAllDEB provider;
  provider.m_modeleSimplifie = "Inconnu";
  COptionDEB* page = nullptr;
  auto dialog = OpenDeb(provider, page);
  // The dossier's models, then the one that comes with the program.
  EXPECT_EQ(Items(page->GetSimplifiedCombo()),
            (QStringList{QStringLiteral("Alpha"), QStringLiteral("Beta"), QStringLiteral("Standard")}));
  EXPECT_EQ(page->GetSimplifiedCombo()->currentText(), QStringLiteral("Alpha"));
  // An empty name is the family's last model.
  EXPECT_EQ(ToQString(provider.m_modeleDetaille), QStringLiteral("Complet"));
  EXPECT_EQ(page->GetDetailedCombo()->currentText(), QStringLiteral("Complet"));
  EXPECT_TRUE(dialog->GetPreviewButton()->isEnabled());

  // A model added since shows when the list opens; the provider's named
  // one is selected.
  AddModel("s0", kSimplified, "Aardvark");
  provider.m_modeleSimplifie = "Beta";
  page->OnDropdownSimplifiee();
  EXPECT_EQ(Items(page->GetSimplifiedCombo()).size(), 4);
  EXPECT_EQ(page->GetSimplifiedCombo()->currentText(), QStringLiteral("Beta"));

  // A family without models: empty, no preview.
  provider.m_familleSimplifie = "Aucune";
  page->OnDropdownSimplifiee();
  EXPECT_EQ(page->GetSimplifiedCombo()->count(), 0);
  EXPECT_FALSE(dialog->GetPreviewButton()->isEnabled());
}

TEST_F(DeclarationPages, EcoParticipationSortsOnKeysTwoAndThreeOnly) {
  SPrintOption provider;
  CPrintDlg dialog(27941, &provider);
  auto* page = new COptionDeclarationEcoMobilier;
  dialog.AddOptionPage(page);
  dialog.show();
  QCoreApplication::processEvents();
  EXPECT_EQ(page->GetUsableKeys(), (std::vector<int>{2, 3}));
  QComboBox* sort = page->GetFixedSortCombo();
  ASSERT_EQ(sort->count(), 2);
  EXPECT_EQ(sort->itemData(0).toInt(), 2);
  EXPECT_EQ(sort->itemData(1).toInt(), 3);
  EXPECT_TRUE(page->GetExportGroup()->isHidden());
  // Without a table no key is offered.
  COptionDeclarationEcoMobilier alone;
  alone.InitSortKeys();
  EXPECT_TRUE(alone.GetUsableKeys().empty());
}

}  // namespace
