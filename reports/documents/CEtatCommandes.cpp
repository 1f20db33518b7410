#include "reports/documents/CEtatCommandes.h"

#include <QComboBox>
#include <QCheckBox>
#include <algorithm>
#include <cstring>

#include "business/catalogue/RecordBytes.h"
#include "business/documents/TypePiece.h"
#include "dict/Ligne.h"
#include "framework/qt/QtText.h"
#include "reports/documents/SPrintPortefeuille.h"
#include "reports/framework/COptionArticle.h"
#include "reports/framework/COptionClient.h"
#include "reports/framework/COptionDocumentPages.h"
#include "reports/framework/COptionFournisseur.h"
#include "reports/framework/COptionPrintDepots.h"
#include "reports/framework/COptionPrintDevises.h"
#include "reports/framework/ReportCommand.h"
#include "reports/framework/ReportHelpers.h"
#include "reports/framework/ReportKeys.h"
#include "ui/controls/CDateEdit.h"
#include "ui/controls/EComboDefaultDate.h"

namespace {

namespace L = dict::Ligne;

template <size_t N>
void CopyPortefeuille(char (&to)[N], const Chaine& text) {
  std::memset(to, 0, N);
  std::memcpy(to, text.GetString(), std::min<size_t>(static_cast<size_t>(text.GetLength()), N - 1));
}

// The segments of the order range, each written at its place.
class Segments {
 public:
  explicit Segments(sKeyRange& range) : m_range(range) {}
  // Text bounds: a low bound covering the code equal to it, a high one the
  // codes it begins; an empty bound open.
  void Text(int width, const Chaine& low, const Chaine& high) {
    std::memset(m_range.low + m_offset, 0, width);
    std::memcpy(m_range.low + m_offset, low.GetString(), std::min(low.GetLength(), width - 1));
    std::memset(m_range.high + m_offset, 0, width);
    const int length = std::min(high.GetLength(), width - 1);
    std::memcpy(m_range.high + m_offset, high.GetString(), length);
    if (high.IsEmpty())
      std::memset(m_range.high + m_offset, 0xFF, width);
    else
      for (int i = length; i < width - 1; ++i) m_range.high[m_offset + i] = 0xFF;
    Advance(width);
  }
  void Date(const EDate& low, const EDate& high) {
    std::memset(m_range.low + m_offset, 0, 4);
    if (low.IsValid()) RecordPut<EDate>(m_range.low, m_offset, low);
    std::memset(m_range.high + m_offset, 0xFF, 4);
    if (high.IsValid()) RecordPut<EDate>(m_range.high, m_offset, high);
    Advance(4);
  }
  void Byte(uint8_t value) {
    m_range.low[m_offset] = m_range.high[m_offset] = value;
    Advance(1);
  }
  // A segment that bounds nothing: the range ends before it.
  bool Open() const { return m_offset; }

 private:
  void Advance(int width) {
    m_offset += width;
    m_range.lowLength = m_range.highLength = m_offset;
  }
  sKeyRange& m_range;
  int m_offset = 0;
};

}  // namespace

unsigned CEtatPortefeuille::NameOf(uint8_t type) {
  return type == TypePiece::kCommandeFournisseur ? kStringSupplierOrders
         : type == TypePiece::kDevis             ? kStringQuotes
                                                 : kStringCustomerOrders;
}

