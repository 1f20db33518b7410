#include "management/editor/CTransfertPieceDlg.h"

#include <QCheckBox>
#include <QFont>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "base/StringText.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CSociete.h"
#include "business/documents/TypePiece.h"
#include "data/EAppServices.h"
#include "framework/palvik/ERegValue.h"
#include "framework/qt/QtText.h"
#include "framework/wistral/EWistral.h"
#include "management/editor/BoutonsDialogue.h"
#include "management/editor/CCmdeClientCmdeFourn.h"
#include "management/editor/CFactureDoc.h"
#include "management/editor/FactureDocOutils.h"
#include "management/editor/EnteteNouvellePiece.h"
#include "ui/controls/CDateEdit.h"
#include "ui/controls/GEditCombo.h"

namespace {

template <class T>
T* ControleTransfertPieceDlg(QWidget* parent, int id, const char* text) {
  auto* control = new T(ToQString(Chaine(text)), parent);
  control->setObjectName(QStringLiteral("ctl%1").arg(id));
  return control;
}

constexpr const char* kCopierTextesTransfertPieceDlg = "Copier Textes";
constexpr const char* kCopierTextesCommandes = "Copier Textes2";
constexpr const char* kQuantiteNulle = "Quantité nulle";
constexpr const char* kCommentaire = "Init. Commentaire Paiement";
constexpr const char* kDepotTiersTransfertPieceDlg = "Dépôt Tiers";
constexpr const char* kLibelles = "Libelles";
constexpr const char* kDateTransfertPieceDlg = "Date";
constexpr const char* kDelaiLivraison = "DelaiLiv";

bool DefaultOptionsCommandes(int nbPieces, CCommandesFournisseur::Options& options, QWidget* parent) {
  CCmdeClientCmdeFourn dialogue(nbPieces, parent);
  dialogue.m_options = options;
  if (dialogue.DoModal() != QDialog::Accepted) return false;
  options = dialogue.m_options;
  return true;
}

}  // namespace

