// The VAT update of selected documents, its method dialog and the VAT
// detail dialogs of the eco-taxes.
#include <gtest/gtest.h>

#include <QAction>
#include <QRadioButton>
#include <cstring>
#include <string>
#include <vector>

#include "business/catalogue/CArticle.h"
#include "business/catalogue/RecordBytes.h"
#include "business/documents/CLigne.h"
#include "business/documents/PartyEffects.h"
#include "business/documents/TypePiece.h"
#include "data/CLock.h"
#include "dict/Piece.h"
#include "framework/wistral/EWistral.h"
#include "management/editor/CDlgMethodeMiseAJourTVA.h"
#include "management/editor/CDlgTVADEEE.h"
#include "management/editor/CFactureDoc.h"
#include "management/editor/MajTVAPieces.h"
#include "tests/business/documents/DocumentsDossier.h"
#include "tests/management/editor/EditorFixture.h"
#include "ui/grid/CGridCtrl.h"

namespace maj_tva_pieces_test {

namespace {

uint8_t* R(EDataTable& t) { return static_cast<uint8_t*>(t.GetBuffer()); }

double Taux(const uint8_t* piece, int code) { return RecordGet<double>(piece, CPiece::kTauxTVA + 8 * code); }

class MajTVAPiecesTest : public EditorFixture {
 protected:
  void SetUp() override {
    EditorFixture::SetUp();
    PartyEffects::SetMajCumulsClient([](uint8_t*, bool, double, bool) { return true; });
    // The company validates its invoices; code 2 now rates 20 %.
    dossier.SocieteRecord()[CPiece::kSocieteFacturesProvisoires] = 1;
    dossier.SetTauxTVA(1, 5.5);
    dossier.SetTauxTVA(2, 20);
    ASSERT_GE(dossier.Societe().Update(dossier.Societe().GetCurrent()), 0);
    CArticle articles;
    articles.InitBuffer();
    RecordPutText(R(articles), CArticle::kCodeArt, CArticle::kCodeArtSize, "A");
    R(articles)[CArticle::kCodeTVA] = 2;
    RecordPut<double>(R(articles), CArticle::kPxVenteHT, 10);
    ASSERT_GE(articles.Insert(), 0);
  }
  void TearDown() override {
    PartyEffects::SetMajCumulsClient({});
    EditorFixture::TearDown();
  }

