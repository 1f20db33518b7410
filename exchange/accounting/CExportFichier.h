#pragma once
// CExportFichier: what the package writers share: their file, written
// whole or not at all through a text sink, and the pieces of their lines
// (texts cut and padded to a width, numbers with a fixed count of
// decimals and '.' as the decimal mark, whatever the locale, dates by
// pattern). A text field never carries what would forge another field or
// line: control characters become blanks, and so does the format's
// separator in an unquoted field; a double quote in a quoted field is
// doubled. User-interface thread.
#include <cstdint>
#include <string>
#include <string_view>

#include "business/accounting/CExportComptaExpert.h"
#include "framework/quenti/ETextSink.h"

class CExportFichier : public CExportComptaExpert {
 public:
  // Opens the file (its temporary); on failure the last error is 3.
  explicit CExportFichier(const Chaine& chemin);
  bool Ouvert() const { return m_sink.IsOpen(); }

  // Ends the file (TerminerFichier), then completes it under its name.
  bool Terminer() final;
  Chaine RaisonEchec() const override;

 protected:
  // What the format writes at the end of its file; nothing by default.
  virtual void TerminerFichier() {}
  // The line being built, then written with its CR LF.
  std::string& Ligne() { return m_ligne; }
  bool EcrireLigne();
  // Today's date, for the entries without a due date.
  const EDate& Aujourdhui() const { return m_aujourdhui; }
  const EDate& Echeance(const EcritureExport& e) const { return e.echeance.IsValid() ? e.echeance : m_aujourdhui; }

  // Pieces of the line. `separateur` is the format's field separator, 0
  // for a quoted or fixed-width field.
  // %s, or %.Ns with `max`.
  void TexteC(const char* texte, size_t max = SIZE_MAX, char separateur = 0);
  // %-N.Ns: left-aligned in `largeur`, filled with blanks, cut; with
  // `auMoins1` (%-1.Ns) at most `largeur` and at least one character.
  void GaucheC(const char* texte, size_t largeur, char separateur = 0, size_t taille = SIZE_MAX);
  void AuMoinsUnC(const char* texte, size_t max, char separateur);
  // %.Ns of a field of a format whose separator is a blank: a blank
  // inside becomes '_', so that the field stays one.
  void SansBlanc(const char* texte, size_t max);
  // "%s" between double quotes, a double quote inside doubled.
  void GuillemetsC(const char* texte, size_t max = SIZE_MAX);
  // The same for a field of a record, never read beyond its array.
  template <size_t N>
  void Texte(const char (&t)[N], size_t max = N, char separateur = 0) {
    TexteC(static_cast<const char*>(t), max < N ? max : N, separateur);
  }
  template <size_t N>
  void Gauche(const char (&t)[N], size_t largeur, char separateur = 0) {
    GaucheC(static_cast<const char*>(t), largeur, separateur, N);
  }
  template <size_t N>
  void AuMoinsUn(const char (&t)[N], size_t max, char separateur) {
    AuMoinsUnC(static_cast<const char*>(t), max < N ? max : N, separateur);
  }
  template <size_t N>
  void EntreGuillemets(const char (&t)[N]) {
    GuillemetsC(static_cast<const char*>(t), N);
  }
  // %N.Pf: `decimales` decimals, right-aligned in `largeur` (0: none).
  void Nombre(double valeur, int decimales, size_t largeur = 0);
  // %0N.Pf: the same, filled with zeros after the sign.
  void NombreZeros(double valeur, int decimales, size_t largeur);
  // %lu, or %0Nlu with `largeur`.
  void Entier(uint64_t valeur, size_t largeur = 0);
  void Caractere(char c) { m_ligne.push_back(c); }
  void Litteral(std::string_view texte) { m_ligne.append(texte); }
  // "ddMMyy", "ddMMyyyy", "yyyyMMdd", and the date library's standard
  // short form in the dossier's formats (empty for the empty date).
  void DateJJMMAA(const EDate& d);
  void DateJJMMAAAA(const EDate& d);
  void DateAAAAMMJJ(const EDate& d);
  void DateCourte(const EDate& d);
  // "dd/MM/yyyy" and "MM/yyyy".
  void DateJJMMAAAABarres(const EDate& d);
  void DateMMAAAA(const EDate& d);
  // A character of a fixed place: a control character (the zero of an
  // empty text among them) is a blank.
  void CaractereFixe(char c) { m_ligne.push_back(static_cast<unsigned char>(c) < 0x20 || c == 0x7F ? ' ' : c); }

  // The sense of an entry: a credit when its credit is not 0.
  static bool Credit(const EcritureExport& e) { return e.credit != 0; }
  static double Montant(const EcritureExport& e) { return Credit(e) ? e.credit : e.debit; }

 private:
  void Propre(const char* texte, size_t n, char separateur);
  void DeuxChiffres(int valeur);

  ETextSink m_sink;
  std::string m_ligne;
  EDate m_aujourdhui;
};
