#pragma once
// CRaccourcis: the keyboard shortcuts of the register's sales screen, one
// record per action (kinds 1 to 32) or per article (kind 0) with the key
// that triggers it. User-interface thread.
#include <cstdint>

#include "data/GDataTable.h"
#include "dict/Raccourcis.h"

class CRaccourcis : public GDataTable {
 public:
  static constexpr int kTableId = dict::Raccourcis::kTableId;
  // Record layout.
  static constexpr int kCodeCle = dict::Raccourcis::CodeCle.offset;  // int32, key 0; 0 = no key
  static constexpr int kType = dict::Raccourcis::Type.offset;     // key 2
  static constexpr int kCodeArt = dict::Raccourcis::CodeArt.offset;  // key 1 with the kind
  static constexpr int kTailleCodeArt = dict::Raccourcis::CodeArt.width;
  static constexpr int kLibelle = dict::Raccourcis::Libelle.offset;  // derived
  static constexpr int kTailleLibelle = dict::Raccourcis::Libelle.width;
  static constexpr int kNomCle = dict::Raccourcis::NomCle.offset;  // derived
  static constexpr int kTailleNomCle = dict::Raccourcis::NomCle.width;
  static constexpr int kNbActions = 32;
  // Modifier flags of a key, in its second byte.
  enum { kShift = 1, kCtrl = 2, kAlt = 4, kEtendue = 8 };

  CRaccourcis();

  // The label of the kind and the name of the key.
  void CalcExtensions() override;

  // Inserts the record of each action 1 to 32 that has none; stops at the
  // first insertion that fails. False then.
  bool CreerRaccourcisParDefaut();
  // Gives the action (the article) its key, inserting its record when it
  // has none. False when it could not be written (a key another shortcut
  // holds is refused).
  bool SetRaccourciAction(uint8_t kind, int32_t key);
  bool SetRaccourciArticle(int32_t key, const char* code);
  // The position of the article's shortcut; -1 when none.
  long FindArticle(const char* code);

  // The name of a key as the keyboard shows it ("Ctrl+Maj+F5"); empty for 0.
  static Chaine GetNomCle(int32_t key);
  // The name of a virtual key alone ("F12", "Suppr"); empty for a key
  // without one.
  static Chaine GetNomTouche(int code);

 private:
  bool SetCle(long position, uint8_t kind, const char* code, int32_t key);
};
