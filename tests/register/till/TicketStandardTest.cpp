// The ticket templates that come with the program, found by their family
// and name in the system templates beside the program: the sale ticket
// played on a paid ticket (the shop's header, each line with its quantity,
// price and amount, the total, the payment, the change, the thanks and the
// cut), and the ticket on hold, the exchange ticket, the reserved articles,
// the coupon and the cheque, each played on a small ticket.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <functional>
#include <string>

#include "business/company/CInfos.h"
#include "business/parties/CClient.h"
#include "business/parties/CCouponSupp.h"
#include "business/documents/CLigne.h"
#include "business/documents/CPaiement.h"
#include "business/documents/CPiece.h"
#include "device/CDeviceReport.h"
#include "device/CDeviceReportList.h"
#include "dict/Client.h"
#include "dict/Infos.h"
#include "dict/Ligne.h"
#include "dict/ReservArt.h"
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
    std::strcpy(reinterpret_cast<char*>(i + dict::Infos::Siret.offset), "12345678900012");
    std::strcpy(reinterpret_cast<char*>(i + dict::Infos::SirenCleCodePays.offset), "FR40123456789");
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

  static std::string Imprimer(long ticket) { return Imprimer("Ticket", ticket, &PrintTicketDeviceCbk, &PrintTicketInitCbk); }

  // Ticket `ticket` (none: -1) played on the delivered template of
  // `famille`, with `preparer` completing the request.
  static std::string Imprimer(const char* famille, long ticket, DeviceReportCallback jouer, DeviceReportCallback init,
                              const std::function<void(SPrintTicket&)>& preparer = {}) {
    const Chaine chemin = CDeviceReportList(true, true).GetModelePathName(famille, "Standard");
    EXPECT_FALSE(chemin.IsEmpty()) << famille;
    CPiece pieces;
    if (ticket >= 0) { EXPECT_TRUE(pieces.RePosPiece(ticket)); }
    SPrintTicket requete;
    requete.modelePath = chemin;
    if (ticket >= 0) requete.piece = &pieces;
    if (preparer) preparer(requete);
    CDeviceReport sortie;
    sortie.Init(&requete, jouer, init);
    return sortie.GetResult().GetString();
  }
  // The time a print shows, replaced: it is the print's own.
  static std::string SansHeure(std::string texte) {
    const size_t heure = texte.find(" \xE0 ");
    if (heure != std::string::npos) texte.replace(heure + 3, 8, "hh:mm:ss");
    return texte;
  }
  static constexpr const char* kEntete =
      "{(Centre)}{(Gras)}Boulangerie du Port{(NonGras)}\r\n"
      "3 quai Vert\r\n"
      "29200 Brest\r\n"
      "{(Gauche)}\r\n";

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
                     "SIRET 12345678900012\r\n"
                     "TVA intracom. FR40123456789\r\n"
                     "{(Gauche)}\r\n"
                     "Ticket 001-" + std::to_string(c.numero) + " du 10/03/2026 \xE0 hh:mm:ss\r\n"
                     "\r\n"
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

// A ticket of two VAT rates prints each rate with its base and its tax
// above the total tax; the named customer prints under the ticket's number.
TEST_F(TicketStandard, TwoRatesPrintEachWithItsBaseAndTheCustomerByName) {
  Societe();
  const long ticket = Ticket(14, 0, {{"Baguette", 2, 1.2}, {"Vin", 1, 6}});
  {
    GDataTable lignes(CLigne::kTableId);
    int code = 1;
    for (long p = lignes.GetFirst(); p >= 0; p = lignes.GetNext()) {
      T::Record(lignes)[CLigne::kCodeTVA] = uint8_t(code++);
      ASSERT_GE(lignes.Update(p), 0);
    }
    GDataTable clients(CClient::kTableId);
    clients.InitBuffer();
    std::strcpy(reinterpret_cast<char*>(T::Record(clients) + dict::Client::Code.offset), "DUR001");
    std::strcpy(reinterpret_cast<char*>(T::Record(clients) + dict::Client::Nom.offset), "Durand Anne");
    ASSERT_GE(clients.Insert(), 0);
    GDataTable pieces(CPiece::kTableId);
    ASSERT_GE(pieces.RePos(ticket), 0);
    std::strcpy(reinterpret_cast<char*>(T::Record(pieces) + CPiece::kCodeTiers), "DUR001");
    ASSERT_GE(pieces.Update(ticket), 0);
  }
  Paiement(14, 8.4);
  const std::string texte = SansHeure(Imprimer(ticket));
  EXPECT_NE(texte.find("Ticket 001-14 du 10/03/2026 \xE0 hh:mm:ss\r\nDurand Anne\r\n"), std::string::npos) << texte;
  EXPECT_NE(texte.find("{(Gras)}TOTAL TTC 9,48 EUR{(NonGras)}\r\n"
                       "Taux      Base HT        TVA\r\n"
                       "20,00 %    2,40    0,48\r\n"
                       "10,00 %    6,00    0,60\r\n"
                       "  dont TVA 1,08\r\n"),
            std::string::npos)
      << texte;
}

