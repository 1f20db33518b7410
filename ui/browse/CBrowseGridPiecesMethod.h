#pragma once
// CBrowseGridPiecesMethod: the browse strategy of the document lists
// (sales and purchase). The list shows one document type; the search pane
// beside it gives the sort (the index of its open group) and the criteria
// kept here at their places in a document record (prefix and number,
// party code and name, representative) with the period. The index's
// segments become the key range of the document table: the type fixed,
// the number from the one typed on in the sort's direction, the codes and
// names those that begin with the criterion, the dates those of the
// period, and the first other field the value of the search box. A sort
// that the data file has no index for is built in the background (right
// 248) while the list shows its message. User-interface thread.
#include <cstdint>
#include <memory>
#include <vector>

#include "framework/orvasse/EDate.h"
#include "framework/yelbrin/EIxIndexer.h"
#include "ui/browse/CBrowseGridMethod.h"

class CBrowseGridPiecesMethod : public CBrowseGridMethod, public EIxINotify {
 public:
  // Field ids of the document record that the lists search on.
  enum : uint32_t {
    kChampType = 17410, kChampPrefixe = 17412, kChampNumero = 17413, kChampDate = 17414, kChampCodeTiers = 17416,
    kChampNomTiers = 17417, kChampRepresentant = 17440,
  };

  explicit CBrowseGridPiecesMethod(QWidget* host);
  ~CBrowseGridPiecesMethod() override;

  // The search period and the type listed.
  EDate m_debut, m_fin;
  uint8_t m_type = 0;
  // Set by each search of the list.
  bool m_rechercheEnCours = true;

  // The criteria, at their places in a document record.
  void SetPrefixeNumero(const char* prefix, int32_t number);
  void SetCodeTiers(const Chaine& code);
  void SetNomTiers(const Chaine& name);
  void SetRepresentant(const Chaine& code);
  Chaine GetPrefixe() const;
  int32_t GetNumero() const;
  Chaine GetCodeTiers() const;
  Chaine GetNomTiers() const;
  Chaine GetRepresentant() const;

  // The pane's index becomes the list's sort (null: none); the key of the
  // data file that sorts at least as finely is looked up.
  void SetSearchIndex(const EIxIndex* index);
  // The data file has a key for the sort.
  bool SearchIndexExists();
  // Makes the sort usable and reads the rows: at once when the file has
  // its key, else built in the background (without right 248: the
  // message in place of the rows).
  void ApplySearchIndex();
  bool IsBuilding() const { return m_building; }

  // --- CBrowseGridMethod -----------------------------------------------------
  // The fixed prefix: the document type.
  void BuildKeyPrefix() override;
  bool SetSearchKeyRange() override;
  void SetContextFromEdit(GEditCombo*) override { SetSearchKeyRange(); }

  // --- EIxINotify ------------------------------------------------------------
  void OnDone(const EIxIndex& index) override;
  void OnError(const EIxError& error) override;

 private:
  // The key number of the first key of the table whose fields begin with
  // those of `index`; -1 when none.
  int FindKey(const EIxIndex& index) const;
  Chaine Text(int offset, int width) const;

  std::vector<uint8_t> m_recherche;
  std::unique_ptr<EIxIndexer> m_indexer;
  EIxIndex m_requested;
  bool m_building = false;
};
