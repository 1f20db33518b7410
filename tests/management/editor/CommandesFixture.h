#pragma once
// The dossier of the delivery and reception tests: articles with their
// stock, orders of a party with their lines, what an order is left with
// (its marks, its lines' delivered quantities and quantities to carry),
// whether it is locked, and the partial dialog driven as the user types.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLineEdit>
#include <QTimer>
#include <QtTest/QTest>
#include <algorithm>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

#include "business/catalogue/CArticle.h"
#include "business/catalogue/RecordBytes.h"
#include "business/documents/CLigne.h"
#include "business/documents/CLigneComp.h"
#include "business/documents/PartyEffects.h"
#include "business/documents/TypePiece.h"
#include "data/CLock.h"
#include "dict/Ligne.h"
#include "dict/Piece.h"
#include "framework/orvasse/grid/EGrid.h"
#include "management/editor/CMarquageCommandesDlg.h"
#include "management/editor/CPartielleCommandeDlg.h"
#include "tests/business/documents/DocumentsDossier.h"
#include "tests/management/editor/EditorFixture.h"

namespace commandes_test {

inline uint8_t* R(EDataTable& t) { return static_cast<uint8_t*>(t.GetBuffer()); }
inline double D(EDataTable& t, int offset) { return RecordGet<double>(R(t), offset); }

struct Ligne {
  const char* article;  // empty: a text line
  double quantite, livree = 0;
};

// What an order is left with: its marks and, per article line, its
// delivered quantity and quantity to carry.
struct Etat {
  uint8_t pointe, partiel, evalue, livrable, cloture, partiellementLivree;
  std::vector<std::pair<double, double>> lignes;
  bool operator==(const Etat&) const = default;
};

class CommandesFixture : public EditorFixture {
 protected:
  void SetUp() override {
    EditorFixture::SetUp();
    PartyEffects::SetMajCumulsClient([](uint8_t*, bool, double, bool) { return true; });
    aujourdhui.Today();
  }
  void TearDown() override {
    PartyEffects::SetMajCumulsClient({});
    EditorFixture::TearDown();
  }