// A line given back (its quantity below zero) starts with "Retour"; the
// lines sold beside it print as they are.
TEST_F(TicketStandard, AReturnedLinePrintsRetourBeforeItsName) {
  Societe();
  const long ticket = Ticket(15, 0, {{"Baguette", 2, 1.2}, {"Croissant", -1, 0.95}});
  Paiement(15, 1.45);
  const std::string texte = Imprimer(ticket);
  EXPECT_NE(texte.find("----------------------------------------\r\n"
                       "Baguette\r\n"
                       "  2,000 x 1,20 = 2,40\r\n"
                       "Retour Croissant\r\n"
                       "  -1,000 x 0,95 = -0,95\r\n"
                       "----------------------------------------\r\n"),
            std::string::npos)
      << texte;
  EXPECT_EQ(texte.find("Retour Baguette"), std::string::npos) << texte;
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

// A ticket put on hold: its lines with their prices and amounts, its total,
// and what is left to do with it.
TEST_F(TicketStandard, TheHeldTicketPrintsItsLinesAndTotalToPayLater) {
  Societe();
  const long ticket = Ticket(40, 0, {{"Baguette", 2, 1.2}, {"Croissant", 1, 0.95}});
  {
    // Held, the ticket keeps its totals as they were reckoned (here without
    // tax): the print reckons nothing again.
    GDataTable pieces(CPiece::kTableId);
    ASSERT_GE(pieces.RePos(ticket), 0);
    RecordPut<double>(T::Record(pieces), CPiece::kTotalHTBrut, 3.35);
    ASSERT_GE(pieces.Update(ticket), 0);
  }
  EXPECT_EQ(SansHeure(Imprimer("Ticket en attente", ticket, &PrintTicketAttenteDeviceCbk, &PrintTicketAttenteInitCbk)),
            std::string(kEntete) +
                "{(Gras)}TICKET EN ATTENTE{(NonGras)}\r\n"
                "Ticket 001-40 du 10/03/2026 \xE0 hh:mm:ss\r\n"
                "----------------------------------------\r\n"
                "Baguette\r\n"
                "  2,000 x 1,20\r\n"
                "  = 2,40\r\n"
                "Croissant\r\n"
                "  1,000 x 0,95\r\n"
                "  = 0,95\r\n"
                "----------------------------------------\r\n"
                "{(Gras)}TOTAL TTC 3,35 EUR{(NonGras)}\r\n"
                "\r\n"
                "{(Centre)}A r\xE9gler en caisse{(Gauche)}\r\n"
                "\r\n"
                "\r\n"
                "{(Coupure)}");
}

// The exchange ticket names what was bought, without a price.
TEST_F(TicketStandard, TheExchangeTicketListsTheArticlesWithoutPrices) {
  Societe();
  const long ticket = Ticket(41, 0, {{"Baguette", 2, 1.2}, {"Croissant", 1, 0.95}});
  const std::string texte = Imprimer("Ticket echange", ticket, &PrintTicketEchangeDeviceCbk, &PrintTicketInitCbk);
  EXPECT_EQ(texte, std::string(kEntete) +
                       "{(Gras)}TICKET D'ECHANGE{(NonGras)}\r\n"
                       "Ticket 001-41 du 10/03/2026\r\n"
                       "----------------------------------------\r\n"
                       "2,000 x Baguette\r\n"
                       "1,000 x Croissant\r\n"
                       "----------------------------------------\r\n"
                       "{(Centre)}Echange possible sur pr\xE9sentation\r\n"
                       "de ce ticket{(Gauche)}\r\n"
                       "\r\n"
                       "\r\n"
                       "{(Coupure)}");
}

// The reserved articles of a ticket: its reserved lines only, their
// quantity, and the note of the articles to collect once the ticket
// holds reservations.
TEST_F(TicketStandard, TheReservationsTicketPrintsTheReservedLinesOnly) {
  Societe();
  const long ticket = Ticket(42, 0, {{"Baguette", 2, 1.2}, {"G\xE2teau", 1, 18}, {"Tarte", 1, 12.5}});
  {
    GDataTable lignes(CLigne::kTableId);
    for (long p = lignes.GetFirst(0); p >= 0; p = lignes.GetNext()) {
      uint8_t* l = T::Record(lignes);
      if (RecordGet<int32_t>(l, dict::Ligne::NumPiece.offset) != 42 ||
          std::strcmp(reinterpret_cast<const char*>(l + dict::Ligne::Designation.offset), "Baguette") == 0)
        continue;
      l[CLigne::kTypeLigneTicket] = 3;  // reserved in the ticket
      ASSERT_GE(lignes.Update(p), 0);
    }
  }
  const std::string debut = std::string(kEntete) +
                            "{(Gras)}ARTICLES RESERVES{(NonGras)}\r\n"
                            "Ticket 001-42 du 10/03/2026\r\n"
                            "----------------------------------------\r\n"
                            "G\xE2teau\r\n"
                            "  1,000 x 18,00 = 18,00\r\n"
                            "Tarte\r\n"
                            "  1,000 x 12,50 = 12,50\r\n"
                            "----------------------------------------\r\n"
                            "Quantit\xE9 r\xE9serv\xE9" "e 2,000\r\n";
  const std::string fin = "\r\n\r\n{(Coupure)}";
  const auto jouer = [&] {
    return Imprimer("Ticket Reservations", ticket, &PrintTicketReservationsDeviceCbk, &PrintTicketInitCbk);
  };
  EXPECT_EQ(jouer(), debut + fin);
  GDataTable reservations(dict::ReservArt::kTableId);
  reservations.InitBuffer();
  uint8_t* r = T::Record(reservations);
  std::strcpy(reinterpret_cast<char*>(r + dict::ReservArt::CodeArticle.offset), "GATEAU");
  std::strcpy(reinterpret_cast<char*>(r + dict::ReservArt::PrefixeTicket.offset), "001");
  RecordPut<int32_t>(r, dict::ReservArt::NumeroTicket.offset, 42);
  RecordPut<double>(r, dict::ReservArt::Quantite.offset, 1);
  ASSERT_GE(reservations.Insert(), 0);
  EXPECT_EQ(jouer(), debut + "Articles \xE0 retirer en magasin\r\n" + fin);
}

// A coupon: its title, then each of its texts that is not empty.
TEST_F(TicketStandard, TheCouponPrintsItsTitleAndItsTexts) {
  Societe();
  const struct {
    const char *code, *texte2, *milieu;
  } cas[] = {
      {"C1", "Valable un mois", "-10 % sur la prochaine tarte\r\nValable un mois\r\n"},
      {"C2", "", "-10 % sur la prochaine tarte\r\n"},
  };
  for (const auto& c : cas) {
    CCouponSupp coupons;
    coupons.InitBuffer();
    uint8_t* r = T::Record(coupons);
    std::strcpy(reinterpret_cast<char*>(r + CCouponSupp::kCodeCoupon), c.code);
    std::strcpy(reinterpret_cast<char*>(r + dict::CouponSupp::Libelle.offset), "Offre fid\xE9lit\xE9");
    std::strcpy(reinterpret_cast<char*>(r + CCouponSupp::kTexte1), "-10 % sur la prochaine tarte");
    std::strcpy(reinterpret_cast<char*>(r + CCouponSupp::kTexte2), c.texte2);
    const long position = coupons.Insert();
    ASSERT_GE(position, 0);
    const std::string texte = Imprimer("Ticket coupon", -1, &PrintCouponDeviceCbk, &PrintCouponInitCbk,
                                       [&](SPrintTicket& requete) { requete.positionCoupon = position; });
    EXPECT_EQ(texte, std::string("{(Centre)}{(Gras)}Boulangerie du Port{(NonGras)}\r\n"
                                 "Offre fid\xE9lit\xE9{(Gauche)}\r\n"
                                 "----------------------------------------\r\n") +
                         c.milieu +
                         "----------------------------------------\r\n"
                         "\r\n"
                         "\r\n"
                         "{(Coupure)}")
        << c.code;
  }
}

// The cheque filled in by the printer: its amount, the shop it is made out
// to, the place and the date.
TEST_F(TicketStandard, TheChequeCarriesItsAmountTheShopThePlaceAndTheDate) {
  Societe();
  const long ticket = Ticket(43, 0, {{"G\xE2teau", 1, 18}});
  const long paiement = T::AjouterPaiement(
      {.nature = 0, .montant = 18, .quand = T::Local(2026, 3, 10, 10, 0, 0), .numeroPiece = 43});
  ASSERT_GE(paiement, 0);
  const std::string texte = Imprimer("Ch\xE8que", ticket, &PrintChequeDeviceCbk, &PrintChequeInitCbk,
                                     [&](SPrintTicket& requete) {
                                       requete.piece->SetKeyRangePaiements();
                                       ASSERT_GE(requete.piece->GetPaiements()->RePos(paiement), 0);
                                     });
  EXPECT_EQ(texte, "18,00 EUR\r\nBoulangerie du Port\r\nBrest, le 10/03/2026");
}

}  // namespace ticket_standard_test
