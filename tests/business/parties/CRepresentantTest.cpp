#include "business/parties/CRepresentant.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "business/company/CDeptCom.h"
#include "business/documents/TypePiece.h"
#include "business/parties/CFormule.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/wistral/ERightsUser.h"
#include "framework/wistral/EWistral.h"
#include "tests/business/documents/DocumentsDossier.h"
#include "tests/business/parties/PartiesDossier.h"

namespace {

QWidget* Window(void* anything) { return reinterpret_cast<QWidget*>(anything); }

long AddRepresentant(CRepresentant& reps, const char* code, const char* nom, int16_t etat = 0,
                     const char* prenom = "") {
  reps.InitBuffer();
  auto* r = reinterpret_cast<char*>(reps.Record());
  std::strcpy(r + CRepresentant::kCode, code);
  std::strcpy(r + CRepresentant::kNom, nom);
  std::strcpy(r + CRepresentant::kPrenom, prenom);
  RecordPut<int16_t>(reps.Record(), CRepresentant::kEtat, etat);
  return reps.Insert();
}

long AddFormule(const char* code, int base = CFormule::baseCA) {
  CFormule formules;
  formules.InitBuffer();
  std::strcpy(reinterpret_cast<char*>(formules.Record()), code);
  formules.Record()[CFormule::kBaseCalcul] = static_cast<uint8_t>(base);
  return formules.Insert();
}

// The codes a walk of the table gives.
std::vector<std::string> Codes(CRepresentant& reps) {
  std::vector<std::string> codes;
  for (long pos = reps.GetFirst(0); pos >= 0; pos = reps.GetNext())
    codes.emplace_back(reinterpret_cast<const char*>(reps.Record()));
  return codes;
}

// A table without the representative every new dossier has.
void SansRepresentants() {
  CRepresentant reps;
  reps.DeleteLoop();
}

// The register's table, its weekday chosen.
class CRepresentantCaisse : public CRepresentant {
 public:
  explicit CRepresentantCaisse(int jour) { SetJourSemaine(jour); }
};

// An administrator for the time of a test, the system user after it.
struct Utilisateur {
  Utilisateur(const char* code, bool admin) { EWistral::SetCurrentUser(code, {55, 1}, admin); }
  ~Utilisateur() { EWistral::ResetCurrentUser(); }
};

}  // namespace

TEST(CRepresentant, NewRepresentativeWorksEveryDayAndIsActive) {
  PartiesDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  CRepresentant reps;
  ASSERT_GE(AddRepresentant(reps, "R1", "Martin"), 0);
  ASSERT_GE(reps.GetEqual(0, "R1", 7), 0);
  for (int day = 0; day < 7; ++day) EXPECT_EQ(reps.Record()[CRepresentant::kJoursActivite + day], 1) << day;
  EXPECT_EQ(RecordGet<int16_t>(reps.Record(), CRepresentant::kEtat), 0);
  EXPECT_EQ(RecordGet<int32_t>(reps.Record(), CRepresentant::kEntier1059), 2);
}

TEST(CRepresentant, AttachedFilterByCodeStateAndName) {
  PartiesDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  SansRepresentants();
  CRepresentant reps;
  ASSERT_GE(AddRepresentant(reps, "A1", "Durand"), 0);
  ASSERT_GE(AddRepresentant(reps, "B2", "Martin"), 0);
  ASSERT_GE(AddRepresentant(reps, "C3", "Moreau", CRepresentant::etatInactif), 0);
  ASSERT_GE(AddRepresentant(reps, "D4", "bernard"), 0);
  ASSERT_GE(AddRepresentant(reps, "E5", "Dupont"), 0);
  struct Case {
    const char *codeDe, *codeA, *nomDe, *nomA;
    int16_t etat;
    std::vector<std::string> codes;
  };
  const Case cases[] = {
      {"", "", "", "", CRepresentant::etatTous, {"A1", "B2", "C3", "D4", "E5"}},
      {"b2", "d4", "", "", CRepresentant::etatTous, {"B2", "C3", "D4"}},  // bounds included, case ignored
      {"", "", "", "", CRepresentant::etatInactif, {"C3"}},
      {"", "C3", "", "", CRepresentant::etatActif, {"A1", "B2"}},
      {"", "", "d", "durand", CRepresentant::etatTous, {"A1", "E5"}},  // upper bound included, case ignored
      {"", "", "B", "D", CRepresentant::etatTous, {"D4"}},       // "bernard" lies in B..D without case
      // From after to: swapped and compared with case: "Dupont" to "M" keeps
      // Durand, Dupont; "Martin" sorts after "M", "bernard" after both.
      {"", "", "M", "D", CRepresentant::etatTous, {"A1", "E5"}},
  };
  for (const Case& c : cases) {
    RepresentantFilter f = {};
    std::strcpy(f.codeDe, c.codeDe);
    std::strcpy(f.codeA, c.codeA);
    std::strcpy(f.nomDe, c.nomDe);
    std::strcpy(f.nomA, c.nomA);
    f.etat = c.etat;
    reps.SetFiltre(&f);
    EXPECT_EQ(Codes(reps), c.codes) << c.codeDe << "-" << c.codeA << " " << c.nomDe << "-" << c.nomA;
  }
  reps.SetFiltre(nullptr);
}

