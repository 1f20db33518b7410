#include "management/editor/FactureDocOutils.h"

#include <QUrl>
#include <cfloat>

#include "business/catalogue/CDepot.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CSociete.h"
#include "business/documents/CLigne.h"
#include "business/documents/CPiece.h"
#include "business/documents/TypePiece.h"
#include "business/parties/MandatSepa.h"
#include "dict/Client.h"
#include "dict/Fourn.h"
#include "framework/orvasse/EDataTable.h"
#include "data/SystemHelpers.h"
#include "framework/orvasse/grid/EGrid.h"
#include "framework/qt/QtText.h"
#include "ui/controls/EComboDepart.h"
#include "ui/layout/GLayoutSettings.h"

namespace facture {

void ColonnesGardees(GLayoutSettings& layout, EGrid& grille, EDataTable& table, const Chaine& cle,
                     const std::vector<uint32_t>& defauts) {
  layout.Load(cle, &grille);
  std::vector<GLayoutColumn> gardees;
  std::vector<uint32_t> tri;
  layout.AddColumnsToGrid(gardees, table.GetRubric(), false, nullptr, tri);
  for (const GLayoutColumn& colonne : gardees)
    if (colonne.links.empty()) grille.AddCol(colonne.field, Chaine(), colonne.width, colonne.flags);
  if (grille.GetNbCols() == 0) {
    for (const uint32_t colonne : defauts) grille.AddCol(colonne, Chaine(), 90);
    grille.WidenToHeadings();
  }
}

void NumeroterNouvelleLigne(uint8_t* ligne, const uint8_t* avant, const uint8_t* apres, int numero, int position) {
  int32_t n = 1;
  double p = DBL_MAX;
  if (apres) {
    n = RecordGet<int32_t>(apres, numero);
    const double suivante = RecordGet<double>(apres, position);
    p = avant && RecordGet<int32_t>(avant, numero) == n ? (RecordGet<double>(avant, position) + suivante) / 2
                                                         : suivante / 2;
  } else if (avant) {
    n = RecordGet<int32_t>(avant, numero) + 1;
  }
  RecordPut<int32_t>(ligne, numero, n);
  RecordPut<double>(ligne, position, p);
}

int Message(QWidget* parent, unsigned id, int buttons, int icon, const Chaine& argument) {
  Chaine texte;
  if (argument.IsEmpty())
    texte.LoadString(id);
  else
    texte.FormatId(id, argument);
  return EAppServices::ShowTaskMessage(parent, texte, buttons, Chaine(), icon, 0);
}

void RemplirRegles(QComboBox* combo) {
  for (const char* texte : {"Net", "Fin de mois", "Fin de d\xE9" "cade", "Fin de mois + Nb jours"})
    combo->addItem(ToQString(Chaine(texte)));
}

void RemplirDepots(QComboBox* combo) {
  for (int i = 1; i < CDepot::GetNbCache(); ++i) {
    const uint8_t* depot = CDepot::GetCacheEntry(i);
    combo->addItem(ToQString(CDepot::GetCacheCode(i)), RecordGet<int32_t>(depot, CDepot::kCachePosition));
  }
}

EControl* ListeCellule(uint32_t column, EControl* control, QWidget* parent, const std::function<void(QComboBox*)>& remplir, bool codes) {
  if (!control) return nullptr;
  const EFieldDesc field = control->GetField();
  delete control->GetWidget();
  auto* liste = new EComboDepart(static_cast<int>(column), parent);
  remplir(liste);
  liste->SetItemsHaveData(codes);
  liste->Bind(field);
  return liste;
}

CSociete* Societe() {
  EAppServices* app = EAppServices::Get();
  return app ? dynamic_cast<CSociete*>(app->GetSociete()) : nullptr;
}

bool EstFacture(uint8_t type) { return type == TypePiece::kFacture || type == TypePiece::kFactureFournisseur; }

uint32_t TableTiers(uint8_t type) { return TypePiece::IsAchat(type) ? dict::Fourn::kTableId : dict::Client::kTableId; }

long LireTiers(EDataTable& tiers, const uint8_t* entete) {
  if (!entete[CPiece::kCodeTiers]) return -1;
  char code[CPiece::kTailleCodeTiers] = {};
  std::memcpy(code, entete + CPiece::kCodeTiers, CPiece::kTailleCodeTiers - 1);
  return tiers.GetEqual(0, code, CPiece::kTailleCodeTiers);
}

namespace {
namespace PFactureDocOutils = dict::Paiement;
constexpr mandat::Champs kPremier = mandat::kMandats[0];
static_assert(PFactureDocOutils::Date2.offset == PFactureDocOutils::RefMandat.End() && PFactureDocOutils::FinalRecurrentPremierOFF.offset == PFactureDocOutils::Date2.End());
static_assert(kPremier.signature.offset == kPremier.reference.End() &&
              kPremier.sequence.offset == kPremier.signature.End());
static_assert(PFactureDocOutils::RefMandat.width == kPremier.reference.width && PFactureDocOutils::Date2.width == kPremier.signature.width);
}  // namespace

void CopierMandatClient(uint8_t* paiement, const uint8_t* client) {
  std::memcpy(paiement + PFactureDocOutils::RefMandat.offset, client + kPremier.reference.offset, kTailleMandat);
  const uint8_t sequence = client[kPremier.sequence.offset];
  paiement[PFactureDocOutils::FinalRecurrentPremierOFF.offset] = sequence <= mandat::kDerniereSequence ? sequence : 0;
}

bool InsererSousTotal(CPiece& piece, int32_t groupe, const EDate& date, const Chaine& reference) {
  constexpr unsigned kSousTotal = 63453;  // "Sous-total %s"
  Chaine designation, format;
  format.LoadString(kSousTotal);
  designation.Format(format.GetString(), reference.GetString());
  CLigne& lignes = *piece.GetLignes();
  lignes.InitBuffer();
  auto* l = static_cast<uint8_t*>(lignes.GetBuffer());
  std::memcpy(l, piece.GetBuffer(), CPiece::kTailleIdentite);
  RecordPut<int32_t>(l, CLigne::kGroupe, groupe);
  RecordPut<double>(l, CLigne::kPosition, CLigne::kPositionFin);
  l[CLigne::kTypeLigne] = CLigne::kLigneSousTotal;
  RecordPut<EDate>(l, CLigne::kDatePiece, date);
  RecordPutText(l, CLigne::kDesignation, CLigne::kTailleDesignation, designation.GetString());
  lignes.SetDescription({});
  return lignes.Insert() >= 0;
}

}  // namespace facture
