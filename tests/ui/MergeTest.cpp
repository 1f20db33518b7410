// The merge of a document into e-mail templates: the sections, the list and
// single merges, the escaping of values, the files read and written.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstring>

#include <QFile>
#include <QImage>
#include <QPrinter>
#include <QProcess>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "data/ErBuffer.h"
#include "data/GDataTable.h"
#include "dict/ArtFourn.h"
#include "dict/Ligne.h"
#include "dict/Piece.h"
#include "tests/business/catalogue/CatalogueDossier.h"
#include "ui/merge/CPieceLines.h"
#include "data/ErFieldLocal.h"
#include "tests/PrivateTmpdir.h"
#include "tests/fixtures/QtWindows.h"
#include "tests/fixtures/RunQueue.h"
#include "ui/merge/CPieceMerge.h"
#include "data/merge/RemplEngine.h"
#include "data/merge/RemplFieldAccess.h"

namespace {

const PrivateTmpdir& g_tmp = UsePrivateTmpdir("/tmp/merge-test-XXXXXX");

struct SLine {
  const char* libelle;
  double quantite;
  std::vector<const char*> components;
};

// A document of local fields: the header "Piece" (Numero, Client, Note),
// the lines "Ligne" (Libelle, Quantite), the components "LigneComp"
// (Libelle), walked as the merge asks.
class FixtureDocument : public IMergeLines {
 public:
  explicit FixtureDocument(std::vector<SLine> lines) : m_lines(std::move(lines)) {
    m_numero = Add("Piece", "Numero", 0, 21, "FA000042");
    m_client = Add("Piece", "Client", 0, 41, "Dupont & Fils <SA>");
    m_note = Add("Piece", "Note", 0, 101, "");
    m_libelle = Add("Ligne", "Libelle", 0, 101, "");
    m_quantite = Add("Ligne", "Quantite", 2, 8, nullptr);
    m_composant = Add("LigneComp", "Libelle", 0, 101, "");
  }
  RemplFieldAccess& Access() { return m_access; }
  ErField* Note() { return m_note; }
  ErField* Client() { return m_client; }

  bool FirstLine() override { return Show(m_line = 0); }
  bool NextLine() override { return Show(++m_line); }
  bool FirstComponent() override { return ShowComponent(m_component = 0); }
  bool NextComponent() override { return ShowComponent(++m_component); }

 private:
  ErField* Add(const char* group, const char* name, int type, int width, const char* text) {
    ErFieldLocal field(type, width, 0);
    if (text) field.GetBuffer()->SetText(text);
    return m_access.RegisterField(group, name, field);
  }
  bool Show(size_t line) {
    if (line >= m_lines.size()) return false;
    m_libelle->GetBuffer()->SetText(m_lines[line].libelle);
    m_quantite->GetBuffer()->SetDouble(m_lines[line].quantite);
    return true;
  }
  bool ShowComponent(size_t component) {
    const auto& list = m_lines[m_line].components;
    if (component >= list.size()) return false;
    m_composant->GetBuffer()->SetText(list[component]);
    return true;
  }