uint32_t CEtatPortefeuille::KeyRangeOf(const EIxIndex* index, const SPrintPortefeuille& p, sKeyRange& range,
                                       uint8_t& bounded) {
  const int key = range.key;
  range = sKeyRange();
  range.key = key;
  bounded = 0;
  if (!index || index->Count() == 0) return 0;
  Segments segments(range);
  const Chaine depotDe = p.m_depotDe, depotA = p.m_depotA;
  const Chaine deviseDe(p.m_shortFrom, sizeof p.m_shortFrom, true), deviseA(p.m_shortTo, sizeof p.m_shortTo, true);
  int n = 0;
  uint32_t field = index->GetField(0);
  // The fixed segments of the portfolios' orders.
  if (field == L::CodeDevise.id) {
    segments.Text(L::CodeDevise.width, deviseDe, deviseA);
    bounded = !deviseA.IsEmpty() || !depotA.IsEmpty();
    if (++n < index->Count() && index->GetField(n) == L::CodeDepot.id) {
      segments.Text(L::CodeDepot.width, depotDe, depotA);
      ++n;
    }
  } else if (field == L::CodeDepot.id) {
    segments.Text(L::CodeDepot.width, depotDe, depotA);
    bounded = !depotA.IsEmpty();
    ++n;
  } else if (field == L::TypePiece.id) {
    segments.Byte(p.GetType());
    bounded = 1;
    if (++n < index->Count() && index->GetField(n) == L::TypeLigne.id) {
      segments.Byte(CLigne::kLigneArticle);
      ++n;
    }
  }
  if (n >= index->Count()) return index->GetField(index->Count() - 1);
  // The segment examined: bounded by its criterion when the report gives
  // one. An order's delivery date falls back on its document's: the line's
  // own is not a bound of the orders.
  field = index->GetField(n);
  const bool article = n > 0 || p.m_printEuro;
  if (field == L::CodeArticle.id && article && !p.m_articles.codeA.IsEmpty()) {
    segments.Text(L::CodeArticle.width, p.m_articles.codeDe, p.m_articles.codeA);
    bounded = 1;
  } else if (field == L::DatePiece.id && n > 0) {
    segments.Date(p.m_debut, p.m_fin);
    bounded = 1;
  } else if (field == L::DateLivraison.id && n > 0 && p.GetType() == TypePiece::kDevis) {
    segments.Date(p.m_livraisonDebut, p.m_livraisonFin);
    bounded = 1;
  } else if (field == L::CodeTiers.id && n > 0) {
    const Chaine de = p.GetType() == TypePiece::kCommandeFournisseur
                          ? Chaine(p.m_fournisseurs.codeDe, sizeof p.m_fournisseurs.codeDe, true)
                          : Chaine(p.m_clients.codeDe, sizeof p.m_clients.codeDe, true);
    const Chaine a = p.GetType() == TypePiece::kCommandeFournisseur
                         ? Chaine(p.m_fournisseurs.codeA, sizeof p.m_fournisseurs.codeA, true)
                         : Chaine(p.m_clients.codeA, sizeof p.m_clients.codeA, true);
    if (!a.IsEmpty()) {
      segments.Text(L::CodeTiers.width, de, a);
      bounded = 1;
    }
  } else if (field == L::CodeRepresentant.id && n > 0 && p.GetType() == TypePiece::kCommandeClient) {
    const Chaine a(p.m_clients.representantA, sizeof p.m_clients.representantA, true);
    if (!a.IsEmpty()) {
      segments.Text(L::CodeRepresentant.width,
                    Chaine(p.m_clients.representantDe, sizeof p.m_clients.representantDe, true), a);
      bounded = 1;
    }
  }
  return field;
}

CEtatPortefeuille::CEtatPortefeuille(SPrintPortefeuille* provider, COptionPeriode* general, QWidget* parent)
    : CPrintDlg(L::kTableId, provider, 0, parent), m_provider(provider), m_general(general) {
  // The periods, criteria and options start empty.
  SPrintPortefeuille& p = *provider;
  p.m_debut = p.m_fin = p.m_livraisonDebut = p.m_livraisonFin = EDate();
  p.m_articles = CArticle::Selection();
  p.m_clients = ClientFilter();
  p.m_fournisseurs = SupplierFilter();
  p.m_nonLivrees = true;
  p.m_soldees = p.m_toutes = p.m_composants = p.m_filtreEtat = false;
  p.m_detail = true;
  p.m_etat = 0;
  p.m_partyPage = p.m_articlePage = false;
  AddOptionPage(general);
  if (p.GetType() == TypePiece::kCommandeFournisseur) {
    m_suppliers = new COptionFournisseur;
    AddOptionPage(m_suppliers);
  } else {
    m_customers = new COptionClient;
    AddOptionPage(m_customers);
  }
  m_articles = new COptionArticle;
  AddOptionPage(m_articles);
  if (AxesInUse(0) > 0) {
    m_generic = new COptionArticleGenerique;
    AddOptionPage(m_generic);
  }
  m_currencies = new COptionPrintDevises;
  AddOptionPage(m_currencies);
  if (COptionPrintDepots::HasSeveralDepots()) {
    m_depots = new COptionPrintDepots;
    AddOptionPage(m_depots);
  }
  SetReportName(FromQString(LoadText(kStringReportName) + LoadText(NameOf(p.GetType()))));
  setWindowTitle(ToQString(GetReportName()));
}

bool CEtatPortefeuille::OnInitDialog() {
  CPrintDlg::OnInitDialog();
  m_general->SetPeriode(&m_provider->m_debut, &m_provider->m_fin, GetReportName());
  if (m_depots) m_depots->SetDepotKey(GetReportName());
  return true;
}

