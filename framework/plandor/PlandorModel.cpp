#include "framework/plandor/PlandorModel.h"

#include "base/RegularFile.h"

#include <pugixml.hpp>

#include <errno.h>

#include <cmath>
#include <cstring>

#include <map>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

namespace plandor {

namespace {

struct Refusal {
  QString reason;
};

[[noreturn]] void Refuse(const QString& reason) { throw Refusal{reason}; }

QString Utf8(const char* text) { return QString::fromUtf8(text); }

// The deepest element below `root` (itself 1), walked without recursion.
int Depth(const pugi::xml_node& root) {
  int deepest = 0;
  std::vector<std::pair<pugi::xml_node, int>> pending{{root, 1}};
  while (!pending.empty()) {
    const auto [node, depth] = pending.back();
    pending.pop_back();
    deepest = std::max(deepest, depth);
    if (deepest > ModelLimits::kMaxDepth) return deepest;
    for (pugi::xml_node child : node.children())
      if (child.type() == pugi::node_element) pending.emplace_back(child, depth + 1);
  }
  return deepest;
}

double Number(const pugi::xml_node& node, const char* name, double def, double low, double high) {
  const pugi::xml_attribute attribute = node.attribute(name);
  if (!attribute) return def;
  const char* text = attribute.value();
  char* end = nullptr;
  const double value = std::strtod(text, &end);
  if (end == text || *end != '\0' || !std::isfinite(value) || value < low || value > high)
    Refuse(QStringLiteral("bad number %1=\"%2\"").arg(Utf8(name), Utf8(text)));
  return value;
}

bool Flag(const pugi::xml_node& node, const char* name) {
  const pugi::xml_attribute attribute = node.attribute(name);
  if (!attribute) return false;
  const QString value = Utf8(attribute.value());
  if (value == u"1" || value == u"true") return true;
  if (value == u"0" || value == u"false" || value.isEmpty()) return false;
  Refuse(QStringLiteral("bad flag %1").arg(Utf8(name)));
}

QString Text(const pugi::xml_node& node, const char* name, int max = 256) {
  const QString value = Utf8(node.attribute(name).value());
  if (value.size() > max) Refuse(QStringLiteral("%1 too long").arg(Utf8(name)));
  return value;
}

// "Rubric.Field" or "Rubric.Field[n]" (n from 1), with ":d" (d decimals, 0
// to 9) or ":dz" after it; false when it is not one.
bool ParseField(const QString& reference, TextPart& part) {
  QString name = reference.trimmed();
  if (const qsizetype colon = name.indexOf(u':'); colon >= 0) {
    QString format = name.mid(colon + 1);
    name = name.left(colon);
    if (format.endsWith(u'z')) {
      part.blankZero = true;
      format.chop(1);
    }
    if (format.size() != 1 || !format[0].isDigit()) return false;
    part.decimals = format[0].digitValue();
  }
  int occurrence = 0;
  if (name.endsWith(u']')) {
    const qsizetype open = name.lastIndexOf(u'[');
    if (open < 0) return false;
    bool ok = false;
    const int n = name.mid(open + 1, name.size() - open - 2).toInt(&ok);
    if (!ok || n < 1 || n > 1000) return false;
    occurrence = n - 1;
    name = name.left(open);
  }
  const qsizetype dot = name.indexOf(u'.');
  if (dot <= 0 || dot == name.size() - 1 || name.indexOf(u'.', dot + 1) >= 0) return false;
  // A rubric is named as the dictionary names it, which may hold blanks,
  // slashes and the '!' of a model family ("X/Z de Caisse",
  // "Clients!Liste"); a field name is one word.
  for (qsizetype i = 0; i < name.size(); ++i) {
    const QChar c = name[i];
    const auto joins = [](QChar j) { return j == u' ' || j == u'/' || j == u'!'; };
    const bool rubric = i < dot && joins(c) && i > 0 && !joins(name[i - 1]);
    if (!(c.isLetterOrNumber() || c == u'_' || c == u'.' || rubric)) return false;
  }
  if (name[dot - 1] == u' ' || name[dot - 1] == u'/' || name[dot - 1] == u'!') return false;
  part.isField = true;
  part.text = name;
  part.occurrence = occurrence;
  return true;
}

// Words with "{Rubric.Field}" references; "{Page}" stays a field of the
// engine's own. "{{" and "}}" write a brace; "[[" and "]]" hold a part
// written only with its fields (not nested).
std::vector<TextPart> ParseText(const QString& text) {
  if (text.size() > ModelLimits::kMaxTextChars) Refuse(QStringLiteral("text too long"));
  std::vector<TextPart> parts;
  QString fixed;
  int groups = 0, group = 0;
  auto flush = [&] {
    if (!fixed.isEmpty()) {
      TextPart part{false, fixed, 0};
      part.group = group;
      parts.push_back(part);
    }
    fixed.clear();
  };
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    const QChar next = i + 1 < text.size() ? text[i + 1] : QChar();
    if (c == u'[' && next == u'[') {
      if (group) Refuse(QStringLiteral("nested [[ ]] part"));
      flush();
      group = ++groups;
      ++i;
    } else if (c == u']' && next == u']' && group) {
      flush();
      group = 0;
      ++i;
    } else if (c == u'{' && i + 1 < text.size() && text[i + 1] == u'{') {
      fixed += u'{';
      ++i;
    } else if (c == u'}' && i + 1 < text.size() && text[i + 1] == u'}') {
      fixed += u'}';
      ++i;
    } else if (c == u'{') {
      const qsizetype close = text.indexOf(u'}', i);
      if (close < 0) Refuse(QStringLiteral("unclosed field reference"));
      const QString reference = text.mid(i + 1, close - i - 1);
      TextPart part;
      if (reference == u"Page") {
        part.isField = true;
        part.text = reference;
      } else if (!ParseField(reference, part)) {
        Refuse(QStringLiteral("bad field reference {%1}").arg(reference));
      }
      flush();
      part.group = group;
      parts.push_back(part);
      i = close;
    } else {
      fixed += c;
    }
  }
  if (group) Refuse(QStringLiteral("unclosed [[ part"));
  flush();
  return parts;
}

struct Reader {
  QString folder;
  int items = 0;
  // Each picture decoded once, whatever number of items name it.
  std::map<QString, std::shared_ptr<const QImage>> pictures;
  qint64 pixels = 0;

