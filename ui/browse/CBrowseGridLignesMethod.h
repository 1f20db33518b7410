#pragma once
// CBrowseGridLignesMethod: the browse strategy of the line search. The
// lines of one document type are listed (the type is the fixed leading
// segment of every search index); the criteria copied from the search
// pane — a period, an article code, a document prefix and number, or the
// search box of another sort — become a key range on the index of the
// pane's open group. In the register program the document prefix is the
// till's own number, whatever was typed. User-interface thread only.
#include <cstdint>

#include "base/Chaine.h"
#include "framework/orvasse/EDate.h"
#include "ui/browse/CBrowseGridMethod.h"

class CBrowseGridLignesMethod : public CBrowseGridMethod {
 public:
  // Dictionary fields of the line table that the search knows.
  enum : uint32_t {
    kChampType = 18651,
    kChampPrefixe = 18653,
    kChampNumero = 18654,
    kChampArticle = 18658,
    kChampDate = 18660,
  };
  // The article criterion keeps at most the code field's length.
  static constexpr int kTailleArticle = 17;

  explicit CBrowseGridLignesMethod(QWidget* parent);
  ~CBrowseGridLignesMethod() override;

  // --- criteria, copied from the pane by the view ---------------------------
  void SetDocumentType(uint8_t type) { m_type = type; }
  uint8_t GetDocumentType() const { return m_type; }
  void SetPeriod(const EDate& start, const EDate& end) {
    m_debut = start;
    m_fin = end;
  }
  const EDate& GetPeriodStart() const { return m_debut; }
  const EDate& GetPeriodEnd() const { return m_fin; }
  // An empty code clears the criterion; a longer one is cut.
  void SetArticle(const Chaine& code);
  const Chaine& GetArticle() const { return m_article; }
  void SetDocument(const Chaine& prefix, int32_t number) {
    m_prefixe = prefix;
    m_numero = number;
  }
  const Chaine& GetPrefix() const { return m_prefixe; }
  int32_t GetNumber() const { return m_numero; }
  // The register program: the till's number stands for every prefix
  // (empty: the back office's rules).
  void SetTillPrefix(const Chaine& till) { m_caisse = till; }
  const Chaine& GetTillPrefix() const { return m_caisse; }

  // The search index of the pane's open group becomes the list's sort (its
  // key number the file's index that serves it, -1 when one must be
  // built); null or empty: the document type alone.
  void SetSearchIndex(const EIxIndex* index);

  // Reads the lines of the search index again: at once when the file has
  // the index; otherwise, with `build`, the list is emptied and waits
  // behind the message while the index is built (without `build` it stays
  // empty).
  void Search(bool build);

  // Makes the list usable without reading it: the view's first search
  // reads it, and no index is built for a sort it does not ask for.
  void ActivateForSearch() { m_active = true; }

  void BuildKeyPrefix() override;
  bool SetSearchKeyRange() override;
  void SetContextFromEdit(GEditCombo* combo) override;

 private:
  // Bounds of segment `n`, on field `field`; false when the segment is
  // left open.
  bool SetFieldBounds(int n, const DKeySegment& seg, uint32_t field, bool& otherDone);

  EDate m_debut, m_fin;
  uint8_t m_type = 0;
  Chaine m_prefixe;
  int32_t m_numero = 0;
  Chaine m_article;
  Chaine m_caisse;
};
