// trivex's replies and its two stored settings.
#include "mexhost/harness.h"

#include <gtest/gtest.h>

extern "C" void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]);

namespace {

using mexhost::make_string;
using mexhost::values;

mexhost::CallResult trivex(int nlhs, const std::vector<const mxArray*>& inputs) {
  return mexhost::call(mexFunction, nlhs, inputs, "trivex");
}

TEST(TrivexGateway, RepliesAndRevisionStrings) {
  auto r = trivex(0, {});
  EXPECT_EQ(values(r.out(0)), std::vector<double>{1.0002});
  auto ismex = make_string("ismex");
  r = trivex(0, {ismex.get()}); // an output is placed whatever nlhs is
  EXPECT_EQ(values(r.out(0)), std::vector<double>{1});
  auto cvs = make_string("cvs"), subscvs = make_string("subscvs");
  EXPECT_EQ(mexhost::text(trivex(1, {cvs.get()}).out(0)),
            "$Revision: 1.55 $  $Date: 2006/04/06 15:24:55 $");
  EXPECT_EQ(mexhost::text(trivex(1, {subscvs.get()}).out(0)),
            "$Revision: 1.12 $  $Date: 2006/01/19 14:38:48 $");
}

TEST(TrivexGateway, StoredSettingsKeepTheirValueAcrossCalls) {
  struct Case {
    const char* name;
    double initial;
  };
  for (const Case& c : {Case{"epsl", 1e-06}, Case{"diag", 1.0}}) {
    auto name = make_string(c.name);
    auto r = trivex(1, {name.get()});
    EXPECT_EQ(values(r.out(0)), std::vector<double>{c.initial}) << c.name;
    auto value = mexhost::make_column({1e-9, 5});
    r = trivex(1, {name.get(), value.get()});
    EXPECT_TRUE(r.outputs.empty());
    auto other = mexhost::make_scalar(3);
    r = trivex(1, {name.get(), other.get(), other.get()}); // any other count does nothing
    EXPECT_FALSE(r.failed);
    EXPECT_TRUE(r.outputs.empty());
    EXPECT_EQ(values(trivex(1, {name.get()}).out(0)), std::vector<double>{1e-9}) << c.name;
    auto empty = mexhost::make_double(0, 0);
    r = trivex(1, {name.get(), empty.get()});
    EXPECT_TRUE(r.failed);
    EXPECT_FALSE(r.escaped);
    trivex(1, {name.get(), mexhost::make_scalar(c.initial).get()});
  }
}

TEST(TrivexGateway, UnknownOrNonTextCommandsFail) {
  for (const char* name : {"CVS", "ismex2", "", "epsl "}) {
    auto s = make_string(name);
    auto r = trivex(1, {s.get()});
    EXPECT_TRUE(r.failed);
    EXPECT_EQ(r.error, "Unknown command.") << name;
  }
  auto number = mexhost::make_scalar(1);
  auto r = trivex(1, {number.get()});
  EXPECT_TRUE(r.failed);
  EXPECT_FALSE(r.escaped);
  EXPECT_EQ(r.error, "the first input must be a command name (text)");
}

} // namespace
