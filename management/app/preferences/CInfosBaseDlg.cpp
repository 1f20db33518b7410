#include "management/app/preferences/CInfosBaseDlg.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "data/EAppServices.h"
#include "dict/Article.h"
#include "dict/Client.h"
#include "dict/Famille.h"
#include "dict/Fourn.h"
#include "dict/GEcheance.h"
#include "dict/Ligne.h"
#include "dict/Paiement.h"
#include "dict/Piece.h"
#include "dict/Representant.h"
#include "dict/Villes.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/orvasse/EDbEngine.h"
#include "framework/orvasse/ESchema.h"
#include "framework/qt/QtText.h"
#include "management/app/preferences/CNewPrefPage.h"

namespace {

// The count and the format are cut to these lengths; the name, the
// dictionary's own header, shows whole.
constexpr int kLongueurNombre = 10, kLongueurFormat = 2;
// Rows the register program fills.
constexpr size_t kLignesCaisse = 7;

}  // namespace

const std::array<CInfosBaseDlg::Ligne, 10>& CInfosBaseDlg::Lignes() {
  static const std::array<Ligne, 10> kLignes = {{
      {static_cast<int>(dict::Article::kTableId), 25840, 25841, 25842},
      {static_cast<int>(dict::Client::kTableId), 25843, 25844, 25845},
      {static_cast<int>(dict::Piece::kTableId), 25846, 25847, 25848},
      {static_cast<int>(dict::Ligne::kTableId), 25849, 25850, 25851},
      {static_cast<int>(dict::Famille::kTableId), 25852, 25853, 25854},
      {static_cast<int>(dict::Representant::kTableId), 25855, 25856, 25857},
      {static_cast<int>(dict::Villes::kTableId), 25858, 25859, 25860},
      {static_cast<int>(dict::GEcheance::kTableId), 25861, 25862, 25863},
      {static_cast<int>(dict::Fourn::kTableId), 25864, 25865, 25866},
      {static_cast<int>(dict::Paiement::kTableId), 25867, 25868, 25869},
  }};
  return kLignes;
}

CInfosBaseDlg::CInfosBaseDlg(QWidget* parent) : GDialog(IDD, parent) {
  setWindowTitle(PrefText(IDS_TITRE));
  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel(PrefText(IDS_NOM)), 0, 0);
  grid->addWidget(new QLabel(PrefText(IDS_NOMBRE)), 0, 1);
  grid->addWidget(new QLabel(PrefText(IDS_FORMAT)), 0, 2);
  auto label = [this](int id) {
    auto* l = new QLabel(QStringLiteral("-"), this);
    l->setObjectName(QStringLiteral("ctl%1").arg(id));
    return l;
  };
  int row = 1;
  for (const Ligne& ligne : Lignes()) {
    grid->addWidget(label(ligne.nom), row, 0);
    grid->addWidget(label(ligne.nombre), row, 1);
    grid->addWidget(label(ligne.format), row, 2);
    ++row;
  }
  grid->addWidget(new QLabel(PrefText(IDS_VERSION)), row, 0, 1, 2);
  grid->addWidget(label(IDC_VERSION), row++, 2);
  auto* buttons = new QDialogButtonBox;
  QPushButton* fermer = buttons->addButton(PrefText(IDS_FERMER), QDialogButtonBox::AcceptRole);
  fermer->setObjectName(QStringLiteral("ctl1"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  grid->addWidget(buttons, row, 0, 1, 3);
}

QLabel* CInfosBaseDlg::Label(int id) const { return findChild<QLabel*>(QStringLiteral("ctl%1").arg(id)); }

QString CInfosBaseDlg::GetTexte(int id) const {
  const QLabel* label = Label(id);
  return label ? label->text() : QString();
}

bool CInfosBaseDlg::OnInitDialog() {
  ESchema* schema = ESchema::GetCurrent();
  if (!schema || !schema->IsOpen()) return true;
  const EAppServices* app = EAppServices::Get();
  const size_t rows = app && app->IsFrontOffice() ? kLignesCaisse : Lignes().size();
  for (size_t i = 0; i < rows; ++i) {
    const Ligne& ligne = Lignes()[i];
    DRubricTable* rubric = schema->GetRubric(ligne.table);
    if (!rubric) continue;
    // A table without a header of its own shows its name.
    const Chaine& header = rubric->GetHeader().IsEmpty() ? rubric->GetName() : rubric->GetHeader();
    Label(ligne.nom)->setText(ToQString(header));
    EDataTable table(ligne.table, schema);
    const long count = table.GetNbTotalDatas(true);
    Label(ligne.nombre)->setText(QString::number(std::max(count, 0L)).left(kLongueurNombre));
    if (EDbDatabase* database = schema->GetDatabase()) {
      const int format = database->FileFormat();
      Label(ligne.format)->setText(format >= 0 ? QString::number(format).left(kLongueurFormat) : QString());
      if (i == 0) {
        int major = 0, minor = 0;
        if (database->EngineVersion(major, minor))
          Label(IDC_VERSION)->setText(QStringLiteral("%1.%2").arg(major).arg(minor));
      }
    }
  }
  return true;
}
