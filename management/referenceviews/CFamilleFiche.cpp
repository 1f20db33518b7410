#include "management/referenceviews/CFamilleFiche.h"

#include <algorithm>
#include <cstring>

#include "business/catalogue/RecordBytes.h"
#include "data/EAppServices.h"
#include "dict/Famille.h"
#include "dict/Societe.h"
#include "business/catalogue/CFormulaParser.h"
#include "management/referenceviews/IModifParams.h"

namespace {
namespace F = dict::Famille;
constexpr int kNbTarifs = 5;

enum Genre { genreOctets, genreTexte, genreReel, genreReelCourt };
// How a change of the recorded setting recalculates the sale prices.
enum Recalcul { recalculJamais, recalculToujours, recalculSiMethode };

struct Reglage {
  DFieldLayout champ;
  int occurrences;  // side by side
  Genre genre;
  int groupe;
  Recalcul recalcul;
};

using G = IModifParams;
// The settings the articles take over, and the group of the update dialog
// each one belongs to. The label, the analytic allocation, the stock
// valuation and the label printing are not carried over.
const Reglage kReglages[] = {
    {F::CodeTVA0, kNbTarifs, genreOctets, G::grpTVA, recalculJamais},
    {F::TVAAchat, 1, genreOctets, G::grpTVA, recalculJamais},
    {F::CodeTPF, 1, genreOctets, G::grpTPF, recalculJamais},
    {F::CalculTPF, 1, genreOctets, G::grpTPF, recalculJamais},
    {F::Coeff0, kNbTarifs, genreReel, G::grpCoefficients, recalculJamais},
    {F::Arrondi0, kNbTarifs, genreOctets, G::grpCoefficients, recalculSiMethode},
    {F::MethodeArrondi0, kNbTarifs, genreOctets, G::grpCoefficients, recalculToujours},
    {F::bCalculTTCAchatCoef, 1, genreOctets, G::grpCoefficients, recalculToujours},
    {F::Operateur0, 6, genreOctets, G::grpFraisApproche, recalculJamais},
    {F::Operande0, 4, genreReel, G::grpFraisApproche, recalculJamais},
    {F::Formule, 1, genreTexte, G::grpFormule, recalculJamais},
    {F::CodeFournisseur, 1, genreTexte, G::grpFournisseur, recalculJamais},
    {F::Colisage, 1, genreReelCourt, G::grpColisage, recalculJamais},
    {F::HorsStock, 1, genreOctets, G::grpHorsStock, recalculJamais},
    {F::Statut, 1, genreOctets, G::grpEtat, recalculJamais},
    {F::IdEcoMobilier, 1, genreOctets, G::grpEcoMobilier, recalculJamais},
    {F::bQteEnGrammes, 1, genreOctets, G::grpUniteCodeBarre, recalculJamais},
    {F::OptionFamille3, 1, genreOctets, G::grpUniteCodeBarre, recalculJamais},
    {F::OptionFamille2, 1, genreOctets, G::grpPesable, recalculJamais},
    {F::Option2, 1, genreOctets, G::grpImprimableVentes, recalculJamais},
    {F::Option3, 1, genreOctets, G::grpImprimableAchats, recalculJamais},
    {F::Option1, 1, genreOctets, G::grpFacturableAchats, recalculJamais},
    {F::Option4, 1, genreOctets, G::grpRemisesPied, recalculJamais},
    {F::Option5, 1, genreOctets, G::grpEscompte, recalculJamais},
    {F::Option6, 1, genreOctets, G::grpFraisPort, recalculJamais},
    {F::bOptionHorsStock, 1, genreOctets, G::grpFacturationTemps, recalculJamais},
    {F::CodeClassement, 1, genreTexte, G::grpLocalisation, recalculJamais},
    {F::CodeOption2, 1, genreTexte, G::grpNC8, recalculJamais},
    {F::CodeOption1, 1, genreTexte, G::grpGrilleRemises, recalculJamais},
    {F::OptionGroupe0, 1, genreOctets, G::grpPDA, recalculJamais},
    {F::ValeurFamille2, 1, genreOctets, G::grpDEEE, recalculJamais},
    {F::OptionSociete, 1, genreOctets, G::grpNonMetteur, recalculJamais},
    {F::ValeurFamille, 1, genreOctets, G::grpPoints, recalculJamais},
    {F::OptionFamille1, 1, genreOctets, G::grpArtFidelite, recalculJamais},
    {F::AffichageEcranVente, 1, genreOctets, G::grpAfficherVente, recalculJamais},
    // The EU and international accounts, then those of each VAT code.
    {F::ParamC1, 4, genreTexte, G::grpComptes, recalculJamais},
    {F::ParamA1, 20, genreTexte, G::grpComptes, recalculJamais},
    // Sold on the web, and how the stock and availability are shown there:
    // the in-stock note and the stock level, the availability delay, then
    // showing that delay, showing and selling while unavailable, the cause
    // of unavailability, and the main supplier's lead time for no delay.
    {F::OptionGroupe1, 1, genreOctets, G::grpWeb, recalculJamais},
    {F::OptionGroupe5, 2, genreOctets, G::grpWeb, recalculJamais},
    {F::OptionGroupeValeur, 1, genreOctets, G::grpWeb, recalculJamais},
    {F::OptionGroupe4, 4, genreOctets, G::grpWeb, recalculJamais},
    {F::OptionGroupe8, 1, genreOctets, G::grpWeb, recalculJamais},
};

bool Differe(const Reglage& reglage, int i, const uint8_t* a, const uint8_t* b) {
  const int offset = reglage.champ.offset + i * reglage.champ.width;
  switch (reglage.genre) {
    case genreTexte:
      return std::strncmp(reinterpret_cast<const char*>(a + offset), reinterpret_cast<const char*>(b + offset),
                          static_cast<size_t>(reglage.champ.width)) != 0;
    case genreReel:
      return RecordGet<double>(a, offset) != RecordGet<double>(b, offset);
    case genreReelCourt:
      return RecordGet<float>(a, offset) != RecordGet<float>(b, offset);
    case genreOctets:
      break;
  }
  return std::memcmp(a + offset, b + offset, static_cast<size_t>(reglage.champ.width)) != 0;
}
}  // namespace

