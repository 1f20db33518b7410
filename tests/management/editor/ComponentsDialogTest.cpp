// The component lines of a document line: the package's dialog (its totals,
// the checks of each component, Annuler putting the components back) and
// the composed article's (only weights change), both opened from the lines
// page.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <cstring>
#include <memory>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "business/catalogue/CArticle.h"
#include "business/catalogue/CComposant.h"
#include "business/catalogue/CDepot.h"
#include "business/catalogue/CEcoMobilier.h"
#include "business/catalogue/RecordBytes.h"
#include "business/documents/CLigne.h"
#include "business/documents/CLigneComp.h"
#include "business/documents/CPiece.h"
#include "business/documents/TypePiece.h"
#include "data/EAppServices.h"
#include "dict/Article.h"
#include "dict/EcoMobilier.h"
#include "dict/LigneComp.h"
#include "dict/Societe.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/orvasse/grid/EGrid.h"
#include "framework/orvasse/grid/EGridWnd.h"
#include "ui/browse/CBrowseDlg.h"
#include "ui/controls/EComboDepart.h"
#include "ui/controls/GEditCombo.h"
#include "ui/views/CFichiersView.h"
#include "management/editor/CComposantsForfaitDlg.h"
#include "management/editor/CFactureDoc.h"
#include "management/editor/CFactureView.h"
#include "management/variants/CStockDispoParDepot.h"
#include "management/variants/CStockDispoParDepotDlg.h"
#include "tests/management/editor/EditorFixture.h"
#include "tests/management/editor/VariantArticles.h"

namespace components_dialog_test {

namespace {

namespace LC = dict::LigneComp;
uint8_t* R(EDataTable& t) { return static_cast<uint8_t*>(t.GetBuffer()); }
void Pump() { QCoreApplication::processEvents(); }

class ComponentsDialogTest : public EditorFixture {
 protected:
  void SetUp() override {
    EditorFixture::SetUp();
    Article("LOT", CArticle::typeForfait);
    Article("KIT", CArticle::typeCompose);
    Article("VIS", CArticle::typeSimple);
    Article("ECROU", CArticle::typeSimple);
    Article("AUTRE", CArticle::typeForfait);
    CComposant composants;
    composants.InitBuffer();
    RecordPutText(R(composants), CComposant::kCodeCompose, CComposant::kCodeSize, "KIT");
    RecordPutText(R(composants), CComposant::kCodeComposant, CComposant::kCodeSize, "VIS");
    RecordPut<double>(R(composants), CComposant::kQuantite, 4);
    ASSERT_GE(composants.Insert(), 0);
    CPieceEditorApp::Get().SetTypePiece(TypePiece::kFacture);
    doc = modele->OpenDocumentFile(nullptr);
    ASSERT_NE(doc, nullptr);
    RecordPutText(R(doc->GetCopie()), CPiece::kCodeTiers, CPiece::kTailleCodeTiers, "C1");
    doc->OnEnteteModified(CFactureDoc::IDC_CODE_TIERS);
    vue = doc->FindView<CFactureView>();
    ASSERT_NE(vue, nullptr);
    vue->CreerColonnes();
    vue->GetGrille().Reset();
  }
  static void Article(const char* code, uint8_t type, const std::function<void(uint8_t*)>& changer = {}) {
    CArticle articles;
    articles.InitBuffer();
    uint8_t* a = R(articles);
    RecordPutText(a, CArticle::kCodeArt, CArticle::kCodeArtSize, code);
    RecordPut<int16_t>(a, CArticle::kStatut, CArticle::statutActif);
    a[CArticle::kTypeArt] = type;
    if (changer) changer(a);
    ASSERT_GE(articles.Insert(), 0);
  }
  void Reglage(int offset, bool on) { dossier.SocieteRecord()[offset] = on; }
  // The line of `code` written through the lines page; its record.
  std::vector<uint8_t> Ligne(const char* code, double quantite) {
    std::vector<uint8_t> r(CLigne::kTailleRecord, 0);
    r[CLigne::kTypeLigne] = CLigne::kLigneArticle;
    RecordPutText(r.data(), CLigne::kCodeArticle, CLigne::kTailleCodeArticle, code);
    RecordPut<double>(r.data(), CLigne::kQuantite, quantite);
    EXPECT_EQ(vue->AjouterLignes({r}, true), 1);
    CLigne& lignes = *doc->GetCopie().GetLignes();
    EXPECT_GE(lignes.GetFirst(CLigne::kCleLigne), 0);
    EXPECT_TRUE(vue->GetGrille().SetFocus(0));
    return std::vector<uint8_t>(R(lignes), R(lignes) + CLigne::kTailleRecord);
  }
  CLigneComp& Table() { return *doc->GetCopie().GetLignesComp(); }
  long Composant(const std::vector<uint8_t>& ligne, int16_t numero, const char* code, double quantite, double prix,
                 double revient) {
    CLigneComp& t = Table();
    t.InitBuffer();
    uint8_t* c = R(t);
    std::memcpy(c, ligne.data(), CLigneComp::kTailleCleLigne);
    RecordPut<int16_t>(c, CLigneComp::kNumComposant, numero);
    RecordPutText(c, CLigneComp::kCodeArticle, CLigneComp::kTailleCodeArticle, code);
    RecordPut<double>(c, CLigneComp::kQuantite, quantite);
    RecordPut<double>(c, CLigneComp::kPxUnitHT, prix);
    RecordPut<double>(c, CLigneComp::kPxRevient, revient);
    return t.Insert();
  }
  // The components of `ligne`: (number, code, quantity).
  std::vector<std::string> Composants(const std::vector<uint8_t>& ligne) {
    std::vector<std::string> liste;
    CLigneComp& t = Table();
    for (long p = t.GetFirstComposant(ligne.data()); p >= 0; p = t.GetNext()) {
      const uint8_t* c = R(t);
      liste.push_back(std::to_string(RecordGet<int16_t>(c, CLigneComp::kNumComposant)) + ":" +
                      reinterpret_cast<const char*>(c + CLigneComp::kCodeArticle) + "x" +
                      std::to_string(RecordGet<double>(c, CLigneComp::kQuantite)));
    }
    return liste;
  }
  // The component in the dialog's buffer: `code`, quantity, net price.
  static void Saisir(CComposantsForfaitDlg& d, const char* code, double quantite, double net) {
    uint8_t* c = R(d.GetComposants());
    std::memcpy(c + CLigneComp::kCodeDevise, d.Entete() + CPiece::kCodeDevise, CLigneComp::kTailleCodeDevise);
    std::memset(c + CLigneComp::kCodeArticle, 0, CLigneComp::kTailleCodeArticle);
    RecordPutText(c, CLigneComp::kCodeArticle, CLigneComp::kTailleCodeArticle, code);
    RecordPut<double>(c, CLigneComp::kQuantite, quantite);
    RecordPut<double>(c, CLigneComp::kPxNetHT, net);
  }
  // The dialog shown, its grid with `colonnes` added.
  static void Montrer(QDialog& d, EGrid& grille, std::initializer_list<uint32_t> colonnes) {
    d.show();
    Pump();
    for (const uint32_t colonne : colonnes) ASSERT_TRUE(grille.AddCol(colonne, Chaine(), 60));
    grille.Reset();
  }
  bool Message(unsigned id) {
    const std::string texte = static_cast<const char*>(Texte(id));
    const std::string debut = texte.substr(0, texte.find('%'));
    for (const ERecordedMessage& m : Messages())
      for (const Chaine* t : {&m.instruction, &m.content})
        if (std::string(static_cast<const char*>(*t)).rfind(debut, 0) == 0) return true;
    return false;
  }

