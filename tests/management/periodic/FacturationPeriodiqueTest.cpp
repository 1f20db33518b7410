// Periodic invoicing: the preparation of the invoices due (each entry's
// queued dates and moved schedule in one transaction), the generation of
// the checked ones (each invoice with its queue line's removal in one
// transaction) and its simulation, the generation dialog's buttons, the
// frequency dialogs' day of the month and the right of invoices.
#include <gtest/gtest.h>

#include <QListWidget>
#include <QPushButton>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <algorithm>
#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "business/catalogue/CArticle.h"
#include "business/catalogue/RecordBytes.h"
#include "business/documents/BlocsTiers.h"
#include "business/documents/CLigne.h"
#include "business/documents/TypePiece.h"
#include "business/parties/CClient.h"
#include "business/parties/CFactPeriode.h"
#include "business/parties/CFamCli.h"
#include "business/parties/CStatut.h"
#include "business/company/CSociete.h"
#include "dict/FPeriode.h"
#include "dict/Piece.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/qt/QtText.h"
#include "framework/wistral/EWistral.h"
#include "ui/controls/CDateEdit.h"
#include "management/periodic/CChangerDateFactPerDlg.h"
#include "management/periodic/CFacturationPeriodique.h"
#include "management/periodic/CFrequenceDlg.h"
#include "management/periodic/CommandeFacturationPeriodique.h"
#include "management/periodic/CPrintListeFactPeriodique.h"
#include "reports/framework/COptionPeriode.h"
#include "tests/reports/ReportBench.h"
#include "tests/business/documents/DocumentsDossier.h"
#include "tests/fixtures/Engine.h"
#include "tests/management/editor/EditorFixture.h"

namespace facturation_periodique_test {

namespace {

namespace Q = dict::FPeriode;
using F = CFactPeriode;

uint8_t* R(EDataTable& t) { return static_cast<uint8_t*>(t.GetBuffer()); }

EDate Aujourdhui() {
  EDate d;
  d.Today();
  return d;
}

// A day of `d`'s month that every month has, on or before `d`.
EDate Jour28(EDate d) {
  while (d.GetDay() > 28) d -= 1;
  return d;
}

class FacturationPeriodiqueTest : public EditorFixture {
 protected:
  void SetUp() override {
    EditorFixture::SetUp();
    PartyEffects::SetMajCumulsClient([](uint8_t*, bool, double, bool) { return true; });
    CArticle articles;
    articles.InitBuffer();
    RecordPutText(R(articles), CArticle::kCodeArt, CArticle::kCodeArtSize, "A");
    RecordPut<double>(R(articles), CArticle::kQteEntrees, 1000);
    ASSERT_GE(articles.Insert(), 0);
  }
  void TearDown() override {
    PartyEffects::SetMajCumulsClient({});
    EditorFixture::TearDown();
  }

