// The customer and supplier family record views offscreen: a new family
// named from the list's search text, the intra-EU checks of the save, and
// the dialog that carries changed settings to the members.
#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QRadioButton>
#include <QSpinBox>
#include <cstring>

#include "business/catalogue/RecordBytes.h"
#include "dict/Client.h"
#include "dict/FamCli.h"
#include "dict/FamilleFourn.h"
#include "dict/Fourn.h"
#include "framework/orvasse/controls/EEdit.h"
#include "framework/orvasse/controls/EEditCombo.h"
#include "business/company/CSociete.h"
#include "management/referenceviews/CFamAnalytique.h"
#include "management/referenceviews/CFamCliGeneral.h"
#include "management/referenceviews/CFamCliModeles.h"
#include "ui/controls/CSmallCombos.h"
#include "management/referenceviews/CFamCliView.h"
#include "management/referenceviews/CFamDEBPage.h"
#include "management/referenceviews/CFamilleFournView.h"
#include "tests/management/referenceviews/ReferenceViewFixture.h"
#include "ui/views/EPropertySheet.h"

namespace {

namespace F = dict::FamCli;
namespace FF = dict::FamilleFourn;

class FamTiersView : public ReferenceViewFixture {
 protected:
  void SetUp() override {
    ReferenceViewFixture::SetUp();
    CBrowseViewTralon::RegisterRecordView(F::kTableId, [] { return new CFamCliView; });
    CBrowseViewTralon::RegisterRecordView(FF::kTableId, [] { return new CFamilleFournView; });
  }
  // A customer family `code` with one customer when `membres`.
  static long FamilleClients(const char* code, bool membres) {
    const long position = Insert(F::kTableId, [code](uint8_t* r) {
      RecordPutText(r, F::Code.offset, F::Code.width, code);
      RecordPutText(r, F::Libelle.offset, F::Libelle.width, code);
    });
    if (membres)
      Insert(dict::Client::kTableId, [code](uint8_t* r) {
        RecordPutText(r, dict::Client::Code.offset, dict::Client::Code.width, "C1");
        RecordPutText(r, dict::Client::CodeFamille.offset, dict::Client::CodeFamille.width, code);
      });
    return position;
  }
  static long FamilleFournisseurs(const char* code, bool membres) {
    const long position = Insert(FF::kTableId, [code](uint8_t* r) {
      RecordPutText(r, FF::Code.offset, FF::Code.width, code);
    });
    if (membres)
      Insert(dict::Fourn::kTableId, [code](uint8_t* r) {
        RecordPutText(r, dict::Fourn::Code.offset, dict::Fourn::Code.width, "F1");
        RecordPutText(r, dict::Fourn::CodeFamille.offset, dict::Fourn::CodeFamille.width, code);
      });
    return position;
  }
};

TEST_F(FamTiersView, ASearchTextOfTwelveLettersNamesTheFamilyAndGivesItsFirstSixAsCode) {
  auto* view = NewFromList<CFamCliView>(F::kTableId, "QUINCAILLERI", F::Libelle.id);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(ToQString(Text(view->GetBuffer(), F::Code)), "QUINCA");
  EXPECT_EQ(ToQString(Text(view->GetBuffer(), F::Libelle)), "QUINCAILLERI");
  EXPECT_EQ(view->GetCodeEdit()->text(), "QUINCA");
  EXPECT_TRUE(view->IsModified());
  ASSERT_TRUE(view->Save());
  EXPECT_TRUE(view->GetCodeEdit()->isReadOnly());
  // The first save of a new family finds changes, but no member.
  EXPECT_TRUE(m_journal.dialogs.empty());

  // A second one whose first six letters name the stored family.
  m_template.CloseAllDocuments(true);
  auto* other = NewFromList<CFamCliView>(F::kTableId, "QUINCAILLERI", F::Libelle.id);
  ASSERT_NE(other, nullptr);
  EXPECT_TRUE(Text(other->GetBuffer(), F::Code).IsEmpty());
  EXPECT_TRUE(Text(other->GetBuffer(), F::Libelle).IsEmpty());
  EXPECT_FALSE(other->IsModified());
}

TEST_F(FamTiersView, ASupplierFamilyTakesTheSearchTextWithoutLookingForTheCode) {
  FamilleFournisseurs("BOIS", false);
  auto* view = NewFromList<CFamilleFournView>(FF::kTableId, "BOIS");
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(ToQString(Text(view->GetBuffer(), FF::Code)), "BOIS");
  EXPECT_TRUE(view->IsModified());
  // The insert refuses the second family of that code.
  EMessageRecorder recorder;
  EXPECT_FALSE(view->Save());
  EXPECT_TRUE(view->IsModified());
}

TEST_F(FamTiersView, OnlyTheChangedGroupsArePreCheckedWhileTheFamilyHasMembers) {
  const long position = FamilleClients("GROS", true);
  auto* view = Open<CFamCliView>(F::kTableId, position);
  ASSERT_NE(view, nullptr);
  // The label alone: no dialog.
  Type(view->GetLibelleEdit(), "Grossistes");
  ASSERT_TRUE(view->IsModified());
  ASSERT_TRUE(view->Save());
  EXPECT_TRUE(m_journal.dialogs.empty());

  // The discount and the discount mode.
  view->GetSheet()->setCurrentWidget(view->GetGeneral());
  Type(view->findChild<QLineEdit*>(QStringLiteral("ctl%1").arg(CFamCliGeneral::IDC_REMISE)), "5");
  view->findChild<QRadioButton*>(QStringLiteral("ctl%1").arg(CFamCliGeneral::IDC_TTC))->click();
  EXPECT_FALSE(view->GetGeneral()->GetRemiseSupp()->isEnabled());
  ASSERT_TRUE(view->Save());
  ASSERT_EQ(m_journal.dialogs.size(), 1u);
  EXPECT_EQ(m_journal.dialogs[0].kind, IModifParams::kindClients);
  EXPECT_EQ(m_journal.dialogs[0].coches, (std::vector<int>{IModifParams::grpRemise, IModifParams::grpRemiseTTC}));
  EXPECT_EQ(m_journal.dialogs[0].proposes, 1);

  // Saved twice without a change between: nothing more is offered.
  Type(view->GetLibelleEdit(), "Grossistes2");
  ASSERT_TRUE(view->Save());
  EXPECT_EQ(m_journal.dialogs.size(), 1u);
}

TEST_F(FamTiersView, AFamilyWithoutMembersOffersNothing) {
  const long position = FamilleClients("VIDE", false);
  auto* view = Open<CFamCliView>(F::kTableId, position);
  ASSERT_NE(view, nullptr);
  view->GetSheet()->setCurrentWidget(view->GetGeneral());
  view->findChild<QRadioButton*>(QStringLiteral("ctl%1").arg(CFamCliGeneral::IDC_UE))->click();
  ASSERT_TRUE(view->Save());
  EXPECT_TRUE(m_journal.dialogs.empty());
}

TEST_F(FamTiersView, ASupplierFamilyOffersItsTypeAndAutoLiquidationButNotTheAccountNumbering) {
  const long position = FamilleFournisseurs("MET", true);
  auto* view = Open<CFamilleFournView>(FF::kTableId, position);
  ASSERT_NE(view, nullptr);
  view->GetSheet()->setCurrentWidget(view->GetComptes());
  view->findChild<QRadioButton*>(QStringLiteral("ctl%1").arg(CFamFrnComptes::IDC_RACINE_CODE))->click();
  ASSERT_TRUE(view->Save());
  EXPECT_TRUE(m_journal.dialogs.empty());
  view->findChild<QRadioButton*>(QStringLiteral("ctl%1").arg(CFamFrnComptes::IDC_UE))->click();
  view->findChild<QCheckBox*>(QStringLiteral("ctl%1").arg(CFamFrnComptes::IDC_AUTOLIQUIDATION))->click();
  ASSERT_TRUE(view->Save());
  ASSERT_EQ(m_journal.dialogs.size(), 1u);
  EXPECT_EQ(m_journal.dialogs[0].kind, IModifParams::kindFournisseurs);
  EXPECT_EQ(m_journal.dialogs[0].coches,
            (std::vector<int>{IModifParams::grpTypeFournisseurs, IModifParams::grpFrnAutoLiquidation}));
}

// The intra-EU codes of the save: (customer family?, field, typed, message
// of the refusal or 0).
struct DEBCase {
  bool clients;
  int control;
  const char* typed;
  unsigned message;
};

TEST_F(FamTiersView, TheIntraEUCodesAreCheckedForTheFlowOfTheFamily) {
  const DEBCase cases[] = {
      {true, CFamDEBPage::IDC_REGIME, "28", 4130},  {true, CFamDEBPage::IDC_REGIME, "21", 0},
      {true, CFamDEBPage::IDC_AVOIRS, "11", 4130},  {true, CFamDEBPage::IDC_NUMERO, "3", 4129},
      {false, CFamDEBPage::IDC_REGIME, "21", 4132}, {false, CFamDEBPage::IDC_REGIME, "11", 0},
      {false, CFamDEBPage::IDC_AVOIRS, "19", 0},    {false, CFamDEBPage::IDC_NUMERO, "3", 4129},
  };
  const long clients = FamilleClients("CEE", false);
  const long fournisseurs = FamilleFournisseurs("CEE", false);
  for (const DEBCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.clients << " " << c.control << " " << c.typed);
    CFamTiersView* view = c.clients ? static_cast<CFamTiersView*>(Open<CFamCliView>(F::kTableId, clients))
                                    : Open<CFamilleFournView>(FF::kTableId, fournisseurs);
    ASSERT_NE(view, nullptr);
    view->GetSheet()->setCurrentWidget(view->GetDEBPage());
    auto* edit = view->GetDEBPage()->findChild<QLineEdit*>(QStringLiteral("ctl%1").arg(c.control));
    Type(edit, c.typed);
    view->GetSheet()->setCurrentIndex(0);
    EMessageRecorder recorder;
    const bool saved = view->Save();
    EXPECT_EQ(saved, c.message == 0);
    if (c.message) {
      EXPECT_TRUE(Heard(recorder, c.message));
      EXPECT_EQ(view->GetSheet()->currentWidget(), view->GetDEBPage());
      EXPECT_EQ(view->focusWidget(), edit);
      EXPECT_TRUE(view->IsModified());
      view->SetModified(false);
    }
    m_template.CloseAllDocuments(true);
  }
}

