#pragma once
// CArtLie: the articles proposed with an article on a document line
// (accessories, deposits, free items), each with its quantity; the
// automatic ones are added to the document with the carrying line.
// CArticleOffertFidelite: the articles a loyalty programme offers.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "base/Chaine.h"
#include "data/GDataTable.h"
#include "dict/ArtLie.h"
#include "dict/ArticleOffertFideli.h"
#include "dict/Ligne.h"

class CArticle;

class CArtLie : public GDataTable {
 public:
  static constexpr int kTableId = dict::ArtLie::kTableId;
  static constexpr int kCodeArt = dict::ArtLie::CodeArt.offset;
  static constexpr int kCodeArtSize = dict::ArtLie::CodeArt.width;
  static constexpr int kCodeArtLie = dict::ArtLie::CodeArtLie.offset;
  static constexpr int kQteLiee = dict::ArtLie::QteLiee.offset;  // float
  static constexpr int kParUnite = dict::ArtLie::bParUnite.offset;
  static constexpr int kOffert = dict::ArtLie::bOffert.offset;
  static constexpr int kAutomatique = dict::ArtLie::bAutomatique.offset;
  // Filter mode that hides the links to dormant articles.
  static constexpr int kFiltreActifs = 1;
  // Fields of a generated document line.
  static constexpr int kLigneRemise = dict::Ligne::TauxRemise.offset;  // double, percent
  static constexpr int kLigneSaisieTTC = dict::Ligne::SaisieTTC.offset;

  // Fills a document line from the article for the document (the document
  // model's article fill).
  using RemplirLigne = std::function<void(uint8_t* ligne, CArticle& article, const uint8_t* piece)>;

  CArtLie();
  ~CArtLie() override;
  // The temporary-file form.
  explicit CArtLie(bool temporaire);

  // With filter mode 1, a link passes when its article is missing or active.
  bool IsInFilter() override;
  // Key 0 restricted to the article's links.
  void SetRangeArticle(const Chaine& article);
  bool HasArticlesLies(const Chaine& article);
  // The lines of the automatic linked articles of `article` for the
  // document `piece`, carried by a line of quantity `quantite`.
  std::vector<std::vector<uint8_t>> GenererLignes(const Chaine& article, const uint8_t* piece, double quantite,
                                                  const RemplirLigne& remplir);
  // The values of a link chosen in the editing grid: quantity 1 when none
  // is given, and automatic.
  void InitChoixGrille();

 private:
  CArticle& Articles();
  uint8_t* Record() const { return static_cast<uint8_t*>(GetBuffer()); }
  std::unique_ptr<CArticle> m_articles;
};

class CArtLieTemp : public CArtLie {
 public:
  CArtLieTemp() : CArtLie(true) {}
};

class CArticleOffertFidelite : public GDataTable {
 public:
  static constexpr int kTableId = dict::ArticleOffertFideli::kTableId;
  static constexpr int kProgramme = 0;  // int16

  CArticleOffertFidelite();
  // Key 0 restricted to one programme.
  void SetRangeFidelite(int16_t programme);
  bool IsTemporaire() const { return m_temporaire; }

 protected:
  explicit CArticleOffertFidelite(bool temporaire);

 private:
  uint8_t m_temporaire = 0;
};

class CArticleOffertFideliteTemp : public CArticleOffertFidelite {
 public:
  CArticleOffertFideliteTemp() : CArticleOffertFidelite(true) {}
};
