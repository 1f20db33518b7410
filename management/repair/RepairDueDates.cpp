#include "management/repair/RepairDueDates.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "base/Path.h"
#include "business/catalogue/RecordBytes.h"
#include "business/documents/CEchLink.h"
#include "business/documents/CGEcheance.h"
#include "business/documents/CPaiement.h"
#include "business/documents/CPiece.h"
#include "business/documents/TransactionPiece.h"
#include "business/documents/TypePiece.h"
#include "data/EAppServices.h"
#include "data/Rounding.h"
#include "dict/GEcheance.h"
#include "dict/Paiement.h"
#include "dict/Piece.h"
#include "framework/orvasse/EDbEngine.h"
#include "framework/orvasse/ESchema.h"
#include "management/repair/EcheanceVerif.h"
#include "ui/controls/CProgressDlg.h"

const char* const kJournalEcheances = "Echeancesv12.log";
const char* const kJournalEcheancesDetail = "Echeancesv12_detail.log";
const char* const kCleSuppressionEcheances = "Tralon.SuppressionEcheances";

namespace {

const char* const kEnteteJournal =
    "Pièce\tDate\tTotal Pièce\tTotal Paiements\tTotal réglé\tTotal échéances\tNb Echéances\tNb Paiements\tBilan\t"
    "Echéances supprimées\tEchéances restantes\n";
const char* const kEnteteDetail =
    "Pièce\tDate\tTotal Pièce\tTotal Paiements\tTotal réglé\tTotal échéances\tNb Echéances\tNb Paiements\n";

Chaine ReparationTexte(const uint8_t* r, int offset, int width) {
  return Chaine(std::string(reinterpret_cast<const char*>(r + offset),
                            strnlen(reinterpret_cast<const char*>(r + offset), static_cast<size_t>(width)))
                    .c_str());
}

void ReparationPoser(uint8_t* r, int offset, int width, const Chaine& text) {
  std::memset(r + offset, 0, static_cast<size_t>(width));
  std::memcpy(r + offset, text.GetString(), std::min<size_t>(std::strlen(text.GetString()), static_cast<size_t>(width - 1)));
}

double ReparationArrondi(double value, int decimals) {
  RoundToDecimals(value, decimals);
  return value;
}

// One log: written as a temporary file beside its final name, every write
// checked, put in place only once complete.
class JournalReparation {
 public:
  JournalReparation(const Chaine& folder, const char* name)
      : m_final(CombinePath(folder, name)), m_temp(m_final + ".tmp") {}
  ~JournalReparation() {
    if (m_file) std::fclose(m_file);
    if (!m_done) std::remove(m_temp.GetString());
  }
  JournalReparation(const JournalReparation&) = delete;
  JournalReparation& operator=(const JournalReparation&) = delete;

  bool Ouvrir() {
    m_file = std::fopen(m_temp.GetString(), "wb");
    return m_file != nullptr;
  }
  void Ecrire(const Chaine& text) {
    const size_t n = std::strlen(text.GetString());
    if (m_ok && n > 0 && std::fwrite(text.GetString(), 1, n, m_file) != n) m_ok = false;
  }
  void Vider() {
    if (m_ok && std::fflush(m_file) != 0) m_ok = false;
  }
  bool Terminer() {
    if (!m_file) return false;
    const bool closed = std::fclose(m_file) == 0;
    m_file = nullptr;
    if (!m_ok || !closed) return false;
    if (std::rename(m_temp.GetString(), m_final.GetString()) != 0) return false;
    m_done = true;
    return true;
  }
  bool IsOk() const { return m_ok; }
  const Chaine& Nom() const { return m_final; }

