#pragma once
// CPreparationInventaire: the preparation of an inventory: a new header
// under the company's next inventory number, or the inventory in progress
// of the depot it completes, then one line per article in the code range
// (and per depot for an inventory of every depot) with its stock as the
// theoretical stock and, when asked, as the count. An article counted by
// another inventory in progress, or by a validated one dated on or after
// the new one, gets no line: its record is listed. A rotating preparation
// marks each article it adds as counted by this inventory. The whole run
// is one transaction; giving it up afterwards removes the new header, its
// lines and the marks it wrote, and gives the number back.
#include <cstdint>
#include <vector>

#include "base/Chaine.h"
#include "framework/orvasse/EDate.h"
#include "management/editor/PieceIdentite.h"

class QWidget;

class CPreparationInventaire {
 public:
  enum : unsigned { kAucunArticle = 5516, kTitreProgression = 65118 };
  struct Parametres {
    bool tournant = false;
    // Empty: every depot of a dossier of several depots (the main depot
    // with one depot).
    Chaine depot;
    EDate date;
    bool lignes = true;
    bool proposerStock = true;
    // The article codes, both included; empty: no bound.
    Chaine articleDe, articleA;
    // Ranges of other fields of the article record (family, generic
    // article, storage location, collection), both bounds included.
    struct Borne {
      int offset = 0, taille = 0;
      Chaine de, a;
    };
    std::vector<Borne> bornes;
    // Only the articles of which one supplier's code is in this range.
    bool parFournisseurs = false;
    Chaine fournisseurDe, fournisseurA;
    // The identity a new inventory takes (as its last page edited it);
    // number 0: the company's next inventory number.
    char prefixe[5] = {};
    int32_t numero = 0;
  };

  explicit CPreparationInventaire(const Parametres& parametres) : m_parametres(parametres) {}

  // The run; false, nothing written and the number not taken, when a
  // record could not be written.
  bool Generer();
  // The run, with its progress window over `parent`, then the articles
  // left out shown with what to do: true when
  // the inventory is to be opened; `relancer` tells that the user asked
  // to start the preparation again (the run then given up).
  bool Preparer(QWidget* parent, bool* relancer);
  // Gives up a run that created its inventory: the header, its lines and
  // the pending marks of this inventory go, the number is given back. One
  // transaction.
  bool Abandonner();

  const PieceIdentite& GetIdentite() const { return m_identite; }
  // Whether the article in `article` (a record of the article table) is
  // one the criteria choose; `fournisseurs` reads its suppliers.
  bool IsChoisi(const uint8_t* article, class CArtFourn& fournisseurs) const;
  bool IsNouvelle() const { return m_nouvelle; }
  // Whether the last run failed (nothing of it was kept), as opposed to
  // given up by the user.
  bool HasFailed() const { return m_echec; }
  int GetNbLignes() const { return m_nbLignes; }
  // The per-article records of the articles that got no line.
  const std::vector<std::vector<uint8_t>>& GetListes() const { return m_listes; }

 private:
  bool CreerEntete();
  // The line of the current article in `depot`; false when it could not
  // be written.
  bool AjouterArticle(class CArticle& articles, class CLigne& lignes, class CArtInventaire& marques,
                      const Chaine& depot, int32_t& groupe);

  Parametres m_parametres;
  // The progress window of a run started by Preparer; null otherwise.
  class CProgressClient* m_progres = nullptr;
  PieceIdentite m_identite;
  bool m_nouvelle = false;
  bool m_echec = false;
  int m_nbLignes = 0;
  std::vector<std::vector<uint8_t>> m_listes;
};
