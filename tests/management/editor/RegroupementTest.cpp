// The grouping of the documents selected in a list: one new document per
// party with the lines of its sources, the sources marked with it, the
// options of the lines, the options page, and the stops (a document held
// elsewhere, a refused write) that leave no half-made document behind.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QTimer>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "base/StringText.h"
#include "business/catalogue/CArticle.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CSociete.h"
#include "business/documents/CLigne.h"
#include "business/documents/CPieceTxt.h"
#include "business/parties/CClient.h"
#include "business/parties/CFourn.h"
#include "data/CLock.h"
#include "data/EAppServices.h"
#include "dict/Piece.h"
#include "framework/wistral/EWistral.h"
#include "management/editor/COuvrirPiecesFrnView.h"
#include "management/editor/CWizRegroupementBL.h"
#include "tests/business/catalogue/CatalogueDossier.h"
#include "tests/management/editor/ListePiecesFixture.h"
#include "ui/controls/CDateEdit.h"
#include "ui/controls/GEditCombo.h"

namespace regroupement_test {

namespace {

uint8_t* R(EDataTable& t) { return static_cast<uint8_t*>(t.GetBuffer()); }
std::string Txt(const uint8_t* r, int offset) { return reinterpret_cast<const char*>(r + offset); }

struct Ligne {
  uint8_t type;
  const char* texte;  // the article code, or the designation of another line
  double quantite = 0, prix = 0;
};

// A document as stored: its identity, party, what became of it, lines.
struct Stockee {
  std::string prefixe, tiers;
  int32_t numero = 0;
  uint8_t cloture = 0, typeTransfert = 0, etatDevis = 0;
  int32_t numeroTransfert = 0;
  std::vector<uint8_t> typesLignes;
  std::vector<std::string> designations;
  std::vector<double> quantites;
  std::string memo;
};

class RegroupementTest : public ListePiecesFixture {
 protected:
  void SetUp() override {
    ListePiecesFixture::SetUp();
    PartyEffects::SetMajCumulsClient([](uint8_t*, bool, double, bool) { return true; });
    PartyEffects::SetMajCumulsFournisseur([](uint8_t*, bool, double, bool) { return true; });
    CClient clients;
    ASSERT_GE(PartiesDossier::AddClient(clients, "C2"), 0);
    for (const char* code : {"F1", "F2"}) {
      CFourn fournisseurs;
      fournisseurs.InitBuffer();
      RecordPutText(R(fournisseurs), CFourn::kCode, CFourn::kTailleCode, code);
      ASSERT_GE(fournisseurs.Insert(), 0);
    }
    for (const char* code : {"A", "B"}) {
      CArticle articles;
      articles.InitBuffer();
      RecordPutText(R(articles), CArticle::kCodeArt, CArticle::kCodeArtSize, code);
      RecordPutText(R(articles), CArticle::kDesignation, CArticle::kDesignationSize, code);
      ASSERT_GE(articles.Insert(), 0);
    }
    CListePiecesServices::Get().transfert.piecesGenerees = [this](QWidget*, unsigned, const std::vector<long>& p) {
      montrees = p;
    };
  }

  // A document of `tiers` with its lines.
  static long Document(uint8_t type, const char* prefixe, int32_t numero, const char* tiers,
                       const std::vector<Ligne>& lignes, const std::function<void(uint8_t*)>& edit = {}) {
    const long position = AddPiece(type, prefixe, numero, tiers, [&](uint8_t* r) {
      RecordPutText(r, CPiece::kCodeTiers, CPiece::kTailleCodeTiers, tiers);
      if (edit) edit(r);
    });
    if (position < 0) return position;
    CPiece p;
    if (!p.RePosPiece(position)) return -1;
    p.SetKeyRangeLignes();
    CLigne& l = *p.GetLignes();
    for (const Ligne& x : lignes) {
      l.InitBuffer();
      std::memcpy(R(l), p.GetBuffer(), CPiece::kTailleIdentite);
      l.NouveauGroupe();
      R(l)[CLigne::kTypeLigne] = x.type;
      if (x.type == CLigne::kLigneArticle) RecordPutText(R(l), CLigne::kCodeArticle, CLigne::kTailleCodeArticle, x.texte);
      RecordPutText(R(l), CLigne::kDesignation, CLigne::kTailleDesignation, x.texte);
      RecordPut<double>(R(l), CLigne::kQuantite, x.quantite);
      RecordPut<double>(R(l), CLigne::kPxUnitHT, x.prix);
      if (l.Insert() < 0) return -1;
    }
    return position;
  }