CTransfertPieceDlg::CTransfertPieceDlg(bool achat, QWidget* parent)
    : GDialog(achat ? static_cast<int>(CTransfertPieceFrnDlg::IDD_ACHAT) : static_cast<int>(IDD), parent),
      m_optionsCommandes(&DefaultOptionsCommandes),
      m_achat(achat),
      m_reglages(achat ? "Transfert Pièces Achat" : "Transfert Pièces Vente") {
  m_entete.SetReadLinks(false);
  auto* layout = new QVBoxLayout(this);
  m_libelle = new QLabel(ToQString(Chaine("Transférer la pièce suivante :")), this);
  m_libelle->setObjectName(QStringLiteral("ctl%1").arg(IDC_LIBELLE));
  m_piece = new QLabel(this);
  m_piece->setObjectName(QStringLiteral("ctl%1").arg(IDC_PIECE));
  QFont titre = m_piece->font();
  titre.setBold(true);
  m_piece->setFont(titre);
  layout->addWidget(m_libelle);
  layout->addWidget(m_piece);

  auto* cibles = new QHBoxLayout;
  if (achat)
    m_cibles = {{TypePiece::kCommandeFournisseur, ControleTransfertPieceDlg<QRadioButton>(this, IDC_COMMANDE, "&Commande")},
                {TypePiece::kBonReception, ControleTransfertPieceDlg<QRadioButton>(this, IDC_RECEPTION, "&Bon de réception")},
                {TypePiece::kFactureFournisseur, ControleTransfertPieceDlg<QRadioButton>(this, IDC_FACTURE, "&Facture fournisseur")}};
  else
    m_cibles = {{TypePiece::kDevis, ControleTransfertPieceDlg<QRadioButton>(this, IDC_DEVIS, "De&vis")},
                {TypePiece::kCommandeClient, ControleTransfertPieceDlg<QRadioButton>(this, IDC_COMMANDE, "&Commande")},
                {TypePiece::kBonLivraison, ControleTransfertPieceDlg<QRadioButton>(this, IDC_BL, "&Bon de livraison")},
                {TypePiece::kFacture, ControleTransfertPieceDlg<QRadioButton>(this, IDC_FACTURE, "&Facture")}};
  for (const auto& [type, radio] : m_cibles) {
    cibles->addWidget(radio);
    connect(radio, &QRadioButton::clicked, this, [this, t = type] { OnCible(t); });
  }
  layout->addLayout(cibles);
  if (!achat) {
    m_groupeAchat = new QGroupBox(ToQString(Chaine("Pièce d'achat : ")), this);
    m_groupeAchat->setObjectName(QStringLiteral("ctl%1").arg(IDC_GROUPE_ACHAT));
    auto* groupe = new QVBoxLayout(m_groupeAchat);
    m_commandeFournisseur = ControleTransfertPieceDlg<QCheckBox>(m_groupeAchat, IDC_COMMANDE_FOURNISSEUR, "Commande F&ournisseur");
    groupe->addWidget(m_commandeFournisseur);
    layout->addWidget(m_groupeAchat);
    connect(m_commandeFournisseur, &QCheckBox::toggled, this, &CTransfertPieceDlg::OnCommandeFournisseur);
  }

  auto* date = new QHBoxLayout;
  date->addWidget(new QLabel(ToQString(Chaine("Date :")), this));
  m_date = new CDateEdit(IDC_DATE, this);
  date->addWidget(m_date);
  layout->addLayout(date);
  auto* tiers = new QHBoxLayout;
  m_tiersLabel = new QLabel(ToQString(Chaine(achat ? "&Fournisseur :" : "C&lient :")), this);
  m_tiers = new GEditCombo(achat ? IDC_FOURNISSEUR : IDC_CLIENT, this);
  tiers->addWidget(m_tiersLabel);
  tiers->addWidget(m_tiers);
  layout->addLayout(tiers);
  nouvellepiece::AjouterNumero(this, layout, m_prochain, m_numero);
  connect(m_prochain, &QPushButton::clicked, this, &CTransfertPieceDlg::OnProchain);

  m_nouvelleDate = ControleTransfertPieceDlg<QCheckBox>(this, IDC_NOUVELLE_DATE,
                                       achat ? "&Calculer une nouvelle date de réception à partir de :"
                                             : "&Calculer une nouvelle date de livraison pour la pièce générée");
  layout->addWidget(m_nouvelleDate);
  if (achat) {
    m_datePiece = ControleTransfertPieceDlg<QRadioButton>(this, IDC_DATE_PIECE, "La date de la pièce générée");
    m_dateDelai = ControleTransfertPieceDlg<QRadioButton>(
        this, IDC_DATE_DELAI, "La date de la pièce générée +\nle délai de livraison indiquée dans la commande");
    layout->addWidget(m_datePiece);
    layout->addWidget(m_dateDelai);
    connect(m_nouvelleDate, &QCheckBox::toggled, this, [this](bool on) {
      m_datePiece->setEnabled(on);
      m_dateDelai->setEnabled(on);
    });
  }
  m_quantiteNulle = ControleTransfertPieceDlg<QCheckBox>(
      this, IDC_QUANTITE_NULLE, "&Recopier dans la pièce générée toutes les lignes dont la quantité est nulle");
  m_textes = ControleTransfertPieceDlg<QCheckBox>(this, achat ? IDC_TEXTES_ACHAT : IDC_TEXTES, "Rec&opier les lignes de texte");
  layout->addWidget(m_quantiteNulle);
  layout->addWidget(m_textes);
  if (!achat) {
    m_commentaire = ControleTransfertPieceDlg<QCheckBox>(this, IDC_COMMENTAIRE, "&Initialiser la zone de commentaire du paiement");
    layout->addWidget(m_commentaire);
  }
  m_depot = ControleTransfertPieceDlg<QCheckBox>(this, IDC_DEPOT,
                                achat ? "Re&prendre le dépôt de la fiche fournisseur (à défaut le dépôt principal)"
                                      : "Re&prendre le dépôt de la fiche client (à défaut le dépôt principal)");
  m_depot->hide();
  layout->addWidget(m_depot);
  layout->addWidget(BoutonsOkAnnuler(this));

  const auto lu = [this](const char* name, bool defaut) { return m_reglages[name].Get(defaut ? 1u : 0u) != 0; };
  m_textes->setChecked(lu(kCopierTextesTransfertPieceDlg, false));
  m_quantiteNulle->setChecked(lu(kQuantiteNulle, false));
  if (achat) {
    m_nouvelleDate->setChecked(lu(kDateTransfertPieceDlg, true));
    const bool delai = lu(kDelaiLivraison, true);
    m_dateDelai->setChecked(delai);
    m_datePiece->setChecked(!delai);
    m_datePiece->setEnabled(m_nouvelleDate->isChecked());
    m_dateDelai->setEnabled(m_nouvelleDate->isChecked());
  } else {
    m_nouvelleDate->setChecked(true);
  }
}