  void Box(const pugi::xml_node& node, ModelItem& item) {
    const double max = ModelLimits::kMaxLength;
    item.x = Number(node, "x", 0, -max, max);
    item.y = Number(node, "y", 0, -max, max);
    item.w = Number(node, "w", 0, 0, max);
    item.h = Number(node, "h", 0, 0, max);
  }

  std::shared_ptr<const QImage> Picture(const QString& source) {
    // Only a plain file name or a path below the model's folder.
    if (source.isEmpty() || QDir::isAbsolutePath(source) || source.contains(u'\\'))
      Refuse(QStringLiteral("picture outside the model folder"));
    for (const QString& piece : source.split(u'/'))
      if (piece == u".." || piece.isEmpty()) Refuse(QStringLiteral("picture outside the model folder"));
    if (folder.isEmpty()) Refuse(QStringLiteral("picture without a model folder"));
    const QString base = QFileInfo(folder).canonicalFilePath();
    const QFileInfo file(QDir(folder).filePath(source));
    const QString real = file.canonicalFilePath();
    if (real.isEmpty() || base.isEmpty() || !real.startsWith(base + u'/') || !QFileInfo(real).isFile())
      Refuse(QStringLiteral("picture %1 not found in the model folder").arg(source));
    if (const auto known = pictures.find(real); known != pictures.end()) return known->second;
    if (QFileInfo(real).size() > ModelLimits::kMaxPictureBytes) Refuse(QStringLiteral("picture too large"));
    QImageReader reader(real);
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > ModelLimits::kMaxPictureSide ||
        size.height() > ModelLimits::kMaxPictureSide)
      Refuse(QStringLiteral("picture %1 unreadable or too large").arg(source));
    pixels += qint64{size.width()} * size.height();
    if (pixels > ModelLimits::kMaxPicturePixels) Refuse(QStringLiteral("pictures too large in all"));
    auto image = std::make_shared<QImage>(reader.read());
    if (image->isNull()) Refuse(QStringLiteral("picture %1 unreadable").arg(source));
    pictures.emplace(real, image);
    return image;
  }

