// Reader of the NOPO mesh file layout, section by section in file order: byte order from the
// first word, fixed skips over the record framing, character fields without trailing blanks,
// point coordinates converted to Cartesian. Every count is checked against the bytes left in
// the file before anything is sized from it, and every node and point number against its count.
#pragma once

#include "zelgrid/byte_source.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zelgrid {

// Fails under the category "file" (printf-style): the file cannot be read as a NOPO mesh.
[[noreturn]] void fail_file(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Header table NOP0, up to and including the data-structure type.
struct Identification {
  std::int32_t first_word; // length of the first record, in the file's byte order
  bool big_endian;
  std::string titre, date, nomcre, typesd;
};

struct HeaderState {
  std::int32_t niveau, etat, ntacm;
};

// One user array of NOP1: its descriptor and, once read, its data by type.
struct UserArray {
  std::string name;
  std::int32_t address, words, type;
  std::string comment;
  std::vector<std::int32_t> ints; // type 1
  std::vector<float> reals;       // type 2
  std::string text;               // type 4
  std::vector<double> doubles;    // type 5
};

// Table NOP2: 27 counts, in file order.
struct Counts {
  static constexpr int size = 27;
  static const char* const names[size];
  std::int32_t value[size];

  std::int32_t ndim() const { return value[0]; }
  std::int32_t ncopnp() const { return value[3]; }
  std::int32_t ne() const { return value[4]; }
  std::int32_t noe() const { return value[14]; }
  std::int32_t n1() const { return value[15]; }
  std::int32_t iset() const { return value[16]; }
  std::int32_t iseq() const { return value[17]; }
  std::int32_t isete() const { return value[18]; }
  std::int32_t isepe() const { return value[19]; }
  std::int32_t isehe() const { return value[20]; }
  std::int32_t np() const { return value[21]; }
  std::int32_t nbegm() const { return value[24]; }
  std::int32_t ntacoo() const { return value[26]; }
  // Nodes and points share their numbering unless ncopnp is 0.
  bool nodes_are_points() const { return ncopnp() != 0; }
};

// Element descriptions of NOP5, one entry per element; node, point and reference lists are
// stored one after another, element i's list from start[i] to start[i + 1].
struct ElementList {
  std::vector<std::int32_t> ncge, nmae, ndsde, ining; // ining is 0 when nmae is 0
  std::vector<std::int64_t> node_start{0}, point_start{0}, ref_start{0};
  std::vector<std::int32_t> nodes, points, refs; // 1-based node and point numbers

  std::int64_t size() const { return static_cast<std::int64_t>(ncge.size()); }
  std::int32_t node_count(std::int64_t e) const {
    return static_cast<std::int32_t>(node_start[e + 1] - node_start[e]);
  }
  std::int32_t point_count(std::int64_t e) const {
    return static_cast<std::int32_t>(point_start[e + 1] - point_start[e]);
  }
  std::int32_t ref_count(std::int64_t e) const {
    return static_cast<std::int32_t>(ref_start[e + 1] - ref_start[e]);
  }
  const std::int32_t* node_list(std::int64_t e) const { return nodes.data() + node_start[e]; }
  const std::int32_t* point_list(std::int64_t e) const { return points.data() + point_start[e]; }
  const std::int32_t* ref_list(std::int64_t e) const { return refs.data() + ref_start[e]; }
};

// Reads the sections in the order they must be called: identification, state, user arrays
// (descriptors, then data, only when ntacm > 0), counts, geometry, points, elements. Failures
// throw mexkit::Error with a message that names the file.
class NopoReader {
public:
  NopoReader(ByteSource& source, std::string file_name)
      : source_(source), file_name_(std::move(file_name)) {}

  Identification read_identification();
  HeaderState read_state();
  std::vector<UserArray> read_user_array_descriptors(std::int32_t ntacm);
  void read_user_array_data(UserArray& array);
  Counts read_counts();
  // Steps over the end of NOP2, the NOP3 record when nbegm is not 0, and the start of NOP4.
  void skip_geometry(const Counts& counts);
  // np points of ndim coordinates each, converted to Cartesian coordinates.
  std::vector<float> read_points(const Counts& counts);
  // Checks ne and noe, steps to the first element and makes room for the element list.
  void begin_elements(const Counts& counts, ElementList& elements);
  // Appends the next element description to `elements`.
  void read_element(ElementList& elements);
  // Checks noe against the node lists read.
  void end_elements(const ElementList& elements);

  const std::string& file_name() const { return file_name_; }

private:
  [[noreturn]] void ends_early(const char* what) const;
  [[noreturn]] void does_not_fit(const char* what, std::int64_t count, std::int64_t bytes) const;
  void take(void* out, std::size_t bytes, const char* what);
  void step_over(std::uint64_t bytes, const char* what);
  std::int32_t take_int(const char* what);
  void take_ints(std::int32_t* out, std::int64_t count, const char* what);
  std::string take_text(std::size_t length, const char* what);
  void check_fits(const char* what, std::int64_t count, std::int64_t item_bytes) const;
  void take_numbered_list(std::vector<std::int32_t>& list, std::int32_t count, std::int32_t limit,
                          const char* noun, const char* limit_name);

  ByteSource& source_;
  std::string file_name_;
  bool swap_ = false; // the file's byte order differs from this machine's
  Counts counts_{};
  std::int64_t next_element_ = 0;
};

// Converts one point's stored coordinates (r, a[, b]) in place: ntacoo 1 Cartesian, 2 polar,
// any other value spherical in 3D and unchanged in 2D.
void to_cartesian(float* xyz, std::int32_t ndim, std::int32_t ntacoo);

} // namespace zelgrid