  // A template document of type 20 with one line of `quantite` at 10.
  long Modele(const char* prefixe, int32_t numero, double quantite) {
    CPiece p;
    DocumentsDossier::NouvellePiece(p, TypePiece::kDevis, prefixe, numero);
    RecordPutText(R(p), CPiece::kCodeTiers, CPiece::kTailleCodeTiers, "C1");
    const long pos = p.Insert();
    if (pos < 0) return pos;
    p.SetKeyRangeLignes();
    CLigne& l = *p.GetLignes();
    l.InitBuffer();
    std::memcpy(R(l), p.GetBuffer(), CPiece::kTailleIdentite);
    l.NouveauGroupe();
    R(l)[CLigne::kTypeLigne] = CLigne::kLigneArticle;
    RecordPutText(R(l), CLigne::kCodeArticle, CLigne::kTailleCodeArticle, "A");
    RecordPut<double>(R(l), CLigne::kQuantite, quantite);
    RecordPut<double>(R(l), CLigne::kPxUnitHT, 10);
    RecordPut<double>(R(l), CLigne::kPxUnitTTC, 12);
    RecordPut<double>(R(l), CLigne::kMontantHT, 10 * quantite);
    RecordPut<double>(R(l), CLigne::kMontantTTC, 12 * quantite);
    if (l.Insert() < 0) return -1;
    return pos;
  }
  void Client(const char* code, int16_t statut = CStatut::statutClient) {
    CClient clients;
    ASSERT_GE(PartiesDossier::AddClient(clients, code, "", "", statut), 0);
  }
  // A monthly entry of customer `code` on day `jour`, started `debut`,
  // last invoiced `derniere` (empty: new), of template (20, prefix,
  // number).
  long Entree(const char* code, EDate debut, EDate derniere, int jour, const char* prefixe = "M",
              int32_t numero = 1, EDate fin = EDate()) {
    CFactPeriode table;
    uint8_t* r = NouvelleEntree(table, code, F::mensuelle, debut, fin.IsValid() ? fin : debut + 800, prefixe, numero);
    RecordPut(r, F::kDateDerniere, derniere);
    r[F::kRang] = F::kRangJourFixe;
    r[F::kJourFixe] = static_cast<uint8_t>(jour);
    table.CalculerProchaineDate(false);
    return table.Insert();
  }
  // A weekly entry of customer `code` on the days `jours` (Sunday first)
  // from `debut` to `fin`, of template (20, prefix, number).
  long EntreeHebdomadaire(const char* code, EDate debut, EDate fin, const std::vector<int>& jours, const char* prefixe,
                          int32_t numero) {
    CFactPeriode table;
    uint8_t* r = NouvelleEntree(table, code, F::hebdomadaire, debut, fin, prefixe, numero);
    for (const int j : jours) r[F::kJoursSemaine + j] = 1;
    table.CalculerProchaineDate(false);
    return table.Insert();
  }
  // The buffer of `table` made a new entry of customer `code`, of
  // `periodicite`, from `debut` to `fin`, of template (20, prefix, number).
  static uint8_t* NouvelleEntree(CFactPeriode& table, const char* code, uint8_t periodicite, EDate debut, EDate fin,
                                 const char* prefixe, int32_t numero) {
    table.InitBuffer();
    uint8_t* r = R(table);
    r[F::kGenreTiers] = F::genreClient;
    RecordPutText(r, F::kCodeTiers, F::kCodeTiersSize, code);
    r[F::kPeriodicite] = periodicite;
    RecordPut(r, F::kDateDebut, debut);
    RecordPut(r, F::kDateFin, fin);
    r[F::kTypePiece] = TypePiece::kDevis;
    RecordPutText(r, F::kPrefixePiece, dict::FactPeriode::PrefixePiece.width, prefixe);
    RecordPut<int32_t>(r, F::kNumeroPiece, numero);
    return r;
  }
  static std::vector<uint8_t> Echeancier(long position) {
    CFactPeriode table;
    EXPECT_GE(table.RePos(position), 0);
    return {R(table), R(table) + F::kStoredSize};
  }
  static EDate Prochaine(long position) {
    const std::vector<uint8_t> r = Echeancier(position);
    return RecordGet<EDate>(r.data(), F::kDateProchaine);
  }
  // The queue: customer code and date of each line, in key order.
  static std::vector<std::pair<std::string, EDate>> File() {
    CFPeriode file;
    std::vector<std::pair<std::string, EDate>> lignes;
    for (long p = file.GetFirst(0); p >= 0; p = file.GetNext())
      lignes.emplace_back(reinterpret_cast<const char*>(R(file)), RecordGet<EDate>(R(file), Q::DateFacture.offset));
    return lignes;
  }
  static std::vector<long> Factures() {
    CPiece pieces;
    pieces.SetReadLinks(false);
    const uint8_t type = TypePiece::kFacture;
    pieces.SetKeyRange(0, &type, 1, &type, 1);
    std::vector<long> positions;
    for (long p = pieces.GetFirst(0); p >= 0; p = pieces.GetNext()) positions.push_back(p);
    return positions;
  }
  std::vector<uint8_t> Societe() {
    dossier.Societe().GetFirst(0);
    const auto* r = static_cast<const uint8_t*>(dossier.Societe().GetBuffer());
    return {r, r + CSociete::kRecordSize};
  }
};

// A monthly entry three months late is queued three times with three
// consecutive dates, in one run; a second run the same day queues nothing
// and moves nothing; a dormant customer's entry is neither queued nor
// moved, nor is an entry whose customer is gone, and the transactions
// they started are ended; an entry whose period ended keeps an empty next
// date.
TEST_F(FacturationPeriodiqueTest, PreparationQueuesEachDueDateOnceAndMovesTheEntryOn) {
  const EDate today = Aujourdhui();
  Client("C2", CStatut::statutInactif);
  Client("C3");
  // A day of the month of the start first invoices one month after it.
  EDate debut = today;
  debut.SetNbMonths(-3);
  debut = Jour28(debut - 1);
  const int jour = debut.GetDay();
  const long retard = Entree("C1", debut, EDate(), jour);
  const long dormant = Entree("C2", debut, EDate(), jour);
  const long sansClient = Entree("C0", debut, EDate(), jour);
  // Ends before its second occurrence.
  const EDate debutFinie = Jour28(today - 40);
  EDate fin = debutFinie;
  fin.SetNbMonths(1);
  const long finie = Entree("C3", debutFinie, EDate(), debutFinie.GetDay(), "M", 1, fin + 5);
  ASSERT_GE(retard, 0);
  const EDate dormantAvant = Prochaine(dormant);
  const std::vector<uint8_t> sansClientAvant = Echeancier(sansClient);

  CFacturationPeriodique f;
  EXPECT_GT(f.PrepareDueInvoices(nullptr, EDate(), Chaine(), Chaine(), false), 0);
  EXPECT_FALSE(CFPeriode().IsInTransaction());
  EXPECT_EQ(Echeancier(sansClient), sansClientAvant);
  std::vector<std::pair<std::string, EDate>> file = File();
  int c1 = 0, c3 = 0;
  EDate precedente;
  for (const auto& [code, date] : file) {
    EXPECT_NE(code, "C2");
    EXPECT_NE(code, "C0");
    if (code == "C1") {
      if (c1++) {
        EXPECT_GT(date, precedente);
      }
      precedente = date;
    }
    if (code == "C3") ++c3;
  }
  EXPECT_GE(c1, 3);
  EXPECT_EQ(c3, 1);
  EXPECT_GT(Prochaine(retard), today);
  EXPECT_EQ(Prochaine(dormant), dormantAvant);
  EXPECT_FALSE(Prochaine(finie).IsValid());

  const std::vector<uint8_t> avant = Echeancier(retard);
  EXPECT_EQ(f.PrepareDueInvoices(nullptr, EDate(), Chaine(), Chaine(), false), 0);
  EXPECT_EQ(File(), file);
  EXPECT_EQ(Echeancier(retard), avant);
}

// A queue line the dossier refuses on the entry's second date: the first
// date is not left queued without its moved schedule, the run says -1.
TEST_F(FacturationPeriodiqueTest, AFailedQueueWriteLeavesTheEntryAndTheQueueAsTheyWere) {
  EDate debut = Aujourdhui();
  debut.SetNbMonths(-3);
  debut = Jour28(debut - 1);
  const long entree = Entree("C1", debut, EDate(), debut.GetDay());
  ASSERT_GE(entree, 0);
  const std::vector<uint8_t> avant = Echeancier(entree);
  CFPeriode file;
  const std::string table = file.GetRubric()->GetName().GetString();
  ASSERT_TRUE(DossierSql(dossier.Folder(), "CREATE UNIQUE INDEX essai_refus ON \"" + table + "\"(length(rec))"));
  CFacturationPeriodique f;
  EXPECT_EQ(f.PrepareDueInvoices(nullptr, EDate(), Chaine(), Chaine(), false), -1);
  EXPECT_TRUE(File().empty());
  EXPECT_EQ(Echeancier(entree), avant);
  EXPECT_FALSE(file.IsInTransaction());
}

// The generation whose second invoice fails after its copy was written:
// that one is undone with its number and its queue line stays, the first
// and third are made, the count is 2.
class CreationRefusee : public CFacturationPeriodique {
 public:
  int appels = 0;