CTransfertPieceDlg::~CTransfertPieceDlg() {
  const auto garde = [this](const char* name, const QCheckBox* box) {
    m_reglages[name].Set(static_cast<uint32_t>(box->isChecked()));
  };
  const bool commandes = m_commandeFournisseur && m_commandeFournisseur->isChecked();
  garde(commandes ? kCopierTextesCommandes : kCopierTextesTransfertPieceDlg, m_textes);
  garde(kQuantiteNulle, m_quantiteNulle);
  if (m_achat) {
    garde(kDateTransfertPieceDlg, m_nouvelleDate);
    m_reglages[kDelaiLivraison].Set(static_cast<uint32_t>(m_dateDelai->isChecked()));
  } else {
    garde(kCommentaire, m_commentaire);
  }
  if (m_depotsMultiples) garde(kDepotTiersTransfertPieceDlg, m_depot);
}

QRadioButton* CTransfertPieceDlg::GetCible(uint8_t type) const {
  for (const auto& [t, radio] : m_cibles)
    if (t == type) return radio;
  return nullptr;
}

uint8_t CTransfertPieceDlg::PremierType() const {
  if (m_achat) {
    switch (m_typeSource) {
      case TypePiece::kCommandeFournisseur: return TypePiece::kBonReception;
      case TypePiece::kBonReception:
        return m_dejaTransferee ? TypePiece::kCommandeFournisseur : TypePiece::kFactureFournisseur;
      case TypePiece::kFactureFournisseur: return TypePiece::kCommandeFournisseur;
      default: return TypePiece::kBonReception;
    }
  }
  switch (m_typeSource) {
    case TypePiece::kCommandeClient: return m_dejaTransferee ? TypePiece::kDevis : TypePiece::kBonLivraison;
    case TypePiece::kBonLivraison: return m_dejaTransferee ? TypePiece::kDevis : TypePiece::kFacture;
    case TypePiece::kDevis: return TypePiece::kCommandeClient;
    default: return TypePiece::kDevis;
  }
}

bool CTransfertPieceDlg::OnInitDialog() {
  GDialog::OnInitDialog();
  QPushButton* ok = findChild<QPushButton*>(QStringLiteral("ctl1"));
  if (!m_selection || m_selection->empty() || m_entete.RePos(m_selection->front()) < 0) {
    if (ok) ok->setEnabled(false);
    return true;
  }
  const auto* r = Entete();
  m_typeSource = r[CPiece::kTypePiece];
  m_dejaTransferee = r[CPiece::kTypeTransfert] != 0;
  if (UnSeul()) {
    m_piece->setText(ToQString(m_entete.GetTitrePiece(false)));
  } else {
    setWindowTitle(ToQString(Texte(IDS_TRANSFERT_SELECTIF)));
    m_libelle->setText(ToQString(Texte(IDS_PIECES_SELECTIONNEES)));
    m_piece->hide();
    CPiece lecteur;
    lecteur.SetReadLinks(false);
    for (const long position : *m_selection) {
      if (lecteur.RePos(position) < 0) continue;
      const auto* l = static_cast<const uint8_t*>(lecteur.GetBuffer());
      m_typeSource = l[CPiece::kTypePiece];
      // A purchase selection looks at its first receipt note only.
      if (!m_achat) m_dejaTransferee = m_dejaTransferee || l[CPiece::kTypeTransfert] != 0;
    }
  }
  // The source's own type is never offered; a transferred order or
  // delivery note can only go back to a quote.
  for (const auto& [type, radio] : m_cibles) radio->setEnabled(type != m_typeSource);
  if (!m_achat && m_dejaTransferee) {
    if (m_typeSource == TypePiece::kCommandeClient) GetCible(TypePiece::kBonLivraison)->setEnabled(false);
    if (m_typeSource == TypePiece::kCommandeClient || m_typeSource == TypePiece::kBonLivraison)
      GetCible(TypePiece::kFacture)->setEnabled(false);
  }
  if (m_achat && m_dejaTransferee && m_typeSource == TypePiece::kBonReception)
    GetCible(TypePiece::kFactureFournisseur)->setEnabled(false);
  for (size_t i = 0; i < m_cibles.size(); ++i) m_ciblesActives[i] = m_cibles[i].second->isEnabled();
  const uint8_t cible = PremierType();
  GetCible(cible)->setChecked(true);
  static_cast<uint8_t*>(m_entete.GetBuffer())[CPiece::kTypePiece] = cible;

  m_prochain->setToolTip(ToQString(Texte(IDS_PROCHAIN)));
  m_numero->InitMask();
  m_numero->SetNoPiece(&m_numeroValue);

  nouvellepiece::ProposerDate(static_cast<uint8_t*>(m_entete.GetBuffer()), m_date);
  nouvellepiece::InitTiers(m_tiers, m_tiersLabel, r, m_achat, UnSeul());

  m_depotsMultiples = nouvellepiece::DepotsMultiples();
  m_depot->setVisible(m_depotsMultiples);
  if (m_depotsMultiples) m_depot->setChecked(m_reglages[kDepotTiersTransfertPieceDlg].Get(0u) != 0);
  if (m_commentaire) m_commentaire->setChecked(m_reglages[kCommentaire].Get(0u) != 0);
  OnCible(cible);
  return true;
}

