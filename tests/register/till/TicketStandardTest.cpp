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
#include "framework/ketrine/DDicoHandler.h"
#include "framework/orvasse/ESchema.h"
#include "framework/quenti/SpecialZelkPath.h"
#include "register/till/ImpressionRecus.h"
#include "tests/fixtures/FrenchFormats.h"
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

  // A payment in cash, as the register stores it: its label is its kind's.
  static void Paiement(int32_t numero, double montant) {
    const long pos = T::AjouterPaiement(
        {.nature = 4, .montant = montant, .quand = T::Local(2026, 3, 10, 10, 0, 0), .numeroPiece = numero});
    GDataTable paiements(CPaiement::kTableId);
    ASSERT_GE(paiements.RePos(pos), 0);
    RecordPut<double>(T::Record(paiements), CPaiement::kMontantDevise, montant);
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

  FrenchFormats formats;
  QTemporaryDir reglagesDir;
  ScopedEnv racine{"TRALON_SETTINGS_ROOT", reglagesDir.path().toUtf8().constData()};
  TillDossier dossier;
};

// The receipt as a French shop reads it, its amounts with the dossier's
// decimals; the change prints when some was given, the amount still due
// when the payment fell short, never both.
TEST_F(TicketStandard, APaidTicketPrintsTheShopItsLinesTotalPaymentAndChange) {
  struct Cas {
    int32_t numero;
    double paye, rendu;
    const char* pied;
  };
  const Cas cas[] = {
      {12, 5, 1.65, "Esp\xE8" "ces 5,00\r\nRendu monnaie 1,65\r\n"},
      {13, 3, 0, "Esp\xE8" "ces 3,00\r\nReste \xE0 payer 0,35\r\n"},
  };
  Societe();
  for (const Cas& c : cas) {
    const long ticket = Ticket(c.numero, c.rendu, {{"Baguette", 2, 1.2}, {"Croissant", 1, 0.95}});
    Paiement(c.numero, c.paye);
    std::string texte = Imprimer(ticket);
    // The time is the print's own.
    const size_t heure = texte.find(" \xE0 ");
    ASSERT_NE(heure, std::string::npos);
    texte.replace(heure + 3, 8, "hh:mm:ss");
    EXPECT_EQ(texte, "{(Centre)}{(Gras)}Boulangerie du Port{(NonGras)}\r\n"
                     "3 quai Vert\r\n"
                     "29200 Brest\r\n"
                     "T\xE9l. 02 98 00 00 00\r\n"
                     "{(Gauche)}\r\n"
                     "Ticket 001-" + std::to_string(c.numero) + " du 10/03/2026 \xE0 hh:mm:ss\r\n"
                     "----------------------------------------\r\n"
                     "Baguette\r\n"
                     "  2,000 x 1,20 = 2,40\r\n"
                     "Croissant\r\n"
                     "  1,000 x 0,95 = 0,95\r\n"
                     "----------------------------------------\r\n"
                     "{(Gras)}TOTAL TTC 3,35 EUR{(NonGras)}\r\n" +
                         std::string(c.pied) +
                         "\r\n"
                         "{(Centre)}Merci de votre visite\r\n"
                         "\xC0 bient\xF4t !{(Gauche)}\r\n"
                         "\r\n"
                         "\r\n"
                         "{(Coupure)}")
        << c.numero;
  }
}

// A dossier whose decimals were changed in its preferences prints with
// them; a category given back its default takes the dictionary's.
TEST_F(TicketStandard, TheAmountsTakeTheDossiersDecimals) {
  struct Cas {
    int prix, montant, quantite;
    const char* ligne;
    const char* total;
  };
  const Cas cas[] = {
      {3, 1, 0, "  2 x 1,200 = 2,4\r\n", "TOTAL TTC 2,4 EUR"},
      {0, -1, 2, "  2,00 x 1 = 2,40\r\n", "TOTAL TTC 2,40 EUR"},
  };
  DDicoHandler* dico = ESchema::GetCurrent()->GetDico();
  const int avant[] = {dico->GetPrecision("Prix", 0), dico->GetPrecision("Montant", 0),
                       dico->GetPrecision("Quantit\xE9", 0)};
  int32_t numero = 20;
  for (const Cas& c : cas) {
    ASSERT_TRUE(dico->SetPrecision("Prix", c.prix));
    ASSERT_TRUE(dico->SetPrecision("Montant", c.montant));
    ASSERT_TRUE(dico->SetPrecision("Quantit\xE9", c.quantite));
    const long ticket = Ticket(++numero, 0, {{"Baguette", 2, 1.2}});
    const std::string texte = Imprimer(ticket);
    EXPECT_NE(texte.find(std::string("Baguette\r\n") + c.ligne), std::string::npos) << texte;
    EXPECT_NE(texte.find(c.total), std::string::npos) << texte;
  }
  dico->SetPrecision("Prix", avant[0]);
  dico->SetPrecision("Montant", avant[1]);
  dico->SetPrecision("Quantit\xE9", avant[2]);
}

}  // namespace ticket_standard_test