TEST(CRepresentant, FilterModesOfSelectionHandheldAndFormulas) {
  PartiesDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  SansRepresentants();
  CRepresentant reps;
  ASSERT_GE(AddRepresentant(reps, "A1", "Actif"), 0);
  ASSERT_GE(AddRepresentant(reps, "B2", "Inactif", CRepresentant::etatInactif), 0);
  reps.InitBuffer();
  std::strcpy(reinterpret_cast<char*>(reps.Record()), "C3");
  reps.Record()[CRepresentant::kAccesInterdit] = 1;
  reps.Record()[CRepresentant::kDisponiblePDA] = 1;
  ASSERT_GE(reps.Insert(), 0);
  ASSERT_GE(AddFormule("A1"), 0);
  ASSERT_GE(AddFormule("A1"), 0);  // several formulas per representative
  ASSERT_GE(AddFormule("C3"), 0);

  reps.SetFilter(nullptr, CRepresentant::filtreSelection);
  EXPECT_EQ(Codes(reps), std::vector<std::string>{"A1"});
  reps.SetFilter(nullptr, CRepresentant::filtrePDA);
  EXPECT_EQ(Codes(reps), std::vector<std::string>{"C3"});
  // The representatives whose formulas can be copied to A1: never A1.
  char courant[] = "A1";
  reps.SetFilter(courant, CRepresentant::filtreAvecFormules);
  EXPECT_EQ(Codes(reps), std::vector<std::string>{"C3"});
  char aucun[] = "";
  reps.SetFilter(aucun, CRepresentant::filtreAvecFormules);
  EXPECT_EQ(Codes(reps), (std::vector<std::string>{"A1", "C3"}));
}

TEST(CRepresentant, RegisterOffersOnlyTheSalespeopleOfTheDay) {
  PartiesDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  SansRepresentants();
  dossier.App().SetFrontOffice(true);
  {
    CRepresentant reps;
    ASSERT_GE(AddRepresentant(reps, "A1", "Semaine"), 0);
    reps.InitBuffer();
    std::strcpy(reinterpret_cast<char*>(reps.Record()), "B2");
    reps.Record()[CRepresentant::kJoursActivite + 6] = 0;  // not on Sunday
    ASSERT_GE(reps.Insert(), 0);
    reps.InitBuffer();
    std::strcpy(reinterpret_cast<char*>(reps.Record()), "C3");
    std::strcpy(reinterpret_cast<char*>(reps.Record()) + CRepresentant::kNom, "Interdit");
    std::strcpy(reinterpret_cast<char*>(reps.Record()) + CRepresentant::kPrenom, "Paul");
    reps.Record()[CRepresentant::kAccesInterdit] = 1;
    ASSERT_GE(reps.Insert(), 0);

    // 2026-12-20 is a Sunday, the 21st a Monday.
    ASSERT_GE(reps.GetEqual(0, "B2", 7), 0);
    EXPECT_FALSE(reps.EstDisponibleAujourdhui(EDate(2026, 12, 20)));
    EXPECT_TRUE(reps.EstDisponibleAujourdhui(EDate(2026, 12, 21)));
    ASSERT_GE(reps.GetEqual(0, "C3", 7), 0);
    EXPECT_FALSE(reps.EstDisponibleAujourdhui(EDate(2026, 12, 21)));
    EXPECT_EQ(std::string(reps.GetTexteAccesRefuse().GetString()),
              "Paul Interdit n'est pas autorisé(e) à accéder au dossier.");
  }
  CRepresentantCaisse dimanche(6), lundi(0), horsSemaine(7);
  dimanche.SetFilter(nullptr, CRepresentant::filtreSelection);
  EXPECT_EQ(Codes(dimanche), std::vector<std::string>{"A1"});
  lundi.SetFilter(nullptr, CRepresentant::filtreSelection);
  EXPECT_EQ(Codes(lundi), (std::vector<std::string>{"A1", "B2"}));
  horsSemaine.SetFilter(nullptr, CRepresentant::filtreSelection);
  EXPECT_EQ(Codes(horsSemaine), (std::vector<std::string>{"A1", "B2"}));
  // Mode 4 keeps the back office's test.
  dimanche.SetFilter(nullptr, CRepresentant::filtreSelectionCaisse);
  EXPECT_EQ(Codes(dimanche), (std::vector<std::string>{"A1", "B2"}));
}

