// NOPO file layout: records framed by length words that are stepped over by fixed skips; int,
// real and double fields in the byte order given by the first word; blank-padded text.
#include "zelgrid/nopo_reader.h"

#include "common/error.h"

#include <cmath>
#include <cstdarg>
#include <cstring>

namespace zelgrid {

// The text is complete in a std::string before va_end, so the throw does not leave the argument
// list open. The file name is not added here; callers pass it where they want it.
void fail_file(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string text = mexkit::format_list(format, args);
  va_end(args);
  throw mexkit::Error(text, mexkit::category::file);
}

// The order must match the indexes used by the accessors of Counts: noe is entry 14, np entry 21.
const char* const Counts::names[Counts::size] = {
    "ndim",  "ndsr",  "ndsd",  "ncopnp", "ne",     "nepo",  "nseg",  "ntri",  "nqua",
    "ntet",  "npen",  "nhex",  "nsup",   "nef",    "noe",   "n1",    "iset",  "iseq",
    "isete", "isepe", "isehe", "np",     "ntycoo", "lpgdn", "nbegm", "lnop5", "ntacoo"};

namespace {

// A first word above this, read little-endian, can only be a big-endian length word.
constexpr std::int32_t largest_little_endian_first_word = 10000;

// Smallest element description: ncge, nmae, ndsde and nno.
constexpr std::int64_t smallest_element_bytes = 16;

// Size of one NOP1 descriptor: name (4), address, word count, type, comment (72).
constexpr std::int64_t user_array_descriptor_bytes = 88;

// The value 1 has its nonzero byte first in memory on a little-endian machine and last on a
// big-endian one.
bool machine_is_big_endian() {
  const std::uint32_t probe = 1;
  unsigned char first;
  std::memcpy(&first, &probe, 1);
  return first == 0;
}

// Copying with memcpy lets p have any alignment.
std::uint32_t load32(const unsigned char* p, bool swap) {
  std::uint32_t w;
  std::memcpy(&w, p, 4);
  return swap ? __builtin_bswap32(w) : w;
}

std::uint64_t load64(const unsigned char* p, bool swap) {
  std::uint64_t w;
  std::memcpy(&w, p, 8);
  return swap ? __builtin_bswap64(w) : w;
}

std::int32_t as_int(std::uint32_t w) {
  std::int32_t v;
  std::memcpy(&v, &w, 4);
  return v;
}

// Reinterprets the bits, it does not convert the number: 0x3F800000 becomes 1.0. Swapping must
// come before this, while the word is still an integer.
float as_float(std::uint32_t w) {
  float v;
  std::memcpy(&v, &w, 4);
  return v;
}

double as_double(std::uint64_t w) {
  double v;
  std::memcpy(&v, &w, 8);
  return v;
}

// Text of a blank-padded field: the trailing blanks go, and so does anything after a zero byte.
std::string field_text(const char* bytes, std::size_t length) {
  // Blanks are trimmed before the zero byte is looked for, so blanks in front of a zero byte stay:
  // "AB", a blank, a zero byte and two blanks give "AB" with one blank. A field of blanks gives an
  // empty string.
  std::size_t end = length;
  while (end > 0 && bytes[end - 1] == ' ') --end;
  const void* zero = std::memchr(bytes, '\0', end);
  if (zero) end = static_cast<std::size_t>(static_cast<const char*>(zero) - bytes);
  return std::string(bytes, end);
}

} // namespace

// r and a are read before xyz is overwritten. Polar r = 2, a = pi/2 gives about (0, 2); in 3D the
// third coordinate then stays as it is, which makes the system cylindrical.
void to_cartesian(float* xyz, std::int32_t ndim, std::int32_t ntacoo) {
  if (ntacoo == 1) return;
  const double r = xyz[0], a = xyz[1];
  if (ntacoo == 2) {
    xyz[0] = static_cast<float>(r * std::cos(a));
    xyz[1] = static_cast<float>(r * std::sin(a));
  } else if (ndim == 3) {
    // a is the angle from the z axis and b the angle around it, both in radians: r = 1, a = 0
    // gives (0, 0, 1) for any b.
    const double b = xyz[2];
    xyz[0] = static_cast<float>(r * std::sin(a) * std::cos(b));
    xyz[1] = static_cast<float>(r * std::sin(a) * std::sin(b));
    xyz[2] = static_cast<float>(r * std::cos(a));
  }
}

// Separates a failing device from a short file: the first reports the current position, the second
// the file size.
void NopoReader::ends_early(const char* what) const {
  if (source_.read_error())
    fail_file("%s: read error at byte %llu, in %s.", file_name_.c_str(),
              static_cast<unsigned long long>(source_.position()), what);
  fail_file("%s: the file ends at byte %llu, in %s; it is truncated or one of its counts is wrong.",
            file_name_.c_str(), static_cast<unsigned long long>(source_.size()), what);
}

void NopoReader::does_not_fit(const char* what, std::int64_t count, std::int64_t bytes) const {
  fail_file("%s: %s = %lld does not fit the file: it needs %lld bytes from byte %llu, and the file "
            "has %llu.",
            file_name_.c_str(), what, static_cast<long long>(count), static_cast<long long>(bytes),
            static_cast<unsigned long long>(source_.position()),
            static_cast<unsigned long long>(source_.size()));
}

// Must run before memory is sized from the count, so that a wrong count ends in a message and not
// in a huge allocation. For example, np = 1000 in 3D needs 12000 bytes.
void NopoReader::check_fits(const char* what, std::int64_t count, std::int64_t item_bytes) const {
  if (count < 0)
    fail_file("%s: %s = %lld is negative.", file_name_.c_str(), what, (long long)count);
  // count < 2^31 and item_bytes <= 2^8, so the product stays far inside 64 bits.
  const std::int64_t bytes = count * item_bytes;
  // The cast to unsigned keeps the value because negative counts have already failed.
  if (static_cast<std::uint64_t>(bytes) > source_.remaining()) does_not_fit(what, count, bytes);
}

// Reads go through here and skips through step_over; both throw on a shortfall, so callers need no
// checks of their own.
void NopoReader::take(void* out, std::size_t bytes, const char* what) {
  if (!source_.read(out, bytes)) ends_early(what);
}

void NopoReader::step_over(std::uint64_t bytes, const char* what) {
  if (!source_.skip(bytes)) ends_early(what);
}

// swap_ must already be set, which read_identification does from the first word.
std::int32_t NopoReader::take_int(const char* what) {
  unsigned char bytes[4];
  take(bytes, 4, what);
  return as_int(load32(bytes, swap_));
}

// Fills out with the raw bytes, then swaps each word in place. Reals may pass through here too, as
// long as they are treated as 32-bit words.
void NopoReader::take_ints(std::int32_t* out, std::int64_t count, const char* what) {
  take(out, static_cast<std::size_t>(count) * 4, what);
  if (swap_)
    for (std::int64_t k = 0; k < count; ++k)
      out[k] = as_int(__builtin_bswap32(static_cast<std::uint32_t>(out[k])));
}

std::string NopoReader::take_text(std::size_t length, const char* what) {
  // length must not exceed this buffer; the longest field asked for is the 80-byte title.
  char bytes[128];
  take(bytes, length, what);
  return field_text(bytes, length);
}

Identification NopoReader::read_identification() {
  Identification id{};
  unsigned char first[4];
  take(first, 4, "the first record length");
  // Built by shifts, so the result is the same on any machine. Bytes 00 00 00 38 (hex) give
  // 939524096, above the limit, so the file is big-endian and the length is 56; bytes 38 00 00 00
  // give 56 directly.
  const std::int32_t little = as_int(
      static_cast<std::uint32_t>(first[0]) | static_cast<std::uint32_t>(first[1]) << 8 |
      static_cast<std::uint32_t>(first[2]) << 16 | static_cast<std::uint32_t>(first[3]) << 24);
  // A negative length cannot start a little-endian file; it is the last byte (0x80 or more) of
  // a big-endian length, unless that reading is negative too.
  const std::int32_t reversed = as_int(__builtin_bswap32(static_cast<std::uint32_t>(little)));
  id.big_endian = little > largest_little_endian_first_word || (little < 0 && reversed >= 0);
  // Swapping depends on file and machine together: a big-endian file needs none on a big-endian
  // machine.
  swap_ = id.big_endian != machine_is_big_endian();
  id.first_word = as_int(load32(first, swap_));
  if (id.first_word < 0)
    fail_file("%s: the first record length is %d; a length cannot be negative.", file_name_.c_str(),
              id.first_word);
  // The negative case is excluded above because the cast would turn it into an enormous skip. The
  // addition is done in 64 bits and cannot overflow.
  step_over(static_cast<std::uint64_t>(id.first_word) + 12, "the first record");
  id.titre = take_text(80, "the title (NOP0)");
  id.date = take_text(8, "the date (NOP0)");
  id.nomcre = take_text(24, "the creator name (NOP0)");
  id.typesd = take_text(4, "the data-structure type (NOP0)");
  return id;
}

// Continues right after the type field that read_identification ended on. ntacm tells the caller
// whether the NOP1 calls are due.
HeaderState NopoReader::read_state() {
  HeaderState s{};
  s.niveau = take_int("niveau (NOP0)");
  s.etat = take_int("etat (NOP0)");
  s.ntacm = take_int("ntacm (NOP0)");
  step_over(4, "the end of NOP0");
  return s;
}

std::vector<UserArray> NopoReader::read_user_array_descriptors(std::int32_t ntacm) {
  step_over(8, "the start of NOP1");
  // Also rejects a negative ntacm before it sizes the vector. Three descriptors need 264 bytes.
  check_fits("ntacm", ntacm, user_array_descriptor_bytes);
  std::vector<UserArray> arrays(static_cast<std::size_t>(ntacm));
  for (UserArray& a : arrays) {
    a.name = take_text(4, "a user array name (NOP1)");
    a.address = take_int("a user array address (NOP1)");
    a.words = take_int("a user array word count (NOP1)");
    a.type = take_int("a user array type (NOP1)");
    a.comment = take_text(72, "a user array comment (NOP1)");
  }
  step_over(4, "the end of the NOP1 descriptors");
  return arrays;
}

// Expects words and type from the descriptor, and the source at the start of this array's record.
// Call it once per array, in file order, since it does not seek to address.
void NopoReader::read_user_array_data(UserArray& a) {
  const char* what = "the data of a user array (NOP1)";
  step_over(8, what);
  switch (a.type) {
  case 1:
    check_fits("the word count of a user array of ints", a.words, 4);
    a.ints.resize(static_cast<std::size_t>(a.words));
    take_ints(a.ints.data(), a.words, what);
    break;
  case 2: {
    check_fits("the word count of a user array of reals", a.words, 4);
    // The reals are read as integer words so that take_ints can swap them before their bits are
    // taken as floats.
    std::vector<std::int32_t> words(static_cast<std::size_t>(a.words));
    take_ints(words.data(), a.words, what);
    a.reals.resize(words.size());
    for (std::size_t k = 0; k < words.size(); ++k)
      a.reals[k] = as_float(static_cast<std::uint32_t>(words[k]));
    break;
  }
  case 4: {
    check_fits("the word count of a user array of text", a.words, 4);
    // Each word holds four characters, which need no byte swap.
    std::vector<char> chars(static_cast<std::size_t>(a.words) * 4);
    take(chars.data(), chars.size(), what);
    // Just trailing blanks go; unlike field_text, this keeps zero bytes and what follows them.
    std::size_t end = chars.size();
    while (end > 0 && chars[end - 1] == ' ') --end;
    a.text.assign(chars.data(), end);
    break;
  }
  case 5: {
    check_fits("the word count of a user array of doubles", a.words, 4);
    // A double takes two words: words = 6 gives 3 doubles from 24 bytes. The swap covers all 8
    // bytes at once, so the two halves change places too.
    const std::size_t count = static_cast<std::size_t>(a.words / 2);
    std::vector<unsigned char> bytes(count * 8);
    take(bytes.data(), bytes.size(), what);
    a.doubles.resize(count);
    for (std::size_t k = 0; k < count; ++k) a.doubles[k] = as_double(load64(&bytes[8 * k], swap_));
    break;
  }
  default: // arrays of other types carry no data the reader knows how to size
    break;
  }
  step_over(4, what);
}

// Also keeps the counts in counts_, which read_element and end_elements use for their limits, so
// this must run before them.
Counts NopoReader::read_counts() {
  step_over(8, "the start of NOP2");
  take_ints(counts_.value, Counts::size, "the counts (NOP2)");
  return counts_;
}

// Both paths end at the first coordinate, where read_points starts. With nbegm = 10 the skip is 64
// bytes, with nbegm = 0 it is 12.
void NopoReader::skip_geometry(const Counts& counts) {
  const std::int32_t nbegm = counts.nbegm();
  if (nbegm == 0) {
    step_over(12, "the start of NOP4");
    return;
  }
  // A negative value must fail before the cast to unsigned below.
  if (nbegm < 0) fail_file("%s: nbegm = %d is negative.", file_name_.c_str(), nbegm);
  step_over(4 * static_cast<std::uint64_t>(nbegm) + 24, "NOP3");
}

std::vector<float> NopoReader::read_points(const Counts& counts) {
  const std::int32_t ndim = counts.ndim();
  if (ndim != 2 && ndim != 3)
    fail_file("%s: ndim = %d; points have 2 or 3 coordinates.", file_name_.c_str(), ndim);
  // Since ndim is known to be 2 or 3 here, a point takes 8 or 12 bytes.
  check_fits("np", counts.np(), 4 * static_cast<std::int64_t>(ndim));
  const std::int64_t values = static_cast<std::int64_t>(counts.np()) * ndim;
  std::vector<float> xyz(static_cast<std::size_t>(values));
  static_assert(sizeof(float) == 4, "coordinates are 4-byte reals");
  // Reads the floats as 32-bit words to share the byte swap, which is why a float must have 4
  // bytes.
  take_ints(reinterpret_cast<std::int32_t*>(xyz.data()), values, "the coordinates (NOP4)");
  // Conversion needs native byte order, so it follows the read. p steps by ndim and points at the
  // first coordinate of a point.
  for (std::int64_t p = 0; p < values; p += ndim) to_cartesian(&xyz[p], ndim, counts.ntacoo());
  return xyz;
}

void NopoReader::begin_elements(const Counts& counts, ElementList& elements) {
  step_over(12, "the start of NOP5");
  // This is a lower bound, as an element's lists add to its 16 bytes: ne = 100 needs at least
  // 1600. The lists are checked as they are read.
  check_fits("ne", counts.ne(), smallest_element_bytes);
  if (counts.noe() < 0) fail_file("%s: noe = %d is negative.", file_name_.c_str(), counts.noe());
  // When nodes are points, the export reads noe entries straight from the point coordinates, so
  // noe may not exceed np.
  if (counts.nodes_are_points() && counts.noe() > counts.np())
    fail_file("%s: noe = %d exceeds np = %d, but nodes and points coincide (ncopnp = %d).",
              file_name_.c_str(), counts.noe(), counts.np(), counts.ncopnp());
  const std::size_t ne = static_cast<std::size_t>(counts.ne());
  // The start vectors already hold a leading 0 and gain one entry per element, hence ne + 1 below.
  for (auto* v : {&elements.ncge, &elements.nmae, &elements.ndsde, &elements.ining}) v->reserve(ne);
  for (auto* v : {&elements.node_start, &elements.point_start, &elements.ref_start})
    v->reserve(ne + 1);
  next_element_ = 0;
}

// Appends count entries to list. A count of 0 adds nothing, and a null limit_name turns off the
// range check, as reference numbers have no upper limit here.
void NopoReader::take_numbered_list(std::vector<std::int32_t>& list, std::int32_t count,
                                    std::int32_t limit, const char* noun, const char* limit_name) {
  const long long element = static_cast<long long>(next_element_ + 1);
  if (count < 0)
    fail_file("%s: element %lld lists %d %ss; a count cannot be negative.", file_name_.c_str(),
              element, count, noun);
  // Checked before the resize, so a wrong count cannot ask for more memory than the file could
  // fill.
  if (4 * static_cast<std::uint64_t>(count) > source_.remaining())
    fail_file(
        "%s: element %lld lists %d %ss: they need %lld bytes from byte %llu, and the file has "
        "%llu.",
        file_name_.c_str(), element, count, noun, 4 * static_cast<long long>(count),
        static_cast<unsigned long long>(source_.position()),
        static_cast<unsigned long long>(source_.size()));
  const std::size_t old = list.size();
  list.resize(old + static_cast<std::size_t>(count));
  // Taken after the resize, which may move the storage.
  std::int32_t* entries = list.data() + old;
  take_ints(entries, count, "the element descriptions (NOP5)");
  // The range check lets later code use number - 1 as an index without testing it again.
  if (!limit_name) return;
  for (std::int32_t k = 0; k < count; ++k)
    if (entries[k] < 1 || entries[k] > limit)
      fail_file("%s: element %lld lists %s %d; %s numbers run from 1 to %s = %d.",
                file_name_.c_str(), element, noun, entries[k], noun, limit_name, limit);
}

// Fields come in file order: four head words, the nodes, then npo and the points if they are
// numbered apart, then ining and the references if nmae allows. If a list fails, the lists and
// their starts no longer match, so elements must not be used after a throw.
void NopoReader::read_element(ElementList& el) {
  const char* what = "the element descriptions (NOP5)";
  std::int32_t head[4];
  take_ints(head, 4, what);
  const std::int32_t ncge = head[0], nmae = head[1], nno = head[3];
  if (ncge < 1 || ncge > 7)
    fail_file("%s: element %lld has ncge = %d; geometric kinds run from 1 to 7.",
              file_name_.c_str(), static_cast<long long>(next_element_ + 1), ncge);
  if (nmae < 0)
    fail_file("%s: element %lld has nmae = %d; a count cannot be negative.", file_name_.c_str(),
              static_cast<long long>(next_element_ + 1), nmae);
  take_numbered_list(el.nodes, nno, counts_.noe(), "node", "noe");
  // When nodes are points the file has no point list; the element's two point_start entries are
  // then equal and its point count is 0.
  if (!counts_.nodes_are_points()) {
    const std::int32_t npo = take_int(what);
    take_numbered_list(el.points, npo, counts_.np(), "point", "np");
  }
  // nmae counts ining itself: 0 means neither, 1 means ining alone, and 8 means ining and 7
  // references.
  const std::int32_t ining = nmae > 0 ? take_int(what) : 0;
  if (nmae > 1) take_numbered_list(el.refs, nmae - 1, 0, "reference number", nullptr);
  el.ncge.push_back(ncge);
  el.nmae.push_back(nmae);
  el.ndsde.push_back(head[2]);
  el.ining.push_back(ining);
  // The end of this element's list is the start of the next one's, so the lists must be complete
  // before these three are pushed.
  el.node_start.push_back(static_cast<std::int64_t>(el.nodes.size()));
  el.point_start.push_back(static_cast<std::int64_t>(el.points.size()));
  el.ref_start.push_back(static_cast<std::int64_t>(el.refs.size()));
  ++next_element_;
}

// Call after the last read_element. Entries are counted with repeats, a node shared by two
// elements twice. This also ties noe to data really read before the export sizes its arrays from
// it.
void NopoReader::end_elements(const ElementList& elements) {
  // Separate nodes exist only through the element lists, so each must be listed at least once.
  if (!counts_.nodes_are_points() &&
      static_cast<std::uint64_t>(counts_.noe()) > elements.nodes.size())
    fail_file("%s: noe = %d, but the element lists name only %llu nodes in all.",
              file_name_.c_str(), counts_.noe(),
              static_cast<unsigned long long>(elements.nodes.size()));
}

} // namespace zelgrid