  // The documents of `type` stored, in number order.
  static std::vector<Stockee> Stockees(uint8_t type) {
    std::vector<Stockee> documents;
    CPiece p;
    uint8_t cle[1] = {type};
    p.SetKeyRange(0, cle, 1, cle, 1);
    std::vector<long> positions;
    for (long pos = p.GetFirst(0); pos >= 0; pos = p.GetNext()) positions.push_back(pos);
    for (long pos : positions) {
      if (!p.RePosPiece(pos)) continue;
      const uint8_t* r = R(p);
      Stockee s;
      s.prefixe = std::string(reinterpret_cast<const char*>(r + CPiece::kPrefixePiece),
                              strnlen(reinterpret_cast<const char*>(r + CPiece::kPrefixePiece), CPiece::kTaillePrefixe));
      s.numero = RecordGet<int32_t>(r, CPiece::kNumeroPiece);
      s.tiers = Txt(r, CPiece::kCodeTiers);
      s.cloture = r[CPiece::kCloture];
      s.typeTransfert = r[CPiece::kTypeTransfert];
      s.numeroTransfert = RecordGet<int32_t>(r, CPiece::kNumeroTransfert);
      s.etatDevis = r[CPiece::kEtatDevis];
      p.SetKeyRangeLignes();
      CLigne& lignes = *p.GetLignes();
      for (long l = lignes.GetFirst(CLigne::kCleLigne); l >= 0; l = lignes.GetNext()) {
        const uint8_t* x = R(lignes);
        s.typesLignes.push_back(x[CLigne::kTypeLigne]);
        s.designations.push_back(Txt(x, CLigne::kDesignation));
        s.quantites.push_back(RecordGet<double>(x, CLigne::kQuantite));
      }
      CPieceTxt textes;
      if (textes.GetPieceTxt(r) >= 0) {
        Chaine memo(textes.GetTexte().c_str());
        s.memo = memo.RtfToPlainText().GetString();
      }
      documents.push_back(s);
    }
    return documents;
  }

  static std::vector<double> Articles(const Stockee& s) {
    std::vector<double> quantites;
    for (size_t i = 0; i < s.typesLignes.size(); ++i)
      if (s.typesLignes[i] == CLigne::kLigneArticle) quantites.push_back(s.quantites[i]);
    return quantites;
  }

  // The list's command on the documents `numbers`: `choisir` sets the
  // options page, then Finish is confirmed. Whether the wizard showed.
  bool Regrouper(COuvrirPiecesView* view, const std::vector<int32_t>& numbers,
                 const std::function<void(CWizRegroupementBL3&)>& choisir = {},
                 int commande = COuvrirPiecesView::ID_REGROUPER) {
    Select(view, numbers);
    bool vu = false;
    // Owned here, so that it never fires once the command is over.
    QTimer minuterie;
    minuterie.setSingleShot(true);
    QObject::connect(&minuterie, &QTimer::timeout, [&] {
      auto* wizard = dynamic_cast<CWizRegroupementBL*>(QApplication::activeModalWidget());
      if (!wizard) return;
      vu = true;
      if (choisir) choisir(*wizard->GetPageOptions());
      dossier.Messages().QueueAnswer(EAppServices::kIdYes);
      if (!wizard->PressFinish()) wizard->reject();
    });
    minuterie.start(0);
    EXPECT_TRUE(view->OnCommand(commande));
    return vu;
  }

  bool Tenue(uint8_t type, const char* prefixe, int32_t numero) {
    CPiece pieces;
    if (pieces.GetPiece(type, prefixe, numero) < 0) return false;
    CLock locks;
    return locks.FindLock(pieces.GetBuffer()) >= 0;
  }

  // Nothing left behind: no transaction, no document or company record held.
  void RienDeTenu(uint8_t type, const char* prefixe, const std::vector<int32_t>& numeros) {
    EXPECT_FALSE(dossier.App().IsInTransaction());
    for (int32_t n : numeros) EXPECT_FALSE(Tenue(type, prefixe, n)) << n;
    CSociete societe;
    ASSERT_GE(societe.GetFirst(), 0);
    OtherStation autre(dossier.Folder(), [] {
      CSociete s;
      return s.GetFirst() >= 0 && s.LockSociete(s.GetCurrent(), false) >= 0;
    });
    EXPECT_TRUE(autre.IsReady()) << "the company record was released";
  }

