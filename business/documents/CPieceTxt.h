#pragma once
// CPieceTxt: the rich text attached to a document, one record per
// document keyed by its identity. User-interface thread.
#include <cstdint>
#include <string>

#include "dict/PieceTxt.h"
#include "framework/orvasse/EDataTable.h"

class CPieceTxt : public EDataTable {
 public:
  static constexpr int kTableId = dict::PieceTxt::kTableId;
  static constexpr uint32_t kVarTexte = dict::PieceTxt::Notes.id;

  CPieceTxt();
  // Reads the text of the document of `identite` (9 bytes): its position,
  // or -1.
  long GetPieceTxt(const uint8_t* identite);
  // The text given for the next write, else the one read.
  std::string GetTexte();
  // The text the next SavePieceTxt writes.
  void SetTexte(const std::string& texte);
  // Writes the text held under the document's identity: updated when it
  // has one, else inserted. The write's position, or -1.
  long SavePieceTxt(const uint8_t* identite);

 private:
  std::string m_texte;
  bool m_texteDonne = false;
};
