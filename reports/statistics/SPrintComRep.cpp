#include "reports/statistics/SPrintComRep.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "business/catalogue/CArticle.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CDevises.h"
#include "business/company/CSociete.h"
#include "business/documents/CPiece.h"
#include "business/documents/LineAmountCalculator.h"
#include "business/documents/TypePiece.h"
#include "business/parties/CFormule.h"
#include "data/EAppServices.h"
#include "data/Rounding.h"
#include "dict/Article.h"
#include "dict/Famille.h"
#include "dict/Ligne.h"
#include "framework/orvasse/EDataTable.h"
#include "reports/framework/RunStructure.h"

namespace {

// The currency record of a code, read once per run.
struct ComRepCurrency {
  bool found = false;
  std::vector<uint8_t> record;
};

Chaine ComRepText(const uint8_t* r, int offset, int size) {
  return Chaine(reinterpret_cast<const char*>(r + offset), size, true);
}

bool ComRepSameCode(const uint8_t* a, const uint8_t* b, int size) {
  return std::strncmp(reinterpret_cast<const char*>(a), reinterpret_cast<const char*>(b), static_cast<size_t>(size)) == 0;
}

// A document's amounts the commissions read, brought from its currency into
// the company's (the record in memory only).
void ComRepToCompanyCurrency(uint8_t* piece) {
  const double taux = RecordGet<double>(piece, CPiece::kTauxDevise);
  if (taux == 0) return;
  const int decimales = EAppServices::CurrentDecimals().amounts;
  for (int offset : {CPiece::kTotalHTNetPort, CPiece::kMargeNette, CPiece::kFraisPortHT, CPiece::kTVAPort}) {
    double valeur = RecordGet<double>(piece, offset);
    DivideRounded(valeur, valeur, taux, decimales);
    RecordPut<double>(piece, offset, valeur);
  }
}

// Records read by code once per run, a missing one remembered empty; at
// most kComRepCacheSize kept, the cache emptied beyond.
constexpr size_t kComRepCacheSize = 4096;
struct ComRepRecords {
  std::unordered_map<std::string, std::vector<uint8_t>> records;
  const uint8_t* Get(EDataTable& table, const char* key, int length) {
    std::string code(key, static_cast<size_t>(length));
    auto found = records.find(code);
    if (found == records.end()) {
      if (records.size() >= kComRepCacheSize) records.clear();
      std::vector<uint8_t> record;
      if (table.GetEqual(0, key, length) >= 0) {
        const auto* r = static_cast<const uint8_t*>(table.GetBuffer());
        record.assign(r, r + table.GetSizeBuffer());
      }
      found = records.emplace(std::move(code), std::move(record)).first;
    }
    return found->second.empty() ? nullptr : found->second.data();
  }
};

}  // namespace

struct SPrintComRep::Cache {
  CDevises devises;
  std::map<std::string, ComRepCurrency> records;

  const ComRepCurrency& Of(const uint8_t* code) {
    const std::string key(reinterpret_cast<const char*>(code), strnlen(reinterpret_cast<const char*>(code), CLigne::kTailleCodeDevise));
    auto found = records.find(key);
    if (found != records.end()) return found->second;
    ComRepCurrency& c = records[key];
    char k[CDevises::kTailleCode] = {};
    std::memcpy(k, key.data(), std::min(key.size(), sizeof k - 1));
    if (!key.empty() && devises.GetEqual(0, k, sizeof k) >= 0) {
      c.found = true;
      const auto* r = static_cast<const uint8_t*>(devises.GetBuffer());
      c.record.assign(r, r + devises.GetSizeBuffer());
    }
    return c;
  }
};

void CLignePrintCommissions::SetRepresentant(const uint8_t* code) {
  std::memcpy(m_representant, code, sizeof m_representant);
}

bool CLignePrintCommissions::IsInFilter() {
  const auto* l = static_cast<const uint8_t*>(GetBuffer());
  if (!l || !m_provider) return true;
  const SPrintComRep& p = *m_provider;
  if ((!p.m_deviseDe.IsEmpty() || !p.m_deviseA.IsEmpty()) && !p.DeviseRetenue(l + kCodeDevise)) return false;
  const EDate debut = p.GetVentesDebut();
  if (debut.IsValid()) {
    const EDate date = RecordGet<EDate>(l, kDatePiece), fin = p.GetVentesFin();
    if (date < debut || (fin.IsValid() && fin < date)) return false;
  }
  return ComRepSameCode(l + kCodeRepresentant, reinterpret_cast<const uint8_t*>(m_representant), sizeof m_representant);
}

