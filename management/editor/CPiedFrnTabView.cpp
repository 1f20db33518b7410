#include "management/editor/CPiedFrnTabView.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cstring>

#include "business/catalogue/RecordBytes.h"
#include "business/documents/BlocsTiers.h"
#include "business/documents/TypePiece.h"
#include "business/parties/CFourn.h"
#include "framework/qt/QtText.h"
#include "management/editor/CFactureDoc.h"
#include "management/editor/CFactureTabbedView.h"
#include "management/editor/FactureDocOutils.h"

namespace {

const bool kEnregistrePiedFrnTabView = (CFactureTabbedView::SetPageFactory(CFactureTabbedView::pgPiedFrn, &CPiedFrnTabView::Creer), true);

// The party group of the purchase footer.
constexpr int kGroupeFournisseur = 25515;
constexpr int kPoidsNetAchat = 27187;

double Double(const uint8_t* c, int offset, int index) {
  double v;
  std::memcpy(&v, c + offset + index * static_cast<int>(sizeof(double)), sizeof v);
  return v;
}

}  // namespace

CFacturePage* CPiedFrnTabView::Creer(CFactureDoc* document, QWidget* parent) {
  auto* vue = new CPiedFrnTabView(document, parent);
  vue->OnInitialUpdate();
  return vue;
}

CPiedFrnTabView::CPiedFrnTabView(CFactureDoc* document, QWidget* parent)
    : CPiedTabView(document, parent, IDD_ACHAT) {
  if (QWidget* groupe = Controle(IDC_GROUPE_TIERS)) {
    groupe->setObjectName(QStringLiteral("ctl%1").arg(kGroupeFournisseur));
    static_cast<QGroupBox*>(groupe)->setTitle(ToQString(Chaine("Fournisseur ")));
  }
  static_cast<QGroupBox*>(Controle(IDC_DETAIL_TAXES))->setTitle(ToQString(Chaine("Détail TVA ")));
  Montrer({IDC_RADIO_TVA, IDC_RADIO_TPF, IDC_RADIO_TVA_TPF, IDC_MARGE, IDC_TAUX_MARGE, IDC_TOTAL_TPF, IDC_TOTAL_TVA_TPF},
          false);
  for (const int id : {IDC_MARGE, IDC_TAUX_MARGE, IDC_TOTAL_TVA_TPF}) m_controles.erase(id);
  // The net weight under the purchase template's number.
  if (QWidget* poids = Controle(IDC_POIDS_NET)) {
    poids->setObjectName(QStringLiteral("ctl%1").arg(kPoidsNetAchat));
    m_controles.erase(IDC_POIDS_NET);
    m_controles[kPoidsNetAchat] = poids;
  }
}

void CPiedFrnTabView::OnInitialUpdate() {
  CPiedTabView::OnInitialUpdate();
  Controle(IDC_TIERS)->setToolTip(ToQString(Chaine("Accès à la fiche fournisseur")));
}

bool CPiedFrnTabView::EstFactureVue() const { return Entete()[CPiece::kTypePiece] == TypePiece::kFactureFournisseur; }

int CPiedFrnTabView::CompterTaux() const {
  const uint8_t* c = Entete();
  int n = 0;
  for (int i = 0; i < CPiece::kNbCodesTaxe; ++i)
    if (Double(c, CPiece::kDetailTaux, i * CPiece::kTailleDetailTaux + 1) != 0) ++n;
  return std::min(n + 1, CPiece::kNbCodesTaxe);
}

CPiedTabView::LigneTaux CPiedFrnTabView::GetLigneTaux(int n) const {
  const uint8_t* c = Entete();
  // The n-th entry that is not empty: by VAT code in code order, or the
  // self-assessed breakdown under reverse charge. Past the last one, zeros.
  if (c[CPiece::kAutoLiquidation]) {
    double detail[CPiece::kNbCodesTaxe][CPiece::kTailleDetailTaux] = {};
    GetDocument()->GetCopie().GetDetailTVASaisie(detail);
    for (const auto& entree : detail)
      if (entree[0] != 0 && n-- == 0) return {entree[1], entree[0], entree[2]};
    return {};
  }
  for (int i = 0; i < CPiece::kNbCodesTaxe; ++i) {
    const double base = Double(c, CPiece::kBaseHT, i);
    if (base != 0 && n-- == 0) return {base, Double(c, CPiece::kTauxTVA, i), Double(c, CPiece::kMontantTVA, i)};
  }
  return {};
}

bool CPiedFrnTabView::MasqueEcoMobilierTiers() const {
  CFourn fournisseurs;
  fournisseurs.SetReadLinks(false);
  return facture::LireTiers(fournisseurs, Entete()) >= 0 &&
         static_cast<const uint8_t*>(fournisseurs.GetBuffer())[BlocsTiers::kFournExclureEcoMobilier] != 0;
}

void CPiedFrnTabView::MajAutoLiquidation() {
  const bool autoLiquidation = Entete()[CPiece::kAutoLiquidation] != 0;
  auto* divers = static_cast<QLineEdit*>(Controle(IDC_DIVERS));
  divers->setEnabled(!autoLiquidation);
  if (autoLiquidation) divers->clear();
  static_cast<QLabel*>(Controle(IDC_LIBELLE_TVA_PORT))
      ->setText(ToQString(Chaine(autoLiquidation ? "TVA autoliquidée" : "TVA")));
  static_cast<QGroupBox*>(Controle(IDC_DETAIL_TAXES))
      ->setTitle(ToQString(Chaine(autoLiquidation ? "Total TVA auto-liquidée" : "Total TVA")));
}
