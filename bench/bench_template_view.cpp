// The template editor's edit view opened on a section of N lines holding
// three tokens each, coloured, beside the same text put into a plain
// QPlainTextEdit without highlighter; alternated blocks in one process.
// Then the time of one typed character (and its Backspace) in the middle
// of the section, which is to stay the same whatever N.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>

#include "bench/AlternateBenchmark.h"
#include "editor/CTemplateEditView.h"
#include "editor/TemplateText.h"
#include "framework/qt/QtText.h"

namespace {

PTableau<Chaine> Section(int lines) {
  PTableau<Chaine> section;
  for (int i = 0; i < lines; ++i)
    section.Add(Chaine("Article ${Designation} ${#Gras#}x${Quantite,T:10,A:D} ligne ") + Chaine(std::to_string(i).c_str()));
  return section;
}

void Key(QWidget* widget, Qt::Key key, const QString& text) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
  QApplication::sendEvent(widget, &press);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
  QApplication::sendEvent(widget, &release);
}

void OpenSection(benchmark::State& state) {
  const PTableau<Chaine> section = Section(static_cast<int>(state.range(0)));
  const QString text = ToQString(template_text::SectionToText(section));
  CTemplateEditView view(nullptr);
  QPlainTextEdit plain;
  Run(state, [&] {
    return Alternate(
        6, 1, [&] { view.SetSectionText(section); }, [&] { plain.setPlainText(text); });
  });
  state.counters["view_us"] = state.counters["framework_us"];
  state.counters.erase("framework_us");
  state.counters["plain_us"] = state.counters["sqlite_us"];
  state.counters.erase("sqlite_us");
  state.counters["lines"] = static_cast<double>(state.range(0));
}

// A character and its Backspace typed in the middle of the section, in
// the view and in a plain text edit of the same text, alternated.
void TypeCharacter(benchmark::State& state) {
  const PTableau<Chaine> section = Section(static_cast<int>(state.range(0)));
  CTemplateEditView view(nullptr);
  view.SetSectionText(section);
  QPlainTextEdit plain;
  plain.setPlainText(ToQString(template_text::SectionToText(section)));
  for (QPlainTextEdit* edit : {static_cast<QPlainTextEdit*>(&view), &plain}) {
    edit->resize(800, 600);
    QTextCursor cursor(edit->document()->findBlockByNumber(edit->document()->blockCount() / 2));
    cursor.movePosition(QTextCursor::NextWord);
    edit->setTextCursor(cursor);
  }
  const auto type = [](QPlainTextEdit* edit) {
    return [edit] {
      for (int i = 0; i < 200; ++i) {
        Key(edit, Qt::Key_X, QStringLiteral("x"));
        Key(edit, Qt::Key_Backspace, QString());
      }
    };
  };
  Run(state, [&] { return Alternate(6, 400, type(&view), type(&plain)); });
  state.counters["view_us"] = state.counters["framework_us"];
  state.counters.erase("framework_us");
  state.counters["plain_us"] = state.counters["sqlite_us"];
  state.counters.erase("sqlite_us");
  state.counters["lines"] = static_cast<double>(state.range(0));
}

}  // namespace

BENCHMARK(OpenSection)->Arg(1000)->Arg(5000)->Arg(20000)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(TypeCharacter)->Arg(1000)->Arg(5000)->Arg(20000)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication qt(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