SPrintComRep::SPrintComRep() : m_cache(std::make_unique<Cache>()) { m_tableId = CRepresentant::kTableId; }

SPrintComRep::~SPrintComRep() = default;

bool SPrintComRep::DeviseRetenue(const uint8_t* code) const {
  const ComRepCurrency& c = m_cache->Of(code);
  if (!c.found) return false;
  const Chaine libelle = ComRepText(c.record.data(), CDevises::kLibelle, CDevises::kTailleLibelle);
  return (m_deviseDe.IsEmpty() || !(libelle < m_deviseDe)) && (m_deviseA.IsEmpty() || !(libelle > m_deviseA));
}

int SPrintComRep::Callback(SReport* handle) { return static_cast<SPrintComRep*>(handle->pProvider)->Play(handle); }

int SPrintComRep::Play(SReport* handle) {
  TReportTralon report(handle);
  CRepresentant representants;
  representants.SetFiltre(m_representantPage ? &m_options.representant : nullptr);
  if (m_representantPage) representants.SetCondition(GetCondition());
  CLignePrintCommissions lignes(this);
  // The commissions print no line description.
  lignes.SetLireDescriptions(false);
  CPiece pieces;
  EDataTable articles(CArticle::kTableId, nullptr), familles(dict::Famille::kTableId, nullptr);
  CFormule formules;
  CDevises devises;

  AddOptionsRubric(&m_options, sizeof m_options);
  CRunStructure options;
  if (options.Create(comrep::kReportName, sizeof(ComRepOptions))) {
    options.AddField("DateDebut", 4, offsetof(ComRepOptions, ventesDebut), 4);
    options.AddField("DateFin", 4, offsetof(ComRepOptions, ventesFin), 4);
    options.AddField("DateDebutEncaissement", 4, offsetof(ComRepOptions, encaissementDebut), 4);
    options.AddField("DateFinEncaissement", 4, offsetof(ComRepOptions, encaissementFin), 4);
    AddRubricToReport(comrep::kReportName, &m_options, GetEngineParams());
  }
  ApplyRangeTo(representants);
  AddInfosRubrics();
  AddTableRubric(representants);
  AddTableRubric(lignes);
  AddTableRubric(pieces);
  AddTableRubric(articles);
  AddTableRubric(familles);
  AddTableRubric(formules);
  AddTableRubric(devises);

  const uint8_t* societe = EAppServices::CurrentSocieteRecord();
  const int decimales = EAppServices::CurrentDecimals().amounts;
  const PeriodeCommission encaissement{EDate(m_options.encaissementDebut), EDate(m_options.encaissementFin)};
  const PeriodeCommission ventes{GetVentesDebut(), GetVentesFin()};
  std::vector<uint8_t> piece(static_cast<size_t>(pieces.GetSizeBuffer()), 0);
  ComRepRecords articlesLus, famillesLues;
  uint8_t identitePiece[CPiece::kTailleIdentite] = {};
  bool pieceLue = false, pieceRetenue = false;
  // The currency printed: the company's, or that of the lines since the
  // last break.
  char deviseCourante[CLigne::kTailleCodeDevise] = {};
  bool deviseLue = false, imprime = false, arret = false;
  double totalGeneral = 0;
  auto setCommission = [&](double montant) {
    RoundToDecimals(montant, decimales);
    RecordPut<double>(representants.Record(), CRepresentant::kCommission, montant);
  };
  // The grand total prints on a cleared representative record, the one
  // being printed kept.
  std::vector<uint8_t> gardee;
  auto playTotalGeneral = [&]() {
    uint8_t* rec = representants.Record();
    const size_t taille = static_cast<size_t>(representants.GetSizeBuffer());
    gardee.assign(rec, rec + taille);
    std::memset(rec, 0, taille);
    setCommission(totalGeneral);
    const int ok = report.StartAndPlay(sectionTotalGeneral);
    std::memcpy(rec, gardee.data(), taille);
    return ok;
  };
  auto lireDevise = [&](const uint8_t* code) {
    std::memset(deviseCourante, 0, sizeof deviseCourante);
    std::memcpy(deviseCourante, code, strnlen(reinterpret_cast<const char*>(code), sizeof deviseCourante - 1));
    char k[CDevises::kTailleCode] = {};
    std::memcpy(k, deviseCourante, std::min(sizeof k - 1, sizeof deviseCourante));
    // A currency without its record still prints its code.
    if (devises.GetEqual(0, k, sizeof k) < 0) {
      devises.InitBuffer();
      std::memcpy(static_cast<uint8_t*>(devises.GetBuffer()) + CDevises::kCode, k, sizeof k);
    }
  };

  for (long r = representants.GetFirst(); !arret && r >= 0; r = representants.GetNext()) {
    bool enteteAttendue = true, entete = false;
    // The representative's document-level formulas already applied:
    // document (type, prefix, number), formula, currency. Each
    // representative has his own, a document shared by two paying each.
    std::set<std::tuple<std::string, int, std::string>> appliquees;
    double totalRepresentant = 0;
    const uint8_t* rep = representants.Record();
    char code[CRepresentant::kCodeSize] = {};
    std::memcpy(code, rep + CRepresentant::kCode, sizeof code - 1);
    lignes.SetRepresentant(reinterpret_cast<const uint8_t*>(code));
    formules.SetRangeRepresentant(code);
    // The formulas of the representative, read once.
    std::vector<std::vector<uint8_t>> liste;
    for (long f = formules.GetFirst(); f >= 0; f = formules.GetNext()) {
      const auto* fr = static_cast<const uint8_t*>(formules.GetBuffer());
      liste.emplace_back(fr, fr + formules.GetSizeBuffer());
    }
    if (liste.empty()) continue;
    // Each formula's computed texts, as the section prints them: they
    // depend on its record and the rate it is converted at alone, computed
    // again only when the rate changes.
    struct ComRepShownFormula {
      bool computed = false;
      double rate = 0;
      std::vector<uint8_t> record;
    };
    std::vector<ComRepShownFormula> montrees(liste.size());
    // Invoices, then tickets: their article lines of this representative,
    // in the sales period when it is set.
    for (uint8_t type : {uint8_t(TypePiece::kFacture), uint8_t(TypePiece::kTicketCaisse)}) {
      if (arret) break;
      uint8_t du[13] = {type, CLigne::kLigneArticle}, au[13] = {type, CLigne::kLigneArticle};
      std::memcpy(du + 2, code, 7);
      std::memcpy(au + 2, code, 7);
      int longueurDu = 9, longueurAu = 9;
      if (ventes.du.IsValid()) {
        RecordPut<EDate>(du, 9, ventes.du);
        longueurDu = 13;
      }
      if (ventes.au.IsValid()) {
        RecordPut<EDate>(au, 9, ventes.au);
        longueurAu = 13;
      }
      lignes.SetKeyRange(dict::Ligne::Key6.number, du, longueurDu, au, longueurAu);
      for (long p = lignes.GetFirst(); !arret && p >= 0; p = lignes.GetNext()) {
        auto* l = static_cast<uint8_t*>(lignes.GetBuffer());
        char article[dict::Article::CodeArt.width] = {};
        std::memcpy(article, l + CLigne::kCodeArticle, sizeof article - 1);
        const uint8_t* a = articlesLus.Get(articles, article, sizeof article);
        if (!a) continue;
        // The lines of a document follow one another: it is read once.
        if (!pieceLue || std::memcmp(identitePiece, l, sizeof identitePiece) != 0) {
          std::memcpy(identitePiece, l, sizeof identitePiece);
          pieceLue = true;
          pieceRetenue = false;
          if (pieces.GetEqual(0, l, CPiece::kTailleIdentite) < 0) continue;
          const auto* stored = static_cast<const uint8_t*>(pieces.GetBuffer());
          // A ticket carried into an invoice counts through the invoice.
          if (stored[CPiece::kTypeTransfert] == TypePiece::kFacture) continue;
          pieceRetenue = true;
          std::memcpy(piece.data(), stored, piece.size());
          uint8_t* e = piece.data();
          const bool enDevise = societe && !ComRepSameCode(e + CPiece::kCodeDevise, societe + CSociete::kCodeDevise, 9);
          if (enDevise && RecordGet<double>(e, CPiece::kTauxDevise) == 0 &&
              devises.GetEqual(0, e + CPiece::kCodeDevise, CDevises::kTailleCode) >= 0)
            RecordPut<double>(e, CPiece::kTauxDevise, devises.GetTauxADate(RecordGet<EDate>(e, CPiece::kDatePiece)));
          if (enDevise && m_deviseLocale) ComRepToCompanyCurrency(e);
          std::memcpy(pieces.GetBuffer(), e, piece.size());
        }
        if (!pieceRetenue) continue;
        uint8_t* e = piece.data();
        // The line in the currency asked, recomputed in memory.
        lignes.SetEntete(e);
        lignes.GetCalcul().CalcLigneDevise(reinterpret_cast<const double*>(e + CPiece::kTauxTVA),
                                           reinterpret_cast<const double*>(e + CPiece::kTauxTPF),
                                           RecordGet<double>(e, CPiece::kTauxDevise), m_deviseLocale);
        const uint8_t* fam = nullptr;
        if (a[CArticle::kCodeFam] != 0) {
          char cle[CArticle::kCodeFamSize] = {};
          std::memcpy(cle, a + CArticle::kCodeFam, sizeof cle - 1);
          fam = famillesLues.Get(familles, cle, sizeof cle);
        }
        std::string identite(reinterpret_cast<const char*>(l), CLigne::kTailleIdentite);
        const std::string devise(reinterpret_cast<const char*>(l + CLigne::kCodeDevise),
                                 strnlen(reinterpret_cast<const char*>(l + CLigne::kCodeDevise), CLigne::kTailleCodeDevise));
        int numeroPiece = 0;
        for (const std::vector<uint8_t>& f : liste) {
          if (arret) break;
          std::memcpy(formules.GetBuffer(), f.data(), f.size());
          const uint8_t* fr = f.data();
          CommissionDetail detail;
          bool calculee = false;
          if (fr[CFormule::kGlobale]) {
            if (!appliquees.emplace(identite, numeroPiece++, devise).second) continue;
            representants.CalcCommissionPiece(fr, e, m_deviseLocale, encaissement, detail);
            calculee = true;
          } else {
            representants.CalcCommissionLigne(fr, l, a, e, m_deviseLocale, encaissement, detail, fam);
            calculee = true;
          }
          if (!calculee) continue;
          const double commission = RecordGet<double>(representants.Record(), CRepresentant::kCommission);
          if (!deviseLue) {
            lireDevise(m_deviseLocale && societe ? societe + CSociete::kCodeDevise : l + CLigne::kCodeDevise);
            deviseLue = true;
          }
          if (!m_deviseLocale && commission != 0 &&
              !ComRepSameCode(l + CLigne::kCodeDevise, reinterpret_cast<const uint8_t*>(deviseCourante),
                              CLigne::kTailleCodeDevise)) {
            // The totals of the currency so far, then the next on a new
            // page.
            if (RoundedToDecimals(totalRepresentant, decimales) != 0) {
              setCommission(totalRepresentant);
              if (!report.StartAndPlay(sectionTotal)) arret = true;
              totalGeneral += totalRepresentant;
            }
            if (!arret && imprime && !playTotalGeneral()) arret = true;
            totalRepresentant = totalGeneral = 0;
            lireDevise(l + CLigne::kCodeDevise);
            if (imprime) report.StartPage();
            enteteAttendue = true;
            setCommission(commission);
            if (arret) break;
          }
          totalRepresentant += commission;
          if (commission == 0) continue;
          if (enteteAttendue) {
            const double gardee = commission;
            enteteAttendue = false;
            entete = true;
            if (!report.StartAndPlay(sectionRepresentant)) {
              arret = true;
              break;
            }
            setCommission(gardee);
          }
          // The records the section prints.
          std::memcpy(articles.GetBuffer(), a, static_cast<size_t>(articles.GetSizeBuffer()));
          if (fam)
            std::memcpy(familles.GetBuffer(), fam, static_cast<size_t>(familles.GetSizeBuffer()));
          else
            familles.InitBuffer();
          ComRepShownFormula& montree = montrees[static_cast<size_t>(&f - liste.data())];
          const double taux = m_deviseLocale ? RecordGet<double>(e, CPiece::kTauxDevise) : 0;
          if (!montree.computed || montree.rate != taux) {
            if (m_deviseLocale) formules.SetConversion(true, taux);
            formules.CalcExtensions();
            const auto* calculee = static_cast<const uint8_t*>(formules.GetBuffer());
            montree.record.assign(calculee, calculee + formules.GetSizeBuffer());
            montree.rate = taux;
            montree.computed = true;
          } else {
            std::memcpy(formules.GetBuffer(), montree.record.data(), montree.record.size());
          }
          const bool parFamille = fr[CFormule::kPortee] == CFormule::porteeFamille;
          if (!report.StartAndPlay(parFamille ? sectionLigneFamille : sectionLigne)) arret = true;
          imprime = true;
        }
      }
    }
    if (!arret && entete) {
      setCommission(totalRepresentant);
      if (!report.StartAndPlay(sectionTotal)) arret = true;
      totalGeneral += totalRepresentant;
    }
  }
  lignes.SetEntete(nullptr);
  if (arret) return 0;
  if (!imprime) return 0;
  const int result = playTotalGeneral();
  if (result) report.End();
  return result;
}