 private:
  Chaine m_final, m_temp;
  std::FILE* m_file = nullptr;
  bool m_ok = true, m_done = false;
};

// The headers' walk that only notes where each one is: nothing of a
// header is read before its document's turn.
class ReparationPositions : public GDataTable {
 public:
  ReparationPositions() : GDataTable(CPiece::kTableId) {}
  bool ExtensionsSkippable() const override { return true; }
  bool FilterReadsRecord() const override { return false; }
};

// Rows a document's walks of due dates, payments and links read in one go.
constexpr int kReparationLecture = 8;

Chaine ReparationDate(const EDate& date) {
  Chaine text;
  if (date.IsValid()) text.Format("%02d/%02d/%04d", date.GetDay(), date.GetMonth(), date.GetYear());
  return text;
}

// The document in `pieces`' buffer as the verdict takes it.
// `h`: the header as stored; `titres` gives its caption.
DocumentVerif ReparationDocument(const uint8_t* h, CPiece& titres, CGEcheance& echeances, GDataTable& paiements,
                                 CEchLink& liens) {
  const int d = EAppServices::CurrentDecimals().amounts;
  DocumentVerif doc;
  doc.decimals = d;
  titres.InitBuffer();
  std::memcpy(titres.GetBuffer(), h, CPiece::kTailleRecord);
  doc.caption = titres.GetTitrePiece(false);
  doc.dateText = ReparationDate(RecordGet<EDate>(h, CPiece::kDatePiece));
  doc.total = ReparationArrondi(RecordGet<double>(h, CPiece::kNetAPayer), d);
  doc.stillDue = ReparationArrondi(RecordGet<double>(h, CPiece::kResteAPayer), d);
  doc.currency = ReparationTexte(h, CPiece::kCodeDevise, CPiece::kTailleCodeDevise);
  doc.mode = ReparationTexte(h, CPiece::kCodeReglement, dict::Piece::CodeReglement.width);
  const uint8_t type = h[CPiece::kTypePiece];

  echeances.SetKeyRange(0, h, CPiece::kTailleIdentite, h, CPiece::kTailleIdentite);
  EDataTable::ReadAhead lotEcheances(echeances, kReparationLecture);
  for (long p = echeances.GetFirst(0); p >= 0; p = echeances.GetNext()) {
    const auto* e = static_cast<const uint8_t*>(echeances.GetBuffer());
    EcheanceVerif v;
    v.record = static_cast<int32_t>(p);
    v.pointage = RecordGet<int32_t>(e, CGEcheance::kNumLettrage);
    v.amount = ReparationArrondi(RecordGet<double>(e, CGEcheance::kMontant), d);
    v.paid = ReparationArrondi(RecordGet<double>(e, CGEcheance::kMontantRegle), d);
    v.date = RecordGet<uint32_t>(e, CGEcheance::kDateEcheance);
    v.mode = ReparationTexte(e, CGEcheance::kCodeModeRegl, dict::GEcheance::CodeModeRegl.width);
    v.is = RecordGet<double>(e, CGEcheance::kPosEcheance);
    v.ip = RecordGet<int32_t>(e, CGEcheance::kNumEcheance);
    v.payCurrency = ReparationTexte(e, CGEcheance::kCodeDeviseEcheance, CGEcheance::kTailleCodeDevise);
    v.docCurrency = ReparationTexte(e, CGEcheance::kCodeDevisePiece, CGEcheance::kTailleCodeDevise);
    doc.echeances.push_back(v);
  }
  echeances.SetKeyRange(0, nullptr, 0, nullptr, 0);
  if (doc.echeances.size() < 2) return doc;

  uint8_t clePaiements[10] = {static_cast<uint8_t>(TypePiece::GetOrigineReglement(type))};
  std::memcpy(clePaiements + 1, h, CPiece::kTailleIdentite);
  paiements.SetKeyRange(0, clePaiements, sizeof clePaiements, clePaiements, sizeof clePaiements);
  EDataTable::ReadAhead lotPaiements(paiements, kReparationLecture);
  for (long p = paiements.GetFirst(0); p >= 0; p = paiements.GetNext()) {
    const auto* r = static_cast<const uint8_t*>(paiements.GetBuffer());
    PaiementVerif v;
    v.pointage = RecordGet<int32_t>(r, CPaiement::kNumLettrage);
    v.amount = ReparationArrondi(RecordGet<double>(r, CPaiement::kMontant), d);
    v.mode = ReparationTexte(r, CPaiement::kCodeModeRegl, dict::Paiement::CodeModeRegl.width);
    v.is = RecordGet<double>(r, CPaiement::kPosPaiement);
    v.ip = RecordGet<int32_t>(r, CPaiement::kNumPaiement);
    v.payCurrency = ReparationTexte(r, CPaiement::kCodeDevise, CPaiement::kTailleCodeDevise);
    v.docCurrency = ReparationTexte(r, dict::Paiement::CodeDevisePiece.offset, dict::Paiement::CodeDevisePiece.width);
    doc.paiements.push_back(v);
  }
  paiements.SetKeyRange(0, nullptr, 0, nullptr, 0);

  // Links of the document: kind, party, prefix and number.
  uint8_t cleLiens[20] = {static_cast<uint8_t>(type < 19 ? 2 : 0)};
  std::memcpy(cleLiens + 1, h + CPiece::kCodeTiers, CGEcheance::kTailleCodeTiers);
  std::memcpy(cleLiens + 12, h + CPiece::kPrefixePiece, 8);
  liens.SetKeyRange(CEchLink::kCleEcheance, cleLiens, sizeof cleLiens, cleLiens, sizeof cleLiens);
  EDataTable::ReadAhead lotLiens(liens, kReparationLecture);
  for (long p = liens.GetFirst(CEchLink::kCleEcheance); p >= 0; p = liens.GetNext()) {
    const auto* k = static_cast<const uint8_t*>(liens.GetBuffer());
    LienVerif v;
    v.record = static_cast<int32_t>(p);
    v.payIp = RecordGet<int32_t>(k, CEchLink::kNumPaiement);
    v.payIs = RecordGet<double>(k, CEchLink::kPosPaiement);
    v.echIp = RecordGet<int32_t>(k, CEchLink::kNumEcheance);
    v.echIs = RecordGet<double>(k, CEchLink::kPosEcheance);
    v.amount = RecordGet<double>(k, CEchLink::kMontant);
    doc.liens.push_back(v);
  }
  liens.SetKeyRange(CEchLink::kCleEcheance, nullptr, 0, nullptr, 0);
  return doc;
}

// True when the verdict leaves the document as it is stored.
bool ReparationSansEcriture(const VerdictEcheances& v) {
  if (v.issue != VerdictEcheances::issueAccepted || v.merged || !v.liensSupprimes.empty()) return false;
  for (const EcheanceVerif& e : v.echeances)
    if (e.modified) return false;
  return true;
}

// Writes what the verdict says of one document: all of it or nothing.
bool ReparationAppliquer(CPiece& pieces, long position, const VerdictEcheances& v, CGEcheance& echeances,
                         CEchLink& liens, const uint8_t* entete, const std::function<bool(const uint8_t*)>& refuser) {
  TransactionPiece transaction(pieces);
  if (!pieces.IsInTransaction()) return false;
  const auto valider = [&] { return !(refuser && refuser(entete)) && transaction.Valider(); };
  if (v.issue == VerdictEcheances::issueRegenerated) {
    if (pieces.RePos(position) < 0 || !pieces.RegenererEcheancesFacture()) return false;
    if (pieces.GDataTable::Update(pieces.GetCurrent()) < 0) return false;
    return valider();
  }
  for (size_t i = 0; i < v.echeances.size(); ++i) {
    const EcheanceVerif& e = v.echeances[i];
    if (!e.modified && !(i == 0 && v.merged)) continue;
    if (echeances.RePos(e.record) < 0) return false;
    auto* r = static_cast<uint8_t*>(echeances.GetBuffer());
    if (e.modified) {
      ReparationPoser(r, CGEcheance::kCodeModeRegl, dict::GEcheance::CodeModeRegl.width, e.mode);
      ReparationPoser(r, CGEcheance::kCodeDeviseEcheance, CGEcheance::kTailleCodeDevise, e.payCurrency);
      ReparationPoser(r, CGEcheance::kCodeDevisePiece, CGEcheance::kTailleCodeDevise, e.docCurrency);
    }
    if (i == 0 && v.merged) {
      RecordPut<double>(r, CGEcheance::kMontant, v.mergedAmount);
      RecordPut<double>(r, CGEcheance::kMontantDevise, v.mergedAmount);
    }
    if (echeances.GDataTable::Update(e.record) < 0) return false;
  }
  for (const int32_t lien : v.liensSupprimes)
    if (liens.RePos(lien) < 0 || !liens.GDataTable::DeleteOne(lien)) return false;
  if (v.issue == VerdictEcheances::issueRepaired)
    for (const EcheanceVerif& e : v.echeances)
      if (!e.retained && (echeances.RePos(e.record) < 0 || !echeances.GDataTable::DeleteOne(e.record))) return false;
  return valider();
}

}  // namespace

