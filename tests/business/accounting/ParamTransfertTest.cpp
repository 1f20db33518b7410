// The parameters of a transfer, the types it offers and what its history
// record keeps.
#include "business/accounting/ParamTransfert.h"

#include <gtest/gtest.h>

#include <cstring>

#include "dict/HistoTransfertsCompta.h"
#include "tests/business/accounting/AccountingDossier.h"

namespace param_transfert_test {

namespace h = dict::HistoTransfertsCompta;

TEST(ParamTransfert, AFreshRunIsDatedTodayAndTakesNothing) {
  EDate before;
  before.Today();
  const ParamTransfert param;
  EDate after;
  after.Today();
  for (const EDate* date : {&param.DebutExercice, &param.FinExercice, &param.DateDebTransfert, &param.DateFinTransfert})
    EXPECT_TRUE(*date == before || *date == after) << date->DateToString().GetString();
  EXPECT_FALSE(param.PrendUneSorte());
  EXPECT_FALSE(param.Centralise());
  EXPECT_FALSE(param.FacturesValidees || param.Analytique || param.Retransfert);
  EXPECT_EQ(param.TypeTransfert, 0);
  EXPECT_TRUE(param.PieceCommune().IsEmpty());

  // What the history would keep of it: no kind, no option, the type 0.
  const CHistoTransfertsCompta::Options options = param.OptionsHistorique();
  for (const uint8_t option : options.options) EXPECT_EQ(option, 0);
  for (const uint8_t option : options.options2) EXPECT_EQ(option, 0);
  EXPECT_EQ(options.type, 0);
  EXPECT_EQ(options.texte[0], 0);
}

// Each flag of the parameters lands on its own byte of the history record,
// and the common piece number's first 16 characters only under the
// register or counter-sales centralisation.
TEST(ParamTransfert, TheHistoryRecordKeepsTheFlagsAndSixteenCharactersOfThePiece) {
  AccountingDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  struct Case {
    bool caisse, comptoir, reglements;
    const char* piece;
    const char* kept;
  };
  const Case cases[] = {
      {true, false, false, "CAISSES20240305XYZ", "CAISSES20240305X"},
      {false, true, false, "CAISSES20240305XYZ", "CAISSES20240305X"},
      {false, false, true, "CAISSES20240305XYZ", ""},
      {false, false, false, "CAISSES20240305XYZ", ""},
      {true, true, false, "", ""},
  };
  for (const Case& c : cases) {
    ParamTransfert param;
    param.DateDebTransfert = EDate(2024, 2, 29);
    param.DateFinTransfert = EDate(2024, 12, 31);
    param.Achats = param.PaiementsCaisse = param.Retransfert = true;
    param.TypeTransfert = 7;
    param.CentralisationCaisse = c.caisse;
    param.CentralisationVtesComptoir = c.comptoir;
    param.CentralisationReglements = c.reglements;
    param.SetPieceCommune(c.piece);
    CHistoTransfertsCompta histo;
    ASSERT_GE(histo.NoteTransfert(param.OptionsHistorique()), 0);
    const auto* r = static_cast<const uint8_t*>(histo.GetBuffer());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(r) + h::CharactersPremierNumeroPiece.offset,
                          strnlen(reinterpret_cast<const char*>(r) + h::CharactersPremierNumeroPiece.offset,
                                  h::CharactersPremierNumeroPiece.width)),
              c.kept);
    EXPECT_EQ(r[h::ZeroValideRun.offset], 0);
    EXPECT_EQ(RecordGet<sDate>(r, h::DateDebTransfert.offset), sDate(29, 2, 2024));
    EXPECT_EQ(RecordGet<sDate>(r, h::DateFinTransfert.offset), sDate(31, 12, 2024));
    EXPECT_EQ(RecordGet<int32_t>(r, h::TypeTransfert.offset), 7);
    for (const DFieldLayout* on : {&h::Achats, &h::PaiementsCaisse, &h::Retransfert}) EXPECT_EQ(r[on->offset], 1);
    for (const DFieldLayout* off : {&h::Ventes, &h::TicketCaisse, &h::MvtCaisse, &h::PaiementsClients,
                                    &h::PaiementsFourns, &h::Analytique})
      EXPECT_EQ(r[off->offset], 0);
    EXPECT_EQ(r[h::CentralisationCaisse.offset], c.caisse ? 1 : 0);
    EXPECT_EQ(r[h::CentralisationVtesComptoir.offset], c.comptoir ? 1 : 0);
    EXPECT_EQ(r[h::CentralisationReglements.offset], c.reglements ? 1 : 0);
  }
}

TEST(ParamTransfert, TheOtherFormatsAreOfferedOnRequestAndTheLinkedDossierWhenItExists) {
  using namespace TypesTransfert;
  struct Case {
    bool etendus, lie;
    std::vector<int32_t> types;
    int32_t preselection;
  };
  const std::vector<int32_t> autres = {11, 3, 4, 5, 10, 6, 7, 9, 8};
  std::vector<int32_t> tous = {0, 1};
  tous.insert(tous.end(), autres.begin(), autres.end());
  std::vector<int32_t> tousLie = {0, 1, 2};
  tousLie.insert(tousLie.end(), autres.begin(), autres.end());
  const Case cases[] = {
      {false, false, {0, 1}, 0},
      {false, true, {0, 1, 2}, 2},
      {true, false, tous, 0},
      {true, true, tousLie, 2},
  };
  for (const Case& c : cases) {
    const Offre offre = Offerts(c.etendus, c.lie);
    EXPECT_EQ(offre.types, c.types) << c.etendus << c.lie;
    EXPECT_EQ(offre.preselection, c.preselection) << c.etendus << c.lie;
  }
  EXPECT_STREQ(Libelle(kZelkComptabilite), "Zelk Comptabilité");
  EXPECT_STREQ(Libelle(kFormatCEGIDSisco), "Format CEGID - Sisco II Cabinet Version 6.8");
  EXPECT_STREQ(Libelle(kFormatGestimum), "Format GESTIMUM");
  EXPECT_TRUE(Libelle(12).IsEmpty());
  EXPECT_TRUE(Libelle(-1).IsEmpty());
}

// The linked dossier exists with the application's link and the dossier's
// record, not with one of them alone.
TEST(ParamTransfert, TheLinkedDossierNeedsTheLinkAndItsRecord) {
  AccountingDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  const CTransfertComptable::TablesTravail none;
  EXPECT_FALSE(CTransfertComptable(none, nullptr).IsDossierComptaLie());
  dossier.App().SetLienComptaActif(true);
  EXPECT_FALSE(CTransfertComptable(none, nullptr).IsDossierComptaLie()) << "no dossier record";
  dossier.LierDossierCompta("EUR");
  CTransfertComptable run(none, nullptr);
  EXPECT_TRUE(run.IsDossierComptaLie());
  EXPECT_STREQ(run.GetDeviseDossierCompta(), "EUR");
  EXPECT_EQ(TypesTransfert::Offerts(false, run.IsDossierComptaLie()).preselection, TypesTransfert::kZelkComptabilite);
  dossier.App().SetLienComptaActif(false);
  EXPECT_FALSE(run.IsDossierComptaLie()) << "the link switched off";
}

}  // namespace param_transfert_test
