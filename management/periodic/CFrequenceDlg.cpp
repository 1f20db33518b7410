#include "management/periodic/CFrequenceDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>
#include <cstring>

#include "business/catalogue/RecordBytes.h"
#include "data/EAppServices.h"
#include "framework/qt/QtText.h"
#include "management/periodic/PeriodiqueTextes.h"

namespace {

using FD = CFactPeriode;

QString TexteFD(const char* text) { return ToQString(Chaine(text)); }

template <class W>
W* NommeFD(W* widget, int id) {
  widget->setObjectName(QStringLiteral("ctl%1").arg(id));
  return widget;
}

struct FrequenceTextes {
  const char* titre;
  const char* explication;
};

FrequenceTextes TextesFrequence(uint8_t frequence) {
  switch (frequence) {
    case FD::hebdomadaire:
      return {"Facturation hebdomadaire",
              "Indiquez ci-dessous les jours pour lesquels vous souhaitez générer une facture hebdomadaire"};
    case FD::mensuelle:
      return {"Facturation mensuelle", "Indiquez ci-dessous les paramètres pour la génération d'une facture mensuelle."};
    case FD::bimestrielle:
      return {"Facturation bimestrielle",
              "Indiquez ci-dessous les paramètres pour la génération d'une facture bimestrielle."};
    case FD::trimestrielle:
      return {"Facturation trimestrielle",
              "Indiquez ci-dessous les paramètres pour la génération d'une facture trimestrielle."};
    case FD::semestrielle:
      return {"Facturation semestrielle",
              "Indiquez ci-dessous les paramètres pour la génération d'une facture semestrielle."};
    default:
      return {"Facturation annuelle", "Indiquez ci-dessous les paramètres pour la génération d'une facture annuelle."};
  }
}

// The last month of the period a frequency counts (0-based); 0 for the
// weekly and monthly ones.
int DernierMoisPeriode(uint8_t frequence) {
  switch (frequence) {
    case FD::bimestrielle: return 1;
    case FD::trimestrielle: return 2;
    case FD::semestrielle: return 5;
    case FD::annuelle: return 11;
    default: return 0;
  }
}

constexpr const char* kOrdinauxFrequence[] = {"Premier", "Deuxième", "Troisième", "Quatrième", "Dernier"};
constexpr const char* kMoisFrequence[] = {"Premier mois",  "Deuxième mois", "Troisième mois", "Quatrième mois",
                                          "Cinquième mois", "Sixième mois",  "Septième mois",  "Huitième mois",
                                          "Neuvième mois",  "Dixième mois",  "Onzième mois",   "Douzième mois"};
// The weekly check boxes, Monday first: day of week (0 Sunday), id, text.
struct CocheJour {
  int jour;
  int id;
  const char* texte;
};
constexpr CocheJour kCochesJours[] = {
    {1, CFrequenceDlg::IDC_LUNDI, "&Lundi"},       {2, CFrequenceDlg::IDC_MARDI, "&Mardi"},
    {3, CFrequenceDlg::IDC_MERCREDI, "Mer&credi"}, {4, CFrequenceDlg::IDC_JEUDI, "&Jeudi"},
    {5, CFrequenceDlg::IDC_VENDREDI, "&Vendredi"}, {6, CFrequenceDlg::IDC_SAMEDI, "&Samedi"},
    {0, CFrequenceDlg::IDC_DIMANCHE, "&Dimanche"},
};

}  // namespace

std::unique_ptr<CFrequenceDlg> CFrequenceDlg::Creer(uint8_t* record, bool nouveau, QWidget* parent) {
  switch (record[FD::kPeriodicite]) {
    case FD::hebdomadaire: return std::make_unique<CFrequenceHebdo>(record, nouveau, parent);
    case FD::mensuelle: return std::make_unique<CFrequenceMensuelle>(record, nouveau, parent);
    case FD::bimestrielle: return std::make_unique<CFrequenceBimestrielle>(record, nouveau, parent);
    case FD::trimestrielle: return std::make_unique<CFrequenceTrimestrielle>(record, nouveau, parent);
    case FD::semestrielle: return std::make_unique<CFrequenceSemestrielle>(record, nouveau, parent);
    case FD::annuelle: return std::make_unique<CFrequenceAnnuelle>(record, nouveau, parent);
    default: return nullptr;
  }
}