Chaine ReparationStatistiques(const ReparationCompteurs& c) {
  Chaine s, l;
  l.Format("\n\n\nNombre d'échéance initial:\t%ld\n", c.echRetenues + c.echNonValidees + c.echSupprimees);
  s += l;
  l.Format("\tEchéance ignorées (non validées):\t%ld\n", c.echNonValidees);
  s += l;
  l.Format("\tEchéance conservées (%ld validées et %ld corrigées):\t%ld\n", c.echRetenues - c.echCorrigees,
           c.echCorrigees, c.echRetenues);
  s += l;
  l.Format("\tEchéance supprimées:\t%ld\n", c.echSupprimees);
  s += l;
  l.Format("\nNombre de pièces total:\t%ld\n", c.sansEcheances + c.conservees + c.echouees + c.reparees);
  s += l;
  l.Format("\tPièces ignorées (sans échéances):\t%ld\n", c.sansEcheances);
  s += l;
  l.Format("\tPièces conservées (une seule échéance ou correspondant aux paiements):\t%ld\n", c.conservees);
  s += l;
  l.Format("\tPièces traitées avec succès (échéances en trop supprimées):\t%ld\n", c.reparees);
  s += l;
  l.Format("\tPièces traitées sans succès (échéances inchangées):\t%ld\n", c.echouees);
  s += l;
  l.Format("\nLiens échéances/paiements:\t%ld\n", c.liensConserves + c.liensSupprimes);
  s += l;
  l.Format("\tLiens échéances/paiements conservés:\t%ld\n", c.liensConserves);
  s += l;
  l.Format("\tLiens échéances/paiements supprimés:\t%ld\n", c.liensSupprimes);
  s += l;
  l.Format("\tPaiements dépointés:\t%ld\n", c.paiementsDepointes);
  s += l;
  l.Format("\tPièces dont les échéances ont été entièrement regénérées:\t%ld\n", c.regenerees);
  s += l;
  return s;
}