TEST(CRepresentant, DeletionRefusedWhileCustomersOrSalesDocumentsNameTheRepresentative) {
  DocumentsDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  CRepresentant reps;
  ASSERT_GE(AddRepresentant(reps, "R1", "Client"), 0);
  ASSERT_GE(AddRepresentant(reps, "R2", "Ticket"), 0);
  ASSERT_GE(AddRepresentant(reps, "R3", "Achat"), 0);
  ASSERT_GE(AddRepresentant(reps, "R4", "Libre"), 0);
  CClient clients;
  ASSERT_GE(PartiesDossier::AddClient(clients, "C1"), 0);
  ASSERT_GE(clients.GetEqual(0, "C1", 11), 0);
  std::strcpy(static_cast<char*>(clients.GetBuffer()) + CClient::kCodeRepresentant, "R1");
  ASSERT_GE(clients.Update(), 0);
  CPiece pieces;
  DocumentsDossier::NouvellePiece(pieces, TypePiece::kTicketCaisse, "T", 7);
  std::strcpy(reinterpret_cast<char*>(DocumentsDossier::Record(pieces)) + CPiece::kCodeRepresentant, "R2");
  ASSERT_GE(pieces.GDataTable::Insert(), 0);
  // A purchase document does not hold the representative back.
  DocumentsDossier::NouvellePiece(pieces, TypePiece::kCommandeFournisseur, "CF", 8);
  std::strcpy(reinterpret_cast<char*>(DocumentsDossier::Record(pieces)) + CPiece::kCodeRepresentant, "R3");
  ASSERT_GE(pieces.GDataTable::Insert(), 0);

  EMessageRecorder& messages = dossier.Messages();
  ASSERT_GE(reps.GetEqual(0, "R1", 7), 0);
  EXPECT_FALSE(reps.IsSupprimable(Window(&dossier), true));
  ASSERT_EQ(messages.Messages().size(), 1u);
  EXPECT_EQ(std::string(messages.Messages()[0].instruction.GetString()), "Suppression impossible");
  EXPECT_NE(std::string(messages.Messages()[0].content.GetString()).find("Premier code client trouvé : C1"),
            std::string::npos);
  messages.Clear();
  ASSERT_GE(reps.GetEqual(0, "R2", 7), 0);
  EXPECT_FALSE(reps.IsSupprimable(nullptr, true));  // no window: no message
  EXPECT_TRUE(messages.Messages().empty());
  EXPECT_FALSE(reps.IsSupprimable(Window(&dossier), true));
  ASSERT_EQ(messages.Messages().size(), 1u);
  const std::string content = messages.Messages()[0].content.GetString();
  EXPECT_NE(content.find("Première pièce trouvée : Ticket"), std::string::npos) << content;
  ASSERT_GE(reps.GetEqual(0, "R3", 7), 0);
  EXPECT_TRUE(reps.IsSupprimable(Window(&dossier), true));
  ASSERT_GE(reps.GetEqual(0, "R4", 7), 0);
  EXPECT_TRUE(reps.IsSupprimable(Window(&dossier), true));
}

TEST(CRepresentant, DeletionTakesFormulasDepartmentsAndRightsAlong) {
  PartiesDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  Utilisateur admin("ADMIN", true);
  CRepresentant reps;
  ASSERT_GE(AddRepresentant(reps, "R1", "Parti"), 0);
  ASSERT_GE(AddRepresentant(reps, "R10", "Reste"), 0);
  for (const char* code : {"R1", "R10"}) {
    ASSERT_GE(AddFormule(code), 0);
    CDeptCom depts;
    depts.InitBuffer();
    std::strcpy(static_cast<char*>(depts.GetBuffer()), code);
    std::strcpy(static_cast<char*>(depts.GetBuffer()) + 7, "35");
    ASSERT_GE(depts.Insert(), 0);
    ASSERT_GE(reps.GetEqual(0, code, 7), 0);
    ERightsUser droits;
    droits.AddRight(204);
    ASSERT_TRUE(reps.EcrireDroits(droits));
  }
  ASSERT_GE(reps.GetEqual(0, "R1", 7), 0);
  ASSERT_TRUE(reps.DeleteOne());
  EXPECT_LT(reps.GetEqual(0, "R1", 7), 0);
  auto count = [](GDataTable& table, const char* code) {
    char key[7] = {};
    std::strcpy(key, code);
    table.SetKeyRange(0, key, 7, nullptr, 0);
    return table.GetNbDatas(true);
  };
  CFormule formules;
  CDeptCom depts;
  CRepresentantDroits droits;
  EXPECT_EQ(count(formules, "R1"), 0);
  EXPECT_EQ(count(depts, "R1"), 0);
  EXPECT_EQ(count(droits, "R1"), 0);
  EXPECT_EQ(count(formules, "R10"), 1);
  EXPECT_EQ(count(depts, "R10"), 1);
  EXPECT_EQ(count(droits, "R10"), 1);
}

