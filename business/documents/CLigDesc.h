#pragma once
// CLigDesc: the rich description of document lines, one record per line
// under the line's own 21-byte key, so that the line records do not carry
// the text. User-interface thread.
#include <string>

#include "data/GDataTable.h"
#include "dict/LigDesc.h"

class CLigne;

class CLigDesc : public GDataTable {
 public:
  static constexpr int kTableId = dict::LigDesc::kTableId;
  static constexpr uint32_t kVarDescription = dict::LigDesc::Description.id;

  CLigDesc();
  // The description of the line in `ligne`'s buffer: its position, or -1.
  long ChercherDescription(const CLigne& ligne);
  // Deletes that description: the deletion's result, -1 when there was none.
  long SupprimerDescription(const CLigne& ligne);
  // Replaces the line's description by the one the line holds; a line
  // without text, or a write during the data upgrades, keeps none. The
  // insertion's position, or -1 when nothing was written.
  long EcrireDescription(const CLigne& ligne);
  long RemplacerDescription(const CLigne& ligne) { return EcrireDescription(ligne); }
  // The text of the description read last.
  std::string GetTexte();

 protected:
  struct Temporaire {};
  explicit CLigDesc(Temporaire);
};

// The descriptions of temporary line tables.
class CLigDescTemp : public CLigDesc {
 public:
  CLigDescTemp() : CLigDesc(Temporaire{}) {}
};
