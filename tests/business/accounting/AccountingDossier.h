#pragma once
// A dossier for the accounting transfer: its company record, work tables
// on temporary files, a transfer history with the run's record, and one
// run over them; small writers of the parties, payment modes and linked
// accounting dossier the routines read.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "base/AppIdentity.h"
#include "business/accounting/CTransfertComptable.h"
#include "business/catalogue/CArticle.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CComptaTables.h"
#include "business/company/CDossier.h"
#include "business/documents/CLigne.h"
#include "business/documents/CModeRegl.h"
#include "business/documents/CPiece.h"
#include "business/parties/CClient.h"
#include "business/parties/CFourn.h"
#include "dict/Compte.h"
#include "dict/Dossier.h"
#include "tests/business/documents/DocumentsDossier.h"

class AccountingDossier : public DocumentsDossier {
 public:
  AccountingDossier() { SetAppShortName("Korvane"); }

  static void Texte(uint8_t* record, const DFieldLayout& field, const char* text) {
    RecordPutText(record, field.offset, field.width, text);
  }
  // A customer (or supplier) of that code, name and account.
  static long AddClient(const char* code, const char* name, const char* account) {
    CClient clients;
    clients.InitBuffer();
    auto* r = static_cast<uint8_t*>(clients.GetBuffer());
    Texte(r, dict::Client::Code, code);
    Texte(r, dict::Client::Nom, name);
    Texte(r, dict::Client::NoCompte, account);
    return clients.Insert();
  }
  static long AddFourn(const char* code, const char* name, const char* account) {
    CFourn fourns;
    fourns.InitBuffer();
    auto* r = static_cast<uint8_t*>(fourns.GetBuffer());
    Texte(r, dict::Fourn::Code, code);
    Texte(r, dict::Fourn::Nom, name);
    Texte(r, dict::Fourn::NoCompte, account);
    return fourns.Insert();
  }
  // An article of its own sales account.
  static long AddArticleVente(const char* code, const char* account) {
    CArticle articles;
    articles.SetReadLinks(false);
    articles.InitBuffer();
    auto* a = static_cast<uint8_t*>(articles.GetBuffer());
    std::memset(a + dict::Article::ParamA1.offset, 0, dict::Article::ParamC4.End() - dict::Article::ParamA1.offset);
    Texte(a, dict::Article::CodeArt, code);
    RecordPutText(a, dict::Article::ParamB1.offset + 32, 16, account);
    return articles.Insert();
  }
  // A stored document of C1 (F1 for a supplier invoice) in euros, validated,
  // dated `date`, of one line of 100 on ART1; `completer` may change the
  // header before it is written.
  static long AddPieceStockee(uint8_t type, const char* prefixe, int32_t numero, EDate date,
                              const std::function<void(uint8_t*)>& completer = {}) {
    CPiece pieces;
    DocumentsDossier::NouvellePiece(pieces, type, prefixe, numero);
    auto* e = static_cast<uint8_t*>(pieces.GetBuffer());
    RecordPut<EDate>(e, CPiece::kDatePiece, date);
    Texte(e, dict::Piece::CodeDevise, "EUR");
    Texte(e, dict::Piece::CodeTiers, type == TypePiece::kFactureFournisseur ? "F1" : "C1");
    RecordPut<double>(e, CPiece::kTauxDevise, 1.0);
    // The stored totals the header's figures are computed from.
    RecordPut<double>(e, dict::Piece::TotalHTBrut.offset, 100);
    RecordPut<double>(e, dict::Piece::TotalTTCBrut.offset, 100);
    e[dict::Piece::Valide.offset] = 1;
    if (completer) completer(e);
    const long position = pieces.Insert();
    EXPECT_GE(position, 0);
    CLigne lignes;
    lignes.InitBuffer();
    auto* l = static_cast<uint8_t*>(lignes.GetBuffer());
    std::memcpy(l, e, CPiece::kTailleIdentite);
    RecordPut<int32_t>(l, CLigne::kGroupe, 1);
    RecordPut<double>(l, CLigne::kPosition, 1);
    l[CLigne::kTypeLigne] = CLigne::kLigneArticle;
    RecordPutText(l, CLigne::kCodeArticle, CLigne::kTailleCodeArticle, "ART1");
    RecordPut<double>(l, CLigne::kMontantHT, 100);
    RecordPut<double>(l, CLigne::kQuantite, 1);
    EXPECT_GE(lignes.Insert(), 0);
    return position;
  }
  // The byte at `offset` of the stored record at `position` of table
  // `table`; 0xFF when the record is gone.
  static uint8_t OctetStocke(int table, long position, int offset) {
    GDataTable t(table);
    t.SetReadLinks(false);
    return t.RePos(position) == -1 ? 0xFF : static_cast<const uint8_t*>(t.GetBuffer())[offset];
  }
  // The records of the transfer history.
  static long NbHistorique() {
    CHistoTransfertsCompta histo;
    long n = 0;
    for (long p = histo.GetFirst(0); p != -1; p = histo.GetNext()) ++n;
    return n;
  }
  // A payment mode of that code whose cash account is `account`.
  static long AddModeRegl(const char* code, const char* account) {
    CModeRegl modes;
    modes.InitBuffer();
    auto* r = static_cast<uint8_t*>(modes.GetBuffer());
    Texte(r, dict::ModeRegl::Code, code);
    Texte(r, dict::ModeRegl::CompteEspeces, account);
    return modes.Insert();
  }
  // The linked accounting dossier: the application's link and the
  // dossier's record in `currency`.
  void LierDossierCompta(const char* currency) {
    App().SetLienComptaActif(true);
    CDossier dossier;
    dossier.InitBuffer();
    Texte(static_cast<uint8_t*>(dossier.GetBuffer()), dict::Dossier::CodeDevise, currency);
    ASSERT_GE(dossier.Insert(), 0);
  }
  // An account of the linked chart.
  static long AddCompte(const char* number, const char* name) {
    CCompte comptes;
    comptes.InitBuffer();
    auto* r = static_cast<uint8_t*>(comptes.GetBuffer());
    Texte(r, dict::Compte::NumeroCompte, number);
    Texte(r, dict::Compte::Intitule, name);
    return comptes.Insert();
  }
};