void CFrequenceDlg::Appliquer(uint8_t* record, bool nouveau) {
  const uint8_t frequence = record[FD::kPeriodicite];
  const int dernier = DernierMoisPeriode(frequence);
  if (record[FD::kMoisPeriode] > dernier) record[FD::kMoisPeriode] = static_cast<uint8_t>(dernier);
  if (nouveau) RecordPut(record, FD::kDateDerniere, EDate());
  // The dates come from the schedule table alone.
  CFactPeriode calcul;
  std::memcpy(calcul.GetBuffer(), record, FD::kStoredSize);
  calcul.CalculerProchaineDate(false);
  std::memcpy(record, calcul.GetBuffer(), FD::kStoredSize);
  if (frequence == FD::hebdomadaire) {
    record[FD::kMoisPeriode] = 0;
    record[FD::kRang] = 0;
    record[FD::kJourSemaine] = 0;
  } else if (frequence == FD::mensuelle) {
    record[FD::kMoisPeriode] = 0;
  }
}

CFrequenceDlg::CFrequenceDlg(uint8_t frequence, unsigned templateId, uint8_t* record, bool nouveau, QWidget* parent)
    : GDialog(templateId, parent), m_frequence(frequence), m_record(record), m_nouveau(nouveau) {
  std::memcpy(m_copie.data(), record, m_copie.size());
  Construire();
}