  std::vector<long> montrees;
};

TEST_F(RegroupementTest, QuotesOfTwoCustomersGiveOneOrderEachAndAreMarkedWithIt) {
  ASSERT_GE(Document(TypePiece::kDevis, "DV", 1, "C1", {{1, "A", 2, 10}, {2, "Note", 0, 0}, {1, "B", 1, 5}}), 0);
  ASSERT_GE(Document(TypePiece::kDevis, "DV", 2, "C2", {{1, "A", 3, 10}}), 0);
  ASSERT_GE(Document(TypePiece::kDevis, "DV", 3, "C1", {{1, "B", 4, 5}}), 0);
  COuvrirPiecesView* view = Open(TypePiece::kDevis);
  ASSERT_TRUE(Regrouper(view, {1, 2, 3}));

  const std::vector<Stockee> commandes = Stockees(TypePiece::kCommandeClient);
  ASSERT_EQ(commandes.size(), 2u);
  EXPECT_EQ(commandes[0].tiers, "C1");
  EXPECT_EQ(Articles(commandes[0]), (std::vector<double>{2, 1, 4}));
  EXPECT_EQ(commandes[0].typesLignes.size(), 3u) << "text lines not copied by default";
  EXPECT_EQ(commandes[1].tiers, "C2");
  EXPECT_EQ(Articles(commandes[1]), (std::vector<double>{3}));
  // The new document's memo names its sources.
  CPiece titre;
  ASSERT_GE(titre.GetPiece(TypePiece::kDevis, "DV", 1), 0);
  EXPECT_NE(commandes[0].memo.find(Texte(63451).GetString()), std::string::npos);
  EXPECT_NE(commandes[0].memo.find(titre.GetTitrePiece(false).GetString()), std::string::npos);
  EXPECT_EQ(commandes[1].memo.find(titre.GetTitrePiece(false).GetString()), std::string::npos);

  const std::vector<Stockee> devis = Stockees(TypePiece::kDevis);
  ASSERT_EQ(devis.size(), 3u);
  const int32_t attendu[] = {commandes[0].numero, commandes[1].numero, commandes[0].numero};
  for (size_t i = 0; i < devis.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_NE(devis[i].cloture, 0);
    EXPECT_EQ(devis[i].typeTransfert, TypePiece::kCommandeClient);
    EXPECT_EQ(devis[i].numeroTransfert, attendu[i]);
    EXPECT_EQ(devis[i].etatDevis, CPiece::kDevisAccepte);
  }
  Chaine compte;
  compte.Format(Texte(5940).GetString(), 2);
  ASSERT_FALSE(Messages().empty());
  EXPECT_EQ(Messages().back().instruction, compte);
  EXPECT_EQ(montrees.size(), 2u) << "the list of the documents made, on Yes";
  RienDeTenu(TypePiece::kDevis, "DV", {1, 2, 3});

  // Grouped once, never again.
  dossier.Messages().Clear();
  EXPECT_FALSE(Regrouper(view, {1, 3}));
  EXPECT_TRUE(Shown(6058));
  EXPECT_EQ(Stockees(TypePiece::kCommandeClient).size(), 2u);
}

TEST_F(RegroupementTest, OptionsShapeTheLinesOfTheNewDocument) {
  ASSERT_GE(Document(TypePiece::kBonLivraison, "BL", 1, "C1",
                     {{1, "A", 2, 10}, {2, "Note", 0, 0}, {1, "B", 1, 5}, {3, "Sous-total", 0, 0}}),
            0);
  ASSERT_GE(Document(TypePiece::kBonLivraison, "BL", 2, "C1", {{1, "A", 3, 10}, {1, "A", 1, 12}, {1, "B", -1, 5}}),
            0);
  struct Cas {
    const char* nom;
    std::vector<int> coches;  // the boxes ticked
    std::vector<double> articles;
    size_t textes, sousTotaux;
  } cas[] = {
      {"no option", {}, {2, 1, 3, 1, -1}, 0, 1},
      {"text lines", {CWizRegroupementBL3::IDC_TEXTES}, {2, 1, 3, 1, -1}, 1, 1},
      // The same article at the same price becomes one line; B's
      // quantities cancel out and its line goes.
      {"merged articles", {CWizRegroupementBL3::IDC_REGROUPER}, {5, 1}, 0, 1},
      // A sub-total per source in place of the sources' own.
      {"a sub-total per source", {CWizRegroupementBL3::IDC_SOUS_TOTAL}, {2, 1, 3, 1, -1}, 0, 2},
  };
  COuvrirPiecesView* view = Open(TypePiece::kBonLivraison);
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // The sources again as they were.
    for (int32_t n : {1, 2}) {
      CPiece p;
      ASSERT_GE(p.GetPiece(TypePiece::kBonLivraison, "BL", n), 0);
      R(p)[CPiece::kCloture] = 0;
      ASSERT_GE(p.Update(p.GetCurrent()), 0);
    }
    const size_t avant = Stockees(TypePiece::kFacture).size();
    ASSERT_TRUE(Regrouper(view, {1, 2}, [&](CWizRegroupementBL3& page) {
      for (int id : c.coches) page.findChild<QCheckBox*>(QString("ctl%1").arg(id))->setChecked(true);
    }));
    const std::vector<Stockee> factures = Stockees(TypePiece::kFacture);
    ASSERT_EQ(factures.size(), avant + 1);
    const Stockee& f = factures.back();
    EXPECT_EQ(Articles(f), c.articles);
    size_t textes = 0, sousTotaux = 0;
    for (size_t i = 0; i < f.typesLignes.size(); ++i) {
      textes += f.typesLignes[i] == CLigne::kLigneTexte;
      if (f.typesLignes[i] != CLigne::kLigneSousTotal) continue;
      ++sousTotaux;
      if (c.sousTotaux == 2) {
        EXPECT_EQ(f.designations[i].rfind("Sous-total Bon", 0), 0u) << f.designations[i];
      }
    }
    EXPECT_EQ(textes, c.textes);
    EXPECT_EQ(sousTotaux, c.sousTotaux);
  }
}

TEST_F(RegroupementTest, CurrencyRatesAndDatesOfTheSources) {
  const auto remise = [](double taux, const char* devise) {
    return [=](uint8_t* r) {
      RecordPut<double>(r, CPiece::kTauxRemise, taux);
      RecordPutText(r, CPiece::kCodeDevise, CPiece::kTailleCodeDevise, devise);
    };
  };
  struct Cas {
    const char* nom;
    double taux2;
    const char* devise2;
    size_t factures;
    double taux;
    uint8_t enMontant;
  } cas[] = {
      {"the same rate", 5, "EUR", 1, 5, 0},
      {"another rate: the discount becomes an amount", 7, "EUR", 1, 0, 1},
      {"another currency: a document of its own", 5, "USD", 2, 5, 0},
  };
  int32_t numero = 0;
  for (const Cas& c : cas) {
    ASSERT_GE(Document(TypePiece::kBonLivraison, "BL", ++numero, "C1", {{1, "A", 1, 10}}, remise(5, "EUR")), 0);
    ASSERT_GE(Document(TypePiece::kBonLivraison, "BL", ++numero, "C1", {{1, "A", 2, 10}}, remise(c.taux2, c.devise2)),
              0);
  }
  COuvrirPiecesView* view = Open(TypePiece::kBonLivraison);
  numero = 0;
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    numero += 2;
    const size_t avant = Stockees(TypePiece::kFacture).size();
    EDate date;
    date.Today();
    date = date + 10;
    ASSERT_TRUE(Regrouper(view, {numero - 1, numero}, [&](CWizRegroupementBL3& page) {
      page.GetDate()->SetDate(date);
      page.GetLivraison()->setChecked(true);
    }));
    ASSERT_EQ(Stockees(TypePiece::kFacture).size(), avant + c.factures);
    CPiece facture;
    uint8_t cle[1] = {TypePiece::kFacture};
    facture.SetKeyRange(0, cle, 1, cle, 1);
    ASSERT_GE(facture.GetLast(0), 0);
    const uint8_t* r = R(facture);
    if (c.factures == 1) {
      EXPECT_EQ(RecordGet<double>(r, CPiece::kTauxRemise), c.taux);
      EXPECT_EQ(r[dict::Piece::RemiseEnMontant.offset], c.enMontant);
    }
    EXPECT_TRUE(RecordGet<EDate>(r, CPiece::kDatePiece) == date);
    EXPECT_TRUE(RecordGet<EDate>(r, CPiece::kDateLivraison) == date) << "the new delivery date";
  }
}

