#pragma once
// CCouponSupp: the coupons the register prints after a ticket while their
// period runs, for every ticket or only for tickets holding given articles
// or articles of given families (CCouponArtFam). User-interface thread.
#include "base/Chaine.h"
#include <cstdint>
#include <vector>

#include "data/GDataTable.h"
#include "dict/CouponArtFam.h"
#include "dict/CouponSupp.h"

class CPiece;
class EDate;

class CCouponArtFam : public GDataTable {
 public:
  static constexpr int kTableId = dict::CouponArtFam::kTableId;
  static constexpr int kTaille = dict::CouponArtFam::kSize;
  static constexpr int kCodeCoupon = dict::CouponArtFam::BelongsConditionCoupon.offset;  // char[7]
  static constexpr int kTypeCondition = dict::CouponArtFam::TypeCondition.offset;
  static constexpr int kCodeArtFam = dict::CouponArtFam::CodeArtFam.offset;  // char[17]
  static constexpr int kCodeArtFamSize = dict::CouponArtFam::CodeArtFam.width;
  enum Condition : uint8_t { kArticle = 0, kFamille = 1 };

  CCouponArtFam() : CCouponArtFam(false) {}

  // Key 0 limited to the coupon's articles or families.
  void SetRangeArticles(const uint8_t* coupon) { SetRangeCondition(coupon, kArticle); }
  void SetRangeFamilles(const uint8_t* coupon) { SetRangeCondition(coupon, kFamille); }
  // The condition (coupon, kind, code) exists.
  bool Existe(const char* coupon, uint8_t kind, const char* code);
  bool IsTemporaire() const { return m_temporaire != 0; }

 protected:
  explicit CCouponArtFam(bool temporaire);

 private:
  void SetRangeCondition(const uint8_t* coupon, uint8_t kind);
  uint8_t m_temporaire;
  uint8_t m_cle[8] = {};
};

// The conditions on a temporary file, as the coupon view edits them.
class CCouponArtFamTemp : public CCouponArtFam {
 public:
  CCouponArtFamTemp() : CCouponArtFam(true) {}
};

class CCouponSupp : public GDataTable {
 public:
  static constexpr int kTableId = dict::CouponSupp::kTableId;
  static constexpr int kTaille = dict::CouponSupp::kSize;
  static constexpr int kCodeCoupon = dict::CouponSupp::CodeCoupon.offset;  // char[7]
  static constexpr int kCodeCouponSize = dict::CouponSupp::CodeCoupon.width;
  static constexpr int kLibelle = dict::CouponSupp::Libelle.offset;     // char[33]
  static constexpr int kDateDebut = dict::CouponSupp::DateDebut.offset;
  static constexpr int kDateFin = dict::CouponSupp::DateFin.offset;
  static constexpr int kTousTickets = dict::CouponSupp::TousTickets.offset;
  static constexpr int kNbCarLigne = dict::CouponSupp::NbCarLigne.offset;  // 0 free, 30, 40 or 48
  static constexpr int kTexte1 = dict::CouponSupp::Texte1.offset;      // char[256]
  static constexpr int kTexte2 = dict::CouponSupp::Texte2.offset;     // char[256]
  static constexpr int kTexteSize = dict::CouponSupp::Texte1.width;
  static constexpr int kCleFin = 1;

  CCouponSupp();
  // A copy of the record `source` under `code` with its conditions, in one
  // transaction: the copy's position (the buffer holds it), or -1 with
  // nothing written.
  long Dupliquer(const Chaine& source, const Chaine& code);

  // Today to the end of the month, every ticket, 30 characters a line.
  void InitBuffer() override;
  // The coupon and its conditions, in one transaction.
  bool DeleteOne(long position = -1) override;

  // A coupon runs at `date`: the first coupon not ended by then has begun.
  bool IsCouponEnCours(const EDate& date);
  // The positions of the coupons that apply to the document of `pieces`
  // (its record current), in the order of their end dates.
  void GetCouponsPiece(CPiece& pieces, std::vector<int32_t>& positions);

 protected:
  virtual EDate GetAujourdhui() const;

 private:
  uint8_t* Record() const { return static_cast<uint8_t*>(GetBuffer()); }
  void SetRangeDepuis(const EDate& date);
  uint8_t m_bornes[8] = {};
};