  // An invoice "FA n" of C1 at rates 5.5 (code 1) and `taux2` (code 2),
  // with one line of A at code 1.
  long Facture(int32_t numero, bool valide, double taux2 = 0) {
    CPiece p;
    DocumentsDossier::NouvellePiece(p, TypePiece::kFacture, "FA", numero);
    RecordPutText(R(p), CPiece::kCodeTiers, CPiece::kTailleCodeTiers, "C1");
    RecordPut<double>(R(p), CPiece::kTauxTVA + 8, 5.5);
    RecordPut<double>(R(p), CPiece::kTauxTVA + 16, taux2);
    R(p)[CPiece::kValide] = valide ? 1 : 0;
    const long pos = p.Insert();
    if (pos < 0) return pos;
    p.SetKeyRangeLignes();
    CLigne& l = *p.GetLignes();
    l.InitBuffer();
    std::memcpy(R(l), p.GetBuffer(), CPiece::kTailleIdentite);
    l.NouveauGroupe();
    R(l)[CLigne::kTypeLigne] = CLigne::kLigneArticle;
    RecordPutText(R(l), CLigne::kCodeArticle, CLigne::kTailleCodeArticle, "A");
    R(l)[CLigne::kCodeTVA] = 1;
    RecordPut<double>(R(l), CLigne::kQuantite, 1);
    RecordPut<double>(R(l), CLigne::kPxUnitHT, 10);
    return l.Insert() < 0 ? -1 : pos;
  }
  std::vector<uint8_t> Stockee(long position) {
    CPiece p;
    p.SetReadLinks(false);
    if (!p.RePosPiece(position)) return {};
    return {R(p), R(p) + CPiece::kTailleRecord};
  }
  uint8_t CodeTVALigne(long position) {
    CPiece p;
    if (!p.RePosPiece(position)) return 255;
    p.SetKeyRangeLignes();
    CLigne& l = *p.GetLignes();
    return l.GetFirst(CLigne::kCleLigne) >= 0 ? R(l)[CLigne::kCodeTVA] : 255;
  }
  bool Verrouillee(long position) {
    const std::vector<uint8_t> r = Stockee(position);
    CLock locks;
    return !r.empty() && locks.FindLock(r.data()) >= 0;
  }
  // Runs the update with the dialog's answer: OK with the rate only, OK
  // with the full copy, or Cancel.
  enum Reponse { tauxSeul, tarifComplet, annuler };
  bool Lancer(const std::vector<long>& positions, Reponse reponse) {
    OnNextModal([reponse](QWidget* modal) {
      auto* dlg = static_cast<CDlgMethodeMiseAJourTVA*>(modal);
      if (reponse == tarifComplet) dlg->GetRadio(CDlgMethodeMiseAJourTVA::IDC_COPIE_COMPLETE)->click();
      if (reponse == annuler)
        dlg->reject();
      else
        dlg->accept();
    });
    return MajTVAPiecesSelection(nullptr, positions);
  }
  Chaine Echec(const char* liste) {
    Chaine texte;
    texte.FormatId(64457, Chaine(liste));
    return texte;
  }
};

TEST_F(MajTVAPiecesTest, ModifiableInvoiceUpdatedAndValidatedOneListed) {
  const long fa5 = Facture(5, false);
  const long fa3 = Facture(3, true);
  ASSERT_GE(fa3, 0);
  const std::vector<uint8_t> avant3 = Stockee(fa3);
  ASSERT_TRUE(Lancer({fa5, fa3}, tauxSeul));
  const std::vector<uint8_t> apres5 = Stockee(fa5);
  EXPECT_DOUBLE_EQ(Taux(apres5.data(), 2), 20) << "the company's new rate in the empty place";
  EXPECT_DOUBLE_EQ(Taux(apres5.data(), 1), 5.5);
  EXPECT_EQ(apres5[dict::Piece::MajTVA.offset], 1) << "marked as updated";
  EXPECT_EQ(CodeTVALigne(fa5), 2) << "the line takes its article's VAT code";
  EXPECT_EQ(Stockee(fa3), avant3);
  EXPECT_EQ(CodeTVALigne(fa3), 1);
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0].content, Echec("\nFA 3"));
  EXPECT_EQ(Messages()[0].icon, EAppServices::kTaskIconWarning);
  EXPECT_FALSE(Verrouillee(fa5));
}

TEST_F(MajTVAPiecesTest, DocumentsThatCannotTakeTheRatesOrAreHeldAreListedAndLeftAsStored) {
  const long conflit = Facture(6, false, 19.6);  // code 2 holds the old rate
  const long tenue = Facture(7, false);
  const long fa8 = Facture(8, false);
  ASSERT_GE(fa8, 0);
  CPiece autre;
  ASSERT_FALSE(autre.IsPieceVerrouillee(nullptr, tenue, false, false));
  const std::vector<uint8_t> avantConflit = Stockee(conflit), avantTenue = Stockee(tenue);
  ASSERT_TRUE(Lancer({conflit, tenue, fa8}, tauxSeul));
  EXPECT_EQ(Stockee(conflit), avantConflit);
  EXPECT_EQ(CodeTVALigne(conflit), 1);
  EXPECT_EQ(Stockee(tenue), avantTenue);
  EXPECT_DOUBLE_EQ(Taux(Stockee(fa8).data(), 2), 20);
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0].content, Echec("\nFA 6\nFA 7"));
  EXPECT_FALSE(Verrouillee(conflit));
  EXPECT_TRUE(Verrouillee(tenue)) << "its holder keeps it";
  autre.Unlock();
}

TEST_F(MajTVAPiecesTest, FullCopyAndCancel) {
  const long fa5 = Facture(5, false, 19.6);
  ASSERT_GE(fa5, 0);
  const std::vector<uint8_t> avant = Stockee(fa5);
  EXPECT_FALSE(Lancer({fa5}, annuler));
  EXPECT_EQ(Stockee(fa5), avant);
  EXPECT_TRUE(Messages().empty());

  // The full copy re-prices from the articles whatever the header's rates.
  ASSERT_TRUE(Lancer({fa5}, tarifComplet));
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0].content, Texte(64458));
  EXPECT_FALSE(Verrouillee(fa5));

  // Without the right to change invoices nothing is touched.
  dossier.Messages().Clear();
  EWistral::SetCurrentUser("U1", {});
  const std::vector<uint8_t> avantDroit = Stockee(fa5);
  ASSERT_TRUE(Lancer({fa5}, tarifComplet));
  EXPECT_EQ(Stockee(fa5), avantDroit);
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0].content, Echec("\nFA 5"));
}

