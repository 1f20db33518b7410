#pragma once
// CReapproRun: the automatic reorder. It walks the article-supplier pairs
// in supplier order, keeps for each article the pair of its main supplier
// (or, without one, the first supplier whose rule gives a quantity), asks
// the article's reorder rule for the quantity and writes one supplier
// order per supplier, one line per article.
//
// A run is one transaction: every order, its lines and the articles it
// ordered are kept together, or nothing is (no order, no line, no number
// taken, and the articles stay free for the next run). The articles
// ordered by the runs of one wizard are kept (the ordered-articles table),
// so that pressing Finish again never orders them twice.
// User-interface thread.
#include <cstdint>
#include <memory>
#include <vector>

#include "base/Chaine.h"
#include "framework/orvasse/EDate.h"

class CArticle;
class CArticleQteReappro;
class CArtFourn;
class CArtReappro;
class CFourn;
class CLigne;
class CPiece;
class CStatArt;
class CTQtemp;
class QWidget;

class CReapproRun {
 public:
  // What the open orders count for (the options page's radios).
  enum { modeVirtuel = 0, modeClients = 1, modeFournisseurs = 2, modeStock = 3 };

  struct Options {
    int mode = modeVirtuel;
    // The sales of the period lower the available stock.
    bool periode = false;
    EDate debut, fin;
    // Sleeping and non-billable articles are admitted.
    bool sommeil = false, nonFacturables = false;
    // The orders' date; invalid: today.
    EDate dateCommande;
    // The run's depot (empty: the dossier's default).
    Chaine depot;
    // The articles: all of them, or those of the ticked ranges.
    bool tous = true;
    bool parArticles = false, parFamilles = false, parFournisseurs = false, parCollections = false;
    Chaine articleDe, articleA, familleDe, familleA, fournisseurDe, fournisseurA, collectionDe, collectionA;
    // List mode: only the articles of this shortage table (kind 0), each
    // needing its second amount, or its first when the second is 0.
    CTQtemp* manques = nullptr;
  };

  enum class Resultat {
    commandes,  // orders were written (GetCommandes)
    aucune,     // no article gave a quantity: nothing written
    echec,      // a write failed: nothing of the run is left
  };

  explicit CReapproRun(QWidget* parent = nullptr);
  virtual ~CReapproRun();
  CReapproRun(const CReapproRun&) = delete;
  CReapproRun& operator=(const CReapproRun&) = delete;

  Resultat Lancer(const Options& options);

  // The header positions of the orders of the last run that wrote some,
  // in the order of writing (supplier code order).
  const std::vector<long>& GetCommandes() const { return m_commandes; }
  // Whether the article was ordered by a run of this object.
  bool EstCommande(const Chaine& article);
  // The message of the last failure (empty after a success).
  const Chaine& GetErreur() const { return m_erreur; }

 protected:
  // Writes the line in the buffer of `lignes` (its position, -1 when
  // refused); the tests make it fail.
  virtual long InsererLigne(CLigne& lignes);

 private:
  struct Run;
  bool NouvelleCommande(Run& run, const uint8_t* paire);
  bool AjouterLigne(Run& run, double quantite);
  bool TerminerCommande(Run& run);

  QWidget* m_parent;
  std::unique_ptr<CTQtemp> m_commandees;  // the ordered articles, kind 0
  std::vector<long> m_commandes;
  Chaine m_erreur;
};
