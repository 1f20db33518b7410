#include "management/referenceviews/CFamTiersFiche.h"

#include <algorithm>
#include <cstring>

#include "business/catalogue/RecordBytes.h"
#include "business/company/CSociete.h"
#include "business/company/CheckNumeroCompte.h"

namespace {
Chaine Texte(const uint8_t* record, const DFieldLayout& field) {
  return Chaine(reinterpret_cast<const char*>(record + field.offset), field.width, true);
}
}  // namespace

bool CFamTiersFiche::PrepareNouveau(uint8_t* record, const Chaine& texte,
                                    const std::function<bool(const Chaine&)>& existe) const {
  if (!texte.IsEmpty()) {
    RecordPutText(record, m_layout.libelle.offset, m_layout.libelle.width, texte.GetString());
    RecordPutText(record, m_layout.code.offset, m_layout.code.width, texte.GetString());
    if (m_layout.verifieExistant && existe && existe(Texte(record, m_layout.code))) {
      std::memset(record + m_layout.libelle.offset, 0, m_layout.libelle.width);
      std::memset(record + m_layout.code.offset, 0, m_layout.code.width);
    }
  }
  return record[m_layout.code.offset] || record[m_layout.libelle.offset];
}

void CFamTiersFiche::Copier(const uint8_t* record) {
  m_copie.assign(record, record + m_layout.tailleComparee);
}

CFamTiersFiche::Erreur CFamTiersFiche::Verifier(QWidget* parent, const uint8_t* record) const {
  if (!record[m_layout.code.offset]) return erreurCode;
  const Chaine racine = Texte(record, m_layout.racineCompte);
  if (!racine.IsEmpty() && !CheckNumeroCompte(parent, racine, false, Chaine("Racine N° Compte")))
    return erreurCompte;
  if (!CSociete::CheckRegimeDEB(parent, m_layout.expedition, RecordGet<int16_t>(record, m_layout.regime.offset)))
    return erreurRegime;
  if (!CSociete::CheckRegimeDEB(parent, m_layout.expedition,
                                RecordGet<int16_t>(record, m_layout.regimeAvoirs.offset)))
    return erreurRegimeAvoirs;
  // One byte of the number is what the declaration keeps.
  if (!CSociete::CheckConditionLivraisonDEB(parent, record[m_layout.numeroCondLiv.offset])) return erreurCondLiv;
  return erreurAucune;
}

std::vector<int> CFamTiersFiche::GroupesModifies(const uint8_t* record) const {
  std::vector<int> groupes;
  if (m_copie.size() != static_cast<size_t>(m_layout.tailleComparee)) return groupes;
  for (const CFamTiersLayout::Groupe& g : m_layout.groupes)
    if (std::memcmp(record + g.offset, m_copie.data() + g.offset, static_cast<size_t>(g.width)) != 0 &&
        std::find(groupes.begin(), groupes.end(), g.groupe) == groupes.end())
      groupes.push_back(g.groupe);
  return groupes;
}
