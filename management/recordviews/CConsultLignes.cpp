#include "management/recordviews/CConsultLignes.h"

#include "business/catalogue/RecordBytes.h"
#include "business/documents/LineAmountCalculator.h"
#include "business/documents/TypePiece.h"

namespace {

Chaine TexteConsultLignes(const uint8_t* record, int offset, int size) {
  return Chaine(reinterpret_cast<const char*>(record + offset), size, true);
}

const uint8_t* Entete(const SConsultFiltre& filtre) {
  return filtre.piece ? static_cast<const uint8_t*>(filtre.piece->GetBuffer()) : nullptr;
}

bool InPeriode(const SConsultFiltre& filtre, const EDate& date) { return date >= filtre.debut && date <= filtre.fin; }

// The ticket line status of a line that was cancelled.
constexpr uint8_t kLigneTicketAnnulee = 3;

// The header of the document of the line `r` (its type, prefix and number
// at the offsets given), read into the filter's CPiece; null when none.
template <typename Table>
const uint8_t* LireEnteteLigne(SConsultFiltre* f, const uint8_t* r) {
  if (!f || !r ||
      !consult::LireEntete(*f, r[Table::kTypePiece], reinterpret_cast<const char*>(r + Table::kPrefixe),
                           RecordGet<int32_t>(r, Table::kNumPiece)))
    return nullptr;
  return Entete(*f);
}

const double* TauxTVAPiece(const uint8_t* h) { return reinterpret_cast<const double*>(h + CPiece::kTauxTVA); }
const double* TauxTPFPiece(const uint8_t* h) { return reinterpret_cast<const double*>(h + CPiece::kTauxTPF); }
double Taux(const uint8_t* h) { return RecordGet<double>(h, CPiece::kTauxDevise); }

// The currency and depot filters, on the line's own fields.
template <typename Table>
bool DeviseEtDepot(const SConsultFiltre& f, const uint8_t* r) {
  if (!f.devise.IsEmpty() && TexteConsultLignes(r, Table::kCodeDevise, Table::kTailleCodeDevise) != f.devise) return false;
  return f.depot.IsEmpty() || TexteConsultLignes(r, Table::kCodeDepot, Table::kTailleCodeDepot) == f.depot;
}

}  // namespace

EDate CDatesInventaire::Get(const SConsultFiltre& filtre, const Chaine& article, const Chaine& depot) {
  if (m_lecture != filtre.lecture) {
    m_dates.clear();
    m_lecture = filtre.lecture;
  }
  const std::string key = std::string(article.GetString()) + '\n' + depot.GetString();
  const auto found = m_dates.find(key);
  if (found != m_dates.end()) return found->second;
  return m_dates[key] = m_inventaires.GetDateInventaire(article, depot, true);
}

namespace consult {

bool LireEntete(SConsultFiltre& filtre, uint8_t type, const char* prefixe, int32_t numero) {
  filtre.enteteLu = filtre.piece && filtre.piece->GetPiece(type, prefixe, numero) >= 0;
  return filtre.enteteLu;
}

bool IsTicketFacture(const SConsultFiltre& filtre, uint8_t type) {
  return type == TypePiece::kTicketCaisse && filtre.enteteLu &&
         Entete(filtre)[CPiece::kTypeTransfert] == TypePiece::kFacture;
}

bool IsTransfere(const SConsultFiltre& filtre) {
  return filtre.enteteLu && Entete(filtre)[CPiece::kTypeTransfert] != 0;
}

bool IsTypeMouvement(const SConsultFiltre& filtre, uint8_t type) {
  using namespace TypePiece;
  if (filtre.type == 255) {
    switch (type) {
      case kInventaire: case kFacture: case kSortieStock: case kEntreeStock: case kBonLivraison:
      case kBonReception: case kFactureFournisseur: case kOrdreFabrication: case kTransfertDepots:
      case kTicketCaisse: break;
      default: return false;
    }
  }
  // An inventory counts once validated into stock; a delivery note or a
  // receipt until it is invoiced, and never for a non-stock article.
  if (type == kInventaire) return IsTransfere(filtre);
  if (type == kBonLivraison || type == kBonReception) return !IsTransfere(filtre) && !filtre.horsStock;
  return true;
}

}  // namespace consult

// --- stock movements ---------------------------------------------------------------

void CMvtLigne::LoadBuffer() {
  CLigne::LoadBuffer();
  const uint8_t* h = LireEnteteLigne<CLigne>(Filtre(), static_cast<const uint8_t*>(GetBuffer()));
  if (!h) return;
  SetEntete(h);
  GetCalcul().CalcLigneDevise(TauxTVAPiece(h), TauxTPFPiece(h), Taux(h), false);
}

void CMvtLigne::CalcExtensions() {
  // Every read starts from the stored line: the transfer's sign changes
  // here once, whether the line is reached by a walk or read again.
  const SConsultFiltre* f = Filtre();
  uint8_t* r = static_cast<uint8_t*>(GetBuffer());
  if (f && r && !f->depot.IsEmpty() && r[kTypePiece] == TypePiece::kTransfertDepots &&
      TexteConsultLignes(r, kCodeDepot, kTailleCodeDepot) == f->depot && TexteConsultLignes(r, kCodeDepotDest, kTailleCodeDepot) != f->depot)
    RecordPut<double>(r, kQuantite, -RecordGet<double>(r, kQuantite));
  CLigne::CalcExtensions();
}