bool CFamilleFiche::PrepareNouveau(const Chaine& texte, const std::function<bool(const char*)>& existe) {
  if (!texte.IsEmpty()) {
    RecordPutText(m_record, F::Libelle.offset, F::Libelle.width, texte.GetString());
    RecordPutText(m_record, F::Code.offset, F::Code.width, texte.GetString());
    char code[F::Code.width] = {};
    std::memcpy(code, m_record + F::Code.offset, F::Code.width);
    if (existe && existe(code)) {
      std::memset(m_record + F::Code.offset, 0, F::Code.width);
      std::memset(m_record + F::Libelle.offset, 0, F::Libelle.width);
    }
  }
  return m_record[F::Code.offset] || m_record[F::Libelle.offset];
}

void CFamilleFiche::Defauts() {
  const uint8_t* s = EAppServices::CurrentSocieteRecord();
  if (!s) return;
  const uint8_t ttc = s[dict::Societe::InclusTaxeSaisiPx.offset] ? 1 : 0;
  m_record[F::bCalculTTCAchatCoef.offset] = ttc;
  for (int i = 0; i < kNbTarifs; ++i) {
    m_record[F::Arrondi0.At(i)] = ttc;
    RecordPut(m_record, F::MethodeArrondi0.At(i), RecordGet<int16_t>(s, dict::Societe::MethodeArrondiTarif0.At(i)));
  }
}

void CFamilleFiche::Photographier() { m_snapshot.assign(m_record, m_record + m_taille); }

CFamilleFiche::Changements CFamilleFiche::Comparer() const {
  Changements changements;
  if (m_snapshot.size() != static_cast<size_t>(m_taille)) return changements;
  const uint8_t* avant = m_snapshot.data();
  // Only the register's dialog carries the sales-screen setting.
  const bool caisse = EAppServices::Get() && EAppServices::Get()->IsFrontOffice();
  for (const Reglage& reglage : kReglages)
    for (int i = 0; i < reglage.occurrences; ++i) {
      if (reglage.groupe == G::grpAfficherVente && !caisse) continue;
      if (!Differe(reglage, i, m_record, avant)) continue;
      if (std::find(changements.groupes.begin(), changements.groupes.end(), reglage.groupe) ==
          changements.groupes.end())
        changements.groupes.push_back(reglage.groupe);
      if (reglage.recalcul == recalculToujours ||
          (reglage.recalcul == recalculSiMethode && RecordGet<int16_t>(m_record, F::MethodeArrondi0.At(i)) != 0))
        changements.recalcul = true;
    }
  return changements;
}

bool CFamilleFiche::IsModeBalance() {
  const uint8_t* s = EAppServices::CurrentSocieteRecord();
  return s && s[dict::Societe::ParamBaremeWeighing.offset];
}

const DFieldLayout& CFamilleFiche::ChampUnitePoids() { return IsModeBalance() ? F::OptionFamille3 : F::bQteEnGrammes; }

bool CFamilleFiche::UniteChangee() const {
  const DFieldLayout& unite = ChampUnitePoids();
  return m_snapshot.size() == static_cast<size_t>(m_taille) && m_record[unite.offset] != m_snapshot[unite.offset];
}

Chaine CFamilleFiche::ErreurFormule() const {
  const Chaine formule(reinterpret_cast<const char*>(m_record + F::Formule.offset), F::Formule.width, true);
  if (formule.IsEmpty()) return Chaine();
  CFormulaParser parser;
  for (int k = 1; k <= 3; ++k) parser.SetVariable(k, 1);
  Chaine texte = formule;
  int position = 0;
  Chaine erreur;
  parser.EvaluateFormula(texte, 1, position, erreur, true);
  if (erreur.IsEmpty() && position) erreur.Format("%d", position);
  return erreur;
}