 protected:
  long CreerFacture(CPiece& modele, CPiece::CopiePiece& c) override {
    const long position = CFacturationPeriodique::CreerFacture(modele, c);
    return ++appels == 2 ? -1 : position;
  }
};

TEST_F(FacturationPeriodiqueTest, AFailedInvoiceKeepsItsQueueLineAndTheRunGoesOn) {
  Client("C2");
  Client("C3");
  ASSERT_GE(Modele("M", 1, 2), 0);
  const EDate debut = Jour28(Aujourdhui() - 40);
  for (const char* code : {"C1", "C2", "C3"}) ASSERT_GE(Entree(code, debut, debut, debut.GetDay() > 28 ? 28 : debut.GetDay()), 0);
  CreationRefusee f;
  ASSERT_GT(f.PrepareDueInvoices(nullptr, EDate(), Chaine(), Chaine(), false), 0);
  const size_t queued = File().size();
  ASSERT_GE(queued, 3u);
  // Only the first date of each customer is checked.
  CFPeriode file;
  std::vector<std::string> vus;
  for (long p = file.GetFirst(0); p >= 0; p = file.GetNext()) {
    const std::string code = reinterpret_cast<const char*>(R(file));
    const bool premier = std::find(vus.begin(), vus.end(), code) == vus.end();
    vus.push_back(code);
    R(file)[Q::Selectionne.offset] = premier ? 1 : 0;
    ASSERT_GE(file.Update(p), 0);
  }
  dossier.Messages().Clear();
  EXPECT_EQ(f.GenerateInvoicesFromPeriodicEntries(nullptr, false), 2);
  EXPECT_EQ(f.GetFacturesCreees().size(), 2u);
  EXPECT_EQ(Factures().size(), 2u);
  EXPECT_EQ(File().size(), queued - 2);
  bool c2 = false;
  for (const auto& [code, date] : File()) c2 = c2 || code == "C2";
  EXPECT_TRUE(c2) << "the failed invoice's line stays";
  ASSERT_FALSE(Messages().empty());
  // The two invoices follow each other: the failed one used no number.
  CPiece a, b;
  ASSERT_TRUE(a.RePosPiece(f.GetFacturesCreees()[0]));
  ASSERT_TRUE(b.RePosPiece(f.GetFacturesCreees()[1]));
  EXPECT_EQ(RecordGet<int32_t>(R(b), CPiece::kNumeroPiece), RecordGet<int32_t>(R(a), CPiece::kNumeroPiece) + 1);
  EXPECT_EQ(R(a)[CPiece::kTypePiece], TypePiece::kFacture);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(R(b) + CPiece::kCodeTiers)), "C3");
}