TEST_F(FamTiersView, TheSpinOfTheDeliveryConditionNumberStoresIt) {
  const long position = FamilleClients("SPIN", false);
  auto* view = Open<CFamCliView>(F::kTableId, position);
  ASSERT_NE(view, nullptr);
  view->GetSheet()->setCurrentWidget(view->GetDEBPage());
  view->GetDEBPage()->GetSpin()->setValue(2);
  EXPECT_EQ(RecordGet<int32_t>(view->GetBuffer(), F::DefautSociete2.offset), 2);
  EXPECT_TRUE(view->IsModified());
  ASSERT_TRUE(view->Save());
}

TEST_F(FamTiersView, WithoutRight72ACustomerFamilyCannotBeChanged) {
  const long position = FamilleClients("DROIT", false);
  EWistral::SetCurrentUser("USER", {}, false);
  auto* view = Open<CFamCliView>(F::kTableId, position);
  ASSERT_NE(view, nullptr);
  EMessageRecorder recorder;
  Type(view->GetLibelleEdit(), "X");
  EXPECT_FALSE(view->IsModified());
  EXPECT_TRUE(Heard(recorder, 5805));
}

}  // namespace

namespace {

class Modeles : public IModelLibrary {
 public:
  void Refresh() override {}
  std::vector<Chaine> GetListeModele(const Chaine& family) override { return {family + " A", family + " B"}; }
  bool IsEtiquette(const Chaine&, const Chaine&) override { return false; }
  bool IsForPreview(const Chaine&, const Chaine&) override { return false; }
  uint64_t GetMUID(const Chaine&, const Chaine& name) override {
    return static_cast<uint64_t>(name.GetLength()) * 100 + static_cast<uint8_t>(name[name.GetLength() - 1]);
  }
};

// While the dossier keeps print models per customer, the customer family
// chooses its customers' models among the library's; each goes where the
// customers keep the model of its document, and a change is offered to
// the customers under "Modèles d'impression".
TEST_F(FamTiersView, TheCustomerFamilysPrintModelsAreChosenFromTheLibraryWhileTheDossierKeepsThem) {
  const long position = FamilleClients("MOD", true);
  auto open = [&] {
    CFichiersDoc* document = m_template.OpenFiche(
        F::kTableId,
        [] {
          auto* view = new CFamCliView;
          view->SetModeles(std::make_unique<Modeles>(),
                           [](int type, bool ttc) { return Chaine(type == 23 ? "Facture" : "Autre") + (ttc ? "TTC" : ""); });
          return view;
        },
        position);
    return document ? dynamic_cast<CFamCliView*>(document->GetViews().back()) : nullptr;
  };
  CFamCliView* view = open();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->GetModeles(), nullptr);
  m_template.CloseAllDocuments(true);

