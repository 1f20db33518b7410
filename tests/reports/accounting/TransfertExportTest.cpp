// The feed of a transfer's work tables to an accounting package's writer:
// header values, accounts and journals before the entries, each entry with
// its own due date, and the refusals that write nothing.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "business/accounting/CExportComptaExpert.h"
#include "business/company/CDossier.h"
#include "business/company/CHistoTransfertsCompta.h"
#include "business/company/CInfos.h"
#include "dict/Dossier.h"
#include "reports/accounting/ExportTransfert.h"
#include "tests/reports/accounting/TransfertBench.h"

namespace {

using namespace transfert_export;

std::string Date(const EDate& d) {
  if (d.IsEmpty()) return "-";
  char text[16];
  std::snprintf(text, sizeof text, "%02d/%02d/%04d", d.GetDay(), d.GetMonth(), d.GetYear());
  return text;
}

// A writer that notes what it receives, one line a record.
class WriterEnregistreur : public CExportComptaExpert {
 public:
  WriterEnregistreur(std::vector<std::string>& log, bool termine) : m_log(log), m_termine(termine) {}
  bool FixerOption(int option, const Chaine& valeur) override {
    m_log.push_back("option " + std::to_string(option) + " " + valeur.GetString());
    return true;
  }
  bool EcrireCompte(const CompteExport& c) override {
    m_log.push_back(std::string("compte ") + c.numero + " " + c.type + " " + c.libelle);
    return true;
  }
  bool EcrireJournal(const JournalExport& j) override {
    m_log.push_back("journal " + std::string(j.code) + " " + std::to_string(j.type) + " " + j.libelle + " " + j.compte);
    return true;
  }
  bool EcrireEcriture(const EcritureExport& e) override {
    char amounts[64];
    std::snprintf(amounts, sizeof amounts, "%.4f %.4f", e.debit, e.credit);
    m_log.push_back("ecriture " + std::string(e.journal) + " " + std::to_string(e.typeJournal) + " " +
                    e.libelleJournal + " " + e.compte + " " + amounts + " " + Date(e.echeance));
    return false;  // a refused record does not stop the export
  }
  bool Terminer() override {
    m_log.push_back("fin");
    return m_termine;
  }

 private:
  std::vector<std::string>& m_log;
  bool m_termine;
};

class TransfertExport : public transfert_bench::TransfertTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(TransfertTest::SetUp());
    Societe(dict::Societe::RacineCompte8, "41");
    Societe(dict::Societe::RacineCompte7, "40");
    m_previous = SetFabriqueExportCompta([this](int kind, const Chaine& path, const EDate&, const EDate&,
                                                int& erreur) -> std::unique_ptr<CExportComptaExpert> {
      m_kinds.push_back(kind);
      m_path = path.GetString();
      if (m_refus) {
        erreur = m_refus;
        return nullptr;
      }
      return std::make_unique<WriterEnregistreur>(m_log, m_termine);
    });
  }
  void TearDown() override { SetFabriqueExportCompta(m_previous); }

  bool Exporter(int package, const ContexteTransfert* contexte = nullptr) {
    ContexteTransfert c;
    if (contexte) c = *contexte;
    c.provider = m_provider.get();
    return ExportTransferTables(c, "/tmp/export.txt", package);
  }

  EMessageRecorder m_messages;
  FabriqueExportCompta m_previous;
  std::vector<int> m_kinds;
  std::string m_path;
  std::vector<std::string> m_log;
  int m_refus = 0;
  bool m_termine = true;
};

