#include "management/repair/EcheanceVerif.h"

#include <cmath>

#include "data/Rounding.h"

namespace {

const char* const kVerdictCorrigees = "Les échéances sont corrigées\t";
const char* const kVerdictRegroupees = "Les échéances ont été regroupées\t";

struct EcheanceVerifTotals {
  double echeances = 0, regle = 0, paiements = 0;
  int pointees = 0;
};

double ArrondiVerif(double value, int decimals) {
  RoundToDecimals(value, decimals);
  return value;
}

bool Libre(const EcheanceVerif& e) { return !e.retained && !e.dropped; }

// Pass 1 to the second pass of the full check: the verdict text and its
// outcome (true a success).
bool ExaminerEcheances(const DocumentVerif& doc, const EcheanceVerifTotals& t, VerdictEcheances& v) {
  std::vector<EcheanceVerif>& ech = v.echeances;
  const int d = doc.decimals;
  auto egal = EcheanceMontantsEgaux;
  auto corrigees = [&v](const char* text) {
    v.verdict = text;
    return true;
  };

  // Pass 1: the retained due dates up to the total.
  double reste = doc.total, somme = 0;
  bool fait = false;
  for (EcheanceVerif& e : ech) {
    if (fait) {
      e.retained = false;
      e.dropped = true;
    } else if (e.retained) {
      somme = ArrondiVerif(somme + e.amount, d);
      if (egal(somme, doc.total)) fait = true;
    }
  }
  reste = ArrondiVerif(reste - somme, d);
  if (somme == t.paiements)
    for (EcheanceVerif& e : ech)
      if (e.pointage != 0 && Libre(e)) e.dropped = true;
  if (fait) return corrigees(kVerdictCorrigees);

  // Pass 2: one free due date of the remainder.
  for (EcheanceVerif& e : ech) {
    if (!Libre(e) || !egal(e.amount, reste)) continue;
    e.retained = true;
    reste = ArrondiVerif(reste - e.amount, d);
    if (egal(reste, 0)) fait = true;
    break;
  }
  if (egal(reste, doc.stillDue)) fait = true;
  if (fait) return corrigees(kVerdictCorrigees);

  // Pass 3: one free due date of the remainder and the amount still due.
  for (EcheanceVerif& e : ech) {
    if (!Libre(e) || !egal(e.amount - reste - doc.stillDue, 0)) continue;
    e.retained = true;
    reste = ArrondiVerif(reste - e.amount, d);
    return corrigees(kVerdictCorrigees);
  }

  // Pass 4: one due date not retained, dropped or not, of the remainder.
  for (EcheanceVerif& e : ech) {
    if (e.retained || !egal(e.amount, reste)) continue;
    e.retained = true;
    e.dropped = false;
    reste = ArrondiVerif(reste - e.amount, d);
    if (egal(reste, 0)) return corrigees(kVerdictCorrigees);
    break;
  }

  // Merge: unpaid due dates of one date that make the total.
  if (doc.total == t.echeances && t.paiements == 0 && ech.size() > 1) {
    bool regroupables = true;
    for (size_t i = 1; i < ech.size() && regroupables; ++i)
      regroupables = ech[i].date == ech[i - 1].date && ech[i].pointage == 0 && ech[i - 1].pointage == 0 && ech[i].paid == 0;
    if (regroupables) {
      v.merged = true;
      v.mergedAmount = doc.total;
      ++v.corrigees;
      for (size_t i = 0; i < ech.size(); ++i) ech[i].retained = i == 0;
      ech[0].dropped = false;
      return corrigees(kVerdictRegroupees);
    }
  }

  // Pass 5: the unpointed due dates.
  for (size_t i = 0; i < ech.size(); ++i) {
    if (!Libre(ech[i])) continue;
    for (size_t j = i + 1; j < ech.size(); ++j)
      if (ech[j].ip == ech[i].ip && ech[j].is == ech[i].is && !ech[j].retained) ech[j].dropped = true;
    ech[i].retained = true;
    reste -= ech[i].amount;
  }
  reste = ArrondiVerif(reste, d);
  if (egal(reste, 0)) {
    v.verdict = "OK après prise en compte des échéances non pointées\t";
    return true;
  }

  // Payments pass.
  if (egal(doc.total - t.paiements, 0) || egal(doc.total - t.paiements - doc.stillDue, 0)) {
    for (EcheanceVerif& e : ech)
      if (!e.dropped) e.retained = false;
    reste = doc.total;
    for (const PaiementVerif& p : doc.paiements) {
      bool trouve = false;
      for (EcheanceVerif& e : ech) {
        if (!Libre(e) || !egal(e.paid, p.amount)) continue;
        e.retained = true;
        reste -= e.amount;
        trouve = true;
        break;
      }
      if (!trouve) {
        Chaine remarque;
        remarque.Format("Paiement %0.2f non retrouvé dans les échéances\t", p.amount);
        v.remarks += remarque;
      }
    }
    if (egal(reste, 0) || egal(reste - doc.stillDue, 0)) {
      v.verdict = "Paiements cohérents avec pièce\t";
      for (EcheanceVerif& e : ech)
        if (!e.retained) e.dropped = true;
      return true;
    }
    v.verdict.Format("Erreur résiduelle en fin de course: %0.2f (malgré paiements cohérents avec pièce)\t", reste);
    return false;
  }

  // Second pass.
  for (EcheanceVerif& e : ech) {
    if (!Libre(e)) continue;
    if (egal(e.amount, reste)) {
      e.retained = true;
      reste -= e.amount;
    } else {
      e.dropped = true;
    }
  }
  reste = ArrondiVerif(reste, d);
  if (egal(reste, 0)) {
    v.verdict = "OK après seconde passe\t";
    return true;
  }
  const double ecart = ArrondiVerif(doc.total - t.paiements, d);
  if (reste == doc.stillDue && reste == ecart) {
    v.verdict.Format(
        "Erreur résiduelle en fin de course coincide avec Net à payer et écart entre paiements et montant pièce "
        "(%0.2f) => OK\t",
        reste);
    return true;
  }
  v.verdict.Format("Erreur résiduelle en fin de course: %0.2f (paiements en décalage de %0.2f, Net à payer pièce de %0.2f)\t",
                   reste, ecart, doc.stillDue);
  return false;
}

// The links of the document against its due dates and payments.
void ExaminerLiens(const DocumentVerif& doc, const EcheanceVerifTotals& t, VerdictEcheances& v) {
  for (const LienVerif& lien : doc.liens) {
    Chaine remarque;
    if (t.pointees == 0) {
      v.remarks += "Echlink supprimé (aucune échéance pointée)\t";
      v.liensSupprimes.push_back(lien.record);
      continue;
    }
    const PaiementVerif* paiement = nullptr;
    for (const PaiementVerif& p : doc.paiements)
      if (p.ip == lien.payIp && p.is == lien.payIs) {
        paiement = &p;
        break;
      }
    if (!paiement) {
      remarque.Format("Paiement IP=%ld IS=%6f introuvable\t", static_cast<long>(lien.payIp), lien.payIs);
      v.remarks += remarque;
      v.liensSupprimes.push_back(lien.record);
      continue;
    }
    const double montant = ArrondiVerif(lien.amount, doc.decimals);
    bool trouve = false;
    for (EcheanceVerif& e : v.echeances) {
      if (e.dropped || e.ip != lien.echIp || e.is != lien.echIs) continue;
      if (!trouve && e.pointage == paiement->pointage) {
        trouve = true;
        e.retained = true;
        e.allocated = ArrondiVerif(e.allocated + montant, doc.decimals);
        bool change = false;
        auto remplacer = [&change](Chaine& code, const Chaine& valeur) {
          if (code != valeur) code = valeur, change = true;
        };
        remplacer(e.payCurrency, paiement->payCurrency);
        remplacer(e.docCurrency, paiement->docCurrency);
        remplacer(e.mode, paiement->mode);
        if (change && !e.modified) {
          e.modified = true;
          ++v.corrigees;
        }
      } else {
        e.dropped = true;
      }
    }
    if (trouve) {
      ++v.liensConserves;
    } else {
      remarque.Format("Echéance IP=%ld IS=%6f Pointage=%d introuvable\t", static_cast<long>(lien.echIp), lien.echIs,
                      paiement->pointage);
      v.remarks += remarque;
      v.liensSupprimes.push_back(lien.record);
    }
  }
}

// The codes an accepted document's due dates take from their payments.
void CompleterCodes(const DocumentVerif& doc, VerdictEcheances& v) {
  for (EcheanceVerif& e : v.echeances) {
    const PaiementVerif* paiement = nullptr;
    if (e.pointage != 0)
      for (const PaiementVerif& p : doc.paiements)
        if (p.pointage == e.pointage) {
          paiement = &p;
          break;
        }
    bool change = false;
    if (e.payCurrency.IsEmpty()) {
      e.payCurrency = paiement ? paiement->payCurrency : doc.currency;
      change = change || !e.payCurrency.IsEmpty();
    }
    if (e.docCurrency.IsEmpty()) {
      e.docCurrency = paiement ? paiement->docCurrency : doc.currency;
      change = change || !e.docCurrency.IsEmpty();
    }
    if (e.mode.IsEmpty() && (e.pointage != 0 || e.paid != 0)) {
      e.mode = paiement ? paiement->mode : doc.mode;
      change = change || !e.mode.IsEmpty();
    }
    if (change) {
      e.modified = true;
      ++v.corrigees;
    }
  }
}

Chaine LignesEchec(const DocumentVerif& doc, const VerdictEcheances& v) {
  Chaine lignes = EcheanceLignePiece(doc) + "\n\tPaiements:";
  for (const PaiementVerif& p : doc.paiements) {
    Chaine part;
    part.Format("\t%0.2f (%d %s)", p.amount, p.pointage, p.mode);
    lignes += part;
  }
  lignes += "\n\tEchéances:";
  for (const EcheanceVerif& e : v.echeances) {
    lignes += "\t";
    const char marque = e.dropped && e.retained ? '*' : e.dropped ? '-' : e.retained ? '+' : 0;
    if (marque) {
      Chaine part;
      part.Format("(%c)", marque);
      lignes += part;
    }
    Chaine part;
    part.Format("%0.2f (%d %0.2f: %s)", e.amount, e.pointage, e.paid, e.mode);
    lignes += part;
  }
  lignes += "\n\n";
  return lignes;
}

}  // namespace

