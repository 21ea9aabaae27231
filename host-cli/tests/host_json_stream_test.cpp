// A report written as it is made reads exactly as the same value written whole.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "report/json.h"

namespace tavlek::cli::json {
namespace {

std::string Streamed(void (*write)(StreamWriter&)) {
  std::FILE* file = std::tmpfile();
  if (file == nullptr) return "(no temporary file)";
  StreamWriter writer(file);
  write(writer);
  std::string text;
  std::rewind(file);
  for (int c; (c = std::fgetc(file)) != EOF;) text.push_back(static_cast<char>(c));
  std::fclose(file);
  return text;
}

Value Nested() {
  Value inner = Value::Object();
  inner.Set("x", Value::Array());
  Value list = Value::Array();
  list.Add(1);
  list.Add(std::move(inner));
  list.Add("t");
  return list;
}

TEST(HostJsonStream, AStreamedReportReadsAsTheValueWrittenWhole) {
  Value whole = Value::Object();
  whole.Set("a", 1);
  whole.Set("say \"hi\"", "back\\slash\nand a line");
  whole.Set("empty list", Value::Array());
  whole.Set("empty object", Value::Object());
  whole.Set("list", Nested());
  const std::string streamed = Streamed([](StreamWriter& writer) {
    Value head = Value::Object();
    head.Set("a", 1);
    head.Set("say \"hi\"", "back\\slash\nand a line");
    writer.BeginObject();
    writer.WriteMembers(head);
    writer.Key("empty list");
    writer.BeginArray();
    writer.EndArray();
    writer.Key("empty object");
    writer.Write(Value::Object());
    writer.Key("list");
    writer.BeginArray();
    writer.Write(1);
    writer.BeginObject();
    writer.Key("x");
    writer.BeginArray();
    writer.EndArray();
    writer.EndObject();
    writer.Write("t");
    writer.EndArray();
    writer.EndObject();
  });
  EXPECT_EQ(streamed, whole.Write());
  EXPECT_EQ(Streamed([](StreamWriter& writer) { writer.Write(Nested()); }), Nested().Write());
}

}  // namespace
}  // namespace tavlek::cli::json