void CTransfertPieceDlg::UpdateTitre() {
  setWindowTitle(ToQString(Texte(IDS_TRANSFERT_EN) + TypePiece::GetNom(GetTypeCible())));
}

void CTransfertPieceDlg::ProchainNumero() {
  CSociete* societe = facture::Societe();
  SNoPiece suivant;
  if (societe && societe->GetNumeroPiece(this, GetTypeCible(), &suivant, false, false)) m_numeroValue = suivant;
  m_numero->SetNoPiece(&m_numeroValue);
}

void CTransfertPieceDlg::UpdateNumero() {
  const bool commandes = m_commandeFournisseur && m_commandeFournisseur->isChecked();
  const bool achat = m_achat || commandes;
  const bool visible =
      UnSeul() && nouvellepiece::NumerotationManuelle(achat) && (achat || GetTypeCible() != TypePiece::kFacture);
  if (visible) ProchainNumero();
  m_numero->setVisible(visible);
  m_prochain->setVisible(visible);
}

void CTransfertPieceDlg::OnCible(uint8_t type) {
  static_cast<uint8_t*>(m_entete.GetBuffer())[CPiece::kTypePiece] = type;
  UpdateNumero();
  UpdateTitre();
  if (m_commentaire)
    m_commentaire->setVisible(m_typeSource == 0 || (m_typeSource != TypePiece::kFacture && type >= m_typeSource));
}

void CTransfertPieceDlg::OnCommandeFournisseur(bool on) {
  m_textes->setChecked(m_reglages[on ? kCopierTextesCommandes : kCopierTextesTransfertPieceDlg].Get(0u) != 0);
  for (size_t i = 0; i < m_cibles.size(); ++i) m_cibles[i].second->setEnabled(!on && m_ciblesActives[i]);
  m_tiers->setEnabled(!on);
  m_quantiteNulle->setEnabled(!on);
  m_nouvelleDate->setEnabled(!on);
  if (on) {
    static_cast<uint8_t*>(m_entete.GetBuffer())[CPiece::kTypePiece] = TypePiece::kCommandeFournisseur;
    UpdateNumero();
    UpdateTitre();
    return;
  }
  for (uint8_t type : {TypePiece::kDevis, TypePiece::kBonLivraison, TypePiece::kCommandeClient, TypePiece::kFacture})
    if (QRadioButton* radio = GetCible(type); radio && radio->isChecked()) {
      OnCible(type);
      return;
    }
}

void CTransfertPieceDlg::OnProchain() {
  if (nouvellepiece::SuivantDuDernier(GetTypeCible(), m_numeroValue)) m_numero->SetNoPiece(&m_numeroValue);
}

