#include "management/recordviews/CArtTarifsCalc.h"

#include <cstring>
#include <vector>

#include "base/EResources.h"
#include "business/catalogue/ArticlePriceCalculator.h"
#include "business/catalogue/CArticle.h"
#include "business/catalogue/CFamille.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CSociete.h"
#include "data/EAppServices.h"
#include "data/GDataTable.h"
#include "dict/Article.h"
#include "dict/DEEE.h"
#include "dict/EcoMobilier.h"
#include "dict/Societe.h"
#include "framework/orvasse/EDate.h"

namespace {
namespace AArtTarifsCalc = dict::Article;
// Offsets of field i of a set: current or pending.
int Coeff(bool p, int i) { return (p ? AArtTarifsCalc::NouveauCoeff0.offset : AArtTarifsCalc::Coeff0.offset) + 8 * i; }
int HT(bool p, int i) { return (p ? AArtTarifsCalc::NouveauPxVenteHT0.offset : AArtTarifsCalc::PxVenteHT0.offset) + 8 * i; }
int TTC(bool p, int i) { return (p ? AArtTarifsCalc::NouveauPxVenteTTC0.offset : AArtTarifsCalc::PxVenteTTC0.offset) + 8 * i; }
int Marge(bool p, int i) { return (p ? AArtTarifsCalc::NouvelleMarge0.offset : AArtTarifsCalc::Marge0.offset) + 8 * i; }
int PourcMarge(bool p, int i) { return (p ? AArtTarifsCalc::NouveauPourcMarge0.offset : AArtTarifsCalc::PourcMarge0.offset) + 8 * i; }
int TVA(bool p, int i) { return (p ? AArtTarifsCalc::NouveauCodeTVA0.offset : AArtTarifsCalc::CodeTVA0.offset) + i; }
int Revient(bool p) { return p ? AArtTarifsCalc::NouveauPrixRevient.offset : AArtTarifsCalc::PxRevient.offset; }
constexpr int kMethode = AArtTarifsCalc::MethodeArrondi0.offset;  // + 2i, shared by both sets
constexpr int kArrondi = AArtTarifsCalc::Arrondi0.offset;          // + i, shared
}  // namespace

CArtTarifsCalc::CArtTarifsCalc(CArticle& article, const Contexte& contexte, bool nouveaux)
    : m_article(article), m_contexte(contexte), m_nouveaux(nouveaux) {}

uint8_t* CArtTarifsCalc::Record() const { return static_cast<uint8_t*>(m_article.GetBuffer()); }

bool CArtTarifsCalc::RecalculCoeff() const {
  return m_contexte.famille && m_contexte.famille[CFamille::kRecalculCoeff] != 0;
}

bool CArtTarifsCalc::FamilleAvecCode() const { return m_contexte.famille && m_contexte.famille[CFamille::kCode]; }

double CArtTarifsCalc::CoeffDefaut(int i) {
  const uint8_t* s = EAppServices::CurrentSocieteRecord();
  return s ? RecordGet<double>(s, CSociete::kCoeffDefaut + 8 * i) : 0;
}

void CArtTarifsCalc::FillRows() {
  for (int i = 0; i < kNbTarifs; ++i) ArticleToRow(i);
}

void CArtTarifsCalc::ArticleToRow(int i) {
  const uint8_t* r = Record();
  Ligne& l = m_lignes[i];
  l = Ligne();
  if (!r) return;
  l.coeff = RecordGet<double>(r, Coeff(m_nouveaux, i));
  l.ht = RecordGet<double>(r, HT(m_nouveaux, i));
  l.ttc = RecordGet<double>(r, TTC(m_nouveaux, i));
  l.marge = RecordGet<double>(r, Marge(m_nouveaux, i));
  l.pourcMarge = RecordGet<double>(r, PourcMarge(m_nouveaux, i));
  l.codeTVA = r[TVA(m_nouveaux, i)];
  l.methode = RecordGet<int16_t>(r, kMethode + 2 * i);
}

void CArtTarifsCalc::RowToArticle(int i) {
  uint8_t* r = Record();
  if (!r) return;
  const Ligne& l = m_lignes[i];
  RecordPut(r, Coeff(m_nouveaux, i), l.coeff);
  RecordPut(r, HT(m_nouveaux, i), l.ht);
  RecordPut(r, TTC(m_nouveaux, i), l.ttc);
  RecordPut(r, Marge(m_nouveaux, i), l.marge);
  RecordPut(r, PourcMarge(m_nouveaux, i), l.pourcMarge);
  r[TVA(m_nouveaux, i)] = static_cast<uint8_t>(l.codeTVA);
  // The pending set shows the methods of the current one without editing them.
  if (!m_nouveaux) RecordPut(r, kMethode + 2 * i, l.methode);
}

void CArtTarifsCalc::ClearDateIfToday() {
  uint8_t* r = Record();
  if (!r) return;
  const EDate date = RecordGet<EDate>(r, AArtTarifsCalc::DateChangementPrix.offset);
  EDate today;
  today.Today();
  if (date.IsValid() && date == today) RecordPut(r, AArtTarifsCalc::DateChangementPrix.offset, EDate());
}