bool CMvtLigne::IsInFilter() {
  SConsultFiltre* f = Filtre();
  if (!f) return true;
  const uint8_t* r = static_cast<const uint8_t*>(GetBuffer());
  const uint8_t type = r[kTypePiece];
  if (consult::IsTicketFacture(*f, type)) return false;
  if (type == TypePiece::kTicketCaisse && r[kTypeLigneTicket] == kLigneTicketAnnulee) return false;
  if (!f->devise.IsEmpty() && TexteConsultLignes(r, kCodeDevise, kTailleCodeDevise) != f->devise) return false;
  Chaine depot = TexteConsultLignes(r, kCodeDepot, kTailleCodeDepot);
  if (!f->depot.IsEmpty() && depot != f->depot) {
    if (type != TypePiece::kTransfertDepots || TexteConsultLignes(r, kCodeDepotDest, kTailleCodeDepot) != f->depot) return false;
    depot = f->depot;
  }
  if (r[kTypeLigne] != kLigneArticle) return false;
  const EDate date = RecordGet<EDate>(r, kDatePiece);
  if (!InPeriode(*f, date)) return false;
  if (date.IsValid()) {
    const EDate inventaire = m_inventaires.Get(*f, TexteConsultLignes(r, kCodeArticle, dict::Ligne::CodeArticle.width), depot);
    if (inventaire.IsValid() && date < inventaire) return false;
  }
  return consult::IsTypeMouvement(*f, type);
}

void CMvtLigneCompo::LoadBuffer() {
  CLigneComp::LoadBuffer();
  if (const uint8_t* h = LireEnteteLigne<CLigneComp>(Filtre(), static_cast<const uint8_t*>(GetBuffer())))
    CalcLigneCompDevise(TauxTVAPiece(h), TauxTPFPiece(h), Taux(h), false);
}

bool CMvtLigneCompo::IsInFilter() {
  SConsultFiltre* f = Filtre();
  if (!f) return true;
  const uint8_t* r = static_cast<const uint8_t*>(GetBuffer());
  const uint8_t type = r[kTypePiece];
  if (!DeviseEtDepot<CLigneComp>(*f, r)) return false;
  if (!InPeriode(*f, RecordGet<EDate>(r, kDatePiece))) return false;
  const EDate second = RecordGet<EDate>(r, kDateLivraison);
  if (second.IsValid()) {
    const EDate inventaire = m_inventaires.Get(*f, TexteConsultLignes(r, kCodeArticle, kTailleCodeArticle), f->depot);
    if (inventaire.IsValid() && second < inventaire) return false;
  }
  if (consult::IsTicketFacture(*f, type)) return false;
  if (type == TypePiece::kTicketCaisse && r[kTypeLigneTicket] == kLigneTicketAnnulee) return false;
  return consult::IsTypeMouvement(*f, type);
}

// --- order lines -----------------------------------------------------------------------

void CCmdeLigne::CalcExtensions() {
  CLigne::CalcExtensions();
  const uint8_t* h = LireEnteteLigne<CLigne>(Filtre(), static_cast<const uint8_t*>(GetBuffer()));
  if (!h) return;
  SetEntete(h);
  GetCalcul().CalcLigneDevise(TauxTVAPiece(h), TauxTPFPiece(h), Taux(h), true);
}

bool CCmdeLigne::IsInFilter() {
  SConsultFiltre* f = Filtre();
  if (!f) return true;
  const uint8_t* r = static_cast<const uint8_t*>(GetBuffer());
  const uint8_t type = r[kTypePiece];
  if (!DeviseEtDepot<CLigne>(*f, r)) return false;
  if (r[kTypeLigne] != kLigneArticle) return false;
  if (!InPeriode(*f, RecordGet<EDate>(r, kDatePiece))) return false;
  return f->type != 255 || type == TypePiece::kCommandeClient || type == TypePiece::kCommandeFournisseur;
}

void CCmdeLigneCompo::LoadBuffer() {
  CLigneComp::LoadBuffer();
  if (const uint8_t* h = LireEnteteLigne<CLigneComp>(Filtre(), static_cast<const uint8_t*>(GetBuffer())))
    CalcLigneCompDevise(TauxTVAPiece(h), TauxTPFPiece(h), Taux(h), true);
}

bool CCmdeLigneCompo::IsInFilter() {
  SConsultFiltre* f = Filtre();
  if (!f) return true;
  const uint8_t* r = static_cast<const uint8_t*>(GetBuffer());
  const uint8_t type = r[kTypePiece];
  if (!DeviseEtDepot<CLigneComp>(*f, r)) return false;
  if (!InPeriode(*f, RecordGet<EDate>(r, kDateLivraison))) return false;
  return type == TypePiece::kCommandeClient || type == TypePiece::kCommandeFournisseur;
}