  auto* societe = static_cast<uint8_t*>(EAppServices::Get()->GetSociete()->GetBuffer());
  societe[CSociete::kModeleParTiers] = 1;
  view = open();
  ASSERT_NE(view, nullptr);
  CFamCliModeles* page = view->GetModeles();
  ASSERT_NE(page, nullptr);
  view->GetSheet()->setCurrentWidget(page);
  // The invoice without tax: the empty entry, then the family's two models.
  CModelesCombo* facture = page->GetCombo(4);
  ASSERT_EQ(facture->objectName(), "ctl26243");
  ASSERT_EQ(facture->count(), 3);
  EXPECT_EQ(facture->itemText(2), "Facture B");
  facture->setCurrentIndex(2);
  emit facture->activated(2);
  page->GetExemplaires()->setValue(2);
  EXPECT_TRUE(view->IsModified());
  ASSERT_TRUE(view->Save());
  const std::vector<uint8_t> r = [&] {
    GDataTable familles(F::kTableId);
    familles.RePos(position, true);
    const auto* b = static_cast<const uint8_t*>(familles.GetBuffer());
    return std::vector<uint8_t>(b, b + familles.GetSizeBuffer());
  }();
  // Quote, order, delivery note, invoice: the invoice's model is the fourth pair's first.
  EXPECT_EQ(RecordGet<uint64_t>(r.data(), F::ModelesImpression.offset + 48), 9u * 100 + 'B');
  EXPECT_EQ(RecordGet<uint64_t>(r.data(), F::ModelesImpression.offset + 32), 0u);
  EXPECT_EQ(RecordGet<int16_t>(r.data(), F::NbExemplaires.offset), 2);
  ASSERT_EQ(m_journal.dialogs.size(), 1u);
  EXPECT_EQ(m_journal.dialogs[0].coches, std::vector<int>{IModifParams::grpModeles});
  societe[CSociete::kModeleParTiers] = 0;
}

}  // namespace

