#include "management/recordviews/CConsultMvtView.h"

#include "business/catalogue/RecordBytes.h"
#include "business/documents/TypePiece.h"

namespace {
using namespace TypePiece;
constexpr int kDroitAchats = 170, kDroitVentes = 169, kDroitStock = 171;

bool IsStock(uint8_t type) {
  return type == kInventaire || type == kEntreeStock || type == kSortieStock || type == kOrdreFabrication ||
         type == kTransfertDepots;
}
}  // namespace

CConsultMvtView::CConsultMvtView(QWidget* parent)
    : CConsultLignesView(IDD,
                         Config{4682, "Consultation des mouvements de stock",
                                {kInventaire, kEntreeStock, kBonReception, kFactureFournisseur, kSortieStock,
                                 kOrdreFabrication, kBonLivraison, kFacture, kTicketCaisse},
                                true},
                         std::make_unique<CMvtLigne>(), std::make_unique<CMvtLigneCompo>(), parent) {}

std::unique_ptr<GDataTable> CConsultMvtView::NewLignes() const { return std::make_unique<CMvtLigne>(); }

double CConsultMvtView::TotalLigne(GDataTable& ligne) const {
  const uint8_t* r = static_cast<const uint8_t*>(ligne.GetBuffer());
  if (IsStock(r[CLigne::kTypePiece]))
    return RecordGet<double>(r, CLigne::kQuantite) * RecordGet<double>(r, CLigne::kPxValorisation);
  return RecordGet<double>(r, CLigne::kMontantHTNet);
}

bool CConsultMvtView::IsTotalPossible() const {
  const SConsultFiltre& f = GetFiltre();
  return f.type != 255 && !f.devise.IsEmpty();
}

int CConsultMvtView::DroitOuverture(uint8_t type) const {
  if (type >= kCommandeFournisseur && type <= kFactureFournisseur) return kDroitAchats;
  if (type >= kDevis && type <= kTicketCaisse) return kDroitVentes;
  return kDroitStock;
}

bool CConsultMvtView::IsPieceStock(uint8_t type) const { return IsStock(type); }

CConsultCmdeView::CConsultCmdeView(QWidget* parent)
    : CConsultLignesView(IDD,
                         Config{5360, "Consultation des commandes clients et fournisseurs",
                                {kCommandeClient, kCommandeFournisseur}, false},
                         std::make_unique<CCmdeLigne>(), std::make_unique<CCmdeLigneCompo>(), parent) {}

std::unique_ptr<GDataTable> CConsultCmdeView::NewLignes() const { return std::make_unique<CCmdeLigne>(); }

double CConsultCmdeView::TotalLigne(GDataTable& ligne) const {
  return RecordGet<double>(static_cast<const uint8_t*>(ligne.GetBuffer()), CLigne::kMontantHTNet);
}

bool CConsultCmdeView::IsTotalPossible() const {
  return GetFiltre().type != 255;
}

int CConsultCmdeView::DroitOuverture(uint8_t type) const {
  return type == kCommandeFournisseur ? kDroitAchats : kDroitVentes;
}
