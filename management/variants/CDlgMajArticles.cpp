#include "management/variants/CDlgMajArticles.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

#include "base/StringText.h"
#include "framework/qt/QtText.h"

CDlgMajArticles::CDlgMajArticles(const Chaine& code, MarquesArtMaster& marques, QWidget* parent)
    : GDialog(IDD, parent), m_marques(marques), m_titre(new QLabel(this)) {
  setWindowTitle(ToQString(Texte(IDD)));
  auto* principal = new QVBoxLayout(this);
  Chaine titre;
  titre.Format(Texte(IDC_TITRE).GetString(), code.GetString());
  m_titre->setText(ToQString(titre));
  m_titre->setObjectName(QStringLiteral("ctl%1").arg(IDC_TITRE));
  principal->addWidget(m_titre);
  auto* consigne = new QLabel(ToQString(Texte(IDC_CONSIGNE)), this);
  consigne->setObjectName(QStringLiteral("ctl%1").arg(IDC_CONSIGNE));
  consigne->setWordWrap(true);
  principal->addWidget(consigne);
  const struct {
    MarquesArtMaster::Marque marque;
    int id;
    const char16_t* texte;
  } cases[] = {
      {MarquesArtMaster::designation, IDC_DESIGNATION, u"&Désignation"},
      {MarquesArtMaster::localisation, IDC_LOCALISATION, u"&Localisation"},
      {MarquesArtMaster::collection, IDC_COLLECTION, u"&Collection"},
      {MarquesArtMaster::infos, IDC_INFOS, u"&Infos"},
      {MarquesArtMaster::image, IDC_IMAGE, u"&Image"},
      {MarquesArtMaster::vignette, IDC_VIGNETTE, u"&Vignette"},
      {MarquesArtMaster::description, IDC_DESCRIPTION, u"D&escription longue"},
      {MarquesArtMaster::imageWeb, IDC_IMAGE_WEB, u"Image Web"},
      {MarquesArtMaster::descriptionWeb, IDC_DESCRIPTION_WEB, u"Description Web"},
  };
  for (const auto& c : cases) {
    auto* box = new QCheckBox(QString::fromUtf16(c.texte), this);
    box->setObjectName(QStringLiteral("ctl%1").arg(c.id));
    // Only what changed can be copied.
    box->setChecked(m_marques[c.marque] != 0);
    box->setEnabled(m_marques[c.marque] != 0);
    m_cases[c.marque] = box;
    principal->addWidget(box);
  }
  auto* boutons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(boutons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(boutons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  principal->addWidget(boutons);
}

void CDlgMajArticles::OnOK() {
  bool coche = false;
  for (int i = 0; i < MarquesArtMaster::kNbCases; ++i) {
    const auto marque = static_cast<MarquesArtMaster::Marque>(i);
    m_marques[marque] = m_cases[i]->isChecked() ? 1 : 0;
    coche = coche || m_cases[i]->isChecked();
  }
  if (coche)
    QDialog::accept();
  else
    OnCancel();
}