ReparationResultat ReparerEcheances(const Chaine& dossier, RecalculProgress* progress,
                                    const std::function<bool(const uint8_t* entete)>& refuser) {
  ReparationResultat resultat;
  JournalReparation journal(dossier, kJournalEcheances), detail(dossier, kJournalEcheancesDetail);
  for (JournalReparation* j : {&journal, &detail})
    if (!j->Ouvrir()) {
      resultat.message.Format("Le journal \"%s\" ne peut pas être créé : aucune échéance n'a été modifiée.",
                              j->Nom().GetString());
      return resultat;
    }
  journal.Ecrire(kEnteteJournal);
  detail.Ecrire(kEnteteDetail);
  journal.Vider();
  detail.Vider();
  for (JournalReparation* j : {&journal, &detail})
    if (!j->IsOk()) {
      resultat.message.Format("Le journal \"%s\" ne peut pas être écrit : aucune échéance n'a été modifiée.",
                              j->Nom().GetString());
      return resultat;
    }

  ReparationCompteurs& c = resultat.compteurs;
  CPiece pieces;
  pieces.SetReadLinks(false);
  CPiece titres;
  GDataTable entetes(CPiece::kTableId);
  CGEcheance echeances;
  GDataTable paiements(CPaiement::kTableId);
  CEchLink liens;
  std::vector<long> positions;
  {
    ReparationPositions walk;
    const EDataTable::PositionsWalk lot(walk, static_cast<int>(std::max(walk.GetNbDatas(false), 0L)) + 1);
    for (long p = walk.GetFirst(0); p >= 0; p = walk.GetNext()) positions.push_back(p);
  }
  if (progress) progress->Etendue(static_cast<long>(positions.size()));
  // The reads between two writes take one view of the dossier, which the
  // program alone uses while it is repaired.
  ESchema* schema = ESchema::GetCurrent();
  std::optional<EDbReadSnapshot> vue;
  bool arretee = false;
  for (const long position : positions) {
    if (!vue) vue.emplace(schema ? schema->GetDatabase() : nullptr);
    if (progress) {
      progress->Pas();
      if (progress->Arreter()) {
        arretee = true;
        break;
      }
    }
    if (entetes.RePos(position) < 0) continue;
    const DocumentVerif doc =
        ReparationDocument(static_cast<const uint8_t*>(entetes.GetBuffer()), titres, echeances, paiements, liens);
    if (progress) {
      Chaine texte;
      texte.Format("%s (%ld vs %ld)", doc.dateText.GetString(), c.echouees, c.reparees);
      progress->Texte(doc.caption, texte);
    }
    const VerdictEcheances v = JugerEcheances(doc);
    const long nEch = static_cast<long>(doc.echeances.size());
    if (v.issue == VerdictEcheances::issueNoDueDate) {
      ++c.sansEcheances;
      continue;
    }
    if (v.issue == VerdictEcheances::issueSingle) {
      ++c.conservees;
      ++c.echRetenues;
      continue;
    }
    std::vector<uint8_t> entete(static_cast<const uint8_t*>(entetes.GetBuffer()),
                                static_cast<const uint8_t*>(entetes.GetBuffer()) + CPiece::kTailleIdentite);
    // A document the verdict leaves as it is opens no transaction.
    const bool sansEcriture = ReparationSansEcriture(v);
    if (!sansEcriture) vue.reset();
    const bool ecrit =
        sansEcriture || ReparationAppliquer(pieces, position, v, echeances, liens, entete.data(), refuser);
    if (!ecrit) {
      // Nothing of the document was written: it keeps what it had.
      ++c.echouees;
      c.echNonValidees += nEch;
      Chaine ligne = EcheanceLignePiece(doc);
      ligne += "\n\tEcriture impossible : échéances et liens inchangés.\n\n";
      detail.Ecrire(ligne);
      detail.Vider();
      continue;
    }
    c.paiementsDepointes += v.paiementsDepointes;
    switch (v.issue) {
      case VerdictEcheances::issueRegenerated:
        ++c.regenerees;
        c.echCorrigees += v.corrigees;
        detail.Ecrire(v.detailLines);
        break;
      case VerdictEcheances::issueAccepted:
        ++c.conservees;
        c.echRetenues += nEch;
        c.echCorrigees += v.corrigees;
        break;
      case VerdictEcheances::issueRepaired:
      case VerdictEcheances::issueFailed: {
        c.echCorrigees += v.corrigees;
        c.liensConserves += v.liensConserves;
        c.liensSupprimes += static_cast<long>(v.liensSupprimes.size());
        journal.Ecrire(v.summaryLine);
        if (v.issue == VerdictEcheances::issueRepaired) {
          ++c.reparees;
          c.echSupprimees += v.supprimees;
          c.echRetenues += nEch - v.supprimees;
        } else {
          ++c.echouees;
          c.echNonValidees += nEch;
          detail.Ecrire(v.detailLines);
          detail.Vider();
        }
        break;
      }
      default:
        break;
    }
  }
  vue.reset();
  journal.Ecrire(ReparationStatistiques(c));
  const bool journalOk = journal.Terminer();
  const bool detailOk = detail.Terminer();
  if (!journalOk || !detailOk) {
    resultat.message.Format("Le journal \"%s\" n'a pas pu être écrit entièrement.",
                            (journalOk ? detail.Nom() : journal.Nom()).GetString());
  }
  if (arretee) {
    resultat.issue = ReparationResultat::issueArretee;
    if (resultat.message.IsEmpty())
      resultat.message = "Recalcul avancé interrompu : les pièces traitées sont réparées, le recalcul des données n'a "
                         "pas été fait.";
    return resultat;
  }
  resultat.issue = ReparationResultat::issueFaite;
  resultat.recalcul = RecalculerDonnees(progress);
  return resultat;
}

namespace {

class ReparationFenetreProgress : public RecalculProgress {
 public:
  explicit ReparationFenetreProgress(CProgressClient& dlg) : m_dlg(dlg) {}
  void Etape(int step) override { (void)step; }
  void Texte(const Chaine& action, const Chaine& detail) override {
    m_dlg.SetActionText(action);
    m_dlg.SetDetailText(detail);
  }
  void Etendue(long count) override { m_dlg.ShowProgress(true, static_cast<int32_t>(count)); }
  void Pas() override { m_dlg.StepIt(); }
  bool Arreter() override { return m_dlg.IsCancelled(); }

 private:
  CProgressClient& m_dlg;
};

}  // namespace

ReparationResultat ReparerEcheancesFenetre(const Chaine& dossier, QWidget* parent) {
  CProgressClient dlg{Chaine("Recalcul avancé")};
  dlg.Create(parent);
  ReparationFenetreProgress progress(dlg);
  ReparationResultat resultat = ReparerEcheances(dossier, &progress);
  dlg.DestroyWindow();
  return resultat;
}
