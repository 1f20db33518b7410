#pragma once
// CDescArt: the long texts (RTF) of articles, generic articles and
// families, keyed by kind and owner code; each read also gives the text
// as plain text, bounded to 1023 characters. User-interface thread.
#include <cstdint>

#include "base/Chaine.h"
#include "data/GDataTable.h"

class CDescArt : public GDataTable {
 public:
  static constexpr int kTableId = 14497;
  static constexpr int kTypeTexte = 0;
  static constexpr int kCode = 1;
  static constexpr int kCodeSize = 17;
  static constexpr int kDate = 18;
  static constexpr int kHeure = 22;
  static constexpr int kTexte = 26;  // blob holder
  static constexpr int kTexteBrut = 34;
  static constexpr int kTexteBrutSize = 1024;
  static constexpr uint32_t kVarTexte = 1002023;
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