  RemplFieldAccess m_access;
  std::vector<SLine> m_lines;
  size_t m_line = 0, m_component = 0;
  ErField *m_numero, *m_client, *m_note, *m_libelle, *m_quantite, *m_composant;
};

Chaine Merge(const char* text, int mode, FixtureDocument& document) {
  Chaine out;
  EXPECT_TRUE(MergeDocument(Chaine(text), mode, document.Access(), document, out));
  return out;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

const std::string kFixtures = std::string(TRALON_SOURCE_DIR) + "/tests/fixtures/merge/";

}  // namespace

TEST(MergeTemplate, Sections) {
  struct Case {
    const char* text;
    const char* header;
    const char* lines;
    const char* components;
    const char* footer;
    bool withComponents;
    bool listMode;
  } cases[] = {
      {"H-Debut-L\n-Fin-F", "H", "L", "", "F", false, true},
      {"H-Debut-L\r\n-Fin-F", "H", "L", "", "F", false, true},  // the whole line end goes
      {"H-Debut-X-Fin-F", "H", "", "", "F", false, false},       // one character: no section
      {"-Debut-L\n-Fin-F", "", "L", "", "F", false, false},
      {"H-Debut-L\n-Fin-", "H", "L", "", "", false, false},
      {"H-Debut-L\n", "H", "", "", "", false, false},
      {"H", "", "", "", "", false, false},
      {"H-Debut-L\n-Fin--DebutLC-C\r\n-FinLC-F", "H", "L", "C", "F", true, true},
      // nothing after "-FinLC-": the footer follows "-Fin-", no components
      {"H-Debut-L\n-Fin-X-DebutLC-C\n-FinLC-", "H", "L", "C", "X-DebutLC-C\n-FinLC-", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const STemplateSections s = CutTemplate(Chaine(c.text));
    EXPECT_STREQ(s.header, c.header);
    EXPECT_STREQ(s.lines, c.lines);
    EXPECT_STREQ(s.components, c.components);
    EXPECT_STREQ(s.footer, c.footer);
    EXPECT_EQ(s.withComponents, c.withComponents);
    EXPECT_EQ(s.listMode, c.listMode);
  }
}

// The list merge: header, each line, footer, then one more pass that
// resolves the header's variables; a single-character line section gives a
// single merge with the markers as text; no line gives header and footer.
TEST(MergeTemplate, ListAndSingleModes) {
  FixtureDocument two({{"Vis", 3, {}}, {"Ecrou", 0, {}}});
  EXPECT_STREQ(Merge("H-Debut-L\n-Fin-F", RemplEngine::kModeText, two), "HLLF");
  EXPECT_STREQ(Merge("H${Numero}-Debut-[${Ligne.Libelle}]\r\n-Fin-F", RemplEngine::kModeText, two),
               "HFA000042[Vis][Ecrou]F");
  EXPECT_STREQ(Merge("H${Numero}-Debut-X-Fin-F", RemplEngine::kModeText, two), "HFA000042-Debut-X-Fin-F");
  FixtureDocument none({});
  EXPECT_STREQ(Merge("H-Debut-[${Libelle}]\n-Fin-F", RemplEngine::kModeText, none), "HF");
  // components under each line, only when the footer follows "-FinLC-"
  FixtureDocument kits({{"Kit", 1, {"a", "b"}}, {"Seul", 1, {}}});
  EXPECT_STREQ(Merge("H-Debut-${Ligne.Libelle}:\n-Fin--DebutLC-(${LigneComp.Libelle})\n-FinLC-F",
                     RemplEngine::kModeText, kits),
               "HKit:(a)(b)Seul:F");
}

// A value is text in every mode: escaped in HTML unless its field is marked
// rich, escaped in RTF, and never read as a variable by the second pass.
TEST(MergeTemplate, ValuesAreEscaped) {
  FixtureDocument doc({{"${Piece.Numero} <i>", 1, {}}});
  EXPECT_STREQ(Merge("<p>${Client}</p>", RemplEngine::kModeHtml, doc), "<p>Dupont &amp; Fils &lt;SA&gt;</p>");
  EXPECT_STREQ(Merge("H-Debut-${Libelle}\n-Fin-F", RemplEngine::kModeText, doc), "H${Piece.Numero} <i>F");
  EXPECT_STREQ(Merge("H-Debut-${Libelle}\n-Fin-F", RemplEngine::kModeHtml, doc), "H${Piece.Numero} &lt;i&gt;F");

  doc.Note()->GetBuffer()->SetText("<!--html--><b>gras</b>");
  EXPECT_STREQ(Merge("${Note}", RemplEngine::kModeHtml, doc), "&lt;!--html--&gt;&lt;b&gt;gras&lt;/b&gt;");
  doc.Access().MarkRich("Piece", "Note");
  EXPECT_STREQ(Merge("${Note}", RemplEngine::kModeHtml, doc), "<b>gras</b>");
  EXPECT_STREQ(Merge("${Note}", RemplEngine::kModeText, doc), "<!--html--><b>gras</b>");

  doc.Client()->GetBuffer()->SetText("a{b}\\c\xE9");
  EXPECT_STREQ(Merge("{\\rtf1 $\\{Client\\}}", RemplEngine::kModeRtf, doc), "{\\rtf1 a\\{b\\}\\\\c\\'e9}");
}

TEST(MergeTemplate, VariableOptionsAndUnknownNames) {
  FixtureDocument doc({});
  EXPECT_STREQ(Merge("[${Numero,T:10,A:D}]", RemplEngine::kModeText, doc), "[  FA000042]");
  EXPECT_STREQ(Merge("[${Numero,T:10,*}]", RemplEngine::kModeText, doc), "[FA000042**]");
  EXPECT_STREQ(Merge("[${Numero,T:4}]", RemplEngine::kModeText, doc), "[FA00]");
  EXPECT_STREQ(Merge("[${Note}]", RemplEngine::kModeText, doc), "[]");  // empty renders as nothing
  EXPECT_STREQ(Merge("[${Quantite}]", RemplEngine::kModeText, doc), "[]");  // zero likewise
  // a name that designates no field merges to nothing, padded to its width
  EXPECT_STREQ(Merge("[${Inconnu}]", RemplEngine::kModeText, doc), "[]");
  EXPECT_STREQ(Merge("[${Inconnu,T:3}]", RemplEngine::kModeText, doc), "[   ]");
  EXPECT_STREQ(Merge("${Numero", RemplEngine::kModeText, doc), "${Numero");
}

// Openings without their closing stay text, read in one pass; a template
// of more variables than the bound is refused, one of as many merges.
TEST(MergeTemplate, OpeningsWithoutClosingInOnePassAndAtMostSoManyVariables) {
  FixtureDocument doc({});
  EXPECT_STREQ(Merge("${Numero\n}${Numero}", RemplEngine::kModeText, doc), "FA000042");
  EXPECT_STREQ(Merge("${}", RemplEngine::kModeText, doc), "");
  for (int mode : {RemplEngine::kModeText, RemplEngine::kModeRtf}) {
    std::string openings;
    for (int i = 0; i < 1 << 20; i += 2) openings += mode == RemplEngine::kModeRtf ? "$\\{" : "${";
    // One pass: under a second of the merge's own time, the time this
    // thread waited for a processor left out.
    const auto start = std::chrono::steady_clock::now();
    const int64_t queuedBefore = RunQueueWaitMs();
    const Chaine merged = Merge(openings.c_str(), mode, doc);
    const auto took =
        std::chrono::steady_clock::now() - start - std::chrono::milliseconds(RunQueueWaitMs() - queuedBefore);
    EXPECT_LT(took, std::chrono::seconds(1)) << mode;
    EXPECT_EQ(merged.GetLength(), static_cast<int>(openings.size())) << mode;
  }
  std::string many;
  for (int i = 0; i < RemplEngine::kMaxVariables; ++i) many += "${Note}";
  EXPECT_STREQ(Merge(many.c_str(), RemplEngine::kModeText, doc), "");
  many += "${Note}";
  Chaine out;
  EXPECT_FALSE(MergeDocument(Chaine(many.c_str()), RemplEngine::kModeText, doc.Access(), doc, out));
}

// One document merged into the shipped kinds of template, byte for byte.
TEST(MergeTemplate, FixtureDocumentIntoEachFormat) {
  const struct {
    const char* name;
    int mode;
  } formats[] = {{"Facture.txt", RemplEngine::kModeText},
                 {"Facture.htm", RemplEngine::kModeHtml},
                 {"Facture.rtf", RemplEngine::kModeRtf}};
  for (const auto& format : formats) {
    SCOPED_TRACE(format.name);
    FixtureDocument doc({{"Vis \xE0 bois", 12, {}}, {"Kit <A&B>", 1, {"Cl\xE9", "Tournevis"}}});
    Chaine text;
    ASSERT_TRUE(ReadTemplate(Chaine((kFixtures + format.name).c_str()), format.mode == RemplEngine::kModeRtf, text));
    Chaine out;
    ASSERT_TRUE(MergeDocument(text, format.mode, doc.Access(), doc, out));
    const std::string expected = ReadFile(kFixtures + "attendu-" + format.name);
    EXPECT_EQ(std::string(out.GetString(), static_cast<size_t>(out.GetLength())), expected);
  }
}

// A merged document printed: each format as the reader sees it, the HTML
// with its markup laid out and its escaped text shown as text.
TEST(MergeTemplate, PrintsEachFormat) {
  EnsureQt();
  const struct {
    int mode;
    const char* merged;
    const char16_t* shown;
    const char16_t* hidden;
  } cases[] = {{RemplEngine::kModeText, "Facture FA42\n<b>brut</b>", u"<b>brut</b>", nullptr},
               {RemplEngine::kModeHtml, "<p>Facture <b>FA42</b> &lt;SA&gt;</p>", u"Facture FA42 <SA>", u"<p>"},
               {RemplEngine::kModeRtf, "{\\rtf1\\ansi {\\b Facture} FA42 \\'e9t\\'e9}", u"Facture FA42 \u00e9t\u00e9",
                u"rtf1"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.merged);
    const QString pdf = QString::fromStdString(g_tmp.Path() + "/impression.pdf");
    QFile::remove(pdf);
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    ASSERT_TRUE(PrintMerged(Chaine(c.merged), c.mode, Chaine(g_tmp.Path().c_str()), printer));
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    ASSERT_TRUE(process.waitForFinished(30000));
    const QString text = QString::fromUtf8(process.readAllStandardOutput()).simplified();
    EXPECT_TRUE(text.contains(QString::fromUtf16(c.shown))) << text.toStdString();
    if (c.hidden) {
      EXPECT_FALSE(text.contains(QString::fromUtf16(c.hidden))) << text.toStdString();
    }
  }
}

// The pictures of a printed HTML document come from the merge folder only.
TEST(MergeTemplate, PrintedPicturesComeFromTheMergeFolder) {
  EnsureQt();
  const std::string folder = g_tmp.Path() + "/fusion";
  std::filesystem::create_directories(folder);
  QImage picture(8, 8, QImage::Format_RGB32);
  picture.fill(Qt::red);
  ASSERT_TRUE(picture.save(QString::fromStdString(folder + "/logo.png")));
  ASSERT_TRUE(picture.save(QString::fromStdString(g_tmp.Path() + "/dehors.png")));
  std::filesystem::create_symlink(g_tmp.Path() + "/dehors.png", folder + "/lien.png");
  const QString pdf = QString::fromStdString(g_tmp.Path() + "/images.pdf");
  auto imagesPrinted = [&pdf, &folder](const std::string& html) {
    QFile::remove(pdf);
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    EXPECT_TRUE(PrintMerged(Chaine(html.c_str()), RemplEngine::kModeHtml, Chaine(folder.c_str()), printer));
    QProcess process;
    process.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
    EXPECT_TRUE(process.waitForFinished(30000));
    // the pictures of 8 by 8 points: ours (a missing one prints as Qt's icon)
    int ours = 0;
    for (const QString& line : QString::fromUtf8(process.readAllStandardOutput()).split(u'\n')) {
      const QStringList columns = line.simplified().split(u' ');
      if (columns.size() > 4 && columns[3] == QStringLiteral("8") && columns[4] == QStringLiteral("8")) ++ours;
    }
    return ours;
  };
  EXPECT_EQ(imagesPrinted("<p>a</p><img src=\"logo.png\">"), 1);
  EXPECT_EQ(imagesPrinted("<img src=\"../dehors.png\"><img src=\"file://" + g_tmp.Path() +
                          "/dehors.png\"><img src=\"lien.png\"><img src=\"/dev/zero\">"),
            0);
}

// A template that cannot be read is an error, never an empty merge: a
// missing file, a Word document under the RTF name, a file too large.
TEST(MergeTemplate, UnreadableTemplates) {
  Chaine text = "x";
  EXPECT_FALSE(ReadTemplate(Chaine((g_tmp.Path() + "/absent.rtf").c_str()), true, text));
  EXPECT_TRUE(text.IsEmpty());
  const std::string doc = g_tmp.Path() + "/word.rtf";
  std::ofstream(doc, std::ios::binary) << std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) << "body";
  EXPECT_FALSE(ReadTemplate(Chaine(doc.c_str()), true, text));
  EXPECT_TRUE(ReadTemplate(Chaine(doc.c_str()), false, text));  // as text it reads
  const std::string large = g_tmp.Path() + "/large.txt";
  std::ofstream(large).close();
  std::filesystem::resize_file(large, kMaxTemplateSize + 1);
  EXPECT_FALSE(ReadTemplate(Chaine(large.c_str()), false, text));
  std::filesystem::resize_file(large, kMaxTemplateSize);
  EXPECT_TRUE(ReadTemplate(Chaine(large.c_str()), false, text));
  EXPECT_EQ(text.GetLength(), kMaxTemplateSize);
}

TEST(MergeTemplate, HtmlTitlesAndVariablesFile) {
  bool listed = false;
  EXPECT_STREQ(HtmlTemplateTitle("<title>Facture</title>", "f", listed), "Facture");
  EXPECT_TRUE(listed);
  EXPECT_STREQ(HtmlTemplateTitle("<title></title>", "f", listed), "f");
  EXPECT_STREQ(HtmlTemplateTitle("</title><title>", "f", listed), "f");
  EXPECT_TRUE(listed);
  HtmlTemplateTitle("<TITLE>x</TITLE>", "f", listed);
  EXPECT_FALSE(listed);
  EXPECT_STREQ(ZelkVarsText("/d/tralon.dic", {"Piece", "Ligne"}),
               "[Dictionnaire]\r\nChemin=/d/tralon.dic\r\nSelection=\r\n\r\n[Rubriques]\r\nPiece\r\nLigne\r\nInfos");
}

// The output folder is the user's alone; a second merge replaces the first
// file; names cannot leave the folder; everything goes with the object.
TEST(MergeTemplate, OutputFolder) {
  std::string folder;
  {
    CMergeOutput output;
    ASSERT_TRUE(output.IsValid());
    folder = output.GetPath().GetString();
    struct stat info;
    ASSERT_EQ(stat(folder.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    const Chaine first = output.Write("FA000042.htm", "un");
    ASSERT_FALSE(first.IsEmpty());
    const Chaine second = output.Write("FA000042.htm", "deux");
    EXPECT_EQ(first, second);
    EXPECT_EQ(ReadFile(second.GetString()), "deux");
    ASSERT_EQ(stat(second.GetString(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_TRUE(SafeFileName("../../etc/passwd").IsEmpty());
    EXPECT_STREQ(SafeFileName("../etc/passwd.txt"), "etcpasswd.txt");
    EXPECT_STREQ(SafeFileName("FA 01/2.a.htm"), "FA012a.htm");
    EXPECT_TRUE(output.Write("..", "x").IsEmpty());
    const std::string picture = g_tmp.Path() + "/logo.jpg";
    std::ofstream(picture, std::ios::binary) << std::string("\xFF\xD8\0\x01", 4);
    ASSERT_TRUE(output.CopyIn(Chaine(picture.c_str())));
    std::ofstream(picture, std::ios::binary) << std::string("\xFF\xD8\0\x02", 4);
    ASSERT_TRUE(output.CopyIn(Chaine(picture.c_str())));  // our copy is replaced, not kept
    EXPECT_EQ(ReadFile(folder + "/logo.jpg"), std::string("\xFF\xD8\0\x02", 4));
  }
  EXPECT_FALSE(std::filesystem::exists(folder));
}

TEST(MergeTemplate, EnvoiSettings) {
  const Chaine path = SEnvoiSettings::PathFor(Chaine(g_tmp.Path().c_str()), "Facture");
  EXPECT_TRUE(SEnvoiSettings::PathFor("/d", "../x").IsEmpty());
  SEnvoiSettings saved;
  saved.html = true;
  saved.subject = "Facture FA000042";  // the caption: not written
  saved.message = "Bonjour,\r\nci-joint.";
  saved.modele = "Facture simple";
  ASSERT_TRUE(saved.Save(path, "Facture FA000042"));
  const std::string text = ReadFile(path.GetString());
  EXPECT_NE(text.find("[Envoi]"), std::string::npos);
  EXPECT_EQ(text.find("Subject"), std::string::npos);
  SEnvoiSettings read;
  ASSERT_TRUE(read.Load(path));
  EXPECT_TRUE(read.html);
  EXPECT_FALSE(read.rtf || read.txt);
  EXPECT_TRUE(read.subject.IsEmpty());
  EXPECT_STREQ(read.message, "Bonjour,\r\nci-joint.");
  EXPECT_STREQ(read.modele, "Facture simple");
  EXPECT_FALSE(read.Load(Chaine((g_tmp.Path() + "/Absent.ini").c_str())));
}

// The lines of a stored document: an article line shows its article's main
// supplier record; a text line after it shows none of it.
TEST(MergeTemplate, StoredLinesShowTheirOwnArticle) {
  CatalogueDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  auto addLine = [](int32_t number, double position, uint8_t kind, const char* article, const char* label) {
    GDataTable lines(static_cast<int>(dict::Ligne::kTableId));
    std::memset(lines.GetBuffer(), 0, dict::Ligne::kSize);
    auto* r = static_cast<char*>(lines.GetBuffer());
    r[dict::Ligne::TypePiece.offset] = 23;
    std::memcpy(r + dict::Ligne::NumPiece.offset, &number, sizeof number);
    std::memcpy(r + dict::Ligne::Position.offset, &position, sizeof position);
    r[dict::Ligne::TypeLigne.offset] = static_cast<char>(kind);
    std::strcpy(r + dict::Ligne::CodeArticle.offset, article);
    std::strcpy(r + dict::Ligne::Libelle.offset, label);
    return lines.Insert();
  };
  ASSERT_GE(addLine(7, 1, 1, "ART1", "Vis"), 0);
  ASSERT_GE(addLine(7, 2, 0, "", "Texte libre"), 0);
  ASSERT_GE(addLine(8, 1, 1, "ART1", "Autre document"), 0);
  {
    GDataTable suppliers(static_cast<int>(dict::ArtFourn::kTableId));
    std::memset(suppliers.GetBuffer(), 0, dict::ArtFourn::kSize);
    auto* r = static_cast<char*>(suppliers.GetBuffer());
    std::strcpy(r + dict::ArtFourn::CodeArticle.offset, "ART1");
    std::strcpy(r + dict::ArtFourn::CodeFournisseur.offset, "F1");
    std::strcpy(r + dict::ArtFourn::RefFournisseur.offset, "REF-A");
    r[dict::ArtFourn::Principal.offset] = 1;
    ASSERT_GE(suppliers.Insert(), 0);
  }
  RemplFieldAccess access;
  CPieceLines lines;
  lines.Register(access);
  std::vector<uint8_t> header(dict::Piece::kSize);
  header[0] = 23;
  const int32_t number = 7;
  std::memcpy(header.data() + dict::Ligne::NumPiece.offset, &number, sizeof number);
  lines.SetDocument(header.data(), true);
  Chaine out;
  ASSERT_TRUE(MergeDocument("H-Debut-${Ligne.Libelle}=${ArtFourn.RefFournisseur};\n-Fin-F", RemplEngine::kModeText,
                            access, lines, out));
  EXPECT_STREQ(out, "HVis=REF-A;Texte libre=;F");
}
