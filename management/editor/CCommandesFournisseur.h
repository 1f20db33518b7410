#pragma once
// CCommandesFournisseur: the supplier orders made from customer orders.
// The article lines of each customer order are gathered in a work table
// (CTQstat), one record per article, supplier, coefficient and formula
// text, then written as one supplier order per supplier: per customer
// order, or for the whole selection when grouped. Copied text lines go
// into every supplier order of their customer order, placed by a marker
// code among the articles. Each supplier order is written in a
// transaction of its own: a failure stops the writing with its message
// and leaves the orders written before.
// User-interface thread.
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "base/Chaine.h"
#include "business/documents/CPiece.h"
#include "framework/orvasse/EDate.h"

class CArticle;
class CArtFourn;
class CTQstat;
class QWidget;
class TransactionPiece;

class CCommandesFournisseur {
 public:
  // The code of a copied text line: these 16 characters, then the text
  // line's number in its customer order.
  static constexpr char kMarqueTexte[] = "@@Comm##Tralon@@";
  // The kinds of work records.
  enum { kTravailArticle = 0, kTravailTexte = 1 };
  // Right of creating supplier orders.
  static constexpr int kDroitCommandeFournisseur = 131;

  struct Options {
    bool regroupement = false;    // one supplier order per supplier for the whole selection
    bool quantiteTotale = true;   // the quantity ordered, else the quantity still to deliver
    bool lignesTexte = false;     // copy the text lines
    bool textesClient = false;    // the customer lines' designations and long descriptions
  };
  // The number chosen in the transfer dialog: taken by the first supplier
  // order only (when the company lets purchase numbers be chosen).
  struct Numero {
    bool choisi = false;
    char prefixe[CPiece::kTaillePrefixe] = {};
    int32_t numero = 0;
  };

  explicit CCommandesFournisseur(QWidget* parent = nullptr);
  ~CCommandesFournisseur();
  CCommandesFournisseur(const CCommandesFournisseur&) = delete;
  CCommandesFournisseur& operator=(const CCommandesFournisseur&) = delete;

  void SetOptions(const Options& options) { m_options = options; }
  // The date of the orders (and their delivery date before the delay);
  // invalid: today.
  void SetDate(const EDate& date) { m_date = date; }

  // Adds the lines of the customer order in `commande`'s buffer to the
  // work table (made at the first call). Not grouped, the orders are
  // written at once and the work table deleted. False when the work table
  // could not be made or a supplier order could not be written.
  bool Rassembler(CPiece& commande, Numero& numero);
  // Writes the work table as supplier orders, by supplier then code.
  // False when one could not be written (its message shown; the ones
  // written before stay).
  bool EcrireCommandes(Numero& numero);
  // Deletes the work table.
  void Liberer();

  // Positions of the supplier orders written.
  const std::vector<long>& GetCommandesGenerees() const { return m_generees; }
  // An article to order had no supplier (its quantities were not ordered).
  bool IsFournisseurManquant() const { return m_fournisseurManquant; }
  // The work table while it exists (null otherwise).
  CTQstat* GetTravail() const { return m_travail.get(); }
  // The work table's key by supplier then code (-1 without the table).
  int GetCleFournisseur() const { return m_cleFournisseur; }
  // Whether the work record `travail` is a copied text line.
  static bool IsTexte(const uint8_t* travail);

 private:
  bool CreerTravail();
  // The supplier of an article: its main supplier, else its first one;
  // empty without any. `positionPaire` gets the pair's position.
  Chaine FournisseurArticle(const Chaine& article, long* positionPaire = nullptr);
  bool Cumuler(const Chaine& article, double quantite, double reste, double coefficient, double multiple,
               const Chaine& formule, const Chaine& designation, const std::string& description);
  bool InsererTexte(const Chaine& code, const Chaine& texte, const std::string& description,
                    const std::set<Chaine>& fournisseurs);
  bool EnteteCommande(const Chaine& fournisseur, Numero& numero);
  bool LigneCommande(const uint8_t* travail, const std::string& description, const Chaine& fournisseur);
  // Saves the order being built (nothing without lines); false when it
  // could not be saved.
  bool EnregistrerCommande();
  void AbandonnerCommande();
  void Refuser(unsigned id, const Chaine& detail, const Chaine& contenu = Chaine());

  QWidget* m_parent;
  Options m_options;
  EDate m_date;
  std::unique_ptr<CTQstat> m_travail;
  int m_cleFournisseur = -1;
  std::unique_ptr<CPiece> m_commande;
  std::unique_ptr<CArticle> m_articles;
  std::unique_ptr<CArtFourn> m_paires;
  std::unique_ptr<TransactionPiece> m_transaction;
  Chaine m_fournisseur;  // of the order being built
  int m_nbLignes = 0;
  std::vector<long> m_generees;
  bool m_fournisseurManquant = false;
};
