// The payments window of a customer, beside plain SQLite on the dossier's
// own database, in alternated blocks of one process:
// - its first screen on a customer with N payments and N due dates
//   (10,000, 20,000 and 40,000, to see the growth): the window made on the
//   customer's record and the cells of its first screen (the last rows,
//   where it opens) asked for, the window closed before its totals and
//   earlier rows are completed, beside the same last rows read with plain
//   SQL (key 3, descending, LIMIT); in the same rounds, the same window on
//   a customer without payments (its fixed cost), and the first screen's
//   data part (the first screen less that fixed cost) against the plain
//   side;
// - its whole opening: the same with its totals and every row completed,
//   beside the same payments (key 3) and due dates (key 1) read and added
//   up with plain SQL; then a digest of every cell of the window's rows and
//   of its totals, to compare two builds;
// - one payment written through the window's line rules (the payment and
//   the customer's balance in one transaction), beside the same record
//   inserted with every key column of its table and the balance updated
//   with plain SQL in one transaction;
// - "&Dépointage global..." on a customer with M payments allocated to M
//   due dates by links (2,500 then 5,000), beside the same records
//   rewritten with plain SQL in one transaction (the links deleted, the
//   payments renumbered in date order and released, the due dates open
//   again with the open amount of their days, each record written with
//   the keys over what changed, as stored); before the timed blocks both
//   sides' results are compared table by table.
// Each write block is rolled back after it; the write is timed in 40 times
// the rounds. Prints each side's time and the
// ratio with its spread. Arguments: the rounds (5), then "depointage" for
// the release alone or "vue" for the window alone.
#include <sqlite3.h>

#include <QApplication>
#include <QMdiArea>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/ELocale.h"
#include "base/LanguageCache.h"
#include "bench/Alternate.h"
#include "bench/BenchDossier.h"
#include "bench/PlainRows.h"
#include "bench/PlainSqlite.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CHistDev.h"
#include "business/documents/CEchLink.h"
#include "business/documents/CGEcheance.h"
#include "business/documents/CModeRegl.h"
#include "business/documents/CPaiement.h"
#include "business/documents/ReglementsCommon.h"
#include "business/parties/CClient.h"
#include "business/payments/CLignesReglements.h"
#include "business/payments/CPointageTiers.h"
#include "data/Rounding.h"
#include "dict/Client.h"
#include "dict/GEcheance.h"
#include "dict/Paiement.h"
#include "dict/StatEch.h"
#include "framework/ketrine/DKey.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/orvasse/EKeyCodec.h"
#include "framework/orvasse/ESchema.h"
#include "framework/orvasse/ESqliteDatabase.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "framework/wistral/EWistral.h"
#include "management/payments/CReglementsClientView.h"
#include "ui/views/CFichiersDoc.h"
#include "ui/views/CFichiersDocTemplate.h"

