#pragma once
// CAssemblage: the assembly and dismantling of composed articles (kind 1).
// Assembling a quantity of a composed article takes its components out of
// stock and puts the composed article in; dismantling does the reverse.
// A run is recorded as one manufacturing order (stock document type 26):
// one line per composed article, one component line per component, each
// with its stock effect, all written in one transaction with the number
// the document takes, or nothing at all.
//
// Only composed articles are processed: another article of a selection is
// left out (GetIgnores), as it has no components to take its stock from.
// The availability check lists the shortages in a work table (kind 0, the
// article code, the run's quantity and the quantity needed) and writes
// nothing. User-interface thread.
#include <cstdint>
#include <memory>
#include <vector>

#include "base/Chaine.h"
#include "framework/orvasse/EDate.h"

class CArticle;
class CLigne;
class CLigneComp;
class CTQtemp;
class QWidget;

class CAssemblage {
 public:
  struct Parametres {
    bool assemblage = true;  // false: dismantling
    double quantite = 0;     // per composed article
    EDate date;              // of the document and its lines; invalid: today
    Chaine commentaire;      // of every line
    Chaine depot;            // empty: the dossier's default depot
    bool barre = false;      // the progress bar over the whole table
  };

  enum class Resultat {
    fait,    // the document was written (GetPosition, GetCount)
    aucun,   // no composed article: nothing written, no number taken
    echec,   // a write or the numbering failed: nothing written
  };

  explicit CAssemblage(QWidget* parent = nullptr);
  virtual ~CAssemblage();
  CAssemblage(const CAssemblage&) = delete;
  CAssemblage& operator=(const CAssemblage&) = delete;

  // The articles visited: `selection` (record positions of `articles`),
  // or every record of `articles` in its current key range.
  // The shortages of the run (null when nothing is short).
  std::unique_ptr<CTQtemp> TestDisponibilite(const Parametres& p, CArticle& articles,
                                             const std::vector<long>* selection);
  // The run.
  Resultat Lancer(const Parametres& p, CArticle& articles, const std::vector<long>* selection);

  int GetCount() const { return m_count; }
  // The codes of the articles of the run that are not composed articles.
  const std::vector<Chaine>& GetIgnores() const { return m_ignores; }
  // The header position of the document written.
  long GetPosition() const { return m_position; }
  const Chaine& GetErreur() const { return m_erreur; }

 protected:
  // Writes the line (its position, -1 when refused); the tests make it fail.
  virtual long InsererLigne(CLigne& lignes);

 private:
  // The lines of the composed article in `compose` (its record).
  bool AssemblerArticle(const Parametres& p, const uint8_t* compose, const uint8_t* identite, int32_t& compteur,
                        CLigne& lignes, CLigneComp& composants, CArticle& stock, const Chaine& depot,
                        const Chaine& devise);

  QWidget* m_parent;
  int m_count = 0;
  std::vector<Chaine> m_ignores;
  long m_position = -1;
  Chaine m_erreur;
};
