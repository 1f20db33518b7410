#pragma once
// The price-change algorithms on articles. CAlgoModificationTvaArticleTarif
// applies one row of the price update work table (CMAJArt) to its article
// as the article's pending prices with the date they apply from;
// AppliquerLignes runs it over a whole work table. CAlgoModificationTva-
// ArticleFamille recomputes the current tariffs of one article after its
// tax or price-entry settings changed. User-interface thread.
#include <cstdint>
#include <functional>

#include "business/company/IAlgoModif.h"
#include "dict/MAJArt.h"

class CArtFourn;
class CArticle;
class GDataTable;
class ListeProgression;

class CParamAlgoModificationTvaArticleTarif : public IParamAlgoModif {
 public:
  // The price update row (a CMAJArt record).
  const uint8_t* m_ligne = nullptr;
  // The tables the row is applied through, kept from one row to the next
  // by a run over many rows (null: tables of the row's own).
  CArticle* m_articles = nullptr;
  CArtFourn* m_fournisseurs = nullptr;
};

class CAlgoModificationTvaArticleTarif : public IAlgoModif {
 public:
  // Fields of the price update row.
  static constexpr int kCodeArt = dict::MAJArt::CodeArt.offset, kCodeArtSize = dict::MAJArt::CodeArt.width;
  static constexpr int kPxAchat = dict::MAJArt::PxAchat.offset, kPxVenteHT = dict::MAJArt::PxVenteHT0.offset,
                       kCoeff = dict::MAJArt::Coeff0.offset, kPxVenteTTC = dict::MAJArt::PxVenteTTC0.offset,
                       kCodeTVA = dict::MAJArt::CodeTVA0.offset;
  static constexpr int kDateApplication = dict::MAJArt::DateApplication.offset;
  static constexpr int kRecopieFournisseur = dict::MAJArt::bRecopieFournisseur.offset,
                       kModifPxAchat = dict::MAJArt::bModifPxAchat.offset;
  static constexpr int kModifHT = dict::MAJArt::bModifHT0.offset, kModifTTC = dict::MAJArt::bModifTTC0.offset,
                       kModifCoeff = dict::MAJArt::bModifCoeff0.offset, kModifTVA = dict::MAJArt::ModifTVA0.offset;
  static constexpr int kModeUnitePoids = dict::MAJArt::ModeUnitePoids.offset;
  enum { tvaAucune = 0, tvaGarderHT = 1, tvaGarderTTC = 2 };

  void SetParam(IParamAlgoModif* param) override;
  // The article update's result (its position, -1 on failure), or -1 when
  // the article no longer exists.
  int Execute() override;

  // Applies every row of `lignes` (the work table) in one transaction, each
  // row all or nothing: the number of articles actually updated (rows
  // whose article is gone or could not be written are left out), or -1
  // with nothing written when `annuler` asks to stop or the transaction
  // cannot be committed. `progression` (may be null) gets one line per row.
  static long AppliquerLignes(GDataTable& lignes, ListeProgression* progression,
                              const std::function<bool()>& annuler = {});

 private:
  CParamAlgoModificationTvaArticleTarif* m_param = nullptr;
};

class CParamAlgoModificationTvaArticleFamille : public IParamAlgoModif {
 public:
  // The article table, positioned on the article, its buffer holding it.
  CArticle* m_article = nullptr;
  // The tariffs are entered including tax.
  bool m_saisieTTC = false;
};

class CAlgoModificationTvaArticleFamille : public IAlgoModif {
 public:
  void SetParam(IParamAlgoModif* param) override;
  // Recomputes the buffer's five current tariffs; the caller writes the
  // article. Returns 1.
  int Execute() override;

 private:
  CParamAlgoModificationTvaArticleFamille* m_param = nullptr;
};