// The analytic allocation of both family views: how the mode enables the
// grids and posts, with and without the accounting tables, what is stored,
// and that the members are never offered it.
TEST_F(FamTiersView, TheAnalyticModeEnablesTheGridsOrThePostsAndIsStoredWithoutOfferingIt) {
  struct Case {
    bool clients;
    bool tables;
  };
  // The first family of each kind has a member.
  const char* codes[] = {"ANA1", "ANA2", "ANA3", "ANA4"};
  int n = 0;
  for (const Case c : {Case{true, true}, Case{true, false}, Case{false, true}, Case{false, false}}) {
    const char* code = codes[n++];
    SCOPED_TRACE(testing::Message() << "clients " << c.clients << " tables " << c.tables);
    m_dossier.App().SetTablesOptionnelles(c.tables);
    CFamTiersView* view = nullptr;
    int modeOffset = 0;
    DFieldLayout grille = F::CodeAnalytique2;
    if (c.clients) {
      auto* v = Open<CFamCliView>(F::kTableId, FamilleClients(code, true));
      ASSERT_NE(v, nullptr);
      v->GetSheet()->setCurrentWidget(v->GetGeneral());
      view = v;
      modeOffset = F::SwitchAnalytique.offset;
    } else {
      auto* v = Open<CFamilleFournView>(FF::kTableId, FamilleFournisseurs(code, true));
      ASSERT_NE(v, nullptr);
      v->GetSheet()->setCurrentWidget(v->GetComptes());
      view = v;
      modeOffset = FF::SwitchAnalytique.offset;
      grille = FF::CodeAnalytique2;
    }
    auto control = [view](int id) { return view->findChild<QWidget*>(QStringLiteral("ctl%1").arg(id)); };
    auto* postes = static_cast<QRadioButton*>(control(CFamAnalytique::IDC_POSTE));
    auto* grilles = static_cast<QRadioButton*>(control(CFamAnalytique::IDC_GRILLE));
    ASSERT_TRUE(postes && grilles);
    // A family starts by posts.
    EXPECT_TRUE(postes->isChecked());
    EXPECT_EQ(postes->isEnabled(), c.tables);
    EXPECT_EQ(grilles->isEnabled(), c.tables);
    for (int axe = 0; axe < 3; ++axe) {
      EXPECT_FALSE(control(CFamAnalytique::kGrilles[axe])->isEnabled()) << axe;
      EXPECT_EQ(control(CFamAnalytique::kPostes[axe])->isEnabled(), axe < 2 || c.tables) << axe;
    }
    if (c.tables) {
      grilles->click();
      for (int axe = 0; axe < 3; ++axe) {
        EXPECT_TRUE(control(CFamAnalytique::kGrilles[axe])->isEnabled()) << axe;
        EXPECT_FALSE(control(CFamAnalytique::kPostes[axe])->isEnabled()) << axe;
      }
      auto* grilleAxe2 = static_cast<QLineEdit*>(control(CFamAnalytique::kGrilles[1]));
      Type(grilleAxe2, "G2");
      // The code is taken when the field is left.
      QFocusEvent sortie(QEvent::FocusOut, Qt::TabFocusReason);
      QApplication::sendEvent(grilleAxe2, &sortie);
      EXPECT_TRUE(view->IsModified());
      ASSERT_TRUE(view->Save());
      EXPECT_EQ(view->GetBuffer()[modeOffset], 1);
      EXPECT_EQ(ToQString(Text(view->GetBuffer(), grille)), "G2");
      // Not a setting the members take over.
      EXPECT_TRUE(m_journal.dialogs.empty());
    }
    m_template.CloseAllDocuments(true);
  }
}