void CFrequenceDlg::Construire() {
  const FrequenceTextes textes = TextesFrequence(m_frequence);
  const bool mensuel = m_frequence == FD::mensuelle;
  setWindowTitle(TexteFD(textes.titre));
  auto* layout = new QVBoxLayout(this);
  auto* entete = new QHBoxLayout;
  auto* icone = new QLabel(this);
  icone->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
  entete->addWidget(icone, 0, Qt::AlignTop);
  auto* explication = NommeFD(new QLabel(TexteFD(textes.explication), this), IDC_TEXTE);
  explication->setWordWrap(true);
  explication->setMinimumWidth(360);
  entete->addWidget(explication, 1);
  layout->addLayout(entete);

  if (m_frequence == FD::hebdomadaire) {
    auto* grille = new QGridLayout;
    int i = 0;
    for (const CocheJour& c : kCochesJours) {
      auto* coche = NommeFD(new QCheckBox(TexteFD(c.texte), this), c.id);
      m_jours[static_cast<size_t>(c.jour)] = coche;
      grille->addWidget(coche, i / 4, i % 4);
      connect(coche, &QCheckBox::toggled, this, [this] { Modifie(); });
      ++i;
    }
    layout->addLayout(grille);
  } else {
    auto* grille = new QGridLayout;
    m_modeRang = NommeFD(new QRadioButton(TexteFD("&Le"), this), mensuel ? IDC_LE_MENSUEL : IDC_LE);
    m_rang = NommeFD(new QComboBox(this), mensuel ? IDC_RANG_MENSUEL : IDC_RANG);
    for (const char* o : kOrdinauxFrequence) m_rang->addItem(TexteFD(o));
    m_jourSemaine = NommeFD(new QComboBox(this), IDC_JOUR_SEMAINE);
    m_jourSemaine->addItem(TexteFD("Jour"));
    const QLocale locale;
    for (int d = 1; d <= 7; ++d) m_jourSemaine->addItem(locale.dayName(d));
    m_modeJourFixe = NommeFD(new QRadioButton(TexteFD("L&e"), this), mensuel ? IDC_JOUR_FIXE_MODE_MENSUEL : IDC_JOUR_FIXE_MODE);
    m_jour = NommeFD(new QLineEdit(this), IDC_JOUR);
    m_jour->setValidator(new QIntValidator(0, 99, m_jour));
    m_jour->setMaxLength(2);
    m_jour->setMaximumWidth(48);
    m_libelleJour = NommeFD(new QLabel(TexteFD("(jour du mois)"), this), mensuel ? IDC_LIBELLE_JOUR_MENSUEL : IDC_LIBELLE_JOUR);
    grille->addWidget(m_modeRang, 0, 0);
    grille->addWidget(m_rang, 0, 1);
    grille->addWidget(m_jourSemaine, 0, 2);
    if (mensuel) grille->addWidget(NommeFD(new QLabel(TexteFD("du mois"), this), IDC_DU_MOIS), 0, 3);
    grille->addWidget(m_modeJourFixe, 1, 0);
    grille->addWidget(m_jour, 1, 1);
    grille->addWidget(m_libelleJour, 1, 2, 1, 2);
    layout->addLayout(grille);
    connect(m_modeRang, &QRadioButton::clicked, this, &CFrequenceDlg::OnModeRang);
    connect(m_modeJourFixe, &QRadioButton::clicked, this, &CFrequenceDlg::OnModeJourFixe);
    connect(m_rang, &QComboBox::currentIndexChanged, this, [this] { Modifie(); });
    connect(m_jourSemaine, &QComboBox::currentIndexChanged, this, [this] { Modifie(); });
    connect(m_jour, &QLineEdit::textEdited, this, [this] { Modifie(); });

    if (m_frequence == FD::bimestrielle || m_frequence == FD::trimestrielle) {
      auto* mois = new QHBoxLayout;
      const int ids[] = {IDC_MOIS1, IDC_MOIS2, IDC_MOIS3};
      const char* noms[] = {"&Premier mois", "&Deuxième mois", "&Troisième mois"};
      for (int i = 0; i <= DernierMoisPeriode(m_frequence); ++i) {
        m_moisRadios[static_cast<size_t>(i)] = NommeFD(new QRadioButton(TexteFD(noms[i]), this), ids[i]);
        mois->addWidget(m_moisRadios[static_cast<size_t>(i)]);
        connect(m_moisRadios[static_cast<size_t>(i)], &QRadioButton::clicked, this, [this, i] {
          m_copie[FD::kMoisPeriode] = static_cast<uint8_t>(i);
          Modifie();
        });
      }
      mois->addStretch(1);
      layout->addLayout(mois);
    } else if (m_frequence == FD::semestrielle || m_frequence == FD::annuelle) {
      m_moisCombo = NommeFD(new QComboBox(this), IDC_MOIS_COMBO);
      for (int i = 0; i <= DernierMoisPeriode(m_frequence); ++i) m_moisCombo->addItem(TexteFD(kMoisFrequence[i]));
      layout->addWidget(m_moisCombo);
      connect(m_moisCombo, &QComboBox::currentIndexChanged, this, [this] { Modifie(); });
    }
  }

  auto* boutons = new QDialogButtonBox(this);
  QPushButton* ok = boutons->addButton(TexteFD("OK"), QDialogButtonBox::AcceptRole);
  ok->setObjectName(QStringLiteral("ctl1"));
  ok->setDefault(true);
  QPushButton* annuler = boutons->addButton(TexteFD("Annuler"), QDialogButtonBox::RejectRole);
  annuler->setObjectName(QStringLiteral("ctl2"));
  layout->addWidget(boutons);
  connect(boutons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(boutons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

bool CFrequenceDlg::OnInitDialog() {
  GDialog::OnInitDialog();
  uint8_t* r = m_copie.data();
  if ((m_frequence == FD::bimestrielle || m_frequence == FD::trimestrielle) && r[FD::kRang] == 0) r[FD::kRang] = 1;
  if (m_frequence == FD::semestrielle && r[FD::kMoisPeriode] > DernierMoisPeriode(m_frequence)) r[FD::kMoisPeriode] = 0;
  if (r[FD::kMoisPeriode] > DernierMoisPeriode(m_frequence)) r[FD::kMoisPeriode] = static_cast<uint8_t>(DernierMoisPeriode(m_frequence));
  const QSignalBlocker b1(m_rang), b2(m_jourSemaine), b3(m_moisCombo);
  if (m_frequence == FD::hebdomadaire) {
    for (int d = 0; d < 7; ++d) {
      const QSignalBlocker b(m_jours[static_cast<size_t>(d)]);
      m_jours[static_cast<size_t>(d)]->setChecked(r[FD::kJoursSemaine + d] != 0);
    }
  } else {
    const bool jourFixe = r[FD::kJourFixe] != 0;
    m_modeJourFixe->setChecked(jourFixe);
    m_modeRang->setChecked(!jourFixe);
    const int rang = r[FD::kRang];
    m_rang->setCurrentIndex(rang >= 1 && rang <= FD::kRangDernier ? rang - 1 : (jourFixe ? -1 : 0));
    m_jourSemaine->setCurrentIndex(r[FD::kJourSemaine] <= 7 ? r[FD::kJourSemaine] : 0);
    m_jour->setText(jourFixe ? QString::number(r[FD::kJourFixe]) : QString());
    if (m_moisCombo) m_moisCombo->setCurrentIndex(r[FD::kMoisPeriode]);
    for (int i = 0; i < 3; ++i)
      if (QRadioButton* radio = m_moisRadios[static_cast<size_t>(i)]) radio->setChecked(r[FD::kMoisPeriode] == i);
    Activer();
  }
  m_modifie = false;
  return true;
}

void CFrequenceDlg::Activer() {
  const bool jourFixe = m_modeJourFixe->isChecked();
  m_rang->setEnabled(!jourFixe);
  m_jourSemaine->setEnabled(!jourFixe);
  m_jour->setEnabled(jourFixe);
  m_libelleJour->setEnabled(jourFixe);
}

void CFrequenceDlg::OnModeRang() {
  m_modeRang->setChecked(true);
  uint8_t* r = m_copie.data();
  // A rank the combo can show: the first, when the day of the month had
  // none.
  if (r[FD::kRang] < 1 || r[FD::kRang] > FD::kRangDernier) r[FD::kRang] = 1;
  r[FD::kJourFixe] = 0;
  {
    const QSignalBlocker b1(m_rang), b2(m_jourSemaine);
    m_rang->setCurrentIndex(r[FD::kRang] - 1);
    m_jourSemaine->setCurrentIndex(r[FD::kJourSemaine] <= 7 ? r[FD::kJourSemaine] : 0);
  }
  m_jour->clear();
  Modifie();
  Activer();
}

void CFrequenceDlg::OnModeJourFixe() {
  m_modeJourFixe->setChecked(true);
  m_copie[FD::kRang] = FD::kRangJourFixe;
  Modifie();
  Activer();
}

void CFrequenceDlg::LireControles() {
  uint8_t* r = m_copie.data();
  if (m_frequence == FD::hebdomadaire) {
    for (int d = 0; d < 7; ++d) r[FD::kJoursSemaine + d] = m_jours[static_cast<size_t>(d)]->isChecked() ? 1 : 0;
    return;
  }
  if (m_modeJourFixe->isChecked()) {
    r[FD::kRang] = FD::kRangJourFixe;
    r[FD::kJourFixe] = static_cast<uint8_t>(std::min(m_jour->text().toInt(), 255));
  } else {
    r[FD::kRang] = static_cast<uint8_t>(std::max(m_rang->currentIndex(), 0) + 1);
    r[FD::kJourSemaine] = static_cast<uint8_t>(std::max(m_jourSemaine->currentIndex(), 0));
    r[FD::kJourFixe] = 0;
  }
  if (m_moisCombo) r[FD::kMoisPeriode] = static_cast<uint8_t>(std::max(m_moisCombo->currentIndex(), 0));
}

void CFrequenceDlg::OnOK() {
  if (m_frequence != FD::hebdomadaire && m_modeJourFixe->isChecked()) {
    const int jour = m_jour->text().toInt();
    if (jour < 1 || jour > 31) {
      EAppServices::ShowTaskMessage(this, TextePeriodique(kJourInvalide), EAppServices::kTaskButtonOk, Chaine(),
                                    EAppServices::kTaskIconError, 0);
      if (m_frequence != FD::mensuelle) m_jour->setFocus();
      return;
    }
  }
  LireControles();
  Appliquer(m_copie.data(), m_nouveau);
  std::memcpy(m_record, m_copie.data(), m_copie.size());
  GDialog::OnOK();
}
