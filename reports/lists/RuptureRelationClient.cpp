#include "reports/lists/RuptureRelationClient.h"

#include <algorithm>
#include <cstring>

#include "business/parties/TextesRelation.h"

namespace relationprint {

// The texts a section shows: the duration and the type's caption.
void RupturesRelation::Textes(LigneRelation& ligne) {
  ligne.texteDuree = m_textes.Duree(ligne.duree);
  ligne.texteType = m_textes.Type(ligne.type);
}

bool ActionRetenue(const CriteresAction& c, const sDate& date, const std::string& client, int type, bool executee,
                   int priorite) {
  if (!date.IsBetween(c.debut, c.fin)) return false;
  if (!c.clientDe.empty() && !c.clientA.empty() && (client < c.clientDe || client > c.clientA)) return false;
  if (c.type != 0 && type != c.type) return false;
  if (c.executees == 1 && !executee) return false;
  if (c.executees == 2 && executee) return false;
  if (c.priorite != 0 && priorite != c.priorite) return false;
  return true;
}

double MontantAction(int type, bool documentLu, double montantLigneHT, double totalPieceHT) {
  if (!documentLu) return 0;
  return type == 8 ? montantLigneHT : totalPieceHT;
}

std::vector<int> OrdreNiveaux(const int* ordre) {
  std::vector<int> defaut = {niveauAffaire, niveauType, niveauDate, niveauClient, niveauCommercial};
  if (!ordre) return defaut;
  std::vector<int> lu(ordre, ordre + niveauCount);
  std::vector<int> trie = lu;
  std::sort(trie.begin(), trie.end());
  return trie == defaut ? lu : defaut;
}

std::string ValeurNiveau(const LigneRelation& ligne, int niveau) {
  switch (niveau) {
    case niveauAffaire:
      return ligne.affaire;
    case niveauType:
      return std::string{static_cast<char>(ligne.type >> 8), static_cast<char>(ligne.type & 0xff)};
    case niveauDate: {
      const uint32_t d = ligne.date.Packed();
      return std::string{static_cast<char>(d >> 24), static_cast<char>(d >> 16), static_cast<char>(d >> 8),
                         static_cast<char>(d)};
    }
    case niveauClient:
      return ligne.client;
    case niveauCommercial:
      return ligne.commercial;
  }
  return {};
}

RassemblementRelation::RassemblementRelation(const int* ordre, bool affairesUniquement)
    : m_ordre(OrdreNiveaux(ordre)), m_affaires(affairesUniquement) {}

void RassemblementRelation::Cumuler(std::map<std::string, LigneRelation>& table, const std::string& cle,
                                    const LigneRelation& action, bool montant) {
  auto [it, nouvelle] = table.try_emplace(cle);
  LigneRelation& r = it->second;
  if (nouvelle) {
    r = action;
    r.duree = 0;
    r.montant = 0;
    r.nombre = 0;
  }
  r.duree += action.duree;
  if (montant) r.montant += action.montant;
  r.nombre += 1;
}

void RassemblementRelation::Ajouter(const LigneRelation& action) {
  std::string cle;
  for (int niveau : m_ordre) cle += ValeurNiveau(action, niveau) + std::string(1, '\0');
  LigneRelation a = action;
  if (m_affaires) {
    a.numero = 0;
    a.sousCle = 0;
  } else {
    // Signed number and double as bytes that sort like the values.
    const uint32_t n = static_cast<uint32_t>(action.numero) ^ 0x80000000u;
    uint64_t bits;
    std::memcpy(&bits, &action.sousCle, sizeof bits);
    bits = (bits & 0x8000000000000000ull) ? ~bits : bits | 0x8000000000000000ull;
    for (int i = 3; i >= 0; --i) cle += static_cast<char>(n >> (8 * i));
    for (int i = 7; i >= 0; --i) cle += static_cast<char>(bits >> (8 * i));
  }
  Cumuler(m_details, cle, a, true);
  LigneRelation t;
  t.type = action.type;
  t.date = action.date;
  t.duree = action.duree;
  Cumuler(m_typesDates, ValeurNiveau(action, niveauType) + ValeurNiveau(action, niveauDate), t, false);
  t.date = sDate();
  Cumuler(m_types, ValeurNiveau(action, niveauType), t, false);
}

namespace {
std::vector<LigneRelation> RuptureRelationValeurs(const std::map<std::string, LigneRelation>& table) {
  std::vector<LigneRelation> lignes;
  lignes.reserve(table.size());
  for (const auto& [cle, ligne] : table) lignes.push_back(ligne);
  return lignes;
}
}  // namespace

std::vector<LigneRelation> RassemblementRelation::Details() const { return RuptureRelationValeurs(m_details); }
std::vector<LigneRelation> RassemblementRelation::TypesDates() const { return RuptureRelationValeurs(m_typesDates); }
std::vector<LigneRelation> RassemblementRelation::Types() const { return RuptureRelationValeurs(m_types); }

RupturesRelation::RupturesRelation(const int* ordre, const bool* sousTotaux, bool affairesUniquement)
    : m_ordre(OrdreNiveaux(ordre)), m_affaires(affairesUniquement) {
  for (int k = 0; k < niveauCount; ++k) m_sousTotaux[k] = sousTotaux ? sousTotaux[k] : true;
}

bool RupturesRelation::PiedImprime(int niveau, const LigneRelation& cumul) {
  if (niveau == niveauAffaire) return cumul.duree != 0 || cumul.montant != 0;
  return cumul.duree != 0;
}

void RupturesRelation::Ajouter(Cumul& cumul, const LigneRelation& ligne) const {
  LigneRelation& c = cumul.ligne;
  c.affaire = ligne.affaire;
  c.type = ligne.type;
  c.date = ligne.date;
  c.client = ligne.client;
  c.commercial = ligne.commercial;
  c.duree += ligne.duree;
  c.montant += ligne.montant;
  c.nombre += ligne.nombre;
  cumul.ouvert = true;
}

bool RupturesRelation::Pied(int position, const JouerSection& jouer) {
  const int niveau = m_ordre[position];
  Cumul& cumul = m_cumuls[niveau];
  bool ok = true;
  if (cumul.ouvert && PiedImprime(niveau, cumul.ligne)) {
    LigneRelation ligne = cumul.ligne;
    Textes(ligne);
    ok = jouer(sectionPied + niveau, ligne);
  }
  // A footer left unprinted clears its group too: nothing of it flows into
  // the next group of the level.
  cumul = Cumul{};
  return ok;
}

bool RupturesRelation::Resume(const std::vector<LigneRelation>& lignes, int debut, int section, int fin,
                              bool cumuler, const JouerSection& jouer) {
  if (lignes.empty()) return true;
  if (!jouer(debut, LigneRelation{})) return false;
  for (const LigneRelation& l : lignes) {
    LigneRelation ligne = l;
    Textes(ligne);
    if (cumuler) {
      m_total.ligne.nombre += l.nombre;
      m_total.ligne.duree += l.duree;
    }
    if (!jouer(section, ligne)) return false;
  }
  LigneRelation total = m_total.ligne;
  total.texteDuree = m_textes.Duree(total.duree);
  return jouer(fin, total);
}

int RupturesRelation::Jouer(const std::vector<LigneRelation>& details, const std::vector<LigneRelation>& typesDates,
                            const std::vector<LigneRelation>& types, const JouerSection& jouer) {
  for (Cumul& c : m_cumuls) c = Cumul{};
  m_total = Cumul{};
  std::string image[niveauCount];
  bool premier = true;
  for (const LigneRelation& l : details) {
    // The outermost position whose value changed; a change also breaks
    // every position inside it.
    int change = niveauCount;
    for (int p = 0; p < niveauCount; ++p) {
      if (premier || ValeurNiveau(l, m_ordre[p]) != image[p]) {
        change = p;
        break;
      }
    }
    if (!premier) {
      for (int p = niveauCount - 1; p >= change; --p) {
        if (m_sousTotaux[m_ordre[p]] && !Pied(p, jouer)) return 1;
      }
    }
    for (int p = change; p < niveauCount; ++p) {
      const int niveau = m_ordre[p];
      if (!m_sousTotaux[niveau]) continue;
      LigneRelation entete = l;
      Textes(entete);
      if (!jouer(sectionEntete + niveau, entete)) return 1;
    }
    for (int p = 0; p < niveauCount; ++p) image[p] = ValeurNiveau(l, m_ordre[p]);
    for (int k = 0; k < niveauCount; ++k) {
      if (m_sousTotaux[k]) Ajouter(m_cumuls[k], l);
    }
    Ajouter(m_total, l);
    LigneRelation ligne = l;
    Textes(ligne);
    if (!jouer(m_affaires ? sectionAffaires : sectionDetail, ligne)) return 1;
    premier = false;
  }
  if (!premier) {
    for (int p = niveauCount - 1; p >= 0; --p) {
      if (m_sousTotaux[m_ordre[p]] && !Pied(p, jouer)) return 1;
    }
    LigneRelation total = m_total.ligne;
    total.texteDuree = m_textes.Duree(total.duree);
    if (!jouer(sectionTotal, total)) return 1;
    m_total = Cumul{};
  }
  if (!Resume(typesDates, sectionTypeDateDebut, sectionTypeDate, sectionTypeDateFin, true, jouer)) return 1;
  if (!Resume(types, sectionTypeDebut, sectionTypeLigne, sectionTypeFin, false, jouer)) return 1;
  return 0;
}

}  // namespace relationprint
