// The deal dialog: its three targets, the documents of a list written one
// by one with their sale action (a document gone or held elsewhere passed
// over, a batch operation or a refused write stopping with nothing held),
// and the rights and customer checks of the list and the document window.
#include <gtest/gtest.h>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "business/catalogue/RecordBytes.h"
#include "business/documents/CLigne.h"
#include "business/parties/CAffaire.h"
#include "business/parties/CClient.h"
#include "business/parties/CHistAction.h"
#include "data/CLock.h"
#include "data/CLockDossier.h"
#include "dict/Ligne.h"
#include "dict/Objet.h"
#include "dict/Piece.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/orvasse/grid/EGrid.h"
#include "framework/wistral/EWistral.h"
#include "management/editor/CAffecterAffaireDlg.h"
#include "management/editor/CFactureDoc.h"
#include "management/editor/CFactureMsg.h"
#include "management/editor/CFactureView.h"
#include "tests/business/catalogue/CatalogueDossier.h"
#include "tests/fixtures/Engine.h"
#include "tests/management/editor/ListePiecesFixture.h"
#include "ui/controls/GEditCombo.h"

namespace deal_assignment_test {

namespace {

uint8_t* R(EDataTable& t) { return static_cast<uint8_t*>(t.GetBuffer()); }

std::string Txt(const uint8_t* r, int offset, int width) {
  return std::string(reinterpret_cast<const char*>(r + offset), strnlen(reinterpret_cast<const char*>(r + offset),
                                                                          static_cast<size_t>(width)));
}

// A deal or an object of the actions, as stored.
struct Valeurs {
  std::string code, objet;
  bool operator==(const Valeurs&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Valeurs& v) { return os << v.code << "/" << v.objet; }

constexpr auto kCode = dict::Piece::Code;
constexpr auto kObjet = dict::Piece::LibellePiece;

class DealAssignmentTest : public ListePiecesFixture {
 protected:
  void SetUp() override {
    ListePiecesFixture::SetUp();
    CClient clients;
    ASSERT_GE(clients.RePos(positionClient), 0);
    R(clients)[CClient::kRelationClient] = 1;
    ASSERT_GE(clients.Update(positionClient), 0);
    CAffaire affaires;
    for (const char* code : {"AF1", "AF2"}) {
      affaires.InitBuffer();
      std::strcpy(reinterpret_cast<char*>(R(affaires)) + CAffaire::kCodeAffaire, code);
      ASSERT_GE(affaires.Insert(), 0);
    }
    EDataTable objets(dict::Objet::kTableId, nullptr);
    int16_t numero = 0;
    // One text under two kinds, and an empty one.
    for (const auto& [type, texte] : std::vector<std::pair<int16_t, const char*>>{
             {7, "Visite"}, {1, "Appel"}, {3, "Visite"}, {6, ""}}) {
      objets.InitBuffer();
      ++numero;
      std::memcpy(R(objets) + dict::Objet::NumObjet.offset, &numero, sizeof numero);
      std::memcpy(R(objets) + dict::Objet::TypeAction.offset, &type, sizeof type);
      std::strcpy(reinterpret_cast<char*>(R(objets)) + dict::Objet::Libelle.offset, texte);
      ASSERT_GE(objets.Insert(), 0);
    }
  }

