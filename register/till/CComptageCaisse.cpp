#include "register/till/CComptageCaisse.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "data/EAppServices.h"
#include "data/Rounding.h"
#include "framework/qt/QtText.h"
#include "register/touch/CHoverButtonEx.h"
#include "register/touch/SkinImage.h"

namespace {

constexpr int kSkinBouton = 6595, kLargeurSkin = 120, kHauteurSkin = 30;
constexpr int kChiffresMax = 9;

// A value as the dossier shows amounts, with a point before the decimals.
QString Montant(double valeur, int decimales) {
  Chaine texte;
  texte.SetDouble(valeur, decimales);
  return ToQString(texte);
}

QString LibelleValeur(double valeur) {
  return valeur < 1 ? QStringLiteral("%1 c").arg(static_cast<int>(valeur * 100 + 0.5))
                    : QStringLiteral("%1 \u20AC").arg(static_cast<int>(valeur));
}

}  // namespace

const std::array<double, ModeleComptage::kLignes> ModeleComptage::kValeurs = {
    0.01, 0.02, 0.05, 0.10, 0.20, 0.50, 1, 2, 5, 10, 20, 50, 100, 200, 500};
const std::array<int, ModeleComptage::kLignes> CComptageCaisse::kEdits = {
    26367, 26018, 26369, 26370, 26371, 26372, 26373, 26374, 26375, 26376, 26377, 26378, 26379, 26380, 26381};
const std::array<int, ModeleComptage::kLignes> CComptageCaisse::kPlus = {
    26611, 26612, 26615, 26620, 26630, 28297, 28298, 28299, 28300, 28301, 28302, 28303, 28304, 28305, 28306};
const std::array<int, ModeleComptage::kLignes> CComptageCaisse::kMoins = {
    27320, 27321, 27322, 27323, 27324, 27325, 27326, 27327, 27328, 27329, 27330, 27331, 27332, 27333, 27334};

void ModeleComptage::Initialiser() {
  m_total = 0;
  m_comptes.fill(0);
}

int ModeleComptage::Lire(const Chaine& texte) {
  int valeur = 0, chiffres = 0;
  for (const char* c = texte.GetString(); *c && chiffres < kChiffresMax; ++c) {
    if (*c < '0' || *c > '9') continue;
    valeur = valeur * 10 + (*c - '0');
    ++chiffres;
  }
  return valeur;
}

void ModeleComptage::Ajouter(int ligne, int difference) {
  m_total += difference * kValeurs.at(ligne);
  RoundToDecimals(m_total, 2);
}

int ModeleComptage::Bouton(int ligne, bool plus, const Chaine& texte) {
  const int compte = Lire(texte);
  if (compte == 0 && !plus) return -1;
  const int nouveau = plus ? std::min(compte + 1, 999999999) : compte - 1;
  const int ancien = m_comptes.at(ligne);
  m_comptes.at(ligne) = nouveau;
  // The total follows what the row held before: a typed count the edit's
  // change already added is not added twice.
  Ajouter(ligne, nouveau - ancien);
  return nouveau;
}

void ModeleComptage::Saisie(int ligne, const Chaine& texte) {
  const int nouveau = Lire(texte);
  const int ancien = m_comptes.at(ligne);
  if (nouveau == ancien) return;
  m_comptes.at(ligne) = nouveau;
  Ajouter(ligne, nouveau - ancien);
}

