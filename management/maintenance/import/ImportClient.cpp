#include "management/maintenance/import/ImportClient.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <cstring>

#include "base/StringText.h"
#include "business/parties/CClientImport.h"
#include "business/parties/CStatut.h"
#include "data/EAppServices.h"
#include "dict/Client.h"
#include "dict/Societe.h"
#include "framework/qt/QtText.h"
#include "management/maintenance/import/ImportCommande.h"
#include "reports/framework/COptionClient.h"
#include "ui/controls/EEditCombos.h"

namespace {

enum : unsigned {
  kImportClientIntro = 61372,  // "Indiquez ci-dessous les valeurs par défaut pour chacune des fiches clients à importer :"
  kImportClientFamille = 61373,     // "&Famille :"
  kImportClientModeRegl = 61374,    // "&Mode de règlement :"
  kImportClientCommercial = 61375,  // "&Commercial :"
  kImportClientStatut = 61376,      // "Classification :"
  kImportClientCopier = 61377,      // "&Copier l'adresse de facturation dans l'adresse de livraison"
  kImportClientCodes = 61378,       // "&Génération automatique des codes clients"
  kImportClientComptes = 61379,     // "&Attribution automatique d'un N° de compte comptable"
  kImportClientRaisonSociale = 5927,
  kImportClientConfirmer = 5928,
  kImportClientCode = 5930,
};

constexpr unsigned kImportClientBoxes[3][2] = {{kImportClientCopier, PImpClient::IDC_COPIER},
                                               {kImportClientCodes, PImpClient::IDC_CODES},
                                               {kImportClientComptes, PImpClient::IDC_COMPTES}};

// The code shown by a code field, cut to the width of a default code.
void ImportClientCode(const QLineEdit* edit, char (&code)[7]) {
  std::memset(code, 0, sizeof code);
  FromQString(edit->text().trimmed()).CopyToBuffer(code, sizeof code - 1);
}

}  // namespace

PImpTiersPage::PImpTiersPage(unsigned templateId, unsigned introId, const unsigned (&boxes)[3][2]) {
  setTitle(QTexte(templateId));
  setObjectName(QStringLiteral("page%1").arg(templateId));
  m_layout = new QVBoxLayout(this);
  auto* intro = new QLabel(QTexte(introId), this);
  intro->setWordWrap(true);
  m_layout->addWidget(intro);
  auto* boxLayout = new QVBoxLayout;
  for (int i = 0; i < 3; ++i) {
    m_boxes[i] = new QCheckBox(QTexte(boxes[i][0]), this);
    m_boxes[i]->setObjectName(QStringLiteral("ctl%1").arg(boxes[i][1]));
    boxLayout->addWidget(m_boxes[i]);
  }
  m_layout->addLayout(boxLayout);
  m_layout->addStretch(1);
}

void PImpTiersPage::initializePage() {
  if (!m_prete) {
    m_prete = true;
    Preparer();
  }
  ImportWizard* sheet = GetImportWizard();
  if (!sheet) return;
  const std::vector<int> flags = sheet->GetFormatUserFlags(3);
  for (int i = 0; i < 3; ++i) m_boxes[i]->setChecked(flags[static_cast<size_t>(i)] != 0);
}

void PImpTiersPage::LeavePage() {
  std::vector<int> values(3);
  std::vector<bool> flags(3);
  for (int i = 0; i < 3; ++i) {
    flags[static_cast<size_t>(i)] = m_boxes[i]->isChecked();
    values[static_cast<size_t>(i)] = flags[static_cast<size_t>(i)] ? 1 : 0;
  }
  if (ImportWizard* sheet = GetImportWizard()) sheet->SetFormatUserFlags(values);
  EcrireOptions(flags);
}

PImpClient::PImpClient() : PImpTiersPage(IDD, kImportClientIntro, kImportClientBoxes) {
  auto* form = new QFormLayout;
  m_famille = new EEditFamCliCode(IDC_FAMILLE, this);
  m_modeRegl = new EEditModeRegl(IDC_MODE_REGL, this);
  m_commercial = new EEditCodeRepr(IDC_COMMERCIAL, this);
  m_statut = new QComboBox(this);
  m_statut->setObjectName(QStringLiteral("ctl%1").arg(IDC_STATUT));
  form->addRow(QTexte(kImportClientFamille), m_famille);
  form->addRow(QTexte(kImportClientModeRegl), m_modeRegl);
  form->addRow(QTexte(kImportClientCommercial), m_commercial);
  form->addRow(QTexte(kImportClientStatut), m_statut);
  m_layout->insertLayout(1, form);
}

void PImpClient::Preparer() {
  InitComboFamCli(*m_famille);
  InitComboModeRegl(*m_modeRegl);
  InitComboRepresentant(*m_commercial);
  // The statuses, when the dossier uses them; Prospect first chosen.
  const uint8_t* societe = EAppServices::CurrentSocieteRecord();
  const bool statuts = societe && societe[dict::Societe::ModeStatutClient.offset] != 0;
  if (statuts) {
    CStatut table;
    table.RemplirComboStatut(m_statut, false, CStatut::statutProspect);
  }
  m_statut->setEnabled(statuts && m_statut->count() > 0);
}

void PImpClient::EcrireOptions(const std::vector<bool>& flags) {
  ImportWizard* sheet = GetImportWizard();
  auto* options = sheet ? dynamic_cast<EClientAuxImport*>(sheet->GetAuxData()) : nullptr;
  if (!options) return;
  options->CopierAdresseFact = flags[0];
  options->CodeAutomatique = flags[1];
  options->CompteAutomatique = flags[2];
  options->FormatExterne = false;
  ImportClientCode(m_famille, options->FamilleDefaut);
  ImportClientCode(m_modeRegl, options->ModeReglDefaut);
  ImportClientCode(m_commercial, options->RepresentantDefaut);
  // No status without the feature: new customers keep the table's own.
  options->StatutDefaut =
      m_statut->isEnabled() && m_statut->currentIndex() >= 0 ? static_cast<int16_t>(m_statut->currentData().toInt()) : 0;
}

bool ImportClient::CheckAssociations() {
  const auto* options = dynamic_cast<const EClientAuxImport*>(GetAuxData());
  if (options && options->CodeAutomatique) {
    if (!IsFieldImported(dict::Client::Nom.id)) {
      ImportErreur(this, Texte(kImportClientRaisonSociale));
      return false;
    }
    return ImportQuestion(this, Texte(kImportClientConfirmer));
  }
  if (IsFieldImported(dict::Client::Code.id)) return true;
  ImportErreur(this, Texte(kImportClientCode));
  return false;
}