  ModelItem Item(const pugi::xml_node& node) {
    if (++items > ModelLimits::kMaxItems) Refuse(QStringLiteral("too many items"));
    ModelItem item;
    const QString name = Utf8(node.name());
    item.condition = Text(node, "if", 64);
    if (const QString field = item.condition.startsWith(u'!') ? item.condition.mid(1) : item.condition;
        field.startsWith(u'{')) {
      TextPart part;
      if (!field.endsWith(u'}') || !ParseField(field.mid(1, field.size() - 2), part))
        Refuse(QStringLiteral("bad condition %1").arg(item.condition));
      item.conditionField = part;
    }
    item.penWidth = Number(node, "width", 0.2, 0, 20);
    if (name == u"text") {
      item.kind = ItemKind::Text;
      Box(node, item);
      item.parts = ParseText(Utf8(node.child_value()));
      item.fontSize = Number(node, "size", 10, 1, 200);
      item.bold = Flag(node, "bold");
      item.italic = Flag(node, "italic");
      const QString align = Text(node, "align", 16);
      if (align.isEmpty() || align == u"left") item.align = 0;
      else if (align == u"center") item.align = 1;
      else if (align == u"right") item.align = 2;
      else Refuse(QStringLiteral("bad align"));
    } else if (name == u"line") {
      item.kind = ItemKind::Line;
      const double max = ModelLimits::kMaxLength;
      item.x = Number(node, "x1", 0, -max, max);
      item.y = Number(node, "y1", 0, -max, max);
      item.w = Number(node, "x2", 0, -max, max);
      item.h = Number(node, "y2", 0, -max, max);
    } else if (name == u"rect") {
      item.kind = ItemKind::Rect;
      Box(node, item);
      if (node.attribute("fill")) {
        const QColor colour = QColor::fromString(Text(node, "fill", 16));
        if (!colour.isValid()) Refuse(QStringLiteral("bad colour"));
        item.fill = colour;
      }
    } else if (name == u"picture") {
      item.kind = ItemKind::Picture;
      Box(node, item);
      item.picture = Picture(Text(node, "src"));
    } else if (name == u"barcode") {
      item.kind = ItemKind::Barcode;
      Box(node, item);
      item.barcodeType = Text(node, "type", 32).toLower();
      item.parts = ParseText(Text(node, "data", ModelLimits::kMaxTextChars));
    } else if (name == u"chart") {
      item.kind = ItemKind::Chart;
      Box(node, item);
      item.chartType = Text(node, "type", 16).toLower();
      if (item.chartType.isEmpty()) item.chartType = QStringLiteral("bar");
      if (item.chartType != u"bar" && item.chartType != u"line" && item.chartType != u"pie")
        Refuse(QStringLiteral("bad chart type"));
      item.chartSource = Text(node, "source", 64);
    } else {
      Refuse(QStringLiteral("unknown element <%1>").arg(name));
    }
    return item;
  }

  ModelSection Section(const pugi::xml_node& node, int number) {
    ModelSection section;
    section.number = number;
    section.height = Number(node, "height", 0, 0, ModelLimits::kMaxLength);
    for (pugi::xml_node child : node.children()) {
      if (child.type() == pugi::node_pcdata || child.type() == pugi::node_comment) continue;
      if (child.type() != pugi::node_element) Refuse(QStringLiteral("unexpected content in a section"));
      section.items.push_back(Item(child));
    }
    return section;
  }

  void Head(const pugi::xml_node& root, Model& model) {
    if (Utf8(root.name()) != u"model") Refuse(QStringLiteral("not a model"));
    model.family = Text(root, "family");
    model.name = Text(root, "name");
    model.country = Text(root, "country", 64);
    const QString kind = Text(root, "kind", 16);
    if (kind == u"label") model.label = true;
    else if (!kind.isEmpty() && kind != u"list") Refuse(QStringLiteral("bad kind"));
    model.previewOnly = Flag(root, "preview-only");
    if (root.attribute("muid")) {
      bool ok = false;
      const uint64_t muid = QString(Utf8(root.attribute("muid").value())).toULongLong(&ok, 0);
      if (!ok || muid == 0) Refuse(QStringLiteral("bad muid"));
      model.muid = muid;
    }
  }

  void Read(const pugi::xml_node& root, Model& model) {
    Head(root, model);
    model.pageWidth = Number(root, "page-width", 210, 20, ModelLimits::kMaxLength);
    model.pageHeight = Number(root, "page-height", 297, 20, ModelLimits::kMaxLength);
    model.margin = Number(root, "margin", 10, 0, std::min(model.pageWidth, model.pageHeight) / 3);
    bool labels = false;
    for (pugi::xml_node child : root.children()) {
      if (child.type() == pugi::node_pcdata || child.type() == pugi::node_comment) continue;
      if (child.type() != pugi::node_element) Refuse(QStringLiteral("unexpected content in the model"));
      const QString name = Utf8(child.name());
      if (name == u"section") {
        if (model.sections.size() >= ModelLimits::kMaxSections) Refuse(QStringLiteral("too many sections"));
        if (!child.attribute("number")) Refuse(QStringLiteral("section without number"));
        const int number = static_cast<int>(Number(child, "number", 0, 0, 1000000));
        if (model.FindSection(number)) Refuse(QStringLiteral("section %1 twice").arg(number));
        model.sections.push_back(Section(child, number));
      } else if (name == u"header" || name == u"footer") {
        auto& band = name == u"header" ? model.header : model.footer;
        if (band) Refuse(QStringLiteral("%1 twice").arg(name));
        band = Section(child, -1);
      } else if (name == u"labels") {
        if (labels) Refuse(QStringLiteral("labels twice"));
        labels = true;
        LabelLayout& layout = model.labels;
        const int cells = ModelLimits::kMaxLabelCells;
        layout.columns = static_cast<int>(Number(child, "columns", 1, 1, cells));
        layout.rows = static_cast<int>(Number(child, "rows", 1, 1, cells));
        layout.width = Number(child, "width", 0, 1, model.pageWidth);
        layout.height = Number(child, "height", 0, 1, model.pageHeight);
        layout.left = Number(child, "left", 0, 0, model.pageWidth);
        layout.top = Number(child, "top", 0, 0, model.pageHeight);
        layout.hgap = Number(child, "hgap", 0, 0, model.pageWidth);
        layout.vgap = Number(child, "vgap", 0, 0, model.pageHeight);
        if (layout.left + layout.columns * layout.width + (layout.columns - 1) * layout.hgap > model.pageWidth + 0.01 ||
            layout.top + layout.rows * layout.height + (layout.rows - 1) * layout.vgap > model.pageHeight + 0.01)
          Refuse(QStringLiteral("labels larger than the page"));
      } else {
        Refuse(QStringLiteral("unknown element <%1>").arg(name));
      }
    }
    if (model.label && !labels) Refuse(QStringLiteral("label model without labels"));
    if (!model.label && labels) Refuse(QStringLiteral("labels in a list model"));
  }
};