TEST_F(RegroupementTest, OptionsPageFollowsTheSourceKind) {
  struct Cas {
    uint8_t source, cible;
    std::vector<int> natures;
    bool fusion;
  } cas[] = {
      {TypePiece::kDevis, TypePiece::kCommandeClient, {21, 22, 23}, true},
      {TypePiece::kCommandeClient, TypePiece::kBonLivraison, {22, 23}, false},
      {TypePiece::kBonLivraison, TypePiece::kFacture, {23}, true},
      {TypePiece::kCommandeFournisseur, TypePiece::kBonReception, {11, 12}, false},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(int(c.source));
    CWizRegroupementBL wizard(CWizRegroupementBL::IDS_NOM, nullptr, c.source, c.cible);
    wizard.show();
    QApplication::processEvents();
    CWizRegroupementBL3& page = *wizard.GetPageOptions();
    std::vector<int> natures;
    for (int i = 0; i < page.GetNature()->count(); ++i) natures.push_back(page.GetNature()->itemData(i).toInt());
    EXPECT_EQ(natures, c.natures);
    EXPECT_EQ(wizard.GetCible(), c.natures.front());
    page.GetNature()->setCurrentIndex(page.GetNature()->count() - 1);
    EXPECT_EQ(wizard.GetCible(), c.natures.back());
    EXPECT_EQ(page.GetRegrouper()->isEnabled(), c.fusion);
    page.GetSousTotal()->setChecked(true);
    EXPECT_FALSE(page.GetRegrouper()->isEnabled());
    page.GetSousTotal()->setChecked(false);
    if (c.fusion) {
      page.GetRegrouper()->setChecked(true);
      EXPECT_FALSE(page.GetSousTotal()->isEnabled());
    }
    EXPECT_EQ(wizard.GetWizardButtons(), CWizPropertySheet::kFinish);

    // Finish needs the right of the kind made and the user's Yes.
    EWistral::SetCurrentUser("U1", {169});
    dossier.Messages().Clear();
    EXPECT_FALSE(wizard.PressFinish());
    EXPECT_TRUE(Shown(5805));
    EWistral::ResetCurrentUser();
    dossier.Messages().Clear();
    EXPECT_FALSE(wizard.PressFinish()) << "No is the default";
    EXPECT_TRUE(Shown(5654));
    wizard.reject();
  }
}