// Without the accounting link: one account per account of the entries,
// its kind from the company's roots, and one journal per journal code, in
// key order, before the entries; each entry with its own first due date
// (none when it has none) and its amounts rounded.
TEST_F(TransfertExport, AccountsAndJournalsFromTheEntries) {
  const int32_t first = Entree("VE", "411", 120.004, 0, {{"LibelleCompte", "Client"}});
  Echeance(first, EDate(2026, 12, 31));
  Echeance(first, EDate(2027, 1, 31));
  Entree("VE", "706", 0, 120, {{"LibelleCompte", "Ventes"}});
  const int32_t purchase = Entree("AC", "401", 0, 50, {{"LibelleCompte", "Fournisseur"}});
  Echeance(purchase, EDate(2026, 2, 28));
  Entree("AC", "706", 50, 0, {{"LibelleCompte", "Ventes"}});
  EXPECT_TRUE(Exporter(1));
  EXPECT_EQ(m_kinds, (std::vector<int>{6}));
  EXPECT_EQ(m_path, "/tmp/export.txt");
  EXPECT_EQ(m_log, (std::vector<std::string>{
                       "compte 401 F Fournisseur",
                       "compte 411 C Client",
                       "compte 706 G Ventes",
                       "journal AC 0  ",
                       "journal VE 1  ",
                       "ecriture AC 0  401 0.0000 50.0000 28/02/2026",
                       "ecriture AC 0  706 50.0000 0.0000 -",
                       "ecriture VE 1  411 120.0000 0.0000 31/12/2026",
                       "ecriture VE 1  706 0.0000 120.0000 -",
                       "fin",
                   }));
  EXPECT_TRUE(m_messages.Messages().empty());
}

// With the accounting link and its dossier: the linked chart and journals
// in key order, accounts typed by the linked dossier's roots and journals
// by their own type, while each entry's journal type still comes from the
// company's codes and its journal label from the linked journals.
TEST_F(TransfertExport, AccountsAndJournalsOfTheLinkedDossier) {
  LienCompta();
  m_dossier.Add("Compte", {{"NumeroCompte", "512"}, {"Intitule", "Banque"}});
  m_dossier.Add("Compte", {{"NumeroCompte", "4110"}, {"Intitule", "Clients"}});
  m_dossier.Add("Compte", {{"NumeroCompte", "4010"}, {"Intitule", "Fournisseurs"}});
  Journal("VE", "Ventes", 4, "");
  Journal("BQ", "Banque", 3, "512");
  CDossier dossier;
  const long position =
      m_dossier.Add("Dossier", {{"CompteRacineClientsOnglet", "411"}, {"CompteRacineFournisseursOnglet", "401"}});
  Entree("VE", "4110", 10, 0);
  Entree("XX", "512", 0, 10);
  ContexteTransfert contexte;
  contexte.positionDossier = position;
  contexte.dossier = &dossier;
  EXPECT_TRUE(Exporter(2, &contexte));
  EXPECT_EQ(m_log, (std::vector<std::string>{
                       "compte 4010 F Fournisseurs",
                       "compte 4110 C Clients",
                       "compte 512 G Banque",
                       "journal BQ 3 Banque 512",
                       "journal VE 4 Ventes ",
                       "ecriture VE 1 Ventes 4110 10.0000 0.0000 -",
                       "ecriture XX 0  512 0.0000 10.0000 -",
                       "fin",
                   }));
  // Without the linked dossier's record the accounts come from the entries.
  m_log.clear();
  EXPECT_TRUE(Exporter(2));
  EXPECT_EQ(m_log.front(), "compte 4110 C ");
}

// The header values of the packages that need them.
TEST_F(TransfertExport, HeaderValues) {
  ContexteTransfert contexte;
  contexte.texte1 = "411";
  contexte.texte2 = "401";
  contexte.numero = 8;
  Societe(dict::Societe::CodeDevise, "EUR");
  // The company's name in the dossier's identity.
  CInfos infos;
  const long identity = infos.GetNextPhysical(-1);
  if (identity < 0) infos.InitBuffer();
  RecordPutText(static_cast<uint8_t*>(infos.GetBuffer()), dict::Infos::NomSociete.offset, dict::Infos::NomSociete.width,
                "Boutique");
  ASSERT_GE(identity < 0 ? infos.Insert() : infos.Update(identity), 0);
  struct Case {
    int package;
    std::vector<std::string> options;
  };
  const std::string decimals = "option 5 " + std::to_string(EAppServices::CurrentDecimals().unitPrices);
  for (const Case& c : {Case{5, {"option 7 411", "option 8 401", "option 4 8", decimals, "option 6 EUR", "fin"}},
                        Case{10, {"option 7 411", "option 8 401", "option 4 8", decimals, "option 6 EUR", "option 1 Boutique", "fin"}},
                        Case{9, {"option 1 Boutique", "fin"}}, Case{12, {"fin"}}}) {
    SCOPED_TRACE(c.package);
    m_log.clear();
    EXPECT_TRUE(Exporter(c.package, &contexte));
    EXPECT_EQ(m_log, c.options);
  }
}