namespace {

namespace E = dict::GEcheance;
namespace P = dict::Paiement;
constexpr char kCodeBenchRegl[] = "C0000001";
// More rows than a window 768 pixels high shows.
constexpr int kEcranBenchRegl = 40;
// Openings timed in each block of the first screen, for a steadier
// difference between the two windows.
constexpr int kOuverturesParBloc = 4;

struct RempliBenchRegl {
  long client = -1;
  std::string devise;
};

// N payments and N due dates of the customer; with `lies` each payment is
// allocated to its due date by a link and an allocation number.
bool RemplirBenchRegl(int n, bool lies, RempliBenchRegl& r) {
  char devise[CHistDev::kTailleCode] = {};
  CHistDev::GetDeviseDossier(devise);
  r.devise = devise;
  CModeRegl modes;
  modes.InitBuffer();
  std::strcpy(static_cast<char*>(modes.GetBuffer()) + CModeRegl::kCode, "CHQ");
  static_cast<uint8_t*>(modes.GetBuffer())[CModeRegl::kNature] = 1;
  modes.Insert();
  CClient clients;
  clients.StartTransaction();
  clients.InitBuffer();
  std::strcpy(static_cast<char*>(clients.GetBuffer()) + CClient::kCode, kCodeBenchRegl);
  r.client = clients.Insert();
  if (r.client < 0) return false;
  CGEcheance dues;
  dues.SetReadLinks(false);
  CPaiement paiements;
  paiements.SetReadLinks(false);
  CEchLink liens;
  for (int d = 0; d < n; ++d) {
    dues.InitBuffer();
    auto* e = static_cast<uint8_t*>(dues.GetBuffer());
    e[E::TypePiece.offset] = 23;
    std::strcpy(reinterpret_cast<char*>(e + E::PrefixePiece.offset), "FA");
    RecordPut<int32_t>(e, E::NumeroPiece.offset, d + 1);
    RecordPut<int32_t>(e, E::NumEcheance.offset, 1);
    RecordPut<double>(e, E::PosEcheance.offset, 1.0);
    std::strcpy(reinterpret_cast<char*>(e + E::CodeTiers.offset), kCodeBenchRegl);
    RecordPut<EDate>(e, E::DatePiece.offset, EDate(2024, 1, 1) + d % 700);
    RecordPut<EDate>(e, E::DateEcheance.offset, EDate(2024, 1, 1) + d % 700);
    RecordPut<double>(e, E::Montant.offset, 100);
    RecordPut<double>(e, E::MontantDevise.offset, 100);
    std::strcpy(reinterpret_cast<char*>(e + E::CodeDevise.offset), devise);
    std::strcpy(reinterpret_cast<char*>(e + E::CodeDevisePiece.offset), devise);
    if (lies) {
      RecordPut<int32_t>(e, E::NumLettrage.offset, 10 + d);
      RecordPut<double>(e, CGEcheance::kMontantRegle, 100);
    }
    if (dues.Insert() < 0) return false;
    paiements.InitBuffer();
    auto* p = static_cast<uint8_t*>(paiements.GetBuffer());
    std::strcpy(reinterpret_cast<char*>(p + CPaiement::kCodeTiers), kCodeBenchRegl);
    std::strcpy(reinterpret_cast<char*>(p + CPaiement::kCodeModeRegl), "CHQ");
    RecordPut<int32_t>(p, CPaiement::kNumPaiement, d + 2);
    RecordPut<double>(p, CPaiement::kPosPaiement, 1.0);
    RecordPut<EDate>(p, CPaiement::kDatePaiement, EDate(2024, 1, 1) + (n - d) % 700);
    RecordPut<double>(p, CPaiement::kMontant, 100);
    RecordPut<double>(p, CPaiement::kMontantDevise, 100);
    std::strcpy(reinterpret_cast<char*>(p + CPaiement::kCodeDevise), devise);
    std::strcpy(reinterpret_cast<char*>(p + P::CodeDevisePiece.offset), devise);
    if (lies) {
      RecordPut<int32_t>(p, CPaiement::kNumLettrage, 10 + d);
      RecordPut<double>(p, CPaiement::kMontantAffecte, 100);
    }
    // Written once more, as its allocation writes it, with what its reading
    // computes.
    const long pos = paiements.Insert();
    if (pos < 0 || paiements.RePos(pos) < 0 || paiements.Update(pos) < 0) return false;
    p = static_cast<uint8_t*>(paiements.GetBuffer());
    if (lies && liens.CreerLien(0, p, e, true) < 0) return false;
  }
  return clients.CloseTransaction();
}

// The prefix range of the customer on a key: kind 0 and its code.
void BornesBenchRegl(uint8_t (&bas)[12], uint8_t (&haut)[12]) {
  std::memset(bas, 0, sizeof bas);
  std::strcpy(reinterpret_cast<char*>(bas + 1), kCodeBenchRegl);
  std::memcpy(haut, bas, sizeof haut);
  haut[11] = 1;
}

// A digest of texts (FNV-1a), to compare what two sides show.
constexpr uint64_t kEmpreinteVide = 1469598103934665603ull;
uint64_t AjouterEmpreinte(uint64_t empreinte, const char* octets, size_t n) {
  for (size_t i = 0; i < n; ++i) empreinte = (empreinte ^ static_cast<uint8_t>(octets[i])) * 1099511628211ull;
  return empreinte;
}

class PlainReglements {
 public:
  explicit PlainReglements(const std::string& path) {
    sqlite3_open(path.c_str(), &m_db);
    const std::string dues = CGEcheance().GetRubric()->GetName().GetString();
    const std::string paiements = CPaiement().GetRubric()->GetName().GetString();
    const std::string liens = CEchLink().GetRubric()->GetName().GetString();
    const std::string clients = CClient().GetRubric()->GetName().GetString();
    m_paiements = PlainPrepare(m_db, ("SELECT pos, rec FROM \"" + paiements + "\" WHERE k3 >= ?1 AND k3 < ?2 ORDER BY k3, pos").c_str());
    m_parDate = PlainPrepare(m_db, ("SELECT pos, rec FROM \"" + paiements + "\" WHERE k8 >= ?1 AND k8 < ?2 ORDER BY k8, pos").c_str());
    m_dues = PlainPrepare(m_db, ("SELECT pos, rec FROM \"" + dues + "\" WHERE k1 >= ?1 AND k1 < ?2 ORDER BY k1, pos").c_str());
    m_derniers = PlainPrepare(m_db, ("SELECT pos, rec FROM \"" + paiements +
                                     "\" WHERE k3 >= ?1 AND k3 < ?2 ORDER BY k3 DESC, pos DESC LIMIT ?3")
                                        .c_str());
    // The release's order: by document.
    m_duesParPiece =
        PlainPrepare(m_db, ("SELECT pos, rec FROM \"" + dues + "\" WHERE k1 >= ?1 AND k1 < ?2 ORDER BY k0, pos").c_str());
    m_paiementEcrit = PlainPrepare(m_db, ("UPDATE \"" + paiements + "\" SET rec = ?1 WHERE pos = ?2").c_str());
    m_dueEcrite = PlainPrepare(m_db, ("UPDATE \"" + dues + "\" SET rec = ?1 WHERE pos = ?2").c_str());
    m_liens = PlainPrepare(m_db, ("DELETE FROM \"" + liens + "\" WHERE k0 >= ?1 AND k0 < ?2").c_str());
    // A new payment is stored with every key column of its table, in the
    // form the keys are kept in, as the window's write stores it.
    sqlite3_stmt* colonnes = PlainPrepare(m_db, ("SELECT name FROM pragma_table_info('" + paiements + "')").c_str());
    std::string insertion = "INSERT INTO \"" + paiements + "\"(rec", valeurs = "?1";
    while (colonnes && sqlite3_step(colonnes) == SQLITE_ROW) {
      const std::string nom = reinterpret_cast<const char*>(sqlite3_column_text(colonnes, 0));
      if (nom.size() < 2 || nom[0] != 'k') continue;
      const DKey* cle = m_modelePaiement.GetKeyDesc(std::atoi(nom.c_str() + 1));
      if (!cle) m_cleInconnue = true;
      m_clesPaiement.push_back(cle);
      insertion += ", " + nom;
      valeurs += ", ?" + std::to_string(m_clesPaiement.size() + 1);
    }
    sqlite3_finalize(colonnes);
    m_nouveau = PlainPrepare(m_db, (insertion + ") VALUES(" + valeurs + ")").c_str());
    m_client = PlainPrepare(m_db, ("SELECT rec FROM \"" + clients + "\" WHERE pos = ?1").c_str());
    m_clientEcrit = PlainPrepare(m_db, ("UPDATE \"" + clients + "\" SET rec = ?1 WHERE pos = ?2").c_str());
    // The release's writes with the keys over the fields it changes, in
    // their stored form.
    ESchema& schema = *ESchema::GetCurrent();
    const DRubricTable &rP = *schema.GetRubric(P::kTableId), &rE = *schema.GetRubric(E::kTableId);
    m_lignesPaiements = std::make_unique<PlainRows>(
        m_db, rP,
        PlainRows::KeysOver(rP, {{P::NumPaiement.offset, 4}, {P::NumLettrage.offset, 4}, {P::AffecteAlready.offset, 8},
                                 {P::MontantAffecteDevise.offset, 8}}));
    m_lignesDues = std::make_unique<PlainRows>(
        m_db, rE,
        PlainRows::KeysOver(rE, {{E::NumLettrage.offset, 4}, {E::MontantRegle.offset, 16}, {E::Reste.offset, 48}}));
    m_stats = std::make_unique<PlainRows>(m_db, *schema.GetRubric(dict::StatEch::kTableId));
    m_stat = m_stats->Reader(0);
    m_horsCle = PlainPrepare(m_db, ("UPDATE \"" + paiements + "\" SET k0 = NULL WHERE k8 >= ?1 AND k8 < ?2").c_str());
    // The user's short date form: the order of day (0), month (1) and year
    // (2), and what parts them.
    const std::string forme = ELocale(-1).GetCache().GetShortDateFormat().GetString();
    int parties = 0;
    for (size_t i = 0; i < forme.size() && parties < 3;) {
      const char c = forme[i];
      if (c != 'd' && c != 'M' && c != 'y') {
        if (parties == 1 && m_separateurDate.empty())
          while (i < forme.size() && !std::strchr("dMy'", forme[i])) m_separateurDate += forme[i++];
        else
          ++i;
        continue;
      }
      m_ordreDate[parties++] = c == 'd' ? 0 : c == 'M' ? 1 : 2;
      while (i < forme.size() && forme[i] == c) ++i;
    }
  }
  ~PlainReglements() {
    for (sqlite3_stmt* s : {m_derniers, m_paiements, m_parDate, m_dues, m_paiementEcrit, m_dueEcrite, m_liens,
                            m_nouveau, m_client, m_clientEcrit, m_horsCle, m_duesParPiece})
      sqlite3_finalize(s);
    m_lignesPaiements.reset(), m_lignesDues.reset(), m_stats.reset();
    sqlite3_close(m_db);
  }
  bool IsReady() const {
    if (m_cleInconnue || m_clesPaiement.empty()) return false;
    if (!m_lignesPaiements->IsReady() || !m_lignesDues->IsReady() || !m_stats->IsReady() || !m_stat || !m_horsCle || !m_duesParPiece)
      return false;
    return m_derniers && m_paiements && m_parDate && m_dues && m_paiementEcrit && m_dueEcrite && m_liens && m_nouveau &&
           m_client && m_clientEcrit;
  }
  // The window's rows and totals: every payment and due date read.
  double Lire() {
    uint8_t bas[12], haut[12];
    BornesBenchRegl(bas, haut);
    double total = 0;
    for (sqlite3_stmt* s : {m_paiements, m_dues}) {
      sqlite3_bind_blob(s, 1, bas, sizeof bas, SQLITE_STATIC);
      sqlite3_bind_blob(s, 2, haut, sizeof haut, SQLITE_STATIC);
      std::vector<uint8_t> rec;
      while (sqlite3_step(s) == SQLITE_ROW) {
        rec.assign(static_cast<const uint8_t*>(sqlite3_column_blob(s, 1)),
                   static_cast<const uint8_t*>(sqlite3_column_blob(s, 1)) + sqlite3_column_bytes(s, 1));
        total += RecordGet<double>(rec.data(), s == m_dues ? E::Montant.offset : CPaiement::kMontant);
      }
      sqlite3_reset(s);
    }
    return total;
  }
  // The first screen: the last `n` payments read and the texts of their
  // cells as the window shows them (the payment's date, mode, currency,
  // amounts, the mandate's reference and date, its sequence flag), rows in
  // the window's order, as a digest; `total` their amounts added up.
  uint64_t LireDerniers(int n, double& total) {
    uint8_t bas[12], haut[12];
    BornesBenchRegl(bas, haut);
    sqlite3_bind_blob(m_derniers, 1, bas, sizeof bas, SQLITE_STATIC);
    sqlite3_bind_blob(m_derniers, 2, haut, sizeof haut, SQLITE_STATIC);
    sqlite3_bind_int(m_derniers, 3, n);
    total = 0;
    m_textes.clear();
    m_finsLignes.clear();
    const auto texte = [this](const uint8_t* r, const DFieldLayout& f) {
      m_textes.append(reinterpret_cast<const char*>(r + f.offset), strnlen(reinterpret_cast<const char*>(r + f.offset), f.width));
      m_textes.push_back('\0');
    };
    const auto date = [this](const uint8_t* r, const DFieldLayout& f) {
      const EDate d = RecordGet<EDate>(r, f.offset);
      char t[64] = {};
      if (d.GetDay() > 0) {
        const int parties[3] = {d.GetDay(), d.GetMonth(), d.GetYear()};
        const int *a = &parties[m_ordreDate[0]], *b = &parties[m_ordreDate[1]], *c = &parties[m_ordreDate[2]];
        std::snprintf(t, sizeof t, "%0*d%s%0*d%s%0*d", a == &parties[2] ? 4 : 2, *a, m_separateurDate.c_str(),
                      b == &parties[2] ? 4 : 2, *b, m_separateurDate.c_str(), c == &parties[2] ? 4 : 2, *c);
      }
      m_textes.append(t, std::strlen(t) + 1);
    };
    const auto montant = [this](const uint8_t* r, const DFieldLayout& f) {
      char t[40];
      std::snprintf(t, sizeof t, "%.2f", RecordGet<double>(r, f.offset));
      m_textes.append(t, std::strlen(t) + 1);
    };
    while (sqlite3_step(m_derniers) == SQLITE_ROW) {
      const auto* r = static_cast<const uint8_t*>(sqlite3_column_blob(m_derniers, 1));
      if (sqlite3_column_bytes(m_derniers, 1) < CPaiement::kTailleRecord) continue;
      date(r, P::DatePaiement);
      texte(r, P::CodeModeRegl);
      texte(r, P::CodeDevise);
      montant(r, P::MontantDevise);
      montant(r, P::Montant);
      texte(r, P::RefMandat);
      date(r, P::Date2);
      const std::string drapeau = std::to_string(r[P::FinalRecurrentPremierOFF.offset]);
      m_textes.append(drapeau.c_str(), drapeau.size() + 1);
      total += RecordGet<double>(r, P::Montant.offset);
      m_finsLignes.push_back(m_textes.size());
    }
    sqlite3_reset(m_derniers);
    // Read from the last row up: the digest from the first row shown down.
    uint64_t empreinte = kEmpreinteVide;
    for (size_t k = m_finsLignes.size(); k-- > 0;) {
      const size_t debut = k ? m_finsLignes[k - 1] : 0;
      empreinte = AjouterEmpreinte(empreinte, m_textes.data() + debut, m_finsLignes[k] - debut);
    }
    return empreinte;
  }
  // One payment inserted and the customer's balance, in one transaction
  // rolled back by the caller.
  void Ecrire(long client, const std::vector<uint8_t>& paiement) {
    PlainExec(m_db, "BEGIN");
    sqlite3_bind_blob(m_nouveau, 1, paiement.data(), CPaiement::kTailleRecord, SQLITE_STATIC);
    m_octetsCles.resize(m_clesPaiement.size());
    for (size_t k = 0; k < m_clesPaiement.size(); ++k) {
      const int place = static_cast<int>(k + 2);
      if (EKeyCodec::EncodeRecord(*m_clesPaiement[k], paiement.data(), m_octetsCles[k]))
        sqlite3_bind_blob(m_nouveau, place, m_octetsCles[k].data(), static_cast<int>(m_octetsCles[k].size()), SQLITE_STATIC);
      else
        sqlite3_bind_null(m_nouveau, place);
    }
    sqlite3_step(m_nouveau);
    sqlite3_reset(m_nouveau);
    std::vector<uint8_t> c;
    sqlite3_bind_int64(m_client, 1, client);
    if (sqlite3_step(m_client) == SQLITE_ROW)
      c.assign(static_cast<const uint8_t*>(sqlite3_column_blob(m_client, 0)),
               static_cast<const uint8_t*>(sqlite3_column_blob(m_client, 0)) + sqlite3_column_bytes(m_client, 0));
    sqlite3_reset(m_client);
    if (c.size() >= static_cast<size_t>(CClient::kSolde + 8))
      RecordPut<double>(c.data(), CClient::kSolde, RecordGet<double>(c.data(), CClient::kSolde) + 80);
    sqlite3_bind_blob(m_clientEcrit, 1, c.data(), static_cast<int>(c.size()), SQLITE_STATIC);
    sqlite3_bind_int64(m_clientEcrit, 2, client);
    sqlite3_step(m_clientEcrit);
    sqlite3_reset(m_clientEcrit);
  }
  // The global release: links gone, payments renumbered in date order and
  // released, due dates open again; rolled back by the caller.
  long Depointer() {
    uint8_t bas[12], haut[12];
    BornesBenchRegl(bas, haut);
    long ecrits = 0;
    PlainExec(m_db, "BEGIN");
    sqlite3_bind_blob(m_liens, 1, bas, sizeof bas, SQLITE_STATIC);
    sqlite3_bind_blob(m_liens, 2, haut, sizeof haut, SQLITE_STATIC);
    sqlite3_step(m_liens);
    sqlite3_reset(m_liens);
    std::vector<std::pair<int64_t, std::vector<uint8_t>>> lignes;
    const auto lire = [&](sqlite3_stmt* s) {
      lignes.clear();
      sqlite3_bind_blob(s, 1, bas, sizeof bas, SQLITE_STATIC);
      sqlite3_bind_blob(s, 2, haut, sizeof haut, SQLITE_STATIC);
      while (sqlite3_step(s) == SQLITE_ROW)
        lignes.emplace_back(sqlite3_column_int64(s, 0),
                            std::vector<uint8_t>(static_cast<const uint8_t*>(sqlite3_column_blob(s, 1)),
                                                 static_cast<const uint8_t*>(sqlite3_column_blob(s, 1)) +
                                                     sqlite3_column_bytes(s, 1)));
      sqlite3_reset(s);
    };
    lire(m_parDate);
    // The new numbers meet no old one on the unique key: it is left empty
    // for the party's payments until each is written again.
    sqlite3_bind_blob(m_horsCle, 1, bas, sizeof bas, SQLITE_STATIC);
    sqlite3_bind_blob(m_horsCle, 2, haut, sizeof haut, SQLITE_STATIC);
    sqlite3_step(m_horsCle);
    sqlite3_reset(m_horsCle);
    const int decimales = Reglements::Decimales();
    const auto texte = [decimales](uint8_t* q, int offset, int champ, int largeur) {
      double montant = RecordGet<double>(q, offset);
      FormatAmountInto(montant, decimales, reinterpret_cast<char*>(q + champ), largeur);
    };
    int32_t numero = 1;
    for (auto& [pos, rec] : lignes) {
      rec.resize(m_lignesPaiements->Size());
      uint8_t* q = rec.data();
      RecordPut<int32_t>(q, CPaiement::kNumPaiement, numero++);
      RecordPut<int32_t>(q, CPaiement::kNumLettrage, 0);
      RecordPut<double>(q, CPaiement::kMontantAffecte, 0);
      RecordPut<double>(q, CPaiement::kMontantAffecteDevise, 0);
      m_lignesPaiements->Update(pos, q);
      ++ecrits;
    }
    // The due dates open again, and the open amount of their days.
    lire(m_duesParPiece);
    std::vector<uint8_t> stat(m_stats->Size());
    for (auto& [pos, rec] : lignes) {
      rec.resize(m_lignesDues->Size());
      uint8_t* q = rec.data();
      const double avant = RecordGet<double>(q, E::Reste.offset);
      RecordPut<int32_t>(q, E::NumLettrage.offset, 0);
      RecordPut<double>(q, CGEcheance::kMontantRegle, 0);
      RecordPut<double>(q, CGEcheance::kMontantRegleDevise, 0);
      const double reste = RecordGet<double>(q, E::Montant.offset);
      RecordPut<double>(q, E::Reste.offset, reste);
      RecordPut<double>(q, E::Reste3.offset, reste);
      RecordPut<double>(q, E::MontantRegle2.offset, 0);
      texte(q, E::Reste.offset, E::Reste2.offset, E::Reste2.width);
      texte(q, E::Reste.offset, E::ResteConv.offset, E::ResteConv.width);
      m_lignesDues->Update(pos, q);
      std::fill(stat.begin(), stat.end(), 0);
      std::memcpy(stat.data() + dict::StatEch::DateEch.offset, q + E::DateEcheance.offset, 4);
      const int64_t jour = m_stats->ReadEqual(m_stat, 0, stat.data());
      RecordPut<double>(stat.data(), dict::StatEch::TotalEch.offset,
                        RecordGet<double>(stat.data(), dict::StatEch::TotalEch.offset) + reste - avant);
      if (jour >= 0)
        m_stats->Update(jour, stat.data());
      else
        m_stats->Insert(stat.data());
      ++ecrits;
    }
    return ecrits;
  }
  void Annuler() { PlainExec(m_db, "ROLLBACK"); }
  size_t ColonnesCles() const { return m_clesPaiement.size(); }
  sqlite3* Handle() const { return m_db; }

