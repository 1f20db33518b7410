#pragma once
// CPromo: the promotions, dated offers of a percentage or an amount off
// the document lines that carry their code. A promotion without items
// applies to every article; otherwise only to the articles, families and
// generic articles its items (CPromItem) list, an item's own value
// replacing the promotion's. User-interface thread.
#include <cstdint>

#include "base/Chaine.h"
#include "data/GDataTable.h"
#include "dict/Ligne.h"
#include "dict/PromItem.h"
#include "dict/Promo.h"
#include "framework/orvasse/EDate.h"

class ListeChoix;
class QWidget;

class CPromo : public GDataTable {
 public:
  static constexpr int kTableId = dict::Promo::kTableId;
  static constexpr int kCodePromo = dict::Promo::CodePromo.offset;
  static constexpr int kCodePromoSize = dict::Promo::CodePromo.width;
  static constexpr int kDateDebut = dict::Promo::DateDebut.offset;
  static constexpr int kDateFin = dict::Promo::DateFin.offset;
  static constexpr int kValeurPromo = dict::Promo::ValeurPromo.offset;
  static constexpr int kTypePromo = dict::Promo::TypePromo.offset;
  static constexpr int kLibTypePromo = dict::Promo::LibTypePromo.offset;
  static constexpr int kLibTypePromoSize = dict::Promo::LibTypePromo.width;
  enum { promoPourcentage = 0, promoValeur = 1 };
  static constexpr unsigned kTextePourcentage = 5362, kTexteValeur = 5363;
  static constexpr unsigned kPromoInexistante = 4624, kPromoNonApplicable = 4625;
  static constexpr int kJournal = 12;
  // Fields of a document line: its date and its promotion code.
  static constexpr int kLigneDate = dict::Ligne::DatePiece.offset;
  static constexpr int kLigneCodePromo = dict::Ligne::CodePromo.offset;

  CPromo() : GDataTable(kTableId) {}
  // A copy of the record `source` under `code` with its items, in one
  // transaction: the copy's position (the buffer holds it), or -1 with
  // nothing written.
  long Dupliquer(const Chaine& source, const Chaine& code);

  // Starts and ends today.
  void InitBuffer() override;
  void CalcExtensions() override;
  // The promotion with its items of the three kinds, in one transaction;
  // the result of the promotion's own deletion.
  bool DeleteOne(long position = -1) override;
  long Update(long position = -1) override;

  // Whether the promotion `code` applies to the article: false, with the
  // reason shown over `parent`, when the code is unknown or its items name
  // neither the article, nor its family, nor its generic article.
  bool VerifierPromoArticle(QWidget* parent, const Chaine& code, const Chaine& article, const Chaine& famille,
                            const Chaine& generique);
  // Lists in `combo` (after an empty entry) every promotion that can apply
  // to the article, whatever its dates; the first one valid at the date of
  // `ligne` (a document line) is retained and, with `affecter`, written
  // into a line without a promotion code. A promotion already on the line
  // stays retained. True when one was retained.
  bool RemplirComboPromos(const Chaine& article, const Chaine& famille, const Chaine& generique, ListeChoix* combo,
                          uint8_t* ligne, bool affecter);
  // The value the promotion `code` gives the article: the promotion's, or
  // the first item (article, family, generic article) with a value of its
  // own; `type` 0 a percentage, 1 an amount. False when the code is unknown
  // or its type applies nothing.
  bool ValeurPourArticle(const Chaine& code, const Chaine& article, const Chaine& famille, const Chaine& generique,
                         double& valeur, int& type);

 protected:
  virtual EDate GetAujourdhui() const;

 private:
  uint8_t* Record() const { return static_cast<uint8_t*>(GetBuffer()); }
  bool Chercher(const Chaine& code);
};

class CPromItem : public GDataTable {
 public:
  static constexpr int kTableId = dict::PromItem::kTableId;
  static constexpr int kCodePromo = dict::PromItem::CodePromo.offset;
  static constexpr int kTypeItem = dict::PromItem::TypeItem.offset;
  static constexpr int kCodeItem = dict::PromItem::CodeItem.offset;
  static constexpr int kCodeItemSize = dict::PromItem::CodeItem.width;
  static constexpr int kValeurItem = dict::PromItem::ValeurItem.offset;
  static constexpr int kCleSize = 29;
  enum { itemArticle = 0, itemFamille = 1, itemGenerique = 2 };
  static constexpr int kJournal = 13;

  CPromItem() : GDataTable(kTableId) {}

  long Update(long position = -1) override;

  void SelectArticles(const Chaine& promo);
  void SelectFamilles(const Chaine& promo);
  // The generic-article items of `promo` (a promotion record).
  void SelectArticlesCollectifs(const uint8_t* promo);
  // Reads the item {promo, type, code}: false when none.
  bool Chercher(const Chaine& promo, int type, const Chaine& code);
  // The first item of `promo` for the article, its family or its generic
  // article, in that order: false when none.
  bool ChercherPourArticle(const Chaine& promo, const Chaine& article, const Chaine& famille,
                           const Chaine& generique);
  // Whether `promo` has any item.
  bool HasItems(const Chaine& promo);

 protected:
  struct Temporaire {};
  explicit CPromItem(Temporaire) : GDataTable(kTableId, nullptr, -1, 0, false) {}

 private:
  void Selection(const Chaine& promo, int type);
};

// The items being edited with a promotion, in a temporary file.
class CPromItemTemp : public CPromItem {
 public:
  CPromItemTemp() : CPromItem(Temporaire{}) {}
};
