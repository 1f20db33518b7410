// The readers of the letters' merge: the bytes as a variables file, as an
// RTF document whose merge fields are converted both ways and merged, as a
// list of quoted attributes, as HTML entities and as a mount table.
#include "data/ErBuffer.h"
#include "data/ErFieldLocal.h"
#include "data/merge/RemplEngine.h"
#include "data/merge/RemplFieldAccess.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 1 << 16) return 0;
  const Chaine text(reinterpret_cast<const char*>(data), static_cast<int>(size), false);

  RemplFieldAccess access;
  access.AddVariable("Client", "Nom", "Dupont");
  const bool read = access.GetPath().ReadVariables(text);
  FuzzCheck(read || size > RemplFieldPath::kMaxVariablesLine, "a small variables text is read");
  RemplFieldPath again;
  again.ReadVariables(access.GetPath().WriteVariables());

  const Chaine markers = RemplEngine::ConvertRefFieldsToMarkers(text);
  const Chaine fields = RemplEngine::ConvertMarkersToRefFields(text);
  FuzzCheck(RemplEngine::ConvertRefFieldsToMarkers(markers).GetLength() >= 0, "converted twice");
  for (const Chaine* rtf : {&text, &markers, &fields}) {
    RemplEngine engine;
    engine.SetFieldAccess(&access);
    if (engine.ParseRtf(*rtf)) FuzzCheck(engine.TemplateText() == *rtf, "the items give the template back");
    engine.Merge();
    engine.ParseHtml(*rtf);
    engine.Merge();
  }

  for (int n = 0; n < 4; ++n) {
    text.GetGroup('(', ')', n, '"');
    text.GetField(';', '"', n, n & 1, n & 2);
  }
  text.SplitOutsideQuotes(',', '"', true, true);
  text.CountTextOutsideQuotes("$Zelk$", '"', true);
  text.DecodeHtmlEntities().EncodeHtml();

  Chaine::SetMountTableFile(Chaine(InputFile(data, size, "mountinfo").c_str()));
  Chaine("/mnt/partage/lettre.rtf").GetServerName();
  Chaine("/mnt/partage/lettre.rtf").GetUniversalPath();
  Chaine::SetMountTableFile(Chaine());
  return 0;
}
