#include "management/editor/CCopiePieceDlg.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/StringText.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CSociete.h"
#include "business/documents/TypePiece.h"
#include "data/EAppServices.h"
#include "framework/palvik/ERegValue.h"
#include "framework/qt/QtText.h"
#include "management/editor/BoutonsDialogue.h"
#include "management/editor/FactureDocOutils.h"
#include "management/editor/EnteteNouvellePiece.h"
#include "ui/browse/CBrowseDlgTralon.h"
#include "ui/controls/CDateEdit.h"
#include "ui/controls/GControls.h"
#include "ui/controls/GEditCombo.h"

namespace {

QCheckBox* Case(QWidget* parent, int id, const char* text) {
  auto* box = new QCheckBox(ToQString(Chaine(text)), parent);
  box->setObjectName(QStringLiteral("ctl%1").arg(id));
  return box;
}

constexpr const char* kCopierTextes = "Copier Textes";
constexpr const char* kDepotTiers = "Dépôt Tiers";
constexpr unsigned kAvoirFournisseur = 5248;

}  // namespace

CCopiePieceDlg::CCopiePieceDlg(bool achat, QWidget* parent)
    : GDialog(achat ? static_cast<int>(CCopiePieceFrnDlg::IDD_ACHAT) : static_cast<int>(IDD), parent),
      m_achat(achat),
      m_reglages(achat ? "Transfert Pièces Achat" : "Transfert Pièces Vente") {
  m_entete.SetReadLinks(false);
  setWindowTitle(ToQString(Chaine("Copie ")));
  auto* layout = new QVBoxLayout(this);
  m_libelle = new QLabel(ToQString(Chaine("Copier la pièce suivante :")), this);
  m_libelle->setObjectName(QStringLiteral("ctl%1").arg(IDC_LIBELLE));
  m_piece = new GStatic(IDC_PIECE, this);
  layout->addWidget(m_libelle);
  layout->addWidget(m_piece);

  auto* date = new QHBoxLayout;
  date->addWidget(new QLabel(ToQString(Chaine("Date :")), this));
  m_date =
      new CDateEdit(achat ? static_cast<int>(CCopiePieceFrnDlg::IDC_DATE_ACHAT) : static_cast<int>(IDC_DATE), this);
  date->addWidget(m_date);
  layout->addLayout(date);
  auto* tiers = new QHBoxLayout;
  m_libelleTiers = new QLabel(ToQString(Chaine(achat ? "&Fournisseur :" : "C&lient :")), this);
  m_libelleTiers->setObjectName(QStringLiteral("ctl%1").arg(
      achat ? static_cast<int>(CCopiePieceFrnDlg::IDC_LIBELLE_FOURNISSEUR) : static_cast<int>(IDC_LIBELLE_CLIENT)));
  m_tiers = new GEditCombo(achat ? static_cast<int>(CCopiePieceFrnDlg::IDC_FOURNISSEUR) : static_cast<int>(IDC_CLIENT),
                           this);
  tiers->addWidget(m_libelleTiers);
  tiers->addWidget(m_tiers);
  layout->addLayout(tiers);
  nouvellepiece::AjouterNumero(this, layout, m_prochain, m_numero);
  m_prochain->hide();
  m_numero->hide();
  connect(m_prochain, &QPushButton::clicked, this, &CCopiePieceDlg::OnProchain);

  m_textes = Case(this, achat ? static_cast<int>(CCopiePieceFrnDlg::IDC_TEXTES_ACHAT) : static_cast<int>(IDC_TEXTES),
                  "Rec&opier les lignes de texte");
  m_transformerBox = Case(this, IDC_TRANSFORMER, "&Transformer en ");
  m_transformerBox->hide();
  m_depot = Case(this, IDC_DEPOT,
                 achat ? "Re&prendre le dépôt de la fiche fournisseur (à défaut le dépôt principal)"
                       : "Re&prendre le dépôt de la fiche client (à défaut le dépôt principal)");
  m_depot->hide();
  layout->addWidget(m_textes);
  layout->addWidget(m_transformerBox);
  layout->addWidget(m_depot);
  layout->addWidget(BoutonsOkAnnuler(this));
  connect(m_textes, &QCheckBox::clicked, this, [this] { m_copierTextes = !m_copierTextes; });
  connect(m_transformerBox, &QCheckBox::toggled, this, [this](bool on) { m_transformer = on ? 1 : 0; });
  connect(m_depot, &QCheckBox::toggled, this, [this](bool on) { m_depotTiers = on; });

  // The company's settings as they are now.
  if (CSociete* societe = facture::Societe()) societe->InitSociete();
  m_copierTextes = m_reglages[kCopierTextes].Get(0u) != 0;
}