// A writer that cannot be made writes nothing: a CEGID file name the
// package refuses with its own message, anything else with the file's
// path; the transfer's history is left as it was.
TEST_F(TransfertExport, WriterRefusedWritesNothing) {
  Entree("VE", "411", 10, 0);
  struct Case {
    int package, refus;
    const char* instruction;
    const char* content;
  };
  const Case cases[] = {
      {5, CExportComptaExpert::kNomFichier, "\"SIXXXXX.TRT\"", "Export"},
      {10, CExportComptaExpert::kNomFichier, "\"PGIXXXXX.TRA\"", "Export"},
      {5, CExportComptaExpert::kOuverture, "/tmp/export.txt", ""},
      {1, CExportComptaExpert::kNomFichier, "/tmp/export.txt", ""},
  };
  CHistoTransfertsCompta histo;
  const long before = histo.GetNbTotalDatas(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.package);
    m_refus = c.refus;
    m_messages.Clear();
    EXPECT_FALSE(Exporter(c.package));
    EXPECT_TRUE(m_log.empty());
    ASSERT_EQ(m_messages.Messages().size(), 1u);
    const ERecordedMessage& m = m_messages.Messages()[0];
    const std::string text = std::string(m.instruction.GetString()) + "|" + m.content.GetString();
    EXPECT_NE(text.find(c.instruction), std::string::npos) << text;
    if (*c.content) {
      EXPECT_EQ(std::string(m.content.GetString()), c.content);
    }
    EXPECT_EQ(m.icon, EAppServices::kTaskIconError);
  }
  EXPECT_EQ(histo.GetNbTotalDatas(true), before);
  // No writer installed at all: the same refusal.
  SetFabriqueExportCompta({});
  m_messages.Clear();
  EXPECT_FALSE(Exporter(1));
  ASSERT_EQ(m_messages.Messages().size(), 1u);
}

// A file the writer could not complete is a failed export.
TEST_F(TransfertExport, IncompleteFileFails) {
  Entree("VE", "411", 10, 0);
  m_termine = false;
  EXPECT_FALSE(Exporter(1));
  EXPECT_EQ(m_log.back(), "fin");
  ASSERT_EQ(m_messages.Messages().size(), 1u);
  EXPECT_NE(std::string(m_messages.Messages()[0].content.GetString()).find("/tmp/export.txt"), std::string::npos);
}

// The journal type of a code: the company's codes first, in their order,
// then the standard codes, case kept.
TEST_F(TransfertExport, JournalTypes) {
  namespace S = dict::Societe;
  uint8_t societe[S::kSize] = {};
  const std::pair<DFieldLayout, const char*> codes[] = {
      {S::CodeJournal, "ACH"},  {S::CodeJournal2, "VTE"}, {S::CodeJournal3, "BNQ"}, {S::CodeJournal4, "REC"},
      {S::CodeJournal5, "BQ"},  {S::CodeJournal6, "DIV"}, {S::CodeJournal7, "DEC"},
  };
  for (const auto& [field, code] : codes) RecordPutText(societe, field.offset, field.width, code);
  const std::pair<const char*, int> cases[] = {{"ACH", 0}, {"AC", 0}, {"VTE", 1}, {"VE", 1}, {"BQ", 2},
                                               {"CA", 2},  {"BNQ", 2}, {"DIV", 3}, {"OD", 3}, {"REC", 5},
                                               {"DEC", 5}, {"ve", 0},  {"XX", 0}};
  for (const auto& [code, type] : cases) EXPECT_EQ(TypeJournal(societe, code), type) << code;
  EXPECT_EQ(TypeJournal(nullptr, "VE"), 1);
}

}  // namespace
