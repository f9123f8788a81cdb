// The key as data has the shape a marking system is told to expect.
#include "tools/worksheet/answer_key.h"

#include <gtest/gtest.h>

namespace {

// The copied task shares the first one's variant, so the expected text differs only in mode,
// number, rows and result.
TEST(AnswerKey, OneObjectATaskWithAllFourRowsAsTyped) {
  worksheet::SheetTask linear;
  // The largest 32-bit unsigned value; printed through a signed int it would come out as -1.
  linear.variant = 4294967295u;
  linear.mode = worksheet::FindMode("linear");
  linear.number = 1;
  // The empty fourth row must still appear, as a pair of empty strings, so each table keeps four
  // rows.
  linear.table = {{{"5-2", "3"}, {"3+7", "10"}, {"10+3", "13"}, {"", ""}}};
  linear.result = "13";
  worksheet::SheetTask branch = linear;
  branch.mode = worksheet::FindMode("branches");
  branch.number = 2;
  branch.table = {{{"4+3", "7"}, {"7<>9", "да"}, {"7-2", "5"}, {"5+5", "10"}}};
  branch.result = "10";
  EXPECT_EQ(worksheet::AnswerKeyJson({linear, branch}),
            "[\n"
            "  {\"variant\": 4294967295, \"mode\": \"linear\", \"task\": 1, \"table\": [[\"5-2\", \"3\"], [\"3+7\", "
            "\"10\"], [\"10+3\", \"13\"], [\"\", \"\"]], \"result\": \"13\"},\n"
            "  {\"variant\": 4294967295, \"mode\": \"branches\", \"task\": 2, \"table\": [[\"4+3\", \"7\"], [\"7<>9\", "
            "\"да\"], [\"7-2\", \"5\"], [\"5+5\", \"10\"]], \"result\": \"10\"}\n"
            "]\n");
}

}  // namespace
