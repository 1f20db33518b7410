#include "management/stock/CDlgValidInventaire.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "base/StringText.h"
#include "business/catalogue/RecordBytes.h"
#include "business/documents/CPiece.h"
#include "business/documents/TypePiece.h"
#include "data/CLockDossier.h"
#include "data/EAppServices.h"
#include "framework/orvasse/EDate.h"
#include "framework/qt/QtText.h"
#include "management/editor/BoutonsDialogue.h"
#include "framework/wistral/EWistral.h"
#include "management/stock/COuvrirPiecesStock.h"
#include "management/stock/CStockDoc.h"

CDlgValidInventaire::CDlgValidInventaire(CStockDoc* document, QWidget* parent)
    : GDialog(IDD, parent), m_document(document) {
  setWindowTitle(QTexte(kTitre));
  auto* layout = new QVBoxLayout(this);
  auto* ligne = new QHBoxLayout;
  m_inventaire = new QLabel(QStringLiteral("N° Inventaire"), this);
  m_inventaire->setObjectName(QStringLiteral("ctl%1").arg(IDC_INVENTAIRE));
  m_date = new QLabel(this);
  m_date->setObjectName(QStringLiteral("ctl%1").arg(IDC_DATE));
  ligne->addWidget(m_inventaire);
  ligne->addWidget(new QLabel(QStringLiteral("du "), this));
  ligne->addWidget(m_date);
  ligne->addStretch();
  layout->addLayout(ligne);
  m_supprimer = new QCheckBox(
      ToQString("&Suppression des mouvements de stock antérieurs à la date de l'inventaire"), this);
  m_supprimer->setObjectName(QStringLiteral("ctl%1").arg(IDC_SUPPRIMER));
  layout->addWidget(m_supprimer);
  // What the deletion cannot give back is said before OK.
  m_avertissement = new QLabel(QTexte(kAvertissement), this);
  m_avertissement->setWordWrap(true);
  m_avertissement->setVisible(false);
  layout->addWidget(m_avertissement);
  layout->addWidget(BoutonsOkAnnuler(this));
  QObject::connect(m_supprimer, &QCheckBox::toggled, this, [this](bool on) {
    m_document->SetSupprimerAnterieurs(on);
    m_avertissement->setVisible(on);
  });
}

CDlgValidInventaire::~CDlgValidInventaire() = default;

const std::vector<uint8_t>& CDlgValidInventaire::TypesVerrouilles() {
  static const std::vector<uint8_t> types = {TypePiece::kBonReception, TypePiece::kFactureFournisseur,
                                             TypePiece::kEntreeStock,  TypePiece::kBonLivraison,
                                             TypePiece::kFacture,      TypePiece::kSortieStock};
  return types;
}

bool CDlgValidInventaire::OnInitDialog() {
  GDialog::OnInitDialog();
  const uint8_t* e = m_document->Entete();
  const Chaine prefixe(reinterpret_cast<const char*>(e + CPiece::kPrefixePiece), CPiece::kTaillePrefixe, true);
  Chaine titre;
  titre.Format("%s%s%d", prefixe.GetString(), prefixe.IsEmpty() ? "" : " ",
               static_cast<int>(RecordGet<int32_t>(e, CPiece::kNumeroPiece)));
  m_inventaire->setText(ToQString(Chaine("N° Inventaire ") + titre));
  m_date->setText(ToQString(RecordGet<EDate>(e, CPiece::kDatePiece).DateToString(EDate::formatFull)));
  m_supprimer->setChecked(m_document->GetSupprimerAnterieurs());
  return true;
}

void CDlgValidInventaire::OnOK() {
  m_verrous.clear();
  // Deleting the earlier documents takes the right to delete each kind.
  if (m_document->GetSupprimerAnterieurs())
    for (const uint8_t type : {TypePiece::kInventaire, TypePiece::kEntreeStock, TypePiece::kSortieStock,
                               TypePiece::kOrdreFabrication}) {
      const int droit = COuvrirPiecesStock::GetDroitSupprimer(type);
      if (droit && !EWistral::HasRight(droit)) {
        EAppServices::ShowTaskMessage(this, Texte(COuvrirPiecesStock::kDroitRefuse), EAppServices::kTaskButtonOk,
                                      Chaine(), EAppServices::kTaskIconError, 0);
        return;
      }
    }
  for (const uint8_t type : TypesVerrouilles()) {
    auto verrou = std::make_unique<CLockDossier>(type, 0);
    if (!verrou->IsLocked()) {
      // A window of one of those kinds is open on some station.
      m_verrous.clear();
      EAppServices::ShowTaskMessage(this, Texte(kOperationImpossible), EAppServices::kTaskButtonOk,
                                    Texte(kPiecesOuvertes), EAppServices::kTaskIconError, 0);
      return;
    }
    m_verrous.push_back(std::move(verrou));
  }
  if (EAppServices::ShowTaskMessage(this, Texte(kConfirmer), EAppServices::kTaskButtonYes | EAppServices::kTaskButtonNo,
                                    Chaine(), EAppServices::kTaskIconInformation, 0) != EAppServices::kIdYes) {
    m_verrous.clear();
    return;
  }
  GDialog::OnOK();
}
