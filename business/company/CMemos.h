#pragma once
// CMemos: the memos of customers, suppliers, representatives, families,
// articles, banks and generic articles: a rich-text body per owner record
// and kind, with its plain-text excerpt.
#include <cstdint>

#include "data/GDataTable.h"
#include "dict/Memos.h"

class CMemos : public GDataTable {
 public:
  static constexpr int kTableId = dict::Memos::kTableId;
  static constexpr int kCode = dict::Memos::CodeProprietaire.offset;
  static constexpr int kTailleCode = dict::Memos::CodeProprietaire.width;
  static constexpr int kType = dict::Memos::TypeMemo.offset;  // int32
  static constexpr int kCorps = dict::Memos::CorpsMemo.offset;
  static constexpr int kExtrait = dict::Memos::ExtraitBrutCorps.offset;
  static constexpr int kTailleExtrait = dict::Memos::ExtraitBrutCorps.width;
  static constexpr uint32_t kVarCorps = dict::Memos::CorpsMemo.id;
  // Kinds of memo.
  enum { memoClient = 0, memoFournisseur = 1, memoRepresentant = 2, memoFamille = 3, memoArticle = 4,
         memoBanque = 6, memoArticleGenerique = 7 };

  CMemos();

  // The memo of an owner: its position, or -1.
  long Find(int32_t kind, const char* code);
  // Stores the body in the buffer as the memo of that owner, or deletes
  // that memo (`remove`): the position written, or -1 (for a deletion: 1
  // when deleted, -1 when there was none or it could not be).
  long Enregistrer(int32_t kind, const char* code, bool remove);
  // The memo of that owner becomes `rtf`, or goes when `rtf` is empty;
  // an owner without memo and nothing to store is no failure. False when
  // it could not be written or deleted.
  bool Ecrire(int32_t kind, const char* code, const Chaine& rtf);
  // The framework's extensions, then the plain-text excerpt of the body.
  void CalcExtensions() override;

 private:
  void Cle(char* key, int32_t kind, const char* code) const;
};