bool CEtatPortefeuille::ApplyOptions() {
  CPrintDlg::ApplyOptions();
  if (!CheckSavedCriteria(*this)) return false;
  SPrintPortefeuille& p = *m_provider;
  CArticle::Selection& a = p.m_articles;
  a = CArticle::Selection();
  p.m_articleCondition.reset();
  p.m_articlePage = m_articles->IsShown();
  if (p.m_articlePage) {
    a.codeDe = m_articles->GetBound(COptionArticle::rangeCode, false);
    a.codeA = m_articles->GetBound(COptionArticle::rangeCode, true);
    a.designationDe = m_articles->GetBound(COptionArticle::rangeDesignation, false);
    a.designationA = m_articles->GetBound(COptionArticle::rangeDesignation, true);
    a.familleDe = m_articles->GetBound(COptionArticle::rangeFamily, false);
    a.familleA = m_articles->GetBound(COptionArticle::rangeFamily, true);
    a.statut = m_articles->GetEtat();
    p.m_articleCondition = m_articles->GetCondition();
  }
  p.m_partyCondition.reset();
  if (m_customers && m_customers->IsShown()) {
    p.m_clients = m_customers->GetFilter();
    p.m_partyCondition = m_customers->GetCondition();
    p.m_partyPage = true;
  }
  if (m_suppliers && m_suppliers->IsShown()) {
    p.m_fournisseurs = m_suppliers->GetFilter();
    p.m_partyCondition = m_suppliers->GetCondition();
    p.m_partyPage = true;
  }
  if (m_generic && m_generic->IsShown()) {
    a.genericDe = m_generic->GetBound(COptionArticleGenerique::rangeCode, false);
    a.genericA = m_generic->GetBound(COptionArticleGenerique::rangeCode, true);
    const COptionArticleGenerique::Range axes[] = {COptionArticleGenerique::rangeAxis1,
                                                   COptionArticleGenerique::rangeAxis2,
                                                   COptionArticleGenerique::rangeAxis3};
    for (int n = 0; n < std::min(AxesInUse(0), 3); ++n) {
      a.gammeDe[n] = m_generic->GetBound(axes[n], false);
      a.gammeA[n] = m_generic->GetBound(axes[n], true);
    }
  }
  std::memset(p.m_codeFrom, 0, sizeof p.m_codeFrom);
  std::memset(p.m_codeTo, 0, sizeof p.m_codeTo);
  std::memset(p.m_shortFrom, 0, sizeof p.m_shortFrom);
  std::memset(p.m_shortTo, 0, sizeof p.m_shortTo);
  if (m_currencies->IsShown()) {
    p.m_printEuro = m_currencies->IsLocalCurrency();
    if (!p.m_printEuro) {
      CopyPortefeuille(p.m_codeFrom, m_currencies->GetFirstLabel());
      CopyPortefeuille(p.m_codeTo, m_currencies->GetLastLabel());
    }
  } else {
    p.m_printEuro = ReportKey(GetReportName())["DeviseLocale"].Get(1u) != 0;
  }
  p.m_depotDe = p.m_depotA = Chaine();
  if (m_depots) m_depots->GetBounds(p.m_depotDe, p.m_depotA);
  return true;
}

// --- customer orders -----------------------------------------------------------

CEtatCommandes::CEtatCommandes(SPrintPortefeuille* provider, QWidget* parent)
    : CEtatPortefeuille(provider, new COptionCommandeClient, parent) {}

bool CEtatCommandes::OnInitDialog() {
  CEtatPortefeuille::OnInitDialog();
  static_cast<COptionCommande*>(m_general)
      ->SetDatesLivraison(&m_provider->m_livraisonDebut, &m_provider->m_livraisonFin, GetReportName());
  return true;
}

bool CEtatCommandes::ApplyOptions() {
  if (!CEtatPortefeuille::ApplyOptions()) return false;
  SPrintPortefeuille& p = *m_provider;
  auto* page = static_cast<COptionCommandeClient*>(m_general);
  const int choice = page->GetOrderChoice();
  p.m_nonLivrees = choice == 0;
  p.m_soldees = choice == 1;
  p.m_toutes = choice == 2;
  p.m_detail = !page->IsWithoutDetail();
  p.m_composants = page->GetArticleChoice() == 1;
  p.KeyRange().key = std::max(GetSortKeyNumber(), 0);
  p.m_sortFieldId = static_cast<int>(KeyRangeOf(GetSortIndex(), p, p.KeyRange(), p.m_bounded));
  return true;
}