TEST_F(RegroupementTest, ADocumentHeldElsewhereStopsTheCommandAndReleasesTheOthers) {
  ASSERT_GE(Document(TypePiece::kDevis, "DV", 1, "C1", {{1, "A", 1, 10}}), 0);
  const long tenue = Document(TypePiece::kDevis, "DV", 2, "C1", {{1, "A", 1, 10}});
  ASSERT_GE(tenue, 0);
  ASSERT_GE(Document(TypePiece::kDevis, "DV", 3, "C1", {{1, "A", 1, 10}}), 0);
  uint8_t cle[CPiece::kTailleRecord] = {};
  {
    CPiece p;
    ASSERT_TRUE(p.RePosPiece(tenue));
    std::memcpy(cle, p.GetBuffer(), sizeof cle);
  }
  COuvrirPiecesView* view = Open(TypePiece::kDevis);
  {
    OtherStation ailleurs(dossier.Folder(), [&] { return CLock().AddLock(cle) >= 0; });
    ASSERT_TRUE(ailleurs.IsReady());
    EXPECT_FALSE(Regrouper(view, {1, 2, 3}));
    EXPECT_FALSE(Messages().empty()) << "the lock's message";
    EXPECT_TRUE(Stockees(TypePiece::kCommandeClient).empty());
    EXPECT_FALSE(Tenue(TypePiece::kDevis, "DV", 1));
    EXPECT_FALSE(Tenue(TypePiece::kDevis, "DV", 3));
  }
  for (const Stockee& d : Stockees(TypePiece::kDevis)) EXPECT_EQ(d.cloture, 0);
}

TEST_F(RegroupementTest, TheCompanyRecordHeldElsewhereStopsTheRunBeforeAnyWrite) {
  ASSERT_GE(Document(TypePiece::kDevis, "DV", 1, "C1", {{1, "A", 1, 10}}), 0);
  ASSERT_GE(Document(TypePiece::kDevis, "DV", 2, "C1", {{1, "A", 1, 10}}), 0);
  COuvrirPiecesView* view = Open(TypePiece::kDevis);
  {
    OtherStation ailleurs(dossier.Folder(), [] {
      CSociete s;
      return s.GetFirst() >= 0 && s.LockSociete(s.GetCurrent(), false) >= 0;
    });
    ASSERT_TRUE(ailleurs.IsReady());
    ASSERT_TRUE(Regrouper(view, {1, 2}));
    EXPECT_TRUE(Shown(63450));
    EXPECT_FALSE(Shown(63454)) << "no count: nothing was tried";
    EXPECT_TRUE(Stockees(TypePiece::kCommandeClient).empty());
    for (const Stockee& d : Stockees(TypePiece::kDevis)) EXPECT_EQ(d.cloture, 0);
  }
  RienDeTenu(TypePiece::kDevis, "DV", {1, 2});
}

TEST_F(RegroupementTest, KindsWithoutALaterKindAreNotGrouped) {
  const uint8_t types[] = {19, TypePiece::kFacture, TypePiece::kTicketCaisse, TypePiece::kFactureFournisseur};
  for (uint8_t type : types) {
    SCOPED_TRACE(int(type));
    for (int32_t n : {1, 2}) ASSERT_GE(Document(type, "X", n, type < TypePiece::kDevis ? "F1" : "C1", {{1, "A", 1, 10}}), 0);
    COuvrirPiecesView* view = Open(type);
    dossier.Messages().Clear();
    EXPECT_FALSE(Regrouper(view, {1, 2}));
    EXPECT_TRUE(Stockees(static_cast<uint8_t>(type + 1)).empty());
    for (const Stockee& d : Stockees(type)) EXPECT_EQ(d.cloture, 0);
    RienDeTenu(type, "X", {1, 2});
  }
}

