#pragma once
// The report models: XML files of our own, one per model, that say how the
// sections a report plays are laid out on the page.
//
//   <model family="Articles!Liste" name="Liste" kind="list|label"
//          preview-only="0" country="FR,BE" muid="123"
//          page-width="210" page-height="297" margin="10">
//     <labels columns="3" rows="8" width="70" height="37" left="0" top="0"
//             hgap="0" vgap="0"/>
//     <header height="15"> items </header>
//     <footer height="10"> items </footer>
//     <section number="1" height="6"> items </section>
//   </model>
//
// Items (lengths in millimetres, relative to their section or label):
//   <text x y w h size bold italic align="left|center|right" if="cond">
//     (a condition is a name the report sets, or a field "{Rubric.Field}"
//     that is neither empty nor zero; "!" before either turns it round)
//     words and {Rubric.Field} or {Rubric.Field[2]} and {Page}</text>
//     A part between "[[" and "]]" (" - SIRET {Infos.Siret}") is written
//     only when a field in it writes something: no label without its value.
//     A number field may say how it is written: {Rubric.Field:2} with two
//     decimals, {Rubric.Field:2z} the same but blank when it is zero.
//   <line x1 y1 x2 y2 width/>  <rect x y w h width fill="#rrggbb"/>
//   <picture x y w h src="logo.png"/>   (a file of the model's own folder)
//   <barcode x y w h type="code128|ean13|qrcode|..." data="{Rubric.Field}"/>
//   <chart x y w h type="bar|line|pie" source="name"/>
//
// A model holds no code: nothing in it runs. The reader bounds the file's
// size, its depth, its counts and every number, and refuses anything it
// does not know.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <QColor>
#include <QImage>
#include <QString>

namespace plandor {

// Bounds of a model file.
struct ModelLimits {
  static constexpr qint64 kMaxFileBytes = 1 << 20;
  static constexpr int kMaxDepth = 6;
  static constexpr int kMaxSections = 256;
  static constexpr int kMaxItems = 4000;
  static constexpr int kMaxTextChars = 2000;
  static constexpr double kMaxLength = 2000.0;  // mm
  static constexpr qint64 kMaxPictureBytes = 8 << 20;
  static constexpr int kMaxPictureSide = 8000;  // pixels
  // Pixels of the model's pictures, all decoded (4 bytes each).
  static constexpr qint64 kMaxPicturePixels = qint64{64} << 20;
  static constexpr int kMaxLabelCells = 50;
};

enum class ItemKind { Text, Line, Rect, Picture, Barcode, Chart };

// One run of a text item: a fixed text or a field reference.
struct TextPart {
  bool isField = false;
  QString text;      // the fixed text, or "Rubric.Field" of a field
  int occurrence = 0;  // 0-based, for repeated fields
  int decimals = -1;   // a number's decimals; -1: as the field writes it
  bool blankZero = false;  // a zero number writes nothing
  int group = 0;  // 1, 2, ...: of the "[[...]]" part of that number; 0 none
};

struct ModelItem {
  ItemKind kind = ItemKind::Text;
  double x = 0, y = 0, w = 0, h = 0;  // for a line: x1, y1, x2, y2
  std::vector<TextPart> parts;         // text, barcode data
  double fontSize = 10;                // points
  bool bold = false;
  bool italic = false;
  int align = 0;  // 0 left, 1 centre, 2 right
  double penWidth = 0.2;  // mm
  std::optional<QColor> fill;
  QString condition;  // "" always; "name" or "!name"
  // A condition on a field ("{Rubric.Field}" or "!{Rubric.Field}"): true
  // when the field is neither empty nor zero.
  std::optional<TextPart> conditionField;
  QString barcodeType;
  QString chartType;
  QString chartSource;
  std::shared_ptr<const QImage> picture;
};

struct ModelSection {
  int number = 0;
  double height = 0;
  std::vector<ModelItem> items;
};

struct LabelLayout {
  int columns = 1;
  int rows = 1;
  double width = 0, height = 0;  // one label
  double left = 0, top = 0;      // the first label's corner on the page
  double hgap = 0, vgap = 0;
};

struct Model {
  QString family;
  QString name;
  QString country;  // "" for every country; else ISO codes and commas
  bool label = false;
  bool previewOnly = false;
  std::optional<uint64_t> muid;
  double pageWidth = 210, pageHeight = 297, margin = 10;
  LabelLayout labels;
  std::optional<ModelSection> header;
  std::optional<ModelSection> footer;
  std::vector<ModelSection> sections;

  const ModelSection* FindSection(int number) const;
  // Every "Rubric.Field" the model names (lower case), in no order.
  std::vector<QString> Fields() const;
};

// Reads a model file; false with a reason when the file is missing,
// damaged, out of bounds or not a model. Pictures are read from the file's
// own folder only.
bool ReadModel(const QString& path, Model& model, QString* error = nullptr);
// The same from the file's bytes; `folder` is where its pictures are.
bool ReadModelBytes(const QByteArray& bytes, const QString& folder, Model& model, QString* error = nullptr);
// Only the model's identity (root attributes), for the model library.
bool ReadModelHead(const QString& path, Model& model);

}  // namespace plandor