  void Article(const char* code, double stock) {
    CArticle articles;
    articles.InitBuffer();
    RecordPutText(R(articles), CArticle::kCodeArt, CArticle::kCodeArtSize, code);
    RecordPut(R(articles), CArticle::kQteEntrees, stock);
    ASSERT_GE(articles.Insert(), 0);
  }
  double Stock(const char* code, int champ) {
    CArticle articles;
    char cle[CArticle::kCodeArtSize] = {};
    std::strncpy(cle, code, sizeof cle - 1);
    EXPECT_GE(articles.GetEqual(0, cle, sizeof cle), 0);
    return D(articles, champ);
  }
  // An order of type `type` of party C1 dated `jours` days before today;
  // its position.
  long Commande(uint8_t type, const char* prefixe, int32_t numero, int jours, const std::vector<Ligne>& lignes) {
    CPiece p;
    DocumentsDossier::NouvellePiece(p, type, prefixe, numero);
    RecordPutText(R(p), CPiece::kCodeTiers, CPiece::kTailleCodeTiers, "C1");
    RecordPut<EDate>(R(p), CPiece::kDatePiece, aujourdhui - jours);
    const long pos = p.Insert();
    if (pos < 0) return pos;
    p.SetKeyRangeLignes();
    CLigne& l = *p.GetLignes();
    for (const Ligne& x : lignes) {
      l.InitBuffer();
      std::memcpy(R(l), p.GetBuffer(), CPiece::kTailleIdentite);
      l.NouveauGroupe();
      R(l)[CLigne::kTypeLigne] = *x.article ? CLigne::kLigneArticle : CLigne::kLigneTexte;
      RecordPutText(R(l), CLigne::kCodeArticle, CLigne::kTailleCodeArticle, x.article);
      RecordPut<double>(R(l), CLigne::kQuantite, x.quantite);
      RecordPut<double>(R(l), CLigne::kQteLivree, x.livree);
      if (l.Insert() < 0) return -1;
    }
    return pos;
  }
  // Gives the first line of the order at `position` a component of
  // article `article` and quantity `quantite`.
  void Composant(long position, const char* article, double quantite) {
    CPiece p;
    ASSERT_TRUE(p.RePosPiece(position));
    p.SetKeyRangeLignes();
    CLigne& l = *p.GetLignes();
    ASSERT_GE(l.GetFirst(CLigne::kCleLigne), 0);
    CLigneComp& k = *p.GetLignesComp();
    k.InitBuffer();
    std::memcpy(R(k), R(l), CLigneComp::kTailleCleLigne);
    RecordPut<int16_t>(R(k), CLigneComp::kNumComposant, 1);
    RecordPutText(R(k), CLigneComp::kCodeArticle, CLigneComp::kTailleCodeArticle, article);
    RecordPut(R(k), CLigneComp::kQuantite, quantite);
    ASSERT_GE(k.Insert(), 0);
  }
  // The first component of the first line of the order at `position`: its
  // quantity delivered and its quantity to carry.
  std::pair<double, double> LireComposant(long position) {
    CPiece p;
    p.RePosPiece(position);
    p.SetKeyRangeLignes();
    CLigne& l = *p.GetLignes();
    l.GetFirst(CLigne::kCleLigne);
    EXPECT_GE(p.GetLignesComp()->GetFirstComposant(R(l)), 0);
    return {D(*p.GetLignesComp(), CLigneComp::kQteLivree), D(*p.GetLignesComp(), CLigneComp::kQteSoldee)};
  }
  Etat Lire(long position) {
    CPiece p;
    p.SetReadLinks(false);
    EXPECT_TRUE(p.RePosPiece(position));
    const uint8_t* r = R(p);
    namespace P = dict::Piece;
    Etat e{r[P::Pointe.offset], r[P::Partiel.offset], r[P::MarqueEvalue.offset], r[P::StatutLivrable.offset],
           r[CPiece::kCloture], r[CPiece::kEtatLivraisonPartielle], {}};
    p.SetKeyRangeLignes();
    CLigne& l = *p.GetLignes();
    for (long q = l.GetFirst(CLigne::kCleLigne); q >= 0; q = l.GetNext())
      if (R(l)[CLigne::kTypeLigne] == CLigne::kLigneArticle)
        e.lignes.emplace_back(D(l, CLigne::kQteLivree), D(l, CLigne::kQteSoldee));
    return e;
  }
  bool Verrouillee(long position) {
    CPiece p;
    p.SetReadLinks(false);
    EXPECT_TRUE(p.RePosPiece(position));
    CLock verrous;
    return verrous.FindLock(R(p)) >= 0;
  }
  // Whether the message of text `id` (its %s filled with `argument`) was
  // shown.
  bool Dit(unsigned id, const Chaine& argument = Chaine()) {
    Chaine texte;
    texte.Format(Texte(id).GetString(), argument.GetString());
    return std::any_of(Messages().begin(), Messages().end(),
                       [&](const ERecordedMessage& m) { return m.instruction == texte || m.content == texte; });
  }
  // The documents of type `type`: their positions.
  static std::vector<long> Pieces(uint8_t type) {
    CPiece pieces;
    pieces.SetReadLinks(false);
    uint8_t cle[1] = {type};
    pieces.SetKeyRange(0, cle, 1, cle, 1);
    std::vector<long> positions;
    for (long p = pieces.GetFirst(0); p >= 0; p = pieces.GetNext()) positions.push_back(p);
    return positions;
  }
  // The sum of the quantities of the lines of the document at `position`.
  static double Quantite(long position) {
    CPiece note;
    EXPECT_TRUE(note.RePosPiece(position));
    note.SetKeyRangeLignes();
    double quantite = 0;
    for (long q = note.GetLignes()->GetFirst(CLigne::kCleLigne); q >= 0; q = note.GetLignes()->GetNext())
      quantite += D(*note.GetLignes(), CLigne::kQuantite);
    return quantite;
  }
  // Runs the dialog on `commandes` (empty: the period), `etapes` inside
  // its loop, then closes it as the user would.
  template <class Dialogue, class... Autres>
  void Executer(Dialogue& dialogue, const std::vector<PieceIdentite>& commandes, bool pointerTout,
                const std::function<void()>& etapes, Autres... autres) {
    QTimer::singleShot(0, &dialogue, [&] {
      // What the opening posted runs first.
      QCoreApplication::processEvents();
      etapes();
      dialogue.OnCommande(CMarquageCommandesDlg::IDC_FERMER);
    });
    dialogue.DoModalCommandes(&commandes, pointerTout, autres...);
  }
  // The positions of the grid's rows, in order.
  static std::vector<long> Lignes(CMarquageCommandesDlg& dialogue) {
    std::vector<long> lignes;
    for (int row = 0; row < dialogue.GetGrille().GetNbRows(); ++row) lignes.push_back(dialogue.GetGrille().GetLine(row));
    return lignes;
  }
  // Types `texte` as the quantity to carry of row `row` and leaves the
  // line.
  static void Saisir(CPartielleCommandeDlg& partielle, int row, const char* texte) {
    EGrid& grille = partielle.GetGrille();
    ASSERT_TRUE(grille.SetFocus(row, dict::Ligne::QteSoldee.id));
    ASSERT_TRUE(grille.EditCurrent());
    auto* edition = qobject_cast<QLineEdit*>(grille.GetEditor());
    ASSERT_NE(edition, nullptr);
    edition->selectAll();
    QTest::keyClicks(edition, texte);
    ASSERT_TRUE(grille.SaveCurrent());
  }
  // The partial dialog answers with these quantities, row by row, then OK
  // (or Cancel).
  template <class Dialogue>
  static std::function<int(Dialogue&)> Partielle(std::vector<const char*> quantites, bool ok = true) {
    return [quantites, ok](Dialogue& partielle) {
      partielle.show();
      for (size_t i = 0; i < quantites.size(); ++i)
        if (*quantites[i]) Saisir(partielle, static_cast<int>(i), quantites[i]);
      if (ok) partielle.accept();
      else partielle.reject();
      return partielle.result();
    };
  }

  EDate aujourdhui;
};

}  // namespace commandes_test