TEST_F(RegroupementTest, AFailedWriteKeepsWhatWasMadeAndLeavesTheRestAsItWas) {
  ASSERT_GE(Document(TypePiece::kDevis, "DV", 1, "C1", {{1, "A", 1, 10}}), 0);
  ASSERT_GE(Document(TypePiece::kDevis, "DV", 2, "C2", {{1, "A", 2, 10}}), 0);
  ASSERT_GE(Document(TypePiece::kDevis, "DV", 3, "C2", {{1, "B", 3, 5}}), 0);
  // The order of C2 is refused when it is saved.
  PartyEffects::SetMajCumulsClient([](uint8_t* piece, bool ajout, double, bool) {
    return !(ajout && piece[CPiece::kTypePiece] == TypePiece::kCommandeClient && Txt(piece, CPiece::kCodeTiers) == "C2");
  });
  int lignesAvant = 0;
  {
    CLigne lignes;
    for (long p = lignes.GetFirst(0); p >= 0; p = lignes.GetNext()) ++lignesAvant;
  }
  COuvrirPiecesView* view = Open(TypePiece::kDevis);
  ASSERT_TRUE(Regrouper(view, {1, 2, 3}));

  const std::vector<Stockee> commandes = Stockees(TypePiece::kCommandeClient);
  ASSERT_EQ(commandes.size(), 1u);
  EXPECT_EQ(commandes[0].tiers, "C1");
  int lignesApres = 0;
  {
    CLigne lignes;
    for (long p = lignes.GetFirst(0); p >= 0; p = lignes.GetNext()) ++lignesApres;
  }
  EXPECT_EQ(lignesApres, lignesAvant + 1) << "no line of the refused order";
  const std::vector<Stockee> devis = Stockees(TypePiece::kDevis);
  ASSERT_EQ(devis.size(), 3u);
  EXPECT_EQ(devis[0].typeTransfert, TypePiece::kCommandeClient);
  for (size_t i : {1u, 2u}) {
    SCOPED_TRACE(i);
    EXPECT_EQ(devis[i].cloture, 0);
    EXPECT_EQ(devis[i].typeTransfert, 0);
    EXPECT_EQ(devis[i].numeroTransfert, 0);
    EXPECT_EQ(devis[i].etatDevis, 0);
  }
  CPiece titre;
  ASSERT_GE(titre.GetPiece(TypePiece::kDevis, "DV", 2), 0);
  Chaine arret;
  arret.Format(Texte(63468).GetString(), titre.GetTitrePiece(false).GetString());
  bool dit = false;
  for (const ERecordedMessage& m : Messages()) dit = dit || m.instruction == arret;
  EXPECT_TRUE(dit);
  Chaine compte;
  compte.Format(Texte(5940).GetString(), 1);
  EXPECT_EQ(Messages().back().instruction, compte) << "what was made";
  RienDeTenu(TypePiece::kDevis, "DV", {1, 2, 3});

  // The next order takes the number the refused one did not keep.
  PartyEffects::SetMajCumulsClient([](uint8_t*, bool, double, bool) { return true; });
  ASSERT_TRUE(Regrouper(view, {2, 3}));
  const std::vector<Stockee> apres = Stockees(TypePiece::kCommandeClient);
  ASSERT_EQ(apres.size(), 2u);
  EXPECT_EQ(apres[1].numero, apres[0].numero + 1);
  EXPECT_EQ(Articles(apres[1]), (std::vector<double>{2, 3}));
}

TEST_F(RegroupementTest, SupplierOrdersGiveOneReceiptPerSupplier) {
  for (int32_t n : {1, 2, 3})
    ASSERT_GE(Document(TypePiece::kCommandeFournisseur, "CF", n, n == 2 ? "F2" : "F1", {{1, "A", double(n), 4}}), 0);
  COuvrirPiecesView* view = Open(TypePiece::kCommandeFournisseur);
  ASSERT_NE(dynamic_cast<COuvrirPiecesFrnView*>(view), nullptr);
  ASSERT_TRUE(Regrouper(view, {1, 2, 3}, {}, COuvrirPiecesView::ID_REGROUPER2));
  const std::vector<Stockee> receptions = Stockees(TypePiece::kBonReception);
  ASSERT_EQ(receptions.size(), 2u);
  EXPECT_EQ(receptions[0].tiers, "F1");
  EXPECT_EQ(Articles(receptions[0]), (std::vector<double>{1, 3}));
  EXPECT_EQ(receptions[1].tiers, "F2");
  for (const Stockee& c : Stockees(TypePiece::kCommandeFournisseur)) EXPECT_EQ(c.typeTransfert, TypePiece::kBonReception);
  RienDeTenu(TypePiece::kCommandeFournisseur, "CF", {1, 2, 3});
}

}  // namespace

// The full wizard over the stored documents: the period page, the party
// page, then Finish confirmed on the options page. Whether the wizard
// showed; `parties` sees the party page.
class RegroupementCompletTest : public RegroupementTest {
 protected:
  bool RegrouperStockees(uint8_t source, uint8_t cible, const EDate& du, const EDate& au, const char* tiersDu,
                         const char* tiersAu, const std::function<void(CWizRegroupementBL2&)>& parties = {}) {
    bool vu = false;
    QTimer minuterie;
    minuterie.setSingleShot(true);
    QObject::connect(&minuterie, &QTimer::timeout, [&] {
      auto* wizard = dynamic_cast<CWizRegroupementBL*>(QApplication::activeModalWidget());
      if (!wizard) return;
      vu = true;
      auto* periode = dynamic_cast<CWizRegroupementBL1*>(wizard->GetActivePage());
      EXPECT_TRUE(periode) << "the period first";
      EXPECT_EQ(wizard->GetWizardButtons(), CWizPropertySheet::kNext);
      if (periode) {
        periode->GetDu()->SetDate(du);
        periode->GetAu()->SetDate(au);
      }
      wizard->PressNext();
      auto* page = dynamic_cast<CWizRegroupementBL2*>(wizard->GetActivePage());
      EXPECT_TRUE(page) << "then the parties";
      if (page) {
        if (parties) parties(*page);
        page->GetDu()->setText(tiersDu);
        page->GetAu()->setText(tiersAu);
      }
      wizard->PressNext();
      EXPECT_EQ(wizard->GetActivePage(), wizard->GetPageOptions());
      EXPECT_EQ(wizard->GetWizardButtons(), CWizPropertySheet::kBack | CWizPropertySheet::kFinish);
      dossier.Messages().QueueAnswer(EAppServices::kIdYes);
      if (!wizard->PressFinish()) wizard->reject();
    });
    minuterie.start(0);
    if (source == TypePiece::kTicketCaisse)
      EXPECT_TRUE(CWizRegroupementBL::RegrouperTickets(nullptr, cible));
    else
      CWizRegroupementBL::RegrouperStockees(nullptr, source, cible);
    // The caller releases the company record after the run.
    if (EDataTable* societe = EAppServices::Get()->GetSociete()) societe->UnlockMultiple(-1);
    return vu;
  }