TEST(CRepresentant, PasswordsAreStoredOnlyAsHashes) {
  PartiesDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  CRepresentant reps;
  reps.InitBuffer();
  char* r = reinterpret_cast<char*>(reps.Record());
  std::strcpy(r, "V1");
  std::strcpy(r + CRepresentant::kMotDePasseCaisse, "Caisse2026");
  std::strcpy(r + CRepresentant::kMotDePassePDA, "Pda-Secret-20chars!!");  // 20 characters, the limit
  ASSERT_GE(reps.Insert(), 0);
  // Nothing clear in the buffer nor in the stored record.
  EXPECT_EQ(r[CRepresentant::kMotDePasseCaisse], 0);
  EXPECT_EQ(r[CRepresentant::kMotDePassePDA], 0);
  CRepresentant relu;
  ASSERT_GE(relu.GetEqual(0, "V1", 7), 0);
  const uint8_t* stored = relu.Record();
  const std::string bytes(reinterpret_cast<const char*>(stored), 1051);
  EXPECT_EQ(bytes.find("Caisse2026"), std::string::npos);
  EXPECT_EQ(bytes.find("Pda-Secret"), std::string::npos);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(stored) + CRepresentant::kHashMotDePasseCaisse).rfind("$argon2id$", 0),
            0u);
  ASSERT_TRUE(relu.HasMotDePasseCaisse());
  ASSERT_TRUE(relu.HasMotDePassePDA());
  // The register ignores the case of its passwords; the hand-held does not.
  EXPECT_TRUE(relu.VerifierMotDePasseCaisse("Caisse2026"));
  EXPECT_TRUE(relu.VerifierMotDePasseCaisse("cAISSE2026"));
  EXPECT_FALSE(relu.VerifierMotDePasseCaisse("Caisse2025"));
  EXPECT_FALSE(relu.VerifierMotDePasseCaisse(""));
  EXPECT_TRUE(relu.VerifierMotDePassePDA("Pda-Secret-20chars!!"));
  EXPECT_FALSE(relu.VerifierMotDePassePDA("pda-secret-20chars!!"));

  // An update without a new password keeps the hashes; a new one replaces its own.
  std::strcpy(reinterpret_cast<char*>(relu.Record()) + CRepresentant::kNom, "Renommé");
  ASSERT_GE(relu.Update(), 0);
  ASSERT_GE(relu.GetEqual(0, "V1", 7), 0);
  EXPECT_TRUE(relu.VerifierMotDePasseCaisse("caisse2026"));
  std::strcpy(reinterpret_cast<char*>(relu.Record()) + CRepresentant::kMotDePasseCaisse, "Nouveau");
  ASSERT_GE(relu.Update(), 0);
  ASSERT_GE(relu.GetEqual(0, "V1", 7), 0);
  EXPECT_FALSE(relu.VerifierMotDePasseCaisse("Caisse2026"));
  EXPECT_TRUE(relu.VerifierMotDePasseCaisse("NOUVEAU"));
  EXPECT_TRUE(relu.VerifierMotDePassePDA("Pda-Secret-20chars!!"));
  // Removed.
  relu.EffacerMotDePasseCaisse();
  ASSERT_GE(relu.Update(), 0);
  ASSERT_GE(relu.GetEqual(0, "V1", 7), 0);
  EXPECT_FALSE(relu.HasMotDePasseCaisse());
  EXPECT_FALSE(relu.VerifierMotDePasseCaisse(""));
}