  // An invoice of C1 with its deal, its object and, with `vente`, the sale
  // action recorded as a save does.
  long Facture(int32_t numero, const char* code = "", const char* objet = "", bool vente = true) {
    const long p = AddPiece(TypePiece::kFacture, "FA", numero, "C1", [&](uint8_t* r) {
      std::strcpy(reinterpret_cast<char*>(r + kCode.offset), code);
      std::strcpy(reinterpret_cast<char*>(r + kObjet.offset), objet);
    });
    if (p >= 0 && vente) {
      CPiece pieces;
      CHistAction actions;
      if (pieces.RePos(p) < 0 || actions.EnregistrerVentePiece(R(pieces)) <= 0) return -1;
    }
    return p;
  }
  static Valeurs DeLaPiece(long position) {
    CPiece pieces;
    if (pieces.RePos(position) < 0) return {"?", "?"};
    return {Txt(R(pieces), kCode.offset, kCode.width), Txt(R(pieces), kObjet.offset, kObjet.width)};
  }
  // The actions of the document at `position`: (line group, deal, object).
  static std::vector<std::pair<int32_t, Valeurs>> Actions(long position) {
    CPiece pieces;
    std::vector<std::pair<int32_t, Valeurs>> out;
    if (pieces.RePos(position) < 0) return out;
    CHistAction actions;
    actions.SetKeyRange(CHistAction::clePiece, R(pieces), CHistAction::kPieceSize, R(pieces), CHistAction::kPieceSize);
    for (long p = actions.GetFirst(); p >= 0; p = actions.GetNext()) {
      const uint8_t* a = R(actions);
      out.push_back({RecordGet<int32_t>(a, CHistAction::kGroupeLigne),
                     {Txt(a, CHistAction::kCodeAffaire, CHistAction::kCodeAffaireSize),
                      Txt(a, CHistAction::kLibelle, CHistAction::kLibelleSize)}});
    }
    return out;
  }
  bool Sql(const std::string& sql) { return DossierSql(dossier.Folder(), sql); }
  // The text of the last message shown.
  Chaine Dernier() {
    if (Messages().empty()) return Chaine();
    const ERecordedMessage& m = Messages().back();
    return m.instruction.IsEmpty() ? m.content : m.instruction;
  }
  static bool Tenue(long position) {
    CPiece pieces;
    return pieces.RePos(position) >= 0 && CLock().FindLock(pieces.GetBuffer()) >= 0;
  }
  // Nothing left: no transaction, no document held, here or for others.
  void RienDeTenu(const std::vector<long>& positions) {
    EXPECT_FALSE(dossier.App().IsInTransaction());
    for (long p : positions) {
      EXPECT_FALSE(Tenue(p)) << p;
      OtherStation autre(dossier.Folder(), [p] {
        CPiece pieces;
        return pieces.Lock(p, false) >= 0;
      });
      EXPECT_TRUE(autre.IsReady()) << "the record of " << p << " was released";
    }
  }
  // Chooses `code` and `objet` and presses OK; whether the dialog ended.
  static bool Valider(CAffecterAffaireDlg& dialogue, const char* code, const char* objet) {
    dialogue.show();
    dialogue.GetAffaire()->setText(QString::fromUtf8(code));
    dialogue.GetObjet()->setEditText(QString::fromUtf8(objet));
    dialogue.findChild<QPushButton*>(QStringLiteral("ctl1"))->click();
    const bool fini = dialogue.result() == QDialog::Accepted;
    dialogue.hide();
    return fini;
  }
  static Valeurs Montrees(CAffecterAffaireDlg& dialogue) {
    return {dialogue.GetAffaire()->text().toStdString(), dialogue.GetObjet()->currentText().toStdString()};
  }
};

TEST_F(DealAssignmentTest, EachTargetOpensOnItsValuesAndTakesTheChosenOnes) {
  const long fa1 = Facture(1, "AF1", "Pose");
  const long fa2 = Facture(2, "AF2", "Livraison", false);
  std::vector<uint8_t> ligne(CLigne::kTailleRecord, 0);
  std::strcpy(reinterpret_cast<char*>(ligne.data()) + CLigne::kCodeAffaire, "AF2");
  std::strcpy(reinterpret_cast<char*>(ligne.data()) + dict::Ligne::TexteAffaire.offset, "Ligne");
  const std::vector<long> une{fa1}, deux{fa1, fa2};
  const struct {
    const char* name;
    std::function<CAffecterAffaireDlg*()> make;
    Valeurs shown;
    int objetMax;
    std::function<void(CAffecterAffaireDlg&)> check;
  } cases[] = {
      {"one document shows its values", [&] { return new CAffecterAffaireDlg(une, nullptr); }, {"AF1", "Pose"}, 60,
       [&](CAffecterAffaireDlg&) {
         EXPECT_EQ(DeLaPiece(fa1), (Valeurs{"AF2", "Visite"}));
         // Its sale action follows; the second document is not selected.
         ASSERT_EQ(Actions(fa1).size(), 1u);
         EXPECT_EQ(Actions(fa1)[0].second, (Valeurs{"AF2", "Visite"}));
         EXPECT_EQ(DeLaPiece(fa2), (Valeurs{"AF2", "Livraison"}));
       }},
      {"several documents show none", [&] { return new CAffecterAffaireDlg(deux, nullptr); }, {"", ""}, 60,
       [&](CAffecterAffaireDlg&) {
         for (long p : deux) {
           EXPECT_EQ(DeLaPiece(p), (Valeurs{"AF2", "Visite"})) << p;
           ASSERT_EQ(Actions(p).size(), 1u) << "a document without sale action gets one";
           EXPECT_EQ(Actions(p)[0].second, (Valeurs{"AF2", "Visite"}));
         }
       }},
      {"a line shows and takes its own", [&] { return new CAffecterAffaireDlg(ligne.data(), nullptr); },
       {"AF2", "Ligne"}, 60,
       [&](CAffecterAffaireDlg&) {
         EXPECT_EQ(Txt(ligne.data(), CLigne::kCodeAffaire, 7), "AF2");
         EXPECT_EQ(Txt(ligne.data(), dict::Ligne::TexteAffaire.offset, 61), "Visite");
       }},
      {"no target leaves them in its action", [&] { return new CAffecterAffaireDlg(nullptr); }, {"", ""}, 99,
       [&](CAffecterAffaireDlg& d) {
         EXPECT_EQ(Txt(d.GetAction(), CHistAction::kCodeAffaire, 7), "AF2");
         EXPECT_EQ(Txt(d.GetAction(), CHistAction::kLibelle, 100), "Visite");
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<CAffecterAffaireDlg> dialogue(c.make());
    dialogue->show();
    EXPECT_EQ(Montrees(*dialogue), c.shown);
    // Every kind's objects, each text once, sorted, none empty.
    QComboBox* objets = dialogue->GetObjet();
    ASSERT_EQ(objets->count(), 2);
    EXPECT_EQ(objets->itemText(0), QStringLiteral("Appel"));
    EXPECT_EQ(objets->itemText(1), QStringLiteral("Visite"));
    EXPECT_EQ(objets->lineEdit()->maxLength(), c.objetMax);
    EXPECT_TRUE(Valider(*dialogue, "AF2", "Visite"));
    c.check(*dialogue);
  }
  RienDeTenu(deux);
}

TEST_F(DealAssignmentTest, AnUnknownDealKeepsTheDialogOpenAndAnEmptyOneClears) {
  const long fa1 = Facture(1, "AF1", "Pose");
  CAffecterAffaireDlg dialogue(std::vector<long>{fa1}, nullptr);
  EXPECT_FALSE(Valider(dialogue, "AF9", "Pose"));
  Chaine attendu;
  attendu.FormatId(CAffecterAffaireDlg::IDS_AFFAIRE_INCONNUE, Chaine("AF9"));
  EXPECT_EQ(Dernier(), attendu);
  EXPECT_EQ(DeLaPiece(fa1), (Valeurs{"AF1", "Pose"}));
  EXPECT_TRUE(Valider(dialogue, "", "Pose"));
  EXPECT_EQ(DeLaPiece(fa1), (Valeurs{"", "Pose"}));
  EXPECT_EQ(Actions(fa1)[0].second, (Valeurs{"", "Pose"}));
}

TEST_F(DealAssignmentTest, DocumentsGoneOrHeldElsewhereArePassedOverAndLineActionsKept) {
  const long fa1 = Facture(1, "AF1", "Pose");
  const long fa2 = Facture(2);
  const long fa3 = Facture(3);
  const long fa4 = Facture(4, "", "", false);
  {
    // A line's sale action of the first document.
    CPiece pieces;
    CHistAction actions;
    ASSERT_GE(pieces.RePos(fa1), 0);
    ASSERT_GT(actions.EnregistrerVente(R(pieces), "AF1", Chaine("Ligne"), 1, 1.5), 0);
  }
  std::vector<uint8_t> cle;
  {
    CPiece pieces;
    ASSERT_GE(pieces.RePos(fa2), 0);
    cle.assign(R(pieces), R(pieces) + CPiece::kTailleRecord);
    ASSERT_GE(pieces.RePos(fa3), 0);
    ASSERT_TRUE(pieces.DeleteOne(fa3));
  }
  {
    OtherStation ailleurs(dossier.Folder(), [&] { return CLock().AddLock(cle.data()) >= 0; });
    ASSERT_TRUE(ailleurs.IsReady());
    CAffecterAffaireDlg dialogue(std::vector<long>{fa1, fa2, fa3, fa4}, nullptr);
    EXPECT_TRUE(Valider(dialogue, "AF2", "Visite"));
    EXPECT_FALSE(Messages().empty()) << "the held document's message";
  }
  EXPECT_EQ(DeLaPiece(fa1), (Valeurs{"AF2", "Visite"}));
  EXPECT_EQ(DeLaPiece(fa2), (Valeurs{"", ""}));
  EXPECT_EQ(DeLaPiece(fa4), (Valeurs{"AF2", "Visite"}));
  const auto actions = Actions(fa1);
  ASSERT_EQ(actions.size(), 2u);
  for (const auto& [groupe, valeurs] : actions)
    EXPECT_EQ(valeurs, groupe == 0 ? (Valeurs{"AF2", "Visite"}) : (Valeurs{"AF1", "Ligne"})) << groupe;
  EXPECT_EQ(Actions(fa2)[0].second, (Valeurs{"", ""}));
  RienDeTenu({fa1, fa2, fa4});
}

TEST_F(DealAssignmentTest, ABatchOperationOrARefusedWriteStopsAndKeepsWhatWasDone) {
  const long fa1 = Facture(1);
  const long fa2 = Facture(2, "AF1", "Pose");
  const long fa3 = Facture(3);
  // A second document with the object "Visite" is refused.
  const std::string table = CPiece().GetRubric()->GetName().GetString();
  const std::string objet = std::to_string(kObjet.offset + 1);
  ASSERT_TRUE(Sql("CREATE UNIQUE INDEX essai_refus ON \"" + table + "\"" +
                  (DossiersOnServer() ? "(substring(rec from 1 for 0)) WHERE substring(rec from " + objet +
                                            " for 6) = 'Visite'::bytea"
                                      : "(substr(rec, 1, 0)) WHERE substr(rec, " + objet +
                                            ", 6) = CAST('Visite' AS BLOB)")));
  dossier.Messages().Clear();
  CAffecterAffaireDlg dialogue(std::vector<long>{fa1, fa2, fa3}, nullptr);
  EXPECT_FALSE(Valider(dialogue, "AF2", "Visite"));
  EXPECT_TRUE(Messages().empty()) << "no message of its own";
  EXPECT_EQ(DeLaPiece(fa1), (Valeurs{"AF2", "Visite"}));
  EXPECT_EQ(Actions(fa1)[0].second, (Valeurs{"AF2", "Visite"}));
  // The refused document's action went back with it; the next one waits.
  EXPECT_EQ(DeLaPiece(fa2), (Valeurs{"AF1", "Pose"}));
  EXPECT_EQ(Actions(fa2)[0].second, (Valeurs{"AF1", "Pose"}));
  EXPECT_EQ(DeLaPiece(fa3), (Valeurs{"", ""}));
  RienDeTenu({fa1, fa2, fa3});
  ASSERT_TRUE(Sql("DROP INDEX essai_refus"));

  // An order while another station closes orders: the delivery note before
  // it is written, the order and what follows are not.
  const long bl = AddPiece(TypePiece::kBonLivraison, "BL", 1);
  const long cc = AddPiece(TypePiece::kCommandeClient, "CC", 1);
  const long bl2 = AddPiece(TypePiece::kBonLivraison, "BL", 2);
  {
    OtherStation ailleurs(dossier.Folder(), [] {
      static CLockDossier* cloture = new CLockDossier(0, CPiece::ovClotCmdC);
      return cloture->IsLocked();
    });
    ASSERT_TRUE(ailleurs.IsReady());
    CAffecterAffaireDlg suivant(std::vector<long>{bl, cc, bl2}, nullptr);
    EXPECT_FALSE(Valider(suivant, "AF1", "Visite"));
    EXPECT_FALSE(Messages().empty()) << "the batch operation's message";
  }
  EXPECT_EQ(DeLaPiece(bl), (Valeurs{"AF1", "Visite"}));
  EXPECT_EQ(DeLaPiece(cc), (Valeurs{"", ""}));
  EXPECT_EQ(DeLaPiece(bl2), (Valeurs{"", ""}));
  RienDeTenu({bl, cc, bl2});
}

TEST_F(DealAssignmentTest, TheListAsksItsRightAndRefreshesAfterOK) {
  const long fa1 = Facture(1);
  COuvrirPiecesView* view = Open(TypePiece::kFacture);
  Select(view, {1});
  bool ouvert = false;
  const auto repondre = [&](const char* code) {
    QTimer::singleShot(0, [&, code] {
      auto* dialogue = dynamic_cast<CAffecterAffaireDlg*>(QApplication::activeModalWidget());
      ouvert = dialogue != nullptr;
      if (!dialogue) return;
      if (code)
        Valider(*dialogue, code, "Visite");
      else
        dialogue->reject();
    });
  };
  EWistral::SetCurrentUser("U1", {169});
  dossier.Messages().Clear();
  repondre(nullptr);
  view->OnCommand(COuvrirPiecesView::ID_AFFAIRE);
  QCoreApplication::processEvents();
  EXPECT_FALSE(ouvert);
  EXPECT_TRUE(Shown(5805));

  EWistral::SetCurrentUser("U1", {169, 180});
  repondre(nullptr);
  view->OnCommand(COuvrirPiecesView::ID_AFFAIRE);
  EXPECT_TRUE(ouvert);
  EXPECT_EQ(DeLaPiece(fa1), (Valeurs{"", ""})) << "cancelled";
  repondre("AF1");
  view->OnCommand(COuvrirPiecesView::ID_AFFAIRE);
  EXPECT_EQ(DeLaPiece(fa1), (Valeurs{"AF1", "Visite"}));
}

TEST_F(DealAssignmentTest, TheLineCommandAsksItsRightAndACustomerWithRelations) {
  CPieceEditorApp::Get().SetTypePiece(TypePiece::kFacture);
  CFactureDoc* doc = modele->OpenDocumentFile(nullptr);
  ASSERT_NE(doc, nullptr);
  RecordPutText(R(doc->GetCopie()), CPiece::kCodeTiers, CPiece::kTailleCodeTiers, "C1");
  doc->OnEnteteModified(CFactureDoc::IDC_CODE_TIERS);
  CFactureView* vue = doc->FindView<CFactureView>();
  ASSERT_NE(vue, nullptr);
  EGrid& grille = vue->GetGrille();
  grille.Reset();
  vue->GetMsg().SetGenreSuivant(CLigne::kLigneTexte);
  ASSERT_TRUE(grille.SetFocus(0, CFactureMsg::colDesignation));
  ASSERT_TRUE(grille.BeginCellEdit());
  RecordPutText(static_cast<uint8_t*>(grille.GetBuffer()), CLigne::kDesignation, CLigne::kTailleDesignation, "A");
  vue->GetMsg().OnModifyControl(CFactureMsg::colDesignation, 0);
  ASSERT_TRUE(grille.SaveCurrent());
  ASSERT_TRUE(grille.SetFocus(0, CFactureMsg::colDesignation));
  const long line = grille.GetLine(0);
  ASSERT_GE(line, 0);
  const auto ligne = [&] {
    CLigne& lignes = *doc->GetCopie().GetLignes();
    lignes.SaveBuffer();
    Valeurs v{"?", "?"};
    if (lignes.RePos(line) >= 0)
      v = {Txt(R(lignes), CLigne::kCodeAffaire, 7), Txt(R(lignes), dict::Ligne::TexteAffaire.offset, 61)};
    lignes.RestoreBuffer();
    return v;
  };
  bool ouvert = false;
  const auto repondre = [&] {
    ouvert = false;
    QTimer::singleShot(0, [&] {
      auto* dialogue = dynamic_cast<CAffecterAffaireDlg*>(QApplication::activeModalWidget());
      ouvert = dialogue != nullptr;
      if (dialogue) Valider(*dialogue, "AF1", "Visite");
    });
  };
  const auto relations = [&](uint8_t on) {
    CClient clients;
    ASSERT_GE(clients.RePos(positionClient), 0);
    R(clients)[CClient::kRelationClient] = on;
    ASSERT_GE(clients.Update(positionClient), 0);
  };

  EWistral::SetCurrentUser("U1", {169});
  dossier.Messages().Clear();
  repondre();
  EXPECT_FALSE(vue->OnCommande(CFactureDoc::ID_AFFAIRE));
  QCoreApplication::processEvents();
  EXPECT_FALSE(ouvert);
  EXPECT_EQ(Dernier(), Texte(5805));

  EWistral::SetCurrentUser("U1", {169, 180});
  relations(0);
  repondre();
  EXPECT_FALSE(vue->OnCommande(CFactureDoc::ID_AFFAIRE));
  QCoreApplication::processEvents();
  EXPECT_FALSE(ouvert);
  EXPECT_EQ(Dernier(), Texte(CFactureDoc::IDS_SANS_RELATION_CLIENT));
  EXPECT_EQ(Messages().back().icon, EAppServices::kTaskIconWarning);
  EXPECT_EQ(ligne(), (Valeurs{"", ""}));

  relations(1);
  repondre();
  EXPECT_TRUE(vue->OnCommande(CFactureDoc::ID_AFFAIRE));
  EXPECT_TRUE(ouvert);
  EXPECT_EQ(ligne(), (Valeurs{"AF1", "Visite"}));
  EXPECT_TRUE(doc->IsModified());
}

}  // namespace

}  // namespace deal_assignment_test