  static std::function<void(uint8_t*)> Le(int jour, int mois) {
    return [jour, mois](uint8_t* r) { RecordPut<EDate>(r, CPiece::kDatePiece, EDate(2026, mois, jour)); };
  }
};

TEST_F(RegroupementCompletTest, ThePeriodAndThePartyBoundsChooseTheSources) {
  CClient clients;
  ASSERT_GE(PartiesDossier::AddClient(clients, "C3"), 0);
  const Ligne a = {1, "A", 1, 10};
  ASSERT_GE(Document(TypePiece::kBonLivraison, "BL", 1, "C1", {a}, Le(1, 3)), 0);   // first day
  ASSERT_GE(Document(TypePiece::kBonLivraison, "BL", 2, "C2", {a}, Le(31, 3)), 0);  // last day, last party
  ASSERT_GE(Document(TypePiece::kBonLivraison, "BL", 3, "C1", {a}, Le(1, 4)), 0);   // the day after
  ASSERT_GE(Document(TypePiece::kBonLivraison, "BL", 4, "C1", {a}, Le(28, 2)), 0);  // the day before
  ASSERT_GE(Document(TypePiece::kBonLivraison, "BL", 5, "C3", {a}, Le(15, 3)), 0);  // after the last party
  ASSERT_GE(Document(TypePiece::kBonLivraison, "BL", 6, "C1", {a},
                     [](uint8_t* r) {
                       Le(10, 3)(r);
                       r[CPiece::kCloture] = TypePiece::kFacture;
                     }),
            0);  // already invoiced
  ASSERT_GE(Document(TypePiece::kCommandeClient, "CC", 1, "C1", {a}, Le(10, 3)), 0);  // another kind
  ASSERT_TRUE(RegrouperStockees(TypePiece::kBonLivraison, TypePiece::kFacture, EDate(2026, 3, 1), EDate(2026, 3, 31),
                                "C1", "C2"));
  const std::vector<Stockee> factures = Stockees(TypePiece::kFacture);
  ASSERT_EQ(factures.size(), 2u);
  EXPECT_EQ(factures[0].tiers, "C1");
  EXPECT_EQ(factures[1].tiers, "C2");
  const std::vector<Stockee> bls = Stockees(TypePiece::kBonLivraison);
  ASSERT_EQ(bls.size(), 6u);
  EXPECT_EQ(bls[0].numeroTransfert, factures[0].numero);
  EXPECT_EQ(bls[1].numeroTransfert, factures[1].numero);
  for (const Stockee& bl : bls)
    EXPECT_EQ(bl.cloture != 0, bl.numero == 1 || bl.numero == 2 || bl.numero == 6) << bl.numero;
  EXPECT_EQ(Stockees(TypePiece::kCommandeClient)[0].cloture, 0);
  RienDeTenu(TypePiece::kBonLivraison, "BL", {1, 2, 3, 4, 5, 6});

  // Open bounds take every party of the period.
  ASSERT_TRUE(RegrouperStockees(TypePiece::kBonLivraison, TypePiece::kFacture, EDate(2026, 2, 1), EDate(2026, 4, 30),
                                "", ""));
  EXPECT_EQ(Stockees(TypePiece::kFacture).size(), 4u) << "C1 (BL 3 and 4) and C3 (BL 5) added";
  for (const Stockee& bl : Stockees(TypePiece::kBonLivraison)) EXPECT_NE(bl.cloture, 0) << bl.numero;
}

TEST_F(RegroupementCompletTest, ThePartyPageShowsTheBoundsOfTheSourcesSide) {
  for (uint8_t source : {TypePiece::kDevis, TypePiece::kCommandeFournisseur}) {
    SCOPED_TRACE(int(source));
    const bool vente = source == TypePiece::kDevis;
    bool vue = false;
    RegrouperStockees(source, static_cast<uint8_t>(source + 1), EDate(2026, 3, 1), EDate(2026, 3, 31), "", "",
                      [&](CWizRegroupementBL2& page) {
                        vue = true;
                        EXPECT_EQ(page.GetGroupeClients()->isVisible(), vente);
                        EXPECT_EQ(page.GetGroupeFournisseurs()->isVisible(), !vente);
                        EXPECT_EQ(page.GetDu()->objectName().toStdString(),
                                  vente ? "ctl25070" : "ctl25526");
                        // The last code of the table: the fixture's miscellaneous customer.
                        EXPECT_EQ(page.GetAu()->text().toStdString(), vente ? "DIV001" : "F2");
                      });
    EXPECT_TRUE(vue);
    EXPECT_TRUE(Shown(63454)) << "nothing in the period";
  }
}