TEST_F(MajTVAPiecesTest, CommandEnabledOnAModifiableDocumentWhenInvoicesAreValidated) {
  const long modifiable = Facture(5, false);
  const long validee = Facture(3, true);
  ASSERT_GE(validee, 0);
  struct Cas {
    uint8_t validation;
    std::vector<long> selection;
    bool active;
  };
  for (const Cas& cas : {Cas{1, {validee}, false}, Cas{1, {validee, modifiable}, true}, Cas{0, {modifiable}, false},
                         Cas{1, {}, false}}) {
    dossier.SocieteRecord()[CPiece::kSocieteFacturesProvisoires] = cas.validation;
    QAction action(nullptr);
    action.setEnabled(!cas.active);
    OnUpdateMajTVAPiecesSelection(cas.selection, &action);
    EXPECT_EQ(action.isEnabled(), cas.active) << int(cas.validation) << " " << cas.selection.size();
  }
}

TEST_F(MajTVAPiecesTest, MethodDialogStartsOnTheRateOnly) {
  CDlgMethodeMiseAJourTVA dlg;
  dlg.show();
  EXPECT_TRUE(dlg.GetRadio(CDlgMethodeMiseAJourTVA::IDC_COPIE_TAUX)->isChecked());
  EXPECT_FALSE(dlg.m_copieComplete);
  dlg.GetRadio(CDlgMethodeMiseAJourTVA::IDC_COPIE_COMPLETE)->click();
  EXPECT_TRUE(dlg.m_copieComplete);
  dlg.GetRadio(CDlgMethodeMiseAJourTVA::IDC_COPIE_TAUX)->click();
  EXPECT_FALSE(dlg.m_copieComplete);
}

TEST_F(MajTVAPiecesTest, EcoTaxDetailShowsOneRowPerRatedCode) {
  std::vector<uint8_t> piece(CPiece::kTailleRecord, 0);
  uint8_t* p = piece.data();
  const auto mettre = [p](int offset, int code, double v) { RecordPut<double>(p, offset + 8 * code, v); };
  // Rates 0, 5.5, 19.6; with a gap: 0, 5.5, 0, 20.
  struct Cas {
    std::vector<double> taux;
    std::vector<int> codes;
  };
  for (const Cas& cas : {Cas{{0, 5.5, 19.6}, {0, 1, 2}}, Cas{{0, 5.5, 0, 20}, {0, 1, 3}}}) {
    std::fill(piece.begin(), piece.end(), 0);
    for (size_t i = 0; i < cas.taux.size(); ++i) {
      const int code = static_cast<int>(i);
      mettre(CPiece::kTauxTVA, code, cas.taux[i]);
      mettre(CPiece::kMontantDEEE, code, 100 + code);
      mettre(CPiece::kTVADEEE, code, 10 + code);
      mettre(CPiece::kMontantEcoMobilier, code, 200 + code);
      mettre(CPiece::kTVAEcoMobilier, code, 20 + code);
    }
    CDlgTVADEEE deee(p, nullptr);
    CDlgTVAEcoMobilier mobilier(p, nullptr);
    for (CDlgTVAEco* dlg : {static_cast<CDlgTVAEco*>(&deee), static_cast<CDlgTVAEco*>(&mobilier)}) {
      dlg->show();
      const int base = dlg == &deee ? 100 : 200, montant = dlg == &deee ? 10 : 20;
      QAbstractItemModel* model = dlg->GetGrid()->model();
      ASSERT_EQ(model->rowCount(), static_cast<int>(cas.codes.size()));
      ASSERT_EQ(model->columnCount(), 3);
      EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Base"));
      for (int row = 0; row < model->rowCount(); ++row) {
        const int code = cas.codes[static_cast<size_t>(row)];
        EXPECT_EQ(model->data(model->index(row, 0)).toString(), QString::number(base + code) + ".00");
        EXPECT_EQ(model->data(model->index(row, 1)).toString(),
                  QString::number(cas.taux[static_cast<size_t>(code)], 'f', 2));
        EXPECT_EQ(model->data(model->index(row, 2)).toString(), QString::number(montant + code) + ".00");
      }
      dlg->reject();
    }
  }
}

}  // namespace

}  // namespace maj_tva_pieces_test