bool Parse(const QByteArray& bytes, pugi::xml_document& document, QString* error) {
  if (bytes.size() > ModelLimits::kMaxFileBytes) {
    if (error) *error = QStringLiteral("model file too large");
    return false;
  }
  // pugixml expands no entity of a document type; a model has none.
  const pugi::xml_parse_result result = document.load_buffer(bytes.constData(), static_cast<size_t>(bytes.size()),
                                                             pugi::parse_default | pugi::parse_doctype,
                                                             pugi::encoding_utf8);
  if (!result) {
    if (error) *error = QStringLiteral("damaged model: %1").arg(Utf8(result.description()));
    return false;
  }
  for (pugi::xml_node node : document.children())
    if (node.type() == pugi::node_doctype) {
      if (error) *error = QStringLiteral("damaged model: a document type");
      return false;
    }
  const pugi::xml_node root = document.document_element();
  if (!root || Depth(root) > ModelLimits::kMaxDepth) {
    if (error) *error = QStringLiteral("damaged model: no root or nested too deep");
    return false;
  }
  return true;
}

bool ReadFile(const QString& path, QByteArray& bytes, QString* error) {
  // A model of the program's resources.
  if (path.startsWith(u':')) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
      if (error) *error = QStringLiteral("cannot open %1").arg(path);
      return false;
    }
    bytes = file.read(ModelLimits::kMaxFileBytes + 1);
    return true;
  }
  // Else a regular file alone: a FIFO or a device is refused before
  // anything waits on it.
  std::string text;
  const int why = ReadRegularFile(QFile::encodeName(path).toStdString(), ModelLimits::kMaxFileBytes, text);
  if (why != 0) {
    if (error)
      *error = why == EFBIG ? QStringLiteral("model too large") : QStringLiteral("cannot open %1").arg(path);
    return false;
  }
  bytes = QByteArray(text.data(), static_cast<qsizetype>(text.size()));
  return true;
}

}  // namespace

const ModelSection* Model::FindSection(int number) const {
  for (const ModelSection& section : sections)
    if (section.number == number) return &section;
  return nullptr;
}

std::vector<QString> Model::Fields() const {
  std::vector<QString> fields;
  auto add = [&](const ModelSection& section) {
    for (const ModelItem& item : section.items) {
      for (const TextPart& part : item.parts)
        if (part.isField && part.text != u"Page") fields.push_back(part.text.toLower());
      if (item.conditionField) fields.push_back(item.conditionField->text.toLower());
    }
  };
  if (header) add(*header);
  if (footer) add(*footer);
  for (const ModelSection& section : sections) add(section);
  return fields;
}

bool ReadModelBytes(const QByteArray& bytes, const QString& folder, Model& model, QString* error) {
  pugi::xml_document document;
  if (!Parse(bytes, document, error)) return false;
  Model read;
  try {
    Reader reader;
    reader.folder = folder;
    reader.Read(document.document_element(), read);
  } catch (const Refusal& refusal) {
    if (error) *error = QStringLiteral("damaged model: %1").arg(refusal.reason);
    return false;
  }
  model = std::move(read);
  return true;
}

bool ReadModel(const QString& path, Model& model, QString* error) {
  QByteArray bytes;
  if (!ReadFile(path, bytes, error)) return false;
  return ReadModelBytes(bytes, QFileInfo(path).absolutePath(), model, error);
}

bool ReadModelHead(const QString& path, Model& model) {
  QByteArray bytes;
  if (!ReadFile(path, bytes, nullptr)) return false;
  pugi::xml_document document;
  if (!Parse(bytes, document, nullptr)) return false;
  try {
    Reader().Head(document.document_element(), model);
  } catch (const Refusal&) {
    return false;
  }
  return true;
}

}  // namespace plandor