void CArtTarifsCalc::Tarif(int i, bool recomputeFirst) {
  ArticlePriceCalculator* calcul = m_article.GetCalculPrix();
  if (!calcul) return;
  calcul->CalcTarifFromCoeff(i, recomputeFirst, m_nouveaux, 0);
  calcul->ArrondirPxVente(i, 0, m_nouveaux);
}

void CArtTarifsCalc::RecalcTariffs(bool ignoreFamily) {
  m_article.InitCalculPrix();
  const bool first = !m_contexte.nouvel && !ignoreFamily && RecalculCoeff();
  for (int i = 0; i < kNbTarifs; ++i) Tarif(i, first);
  FillRows();
}

bool CArtTarifsCalc::IsEditCol(int row, int column) const {
  const uint8_t* r = Record();
  if (!r || row < 0 || row >= kNbTarifs) return false;
  const bool ttc = r[kArrondi + row] != 0;
  if (m_contexte.pxAchatMasque && (column == colCoeff || column == colMarge || column == colPourcMarge)) return false;
  // AArtTarifsCalc price with tax can be typed on every tariff: on one rounded on HT it
  // gives the HT price, which is rounded.
  if (column == colHT) return !ttc;
  if (column == colMethode) return !m_nouveaux;
  return true;
}

bool CArtTarifsCalc::ModifyCell(int row, int column) {
  if (row < 0 || row >= kNbTarifs || !Record()) return false;
  const bool p = m_nouveaux;
  if (column == colPourcMarge && m_lignes[row].pourcMarge > 100) {
    EAppServices::ShowTaskMessage(nullptr, Chaine(kPourcMargeTropGrand, FindResourceModule("recordviews")), EAppServices::kTaskButtonOk, Chaine(),
                                  EAppServices::kTaskIconWarning, 0);
    ArticleToRow(row);
    return false;
  }
  m_article.InitCalculPrix();
  ArticlePriceCalculator* calcul = m_article.GetCalculPrix();
  if (!calcul) return false;
  RowToArticle(row);
  if (!p) ClearDateIfToday();
  uint8_t* r = Record();
  const bool familyFirst = !m_contexte.nouvel && RecalculCoeff();
  switch (column) {
    case colCoeff:
      if (row == 0 && RecordGet<double>(r, Coeff(p, 0)) != 0 && RecordGet<double>(r, Revient(p)) == 0)
        calcul->CalcRevientFromCoeff(p);
      Tarif(row, false);
      break;
    case colMethode: Tarif(row, false); break;
    case colHT: Tarif(row, true); break;
    case colTTC:
      calcul->CalcPxVenteHTFromTTC(row, false, p);
      Tarif(row, true);
      break;
    case colMarge:
      if (RecordGet<double>(r, Marge(p, row)) != 0 && RecordGet<double>(r, Revient(p)) == 0)
        calcul->CalcRevientFromMarge(row, p);
      calcul->CalcFromMarge(row, p);
      Tarif(row, true);
      break;
    case colPourcMarge: {
      const bool onlyIfZero = !m_contexte.nouvel || row != 0 || RecalculCoeff();
      calcul->CalcRevientFromPourcMarge(row, onlyIfZero, p);
      calcul->CalcPxVenteFromPourcMarge(row, p);
      Tarif(row, true);
      break;
    }
    case colTVA: Tarif(row, familyFirst); break;
    default: break;
  }
  ArticleToRow(row);
  return true;
}

void CArtTarifsCalc::PurchaseChanged(bool editHasFocus) {
  uint8_t* r = Record();
  if (!r) return;
  m_article.InitCalculPrix();
  const bool p = m_nouveaux;
  if (!p) {
    ClearDateIfToday();
    if (m_contexte.familleAppliquee && ((editHasFocus && !RecalculCoeff()) || m_contexte.nouvel)) {
      for (int i = 0; i < kNbTarifs; ++i) {
        if (m_contexte.nouvel)
          RecordPut(r, Coeff(false, i),
                    FamilleAvecCode() ? RecordGet<double>(m_contexte.famille, CFamille::kCoeff + 8 * i)
                                      : CoeffDefaut(i));
        RecordPut(r, HT(true, i), 0.0);
      }
    }
  } else {
    const bool fromCurrent = (editHasFocus && RecalculCoeff()) || m_contexte.nouvel;
    for (int i = 0; i < kNbTarifs; ++i) {
      const double current = RecordGet<double>(r, Coeff(false, i));
      const double family =
          FamilleAvecCode() ? RecordGet<double>(m_contexte.famille, CFamille::kCoeff + 8 * i) : 0;
      double coeff;
      if (fromCurrent)
        coeff = current != 0 ? current : FamilleAvecCode() ? family : CoeffDefaut(i);
      else if (RecordGet<double>(r, Coeff(true, i)) == 0 && FamilleAvecCode())
        coeff = family;
      else
        coeff = current != 0 ? current : CoeffDefaut(i);
      RecordPut(r, Coeff(true, i), coeff);
    }
  }
  if (ArticlePriceCalculator* calcul = m_article.GetCalculPrix()) calcul->CalcPrixRevientCourant(p);
  RecalcTariffs(false);
}

