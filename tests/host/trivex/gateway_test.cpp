// trivex's replies and its two stored settings.
#include "mexhost/harness.h"
#include "support/module_call.h"

#include <gtest/gtest.h>

namespace {

using mexhost::make_string;
using test_support::output_text;
using test_support::output_values;

using test_support::trivex;

// A call with no inputs still places its version number, although no output is requested.
TEST(TrivexGateway, RepliesAndRevisionStrings) {
  EXPECT_EQ(output_values(trivex(0, {})), std::vector<double>{1.0002});
  auto ismex = make_string("ismex");
  // An output is placed whatever nlhs is.
  EXPECT_EQ(output_values(trivex(0, {ismex.get()})), std::vector<double>{1});
  auto cvs = make_string("cvs"), subscvs = make_string("subscvs");
  EXPECT_EQ(output_text(trivex(1, {cvs.get()})), "$Revision: 1.55 $  $Date: 2006/04/06 15:24:55 $");
  EXPECT_EQ(output_text(trivex(1, {subscvs.get()})),
            "$Revision: 1.12 $  $Date: 2006/01/19 14:38:48 $");
}

// The settings live in the module and outlast a call, so a value written here would reach later
// tests. The last line of the loop puts the initial value back.
TEST(TrivexGateway, StoredSettingsKeepTheirValueAcrossCalls) {
  struct Case {
    const char* name;
    double initial;
  };
  for (const Case& c : {Case{"epsl", 1e-06}, Case{"diag", 1.0}}) {
    auto name = make_string(c.name);
    EXPECT_EQ(output_values(trivex(1, {name.get()})), std::vector<double>{c.initial}) << c.name;
    // Only the first value of the column is stored: the later read gives 1e-9, and the 5 has no
    // effect.
    auto value = mexhost::make_column({1e-9, 5});
    auto r = trivex(1, {name.get(), value.get()});
    EXPECT_TRUE(r.outputs.empty());
    auto other = mexhost::make_scalar(3);
    r = trivex(1, {name.get(), other.get(), other.get()}); // any other count does nothing
    EXPECT_FALSE(r.failed);
    EXPECT_TRUE(r.outputs.empty());
    EXPECT_EQ(output_values(trivex(1, {name.get()})), std::vector<double>{1e-9}) << c.name;
    // An empty array has no first value to store, so it is an error and not a request to read the
    // setting.
    auto empty = mexhost::make_double(0, 0);
    r = trivex(1, {name.get(), empty.get()});
    EXPECT_TRUE(r.failed);
    EXPECT_FALSE(r.escaped);
    trivex(1, {name.get(), mexhost::make_scalar(c.initial).get()});
  }
}

TEST(TrivexGateway, UnknownOrNonTextCommandsFail) {
  // Command names must match exactly: case counts, a longer name that begins with a known one is
  // refused, and a trailing blank is not trimmed.
  for (const char* name : {"CVS", "ismex2", "", "epsl "}) {
    auto s = make_string(name);
    auto r = trivex(1, {s.get()});
    EXPECT_TRUE(r.failed);
    EXPECT_EQ(r.error, "Unknown command.") << name;
  }
  // A number fails before any name is compared, so the message differs from the one for an unknown
  // command.
  auto number = mexhost::make_scalar(1);
  auto r = trivex(1, {number.get()});
  EXPECT_TRUE(r.failed);
  EXPECT_FALSE(r.escaped);
  EXPECT_EQ(r.error, "the first input must be a command name (text)");
}

} // namespace
