#include "business/parties/CCouponSupp.h"
#include "business/catalogue/CopierPlage.h"
#include "data/GTableClasses.h"

#include <cstring>
#include <set>
#include <string>

#include "business/catalogue/CArticle.h"
#include "business/catalogue/RecordBytes.h"
#include "business/catalogue/SupprimerPlage.h"
#include "business/documents/CLigne.h"
#include "business/documents/CLigneComp.h"
#include "business/documents/CPiece.h"
#include "dict/Ligne.h"
#include "framework/orvasse/EDate.h"

namespace {

constexpr int kCodeArticleSize = dict::Ligne::CodeArticle.width;

std::string Code(const uint8_t* record, int offset, int size) {
  const auto* text = reinterpret_cast<const char*>(record + offset);
  return std::string(text, strnlen(text, static_cast<size_t>(size)));
}

}  // namespace

// ---------------------------------------------------------------- conditions

CCouponArtFam::CCouponArtFam(bool temporaire)
    : GDataTable(kTableId, nullptr, temporaire ? -1 : 0, 0, true), m_temporaire(temporaire ? 1 : 0) {}

void CCouponArtFam::SetRangeCondition(const uint8_t* coupon, uint8_t kind) {
  std::memset(m_cle, 0, sizeof m_cle);
  std::memcpy(m_cle, coupon + CCouponSupp::kCodeCoupon, CCouponSupp::kCodeCouponSize);
  m_cle[kTypeCondition] = kind;
  SetKeyRange(0, m_cle, sizeof m_cle, m_cle, sizeof m_cle);
}

bool CCouponArtFam::Existe(const char* coupon, uint8_t kind, const char* code) {
  uint8_t cle[kTaille] = {};
  std::strncpy(reinterpret_cast<char*>(cle + kCodeCoupon), coupon, CCouponSupp::kCodeCouponSize - 1);
  cle[kTypeCondition] = kind;
  std::strncpy(reinterpret_cast<char*>(cle + kCodeArtFam), code, kCodeArtFamSize - 1);
  return GetEqual(0, cle, sizeof cle) >= 0;
}

// ---------------------------------------------------------------- coupons

CCouponSupp::CCouponSupp() : GDataTable(kTableId) {}

EDate CCouponSupp::GetAujourdhui() const {
  EDate today;
  today.Today();
  return today;
}

void CCouponSupp::InitBuffer() {
  GDataTable::InitBuffer();
  uint8_t* r = Record();
  if (!r) return;
  const EDate debut = GetAujourdhui();
  const EDate fin(debut.GetYear(), debut.GetMonth(), debut.GetLastDayOfMonth());
  RecordPut(r, kDateDebut, debut);
  RecordPut(r, kDateFin, fin);
  r[kTousTickets] = 1;
  r[kNbCarLigne] = 30;
}

bool CCouponSupp::DeleteOne(long position) {
  const long pos = position < 0 ? GetCurrent() : position;
  if (pos < 0 || RePos(pos) < 0) return false;
  char code[kCodeCouponSize];
  std::memcpy(code, Record() + kCodeCoupon, sizeof code);
  if (!StartTransaction()) return false;
  const bool ok = GDataTable::DeleteOne(pos) && SupprimerPlage(CCouponArtFam::kTableId, 0, code, sizeof code);
  if (ok && CloseTransaction()) return true;
  AbortTransaction();
  return false;
}

void CCouponSupp::SetRangeDepuis(const EDate& date) {
  RecordPut(m_bornes, 0, date);
  RecordPut(m_bornes, 4, EDate(9999, 12, 31));
  SetKeyRange(kCleFin, m_bornes, 4, m_bornes + 4, 4);
}

bool CCouponSupp::IsCouponEnCours(const EDate& date) {
  SetRangeDepuis(date);
  const long pos = GetFirst(kCleFin);
  const bool enCours = pos >= 0 && RecordGet<EDate>(Record(), kDateDebut) <= date;
  SetKeyRange(kCleFin, nullptr, 0, nullptr, 0);
  return enCours;
}

void CCouponSupp::GetCouponsPiece(CPiece& pieces, std::vector<int32_t>& positions) {
  const auto* piece = static_cast<const uint8_t*>(pieces.GetBuffer());
  const EDate date = RecordGet<EDate>(piece, CPiece::kDatePiece);

  // The article codes of the document's lines, then of its component lines.
  std::vector<std::string> articles;
  {
    GDataTable lignes(CLigne::kTableId);
    lignes.SetKeyRange(CLigne::kCleLigne, piece, CPiece::kTailleIdentite, piece, CPiece::kTailleIdentite);
    for (long p = lignes.GetFirst(CLigne::kCleLigne); p >= 0; p = lignes.GetNext())
      articles.push_back(Code(static_cast<const uint8_t*>(lignes.GetBuffer()), CLigne::kCodeArticle, kCodeArticleSize));
    GDataTable composants(CLigneComp::kTableId);
    composants.SetKeyRange(0, piece, CPiece::kTailleIdentite, piece, CPiece::kTailleIdentite);
    for (long p = composants.GetFirst(0); p >= 0; p = composants.GetNext())
      articles.push_back(
          Code(static_cast<const uint8_t*>(composants.GetBuffer()), CLigneComp::kCodeArticle, kCodeArticleSize));
  }

  CCouponArtFam conditions;
  GDataTable catalogue(CArticle::kTableId);
  SetRangeDepuis(date);
  for (long pos = GetFirst(kCleFin); pos >= 0; pos = GetNext()) {
    const uint8_t* r = Record();
    if (RecordGet<EDate>(r, kDateDebut) > date) break;
    if (!r[kTexte1] && !r[kTexte2]) continue;
    if (r[kTousTickets]) {
      positions.push_back(static_cast<int32_t>(pos));
      continue;
    }
    const std::string coupon = Code(r, kCodeCoupon, kCodeCouponSize);
    std::set<std::string> famillesVues;
    bool applique = false;
    for (const std::string& article : articles) {
      if (article.empty()) continue;
      if (conditions.Existe(coupon.c_str(), CCouponArtFam::kArticle, article.c_str())) {
        applique = true;
        break;
      }
      char cle[kCodeArticleSize] = {};
      std::memcpy(cle, article.data(), article.size());
      if (catalogue.GetEqual(0, cle, sizeof cle) < 0) continue;
      const std::string famille =
          Code(static_cast<const uint8_t*>(catalogue.GetBuffer()), CArticle::kCodeFam, CArticle::kCodeFamSize);
      if (famille.empty() || !famillesVues.insert(famille).second) continue;
      if (conditions.Existe(coupon.c_str(), CCouponArtFam::kFamille, famille.c_str())) {
        applique = true;
        break;
      }
    }
    if (applique) positions.push_back(static_cast<int32_t>(pos));
  }
  SetKeyRange(kCleFin, nullptr, 0, nullptr, 0);
}

TRALON_TABLE_CLASS(CCouponSupp);
TRALON_TABLE_CLASS(CCouponArtFam);

long CCouponSupp::Dupliquer(const Chaine& source, const Chaine& code) {
  return DupliquerFiche(*this, dict::CouponSupp::CodeCoupon.offset, dict::CouponSupp::CodeCoupon.width, source, code, nullptr, [&] {
    return CopierPlageCode(dict::CouponArtFam::kTableId, dict::CouponArtFam::BelongsConditionCoupon.width, source, code);
  });
}
