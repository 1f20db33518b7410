#include "management/wizards/CAssemblageDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleValidator>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "business/catalogue/CArticle.h"
#include "business/catalogue/CDepot.h"
#include "business/catalogue/Libelles.h"
#include "business/company/CSociete.h"
#include "business/documents/CTQtemp.h"
#include "data/EAppServices.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "framework/qt/QtText.h"
#include "management/app/ClassementLot.h"
#include "management/wizards/CWizAssemblage.h"
#include "ui/GHelp.h"

namespace {

enum : unsigned {
  kTitreDlg = 63903,  // "Assemblage / Désassemblage"
  kConfirmerDlg = 5654,
  kAssemblageDlg = 63862, kDesassemblageDlg = 63863, kControleComposantsDlg = 63879, kControleComposesDlg = 63880, kAnnulerDlg = 63904,
  kAideDlg = 63906,  // "Aide"
};

using classement::Named;
using classement::QText;
using classement::Text;
using classement::ToQDate;

}  // namespace

CAssemblageDlg::CAssemblageDlg(std::vector<long> selection, QWidget* parent)
    : QDialog(parent), m_selection(std::move(selection)) {
  setObjectName("assemblageDlg");
  setWindowTitle(QText(kTitreDlg));
  if (EAppServices::Get() && !EAppServices::Get()->GetCurrentDepot().IsEmpty())
    m_depot = EAppServices::Get()->GetCurrentDepot();
  else if (const uint8_t* societe = EAppServices::CurrentSocieteRecord())
    m_depot = ChampTexte(societe, CSociete::kDepotDefaut, CDepot::kCodeSize);
  auto* layout = new QVBoxLayout(this);
  auto* code = Named(new QLabel, IDC_CODE);
  auto* designation = Named(new QLabel, IDC_DESIGNATION);
  auto* article = new QHBoxLayout;
  article->addWidget(code);
  article->addWidget(designation, 1);
  layout->addLayout(article);
  // The article's code and designation when one article is selected.
  if (m_selection.size() == 1) {
    CArticle articles;
    if (articles.RePos(m_selection[0]) >= 0) {
      const auto* a = static_cast<const uint8_t*>(articles.GetBuffer());
      code->setText(ToQString(ChampTexte(a, CArticle::kCodeArt, CArticle::kCodeArtSize)));
      designation->setText(ToQString(ChampTexte(a, CArticle::kDesignation, CArticle::kDesignationSize)));
    }
  }
  auto* operation = new QHBoxLayout;
  m_assemblage = Named(new QRadioButton(QText(kAssemblageDlg)), IDC_ASSEMBLAGE);
  m_desassemblage = Named(new QRadioButton(QText(kDesassemblageDlg)), IDC_DESASSEMBLAGE);
  operation->addWidget(m_assemblage);
  operation->addWidget(m_desassemblage);
  operation->addStretch();
  layout->addLayout(operation);
  auto* champs = new QGridLayout;
  const int ids[5] = {IDC_DEPOT, IDC_LIBELLE_DEPOT, IDC_QUANTITE, IDC_DATE, IDC_COMMENTAIRE};
  m_champs = std::make_unique<champs_lot::ChampsAssemblage>(*champs, ids, m_depot);
  layout->addLayout(champs);
  m_controle = Named(new QCheckBox(QText(kControleComposantsDlg)), IDC_CONTROLE);
  layout->addWidget(m_controle);
  auto* boutons = new QHBoxLayout;
  m_ok = Named(new QPushButton(QStringLiteral("OK")), IDC_OK);
  auto* annuler = Named(new QPushButton(QText(kAnnulerDlg)), IDC_ANNULER);
  auto* aide = Named(new QPushButton(QText(kAideDlg)), IDC_AIDE);
  m_ok->setDefault(true);
  boutons->addStretch();
  boutons->addWidget(m_ok);
  boutons->addWidget(annuler);
  boutons->addWidget(aide);
  layout->addLayout(boutons);

  m_assemblage->setChecked(true);
  m_controle->setChecked(ERegKey("Assemblage")["Controle"].Get(0u) != 0);
  m_ok->setEnabled(false);
  connect(m_champs->quantite, &QLineEdit::textChanged, this,
          [this](const QString& texte) { m_ok->setEnabled(CWizAssemblage::LireQuantite(texte) != 0); });
  connect(m_assemblage, &QRadioButton::clicked, this, [this] { m_controle->setText(QText(kControleComposantsDlg)); });
  connect(m_desassemblage, &QRadioButton::clicked, this, [this] { m_controle->setText(QText(kControleComposesDlg)); });
  connect(m_ok, &QPushButton::clicked, this, &CAssemblageDlg::accept);
  connect(annuler, &QPushButton::clicked, this, &QDialog::reject);
  // The dialog's topic, as the wizard pages ask for theirs.
  connect(aide, &QPushButton::clicked, this, [] { RequestHelp(HelpTopicOfTemplate(IDD)); });
}

CAssemblageDlg::~CAssemblageDlg() = default;

void CAssemblageDlg::accept() {
  const double quantite = CWizAssemblage::LireQuantite(m_champs->quantite->text());
  if (quantite == 0) return;
  m_depot = champs_lot::DepotChoisi(*m_champs->depots, m_depot);
  const EDate date = m_champs->Date();
  if (!CDepot::CheckDatePiece(this, m_depot, date, true)) return;
  if (EAppServices::ShowTaskMessage(this, Text(kConfirmerDlg), EAppServices::kTaskButtonYes | EAppServices::kTaskButtonNo,
                                    FromQString(windowTitle()), EAppServices::kTaskIconInformation,
                                    EAppServices::kIdNo) != EAppServices::kIdYes)
    return;
  CAssemblage::Parametres p;
  p.assemblage = m_assemblage->isChecked();
  p.quantite = quantite;
  p.date = date;
  p.commentaire = FromQString(m_champs->commentaire->text());
  p.depot = m_depot;
  CArticle articles;
  m_count = CWizAssemblage::Traiter(this, p, m_controle->isChecked(), articles, &m_selection, m_ouvrirReappro,
                                    m_ouvrirEntree);
  if (m_controle->isChecked() && m_count == 0) {
    reject();
    return;
  }
  QDialog::accept();
}
