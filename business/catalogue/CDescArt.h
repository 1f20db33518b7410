#pragma once
// CDescArt: the long texts (RTF) of articles, generic articles and
// families, keyed by kind and owner code; each read also gives the text
// as plain text, bounded to 1023 characters. User-interface thread.
#include <cstdint>

#include "base/Chaine.h"
#include "data/GDataTable.h"
#include "dict/DescArt.h"

class CDescArt : public GDataTable {
 public:
  static constexpr int kTableId = dict::DescArt::kTableId;
  static constexpr int kTypeTexte = dict::DescArt::TypeTexte.offset;
  static constexpr int kCode = dict::DescArt::Code.offset;
  static constexpr int kCodeSize = dict::DescArt::Code.width;
  static constexpr int kDate = dict::DescArt::Date.offset;
  static constexpr int kHeure = dict::DescArt::Heure.offset;
  static constexpr int kTexte = dict::DescArt::Texte.offset;  // blob holder
  static constexpr int kTexteBrut = dict::DescArt::TexteBrut.offset;
  static constexpr int kTexteBrutSize = dict::DescArt::TexteBrut.width;
  static constexpr uint32_t kVarTexte = dict::DescArt::Texte.id;
  // Kinds of texts.
  enum { texteArticle = 0, texteGenerique = 1, texteArticleWeb = 2, texteFamille1 = 3, texteFamille2 = 4,
         texteGeneriqueWeb = 5 };

  CDescArt();
  void CalcExtensions() override;
  long Find(int type, const Chaine& code);
  // The RTF text of the buffer, to be stored by Enregistrer.
  bool SetTexte(const Chaine& rtf);
  // Stores the text of the buffer as the text of `type` and `code` (keep),
  // or deletes the stored one (not keep): the position, or -1 (nothing
  // stored, or a failure).
  long Enregistrer(int type, const Chaine& code, bool garder);

 private:
  uint8_t* Record() const { return static_cast<uint8_t*>(GetBuffer()); }
};
