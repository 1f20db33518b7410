// The sales list's document table and rows: the three-state filters of the
// "Filtres" group, each on the types it concerns, and the pictures of the
// currency, printed and validated columns.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "business/catalogue/RecordBytes.h"
#include "business/company/CSociete.h"
#include "business/documents/CPiece.h"
#include "business/documents/TypePiece.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/ketrine/DVariable.h"
#include "management/editor/CGridDataPieceVente.h"
#include "ui/browse/COpenPiece.h"
#include "tests/management/editor/EditorFixture.h"

namespace {

struct Header {
  std::vector<uint8_t> r = std::vector<uint8_t>(CPiece::kTailleRecord, 0);
  explicit Header(uint8_t type) { r[CPiece::kTypePiece] = type; }
  Header& Set(int offset, uint8_t value) {
    r[offset] = value;
    return *this;
  }
  Header& Amount(int offset, double value) {
    RecordPut<double>(r.data(), offset, value);
    return *this;
  }
  Header& Currency(const char* code) {
    std::strcpy(reinterpret_cast<char*>(r.data() + CPiece::kCodeDevise), code);
    return *this;
  }
};

TEST(SalesListFilters, EachStateKeepsOrLeavesOutTheDocumentsOfItsTypes) {
  using F = SFiltresPieceVente;
  const int imprime = dict::Piece::Imprime.offset;
  struct Case {
    const char* name;
    Header header;
    void (*set)(F&, int);
    bool with1, with2;  // passes with the state at 1, at 2
  } cases[] = {
      {"printed quote", Header(20).Set(imprime, 1), [](F& f, int s) { f.imprime = s; }, true, false},
      {"unprinted quote", Header(20), [](F& f, int s) { f.imprime = s; }, false, true},
      {"transferred order", Header(21).Set(CPiece::kCloture, 1), [](F& f, int s) { f.transfere = s; }, true, false},
      {"down-payment never transferred", Header(19), [](F& f, int s) { f.transfere = s; }, true, true},
      {"invoice open on due dates", Header(23).Amount(CPiece::kResteAPayer, 0).Amount(CPiece::kResteEcheances, 5),
       [](F& f, int s) { f.regle = s; }, false, true},
      {"settled delivery note", Header(22).Amount(CPiece::kResteEcheances, 5), [](F& f, int s) { f.regle = s; }, true,
       false},
      {"credit note", Header(23).Amount(CPiece::kTotalHTBrut, -10), [](F& f, int s) { f.avoir = s; }, true, false},
      {"order and credit notes", Header(21).Amount(CPiece::kTotalHTBrut, -10), [](F& f, int s) { f.avoir = s; }, true,
       true},
      {"validated invoice", Header(23).Set(CPiece::kValide, 1), [](F& f, int s) { f.valide = s; }, true, false},
      {"validated quote", Header(20).Set(CPiece::kValide, 1), [](F& f, int s) { f.valide = s; }, true, true},
      {"order partly delivered", Header(21).Set(CPiece::kEtatLivraisonPartielle, 1), [](F& f, int s) { f.partiel = s; },
       true, false},
      {"delivery note partly", Header(22).Set(CPiece::kEtatLivraisonPartielle, 1), [](F& f, int s) { f.partiel = s; },
       true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    F f;
    EXPECT_TRUE(COpenPiece::PasseFiltres(c.header.r.data(), f));
    c.set(f, 1);
    EXPECT_EQ(COpenPiece::PasseFiltres(c.header.r.data(), f), c.with1);
    c.set(f, 2);
    EXPECT_EQ(COpenPiece::PasseFiltres(c.header.r.data(), f), c.with2);
  }
}

TEST(SalesListFilters, CurrencyQuoteStatusAndTicketsTurnedIntoInvoices) {
  SFiltresPieceVente f;
  EXPECT_FALSE(f.IsSet());
  f.deviseChoisie = 2;
  f.codeDevise = "USD";
  EXPECT_TRUE(f.IsSet());
  EXPECT_TRUE(COpenPiece::PasseFiltres(Header(20).Currency("USD").r.data(), f));
  EXPECT_FALSE(COpenPiece::PasseFiltres(Header(20).Currency("US").r.data(), f));
  EXPECT_FALSE(COpenPiece::PasseFiltres(Header(20).Currency("EUR").r.data(), f));

  SFiltresPieceVente devis;
  devis.etatDevisChoisi = 3;
  devis.etatDevis = 2;
  EXPECT_TRUE(COpenPiece::PasseFiltres(Header(20).Set(CPiece::kEtatDevis, 2).r.data(), devis));
  EXPECT_FALSE(COpenPiece::PasseFiltres(Header(20).r.data(), devis));
  EXPECT_TRUE(COpenPiece::PasseFiltres(Header(21).r.data(), devis));  // quotes only

  // Once filtered, a ticket turned into an invoice is always left out.
  const SFiltresPieceVente none;
  EXPECT_FALSE(COpenPiece::PasseFiltres(Header(24).Set(CPiece::kTypeTransfert, 23).r.data(), none));
  EXPECT_TRUE(COpenPiece::PasseFiltres(Header(24).Set(CPiece::kTypeTransfert, 22).r.data(), none));
}

class SalesListPictures : public EditorFixture {};

TEST_F(SalesListPictures, PicturesFollowTheHeader) {
  std::strcpy(reinterpret_cast<char*>(dossier.SocieteRecord() + CSociete::kCodeDevise), "EUR");
  using G = CGridDataPieceVente;
  struct Case {
    Header header;
    uint32_t field;
    int picture;
  } cases[] = {
      {Header(23).Currency("EUR"), G::kChampDevise, 0},
      {Header(23).Currency("USD"), G::kChampDevise, G::kPictureDevise},
      {Header(23).Set(dict::Piece::Imprime.offset, 1), G::kChampImprime, G::kPictureImprime},
      {Header(23), G::kChampImprime, 0},
      {Header(23).Set(CPiece::kValide, 1), G::kChampValide, G::kPictureValide},
      {Header(23).Set(CPiece::kValide, 1), 17417, 0},
      {Header(24).Set(dict::Piece::OrigineCaisse.offset, 1), G::kChampCaisse, G::kPictureCaisse},
      {Header(24), G::kChampCaisse, 0},
      {Header(24).Set(dict::Piece::OrigineCaisse.offset, 1), G::kChampImprime, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(G::PictureFor(c.field, c.header.r.data()), c.picture) << c.field;
  // Each of the four columns carries a picture, on the purchase list too
  // but for the validation.
  G ventes, achats;
  achats.SetValidation(false);
  CPiece pieces;
  for (const uint32_t field : {G::kChampDevise, G::kChampImprime, G::kChampCaisse, G::kChampValide}) {
    CGridCol column;
    column.variable = pieces.GetRubric()->FindVariable(field);
    ASSERT_NE(column.variable, nullptr) << field;
    EXPECT_TRUE(ventes.HasCellPicture(column)) << field;
    EXPECT_EQ(achats.HasCellPicture(column), field != G::kChampValide) << field;
  }
}

}  // namespace
