// E-mail templates: the sections cut, then the merge of each mode over an
// empty access and two lines; and the same text read as a "<type>.ini".
#include "data/ErBuffer.h"
#include "data/ErFieldLocal.h"
#include "tests/fuzz/FuzzInput.h"
#include "ui/merge/CPieceMerge.h"
#include "data/merge/RemplEngine.h"
#include "data/merge/RemplFieldAccess.h"

namespace {

class TwoLines : public IMergeLines {
 public:
  bool FirstLine() override { return (m_line = 0) < 2; }
  bool NextLine() override { return ++m_line < 2; }
  bool FirstComponent() override { return (m_component = 0) < 1; }
  bool NextComponent() override { return ++m_component < 1; }

 private:
  int m_line = 0, m_component = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 1 << 16) return 0;
  const Chaine text(reinterpret_cast<const char*>(data), static_cast<int>(size), false);
  CutTemplate(text);
  RemplFieldAccess access;
  ErFieldLocal field(0, 20, 0);
  field.GetBuffer()->SetText("v${Piece.Code}");
  access.RegisterField("Piece", "Code", field);
  for (int mode : {RemplEngine::kModeText, RemplEngine::kModeHtml, RemplEngine::kModeRtf}) {
    TwoLines lines;
    Chaine out;
    MergeDocument(text, mode, access, lines, out);
  }
  bool listed = false;
  HtmlTemplateTitle(text, "modele", listed);
  const std::string path = InputFile(data, size, "Facture.ini");
  SEnvoiSettings settings;
  settings.Load(Chaine(path.c_str()));
  return 0;
}