// Each invoice takes its own customer's data, whether the template was
// made for that customer (C1) or for another (C2): name and discount rate.
TEST_F(FacturationPeriodiqueTest, EachInvoiceTakesItsOwnCustomersData) {
  Client("C2");
  ASSERT_GE(Modele("M", 1, 2), 0);
  const std::pair<const char*, double> taux[] = {{"C1", 1.5}, {"C2", 2.5}};
  const EDate debut = Jour28(Aujourdhui() - 40);
  for (const auto& [code, escompte] : taux) {
    CClient clients;
    char cle[CClient::kCodeSize] = {};
    std::strcpy(cle, code);
    const long pos = clients.GetEqual(0, cle, sizeof cle);
    ASSERT_GE(pos, 0);
    RecordPutText(R(clients), CClient::kNom, CClient::kNomSize, (std::string("Nom ") + code).c_str());
    RecordPut<double>(R(clients), BlocsTiers::kClientTauxEscompte, escompte);
    ASSERT_GE(clients.Update(pos), 0);
    ASSERT_GE(Entree(code, debut, debut, debut.GetDay()), 0);
  }
  CFacturationPeriodique f;
  ASSERT_GT(f.PrepareDueInvoices(nullptr, EDate(), Chaine(), Chaine(), false), 0);
  ASSERT_GE(f.GenerateInvoicesFromPeriodicEntries(nullptr, false), 2);
  int vues = 0;
  for (const long p : Factures()) {
    CPiece piece;
    ASSERT_TRUE(piece.RePosPiece(p));
    const std::string code = reinterpret_cast<const char*>(R(piece) + CPiece::kCodeTiers);
    for (const auto& [client, escompte] : taux) {
      if (code != client) continue;
      ++vues;
      EXPECT_EQ(std::string(reinterpret_cast<const char*>(R(piece) + dict::Piece::NomTiers.offset)), "Nom " + code);
      EXPECT_DOUBLE_EQ(RecordGet<double>(R(piece), CPiece::kTauxEscompte), escompte) << code;
    }
  }
  EXPECT_GE(vues, 2);
}

// The simulation: templates "A1"/23 and "A"/123 each give their own
// amount; nothing is saved and no number is used.
TEST_F(FacturationPeriodiqueTest, SimulationGivesEachTemplateItsAmountAndSavesNothing) {
  Client("C2");
  ASSERT_GE(Modele("A1", 23, 1), 0);
  ASSERT_GE(Modele("A", 123, 5), 0);
  const EDate debut = Jour28(Aujourdhui() - 40);
  const int jour = debut.GetDay() > 28 ? 28 : debut.GetDay();
  ASSERT_GE(Entree("C1", debut, EDate(), jour, "A1", 23), 0);
  ASSERT_GE(Entree("C2", debut, EDate(), jour, "A", 123), 0);
  CFPeriode temp(true);
  CFacturationPeriodique f;
  const std::vector<uint8_t> societe = Societe();
  ASSERT_GT(f.PrepareDueInvoices(&temp, EDate(), Chaine(), Chaine(), true), 0);
  EXPECT_TRUE(File().empty()) << "the dialog's own queue is untouched";
  EXPECT_EQ(f.GenerateInvoicesFromPeriodicEntries(&temp, true), 0);
  std::vector<std::pair<std::string, double>> montants;
  for (long p = temp.GetFirst(0); p >= 0; p = temp.GetNext())
    montants.emplace_back(reinterpret_cast<const char*>(R(temp)), RecordGet<double>(R(temp), Q::FoundTotalFactureMontant.offset));
  ASSERT_EQ(montants.size(), 2u);
  EXPECT_GT(montants[0].second, 0);
  EXPECT_GT(montants[1].second, montants[0].second) << "each template its own amount";
  EXPECT_TRUE(Factures().empty());
  EXPECT_EQ(Societe(), societe);
}

// The dialog: OK disabled with no line checked; deleting the last
// highlighted lines disables the selection buttons and OK.
TEST_F(FacturationPeriodiqueTest, TheDialogButtonsFollowTheCheckedAndHighlightedLines) {
  ASSERT_GE(Modele("M", 1, 1), 0);
  const EDate debut = Jour28(Aujourdhui() - 40);
  ASSERT_GE(Entree("C1", debut, EDate(), debut.GetDay()), 0);
  CFacturationPeriodique f;
  ASSERT_GT(f.PrepareDueInvoices(nullptr, EDate(), Chaine(), Chaine(), false), 0);
  f.show();
  QListWidget* liste = f.GetListe();
  ASSERT_EQ(liste->count(), 1);
  EXPECT_TRUE(f.GetOK()->isEnabled());
  EXPECT_FALSE(f.GetSupprimer()->isEnabled());
  EXPECT_FALSE(f.GetTout()->isEnabled());
  f.OnRien();
  EXPECT_FALSE(f.GetOK()->isEnabled());
  EXPECT_TRUE(f.GetTout()->isEnabled());
  EXPECT_FALSE(f.GetRien()->isEnabled());
  CFPeriode file;
  ASSERT_GE(file.GetFirst(0), 0);
  EXPECT_EQ(R(file)[Q::Selectionne.offset], 0) << "the unchecked state is stored";
  liste->item(0)->setCheckState(Qt::Checked);
  EXPECT_TRUE(f.GetOK()->isEnabled());
  liste->item(0)->setSelected(true);
  EXPECT_TRUE(f.GetSupprimer()->isEnabled());
  dossier.Messages().QueueAnswer(EAppServices::kIdYes);
  f.OnSupprimer();
  EXPECT_EQ(liste->count(), 0);
  EXPECT_TRUE(File().empty());
  EXPECT_FALSE(f.GetTout()->isEnabled());
  EXPECT_FALSE(f.GetRien()->isEnabled());
  EXPECT_FALSE(f.GetOK()->isEnabled());
  EXPECT_FALSE(f.GetSupprimer()->isEnabled());
  f.hide();
}

