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

// A flag of the history record, at its place among the record's options.
void Option(uint8_t* options, int first, const DFieldLayout& field, bool on) {
  options[field.offset - first] = on ? 1 : 0;
}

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
  std::memcpy(CentralisationCaissePiece, piece.GetString(), std::min(piece.GetLength(), kTaillePiece - 1));
}

CHistoTransfertsCompta::Options ParamTransfert::OptionsHistorique() const {
  CHistoTransfertsCompta::Options o;
  o.debut = DateDebTransfert;
  o.fin = DateFinTransfert;
  const int first = CHistoTransfertsCompta::kOptions;
  Option(o.options, first, h::TicketCaisse, TicketCaisse);
  Option(o.options, first, h::PaiementsCaisse, PaiementsCaisse);
  Option(o.options, first, h::MvtCaisse, MvtCaisse);
  Option(o.options, first, h::Ventes, Ventes);
  Option(o.options, first, h::Achats, Achats);
  Option(o.options, first, h::PaiementsClients, PaiementsClients);
  Option(o.options, first, h::PaiementsFourns, PaiementsFourns);
  o.type = TypeTransfert;
  const int second = CHistoTransfertsCompta::kOptions2;
  Option(o.options2, second, h::Analytique, Analytique);
  Option(o.options2, second, h::Retransfert, Retransfert);
  Option(o.options2, second, h::CentralisationCaisse, CentralisationCaisse);
  Option(o.options2, second, h::CentralisationVtesComptoir, CentralisationVtesComptoir);
  Option(o.options2, second, h::CentralisationReglements, CentralisationReglements);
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