// --- supplier orders -----------------------------------------------------------

CEtatCommandesFourn::CEtatCommandesFourn(SPrintPortefeuille* provider, QWidget* parent)
    : CEtatPortefeuille(provider, new COptionCommande, parent) {}

bool CEtatCommandesFourn::OnInitDialog() {
  CEtatPortefeuille::OnInitDialog();
  auto* page = static_cast<COptionCommande*>(m_general);
  page->SetDatesLivraison(&m_provider->m_livraisonDebut, &m_provider->m_livraisonFin, GetReportName());
  page->SetLibelleReception();
  return true;
}

bool CEtatCommandesFourn::ApplyOptions() {
  if (!CEtatPortefeuille::ApplyOptions()) return false;
  SPrintPortefeuille& p = *m_provider;
  auto* page = static_cast<COptionCommande*>(m_general);
  const int choice = page->GetOrderChoice();
  p.m_nonLivrees = choice == 0;
  p.m_soldees = choice == 1;
  p.m_toutes = choice == 2;
  p.m_detail = !page->IsWithoutDetail();
  p.KeyRange().key = std::max(GetSortKeyNumber(), 0);
  p.m_sortFieldId = static_cast<int>(KeyRangeOf(GetSortIndex(), p, p.KeyRange(), p.m_bounded));
  return true;
}

// --- quotes --------------------------------------------------------------------

CEtatDevis::CEtatDevis(SPrintPortefeuille* provider, QWidget* parent)
    : CEtatPortefeuille(provider, new COptionDevis, parent) {}

bool CEtatDevis::OnInitDialog() {
  CEtatPortefeuille::OnInitDialog();
  auto* page = static_cast<COptionDevis*>(m_general);
  page->SetPeriodeLivraison(&m_provider->m_livraisonDebut, &m_provider->m_livraisonFin, GetReportName());
  // A quote line's own delivery date decides: its period opens with no
  // start, so that lines without one print until the user sets one. The
  // period combo applies its choice once the dialog is set up: the start
  // is emptied after it.
  EDate saved;
  if (!EComboDefaultDate::TexteEnDate(ReportKey(GetReportName())["Date Liv Début"].Get(Chaine()), saved)) {
    QMetaObject::invokeMethod(
        this,
        [this, page] {
          m_provider->m_livraisonDebut = EDate();
          page->Delivery().StartEdit()->SetDate(EDate());
        },
        Qt::QueuedConnection);
  }
  return true;
}

bool CEtatDevis::ApplyOptions() {
  if (!CEtatPortefeuille::ApplyOptions()) return false;
  SPrintPortefeuille& p = *m_provider;
  auto* page = static_cast<COptionDevis*>(m_general);
  QComboBox* states = page->GetStateCombo();
  p.m_filtreEtat = states->currentIndex() > 0;
  p.m_etat = p.m_filtreEtat ? static_cast<uint8_t>(states->currentData().toInt()) : 0;
  p.m_detail = !page->GetNoDetailBox()->isChecked();
  p.m_nonLivrees = p.m_soldees = p.m_toutes = false;
  p.KeyRange().key = std::max(GetSortKeyNumber(), 0);
  p.m_sortFieldId = static_cast<int>(KeyRangeOf(GetSortIndex(), p, p.KeyRange(), p.m_bounded));
  return true;
}

// --- commands ------------------------------------------------------------------

namespace {

template <class Dialog>
void RunPortefeuille(QWidget* parent, SPrintPortefeuille* provider, const char* family) {
  const QString name = LoadText(CEtatPortefeuille::NameOf(provider->GetType()));
  provider->SetModelFamily(family);
  provider->SetDocumentTitle(FromQString(LoadText(CEtatPortefeuille::kStringPreview) + name));
  RunReportDialog<Dialog>(provider, parent, &SPrintPortefeuille::Callback,
                          FromQString(LoadText(CEtatPortefeuille::kStringPreparation) + name));
}

}  // namespace

void RunCommandesClients(QWidget* parent) {
  RunPortefeuille<CEtatCommandes>(parent, new SPrintCommandesClient, kFamilleCommandesClients);
}

void RunCommandesFourn(QWidget* parent) {
  RunPortefeuille<CEtatCommandesFourn>(parent, new SPrintCommandesFourn, kFamilleCommandesFourn);
}

void RunPortefeuilleDevis(QWidget* parent) {
  RunPortefeuille<CEtatDevis>(parent, new SPrintDevis, kFamillePortefeuilleDevis);
}