// Without the right of invoices nothing is prepared nor shown.
TEST_F(FacturationPeriodiqueTest, WithoutTheRightOfInvoicesNothingRuns) {
  const EDate debut = Aujourdhui() - 5;
  const long entree = Entree("C1", debut, EDate(), debut.GetDay() > 28 ? 28 : debut.GetDay());
  const std::vector<uint8_t> avant = Echeancier(entree);
  EWistral::SetCurrentUser(Chaine("VENDEUR"), {112, 118});
  dossier.Messages().Clear();
  EXPECT_EQ(facturation_periodique::Executer(nullptr, false, false), 0);
  EXPECT_TRUE(File().empty());
  EXPECT_EQ(Echeancier(entree), avant);
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0].content, Chaine("Vous n'avez pas le droit d'utiliser cette fonctionnalité !"));
}

// The monthly dialog in the day-of-month mode refuses day 0 and day 32
// with 5945 and keeps the entry; day 30 is taken with its next date.
TEST_F(FacturationPeriodiqueTest, TheDayOfTheMonthIsCheckedBeforeTheEntryChanges) {
  CFactPeriode table;
  table.InitBuffer();
  uint8_t* r = R(table);
  r[F::kPeriodicite] = F::mensuelle;
  RecordPut(r, F::kDateDebut, EDate(2028, 1, 1));
  RecordPut(r, F::kDateFin, EDate(2028, 12, 31));
  RecordPut(r, F::kDateDerniere, EDate(2028, 1, 30));
  std::vector<uint8_t> record(r, r + F::kStoredSize);
  const std::vector<uint8_t> avant = record;
  CFrequenceMensuelle dialogue(record.data(), false);
  dialogue.show();
  dialogue.GetModeJourFixe()->click();
  for (const char* jour : {"0", "32"}) {
    SCOPED_TRACE(jour);
    dossier.Messages().Clear();
    dialogue.GetJour()->setText(QString::fromLatin1(jour));
    dialogue.accept();
    EXPECT_TRUE(dialogue.isVisible());
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0].content, Chaine("Vérifiez la date du jour..."));
    EXPECT_EQ(record, avant);
  }
  dialogue.GetJour()->setText(QStringLiteral("30"));
  dialogue.accept();
  EXPECT_EQ(dialogue.result(), QDialog::Accepted);
  EXPECT_EQ(record[F::kRang], F::kRangJourFixe);
  EXPECT_EQ(record[F::kJourFixe], 30);
  EXPECT_EQ(RecordGet<EDate>(record.data(), F::kDateProchaine), EDate(2028, 2, 29));
}

// The dialog of a new date: without any invoice its text keeps "%s" and
// its date is empty; with invoices it names the date of the last one in
// key order and starts from it.
TEST_F(FacturationPeriodiqueTest, TheNewDateDialogStartsFromTheLastInvoice) {
  {
    CChangerDateFactPerDlg dialogue;
    dialogue.show();
    EXPECT_FALSE(dialogue.HasDerniereFacture());
    EXPECT_TRUE(dialogue.GetTexte()->text().contains(QStringLiteral("(%s)")));
    EXPECT_TRUE(dialogue.GetDateEdit()->GetDate().IsEmpty());
    dialogue.hide();
  }
  for (const auto& [numero, date] : {std::pair{1, EDate(2026, 3, 31)}, std::pair{2, EDate(2026, 2, 28)}}) {
    CPiece p;
    DocumentsDossier::NouvellePiece(p, TypePiece::kFacture, "FA", numero);
    RecordPutText(R(p), CPiece::kCodeTiers, CPiece::kTailleCodeTiers, "C1");
    RecordPut(R(p), CPiece::kDatePiece, date);
    ASSERT_GE(p.Insert(), 0);
  }
  CChangerDateFactPerDlg dialogue;
  dialogue.show();
  ASSERT_TRUE(dialogue.HasDerniereFacture());
  EXPECT_EQ(dialogue.GetDateDerniereFacture(), EDate(2026, 2, 28)) << "the highest number, not the latest date";
  // In the dossier's format of dates.
  const QString date = QStringLiteral("(%1)").arg(ToQString(EDate(2026, 2, 28).DateToString()));
  EXPECT_TRUE(dialogue.GetTexte()->text().contains(date)) << dialogue.GetTexte()->text().toStdString();
  EXPECT_EQ(dialogue.GetDateEdit()->GetDate(), EDate(2026, 2, 28));
  dialogue.hide();
}


// Every schedule record, the queue and the company record (its
// counters), as bytes.
std::vector<std::vector<uint8_t>> EtatFactures() {
  std::vector<std::vector<uint8_t>> etat;
  CFactPeriode echeancier;
  CFPeriode file;
  CSociete societe;
  const std::pair<EDataTable*, int> tables[] = {
      {&echeancier, F::kStoredSize}, {&file, Q::kSize}, {&societe, CSociete::kRecordSize}};
  for (const auto& [t, taille] : tables)
    for (long p = t->GetFirst(0); p >= 0; p = t->GetNext()) etat.emplace_back(R(*t), R(*t) + taille);
  return etat;
}

