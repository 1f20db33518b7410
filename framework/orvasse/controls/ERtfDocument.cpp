#include "framework/orvasse/controls/ERtfDocument.h"

#include <QColor>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/CodePage.h"

namespace {

// Bounds of what the reader keeps of a document from outside.
constexpr int kMaxGroupes = 256;
constexpr int kMaxCouleurs = 256;
constexpr int kMaxDernierParametre = 1 << 20;

// --- writing ---------------------------------------------------------------

void EcrireTexte(const QString& texte, std::string& out) {
  static const char kHex[] = "0123456789abcdef";
  for (const QChar qc : texte) {
    const char16_t u = qc.unicode();
    if (u == u'\\' || u == u'{' || u == u'}') {
      out += '\\';
      out += static_cast<char>(u);
    } else if (u == u'\t') {
      out += "\\tab ";
    } else if (u == QChar::LineSeparator || u == u'\n') {
      out += "\\line ";
    } else if (u == QChar::Nbsp) {
      out += "\\~";
    } else if (u >= 0x20 && u < 0x80) {
      out += static_cast<char>(u);
    } else if (u < 0x20) {
      // Other controls are not text.
    } else if (unsigned char b = 0; UnicodeToCp1252(u, &b)) {
      out += "\\'";
      out += kHex[b >> 4];
      out += kHex[b & 15];
    } else {
      out += "\\u" + std::to_string(static_cast<int16_t>(u)) + "?";
    }
  }
}

int IndexCouleur(std::vector<QRgb>& couleurs, const QTextCharFormat& format) {
  if (!format.hasProperty(QTextFormat::ForegroundBrush) || format.foreground().style() == Qt::NoBrush) return 0;
  const QRgb rgb = format.foreground().color().rgb() & 0xFFFFFF;
  const auto it = std::find(couleurs.begin(), couleurs.end(), rgb);
  if (it != couleurs.end()) return static_cast<int>(it - couleurs.begin()) + 1;
  couleurs.push_back(rgb);
  return static_cast<int>(couleurs.size());
}

// --- reading ---------------------------------------------------------------

struct EtatRtf {
  bool ignore = false;
  bool gras = false, italique = false, souligne = false;
  int couleur = 0;
  int demiPoints = 0;  // 0: the document's size
  Qt::Alignment alignement = Qt::AlignLeft;
  int uc = 1;
  bool tableCouleurs = false;
};

bool EstLettre(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

int ValeurHex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Destinations whose text is not shown.
bool EstDestinationIgnoree(const std::string& mot) {
  static const char* const kIgnorees[] = {
      "fonttbl", "stylesheet", "info", "pict", "object", "listtable", "listoverridetable", "header", "headerl",
      "headerr", "headerf", "footer", "footerl", "footerr", "footerf", "footnote", "pntext", "pntxta", "pntxtb",
      "fldinst", "themedata", "colorschememapping", "datastore", "latentstyles", "generator", "rsidtbl",
      "xmlnstbl", "mmathPr", "filetbl", "revtbl", "xe", "tc", "bkmkstart", "bkmkend", "nonshppict", "shp"};
  for (const char* ignoree : kIgnorees)
    if (mot == ignoree) return true;
  return false;
}

class LecteurRtf {
 public:
  LecteurRtf(QTextDocument& document) : m_curseur(&document) {}

  void Lire(const char* p, const char* fin) {
    while (p < fin) {
      const char c = *p++;
      if (c == '{') {
        Vider();
        if (m_pile.size() < static_cast<size_t>(kMaxGroupes)) m_pile.push_back(m_etat);
        else ++m_tropProfond;
      } else if (c == '}') {
        Vider();
        if (m_etat.tableCouleurs) m_etat.tableCouleurs = false;
        if (m_tropProfond > 0) {
          // Back to the state of the deepest group kept.
          --m_tropProfond;
          m_etat = m_pile.back();
        } else if (!m_pile.empty()) {
          m_etat = m_pile.back();
          m_pile.pop_back();
        }
      } else if (c == '\r' || c == '\n') {
      } else if (c != '\\') {
        Caractere(static_cast<unsigned char>(c) < 0x80 ? char16_t(c) : Cp1252ToUnicode(static_cast<unsigned char>(c)));
      } else if (p == fin) {
        break;
      } else if (!EstLettre(*p)) {
        const char symbole = *p++;
        if (symbole == '\'') {
          int valeur = 0, chiffres = 0;
          while (chiffres < 2 && p < fin && ValeurHex(*p) >= 0) valeur = valeur * 16 + ValeurHex(*p++), ++chiffres;
          if (chiffres == 2) Caractere(Cp1252ToUnicode(static_cast<unsigned char>(valeur)));
        } else if (symbole == '*') {
          m_etat.ignore = true;
        } else if (symbole == '~') {
          Caractere(QChar::Nbsp);
        } else if (symbole == '-') {
        } else if (symbole == '_') {
          Caractere(u'-');
        } else if (symbole == '\\' || symbole == '{' || symbole == '}') {
          Caractere(char16_t(symbole));
        }
      } else {
        const char* debut = p;
        while (p < fin && EstLettre(*p) && p - debut < 32) ++p;
        const std::string mot(debut, static_cast<size_t>(p - debut));
        bool avecValeur = false;
        long valeur = 0;
        const char* chiffres = p;
        if (p < fin && *p == '-') ++p;
        while (p < fin && *p >= '0' && *p <= '9') {
          if (valeur < kMaxDernierParametre) valeur = valeur * 10 + (*p - '0');
          ++p;
          avecValeur = true;
        }
        if (avecValeur && *chiffres == '-') valeur = -valeur;
        if (!avecValeur) p = chiffres == p ? p : chiffres;  // a lone '-' is text
        if (p < fin && *p == ' ') ++p;
        p = MotControle(mot, avecValeur, static_cast<int>(valeur), p, fin);
      }
    }
    if (!m_parEnAttente) FinParagraphe();
  }

 private:
  const char* MotControle(const std::string& mot, bool avecValeur, int valeur, const char* p, const char* fin) {
    const bool actif = !avecValeur || valeur != 0;
    if (mot == "bin") {
      if (avecValeur && valeur > 0) p += std::min<long>(valeur, fin - p);
      return p;
    }
    if (EstDestinationIgnoree(mot)) {
      Vider();
      m_etat.ignore = true;
      return p;
    }
    if (mot == "colortbl") {
      Vider();
      m_etat.tableCouleurs = true;
      m_etat.ignore = true;
      m_couleurs.clear();
      m_couleurEnCours = 0;
      return p;
    }
    if (m_etat.tableCouleurs) {
      if (mot == "red") m_couleurEnCours = (m_couleurEnCours & 0x00FFFF) | (std::clamp(valeur, 0, 255) << 16);
      else if (mot == "green") m_couleurEnCours = (m_couleurEnCours & 0xFF00FF) | (std::clamp(valeur, 0, 255) << 8);
      else if (mot == "blue") m_couleurEnCours = (m_couleurEnCours & 0xFFFF00) | std::clamp(valeur, 0, 255);
      return p;
    }
    if (mot == "u" && avecValeur) {
      Caractere(static_cast<char16_t>(valeur < 0 ? valeur + 65536 : valeur));
      // The characters standing in for it are skipped.
      for (int n = 0; n < m_etat.uc && p < fin; ++n) {
        if (*p == '\\' && p + 1 < fin && p[1] == '\'') p = std::min(p + 4, fin);
        else if (*p == '{' || *p == '}' || *p == '\\') break;
        else ++p;
      }
      return p;
    }
    const bool changeFormat = mot == "b" || mot == "i" || mot == "ul" || mot == "ulnone" || mot == "cf" ||
                              mot == "fs" || mot == "plain";
    if (changeFormat) Vider();
    if (mot == "par") {
      // The paragraph ends; the next one begins with its first character,
      // so that the document's closing \par adds none.
      Vider();
      if (m_parEnAttente) m_curseur.insertBlock();
      FinParagraphe();
      m_parEnAttente = true;
    } else if (mot == "line") {
      Caractere(QChar::LineSeparator);
    } else if (mot == "tab") {
      Caractere(u'\t');
    } else if (mot == "b") {
      m_etat.gras = actif;
    } else if (mot == "i") {
      m_etat.italique = actif;
    } else if (mot == "ul") {
      m_etat.souligne = actif;
    } else if (mot == "ulnone") {
      m_etat.souligne = false;
    } else if (mot == "cf") {
      m_etat.couleur = std::max(0, valeur);
    } else if (mot == "fs") {
      m_etat.demiPoints = std::clamp(valeur, 0, 3276);
    } else if (mot == "plain") {
      m_etat.gras = m_etat.italique = m_etat.souligne = false;
      m_etat.couleur = m_etat.demiPoints = 0;
    } else if (mot == "pard") {
      m_etat.alignement = Qt::AlignLeft;
    } else if (mot == "ql") {
      m_etat.alignement = Qt::AlignLeft;
    } else if (mot == "qc") {
      m_etat.alignement = Qt::AlignHCenter;
    } else if (mot == "qr") {
      m_etat.alignement = Qt::AlignRight;
    } else if (mot == "qj") {
      m_etat.alignement = Qt::AlignJustify;
    } else if (mot == "uc") {
      m_etat.uc = std::clamp(valeur, 0, 8);
    } else if (mot == "emdash" || mot == "endash") {
      Caractere(mot == "emdash" ? u'\u2014' : u'\u2013');
    } else if (mot == "lquote" || mot == "rquote") {
      Caractere(mot == "lquote" ? u'\u2018' : u'\u2019');
    } else if (mot == "ldblquote" || mot == "rdblquote") {
      Caractere(mot == "ldblquote" ? u'\u201C' : u'\u201D');
    } else if (mot == "bullet") {
      Caractere(u'\u2022');
    }
    return p;
  }

  void Caractere(char16_t c) {
    if (m_etat.tableCouleurs) {
      if (c == u';' && m_couleurs.size() < static_cast<size_t>(kMaxCouleurs)) {
        m_couleurs.push_back(m_couleurEnCours);
        m_couleurEnCours = 0;
      }
      return;
    }
    if (m_etat.ignore) return;
    if (m_parEnAttente) {
      m_curseur.insertBlock();
      m_parEnAttente = false;
    }
    if (m_texte.isEmpty()) m_format = Format();
    m_texte += QChar(c);
  }

  QTextCharFormat Format() const {
    QTextCharFormat format;
    format.setFontWeight(m_etat.gras ? QFont::Bold : QFont::Normal);
    format.setFontItalic(m_etat.italique);
    format.setFontUnderline(m_etat.souligne);
    // Colour 0 is the automatic one, the table's first entry.
    if (m_etat.couleur > 0 && m_etat.couleur < static_cast<int>(m_couleurs.size()))
      format.setForeground(QColor(QRgb(m_couleurs[static_cast<size_t>(m_etat.couleur)])));
    if (m_etat.demiPoints > 0) format.setFontPointSize(m_etat.demiPoints / 2.0);
    return format;
  }

  void Vider() {
    if (m_texte.isEmpty()) return;
    if (m_parEnAttente) {
      m_curseur.insertBlock();
      m_parEnAttente = false;
    }
    m_curseur.insertText(m_texte, m_format);
    m_texte.clear();
  }

  void FinParagraphe() {
    Vider();
    QTextBlockFormat bloc = m_curseur.blockFormat();
    bloc.setAlignment(m_etat.alignement);
    m_curseur.setBlockFormat(bloc);
  }

  QTextCursor m_curseur;
  bool m_parEnAttente = false;
  EtatRtf m_etat;
  std::vector<EtatRtf> m_pile;
  int m_tropProfond = 0;
  std::vector<QRgb> m_couleurs;
  QRgb m_couleurEnCours = 0;
  QString m_texte;
  QTextCharFormat m_format;
};

}  // namespace

Chaine DocumentVersRtf(const QTextDocument& document) {
  const int taille = document.defaultFont().pointSizeF() > 0
                         ? static_cast<int>(document.defaultFont().pointSizeF() * 2 + 0.5)
                         : 20;
  std::vector<QRgb> couleurs;
  std::string corps;
  bool premier = true;
  for (QTextBlock bloc = document.begin(); bloc.isValid(); bloc = bloc.next()) {
    if (!premier) corps += "\\par\r\n";
    premier = false;
    corps += "\\pard";
    const Qt::Alignment a = bloc.blockFormat().alignment() & Qt::AlignHorizontal_Mask;
    corps += a == Qt::AlignHCenter ? "\\qc " : a == Qt::AlignRight ? "\\qr " : a == Qt::AlignJustify ? "\\qj " : "\\ql ";
    for (auto it = bloc.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      if (!fragment.isValid()) continue;
      const QTextCharFormat format = fragment.charFormat();
      std::string controles;
      if (format.fontWeight() >= QFont::Bold) controles += "\\b";
      if (format.fontItalic()) controles += "\\i";
      if (format.fontUnderline()) controles += "\\ul";
      if (const int couleur = IndexCouleur(couleurs, format)) controles += "\\cf" + std::to_string(couleur);
      // A size of its own; the document's is the header's.
      if (format.hasProperty(QTextFormat::FontPointSize) && format.fontPointSize() > 0)
        if (const int demiPoints = static_cast<int>(format.fontPointSize() * 2 + 0.5); demiPoints != taille)
          controles += "\\fs" + std::to_string(demiPoints);
      if (!controles.empty()) corps += "{" + controles + " ";
      EcrireTexte(fragment.text(), corps);
      if (!controles.empty()) corps += "}";
    }
  }
  std::string rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1036{\\fonttbl{\\f0\\fswiss Arial;}}";
  if (!couleurs.empty()) {
    rtf += "{\\colortbl ;";
    for (const QRgb c : couleurs)
      rtf += "\\red" + std::to_string(qRed(c)) + "\\green" + std::to_string(qGreen(c)) + "\\blue" +
             std::to_string(qBlue(c)) + ";";
    rtf += "}";
  }
  rtf += "\r\n\\f0\\fs" + std::to_string(taille) + " " + corps + "\\par\r\n}";
  return Chaine(rtf.data(), static_cast<int>(rtf.size()));
}

void RtfVersDocument(const Chaine& rtf, QTextDocument& document) {
  document.clear();
  if (!rtf.IsRtf()) return;
  LecteurRtf lecteur(document);
  lecteur.Lire(rtf.GetString(), rtf.GetString() + rtf.GetLength());
}