 private:
  sqlite3* m_db = nullptr;
  sqlite3_stmt *m_derniers = nullptr, *m_paiements = nullptr, *m_parDate = nullptr, *m_dues = nullptr,
               *m_paiementEcrit = nullptr, *m_dueEcrite = nullptr, *m_liens = nullptr, *m_nouveau = nullptr,
               *m_client = nullptr, *m_clientEcrit = nullptr, *m_stat = nullptr, *m_horsCle = nullptr,
               *m_duesParPiece = nullptr;
  std::unique_ptr<PlainRows> m_lignesPaiements, m_lignesDues, m_stats;
  // The payment's keys, one a key column of the insertion, and their bytes.
  CPaiement m_modelePaiement;
  std::vector<const DKey*> m_clesPaiement;
  std::vector<std::string> m_octetsCles;
  bool m_cleInconnue = false;
  // The first screen's texts, and where each row's end.
  std::string m_textes;
  std::vector<size_t> m_finsLignes;
  int m_ordreDate[3] = {0, 1, 2};
  std::string m_separateurDate;
};

// Median, lowest and highest of a series.
struct Serie {
  double median = 0, low = 0, high = 0;
  explicit Serie(std::vector<double> v) {
    if (v.empty()) return;
    std::sort(v.begin(), v.end());
    const size_t k = v.size();
    median = k % 2 ? v[k / 2] : (v[k / 2 - 1] + v[k / 2]) / 2;
    low = v.front(), high = v.back();
  }
  Serie() = default;
};

// The first screen, the same window on a customer without payments (its
// fixed cost) and the plain side, each round timing one block of each in
// an order that turns; the data part is a round's first screen less its
// fixed cost, its ratio that part over the round's plain time.
struct TroisCotes {
  Alternated ecran;
  Serie fixe, donnees, donneesRatio;
};

TroisCotes AlternerTroisCotes(int rounds, int parBloc, const std::function<void()>& ecran,
                              const std::function<void()>& fixe, const std::function<void()>& plain) {
  const auto bloc = [parBloc](const std::function<void()>& f) {
    const auto debut = std::chrono::steady_clock::now();
    for (int i = 0; i < parBloc; ++i) f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count() / parBloc;
  };
  const std::function<void()>* cotes[3] = {&ecran, &fixe, &plain};
  for (const auto* c : cotes) bloc(*c);
  std::vector<double> t[3], ratios, donnees, donneesRatios;
  for (int round = 0; round < rounds; ++round) {
    double s[3];
    for (int k = 0; k < 3; ++k) {
      const int c = (round + (round % 2 ? 2 - k : k)) % 3;
      s[c] = bloc(*cotes[c]);
    }
    for (int c = 0; c < 3; ++c) t[c].push_back(s[c]);
    ratios.push_back(s[2] > 0 ? s[0] / s[2] : 0);
    donnees.push_back(s[0] - s[1]);
    donneesRatios.push_back(s[2] > 0 ? (s[0] - s[1]) / s[2] : 0);
  }
  TroisCotes out;
  const Serie r(ratios);
  out.ecran.framework = Serie(t[0]).median;
  out.ecran.plain = Serie(t[2]).median;
  out.ecran.ratio = r.median, out.ecran.low = r.low, out.ecran.high = r.high;
  out.fixe = Serie(t[1]);
  out.donnees = Serie(donnees);
  out.donneesRatio = Serie(donneesRatios);
  return out;
}

bool MesurerVue(int n, int rounds) {
  bench::CompanyDossier dossier("/tmp/bench-reglements-vue-XXXXXX");
  RempliBenchRegl r;
  if (!RemplirBenchRegl(n, false, r)) return false;
  PlainReglements plain(dossier.folder + "/" + ESchema::kDatabaseFile);
  if (!plain.IsReady()) {
    std::fprintf(stderr, "the plain statements do not prepare\n");
    return false;
  }
  {
    // The window's period: every payment of the customer.
    ERegKey cle(Chaine("Règlements Clients"));
    cle["Date Début"].Set(Chaine("01/01/2020"));
    cle["Date Fin"].Set(Chaine("31/12/2030"));
  }
  QMdiArea zone;
  CFichiersDocTemplate fiches(CFichiersDocTemplate::IDR_FICHES, &zone,
                              [](uint32_t) -> std::unique_ptr<GDataTable> { return std::make_unique<CClient>(); },
                              CViewFactory());
  int lignes = 0;
  double paiements = 0;
  uint64_t ecran = 0;
  int lignesEcran = 0;
  bool enCours = false;
  // A customer without payments nor due dates: the window's fixed cost.
  long vide = -1;
  {
    CClient clients;
    clients.InitBuffer();
    std::strcpy(static_cast<char*>(clients.GetBuffer()) + CClient::kCode, "C0000002");
    vide = clients.Insert();
  }
  if (vide < 0) return false;
  const auto premierEcran = [&](long client) {
    CFichiersDoc* document = fiches.OpenFiche(
        CClient::kTableId, [] { return new CReglementsClientView; }, client);
    auto* vue = document ? document->FindView<CReglementsClientView>() : nullptr;
    if (vue) {
      EGrid& grille = vue->GetGrid();
      if (client == r.client) {
        lignesEcran = grille.GetNbRows();
        enCours = vue->IsPasseEnCours();
      }
      // The rows above the new line it opens on, each cell's text.
      ecran = kEmpreinteVide;
      const int fin = std::max(grille.GetNbRows() - 1, 0);
      for (int row = std::max(fin - kEcranBenchRegl, 0); row < fin; ++row)
        for (int col = 0; col < grille.GetNbCols(); ++col) {
          const Chaine texte = grille.GetCellText(row, col);
          ecran = AjouterEmpreinte(ecran, texte.GetString(), static_cast<size_t>(texte.GetLength()) + 1);
        }
    }
    fiches.CloseAllDocuments(true);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  };
  double derniers = 0;
  uint64_t ecranPlain = 0;
  // Both sides show the same texts before they are timed.
  premierEcran(r.client);
  ecranPlain = plain.LireDerniers(kEcranBenchRegl, derniers);
  const bool memesTextes = ecran == ecranPlain;
  std::printf("%d payments: first screen's cells digest %016llx, plain %016llx: %s\n", n,
              static_cast<unsigned long long>(ecran), static_cast<unsigned long long>(ecranPlain),
              memesTextes ? "same" : "DIFFERENT");
  if (!memesTextes) return false;
  const TroisCotes e = AlternerTroisCotes(
      rounds, kOuverturesParBloc, [&] { premierEcran(r.client); }, [&] { premierEcran(vide); },
      [&] { ecranPlain = plain.LireDerniers(kEcranBenchRegl, derniers); });
  std::printf("%d payments: first screen %d rows (pass pending %s), plain %d rows (total %.2f)\n", n, lignesEcran,
              enCours ? "yes" : "NO", kEcranBenchRegl, derniers);
  std::printf("first screen      %7.3f ms | plain SQLite %7.3f ms | ratio %.2f (%.2f-%.2f, %d rounds)\n",
              e.ecran.framework * 1e3, e.ecran.plain * 1e3, e.ecran.ratio, e.ecran.low, e.ecran.high, rounds);
  std::printf("fixed cost        %7.3f ms (%.3f-%.3f) | the window on a customer without payments\n",
              e.fixe.median * 1e3, e.fixe.low * 1e3, e.fixe.high * 1e3);
  std::printf("first screen data %7.3f ms (%.3f-%.3f) | plain SQLite %7.3f ms | ratio %.2f (%.2f-%.2f, %d rounds)\n",
              e.donnees.median * 1e3, e.donnees.low * 1e3, e.donnees.high * 1e3, e.ecran.plain * 1e3,
              e.donneesRatio.median, e.donneesRatio.low, e.donneesRatio.high, rounds);
  const auto ouvrir = [&] {
    CFichiersDoc* document = fiches.OpenFiche(CClient::kTableId, [] { return new CReglementsClientView; }, r.client);
    auto* vue = document ? document->FindView<CReglementsClientView>() : nullptr;
    if (vue) {
      // The pass completed: every row and the totals.
      vue->TerminerPasse();
      EGrid& grille = vue->GetGrid();
      lignes = grille.GetNbRows();
      paiements = vue->GetTotaux().paiements + vue->GetTotaux().echeances;
      // The first screen's cells, as the window draws them: the rows
      // before the new line it opens on.
      long cellules = 0;
      for (int row = std::max(lignes - kEcranBenchRegl, 0); row < lignes; ++row)
        for (int col = 0; col < grille.GetNbCols(); ++col) cellules += grille.GetCellText(row, col).GetLength();
      ecran += static_cast<uint64_t>(cellules);
    }
    fiches.CloseAllDocuments(true);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  };
  double total = 0;
  const Alternated a = Alternate(rounds, 1, ouvrir, [&] { total = plain.Lire(); });
  std::printf("%d payments and %d due dates: window totals %.2f (plain %.2f), %d grid rows\n", n, n, paiements, total,
              lignes);
  std::printf("whole opening     %7.4f s | plain SQLite %7.4f s | ratio %.2f (%.2f-%.2f, %d rounds)\n", a.framework,
              a.plain, a.ratio, a.low, a.high, rounds);
  {
    // What the window shows, every cell of every row and its totals, as a
    // digest to compare between two builds.
    CFichiersDoc* document = fiches.OpenFiche(CClient::kTableId, [] { return new CReglementsClientView; }, r.client);
    auto* vue = document ? document->FindView<CReglementsClientView>() : nullptr;
    uint64_t empreinte = kEmpreinteVide;
    const auto ajouter = [&empreinte](const char* octets, size_t n) { empreinte = AjouterEmpreinte(empreinte, octets, n); };
    long cellules = 0;
    if (vue) {
      vue->TerminerPasse();
      EGrid& grille = vue->GetGrid();
      for (int row = 0; row < grille.GetNbRows(); ++row)
        for (int col = 0; col < grille.GetNbCols(); ++col, ++cellules) {
          const Chaine texte = grille.GetCellText(row, col);
          ajouter(texte.GetString(), static_cast<size_t>(texte.GetLength()) + 1);
        }
      const TotauxReglements& t = vue->GetTotaux();
      for (double v : {t.echeances, t.paiements, t.ecart, t.echeancesPointees, t.paiementsPointes, t.ecartPointe})
        ajouter(reinterpret_cast<const char*>(&v), sizeof v);
      ajouter(reinterpret_cast<const char*>(&t.globalementPointe), 1);
      ajouter(reinterpret_cast<const char*>(&t.aEcheances), 1);
    }
    fiches.CloseAllDocuments(true);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    std::printf("what the window shows: %ld cells and its totals, digest %016llx\n", cellules,
                static_cast<unsigned long long>(empreinte));
  }

  // One payment written: the line rules' transaction, then the plain one.
  CLignesReglements regles(0, Chaine(kCodeBenchRegl), Chaine(r.devise.c_str()));
  CPaiement modele;
  modele.InitBuffer();
  std::vector<uint8_t> ligne(static_cast<const uint8_t*>(modele.GetBuffer()),
                             static_cast<const uint8_t*>(modele.GetBuffer()) + modele.GetSizeBuffer());
  regles.NouvelleLigne(ligne.data(), nullptr, nullptr);
  std::strcpy(reinterpret_cast<char*>(ligne.data() + CPaiement::kCodeModeRegl), "CHQ");
  RecordPut<double>(ligne.data(), CPaiement::kMontant, 80);
  RecordPut<double>(ligne.data(), CPaiement::kMontantDevise, 80);
  CEchLink transaction;
  bool ecrit = true;
  bool cotePlain = false;
  // A write lasts a few hundred microseconds: many rounds for a steady median.
  const int roundsEcriture = rounds * 40;
  const Alternated w = Alternate(
      roundsEcriture, 1,
      [&] {
        transaction.StartTransaction();
        std::vector<uint8_t> l = ligne;
        ecrit = regles.Ecrire(l.data(), -1, -1, false).ok && ecrit;
      },
      [&] {
        cotePlain = true;
        plain.Ecrire(r.client, ligne);
      },
      [&] {
        if (cotePlain)
          plain.Annuler();
        else
          transaction.AbortTransaction();
        cotePlain = false;
      });
  std::printf(
      "write one payment %7.1f us | plain SQLite %7.1f us | ratio %.2f (%.2f-%.2f, %d rounds), written %s, %zu key "
      "columns\n",
      w.framework * 1e6, w.plain * 1e6, w.ratio, w.low, w.high, roundsEcriture, ecrit ? "yes" : "NO",
      plain.ColonnesCles());
  return ecrit && lignes == n + 1 && paiements == total && enCours && derniers == 100.0 * kEcranBenchRegl &&
         memesTextes;
}

bool MesurerDepointage(int n, int rounds) {
  bench::CompanyDossier dossier("/tmp/bench-depointage-XXXXXX");
  RempliBenchRegl r;
  if (!RemplirBenchRegl(n, true, r)) return false;
  PlainReglements plain(dossier.folder + "/" + ESchema::kDatabaseFile);
  if (!plain.IsReady()) return false;
  EWistral::SetCurrentUser(Chaine("U1"), {5740, CPointageTiers::kDroitDepointageGlobal});
  CEchLink transaction;
  bool ok = true;
  int nombre = 0;
  long ecrits = 0;
  // The same result: every table as the release leaves it, beside the plain
  // side's, each read inside its own transaction before it is rolled back.
  transaction.StartTransaction();
  ok = CPointageTiers(0, Chaine(kCodeBenchRegl)).DepointageGlobal().ok;
  const PlainContent apresMoteur =
      PlainSortedRows(PlainReadContent(static_cast<ESqliteDatabase*>(ESchema::GetCurrent()->GetDatabase())->Handle()));
  transaction.AbortTransaction();
  plain.Depointer();
  const PlainContent apresPlain = PlainSortedRows(PlainReadContent(plain.Handle()));
  plain.Annuler();
  const std::vector<std::pair<std::string, int>> ecarts = PlainContentDiffers(apresMoteur, apresPlain);
  PlainPrintDifferences(apresMoteur, apresPlain);
  std::printf("%d payments allocated: same tables written by both sides: %s", n, ecarts.empty() ? "yes" : "NO,");
  for (const auto& [table, lignes] : ecarts) std::printf(" %s (%d rows)", table.c_str(), lignes);
  std::printf("\n");
  bool cotePlain = false;
  const Alternated a = Alternate(
      rounds, 1,
      [&] {
        transaction.StartTransaction();
        const auto res = CPointageTiers(0, Chaine(kCodeBenchRegl)).DepointageGlobal();
        if (!res.ok) std::fprintf(stderr, "release refused: %s\n", res.message.GetString());
        ok = res.ok && ok;
        nombre = res.nombre;
      },
      [&] {
        cotePlain = true;
        ecrits = plain.Depointer();
      },
      [&] {
        if (cotePlain)
          plain.Annuler();
        else
          transaction.AbortTransaction();
        cotePlain = false;
      });
  EWistral::ResetCurrentUser();
  std::printf("%d payments allocated to %d due dates: released %s (%d records; plain %ld)\n", n, n, ok ? "yes" : "NO",
              nombre, ecrits);
  std::printf("global release    %7.4f s | plain SQLite %7.4f s | ratio %.2f (%.2f-%.2f, %d rounds)\n", a.framework,
              a.plain, a.ratio, a.low, a.high, rounds);
  return ok && ecarts.empty();
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 5;
  bool ok = true;
  const bool fenetre = argc <= 2 || std::strcmp(argv[2], "depointage") != 0;
  if (fenetre)
    for (int n : {10000, 20000, 40000}) ok = MesurerVue(n, rounds) && ok;
  if (argc <= 2 || std::strcmp(argv[2], "vue") != 0)
    for (int n : {2500, 5000}) ok = MesurerDepointage(n, rounds) && ok;
  return ok ? 0 : 1;
}
