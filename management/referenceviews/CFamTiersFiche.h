#pragma once
// CFamTiersFiche: the rules of the customer and supplier family record
// views without their windows. A family's layout (CFamTiersLayout) names
// its code, label, account root, intra-EU fields and the settings that its
// members take over; the fiche keeps a copy of the compared bytes as last
// loaded or saved, fills a new family from the list's search text, checks
// the record before a save, and says which groups of the dialog
// "Appliquer les modifications..." changed since the copy.
// User-interface thread.
#include <cstdint>
#include <functional>
#include <vector>

#include "base/Chaine.h"
#include "framework/orvasse/EFieldText.h"

class QWidget;

struct CFamTiersLayout {
  struct Groupe {
    int offset;
    int width;
    int groupe;  // IModifParams::GroupeClients or GroupeFournisseurs
  };
  DFieldLayout code;
  DFieldLayout libelle;
  DFieldLayout racineCompte;
  DFieldLayout regime;        // 16-bit
  DFieldLayout regimeAvoirs;  // 16-bit
  DFieldLayout numeroCondLiv; // 32-bit whole number
  // The leading bytes that tell a change of the settings.
  int tailleComparee;
  // Whether the regimes are those of dispatches (sales) or of arrivals.
  bool expedition;
  // Whether a search text naming an existing family leaves the new one
  // empty.
  bool verifieExistant;
  std::vector<Groupe> groupes;
};

class CFamTiersFiche {
 public:
  // Where the save check failed.
  enum Erreur { erreurAucune = 0, erreurCode, erreurCompte, erreurRegime, erreurRegimeAvoirs, erreurCondLiv };

  explicit CFamTiersFiche(CFamTiersLayout layout) : m_layout(std::move(layout)) {}
  const CFamTiersLayout& Layout() const { return m_layout; }

  // A new family in `record` from the list's search text: the whole text as
  // label, its first characters as code; both cleared again when
  // `existe(code)` says such a family exists (for layouts that check it).
  // True when the record now holds a code or a label.
  bool PrepareNouveau(uint8_t* record, const Chaine& texte, const std::function<bool(const Chaine&)>& existe) const;
  // The copy of the compared bytes; an empty copy for a new family.
  void Copier(const uint8_t* record);
  void ViderCopie() { m_copie.assign(static_cast<size_t>(m_layout.tailleComparee), 0); }
  // The save checks in their order; each refusal is shown over `parent`.
  Erreur Verifier(QWidget* parent, const uint8_t* record) const;
  // The groups whose settings differ from the copy.
  std::vector<int> GroupesModifies(const uint8_t* record) const;

 private:
  CFamTiersLayout m_layout;
  std::vector<uint8_t> m_copie;
};