bool EcheanceMontantsEgaux(double a, double b) {
  // A hundredth apart is not equal, whatever the binary error of the two.
  return std::fabs(a - b) < 0.01 - 1e-9;
}

Chaine EcheanceLignePiece(const DocumentVerif& doc) {
  double echeances = 0, regle = 0, paiements = 0;
  for (const EcheanceVerif& e : doc.echeances) {
    echeances = ArrondiVerif(echeances + e.amount, doc.decimals);
    regle = ArrondiVerif(regle + e.paid, doc.decimals);
  }
  for (const PaiementVerif& p : doc.paiements) paiements = ArrondiVerif(paiements + p.amount, doc.decimals);
  Chaine ligne;
  ligne.Format("%s\t%s\t%0.2f\t%0.2f\t%0.2f\t%0.2f\t%d\t%d", doc.caption, doc.dateText, doc.total, paiements, regle,
               echeances, static_cast<int>(doc.echeances.size()), static_cast<int>(doc.paiements.size()));
  return ligne;
}

VerdictEcheances JugerEcheances(const DocumentVerif& doc) {
  VerdictEcheances v;
  v.echeances = doc.echeances;
  if (doc.echeances.empty()) return v;
  if (doc.echeances.size() == 1) {
    v.issue = VerdictEcheances::issueSingle;
    v.echeances[0].retained = true;
    return v;
  }
  EcheanceVerifTotals t;
  for (const EcheanceVerif& e : doc.echeances) {
    t.echeances = ArrondiVerif(t.echeances + e.amount, doc.decimals);
    t.regle = ArrondiVerif(t.regle + e.paid, doc.decimals);
    if (e.pointage != 0) ++t.pointees;
  }
  bool depointee = false;
  for (const PaiementVerif& p : doc.paiements) {
    t.paiements = ArrondiVerif(t.paiements + p.amount, doc.decimals);
    if (t.pointees == 0 && p.pointage != 0) {
      v.remarks += "Paiement dépointé (aucune échéance pointée)\t";
      ++v.paiementsDepointes;
      depointee = true;
    }
  }

  if (depointee && t.paiements == doc.total) {
    v.issue = VerdictEcheances::issueRegenerated;
    v.corrigees = static_cast<int>(doc.echeances.size());
    Chaine ligne;
    ligne.Format("\tEchéances entièrement regénérées, selon les %d paiements.\n", static_cast<int>(doc.paiements.size()));
    v.detailLines = EcheanceLignePiece(doc) + "\n" + ligne;
    return v;
  }

  const size_t nEch = doc.echeances.size(), nPai = doc.paiements.size();
  if ((!depointee && t.paiements == doc.total && doc.total == t.echeances && nPai == nEch) ||
      (t.echeances == doc.total && t.paiements != t.echeances && nEch == nPai + 1)) {
    v.issue = VerdictEcheances::issueAccepted;
    CompleterCodes(doc, v);
    for (EcheanceVerif& e : v.echeances) e.retained = true;
    return v;
  }

  ExaminerLiens(doc, t, v);
  bool succes = ExaminerEcheances(doc, t, v);
  if (succes && (v.verdict == kVerdictCorrigees || v.verdict == kVerdictRegroupees))
    for (EcheanceVerif& e : v.echeances)
      if (!e.retained) e.dropped = true;
  int retenues = 0;
  for (const EcheanceVerif& e : v.echeances) retenues += e.retained ? 1 : 0;
  // A document with an amount still due never ends without a due date.
  if (succes && retenues == 0 && !EcheanceMontantsEgaux(doc.stillDue, 0)) succes = false;

  v.issue = succes ? VerdictEcheances::issueRepaired : VerdictEcheances::issueFailed;
  v.supprimees = succes ? static_cast<int>(v.echeances.size()) - retenues : 0;
  Chaine fin;
  fin.Format("%d\t%d\t%s\n", v.supprimees, static_cast<int>(v.echeances.size()) - v.supprimees, v.remarks);
  v.summaryLine = EcheanceLignePiece(doc) + "\t" + v.verdict + fin;
  if (!succes) v.detailLines = LignesEchec(doc, v);
  return v;
}
