// velmat's routing: version and revision replies, the length rule between element names and
// commands, and the unknown-command failure.
#include "mexhost/harness.h"
#include "support/module_call.h"

#include <gtest/gtest.h>

namespace {

using mexhost::make_string;

using test_support::velmat;

// The version reply is present in output 0 even when no output is requested, as MATLAB allows for
// a value shown as ans.
TEST(VelmatGateway, VersionWhateverTheOutputCount) {
  for (int nlhs : {0, 1, 3}) {
    auto r = velmat(nlhs, {});
    ASSERT_FALSE(r.failed);
    EXPECT_EQ(mexhost::values(r.out(0)), std::vector<double>{5.0003});
  }
}

// The text cvs alone is a command, whereas the next test follows it with more inputs and gets an
// element call.
TEST(VelmatGateway, RevisionTableIsAThreeByTwoCell) {
  auto cvs = make_string("cvs");
  auto r = velmat(1, {cvs.get()});
  ASSERT_FALSE(r.failed) << r.error;
  const mxArray* cell = r.out(0);
  ASSERT_TRUE(mxIsCell(cell));
  EXPECT_EQ(mxGetM(cell), 3);
  EXPECT_EQ(mxGetN(cell), 2);
  // Cells are numbered column by column, so entries 0 to 2 are the names in column 1 and entries 3
  // to 5 the revisions in column 2.
  const char* expected[6] = {"velmat",
                             "velmat_subs",
                             "velmat_pre",
                             "$Revision: 1.86 $  $Date: 2006/05/22 10:53:59 $",
                             "$Revision: 1.12 $  $Date: 2006/05/17 15:47:19 $",
                             "$Revision: 1.24 $  $Date: 2006/04/06 15:32:49 $"};
  for (int k = 0; k < 6; ++k) EXPECT_EQ(mexhost::text(mxGetCell(cell, k)), expected[k]);
}

TEST(VelmatGateway, ShortNamesWithMoreInputsAreElementCalls) {
  // "cvs" followed by further inputs, and any text under 8 characters, names an element.
  auto point = mexhost::make_int32_column({0, 0, 0, 0, 1, 0, 0});
  auto integ = mexhost::make_int32_column({0, 0, 0, 0, 0, 0, 0, 0});
  auto props = mexhost::make_column({0, 0, 0});
  auto coords = mexhost::make_double(1, 3);
  // None of the three is an element the dispatch knows, and the case of the letters matters: Hexa8
  // is refused although hexa8 exists. The printed name and the matrix error prove that the call
  // reached the element dispatch and was not taken for a command.
  for (const char* name : {"cvs", "hexa9", "Hexa8"}) {
    auto text = make_string(name);
    auto r = velmat(1, {text.get(), point.get(), integ.get(), props.get(), coords.get()});
    EXPECT_TRUE(r.failed);
    EXPECT_FALSE(r.escaped);
    EXPECT_EQ(r.error, "Error computing matrix : not implemented") << name;
    EXPECT_EQ(r.printed, "'" + std::string(name) + "'\n");
  }
}

// The command text is echoed from a buffer that keeps 14 characters: initmissing_and_longer is
// printed as initmissing_an. MESHGRAPH fails because commands are matched with their case.
TEST(VelmatGateway, UnknownCommandsArePrintedThenFail) {
  struct Case {
    mexhost::ArrayPtr first;
    const char* printed;
  };
  std::vector<Case> cases;
  cases.push_back({make_string("asmsparce"), "asmsparce\n"});
  cases.push_back({make_string("MESHGRAPH"), "MESHGRAPH\n"});
  cases.push_back({make_string("initmissing_and_longer"), "initmissing_an\n"});
  // Nine entries are past the length limit of element names, so this input too ends as an unknown
  // command.
  cases.push_back({mexhost::make_double(1, 9), "\n"}); // not text: the buffer stays empty
  for (const auto& c : cases) {
    auto r = velmat(1, {c.first.get()});
    EXPECT_TRUE(r.failed);
    EXPECT_FALSE(r.escaped);
    EXPECT_EQ(r.error, "Not a valid velmat call");
    EXPECT_EQ(r.printed, c.printed);
    EXPECT_TRUE(r.outputs.empty());
  }
}

} // namespace