// A run over temporary work tables with the history record of a transfer.
class TransfertFixture : public ::testing::Test {
 public:
  using Row = std::tuple<std::string, double, double, std::string>;

 protected:
  void SetUp() override {
    ASSERT_TRUE(m_dossier.IsReady());
    ASSERT_EQ(m_ecritures.IsError(), 0);
    ParamTransfert param;
    param.DateDebTransfert = param.DateFinTransfert = EDate(2024, 3, 5);
    ASSERT_GE(m_histo.NoteTransfert(param.OptionsHistorique()), 0);
    NouvelleExecution();
  }
  // A new run (after a change of the dossier the run reads at its start).
  void NouvelleExecution() {
    m_run = std::make_unique<CTransfertComptable>(
        CTransfertComptable::TablesTravail{&m_ecritures, &m_echeances, &m_reglements, &m_analytiques}, &m_histo);
  }
  uint8_t* Societe() { return m_run->GetSociete(); }
  void SetSociete(const DFieldLayout& field, const char* text) { AccountingDossier::Texte(Societe(), field, text); }
  void SetOption(const DFieldLayout& field, bool on) { Societe()[field.offset] = on ? 1 : 0; }

  // The line of a sale dated 5 March 2024 on `account`.
  EcritureTransfert& Ligne(const char* account, double debit, double credit, const char* label = "Vente",
                           const char* currency = "EUR") {
    m_run->InitEcriture(3, sDate(5, 3, 2024), currency, nullptr, Chaine(), false, false, Chaine(), Chaine(), Chaine());
    EcritureTransfert& line = m_run->GetLigne();
    line.SetJournal("VE");
    line.SetCompte(account);
    line.SetPiece("FA1");
    line.SetLibelle(label);
    line.SetDebit(debit);
    line.SetCredit(credit);
    return line;
  }
  long Ajouter(bool forceNew = false, CTransfertComptable::ByModeRegl* map = nullptr, int kind = -1) {
    return m_run->AjouterEcriture(false, forceNew, CTransfertComptable::kLibelleGarde, kind, map);
  }

  static Row Read(const uint8_t* entry) {
    using namespace entree_compta;
    return Row(reinterpret_cast<const char*>(entry + kCompte), RecordGet<double>(entry, kDebit),
               RecordGet<double>(entry, kCredit), reinterpret_cast<const char*>(entry + kLibelle));
  }
  // The work table's entries (account, debit, credit, label) in id order.
  std::vector<Row> Entrees() {
    std::vector<Row> rows;
    CTransfert& t = m_ecritures;
    for (long p = t.GetFirst(0); p != -1; p = t.GetNext())
      rows.push_back(Read(static_cast<const uint8_t*>(t.GetBuffer()) + CTransfert::kEntree));
    return rows;
  }
  // The entries the history keeps of the run.
  std::vector<Row> Historique() {
    CEcrituresCompta links;
    links.SetRangeTransfert(m_histo.GetIdTransfert());
    std::vector<Row> rows;
    for (long p = links.GetFirst(); p != -1; p = links.GetNext()) rows.push_back(Read(links.Entree()));
    return rows;
  }

  AccountingDossier m_dossier;
  CTransfertCreateTemp m_ecritures;
  CTransEchCreateTemp m_echeances;
  CTransRegCreateTemp m_reglements;
  CTransAnaCreateTemp m_analytiques;
  CHistoTransfertsCompta m_histo;
  std::unique_ptr<CTransfertComptable> m_run;
};