  CFactureDoc* doc = nullptr;
  CFactureView* vue = nullptr;
};

TEST_F(ComponentsDialogTest, ThePackageTotalsSumItsComponentsAtTheDocumentsPriceBasis) {
  const auto ligne = Ligne("LOT", 1);
  ASSERT_GE(Composant(ligne, 1, "VIS", 2, 10, 6), 0);
  ASSERT_GE(Composant(ligne, 2, "ECROU", 1, 5.5, 3), 0);
  CComposantsForfaitDlg dialogue(*doc, ligne.data(), nullptr);
  EXPECT_DOUBLE_EQ(dialogue.GetTotalPrix(), 0);
  dialogue.CalculerTotaux();
  EXPECT_DOUBLE_EQ(dialogue.GetTotalPrix(), 25.5);
  EXPECT_DOUBLE_EQ(dialogue.GetTotalRevient(), 15);
  EXPECT_NE(dialogue.windowTitle().toStdString().find("Forfait' :  LOT"), std::string::npos);
}

TEST_F(ComponentsDialogTest, EachComponentIsCheckedAgainstTheKindStockAndCostRules) {
  Article("STOCK3", CArticle::typeSimple, [](uint8_t* a) { RecordPut<double>(a, CArticle::kQteEntrees, 3); });
  Article("ALERTE", CArticle::typeSimple, [](uint8_t* a) {
    RecordPut<double>(a, CArticle::kQteEntrees, 12);
    RecordPut<float>(a, dict::Article::SeuilReappro.offset, 10);
  });
  Article("COUT5", CArticle::typeSimple, [](uint8_t* a) {
    RecordPut<double>(a, CArticle::kQteEntrees, 100);
    // The cost is the purchase price: the formula adds and multiplies by 0.
    const uint8_t operations[6] = {0, 0, 2, 0, 2, 0};
    std::memcpy(a + CArticle::kOperateur, operations, sizeof operations);
    std::memset(a + CArticle::kOperande, 0, 4 * sizeof(double));
    RecordPut<double>(a, CArticle::kPxAchat, 5);
    RecordPut<double>(a, CArticle::kPxRevient, 5);
  });
  const auto ligne = Ligne("LOT", 1);
  CComposantsForfaitDlg d(*doc, ligne.data(), nullptr);
  const auto dernier = [&] { return Messages().back(); };
  dossier.Messages().Clear();

  // Kinds and unknown codes.
  Saisir(d, "AUTRE", 1, 0);
  EXPECT_FALSE(d.ControlerLigne(nullptr));
  EXPECT_TRUE(Message(6144));
  Saisir(d, "KIT", 1, 0);
  EXPECT_FALSE(d.ControlerLigne(nullptr));
  Saisir(d, "INCONNU", 1, 0);
  EXPECT_FALSE(d.ControlerLigne(nullptr));
  Saisir(d, "VIS", 1, 0);
  EXPECT_TRUE(d.ControlerLigne(nullptr));

  // Stock 3, quantity 5: asked, No by default; forbidden: OK alone, refused.
  Reglage(dict::Societe::WarnNegativeStockMakes.offset, true);
  Saisir(d, "STOCK3", 5, 0);
  EXPECT_FALSE(d.ControlerLigne(nullptr));
  EXPECT_TRUE(Message(5910));
  EXPECT_EQ(dernier().buttons, EAppServices::kTaskButtonYes | EAppServices::kTaskButtonNo);
  dossier.Messages().QueueAnswer(EAppServices::kIdYes);
  EXPECT_TRUE(d.ControlerLigne(nullptr));
  Saisir(d, "STOCK3", 3, 0);  // nothing left, nothing missing
  const size_t avant = Messages().size();
  EXPECT_TRUE(d.ControlerLigne(nullptr));
  EXPECT_EQ(Messages().size(), avant);
  Reglage(dict::Societe::NegativeStockMakesVente.offset, true);
  Saisir(d, "STOCK3", 5, 0);
  dossier.Messages().QueueAnswer(EAppServices::kIdYes);
  EXPECT_FALSE(d.ControlerLigne(nullptr));
  EXPECT_EQ(dernier().buttons, EAppServices::kTaskButtonOk);
  EXPECT_NE(std::string(static_cast<const char*>(dernier().content)).find("supprimer la ligne"), std::string::npos);
  Reglage(dict::Societe::NegativeStockMakesVente.offset, false);
  Reglage(dict::Societe::WarnNegativeStockMakes.offset, false);

  // The alert stock alone: 12 - 2 reaches 10, told, kept; 12 - 1 does not.
  Reglage(dict::Societe::WarnAtteintStockAlerte.offset, true);
  dossier.Messages().Clear();
  Saisir(d, "ALERTE", 1, 0);
  EXPECT_TRUE(d.ControlerLigne(nullptr));
  EXPECT_TRUE(Messages().empty());
  Saisir(d, "ALERTE", 2, 0);
  EXPECT_TRUE(d.ControlerLigne(nullptr));
  EXPECT_TRUE(Message(7456));
  Reglage(dict::Societe::WarnAtteintStockAlerte.offset, false);

  // Below cost: asked, No refuses; at cost: nothing.
  Reglage(dict::Societe::WarnCoutVente.offset, true);
  dossier.Messages().Clear();
  Saisir(d, "COUT5", 1, 4);
  EXPECT_FALSE(d.ControlerLigne(nullptr));
  EXPECT_TRUE(Message(6328));
  dossier.Messages().QueueAnswer(EAppServices::kIdYes);
  EXPECT_TRUE(d.ControlerLigne(nullptr));
  dossier.Messages().Clear();
  Saisir(d, "COUT5", 1, 5);
  EXPECT_TRUE(d.ControlerLigne(nullptr));
  EXPECT_TRUE(Messages().empty());
}

TEST_F(ComponentsDialogTest, AComponentShortInItsDepotOffersTheOtherDepotsAndIsCheckedAgainAfterATransfer) {
  ASSERT_GE(dossier.AddDepot("2", "Entrepôt"), 0);
  ASSERT_GE(dossier.AddDepot("3", "Magasin"), 0);
  Article("A1", CArticle::typeSimple);
  // Ten in depot 2, none in depot 3.
  EntrerStock("A1", "2", 10);
  Reglage(dict::Societe::WarnNegativeStockMakes.offset, true);
  Reglage(dict::Societe::OptionStockDepot.offset, true);
  const auto ligne = Ligne("LOT", 1);
  CComposantsForfaitDlg d(*doc, ligne.data(), nullptr);
  const auto composant = [&] {
    Saisir(d, "A1", 4, 0);
    RecordPutText(R(d.GetComposants()), CLigneComp::kCodeDepot, CLigneComp::kTailleCodeDepot, "3");
  };
  const auto transferts = [] {
    CPiece pieces;
    int n = 0;
    for (long p = pieces.GetFirst(0); p >= 0; p = pieces.GetNext())
      n += static_cast<const uint8_t*>(pieces.GetBuffer())[CPiece::kTypePiece] == TypePiece::kTransfertDepots;
    return n;
  };

  // Annuler: the shortage is told as before.
  dossier.Messages().Clear();
  composant();
  OnNextModal([](QWidget* modal) { static_cast<QDialog*>(modal)->reject(); });
  EXPECT_FALSE(d.ControlerLigne(nullptr));
  EXPECT_TRUE(Message(5910));
  EXPECT_EQ(transferts(), 0);

  // Four brought from depot 2: nothing is missing any more.
  dossier.Messages().Clear();
  composant();
  OnNextModal([](QWidget* modal) {
    auto* choix = static_cast<CStockDispoParDepotDlg*>(modal);
    for (CStockDispoParDepot::Row& row : choix->GetEtat().GetRows())
      if (std::strcmp(row.depot, "2") == 0) row.quantite = 4;
    choix->accept();
  });
  EXPECT_TRUE(d.ControlerLigne(nullptr));
  EXPECT_FALSE(Message(5910));
  EXPECT_EQ(transferts(), 1);
}

TEST_F(ComponentsDialogTest, AComponentOutOfStockOffersItsReplacementWhenThatOneHoldsEnough) {
  const auto remplace = [](const char* par) {
    return [par](uint8_t* a) {
      RecordPutText(a, dict::Article::CodeArtRemplacement.offset, dict::Article::CodeArtRemplacement.width, par);
    };
  };
  Article("VIEUX", CArticle::typeSimple, remplace("NEUF"));
  Article("ANCIEN", CArticle::typeSimple, remplace("PEU"));
  Article("NEUF", CArticle::typeSimple, [](uint8_t* a) { RecordPut<double>(a, CArticle::kQteEntrees, 10); });
  Article("PEU", CArticle::typeSimple, [](uint8_t* a) { RecordPut<double>(a, CArticle::kQteEntrees, 2); });
  Reglage(dict::Societe::WarnNegativeStockMakes.offset, true);
  const auto ligne = Ligne("LOT", 1);
  CComposantsForfaitDlg d(*doc, ligne.data(), nullptr);
  uint8_t* c = R(d.GetComposants());
  const auto code = [c] { return std::string(reinterpret_cast<const char*>(c + CLigneComp::kCodeArticle)); };
  const struct {
    const char* article;
    int reponse;  // 0: none queued
    bool offert, accepte;
    std::string code;
  } cas[] = {
      {"VIEUX", 0, true, true, "VIEUX"},             // No: kept as typed, without the stock message
      {"VIEUX", EAppServices::kIdYes, true, true, "NEUF"},
      {"ANCIEN", EAppServices::kIdYes, false, true, "ANCIEN"},  // two of three: the shortage is told
  };
  for (const auto& k : cas) {
    dossier.Messages().Clear();
    Saisir(d, k.article, 3, 0);
    RecordPut<double>(c, CLigneComp::kTauxRemise, 5);
    if (k.reponse) dossier.Messages().QueueAnswer(k.reponse);
    EXPECT_EQ(d.ControlerLigne(nullptr), k.accepte) << k.article;
    EXPECT_EQ(Message(6129), k.offert) << k.article;
    EXPECT_EQ(Message(5910), !k.offert) << k.article;
    EXPECT_EQ(code(), k.code);
    EXPECT_DOUBLE_EQ(RecordGet<double>(c, CLigneComp::kQuantite), 3);
    EXPECT_DOUBLE_EQ(RecordGet<double>(c, CLigneComp::kTauxRemise), 5);
  }
}

TEST_F(ComponentsDialogTest, TheStockOfTheFocusedComponentIsShownRedWhenNegative) {
  Article("MOINS", CArticle::typeSimple, [](uint8_t* a) { RecordPut<double>(a, CArticle::kQteSorties, 2); });
  const auto ligne = Ligne("LOT", 1);
  ASSERT_GE(Composant(ligne, 1, "MOINS", 1, 1, 1), 0);
  CComposantsForfaitDlg d(*doc, ligne.data(), nullptr);
  d.show();
  Pump();
  EXPECT_EQ(d.GetStock()->text().toStdString().substr(0, 2), "-2");
  EXPECT_NE(d.GetStock()->styleSheet().indexOf(QStringLiteral("ff0000")), -1);
  d.reject();
}

TEST_F(ComponentsDialogTest, AnnulerPutsBackExactlyTheComponentsOfTheOpening) {
  const auto ligne = Ligne("LOT", 1);
  ASSERT_GE(Composant(ligne, 1, "VIS", 2, 10, 6), 0);
  ASSERT_GE(Composant(ligne, 2, "ECROU", 1, 5.5, 3), 0);
  const auto avant = Composants(ligne);
  CComposantsForfaitDlg d(*doc, ligne.data(), nullptr);
  d.show();
  Pump();
  EGrid& grille = d.GetGrille();
  ASSERT_EQ(grille.GetNbRows(), 3);  // two components and the new-line row
  ASSERT_TRUE(grille.SetFocus(0));
  ASSERT_TRUE(grille.OnDelete());
  ASSERT_GE(Composant(ligne, 7, "VIS", 9, 1, 1), 0);
  EXPECT_NE(Composants(ligne), avant);
  d.reject();
  EXPECT_EQ(d.result(), QDialog::Rejected);
  EXPECT_EQ(Composants(ligne), avant);
  EXPECT_FALSE(Table().IsInTransaction());
}

TEST_F(ComponentsDialogTest, ANewComponentTakesTheNextFreeNumberUnderThePackageLine) {
  const auto ligne = Ligne("LOT", 1);
  ASSERT_GE(Composant(ligne, 1, "VIS", 1, 1, 1), 0);
  ASSERT_GE(Composant(ligne, 2, "ECROU", 1, 1, 1), 0);
  CComposantsForfaitDlg d(*doc, ligne.data(), nullptr);
  d.show();
  Pump();
  EGrid& grille = d.GetGrille();
  // Opened between the two: number 2 is taken, the next free is 3.
  ASSERT_TRUE(grille.SetFocus(1));
  ASSERT_TRUE(grille.OnInsert());
  const uint8_t* c = static_cast<const uint8_t*>(grille.GetBuffer());
  EXPECT_EQ(RecordGet<int16_t>(c, CLigneComp::kNumComposant), 3);
  EXPECT_EQ(std::memcmp(c, ligne.data(), CLigneComp::kTailleCleLigne), 0);
  EXPECT_STREQ(reinterpret_cast<const char*>(c + LC::CodeTiers.offset), "C1");
  // A component without an article is never written.
  EXPECT_EQ(grille.GetMsg()->BeforeWriteLine(), 0);
  grille.CancelCurrent();
  d.reject();
}

TEST_F(ComponentsDialogTest, OkRefusesAStoredComponentThatFailsItsRulesAndKeepsTheDialogOpen) {
  const auto ligne = Ligne("LOT", 1);
  ASSERT_GE(Composant(ligne, 1, "VIS", 2, 10, 6), 0);
  ASSERT_GE(Composant(ligne, 2, "AUTRE", 1, 5, 3), 0);
  CComposantsForfaitDlg d(*doc, ligne.data(), nullptr);
  d.show();
  Pump();
  d.accept();
  EXPECT_TRUE(d.isVisible());
  EXPECT_TRUE(Message(6144));
  EXPECT_DOUBLE_EQ(d.GetTotalPrix(), 0);
  d.reject();
}

TEST_F(ComponentsDialogTest, CommandOfTheLinesPageAppliesThePackageDialog) {
  const auto ligne = Ligne("LOT", 2);
  ASSERT_GE(Composant(ligne, 1, "VIS", 2, 10, 6), 0);
  ASSERT_GE(Composant(ligne, 2, "ECROU", 1, 5.5, 3), 0);
  CLigne& lignes = *doc->GetCopie().GetLignes();
  const auto prix = [&] {
    EXPECT_GE(lignes.GetFirst(CLigne::kCleLigne), 0);
    return RecordGet<double>(R(lignes), CLigne::kPxUnitHT);
  };
  const double initial = prix();
  // Annuler: the line stays as it was.
  OnNextModal([](QWidget* modal) { static_cast<QDialog*>(modal)->reject(); });
  ASSERT_TRUE(vue->GetGrille().SetFocus(0));
  EXPECT_TRUE(vue->OnCommande(6309));
  EXPECT_DOUBLE_EQ(prix(), initial);
  // OK: 25.50 over 2.
  OnNextModal([](QWidget* modal) { static_cast<QDialog*>(modal)->accept(); });
  ASSERT_TRUE(vue->GetGrille().SetFocus(0));
  EXPECT_TRUE(vue->OnCommande(6309));
  EXPECT_DOUBLE_EQ(prix(), 12.75);
  EXPECT_DOUBLE_EQ(RecordGet<double>(R(lignes), CLigne::kPxRevient), 7.5);
  EXPECT_TRUE(doc->IsModified());
  // Every component removed: the line goes.
  OnNextModal([](QWidget* modal) {
    auto* d = static_cast<CComposantsForfaitDlg*>(modal);
    while (d->GetGrille().GetNbRows() > 1 && d->GetGrille().SetFocus(0) && d->GetGrille().OnDelete()) {}
    d->accept();
  });
  ASSERT_TRUE(vue->GetGrille().SetFocus(0));
  EXPECT_TRUE(vue->OnCommande(6309));
  EXPECT_LT(lignes.GetFirst(CLigne::kCleLigne), 0);
  // A line without components: nothing to show.
  Ligne("VIS", 1);
  EXPECT_FALSE(vue->OnCommande(6309));
}

TEST_F(ComponentsDialogTest, AWrittenPackageLineTakesTheTotalsOfTheComponentsMadeForIt) {
  Article("PACK", CArticle::typeForfait);
  Article("CLOU", CArticle::typeSimple, [](uint8_t* a) { RecordPut<double>(a, CArticle::kPxVenteHT, 10); });
  CComposant composants;
  composants.InitBuffer();
  RecordPutText(R(composants), CComposant::kCodeCompose, CComposant::kCodeSize, "PACK");
  RecordPutText(R(composants), CComposant::kCodeComposant, CComposant::kCodeSize, "CLOU");
  RecordPut<double>(R(composants), CComposant::kQuantite, 3);
  ASSERT_GE(composants.Insert(), 0);
  auto ligne = Ligne("PACK", 1);
  ASSERT_EQ(Composants(ligne).size(), 1u);
  CComposantsForfaitDlg calcul(*doc, ligne.data(), nullptr);
  calcul.CalculerTotaux();
  ASSERT_GT(calcul.GetTotalPrix(), 0);
  Pump();
  CLigne& lignes = *doc->GetCopie().GetLignes();
  ASSERT_GE(lignes.GetFirst(CLigne::kCleLigne), 0);
  EXPECT_DOUBLE_EQ(RecordGet<double>(R(lignes), CLigne::kPxUnitHT), calcul.GetTotalPrix());
  EXPECT_DOUBLE_EQ(RecordGet<double>(R(doc->GetCopie()), CPiece::kTotalHTBrut), calcul.GetTotalPrix());
}

TEST_F(ComponentsDialogTest, TheComposedLineShowsItsComponentsWithOnlyTheirWeightsToChange) {
  const auto ligne = Ligne("KIT", 1);
  ASSERT_EQ(Composants(ligne).size(), 1u);
  ASSERT_GE(Composant(ligne, 5, "", 1, 0, 0), 0);
  {
    CPieceComposantsDlg d(*doc, ligne.data(), nullptr);
    d.show();
    Pump();
    EGrid& grille = d.GetGrille();
    EXPECT_FALSE(grille.IsModeInsert());
    ASSERT_TRUE(grille.SetFocus(0));
    EXPECT_EQ(grille.GetMsg()->IsEditCol(LC::PoidsUnite.id), 1);
    EXPECT_EQ(grille.GetMsg()->IsEditCol(LC::UnitePoids.id), 1);
    EXPECT_EQ(grille.GetMsg()->IsEditCol(LC::Quantite.id), 0);
    EXPECT_EQ(grille.GetMsg()->IsEditCol(LC::CodeArticle.id), 0);
    ASSERT_TRUE(grille.SetFocus(1));
    EXPECT_EQ(grille.GetMsg()->IsEditCol(LC::PoidsUnite.id), 0);  // no article code
    // The Delete key removes nothing.
    QKeyEvent touche(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(grille.GetWindow(), &touche);
    EXPECT_EQ(Composants(ligne).size(), 2u);
    EXPECT_FALSE(d.IsModifie());
    grille.GetMsg()->OnModifyControl(LC::Quantite.id, 0);
    EXPECT_FALSE(d.IsModifie());
    grille.GetMsg()->OnModifyControl(LC::UnitePoids.id, 0);
    EXPECT_TRUE(d.IsModifie());
    d.reject();
  }
  // A document that may not change: nothing is editable.
  doc->SetValidable(false, 0);
  CPieceComposantsDlg lecture(*doc, ligne.data(), nullptr);
  lecture.show();
  Pump();
  EXPECT_FALSE(lecture.GetGrille().IsModeEdit());
  lecture.reject();
  EXPECT_FALSE(vue->OnCommande(6309));
}

TEST_F(ComponentsDialogTest, AWeightChangedInTheComposedDialogRewritesTheLine) {
  const auto ligne = Ligne("KIT", 1);
  doc->SetModifiedFlag(false);
  OnNextModal([](QWidget* modal) {
    auto* d = static_cast<CPieceComposantsDlg*>(modal);
    d->GetGrille().GetMsg()->OnModifyControl(LC::UnitePoids.id, 0);
    d->accept();
  });
  ASSERT_TRUE(vue->GetGrille().SetFocus(0));
  EXPECT_TRUE(vue->OnCommande(6309));
  EXPECT_TRUE(doc->IsModified());
  // Closed with nothing changed: the document stays unmodified.
  doc->SetModifiedFlag(false);
  OnNextModal([](QWidget* modal) { static_cast<QDialog*>(modal)->accept(); });
  ASSERT_TRUE(vue->GetGrille().SetFocus(0));
  EXPECT_TRUE(vue->OnCommande(6309));
  EXPECT_FALSE(doc->IsModified());
}

// The menu's commands and whether each is enabled.
std::vector<std::pair<int, bool>> Commandes(QMenu* menu) {
  std::vector<std::pair<int, bool>> liste;
  if (menu)
    for (QAction* a : menu->actions()) liste.emplace_back(a->data().toInt(), a->isEnabled());
  return liste;
}

TEST_F(ComponentsDialogTest, ThePackageCellsEditCodesInTheArticleComboAndListsOfDepotsAndUnits) {
  ASSERT_GE(dossier.AddDepot("2", "Entrepôt"), 0);
  ASSERT_GE(dossier.AddDepot("3", "Magasin"), 0);
  const auto ligne = Ligne("LOT", 1);
  ASSERT_GE(Composant(ligne, 1, "VIS", 1, 1, 1), 0);
  CComposantsForfaitDlg d(*doc, ligne.data(), nullptr);
  EGrid& grille = d.GetGrille();
  Montrer(d, grille, {LC::CodeDepot.id, LC::UnitePoids.id});
  ASSERT_TRUE(grille.SetFocus(0));
  uint8_t* c = R(d.GetComposants());
  QWidget parent;
  const auto editeur = [&](uint32_t column) {
    EControl* control = grille.GetMsg()->GetControl(column, &parent);
    if (control) EControl::SetOrigin(control->GetWidget(), c);
    return control ? control->GetWidget() : nullptr;
  };
  auto* article = dynamic_cast<GEditCombo*>(editeur(LC::CodeArticle.id));
  ASSERT_NE(article, nullptr);
  ASSERT_NE(article->GetData(), nullptr);
  EXPECT_EQ(article->GetData()->GetRubric()->GetAccelerator(), static_cast<uint32_t>(dict::Article::kTableId));

  // The depots by their code; a pick stores it, a code no depot has shows none.
  auto* depots = dynamic_cast<EComboDepart*>(editeur(LC::CodeDepot.id));
  ASSERT_NE(depots, nullptr);
  std::vector<std::string> codes;
  for (int item = 0; item < depots->count(); ++item) codes.push_back(depots->itemText(item).toStdString());
  EXPECT_NE(std::find(codes.begin(), codes.end(), "2"), codes.end());
  EXPECT_NE(std::find(codes.begin(), codes.end(), "3"), codes.end());
  const int trois = depots->findText(QStringLiteral("3"));
  depots->setCurrentIndex(trois);
  emit depots->activated(trois);
  EXPECT_STREQ(reinterpret_cast<const char*>(c + CLigneComp::kCodeDepot), "3");
  RecordPutText(c, CLigneComp::kCodeDepot, CLigneComp::kTailleCodeDepot, "9");
  depots->UpdateFromRecord();
  EXPECT_EQ(depots->currentIndex(), -1);

  // The four weight units, each carrying the unit's code.
  auto* unites = dynamic_cast<EComboDepart*>(editeur(LC::UnitePoids.id));
  ASSERT_NE(unites, nullptr);
  ASSERT_EQ(unites->count(), 4);
  c[CLigneComp::kUnitePoids] = 2;
  unites->UpdateFromRecord();
  EXPECT_EQ(unites->currentIndex(), 2);
  unites->setCurrentIndex(3);
  emit unites->activated(3);
  EXPECT_EQ(c[CLigneComp::kUnitePoids], 3);
  // Other cells keep the grid's editor; a column the grid lacks has none.
  QWidget* quantite = editeur(LC::Quantite.id);
  ASSERT_NE(quantite, nullptr);
  EXPECT_EQ(dynamic_cast<EComboDepart*>(quantite), nullptr);
  EXPECT_EQ(editeur(LC::PoidsUnite.id), nullptr);
  grille.CancelCurrent();
  d.reject();

  // The composed dialog: the weight unit alone is a list.
  const auto kit = Ligne("KIT", 1);
  CPieceComposantsDlg compose(*doc, kit.data(), nullptr);
  EGrid& g = compose.GetGrille();
  Montrer(compose, g, {LC::UnitePoids.id, LC::PoidsUnite.id});
  EControl* unite = g.GetMsg()->GetControl(LC::UnitePoids.id, &parent);
  ASSERT_NE(unite, nullptr);
  EXPECT_EQ(dynamic_cast<EComboDepart*>(unite->GetWidget())->count(), 4);
  EControl* poids = g.GetMsg()->GetControl(LC::PoidsUnite.id, &parent);
  ASSERT_NE(poids, nullptr);
  EXPECT_EQ(dynamic_cast<EComboDepart*>(poids->GetWidget()), nullptr);
  compose.reject();
}

TEST_F(ComponentsDialogTest, AnArticleChosenForTheCodeFillsTheComponentAndItsListOffersSimpleArticlesOnly) {
  Article("PRIX", CArticle::typeSimple, [](uint8_t* a) {
    RecordPut<double>(a, CArticle::kPxVenteHT, 8);
    RecordPut<double>(a, CArticle::kQteEntrees, 6);
  });
  const auto ligne = Ligne("LOT", 1);
  CComposantsForfaitDlg d(*doc, ligne.data(), nullptr);
  d.show();
  Pump();
  EGrid& grille = d.GetGrille();
  ASSERT_EQ(grille.GetNbRows(), 1);  // the new-line row alone
  ASSERT_TRUE(grille.SetFocus(0, LC::Quantite.id));
  ASSERT_TRUE(grille.OnInsert());
  // A new component is typed from its code.
  grille.GetMsg()->OnSetFocuscontrol(nullptr);
  EXPECT_EQ(grille.GetFocusCol(), LC::CodeArticle.id);
  QWidget parent;
  EControl* control = grille.GetMsg()->GetControl(LC::CodeArticle.id, &parent);
  auto* combo = dynamic_cast<GEditCombo*>(control->GetWidget());
  ASSERT_NE(combo, nullptr);
  char cle[CArticle::kCodeArtSize] = "PRIX";
  ASSERT_GE(combo->GetData()->GetEqual(0, cle, sizeof cle), 0);
  grille.GetMsg()->OnSetData(LC::CodeArticle.id, combo);
  const uint8_t* c = R(d.GetComposants());
  EXPECT_STREQ(reinterpret_cast<const char*>(c + CLigneComp::kCodeArticle), "PRIX");
  EXPECT_DOUBLE_EQ(RecordGet<double>(c, CLigneComp::kPxUnitHT), 8);
  EXPECT_EQ(std::memcmp(c, ligne.data(), CLigneComp::kTailleCleLigne), 0);
  EXPECT_TRUE(grille.GetMsg()->IsModifyLine());
  EXPECT_EQ(d.GetStock()->text().trimmed().left(1), QStringLiteral("6"));
  // A record of another kind of table is not taken for the code.
  grille.GetMsg()->OnSetData(LC::Quantite.id, combo);
  EXPECT_STREQ(reinterpret_cast<const char*>(c + CLigneComp::kCodeArticle), "PRIX");
  // The list: the chooser of the articles, simple ones only.
  int filtre = -1;
  OnNextModal([&filtre](QWidget* modal) {
    auto* choix = dynamic_cast<CBrowseDlg*>(modal);
    if (choix && choix->GetTable()) filtre = choix->GetTable()->GetFilterKind();
    static_cast<QDialog*>(modal)->reject();
  });
  EXPECT_EQ(grille.GetMsg()->OnOpenList(LC::CodeArticle.id, control), -1);
  EXPECT_EQ(filtre, CArticle::filtreSimpleAutreCode);
  EXPECT_STREQ(reinterpret_cast<const char*>(c + CLigneComp::kCodeArticle), "PRIX");
  grille.CancelCurrent();
  d.reject();
}

TEST_F(ComponentsDialogTest, ArticlesChosenInAListBecomeComponentsInTheirOrderAndARefusedOneLeavesNothing) {
  const auto ligne = Ligne("LOT", 1);
  ASSERT_GE(Composant(ligne, 4, "VIS", 1, 1, 1), 0);
  CComposantsForfaitDlg d(*doc, ligne.data(), nullptr);
  d.show();
  Pump();
  const auto position = [](const char* code) {
    CArticle articles;
    char cle[CArticle::kCodeArtSize] = {};
    std::strncpy(cle, code, sizeof cle - 1);
    return static_cast<int32_t>(articles.GetEqual(0, cle, sizeof cle));
  };
  doc->SetModifiedFlag(false);
  ASSERT_TRUE(d.GetGrille().SetFocus(0));
  // The package article is refused (6144) and skipped; the two others go in
  // the order chosen, numbered after the highest.
  QCoreApplication::postEvent(&d, new EChosenRecords({position("ECROU"), position("AUTRE"), position("VIS")}, 0));
  Pump();
  EXPECT_TRUE(Message(6144));
  const std::vector<std::string> attendu = {"4:VISx1.000000", "5:VISx1.000000", "6:ECROUx1.000000"};
  EXPECT_EQ(Composants(ligne), attendu);
  EXPECT_TRUE(doc->IsModified());
  EXPECT_FALSE(Table().IsInTransaction());
  EGrid& grille = d.GetGrille();
  ASSERT_EQ(grille.GetNbRows(), 4);
  const auto code = [&](int row) {
    CLigneComp& t = Table();
    EXPECT_GE(t.RePos(grille.GetLine(row)), 0);
    return std::string(reinterpret_cast<const char*>(R(t) + CLigneComp::kCodeArticle));
  };
  EXPECT_EQ(code(0), "ECROU");
  EXPECT_EQ(code(1), "VIS");
  // A document that may not change takes none.
  doc->SetValidable(false, 0);
  EXPECT_EQ(d.InsererArticles({position("ECROU")}), 0);
  EXPECT_EQ(Composants(ligne).size(), 3u);
  d.reject();
  EXPECT_EQ(Composants(ligne), std::vector<std::string>{"4:VISx1.000000"});
}

TEST_F(ComponentsDialogTest, TheGridMenusOfferDeleteOnComponentsAndThePropertiesEverywhere) {
  const auto ligne = Ligne("LOT", 1);
  using Liste = std::vector<std::pair<int, bool>>;
  {
    CComposantsForfaitDlg vide(*doc, ligne.data(), nullptr);
    vide.show();
    Pump();
    // No component: nothing on the cells, the properties on the titles.
    EXPECT_EQ(std::unique_ptr<QMenu>(vide.CreerMenu(0)), nullptr);
    std::unique_ptr<QMenu> titres(vide.CreerMenu(1));
    EXPECT_EQ(Commandes(titres.get()), (Liste{{5584, true}}));
    EXPECT_EQ(titres->objectName(), QStringLiteral("menu4466"));
    vide.reject();
  }
  ASSERT_GE(Composant(ligne, 1, "VIS", 1, 1, 1), 0);
  ASSERT_GE(Composant(ligne, 2, "ECROU", 1, 1, 1), 0);
  CComposantsForfaitDlg d(*doc, ligne.data(), nullptr);
  d.show();
  Pump();
  EGrid& grille = d.GetGrille();
  ASSERT_TRUE(grille.SetFocus(0));
  std::unique_ptr<QMenu> menu(d.CreerMenu(0));
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->objectName(), QStringLiteral("menu4641"));
  EXPECT_EQ(Commandes(menu.get()), (Liste{{5651, true}, {5584, true}}));
  // The new-line row: nothing to delete.
  ASSERT_TRUE(grille.SetFocus(2));
  EXPECT_EQ(Commandes(std::unique_ptr<QMenu>(d.CreerMenu(2)).get()), (Liste{{5651, false}, {5584, true}}));
  // Delete runs on the focused component.
  ASSERT_TRUE(grille.SetFocus(0));
  menu->actions().front()->trigger();
  EXPECT_EQ(Composants(ligne), std::vector<std::string>{"2:ECROUx1.000000"});
  // A document that may not change: delete greyed.
  doc->SetValidable(false, 0);
  ASSERT_TRUE(grille.SetFocus(0));
  EXPECT_EQ(Commandes(std::unique_ptr<QMenu>(d.CreerMenu(0)).get()), (Liste{{5651, false}, {5584, true}}));
  d.reject();
  doc->SetValidable(true, 0);
  // The composed dialog: the properties alone.
  const auto kit = Ligne("KIT", 1);
  CPieceComposantsDlg compose(*doc, kit.data(), nullptr);
  std::unique_ptr<QMenu> proprietes(compose.CreerMenu());
  EXPECT_EQ(Commandes(proprietes.get()), (Liste{{5584, true}}));
  EXPECT_EQ(proprietes->objectName(), QStringLiteral("menu4466"));
}

TEST_F(ComponentsDialogTest, AWeightChangedInTheComposedDialogRecomputesTheLinesEcoFurnitureFromItsComponents) {
  // Scale B1 of 2.00 a kilogram; code 7 on it; the component VIS carries it.
  CBaremeEcoMobilier baremes;
  baremes.InitBuffer();
  R(baremes)[CBaremeEcoMobilier::kOrganisme] = 1;
  RecordPutText(R(baremes), CBaremeEcoMobilier::kCodeBareme, CBaremeEcoMobilier::kCodeBaremeSize, "B1");
  RecordPut<double>(R(baremes), CBaremeEcoMobilier::kMontantBareme, 2.0);
  R(baremes)[CBaremeEcoMobilier::kIndicBareme] = 1;
  ASSERT_GE(baremes.Insert(), 0);
  CEcoMobilier codes;
  codes.InitBuffer();
  RecordPut<int16_t>(R(codes), CEcoMobilier::kIdent, 7);
  R(codes)[CEcoMobilier::kOrganisme] = 1;
  RecordPutText(R(codes), CEcoMobilier::kCodeEcoMobilier, CEcoMobilier::kCodeEcoMobilierSize, "CH01");
  RecordPutText(R(codes), CEcoMobilier::kCodeBareme, dict::EcoMobilier::CodeBareme.width, "B1");
  ASSERT_GE(codes.Insert(), 0);
  CArticle articles;
  char cle[CArticle::kCodeArtSize] = "VIS";
  ASSERT_GE(articles.GetEqual(0, cle, sizeof cle), 0);
  RecordPut<int16_t>(R(articles), CArticle::kIdEcoMobilier, 7);
  ASSERT_GE(articles.Update(), 0);
  RecordPut<int32_t>(R(doc->GetCopie()), CPiece::kModeEcoMobilier, 1);
  const auto ligne = Ligne("KIT", 1);
  ASSERT_EQ(Composants(ligne), std::vector<std::string>{"1:VISx4.000000"});
  // Half a kilogram a piece, four pieces in the kit: 4.00.
  OnNextModal([](QWidget* modal) {
    auto* d = static_cast<CPieceComposantsDlg*>(modal);
    EGrid& g = d->GetGrille();
    ASSERT_TRUE(g.SetFocus(0));
    auto* c = static_cast<uint8_t*>(g.GetBuffer());
    RecordPut<float>(c, CLigneComp::kPoidsUnite, 500);
    c[CLigneComp::kUnitePoids] = 0;
    g.GetMsg()->SetModifyLine(true);
    g.GetMsg()->OnModifyControl(LC::PoidsUnite.id, 0);
    d->accept();
  });
  ASSERT_TRUE(vue->GetGrille().SetFocus(0));
  EXPECT_TRUE(vue->OnCommande(6309));
  CLigne& lignes = *doc->GetCopie().GetLignes();
  ASSERT_GE(lignes.GetFirst(CLigne::kCleLigne), 0);
  EXPECT_DOUBLE_EQ(RecordGet<double>(R(lignes), CLigne::kMontantEcoMobilier), 4.0);
  EXPECT_EQ(R(lignes)[CLigne::kCodeEcoMobilier], 0);
  ASSERT_GE(Table().GetFirstComposant(ligne.data()), 0);
  EXPECT_DOUBLE_EQ(RecordGet<double>(R(Table()), CLigneComp::kMontantEcoMobilier), 1.0);
  EXPECT_STREQ(reinterpret_cast<const char*>(R(Table()) + CLigneComp::kCodeEcoMobilier), "CH01");
  EXPECT_FALSE(lignes.IsInTransaction());
  EXPECT_FALSE(Table().IsInTransaction());
  EXPECT_TRUE(doc->IsModified());
}

TEST_F(ComponentsDialogTest, TheLinesMenuOffersTheComponentsOfALineThatHasSome) {
  const auto enabled = [&] {
    std::unique_ptr<QMenu> menu(vue->GetMsg().CreerMenu(vue));
    for (QAction* a : menu->actions())
      if (a->data().toInt() == 6309) return a->isEnabled() ? 1 : 0;
    return -1;  // not in the menu
  };
  EXPECT_EQ(enabled(), 0);  // no line
  Ligne("VIS", 1);
  EXPECT_EQ(enabled(), 0);
  Ligne("KIT", 1);
  // On the composed line: offered; on the other: greyed.
  EGrid& grille = vue->GetGrille();
  CLigne& lignes = *doc->GetCopie().GetLignes();
  for (int row = 0; row < 2; ++row) {
    ASSERT_TRUE(grille.SetFocus(row));
    ASSERT_GE(lignes.RePos(grille.GetFocusLine()), 0);
    const bool kit = std::string(reinterpret_cast<const char*>(R(lignes) + CLigne::kCodeArticle)) == "KIT";
    EXPECT_EQ(enabled(), kit ? 1 : 0) << row;
  }
  // Purchases have no such item.
  doc->OnCloseDocument();
  CPieceEditorApp::Get().SetTypePiece(TypePiece::kCommandeFournisseur);
  doc = modele->OpenDocumentFile(nullptr);
  ASSERT_NE(doc, nullptr);
  vue = doc->FindView<CFactureView>();
  EXPECT_EQ(enabled(), -1);
}

}  // namespace

}  // namespace components_dialog_test
