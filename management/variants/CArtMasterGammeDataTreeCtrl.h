#pragma once
// CArtMasterGammeDataTreeCtrl: the variant tree of the generic article
// window. A combination added (by hand or imported from a combination
// tree) becomes a new variant row priced from the family chosen on the
// window; deleting a node first checks that every stored variant under it
// may go (a component of another article, or an article on a document line,
// may not): after one refusal none of them is deleted. The rows and the
// deletions stay pending until the window saves. User-interface thread.
#include <memory>

#include "management/variants/GSelectPieceDataTreeCtrl.h"

class CArticle;
class EFieldSet;
class IVueArtMaster;

class CArtMasterGammeDataTreeCtrl : public GSelectPieceDataTreeCtrl {
 public:
  enum : unsigned { kSuppressionEnCours = 64806 };

  explicit CArtMasterGammeDataTreeCtrl(IVueArtMaster* vue, QWidget* parent = nullptr);
  ~CArtMasterGammeDataTreeCtrl() override;

  // The family `famille` (a family record) applied to the article in
  // `articles`' buffer as a variant of a generic article (new: the family's
  // main supplier goes into the row `ligne` when it names none), then its
  // five tariffs recomputed; the article keeps its location.
  static void AppliquerFamille(const uint8_t* famille, CArticle& articles, EFieldSet* ligne, bool nouveau);

  // The family `famille` (a code; empty: none) chosen for every variant
  // row: its settings applied and the tariffs recomputed (a family given),
  // its code set; each row handed to the cursor cache, pending until the
  // window saves. False when a row could not be handed back.
  bool AppliquerFamilleAuxVariantes(const Chaine& famille);

  bool DeleteNode(const EDataExplorerTag& tag) override;
  void OnCombinationAppended(EFieldSet& fields) override;

 private:
  IVueArtMaster* m_vue;
  std::unique_ptr<CArticle> m_articles;
};
