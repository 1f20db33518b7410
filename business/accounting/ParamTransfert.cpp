#include "business/accounting/ParamTransfert.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "base/EResources.h"
#include "dict/HistoTransfertsCompta.h"

namespace {

namespace h = dict::HistoTransfertsCompta;

// The captions of the types: string kLibelleType + type.
constexpr unsigned kLibelleType = 27300;

// The other packages' formats, in the order the type combo lists them.
constexpr int32_t kTypesEtendus[] = {
    TypesTransfert::kFormatGestimum,   TypesTransfert::kFormatAPI,         TypesTransfert::kFormatCCMX,
    TypesTransfert::kFormatCEGIDSisco, TypesTransfert::kFormatCEGIDPGI,    TypesTransfert::kFormatCIEL,
    TypesTransfert::kFormatCOALA,      TypesTransfert::kInterfaceExpertCoala, TypesTransfert::kFormatCoteOuest,
};

// The flags the history record keeps, at their places.
const struct {
  const DFieldLayout* field;
  bool ParamTransfert::*flag;
} kOptionsHistorique[] = {
    {&h::TicketCaisse, &ParamTransfert::TicketCaisse},
    {&h::PaiementsCaisse, &ParamTransfert::PaiementsCaisse},
    {&h::MvtCaisse, &ParamTransfert::MvtCaisse},
    {&h::Ventes, &ParamTransfert::Ventes},
    {&h::Achats, &ParamTransfert::Achats},
    {&h::PaiementsClients, &ParamTransfert::PaiementsClients},
    {&h::PaiementsFourns, &ParamTransfert::PaiementsFourns},
    {&h::Analytique, &ParamTransfert::Analytique},
    {&h::Retransfert, &ParamTransfert::Retransfert},
    {&h::CentralisationCaisse, &ParamTransfert::CentralisationCaisse},
    {&h::CentralisationVtesComptoir, &ParamTransfert::CentralisationVtesComptoir},
    {&h::CentralisationReglements, &ParamTransfert::CentralisationReglements},
};

}  // namespace

ParamTransfert::ParamTransfert() {
  EDate today;
  today.Today();
  DebutExercice = FinExercice = DateDebTransfert = DateFinTransfert = today;
}

bool ParamTransfert::PrendUneSorte() const {
  return Ventes || Achats || PaiementsClients || PaiementsFourns || TicketCaisse || PaiementsCaisse || MvtCaisse;
}

Chaine ParamTransfert::PieceCommune() const {
  return Chaine(CentralisationCaissePiece, kTaillePiece, true);
}

void ParamTransfert::SetPieceCommune(const Chaine& piece) {
  std::memset(CentralisationCaissePiece, 0, kTaillePiece);
  std::memcpy(CentralisationCaissePiece, piece.GetString(), std::min(piece.GetLength(), kTaillePiece));
}

CHistoTransfertsCompta::Options ParamTransfert::OptionsHistorique() const {
  CHistoTransfertsCompta::Options o;
  o.debut = DateDebTransfert;
  o.fin = DateFinTransfert;
  o.type = TypeTransfert;
  for (const auto& option : kOptionsHistorique) {
    const bool second = option.field->offset >= CHistoTransfertsCompta::kOptions2;
    uint8_t* bytes = second ? o.options2 : o.options;
    bytes[option.field->offset - (second ? CHistoTransfertsCompta::kOptions2 : CHistoTransfertsCompta::kOptions)] =
        this->*option.flag ? 1 : 0;
  }
  // The history keeps the first characters the field holds.
  std::memcpy(o.texte, CentralisationCaissePiece, CHistoTransfertsCompta::kTailleTexte - 1);
  return o;
}

namespace TypesTransfert {

Chaine Libelle(int32_t type) {
  if (type < kFormatZelk || type > kFormatGestimum) return Chaine();
  return Chaine(kLibelleType + static_cast<unsigned>(type), FindResourceModule("accounting"));
}

Offre Offerts(bool etendus, bool dossierLie) {
  Offre offre;
  offre.types = {kFormatZelk, kFormatExpert};
  if (dossierLie) {
    offre.types.push_back(kZelkComptabilite);
    offre.preselection = kZelkComptabilite;
  }
  if (etendus) offre.types.insert(offre.types.end(), std::begin(kTypesEtendus), std::end(kTypesEtendus));
  return offre;
}

}  // namespace TypesTransfert
