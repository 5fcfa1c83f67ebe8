#include "resources/read_answer.h"

#include <gtest/gtest.h>

namespace {

struct ReadCase {
  const char* what;
  bool called;
  jint count;
  bool more;
  int bytes_read;
};

TEST(ReadAnswerTest, EachAnswerOfJavasReadBecomesTheEnginesReadResult) {
  constexpr int kCapacity = 32 * 1024;
  const ReadCase cases[] = {
      {"bytes delivered", true, 7, true, 7},
      {"a full buffer", true, kCapacity, true, kCapacity},
      {"0 ends the body", true, 0, false, 0},
      {"Java's end of stream ends the body", true, -1, false, 0},
      {"ERR_FAILED fails with it", true, -2, false, -2},
      {"another code fails with it", true, -310, false, -310},
      {"more than the buffer holds fails", true, kCapacity + 1, false, -2},
      {"a thrown exception fails", false, 5, false, -2},
  };
  for (const ReadCase& c : cases) {
    int bytes_read = 12345;
    EXPECT_EQ(brivon::resources::ReadAnswer(c.called, c.count, kCapacity, bytes_read), c.more) << c.what;
    EXPECT_EQ(bytes_read, c.bytes_read) << c.what;
  }
}

}  // namespace
