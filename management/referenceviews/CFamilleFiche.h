#pragma once
// CFamilleFiche: the rules of the article-family record view without its
// windows, over the view's record. It names a new family from the list's
// search text and gives it the company's price defaults, keeps a snapshot
// of the record as last loaded or saved, and tells which groups of the
// article update dialog the changes since the snapshot switch on, and
// whether they recalculate the articles' sale prices. User-interface
// thread.
#include <cstdint>
#include <functional>
#include <vector>

#include "base/Chaine.h"
#include "framework/ketrine/DLayout.h"

class CFamilleFiche {
 public:
  struct Changements {
    std::vector<int> groupes;  // IModifParams::GroupeArticles, each once
    bool recalcul = false;
  };

  CFamilleFiche(uint8_t* record, int taille) : m_record(record), m_taille(taille) {}

  // A new family from the list's search text `texte`: its first 32
  // characters as label, its first 8 as code; both cleared again when
  // `existe(code)`. True when the record now holds a code or a label.
  bool PrepareNouveau(const Chaine& texte, const std::function<bool(const char* code)>& existe);
  // The company's defaults of a new family: the TTC-from-coefficient flag,
  // each tariff rounded on TTC as that flag says, the five rounding
  // methods.
  void Defauts();
  void Photographier();
  const std::vector<uint8_t>& Snapshot() const { return m_snapshot; }
  Changements Comparer() const;
  // The weight unit in use: in scale mode the weighing unit (1 hundred
  // grams, 0 kilogram), otherwise the barcode weight unit (0 gram, 1
  // kilogram).
  static const DFieldLayout& ChampUnitePoids();
  // Whether the company weighs articles with a scale.
  static bool IsModeBalance();
  // Whether the weight unit in use differs from the snapshot.
  bool UniteChangee() const;
  // The coefficient formula's error (A, B, C and X at 1); empty when it
  // computes, or when it is empty.
  Chaine ErreurFormule() const;

 private:
  uint8_t* m_record;
  int m_taille;
  std::vector<uint8_t> m_snapshot;
};
