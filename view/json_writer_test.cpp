/*
 * Writes sample reports as JSON, parses the text back and compares fields. The samples lack names,
 * file names or lines in turn, to show where null appears.
 */
#include "view/json_writer.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "view/test_support.h"

namespace karvo::view {
namespace {

// Parsing throws on malformed output, so each test also checks the syntax. The plain json type
// does not keep the order of fields, so that order is not tested.
nlohmann::json Written(const Report& report) {
  return nlohmann::json::parse(Rendered(JsonWriter(), report));
}

TEST(JsonWriter, WritesNullForWhatTheReportDoesNotHold) {
  const nlohmann::json json = Written(CutReport());
  EXPECT_EQ(json["cut"],
            nlohmann::json::parse(R"({"header": true, "columns": false, "tagRows": true})"));
  EXPECT_EQ(json["columns"][0]["name"], "A\"B\\N<&>");
  // The name is the known start alone, without the dots a reader's label adds; complete tells that
  // it was cut.
  EXPECT_EQ(json["columns"][1], nlohmann::json::parse(R"({"name": "PRT", "complete": false})"));
  EXPECT_EQ(json["columns"][2], nlohmann::json::parse(R"({"name": null, "complete": false})"));
  const nlohmann::json& calls = json["sources"][0]["calls"];
  EXPECT_EQ(calls[2], nlohmann::json::parse(R"({"column": 3, "name": null, "count": 1,
                                                "tenOrMore": false, "firstLine": null})"));

  const nlohmann::json untagged = Written(PayrollReport(false));
  EXPECT_FALSE(untagged["tagRows"]);
  EXPECT_TRUE(untagged["sources"][1]["file"].is_null());
  EXPECT_FALSE(untagged["sources"][1]["fileComplete"]);
  EXPECT_TRUE(untagged["sources"][1]["calls"][0]["firstLine"].is_null());
}

TEST(JsonWriter, ReplacesBytesThatAreNotUtf8) {
  Report report = PayrollReport();
  report.columns[0].name = "PAY\xC3";  // cut inside a sequence
  // The lone lead byte C3 comes back as EF BF BD, the UTF-8 form of U+FFFD.
  EXPECT_EQ(Written(report)["columns"][0]["name"], "PAY\xEF\xBF\xBD");
}

}  // namespace
}  // namespace karvo::view