// The forecast over a month: a weekly entry of C1 and a monthly one of C2,
// both started 40 days ago. Each date of the period is printed under its
// template's header, those before the period are not; each customer ends
// with its footer and total; by date the last date ends with its footer;
// by family one family holds both; a cancelled run plays no footer after
// the cancel; nothing stored changes; the printed text shows the groups.
TEST_F(FacturationPeriodiqueTest, ForecastPrintsTheDatesOfThePeriodByCustomerAndTemplate) {
  Client("C2");
  ASSERT_GE(Modele("A1", 23, 1), 0);
  ASSERT_GE(Modele("A", 123, 5), 0);
  const EDate debut = Jour28(Aujourdhui() - 40);
  ASSERT_GE(Entree("C2", debut, EDate(), debut.GetDay(), "A", 123), 0);
  ASSERT_GE(EntreeHebdomadaire("C1", debut, debut + 800, {1}, "A1", 23), 0);  // Mondays
  const EDate premier = Aujourdhui(), dernier = Aujourdhui() + 30;
  int lundis = 0;
  for (EDate d = premier; !(dernier < d); d += 1) lundis += d.GetDayOfWeek() == 1;
  const auto avant = EtatFactures();

  auto prevision = [&] {
    auto* p = new SPrintFactPeriodique;
    p->m_debut = premier;
    p->m_fin = dernier;
    EXPECT_TRUE(p->CalculerPrevision());
    EXPECT_FALSE(p->m_liste.IsInTransaction());
    EXPECT_LT(p->m_liste.GetFirst(0), 0) << "the lines are kept in memory, none written";
    return p;
  };
  report_bench::Run run(SPrintFactPeriodique::kFamille,
                        {{0, {"FPeriode.CodeClient"}}, {2, {"FPeriode.PrefixePieceModele"}},
                         {3, {"FPeriode.CodeClient", "FPeriode.DateFacture", "FPeriode.FoundTotalFactureMontant"}},
                         {4, {"FPeriode.FoundTotalFactureMontant"}}, {5, {"FPeriode.CodeClient", "FPeriode.FoundTotalFactureMontant"}},
                         {7, {"FPeriode.FoundTotalFactureMontant"}}});
  ASSERT_EQ(run.Play(prevision(), FactPeriodiqueReportCallback), 0) << run.Text();
  std::vector<int> attendu{0, 2};
  attendu.insert(attendu.end(), lundis, 3);
  attendu.insert(attendu.end(), {4, 5, 0, 2, 3, 4, 5});
  EXPECT_EQ(run.Sections(), attendu) << run.Text();
  const std::vector<report_bench::Played> lignes = run.Of(3);
  ASSERT_EQ(lignes.size(), static_cast<size_t>(lundis + 1));
  const double semaine = lignes[0].Number("FPeriode.FoundTotalFactureMontant");
  EXPECT_GT(semaine, 0);
  for (int i = 0; i < lundis; ++i)
    EXPECT_EQ(lignes[i].Number("FPeriode.FoundTotalFactureMontant"), semaine) << "every week the first's amount";
  EXPECT_GT(lignes[lundis].Number("FPeriode.FoundTotalFactureMontant"), semaine) << "the other template its own";
  EXPECT_EQ(run.Of(5)[0].Number("FPeriode.FoundTotalFactureMontant"), semaine * lundis);
  EXPECT_EQ(run.Of(4)[0].Number("FPeriode.FoundTotalFactureMontant"), semaine * lundis);

  // By date: each date ends with its footer, the last one too.
  {
    SPrintFactPeriodique* p = prevision();
    p->m_tri = SPrintFactPeriodique::triDate;
    ASSERT_EQ(run.Play(p, FactPeriodiqueReportCallback), 0) << run.Text();
    const std::vector<int> s = run.Sections();
    ASSERT_FALSE(s.empty());
    EXPECT_EQ(s.back(), 7) << run.Text();
    EXPECT_EQ(run.Of(7).size(), static_cast<size_t>(lundis + 1 - (run.Of(3).size() - run.Of(7).size()))) << run.Text();
    EXPECT_EQ(std::count(s.begin(), s.end(), 0), 0);
  }
  // One customer only.
  {
    SPrintFactPeriodique* p = prevision();
    std::strcpy(p->m_criteres.codeDe, "C2");
    std::strcpy(p->m_criteres.codeA, "C2");
    p->m_filtreActif = true;
    ASSERT_EQ(run.Play(p, FactPeriodiqueReportCallback), 0) << run.Text();
    EXPECT_EQ(run.Sections(), (std::vector<int>{0, 2, 3, 4, 5})) << run.Text();
    EXPECT_EQ(run.Of(0)[0]["FPeriode.CodeClient"], "C2");
  }
  // By family: one family (none) around both customers, with its total.
  {
    SPrintFactPeriodique* p = prevision();
    p->m_tri = SPrintFactPeriodique::triFamille;
    report_bench::Run familles(SPrintFactPeriodique::kFamille,
                               {{1, {"FPeriode.CodeClient"}}, {3, {"FPeriode.CodeClient"}}, {4, {"FPeriode.FoundTotalFactureMontant"}},
                                {6, {"FPeriode.FoundTotalFactureMontant"}}});
    ASSERT_EQ(familles.Play(p, FactPeriodiqueReportCallback), 0) << familles.Text();
    const std::vector<int> s = familles.Sections();
    EXPECT_EQ(std::count(s.begin(), s.end(), 1), 1) << familles.Text();
    EXPECT_EQ(s.back(), 6) << familles.Text();
    ASSERT_EQ(familles.Of(6).size(), 1u);
    EXPECT_EQ(familles.Of(6)[0].Number("FPeriode.FoundTotalFactureMontant"),
              semaine * lundis + lignes[lundis].Number("FPeriode.FoundTotalFactureMontant"));
  }
  // A run cancelled at the second detail line stops there: no footer after.
  {
    auto* p = new report_bench::Stopping<SPrintFactPeriodique>(2);
    p->m_debut = premier;
    p->m_fin = dernier;
    ASSERT_TRUE(p->CalculerPrevision());
    report_bench::Run arret(SPrintFactPeriodique::kFamille,
                            {{0, {"FPeriode.CodeClient"}}, {3, {"FPeriode.CodeClient"}, true}, {4, {"FPeriode.CodeClient"}},
                             {5, {"FPeriode.CodeClient"}}});
    EXPECT_NE(arret.Play(p, FactPeriodiqueReportCallback), 0);
    EXPECT_TRUE(arret.Of(5).empty()) << arret.Text();
    EXPECT_TRUE(arret.Of(4).empty()) << arret.Text();
  }
  // The program's own model.
  const QString pdf = run.Folder() + QStringLiteral("/prevision.pdf");
  const QString texte = report_bench::PlayProgramModel(prevision(), FactPeriodiqueReportCallback, pdf);
  EXPECT_TRUE(texte.contains(QStringLiteral("Aperçu des factures à générer"))) << texte.toStdString();
  EXPECT_EQ(texte.count(QStringLiteral("Total modèle")), 2) << texte.toStdString();
  EXPECT_TRUE(texte.contains(QStringLiteral("Total client C1"))) << texte.toStdString();
  EXPECT_TRUE(texte.contains(QStringLiteral("Total client C2"))) << texte.toStdString();
  EXPECT_EQ(texte.count(QStringLiteral("Modèle A1 23")), 1) << texte.toStdString();

  EXPECT_EQ(EtatFactures(), avant) << "the forecast changes nothing stored";
  EXPECT_TRUE(Factures().empty());
}