// Without the accounting tables a customer family's intra-EU combos have no
// list to open, a supplier family's keep theirs; with them, both do.
TEST_F(FamTiersView, TheCustomerFamilysIntraEUListsNeedTheAccountingTables) {
  for (const bool tables : {false, true}) {
    m_dossier.App().SetTablesOptionnelles(tables);
    auto* clients = Open<CFamCliView>(F::kTableId, FamilleClients(tables ? "DEB1" : "DEB2", false));
    auto* fournisseurs = Open<CFamilleFournView>(FF::kTableId, FamilleFournisseurs(tables ? "DEB1" : "DEB2", false));
    ASSERT_TRUE(clients && fournisseurs);
    for (const int id : {CFamDEBPage::IDC_NATURE, CFamDEBPage::IDC_CONDITION, CFamDEBPage::IDC_TRANSPORT}) {
      SCOPED_TRACE(testing::Message() << "tables " << tables << " combo " << id);
      auto* client = clients->GetDEBPage()->findChild<EEditCombo*>(QStringLiteral("ctl%1").arg(id));
      auto* fournisseur = fournisseurs->GetDEBPage()->findChild<EEditCombo*>(QStringLiteral("ctl%1").arg(id));
      ASSERT_TRUE(client && fournisseur);
      EXPECT_EQ(client->GetData() != nullptr, tables);
      EXPECT_NE(fournisseur->GetData(), nullptr);
      // Asked for its list, the customer family's combo opens nothing.
      if (!tables) {
        EXPECT_EQ(client->OpenListe(-1), -1);
      }
    }
    m_template.CloseAllDocuments(true);
  }
}
