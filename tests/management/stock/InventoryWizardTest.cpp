// The inventory preparation wizard: the pages the first page's choices
// walk, forward and back; the last page's refusals (an invalid number, one
// in use, a date not after the last inventory) and its confirmation; the
// whole operation from the wizard to the inventory opened, with its
// criteria; a wizard cancelled at any page, the confirmation refused, a
// validation held by another station and a run that fails all leave
// nothing written.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QRadioButton>
#include <QTimer>

#include "business/catalogue/CArtFourn.h"
#include "business/catalogue/CArtInventaire.h"
#include "business/catalogue/CDepot.h"
#include "business/documents/TypePiece.h"
#include "data/CLockDossier.h"
#include "dict/ArtFourn.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "management/stock/CWizInventaire.h"
#include "ui/controls/GEditCombo.h"
#include "tests/management/stock/StockFixture.h"

namespace {

class InventoryWizardTest : public StockFixture {
 protected:
  void SetUp() override {
    StockFixture::SetUp();
    // The dossier's inventories of other tests do not concern this one.
    CDepot().ChargerCache();
  }
  template <class W>
  static W* Controle(QWidget* page, int id) {
    return page->findChild<W*>(QStringLiteral("ctl%1").arg(id));
  }
  static size_t Inventaires() {
    CPiece pieces;
    size_t n = 0;
    for (long p = pieces.GetFirst(0); p >= 0; p = pieces.GetNext())
      n += static_cast<const uint8_t*>(pieces.GetBuffer())[CPiece::kTypePiece] == TypePiece::kInventaire;
    return n;
  }
  static std::vector<std::string> Articles(const PieceIdentite& id) {
    std::vector<std::string> codes;
    CPiece pieces;
    if (pieces.GetPiece(id.type, id.prefixe, id.numero) < 0) return codes;
    pieces.SetKeyRangeLignes();
    for (long p = pieces.GetLignes()->GetFirst(CLigne::kCleLigne); p >= 0; p = pieces.GetLignes()->GetNext())
      codes.emplace_back(reinterpret_cast<const char*>(R(*pieces.GetLignes()) + CLigne::kCodeArticle));
    std::sort(codes.begin(), codes.end());
    return codes;
  }
  // The wizard walked by `pas` once it shows (ended by the test).
  static void Quand(CWizInventaire*& vu, const std::function<void(CWizInventaire&)>& pas) {
    OnNextModal([&vu, pas](QWidget* w) {
      vu = dynamic_cast<CWizInventaire*>(w);
      if (!vu) return;
      pas(*vu);
      if (vu->isVisible()) vu->reject();
    });
  }
  static void Selection(CWizInventaire& w, std::initializer_list<int> criteres) {
    auto* page = w.GetActivePage();
    Controle<QCheckBox>(page, CWizInventaire1::IDC_INVENTORIER)->click();
    Controle<QRadioButton>(page, CWizInventaire1::IDC_SELECTION)->click();
    for (const int c : criteres) Controle<QCheckBox>(page, std::array{25539, 25537, 25538, 27536, 25317, 27540}[c])->click();
  }
  std::function<void(const PieceIdentite&)> Ouvrir() {
    return [this](const PieceIdentite& id) { ouverts.push_back(id); };
  }
  std::vector<PieceIdentite> ouverts;
};

TEST_F(InventoryWizardTest, TheCriteriaTickedChooseThePagesWalkedForwardAndBack) {
  CWizInventaire w(false, nullptr);
  QTimer::singleShot(0, &w, [&w] {
    auto* premiere = w.GetActivePage();
    ASSERT_EQ(premiere->GetTemplateId(), CWizInventaire1::IDD);
    // "Inventorier :" unticked: the choices greyed, Next to the last page.
    EXPECT_FALSE(Controle<QRadioButton>(premiere, CWizInventaire1::IDC_TOUS)->isEnabled());
    EXPECT_TRUE(w.GetWizardButtons() & CWizPropertySheet::kNext);
    Controle<QCheckBox>(premiere, CWizInventaire1::IDC_INVENTORIER)->click();
    Controle<QRadioButton>(premiere, CWizInventaire1::IDC_SELECTION)->click();
    // A selection of nothing: no Next.
    EXPECT_FALSE(w.GetWizardButtons() & CWizPropertySheet::kNext);
    Controle<QCheckBox>(premiere, CWizInventaire1::IDC_ARTICLES)->click();
    Controle<QCheckBox>(premiere, CWizInventaire1::IDC_FOURNISSEURS)->click();
    EXPECT_TRUE(w.GetWizardButtons() & CWizPropertySheet::kNext);
    std::vector<unsigned> pages;
    for (int i = 0; i < 3 && w.PressNext(); ++i) pages.push_back(w.GetActivePage()->GetTemplateId());
    EXPECT_EQ(pages, (std::vector<unsigned>{4340, 4342, CWizInventaire2::IDD}));
    ASSERT_TRUE(w.PressBack());
    EXPECT_EQ(w.GetActivePage()->GetTemplateId(), 4342u);
    ASSERT_TRUE(w.PressBack());
    EXPECT_EQ(w.GetActivePage()->GetTemplateId(), 4340u);
    ASSERT_TRUE(w.PressBack());
    EXPECT_EQ(w.GetActivePage()->GetTemplateId(), CWizInventaire1::IDD);
    // Back to all articles: straight to the last page.
    Controle<QRadioButton>(premiere, CWizInventaire1::IDC_TOUS)->click();
    ASSERT_TRUE(w.PressNext());
    EXPECT_EQ(w.GetActivePage()->GetTemplateId(), CWizInventaire2::IDD);
    w.reject();
  });
  w.exec();
  // The last of the six criteria and the first: routes both ways.
  w.m_tous = false;
  std::fill(std::begin(w.m_criteres), std::end(w.m_criteres), false);
  w.m_criteres[CWizInventaire::critFamilles] = w.m_criteres[CWizInventaire::critCollections] = true;
  EXPECT_EQ(w.PageSuivante(CWizInventaire1::IDD), 4341u);
  EXPECT_EQ(w.PageSuivante(4341), 4812u);
  EXPECT_EQ(w.PageSuivante(4812), unsigned{CWizInventaire2::IDD});
  EXPECT_EQ(w.PagePrecedente(CWizInventaire2::IDD), 4812u);
  EXPECT_EQ(w.PagePrecedente(4812), 4341u);
  EXPECT_EQ(w.PagePrecedente(4341), unsigned{CWizInventaire1::IDD});
}

TEST_F(InventoryWizardTest, TheLastPageRefusesABadNumberOneInUseAndADateNotAfterTheLastInventory) {
  AjouterArticle("A");
  // A validated-looking full inventory dated the 10th of March of depot 1.
  CPreparationInventaire::Parametres p;
  p.date = EDate(2026, 3, 10);
  p.lignes = false;
  CPreparationInventaire ancien(p);
  ASSERT_TRUE(ancien.Generer());
  const PieceIdentite pris = ancien.GetIdentite();
  {
    CPiece pieces;
    const long pos = pieces.GetPiece(pris.type, pris.prefixe, pris.numero);
    ASSERT_GE(pos, 0);
    R(pieces)[CPiece::kCloture] = 1;
    ASSERT_GE(pieces.GDataTable::Update(pos), 0);
    ASSERT_TRUE(CDepot().MAJDatesInventaire("1", p.date, CDepot::MakeIdInventaire(pris.prefixe, pris.numero), true, false));
  }
  const size_t avant = Inventaires();
  struct Cas {
    const char* nom;
    bool tournant;
    EDate date;
    int32_t numero;  // 0: the one proposed; -1: the one in use
    unsigned message;
    bool accepte;
  } cas[] = {
      {"number 0", false, EDate(2026, 4, 1), -2, 65116, false},
      {"number in use", false, EDate(2026, 4, 1), -1, 5770, false},
      {"full, same date as the last inventory", false, EDate(2026, 3, 10), 0, 5978, false},
      {"full, a day before", false, EDate(2026, 3, 9), 0, 5978, false},
      {"rotating, same date", true, EDate(2026, 3, 10), 0, 5654, true},
      {"full, the day after", false, EDate(2026, 3, 11), 0, 5654, true},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    dossier.Messages().Clear();
    CWizInventaire w(c.tournant, nullptr);
    bool fini = true;
    QTimer::singleShot(0, &w, [&] {
      ASSERT_TRUE(w.PressNext());
      auto* fin = dynamic_cast<CWizInventaire2*>(w.GetActivePage());
      ASSERT_TRUE(fin);
      fin->GetDate()->setDate(QDate(c.date.GetYear(), c.date.GetMonth(), c.date.GetDay()));
      if (c.numero < 0) {
        std::memcpy(w.m_numero.prefixe, pris.prefixe, 3);
        w.m_numero.numero = c.numero == -1 ? pris.numero : 0;
        fin->GetNumero()->SetNoPiece(&w.m_numero);
      }
      dossier.Messages().QueueAnswer(EAppServices::kIdNo);
      fini = w.PressFinish();
      w.reject();
    });
    w.exec();
    EXPECT_EQ(fini, false);  // a refusal, or No to the confirmation
    EXPECT_TRUE(Message(c.message));
    if (!c.accepte) {
      EXPECT_FALSE(Message(5654));
    }
    EXPECT_EQ(Inventaires(), avant);
  }
}

TEST_F(InventoryWizardTest, TheWizardPreparesTheChosenArticlesAndOpensTheInventory) {
  for (const char* code : {"A1", "A2", "B1", "C1"}) AjouterArticle(code);
  // B1 comes from supplier F2, A2 and C1 from F9.
  for (const auto& [article, fournisseur] : {std::pair{"B1", "F2"}, {"A2", "F9"}, {"C1", "F9"}}) {
    CArtFourn paires;
    paires.InitBuffer();
    RecordPutText(R(paires), CArtFourn::kCodeArticle, CArtFourn::kCodeArticleSize, article);
    RecordPutText(R(paires), CArtFourn::kCodeFournisseur, CArtFourn::kCodeFournisseurSize, fournisseur);
    ASSERT_GE(paires.GDataTable::Insert(), 0);
  }
  const PieceIdentite attendu = NumeroSuivant(TypePiece::kInventaire);
  CWizInventaire* vu = nullptr;
  Quand(vu, [&](CWizInventaire& w) {
    Selection(w, {CWizInventaire::critArticles, CWizInventaire::critFournisseurs});
    ASSERT_TRUE(w.PressNext());
    auto* articles = dynamic_cast<CWizInventaireBornes*>(w.GetActivePage());
    ASSERT_TRUE(articles);
    articles->GetFrom()->setText(QStringLiteral("A2"));
    articles->GetTo()->setText(QStringLiteral("C1"));
    ASSERT_TRUE(w.PressNext());
    auto* fournisseurs = dynamic_cast<CWizInventaireBornes*>(w.GetActivePage());
    ASSERT_TRUE(fournisseurs);
    fournisseurs->GetFrom()->setText(QStringLiteral("F5"));
    fournisseurs->GetTo()->setText(QStringLiteral("F9"));
    ASSERT_TRUE(w.PressNext());
    dossier.Messages().QueueAnswer(EAppServices::kIdYes);
    EXPECT_TRUE(w.PressFinish());
  });
  PreparerInventaire(nullptr, false, Ouvrir());
  ASSERT_TRUE(vu);
  ASSERT_EQ(ouverts.size(), 1u);
  EXPECT_EQ(ouverts[0], attendu);
  EXPECT_EQ(Articles(attendu), (std::vector<std::string>{"A2", "C1"}));
  EXPECT_EQ(ERegValue(ERegKey("Inventaire"), "New Inv").Get(0u), 1u);
  // The validation lock went with the operation.
  EXPECT_TRUE(CLockDossier(0, CPiece::ovValidIn).IsLocked());
}

TEST_F(InventoryWizardTest, ACancelAtEachPageARefusedConfirmationAndAHeldValidationLeaveNothing) {
  AjouterArticle("A");
  const PieceIdentite suivant = NumeroSuivant(TypePiece::kInventaire);
  // Cancel on the first page, on each range page, on the last page, and
  // No to the confirmation.
  for (int jusque = 0; jusque <= CWizInventaire::kNbCriteres + 2; ++jusque) {
    SCOPED_TRACE(jusque);
    CWizInventaire* vu = nullptr;
    Quand(vu, [&](CWizInventaire& w) {
      Selection(w, {0, 1, 2, 3, 4, 5});
      for (int i = 0; i < jusque && i <= CWizInventaire::kNbCriteres; ++i) ASSERT_TRUE(w.PressNext());
      if (jusque == CWizInventaire::kNbCriteres + 2) {
        dossier.Messages().QueueAnswer(EAppServices::kIdNo);
        EXPECT_FALSE(w.PressFinish());
      }
    });
    PreparerInventaire(nullptr, jusque % 2 == 1, Ouvrir());
    ASSERT_TRUE(vu);
    EXPECT_TRUE(ouverts.empty());
    EXPECT_EQ(Inventaires(), 0u);
    EXPECT_EQ(NumeroSuivant(TypePiece::kInventaire), suivant);
    EXPECT_EQ(Compter(CArtInventaire()), 0u);
  }
  // Another station validates an inventory: 6097, no wizard.
  {
    CLockDossier ailleurs(0, CPiece::ovValidIn);
    ASSERT_TRUE(ailleurs.IsLocked());
    dossier.Messages().Clear();
    PreparerInventaire(nullptr, false, Ouvrir());
    EXPECT_TRUE(Message(6097));
  }
  EXPECT_EQ(Inventaires(), 0u);
}

TEST_F(InventoryWizardTest, AFullInventoryInProgressIsOpenedOnNoAndCompletedOnYesFullOrRotating) {
  AjouterArticle("A");
  AjouterArticle("B");
  CPreparationInventaire::Parametres p;
  p.date = EDate(2026, 3, 10);
  p.lignes = false;
  CPreparationInventaire enCours(p);
  ASSERT_TRUE(enCours.Generer());
  const PieceIdentite id = enCours.GetIdentite();
  // No to 4827: that inventory opens, no wizard.
  dossier.Messages().Clear();
  dossier.Messages().QueueAnswer(EAppServices::kIdNo);
  PreparerInventaire(nullptr, false, Ouvrir());
  EXPECT_TRUE(Message(4827));
  ASSERT_EQ(ouverts, std::vector<PieceIdentite>{id});
  EXPECT_TRUE(Articles(id).empty());
  for (const bool tournant : {false, true}) {
    SCOPED_TRACE(tournant);
    ouverts.clear();
    dossier.Messages().QueueAnswer(EAppServices::kIdYes);
    CWizInventaire* vu = nullptr;
    Quand(vu, [&](CWizInventaire& w) {
      Controle<QCheckBox>(w.GetActivePage(), CWizInventaire1::IDC_INVENTORIER)->click();
      ASSERT_TRUE(w.PressNext());
      auto* fin = dynamic_cast<CWizInventaire2*>(w.GetActivePage());
      ASSERT_TRUE(fin);
      // Its date and number, not to be edited.
      EXPECT_EQ(fin->GetDate()->date(), QDate(2026, 3, 10));
      EXPECT_FALSE(fin->GetDate()->isEnabled());
      EXPECT_FALSE(fin->GetNumero()->isEnabled());
      dossier.Messages().QueueAnswer(EAppServices::kIdYes);
      EXPECT_TRUE(w.PressFinish());
    });
    PreparerInventaire(nullptr, tournant, Ouvrir());
    ASSERT_TRUE(vu);
    ASSERT_EQ(ouverts, std::vector<PieceIdentite>{id});
    EXPECT_EQ(Inventaires(), 1u);
    EXPECT_EQ(Articles(id), (std::vector<std::string>{"A", "B"}));
  }
}

TEST_F(InventoryWizardTest, ARunThatFailsLeavesNoHeaderNoLineNoMarkAndTheNumber) {
  AjouterArticle("A");
  AjouterArticle("B");
  const PieceIdentite suivant = NumeroSuivant(TypePiece::kInventaire);
  // An inventory header already there under the number the run is given
  // makes its header's insertion fail, after the counter moved.
  CPreparationInventaire::Parametres p;
  p.tournant = true;
  p.date = EDate(2026, 12, 31);
  std::memcpy(p.prefixe, suivant.prefixe, sizeof suivant.prefixe);
  p.numero = suivant.numero;
  {
    CPiece pieces;
    pieces.InitBuffer();
    suivant.VersCle(R(pieces));
    ASSERT_GE(pieces.GDataTable::Insert(), 0);
  }
  const size_t avant = Inventaires();
  const PieceIdentite compteur = NumeroSuivant(TypePiece::kInventaire);
  CPreparationInventaire run(p);
  bool relancer = true;
  EXPECT_FALSE(run.Preparer(nullptr, &relancer));
  EXPECT_TRUE(run.HasFailed());
  EXPECT_FALSE(relancer);
  EXPECT_EQ(Inventaires(), avant);
  EXPECT_EQ(Compter(CArtInventaire()), 0u);
  EXPECT_EQ(NumeroSuivant(TypePiece::kInventaire), compteur);
  EXPECT_FALSE(CDepot::GetDateDernierInventaire("1").IsValid());
}

}  // namespace
