// The element layer of exchanged documents on customer records of the
// program's dictionary (3,690 bytes, 177 fields, a few filled as a shop
// fills them): writing N customers through the generating family (element
// objects, kinds, the record's fields in the output form) beside the same
// fields written by hand with the streaming writer (EXMLDoc) alone, both
// to a stream that throws the text away; and reading the document back
// through the tree family into a record buffer for each customer beside
// pugixml loading the same text and the fields copied by hand (each
// child matched in dictionary order, its text converted by the same
// function). Both sides run in alternating blocks of the N customers
// (BENCH_ROUNDS rounds, 5 unless told), for N = 10,000, 30,000 and
// 100,000. WriterMemory gives the heap in use while the generating family
// writes, after 1,000 customers and after N: it does not grow with them.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <pugixml.hpp>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/NativePath.h"
#include "base/sDate.h"
#include "bench/AlternateBenchmark.h"
#include "dict/Client.h"
#include "exchange/ZephalDoc.h"
#include "exchange/ZephalFieldText.h"
#include "exchange/ZephalGenDoc.h"
#include "exchange/ZephalGenRubricElement.h"
#include "exchange/ZephalRubricElement.h"
#include "framework/corvash/EInetStream.h"
#include "framework/ketrine/DDicoHandler.h"
#include "framework/ketrine/DRubric.h"
#include "framework/ketrine/DVariable.h"
#include "framework/lunaro/EFieldSet.h"
#include "framework/nardel/EXMLData.h"
#include "framework/nardel/EXMLDoc.h"

namespace {

constexpr int kDistinct = 1000;  // customers made, written in turn

int Rounds() {
  const char* rounds = std::getenv("BENCH_ROUNDS");
  return rounds ? std::atoi(rounds) : 5;
}

// Counts the text and throws it away.
class Sink : public EInetOStream {
 public:
  size_t bytes = 0;

 protected:
  bool DoWrite(const char*, size_t size) override {
    bytes += size;
    return true;
  }
};

class Export : public ZephalGenDoc {
 public:
  Export(EInetOStream& stream, const DDicoHandler* dictionary) : ZephalGenDoc("Export", stream, dictionary) {
    AddElementKind<ZephalGenRubricElement>("Client", "Clients", dict::Client::kTableId);
  }
  void WriteRecord(const void*, int) override {}
  void ReadRecord(void*, int) override {}
};

class Import : public ZephalDoc {
 public:
  explicit Import(const DDicoHandler* dictionary) : ZephalDoc(dictionary) {
    AddElementKind<ZephalRubricElement>("Client", "Clients", dict::Client::kTableId);
  }
  void WriteRecord(const void*, int) override {}
  void ReadRecord(void*, int) override {}
};

// A field as hand-written code knows it.
struct Field {
  const DVariable* variable;
  Chaine name, group;
  std::string nativeName, nativeGroup;
};

struct Setup {
  Setup() {
    if (!dictionary.Load(TRALON_DIC)) std::abort();
    rubric = static_cast<const DRubric*>(dictionary.GetItem(dict::Client::kTableId));
    EFieldSet set;
    std::vector<char> scratch(dict::Client::kSize);
    set.Attach(rubric, scratch.data(), dict::Client::kSize);
    for (int i = 0; i < set.GetCount(); ++i) {
      const DVariable* v = set.At(i).GetVariable();
      if (v->GetType() == 21) continue;
      Field f{v, EXMLData::GenerateValidName(v->GetName()), Chaine(), {}, {}};
      if (v->GetRepetitions() > 1) f.group = Chaine("TAB") + f.name;
      f.nativeName = ToNativePath(f.name);
      f.nativeGroup = ToNativePath(f.group);
      fields.push_back(f);
    }
    records.resize(size_t{kDistinct} * dict::Client::kSize);
    for (int i = 0; i < kDistinct; ++i) {
      char* r = Record(i);
      auto text = [&](const DFieldLayout& f, const Chaine& value) {
        value.CopyToBuffer(r + f.offset, f.width);
      };
      auto put = [&](const DFieldLayout& f, auto value, int occurrence = 0) {
        std::memcpy(r + f.offset + occurrence * f.width, &value, sizeof value);
      };
      Chaine code;
      code.Format("CLI%06d", i);
      text(dict::Client::Code, code);
      text(dict::Client::Nom, Chaine("Boulangerie Pâtisserie du Marché n°") + code);
      text(dict::Client::AdresseFacturation, "12 rue de la République\r\nBâtiment B");
      text(dict::Client::CP, "69002");
      text(dict::Client::Ville, "Lyon");
      put(dict::Client::PaysFacturation, int16_t{33});
      put(dict::Client::TypeClient, uint8_t{1});
      text(dict::Client::NumTVAIntra, "FR12345678901");
      text(dict::Client::CodeModeRegl, "CB");
      put(dict::Client::Remise, 2.5 + i % 10);
      text(dict::Client::CodeDevise, "EUR");
      put(dict::Client::EncoursMax, 15000.0);
      put(dict::Client::DateCreation, sDate(1 + i % 28, 1 + i % 12, 2015 + i % 10));
      put(dict::Client::Solde, -1234.56 + i);
      put(dict::Client::DateModification, sDate(31, 12, 2024));
      for (int m = 0; m < dict::Client::Mois30Jours.repeat; m += 3) put(dict::Client::Mois30Jours, uint8_t{1}, m);
    }
  }
  char* Record(int i) { return records.data() + size_t(i % kDistinct) * dict::Client::kSize; }

