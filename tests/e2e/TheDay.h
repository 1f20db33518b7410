#pragma once
// The shop's first day as one scenario: what the shop types and what the
// windows must show for it, and the steps of its two sessions, the second
// one after the program started again on the same dossier.
#include <gtest/gtest.h>

#include <QString>
#include <string>
#include <vector>

#include "tests/e2e/DocumentSteps.h"
#include "tests/e2e/FirstDay.h"
#include "tests/e2e/JournalSteps.h"

namespace e2e {

// The documents of the day: four coffees by their bar code, ten teas
// chosen in the article list (third after CAFE250 and MIEL500), everything
// at 5.5 % VAT, paid 30 % at 30 days and 70 % at 60 days end of month.
inline const e2e::documents::Lines kLignes{u"KERBRAT"_qs, u"Crêperie Kerbrat"_qs, u"3760123450010"_qs, u"4"_qs, 2,
                                    u"THE100"_qs, u"10"_qs};
// The quote's and the order's figures.
inline const e2e::documents::Figures kCommandee{
    {u"CAFE250|Café moulu 250 g|4,000|5,90|23,60|5.50"_qs.toStdString(), u"THE100|Thé vert 100 g|10,000|4,50|45,00|5.50"_qs.toStdString()},
    u"68,60"_qs,
    u"3,77"_qs,
    u"72,37 €"_qs,
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
};

// Three of the four coffees delivered; the teas, which the shop does not
// have in stock, left on order with the fourth coffee. The invoice of the
// delivery note, its VAT, its due dates and the cheque of the first one,
// after which the terms share what the cheque left.
inline const e2e::documents::Figures kChiffres{
    {u"CAFE250|Café moulu 250 g|3,000|5,90|17,70|5.50"_qs.toStdString()},
    u"17,70"_qs,
    u"0,97"_qs,
    u"18,67 €"_qs,
    {"17,70|5,50|0,97", "0,00|0,00|0,00"},
    {{"30-70", "5,60", "30"}, {"30-70", "13,07", "70"}},
    {"CHQ", "5,60", "30"},
    {{"30-70", "3,92", "21"}, {"30-70", "9,15", "49"}},
    u"5,60"_qs,
    "5,60",
    u"5,60 €"_qs,
    u"13,07 €"_qs,
};

// The coffee's stock after the day: the 12 entered, the 3 the delivery
// note took out, the one still on order.
inline const e2e::StockSummary kStockCafe{"12,000", "3,000", "9,000", "1,000", "8,000"};
// The honey's after its reception: the six received, none ordered.
inline const e2e::StockSummary kStockMiel{"6,000", "0,000", "6,000", "0,000", "6,000"};

// The order after the delivery, which took three coffees: what it still
// has to deliver.
inline const QString kCommande = u"Commande Client N° CC  1 (Document transféré en Bon de livraison N° BL 1)"_qs;
inline const std::vector<std::string> kLignesCommande{"CAFE250|4,000", "THE100|10,000"};
inline const std::vector<std::string> kReste{u"CAFE250|Café moulu 250 g|4,000|3,000|0,000|1,000"_qs.toStdString(),
                                      u"THE100|Thé vert 100 g|10,000|0,000|0,000|10,000"_qs.toStdString()};

// The delivery note, which the invoice names as its origin.
inline const QString kLivraison = u"Bon de livraison N° BL  1"_qs;

class TheDay : public FirstDay {
 protected:
  // The dossier and its records set up, the documents of the day made,
  // printed and checked.
  void FirstSession(Driver& user) {
    ASSERT_NO_FATAL_FAILURE(MakeDossier(user));
    CompleteIdentity(user);
    MakeFamily(user);
    for (const Article& article : kArticles) MakeArticle(user, article);
    EnterStock(user, kArticles[0], u"12"_qs);
    MakePaymentTerms(user);
    MakeBank(user);
    MakeSupplier(user);
    MakeRepresentative(user);
    MakeReferences(user);
    MakeCustomer(user);
    e2e::documents::QuoteOfTheDay(user, kLignes, kCommandee);
    e2e::documents::OrderFromQuote(user, kCommandee);
    e2e::documents::DeliverPart(user, {u"3"_qs, QString()});
    e2e::documents::CheckOrderRemainder(user, kCommande, kLignesCommande, kReste);
    e2e::documents::InvoiceOfTheDay(user, 6216, kLivraison, kChiffres);
    e2e::PrintInvoiceOfTheDay(user, QString::fromStdString(e2e::g_tmp.Path()));
    e2e::JournalOfTheDay(user, QString::fromStdString(e2e::g_tmp.Path()) + u"/journal.pdf"_qs, kLignes, kChiffres);
    e2e::JournalPreview(user, QString::fromStdString(e2e::g_tmp.Path()), kLignes);
    CheckArticleStock(user, kArticles[0], kStockCafe);
    // Six honeys ordered from the roaster and received.
    e2e::documents::ReceptionOfTheDay(user, u"TORREF"_qs, u"MIEL500"_qs, u"6"_qs, u"4,80"_qs,
                                      u"Bon de réception N° BR  1"_qs);
    CheckArticleStock(user, kArticles[2], kStockMiel);
    // The stock state of the month: the 9 coffees left.
    e2e::StockStateOfTheDay(user, QString::fromStdString(e2e::g_tmp.Path()) + u"/etat-stock.pdf"_qs,
                            {u"CAFE250 Café moulu 250 g 9,00"_qs, u"MIEL500 Miel de Bretagne 500 g 6,00"_qs});
    CheckCustomerBalance(user, u"13,07"_qs);
    MakeComposedArticle(user);
  }
  // After the restart: everything found as it was left.
  void SecondSession(Driver& user) {
    ASSERT_TRUE(m_korvane.App().IsDossierOpen());
    CheckIdentity(user);
    CheckFamily(user);
    CheckArticleList(user);
    for (const Article& article : kArticles) CheckArticle(user, article);
    CheckStock(user, kArticles[0], 9);
    CheckPaymentTerms(user);
    CheckBank(user);
    CheckSupplier(user);
    CheckRepresentative(user);
    CheckReferences(user);
    CheckCustomer(user);
    e2e::documents::InvoiceAfterRestart(user, kLignes, kLivraison, kChiffres);
    e2e::JournalOfTheDay(user, QString::fromStdString(e2e::g_tmp.Path()) + u"/journal-2.pdf"_qs, kLignes, kChiffres);
    CheckArticleStock(user, kArticles[0], kStockCafe);
    CheckCustomerBalance(user, u"13,07"_qs);
    CheckComposedArticle(user);
    // One coffee brought back: its credit note.
    e2e::documents::CreditNoteOfTheDay(user, kLignes.customer, u"CAFE250"_qs, u"-6,22"_qs);
  }
};

}  // namespace e2e