// Opened for one customer, the customer page shows it in both combos and
// the forecast holds its invoices only; for a family, the family combos
// show it. A dialog closed without an output prints nothing and changes
// nothing stored.
TEST_F(FacturationPeriodiqueTest, ForecastDialogForOnePartyShowsItAndListsItsInvoicesOnly) {
  Client("C2");
  {
    CFamCli familles;
    familles.InitBuffer();
    RecordPutText(R(familles), CFamCli::kCode, dict::FamCli::Code.width, "F1");
    ASSERT_GE(familles.Insert(), 0);
  }
  ASSERT_GE(Modele("A", 123, 5), 0);
  const EDate debut = Jour28(Aujourdhui() - 40);
  ASSERT_GE(Entree("C1", debut, EDate(), debut.GetDay(), "A", 123), 0);
  ASSERT_GE(Entree("C2", debut, EDate(), debut.GetDay(), "A", 123), 0);
  const auto avant = EtatFactures();
  std::vector<std::string> clients;
  bool vu = false;
  const bool imprime = PrintFacturesAGenerer(Chaine("C2"), Chaine(), nullptr, [&](CPrintListeFactPeriodique& dialog) {
    auto& p = *static_cast<SPrintFactPeriodique*>(dialog.GetProvider());
    dialog.show();
    QCoreApplication::processEvents();
    // A period end past 2038 is kept as given.
    dialog.GetPeriodPage()->GetStartEdit()->SetDate(Aujourdhui() - 60);
    dialog.GetPeriodPage()->GetEndEdit()->SetDate(EDate(2040, 3, 15));
    COptionClientFactPeriodique* page = dialog.GetCustomerPage();
    EXPECT_EQ(page->GetBound(COptionClient::rangeCode, false), Chaine("C2"));
    EXPECT_EQ(page->GetBound(COptionClient::rangeCode, true), Chaine("C2"));
    EXPECT_TRUE(dialog.ApplyOptions());
    EXPECT_EQ(p.m_fin, EDate(2040, 3, 15));
    for (const auto& ligne : p.m_prevision)
      if (p.DansPeriode(ligne.data())) clients.emplace_back(reinterpret_cast<const char*>(ligne.data()));
    vu = true;
    return 0;
  });
  EXPECT_TRUE(vu);
  EXPECT_FALSE(imprime);
  EXPECT_FALSE(clients.empty());
  EXPECT_EQ(std::count(clients.begin(), clients.end(), "C2"), static_cast<long>(clients.size()));
  EXPECT_EQ(EtatFactures(), avant);

  vu = false;
  PrintFacturesAGenerer(Chaine(), Chaine("F1"), nullptr, [&](CPrintListeFactPeriodique& dialog) {
    dialog.show();
    QCoreApplication::processEvents();
    COptionClientFactPeriodique* page = dialog.GetCustomerPage();
    EXPECT_EQ(page->GetBound(COptionClient::rangeFamily, false), Chaine("F1"));
    EXPECT_EQ(page->GetBound(COptionClient::rangeFamily, true), Chaine("F1"));
    EXPECT_TRUE(page->GetBound(COptionClient::rangeCode, false).IsEmpty());
    vu = true;
    return 0;
  });
  EXPECT_TRUE(vu);
}



