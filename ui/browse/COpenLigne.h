#pragma once
// COpenLigne: the document lines that the line search lists: article lines
// and the two other kinds that carry an article (1, 4 and 5), never text
// or sub-total lines. With a document table bound, each line read puts its
// document in that table, so that the columns reached through the document
// show its values.
#include "business/documents/CLigne.h"

class CPiece;

class COpenLigne : public CLigneMasquePxAchat {
 public:
  // The document table each line's document is read into (null: none; not
  // owned).
  void SetPieceTable(CPiece* piece) { m_piece = piece; }
  CPiece* GetPieceTable() const { return m_piece; }

  // The line kind alone decides (the date range of the base is not used).
  bool IsInFilter() override;
  void CalcExtensions() override;
  // The filter reads a stored byte: the walks that keep positions only
  // need not read the documents.
  bool ExtensionsSkippable() const override { return true; }

  // The kinds listed.
  static bool IsListedKind(uint8_t kind) { return kind == 1 || kind == 4 || kind == 5; }

 private:
  CPiece* m_piece = nullptr;
};
