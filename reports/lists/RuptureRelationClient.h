#pragma once
// The group breaks of the customer-relation actions print: the action
// filter of the print's criteria, the amount an action brings, and the walk
// over the gathered rows that decides which sections play (headers and
// footers of the five levels in the user's order, the detail rows, the
// grand total and the two closing summaries). The report callback hands
// the walk the rows of its work tables in index order and plays each
// section the walk asks for.
// User-interface thread.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "base/Chaine.h"
#include "base/sDate.h"
#include "business/parties/TextesRelation.h"

namespace relationprint {

// The level kinds, as the order and the subtotal flags index them.
enum Niveau { niveauAffaire, niveauType, niveauDate, niveauClient, niveauCommercial, niveauCount };

// Sections of the report.
enum Section {
  sectionDetail = 0,
  // Header of kind k: 1 + k; footer of kind k: 6 + k.
  sectionEntete = 1,
  sectionPied = 6,
  sectionAffaires = 6,  // a row of the deals-only mode
  sectionTotal = 11,
  sectionTypeDateDebut = 12,
  sectionTypeDate = 13,
  sectionTypeDateFin = 14,
  sectionTypeDebut = 15,
  sectionTypeLigne = 16,
  sectionTypeFin = 17,
};

// One row of the work tables (a kept action, or a combination of the five
// values in deals-only mode), or an accumulator copied into the row.
struct LigneRelation {
  std::string affaire;
  uint16_t type = 0;
  sDate date;
  std::string client;
  std::string commercial;
  // Detail mode: the action's identity within its customer.
  int32_t numero = 0;
  double sousCle = 0;
  // Where the gathering read it (-1: unknown).
  long position = -1;
  int32_t duree = 0;  // minutes
  double montant = 0;
  double nombre = 0;
  // Written before a section plays.
  Chaine texteType;
  Chaine texteDuree;
};

// The print's action criteria.
struct CriteresAction {
  sDate debut, fin;
  std::string clientDe, clientA;
  int type = 0;        // 0: every type
  int executees = 0;   // 0 all, 1 executed only, 2 not executed only
  int priorite = 0;    // 0 all, else 1 to 3
};

// Whether an action passes the criteria: date within the period (both
// ends included), customer code within the range when both ends are given
// (byte order), then the type, executed and priority filters.
bool ActionRetenue(const CriteresAction& c, const sDate& date, const std::string& client, int type, bool executee,
                   int priorite);

// The amount an action brings, excluding tax in every case: the line's
// amount for a sale line (type 8), the document's total excluding tax for
// any other action with a document; 0 without a readable document or line.
double MontantAction(int type, bool documentLu, double montantLigneHT, double totalPieceHT);

// The level order in use: `ordre` when it is a permutation of the five
// kinds, else the default order.
std::vector<int> OrdreNiveaux(const int* ordre);

// The value of level `niveau` of a row, as bytes that compare like the
// work table's index (dates in calendar order).
std::string ValeurNiveau(const LigneRelation& ligne, int niveau);

// The gathering pass's rows: one detail row per kept action (detail mode)
// or per combination of the five values (deals-only mode), one row per
// type and date, one per type; each in the order of its index (the five
// levels in the chosen order, then the action's identity in detail mode).
class RassemblementRelation {
 public:
  RassemblementRelation(const int* ordre, bool affairesUniquement);
  // Adds a kept action: its five values, identity, duration and amount.
  void Ajouter(const LigneRelation& action);
  std::vector<LigneRelation> Details() const;
  std::vector<LigneRelation> TypesDates() const;
  std::vector<LigneRelation> Types() const;

 private:
  static void Cumuler(std::map<std::string, LigneRelation>& table, const std::string& cle,
                      const LigneRelation& action, bool montant);
  std::vector<int> m_ordre;
  bool m_affaires = false;
  std::map<std::string, LigneRelation> m_details, m_typesDates, m_types;
};

// Plays one section with the row given; false stops the report.
using JouerSection = std::function<bool(int section, const LigneRelation& ligne)>;

class RupturesRelation {
 public:
  RupturesRelation(const int* ordre, const bool* sousTotaux, bool affairesUniquement);

  // Plays the detail rows (in index order) with their headers and footers,
  // then the grand total when at least one row played, then the summary by
  // type and date and the summary by type. 0 when every section played,
  // non-zero when one could not and the report stopped.
  int Jouer(const std::vector<LigneRelation>& details, const std::vector<LigneRelation>& typesDates,
            const std::vector<LigneRelation>& types, const JouerSection& jouer);

  // The footer of a group plays when the deal's duration or amount is not
  // 0, or another level's duration is not 0.
  static bool PiedImprime(int niveau, const LigneRelation& cumul);

 private:
  struct Cumul {
    LigneRelation ligne;
    bool ouvert = false;
  };
  void Ajouter(Cumul& cumul, const LigneRelation& ligne) const;
  void Textes(LigneRelation& ligne);
  bool Pied(int position, const JouerSection& jouer);
  bool Resume(const std::vector<LigneRelation>& lignes, int debut, int section, int fin, bool cumuler,
              const JouerSection& jouer);

  std::vector<int> m_ordre;
  bool m_sousTotaux[niveauCount] = {};
  bool m_affaires = false;
  Cumul m_cumuls[niveauCount];
  Cumul m_total;
  relation::TextesActions m_textes;
};

}  // namespace relationprint
