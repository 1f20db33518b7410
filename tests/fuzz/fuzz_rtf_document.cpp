// The rich edits' RTF reader: any text read into a document (its groups,
// colour table, formatting and characters), and the document written back.
#include <stdlib.h>

#include <QGuiApplication>
#include <QTextDocument>

#include "framework/orvasse/controls/ERtfDocument.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static QGuiApplication* application = [] {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "fuzz_rtf_document";
    static char* argv[] = {name, nullptr};
    return new QGuiApplication(argc, argv);
  }();
  (void)application;
  QTextDocument document;
  RtfVersDocument(InputText(data, size), document);
  DocumentVersRtf(document);
  return 0;
}
