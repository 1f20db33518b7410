#pragma once
// CInfosBaseDlg: "Infos. Base de données": the version of the database
// engine and, for ten main tables of the open dossier, the table's name
// (its dictionary header, whole),
// its number of records and the format version of its data. Changes
// nothing. In the register program rows 8 to 10 keep their template texts.
#include <array>

#include "ui/GDialog.h"

class QLabel;

class CInfosBaseDlg : public GDialog {
 public:
  enum { IDD = 4053, IDC_VERSION = 26762, IDS_TITRE = 64945, IDS_NOM = 64946, IDS_NOMBRE = 64947,
         IDS_FORMAT = 64948, IDS_VERSION = 64949, IDS_FERMER = 64950 };
  struct Ligne {
    int table;
    int nom, nombre, format;
  };
  static const std::array<Ligne, 10>& Lignes();

  explicit CInfosBaseDlg(QWidget* parent = nullptr);
  // The text of control `id`.
  QString GetTexte(int id) const;

 protected:
  bool OnInitDialog() override;

 private:
  QLabel* Label(int id) const;
};
