#pragma once
// CPieceLines: the lines of one stored document as the merge walks them,
// in key order, with the records each line shows: its components, and for
// an article line the article's supplier record, memo and description.
// A line of any other kind shows those three records empty, never the
// previous article's. Article lines and components show their amounts in
// the document's currency, or in the company's.
#include <cstdint>
#include <memory>

#include "base/Chaine.h"
#include "ui/merge/CPieceMerge.h"

class CArtFourn;
class CDescArt;
class CLigne;
class CLigneComp;
class CMemos;
class RemplFieldAccess;

class CPieceLines : public IMergeLines {
 public:
  // The tables are opened here; their record buffers are the ones that
  // Register gives to the merge.
  CPieceLines();
  ~CPieceLines() override;

  // Registers the lines, components, article suppliers, memos and
  // descriptions in `access`, each under its table's file name, with the
  // records the links of the first three lead to.
  void Register(RemplFieldAccess& access);
  // The document walked: its header record (which must outlive the walk);
  // `companyCurrency` shows the amounts in the company's currency.
  void SetDocument(const uint8_t* header, bool companyCurrency);

  bool FirstLine() override;
  bool NextLine() override;
  bool FirstComponent() override;
  bool NextComponent() override;

 private:
  bool ShowLine(long position);
  bool ShowComponent(long position);
  void ReadArticle();

  void Rates(double (&tva)[10], double (&tpf)[10]) const;

  uint8_t m_identity[9] = {};
  const uint8_t* m_header = nullptr;
  bool m_companyCurrency = false;
  std::unique_ptr<CLigne> m_lines;
  std::unique_ptr<CLigneComp> m_components;
  std::unique_ptr<CArtFourn> m_suppliers;
  std::unique_ptr<CMemos> m_memos;
  std::unique_ptr<CDescArt> m_descriptions;
};