bool CArtTarifsCalc::SetCalculTTC(bool ttc) {
  uint8_t* r = Record();
  if (!r || (r[AArtTarifsCalc::bCalculTTCAchatCoef.offset] != 0) == ttc) return false;
  r[AArtTarifsCalc::bCalculTTCAchatCoef.offset] = ttc;
  const uint8_t* s = EAppServices::CurrentSocieteRecord();
  for (int i = 0; i < kNbTarifs; ++i) {
    bool flag = false;
    if (r[AArtTarifsCalc::CodeFam.offset] && m_contexte.famille)
      flag = m_contexte.famille[CFamille::kArrondi + i] != 0;
    else if (s)
      flag = s[dict::Societe::InclusTaxeSaisiPx.offset + i] != 0;
    r[kArrondi + i] = flag || ttc;
  }
  m_article.InitCalculPrix();
  if (ArticlePriceCalculator* calcul = m_article.GetCalculPrix()) {
    for (bool p : {false, true})
      for (int i = 0; i < kNbTarifs; ++i) {
        calcul->CalcTarifFromCoeff(i, false, p, 0);
        calcul->ArrondirPxVente(i, 0, p);
      }
  }
  FillRows();
  return true;
}

void CArtTarifsCalc::SetDateApplication(bool on) {
  uint8_t* r = Record();
  if (!r) return;
  if (on) {
    EDate today;
    today.Today();
    RecordPut(r, AArtTarifsCalc::DateChangementPrix.offset, today);
    for (int i = 0; i < kNbTarifs; ++i) r[TVA(true, i)] = r[TVA(false, i)];
  } else {
    RecordPut(r, AArtTarifsCalc::DateChangementPrix.offset, EDate());
  }
  FillRows();
}

bool CArtTarifsCalc::HasEcoMobilier() const {
  const uint8_t* r = Record();
  return r && RecordGet<int16_t>(r, AArtTarifsCalc::IdEcoMobilier.offset) != 0;
}

namespace {
// The record of `table` whose 16-bit key 0 is `code`, into `out`.
bool LireBareme(uint32_t table, int16_t code, std::vector<uint8_t>& out) {
  if (code == 0) return false;
  GDataTable baremes(static_cast<int>(table));
  if (baremes.GetEqual(0, &code, sizeof code) < 0) return false;
  const auto* b = static_cast<const uint8_t*>(baremes.GetBuffer());
  out.assign(b, b + baremes.GetSizeBuffer());
  return true;
}
}  // namespace

bool CArtTarifsCalc::EcoMobilierChoisi() {
  uint8_t* r = Record();
  if (!r) return false;
  namespace E = dict::EcoMobilier;
  constexpr int kTaille = AArtTarifsCalc::CodeEcoMobilier.width + AArtTarifsCalc::TypeEcoMobilier.width;
  static_assert(AArtTarifsCalc::TypeEcoMobilier.offset == AArtTarifsCalc::CodeEcoMobilier.offset + AArtTarifsCalc::CodeEcoMobilier.width);
  static_assert(E::Organisme.offset == E::CodeEcoMobilier.offset + E::CodeEcoMobilier.width);
  static_assert(E::CodeEcoMobilier.width + E::Organisme.width == kTaille);
  const int16_t code = RecordGet<int16_t>(r, AArtTarifsCalc::IdEcoMobilier.offset);
  if (code == 0) {
    std::memset(r + AArtTarifsCalc::CodeEcoMobilier.offset, 0, kTaille);
    return false;
  }
  std::vector<uint8_t> bareme;
  if (LireBareme(E::kTableId, code, bareme))
    std::memcpy(r + AArtTarifsCalc::CodeEcoMobilier.offset, bareme.data() + E::CodeEcoMobilier.offset, kTaille);
  return true;
}

Chaine CArtTarifsCalc::LibelleDEEE() const {
  const uint8_t* r = Record();
  std::vector<uint8_t> bareme;
  if (!r || !LireBareme(dict::DEEE::kTableId, RecordGet<int16_t>(r, AArtTarifsCalc::ValeurFamille2.offset), bareme))
    return Chaine();
  return Chaine(reinterpret_cast<const char*>(bareme.data() + dict::DEEE::Libelle.offset), dict::DEEE::Libelle.width,
                true);
}

Chaine CArtTarifsCalc::LibelleEcoMobilier() const {
  const uint8_t* r = Record();
  std::vector<uint8_t> bareme;
  if (!r || !LireBareme(dict::EcoMobilier::kTableId, RecordGet<int16_t>(r, AArtTarifsCalc::IdEcoMobilier.offset), bareme))
    return Chaine();
  return Chaine(reinterpret_cast<const char*>(bareme.data() + dict::EcoMobilier::Texte19.offset),
                dict::EcoMobilier::Texte19.width, true);
}