// The forecast in memory gives the lines, in the same order and with the
// same amounts, that the preparation into a temporary list and its
// simulated pricing give, for every customer or a range: three templates,
// a customer with two of them, a monthly entry on day 31 (30 November,
// 28 February) whose 31 December the weekly entry of the same template
// queued first, a customer of a family, the year's end; a dormant
// customer and a missing one give nothing. Nothing stored changes.
TEST_F(FacturationPeriodiqueTest, ForecastInMemoryGivesTheLinesOfThePreparedAndPricedList) {
  Client("C2");
  Client("C3");
  Client("C4", CStatut::statutInactif);
  {
    CFamCli familles;
    familles.InitBuffer();
    RecordPutText(R(familles), CFamCli::kCode, dict::FamCli::Code.width, "F1");
    ASSERT_GE(familles.Insert(), 0);
    CClient clients;
    char cle[CClient::kCodeSize] = "C3";
    const long pos = clients.GetEqual(0, cle, sizeof cle);
    ASSERT_GE(pos, 0);
    RecordPutText(R(clients), CClient::kCodeFamille, CClient::kCodeFamilleSize, "F1");
    ASSERT_GE(clients.Update(pos), 0);
  }
  ASSERT_GE(Modele("A1", 23, 1), 0);
  ASSERT_GE(Modele("A", 123, 5), 0);
  ASSERT_GE(Modele("B", 7, 2), 0);
  const EDate debut(2026, 9, 1);
  for (const auto& [client, jour, prefixe, numero] :
       {std::tuple{"C1", 31, "A1", 23}, std::tuple{"C1", 15, "A", 123}, std::tuple{"C2", 28, "A", 123},
        std::tuple{"C3", 1, "B", 7}, std::tuple{"C4", 1, "B", 7}, std::tuple{"C9", 1, "B", 7}})
    ASSERT_GE(Entree(client, debut, EDate(), jour, prefixe, numero), 0);
  for (const char* c : {"C1", "C3"}) ASSERT_GE(EntreeHebdomadaire(c, debut, EDate(2027, 1, 20), {4}, "A1", 23), 0);  // Thursdays
  const auto avant = EtatFactures();
  for (const auto& [limite, premier, dernier] : {std::tuple{EDate(2027, 2, 28), "", ""}, std::tuple{EDate(2027, 1, 31), "C1", "C1"},
                                                 std::tuple{EDate(2027, 1, 31), "C2", "C3"}}) {
    SCOPED_TRACE(std::string(premier) + " " + limite.DateToString().GetString());
    CFacturationPeriodique f;
    CFPeriode liste(true);
    ASSERT_NE(f.PrepareDueInvoices(&liste, limite, Chaine(premier), Chaine(dernier), true), -1);
    EXPECT_EQ(f.GenerateInvoicesFromPeriodicEntries(&liste, true), 0);
    CFacturationPeriodique::Prevision attendu;
    for (long p = liste.GetFirst(0); p >= 0; p = liste.GetNext()) {
      attendu.emplace_back();
      std::memcpy(attendu.back().data(), R(liste), Q::kSize);
    }
    CFacturationPeriodique::Prevision lignes;
    ASSERT_TRUE(f.PrevoirFactures(lignes, limite, Chaine(premier), Chaine(dernier)));
    ASSERT_FALSE(lignes.empty());
    EXPECT_EQ(lignes, attendu);
    int reveillon = 0, finFevrier = 0;
    for (const auto& l : lignes) {
      const std::string client(reinterpret_cast<const char*>(l.data()));
      const EDate date = RecordGet<EDate>(l.data(), Q::DateFacture.offset);
      EXPECT_TRUE(client == "C1" || client == "C2" || client == "C3") << client;
      EXPECT_GT(RecordGet<double>(l.data(), Q::FoundTotalFactureMontant.offset), 0);
      if (client == "C1" && date == EDate(2026, 12, 31)) ++reveillon;
      if (client == "C1" && date == EDate(2027, 2, 28)) ++finFevrier;
    }
    if (!*premier || std::string(premier) == "C1") {
      EXPECT_EQ(reveillon, 1) << "one invoice of a template on a date";
    }
    if (!*premier) {
      EXPECT_EQ(finFevrier, 1);
    }
  }
  EXPECT_EQ(EtatFactures(), avant);
  EXPECT_TRUE(Factures().empty());
}


}  // namespace

}  // namespace facturation_periodique_test