TEST(CRepresentant, WebPasswordIsStoredOnlyAsItsHash) {
  PartiesDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  const std::string secret = "Web-Secret-Rep-19ch";  // 19 characters: the whole field
  {
    CRepresentant reps;
    reps.InitBuffer();
    char* r = reinterpret_cast<char*>(reps.Record());
    std::strcpy(r, "W1");
    std::memcpy(r + CRepresentant::kMotDePasseWeb, secret.data(), secret.size());
    std::strcpy(r + CRepresentant::kMotDePasseCaisse, "Caisse");
    ASSERT_GE(reps.Insert(), 0);
    for (int i = 0; i < CRepresentant::kMotDePasseWebSize; ++i) EXPECT_EQ(r[CRepresentant::kMotDePasseWeb + i], 0);
  }
  CRepresentant relu;
  ASSERT_GE(relu.GetEqual(0, "W1", 7), 0);
  const auto* stored = reinterpret_cast<const char*>(relu.Record());
  EXPECT_EQ(stored[CRepresentant::kMotDePasseWeb], 0);
  EXPECT_EQ(std::string(stored + CRepresentant::kHashMotDePasseWeb).rfind("$argon2id$", 0), 0u);
  ASSERT_TRUE(relu.HasMotDePasseWeb());
  // The web password keeps its case, beside a register password that does not.
  EXPECT_TRUE(relu.VerifierMotDePasseWeb(secret.c_str()));
  EXPECT_FALSE(relu.VerifierMotDePasseWeb("web-secret-rep-19ch"));
  EXPECT_FALSE(relu.VerifierMotDePasseWeb(secret.substr(0, 18).c_str()));
  EXPECT_FALSE(relu.VerifierMotDePasseWeb(nullptr));
  EXPECT_TRUE(relu.VerifierMotDePasseCaisse("CAISSE"));
  EXPECT_FALSE(relu.VerifierMotDePasseWeb("Caisse"));

  // An update without a new password keeps the hash; removing it clears it.
  ASSERT_GE(relu.Update(), 0);
  ASSERT_GE(relu.GetEqual(0, "W1", 7), 0);
  EXPECT_TRUE(relu.VerifierMotDePasseWeb(secret.c_str()));
  relu.EffacerMotDePasseWeb();
  ASSERT_GE(relu.Update(), 0);
  ASSERT_GE(relu.GetEqual(0, "W1", 7), 0);
  EXPECT_FALSE(relu.HasMotDePasseWeb());
  EXPECT_TRUE(relu.HasMotDePasseCaisse());

  // The clear text never reached the database files (on a server, the
  // records).
  if (DossiersOnServer()) {
    std::unique_ptr<EDbTable> table =
        dossier.Schema()->GetDatabase()->OpenTable(relu.GetRubric()->GetFileName(), {}, false);
    ASSERT_TRUE(table);
    EDbRow row;
    int status;
    for (int64_t pos = -1; (pos = table->ReadRow(pos, row, status)) >= 0;)
      EXPECT_EQ(row.record.find(secret), std::string::npos);
    return;
  }
  for (const char* file : {"tralon.db", "tralon.db-wal"}) {
    std::ifstream in(dossier.Folder() + "/" + file, std::ios::binary);
    ASSERT_TRUE(in) << file;
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes.find(secret), std::string::npos) << file;
  }
}

TEST(CRepresentant, RightsWrittenOnlyByAnAdministratorAndReadBack) {
  PartiesDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  CRepresentant reps;
  ASSERT_GE(AddRepresentant(reps, "V1", "Vendeur"), 0);
  ERightsUser lus;
  lus.AddRight(1);
  EXPECT_FALSE(reps.LireDroits(lus));  // none yet
  EXPECT_TRUE(lus.GetRights().empty());

  ERightsUser anciens, nouveaux;
  anciens.AddRight(204);
  anciens.AddRight(212);
  nouveaux.AddRight(257);
  {
    Utilisateur admin("ADMIN", true);
    ASSERT_TRUE(reps.EcrireDroits(anciens));
    ASSERT_TRUE(reps.LireDroits(lus));
    EXPECT_EQ(lus, anciens);
  }
  {
    // A user without the administration of the dossier: refused, the
    // former rights kept, no transaction left open.
    Utilisateur vendeur("VENDEUR", false);
    CRepresentantDroits table;
    EXPECT_FALSE(reps.EcrireDroits(nouveaux));
    EXPECT_FALSE(table.IsInTransaction());
    ASSERT_TRUE(reps.LireDroits(lus));
    EXPECT_EQ(lus, anciens);
  }
  {
    Utilisateur admin("ADMIN", true);
    ASSERT_TRUE(reps.EcrireDroits(nouveaux));
    CRepresentantDroits table;
    EXPECT_FALSE(table.IsInTransaction());
    table.SetRangeRepresentant("V1");
    EXPECT_EQ(table.GetNbDatas(true), 1);  // replaced, not added
    ASSERT_TRUE(reps.LireDroits(lus));
    EXPECT_EQ(lus, nouveaux);
  }
}