  DDicoHandler dictionary;
  const DRubric* rubric = nullptr;
  std::vector<Field> fields;
  std::vector<char> records;
};

Setup& Shared() {
  static Setup setup;
  return setup;
}

void WriteLayer(int count, EInetOStream& stream) {
  Setup& s = Shared();
  Export doc(stream, &s.dictionary);
  for (int i = 0; i < count; ++i) doc.AddChild("Client")->WriteRecord(s.Record(i), dict::Client::kSize);
  if (!doc.EndDocument()) std::abort();
}

Chaine OutputText(const DVariable& v, const char* bytes) {
  return ZephalFieldIsEmpty(v, bytes) ? Chaine() : ZephalFieldText(v, bytes);
}

void WritePlain(int count, EInetOStream& stream) {
  Setup& s = Shared();
  EXMLDoc doc("Export", stream);
  EXMLGenElement clients = doc.GetRoot()["Clients"];
  for (int i = 0; i < count; ++i) {
    const char* record = s.Record(i);
    EXMLGenElement client = clients.Add("Client");
    client.SetAttribute("n", EVariant(i));
    for (const Field& f : s.fields) {
      const DVariable& v = *f.variable;
      const char* bytes = record + v.GetOffset();
      if (v.GetRepetitions() == 1) {
        client[f.name].SetValue(EVariant(OutputText(v, bytes)));
        continue;
      }
      EXMLGenElement group = client[f.group];
      for (int k = 0; k < v.GetRepetitions(); ++k) {
        EXMLGenElement entry = group.Add(f.name);
        entry.SetAttribute("idx", EVariant(k));
        entry.SetValue(EVariant(OutputText(v, bytes + k * v.GetSize())));
      }
    }
  }
  if (!doc.SendEndTag()) std::abort();
}

void ReadLayer(const std::string& text, int count, std::vector<char>& record) {
  Import doc(&Shared().dictionary);
  EInetMemoryIStream in(text);
  if (!doc.Read(in) || doc.GetChildCount("Client") != count) std::abort();
  for (int i = 0; i < count; ++i)
    doc.GetChild("Client", i)->ReadRecord(record.data(), static_cast<int>(record.size()));
}

void ReadPlain(const std::string& text, int count, std::vector<char>& record) {
  const Setup& s = Shared();
  pugi::xml_document doc;
  if (!doc.load_buffer(text.data(), text.size(), pugi::parse_default | pugi::parse_ws_pcdata_single,
                       pugi::encoding_utf8))
    std::abort();
  int read = 0;
  for (pugi::xml_node client : doc.document_element().child("Clients").children("Client")) {
    size_t next = 0;
    for (pugi::xml_node child : client.children()) {
      // The fields come in dictionary order: the one after the last found.
      size_t f = next;
      bool found = false;
      for (size_t tries = 0; tries < s.fields.size() && !found; ++tries) {
        const Field& field = s.fields[f];
        found = (field.group.IsEmpty() ? field.nativeName : field.nativeGroup) == child.name();
        if (!found) f = (f + 1) % s.fields.size();
      }
      if (!found) continue;
      const Field& field = s.fields[f];
      next = (f + 1) % s.fields.size();
      const DVariable& v = *field.variable;
      char* bytes = record.data() + v.GetOffset();
      if (field.group.IsEmpty()) {
        ZephalSetFieldText(v, bytes, FromNativePath(child.child_value()));
        continue;
      }
      for (pugi::xml_node entry : child.children(field.nativeName.c_str())) {
        const int k = entry.attribute("idx").as_int(-1);
        if (k >= 0 && k < v.GetRepetitions()) ZephalSetFieldText(v, bytes + k * v.GetSize(), FromNativePath(entry.child_value()));
      }
    }
    ++read;
  }
  if (read != count) std::abort();
}

void Write(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  Sink size;
  WriteLayer(count, size);
  Run(state, [&] {
    const Alternated a = Alternate(
        Rounds(), count, [&] { Sink sink; WriteLayer(count, sink); }, [&] { Sink sink; WritePlain(count, sink); });
    PrintAlternated("write, per customer", Rounds(), a, "streaming writer");
    return a;
  });
  state.counters["document_MB"] = static_cast<double>(size.bytes) / 1e6;
}
BENCHMARK(Write)->Arg(10000)->Arg(30000)->Arg(100000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void Read(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  std::string text;
  {
    EInetMemoryOStream out;
    WriteLayer(count, out);
    text = out.GetText();
  }
  std::vector<char> layer(dict::Client::kSize), plain(dict::Client::kSize);
  Run(state, [&] {
    const Alternated a = Alternate(
        Rounds(), count, [&] { ReadLayer(text, count, layer); }, [&] { ReadPlain(text, count, plain); });
    PrintAlternated("read, per customer", Rounds(), a, "pugixml by hand");
    return a;
  });
  // Both sides filled the last customer alike.
  if (layer != plain || std::memcmp(layer.data(), Shared().Record(count - 1), dict::Client::kSize) != 0) std::abort();
}
BENCHMARK(Read)->Arg(10000)->Arg(30000)->Arg(100000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// The heap in use while the generating family writes: after 1,000
// customers and after all of them, the document still open.
void WriterMemory(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  Setup& s = Shared();
  for (auto _ : state) {
    Sink sink;
    Export doc(sink, &s.dictionary);
    size_t early = 0;
    for (int i = 0; i < count; ++i) {
      doc.AddChild("Client")->WriteRecord(s.Record(i), dict::Client::kSize);
      if (i == 999) early = mallinfo2().uordblks;
    }
    const size_t late = mallinfo2().uordblks;
    doc.EndDocument();
    state.counters["heap_after_1000_kB"] = static_cast<double>(early) / 1024;
    state.counters["heap_after_all_kB"] = static_cast<double>(late) / 1024;
  }
}
BENCHMARK(WriterMemory)->Arg(10000)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
