#include "reports/documents/EcoParticipationExport.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QString>
#include <cmath>
#include <cstring>

#include "base/NativePath.h"
#include "data/Rounding.h"
#include "dict/EcoMobilier.h"
#include "framework/qt/QtText.h"
#include "reports/documents/DocumentsText.h"

namespace eco_export {

namespace {

namespace E = dict::EcoMobilier;

constexpr unsigned kEnTeteEcoMobilier = 47917, kEnTeteValdelia = 47920;
constexpr unsigned kDossierAbsent = 47922;  // "Le dossier du fichier n'existe pas."

Chaine TexteEco(const uint8_t* eco, const DFieldLayout& field) {
  return Chaine(reinterpret_cast<const char*>(eco + field.offset), field.width, true);
}

double DoubleEco(const uint8_t* eco, const DFieldLayout& field) {
  double value = 0;
  std::memcpy(&value, eco + field.offset, sizeof value);
  return value;
}

// Rounded to 3 decimals, half away from zero.
double Arrondi3(double value) {
  RoundToDecimals(value, 3);
  return value;
}

}  // namespace

Chaine EnTete(int layout) { return TexteDocuments(layout == kEcoMobilier ? kEnTeteEcoMobilier : kEnTeteValdelia); }

Chaine Nombre(double value, bool virgule) {
  if (value == 0) value = 0;  // no "-0"
  Chaine text;
  text.SetDouble(value, -1);
  if (virgule) text.ReplaceFirstChar('.', ',');
  return text;
}

Chaine Champ(const Chaine& text) {
  Chaine field = text;
  for (char c : {';', '"', '\r', '\n'}) field.ReplaceChar(c, ' ');
  return field;
}

void AddLigneEcoMobilier(const Chaine& article, const uint8_t* eco, Chaine& text) {
  const Chaine code = TexteEco(eco, E::CodeEcoMobilier);
  text += Champ(code);
  text += ';';
  text += Nombre(DoubleEco(eco, E::NbUnites));
  text += ';';
  const double tonnage = Arrondi3(DoubleEco(eco, E::Tonnage));
  if (tonnage != 0) text += Nombre(tonnage, true);
  text += ';';
  if (!article.IsEmpty()) {
    // The code between quotes, its own quotes doubled, and no separator
    // or line break for a reader that splits before it unquotes.
    Chaine reference = article;
    for (char c : {';', '\r', '\n'}) reference.ReplaceChar(c, ' ');
    reference.Replace("\"", "\"\"");
    text += '"';
    text += reference;
    text += '"';
  }
  text += ';';
  if (code == kCodeMontantUnitaire) text += Nombre(DoubleEco(eco, E::MontantBareme));
  text += "\r\n";
}

void AddLigneValdelia(const uint8_t* eco, Chaine& text) {
  const double unites = DoubleEco(eco, E::NbUnites);
  const double tonnage = DoubleEco(eco, E::Tonnage);
  text += Champ(TexteEco(eco, E::StatutProducteur));
  text += ";PRO;VALDELIA;";
  for (const DFieldLayout* field : {&E::CategorieDecret, &E::FonctionDecret, &E::Produit, &E::MateriauMajoritaire}) {
    text += Champ(TexteEco(eco, *field));
    text += ';';
  }
  if (unites > 0) {
    Chaine entier;
    entier.Format("%.0f", std::trunc(unites));
    text += entier;
  }
  text += ';';
  // No unit weight without units: the division has no result.
  if (unites != 0) text += Nombre(Arrondi3(tonnage / unites * 1000), true);
  text += ";0;0;";
  text += Champ(TexteEco(eco, E::FamilleValdelia));
  text += "\r\n";
}

bool EcrireFichier(const Chaine& path, const Chaine& text, Chaine& error) {
  const QString name = QString::fromStdString(ToNativePath(path));
  if (!QFileInfo(name).absoluteDir().exists()) {
    error = TexteDocuments(kDossierAbsent);
    return false;
  }
  QSaveFile file(name);
  // A folder the program may not write to is refused rather than written
  // over in place.
  file.setDirectWriteFallback(false);
  const qint64 length = text.GetLength();
  // Unbuffered: a write cut short is seen at the write, not lost in a
  // buffer flushed by the commit.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || file.write(text.GetString(), length) != length ||
      !file.commit()) {
    error = FromQString(file.errorString());
    file.cancelWriting();
    return false;
  }
  return true;
}

}  // namespace eco_export