TEST_F(RegroupementCompletTest, ASourceHeldElsewhereStopsTheRunAndReleasesTheOthers) {
  const Ligne a = {1, "A", 1, 10};
  for (int32_t n : {1, 2, 3}) ASSERT_GE(Document(TypePiece::kDevis, "DV", n, "C1", {a}, Le(10, 3)), 0);
  uint8_t cle[CPiece::kTailleRecord] = {};
  {
    CPiece p;
    ASSERT_GE(p.GetPiece(TypePiece::kDevis, "DV", 3), 0);
    std::memcpy(cle, p.GetBuffer(), sizeof cle);
  }
  {
    OtherStation ailleurs(dossier.Folder(), [&] { return CLock().AddLock(cle) >= 0; });
    ASSERT_TRUE(ailleurs.IsReady());
    dossier.Messages().Clear();
    ASSERT_TRUE(RegrouperStockees(TypePiece::kDevis, TypePiece::kCommandeClient, EDate(2026, 3, 1),
                                  EDate(2026, 3, 31), "", ""));
    bool verrou = false;
    for (const ERecordedMessage& m : Messages())
      if (m.content.Find("DV") >= 0 || m.instruction.Find("DV") >= 0) verrou = true;
    EXPECT_TRUE(verrou) << "the held document's message";
    EXPECT_FALSE(Shown(63454)) << "stopped before the run";
    EXPECT_TRUE(Stockees(TypePiece::kCommandeClient).empty());
    EXPECT_FALSE(Tenue(TypePiece::kDevis, "DV", 1));
    EXPECT_FALSE(Tenue(TypePiece::kDevis, "DV", 2));
  }
  for (const Stockee& d : Stockees(TypePiece::kDevis)) EXPECT_EQ(d.cloture, 0);
  RienDeTenu(TypePiece::kDevis, "DV", {1, 2, 3});
}

// The register's run: the on-account tickets of the period, grouped into
// one invoice per customer, each ticket naming its invoice.
TEST_F(RegroupementCompletTest, OnAccountTicketsGoIntoOneInvoicePerCustomer) {
  const Ligne a = {1, "A", 1, 10};
  const auto enCompte = [](double reste, int jour) {
    return [reste, jour](uint8_t* r) {
      RecordPut<EDate>(r, CPiece::kDatePiece, EDate(2026, 3, jour));
      RecordPut<double>(r, CPiece::kResteAPayer, reste);
      r[dict::Piece::Compte.offset] = reste != 0;
      r[dict::Piece::ClosTicket.offset] = jour == 3;  // a Z closed it: still groupable
    };
  };
  ASSERT_GE(Document(TypePiece::kTicketCaisse, "001", 1, "C1", {a}, enCompte(10, 2)), 0);
  ASSERT_GE(Document(TypePiece::kTicketCaisse, "001", 2, "C2", {a}, enCompte(10, 3)), 0);
  ASSERT_GE(Document(TypePiece::kTicketCaisse, "001", 3, "C1", {a}, enCompte(10, 4)), 0);
  ASSERT_GE(Document(TypePiece::kTicketCaisse, "001", 4, "C1", {a}, enCompte(0, 5)), 0);  // paid
  ASSERT_TRUE(RegrouperStockees(TypePiece::kTicketCaisse, TypePiece::kFacture, EDate(2026, 3, 1), EDate(2026, 3, 31),
                                "", ""));
  const std::vector<Stockee> factures = Stockees(TypePiece::kFacture);
  ASSERT_EQ(factures.size(), 2u);
  EXPECT_EQ(factures[0].tiers, "C1");
  EXPECT_EQ(factures[1].tiers, "C2");
  const std::vector<Stockee> tickets = Stockees(TypePiece::kTicketCaisse);
  ASSERT_EQ(tickets.size(), 4u);
  const int32_t attendus[] = {factures[0].numero, factures[1].numero, factures[0].numero, 0};
  for (size_t i = 0; i < tickets.size(); ++i) {
    EXPECT_EQ(tickets[i].numeroTransfert, attendus[i]) << tickets[i].numero;
    EXPECT_EQ(tickets[i].typeTransfert, i < 3 ? TypePiece::kFacture : 0) << tickets[i].numero;
  }
  RienDeTenu(TypePiece::kTicketCaisse, "001", {1, 2, 3, 4});

  // Nothing left on account: no invoice, and the message says so.
  const size_t avant = dossier.Messages().Messages().size();
  ASSERT_TRUE(RegrouperStockees(TypePiece::kTicketCaisse, TypePiece::kFacture, EDate(2026, 3, 1), EDate(2026, 3, 31),
                                "", ""));
  EXPECT_EQ(Stockees(TypePiece::kFacture).size(), 2u);
  ASSERT_GT(dossier.Messages().Messages().size(), avant);
  const ERecordedMessage& dernier = dossier.Messages().Messages().back();
  EXPECT_EQ(dernier.content, Texte(63454));  // "Aucune pièce n'a été générée !"
}

}  // namespace regroupement_test