bool CTransfertPieceDlg::Droit() const {
  if (m_commandeFournisseur && m_commandeFournisseur->isChecked()) return true;
  int right = 0;
  switch (GetTypeCible()) {
    case TypePiece::kDevis: right = 106; break;
    case TypePiece::kCommandeClient: right = 112; break;
    case TypePiece::kBonLivraison: right = 118; break;
    case TypePiece::kFacture: right = 123; break;
    case TypePiece::kCommandeFournisseur: right = 131; break;
    case TypePiece::kBonReception: right = 135; break;
    case TypePiece::kFactureFournisseur: right = 141; break;
    default: break;
  }
  return !right || EWistral::HasRight(right);
}

bool CTransfertPieceDlg::Numeroter() {
  if (!nouvellepiece::Reserver(this, m_entete, m_numeroValue, "TRS")) return false;
  m_numero->SetNoPiece(&m_numeroValue);
  return true;
}

void CTransfertPieceDlg::OnOK() {
  auto* h = static_cast<uint8_t*>(m_entete.GetBuffer());
  const EDate date = m_date->GetDate();
  RecordPut<EDate>(h, CPiece::kDatePiece, date);
  if (UnSeul()) RecordPutText(h, CPiece::kCodeTiers, CPiece::kTailleCodeTiers, FromQString(m_tiers->text()).GetString());
  if (!Droit()) {
    EAppServices::ShowTaskMessage(this, Texte(IDS_DROIT), EAppServices::kTaskButtonOk, Chaine(),
                                  EAppServices::kTaskIconError, EAppServices::kIdOk);
    return;
  }
  const bool commandes = m_commandeFournisseur && m_commandeFournisseur->isChecked();
  CSociete* societe = facture::Societe();
  if (!m_achat && !commandes && societe &&
      !societe->CheckChronologiePiece(this, GetTypeCible(), date, "TRS", &m_entete, false))
    return;
  if (!nouvellepiece::DateAcceptee(this, h, date)) return;
  if (commandes) {
    CCommandesFournisseur::Options options;
    options.textesClient = m_reglages[kLibelles].Get(0u) != 0;
    if (!m_optionsCommandes || !m_optionsCommandes(static_cast<int>(m_selection->size()), options, this)) return;
    m_commandes = options;
    m_reglages[kLibelles].Set(static_cast<uint32_t>(options.textesClient));
  } else if (nouvellepiece::TiersRefuse(this, Entete(), m_achat)) {
    reject();
    return;
  }
  const bool achat = m_achat || commandes;
  if (UnSeul() && nouvellepiece::NumerotationManuelle(achat) && (achat || GetTypeCible() != TypePiece::kFacture) &&
      !Numeroter())
    return;
  GDialog::OnOK();
}

void CTransfertPieceDlg::Lire(CTransfertPieces::Choix& choix) const {
  choix.cible.assign(Entete(), Entete() + CPiece::kTailleRecord);
  CPiece::CopiePiece& options = choix.options;
  options.lignesSoldees = m_quantiteNulle->isChecked();
  options.lignesTexte = m_textes->isChecked();
  options.dateCible = m_nouvelleDate->isChecked();
  options.ajouterDelai = m_achat && m_nouvelleDate->isChecked() && m_dateDelai->isChecked();
  options.reglements = m_commentaire && !m_commentaire->isHidden() && m_commentaire->isChecked();
  options.depotTiers = m_depotsMultiples && m_depot->isChecked();
  choix.commandes = m_commandes;
  choix.commandes.lignesTexte = m_textes->isChecked();
}

bool CTransfertPieceDlg::Choisir(QWidget* parent, const std::vector<long>& selection, CTransfertPieces::Choix& choix) {
  if (selection.empty()) return false;
  CPiece premiere;
  premiere.SetReadLinks(false);
  if (premiere.RePos(selection.front()) < 0) return false;
  const bool achat = TypePiece::IsAchat(static_cast<const uint8_t*>(premiere.GetBuffer())[CPiece::kTypePiece]);
  CTransfertPieceDlg dialogue(achat, parent);
  dialogue.m_selection = &selection;
  if (dialogue.DoModal() != QDialog::Accepted) return false;
  dialogue.Lire(choix);
  return true;
}