CComptageCaisse::CComptageCaisse(const double* theorique, QWidget* parent)
    : GDialog(IDD, parent), m_modele(theorique ? *theorique : 0) {
  setWindowTitle(QStringLiteral("Comptage de caisse"));
  auto* principal = new QVBoxLayout(this);
  auto* colonnes = new QHBoxLayout;
  QGridLayout* grilles[2] = {new QGridLayout, new QGridLayout};
  const auto* validateur = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,9}")), this);
  for (int ligne = 0; ligne < ModeleComptage::kLignes; ++ligne) {
    QGridLayout* grille = grilles[ligne < ModeleComptage::kPieces ? 0 : 1];
    const int rang = ligne < ModeleComptage::kPieces ? ligne : ligne - ModeleComptage::kPieces;
    auto* plus = new CHoverButtonEx(this);
    plus->Create(LibelleValeur(ModeleComptage::kValeurs[ligne]), false,
                 QRect(0, 0, ligne < ModeleComptage::kPieces ? 60 : 100, 40), this, kPlus[ligne]);
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QStringLiteral("ctl%1").arg(kEdits[ligne]));
    edit->setValidator(validateur);
    edit->setAlignment(Qt::AlignRight);
    edit->setMinimumHeight(30);
    auto* moins = new CHoverButtonEx(this);
    moins->Create(QStringLiteral("-"), false, QRect(0, 0, 40, 40), this, kMoins[ligne]);
    for (CHoverButtonEx* bouton : {plus, moins}) {
      bouton->LoadSkin(kSkinBouton, kLargeurSkin, kHauteurSkin);
      bouton->SetDrawMode(touch_skin::kCentre);
      bouton->setFixedSize(bouton->size());  // the layout keeps the touch size
    }
    grille->addWidget(plus, rang, 0);
    grille->addWidget(edit, rang, 1);
    grille->addWidget(moins, rang, 2);
    m_plus[ligne] = plus;
    m_edits[ligne] = edit;
    m_moins[ligne] = moins;
    connect(plus, &QAbstractButton::clicked, this, [this, ligne] { OnBouton(ligne, true); });
    connect(moins, &QAbstractButton::clicked, this, [this, ligne] { OnBouton(ligne, false); });
    connect(edit, &QLineEdit::textChanged, this, [this, ligne](const QString& texte) {
      m_modele.Saisie(ligne, FromQString(texte));
      AfficherTotal();
    });
  }
  colonnes->addLayout(grilles[0]);
  colonnes->addSpacing(24);
  colonnes->addLayout(grilles[1]);
  principal->addLayout(colonnes);

  auto* totaux = new QGridLayout;
  totaux->addWidget(new QLabel(QStringLiteral("Total du comptage :"), this), 0, 0);
  m_total = new QLabel(this);
  m_total->setObjectName(QStringLiteral("ctl%1").arg(IDC_TOTAL));
  totaux->addWidget(m_total, 0, 1, Qt::AlignRight);
  totaux->addWidget(new QLabel(QStringLiteral("Total th\u00E9orique :"), this), 1, 0);
  m_texteTheorique = new QLabel(this);
  m_texteTheorique->setObjectName(QStringLiteral("ctl%1").arg(IDC_THEORIQUE));
  totaux->addWidget(m_texteTheorique, 1, 1, Qt::AlignRight);
  principal->addLayout(totaux);

  auto* boutons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  boutons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("ctl1"));
  boutons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("ctl2"));
  boutons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Annuler"));
  connect(boutons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(boutons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  principal->addWidget(boutons);
}

CComptageCaisse::~CComptageCaisse() = default;

bool CComptageCaisse::OnInitDialog() {
  m_texteTheorique->setText(Montant(m_modele.Theorique(), EAppServices::CurrentDecimals().amounts));
  m_modele.Initialiser();
  AfficherTotal();
  return GDialog::OnInitDialog();
}

void CComptageCaisse::OnBouton(int ligne, bool plus) {
  const int compte = m_modele.Bouton(ligne, plus, FromQString(m_edits[ligne]->text()));
  if (compte < 0) return;
  // The edit's change finds the count already stored.
  m_edits[ligne]->setText(QString::number(compte));
  AfficherTotal();
}

void CComptageCaisse::AfficherTotal() {
  if (m_total) m_total->setText(Montant(m_modele.Total(), EAppServices::CurrentDecimals().amounts));
}
