// The sale ticket template that comes with the program, found by its
// family and name in the system templates beside the program and played
// on a paid ticket: the shop's header, each line with its quantity, price
// and amount, the total, the payment, the change, the thanks and the cut.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <string>

#include "business/company/CInfos.h"
#include "business/documents/CLigne.h"
#include "business/documents/CPaiement.h"
#include "business/documents/CPiece.h"
#include "device/CDeviceReport.h"
#include "device/CDeviceReportList.h"
#include "dict/Infos.h"
#include "dict/Ligne.h"
#include "dict/Paiement.h"
#include "framework/quenti/SpecialZelkPath.h"
#include "register/till/ImpressionRecus.h"
#include "tests/fixtures/ScopedEnv.h"
#include "tests/register/till/TillDossier.h"

namespace ticket_standard_test {

using T = TillDossier;

struct Article {
  const char* designation;
  double quantite;
  double prix;
};

class TicketStandard : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dossier.IsReady());
    SpecialZelkPath::Reset();
  }

  static void Societe() {
    GDataTable infos(CInfos::kTableId);
    const bool existe = infos.RePos(CInfos::kPosition) >= 0;
    if (!existe) infos.InitBuffer();
    uint8_t* i = T::Record(infos);
    std::strcpy(reinterpret_cast<char*>(i + dict::Infos::NomSociete.offset), "Boulangerie du Port");
    std::strcpy(reinterpret_cast<char*>(i + dict::Infos::Adresse.offset), "3 quai Vert");
    std::strcpy(reinterpret_cast<char*>(i + dict::Infos::CodePoste.offset), "29200");
    std::strcpy(reinterpret_cast<char*>(i + dict::Infos::Ville.offset), "Brest");
    std::strcpy(reinterpret_cast<char*>(i + dict::Infos::TelSociete.offset), "02 98 00 00 00");
    ASSERT_GE(existe ? infos.Update(CInfos::kPosition) : infos.Insert(), 0);
  }

  static long Ticket(int32_t numero, double rendu, std::initializer_list<Article> articles) {
    const long pos = T::AjouterTicket({.numero = numero, .quand = T::Local(2026, 3, 10, 10, 0, 0), .rendu = rendu});
    GDataTable pieces(CPiece::kTableId);
    EXPECT_GE(pieces.RePos(pos), 0);
    uint8_t* e = T::Record(pieces);
    e[CPiece::kSaisieTTC] = 1;
    EXPECT_GE(pieces.Update(pos), 0);
    GDataTable table(CLigne::kTableId);
    double position = 1;
    for (const Article& a : articles) {
      table.InitBuffer();
      uint8_t* l = T::Record(table);
      std::memcpy(l, e, CPiece::kTailleIdentite);
      RecordPut<double>(l, CLigne::kPosition, position++);
      l[CLigne::kTypeLigne] = CLigne::kLigneArticle;
      std::strcpy(reinterpret_cast<char*>(l + dict::Ligne::Designation.offset), a.designation);
      RecordPut<double>(l, CLigne::kQuantite, a.quantite);
      for (int prix : {CLigne::kPxUnitTTC, CLigne::kPxUnitHT, CLigne::kPxNetHT, CLigne::kPxNetTTC})
        RecordPut<double>(l, prix, a.prix);
      l[CLigne::kSaisieTTC] = 1;
      for (int montant : {CLigne::kMontantBrutHT, CLigne::kMontantBrutTTC, CLigne::kMontantHT, CLigne::kMontantTTC,
                          CLigne::kMontantTTCNet})
        RecordPut<double>(l, montant, a.quantite * a.prix);
      EXPECT_GE(table.Insert(), 0);
    }
    return pos;
  }

  static void Paiement(int32_t numero, double montant, const char* libelle) {
    const long pos = T::AjouterPaiement(
        {.nature = 4, .montant = montant, .quand = T::Local(2026, 3, 10, 10, 0, 0), .numeroPiece = numero});
    GDataTable paiements(CPaiement::kTableId);
    ASSERT_GE(paiements.RePos(pos), 0);
    uint8_t* p = T::Record(paiements);
    RecordPut<double>(p, CPaiement::kMontantDevise, montant);
    std::strcpy(reinterpret_cast<char*>(p + dict::Paiement::Libelle.offset), libelle);
    ASSERT_GE(paiements.Update(pos), 0);
  }

  static std::string Imprimer(long ticket) {
    const Chaine chemin = CDeviceReportList(true, true).GetModelePathName("Ticket", "Standard");
    EXPECT_FALSE(chemin.IsEmpty());
    CPiece pieces;
    EXPECT_TRUE(pieces.RePosPiece(ticket));
    SPrintTicket requete;
    requete.modelePath = chemin;
    requete.piece = &pieces;
    CDeviceReport sortie;
    sortie.Init(&requete, &PrintTicketDeviceCbk, &PrintTicketInitCbk);
    return sortie.GetResult().GetString();
  }

  QTemporaryDir reglagesDir;
  ScopedEnv racine{"TRALON_SETTINGS_ROOT", reglagesDir.path().toUtf8().constData()};
  TillDossier dossier;
};

TEST_F(TicketStandard, APaidTicketPrintsTheShopItsLinesTotalPaymentAndChange) {
  Societe();
  const long ticket = Ticket(12, 1, {{"Baguette", 2, 1}, {"Croissant", 2, 1}});
  Paiement(12, 5, "Esp\xE8" "ces");
  std::string texte = Imprimer(ticket);
  // The time is the print's own.
  const size_t heure = texte.find(" \xE0 ");
  ASSERT_NE(heure, std::string::npos);
  texte.replace(heure + 3, 8, "hh:mm:ss");
  EXPECT_EQ(texte,
            "{(Centre)}{(Gras)}Boulangerie du Port{(NonGras)}\r\n"
            "3 quai Vert\r\n"
            "29200 Brest\r\n"
            "T\xE9l. 02 98 00 00 00\r\n"
            "{(Gauche)}\r\n"
            "Ticket 001-12 du 03/10/2026 \xE0 hh:mm:ss\r\n"
            "----------------------------------------\r\n"
            "Baguette\r\n"
            "  2 x 1 = 2\r\n"
            "Croissant\r\n"
            "  2 x 1 = 2\r\n"
            "----------------------------------------\r\n"
            "{(Gras)}TOTAL TTC 4 EUR{(NonGras)}\r\n"
            "Esp\xE8" "ces 5\r\n"
            "Rendu monnaie 1\r\n"
            "\r\n"
            "{(Centre)}Merci de votre visite\r\n"
            "\xC0 bient\xF4t !{(Gauche)}\r\n"
            "\r\n"
            "\r\n"
            "{(Coupure)}");
}

}  // namespace ticket_standard_test