CCopiePieceDlg::~CCopiePieceDlg() {
  m_reglages[kCopierTextes].Set(static_cast<uint32_t>(m_copierTextes));
  if (m_depotsMultiples) m_reglages[kDepotTiers].Set(static_cast<uint32_t>(m_depotTiers));
}

bool CCopiePieceDlg::NumeroOffert() const {
  return UnSeul() && nouvellepiece::NumerotationManuelle(m_achat) &&
         (m_achat || Entete()[CPiece::kTypePiece] != TypePiece::kFacture);
}

bool CCopiePieceDlg::OnInitDialog() {
  GDialog::OnInitDialog();
  if (!m_selection || m_selection->empty() || m_entete.RePos(m_selection->front()) < 0) {
    if (QPushButton* ok = findChild<QPushButton*>(QStringLiteral("ctl1"))) ok->setEnabled(false);
    return true;
  }
  auto* h = static_cast<uint8_t*>(m_entete.GetBuffer());
  const uint8_t type = h[CPiece::kTypePiece];
  if (UnSeul()) {
    setWindowTitle(ToQString(Chaine("Copie ") + TypePiece::GetNom(type)));
    m_titrePiece = m_entete.GetTitrePiece(false);
    m_piece->setText(ToQString(m_titrePiece));
    m_piece->SetTitleFont();
    if (NumeroOffert()) {
      CSociete* societe = facture::Societe();
      SNoPiece suivant;
      if (societe && societe->GetNumeroPiece(this, type, &suivant, false, false)) m_numeroValue = suivant;
      m_numero->InitMask();
      m_numero->SetNoPiece(&m_numeroValue);
      m_prochain->setToolTip(ToQString(Texte(IDS_PROCHAIN)));
      m_numero->show();
      m_prochain->show();
    }
  } else {
    setWindowTitle(ToQString(Texte(IDS_COPIE_SELECTIVE)));
    m_libelle->setText(ToQString(Texte(IDS_PIECES_SELECTIONNEES)));
    m_piece->hide();
  }

  // An invoice may become a credit note, a credit note an invoice.
  if (type == (m_achat ? TypePiece::kFactureFournisseur : TypePiece::kFacture)) {
    const bool avoir = RecordGet<double>(h, CPiece::kTotalHTBrut) < 0;
    const Chaine nomAvoir = m_achat ? Texte(kAvoirFournisseur) : TypePiece::GetNomAvoir();
    m_transformerBox->setText(ToQString(Chaine("&Transformer en ") + (avoir ? TypePiece::GetNom(type) : nomAvoir)));
    m_transformerBox->show();
  }

  nouvellepiece::ProposerDate(h, m_date);
  nouvellepiece::InitTiers(m_tiers, m_libelleTiers, h, m_achat, UnSeul());

  m_textes->setVisible(m_achat || type != TypePiece::kFactureAcompte);
  m_textes->setChecked(m_copierTextes);
  m_depotsMultiples = nouvellepiece::DepotsMultiples();
  if (m_depotsMultiples) {
    m_depotTiers = m_reglages[kDepotTiers].Get(0u) != 0;
    m_depot->setChecked(m_depotTiers);
    m_depot->show();
  }
  return true;
}

void CCopiePieceDlg::OnProchain() {
  if (nouvellepiece::SuivantDuDernier(Entete()[CPiece::kTypePiece], m_numeroValue))
    m_numero->SetNoPiece(&m_numeroValue);
}

bool CCopiePieceDlg::event(QEvent* e) { return CBrowseDlgTralon::OuvrirListe(e, this) || GDialog::event(e); }

void CCopiePieceDlg::OnOK() {
  auto* h = static_cast<uint8_t*>(m_entete.GetBuffer());
  const EDate date = m_date->GetDate();
  RecordPut<EDate>(h, CPiece::kDatePiece, date);
  if (UnSeul()) RecordPutText(h, CPiece::kCodeTiers, CPiece::kTailleCodeTiers, FromQString(m_tiers->text()).GetString());
  if (!nouvellepiece::DateAcceptee(this, h, date)) return;
  if (NumeroOffert()) {
    if (!nouvellepiece::Reserver(this, m_entete, m_numeroValue, "COP")) return;
    m_numero->SetNoPiece(&m_numeroValue);
  }
  GDialog::OnOK();
}
